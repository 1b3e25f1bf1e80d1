// Verdicts a user can trust, on media people have and on damaged copies: a
// good conversion is never called failed for a length that is not the length
// of what its output took, and a source in whose reading ffmpeg met damage
// never goes to the trash, nor lets an older output go.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <random>

#include "SourceReachFixture.h"
#include "gui/convert/ProgressWindow.h"

namespace {

class SourceVerdictTest : public SourceReachTest {
 protected:
  // ffmpeg writes to a pipe, so that the file never gets its length.
  QString MakeThroughPipe(const QString& relative, const QStringList& arguments) const {
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).path());
    QProcess ffmpeg;
    ffmpeg.setStandardOutputFile(path);
    ffmpeg.start("ffmpeg", QStringList{"-v", "error"} << arguments << "pipe:1");
    EXPECT_TRUE(ffmpeg.waitForFinished(-1));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << path.toStdString();
    return path;
  }
  QString Joined(const QString& relative, const QStringList& parts) const {
    QByteArray bytes;
    for (const QString& part : parts) bytes += Bytes(part);
    return WriteFile(relative, bytes);
  }
  // How many pictures ffmpeg finds in the file's first picture stream.
  static int Pictures(const QString& path) { return Packets(path, "v:0"); }
  // How many packets ffmpeg finds in the file's stream of this specifier.
  static int Packets(const QString& path, const QString& stream) {
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", stream, "-count_packets",
                            "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", path});
    probe.waitForFinished(-1);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toInt();
  }
  // The clip with a 4096-byte sector over the middle cluster's first blocks
  // read back as noise, as a bad sector may be.
  QString NoisyClip(const QString& relative) const {
    QByteArray bytes = Bytes(Clip("made/whole.mkv", 10));
    QList<qsizetype> clusters;
    const QByteArray cluster("\x1f\x43\xb6\x75", 4);
    for (qsizetype at = bytes.indexOf(cluster); at >= 0; at = bytes.indexOf(cluster, at + 1))
      clusters << at;
    EXPECT_GE(clusters.size(), 3);
    std::mt19937 random(7);
    const qsizetype at = clusters[clusters.size() / 2] + 64;
    for (qsizetype k = 0; k < 4096; ++k) bytes[at + k] = char(random());
    return WriteFile(relative, bytes);
  }
  static QStringList Described() {
    QStringList described;
    for (const FailedStep& error : Errors()) described << error.File + ": " + error.Description;
    return described;
  }
};

constexpr char kKeptDamaged[] = "Se conservó: ffmpeg encontró daños al leerlo";
constexpr char kKeptUnknown[] = "Se conservó: no se pudo saber si se leyó entero";

