#include "gui/convert/ProgressWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

#include "core/convert/Conversion.h"
#include "core/convert/ConversionState.h"
#include "core/frame/DesktopServices.h"
#include "core/lang/Lang.h"
#include "gui/frame/ScreenFit.h"
#include "gui/frame/WrappingLineBox.h"
#include "gui/ground/ConsoleBox.h"
#include "gui/ground/MainWindowLink.h"
#include "gui/ground/ModalWindow.h"
#include "gui/ground/TextFit.h"
#include "gui/ground/WidgetFactory.h"
#include "gui/lang/Translators.h"

namespace {
QPointer<ProgressWindow> g_instance;

// The design in pixels, scaled to the desktop's font as it is placed.
constexpr int Width = 319;
constexpr int Margin = 8;
constexpr int BoxWidth = Width - 2 * Margin;
constexpr int ButtonWidth = 73;
constexpr int ButtonHeight = 26;
constexpr int ButtonGap = 4;
// The error panel's description takes two rows, so that a kept file's reason
// reads whole. Where the screen is too low for the whole panel, its list and
// text boxes give up rows, each down to the least that still tells: a few
// files, the start of the command, what the tool said last.
constexpr int DescriptionHeight = 40;
constexpr int BelowDescription = 160 + DescriptionHeight + 4;
constexpr int FailedListHeight = 80;
constexpr int FailedListLeastRows = 3;
constexpr int FailedCommandHeight = 50;
constexpr int FailedCommandLeastLines = 2;
constexpr int FailedConsoleHeight = 46;
constexpr int FailedConsoleLeastLines = 3;
constexpr int ErrorPanelHeight = ProgressWindow::TallHeight - 4 * Margin - ButtonHeight;
// The status box reaches from under the stage box down to a gap above the buttons.
constexpr int StatusTop = Margin + 104;
constexpr int StatusGap = 6;
constexpr int StatusHeight =
    ProgressWindow::ShortHeight - Margin - ButtonHeight - StatusGap - StatusTop;

int S(int designPixels) { return TextFit::Scaled(designPixels); }

QLineEdit* AddBox(QWidget* parent, const char* name, int top) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setGeometry(S(Margin), S(top), S(BoxWidth), S(22));
  return box;
}

QPushButton* AddButton(QWidget* parent, const char* name, int slot) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setGeometry(S(Margin + slot * (ButtonWidth + ButtonGap)), 0, S(ButtonWidth),
                      S(ButtonHeight));
  return button;
}

QLabel* AddLabel(QWidget* parent, const char* name, int top) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(0, S(top), S(BoxWidth), S(16));
  return label;
}

QPlainTextEdit* AddTextArea(QWidget* parent, const char* name, int top, int height) {
  auto* area = new QPlainTextEdit(parent);
  area->setObjectName(name);
  area->setReadOnly(true);
  area->setGeometry(0, S(top), S(BoxWidth), S(height));
  return area;
}

void CaretToEnd(QLineEdit* box) { box->setCursorPosition(box->text().size()); }

// The height that shows rows of the list's files whole, with room for the bar
// that scrolls a long name sideways.
int ListHeightFor(const QListWidget* list, int rows) {
  const int row = list->count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
  const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  return 2 * list->frameWidth() + rows * row + bar;
}

// The height that shows lines of the box's text whole.
int TextAreaHeightFor(const QPlainTextEdit* area, int lines) {
  const int margin = qCeil(area->document()->documentMargin());
  return 2 * area->frameWidth() + 2 * margin + lines * area->fontMetrics().lineSpacing();
}

// An empty box is left alone: clearing it again still lays it out and tells
// a screen reader of a change.
void ClearBox(QLineEdit* box) {
  if (!box->text().isEmpty()) box->clear();
}
}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  g_instance = this;
  setObjectName("Form12");
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  WireControls();
}

ProgressWindow::~ProgressWindow() = default;

ProgressWindow* ProgressWindow::Instance() { return g_instance.data(); }

