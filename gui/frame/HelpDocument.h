#pragma once

#include "core/frame/ProgramHelp.h"

// The window side of the help document: the words for one that cannot be
// written.
namespace ProgramHelp {

// Every window's "Ayuda": opens the help document; when it cannot be
// written, says it is not found and opens nothing.
void ShowProgramHelp();

}  // namespace ProgramHelp
