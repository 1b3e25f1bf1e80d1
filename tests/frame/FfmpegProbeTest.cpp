/*
 * Tests FfmpegProbe against clips that the installed ffmpeg makes in the test folder, and
 * ParseProbeOutput against hand-written ffprobe JSON. A successful probe fills MediaInfo fields,
 * such as container, duration, bitrate, the first audio, video and subtitle stream, and the shown
 * tags. A failed probe gives a MediaInfo whose only field is ReadFailure, which SaidUnreadable
 * turns into one stop box. The fixture resets ToolRunner and the tool setup before each test, so a
 * test that swaps the ffprobe path leaves the next one untouched.
 */
#include <QRegularExpression>

#include "ChattyReport.h"
#include "FailingProbes.h"
#include "InstalledTools.h"
#include "Pictures.h"
#include "ProbeClips.h"
#include "TestEnv.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ToolRunner.h"
#include "gui/frame/UnreadableFile.h"
#include "gui/ground/ConsoleBox.h"

namespace {

class FfmpegProbeTest : public TestEnv {
 protected:
  // The base setup runs first, then runner and tool state is reset, so nothing one test set is
  // seen by the next.
  void SetUp() override {
    TestEnv::SetUp();
    ToolRunner::Reset();
    UseInstalledTools();
  }
  // Makes a small media file in the test folder with the real ffmpeg.
  QString Make(const QString& name, const QStringList& arguments) {
    // The output path goes after the caller's arguments, where ffmpeg takes its output file; "-v
    // error" keeps the captured text to errors, so a failing exit prints only its reason, and "-y"
    // overwrites a file left by an earlier run.
    const QString path = Folder() + "/" + name;
    QStringList all = {"-v", "error", "-y"};
    all << arguments << path;
    const ToolRunner::RunOutcome run =
        ToolRunner::RunCaptured({.pipeline = {{"/usr/bin/ffmpeg", all}}, .maxKeep = -1});
    EXPECT_EQ(run.result, ToolRunner::RunResult::Ran);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    return path;
  }
  // The video source has no end of its own, so every clip made from it passes "-t"; the audio
  // source is a 2-second sine.
  const QStringList video = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10"};
  const QStringList audio = {"-f", "lavfi", "-i", "sine=d=2"};
};

TEST_F(FfmpegProbeTest, ProbeDescribesAnMp4WithAudioVideoAndTags) {
  // The name holds blanks, "$(x)" and quotes, so the path must reach ffprobe as one argument; the
  // genre's padding and line end come back trimmed as "Rock".
  const QString path = Make(
      "a b $(x) 'c'.mp4",
      video + audio +
          QStringList{"-t", "2", "-c:v", "libx264", "-c:a", "aac", "-metadata", "title=Mi título",
                      "-metadata", "artist=Yo", "-metadata", "album=Disco", "-metadata",
                      "genre=  Rock \n", "-metadata", "track=3", "-metadata:s:a", "title=pista"});
  const MediaInfo info = FfmpegProbe::ProbeMedia(path).value();
  // The container is the first name of ffprobe's format list, as "mov,mp4,m4a" gives "mov".
  EXPECT_EQ(info.Container, "mov");
  EXPECT_TRUE(info.Duration.startsWith("2.0")) << info.Duration.toStdString();
  // The bitrate is given in whole kilobits with " kb/s"; the parse tests show 900400 becoming "900
  // kb/s".
  EXPECT_TRUE(info.Bitrate.front().isDigit() && info.Bitrate.endsWith(" kb/s"))
      << info.Bitrate.toStdString();
  EXPECT_TRUE(info.HasVideo);
  EXPECT_TRUE(info.HasAudio);
  EXPECT_FALSE(info.HasSubtitle);
  EXPECT_EQ(info.VideoCodec, "h264");
  EXPECT_EQ(info.VideoCodecTag, "avc1");
  EXPECT_EQ(info.VideoSize, "160x120");
  EXPECT_EQ(info.VideoFrameRate, "10/1");
  EXPECT_EQ(info.AspectRatio, "4:3");
  EXPECT_FALSE(info.VideoPixelFormat.isEmpty());
  EXPECT_FALSE(info.VideoBitrate.isEmpty());
  EXPECT_EQ(info.AudioCodec, "aac");
  EXPECT_EQ(info.AudioCodecTag, "mp4a");
  EXPECT_EQ(info.AudioSampleRate, "44100");
  EXPECT_EQ(info.AudioChannels, "1");
  EXPECT_FALSE(info.AudioBitrate.isEmpty());
  EXPECT_EQ(info.Title, "Mi título");
  EXPECT_EQ(info.Artist, "Yo");
  EXPECT_EQ(info.Album, "Disco");
  EXPECT_EQ(info.Genre, "Rock");
  EXPECT_EQ(info.Track, "3");
}

// A name ffmpeg's picture reader would take for a series beside its first
// file, and a downloaded name whose "%20" numbers nothing: each probe reads
// the file it names.
TEST_F(FfmpegProbeTest, APictureNamedLikeASeriesIsProbedItself) {
  // pic1.png is made first, so "pic%d.png" has a series member beside it; the probe must give the
  // named file's 32x24, not pic1's 16x16.
  ASSERT_TRUE(Pictures::Make(Folder() + "/pic1.png", "blue", "16x16"));
  for (const QString name : {"pic%d.png", "song%20x.png"}) {
    SCOPED_TRACE(name.toStdString());
    const QString path = Folder() + "/" + name;
    ASSERT_TRUE(Pictures::Make(path, "red", "32x24"));
    const MediaInfo info = FfmpegProbe::ProbeMedia(path).value();
    EXPECT_EQ(info.VideoSize, "32x24");
  }
}

TEST_F(FfmpegProbeTest, ProbeOfMatroskaNeverHoldsNotAvailable) {
  // Matroska gives no per-stream bitrate and no codec tag; such fields come back empty, never as
  // ffprobe's "N/A".
  const QString path = Make("a.mkv", video + audio + QStringList{"-t", "2", "-c:s", "srt"});
  const MediaInfo info = FfmpegProbe::ProbeMedia(path).value();
  EXPECT_EQ(info.Container, "matroska");
  EXPECT_TRUE(info.Duration.startsWith("2.00")) << info.Duration.toStdString();
  EXPECT_EQ(info.VideoBitrate, "");
  EXPECT_EQ(info.AudioBitrate, "");
  EXPECT_EQ(info.VideoCodecTag, "");
  EXPECT_EQ(info.AudioCodec, "vorbis");
  EXPECT_EQ(info.Title, "");
  for (const QString* field : {&info.Container, &info.Duration, &info.Bitrate, &info.AudioBitrate,
                               &info.VideoBitrate, &info.VideoSize, &info.AudioSampleRate})
    EXPECT_FALSE(field->contains("N/A")) << field->toStdString();
}

// A wav has audio only; a picture turned on its side is given upright, and
// one that only a tag says is turned is given as ffmpeg shows it, as stored.
TEST_F(FfmpegProbeTest, ProbeGivesTheFieldsOfEachKindOfClip) {
  // Members are held by pointer so one table can check a different set of fields for each clip;
  // the name is printed on a mismatch.
  struct Flag {
    const char* name;
    bool MediaInfo::*field;
    bool set;
  };
  struct Text {
    const char* name;
    QString MediaInfo::*field;
    QString text;
  };
  const struct {
    const char* clip;
    QString path;
    QList<Flag> flags;
    QList<Text> texts;
  } cases[] = {
      {"a wav",
       Make("tono.wav", audio),
       {{"HasAudio", &MediaInfo::HasAudio, true}, {"HasVideo", &MediaInfo::HasVideo, false}},
       {{"Container", &MediaInfo::Container, "wav"},
        {"VideoSize", &MediaInfo::VideoSize, ""},
        {"AudioCodec", &MediaInfo::AudioCodec, "pcm_s16le"},
        {"AudioCodecTag", &MediaInfo::AudioCodecTag, ""},
        {"AudioBitrate", &MediaInfo::AudioBitrate, "705600"},
        {"Duration", &MediaInfo::Duration, "2.000000"},
        {"Bitrate", &MediaInfo::Bitrate, "705 kb/s"}}},
      {"a song with one still picture",
       ProbeClips::StillOverSong(Folder()),
       {},
       {{"Container", &MediaInfo::Container, "mov"},
        {"VideoCodecTag", &MediaInfo::VideoCodecTag, "avc1"},
        {"AudioCodecTag", &MediaInfo::AudioCodecTag, "mp4a"},
        {"VideoSize", &MediaInfo::VideoSize, "160x120"}}},
      {"a picture turned on its side",
       ProbeClips::TurnedClip(Folder()),
       {},
       {{"VideoSize", &MediaInfo::VideoSize, "240x320"},
        {"AspectRatio", &MediaInfo::AspectRatio, "3:4"}}},
      {"a picture with a rotate tag alone",
       ProbeClips::RotateTaggedClip(Folder()),
       {},
       {{"VideoSize", &MediaInfo::VideoSize, "320x240"},
        {"AspectRatio", &MediaInfo::AspectRatio, "4:3"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    // An empty path means the clip could not be made; the ASSERT ends the whole test there, so
    // later rows go unchecked.
    ASSERT_FALSE(c.path.isEmpty());
    const MediaInfo info = FfmpegProbe::ProbeMedia(c.path).value();
    for (const Flag& f : c.flags) EXPECT_EQ(info.*f.field, f.set) << f.name;
    for (const Text& t : c.texts) EXPECT_EQ(info.*t.field, t.text) << t.name;
  }
}

// A song with one still picture lasts as long as its sound, not its picture.
TEST_F(FfmpegProbeTest, ProbeTakesTheLengthOfTheWholeFileNotOfItsFirstStream) {
  const QString path = ProbeClips::StillOverSong(Folder());
  ASSERT_FALSE(path.isEmpty());
  const QString duration = FfmpegProbe::ProbeMedia(path).value().Duration;
  // The whole file lasts about 7 seconds; the tolerance of 0.1 allows for the encoder's padding of
  // the sound.
  EXPECT_NEAR(duration.toDouble(), 7, 0.1) << duration.toStdString();
}

TEST_F(FfmpegProbeTest, AFileFfprobeCannotReadGivesOnlyItsReason) {
  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {WriteFile("notas.mp4", "esto no es un video\n"), ProbeClips::UnreadableReason},
      {ProbeClips::EmptyFile(Folder()), ProbeClips::UnreadableReason},
      {ProbeClips::CutMp4(Folder()), ProbeClips::UnreadableReason},
      {Folder() + "/missing.mp4", "No such file or directory"},
  };
  for (const auto& c : cases) {
    MediaInfo unread;
    unread.ReadFailure = c.reason;
    EXPECT_EQ(FfmpegProbe::ProbeMedia(c.path).value(), unread) << c.path.toStdString();
  }

  // Exactly one box is armed: the empty file's failure shows it, and a MediaInfo with no
  // ReadFailure shows nothing and returns false.
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  EXPECT_TRUE(
      FfmpegProbe::SaidUnreadable("/a/b.mp4", FfmpegProbe::ProbeMedia(cases[1].path).value()));
  EXPECT_FALSE(FfmpegProbe::SaidUnreadable("/a/b.mp4", MediaInfo{}));
  // The message is the unreadable-file line for the given path, then the reason on the next line.
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se pudo leer el archivo /a/b.mp4\n" +
                                            QString(ProbeClips::UnreadableReason)});
  EXPECT_EQ(dialogs.Shown()[0].style,
            (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Stop}));
}

