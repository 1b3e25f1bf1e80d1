/*
 * Reads a CD's track list, lets the user tick and rename tracks, choose a format and an output
 * folder, and rips the ticked tracks through CdRipper. OpenCDRip hides the main window, builds
 * this window and shows its busy panel while the tracks are read, then either fills the list or
 * closes the window. ExtractTracks checks the tool runner, the ticked tracks and the rip folder,
 * then hands the rip to CdRipper::RipTracks with the console as the tool's output and the window's
 * deletion as its stop signal. A close while CdRipper is busy stops the tool and is refused; an
 * accepted close shows the main window again.
 */
#include "gui/devices/CdRipWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/devices/CdRipper.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/Session.h"
#include "core/ground/Dialogs.h"
#include "core/ground/FileServices.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/devices/DeviceWindowClose.h"
#include "gui/frame/HelpDocument.h"
#include "gui/ground/ConsoleBox.h"
#include "gui/ground/MainWindowLink.h"
#include "gui/ground/ModalWindow.h"
#include "gui/ground/WidgetFactory.h"
#include "gui/lang/Translators.h"

namespace {
using WidgetFactory::Named;
// A QPointer, so Instance() returns null once the window is deleted rather than a dangling
// pointer.
QPointer<CdRipWindow> g_instance;

}  // namespace

// No parent plus Qt::Window makes this a top-level window of its own.
CdRipWindow::CdRipWindow() : QWidget(nullptr, Qt::Window) {
  g_instance = this;
  setObjectName("Form2");
  setWindowTitle("CD rip");
  // Every close deletes the window, which is why OpenCDRip and ExtractTracks hold QPointers across
  // their long calls and check them afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  WireControls();
}

CdRipWindow::~CdRipWindow() = default;

CdRipWindow* CdRipWindow::Instance() { return g_instance.data(); }

void CdRipWindow::OpenCDRip() {
  if (!FileServices::FileExists(CdRipper::State().Cdda2wavPath)) {
    Lang::MsgFileNotFound("cdda2wav");
    return;
  }
  // cdda2wav could not read the disc now: no window, rather than a disc
  // without tracks.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  // Unload shows the main window again when this window's close goes through.
  if (QWidget* main = MainWindowLink::Window()) main->hide();
  // The check after ReadTracks relies on this pointer turning null if the window is deleted during
  // the read.
  QPointer<CdRipWindow> window = new CdRipWindow;
  window->Load();
  window->ShowBusyPanel(true);
  window->console->setPlainText(Lang::GettingTrackInfoText());

  // Shown before the read so that the busy panel and its text are on screen while cdda2wav runs.
  window->show();
  const CdRipper::TrackRead read = CdRipper::ReadTracks();
  if (!window) return;
  // Every outcome other than Listed closes the window, and that close brings the main window back
  // through Unload.
  switch (read.Result) {
    case CdRipper::TrackRead::Outcome::Listed:
      window->ListTracks(read.Titles);
      return;
    case CdRipper::TrackRead::Outcome::NoTracks:
      Lang::MsgTrackListFailed();
      window->close();
      return;
    case CdRipper::TrackRead::Outcome::Failed:
      Lang::MsgToolFailure(read.Failure);
      window->close();
      return;
    case CdRipper::TrackRead::Outcome::RunnerBusy:
      Lang::MsgAnotherToolRunning();
      window->close();
      return;
    case CdRipper::TrackRead::Outcome::Cancelled:
      window->close();
      return;
  }
}

