// The format editor window as a whole: its controls, menus and button strip, its
// wiring, the File menu and buttons, closing, and opening the editor.
#include "gui/formats/FormatEditorWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "core/frame/FfmpegTools.h"
#include "core/frame/TextViewer.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/frame/EditorFileFailures.h"
#include "gui/ground/ModalWindow.h"
#include "gui/ground/TextFit.h"
#include "gui/ground/ToolWait.h"
#include "gui/ground/WidgetFactory.h"
#include "gui/lang/Translators.h"

namespace {

// Guarded pointer to the open editor; QPointer turns null by itself once that window is deleted,
// so Instance() frees the single-editor check in ShowEditor again as soon as the window is gone.
QPointer<FormatEditorWindow> g_instance;

// Design geometry is in twips, 15 to a pixel, or in pixels; both are scaled to
// this desktop's font.
using TextFit::FromPixels;
using TextFit::FromTwips;

// The panels' design size, 4935 by 3855 twips.
constexpr int kFrameWidth = 4935 / 15;
// Integer division gives 329 by 257 pixels (4935 / 15 = 329, 3855 / 15 = 257), which FromPixels
// then scales like any other pixel measure.
constexpr int kFrameHeight = 3855 / 15;

// A button of the design's size (1335 by 495 twips) at a design position in pixels.
QPushButton* NewButton(QWidget* parent, const char* name, const char* caption, int left, int top) {
  // The button's own size is fixed at 89 by 33 design pixels (1335 / 15, 495 / 15); only its
  // position varies, and the caller already gives that in pixels.
  auto* button = WidgetFactory::Named(new QPushButton(QString::fromUtf8(caption), parent), name);
  button->setGeometry(FromPixels(left, top, 1335 / 15, 495 / 15));
  return button;
}

// Each panel is built at the origin with the design size and starts hidden; Load later moves every
// panel onto the category combo's position, so a shown panel lies over the combo and the rows.
QGroupBox* NewFrame(QWidget* parent, const char* name, const char* caption) {
  auto* frame = WidgetFactory::Named(new QGroupBox(QString::fromUtf8(caption), parent), name);
  frame->setGeometry(FromPixels(0, 0, kFrameWidth, kFrameHeight));
  // A panel covers the rows beneath it.
  frame->setAutoFillBackground(true);
  // Panels stay hidden until a handler shows them; OnCloseRequested tests their visibility to
  // decide what a close request does.
  frame->hide();
  return frame;
}

}  // namespace

// g_instance is set before any control exists, so Instance() already answers for this window while
// it is being built. CreateControls must run before WireControls, because every connect needs its
// sender to exist.
FormatEditorWindow::FormatEditorWindow(QWidget* parent) : QMainWindow(parent) {
  g_instance = this;
  setObjectName("Form7");
  setWindowTitle(QString::fromUtf8("Editor de formatos"));
  CreateControls();
  WireControls();
}

// The controls are children of this window or of its central widget, so Qt deletes them with it.
FormatEditorWindow::~FormatEditorWindow() = default;

// Reads the dynamic "Tag" property; an object that never got one yields an invalid QVariant and so
// an empty string.
QString FormatEditorWindow::Tag(const QObject* object) {
  return object->property("Tag").toString();
}
void FormatEditorWindow::SetTag(QObject* object, const QString& tag) {
  object->setProperty("Tag", tag);
}

// Returns null once the editor has been deleted, through the QPointer.
FormatEditorWindow* FormatEditorWindow::Instance() { return g_instance.data(); }

// The central widget is made first, because every row, strip and panel takes it as parent. The
// panels are created last, and Qt stacks later siblings above earlier ones, so a shown panel
// covers the rows and the button strip.
void FormatEditorWindow::CreateControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  CreateMenus();
  categoryCombo = WidgetFactory::Named(new QComboBox(central), "Combo6");
  // At 15 twips to a pixel this is 8, 8, 193 by 22 design pixels before scaling to the font.
  categoryCombo->setGeometry(FromTwips(120, 120, 2895, 330));
  // Load selects the item at int(Category::OutputGeneral), so this list's order has to follow the
  // Category enum's order.
  categoryCombo->addItems({"Entrada", "Salida - General", "Salida - Audio", "Salida - Video"});
  CreateRowArea(central);
  CreateButtonStrip(central);
  CreateFrames(central);
  // Single-shot with a 10 ms interval: each start runs OnRebuildTimer once, shortly after the
  // event that started it has finished.
  rebuildTimer = WidgetFactory::Named(new QTimer(this), "Timer1");
  rebuildTimer->setInterval(10);
  rebuildTimer->setSingleShot(true);
}

