#pragma once

#include "core/frame/Player.h"

// The window side of the player: the words that tell why nothing played, or
// what became of a player beside the windows.
namespace Player {

// Says why PlayFile played nothing; nothing when it played, when another
// tool kept the runner (the press has said so) or no player window is there.
void ShowPlayRefusal(PlayRefusal refusal);

// Says that a player beside the windows did not start, or how it failed.
void ShowCompanionTrouble(const CompanionTrouble& trouble);

}  // namespace Player
