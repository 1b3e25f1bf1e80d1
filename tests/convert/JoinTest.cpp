// "Archivo (concatenar)" with the real ffmpeg and ffprobe on clips made here:
// every file ends up in the joined output, or the join is no success and
// every source stays where it is.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "ConversionFixture.h"
#include "ProbeClips.h"
#include "core/convert/Conversion.h"
#include "core/convert/ConversionRun.h"
#include "core/convert/ConversionState.h"
#include "core/convert/JoinPlanning.h"
#include "core/convert/RunInputs.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/CommandLine.h"
#include "core/ground/EditProfileRec.h"
#include "core/ground/FilterDef.h"
#include "core/ground/FormatProfile.h"
#include "core/ground/RecordFile.h"
#include "gui/app/ConversionStarter.h"

using namespace Conversion;
using FfmpegProbe::ProbedStream;

namespace {

// Containers round a clip's length up to their own packets.
constexpr double kSlack = 0.3;

// How far two encodings of one picture may differ, on average per colour.
constexpr double kSamePicture = 8;

// How far two pictures of one size differ, on average per colour (0 to 255).
double MeanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int column = 0; column < x.width(); ++column) {
      const QRgb p = x.pixel(column, row);
      const QRgb q = y.pixel(column, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * x.width() * x.height());
}

// A picture fitted into a frame of this size as the join fits it: scaled
// whole into the middle, black around it.
QImage Fitted(const QImage& picture, const QSize& frame) {
  const QSize size = picture.size().scaled(frame, Qt::KeepAspectRatio);
  QImage fitted(frame, QImage::Format_RGB32);
  fitted.fill(Qt::black);
  QPainter painter(&fitted);
  painter.drawImage(
      QRect(QPoint((frame.width() - size.width()) / 2, (frame.height() - size.height()) / 2), size),
      picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return fitted;
}

// Every listed file into one output, and the sources to the trash once it is written.
ConversionChoices JoinAndDeleteOriginals() {
  ConversionChoices choices;
  choices.OutputMode = OutputJoined;
  choices.DeleteOriginals = true;
  return choices;
}

// A sound that joins, a file that is no sound, subtitles of two kinds, and a
// sound whose name holds a line break.
struct UnjoinableFiles {
  QString good, bad, srt, ass, broken;
};

class JoinTest : public ConversionFixture {
 protected:
  UnjoinableFiles FilesThatCannotBeJoined() {
    const QString srt = WriteFile("in/a.srt", "1\n00:00:00,000 --> 00:00:01,000\nuno\n");
    return {Tone("in/good.wav", 1, 44100, 2), WriteFile("in/bad.mp3", "this is no sound at all"),
            srt, Make("in/b.ass", {"-i", srt}), Tone("in/two\nlines.wav", 1, 44100, 2)};
  }
  JoinTest() : ConversionFixture(JoinAndDeleteOriginals()) {}
  void SetUp() override {
    ConversionFixture::SetUp();
    QDir().mkpath(Path("out"));
  }

  // A tone of this rate and these channels.
  QString Tone(const QString& relative, double seconds, int rate, int channels) const {
    return Make(relative,
                {"-f", "lavfi", "-i", QString("sine=frequency=440:sample_rate=%1").arg(rate), "-t",
                 QString::number(seconds), "-ac", QString::number(channels)});
  }
  // A test picture of this size with a tone.
  QString Clip(const QString& relative, double seconds, const QString& size,
               const QString& codec = "mpeg4") const {
    return Make(relative,
                {"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=10", "-f", "lavfi", "-i",
                 "sine=sample_rate=8000", "-t", QString::number(seconds), "-c:v", codec});
  }
  // The picture of the file at this time as ffmpeg reads it with -i, and so
  // as players show it: turned upright.
  QImage FrameAt(const QString& file, double seconds) const {
    return QImage(Make("frames/" + QFileInfo(file).completeBaseName() + ".png",
                       {"-ss", QString::number(seconds), "-i", file, "-frames:v", "1"}));
  }
  // A portrait phone clip in this folder; the landscape clip it was copied
  // from, the same frames with no turn, stays beside it as stored.mp4.
  QString Portrait(const QString& folder) const {
    QDir().mkpath(Path(folder));
    const QString clip = ProbeClips::TurnedClip(Path(folder));
    EXPECT_FALSE(clip.isEmpty());
    return clip;
  }
  // The landscape clip of the folder turned by this "rotate" tag on a copy.
  QString TurnedBy(const QString& folder, int degrees, const QString& name) const {
    const QString path = Path(folder + "/" + name);
    EXPECT_TRUE(
        ProbeClips::Ffmpeg({"-i", Path(folder + "/stored.mp4"), "-c", "copy", "-metadata:s:v:0",
                            "rotate=" + QString::number(degrees), path}));
    return path;
  }
  // The whole conversion as "Convertir" starts it, into out/<name>.
  QStringList Join(const QStringList& files, const QString& name, int messages = 0) {
    List(files);
    Session::State().OutputFile = Path("out/" + name);
    ScriptedDialogs dialogs;
    for (int i = 0; i < messages; ++i) dialogs.ExpectMessage();
    Convert("", main_->fileList);
    const QStringList shown = dialogs.Messages();
    errors_ = Conversion::State().Errors;
    CloseProgress();
    return shown;
  }
  // The times of the pictures ffprobe decodes of the file's first picture stream.
  static QList<double> PictureTimes(const QString& path) {
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                            "frame=pts_time", "-of", "csv=p=0", path});
    probe.waitForFinished(-1);
    QList<double> times;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n'))
      if (!line.trimmed().isEmpty()) times << line.toDouble();
    return times;
  }
  // How many pictures ffprobe finds in the file's first picture stream.
  static int PictureCount(const QString& path) {
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets",
                            "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", path});
    probe.waitForFinished(-1);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toInt();
  }
  // The file with bytes of noise written over it at this share of its
  // length: damage its readers meet halfway through.
  QString Spoilt(const QString& file, double at, int bytes = 4096) const {
    QFile spoilt(file);
    EXPECT_TRUE(spoilt.open(QIODevice::ReadWrite));
    EXPECT_TRUE(spoilt.seek(qint64(double(spoilt.size()) * at)));
    QRandomGenerator noise(7);
    QByteArray junk(bytes, '\0');
    for (char& byte : junk) byte = char(noise.bounded(256));
    EXPECT_EQ(spoilt.write(junk), bytes);
    return file;
  }
  // The error table's rows as "file: description".
  QStringList Described() const {
    QStringList described;
    for (const FailedStep& error : errors_) described << error.File + ": " + error.Description;
    return described;
  }
  // The rows of the error table of the last join, as it was before its window closed.
  QList<FailedStep> errors_;
};

