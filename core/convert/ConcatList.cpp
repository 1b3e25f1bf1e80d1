/*
 * Writes the concat demuxer's list of the session's files into a new temporary folder;
 * WriteConcatList checks the names first, then makes the folder, then writes, and deletes the
 * folder if writing fails.
 */
#include "core/convert/ConcatList.h"

#include <QFile>

#include "core/frame/Session.h"
#include "core/ground/FileArguments.h"
#include "core/ground/FileServices.h"

namespace Conversion {

namespace {
bool HoldsLineBreak(const QString& file) { return file.contains('\n') || file.contains('\r'); }
}  // namespace

QString UnjoinableFile(const QStringList& files) {
  for (const QString& file : files)
    if (HoldsLineBreak(file)) return file;
  return QString();
}

bool ConcatListText(const QStringList& files, QByteArray& text) {
  QString list;
  for (const QString& file : files) {
    if (HoldsLineBreak(file)) return false;
    list += FileArguments::ConcatEntry(file);
  }
  // text is set only on success; on false it keeps what the caller passed.
  text = list.toUtf8();
  return true;
}

ConcatListWrite WriteConcatList() {
  // Names are checked before the folder exists, so a refused name leaves nothing to delete.
  if (const QString unjoinable = UnjoinableFile(Session::Files()); !unjoinable.isEmpty())
    return {.Failure = ConcatListFailure::NameHoldsLineBreak, .File = unjoinable};
  const Session::NewTempFolder working = Session::CreateTempFolder();
  if (working.Path.isEmpty())
    return {.Failure = ConcatListFailure::FolderNotMade, .File = working.Unmade};
  const QString folder = working.Path;
  const QString path = folder + "/concat.txt";
  QByteArray text;
  QFile file(path);
  // A short write or failed flush deletes the whole new folder, so no partial list remains.
  if (!ConcatListText(Session::Files(), text) || !file.open(QIODevice::WriteOnly) ||
      file.write(text) != text.size() || !file.flush()) {
    file.close();
    FileServices::DeleteFolder(folder);
    return {.Failure = ConcatListFailure::NotWritten, .File = path};
  }
  file.close();
  return {.Path = path};
}

}  // namespace Conversion
