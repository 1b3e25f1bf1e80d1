#include <QAccessible>

#include "ListRows.h"
#include "TestEnv.h"
#include "core/frame/Session.h"
#include "gui/app/MainWindow.h"
#include "gui/ground/AccessibleList.h"

namespace {

class AccessibleListTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Session::RemoveAllFiles();
    main_.show();
  }
  void TearDown() override {
    Session::RemoveAllFiles();
    TestEnv::TearDown();
  }
  static QStringList Numbered(int count) {
    QStringList files;
    for (int i = 0; i < count; ++i) files << QString("/m/f%1.mp4").arg(i);
    return files;
  }
  AccessibleList* List() {
    return dynamic_cast<AccessibleList*>(QAccessible::queryAccessibleInterface(main_.fileList));
  }
  static QString Name(QAccessibleInterface* row) {
    return row ? row->text(QAccessible::Name) : QString("(no row)");
  }

  MainWindow main_;
};

// What a screen reader hears of the file list: its name, how many files, each
// row's path, which row is selected and has the focus; and what it can do:
// select a row, which then is the file the window's buttons act on.
TEST_F(AccessibleListTest, AScreenReaderReadsTheRowsAndSelectsOne) {
  Session::SetFiles(Numbered(5));
  ListRows::Select(main_.fileList, 2);
  AccessibleList* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name), "Archivos a convertir");
  ASSERT_EQ(list->childCount(), 5);
  for (int row = 0; row < 5; ++row) {
    QAccessibleInterface* item = list->child(row);
    EXPECT_EQ(Name(item), Session::Files()[row]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(item->parent(), list);
    EXPECT_EQ(list->indexOfChild(item), row);
    EXPECT_EQ(item->state().selected, row == 2) << row;
    EXPECT_EQ(item->state().focused, row == 2) << row;
    ASSERT_NE(item->tableCellInterface(), nullptr);
    EXPECT_EQ(item->tableCellInterface()->rowIndex(), row);
  }
  EXPECT_EQ(list->child(5), nullptr);
  EXPECT_EQ(list->focusChild(), list->child(2));
  ASSERT_EQ(list->tableInterface(), list);
  EXPECT_EQ(list->selectedRows(), QList<int>{2});
  EXPECT_EQ(list->selectedCells(), QList<QAccessibleInterface*>{list->child(2)});

  EXPECT_TRUE(list->selectRow(4));
  EXPECT_EQ(ListRows::Selected(main_.fileList), 4);
  EXPECT_EQ(list->selectedRows(), QList<int>{4});
  QAccessibleActionInterface* actions = list->child(1)->actionInterface();
  ASSERT_NE(actions, nullptr);
  actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(ListRows::Selected(main_.fileList), 1);
  main_.RemoveSelectedFile();
  EXPECT_EQ(Session::Files(), (QStringList{"/m/f0.mp4", "/m/f2.mp4", "/m/f3.mp4", "/m/f4.mp4"}));
  EXPECT_EQ(list->childCount(), 4);
  EXPECT_EQ(Name(list->focusChild()), "/m/f2.mp4");
  actions = list->focusChild()->actionInterface();
  actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(ListRows::Selected(main_.fileList), -1) << "toggled off";
  EXPECT_TRUE(list->selectedRows().isEmpty());
}

// A screen reader that has read every row of a long list leaves few rows
// behind, and a change afterwards keeps what it holds true: a row it holds
// still names its file, wherever that file moved; a row whose file left is
// gone, not naming another file; the focused row is never let go.
TEST_F(AccessibleListTest, AfterEveryRowIsReadFewAreKeptAndChangesKeepThemTrue) {
  const int count = 4 * AccessibleList::kMostRowsKept + 7;
  Session::SetFiles(Numbered(count));
  ListRows::Select(main_.fileList, 3);
  AccessibleList* list = List();
  ASSERT_NE(list, nullptr);
  QAccessibleInterface* focused = list->focusChild();
  const QAccessible::Id focusedId = QAccessible::uniqueId(focused);
  for (int row = 0; row < list->childCount(); ++row)
    ASSERT_EQ(Name(list->child(row)), Session::Files()[row]);
  EXPECT_LE(list->RowsKept(), AccessibleList::kMostRowsKept);
  EXPECT_EQ(QAccessible::accessibleInterface(focusedId), focused);
  EXPECT_EQ(list->focusChild(), focused);

  QAccessibleInterface* held = list->child(count - 10);
  const QAccessible::Id heldId = QAccessible::uniqueId(held);
  const QAccessible::Id goneId = QAccessible::uniqueId(list->child(count - 20));
  Session::RemoveFile(count - 20);
  EXPECT_EQ(list->childCount(), count - 1);
  EXPECT_EQ(QAccessible::accessibleInterface(goneId), nullptr);
  EXPECT_EQ(QAccessible::accessibleInterface(heldId), held);
  EXPECT_EQ(Name(held), QString("/m/f%1.mp4").arg(count - 10));
  EXPECT_EQ(list->indexOfChild(held), count - 11);
  EXPECT_EQ(list->child(count - 11), held);
  EXPECT_EQ(Name(list->child(count - 20)), QString("/m/f%1.mp4").arg(count - 19));
  EXPECT_EQ(Name(focused), "/m/f3.mp4") << "a row above the removal stays as it was";

  // Moving a file swaps the two paths; each row names the file now at its place.
  ListRows::Select(main_.fileList, count - 11);
  main_.MoveSelectedFileUp();
  EXPECT_EQ(Name(list->child(count - 12)), QString("/m/f%1.mp4").arg(count - 10));
  EXPECT_EQ(Name(list->child(count - 11)), QString("/m/f%1.mp4").arg(count - 11));
  EXPECT_EQ(list->focusChild(), list->child(count - 12));

  for (int row = 0; row < list->childCount(); ++row) list->child(row);
  EXPECT_LE(list->RowsKept(), AccessibleList::kMostRowsKept);
  main_.RemoveAllFiles();
  EXPECT_EQ(list->childCount(), 0);
  EXPECT_EQ(list->RowsKept(), 0);
  EXPECT_EQ(QAccessible::accessibleInterface(heldId), nullptr);
  EXPECT_EQ(list->child(0), nullptr);
}

}  // namespace
