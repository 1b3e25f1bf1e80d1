#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <string>

#include "ListRows.h"
#include "TestEnv.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/Session.h"
#include "core/ground/FileServices.h"
#include "core/ground/FolderListing.h"
#include "core/ground/ProgramFolder.h"
#include "gui/app/MainWindow.h"
#include "gui/frame/WaitWindow.h"
#include "gui/frame/WorkingFolders.h"

namespace {

using Dialogs::Kind;

class FileListTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Session::RemoveAllFiles();
  }
  void TearDown() override {
    Session::RemoveAllFiles();
    TestEnv::TearDown();
  }
  QStringList Lines() const { return ListRows::Texts(main_.fileList); }
  int Selected() const { return ListRows::Selected(main_.fileList); }
  static QStringList Numbered(int count) {
    QStringList files;
    for (int i = 1; i <= count; ++i) files << QString("/m/f%1.mp4").arg(i);
    return files;
  }
  void Fill(int count) { Session::SetFiles(Numbered(count)); }

  MainWindow main_;
};

TEST_F(FileListTest, AddingAppendsThePicksInOrderAndKeepsDuplicates) {
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::OpenFile, QStringList{"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"})
      .Expect(Kind::OpenFile, QStringList{"/n/a.mp4", "/m/a.mp4"})
      .Expect(Kind::OpenFile, QStringList());
  main_.AddFiles();
  EXPECT_EQ(Session::FileCount(), 3);
  EXPECT_EQ(Lines(), (QStringList{"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"}));
  EXPECT_EQ(Selected(), -1);

  main_.AddFiles();
  main_.AddFiles();  // cancelled
  EXPECT_EQ(Session::Files(),
            (QStringList{"/m/a.mp4", "/m/b.mp4", "/m/c.mp4", "/n/a.mp4", "/m/a.mp4"}));
  EXPECT_EQ(Lines(), Session::Files());
  EXPECT_TRUE(dialogs.Shown()[0].multiSelect);
}

TEST_F(FileListTest, TheDialogStartsInTheFolderOfTheLastListedFile) {
  const QString last = Folder() + "/media";
  WriteFile("media/z.mp4", "");
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::OpenFile, QStringList()).Expect(Kind::OpenFile, QStringList());
  DesktopServices::State().LastFolder = Folder();
  main_.AddFiles();
  Session::SetFiles({"/elsewhere/a.mp4", last + "/z.mp4"});
  main_.AddFiles();
  EXPECT_EQ(dialogs.Shown()[0].text, Folder()) << "empty list: the last dialog folder";
  EXPECT_EQ(dialogs.Shown()[1].text, last);
}

TEST_F(FileListTest, RemovingKeepsTheSelectionOnTheSameLineOrTheLast) {
  struct Case {
    int count;
    int selected;  // -1 = none
    int expectedSelected;
    QStringList expected;
  } cases[] = {
      {5, 3, 3, {"/m/f1.mp4", "/m/f2.mp4", "/m/f3.mp4", "/m/f5.mp4"}},
      {5, 4, 3, {"/m/f1.mp4", "/m/f2.mp4", "/m/f3.mp4", "/m/f4.mp4"}},
      {5, 0, 0, {"/m/f2.mp4", "/m/f3.mp4", "/m/f4.mp4", "/m/f5.mp4"}},
      {1, 0, -1, {}},
      {3, -1, -1, {"/m/f1.mp4", "/m/f2.mp4", "/m/f3.mp4"}},
  };
  for (const Case& c : cases) {
    Fill(c.count);
    if (c.selected >= 0) ListRows::Select(main_.fileList, c.selected);
    main_.RemoveSelectedFile();
    EXPECT_EQ(Session::Files(), c.expected) << c.count << " " << c.selected;
    EXPECT_EQ(Lines(), c.expected) << c.count << " " << c.selected;
    EXPECT_EQ(Selected(), c.expectedSelected) << c.count << " " << c.selected;
  }
}

// How a list's model told its views of the changes made to it.
class ModelChanges {
 public:
  explicit ModelChanges(const QAbstractItemModel* model) {
    QObject::connect(model, &QAbstractItemModel::modelReset, &context_, [this] { ++resets; });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &context_,
                     [this](const QModelIndex&, int first, int last) {
                       ++insertions;
                       insertedRows += last - first + 1;
                     });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &context_,
                     [this](const QModelIndex&, int first, int last) {
                       ++removals;
                       removedRows += last - first + 1;
                     });
    QObject::connect(
        model, &QAbstractItemModel::dataChanged, &context_,
        [this](const QModelIndex& first, const QModelIndex& last) {
          changedRows += last.row() - first.row() + 1;
        });
  }
  int Told() const { return resets + insertions + removals + changedRows; }
  int resets = 0;
  int insertions = 0;
  int insertedRows = 0;
  int removals = 0;
  int removedRows = 0;
  int changedRows = 0;

 private:
  QObject context_;
};