// The buttons come first in the keyboard's order: the window opens with the
// focus on "Detener"; the boxes only show what the run tells.
void ProgressWindow::CreateControls() {
  stopButton = AddButton(this, "Command1", 3);
  forceStopButton = AddButton(this, "Command4", 1);
  showErrorsButton = AddButton(this, "Command3", 0);
  doneButton = AddButton(this, "Command2", 2);
  doneButton->hide();
  showErrorsButton->hide();

  currentFile = AddBox(this, "Text1", Margin);
  fileCounter = AddBox(this, "Text2", Margin + 26);
  errorCountBox = AddBox(this, "Text3", Margin + 52);
  stage = AddBox(this, "Text4", Margin + 78);
  // Rows enough for the whole of ffmpeg's status line.
  consoleLine = new WrappingLineBox(this);
  consoleLine->setObjectName("Text5");
  consoleLine->setGeometry(S(Margin), S(StatusTop), S(BoxWidth), S(StatusHeight));

  errorPanel = new QWidget(this);
  errorPanel->setObjectName("Picture1");
  errorPanel->setGeometry(S(Margin), S(150), S(BoxWidth), S(ErrorPanelHeight));
  errorPanel->setAutoFillBackground(true);
  errorPanel->hide();
  failedFilesLabel = AddLabel(errorPanel, "Label1", 0);
  failedFileList = new QListWidget(errorPanel);
  failedFileList->setObjectName("List1");
  failedFileList->setGeometry(0, S(18), S(BoxWidth), S(FailedListHeight));
  failedStageLabel = AddLabel(errorPanel, "Label2", 102);
  failedStage = AddBox(errorPanel, "Text6", 118);
  failedStage->move(0, S(118));
  failureDescriptionLabel = AddLabel(errorPanel, "Label3", 144);
  failureDescription = new WrappingLineBox(errorPanel);
  failureDescription->setObjectName("Text7");
  failureDescription->setGeometry(0, S(160), S(BoxWidth), S(DescriptionHeight));
  failedCommandLabel = AddLabel(errorPanel, "Label4", BelowDescription);
  failedCommand = AddTextArea(errorPanel, "Text8", BelowDescription + 16, FailedCommandHeight);
  failedConsoleLabel = AddLabel(errorPanel, "Label5", BelowDescription + 70);
  failedConsole = AddTextArea(errorPanel, "Text9", BelowDescription + 86, FailedConsoleHeight);
}

void ProgressWindow::WireControls() {
  connect(stopButton, &QPushButton::clicked, this, &ProgressWindow::Stop);
  connect(doneButton, &QPushButton::clicked, this, &ProgressWindow::Done);
  connect(showErrorsButton, &QPushButton::clicked, this, &ProgressWindow::ShowErrors);
  connect(forceStopButton, &QPushButton::clicked, this, &ProgressWindow::ForceStop);
  connect(failedFileList, &QListWidget::itemSelectionChanged, this,
          &ProgressWindow::ShowSelectedFailure);
  connect(currentFile, &QLineEdit::textChanged, this, &ProgressWindow::OnCurrentFileChanged);
  connect(consoleLine, &QPlainTextEdit::textChanged, this, &ProgressWindow::OnConsoleLineChanged);
  consoleLineRest_.setSingleShot(true);
  consoleLineRest_.setInterval(ConsoleLineMs);
  connect(&consoleLineRest_, &QTimer::timeout, this, &ProgressWindow::ShowHeldConsoleLine);
  stageClear_.setSingleShot(true);
  stageClear_.setInterval(0);
  connect(&stageClear_, &QTimer::timeout, this, [this] { ClearBox(stage); });
}

