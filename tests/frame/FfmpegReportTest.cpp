// ffmpeg's report file, written by the real ffmpeg run through the console
// runner, in the temporary program folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <ctime>

#include "ChattyReport.h"
#include "TestEnv.h"
#include "core/frame/FfmpegConsole.h"
#include "core/frame/FfmpegReport.h"
#include "core/frame/FfmpegReportLog.h"
#include "core/frame/FfmpegValues.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/FileServices.h"
#include "core/ground/ToolRunner.h"

namespace {

// The record of a report's lines as a reading keeps them, level tags and all.
FfmpegReport::Record RecordOf(const QString& tagged) {
  return FfmpegReport::RecordOf(FfmpegReport::ConsoleText(tagged), tagged);
}

// The report file as ffmpeg wrote it, for a failure's message.
std::string Written(const QString& report) {
  QFile file(report);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The inputs damage was met in: named, or among a group it may be of.
QList<int> DamagedInputs(const FfmpegReport::InputsDamage& damage) {
  QList<int> damaged = damage.Named;
  for (const QList<int>& inputs : damage.Unplaced)
    for (int input : inputs)
      if (!damaged.contains(input)) damaged << input;
  return damaged;
}

// The length the record gives the input at this place; nothing when it
// describes no such input.
std::optional<double> InputLength(const FfmpegReport::Record& record, int place) {
  const FfmpegReport::ReportedInput* input = record.Input(place);
  return input ? input->Length : std::nullopt;
}

class FfmpegReportTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ToolRunner::Reset();
  }
  QString Tone(const QString& name, const QString& seconds = "1") const {
    const QString path = Folder() + "/" + name;
    EXPECT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine", "-t",
                                           seconds, path}),
              0);
    return path;
  }
  // Runs ffmpeg with these options, writing its report to report at the level given.
  QString Run(const QStringList& arguments, const QString& report,
              int level = FfmpegReport::InfoLevel) const {
    CommandLine::Command command{"/usr/bin/ffmpeg", arguments};
    command.environment << FfmpegReport::EnvironmentEntry(report, level);
    const ToolRunner::RunOutcome run =
        ToolRunner::RunCaptured({.pipeline = {command}, .workDir = Folder(), .maxKeep = -1});
    EXPECT_EQ(run.result, ToolRunner::RunResult::Ran);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    return run.output;
  }
};

// The report lands at the very path given, whatever the name holds, and
// names the inputs an output read although the console stays silent.
TEST_F(FfmpegReportTest, AQuietRunStillReportsItsMappingAtTheGivenPath) {
  const QString a = Tone("a.wav");
  const QString b = Tone("b.wav");
  for (const QString name : {"report.log", "it's a:b %d 100%.log", "x=y:level=56.log"}) {
    const QString report = Folder() + "/" + name;
    const QString console = Run({"-loglevel", "quiet", "-i", a, "-i", b, "-map", "1", "-map", "0",
                                 "-y", Folder() + "/out.mka"},
                                report);
    EXPECT_TRUE(console.isEmpty()) << console.toStdString();
    const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(report);
    ASSERT_TRUE(read) << name.toStdString();
    EXPECT_EQ(read->Record.TakenInputs(), (QList<int>{0, 1})) << name.toStdString();
    EXPECT_FALSE(read->Report.WriteFailed());
  }
  EXPECT_FALSE(FfmpegReport::Read(Folder() + "/missing.log"));
}

// With several inputs ffmpeg picks one video stream (the largest) and one of
// sound, and its stream mapping says which inputs the outputs took streams
// of, straight or through a filter graph.
TEST_F(FfmpegReportTest, TheRecordNamesTheInputsTheOutputsTookStreamsOf) {
  const auto make = [this](const QString& name, const QString& source) {
    const QString path = Folder() + "/" + name;
    EXPECT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-t",
                                           "1", "-c:v", "mpeg4", path}),
              0)
        << name.toStdString();
    return path;
  };
  const QString large = make("large.mkv", "testsrc=size=160x120:rate=10");
  const QString small = make("small.mkv", "testsrc=size=80x60:rate=10");
  const QString tone = make("tone.wav", "sine=d=1");
  const QString report = Folder() + "/report.log";
  const struct {
    const char* name;
    QStringList arguments;
    QList<int> taken;
  } cases[] = {
      {"picked", {"-i", small, "-i", tone, "-i", large}, {1, 2}},
      {"through a graph",
       {"-i", small, "-i", large, "-filter_complex", "[1:v]scale=40:30[v]", "-map", "[v]"},
       {1}},
  };
  for (const auto& c : cases) {
    Run(QStringList{"-nostdin"} << c.arguments << "-y" << Folder() + "/out.mkv", report);
    const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(report);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(read->Record.TakenInputs(), c.taken) << c.name << "\n" << Written(report);
  }
}

// The mapping ends at the first line that is none of it: a stream named
// after it was taken by no output.
TEST(FfmpegReportText, TheMappingEndsAtItsFirstLineOfAnotherKind) {
  QString text;
  for (int place : {0, 1, 2})
    text += QString("Input #%1, wav, from 'in%1.wav':\n"
                    "  Duration: 00:00:01.00, bitrate: 705 kb/s\n"
                    "  Stream #%1:0: Audio: pcm_s16le, 44100 Hz, mono, s16, 705 kb/s\n")
                .arg(place);
  text +=
      "Stream mapping:\n  Stream #1:0 -> #0:0 (pcm_s16le (native) -> mp3 (libmp3lame))\n"
      "  Stream #0:0 (pcm_s16le) -> amix:input0\n  amix -> Stream #0:1 (aac)\n"
      "Press [q] to stop, [?] for help\n"
      "  Stream #2:0 is a later line that no mapping holds\n";
  EXPECT_EQ(RecordOf(text).TakenInputs(), (QList<int>{0, 1}));
  EXPECT_TRUE(RecordOf(QString()).TakenInputs().isEmpty());
}

// At the default level ffmpeg announces its report first on the console;
// without that notice the console reads as it does with no report.
TEST_F(FfmpegReportTest, TheConsoleLosesOnlyTheReportNotice) {
  const QString a = Tone("a.wav");
  const QString console = Run({"-i", a, "-y", Folder() + "/out.mka"}, Folder() + "/report.log");
  EXPECT_TRUE(console.contains("Report written to")) << console.toStdString();
  const QString shown = FfmpegReport::WithoutNotice(console);
  EXPECT_TRUE(shown.startsWith("ffmpeg version ")) << shown.toStdString();
  EXPECT_EQ(console.size() - shown.size(), console.indexOf("ffmpeg version "));
}

