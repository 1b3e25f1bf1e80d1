#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>

#include "core/convert/ConversionRun.h"
#include "gui/frame/WrappingLineBox.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The progress window of a conversion run. It stands in for the main window
// while it is open: it shows what the run tells, its two stop buttons ask the
// run to stop, and closing it ends the run's life (tables cleared, temporary
// folder gone).
class ProgressWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressWindow(QWidget* parent = nullptr);
  ~ProgressWindow() override;

  // The open progress window, or nullptr.
  static ProgressWindow* Instance();

  // Heights of the window without and with the error panel, in design pixels
  // (scaled to the desktop's font).
  static constexpr int ShortHeight = 216;
  static constexpr int TallHeight = 406;
  // The status box shows a new line at most this often, the newest one.
  static constexpr int ConsoleLineMs = 200;

  void Load();
  void Stop();
  // Asks first, then has the running step killed.
  void ForceStop();
  // Closes the window once the run has ended.
  void Done();
  // Opens the panel of the files that failed.
  void ShowErrors();
  void ShowSelectedFailure();

  // What the run tells.
  void ShowStarted();
  void ShowInput(int index, int count, const QString& file);
  void ShowStage(const QString& caption, bool stopEnabled);
  void ShowConsoleLine(const QString& line);
  void ShowInputEnded();
  void ShowFailure(const Conversion::FailedStep& failure, int errorCount);
  void ShowEnded(bool stopped);
  void ShowFinished(const QList<Conversion::FailedStep>& failures);

  QLineEdit* currentFile = nullptr;
  // "2/5": the file's place in the run.
  QLineEdit* fileCounter = nullptr;
  QLineEdit* errorCountBox = nullptr;
  QLineEdit* stage = nullptr;
  // ffmpeg's status line, wrapped so that the whole of it shows.
  WrappingLineBox* consoleLine = nullptr;
  QPushButton* stopButton = nullptr;
  QPushButton* doneButton = nullptr;
  QPushButton* showErrorsButton = nullptr;
  QPushButton* forceStopButton = nullptr;
  QWidget* errorPanel = nullptr;
  QLabel* failedFilesLabel = nullptr;
  QListWidget* failedFileList = nullptr;
  QLabel* failedStageLabel = nullptr;
  QLineEdit* failedStage = nullptr;
  QLabel* failureDescriptionLabel = nullptr;
  // Why the file failed or was kept, wrapped so that the whole of it shows.
  WrappingLineBox* failureDescription = nullptr;
  QLabel* failedCommandLabel = nullptr;
  QPlainTextEdit* failedCommand = nullptr;
  QLabel* failedConsoleLabel = nullptr;
  QPlainTextEdit* failedConsole = nullptr;

 signals:
  // "Detener": the running step is to finish its output.
  void StopClicked();
  // "Detener (force)", confirmed: the running step is to be killed.
  void ForceStopClicked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A control of the error panel that gives up height where the screen is
  // too low for the whole panel, down to its least.
  struct PanelPart {
    QWidget* control;
    int wanted;
    int least;
  };

  void CreateControls();
  void WireControls();
  void PlaceButtons();
  void ResizeInErrorPanel(QWidget* control, int height);
  void OnCurrentFileChanged();
  void OnConsoleLineChanged();
  void ShowHeldConsoleLine();
  void ClearStageSoon();
  // True when the close must be cancelled.
  bool RefusesClose();
  void Unload();

  // The run's failures as it reported them at its end, in the list's order.
  QList<Conversion::FailedStep> failures_;
  // A line that came while the status box was resting, shown when it rests no more.
  std::optional<QString> heldConsoleLine_;
  QTimer consoleLineRest_;
  // Empties the stage box on the event loop's next pass, unless a stage of
  // the same caption begins first.
  QTimer stageClear_;
};
