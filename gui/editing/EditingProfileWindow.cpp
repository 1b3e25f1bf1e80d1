/*
 * Builds and drives the editing-profile editor window. An operation list picks which of nine
 * overlapping panels is shown and which Options menu items go with it. The profile itself lives in
 * EditingProfileEditor::State. The window refills its controls from CurrentProfile whenever the
 * editor reports ProfileReplaced, and file commands go through EditingProfileEditor with their
 * results reported by EditorFiles::Told. ShowEditor opens one window modally, optionally in
 * scratch mode with Load, Cancel and Accept buttons, and resets the scratch state after the window
 * closes. Load shows the window before the slower loading work and keeps the menus disabled until
 * that work ends.
 */
#include "gui/editing/EditingProfileWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/editing/EditFields.h"
#include "core/editing/EditingProfileEditor.h"
#include "core/editing/Equalizer.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/frame/TextViewer.h"
#include "core/ground/FileServices.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/editing/EditingProfileWindowLayout.h"
#include "gui/frame/EditorFileFailures.h"
#include "gui/frame/HelpDocument.h"
#include "gui/frame/ScreenFit.h"
#include "gui/frame/WorkingFolders.h"
#include "gui/ground/MainWindowLink.h"
#include "gui/ground/ModalWindow.h"
#include "gui/ground/WidgetFactory.h"
#include "gui/lang/Translators.h"

using namespace EditingProfileWindowLayout;

namespace {

// QPointer clears itself when the window is destroyed, so Instance never returns a dangling
// pointer.
QPointer<EditingProfileWindow> g_instance;

}  // namespace

EditingProfileWindow::EditingProfileWindow(QWidget* parent) : QMainWindow(parent) {
  g_instance = this;
  setObjectName("Form8");
  // Closing only hides the window; ShowEditor deletes it after the modal run.
  setAttribute(Qt::WA_DeleteOnClose, false);
  CreateControls();
  SetDesignCaptions();
  WireControls();
  // Each replacement of the editor's profile refills the controls through ShowCurrentProfile.
  connect(&EditingProfileEditor::Events(), &EditingProfileEditor::Notifier::ProfileReplaced, this,
          &EditingProfileWindow::ShowCurrentProfile);
}

EditingProfileWindow::~EditingProfileWindow() = default;

EditingProfileWindow* EditingProfileWindow::Instance() { return g_instance.data(); }

void EditingProfileWindow::ShowEditor(const QString& name, bool scratchMode) {
  using namespace EditingProfileEditor;
  // The window probes its test file as it opens, and refuses to close while
  // the runner is busy: opened over another tool it could never be closed.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  // Load translates and shows the window and reads the test file before any profile is opened or
  // shown.
  auto* window = new EditingProfileWindow;
  window->Load();
  if (scratchMode) {
    // In scratch mode the current path points at the scratch profile before anything is opened.
    window->SetScratchLayout();
    EditingProfileEditor::State().CurrentPath = ScratchProfilePath();
  }
  if (!name.isEmpty()) {
    // Asterisks in the name are stripped and the extension added. For example, "Mine*" opens
    // ProfileFolder() + "/Mine.qep".
    EditorFiles::Told(EditingProfileEditor::OpenProfile(
        ProfileFolder() + "/" + QString(name).remove('*') + ".qep", Lang::AskSaveChanges));
  } else {
    // No file is read: the new window shows the profile held here.
    NormalizeEqualizer();
    RecordToForm();
  }
  EditingProfileEditor::State().ScratchMode = scratchMode;

  QPointer<EditingProfileWindow> alive(window);
  // The window runs modally only if it is visible. Because closing only hides it, a window that
  // still exists but is hidden is deleted afterwards; the QPointer covers a window that has
  // already been destroyed.
  if (window->isVisible()) ModalWindow::Run(window);
  if (alive && !alive->isVisible()) delete alive.data();

  // After a scratch session the shared state is reset to an empty profile with no path and loading
  // cleared, so the next opening does not inherit the scratch work.
  if (EditingProfileEditor::State().ScratchMode) {
    EditingProfileEditor::State().CurrentPath.clear();
    EditingProfileEditor::State().CurrentProfile = EditProfileRec();
    EditingProfileEditor::State().SavedProfile = EditProfileRec();
    EditingProfileEditor::State().Loading = false;
    EditingProfileEditor::State().ScratchMode = false;
  }
}