// An ffprobe that fails without a word, answers with no report or cannot
// start: the probe says what went wrong, never an empty analysis.
TEST_F(FfmpegProbeTest, AProbeThatFailsOrGivesNoReportSaysWhatWentWrong) {
  const QString clip = Make("clip.wav", audio);
  for (const FailingProbe& failing : FailingProbes()) {
    // Each failing ffprobe replaces the configured path in turn; the probe must give that
    // failure's reason and nothing else.
    FfmpegTools::State().FfprobePath = WriteTool("tools/ffprobe", failing.body);
    MediaInfo unread;
    unread.ReadFailure = failing.reason;
    EXPECT_EQ(FfmpegProbe::ProbeMedia(clip).value(), unread) << failing.name;
  }
  // A plain file stands at the ffprobe path, so the run cannot start, and the reason names that
  // path after "No se pudo iniciar ".
  FfmpegTools::State().FfprobePath = WriteFile("unrunnable/ffprobe", "no");
  MediaInfo unread;
  unread.ReadFailure = "No se pudo iniciar " + FfmpegTools::State().FfprobePath;
  EXPECT_EQ(FfmpegProbe::ProbeMedia(clip).value(), unread) << "an ffprobe that cannot start";
}

// The side data's rotation; only a quarter turn, either way, trades width and
// height. A rotate tag, which ffmpeg turns nothing by, trades nothing.
TEST(FfmpegProbeParse, ParseTurnsAPictureOnItsSideUpright) {
  const struct {
    const char* turn;
    const char* size;
    const char* aspect;
  } cases[] = {
      {"", "320x240", "4:3"},
      {R"(,"side_data_list":[{"side_data_type":"Display Matrix","rotation":-90}])", "240x320",
       "3:4"},
      {R"(,"side_data_list":[{"rotation":270}])", "240x320", "3:4"},
      {R"(,"side_data_list":[{"rotation":180}])", "320x240", "4:3"},
      {R"(,"tags":{"rotate":"90"})", "320x240", "4:3"},
      {R"(,"tags":{"rotate":"0"})", "320x240", "4:3"},
  };
  for (const auto& c : cases) {
    // The turn fragment is pasted after display_aspect_ratio inside the single stream object; an
    // empty fragment leaves a plain 320x240 stream.
    const QString json =
        R"({"streams":[{"codec_name":"h264","codec_type":"video","width":320,"height":240,)"
        R"("display_aspect_ratio":"4:3")" +
        QString(c.turn) + "}]}";
    const MediaInfo info = FfmpegProbe::ParseProbeOutput(json);
    EXPECT_EQ(info.VideoSize, c.size) << c.turn;
    EXPECT_EQ(info.AspectRatio, c.aspect) << c.turn;
  }
}

