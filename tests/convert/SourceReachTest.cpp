// A source goes to the trash only when its output holds all of it: the real
// ffmpeg on media made here, some of it damaged as a bad disk sector or a
// stopped download leaves it, which ffmpeg reads only in part and still ends
// with 0.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <random>

#include "SourceReachFixture.h"

namespace {

// A cluster lost to a bad sector, or a file cut short, ends ffmpeg's reading
// early and ffmpeg ends with 0: alone or joined to a whole file, through the
// concat list or the decoding graph, the file gets one verdict. Its output
// holds what it holds and stays; the file stays and is listed with what was
// read of it, under the command that names the output. A whole file joined
// to it goes to the trash.
// One medium per test, so that each stays short on a busy machine.
class SourceReachMediumTest : public SourceReachTest, public ::testing::WithParamInterface<int> {};

TEST_P(SourceReachMediumTest, AFileReadOnlyInPartStaysAndIsListedAloneAndJoined) {
  struct Medium {
    const char* name;
    std::function<QString(const QString& folder)> make;  // the damaged file
    double total;                                        // what it holds whole
    // A whole file joined through the concat list, and one through the graph.
    std::function<QString(const QString&folder)> alike, unlike;
  };
  const auto clip = [this](const QString& name, const QString& size = "160x120") {
    return [this, name, size](const QString& folder) { return Clip(folder + name, 3, size); };
  };
  const auto song = [this](const QString& name, int rate) {
    return [this, name, rate](const QString& folder) {
      return Make(folder + name, {"-f", "lavfi", "-i", QString("sine=sample_rate=%1").arg(rate),
                                  "-t", "3", "-b:a", "128k"});
    };
  };
  const Medium media[] = {
      {"a cluster lost to a bad sector",
       [this](const QString& folder) { return DamagedClip(folder + "damaged.mkv"); }, 12,
       clip("whole.mkv"), clip("big.mkv", "320x240")},
      {"an MP4 with its index first, cut",
       [this](const QString& folder) {
         return Cut(
             Make(folder + "full/fast.mp4",
                  {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i", "sine",
                   "-t", "12", "-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"}),
             folder + "fast.mp4");
       },
       12,
       [this](const QString& folder) {
         return Make(folder + "whole.mp4",
                     {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                      "sine", "-t", "3", "-c:v", "libx264", "-c:a", "aac"});
       },
       clip("big.mkv", "320x240")},
      {"an MKV, cut",
       [this](const QString& folder) {
         return Cut(Clip(folder + "full/clip.mkv"), folder + "clip.mkv");
       },
       12, clip("whole.mkv"), clip("big.mkv", "320x240")},
      {"an MP3, cut",
       [this](const QString& folder) {
         return Cut(Make(folder + "full/song.mp3",
                         {"-f", "lavfi", "-i", "sine", "-t", "12", "-b:a", "128k"}),
                    folder + "song.mp3");
       },
       12, song("whole.mp3", 44100), song("other.mp3", 22050)},
  };
  // The concat demuxer places the file after a cut one at the length the
  // cut one's container claims: a cut first file leaves a gap of its own,
  // and the output still holds every picture and sound of the whole one,
  // which goes.
  enum Way { Alone, ListFirst, ListLast, GraphLast };
  int run = 0;
  const Medium& m = media[GetParam()];
  for (const Way way : {Alone, ListFirst, ListLast, GraphLast}) {
    const char* ways[] = {"alone", "first of a concat list", "last of a concat list",
                          "last of a decoding graph"};
    SCOPED_TRACE(std::string(m.name) + ", " + ways[way]);
    const QString folder = QString("in%1/").arg(++run);
    const QString damaged = m.make(folder);
    QString whole;
    QString output = Path("out/" + QFileInfo(damaged).completeBaseName() + ".mkv");
    if (way == Alone) {
      Convert({damaged});
    } else {
      whole = way == GraphLast ? m.unlike(folder) : m.alike(folder);
      output = Path(QString("out/joined%1.mkv").arg(run));
      Convert(way == ListFirst ? QStringList{damaged, whole} : QStringList{whole, damaged},
              QFileInfo(output).fileName());
    }
    QStringList described;
    for (const FailedStep& error : Errors()) described << error.File + ": " + error.Description;
    ASSERT_EQ(Errors().size(), 1) << described.join(QChar(10)).toStdString();
    const FailedStep listed = Errors()[0];
    EXPECT_EQ(listed.File, damaged);
    EXPECT_EQ(listed.Stage, "Convirtiendo");
    const std::optional<PartlyRead> read = ReadOf(listed.Description);
    ASSERT_TRUE(read) << listed.Description.toStdString();
    EXPECT_NEAR(read->total, m.total, 0.1);
    EXPECT_GT(read->read, 1);
    EXPECT_LT(read->read, m.total - 1.5);
    EXPECT_TRUE(listed.Command.endsWith(output)) << listed.Command.toStdString();
    EXPECT_GT(Duration(output), read->read - 0.5);
    EXPECT_TRUE(QFile::exists(damaged));
    EXPECT_EQ(Trashed(),
              whole.isEmpty() ? QStringList() : QStringList{QFileInfo(whole).fileName()});
    CloseProgress();
    EmptyTrash();
  }
}

std::string MediumName(const ::testing::TestParamInfo<int>& info) {
  static const char* const kNames[] = {"DamagedCluster", "CutMp4", "CutMkv", "CutMp3"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EachMedium, SourceReachMediumTest, ::testing::Range(0, 4), MediumName);

// One output of several files, each given to ffmpeg as an input: the
// pictures of a cut clip under a whole song. The cut clip stays, listed; the
// song goes. Given alone, the cut clip gets the same verdict. A picture and
// subtitles hold no time to fall short of: beside a song they go with it. A
// clip with a noisy sector, whose damage only its decoder meets, stays,
// listed, beside a song that goes.
TEST_F(SourceReachTest, AnOutputOfSeveralFilesKeepsTheOneReadInPart) {
  const QString pictures = Cut(
      Make("full/pictures.mkv",
           {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "12", "-c:v", "libx264"}),
      "in/pictures.mkv");
  const auto song = [this](const QString& name) {
    return Make("in/" + name, {"-f", "lavfi", "-i", "sine", "-t", "3"});
  };
  const QString picture =
      Make("in/picture.png", {"-f", "lavfi", "-i", "testsrc=size=320x240", "-frames:v", "1"});
  const QString subtitles =
      WriteFile("in/song.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nHola\r\n\r\n");
  QByteArray noise =
      Bytes(Make("full/noisy.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "10",
                                    "-c:v", "libx264"}));
  std::mt19937 random(5);
  for (qsizetype k = noise.size() / 2; k < noise.size() / 2 + 2048; ++k) noise[k] = char(random());
  const QString noisy = WriteFile("in/noisy.mp4", noise);
  // A song with a noisy sector whose frames FLAC's reader skips without a word.
  QByteArray flac = Bytes(Make("full/song.flac", {"-f", "lavfi", "-i", "sine=d=10"}));
  for (qsizetype k = flac.size() / 2; k < flac.size() / 2 + 4096; ++k) flac[k] = char(random());
  const QString noisySong = WriteFile("in/noisy.flac", flac);
  const QString wholeSong = Make("in/whole.flac", {"-f", "lavfi", "-i", "sine=d=10"});
  const auto clip = [this](const QString& name) {
    return Make("in/" + name, {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "10",
                               "-c:v", "libx264"});
  };
  struct Case {
    QStringList files;
    QString listed;  // the one read in part
    QStringList trashed;
    bool damaged = false;  // listed as kept for damage, not as read in part
  };
  const Case cases[] = {
      {{pictures, song("song.mp3")}, pictures, {"song.mp3"}},
      {{pictures}, pictures, {}},
      {{song("other.mp3"), picture, subtitles}, "", {"other.mp3", "picture.png", "song.srt"}},
      {{noisy, song("beside.mp3")}, noisy, {"beside.mp3"}, true},
      {{clip("clip.mkv"), wholeSong}, "", {"clip.mkv", "whole.flac"}},
      {{clip("other.mkv"), noisySong}, noisySong, {"other.mkv"}, true},
  };
  Conversion::State().Choices.OutputMode = OutputOneFile;
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.join(' ').toStdString());
    Session::State().OutputFile = Path(QString("out/together%1.mkv").arg(++run));
    Session::SetFiles(c.files);
    {
      ScriptedDialogs dialogs;
      Conversion::Convert("");
    }
    ASSERT_EQ(Errors().size(), c.listed.isEmpty() ? 0 : 1);
    if (c.damaged) {
      EXPECT_EQ(Errors()[0].File, c.listed);
      EXPECT_EQ(Errors()[0].Description, "Se conservó: ffmpeg encontró daños al leerlo");
      EXPECT_TRUE(QFile::exists(c.listed));
    } else if (!c.listed.isEmpty()) {
      EXPECT_EQ(Errors()[0].File, c.listed);
      const std::optional<PartlyRead> read = ReadOf(Errors()[0].Description);
      ASSERT_TRUE(read) << Errors()[0].Description.toStdString();
      EXPECT_NEAR(read->total, 12, 0.1);
      EXPECT_LT(read->read, 10);
      EXPECT_TRUE(QFile::exists(c.listed));
    }
    QStringList trashed = Trashed();
    trashed.sort();
    EXPECT_EQ(trashed, c.trashed);
    CloseProgress();
    EmptyTrash();
  }
}