// Actions are created in menu order, because each MenuItem and Separator is appended to its menu
// as it is made.
void FormatEditorWindow::CreateMenus() {
  fileMenu = WidgetFactory::Named(menuBar()->addMenu("Archivo"), "Menu_File");
  openAction = WidgetFactory::MenuItem(fileMenu, "File_Open", QString::fromUtf8("Abrir"));
  saveAction = WidgetFactory::MenuItem(fileMenu, "File_Save", QString::fromUtf8("Guardar"));
  saveAsAction =
      WidgetFactory::MenuItem(fileMenu, "File_SaveAs", QString::fromUtf8("Guardar como..."));
  saveSeparator = WidgetFactory::Separator(fileMenu, "File_sep1");
  undoChangesAction =
      WidgetFactory::MenuItem(fileMenu, "File_UndoChanges", QString::fromUtf8("Descartar cambios"));
  clearAllAction =
      WidgetFactory::MenuItem(fileMenu, "File_CleanAll", QString::fromUtf8("Limpiar todo"));
  clearCategoryAction =
      WidgetFactory::MenuItem(fileMenu, "File_CleanAct", QString::fromUtf8("Limpiar actuales"));
  closeSeparator = WidgetFactory::Separator(fileMenu, "File_sep2");
  closeProfileAction = WidgetFactory::MenuItem(fileMenu, "File_Close", QString::fromUtf8("Cerrar"));
  exitAction = WidgetFactory::MenuItem(fileMenu, "File_Exit", QString::fromUtf8("Salir"));

  helpMenu = WidgetFactory::Named(menuBar()->addMenu("Ayuda"), "Menu_Help");
  ffmpegMenu = WidgetFactory::Named(helpMenu->addMenu("ffmpeg"), "Help_ffmpeg");
  ffmpegHelpAction =
      WidgetFactory::MenuItem(ffmpegMenu, "Help_ffNormal", QString::fromUtf8("Normal"));
  ffmpegLongHelpAction =
      WidgetFactory::MenuItem(ffmpegMenu, "Help_ffExtend", QString::fromUtf8("Extendida"));
  ffmpegFullHelpAction =
      WidgetFactory::MenuItem(ffmpegMenu, "Help_ffFull", QString::fromUtf8("Completa"));
  ffmpegListsSeparator = WidgetFactory::Separator(ffmpegMenu, "Help_Sep1");
  ffmpegFormatsAction =
      WidgetFactory::MenuItem(ffmpegMenu, "Help_ffFormats", QString::fromUtf8("Formatos"));
  ffmpegCodecsAction =
      WidgetFactory::MenuItem(ffmpegMenu, "Help_ffCodecs", QString::fromUtf8("Codecs"));
  ffmpegEncodersAction =
      WidgetFactory::MenuItem(ffmpegMenu, "Help_ffEncoders", QString::fromUtf8("Codecs de salida"));
  ffmpegDecodersAction = WidgetFactory::MenuItem(ffmpegMenu, "Help_ffDecoders",
                                                 QString::fromUtf8("Codecs de entrada"));
  ffmpegPixelFormatsAction =
      WidgetFactory::MenuItem(ffmpegMenu, "Help_ffPixFmt", QString::fromUtf8("Formatos de pixel"));
  ffmpegFiltersAction =
      WidgetFactory::MenuItem(ffmpegMenu, "Help_ffFilters", QString::fromUtf8("Filtros"));
  ffmpegBitstreamFiltersAction = WidgetFactory::MenuItem(ffmpegMenu, "Help_ffBitStreamFilters",
                                                         QString::fromUtf8("Filtros bitstream"));
  ffmpegOptionsSeparator = WidgetFactory::Separator(ffmpegMenu, "Help_Sep2");
  codecOptionsAction = WidgetFactory::MenuItem(ffmpegMenu, "Help_ffCodecHelp",
                                               QString::fromUtf8("Opciones avanzadas del codec"));
  formatOptionsAction = WidgetFactory::MenuItem(
      ffmpegMenu, "Help_ffFormatHelp", QString::fromUtf8("Opciones avanzadas del formato"));
  ffmpegLicenceSeparator = WidgetFactory::Separator(ffmpegMenu, "Help_Sep3");
  ffmpegLicenceAction =
      WidgetFactory::MenuItem(ffmpegMenu, "Help_ffLic", QString::fromUtf8("Licencia de ffmpeg"));
  aboutAudioCodecAction = WidgetFactory::MenuItem(
      helpMenu, "Help_AboutECA", QString::fromUtf8("Acerca del codec externo de audio"));
  aboutVideoCodecAction = WidgetFactory::MenuItem(
      helpMenu, "Help_AboutECV", QString::fromUtf8("Acerca del codec externo de video"));
  programHelpAction =
      WidgetFactory::MenuItem(helpMenu, "Help_Documentacion", QString::fromUtf8("Documentación"));

  optionsMenu = WidgetFactory::Named(menuBar()->addMenu("Opciones"), "Menu_Options");
  importCommandLineAction = WidgetFactory::MenuItem(
      optionsMenu, "Import_OfCmdL", QString::fromUtf8("Obtener valores de línea de comandos"));
  importFromFileAction = WidgetFactory::MenuItem(optionsMenu, "Import_OfFile",
                                                 QString::fromUtf8("Obtener valores de archivo"));
  codecsSeparator = WidgetFactory::Separator(optionsMenu, "Opt_Sep1");
  loadAudioCodecAction = WidgetFactory::MenuItem(
      optionsMenu, "LoadECA_Menu", QString::fromUtf8("Cargar codec externo de audio"));
  loadVideoCodecAction = WidgetFactory::MenuItem(
      optionsMenu, "LoadECV_Menu", QString::fromUtf8("Cargar codec externo de video"));
  unloadAudioCodecAction = WidgetFactory::MenuItem(
      optionsMenu, "UnloadECA_Menu", QString::fromUtf8("Descargar codec externo de audio"));
  unloadVideoCodecAction = WidgetFactory::MenuItem(
      optionsMenu, "UnloadECV_Menu", QString::fromUtf8("Descargar codec externo de video"));
  reloadAudioCodecAction = WidgetFactory::MenuItem(
      optionsMenu, "ReloadECA_Menu", QString::fromUtf8("Re-cargar codec externo de audio"));
  reloadVideoCodecAction = WidgetFactory::MenuItem(
      optionsMenu, "ReloadECV_Menu", QString::fromUtf8("Re-cargar codec externo de video"));
  // A submenu inside Options; its entry is shown or hidden as a whole by SyncExtCodecMenus.
  findProgramMenu = WidgetFactory::Named(optionsMenu->addMenu("Buscar ejecutable"), "Opt_FindExe");
  findAudioProgramAction = WidgetFactory::MenuItem(findProgramMenu, "FindEXE_A",
                                                   QString::fromUtf8("Codec externo de audio"));
  findVideoProgramAction = WidgetFactory::MenuItem(findProgramMenu, "FindEXE_V",
                                                   QString::fromUtf8("Codec externo de video"));
  // This separator is the submenu's third entry; SyncExtCodecMenus shows it only while both codec
  // items are hidden.
  findProgramPlaceholder = WidgetFactory::Separator(findProgramMenu, "FindEXE_Sep1");
  // Sets the external-codec items' visibility from a default-constructed profile before any
  // ProfileChanged signal arrives.
  SyncExtCodecMenus(FormatProfile());
}

