#pragma once

// The conversion: profile compilation, the command table and the run.
#include "core/convert/CommandTable.h"
#include "core/convert/ConversionRun.h"
#include "core/convert/ProfileCompiler.h"
#include "core/convert/RunInputs.h"
#include "core/convert/ConcatList.h"
#include "core/convert/FinishingMoves.h"
#include "core/convert/StepCommand.h"
#include "core/convert/StepEnd.h"
#include "core/convert/TestReport.h"
#include "core/convert/TrackMoves.h"
