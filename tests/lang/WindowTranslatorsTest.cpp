/*
 * Checks that each language translator, a list of assignments from a table line or catalogue text
 * to a control's property, fits the real window and puts the expected text on it. kWindows pairs
 * each translator name with a factory that builds its window as the program does, giving the
 * fixture's main window as parent where the window takes one. Shown reads what a property holds
 * now, Expected works out from a built-in table what an assignment should have written, and
 * ExpectLanguage compares the two for every assignment of a translator. Most tests load a language
 * before building and translating a window; the main window test instead switches languages under
 * a window that already exists.
 */
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "LangFixture.h"
#include "core/lang/Lang.h"
#include "gui/app/MainWindow.h"
#include "gui/app/ToolPathsWindow.h"
#include "gui/convert/CommandViewerWindow.h"
#include "gui/convert/ProgressWindow.h"
#include "gui/devices/CdRipWindow.h"
#include "gui/devices/RecorderWindow.h"
#include "gui/devices/StreamerWindow.h"
#include "gui/editing/EditingProfileWindow.h"
#include "gui/editing/FilterEditorWindow.h"
#include "gui/formats/CodecEditorWindow.h"
#include "gui/formats/CodecViewerWindow.h"
#include "gui/formats/FormatEditorWindow.h"
#include "gui/frame/FileManagerWindow.h"
#include "gui/frame/PlayerWindow.h"
#include "gui/frame/TextViewerWindow.h"
#include "gui/frame/WaitWindow.h"
#include "gui/lang/Translators.h"

