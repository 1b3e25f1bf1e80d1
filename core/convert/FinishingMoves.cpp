/*
 * Carries out the finishing options on disk: paths are compared by a canonical key, sources go to
 * the trash only after the output is written, and an older file gives way only when
 * OlderFileInTheWay holds, before the output is renamed.
 */
#include "core/convert/FinishingMoves.h"

#include <QFileInfo>

#include "core/frame/DesktopServices.h"
#include "core/ground/FileServices.h"

namespace Conversion {

namespace {

// One spelling per file, whatever ".." or links the path holds.
QString SamePathKey(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist, so the absolute path is the key
  // then.
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool IsOneOf(const QString& path, const QStringList& files) {
  const QString key = SamePathKey(path);
  for (const QString& file : files)
    if (SamePathKey(file) == key) return true;
  return false;
}

}  // namespace

QStringList TrashSources(const QStringList& sources, bool outputWritten) {
  QStringList kept;
  // Nothing is trashed, and nothing is reported kept, while the output is missing.
  if (!outputWritten) return kept;
  for (const QString& source : sources) {
    // A source already gone is not listed as kept.
    if (FileServices::FileExists(source) &&
        !DesktopServices::ShellDeleteFile(source, DesktopServices::DeleteMode::Trash))
      kept << source;
  }
  return kept;
}

bool OlderFileInTheWay(const QString& output, const QString& desired,
                       const QStringList& protectedFiles) {
  return SamePathKey(output) != SamePathKey(desired) && FileServices::FileSize(output) > 0 &&
         FileServices::NameTaken(desired) && QFileInfo(desired).isFile() &&
         !IsOneOf(desired, protectedFiles);
}

Replacement ReplaceExisting(const QString& output, const QString& desired,
                            const QStringList& protectedFiles) {
  // A name that is free now skips the trash and goes straight to the rename.
  if (SamePathKey(output) == SamePathKey(desired) || FileServices::FileSize(output) == 0)
    return Replacement::NotNeeded;
  if (FileServices::NameTaken(desired)) {
    if (!OlderFileInTheWay(output, desired, protectedFiles)) return Replacement::NotNeeded;
    if (!DesktopServices::ShellDeleteFile(desired, DesktopServices::DeleteMode::Trash))
      return Replacement::OldFileKept;
  }
  // Only the desired name's complete base name is passed, so the output's own extension is not
  // taken from it.
  return FileServices::RenameFileKeepExtension(output, QFileInfo(desired).completeBaseName())
             ? Replacement::Replaced
             : Replacement::RenameFailed;
}

}  // namespace Conversion
