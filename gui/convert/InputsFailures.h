#pragma once

#include "core/convert/ConcatList.h"
#include "core/convert/JoinPlanning.h"
#include "core/convert/RunInputs.h"

// The words a window shows when a run cannot start on its inputs: each
// failure the core reports is told here, and only here.
namespace Conversion {

// Says why the concat list of the listed files was not written; nothing
// when it was.
void ShowConcatListFailure(const ConcatListWrite& list);

// Says why the files cannot be joined; nothing when they can, or when the
// user stopped their probe.
void ShowJoinFailure(const JoinInputs& join);

// Says why the run's inputs were refused; nothing when they were not.
void ShowInputsFailure(const RunInputs& planned);

}  // namespace Conversion
