// Controls without a caption of their own carry the caption that stands for
// them as their accessible name, in the language in force.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <memory>

#include "LangFixture.h"
#include "core/formats/FormatEditor.h"
#include "gui/app/MainWindow.h"
#include "gui/app/ToolPathsWindow.h"
#include "gui/editing/FilterEditorWindow.h"
#include "gui/formats/FormatEditorWindow.h"
#include "gui/frame/FileManagerWindow.h"

namespace {

// Builds on MainWindowLangTest, which supplies the main_ window whose file list is checked below.
class AccessibleNamesTest : public MainWindowLangTest {
 protected:
  static QString Line(Lang::BuiltInLanguage table, int line) {
    return Lang::BuiltInTable(table).value(line - 1);
  }
};

TEST_F(AccessibleNamesTest, TheMainWindowsFileListFollowsEveryChangeOfLanguage) {
  QWidget* list = main_->findChild<QListView*>("List1");
  ASSERT_TRUE(list);
  // The same list object is checked after each load, so its name must be updated in place when the
  // language changes, not only set when the window is built.
  for (const auto& [language, table] : {std::pair{"<English>", Lang::BuiltInLanguage::English},
                                        {"<Portuguese>", Lang::BuiltInLanguage::Portuguese},
                                        {"<Spanish>", Lang::BuiltInLanguage::Spanish}}) {
    SCOPED_TRACE(language);
    Lang::LoadLanguage(language);
    EXPECT_EQ(list->accessibleName(), Line(table, 147));
  }
}

TEST_F(AccessibleNamesTest, ListsAndBoxesOfTheToolWindowsAreNamedAfterTheirCaptions) {
  Lang::LoadLanguage("<English>");
  // Load fills the window's texts from the language in force; the names are read after it.
  FilterEditorWindow filters;
  filters.Load();
  EXPECT_EQ(filters.testFileList->accessibleName(), "Use the file(s):");
  EXPECT_EQ(filters.typeCombo->accessibleName(), "Type:");
  EXPECT_EQ(filters.parameters->accessibleName(), "Parameters:");

  // The file manager is checked without a Load call, so its list must already carry its name once
  // it is constructed.
  FileManagerWindow manager;
  EXPECT_EQ(manager.fileList->accessibleName(), "File manager");

  ToolPathsWindow tools(main_.get());
  tools.Load();
  // Each path box is paired with the caption beside it; its name must equal that caption's text.
  const std::pair<QLineEdit*, QLineEdit*> paths[] = {{tools.ffmpegPath, tools.ffmpegLabel},
                                                     {tools.ffplayPath, tools.ffplayLabel},
                                                     {tools.ffprobePath, tools.ffprobeLabel},
                                                     {tools.cdda2wavPath, tools.cdda2wavLabel}};
  for (const auto& [box, caption] : paths) {
    // A non-empty caption is required first, so an empty name cannot pass by matching an empty
    // caption.
    EXPECT_FALSE(caption->text().isEmpty());
    // The streamed object name tells which pair failed.
    EXPECT_EQ(box->accessibleName(), caption->text()) << box->objectName().toStdString();
  }
}

// The rows are made anew for every category; each value box takes its row's caption.
TEST_F(AccessibleNamesTest, EveryValueBoxOfTheFormatEditorIsNamedAfterItsRow) {
  Lang::LoadLanguage("<English>");
  FormatEditorWindow editor;
  editor.Load();
  for (const FormatEditor::Category category :
       {FormatEditor::Category::OutputGeneral, FormatEditor::Category::OutputAudio}) {
    SCOPED_TRACE(int(category));
    // The shared category is set before the rows are rebuilt, so the state and the rebuilt rows
    // agree.
    FormatEditor::State().CurrentCategory = category;
    FormatEditor::BuildCategoryParams(category);
    // More than one row is required, so the loop below checks real rows rather than passing over
    // an empty list.
    ASSERT_GT(editor.rowValueCombos.size(), 1);
    for (qsizetype row = 0; row < editor.rowValueCombos.size(); ++row) {
      EXPECT_FALSE(editor.rowCaptions[row]->text().isEmpty());
      EXPECT_EQ(editor.rowValueCombos[row]->accessibleName(), editor.rowCaptions[row]->text())
          << row;
    }
  }
  // English was loaded at the start, so the last audio row must not read the Spanish caption.
  EXPECT_NE(editor.rowValueCombos.last()->accessibleName(), "Eliminar audio");
}

}  // namespace
