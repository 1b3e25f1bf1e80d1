/*
 * Checks, without starting any process, the decisions that DeviceRun and Recorder take from the
 * shared ToolRunner state. Each table case writes ToolRunner::State().ConsoleState by hand, calls
 * the function, and compares both its answer and the state it leaves behind. The Recorder stop
 * test resets both modules between its parts, so a queued quit and the stopped-by-user flag from
 * one part do not leak into the next.
 */
#include <gtest/gtest.h>

#include "core/devices/DeviceRun.h"
#include "core/devices/Recorder.h"
#include "core/ground/ToolRunner.h"

namespace {

using DeviceRun::CloseStep;
using DeviceRun::PauseStep;

TEST(DeviceRunClose, RunningComesBeforeTheRunPanel) {
  struct Case {
    bool running;
    bool runPanelShown;
    CloseStep step;
  } cases[] = {
      {false, false, CloseStep::Close},
      {true, false, CloseStep::StopFirst},
      {true, true, CloseStep::StopFirst},
      {false, true, CloseStep::BackToSetup},
  };
  // A running tool decides first: with running true the step is StopFirst whether or not the run
  // panel shows. Only when nothing runs does a shown run panel lead back to setup.
  for (const Case& c : cases)
    EXPECT_EQ(DeviceRun::StepOnClose(c.running, c.runPanelShown), c.step)
        << c.running << c.runPanelShown;
}

// The runner's request state stands in for a run here; a real run is paused,
// resumed and stopped in RecorderTest and StreamerTest.
TEST(DeviceRunPause, PausesARunResumesAPausedOneAndLeavesNoRunAlone) {
  struct Case {
    ToolRunner::RunState before;
    PauseStep step;
    ToolRunner::RunState after;
  } cases[] = {
      {ToolRunner::RunState::Idle, PauseStep::None, ToolRunner::RunState::Idle},
      {ToolRunner::RunState::Running, PauseStep::Paused, ToolRunner::RunState::PauseRequested},
      {ToolRunner::RunState::PauseRequested, PauseStep::Resumed,
       ToolRunner::RunState::ResumeRequested},
  };
  for (const Case& c : cases) {
    // Set before each call because every case starts from its own state; Idle gives
    // PauseStep::None and stays Idle.
    ToolRunner::State().ConsoleState = c.before;
    EXPECT_EQ(DeviceRun::TogglePause(), c.step) << int(c.before);
    EXPECT_EQ(ToolRunner::GetState(), c.after) << int(c.before);
  }
}

TEST(RecorderStop, APausedRecordingIsResumedBeforeItsQuitGoesOut) {
  ToolRunner::State().ConsoleState = ToolRunner::RunState::Running;
  EXPECT_TRUE(Recorder::StopRecording());
  EXPECT_EQ(ToolRunner::GetState(), ToolRunner::RunState::InputPending);
  EXPECT_EQ(ToolRunner::State().ConsoleInput, "q\n");
  EXPECT_TRUE(Recorder::State().RecStoppedByUser);

  Recorder::Reset();
  ToolRunner::Reset();
  ToolRunner::State().ConsoleState = ToolRunner::RunState::PauseRequested;
  // A pending pause holds the quit back: StopRecording answers false, asks for a resume and queues
  // no input.
  EXPECT_FALSE(Recorder::StopRecording());
  EXPECT_EQ(ToolRunner::GetState(), ToolRunner::RunState::ResumeRequested);
  EXPECT_TRUE(ToolRunner::State().ConsoleInput.isEmpty());
  EXPECT_FALSE(Recorder::State().RecStoppedByUser);

  // The quit waits while the resume, or a new pause, is pending.
  EXPECT_FALSE(Recorder::StopOnceResumed());
  ToolRunner::State().ConsoleState = ToolRunner::RunState::PauseRequested;
  EXPECT_FALSE(Recorder::StopOnceResumed());
  EXPECT_FALSE(Recorder::State().RecStoppedByUser);
  ToolRunner::State().ConsoleState = ToolRunner::RunState::Running;
  EXPECT_TRUE(Recorder::StopOnceResumed());
  EXPECT_EQ(ToolRunner::State().ConsoleInput, "q\n");
  EXPECT_TRUE(Recorder::State().RecStoppedByUser);
}

}  // namespace