// A start past the end of the input has ffmpeg write an output without a
// packet and end with 0, the console quiet or not: the verbose report's
// statistics tell it, and the status line how long a written output became.
// The info level holds no statistics, so nothing is told empty there.
TEST_F(FfmpegReportTest, AVerboseReportTellsAnOutputThatGotNothingAndHowLongOneBecame) {
  const QString memo = Tone("memo.wav", "2");
  const QString report = Folder() + "/report.log";
  struct Case {
    QString output;
    QString start;        // where the input is read from
    QStringList options;  // of the output
    int level;
    bool empty;
    double seconds;
  };
  const Case cases[] = {
      {"past.mp3", "10", {}, FfmpegReport::VerboseLevel, true, 0},
      {"past.mkv", "10", {"-c:a", "libvorbis"}, FfmpegReport::VerboseLevel, true, 0},
      {"past.aac", "10", {"-loglevel", "quiet"}, FfmpegReport::VerboseLevel, true, 0},
      {"past.mka", "10", {"-loglevel", "level+info"}, FfmpegReport::VerboseLevel, true, 0},
      {"past.mp3", "10", {}, FfmpegReport::InfoLevel, false, 0},
      {"whole.mp3", "0", {"-t", "60", "-loglevel", "quiet"}, FfmpegReport::VerboseLevel, false, 2},
      {"part.wav", "0.5", {}, FfmpegReport::VerboseLevel, false, 1.5},
      {"whole.wav", "0", {"-t", "60"}, FfmpegReport::InfoLevel, false, 2},
  };
  for (const Case& c : cases) {
    const std::string name =
        (c.output + " from " + c.start + " " + c.options.join(' ')).toStdString();
    Run(QStringList{"-nostdin", "-ss", c.start, "-i", memo} << c.options << "-y"
                                                            << Folder() + "/" + c.output,
        report, c.level);
    const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(report);
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(read->Report.OutputEmpty(), c.empty) << name;
    EXPECT_TRUE(read->Report.Summarised()) << name;
    EXPECT_FALSE(read->Report.WriteFailed()) << name;
    EXPECT_EQ(read->Record.TakenInputs(), QList<int>{0}) << name;
    if (c.seconds > 0) {
      ASSERT_TRUE(read->Report.OutputSeconds()) << name;
      EXPECT_NEAR(*read->Report.OutputSeconds(), c.seconds, 0.05) << name;
    }
  }
}

// A run of two inputs, one taken whole and one in part, into two outputs:
// its record tells each input apart by its own name, reader, streams,
// length, statistics and the streams taken of it, and each output by its
// muxer, as the real ffmpeg reports them.
TEST_F(FfmpegReportTest, ARunsRecordTellsEachInputAndOutputApart) {
  const QString tone = Tone("a tone's.wav", "2");
  const QString clip = Folder() + "/clip $(x).mkv";
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                         "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i",
                                         "sine=sample_rate=8000", "-t", "1", "-c:v", "mpeg4",
                                         "-c:a", "flac", clip}),
            0);
  const QString report = Folder() + "/report.log";
  Run({"-nostdin", "-i", tone, "-i", clip, "-map", "0:a", "-map", "1:v", "-c:v", "mpeg4", "-y",
       Folder() + "/out.mkv", "-map", "1:v", "-frames:v", "1", "-y", Folder() + "/still.png"},
      report, FfmpegReport::VerboseLevel);
  const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(report);
  ASSERT_TRUE(read);
  const FfmpegReport::Record& record = read->Record;
  ASSERT_EQ(record.Inputs.size(), 2) << Written(report);
  EXPECT_TRUE(record.ReadsOneWay);
  EXPECT_EQ(record.Damage, FfmpegReport::InputsDamage());
  EXPECT_FALSE(record.InputReadFailed());

  const FfmpegReport::ReportedInput& sound = record.Inputs[0];
  EXPECT_EQ(sound.Place, 0);
  EXPECT_EQ(sound.Name, tone);
  EXPECT_EQ(sound.Demuxer, "wav");
  ASSERT_EQ(sound.Streams.size(), 1);
  EXPECT_EQ(sound.Streams[0].Kind, "Audio");
  EXPECT_EQ(sound.Streams[0].Codec, "pcm_s16le");
  EXPECT_EQ(sound.Streams[0].SampleRate, 44100);
  ASSERT_TRUE(sound.Length);
  EXPECT_NEAR(*sound.Length, 2, 0.01);
  EXPECT_TRUE(sound.LengthStated);
  EXPECT_TRUE(sound.HoldsTime);
  EXPECT_EQ(sound.Taken, QList<int>{0});
  EXPECT_TRUE(sound.TakesAllThatRuns);
  ASSERT_TRUE(sound.DecodedSoundSeconds);
  EXPECT_NEAR(*sound.DecodedSoundSeconds, 2, 0.01);
  EXPECT_FALSE(sound.Counted);

  const FfmpegReport::ReportedInput& pictures = record.Inputs[1];
  EXPECT_EQ(pictures.Name, clip);
  EXPECT_EQ(pictures.Demuxer, "matroska,webm");
  ASSERT_EQ(pictures.Streams.size(), 2);
  EXPECT_EQ(pictures.Streams[0].Kind, "Video");
  EXPECT_DOUBLE_EQ(pictures.Streams[0].PictureRate, 10);
  EXPECT_EQ(pictures.Streams[1].SampleRate, 8000);
  EXPECT_EQ(pictures.Taken, QList<int>{0});
  EXPECT_FALSE(pictures.TakesAllThatRuns);
  EXPECT_FALSE(pictures.DecodedSoundSeconds);
  const auto video = std::find_if(pictures.Tallies.begin(), pictures.Tallies.end(),
                                  [](const FfmpegReport::StreamTally& t) { return t.Stream == 0; });
  ASSERT_NE(video, pictures.Tallies.end());
  EXPECT_EQ(video->Kind, "video");
  EXPECT_EQ(video->Packets, 10);
  EXPECT_EQ(video->Frames, 10);

  ASSERT_EQ(record.Outputs.size(), 2);
  EXPECT_EQ(record.Output(0)->Muxer, "matroska");
  EXPECT_TRUE(record.Output(0)->HoldsTime);
  EXPECT_EQ(record.Output(1)->Muxer, "image2");
  EXPECT_FALSE(record.Output(1)->HoldsTime);
  EXPECT_TRUE(record.OutputHoldsTime());
  // Its sound at 8000 Hz, in packets of at most 4096 samples.
  ASSERT_TRUE(record.LongestSoundPacket);
  EXPECT_NEAR(*record.LongestSoundPacket, 4096.0 / 8000, 1e-9);
  ASSERT_TRUE(record.LongestFrameInterval);
  EXPECT_NEAR(*record.LongestFrameInterval, 0.1, 1e-9);
}

// A file's tags and chapters written out as text hold no stream: ffmpeg's
// statistics show the output file without one, and its header is all of it.
// That is no output that got nothing, unlike one whose stream stayed empty.
TEST_F(FfmpegReportTest, AnOutputOfTagsAloneIsNotToldEmpty) {
  const QString memo = Folder() + "/memo.mka";
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=1",
                                         "-metadata", "title=Nota", memo}),
            0);
  const QString report = Folder() + "/report.log";
  const QString tags = Folder() + "/memo.ffmeta";
  Run({"-nostdin", "-i", memo, "-f", "ffmetadata", "-y", tags}, report, FfmpegReport::VerboseLevel);
  const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(report);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->Report.Summarised());
  EXPECT_FALSE(read->Report.OutputEmpty()) << Written(report);
  QFile written(tags);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().contains("title=Nota"));
}

