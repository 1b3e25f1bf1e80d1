/*
 * Tests for the network streamer: its window, the stream module used without a window, and the
 * ffplay player that watches a stream. The fixture resets the tool runner, the streamer state and
 * the session's files before each test and again afterwards, and Open builds a window whose
 * addresses are already read. Receiver counts the datagrams that reach a loopback socket, and
 * ToolReceiver runs ffmpeg as a reader of an address. Many tests queue actions with When before
 * pressing "Emitir". The click returns only once the stream has ended, and the queued actions stop
 * the stream while it runs.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHostAddress>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUdpSocket>
#include <functional>
#include <memory>

#include "DeviceFixture.h"
#include "core/devices/Streamer.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/CommandLine.h"
#include "core/ground/FileServices.h"
#include "core/ground/FormatProfile.h"
#include "core/ground/RecordFile.h"
#include "core/ground/ToolRunner.h"
#include "gui/app/MainWindow.h"
#include "gui/devices/StreamerWindow.h"
#include "gui/formats/FormatEditorWindow.h"
#include "gui/frame/TextViewerWindow.h"

namespace {

// Receives the stream: counts the datagrams that start with the MPEG-TS sync byte.
class Receiver {
 public:
  // The socket binds port 0 on loopback so the system picks a free port. If the bind fails, the
  // failure is recorded and Address carries the port the socket reports instead.
  Receiver() {
    EXPECT_TRUE(socket_.bind(QHostAddress::LocalHost, 0));
    // One readyRead can stand for several datagrams, so the loop drains all that are pending
    // before returning.
    QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
      while (socket_.hasPendingDatagrams()) {
        const QByteArray data = socket_.receiveDatagram().data();
        if (!data.isEmpty() && data[0] == '\x47') {
          // The post-increment tests the old count, so the timer starts only on the first matching
          // datagram. For example, with a count of 0 the timer starts and the count becomes 1;
          // later packets leave the timer running from that first one.
          if (packets_++ == 0) first_.start();
        }
      }
    });
  }
  QString Address() const { return "udp://127.0.0.1:" + QString::number(socket_.localPort()); }
  int Packets() const { return packets_; }
  // Returns 0 until a packet has come, so a timer that was never started is never read.
  qint64 SinceFirst() const { return packets_ > 0 ? first_.elapsed() : 0; }

 private:
  QUdpSocket socket_;
  int packets_ = 0;
  QElapsedTimer first_;
};

// A free even port whose odd neighbour (RTCP's) is free too, chosen now.
quint16 FreeRtpPort() {
  // Up to 50 tries, returning 0 if none succeeds, which the caller asserts against. Both sockets
  // are released at the end of each try, so the pair is free only at the moment it is chosen. The
  // check port < 65535 keeps port + 1 within quint16. Example: 40001 is odd and skipped; 40002
  // with 40003 free is returned.
  for (int attempt = 0; attempt < 50; ++attempt) {
    QUdpSocket rtp;
    QUdpSocket rtcp;
    if (!rtp.bind(QHostAddress::LocalHost, 0)) continue;
    const quint16 port = rtp.localPort();
    if (port % 2 == 0 && port < 65535 && rtcp.bind(QHostAddress::LocalHost, port + 1)) return port;
  }
  return 0;
}

// ffmpeg reading an address as a receiver would, its log gathered as it comes.
class ToolReceiver {
 public:
  explicit ToolReceiver(const QString& address) {
    // Merged channels put ffmpeg's diagnostics, where it describes the streams it reads, into the
    // same log. The log grows as output arrives, so tests can poll it while the process still
    // runs.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&process_, &QProcess::readyRead,
                     [this] { log_ += QString::fromUtf8(process_.readAll()); });
    // "-c copy" with "-f null -" reads and copies the streams without decoding them and discards
    // the result, so only the log matters.
    process_.start(QStandardPaths::findExecutable("ffmpeg"),
                   {"-hide_banner", "-i", address, "-map", "0", "-c", "copy", "-f", "null", "-"});
  }
  ~ToolReceiver() {
    // Kill and wait so the reader never outlives the test that made it.
    process_.kill();
    process_.waitForFinished();
  }
  const QString& Log() const { return log_; }

 private:
  QProcess process_;
  QString log_;
};

// Every test here runs the installed ffmpeg, so SetUp asserts that its path was found. Streamer
// and session state are cleared on both ends, so no test inherits another's stream, files or input
// arguments.
class StreamerTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ToolRunner::Reset();
    Streamer::Reset();
    Session::RemoveAllFiles();
    UseInstalledTools();
    ASSERT_FALSE(FfmpegTools::State().FfmpegPath.isEmpty());
  }
  void TearDown() override {
    // StreamRunning is cleared before the window is deleted. Deleting through the QPointer is
    // harmless when the window has already gone, because data() is then null.
    Streamer::State().StreamRunning = false;
    delete window_.data();
    Streamer::Reset();
    Session::RemoveAllFiles();
    ForgetTools();
    TestEnv::TearDown();
  }
  // The streamer as ShowStreamer leaves it once the addresses are read.
  void Open(const QString& inputArgs) {
    // The input arguments are set before the window is made and loaded, and the wait panel is
    // hidden by hand as the address reading would leave it.
    Streamer::State().StreamInputArgs = inputArgs;
    window_ = new StreamerWindow;
    window_->Load();
    window_->FillLocalAddresses();
    window_->waitFrame->hide();
    window_->show();
  }
  QString MakeClip(const QString& name) {
    // Writes a one-second 160x120 test picture with a sine tone into the test folder, overwriting
    // any earlier file. The tool must exit with 0.
    const QString path = Folder() + "/" + name;
    EXPECT_EQ(QProcess::execute(FfmpegTools::State().FfmpegPath,
                                {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                                 "-f", "lavfi", "-i", "sine", "-t", "1", "-y", path}),
              0);
    return path;
  }

  // The QPointer becomes null once the window is destroyed, which lets tests check that a close
  // really ended it.
  QPointer<StreamerWindow> window_;
};

// While the addresses are read, the wait panel lies over the setup panel as a
// sheet: nothing of the setup panel shows through it.
TEST_F(StreamerTest, TheWaitPanelCoversTheSetupPanelWhole) {
  Open("-i x");
  window_->waitFrame->show();  // as while the addresses are read
  // Raised so the wait panel is on top. Two grabs that stay equal after the setup widgets change
  // show that none of them is visible.
  window_->waitFrame->raise();
  const QImage before = window_->grab().toImage();
  window_->addressCombo->setEditText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  window_->repeatCheck->setChecked(!window_->repeatCheck->isChecked());
  EXPECT_EQ(window_->grab().toImage(), before) << "the setup panel shows through the wait panel";
}

TEST_F(StreamerTest, OffersThisMachinesAddressOnPort8080) {
  Open("-i x");
  const QString address = Streamer::LocalAddress();
  QHostAddress parsed;
  ASSERT_TRUE(parsed.setAddress(address));
  EXPECT_EQ(parsed.protocol(), QAbstractSocket::IPv4Protocol);
  EXPECT_TRUE(!parsed.isLoopback() || address == "127.0.0.1");
  ASSERT_EQ(window_->addressCombo->count(), 2);
  EXPECT_EQ(window_->addressCombo->itemText(0), "udp://" + address + ":8080");
  EXPECT_EQ(window_->addressCombo->itemText(1), "rtp://" + address + ":8080");
  EXPECT_EQ(window_->addressCombo->currentText(), "udp://" + address + ":8080");
  EXPECT_EQ(Streamer::State().LocalIPAddress, address);

  // The repeat count is disabled until the repeat box is clicked, and then it starts at
  // "<Infinito>".
  EXPECT_FALSE(window_->repeatCountCombo->isEnabled());
  window_->repeatCheck->click();
  EXPECT_TRUE(window_->repeatCountCaption->isEnabled());
  EXPECT_TRUE(window_->repeatCountCombo->isEnabled());
  EXPECT_EQ(window_->repeatCountCombo->currentText(), "<Infinito>");
}

TEST_F(StreamerTest, TheAddressFieldIsNamedAfterItsCaption) {
  Open("-i x");
  // With the edit text emptied, the accessible name can only come from the caption, not from the
  // field's contents.
  window_->addressCombo->setEditText("");
  QAccessibleInterface* address = QAccessible::queryAccessibleInterface(window_->addressCombo);
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->text(QAccessible::Name), window_->addressCaption->text());
}

TEST_F(StreamerTest, VerDireccionIpShowsTheAddressesAndVerEmisionNeedsFfplay) {
  Open("-i x");
  const QString shown = ViewerTextAfter([this] { window_->showAddressesButton->click(); });
  EXPECT_TRUE(shown.contains("127.0.0.1")) << shown.toStdString();

  // A path that does not exist gives "not found". A file that exists but cannot run gives "could
  // not start" with its path, so the two faults are told apart.
  FfmpegTools::State().FfplayPath = Folder() + "/none";
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  window_->watchButton->click();
  EXPECT_EQ(dialogs.Messages(), QStringList({"No se encuentra ffplay"}));
  FfmpegTools::State().FfplayPath = WriteFile("unrunnable/ffplay", "no");
  dialogs.ExpectMessage();
  window_->watchButton->click();
  EXPECT_EQ(dialogs.Messages(),
            QStringList({"No se encuentra ffplay",
                         "No se pudo iniciar " + FfmpegTools::State().FfplayPath}));
  // Cleared so that later tests do not inherit the unrunnable player.
  FfmpegTools::State().FfplayPath.clear();
}

// While the window's own "Ver direccion IP" still runs in the viewer, its
// close box asks for that tool to be stopped first, as every window does, and
// the streamer stays.
TEST_F(StreamerTest, TheCloseBoxBesideItsRunningAddressListingAsksToStopItFirst) {
  Open("-i x");
  const QString go = Folder() + "/go";
  // A fake "ip" in a bin folder placed first on PATH prints a loopback address and then waits for
  // the "go" file, which keeps the listing running while the close is tried.
  WriteWaitingTool("bin/ip", go, "echo 'inet 127.0.0.1/8'\n");
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", Folder().toUtf8() + "/bin:" + path);
  EXPECT_TRUE(CloseIsRefusedWhileItsViewerRuns(window_, go,
                                               [this] { window_->showAddressesButton->click(); }));
  // PATH is restored before Flush, so later runs of ip find the real tool.
  qputenv("PATH", path);
  Flush();
  ASSERT_TRUE(window_);
  EXPECT_TRUE(window_->isVisible());
}

TEST_F(StreamerTest, AnEmptyListIsRefusedBeforeAnythingIsMade) {
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  StreamerWindow::StreamFileList();
  EXPECT_EQ(dialogs.Messages(), QStringList({"No se han agregado archivos a la lista"}));
  EXPECT_EQ(StreamerWindow::Instance(), nullptr);
  // The empty list is refused before the working folder is made, so no temp folder appears.
  EXPECT_FALSE(QDir(Folder() + "/appfiles/temp").exists());
}

// A list the concat demuxer cannot be given is told, and no streamer opens.
TEST_F(StreamerTest, AFileListThatCannotBeWrittenSaysWhy) {
  struct Case {
    const char* name;
    QString file;
    bool blockedWorkingFolder;
    QString message;
  } cases[] = {
      {"a name with a line break", Folder() + "/two\nlines.mkv", false,
       Folder() + "/two\nlines.mkv no es un nombre de archivo válido"},
      {"no working folder", Folder() + "/a.mkv", true,
       "No se pudo crear el directorio " + Folder() + "/appfiles/temp/" +
           QString::number(QCoreApplication::applicationPid()) + "/temp"},
  };
  // Each case starts from an empty session, so only its own file is in the list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session::RemoveAllFiles();
    Session::AppendFiles({c.file});
    // A plain file where the temp folder should be makes the folder creation fail.
    if (c.blockedWorkingFolder) WriteFile("appfiles/temp", "a file where the folders go");
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    StreamerWindow::StreamFileList();
    EXPECT_EQ(dialogs.Messages(), QStringList{c.message});
    EXPECT_EQ(StreamerWindow::Instance(), nullptr);
    // isDir rather than exists, because in the blocked case a file does sit at that path.
    EXPECT_FALSE(QFileInfo(Folder() + "/appfiles/temp").isDir());
  }
}

TEST_F(StreamerTest, RefusesMissingAddressCountProfileAndFfmpeg) {
  // A profile naming an external video codec is written to disk, so that it can be chosen as the
  // stream's format and refused.
  FormatProfile external;
  external.VideoExtCodecName = "x265";
  const QString externalPath = Folder() + "/appfiles/formats/external.qfm";
  WriteFile("appfiles/formats/external.qfm", "");
  ASSERT_EQ(RecordFile::Write(externalPath, external), RecordFile::Result::Ok);
  Open("-f lavfi -i sine");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString message;
  } cases[] = {
      {"ffmpeg missing", [this] { FfmpegTools::State().FfmpegPath = Folder() + "/none"; },
       "No se encuentra ffmpeg"},
      {"no address", [this] { window_->addressCombo->setEditText(""); },
       "No se ha especificado una dirección"},
      {"repeat count",
       [this] {
         window_->repeatCheck->setChecked(true);
         // "1.5" is not a whole count, so it is refused.
         window_->repeatCountCombo->setEditText("1.5");
       },
       "Número de repeticiones no válido"},
      {"external encoder",
       [externalPath] { Streamer::State().StreamFormatProfilePath = externalPath; },
       "El formato elegido no debe utilizar codecs externos"},
      {"profile missing",
       [this] {
         Streamer::State().StreamFormatProfilePath = Folder() + "/appfiles/formats/gone.qfm";
       },
       "No se encuentra el perfil de formato "},
  };
  // Each case starts from a valid address. After it, the ffmpeg path, repeat box and profile path
  // are put back, so the next case meets only its own fault.
  for (const Case& c : cases) {
    window_->addressCombo->setEditText("udp://127.0.0.1:9");
    c.arrange();
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    window_->streamButton->click();
    EXPECT_EQ(dialogs.Messages(), QStringList({c.message})) << c.name;
    // A refused press must leave the streaming panel hidden.
    EXPECT_TRUE(window_->streamingPanel->isHidden()) << c.name;
    FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
    window_->repeatCheck->setChecked(false);
    Streamer::State().StreamFormatProfilePath.clear();
  }
}

// Streaming the file list while another tool runs: nothing could be
// streamed, so no list is written and no streamer opens; the user is told
// once why.
TEST_F(StreamerTest, StreamingTheListWhileAnotherToolRunsSaysSoOnceAndOpensNothing) {
  MainWindow main;
  main.show();
  Session::AppendFiles({Folder() + "/a.mkv"});
  // Both ways of opening the streamer from the file list are tried, one from the main window's
  // action and one called directly.
  const std::pair<const char*, std::function<void()>> openings[] = {
      {"Emitir en la red", [&main] { main.streamAction->trigger(); }},
      {"the window's own opening", [] { StreamerWindow::StreamFileList(); }},
  };
  for (const auto& opening : openings) {
    SCOPED_TRACE(opening.first);
    // Comparing the files below the test folder before and after shows that no list file or folder
    // was written.
    const QStringList before = FilesBelow(Folder());
    // A streamer that opens all the same is closed, so that the test ends.
    WhenReady closer([] { return StreamerWindow::Instance() != nullptr; },
                     [] { StreamerWindow::Instance()->close(); });
    ASSERT_NO_FATAL_FAILURE(
        ExpectOpeningWhileAnotherToolRunsSaysSoOnce(opening.second, main, "Form15"));
    EXPECT_EQ(FilesBelow(Folder()), before);
  }
}

// Presses in the streamer while another tool runs: those that would open a
// window (the addresses in the viewer, the format editor) and "Emitir" say
// once that another tool runs. The set-up stays as it was.
TEST_F(StreamerTest, PressesWhileAnotherToolRunsShowNoEmptyResult) {
  Open("-f lavfi -i sine");
  // setCurrentIndex alone does not emit activated, so the signal is sent by hand. That is what
  // enables the ">>" editor button.
  window_->formatCombo->setCurrentIndex(1);
  emit window_->formatCombo->activated(1);
  ASSERT_TRUE(window_->editManualButton->isEnabled());
  const QStringList addresses{window_->addressCombo->itemText(0),
                              window_->addressCombo->itemText(1)};
  const PressWhileBusy presses[] = {
      {"Ver direccion IP", [this] { window_->showAddressesButton->click(); }},
      {">>", [this] { window_->editManualButton->click(); }},
      {"Emitir", [this] { window_->streamButton->click(); }},
  };
  // After each refused press, the set-up panel, console, running flag and both offered addresses
  // must be as they were before.
  for (const auto& p : presses) {
    SCOPED_TRACE(p.name);
    ASSERT_NO_FATAL_FAILURE(ExpectPressWhileAnotherToolRunsOpensNothing(
        p, [] { return TextViewerWindow::Instance() || FormatEditorWindow::Instance(); }));
    EXPECT_FALSE(window_->setupPanel->isHidden());
    EXPECT_TRUE(window_->streamingPanel->isHidden());
    EXPECT_TRUE(window_->console->toPlainText().isEmpty());
    EXPECT_FALSE(Streamer::State().StreamRunning);
    ASSERT_EQ(window_->addressCombo->count(), 2);
    EXPECT_EQ(window_->addressCombo->itemText(0), addresses[0]);
    EXPECT_EQ(window_->addressCombo->itemText(1), addresses[1]);
  }
}

// The stream on its own while another tool keeps the runner: it says "busy",
// never that a stream ran and ended.
TEST_F(StreamerTest, WhileAnotherToolRunsAStreamSaysBusyAndSendsNothing) {
  Receiver receiver;
  Streamer::State().StreamInputArgs = "-f lavfi -i testsrc=size=160x120:rate=10:duration=0.5";
  Conversion::StepCommand step;
  // A request without repeat is prepared first, so that only the busy runner can stop the run.
  ASSERT_EQ(Streamer::PrepareStream({receiver.Address(), false, "", "<Infinito>"}, step),
            Streamer::Refusal::None);
  Streamer::StreamEnd end;
  ASSERT_TRUE(WhileAnotherToolRuns([&] { end = Streamer::RunStream(step, {}); }));
  EXPECT_TRUE(end.RunnerBusy);
  EXPECT_FALSE(Streamer::State().StreamRunning);
  // Events are processed so that any datagram sent would have been counted before the check.
  QApplication::processEvents();
  EXPECT_EQ(receiver.Packets(), 0);
  // Once the runner is free, the same step runs; its half-second source lets it end on its own.
  EXPECT_FALSE(Streamer::RunStream(step, {}).RunnerBusy);
}

// "Emitir" pressed while another tool still runs ("Ver dirección IP" on a
// slow machine): the press says so once. No streaming panel says that a
// stream which never ran has ended.
TEST_F(StreamerTest, EmitirPressedWhileAnotherToolRunsSaysSo) {
  Open("-f lavfi -i testsrc=size=160x120:rate=10 -f lavfi -i sine");
  Receiver receiver;
  window_->addressCombo->setEditText(receiver.Address());
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  bool setupStays = false;
  // setupStays is read inside the busy period, right after the press, while the other tool still
  // holds the runner.
  ASSERT_TRUE(WhileAnotherToolRuns([&] {
    window_->streamButton->click();
    setupStays = window_->streamingPanel->isHidden() && !window_->setupPanel->isHidden() &&
                 window_->console->toPlainText().isEmpty();
  }));
  EXPECT_TRUE(setupStays);
  EXPECT_FALSE(Streamer::State().StreamRunning);
  EXPECT_EQ(dialogs.Messages(), QStringList{kAnotherToolRuns});
}

TEST_F(StreamerTest, StreamsALiveSourceUntilStoppedAndThenGoesBackToSetup) {
  Open("-f lavfi -i testsrc=size=160x120:rate=10 -f lavfi -i sine");
  Receiver receiver;
  window_->addressCombo->setEditText(receiver.Address());
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  bool refused = false;
  When([&receiver] { return receiver.Packets() >= 5; },
       [this, &refused] {
         // The queued action runs once five packets have arrived. The close is tried during the
         // stream and must be refused with a message.
         EXPECT_EQ(window_->streamingAddress->text().left(6), "udp://");
         window_->close();
         refused = window_ && window_->isVisible();
         window_->pauseButton->click();
         // The first pause press shows "Pause" as the whole console text; the second resumes
         // before stop ends the stream.
         EXPECT_EQ(window_->console->toPlainText(), "Pause");
         window_->pauseButton->click();
         window_->stopButton->click();
       });
  window_->streamButton->click();
  EXPECT_TRUE(refused);
  EXPECT_EQ(dialogs.Messages(), QStringList({"Detenga el proceso antes de salir"}));
  EXPECT_GE(receiver.Packets(), 5);
  EXPECT_FALSE(Streamer::State().StreamRunning);
  EXPECT_TRUE(window_->console->toPlainText().endsWith("\nEl proceso terminó"));
  EXPECT_FALSE(window_->stopButton->isEnabled());
  // After the stream ends, the streaming panel stays with its console until the window is closed.
  EXPECT_FALSE(window_->streamingPanel->isHidden());

  // The first close after a stream only goes back to set-up and clears the shown address; the
  // second close destroys the window.
  window_->close();
  Flush();
  ASSERT_TRUE(window_);
  EXPECT_TRUE(window_->streamingPanel->isHidden());
  EXPECT_FALSE(window_->setupPanel->isHidden());
  EXPECT_TRUE(window_->streamingAddress->text().isEmpty());
  window_->close();
  Flush();
  EXPECT_FALSE(window_);
}

TEST_F(StreamerTest, AnRtpAddressGetsRtpPacketsThatAReceiverReads) {
  // RTP needs an even port with the next one free, so the port is chosen by FreeRtpPort rather
  // than by a bound socket.
  const quint16 port = FreeRtpPort();
  ASSERT_NE(port, 0);
  const QString address = "rtp://127.0.0.1:" + QString::number(port);
  Open("-f lavfi -i testsrc=size=160x120:rate=10 -f lavfi -i sine");
  window_->addressCombo->setEditText(address);
  // The reader starts before the stream, so that it sees the first packets.
  ToolReceiver receiver(address);
  QElapsedTimer waited;
  waited.start();
  // The stream stops once the reader has described the audio stream, or after 60 seconds so that
  // the test cannot hang.
  When([&receiver,
        &waited] { return receiver.Log().contains("Audio: mp3") || waited.elapsed() > 60000; },
       [this] { window_->stopButton->click(); });
  window_->streamButton->click();
  const QString log = receiver.Log();
  EXPECT_TRUE(log.contains("Input #0, rtp, from '" + address + "'")) << log.toStdString();
  EXPECT_TRUE(log.contains("Video: h264")) << log.toStdString();
  EXPECT_TRUE(log.contains("Audio: mp3")) << log.toStdString();
  // No "payload type" complaint from the reader and no "look like RTP" line in the console means
  // the packets were read as RTP.
  EXPECT_FALSE(log.contains("payload type")) << log.toStdString();
  EXPECT_FALSE(window_->console->toPlainText().contains("look like RTP"));
}

TEST_F(StreamerTest, AProfileEncodesTheStream) {
  // A profile with mpegts, mpeg2video and mp2 makes the stream encode through the profile rather
  // than with the default settings.
  FormatProfile profile;
  profile.OutputContainer = "mpegts";
  profile.VideoCodec = "mpeg2video";
  profile.AudioCodec = "mp2";
  const QString path = WriteFile("appfiles/formats/ts.qfm", "");
  ASSERT_EQ(RecordFile::Write(path, profile), RecordFile::Result::Ok);
  // "-re" reads each live source at its own rate.
  Open("-re -f lavfi -i testsrc=size=160x120:rate=10 -re -f lavfi -i sine");
  Streamer::State().StreamFormatProfilePath = path;
  Receiver receiver;
  window_->addressCombo->setEditText(receiver.Address());
  ScriptedDialogs dialogs;
  When([&receiver] { return receiver.Packets() >= 5; }, [this] { window_->stopButton->click(); });
  window_->streamButton->click();
  EXPECT_GE(receiver.Packets(), 5);
  EXPECT_TRUE(window_->console->toPlainText().endsWith("El proceso terminó"));
}

// ffmpeg's failure stays in the console box with its code, so that one that
// fails without a word does not end as a good stream does.
TEST_F(StreamerTest, FfmpegsFailureStaysInTheConsoleBox) {
  // An unknown lavfi source makes ffmpeg fail. The console must name it and show a non-zero code,
  // matched as [1-9][0-9]*.
  Open("-f lavfi -i nosuchsource");
  window_->addressCombo->setEditText("udp://127.0.0.1:9");
  ScriptedDialogs dialogs;
  window_->streamButton->click();
  const QString console = window_->console->toPlainText();
  EXPECT_TRUE(console.contains("nosuchsource")) << console.toStdString();
  EXPECT_TRUE(console.contains(QRegularExpression(
      QString::fromUtf8("\nffmpeg terminó con el código [1-9][0-9]*: la transmisión falló\n"))))
      << console.toStdString();
  EXPECT_TRUE(console.endsWith("El proceso terminó"));

  // A script that exits 1 prints nothing, yet the failure line with code 1 must still appear. The
  // console is checked whole, so each press starts it afresh.
  FfmpegTools::State().FfmpegPath = WriteTool("tools/ffmpeg", "exit 1\n");
  window_->streamButton->click();
  EXPECT_EQ(window_->console->toPlainText(),
            QString::fromUtf8("\nffmpeg terminó con el código 1: la transmisión falló\nEl "
                              "proceso terminó"));

  // One that cannot start ends with code 0, as a good stream does.
  FfmpegTools::State().FfmpegPath = WriteFile("unrunnable/ffmpeg", "no");
  // The console must hold only the start failure and the end line, with no failure code line.
  window_->streamButton->click();
  EXPECT_EQ(window_->console->toPlainText(),
            QString::fromUtf8("No se pudo iniciar %1/unrunnable/ffmpeg\nEl proceso terminó")
                .arg(Folder()));
  // Every failure here is told in the console, never in a dialog.
  EXPECT_TRUE(dialogs.Messages().isEmpty());
}

// The stream module without the window: the step as asked, and the end handed back.
TEST_F(StreamerTest, WithoutAWindowAStreamRunsToItsEndAndHandsBackHowItEnded) {
  Receiver receiver;
  Streamer::State().StreamInputArgs = "-f lavfi -i testsrc=size=160x120:rate=10:duration=0.5";
  // With repeat on and a count of "1", the shown command must loop the input once at its own rate.
  Streamer::StreamRequest request{receiver.Address(), true, "1", "<Infinito>"};
  Conversion::StepCommand step;
  ASSERT_EQ(Streamer::PrepareStream(request, step), Streamer::Refusal::None);
  EXPECT_TRUE(step.Shown.contains("-stream_loop 1 -re")) << step.Shown.toStdString();
  // RunStream blocks until ffmpeg ends; the half-second source ends it with code 0.
  const Streamer::StreamEnd end = Streamer::RunStream(step, {});
  EXPECT_EQ(end.ExitCode, 0) << end.Output.toStdString();
  EXPECT_FALSE(Streamer::State().StreamRunning);
  // Datagrams can arrive after RunStream returns, so the test waits for them.
  EXPECT_TRUE(WaitFor([&receiver] { return receiver.Packets() > 0; }));

  Streamer::State().StreamInputArgs = "-f lavfi -i nosuchsource";
  ASSERT_EQ(Streamer::PrepareStream(request, step), Streamer::Refusal::None);
  // A failing input gives a positive exit code, with ffmpeg's words in Output.
  const Streamer::StreamEnd failed = Streamer::RunStream(step, {});
  EXPECT_GT(failed.ExitCode, 0);
  EXPECT_TRUE(failed.Output.contains("nosuchsource")) << failed.Output.toStdString();

  request.RepeatCount = "-2";
  ScriptedDialogs dialogs;
  // A negative count is refused as a value only; the module shows no dialog itself.
  EXPECT_EQ(Streamer::PrepareStream(request, step), Streamer::Refusal::InvalidRepeatCount);
  EXPECT_TRUE(dialogs.Shown().isEmpty());
}

TEST_F(StreamerTest, TheFileListInputIsAConcatListInAFolderOfItsOwn) {
  // A file name with a space checks that the list path survives being split back out of the
  // arguments.
  Session::AppendFiles({Folder() + "/a b.mkv"});
  const Streamer::ListInput input = Streamer::WriteListInput();
  ASSERT_TRUE(input.InputArgs.startsWith("-f concat -safe 0 -seek_timestamp 1 -i "))
      << input.InputArgs.toStdString();
  // The last argument is the list file, which must sit in the folder handed back with it.
  const QString list = CommandLine::SplitCommandLine(input.InputArgs).last();
  EXPECT_EQ(QFileInfo(list).path(), input.Folder);
  EXPECT_TRUE(QFile::exists(list));
  // The list folder is deleted so that the test leaves nothing behind.
  FileServices::DeleteFolder(input.Folder);
}

// MP4s trimmed without decoding hide the pictures before the cut with an
// edit list. Streamed from the file list, here into a file, the pictures
// start with the sound, not a second after it, and the stream runs as long
// as the clips.
TEST_F(StreamerTest, EditListClipsStreamWithTheirPicturesOnTime) {
  // Runs ffmpeg quietly with the given arguments, overwrites the output path, and returns that
  // path.
  const auto make = [](const QString& path, const QStringList& arguments) {
    EXPECT_EQ(QProcess::execute(FfmpegTools::State().FfmpegPath,
                                QStringList{"-v", "error", "-y"} + arguments + QStringList{path}),
              0);
    return path;
  };
  // With "-g 20" at 10 pictures a second, the 2-second clip has one keyframe at its start. A copy
  // cut at 1.3 s therefore keeps the earlier pictures hidden behind an edit list.
  const QString clip =
      make(Folder() + "/clip.mp4",
           {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i", "sine", "-t",
            "2", "-c:v", "libx264", "-g", "20", "-c:a", "aac"});
  Session::AppendFiles({make(Folder() + "/a.mp4", {"-ss", "1.3", "-i", clip, "-c", "copy"}),
                        make(Folder() + "/b.mp4", {"-ss", "1.3", "-i", clip, "-c", "copy"})});
  const Streamer::ListInput input = Streamer::WriteListInput();
  Streamer::State().StreamInputArgs = input.InputArgs;
  const QString stream = Folder() + "/stream.ts";
  Conversion::StepCommand step;
  // The address is a file path, so the stream's output can be probed afterwards.
  ASSERT_EQ(Streamer::PrepareStream({stream, false, "", "<Infinito>"}, step),
            Streamer::Refusal::None);
  const Streamer::StreamEnd end = Streamer::RunStream(step, {});
  // The list folder is deleted before the exit code is checked, so a failure still cleans up.
  FileServices::DeleteFolder(input.Folder);
  ASSERT_EQ(end.ExitCode, 0) << end.Output.toStdString();

  QProcess probe;
  probe.start(FfmpegTools::State().FfprobePath,
              {"-v", "error", "-show_entries", "stream=codec_type,start_time:format=duration",
               "-of", "default=nw=1", stream});
  ASSERT_TRUE(probe.waitForFinished(-1));
  QMap<QString, double> starts;
  double duration = 0;
  QString type;
  // Each codec_type line comes before its start_time, so type records which stream a start belongs
  // to.
  for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n')) {
    const QString value = line.section('=', 1);
    if (line.startsWith("codec_type=")) type = value;
    if (line.startsWith("start_time=")) starts.insert(type, value.toDouble());
    if (line.startsWith("duration=")) duration = value.toDouble();
  }
  ASSERT_TRUE(starts.contains("video") && starts.contains("audio")) << end.Output.toStdString();
  EXPECT_NEAR(starts["video"], starts["audio"], 0.2);
  // Each trimmed clip keeps 2 − 1.3 = 0.7 s, and two of them give 1.4 s, within 0.3 s.
  EXPECT_NEAR(duration, 1.4, 0.3);
}

TEST_F(StreamerTest, TheFileListStreamsEndlesslyAndItsListFolderGoesAtTheEnd) {
  MainWindow main;
  // An apostrophe in the name checks that the quoting survives in the concat list.
  Session::AppendFiles({MakeClip("it's a clip.mkv")});
  Receiver receiver;
  QString args;
  QString list;
  qint64 streamedFor = 0;
  // The action runs once the streamer has opened and finished reading its addresses, which is
  // while StreamFileList is still running.
  When(
      [] {
        return StreamerWindow::Instance() && StreamerWindow::Instance()->waitFrame->isHidden();
      },
      [&] {
        StreamerWindow* window = StreamerWindow::Instance();
        args = Streamer::State().StreamInputArgs;
        list = CommandLine::SplitCommandLine(args).last();
        EXPECT_TRUE(QFile::exists(list));
        // Repeat is set with the default "<Infinito>" count, so the stream loops until stopped.
        window->repeatCheck->setChecked(true);
        window->addressCombo->setEditText(receiver.Address());
        // The clip lasts one second: packets after two show it repeating.
        When([&receiver] { return receiver.SinceFirst() > 2000; },
             [&streamedFor, &receiver, window] {
               streamedFor = receiver.SinceFirst();
               EXPECT_TRUE(Streamer::State().StreamRunning);
               window->stopButton->click();
             });
        window->streamButton->click();
        // The first close goes back to set-up and the second closes the window, which lets
        // StreamFileList return.
        window->close();
        window->close();
      });
  StreamerWindow::StreamFileList();
  EXPECT_TRUE(args.startsWith("-f concat -safe 0 -seek_timestamp 1 -i ")) << args.toStdString();
  EXPECT_GT(streamedFor, 2000);
  EXPECT_FALSE(list.isEmpty());
  // After StreamFileList returns, the list file and its folder are gone, no streamer remains, and
  // the input arguments are cleared.
  EXPECT_FALSE(QFile::exists(list));
  EXPECT_FALSE(QDir(QFileInfo(list).path()).exists());
  EXPECT_EQ(StreamerWindow::Instance(), nullptr);
  EXPECT_TRUE(Streamer::State().StreamInputArgs.isEmpty());
}

TEST_F(StreamerTest, TheListFolderGoesAlsoWhenNothingWasStreamed) {
  Session::AppendFiles({Folder() + "/a.mkv"});
  QString list;
  When(
      [] {
        return StreamerWindow::Instance() && StreamerWindow::Instance()->waitFrame->isHidden();
      },
      [&list] {
        // The window is closed without any stream, and its list folder must be deleted all the
        // same.
        list = CommandLine::SplitCommandLine(Streamer::State().StreamInputArgs).last();
        StreamerWindow::Instance()->close();
      });
  StreamerWindow::StreamFileList();
  EXPECT_FALSE(list.isEmpty());
  EXPECT_FALSE(QDir(QFileInfo(list).path()).exists());
}

// ffplay watching the stream needs neither a screen nor a sound card here.
TEST_F(StreamerTest, ClosingTheProgramEndsTheStreamAndThePlayerWatchingIt) {
  UseSilentPlayer();
  FfmpegTools::State().FfplayPath = QStandardPaths::findExecutable("ffplay");
  MainWindow main;
  Open("-f lavfi -i testsrc=size=160x120:rate=10 -f lavfi -i sine");
  Receiver receiver;
  window_->addressCombo->setEditText(receiver.Address());
  ScriptedDialogs dialogs;
  QList<qint64> children;
  // Once packets flow, ffplay is started, and the program is closed as soon as it appears.
  When([&receiver] { return receiver.Packets() >= 5; },
       [&] {
         window_->watchButton->click();
         When([] { return !ChildProcesses("ffplay").isEmpty(); },
              [&] {
                // The ffmpeg and ffplay children are gathered before closing. Exactly two are
                // expected, and all must end with the program.
                children = ChildProcesses("ffmpeg") + ChildProcesses("ffplay");
                main.close();
              });
       });
  window_->streamButton->click();
  EXPECT_EQ(children.size(), 2);
  EXPECT_TRUE(AllEnd(children));
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  EXPECT_FALSE(Streamer::State().StreamRunning);
  FfmpegTools::State().FfplayPath.clear();
}

TEST_F(StreamerTest, WatchingAStreamNeedsFfplayAndThePlayerEndsWithItsOwner) {
  QUdpSocket probe;
  // A port is bound and then released, so it is free for the player to use.
  ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
  const QString address = "udp://127.0.0.1:" + QString::number(probe.localPort());
  probe.close();
  auto owner = std::make_unique<QObject>();

  // The trouble list is shared with the callback, so it stays valid for as long as the callback is
  // kept.
  auto troubles = std::make_shared<QList<Player::CompanionTrouble>>();
  const Player::TellTrouble heard = [troubles](const Player::CompanionTrouble& trouble) {
    *troubles << trouble;
  };
  FfmpegTools::State().FfplayPath = Folder() + "/none";
  ScriptedDialogs dialogs;
  // A missing ffplay is refused before anything starts, so no trouble is reported and no process
  // is left.
  EXPECT_EQ(Streamer::WatchStream(address, owner.get(), heard), Streamer::Refusal::FfplayNotFound);
  EXPECT_TRUE(troubles->isEmpty());
  EXPECT_TRUE(ChildProcesses("ffplay").isEmpty());

  // One that is there but cannot start is no player watching: it is told so.
  FfmpegTools::State().FfplayPath = WriteFile("unrunnable/ffplay", "no");
  // An unrunnable ffplay is not refused. Its failure comes back through the callback with its
  // path, and no dialog is shown.
  EXPECT_EQ(Streamer::WatchStream(address, owner.get(), heard), Streamer::Refusal::None);
  EXPECT_EQ(*troubles,
            (QList<Player::CompanionTrouble>{{FfmpegTools::State().FfplayPath, false, QString()}}));
  EXPECT_TRUE(dialogs.Shown().isEmpty()) << "the window says it";

  UseSilentPlayer();
  troubles->clear();
  FfmpegTools::State().FfplayPath = QStandardPaths::findExecutable("ffplay");
  ASSERT_EQ(Streamer::WatchStream(address, owner.get(), heard), Streamer::Refusal::None);
  ASSERT_TRUE(troubles->isEmpty());
  const QList<qint64> players = ChildProcesses("ffplay");
  ASSERT_EQ(players.size(), 1);
  // /proc cmdline holds NUL-separated arguments. mid(1, 2) skips the program name and expects "-i"
  // followed by the address.
  QFile commandLine("/proc/" + QString::number(players.first()) + "/cmdline");
  ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
  EXPECT_EQ(commandLine.readAll().split('\0').mid(1, 2),
            QList<QByteArray>({"-i", address.toUtf8()}));
  // Destroying the owner must end the player it owns.
  owner.reset();
  EXPECT_TRUE(AllEnd(players));
  FfmpegTools::State().FfplayPath.clear();
}

// The player is the stream's only receiver here: a test socket holding the
// port would make ffplay fail to bind it and end on its own, sooner or later.
TEST_F(StreamerTest, ThePlayerWatchingTheStreamEndsWithTheWindow) {
  UseSilentPlayer();
  FfmpegTools::State().FfplayPath = QStandardPaths::findExecutable("ffplay");
  Open("-f lavfi -i testsrc=size=160x120:rate=10 -f lavfi -i sine");
  QUdpSocket free;
  ASSERT_TRUE(free.bind(QHostAddress::LocalHost, 0));
  const QString address = "udp://127.0.0.1:" + QString::number(free.localPort());
  free.close();
  window_->addressCombo->setEditText(address);
  ScriptedDialogs dialogs;
  QList<qint64> players;
  // The player is started once ffmpeg reports progress with "frame=", and the stream is stopped as
  // soon as the player appears.
  When([this] { return window_->console->toPlainText().contains("frame="); },
       [&] {
         window_->watchButton->click();
         When([] { return !ChildProcesses("ffplay").isEmpty(); },
              [&] {
                players = ChildProcesses("ffplay");
                window_->stopButton->click();
              });
       });
  window_->streamButton->click();
  ASSERT_EQ(players.size(), 1);
  // Stopping the stream leaves the window, and with it the player, alive.
  EXPECT_TRUE(ProcessLives(players.first()));  // the stream ended, the window stays
  window_->close();
  // Two closes: one back to set-up, one that destroys the window, and the player must end with it.
  window_->close();
  Flush();
  EXPECT_FALSE(window_);
  EXPECT_TRUE(AllEnd(players));
  FfmpegTools::State().FfplayPath.clear();
}

}  // namespace
