/*
 * A window that runs one play pipeline and shows its console output. Play builds the window on its
 * own stack frame, queues RunPlay for the first turn of the event loop and runs the window
 * modally; RunPlay runs the pipeline through ToolRunner with playing_ set. While playing_ is true,
 * Escape and the close box are refused, and Stop either asks the runner to stop or, in pipe mode,
 * only explains. After the run, both buttons are disabled and the output stays to be read.
 */
#include "gui/frame/PlayerWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "core/frame/Player.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/Dialogs.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/ground/ConsoleBox.h"
#include "gui/ground/ModalWindow.h"
#include "gui/ground/ToolWait.h"
#include "gui/ground/WidgetFactory.h"
#include "gui/lang/Translators.h"

using WidgetFactory::Named;

namespace {
// QPointer clears itself when the window it points at is destroyed, so Instance then answers null.
QPointer<PlayerWindow> g_instance;
}  // namespace

PlayerWindow::PlayerWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  g_instance = this;
  setObjectName("Form18");
  setWindowTitle("Player");
  CreateControls();
  WireControls();
  Load();
}

PlayerWindow::~PlayerWindow() = default;

PlayerWindow* PlayerWindow::Instance() { return g_instance.data(); }

void PlayerWindow::Play(const Player::PlayCommand& command) {
  // The window lives on this stack frame and the queued lambda holds references to it and to
  // command, so both must outlive the modal run.
  PlayerWindow window;
  // The play starts once the window is up, inside the modal wait.
  QTimer::singleShot(0, &window, [&window, &command] { window.RunPlay(command); });
  ModalWindow::Run(&window);
}

void PlayerWindow::RunPlay(const Player::PlayCommand& command) {
  // In pipe mode "Detener" only explains, and ffmpeg may never feed the
  // player (a hung mount), so that no player window comes to be closed: this
  // window's close box then ends both.
  std::optional<ToolWait> pipeWait;
  if (command.pipeMode) pipeWait.emplace(this);
  // While this is set, Escape, the close box and Stop act differently.
  playing_ = true;
  const ToolRunner::RunOutcome run =
      ToolRunner::RunCaptured({.pipeline = command.pipeline,
                               .workDir = command.workDir,
                               .show = ToolRunner::BoxSink(playerOutput, true),
                               .displayMode = ConsoleText::Display::ReplaceByVisibleChunk});
  // Cleared before any message or close, so the window may be closed whatever the run's result.
  playing_ = false;
  // Pipe mode is reset in the shared player state once the run ends, whatever its result.
  Player::State().PipeMode = false;
  if (run.result == ToolRunner::RunResult::Busy) {
    // Another tool took the runner while the window came up: nothing plays.
    Lang::MsgAnotherToolRunning();
    // This close is allowed because playing_ is already false.
    close();
    return;
  }
  // An empty string means there is nothing to tell; otherwise the note goes into the output box.
  const QString failure = Player::PlayFailure(command, run);
  if (!failure.isEmpty()) ToolRunner::ShowNote(playerOutput, failure);
  // Nothing plays any more, so Stop and the usage help are turned off.
  stopButton->setEnabled(false);
  helpButton->setEnabled(false);
  activateWindow();
  playerOutput->setFocus();
}

void PlayerWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes only when idle; during a play it goes on to the base handler.
  if (event->key() == Qt::Key_Escape && !playing_) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

QString PlayerWindow::UsageText() {
  return QStringList{"<Keypad>",
                     "",
                     "Q/ESC: quit",
                     "P/SPACE: pause",
                     "A: change audio track",
                     "V: change video track",
                     "T: change subtitle track",
                     "W: show waves",
                     "S: next frame",
                     "RIGTH: seek forward 10 seconds",
                     "LEFT: seek backward 10 seconds",
                     "UP: seek forward 1 minute",
                     "DOWN: seek backward 1 minute",
                     "PAGE DOWN: previous chapter",
                     "PAGE UP: next chapter",
                     "",
                     "<Mouse>",
                     "",
                     "Mouse click: seek to percentage in file corresponding to fraction of width"}
      .join('\n');
}

void PlayerWindow::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  playerOutput = Named(new QPlainTextEdit(this), "Text1");
  playerOutput->setReadOnly(true);
  layout->addWidget(playerOutput);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  stopButton = Named(new QPushButton(this), "Command1");
  buttons->addWidget(stopButton);
  helpButton = Named(new QPushButton(this), "Command2");
  buttons->addWidget(helpButton);
  layout->addLayout(buttons);
  resize(480, 160);
}

void PlayerWindow::WireControls() {
  connect(stopButton, &QPushButton::clicked, this, &PlayerWindow::Stop);
  connect(helpButton, &QPushButton::clicked, this, &PlayerWindow::ShowUsage);
}

void PlayerWindow::Load() { Lang::TranslatePlayerWindow(); }

void PlayerWindow::Stop() {
  // A press while idle does nothing.
  if (!playing_) return;
  // In pipe mode the runner is not asked to stop; the user only gets told how to stop ffplay.
  if (Player::State().PipeMode) {
    Lang::MsgHowToStopFfplay();
  } else {
    ToolRunner::RequestStop();
  }
}

void PlayerWindow::ShowUsage() {
  Dialogs::MsgBox(UsageText(), {Dialogs::Buttons::Ok, Dialogs::Icon::Information}, "ffplay usage");
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
  // A close while playing is refused with a message, and the window stays until the run ends.
  if (playing_) {
    Lang::MsgStopBeforeExit();
    event->ignore();
    return;
  }
  event->accept();
}
