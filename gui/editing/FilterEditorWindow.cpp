/*
 * Shows the filter editor: a filter's type, parameters and multi-input flag above, and a test of
 * that filter on chosen files below. Control edits go to FilterEditor through StoreControls, and
 * FilterEditor's FilterReplaced signal brings a loaded filter back into the controls under its
 * Loading flag. A test reads its settings from the controls and asks FilterEditor whether it can
 * run. It then shows the run panel over the filter's frame while the tools write into the panel's
 * output box. Closing passes through MayClose, which first stops at a running tool or a shown run
 * panel and then asks about unsaved changes.
 */
#include "gui/editing/FilterEditorWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/editing/FilterEditor.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/frame/TextViewer.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/frame/EditorFileFailures.h"
#include "gui/frame/HelpDocument.h"
#include "gui/frame/MissingTools.h"
#include "gui/ground/AccessibleNames.h"
#include "gui/ground/ConsoleBox.h"
#include "gui/ground/MainWindowLink.h"
#include "gui/ground/ModalWindow.h"
#include "gui/ground/ToolWait.h"
#include "gui/ground/WidgetFactory.h"
#include "gui/lang/Translators.h"

namespace {

// Clears itself when the window is destroyed, so Instance() then returns null.
QPointer<FilterEditorWindow> g_instance;

}  // namespace

FilterEditorWindow::FilterEditorWindow(QWidget* parent) : QMainWindow(parent) {
  g_instance = this;
  setObjectName("Form4");
  // Controls come first, then captions and signals, because SetDesignCaptions and WireControls
  // both reach widgets that CreateControls makes.
  CreateControls();
  SetDesignCaptions();
  WireControls();
  // A filter opened, closed or undone in FilterEditor comes back into the controls through this
  // signal.
  connect(&FilterEditor::Events(), &FilterEditor::Notifier::FilterReplaced, this,
          &FilterEditorWindow::ShowCurrentFilter);
}

FilterEditorWindow::~FilterEditorWindow() = default;

FilterEditorWindow* FilterEditorWindow::Instance() { return g_instance.data(); }

void FilterEditorWindow::ShowEditor(const QString& name) {
  auto* window = new FilterEditorWindow;
  window->Load();
  if (!name.isEmpty()) EditorFiles::Told(FilterEditor::OpenFilter(name, Lang::AskSaveChanges));
  // The window may already be gone when ModalWindow::Run returns; the guarded pointer turns null
  // then, so only a living window is deleted.
  QPointer<FilterEditorWindow> alive(window);
  ModalWindow::Run(window);
  if (alive) delete alive.data();
  // Files added for tests last only as long as the window does.
  FilterEditor::State().TestFiles.clear();
}

void FilterEditorWindow::CreateControls() {
  using WidgetFactory::Create;
  auto* central = new QWidget(this);
  setCentralWidget(central);
  filterFrame = Create<QGroupBox>(central, "Frame1");
  typeLabel = Create<QLabel>(filterFrame, "Label1");
  typeCombo = Create<QComboBox>(filterFrame, "Combo1");
  parametersLabel = Create<QLabel>(filterFrame, "Label2");
  parameters = Create<QPlainTextEdit>(filterFrame, "Text1");
  // Tab goes on to the next control, as in every other box; a tab character
  // has no place in a filter's parameters.
  parameters->setTabChangesFocus(true);
  multiInputCheck = Create<QCheckBox>(filterFrame, "Check1");

  testFrame = Create<QGroupBox>(central, "Frame2");
  testFilesLabel = Create<QLabel>(testFrame, "Label3");
  testFileList = Create<QListWidget>(testFrame, "List1");
  // MultiSelection lets a click add or remove one file without a modifier key, since a test may
  // need several inputs.
  testFileList->setSelectionMode(QAbstractItemView::MultiSelection);
  addTestFilesButton = Create<QPushButton>(testFrame, "Command1");
  ffmpegOnlyCheck = Create<QCheckBox>(testFrame, "Check2");
  muteCheck = Create<QCheckBox>(testFrame, "Check3");
  testButton = Create<QPushButton>(testFrame, "Command2");
  AccessibleNames::NameAfter(typeCombo, typeLabel);
  AccessibleNames::NameAfter(parameters, parametersLabel);
  AccessibleNames::NameAfter(testFileList, testFilesLabel);

  runPanel = Create<QGroupBox>(central, "Frame3");
  // The run panel covers the filter's frame, its title included.
  runPanel->setAutoFillBackground(true);
  runPanel->hide();
  runOutput = Create<QPlainTextEdit>(runPanel, "Text2");
  runOutput->setReadOnly(true);
  // Keeps at most ConsoleText::Terminal::MostLines lines; older ones drop off the top.
  runOutput->setMaximumBlockCount(ConsoleText::Terminal::MostLines);
  stopOrBackButton = Create<QPushButton>(runPanel, "Command3");
  LayOutControls(central);
  resize(WidgetFactory::Px(7000), WidgetFactory::Px(6600));

  // Menus and items start without captions, and SetDesignCaptions names them.
  fileMenu = menuBar()->addMenu(QString());
  fileMenu->setObjectName("Menu_File");
  openAction = WidgetFactory::MenuItem(fileMenu, "File_Open", QString());
  saveAction = WidgetFactory::MenuItem(fileMenu, "File_Save", QString());
  saveAsAction = WidgetFactory::MenuItem(fileMenu, "File_SaveAs", QString());
  undoChangesAction = WidgetFactory::MenuItem(fileMenu, "File_UndoChanges", QString());
  closeAction = WidgetFactory::MenuItem(fileMenu, "File_Close", QString());
  exitAction = WidgetFactory::MenuItem(fileMenu, "File_Exit", QString());
  helpMenu = menuBar()->addMenu(QString());
  helpMenu->setObjectName("Menu_Help");
  ffmpegHelpAction = WidgetFactory::MenuItem(helpMenu, "Help_ffmpeg", QString());
  programHelpAction = WidgetFactory::MenuItem(helpMenu, "Help_Doc", QString());
}

