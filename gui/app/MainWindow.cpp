/*
 * Builds the main window: the file list, the output choice, the profile choice and the menus, and
 * connects every button and menu item to a handler. The handlers keep little state of their own.
 * The file list, the output paths and the profile paths live in Session::State(), and the run
 * options, extension and command table live in Conversion::State(). Each handler copies what the
 * user did into that shared state or reads from it. Every handler that starts a tool first goes
 * through RunnerFree(). The program calls Load() once after construction, and closing the window,
 * by any route, runs Unload().
 */
#include "gui/app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/app/Lifecycle.h"
#include "core/convert/Conversion.h"
#include "core/convert/ConversionState.h"
#include "core/convert/InputProbe.h"
#include "core/convert/OutputChoice.h"
#include "core/devices/CdRipper.h"
#include "core/editing/EditingProfileEditor.h"
#include "core/editing/FilterEditor.h"
#include "core/formats/ExternalCodecEditor.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/DataFolderManager.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/MediaInfo.h"
#include "core/frame/Player.h"
#include "core/frame/Session.h"
#include "core/frame/TextViewer.h"
#include "core/ground/CommandLine.h"
#include "core/ground/Dialogs.h"
#include "core/ground/FileServices.h"
#include "core/ground/FolderListing.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/app/ConversionStarter.h"
#include "gui/app/LifecycleFailures.h"
#include "gui/app/StartupWindows.h"
#include "gui/app/ToolPathsWindow.h"
#include "gui/convert/CommandViewerWindow.h"
#include "gui/convert/ProfileChoice.h"
#include "gui/devices/CdRipWindow.h"
#include "gui/devices/RecorderWindow.h"
#include "gui/devices/StreamerWindow.h"
#include "gui/editing/EditingProfileWindow.h"
#include "gui/editing/FilterEditorWindow.h"
#include "gui/formats/CodecEditorWindow.h"
#include "gui/formats/CodecViewerWindow.h"
#include "gui/formats/FormatEditorWindow.h"
#include "gui/frame/AboutBox.h"
#include "gui/frame/HelpDocument.h"
#include "gui/frame/LanguageWindow.h"
#include "gui/frame/MissingTools.h"
#include "gui/frame/PlayerTroubles.h"
#include "gui/frame/UnreadableFile.h"
#include "gui/frame/WaitWindow.h"
#include "gui/ground/AccessibleNames.h"
#include "gui/ground/ModalWindow.h"
#include "gui/ground/WidgetFactory.h"

using WidgetFactory::CheckItem;
using WidgetFactory::MenuItem;
using WidgetFactory::Named;

