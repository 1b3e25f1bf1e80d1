#include "gui/ground/AccessibleWindows.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QMainWindow>

namespace AccessibleWindows {

namespace {

// Dialogs and main windows have Qt's own presentation; a plain widget made a
// window or a dialog by its flags gets its role from them.
QAccessibleInterface* PlainWindow(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || !widget->isWindow() || qobject_cast<QDialog*>(widget) ||
      qobject_cast<QMainWindow*>(widget))
    return nullptr;
  switch (widget->windowType()) {
    case Qt::Window:
      return new QAccessibleWidget(widget, QAccessible::Window);
    case Qt::Dialog:
      return new QAccessibleWidget(widget, QAccessible::Dialog);
    default:
      return nullptr;
  }
}

}  // namespace

void Install() { QAccessible::installFactory(&PlainWindow); }

}  // namespace AccessibleWindows
