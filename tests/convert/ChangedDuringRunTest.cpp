// Another program may rename a different file over a source, or over the
// older file an output is to replace, while the run converts: what then lies
// under the name was never converted, nor chosen by the user, and stays,
// whatever a reading of it tells; the error table says why.

#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "SourceReachFixture.h"
#include "core/convert/StagedFiles.h"
#include "core/frame/FfmpegTools.h"
#include "gui/convert/ProgressWindow.h"

namespace {

constexpr char kKeptChanged[] = "Se conservó: el archivo cambió durante la conversión";
constexpr char kKeptUnknown[] = "Se conservó: no se pudo saber si se leyó entero";
constexpr char kKeptOutputChanged[] =
    "Se conservó: el archivo de salida cambió durante la conversión";

// Renames from over to, replacing what has that name in one step, as a
// download manager or an editor saving its copy does.
bool RenameOver(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// What the file system tells of a file's last write, to the nanosecond.
timespec LastWrite(const QString& path) {
  struct stat status {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
  return status.st_mtim;
}
void SetLastWrite(const QString& path, const timespec& when) {
  const timespec times[2] = {{0, UTIME_OMIT}, when};
  EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}
qint64 ChangeTimeNs(const QString& path) {
  struct stat status {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
  return qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
}

class ChangedDuringRunTest : public SourceReachTest {
 protected:
  void SetUp() override {
    SourceReachTest::SetUp();
    // ffmpeg reads its inputs at their own pace: a clip of a few seconds
    // converts for as long, time enough to rename a file over it.
    FormatProfile profile;
    profile.InputExtraParams = "-re";
    Session::State().FormatProfilePath = SaveFormat(profile);
  }
  // A song ffmpeg writes to a pipe, so that the file never gets its length.
  QString PipedSong(const QString& relative, double seconds) const {
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).path());
    QProcess ffmpeg;
    ffmpeg.setStandardOutputFile(path);
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine", "-t",
                            QString::number(seconds), "-f", "flac", "pipe:1"});
    EXPECT_TRUE(ffmpeg.waitForFinished(-1));
    EXPECT_EQ(ffmpeg.exitCode(), 0);
    return path;
  }
  // Presses "Convertir" in the main window and, once ffmpeg tells of its
  // progress, renames from over to. False when the run ended before that.
  bool ConvertRenamingOver(const QString& from, const QString& to) {
    const auto converting = [] {
      return Progress() && Progress()->consoleLine->text().contains("time=");
    };
    bool renamed = false;
    WhenReady rename(converting, [&] { renamed = RenameOver(from, to); });
    ScriptedDialogs dialogs;  // none expected
    main_->convertButton->click();
    return rename.Done() && renamed;
  }
  // The tool is a script that runs the real ffmpeg and then, as another
  // program might at that moment, does act: a shell command that finds the
  // command's file in the "out" folder, its output, in $out.
  void UseFfmpegThen(const QString& act) const {
    const QString script = WriteFile(
        "tools/ffmpeg",
        ("#!/bin/sh\n'" + QStandardPaths::findExecutable("ffmpeg") + "' \"$@\"\ncode=$?\n" +
         "for a; do case \"$a\" in */out/*) out=$a;; esac; done\n" + act + "\nexit $code\n")
            .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FfmpegTools::State().FfmpegPath = script;
  }
  static QStringList Rows() {
    QStringList rows;
    for (const FailedStep& error : Errors())
      rows << error.File + " | " + error.Stage + " | " + error.Description;
    return rows;
  }
};

// Through the main window, a different file is renamed over the file the
// run converts, or over the older file its output is to replace: the file
// that took the name stays, and is listed with the change; the step is not
// failed. A source whose container states its length would go to the trash
// on the steps' word alone; one with no length is read alone after the
// steps, which then reads the file that took its name and would call the
// source read short of that file's length; a join reads each of its files
// alone, and can tell nothing of what it holds of the others once one of
// them is not the file it joined, so that none goes.
TEST_F(ChangedDuringRunTest, AFileRenamedOverDuringTheRunStays) {
  enum Target { Source, OlderOutput, JoinedSource, NewOutput, NewOutputBesideOlder };
  struct Case {
    const char* name;
    std::function<QString(const QString&)> make;  // the source "a", in this folder
    double replacementSeconds;
    Target target;
  };
  const auto clip = [this](const QString& folder) { return Clip(folder + "a.mkv", 4); };
  const auto song = [this](const QString& folder) { return PipedSong(folder + "a.flac", 4); };
  const Case cases[] = {
      {"a clip whose container states its length, by a shorter one", clip, 2, Source},
      {"a song with no length, by a longer clip", song, 8, Source},
      {"the older output of the name asked for", clip, 2, OlderOutput},
      {"the first of two joined clips, by one as long", clip, 4, JoinedSource},
      {"the new output, by a shorter clip", clip, 2, NewOutput},
      {"the new output beside the older one it was to replace", clip, 2, NewOutputBesideOlder},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = QString("in%1/").arg(++run);
    const QString source = c.make(folder);
    const QString replacement =
        Make(folder + "other/replacement.mkv",
             {"-f", "lavfi", "-i", "testsrc2=size=96x64:rate=25", "-f", "lavfi", "-i",
              "sine=f=900", "-t", QString::number(c.replacementSeconds), "-c:v", "libx264", "-c:a",
              "libvorbis"});
    const QByteArray replacementBytes = Bytes(replacement);
    const bool replacing = c.target == OlderOutput || c.target == NewOutputBesideOlder;
    Conversion::State().Choices.DeleteOriginals = !replacing;
    Conversion::State().Choices.ReplaceFiles = replacing;
    QString expectedOutput = Path("out/a.mkv");
    QStringList listed = {source};
    QString kept = source;  // the file the error table lists
    if (replacing) {
      kept = WriteFile("out/a.mkv", "older");
      expectedOutput = Path("out/a (2).mkv");
    }
    const bool outputRenamedOver = c.target == NewOutput || c.target == NewOutputBesideOlder;
    const QString renamedOver = outputRenamedOver ? expectedOutput : kept;
    if (c.target == JoinedSource) {
      listed << Clip(folder + "b.mkv", 4);
      Conversion::State().Choices.OutputMode = OutputJoined;
      Session::State().OutputFile = expectedOutput = Path("out/joined.mkv");
    } else {
      Conversion::State().Choices.OutputMode = OutputChosenFolder;
    }
    List(listed);

    ASSERT_TRUE(ConvertRenamingOver(replacement, renamedOver));

    ASSERT_TRUE(Progress());
    EXPECT_EQ(Progress()->currentFile->text(), "El proceso terminó");
    EXPECT_EQ(Bytes(renamedOver), replacementBytes);
    EXPECT_TRUE(QFile::exists(expectedOutput));
    if (c.target == NewOutputBesideOlder) {
      EXPECT_EQ(Bytes(kept), "older");
    }
    EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(", ").toStdString();
    const QString option = replacing ? "Reemplazar archivos" : "Eliminar archivos originales";
    QStringList expected = {kept + " | " + option + " | " +
                            (outputRenamedOver ? kKeptOutputChanged : kKeptChanged)};
    if (c.target == JoinedSource) expected << listed.last() + " | " + option + " | " + kKeptUnknown;
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Progress()->errorCountBox->text(), QString("Errores: %1").arg(expected.size()));
    for (const QString& file : listed) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    CloseProgress();
    QDir(Path("out")).removeRecursively();
    QDir().mkpath(Path("out"));
  }
}