// Two parts of a recording joined byte to byte hold twice what their
// container claims; ffmpeg reads the whole of them alone, but the concat
// demuxer, trusting the claim, loses the second part in a join: the output
// holds less than its files, and none of them goes. Where the parts meet,
// ffmpeg finds flawed packets: the recording is listed as damaged too.
TEST_F(SourceReachTest, AJoinThatLostPartOfItsFilesKeepsThemAll) {
  const QString part =
      Make("part.ts", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                       "sine", "-t", "2", "-c:v", "mpeg2video", "-c:a", "mp2"});
  const QString recording = WriteFile("in/recording.ts", Bytes(part) + Bytes(part));
  const QString other = WriteFile("in/other.ts", Bytes(part));
  Convert({recording, other}, "joined.mkv");
  ASSERT_EQ(Errors().size(), 2);
  EXPECT_EQ(Errors()[0].File, "<todos los archivos>");
  EXPECT_EQ(Errors()[1].File, recording);
  EXPECT_EQ(Errors()[1].Description, "Se conservó: ffmpeg encontró daños al leerlo");
  const std::optional<PartlyRead> read = ReadOf(Errors()[0].Description);
  ASSERT_TRUE(read) << Errors()[0].Description.toStdString();
  EXPECT_NEAR(read->total, 6, 0.2);
  EXPECT_LT(read->read, 5);
  EXPECT_TRUE(QFile::exists(Path("out/joined.mkv")));
  EXPECT_TRUE(QFile::exists(recording));
  EXPECT_TRUE(QFile::exists(other));
  EXPECT_TRUE(Trashed().isEmpty());
}

