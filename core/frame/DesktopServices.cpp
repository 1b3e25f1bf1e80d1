/*
 * Wraps the dialog layer's open, save and colour dialogs and the shell's open and delete calls
 * with the program's own rules. Both file dialogs choose where to start through StartingFolder.
 * After a non-empty pick, each stores the chosen file's folder in State().LastFolder, which the
 * next dialog then starts from. Open results pass through WithoutSpecialFiles, so pipes, devices
 * and sockets never reach callers. ShellDeleteFile splits its mode into asking and trashing, asks
 * through Confirmed, then hands the path to Trash::Move or DeleteForGood.
 */
#include "core/frame/DesktopServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/frame/Trash.h"
#include "core/ground/Dialogs.h"
#include "core/ground/FileServices.h"
#include "core/lang/Lang.h"

namespace DesktopServices {

QString StartingFolder(const QString& folder) {
  QString start = folder.isEmpty() ? State().LastFolder : folder;
  // A LastFolder removed since it was stored is dropped here, so the dialog falls back to the
  // desktop.
  if (!FileServices::FolderExists(start)) start.clear();
  if (start.isEmpty()) start = GetSpecialFolderPath(DesktopDirectory);
  // Many Linux desktops have no Desktop folder; the dialog would take its
  // name for a file name, so it opens on the home folder instead.
  if (!FileServices::FolderExists(start)) start = QDir::homePath();
  return start;
}

QStringList WithoutSpecialFiles(const QStringList& paths) {
  QStringList kept;
  QStringList refused;
  // Each path lands in exactly one list, and one message names every refused path at once.
  for (const QString& path : paths) (FileServices::IsSpecialFile(path) ? refused : kept) << path;
  if (!refused.isEmpty()) Lang::MsgNotRegularFiles(refused);
  return kept;
}

QStringList OpenFileDialog(const QString& filter, QWidget* owner, const QString& startFolder,
                           const QString& title, bool multiSelect, const QString& defaultFileName) {
  QStringList paths = Dialogs::OpenFiles(owner, title, StartingFolder(startFolder), defaultFileName,
                                         filter, multiSelect);
  // Empty entries go first, so the first remaining path can give LastFolder.
  paths.removeAll(QString());
  // "/home/u/a.mp4" stores "/home/u"; this happens before special files are dropped.
  if (!paths.isEmpty()) State().LastFolder = QFileInfo(paths.first()).path();
  return WithoutSpecialFiles(paths);
}

QString SaveFileDialog(const QString& title, const QString& startFolder, const QString& filter,
                       QWidget* owner, bool overwritePrompt, const QString& defaultFileName) {
  const QString path = Dialogs::SaveFile(owner, title, StartingFolder(startFolder), defaultFileName,
                                         filter, overwritePrompt)
                           .trimmed();
  if (!path.isEmpty()) State().LastFolder = QFileInfo(path).path();
  return path;
}

QString GetSpecialFolderPath(int folder) {
  // Only these two identifiers have a folder; 5, for one, gives "".
  if (folder != Desktop && folder != DesktopDirectory) return QString();
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

int ChooseColorDialog(QWidget* owner, int initialColor) {
  // -1 becomes 0, which is black in 0x00BBGGRR.
  return Dialogs::Color(owner, initialColor == -1 ? 0 : initialColor);
}

void ShellOpen(const QString& target) {
  Dialogs::Open(target,
                [target](Dialogs::OpenFailure why) { Lang::MsgNoProgramToOpen(target, why); });
}

namespace {

// The question the desktop asks before it deletes; false when the user says no.
bool Confirmed(const QString& path, bool toTrash) {
  const QString name = QFileInfo(path).fileName();
  const Dialogs::Button answer =
      toTrash ? Lang::AskSendToTrash(name) : Lang::AskDeleteForGood(name);
  return answer == Dialogs::Button::Yes;
}

bool DeleteForGood(const QString& path) {
  // A symbolic link to a folder goes to QFile::remove, so only the link is removed.
  if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
    QDir(path).removeRecursively();
  } else {
    QFile::remove(path);
  }
  // Success means the name is free afterwards, so a partly failed recursive removal gives false.
  return !FileServices::NameTaken(path);
}

}  // namespace

bool ShellDeleteFile(const QString& path, DeleteMode mode) {
  // A path that names nothing gives false rather than the true of "gone".
  if (path.isEmpty() || !FileServices::NameTaken(path)) return false;
  const bool toTrash = mode == DeleteMode::AskThenTrash || mode == DeleteMode::Trash;
  const bool ask = mode == DeleteMode::AskThenTrash || mode == DeleteMode::AskThenDeleteForGood;
  // Declining leaves the file in place but still returns true.
  if (ask && !Confirmed(path, toTrash)) return true;
  if (toTrash) return Trash::Move(path);
  return DeleteForGood(path);
}

}  // namespace DesktopServices
