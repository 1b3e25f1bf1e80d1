/*
 * Wraps Qt, std::filesystem and POSIX calls so that each check or step reports failure as false,
 * 0, "" or an empty list instead of throwing. FolderExists, FileExists and IdentityOf follow
 * links; NameTaken and IsRealFolder look at the name itself through lstat. MoveFile first tries a
 * rename that never replaces, and across disks falls back to CopyFile followed by removing the
 * source. The listings all rest on Entries, and the recursive ones walk subfolders breadth-first.
 */
#include "core/ground/FileServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace FileServices {

namespace {

// Passes the path's UTF-8 bytes to std::filesystem.
std::filesystem::path FsPath(const QString& path) {
  return std::filesystem::path(path.toStdString());
}

// "." and ".." are always left out, whatever the filters; names come sorted by name and joined to
// the folder.
QStringList Entries(const QString& folder, QDir::Filters filters) {
  QStringList paths;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(filters | QDir::NoDotAndDotDot, QDir::Name)) {
    paths << dir.filePath(name);
  }
  return paths;
}

}  // namespace

bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// exists() follows links, so a link that leads nowhere is not counted as special.
bool IsSpecialFile(const QString& path) {
  const QFileInfo info(path);
  return !path.isEmpty() && info.exists() && !info.isFile() && !info.isDir();
}

