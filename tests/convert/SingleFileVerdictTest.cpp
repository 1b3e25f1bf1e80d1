// Verdicts on one source converted alone: an AVI goes only when every stream
// its output took was read whole, whatever kind of AVI it is; a part asked of
// a source is held against what the source holds of it; a WAV, FLAC or AIFF
// whose header states its length is held against that length exactly; a bare
// stream of sound or pictures cut inside a frame stays.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "Children.h"
#include "SourceReachFixture.h"
#include "core/convert/CutShort.h"
#include "core/convert/FileBytes.h"
#include "core/frame/FfmpegTools.h"
#include "gui/convert/ProgressWindow.h"

namespace {

const QString kPictures = "testsrc=size=160x120:rate=25";
const QStringList kTransportStream = {
    "-c:v", "libx264", "-x264-params", "keyint=50:min-keyint=50:scenecut=0",
    "-c:a", "aac",     "-f",           "mpegts"};
const QStringList kProgramStream = {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"};
const QStringList kDvd = {"-c:v", "mpeg2video", "-c:a", "ac3", "-f", "vob"};

class SingleFileVerdictTest : public SourceReachTest {
 protected:
  // The file with the 8-byte headers of a run of its chunks of this stream
  // ("01wb") zeroed, their payload and index entries left: a dozen chunks
  // from the middle of its data on.
  QString LostChunks(const QString& whole, const QString& relative, const QByteArray& chunk) const {
    QByteArray bytes = Bytes(whole);
    const qsizetype data = bytes.indexOf("movi");
    const qsizetype index = bytes.lastIndexOf("idx1");
    EXPECT_GT(data, 0);
    QList<qsizetype> chunks;
    for (qsizetype at = bytes.indexOf(chunk, data); at > 0 && at < index;
         at = bytes.indexOf(chunk, at + 8))
      chunks << at;
    EXPECT_GT(chunks.size(), 40);
    for (int k = int(chunks.size()) / 2; k < chunks.size() / 2 + 12; ++k)
      bytes.replace(chunks[k], 8, QByteArray(8, 0));
    return WriteFile(relative, bytes);
  }
  QString CopyProfile() const {
    FormatProfile copied;
    copied.VideoCodec = "copy";
    copied.AudioCodec = "copy";
    return SaveFormat(copied);
  }
  static QString Described() {
    QStringList described;
    for (const FailedStep& error : Errors()) described << error.File + ": " + error.Description;
    return described.join('\n');
  }
  // The source stayed with its bytes untouched, listed once with this
  // reason, and nothing went to the trash.
  void ExpectKept(const QString& file, const QByteArray& bytes, const QString& reason) const {
    ASSERT_EQ(Errors().size(), 1) << Described().toStdString();
    EXPECT_EQ(Errors()[0].File, file);
    EXPECT_EQ(Errors()[0].Description, reason);
    EXPECT_EQ(Bytes(file), bytes);
    EXPECT_TRUE(Trashed().isEmpty());
  }
  // The source went, and nothing was listed.
  static void ExpectGone(const QString& file) {
    EXPECT_TRUE(Errors().isEmpty()) << Described().toStdString();
    EXPECT_FALSE(QFile::exists(file));
  }
  // A source that stayed is listed once, as read this far of this long; one
  // that went is not listed.
  static void ExpectListedAsReadShort(bool kept, double total, double read) {
    if (!kept) {
      EXPECT_TRUE(Errors().isEmpty()) << Described().toStdString();
      return;
    }
    ASSERT_EQ(Errors().size(), 1);
    const std::optional<PartlyRead> listed = ReadOf(Errors()[0].Description);
    ASSERT_TRUE(listed) << Described().toStdString();
    EXPECT_NEAR(listed->total, total, 0.1);
    EXPECT_NEAR(listed->read, read, 0.3);
  }
  // How many pictures ffmpeg finds in the file's first picture stream.
  static int Pictures(const QString& path) {
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets",
                            "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", path});
    probe.waitForFinished(-1);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toInt();
  }
  // Five seconds of pictures at 25 a second, and sound, in a program or
  // transport stream; an encoder's and a broadcast's keyframe every 2 s.
  QString Stream(const QString& relative, const QStringList& codecs) const {
    return Make(relative, QStringList{"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i", "sine",
                                      "-t", "5"} +
                              codecs);
  }
  // Converts a copy of the source, in a folder of its own, through the
  // editing profile given (none: no profile); returns the copy.
  QString ConvertACopy(const QString& source, const std::optional<EditProfileRec>& edit) {
    Session::State().EditProfilePath = edit ? SaveEdit(*edit) : QString();
    const QString copy = WriteFile(
        QString("in%1/%2").arg(++copies_).arg(QFileInfo(source).fileName()), Bytes(source));
    Convert({copy});
    return copy;
  }
  void StartAfresh() {
    CloseProgress();
    EmptyTrash();
    QDir(Path("out")).removeRecursively();
    QDir().mkpath(Path("out"));
  }

 private:
  int copies_ = 0;
};

constexpr char kKeptDamaged[] = "Se conservó: ffmpeg encontró daños al leerlo";
constexpr char kKeptCutShort[] =
    "Se conservó: el archivo se corta antes de su final, como una descarga "
    "interrumpida; el archivo nuevo está incompleto";

