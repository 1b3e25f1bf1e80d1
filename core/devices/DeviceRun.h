#pragma once

// What the recorder's and the streamer's windows do with the ffmpeg run they
// start: whether a close goes through, and pause / resume.
namespace DeviceRun {

// What a close of the window comes to, in this order: refused with a request
// to stop first while ffmpeg runs; back to the set-up panels when the run
// panel shows (the window stays); else the window closes. (A close while the
// window waits for a listing never comes here: the wait takes it.)
enum class CloseStep { Close, StopFirst, BackToSetup };
CloseStep StepOnClose(bool running, bool runPanelShown);

// What "Pause / Resume" did to the run.
enum class PauseStep { None, Resumed, Paused };
// Nothing without a run, a resume of a paused run, else a pause.
PauseStep TogglePause();

}  // namespace DeviceRun