// The strip's twips position is provisional: Load moves it under the row area, and it stays hidden
// unless ShowButtonStrip(true) runs.
void FormatEditorWindow::CreateButtonStrip(QWidget* central) {
  buttonStrip = WidgetFactory::Named(new QWidget(central), "Picture9");
  buttonStrip->setGeometry(FromTwips(1080, 9960, 4935, 615));
  // Positions 32, 128 and 224 (480 / 15, 1920 / 15, 3360 / 15) leave 96 pixels between left edges,
  // 7 more than the 89-pixel button width.
  loadButton = NewButton(buttonStrip, "Command12", "Cargar", 480 / 15, 120 / 15);
  cancelButton = NewButton(buttonStrip, "Command2", "Cancelar", 1920 / 15, 120 / 15);
  acceptButton = NewButton(buttonStrip, "Command1", "Aceptar", 3360 / 15, 120 / 15);
  buttonStrip->hide();
}

// Six panels share one place and size; at most one is meant to be visible at a time, and each
// one's handlers show it, hide it and toggle the commands around it.
void FormatEditorWindow::CreateFrames(QWidget* central) {
  formatPanel = NewFrame(central, "Frame1", "Opciones avanzadas del contenedor");
  outputFormatOption =
      WidgetFactory::Named(new QRadioButton("Formato de salida", formatPanel), "Option1");
  outputFormatOption->setGeometry(FromPixels(8, 24, 150, 22));
  // The output format starts chosen, so only its combo is enabled; the input combo is disabled to
  // match.
  outputFormatOption->setChecked(true);
  inputFormatOption =
      WidgetFactory::Named(new QRadioButton("Formato de entrada", formatPanel), "Option2");
  inputFormatOption->setGeometry(FromPixels(8, 80, 150, 22));
  outputFormatCombo = WidgetFactory::Named(new QComboBox(formatPanel), "Combo1");
  outputFormatCombo->setGeometry(FromPixels(24, 48, 200, 24));
  inputFormatCombo = WidgetFactory::Named(new QComboBox(formatPanel), "Combo3");
  inputFormatCombo->setGeometry(FromPixels(24, 104, 200, 24));
  inputFormatCombo->setEnabled(false);
  showFormatHelpButton = NewButton(formatPanel, "Command3", "Ver", 240, 48);
  formatBackButton = NewButton(formatPanel, "Command5", "Atrás", 240, 220);

  codecPanel = NewFrame(central, "Frame2", "Opciones avanzadas del codec");
  // The two radio pairs share one parent, and Qt's auto-exclusivity would otherwise make all four
  // buttons exclusive together. Each group keeps one pair exclusive on its own. The format panel
  // has only one pair and needs no group.
  auto* codecKind = new QButtonGroup(codecPanel);
  auto* codecView = new QButtonGroup(codecPanel);
  audioCodecOption =
      WidgetFactory::Named(new QRadioButton("Codec de audio", codecPanel), "Option3");
  audioCodecOption->setGeometry(FromPixels(8, 24, 150, 22));
  videoCodecOption =
      WidgetFactory::Named(new QRadioButton("Codec de video", codecPanel), "Option4");
  videoCodecOption->setGeometry(FromPixels(8, 80, 150, 22));
  encoderViewOption = WidgetFactory::Named(
      new QRadioButton(QString::fromUtf8("Ver opciones de codificación"), codecPanel), "Option5");
  encoderViewOption->setGeometry(FromPixels(8, 140, 250, 22));
  decoderViewOption = WidgetFactory::Named(
      new QRadioButton(QString::fromUtf8("Ver opciones de decodificación"), codecPanel), "Option6");
  decoderViewOption->setGeometry(FromPixels(8, 164, 250, 22));
  codecKind->addButton(audioCodecOption);
  codecKind->addButton(videoCodecOption);
  codecView->addButton(encoderViewOption);
  codecView->addButton(decoderViewOption);
  // Audio codec and the encoder view start chosen, and the video combo is disabled to match.
  audioCodecOption->setChecked(true);
  encoderViewOption->setChecked(true);
  audioCodecCombo = WidgetFactory::Named(new QComboBox(codecPanel), "Combo4");
  audioCodecCombo->setGeometry(FromPixels(24, 48, 200, 24));
  videoCodecCombo = WidgetFactory::Named(new QComboBox(codecPanel), "Combo5");
  videoCodecCombo->setGeometry(FromPixels(24, 104, 200, 24));
  videoCodecCombo->setEnabled(false);
  showCodecHelpButton = NewButton(codecPanel, "Command4", "Ver", 240, 48);
  codecBackButton = NewButton(codecPanel, "Command6", "Atrás", 240, 220);
  // All four option combos accept typed text. NoInsert keeps a typed name from being added to the
  // combo's list, and each combo's Tag starts empty.
  for (QComboBox* combo : {outputFormatCombo, inputFormatCombo, audioCodecCombo, videoCodecCombo}) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    SetTag(combo, QString());
  }

  aboutPanel = NewFrame(central, "Frame3", "Acerca del codec");
  SetTag(aboutPanel, QString::fromUtf8("Acerca del codec..."));
  aboutText = WidgetFactory::Named(new QPlainTextEdit(aboutPanel), "Text3");
  // kFrameWidth - 16 leaves an 8-pixel margin on each side: 329 - 16 = 313 pixels wide at design
  // size.
  aboutText->setGeometry(FromPixels(8, 24, kFrameWidth - 16, 180));
  aboutText->setReadOnly(true);
  aboutBackButton = NewButton(aboutPanel, "Command7", "Atrás", 240, 220);

  commandLinePanel = NewFrame(central, "Frame4", "Obtener valores de línea de comandos");
  outputOptionsLabel = WidgetFactory::Named(
      new QLabel(QString::fromUtf8("Parámetros de salida:"), commandLinePanel), "Label2");
  outputOptionsLabel->setGeometry(FromPixels(8, 24, 300, 20));
  outputOptions = WidgetFactory::Named(new QLineEdit(commandLinePanel), "Text4");
  outputOptions->setGeometry(FromPixels(8, 46, kFrameWidth - 16, 24));
  inputOptionsLabel = WidgetFactory::Named(
      new QLabel(QString::fromUtf8("Parámetros de entrada:"), commandLinePanel), "Label3");
  inputOptionsLabel->setGeometry(FromPixels(8, 80, 300, 20));
  inputOptions = WidgetFactory::Named(new QLineEdit(commandLinePanel), "Text5");
  inputOptions->setGeometry(FromPixels(8, 102, kFrameWidth - 16, 24));
  // Accept and Back sit at x 140 and 240, the same Back position that every panel uses.
  importCommandLineButton = NewButton(commandLinePanel, "Command8", "Aceptar", 140, 220);
  commandLineBackButton = NewButton(commandLinePanel, "Command9", "Atrás", 240, 220);

  filePanel = NewFrame(central, "Frame5", "Obtener valores desde archivo");
  probeListLabel =
      WidgetFactory::Named(new QLabel("Seleccione los valores a copiar:", filePanel), "Label4");
  probeListLabel->setGeometry(FromPixels(8, 20, 300, 20));
  probeList = WidgetFactory::Named(new QListWidget(filePanel), "List1");
  probeList->setGeometry(FromPixels(8, 42, kFrameWidth - 16, 150));
  tickAllCheck =
      WidgetFactory::Named(new QCheckBox("Marcar / desmarcar todo", filePanel), "Check1");
  tickAllCheck->setGeometry(FromPixels(8, 196, 200, 20));
  importProbedButton = NewButton(filePanel, "Command10", "Aceptar", 140, 220);
  fileBackButton = NewButton(filePanel, "Command11", "Atrás", 240, 220);

  // The wait panel has no caption; ShowWaiting alone shows it, raises it and hides it.
  waitPanel = NewFrame(central, "Frame6", "");
  waitLabel = WidgetFactory::Named(
      new QLabel(QString::fromUtf8("Obteniendo información de ffmpeg..."), waitPanel), "Label5");
  waitLabel->setGeometry(FromPixels(8, 24, kFrameWidth - 16, 40));
  SetTag(waitLabel, QString::fromUtf8("Espere..."));
}