// Each of these converts whole, and no step is called failed for a length
// that is not the length of what the output took: an estimate from the bit
// rate (an MP3 without its header and an AAC stream, each with a quiet
// start), a container's length that a longer stream the output does not
// take sets (sound ending before the pictures, pictures before the sound,
// subtitles after both), a clock that starts late in Ogg, timestamps that
// jump (two recordings or two songs joined end to end), no length at all (a
// browser's recording, sound written to a pipe), a length that a tag's name
// makes up, and a longer second sound track that the profile leaves. Asked
// to, each goes to the trash; but the two joined end to end, in which ffmpeg
// meets what it takes for damage where they meet, and the file whose tag
// leaves ffmpeg's description of it readable more than one way: they stay,
// and say so. So do two files whose damage ffmpeg reads past with no error,
// and whose step is not failed for it: a FLAC song with a noisy sector, whose
// frames it skips and whose timestamps jump the gap (read whole or from a
// start), and an MP4 clip whose sound track's description is noise, so that
// ffmpeg cannot tell the sound and takes the pictures alone.
TEST_F(SourceVerdictTest, GoodConversionsAreNotCalledFailed) {
  const QString quiet = "aevalsrc='if(lt(t,6),0,0.8*sin(2*PI*440*t))':s=44100:d=10";
  const QString picture = "testsrc=size=160x120:rate=25";
  const QString subtitles =
      WriteFile("made/subs.srt",
                "1\n00:00:01,000 --> 00:00:02,000\nHola\n\n2\n00:00:13,000 --> "
                "00:00:15,000\nAdios\n\n");
  const auto ts = [&](const QString& name, const QString& offset) {
    return Make("made/" + name,
                {"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", "sine", "-t", "10", "-c:v",
                 "mpeg2video", "-c:a", "mp2", "-output_ts_offset", offset});
  };
  const auto song = [&](const QString& name, const QString& source) {
    return Make("made/" + name, {"-f", "lavfi", "-i", source, "-c:a", "libmp3lame", "-q:a", "4"});
  };
  // The file with a run of noise over its bytes from at, as a bad sector reads back.
  const auto noisy = [&](const QString& whole, const QString& name, qsizetype at, int length) {
    QByteArray bytes = Bytes(whole);
    std::mt19937 random(11);
    for (qsizetype k = at; k < at + length; ++k) bytes[k] = char(random());
    return WriteFile("made/" + name, bytes);
  };
  const QString flac = Make("made/song.flac", {"-f", "lavfi", "-i", "sine=d=10"});
  const QString mp4 = Make("made/clip.mp4", {"-f", "lavfi", "-i", picture + ":d=10", "-f", "lavfi",
                                             "-i", "sine=d=10", "-c:v", "libx264", "-c:a", "aac"});
  // The sound track's media information: the last track's in the header at the end.
  const qsizetype soundInformation = Bytes(mp4).lastIndexOf("minf") - 4;
  struct Case {
    const char* name;
    QString source;
    QString extension;
    bool removeAudio = false;
    const char* keptFor = nullptr;  // why it is kept when asked to trash it
    bool fromOneSecond = false;     // read from a start the editing profile asks for
  };
  const Case cases[] = {
      {"an MP3 without its header",
       Make("made/quiet.mp3",
            {"-f", "lavfi", "-i", quiet, "-c:a", "libmp3lame", "-q:a", "4", "-write_xing", "0"}),
       "ogg"},
      {"an AAC stream", Make("made/quiet.aac", {"-f", "lavfi", "-i", quiet, "-c:a", "aac"}), "m4a"},
      {"sound ending before the pictures",
       Make("made/shortsound.mp4", {"-f", "lavfi", "-i", picture + ":d=10", "-f", "lavfi", "-i",
                                    "sine=d=7", "-c:v", "libx264", "-c:a", "aac"}),
       "mp3"},
      {"pictures ending before the sound",
       Make("made/longsound.mp4", {"-f", "lavfi", "-i", picture + ":d=7", "-f", "lavfi", "-i",
                                   "sine=d=10", "-c:v", "libx264", "-c:a", "aac"}),
       "mp4", true},
      {"subtitles after both", Make("made/subs.mkv", {"-f",   "lavfi",   "-i",   picture + ":d=10",
                                                      "-f",   "lavfi",   "-i",   "sine=d=10",
                                                      "-i",   subtitles, "-map", "0",
                                                      "-map", "1",       "-map", "2",
                                                      "-c:v", "libx264", "-c:a", "libvorbis"}),
       "mkv"},
      {"a clock that starts at 100 s in Ogg",
       Make("made/late.ogg",
            {"-f", "lavfi", "-i", "sine=d=10", "-c:a", "libopus", "-output_ts_offset", "100"}),
       "mp3"},
      {"two recordings joined end to end",
       Joined("made/joined.ts", {ts("a.ts", "0"), ts("b.ts", "3000")}), "mkv", false, kKeptDamaged},
      {"two songs joined end to end",
       Joined("made/joined.mp3", {song("a.mp3", "sine=d=10"), song("b.mp3", quiet)}), "ogg", false,
       kKeptDamaged},
      {"a browser's recording",
       MakeThroughPipe("made/live.webm", {"-f", "lavfi", "-i", picture + ":d=10", "-f", "lavfi",
                                          "-i", "sine=d=10", "-c:v", "libvpx", "-deadline",
                                          "realtime", "-c:a", "libopus", "-f", "webm"}),
       "mkv"},
      {"sound written to a pipe",
       MakeThroughPipe("made/live.flac", {"-f", "lavfi", "-i", "sine=d=10", "-f", "flac"}), "ogg"},
      {"a tag whose name poses as a length of an hour",
       Make("made/tagged.nut", {"-f", "lavfi", "-i", picture + ":d=10", "-f", "lavfi", "-i",
                                "sine=d=10", "-c:v", "mpeg4", "-c:a", "pcm_s16le", "-metadata",
                                "x\n  Duration: 01:00:00.00, start: 0.000000, bitrate: 1 kb/s=v"}),
       "mkv", false, kKeptUnknown},
      // The profile takes one sound track: the other is its choice to leave.
      {"a second sound track not taken",
       Make("made/dubbed.mkv",
            {"-f",   "lavfi", "-i",   picture + ":d=10", "-f",   "lavfi",    "-i",   "sine=d=10",
             "-f",   "lavfi", "-i",   "sine=f=600:d=12", "-map", "0",        "-map", "1",
             "-map", "2",     "-c:v", "libx264",         "-c:a", "libvorbis"}),
       "mkv"},
      {"a FLAC song with a noisy sector",
       noisy(flac, "noisy.flac", QFileInfo(flac).size() / 2, 4096), "ogg", false, kKeptDamaged},
      {"a FLAC song with a noisy sector, from 1 s",
       noisy(flac, "noisy1s.flac", QFileInfo(flac).size() / 2, 4096), "ogg", false, kKeptDamaged,
       true},
      {"an MP4 clip whose sound is not told", noisy(mp4, "noisy.mp4", soundInformation, 200), "mkv",
       false, kKeptDamaged},
  };
  EditProfileRec noSound;
  noSound.RemoveAudio = true;
  const QString noSoundProfile = SaveEdit(noSound);
  EditProfileRec fromOneSecond;
  fromOneSecond.StartPos = "1";
  const QString startProfile = WriteFile("appfiles/editp/inicio.qep", "");
  ASSERT_EQ(RecordFile::Write(startProfile, fromOneSecond), RecordFile::Result::Ok);
  int run = 0;
  for (const Case& c : cases) {
    for (const bool trash : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (trash ? ", sent to the trash" : ""));
      const QString source =
          WriteFile(QString("in%1/").arg(++run) + QFileInfo(c.source).fileName(), Bytes(c.source));
      Conversion::State().Choices.ExtensionText = c.extension;
      Conversion::State().Choices.DeleteOriginals = trash;
      Session::State().EditProfilePath = c.removeAudio     ? noSoundProfile
                                         : c.fromOneSecond ? startProfile
                                                           : QString();
      Convert({source});
      if (!trash || !c.keptFor) {
        EXPECT_TRUE(Errors().isEmpty()) << Described().join('\n').toStdString();
      } else {
        ASSERT_EQ(Errors().size(), 1) << Described().join('\n').toStdString();
        EXPECT_EQ(Errors()[0].File, source);
        EXPECT_EQ(Errors()[0].Stage, "Eliminar archivos originales");
        EXPECT_EQ(Errors()[0].Description, c.keptFor);
      }
      EXPECT_EQ(QFile::exists(source), !trash || c.keptFor);
      CloseProgress();
      EmptyTrash();
      QDir(Path("out")).removeRecursively();
      QDir().mkpath(Path("out"));
    }
  }
}

