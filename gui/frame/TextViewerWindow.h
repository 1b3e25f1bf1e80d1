#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/frame/TextViewer.h"
#include "core/ground/CommandLine.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The text viewer window ("Visor de texto"): what it keeps of a command's
// output, shown as it comes, with a search and a font size.
class TextViewerWindow : public QWidget {
  Q_OBJECT

 public:
  TextViewerWindow();
  // Stops the command when it still runs.
  ~TextViewerWindow() override;

  // The loaded viewer, or nullptr.
  static TextViewerWindow* Instance();
  // Deletes the viewer, if any, whatever state it is in.
  static void Unload(TextViewerWindow* viewer);
  // Shows the output of command and returns when the viewer has closed: closed
  // by the user, by CloseViewer, by a newer call, or because owner was closed
  // or destroyed. An open viewer is replaced by the new one. The viewer can be
  // closed at any time: a command still running is stopped. No viewer stays
  // when another tool has the runner.
  static void ShowCommandOutput(const CommandLine::Command& command, QObject* owner);
  // Unloads the viewer when it is open.
  static void CloseViewer();
  // True while the command of the viewer asked for by owner still runs.
  static bool CommandRunsFor(const QObject* owner);

  // Translates the window, shows the wait frame and resets the search.
  void Load();
  // Fills the text box from kept a piece at a time, the window answering
  // between pieces, and takes the wait frame away once kept is done.
  void Fill(std::shared_ptr<TextViewer::KeptOutput> kept);

  void FindNext();
  void FindPrevious();
  // The text one point larger or smaller.
  void EnlargeFont();
  void ShrinkFont();

  QPlainTextEdit* outputText = nullptr;
  QGroupBox* waitFrame = nullptr;
  QLabel* waitLabel = nullptr;
  QGroupBox* searchFrame = nullptr;
  QLineEdit* searchEdit = nullptr;
  QCheckBox* matchCaseCheck = nullptr;
  QPushButton* findNextButton = nullptr;
  QPushButton* findPreviousButton = nullptr;
  QGroupBox* fontSizeFrame = nullptr;
  QPushButton* largerFontButton = nullptr;
  QPushButton* smallerFontButton = nullptr;

  // 0 before the first character; the next search starts after it.
  int searchPosition = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void WireControls();
  void SelectMatch(int start);
  void ChangeFontSize(int points);
  void FillPiece();

  // While the viewer's own command runs; a viewer that goes then stops it.
  bool readingOutput_ = false;
  // The window that asked for the viewer.
  QPointer<QObject> owner_;
  std::shared_ptr<TextViewer::KeptOutput> kept_;
  QTimer* fillTimer_ = nullptr;
};