// Files that differ in sound or picture are decoded and joined whole: the
// output is as long as all of them together and shaped like the first; only
// then do the sources go to the trash.
TEST_F(JoinTest, FilesThatDifferAreJoinedWholeInTheFirstFilesShape) {
  struct Case {
    const char* name;
    QStringList files;
    QString output;
    double seconds;
    QString shape;  // ffprobe's streams of the output
  };
  const Case cases[] = {
      {"44.1 kHz stereo wav, then 22.05 kHz mono mp3 with an odd name",
       {Tone("in1/a.wav", 3, 44100, 2), Tone("in1/b 'x', [y]; z:w=\\ ñ.mp3", 2, 22050, 1)},
       "joined.wav",
       5,
       "44100,2"},
      {"two mp4 of different picture sizes, the second named with an equals sign",
       {Clip("in2/small.mp4", 2, "160x120"), Clip("in2/size=large.mp4", 3, "320x240", "libx264")},
       "joined.mp4",
       5,
       "160,120\n8000,1"},
      {"a clip with picture and sound, then a sound alone",
       {Clip("in3/clip.mkv", 2, "160x120"), Tone("in3/tone.wav", 2, 44100, 2)},
       "joined3.mp4",
       4,
       "160,120\n8000,1"},
      {"a picture without sound first, then a clip with both",
       {Make("in4/mute.mkv", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-t", "2"}),
        Clip("in4/clip.mkv", 2, "320x240")},
       "joined4.mp4",
       4,
       "160,120\n8000,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList trashedBefore = Trashed();
    EXPECT_EQ(Join(c.files, c.output), QStringList());
    EXPECT_TRUE(Conversion::State().Errors.isEmpty());
    const QString output = Path("out/" + c.output);
    EXPECT_NEAR(Duration(output), c.seconds, kSlack);
    // Every stream holds every file, not just the longest one.
    for (const QString& seconds : Probe(output, "stream=duration").split('\n'))
      EXPECT_NEAR(seconds.toDouble(), c.seconds, kSlack) << seconds.toStdString();
    EXPECT_EQ(Probe(output, "stream=width,height,sample_rate,channels")
                  .remove(QRegularExpression(",+$", QRegularExpression::MultilineOption))
                  .remove(QRegularExpression("^,+", QRegularExpression::MultilineOption)),
              c.shape);
    for (const QString& file : c.files) {
      EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
      EXPECT_TRUE(Trashed().contains(QFileInfo(file).fileName())) << file.toStdString();
    }
    EXPECT_EQ(Trashed().size(), trashedBefore.size() + c.files.size());
  }
}

// A clip with samples shaped unlike the first file's keeps its shape as
// shown: a square-pixel 4:3 clip after an anamorphic 16:9 one gets black
// bars at its sides, an anamorphic clip after a square one bars above and
// below, and neither is stretched to fill the frame.
TEST_F(JoinTest, AClipOfOtherSampleShapeKeepsItsShapeAsShown) {
  // Mean brightness of a strip of the picture, 0 to 255.
  auto brightness = [](const QImage& picture, const QRect& strip) {
    double sum = 0;
    for (int row = strip.top(); row <= strip.bottom(); ++row)
      for (int column = strip.left(); column <= strip.right(); ++column)
        sum += qGray(picture.pixel(column, row));
    return sum / (strip.width() * strip.height());
  };
  auto clip = [this](const QString& relative, const QString& sar) {
    return Make(relative,
                {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i",
                 "sine=sample_rate=8000", "-t", "2", "-vf", "setsar=" + sar, "-c:v", "mpeg4"});
  };
  struct Case {
    const char* name;
    QString firstSar, secondSar;
    QRect bar;  // black in the second part of the output, as stored
  };
  const Case cases[] = {
      {"square after anamorphic", "4/3", "1/1", QRect(0, 0, 16, 120)},
      {"anamorphic after square", "1/1", "4/3", QRect(0, 0, 160, 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString(c.name).replace(' ', '-');
    EXPECT_EQ(Join({clip(name + "/first.mkv", c.firstSar), clip(name + "/second.mkv", c.secondSar)},
                   name + ".mkv"),
              QStringList());
    const QString output = Path("out/" + name + ".mkv");
    EXPECT_NEAR(Duration(output), 4, kSlack);
    EXPECT_EQ(Probe(output, "stream=sample_aspect_ratio").section('\n', 0, 0),
              QString(c.firstSar).replace('/', ':'));
    const QImage first = FrameAt(output, 1);
    const QImage second = FrameAt(output, 3);
    ASSERT_EQ(second.size(), QSize(160, 120));
    EXPECT_GT(brightness(first, c.bar), 40);
    EXPECT_LT(brightness(second, c.bar), 10);
  }
}

// Phone clips stand upright in the join whichever way each is turned: every
// one-second part of the output shows its file as ffmpeg reads it with -i,
// fitted into the first picture's size as shown. Clips turned alike keep the
// concat list, and its output stands upright too.
TEST_F(JoinTest, EveryPartOfAJoinOfTurnedClipsStandsUpright) {
  struct Case {
    const char* name;
    QStringList files;
    JoinWay way;
    QString output;
    QString size;  // of the output
  };
  // Each case's clips in a folder of their own: the join sends them to the trash.
  QStringList portrait, landscape;
  for (int i = 0; i < 6; ++i) {
    portrait << Portrait(QString("in%1").arg(i));
    landscape << Path(QString("in%1/stored.mp4").arg(i));
  }
  const Case cases[] = {
      {"portrait, then landscape stored alike",
       {portrait[0], landscape[0]},
       JoinWay::Decode,
       "portrait first.mp4",
       "240x320"},
      {"landscape, then portrait stored alike",
       {landscape[1], portrait[1]},
       JoinWay::Decode,
       "landscape first.mp4",
       "320x240"},
      {"portrait, then another size with sound",
       {portrait[2], Clip("in2/small.mkv", 1, "160x120")},
       JoinWay::Decode,
       "with sound.mp4",
       "240x320"},
      {"upside down, both portrait turns and landscape",
       {TurnedBy("in3", 180, "upside down.mp4"), portrait[3], TurnedBy("in3", 270, "other way.mp4"),
        landscape[3]},
       JoinWay::Decode,
       "every turn.mp4",
       "320x240"},
      {"portrait clips alike",
       {portrait[4], portrait[5]},
       JoinWay::Demuxer,
       "alike.mp4",
       "240x320"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QList<JoinSource> sources;
    QList<QImage> upright;
    for (const QString& file : c.files) {
      sources << ProbeJoinSource(file);
      upright << FrameAt(file, 0.5);
    }
    EXPECT_EQ(PlanJoin(sources).Way, c.way);
    EXPECT_EQ(Join(c.files, c.output), QStringList());
    const QString output = Path("out/" + c.output);
    EXPECT_NEAR(Duration(output), c.files.size(), kSlack);
    for (int part = 0; part < c.files.size(); ++part) {
      SCOPED_TRACE(c.files[part].toStdString());
      const QImage shown = FrameAt(output, part + 0.5);
      const QString size = QString("%1x%2").arg(shown.width()).arg(shown.height());
      EXPECT_EQ(size, c.size);
      if (size == c.size) {
        EXPECT_LT(MeanDifference(shown, Fitted(upright[part], shown.size())), 8);
      }
    }
  }
}

// A cut clip in a join: ffmpeg may stop taking pictures at its cut while
// its sound, read on, carries the output to the end, or read on past it.
// No file goes to the trash that the output does not hold whole: the cut one
// stays, listed with what was read of it; where the output lacks pictures of
// the others, they all stay and the output is listed with what it lacks;
// where it holds them whole, they go. The same three clips whole all go.
TEST_F(JoinTest, AJoinWithACutFileSendsNoFileItLacksToTheTrash) {
  const QStringList mp4 = {"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"};
  const auto clip = [this, &mp4](const QString& relative, const QString& size, int hertz = 440,
                                 const QStringList& codecs = {}) {
    return Make(relative,
                QStringList{"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25", "-f", "lavfi",
                            "-i", QString("sine=frequency=%1").arg(hertz), "-t", "4"} +
                    (codecs.isEmpty() ? mp4 : codecs));
  };
  // A download that stopped halfway: the index, first, still tells all of it.
  const auto cut = [this](const QString& whole, const QString& relative) {
    QFile file(whole);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    return WriteFile(relative, bytes.left(bytes.size() / 2));
  };
  // Cut halfway through a picture, and the decoder takes no more pictures
  // after it; cut between two, and it reads on.
  const QString stopping = clip("made/stopping.mp4", "160x120", 660);
  const QString passing = clip("made/passing.mp4", "160x120");
  // Read by other readers than the MP4s', whose damage ffmpeg's report
  // could otherwise lay on any of them.
  const QString small =
      clip("made/small.mkv", "160x120", 440, {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
  struct Case {
    const char* name;
    QStringList files;
    int cutAt;  // the cut file's place; -1: none
    JoinWay way;
    bool lacksOthers;  // the output lacks pictures of the whole files
  };
  const Case cases[] = {
      {"the cut one between two whole",
       {clip("mid/a.mp4", "160x120"), cut(stopping, "mid/b.mp4"), clip("mid/c.mp4", "160x120")},
       1,
       JoinWay::Demuxer,
       true},
      {"the cut one first",
       {cut(stopping, "first/b.mp4"), clip("first/a.mp4", "160x120"),
        clip("first/c.mp4", "160x120")},
       0,
       JoinWay::Demuxer,
       true},
      {"the cut one between two, the pictures read on past it",
       {clip("on/a.mp4", "160x120"), cut(passing, "on/b.mp4"), clip("on/c.mp4", "160x120")},
       1,
       JoinWay::Demuxer,
       false},
      {"decoded: a cut clip of another size between two",
       {clip("decoded/a.mp4", "320x240"), cut(small, "decoded/small.mkv"),
        clip("decoded/c.mp4", "320x240")},
       1,
       JoinWay::Decode,
       false},
      {"all three whole",
       {clip("whole/a.mp4", "160x120"), clip("whole/b.mp4", "160x120"),
        clip("whole/c.mp4", "160x120")},
       -1,
       JoinWay::Demuxer,
       false},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QList<JoinSource> sources;
    for (const QString& file : c.files) sources << ProbeJoinSource(file);
    EXPECT_EQ(PlanJoin(sources).Way, c.way);
    const QStringList trashedBefore = Trashed();
    const QString output = Path(QString("out/joined%1.mp4").arg(++run));
    EXPECT_EQ(Join(c.files, QFileInfo(output).fileName()), QStringList());
    QStringList described;
    for (const FailedStep& error : errors_) described << error.File + ": " + error.Description;
    const std::string told = described.join('\n').toStdString();
    // The whole files hold 100 pictures each, the cut one 45.
    const int pictures = PictureCount(output);
    EXPECT_EQ(pictures < 200, c.lacksOthers) << pictures;
    if (c.cutAt < 0) {
      EXPECT_TRUE(described.isEmpty()) << told;
      for (const QString& file : c.files) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
      EXPECT_EQ(Trashed().size(), trashedBefore.size() + c.files.size());
      continue;
    }
    const QString cutFile = c.files[c.cutAt];
    EXPECT_TRUE(QFile::exists(cutFile));
    EXPECT_EQ(described
                  .filter(QRegularExpression("^" + QRegularExpression::escape(cutFile) +
                                             ": Se conservó: solo se leyeron \\d+,\\d s de 4,0 s; "
                                             "el archivo nuevo está incompleto$"))
                  .size(),
              1)
        << told;
    EXPECT_TRUE(QFile::exists(output));
    for (const QString& file : c.files) {
      if (file == cutFile) continue;
      EXPECT_EQ(QFile::exists(file), c.lacksOthers) << file.toStdString();
    }
    EXPECT_EQ(Trashed().size(), trashedBefore.size() + (c.lacksOthers ? 0 : 2));
    // The output is listed with what it lacks of them.
    EXPECT_EQ(described.filter(QRegularExpression("^<todos los archivos>: \\S")).size(),
              c.lacksOthers ? 1 : 0)
        << told;
  }
}

// The same codecs in an MP4, an MKV and a TS, and MP4s alike whose clocks
// start at 0, 5 s and an hour: the concat list would leave a hole or a gap
// among them. They join back to back, every picture in order and none apart
// from the next by more than its frame's time, and go to the trash.
TEST_F(JoinTest, UnlikeFilesJoinBackToBackWithEveryPicture) {
  const auto clip = [this](const QString& relative, const QString& offset) {
    return Make(relative,
                {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i", "sine",
                 "-t", "4", "-c:v", "libx264", "-c:a", "aac", "-output_ts_offset", offset});
  };
  struct Case {
    const char* name;
    QStringList files;
  };
  const Case cases[] = {
      {"MP4, MKV and TS",
       {clip("kinds/a.mp4", "0"), clip("kinds/b.mkv", "0"), clip("kinds/c.ts", "0")}},
      {"clocks at 0, 5 s and an hour",
       {clip("clocks/a.mp4", "0"), clip("clocks/b.mp4", "5"), clip("clocks/c.mp4", "3600")}},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QList<JoinSource> sources;
    for (const QString& file : c.files) sources << ProbeJoinSource(file);
    EXPECT_EQ(PlanJoin(sources).Way, JoinWay::Decode);
    const QStringList trashedBefore = Trashed();
    const QString output = Path(QString("out/back to back %1.mp4").arg(++run));
    EXPECT_EQ(Join(c.files, QFileInfo(output).fileName()), QStringList());
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_NEAR(Duration(output), 12, kSlack);
    QList<double> pictures;
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                            "packet=pts_time", "-of", "csv=p=0", output});
    probe.waitForFinished(-1);
    for (const QString& time : QString::fromUtf8(probe.readAll()).split('\n', Qt::SkipEmptyParts))
      pictures << time.toDouble();
    std::sort(pictures.begin(), pictures.end());
    // Every picture of the three, and no more than the one or two ffmpeg
    // repeats where two meet to keep the pace.
    EXPECT_GE(pictures.size(), 300);
    EXPECT_LE(pictures.size(), 303);
    double widest = 0;
    for (qsizetype k = 1; k < pictures.size(); ++k)
      widest = std::max(widest, pictures[k] - pictures[k - 1]);
    EXPECT_LT(widest, 0.05);
    for (const QString& file : c.files) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(Trashed().size(), trashedBefore.size() + c.files.size());
  }
}

// Files alike keep the fast way: the concat list, read and copied by the
// concat demuxer, and the table as it was built.
TEST_F(JoinTest, FilesAlikeStillJoinThroughTheConcatList) {
  const QStringList files = {Tone("in/a.wav", 2, 44100, 2), Tone("in/b.wav", 1, 44100, 2)};
  List(files);
  Session::State().OutputFile = Path("out/joined.wav");
  std::optional<ScriptedDialogs> dialogs(std::in_place);  // none expected
  ASSERT_TRUE(BuildCommandTable(""));
  const CommandTable built = Conversion::State().Commands;
  const RunInputs planned = PlanInputs("", -1);
  ASSERT_EQ(planned.Failure, InputsFailure::None);
  EXPECT_TRUE(planned.Inputs.value(0).value(0).endsWith("/concat.txt"));
  EXPECT_EQ(Conversion::State().Commands, built);
  EXPECT_TRUE(built.At(7, 2).contains("-f concat -safe 0"));
  dialogs.reset();

  EXPECT_EQ(Join(files, "joined.wav"), QStringList());
  EXPECT_TRUE(Conversion::State().Errors.isEmpty());
  EXPECT_NEAR(Duration(Path("out/joined.wav")), 3, kSlack);
  EXPECT_EQ(Trashed(), (QStringList{"a.wav", "b.wav"}));
}

// MP4s trimmed without decoding, as phones and lossless cutters leave them,
// hide the pictures before the cut with an edit list. Joined like files in
// an MP4 and in an MKV, the output starts with the first picture shown of
// the first file, with no frozen or missing stretch before it, and shows
// each file's pictures at their own times, none lost.
TEST_F(JoinTest, EditListClipsJoinWithEveryPictureAtItsTime) {
  const QString clip = Make(
      "made/clip.mp4", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                        "sine", "-t", "4", "-c:v", "libx264", "-g", "50", "-c:a", "aac"});
  const QString trimmed = Make("made/trimmed.mp4", {"-ss", "1.3", "-i", clip, "-c", "copy"});
  const double length = Duration(trimmed);
  const qsizetype shown = PictureTimes(trimmed).size();
  ASSERT_GT(shown, 0);
  for (const QString container : {"mp4", "mkv"}) {
    SCOPED_TRACE(container.toStdString());
    QStringList files;
    for (const QString name : {"a", "b", "c"}) {
      QDir().mkpath(Path(container));
      files << Path(container + "/" + name + ".mp4");
      ASSERT_TRUE(QFile::copy(trimmed, files.last()));
    }
    EXPECT_EQ(Join(files, "joined." + container), QStringList());
    EXPECT_TRUE(errors_.isEmpty()) << Described().join('\n').toStdString();
    const QString joined = Path("out/joined." + container);
    const QList<double> times = PictureTimes(joined);
    ASSERT_FALSE(times.isEmpty());
    EXPECT_NEAR(times.first(), 0, 0.05);
    EXPECT_NEAR(times.last(), 3 * length, 0.1);
    // The last picture of a file may show a little longer than the others,
    // which a constant pace fills with one more.
    EXPECT_GE(times.size(), 3 * shown);
    EXPECT_LE(times.size(), 3 * shown + 3);
    for (const double at : {0.0, 1.0, length + 1.0, 2 * length + 2.0}) {
      const double difference =
          MeanDifference(FrameAt(joined, at), FrameAt(trimmed, std::fmod(at, length)));
      EXPECT_LT(difference, kSamePicture) << "at " << at << " s";
    }
  }
}

// A file that cannot be joined stops the join before anything is written,
// and the message names it, with ffprobe's reason when it could not open it.
TEST_F(JoinTest, AFileThatCannotBeJoinedIsNamedAndNothingIsWritten) {
  const auto [good, bad, srt, ass, broken] = FilesThatCannotBeJoined();
  struct Case {
    QStringList files;
    QString shown;
  };
  const Case cases[] = {
      {{good, bad}, "No se pudo leer el archivo " + bad + "\nInvalid argument"},
      {{good, Path("in/gone.wav")},
       "No se pudo leer el archivo " + Path("in/gone.wav") +
           "\nNo existe el archivo o la carpeta: No such file or directory"},
      // Both open, but subtitles of two kinds are nothing the filter joins.
      {{srt, ass}, "No se pudo leer el archivo " + ass},
      // Alike, but the concat list cannot carry the second name.
      {{good, broken}, broken + " no es un nombre de archivo válido"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.last().toStdString());
    EXPECT_EQ(Join(c.files, "joined.mkv", 1), QStringList{c.shown});
    EXPECT_FALSE(Progress());
    EXPECT_FALSE(QFile::exists(Path("out/joined.mkv")));
  }
  for (const QString& file : {good, bad, srt, ass, broken}) EXPECT_TRUE(QFile::exists(file));
  EXPECT_TRUE(Trashed().isEmpty());
}

// A join that cannot run says so without a word of its own: what failed,
// and the file and ffprobe's reason that the window's words name.
TEST_F(JoinTest, AJoinThatCannotRunTellsWhatFailedAndTheFileItNames) {
  const auto [good, bad, srt, ass, broken] = FilesThatCannotBeJoined();
  struct Case {
    const char* name;
    QStringList files;
    QString ffprobe;  // "" for the one installed
    JoinInputs expected;
  };
  const Case cases[] = {
      {"no ffprobe", {good, good}, Path("bin/ffprobe"), {.Failure = JoinFailure::FfprobeNotFound}},
      {"a file ffprobe cannot open",
       {good, bad},
       "",
       {.Failure = JoinFailure::Unjoinable, .File = bad, .Reason = "Invalid argument"}},
      {"a file that is gone",
       {good, Path("in/gone.wav")},
       "",
       {.Failure = JoinFailure::Unjoinable,
        .File = Path("in/gone.wav"),
        .Reason = "No such file or directory"}},
      {"subtitles of two kinds", {srt, ass}, "", {.Failure = JoinFailure::Unjoinable, .File = ass}},
      {"a name the list cannot carry",
       {good, broken},
       "",
       {.Failure = JoinFailure::ListNotWritten,
        .List = {.Failure = ConcatListFailure::NameHoldsLineBreak, .File = broken}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    List(c.files);
    FfmpegTools::State().FfprobePath =
        c.ffprobe.isEmpty() ? QStandardPaths::findExecutable("ffprobe") : c.ffprobe;
    ScriptedDialogs dialogs;  // none expected
    EXPECT_EQ(InputsOfTheJoin(), c.expected);
  }
}

// A transport stream with MPEG audio (a television recording) beside a clip
// of another kind, each read as an input of its own, joins whole: the
// output runs as long as both, and both go to the trash.
TEST_F(JoinTest, ATelevisionRecordingJoinsWholeBesideAClipOfAnotherKind) {
  const QString first = Clip("in/first.mkv", 2, "320x240");
  const QString recording =
      Make("in/recording.ts", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi",
                               "-i", "sine", "-t", "4", "-c:v", "mpeg2video", "-c:a", "mp2"});
  EXPECT_EQ(Join({first, recording}, "joined.mkv"), QStringList());
  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_NEAR(Duration(Path("out/joined.mkv")), 6, kSlack);
  EXPECT_EQ(Trashed(), (QStringList{"first.mkv", "recording.ts"}));
}

// Each file of a decoded join is an input of its own, and ffmpeg's report
// names the one it met damage in: a program stream with noise halfway
// through between MP4s, an AVI so spoilt before them, or a FLAC whose reader skips what it
// cannot read without a word, beside a WAV of another rate. That file stays,
// listed; the others go. Clips of 25 and 29.97 pictures a second join into
// one pace that keeps their time, and both go.
TEST_F(JoinTest, DamageInADecodedJoinKeepsTheDamagedFileAlone) {
  const auto clip = [this](const QString& relative, const QString& rate,
                           const QStringList& codecs) {
    return Make(relative, QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=" + rate,
                                      "-f", "lavfi", "-i", "sine", "-t", "4"} +
                              codecs);
  };
  const QStringList mp4 = {"-c:v", "libx264", "-c:a", "aac", "-s", "320x240"};
  struct Case {
    const char* name;
    QStringList files;
    int damaged;  // -1: none
    double seconds;
  };
  const Case cases[] = {
      {"an MPEG-PS between MP4s",
       {clip("ps/a.mp4", "25", mp4),
        Spoilt(clip("ps/b.mpg", "25", {"-c:v", "mpeg2video", "-c:a", "mp2"}), 0.5),
        clip("ps/c.mp4", "25", mp4)},
       1,
       12},
      {"an AVI before two MP4s",
       {Spoilt(clip("avi/a.avi", "25", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}), 0.5),
        clip("avi/b.mp4", "25", mp4), clip("avi/c.mp4", "25", mp4)},
       0,
       12},
      {"a FLAC beside a WAV of another rate",
       {Tone("flac/a.wav", 2, 22050, 1), Spoilt(Tone("flac/b.flac", 4, 44100, 1), 0.3)},
       1,
       6},
      {"25 and 29.97 pictures a second",
       {clip("rates/a.mp4", "25", mp4), clip("rates/b.mp4", "30000/1001", {"-c:v", "mpeg4"})},
       -1,
       8},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QList<JoinSource> sources;
    for (const QString& file : c.files) sources << ProbeJoinSource(file);
    EXPECT_EQ(PlanJoin(sources).Way, JoinWay::Decode);
    const QStringList trashedBefore = Trashed();
    const QString output = Path(QString("out/decoded%1.mkv").arg(++run));
    EXPECT_EQ(Join(c.files, QFileInfo(output).fileName()), QStringList());
    const QStringList described = Described();
    const std::string told = described.join('\n').toStdString();
    EXPECT_NEAR(Duration(output), c.seconds, 1) << told;
    for (int k = 0; k < c.files.size(); ++k) {
      const QString& file = c.files[k];
      const QStringList rows =
          described.filter(QRegularExpression("^" + QRegularExpression::escape(file) + ": "));
      EXPECT_EQ(rows.size(), k == c.damaged ? 1 : 0) << file.toStdString() << "\n" << told;
      EXPECT_EQ(QFile::exists(file), k == c.damaged) << file.toStdString();
    }
    EXPECT_EQ(described.size(), c.damaged < 0 ? 0 : 1) << told;
    EXPECT_EQ(Trashed().size(), trashedBefore.size() + c.files.size() - (c.damaged < 0 ? 0 : 1));
  }
}

// A camera's clip of 25 pictures a second and a phone's of 30, decoded and
// joined into an MP4, a MOV or an MKV: the join runs at the first clip's
// rate and ends, each clip for its own time, every picture of the first and
// the second's remade at that rate; both go to the trash. (Left at the
// second clip's rate, an MP4 or a MOV would repeat pictures without end.)
TEST_F(JoinTest, ClipsOfUnlikePictureRatesJoinAtTheFirstClipsRate) {
  const auto clip = [this](const QString& relative, const QString& rate,
                           const QStringList& codecs) {
    return Make(relative, QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=" + rate,
                                      "-f", "lavfi", "-i", "sine", "-t", "2"} +
                              codecs);
  };
  int run = 0;
  for (const QString extension : {"mp4", "mov", "mkv"}) {
    SCOPED_TRACE(extension.toStdString());
    const QString folder = QString("in%1/").arg(++run);
    const QStringList files = {
        clip(folder + "camera.mkv", "25", {"-c:v", "libx264", "-c:a", "libvorbis"}),
        clip(folder + "phone.mp4", "30", {"-c:v", "libx264", "-c:a", "aac"})};
    QList<JoinSource> sources;
    for (const QString& file : files) sources << ProbeJoinSource(file);
    ASSERT_EQ(PlanJoin(sources).Way, JoinWay::Decode);
    const QString output = Path(QString("out/joined%1.").arg(run) + extension);
    EXPECT_EQ(Join(files, QFileInfo(output).fileName()), QStringList());
    EXPECT_TRUE(errors_.isEmpty()) << Described().join('\n').toStdString();
    EXPECT_NEAR(Duration(output), 4, kSlack);
    EXPECT_EQ(Probe(output, "stream=r_frame_rate").section('\n', 0, 0), "25/1");
    EXPECT_NEAR(PictureCount(output), 100, 2);
    for (const QString& file : files) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
  }
}

// A name with a trailing blank, or one holding "%d", names that file in a
// decoded join, not the one beside it that a reader choosing by the name
// would take: the output holds the listed file, which goes to the trash
// with the others, and the file beside it stays untouched.
TEST_F(JoinTest, ADecodedJoinReadsExactlyTheListedNames) {
  const auto pictures = [this](const QString& relative, double seconds, const QString& size) {
    return Make(relative, {"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=10", "-t",
                           QString::number(seconds), "-c:v", "mpeg4", "-f", "matroska"});
  };
  const auto still = [this](const QString& relative, const QString& colour) {
    return Make(relative, {"-f", "lavfi", "-i", "color=c=" + colour + ":size=320x240", "-frames:v",
                           "1", "-update", "1"});
  };
  struct Case {
    const char* name;
    QString listed;
    QString beside;
    double seconds;  // the output's, the listed file's part of it
  };
  const Case cases[] = {
      {"a trailing blank", pictures("blank/b.mp4 ", 1, "320x240"),
       pictures("blank/b.mp4", 4, "320x240"), 3},
      {"a still named like a series", still("series/clip%d.png", "red"),
       still("series/clip1.png", "lime"), 2},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString first = pictures(QString("first%1/a.mkv").arg(run), 2, "160x120");
    const QString output = Path(QString("out/names%1.mkv").arg(++run));
    EXPECT_EQ(Join({first, c.listed}, QFileInfo(output).fileName()), QStringList());
    EXPECT_TRUE(errors_.isEmpty()) << Described().join('\n').toStdString();
    EXPECT_NEAR(Duration(output), c.seconds, kSlack);
    // What follows the first file is the listed one's: red, not green, for the still.
    const QImage after = FrameAt(output, 2);
    if (c.listed.endsWith(".png")) {
      const QRgb middle = after.pixel(after.width() / 2, after.height() / 2);
      EXPECT_GT(qRed(middle), qGreen(middle));
    }
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(c.listed));
    EXPECT_TRUE(QFile::exists(c.beside));
    EXPECT_FALSE(Trashed().contains(QFileInfo(c.beside).fileName()));
  }
}

// Sound that starts two seconds after its pictures starts two seconds after
// them in a decoded join too: the output holds no sound of that file
// between its first picture and then.
TEST_F(JoinTest, LateSoundKeepsItsPlaceInADecodedJoin) {
  const QString first = Clip("late/first.mkv", 2, "320x240");
  const QString late =
      Make("late/late.mkv", {"-f", "lavfi", "-t", "4", "-i", "testsrc=size=160x120:rate=10",
                             "-itsoffset", "2", "-f", "lavfi", "-t", "2", "-i",
                             "sine=sample_rate=8000", "-c:v", "mpeg4", "-c:a", "libmp3lame"});
  const QString output = Path("out/late.mkv");
  EXPECT_EQ(Join({first, late}, "late.mkv"), QStringList());
  EXPECT_TRUE(errors_.isEmpty()) << Described().join('\n').toStdString();
  QProcess probe;
  probe.start("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                          "packet=pts_time", "-of", "csv=p=0", output});
  probe.waitForFinished(-1);
  QList<double> sound;
  for (const QString& time : QString::fromUtf8(probe.readAll()).split('\n', Qt::SkipEmptyParts))
    sound << time.toDouble();
  ASSERT_FALSE(sound.isEmpty());
  // The first file's sound runs to 2 s; the late file's starts at 2 + 2 s.
  for (double time : sound) EXPECT_FALSE(time > 2.2 && time < 3.8) << time;
  EXPECT_GT(*std::max_element(sound.begin(), sound.end()), 5.5);
  EXPECT_NEAR(Duration(output), 6, kSlack);
}

// A format that copies pictures, sound or both cannot take a join that
// must be decoded: the step fails with its row, nothing is written, and
// every file stays.
TEST_F(JoinTest, ACopyingFormatFailsADecodedJoinAndKeepsEveryFile) {
  const QStringList files = {Clip("copy/a.mkv", 1, "160x120"), Clip("copy/b.mkv", 1, "320x240")};
  struct Case {
    const char* name;
    QString video, audio;
  };
  const Case cases[] = {{"pictures and sound", "copy", "copy"},
                        {"pictures", "copy", "aac"},
                        {"sound", "mpeg4", "copy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormatProfile profile;
    profile.VideoCodec = c.video;
    profile.AudioCodec = c.audio;
    const QString path = WriteFile("appfiles/formats/copia.qfm", "");
    ASSERT_EQ(RecordFile::Write(path, profile), RecordFile::Result::Ok);
    Session::State().FormatProfilePath = path;
    EXPECT_EQ(Join(files, "copied.mkv"), QStringList());
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0].File, "<todos los archivos>");
    EXPECT_EQ(errors_[0].Description, "Error al convertir; se conservó el original");
    EXPECT_FALSE(errors_[0].Console.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("out/copied.mkv")));
    for (const QString& file : files) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(Trashed().isEmpty());
  }
}