// Where the run asks for a new pace, or is a test, the output is meant to
// differ from its source in length: its length tells nothing, but damage met
// on the way still does. The clip damaged at its end stays, listed, where the
// steps read through the damage (a new pace, an input rescaled or given a new
// picture rate, silence removed), and where they read short of the end a
// start asked them to reach; it goes where they stop before it (a length, a
// frame count, an end). So does a song whose cover is made its one picture.
TEST_F(SourceReachTest, APartOrAPaceAskedForOrATestIsJudgedByTheStepAlone) {
  SaveFilter("rapido", FilterType::Video, "setpts=0.5*PTS");
  SaveFilter("rapida", FilterType::Audio, "atempo=2");
  EditProfileRec start;
  start.StartPos = "1";
  EditProfileRec length;
  length.EndMode = TrimEnd::AfterDuration;
  length.Duration[0] = "5";
  EditProfileRec faster;
  faster.Filters.Items = {"rapida", "rapido"};
  FormatProfile frames;
  frames.OutputExtraParams = "-frames:v 100";
  FormatProfile until;
  until.OutputExtraParams = "-to 6";
  FormatProfile shortest;
  shortest.OutputExtraParams = "-shortest";
  FormatProfile rescaled;
  rescaled.InputExtraParams = "-itsscale 0.5";
  FormatProfile rate;
  rate.InputExtraParams = "-r 50";
  SaveFilter("sinsilencio", FilterType::Audio,
             "silenceremove=stop_periods=-1:stop_duration=1:stop_threshold=-50dB");
  EditProfileRec silence;
  silence.Filters.Items = {"sinsilencio"};
  struct Case {
    const char* name;
    std::optional<EditProfileRec> edit;
    std::optional<FormatProfile> format;
    QString testTime;
    bool trashed;
    QString extension = "mkv";
    bool damageRead = false;
  };
  const Case cases[] = {
      {"nothing asked", {}, {}, "", false},
      {"a start", start, {}, "", false},
      {"a length", length, {}, "", true},
      {"a faster pace", faster, {}, "", false, "mkv", true},
      {"a frame count", {}, frames, "", true},
      {"an end", {}, until, "", true},
      {"a test", {}, {}, "30", false},
      {"a single picture", {}, {}, "", true, "jpg"},
      {"the shortest stream", {}, shortest, "", false, "mkv", true},
      {"a rescaled input", {}, rescaled, "", false, "mkv", true},
      {"a new picture rate for the input", {}, rate, "", false, "mkv", true},
      {"silence removed", silence, {}, "", false, "mkv", true},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = QString("in%1/").arg(++run);
    // A song's cover makes the one picture.
    const QString damaged =
        c.extension == "jpg" ? Make(folder + "song.mp3",
                                    {"-f", "lavfi", "-i", "sine=d=6", "-f", "lavfi", "-i",
                                     "testsrc=size=160x120:d=1", "-map", "0", "-map", "1", "-c:v",
                                     "mjpeg", "-frames:v", "1", "-disposition:v", "attached_pic"})
                             : DamagedClip(folder + "damaged.mkv");
    Conversion::State().Choices.ExtensionText = c.extension;
    Session::State().EditProfilePath = c.edit ? SaveEdit(*c.edit) : QString();
    Session::State().FormatProfilePath = c.format ? SaveFormat(*c.format) : QString();
    Session::SetFiles({damaged});
    {
      ScriptedDialogs dialogs;
      if (!c.testTime.isEmpty())
        dialogs.ExpectMessage(Dialogs::Button::No);  // "No" to playing the test
      Conversion::Convert(c.testTime);
      if (!c.testTime.isEmpty()) {
        ASSERT_EQ(dialogs.Messages().size(), 1);
        EXPECT_TRUE(dialogs.Messages()[0].startsWith("Prueba finalizada"));
      }
    }
    EXPECT_EQ(Errors().size(), c.trashed || !c.testTime.isEmpty() ? 0 : 1);
    if (c.damageRead && !Errors().isEmpty()) {
      EXPECT_EQ(Errors()[0].Description, "Se conservó: ffmpeg encontró daños al leerlo");
    }
    EXPECT_EQ(QFile::exists(damaged), !c.trashed);
    CloseProgress();
  }
}

