/*
 * Tests FileServices and RemovalWorker on real files in the test's folder: folder making, name
 * checks, unique paths, listings, copy, move, rename, delete, sizes past 32 bits, and removal on a
 * worker. Failed copies and moves are forced with a FileSizeLimit and must leave no part of a file
 * behind. DiskOf compares device numbers so that the cross-disk move runs only when /dev/shm is a
 * separate file system.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FileSizeLimit.h"
#include "TestEnv.h"
#include "core/ground/FileServices.h"
#include "core/ground/RemovalWorker.h"

namespace {

class FileServicesTest : public TestEnv {};

// Gives the st_dev of the path, or 0 when stat fails. Two failed stats both give 0, compare equal,
// and so lead to a skip.
dev_t DiskOf(const QString& path) {
  struct stat status {};
  return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_dev : 0;
}

TEST_F(FileServicesTest, CreateFolderMakesOneLevelOnly) {
  // A missing parent makes the call fail, and /p not existing afterwards shows that no
  // intermediate level was made either.
  EXPECT_FALSE(FileServices::CreateFolder(Folder() + "/p/missing/level"));
  EXPECT_FALSE(FileServices::FolderExists(Folder() + "/p"));
  EXPECT_TRUE(FileServices::CreateFolder(Folder() + "/p"));
  EXPECT_FALSE(FileServices::CreateFolder(Folder() + "/p"));  // there already
}

TEST_F(FileServicesTest, ValidFileNames) {
  for (const char* bad : {"a:b", "a\\b", "a/b", "a?b", "a*b", "a<b", "a>b", "a|b", "a\"b"}) {
    EXPECT_FALSE(FileServices::IsValidFileName(bad)) << bad;
  }
  // An empty name, "con", blanks and a trailing dot all pass, so only the characters listed above
  // are refused.
  for (const char* good : {"", "con", "  ", "a.", "ñandú $(x) 'q'"}) {
    EXPECT_TRUE(FileServices::IsValidFileName(QString::fromUtf8(good))) << good;
  }
}

TEST_F(FileServicesTest, UniquePathSkipsFilesAndFolders) {
  const QString x = Folder() + "/x";
  QDir().mkpath(x);
  // With the second argument true, a number is added even when the plain name is free, starting at
  // (2).
  EXPECT_EQ(FileServices::UniquePath(x + "/a.qfm", false), x + "/a.qfm");
  EXPECT_EQ(FileServices::UniquePath(x + "/a.qfm", true), x + "/a (2).qfm");

  QDir().mkpath(x + "/a.qfm");  // a folder of that name counts as taken
  EXPECT_EQ(FileServices::UniquePath(x + "/a.qfm", false), x + "/a (2).qfm");

  WriteFile("x/a (2).qfm", "");
  // Once (2) is taken, both the plain and the forced calls land on (3).
  EXPECT_EQ(FileServices::UniquePath(x + "/a.qfm", false), x + "/a (3).qfm");
  EXPECT_EQ(FileServices::UniquePath(x + "/a.qfm", true), x + "/a (3).qfm");

  WriteFile("x/temp", "");
  // A name without an extension gets its number at the very end.
  EXPECT_EQ(FileServices::UniquePath(x + "/temp", false), x + "/temp (2)");
}

TEST_F(FileServicesTest, ListFilesFiltersByExtensionList) {
  for (const char* name : {"a.QFM", "b.qfm", "c.qfm.bak", "d.qca"})
    WriteFile(QString("f/") + name, "");
  const QString f = Folder() + "/f";
  // Matching ignores case on both sides and looks only at the last suffix, which leaves out
  // "c.qfm.bak".
  EXPECT_EQ(FileServices::ListFiles(f, {"qfm"}), (QStringList{f + "/a.QFM", f + "/b.qfm"}));
  EXPECT_EQ(FileServices::ListFiles(f, {"QFM"}), (QStringList{f + "/a.QFM", f + "/b.qfm"}));
  EXPECT_EQ(FileServices::ListFiles(f, {"qca", "qfm"}).size(), 3);
  EXPECT_EQ(FileServices::ListFiles(f, {}).size(), 4);  // no extension: every file
  EXPECT_EQ(FileServices::ListFiles(f, {"zzz"}), QStringList());
  EXPECT_EQ(FileServices::ListFiles(Folder() + "/missing", {"qfm"}), QStringList());
}

TEST_F(FileServicesTest, RecursiveListingsAreBreadthFirst) {
  for (const char* file :
       {"r/top.exe", "r/a/a1/deep.exe", "r/a/mid.exe", "r/b/other.exe", "r/b/skip.txt"}) {
    WriteFile(file, "");
  }
  const QString r = Folder() + "/r";
  // Breadth first: a and b, the children of r, come before a/a1. Files follow the same order, and
  // skip.txt is filtered out.
  EXPECT_EQ(FileServices::ListSubFoldersRecursive(r),
            (QStringList{r + "/a", r + "/b", r + "/a/a1"}));
  EXPECT_EQ(
      FileServices::ListFilesRecursive(r, {"exe"}),
      (QStringList{r + "/top.exe", r + "/a/mid.exe", r + "/b/other.exe", r + "/a/a1/deep.exe"}));
  EXPECT_EQ(FileServices::ListFilesRecursive(r + "/b", {"zzz"}), QStringList());
}

// A move onto another disk is a copy and a removal. When the copy cannot be
// finished (a full disk), nothing of it stays where the file was to go, and
// the file stays whole where it was. The second disk is the shared-memory
// file system; the full disk a file-size limit.
TEST_F(FileServicesTest, AMoveToAnotherDiskThatCannotFinishLeavesNoPartOfTheFile) {
  // QTemporaryDir deletes its folder when it leaves scope. If /dev/shm cannot be used or shares a
  // device with the test folder, the test is skipped.
  QTemporaryDir other("/dev/shm/quillmoor-XXXXXX");
  if (!other.isValid() || DiskOf(other.path()) == DiskOf(Folder()))
    GTEST_SKIP() << "no second disk";
  const QByteArray bytes(1024 * 1024, 'x');
  QFile source(other.path() + "/track.wav");
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  ASSERT_EQ(source.write(bytes), bytes.size());
  source.close();
  const QString target = Folder() + "/out/track.wav";
  QDir().mkpath(Folder() + "/out");
  {
    // A 1 MiB file passes the 64 KiB limit, so the copy step fails. The limit is lifted at the end
    // of the block, before the second move.
    FileSizeLimit full(64 * 1024);
    EXPECT_FALSE(FileServices::MoveFile(source.fileName(), target));
  }
  // isSymLink is checked too, because exists() follows links and would miss a leftover link that
  // leads nowhere.
  EXPECT_FALSE(QFileInfo(target).exists() || QFileInfo(target).isSymLink());
  // Hidden and system entries are included so that any temporary file left by the copy would show
  // up.
  EXPECT_TRUE(QDir(Folder() + "/out")
                  .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  EXPECT_EQ(source.readAll(), bytes);
  source.close();
  // With room, the same move goes through whole.
  EXPECT_TRUE(FileServices::MoveFile(source.fileName(), target));
  EXPECT_EQ(FileServices::FileSize(target), bytes.size());
  // A successful move across disks removes the source once the copy is whole.
  EXPECT_FALSE(QFile::exists(source.fileName()));
}

// A copy that cannot be finished (a full disk) leaves nothing of itself.
TEST_F(FileServicesTest, ACopyThatCannotFinishLeavesNoPartOfTheFile) {
  const QByteArray bytes(1024 * 1024, 'x');
  const QString source = WriteFile("a/profile.qfm", "");
  QFile file(source);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
  file.close();
  {
    FileSizeLimit full(64 * 1024);
    // The 1 MiB content from above is over the limit, so the copy fails, and afterwards only the
    // original is listed.
    EXPECT_FALSE(FileServices::CopyFile(source, Folder() + "/a/copy.qfm", false));
  }
  EXPECT_EQ(QDir(Folder() + "/a").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"profile.qfm"});
  EXPECT_EQ(FileServices::FileSize(source), bytes.size());
}

TEST_F(FileServicesTest, CopyMoveRenameAndDelete) {
  const QString a = WriteFile("d/a.txt", "alpha");
  const QString b = Folder() + "/d/b.txt";
  EXPECT_TRUE(FileServices::CopyFile(a, b, false));
  // Without the overwrite flag an existing target is refused. With the flag, c.txt's 6 bytes of
  // "gamma!" replace it.
  EXPECT_FALSE(FileServices::CopyFile(a, b, false));  // no overwrite asked
  WriteFile("d/c.txt", "gamma!");
  EXPECT_TRUE(FileServices::CopyFile(Folder() + "/d/c.txt", b, true));
  EXPECT_EQ(FileServices::FileSize(b), 6);

  EXPECT_FALSE(FileServices::MoveFile(a, b));  // destination taken
  EXPECT_TRUE(FileServices::MoveFile(a, Folder() + "/d/moved.txt"));
  EXPECT_FALSE(FileServices::FileExists(a));

  // The extension is kept, so "renamed" becomes renamed.txt, and a name already taken is refused.
  EXPECT_TRUE(FileServices::RenameFileKeepExtension(b, "renamed"));
  EXPECT_TRUE(FileServices::FileExists(Folder() + "/d/renamed.txt"));
  EXPECT_FALSE(
      FileServices::RenameFileKeepExtension(Folder() + "/d/renamed.txt", "moved"));  // taken
  EXPECT_FALSE(FileServices::RenameFileKeepExtension(Folder() + "/d/missing.txt", "x"));

  EXPECT_TRUE(FileServices::DeleteFile(Folder() + "/d/moved.txt"));
  // Deleting a file that was never there still counts as success.
  EXPECT_TRUE(FileServices::DeleteFile(Folder() + "/d/never-there.txt"));
  // c.txt holds 6 bytes, and renamed.txt holds 6 more because b was overwritten with c's content:
  // 12 in all.
  EXPECT_EQ(FileServices::FolderSize(Folder() + "/d"), 6 + 6);  // c.txt and renamed.txt
  EXPECT_TRUE(FileServices::DeleteFolder(Folder() + "/d"));
  EXPECT_FALSE(FileServices::FolderExists(Folder() + "/d"));
}

TEST_F(FileServicesTest, SizesAreSixtyFourBit) {
  const QString path = Folder() + "/big.bin";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 3 << 30 is 3221225472 bytes, past the 2147483647 that a signed 32-bit value holds.
  ASSERT_TRUE(file.resize(qint64(3) << 30));  // sparse: takes no disk
  file.close();
  EXPECT_EQ(FileServices::FileSize(path), qint64(3) << 30);
  // A missing file reports size 0.
  EXPECT_EQ(FileServices::FileSize(Folder() + "/missing"), 0);
}

// The removal worker removes what it is given, files and folders with all
// they hold, and nothing a link in them leads to; Finish returns once all is
// done, and a worker that goes does what it was given first.
TEST_F(FileServicesTest, TheRemovalWorkerRemovesWhatItIsGivenAndNoMore) {
  const QString kept = Folder() + "/kept";
  QDir().mkpath(kept);
  WriteFile("kept/mine.txt", "stays");
  // Each folder holds a 1 MiB log, a plain file and a link to kept. Removal must delete the link,
  // not follow it, which the final check on kept/mine.txt confirms.
  const auto makeFolder = [this](const QString& name) {
    QDir().mkpath(Folder() + "/" + name + "/inner");
    WriteFile(name + "/inner/report.log", QByteArray(1 << 20, 'r'));
    WriteFile(name + "/a file", "x");
    EXPECT_TRUE(QFile::link(Folder() + "/kept", Folder() + "/" + name + "/link to kept"));
    return Folder() + "/" + name;
  };
  const QString file = Folder() + "/ffmpeg-1.log";
  WriteFile("ffmpeg-1.log", "report");
  const QString folder = makeFolder("reports");
  {
    RemovalWorker removal;
    removal.Remove(file);
    removal.Remove(folder);
    // A path that never existed is handed over too, and the calls after it must still go through.
    removal.Remove(Folder() + "/never was");
    removal.Finish();
    EXPECT_FALSE(FileServices::NameTaken(file));
    EXPECT_FALSE(FileServices::NameTaken(folder));
    // A second Finish with nothing queued must return as well.
    removal.Finish();
    // These two folders are queued with no Finish, so destroying the worker at the end of the
    // block must still remove them.
    removal.Remove(makeFolder("more reports"));
    removal.Remove(makeFolder("and more"));
  }
  EXPECT_FALSE(FileServices::NameTaken(Folder() + "/more reports"));
  EXPECT_FALSE(FileServices::NameTaken(Folder() + "/and more"));
  EXPECT_TRUE(FileServices::FileExists(kept + "/mine.txt"));
}

}  // namespace
