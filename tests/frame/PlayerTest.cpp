/*
 * Tests Player and PlayerWindow with the real ffmpeg and ffplay, and with shell scripts written in
 * their place. Each play test registers When callbacks, tied to PlayerShown, Playing or Ended,
 * before calling PlayFile, which returns only after the player window has closed; so the callbacks
 * do the checking and the closing while the play runs. The tool paths in FfmpegTools::State() are
 * shared by every test: TearDown clears them, and tests that change SDL_VIDEODRIVER call
 * UseSilentPlayer again at their end. The tests cover command building, refusals, failure notes
 * under the output, stopping and closing, piped pairs, players run beside the windows, and ending
 * child processes.
 */
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "Children.h"
#include "HangGuard.h"
#include "InstalledTools.h"
#include "TestEnv.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Player.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ToolRunner.h"
#include "gui/frame/PlayerTroubles.h"
#include "gui/frame/PlayerWindow.h"

namespace {

using CommandLine::Command;
using CommandLine::Pipeline;

bool PlayerShown() { return PlayerWindow::Instance() && PlayerWindow::Instance()->isVisible(); }
bool Playing() { return PlayerShown() && ToolRunner::GetState() != ToolRunner::RunState::Idle; }
// A shown window whose Detener is disabled is taken as a play that has ended.
bool Ended() { return PlayerShown() && !PlayerWindow::Instance()->stopButton->isEnabled(); }

class PlayerTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // Resets the runner's state so that each test's plays start from the same point.
    ToolRunner::Reset();
    UseInstalledTools();
    UseSilentPlayer();
  }
  void TearDown() override {
    // Tests overwrite these paths, so clearing them keeps one test's tools out of the next.
    FfmpegTools::State().FfmpegPath.clear();
    FfmpegTools::State().FfplayPath.clear();
    TestEnv::TearDown();
  }
  // Makes a small media file with the real ffmpeg.
  QString Make(const QString& name, const QStringList& source) {
    const QString path = Folder() + "/" + name;
    QProcess ffmpeg;
    // -y overwrites an earlier file of the same name, and the listed source options come before
    // the output path.
    ffmpeg.start("/usr/bin/ffmpeg", QStringList{"-loglevel", "error", "-y"} << source << path);
    // EXPECT rather than ASSERT: the path is returned even on failure, and the play that uses it
    // then fails visibly.
    EXPECT_TRUE(ffmpeg.waitForFinished(30000));
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    return path;
  }
  // A stand-in ffplay: a script, for plays that only a person could end.
  QString FakeFfplay(const QByteArray& body) {
    const QString path = WriteFile("tools/ffplay", "#!/bin/sh\n" + body);
    // Without the owner-execute bit the script cannot be run; the "no ffplay that runs" case
    // relies on exactly that.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
  }
};

TEST_F(PlayerTest, TheCommandDependsOnTheList) {
  const QString ffplay = FfmpegTools::State().FfplayPath;
  const QString ffmpegPath = FfmpegTools::State().FfmpegPath;
  // ffmpeg takes the audio of the first input (-vn) and the video of the second (-an), and writes
  // raw PCM and raw yuv420p video as a Matroska stream to stdout, which ffplay reads from stdin.
  const QStringList pipeArgs = {"-vn",        "-i",       "/m/a b.wav", "-an",     "-i",
                                "/m/v's.mkv", "-f",       "matroska",   "-c:a",    "pcm_s16le",
                                "-c:v",       "rawvideo", "-pix_fmt",   "yuv420p", "pipe:1"};
  const Pipeline pipe = {Command{ffmpegPath, pipeArgs}, Command{ffplay, {"-i", "pipe:0"}}};
  struct Case {
    const char* what;
    QStringList files;
    QString params;
    Pipeline pipeline;
    QString workDir;
    bool pipeMode;
  } cases[] = {
      {"no file: the options only",
       {},
       "-f lavfi \"sine=d=1\"",
       {{ffplay, {"-f", "lavfi", "sine=d=1"}}},
       "",
       0},
      {"one file",
       {"/m/a \"$(x)\".mp4"},
       "-autoexit  -x 320",
       {{ffplay, {"-autoexit", "-x", "320", "-i", "/m/a \"$(x)\".mp4"}}},
       "",
       0},
      {"a bar in a file name stays in it",
       {"/m/a|b.wav"},
       "",
       {{ffplay, {"-i", "/m/a|b.wav"}}},
       "",
       0},
      {"no audio track", {"", "/m/v.mkv"}, "-an", {{ffplay, {"-an", "-i", "/m/v.mkv"}}}, "", 0},
      {"no video track", {"/m/a.wav", ""}, "", {{ffplay, {"-i", "/m/a.wav"}}}, "", 0},
      {"audio and video", {"/m/a b.wav", "/m/v's.mkv"}, "-unused", pipe, "/usr/bin", 1},
  };
  // The cases show how a command is built. Options are split on blanks, so "-autoexit  -x 320"
  // gives three arguments with no empty one, and the quotes around "sine=d=1" are removed. File
  // names with quotes, $(x) or | stay whole as one argument. An empty slot plays the other file
  // alone. Only an audio and video pair runs through ffmpeg, in /usr/bin, in pipe mode, where the
  // options ("-unused") are not passed on.
  for (const Case& c : cases) {
    const Player::PlayCommand command = Player::BuildPlayCommand(c.files, c.params);
    EXPECT_EQ(command.pipeline, c.pipeline) << c.what;
    EXPECT_EQ(command.workDir, c.workDir) << c.what;
    EXPECT_EQ(command.pipeMode, c.pipeMode) << c.what;
  }
}