// However the steps go, the damaged clip is listed and a whole one beside it
// goes: two passes, numbered pictures, a sound track made by an outside
// encoder (a stand-in that copies what ffmpeg extracted). Numbered pictures
// take no sound, nor does the step that extracts it the pictures, so the
// clip's length is not theirs: it is kept for the damage ffmpeg met.
TEST_F(SourceReachTest, ADamagedClipIsListedWhateverStepsTheRunTakes) {
  FormatProfile twoPasses;
  twoPasses.VideoCodec = "mpeg4";
  twoPasses.VideoBitrate = "100k";
  FormatProfile pictures;
  pictures.OutputContainer = "image2";
  pictures.VideoCodec = "mjpeg";
  pictures.MultipleOutputFiles = true;
  pictures.Extension = "jpg";
  FormatProfile encoded;
  encoded.AudioExtCodecName = "enc";
  encoded.AudioExtCodec = Encoder(R"(cp "$1" "$3")");
  struct Case {
    const char* name;
    FormatProfile format;
    bool twoPass;
    QString extension;
    bool readShort = true;  // listed as read short, else as damaged
  };
  const Case cases[] = {
      {"two passes", twoPasses, true, "mkv"},
      {"numbered pictures", pictures, false, "", false},
      {"an outside encoder", encoded, false, "mkv", false},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = QString("in%1/").arg(++run);
    const QString whole = Clip(folder + "whole.mkv");
    const QString damaged = DamagedClip(folder + "damaged.mkv");
    Session::State().FormatProfilePath = SaveFormat(c.format);
    Conversion::State().Choices.TwoPass = c.twoPass;
    Conversion::State().Choices.ExtensionText = c.extension;
    Convert({whole, damaged});
    QStringList described;
    for (const FailedStep& error : Errors()) described << error.File + ": " + error.Description;
    ASSERT_EQ(Errors().size(), 1) << described.join('\n').toStdString();
    EXPECT_EQ(Errors()[0].File, damaged);
    if (c.readShort) {
      const std::optional<PartlyRead> read = ReadOf(Errors()[0].Description);
      ASSERT_TRUE(read) << Errors()[0].Description.toStdString();
      EXPECT_NEAR(read->total, 12, 0.1);
      EXPECT_LT(read->read, 10.5);
    } else {
      EXPECT_EQ(Errors()[0].Description, "Se conservó: ffmpeg encontró daños al leerlo");
    }
    EXPECT_TRUE(QFile::exists(damaged));
    EXPECT_EQ(Trashed(), QStringList{"whole.mkv"});
    CloseProgress();
    EmptyTrash();
  }
}

// A bad sector in the middle of a file whose demuxer skips what it cannot
// read (a Matroska cluster, an Ogg page) and reads on to the end, so that
// its last time tells nothing of what it lost on the way. Alone or joined,
// the file stays, listed as kept for the damage ffmpeg met; a whole file
// joined to it goes.
TEST_F(SourceReachTest, AFileWhoseDamagedMiddleWasSkippedStays) {
  // The sector over the header of the middle one of the file's units,
  // read back as this byte: zeros, or what a failing disk returns.
  const auto damage = [this](const QString& full, const QByteArray& unit, char fill,
                             const QString& relative) {
    QByteArray bytes = Bytes(full);
    QList<qsizetype> units;
    for (qsizetype at = bytes.indexOf(unit); at >= 0; at = bytes.indexOf(unit, at + 1)) units << at;
    EXPECT_GE(units.size(), 4);
    const qsizetype sector = units.value(units.size() / 2) / 4096 * 4096;
    bytes.replace(sector, 4096, QByteArray(4096, fill));
    return WriteFile(relative, bytes);
  };
  const auto song = [this](const QString& relative, int seconds) {
    return Make(relative, {"-f", "lavfi", "-i", "sine", "-t", QString::number(seconds)});
  };
  const QString clip = Clip("full/long.mkv", 30);
  const QString songs = song("full/long.ogg", 30);
  const QByteArray cluster("\x1f\x43\xb6\x75", 4);
  const QByteArray page("OggS");
  struct Case {
    const char* name;
    QString full;
    QByteArray unit;
    char fill;
  };
  const Case cases[] = {
      {"a Matroska cluster read as zeros", clip, cluster, '\x00'},
      {"a Matroska cluster read as ones", clip, cluster, '\xff'},
      {"a Matroska cluster read as a pattern", clip, cluster, '\x55'},
      {"an Ogg page read as zeros", songs, page, '\x00'},
  };
  int run = 0;
  for (const Case& c : cases) {
    for (const bool joined : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (joined ? ", joined" : ", alone"));
      const QString folder = QString("in%1/").arg(++run);
      const QString extension = QFileInfo(c.full).suffix();
      const QString damaged = damage(c.full, c.unit, c.fill, folder + "damaged." + extension);
      QString whole;
      if (joined) {
        whole = extension == "mkv" ? Clip(folder + "whole.mkv", 3) : song(folder + "whole.ogg", 3);
        Convert({whole, damaged}, QString("joined%1.mkv").arg(run));
      } else {
        Convert({damaged});
      }
      QStringList described;
      for (const FailedStep& error : Errors()) described << error.File + ": " + error.Description;
      ASSERT_EQ(Errors().size(), 1) << described.join('\n').toStdString();
      EXPECT_EQ(Errors()[0].File, damaged);
      EXPECT_EQ(Errors()[0].Stage, "Eliminar archivos originales");
      EXPECT_EQ(Errors()[0].Description, "Se conservó: ffmpeg encontró daños al leerlo");
      EXPECT_TRUE(QFile::exists(damaged));
      EXPECT_EQ(Trashed(), joined ? QStringList{QFileInfo(whole).fileName()} : QStringList());
      CloseProgress();
      EmptyTrash();
    }
  }
}

