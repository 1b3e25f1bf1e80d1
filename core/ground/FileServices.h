#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// File-system services for every window and module. No procedure shows a
// message: failure comes back as false, 0, "" or an empty list, and the caller
// chooses what to tell the user.
//
// Paths use '/'. A list of paths holds full paths; nothing found is an empty
// list. An extension list names extensions without their dot ({"qca", "qcv"}),
// in any case; an empty one takes every file.
namespace FileServices {

bool FolderExists(const QString& path);
bool FileExists(const QString& path);
// A named pipe, a device or a socket, or a link to one: no file to read, and
// opening one may wait for ever.
bool IsSpecialFile(const QString& path);
// True when anything has this name: a file, a folder, a link (even one that
// leads nowhere) or anything else.
bool NameTaken(const QString& path);
// A folder itself, not a link to one.
bool IsRealFolder(const QString& path);
// Creates one level; false when it exists already or its parent is missing.
bool CreateFolder(const QString& path);

// False when the name holds one of ? * : \ / < > | or a double quote.
bool IsValidFileName(const QString& name);

bool CopyFile(const QString& source, const QString& destination, bool overwrite);
// Creates the file, empty, where nothing has its name, not even a link that
// leads nowhere: what is then under the name is the caller's alone. False
// when it could not, errno telling why (EEXIST: the name was taken).
bool CreateNewFile(const QString& path);
// Renames without replacing what has the new name; false with EEXIST in errno
// then. Where the file system cannot rename without replacing, the name is
// checked first and a plain rename follows.
bool RenameNoReplace(const QString& from, const QString& to);
// Fails when the destination exists.
bool MoveFile(const QString& source, const QString& destination);
// Renames the file to newBase plus its old extension, in its own folder.
bool RenameFileKeepExtension(const QString& path, const QString& newBase);
// True when the file is gone afterwards.
bool DeleteFile(const QString& path);
// Deletes the folder with everything in it; true when it is gone afterwards.
bool DeleteFolder(const QString& path);

qint64 FileSize(const QString& path);
qint64 FolderSize(const QString& path);

// What tells a file apart from another one that takes its name later (moved
// or renamed over it), or from itself rewritten: where it lies and what it
// holds, as far as the file system tells without reading it.
struct FileIdentity {
  quint64 Device = 0;
  quint64 Inode = 0;
  qint64 Size = 0;
  qint64 ModifiedNs = 0;  // the last write, in nanoseconds
  // The last change of its contents or its details, in nanoseconds: unlike
  // the last write, no program can set it back.
  qint64 ChangedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of what the path leads to, following links; none when nothing
// is there.
std::optional<FileIdentity> IdentityOf(const QString& path);

// A path in the same folder, with the same extension, that no file, folder or
// link (see NameTaken) has: "a.qfm", else "a (2).qfm", "a (3).qfm", ...
// With forceSuffix the unchanged name is never the answer.
QString UniquePath(const QString& path, bool forceSuffix);

QStringList ListFiles(const QString& folder, const QStringList& extensions);
QStringList ListFilesRecursive(const QString& folder, const QStringList& extensions);
QStringList ListSubFolders(const QString& folder);
// Breadth-first: the direct subfolders, then those of the first, and so on.
QStringList ListSubFoldersRecursive(const QString& folder);

}  // namespace FileServices