// A transport stream with MPEG audio, as television recordings are, is one
// that ffmpeg's movie source stops reading at its first sound; ffmpeg names
// the graph it read and still ends with 0. Read directly the clip is whole,
// a clip cut short only has ffmpeg warn of a flawed last picture, two
// recordings joined byte to byte only have it warn of flawed packets where
// the stream's counters jump, and a raw stream it cannot seek in only has it
// say so before it decodes up to the start.
TEST_F(FfmpegReportTest, AnInputReadOnlyPartlyIsToldFromAFlawedFrame) {
  const QString clip = Folder() + "/recording.ts";
  ASSERT_EQ(
      QProcess::execute(
          "ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f",
                     "lavfi", "-i", "sine", "-t", "6", "-c:v", "mpeg2video", "-c:a", "mp2", clip}),
      0);
  QFile whole(clip);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  const QString cut = WriteFile("cut.ts", bytes.left(bytes.size() / 2));
  const QString joined = WriteFile("joined.ts", bytes + bytes);
  // A raw picture stream has no index: a start in it is reached by decoding.
  const QString raw = Folder() + "/camera.h264";
  ASSERT_EQ(
      QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                   "testsrc=size=160x120:rate=25:d=3", "-c:v", "libx264", raw}),
      0);
  const QString graph = "movie=filename=" + FfmpegValues::FilterGraphValue(clip) +
                        ":s=0+1[v][a];[v]null[out0];[a]asetpts=PTS-STARTPTS[out1]";
  struct Case {
    const char* name;
    QStringList input;
    bool failed;
  } cases[] = {
      {"through a movie graph", {"-f", "lavfi", "-i", graph}, true},
      {"directly", {"-i", clip}, false},
      {"cut short", {"-i", cut}, false},
      {"joined to itself", {"-i", joined}, false},
      {"started where it cannot seek", {"-ss", "1", "-i", raw}, false},
  };
  const QString report = Folder() + "/report.log";
  for (const Case& c : cases) {
    const QStringList arguments = QStringList{"-nostdin"} << c.input << "-y"
                                                          << Folder() + "/out.mkv";
    Run(arguments, report, FfmpegReport::VerboseLevel);
    const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(report);
    ASSERT_TRUE(read) << c.name;
    EXPECT_TRUE(read->Report.Summarised()) << c.name;
    EXPECT_EQ(read->Record.InputReadFailed(), c.failed)
        << c.name << "\n"
        << Written(report);
  }
}

// ffmpeg writes a tag's name and a file's name as they are, line breaks and
// all: lines of such a name that pose as ffmpeg's own (a length, a header,
// the mapping) or end its description early leave the input's length
// unknown, since the real ones still follow. A tag whose lines stay within
// the description changes nothing.
TEST_F(FfmpegReportTest, NamesThatPoseAsFfmpegsLinesLeaveTheLengthUnknown) {
  const auto clip = [this](const QString& name, const QString& tag) {
    const QString path = Folder() + "/" + name;
    EXPECT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=6",
                                           "-c:a", "pcm_s16le", "-metadata", tag, path}),
              0);
    return path;
  };
  const QString shortLength = "  Duration: 00:00:01.00, start: 0.000000, bitrate: 1 kb/s";
  const struct {
    const char* name;
    QString file;
    bool oneWay;
  } cases[] = {
      {"a plain tag", clip("plain.nut", "comment=Concierto"), true},
      {"a tag over two lines", clip("lines.nut", "Comentario\n    segunda línea=uno\ndos"), true},
      {"a tag's name posing as a length", clip("length.nut", "x\n" + shortLength + "=v"), false},
      {"a tag's name whose second line ends the description",
       clip("ends.nut", "Comentario\nsegunda línea=uno"), false},
      {"a length and a line that ends the description",
       clip("ended.nut", "x\n" + shortLength + "\nfin=v"), false},
      {"a length and the header of another input",
       clip("header.nut", "x\n" + shortLength + "\nInput #1, nut, from 'y':=v"), false},
      {"the mapping", clip("mapping.nut", "x\nStream mapping:\n  Stream #0:0 -> #0:0 (copy)=v"),
       false},
      {"a file's name posing as a length",
       clip("a':\n  Duration: 00:00:01.00, start: 0.000000\nb.nut", "comment=Concierto"), false},
  };
  const QString report = Folder() + "/report.log";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // As a conversion runs it: every message with its level.
    Run({"-nostdin", "-i", c.file, "-c", "copy", "-f", "null", "-", "-loglevel", "+level"}, report);
    const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(report);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Record.ReadsOneWay, c.oneWay) << Written(report);
    const std::optional<double> length = InputLength(read->Record, 0);
    if (c.oneWay) {
      ASSERT_TRUE(length);
      EXPECT_NEAR(*length, 6, 0.05);
    } else {
      EXPECT_FALSE(length) << *length;
    }
  }
}

// A quiet recording into a full disk: what the user is shown is the end of
// the report, which at the verbose level ends in ffmpeg's statistics. Without
// them it ends in ffmpeg's summary and messages, as the info level's
// report does.
TEST_F(FfmpegReportTest, WithoutItsStatisticsAVerboseReportEndsInFfmpegsMessages) {
  QString ends[2];
  const int levels[2] = {FfmpegReport::InfoLevel, FfmpegReport::VerboseLevel};
  for (int k = 0; k < 2; ++k) {
    const QString report = Folder() + "/report.log";
    Run({"-nostdin", "-loglevel", "quiet", "-f", "lavfi", "-i", "sine=d=1", "-y", "-f", "matroska",
         "/dev/full"},
        report, levels[k]);
    const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(report);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->Report.WriteFailed());
    ends[k] = read->End;
  }
  EXPECT_TRUE(ends[1].contains("muxing overhead")) << ends[1].toStdString();
  EXPECT_TRUE(ends[1].endsWith("Error closing file /dev/full: No space left on device\n"))
      << ends[1].toStdString();
  EXPECT_FALSE(ends[1].contains("Total:")) << ends[1].toStdString();
  EXPECT_FALSE(ends[1].contains("Statistics:")) << ends[1].toStdString();
  EXPECT_EQ(ends[1].section('\n', -3), ends[0].section('\n', -3));
}

using ChattyReport::kAddressSanitizer;


// A chatty run's report, tens of MB of debugging lines, timestamps and ever
// new warnings around the description, the damage met and the statistics:
// what a reading keeps stays small, it still tells all it told, and the
// process's memory hardly grows while it reads.
TEST_F(FfmpegReportTest, ALargeReportIsReadLineByLineInLittleMemory) {
  const QString path = Folder() + "/chatty.log";
  ASSERT_TRUE(ChattyReport::Write(path, 45 << 20,
                                  "[error] Error closing file out.mkv: No space left on device\n"));
  ASSERT_GT(QFileInfo(path).size(), 40 << 20);
  const ChattyReport::PeakMemory peak;
  const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(path);
  const qint64 growth = peak.Growth();
  ASSERT_TRUE(read);
  EXPECT_LT(ChattyReport::KeptBytes(*read), 16 << 10);
  EXPECT_EQ(DamagedInputs(read->Record.Damage), QList<int>{0});
  EXPECT_EQ(InputLength(read->Record, 0), 10);
  EXPECT_TRUE(read->Report.Summarised());
  EXPECT_TRUE(read->Report.WriteFailed());
  EXPECT_EQ(read->Report.OutputSeconds(), 1);
  EXPECT_TRUE(read->End.endsWith("Error closing file out.mkv: No space left on device\n"))
      << read->End.toStdString();
  if (kAddressSanitizer)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back: the process's size tells nothing";
  if (!peak.Measures()) GTEST_SKIP() << "the peak memory cannot be brought down here";
  EXPECT_LT(growth, 16 << 10) << "KB more at the peak";
}