// AVIs as ffmpeg, cameras and capture cards write them, each whole: pictures
// at a low rate beside sound that states less, pictures dropped or repeated
// as empty packets (up-sampled, copied from varying pictures, dropped where
// they came, most of them empty as a capture card leaves them), H.264 whose
// packets carry no presentation time, bit rates too low for ffmpeg to give
// the pictures one, MJPEG beside PCM. Each goes to the trash, converted and
// copied.
TEST_F(SingleFileVerdictTest, WholeAvisOfEveryKindGo) {
  const QString varying =
      Make("made/varying.mkv",
           {"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i", "sine", "-t", "4", "-vf",
            "setpts='if(gte(N,50),PTS+0.5/TB,PTS)'", "-c:v", "mpeg4", "-c:a", "aac"});
  struct Case {
    const char* name;
    QStringList arguments;
    // H.264 packets without presentation times are no copy Matroska takes.
    bool copies = true;
  };
  const QList<Case> cases = {
      {"MPEG-4 and MP3 at ten pictures a second",
       {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=6", "-f", "lavfi", "-i",
        "sine=duration=6", "-c:v", "mpeg4", "-c:a", "libmp3lame"}},
      {"the same, to the shortest stream",
       {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=6", "-f", "lavfi", "-i",
        "sine=duration=6", "-c:v", "mpeg4", "-c:a", "libmp3lame", "-shortest"}},
      {"pictures up-sampled to fifty a second",
       {"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i", "sine", "-t", "4", "-r", "50"}},
      {"varying pictures copied", {"-i", varying, "-c", "copy"}},
      {"MJPEG pictures dropped where they came, no sound",
       {"-f", "lavfi", "-i", kPictures, "-t", "4", "-vf", "select='not(between(n,10,30))'",
        "-fps_mode", "passthrough", "-c:v", "mjpeg"}},
      {"H.264 and MP3",
       {"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i", "sine", "-t", "8", "-c:v", "libx264",
        "-c:a", "libmp3lame"},
       false},
      {"H.264 at a low bit rate",
       {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i", "sine", "-t", "6",
        "-c:v", "libx264", "-b:v", "8k", "-c:a", "libmp3lame", "-b:a", "8k"},
       false},
      {"MPEG-4 of a still scene and MP3",
       {"-f", "lavfi", "-i", "color=c=gray:size=160x120:rate=10", "-f", "lavfi", "-i", "sine", "-t",
        "6", "-c:v", "mpeg4", "-c:a", "libmp3lame", "-b:a", "8k"}},
      {"Cinepak, most packets empty",
       {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-t", "12", "-vf",
        "select='not(mod(n,7))'", "-fps_mode", "passthrough", "-c:v", "cinepak"}},
      {"MJPEG and PCM",
       {"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i", "sine", "-t", "8", "-c:v", "mjpeg",
        "-c:a", "pcm_s16le"}},
  };
  const QString copyProfile = CopyProfile();
  int run = 0;
  for (const Case& c : cases) {
    const QString made = Make(QString("made/%1.avi").arg(run), c.arguments);
    for (const bool copy : {false, true}) {
      if (copy && !c.copies) continue;
      SCOPED_TRACE(std::string(c.name) + (copy ? ", copied" : ", converted"));
      Session::State().FormatProfilePath = copy ? copyProfile : QString();
      const QString source = WriteFile(QString("in%1/clip.avi").arg(++run), Bytes(made));
      Convert({source});
      ExpectGone(source);
      StartAfresh();
    }
  }
}

// AVIs whose sound chunks lost their headers (payload and index still there):
// ffmpeg skips them without a word and the later sound moves up, while the
// pictures are whole. A camera's MJPEG beside PCM and ffmpeg's MPEG-4 beside
// MP3 stay, converted or copied, and the older output beside "Reemplazar
// archivos" is kept; so do their pictures' lost chunks. Trimmed from a start,
// each stays too.
TEST_F(SingleFileVerdictTest, AnAviThatLostChunksOfAnyStreamStays) {
  const QString camera =
      Make("made/camera.avi", {"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i", "sine", "-t",
                               "8", "-c:v", "mjpeg", "-c:a", "pcm_s16le"});
  const QString mpeg4 = Make("made/mpeg4.avi", {"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i",
                                                "sine", "-t", "8", "-c:a", "libmp3lame"});
  struct Case {
    const char* name;
    QString source;
  };
  const Case cases[] = {
      {"camera, sound lost", LostChunks(camera, "made/camera-sound.avi", "01wb")},
      {"MPEG-4, sound lost", LostChunks(mpeg4, "made/mpeg4-sound.avi", "01wb")},
      {"MPEG-4, pictures lost", LostChunks(mpeg4, "made/mpeg4-pictures.avi", "00dc")},
  };
  EditProfileRec fromOneSecond;
  fromOneSecond.StartPos = "1";
  const QString trim = SaveEdit(fromOneSecond);
  const QString copyProfile = CopyProfile();
  enum Way { Converted, Copied, Replacing, Trimmed };
  int run = 0;
  for (const Case& c : cases) {
    for (const Way way : {Converted, Copied, Replacing, Trimmed}) {
      SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(way));
      Session::State().FormatProfilePath = way == Copied ? copyProfile : QString();
      Session::State().EditProfilePath = way == Trimmed ? trim : QString();
      Conversion::State().Choices.DeleteOriginals = way != Replacing;
      Conversion::State().Choices.ReplaceFiles = way == Replacing;
      const QString source = WriteFile(QString("in%1/clip.avi").arg(++run), Bytes(c.source));
      const QByteArray older = "older";
      if (way == Replacing) WriteFile("out/clip.mkv", older);
      Convert({source});
      ASSERT_EQ(Errors().size(), 1) << Described().toStdString();
      EXPECT_EQ(Errors()[0].Description,
                way == Replacing
                    ? "Se conservó: ffmpeg encontró daños al leer el origen del archivo nuevo"
                    : kKeptDamaged);
      EXPECT_TRUE(QFile::exists(source));
      EXPECT_TRUE(Trashed().isEmpty());
      if (way == Replacing) {
        EXPECT_EQ(Bytes(Path("out/clip.mkv")), older);
      }
      StartAfresh();
    }
  }
}

