/*
 * Stages each input of a conversion run. It builds the input's fresh record and places its output:
 * a test goes into the temporary folder, and numbered outputs go into a folder made for them under
 * a "%03d" pattern. It notes the files the finishing options may touch, and removes what a failed
 * input wrote. Paths come from the session's file list and output choices, and extensions from the
 * command table. PlaceOutput must run before NoteStagedFiles, which notes input.Desired.
 */
#include "core/convert/InputStaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/convert/ConversionState.h"
#include "core/frame/Session.h"
#include "core/ground/FileServices.h"

namespace Conversion {

bool RunJoinsAllFiles() {
  return State().Choices.OutputMode == OutputJoined || State().Choices.OutputMode == OutputOneFile;
}

InputRecord FreshInput(int place, const QString& file, const QStringList& files) {
  InputRecord input;
  input.Place = place;
  input.File = file;
  // Audio and Video start as the given files until a track stage writes its own.
  input.Files = input.Audio = input.Video = files;
  return input;
}

QString TempFile(const QString& stem, int row) {
  return State().TempDir + "/" + stem + "." + State().Commands.At(row, TableColumn::Extension);
}

void DeleteEncodedTracks() {
  // Without a temporary folder the paths would start at the root.
  if (State().TempDir.isEmpty()) return;
  FileServices::DeleteFile(TempFile("aucod", TableRow::AudioEncoding));
  FileServices::DeleteFile(TempFile("vicod", TableRow::VideoEncoding));
}

namespace {

// A path typed into the output box may be relative; it means the current
// folder, never the root nor the run's temporary working folder.
QString AbsolutePath(const QString& path) {
  // An empty path stays empty instead of becoming the current folder.
  return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The folder that numbered outputs go into; false when it cannot be made.
bool MakeNumberedFolder(InputRecord& input, const QString& folder) {
  if (!FileServices::CreateFolder(folder)) {
    input.Failure = InputFailure::OutputFolderFailed;
    return false;
  }
  // Set only once the folder exists, so RemovePartialOutput deletes only a folder made here.
  input.CreatedFolder = folder;
  return true;
}

void PlaceTestOutput(InputRecord& input, const QString& ext) {
  input.Output = State().TempDir + "/test" + ext;
  if (State().MultiOutput) {
    input.Output = State().TempDir + "/test";
    // On failure Output stays the bare folder path and Failure is already set.
    if (MakeNumberedFolder(input, input.Output)) input.Output += "/%03d" + ext;
  }
  input.Desired = input.Output;
}

// The output's path without its extension, as the output choices place it.
QString OutputStem(int place) {
  // value() gives an empty entry for a place outside the list.
  const QString entry = Session::Files().value(place);
  if (State().Choices.OutputMode == OutputSourceFolders)
    return QFileInfo(entry).path() + "/" + QFileInfo(entry).completeBaseName();
  if (State().Choices.OutputMode == OutputChosenFolder)
    return AbsolutePath(Session::State().OutputFolder) + "/" + QFileInfo(entry).completeBaseName();
  // The folder is made absolute, but the base name comes from the path as typed.
  return QFileInfo(AbsolutePath(Session::State().OutputFile)).path() + "/" +
         QFileInfo(Session::State().OutputFile).completeBaseName();
}

}  // namespace

void PlaceOutput(InputRecord& input, bool test) {
  const QString ext = "." + State().Commands.At(TableRow::Output, TableColumn::Extension);
  if (test) {
    PlaceTestOutput(input, ext);
    return;
  }
  input.Output = OutputStem(input.Place);
  if (State().MultiOutput) {
    input.Output = FileServices::UniquePath(input.Output, false);
    // A failure is kept in input.Failure, and the pattern is still appended.
    MakeNumberedFolder(input, input.Output);
    input.Output += "/%03d";
  }
  input.Output += ext;
  input.Desired = input.Output;
}

QString FirstOutputName(int place) {
  const QString ext = "." + State().Commands.At(TableRow::Output, TableColumn::Extension);
  // Gives the same names as PlaceOutput, but makes no folder.
  if (State().MultiOutput) return FileServices::UniquePath(OutputStem(place), false) + "/001" + ext;
  return FileServices::UniquePath(OutputStem(place) + ext, false);
}

void NoteStagedFiles(InputRecord& input) {
  const QStringList& list = Session::Files();
  // A joining run notes every list entry, since all of them go into its one output.
  input.Staged.Note(RunJoinsAllFiles() ? list : QStringList{list.value(input.Place)});
  input.Staged.Note({input.Desired});
}

void RemovePartialOutput(const InputRecord& input) {
  for (const QString& file : input.Created) {
    if (file == input.Output && OutputChanged(input)) continue;  // another program's file
    const QFileInfo info(file);
    if (info.isFile() || info.isSymLink()) QFile::remove(file);
  }
  // Runs after the files inside the folder are removed.
  if (!input.CreatedFolder.isEmpty()) FileServices::DeleteFolder(input.CreatedFolder);
}

}  // namespace Conversion