// A file of many chapters: ffmpeg lists each, with its tags, in its
// description of the input and again of the output, and a reading keeps
// none of it: the report of a file of two chapters grown to 600,000 in both
// (a 130 MB report) reads the same as the file's own, in a few MB.
TEST_F(FfmpegReportTest, ChaptersAndTagsHoweverManyCostTheReadingNothing) {
  const QString tags = Folder() + "/chapters.txt";
  QFile tagFile(tags);
  ASSERT_TRUE(tagFile.open(QIODevice::WriteOnly));
  tagFile.write(";FFMETADATA1\ntitle=Concierto\n"
                "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=500\ntitle=Uno\n"
                "[CHAPTER]\nTIMEBASE=1/1000\nSTART=500\nEND=1000\ntitle=Dos\n");
  tagFile.close();
  const QString clip = Folder() + "/chapters.mkv";
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=1",
                                         "-i", tags, "-map_metadata", "1", "-map_chapters", "1",
                                         "-c:a", "pcm_s16le", clip}),
            0);
  const QString report = Folder() + "/report.log";
  // As a conversion runs it: every message with its level.
  Run({"-nostdin", "-i", clip, "-f", "null", "-", "-loglevel", "+level"}, report,
      FfmpegReport::VerboseLevel);
  const std::optional<FfmpegReport::Reading> own = FfmpegReport::Read(report);
  ASSERT_TRUE(own);
  ASSERT_EQ(InputLength(own->Record, 0), 1.0) << Written(report);
  QFile written(report);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = written.readAll().split('\n');
  written.close();
  // The second chapter's three lines, repeated with ever new numbers and titles.
  const QString grown = Folder() + "/grown.log";
  QFile grownFile(grown);
  ASSERT_TRUE(grownFile.open(QIODevice::WriteOnly));
  int chapterLists = 0;
  for (qsizetype k = 0; k < lines.size(); ++k) {
    grownFile.write(lines[k] + (k + 1 < lines.size() ? "\n" : ""));
    if (!lines[k].contains(" Chapter #0:1: ") || k + 2 >= lines.size()) continue;
    ++chapterLists;
    grownFile.write(lines[k + 1] + '\n' + lines[k + 2] + '\n');
    k += 2;
    QByteArray block;
    for (int chapter = 2; chapter < 600000; ++chapter) {
      const QByteArray number = QByteArray::number(chapter);
      block += QByteArray(lines[k - 2]).replace(" Chapter #0:1: ", " Chapter #0:" + number + ": ") +
               '\n' + lines[k - 1] + '\n' + lines[k] + ' ' + number + '\n';
      if (block.size() > (1 << 20)) grownFile.write(std::exchange(block, {}));
    }
    grownFile.write(block);
  }
  grownFile.close();
  ASSERT_EQ(chapterLists, 2) << Written(report);
  ASSERT_GT(QFileInfo(grown).size(), 100 << 20);
  const ChattyReport::PeakMemory peak;
  const std::optional<FfmpegReport::Reading> read = FfmpegReport::Read(grown);
  const qint64 growth = peak.Growth();
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, *own);
  if (kAddressSanitizer)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back: the process's size tells nothing";
  if (!peak.Measures()) GTEST_SKIP() << "the peak memory cannot be brought down here";
  EXPECT_LT(growth, 16 << 10) << "KB more at the peak";
}

// A report read a piece at a time while ffmpeg writes it reads as it reads
// whole once ffmpeg has ended, wherever the pieces fall (within a line,
// within a character), and the run leaves nothing of it to read.
TEST_F(FfmpegReportTest, AReportReadAsFfmpegWritesItReadsAsItReadsWhole) {
  const QString report = Folder() + "/report.log";
  const QString tags = Folder() + "/tags.txt";
  QFile tagFile(tags);
  ASSERT_TRUE(tagFile.open(QIODevice::WriteOnly));
  tagFile.write(";FFMETADATA1\ntitle=caf\xc3\xa9\n");
  tagFile.close();
  const QString memo = Folder() + "/memo.mkv";
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                         "testsrc=size=32x24:rate=500", "-i", tags, "-map_metadata",
                                         "1", "-t", "4", "-c:v", "mpeg4", memo}),
            0);
  // Each picture's line from the filter: several MB of report, while ffmpeg runs.
  CommandLine::Command command{
      "/usr/bin/ffmpeg",
      {"-nostdin", "-i", memo, "-vf", "showinfo", "-f", "null", "-", "-loglevel", "+level"}};
  command.environment << FfmpegReport::EnvironmentEntry(report, FfmpegReport::VerboseLevel);
  FfmpegReport::Follower follower(report);
  const ToolRunner::RunOutcome run =
      ToolRunner::RunCaptured({.pipeline = {command},
                               .workDir = Folder(),
                               .follow = [&follower] { return follower.ReadPiece(); }});
  ASSERT_EQ(run.result, ToolRunner::RunResult::Ran);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_GT(QFileInfo(report).size(), FfmpegReport::Follower::PieceBytes);
  EXPECT_FALSE(follower.ReadPiece()) << "the run left some of the report unread";
  const std::optional<FfmpegReport::Reading> followed = follower.Finish();
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed, FfmpegReport::Read(report));
  EXPECT_EQ(InputLength(followed->Record, 0), 4.0);
  // The same bytes met by a follower as they grow, cut in a character and in a line.
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();
  const qsizetype inCharacter = bytes.indexOf("caf\xc3\xa9") + 4;
  ASSERT_GE(inCharacter, 4) << bytes.left(4096).toStdString();
  const QString growing = Folder() + "/growing.log";
  FfmpegReport::Follower grows(growing);
  EXPECT_FALSE(grows.ReadPiece()) << "a report not yet made";
  QFile growingFile(growing);
  ASSERT_TRUE(growingFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  for (const qsizetype cut : {inCharacter, bytes.size() / 2, bytes.size()}) {
    growingFile.write(bytes.first(cut).sliced(growingFile.size()));
    EXPECT_TRUE(grows.ReadPiece()) << "at " << cut;
    while (grows.ReadPiece()) {
    }
  }
  growingFile.close();
  EXPECT_EQ(grows.Finish(), followed);
  EXPECT_FALSE(FfmpegReport::Follower("").Finish());
}

// Each step's report has a name of its own in the log's folder, so that the
// one before it is removed aside while the next step runs; the folder goes
// with the last report when the log is removed, or else with the log.
TEST_F(FfmpegReportTest, EachStepsReportHasItsOwnNameAndTheFolderGoesWithTheLog) {
  const QString one = Tone("one.wav", "1");
  const QString two = Tone("two.wav", "2");
  const auto reportOf = [](const CommandLine::Command& command) {
    return command.environment.filter("FFREPORT=").value(0).section("file='", 1).section(
        "':level=", 0, 0);
  };
  const auto nullCommand = [](const QString& input) {
    return CommandLine::Command{"/usr/bin/ffmpeg", {"-nostdin", "-i", input, "-f", "null", "-"}};
  };
  QString folder;
  {
    FfmpegReport::Log log(FfmpegReport::VerboseLevel);
    QStringList reports;
    for (const QString& input : {one, two}) {
      CommandLine::Command command = nullCommand(input);
      log.Attach(command, true);
      reports << reportOf(command);
      const ToolRunner::RunOutcome run =
          ToolRunner::RunCaptured({.pipeline = {command}, .workDir = Folder()});
      ASSERT_EQ(run.result, ToolRunner::RunResult::Ran);
      const std::optional<FfmpegReport::Reading> read = log.Read();
      ASSERT_TRUE(read);
      EXPECT_EQ(InputLength(read->Record, 0), input == one ? 1.0 : 2.0);
    }
    ASSERT_NE(reports[0], reports[1]);
    folder = QFileInfo(reports[0]).path();
    EXPECT_EQ(QFileInfo(reports[1]).path(), folder);
    EXPECT_TRUE(FileServices::FileExists(reports[1]));
    log.Remove();
    EXPECT_FALSE(FileServices::NameTaken(folder)) << "the reports' folder stayed";
    CommandLine::Command after = nullCommand(one);
    log.Attach(after);
    EXPECT_TRUE(after.environment.isEmpty()) << "a report asked for after its folder went";
    EXPECT_FALSE(log.Read());
  }
  {
    FfmpegReport::Log log;
    CommandLine::Command command = nullCommand(one);
    log.Attach(command);
    folder = QFileInfo(reportOf(command)).path();
    ToolRunner::RunCaptured({.pipeline = {command}, .workDir = Folder()});
    EXPECT_TRUE(FileServices::FileExists(reportOf(command)));
  }
  EXPECT_FALSE(FileServices::NameTaken(folder)) << "the log left its folder";
}

