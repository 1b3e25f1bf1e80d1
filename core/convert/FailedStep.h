#pragma once

#include <QString>

namespace Conversion {

// One row of the progress window's error panel: an input of the last run
// that failed, or a file kept against what the finishing options asked.
struct FailedStep {
  QString File;   // the input's path, or "<todos los archivos>"
  QString Stage;  // the stage caption shown when it failed, or the option that could not act
  QString Description;
  QString Command;  // the command line that failed to start or failed, or the last one that ran
  QString Console;  // the last 4096 characters of that command's output
  // No step failed: the row tells why a file stays, or what an output lacks.
  bool Kept = false;
  bool operator==(const FailedStep&) const = default;
};

}  // namespace Conversion
