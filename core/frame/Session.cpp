#include "core/frame/Session.h"

#include <malloc.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "core/frame/DesktopServices.h"
#include "core/frame/TempFolders.h"
#include "core/ground/FileServices.h"
#include "core/ground/ProgramFolder.h"

namespace Session {

QString StoreAppPath(const QString& path) {
  const QString prefix = ProgramFolder::Path() + "/";
  return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

QString ResolveAppPath(const QString& path) {
  if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
  return QDir::cleanPath(ProgramFolder::Path() + "/" + path);
}

SessionEvents& Events() { return State().Events; }

const QStringList& Files() { return State().FileList.Files(); }

int FileCount() { return static_cast<int>(Files().size()); }

void SetFiles(const QStringList& files) { State().FileList.Replace(files); }

void AppendFiles(const QStringList& files) { State().FileList.Append(files); }

void RemoveFile(int row) { State().FileList.Remove(row); }

// A long list's paths are as many small blocks, which the allocator keeps for
// the program once freed, in the arena of the thread that listed them: they
// are handed back to the system.
void RemoveAllFiles() {
  State().FileList.Replace({});
  malloc_trim(0);
}

int MoveFile(int row, int step) {
  const int target = row + step;
  if (row < 0 || row >= FileCount() || target < 0 || target >= FileCount()) return -1;
  State().FileList.SwapWithNext(std::min(row, target));
  return target;
}

QList<DroppedPiece> DroppedPieces(const QStringList& paths) {
  QList<DroppedPiece> pieces;
  for (const QString& path : DesktopServices::WithoutSpecialFiles(paths)) {
    if (FileServices::FolderExists(path)) {
      pieces.append(DroppedPiece{.folder = path});
    } else if (FileServices::FileExists(path)) {
      if (pieces.isEmpty() || !pieces.last().folder.isEmpty()) pieces.append(DroppedPiece{});
      pieces.last().files << path;
    }
  }
  return pieces;
}

QString LastFileFolder() {
  const QStringList& files = Files();
  return files.isEmpty() ? QString() : QFileInfo(files.last()).path();
}

namespace {

// This copy's working folders. They follow the program folder, which a test
// points elsewhere; the program's own never moves.
TempFolders& CopyTempFolders() {
  static std::unique_ptr<TempFolders> folders;
  const QString root = ProgramFolder::AppFiles("temp");
  if (!folders || folders->Root() != root) folders = std::make_unique<TempFolders>(root);
  return *folders;
}

}  // namespace

NewTempFolder CreateTempFolder() {
  TempFolders& folders = CopyTempFolders();
  const bool claimed = folders.Claim();
  const QString folder = FileServices::UniquePath(folders.OwnFolder() + "/temp", false);
  if (claimed && FileServices::CreateFolder(folder)) return {.Path = folder};
  return {.Unmade = folder};
}

bool LiesInWorkingFolders(const QString& path) { return CopyTempFolders().LiesInACopyFolder(path); }

void RemoveOwnTempFolder() { CopyTempFolders().Release(); }

void ClaimOwnTempFolder() {
  TempFolders& folders = CopyTempFolders();
  folders.RemoveLeftovers();
  folders.Claim();
}

}  // namespace Session