// WireRow(0) can run here because row 0 already exists from CreateRowArea; other rows are wired
// later, as they are made.
void FormatEditorWindow::WireControls() {
  connect(rebuildTimer, &QTimer::timeout, this, &FormatEditorWindow::OnRebuildTimer);
  connect(rowScroll, &QScrollBar::valueChanged, this, &FormatEditorWindow::OnRowsScrolled);
  connect(categoryCombo, &QComboBox::activated, this, &FormatEditorWindow::OnCategoryChosen);
  WireRow(0);
  connect(acceptButton, &QPushButton::clicked, this, &FormatEditorWindow::Accept);
  connect(cancelButton, &QPushButton::clicked, this, &FormatEditorWindow::Cancel);
  connect(loadButton, &QPushButton::clicked, this, &FormatEditorWindow::LoadOtherProfile);
  connect(openAction, &QAction::triggered, this, &FormatEditorWindow::OpenProfile);
  connect(saveAction, &QAction::triggered, this, &FormatEditorWindow::SaveProfile);
  connect(saveAsAction, &QAction::triggered, this, &FormatEditorWindow::SaveProfileAs);
  connect(undoChangesAction, &QAction::triggered, this, &FormatEditorWindow::UndoChanges);
  connect(clearAllAction, &QAction::triggered, this, &FormatEditorWindow::ClearAll);
  connect(clearCategoryAction, &QAction::triggered, this, &FormatEditorWindow::ClearCategory);
  connect(closeProfileAction, &QAction::triggered, this, &FormatEditorWindow::CloseProfile);
  connect(exitAction, &QAction::triggered, this, &FormatEditorWindow::Exit);

  // The array size must equal the number of pairs, 11 here. Each list is the argument list that
  // ShowHelp hands to ffmpeg for that menu item.
  const std::array<std::pair<QAction*, QStringList>, 11> helpItems = {{
      {ffmpegHelpAction, {"-h"}},
      {ffmpegLongHelpAction, {"-h", "long"}},
      {ffmpegFullHelpAction, {"-h", "full"}},
      {ffmpegFormatsAction, {"-formats"}},
      {ffmpegCodecsAction, {"-codecs"}},
      {ffmpegEncodersAction, {"-encoders"}},
      {ffmpegDecodersAction, {"-decoders"}},
      {ffmpegPixelFormatsAction, {"-pix_fmts"}},
      {ffmpegFiltersAction, {"-filters"}},
      {ffmpegBitstreamFiltersAction, {"-bsfs"}},
      {ffmpegLicenceAction, {"-L"}},
  }};
  // The init-capture copies each argument list into its lambda, which is required: helpItems is
  // local and is destroyed when this method returns, long before any item is triggered.
  for (const auto& [item, arguments] : helpItems) {
    connect(item, &QAction::triggered, this,
            [this, arguments = arguments] { ShowHelp(arguments); });
  }
  connect(formatOptionsAction, &QAction::triggered, this, &FormatEditorWindow::OpenFormatPanel);
  connect(codecOptionsAction, &QAction::triggered, this, &FormatEditorWindow::OpenCodecPanel);
  connect(programHelpAction, &QAction::triggered, this, &FormatEditorWindow::ShowProgramHelp);
  connect(outputFormatOption, &QRadioButton::clicked, this,
          &FormatEditorWindow::OnOutputFormatChosen);
  connect(inputFormatOption, &QRadioButton::clicked, this,
          &FormatEditorWindow::OnInputFormatChosen);
  connect(audioCodecOption, &QRadioButton::clicked, this, &FormatEditorWindow::OnAudioCodecChosen);
  connect(videoCodecOption, &QRadioButton::clicked, this, &FormatEditorWindow::OnVideoCodecChosen);
  connect(encoderViewOption, &QRadioButton::clicked, this, &FormatEditorWindow::ShowEncoderView);
  connect(decoderViewOption, &QRadioButton::clicked, this, &FormatEditorWindow::ShowDecoderView);
  connect(showFormatHelpButton, &QPushButton::clicked, this, &FormatEditorWindow::ShowFormatHelp);
  connect(showCodecHelpButton, &QPushButton::clicked, this, &FormatEditorWindow::ShowCodecHelp);
  connect(formatBackButton, &QPushButton::clicked, this, &FormatEditorWindow::CloseFormatPanel);
  connect(codecBackButton, &QPushButton::clicked, this, &FormatEditorWindow::CloseCodecPanel);

  connect(importCommandLineAction, &QAction::triggered, this,
          &FormatEditorWindow::OpenCommandLinePanel);
  connect(importCommandLineButton, &QPushButton::clicked, this,
          &FormatEditorWindow::ImportCommandLine);
  connect(commandLineBackButton, &QPushButton::clicked, this,
          &FormatEditorWindow::CloseCommandLinePanel);
  connect(importFromFileAction, &QAction::triggered, this, &FormatEditorWindow::ImportFromFile);
  connect(tickAllCheck, &QCheckBox::clicked, this, &FormatEditorWindow::OnTickAllClicked);
  connect(importProbedButton, &QPushButton::clicked, this, &FormatEditorWindow::ImportProbedValues);
  connect(fileBackButton, &QPushButton::clicked, this, &FormatEditorWindow::CloseFilePanel);

  // The bool chooses the codec (false for audio, true for video). The load result goes to
  // EditorFiles::Told, which reports it.
  connect(loadAudioCodecAction, &QAction::triggered, this,
          [] { EditorFiles::Told(FormatEditor::LoadExternalCodec(false, "")); });
  connect(loadVideoCodecAction, &QAction::triggered, this,
          [] { EditorFiles::Told(FormatEditor::LoadExternalCodec(true, "")); });
  connect(unloadAudioCodecAction, &QAction::triggered, this,
          [] { FormatEditor::UnloadExternalCodec(false, Lang::AskContinueCodecRemoved); });
  connect(unloadVideoCodecAction, &QAction::triggered, this,
          [] { FormatEditor::UnloadExternalCodec(true, Lang::AskContinueCodecRemoved); });
  // Reload reads the profile's codec name when the item is triggered, not when it is wired, so it
  // follows whatever profile is loaded at that moment.
  connect(reloadAudioCodecAction, &QAction::triggered, this, [] {
    EditorFiles::Told(FormatEditor::LoadExternalCodec(
        false, FormatEditor::State().CurrentFormat.AudioExtCodecName));
  });
  connect(reloadVideoCodecAction, &QAction::triggered, this, [] {
    EditorFiles::Told(FormatEditor::LoadExternalCodec(
        true, FormatEditor::State().CurrentFormat.VideoExtCodecName));
  });
  connect(findAudioProgramAction, &QAction::triggered, this, [this] { FindCodecExe(false); });
  connect(findVideoProgramAction, &QAction::triggered, this, [this] { FindCodecExe(true); });
  connect(aboutAudioCodecAction, &QAction::triggered, this, [this] { ShowCodecAbout(false); });
  connect(aboutVideoCodecAction, &QAction::triggered, this, [this] { ShowCodecAbout(true); });
  connect(aboutBackButton, &QPushButton::clicked, this, &FormatEditorWindow::CloseAboutPanel);
  // From here on, module notifications drive the menus and the rows.
  ListenToEditor();
}

