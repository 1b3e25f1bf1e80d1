#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <optional>

#include "ProbeClips.h"
#include "TestEnv.h"
#include "core/convert/ProfileCompiler.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ToolRunner.h"

namespace {

class Import : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    FfmpegTools::InitOptionNames();
    FormatEditor::ResetEditState();
  }
  void TearDown() override {
    FormatEditor::ResetEditState();
    TestEnv::TearDown();
  }
};

TEST_F(Import, OutputOptionsGoToTheirFieldsAndTheRestToTheExtraParameters) {
  struct Case {
    const char* options;
    QString FormatProfile::*field;
    const char* value;
    const char* extra;
  };
  const Case cases[] = {
      {"-c:a aac -b:a 128k -vn -threads 2", &FormatProfile::AudioBitrate, "128k", "-threads 2"},
      {"-an", &FormatProfile::AudioBitrate, "", "old"},
      {"-b:a 64k -map 0 -b:a 96k", &FormatProfile::AudioBitrate, "64k", "-map 0 -b:a 96k"},
      {"-b:a -c:a aac", &FormatProfile::AudioBitrate, "-c:a", "aac"},
      {"-ss 10 -s 320x240", &FormatProfile::FrameSize, "320x240", "-ss 10"},
      {"-b:a 128k -x -b:a 128kx", &FormatProfile::AudioBitrate, "128k", "-x -b:a 128kx"},
      {"-an -analyzeduration 100", &FormatProfile::AudioBitrate, "", "-analyzeduration 100"},
      {"-f", &FormatProfile::OutputContainer, "", "-f"},
      {"-target pal-dvd -r 25 -q:v 3", &FormatProfile::Target, "pal-dvd", "old"},
      // Words are read as a shell reads them; values and the rest stay as typed.
      {"-metadata title='Hola -b:a 1k mundo' -b:a 96k", &FormatProfile::AudioBitrate, "96k",
       "-metadata title='Hola -b:a 1k mundo'"},
      {"-vf \"scale=640:-1\"   -c:a 'aac'  -an", &FormatProfile::AudioCodec, "'aac'",
       "-vf \"scale=640:-1\""},
      {"'-b:a' 64k -x\\ y", &FormatProfile::AudioBitrate, "64k", "-x\\ y"},
  };
  for (const Case& c : cases) {
    FormatProfile profile;
    profile.OutputExtraParams = "old";
    FormatEditor::ImportOptions(profile, c.options, "");
    EXPECT_EQ(profile.*c.field, c.value) << c.options;
    EXPECT_EQ(profile.OutputExtraParams, c.extra) << c.options;
  }
}

TEST_F(Import, FlagsAndValuesTogether) {
  FormatProfile profile;
  profile.VideoCodec = "kept";
  FormatEditor::ImportOptions(profile,
                              "-c:a aac -an -sn -vn -pix_fmt yuv420p -aspect 16:9 -ar 44100",
                              "-f mov -c:v h264 -pix_fmt nv12 -probesize 5M");
  EXPECT_EQ(profile.AudioCodec, "aac");
  EXPECT_TRUE(profile.RemoveAudio && profile.RemoveSubtitles && profile.RemoveVideo);
  EXPECT_EQ(profile.PixelFormat, "yuv420p");
  EXPECT_EQ(profile.AspectRatio, "16:9");
  EXPECT_EQ(profile.SampleRate, "44100");
  EXPECT_EQ(profile.VideoCodec, "kept");
  EXPECT_EQ(profile.OutputExtraParams, "");
  EXPECT_EQ(profile.InputContainer, "mov");
  EXPECT_EQ(profile.InputVideoCodec, "h264");
  EXPECT_EQ(profile.InputPixelFormat, "nv12");
  EXPECT_EQ(profile.InputExtraParams, "-probesize 5M");
}

TEST_F(Import, EmptyTextsChangeNothing) {
  FormatEditor::State().CurrentFormat.OutputExtraParams = "-x 1";
  FormatEditor::State().CurrentFormat.InputExtraParams = "-y 2";
  const FormatProfile before = FormatEditor::State().CurrentFormat;
  FormatEditor::ImportCommandLine("", "");
  EXPECT_EQ(FormatEditor::State().CurrentFormat, before);
}

