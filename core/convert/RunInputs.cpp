#include "core/convert/RunInputs.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/convert/CommandTable.h"
#include "core/convert/ConversionState.h"
#include "core/convert/InputStaging.h"
#include "core/frame/Session.h"
#include "core/ground/FileArguments.h"

namespace Conversion {

namespace {

bool JoinsInputs(OutputMode mode) { return mode == OutputJoined || mode == OutputOneFile; }

// The folders a conversion writes into: each file's own, the chosen one, or
// the chosen file's.
QStringList OutputFolders(OutputMode mode) {
  switch (mode) {
    case OutputSourceFolders: {
      QStringList folders;
      for (const QString& file : Session::Files()) folders << QFileInfo(file).path();
      return folders;
    }
    case OutputChosenFolder:
      return {Session::State().OutputFolder};
    default:
      return {QFileInfo(QDir::current().absoluteFilePath(Session::State().OutputFile)).path()};
  }
}

// An output there would be removed with the program's working folders when
// it closes, as tracks ripped from a CD for the list are.
bool WritesIntoWorkingFolders(OutputMode mode) {
  const QStringList folders = OutputFolders(mode);
  return std::any_of(folders.begin(), folders.end(), &Session::LiesInWorkingFolders);
}

// The first file the run gives the tools that they would not take for a
// file, or whose name ffmpeg's picture reader or writer would cut; the
// outputs' names are checked as well. None when every name is whole.
RunInputs RefusedName(const QStringList& files, bool test) {
  for (const QString& file : files)
    if (!FileArguments::TakenAsFile(file))
      return {.Failure = InputsFailure::NameNotForFfmpeg, .File = file};
  for (const QString& file : files)
    if (FileArguments::PictureReaderCuts(file))
      return {.Failure = InputsFailure::NameTooLongForPictures, .File = file};
  const int outputs = test ? 0 : JoinsInputs(State().Choices.OutputMode) ? 1 : int(files.size());
  for (int place = 0; place < outputs; ++place) {
    const QString output = FirstOutputName(place);
    if (FileArguments::PictureWriterCuts(output))
      return {.Failure = InputsFailure::NameTooLongForPictures, .File = output};
  }
  return {};
}

}  // namespace

StartRefusal CheckStart(const QString& testTime, int selected) {
  const bool test = !testTime.isEmpty();
  const OutputMode mode = State().Choices.OutputMode;
  const int rows = Session::FileCount();
  if (rows == 0) return StartRefusal::NoFiles;
  const QString& output =
      mode == OutputChosenFolder ? Session::State().OutputFolder : Session::State().OutputFile;
  if (!test && mode != OutputSourceFolders && output.isEmpty()) return StartRefusal::NoOutputPath;
  if (!test && WritesIntoWorkingFolders(mode)) return StartRefusal::OutputInWorkingFolder;
  if (test && !JoinsInputs(mode) && rows >= 2 && selected < 0)
    return StartRefusal::NoFileSelectedForTest;
  return StartRefusal::None;
}

RunInputs PlanInputs(const QString& testTime, int selected) {
  const QStringList& files = Session::Files();
  const bool testOfOne = !testTime.isEmpty() && !JoinsInputs(State().Choices.OutputMode);
  const QStringList given = testOfOne ? QStringList{files.value(std::max(selected, 0))} : files;
  if (RunInputs refused = RefusedName(given, !testTime.isEmpty());
      refused.Failure != InputsFailure::None)
    return refused;
  RunInputs planned;
  switch (State().Choices.OutputMode) {
    case OutputJoined: {
      const JoinInputs joined = InputsOfTheJoin();
      if (joined.Failure != JoinFailure::None)
        return {.Failure = InputsFailure::JoinRefused, .Join = joined};
      planned.Inputs << joined.Inputs;
      return planned;
    }
    case OutputOneFile:
      planned.Inputs << files;
      return planned;
    default:
      break;
  }
  if (testTime.isEmpty()) {
    for (const QString& path : files) planned.Inputs << QStringList{path};
    planned.Shown = files;
    return planned;
  }
  planned.TestedRow = selected < 0 ? 0 : selected;
  planned.Inputs << QStringList{files.value(planned.TestedRow)};
  planned.Shown << files.value(planned.TestedRow);
  return planned;
}

bool NeedsTempFolder(const QString& testTime) {
  const CommandTable& table = State().Commands;
  return table.Kind(TableRow::AudioEncoding) != StageKind::Empty ||
         table.Kind(TableRow::VideoEncoding) != StageKind::Empty || !testTime.isEmpty() ||
         State().Choices.TwoPass;
}

}  // namespace Conversion