// A bad sector that reads back as noise inside a clip: its demuxer or its
// decoder says so, skips what it cannot read and may still get to the end.
// Whatever the sector hit, a clip whose output lacks pictures is never sent
// to the trash: alone, read from a start the editing profile asks for, or
// joined to a whole clip (which goes). Nor does an older output give way to
// one made from it.
TEST_F(SourceVerdictTest, NoClipWhoseOutputLacksPicturesGoesToTheTrash) {
  const QString whole = Clip("made/whole.mkv", 10);
  const int pictures = Pictures(whole);
  ASSERT_EQ(pictures, 250);
  const QByteArray bytes = Bytes(whole);
  EditProfileRec fromOneSecond;
  fromOneSecond.StartPos = "1";
  const QString startProfile = SaveEdit(fromOneSecond);
  std::mt19937 random(20261211);
  enum Way { Alone, FromOneSecond, Joined, Replacing };
  const char* ways[] = {"alone", "from 1 s", "joined", "replacing an older output"};
  int lacking[4] = {};
  // Each sector is read one way, so that every way meets several sectors.
  for (int seed = 0; seed < 16; ++seed) {
    QByteArray damagedBytes = bytes;
    const qsizetype at = 4096 + qsizetype(random() % (bytes.size() - 3 * 4096));
    for (qsizetype k = 0; k < 4096; ++k) damagedBytes[at + k] = char(random());
    const QString folder = QString("in%1/").arg(seed);
    const QString damaged = WriteFile(folder + "damaged.mkv", damagedBytes);
    {
      const Way way = Way(seed % 4);
      SCOPED_TRACE(QString("sector at %1, %2").arg(at).arg(ways[way]).toStdString());
      Session::State().EditProfilePath = way == FromOneSecond ? startProfile : QString();
      Conversion::State().Choices.ReplaceFiles = way == Replacing;
      Conversion::State().Choices.DeleteOriginals = way != Replacing;
      QString output = Path("out/damaged.mkv");
      QString other;
      QByteArray older;
      if (way == Joined) {
        other = WriteFile(folder + "whole.mkv", bytes);
        output = Path("out/joined.mkv");
        Convert({other, damaged}, "joined.mkv");
      } else {
        if (way == Replacing) older = Bytes(WriteFile("out/damaged.mkv", "older"));
        Convert({damaged});
        if (way == Replacing) output = Path("out/damaged (2).mkv");
      }
      const int written = Pictures(output);
      const int expected = way == FromOneSecond ? pictures - 25
                           : way == Joined      ? 2 * pictures
                                                : pictures;
      const bool lacks = written < expected - 5;
      lacking[way] += lacks;
      if (lacks) {
        EXPECT_TRUE(QFile::exists(damaged)) << written << " of " << expected;
        if (way == Replacing) {
          EXPECT_EQ(Bytes(Path("out/damaged.mkv")), older) << written << " of " << expected;
        }
      }
      if (way == Joined) {
        EXPECT_EQ(Trashed(), QStringList{"whole.mkv"});
      }
      CloseProgress();
      EmptyTrash();
      QDir(Path("out")).removeRecursively();
      QDir().mkpath(Path("out"));
    }
  }
  // The sectors must have cost each way's outputs pictures, or nothing was shown.
  for (const Way way : {Alone, FromOneSecond, Joined, Replacing})
    EXPECT_GT(lacking[way], 0) << ways[way];
}

