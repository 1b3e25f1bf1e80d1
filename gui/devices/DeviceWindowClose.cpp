/*
 * Helpers for the device windows' close handlers: one runs a cancel query and accepts or ignores
 * the close event to match, the other carries out a DeviceRun close step.
 */
#include "gui/devices/DeviceWindowClose.h"

#include <QCloseEvent>

namespace DeviceWindowClose {

bool AcceptUnlessCancelled(QCloseEvent* event,
                           const std::function<void(bool& cancel)>& queryUnload) {
  // A query that leaves the flag untouched lets the close through.
  bool cancel = false;
  queryUnload(cancel);
  if (cancel) {
    event->ignore();
    return false;
  }
  event->accept();
  return true;
}

bool KeepOpen(DeviceRun::CloseStep step, void (*stopFirstMessage)(),
              const std::function<void()>& backToSetup) {
  using DeviceRun::CloseStep;
  switch (step) {
    case CloseStep::Close:
      return false;
    case CloseStep::StopFirst:
      stopFirstMessage();
      return true;
    case CloseStep::BackToSetup:
      backToSetup();
      return true;
  }
  return false;
}

}  // namespace DeviceWindowClose