// A report reads the same wherever the pieces it comes in fall. A tag in
// Latin-1 whose last byte ends a piece keeps the line break after it, and
// with it the input's length on the next line.
TEST_F(FfmpegReportTest, AReportReadsTheSameWhereverItsPiecesFall) {
  const QString tags = Folder() + "/tags.txt";
  QFile tagFile(tags);
  ASSERT_TRUE(tagFile.open(QIODevice::WriteOnly));
  tagFile.write(";FFMETADATA1\ntitle=caf\xe9\n");
  tagFile.close();
  const QString memo = Folder() + "/memo.wav";
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=2", "-i",
                                         tags, "-map_metadata", "1", "-fflags", "+bitexact", memo}),
            0);
  const QString report = Folder() + "/report.log";
  Run({"-nostdin", "-i", memo, "-y", Folder() + "/out.mka"}, report, FfmpegReport::VerboseLevel);
  QFile reportFile(report);
  ASSERT_TRUE(reportFile.open(QIODevice::ReadOnly));
  const QByteArray written = reportFile.readAll();
  reportFile.close();
  const qsizetype tagEnd = written.indexOf("caf\xe9\n") + 3;
  ASSERT_GE(tagEnd, 3) << written.toStdString();
  // Empty lines before it put the tag's last byte at the end of the file's first 64 KB.
  const QByteArray bytes = QByteArray(65535 - tagEnd, '\n') + written;
  FfmpegReport::Reader whole;
  whole.Add(bytes);
  const FfmpegReport::Reading expected = whole.Finish();
  EXPECT_EQ(InputLength(expected.Record, 0), 2.0) << written.toStdString();
  ASSERT_TRUE(reportFile.open(QIODevice::WriteOnly));
  reportFile.write(bytes);
  reportFile.close();
  EXPECT_EQ(FfmpegReport::Read(report), expected);
  for (const qsizetype piece : {1, 2, 3, 7, 4096}) {
    FfmpegReport::Reader pieces;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
      pieces.Add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    EXPECT_EQ(pieces.Finish(), expected) << "pieces of " << piece << " bytes";
  }
}

// A line ffmpeg might be made to write by a name or a tag, built to be
// searched again and again (a source's tag of ever more " @ " that never
// closes, the head of an input whose name repeats ", from '"), and a tag of
// 20 MB come in pieces of 64 KiB: each costs its reading no more than
// ordinary lines of its size, and reads as it reads whole. The cost is the
// thread's processor time, which a busy machine does not stretch; a line
// read again for each of its characters costs thousands of times more.
TEST(FfmpegReportText, ALineCostsItsReadingItsLengthWhateverItHolds) {
  // Each as long as the head of a line that a reading reads.
  const int repeats = FfmpegConsole::Report::LineHeadLength / 3 - 20;
  const QByteArray searched[] = {
      "[" + QByteArray(" @ ").repeated(repeats) + "\n",
      "[h264 @ 0x1] [" + QByteArray(" @ ").repeated(repeats) + "] [error] x\n",
      "[info] Input #0, wav, from '" + QByteArray("a, from '").repeated(repeats / 3) + "\n",
      "[info] Output #0, " + QByteArray("b, to '").repeated(repeats / 3) + "c\n",
  };
  const QByteArray title =
      "[info]     title           : " + QByteArray(20 << 20, 'y') + "\n[info]   Duration: 00:00:02.00\n";
  QByteArray ordinary;
  for (int k = 0; ordinary.size() < std::ssize(searched) * repeats * 3; ++k)
    ordinary += "[mpeg4 @ 0x55d0c4a8e240] [error] ac-tex damaged at " + QByteArray::number(k) +
                "\n[info] frame=" + QByteArray::number(k) + " time=00:00:01.00\r";
  const auto read = [](const QByteArray& bytes, qsizetype piece) {
    FfmpegReport::Reader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
      reader.Add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    return reader.Finish();
  };
  const auto cpuSeconds = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
  };
  double start = cpuSeconds();
  read(ordinary, 7);
  const double ordinaryCost = cpuSeconds() - start;
  start = cpuSeconds();
  QList<FfmpegReport::Reading> readings;
  for (const QByteArray& line : searched) readings << read(line, 7);
  readings << read(title, 64 << 10);
  const double searchedCost = cpuSeconds() - start;
  EXPECT_LT(searchedCost, 4 * ordinaryCost + 0.05)
      << "s for lines that take " << ordinaryCost << " s as ordinary lines";
  for (qsizetype k = 0; k < std::ssize(searched); ++k)
    EXPECT_EQ(readings[k], read(searched[k], searched[k].size())) << "line " << k;
  EXPECT_EQ(readings.last(), read(title, title.size()));
  EXPECT_EQ(InputLength(readings.last().Record, 0), std::nullopt);
  EXPECT_TRUE(readings[1].End.endsWith("] x\n")) << readings[1].End.toStdString();
}

