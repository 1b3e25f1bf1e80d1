#pragma once

#include <QObject>
#include <QString>

#include "core/ground/Dialogs.h"

// Hands a document, folder or web address to xdg-open, the desktop's opener,
// and hears its answer without waiting for it: on a desktop xdg-open knows
// nothing of, it runs the program it found until that program is closed.
namespace DesktopOpener {

// Starts xdg-open with the target as its one argument and returns at once.
// failed is called, from the event loop and however late, when no program
// could open the target: with NoOpener when xdg-open is missing or cannot
// start, with NoProgram when it ends with a status other than 0 (1 to 4: a
// bad call, no such file, no program found, the program found failed). An
// opener stopped by a signal has not answered.
void Open(const QString& target, Dialogs::OpenFailed failed);

// The openers still running. When the program ends they are stopped without
// a word; the programs they started stay open.
struct OpenerState {
  OpenerState() = default;
  ~OpenerState();
  OpenerState(const OpenerState&) = delete;
  OpenerState& operator=(const OpenerState&) = delete;
  QObject Openers;  // parent of each opener until it has ended
};

// This module's part of the running program's AppState.
OpenerState& State();

}  // namespace DesktopOpener
