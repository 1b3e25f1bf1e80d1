#pragma once

#include "core/convert/RunInputs.h"

// The words a window shows when a run cannot start on its inputs: each
// failure the core reports is told here, and only here.
namespace Conversion {

// Says why the run's inputs were refused; nothing when they were not, or
// when the join has already said why.
void ShowInputsFailure(const RunInputs& planned);

}  // namespace Conversion
