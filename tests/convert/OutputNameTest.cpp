// The name an output is written under and the name it takes once written:
// the run's own file is made where nothing was, in a name the file system
// and ffmpeg's picture writer take whole, and the finished output takes its
// name without replacing anything.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "core/convert/OutputName.h"

namespace {

using namespace Conversion;

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(OutputName, TheRunsOwnFileIsMadeWhereNothingWasInANameTakenWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pid = QString::number(QCoreApplication::applicationPid());
  const QString folder = dir.path() + "/";
  struct Case {
    const char* name;
    QString desired;
    std::function<void()> before;  // what the folder holds first
    QString made;                  // the file made, in the folder
  };
  const QString longBase(240, 'x');  // with the mark, longer than a name may be
  // A picture name of 1015 bytes, whose mark would take it past the 1023
  // that ffmpeg's picture writer holds.
  const QString deepFolder = folder + QString(200, 'd') + "/" + QString(200, 'd') + "/" +
                             QString(200, 'd') + "/" + QString(200, 'd') + "/";
  ASSERT_TRUE(QDir().mkpath(deepFolder));
  const QString deep = deepFolder + QString(1015 - deepFolder.size() - 4, 'p') + ".png";
  const Case cases[] = {
      {"a free name", folder + "a.mkv", [] {}, "a.quillmoor-" + pid + "-1.mkv"},
      {"past a file and a link that nothing made for the run", folder + "b.mkv",
       [&] {
         Write(folder + "b.quillmoor-" + pid + "-1.mkv", "mine");
         QFile::link(folder + "nowhere", folder + "b.quillmoor-" + pid + "-2.mkv");
       },
       "b.quillmoor-" + pid + "-3.mkv"},
      {"the mark alone beside a name too long for it", folder + longBase + ".mkv", [] {},
       "quillmoor-" + pid + "-1.mkv"},
      {"the mark alone beside a picture name that ffmpeg would cut", deep, [] {},
       QString(deepFolder).remove(0, folder.size()) + "quillmoor-" + pid + "-2.png"},
  };
  Write(deepFolder + "quillmoor-" + pid + "-1.png", "taken");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    const QString made = MakeOwnOutputFile(c.desired);
    EXPECT_EQ(made, folder + c.made);
    EXPECT_TRUE(QFileInfo(made).isFile());
    EXPECT_EQ(QFileInfo(made).size(), 0);
  }
  EXPECT_EQ(Bytes(folder + "b.quillmoor-" + pid + "-1.mkv"), "mine");
  EXPECT_EQ(Bytes(deepFolder + "quillmoor-" + pid + "-1.png"), "taken");
  EXPECT_TRUE(QFileInfo(folder + "b.quillmoor-" + pid + "-2.mkv").isSymLink());
  EXPECT_FALSE(QFile::exists(folder + "nowhere"));
  // A folder nothing may be made in.
  EXPECT_EQ(MakeOwnOutputFile(folder + "missing/a.mkv"), QString());
}

TEST(OutputName, TheFinishedOutputTakesAFreeNameAndReplacesNothing) {
  struct Case {
    const char* name;
    QStringList taken;  // the names something else has when the output is named
    bool ownThere;
    QString named;  // "" where the output keeps its own name
    bool plannedTaken;
  };
  const Case cases[] = {
      {"the planned name, beside the file of the name asked for",
       {"a.mkv"},
       true,
       "a (2).mkv",
       false},
      {"the planned name, though the name asked for is free now", {}, true, "a (2).mkv", false},
      {"the first free one past the planned, taken",
       {"a.mkv", "a (2).mkv"},
       true,
       "a (3).mkv",
       true},
      {"the name asked for, where only the planned one was taken",
       {"a (2).mkv"},
       true,
       "a.mkv",
       true},
      {"none, where the own file went", {}, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString own = dir.filePath("a.quillmoor-1-1.mkv");
    if (c.ownThere) {
      ASSERT_TRUE(Write(own, "output"));
    }
    for (const QString& name : c.taken) ASSERT_TRUE(Write(dir.filePath(name), name.toUtf8()));

    const OutputNaming naming =
        GiveOutputItsName(own, dir.filePath("a (2).mkv"), dir.filePath("a.mkv"));

    EXPECT_EQ(naming.Named, !c.named.isEmpty());
    EXPECT_EQ(naming.PlannedTaken, c.plannedTaken);
    EXPECT_EQ(naming.Name, c.named.isEmpty() ? own : dir.filePath(c.named));
    if (!c.named.isEmpty()) {
      EXPECT_EQ(Bytes(naming.Name), "output");
    }
    for (const QString& name : c.taken) EXPECT_EQ(Bytes(dir.filePath(name)), name.toUtf8());
  }
}

}  // namespace
