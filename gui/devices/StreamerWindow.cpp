/*
 * Runs the network streamer window. A set-up panel takes the address, the format profile and the
 * repeat count. A streaming panel laid over it shows the address, ffmpeg's console and the stop,
 * watch and pause buttons while Streamer::RunStream runs. ShowStreamer keeps the input arguments
 * in Streamer::State while the window is open and opens the window modally. StreamFileList first
 * writes a concat list and deletes its folder once the window has closed. Each action that starts
 * a tool first asks ToolRunner whether it is free.
 */
#include "gui/devices/StreamerWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/devices/DeviceRun.h"
#include "core/devices/Streamer.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/TextViewer.h"
#include "core/ground/FileServices.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/convert/InputsFailures.h"
#include "gui/devices/DeviceWindowClose.h"
#include "gui/devices/FormatChoiceRow.h"
#include "gui/formats/FormatEditorWindow.h"
#include "gui/frame/PlayerTroubles.h"
#include "gui/ground/ConsoleBox.h"
#include "gui/ground/ModalWindow.h"
#include "gui/ground/WidgetFactory.h"
#include "gui/lang/Translators.h"

namespace {
using WidgetFactory::Named;
// QPointer clears itself when the window is destroyed, so Instance returns nullptr instead of a
// dangling pointer once the window has deleted itself on close.
QPointer<StreamerWindow> g_instance;

// A caption naming the field it stands for (its buddy).
QLabel* Caption(QWidget* parent, const char* name, const QString& text, QWidget* field) {
  auto* caption = Named(new QLabel(text, parent), name);
  caption->setBuddy(field);
  return caption;
}
// None shows nothing, so callers can pass any result through before testing it; each other refusal
// maps to exactly one message.
void ShowRefusal(Streamer::Refusal refusal) {
  using Streamer::Refusal;
  switch (refusal) {
    case Refusal::None:
      return;
    case Refusal::NoFilesInList:
      Lang::MsgNoFilesInList();
      return;
    case Refusal::FfmpegNotFound:
      Lang::MsgFfmpegNotFound();
      return;
    case Refusal::FfplayNotFound:
      Lang::MsgFfplayNotFound();
      return;
    case Refusal::NoAddress:
      Lang::MsgNoAddress();
      return;
    case Refusal::InvalidRepeatCount:
      Lang::MsgInvalidRepeatCount();
      return;
    case Refusal::ExternalCodec:
      Lang::MsgFormatUsesExtCodec();
      return;
    case Refusal::ProfileMissing:
      // The message names no profile.
      Lang::MsgFormatProfileNotFound(QString());
      return;
    case Refusal::ProfileUnreadable:
      Lang::MsgFormatProfileReadError();
      return;
  }
}
}  // namespace

// The instance is recorded before any control exists. WA_DeleteOnClose makes a close destroy the
// window, which ShowStreamer allows for through its QPointer.
StreamerWindow::StreamerWindow() : QWidget(nullptr, Qt::Window) {
  g_instance = this;
  setObjectName("Form15");
  setWindowTitle("Emitir en la red");
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  WireControls();
}

StreamerWindow::~StreamerWindow() = default;

StreamerWindow* StreamerWindow::Instance() { return g_instance.data(); }

void StreamerWindow::ShowStreamer(const QString& inputArgs) {
  // The input arguments live in the shared streamer state, not in the window, and stay there until
  // the window has closed.
  Streamer::State().StreamInputArgs = inputArgs;
  QPointer<StreamerWindow> window = new StreamerWindow;
  window->Load();
  // The wait panel is raised over the set-up panel first. The zero-delay timer runs the address
  // lookup only once an event loop turns, so the panel can be drawn before the lookup. Because the
  // window is the timer's context, the lambda is dropped if the window is gone by then.
  window->waitFrame->show();
  window->waitFrame->raise();
  QTimer::singleShot(0, window, [window] {
    window->FillLocalAddresses();
    window->waitFrame->hide();
  });
  // Run returns once the window has closed. If the close already destroyed the window, the
  // QPointer is null and deleting null does nothing; otherwise the window is deleted here.
  ModalWindow::Run(window);
  delete window.data();
  Streamer::State().StreamInputArgs.clear();
}