TEST_F(PlayerTest, MissingToolsAreReportedAndNothingIsShown) {
  ScriptedDialogs dialogs;
  // A path in a folder that does not exist, so ffplay cannot be found.
  FfmpegTools::State().FfplayPath = Folder() + "/none/ffplay";
  const Player::PlayRefusal noPlayer = Player::PlayFile({"/m/a.wav"}, "");
  FfmpegTools::State().FfplayPath = "/usr/bin/ffplay";
  // A pair needs ffmpeg, so clearing its path refuses the second play even though ffplay is now
  // found.
  FfmpegTools::State().FfmpegPath.clear();
  const Player::PlayRefusal noFeeder = Player::PlayFile({"/m/a.wav", "/m/v.mkv"}, "");
  EXPECT_EQ(noPlayer, Player::PlayRefusal::FfplayNotFound);
  EXPECT_EQ(noFeeder, Player::PlayRefusal::FfmpegNotFound);
  EXPECT_TRUE(dialogs.Shown().isEmpty()) << "the window that played says it";
  EXPECT_EQ(PlayerWindow::Instance(), nullptr);

  // Said by the window: only what the user has not been told already.
  dialogs.ExpectMessage().ExpectMessage();
  // Only the two not-found refusals produce a message; None, RunnerBusy and NoWindow add nothing,
  // as the two scripted messages show.
  for (const Player::PlayRefusal refusal :
       {Player::PlayRefusal::None, Player::PlayRefusal::RunnerBusy, noPlayer,
        Player::PlayRefusal::NoWindow, noFeeder})
    Player::ShowPlayRefusal(refusal);
  EXPECT_EQ(dialogs.Messages(), (QStringList{"No se encuentra ffplay", "No se encuentra ffmpeg"}));
}

TEST_F(PlayerTest, ARealPlayShowsFfplayAndTheWindowsComeBackWhenThePlayerCloses) {
  const QString sound = Make("a b.wav", {"-f", "lavfi", "-i", "sine=d=1"});
  QWidget main;
  main.show();
  // Never shown, so it checks that only windows that were visible are shown again after the play.
  QWidget hiddenBefore;
  bool mainHidden = false;
  // Runs while the player is up: the main window must already be hidden.
  When(PlayerShown, [&] {
    PlayerWindow* player = PlayerWindow::Instance();
    mainHidden = !main.isVisible();
    EXPECT_EQ(player->windowTitle(), "Player");
    EXPECT_EQ(player->stopButton->text(), "Detener");
    EXPECT_EQ(player->helpButton->text(), "Ayuda");
  });
  QString shown;
  When(Ended, [&] {
    PlayerWindow* player = PlayerWindow::Instance();
    shown = player->playerOutput->toPlainText();
    // Help is disabled once the play has ended.
    EXPECT_FALSE(player->helpButton->isEnabled());
    player->close();
  });
  Player::PlayFile({sound}, "-nodisp -autoexit");
  EXPECT_TRUE(mainHidden);
  EXPECT_TRUE(main.isVisible());
  EXPECT_FALSE(hiddenBefore.isVisible());
  EXPECT_FALSE(shown.isEmpty()) << "ffplay's output was shown";
  EXPECT_EQ(PlayerWindow::Instance(), nullptr);
  EXPECT_EQ(ToolRunner::GetState(), ToolRunner::RunState::Idle);
}