namespace {

// Set by the constructor and nulled by QPointer itself when the window is destroyed, so Instance()
// never returns a dangling pointer.
QPointer<MainWindow> g_instance;

// Offered in the extension box after "<Automático>", which keeps index 0. The box is editable, so
// other extensions can still be typed.
const char* const kExtensions[] = {
    "3gp", "aac", "ac3", "aga", "ape", "asf", "avi", "fla",  "flac",  "flv",   "it",    "m4a",
    "m4v", "mac", "mp1", "mp2", "mp3", "mp4", "mpc", "mpeg", "mpeg1", "mpeg2", "mpeg4", "mpg",
    "mtk", "mts", "mtv", "ogg", "ogm", "ogv", "ogx", "vob",  "wav",   "wma",   "wmv",   "wv"};

// The tool runner takes one tool at a time. A press that would start a tool
// while another runs says so and does nothing else, rather than show what the
// refused run left empty; during this window's own conversion it is dropped quietly.
bool RunnerFree() {
  using ToolRunner::WhenBusy;
  return ToolRunner::Free(Conversion::State().Running ? WhenBusy::Drop : WhenBusy::Tell);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  // A window built later takes this over, and the destructor then leaves the message box title to
  // that window.
  g_instance = this;
  setObjectName("Form1");
  setWindowTitle("Quillmoor 2.0");
  // Every message box is titled with this window's caption.
  Lang::SetBoxTitle(windowTitle());
  // Every later change of the caption is passed on as well, not only the caption set just above.
  connect(this, &QWidget::windowTitleChanged, this, &Lang::SetBoxTitle);
  // The controls are made in the order the keyboard goes through them, from
  // the file list down to "Convertir": the list has the focus first.
  auto* central = new QWidget(this);
  CreateFileFrame(central);
  CreateOutputFrame(central);
  CreateProfileFrame(central);
  convertButton = Named(new QPushButton("Convertir", central), "Command5");
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(fileListFrame, 1);
  layout->addWidget(outputFrame);
  layout->addWidget(profilesFrame);
  layout->addWidget(convertButton);
  setCentralWidget(central);
  // CreateMenus must come before WireControls and ShowRunOptions, because both use the action
  // pointers it fills in, which are null until then.
  CreateMenus();
  WireControls();
  ShowRunOptions();
  // Drops land on the viewport, not on the list itself. The filter installed next is what accepts
  // them and adds the paths.
  fileList->viewport()->setAcceptDrops(true);
  fileList->viewport()->installEventFilter(this);
  resize(640, 560);
}

MainWindow::~MainWindow() {
  // The destructor body runs before QObject's own teardown, so the QPointer still points here. The
  // check only fails when a later window has replaced this one.
  if (g_instance == this) Lang::SetBoxTitle(QString());
}

// data() is nullptr once the window is destroyed, since the QPointer clears itself.
MainWindow* MainWindow::Instance() { return g_instance.data(); }

void MainWindow::CreateFileFrame(QWidget* central) {
  fileListFrame = Named(new QGroupBox("Archivos a convertir", central), "Frame1");
  fileList = Named(new QListView(fileListFrame), "List1");
  // Rows of one height let the view place a long list without measuring each row.
  fileList->setUniformItemSizes(true);
  // The view reads Session's shared model directly, so every Session call below that adds, removes
  // or moves files shows up in the list with no copying here.
  fileList->setModel(&Session::State().FileList);
  AccessibleNames::NameAfter(fileList, fileListFrame);
  fileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  fileList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  addFilesButton = Named(new QPushButton("+", fileListFrame), "Command1");
  removeFileButton = Named(new QPushButton("-", fileListFrame), "Command2");
  moveUpButton = Named(new QPushButton("<", fileListFrame), "Command6");
  moveDownButton = Named(new QPushButton(">", fileListFrame), "Command8");
  auto* buttons = new QVBoxLayout;
  // The four buttons form a column of fixed 32-pixel width beside the list. The stretch added
  // after them keeps them at the top.
  for (QPushButton* button : {addFilesButton, removeFileButton, moveUpButton, moveDownButton}) {
    button->setFixedWidth(32);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto* layout = new QHBoxLayout(fileListFrame);
  layout->addWidget(fileList, 1);
  layout->addLayout(buttons);
}

void MainWindow::CreateOutputFrame(QWidget* central) {
  outputFrame = Named(new QGroupBox("Guardar como...", central), "Frame2");
  outputModeCombo = Named(new QComboBox(outputFrame), "Combo1");
  // The order of these items is the order of Conversion::OutputMode, because OnOutputModeChosen
  // turns the current index straight into a mode. Reordering them here would choose the wrong
  // mode.
  outputModeCombo->addItems(
      {"Archivo (concatenar):", "Archivo:", "Guardar en directorio de archivo original",
       "Guardar en el directorio:"});
  outputPath = Named(new QLineEdit(outputFrame), "Text1");
  browseOutputButton = Named(new QPushButton("...", outputFrame), "Command3");
  extensionLabel = Named(new QLabel("Extensión de archivo:", outputFrame), "Label1");
  extensionCombo = Named(new QComboBox(outputFrame), "Combo2");
  extensionCombo->setEditable(true);
  // NoInsert keeps typed text out of the list. What is typed is only read as the current text by
  // OnExtensionEdited.
  extensionCombo->setInsertPolicy(QComboBox::NoInsert);
  extensionCombo->addItem("<Automático>");
  for (const char* extension : kExtensions) extensionCombo->addItem(extension);
  auto* grid = new QGridLayout(outputFrame);
  // Row 0 holds the mode box over three columns, row 1 the path box over two columns with "..."
  // beside it, and row 2 the label with the extension box over the last two columns.
  grid->addWidget(outputModeCombo, 0, 0, 1, 3);
  grid->addWidget(outputPath, 1, 0, 1, 2);
  grid->addWidget(browseOutputButton, 1, 2);
  grid->addWidget(extensionLabel, 2, 0);
  grid->addWidget(extensionCombo, 2, 1, 1, 2);
}

void MainWindow::CreateProfileFrame(QWidget* central) {
  profilesFrame =
      Named(new QGroupBox("Configuración del convertidor (opcional)", central), "Frame3");
  formatProfileLabel = Named(new QLabel("Formato:", profilesFrame), "Label2");
  formatProfileCombo = Named(new QComboBox(profilesFrame), "Combo3");
  chooseFormatProfileButton = Named(new QPushButton("...", profilesFrame), "Command4");
  editFormatProfileButton = Named(new QPushButton(">>", profilesFrame), "Command9");
  editingProfileLabel = Named(new QLabel("Ediciones:", profilesFrame), "Label3");
  editingProfileCombo = Named(new QComboBox(profilesFrame), "Combo4");
  chooseEditingProfileButton = Named(new QPushButton("...", profilesFrame), "Command7");
  editEditingProfileButton = Named(new QPushButton(">>", profilesFrame), "Command10");
  // Index 0 of each box is the start value that Load selects and then passes to ProfileChoice.
  formatProfileCombo->addItems({"<Automático>", "<Manual>"});
  editingProfileCombo->addItems({"<Ninguno>", "<Manual>"});
  auto* grid = new QGridLayout(profilesFrame);
  int row = 0;
  // Both profile rows get the same layout, format in row 0 and editing in row 1: a label, an
  // editable box that adds nothing typed, "..." to choose a profile and ">>" to edit it.
  for (auto [label, combo, pick, edit] :
       {std::tuple{formatProfileLabel, formatProfileCombo, chooseFormatProfileButton,
                   editFormatProfileButton},
        std::tuple{editingProfileLabel, editingProfileCombo, chooseEditingProfileButton,
                   editEditingProfileButton}}) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1);
    grid->addWidget(pick, row, 2);
    grid->addWidget(edit, row, 3);
    ++row;
  }
  // Only the box column takes the spare width, so the buttons keep their size.
  grid->setColumnStretch(1, 1);
}

