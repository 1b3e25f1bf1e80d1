#pragma once

#include "core/ground/EditorFiles.h"

// The words the editor windows show when a step on their files fails: each
// failure the editors report is told here, and only here.
namespace EditorFiles {

// Shows a box for each failure of the outcome, in the order met, and gives
// back whether the step was done.
bool Told(const Outcome& outcome);

}  // namespace EditorFiles
