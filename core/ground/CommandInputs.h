#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The inputs of an ffmpeg argument list, found in one place: each "-i" and
// the file after it, which is a name and never an option.
namespace CommandInputs {

struct Input {
  // Its place among the command's inputs, from 0: the number ffmpeg gives
  // it in its report ("Input #1") and in stream specifiers ("1:a").
  int Place = -1;
  // The index of its "-i" among the arguments; the file stands right after.
  qsizetype Option = -1;
  QString File;
  // The arguments after the previous input's file (or from the first) up to
  // its "-i": the options that apply to this input.
  QStringList OptionsBefore;
  bool operator==(const Input&) const = default;
};

// Every "-i" followed by a file, in order. A last "-i" with nothing after
// it introduces no input.
QList<Input> Of(const QStringList& arguments);

// The argument at this index is an input's file.
bool IsInputFile(const QList<Input>& inputs, qsizetype index);

// The place of the first input that is this file; -1 when none is.
int PlaceOf(const QList<Input>& inputs, const QString& file);

}  // namespace CommandInputs