// The container's duration first, then that of the first stream that has one.
TEST(FfmpegProbeParse, ParseTakesTheContainersDurationBeforeAStreams) {
  const QString streams =
      R"("streams":[{"codec_type":"audio"},{"codec_type":"video","duration":"1.000000"}])";
  // With a numeric container duration, that value is used; with "N/A" or none, it falls to the
  // video stream's, skipping the audio stream that has none. The bitrate is always the
  // container's: 9000, 9999 and 9500 all cut down to "9 kb/s".
  const struct {
    QString format;
    const char* duration;
  } cases[] = {
      {R"({"duration":"7.000000","bit_rate":"9000"})", "7.000000"},
      {R"({"duration":"N/A","bit_rate":"9999"})", "1.000000"},
      {R"({"bit_rate":"9500"})", "1.000000"},
  };
  for (const auto& c : cases) {
    const MediaInfo info =
        FfmpegProbe::ParseProbeOutput("{" + streams + R"(,"format":)" + c.format + "}");
    EXPECT_EQ(info.Duration, c.duration) << c.format.toStdString();
    EXPECT_EQ(info.Bitrate, "9 kb/s");
    EXPECT_TRUE(info.HasVideo);
  }
}

TEST(FfmpegProbeParse, ParseTakesTheFirstStreamOfEachKind) {
  // The mp3 stream wins over the later aac. Its own title tag does not become Title, which comes
  // trimmed from the container tags, and "ARTIST" in capitals is still read as Artist. With no
  // bit_rate key, AudioBitrate stays empty, and a video with only a height gives "x90".
  const QString json = R"({"streams":[
      {"codec_name":"mp3","codec_type":"audio","sample_rate":"48000","channels":2,
       "tags":{"title":"de la pista"}},
      {"codec_name":"aac","codec_type":"audio"},
      {"codec_name":"mov_text","codec_type":"subtitle"},
      {"codec_name":"mpeg4","codec_type":"video","codec_tag_string":"FMP4","height":90}],
    "format":{"format_name":"mov,mp4,m4a","duration":"62.500000","bit_rate":"900400",
      "tags":{"title":" Película\n","ARTIST":"Yo"}}})";
  const MediaInfo info = FfmpegProbe::ParseProbeOutput(json);
  EXPECT_EQ(info.Container, "mov");
  EXPECT_EQ(info.Title, "Película");
  EXPECT_EQ(info.Artist, "Yo");
  EXPECT_EQ(info.Duration, "62.500000");
  EXPECT_EQ(info.Bitrate, "900 kb/s");
  EXPECT_EQ(info.AudioCodec, "mp3");
  EXPECT_EQ(info.AudioSampleRate, "48000");
  EXPECT_EQ(info.AudioChannels, "2");
  EXPECT_EQ(info.AudioBitrate, "");
  EXPECT_EQ(info.SubtitleCodec, "mov_text");
  EXPECT_EQ(info.VideoCodec, "mpeg4");
  EXPECT_EQ(info.VideoCodecTag, "FMP4");
  EXPECT_EQ(info.VideoSize, "x90");
  EXPECT_TRUE(info.HasSubtitle);
  // Text in ffprobe's key=value form is not JSON, so it gives an empty MediaInfo, with no
  // ReadFailure either.
  EXPECT_EQ(FfmpegProbe::ParseProbeOutput("codec_type=video\ncodec_name=h264\n"), MediaInfo{});
}