void MainWindow::CreateMenus() {
  // Items appear in each menu in the order these calls are made. The second argument is the object
  // name each one gets.
  fileMenu = Named(menuBar()->addMenu("Archivo"), "Menu_Archivo");
  addFilesAction = MenuItem(fileMenu, "Menu_Archivo_Agregar", "Agregar");
  removeFileAction = MenuItem(fileMenu, "Menu_Archivo_Quitar", "Quitar archivo seleccionado");
  addCdTracksAction = MenuItem(fileMenu, "Menu_Archivo_AgregarCD", "Agregar pistas de CD");
  addFolderAction = MenuItem(fileMenu, "Menu_Archivo_AgDir", "Agregar de directorio");
  removeAllFilesAction = MenuItem(fileMenu, "Menu_Archivo_QuitarTodos", "Quitar todos");
  fileMenu->addSeparator();
  playAction = MenuItem(fileMenu, "Menu_Archivo_Reproducir", "Reproducir archivo seleccionado");
  analyseAction = MenuItem(fileMenu, "Menu_Archivo_Analizar", "Analizar archivo seleccionado");
  fileMenu->addSeparator();
  exitAction = MenuItem(fileMenu, "File_Exit", "Salir");

  toolsMenu = Named(menuBar()->addMenu("Herramientas"), "Menu_Herramientas");
  QMenu* tools = toolsMenu;
  manageFormatsAction = MenuItem(tools, "Herramientas_AdminF", "Administrar formatos");
  manageFiltersAction = MenuItem(tools, "Herramientas_AdminFiltro", "Administrar filtros");
  manageAudioCodecsAction =
      MenuItem(tools, "Herramientas_CodecExtA", "Administrar codecs externos de audio");
  manageVideoCodecsAction =
      MenuItem(tools, "Herramientas_CodecExtV", "Administrar codecs externos de video");
  manageEditingProfilesAction =
      MenuItem(tools, "Tools_AdmPEdit", "Administrar perfiles de edición");
  tools->addSeparator();
  filterEditorAction = MenuItem(tools, "Herramientas_EditorFiltros", "Editor de filtros");
  codecEditorAction = MenuItem(tools, "Tools_ECEdit", "Editor de codecs externos");
  formatEditorAction = MenuItem(tools, "Tools_FmtEdit", "Editor de formatos");
  editingProfileEditorAction =
      MenuItem(tools, "Tools_EditPerfEdit", "Editor de perfiles de edición");
  tools->addSeparator();
  ripCdAction = MenuItem(tools, "Tools_CDExtract", "Extraer pistas de CD");
  recordAction = MenuItem(tools, "Tools_Grab", "Grabar");
  streamAction = MenuItem(tools, "Tools_EmitirList", "Emitir en la red");
  tools->addSeparator();
  toolPathsAction = MenuItem(tools, "Herramientas_Rutas", "Rutas de acceso");
  languageAction = MenuItem(tools, "Herramientas_Lang", "Lenguaje / Language");

  convertMenu = Named(menuBar()->addMenu("Convertir"), "Menu_Convertir");
  convertAction = MenuItem(convertMenu, "Convertir_Iniciar", "Iniciar");
  showCommandsAction = MenuItem(convertMenu, "Convertir_Comandos", "Comandos a ejecutar");
  testConversionAction = MenuItem(convertMenu, "Convertir_Prueba", "Realizar una prueba");
  runOptionsMenu = Named(convertMenu->addMenu("Opciones"), "Conv_Options");
  // These three are checkable. Their check marks are set from Conversion's choices by
  // ShowRunOptions and written back by OnRunOptionToggled.
  twoPassAction = CheckItem(runOptionsMenu, "Conv_Opt_2pass", "2 pases");
  replaceFilesAction = CheckItem(runOptionsMenu, "Conv_Opt_Reemplazar", "Reemplazar archivos");
  deleteOriginalsAction =
      CheckItem(runOptionsMenu, "Conv_Opt_DelFiles", "Eliminar archivos originales");

  helpMenu = Named(menuBar()->addMenu("Ayuda"), "Menu_Help");
  ffmpegLicenceAction = MenuItem(helpMenu, "Help_ffLic", "Licencia de ffmpeg");
  ffmpegHelpAction = MenuItem(helpMenu, "Help_ffhelp", "Ayuda de ffmpeg");
  helpMenu->addSeparator();
  aboutCdda2wavAction = MenuItem(helpMenu, "Help_AboutCdda2wav", "Acerca de cdda2wav");
  helpMenu->addSeparator();
  aboutExternalCodecAction = MenuItem(helpMenu, "About_EC", "Acerca del codec externo...");
  helpMenu->addSeparator();
  aboutAction = MenuItem(helpMenu, "Help_About", "Acerca de este programa");
  programHelpAction = MenuItem(helpMenu, "Help_ProgramHelp", "Ayuda de este programa");
  donateAction = MenuItem(helpMenu, "Help_Donate", "Donar / Donate");
}