// A part asked of one source is held against what the source holds of it:
// a song cut at 60 % (its header states 6 s) trimmed from 1 s to its end stays
// and says how far it was read; trimmed from 1 s to 3 s, all of which it
// holds, it goes, as the whole song trimmed from 1 s does. An end given by
// "-to" among the options the editing profile adds, before or after the
// input, asks a part too.
TEST_F(SingleFileVerdictTest, APartAskedOfOneSourceIsHeldAgainstItsLength) {
  const QString song =
      Make("made/song.mp3", {"-f", "lavfi", "-i", "sine=d=6", "-c:a", "libmp3lame"});
  const QString cut = Cut(song, "made/cut.mp3");
  EditProfileRec toTheEnd;
  toTheEnd.StartPos = "1";
  EditProfileRec toThree = toTheEnd;
  toThree.EndPos = "3";
  // An end given as an option of the output counts in the output's clock.
  EditProfileRec endAfter;
  endAfter.OutputParams = "-to 6";
  EditProfileRec fromOneEndAfter = toTheEnd;
  fromOneEndAfter.OutputParams = "-to 5";
  EditProfileRec toThreeBefore;
  toThreeBefore.InputParams = "-to 3";
  struct Case {
    const char* name;
    QString source;
    EditProfileRec edit;
    bool kept;
  };
  const Case cases[] = {
      {"cut, to its end", cut, toTheEnd, true},
      {"cut, to 3 s", cut, toThree, false},
      {"whole, to its end", song, toTheEnd, false},
      {"cut, to 6 s by an end after it", cut, endAfter, true},
      {"cut, from 1 s, 5 s by an end after it", cut, fromOneEndAfter, true},
      {"cut, to 3 s by an end before it", cut, toThreeBefore, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString source = ConvertACopy(c.source, c.edit);
    EXPECT_EQ(QFile::exists(source), c.kept);
    ExpectListedAsReadShort(c.kept, 6, 3.6);
    StartAfresh();
  }
}

// A WAV whose header states its size, cut short, stays: converted alone, with
// a volume change, and trimmed. A WAV written through a pipe, whose header
// gives no size, goes whole; so does a whole WAV that states its size.
TEST_F(SingleFileVerdictTest, AWavIsHeldAgainstTheSizeItsHeaderStates) {
  const QString wav = Make("made/sound.wav", {"-f", "lavfi", "-i", "sine=d=6"});
  QByteArray bytes = Bytes(wav);
  const QString cut = WriteFile("made/cut.wav", bytes.left(bytes.size() * 6 / 10 / 2 * 2));
  QByteArray piped = bytes;
  piped.replace(4, 4, QByteArray(4, char(0xff)));
  const qsizetype data = piped.indexOf("data");
  ASSERT_GT(data, 0);
  piped.replace(data + 4, 4, QByteArray(4, char(0xff)));
  const QString unsized = WriteFile("made/unsized.wav", piped);
  EditProfileRec louder;
  louder.Volume = "200";
  EditProfileRec fromOneSecond;
  fromOneSecond.StartPos = "1";
  struct Case {
    const char* name;
    QString source;
    std::optional<EditProfileRec> edit;
    bool kept;
  };
  const Case cases[] = {
      {"cut", cut, {}, true},
      {"cut, louder", cut, louder, true},
      {"cut, from 1 s", cut, fromOneSecond, true},
      {"whole", wav, {}, false},
      {"whole, from 1 s", wav, fromOneSecond, false},
      {"no size stated", unsized, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString source = ConvertACopy(c.source, c.edit);
    EXPECT_EQ(QFile::exists(source), c.kept) << Described().toStdString();
    EXPECT_EQ(Errors().size(), c.kept ? 1 : 0) << Described().toStdString();
    StartAfresh();
  }
}

// A part of a program or transport stream, whose seek lands past the
// keyframe before the start asked and inside a frame of sound: the output
// holds every picture asked, no damage is told, and the source goes. H.264
// in a transport stream with a keyframe every 2 s, MPEG-1 with MP2 and a
// DVD's MPEG-2 with AC-3, each trimmed in the middle and to its end.
TEST_F(SingleFileVerdictTest, APartOfAProgramOrTransportStreamHoldsEveryPictureAsked) {
  struct Source {
    const char* name;
    QString file;
  };
  const Source sources[] = {
      {"transport stream", Stream("made/clip.ts", kTransportStream)},
      {"MPEG-1", Stream("made/clip.mpg", kProgramStream)},
      {"DVD", Stream("made/clip.vob", kDvd)},
  };
  struct Part {
    const char* start;
    const char* end;
    int pictures;
  };
  const Part parts[] = {{"1", "2.5", 38}, {"2.2", "3.7", 38}, {"1", "", 100}};
  int run = 0;
  for (const Source& source : sources) {
    for (const Part& part : parts) {
      SCOPED_TRACE(std::string(source.name) + " from " + part.start + " to " + part.end);
      EditProfileRec trim;
      trim.StartPos = part.start;
      trim.EndPos = part.end;
      Session::State().EditProfilePath = SaveEdit(trim);
      const QString file = WriteFile(
          QString("in%1/%2").arg(++run).arg(QFileInfo(source.file).fileName()), Bytes(source.file));
      Convert({file});
      ExpectGone(file);
      EXPECT_NEAR(Pictures(Path("out/clip.mkv")), part.pictures, 2);
      StartAfresh();
    }
  }
}

// A part of a raw stream of pictures, which holds no timestamps to seek by:
// raw H.264 and HEVC, and JPEG pictures piped one after another, each
// trimmed in the middle and to its end. The step writes every picture asked
// rather than nothing.
TEST_F(SingleFileVerdictTest, APartOfARawStreamOfPicturesHoldsEveryPictureAsked) {
  const auto raw = [this](const QString& relative, const QStringList& codecs) {
    return Make(relative, QStringList{"-f", "lavfi", "-i", kPictures, "-t", "5"} + codecs);
  };
  struct Source {
    const char* name;
    QString file;
  };
  const Source sources[] = {
      {"H.264", raw("made/clip.h264", {"-c:v", "libx264", "-f", "h264"})},
      {"HEVC", raw("made/clip.hevc", {"-c:v", "libx265", "-f", "hevc"})},
      {"JPEG pictures", raw("made/clip.mjpeg", {"-c:v", "mjpeg", "-f", "mjpeg"})},
  };
  struct Part {
    const char* start;
    const char* end;
    int pictures;
  };
  const Part parts[] = {{"1", "2.5", 38}, {"1", "", 100}};
  int run = 0;
  for (const Source& source : sources) {
    for (const Part& part : parts) {
      SCOPED_TRACE(std::string(source.name) + " from " + part.start + " to " + part.end);
      EditProfileRec trim;
      trim.StartPos = part.start;
      trim.EndPos = part.end;
      Session::State().EditProfilePath = SaveEdit(trim);
      const QString file = WriteFile(
          QString("in%1/%2").arg(++run).arg(QFileInfo(source.file).fileName()), Bytes(source.file));
      Convert({file});
      EXPECT_NEAR(Pictures(Path("out/clip.mkv")), part.pictures, 2) << Described().toStdString();
      StartAfresh();
    }
  }
}

// Through the window, with "Eliminar archivos originales": an AVI written
// at ten pictures a second and one whose dropped pictures are empty packets
// go to the trash; one whose sound lost chunks and a cut WAV that states its
// size stay, and the progress window tells why. Then, trimmed from 1 s: a
// cut song stays with how far it was read, while a transport stream and a
// program stream go, their outputs holding every picture from 1 s on.
TEST_F(SingleFileVerdictTest, TheWindowKeepsWhatLacksAPartAndTrashesWhatIsWhole) {
  const QString lowRate =
      Make("in/low.avi", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=6", "-f",
                          "lavfi", "-i", "sine=duration=6", "-c:v", "mpeg4", "-c:a", "libmp3lame"});
  const QString dropped = Make("in/dropped.avi", {"-f", "lavfi", "-i", kPictures, "-f", "lavfi",
                                                  "-i", "sine", "-t", "4", "-r", "50"});
  const QString lost =
      LostChunks(Make("made/camera.avi", {"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i",
                                          "sine", "-t", "8", "-c:v", "mjpeg", "-c:a", "pcm_s16le"}),
                 "in/lost.avi", "01wb");
  const QByteArray wav = Bytes(Make("made/sound.wav", {"-f", "lavfi", "-i", "sine=d=6"}));
  const QString cutWav = WriteFile("in/cut.wav", wav.left(wav.size() * 6 / 10 / 2 * 2));
  main_->deleteOriginalsAction->setChecked(false);
  main_->deleteOriginalsAction->trigger();
  ASSERT_TRUE(Conversion::State().Choices.DeleteOriginals);
  List({lowRate, dropped, lost, cutWav});
  {
    ScriptedDialogs dialogs;  // none expected
    main_->convertButton->click();
  }
  ProgressWindow* progress = ProgressWindow::Instance();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->currentFile->text(), "El proceso terminó");
  EXPECT_EQ(progress->errorCountBox->text(), "Errores: 2") << Described().toStdString();
  EXPECT_EQ(Trashed(), (QStringList{"dropped.avi", "low.avi"}));
  progress->showErrorsButton->click();
  ASSERT_EQ(progress->failedFileList->count(), 2);
  EXPECT_EQ(progress->failedFileList->item(0)->text(), lost);
  EXPECT_EQ(progress->failedFileList->item(1)->text(), cutWav);
  progress->failedFileList->setCurrentRow(0);
  EXPECT_EQ(progress->failedStage->text(), "Eliminar archivos originales");
  EXPECT_EQ(progress->failureDescription->text(), kKeptDamaged);
  StartAfresh();

  const QString song =
      Cut(Make("made/song.mp3", {"-f", "lavfi", "-i", "sine=d=6", "-c:a", "libmp3lame"}),
          "in2/song.mp3");
  const QString ts = WriteFile("in2/clip.ts", Bytes(Stream("made/clip.ts", kTransportStream)));
  const QString mpg = WriteFile("in2/film.mpg", Bytes(Stream("made/film.mpg", kProgramStream)));
  EditProfileRec fromOneSecond;
  fromOneSecond.StartPos = "1";
  Session::State().EditProfilePath = SaveEdit(fromOneSecond);
  List({song, ts, mpg});
  {
    ScriptedDialogs dialogs;  // none expected
    main_->convertButton->click();
  }
  progress = ProgressWindow::Instance();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->errorCountBox->text(), "Errores: 1") << Described().toStdString();
  EXPECT_EQ(Trashed(), (QStringList{"clip.ts", "film.mpg"}));
  EXPECT_EQ(Pictures(Path("out/clip.mkv")), 100);
  EXPECT_NEAR(Pictures(Path("out/film.mkv")), 100, 1);
  progress->showErrorsButton->click();
  ASSERT_EQ(progress->failedFileList->count(), 1);
  EXPECT_EQ(progress->failedFileList->item(0)->text(), song);
  progress->failedFileList->setCurrentRow(0);
  const std::optional<PartlyRead> read = ReadOf(progress->failureDescription->text());
  ASSERT_TRUE(read) << progress->failureDescription->text().toStdString();
  EXPECT_NEAR(read->total, 6, 0.1);
  EXPECT_NEAR(read->read, 3.6, 0.3);
}