// ProfileChanged keeps the external-codec menu items in step with the loaded profile. RowsBuilt
// hands each newly built category's rows to ShowRows.
void FormatEditorWindow::ListenToEditor() {
  FormatEditor::Notifier& editor = FormatEditor::Events();
  connect(&editor, &FormatEditor::Notifier::ProfileChanged, this,
          &FormatEditorWindow::SyncExtCodecMenus);
  connect(&editor, &FormatEditor::Notifier::RowsBuilt, this, &FormatEditorWindow::ShowRows);
}

// The texts are translated first, then every panel is placed over the category combo. The button
// strip is placed from rowArea's geometry, so rowArea must already have its final size.
void FormatEditorWindow::Load() {
  Lang::TranslateFormatEditorWindow();
  for (QGroupBox* frame :
       {formatPanel, codecPanel, aboutPanel, commandLinePanel, filePanel, waitPanel}) {
    frame->move(categoryCombo->pos());
  }
  FormatEditor::State().CurrentCategory = FormatEditor::Category::OutputGeneral;
  // buildingRows is held while the index is set in code, so change handlers reached by this store
  // nothing. Qt's activated signal fires only on a user's choice, so OnCategoryChosen does not run
  // here.
  buildingRows = true;
  categoryCombo->setCurrentIndex(int(FormatEditor::Category::OutputGeneral));
  buildingRows = false;
  buttonStrip->move(rowArea->x(), rowArea->y() + rowArea->height());
  // The outer height of the design includes the title bar, about 30 pixels.
  resize(TextFit::Pixels(5250), TextFit::Pixels(4845) - 30);
}

