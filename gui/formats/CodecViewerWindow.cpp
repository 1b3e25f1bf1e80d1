/*
 * A modal dialog that shows codecs on two pages sharing one grid cell, a list of all codecs and
 * one codec's details, and swaps them by hiding one. CodecViewer::ShowCodecInfo builds it on the
 * stack and calls Load. It then either calls ShowCodec for one path, setting showsOneCodec, or
 * calls ListAllCodecs, and runs exec. The details page keeps the loaded program path in
 * programPath's "Tag" property, so PathChanged can spot an edit. Every close goes through reject,
 * which may offer to save the path and return to the list, and then records the edit as the
 * result.
 */
#include "gui/formats/CodecViewerWindow.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/formats/CodecViewer.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/Session.h"
#include "core/lang/Lang.h"
#include "gui/ground/TextFit.h"
#include "gui/ground/WidgetFactory.h"
#include "gui/lang/Translators.h"

namespace {

// QPointer goes null when the window is destroyed, so Instance returns nullptr once
// ShowCodecInfo's window leaves scope.
QPointer<CodecViewerWindow> g_instance;

// The small buttons ("...", ">>") take the design's 30 pixels, more where the
// font's letters are wider: their captions stay whole.
int NarrowButtonWidth() { return TextFit::Scaled(30); }

// Twips of the design, 15 to a pixel.
constexpr int kWidth = 5265 / 15;
// With integer division the window opens at 351 by 240 pixels (5265/15 = 351, 3600/15 = 240).
constexpr int kHeight = 3600 / 15;

}  // namespace

CodecViewerWindow::CodecViewerWindow(QWidget* owner) : QDialog(owner) {
  // Each new window replaces the previous one as Instance.
  g_instance = this;
  setObjectName("Form11");
  setWindowTitle("Acerca del codec...");
  CreateControls();
  WireControls();
}

CodecViewerWindow::~CodecViewerWindow() = default;

CodecViewerWindow* CodecViewerWindow::Instance() { return g_instance.data(); }

void CodecViewerWindow::CreateControls() {
  // Two pages in one place, one shown at a time: the list of every codec, and
  // the details of one.
  auto* place = new QGridLayout(this);
  place->setContentsMargins(0, 0, 0, 0);
  detailsPanel = new QWidget(this);
  auto* grid = new QGridLayout(detailsPanel);
  nameLabel = WidgetFactory::Create<QLabel>(detailsPanel, "Label1", "Nombre");
  codecName = WidgetFactory::Create<QLineEdit>(detailsPanel, "Text1");
  codecName->setReadOnly(true);
  aboutText = WidgetFactory::Create<QPlainTextEdit>(detailsPanel, "Text2");
  aboutText->setReadOnly(true);
  programLabel = WidgetFactory::Create<QLabel>(detailsPanel, "Label2", "Ejecutable");
  programPath = WidgetFactory::Create<QLineEdit>(detailsPanel, "Text3");
  programPath->setReadOnly(true);
  browseProgramButton = WidgetFactory::Create<QPushButton>(detailsPanel, "Command1", "...");
  programFolderButton = WidgetFactory::Create<QPushButton>(detailsPanel, "Command3", ">>");
  browseProgramButton->setMaximumWidth(NarrowButtonWidth());
  programFolderButton->setMaximumWidth(NarrowButtonWidth());
  grid->addWidget(nameLabel, 0, 0, 1, 3);
  grid->addWidget(codecName, 1, 0, 1, 3);
  grid->addWidget(aboutText, 2, 0, 1, 3);
  grid->addWidget(programLabel, 3, 0, 1, 3);
  grid->addWidget(programPath, 4, 0);
  grid->addWidget(browseProgramButton, 4, 1);
  grid->addWidget(programFolderButton, 4, 2);

  listPanel = WidgetFactory::Create<QWidget>(this, "Picture1");
  auto* panel = new QVBoxLayout(listPanel);
  codecList = WidgetFactory::Create<QListWidget>(listPanel, "List1");
  openEntryButton = WidgetFactory::Create<QPushButton>(listPanel, "Command2", ">>");
  panel->addWidget(codecList);
  panel->addWidget(openEntryButton, 0, Qt::AlignRight);
  place->addWidget(listPanel, 0, 0);
  // Both panels sit in cell (0,0); only the shown one takes the space.
  place->addWidget(detailsPanel, 0, 0);
  detailsPanel->hide();
  WidgetFactory::SetEnterButton(this, nullptr);
}

void CodecViewerWindow::WireControls() {
  connect(browseProgramButton, &QPushButton::clicked, this, &CodecViewerWindow::BrowseProgram);
  // The button and a double-click on an entry open the same selection.
  connect(openEntryButton, &QPushButton::clicked, this, &CodecViewerWindow::ShowSelectedCodec);
  connect(programFolderButton, &QPushButton::clicked, this, &CodecViewerWindow::ShowProgramFolder);
  connect(codecList, &QListWidget::itemDoubleClicked, this, &CodecViewerWindow::ShowSelectedCodec);
}