// "Reemplazar archivos" gives an older file's name only to an output that
// holds all of its source: a shortfall leaves the older file, and the source,
// where they are, and the new output under its numbered name.
TEST_F(SourceReachTest, ReplaceLeavesTheOlderFileBesideAnOutputThatFellShort) {
  Conversion::State().Choices.OutputMode = OutputSourceFolders;
  Conversion::State().Choices.ReplaceFiles = true;
  struct Case {
    const char* name;
    QString source, older, numbered, extension;
  };
  const QString song =
      Cut(Make("full/song.mp3", {"-f", "lavfi", "-i", "sine", "-t", "12", "-b:a", "128k"}),
          "in/song.mp3");
  const Case cases[] = {
      {"the source itself", DamagedClip("in/clip.mkv"), Path("in/clip.mkv"),
       Path("in/clip (2).mkv"), "mkv"},
      {"an older output", song, Make("in/song.ogg", {"-f", "lavfi", "-i", "sine", "-t", "1"}),
       Path("in/song (2).ogg"), "ogg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray older = Bytes(c.older);
    const QByteArray source = Bytes(c.source);
    Conversion::State().Choices.ExtensionText = c.extension;
    Session::SetFiles({c.source});
    {
      ScriptedDialogs dialogs;
      Conversion::Convert("");
    }
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(ReadOf(Errors()[0].Description)) << Errors()[0].Description.toStdString();
    EXPECT_TRUE(Errors()[0].Command.contains(c.numbered)) << Errors()[0].Command.toStdString();
    EXPECT_EQ(Bytes(c.older), older);
    EXPECT_EQ(Bytes(c.source), source);
    EXPECT_GT(Duration(c.numbered), 1);
    EXPECT_TRUE(Trashed().isEmpty());
    CloseProgress();
  }
}

// A raw picture stream, or a WebM written live, states no length: where the
// source is to go, ffmpeg reads it alone, copying to nothing, and it goes
// when its output got as far as that reading did. Nothing is listed.
TEST_F(SourceReachTest, ASourceOfNoStatedLengthGoesWhenReadAloneItGetsNoFurther) {
  const QString raw = Make("in/camera.h264", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                                              "-t", "3", "-c:v", "libx264"});
  // Written to a pipe, as a browser records, it never gets its length.
  const QString live = Path("in/live.webm");
  QProcess recorder;
  recorder.setStandardOutputFile(live);
  recorder.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                            "-f", "lavfi", "-i", "sine", "-t", "3", "-c:v", "libvpx", "-deadline",
                            "realtime", "-c:a", "libopus", "-f", "webm", "pipe:1"});
  ASSERT_TRUE(recorder.waitForFinished(-1));
  ASSERT_EQ(recorder.exitCode(), 0);
  Convert({raw, live});
  EXPECT_TRUE(Errors().isEmpty()) << Errors().value(0).Description.toStdString();
  EXPECT_NEAR(Duration(Path("out/camera.mkv")), 3, 0.3);
  EXPECT_NEAR(Duration(Path("out/live.mkv")), 3, 0.3);
  QStringList trashed = Trashed();
  trashed.sort();
  EXPECT_EQ(trashed, (QStringList{"camera.h264", "live.webm"}));
}