namespace {

using Lang::Assignment;
using Lang::Property;
using Lang::Source;

// The real windows, each as its translator names it, made as the program makes them.
struct Window {
  // Name passed to Lang::FindTranslator; two entries may build the same window class when a window
  // has a second, sub-translator.
  const char* translator;
  // Receives the fixture's main window; only the factories that pass it on give the window a
  // parent, the rest ignore it.
  std::function<QWidget*(QWidget* main)> make;
};

// Form5 and Form5Note both build CodecEditorWindow, and Form8 and Form8Sizes both build
// EditingProfileWindow, so each sub-translator is checked against the same window as its main
// translator.
const Window kWindows[] = {
    {"Form2", [](QWidget*) { return new CdRipWindow(); }},
    {"Form3", [](QWidget*) { return new FileManagerWindow(); }},
    {"Form4", [](QWidget*) { return new FilterEditorWindow(); }},
    {"Form5", [](QWidget*) { return new CodecEditorWindow(); }},
    {"Form5Note", [](QWidget*) { return new CodecEditorWindow(); }},
    {"Form6", [](QWidget*) { return new TextViewerWindow(); }},
    {"Form7", [](QWidget*) { return new FormatEditorWindow(); }},
    {"Form8", [](QWidget*) { return new EditingProfileWindow(); }},
    {"Form8Sizes", [](QWidget*) { return new EditingProfileWindow(); }},
    {"Form9", [](QWidget* main) { return new ToolPathsWindow(main); }},
    {"Form10", [](QWidget* main) { return new CommandViewerWindow(main); }},
    {"Form11", [](QWidget* main) { return new CodecViewerWindow(main); }},
    {"Form12", [](QWidget*) { return new ProgressWindow(); }},
    {"Form14", [](QWidget*) { return new RecorderWindow(); }},
    {"Form15", [](QWidget*) { return new StreamerWindow(); }},
    {"Form17", [](QWidget*) { return new WaitWindow(); }},
    {"Form18", [](QWidget*) { return new PlayerWindow(); }},
};

// The text an assignment's property holds now.
QString Shown(QWidget* window, const char* control, Property property, int item) {
  // A null control means the assignment targets the window itself; findChild searches only
  // children, so a named control never resolves to the window.
  QObject* target = control ? window->findChild<QObject*>(control) : window;
  // Returns a marker text instead of failing, so a missing control shows up as an EXPECT_EQ
  // mismatch naming it.
  if (!target) return "(missing)";
  // Reached only when control is null, so whatever property the assignment names, the window's
  // title is what it holds.
  if (target == window) return window->windowTitle();
  // Tag is a dynamic property set on the control, read before any type check so that it works for
  // any widget kind.
  if (property == Property::Tag) return target->property("Tag").toString();
  if (property == Property::Item) {
    if (auto* combo = qobject_cast<QComboBox*>(target)) return combo->itemText(item);
    // For Item, a control that is not a combo box is taken to be a QListWidget holding at least
    // item+1 rows.
    return qobject_cast<QListWidget*>(target)->item(item)->text();
  }
  // Casts are tried in this order; the first that matches decides which text property is read.
  if (auto* action = qobject_cast<QAction*>(target)) return action->text();
  if (auto* menu = qobject_cast<QMenu*>(target)) return menu->title();
  if (auto* button = qobject_cast<QAbstractButton*>(target)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(target)) return label->text();
  if (auto* frame = qobject_cast<QGroupBox*>(target)) return frame->title();
  if (auto* box = qobject_cast<QLineEdit*>(target)) return box->text();
  if (auto* box = qobject_cast<QPlainTextEdit*>(target)) return box->toPlainText();
  // Returned for a control none of the casts above recognise, which then mismatches the expected
  // text.
  return "(no text)";
}

// What an assignment writes when the main window and the window take the
// language of this table: a copy of a main-window caption is that caption's line.
QString Expected(QWidget* window, const Assignment& assignment, const QStringList& table) {
  // The source kind decides where the expected text comes from; table lines are numbered from 1.
  const Source& source = assignment.source;
  switch (source.kind) {
    case Source::Line:
    case Source::MainCaption:
      return table.value(source.line - 1);
    case Source::BracketedLine:
      // Same line as above, wrapped in angle brackets.
      return "<" + table.value(source.line - 1) + ">";
    case Source::Catalogue:
      return "<" + source.catalogue() + ">";
    case Source::CatalogueText:
      return source.catalogue();
    case Source::OwnCaption:
      // An assignment that copies a control's own caption is expected to equal whatever that
      // control shows now, so only presence and reading are checked.
      return Shown(window, source.control, Property::Caption, 0);
  }
  return {};
}

// Builds on MainWindowLangTest, whose main_ is the loaded main window used as parent and as the
// source of copied captions.
class WindowTranslatorsTest : public MainWindowLangTest {
 protected:
  // Every assignment of the translator shows the text of the table in force.
  static void ExpectLanguage(QWidget* window, const Lang::Translator& translator,
                             const QStringList& table) {
    // SCOPED_TRACE labels each failure with the control name, or "(window)" for the title.
    for (const Assignment& assignment : translator.assignments) {
      SCOPED_TRACE(assignment.control ? assignment.control : "(window)");
      EXPECT_EQ(Shown(window, assignment.control, assignment.property, assignment.item),
                Expected(window, assignment, table));
    }
  }
  // Dereferences the lookup directly, so the name must be one Lang::FindTranslator knows.
  static const Lang::Translator& TranslatorNamed(const char* name) {
    return *Lang::FindTranslator(name);
  }
};

// Every window has every control its translator writes to, with the kind and
// the design items the translator needs.
TEST_F(WindowTranslatorsTest, EachWindowHasWhatItsTranslatorWrites) {
  // UnmetAssignments lists each assignment whose control is missing or of the wrong kind; an empty
  // list means the translator fits.
  EXPECT_EQ(Lang::UnmetAssignments(main_.get(), TranslatorNamed("Form1")), QStringList());
  for (const Window& each : kWindows) {
    SCOPED_TRACE(each.translator);
    std::unique_ptr<QWidget> window(each.make(main_.get()));
    const Lang::Translator& translator = TranslatorNamed(each.translator);
    // The window's object name must be the one the translator records, so translators and windows
    // are paired by more than the table here.
    EXPECT_EQ(window->objectName(), QString::fromLatin1(translator.window));
    EXPECT_EQ(Lang::UnmetAssignments(window.get(), translator), QStringList());
  }
}

// Switching English, Spanish, then English again checks that the main window retranslates on every
// change, not only the first.
TEST_F(WindowTranslatorsTest, TheMainWindowFollowsEveryChangeOfLanguage) {
  const Lang::Translator& translator = TranslatorNamed("Form1");
  const QStringList spanish = Lang::BuiltInTable(Lang::BuiltInLanguage::Spanish);
  const QStringList english = Lang::BuiltInTable(Lang::BuiltInLanguage::English);
  // Combo item 0 and the title below are checked outside the translator's assignments, as extra
  // texts the change must also reach.
  Lang::LoadLanguage("<English>");
  ExpectLanguage(main_.get(), translator, english);
  EXPECT_EQ(main_->findChild<QComboBox*>("Combo2")->itemText(0), "<Automatic>");
  Lang::LoadLanguage("<Spanish>");
  ExpectLanguage(main_.get(), translator, spanish);
  EXPECT_EQ(main_->findChild<QComboBox*>("Combo4")->itemText(0), "<Ninguno>");
  Lang::LoadLanguage("<English>");
  ExpectLanguage(main_.get(), translator, english);
  // The title returns to the fixed program title once English is back.
  EXPECT_EQ(main_->windowTitle(), "Quillmoor 2.0");
}

// Each window takes the language in force when it loads, copies included.
TEST_F(WindowTranslatorsTest, EveryWindowTakesTheLanguageInForce) {
  // Each language is loaded before any window is made, and Lang::Translate is then applied to
  // every window built under it.
  const struct {
    const char* language;
    Lang::BuiltInLanguage table;
  } languages[] = {{"<English>", Lang::BuiltInLanguage::English},
                   {"<Portuguese>", Lang::BuiltInLanguage::Portuguese},
                   {"<Spanish>", Lang::BuiltInLanguage::Spanish}};
  for (const auto& [language, table] : languages) {
    SCOPED_TRACE(language);
    Lang::LoadLanguage(language);
    for (const Window& each : kWindows) {
      SCOPED_TRACE(each.translator);
      std::unique_ptr<QWidget> window(each.make(main_.get()));
      const Lang::Translator& translator = TranslatorNamed(each.translator);
      // Translate is called explicitly since constructing a window alone is not relied on to
      // translate it here.
      Lang::Translate(window.get(), translator);
      ExpectLanguage(window.get(), translator, Lang::BuiltInTable(table));
    }
  }
}

// Pins concrete texts that other code reads back from the controls, so a change of table line or
// control is caught by value.
TEST_F(WindowTranslatorsTest, TextsThatOtherCodeReadsLater) {
  struct Case {
    const char* what;
    const char* window;
    const char* control;
    Property property;
    int item;
    const char* spanish;
    const char* english;
  } cases[] = {
      {"title copied from the main window", "Form9", nullptr, Property::Caption, 0,
       "Rutas de acceso", "Tool paths"},
      {"the player's help button", "Form18", "Command2", Property::Caption, 0, "Ayuda", "Help"},
      {"test-file box after its menu item", "Form8", "Text12", Property::Text, 0,
       "Seleccionar archivo de prueba", "Select test file"},
      {"the time unit list keeps its first item", "Form8", "Combo8", Property::Item, 0,
       "HH:MM:SS.mm", "HH:MM:SS.mm"},
      {"filter types", "Form4", "Combo1", Property::Item, 2, "Complejo", "Complex"},
      {"filter test frame", "Form4", "Frame3", Property::Tag, 0, "Finalizado", nullptr},
      {"about-codec frame", "Form7", "Frame3", Property::Tag, 0, "Acerca del codec...", nullptr},
      {"import label", "Form7", "Label5", Property::Tag, 0, "Espere...", nullptr},
      {"recorder formats", "Form14", "Combo3", Property::Item, 0, "<Automático>", "<Automatic>"},
      {"streamer repeats", "Form15", "Combo4", Property::Item, 0, "<Infinito>", nullptr},
      {"codec editor help item", "Form5", "View_ffmpegHelp", Property::Caption, 0,
       "Ayuda de ffmpeg", nullptr},
  };
  // Spanish runs first, so the English pass also checks that fresh windows pick up a language
  // loaded after another.
  for (bool english : {false, true}) {
    Lang::LoadLanguage(english ? "<English>" : "<Spanish>");
    const QStringList table = Lang::BuiltInTable(english ? Lang::BuiltInLanguage::English
                                                         : Lang::BuiltInLanguage::Spanish);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Every case names a window present in kWindows; the search result is used without a check.
      const Window* each =
          std::find_if(std::begin(kWindows), std::end(kWindows),
                       [&](const Window& w) { return !qstrcmp(w.translator, c.window); });
      std::unique_ptr<QWidget> window(each->make(main_.get()));
      Lang::Translate(window.get(), TranslatorNamed(c.window));
      const QString shown = Shown(window.get(), c.control, c.property, c.item);
      // A null english entry means no fixed English text is known; the test then only demands that
      // the text differs from the Spanish one.
      if (!english) {
        EXPECT_EQ(shown, QString::fromUtf8(c.spanish));
      } else if (c.english) {
        EXPECT_EQ(shown, QString::fromUtf8(c.english));
      } else {
        EXPECT_NE(shown, QString::fromUtf8(c.spanish));
      }
    }
  }
}