// Tags that read like ffprobe's own lines, on the container and on a stream,
// stay tags: they make no stream and change no value.
TEST_F(FfmpegProbeTest, TagsThatReadLikeProbeOutputChangeNothing) {
  // The look-alike imitates ffprobe's section output, with "[/STREAM]" and "[STREAM]" lines and
  // key=value lines carrying ffmpeg options. Set as both stream and container title on a
  // sound-only file, it must add no video stream.
  const QString lookAlike =
      "Live\n[/STREAM]\n[STREAM]\ncodec_type=video\ncodec_name=h264 -f null\nwidth=320 -an\n"
      "height=240\ncodec_tag_string=avc1 -t 1 -y\n[/STREAM]\n";
  const QString film =
      Make("concierto.mkv", video + audio +
                                QStringList{"-t", "1", "-c:v", "mpeg4", "-c:a", "flac", "-metadata",
                                            "title=Concierto codec_name=aac -t 1", "-metadata",
                                            "artist=    title           : x"});
  const QString sound = Make(
      "sonido.mka", audio + QStringList{"-t", "1", "-c:a", "flac", "-metadata:s:a:0",
                                        "title=" + lookAlike, "-metadata", "title=" + lookAlike});
  MediaInfo info = FfmpegProbe::ProbeMedia(film).value();
  EXPECT_EQ(info.Title, "Concierto codec_name=aac -t 1");
  // The artist's leading blanks are trimmed, leaving text that resembles a line of ffmpeg's own
  // listing.
  EXPECT_EQ(info.Artist, "title           : x");
  EXPECT_EQ(info.AudioCodec, "flac");
  EXPECT_EQ(info.VideoCodec, "mpeg4");
  EXPECT_EQ(info.VideoSize, "160x120");

  info = FfmpegProbe::ProbeMedia(sound).value();
  EXPECT_TRUE(info.HasAudio);
  EXPECT_FALSE(info.HasVideo);
  EXPECT_EQ(info.AudioCodec, "flac");
  EXPECT_EQ(info.VideoCodec, "");
  EXPECT_EQ(info.VideoSize, "");
  EXPECT_EQ(info.AudioCodecTag, "");
  EXPECT_EQ(info.VideoCodecTag, "");
  // The title comes back whole but trimmed of its trailing line end.
  EXPECT_EQ(info.Title, lookAlike.trimmed());
}