// Nor does an older file stay beside such an output: it gives way.
TEST_F(SourceReachTest, AnOlderFileGivesWayToTheOutputOfASourceOfNoStatedLength) {
  const QString raw = Make("in/camera.h264", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                                              "-t", "3", "-c:v", "libx264"});
  const QString older = Make("in/camera.mkv", {"-f", "lavfi", "-i", "sine", "-t", "1"});
  Conversion::State().Choices.OutputMode = OutputSourceFolders;
  Conversion::State().Choices.ReplaceFiles = true;
  Conversion::State().Choices.DeleteOriginals = false;
  Conversion::State().Choices.ExtensionText = "mkv";
  Session::SetFiles({raw});
  {
    ScriptedDialogs dialogs;
    Conversion::Convert("");
  }
  EXPECT_TRUE(Errors().isEmpty()) << Errors().value(0).Description.toStdString();
  EXPECT_NEAR(Duration(older), 3, 0.3);
  EXPECT_FALSE(QFile::exists(Path("in/camera (2).mkv")));
  EXPECT_EQ(Trashed(), QStringList{"camera.mkv"});
}

// Media whose length a plain comparison of ffmpeg's last time with the
// container's duration misreads: a phone's clip of changing pace, a
// recording whose clock starts at 10 h, an MP4 that starts inside its
// stream through an edit list, Ogg chained from two songs, junk before an
// MP3's first frame, a WAV whose sizes are wrong, a clip of one picture,
// songs with a cover; and clips whose sound and pictures end apart. Each
// converts whole and goes to the trash, into a video file and, holding sound
// to its end, into an MP3; only the damaged clip among them stays, listed as
// read short (or, of its sound alone, as damaged), and a transport stream
// with lost packets, listed as damaged.
TEST_F(SourceReachTest, GoodMediaStillGoToTheTrashAndOnlyTheDamagedOneStays) {
  const auto make = [this](const QString& name, const QStringList& arguments) {
    return Make("made/" + name, arguments);
  };
  const auto edited = [this](const QString& from, const QString& name,
                             const std::function<void(QByteArray&)>& edit) {
    QByteArray bytes = Bytes(from);
    edit(bytes);
    return WriteFile("made/" + name, bytes);
  };
  const auto putSize = [](QByteArray& bytes, qsizetype at, quint32 size) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = char((size >> (8 * k)) & 0xff);
  };
  QStringList sound, pictures;
  sound << make("phone.mp4", {"-f",
                              "lavfi",
                              "-i",
                              "testsrc=size=160x120:rate=30",
                              "-f",
                              "lavfi",
                              "-i",
                              "sine=sample_rate=48000",
                              "-t",
                              "6",
                              "-vf",
                              "select='not(eq(mod(n,4),3))'",
                              "-vsync",
                              "vfr",
                              "-c:v",
                              "libx264",
                              "-c:a",
                              "aac",
                              "-metadata:s:v",
                              "rotate=90"});
  for (const char* late : {"late.mkv", "late.mp4", "late.ts"})
    sound << make(late, {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                         "sine", "-t", "6", "-c:v", "mpeg4", "-output_ts_offset", "36000"});
  const QString source =
      make("source.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                          "sine", "-t", "8", "-c:v", "libx264", "-g", "50", "-c:a", "aac"});
  sound << make("edited.mp4", {"-ss", "1.3", "-i", source, "-c", "copy"});
  const QString first = make("first.ogg", {"-f", "lavfi", "-i", "sine=frequency=300:d=3"});
  const QString second = make("second.ogg", {"-f", "lavfi", "-i", "sine=frequency=600:d=4"});
  sound << WriteFile("made/chained.ogg", Bytes(first) + Bytes(second));
  QByteArray junk(20000, 0);
  quint32 seed = 1;
  for (char& byte : junk) byte = char((seed = seed * 1103515245 + 12345) >> 16);
  sound << WriteFile("made/junk.mp3",
                     junk + Bytes(make("plain.mp3", {"-f", "lavfi", "-i", "sine=d=6"})));
  const QString wav = make("plain.wav", {"-f", "lavfi", "-i", "sine=d=6"});
  sound << edited(wav, "riff.wav", [&](QByteArray& bytes) { putSize(bytes, 4, 0xffffffff); });
  sound << edited(wav, "stream.wav", [&](QByteArray& bytes) {
    putSize(bytes, 4, 0xffffffff);
    putSize(bytes, bytes.indexOf("data") + 4, 0xffffffff);
  });
  // Packets lost all through a transport stream: ffmpeg flags them, and
  // keeping the recording is the safe side.
  const QString flawed = edited(
      make("whole.ts", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                        "sine", "-t", "6", "-c:v", "mpeg2video", "-c:a", "mp2"}),
      "lost.ts", [](QByteArray& bytes) {
        QByteArray kept;
        const qsizetype packets = bytes.size() / 188;
        for (qsizetype k = 0; k < packets; ++k)
          if (k % 50 != 7 || k < 100 || k > packets - 100) kept += bytes.mid(k * 188, 188);
        bytes = kept;
      });
  const QString cover =
      make("cover.png", {"-f", "lavfi", "-i", "testsrc=size=160x120", "-frames:v", "1"});
  sound << make("cover.mp3", {"-f", "lavfi", "-i", "sine=d=6", "-i", cover, "-map", "0", "-map",
                              "1", "-c:v", "mjpeg", "-disposition:v", "attached_pic"});
  sound << make("cover.m4a", {"-f", "lavfi", "-i", "sine=d=6", "-i", cover, "-map", "0", "-map",
                              "1", "-c:a", "aac", "-c:v", "png", "-disposition:v", "attached_pic"});
  // Sound that outlasts the pictures, and pictures that outlast the sound
  // (an MP3 of the latter holds all its sound but not the file's length).
  sound << make("longsound.mkv", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=3", "-f",
                                  "lavfi", "-i", "sine=d=6", "-c:v", "mpeg4"});
  pictures << make("longpictures.mkv", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=6",
                                        "-f", "lavfi", "-i", "sine=d=3", "-c:v", "mpeg4"});
  pictures << make("one.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-frames:v",
                               "1", "-c:v", "libx264"});
  struct Case {
    QString extension;
    QStringList good;
  };
  for (const Case& c : {Case{"mkv", sound + pictures}, Case{"mp3", sound}}) {
    SCOPED_TRACE(c.extension.toStdString());
    QStringList listed;
    for (const QString& file : c.good)
      listed << WriteFile("in/" + c.extension + "/" + QFileInfo(file).fileName(), Bytes(file));
    const QString lost = WriteFile("in/" + c.extension + "/lost.ts", Bytes(flawed));
    const QString damaged = DamagedClip("in/" + c.extension + "/damaged.mkv");
    Conversion::State().Choices.ExtensionText = c.extension;
    Convert(listed + QStringList{lost, damaged});
    QStringList described;
    for (const FailedStep& error : Errors()) described << error.File + ": " + error.Description;
    ASSERT_EQ(Errors().size(), 2) << described.join('\n').toStdString();
    EXPECT_EQ(Errors()[0].File, lost);
    EXPECT_EQ(Errors()[0].Description, "Se conservó: ffmpeg encontró daños al leerlo");
    EXPECT_EQ(Errors()[1].File, damaged);
    // An MP3 takes the clip's sound alone, whose length the clip's is not.
    if (c.extension == "mkv") {
      EXPECT_TRUE(ReadOf(Errors()[1].Description)) << Errors()[1].Description.toStdString();
    } else {
      EXPECT_EQ(Errors()[1].Description, "Se conservó: ffmpeg encontró daños al leerlo");
    }
    EXPECT_EQ(QDir(Path("in/" + c.extension)).entryList(QDir::Files),
              (QStringList{"damaged.mkv", "lost.ts"}));
    EXPECT_EQ(Trashed().size(), listed.size());
    CloseProgress();
    EmptyTrash();
  }
}

