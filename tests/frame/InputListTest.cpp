#include <sys/stat.h>

#include <QFile>

#include "TestEnv.h"
#include "core/frame/Session.h"
#include "core/ground/FileServices.h"

namespace {

class InputListTest : public TestEnv {
 protected:
  void Fill(const QStringList& files) { Session::SetFiles(files); }
  const QStringList& List() const { return Session::Files(); }
};

// Counts the notices the list's model gives its views while it lives.
class RefreshCounter {
 public:
  RefreshCounter() {
    const FileListModel* model = &Session::State().FileList;
    const auto count = [this] { ++count_; };
    QObject::connect(model, &QAbstractItemModel::modelReset, &context_, count);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &context_, count);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &context_, count);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &context_, count);
  }
  int count() const { return count_; }

 private:
  QObject context_;
  int count_ = 0;
};

TEST_F(InputListTest, MovingSwapsWithTheNeighbourOnlyInsideTheList) {
  struct Case {
    int row;
    int step;
    int moved;  // the entry's new row, -1 for no change
    QStringList after;
  };
  const QStringList abc = {"/m/a", "/m/b", "/m/c"};
  const Case cases[] = {
      {1, -1, 0, {"/m/b", "/m/a", "/m/c"}},
      {2, -1, 1, {"/m/a", "/m/c", "/m/b"}},
      {0, +1, 1, {"/m/b", "/m/a", "/m/c"}},
      {1, +1, 2, {"/m/a", "/m/c", "/m/b"}},
      {0, -1, -1, abc},   // first line up
      {2, +1, -1, abc},   // last line down
      {-1, -1, -1, abc},  // no selection
      {-1, +1, -1, abc},  // no selection: row 0 must not move
      {3, -1, -1, abc},   // a row past the end
  };
  for (const Case& c : cases) {
    Fill(abc);
    RefreshCounter refreshed;
    EXPECT_EQ(Session::MoveFile(c.row, c.step), c.moved) << c.row << " " << c.step;
    EXPECT_EQ(List(), c.after) << c.row << " " << c.step;
    EXPECT_EQ(refreshed.count(), c.moved >= 0 ? 1 : 0) << c.row << " " << c.step;
  }
}

// What was dropped comes in pieces, in its order: each run of files is
// appended at once, each folder listed aside; what names nothing is skipped.
TEST_F(InputListTest, DroppedPathsComeAsRunsOfFilesAndFoldersInOrder) {
  const QString first = WriteFile("in/first.mp4", "1");
  const QString folder = Folder() + "/in/folder";
  WriteFile("in/folder/x.wav", "x");
  const QString quoted = WriteFile("in/it's $(rm -rf x).mp3", "q");
  const QString missing = Folder() + "/in/missing.mp4";
  using Pieces = QList<Session::DroppedPiece>;
  const struct {
    const char* what;
    QStringList dropped;
    Pieces pieces;
  } cases[] = {
      {"files and a folder",
       {first, missing, folder, quoted, first},
       {{.files = {first}}, {.folder = folder}, {.files = {quoted, first}}}},
      {"a folder first", {folder, folder}, {{.folder = folder}, {.folder = folder}}},
      {"files only", {quoted, missing, first}, {{.files = {quoted, first}}}},
      {"nothing there", {missing}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Session::DroppedPieces(c.dropped), c.pieces);
  }
}

// A folder's own files are its regular files and links to them: a named pipe,
// a link to a device or a dangling link would leave the probe or the
// conversion waiting on it for ever, so none of them reaches the list.
TEST_F(InputListTest, AFoldersPipesDevicesAndDanglingLinksAreNoFilesToAdd) {
  const QString in = Folder() + "/in";
  const QString clip = WriteFile("in/clip.wav", "c");
  ASSERT_EQ(mkfifo(QFile::encodeName(in + "/pipe.wav").constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", in + "/zero.wav"));
  ASSERT_TRUE(QFile::link(in + "/gone.wav", in + "/dangling.wav"));
  ASSERT_TRUE(QFile::link(clip, in + "/link.wav"));
  EXPECT_EQ(FileServices::ListFiles(in, {}), (QStringList{clip, in + "/link.wav"}));
}

TEST_F(InputListTest, PickingStartsInTheLastFilesFolderAndRemovingAllEmptiesTheList) {
  EXPECT_EQ(Session::LastFileFolder(), "");
  Fill({"/m/one/a.mp4", "/m/two words/b.mp4"});
  EXPECT_EQ(Session::LastFileFolder(), "/m/two words");

  RefreshCounter refreshed;
  Session::RemoveAllFiles();
  EXPECT_TRUE(List().isEmpty());
  EXPECT_EQ(refreshed.count(), 1);
  EXPECT_EQ(Session::LastFileFolder(), "");
}

}  // namespace