// A trim on a decoded join starts the joined output, not each file: two
// clips of 2 and 3 s from their first second make 4 s, and both go.
TEST_F(JoinTest, ATrimOnADecodedJoinStartsTheJoinedOutput) {
  EditProfileRec edit;
  edit.StartPos = "0:01";
  const QString path = WriteFile("appfiles/editp/desde1.qep", "");
  ASSERT_EQ(RecordFile::Write(path, edit), RecordFile::Result::Ok);
  Session::State().EditProfilePath = path;
  const QStringList files = {Clip("trim/a.mkv", 2, "160x120"), Clip("trim/b.mkv", 3, "320x240")};
  EXPECT_EQ(Join(files, "trimmed.mkv"), QStringList());
  EXPECT_TRUE(errors_.isEmpty()) << Described().join('\n').toStdString();
  EXPECT_NEAR(Duration(Path("out/trimmed.mkv")), 4, kSlack);
  EXPECT_EQ(Trashed(), (QStringList{"a.mkv", "b.mkv"}));
}

// A complex filter of the editing profile would take the files themselves
// as its inputs once they are decoded apart: such a join does not start, the
// message says why, and nothing is written. Files alike still join through
// the list, which the filter takes as one input.
TEST_F(JoinTest, AComplexFilterDoesNotStartADecodedJoin) {
  FilterDef mirror;
  mirror.Type = FilterType::Complex;
  mirror.Params = "hflip";
  ASSERT_EQ(RecordFile::Write(WriteFile("appfiles/filters/espejo.qfl", ""), mirror),
            RecordFile::Result::Ok);
  EditProfileRec edit;
  edit.Filters = {1, {"espejo"}};
  const QString path = WriteFile("appfiles/editp/espejo.qep", "");
  ASSERT_EQ(RecordFile::Write(path, edit), RecordFile::Result::Ok);
  Session::State().EditProfilePath = path;
  const QStringList unlike = {Clip("unlike/a.mkv", 1, "160x120"),
                              Clip("unlike/b.mkv", 1, "320x240")};
  EXPECT_EQ(Join(unlike, "mirrored.mkv", 1),
            QStringList{"Los archivos son distintos y se unen decodificándolos: el filtro complejo "
                        "del perfil de edición no puede actuar sobre su unión"});
  EXPECT_FALSE(Progress());
  EXPECT_FALSE(QFile::exists(Path("out/mirrored.mkv")));
  for (const QString& file : unlike) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
  const QStringList alike = {Clip("alike/a.mkv", 1, "160x120"), Clip("alike/b.mkv", 1, "160x120")};
  EXPECT_EQ(Join(alike, "alike.mkv"), QStringList());
  EXPECT_TRUE(errors_.isEmpty()) << Described().join('\n').toStdString();
  EXPECT_NEAR(Duration(Path("out/alike.mkv")), 2, kSlack);
}

