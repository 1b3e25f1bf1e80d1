/*
 * Tests the about box and the wait window. The about box takes its caption from the main window's
 * item named "Help_About" and otherwise keeps a Spanish one. Its rows must stay stacked at a
 * larger font. Both of its pages are opened through the scripted dialog layer, with a message when
 * opening fails. The wait window disables the main window and sits centred on it until it is
 * destroyed or closed.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "TestEnv.h"
#include "core/frame/ProgramHelp.h"
#include "gui/app/MainWindow.h"
#include "gui/frame/AboutBox.h"
#include "gui/frame/WaitWindow.h"

namespace {

using Dialogs::Kind;

class AboutAndWaitTest : public TestEnv {};

TEST_F(AboutAndWaitTest, TheAboutBoxTakesItsCaptionFromTheMainWindowsAboutItem) {
  MainWindow main;
  {
    // This box is loaded before any item named "Help_About" exists on the menu bar, and it shows
    // the Spanish caption.
    AboutBox about(&main);
    about.Load();
    EXPECT_EQ(about.windowTitle(), "Acerca de este programa");
  }
  // The item gets the object name "Help_About", and a box loaded after that shows the item's text
  // as its title.
  QAction* item = main.menuBar()->addAction("About this program");
  item->setObjectName("Help_About");
  AboutBox about(&main);
  about.Load();
  EXPECT_EQ(about.windowTitle(), "About this program");
  EXPECT_EQ(about.versionLabel->text(), "Quillmoor 2.0 (rev. 10)");
  EXPECT_EQ(about.webPageCaption->text(), "Página Web / Web page:");
  EXPECT_EQ(about.donateButton->text(), "Donar / Donate");
}

// With a larger font the wrapped lines take more height: the rows still follow
// one another, none drawn over the one above.
TEST_F(AboutAndWaitTest, TheAboutBoxRowsDoNotOverlapAtALargerFont) {
  const QFont normal = QApplication::font();
  QFont larger = normal;
  larger.setPointSizeF(normal.pointSizeF() * 2.0);
  // The font is doubled for the whole application, so the box is laid out with it; it is set back
  // at the end so the tests that follow get the normal font.
  QApplication::setFont(larger);
  {
    AboutBox about(nullptr);
    about.show();
    // Processing events lets the shown box lay out its rows before their positions are read.
    QApplication::processEvents();
    const QWidget* rows[] = {
        about.versionLabel,          about.licenceText,           about.webPageCaption,
        about.separatorLine,         about.recommendSpanishLabel, about.donationSpanishLabel,
        about.recommendEnglishLabel, about.donationEnglishLabel,  about.publisherLabel};
    for (size_t i = 1; i < std::size(rows); ++i) {
      // The rows are checked in the order listed: each one's top may not lie above the bottom edge
      // of the row before it.
      EXPECT_GE(rows[i]->y(), rows[i - 1]->geometry().bottom())
          << rows[i]->objectName().toStdString() << " over "
          << rows[i - 1]->objectName().toStdString();
    }
  }
  QApplication::setFont(normal);
}

TEST_F(AboutAndWaitTest, TheAboutBoxOpensTheWebPageAndTheDonationPage) {
  ScriptedDialogs dialogs;
  // Both requests are scripted to succeed; each shown text records the address that request
  // carried.
  dialogs.Expect(Kind::Open, true).Expect(Kind::Open, true);
  AboutBox about(nullptr);
  emit about.webAddressLabel->linkActivated(ProgramHelp::WebPage);
  about.donateButton->click();
  EXPECT_EQ(dialogs.Shown()[0].text, ProgramHelp::WebPage);
  EXPECT_EQ(dialogs.Shown()[1].text, ProgramHelp::DonationPage);
}

TEST_F(AboutAndWaitTest, PagesTheDesktopCannotOpenAreShownToBeOpenedByHand) {
  ScriptedDialogs dialogs;
  // Each refused request is expected to be followed by a message that names the address to open by
  // hand.
  dialogs.Expect(Kind::Open, false).ExpectMessage().Expect(Kind::Open, false).ExpectMessage();
  AboutBox about(nullptr);
  emit about.webAddressLabel->linkActivated(ProgramHelp::WebPage);
  about.donateButton->click();
  EXPECT_EQ(dialogs.Messages(),
            (QStringList{QString("Ningún programa pudo abrir \"%1\". Instale un navegador web")
                             .arg(ProgramHelp::WebPage),
                         QString("Ningún programa pudo abrir \"%1\". Instale un navegador web")
                             .arg(ProgramHelp::DonationPage)}));
}

TEST_F(AboutAndWaitTest, TheWaitWindowDisablesTheMainWindowUntilItIsUnloaded) {
  MainWindow main;
  main.setGeometry(100, 100, 600, 400);
  main.show();
  {
    // The main window stays disabled only while this window lives; leaving the block destroys it
    // and enables the main window again.
    WaitWindow wait;
    wait.Load();
    EXPECT_FALSE(main.isEnabled());
    EXPECT_TRUE(wait.isEnabled());
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.waitLabel->text(), "Espere...");
    const QPoint centre = main.frameGeometry().center();
    // Halving the width and height drops the remainder, so the centres may differ by one pixel.
    EXPECT_LE(std::abs(wait.x() + wait.width() / 2 - centre.x()), 1);
    EXPECT_LE(std::abs(wait.y() + wait.height() / 2 - centre.y()), 1);
  }
  EXPECT_TRUE(main.isEnabled());

  auto* closed = new WaitWindow;
  closed->Load();
  EXPECT_FALSE(main.isEnabled());
  // Closing alone enables the main window again, before the window object is deleted.
  closed->close();
  EXPECT_TRUE(main.isEnabled());
  delete closed;
}

}  // namespace