// Each input of a run is judged on its own, whatever the one before it left:
// a whole file after one read short, or after one in which ffmpeg met
// damage, goes to the trash, and an input that fails removes what it wrote,
// not the output of the input before it.
TEST_F(SourceReachTest, EachInputOfARunIsJudgedOnItsOwn) {
  const QString cut = Cut(Clip("made/cut.mkv"), "in/cut.mkv");
  const QString first = Clip("in/first.mkv");
  const QString damaged = DamagedClip("in/damaged.mkv");
  const QString second = Clip("in/second.mkv");
  const QString broken = WriteFile("in/broken.mkv", "not a clip");
  Convert({cut, first, damaged, second, broken});
  QStringList described;
  for (const FailedStep& error : Errors()) described << error.File + ": " + error.Description;
  ASSERT_EQ(Errors().size(), 3) << described.join('\n').toStdString();
  EXPECT_EQ(Errors()[0].File, cut);
  EXPECT_TRUE(ReadOf(Errors()[0].Description)) << Errors()[0].Description.toStdString();
  EXPECT_EQ(Errors()[1].File, damaged);
  EXPECT_TRUE(ReadOf(Errors()[1].Description)) << Errors()[1].Description.toStdString();
  EXPECT_EQ(Errors()[2].File, broken);
  EXPECT_EQ(Errors()[2].Description, "Error al convertir; se conservó el original");
  EXPECT_EQ(Trashed(), (QStringList{"first.mkv", "second.mkv"}));
  EXPECT_EQ(QDir(Path("in")).entryList(QDir::Files),
            (QStringList{"broken.mkv", "cut.mkv", "damaged.mkv"}));
  EXPECT_NEAR(Duration(Path("out/first.mkv")), 12, 0.5);
  EXPECT_NEAR(Duration(Path("out/second.mkv")), 12, 0.5);
  EXPECT_FALSE(QFile::exists(Path("out/broken.mkv")));
}

