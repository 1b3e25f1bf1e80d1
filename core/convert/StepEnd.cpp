/*
 * Judges how a step ended from the facts its StepEnd gathers.
 */
#include "core/convert/StepEnd.h"

namespace Conversion {

bool StepSucceeded(const StepEnd& end) {
  return end.Started && end.ExitCode == 0 && !end.WriteFailed &&
         (!end.IsEncoder || end.OutputSize > 0);
}

}  // namespace Conversion