void CodecViewerWindow::Load() {
  Lang::TranslateCodecViewerWindow();
  resize(kWidth, kHeight);
  ShowList();
}

void CodecViewerWindow::ShowList() {
  detailsPanel->hide();
  listPanel->show();
  codecList->setFocus();
}

QString CodecViewerWindow::LoadedProgramPath() const {
  // A missing or cleared Tag reads as an empty string.
  return programPath->property("Tag").toString();
}

bool CodecViewerWindow::PathChanged() const { return programPath->text() != LoadedProgramPath(); }

void CodecViewerWindow::ShowDetails(const QString& name, const QString& about,
                                    const QString& exePath) {
  codecName->setText(name);
  aboutText->setPlainText(about);
  programPath->setText(exePath);
  // Tag and text start equal, so nothing counts as changed until the user browses.
  programPath->setProperty("Tag", exePath);
  listPanel->hide();
  detailsPanel->show();
  browseProgramButton->setFocus();
}

void CodecViewerWindow::ClearDetails() {
  codecName->clear();
  aboutText->clear();
  programPath->clear();
  // Clearing Tag as well keeps a stale loaded path from marking the next codec as changed.
  programPath->setProperty("Tag", QString());
}

void CodecViewerWindow::ShowSelectedCodec() {
  const QList<QListWidgetItem*> chosen = codecList->selectedItems();
  // With nothing selected the button does nothing and the list stays up.
  if (chosen.isEmpty()) return;
  bool isVideo = false;
  // isVideo goes through EntryPath and then ShowCodec, so its value after the call picks which
  // codec kind is read.
  const QString path = CodecViewer::EntryPath(chosen.first()->text(), isVideo);
  ShowCodec(path, isVideo);
}

void CodecViewerWindow::ListAllCodecs() {
  codecList->clear();
  codecList->addItems(CodecViewer::CodecEntries());
}

bool CodecViewerWindow::ShowCodec(const QString& path, bool isVideo) {
  CodecViewer::CodecInfo info;
  // On failure the details page is left untouched. For a single codec, ShowCodecInfo then returns
  // "" without showing the window.
  if (!CodecViewer::LoadCodecFile(path, isVideo, info)) {
    Lang::MsgCannotReadFile(QString());
    return false;
  }
  ShowDetails(info.Name, info.Codec.About, info.Codec.ExePath);
  return true;
}

void CodecViewerWindow::BrowseProgram() {
  const CodecViewer::ProgramDialogStart start =
      CodecViewer::ProgramDialogStartFor(programPath->text());
  // Programs here carry no ".exe": every file is offered.
  const QStringList chosen = DesktopServices::OpenFileDialog(
      Lang::TxtAllFiles() + "|*", this, start.Folder, QString(), false, start.FileName);
  // A cancelled dialog leaves the current path as it was.
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;
  programPath->setText(Session::StoreAppPath(chosen.first()));
}

void CodecViewerWindow::ShowProgramFolder() {
  const QString program = CodecViewer::ExistingProgram(programPath->text());
  // An empty result means no such program exists, so nothing is opened.
  if (program.isEmpty()) {
    Lang::MsgFileNotFound(QString());
    return;
  }
  // path() is the folder holding the program, not the program itself.
  DesktopServices::ShellOpen(QFileInfo(program).path());
}

void CodecViewerWindow::OfferToSaveProgramPath() {
  // The question is asked only for a changed path; any answer but Yes saves nothing.
  if (!PathChanged() || Lang::AskSaveExePath() != Dialogs::Button::Yes) return;
  if (!CodecViewer::SaveExePath(programPath->text()))
    Lang::MsgCannotWriteFile(CodecViewer::State().FilePath);
}

bool CodecViewerWindow::MayClose() {
  // A hidden list page means the details page is up.
  const bool detailsShown = listPanel->isHidden();
  if (detailsShown) OfferToSaveProgramPath();
  // In list mode, closing the details returns to the list and refuses the close. Escape on the
  // list page then really closes.
  if (detailsShown && !showsOneCodec) {
    ShowList();
    ClearDetails();
    return false;
  }
  return true;
}

void CodecViewerWindow::KeepChangedPath() {
  // This runs only once the close is allowed. It records the text whenever it still differs from
  // the loaded path, whatever was answered to saving.
  if (PathChanged()) newProgramPath = programPath->text();
}

QString CodecViewer::ShowCodecInfo(QWidget* owner, const QString& path, bool isVideo) {
  CodecViewerWindow window(owner);
  window.Load();
  if (!path.isEmpty()) {
    window.showsOneCodec = true;
    // The window is never shown when the codec cannot be read.
    if (!window.ShowCodec(path, isVideo)) return QString();
  } else {
    window.ListAllCodecs();
  }
  window.exec();
  // This stays "" when the path was never changed.
  return window.newProgramPath;
}

// The close button and Escape both end here (QDialog's close calls reject).
void CodecViewerWindow::reject() {
  // Returning without QDialog::reject keeps the dialog open, here on the list page.
  if (!MayClose()) return;
  KeepChangedPath();
  QDialog::reject();
}
