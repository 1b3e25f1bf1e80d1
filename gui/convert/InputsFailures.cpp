/*
 * Turns each failure code the core reports for a run's inputs into its one message.
 * ShowInputsFailure passes a refused join to ShowJoinFailure, which passes an unwritten concat
 * list to ShowConcatListFailure, so a failed start shows the message of its innermost cause.
 */
#include "gui/convert/InputsFailures.h"

#include "core/lang/Lang.h"

namespace Conversion {

void ShowConcatListFailure(const ConcatListWrite& list) {
  switch (list.Failure) {
    case ConcatListFailure::None:
      return;
    case ConcatListFailure::NameHoldsLineBreak:
      return Lang::MsgInvalidFileName(list.File);
    case ConcatListFailure::FolderNotMade:
      return Lang::MsgCannotCreateDir(list.File);
    case ConcatListFailure::NotWritten:
      return Lang::MsgCannotWriteFile(list.File);
  }
}

void ShowJoinFailure(const JoinInputs& join) {
  switch (join.Failure) {
    case JoinFailure::None:
    // A probe the user stopped shows nothing, the same as no failure.
    case JoinFailure::Stopped:
      return;
    case JoinFailure::FfprobeNotFound:
      return Lang::MsgFfprobeNotFound();
    case JoinFailure::Unjoinable:
      // An empty Reason picks the overload without one, so the message never carries a blank
      // reason.
      if (join.Reason.isEmpty()) return Lang::MsgCannotReadFile(join.File);
      return Lang::MsgCannotReadFile(join.File, join.Reason);
    case JoinFailure::ComplexFilterOnDecodedJoin:
      return Lang::MsgComplexFilterOnDecodedJoin();
    case JoinFailure::ListNotWritten:
      // The list's own failure code decides the message, so a list that failed for any reason is
      // reported by ShowConcatListFailure.
      return ShowConcatListFailure(join.List);
  }
}

void ShowInputsFailure(const RunInputs& planned) {
  switch (planned.Failure) {
    case InputsFailure::None:
      return;
    case InputsFailure::NameNotForFfmpeg:
      return Lang::MsgNameNotForFfmpeg(planned.File);
    case InputsFailure::NameTooLongForPictures:
      return Lang::MsgNameTooLongForPictures(planned.File);
    case InputsFailure::JoinRefused:
      return ShowJoinFailure(planned.Join);
  }
}

}  // namespace Conversion