// AVI clips, as ffmpeg makes them (MPEG-4 pictures, MP3 sound): a whole one
// goes to the trash, converted or copied; so does one whose pictures were
// dropped where they came (the muxer writes an empty packet for each, which
// the demuxer skips). One cut short (whose index, at the end, is gone, and
// whose demuxer at most warns of a corrupt packet), one whose index alone is
// cut off, all stay, converted or copied, and say why; so does one with a
// sector of noise that costs it a few pictures without a word from ffmpeg,
// and some of its sound or none: whole sound runs longer than the pictures
// left, and only the pictures' count against the header's tells.
TEST_F(SourceVerdictTest, AnAviThatLostPicturesOrItsIndexStays) {
  const QString whole = Make("made/whole.avi", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                                                "-f", "lavfi", "-i", "sine", "-t", "4"});
  const int pictures = Pictures(whole);
  ASSERT_EQ(pictures, 100);
  const QByteArray bytes = Bytes(whole);
  const qsizetype index = bytes.lastIndexOf("idx1");
  ASSERT_GT(index, 0);
  FormatProfile copied;
  copied.VideoCodec = "copy";
  copied.AudioCodec = "copy";
  const QString copyProfile = SaveFormat(copied);
  struct Case {
    QString name;
    QByteArray bytes;
  };
  QList<Case> cases = {{"index cut off", bytes.left(index)}};
  for (const int percent : {30, 45, 61, 77, 90})
    cases.append({QString("cut at %1 %").arg(percent), bytes.left(bytes.size() * percent / 100)});
  // Sectors of noise, each over a different place of the pictures and sound.
  std::mt19937 random(20261212);
  int fewLostBesideWholeSound = 0;
  const int sound = Packets(whole, "a:0");
  for (int k = 0; k < 12; ++k) {
    QByteArray noisy = bytes;
    const qsizetype at = 12288 + qsizetype(random() % (index - 12288 - 8192));
    for (qsizetype b = at; b < at + 4096; ++b) noisy[b] = char(random());
    const QString made = WriteFile("made/noisy.avi", noisy);
    const int lost = pictures - Pictures(made);
    if (lost <= 0) continue;
    const bool wholeSound = Packets(made, "a:0") == sound;
    fewLostBesideWholeSound += lost <= 5 && wholeSound;
    cases.append({QString("noise at %1, %2 pictures lost, sound %3")
                      .arg(at)
                      .arg(lost)
                      .arg(wholeSound ? "whole" : "short"),
                  noisy});
  }
  EXPECT_GT(fewLostBesideWholeSound, 0) << "no sector of noise cost a few pictures alone";
  const QString dropped =
      Make("made/dropped.avi",
           {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i", "sine", "-t",
            "4", "-vf", "select='not(between(n,10,30))'", "-fps_mode", "passthrough"});
  ASSERT_LT(Pictures(dropped), pictures);
  cases.prepend({"pictures dropped where they came", Bytes(dropped)});
  cases.prepend({"whole", bytes});
  int run = 0;
  for (const Case& c : cases) {
    for (const bool copy : {false, true}) {
      SCOPED_TRACE((c.name + (copy ? ", copied" : ", converted")).toStdString());
      Session::State().FormatProfilePath = copy ? copyProfile : QString();
      const QString source = WriteFile(QString("in%1/clip.avi").arg(++run), c.bytes);
      Convert({source});
      const bool kept = c.name != "whole" && !c.name.startsWith("pictures dropped");
      EXPECT_EQ(QFile::exists(source), kept) << Described().join('\n').toStdString();
      if (kept) {
        EXPECT_FALSE(Errors().isEmpty());
        EXPECT_TRUE(Trashed().isEmpty());
      } else {
        EXPECT_TRUE(Errors().isEmpty()) << Described().join('\n').toStdString();
      }
      CloseProgress();
      EmptyTrash();
      QDir(Path("out")).removeRecursively();
      QDir().mkpath(Path("out"));
    }
  }
}

