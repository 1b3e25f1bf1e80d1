#include "core/convert/StepCommand.h"

#include <algorithm>

#include "core/ground/CommandInputs.h"
#include "core/ground/FileArguments.h"

namespace Conversion {

namespace {

// Both markers in one pass, so that a file name holding "<outfile>" is never
// itself rewritten.
QString ReplaceFileMarkers(const QString& text, const QString& input, const QString& output) {
  static const QString inMarker = QStringLiteral("<infile>");
  static const QString outMarker = QStringLiteral("<outfile>");
  QString result;
  qsizetype i = 0;
  while (i < text.size()) {
    if (text.mid(i, inMarker.size()) == inMarker) {
      result += input;
      i += inMarker.size();
    } else if (text.mid(i, outMarker.size()) == outMarker) {
      result += output;
      i += outMarker.size();
    } else {
      result += text.at(i++);
    }
  }
  return result;
}

}  // namespace

StepCommand RowStep(const CommandTable& table, int row, const QStringList& inputs,
                    const QString& output, bool numberedOutput) {
  StepCommand step;
  step.Command.program = table.Program(row);
  if (table.Kind(row) == StageKind::Encoder) {
    const QString input = inputs.value(0);
    for (const QString& argument :
         CommandLine::SplitCommandLine(table.At(row, TableColumn::BeforeInput)))
      step.Command.arguments << ReplaceFileMarkers(argument, input, output);
  } else {
    const QStringList beforeInput =
        CommandLine::SplitCommandLine(table.At(row, TableColumn::BeforeInput));
    for (const QString& input : inputs)
      step.Command.arguments << FileArguments::AfterInputOptions(beforeInput, input);
    step.Command.arguments << CommandLine::SplitCommandLine(
        table.At(row, TableColumn::BeforeOutput));
    if (numberedOutput)
      step.Command.arguments << output;
    else
      step.Command.arguments << FileArguments::SingleOutput(output);
  }
  step.Shown = CommandLine::CommandText(step.Command);
  return step;
}

QList<int> FilesAtInputs(const QStringList& arguments, const QStringList& files,
                         const QList<int>& inputPositions) {
  QList<int> places;
  qsizetype next = 0;  // the file expected next: each comes after the ones before it
  for (const CommandInputs::Input& input : CommandInputs::Of(arguments)) {
    if (next < files.size() && input.File == files[next]) {
      if (inputPositions.contains(input.Place)) places << int(next);
      ++next;
    }
  }
  return places;
}

bool SeeksBlindly(const QString& formatName) {
  // Program and transport streams, raw H.264 and HEVC, and pictures piped
  // one after another ("jpeg_pipe", "png_pipe").
  static const QStringList blind = {"mpegts", "mpeg", "h264", "hevc"};
  const QStringList names = formatName.split(',');
  return std::any_of(names.begin(), names.end(), [](const QString& name) {
    return blind.contains(name) || name.endsWith(QLatin1String("_pipe"));
  });
}

namespace {

// The index of the first "-ss" with its value among the options before the
// single input's "-i"; -1 when there is none or the step reads several inputs.
qsizetype InputSeek(const QStringList& arguments) {
  const QList<CommandInputs::Input> inputs = CommandInputs::Of(arguments);
  if (inputs.size() != 1) return -1;
  // The single input's options start at the first argument.
  const QStringList& options = inputs.first().OptionsBefore;
  const qsizetype seek = options.indexOf(QStringLiteral("-ss"));
  return seek >= 0 && seek + 1 < options.size() ? seek : -1;
}

}  // namespace

bool SeeksInput(const QStringList& arguments) { return InputSeek(arguments) >= 0; }

bool ReadsConcatList(const QStringList& arguments) {
  const QList<CommandInputs::Input> inputs = CommandInputs::Of(arguments);
  if (inputs.size() != 1) return false;
  // ffmpeg takes the last format given.
  const QStringList& options = inputs.first().OptionsBefore;
  const qsizetype format = options.lastIndexOf(QStringLiteral("-f"));
  return format >= 0 && format + 1 < options.size() &&
         options[format + 1].compare(QLatin1String("concat"), Qt::CaseInsensitive) == 0;
}

StepCommand SeekAfterInput(const StepCommand& step) {
  QStringList arguments = step.Command.arguments;
  QStringList seeks;
  for (qsizetype k = InputSeek(arguments); k >= 0; k = InputSeek(arguments))
    seeks << arguments.takeAt(k) << arguments.takeAt(k);
  const QList<CommandInputs::Input> inputs = CommandInputs::Of(arguments);
  if (inputs.isEmpty()) return step;
  const qsizetype afterInput = inputs.first().Option + 2;
  for (qsizetype k = seeks.size() - 1; k >= 0; --k) arguments.insert(afterInput, seeks[k]);
  StepCommand moved = step;
  moved.Command.arguments = arguments;
  moved.Shown = CommandLine::CommandText(moved.Command);
  return moved;
}

}  // namespace Conversion
