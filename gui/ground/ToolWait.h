#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The one way out of a wait on a tool. A tool runs in the runner's nested
// loop beneath the handler that started it, so the window stays on screen
// and can be closed meanwhile. A handler holds a ToolWait on its window for
// as long as it waits for its tools: while a tool runs, the window's close box
// ends that tool with everything it started, and the window itself closes
// once the handler is done, after the wait has returned. The window's own
// close handling sees none of it. Waits on one window nest: an inner one
// joins the outer.
class ToolWait : public QObject {
 public:
  explicit ToolWait(QWidget* window);
  ~ToolWait() override;
  ToolWait(const ToolWait&) = delete;
  ToolWait& operator=(const ToolWait&) = delete;

  // True once the user ended the wait: what the stopped tool gave is no answer.
  bool Stopped() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  // The wait this one joined; null for the outermost wait on the window.
  ToolWait* outer_ = nullptr;
  bool stopped_ = false;
};
