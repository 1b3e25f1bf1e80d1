/*
 * Each check asks whether a tool's file exists and, only when it is missing, shows that tool's
 * message and answers true.
 */
#include "gui/frame/MissingTools.h"

#include "core/frame/FfmpegTools.h"
#include "core/lang/Lang.h"

namespace FfmpegTools {

namespace {

// The message is shown only when exists is false.
bool SaidMissing(bool exists, void (*sayNotFound)()) {
  if (exists) return false;
  sayNotFound();
  return true;
}

}  // namespace

bool SaidFfmpegMissing() { return SaidMissing(FfmpegExists(), Lang::MsgFfmpegNotFound); }
bool SaidFfplayMissing() { return SaidMissing(FfplayExists(), Lang::MsgFfplayNotFound); }
bool SaidFfprobeMissing() { return SaidMissing(FfprobeExists(), Lang::MsgFfprobeNotFound); }

}  // namespace FfmpegTools