// What asks an output to be a part of its input, or to take a new pace,
// wherever it stands among the options; a file's name is no option.
TEST(SourceReachOptions, APartOrAPaceIsAskedByItsOptionsOrFilters) {
  struct Case {
    QStringList arguments;
    bool asked;
  };
  const Case cases[] = {
      {{"-i", "a.mkv", "-c:v", "libx264", "-y", "b.mkv"}, false},
      {{"-ss", "1", "-i", "a.mkv", "b.mkv"}, true},
      {{"-i", "a.mkv", "-t", "5", "b.mkv"}, true},
      {{"-i", "a.mkv", "-to", "5", "b.mkv"}, true},
      {{"-sseof", "-5", "-i", "a.mkv", "b.mkv"}, true},
      {{"-i", "a.mkv", "-frames:v", "1", "b.png"}, true},
      {{"-i", "a.mkv", "-vframes", "10", "b.mkv"}, true},
      {{"-i", "a.mkv", "-aframes", "10", "b.mka"}, true},
      {{"-i", "a.mkv", "-fs", "1M", "b.mkv"}, true},
      {{"-i", "a.mkv", "-i", "b.wav", "-shortest", "c.mkv"}, true},
      {{"-itsoffset", "2", "-i", "a.mkv", "b.mkv"}, true},
      {{"-t", "5", "-i", "a.mkv", "b.mkv"}, true},
      {{"-i", "a.mkv", "-frames:a", "10", "b.mka"}, true},
      {{"-itsscale", "0.5", "-i", "a.mkv", "b.mkv"}, true},
      {{"-r", "50", "-i", "a.mkv", "b.mkv"}, true},
      {{"-i", "a.mkv", "-r", "50", "b.mkv"}, false},
      {{"-i", "a.mka", "-af", "silenceremove=stop_periods=-1", "b.mka"}, true},
      {{"-i", "a.mkv", "-vf", "scale=320:-2,setpts=0.5*PTS", "b.mkv"}, true},
      {{"-i", "a.mkv", "-af", "atempo=2", "b.mka"}, true},
      {{"-i", "a.mkv", "-filter:a:0", "volume=2,asetrate=88200", "b.mka"}, true},
      {{"-i", "a.mkv", "-filter_complex", "[0:v]trim=end=5[v]", "-map", "[v]", "b.mkv"}, true},
      {{"-i", "a.mkv", "-vf", "select='eq(pict_type,I)'", "b.mkv"}, true},
      {{"-i", "a.mkv", "-filter_script:v", "graph.txt", "b.mkv"}, true},
      {{"-i", "a.mkv", "-vf", "scale=320:-2,fps=10", "-af", "volume=2", "b.mkv"}, false},
      {{"-i", "a.mkv", "-metadata", "title=setpts", "b.mkv"}, false},
      {{"-i", "-t", "-c", "copy", "b.mkv"}, false},
      {{"-f", "lavfi", "-i", "movie=a.mkv,setpts=PTS-STARTPTS", "b.mkv"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AsksPartOrPace(c.arguments), c.asked) << c.arguments.join(' ').toStdString();
}

// The part of its one input that a command asks, from the options on either
// side of the input: those after it count in the output's clock, which starts
// where the input is read from; a length wins over an end on its side, as
// ffmpeg has it. Anything else that cuts or retimes asks more than a part.
TEST(SourceReachOptions, APartIsAskedByAStartALengthOrAnEndOnEitherSide) {
  struct Case {
    QStringList arguments;
    std::optional<AskedPart> part;
  };
  const Case cases[] = {
      {{"-i", "a.mkv", "b.mkv"}, std::nullopt},
      {{"-ss", "1", "-i", "a.mkv", "b.mkv"}, AskedPart{1, std::nullopt}},
      {{"-ss", "1", "-i", "a.mkv", "-t", "2", "b.mkv"}, AskedPart{1, 2}},
      {{"-i", "a.mkv", "-to", "4", "b.mkv"}, AskedPart{0, 4}},
      {{"-ss", "1", "-i", "a.mkv", "-to", "4", "b.mkv"}, AskedPart{1, 4}},
      {{"-ss", "1", "-to", "4", "-i", "a.mkv", "b.mkv"}, AskedPart{1, 3}},
      {{"-i", "a.mkv", "-ss", "1", "-to", "4", "b.mkv"}, AskedPart{1, 3}},
      {{"-ss", "1", "-i", "a.mkv", "-ss", "0:02", "-t", "3", "b.mkv"}, AskedPart{3, 3}},
      {{"-to", "3", "-i", "a.mkv", "-t", "5", "b.mkv"}, AskedPart{0, 3}},
      {{"-i", "a.mkv", "-t", "2", "-to", "5", "b.mkv"}, AskedPart{0, 2}},
      {{"-ss", "4", "-to", "3", "-i", "a.mkv", "b.mkv"}, std::nullopt},
      {{"-i", "a.mkv", "-to", "x", "b.mkv"}, std::nullopt},
      {{"-ss", "1", "-i", "a.mkv", "-frames:v", "10", "b.mkv"}, std::nullopt},
      {{"-ss", "1", "-i", "a.mkv", "-af", "atempo=2", "b.mka"}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrimAsked(c.arguments), c.part) << c.arguments.join(' ').toStdString();
}

}  // namespace