// The editing window's captions that its table lacks speak the language in
// force too: a custom language, whose table has no such line, speaks English.
TEST_F(WindowTranslatorsTest, TheEditingCaptionsOutsideTheTableSpeakEachLanguage) {
  // Judging from the values checked later, the synthetic table's line n reads "Ln", here for 537
  // lines.
  WriteLanguage("mine", SyntheticTable(537));
  const struct {
    const char* language;
    const char* operations;
    const char* volume;
  } languages[] = {
      {"<English>", "Editing options:", "Volume"},
      {"<Portuguese>", "Opções de edição:", "Volume"},
      {"mine", "Editing options:", "Volume"},
      {"<Spanish>", "Opciones de edición:", "Volumen"},
  };
  for (const auto& [language, operations, volume] : languages) {
    SCOPED_TRACE(language);
    Lang::LoadLanguage(language);
    EditingProfileWindow editor;
    // Called after the window is built, since it translates the editing window that already
    // exists.
    Lang::TranslateEditingProfileWindow();
    EXPECT_EQ(editor.findChild<QLineEdit*>("Text28")->text(), QString::fromUtf8(operations));
    EXPECT_EQ(editor.findChild<QLineEdit*>("Text15")->text(), QString::fromUtf8(volume));
  }
}

// A table short of a window's lines gives that window Spanish; a sub-translator
// decides on its own lines.
TEST_F(WindowTranslatorsTest, SubTranslatorsHaveTheirOwnTwoPasses) {
  Lang::LoadLanguage("<English>");
  const QStringList english = Lang::BuiltInTable(Lang::BuiltInLanguage::English);
  const QStringList spanish = Lang::BuiltInTable(Lang::BuiltInLanguage::Spanish);
  // Shrinking the loaded table to 530 lines makes only Form8Sizes and Form5Note run short, so each
  // of them falls back to Spanish while its main translator keeps English.
  Lang::State().Msg.resize(530);  // lines 531 to 537 cannot be read
  EditingProfileWindow editor;
  Lang::TranslateEditingProfileWindow();
  ExpectLanguage(&editor, TranslatorNamed("Form8"), english);
  ExpectLanguage(&editor, TranslatorNamed("Form8Sizes"), spanish);
  CodecEditorWindow codecs;
  Lang::TranslateCodecEditorWindow();
  ExpectLanguage(&codecs, TranslatorNamed("Form5"), english);
  ExpectLanguage(&codecs, TranslatorNamed("Form5Note"), spanish);

  // At 300 lines Form8's own lines are cut too, so its block falls back to Spanish as well.
  Lang::State().Msg.resize(300);
  Lang::TranslateEditingProfileWindow();
  // The copies of the main window's captions stay English in the built-in pass.
  EXPECT_EQ(editor.windowTitle(), english[177]);
  EXPECT_EQ(editor.findChild<QLabel*>("Label1")->text(), spanish[414]);
}