// Where the damage is told, the table says why the file stayed, and the
// step is not failed for it: the source beside "Eliminar archivos
// originales", the older output beside "Reemplazar archivos".
TEST_F(SourceVerdictTest, AKeptFileIsListedWithTheDamageThatKeptIt) {
  const QString damaged = NoisyClip("in/damaged.mkv");
  Convert({damaged});
  ASSERT_EQ(Errors().size(), 1) << Described().join('\n').toStdString();
  EXPECT_EQ(Errors()[0].File, damaged);
  EXPECT_EQ(Errors()[0].Stage, "Eliminar archivos originales");
  EXPECT_EQ(Errors()[0].Description, kKeptDamaged);
  EXPECT_TRUE(QFile::exists(damaged));
  CloseProgress();

  Conversion::State().Choices.DeleteOriginals = false;
  Conversion::State().Choices.ReplaceFiles = true;
  const QByteArray older = Bytes(WriteFile("out/damaged.mkv", "older"));
  Convert({damaged});
  ASSERT_EQ(Errors().size(), 1) << Described().join('\n').toStdString();
  EXPECT_EQ(Errors()[0].File, Path("out/damaged.mkv"));
  EXPECT_EQ(Errors()[0].Stage, "Reemplazar archivos");
  EXPECT_EQ(Errors()[0].Description,
            "Se conservó: ffmpeg encontró daños al leer el origen del archivo nuevo");
  EXPECT_EQ(Bytes(Path("out/damaged.mkv")), older);
  EXPECT_TRUE(QFile::exists(Path("out/damaged (2).mkv")));
}

