#pragma once

#include <QString>
#include <QStringList>

// What the finishing options do to files once an input's output is written:
// its sources to the trash, an older file of the name asked for giving way.
// Nothing is ever deleted for good.
namespace Conversion {

// Sources go to the trash only when the input's output was written. The
// result is the sources that the trash could not take: they stay where they are.
QStringList TrashSources(const QStringList& sources, bool outputWritten);
// What ReplaceExisting did.
enum class Replacement {
  NotNeeded,     // the output has the desired name, or the name is not to be taken
  Replaced,      // the output now carries the desired name
  OldFileKept,   // the trash could not take the old file: both stay
  RenameFailed,  // the old file is in the trash, the output kept its numbered name
};
// A numbered output takes the desired name: the regular file of that name
// goes to the trash first (never a folder, never one of the protected files).
Replacement ReplaceExisting(const QString& output, const QString& desired,
                            const QStringList& protectedFiles);
// A numbered output's desired name is taken by a regular file that
// ReplaceExisting would send to the trash.
bool OlderFileInTheWay(const QString& output, const QString& desired,
                       const QStringList& protectedFiles);

}  // namespace Conversion