TEST_F(Import, TagOptionsAreReplacedInPlaceOrAdded) {
  EXPECT_EQ(FormatEditor::SetTagOption("-map 0 -vtag DIVX -y", "-vtag", "xvid"),
            "-map 0 -vtag xvid -y");
  EXPECT_EQ(FormatEditor::SetTagOption("-map 0", "-vtag", "xvid"), "-map 0 -vtag xvid");
  EXPECT_EQ(FormatEditor::SetTagOption("", "-atag", "mp4a"), "-atag mp4a");
  EXPECT_EQ(FormatEditor::SetTagOption("-map 0 -vtag", "-vtag", "xvid"), "-map 0 -vtag -vtag xvid");
  // A tag is one word, quoted when it must be; the whole old value goes.
  EXPECT_EQ(FormatEditor::SetTagOption("-map 0", "-vtag", "a -y"), "-map 0 -vtag 'a -y'");
  EXPECT_EQ(FormatEditor::SetTagOption("-vtag 'a -y' -map 0", "-vtag", "xvid"),
            "-vtag xvid -map 0");
  EXPECT_EQ(FormatEditor::SetTagOption("-atag \"b -t\" -vtag x", "-atag", "it's"),
            "-atag 'it'\\''s' -vtag x");
}

// A probed value goes into the command as it is stored: one that is no plain
// word is left out and named, the extension as well as the others; the rest,
// and the tags quoted, go in.
TEST_F(Import, ProbedValuesThatAreNoPlainWordAreRefusedByName) {
  MediaInfo info;
  info.Container = "matroska";
  info.AudioCodec = "aac -t 1";
  info.VideoCodec = "h264";
  info.VideoSize = "320 -anx240";
  info.VideoFrameRate = "25/1";
  info.VideoPixelFormat = "yuv420p\n";
  info.AudioSampleRate = "44100'";
  info.VideoCodecTag = "avc1 -t 1 -y";
  const QList<FormatEditor::ProbedValue> values =
      FormatEditor::ProbedValues(info, Folder() + "/clip.mkv\n");
  FormatEditor::State().CurrentFormat.AudioCodec = "kept";
  FormatEditor::State().CurrentFormat.Extension = "mp4";
  FormatEditor::State().CurrentFormat.OutputExtraParams = "-vtag x";
  ScriptedDialogs dialogs;  // none expected: the window says which were refused
  EXPECT_EQ(FormatEditor::ImportProbedValues(values, QList<bool>(15, true)).Refused,
            QStringList({"Audio codec: aac -t 1", "Audio sample rate (hz): 44100'",
                         "Video size (width x height, pixels): 320 -anx240",
                         "Video pixel format: yuv420p\n", "File extension: mkv\n"}));
  const FormatProfile& profile = FormatEditor::State().CurrentFormat;
  EXPECT_EQ(profile.AudioCodec, "kept");
  EXPECT_EQ(profile.SampleRate, "");
  EXPECT_EQ(profile.FrameSize, "");
  EXPECT_EQ(profile.PixelFormat, "");
  EXPECT_EQ(profile.Extension, "mp4");
  EXPECT_EQ(profile.OutputContainer, "matroska");
  EXPECT_EQ(profile.VideoCodec, "h264");
  EXPECT_EQ(profile.FrameRate, "25/1");
  EXPECT_EQ(CommandLine::SplitCommandLine(profile.OutputExtraParams),
            QStringList({"-vtag", "avc1 -t 1 -y"}));
}

class ProbedImport : public Import {
 protected:
  void SetUp() override {
    Import::SetUp();
    FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
    ToolRunner::Reset();
  }
  void TearDown() override {
    FfmpegTools::State().FfprobePath.clear();
    Import::TearDown();
  }
  // A clip made with the real ffmpeg under the name given, and its probe.
  std::optional<MediaInfo> MakeAndProbe(const QString& name, const QStringList& arguments) {
    const QString path = Folder() + "/" + name;
    if (!ProbeClips::Ffmpeg(arguments + QStringList{path})) return std::nullopt;
    return FfmpegProbe::ProbeMedia(path);
  }
  // Every line ticked and imported into the profile being edited; the
  // lines not copied.
  QStringList ImportAll(const QList<FormatEditor::ProbedValue>& values) {
    ScriptedDialogs dialogs;  // none expected
    const FormatEditor::ProbedImport done =
        FormatEditor::ImportProbedValues(values, QList<bool>(15, true));
    EXPECT_FALSE(done.NothingTicked);
    return done.Refused;
  }
};