// Each title becomes one unchecked, checkable row, in the given order; TickedTracks numbers tracks
// from that order.
void CdRipWindow::ListTracks(const QStringList& titles) {
  for (const QString& title : titles) {
    auto* item = new QListWidgetItem(title, trackList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  formatCombo->setCurrentIndex(0);
  // For a rip onto the input list the folder and format controls are disabled; ExtractTracks reads
  // the folder box's disabled state back as its addToList flag.
  if (CdRipper::State().CDRipAddToList) {
    outputFolder->setEnabled(false);
    formatCombo->setEnabled(false);
    browseFolderButton->setEnabled(false);
  }
  ShowBusyPanel(false);
  console->clear();
}

// The busy frame shares the track frame's grid cell and is raised over it; the extract and stop
// buttons share one cell too, so exactly one of them shows.
void CdRipWindow::ShowBusyPanel(bool busy) {
  busyFrame->setVisible(busy);
  if (busy) busyFrame->raise();
  extractButton->setVisible(!busy);
  stopButton->setVisible(busy);
}

// A track's number is its row plus one: with rows 0 and 2 ticked, tracks 1 and 3 are returned with
// their shown titles, renamed ones included.
QList<CdRipper::Track> CdRipWindow::TickedTracks() const {
  QList<CdRipper::Track> tracks;
  for (int row = 0; row < trackList->count(); ++row) {
    if (trackList->item(row)->checkState() == Qt::Checked)
      tracks << CdRipper::Track{row + 1, trackList->item(row)->text()};
  }
  return tracks;
}

// The ripped tracks go onto the input list, and the window closes, when they
// were ripped for it; else the window stays for another rip.
void CdRipWindow::ExtractTracks() {
  // Nothing is made, not even the rip's folder, while cdda2wav cannot run.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  const QList<CdRipper::Track> tracks = TickedTracks();
  if (tracks.isEmpty()) {
    Lang::MsgNoTrackSelected();
    return;
  }
  // A rip for the input list has no output folder to choose.
  const bool addToList = !outputFolder->isEnabled();
  // Each refusal gets its own message, and any refusal, of whatever kind, ends the call before the
  // busy panel shows.
  const CdRipper::RipTarget target = CdRipper::RipFolder(addToList);
  if (target.Refused == CdRipper::RipTarget::Problem::NoOutputDir) Lang::MsgEnterOutputDir();
  if (target.Refused == CdRipper::RipTarget::Problem::CannotCreate)
    Lang::MsgCannotCreateDir(target.Folder);
  if (target.Refused != CdRipper::RipTarget::Problem::None) return;
  // The guard is copied into the cancel callback, which reports true once the window is gone, and
  // is checked again after the rip.
  QPointer<CdRipWindow> guard(this);
  ShowBusyPanel(true);
  // The rip ends with its window.
  const CdRipper::RipResult result = CdRipper::RipTracks(
      tracks, target.Folder, formatCombo->currentText(), removeSilenceCheck->isChecked(), addToList,
      ToolRunner::BoxSink(console, true), [guard] { return guard.isNull(); });
  // These messages come even when the window has been closed, since they do not need it.
  if (!result.NotRipped.isEmpty()) Lang::MsgTracksNotRipped(result.NotRipped);
  if (!result.NotRenamed.isEmpty()) Lang::MsgCannotRenameFile(result.NotRenamed);
  if (result.RunnerBusy) Lang::MsgAnotherToolRunning();
  if (!guard) return;
  // Files to add mean the rip was for the input list: they are appended to the session and the
  // window closes; otherwise the track list comes back for another rip.
  if (!result.FilesToAdd.isEmpty()) {
    Session::AppendFiles(result.FilesToAdd);
    close();
    return;
  }
  ShowBusyPanel(false);
}

void CdRipWindow::CreateControls() {
  auto* layout = new QGridLayout(this);

  tracksFrame = Named(new QGroupBox("Tracks a extraer", this), "Frame1");
  auto* tracks = new QVBoxLayout(tracksFrame);
  trackList = Named(new QListWidget(tracksFrame), "List1");
  WidgetFactory::LetListScrollSideways(trackList);
  tickAllCheck = Named(new QCheckBox("Marcar/desmarcar todo", tracksFrame), "Check2");
  renameButton = Named(new QPushButton("Renombrar", tracksFrame), "Command4");
  auto* trackButtons = new QHBoxLayout;
  trackButtons->addWidget(tickAllCheck);
  trackButtons->addStretch();
  trackButtons->addWidget(renameButton);
  tracks->addWidget(trackList);
  tracks->addLayout(trackButtons);

  // The busy panel shares the track frame's cell, so it lies exactly over it,
  // and is painted solid so that nothing of that frame shows through.
  busyFrame = Named(new QGroupBox(this), "Frame4");
  // The busy frame is hidden until ShowBusyPanel shows it.
  busyFrame->setAutoFillBackground(true);
  auto* busy = new QVBoxLayout(busyFrame);
  console = Named(new QPlainTextEdit(busyFrame), "Text2");
  console->setReadOnly(true);
  // The console keeps at most MostLines lines; older ones drop off the top as new output arrives.
  console->setMaximumBlockCount(ConsoleText::Terminal::MostLines);
  busy->addWidget(console);
  busyFrame->hide();

  folderFrame = Named(new QGroupBox("Directorio de salida", this), "Frame2");
  auto* folder = new QHBoxLayout(folderFrame);
  outputFolder = Named(new QLineEdit(folderFrame), "Text1");
  browseFolderButton = Named(new QPushButton("...", folderFrame), "Command1");
  browseFolderButton->setMaximumWidth(40);
  folder->addWidget(outputFolder);
  folder->addWidget(browseFolderButton);

  optionsFrame = Named(new QGroupBox("Opciones", this), "Frame3");
  auto* options = new QHBoxLayout(optionsFrame);
  formatLabel = Named(new QLabel("Formato:", optionsFrame), "Label1");
  formatCombo = Named(new QComboBox(optionsFrame), "Combo1");
  formatCombo->addItems({"wav", "cdr", "aiff", "aifc"});
  removeSilenceCheck = Named(new QCheckBox("Eliminar silencios", optionsFrame), "Check1");
  options->addWidget(formatLabel);
  options->addWidget(formatCombo);
  options->addStretch();
  options->addWidget(removeSilenceCheck);

  helpButton = Named(new QPushButton("Ayuda", this), "Command5");
  extractButton = Named(new QPushButton("Extraer", this), "Command2");
  stopButton = Named(new QPushButton("Detener", this), "Command3");
  stopButton->hide();
  auto* buttons = new QGridLayout;
  buttons->addWidget(helpButton, 0, 0);
  buttons->setColumnStretch(1, 1);
  buttons->addWidget(extractButton, 0, 2);
  buttons->addWidget(stopButton, 0, 2);

  layout->addWidget(tracksFrame, 0, 0);
  // Added after the track frame into the same cell, so both fill the same area.
  layout->addWidget(busyFrame, 0, 0);
  layout->addWidget(folderFrame, 1, 0);
  layout->addWidget(optionsFrame, 2, 0);
  layout->addLayout(buttons, 3, 0);
  resize(420, 460);
}

void CdRipWindow::WireControls() {
  connect(browseFolderButton, &QPushButton::clicked, this, &CdRipWindow::ChooseOutputFolder);
  connect(extractButton, &QPushButton::clicked, this, &CdRipWindow::ExtractTracks);
  connect(stopButton, &QPushButton::clicked, this, &CdRipWindow::Stop);
  connect(renameButton, &QPushButton::clicked, this, &CdRipWindow::RenameSelectedTrack);
  connect(helpButton, &QPushButton::clicked, this, &CdRipWindow::ShowHelp);
  connect(tickAllCheck, &QCheckBox::clicked, this, &CdRipWindow::TickOrClearAll);
}

void CdRipWindow::Load() {
  Lang::TranslateCdRipWindow();
  const QString help = MainWindowLink::Caption("Menu_Help");
  // Only a null caption keeps the built-in text; an empty but non-null one would blank the button.
  if (!help.isNull()) helpButton->setText(help);
}

void CdRipWindow::closeEvent(QCloseEvent* event) {
  // Unload runs only when the close is accepted, so a refused close leaves the main window hidden.
  if (DeviceWindowClose::AcceptUnlessCancelled(event,
                                               [this](bool& cancel) { OnCloseRequest(cancel); }))
    Unload();
}

// A close while cdda2wav runs stops it; the opening or the rip loop then ends.
void CdRipWindow::OnCloseRequest(bool& cancel) {
  // With no cdda2wav running, the close goes through untouched.
  if (!CdRipper::State().CDRipBusy) return;
  CdRipper::Stop();
  cancel = true;
}

void CdRipWindow::Unload() {
  if (QWidget* main = MainWindowLink::Window()) ModalWindow::ShowAgain(main);
}

void CdRipWindow::ChooseOutputFolder() {
  const QString folder = Dialogs::Folder(this, QString(), QString());
  // A cancelled dialog returns an empty string and changes nothing; a chosen folder goes into the
  // shared CdRipper state as well as the box.
  if (folder.isEmpty()) return;
  CdRipper::State().CDRipOutputDir = folder;
  outputFolder->setText(folder);
  // Puts the caret at the end so that a long path shows its last folder.
  outputFolder->setCursorPosition(outputFolder->text().size());
}

void CdRipWindow::Stop() { CdRipper::Stop(); }

void CdRipWindow::RenameSelectedTrack() {
  // The row the list makes current when it takes the focus is no choice.
  QListWidgetItem* item = trackList->currentItem();
  // An empty name from the input box keeps the old title.
  if (!item || !item->isSelected()) return;
  const QString name = Lang::InputValidFileName(item->text());
  if (!name.isEmpty()) item->setText(name);
}

void CdRipWindow::ShowHelp() { ProgramHelp::ShowProgramHelp(); }

// The clicked signal comes from the user's click, not from setChecked, and the check has already
// changed its state, so every row takes the new state.
void CdRipWindow::TickOrClearAll() {
  const Qt::CheckState state = tickAllCheck->isChecked() ? Qt::Checked : Qt::Unchecked;
  for (int row = 0; row < trackList->count(); ++row) trackList->item(row)->setCheckState(state);
}
