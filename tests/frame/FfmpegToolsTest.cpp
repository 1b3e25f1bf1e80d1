/*
 * Tests the ffmpeg tool checks against the tools set up for the test run. A caption test expects
 * Lang to give the parameter captions in Spanish. Before each test, the fixture resets ToolRunner
 * and applies the installed tools, so every test starts from the same state. The quiet checks and
 * the Said…Missing calls are then compared on one broken state, and a probe without ffprobe must
 * report a read failure rather than show a dialog.
 */
#include "InstalledTools.h"
#include "TestEnv.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/frame/MissingTools.h"

namespace {

TEST(FfmpegToolsCaptions, ParamCaptionsFollowTheLanguageInForce) {
  const ParamCaptions captions = Lang::GetParamCaptions();
  EXPECT_EQ(captions.ContainerFormat, "Formato de contenedor");
  EXPECT_EQ(captions.FrameSize, "Tamaño de cuadro (WxH,pixels)");
  EXPECT_EQ(captions.MultipleOutputFiles, "Múltiples archivos de salida");
}

class FfmpegToolsTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ToolRunner::Reset();
    UseInstalledTools();
  }
};

// The checks answer alone; the window that asks says which tool is missing.
TEST_F(FfmpegToolsTest, ChecksAnswerQuietlyAndTheWindowSideNamesTheMissingTool) {
  struct Case {
    const char* tool;
    bool (*exists)();
    bool (*saidMissing)();
    QString message;
  } cases[] = {
      {"ffmpeg", FfmpegTools::FfmpegExists, FfmpegTools::SaidFfmpegMissing,
       "No se encuentra ffmpeg"},
      {"ffplay", FfmpegTools::FfplayExists, FfmpegTools::SaidFfplayMissing,
       "No se encuentra ffplay"},
      {"ffprobe", FfmpegTools::FfprobeExists, FfmpegTools::SaidFfprobeMissing,
       "No se encuentra ffprobe"},
  };
  // The state after SetUp is saved so that each case can restore it before breaking it; otherwise
  // the second case would start with the paths the first case emptied.
  const FfmpegTools::ToolsState installed = FfmpegTools::State();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    FfmpegTools::State() = installed;
    ScriptedDialogs dialogs;
    EXPECT_TRUE(c.exists());
    EXPECT_FALSE(c.saidMissing());
    // All three paths are broken at once: ffmpeg's is empty, ffplay's is a path in the test
    // folder, and ffprobe's is the folder itself. So whichever tool a case names, its check fails.
    FfmpegTools::State().FfmpegPath = "";
    FfmpegTools::State().FfplayPath = Folder() + "/ffplay";
    FfmpegTools::State().FfprobePath = Folder();
    EXPECT_FALSE(c.exists());
    EXPECT_TRUE(dialogs.Shown().isEmpty()) << "a check shows nothing";
    // The message is scripted only after the quiet checks, so any dialog shown by exists() would
    // already have turned up in Shown().
    dialogs.ExpectMessage();
    EXPECT_TRUE(c.saidMissing());
    EXPECT_EQ(dialogs.Messages(), QStringList{c.message});
    EXPECT_EQ(dialogs.Shown()[0].style,
              (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Stop}));
  }
}

// A probe without its ffprobe says so as a file it could not read, never as
// a file that holds nothing.
TEST_F(FfmpegToolsTest, AProbeWithoutFfprobeTellsWhy) {
  FfmpegTools::State().FfprobePath = Folder() + "/none/ffprobe";
  ScriptedDialogs dialogs;
  // ProbeMedia still returns a MediaInfo, and the failure travels in ReadFailure, which must name
  // the ffprobe path that was tried.
  const std::optional<MediaInfo> info = FfmpegProbe::ProbeMedia("/whatever.mp4");
  ASSERT_TRUE(info.has_value());
  EXPECT_TRUE(info->ReadFailure.contains(Folder() + "/none/ffprobe"))
      << info->ReadFailure.toStdString();
  EXPECT_TRUE(dialogs.Shown().isEmpty());
}

}  // namespace