// Nothing could be streamed while another tool runs: no list is written and
// no streamer opens.
void StreamerWindow::StreamFileList() {
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  // A refusal and a concat list failure are each shown if present. Empty InputArgs means there is
  // nothing to stream, so no streamer opens.
  const Streamer::ListInput input = Streamer::WriteListInput();
  ShowRefusal(input.Refused);
  Conversion::ShowConcatListFailure(input.List);
  if (input.InputArgs.isEmpty()) return;
  ShowStreamer(input.InputArgs);
  // This runs only after ShowStreamer has returned, so the concat list stays on disk for the whole
  // stream.
  FileServices::DeleteFolder(input.Folder);
}

void StreamerWindow::FillLocalAddresses() {
  // The lookup replaces the whole list, and index 0 selects the first address offered.
  addressCombo->clear();
  addressCombo->addItems(Streamer::LocalAddresses());
  addressCombo->setCurrentIndex(0);
}

void StreamerWindow::CreateControls() {
  auto* layout = new QGridLayout(this);
  CreateSetupPanel();
  CreateStreamingPanel();
  waitFrame = Named(new QGroupBox(this), "Frame1");
  waitFrame->setAutoFillBackground(true);  // solid: the setup panel under it never shows through
  auto* wait = new QVBoxLayout(waitFrame);
  waitLabel = Named(new QLabel("Espere...", waitFrame), "Label3");
  waitLabel->setAlignment(Qt::AlignCenter);
  wait->addWidget(waitLabel);
  // The three panels share one cell: the streaming and wait panels lie over the setup panel.
  layout->addWidget(setupPanel, 0, 0);
  layout->addWidget(streamingPanel, 0, 0);
  layout->addWidget(waitFrame, 0, 0);
  // Only the streaming panel starts hidden. The wait panel stays on top until ShowStreamer hides
  // it after the addresses are filled.
  streamingPanel->hide();
}

void StreamerWindow::CreateSetupPanel() {
  setupPanel = Named(new QWidget(this), "Picture1");
  auto* grid = new QGridLayout(setupPanel);
  addressCombo = Named(new QComboBox(setupPanel), "Combo1");
  addressCombo->setEditable(true);
  addressCaption = Caption(setupPanel, "Text1", "Dirección:", addressCombo);
  showAddressesButton = Named(new QPushButton("Ver direccion IP", setupPanel), "Command4");
  const FormatChoiceRow format = FormatChoiceRow::Create(setupPanel);
  formatLabel = format.label;
  formatCombo = format.combo;
  chooseProfileButton = format.chooseButton;
  editManualButton = format.editButton;
  repeatCheck = Named(new QCheckBox("Repetir lista de reproducción:", setupPanel), "Check1");
  repeatCountCombo = Named(new QComboBox(setupPanel), "Combo4");
  repeatCountCombo->setEditable(true);
  // Item 0 is the infinite choice. StartStream passes its current text as InfiniteItem, so the
  // request carries whatever the box shows for it after translation.
  repeatCountCombo->addItem("<Infinito>");
  // The count box and its caption stay disabled until repeatCheck is ticked (see OnRepeatToggled).
  repeatCountCombo->setEnabled(false);
  repeatCountCaption = Caption(setupPanel, "Text5", "Veces:", repeatCountCombo);
  repeatCountCaption->setEnabled(false);
  streamButton = Named(new QPushButton("Emitir", setupPanel), "Command1");

  grid->addWidget(addressCaption, 0, 0);
  grid->addWidget(addressCombo, 0, 1, 1, 2);
  grid->addWidget(showAddressesButton, 0, 3, 1, 2);
  grid->addWidget(formatLabel, 1, 0);
  grid->addWidget(formatCombo, 1, 1, 1, 2);
  grid->addWidget(chooseProfileButton, 1, 3);
  grid->addWidget(editManualButton, 1, 4);
  grid->addWidget(repeatCheck, 2, 0, 1, 2);
  grid->addWidget(repeatCountCaption, 2, 2, Qt::AlignRight);
  grid->addWidget(repeatCountCombo, 2, 3, 1, 2);
  grid->addWidget(streamButton, 3, 3, 1, 2);
  // Only column 1 stretches, so the address and format boxes take any extra width.
  grid->setColumnStretch(1, 1);
}