void MainWindow::WireControls() {
  // Exit goes through close(), so it reaches closeEvent and Unload just as closing the window
  // does.
  connect(exitAction, &QAction::triggered, this, &QWidget::close);
  connect(addFilesButton, &QPushButton::clicked, this, &MainWindow::AddFiles);
  connect(addFilesAction, &QAction::triggered, this, &MainWindow::AddFiles);
  connect(removeFileButton, &QPushButton::clicked, this, &MainWindow::RemoveSelectedFile);
  connect(removeFileAction, &QAction::triggered, this, &MainWindow::RemoveSelectedFile);
  // Connected before anything can reset the shared model, so the first reset already keeps the
  // selection.
  KeepSelectionOverReset();
  // When a configuration is applied, the option check marks are redrawn from the choices it set.
  connect(&Session::Events(), &Session::SessionEvents::ConfigApplied, this,
          &MainWindow::ShowRunOptions);
  connect(removeAllFilesAction, &QAction::triggered, this, &MainWindow::RemoveAllFiles);
  connect(addFolderAction, &QAction::triggered, this, &MainWindow::AddFolder);
  connect(moveUpButton, &QPushButton::clicked, this, &MainWindow::MoveSelectedFileUp);
  connect(extensionCombo, &QComboBox::currentTextChanged, this, &MainWindow::OnExtensionEdited);
  // All three options share one handler, which rereads all three check marks each time.
  for (QAction* option : {twoPassAction, deleteOriginalsAction, replaceFilesAction}) {
    connect(option, &QAction::toggled, this, &MainWindow::OnRunOptionToggled);
  }
  connect(moveDownButton, &QPushButton::clicked, this, &MainWindow::MoveSelectedFileDown);
  connect(editFormatProfileButton, &QPushButton::clicked, this, &MainWindow::EditFormatProfile);
  connect(editEditingProfileButton, &QPushButton::clicked, this, &MainWindow::EditEditingProfile);
  connect(formatEditorAction, &QAction::triggered, this, &MainWindow::OpenFormatEditor);
  connect(codecEditorAction, &QAction::triggered, this,
          [] { CodecEditorWindow::ShowEditor("", false); });
  connect(aboutExternalCodecAction, &QAction::triggered, this,
          [this] { CodecViewer::ShowCodecInfo(this, "", false); });
  connect(editingProfileEditorAction, &QAction::triggered, this,
          &MainWindow::OpenEditingProfileEditor);
  connect(filterEditorAction, &QAction::triggered, this,
          [] { FilterEditorWindow::ShowEditor(""); });
  connect(convertButton, &QPushButton::clicked, this, &MainWindow::Convert);
  connect(convertAction, &QAction::triggered, this, &MainWindow::Convert);
  connect(testConversionAction, &QAction::triggered, this, &MainWindow::ConvertForTest);
  connect(showCommandsAction, &QAction::triggered, this, &MainWindow::ShowCommands);
  // Each administration item opens the data folder manager on its own program folder and file
  // extension. The audio and video codec items share the "ecodec" folder and differ only in
  // extension.
  const std::tuple<QAction*, const char*, const char*> managers[] = {
      {manageFormatsAction, "formats", "qfm"},
      {manageFiltersAction, "filters", "qfl"},
      {manageAudioCodecsAction, "ecodec", "qca"},
      {manageVideoCodecsAction, "ecodec", "qcv"},
      {manageEditingProfilesAction, "editp", "qep"}};
  for (const auto& [item, folder, extension] : managers) {
    // Copied by name: a structured binding cannot be captured before clang 16.
    connect(item, &QAction::triggered, this, [folder = folder, extension = extension] {
      DataFolderManager::ShowFileManager(ProgramFolder::AppFiles(folder), extension,
                                         DataFolderManager::Mode::Administer, true);
    });
  }
  connect(playAction, &QAction::triggered, this, &MainWindow::PlaySelectedFile);
  connect(analyseAction, &QAction::triggered, this, &MainWindow::AnalyseSelectedFile);
  connect(toolPathsAction, &QAction::triggered, this, [this] { ToolPathsWindow::ShowModal(this); });
  connect(languageAction, &QAction::triggered, this, [this] { LanguageWindow::ShowModal(this); });
  connect(aboutAction, &QAction::triggered, this, [this] { AboutBox::ShowModal(this); });
  connect(programHelpAction, &QAction::triggered, this, &ProgramHelp::ShowProgramHelp);
  connect(donateAction, &QAction::triggered, this, &ProgramHelp::OpenDonationPage);
  connect(ffmpegLicenceAction, &QAction::triggered, this, &MainWindow::ShowFfmpegLicence);
  connect(ffmpegHelpAction, &QAction::triggered, this, &MainWindow::ShowFfmpegHelp);
  connect(aboutCdda2wavAction, &QAction::triggered, this, &MainWindow::ShowCdda2wavHelp);
  // activated fires only on a user's choice, even when the same item is chosen again, and never on
  // setCurrentIndex. That is why Load calls the chosen handlers itself.
  connect(outputModeCombo, &QComboBox::activated, this, &MainWindow::OnOutputModeChosen);
  connect(browseOutputButton, &QPushButton::clicked, this, &MainWindow::BrowseOutputPath);
  // textChanged also fires on setText, so the paths that OnOutputModeChosen and BrowseOutputPath
  // put in the box are stored through OnOutputPathEdited too.
  connect(outputPath, &QLineEdit::textChanged, this, &MainWindow::OnOutputPathEdited);
  connect(formatProfileCombo, &QComboBox::activated, this, &MainWindow::OnFormatProfileChosen);
  // textEdited fires only on typing, never on setText. Restoring the accepted text therefore does
  // not call the handler again.
  connect(formatProfileCombo->lineEdit(), &QLineEdit::textEdited, this,
          &MainWindow::OnFormatProfileTyped);
  connect(chooseFormatProfileButton, &QPushButton::clicked, this, &MainWindow::ChooseFormatProfile);
  connect(editingProfileCombo, &QComboBox::activated, this, &MainWindow::OnEditingProfileChosen);
  connect(editingProfileCombo->lineEdit(), &QLineEdit::textEdited, this,
          &MainWindow::OnEditingProfileTyped);
  connect(chooseEditingProfileButton, &QPushButton::clicked, this,
          &MainWindow::ChooseEditingProfile);
  connect(ripCdAction, &QAction::triggered, this, &MainWindow::RipCd);
  connect(addCdTracksAction, &QAction::triggered, this, &MainWindow::AddCdTracks);
  connect(recordAction, &QAction::triggered, this, &MainWindow::Record);
  connect(streamAction, &QAction::triggered, this, &MainWindow::Stream);
}