// Without ffprobe nothing can tell whether the files join whole: the join
// does not start.
TEST_F(JoinTest, WithoutFfprobeTheJoinDoesNotStart) {
  const QStringList files = {Tone("in/a.wav", 1, 44100, 2), Tone("in/b.wav", 1, 22050, 1)};
  FfmpegTools::State().FfprobePath = Path("bin/ffprobe");
  EXPECT_EQ(Join(files, "joined.wav", 1), QStringList{"No se encuentra ffprobe"});
  EXPECT_FALSE(Progress());
  EXPECT_FALSE(QFile::exists(Path("out/joined.wav")));
  EXPECT_TRUE(QFile::exists(files[0]));
  EXPECT_TRUE(QFile::exists(files[1]));
}

// A file that ffmpeg cannot open by the time the run reads it fails the
// step, whichever way the files are joined: the cut output goes, and every
// source stays.
TEST_F(JoinTest, AFileThatCannotBeOpenedWhenTheRunReadsItFailsTheStep) {
  struct Case {
    const char* name;
    int secondRate;
  };
  for (const Case& c : {Case{"concat list", 44100}, Case{"decoding graph", 22050}}) {
    SCOPED_TRACE(c.name);
    const QString dir = QString("in%1/").arg(c.secondRate);
    const QStringList files = {Tone(dir + "a.wav", 2, 44100, 2),
                               Tone(dir + "b.wav", 2, c.secondRate, 2)};
    List(files);
    Session::State().OutputFile = Path("out/joined.wav");
    ScriptedDialogs dialogs;  // none expected
    ASSERT_TRUE(BuildCommandTable(""));
    const RunInputs planned = PlanInputs("", -1);
    ASSERT_EQ(planned.Failure, InputsFailure::None);
    WriteFile(dir + "b.wav", "spoilt after the files were checked");
    ConversionRun run("", planned.Inputs, planned.Shown);
    run.Execute();
    ASSERT_EQ(Conversion::State().Errors.size(), 1);
    EXPECT_EQ(Conversion::State().Errors[0].File, "<todos los archivos>");
    EXPECT_EQ(Conversion::State().Errors[0].Description,
              "Error al convertir; se conservó el original");
    EXPECT_FALSE(QFile::exists(Path("out/joined.wav")));
    EXPECT_TRUE(QFile::exists(files[0]));
    EXPECT_TRUE(QFile::exists(files[1]));
    EXPECT_TRUE(Trashed().isEmpty());
    ClearRun();
  }
}