void EditingProfileWindow::CreateControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  MakeCaption(operationsCaption, "Text28", central, 120, 120, 2415);
  Make(operationList, "List1", central, 120, 420, 2415, 3300);
  CreateOperationPanels(central);
  CreateTestFileControls(central);
  CreateExplorer(central);
  // The strip and its three buttons are created hidden; SetScratchLayout places and shows them.
  Make(scratchButtonStrip, "Picture6", central, 0, 0, 5100, 495)->hide();
  Make(loadButton, "Command15", scratchButtonStrip, 0, 60, 1560, 375);
  Make(cancelButton, "Command14", scratchButtonStrip, 1740, 60, 1560, 375);
  Make(acceptButton, "Command3", scratchButtonStrip, 3480, 60, 1560, 375);
  // The strip holds its buttons whole, however tall the font makes them.
  scratchButtonStrip->resize(
      scratchButtonStrip->width(),
      qMax(scratchButtonStrip->height(), acceptButton->geometry().bottom() + 1 + Px(60)));
  // The interval is 100 ms. The timer is not started here, and OnClosed stops it.
  auditionTimer = new QTimer(this);
  auditionTimer->setObjectName("Timer1");
  auditionTimer->setInterval(100);
  // Menus are created with empty texts. SetDesignCaptions gives them captions, and the translator
  // replaces those later.
  CreateMenus();
}

void EditingProfileWindow::CreateOperationPanels(QWidget* central) {
  // All nine panels get the same geometry, so they overlap, and ShowChosenOperation shows only the
  // chosen one.
  for (auto [member, name] : {std::pair{&trimPanel, "PicRecortarSecuencia"},
                              {&cropPanel, "PicRecortarCuadro"},
                              {&resizePanel, "PicCambiarTamanoCuadro"},
                              {&volumePanel, "PicAjustarVol"},
                              {&filterPanel, "PicAplicarFiltro"},
                              {&borderPanel, "PicAddBorder"},
                              {&trackPanel, "PicEliminarPistas"},
                              {&equalizerPanel, "PicEQU"},
                              {&commandLinePanel, "PicModifCmdL"}}) {
    Make(*member, name, central, 2640, 120, 4095, 4080);
  }
  CreateTrimPanel();
  CreateCropPanel();
  CreateResizePanel();
  CreateVolumePanel();
  CreateFilterPanel();
  CreateBorderPanel();
  CreateTrackPanel();
  CreateCommandLinePanel();
  CreateEqualizerPanel();
}

