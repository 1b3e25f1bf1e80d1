/*
 * Turns an editor file step's outcome into message boxes: each failure's step picks its Lang
 * message, and Told returns the outcome's done flag.
 */
#include "gui/frame/EditorFileFailures.h"

#include "core/lang/Lang.h"

namespace EditorFiles {

namespace {

void Tell(const Failure& failure) {
  switch (failure.step) {
    case Failed::FindFile:
      return Lang::MsgFileNotFound(failure.name);
    case Failed::ReadFile:
      return Lang::MsgCannotReadFile(failure.name);
    case Failed::MakeFolder:
      return Lang::MsgCannotCreateDir(failure.name);
    case Failed::WriteFile:
      return Lang::MsgCannotWriteFile(failure.name);
    case Failed::ReadCodec:
      return Lang::MsgCannotLoadExtCodec(failure.name);
    case Failed::FindCodec:
      // The only failure whose message carries no file name.
      return Lang::MsgNoExtCodecInfo();
  }
}

}  // namespace

bool Told(const Outcome& outcome) {
  for (const Failure& failure : outcome.failures) Tell(failure);
  return outcome.done;
}

}  // namespace EditorFiles