void StreamerWindow::CreateStreamingPanel() {
  streamingPanel = Named(new QWidget(this), "Picture2");
  auto* grid = new QGridLayout(streamingPanel);
  streamingToLabel = Named(new QLabel("Emitiendo en:", streamingPanel), "Label2");
  streamingAddress = Named(new QLineEdit(streamingPanel), "Text3");
  streamingAddress->setReadOnly(true);
  console = Named(new QPlainTextEdit(streamingPanel), "Text4");
  console->setReadOnly(true);
  console->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  stopButton = Named(new QPushButton("Detener", streamingPanel), "Command2");
  watchButton = Named(new QPushButton("Ver emisión", streamingPanel), "Command3");
  pauseButton = Named(new QPushButton("Pause / Resume", streamingPanel), "Command7");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(stopButton);
  buttons->addWidget(watchButton);
  buttons->addWidget(pauseButton);
  grid->addWidget(streamingToLabel, 0, 0);
  grid->addWidget(streamingAddress, 0, 1);
  grid->addWidget(console, 1, 0, 1, 2);
  grid->addLayout(buttons, 2, 0, 1, 2);
}

void StreamerWindow::WireControls() {
  connect(streamButton, &QPushButton::clicked, this, &StreamerWindow::StartStream);
  connect(stopButton, &QPushButton::clicked, this, &StreamerWindow::StopStream);
  connect(watchButton, &QPushButton::clicked, this, &StreamerWindow::WatchStream);
  connect(showAddressesButton, &QPushButton::clicked, this, &StreamerWindow::ShowAddresses);
  connect(chooseProfileButton, &QPushButton::clicked, this, &StreamerWindow::ChooseProfile);
  connect(editManualButton, &QPushButton::clicked, this, &StreamerWindow::EditManualProfile);
  connect(pauseButton, &QPushButton::clicked, this, &StreamerWindow::TogglePause);
  connect(formatCombo, &QComboBox::activated, this, &StreamerWindow::OnFormatChosen);
  connect(formatCombo->lineEdit(), &QLineEdit::textEdited, this, &StreamerWindow::OnFormatEdited);
  connect(repeatCheck, &QCheckBox::toggled, this, &StreamerWindow::OnRepeatToggled);
  // Moves the cursor to the end of the shown address, so a long address shows its end.
  connect(streamingAddress, &QLineEdit::textChanged, this,
          [this] { streamingAddress->setCursorPosition(streamingAddress->text().size()); });
}

void StreamerWindow::Load() {
  // The window is translated first. Its height is then set to WindowHeight while the width stays
  // as laid out.
  Lang::TranslateStreamerWindow();
  resize(width(), WindowHeight);
  // The shared profile path is cleared before item 0 is taken, so each opening starts without the
  // profile chosen in an earlier one.
  Streamer::State().StreamFormatProfilePath.clear();
  formatCombo->setCurrentIndex(0);
  OnFormatChosen();
}

void StreamerWindow::closeEvent(QCloseEvent* event) {
  DeviceWindowClose::AcceptUnlessCancelled(event, [this](bool& cancel) { OnCloseRequest(cancel); });
}

// Its stream and its address listing in the viewer are this window's own
// tools: while one runs, the close asks for it to be stopped first.
void StreamerWindow::OnCloseRequest(bool& cancel) {
  // A stream counts as running through the shared streamer flag. The viewer's command counts only
  // when TextViewer reports that it runs for this window.
  const bool running = Streamer::State().StreamRunning || TextViewer::CommandRunsFor(this);
  // The step depends on whether a tool runs and whether the streaming panel shows. KeepOpen
  // receives the stop message and the way back to the set-up panel; when it returns true, the
  // close is cancelled.
  const DeviceRun::CloseStep step = DeviceRun::StepOnClose(running, !streamingPanel->isHidden());
  if (DeviceWindowClose::KeepOpen(step, &Lang::MsgStopBeforeExit, [this] { ShowSetupPanel(); }))
    cancel = true;
}

// Also empties the console and the address, so a later stream starts with no trace of the previous
// one.
void StreamerWindow::ShowSetupPanel() {
  streamingPanel->hide();
  setupPanel->show();
  console->clear();
  streamingAddress->clear();
}

