// The editing-profile editor's waits on a tool that never answers (a test
// file on a mount that hangs, a named pipe): its close box ends the tool, and
// the editor closes once the wait has returned.

#include <sys/stat.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

#include "Children.h"
#include "EditingFixture.h"
#include "FailingProbes.h"
#include "HangGuard.h"
#include "InstalledTools.h"
#include "WindowFit.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/ToolRunner.h"
#include "gui/editing/EditingProfileWindow.h"
#include "gui/editing/UnitPicture.h"

namespace {

using Dialogs::Kind;

const QString kRefused = QString::fromUtf8(
    "No se pueden usar: no son archivos comunes, sino tuberías con nombre, dispositivos o "
    "sockets:\n");

class EditingWaitTest : public EditingTest {
 protected:
  void TearDown() override {
    delete window_.data();
    EditingTest::TearDown();
  }
  EditingProfileWindow* Open() {
    window_ = new EditingProfileWindow;
    window_->Load();
    return window_;
  }
  QString NamedPipe() const {
    const QString pipe = Folder() + "/pipe.mkv";
    EXPECT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    return pipe;
  }

  QPointer<EditingProfileWindow> window_;
};

// However the test file comes to be probed or its first frame taken, by a
// tool that never ends: the close box ends the tool, the editor stays until
// the tool has gone, then closes, and the editor's call returns.
TEST_F(EditingWaitTest, TheCloseBoxEndsAToolThatNeverEndsAndTheEditorCloses) {
  const QString clip = VideoClip();
  const struct {
    const char* way;
    const char* hanging;  // the tool that never ends
    QStringList listed;   // the main window's list as the editor opens
    bool chosen;          // the file is chosen with the test file's "..."
  } ways[] = {
      {"first in the list, probed as the editor opens", "ffprobe", {clip}, false},
      {"first in the list, its first frame taken", "ffmpeg", {clip}, false},
      {"chosen with the test file's button", "ffprobe", {}, true},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    UseInstalledTools();
    const QString tool = WriteNeverEndingTool(QString("tools/") + way.hanging);
    (QString(way.hanging) == "ffmpeg" ? FfmpegTools::State().FfmpegPath
                                      : FfmpegTools::State().FfprobePath) = tool;
    Session::SetFiles(way.listed);
    ScriptedDialogs dialogs;
    if (way.chosen) dialogs.Expect(Kind::OpenFile, QStringList{clip});
    WhenReady choose(
        [&] {
          return way.chosen && EditingProfileWindow::Instance() &&
                 EditingProfileWindow::Instance()->isVisible() &&
                 ToolRunner::GetState() == ToolRunner::RunState::Idle;
        },
        [] {
          EditingProfileWindow* window = EditingProfileWindow::Instance();
          window->OpenTestFileChooser();
          window->browseTestFileButton->click();
        });
    QList<qint64> tools;
    bool stayed = false;
    WhenReady closing(
        [] { return EditingProfileWindow::Instance() && !ChildProcesses("sleep").isEmpty(); },
        [&] {
          tools = ChildProcesses("sleep");
          EditingProfileWindow::Instance()->close();
          stayed = EditingProfileWindow::Instance()->isVisible();
        });
    {
      HangGuard guard(std::string("the editing-profile editor: ") + way.way);
      EditingProfileWindow::ShowEditor("", false);
    }
    ASSERT_TRUE(closing.Done());
    EXPECT_EQ(choose.Done(), way.chosen);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(tools.size(), 1);
    EXPECT_TRUE(AllEnd(tools));
    EXPECT_EQ(ToolRunner::GetState(), ToolRunner::RunState::Idle);
    EXPECT_EQ(EditingProfileWindow::Instance(), nullptr);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
  }
}

// "Vista previa" of the equaliser with an ffmpeg that never feeds the player
// (deaf to SIGTERM, with a child of its own): the editor says it waits, and
// its close box ends ffmpeg, its child and the player, then closes it.
TEST_F(EditingWaitTest, TheEqualiserPreviewOfAHungFfmpegEndsWithTheCloseBox) {
  UseSilentPlayer();
  Session::SetFiles({AudioClip()});
  EditingProfileWindow* w = Open();
  w->show();
  ASSERT_FALSE(w->testFile.isEmpty());
  FfmpegTools::State().FfmpegPath = WriteStubbornTool("tools/ffmpeg");
  w->operationList->setCurrentRow(int(EditingProfileWindow::Operation::Equalizer));
  QList<qint64> tools;
  bool signShown = false;
  bool stayed = false;
  WhenReady closing(
      [] { return !ChildProcesses("sleep").isEmpty() && !ChildProcesses("ffplay").isEmpty(); },
      [&] {
        signShown = w->waitPanel->isVisible() && !w->acceptButton->isEnabled();
        tools = GroupsOf(ChildProcesses("sleep") + ChildProcesses("ffplay"));
        w->close();
        stayed = w->isVisible();
      });
  {
    HangGuard guard("the equaliser's preview of an ffmpeg that never answers");
    w->previewAction->trigger();
  }
  ASSERT_TRUE(closing.Done());
  EXPECT_TRUE(signShown);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(tools.size(), 3) << "ffmpeg, its child and ffplay";
  EXPECT_TRUE(AllEnd(tools));
  EXPECT_TRUE(WaitFor([w] { return !w->isVisible(); }));
  EXPECT_FALSE(w->waitPanel->isVisible());
}

// Where the screen has room the equaliser widens the editor to show its ten
// bands: the preview's wait covers every one of them, so that none is changed
// while the preview plays without being in what plays. The close box ends the
// hung ffmpeg; the next preview, with ffmpeg working, feeds the player (one
// that takes what it is fed and ends, as no person is there to close it).
TEST_F(EditingWaitTest, TheEqualiserPreviewsWaitCoversEveryBandOfTheWidenedEditor) {
  if (!window_fit::InScreenRun()) {
    window_fit::RunOnLaptopScreen(Folder(), {.fontDpi = ""});
    return;
  }
  UseSilentPlayer();
  Session::SetFiles({AudioClip()});
  const QString ffmpeg = FfmpegTools::State().FfmpegPath;
  FfmpegTools::State().FfmpegPath = WriteStubbornTool("tools/ffmpeg");
  EditingProfileWindow* w = Open();
  w->show();
  w->operationList->setCurrentRow(int(EditingProfileWindow::Operation::Equalizer));
  ASSERT_FALSE(w->bandScroll->isVisible()) << "the editor did not widen";
  QStringList uncovered;
  WhenReady closing(
      [] { return !ChildProcesses("sleep").isEmpty() && !ChildProcesses("ffplay").isEmpty(); },
      [&] {
        const QRect wait(w->waitPanel->mapTo(w, QPoint()), w->waitPanel->size());
        for (const auto& row : {w->frequencyBoxes, w->gainBoxes, w->bandwidthBoxes}) {
          for (QWidget* box : row) {
            if (!wait.contains(QRect(box->mapTo(w, QPoint()), box->size())))
              uncovered << box->objectName() + QString::number(box->mapTo(w, QPoint()).x());
            if (box->isEnabled()) uncovered << box->objectName() + " enabled";
          }
        }
        w->close();
      });
  {
    HangGuard guard("the widened equaliser's preview of an ffmpeg that never answers");
    w->previewAction->trigger();
  }
  ASSERT_TRUE(closing.Done());
  EXPECT_TRUE(uncovered.isEmpty()) << uncovered.join(' ').toStdString();
  EXPECT_TRUE(WaitFor([w] { return !w->isVisible(); }));
  delete window_.data();

  FfmpegTools::State().FfmpegPath = ffmpeg;
  UseFakePlayer();
  w = Open();
  w->show();
  w->operationList->setCurrentRow(int(EditingProfileWindow::Operation::Equalizer));
  ScriptedDialogs dialogs;
  {
    HangGuard guard("the widened equaliser's preview");
    w->previewAction->trigger();
  }
  EXPECT_TRUE(dialogs.Shown().isEmpty());
  EXPECT_GT(QFileInfo(Folder() + "/tools/play-input.bin").size(), 1000);
  EXPECT_FALSE(w->waitPanel->isVisible());
  EXPECT_TRUE(w->gainBoxes[9]->isEnabled());
}

// An equaliser preview whose ffmpeg fails (a gain out of its range, a test
// file that can no longer be read) feeds the player nothing, and the player
// ends well: the failure is told, with what ffmpeg said, and the editor is
// back to work.
TEST_F(EditingWaitTest, TheEqualiserPreviewTellsAFailedFfmpegWithWhatItSaid) {
  UseSilentPlayer();
  struct Case {
    const char* name;
    const char* gain;
    bool spoilTheFile;
    QString said;
  } cases[] = {
      {"a gain out of range", "1000", false,
       "Error initializing filter 'equalizer' with args 'f=31:width_type=o:width=1:gain=1000'"},
      {"a test file that can no longer be read", "3", true, "Invalid data found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString clip = Folder() + "/clip.wav";
    QFile::remove(clip);
    ASSERT_TRUE(QFile::copy(AudioClip(), clip));
    Session::SetFiles({clip});
    EditingProfileWindow* w = Open();
    w->show();
    ASSERT_EQ(w->testFile, clip);
    w->operationList->setCurrentRow(int(EditingProfileWindow::Operation::Equalizer));
    w->gainBoxes[0]->setText(c.gain);
    if (c.spoilTheFile) WriteFile("clip.wav", "no longer a sound");
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    {
      HangGuard guard("an equaliser preview whose ffmpeg fails");
      w->previewAction->trigger();
    }
    ASSERT_EQ(dialogs.Shown().size(), 1);
    EXPECT_EQ(dialogs.Shown()[0].style.icon, Dialogs::Icon::Stop);
    const QString text = dialogs.Shown()[0].text;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("ffmpeg terminó con el código 1 y dijo:\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
    EXPECT_FALSE(w->waitPanel->isVisible());
    EXPECT_TRUE(w->gainBoxes[0]->isEnabled());
    delete window_.data();
  }
}

// A test file whose ffprobe fails without a word or answers with no report
// is not taken: the editor says what could not be read and why.
TEST_F(EditingWaitTest, ATestFileWhoseProbeFailsIsRefusedSayingWhy) {
  const QString clip = AudioClip();
  EditingProfileWindow* w = Open();
  w->show();
  for (const FailingProbe& failing : FailingProbes()) {
    FfmpegTools::State().FfprobePath = WriteTool("tools/ffprobe", failing.body);
    w->OpenTestFileChooser();
    ScriptedDialogs dialogs;
    dialogs.Expect(Kind::OpenFile, QStringList{clip}).ExpectMessage();
    w->browseTestFileButton->click();
    EXPECT_EQ(dialogs.Messages(),
              QStringList{"No se pudo leer el archivo " + clip + "\n" + failing.reason})
        << failing.name;
    EXPECT_EQ(w->testFile, "") << failing.name;
    EXPECT_FALSE(w->waitPanel->isVisible()) << failing.name;
    w->CloseTestFileChooser();
  }
}

// The explorer's own work on an ffmpeg that never answers (deaf to SIGTERM,
// with a child of its own), a border detection or the frame of a place on
// the time line: the explorer says that it waits, and "Cancelar" ends ffmpeg
// with its child and closes the explorer without a word.
TEST_F(EditingWaitTest, CancelarEndsTheExplorersWaitOnAHungFfmpeg) {
  Session::SetFiles({VideoClip()});
  EditingProfileWindow* w = Open();
  w->show();
  ASSERT_TRUE(w->framePicture->isEnabled());
  FfmpegTools::State().FfmpegPath = WriteStubbornTool("tools/ffmpeg");
  w->muteCheck->setChecked(true);
  const struct {
    const char* press;
    std::function<void()> act;
  } presses[] = {
      {"Detectar bordes", [w] { w->detectBordersButton->click(); }},
      {"the time line", [w] { w->OnTimeLineClicked(0.5); }},
  };
  for (const auto& press : presses) {
    SCOPED_TRACE(press.press);
    w->operationList->setCurrentRow(int(EditingProfileWindow::Operation::Crop));
    w->OpenExplorer();
    ASSERT_TRUE(w->explorerPanel->isVisible());
    ScriptedDialogs dialogs;
    QList<qint64> tools;
    bool signShown = false;
    WhenReady cancelling([] { return !ChildProcesses("sleep").isEmpty(); },
                         [&] {
                           signShown = w->explorerWaitLabel->isVisible() &&
                                       w->explorerWaitLabel->text() == "Espere...";
                           tools = GroupsOf(ChildProcesses("sleep"));
                           w->explorerCancelButton->click();
                         });
    {
      HangGuard guard(std::string("the explorer's wait: ") + press.press);
      press.act();
    }
    ASSERT_TRUE(cancelling.Done());
    EXPECT_TRUE(signShown);
    EXPECT_EQ(tools.size(), 2) << "ffmpeg and its child";
    EXPECT_TRUE(AllEnd(tools));
    EXPECT_FALSE(w->explorerPanel->isVisible());
    EXPECT_FALSE(w->explorerWaitLabel->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->fileMenu->isEnabled());
    EXPECT_TRUE(dialogs.Messages().isEmpty());
  }
}

// A named pipe is no test file: typed into the file dialog or first in the
// list as the editor opens, it is refused by name, and no probe starts that
// would wait on it for ever.
TEST_F(EditingWaitTest, APipeAsTheTestFileIsRefusedByName) {
  const QString pipe = NamedPipe();
  FfmpegTools::State().FfprobePath = WriteNeverEndingTool("tools/ffprobe");
  {
    SCOPED_TRACE("typed into the file dialog");
    EditingProfileWindow* w = Open();
    w->show();
    w->OpenTestFileChooser();
    ScriptedDialogs dialogs;
    dialogs.Expect(Kind::OpenFile, QStringList{pipe}).ExpectMessage();
    {
      HangGuard guard("a pipe chosen as the test file");
      w->browseTestFileButton->click();
    }
    EXPECT_EQ(dialogs.Messages(), QStringList{kRefused + pipe});
    EXPECT_EQ(w->testFile, "");
    EXPECT_FALSE(w->waitPanel->isVisible());
    EXPECT_TRUE(w->isVisible());
    delete window_.data();
  }
  {
    SCOPED_TRACE("first in the list");
    Session::SetFiles({pipe});
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    EditingProfileWindow* w = nullptr;
    {
      HangGuard guard("a pipe first in the list");
      w = Open();
    }
    EXPECT_EQ(dialogs.Messages(), QStringList{kRefused + pipe});
    EXPECT_EQ(w->testFile, "");
    EXPECT_TRUE(w->fileMenu->isEnabled());
    EXPECT_FALSE(w->waitPanel->isVisible());
  }
}

}  // namespace