// A player that could not start or failed is said to have failed below what
// it printed, once it has ended; one that ended well gets no such line.
TEST_F(PlayerTest, AFailedPlayerSaysHowItEndedBelowItsOutput) {
  const QString sound = Make("a.wav", {"-f", "lavfi", "-i", "sine=d=0.2"});
  const QString ffplay = FfmpegTools::State().FfplayPath;
  struct Case {
    const char* name;
    QString player;
    const char* videoDriver;
    QString lastLine;
  } cases[] = {
      {"ffplay without a screen it can use", ffplay, "nonesuch",
       QString::fromUtf8("[ffplay terminó con el código 1]")},
      {"killed by a signal", FakeFfplay("echo playing\nkill -SEGV $$\n"), "dummy",
       QString::fromUtf8("[ffplay terminó con el código 139]")},
      {"no ffplay that runs", WriteFile("unrunnable/ffplay", "no"), "dummy",
       "[No se pudo iniciar " + Folder() + "/unrunnable/ffplay]"},
      {"a play that ended well", ffplay, "dummy", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FfmpegTools::State().FfplayPath = c.player;
    // "nonesuch" leaves SDL no display it can use, so ffplay fails to start its screen and ends
    // with code 1.
    qputenv("SDL_VIDEODRIVER", c.videoDriver);
    QString shown;
    When(Ended, [&] {
      shown = PlayerWindow::Instance()->playerOutput->toPlainText();
      PlayerWindow::Instance()->close();
    });
    Player::PlayFile({sound}, "-autoexit");
    const QString last = shown.split('\n').last();
    if (c.lastLine.isEmpty()) {
      // A play that ended well ends without a bracketed note as its last line.
      EXPECT_FALSE(last.startsWith('[')) << shown.toStdString();
    } else {
      EXPECT_EQ(last, c.lastLine) << shown.toStdString();
    }
  }
  // Restores the player setup that the loop changed through SDL_VIDEODRIVER.
  UseSilentPlayer();
}

// ffplay ends with code 0 when it cannot open its file: the window says below
// its output that it could not play it, with its words, and the next play of
// a file it can read ends without such a line.
TEST_F(PlayerTest, APlayerThatCannotOpenItsFileSaysSoBelowItsOutput) {
  // Text that is not a sound: ffplay cannot open it, yet it still ends with code 0.
  const QString unreadable = WriteFile("bad.wav", "not a sound at all");
  const QString sound = Make("a.wav", {"-f", "lavfi", "-i", "sine=d=0.2"});
  QString shown;
  When(Ended, [&] {
    shown = PlayerWindow::Instance()->playerOutput->toPlainText();
    PlayerWindow::Instance()->close();
  });
  Player::PlayFile({unreadable}, "-nodisp -autoexit");
  EXPECT_TRUE(
      shown.endsWith(QString::fromUtf8("[ffplay no pudo abrir lo que debía reproducir y dijo:\n") +
                     unreadable + ": Invalid data found when processing input]"))
      << shown.toStdString();

  // Cleared so the check below reads only the second play's output.
  shown.clear();
  When(Ended, [&] {
    shown = PlayerWindow::Instance()->playerOutput->toPlainText();
    PlayerWindow::Instance()->close();
  });
  Player::PlayFile({sound}, "-nodisp -autoexit");
  EXPECT_FALSE(shown.isEmpty());
  // The readable file leaves no "[ffplay" note behind it.
  EXPECT_FALSE(shown.contains('[' + QString::fromUtf8("ffplay"))) << shown.toStdString();
}

// Once ffplay has quit, the window takes the keyboard back from the player's
// own window, and Escape closes it: a keyboard user needs no mouse.
TEST_F(PlayerTest, AnEndedPlayTakesTheKeyboardAndEscapeClosesIt) {
  const QString sound = Make("a.wav", {"-f", "lavfi", "-i", "sine=d=1"});
  bool focused = false;
  bool closedByEscape = false;
  When(Ended, [&] {
    PlayerWindow* player = PlayerWindow::Instance();
    // Focus comes back from ffplay's own window only after it quits, so this polls for it instead
    // of reading it once.
    focused = WaitFor([player] { return player->playerOutput->hasFocus(); });
    QTest::keyClick(player->playerOutput, Qt::Key_Escape);
    closedByEscape = !player->isVisible();
    // If Escape did not close the window, this closes it, so PlayFile returns either way.
    player->close();
  });
  Player::PlayFile({sound}, "-nodisp -autoexit");
  EXPECT_TRUE(focused);
  EXPECT_TRUE(closedByEscape);
  EXPECT_EQ(PlayerWindow::Instance(), nullptr);
}

TEST_F(PlayerTest, ClosingWhilePlayingIsRefusedAndDetenerStopsFfplay) {
  const QString marker = Folder() + "/args";
  // The script writes its arguments one per line to the marker file, prints "playing", then execs
  // sleep 600 so that the sleep itself is the process Detener must end.
  FfmpegTools::State().FfplayPath = FakeFfplay("printf '%s\\n' \"$@\" > \"" + marker.toUtf8() +
                                               "\"\necho playing\nexec sleep 600\n");
  ScriptedDialogs dialogs;
  // First the message refusing the close, then the usage box, answered with Ok.
  dialogs.ExpectMessage().Expect(Dialogs::Kind::Message, Dialogs::Button::Ok);
  When(
      [] {
        // Waiting for exactly "playing" makes sure the script has already written its arguments
        // before the window is touched.
        return Playing() && PlayerWindow::Instance()->playerOutput->toPlainText() == "playing";
      },
      [&] {
        PlayerWindow* player = PlayerWindow::Instance();
        // Closing while the play runs is refused with a message, Help shows the usage box, and
        // Detener ends the sleep.
        player->close();
        EXPECT_TRUE(player->isVisible()) << "the close was refused";
        player->helpButton->click();
        player->stopButton->click();
      });
  When(Ended, [] { PlayerWindow::Instance()->close(); });
  // The play outlasts the test: only Detener can end it.
  const HangGuard guard("a play that only Detener can end", 120000);
  // No such file exists; the script only records its name, which must arrive as one argument,
  // quote and $(here) included.
  Player::PlayFile({Folder() + "/it's $(here).mkv"}, "-x 320");
  ASSERT_EQ(dialogs.Shown().size(), 2);
  EXPECT_EQ(dialogs.Shown()[0].text, "Detenga el proceso antes de salir");
  EXPECT_EQ(dialogs.Shown()[1].title, "ffplay usage");
  EXPECT_EQ(dialogs.Shown()[1].style,
            (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Information}));
  EXPECT_EQ(dialogs.Shown()[1].text, PlayerWindow::UsageText());
  EXPECT_TRUE(dialogs.Shown()[1].text.startsWith("<Keypad>\n\nQ/ESC: quit\nP/SPACE: pause\n"));
  EXPECT_TRUE(dialogs.Shown()[1].text.endsWith(
      "\n\n<Mouse>\n\nMouse click: seek to percentage in file corresponding to fraction of width"));
  QFile args(marker);
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  // "-x 320" arrives as two arguments, followed by -i and the file name as a third and fourth.
  EXPECT_EQ(args.readAll(), "-x\n320\n-i\n" + Folder().toUtf8() + "/it's $(here).mkv\n");
}

