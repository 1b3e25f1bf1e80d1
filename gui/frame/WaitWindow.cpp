/*
 * Builds the modal wait window and remembers the one loaded. The main window is disabled while it
 * shows and enabled again when it is closed or destroyed.
 */
#include "gui/frame/WaitWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "core/lang/Lang.h"
#include "gui/ground/MainWindowLink.h"
#include "gui/ground/WidgetFactory.h"
#include "gui/lang/Translators.h"

using WidgetFactory::Named;

namespace {
// A guarded pointer reads null once the window is destroyed, so Instance never hands out a dead
// window.
QPointer<WaitWindow> g_instance;
}  // namespace

// A window of its own rather than a child of the main window, so that
// disabling the main window leaves this one alone.
WaitWindow::WaitWindow() : QWidget(nullptr, Qt::Dialog) {
  g_instance = this;
  setObjectName("Form17");
  setWindowTitle("Analizar archivo seleccionado");
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  waitLabel = Named(new QLabel("Espere...", this), "Label1");
  waitLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(waitLabel);
  resize(240, 90);
}

WaitWindow::~WaitWindow() { EnableMainWindow(); }

WaitWindow* WaitWindow::Instance() { return g_instance.data(); }

void WaitWindow::Load() {
  QWidget* main = MainWindowLink::Window();
  if (main) main->setEnabled(false);
  Lang::TranslateWaitWindow();
  if (main) {
    const QRect outer = main->frameGeometry();
    // For a main frame at 100,100 sized 800 by 600 and this window sized 240 by 90, the corner
    // lands at 380,355.
    move(outer.left() + outer.width() / 2 - width() / 2,
         outer.top() + outer.height() / 2 - height() / 2);
  }
  show();
}

void WaitWindow::EnableMainWindow() {
  if (QWidget* main = MainWindowLink::Window()) main->setEnabled(true);
}

void WaitWindow::closeEvent(QCloseEvent* event) {
  EnableMainWindow();
  event->accept();
  emit Closed();
}