// The conversion reads the run options from its own choices, not from the menu.
void MainWindow::OnRunOptionToggled() {
  // All three choices are rewritten on any toggle, so it does not matter which option fired.
  Conversion::State().Choices.TwoPass = twoPassAction->isChecked();
  Conversion::State().Choices.DeleteOriginals = deleteOriginalsAction->isChecked();
  Conversion::State().Choices.ReplaceFiles = replaceFilesAction->isChecked();
}

void MainWindow::ShowRunOptions() {
  const Conversion::ConversionChoices& choices = Conversion::State().Choices;
  const std::pair<QAction*, bool> options[] = {{twoPassAction, choices.TwoPass},
                                               {deleteOriginalsAction, choices.DeleteOriginals},
                                               {replaceFilesAction, choices.ReplaceFiles}};
  for (const auto& [option, checked] : options) {
    // Without the blocker, checking two-pass first would fire OnRunOptionToggled. That handler
    // would then write the other two options' old check marks over the new choices before the loop
    // reached them.
    const QSignalBlocker quiet(option);
    option->setChecked(checked);
  }
}

void MainWindow::OnExtensionEdited() {
  // Fires on picking and on each keystroke. The text is stored exactly as shown, "<Automático>"
  // included.
  Conversion::State().Choices.ExtensionText = extensionCombo->currentText();
}

void MainWindow::Load() {
  WidgetFactory::LetListScrollSideways(fileList);
  // The program starts with output into each source file's folder. The handler is called directly,
  // since setCurrentIndex does not emit activated.
  outputModeCombo->setCurrentIndex(Conversion::OutputSourceFolders);
  OnOutputModeChosen();
  extensionCombo->setCurrentIndex(0);
  formatProfileCombo->setCurrentIndex(0);
  OnFormatProfileChosen();
  editingProfileCombo->setCurrentIndex(0);
  OnEditingProfileChosen();
  // The startup windows run last, once every control holds its start value.
  StartupWindows::Run(this);
}

