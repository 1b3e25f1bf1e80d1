// The format editor's waits on a tool that never answers (a file on a mount
// that hangs, a named pipe, an ffmpeg that never lists): its close box ends
// the tool, and the editor closes once the wait has returned.

#include <sys/stat.h>

#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "Children.h"
#include "FailingProbes.h"
#include "FormatEditorFixture.h"
#include "HangGuard.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/FfmpegTools.h"
#include "core/ground/ToolRunner.h"
#include "gui/formats/FormatEditorWindow.h"

namespace {

class FormatEditorWaitTest : public FormatEditorWindowFixture {
 protected:
  QString Clip() {
    const QString clip = Folder() + "/clip.wav";
    QProcess make;
    make.start(QStandardPaths::findExecutable("ffmpeg"),
               {"-v", "error", "-f", "lavfi", "-i", "sine=d=1", clip});
    EXPECT_TRUE(make.waitForFinished(60000));
    EXPECT_EQ(make.exitCode(), 0);
    return clip;
  }
};

// "Obtener valores de archivo" on a file whose probe never ends: the close
// box stops the probe, the editor stays until the probe has gone, then closes
// without a word; nothing was imported.
TEST_F(FormatEditorWaitTest, TheCloseBoxEndsAProbeThatNeverEndsAndTheEditorCloses) {
  const QString clip = Clip();
  FfmpegTools::State().FfprobePath = WriteNeverEndingTool("tools/ffprobe");
  FormatEditorWindow& window = Open();
  ScriptedDialogs dialogs;
  dialogs.Expect(Dialogs::Kind::OpenFile, QStringList{clip});
  QList<qint64> probes;
  bool waitShown = false;
  bool stayedWhileProbing = false;
  WhenReady closing([] { return !ChildProcesses("sleep").isEmpty(); },
                    [&] {
                      probes = ChildProcesses("sleep");
                      waitShown = window.waitPanel->isVisible();
                      window.close();
                      stayedWhileProbing = window.isVisible();
                    });
  {
    HangGuard guard("the probe's wait in the format editor");
    window.importFromFileAction->trigger();
  }
  ASSERT_TRUE(closing.Done());
  EXPECT_TRUE(waitShown);
  EXPECT_TRUE(stayedWhileProbing);
  ASSERT_EQ(probes.size(), 1);
  EXPECT_TRUE(AllEnd(probes));
  EXPECT_EQ(ToolRunner::GetState(), ToolRunner::RunState::Idle);
  EXPECT_TRUE(WaitFor([&] { return !window.isVisible(); }));
  EXPECT_FALSE(window.waitPanel->isVisible());
  EXPECT_FALSE(window.filePanel->isVisible());
  EXPECT_TRUE(dialogs.Messages().isEmpty());
}

// ffmpeg's lists read as the editor opens ("Obteniendo información de
// ffmpeg..."), from an ffmpeg that never answers: the close box ends it and
// the editor goes. No other listing starts, and the lists stay to be read.
TEST_F(FormatEditorWaitTest, TheCloseBoxEndsAListingThatNeverEndsAndTheEditorGoes) {
  FfmpegTools::State().FfmpegPath = WriteNeverEndingTool("tools/ffmpeg");
  FormatEditor::State().FfmpegListsStale = true;
  ScriptedDialogs dialogs;
  QList<qint64> listings;
  bool waitShown = false;
  bool stayedWhileListing = false;
  WhenReady closing(
      [] { return FormatEditorWindow::Instance() && !ChildProcesses("sleep").isEmpty(); },
      [&] {
        FormatEditorWindow* window = FormatEditorWindow::Instance();
        listings = ChildProcesses("sleep");
        waitShown = window->waitPanel->isVisible();
        window->close();
        stayedWhileListing = window->isVisible();
      });
  {
    HangGuard guard("ffmpeg's lists in the format editor");
    FormatEditorWindow::ShowEditor("", false);
  }
  ASSERT_TRUE(closing.Done());
  EXPECT_TRUE(waitShown);
  EXPECT_TRUE(stayedWhileListing);
  ASSERT_EQ(listings.size(), 1);
  EXPECT_TRUE(AllEnd(listings));
  EXPECT_TRUE(ChildProcesses("sleep").isEmpty()) << "another listing started";
  EXPECT_EQ(FormatEditorWindow::Instance(), nullptr);
  EXPECT_TRUE(FormatEditor::State().FfmpegListsStale);
  EXPECT_EQ(FormatEditor::State().Capabilities.AudioEncoders.Items,
            QStringList({"copy", "aac", "mp2"}));
  EXPECT_TRUE(dialogs.Messages().isEmpty());
}

// "Obtener valores de archivo" with an ffprobe that fails without a word or
// answers with no report: it says what could not be read and why, and offers
// no values.
TEST_F(FormatEditorWaitTest, AProbeThatFailsOffersNoValuesAndSaysWhy) {
  const QString clip = Clip();
  FormatEditorWindow& window = Open();
  for (const FailingProbe& failing : FailingProbes()) {
    FfmpegTools::State().FfprobePath = WriteTool("tools/ffprobe", failing.body);
    ScriptedDialogs dialogs;
    dialogs.Expect(Dialogs::Kind::OpenFile, QStringList{clip}).ExpectMessage();
    window.importFromFileAction->trigger();
    EXPECT_EQ(dialogs.Messages(),
              QStringList{"No se pudo leer el archivo " + clip + "\n" + failing.reason})
        << failing.name;
    EXPECT_FALSE(window.filePanel->isVisible()) << failing.name;
    EXPECT_FALSE(window.waitPanel->isVisible()) << failing.name;
  }
}

// ffmpeg's lists read as the editor opens, from an ffmpeg that fails in one
// of its listings or in all (an exit 1 with or without a word, nothing,
// garbage, a flood of it, each while ending well): the editor says which
// listing gave nothing and how ffmpeg ended, and opens on the lists it had,
// which stay to be read; the next opening, with an ffmpeg that answers,
// reads them.
TEST_F(FormatEditorWaitTest, AFailedListingKeepsTheListsSaysWhichAndIsReadAgain) {
  const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
  // The real ffmpeg, but for one switch, which does what `fails` says.
  const auto failingIn = [&ffmpeg](const char* option, const char* fails) {
    return QString("[ \"$1\" = %1 ] && { %2; }\nexec '%3' \"$@\"\n")
        .arg(option, fails, ffmpeg)
        .toUtf8();
  };
  const QString unread =
      " no dio ninguna lista que se pueda leer: las listas conservan lo que tenían y se leerán "
      "de nuevo";
  const struct {
    const char* name;
    QByteArray body;
    QString shown;
  } failures[] = {
      {"exit 1 without a word", "exit 1\n",
       "ffmpeg terminó con el código 1\nffmpeg -encoders" + unread},
      {"garbage", "echo '<html>no table</html>'\n", "ffmpeg -encoders" + unread},
      {"a flood of garbage", "yes 'no table' | head -c 5000000\n", "ffmpeg -encoders" + unread},
      {"formats that print nothing", failingIn("-formats", "exit 0"), "ffmpeg -formats" + unread},
      {"formats that end with code 1 and a word",
       failingIn("-formats", "echo 'Unrecognized option' >&2; exit 1"),
       "ffmpeg terminó con el código 1 y dijo:\nUnrecognized option\nffmpeg -formats" + unread},
      {"decoders that print garbage", failingIn("-decoders", "echo '<html>'; exit 0"),
       "ffmpeg -decoders" + unread},
      {"pixel formats that print only their header",
       failingIn("-pix_fmts", "printf 'Pixel formats:\\n-----\\n'; exit 0"),
       "ffmpeg -pix_fmts" + unread},
  };
  const FfmpegCapabilities kept = FormatEditor::State().Capabilities;
  // Closes the editor once it stands opened, its lists read or not.
  const auto closeWhenOpened = [] {
    return WhenReady(
        [] {
          FormatEditorWindow* window = FormatEditorWindow::Instance();
          return window && window->isVisible() && !window->waitPanel->isVisible() &&
                 FormatEditor::State().ParamRowCount > 0;
        },
        [] { FormatEditorWindow::Instance()->exitAction->trigger(); });
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    FfmpegTools::State().FfmpegPath = WriteTool("tools/ffmpeg", failure.body);
    FormatEditor::State().FfmpegListsStale = true;
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    {
      const WhenReady closing = closeWhenOpened();
      HangGuard guard(std::string("a failed listing: ") + failure.name);
      FormatEditorWindow::ShowEditor("", false);
    }
    EXPECT_EQ(dialogs.Messages(), QStringList{failure.shown});
    EXPECT_TRUE(FormatEditor::State().Capabilities == kept);
    EXPECT_TRUE(FormatEditor::State().FfmpegListsStale);
  }
  FfmpegTools::State().FfmpegPath = ffmpeg;
  ScriptedDialogs dialogs;
  {
    const WhenReady closing = closeWhenOpened();
    HangGuard guard("a listing read again");
    FormatEditorWindow::ShowEditor("", false);
  }
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  EXPECT_FALSE(FormatEditor::State().FfmpegListsStale);
  const FfmpegCapabilities& lists = FormatEditor::State().Capabilities;
  EXPECT_TRUE(lists.AudioEncoders.Items.contains("pcm_s16le"));
  EXPECT_TRUE(lists.MuxerFormats.Items.contains("matroska"));
  EXPECT_TRUE(lists.VideoDecoders.Items.contains("h264"));
  EXPECT_TRUE(lists.OutputPixelFormats.Items.contains("yuv420p"));
}

// An ffmpeg that cannot start leaves the editor the short lists it has when
// none is found, and the editor says so rather than offer them silently.
TEST_F(FormatEditorWaitTest, AnFfmpegThatCannotStartIsToldAndLeavesTheShortLists) {
  FfmpegTools::State().FfmpegPath = WriteFile("tools/ffmpeg", "not a program");
  FormatEditor::State().FfmpegListsStale = true;
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  {
    const WhenReady closing(
        [] {
          FormatEditorWindow* window = FormatEditorWindow::Instance();
          return window && window->isVisible() && FormatEditor::State().ParamRowCount > 0;
        },
        [] { FormatEditorWindow::Instance()->exitAction->trigger(); });
    HangGuard guard("a listing whose ffmpeg cannot start");
    FormatEditorWindow::ShowEditor("", false);
  }
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"No se pudo iniciar " + FfmpegTools::State().FfmpegPath});
  EXPECT_EQ(FormatEditor::State().Capabilities.AudioEncoders.Items, QStringList{"copy"});
  EXPECT_FALSE(FormatEditor::State().FfmpegListsStale);
}

// A named pipe typed into the file dialog is no file to probe: it is refused
// by name, and no probe starts that would wait on it for ever.
TEST_F(FormatEditorWaitTest, APipeTypedInTheFileDialogIsRefusedByName) {
  const QString pipe = Folder() + "/pipe.wav";
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  FfmpegTools::State().FfprobePath = WriteNeverEndingTool("tools/ffprobe");
  FormatEditorWindow& window = Open();
  ScriptedDialogs dialogs;
  dialogs.Expect(Dialogs::Kind::OpenFile, QStringList{pipe}).ExpectMessage();
  {
    HangGuard guard("a pipe chosen in the format editor");
    window.importFromFileAction->trigger();
  }
  EXPECT_EQ(dialogs.Messages(),
            QStringList{QString::fromUtf8("No se pueden usar: no son archivos comunes, sino "
                                          "tuberías con nombre, dispositivos o sockets:\n") +
                        pipe});
  EXPECT_FALSE(window.waitPanel->isVisible());
  EXPECT_FALSE(window.filePanel->isVisible());
  EXPECT_TRUE(window.fileMenu->menuAction()->isEnabled());
  EXPECT_TRUE(window.acceptButton->isEnabled());
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