TEST_F(WindowTranslatorsTest, ATableLineChangesEveryWindowThatSharesIt) {
  WriteLanguage("mine", SyntheticTable(537));
  Lang::LoadLanguage("mine");
  const std::pair<const char*, QStringList> sharing[] = {
      {"Form4", {"Frame3"}},  {"Form6", {"Label1"}},  {"Form8", {"Label19"}},
      {"Form15", {"Label3"}}, {"Form17", {"Label1"}},
  };
  for (const auto& [name, controls] : sharing) {
    SCOPED_TRACE(name);
    const Window* each =
        std::find_if(std::begin(kWindows), std::end(kWindows),
                     [name = name](const Window& w) { return !qstrcmp(w.translator, name); });
    std::unique_ptr<QWidget> window(each->make(main_.get()));
    Lang::Translate(window.get(), TranslatorNamed(name));
    // Each control is read as a caption, whatever its kind.
    EXPECT_EQ(Shown(window.get(), controls[0].toLatin1(), Property::Caption, 0), "L217");
  }
  FormatEditorWindow formats;
  Lang::TranslateFormatEditorWindow();
  EXPECT_EQ(formats.findChild<QLabel*>("Label5")->property("Tag").toString(), "L217");
  EXPECT_EQ(formats.findChild<QLabel*>("Label5")->text(), "L318");
  EXPECT_EQ(formats.windowTitle(), "L180");
}