void MainWindow::Unload() {
  // Running tools are ended first, then the program's own temporary folder is removed, then
  // config.qcf is written. A failed write is reported, and a successful one shows nothing.
  ToolRunner::EndAll();
  Session::RemoveOwnTempFolder();
  Lifecycle::ShowConfigFailure(Lifecycle::WriteConfig());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Unload();
  // The close is always accepted, so Unload runs exactly once per close, with no way to cancel it.
  event->accept();
}

// File list ---------------------------------------------------------------

void MainWindow::AddFiles() {
  // The dialog opens in the folder files were last taken from and allows several files. The
  // returned list goes to Session to be appended to the shared model.
  Session::AppendFiles(
      DesktopServices::OpenFileDialog(QString(), this, Session::LastFileFolder(), QString(), true));
}

// The line that took the removed one's place is selected, or the last line.
void MainWindow::RemoveSelectedFile() {
  // Worked example: with 5 lines, removing row 4 leaves 4 lines, and min(4, 3) selects the new
  // last row 3. Removing row 1 selects row 1, which is the line that moved up into its place. An
  // emptied list gets no selection.
  const int row = SelectedRow();
  if (row < 0) return;
  Session::RemoveFile(row);
  if (Session::FileCount() > 0) SelectRow(std::min(row, Session::FileCount() - 1));
}

void MainWindow::KeepSelectionOverReset() {
  const QAbstractItemModel* model = fileList->model();
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
          [this] { selectedBeforeReset = SelectedRow(); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    // Worked example: row 6 was selected and the new list has 4 lines, so row min(6, 3) = 3 is
    // selected. When nothing was selected before (-1), nothing is selected after.
    if (selectedBeforeReset >= 0 && Session::FileCount() > 0)
      SelectRow(std::min(selectedBeforeReset, Session::FileCount() - 1));
  });
}

// setCurrentIndex both moves the current row and selects it, which SelectedRow needs in order to
// see it as a selection.
void MainWindow::SelectRow(int row) { fileList->setCurrentIndex(fileList->model()->index(row, 0)); }

void MainWindow::RemoveAllFiles() { Session::RemoveAllFiles(); }

void MainWindow::AddFolder() {
  // A cancelled dialog returns an empty path, and nothing is added.
  const QString folder = Dialogs::Folder(this, "", "");
  if (folder.isEmpty()) return;
  AddFolderFiles(folder);
}

// The folder is listed aside, the wait window up meanwhile, and the files
// are added as the listing hands them over. Closing the wait window is the
// way out: the files added until then stay.
void MainWindow::AddFolderFiles(const QString& folder) {
  FolderListing listing(folder);
  // The listing hands files over in batches as it finds them, so a large folder fills the list
  // while the wait window is still up.
  connect(&listing, &FolderListing::FilesFound, this,
          [](const QStringList& files) { Session::AppendFiles(files); });
  WaitWindow wait;
  // Closing the wait window asks the listing to stop. The batches already appended stay in the
  // list.
  connect(&wait, &WaitWindow::Closed, &listing, &FolderListing::Stop);
  wait.Load();
  wait.setWindowTitle(addFolderAction->text());
  QEventLoop loop;
  connect(&listing, &FolderListing::Finished, &loop, &QEventLoop::quit);
  listing.Start();
  // exec() blocks this call but keeps dispatching events, so file batches and the wait window's
  // close still reach their handlers. It returns only when the listing emits Finished, and then
  // the local listing and wait window are destroyed with their connections.
  loop.exec();
}

// The selection stays as it was: the dropped files are added below the lines.
void MainWindow::AddDroppedPaths(const QStringList& paths) {
  // Pieces are handled in the order DroppedPieces returns them. Each is either a batch of files
  // appended at once or a folder listed with its own wait.
  for (const Session::DroppedPiece& piece : Session::DroppedPieces(paths)) {
    if (piece.folder.isEmpty()) {
      Session::AppendFiles(piece.files);
    } else {
      AddFolderFiles(piece.folder);
    }
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only the list's viewport is handled here. Every other watched object goes to the base class.
  if (watched != fileList->viewport()) return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // Returning true without accepting refuses a drag that carries no URLs, and the event goes
      // no further.
      if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      QStringList paths;
      for (const QUrl& url : drop->mimeData()->urls()) {
        // Non-local URLs are skipped. cleanPath normalises each path, for example turning
        // "/music/album/" into "/music/album".
        if (url.isLocalFile()) paths << QDir::cleanPath(url.toLocalFile());
      }
      // Added once the drop is over: a dropped folder is listed with its own
      // wait, which must not hold the desktop's drag meanwhile.
      QMetaObject::invokeMethod(
          this, [this, paths] { AddDroppedPaths(paths); }, Qt::QueuedConnection);
      // Accepted right away, while the adding runs later through the queued call above.
      drop->acceptProposedAction();
      return true;
    }
    default:
      return QMainWindow::eventFilter(watched, event);
  }
}

