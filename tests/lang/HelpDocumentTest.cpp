// The help document against the windows it describes.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <memory>

#include "LangFixture.h"
#include "gui/app/ToolPathsWindow.h"
#include "gui/convert/CommandViewerWindow.h"
#include "gui/convert/ProgressWindow.h"
#include "gui/devices/CdRipWindow.h"
#include "gui/frame/LanguageWindow.h"
#include "gui/frame/TextViewerWindow.h"
#include "gui/lang/Translators.h"

namespace {

class HelpDocumentTest : public MainWindowLangTest {};

// Removes each ampersand that is followed by a character other than another ampersand. "&Abrir"
// becomes "Abrir", and in "a && b" only the second ampersand goes, giving "a & b"; a trailing "&"
// is kept.
QString WithoutMnemonic(QString text) { return text.remove(QRegularExpression("&(?=[^&])")); }

// Every caption a window shows: its buttons, frames, labels, menu items and list choices.
QSet<QString> Captions(const QWidget* window) {
  // A set, so a caption shown by several controls counts once. Labels and frame titles are taken
  // without removing mnemonics.
  QSet<QString> captions;
  // findChildren searches the whole tree, so controls nested inside frames and panels are
  // included.
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
    captions << WithoutMnemonic(button->text());
  for (const QGroupBox* frame : window->findChildren<QGroupBox*>()) captions << frame->title();
  for (const QLabel* label : window->findChildren<QLabel*>()) captions << label->text();
  for (const QAction* action : window->findChildren<QAction*>())
    captions << WithoutMnemonic(action->text());
  for (const QMenu* menu : window->findChildren<QMenu*>())
    captions << WithoutMnemonic(menu->title());
  for (const QComboBox* combo : window->findChildren<QComboBox*>())
    for (int item = 0; item < combo->count(); ++item) captions << combo->itemText(item);
  return captions;
}

// The texts the document sets in bold, the way it names a control.
QStringList BoldTexts(const QString& source) {
  // Matches text between the troff bold font escape and either "\fP" or "\f[]". The lazy match
  // stops at the first close, and DotMatchesEverything lets a bold run cross a line break.
  static const QRegularExpression bold(R"(\\f\[B\](.*?)\\f(?:P|\[\]))",
                                       QRegularExpression::DotMatchesEverythingOption);
  QStringList texts;
  for (const QRegularExpressionMatch& match : bold.globalMatch(source)) {
    QString text = match.captured(1);
    // Turns the troff escapes into what a reader sees: "\-" becomes "-", "\&" is dropped and line
    // breaks become spaces. simplified() then collapses repeated spaces, so "Abrir\n\-archivo"
    // gives "Abrir -archivo".
    text.replace("\\-", "-").replace("\\&", "").replace('\n', ' ');
    texts << text.simplified();
  }
  return texts;
}

// Each control the document names in bold is one the windows show, by the
// caption they show it with, in Spanish: the document's language.
TEST_F(HelpDocumentTest, EveryControlItNamesIsShownByThatCaption) {
  QFile source(QUILLMOOR_SOURCE_DIR "/resources/doc-src/doc.ms");
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QStringList named = BoldTexts(QString::fromUtf8(source.readAll()));
  // Without any bold text the loop below would check nothing and pass.
  ASSERT_FALSE(named.isEmpty());

  // Spanish is loaded before any window below is built and loaded.
  Lang::LoadLanguage("<Spanish>");
  auto progress = std::make_unique<ProgressWindow>();
  progress->Load();
  auto paths = std::make_unique<ToolPathsWindow>(main_.get());
  paths->Load();
  auto viewer = std::make_unique<TextViewerWindow>();
  viewer->Load();
  auto language = std::make_unique<LanguageWindow>(main_.get());
  language->Load();
  auto cd = std::make_unique<CdRipWindow>();
  cd->Load();
  // This window gets no Load call; its captions are taken as constructed.
  auto commands = std::make_unique<CommandViewerWindow>(main_.get());
  QSet<QString> shown;
  // main_ comes from the fixture. Captions from all windows are merged, so a name only has to
  // appear in one of them.
  for (const QWidget* window :
       std::initializer_list<const QWidget*>{main_.get(), progress.get(), paths.get(), viewer.get(),
                                             language.get(), cd.get(), commands.get()})
    shown |= Captions(window);
  // Each named text is checked and reported on its own, so one failure does not hide the others.
  for (const QString& caption : named)
    EXPECT_TRUE(shown.contains(caption))
        << "the document names \"" << caption.toStdString() << "\", which no window shows";
}

}  // namespace
