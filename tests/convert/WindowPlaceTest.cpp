// Where the progress window and the command viewer open on a 1366x768 laptop
// screen, at the desktop's font and at one and a half times it.

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "TestEnv.h"
#include "WindowFit.h"
#include "core/lang/Lang.h"
#include "gui/app/MainWindow.h"
#include "gui/convert/CommandViewerWindow.h"
#include "gui/convert/ProgressWindow.h"
#include "gui/frame/WrappingLineBox.h"

namespace {

using namespace window_fit;

class WindowPlaceTest : public TestEnv {
 protected:
  // Runs the test again on the laptop screen at 1.0x and 1.5x the font; true
  // in that run.
  bool OnLaptopScreens() {
    if (InScreenRun()) return true;
    for (const char* dpi : {"96", "144"}) {
      SCOPED_TRACE(std::string("QT_FONT_DPI=") + dpi);
      ScreenRun run;
      run.fontDpi = dpi;
      RunOnLaptopScreen(Folder(), run);
    }
    return false;
  }
};

bool Scrolls(const QWidget* window) {
  return window->findChild<QScrollArea*>("ScreenFitArea") != nullptr;
}

// The whole control lies within its window.
bool ShownWhole(const QWidget* control) {
  const QWidget* window = control->window();
  return window->rect().contains(QRect(control->mapTo(window, QPoint()), control->size()));
}

// In each language the progress window opens in the middle of the screen,
// and with its error panel open it still fits the screen without scrolling,
// the panel on its first failure, a kept file's reason whole.
TEST_F(WindowPlaceTest, TheProgressWindowOpensCentredAndShowsItsErrorsWithoutScrolling) {
  if (!OnLaptopScreens()) return;
  MainWindow main;
  main.show();
  QApplication::processEvents();
  for (const char* language : {"<Spanish>", "<English>", "<Portuguese>"}) {
    SCOPED_TRACE(language);
    Lang::LoadLanguage(language);
    auto* form = new ProgressWindow;
    form->Load();
    form->ShowStarted();
    QApplication::processEvents();
    const QRect free = form->screen()->availableGeometry();
    // The frame the platform draws may be thinner than the one assumed before it showed.
    const int slack = form->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    const QPoint offCentre = form->frameGeometry().center() - free.center();
    EXPECT_LE(qAbs(offCentre.x()), slack) << form->frameGeometry().x();
    EXPECT_LE(qAbs(offCentre.y()), slack) << form->frameGeometry().y();

    const QString kept = Lang::TxtPartlyRead(5.9, 10);
    form->ShowFinished({{"/a.wav", "Convirtiendo", kept, "cmd a", "out a"},
                        {"/b.wav", "Convirtiendo", "Error al convertir", "cmd b", "out b"}});
    form->ShowErrors();
    QApplication::processEvents();
    EXPECT_FALSE(Scrolls(form));
    EXPECT_TRUE(free.contains(form->frameGeometry())) << form->frameGeometry().bottom();
    for (QWidget* control : QList<QWidget*>{
             form->failedFileList, form->failedStage, form->failureDescription, form->failedCommand,
             form->failedConsole, form->doneButton, form->showErrorsButton})
      EXPECT_TRUE(ShownWhole(control)) << control->objectName().toStdString();
    EXPECT_EQ(form->failureDescription->text(), kept);
    EXPECT_EQ(form->failureDescription->verticalScrollBar()->maximum(), 0)
        << "the reason does not show whole";
    form->errorPanel->hide();
    form->close();
  }
}

// In each language the command viewer opens within the screen without
// scrolling, its two columns of commands each as wide as a box would be,
// and the captions of both pages whole.
TEST_F(WindowPlaceTest, TheCommandViewerGivesBothColumnsTheirWidth) {
  if (!OnLaptopScreens()) return;
  MainWindow main;
  main.show();
  QApplication::processEvents();
  for (const char* language : {"<Spanish>", "<English>", "<Portuguese>"}) {
    SCOPED_TRACE(language);
    Lang::LoadLanguage(language);
    CommandViewerWindow viewer(&main);
    viewer.show();
    QApplication::processEvents();
    EXPECT_TRUE(viewer.screen()->availableGeometry().contains(viewer.frameGeometry()));
    EXPECT_FALSE(Scrolls(&viewer));
    for (const int box : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
      EXPECT_TRUE(ShownWhole(viewer.boxes[box])) << box;
      EXPECT_GE(viewer.boxes[box]->width(), viewer.boxes[box]->sizeHint().width()) << box;
    }
    viewer.nextPageButton->click();
    QApplication::processEvents();
    for (QWidget* control : viewer.outputPage->findChildren<QWidget*>()) {
      EXPECT_TRUE(ShownWhole(control)) << control->objectName().toStdString();
      for (const Cut& cut : CaptionCuts(control)) ADD_FAILURE() << Describe(cut).toStdString();
    }
  }
}

}  // namespace
