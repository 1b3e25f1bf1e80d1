/*
 * Decides what a window close and a Pause / Resume press do to the ffmpeg run that ToolRunner
 * holds; a running tool outranks the shown run panel when closing.
 */
#include "core/devices/DeviceRun.h"

#include "core/ground/ToolRunner.h"

namespace DeviceRun {

CloseStep StepOnClose(bool running, bool runPanelShown) {
  if (running) return CloseStep::StopFirst;
  if (runPanelShown) return CloseStep::BackToSetup;
  return CloseStep::Close;
}

PauseStep TogglePause() {
  const ToolRunner::RunState state = ToolRunner::GetState();
  if (state == ToolRunner::RunState::Idle) return PauseStep::None;
  // A paused run is resumed; any other non-idle state, including a resume still requested, gets a
  // pause request.
  if (state == ToolRunner::RunState::PauseRequested) {
    ToolRunner::RequestResume();
    return PauseStep::Resumed;
  }
  ToolRunner::RequestPause();
  return PauseStep::Paused;
}

}  // namespace DeviceRun
