#pragma once

#include <QWidget>

#include "gui/ground/ToolWait.h"

class QLabel;

// The wait window "Espere...": while it is loaded the main window takes no
// input, nor does any other window of the program, so that nothing starts a
// second tool beside the one being waited for.
class WaitWindow : public QWidget {
  Q_OBJECT

 public:
  WaitWindow();
  // Unloading enables the main window again, however it happens.
  ~WaitWindow() override;

  static WaitWindow* Instance();

  // Disables the main window, translates, centres over the main window, shows.
  void Load();

  // Whether the user closed the window while the tool ran, and so stopped it.
  bool ToolStopped() const { return toolWait_.Stopped(); }

  QLabel* waitLabel = nullptr;

 signals:
  // The user closed the window: the way out of a wait on work of the
  // program's own, which ends that work.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void EnableMainWindow();

  // Closing the window while a tool runs stops the tool; the window stays
  // until its caller, the tool ended, unloads it.
  ToolWait toolWait_{this};
};
