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
#include <QTextDocument>
#include <QtMath>

#include "TestEnv.h"
#include "WindowFit.h"
#include "core/lang/Lang.h"
#include "gui/app/MainWindow.h"
#include "gui/convert/CommandViewerWindow.h"
#include "gui/convert/ProgressWindow.h"
#include "gui/frame/WrappingLineBox.h"
#include "gui/ground/TextFit.h"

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

// The rows of the list that show whole.
int RowsShown(const QListWidget* list) {
  return list->viewport()->height() / list->sizeHintForRow(0);
}

// The lines of the box's text that show whole.
int LinesShown(const QPlainTextEdit* box) {
  const int margins = 2 * qCeil(box->document()->documentMargin());
  return (box->viewport()->height() - margins) / box->fontMetrics().lineSpacing();
}

// The control lies within its parent's width.
bool WithinParentsWidth(const QWidget* control) {
  return control->x() >= 0 && control->geometry().right() < control->parentWidget()->width();
}

// Where the screen is too low for the whole error panel, its list of failed
// files gives up rows first, so that the console box still shows what ffmpeg
// said last; each box lies within the panel and the buttons under it. At the
// desktop's font nothing gives up anything; at one and a half times it the
// panel fits a laptop screen, and one whose panels take 68 px of it, without
// scrolling; at twice it the window scrolls, the buttons under the panel.
TEST_F(WindowPlaceTest, TheErrorPanelKeepsLinesOfTheConsoleWhereTheScreenIsLow) {
  struct Screen {
    const char* fontDpi;
    int height;
  };
  if (!InScreenRun()) {
    for (const Screen screen : {Screen{"96", 768}, Screen{"144", 768}, Screen{"144", 700},
                                Screen{"192", 768}}) {
      SCOPED_TRACE(std::string("QT_FONT_DPI=") + screen.fontDpi + ", " +
                   std::to_string(screen.height) + " px high");
      ScreenRun run;
      run.fontDpi = screen.fontDpi;
      run.screenHeight = screen.height;
      RunOnLaptopScreen(Folder(), run);
    }
    return;
  }
  const int fontDpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
  MainWindow main;
  main.show();
  QApplication::processEvents();
  QString console;
  for (int line = 1; line <= 40; ++line) console += QString("ffmpeg's line %1\n").arg(line);
  QList<Conversion::FailedStep> failures;
  for (const char* file : {"/música/uma canção com um nome muito longo que não cabe na lista.wav",
                           "/b.wav", "/c.wav", "/d.wav", "/e.wav", "/f.wav"})
    failures.append({file, "Convertendo", "Erro ao converter", "ffmpeg -i a.wav b.mp3", console});
  for (const char* language : {"<Portuguese>", "<Spanish>"}) {
    SCOPED_TRACE(language);
    Lang::LoadLanguage(language);
    auto* form = new ProgressWindow;
    form->Load();
    form->ShowStarted();
    form->ShowFinished(failures);
    form->ShowErrors();
    QApplication::processEvents();
    EXPECT_EQ(Scrolls(form), fontDpi > 144);
    EXPECT_GE(LinesShown(form->failedConsole), 3) << form->failedConsole->viewport()->height();
    EXPECT_GE(LinesShown(form->failedCommand), 2) << form->failedCommand->viewport()->height();
    EXPECT_GE(RowsShown(form->failedFileList), 3) << form->failedFileList->viewport()->height();
    if (fontDpi == 96) EXPECT_EQ(form->height(), TextFit::Scaled(ProgressWindow::TallHeight));
    for (QWidget* box : QList<QWidget*>{form->failedFileList, form->failedStage,
                                        form->failureDescription, form->failedCommand,
                                        form->failedConsole}) {
      SCOPED_TRACE(box->objectName().toStdString());
      EXPECT_TRUE(WithinParentsWidth(box)) << box->geometry().right();
      EXPECT_TRUE(form->errorPanel->rect().contains(box->geometry()));
    }
    EXPECT_TRUE(WithinParentsWidth(form->errorPanel));
    for (QPushButton* button : {form->doneButton, form->showErrorsButton}) {
      EXPECT_GT(button->y(), form->errorPanel->geometry().bottom()) << button->y();
      EXPECT_TRUE(Reachable(button, form));
    }
    form->errorPanel->hide();
    form->close();
    QApplication::processEvents();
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
