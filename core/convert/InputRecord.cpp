/*
 * Answers questions about one input once its steps end: which files its output stands for, whether
 * that output was written or changed since, and the error row for a failure, worded by the Lang
 * texts.
 */
#include "core/convert/InputRecord.h"

#include <QFileInfo>

#include "core/convert/ConversionState.h"
#include "core/ground/FileServices.h"
#include "core/lang/Lang.h"

namespace Conversion {

QStringList SourcesOfOutput(const InputRecord& input, OutputMode mode, const QStringList& list) {
  // A joined output stands for every file of the list.
  if (mode == OutputJoined) return list;
  // Any other mode but one file gives the input's own entry; a place past the list's end gives one
  // empty path.
  if (mode != OutputOneFile) return {list.value(input.Place)};
  QStringList read;
  // One file stands only for the places the input read, kept in list order.
  for (int place = 0; place < list.size(); ++place)
    if (input.InputsRead.contains(place)) read << list[place];
  return read;
}

bool OutputWritten(const InputRecord& input) {
  // With tracks moved, each of them must hold bytes; one empty track makes the output count as
  // unwritten.
  if (!input.Moved.isEmpty()) {
    for (const QString& track : input.Moved)
      if (FileServices::FileSize(track) == 0) return false;
    return true;
  }
  // Several outputs share a folder, so any bytes in that folder count as written.
  if (State().MultiOutput) return FileServices::FolderSize(QFileInfo(input.Output).path()) > 0;
  return FileServices::FileSize(input.Output) > 0;
}

bool OutputChanged(const InputRecord& input) {
  if (!input.Moved.isEmpty() || State().MultiOutput) return false;
  // No identity recorded at writing counts as changed.
  return !input.Written || FileServices::IdentityOf(input.Output) != input.Written;
}

namespace {

QString FailureText(const InputRecord& input) {
  switch (input.Failure) {
    case InputFailure::ToolNotStarted:
      return Lang::TxtProcessStartFailed();
    case InputFailure::StepFailed:
      return Lang::TxtConvertError();
    case InputFailure::NothingWritten:
      return Lang::TxtNothingWritten();
    case InputFailure::OutputFolderFailed:
      return Lang::TxtCannotCreateOutputDir() + ":" + input.Output;
    case InputFailure::OutputNotMade:
      return Lang::TxtCannotCreateFile(input.Output);
    case InputFailure::OutputNotNamed:
      return Lang::TxtCannotRenameFile(input.Output);
    case InputFailure::TracksNotMoved:
    case InputFailure::None:
      break;
  }
  // TracksNotMoved, and None too, take the cannot-move text.
  return Lang::TxtCannotMoveFiles();
}

}  // namespace

FailedStep FailureRow(const InputRecord& input, bool originalKept) {
  FailedStep failed;
  failed.File = input.File;
  // A folder failure happens before any stage, so the row shows none.
  failed.Stage = input.Failure == InputFailure::OutputFolderFailed ? QString() : input.Stage;
  failed.Description = FailureText(input);
  if (originalKept) failed.Description += "; " + Lang::TxtOriginalKept();
  const bool stepRan =
      input.Failure == InputFailure::StepFailed || input.Failure == InputFailure::NothingWritten;
  if (stepRan || input.Failure == InputFailure::ToolNotStarted)
    failed.Command = input.FailedCommand;
  // Console output is attached only where a step actually ran; a tool that did not start gives its
  // command alone.
  if (stepRan) failed.Console = input.Capture;
  return failed;
}

}  // namespace Conversion