// The windows whose load handlers were given their translator call here.
TEST_F(WindowTranslatorsTest, LoadHandlersApplyTheirTranslators) {
  // Form10's factory only constructs the window; its constructor is expected to translate, while
  // the others need Load.
  Lang::LoadLanguage("<English>");
  const QStringList english = Lang::BuiltInTable(Lang::BuiltInLanguage::English);
  struct Case {
    const char* translator;
    std::function<QWidget*()> load;
  } cases[] = {
      {"Form2",
       [] {
         auto* w = new CdRipWindow();
         w->Load();
         return w;
       }},
      {"Form4",
       [] {
         auto* w = new FilterEditorWindow();
         w->Load();
         return w;
       }},
      {"Form10", [this] { return new CommandViewerWindow(main_.get()); }},
      {"Form11",
       [this] {
         auto* w = new CodecViewerWindow(main_.get());
         w->Load();
         return w;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.translator);
    std::unique_ptr<QWidget> window(c.load());
    ExpectLanguage(window.get(), TranslatorNamed(c.translator), english);
  }
  // The codec editor empties three frames after its translator; the rest stays.
  CodecEditorWindow codecs;
  codecs.Load();
  EXPECT_EQ(codecs.windowTitle(), english[176]);
  ExpectLanguage(&codecs, TranslatorNamed("Form5Note"), english);
}

// Windows that stand beside the main window copy its help captions in the
// language in force; with no main window loaded they keep their own.
TEST_F(WindowTranslatorsTest, WindowsCopyTheMainWindowsHelpCaptions) {
  Lang::LoadLanguage("<English>");
  // Guards the comparisons below: if English were not in force, a window keeping Spanish captions
  // would still match.
  ASSERT_NE(main_->helpMenu->title(), "Ayuda");
  CdRipWindow rip;
  rip.Load();
  EXPECT_EQ(rip.helpButton->text(), main_->helpMenu->title());
  FilterEditorWindow filters;
  filters.Load();
  EXPECT_EQ(filters.helpMenu->title(), main_->helpMenu->title());
  EXPECT_EQ(filters.ffmpegHelpAction->text(), main_->ffmpegHelpAction->text());
  EXPECT_EQ(filters.programHelpAction->text(), main_->programHelpAction->text());
  CodecEditorWindow codecs;
  codecs.Load();
  codecs.ShowSection(CodecEditorWindow::Section::General);
  EXPECT_EQ(codecs.ffmpegHelpAction->text(), main_->ffmpegHelpAction->text());
  EXPECT_EQ(codecs.programHelpAction->text(), main_->programHelpAction->text());

  // With the main window gone there is nothing to copy from, so Load must leave the help button's
  // own caption.
  main_.reset();
  CdRipWindow ripAlone;
  const QString ownCaption = ripAlone.helpButton->text();
  ripAlone.Load();
  EXPECT_EQ(ripAlone.helpButton->text(), ownCaption);
}

// A custom table shorter than a window's block pads with empty lines: the
// window's texts go empty, they do not fall back on Spanish.
TEST_F(WindowTranslatorsTest, ACustomTableEndingBeforeAWindowsBlockEmptiesItsTexts) {
  // A 200-line custom table is shorter than the tool paths window's block: lines past the end read
  // empty rather than Spanish.
  WriteLanguage("short", SyntheticTable(200));
  Lang::LoadLanguage("short");
  ToolPathsWindow paths(main_.get());
  Lang::TranslateToolPathsWindow();
  EXPECT_EQ(paths.findChild<QAbstractButton*>("Command5")->text(), "");
  EXPECT_EQ(paths.windowTitle(), "L160");
}

}  // namespace