// The extension of a file's name is a value like the others: "-y x", or one
// ending in a line break, would name every output of the profile.
TEST_F(ProbedImport, AFilesExtensionThatIsNoPlainWordIsNotTaken) {
  const QStringList sound = {"-f", "lavfi", "-i", "sine=d=1", "-c:a", "pcm_s16le", "-f", "wav"};
  for (const QString name : {"sound.-y x", "sound.wav\n", "sound.w'v"}) {
    SCOPED_TRACE(name.toStdString());
    const std::optional<MediaInfo> info = MakeAndProbe(name, sound);
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(info->AudioCodec, "pcm_s16le");
    FormatEditor::ResetEditState();
    FormatEditor::State().CurrentFormat.Extension = "mp3";
    const QList<FormatEditor::ProbedValue> values =
        FormatEditor::ProbedValues(*info, Folder() + "/" + name);
    const QString extension = QFileInfo(name).suffix();
    EXPECT_EQ(values[11].line, "File extension: " + extension);
    EXPECT_EQ(ImportAll(values), QStringList({"File extension: " + extension}));
    EXPECT_EQ(FormatEditor::State().CurrentFormat.Extension, "mp3");
    EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioCodec, "pcm_s16le");
    EXPECT_EQ(FormatEditor::State().CurrentFormat.OutputContainer, "wav");
  }
}

// A four-character code may end in a blank ("raw " for uncompressed
// pictures in a mov): it is shown and copied whole, as one quoted word.
TEST_F(ProbedImport, ACodecTagWithABlankIsCopiedWholeAsOneWord) {
  const std::optional<MediaInfo> info =
      MakeAndProbe("crudo.mov", {"-f", "lavfi", "-i", "testsrc=size=32x32:rate=5", "-t", "0.4",
                                 "-c:v", "rawvideo", "-pix_fmt", "rgb24"});
  ASSERT_TRUE(info.has_value());
  ASSERT_EQ(info->VideoCodecTag, "raw ");
  const QList<FormatEditor::ProbedValue> values =
      FormatEditor::ProbedValues(*info, Folder() + "/crudo.mov");
  EXPECT_EQ(values[14].line, "Video codec tag: raw ");
  FormatEditor::State().CurrentFormat.OutputExtraParams = "-vtag old -map 0";
  QList<bool> ticked(15, false);
  ticked[0] = ticked[14] = true;
  ASSERT_EQ(FormatEditor::ImportProbedValues(values, ticked), FormatEditor::ProbedImport{});
  EXPECT_EQ(FormatEditor::State().CurrentFormat.OutputContainer, "mov");
  EXPECT_EQ(FormatEditor::State().CurrentFormat.OutputExtraParams, "-vtag 'raw ' -map 0");
}

