/*
 * Shows the data folder's entries with buttons to create, rename, copy, delete, edit, accept and
 * cancel, plus a name box whose use depends on the mode. ShowFileManager either opens a modeless
 * window that deletes itself, or loops: it runs a modal window and, when "Editar" was asked for,
 * opens the extension's editor and then shows a fresh manager. The loop ends when a window closes
 * without an edit request. SetUp must run after construction and before showing, because it fills
 * the list, shapes the window for the mode and may refuse to show. Button actions go through
 * FileManagerActions and refill the list when told to.
 */
#include "gui/frame/FileManagerWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/frame/DataFolderManager.h"
#include "core/frame/DesktopServices.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/frame/FileManagerActions.h"
#include "gui/ground/AccessibleNames.h"
#include "gui/ground/ModalWindow.h"
#include "gui/ground/WidgetFactory.h"
#include "gui/lang/Translators.h"

using WidgetFactory::Named;

namespace {

// A QPointer, so Instance returns null once the latest window has been destroyed.
QPointer<FileManagerWindow> g_instance;

// Height of the window without its name area, as in administer mode.
constexpr int kAdministerHeight = 3960 / 15;

// A modeless manager that nobody waits for: it deletes itself when closed.
QString ShowWithoutWaiting() {
  auto* window = new FileManagerWindow;
  window->setAttribute(Qt::WA_DeleteOnClose);
  // When SetUp refuses, the window is deleted unshown. The result is always empty, since nobody
  // waits for a choice.
  if (window->SetUp()) {
    window->show();
  } else {
    delete window;
  }
  return QString();
}

QPushButton* AddButton(QWidget* parent, QVBoxLayout* column, const char* name) {
  auto* button = Named(new QPushButton(parent), name);
  column->addWidget(button);
  return button;
}

}  // namespace

FileManagerWindow::FileManagerWindow(QWidget* parent) : QDialog(parent) {
  // Each new window replaces the previous one as the instance. The list stays empty until SetUp.
  g_instance = this;
  setObjectName("Form3");
  CreateControls();
  WireControls();
  Load();
}

FileManagerWindow::~FileManagerWindow() = default;

FileManagerWindow* FileManagerWindow::Instance() { return g_instance.data(); }

QString FileManagerWindow::ShowFileManager(const QString& folder, const QString& extension,
                                           DataFolderManager::Mode mode, bool wait) {
  if (!wait) {
    DataFolderManager::Prepare(folder, extension, mode);
    return ShowWithoutWaiting();
  }
  // The other windows stay hidden from the first opening until the last
  // closing, also while an editor opened by "Editar" is up.
  const ModalWindow::HiddenWindows others;
  // Each round prepares the manager again before building a new window. The window lives only
  // inside the inner block, so it is gone before the editor opens.
  for (;;) {
    DataFolderManager::Prepare(folder, extension, mode);
    QString editName;
    {
      FileManagerWindow window;
      // A window that refuses to show ends the loop with an empty result.
      if (!window.SetUp()) return QString();
      ModalWindow::Run(&window);
      if (!DataFolderManager::State().FmEditRequested) return DataFolderManager::State().FmResult;
      // The entry must be read while the window still exists.
      editName = DataFolderManager::EditorName(window.SelectedEntry());
    }
    // With no editor for the extension, the loop simply shows the manager again.
    if (DataFolderManager::Editor editor = DataFolderManager::EditorFor(extension))
      editor(editName);
  }
}

void FileManagerWindow::CreateControls() {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  fileList = Named(new QListWidget(this), "List1");
  AccessibleNames::NameAfter(fileList, this);
  left->addWidget(fileList);
  nameFrame = Named(new QGroupBox(this), "Frame1");
  auto* nameArea = new QVBoxLayout(nameFrame);
  nameLabel = Named(new QLabel(nameFrame), "Label1");
  nameArea->addWidget(nameLabel);
  nameEdit = Named(new QLineEdit(nameFrame), "Text1");
  nameArea->addWidget(nameEdit);
  left->addWidget(nameFrame);
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  iconArea = Named(new QWidget(this), "Picture1");
  right->addWidget(iconArea);
  newButton = AddButton(this, right, "Command4");
  renameButton = AddButton(this, right, "Command2");
  copyButton = AddButton(this, right, "Command6");
  deleteButton = AddButton(this, right, "Command1");
  editButton = AddButton(this, right, "Command7");
  right->addStretch(1);
  acceptButton = AddButton(this, right, "Command5");
  cancelButton = AddButton(this, right, "Command3");
  layout->addLayout(right);
  WidgetFactory::SetEnterButton(this, acceptButton);
  resize(420, 360);
}

