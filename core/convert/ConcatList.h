#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The concat demuxer's list of the files of "Archivo (concatenar)".
namespace Conversion {

// Why the concat list was not written.
enum class ConcatListFailure {
  None,
  NameHoldsLineBreak,  // File: a listed file's name, which the list cannot carry
  FolderNotMade,       // File: the working folder that could not be made for it
  NotWritten,          // File: the list's own path
};

// The list written, or why it was not and the file that tells why.
struct ConcatListWrite {
  QString Path;  // "" when the list was not written
  ConcatListFailure Failure = ConcatListFailure::None;
  QString File;
  bool operator==(const ConcatListWrite&) const = default;
};

// Writes concat.txt for the whole file list into a new temporary folder. A
// list that cannot be written leaves no folder behind.
ConcatListWrite WriteConcatList();
// The concat demuxer's list for these files. False when a name holds a line
// break, which the list cannot carry.
bool ConcatListText(const QStringList& files, QByteArray& text);
// The first of the files whose name the list cannot carry; "" when none.
QString UnjoinableFile(const QStringList& files);

}  // namespace Conversion
