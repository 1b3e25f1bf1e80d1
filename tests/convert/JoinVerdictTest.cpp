// The verdicts on the files of a join, each by its own reading: a trim on the
// join turns no check off, one file's verdict hides no other's damage, and
// joins people make every day (phone trims with edit lists, an album of LAME
// MP3s) are not called damaged for what their containers bend.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtEndian>
#include <cstring>
#include <random>

#include "SourceReachFixture.h"
#include "core/frame/FfmpegReportLog.h"

namespace {

constexpr char kKeptDamaged[] = "Se conservó: ffmpeg encontró daños al leerlo";

class JoinVerdictTest : public SourceReachTest {
 protected:
  // Four seconds of H.264 and Vorbis in an MKV.
  QString ShortClip(const QString& relative) const { return Clip(relative, 4); }
  // The file with 4 KB of noise from this share of its bytes on.
  QString Noisy(const QString& whole, const QString& relative, double at) const {
    QByteArray bytes = Bytes(whole);
    std::mt19937 random(11);
    const qsizetype from = qsizetype(double(bytes.size()) * at);
    for (qsizetype k = from; k < from + 4096 && k < bytes.size(); ++k) bytes[k] = char(random());
    return WriteFile(relative, bytes);
  }
  // This share of the file's first bytes, as a download that stopped leaves it.
  QString CutAt(const QString& whole, const QString& relative, double share) const {
    const QByteArray bytes = Bytes(whole);
    return WriteFile(relative, bytes.left(qsizetype(double(bytes.size()) * share)));
  }
  // Joins the list into out/<name> as "Convertir" does, and closes the window it leaves.
  void Join(const QStringList& files, const QString& name) {
    Convert(files, name);
    errors_ = Errors();
    CloseProgress();
  }
  QStringList Described() const {
    QStringList described;
    for (const FailedStep& error : errors_) described << error.File + ": " + error.Description;
    return described;
  }
  QStringList KeptFor(const QString& description) {
    QStringList kept;
    for (const FailedStep& error : errors_)
      if (error.Description == description) kept << error.File;
    return kept;
  }
  QStringList ListedAsReadShort() const {
    QStringList listed;
    for (const FailedStep& error : errors_)
      if (ReadOf(error.Description)) listed << error.File;
    return listed;
  }
  QList<FailedStep> errors_;  // the rows of the last join's error table

  // Two seconds of H.264 and Vorbis at ten pictures a second in an MKV.
  QString TwoSecondClip() const {
    return Make("made/clip.mkv",
                {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i", "sine",
                 "-t", "2", "-c:v", "libx264", "-c:a", "libvorbis"});
  }
  // The MKV's bytes with its header stating 0.8 s, though it holds all it held.
  static QByteArray Understated(const QString& clip) {
    QByteArray bytes = Bytes(clip);
    const qsizetype duration = bytes.indexOf(QByteArray("\x44\x89\x88", 3));
    EXPECT_GT(duration, 0);
    const double milliseconds = 800;
    quint64 bits = 0;
    std::memcpy(&bits, &milliseconds, sizeof bits);
    for (int k = 0; k < 8; ++k) bytes[duration + 3 + k] = char(bits >> (56 - 8 * k));
    return bytes;
  }