// The output is checked as the sources are. Another program renames a
// different file over the output's name as ffmpeg's last act, or writes to
// the output while the run reads a source again afterwards: what the name
// holds is not what ffmpeg wrote, so the sources and an older output it was
// to replace stay, listed with the change, and the name keeps what it holds.
TEST_F(ChangedDuringRunTest, AnOutputReplacedOrWrittenToAfterFfmpegWroteItKeepsEverything) {
  struct Case {
    const char* name;
    bool song;       // a source with no length, read alone after the steps
    bool replacing;  // "Reemplazar archivos" over an older output, not "Eliminar..."
    bool renamedOver;
  };
  const Case cases[] = {
      {"renamed over as ffmpeg's last act", false, false, true},
      {"renamed over as ffmpeg's last act, beside an older output", false, true, true},
      {"written to while its source is read alone afterwards", true, false, false},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = QString("in%1/").arg(++run);
    const QString source = c.song ? PipedSong(folder + "a.flac", 1) : Clip(folder + "a.mkv", 1);
    const QString replacement = Clip(folder + "other/replacement.mkv", 2);
    const QByteArray replacementBytes = Bytes(replacement);
    const QString output = Path(c.replacing ? "out/a (2).mkv" : "out/a.mkv");
    const QString older = c.replacing ? WriteFile("out/a.mkv", "older") : QString();
    if (c.renamedOver)
      UseFfmpegThen("if [ -n \"$out\" ]; then mv -f '" + replacement + "' \"$out\"; fi");
    else  // ffmpeg's reading of a source alone writes to the null muxer
      UseFfmpegThen("case \" $* \" in *\" null \"*) printf more >>'" + output + "';; esac");
    Conversion::State().Choices.DeleteOriginals = !c.replacing;
    Conversion::State().Choices.ReplaceFiles = c.replacing;

    Convert({source});

    const QString option = c.replacing ? "Reemplazar archivos" : "Eliminar archivos originales";
    EXPECT_EQ(Rows(), QStringList{(c.replacing ? older : source) + " | " + option + " | " +
                                  kKeptOutputChanged});
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(", ").toStdString();
    if (c.replacing) {
      EXPECT_EQ(Bytes(older), "older");
    }
    if (c.renamedOver) {
      EXPECT_EQ(Bytes(output), replacementBytes);
    } else {
      EXPECT_TRUE(Bytes(output).endsWith("more"));
    }
    CloseProgress();
    QDir(Path("out")).removeRecursively();
    QDir().mkpath(Path("out"));
  }
}