ProbedStream Sound(int index, const QString& codec, const QString& rate, const QString& channels) {
  ProbedStream stream;
  stream.Index = index;
  stream.Type = "audio";
  stream.Codec = codec;
  stream.SampleRate = rate;
  stream.Channels = channels;
  return stream;
}

ProbedStream Picture(int index, const QString& codec, const QString& size, bool still = false) {
  ProbedStream stream;
  stream.Index = index;
  stream.Type = "video";
  stream.Codec = codec;
  stream.Width = size.section('x', 0, 0);
  stream.Height = size.section('x', 1, 1);
  stream.PixelFormat = "yuv420p";
  stream.Picture = still;
  return stream;
}

ProbedStream Subtitle(int index) {
  ProbedStream stream;
  stream.Index = index;
  stream.Type = "subtitle";
  stream.Codec = "subrip";
  return stream;
}

// The rows that read the listed files read each as an input of their own
// and join them through the graph: the profile's own spelling of the concat
// format and its "-safe" go, a start moves after the files, the last "-vf"
// and "-af" run inside the graph, and pictures or sounds the row drops are
// left out of it. The encoder's row, and the row that joins the tracks the
// rows above wrote, stay as they were.
TEST_F(JoinTest, TheRowsThatReadTheFilesJoinThemThroughTheGraph) {
  const QList<JoinSource> sources = {
      {"/a", true, 1, {Picture(0, "mpeg4", "160x120"), Sound(1, "aac", "8000", "1")}, "mp4", 0.0},
      {"/b", true, 1, {Sound(0, "mp3", "44100", "2"), Picture(1, "h264", "320x240")}, "avi", 0.0}};
  const auto quoted = [](const JoinedStreams& joined) {
    QString text = " -filter_complex " + CommandLine::QuoteArgument(joined.Graph);
    for (const QString& output : joined.Outputs) text += " -map '" + output + "'";
    return text;
  };
  struct Case {
    const char* name;
    CommandTable table;
    CommandTable expected;
  };
  CommandTable tracks;
  tracks.Kinds[0] = tracks.Kinds[6] = StageKind::Ffmpeg;
  tracks.Kinds[1] = StageKind::Encoder;
  tracks.At(1, 2) = " -f concat -safe 0 -seek_timestamp 1 -ss 1.5 -i ";
  tracks.At(1, 3) = " -c:a pcm_s16le -af 'volume=2' -vn -sn ";
  tracks.At(2, 2) = " -f concat -safe 0 <infile>";
  tracks.At(7, 2) = " -i ";
  tracks.At(7, 3) = " -c:a copy -c:v copy ";
  CommandTable tracksJoined = tracks;
  tracksJoined.At(1, 2) = " -i ";
  tracksJoined.At(1, 3) = " -c:a pcm_s16le -vn -sn" +
                          quoted(JoinGraph(sources, {false, true, QString(), "volume=2"})) +
                          " -ss 1.5 ";
  CommandTable whole;
  whole.Kinds[6] = whole.Kinds[7] = StageKind::Ffmpeg;
  whole.At(7, 2) = " -r 25 -f CONCAT 'x y' -safe 1 -ss 2 -i ";
  whole.At(7, 3) = " -vf scale=320:240 -c:v libx264 -vf 'hflip' -an -pass 1 ";
  whole.At(8, 2) = " -f concat -safe 0 -seek_timestamp 1 -i ";
  whole.At(8, 3) = " -c:v libx264 -pass 2 ";
  CommandTable wholeJoined = whole;
  wholeJoined.At(7, 2) = " -r 25 'x y' -i ";
  wholeJoined.At(7, 3) = " -c:v libx264 -an -pass 1" +
                         quoted(JoinGraph(sources, {true, false, "hflip", QString()})) + " -ss 2 ";
  wholeJoined.At(8, 2) = " -i ";
  wholeJoined.At(8, 3) = " -c:v libx264 -pass 2" + quoted(JoinGraph(sources)) + " ";
  const Case cases[] = {{"tracks for an outside encoder", tracks, tracksJoined},
                        {"two passes of the whole", whole, wholeJoined}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTable table = c.table;
    DecodeJoinInTable(table, sources);
    for (int row = 1; row <= 8; ++row)
      for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(table.At(row, column), c.expected.At(row, column)) << row << "," << column;
  }
  // Each file's streams are taken by their own index, from their own input.
  const JoinedStreams joined = JoinGraph(sources);
  EXPECT_EQ(joined.Outputs, (QStringList{"[v0]", "[a0]"}));
  for (const char* stream : {"[0:0]", "[0:1]", "[1:1]", "[1:0]"})
    EXPECT_TRUE(joined.Graph.contains(stream)) << stream;
  EXPECT_TRUE(JoinGraph(sources, {false, false, QString(), QString()}).Graph.isEmpty());
}