// Level tags go, whether the line starts with one or it follows the tags
// of the message's source; a status line ended by a lone CR is a line, and
// lines ended by CR LF are the same lines.
TEST(FfmpegReportText, LinesLoseTheirLevelTagAndEndInLf) {
  struct Case {
    QString report, text;
  } cases[] = {
      {"[info] Stream mapping:\n[info]   Stream #0:0 -> #0:0\n",
       "Stream mapping:\n  Stream #0:0 -> #0:0\n"},
      {"[info] Stream mapping:\r\n[info]   Stream #0:0 -> #0:0\r\n",
       "Stream mapping:\n  Stream #0:0 -> #0:0\n"},
      {"[info] size=  0kB time=00:00:00.00\r[error] Error writing trailer of x.mp3: err\n",
       "size=  0kB time=00:00:00.00\nError writing trailer of x.mp3: err\n"},
      {"[mp3 @ 0x55d0] [error] Error closing file\n", "[mp3 @ 0x55d0] Error closing file\n"},
      {"[out#0/mp3 @ 0x1] [aost#0:0 @ 0x2] [warning] w\n",
       "[out#0/mp3 @ 0x1] [aost#0:0 @ 0x2] w\n"},
      {"[a @ b[c] [warning] w\n", "[a @ b[c] w\n"},
      // Not a level, or not where a level stands: the text stays.
      {"[loud] x\nsay [error] y\n", "[loud] x\nsay [error] y\n"},
      {"[x] [a @ b] [error] e\n[a @ b]x [error] e\n[a@b] [error] e\n[ @ [error] e\n",
       "[x] [a @ b] [error] e\n[a @ b]x [error] e\n[a@b] [error] e\n[ @ [error] e\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FfmpegReport::ConsoleText(c.report), c.text) << c.report.toStdString();
  EXPECT_EQ(FfmpegReport::WithoutLevelTags("[info] a\n\n[x @ y] [error] b\n[debug] c"),
            "a\n\n[x @ y] b\nc");
}

TEST(FfmpegReportText, ATaggedWriteErrorIsAWriteFailure) {
  FfmpegConsole::Report read;
  read.Add(FfmpegReport::ConsoleText(
      "[info] size=  60kB\r[error] Error writing trailer of out.mp3: File too large\n"));
  EXPECT_TRUE(read.WriteFailed());
}

// Where ffmpeg met damage while reading an input: an error or worse from the
// input's demuxer or one of its decoders, ffmpeg's own error naming the
// input or one of its streams, or its warning of a corrupt packet or frame
// of the input, or a sound or picture stream whose codec it cannot tell;
// never the output's side, a warning of anything else, nor a short last
// packet of raw PCM sound read alone or in a WAV whose header gives no size
// (one that gives a size was cut, and so was an AVI's, which sizes its
// chunks).
TEST(FfmpegReportText, DamageIsTheInputsErrorsAndCorruptPacketsOrFrames) {
  const QString head =
      "[info] Input #0, matroska,webm, from 'a.mkv':\n"
      "[info]   Duration: 00:00:10.00, start: 0.000000, bitrate: 51 kb/s\n"
      "[info]   Stream #0:0: Video: h264 (High), yuv420p, 160x120, 25 fps, 25 tbr, 1k tbn\n"
      "[info]   Stream #0:1: Audio: vorbis, 44100 Hz, mono, fltp\n"
      "[wav @ 0x5c] [warning] Ignoring maximum wav data size, file may be invalid\n"
      "[info] Input #1, wav, from 'b.wav':\n"
      "[info]   Duration: 00:00:06.00, bitrate: 705 kb/s\n"
      "[info]   Stream #1:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, mono, s16\n"
      "[info] Input #2, mp3, from 'c.mp3':\n"
      "[info]   Duration: 00:00:06.00, start: 0.025057, bitrate: 35 kb/s\n"
      "[info]   Stream #2:0: Audio: mp3, 44100 Hz, mono, fltp, 35 kb/s\n"
      "[info] Stream mapping:\n"
      "[info]   Stream #0:0 -> #0:0 (h264 (native) -> h264 (libx264))\n"
      "[info]   Stream #1:0 -> #0:1 (pcm_s16le (native) -> aac (native))\n"
      "[info]   Stream #2:0 (mp3float) -> amix\n"
      "[info] Output #0, mp4, to 'out.mp4':\n"
      "[info]   Stream #0:0: Video: h264, yuv420p, 160x120, q=2-31, 25 fps, 12800 tbn\n";
  struct Case {
    QString message;
    QList<int> damaged;
  } cases[] = {
      {"", {}},
      {"[matroska,webm @ 0x55] [error] Length 6 indicated by an EBML number's first byte 0x02 at "
       "pos 4821 (0x12d5) exceeds max length 4.\n",
       {0}},
      {"[matroska,webm @ 0x55] [error] Element at 0x989f ending at 0x1bcaa2 exceeds containing "
       "master element ending at 0xfb21\n",
       {0}},
      {"[h264 @ 0x56] [error] error while decoding MB 6 5, bytestream -6\n", {0}},
      {"[warning] a.mkv: corrupt decoded frame in stream 0\n", {0}},
      {"[mp3float @ 0x57] [error] Header missing\n", {2}},
      {"[error] Error while decoding stream #2:0: Invalid data found when processing input\n", {2}},
      {"[mp3 @ 0x58] [fatal] something fatal\n", {2}},
      {"[error] c.mp3: Invalid data found when processing input\n", {2}},
      // A short last packet of raw sound lacks nothing; of anything else it does.
      {"[warning] b.wav: corrupt input packet in stream 0\n", {}},
      {"[warning] a.mkv: corrupt input packet in stream 1\n", {0}},
      {"[info] Input #3, wav, from 'e.wav':\n"
       "[info]   Duration: 00:00:03.60, bitrate: 705 kb/s\n"
       "[info]   Stream #3:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, mono, s16\n"
       "[warning] e.wav: corrupt input packet in stream 0\n",
       {3}},
      {"[info] Input #3, s16le, from 'e.pcm':\n"
       "[info]   Duration: 00:00:03.60, bitrate: 705 kb/s\n"
       "[info]   Stream #3:0: Audio: pcm_s16le, 44100 Hz, mono, s16, 705 kb/s\n"
       "[warning] e.pcm: corrupt input packet in stream 0\n",
       {}},
      {"[info] Input #3, avi, from 'e.avi':\n"
       "[info]   Duration: 00:00:02.40, start: 0.000000, bitrate: 1725 kb/s\n"
       "[info]   Stream #3:0: Video: mjpeg (Baseline) (MJPG / 0x47504A4D), yuvj444p, 320x240, "
       "25 fps\n"
       "[info]   Stream #3:1: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, mono, s16\n"
       "[warning] e.avi: corrupt input packet in stream 1\n",
       {3}},
      // Warnings that are not of damage, and the output's side.
      {"[mp3 @ 0x58] [warning] Estimating duration from bitrate, this may be inaccurate\n", {}},
      {"[h264 @ 0x56] [warning] concealing errors\n", {}},
      {"[libx264 @ 0x59] [error] broken ffmpeg default settings\n", {}},
      {"[mp4 @ 0x5a] [error] Application provided invalid timestamps\n", {}},
      {"[error] Error writing trailer of out.mp4: No space left on device\n", {}},
      {"[info] a.mkv: corrupt decoded frame in stream 0\n", {}},
      {"[matroska,webm @ 0x55] [error] one\n[mp3float @ 0x57] [error] two\n", {0, 2}},
      // A warning that a packet or frame is corrupt, cut or lost, in its
      // part's own words, from the input's demuxer or decoders or ffmpeg.
      {"[matroska,webm @ 0x55] [warning] Packet corrupt (stream = 1, dts = 136).\n", {0}},
      {"[h264 @ 0x56] [warning] corrupted macroblock 3 4 (total_coeff=-1)\n", {0}},
      {"[mp3 @ 0x58] [warning] Truncating packet of size 1044 to 522\n", {2}},
      {"[mp3float @ 0x57] [warning] Missing frames, sync lost\n", {2}},
      {"[matroska,webm @ 0x55] [warning] Dropping invalid packet from start of the stream\n", {0}},
      {"[warning] c.mp3: corrupt input packet in stream 0\n", {2}},
      {"[wav @ 0x5c] [warning] Packet corrupt (stream = 0, dts = NOPTS).\n", {}},
      {"[mpegts @ 0x5b] [warning] Packet corrupt (stream = 0, dts = 40).\n", {}},
      {"[matroska,webm @ 0x55] [info] Packet corrupt (stream = 1, dts = 136).\n", {}},
      // A sound or picture stream whose codec ffmpeg cannot tell, though it
      // only warns; not a data stream (a camera's timecode).
      {"[info] Input #3, mov,mp4,m4a,3gp,3g2,mj2, from 'd.mp4':\n"
       "[info]   Stream #3:0[0x1](und): Video: h264 (High), yuv420p, 160x120, 25 fps\n"
       "[info]   Stream #3:1[0x2](und): Audio: none, 0 channels (default)\n",
       {3}},
      {"[info] Input #3, mov,mp4,m4a,3gp,3g2,mj2, from 'd.mp4':\n"
       "[info]   Stream #3:0[0x1](und): Video: none (xvid / 0x64697678), 160x120\n",
       {3}},
      {"[info] Input #3, mov,mp4,m4a,3gp,3g2,mj2, from 'd.mov':\n"
       "[info]   Stream #3:0[0x1](und): Video: h264 (High), yuv420p, 160x120, 25 fps\n"
       "[info]   Stream #3:1[0x2](eng): Data: none (tmcd / 0x64636D74)\n",
       {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DamagedInputs(RecordOf(head + c.message).Damage), c.damaged)
        << c.message.toStdString();
}

// Inputs read by a demuxer and decoders of one name (clips joined through a
// graph) are told apart where the report can: a decoder's error that
// ffmpeg's own next line names the input of (an error while decoding it, or
// a frame of it made with the damage hidden) is that input's, and so is every
// later line of that decoder; one it names none for may be of any of them.
// A demuxer's damage that nothing lays on one input is left unplaced among
// them; ffmpeg's own line naming an input is that input's.
TEST(FfmpegReportText, DamageAmongInputsReadAlikeIsLaidWhereTheReportTellsIt) {
  const QString head =
      "[info] Input #0, matroska,webm, from 'a.mkv':\n"
      "[info]   Duration: 00:00:03.00, start: 0.000000, bitrate: 51 kb/s\n"
      "[info]   Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p, 320x240, 10 fps\n"
      "[info]   Stream #0:1: Audio: aac (LC), 8000 Hz, mono, fltp\n"
      "[info] Input #1, matroska,webm, from 'b.mkv':\n"
      "[info]   Duration: 00:00:12.00, start: 0.000000, bitrate: 51 kb/s\n"
      "[info]   Stream #1:0: Video: mpeg4 (Simple Profile), yuv420p, 160x120, 10 fps\n"
      "[info]   Stream #1:1: Audio: aac (LC), 8000 Hz, mono, fltp\n"
      "[info] Input #2, mp3, from 'c.mp3':\n"
      "[info]   Duration: 00:00:06.00, start: 0.025057, bitrate: 35 kb/s\n"
      "[info]   Stream #2:0: Audio: mp3, 8000 Hz, mono, fltp, 35 kb/s\n"
      "[info] Stream mapping:\n"
      "[info]   Stream #0:0 (mpeg4) -> scale:default\n"
      "[info]   Stream #0:1 (aac) -> aformat:default\n"
      "[info]   Stream #1:0 (mpeg4) -> scale:default\n"
      "[info]   Stream #1:1 (aac) -> aformat:default\n"
      "[info]   Stream #2:0 (mp3float) -> aformat:default\n"
      "[info]   concat -> Stream #0:0 (libx264)\n"
      "[info] Output #0, matroska, to 'out.mkv':\n"
      "[info]   Stream #0:0: Video: h264, yuv420p, 320x240, q=2-31, 10 fps, 1k tbn\n";
  const QString decoderError =
      "[aac @ 0x71] [error] decode_band_types: Input buffer exhausted before END element found\n";
  const QString demuxerLine = "[matroska,webm @ 0x62] [error] File ended prematurely\n";
  struct Case {
    const char* name;
    QString messages;
    QList<int> named;
    QList<QList<int>> unplaced;
  };
  const Case cases[] = {
      {"a demuxer's damage", demuxerLine, {}, {{0, 1}}},
      {"a decoder's error named by ffmpeg's next line, a demuxer's line between, and the "
       "decoder's later line",
       decoderError + demuxerLine +
           "[error] Error while decoding stream #1:1: Invalid data found when processing input\n" +
           "[aac @ 0x71] [warning] Missing frames, sync lost\n",
       {1},
       {{0, 1}}},
      {"a decoder's error named by nothing", decoderError, {0, 1}, {}},
      {"a decoder's error whose frame ffmpeg's next line names, made with the damage hidden",
       "[mpeg4 @ 0x72] [error] ac-tex damaged at 3 7\n"
       "[warning] b.mkv: corrupt decoded frame in stream 0\n"
       "[mpeg4 @ 0x72] [error] Error at MB: 290\n",
       {1},
       {}},
      {"a decoder's error before ffmpeg names another decoder's input",
       decoderError + "[error] Error while decoding stream #2:0: Invalid data\n",
       {0, 1, 2},
       {}},
      {"ffmpeg's own line naming the input", "[warning] b.mkv: corrupt input packet in stream 1\n",
       {1}, {}},
      {"a decoder no other input has", "[mp3float @ 0x73] [error] Header missing\n", {2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FfmpegReport::InputsDamage damage = RecordOf(head + c.messages).Damage;
    EXPECT_EQ(damage.Named, c.named);
    EXPECT_EQ(damage.Unplaced, c.unplaced);
    // Told together, as a single file's judging takes it.
    QList<int> together = c.named;
    for (const QList<int>& inputs : c.unplaced)
      for (int input : inputs)
        if (!together.contains(input)) together << input;
    for (int input = 0; input < 3; ++input)
      EXPECT_EQ(damage.Met(input), together.contains(input)) << input;
  }
}

// An input's length as its container states it, and whether the outputs
// took all of it: the start of a clock that starts late is taken off where
// the length reaches past it; an estimate from the bit rate, or a length
// measured between a transport stream's timestamps, is no statement; a
// stream not taken, subtitles or data leave the length not theirs.
TEST(FfmpegReportText, AnInputsStatedLengthAndWhetherTheOutputsTookAllOfIt) {
  const auto report = [](const QString& format, const QString& duration, const QString& streams,
                         const QString& mapping, const QString& before = QString()) {
    return before + "Input #0, " + format + ", from 'in':\n  Duration: " + duration + "\n" +
           streams + "Stream mapping:\n" + mapping + "Output #0, matroska, to 'out.mkv':\n";
  };
  const QString av =
      "  Stream #0:0: Video: h264 (High), yuv420p, 160x120, 25 fps\n"
      "  Stream #0:1: Audio: aac (LC), 44100 Hz, mono, fltp\n";
  const QString both =
      "  Stream #0:0 -> #0:0 (h264 (native) -> h264 (libx264))\n"
      "  Stream #0:1 -> #0:1 (aac (native) -> vorbis (libvorbis))\n";
  const QString soundOnly = "  Stream #0:1 -> #0:0 (aac (native) -> mp3 (libmp3lame))\n";
  const QString graph =
      "  Stream #0:0 (h264) -> scale:default (graph 0)\n"
      "  scale:default (graph 0) -> Stream #0:0 (libx264)\n"
      "  Stream #0:1 -> #0:1 (aac (native) -> vorbis (libvorbis))\n";
  const QString sound = "  Stream #0:0: Audio: opus, 48000 Hz, mono, fltp\n";
  const QString soundMapped = "  Stream #0:0 -> #0:0 (opus (native) -> mp3 (libmp3lame))\n";
  const QString cover = "  Stream #0:1: Video: mjpeg, yuvj444p, 160x120, 90k tbn (attached pic)\n";
  const QString subtitles = "  Stream #0:2: Subtitle: subrip\n";
  const QString avi =
      "  Stream #0:0: Video: mpeg4 (Simple Profile) (FMP4 / 0x34504D46), yuv420p, 160x120 [SAR "
      "1:1 DAR 4:3], 217 kb/s, 25 fps, 25 tbr, 25 tbn\n"
      "  Stream #0:1: Audio: mp3 (U[0][0][0] / 0x0055), 44100 Hz, mono, fltp, 64 kb/s\n";
  const QString aviBoth =
      "  Stream #0:0 -> #0:0 (mpeg4 (native) -> h264 (libx264))\n"
      "  Stream #0:1 -> #0:1 (mp3 (mp3float) -> vorbis (libvorbis))\n";
  struct Case {
    const char* name;
    QString text;
    std::optional<double> length;
    bool stated;
    QList<int> taken;
    bool all;
  } cases[] = {
      {"both streams", report("mov,mp4,m4a,3gp,3g2,mj2", "00:00:10.00, start: 0.000000", av, both),
       10, true, {0, 1}, true},
      {"through a graph", report("matroska,webm", "00:00:10.00, start: 0.000000", av, graph), 10,
       true, {0, 1}, true},
      {"sound alone", report("mov,mp4,m4a,3gp,3g2,mj2", "00:00:10.00, start: 0.000000", av,
                             soundOnly),
       10, true, {1}, false},
      {"a late clock in Ogg", report("ogg", "00:01:50.01, start: 100.000000", sound, soundMapped),
       10.01, true, {0}, true},
      {"a late clock in Matroska",
       report("matroska,webm", "10:00:06.00, start: 36000.000000", av, both), 6, true, {0, 1},
       true},
      {"a transport stream", report("mpegts", "00:50:09.97, start: 1.429089", av, both), 3009.97,
       false, {0, 1}, true},
      {"a transport stream at 10 h", report("mpegts", "00:00:06.00, start: 36000.0", av, both), 6,
       false, {0, 1}, true},
      {"an estimate",
       report("mp3", "00:00:24.70, start: 0.000000", sound, soundMapped,
              "[mp3 @ 0x55] Estimating duration from bitrate, this may be inaccurate\n"),
       24.7, false, {0}, true},
      {"no length", report("matroska,webm", "N/A, start: -0.007000", av, both), std::nullopt,
       false, {0, 1}, true},
      {"a cover beside the sound", report("mp3", "00:00:06.00, start: 0.025057", sound + cover,
                                          soundMapped),
       5.974943, true, {0}, true},
      {"an AVI with its index",
       report("avi", "00:00:04.05, start: 0.000000", avi, aviBoth),
       4.05,
       true,
       {0, 1},
       true},
      // ffmpeg reckons a picture stream's bit rate from the index alone.
      {"an AVI whose index is gone",
       report("avi", "00:00:03.94, start: 0.000000", QString(avi).remove(" 217 kb/s,"), aviBoth),
       3.94,
       false,
       {0, 1},
       true},
      {"subtitles taken too",
       report("matroska,webm", "00:00:15.00, start: 0.000000", av + subtitles,
              both + "  Stream #0:2 -> #0:2 (subrip (srt) -> ass (ssa))\n"),
       15, true, {0, 1, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FfmpegReport::Record record = RecordOf(c.text);
    const FfmpegReport::ReportedInput* input = record.Input(0);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->Length.has_value(), c.length.has_value());
    if (input->Length) {
      EXPECT_NEAR(*input->Length, *c.length, 1e-6);
    }
    EXPECT_EQ(input->LengthStated, c.stated);
    EXPECT_EQ(input->Taken, c.taken);
    EXPECT_EQ(input->TakesAllThatRuns, c.all);
  }
}

// How much sound ffmpeg decoded from an input of sound alone, by the
// samples its verbose statistics count against each stream's rate: the least
// of its streams; nothing beside moving pictures, nor for a stream copied.
TEST(FfmpegReportText, TheSoundDecodedFromAnInputOfSoundAlone) {
  const auto report = [](const QString& streams, const QString& statistics) {
    return "Input #0, flac, from 'a.flac':\n  Duration: 00:00:10.00, start: 0.000000\n" + streams +
           "Output #0, ogg, to 'out.ogg':\n  Stream #0:0: Audio: vorbis, 44100 Hz\n"
           "Input file #0 (a.flac):\n" +
           statistics + "  Total: 91 packets (119733 bytes) demuxed\n";
  };
  const QString flac = "  Stream #0:0: Audio: flac, 44100 Hz, mono, s16\n";
  const QString opus = "  Stream #0:1: Audio: opus, 48000 Hz, stereo, fltp\n";
  const QString pictures = "  Stream #0:1: Video: h264 (High), yuv420p, 160x120, 25 fps\n";
  const QString cover = "  Stream #0:1: Video: png, rgb24, 64x64, 90k tbn (attached pic)\n";
  const QString decoded =
      "  Input stream #0:0 (audio): 91 packets read (119733 bytes); 91 frames decoded (417960 "
      "samples); \n";
  const QString opusDecoded =
      "  Input stream #0:1 (audio): 400 packets read (9000 bytes); 400 frames decoded (384000 "
      "samples); \n";
  const QString copied = "  Input stream #0:0 (audio): 91 packets read (119733 bytes); \n";
  struct Case {
    const char* name;
    QString text;
    std::optional<double> seconds;
  } cases[] = {
      {"sound alone", report(flac, decoded), 417960.0 / 44100},
      {"two sounds, each at its own rate: the shorter", report(flac + opus, decoded + opusDecoded),
       8},
      {"one copied, one decoded", report(flac + opus, copied + opusDecoded), 8},
      {"beside a cover", report(flac + cover, decoded), 417960.0 / 44100},
      {"beside moving pictures", report(flac + pictures, decoded), std::nullopt},
      {"copied", report(flac, copied), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FfmpegReport::Record record = RecordOf(c.text);
    ASSERT_TRUE(record.Input(0));
    const std::optional<double> seconds = record.Input(0)->DecodedSoundSeconds;
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
    if (seconds) {
      EXPECT_NEAR(*seconds, *c.seconds, 1e-6);
    }
    EXPECT_EQ(record.Input(1), nullptr);
  }
}

// An AVI's streams timed by counting what the verbose statistics say was
// read: pictures at their rate, sound by the samples decoded; the longest
// tells, with the slack of its last packet and of the length's rounding.
// Nothing for another container, nor where a stream taken is not counted.
TEST(FfmpegReportText, WhatWasReadOfAnAviIsCountedFromItsPackets) {
  const auto report = [](const QString& format, const QString& mapping, const QString& statistics) {
    return "Input #0, " + format +
           ", from 'in':\n  Duration: 00:00:04.05, start: 0.000000, bitrate: 311 kb/s\n"
           "  Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p, 160x120, 217 kb/s, 29.97 fps, "
           "29.97 tbr, 29.97 tbn\n"
           "  Stream #0:1: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s\n"
           "Stream mapping:\n" +
           mapping + "Output #0, matroska, to 'out.mkv':\nInput file #0 (in):\n" + statistics +
           "  Total: 255 packets (141320 bytes) demuxed\n";
  };
  const QString both =
      "  Stream #0:0 -> #0:0 (mpeg4 (native) -> h264 (libx264))\n"
      "  Stream #0:1 -> #0:1 (mp3 (mp3float) -> vorbis (libvorbis))\n";
  const QString pictures = "  Stream #0:0 -> #0:0 (mpeg4 (native) -> h264 (libx264))\n";
  const QString soundCopied =
      "  Stream #0:0 -> #0:0 (mpeg4 (native) -> h264 (libx264))\n"
      "  Stream #0:1 -> #0:1 (copy)\n";
  const QString video =
      "  Input stream #0:0 (video): 100 packets read (108929 bytes); 100 frames decoded; \n";
  const QString sound =
      "  Input stream #0:1 (audio): 146 packets read (30510 bytes); 146 frames decoded (168192 "
      "samples); \n";
  const QString copied = "  Input stream #0:1 (audio): 155 packets read (32391 bytes); \n";
  const double pictureTime = 100 * 1001 / 30000.0;  // 29.97 fps is 30000/1001
  struct Case {
    const char* name;
    QString text;
    std::optional<double> seconds;
    double slack;
  } cases[] = {
      {"pictures and sound: the sound, longer", report("avi", both, video + sound),
       168192 / 44100.0, 1152 / 44100.0},
      {"pictures alone", report("avi", pictures, video), pictureTime, 0.5 * 1001 / 30000},
      {"sound copied", report("avi", soundCopied, video + copied), std::nullopt, 0},
      {"no statistics", report("avi", both, ""), std::nullopt, 0},
      {"not an AVI", report("matroska,webm", both, video + sound), std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FfmpegReport::Record record = RecordOf(c.text);
    ASSERT_TRUE(record.Input(0));
    const std::optional<FfmpegReport::CountedLength> counted = record.Input(0)->Counted;
    ASSERT_EQ(counted.has_value(), c.seconds.has_value());
    if (counted) {
      EXPECT_NEAR(counted->Seconds, *c.seconds, 1e-9);
      EXPECT_NEAR(counted->Slack, c.slack + 0.005 + 1e-4 * *c.seconds, 1e-9);
    }
  }
}

}  // namespace
