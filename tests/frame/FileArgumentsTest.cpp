#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "LongPaths.h"
#include "Pictures.h"
#include "TestEnv.h"
#include "core/ground/FileArguments.h"

namespace {

class FileArgumentsTest : public TestEnv {
 protected:
  // ffmpeg or ffprobe run in the test folder; its exit code, or -1.
  int Run(const QString& tool, const QStringList& arguments, QString* output = nullptr) const {
    QProcess process;
    process.setWorkingDirectory(Folder());
    process.start("/usr/bin/" + tool, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) return -1;
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return process.exitCode();
  }
  QString Path(const QString& name) const { return Folder() + "/" + name; }
  bool MakeFolderOf(const QString& name) const {
    return QDir().mkpath(QFileInfo(Path(name)).path());
  }
  // The path of name in a new folder below the test's folder, this many
  // bytes long in all.
  QString PathOfLength(const QString& name, qsizetype bytes) const {
    const QString base = Folder() + QString("/long%1").arg(++longPaths_);
    return FolderOfLength(base, name, bytes) + "/" + name;
  }
  // A picture made under a short name, then given this one, which ffmpeg
  // might not write.
  bool Place(const QString& path, const QString& colour, const QString& size) const {
    const QString made = Path("made.png");
    QFile::remove(made);
    return Pictures::Make(made, colour, size) && QFile::rename(made, path);
  }

 private:
  mutable int longPaths_ = 0;
};

// A red 32x24 picture under a name ffmpeg may read as a series, beside a blue
// 16x16 one under the name that series would start with.
struct NamedPicture {
  const char* name;
  const char* decoy;  // "" where the name is no series
  QStringList optionsBefore;
};

const NamedPicture kNamedPictures[] = {
    {"pic%d.png", "pic1.png", {}},
    {"pic%02d.jpg", "pic01.jpg", {}},
    {"Pic%d.PNG", "Pic1.PNG", {}},
    {"My%20dog.png", "My                   1og.png", {}},  // a downloaded name: "%20d" numbers
    {"song%20x.png", "", {}},                              // a downloaded name that numbers nothing
    {"set%*.png", "set1.png", {}},
    {"dir%d/pic.png", "dir1/pic.png", {}},
    {"a%zb.png", "", {}},
    {"a%%b.png", "", {}},
    {"two%d%d.png", "", {}},
    // ffmpeg writes at most 19 digits, whatever the width: 19 of the 1100 zeros.
    {"w%01100d.png", "w0000000000000000000.png", {}},
    {"star*.png", "", {}},
    {"brace{1}.png", "", {}},
    {"pic%d.png", "pic1.png", {"-f", "image2"}},
    {"pic%d.png", "pic1.png", {"-f", "png_pipe"}},
};

TEST_F(FileArgumentsTest, EachPictureNameIsReadAndWrittenAsItself) {
  for (const NamedPicture& row : kNamedPictures) {
    SCOPED_TRACE(row.name);
    const QString source = Path(row.name);
    ASSERT_TRUE(MakeFolderOf(row.name));
    ASSERT_TRUE(Pictures::Make(source, "red", "32x24"));
    const QString decoy = QString(row.decoy).isEmpty() ? QString() : Path(row.decoy);
    if (!decoy.isEmpty()) {
      ASSERT_TRUE(MakeFolderOf(row.decoy));
      ASSERT_TRUE(Pictures::Make(decoy, "blue", "16x16"));
    }
    const QByteArray decoyBytes = decoy.isEmpty() ? QByteArray() : Pictures::Bytes(decoy);

    QString size;
    EXPECT_EQ(
        Run("ffprobe",
            QStringList{"-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0"} +
                FileArguments::ProbeInput(source),
            &size),
        0);
    EXPECT_EQ(size, "32,24");

    const QString output = Path("out%d.png");
    QFile::remove(output);
    EXPECT_EQ(
        Run("ffmpeg", QStringList{"-v", "error", "-y"} + row.optionsBefore +
                          FileArguments::Input(source, row.optionsBefore) +
                          QStringList{"-frames:v", "1"} + FileArguments::SingleOutput(output)),
        0);
    const QString pixel = Pictures::FirstPixel(output);
    EXPECT_TRUE(Pictures::IsRed(pixel)) << pixel.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("out1.png")));
    if (!decoy.isEmpty()) {
      EXPECT_EQ(Pictures::Bytes(decoy), decoyBytes);
    }
  }
}