  void ExpectAllTrashed(const QStringList& files) const {
    EXPECT_TRUE(errors_.isEmpty()) << Described().join('\n').toStdString();
    for (const QString& file : files) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(Trashed().size(), files.size());
  }
};

// Three like MKV clips joined with an editing profile that trims from the
// first second: the middle one, cut at 60 % or with noise over its middle,
// stays and is listed with why; whole, all three go.
TEST_F(JoinVerdictTest, ATrimOnAJoinStillKeepsACutOrDamagedFile) {
  EditProfileRec edit;
  edit.StartPos = "0:01";
  Session::State().EditProfilePath = SaveEdit(edit);
  const QString whole = ShortClip("made/whole.mkv");
  struct Case {
    const char* folder;
    QString middle;
  };
  const Case cases[] = {
      {"cut", CutAt(whole, "cut/b.mkv", 0.6)},
      {"noisy", Noisy(whole, "noisy/b.mkv", 0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const QString folder = c.folder;
    const QStringList files = {WriteFile(folder + "/a.mkv", Bytes(whole)), c.middle,
                               WriteFile(folder + "/c.mkv", Bytes(whole))};
    Join(files, folder + ".mkv");
    const std::string told = Described().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(c.middle)) << told;
    EXPECT_TRUE(ListedAsReadShort().contains(c.middle) || KeptFor(kKeptDamaged).contains(c.middle))
        << told;
  }
  EmptyTrash();
  const QStringList files = {WriteFile("whole/a.mkv", Bytes(whole)),
                             WriteFile("whole/b.mkv", Bytes(whole)),
                             WriteFile("whole/c.mkv", Bytes(whole))};
  Join(files, "whole.mkv");
  ExpectAllTrashed(files);
}

// A like FLAC join: one song with 4 KB of noise at 30 %, whose reader skips
// frames without a word, and another cut at 90 %. The cut one's verdict
// hides nothing: both stay, each listed with its own reason.
TEST_F(JoinVerdictTest, OneFilesVerdictHidesNoOthersDamage) {
  const QString song = Make("made/song.flac", {"-f", "lavfi", "-i", "sine=d=4"});
  const QStringList files = {WriteFile("in/a.flac", Bytes(song)), Noisy(song, "in/noisy.flac", 0.3),
                             CutAt(song, "in/cut.flac", 0.9)};
  Conversion::State().Choices.ExtensionText = "ogg";
  Join(files, "joined.ogg");
  const std::string told = Described().join('\n').toStdString();
  EXPECT_TRUE(QFile::exists(files[1])) << told;
  EXPECT_TRUE(QFile::exists(files[2])) << told;
  EXPECT_TRUE(KeptFor(kKeptDamaged).contains(files[1])) << told;
  EXPECT_TRUE(ListedAsReadShort().contains(files[2])) << told;
}

// A join of transport streams, of Opus songs, of Vorbis songs, and of
// Windows Media clips, the middle file of each cut inside a packet or page
// at 60 % of its bytes, as a stopped download leaves it: ffmpeg reads it to
// where it stops without a word, or meets damage it lays on no file. The
// cut file stays and says so; the whole ones go.
TEST_F(JoinVerdictTest, ACutTransportStreamOggOrWindowsMediaFileInAJoinStays) {
  const QString song = "sine=d=4";
  struct Case {
    const char* name;
    QString whole;
  };
  const Case cases[] = {
      {"clip.ts",
       Make("made/clip.ts", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi",
                             "-i", "sine", "-t", "4", "-c:v", "libx264", "-c:a", "aac"})},
      {"song.opus", Make("made/song.opus", {"-f", "lavfi", "-i", song, "-c:a", "libopus"})},
      {"song.ogg", Make("made/song.ogg", {"-f", "lavfi", "-i", song, "-c:a", "libvorbis"})},
      {"clip.wmv",
       Make("made/clip.wmv", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi",
                              "-i", "sine", "-t", "4", "-c:v", "wmv2", "-c:a", "wmav2"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = QFileInfo(c.name).suffix();
    const QByteArray whole = Bytes(c.whole);
    const QString cut = WriteFile(folder + "/b-" + c.name, whole.left(whole.size() * 6 / 10 | 1));
    const QStringList files = {WriteFile(folder + "/a-" + c.name, whole), cut,
                               WriteFile(folder + "/c-" + c.name, whole)};
    Join(files, folder + ".mkv");
    ASSERT_EQ(errors_.size(), 1) << Described().join('\n').toStdString();
    EXPECT_EQ(errors_[0].File, cut);
    EXPECT_EQ(errors_[0].Description,
              "Se conservó: el archivo se corta antes de su final, como una descarga "
              "interrumpida; el archivo nuevo está incompleto");
    EXPECT_TRUE(QFile::exists(cut));
    EXPECT_FALSE(QFile::exists(files[0]));
    EXPECT_FALSE(QFile::exists(files[2]));
    EmptyTrash();
  }
}

// Joins of three AVIs, a camera's MJPEG beside PCM and ffmpeg's MPEG-4
// beside MP3, the middle one with 4 KB of noise over its middle: its
// demuxer skips the chunk it cannot read without a word, and the join lacks
// one picture, within the few each file is allowed. Its header tells: the
// noisy file stays as damaged, and the whole ones go.
TEST_F(JoinVerdictTest, AnAviThatLostAChunkInAJoinStaysAlone) {
  struct Case {
    const char* name;
    QStringList codecs;
  };
  const Case cases[] = {
      {"camera", {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}},
      {"mpeg4", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = c.name;
    const QString whole = Make("made/" + folder + ".avi",
                               QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                                           "-f", "lavfi", "-i", "sine", "-t", "4"} +
                                   c.codecs);
    const QString noisy = Noisy(whole, folder + "/b.avi", 0.5);
    const QStringList files = {WriteFile(folder + "/a.avi", Bytes(whole)), noisy,
                               WriteFile(folder + "/c.avi", Bytes(whole))};
    Join(files, folder + ".mkv");
    EXPECT_EQ(KeptFor(kKeptDamaged), QStringList{noisy}) << Described().join('\n').toStdString();
    EXPECT_EQ(errors_.size(), 1);
    EXPECT_TRUE(QFile::exists(noisy));
    EXPECT_FALSE(QFile::exists(files[0]));
    EXPECT_FALSE(QFile::exists(files[2]));
    EmptyTrash();
  }
}

// Unlike clips joined through a graph, each its own input: an MKV, a
// camera's AVI of MJPEG and PCM cut at 60 % as a stopped download leaves it,
// and an AVI of MPEG-4 and MP3, which the same demuxer reads. The demuxer's
// word of the cut packet of sound is laid on the cut file alone: it stays,
// and the whole ones beside it go.
TEST_F(JoinVerdictTest, AGraphJoinLaysACutFilesDamageOnItAlone) {
  const auto clip = [this](const QString& relative, const QString& size,
                           const QStringList& codecs) {
    return Make(relative, QStringList{"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25",
                                      "-f", "lavfi", "-i", "sine", "-t", "4"} +
                              codecs);
  };
  const QString mkv = clip("made/a.mkv", "160x120", {"-c:v", "libx264", "-c:a", "libvorbis"});
  const QString avi = clip("made/c.avi", "160x120", {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
  const QByteArray camera =
      Bytes(clip("made/b.avi", "320x240", {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}));
  // An odd count of bytes, as a download may stop at, ends inside a packet.
  const QString cut = WriteFile("in/b.avi", camera.left(camera.size() * 6 / 10 | 1));
  const QStringList files = {WriteFile("in/a.mkv", Bytes(mkv)), cut,
                             WriteFile("in/c.avi", Bytes(avi))};
  Join(files, "joined.mkv");
  const std::string told = Described().join('\n').toStdString();
  EXPECT_TRUE(QFile::exists(cut)) << told;
  ASSERT_EQ(errors_.size(), 1) << told;
  EXPECT_EQ(errors_[0].File, cut);
  EXPECT_FALSE(QFile::exists(files[0])) << told;
  EXPECT_FALSE(QFile::exists(files[2])) << told;
}

// An album of four LAME MP3s, the second a few bytes short of its end, as a
// stopped copy leaves it: the frame it lacks hides within what a song may
// seem to lack, but its frames run past its end. Joined and copied into one
// MP3, joined into Ogg, or converted one by one, it stays and says it is
// cut; the others go.
TEST_F(JoinVerdictTest, AnAlbumSongCutInsideItsLastFrameStays) {
  QStringList songs;
  for (int k = 0; k < 4; ++k)
    songs << Make(QString("made/%1.mp3").arg(k + 1),
                  {"-f", "lavfi", "-i", QString("sine=frequency=%1:d=1.5").arg(300 + 50 * k),
                   "-c:a", "libmp3lame", "-q:a", "4"});
  FormatProfile copied;
  copied.AudioCodec = "copy";
  const QString copyProfile = SaveFormat(copied);
  struct Case {
    const char* name;
    bool joined;
    bool copy;
    QString extension;
  };
  const Case cases[] = {
      {"joined, copied", true, true, "mp3"},
      {"joined into Ogg", true, false, "ogg"},
      {"one by one", false, false, "ogg"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = QString("in%1/").arg(++run);
    QStringList files;
    for (const QString& song : songs) {
      QByteArray bytes = Bytes(song);
      if (files.size() == 1) bytes.chop(7);
      files << WriteFile(folder + QFileInfo(song).fileName(), bytes);
    }
    Session::State().FormatProfilePath = c.copy ? copyProfile : QString();
    Conversion::State().Choices.ExtensionText = c.extension;
    if (c.joined) {
      Join(files, QString("album%1.%2").arg(run).arg(c.extension));
    } else {
      Convert(files);
      errors_ = Errors();
      CloseProgress();
    }
    ASSERT_EQ(errors_.size(), 1) << Described().join('\n').toStdString();
    EXPECT_EQ(errors_[0].File, files[1]);
    EXPECT_EQ(errors_[0].Description,
              "Se conservó: el archivo se corta antes de su final, como una descarga "
              "interrumpida; el archivo nuevo está incompleto");
    for (int k = 0; k < files.size(); ++k)
      EXPECT_EQ(QFile::exists(files[k]), k == 1) << files[k].toStdString();
    EmptyTrash();
  }
}

// Six like MKV clips of 2 s, the third stating 0.8 s in its header though it
// holds all of its 2 s: read alone it is whole, but the concat demuxer puts
// the next clip over its last 1.2 s, which the join loses. That is more than
// one clip may lose, though less than six clips' allowances together: every
// file stays and the output is listed with what it got. The same six clips,
// their headers whole, all go.
TEST_F(JoinVerdictTest, AJoinLosingMoreOfOneFileThanItsOwnAllowanceKeepsEveryFile) {
  const QString clip = TwoSecondClip();
  const QByteArray understated = Understated(clip);
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole" : "one understated");
    const QString folder = whole ? "whole/" : "understated/";
    QStringList files;
    for (int k = 0; k < 6; ++k)
      files << WriteFile(folder + QString("%1.mkv").arg(k),
                         k == 2 && !whole ? understated : Bytes(clip));
    Join(files, folder.chopped(1) + ".mkv");
    if (whole) {
      ExpectAllTrashed(files);
      continue;
    }
    EXPECT_LT(Duration(Path("out/understated.mkv")), 11);
    for (const QString& file : files) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(Trashed().isEmpty());
    ASSERT_EQ(errors_.size(), 1) << Described().join('\n').toStdString();
    const std::optional<PartlyRead> told = ReadOf(errors_.first().Description);
    ASSERT_TRUE(told) << Described().join('\n').toStdString();
    EXPECT_LT(told->read, 11);
    EXPECT_NEAR(told->total, 12, 0.2);
  }
}

// The same six clips joined through the list with a part asked: from 1 s,
// the join ends 1.2 s short of where its files end, and every file stays,
// the output listed with how far it got; to 8 s, or from 1 s to 11 s, the
// others fill the part, but the third clip holds more than its header
// states, whose tail the list put the next clip over: nothing tells, and
// every file stays. Their headers whole, every file goes, whatever part.
TEST_F(JoinVerdictTest, ATrimmedJoinThroughTheListKeepsEveryFileWhereOneMayHaveLostItsTail) {
  const QString clip = TwoSecondClip();
  const QByteArray understated = Understated(clip);
  struct Case {
    const char* name;
    const char* start;
    const char* end;
    bool whole;
    bool lackTold;  // the output is listed with how far it got
  };
  const Case cases[] = {
      {"one understated, from 1 s", "1", "", false, true},
      {"one understated, to 8 s", "", "8", false, false},
      {"one understated, from 1 s to 11 s", "1", "11", false, false},
      {"whole, from 1 s", "1", "", true, false},
      {"whole, to 8 s", "", "8", true, false},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditProfileRec part;
    part.StartPos = c.start;
    part.EndPos = c.end;
    Session::State().EditProfilePath = SaveEdit(part);
    const QString folder = QString("in%1/").arg(++run);
    QStringList files;
    for (int k = 0; k < 6; ++k)
      files << WriteFile(folder + QString("%1.mkv").arg(k),
                         k == 2 && !c.whole ? understated : Bytes(clip));
    Join(files, QString("joined%1.mkv").arg(run));
    const std::string told = Described().join('\n').toStdString();
    if (c.whole) {
      ExpectAllTrashed(files);
      EmptyTrash();
      continue;
    }
    for (const QString& file : files) EXPECT_TRUE(QFile::exists(file)) << told;
    EXPECT_TRUE(Trashed().isEmpty());
    if (c.lackTold) {
      ASSERT_EQ(errors_.size(), 1) << told;
      EXPECT_TRUE(ReadOf(errors_[0].Description)) << told;
    } else {
      EXPECT_EQ(KeptFor("Se conservó: no se pudo saber si se leyó entero").size(), files.size())
          << told;
    }
  }
}

// Joins of six like files, of unlike lengths, in the containers people join
// most, copied or encoded anew: what each loses where it meets the next is
// allowed, and every file goes.
TEST_F(JoinVerdictTest, ManyLikeFilesJoinWhole) {
  const double lengths[] = {1.0, 1.3, 1.7, 2.0, 1.1, 1.5};
  const QStringList pictures = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10"};
  struct Case {
    const char* name;
    QStringList input;   // what makes each file, before its length
    QStringList codecs;  // what makes each file, after its length
    QString extension;
    bool editList;  // each file is cut from a longer one without decoding
    bool copy;      // the profile copies every stream
  };
  const Case cases[] = {
      {"edit-list MP4s",
       pictures,
       {"-c:v", "libx264", "-g", "20", "-c:a", "aac"},
       "mp4",
       true,
       false},
      {"MP4s copied", pictures, {"-c:v", "libx264", "-c:a", "aac"}, "mp4", false, true},
      {"MPEG-TS copied", pictures, {"-c:v", "mpeg2video", "-c:a", "mp2"}, "ts", false, true},
      {"an album of LAME MP3s copied", {}, {"-c:a", "libmp3lame", "-q:a", "4"}, "mp3", false, true},
      {"FLAC into Ogg", {}, {}, "flac", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = c.extension + (c.copy ? "-copy/" : "/");
    QStringList files;
    for (int k = 0; k < 6; ++k) {
      const QString name = folder + QString("%1.%2").arg(k).arg(c.extension);
      const QStringList sound = {"-f", "lavfi",
                                 "-i", QString("sine=frequency=%1").arg(300 + 50 * k),
                                 "-t", QString::number(lengths[k] + (c.editList ? 1.3 : 0))};
      const QString made = Make("made/" + name, c.input + sound + c.codecs);
      files << (c.editList ? Make(name, {"-ss", "1.3", "-i", made, "-c", "copy"})
                           : WriteFile(name, Bytes(made)));
    }
    FormatProfile profile;
    if (c.copy) {
      profile.AudioCodec = "copy";
      profile.VideoCodec = "copy";
    }
    Session::State().FormatProfilePath = c.copy ? SaveFormat(profile) : QString();
    const QString extension = c.copy ? c.extension : c.input.isEmpty() ? "ogg" : "mkv";
    Conversion::State().Choices.ExtensionText = extension;
    Join(files, folder.chopped(1) + "." + extension);
    ExpectAllTrashed(files);
    EmptyTrash();
  }
}

// AVIs of a second or two, to which ffmpeg gives no bit rate: joined alike,
// or between MP4s, each is held against its own header and all go; one of
// them cut short stays.
TEST_F(JoinVerdictTest, ShortAvisJoinWhole) {
  const auto clip = [this](const QString& relative, const QStringList& codecs) {
    return Make(relative, QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f",
                                      "lavfi", "-i", "sine", "-t", "1.5"} +
                              codecs);
  };
  const QStringList avi = {"-c:v", "mpeg4", "-c:a", "libmp3lame"};
  const QStringList mp4 = {"-c:v", "libx264", "-c:a", "aac"};
  const QString shortAvi = clip("made/short.avi", avi);
  struct Case {
    const char* name;
    QStringList files;
    int cut;  // -1: none
  };
  const Case cases[] = {
      {"alike",
       {WriteFile("alike/a.avi", Bytes(shortAvi)), WriteFile("alike/b.avi", Bytes(shortAvi)),
        WriteFile("alike/c.avi", Bytes(shortAvi))},
       -1},
      {"between MP4s",
       {clip("between/a.mp4", mp4), WriteFile("between/b.avi", Bytes(shortAvi)),
        clip("between/c.mp4", mp4)},
       -1},
      {"one cut",
       {WriteFile("cut/a.avi", Bytes(shortAvi)), CutAt(shortAvi, "cut/b.avi", 0.6),
        WriteFile("cut/c.avi", Bytes(shortAvi))},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Join(c.files, QString(c.name).replace(' ', '-') + ".mkv");
    if (c.cut < 0) {
      ExpectAllTrashed(c.files);
    } else {
      EXPECT_TRUE(QFile::exists(c.files[c.cut])) << Described().join('\n').toStdString();
    }
    EmptyTrash();
  }
}

// Joins of two bare streams of pictures of 2 s, the second cut a few bytes
// past the start of its last picture, as a stopped copy leaves it: MPEG-4,
// H.264, HEVC and MPEG-2, converted, and MPEG-4 copied too. Its decoder makes
// no picture of the last one, or meets damage in it, and only a reading of
// the file alone, decoded, tells: the cut file stays as damaged, and the
// whole one goes. Both whole, both go.
TEST_F(JoinVerdictTest, ABarePictureFileCutInsideItsLastPictureInAJoinStays) {
  const QStringList pictures = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2"};
  struct Kind {
    const char* name;
    QStringList codec;
    // What may start a picture, the last of which is cut.
    QList<QByteArray> starts;
    // The concat demuxer gives the others' packets no times, which Matroska
    // refuses: ffmpeg fails.
    bool copies = false;
  };
  const Kind kinds[] = {
      {"clip.m4v", {"-c:v", "mpeg4", "-f", "m4v"}, {QByteArray("\x00\x00\x01\xb6", 4)}, true},
      {"clip.h264",
       {"-c:v", "libx264", "-f", "h264"},
       {QByteArray("\x00\x00\x01\x01", 4), QByteArray("\x00\x00\x01\x21", 4),
        QByteArray("\x00\x00\x01\x41", 4), QByteArray("\x00\x00\x01\x61", 4),
        QByteArray("\x00\x00\x01\x65", 4)}},
      {"clip.hevc",
       {"-c:v", "libx265", "-f", "hevc"},
       {QByteArray("\x00\x00\x01\x00\x01", 5), QByteArray("\x00\x00\x01\x02\x01", 5),
        QByteArray("\x00\x00\x01\x26\x01", 5), QByteArray("\x00\x00\x01\x2a\x01", 5)}},
      {"clip.m2v", {"-c:v", "mpeg2video", "-f", "mpeg2video"}, {QByteArray("\x00\x00\x01\x00", 4)}},
  };
  FormatProfile copied;
  copied.VideoCodec = "copy";
  const QString copyProfile = SaveFormat(copied);
  int run = 0;
  for (const Kind& kind : kinds) {
    const QByteArray whole = Bytes(Make(QString("made/") + kind.name, pictures + kind.codec));
    qsizetype picture = -1;
    for (const QByteArray& start : kind.starts)
      picture = std::max(picture, whole.lastIndexOf(start));
    ASSERT_GT(picture, whole.size() / 2) << kind.name;
    const QByteArray cut = whole.left(picture + 8);
    for (const bool isCut : {true, false}) {
      for (const bool copy : {true, false}) {
        if (copy && !kind.copies) continue;
        SCOPED_TRACE(std::string(kind.name) + (isCut ? ", one cut" : ", both whole") +
                     (copy ? ", copied" : ", converted"));
        Session::State().FormatProfilePath = copy ? copyProfile : QString();
        const QString folder = QString("in%1/").arg(++run);
        const QStringList files = {WriteFile(folder + "a-" + kind.name, whole),
                                   WriteFile(folder + "b-" + kind.name, isCut ? cut : whole)};
        Join(files, QString("joined%1.mkv").arg(run));
        if (isCut) {
          EXPECT_EQ(KeptFor(kKeptDamaged), QStringList{files[1]})
              << Described().join('\n').toStdString();
          EXPECT_EQ(errors_.size(), 1);
          EXPECT_FALSE(QFile::exists(files[0]));
          EXPECT_EQ(Bytes(files[1]), cut);
        } else {
          ExpectAllTrashed(files);
        }
        EmptyTrash();
      }
    }
  }
}

// Two WavPack songs of 4 s, whose blocks ffmpeg writes a second long,
// joined into WavPack and into Matroska: whole, both go. One whose second
// block was cut out of its bytes reads on without a word, the places its
// blocks state jumping over the gap, and a block lost is within what a
// block of any length would allow; but its first block states the samples it
// should hold: it stays, listed with what was read of it, and the whole one
// goes.
TEST_F(JoinVerdictTest, AWavPackThatLostABlockInAJoinStays) {
  const QByteArray whole =
      Bytes(Make("made/song.wv", {"-f", "lavfi", "-i", "sine=d=4", "-c:a", "wavpack"}));
  QList<qsizetype> blocks;
  for (qsizetype at = 0; at + 8 <= whole.size();
       at += 8 + qFromLittleEndian<quint32>(whole.data() + at + 4))
    blocks << at;
  ASSERT_GE(blocks.size(), 4);
  const QByteArray lacking = QByteArray(whole).remove(blocks[1], blocks[2] - blocks[1]);
  int run = 0;
  for (const char* extension : {"wv", "mka"}) {
    for (const bool isLacking : {true, false}) {
      SCOPED_TRACE(std::string(extension) + (isLacking ? ", one lacking a block" : ", both whole"));
      Conversion::State().Choices.ExtensionText = extension;
      const QString folder = QString("in%1/").arg(++run);
      const QStringList files = {WriteFile(folder + "a.wv", whole),
                                 WriteFile(folder + "b.wv", isLacking ? lacking : whole)};
      Join(files, QString("joined%1.%2").arg(run).arg(extension));
      if (!isLacking) {
        ExpectAllTrashed(files);
        continue;
      }
      const std::string told = Described().join('\n').toStdString();
      ASSERT_EQ(errors_.size(), 1) << told;
      EXPECT_EQ(errors_[0].File, files[1]);
      const std::optional<PartlyRead> read = ReadOf(errors_[0].Description);
      ASSERT_TRUE(read) << told;
      EXPECT_NEAR(read->read, 3, 0.1);
      EXPECT_NEAR(read->total, 4, 0.1);
      EXPECT_EQ(Bytes(files[1]), lacking);
      EXPECT_FALSE(QFile::exists(files[0]));
      EmptyTrash();
    }
  }
}

// Two bare AAC songs of 3 s in ADTS frames, joined, copied and converted;
// the second cut three bytes into its last frame's header, as a stopped copy
// leaves it. ffmpeg ends its reading with an input error and no word of
// where, which read alone the song seems to reach its end: its frames tell.
// The cut song stays, told as cut, the whole one goes, and the join is no
// failed step; both whole, both go.
TEST_F(JoinVerdictTest, AnAacSongCutInsideAFrameHeaderInAJoinStays) {
  const QByteArray whole =
      Bytes(Make("made/song.aac", {"-f", "lavfi", "-i", "sine=d=3", "-c:a", "aac", "-f", "adts"}));
  qsizetype last = 0;
  for (qsizetype at = 0; at + 7 <= whole.size(); at += ((uchar(whole[at + 3]) & 3) << 11) |
                                                       (uchar(whole[at + 4]) << 3) |
                                                       (uchar(whole[at + 5]) >> 5))
    last = at;
  ASSERT_GT(last, whole.size() / 2);
  const QByteArray cut = whole.left(last + 3);
  FormatProfile copied;
  copied.AudioCodec = "copy";
  const QString copyProfile = SaveFormat(copied);
  Conversion::State().Choices.ExtensionText = "mka";
  int run = 0;
  for (const bool isCut : {true, false}) {
    for (const bool copy : {true, false}) {
      SCOPED_TRACE(std::string(isCut ? "one cut" : "both whole") +
                   (copy ? ", copied" : ", converted"));
      Session::State().FormatProfilePath = copy ? copyProfile : QString();
      const QString folder = QString("in%1/").arg(++run);
      const QStringList files = {WriteFile(folder + "a.aac", whole),
                                 WriteFile(folder + "b.aac", isCut ? cut : whole)};
      Join(files, QString("joined%1.mka").arg(run));
      if (!isCut) {
        ExpectAllTrashed(files);
        EmptyTrash();
        continue;
      }
      ASSERT_EQ(errors_.size(), 1) << Described().join('\n').toStdString();
      EXPECT_EQ(errors_[0].File, files[1]);
      EXPECT_EQ(errors_[0].Description,
                "Se conservó: el archivo se corta antes de su final, como una descarga "
                "interrumpida; el archivo nuevo está incompleto");
      EXPECT_EQ(Bytes(files[1]), cut);
      EXPECT_FALSE(QFile::exists(files[0]));
      EmptyTrash();
    }
  }
}

}  // namespace

namespace {

// What ffmpeg's reading of the file alone, as a join's files are read,
// tells of it.
SourceReading ReadingAlone(const QString& file) {
  FfmpegReport::Log log(FfmpegReport::VerboseLevel);
  CommandLine::Command command = ReadAloneCommand("ffmpeg", file, {}, AloneDecoding::Sound);
  log.Attach(command, true);
  QProcess ffmpeg;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& entry : command.environment)
    environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
  ffmpeg.setProcessEnvironment(environment);
  ffmpeg.start(command.program, command.arguments);
  EXPECT_TRUE(ffmpeg.waitForFinished(-1));
  EXPECT_EQ(ffmpeg.exitCode(), 0) << file.toStdString();
  const std::optional<FfmpegReport::Reading> read = log.Read();
  EXPECT_TRUE(read) << file.toStdString();
  return read ? ReadingOf(*read, 0) : SourceReading();
}

// The pictures ffmpeg shows of the file, decoding it.
qint64 PicturesShown(const QString& file) {
  QProcess probe;
  probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                          "stream=nb_read_frames", "-of", "csv=p=0", file});
  probe.waitForFinished(-1);
  return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toLongLong();
}

// A clip of 2 s read whole: 20 pictures at 10 a second and 88 packets of
// sound decoding to 2 s.
SourceReading TwoSecondClip() {
  SourceReading clip;
  clip.Read = 2;
  clip.Length = 2;
  clip.Tolerance = 0.25;
  clip.Took = {20, 88, 2.0, false};
  return clip;
}

}  // namespace

// A file read alone counts what a person sees of it: the pictures its edit
// list shows, not the packets it holds, and its sound in time, decoded. A
// whole clip's every picture counts; a LAME MP3's sound falls a few
// hundredths short of what its container says, which its own allowance
// covers.
TEST_F(JoinVerdictTest, AFileReadAloneCountsWhatAPersonSees) {
  const QString whole = Make(
      "made/whole.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                         "sine", "-t", "4", "-c:v", "libx264", "-g", "50", "-c:a", "aac"});
  const QString trimmed = Make("made/trimmed.mp4", {"-ss", "1.3", "-i", whole, "-c", "copy"});
  const QString song =
      Make("made/song.mp3", {"-f", "lavfi", "-i", "sine=d=1.5", "-c:a", "libmp3lame", "-q:a", "4"});
  for (const QString& clip : {whole, trimmed}) {
    SCOPED_TRACE(clip.toStdString());
    const SourceReading reading = ReadingAlone(clip);
    ASSERT_TRUE(reading.Took.Pictures);
    // The last picture of an edit list may show for only part of its time.
    EXPECT_GE(*reading.Took.Pictures, PicturesShown(clip));
    EXPECT_LE(*reading.Took.Pictures, PicturesShown(clip) + 2);
    ASSERT_TRUE(reading.Took.SoundSeconds && reading.Length);
    EXPECT_NEAR(*reading.Took.SoundSeconds, *reading.Length, reading.Tolerance);
  }
  const SourceReading mp3 = ReadingAlone(song);
  ASSERT_TRUE(mp3.Took.SoundSeconds && mp3.Length);
  EXPECT_LT(*mp3.Took.SoundSeconds, *mp3.Length);
  EXPECT_GT(*mp3.Took.SoundSeconds, *mp3.Length - mp3.Tolerance);
}

// A join against its files read alone, as a table: its pictures against the
// pictures they show, its sound decoded against theirs in time, each file
// within its own allowance; sound copied still compares packet by packet.
TEST(JoinVerdicts, AJoinHoldsWhatItsFilesShow) {
  const auto file = [](double seconds, std::optional<qint64> pictures, qint64 packets,
                       std::optional<double> sound) {
    SourceReading r;
    r.Read = seconds;
    r.Length = seconds;
    r.Tolerance = 0.25;
    r.Took.Pictures = pictures;
    r.Took.SoundPackets = packets;
    r.Took.SoundSeconds = sound;
    return r;
  };
  const auto joined = [](double read, std::optional<qint64> pictures, qint64 packets,
                         std::optional<double> sound) {
    SourceReading r;
    r.Read = read;
    r.Took = {pictures, packets, sound, false};
    return r;
  };
  // Edit-list clips of 2.7 s: 69 pictures shown, 117 packets of sound
  // decoding to 2.7 s. LAME songs of 1.5 s whose sound decodes to 1.46 s.
  const SourceReading clip = file(2.7, 69, 117, 2.7);
  const SourceReading song = file(1.5, std::nullopt, 58, 1.46);
  const QList<SourceReading> album(8, song);
  using V = ReadVerdict;
  using L = JoinLack;
  const JoinCase cases[] = {
      {"edit-list clips, every picture shown", joined(8.1, 201, 351, 8.1), {clip, clip, clip}, {}},
      {"edit-list clips, a clip's pictures lost",
       joined(8.1, 140, 351, 8.1),
       {clip, clip, clip},
       {V::Partly, L::Pictures, 140, 207}},
      {"an album decoded", joined(11.7, std::nullopt, 464, 11.68), album, {}},
      {"an album that lost a song's half",
       joined(11.7, std::nullopt, 440, 10.9),
       album,
       {V::Partly, L::SoundSeconds, 10.9, 11.68}},
      {"an album copied", joined(11.7, std::nullopt, 464, std::nullopt), album, {}},
      {"an album copied, short of packets",
       joined(11.7, std::nullopt, 400, std::nullopt),
       album,
       {V::Partly, L::SoundPackets, 400, 464}},
  };
  ExpectJoinVerdicts(cases);
}

// No allowance is shared among files, as a table: six clips of 2 s (20
// pictures at 10 a second, 88 packets of sound decoding to 2 s) may lose a
// picture or two and a packet or two of sound where each meets the next, and
// a few at the join's end, but no more of one clip than that, though six
// clips' own allowances together would hide it.
TEST(JoinVerdicts, NoAllowanceIsSharedAmongFiles) {
  const SourceReading clip = TwoSecondClip();
  const QList<SourceReading> six(6, clip);
  const auto joined = [](double read, qint64 pictures, qint64 packets, double sound) {
    SourceReading r;
    r.Read = read;
    r.Took = {pictures, packets, sound, false};
    return r;
  };
  // Where the slowest file ends the join, its own allowance holds there.
  SourceReading slow = clip;
  slow.Tolerance = 1;
  using V = ReadVerdict;
  using L = JoinLack;
  JoinCase cases[] = {
      {"all of them", joined(12, 120, 528, 12), six, {}},
      {"what the junctions and the end may lose", joined(11.3, 105, 516, 11.73), six, {}},
      {"one clip's 0.8 s", joined(11.2, 112, 528, 12), six, {V::Partly, L::Time, 11.2, 12}},
      {"one clip's 16 pictures", joined(12, 104, 528, 12), six, {V::Partly, L::Pictures, 104, 120}},
      {"one clip's 20 packets of sound, copied",
       joined(12, 120, 508, 12),
       six,
       {V::Partly, L::SoundPackets, 508, 528}},
      {"one clip's 0.5 s of sound, decoded",
       joined(12, 120, 528, 11.5),
       six,
       {V::Partly, L::SoundSeconds, 11.5, 12}},
      {"put 0.8 s further than they run",
       joined(12.8, 120, 528, 12),
       six,
       {V::Unknown, L::Gap, 12.8, 12}},
      {"a slow clip's own allowance at the end",
       joined(11.1, 120, 528, 12),
       {clip, clip, clip, clip, clip, slow},
       {}},
  };
  // Copied sound has no seconds decoded: its packets compare.
  cases[4].joined.Took.SoundSeconds.reset();
  ExpectJoinVerdicts(cases);
}

// Songs whose bytes count their samples (WavPack's blocks of a second), as
// a table: a song read alone is held to its count, to the sample (its bytes
// must hold what they state, its sound decoded all of it), and so is a join
// that decoded them; uncounted, a join may lose a packet or two of sound of
// each song, which hides a block.
TEST(JoinVerdicts, SoundItsBytesCountIsHeldToTheSample) {
  const auto song = [](qint64 samples, std::optional<qint64> counted) {
    SourceReading r;
    r.Read = 3;
    r.Length = 4;
    r.Tolerance = 2;
    r.Took.SoundPackets = samples / 44100;
    r.SoundSamples = samples;
    r.Took.SoundSeconds = double(samples) / 44100;
    if (counted) r.SamplesCounted = SourceReading::CountedSamples{*counted, *counted};
    return r;
  };
  const SourceReading whole = song(176400, 176400);
  SourceReading lost = song(176400, 176400);
  lost.SamplesCounted->Held = 132300;
  lost.SoundSamples.reset();
  lost.Took.SoundSeconds.reset();
  using V = ReadVerdict;
  struct AloneCase {
    const char* name;
    SourceReading alone;
    SourceVerdict verdict;
  };
  const AloneCase alone[] = {
      {"every sample", whole, {}},
      {"more than counted", song(176401, 176400), {}},
      {"a sample short", song(176399, 176400), {V::Partly, 176399 / 44100.0, 4}},
      {"a block short", song(132300, 176400), {V::Partly, 3, 4}},
      {"a block short, uncounted", song(132300, std::nullopt), {}},
      {"a block gone from its bytes, not decoded", lost, {V::Partly, 3, 4}},
  };
  for (const AloneCase& c : alone) {
    const SourceVerdict verdict = JudgeAlone(c.alone);
    EXPECT_EQ(verdict.Kind, c.verdict.Kind) << c.name;
    EXPECT_NEAR(verdict.Read, c.verdict.Read, 1e-9) << c.name;
    EXPECT_NEAR(verdict.Length, c.verdict.Length, 1e-9) << c.name;
  }
  const auto joined = [](double seconds) {
    SourceReading r;
    r.Read = 7;
    r.Took.SoundPackets = qint64(seconds);
    r.Took.SoundSeconds = seconds;
    return r;
  };
  const SourceReading uncounted = song(176400, std::nullopt);
  using L = JoinLack;
  const JoinCase cases[] = {
      {"counted, every sample", joined(8), {whole, whole}, {}},
      {"counted, a block lost", joined(7), {whole, whole}, {V::Partly, L::SoundSeconds, 7, 8}},
      {"uncounted, a block lost", joined(7), {uncounted, uncounted}, {}},
  };
  ExpectJoinVerdicts(cases);
}

// A join asked for a part, as a table: six clips of 2 s must take it from
// its start to its end, or to where they end together first, within what
// the junctions and the end may lose; what it took of their streams counts
// only that part, and tells nothing.
TEST(JoinVerdicts, AJoinAskedForAPartIsHeldToItsTime) {
  const SourceReading clip = TwoSecondClip();
  const QList<SourceReading> six(6, clip);
  const auto joined = [](double from, std::optional<double> until, std::optional<double> read) {
    SourceReading r;
    r.From = from;
    r.Until = until;
    r.Read = read;
    r.Took = {10, 40, 1.0, false};
    return r;
  };
  using V = ReadVerdict;
  using L = JoinLack;
  const JoinCase cases[] = {
      {"from 1 s to their end", joined(1, std::nullopt, 11), six, {}},
      {"from 1 s, a clip's 1.2 s lost",
       joined(1, std::nullopt, 9.8),
       six,
       {V::Partly, L::Time, 10.8, 12}},
      {"to 8 s", joined(0, 8, 8), six, {}},
      {"to 8 s, ended at 6.5 s", joined(0, 8, 6.5), six, {V::Partly, L::Time, 6.5, 8}},
      {"from 1 s to 20 s, past their end", joined(1, 20, 11), six, {}},
      {"from 1 s to 20 s, ended at 9.8 s", joined(1, 20, 8.8), six, {V::Partly, L::Time, 9.8, 12}},
      {"from 1 s, how far it got untold", joined(1, std::nullopt, std::nullopt), six, {V::Unknown}},
  };
  ExpectJoinVerdicts(cases);
}

// Only a verdict that says whole lets a source go: one nothing judged is not
// known to be whole, a join's damage holds for every file its own verdict
// finds whole, and the gravest verdict of several is the one their output
// gets.
TEST(JoinVerdicts, OnlyAVerdictOfWholeLetsASourceGo) {
  using V = ReadVerdict;
  SourceVerdicts verdicts;
  verdicts.Each = {{"whole", V::Whole}, {"cut", V::Partly}, {"damaged", V::Damaged}};
  EXPECT_EQ(verdicts.Of("whole"), V::Whole);
  EXPECT_EQ(verdicts.Of("unjudged"), V::Unknown);
  verdicts.Joined = V::Damaged;
  EXPECT_EQ(verdicts.Of("whole"), V::Damaged);
  EXPECT_EQ(verdicts.Of("cut"), V::Partly);
  EXPECT_EQ(verdicts.Gravest({"whole", "cut"}), V::Partly);
  verdicts.Joined = V::Whole;
  EXPECT_EQ(verdicts.Gravest({"whole", "unjudged"}), V::Unknown);
  EXPECT_EQ(verdicts.Gravest({"whole"}), V::Whole);
  EXPECT_EQ(verdicts.Gravest({}), V::Unknown);
}

namespace {

// How like the output's first pictures are to the source's from this second
// on, for this many seconds, picture by picture: the least peak signal to
// noise ratio in dB; 0 when ffmpeg cannot tell.
double LeastLikeness(const QString& output, const QString& source, double from, double seconds) {
  const QString end = QString::number(from + seconds);
  const QString graph = "[0:v]setpts=PTS-STARTPTS,trim=end=" + QString::number(seconds) +
                        "[out];[1:v]setpts=PTS-STARTPTS,trim=start=" + QString::number(from) +
                        ":end=" + end + ",setpts=PTS-STARTPTS[source];[out][source]psnr=shortest=1";
  QProcess ffmpeg;
  ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
  ffmpeg.start("ffmpeg",
               {"-hide_banner", "-i", output, "-i", source, "-lavfi", graph, "-f", "null", "-"});
  ffmpeg.waitForFinished(-1);
  static const QRegularExpression least(R"(PSNR .* min:(inf|[0-9.]+))");
  const QRegularExpressionMatch match = least.match(QString::fromUtf8(ffmpeg.readAll()));
  if (!match.hasMatch()) return 0;
  return match.captured(1) == QLatin1String("inf") ? 100 : match.captured(1).toDouble();
}

}  // namespace

// Like files joined through the list and trimmed from 1 s, however their
// pictures are made and stored: transport streams, M2TS and MPEG-PS, whose
// seek lands late; Ogg Theora, whose seek lands on a picture that is no
// keyframe; H.264 with a keyframe every 1.2 s and B-frames as phones make
// it, HEVC in a MOV and pictures at varying times in an MP4, whose decoder
// starts without the pictures they refer to. The output holds every picture
// asked, the first clip's from 1 s on as they are, and every file goes; so
// does a transport stream's sound alone taken into an MP3 from 1 s.
TEST_F(JoinVerdictTest, ATrimmedJoinHoldsEveryPictureAskedHoweverItsFilesAreMade) {
  const QStringList tsVideo = {"-c:v", "libx264", "-x264-params",
                               "keyint=50:min-keyint=50:scenecut=0"};
  struct Case {
    const char* name;
    QString extension;
    QStringList codecs;
    // The pictures of the three clips of 3 s from 1 s on; none: their sound
    // alone is taken into an MP3.
    int pictures;
  };
  const QStringList ts = tsVideo + QStringList{"-c:a", "aac", "-f", "mpegts"};
  const Case cases[] = {
      {"transport streams", "ts", ts, 200},
      {"M2TS", "m2ts", ts + QStringList{"-mpegts_m2ts_mode", "1"}, 200},
      {"MPEG-PS", "mpg", {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"}, 200},
      {"Ogg Theora", "ogv", {"-c:v", "libtheora", "-c:a", "libvorbis"}, 200},
      {"phone H.264", "mp4", {"-c:v", "libx264", "-g", "30", "-bf", "2", "-c:a", "aac"}, 200},
      {"HEVC", "mov", {"-c:v", "libx265", "-c:a", "aac"}, 200},
      // Every fourth picture left out, the others at their own times.
      {"varying times",
       "mp4",
       {"-vf", "select='not(eq(mod(n,4),1))'", "-fps_mode", "passthrough", "-c:v", "libx264",
        "-c:a", "aac"},
       150},
      {"transport streams' sound", "ts", ts, 0},
  };
  EditProfileRec fromOneSecond;
  fromOneSecond.StartPos = "1";
  Session::State().EditProfilePath = SaveEdit(fromOneSecond);
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = QString("in%1/").arg(++run);
    QStringList made, files;
    for (int k = 0; k < 3; ++k) {
      const QString name = QString("%1.%2").arg(k).arg(c.extension);
      made << Make(folder + "made/" + name,
                   QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi",
                               "-i", QString("sine=frequency=%1").arg(300 + 100 * k), "-t", "3"} +
                       c.codecs);
      files << WriteFile(folder + name, Bytes(made.last()));
    }
    const QString extension = c.pictures > 0 ? "mkv" : "mp3";
    Conversion::State().Choices.ExtensionText = extension;
    const QString output = Path(QString("out/joined%1.%2").arg(run).arg(extension));
    Join(files, QFileInfo(output).fileName());
    ExpectAllTrashed(files);
    EmptyTrash();
    if (c.pictures == 0) {
      double asked = -1;
      for (const QString& clip : made) asked += Duration(clip);
      EXPECT_NEAR(Duration(output), asked, 0.15);
      continue;
    }
    EXPECT_NEAR(PicturesShown(output), c.pictures, 2);
    EXPECT_GT(LeastLikeness(output, made.first(), 1, 1.5), 30);
  }
}

// Two FLAC songs joined by copying their sound: into a FLAC the muxer keeps
// the first song's header, which states its 2 s alone, so that players stop
// there though ffmpeg wrote both. Both songs stay, and an older output stays
// in its place, each listed with what the header states; into Matroska the
// same copy states all of it, and the songs go, or the older output gives
// way.
TEST_F(JoinVerdictTest, ACopiedJoinWhoseHeaderStatesLessThanWrittenKeepsItsFiles) {
  const QByteArray song = Bytes(Make("made/song.flac", {"-f", "lavfi", "-i", "sine=d=2"}));
  FormatProfile copied;
  copied.AudioCodec = "copy";
  Session::State().FormatProfilePath = SaveFormat(copied);
  const QString headerShort =
      "Se conservó: el encabezado del archivo nuevo indica 2,0 s de los 4,0 s que ffmpeg "
      "escribió en él";
  struct Case {
    const char* extension;
    bool replacing;
    bool kept;
  };
  const Case cases[] = {
      {"flac", false, true},
      {"flac", true, true},
      {"mka", false, false},
      {"mka", true, false},
  };
  for (const Case& c : cases) {
    const QString folder = QString(c.extension) + (c.replacing ? "-replacing" : "-deleting");
    SCOPED_TRACE(folder.toStdString());
    Conversion::State().Choices.ExtensionText = c.extension;
    Conversion::State().Choices.DeleteOriginals = !c.replacing;
    Conversion::State().Choices.ReplaceFiles = c.replacing;
    const QStringList files = {WriteFile(folder + "/a.flac", song),
                               WriteFile(folder + "/b.flac", song)};
    const QString output = folder + "." + c.extension;
    const QByteArray older = "older";
    if (c.replacing) WriteFile("out/" + output, older);
    Join(files, output);
    const std::string told = Described().join('\n').toStdString();
    const QStringList keptFiles = c.replacing ? QStringList{Path("out/" + output)} : files;
    EXPECT_EQ(KeptFor(headerShort), c.kept ? keptFiles : QStringList()) << told;
    EXPECT_EQ(errors_.size(), c.kept ? keptFiles.size() : 0) << told;
    if (c.replacing) {
      EXPECT_EQ(Bytes(Path("out/" + output)) == older, c.kept);
      EXPECT_EQ(QFile::exists(Path("out/" + folder + " (2)." + c.extension)), c.kept);
    }
    for (const QString& file : files)
      EXPECT_EQ(QFile::exists(file), c.kept || c.replacing) << file.toStdString();
    EmptyTrash();
  }
}