// Transport streams, Ogg files and Windows Media cut short state no length,
// and ffmpeg reads one to where it stops without a word: one cut inside a
// packet or page at 60 % or 90 % of its bytes, or an Ogg of one stream cut
// where its last page began, stays and says it is cut, converted or its
// sound taken alone into an MP3; beside "Reemplazar archivos" the older
// output stays too. Whole, each goes; so does one cut at 60 % asked only for
// its first half second, which it holds well past.
TEST_F(SingleFileVerdictTest, ATransportStreamOggOrWindowsMediaFileCutShortStays) {
  const QString m2ts = Stream("made/clip.m2ts", {"-c:v", "libx264", "-c:a", "ac3", "-f", "mpegts",
                                                 "-mpegts_m2ts_mode", "1"});
  const QStringList song = {"-f", "lavfi", "-i", "sine=d=4"};
  struct Source {
    const char* name;
    QString file;
    // One stream in an Ogg: its last page is the one that closes it.
    bool onePageStream = false;
  };
  const Source sources[] = {
      {"transport stream", Stream("made/clip.ts", kTransportStream)},
      {"Blu-ray transport stream", m2ts},
      {"Vorbis", Make("made/song.ogg", song + QStringList{"-c:a", "libvorbis"}), true},
      {"Opus", Make("made/song.opus", song + QStringList{"-c:a", "libopus"}), true},
      {"Theora and Vorbis",
       Make("made/clip.ogv", {"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i", "sine", "-t",
                              "4", "-c:v", "libtheora", "-c:a", "libvorbis"})},
      {"Windows Media",
       Make("made/clip.wmv", {"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i", "sine", "-t",
                              "4", "-c:v", "wmv2", "-c:a", "wmav2"})},
  };
  enum Way { Whole, Cut60, Cut90, BeforeLastPage, Replacing, SoundAlone, FirstHalfSecond };
  EditProfileRec firstHalfSecond;
  firstHalfSecond.EndPos = "0.5";
  const QString firstHalfSecondProfile = SaveEdit(firstHalfSecond);
  const QString kept =
      "Se conservó: el archivo se corta antes de su final, como una descarga "
      "interrumpida; el archivo nuevo está incompleto";
  int run = 0;
  for (const Source& source : sources) {
    const QByteArray whole = Bytes(source.file);
    for (const Way way :
         {Whole, Cut60, Cut90, BeforeLastPage, Replacing, SoundAlone, FirstHalfSecond}) {
      if (way == BeforeLastPage && !source.onePageStream) continue;
      SCOPED_TRACE(std::string(source.name) + ", way " + std::to_string(way));
      QByteArray bytes = whole;
      // An odd count of bytes, as a download may stop at, ends inside a packet.
      if (way == Cut60 || way == SoundAlone || way == FirstHalfSecond)
        bytes.truncate(bytes.size() * 6 / 10 | 1);
      if (way == Cut90 || way == Replacing) bytes.truncate(bytes.size() * 9 / 10 | 1);
      if (way == BeforeLastPage) bytes.truncate(bytes.lastIndexOf("OggS"));
      Conversion::State().Choices.DeleteOriginals = way != Replacing;
      Conversion::State().Choices.ReplaceFiles = way == Replacing;
      Conversion::State().Choices.ExtensionText = way == SoundAlone ? "mp3" : "mkv";
      Session::State().EditProfilePath =
          way == FirstHalfSecond ? firstHalfSecondProfile : QString();
      const QString name = QString("in%1/%2").arg(++run).arg(QFileInfo(source.file).fileName());
      const QString file = WriteFile(name, bytes);
      const QByteArray older = "older";
      const QString output = "out/" + QFileInfo(source.file).completeBaseName() + ".mkv";
      if (way == Replacing) WriteFile(output, older);
      Convert({file});
      if (way == Whole || way == FirstHalfSecond) {
        ExpectGone(file);
      } else {
        ExpectKept(file, bytes, kept);
        if (way == Replacing) {
          EXPECT_EQ(Bytes(Path(output)), older);
        }
      }
      StartAfresh();
    }
  }
}