// What the list shows of an ordinary clip: each English label, the value
// after it, the container after a blank as ffprobe's header prints it; and
// only ticked lines with a value are copied.
TEST_F(ProbedImport, ProbedLinesOfARealClipCopyOnlyTickedNonEmptyValues) {
  const std::optional<MediaInfo> info =
      MakeAndProbe("clip con espacios.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                                             "-t", "1", "-pix_fmt", "yuv420p", "-c:v", "mpeg4"});
  ASSERT_TRUE(info.has_value());
  ASSERT_FALSE(info->VideoBitrate.isEmpty());
  const QList<FormatEditor::ProbedValue> values =
      FormatEditor::ProbedValues(*info, Folder() + "/clip con espacios.mp4");
  QStringList shown;
  for (const FormatEditor::ProbedValue& probed : values) shown << probed.line;
  EXPECT_EQ(shown,
            QStringList({"Container:  mov", "Audio codec: ", "Audio bitrate (bits/s): ",
                         "Audio channels: ", "Audio sample rate (hz): ", "Video codec: mpeg4",
                         "Video bitrate (bits/s): " + info->VideoBitrate,
                         "Video size (width x height, pixels): 160x120", "Video fps: 10/1",
                         "Video pixel format: yuv420p", "Subtitle codec: ", "File extension: mp4",
                         "Aspect ratio: 4:3", "Audio codec tag: ", "Video codec tag: mp4v"}));

  FormatEditor::State().CurrentFormat.AudioCodec = "kept";
  FormatEditor::State().CurrentFormat.OutputExtraParams = "-map 0";
  QList<bool> ticked(15, false);
  for (int line : {0, 1, 5, 7, 11, 14}) ticked[line] = true;
  ASSERT_EQ(FormatEditor::ImportProbedValues(values, ticked), FormatEditor::ProbedImport{});
  const FormatProfile& profile = FormatEditor::State().CurrentFormat;
  EXPECT_EQ(profile.OutputContainer, "mov");
  EXPECT_EQ(profile.AudioCodec, "kept");
  EXPECT_EQ(profile.VideoCodec, "mpeg4");
  EXPECT_EQ(profile.FrameSize, "160x120");
  EXPECT_EQ(profile.Extension, "mp4");
  EXPECT_EQ(profile.VideoBitrate, "");
  EXPECT_EQ(profile.OutputExtraParams, "-map 0 -vtag mp4v");
}

// A phone's portrait clip, stored 320x240 and turned 90 degrees: its size and
// aspect, copied into a profile, keep the converted picture upright. A clip
// that only a rotate tag calls turned is shown by ffmpeg as stored, and its
// profile keeps it so instead of squeezing it.
TEST_F(Import, AProfileImportedFromAClipConvertsItAsShown) {
  const struct {
    const char* clip;
    QString path;
    const char* size;
    const char* aspect;
  } cases[] = {
      {"turned by its display matrix", ProbeClips::TurnedClip(Folder()), "240x320", "3:4"},
      {"with a rotate tag alone", ProbeClips::RotateTaggedClip(Folder()), "320x240", "4:3"},
  };
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    ASSERT_FALSE(c.path.isEmpty());
    ToolRunner::Reset();
    FormatEditor::ResetEditState();
    const QList<FormatEditor::ProbedValue> values =
        FormatEditor::ProbedValues(FfmpegProbe::ProbeMedia(c.path).value(), c.path);
    QList<bool> ticked(15, false);
    ticked[7] = ticked[12] = true;  // the size and the aspect
    ASSERT_EQ(FormatEditor::ImportProbedValues(values, ticked), FormatEditor::ProbedImport{});
    Conversion::FormatStatus status = Conversion::FormatStatus::ReadError;
    const CompiledFormat compiled =
        Conversion::CompileFormat(FormatEditor::State().CurrentFormat, status);
    ASSERT_EQ(status, Conversion::FormatStatus::Compiled);
    EXPECT_EQ(compiled.SizeOption.trimmed(), QString("-s ") + c.size);
    EXPECT_EQ(compiled.AspectOption.trimmed(), QString("-aspect ") + c.aspect);

    // ffmpeg alone, with no option, shows what the picture looks like.
    const QString plain = Folder() + "/plain.mkv";
    const QString output = Folder() + "/converted.mkv";
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    ASSERT_EQ(QProcess::execute(ffmpeg, {"-v", "error", "-y", "-i", c.path, "-c:v", "ffv1", plain}),
              0);
    const QStringList arguments = QStringList{"-v", "error", "-y", "-i", c.path} +
                                  CommandLine::SplitCommandLine(compiled.SizeOption) +
                                  CommandLine::SplitCommandLine(compiled.AspectOption) +
                                  QStringList{"-c:v", "ffv1", output};
    ASSERT_EQ(QProcess::execute(ffmpeg, arguments), 0);
    const MediaInfo shown = FfmpegProbe::ProbeMedia(plain).value();
    const MediaInfo converted = FfmpegProbe::ProbeMedia(output).value();
    EXPECT_EQ(shown.VideoSize, c.size);
    EXPECT_EQ(converted.VideoSize, c.size);
    EXPECT_EQ(converted.AspectRatio, c.aspect);
  }
  FfmpegTools::State().FfprobePath.clear();
}

TEST_F(Import, NoTickedLineImportsNothing) {
  MediaInfo info;
  info.AudioCodec = "flac";
  FormatEditor::State().CurrentFormat.AudioCodec = "kept";
  ScriptedDialogs dialogs;  // none expected: the window asks for a line
  EXPECT_EQ(FormatEditor::ImportProbedValues(FormatEditor::ProbedValues(info, Folder() + "/a.mp4"),
                                             QList<bool>(15, false)),
            FormatEditor::ProbedImport{.NothingTicked = true});
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioCodec, "kept");
}

}  // namespace
