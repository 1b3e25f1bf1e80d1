/*
 * Tests the EditPreview functions that build ffmpeg option strings for crop, resize, volume,
 * border, track removal, the equaliser chain and explorer playback. It also tests the functions
 * that turn tool output and probe reports into fractions, trim times, pixel boxes and file facts.
 * The later tests run real ffmpeg, ffprobe and ffplay on clips that the EditingTest fixture makes
 * in its temporary folder. Tests that would otherwise open a player call UseFakePlayer first. The
 * fake player copies its standard input into tools/play-input.bin, so that file exists only after
 * a play has really run.
 */
#include <QFile>
#include <QImage>

#include "EditingFixture.h"
#include "Pictures.h"
#include "ProbeClips.h"
#include "core/editing/EditPreview.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/ground/CommandLine.h"
#include "gui/ground/ConsoleBox.h"

namespace {

using EditPreview::Rect;
using EditPreview::UnitBox;

// Adds to the editing fixture a way to run a single command and read back its exit code and
// captured output.
class EditPreviewTest : public EditingTest {
 protected:
  // Runs one command with the console runner; returns its exit code.
  int Run(const CommandLine::Command& command, QString& output) {
    // The lone command is wrapped as a one-element pipeline, so the same runner serves both single
    // tools and piped chains.
    const ToolRunner::RunOutcome run =
        ToolRunner::RunCaptured({.pipeline = {command}, .maxKeep = -1});
    // EXPECT rather than ASSERT: a run the runner refused still fails the test, but the output and
    // exit code are still handed back to the caller.
    EXPECT_EQ(run.result, ToolRunner::RunResult::Ran);
    output = run.output;
    return run.exitCode;
  }
};

// Empty boxes fall back to iw, ih and the centring expressions. A "0" pixel width also gives iw,
// 100.7 pixels is cut to 100, the unreadable "." leaves the centred x, and units outside the list
// print the bare number.
TEST_F(EditPreviewTest, CropOptionsTakeUnitsAndFillInTheWholeFrame) {
  const struct {
    UnitBox w, h, x, y;
    const char* options;
  } rows[] = {
      {{}, {}, {}, {}, "-vf crop=iw:ih:(iw-ow)/2:(ih-oh)/2"},
      {{"320", SizeUnit::Pixels}, {}, {}, {"10", SizeUnit::Pixels}, "-vf crop=320:ih:(iw-ow)/2:10"},
      {{"0", SizeUnit::Pixels},
       {"0.5", SizeUnit::InputHeight},
       {"0.1", SizeUnit(3)},
       {"0.2", SizeUnit(4)},
       "-vf crop=iw:0.5*ih:0.1*ow:0.2*oh"},
      {{"0.5", SizeUnit::InputWidth},
       {"100.7", SizeUnit::Pixels},
       {".", SizeUnit::Pixels},
       {},
       "-vf crop=0.5*iw:100:(iw-ow)/2:(ih-oh)/2"},
      {{"0.5", SizeUnit(3)},
       {"0.5", SizeUnit(3)},
       {},
       {},
       "-vf crop=0.5*oh:0.5*ow:(iw-ow)/2:(ih-oh)/2"},
      // A damaged file's unit byte leaves its list with no selection.
      {{"320", SizeUnit(-1)}, {"200", SizeUnit(7)}, {}, {}, "-vf crop=320:200:(iw-ow)/2:(ih-oh)/2"},
  };
  // Each row's expected string is streamed into the failure message, so a mismatch names its row.
  for (const auto& row : rows) {
    EXPECT_EQ(EditPreview::CropOptions(row.w, row.h, row.x, row.y), row.options) << row.options;
  }
}

// An empty or "0" height becomes ih. Keep adds nothing, FromRatio appends setdar with the given
// value, and FitFinalSize appends a bare setdar.
TEST_F(EditPreviewTest, ResizeVolumeBorderAndTrackOptions) {
  EXPECT_EQ(EditPreview::ResizeOptions({"640", SizeUnit::Pixels}, {}, AspectSetting::Keep, "2"),
            "-vf scale=640:ih");
  EXPECT_EQ(EditPreview::ResizeOptions({"640", SizeUnit::Pixels}, {"360", SizeUnit::Pixels},
                                       AspectSetting::FromRatio, "1.777"),
            "-vf scale=640:360,setdar=1.777");
  EXPECT_EQ(EditPreview::ResizeOptions({"0.5", SizeUnit::InputWidth}, {"0", SizeUnit::Pixels},
                                       AspectSetting::FitFinalSize, ""),
            "-vf scale=0.5*iw:ih,setdar");
  // The volume text is a percentage: empty gives 1, 200 gives 2 and 50 gives 0.5.
  EXPECT_EQ(EditPreview::VolumeOptions(""), "-af volume=1");
  EXPECT_EQ(EditPreview::VolumeOptions("200"), "-af volume=2");
  EXPECT_EQ(EditPreview::VolumeOptions("50"), "-af volume=0.5");
  // pad's width is iw plus the left and right boxes, and its height is ih plus the top and bottom
  // boxes, while the offsets are left and top. Empty boxes drop out of the sums but show as 0 in
  // the offsets, and an empty colour becomes 000000.
  EXPECT_EQ(EditPreview::BorderOptions({"20", SizeUnit::Pixels}, {}, {}, {}, "000000"),
            "-vf pad=iw+20:ih:20:0:000000");
  EXPECT_EQ(EditPreview::BorderOptions({"20", SizeUnit::Pixels}, {"20", SizeUnit::Pixels},
                                       {"0.1", SizeUnit::InputHeight},
                                       {"0.1", SizeUnit::InputHeight}, "FF0000"),
            "-vf pad=iw+20+20:ih+0.1*ih+0.1*ih:20:0.1*ih:FF0000");
  EXPECT_EQ(EditPreview::BorderOptions({}, {"8", SizeUnit::InputWidth}, {}, {}, ""),
            "-vf pad=iw+8*iw:ih:0:0:000000");
  // Flags come out in the order -an -vn -sn; a lone -vn keeps its leading space and no flags give
  // an empty string.
  EXPECT_EQ(EditPreview::RemoveTrackOptions(false, true, false), " -vn");
  EXPECT_EQ(EditPreview::RemoveTrackOptions(true, true, true), "-an -vn -sn");
  EXPECT_EQ(EditPreview::RemoveTrackOptions(false, false, false), "");
}

TEST_F(EditPreviewTest, TheEqualiserChainSkipsBandsReadingZero) {
  std::array<QString, 10> frequencies{"31",   "63",   "125",  "250",  "500",
                                      "1000", "2000", "4000", "8000", "16000"};
  std::array<QString, 10> widths;
  widths.fill("1");
  std::array<QString, 10> gains;
  gains.fill("0");
  // With every gain at "0" the chain is empty, not a list of no-op bands.
  EXPECT_EQ(EditPreview::EqualizerChain(frequencies, widths, gains), "");
  gains[0] = "3";
  gains[9] = "-2.5";
  // A gain written "0.0" is still emitted, unlike "0". Bands come out in frequency order, not in
  // the order their gains were set.
  gains[4] = "0.0";
  EXPECT_EQ(EditPreview::EqualizerChain(frequencies, widths, gains),
            "equalizer=f=31:width_type=o:width=1:gain=3,equalizer=f=500:width_type=o:width=1:"
            "gain=0.0,equalizer=f=16000:width_type=o:width=1:gain=-2.5");
}

TEST_F(EditPreviewTest, PlayOptionsOfTheExplorer) {
  // The first two arguments add to 0.5, which of 20 s gives -ss 10. The rect is left, top, width,
  // height, so a height of 1 prints ih while a top of 0 prints 0*ih.
  EXPECT_EQ(EditPreview::PlayCropOptions(0.5f - 2, 2, 20, {0.5f, 0, 0.5f, 1}),
            "-ss 10 -vf crop=0.5*iw:ih:0.5*iw:0*ih,setdar");
  // A zero position and the whole frame need neither a seek nor a crop, so nothing is returned.
  EXPECT_EQ(EditPreview::PlayCropOptions(-2, 2, 60, {0, 0, 1, 1}), "");
  // 0.25 and 0.5 of 60 s give a start of 15 and a length of 30; a zero start drops -ss but keeps
  // the leading space.
  EXPECT_EQ(EditPreview::PlayRangeOptions(0.25f, 0.5f, 60), "-ss 15 -t 30");
  EXPECT_EQ(EditPreview::PlayRangeOptions(0, 0.5f, 60), " -t 30");
}

TEST_F(EditPreviewTest, CropDetectOutputBecomesFractionsOfTheFrame) {
  const QString line =
      "[Parsed_cropdetect_0 @ 0x1] x1:8 x2:711 crop=704:560:8:8\nmore crop=1:1:1:1\n";
  // Only the first crop= line counts, so the later crop=1:1:1:1 is ignored. 704/720, 560/576,
  // 8/720 and 8/576 are the expected fractions.
  const auto rect = EditPreview::ParseCropDetect(line, 0, 720, 576);
  ASSERT_TRUE(rect);
  EXPECT_FLOAT_EQ(rect->width, 704.0f / 720);
  EXPECT_FLOAT_EQ(rect->height, 560.0f / 576);
  EXPECT_FLOAT_EQ(rect->left, 8.0f / 720);
  EXPECT_FLOAT_EQ(rect->top, 8.0f / 576);
  // Each row must yield nothing: a non-zero exit, no crop line, a line with no closing newline,
  // three fields, a non-number field, a zero frame width, and negative sizes.
  const struct {
    const char* output;
    int exitCode;
    int width;
  } failures[] = {{"crop=704:560:8:8\n", 1, 720},
                  {"no line\n", 0, 720},
                  {"crop=704:560:8:8", 0, 720},
                  {"crop=704:560:8\n", 0, 720},
                  {"crop=704:x:8:8\n", 0, 720},
                  {"crop=704:560:8:8\n", 0, 0},
                  // An all-black frame: cropdetect finds no picture at all.
                  {"crop=-704:-560:714:570\n", 0, 720}};
  for (const auto& row : failures) {
    EXPECT_FALSE(EditPreview::ParseCropDetect(row.output, row.exitCode, row.width, 576))
        << row.output;
  }
}

// "Aceptar" in the explorer: the marked range as the trim panel's times.
TEST_F(EditPreviewTest, AMarkedRangeBecomesTheTrimTimesSetInIt) {
  // Start is left × duration and end is (left + width) × duration: 0.1 × 7.3 = 0.73 and 0.35 × 7.3
  // = 2.555. A zero start or an unmarked end gives an empty time.
  const struct {
    double left, width;
    bool endMarked;
    float duration;
    EditPreview::TrimTimes expected;
  } cases[] = {
      {0.25, 0.5, true, 60, {"15", "45"}},
      {0, 0.5, true, 60, {"", "30"}},      // starts at the beginning: no start time
      {0.25, 0.5, false, 60, {"15", ""}},  // the end was never marked
      {0, 1, true, 60, {"", ""}},          // the whole file
      {0.1, 0.25, true, 7.3f, {"0.73", "2.555"}},
      {0.123456, 0.2, true, 7.3f, {"0.9", "2.361229"}},  // the start rounded, the end not
  };
  for (const auto& c : cases) {
    const EditPreview::TrimTimes times =
        EditPreview::RangeTrimTimes(c.left, c.width, c.endMarked, c.duration);
    EXPECT_EQ(times.start, c.expected.start) << c.left << " " << c.width;
    EXPECT_EQ(times.end, c.expected.end) << c.left << " " << c.width;
  }
}

// The crop rectangle as the crop panel's whole pixels; a detected rectangle
// comes back whole although its fractions are singles.
TEST_F(EditPreviewTest, ACropRectangleBecomesWholePixelsOfTheFrame) {
  const auto detected = EditPreview::ParseCropDetect("crop=704:560:8:8\n", 0, 720, 576);
  ASSERT_TRUE(detected);
  const QRectF fromDetection(detected->left, detected->top, detected->width, detected->height);
  // The single-precision fractions from detection must still multiply back to exactly 704, 560, 8
  // and 8.
  EXPECT_EQ(EditPreview::RectPixels(fromDetection, 720, 576),
            (EditPreview::CropPixels{"704", "560", "8", "8"}));
  // CropPixels is width, height, left, top: 0.333 × 640 = 213.12 gives 213, 0.5 × 480 = 240, 0.1 ×
  // 640 = 64 and 0.2 × 480 = 96.
  EXPECT_EQ(EditPreview::RectPixels(QRectF(0.1, 0.2, 0.333, 0.5), 640, 480),
            (EditPreview::CropPixels{"213", "240", "64", "96"}));
}

// The test file's facts as the window uses them, from ffprobe's report.
TEST_F(EditPreviewTest, TheTestFilesFactsComeFromTheProbeAndUnreadableOnesStayZero) {
  MediaInfo info;
  info.HasVideo = true;
  info.HasAudio = true;
  info.Duration = "12.5";
  info.VideoSize = "720x576";
  info.AspectRatio = "16:9";
  // 16:9 becomes 16/9; the second field is 1 here because HasAudio was set, and it stays 0 in the
  // cases below where it is not.
  EXPECT_EQ(EditPreview::FactsOf(info),
            (EditPreview::TestFileFacts{1, 1, 12.5f, 720, 576, 16.0f / 9}));

  // Unreadable pieces give 0 one at a time: "inf" has no duration, "4:0" and "x:3" have no ratio,
  // "720" sets only the width, and 99999 is dropped while 576 is kept. Without video, a size given
  // in the text still reads 0 × 0.
  const struct {
    const char* duration;
    const char* size;
    const char* aspect;
    bool hasVideo;
    EditPreview::TestFileFacts expected;
  } cases[] = {
      {"", "", "", 0, {0, 0, 0, 0, 0, 0}},
      {"inf", "720x576", "4:0", 1, {1, 0, 0, 720, 576, 0}},       // no duration, no ratio
      {"3", "720x576", "", 0, {0, 0, 3, 0, 0, 0}},                // no video: no size
      {"3", "720", "x:3", 1, {1, 0, 3, 720, 0, 0}},               // half a size, no ratio
      {"3", "99999x576", "4:3", 1, {1, 0, 3, 0, 576, 4.0f / 3}},  // too wide to hold
  };
  for (const auto& c : cases) {
    MediaInfo odd;
    odd.HasVideo = c.hasVideo;
    odd.Duration = c.duration;
    odd.VideoSize = c.size;
    odd.AspectRatio = c.aspect;
    EXPECT_EQ(EditPreview::FactsOf(odd), c.expected)
        << c.duration << " " << c.size << " " << c.aspect;
  }

  const QString clip =
      MakeClip("facts.mkv", {"testsrc=size=160x120:rate=10"}, {"-t", "2", "-c:v", "ffv1"});
  // The probe needs ffprobe's path set first; value() makes a failed probe stop the test.
  FfmpegTools::State().FfprobePath = "/usr/bin/ffprobe";
  const EditPreview::TestFileFacts probed =
      EditPreview::FactsOf(FfmpegProbe::ProbeMedia(clip).value());
  EXPECT_TRUE(probed.hasVideo);
  EXPECT_EQ(probed.width, 160);
  EXPECT_EQ(probed.height, 120);
  EXPECT_NEAR(probed.duration, 2, 0.2);

  // The whole song under a still picture; a portrait clip as it is seen.
  const EditPreview::TestFileFacts song =
      EditPreview::FactsOf(FfmpegProbe::ProbeMedia(ProbeClips::StillOverSong(Folder())).value());
  EXPECT_NEAR(song.duration, 7, 0.1);
  const EditPreview::TestFileFacts turned =
      EditPreview::FactsOf(FfmpegProbe::ProbeMedia(ProbeClips::TurnedClip(Folder())).value());
  EXPECT_EQ(turned.width, 240);
  EXPECT_EQ(turned.height, 320);
  // 240/320 = 0.75, the ratio of the portrait size as shown.
  EXPECT_FLOAT_EQ(turned.aspect, 0.75f);
}

TEST_F(EditPreviewTest, BorderDetectionFindsThePaddingOfARealClip) {
  const QString clip = PaddedClip();
  QString output;
  // The frame size passed to the parser is the padded clip's 160x120, so the 16/12 border gives
  // 16/160, 12/120, 128/160 and 96/120.
  const int exitCode = Run(EditPreview::BorderDetection(clip, "0.5"), output);
  const auto rect = EditPreview::ParseCropDetect(output, exitCode, 160, 120);
  ASSERT_TRUE(rect) << output.toStdString();
  EXPECT_EQ(*rect, (Rect{16.0f / 160, 12.0f / 120, 128.0f / 160, 96.0f / 120}));

  const QString black =
      MakeClip("black.mkv", {"color=c=black:size=160x120:rate=10"}, {"-t", "2", "-c:v", "ffv1"});
  // An all-black clip makes cropdetect report the negative sizes that the parser rejects.
  const int blackExit = Run(EditPreview::BorderDetection(black, "0"), output);
  EXPECT_FALSE(EditPreview::ParseCropDetect(output, blackExit, 160, 120)) << output.toStdString();
}

TEST_F(EditPreviewTest, FrameGrabsWriteAJpegOfTheFrame) {
  const QString clip = VideoClip();
  // The folder name holds a space, quotes and $(x), which a shell would read specially; the grab
  // must still write the JPEG there.
  const QString frame = Folder() + "/dir with 'quotes' $(x)/frame.jpg";
  QDir().mkpath(QFileInfo(frame).path());
  QString output;
  // An empty position still grabs a frame; the file is removed before the 1.5 s grab so the second
  // check sees a new picture.
  EXPECT_EQ(Run(EditPreview::FrameGrab(clip, frame, QString()), output), 0);
  EXPECT_EQ(QImage(frame).size(), QSize(160, 120));
  QFile::remove(frame);
  EXPECT_EQ(Run(EditPreview::FrameGrab(clip, frame, "1.5"), output), 0);
  EXPECT_FALSE(QImage(frame).isNull());
}

// A picture whose name holds "%d" beside the series that name would read
// (blue frames in a black border): the grab and the detection read the picture.
TEST_F(EditPreviewTest, GrabsAndDetectionsReadAPictureNamedLikeASeries) {
  const QString picture = Folder() + "/pic%d.png";
  ASSERT_TRUE(Pictures::Make(picture, "red", "32x24"));
  // The blue series pic1.png to pic5.png sits beside pic%d.png, so a grab that read the series
  // would give a blue 160x120 frame instead of red 32x24.
  for (int n = 1; n <= 5; ++n)
    MakeClip(QString("pic%1.png").arg(n), {"color=c=blue:size=128x96"},
             {"-frames:v", "1", "-vf", "pad=160:120:16:12:black"});
  const QString frame = Folder() + "/frame.jpg";
  EXPECT_EQ(EditPreview::GrabFrame(picture, frame, QString()), EditPreview::RunOutcome::Done);
  EXPECT_EQ(QImage(frame).size(), QSize(32, 24));
  const QString pixel = Pictures::FirstPixel(frame);
  EXPECT_TRUE(Pictures::IsRed(pixel)) << pixel.toStdString();
  // One picture leaves cropdetect nothing to report: no border of the series is found.
  EXPECT_EQ(EditPreview::DetectBorders(picture, "0", 32, 24).outcome,
            EditPreview::RunOutcome::Failed);
}

// A grab, a detection or an equalised play asked for while another tool holds
// the runner says so, apart from one that ran and found nothing.
TEST_F(EditPreviewTest, RunsOnTheTestFileTellABusyRunnerFromAFailure) {
  // The fake player must be in place before PlayEqualized, or a real ffplay would wait for a
  // person.
  UseFakePlayer();
  using EditPreview::RunOutcome;
  const QString clip = PaddedClip();
  const QString frame = Folder() + "/frame.jpg";
  RunOutcome grab = RunOutcome::Done;
  RunOutcome play = RunOutcome::Done;
  EditPreview::DetectedBorders found{RunOutcome::Done, {}};
  ASSERT_TRUE(WhileAnotherToolRuns([&] {
    grab = EditPreview::GrabFrame(clip, frame, "0.5");
    found = EditPreview::DetectBorders(clip, "0.5", 160, 120);
    play = EditPreview::PlayEqualized(clip, QString());
  }));
  EXPECT_EQ(grab, RunOutcome::Busy);
  EXPECT_FALSE(QFile::exists(frame));
  EXPECT_EQ(found.outcome, RunOutcome::Busy);
  EXPECT_EQ(play, RunOutcome::Busy);
  // No play-input.bin means the fake player never started while the runner was held.
  EXPECT_FALSE(QFile::exists(Folder() + "/tools/play-input.bin"));

  // Once the other tool has ended, the same three calls must run normally.
  EXPECT_EQ(EditPreview::GrabFrame(clip, frame, "0.5"), RunOutcome::Done);
  EXPECT_EQ(QImage(frame).size(), QSize(160, 120));
  found = EditPreview::DetectBorders(clip, "0.5", 160, 120);
  EXPECT_EQ(found.outcome, RunOutcome::Done);
  EXPECT_EQ(found.rect, (Rect{16.0f / 160, 12.0f / 120, 128.0f / 160, 96.0f / 120}));
  EXPECT_EQ(EditPreview::PlayEqualized(clip, QString()), RunOutcome::Done);
  EXPECT_TRUE(QFile::exists(Folder() + "/tools/play-input.bin"));

  const QString black =
      MakeClip("black.mkv", {"color=c=black:size=160x120:rate=10"}, {"-t", "2", "-c:v", "ffv1"});
  // Both a black clip and an empty file are Failed, not Busy: the runner was free and the tools
  // found nothing.
  EXPECT_EQ(EditPreview::DetectBorders(black, "0", 160, 120).outcome, RunOutcome::Failed);
  const QString empty = ProbeClips::EmptyFile(Folder());
  EXPECT_EQ(EditPreview::GrabFrame(empty, frame, QString()), RunOutcome::Failed);
  EXPECT_EQ(EditPreview::DetectBorders(empty, "0", 160, 120).outcome, RunOutcome::Failed);
}

TEST_F(EditPreviewTest, TheAuditionPlaysTheTestFileItselfFromThePositionAsked) {
  // ffplay's own input, so that no character of the name is read as a filter's syntax.
  const QString odd = Folder() + "/a b,c;[d]:e'f\\g%d.wav";
  ASSERT_TRUE(QFile::copy(AudioClip(), odd));
  // "0.5" and "0.9" are the positions passed; the file stays the last argument, with no movie=
  // source that would parse the name's commas, brackets or colons.
  const CommandLine::Command audition = EditPreview::Audition(odd, "0.5", "0.9");
  EXPECT_EQ(audition.program, "/usr/bin/ffplay");
  EXPECT_EQ(audition.arguments.last(), odd);
  EXPECT_FALSE(audition.arguments.join(' ').contains("movie="));
  // The real player, with no sound card: it plays from 0.5 s to the file's end and exits.
  qputenv("SDL_AUDIODRIVER", "dummy");
  QString output;
  const int exitCode = Run(audition, output);
  qunsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(exitCode, 0) << output.toStdString();
  EXPECT_TRUE(output.contains("Input #0, wav, from '" + odd + "'")) << output.toStdString();
}

// An equalised play whose ffmpeg fails opens no box: the caller gets how
// ffmpeg ended and what it said, and a play that works gives nothing.
TEST_F(EditPreviewTest, AFailedEqualisedPlayGivesHowFfmpegFailed) {
  UseFakePlayer();
  using EditPreview::RunOutcome;
  const QString clip = AudioClip();
  ScriptedDialogs dialogs;  // none expected
  QString failure;
  // A gain of 1000 makes ffmpeg fail to set up the equalizer filter, and its message is copied
  // into failure.
  EXPECT_EQ(
      EditPreview::PlayEqualized(clip, "equalizer=f=31:width_type=o:width=1:gain=1000", &failure),
      RunOutcome::Failed);
  EXPECT_TRUE(failure.startsWith("ffmpeg terminó con el código ")) << failure.toStdString();
  EXPECT_TRUE(failure.contains("Error initializing filter 'equalizer'")) << failure.toStdString();
  // A successful play clears failure rather than leaving the earlier message.
  EXPECT_EQ(EditPreview::PlayEqualized(clip, QString(), &failure), RunOutcome::Done);
  EXPECT_EQ(failure, QString());
  EXPECT_TRUE(dialogs.Shown().isEmpty());
}

TEST_F(EditPreviewTest, TheEqualiserPreviewPipesRawMediaIntoThePlayer) {
  UseFakePlayer();
  const QString clip = VideoClip();
  // The first command is ffmpeg and the second is the player that reads from it.
  const CommandLine::Pipeline pipeline =
      EditPreview::EqualizerPipeline(clip, "equalizer=f=31:width_type=o:width=1:gain=3");
  ASSERT_EQ(pipeline.size(), 2);
  // ffmpeg writes Matroska to its standard output with uncompressed PCM audio and raw yuv420p
  // video, so the player gets raw media with the filter already applied.
  EXPECT_EQ(pipeline[0].arguments,
            (QStringList{"-i", clip, "-af", "equalizer=f=31:width_type=o:width=1:gain=3", "-f",
                         "matroska", "-c:a", "pcm_s16le", "-c:v", "rawvideo", "-pix_fmt", "yuv420p",
                         "pipe:1"}));
  const ToolRunner::RunOutcome run = ToolRunner::RunCaptured({.pipeline = pipeline, .maxKeep = -1});
  ASSERT_EQ(run.result, ToolRunner::RunResult::Ran);
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  // The fake player copies its input into this file, so its first bytes are what ffmpeg sent down
  // the pipe.
  QFile fed(Folder() + "/tools/play-input.bin");
  ASSERT_TRUE(fed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(fed.read(4).startsWith("\x1a\x45\xdf\xa3"));  // a Matroska header
}

}  // namespace