// MP3 and MP2 files as ffmpeg writes them, at each MPEG version's rates, at
// a constant or a varying bit rate, with a cover in the tag at their start
// or a tag at their end, end with their last frame: none is cut short. Cut
// at half their bytes or a few bytes short of their last frame's end, as a
// stopped copy leaves them, each is.
TEST_F(SingleFileVerdictTest, AnMpegAudioFileIsCutWhereItsLastFrameRunsPastItsEnd) {
  const QStringList sound = {"-f", "lavfi", "-i", "sine=d=2"};
  struct Case {
    const char* name;
    QStringList arguments;
    bool tagAtEnd = false;
  };
  const Case cases[] = {
      {"MPEG-1 at a constant rate", sound + QStringList{"-c:a", "libmp3lame", "-f", "mp3"}},
      {"MPEG-1 at a varying rate",
       sound + QStringList{"-c:a", "libmp3lame", "-q:a", "4", "-f", "mp3"}},
      {"MPEG-2", sound + QStringList{"-c:a", "libmp3lame", "-ar", "22050", "-f", "mp3"}},
      {"MPEG-2.5", sound + QStringList{"-c:a", "libmp3lame", "-ar", "8000", "-f", "mp3"}},
      {"MP2", sound + QStringList{"-c:a", "mp2", "-f", "mp2"}},
      {"a cover in its tag",
       sound + QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:d=1", "-map", "0", "-map",
                           "1", "-c:v", "mjpeg", "-frames:v", "1", "-disposition:v", "attached_pic",
                           "-c:a", "libmp3lame", "-f", "mp3"}},
      {"a tag at its end",
       sound + QStringList{"-c:a", "libmp3lame", "-metadata", "title=x", "-write_id3v1", "1", "-f",
                           "mp3"},
       true},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString whole = Make(QString("made/%1.mp3").arg(++run), c.arguments);
    EXPECT_EQ(EndsCutShort(whole), false);
    const QByteArray bytes = Bytes(whole);
    QList<qsizetype> cuts = {bytes.size() / 2 | 1};
    if (!c.tagAtEnd) cuts << bytes.size() - 7;
    for (const qsizetype cut : cuts) {
      const QString file = WriteFile(QString("cut/%1-%2.mp3").arg(run).arg(cut), bytes.left(cut));
      EXPECT_EQ(EndsCutShort(file), true) << cut;
    }
  }
}