// A four-character tag may hold blanks; it is given whole.
TEST_F(FfmpegProbeTest, ACodecTagWithABlankIsGivenWhole) {
  // "-tag:v" sets the four characters "a -y", blank included, which must not be split at the
  // blank.
  const QString path = Make("etiqueta.mov", video + QStringList{"-t", "1", "-c:v", "mpeg4",
                                                                "-tag:v", "a -y", "-strict", "-2"});
  const MediaInfo info = FfmpegProbe::ProbeMedia(path).value();
  EXPECT_TRUE(info.HasVideo);
  EXPECT_EQ(info.VideoCodecTag, "a -y");
  EXPECT_EQ(info.VideoSize, "160x120");
}

// Whether ffmpeg's status lines so far say that a whole second is written.
bool WroteASecond(const QString& console) {
  // The hours, minutes and whole seconds of each match are added, and only whether the sum passes
  // zero counts: "time=00:00:00.90" sums to 0, while "time=00:00:01.00" sums to 1.
  static const QRegularExpression time(R"(time=(\d+):(\d+):(\d+))");
  QRegularExpressionMatchIterator matches = time.globalMatch(console);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    if (match.captured(1).toInt() + match.captured(2).toInt() + match.captured(3).toInt() > 0)
      return true;
  }
  return false;
}

