#include "gui/convert/InputsFailures.h"

#include "core/lang/Lang.h"

namespace Conversion {

void ShowInputsFailure(const RunInputs& planned) {
  switch (planned.Failure) {
    case InputsFailure::None:
    case InputsFailure::JoinRefused:
      return;
    case InputsFailure::NameNotForFfmpeg:
      return Lang::MsgNameNotForFfmpeg(planned.File);
    case InputsFailure::NameTooLongForPictures:
      return Lang::MsgNameTooLongForPictures(planned.File);
  }
}

}  // namespace Conversion
