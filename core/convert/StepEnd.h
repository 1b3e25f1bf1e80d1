#pragma once

#include <QtGlobal>

// How one step of a run ended, and whether that is a success.
namespace Conversion {

struct StepEnd {
  bool Started = false;      // its tool started
  int ExitCode = 0;          // the tool's code, when it ended by itself
  bool IsEncoder = false;    // an outside encoder, not ffmpeg
  qint64 OutputSize = 0;     // what it wrote, in bytes
  bool WriteFailed = false;  // ffmpeg reported a write it could not finish
};

// A step succeeded only when it started, its tool ended by itself with code
// 0 and no output was left unfinished; an encoder must also have written a
// non-empty output.
bool StepSucceeded(const StepEnd& end);

}  // namespace Conversion
