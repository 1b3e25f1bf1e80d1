/*
 * Builds each conversion step's command from a table row and judges from a step's outcome whether
 * it succeeded. Also writes the concat list for the session's whole file list into a temporary
 * folder and places separately encoded tracks under a free name beside the target. The finishing
 * options are carried out here too: sources go to the trash, and an older file gives way to a
 * numbered output under rules shared by OlderFileInTheWay and ReplaceExisting. Last, it formats
 * the size and rate lines of a test's report.
 */
#include "core/convert/RunSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

#include "core/frame/DesktopServices.h"
#include "core/frame/Session.h"
#include "core/ground/CommandLine.h"
#include "core/ground/FileArguments.h"
#include "core/ground/FileServices.h"
#include "core/lang/Lang.h"

namespace Conversion {

namespace {

// Both markers in one pass, so that a file name holding "<outfile>" is never
// itself rewritten.
QString ReplaceFileMarkers(const QString& text, const QString& input, const QString& output) {
  // The text is scanned one character at a time, and inserted names are never rescanned; for
  // example "-i <infile>x" with input "a" gives "-i ax".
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

// One spelling per file, whatever ".." or links the path holds.
QString SamePathKey(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  // A missing file has no canonical path, so its absolute path serves as its key instead.
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool IsOneOf(const QString& path, const QStringList& files) {
  const QString key = SamePathKey(path);
  for (const QString& file : files)
    if (SamePathKey(file) == key) return true;
  return false;
}

}  // namespace

bool TakenName(const QString& path) { return FileServices::NameTaken(path); }

QStringList SplitArguments(const QString& text) { return CommandLine::SplitCommandLine(text); }

StepCommand RowStep(const CommandTable& table, int row, const QStringList& inputs,
                    const QString& output, bool numberedOutput) {
  StepCommand step;
  step.Command.program = table.Program(row);
  // An encoder row uses only the first input; with no inputs, "" takes the place of <infile>.
  if (table.Kind(row) == StageKind::Encoder) {
    const QString input = inputs.value(0);
    for (const QString& argument : SplitArguments(table.At(row, TableColumn::BeforeInput)))
      step.Command.arguments << ReplaceFileMarkers(argument, input, output);
  } else {
    const QStringList beforeInput = SplitArguments(table.At(row, TableColumn::BeforeInput));
    // Every input gets the same options from before the input, each followed by that input.
    for (const QString& input : inputs)
      step.Command.arguments << FileArguments::AfterInputOptions(beforeInput, input);
    step.Command.arguments << SplitArguments(table.At(row, TableColumn::BeforeOutput));
    // A numbered pattern goes in as it stands; a single output goes through
    // FileArguments::SingleOutput.
    if (numberedOutput)
      step.Command.arguments << output;
    else
      step.Command.arguments << FileArguments::SingleOutput(output);
  }
  // Shown is built from the finished Command, so the two always match.
  step.Shown = CommandLine::CommandText(step.Command);
  return step;
}

bool StepSucceeded(bool started, int exitCode, bool isEncoder, qint64 outputSize,
                   bool writeFailed) {
  // For example, an encoder that exits 0 with a 0-byte output fails, while a non-encoder step with
  // the same result succeeds.
  return started && exitCode == 0 && !writeFailed && (!isEncoder || outputSize > 0);
}

QList<int> FilesAtInputs(const QStringList& arguments, const QStringList& files,
                         const QList<int>& inputPositions) {
  QList<int> places;
  int input = -1;
  qsizetype next = 0;  // the file expected next: each comes after the ones before it
  // Stopping before the last argument makes sure each "-i" has a value; a trailing "-i" is
  // ignored. For example, ["-i","a","-i","x","-i","b"] with files ["a","b"] and positions {2}
  // gives [1].
  for (qsizetype k = 0; k + 1 < arguments.size(); ++k) {
    if (arguments[k] != QLatin1String("-i")) continue;
    ++input;
    // The value is skipped, so a value that reads "-i" is never taken for an option.
    ++k;
    if (next < files.size() && arguments[k] == files[next]) {
      if (inputPositions.contains(input)) places << int(next);
      ++next;
    }
  }
  return places;
}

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
  text = list.toUtf8();
  return true;
}

QString WriteConcatList() {
  // This check comes before the folder is created, so a bad name leaves no temporary folder
  // behind.
  if (const QString unjoinable = UnjoinableFile(Session::State().FileList); !unjoinable.isEmpty()) {
    Lang::MsgInvalidFileName(unjoinable);
    return QString();
  }
  const QString folder = Session::CreateTempFolder(false);
  // The path is built before the empty check so that the message can name it.
  const QString path = folder + "/concat.txt";
  if (folder.isEmpty()) {
    Lang::MsgCannotWriteFile(path);
    return QString();
  }
  QByteArray text;
  QFile file(path);
  // A short write or a failed flush counts as a failure, and the folder is deleted so that no
  // partial list remains.
  if (!ConcatListText(Session::State().FileList, text) || !file.open(QIODevice::WriteOnly) ||
      file.write(text) != text.size() || !file.flush()) {
    file.close();
    FileServices::DeleteFolder(folder);
    Lang::MsgCannotWriteFile(path);
    return QString();
  }
  file.close();
  return path;
}

QStringList MoveTracks(const QString& audioTrack, const QString& videoTrack,
                       const QString& target) {
  const QFileInfo info(target);
  const QString folder = info.path() + "/";
  const QString base = info.completeBaseName();
  const QString ext = info.suffix();
  QString name = base;
  // The loop ends only by a return. It tries base, then "base (2)", "base (3)" and so on, and a
  // pair needs both of its names free.
  for (int n = 2;; ++n) {
    const bool both = !audioTrack.isEmpty() && !videoTrack.isEmpty();
    if (both) {
      const QString audioName = folder + name + "_audio." + ext;
      const QString videoName = folder + name + "_video." + ext;
      if (!TakenName(audioName) && !TakenName(videoName)) {
        if (!FileServices::MoveFile(audioTrack, audioName)) return {};
        if (FileServices::MoveFile(videoTrack, videoName)) return {audioName, videoName};
        // Half a result is none: the audio track goes back where it was.
        FileServices::MoveFile(audioName, audioTrack);
        return {};
      }
    } else {
      const QString path = folder + name + "." + ext;
      if (!TakenName(path)) {
        if (FileServices::MoveFile(audioTrack.isEmpty() ? videoTrack : audioTrack, path))
          return {path};
        return {};
      }
    }
    name = base + " (" + QString::number(n) + ")";
  }
}

QStringList TrashSources(const QStringList& sources, bool outputWritten) {
  QStringList kept;
  // When the output was not written, nothing goes and nothing is reported as kept.
  if (!outputWritten) return kept;
  for (const QString& source : sources) {
    // A source that no longer exists is skipped and is not listed as kept.
    if (FileServices::FileExists(source) &&
        !DesktopServices::ShellDeleteFile(source, DesktopServices::DeleteMode::Trash))
      kept << source;
  }
  return kept;
}

bool OlderFileInTheWay(const QString& output, const QString& desired,
                       const QStringList& protectedFiles) {
  // Any failing condition keeps the desired file: the output already has that name, the output is
  // empty, the name is free, the name is not a regular file, or the file is protected.
  return SamePathKey(output) != SamePathKey(desired) && FileServices::FileSize(output) > 0 &&
         TakenName(desired) && QFileInfo(desired).isFile() && !IsOneOf(desired, protectedFiles);
}

Replacement ReplaceExisting(const QString& output, const QString& desired,
                            const QStringList& protectedFiles) {
  // An empty output never takes the desired name.
  if (SamePathKey(output) == SamePathKey(desired) || FileServices::FileSize(output) == 0)
    return Replacement::NotNeeded;
  if (TakenName(desired)) {
    // OlderFileInTheWay supplies the folder and protected-file rules, so a taken name it refuses
    // is left as it is.
    if (!OlderFileInTheWay(output, desired, protectedFiles)) return Replacement::NotNeeded;
    if (!DesktopServices::ShellDeleteFile(desired, DesktopServices::DeleteMode::Trash))
      return Replacement::OldFileKept;
  }
  // Only the desired base name is used, so the output keeps its own extension.
  return FileServices::RenameFileKeepExtension(output, QFileInfo(desired).completeBaseName())
             ? Replacement::Replaced
             : Replacement::RenameFailed;
}

QString MegabytesText(double megabytes) {
  // nearbyint rounds a half to the even neighbour in the default rounding mode.
  const double rounded = std::nearbyint(megabytes * 100.0) / 100.0;
  QLocale locale = QLocale::system();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // The shortest form drops trailing zeros, so 1.50 becomes "1.5".
  return locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
}

QString TestReportText(qint64 bytes, double seconds, const QString& question) {
  // For example, 1048576 bytes is 1 MB; over 30 seconds that gives 2 MB/min.
  const double megabytes = double(bytes) / 1024.0 / 1024.0;
  QString size = Lang::TxtFileSize() + " " + MegabytesText(megabytes) + "MB";
  // A duration of 0 or less leaves the rate out, which also avoids dividing by zero.
  if (seconds > 0) size += " (" + MegabytesText(megabytes / seconds * 60.0) + "MB/min)";
  return Lang::TxtTestFinished() + '\n' + size + '\n' + question;
}

}  // namespace Conversion
