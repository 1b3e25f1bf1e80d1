// Pictures ffmpeg writes or reads where a name may mislead it: a video
// written as one picture, whose picture writer writes each picture over the
// one before, is no output that stands for the video; a name longer than the
// picture reader and writer hold is cut by them to another file's.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "LongPaths.h"
#include "Pictures.h"
#include "SourceReachFixture.h"
#include "gui/convert/ProgressWindow.h"

namespace {

constexpr char kKeptOnlyLast[] = "Se conservó: la salida tiene solo la última de sus imágenes";

class PictureOutputTest : public SourceReachTest {
 protected:
  static QStringList Rows() {
    QStringList rows;
    for (const FailedStep& error : Errors())
      rows << error.File + " | " + error.Stage + " | " + error.Description;
    return rows;
  }
};

// A two-second video converted to jpg where the output's path holds a '%'
// (its folder's name or its own): the picture writer, told to write that one
// file, writes each of the twenty pictures over the one before and ends
// well. The picture stays, but the video does not go, nor does an older
// picture give way to it.
TEST_F(PictureOutputTest, AVideoWrittenAsOnePictureStays) {
  struct Case {
    const char* name;
    const char* source;
    const char* folder;  // the chosen output folder
    bool replacing;      // "Reemplazar archivos" over an older picture, not "Eliminar..."
  };
  const Case cases[] = {
      {"into a folder named 100%", "in1/clip.mkv", "100%", false},
      {"under a name of its own with a '%'", "in2/clip 50%.mkv", "out", false},
      {"beside the older picture it was to replace", "in3/clip.mkv", "100%", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString video = Clip(c.source, 2);
    const QString folder = Path(c.folder);
    QDir().mkpath(folder);
    Session::State().OutputFolder = folder;
    const QString base = QFileInfo(video).completeBaseName();
    const QString older =
        c.replacing ? WriteFile(QString(c.folder) + "/" + base + ".jpg", "older") : QString();
    Conversion::State().Choices.ExtensionText = "jpg";
    Conversion::State().Choices.DeleteOriginals = !c.replacing;
    Conversion::State().Choices.ReplaceFiles = c.replacing;

    Convert({video});

    const QString option = c.replacing ? "Reemplazar archivos" : "Eliminar archivos originales";
    EXPECT_EQ(Rows(),
              QStringList{(c.replacing ? older : video) + " | " + option + " | " + kKeptOnlyLast});
    EXPECT_TRUE(QFile::exists(video));
    EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(", ").toStdString();
    const QString picture = folder + "/" + base + (c.replacing ? " (2)" : "") + ".jpg";
    EXPECT_EQ(Pictures::Size(picture), "160,120");
    if (c.replacing) {
      EXPECT_EQ(Bytes(older), "older");
    }
    CloseProgress();
  }
}

// The same through the main window: the error table says why the video stays.
TEST_F(PictureOutputTest, TheWindowKeepsAVideoWrittenAsOnePicture) {
  const QString video = Clip("in/clip.mkv", 2);
  QDir().mkpath(Path("100%"));
  Session::State().OutputFolder = Path("100%");
  main_->extensionCombo->setCurrentText("jpg");
  List({video});
  {
    ScriptedDialogs dialogs;  // none expected
    main_->convertButton->click();
  }
  ProgressWindow* progress = ProgressWindow::Instance();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->currentFile->text(), "El proceso terminó");
  EXPECT_EQ(progress->errorCountBox->text(), "Errores: 1");
  EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(", ").toStdString();
  EXPECT_TRUE(QFile::exists(video));
  EXPECT_TRUE(QFile::exists(Path("100%/clip.jpg")));
  progress->showErrorsButton->click();
  ASSERT_EQ(progress->failedFileList->count(), 1);
  EXPECT_EQ(progress->failedFileList->item(0)->text(), video);
  progress->failedFileList->setCurrentRow(0);
  EXPECT_EQ(progress->failedStage->text(), "Eliminar archivos originales");
  EXPECT_EQ(progress->failureDescription->text(), kKeptOnlyLast);
}

// A picture whose path runs past the 1023 bytes that ffmpeg's picture reader
// and writer hold: the reader would read, and the writer write, the file of
// the path cut there, which is the user's. Nothing runs, and the message
// names the path.
TEST_F(PictureOutputTest, APicturePathFfmpegWouldCutIsRefused) {
  struct Case {
    const char* name;
    const char* source;  // under a folder of the given length when the output's is not
    bool longOutput;     // the output's path is the long one
  };
  const Case cases[] = {
      {"a picture read as a glob's name", "b*.png", false},
      {"a picture output", "a.png", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString longFolder = FolderOfLength(Folder(), c.longOutput ? "a.jpg" : c.source, 1024);
    const QString source = (c.longOutput ? Path("in") : longFolder) + "/" + c.source;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(source).path()));
    // Made under a short name: ffmpeg would write the long one cut.
    ASSERT_TRUE(Pictures::Make(Path("made.png"), "red", "32x24"));
    ASSERT_TRUE(QFile::rename(Path("made.png"), source));
    // The user's file where the cut path leads.
    const QString cutPath = c.longOutput ? longFolder + "/a.jp" : QString(source).chopped(1);
    WriteFile(QDir(Folder()).relativeFilePath(cutPath), "mine");
    const QString output = (c.longOutput ? longFolder : Path("out")) + "/" +
                           QFileInfo(source).completeBaseName() + ".jpg";
    Session::State().OutputFolder = c.longOutput ? longFolder : Path("out");
    Conversion::State().Choices.ExtensionText = "jpg";
    Session::SetFiles({source});
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    Conversion::Convert("");
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0],
              "La ruta \"" + (c.longOutput ? output : source) +
                  "\" pasa de 1023 bytes: ffmpeg la cortaría y leería o escribiría otro "
                  "archivo. Acórtela");
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_EQ(Bytes(cutPath), "mine");
    EXPECT_TRUE(QFile::exists(source));
  }
}

}  // namespace