int MainWindow::SelectedRow() const {
  const QModelIndex current = fileList->currentIndex();
  // A current but unselected row, as after the list first gets focus, counts as -1.
  return current.isValid() && fileList->selectionModel()->isSelected(current) ? current.row() : -1;
}

void MainWindow::MoveSelectedFileUp() {
  // Session::MoveFile also gets -1 when nothing is selected. Only a non-negative result is
  // selected again as the line's new row.
  const int row = Session::MoveFile(SelectedRow(), -1);
  if (row >= 0) SelectRow(row);
}

void MainWindow::MoveSelectedFileDown() {
  const int row = Session::MoveFile(SelectedRow(), +1);
  if (row >= 0) SelectRow(row);
}

void MainWindow::PlaySelectedFile() {
  const int row = SelectedRow();
  // The selection is checked first, so a press with no selection never shows the busy message.
  // PlayFile's result goes to ShowPlayRefusal.
  if (row >= 0 && RunnerFree())
    Player::ShowPlayRefusal(Player::PlayFile({Session::Files()[row]}, ""));
}

void MainWindow::AnalyseSelectedFile() {
  const int row = SelectedRow();
  // The checks run in this order: no selection returns silently, a busy runner is reported, and
  // only then is ffprobe looked for.
  if (row < 0 || !RunnerFree() || FfmpegTools::SaidFfprobeMissing()) return;
  std::optional<MediaInfo> info;
  bool stopped = false;
  {
    // The wait window lives only for this block. It is gone before the report box opens, and
    // whether it stopped the probe is read before it is destroyed.
    WaitWindow wait;
    wait.Load();
    info = FfmpegProbe::ProbeMedia(Session::Files()[row]);
    stopped = wait.ToolStopped();
  }
  // A probe the user stopped by closing the wait window has nothing to tell.
  if (stopped || !info || FfmpegProbe::SaidUnreadable(Session::Files()[row], *info))
    return;
  // The report is titled with this window's caption.
  Dialogs::MsgBox(InputProbe::Report(*info), {}, windowTitle());
}

// Conversion --------------------------------------------------------------

void MainWindow::Convert() {
  // Passes no seconds, whereas ConvertForTest passes the typed ones. The file list goes along as
  // well.
  if (RunnerFree()) Conversion::Convert("", fileList);
}

// The seconds are passed on as typed; the command table checks them.
void MainWindow::ConvertForTest() {
  if (!RunnerFree()) return;
  const QString seconds = Lang::InputTestSeconds();
  // An empty answer, such as a cancelled prompt, starts nothing.
  if (!seconds.isEmpty()) Conversion::Convert(seconds, fileList);
}

// Building the table may ask ffmpeg for a format's extension.
void MainWindow::ShowCommands() {
  // When the table cannot be built, no viewer opens.
  if (!RunnerFree() || !Conversion::BuildCommandTable("", this)) return;
  CommandViewerWindow viewer(this);
  // The viewer reads each cell through this lambda from the shared command table. Two-pass comes
  // from the menu's check mark.
  viewer.ShowTable([](int row, int column) { return Conversion::State().Commands.At(row, column); },
                   twoPassAction->isChecked(), Conversion::State().MultiOutput);
  // Modal: the viewer lives on the stack and is destroyed once it closes.
  viewer.exec();
}

// Help and tools ----------------------------------------------------------

namespace {

// Shows a tool's own text in the viewer; the main window waits hidden.
void ShowToolText(MainWindow* form, const CommandLine::Command& command) {
  // The window is hidden for the viewer's whole run and then shown again through ModalWindow.
  form->hide();
  TextViewer::ShowCommandOutput(command, form);
  ModalWindow::ShowAgain(form);
}

}  // namespace

void MainWindow::ShowFfmpegLicence() {
  if (RunnerFree() && !FfmpegTools::SaidFfmpegMissing())
    ShowToolText(this, {FfmpegTools::State().FfmpegPath, {"-L"}});
}

void MainWindow::ShowFfmpegHelp() {
  if (RunnerFree() && !FfmpegTools::SaidFfmpegMissing())
    ShowToolText(this, {FfmpegTools::State().FfmpegPath, {"-help", "full"}});
}

void MainWindow::ShowCdda2wavHelp() {
  if (!RunnerFree()) return;
  // When the configured cdda2wav path is not a file, the message names that path and nothing runs.
  if (!FileServices::FileExists(CdRipper::State().Cdda2wavPath)) {
    Lang::MsgFileNotFound(CdRipper::State().Cdda2wavPath);
    return;
  }
  ShowToolText(this, {CdRipper::State().Cdda2wavPath, {"-help"}});
}

// The device windows list their devices, the format editor reads ffmpeg's
// capabilities and the editing-profile editor probes the first listed file as
// they open: over a running tool they would show empty lists or no test file.