// With false nothing changes. With true, the window grows by exactly the strip's height and four
// File entries are hidden. The growth assumes a single call, made after Load has set the base
// size.
void FormatEditorWindow::ShowButtonStrip(bool scratchMode) {
  if (!scratchMode) return;
  buttonStrip->show();
  resize(width(), height() + buttonStrip->height());
  for (QAction* item : {closeProfileAction, exitAction, openAction, closeSeparator})
    item->setVisible(false);
}

// raise() puts the wait panel above any other shown panel. Only the three menu titles are
// disabled; the strip buttons are left as they are.
void FormatEditorWindow::ShowWaiting(bool waiting) {
  waitPanel->setVisible(waiting);
  if (waiting) waitPanel->raise();
  for (QMenu* menu : {fileMenu, helpMenu, optionsMenu}) menu->menuAction()->setEnabled(!waiting);
}

// Example: an audio codec name is set and the video name is empty. Load video stays visible and
// Load audio is hidden; all four audio items show and all four video items hide; the placeholder
// hides and the Find submenu shows.
void FormatEditorWindow::SyncExtCodecMenus(const FormatProfile& profile) {
  const bool audio = !profile.AudioExtCodecName.isEmpty();
  const bool video = !profile.VideoExtCodecName.isEmpty();
  loadAudioCodecAction->setVisible(!audio);
  loadVideoCodecAction->setVisible(!video);
  for (QAction* item : {unloadAudioCodecAction, reloadAudioCodecAction, aboutAudioCodecAction,
                        findAudioProgramAction}) {
    item->setVisible(audio);
  }
  for (QAction* item : {unloadVideoCodecAction, reloadVideoCodecAction, aboutVideoCodecAction,
                        findVideoProgramAction}) {
    item->setVisible(video);
  }
  // The separator keeps the submenu valid while both of its items are hidden.
  findProgramPlaceholder->setVisible(!audio && !video);
  // The Find submenu appears only while at least one external codec name is set.
  findProgramMenu->menuAction()->setVisible(audio || video);
}

