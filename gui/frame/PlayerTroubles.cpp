/*
 * Turns why a play was refused, or a companion player's trouble, into a message; refusals needing
 * no words return silently.
 */
#include "gui/frame/PlayerTroubles.h"

#include "core/lang/Lang.h"

namespace Player {

void ShowPlayRefusal(PlayRefusal refusal) {
  switch (refusal) {
    case PlayRefusal::None:
    case PlayRefusal::RunnerBusy:
    case PlayRefusal::NoWindow:
      return;
    case PlayRefusal::FfplayNotFound:
      return Lang::MsgFfplayNotFound();
    case PlayRefusal::FfmpegNotFound:
      return Lang::MsgFfmpegNotFound();
  }
}

void ShowCompanionTrouble(const CompanionTrouble& trouble) {
  // A tool that never started has no failure to tell.
  if (!trouble.started) return Lang::MsgToolNotStarted(trouble.program);
  Lang::MsgToolFailure(trouble.failure);
}

}  // namespace Player