// Bare AC-3, E-AC-3 and DTS streams, whose length ffmpeg only estimates: cut
// inside a frame and copied into a stream of their own kind, Matroska or
// MP4, or converted, each stays and says it is cut; whole, each goes, copied
// or converted.
TEST_F(SingleFileVerdictTest, ABareSoundStreamCutInsideAFrameStays) {
  const QStringList song = {"-f", "lavfi", "-i", "sine=d=2"};
  struct Source {
    const char* name;
    QString file;
  };
  const Source sources[] = {
      {"AC-3", Make("made/song.ac3", song + QStringList{"-c:a", "ac3"})},
      {"E-AC-3", Make("made/song.eac3", song + QStringList{"-c:a", "eac3"})},
      {"DTS", Make("made/song.dts", song + QStringList{"-c:a", "dca", "-strict", "-2"})},
  };
  struct Way {
    const char* name;
    bool cut;
    bool copied;
    // The output's extension; empty: the source's own.
    QString extension;
  };
  const Way ways[] = {
      {"whole, copied", false, true, "mka"},
      {"whole, converted", false, false, "mka"},
      {"cut, copied", true, true, ""},
      {"cut, copied into Matroska", true, true, "mka"},
      {"cut, copied into MP4", true, true, "mp4"},
      {"cut, converted", true, false, "mka"},
  };
  const QString copyProfile = CopyProfile();
  int run = 0;
  for (const Source& source : sources) {
    const QByteArray whole = Bytes(source.file);
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(source.name) + ", " + way.name);
      Session::State().FormatProfilePath = way.copied ? copyProfile : QString();
      Conversion::State().Choices.ExtensionText =
          way.extension.isEmpty() ? QFileInfo(source.file).suffix() : way.extension;
      // Most of a frame past the first 60 %.
      const QByteArray bytes = way.cut ? whole.left(whole.size() * 6 / 10 + 101) : whole;
      const QString file =
          WriteFile(QString("in%1/%2").arg(++run).arg(QFileInfo(source.file).fileName()), bytes);
      Convert({file});
      if (way.cut) {
        ExpectKept(file, bytes, kKeptCutShort);
      } else {
        ExpectGone(file);
      }
      StartAfresh();
    }
  }
}

// A FLAC, an AIFF and an AU state their length exactly (the samples in
// FLAC's header, the size of AIFF's and AU's sound data), as a WAV does:
// each cut in its last 0.15 s, 8 KB or a few bytes short, copied or
// converted, stays, though it lacks less than a reading may seem to lack of
// a length it only estimates. Whole, each goes.
TEST_F(SingleFileVerdictTest, ASoundFileIsHeldToTheLengthItsHeaderStatesExactly) {
  const QStringList song = {"-f", "lavfi", "-i", "sine=d=2"};
  struct Source {
    const char* name;
    QString file;
    qsizetype shortBy;
  };
  const Source sources[] = {
      // About its last 0.15 s: its frames take some 24 KB.
      {"FLAC", Make("made/song.flac", song), 1800},
      {"AIFF", Make("made/song.aiff", song), 8192},
      {"WAV", Make("made/song.wav", song), 8192},
      {"AU", Make("made/song.au", song), 8192},
      {"AU a few bytes short", Make("made/short.au", song), 7},
  };
  const QString copyProfile = CopyProfile();
  int run = 0;
  for (const Source& source : sources) {
    const QByteArray whole = Bytes(source.file);
    for (const bool cut : {false, true}) {
      for (const bool copied : {true, false}) {
        SCOPED_TRACE(std::string(source.name) + (cut ? ", cut" : ", whole") +
                     (copied ? ", copied" : ", converted"));
        Session::State().FormatProfilePath = copied ? copyProfile : QString();
        Conversion::State().Choices.ExtensionText = "mka";
        const QByteArray bytes = cut ? whole.chopped(source.shortBy) : whole;
        const QString file =
            WriteFile(QString("in%1/%2").arg(++run).arg(QFileInfo(source.file).fileName()), bytes);
        Convert({file});
        EXPECT_EQ(Errors().size(), cut ? 1 : 0) << Described().toStdString();
        EXPECT_EQ(QFile::exists(file), cut);
        StartAfresh();
      }
    }
  }
}

// A WavPack song, whose blocks ffmpeg writes a second long and whose first
// block states how many samples the file holds: whole, copied into its own
// kind or Matroska, or converted, it goes, though the last packet copied
// starts a second before its end. Cut at a block's end, where nothing is
// left half read, or inside a block, it stays, told as cut. With its second
// block cut out of its bytes, which ffmpeg reads on past without a word, it
// stays, listed with the 3 s read of its 4 s.
TEST_F(SingleFileVerdictTest, AWavPackSongIsHeldToTheSamplesItsFirstBlockStates) {
  const QByteArray whole =
      Bytes(Make("made/song.wv", {"-f", "lavfi", "-i", "sine=d=4", "-c:a", "wavpack"}));
  const qsizetype lastBlock = whole.lastIndexOf("wvpk");
  ASSERT_GT(lastBlock, 0);
  const qsizetype second = whole.indexOf("wvpk", 1);
  const QByteArray lacking =
      QByteArray(whole).remove(second, whole.indexOf("wvpk", second + 1) - second);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool copied;
    QString extension;
  };
  const Case cases[] = {
      {"whole, copied", whole, true, "wv"},
      {"whole, copied into Matroska", whole, true, "mka"},
      {"whole, converted", whole, false, "mka"},
      {"cut at a block's end, copied", whole.left(lastBlock), true, "wv"},
      {"cut at a block's end, converted", whole.left(lastBlock), false, "mka"},
      {"cut inside a block, copied", whole.left(whole.size() * 6 / 10 | 1), true, "wv"},
      {"a block lost from its middle, copied", lacking, true, "wv"},
      {"a block lost from its middle, converted", lacking, false, "mka"},
  };
  const QString copyProfile = CopyProfile();
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session::State().FormatProfilePath = c.copied ? copyProfile : QString();
    Conversion::State().Choices.ExtensionText = c.extension;
    const QString file = WriteFile(QString("in%1/song.wv").arg(++run), c.bytes);
    Convert({file});
    if (c.bytes == whole) {
      ExpectGone(file);
    } else if (c.bytes == lacking) {
      ExpectListedAsReadShort(true, 4, 3);
      EXPECT_EQ(Bytes(file), lacking);
    } else {
      ExpectKept(file, c.bytes, kKeptCutShort);
    }
    StartAfresh();
  }
}