// The output's name is the run's only once the output is finished: while
// the passes of a two-pass conversion run, the name holds nothing of the
// run's, so that a program killed then leaves no cut file under it. A file
// of the user's renamed onto it during the first pass stays as it is; the
// output takes a free name, and, standing under a name not asked for, lets
// no source go.
TEST_F(ChangedDuringRunTest, AFileRenamedOntoTheOutputsNameDuringTheFirstPassStays) {
  FormatProfile profile;
  profile.InputExtraParams = "-re";
  profile.VideoCodec = "mpeg4";
  profile.VideoBitrate = "100k";
  Session::State().FormatProfilePath = SaveFormat(profile);
  Conversion::State().Choices.TwoPass = true;
  Conversion::State().Choices.OutputMode = OutputChosenFolder;
  const QString source = Clip("in/a.mkv", 3);
  const QString users = WriteFile("other/mine.mkv", "the user's own bytes");
  const QString output = Path("out/a.mkv");
  List({source});

  const auto firstPass = [] {
    return Progress() && Progress()->consoleLine->text().contains("time=");
  };
  bool nameFree = false;
  bool renamed = false;
  WhenReady rename(firstPass, [&] {
    nameFree = !QFileInfo::exists(output);
    renamed = RenameOver(users, output);
  });
  ScriptedDialogs dialogs;  // none expected
  main_->convertButton->click();

  ASSERT_TRUE(rename.Done() && renamed);
  EXPECT_TRUE(nameFree);
  ASSERT_TRUE(Progress());
  EXPECT_EQ(Progress()->currentFile->text(), "El proceso terminó");
  EXPECT_EQ(Bytes(output), "the user's own bytes");
  EXPECT_EQ(Probe(Path("out/a (2).mkv"), "stream=codec_name").split('\n').first(), "mpeg4");
  EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), (QStringList{"a (2).mkv", "a.mkv"}));
  EXPECT_EQ(Rows(),
            QStringList{source + " | Eliminar archivos originales | " + kKeptOutputChanged});
  EXPECT_TRUE(QFile::exists(source));
  EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(", ").toStdString();
}