// The frames stand one over the other, as wide as the window. The parameters
// box and the file list take the height the window has to give: on a screen
// too short for the design every other control still shows, and those two
// scroll their own lines.
void FilterEditorWindow::LayOutControls(QWidget* central) {
  using WidgetFactory::Px;
  typeCombo->setMinimumWidth(Px(2400));
  parameters->setMinimumHeight(Px(600));
  testFileList->setMinimumHeight(Px(900));
  addTestFilesButton->setMinimumSize(Px(480), Px(330));
  testButton->setMinimumSize(Px(1440), Px(360));
  stopOrBackButton->setMinimumSize(Px(1800), Px(360));

  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(typeLabel);
  typeRow->addWidget(typeCombo);
  // The stretch keeps the combo at its own width at the row's left.
  typeRow->addStretch();
  auto* filter = new QVBoxLayout(filterFrame);
  filter->addLayout(typeRow);
  filter->addWidget(parametersLabel);
  filter->addWidget(parameters, 1);
  filter->addWidget(multiInputCheck);

  auto* listRow = new QHBoxLayout;
  listRow->addWidget(testFileList, 1);
  listRow->addWidget(addTestFilesButton, 0, Qt::AlignTop);
  auto* test = new QVBoxLayout(testFrame);
  test->addWidget(testFilesLabel);
  test->addLayout(listRow, 1);
  test->addWidget(ffmpegOnlyCheck);
  test->addWidget(muteCheck);
  test->addWidget(testButton, 0, Qt::AlignRight);

  auto* run = new QVBoxLayout(runPanel);
  run->addWidget(runOutput, 1);
  run->addWidget(stopOrBackButton, 0, Qt::AlignRight);

  auto* frames = new QGridLayout(central);
  frames->setContentsMargins(Px(120), Px(120), Px(120), Px(120));
  frames->setSpacing(Px(120));
  frames->addWidget(filterFrame, 0, 0);
  // The run panel takes the filter frame's very place, over it.
  frames->addWidget(runPanel, 0, 0);
  frames->addWidget(testFrame, 1, 0);
  // Extra height goes to the frames as the design shares it.
  frames->setRowStretch(0, 2760);
  // Row 0 gets 2760 parts of the extra height and row 1 gets 3240, about 46 and 54 per cent.
  frames->setRowStretch(1, 3240);
}