// Through the window, with "Eliminar archivos originales" ticked in its menu:
// a song whose length ffmpeg only estimates goes to the trash, a clip read
// through a noisy sector stays, and the progress window tells which and why.
TEST_F(SourceVerdictTest, TheWindowTrashesTheWholeSongAndTellsWhyTheDamagedClipStays) {
  const QString song =
      Make("in/quiet.mp3",
           {"-f", "lavfi", "-i", "aevalsrc='if(lt(t,6),0,0.8*sin(2*PI*440*t))':s=44100:d=10",
            "-c:a", "libmp3lame", "-q:a", "4", "-write_xing", "0"});
  const QString damaged = NoisyClip("in/damaged.mkv");
  Conversion::State().Choices.DeleteOriginals = false;
  main_->deleteOriginalsAction->setChecked(false);
  main_->deleteOriginalsAction->trigger();
  ASSERT_TRUE(Conversion::State().Choices.DeleteOriginals);
  main_->extensionCombo->setCurrentText("ogg");
  List({song, damaged});
  {
    ScriptedDialogs dialogs;  // none expected
    main_->convertButton->click();
  }
  ProgressWindow* progress = ProgressWindow::Instance();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->currentFile->text(), "El proceso terminó");
  EXPECT_EQ(progress->errorCountBox->text(), "Errores: 1");
  EXPECT_EQ(Trashed(), QStringList{"quiet.mp3"});
  EXPECT_TRUE(QFile::exists(damaged));
  EXPECT_TRUE(QFile::exists(Path("out/quiet.ogg")));
  EXPECT_TRUE(QFile::exists(Path("out/damaged.ogg")));
  progress->showErrorsButton->click();
  ASSERT_EQ(progress->failedFileList->count(), 1);
  EXPECT_EQ(progress->failedFileList->item(0)->text(), damaged);
  progress->failedFileList->setCurrentRow(0);
  EXPECT_EQ(progress->failedStage->text(), "Eliminar archivos originales");
  EXPECT_EQ(progress->failureDescription->text(), kKeptDamaged);
}

// Three clips, the middle one's clock starting at 10 h, joined by a profile
// that copies their streams: the concat list would put it hours after the
// first, so they are decoded, which a copy cannot write. The join fails and
// says so; no output runs longer than the three, and all stay.
TEST_F(SourceVerdictTest, AJoinOfClipsHoursApartIsNeverLongerThanThey) {
  FormatProfile copied;
  copied.VideoCodec = "copy";
  copied.AudioCodec = "copy";
  Session::State().FormatProfilePath = SaveFormat(copied);
  const auto clip = [this](const QString& name, const QString& offset) {
    return Make("in/" + name,
                {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i", "sine",
                 "-t", "2", "-c:v", "libx264", "-c:a", "libvorbis", "-output_ts_offset", offset});
  };
  const QStringList files = {clip("a.mkv", "0"), clip("b.mkv", "36000"), clip("c.mkv", "0")};
  Convert(files, "joined.mkv");
  EXPECT_LT(Duration(Path("out/joined.mkv")), 6 + 0.5);
  for (const QString& file : files) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
  EXPECT_TRUE(Trashed().isEmpty());
  ASSERT_FALSE(Errors().isEmpty());
  EXPECT_EQ(Errors()[0].File, "<todos los archivos>");
}

// Two FLAC songs joined through the concat list, one with a noisy sector
// whose frames its reader skips without a word: the join decoded less sound
// than its time, and so does the noisy one read alone, its sound decoded
// short of the length its header states. It stays, and says so; the whole
// one, whose sound is all in the join, goes.
TEST_F(SourceVerdictTest, AJoinThatSkippedSoundKeepsTheFileWhoseOwnSoundIsShort) {
  const QString song = Make("made/song.flac", {"-f", "lavfi", "-i", "sine=d=10"});
  QByteArray bytes = Bytes(song);
  std::mt19937 random(11);
  for (qsizetype k = bytes.size() / 2; k < bytes.size() / 2 + 4096; ++k) bytes[k] = char(random());
  const QStringList files = {WriteFile("in/whole.flac", Bytes(song)),
                             WriteFile("in/noisy.flac", bytes)};
  Conversion::State().Choices.ExtensionText = "ogg";
  Convert(files, "joined.ogg");
  QStringList kept;
  for (const FailedStep& error : Errors())
    if (error.Description == kKeptDamaged) kept << error.File;
  EXPECT_EQ(kept, QStringList{files[1]}) << Described().join('\n').toStdString();
  EXPECT_EQ(Errors().size(), 1);
  EXPECT_FALSE(QFile::exists(files[0]));
  EXPECT_TRUE(QFile::exists(files[1]));
  EXPECT_EQ(Trashed().size(), 1);
}