// File menu and buttons --------------------------------------------------------------

void FormatEditorWindow::Accept() {
  // The window closes only when Told reports success. close() still passes through
  // OnCloseRequested, which asks CloseFormat again before the window goes.
  if (EditorFiles::Told(FormatEditor::SaveFormat(FormatEditor::State().CurrentFormatFile))) close();
}

// Changes are undone before close(), which then runs the same OnCloseRequested chain as every
// other close.
void FormatEditorWindow::Cancel() {
  FormatEditor::UndoChanges();
  close();
}

// The strip's Load button does exactly what File > Open does; both hand LoadFormat a fresh, empty
// path variable.
void FormatEditorWindow::LoadOtherProfile() {
  QString path;
  EditorFiles::Told(FormatEditor::LoadFormat(path, Lang::AskSaveChanges));
}

void FormatEditorWindow::OpenProfile() {
  QString path;
  EditorFiles::Told(FormatEditor::LoadFormat(path, Lang::AskSaveChanges));
}

void FormatEditorWindow::SaveProfile() {
  EditorFiles::Told(FormatEditor::SaveFormat(FormatEditor::State().CurrentFormatFile));
}

// Unlike SaveProfile, this passes a fresh path variable instead of CurrentFormatFile.
void FormatEditorWindow::SaveProfileAs() {
  QString path;
  EditorFiles::Told(FormatEditor::SaveFormat(path));
}

void FormatEditorWindow::UndoChanges() { FormatEditor::UndoChanges(); }
void FormatEditorWindow::ClearAll() { FormatEditor::ClearAll(); }
void FormatEditorWindow::ClearCategory() { FormatEditor::ClearCategory(); }
void FormatEditorWindow::CloseProfile() {
  EditorFiles::Told(FormatEditor::CloseFormat(Lang::AskSaveChanges));
}

// Goes through closeEvent like every other close, so an open panel is closed first instead of the
// window.
void FormatEditorWindow::Exit() { close(); }

// Every close request, whether from the title bar, Exit, Accept or Cancel, reaches
// OnCloseRequested.
void FormatEditorWindow::closeEvent(QCloseEvent* event) { OnCloseRequested(event); }

// The event is ignored up front and accepted only in the last branch. Each request undoes just one
// level: an open panel closes and the window stays; only with no panel open and no running command
// does CloseFormat decide.
void FormatEditorWindow::OnCloseRequested(QCloseEvent* event) {
  event->ignore();
  // One flag covers both advanced panels, so both are hidden, commands come back and the flag is
  // cleared.
  if (advancedPanelOpen) {
    formatPanel->hide();
    codecPanel->hide();
    SetCommandsEnabled(true);
    advancedPanelOpen = false;
  } else if (aboutPanel->isVisible()) {
    ClosePanel(aboutPanel);
  } else if (commandLinePanel->isVisible()) {
    ClosePanel(commandLinePanel);
  } else if (filePanel->isVisible()) {
    ClosePanel(filePanel);
  } else if (TextViewer::CommandRunsFor(this)) {
    // ffmpeg's help, still running in the viewer, belongs to this window: it
    // is stopped first, as elsewhere.
    Lang::MsgStopBeforeExit();
  } else if (EditorFiles::Told(FormatEditor::CloseFormat(Lang::AskSaveChanges))) {
    // Accepted only when CloseFormat's result is reported as success; any other outcome keeps the
    // window open.
    event->accept();
  }
}