// The design's Spanish captions; the window's translator replaces them.
void FilterEditorWindow::SetDesignCaptions() {
  setWindowTitle("Editor de filtros");
  filterFrame->setTitle("Configuración del filtro");
  typeLabel->setText("Tipo:");
  // The rows follow FilterType order (Audio, Video, Complex), so a type's value is its row.
  typeCombo->addItems({"Audio", "Video", "Complejo"});
  parametersLabel->setText("Parámetros:");
  multiInputCheck->setText("Requiere varios archivos de entrada");
  testFrame->setTitle("Probar filtro");
  testFilesLabel->setText("Usar el (los) archivos:");
  addTestFilesButton->setText("...");
  ffmpegOnlyCheck->setText("Solo ejecutar el convertidor (no abre el reproductor)");
  muteCheck->setText("Silenciar audio");
  testButton->setText("Probar");
  runPanel->setTitle("Espere...");
  // The Tag holds the finished caption that ShowRunCaption swaps in.
  runPanel->setProperty("Tag", "Finalizado");
  stopOrBackButton->setText("Detener / Atrás");
  fileMenu->setTitle("Archivo");
  openAction->setText("Abrir");
  saveAction->setText("Guardar");
  saveAsAction->setText("Guardar como...");
  undoChangesAction->setText("Descartar cambios");
  closeAction->setText("Cerrar");
  exitAction->setText("Salir");
  helpMenu->setTitle("Ayuda");
  ffmpegHelpAction->setText("Ayuda de ffmpeg");
  programHelpAction->setText("Ayuda del programa");
}

void FilterEditorWindow::WireControls() {
  connect(parameters, &QPlainTextEdit::textChanged, this, &FilterEditorWindow::OnParametersEdited);
  connect(multiInputCheck, &QCheckBox::clicked, this, &FilterEditorWindow::OnMultiInputToggled);
  connect(typeCombo, &QComboBox::currentIndexChanged, this, &FilterEditorWindow::OnTypeChosen);
  connect(openAction, &QAction::triggered, this, &FilterEditorWindow::OpenFilter);
  connect(saveAction, &QAction::triggered, this, &FilterEditorWindow::SaveFilter);
  connect(saveAsAction, &QAction::triggered, this, &FilterEditorWindow::SaveFilterAs);
  connect(undoChangesAction, &QAction::triggered, this, &FilterEditorWindow::UndoChanges);
  connect(closeAction, &QAction::triggered, this, &FilterEditorWindow::CloseFilter);
  connect(exitAction, &QAction::triggered, this, &FilterEditorWindow::Exit);
  connect(addTestFilesButton, &QPushButton::clicked, this, &FilterEditorWindow::AddTestFiles);
  connect(testButton, &QPushButton::clicked, this, &FilterEditorWindow::RunTest);
  connect(stopOrBackButton, &QPushButton::clicked, this, &FilterEditorWindow::StopOrGoBack);
  connect(ffmpegHelpAction, &QAction::triggered, this, &FilterEditorWindow::ShowFfmpegHelp);
  connect(programHelpAction, &QAction::triggered, this, &FilterEditorWindow::ShowProgramHelp);
}

void FilterEditorWindow::Load() {
  Lang::TranslateFilterEditorWindow();
  WidgetFactory::LetListScrollSideways(testFileList);
  // Sets the first type; this row change fires OnTypeChosen, which stores the controls into
  // FilterEditor.
  typeCombo->setCurrentIndex(int(FilterType::Audio));
  // With the main window up, the help items take its captions.
  if (MainWindowLink::Window()) {
    helpMenu->setTitle(MainWindowLink::Caption("Menu_Help"));
    ffmpegHelpAction->setText(MainWindowLink::Caption("Help_ffhelp"));
    programHelpAction->setText(MainWindowLink::Caption("Help_ProgramHelp"));
  }
  // The main window's files go first, and ReadTestSettings counts on that order to map rows to
  // paths.
  testFileList->addItems(Session::Files());
}

void FilterEditorWindow::Unload() {
  // closeEvent accepts at once while this flag is up, because Exit has already asked about unsaved
  // changes.
  unloading_ = true;
  close();
}

void FilterEditorWindow::ShowFilter(const FilterDef& filter) {
  // A type past Complex leaves no row chosen.
  typeCombo->setCurrentIndex(filter.Type <= FilterType::Complex ? int(filter.Type) : -1);
  parameters->setPlainText(filter.Params);
  multiInputCheck->setChecked(filter.MultiInput);
}

void FilterEditorWindow::ShowCurrentFilter() {
  // The flag stays up while the three controls change, so the edit handlers they fire run during a
  // load. It goes down afterwards, not back to its earlier value.
  FilterEditor::State().Loading = true;
  ShowFilter(FilterEditor::State().CurrentFilter);
  FilterEditor::State().Loading = false;
}

