/*
 * Drives RecorderWindow and the Recorder module end to end with the installed ffmpeg and ffplay,
 * using lavfi sources so no camera or sound card is needed. RecorderTest builds a window over
 * freshly reset Recorder and ToolRunner state, with its listing panel hidden as after a listing.
 * Tests set the sources through the widgets and arrange dialog answers with ScriptedDialogs. They
 * act on the running tool through When callbacks, which the event loop fires while a blocking
 * press such as the record button is still running. Shell scripts written into the test folder
 * become the ffmpeg path where a failure, a hang or a call log is needed. RecordingModuleTest
 * calls PlanRecording and RunRecording without a window and checks that no dialog appears.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <functional>

#include "DeviceFixture.h"
#include "FileSizeLimit.h"
#include "HangGuard.h"
#include "Pictures.h"
#include "core/devices/DeviceRun.h"
#include "core/devices/Recorder.h"
#include "core/devices/Streamer.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/FormatProfile.h"
#include "core/ground/RecordFile.h"
#include "core/ground/ToolRunner.h"
#include "gui/app/MainWindow.h"
#include "gui/devices/RecorderWindow.h"
#include "gui/devices/StreamerWindow.h"
#include "gui/formats/FormatEditorWindow.h"
#include "gui/frame/PlayerWindow.h"
#include "gui/frame/TextViewerWindow.h"

namespace {

// Both sources are lavfi filters that ffmpeg and ffplay generate themselves, so recording and
// playing need no camera or sound card. The video is 160x120 at 10 frames a second, which the
// picture test checks as 160,120.
const QString kVideo = "lavfi:testsrc=size=160x120:rate=10";
const QString kAudio = "lavfi:sine=f=440";

// ffplay needs neither a sound card nor a screen here.
void QuietPlayer() { UseSilentPlayer(); }

void ClickCaption(QWidget* caption) {
  // Press and release are sent straight to the caption, two pixels in from its corner, because a
  // caption acts on a click of its own. sendEvent delivers both before returning, so a check on
  // the next line already sees the result.
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, caption->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, caption->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(caption, &press);
  QApplication::sendEvent(caption, &release);
}

// Whether a tool that this test program started is stopped by a signal.
bool AToolIsPaused() {
  // Lists the children of the main thread, whose task id is the process id; any tool this program
  // started is among them. Returns false when that list cannot be read.
  QFile children(
      QStringLiteral("/proc/self/task/%1/children").arg(QCoreApplication::applicationPid()));
  if (!children.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& pid : children.readAll().split(' ')) {
    QFile stat("/proc/" + pid.trimmed() + "/stat");
    // split(' ') leaves an empty or newline-ended last piece; trimming it and skipping empty
    // pieces keeps only real process ids.
    if (pid.trimmed().isEmpty() || !stat.open(QIODevice::ReadOnly)) continue;
    // The state follows the program's name, which is in parentheses.
    const QByteArray fields = stat.readAll();
    // The last ')' is searched for because the program name may itself hold spaces or parentheses.
    // Two characters later, past the space, comes the one-letter state, and T means stopped by a
    // signal.
    if (fields.mid(fields.lastIndexOf(')') + 2, 1) == "T") return true;
  }
  return false;
}

// A recorder with no earlier state and the installed ffmpeg tools.
void StartRecorderWithInstalledTools() {
  ToolRunner::Reset();
  Recorder::Reset();
  // Cleared so no recording or preview gets -rtbufsize unless a test sets a size.
  Recorder::State().RecBufferSizeMB.clear();
  UseInstalledTools();
}

class RecorderTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    StartRecorderWithInstalledTools();
    // Every test here runs the real ffmpeg, so a machine without it fails once in SetUp rather
    // than deep inside each test.
    ASSERT_FALSE(FfmpegTools::State().FfmpegPath.isEmpty());
    window_ = new RecorderWindow;
    window_->Load();
    window_->listingFrame->hide();  // as once the devices are listed
    window_->show();
  }
  void TearDown() override {
    Recorder::State().RecRunning = false;
    // window_ is a QPointer: when a test's close already deleted the window, data() is null and
    // this delete does nothing.
    delete window_.data();
    Recorder::Reset();
    Recorder::State().RecBufferSizeMB.clear();
    ForgetTools();
    TestEnv::TearDown();
  }
  // The devices as sources, recording for the duration where one is given.
  void UseDevices(const QString& audio, const QString& video, const QString& duration = {}) {
    // A ticked box goes with a non-empty text, so an empty audio or video argument unticks that
    // device. An empty duration leaves the duration field as it was.
    window_->devicesOption->setChecked(true);
    window_->audioCheck->setChecked(!audio.isEmpty());
    window_->audioDeviceCombo->setEditText(audio);
    window_->videoCheck->setChecked(!video.isEmpty());
    window_->videoDeviceCombo->setEditText(video);
    if (!duration.isEmpty()) window_->duration->setText(duration);
  }
  // Both devices, with the player showing them beside the recording.
  void WatchBothDevices() {
    QuietPlayer();
    UseDevices(kAudio, kVideo);
    window_->watchCheck->setChecked(true);
  }
  // Calls act with the player's processes once the recording and its player run.
  void WhenRecordingWithPlayer(const std::function<void(const QList<qint64>&)>& act) {
    // ffmpeg's progress lines hold time=, so the act waits until the recording has really begun
    // and an ffplay child exists.
    WhenRunning(
        "ffplay", [this] { return window_->consoleLine->text().contains("time="); }, act);
  }
  // The profile, saved under name, chosen by typing its name as the user does.
  void ChooseProfile(const QString& name, const FormatProfile& profile) {
    Recorder::State().RecFormatProfilePath = WriteProfile(name, profile);
    // The selection is cleared before the name is typed, so the combo holds the typed text as the
    // user would leave it. RecFormatProfilePath points straight at the saved file.
    window_->formatCombo->setCurrentIndex(-1);
    window_->formatCombo->setEditText(name);
  }
  void RecordInto(const QString& name) {
    // The click runs the whole recording and returns once it has ended, so checks right after
    // RecordInto see the finished file.
    Recorder::State().RecOutputPath = Folder() + "/" + name;
    window_->recordButton->click();
  }
  // An ffmpeg that lists one camera and notes each call in fixture/ffmpeg.log.
  QString LoggingFfmpeg() {
    // Each call appends its arguments to the log before printing one camera, so the log file
    // exists only if ffmpeg was ever started.
    return MadeExecutable(
        WriteFile("tools/ffmpeg",
                  "#!/bin/sh\necho \"$*\" >> '" + FfmpegLog().toUtf8() + "'\n" + kCameraListing));
  }
  QString FfmpegLog() const { return Folder() + "/fixture/ffmpeg.log"; }
  QString WriteProfile(const QString& name, const FormatProfile& profile) {
    const QString path = Folder() + "/appfiles/formats/" + name + ".qfm";
    // The file is first written empty through WriteFile, then RecordFile::Write fills it with the
    // profile. A failed write fails the test, but the path is still returned.
    WriteFile("appfiles/formats/" + name + ".qfm", "");
    EXPECT_EQ(RecordFile::Write(path, profile), RecordFile::Result::Ok);
    return path;
  }

  // A QPointer, so tests can tell from it turning null that closing the window deleted it.
  QPointer<RecorderWindow> window_;
};

TEST_F(RecorderTest, SourceControlsFollowTheSourceOptionsAndCaptions) {
  // At start the devices option is chosen but neither device box is ticked, so the device lists
  // and the address are off. A caption click ticks its box or chooses its option and turns on the
  // fields that follow it. Choosing the network option turns off everything under the devices
  // option.
  EXPECT_TRUE(window_->devicesOption->isChecked());
  EXPECT_FALSE(window_->networkAddress->isEnabled());
  EXPECT_FALSE(window_->audioDeviceCombo->isEnabled());
  EXPECT_EQ(window_->forceStopButton->text(), "Detener (force)");

  ClickCaption(window_->audioCaption);
  EXPECT_TRUE(window_->audioCheck->isChecked());
  EXPECT_TRUE(window_->audioDeviceCombo->isEnabled());
  EXPECT_FALSE(window_->videoDeviceCombo->isEnabled());

  ClickCaption(window_->networkCaption);
  EXPECT_TRUE(window_->networkOption->isChecked());
  EXPECT_TRUE(window_->networkAddress->isEnabled());
  const QList<QWidget*> followers{window_->audioCaption,     window_->videoCaption,
                                  window_->durationCaption,  window_->duration,
                                  window_->audioDeviceCombo, window_->videoDeviceCombo,
                                  window_->audioCheck,       window_->videoCheck};
  for (QWidget* follower : followers)
    EXPECT_FALSE(follower->isEnabled()) << follower->objectName().toStdString();

  // A second click on the caption leaves no source option selected.
  ClickCaption(window_->networkCaption);
  EXPECT_FALSE(window_->networkOption->isChecked());
  EXPECT_FALSE(window_->devicesOption->isChecked());

  // Choosing devices again brings back the earlier ticks: audio is still ticked from its caption
  // click, video is not.
  window_->devicesOption->click();
  EXPECT_FALSE(window_->networkAddress->isEnabled());
  EXPECT_TRUE(window_->audioDeviceCombo->isEnabled());
  EXPECT_FALSE(window_->videoDeviceCombo->isEnabled());
  ClickCaption(window_->videoCaption);
  EXPECT_TRUE(window_->videoDeviceCombo->isEnabled());

  // Streaming needs no file, so every control of the file destination stays off until the file
  // option is chosen again.
  window_->streamOption->click();
  const QList<QWidget*> destination{window_->outputPath, window_->browseOutputButton,
                                    window_->formatLabel, window_->formatCombo,
                                    window_->watchCheck};
  for (QWidget* control : destination)
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  window_->fileOption->click();
  EXPECT_TRUE(window_->formatCombo->isEnabled());
}

// Captions read as captions, and assistive tools name each field after its
// caption rather than after the frame around it.
TEST_F(RecorderTest, CaptionsAreLabelsThatNameTheirFields) {
  // All three captions show the pointing hand, like the options and boxes they act on.
  for (QLabel* caption : {window_->networkCaption, window_->audioCaption, window_->videoCaption})
    EXPECT_EQ(caption->cursor().shape(), Qt::PointingHandCursor)
        << caption->objectName().toStdString();
  const struct {
    QWidget* control;
    QString name;
  } cases[] = {
      {window_->networkOption, window_->networkCaption->text()},
      {window_->networkAddress, window_->networkCaption->text()},
      {window_->audioCheck, window_->audioCaption->text()},
      {window_->audioDeviceCombo, window_->audioCaption->text()},
      {window_->videoCheck, window_->videoCaption->text()},
      {window_->videoDeviceCombo, window_->videoCaption->text()},
      {window_->duration, window_->durationCaption->text()},
      {window_->outputPath, window_->fileOption->text()},
  };
  for (const auto& c : cases) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.control);
    ASSERT_NE(accessible, nullptr);
    // Each field's accessible name equals its caption's text, and the output path takes the file
    // option's text. An empty caption would make the equality hold for the wrong reason, hence the
    // check that the name is not empty.
    EXPECT_EQ(accessible->text(QAccessible::Name), c.name) << c.control->objectName().toStdString();
    EXPECT_FALSE(c.name.isEmpty());
  }
}

TEST_F(RecorderTest, DeviceListsAreFilledFromTheListingWithNothingSelected) {
  // The fake ffmpeg prints this file, so the lists come from known text: two audio sources under
  // pulse and one camera under v4l2.
  const QString listing = WriteFile(
      "fixture/sources.txt",
      "Auto-detected sources for pulse:\n* default [Mic] (audio)\n  other.monitor [Out] (audio)\n"
      "Auto-detected sources for video4linux2,v4l2:\n  /dev/video0 [Camera] (video)\n");
  const QString lister =
      MadeExecutable(WriteFile("tools/ffmpeg", ("#!/bin/sh\ncat '" + listing + "'\n").toUtf8()));
  FfmpegTools::State().FfmpegPath = lister;
  // A stale item shows that a listing replaces the list rather than adding to it.
  window_->audioDeviceCombo->addItem("stale");
  window_->ListDevices();
  ASSERT_EQ(window_->audioDeviceCombo->count(), 2);
  EXPECT_EQ(window_->audioDeviceCombo->itemText(0), "pulse:default");
  // Nothing is selected after filling, so no device is used by accident; currentText is empty too.
  EXPECT_EQ(window_->audioDeviceCombo->currentIndex(), -1);
  EXPECT_EQ(window_->audioDeviceCombo->currentText(), "");
  ASSERT_EQ(window_->videoDeviceCombo->count(), 1);
  EXPECT_EQ(window_->videoDeviceCombo->itemText(0), "v4l2:/dev/video0");

  // A listing that fails says how ffmpeg ended and what it said, and the
  // lists keep what they had.
  const QString unlisted = QString::fromUtf8("\nffmpeg no pudo listar los dispositivos");
  const struct {
    const char* name;
    QString ffmpeg;
    QString shown;
  } failures[] = {
      {"ffmpeg missing", Folder() + "/tools/missing/ffmpeg",
       "No se pudo iniciar " + Folder() + "/tools/missing/ffmpeg" + unlisted},
      {"exit 1 without a word",
       MadeExecutable(WriteFile("tools/failing/ffmpeg", "#!/bin/sh\nexit 1\n")),
       QString::fromUtf8("ffmpeg terminó con el código 1") + unlisted},
      {"exit 1 with words",
       MadeExecutable(
           WriteFile("tools/saying/ffmpeg", "#!/bin/sh\necho 'No such device' >&2\nexit 1\n")),
       QString::fromUtf8("ffmpeg terminó con el código 1 y dijo:\nNo such device") + unlisted},
      {"killed", MadeExecutable(WriteFile("tools/killed/ffmpeg", "#!/bin/sh\nkill -KILL $$\n")),
       QString::fromUtf8("ffmpeg terminó con el código 137") + unlisted},
      {"exit 0 without a word",
       MadeExecutable(WriteFile("tools/silent/ffmpeg", "#!/bin/sh\nexit 0\n")),
       QString::fromUtf8("ffmpeg terminó con el código 0 sin escribir nada") + unlisted},
      {"garbage", MadeExecutable(WriteFile("tools/garbage/ffmpeg", "#!/bin/sh\necho '<html>'\n")),
       QString::fromUtf8(
           "ffmpeg terminó con el código 0, pero lo que dijo no se puede leer:\n<html>") +
           unlisted},
  };
  // Each script fails in another way. One path does not exist, one exits 1 silently, and one exits
  // 1 after a line on stderr. One shell kills itself with SIGKILL and so reports 137 (128 plus
  // signal 9). One exits 0 silently, and one prints something that is not a listing. The counts 2
  // and 1 show the lists keep what the good listing gave.
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    FfmpegTools::State().FfmpegPath = failure.ffmpeg;
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    EXPECT_EQ(window_->ListDevices(), RecorderWindow::Listing::Failed);
    EXPECT_EQ(dialogs.Messages(), QStringList{failure.shown});
    EXPECT_EQ(window_->audioDeviceCombo->count(), 2);
    EXPECT_EQ(window_->videoDeviceCombo->count(), 1);
    // The listing panel is hidden again after a failure, so the window is not left in its waiting
    // state.
    EXPECT_FALSE(window_->listingFrame->isVisible());
  }
  // The next listing, with ffmpeg working, fills the lists again.
  FfmpegTools::State().FfmpegPath = lister;
  // Cleared first, so the count of 2 below proves the list was filled again rather than kept.
  window_->audioDeviceCombo->clear();
  EXPECT_EQ(window_->ListDevices(), RecorderWindow::Listing::Listed);
  EXPECT_EQ(window_->audioDeviceCombo->count(), 2);
}

TEST_F(RecorderTest, ListarDispositivosShowsTheListingThenRefillsTheLists) {
  // This script prints one camera and exits. The viewer shows that raw output, and the lists are
  // then filled from a listing of their own.
  FfmpegTools::State().FfmpegPath =
      MadeExecutable(WriteFile("tools/ffmpeg", "#!/bin/sh\n" + kCameraListing));
  const QString shown = ViewerTextAfter([this] { window_->listDevicesAction->trigger(); });
  EXPECT_TRUE(shown.contains("/dev/video0 [Camera]")) << shown.toStdString();
  ASSERT_EQ(window_->videoDeviceCombo->count(), 1);
  EXPECT_EQ(window_->videoDeviceCombo->itemText(0), "v4l2:/dev/video0");
}

// "Grabar" pressed while "Listar dispositivos" still waits for ffmpeg in the
// viewer (a camera slow to answer): the press says that another tool runs, as
// "Play" does. No recording panel says that a recording which never ran has
// finished.
TEST_F(RecorderTest, GrabarPressedWhileTheListingRunsInTheViewerSaysSo) {
  // The listing goes on only once the go file exists, so the viewer's listing stays open while
  // Grabar is pressed.
  const QString go = Folder() + "/go";
  FfmpegTools::State().FfmpegPath = WriteWaitingTool("tools/ffmpeg", go, kCameraListing);
  UseDevices(kAudio, kVideo, "0:01");
  Recorder::State().RecOutputPath = Folder() + "/both.mkv";
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  bool setupStays = false;
  WhenReady pressedGrabar(
      [] {
        // Fires only while the viewer still waits and the runner is busy, so Grabar meets the
        // running listing.
        return TextViewerWindow::Instance() &&
               !TextViewerWindow::Instance()->waitFrame->isHidden() &&
               ToolRunner::GetState() != ToolRunner::RunState::Idle;
      },
      [&] {
        window_->recordButton->click();
        // Looked at right after the refused press: the set-up panels still show and no recording
        // panel took their place.
        setupStays = window_->recordButton->isVisible() && !window_->sourceFrame->isHidden() &&
                     window_->recordingFrame->isHidden() && window_->optionsMenu->isEnabled();
        // Creating the go file lets the waiting listing finish, so the viewer's wait frame hides
        // and listed closes the viewer.
        QFile(go).open(QIODevice::WriteOnly);
      });
  WhenReady listed(
      [] {
        return TextViewerWindow::Instance() && TextViewerWindow::Instance()->waitFrame->isHidden();
      },
      [] { TextViewerWindow::Instance()->close(); });
  window_->listDevicesAction->trigger();
  ASSERT_TRUE(pressedGrabar.Done());
  EXPECT_TRUE(listed.Done());
  EXPECT_TRUE(setupStays);
  // No recording ran, so the console line does not show Terminado.
  EXPECT_NE(window_->consoleLine->text(), "Terminado");
  EXPECT_EQ(dialogs.Messages(), QStringList{kAnotherToolRuns});
  EXPECT_FALSE(QFile::exists(Folder() + "/both.mkv"));
  EXPECT_FALSE(Recorder::State().RecRunning);
}

// While the window's own "Listar dispositivos" still runs in the viewer, its
// close box asks for that tool to be stopped first, as every window does, and
// the recorder stays; once the viewer has gone, it closes.
TEST_F(RecorderTest, TheCloseBoxBesideItsRunningDeviceListingAsksToStopItFirst) {
  const QString go = Folder() + "/go";
  FfmpegTools::State().FfmpegPath = WriteWaitingTool("tools/ffmpeg", go, kCameraListing);
  EXPECT_TRUE(CloseIsRefusedWhileItsViewerRuns(window_, go,
                                               [this] { window_->listDevicesAction->trigger(); }));
  Flush();
  // Flush runs the deferred deletes, so a non-null QPointer here means the refused close left the
  // window alive.
  ASSERT_TRUE(window_);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(window_->close());
  Flush();
  // Once the listing is over the close goes through, and the deferred delete turns window_ null.
  EXPECT_FALSE(window_);
}

// Opening the recorder while another tool runs (the text viewer's ffmpeg):
// ffmpeg could not list the devices, so the recorder does not open with lists
// that look empty; the user is told once why.
TEST_F(RecorderTest, OpeningWhileAnotherToolRunsSaysSoOnceAndOpensNothing) {
  // The fixture's window is deleted, so the only recorder in play is one these openings would
  // make.
  delete window_.data();
  FfmpegTools::State().FfmpegPath = LoggingFfmpeg();
  MainWindow main;
  main.show();
  const std::pair<const char*, std::function<void()>> openings[] = {
      {"Grabar de dispositivo ó red", [&main] { main.recordAction->trigger(); }},
      {"the window's own opening", [] { RecorderWindow::ShowRecorder(); }},
  };
  for (const auto& opening : openings) {
    SCOPED_TRACE(opening.first);
    // A recorder that opens all the same is closed, so that the test ends.
    WhenReady closer([] { return RecorderWindow::Instance() != nullptr; },
                     [] { RecorderWindow::Instance()->close(); });
    ASSERT_NO_FATAL_FAILURE(
        ExpectOpeningWhileAnotherToolRunsSaysSoOnce(opening.second, main, "Form14"));
    // The log staying absent shows that no listing was even started while the runner was busy.
    EXPECT_FALSE(QFile::exists(FfmpegLog())) << "ffmpeg ran";
  }
  // Once the other tool has ended, the same item opens the recorder and lists.
  int videoDevices = 0;
  // With the runner free again, the menu item opens the recorder and lists the logging ffmpeg's
  // one camera. The act then closes the recorder so trigger returns.
  When(
      [] {
        return RecorderWindow::Instance() && RecorderWindow::Instance()->listingFrame->isHidden();
      },
      [&videoDevices] {
        videoDevices = RecorderWindow::Instance()->videoDeviceCombo->count();
        RecorderWindow::Instance()->close();
      });
  main.recordAction->trigger();
  EXPECT_EQ(videoDevices, 1);
}

// Without ffmpeg no device can be listed and nothing recorded: opening the
// recorder says that ffmpeg is missing instead of showing empty lists.
TEST_F(RecorderTest, OpeningWithoutFfmpegSaysSoAndOpensNothing) {
  delete window_.data();
  // The path names a file that does not exist, so ffmpeg cannot be found.
  FfmpegTools::State().FfmpegPath = Folder() + "/tools/missing";
  MainWindow main;
  main.show();
  WhenReady closer([] { return RecorderWindow::Instance() != nullptr; },
                   [] { RecorderWindow::Instance()->close(); });
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  main.recordAction->trigger();
  // The closer would have run had the recorder shown; its not being done proves nothing opened.
  EXPECT_FALSE(closer.Done()) << "the recorder opened";
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.Messages().first().contains("ffmpeg"))
      << dialogs.Messages().first().toStdString();
  EXPECT_TRUE(main.isVisible());
}

// Presses in the recorder while another tool runs: those that would open a
// window (the device listing in the viewer, the player, the format editor) and
// "Grabar" say once that another tool runs. None shows a result that never
// came: the device lists and the panels stay as they were.
TEST_F(RecorderTest, PressesWhileAnotherToolRunsShowNoEmptyResult) {
  FfmpegTools::State().FfmpegPath = LoggingFfmpeg();
  // One item in each list, so the checks below can see the lists unchanged after each press.
  window_->audioDeviceCombo->addItem(kAudio);
  window_->videoDeviceCombo->addItem(kVideo);
  UseDevices(kAudio, kVideo);
  Recorder::State().RecOutputPath = Folder() + "/take.mkv";
  // Index 1 is chosen and activated as the user would do it, which turns on the button that opens
  // the format editor, one of the presses tried below.
  window_->formatCombo->setCurrentIndex(1);
  emit window_->formatCombo->activated(1);
  ASSERT_TRUE(window_->editManualButton->isEnabled());
  const PressWhileBusy presses[] = {
      {"Listar dispositivos", [this] { window_->listDevicesAction->trigger(); }},
      {"Play", [this] { window_->playButton->click(); }},
      {">>", [this] { window_->editManualButton->click(); }},
      {"Grabar", [this] { window_->recordButton->click(); }},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.name);
    ASSERT_NO_FATAL_FAILURE(ExpectPressWhileAnotherToolRunsOpensNothing(p, [] {
      return TextViewerWindow::Instance() || PlayerWindow::Instance() ||
             FormatEditorWindow::Instance() || StreamerWindow::Instance();
    }));
    // After each refused press, the device lists, their chosen texts, the set-up panels and the
    // options menu are as before, and neither ffmpeg nor a file appeared.
    EXPECT_EQ(window_->audioDeviceCombo->count(), 1);
    EXPECT_EQ(window_->audioDeviceCombo->itemText(0), kAudio);
    EXPECT_EQ(window_->videoDeviceCombo->count(), 1);
    EXPECT_EQ(window_->videoDeviceCombo->currentText(), kVideo);
    EXPECT_FALSE(window_->sourceFrame->isHidden());
    EXPECT_TRUE(window_->recordingFrame->isHidden());
    EXPECT_TRUE(window_->optionsMenu->isEnabled());
    EXPECT_FALSE(Recorder::State().RecRunning);
    EXPECT_FALSE(QFile::exists(FfmpegLog())) << "ffmpeg ran";
    EXPECT_FALSE(QFile::exists(Folder() + "/take.mkv"));
  }
}

TEST_F(RecorderTest, BufferSizeIsAskedAndChecked) {
  Recorder::State().RecBufferSizeMB = "16";
  ScriptedDialogs dialogs;
  // Three answers in order: 64 is taken, 1.5 is refused with a message, and an empty answer leaves
  // the size as it is.
  dialogs.Expect(Dialogs::Kind::Input, QString("64"))
      .Expect(Dialogs::Kind::Input, QString("1.5"))
      .ExpectMessage()
      .Expect(Dialogs::Kind::Input, QString());
  window_->bufferSizeAction->trigger();
  EXPECT_EQ(Recorder::State().RecBufferSizeMB, "64");
  window_->bufferSizeAction->trigger();
  window_->bufferSizeAction->trigger();
  EXPECT_EQ(Recorder::State().RecBufferSizeMB, "64");
  // The input dialog offers the current size as its default: 16 before the first change, 64 after
  // it.
  EXPECT_EQ(dialogs.Shown()[0].defaultText, "16");
  EXPECT_EQ(dialogs.Shown()[1].defaultText, "64");
  EXPECT_EQ(dialogs.Messages(), QStringList({"Tamaño de buffer no válido"}));
}

TEST_F(RecorderTest, RefusesEachMissingOrWrongChoiceWithItsMessage) {
  // A profile naming an external audio encoder, and a file RecordFile cannot read as a profile,
  // serve the last two cases.
  FormatProfile external;
  external.AudioExtCodecName = "lame";
  const QString externalPath = WriteProfile("external", external);
  const QString unreadable = WriteFile("appfiles/formats/broken.qfm", "\x05");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString message;
  } cases[] = {
      {"no destination", [] { Recorder::State().RecOutputPath.clear(); },
       "No se ha especificado una ruta de salida"},
      {"ffmpeg missing", [this] { FfmpegTools::State().FfmpegPath = Folder() + "/none"; },
       "No se encuentra ffmpeg"},
      {"ffplay missing for the player",
       [this] {
         FfmpegTools::State().FfplayPath = Folder() + "/none";
         window_->watchCheck->setChecked(true);
       },
       "No se encuentra el archivo " + Folder() + "/none"},
      {"automatic format, no extension", [] { Recorder::State().RecOutputPath += "/noext"; },
       "Debe especificar una extensión de archivo"},
      {"duration", [this] { window_->duration->setText("1:xx"); }, "Duración no válida"},
      {"no source",
       [this] {
         UseDevices(kAudio, "");
         // The audio box stays ticked with an empty device, which counts as no source.
         window_->audioDeviceCombo->setEditText("");
       },
       "Origen no ha sido especificado"},
      {"profile missing",
       [this] { Recorder::State().RecFormatProfilePath = Folder() + "/appfiles/formats/gone.qfm"; },
       "No se encuentra el perfil de formato gone"},
      {"profile unreadable", [unreadable] { Recorder::State().RecFormatProfilePath = unreadable; },
       "Error al leer el perfil de formato"},
      {"external encoder",
       [externalPath] { Recorder::State().RecFormatProfilePath = externalPath; },
       "El formato elegido no debe utilizar codecs externos"},
  };
  // Each case starts from a valid set-up, a device source into out.mkv, and arrange breaks one
  // thing. The single expected message is that thing's refusal; the recording panel stays hidden
  // and no file is written.
  for (const Case& c : cases) {
    UseDevices(kAudio, kVideo);
    Recorder::State().RecOutputPath = Folder() + "/out.mkv";
    c.arrange();
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    window_->recordButton->click();
    EXPECT_EQ(dialogs.Messages(), QStringList({c.message})) << c.name;
    EXPECT_TRUE(window_->recordingFrame->isHidden()) << c.name;
    EXPECT_FALSE(QFile::exists(Folder() + "/out.mkv")) << c.name;
    // Undoes whatever arrange may have changed, since all the cases share the window and the tool
    // paths.
    FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
    FfmpegTools::State().FfplayPath = QStandardPaths::findExecutable("ffplay");
    window_->watchCheck->setChecked(false);
    window_->duration->clear();
    Recorder::State().RecFormatProfilePath.clear();
  }
}

TEST_F(RecorderTest, FormatChoiceKeepsItsAcceptedTextAndEditsTheManualProfile) {
  // The automatic format is the first item, so the manual editor button is off and no profile path
  // is set.
  EXPECT_EQ(window_->formatCombo->currentText(), "<Automático>");
  EXPECT_FALSE(window_->editManualButton->isEnabled());
  EXPECT_TRUE(Recorder::State().RecFormatProfilePath.isEmpty());

  window_->formatCombo->setCurrentIndex(1);
  emit window_->formatCombo->activated(1);
  EXPECT_TRUE(window_->editManualButton->isEnabled());
  // The manual profile at index 1 gets the formats folder and an empty name, hence the path ending
  // in /.qfm.
  EXPECT_EQ(Recorder::State().RecFormatProfilePath, Folder() + "/appfiles/formats/.qfm");

  window_->formatCombo->lineEdit()->setText("<Manu");
  emit window_->formatCombo->lineEdit()->textEdited("<Manu");
  // A typed prefix of an item is completed to that item and keeps the editor button on.
  EXPECT_EQ(window_->formatCombo->currentText(), "<Manual>");
  EXPECT_TRUE(window_->editManualButton->isEnabled());

  FormatEditor::State().FfmpegListsStale = false;
  bool editorShown = false;
  When([] { return FormatEditorWindow::Instance() && FormatEditorWindow::Instance()->isVisible(); },
       [&editorShown] {
         editorShown = true;
         FormatEditorWindow::Instance()->close();
       });
  ScriptedDialogs dialogs;
  // The click returns after the editor has shown and the act above has closed it; the recorder
  // stays visible meanwhile.
  window_->editManualButton->click();
  EXPECT_TRUE(editorShown);
  EXPECT_TRUE(window_->isVisible());

  window_->formatCombo->setCurrentIndex(0);
  emit window_->formatCombo->activated(0);
  EXPECT_FALSE(window_->editManualButton->isEnabled());
  EXPECT_TRUE(Recorder::State().RecFormatProfilePath.isEmpty());
}

TEST_F(RecorderTest, TheDestinationComesFromTheSaveDialog) {
  ScriptedDialogs dialogs;
  // The first save answer picks a path holding a space. The second is empty, as a cancelled dialog
  // gives, and changes nothing.
  dialogs.Expect(Dialogs::Kind::SaveFile, Folder() + "/take one.mkv")
      .Expect(Dialogs::Kind::SaveFile, QString());
  window_->browseOutputButton->click();
  window_->browseOutputButton->click();
  EXPECT_EQ(Recorder::State().RecOutputPath, Folder() + "/take one.mkv");
  EXPECT_EQ(window_->outputPath->text(), Folder() + "/take one.mkv");
  // The dialog gets an all-files filter and itself asks before replacing an existing file.
  EXPECT_EQ(dialogs.Shown()[0].filter, "*.*|*.*");
  EXPECT_TRUE(dialogs.Shown()[0].overwritePrompt);
}

TEST_F(RecorderTest, PlayNeedsFfplayAndASource) {
  ScriptedDialogs dialogs;
  // Two messages, in the order checked: no source first, then a missing ffplay once a source is
  // set.
  dialogs.ExpectMessage().ExpectMessage();
  UseDevices("", "");
  window_->playButton->click();
  FfmpegTools::State().FfplayPath = Folder() + "/none";
  UseDevices(kAudio, kVideo);
  window_->playButton->click();
  EXPECT_EQ(dialogs.Messages(),
            QStringList({"Origen no ha sido especificado", "No se encuentra ffplay"}));
}

TEST_F(RecorderTest, PlayShowsBothDevicesTogetherInFfplay) {
  QuietPlayer();
  UseDevices(kAudio, kVideo);
  Recorder::State().RecBufferSizeMB = "64";
  QString console;
  When(
      [] {
        // A-V: appears in ffplay's status line only when it plays audio and video together, so
        // both devices reached one player.
        return PlayerWindow::Instance() &&
               PlayerWindow::Instance()->playerOutput->toPlainText().contains("A-V:");
      },
      [&console] {
        console = PlayerWindow::Instance()->playerOutput->toPlainText();
        PlayerWindow::Instance()->stopButton->click();
        // The player window is closed only after Stop has ended ffplay and the runner is idle; the
        // click on Play returns after that.
        When([] { return ToolRunner::GetState() == ToolRunner::RunState::Idle; },
             [] { PlayerWindow::Instance()->close(); });
      });
  window_->playButton->click();
  EXPECT_TRUE(console.contains("A-V:")) << console.toStdString();
  EXPECT_EQ(PlayerWindow::Instance(), nullptr);
  EXPECT_TRUE(window_->isVisible());
}

TEST_F(RecorderTest, RecordsBothDevicesForTheDuration) {
  // 0:01 is one second, so the probe finds a duration within 0.2 of 1.0.
  UseDevices(kAudio, kVideo, "0:01");
  ScriptedDialogs dialogs;
  RecordInto("both.mkv");
  const MediaInfo info = FfmpegProbe::ProbeMedia(Folder() + "/both.mkv").value();
  EXPECT_TRUE(info.HasAudio);
  EXPECT_TRUE(info.HasVideo);
  EXPECT_NEAR(info.Duration.toDouble(), 1.0, 0.2);
  // After the end the recording panel stays, showing Terminado, with Stop and the options menu off
  // until the window goes back to set-up.
  EXPECT_EQ(window_->consoleLine->text(), "Terminado");
  EXPECT_FALSE(window_->recordingFrame->isHidden());
  EXPECT_TRUE(window_->sourceFrame->isHidden());
  EXPECT_FALSE(window_->stopButton->isEnabled());
  EXPECT_FALSE(window_->optionsMenu->isEnabled());
  EXPECT_FALSE(Recorder::State().RecRunning);
}

// A player beside the recording that is there but cannot start is said so,
// and the recording goes on without it.
TEST_F(RecorderTest, APlayerBesideTheRecordingThatCannotStartIsToldAndTheRecordingGoesOn) {
  UseDevices(kAudio, kVideo, "0:01");
  window_->watchCheck->setChecked(true);
  // The ffplay path names a file holding no program and never made executable, so the player
  // cannot start.
  FfmpegTools::State().FfplayPath = WriteFile("unrunnable/ffplay", "no");
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  RecordInto("watched.mkv");
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"No se pudo iniciar " + FfmpegTools::State().FfplayPath});
  EXPECT_NEAR(FfmpegProbe::ProbeMedia(Folder() + "/watched.mkv").value().Duration.toDouble(), 1.0,
              0.2);
  EXPECT_EQ(window_->consoleLine->text(), "Terminado");
  window_->watchCheck->setChecked(false);
}

// A recording into a picture whose name holds "%d" writes that one picture,
// never the series its name would start beside the user's own picture.
TEST_F(RecorderTest, ARecordingIntoAPictureNamedLikeASeriesWritesThatPicture) {
  const QString mine = Folder() + "/shot1.png";
  // shot1.png sits where a numbered series from shot%d.png would begin; its bytes are compared
  // afterwards.
  ASSERT_TRUE(Pictures::Make(mine, "blue", "16x16"));
  const QByteArray mineBytes = Pictures::Bytes(mine);
  UseDevices("", kVideo, "0.5");
  ScriptedDialogs dialogs;
  RecordInto("shot%d.png");
  EXPECT_EQ(window_->consoleLine->text(), "Terminado");
  // The literal file shot%d.png holds one frame of the 160x120 test video.
  EXPECT_EQ(Pictures::Size(Folder() + "/shot%d.png"), "160,120");
  EXPECT_EQ(Pictures::Bytes(mine), mineBytes);
  EXPECT_FALSE(QFile::exists(Folder() + "/shot2.png"));
}

TEST_F(RecorderTest, ANamedProfileGivesTheExtensionAndTheAudioDeviceAlone) {
  FormatProfile profile;
  profile.OutputContainer = "matroska";
  profile.AudioCodec = "flac";
  profile.Extension = "mka";
  ChooseProfile("flac", profile);
  UseDevices(kAudio, "", "0.5");
  ScriptedDialogs dialogs;
  // The destination has no extension, so the profile's mka is added and the file becomes
  // noext.mka.
  RecordInto("noext");
  const MediaInfo info = FfmpegProbe::ProbeMedia(Folder() + "/noext.mka").value();
  EXPECT_EQ(info.AudioCodec, "flac");
  EXPECT_FALSE(info.HasVideo);
  EXPECT_TRUE(info.HasAudio);
}

TEST_F(RecorderTest, StopSendsQAndTheFileIsComplete) {
  UseDevices(kAudio, kVideo);
  ScriptedDialogs dialogs;
  // Stop is pressed once ffmpeg reports progress. ffmpeg quits on the q it receives and writes a
  // complete file.
  When([this] { return window_->consoleLine->text().contains("time="); },
       [this] { window_->stopButton->click(); });
  RecordInto("stopped.mkv");
  // The stopped-by-user flag that StopRecording sets is clear again once the recording has ended.
  EXPECT_FALSE(Recorder::State().RecStoppedByUser);
  const MediaInfo info = FfmpegProbe::ProbeMedia(Folder() + "/stopped.mkv").value();
  EXPECT_TRUE(info.HasVideo);
  EXPECT_GT(info.Duration.toDouble(), 0.0);
  EXPECT_EQ(window_->consoleLine->text(), "Terminado");
}

TEST_F(RecorderTest, StopWhilePausedResumesFirstThenSendsQ) {
  UseDevices("", kVideo);
  ScriptedDialogs dialogs;
  bool sawPause = false;
  When([this] { return window_->consoleLine->text().contains("time="); },
       [this, &sawPause] {
         window_->pauseButton->click();
         // ffmpeg runs on until the runner's next turn stops it, and a status
         // line it wrote meanwhile replaces "Pause": the press is looked at
         // before the event loop runs again.
         sawPause = window_->consoleLine->text() == "Pause" &&
                    ToolRunner::GetState() == ToolRunner::RunState::PauseRequested;
         // AToolIsPaused waits until ffmpeg is really stopped by its signal. The stop pressed then
         // cannot quit at once, so its timer runs, waiting for the resume.
         When(AToolIsPaused, [this] {
           window_->stopButton->click();
           EXPECT_TRUE(window_->stopTimer->isActive());
         });
       });
  RecordInto("paused.mkv");
  EXPECT_TRUE(sawPause);
  // The timer ended with the recording and the file has a duration, so the quit reached ffmpeg
  // after the resume.
  EXPECT_FALSE(window_->stopTimer->isActive());
  EXPECT_GT(FfmpegProbe::ProbeMedia(Folder() + "/paused.mkv").value().Duration.toDouble(), 0.0);
}

TEST_F(RecorderTest, ForcedStopAsksFirstAndReportsNoError) {
  UseDevices("", kVideo);
  ScriptedDialogs dialogs;
  // The forced stop asks first: No leaves ffmpeg running, as checked right after, and Yes ends it.
  dialogs.Expect(Dialogs::Kind::Message, Dialogs::Button::No)
      .Expect(Dialogs::Kind::Message, Dialogs::Button::Yes);
  When([this] { return window_->consoleLine->text().contains("time="); },
       [this] {
         window_->forceStopButton->click();
         EXPECT_EQ(ToolRunner::GetState(), ToolRunner::RunState::Running);
         window_->forceStopButton->click();
       });
  RecordInto("forced.mkv");
  EXPECT_EQ(dialogs.Messages(), QStringList({"Detener?", "Detener?"}));
  EXPECT_EQ(dialogs.Shown()[0].style,
            (Dialogs::MessageStyle{Dialogs::Buttons::YesNoCancel, Dialogs::Icon::None}));
  // No third message follows, so a forced end is not shown as ffmpeg failing.
  EXPECT_EQ(window_->consoleLine->text(), "Terminado");
}

TEST_F(RecorderTest, FfmpegsFailureShowsTheEndOfItsOutput) {
  // lavfi has no source by this name, so ffmpeg fails at once and its output names it.
  UseDevices("", "lavfi:nosuchsource");
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  RecordInto("failed.mkv");
  ASSERT_EQ(dialogs.Messages().size(), 1);
  const QString message = dialogs.Messages().first();
  EXPECT_TRUE(message.startsWith("Error en ffmpeg:\n")) << message.toStdString();
  EXPECT_TRUE(message.contains("nosuchsource")) << message.toStdString();
  // The message holds at most 256 characters of ffmpeg's output after its header.
  EXPECT_LE(message.size(), QString("Error en ffmpeg:\n").size() + 256);
}

// ffmpeg ends with code 0 when only the end of its file could not be written
// (a full disk; /dev/full refuses every write). A profile may keep ffmpeg's
// console quiet or tag its lines with their level: a recording that could not
// be written is an error all the same.
TEST_F(RecorderTest, ARecordingThatCouldNotBeWrittenIsAnErrorWhateverLogTheProfileAsksFor) {
  for (const QString logOptions :
       {"", "-loglevel quiet", "-v 0 -hide_banner -nostats", "-loglevel repeat+level+warning"}) {
    FormatProfile profile;
    profile.OutputContainer = "mp3";
    profile.OutputExtraParams = logOptions;
    // The same profile name is reused, so each case overwrites the profile file with its own log
    // options.
    ChooseProfile("quiet", profile);
    UseDevices(kAudio, "", "1");
    ScriptedDialogs dialogs;
    dialogs.Expect(Dialogs::Kind::Message, Dialogs::Button::Yes);  // /dev/full exists: replace it
    dialogs.ExpectMessage();
    Recorder::State().RecOutputPath = "/dev/full";
    window_->recordButton->click();
    // Two messages: the replace question for /dev/full, then the error, whatever log options the
    // profile gives.
    ASSERT_EQ(dialogs.Messages().size(), 2) << logOptions.toStdString();
    const QString message = dialogs.Messages().last();
    EXPECT_TRUE(message.startsWith("Error en ffmpeg:")) << message.toStdString();
    // The error holds ffmpeg's own words about the full device, even when the profile asked for a
    // quiet console.
    EXPECT_TRUE(message.contains("No space left on device")) << message.toStdString();
    EXPECT_EQ(window_->consoleLine->text(), "Terminado");
    window_->close();  // back to the set-up
    Flush();
    ASSERT_FALSE(window_->sourceFrame->isHidden());
  }
}

// A short recording that ffmpeg writes only at its end meets a disk that is
// already full: ffmpeg's quiet console and its empty report tell nothing, and
// ffmpeg ends with code 0; the recording is an error all the same.
TEST_F(RecorderTest, ARecordingOntoADiskFullFromTheStartIsAnError) {
  FormatProfile profile;
  profile.OutputContainer = "mp3";
  profile.OutputExtraParams = "-loglevel quiet";
  ChooseProfile("quiet", profile);
  UseDevices(kAudio, "", "1");
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  {
    // The limit lasts only within the braces, while the recording runs.
    FileSizeLimit full(0);
    RecordInto("short.mp3");
  }
  // A single message, with no replace question, since short.mp3 did not exist.
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.Messages()[0].startsWith("Error en ffmpeg:"))
      << dialogs.Messages()[0].toStdString();
  EXPECT_EQ(window_->consoleLine->text(), "Terminado");
}

// A profile may limit its output to nothing: ffmpeg then writes a file with
// no recording in it and ends with code 0. The recording is no success.
TEST_F(RecorderTest, AProfileThatRecordsNothingIsAnError) {
  for (const QString limit : {"-t 0", "-frames 0"}) {
    FormatProfile profile;
    profile.OutputContainer = "matroska";
    profile.OutputExtraParams = limit;
    profile.Extension = "mkv";
    ChooseProfile("nothing", profile);
    UseDevices(kAudio, kVideo, "1");
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    // The limit's length makes each name distinct: empty4 for -t 0 and empty9 for -frames 0. The
    // second case therefore meets no existing file and no replace question.
    RecordInto(QString("empty%1").arg(limit.size()));
    ASSERT_EQ(dialogs.Messages().size(), 1) << limit.toStdString();
    const QString message = dialogs.Messages().first();
    EXPECT_TRUE(message.startsWith("Error en ffmpeg:")) << message.toStdString();
    // The message says nothing was written, since ffmpeg itself reports no error.
    EXPECT_TRUE(message.contains("No se escribió nada en el archivo de salida"))
        << message.toStdString();
    EXPECT_EQ(window_->consoleLine->text(), "Terminado");
    window_->close();  // back to the set-up
    Flush();
    ASSERT_FALSE(window_->sourceFrame->isHidden());
  }
}

// An ffmpeg that ends at once without a word, with code 1 or with code 0
// and no file written, recorded nothing: the message says how it ended. The
// next recording, with ffmpeg working again, records.
TEST_F(RecorderTest, AnFfmpegThatEndsAtOnceWithoutAWordIsToldByHowItEnded) {
  // The installed ffmpeg path, kept to restore it for the last recording.
  const QString working = FfmpegTools::State().FfmpegPath;
  const struct {
    const char* name;
    QByteArray body;
    QString shown;
  } failures[] = {
      {"code 1", "exit 1\n", "Error en ffmpeg:\nffmpeg terminó con el código 1"},
      {"code 0 writing nothing", "exit 0\n",
       "Error en ffmpeg:\nffmpeg terminó con el código 0\nNo se escribió nada en el archivo de "
       "salida"},
  };
  UseDevices(kAudio, "", "1");
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    // A script from the body alone, so ffmpeg ends at once with the given code and no output.
    FfmpegTools::State().FfmpegPath = WriteTool("tools/ffmpeg", failure.body);
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    // Each case records into its own name, so no earlier file asks to be replaced.
    RecordInto(QString("nothing %1.mkv").arg(failure.name));
    EXPECT_EQ(dialogs.Messages(), QStringList{failure.shown});
    EXPECT_EQ(window_->consoleLine->text(), "Terminado");
    window_->close();  // back to the set-up
    Flush();
    ASSERT_FALSE(window_->sourceFrame->isHidden());
  }
  // The working ffmpeg records with no message, so the failures left nothing behind that blocks a
  // recording.
  FfmpegTools::State().FfmpegPath = working;
  ScriptedDialogs dialogs;
  RecordInto("recorded.mkv");
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  EXPECT_GT(FfmpegProbe::ProbeMedia(Folder() + "/recorded.mkv").value().Duration.toDouble(), 0.0);
}

// ffmpeg's report goes once the recording has ended, on a worker: the window
// answers while the file system frees it, and the recording holds the window
// until it is gone. ffmpeg is the real one, with a folder of many files left
// beside its report, so that the removal takes a while.
TEST_F(RecorderTest, TheWindowAnswersWhileTheRecordingsReportIsRemoved) {
  const QString working = FfmpegTools::State().FfmpegPath;
  // The script gets the report path from FFREPORT by stripping its leading file=' and its trailing
  // ':level= part. It runs the real ffmpeg with all its arguments and keeps the exit code. It then
  // leaves a folder of 5000 empty files beside the report, so removing the report takes time, and
  // exits with ffmpeg's code.
  FfmpegTools::State().FfmpegPath =
      WriteTool("tools/ffmpeg", "report=${FFREPORT#file=\\'}\n"
                                "report=${report%\\':level=*}\n"
                                "'" + working.toUtf8() + "' \"$@\"\n"
                                "code=$?\n"
                                "mkdir \"$report.more\" && cd \"$report.more\" && seq 5000 | xargs touch\n"
                                "exit $code\n");
  UseDevices(kAudio, "", "0.5");
  bool answered = false;
  QTimer ping;
  // A 0 ms timer fires on each turn of the event loop. It sets answered only when a turn comes
  // while the runner is already idle and RecRunning is still true, which is during the removal.
  ping.callOnTimeout([&answered] {
    if (ToolRunner::GetState() == ToolRunner::RunState::Idle && Recorder::State().RecRunning)
      answered = true;
  });
  ping.start(0);
  ScriptedDialogs dialogs;
  RecordInto("aside.mka");
  ping.stop();
  EXPECT_TRUE(answered);
  EXPECT_EQ(window_->consoleLine->text(), "Terminado");
  EXPECT_GT(FfmpegProbe::ProbeMedia(Folder() + "/aside.mka").value().Duration.toDouble(), 0.0);
  // The program's temporary folder is named after its process id; it ends empty, with the report
  // and the folder beside it both removed.
  const QString own =
      Folder() + "/appfiles/temp/" + QString::number(QCoreApplication::applicationPid());
  EXPECT_EQ(QDir(own).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList())
      << "the report's folder stayed";
  FfmpegTools::State().FfmpegPath = working;
}

TEST_F(RecorderTest, CloseIsRefusedWhileRecordingThenGoesBackToSetupThenCloses) {
  UseDevices("", kVideo);
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  // A close during the recording is refused with an information message, and Stop then ends the
  // recording.
  When([this] { return window_->consoleLine->text().contains("time="); },
       [this] {
         window_->close();
         window_->stopButton->click();
       });
  RecordInto("closing.mkv");
  EXPECT_EQ(dialogs.Messages(), QStringList({"Detenga el proceso antes de salir"}));
  EXPECT_EQ(dialogs.Shown()[0].style.icon, Dialogs::Icon::Information);
  ASSERT_TRUE(window_);
  // The first close after the end goes back to set-up and keeps the window; only the second close
  // deletes it.
  window_->close();
  Flush();
  ASSERT_TRUE(window_);
  EXPECT_TRUE(window_->recordingFrame->isHidden());
  EXPECT_FALSE(window_->sourceFrame->isHidden());
  EXPECT_TRUE(window_->optionsMenu->isEnabled());
  window_->close();
  Flush();
  EXPECT_FALSE(window_);
}

TEST_F(RecorderTest, GrabarGoesWithTheSetUpPanelsSoASecondRecordingCannotStart) {
  UseDevices("", kVideo);
  ScriptedDialogs dialogs;
  bool grabarHidden = false;
  bool firstGoesOn = false;
  QList<qint64> recorders;
  When([this] { return window_->consoleLine->text().contains("time="); },
       [&] {
         // Grabar is hidden while recording, so Record is called directly to try a second start.
         grabarHidden = !window_->recordButton->isVisible();
         recorders = ChildProcesses("ffmpeg");
         window_->Record();
         // The first recording goes on: Stop is still on and the set of ffmpeg children is
         // unchanged, so no second ffmpeg started.
         firstGoesOn = Recorder::State().RecRunning && window_->stopButton->isEnabled() &&
                       ChildProcesses("ffmpeg") == recorders;
         window_->stopButton->click();
       });
  RecordInto("once.mkv");
  EXPECT_TRUE(grabarHidden);
  EXPECT_TRUE(firstGoesOn);
  EXPECT_EQ(recorders.size(), 1);
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  EXPECT_TRUE(AllEnd(recorders));
  EXPECT_GT(FfmpegProbe::ProbeMedia(Folder() + "/once.mkv").value().Duration.toDouble(), 0.0);
  window_->close();
  EXPECT_TRUE(window_->recordButton->isVisible());
}

TEST_F(RecorderTest, ClosingTheProgramEndsTheRecordingWithQAndThePlayerBesideIt) {
  MainWindow main;
  WatchBothDevices();
  ScriptedDialogs dialogs;
  QList<qint64> children;
  // The act fires once the recording reports progress and ffplay runs; closing the main window
  // ends both, as the checks below show.
  WhenRecordingWithPlayer([&](const QList<qint64>& players) {
    children = ChildProcesses("ffmpeg") + players;
    main.close();
  });
  // An mp4 that ffmpeg did not finish has no index and cannot be read.
  RecordInto("closing.mp4");
  EXPECT_EQ(children.size(), 2);
  EXPECT_TRUE(AllEnd(children));
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  ToolRunner::Reset();  // the closed program runs nothing more; the probe is the next start's
  // A readable mp4 with video shows that ffmpeg ended on q and wrote its index.
  const MediaInfo info = FfmpegProbe::ProbeMedia(Folder() + "/closing.mp4").value();
  EXPECT_TRUE(info.HasVideo);
  EXPECT_GT(info.Duration.toDouble(), 0.0);
}

TEST_F(RecorderTest, ThePlayerShowingBothDevicesEndsWithDetener) {
  WatchBothDevices();
  ScriptedDialogs dialogs;
  QList<qint64> players;
  WhenRecordingWithPlayer([&](const QList<qint64>& running) {
    // The player's processes are kept, to check that Stop ended ffplay as well as ffmpeg.
    players = running;
    window_->stopButton->click();
  });
  RecordInto("watched.mkv");
  ASSERT_EQ(players.size(), 1);
  EXPECT_TRUE(AllEnd(players));
  EXPECT_EQ(window_->consoleLine->text(), "Terminado");
}

TEST_F(RecorderTest, AnExistingDestinationIsReplacedOnlyWhenTheUserSaysSo) {
  const QString take = WriteFile("take.mkv", "earlier");
  const QString second = Folder() + "/take (2).mkv";
  const QString replace = "Ya existe un archivo con ese nombre, ¿reemplazar?";
  // A destination chosen in an earlier opening is shown and used.
  delete window_.data();
  // The path is set before the window loads, so the new window shows a destination chosen in an
  // earlier opening.
  Recorder::State().RecOutputPath = take;
  window_ = new RecorderWindow;
  window_->Load();
  window_->listingFrame->hide();
  window_->show();
  EXPECT_EQ(window_->outputPath->text(), take);

  UseDevices("", kVideo, "0.3");
  // Closing after a recording goes back to set-up, from where Grabar records again.
  auto recordAgain = [this] {
    window_->close();  // back to setup after a recording
    window_->recordButton->click();
  };
  ScriptedDialogs dialogs;
  dialogs.Expect(Dialogs::Kind::Message, Dialogs::Button::Cancel);
  window_->recordButton->click();
  EXPECT_TRUE(window_->recordingFrame->isHidden());
  // No keeps the earlier file and records into the next free name, take (2).mkv, which both the
  // field and the state then hold.
  dialogs.Expect(Dialogs::Kind::Message, Dialogs::Button::No);
  window_->recordButton->click();
  EXPECT_EQ(window_->outputPath->text(), second);
  EXPECT_EQ(Recorder::State().RecOutputPath, second);
  EXPECT_TRUE(FfmpegProbe::ProbeMedia(second).value().HasVideo);
  // Yes replaces take (2).mkv with the next recording.
  dialogs.Expect(Dialogs::Kind::Message, Dialogs::Button::Yes);
  recordAgain();
  EXPECT_TRUE(FfmpegProbe::ProbeMedia(second).value().HasVideo);
  EXPECT_EQ(dialogs.Messages(), QStringList({replace, replace, replace}));

  QFile earlier(take);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), "earlier");
  earlier.close();

  // Replacing confirmed in the save dialog holds for the first recording into the file.
  window_->close();
  // Choosing take.mkv in the save dialog, which asked about replacing, lets the first recording
  // into it go without a question. The next recording asks again, giving the fourth message.
  dialogs.Expect(Dialogs::Kind::SaveFile, take);
  window_->browseOutputButton->click();
  window_->recordButton->click();
  EXPECT_TRUE(FfmpegProbe::ProbeMedia(take).value().HasVideo);
  dialogs.Expect(Dialogs::Kind::Message, Dialogs::Button::Cancel);
  recordAgain();
  EXPECT_EQ(dialogs.Messages().size(), 4);
}

TEST_F(RecorderTest, EmitirHandsTheBufferedSourceToTheStreamer) {
  Recorder::State().RecBufferSizeMB = "32";
  UseDevices(kAudio, kVideo);
  window_->streamOption->click();
  // A bad duration is not checked when streaming, and no output path is needed either.
  window_->duration->setText("bad time is not looked at");
  QString handed;
  When(
      [] {
        return StreamerWindow::Instance() && StreamerWindow::Instance()->waitFrame->isHidden();
      },
      [&handed] {
        handed = Streamer::State().StreamInputArgs;
        StreamerWindow::Instance()->close();
      });
  ScriptedDialogs dialogs;
  Recorder::State().RecOutputPath.clear();
  window_->recordButton->click();
  // Each device input gets the 32 MB buffer in front of it, as in a recording. The arguments
  // handed to the streamer's state are cleared once it closes.
  EXPECT_EQ(handed,
            "-rtbufsize 32M -f lavfi -i sine=f=440 -rtbufsize 32M -f lavfi -i "
            "testsrc=size=160x120:rate=10");
  EXPECT_TRUE(Streamer::State().StreamInputArgs.isEmpty());
  EXPECT_TRUE(window_->isVisible());
}

TEST_F(RecorderTest, ShowRecorderListsDevicesHidesTheOthersAndReturnsWhenClosed) {
  delete window_.data();
  MainWindow main;
  main.show();
  bool mainHidden = false;
  bool listed = false;
  When(
      [] {
        return RecorderWindow::Instance() && RecorderWindow::Instance()->listingFrame->isHidden();
      },
      [&] {
        // Looked at inside the act, while ShowRecorder still runs: the main window is hidden and
        // the options menu is on, so the listing has ended.
        mainHidden = !main.isVisible();
        listed = RecorderWindow::Instance()->optionsMenu->isEnabled();
        RecorderWindow::Instance()->close();
      });
  RecorderWindow::ShowRecorder();
  EXPECT_TRUE(mainHidden);
  EXPECT_TRUE(listed);
  // ShowRecorder returns after the recorder closed; the main window shows again and no instance
  // remains.
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(RecorderWindow::Instance(), nullptr);
}

// While the devices are listed, the wait panel lies over the source panel as a
// sheet: nothing of the source panel shows through it.
TEST_F(RecorderTest, TheWaitPanelCoversTheSourcePanelWhole) {
  window_->listingFrame->show();  // as while the devices are listed
  window_->listingFrame->raise();
  // A grab with the wait panel on top. Changing the source panel's title and option beneath it
  // leaves the grab identical.
  const QImage before = window_->grab().toImage();
  window_->sourceFrame->setTitle("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  window_->networkOption->setChecked(true);
  EXPECT_EQ(window_->grab().toImage(), before) << "the source panel shows through the wait panel";
}

// While the devices are listed, nothing that would start a second tool can be
// reached: not the options, not "Grabar", not the covered source controls by
// the keyboard, not the format choice whose editor would run ffmpeg. The
// listing goes on once the test says so.
TEST_F(RecorderTest, WhileTheDevicesAreListedNoToolCanBeStarted) {
  delete window_.data();
  const QString go = Folder() + "/fixture/go";
  FfmpegTools::State().FfmpegPath =
      WriteWaitingTool("tools/ffmpeg", go,
                       "echo 'Auto-detected sources for video4linux2,v4l2:'\n"
                       "echo '  /dev/video0 [Camera] (video)'\n");
  bool reachable = true;
  bool backAfter = false;
  // Fires while the listing ffmpeg waits on the go file; every control that could start another
  // tool is then off.
  When([] { return RecorderWindow::Instance() && !ChildProcesses("ffmpeg").isEmpty(); },
       [&] {
         RecorderWindow* window = RecorderWindow::Instance();
         reachable = window->recordButton->isEnabled() || window->optionsMenu->isEnabled() ||
                     window->networkOption->isEnabled() || window->networkAddress->isEnabled() ||
                     window->formatCombo->isEnabled() || window->chooseProfileButton->isEnabled();
         // Writing the go file lets the listing end. The nested act then checks that the controls
         // came back on, that one camera was listed, and that the manual editor button is off
         // because the automatic format is chosen.
         WriteFile("fixture/go", "");
         When([] { return RecorderWindow::Instance()->listingFrame->isHidden(); },
              [&backAfter] {
                RecorderWindow* window = RecorderWindow::Instance();
                backAfter =
                    window->recordButton->isEnabled() && window->networkOption->isEnabled() &&
                    window->optionsMenu->isEnabled() && window->videoDeviceCombo->count() == 1 &&
                    window->formatCombo->isEnabled() && !window->editManualButton->isEnabled();
                window->close();
              });
       });
  RecorderWindow::ShowRecorder();
  EXPECT_FALSE(reachable);
  EXPECT_TRUE(backAfter);
}

// A listing that hangs (a device that never answers) never traps the user:
// closing the window stops the listing. The window stays until the listing
// has gone, then closes.
TEST_F(RecorderTest, ClosingWhileTheDevicesAreListedStopsTheListingAndCloses) {
  delete window_.data();
  FfmpegTools::State().FfmpegPath = WriteNeverEndingTool("tools/ffmpeg");
  MainWindow main;
  main.show();
  QList<qint64> listings;
  bool stayed = false;
  // The listing's sleep child is what the act waits for; its id is kept to check later that the
  // close ended it.
  WhenReady closing([] { return RecorderWindow::Instance() && !ChildProcesses("sleep").isEmpty(); },
                    [&] {
                      listings = ChildProcesses("sleep");
                      RecorderWindow::Instance()->close();
                      // Looked at right after the close: the window stays while the listing is
                      // being stopped.
                      stayed =
                          RecorderWindow::Instance() && RecorderWindow::Instance()->isVisible();
                    });
  {
    // The guard covers only ShowRecorder, which returns once the window has closed.
    HangGuard guard("the recorder's first listing");
    RecorderWindow::ShowRecorder();
  }
  ASSERT_TRUE(closing.Done());
  EXPECT_TRUE(stayed);
  ASSERT_EQ(listings.size(), 1);
  EXPECT_TRUE(AllEnd(listings));
  EXPECT_EQ(RecorderWindow::Instance(), nullptr);
  EXPECT_TRUE(main.isVisible());
}

// After "Listar dispositivos" has shown ffmpeg's listing in the viewer, the
// lists are filled from a listing of their own: it says so over the source
// panel as the first one does, and when it hangs, closing the recorder stops
// it. The recorder stays until the listing has gone, then closes.
TEST_F(RecorderTest, TheListingAfterListarDispositivosShowsItselfAndClosingStopsIt) {
  const QString listed = Folder() + "/listed";
  // The first call creates the listed mark and prints one camera. Every later call finds the mark
  // and becomes a sleep that never ends, so only the listing after the viewer's hangs.
  FfmpegTools::State().FfmpegPath =
      MadeExecutable(WriteFile("tools/ffmpeg", "#!/bin/sh\nif [ -e '" + listed.toUtf8() +
                                                   "' ]; then exec sleep 1000000; fi\n: > '" +
                                                   listed.toUtf8() + "'\n" + kCameraListing));
  QList<qint64> listings;
  bool panelShown = false;
  QString said;
  bool stayed = false;
  WhenReady closing([] { return !ChildProcesses("sleep").isEmpty(); },
                    [&] {
                      listings = ChildProcesses("sleep");
                      // The refill shows the wait panel with the options menu and Grabar off, as
                      // the first listing does.
                      panelShown = window_->listingFrame->isVisible() &&
                                   !window_->optionsMenu->isEnabled() &&
                                   !window_->recordButton->isEnabled();
                      said = window_->listingLabel->text();
                      window_->close();
                      stayed = window_ && window_->isVisible();
                    });
  QString shown;
  {
    HangGuard guard("the recorder's listing after Listar dispositivos");
    shown = ViewerTextAfter([this] { window_->listDevicesAction->trigger(); });
  }
  EXPECT_TRUE(shown.contains("/dev/video0 [Camera]")) << shown.toStdString();
  ASSERT_TRUE(closing.Done());
  EXPECT_TRUE(panelShown);
  EXPECT_EQ(said, QString::fromUtf8("Obteniendo información de ffmpeg..."));
  EXPECT_TRUE(stayed);
  ASSERT_EQ(listings.size(), 1);
  EXPECT_TRUE(AllEnd(listings));
  // The window is deleted later than the close, so the check keeps flushing deferred deletes until
  // window_ turns null.
  EXPECT_TRUE(WaitFor([this] {
    Flush();
    return !window_;
  }));
}

// The recording module on its own: a request in, a plan and an end out, and
// no box: the replace question goes to the caller's callback.
class RecordingModuleTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    StartRecorderWithInstalledTools();
    ASSERT_FALSE(FfmpegTools::State().FfmpegPath.isEmpty());
  }
  void TearDown() override {
    Recorder::Reset();
    ForgetTools();
    TestEnv::TearDown();
  }
  // Video from one device into a file in the automatic format for half a second, with no audio.
  static Recorder::RecordRequest DevicesIntoFile(const QString& video) {
    Recorder::RecordRequest request;
    request.From.Devices = true;
    request.From.UseVideo = true;
    request.From.VideoDevice = video;
    request.ToFile = true;
    request.AutomaticFormat = true;
    request.Duration = "0.5";
    return request;
  }
};

TEST_F(RecordingModuleTest, APlanRecordsIntoTheNextFreeNameAndTheRunEndsFinished) {
  const QString take = WriteFile("take.mkv", "earlier");
  Recorder::State().RecOutputPath = take;
  ScriptedDialogs dialogs;
  int asked = 0;
  // The replace question goes to the callback, which answers No once for the existing take.mkv.
  const Recorder::RecordPlan plan = Recorder::PlanRecording(DevicesIntoFile(kVideo), [&asked] {
    ++asked;
    return Dialogs::Button::No;
  });
  ASSERT_EQ(plan.What, Recorder::RecordPlan::Action::Record);
  EXPECT_EQ(asked, 1);
  const QString second = Folder() + "/take (2).mkv";
  EXPECT_EQ(plan.NextFreeName, second);
  EXPECT_EQ(Recorder::State().RecOutputPath, second);
  // The planned command writes to the free name, its last argument.
  EXPECT_EQ(plan.Step.Command.arguments.last(), second);

  // An empty callback, so the run sends no console updates anywhere.
  const Recorder::RecordingEnd end = Recorder::RunRecording(plan.Step, {});
  EXPECT_EQ(end.Result, Recorder::RecordingEnd::Outcome::Finished);
  EXPECT_FALSE(Recorder::State().RecRunning);
  EXPECT_NEAR(FfmpegProbe::ProbeMedia(second).value().Duration.toDouble(), 0.5, 0.2);
  EXPECT_TRUE(dialogs.Shown().isEmpty());
}

TEST_F(RecordingModuleTest, AFailedRecordingHandsBackFfmpegsOutputWithoutABox) {
  Recorder::State().RecOutputPath = Folder() + "/failed.mkv";
  ScriptedDialogs dialogs;
  // The Cancel callback is never asked, since failed.mkv does not exist, so no free name is
  // planned.
  const Recorder::RecordPlan plan = Recorder::PlanRecording(DevicesIntoFile("lavfi:nosuchsource"),
                                                            [] { return Dialogs::Button::Cancel; });
  ASSERT_EQ(plan.What, Recorder::RecordPlan::Action::Record);
  EXPECT_TRUE(plan.NextFreeName.isEmpty());
  const Recorder::RecordingEnd end = Recorder::RunRecording(plan.Step, {});
  EXPECT_EQ(end.Result, Recorder::RecordingEnd::Outcome::FfmpegFailed);
  // The run hands back ffmpeg's output, which names the bad source, without showing a box.
  EXPECT_TRUE(end.Output.contains("nosuchsource")) << end.Output.toStdString();
  EXPECT_TRUE(dialogs.Messages().isEmpty());
}

// The stop of a paused recording, as the window's timer drives it, without the window.
TEST_F(RecordingModuleTest, APausedRecordingStopsOnceResumedAndItsFileIsComplete) {
  Recorder::State().RecOutputPath = Folder() + "/paused.mkv";
  Recorder::RecordRequest request = DevicesIntoFile(kVideo);
  request.Duration.clear();
  const Recorder::RecordPlan plan =
      Recorder::PlanRecording(request, [] { return Dialogs::Button::Cancel; });
  ASSERT_EQ(plan.What, Recorder::RecordPlan::Action::Record);
  QString shown;
  bool stopWaited = false;
  // shown holds the console line that the run's updates last replaced. Once it shows progress, the
  // recording is paused through DeviceRun.
  When([&shown] { return shown.contains("time="); },
       [&stopWaited] {
         EXPECT_EQ(DeviceRun::TogglePause(), DeviceRun::PauseStep::Paused);
         When(AToolIsPaused, [&stopWaited] {
           // With ffmpeg stopped, the stop only asks for the resume and answers false. When then
           // calls StopOnceResumed until, with the run resumed, it sends q and returns true.
           stopWaited = !Recorder::StopRecording();
           When(Recorder::StopOnceResumed, [] {});
         });
       });
  const Recorder::RecordingEnd end =
      Recorder::RunRecording(plan.Step, [&shown](const ConsoleText::BoxUpdate& update) {
        if (update.action == ConsoleText::BoxUpdate::Replace) shown = update.text;
      });
  EXPECT_TRUE(stopWaited);
  // The run ends as Finished although the user stopped it, and the stopped-by-user flag is clear
  // after the end.
  EXPECT_EQ(end.Result, Recorder::RecordingEnd::Outcome::Finished);
  EXPECT_FALSE(Recorder::State().RecStoppedByUser);
  EXPECT_GT(FfmpegProbe::ProbeMedia(Folder() + "/paused.mkv").value().Duration.toDouble(), 0.0);
}

// The stop of a paused recording goes out on a timer, which may fire once the
// recording has already ended; the next recording's failure still shows.
TEST_F(RecordingModuleTest, AStopAfterTheEndExcusesNoLaterFailure) {
  Recorder::State().RecOutputPath = Folder() + "/failed.mkv";
  const Recorder::RecordPlan plan = Recorder::PlanRecording(DevicesIntoFile("lavfi:nosuchsource"),
                                                            [] { return Dialogs::Button::Cancel; });
  ASSERT_EQ(plan.What, Recorder::RecordPlan::Action::Record);
  // Each stop is made before any run, as a late timer would make it. The run that follows still
  // ends as FfmpegFailed, so no stop carried over excuses its failure.
  for (const std::function<void()>& lateStop : std::initializer_list<std::function<void()>>{
           [] { Recorder::StopOnceResumed(); }, [] { Recorder::StopRecording(); },
           [] { Recorder::ForceStop(); }}) {
    lateStop();
    const Recorder::RecordingEnd end = Recorder::RunRecording(plan.Step, {});
    EXPECT_EQ(end.Result, Recorder::RecordingEnd::Outcome::FfmpegFailed);
  }
}

// The recorder's module while another tool keeps the runner: the listing,
// the player window and the recording say "busy", never empty lists, a
// preview shown or a recording finished.
TEST_F(RecordingModuleTest, WhileAnotherToolRunsTheModuleSaysBusyAndRecordsNothing) {
  Recorder::State().RecOutputPath = Folder() + "/busy.mkv";
  const Recorder::RecordRequest request = DevicesIntoFile(kVideo);
  const Recorder::RecordPlan plan =
      Recorder::PlanRecording(request, [] { return Dialogs::Button::Cancel; });
  ASSERT_EQ(plan.What, Recorder::RecordPlan::Action::Record);
  Recorder::DeviceLists lists;
  Recorder::Refusal played = Recorder::Refusal::None;
  Recorder::RecordingEnd end;
  ScriptedDialogs dialogs;
  ASSERT_TRUE(WhileAnotherToolRuns([&] {
    lists = Recorder::ListDevices();
    played = Recorder::PlayPreview(request.From, false, nullptr, {});
    end = Recorder::RunRecording(plan.Step, {});
  }));
  // The lists report a busy runner instead of coming back empty; the preview and the recording are
  // refused as busy, and no file or dialog appears.
  EXPECT_TRUE(lists.RunnerBusy);
  EXPECT_EQ(played, Recorder::Refusal::AnotherToolRunning);
  EXPECT_EQ(end.Result, Recorder::RecordingEnd::Outcome::RunnerBusy);
  EXPECT_FALSE(Recorder::State().RecRunning);
  EXPECT_FALSE(QFile::exists(Folder() + "/busy.mkv"));
  EXPECT_TRUE(dialogs.Shown().isEmpty());
  // Once the other tool has ended, a listing is no longer busy.
  EXPECT_FALSE(Recorder::ListDevices().RunnerBusy);
}

TEST_F(RecordingModuleTest, StreamingPlansTheBufferedSourceAndARefusalPlansNothingAndSaysWhy) {
  Recorder::State().RecBufferSizeMB = "8";
  Recorder::RecordRequest request = DevicesIntoFile(kVideo);
  request.ToFile = false;
  request.ToStreamer = true;
  const Recorder::RecordPlan stream =
      Recorder::PlanRecording(request, [] { return Dialogs::Button::Cancel; });
  EXPECT_EQ(stream.What, Recorder::RecordPlan::Action::Stream);
  // The 8 MB buffer goes before the one input in the arguments planned for the streamer.
  EXPECT_EQ(stream.InputArgs, "-rtbufsize 8M -f lavfi -i testsrc=size=160x120:rate=10");

  ScriptedDialogs dialogs;
  // SetUp reset the recorder, so no output path is set: the plan is Nothing with the NoOutputPath
  // refusal, and no dialog shows it.
  const Recorder::RecordPlan refused =
      Recorder::PlanRecording(DevicesIntoFile(kVideo), [] { return Dialogs::Button::Cancel; });
  EXPECT_EQ(refused.What, Recorder::RecordPlan::Action::Nothing);
  EXPECT_EQ(refused.Refused, Recorder::Refusal::NoOutputPath);
  EXPECT_TRUE(dialogs.Shown().isEmpty());
}

}  // namespace