// A bare H.264 stream, whose length nothing states and whose pictures
// nothing counts without decoding them: cut inside a picture and copied, it
// stays as damaged, its pictures decoded to tell; whole, copied or
// converted, it goes.
TEST_F(SingleFileVerdictTest, ABareStreamOfPicturesCutShortStays) {
  const QByteArray whole =
      Bytes(Make("made/clip.h264", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2",
                                    "-c:v", "libx264", "-f", "h264"}));
  struct Case {
    const char* name;
    QByteArray bytes;
    bool copied;
    bool kept;
  };
  const Case cases[] = {
      {"whole, copied", whole, true, false},
      {"whole, converted", whole, false, false},
      {"cut, copied", whole.left(whole.size() * 6 / 10 | 1), true, true},
  };
  const QString copyProfile = CopyProfile();
  Conversion::State().Choices.ExtensionText = "mp4";
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session::State().FormatProfilePath = c.copied ? copyProfile : QString();
    const QString file = WriteFile(QString("in%1/clip.h264").arg(++run), c.bytes);
    Convert({file});
    if (c.kept) {
      ExpectKept(file, c.bytes, kKeptDamaged);
    } else {
      ExpectGone(file);
    }
    StartAfresh();
  }
}

// Bare MPEG-4 and MPEG-2 streams of pictures cut a few bytes past the start
// of a picture, as a stopped copy may leave them: the decoder only warns,
// and makes no picture of it, so that it gives one picture fewer than its
// packets. Copied (MPEG-4) or converted, each stays as damaged; whole, each
// goes.
TEST_F(SingleFileVerdictTest, ABareStreamOfPicturesCutJustInsideAPictureStays) {
  const QStringList pictures = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=4"};
  struct Kind {
    const char* name;
    QString file;
    // What starts each picture.
    QByteArray start;
    // MPEG-2 packets without times are no copy Matroska takes.
    bool copies = true;
  };
  const Kind kinds[] = {
      {"MPEG-4", Make("made/clip.m4v", pictures + QStringList{"-c:v", "mpeg4", "-f", "m4v"}),
       QByteArray("\x00\x00\x01\xb6", 4)},
      {"MPEG-2",
       Make("made/clip.m2v", pictures + QStringList{"-c:v", "mpeg2video", "-f", "mpeg2video"}),
       QByteArray("\x00\x00\x01\x00", 4), false},
  };
  const QString copyProfile = CopyProfile();
  Conversion::State().Choices.ExtensionText = "mkv";
  int run = 0;
  for (const Kind& kind : kinds) {
    const QByteArray whole = Bytes(kind.file);
    const qsizetype picture = whole.indexOf(kind.start, whole.size() * 8 / 10);
    ASSERT_GT(picture, 0) << kind.name;
    const QByteArray cut = whole.left(picture + 5);
    for (const bool isCut : {false, true}) {
      for (const bool copied : {true, false}) {
        if (copied && !kind.copies) continue;
        SCOPED_TRACE(std::string(kind.name) + (isCut ? ", cut" : ", whole") +
                     (copied ? ", copied" : ", converted"));
        Session::State().FormatProfilePath = copied ? copyProfile : QString();
        const QByteArray bytes = isCut ? cut : whole;
        const QString file =
            WriteFile(QString("in%1/%2").arg(++run).arg(QFileInfo(kind.file).fileName()), bytes);
        Convert({file});
        if (isCut) {
          ExpectKept(file, bytes, kKeptDamaged);
        } else {
          ExpectGone(file);
        }
        StartAfresh();
      }
    }
  }
}

// A file that keeps only its first bytes once its first piece is read, as
// a tag editor rewriting it in place or a download started over leaves it.
class ShrinkingFile : public QFile {
 public:
  ShrinkingFile(const QString& name, qint64 kept) : QFile(name), kept_(kept) {}

 protected:
  qint64 readData(char* data, qint64 length) override {
    const qint64 read = QFile::readData(data, length);
    if (!shrunk_) shrunk_ = QFile::resize(fileName(), kept_);
    return read;
  }

 private:
  const qint64 kept_;
  bool shrunk_ = false;
};