void FilterEditorWindow::StoreControls() { FilterEditor::TakeControls(FilterFromControls()); }

FilterDef FilterEditorWindow::FilterFromControls() const {
  FilterDef filter;
  // When no row is chosen, the first type, Audio, is stored.
  filter.Type = FilterType(std::max(0, typeCombo->currentIndex()));
  filter.MultiInput = multiInputCheck->isChecked();
  filter.Params = parameters->toPlainText();
  return filter;
}

void FilterEditorWindow::AddListEntries(const QStringList& paths) { testFileList->addItems(paths); }

FilterEditor::TestSettings FilterEditorWindow::ReadTestSettings() const {
  FilterEditor::TestSettings settings;
  const QStringList listed = Session::Files();
  // Only selected rows become inputs, in list order. Example: with 3 session files, row 4 maps to
  // TestFiles[1]; QList::value gives an empty string past the end.
  for (int row = 0; row < testFileList->count(); ++row) {
    if (!testFileList->item(row)->isSelected()) continue;
    // Entries stand for the main window's files, then for the added ones.
    settings.inputs << (row < listed.size()
                            ? listed[row]
                            : FilterEditor::State().TestFiles.value(row - listed.size()));
  }
  // Unlike FilterFromControls, having no chosen row leaves the type unset for CheckTest to judge.
  if (typeCombo->currentIndex() < 0)
    settings.type.reset();
  else
    settings.type = FilterType(typeCombo->currentIndex());
  settings.filterText = parameters->toPlainText();
  settings.multiInput = multiInputCheck->isChecked();
  settings.ffmpegOnly = ffmpegOnlyCheck->isChecked();
  settings.silence = muteCheck->isChecked();
  return settings;
}

void FilterEditorWindow::ShowRunPanel() {
  // Restores the running caption if a previous test left the finished one showing.
  ShowRunCaption(false);
  runOutput->clear();
  runPanel->show();
  runPanel->raise();
  // The file and help menus stay off while the panel is up, so they cannot be chosen from the menu
  // bar during or after a run.
  fileMenu->setEnabled(false);
  helpMenu->setEnabled(false);
}

// The translator gives the panel both captions: the running one as its title,
// the finished one as its Tag. A test run again from the finished panel, or
// after "Atrás", starts from the running one.
void FilterEditorWindow::ShowRunCaption(bool finished) {
  // The guard keeps each swap to one per state change; two calls with true in a row would
  // otherwise save the finished caption as the running one and lose the real running caption.
  if (finished == runFinishedShown) return;
  if (finished) {
    runningCaption = runPanel->title();
    runPanel->setTitle(runPanel->property("Tag").toString());
  } else {
    runPanel->setTitle(runningCaption);
  }
  runFinishedShown = finished;
}

void FilterEditorWindow::MarkRunFinished() { ShowRunCaption(true); }

void FilterEditorWindow::HideRunPanel() {
  runPanel->hide();
  fileMenu->setEnabled(true);
  helpMenu->setEnabled(true);
}

void FilterEditorWindow::BackFromRunPanel() {
  HideRunPanel();
  // Resets the caption so the next run starts on the running one.
  ShowRunCaption(false);
}

void FilterEditorWindow::OnParametersEdited() { StoreControls(); }
void FilterEditorWindow::OnMultiInputToggled() { StoreControls(); }
void FilterEditorWindow::OnTypeChosen() { StoreControls(); }
void FilterEditorWindow::OpenFilter() {
  EditorFiles::Told(FilterEditor::OpenFilter(QString(), Lang::AskSaveChanges));
}

void FilterEditorWindow::SaveFilter() { EditorFiles::Told(FilterEditor::SaveFilter(false)); }
void FilterEditorWindow::SaveFilterAs() { EditorFiles::Told(FilterEditor::SaveFilter(true)); }
void FilterEditorWindow::UndoChanges() { FilterEditor::UndoChanges(); }
void FilterEditorWindow::CloseFilter() {
  EditorFiles::Told(FilterEditor::CloseFilter(Lang::AskSaveChanges));
}

void FilterEditorWindow::Exit() {
  // Only a close that went through unloads the window; a refused or cancelled one leaves it open.
  if (EditorFiles::Told(FilterEditor::CloseFilter(Lang::AskSaveChanges))) Unload();
}

