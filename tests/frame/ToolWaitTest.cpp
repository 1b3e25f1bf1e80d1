// The one way out of a wait on a tool, on a plain window and a tool that
// never answers.

#include <QWidget>

#include "Children.h"
#include "HangGuard.h"
#include "TestEnv.h"
#include "core/ground/ToolRunner.h"
#include "gui/ground/ToolWait.h"

namespace {

class ToolWaitTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ToolRunner::Reset();
  }
};

// The close box ends the tool, with the wait beneath that joined this one;
// the window stays until the wait has returned, then closes.
TEST_F(ToolWaitTest, TheCloseBoxEndsTheToolAndTheWindowClosesOnceTheWaitHasReturned) {
  QWidget window;
  window.show();
  const QString tool = WriteNeverEndingTool("tools/hang");
  QList<qint64> tools;
  bool stayedWhileRunning = false;
  bool stopped = false;
  bool innerStopped = false;
  bool runStopped = false;
  bool shownAfterTheRun = false;
  WhenReady closing([] { return !ChildProcesses("sleep").isEmpty(); },
                    [&] {
                      tools = ChildProcesses("sleep");
                      window.close();
                      stayedWhileRunning = window.isVisible();
                    });
  {
    HangGuard guard("a wait on a tool that never ends");
    const ToolWait wait(&window);
    {
      const ToolWait inner(&window);
      runStopped = ToolRunner::RunCaptured({.pipeline = {{tool, {}}}}).stopped;
      innerStopped = inner.Stopped();
    }
    stopped = wait.Stopped();
    shownAfterTheRun = window.isVisible();
  }
  ASSERT_TRUE(closing.Done());
  EXPECT_TRUE(stayedWhileRunning);
  EXPECT_TRUE(runStopped);
  EXPECT_TRUE(innerStopped);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(shownAfterTheRun) << "closed before its wait had returned";
  ASSERT_EQ(tools.size(), 1);
  EXPECT_TRUE(AllEnd(tools));
  EXPECT_TRUE(WaitFor([&] { return !window.isVisible(); }));
}

// With no tool running, a close is the window's own, at once; a run that ends
// by itself was not stopped.
TEST_F(ToolWaitTest, WithNoToolRunningTheCloseIsTheWindowsOwn) {
  QWidget window;
  window.show();
  const ToolWait wait(&window);
  EXPECT_FALSE(ToolRunner::RunCaptured({.pipeline = {{"/bin/true", {}}}}).stopped);
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(wait.Stopped());
}

}  // namespace
