#include "gui/ground/ToolWait.h"

#include <QEvent>
#include <QList>
#include <QWidget>

#include "core/ground/ToolRunner.h"

namespace {

// The outermost waits that stand now, one per waiting window.
QList<ToolWait*>& StandingWaits() {
  static QList<ToolWait*> waits;
  return waits;
}

}  // namespace

ToolWait::ToolWait(QWidget* window) : window_(window) {
  for (ToolWait* wait : StandingWaits()) {
    if (wait->window_ == window) outer_ = wait;
  }
  if (outer_) return;
  StandingWaits().append(this);
  window->installEventFilter(this);
}

// Queued, so that the handler holding the wait first finishes what the
// stopped tool leaves it to do (a panel to hide), and the window's own close
// then meets a window no longer waiting.
ToolWait::~ToolWait() {
  if (outer_) return;
  StandingWaits().removeOne(this);
  if (!window_) return;
  window_->removeEventFilter(this);
  if (stopped_) QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
}

bool ToolWait::Stopped() const { return outer_ ? outer_->Stopped() : stopped_; }

// Between two tools of one wait no event comes: a close with no tool running
// is the window's own.
bool ToolWait::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::Close ||
      ToolRunner::GetState() == ToolRunner::RunState::Idle)
    return QObject::eventFilter(watched, event);
  stopped_ = true;
  ToolRunner::RequestStop();
  event->ignore();
  return true;
}