void EditingProfileWindow::CreateMenus() {
  // The submenu and its menu action carry the same object name, so either can be found by that
  // name.
  auto submenu = [](QMenu* menu, QMenu*& member, const char* name) {
    member = menu->addMenu(QString());
    member->setObjectName(name);
    member->menuAction()->setObjectName(name);
  };
  fileMenu = menuBar()->addMenu(QString());
  fileMenu->setObjectName("Menu_File");
  openAction = WidgetFactory::MenuItem(fileMenu, "File_Open", QString());
  saveAction = WidgetFactory::MenuItem(fileMenu, "File_Save", QString());
  saveAsAction = WidgetFactory::MenuItem(fileMenu, "File_SaveAs", QString());
  discardChangesAction = WidgetFactory::MenuItem(fileMenu, "File_DescChan", QString());
  closeAction = WidgetFactory::MenuItem(fileMenu, "File_Close", QString());
  exitAction = WidgetFactory::MenuItem(fileMenu, "File_Exit", QString());
  optionsMenu = menuBar()->addMenu(QString());
  optionsMenu->setObjectName("Menu_Options");
  documentationAction = WidgetFactory::MenuItem(optionsMenu, "Opt_Docu", QString());
  selectTestFileAction = WidgetFactory::MenuItem(optionsMenu, "Opt_SelTestFile", QString());
  clearCurrentAction = WidgetFactory::MenuItem(optionsMenu, "Opt_CleanAct", QString());
  clearAllAction = WidgetFactory::MenuItem(optionsMenu, "Opt_CleanAll", QString());
  // This is an ordinary disabled action rather than a real separator, so ShowChosenOperation can
  // hide and show it like the other items. Its text is a line of dashes.
  optionsSeparator = WidgetFactory::MenuItem(optionsMenu, "Opt_Sep1", QString());
  optionsSeparator->setEnabled(false);
  copyTestSizeAction = WidgetFactory::MenuItem(optionsMenu, "Opt_CopySizeTestFile", QString());
  copyTestAspectAction = WidgetFactory::MenuItem(optionsMenu, "Opt_CopyRAFileTest", QString());
  relativeSizesAction = WidgetFactory::MenuItem(optionsMenu, "Opt_ConRelDim", QString());
  submenu(optionsMenu, sizePresetMenu, "Opt_TamPredef");
  // Each size preset gets one action, with the preset's caption as its text and "Tam_" plus that
  // caption as its name. SetDesignCaptions does not set these texts.
  for (size_t i = 0; i < sizePresetActions.size(); ++i) {
    const QString caption = EditFields::SizePresets[i].caption;
    sizePresetActions[i] = sizePresetMenu->addAction(caption);
    sizePresetActions[i]->setObjectName("Tam_" + caption);
  }
  submenu(optionsMenu, equalizerPresetMenu, "Opt_PredefEqu");
  // Equalizer preset actions take their names from the presets here and their captions in
  // SetDesignCaptions.
  for (size_t i = 0; i < equalizerPresetActions.size(); ++i) {
    equalizerPresetActions[i] = equalizerPresetMenu->addAction(QString());
    equalizerPresetActions[i]->setObjectName(Equalizer::Presets[i].item);
  }
  explorerAction = WidgetFactory::MenuItem(optionsMenu, "Opt_CutGrap", QString());
  submenu(optionsMenu, restoreMenu, "Opt_RestVal");
  restoreFrequenciesAction = WidgetFactory::MenuItem(restoreMenu, "Opt_RestVal_Frec", QString());
  restoreGainsAction = WidgetFactory::MenuItem(restoreMenu, "Opt_RestVal_Gain", QString());
  restoreBandwidthsAction = WidgetFactory::MenuItem(restoreMenu, "Opt_RestVal_BandW", QString());
  restoreSeparator = restoreMenu->addSeparator();
  restoreSeparator->setObjectName("Opt_RestVal_Sep1");
  restoreAllAction = WidgetFactory::MenuItem(restoreMenu, "Opt_RestVal_All", QString());
  previewAction = WidgetFactory::MenuItem(optionsMenu, "Opt_Preview", QString());
  ffmpegHelpAction = WidgetFactory::MenuItem(optionsMenu, "Opt_Helpff", QString());
}

// The design's Spanish captions; the window's translator replaces them.
void EditingProfileWindow::SetDesignCaptions() {
  setWindowTitle("Crear perfil de edición");
  operationsCaption->setText("Opciones de edición:");
  // This order must match the Operation enum, the panel array in ShowChosenOperation and the clear
  // table in ClearValues, because the list's rows index all three.
  operationList->addItems({"Recortar secuencia", "Recortar cuadro", "Cambiar tamaño de cuadro",
                           "Cambiar volumen", "Aplicar Filtros", "Agregar Borde", "Eliminar Pistas",
                           "Ecualizar", "Modificar línea de comandos"});
  SetTrimCaptions();
  SetCropCaptions();
  SetResizeCaptions();
  SetVolumeCaptions();
  SetFilterCaptions();
  SetBorderCaptions();
  SetTrackCaptions();
  SetEqualizerCaptions();
  SetCommandLineCaptions();
  SetTestFileCaptions();
  SetExplorerCaptions();
  loadButton->setText("Cargar");
  cancelButton->setText("Cancelar");
  acceptButton->setText("Aceptar");
  fileMenu->setTitle("Archivo");
  openAction->setText("Abrir");
  saveAction->setText("Guardar");
  saveAsAction->setText("Guardar como...");
  discardChangesAction->setText("Descartar cambios");
  closeAction->setText("Cerrar");
  exitAction->setText("Salir");
  optionsMenu->setTitle("Opciones");
  documentationAction->setText("Ver documentación");
  selectTestFileAction->setText("Seleccionar archivo de prueba");
  clearCurrentAction->setText("Limpiar valores actuales");
  clearAllAction->setText("Limpiar todos los valores");
  optionsSeparator->setText(QString(37, '-'));
  copyTestSizeAction->setText("Copiar tamaño de archivo de prueba");
  copyTestAspectAction->setText("Copiar relación de aspecto de archivo de prueba");
  relativeSizesAction->setText("Convertir a dimensiones relativas");
  sizePresetMenu->setTitle("Tamaño predefinido");
  equalizerPresetMenu->setTitle("Predefinidos");
  for (size_t i = 0; i < equalizerPresetActions.size(); ++i)
    equalizerPresetActions[i]->setText(Equalizer::Presets[i].caption);
  explorerAction->setText("Recorte gráfico");
  restoreMenu->setTitle("Restaurar valores");
  restoreFrequenciesAction->setText("Frecuencias");
  restoreGainsAction->setText("Ganancias");
  restoreBandwidthsAction->setText("Anchos de banda");
  restoreAllAction->setText("Restaurar todos");
  previewAction->setText("Vista previa");
  ffmpegHelpAction->setText("Ver ayuda de ffmpeg");
}

