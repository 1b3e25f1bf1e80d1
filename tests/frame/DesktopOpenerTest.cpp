#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "Children.h"
#include "HangGuard.h"
#include "TestEnv.h"
#include "core/app/AppState.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/ProgramHelp.h"
#include "core/ground/DesktopOpener.h"
#include "gui/app/MainWindow.h"
#include "gui/frame/AboutBox.h"

namespace {

// What the user is told to install: the opener and a program, or the program alone.
const QString kNoOpenerNoViewer =
    "Ningún programa pudo abrir \"%1\". Instale xdg-utils y un visor de PDF";
const QString kNoOpenerNoBrowser =
    "Ningún programa pudo abrir \"%1\". Instale xdg-utils y un navegador web";
const QString kNoOpenerNoFileManager =
    "Ningún programa pudo abrir el directorio \"%1\". Instale xdg-utils y un administrador de "
    "archivos";
const QString kNoViewer = "Ningún programa pudo abrir \"%1\". Instale un visor de PDF";
const QString kNoBrowser = "Ningún programa pudo abrir \"%1\". Instale un navegador web";
const QString kNoFileManager =
    "Ningún programa pudo abrir el directorio \"%1\". Instale un administrador de archivos";

using Dialogs::OpenFailure;

class DesktopOpenerTest : public TestEnv {
 protected:
  // A machine set up by the README alone: xdg-open knows of no desktop, finds
  // no program in the empty XDG folders, and the browser it is given fails.
  void BareDesktop() const {
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
          "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
          "LXQT_SESSION_CONFIG", "DBUS_SESSION_BUS_ADDRESS"})
      qunsetenv(name);
    for (const char* name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
      const QString path = Folder() + "/env/" + name;
      QDir().mkpath(path);
      qputenv(name, path.toUtf8());
    }
    qputenv("BROWSER", "false");
  }

  static bool HasRealOpener() { return !QStandardPaths::findExecutable("xdg-open").isEmpty(); }

  // Puts a stand-in xdg-open first on PATH. It adds a line "<number of its
  // arguments>|<first argument>" to Opened() and then runs the lines then.
  void FakeOpener(const QByteArray& then) const {
    const QString path =
        WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" +
                                      OpenedPath().toUtf8() + "'\n" + then);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    qputenv("PATH", Folder().toUtf8() + "/bin:" + qgetenv("PATH"));
  }
  QString OpenedPath() const { return Folder() + "/opened"; }
  QStringList Opened() const {
    QFile file(OpenedPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  static bool OpenersRunning() {
    for (const QProcess* opener : DesktopOpener::State().Openers.findChildren<QProcess*>()) {
      if (opener->state() != QProcess::NotRunning) return true;
    }
    return false;
  }
};

// Each target is told apart by what it needs: a PDF viewer, a web browser, a
// file manager; xdg-utils is named only where xdg-open is not on the PATH.
TEST_F(DesktopOpenerTest, OnABareDesktopTheUserIsToldToInstallOnlyWhatIsMissing) {
  if (!HasRealOpener()) GTEST_SKIP() << "xdg-open is not installed";
  BareDesktop();
  const QString document = WriteFile("a b 'c'.pdf", "%PDF-1.4\n");
  const QString address = "https://quillmoor.example.org/";
  const QString folder = Folder() + "/out put";
  QDir().mkpath(folder);
  const QByteArray withOpener = qgetenv("PATH");
  const QByteArray withoutOpener = (Folder() + "/empty").toUtf8();
  const struct {
    QByteArray path;
    QString document, address, folder;
  } cases[] = {
      {withOpener, kNoViewer, kNoBrowser, kNoFileManager},
      {withoutOpener, kNoOpenerNoViewer, kNoOpenerNoBrowser, kNoOpenerNoFileManager},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    qputenv("PATH", c.path);
    ScriptedDialogs dialogs;
    dialogs.OpenOnDesktop();
    QStringList expected;
    for (const auto& [target, message] :
         {std::pair{document, c.document}, std::pair{address, c.address},
          std::pair{folder, c.folder}}) {
      dialogs.ExpectMessage();
      DesktopServices::ShellOpen(target);
      expected << message.arg(target);
      ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().size() == expected.size(); }))
          << target.toStdString();
    }
    EXPECT_EQ(dialogs.Messages(), expected);
    EXPECT_EQ(dialogs.Shown()[1].style,
              (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Stop}));
  }
}

