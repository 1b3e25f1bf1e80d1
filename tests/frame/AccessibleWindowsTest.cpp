/*
 * Builds the main window and every other window of the program. It checks that their object names
 * are Form1 to Form18, each exactly once. Each must be a top-level widget that a screen reader
 * sees with the Window or Dialog role, and whose accessible name follows its title.
 */
#include <QAccessible>
#include <functional>
#include <memory>
#include <vector>

#include "TestEnv.h"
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
#include "gui/frame/AboutBox.h"
#include "gui/frame/FileManagerWindow.h"
#include "gui/frame/LanguageWindow.h"
#include "gui/frame/PlayerWindow.h"
#include "gui/frame/TextViewerWindow.h"
#include "gui/frame/WaitWindow.h"

namespace {

using AccessibleWindowsTest = TestEnv;

// A screen reader hears each of the program's windows as a window or a
// dialog, not as a filler inside another window, whatever Qt class it is
// made of.
TEST_F(AccessibleWindowsTest, EveryWindowIsAWindowOrADialogToAScreenReader) {
  MainWindow main;
  // Windows built with &main get the main window as their parent; the rest have none.
  const std::function<QWidget*()> makers[] = {
      [] { return new CdRipWindow; },
      [] { return new FileManagerWindow; },
      [] { return new FilterEditorWindow; },
      [] { return new CodecEditorWindow; },
      [] { return new TextViewerWindow; },
      [] { return new FormatEditorWindow; },
      [] { return new EditingProfileWindow; },
      [&main] { return new ToolPathsWindow(&main); },
      [&main] { return new CommandViewerWindow(&main); },
      [&main] { return new CodecViewerWindow(&main); },
      [] { return new ProgressWindow; },
      [&main] { return new LanguageWindow(&main); },
      [] { return new RecorderWindow; },
      [] { return new StreamerWindow; },
      [&main] { return new AboutBox(&main); },
      [] { return new WaitWindow; },
      [] { return new PlayerWindow; },
  };
  // The list is declared after the main window, so it is destroyed first and each child window is
  // deleted before its parent would delete it.
  std::vector<std::unique_ptr<QWidget>> windows;
  for (const auto& make : makers) windows.emplace_back(make());
  QStringList names{main.objectName()};
  std::vector<QWidget*> all{&main};
  for (const auto& window : windows) {
    names << window->objectName();
    all.push_back(window.get());
  }
  QStringList expected;
  // Seventeen built windows plus the main one make eighteen names. Both lists are sorted, so the
  // order of the makers does not matter, while a missing or repeated name still fails.
  for (int form = 1; form <= 18; ++form) expected << QString("Form%1").arg(form);
  names.sort(Qt::CaseInsensitive);
  expected.sort(Qt::CaseInsensitive);
  ASSERT_EQ(names, expected) << "each of the program's windows once";

  for (QWidget* window : all) {
    SCOPED_TRACE(window->objectName().toStdString() + " " + window->metaObject()->className());
    // A window given the main window as its parent must still be a top-level window.
    ASSERT_TRUE(window->isWindow());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(accessible, nullptr);
    const QAccessible::Role role = accessible->role();
    EXPECT_TRUE(role == QAccessible::Window || role == QAccessible::Dialog) << role;
    // The title is set after the interface was obtained, so the name read from that same interface
    // has to follow the change.
    window->setWindowTitle("Título");
    EXPECT_EQ(accessible->text(QAccessible::Name), "Título");
  }
}

}  // namespace
