#pragma once

#include "core/convert/JoinPlanning.h"
#include "core/convert/RunInputs.h"

// The words a window shows when a run cannot start on its inputs: each
// failure the core reports is told here, and only here.
namespace Conversion {

// Says why the files cannot be joined; nothing when they can, when the user
// stopped their probe, or when the concat list has already said why.
void ShowJoinFailure(const JoinInputs& join);

// Says why the run's inputs were refused; nothing when they were not.
void ShowInputsFailure(const RunInputs& planned);

}  // namespace Conversion