// The list is data: each change tells the views of the rows it touched, a
// change that changes nothing tells nobody.
TEST_F(FileListTest, ChangesTellOfTheRowsTheyTouchAndNoChangeTellsNothing) {
  const ModelChanges changes(main_.fileList->model());
  Session::AppendFiles({"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"});
  EXPECT_EQ(changes.insertions, 1);
  EXPECT_EQ(changes.insertedRows, 3);
  Session::AppendFiles({});
  Session::RemoveFile(-1);
  Session::RemoveFile(3);
  EXPECT_EQ(Session::MoveFile(0, -1), -1);
  EXPECT_EQ(changes.Told(), 1);
  EXPECT_EQ(Session::MoveFile(2, -1), 1);
  EXPECT_EQ(changes.changedRows, 2);
  Session::RemoveFile(0);
  EXPECT_EQ(changes.removals, 1);
  EXPECT_EQ(changes.removedRows, 1);
  EXPECT_EQ(changes.resets, 0);
  EXPECT_EQ(Session::Files(), (QStringList{"/m/c.mp4", "/m/b.mp4"}));
  EXPECT_EQ(Lines(), Session::Files());
}

TEST_F(FileListTest, AWholeNewListKeepsASelectionInRangeAndNoneWhenThereWasNone) {
  Fill(5);
  ListRows::Select(main_.fileList, 4);
  Session::SetFiles(Numbered(2));
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Lines(), Numbered(2));
  main_.fileList->clearSelection();
  Session::SetFiles(Numbered(3));
  EXPECT_EQ(Selected(), -1);
}

// The speed of a long list lies in how it changes: files added are one
// insertion of their rows below the others, which stay as they are
// (bench/FileListBench.cpp times it).
TEST_F(FileListTest, FortyThousandFilesAreShownInOneInsertionInTheirOrder) {
  QStringList many;
  for (int i = 0; i < 40000; ++i) many << QString("/media/a long folder name/file %1.mp4").arg(i);
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::OpenFile, many).Expect(Kind::OpenFile, QStringList{"/m/one more.mp4"});
  const ModelChanges changes(main_.fileList->model());
  main_.AddFiles();
  EXPECT_EQ(changes.insertions, 1);
  EXPECT_EQ(changes.insertedRows, 40000);
  EXPECT_EQ(changes.removals, 0);
  EXPECT_EQ(Session::FileCount(), 40000) << "no 32767-file limit";
  EXPECT_EQ(Lines(), many);

  ListRows::Select(main_.fileList, 39999);
  main_.AddFiles();
  EXPECT_EQ(changes.resets, 0);
  EXPECT_EQ(changes.insertions, 2);
  EXPECT_EQ(changes.insertedRows, 40001);
  EXPECT_EQ(changes.removals, 0);
  EXPECT_EQ(ListRows::Count(main_.fileList), 40001);
  EXPECT_EQ(Selected(), 39999);
}