void EditingProfileWindow::WireControls() {
  connect(openAction, &QAction::triggered, this, &EditingProfileWindow::OpenProfile);
  connect(saveAction, &QAction::triggered, this, &EditingProfileWindow::SaveProfile);
  connect(saveAsAction, &QAction::triggered, this, &EditingProfileWindow::SaveProfileAs);
  connect(discardChangesAction, &QAction::triggered, this, &EditingProfileWindow::DiscardChanges);
  connect(closeAction, &QAction::triggered, this, &EditingProfileWindow::CloseProfile);
  connect(exitAction, &QAction::triggered, this, &EditingProfileWindow::Exit);
  connect(loadButton, &QPushButton::clicked, this, &EditingProfileWindow::LoadProfile);
  connect(cancelButton, &QPushButton::clicked, this, &EditingProfileWindow::Cancel);
  connect(acceptButton, &QPushButton::clicked, this, &EditingProfileWindow::Accept);
  connect(operationList, &QListWidget::currentRowChanged, this,
          &EditingProfileWindow::ShowChosenOperation);
  WireFieldBoxes();
  WireTrimPanel();
  WireResizePanel();
  WireVolumePanel();
  WireFilterPanel();
  WireBorderPanel();
  WireTrackPanel();
  WireCommandLinePanel();
  connect(clearCurrentAction, &QAction::triggered, this, &EditingProfileWindow::ClearCurrentValues);
  connect(clearAllAction, &QAction::triggered, this, &EditingProfileWindow::ClearAllValues);
  connect(documentationAction, &QAction::triggered, this, &EditingProfileWindow::ShowDocumentation);
  WireEqualizer();
  WireTestFileControls();
  WireExplorer();
}

// Window life cycle ------------------------------------------------------

void EditingProfileWindow::Load() {
  // Translation runs before the captions' cursors are reset, so each translated caption shows from
  // its first character.
  for (QListWidget* list : {operationList, audioFilterList, videoFilterList, complexFilterList})
    WidgetFactory::LetListScrollSideways(list);
  Lang::TranslateEditingProfileWindow();
  // Captions are read-only boxes: show them from their first character.
  for (QLineEdit* caption :
       {rightBorderCaption, leftBorderCaption, topBorderCaption, bottomBorderCaption,
        borderColorCaption, testFileCaption, volumeCaption, cropWidthCaption, cropHeightCaption,
        resizeWidthCaption, resizeHeightCaption, operationsCaption}) {
    caption->setCursorPosition(0);
  }
  WidenIntoNeighbour(testFileCaption, testFileBox);
  WidenIntoNeighbour(setAspectOption, aspectRatio);
  resize(Px(kWindowWidth), Px(kWindowHeight));
  equalizerPanel->resize(commandLinePanel->width(), equalizerPanel->height());
  for (QComboBox* combo :
       {cropWidthUnitCombo, cropHeightUnitCombo, cropLeftUnitCombo, cropTopUnitCombo,
        resizeHeightUnitCombo, resizeWidthUnitCombo, durationUnitCombo, rightBorderUnitCombo,
        leftBorderUnitCombo, topBorderUnitCombo, bottomBorderUnitCombo}) {
    // Each unit box starts on its first unit.
    combo->setCurrentIndex(0);
  }
  operationList->setCurrentRow(0);
  ShowChosenOperation();
  markSecondButton->move(markFirstButton->pos());
  // Both menus stay disabled while the test files, the filter lists and the test file load, and
  // are enabled only when Load ends.
  fileMenu->setEnabled(false);
  optionsMenu->setEnabled(false);
  // The window is placed over the main window when there is one, and centred otherwise.
  if (const QWidget* main = MainWindowLink::Window()) {
    ScreenFit::PlaceOver(this, main);
  } else {
    ScreenFit::Centre(this);
  }
  // The window is shown and repainted before the slower work, so it appears with its wait panel at
  // once.
  show();
  repaint();
  testFileCombo->addItems(Session::Files());
  LoadFilterLists();
  // A temporary folder is made only if ffmpeg is found. The first session file becomes the test
  // file only when that folder exists and the session has files.
  if (FileServices::FileExists(FfmpegTools::State().FfmpegPath)) {
    tempFolder = Session::CreateTempFolderOrSay();
    if (!tempFolder.isEmpty() && !Session::Files().isEmpty()) {
      LoadTestFile(Session::Files().first());
    }
  }
  fileMenu->setEnabled(true);
  optionsMenu->setEnabled(true);
  // Hiding the wait panel marks the end of loading; MayClose refuses to close while the panel is
  // still visible.
  waitPanel->hide();
}