// Disables the menu titles rather than the items, so no File, Help or Options entry can be reached
// while a panel is open.
void FormatEditorWindow::SetCommandsEnabled(bool enabled) {
  for (QMenu* menu : {fileMenu, helpMenu, optionsMenu}) menu->menuAction()->setEnabled(enabled);
  for (QPushButton* button : {loadButton, acceptButton, cancelButton}) button->setEnabled(enabled);
}

// Hiding the panel alone would leave the menus and buttons disabled; enabling them again is part
// of every panel close.
void FormatEditorWindow::ClosePanel(QGroupBox* frame) {
  frame->hide();
  SetCommandsEnabled(true);
}

// The editor's entry point --------------------------------------------------------------

void FormatEditorWindow::ShowEditor(QString name, bool scratchMode) {
  using namespace FormatEditor;
  // One editor at a time: the file manager opened from the editor cannot open a second.
  if (FormatEditorWindow::Instance()) return;
  // Lists to be read from ffmpeg wait for the runner: another tool (a device
  // listing in the viewer) still has it.
  if (FormatEditor::State().FfmpegListsStale && !ToolRunner::Free(ToolRunner::WhenBusy::Tell))
    return;
  // A QPointer, so the deferred lambda and the cleanup can tell whether the window has already
  // been deleted.
  QPointer<FormatEditorWindow> window = new FormatEditorWindow;
  // Load comes first: it places the strip and sets the base size that ShowButtonStrip then
  // enlarges.
  window->Load();
  window->ShowButtonStrip(scratchMode);
  if (scratchMode) FormatEditor::State().CurrentFormatFile = ScratchProfilePath();
  // The lists and the profile are loaded once the editor shows, inside its wait.
  QTimer::singleShot(0, window, [window, name, scratchMode] {
    // The capability lists are read only when they are marked stale, while the wait panel is shown
    // and the menus are disabled.
    if (FormatEditor::State().FfmpegListsStale) {
      window->ShowWaiting(true);
      const ToolWait wait(window);
      const CapabilityReading reading = LoadFfmpegCapabilities();
      // The window can be deleted while the reading runs; the QPointer is then null and nothing
      // more is touched.
      if (!window) return;
      window->ShowWaiting(false);
      // Stopped: the window closes once its wait is over; the lists stay to be read.
      if (wait.Stopped()) return;
      // NotRead gets a message and the window closes without rows. Failed and NotStarted are
      // reported, but the editor still goes on to build its rows.
      if (reading.load == CapabilityLoad::NotRead) {
        Lang::MsgAnotherToolRunning();
        window->close();
        return;
      }
      if (reading.load == CapabilityLoad::Failed)
        Lang::MsgFfmpegListUnread(reading.option, reading.failure);
      if (reading.load == CapabilityLoad::NotStarted)
        Lang::MsgToolNotStarted(FfmpegTools::State().FfmpegPath);
    }
    // Rows are built for OutputGeneral, the category that Load selected in the combo.
    BuildCategoryParams(Category::OutputGeneral);
    if (!name.isEmpty()) {
      // Every '*' is removed from the whole path; for example, name "Video*" gives FormatsFolder()
      // + "/Video.qfm".
      QString path = FormatsFolder() + "/" + name + ".qfm";
      path.remove('*');
      EditorFiles::Told(LoadFormat(path, Lang::AskSaveChanges));
    }
    // Set only after loading, so the loading steps above run with the mode as it stood before.
    FormatEditor::State().TempFormatMode = scratchMode;
  });
  // Blocks until the window closes; the lambda above runs from the event loop inside this call.
  ModalWindow::Run(window);
  // Deleting a null QPointer's target is a no-op. The deletion also nulls g_instance, so the next
  // ShowEditor call can open a new editor.
  delete window;
  // The scratch profile's current and saved copies, its file path and the mode flag are all reset,
  // so nothing of it outlives the window.
  if (scratchMode) {
    FormatEditor::State().CurrentFormat = FormatProfile();
    FormatEditor::State().SavedFormat = FormatProfile();
    FormatEditor::State().CurrentFormatFile.clear();
    FormatEditor::State().TempFormatMode = false;
  }
  // The row count is reset after every editor session, whether scratch or not.
  FormatEditor::State().ParamRowCount = 0;
}
