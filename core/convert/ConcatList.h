#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The concat demuxer's list of the files of "Archivo (concatenar)".
namespace Conversion {

// Writes concat.txt for the whole file list into a new temporary folder and
// returns its path; "" after a message when it cannot. A file the list cannot
// carry is named in the message.
QString WriteConcatList();
// The concat demuxer's list for these files. False when a name holds a line
// break, which the list cannot carry.
bool ConcatListText(const QStringList& files, QByteArray& text);
// The first of the files whose name the list cannot carry; "" when none.
QString UnjoinableFile(const QStringList& files);

}  // namespace Conversion