// A song or an Ogg that shrinks while its end is looked for, to a few bytes,
// to half or to a few bytes short, cannot be told cut or whole; the program
// goes on. Left as it is, each is whole.
TEST_F(SingleFileVerdictTest, AFileThatShrinksWhileItsEndIsReadCannotBeTold) {
  // Noise, which packs into more than a few pieces.
  const QStringList sound = {"-f", "lavfi", "-i", "anoisesrc=d=10"};
  const QString files[] = {
      Make("made/song.mp3", sound + QStringList{"-c:a", "libmp3lame", "-b:a", "128k"}),
      Make("made/song.mp2", sound + QStringList{"-c:a", "mp2", "-b:a", "192k"}),
      Make("made/song.ogg", sound + QStringList{"-c:a", "libvorbis", "-q:a", "8"}),
  };
  for (const QString& file : files) {
    const QByteArray bytes = Bytes(file);
    ASSERT_GT(bytes.size(), 2 * FileBytes::Piece) << file.toStdString();
    for (const qint64 kept :
         {qint64(100), qint64(bytes.size() / 2), qint64(bytes.size() - 7), qint64(bytes.size())}) {
      SCOPED_TRACE(file.toStdString() + " kept to " + std::to_string(kept));
      const QString copy = WriteFile("shrinking/" + QFileInfo(file).fileName(), bytes);
      ShrinkingFile shrinking(copy, kept);
      ASSERT_TRUE(shrinking.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
      const std::optional<bool> cut = EndsCutShort(shrinking);
      EXPECT_EQ(QFileInfo(copy).size(), kept);
      if (kept == bytes.size())
        EXPECT_EQ(cut, false);
      else
        EXPECT_EQ(cut, std::nullopt);
    }
  }
}

// Through the window, copying into Matroska with "Eliminar archivos
// originales": a whole AC-3 and a whole FLAC go to the trash; an AC-3 and a
// DTS cut inside a frame, a FLAC cut in its last frames and an AIFF 8 KB
// short stay, and the progress window tells each as cut.
TEST_F(SingleFileVerdictTest, TheWindowKeepsSoundCutShortOfWhatItsFramesOrHeaderState) {
  const QStringList song = {"-f", "lavfi", "-i", "sine=d=2"};
  const QByteArray ac3 = Bytes(Make("made/song.ac3", song + QStringList{"-c:a", "ac3"}));
  const QByteArray dts =
      Bytes(Make("made/song.dts", song + QStringList{"-c:a", "dca", "-strict", "-2"}));
  const QByteArray flac = Bytes(Make("made/song.flac", song));
  const QByteArray aiff = Bytes(Make("made/song.aiff", song));
  const QStringList files = {
      WriteFile("in/whole.ac3", ac3),
      WriteFile("in/whole.flac", flac),
      WriteFile("in/cut.ac3", ac3.left(ac3.size() * 6 / 10 + 101)),
      WriteFile("in/cut.dts", dts.left(dts.size() * 6 / 10 + 101)),
      WriteFile("in/cut.flac", flac.chopped(1800)),
      WriteFile("in/cut.aiff", aiff.chopped(8192)),
  };
  Session::State().FormatProfilePath = CopyProfile();
  Conversion::State().Choices.ExtensionText = "mka";
  main_->deleteOriginalsAction->setChecked(false);
  main_->deleteOriginalsAction->trigger();
  ASSERT_TRUE(Conversion::State().Choices.DeleteOriginals);
  List(files);
  {
    ScriptedDialogs dialogs;  // none expected
    main_->convertButton->click();
  }
  ProgressWindow* progress = ProgressWindow::Instance();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->currentFile->text(), "El proceso terminó");
  EXPECT_EQ(progress->errorCountBox->text(), "Errores: 4") << Described().toStdString();
  EXPECT_EQ(Trashed(), (QStringList{"whole.ac3", "whole.flac"}));
  progress->showErrorsButton->click();
  ASSERT_EQ(progress->failedFileList->count(), 4);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(progress->failedFileList->item(row)->text(), files[row + 2]);
    EXPECT_TRUE(QFile::exists(files[row + 2]));
    progress->failedFileList->setCurrentRow(row);
    EXPECT_EQ(progress->failureDescription->text(), kKeptCutShort);
  }
}

// Sound taken alone into an MP3 from a Flash video cut at 60 %, whose
// container states 4 s: the sound ends where the file does, and read alone
// it ends there too, but the file falls short of what it states; it stays,
// listed with how far it was read. Asked only for its first second, which it
// holds, it goes; so do the whole clip and one whose sound ends 2 s before
// its pictures.
TEST_F(SingleFileVerdictTest, SoundTakenAloneFromACutClipIsHeldAgainstTheWholeFile) {
  const QString flv =
      Make("made/clip.flv", {"-f", "lavfi", "-i", kPictures, "-f", "lavfi", "-i", "sine", "-t", "4",
                             "-c:v", "flv1", "-c:a", "libmp3lame", "-ar", "44100"});
  const QString cut = Cut(flv, "made/cut.flv");
  const QString shortSound = Make(
      "made/short-sound.mkv", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=4", "-f",
                               "lavfi", "-i", "sine=d=2", "-c:v", "libx264", "-c:a", "libvorbis"});
  EditProfileRec firstSecond;
  firstSecond.EndPos = "1";
  struct Case {
    const char* name;
    QString source;
    std::optional<EditProfileRec> edit;
    bool kept;
  };
  const Case cases[] = {
      {"cut", cut, {}, true},
      {"cut, its first second", cut, firstSecond, false},
      {"whole", flv, {}, false},
      {"sound shorter than pictures", shortSound, {}, false},
  };
  Conversion::State().Choices.ExtensionText = "mp3";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString source = ConvertACopy(c.source, c.edit);
    EXPECT_EQ(QFile::exists(source), c.kept) << Described().toStdString();
    ExpectListedAsReadShort(c.kept, 4, 2.4);
    StartAfresh();
  }
}

// "Detener" ends the reading of an AVI's packets too: an ffprobe that reads
// them never ends here, and the press ends it; the source stays, and the
// run says it was stopped.
TEST_F(SingleFileVerdictTest, DetenerEndsTheReadingOfAnAvisPackets) {
  const QString source =
      Make("in/low.avi", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=6", "-f",
                          "lavfi", "-i", "sine=duration=6", "-c:v", "mpeg4", "-c:a", "libmp3lame"});
  const QString reading = Path("reading");
  const QString probe = WriteFile(
      "tools/ffprobe", QString("#!/bin/sh\ncase \"$*\" in *packet=*) touch '%1'; exec sleep 600;; "
                               "esac\nexec '%2' \"$@\"\n")
                           .arg(reading, FfmpegTools::State().FfprobePath)
                           .toUtf8());
  QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  FfmpegTools::State().FfprobePath = probe;
  List({source});
  WhenReady stop([&] { return QFile::exists(reading); },
                 [&] { ProgressWindow::Instance()->stopButton->click(); });
  {
    ScriptedDialogs dialogs;  // none expected
    main_->convertButton->click();
  }
  ASSERT_TRUE(stop.Done());
  ASSERT_NE(ProgressWindow::Instance(), nullptr);
  EXPECT_EQ(ProgressWindow::Instance()->currentFile->text(), "El proceso fue detenido");
  EXPECT_TRUE(QFile::exists(source));
  EXPECT_TRUE(Trashed().isEmpty());
  EXPECT_TRUE(ChildProcesses("sleep").isEmpty());
}

}  // namespace