// xdg-open's statuses 1 to 4 are its failures, each one of an opener that
// ran; the target reaches it as one argument, whatever its name holds.
TEST_F(DesktopOpenerTest, TheOpenersExitStatusTellsWhetherAProgramTookTheTarget) {
  const QString target = WriteFile("a b 'c' \"d\" $(touch pwned).pdf", "%PDF-1.4\n");
  const QString status = Folder() + "/status";
  FakeOpener("exit \"$(cat '" + status.toUtf8() + "')\"\n");
  const struct {
    const char* status;
    bool failed;
  } cases[] = {{"0", false}, {"1", true}, {"2", true}, {"3", true}, {"4", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    WriteFile("status", c.status);
    QList<OpenFailure> failures;
    DesktopOpener::Open(target, [&failures](OpenFailure why) { failures << why; });
    ASSERT_TRUE(WaitFor([] { return !OpenersRunning(); }));
    EXPECT_EQ(failures, c.failed ? QList{OpenFailure::NoProgram} : QList<OpenFailure>());
  }
  EXPECT_EQ(Opened(), QStringList(std::size(cases), "1|" + target));
  EXPECT_FALSE(QFile::exists(Folder() + "/pwned"));
  EXPECT_FALSE(QFile::exists("pwned"));
}

TEST_F(DesktopOpenerTest, AMissingOpenerIsAFailureOfItsOwn) {
  qputenv("PATH", (Folder() + "/empty").toUtf8());
  QList<OpenFailure> failures;
  DesktopOpener::Open(Folder(), [&failures](OpenFailure why) { failures << why; });
  ASSERT_TRUE(WaitFor([&failures] { return !failures.isEmpty(); }));
  EXPECT_EQ(failures, QList{OpenFailure::NoOpener});
}

// On a bare desktop xdg-open runs the program it found until that program is
// closed: the windows go on meanwhile, and a failure told at the end is shown.
TEST_F(DesktopOpenerTest, AnOpenerThatStaysRunningHoldsNoWindowUpAndItsLateFailureIsTold) {
  const QString go = Folder() + "/go";
  FakeOpener("while [ ! -e '" + go.toUtf8() + "' ]; do sleep 0.05; done\nexit 4\n");
  MainWindow main;
  ScriptedDialogs dialogs;
  dialogs.OpenOnDesktop();
  {
    HangGuard guard("help and donation pressed while their openers run");
    main.programHelpAction->trigger();
    main.donateAction->trigger();
  }
  ASSERT_TRUE(WaitFor([&] { return Opened().size() == 2; }));
  EXPECT_TRUE(OpenersRunning());
  EXPECT_TRUE(dialogs.Messages().isEmpty()) << "nothing is told while the openers run";

  dialogs.ExpectMessage().ExpectMessage();
  WriteFile("go", "");
  ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().size() == 2; }));
  QStringList messages = dialogs.Messages();
  messages.sort();
  EXPECT_EQ(messages, (QStringList{kNoViewer.arg(ProgramHelp::HelpDocumentPath()),
                                   kNoBrowser.arg(ProgramHelp::DonationPage)}));
}

TEST_F(DesktopOpenerTest, OpenersStillRunningWhenTheProgramEndsAreStoppedWithoutAWord) {
  FakeOpener("while true; do sleep 0.05; done\n");
  bool failed = false;
  qint64 pid = 0;
  {
    AppState program;
    DesktopOpener::Open(Folder(), [&failed](OpenFailure) { failed = true; });
    ASSERT_TRUE(WaitFor([&] { return Opened().size() == 1; }));
    pid = DesktopOpener::State().Openers.findChild<QProcess*>()->processId();
    ASSERT_GT(pid, 0);
  }
  EXPECT_FALSE(ProcessLives(pid));
  QCoreApplication::processEvents();
  EXPECT_FALSE(failed);
}

// "Ayuda de este programa" and "Donar / Donate", from the main window and the
// about box, with the real xdg-open on a machine set up by the README alone.
TEST_F(DesktopOpenerTest, HelpAndDonationOnABareDesktopNameTheDocumentAndTheAddress) {
  if (!HasRealOpener()) GTEST_SKIP() << "xdg-open is not installed";
  BareDesktop();
  MainWindow main;
  AboutBox about(&main);
  ScriptedDialogs dialogs;
  dialogs.OpenOnDesktop();
  const std::function<void()> presses[] = {[&] { main.programHelpAction->trigger(); },
                                           [&] { main.donateAction->trigger(); },
                                           [&] { about.donateButton->click(); }};
  for (qsizetype told = 1; const auto& press : presses) {
    dialogs.ExpectMessage();
    press();
    ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().size() == told; }));
    ++told;
  }
  const QString document = Folder() + "/appfiles/doc.pdf";
  EXPECT_EQ(dialogs.Messages(),
            (QStringList{kNoViewer.arg(document), kNoBrowser.arg(ProgramHelp::DonationPage),
                         kNoBrowser.arg(ProgramHelp::DonationPage)}));
  EXPECT_TRUE(QFile::exists(document)) << "kept to be opened by hand";
}

}  // namespace
