/*
 * Gives each test a temporary folder that serves as the program folder and as HOME and the XDG
 * folders, and writes shell-script tools into it. It also answers the program's dialogs from a
 * script. SetUp must run before any of this, and TearDown clears the program folder again. The
 * event-loop helpers poll with QTimers, so a test can act while the code under test spins its own
 * loop. WhileItsViewerRuns and WhileAnotherToolRuns build on WhenReady to step in while ToolRunner
 * is busy.
 */
#include "TestEnv.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "core/ground/ConsoleText.h"
#include "core/ground/DesktopOpener.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/ToolRunner.h"
#include "gui/frame/TextViewerWindow.h"

void TestEnv::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  ProgramFolder::SetForTests(dir_.path());
  ToolRunner::Reset();
  // Each variable gets its own folder, so HOME becomes <dir>/env/HOME. mkpath runs before qputenv,
  // so the folder already exists when anything reads the variable.
  for (const char* name :
       {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const QString path = dir_.path() + "/env/" + name;
    QDir().mkpath(path);
    qputenv(name, path.toUtf8());
  }
  // The sound server's client keeps its sockets there only when no one else
  // can enter it; otherwise it leaves a folder of its own in /tmp.
  QFile::setPermissions(dir_.path() + "/env/XDG_RUNTIME_DIR",
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestEnv::TearDown() { ProgramFolder::SetForTests(QString()); }

// The open is only checked with EXPECT. A failed open records a failure, writes nothing and still
// returns the path.
QString TestEnv::WriteFile(const QString& relative, const QByteArray& bytes) const {
  const QString path = dir_.path() + "/" + relative;
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
  return path;
}

QString TestEnv::WriteWaitingTool(const QString& relative, const QString& go,
                                  const QByteArray& then) const {
  // The script checks every 0.05 s whether go exists. Once the test creates go, the script runs
  // the lines in then.
  const QString path = WriteFile(
      relative, "#!/bin/sh\nwhile [ ! -e '" + go.toUtf8() + "' ]; do sleep 0.05; done\n" + then);
  QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
  return path;
}

QString TestEnv::WriteNeverEndingTool(const QString& relative) const {
  // exec replaces the shell, so the process left running is the sleep itself.
  const QString path = WriteFile(relative, "#!/bin/sh\nexec sleep 1000000\n");
  QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
  return path;
}

QString TestEnv::WriteStubbornTool(const QString& relative) const {
  // An ignored SIGTERM stays ignored across fork and exec, so both the background sleep and the
  // exec'd one ignore it.
  const QString path =
      WriteFile(relative, "#!/bin/sh\ntrap '' TERM\nsleep 1000000 &\nexec sleep 1000000\n");
  QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
  return path;
}

QString TestEnv::WriteTool(const QString& relative, const QByteArray& body) const {
  const QString path = WriteFile(relative, "#!/bin/sh\n" + body);
  QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
  return path;
}

// This follows from XDG_DATA_HOME as SetUp sets it.
QString TestEnv::TrashFiles() const { return dir_.path() + "/env/XDG_DATA_HOME/Trash/files"; }

// While this object lives, every dialog goes through Respond and Open below.
ScriptedDialogs::ScriptedDialogs() { Dialogs::SetResponder(this); }

ScriptedDialogs::~ScriptedDialogs() {
  Dialogs::SetResponder(nullptr);
  EXPECT_TRUE(script_.isEmpty()) << script_.size() << " scripted dialog(s) never shown";
}

ScriptedDialogs& ScriptedDialogs::Expect(Dialogs::Kind kind, Dialogs::Answer answer) {
  script_.append({kind, std::move(answer)});
  return *this;
}

Dialogs::Answer ScriptedDialogs::Respond(const Dialogs::Request& request) {
  shown_.append(request);
  // Answers are used in script order. A kind mismatch leaves the scripted entry in place, so it is
  // still waiting for the next dialog.
  if (script_.isEmpty() || script_.first().first != request.kind) {
    ADD_FAILURE() << "unexpected dialog: " << request.text.toStdString();
    return Dialogs::Cancelled(request.kind);
  }
  return script_.takeFirst().second;
}

void ScriptedDialogs::Open(const Dialogs::Request& request, Dialogs::OpenFailed failed) {
  // Without OpenOnDesktop, the base responder handles the open and nothing is added to shown_.
  if (!openOnDesktop_) {
    Dialogs::Responder::Open(request, std::move(failed));
    return;
  }
  shown_.append(request);
  DesktopOpener::Open(request.text, std::move(failed));
}

QStringList ScriptedDialogs::Messages() const {
  QStringList texts;
  for (const Dialogs::Request& request : shown_) {
    if (request.kind == Dialogs::Kind::Message) texts << request.text;
  }
  return texts;
}

// The timer fires every 10 ms and closes whatever modal window is active. It has no parent, so
// closing stops only when the destructor deletes it.
ModalCloser::ModalCloser(std::function<void(QWidget*)> inspect) : timer_(new QTimer) {
  QObject::connect(timer_, &QTimer::timeout, [this, inspect] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      closed_ << modal->objectName();
      if (inspect) inspect(modal);
      modal->close();
    }
  });
  timer_->start(10);
}