void ProgressWindow::Load() {
  Lang::TranslateProgressWindow();
  if (QWidget* main = MainWindowLink::Window()) main->setVisible(false);
  // At the end "Hecho" takes the place of "Detener" and "Ver errores" stands beside it.
  showErrorsButton->move(doneButton->x(), showErrorsButton->y());
  doneButton->move(stopButton->x(), doneButton->y());
  forceStopButton->setText(stopButton->text() + " (force)");
  forceStopButton->resize(qMax(S(ButtonWidth), forceStopButton->sizeHint().width()),
                          S(ButtonHeight));
  errorPanel->move(currentFile->pos());
  for (QLineEdit* box : {currentFile, fileCounter, errorCountBox, stage}) box->clear();
  consoleLine->clear();
  resize(S(Width), S(ShortHeight));
  WidgetFactory::LetListScrollSideways(failedFileList);
}

// The buttons stand at the window's bottom, and where the window is too low
// for its controls and scrolls them, under the lowest of them.
void ProgressWindow::PlaceButtons() {
  const QWidget* lowest = errorPanel->isHidden() ? static_cast<QWidget*>(consoleLine) : errorPanel;
  const int top = qMax(height() - S(Margin + ButtonHeight), lowest->geometry().bottom() + 1);
  for (QPushButton* button : {stopButton, doneButton, showErrorsButton, forceStopButton})
    button->move(button->x(), top);
}

void ProgressWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceButtons();
}

void ProgressWindow::Stop() { emit StopClicked(); }

void ProgressWindow::ForceStop() {
  if (Lang::AskStopConversion() != Dialogs::Button::Yes) return;
  emit ForceStopClicked();
}

void ProgressWindow::Done() { close(); }

// The panel opens on its first row, so that its boxes tell something before a
// click. On a screen too low for it, the list, then the command box, then the
// console box give up what is lacking, each down to its least; only past that
// does the window scroll.
void ProgressWindow::ShowErrors() {
  const int consoleLeast = TextAreaHeightFor(failedConsole, FailedConsoleLeastLines);
  const int consoleWanted = qMax(S(FailedConsoleHeight), consoleLeast);
  int height = S(TallHeight) + consoleWanted - S(FailedConsoleHeight);
  int lacking = qMax(0, height - ScreenFit::Room(this).height());
  const PanelPart parts[] = {
      {failedFileList, S(FailedListHeight), ListHeightFor(failedFileList, FailedListLeastRows)},
      {failedCommand, S(FailedCommandHeight),
       TextAreaHeightFor(failedCommand, FailedCommandLeastLines)},
      {failedConsole, consoleWanted, consoleLeast}};
  for (const PanelPart& part : parts) {
    const int given = qMin(lacking, qMax(0, part.wanted - part.least));
    ResizeInErrorPanel(part.control, part.wanted - given);
    lacking -= given;
    height -= given;
  }
  errorPanel->resize(errorPanel->width(), height - (S(TallHeight) - S(ErrorPanelHeight)));
  errorPanel->setVisible(true);
  resize(width(), height);
  if (failedFileList->selectedItems().isEmpty() && failedFileList->count() > 0)
    failedFileList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  failedFileList->setFocus(Qt::OtherFocusReason);
}

// The controls under the one resized move with its bottom.
void ProgressWindow::ResizeInErrorPanel(QWidget* control, int height) {
  const int shift = height - control->height();
  for (QWidget* below : errorPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (below->y() > control->y()) below->move(below->x(), below->y() + shift);
  }
  control->resize(control->width(), height);
}

void ProgressWindow::ShowSelectedFailure() {
  const int k = failedFileList->currentRow();
  if (k < 0 || k >= failures_.size() || failedFileList->selectedItems().isEmpty()) return;
  const Conversion::FailedStep& failure = failures_.at(k);
  failedStage->setText(failure.Stage);
  failureDescription->setText(failure.Description);
  failedCommand->setPlainText(failure.Command);
  ToolRunner::ShowKeptOutput(failedConsole, failure.Console);
}

void ProgressWindow::ShowStarted() {
  errorCountBox->setText(Lang::TxtErrors().trimmed() + " 0");
  ScreenFit::Centre(this);
  show();
}