// A folder is listed aside, the wait window up and the main window closed to
// presses meanwhile, and gives what the listing on the window's thread gave:
// the folder's own regular files and links to them, hidden ones too, sorted
// by name with case counting; no folder, pipe or link that leads nowhere.
TEST_F(FileListTest, AFolderIsListedAsideWithItsWaitShownAndSortedAsBefore) {
  for (const char* name : {"in/b.wav", "in/B.wav", "in/a.wav", "in/10.wav", "in/9.wav",
                           "in/.hidden.wav", "in/\xc3\x84.wav", "in/sub/deeper.wav"})
    WriteFile(QString::fromUtf8(name), "x");
  const QString in = Folder() + "/in";
  ASSERT_TRUE(QFile::link(in + "/a.wav", in + "/link.wav"));
  ASSERT_TRUE(QFile::link(in + "/gone.wav", in + "/dangling.wav"));
  ASSERT_TRUE(QFile::link(in + "/sub", in + "/sublink"));
  ASSERT_EQ(mkfifo(QFile::encodeName(in + "/pipe.wav").constData(), 0600), 0);
  const QStringList sorted = {
      ".hidden.wav", "10.wav", "9.wav",    "B.wav",
      "a.wav",       "b.wav",  "link.wav", QString::fromUtf8("\xc3\x84.wav")};
  QStringList expected;
  for (const QString& name : sorted) expected << in + "/" + name;
  ASSERT_EQ(FileServices::ListFiles(in, {}), expected) << "the listing on the window's thread";

  main_.show();
  QString waitShown;
  QObject::connect(main_.fileList->model(), &QAbstractItemModel::rowsInserted, &main_, [&] {
    const WaitWindow* wait = WaitWindow::Instance();
    if (wait && wait->isVisible() && !main_.isEnabled())
      waitShown = wait->windowTitle() + " " + wait->waitLabel->text();
  });
  // Picked with "Agregar de directorio" or dropped on the list.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"picked", [this] { main_.AddFolder(); }},
      {"dropped", [this, &in] { main_.AddDroppedPaths({in}); }},
  };
  for (const auto& [way, add] : ways) {
    SCOPED_TRACE(way);
    Session::SetFiles({"/m/first.mp4"});
    ScriptedDialogs dialogs;
    if (std::string(way) == "picked") dialogs.Expect(Kind::Folder, in);
    waitShown.clear();
    add();
    EXPECT_EQ(waitShown, "Agregar de directorio Espere...");
    EXPECT_EQ(Session::Files(), QStringList{"/m/first.mp4"} + expected);
    EXPECT_EQ(Lines(), Session::Files());
    EXPECT_EQ(WaitWindow::Instance(), nullptr);
    EXPECT_TRUE(main_.isEnabled());
  }
}

// Closing the wait window is the way out: the listing ends there, the files
// handed over until then stay, in order, and no more come.
TEST_F(FileListTest, ClosingTheWaitWindowEndsTheFolderListing) {
  const QString in = Folder() + "/many";
  ASSERT_TRUE(QDir().mkpath(in));
  const int count = int(FolderListing::PieceFiles) + 10;
  for (int i = 0; i < count; ++i) {
    QFile file(QString("%1/clip %2.wav").arg(in).arg(i, 6, 10, QChar('0')));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  main_.show();
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::Folder, in);
  QObject::connect(main_.fileList->model(), &QAbstractItemModel::rowsInserted, &main_, [] {
    if (WaitWindow* wait = WaitWindow::Instance()) wait->close();
  });
  main_.AddFolder();
  ASSERT_EQ(Session::FileCount(), FolderListing::PieceFiles);
  EXPECT_EQ(Session::Files().first(), in + "/clip 000000.wav");
  EXPECT_EQ(
      Session::Files().last(),
      QString("%1/clip %2.wav").arg(in).arg(FolderListing::PieceFiles - 1, 6, 10, QChar('0')));
  QCoreApplication::processEvents();
  EXPECT_EQ(Session::FileCount(), FolderListing::PieceFiles) << "no piece after the way out";
  EXPECT_EQ(WaitWindow::Instance(), nullptr);
  EXPECT_TRUE(main_.isEnabled());
}

// A long list whose every row a screen reader has read, as the original
// emptying test set it up: each change tells the views of the rows it
// touched, and removing or emptying never reset or refill what stays.
class ReadFileListTest : public FileListTest {
 protected:
  void SetUp() override {
    FileListTest::SetUp();
    main_.show();
    Fill(10000);
    ListRows::Select(main_.fileList, 5000);
    QAccessible::setActive(true);
    previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    list_ = QAccessible::queryAccessibleInterface(main_.fileList);
    ASSERT_NE(list_, nullptr);
    for (int i = 0; i < list_->childCount(); ++i) ASSERT_NE(list_->child(i), nullptr);
  }
  void TearDown() override {
    QAccessible::installUpdateHandler(previous_);
    QAccessible::setActive(false);
    FileListTest::TearDown();
  }
  QAccessible::UpdateHandler previous_ = nullptr;
  QAccessibleInterface* list_ = nullptr;
};

TEST_F(ReadFileListTest, RemovingOneFileTouchesThatRowAlone) {
  const ModelChanges changes(main_.fileList->model());
  main_.RemoveSelectedFile();
  EXPECT_EQ(changes.Told(), 1);
  EXPECT_EQ(changes.removedRows, 1);
  EXPECT_EQ(list_->childCount(), 9999);
  EXPECT_EQ(Selected(), 5000);
  EXPECT_EQ(main_.fileList->currentIndex().data().toString(), "/m/f5002.mp4");
}