// lstat does not follow a link, so a link that leads nowhere still takes its name.
bool NameTaken(const QString& path) {
  struct stat status {};
  return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool IsRealFolder(const QString& path) {
  struct stat status {};
  return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
         S_ISDIR(status.st_mode);
}

bool CreateFolder(const QString& path) { return !path.isEmpty() && QDir().mkdir(path); }

// Only the listed characters are refused; an empty name passes.
bool IsValidFileName(const QString& name) {
  static const QString kForbidden = QStringLiteral("?*:\\/<>|\"");
  for (QChar c : name) {
    if (kForbidden.contains(c)) return false;
  }
  return true;
}

bool CopyFile(const QString& source, const QString& destination, bool overwrite) {
  if (!FileExists(source)) return false;
  QString target = destination;
  if (FolderExists(destination)) target = destination + "/" + QFileInfo(source).fileName();
  // Recorded before copying, so that cleanup after a failure removes only a file this call
  // created.
  const bool wasThere = NameTaken(target);
  std::error_code error;
  const auto options = overwrite ? std::filesystem::copy_options::overwrite_existing
                                 : std::filesystem::copy_options::none;
  if (std::filesystem::copy_file(FsPath(source), FsPath(target), options, error) && !error)
    return true;
  // A copy that could not be finished (a full disk) leaves nothing of itself.
  if (!wasThere && error != std::errc::file_exists) QFile::remove(target);
  return false;
}

// O_EXCL with O_CREAT refuses any existing name, links included. The descriptor is closed at once,
// leaving an empty file created with mode 0666 less the umask. An empty path sets ENOENT so
// callers still find a reason in errno.
bool CreateNewFile(const QString& path) {
  if (path.isEmpty()) {
    errno = ENOENT;
    return false;
  }
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool RenameNoReplace(const QString& from, const QString& to) {
  const QByteArray fromName = QFile::encodeName(from);
  const QByteArray toName = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, fromName.constData(), AT_FDCWD, toName.constData(), RENAME_NOREPLACE) ==
      0) {
    return true;
  }
  // EINVAL and ENOSYS mean the flag is unsupported; any other errno, EEXIST included, is passed
  // back unchanged.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot rename without replacing.
  if (NameTaken(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(fromName.constData(), toName.constData()) == 0;
}

bool MoveFile(const QString& source, const QString& destination) {
  // The destination is checked with lstat, so even a link that leads nowhere blocks the move.
  if (!QFileInfo::exists(source) || NameTaken(destination)) return false;
  if (RenameNoReplace(source, destination)) return true;
  // Only a cross-device rename moves on to copying; CopyFile needs a regular source, so a folder
  // cannot move across disks.
  if (errno != EXDEV) return false;
  // Onto another disk a move is a copy and a removal; a copy that could not
  // be finished (a full disk) leaves nothing of itself.
  if (!CopyFile(source, destination, false)) return false;
  if (QFile::remove(source)) return true;
  // The source could not be removed: the copy is dropped, so the file does not end up in two
  // places.
  QFile::remove(destination);
  return false;
}

bool RenameFileKeepExtension(const QString& path, const QString& newBase) {
  // A '/' in newBase is refused, so the target stays in the file's own folder.
  if (!FileExists(path) || newBase.isEmpty() || newBase.contains('/')) return false;
  const QFileInfo info(path);
  // Only the last extension is kept: "a.tar.gz" renamed to "b" becomes "b.gz".
  const QString extension = info.suffix();
  QString target = info.path() + "/" + newBase;
  if (!extension.isEmpty()) target += "." + extension;
  return MoveFile(path, target);
}

bool DeleteFile(const QString& path) {
  // A path that is not a regular file, a missing one included, is left alone and reported as
  // deleted.
  if (FileExists(path)) QFile::remove(path);
  return !FileExists(path);
}

bool DeleteFolder(const QString& path) {
  if (FolderExists(path)) QDir(path).removeRecursively();
  return !FolderExists(path);
}

qint64 FileSize(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() ? info.size() : 0;
}

qint64 FolderSize(const QString& path) {
  if (!FolderExists(path)) return 0;
  qint64 total = 0;
  // Hidden and system files count too; links to folders are not followed.
  QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    total += it.fileInfo().size();
  }
  return total;
}

std::optional<FileIdentity> IdentityOf(const QString& path) {
  struct stat status {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
    return std::nullopt;
  // Seconds and nanoseconds are merged: 2 s and 5 ns give 2000000005.
  return FileIdentity{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                      qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                      qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
}

QString UniquePath(const QString& path, bool forceSuffix) {
  const QFileInfo info(path);
  const QString base = info.completeBaseName();
  const QString extension = info.suffix();
  // Everything up to and including the last '/', or "" for a bare name, so the answer keeps the
  // input's folder form.
  const QString prefix = path.left(path.lastIndexOf('/') + 1);
  const auto candidate = [&](const QString& name) {
    return extension.isEmpty() ? prefix + name : prefix + name + "." + extension;
  };
  QString name = forceSuffix ? base + " (2)" : base;
  // With "a.qfm" and "a (2).qfm" taken, this tries "a", then "a (2)", and answers "x/a (3).qfm".
  for (int counter = 2; NameTaken(candidate(name)); ++counter) {
    name = base + " (" + QString::number(counter) + ")";
  }
  return candidate(name);
}

QStringList ListFiles(const QString& folder, const QStringList& extensions) {
  if (!FolderExists(folder)) return {};
  // Regular files and links to them only: a named pipe, a device or a dangling
  // link is no file to read, and opening a pipe would wait for a writer.
  QStringList files;
  for (const QString& file : Entries(folder, QDir::Files | QDir::Hidden)) {
    if (FileExists(file)) files << file;
  }
  if (extensions.isEmpty()) return files;
  QStringList kept;
  for (const QString& file : files) {
    // Compares the last extension only, in any case: "clip.QCA" matches "qca", while "a.tar.gz"
    // matches "gz" but not "tar.gz".
    if (extensions.contains(QFileInfo(file).suffix(), Qt::CaseInsensitive)) kept << file;
  }
  return kept;
}

QStringList ListSubFolders(const QString& folder) {
  if (!FolderExists(folder)) return {};
  // Linked folders are left out, so that a link back up never makes a walk endless.
  return Entries(folder, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
}

QStringList ListSubFoldersRecursive(const QString& folder) {
  QStringList all = ListSubFolders(folder);
  // The index runs on as the list grows, so each found folder's subfolders are appended after it,
  // and the walk ends once a pass adds none.
  for (qsizetype i = 0; i < all.size(); ++i) all << ListSubFolders(all[i]);
  return all;
}

QStringList ListFilesRecursive(const QString& folder, const QStringList& extensions) {
  QStringList files = ListFiles(folder, extensions);
  // The folder's own files come first, then those of each subfolder in breadth-first order.
  for (const QString& sub : ListSubFoldersRecursive(folder)) files << ListFiles(sub, extensions);
  return files;
}

}  // namespace FileServices