void EditingProfileWindow::SetScratchLayout() {
  // The strip starts under the test file's box, as far left as its buttons need
  // to end under the box's button.
  const int stripRight = chooseTestFileButton->geometry().right() + 1;
  scratchButtonStrip->move(qMin(testFileBox->x(), stripRight - scratchButtonStrip->width()),
                           testFileBox->y() + testFileBox->height());
  // The window grows by exactly the strip's height.
  resize(width(), Px(kWindowHeight) + scratchButtonStrip->height());
  // The File menu's Open, Close and Exit items are hidden; the strip's Load, Cancel and Accept
  // buttons take their place.
  openAction->setVisible(false);
  closeAction->setVisible(false);
  exitAction->setVisible(false);
  scratchButtonStrip->show();
}

bool EditingProfileWindow::MayClose() {
  // A tool still running (a frame grab, a border detection, ffmpeg's help in
  // the viewer) belongs to this window: it is stopped first, as elsewhere.
  if (waitPanel->isVisible() || ToolRunner::GetState() != ToolRunner::RunState::Idle) {
    Lang::MsgStopBeforeExit();
    return false;
  }
  // An open sub-panel is closed first and the window stays open, so a second close request goes on
  // to the profile.
  if (subPanelOpen) {
    CloseSubPanel();
    return false;
  }
  // This last step may ask to save changes. The window closes only if Told reports that the
  // profile was closed.
  return EditorFiles::Told(EditingProfileEditor::CloseProfile(Lang::AskSaveChanges));
}

void EditingProfileWindow::OnClosed() {
  // Stops the timer and deletes the temporary folder made in Load. Clearing the path keeps a
  // second call from deleting it again.
  auditionTimer->stop();
  if (!tempFolder.isEmpty()) FileServices::DeleteFolder(tempFolder);
  tempFolder.clear();
}

void EditingProfileWindow::closeEvent(QCloseEvent* event) {
  if (!MayClose()) {
    event->ignore();
    return;
  }
  OnClosed();
  event->accept();
}

void EditingProfileWindow::OpenProfile() {
  EditorFiles::Told(EditingProfileEditor::OpenProfile(QString(), Lang::AskSaveChanges));
}

void EditingProfileWindow::SaveProfile() {
  EditorFiles::Told(EditingProfileEditor::SaveProfile(EditingProfileEditor::State().CurrentPath));
}

void EditingProfileWindow::SaveProfileAs() {
  EditorFiles::Told(EditingProfileEditor::SaveProfile(QString()));
}

void EditingProfileWindow::DiscardChanges() { EditingProfileEditor::UndoChanges(); }

void EditingProfileWindow::CloseProfile() {
  EditorFiles::Told(EditingProfileEditor::CloseProfile(Lang::AskSaveChanges));
}

// close() goes through closeEvent, so the checks in MayClose apply.
void EditingProfileWindow::Exit() { close(); }

void EditingProfileWindow::LoadProfile() {
  EditorFiles::Told(EditingProfileEditor::OpenProfile(QString(), Lang::AskSaveChanges));
}

void EditingProfileWindow::Cancel() {
  // Changes are undone first, and the close then still goes through closeEvent and MayClose.
  EditingProfileEditor::UndoChanges();
  close();
}

void EditingProfileWindow::Accept() {
  // Saves to the current path; the window closes only when Told reports the save as done.
  if (EditorFiles::Told(
          EditingProfileEditor::SaveProfile(EditingProfileEditor::State().CurrentPath)))
    close();
}

// Filling from the record ------------------------------------------------

void EditingProfileWindow::ShowCurrentProfile() {
  // Loading stays true for as long as the controls are filled from the record, and turns false
  // again once they are.
  EditingProfileEditor::State().Loading = true;
  FillFromProfile();
  EditingProfileEditor::State().Loading = false;
}