void MainWindow::RipCd() {
  if (!RunnerFree()) return;
  // One CD window serves both menu items. The flag set just before opening it is the only
  // difference between them.
  CdRipper::State().CDRipAddToList = false;
  CdRipWindow::OpenCDRip();
}

void MainWindow::AddCdTracks() {
  if (!RunnerFree()) return;
  // Same window as RipCd, opened with the flag set the other way.
  CdRipper::State().CDRipAddToList = true;
  CdRipWindow::OpenCDRip();
}

void MainWindow::Record() {
  if (RunnerFree()) RecorderWindow::ShowRecorder();
}

void MainWindow::Stream() {
  if (RunnerFree()) StreamerWindow::StreamFileList();
}

void MainWindow::OpenFormatEditor() {
  if (RunnerFree()) FormatEditorWindow::ShowEditor("", false);
}

void MainWindow::OpenEditingProfileEditor() {
  if (RunnerFree()) EditingProfileWindow::ShowEditor("", false);
}

// Output choice ----------------------------------------------------------

void MainWindow::OnOutputModeChosen() {
  // The list holds the modes in their order.
  const auto mode = Conversion::OutputMode(outputModeCombo->currentIndex());
  Conversion::State().Choices.OutputMode = mode;
  const bool takesPath = Conversion::OutputModeTakesPath(mode);
  outputPath->setEnabled(takesPath);
  browseOutputButton->setEnabled(takesPath);
  // setText also fires textChanged, so the path shown for the new mode is stored back through
  // OnOutputPathEdited.
  outputPath->setText(Conversion::OutputPathOf(mode));
}

void MainWindow::BrowseOutputPath() {
  // The chosen-folder mode asks for a folder. Every other mode asks for a file to save.
  if (outputModeCombo->currentIndex() == Conversion::OutputChosenFolder) {
    const QString folder = Dialogs::Folder(this, "", "");
    // A cancelled dialog keeps the old folder, which is written back into the box either way.
    if (!folder.isEmpty()) Session::State().OutputFolder = folder;
    outputPath->setText(Session::State().OutputFolder);
  } else {
    // The dialog opens on the chosen file's folder and proposes its name.
    const QString file =
        DesktopServices::SaveFileDialog("", QFileInfo(Session::State().OutputFile).path(), "", this,
                                        false, QFileInfo(Session::State().OutputFile).fileName());
    // A cancelled dialog keeps the old file, shown again below.
    if (!file.isEmpty()) Session::State().OutputFile = file;
    outputPath->setText(Session::State().OutputFile);
  }
}

// What the box shows is what the run uses, typed or chosen with "...".
void MainWindow::OnOutputPathEdited() {
  // Runs on every keystroke and on every setText, under the mode shown at that moment.
  Conversion::StoreOutputPath(Conversion::OutputMode(outputModeCombo->currentIndex()),
                              outputPath->text());
}

// Profile choices ---------------------------------------------------------

ProfileChoice::Controls MainWindow::FormatChoice() {
  // Bundles what ProfileChoice needs: the box, the ">>" button, the accepted text, Session's
  // profile path, and the data folder and extension, which match the format manager's "formats"
  // and "qfm". One ProfileChoice code path then serves both rows.
  return {formatProfileCombo,  editFormatProfileButton,
          &acceptedFormatText, &Session::State().FormatProfilePath,
          "formats",           "qfm"};
}

ProfileChoice::Controls MainWindow::EditChoice() {
  // The same bundle for the editing row, with the editing manager's "editp" folder and "qep"
  // extension.
  return {editingProfileCombo,
          editEditingProfileButton,
          &acceptedEditingText,
          &Session::State().EditProfilePath,
          "editp",
          "qep"};
}

// Each format handler builds a fresh bundle, so ProfileChoice always works on the live pointers.
void MainWindow::OnFormatProfileChosen() { ProfileChoice::TakeChosenItem(FormatChoice()); }
void MainWindow::OnFormatProfileTyped() { ProfileChoice::UndoTyping(FormatChoice()); }
void MainWindow::ChooseFormatProfile() { ProfileChoice::ChooseProfile(FormatChoice()); }
void MainWindow::EditFormatProfile() {
  if (RunnerFree()) FormatEditorWindow::ShowEditor("*", true);
}
// The editing handlers do the same with EditChoice's bundle.
void MainWindow::OnEditingProfileChosen() { ProfileChoice::TakeChosenItem(EditChoice()); }
void MainWindow::OnEditingProfileTyped() { ProfileChoice::UndoTyping(EditChoice()); }
void MainWindow::ChooseEditingProfile() { ProfileChoice::ChooseProfile(EditChoice()); }
void MainWindow::EditEditingProfile() {
  if (RunnerFree()) EditingProfileWindow::ShowEditor("*", true);
}