TEST_F(FfmpegProbeTest, FfmpegStoppedWithQWritesAValidFile) {
  const QString path = Folder() + "/grabación.mkv";
  QString console;
  bool sentQ = false;
  // "q" once a second is written (mpeg4 holds back no frames, as x264 does);
  // the output's minute bounds the wait.
  const auto quitAfterASecond = [&](const QString& chunk) {
    // Chunks are gathered because a status line can be split between two of them; the whole text
    // is scanned again on each chunk.
    console += chunk;
    // sentQ keeps "q" from being sent a second time once the first one is on its way.
    if (sentQ || !WroteASecond(console)) return;
    sentQ = true;
    // stdin is open because withStdin is set; ffmpeg ends on "q" and closes the file properly, so
    // the exit code is 0 and the file can be probed.
    ToolRunner::SendInput("q", ToolRunner::InputEnd::LineEnd);
  };
  const ToolRunner::RunOutcome run = ToolRunner::RunCaptured(
      {.pipeline = {{"/usr/bin/ffmpeg",
                     {"-re", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-t", "60",
                      "-c:v", "mpeg4", "-y", path}}},
       .workDir = Folder(),
       .withStdin = true,
       .displayMode = ConsoleText::Display::ReplaceByVisibleChunk,
       .maxKeep = 4096,
       .sink = quitAfterASecond});
  ASSERT_EQ(run.result, ToolRunner::RunResult::Ran);
  EXPECT_TRUE(sentQ) << run.output.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  // Probing the stopped recording shows that the file is readable and holds more than half a
  // second of video.
  const MediaInfo info = FfmpegProbe::ProbeMedia(path).value();
  EXPECT_TRUE(info.HasVideo);
  EXPECT_GT(info.Duration.toDouble(), 0.5) << info.Duration.toStdString();
}

}  // namespace

namespace {

// Megabytes of a tag the program never shows (lyrics) are not read at all:
// the probe's peak stays far below the tag's size, and the tags it shows are
// found whatever their letter case (Matroska keeps them in capitals).
TEST_F(FfmpegProbeTest, ATagOfMegabytesThatIsNotShownCostsNothing) {
  const QString tags = Folder() + "/tags.txt";
  QFile tagFile(tags);
  ASSERT_TRUE(tagFile.open(QIODevice::WriteOnly));
  // 8 << 20 bytes is an 8 MiB lyrics tag; the mkv gets it through "-map_metadata 1" from this
  // metadata input.
  tagFile.write(";FFMETADATA1\nartist=Yo\nalbum=Disco\nlyrics=" + QByteArray(8 << 20, 'l') + "\n");
  tagFile.close();
  const QString path =
      Make("letra.mkv", audio + QStringList{"-f", "ffmetadata", "-i", tags, "-map", "0",
                                            "-map_metadata", "1", "-c:a", "flac"});
  // The peak is taken just before the probe, so growth counts only the probe; the fields are
  // checked before either skip, so they are tested even where memory cannot be measured.
  const ChattyReport::PeakMemory peak;
  const MediaInfo info = FfmpegProbe::ProbeMedia(path).value();
  const qint64 growth = peak.Growth();
  EXPECT_EQ(info.Artist, "Yo");
  EXPECT_EQ(info.Album, "Disco");
  EXPECT_EQ(info.AudioCodec, "flac");
  if (ChattyReport::kAddressSanitizer)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back: the process's size tells nothing";
  if (!peak.Measures()) GTEST_SKIP() << "the peak memory cannot be brought down here";
  // 2 << 10 is 2048 KB, a quarter of the 8 MiB tag.
  EXPECT_LT(growth, 2 << 10) << "KB more at the peak";
}

// ffprobe reads a title of 20 MB and prints all of it: the answer passes what
// a run reads whole, and the reason says so rather than calling it unreadable.
TEST_F(FfmpegProbeTest, AnAnswerLongerThanARunReadsWholeIsToldAsTooLong) {
  const QString tags = Folder() + "/tags.txt";
  QFile tagFile(tags);
  ASSERT_TRUE(tagFile.open(QIODevice::WriteOnly));
  // 20 << 20 is a 20 MiB title, past the 16 million characters that the expected reason names, so
  // the reason is the too-long one, not the unreadable one.
  tagFile.write(";FFMETADATA1\ntitle=" + QByteArray(20 << 20, 't') + "\n");
  tagFile.close();
  const QString path = Make("titulo.mp3", QStringList{"-f", "lavfi", "-i", "sine=d=0.2"} +
                                              QStringList{"-f", "ffmetadata", "-i", tags, "-map",
                                                          "0", "-map_metadata", "1"});
  MediaInfo unread;
  unread.ReadFailure = QString::fromUtf8(
      "La respuesta de ffprobe es demasiado larga para leerla (pasa de 16 millones de "
      "caracteres)");
  EXPECT_EQ(FfmpegProbe::ProbeMedia(path).value(), unread);
}

}  // namespace