void EditingProfileWindow::FillFromProfile() {
  const EditProfileRec& p = EditingProfileEditor::State().CurrentProfile;
  ShowBorder(p);
  SelectProfileFilters();
  ShowResize(p);
  ShowVolume(p);
  ShowCommandLine(p);
  ShowTracks(p);
  ShowEqualizer(p);
  ShowCrop(p);
  ShowTrim(p);
}

// The operations ------------------------------------------------------------

EditingProfileWindow::Operation EditingProfileWindow::ChosenOperation() const {
  const int row = operationList->currentRow();
  // Rows index the enum directly: row 7 gives Equalizer, while -1 (no row) or any row from 9 up
  // gives None.
  return row < 0 || row >= int(Operation::None) ? Operation::None : Operation(row);
}

void EditingProfileWindow::ShowChosenOperation() {
  const std::array<QWidget*, 9> panels = {trimPanel,   cropPanel,      resizePanel,
                                          volumePanel, filterPanel,    borderPanel,
                                          trackPanel,  equalizerPanel, commandLinePanel};
  // Every panel and every operation-dependent menu item is hidden first and the viewer closed, so
  // after the switch only the chosen operation's items show.
  for (QWidget* panel : panels) panel->hide();
  for (QAction* item :
       {relativeSizesAction, copyTestAspectAction, copyTestSizeAction, explorerAction,
        previewAction, sizePresetMenu->menuAction(), optionsSeparator, ffmpegHelpAction,
        equalizerPresetMenu->menuAction(), restoreMenu->menuAction()}) {
    item->setVisible(false);
  }
  TextViewer::CloseViewer();
  const Operation operation = ChosenOperation();
  if (operation == Operation::None) {
    FitEqualizerToScreen();
    return;
  }
  // panels is in list order, so the operation's value picks its own panel.
  panels[int(operation)]->show();
  QList<QAction*> shown;
  switch (operation) {
    case Operation::Trim:
      shown = {optionsSeparator, explorerAction};
      break;
    case Operation::Crop:
      shown = {optionsSeparator, explorerAction, relativeSizesAction, previewAction};
      break;
    case Operation::Resize:
      shown = {optionsSeparator,   relativeSizesAction, copyTestAspectAction,
               copyTestSizeAction, previewAction,       sizePresetMenu->menuAction()};
      break;
    case Operation::Volume:
      shown = {optionsSeparator, previewAction};
      break;
    case Operation::Border:
      shown = {relativeSizesAction, optionsSeparator, previewAction};
      break;
    case Operation::Tracks:
      shown = {optionsSeparator, previewAction};
      break;
    case Operation::Equalizer:
      shown = {optionsSeparator, equalizerPresetMenu->menuAction(), previewAction,
               restoreMenu->menuAction()};
      break;
    case Operation::CommandLine:
      shown = {optionsSeparator, ffmpegHelpAction};
      break;
    // Filters adds no Options items, not even the separator.
    case Operation::Filters:
    case Operation::None:
      break;
  }
  for (QAction* item : shown) item->setVisible(true);
  // The equalizer is fitted to the screen on every switch, including a switch to no operation.
  FitEqualizerToScreen();
}

void EditingProfileWindow::ClearValues(bool all) {
  // In the order of the operation list.
  static constexpr std::array<void (EditingProfileWindow::*)(), 9> clear = {
      &EditingProfileWindow::ClearTrim,       &EditingProfileWindow::ClearCrop,
      &EditingProfileWindow::ClearResize,     &EditingProfileWindow::ClearVolume,
      &EditingProfileWindow::ClearFilters,    &EditingProfileWindow::ClearBorder,
      &EditingProfileWindow::ClearTracks,     &EditingProfileWindow::RestoreAllBands,
      &EditingProfileWindow::ClearCommandLine};
  // With all false the loop runs once, for the current row; with all true it runs over every row.
  // Example: current row 3 clears only the volume, row -1 clears nothing, and rows beyond the
  // table are skipped.
  for (int operation = all ? 0 : operationList->currentRow();
       operation >= 0 && operation < operationList->count(); ++operation) {
    // The equalizer's entry in the table clears it by restoring all its bands.
    if (operation < int(clear.size())) (this->*clear[operation])();
    if (!all) break;
  }
}

void EditingProfileWindow::ClearCurrentValues() { ClearValues(false); }

void EditingProfileWindow::ClearAllValues() { ClearValues(true); }

void EditingProfileWindow::ShowDocumentation() { ProgramHelp::ShowProgramHelp(); }