// The file the output is written into is made where nothing was: a name
// something else holds at that moment, a file or a link to one, is passed
// over and left as it is, and the output is written under the next.
TEST_F(ChangedDuringRunTest, ANameTakenWhenTheOutputsFileIsMadeIsLeftAlone) {
  const QString source = Clip("in/a.mkv", 1);
  const QString pid = QString::number(QCoreApplication::applicationPid());
  const QString taken = WriteFile("out/a.quillmoor-" + pid + "-1.mkv", "taken at that moment");
  const QString target = WriteFile("other/target", "a link's target");
  ASSERT_TRUE(QFile::link(target, Path("out/a.quillmoor-" + pid + "-2.mkv")));

  Convert({source});

  EXPECT_EQ(Bytes(taken), "taken at that moment");
  EXPECT_EQ(Bytes(target), "a link's target");
  EXPECT_EQ(Probe(Path("out/a.mkv"), "stream=codec_name").split('\n').first(), "h264");
  EXPECT_EQ(
      QDir(Path("out")).entryList(QDir::Files | QDir::System),
      (QStringList{"a.mkv", "a.quillmoor-" + pid + "-1.mkv", "a.quillmoor-" + pid + "-2.mkv"}));
  EXPECT_TRUE(Rows().isEmpty()) << Rows().join("\n").toStdString();
  EXPECT_EQ(Trashed(), QStringList{"a.mkv"});
}

// What tells that the file under a name is still the one noted there: the
// same file, whatever reads it, and another one however alike, or the same
// one written to.
TEST(StagedFiles, AFileIsTheOneNotedOnlyUntilAnotherTakesItsNameOrItIsWrittenTo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  const QByteArray bytes(4096, 'a');
  struct Case {
    const char* name;
    bool there;                                  // a file has the name when it is noted
    std::function<void(const QString&)> change;  // what happens to it afterwards
    bool unchanged;
  };
  const Case cases[] = {
      {"left alone", true, [](const QString&) {}, true},
      {"read through",
       true,
       [](const QString& path) {
         QFile file(path);
         EXPECT_TRUE(file.open(QIODevice::ReadOnly));
         EXPECT_EQ(file.readAll().size(), 4096);
       },
       true},
      {"renamed over by a copy of the same bytes and the same last write",
       true,
       [&](const QString& path) {
         const QString copy = write("copy", bytes);
         SetLastWrite(copy, LastWrite(path));
         EXPECT_TRUE(RenameOver(copy, path));
       },
       false},
      {"written over in place, as long as before",
       true,
       [&](const QString& path) {
         const timespec before = LastWrite(path);
         write(QFileInfo(path).fileName(), QByteArray(4096, 'b'));
         SetLastWrite(path, {before.tv_sec + 1, before.tv_nsec});
       },
       false},
      {"written over in place, as long as before, its last write put back",
       true,
       [&](const QString& path) {
         const timespec before = LastWrite(path);
         const qint64 changed = ChangeTimeNs(path);
         write(QFileInfo(path).fileName(), QByteArray(4096, 'b'));
         // The file system stamps a change with a clock that moves in ticks:
         // setting the last write back again changes it once a tick has passed.
         const QDeadlineTimer cap(30000);
         do {
           SetLastWrite(path, before);
         } while (ChangeTimeNs(path) == changed && !cap.hasExpired());
       },
       false},
      {"grown in place, its last write put back",
       true,
       [](const QString& path) {
         const timespec before = LastWrite(path);
         QFile file(path);
         EXPECT_TRUE(file.open(QIODevice::Append));
         file.write("more");
         file.close();
         SetLastWrite(path, before);
       },
       false},
      {"removed", true, [](const QString& path) { QFile::remove(path); }, false},
      {"free then and now", false, [](const QString&) {}, true},
      {"free then, a file's name now", false,
       [&](const QString& path) { write(QFileInfo(path).fileName(), bytes); }, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString("file%1").arg(++n));
    if (c.there) write(QFileInfo(path).fileName(), bytes);
    Conversion::StagedFiles staged;
    staged.Note({path});
    c.change(path);
    EXPECT_EQ(staged.Unchanged(path), c.unchanged) << c.name;
  }
  // A name never noted holds nothing known.
  EXPECT_FALSE(Conversion::StagedFiles().Unchanged(write("never noted", bytes)));
}

}  // namespace