ModalCloser::~ModalCloser() { delete timer_; }

// The timer stops before act runs, so act is called once even if it spins the event loop itself.
// done_ is already true inside act.
WhenReady::WhenReady(std::function<bool()> ready, std::function<void()> act) : timer_(new QTimer) {
  QObject::connect(timer_, &QTimer::timeout, [this, ready, act] {
    if (!ready()) return;
    timer_->stop();
    done_ = true;
    act();
  });
  timer_->start(20);
}

WhenReady::~WhenReady() { delete timer_; }

// The timer has no parent and no owner, so it removes itself with deleteLater once act is due.
void When(std::function<bool()> ready, std::function<void()> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, ready, act] {
    if (!ready()) return;
    poll->stop();
    poll->deleteLater();
    act();
  });
  poll->start(5);
}

// The condition is tested before the limit, so a condition that already holds returns true even
// with a limit of 0.
bool WaitFor(const std::function<bool()>& condition, int limitMs) {
  const QDeadlineTimer limit(limitMs);
  while (!condition()) {
    if (limit.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return true;
}

bool WhileItsViewerRuns(const QString& go, const std::function<void()>& open,
                        const std::function<void()>& act) {
  // The viewer counts as running only while its window exists, is visible and the runner is not
  // idle.
  auto viewerRuns = [] {
    return TextViewerWindow::Instance() && TextViewerWindow::Instance()->isVisible() &&
           ToolRunner::GetState() != ToolRunner::RunState::Idle;
  };
  bool ran = false;
  // ran is read after act, to confirm the command was still running then. Opening go for writing
  // creates it, which lets the waiting script finish before the viewer closes.
  WhenReady pressed(viewerRuns, [&] {
    act();
    ran = viewerRuns();
    QFile(go).open(QIODevice::WriteOnly);
    TextViewerWindow::Instance()->close();
  });
  open();
  // Done is true only if the timer fired during open's own event loop.
  return pressed.Done() && ran;
}

::testing::AssertionResult CloseIsRefusedWhileItsViewerRuns(QWidget* window, const QString& go,
                                                            const std::function<void()>& open) {
  // Exactly one message box is expected, answered Ok.
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  bool closed = true;
  if (!WhileItsViewerRuns(go, open, [&] { closed = window->close(); }))
    return ::testing::AssertionFailure() << "the viewer's command never ran";
  if (closed) return ::testing::AssertionFailure() << "the window closed";
  if (dialogs.Messages() != QStringList{"Detenga el proceso antes de salir"})
    return ::testing::AssertionFailure() << "shown: " << dialogs.Messages().join('|').toStdString();
  return ::testing::AssertionSuccess();
}

// RunCaptured blocks on a 60-second sleep. The WhenReady timer fires inside its wait once the
// runner is busy, and RequestStop ends the sleep. The run must still report Ran.
bool WhileAnotherToolRuns(const std::function<void()>& act) {
  WhenReady pressed([] { return ToolRunner::GetState() != ToolRunner::RunState::Idle; },
                    [&] {
                      act();
                      ToolRunner::RequestStop();
                    });
  const ToolRunner::RunOutcome run =
      ToolRunner::RunCaptured({.pipeline = {{"/bin/sleep", {"60"}}}});
  return run.result == ToolRunner::RunResult::Ran && pressed.Done();
}