void FilterEditorWindow::AddTestFiles() {
  const QStringList paths =
      DesktopServices::OpenFileDialog(QString(), this, QString(), QString(), true);
  // An empty list or an empty first path means the dialog was cancelled.
  if (paths.isEmpty() || paths.first().isEmpty()) return;
  // FilterEditor is told first and the list second; both append, so rows past the session files
  // line up with TestFiles.
  FilterEditor::AddTestFiles(paths);
  AddListEntries(paths);
}

void FilterEditorWindow::ShowRefusal(FilterEditor::TestRefusal refusal) {
  switch (refusal) {
    case FilterEditor::TestRefusal::NoParameters:
      Lang::MsgNoParameters();
      break;
    case FilterEditor::TestRefusal::NoFiles:
      Lang::MsgNoFilesSelected();
      break;
    case FilterEditor::TestRefusal::NeedsTwoFiles:
      Lang::MsgSelectTwoFiles();
      break;
    case FilterEditor::TestRefusal::FfplayMissing:
      Lang::MsgFfplayNotFound();
      break;
    case FilterEditor::TestRefusal::FfmpegMissing:
      Lang::MsgFfmpegNotFound();
      break;
    // Ready is not a refusal, so nothing is shown.
    case FilterEditor::TestRefusal::Ready:
      break;
  }
}

void FilterEditorWindow::RunTest() {
  const FilterEditor::TestSettings settings = ReadTestSettings();
  const FilterEditor::TestRefusal refusal = FilterEditor::CheckTest(settings);
  if (refusal != FilterEditor::TestRefusal::Ready) {
    ShowRefusal(refusal);
    return;
  }
  // A tool still running (the viewer's filter list) keeps the runner: the press
  // says so rather than show a test that never ran as finished.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  ShowRunPanel();
  // The window may be closed and destroyed while RunTest waits; the guarded pointer then reads
  // null and the method returns without touching it.
  QPointer<FilterEditorWindow> alive(this);
  // In play mode ffmpeg may never feed the player (a hung mount), and then no
  // player window comes to be closed: "Detener" and the editor's close box
  // end both.
  const ToolWait wait(this);
  const FilterEditor::TestEnd end =
      FilterEditor::RunTest(settings, ToolRunner::BoxSink(runOutput, true));
  if (!alive) return;
  // A test that never ran has not finished: its panel goes as it came, as it
  // does when the user gave up waiting and the window closes.
  if (end.result == ToolRunner::RunResult::Busy || wait.Stopped()) {
    HideRunPanel();
  } else {
    // A stop by the user shows the stop note instead of any failure text.
    if (end.stopped) {
      ToolRunner::ShowNote(runOutput, Lang::TxtProcessStopped());
    } else if (!end.failure.isEmpty()) {
      ToolRunner::ShowNote(runOutput, end.failure);
    }
    MarkRunFinished();
  }
}

void FilterEditorWindow::StopOrGoBack() {
  // ffmpeg and the player both end, whether or not the player shows a window.
  if (FilterEditor::State().TestRunning) {
    // The panel stays up; a later press, once the run has ended, goes back.
    ToolRunner::RequestStop();
    return;
  }
  BackFromRunPanel();
}

void FilterEditorWindow::ShowFfmpegHelp() {
  if (FfmpegTools::SaidFfmpegMissing()) return;
  // The viewer would open on nothing while another tool holds the runner.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  // Runs ffmpeg with -filters and shows its output in the viewer, tied to this window.
  TextViewer::ShowCommandOutput({FfmpegTools::State().FfmpegPath, {"-filters"}}, this);
}

void FilterEditorWindow::ShowProgramHelp() { ProgramHelp::ShowProgramHelp(); }

bool FilterEditorWindow::MayClose() {
  // A tool still running (its test, ffmpeg's filter list in the viewer)
  // belongs to this window: it is stopped first, as elsewhere.
  if (FilterEditor::State().TestRunning || TextViewer::CommandRunsFor(this)) {
    Lang::MsgStopBeforeExit();
    return false;
  }
  if (runPanel->isVisible()) {
    // With the panel up, a first close request only returns to the filter; the next request closes
    // the window.
    BackFromRunPanel();
    return false;
  }
  return EditorFiles::Told(FilterEditor::CloseFilter(Lang::AskSaveChanges));
}

void FilterEditorWindow::closeEvent(QCloseEvent* event) {
  if (unloading_ || MayClose()) {
    event->accept();
  } else {
    event->ignore();
  }
  // Reset after every close request, so a later close asks again.
  unloading_ = false;
}