void StreamerWindow::StartStream() {
  // A tool still running (the viewer's address listing) keeps the runner: the
  // press says so rather than end a stream that never started.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  Streamer::StreamRequest request;
  // The request is built from the controls as they stand. PrepareStream either fills step with the
  // command or returns the refusal, which is shown before the early return.
  request.Address = addressCombo->currentText();
  request.Repeat = repeatCheck->isChecked();
  request.RepeatCount = repeatCountCombo->currentText();
  request.InfiniteItem = repeatCountCombo->itemText(0);
  Conversion::StepCommand step;
  const Streamer::Refusal refused = Streamer::PrepareStream(request, step);
  ShowRefusal(refused);
  if (refused != Streamer::Refusal::None) return;
  // The window may be destroyed before RunStream returns. The guard is null in that case, and
  // nothing after the busy message touches the window.
  QPointer<StreamerWindow> guard(this);
  ShowStreamingPanel(request.Address);
  // ffmpeg's output reaches the console as it arrives, through the runner's box sink.
  const Streamer::StreamEnd end = Streamer::RunStream(step, ToolRunner::BoxSink(console, true));
  // The busy message is shown even if the window has gone, because no stream ran.
  if (end.RunnerBusy) Lang::MsgAnotherToolRunning();
  if (!guard) return;
  // Nothing was streamed: no panel says that a stream has ended.
  if (end.RunnerBusy) {
    ShowSetupPanel();
    return;
  }
  ShowEnd(end);
}

void StreamerWindow::ShowStreamingPanel(const QString& address) {
  // The three buttons are re-enabled on each start, because ShowEnd disables them when a stream
  // ends.
  stopButton->setEnabled(true);
  watchButton->setEnabled(true);
  pauseButton->setEnabled(true);
  streamingPanel->show();
  streamingPanel->raise();
  setupPanel->hide();
  streamingAddress->setText(address);
  console->clear();
}

// A failed stream shows the end of ffmpeg's console and its code, which is
// all there is to tell of an ffmpeg that failed without a word; every end
// says so below it.
void StreamerWindow::ShowEnd(const Streamer::StreamEnd& end) {
  // A stream that never started shows its NotStarted text. An exit code of, say, 1 replaces the
  // console with ffmpeg's output and a failure line naming 1. A code of 0 keeps the live output as
  // it was. In every case the buttons are disabled and the ended line goes at the very end.
  if (!end.NotStarted.isEmpty()) console->setPlainText(end.NotStarted);
  if (end.ExitCode > 0)
    console->setPlainText(end.Output + "\n" + Lang::TxtStreamFailed(end.ExitCode));
  stopButton->setEnabled(false);
  watchButton->setEnabled(false);
  pauseButton->setEnabled(false);
  console->moveCursor(QTextCursor::End);
  console->insertPlainText("\n" + Lang::TxtProcessEnded());
  console->moveCursor(QTextCursor::End);
}

// This only asks the runner to stop. StartStream shows the end of the stream once RunStream
// returns.
void StreamerWindow::StopStream() { ToolRunner::RequestStop(); }

void StreamerWindow::WatchStream() {
  // The address watched is the one shown in the streaming panel. A refusal such as a missing
  // ffplay is shown, and Player::ShowCompanionTrouble is handed over for the player's troubles.
  ShowRefusal(Streamer::WatchStream(streamingAddress->text(), this, &Player::ShowCompanionTrouble));
}

void StreamerWindow::ShowAddresses() {
  // The listing runs through the runner, so it is refused while another tool holds it. Its viewer
  // is tied to this window, which OnCloseRequest checks.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  TextViewer::ShowCommandOutput(Streamer::AddressListCommand(), this);
}

ProfileChoice::Controls StreamerWindow::FormatControls() {
  // Bundles the format box, the manual edit button and pointers to acceptedFormatText and the
  // shared profile path, so each ProfileChoice call below updates them in place.
  return {formatCombo,         editManualButton,
          &acceptedFormatText, &Streamer::State().StreamFormatProfilePath,
          "formats",           "qfm"};
}

void StreamerWindow::OnFormatChosen() { ProfileChoice::TakeChosenItem(FormatControls()); }
void StreamerWindow::OnFormatEdited() { ProfileChoice::UndoTyping(FormatControls()); }
void StreamerWindow::ChooseProfile() { ProfileChoice::ChooseProfile(FormatControls()); }
// The editor reads ffmpeg's capabilities as it opens.
void StreamerWindow::EditManualProfile() {
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  FormatEditorWindow::ShowEditor("*", true);
}

void StreamerWindow::TogglePause() {
  // Only a step into pause writes to the console; a resume leaves the console as it is.
  if (DeviceRun::TogglePause() == DeviceRun::PauseStep::Paused) console->setPlainText("Pause");
}

void StreamerWindow::OnRepeatToggled() {
  // The combo follows its caption's enabled state, so the two always switch together.
  repeatCountCaption->setEnabled(repeatCheck->isChecked());
  repeatCountCombo->setEnabled(repeatCountCaption->isEnabled());
}