// A new input's lines wait for the box's rest: an input done sooner, as each
// of a batch of small files is, leaves the box as it was.
void ProgressWindow::ShowInput(int index, int count, const QString& file) {
  currentFile->setText(file);
  fileCounter->setText(QString::number(index) + "/" + QString::number(count));
  ClearStageSoon();
  consoleLineRest_.start();
}

void ProgressWindow::ShowStage(const QString& caption, bool stopEnabled) {
  stageClear_.stop();
  if (stage->text() != caption) stage->setText(caption);
  stopButton->setEnabled(stopEnabled);
}

// An input's end empties the stage box, but not at once: the next input of a
// batch names its first stage before the window paints or answers again, and
// where that is the stage the box shows, the box is left as it is, neither
// laid out again nor told to a screen reader twice (emptied, then the same
// words again) for every input. Whatever else comes first finds it empty.
void ProgressWindow::ClearStageSoon() {
  if (!stage->text().isEmpty()) stageClear_.start();
}

// ffmpeg prints its lines faster than anyone reads them, and laying out each
// in the wrapping box (and telling a screen reader of it) cost a batch of
// small files more than all its other work: the box takes a line, then rests,
// and shows the newest line that came meanwhile once it rests no more.
void ProgressWindow::ShowConsoleLine(const QString& line) {
  if (consoleLineRest_.isActive()) {
    heldConsoleLine_ = line;
    return;
  }
  if (consoleLine->text() != line) consoleLine->setText(line);
  consoleLineRest_.start();
}

void ProgressWindow::ShowHeldConsoleLine() {
  if (!heldConsoleLine_) return;
  const QString line = *heldConsoleLine_;
  heldConsoleLine_.reset();
  ShowConsoleLine(line);
}

void ProgressWindow::ShowInputEnded() {
  ClearStageSoon();
  heldConsoleLine_.reset();
  if (!consoleLine->text().isEmpty()) consoleLine->clear();
}

void ProgressWindow::ShowFailure(const Conversion::FailedStep&, int errorCount) {
  errorCountBox->setText(Lang::TxtErrors().trimmed() + " " + QString::number(errorCount));
}

void ProgressWindow::ShowEnded(bool stopped) {
  stageClear_.stop();
  ClearBox(stage);
  if (stopped) {
    currentFile->setText(Lang::TxtProcessStopped());
  } else {
    currentFile->setText(Lang::TxtProcessEnded());
    fileCounter->clear();
  }
}

// "Hecho" takes the place of the stop buttons, with "Ver errores" beside it
// when something failed.
void ProgressWindow::ShowFinished(const QList<Conversion::FailedStep>& failures) {
  showErrorsButton->setVisible(!failures.isEmpty());
  doneButton->setVisible(true);
  stopButton->setVisible(false);
  forceStopButton->setVisible(false);
  // The window is now a dialog with one answer: Enter gives it.
  doneButton->setAutoDefault(true);
  doneButton->setFocus(Qt::OtherFocusReason);
  failures_ = failures;
  for (const Conversion::FailedStep& failed : failures) failedFileList->addItem(failed.File);
}

void ProgressWindow::OnCurrentFileChanged() { CaretToEnd(currentFile); }
// A line longer than the box keeps its newest part in view.
void ProgressWindow::OnConsoleLineChanged() { consoleLine->moveCursor(QTextCursor::End); }

bool ProgressWindow::RefusesClose() {
  bool cancel = false;
  if (Conversion::State().Running) {
    Lang::MsgStopProcessFirst();
    cancel = true;
  }
  if (errorPanel->isVisible()) {
    errorPanel->hide();
    resize(width(), S(ShortHeight));
    doneButton->setFocus(Qt::OtherFocusReason);
    cancel = true;
  }
  return cancel;
}

void ProgressWindow::Unload() {
  Conversion::ClearRun();
  if (QWidget* main = MainWindowLink::Window()) ModalWindow::ShowAgain(main);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  if (RefusesClose()) {
    event->ignore();
    return;
  }
  Unload();
  event->accept();
}