TEST_F(PlayerTest, APairPlaysThroughFfmpegAndDetenerOnlyExplains) {
  const QString sound = Make("a.wav", {"-f", "lavfi", "-i", "sine=d=1"});
  const QString video =
      Make("v.mkv", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-t", "1"});
  const QString received = Folder() + "/received.mkv";
  const QString release = Folder() + "/release";
  const QString finished = Folder() + "/finished";
  // The script copies its stdin to received, prints "received", waits until the release file
  // exists, then touches finished, so the play lasts exactly as long as the test lets it.
  FfmpegTools::State().FfplayPath = FakeFfplay(
      "cat > \"" + received.toUtf8() + "\"\necho received\n" + "while [ ! -e \"" +
      release.toUtf8() + "\" ]; do sleep 0.02; done\n" + "touch \"" + finished.toUtf8() + "\"\n");
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  When(
      [] {
        return Playing() && PlayerWindow::Instance()->playerOutput->toPlainText() == "received";
      },
      [&] {
        EXPECT_TRUE(Player::State().PipeMode);
        // In pipe mode Detener only shows the message; creating the release file is what lets the
        // script end.
        PlayerWindow::Instance()->stopButton->click();
        EXPECT_TRUE(Playing()) << "Detener does not stop a piped play";
        QFile(release).open(QIODevice::WriteOnly);
      });
  When(Ended, [] { PlayerWindow::Instance()->close(); });
  Player::PlayFile({sound, video}, "");
  EXPECT_EQ(
      dialogs.Messages(),
      QStringList{"Para detener el proceso cierre la ventana de ffplay ó finalice ffplay desde "
                  "el administrador de tareas"});
  // PipeMode is set only while the piped play lasts.
  EXPECT_FALSE(Player::State().PipeMode);
  EXPECT_TRUE(QFile::exists(finished)) << "ffplay ran to its own end";
  QFile stream(received);
  ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
  EXPECT_TRUE(stream.read(4) == QByteArray::fromHex("1a45dfa3")) << "a Matroska stream arrived";
  // One 160x120 yuv420p frame is 160*120*3/2 = 28800 bytes, so more than 288000 bytes means at
  // least ten frames, which is one second at rate 10.
  EXPECT_GT(stream.size(), 160 * 120 * 3 / 2 * 10) << "ten raw frames or more";
}

// A pair plays as ffmpeg feeding ffplay, and the player ends well even when
// it got nothing: a failure of either tool is told below the output, with
// the last lines the failed tool printed, but not ffmpeg's broken pipe after
// the player was closed first.
TEST_F(PlayerTest, APairTellsAFailureOfEitherToolButNotAPlayerClosedFirst) {
  // Both tools fail in the first three cases. In the fourth, the player reads 100000 bytes and
  // exits, which leaves ffmpeg writing to a closed pipe; that must give no note, like the play
  // that reads everything.
  const QString sound = Make("a.wav", {"-f", "lavfi", "-i", "sine=d=1"});
  const QString video =
      Make("v.mkv", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-t", "1"});
  const QString unreadable = WriteFile("bad.wav", "not a sound at all");
  const QString ffplay = FfmpegTools::State().FfplayPath;
  const QString ffmpeg = FfmpegTools::State().FfmpegPath;
  struct Case {
    const char* name;
    QString audio;
    QString ffmpeg;
    QString player;
    const char* videoDriver;
    QString note;  // its first line; "" for none
    QString said;  // a line of what the failed tool printed
  } cases[] = {
      {"ffmpeg cannot read a file", unreadable, ffmpeg, ffplay, "dummy",
       QString::fromUtf8("[ffmpeg terminó con el código 1 y dijo:"),
       unreadable + ": Invalid data found when processing input"},
      {"ffmpeg killed by a signal", sound, WriteTool("killed/ffmpeg", "kill -SEGV $$\n"), ffplay,
       "dummy", QString::fromUtf8("[ffmpeg terminó con el código 139]"), ""},
      {"ffplay without a screen it can use", sound, ffmpeg, ffplay, "nonesuch",
       QString::fromUtf8("[ffplay terminó con el código 1 y dijo:"), ""},
      {"the player closed before the end", sound, ffmpeg,
       FakeFfplay("head -c 100000 > /dev/null\necho closed\n"), "dummy", "", ""},
      {"played to its end", sound, ffmpeg, FakeFfplay("cat > /dev/null\necho played\n"), "dummy",
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FfmpegTools::State().FfmpegPath = c.ffmpeg;
    FfmpegTools::State().FfplayPath = c.player;
    qputenv("SDL_VIDEODRIVER", c.videoDriver);
    QString shown;
    When(Ended, [&] {
      shown = PlayerWindow::Instance()->playerOutput->toPlainText();
      PlayerWindow::Instance()->close();
    });
    Player::PlayFile({c.audio, video}, "");
    // The note may be followed by the lines the failed tool printed, so the whole output must end
    // with the closing bracket.
    const QStringList lines = shown.split('\n');
    if (c.note.isEmpty()) {
      EXPECT_FALSE(shown.contains(QString::fromUtf8("terminó con el código")))
          << shown.toStdString();
      // A play without a note has nothing more to check.
      continue;
    }
    EXPECT_TRUE(lines.contains(c.note)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(']')) << shown.toStdString();
    if (!c.said.isEmpty()) {
      EXPECT_TRUE(shown.contains(c.said)) << shown.toStdString();
    }
  }
  // Restores the player setup after the SDL_VIDEODRIVER changes.
  UseSilentPlayer();
}

// A player started beside the windows that fails later says so, with what it
// printed, whether it ends with a code or, unable to open its file, well;
// one that could not start says that. ffplay's refresh may print its status
// line once more after the error line, as a loaded machine lets it: the
// failure is told all the same, without that line.
TEST_F(PlayerTest, APlayerBesideTheWindowsThatFailsSaysSo) {
  const QString sound = Make("a.wav", {"-f", "lavfi", "-i", "sine=d=0.2"});
  const QString unreadable = WriteFile("bad.wav", "not a sound at all");
  const QString ffplay = FfmpegTools::State().FfplayPath;
  // With the arguments -nodisp -autoexit -i and the file, $4 is the file, so this prints ffplay's
  // error line for it and then a status line ending in \r\n, which must not become the told
  // failure's last line.
  const QString statusAfterError = WriteTool(
      "late status/ffplay",
      "echo \"$4: Invalid data found when processing input\" >&2\n"
      "printf '    nan    :  0.000 fd=   0 aq=    0KB vq=    0KB sq=    0B f=0/0   \\r\\n' >&2\n");
  struct Case {
    const char* name;
    QString player;
    QStringList arguments;
    QString firstLine;
    QString lastLine;
  } cases[] = {
      {"an option ffplay does not know", ffplay,
       {"-nodisp", "-autoexit", "-nosuchoption", "1", sound},
       QString::fromUtf8("ffplay terminó con el código 1 y dijo:"),
       "Failed to set value '1' for option 'nosuchoption': Option not found"},
      {"a file ffplay cannot read", ffplay,
       {"-nodisp", "-autoexit", "-i", unreadable},
       QString::fromUtf8("ffplay no pudo abrir lo que debía reproducir y dijo:"),
       unreadable + ": Invalid data found when processing input"},
      {"a file ffplay cannot read, its status line after the error", statusAfterError,
       {"-nodisp", "-autoexit", "-i", unreadable},
       QString::fromUtf8("ffplay no pudo abrir lo que debía reproducir y dijo:"),
       unreadable + ": Invalid data found when processing input"},
  };
  // Heard as the window hears it, after this test's locals may be gone.
  auto troubles = std::make_shared<QList<Player::CompanionTrouble>>();
  // Each trouble is appended to the shared list, which is cleared at the start of every case, so
  // first() is that case's trouble.
  const Player::TellTrouble heard = [troubles](const Player::CompanionTrouble& trouble) {
    *troubles << trouble;
  };
  // The companions run beside the windows belong to owner; EndCompanions(&owner) ends them below.
  QObject owner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    troubles->clear();
    ASSERT_TRUE(Player::PlayBeside({c.player, c.arguments}, &owner, heard));
    ASSERT_TRUE(WaitFor([troubles] { return !troubles->isEmpty(); }));
    // Each of these players did start and failed afterwards, so started is true and failure holds
    // what it printed.
    EXPECT_TRUE(troubles->first().started);
    EXPECT_EQ(troubles->first().program, c.player);
    const QStringList said = troubles->first().failure.split('\n');
    EXPECT_EQ(said.first(), c.firstLine);
    EXPECT_EQ(said.last(), c.lastLine);
  }
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  // The told failure is shown as it is, with the Stop icon.
  Player::ShowCompanionTrouble(troubles->first());
  ASSERT_EQ(dialogs.Shown().size(), 1);
  EXPECT_EQ(dialogs.Shown()[0].style.icon, Dialogs::Icon::Stop);
  EXPECT_EQ(dialogs.Shown()[0].text, troubles->first().failure);

  troubles->clear();
  EXPECT_FALSE(Player::PlayBeside({Folder() + "/none/ffplay", {sound}}, &owner, heard));
  // Read without waiting: a player that cannot start is told before PlayBeside returns, with
  // started false and no output.
  ASSERT_EQ(*troubles, (QList<Player::CompanionTrouble>{{Folder() + "/none/ffplay", false, ""}}));
  dialogs.ExpectMessage();
  Player::ShowCompanionTrouble(troubles->first());
  ASSERT_EQ(dialogs.Shown().size(), 2);
  EXPECT_EQ(dialogs.Shown()[1].text, "No se pudo iniciar " + Folder() + "/none/ffplay");

  // One that plays its file to the end, or that its owner ends (ffplay ends
  // with code 123 on SIGTERM), says nothing.
  troubles->clear();
  // Finds the new ffplay's process by comparing the child processes before and after the start;
  // exactly one must be new.
  auto playBeside = [&owner, &heard](const QStringList& arguments) {
    const QList<qint64> before = ChildProcesses("ffplay");
    EXPECT_TRUE(Player::PlayBeside({FfmpegTools::State().FfplayPath, arguments}, &owner, heard));
    QList<qint64> started = ChildProcesses("ffplay");
    for (const qint64 pid : before) started.removeAll(pid);
    EXPECT_EQ(started.size(), 1);
    return started.value(0);
  };
  const qint64 played = playBeside({"-nodisp", "-autoexit", "-i", sound});
  // Gone from the process table once the program has heard its end.
  EXPECT_TRUE(WaitFor([played] { return ProcessState(played).isEmpty(); }));
  // A sine source without duration or -autoexit plays without end, so only EndCompanions stops it.
  const qint64 ended = playBeside({"-nodisp", "-f", "lavfi", "-i", "sine"});
  ToolRunner::EndCompanions(&owner);
  EXPECT_TRUE(WaitFor([ended] { return ProcessState(ended).isEmpty(); }));
  // Neither ending, played through or ended by its owner, was told as a trouble.
  EXPECT_TRUE(troubles->isEmpty());
}

// A pair whose ffmpeg never feeds the player (deaf to SIGTERM, with a child
// of its own): no ffplay window comes, "Detener" only explains, and the
// player window's close box ends ffmpeg, its child and ffplay, and closes.
TEST_F(PlayerTest, APairWhoseFfmpegHangsEndsWithTheCloseBox) {
  FfmpegTools::State().FfmpegPath = WriteStubbornTool("tools/ffmpeg");
  QList<qint64> tools;
  bool stayed = false;
  When(
      [] {
        // Wait until the ffmpeg script's sleep child and ffplay are both running, so all three
        // processes exist when the window is closed.
        return Playing() && !ChildProcesses("sleep").isEmpty() &&
               !ChildProcesses("ffplay").isEmpty();
      },
      [&] {
        // Collected before the close so that AllEnd can check afterwards that every one of them
        // ended.
        tools = GroupsOf(ChildProcesses("sleep") + ChildProcesses("ffplay"));
        PlayerWindow::Instance()->close();
        // The close box is not refused here: it ends the tools, and the window stays shown until
        // they are gone.
        stayed = PlayerShown();
      });
  {
    // The guard covers only PlayFile, which returns once the window has closed.
    const HangGuard guard("a piped play whose ffmpeg never answers");
    Player::PlayFile({Folder() + "/a.wav", Folder() + "/v.mkv"}, "");
  }
  EXPECT_TRUE(stayed);
  EXPECT_EQ(tools.size(), 3) << "ffmpeg, its child and ffplay";
  EXPECT_TRUE(AllEnd(tools));
  EXPECT_EQ(PlayerWindow::Instance(), nullptr);
  // PipeMode is cleared even when the pair ends through the close box.
  EXPECT_FALSE(Player::State().PipeMode);
}

TEST_F(PlayerTest, ClosingTheProgramEndsThePlayer) {
  QList<qint64> players;
  When([] { return Playing() && !ChildProcesses("ffplay").isEmpty(); },
       [&] {
         players = ChildProcesses("ffplay");
         // Ends every run, as closing the program does; the Ended callback then closes the window.
         ToolRunner::EndAll();
       });
  When(Ended, [] { PlayerWindow::Instance()->close(); });
  // A test source without -autoexit never ends on its own, so only EndAll stops ffplay.
  Player::PlayFile({}, "-f lavfi -i testsrc=size=160x120:rate=10");
  ASSERT_EQ(players.size(), 1);
  EXPECT_TRUE(AllEnd(players));
}

}  // namespace