// What the judging tells from the readings alone, as a table: a reading
// short of a stated length, damage, a length that is not the output's, and
// the same against a reading of the source alone.
TEST(SourceVerdicts, AReadingIsJudgedByWhatIsKnownOfIt) {
  const auto reading = [](std::optional<double> read, std::optional<double> length, bool stated,
                          bool damaged = false, bool timed = true) {
    SourceReading r;
    r.Read = read;
    r.Length = length;
    r.Tolerance = 0.25;
    r.Stated = stated;
    r.Damaged = damaged;
    r.Timed = timed;
    return r;
  };
  using V = ReadVerdict;
  struct Case {
    const char* name;
    SourceReading step;
    SourceVerdict alone;  // judged by itself
  } cases[] = {
      {"whole", reading(10, 10, true), {}},
      {"within the tolerance", reading(9.8, 10, true), {}},
      {"short of a stated length", reading(7, 10, true), {V::Partly, 7, 10}},
      {"short and damaged", reading(7, 10, true, true), {V::Partly, 7, 10}},
      {"damaged, to its end", reading(10, 10, true, true), {V::Damaged}},
      {"short of a length not stated", reading(7, 10, false), {V::Unknown}},
      {"beyond a length not stated", reading(10.2, 9.5, false), {}},
      {"no length", reading(10, std::nullopt, false), {V::Unknown}},
      {"no time told", reading(std::nullopt, 10, true), {V::Unknown}},
      {"no time held", reading(std::nullopt, std::nullopt, false, false, false), {}},
      {"no time held, damaged",
       reading(std::nullopt, std::nullopt, false, true, false),
       {V::Damaged}},
  };
  for (const Case& c : cases) EXPECT_EQ(Judge(c.step), c.alone) << c.name;

  struct Against {
    const char* name;
    SourceReading step, alone;
    SourceVerdict verdict;
  } against[] = {
      {"as far as alone", reading(7, 10, false), reading(7.1, 10, false), {}},
      {"short of alone", reading(5, 10, false), reading(7, 10, false), {V::Partly, 5, 7}},
      {"alone met damage", reading(7, 10, false), reading(7, 10, false, true), {V::Damaged}},
      {"alone told no time", reading(7, 10, false), reading(std::nullopt, 10, false), {V::Unknown}},
  };
  for (const Against& c : against) EXPECT_EQ(JudgeAgainst(c.step, c.alone), c.verdict) << c.name;

  // A file read alone is as long as that reading got, unless its container
  // states more.
  EXPECT_EQ(JudgeAlone(reading(10, std::nullopt, false)), SourceVerdict{});
  EXPECT_EQ(JudgeAlone(reading(7, 10, false)), SourceVerdict{});
  EXPECT_EQ(JudgeAlone(reading(7, 10, true)), (SourceVerdict{V::Partly, 7, 10}));
  EXPECT_EQ(JudgeAlone(reading(std::nullopt, 10, true)), SourceVerdict{V::Unknown});

  const SourceVerdict order[] = {{}, {V::Unknown}, {V::Damaged}, {V::Partly, 1, 2}};
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) EXPECT_EQ(Graver(order[a], order[b]), order[std::max(a, b)]);
}