TEST_F(JoinTest, HowFilesJoinFollowsWhatFfprobeSaysOfEach) {
  const ProbedStream pcm = Sound(0, "pcm_s16le", "44100", "2");
  const ProbedStream mpeg4 = Picture(0, "mpeg4", "160x120");
  ProbedStream portrait = mpeg4;
  portrait.Turn = 270;
  ProbedStream square = mpeg4;
  square.SampleAspect = "1:1";
  ProbedStream anamorphic = mpeg4;
  anamorphic.SampleAspect = "4:3";
  struct Case {
    const char* name;
    QList<JoinSource> sources;
    JoinWay way;
    QString culprit;
  };
  ProbedStream rescaled = mpeg4;
  rescaled.TimeBase = "1/90000";
  const auto late = [](JoinSource source, const QString& format, std::optional<double> start) {
    source.Format = format;
    source.Start = start;
    return source;
  };
  const JoinSource wav{"/a", true, 1, {pcm}, "wav", 0.0};
  const Case cases[] = {
      {"transport streams, their clocks wherever they start",
       {late(wav, "mpegts", 1.4), late(wav, "mpegts", 3600)},
       JoinWay::Demuxer,
       ""},
      {"alike but in another container",
       {wav, late(wav, "matroska,webm", 0.0)},
       JoinWay::Decode,
       ""},
      {"alike but a clock starting at 5 s", {wav, late(wav, "wav", 5)}, JoinWay::Decode, ""},
      {"alike but a clock starting hours later",
       {late(wav, "mov,mp4,m4a,3gp,3g2,mj2", 0.0), late(wav, "mov,mp4,m4a,3gp,3g2,mj2", 3600)},
       JoinWay::Decode,
       ""},
      {"alike, no clock told", {wav, late(wav, "wav", std::nullopt)}, JoinWay::Demuxer, ""},
      {"a clock a few hundredths off 0",
       {late(wav, "wav", -0.02), late(wav, "wav", 0.1)},
       JoinWay::Demuxer,
       ""},
      {"alike but another time base",
       {{"/a", true, 1, {mpeg4}, "matroska,webm", 0.0},
        {"/b", true, 1, {rescaled}, "matroska,webm", 0.0}},
       JoinWay::Decode,
       ""},
      {"alike",
       {{"/a", true, 1, {pcm}, "matroska,webm", 0.0}, {"/b", true, 2, {pcm}, "matroska,webm", 0.0}},
       JoinWay::Demuxer,
       ""},
      {"another rate",
       {{"/a", true, 1, {pcm}, "matroska,webm", 0.0},
        {"/b", true, 2, {Sound(0, "pcm_s16le", "22050", "2")}, "matroska,webm", 0.0}},
       JoinWay::Decode,
       ""},
      {"another codec",
       {{"/a", true, 1, {pcm}, "matroska,webm", 0.0},
        {"/b", true, 2, {Sound(0, "mp3", "44100", "2")}, "matroska,webm", 0.0}},
       JoinWay::Decode,
       ""},
      {"the streams in another order",
       {{"/a", true, 1, {mpeg4, Sound(1, "aac", "8000", "1")}, "matroska,webm", 0.0},
        {"/b",
         true,
         1,
         {Sound(0, "aac", "8000", "1"), Picture(1, "mpeg4", "160x120")},
         "matroska,webm",
         0.0}},
       JoinWay::Decode,
       ""},
      {"another turn",
       {{"/a", true, 1, {mpeg4}, "matroska,webm", 0.0},
        {"/b", true, 1, {portrait}, "matroska,webm", 0.0}},
       JoinWay::Decode,
       ""},
      {"square samples told or not",
       {{"/a", true, 1, {mpeg4}, "matroska,webm", 0.0},
        {"/b", true, 1, {square}, "matroska,webm", 0.0}},
       JoinWay::Demuxer,
       ""},
      {"another sample shape",
       {{"/a", true, 1, {square}, "matroska,webm", 0.0},
        {"/b", true, 1, {anamorphic}, "matroska,webm", 0.0}},
       JoinWay::Decode,
       ""},
      {"another picture size",
       {{"/a", true, 1, {mpeg4}, "matroska,webm", 0.0},
        {"/b", true, 1, {Picture(0, "mpeg4", "320x240")}, "matroska,webm", 0.0}},
       JoinWay::Decode,
       ""},
      {"a cover picture of its own",
       {{"/a", true, 1, {pcm}, "matroska,webm", 0.0},
        {"/b", true, 1, {pcm, Picture(1, "mjpeg", "300x300", true)}, "matroska,webm", 0.0}},
       JoinWay::Decode,
       ""},
      {"a later file ffprobe cannot open",
       {{"/a", true, 1, {pcm}, "matroska,webm", 0.0},
        {"/b", false, -1, {}, {}, {}},
        {"/c", false, -1, {}, {}, {}}},
       JoinWay::Refused,
       "/b"},
      {"no sound and no length to fill it with",
       {{"/a", true, 1, {mpeg4, Sound(1, "aac", "8000", "1")}, "matroska,webm", 0.0},
        {"/b", true, -1, {Picture(0, "mpeg4", "320x240")}, "matroska,webm", 0.0}},
       JoinWay::Refused,
       "/b"},
      {"subtitles alone, unlike",
       {{"/a", true, 1, {Subtitle(0)}, "matroska,webm", 0.0},
        {"/b", true, 1, {Subtitle(0), Subtitle(1)}, "matroska,webm", 0.0}},
       JoinWay::Refused,
       "/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JoinPlan plan = PlanJoin(c.sources);
    EXPECT_EQ(plan.Way, c.way);
    EXPECT_EQ(plan.Culprit, c.culprit);
    EXPECT_EQ(plan.Joined.Graph.isEmpty(), c.way != JoinWay::Decode);
  }
}

TEST_F(JoinTest, FfprobesReportIsReadStreamByStream) {
  const QString a = Clip("in/a.mp4", 1, "160x120");
  const JoinSource source = ProbeJoinSource(a);
  ASSERT_TRUE(source.Read);
  EXPECT_NEAR(source.Duration, 1, kSlack);
  ASSERT_EQ(source.Streams.size(), 2);
  EXPECT_EQ(source.Streams[0].Type, "video");
  EXPECT_EQ(source.Streams[0].Codec, "mpeg4");
  EXPECT_EQ(source.Streams[0].Width, "160");
  EXPECT_EQ(source.Streams[0].Height, "120");
  EXPECT_EQ(source.Streams[0].PixelFormat, "yuv420p");
  EXPECT_EQ(source.Streams[0].FrameRate, "10/1");
  EXPECT_EQ(source.Streams[1].Type, "audio");
  EXPECT_EQ(source.Streams[1].SampleRate, "8000");
  EXPECT_EQ(source.Streams[1].Channels, "1");
  EXPECT_EQ(source.Streams[1].Index, 1);
  EXPECT_EQ(source.Streams[1].TimeBase, "1/8000");
  EXPECT_EQ(source.Format, "mov,mp4,m4a,3gp,3g2,mj2");
  ASSERT_TRUE(source.Start);
  EXPECT_NEAR(*source.Start, 0, 0.05);
  EXPECT_FALSE(ProbeJoinSource(WriteFile("in/text.mp3", "no sound")).Read);
}

// The turn that stands a picture upright, clockwise: a display matrix tells
// it the other way round. A "rotate" tag alone turns nothing, as in ffmpeg.
TEST_F(JoinTest, FfprobesReportTellsHowFarAPictureIsTurned) {
  QDir().mkpath(Path("in"));
  const QString portrait = ProbeClips::TurnedClip(Path("in"));
  ASSERT_FALSE(portrait.isEmpty());
  struct Case {
    const char* name;
    JoinSource source;
    int turn;
  };
  const Case cases[] = {
      {"stored as shown", ProbeJoinSource(Path("in/stored.mp4")), 0},
      {"a phone's portrait clip", ProbeJoinSource(portrait), 270},
      {"a clip with a rotate tag alone", ProbeJoinSource(ProbeClips::RotateTaggedClip(Path("in"))),
       0},
      {"a matrix turned a quarter clockwise",
       ReadJoinSource("/a",
                      FfmpegProbe::ParseProbe(R"({"streams": [{"index": 0, "codec_type": "video",
                                 "side_data_list": [{"rotation": -90}]}]})")),
       90},
      {"a matrix upside down",
       ReadJoinSource("/a",
                      FfmpegProbe::ParseProbe(R"({"streams": [{"index": 0, "codec_type": "video",
                                 "side_data_list": [{"rotation": 180}]}]})")),
       180},
      {"a report's rotate tag",
       ReadJoinSource("/a",
                      FfmpegProbe::ParseProbe(R"({"streams": [{"index": 0, "codec_type": "video",
                                 "tags": {"rotate": "90"}}]})")),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.source.Streams.size(), 1);
    EXPECT_EQ(c.source.Streams[0].Turn, c.turn);
  }
  // The size stays as stored: that is what the concat demuxer copies.
  EXPECT_EQ(cases[1].source.Streams[0].Width, "320");
  EXPECT_EQ(cases[1].source.Streams[0].Height, "240");
}

}  // namespace