void FileManagerWindow::WireControls() {
  // Only a selection is a choice: the list makes its first entry current,
  // unselected, as soon as it takes the focus.
  connect(fileList, &QListWidget::itemSelectionChanged, this, &FileManagerWindow::OnEntrySelected);
  // Clicking an entry that is already selected changes no selection, so itemClicked is needed to
  // copy its name again.
  connect(fileList, &QListWidget::itemClicked, this, &FileManagerWindow::OnEntrySelected);
  connect(fileList, &QListWidget::itemDoubleClicked, this,
          &FileManagerWindow::OnEntryDoubleClicked);
  connect(deleteButton, &QPushButton::clicked, this, &FileManagerWindow::DeleteEntry);
  connect(renameButton, &QPushButton::clicked, this, &FileManagerWindow::RenameEntry);
  connect(cancelButton, &QPushButton::clicked, this, &FileManagerWindow::Cancel);
  connect(newButton, &QPushButton::clicked, this, &FileManagerWindow::NewEntry);
  connect(acceptButton, &QPushButton::clicked, this, &FileManagerWindow::Accept);
  connect(copyButton, &QPushButton::clicked, this, &FileManagerWindow::CopyEntry);
  connect(editButton, &QPushButton::clicked, this, &FileManagerWindow::EditEntry);
}

void FileManagerWindow::Load() { Lang::TranslateFileManagerWindow(); }

bool FileManagerWindow::SetUp() {
  WidgetFactory::LetListScrollSideways(fileList);
  RefreshList();
  editButton->setEnabled(DataFolderManager::EditAvailable());
  // Administer hides the name area and shrinks the window. Open refuses an empty folder and makes
  // the name read-only, so only a listed entry can be accepted, with the label text taken from its
  // "Tag" property. Any other mode labels the box for saving as.
  switch (DataFolderManager::State().FmMode) {
    case DataFolderManager::Mode::Administer:
      nameFrame->hide();
      resize(width(), kAdministerHeight);
      break;
    case DataFolderManager::Mode::Open:
      if (fileList->count() == 0) {
        Lang::MsgDirEmpty(QString());
        return false;
      }
      nameEdit->setReadOnly(true);
      nameLabel->setText(nameLabel->property("Tag").toString());
      break;
    default:
      nameLabel->setText(Lang::SaveAsLabelText());
      break;
  }
  return true;
}

void FileManagerWindow::RefreshList() {
  // The selected row number is kept and clamped to the new count. For example, with row 5 selected
  // and a list of 5 entries after a delete, row 4 becomes current.
  const int selected = SelectedRow();
  fileList->clear();
  fileList->addItems(DataFolderManager::ListEntries());
  if (selected >= 0 && fileList->count() > 0)
    fileList->setCurrentRow(qMin(selected, fileList->count() - 1));
}

int FileManagerWindow::SelectedRow() const {
  const QList<QListWidgetItem*> chosen = fileList->selectedItems();
  return chosen.isEmpty() ? -1 : fileList->row(chosen.first());
}

QString FileManagerWindow::SelectedEntry() const {
  const int row = SelectedRow();
  // Empty when nothing is selected, which is what the actions receive then.
  return row < 0 ? QString() : fileList->item(row)->text();
}

void FileManagerWindow::OnEntrySelected() {
  if (SelectedRow() >= 0) nameEdit->setText(SelectedEntry());
}

void FileManagerWindow::OnEntryDoubleClicked() {
  if (SelectedRow() < 0) return;
  nameEdit->setText(SelectedEntry());
  // In administer mode, with the name area hidden, a double click edits the entry; in any other
  // mode it accepts it.
  if (nameFrame->isHidden()) {
    EditEntry();
  } else {
    Accept();
  }
}

void FileManagerWindow::DeleteEntry() {
  if (FileManagerActions::DeleteFile(SelectedEntry())) RefreshList();
}

void FileManagerWindow::RenameEntry() {
  if (FileManagerActions::RenameFile(SelectedEntry())) RefreshList();
}

void FileManagerWindow::Cancel() { close(); }

void FileManagerWindow::NewEntry() {
  if (FileManagerActions::NewFile(SelectedEntry())) RefreshList();
}

void FileManagerWindow::Accept() {
  const DataFolderManager::Acceptance result =
      FileManagerActions::AcceptSelection(nameEdit->text());
  // Accepted closes the window and NameMissing only beeps. Any other result keeps the window open,
  // after AcceptSelection's message if it gave one.
  if (result == DataFolderManager::Acceptance::Accepted) close();
  if (result == DataFolderManager::Acceptance::NameMissing) QApplication::beep();
}

void FileManagerWindow::CopyEntry() {
  if (FileManagerActions::CopyFile(SelectedEntry())) RefreshList();
}

// An editor opening while another tool has the runner would find ffmpeg's
// lists or its test file's probe empty (the format and editing-profile
// editors read them as they open): the manager stays and says why.
void FileManagerWindow::EditEntry() {
  // The runner is checked only when an entry is selected; with none, EditSelected gets an empty
  // name.
  if (!SelectedEntry().isEmpty() && !ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  DataFolderManager::EditSelected(SelectedEntry());
  // Closing lets ShowFileManager's loop open the editor and then a new manager.
  if (DataFolderManager::State().FmEditRequested) close();
}