// A join judged stream by stream against its files read alone, as a table:
// three 4 s clips of 100 pictures and 174 packets of sound each, one of them
// cut, joined through the concat list or a graph; an output that lacks any
// of their pictures or sound holds none of them whole, and one that runs
// longer than they do has a gap.
TEST(SourceVerdicts, AJoinIsJudgedStreamByStream) {
  const auto file = [](std::optional<double> read, std::optional<qint64> pictures,
                       std::optional<qint64> sound) {
    SourceReading r;
    r.Read = read;
    r.Length = read;
    r.Tolerance = 0.25;
    r.Took.Pictures = pictures;
    r.Took.SoundPackets = sound;
    return r;
  };
  const auto joined = [](std::optional<double> read, std::optional<qint64> pictures,
                         std::optional<qint64> sound, std::optional<double> seconds = {},
                         bool graph = false) {
    SourceReading r;
    r.Read = read;
    r.Took = {pictures, sound, seconds, graph};
    return r;
  };
  const SourceReading whole = file(4.0, 100, 174);
  SourceReading cut = file(1.75, 45, 74);
  cut.Length = 4.0;
  const SourceReading mute = file(4.0, std::nullopt, std::nullopt);
  SourceReading subtitles = file(std::nullopt, std::nullopt, std::nullopt);
  subtitles.Timed = false;
  using V = ReadVerdict;
  using L = JoinLack;
  const JoinCase cases[] = {
      {"all of them", joined(12, 300, 522), {whole, whole, whole}, {}},
      {"within a picture or two where each meets the next, and a few at the end",
       joined(11.9, 291, 516),
       {whole, whole, whole},
       {}},
      {"the cut one's pictures and none of the next's, the sound to the end",
       joined(9.8, 144, 419),
       {whole, cut, whole},
       {V::Partly, L::Pictures, 144, 245}},
      {"every picture, the cut one's lost part left empty",
       joined(12.04, 245, 519),
       {whole, cut, whole},
       {}},
      {"every picture, put further apart than the cut one's length",
       joined(14, 245, 519),
       {whole, cut, whole},
       {V::Unknown, L::Gap, 14, 12}},
      {"the cut one first",
       joined(9.8, 44, 419),
       {cut, whole, whole},
       {V::Partly, L::Pictures, 44, 245}},
      {"sound lost where pictures are not",
       joined(12, 300, 400),
       {whole, whole, whole},
       {V::Partly, L::SoundPackets, 400, 522}},
      {"a graph stopped at the cut one",
       joined(5.8, 145, 250, 5.8, true),
       {whole, cut, whole},
       {V::Partly, L::Time, 5.8, 9.75}},
      {"a graph's sound short of the files' time",
       joined(9.7, 245, 300, 6.0, true),
       {whole, cut, whole},
       {V::Partly, L::SoundSeconds, 6.0, 9.75}},
      {"a graph's sound counted in its own packets",
       joined(12, 300, 600, 12.0, true),
       {whole, whole, whole},
       {}},
      {"a graph's black pictures for a file without",
       joined(12, 300, 522, 12.0, true),
       {whole, mute, whole},
       {}},
      {"shorter than the files together",
       joined(8, 300, 522),
       {whole, whole, whole},
       {V::Partly, L::Time, 8, 12}},
      {"a hole: a third of the pictures gone, the time run long",
       joined(84.5, 200, 522),
       {whole, whole, whole},
       {V::Partly, L::Pictures, 200, 300}},
      {"a gap: every picture, put seconds apart",
       joined(17, 300, 522),
       {whole, whole, whole},
       {V::Unknown, L::Gap, 17, 12}},
      {"sound alone taken from clips", joined(12, std::nullopt, 522), {whole, whole, whole}, {}},
      {"subtitles beside them hold no time", joined(8, 200, 348), {whole, subtitles, whole}, {}},
      {"a file read alone told no time",
       joined(12, 300, 522),
       {whole, file(std::nullopt, 100, 174), whole},
       {V::Unknown}},
      {"the output told no time",
       joined(std::nullopt, 300, 522),
       {whole, whole, whole},
       {V::Unknown}},
      {"the output told no time and lacks pictures",
       joined(std::nullopt, 144, 522),
       {whole, cut, whole},
       {V::Partly, L::Pictures, 144, 245}},
  };
  ExpectJoinVerdicts(cases);
}

}  // namespace