// ffmpeg's picture reader and writer hold 1023 bytes of a name and cut a
// longer one, which then names another file (here the user's blue picture):
// the program tells so where they would. A plain picture name is read by
// another reader, whole.
TEST_F(FileArgumentsTest, ThePictureReaderAndWriterCutANamePast1023Bytes) {
  const struct {
    const char* name;
    qsizetype bytes;
    bool cut;
  } read[] = {{"b*.png", 1023, false}, {"b*.png", 1024, true}, {"a.png", 1024, false}},
    written[] = {{"a.png", 1023, false}, {"a.png", 1024, true}};
  for (const auto& row : read) {
    const QString path = PathOfLength(row.name, row.bytes);
    SCOPED_TRACE(QString("reading %1 of %2 bytes").arg(row.name).arg(row.bytes).toStdString());
    ASSERT_TRUE(Place(path, "red", "32x24"));
    ASSERT_TRUE(Place(path.chopped(1), "blue", "16x16"));
    QString size;
    Run("ffprobe",
        QStringList{"-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0"} +
            FileArguments::Input(path),
        &size);
    EXPECT_EQ(size != "32,24", row.cut) << size.toStdString();
    EXPECT_EQ(FileArguments::PictureReaderCuts(path), row.cut);
  }
  for (const auto& row : written) {
    const QString path = PathOfLength(row.name, row.bytes);
    SCOPED_TRACE(QString("writing %1 of %2 bytes").arg(row.name).arg(row.bytes).toStdString());
    ASSERT_TRUE(Place(path.chopped(1), "blue", "16x16"));
    const QByteArray mine = Pictures::Bytes(path.chopped(1));
    EXPECT_EQ(Run("ffmpeg",
                  QStringList{"-v", "error", "-f", "lavfi", "-i", "color=s=8x8", "-frames:v", "1"} +
                      FileArguments::SingleOutput(path)),
              0);
    EXPECT_EQ(QFileInfo::exists(path), !row.cut);
    EXPECT_EQ(Pictures::Bytes(path.chopped(1)) != mine, row.cut);
    EXPECT_EQ(FileArguments::PictureWriterCuts(path), row.cut);
  }
}

// A video whose name holds "%d", turned into a picture beside the user's own
// picture that the series would start with: every frame goes to the one file named.
TEST_F(FileArgumentsTest, AVideoBecomesTheOnePictureItsNameSays) {
  const QString video = Path("clip%d.mp4");
  ASSERT_EQ(Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=32x24:rate=5", "-t",
                           "1", video}),
            0);
  const QString mine = Path("clip1.jpg");
  ASSERT_TRUE(Pictures::Make(mine, "blue", "16x16"));
  const QByteArray mineBytes = Pictures::Bytes(mine);
  const QString picture = Path("clip%d.jpg");
  EXPECT_EQ(Run("ffmpeg", QStringList{"-v", "error"} + FileArguments::Input(video) +
                              FileArguments::SingleOutput(picture)),
            0);
  EXPECT_GT(QFileInfo(picture).size(), 0);
  EXPECT_EQ(Pictures::Bytes(mine), mineBytes);
  EXPECT_FALSE(QFileInfo::exists(Path("clip2.jpg")));
}

// The program's own numbered outputs stay a series in a folder whose name holds '%'.
TEST_F(FileArgumentsTest, ANumberedOutputNumbersOnlyItsOwnPattern) {
  const QString folder = Path("out%d 100%");
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_EQ(Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=32x24:rate=5", "-t",
                           "0.6", FileArguments::NumberedOutput(folder, "%03d.png")}),
            0);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"001.png", "002.png", "003.png"}));
}

// ffmpeg writes the file a name names only where it takes the name for a file.
TEST_F(FileArgumentsTest, NamesTakenForAnOptionOrAProtocolAreNoFiles) {
  const struct {
    const char* name;
    bool taken;
  } rows[] = {
      {"plain.png", true},    {"./-dot.png", true},       {"a b,c;d.png", true},
      {"-dash.png", false},   {"a:b.png", false},         {"file:f.png", false},
      {"x+y.z:w.png", false}, {"subfile,s:t.png", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FileArguments::TakenAsFile(row.name), row.taken);
    Run("ffmpeg", QStringList{"-v", "quiet", "-nostdin", "-f", "lavfi", "-i", "color=s=8x8",
                              "-frames:v", "1"} +
                      FileArguments::SingleOutput(row.name));
    EXPECT_EQ(QFileInfo::exists(Path(row.name)), row.taken);
  }
  EXPECT_TRUE(FileArguments::TakenAsFile(Path("a:b.png")));
}

// The picture reader's extensions as ffmpeg knows them: a series name with
// each is read by it, and with other extensions by another reader.
TEST_F(FileArgumentsTest, ThePictureReaderClaimsTheNamesFfmpegGivesIt) {
  const QStringList claimed{"jpg", "PNG", "tif", "tga", "webp", "mpg4-img", "y", "dds", "qoi"};
  const QStringList other{"mp4", "mkv", "gif", "wav", "hdr", "png.mp4"};
  for (const QString& extension : claimed + other) {
    SCOPED_TRACE(extension.toStdString());
    const QString name = "none%d." + extension;
    QProcess probe;
    probe.setWorkingDirectory(Folder());
    probe.start("/usr/bin/ffprobe", {"-v", "error", name});
    ASSERT_TRUE(probe.waitForFinished(-1));
    const bool byPictureReader =
        QString::fromUtf8(probe.readAllStandardError()).contains("[image2 @");
    EXPECT_EQ(FileArguments::PictureReaderTakes(name), byPictureReader);
    EXPECT_EQ(byPictureReader, claimed.contains(extension));
  }
}

}  // namespace