// A screen reader that has read every row of a long list must not make
// emptying it slow: the list is emptied at once, not row by row.
TEST_F(ReadFileListTest, EmptyingTenThousandFilesIsOneReset) {
  const ModelChanges changes(main_.fileList->model());
  main_.RemoveAllFiles();
  EXPECT_EQ(changes.resets, 1);
  EXPECT_EQ(changes.removals, 0);
  EXPECT_EQ(changes.insertions, 0);
  EXPECT_EQ(ListRows::Count(main_.fileList), 0);
  EXPECT_EQ(list_->childCount(), 0);
  EXPECT_EQ(Session::FileCount(), 0);
}

class TempFolderTest : public TestEnv {};

// This copy's own folder below appfiles/temp, relative to the program folder.
QString OwnTemp() { return "appfiles/temp/" + QString::number(QCoreApplication::applicationPid()); }

TEST_F(TempFolderTest, EachFolderIsNewAndTheFirstFreeName) {
  const QString own = Folder() + "/" + OwnTemp();
  EXPECT_EQ(Session::CreateTempFolder().Path, own + "/temp") << "appfiles/temp made too";
  EXPECT_EQ(Session::CreateTempFolderOrSay(), own + "/temp (2)");
  WriteFile(OwnTemp() + "/temp (3)", "a file blocks the name");
  EXPECT_EQ(Session::CreateTempFolder(), (Session::NewTempFolder{.Path = own + "/temp (4)"}));
  EXPECT_TRUE(QFileInfo(own + "/temp (4)").isDir());
  Session::RemoveOwnTempFolder();
  EXPECT_FALSE(QFileInfo::exists(own));
}

// The core names the folder it could not make and says nothing; the window
// side's words name it.
TEST_F(TempFolderTest, AFileWhereTheFolderMustGoGivesNothingAndAMessageWhenAsked) {
  WriteFile("appfiles/temp", "a regular file");
  const QString unmade = Folder() + "/" + OwnTemp() + "/temp";
  {
    ScriptedDialogs none;
    EXPECT_EQ(Session::CreateTempFolder(), (Session::NewTempFolder{.Unmade = unmade}));
  }
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  EXPECT_EQ(Session::CreateTempFolderOrSay(), "");
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se pudo crear el directorio " + unmade});
  EXPECT_EQ(dialogs.Shown()[0].style,
            (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Stop}));
}

// A named pipe, a device or a socket is no file to read: opening one may wait
// for ever. Picked with "Agregar" (typed into the dialog) or dropped, each is
// refused with one message naming it, and the files beside it are added.
TEST_F(FileListTest, PipesDevicesAndSocketsPickedOrDroppedAreRefusedByName) {
  const QString file = WriteFile("in/clip.wav", "c");
  const QString pipe = Folder() + "/in/pipe.wav";
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString socketPath = Folder() + "/in/sock.wav";
  const int socketFile = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socketFile, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socketName = QFile::encodeName(socketPath);
  ASSERT_LT(size_t(socketName.size()), sizeof(address.sun_path));
  std::copy(socketName.begin(), socketName.end(), address.sun_path);
  ASSERT_EQ(::bind(socketFile, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  const QString device = Folder() + "/in/zero.wav";
  ASSERT_TRUE(QFile::link("/dev/zero", device));
  const QStringList chosen = {pipe, file, device, socketPath};
  const QString refusal =
      QString::fromUtf8(
          "No se pueden usar: no son archivos comunes, sino tuberías con nombre, "
          "dispositivos o sockets:\n") +
      QStringList{pipe, device, socketPath}.join('\n');
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Agregar", [this] { main_.AddFiles(); }},
      {"dropped", [this, &chosen] { main_.AddDroppedPaths(chosen); }},
  };
  for (const auto& [way, add] : ways) {
    SCOPED_TRACE(way);
    Session::RemoveAllFiles();
    ScriptedDialogs dialogs;
    if (std::string(way) == "Agregar") dialogs.Expect(Kind::OpenFile, chosen);
    dialogs.ExpectMessage();
    add();
    EXPECT_EQ(Session::Files(), QStringList{file});
    EXPECT_EQ(Lines(), QStringList{file});
    ASSERT_EQ(dialogs.Messages(), QStringList{refusal});
    EXPECT_EQ(dialogs.Shown().last().style.icon, Dialogs::Icon::Stop);
  }
  ::close(socketFile);
}

}  // namespace
