// The pieces a conversion run is made of: step commands, step results, the
// joining list, track moves, the finishing options and the test report.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "Pictures.h"
#include "TestEnv.h"
#include "core/convert/Conversion.h"
#include "core/convert/ConversionState.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/CommandLine.h"

using namespace Conversion;

namespace {

// Fixture for the run's pieces. Each test starts and ends with an empty session file list, so
// files that one test appends never reach the next. The ffmpeg path is set to the same value for
// every test.
class RunPartsTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    FfmpegTools::State().FfmpegPath = "/usr/bin/ffmpeg";
    Session::RemoveAllFiles();
  }
  void TearDown() override {
    Session::RemoveAllFiles();
    TestEnv::TearDown();
  }
  // Absolute path of a name inside the test's own folder; nothing is created.
  QString Path(const QString& relative) const { return Folder() + "/" + relative; }
  // Writes the file (default contents "data") under the test folder and returns its full path,
  // which the tests then use as an input or output.
  QString Touch(const QString& relative, const QByteArray& bytes = "data") const {
    return WriteFile(relative, bytes);
  }
  // A file that cannot be opened reads as an empty array, so a missing file and an empty one
  // compare the same.
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

// A name holding a single quote, double quotes, command substitution, backticks, separators, a
// glob and non-ASCII letters. Each must reach the program as one unchanged argument.
const QString kOddName = R"(/m/it's "a" $(touch x) `id` ;|*&ü ñ.wav)";
// The same name as a shell word.
const QString kOddWord = R"('/m/it'\''s "a" $(touch x) `id` ;|*&ü ñ.wav')";

// A table of one row as the command table fills it.
CommandTable OneRow(StageKind kind, const QString& program, const QString& beforeInput,
                    const QString& beforeOutput = QString()) {
  // The kind and program go in slot 0, while the cells go in row 1, the row that RowStep is asked
  // for below.
  CommandTable table;
  table.Kinds[0] = kind;
  table.Programs[0] = program;
  // Cell 1 holds the program already quoted as a shell word. Cell 2 is the text before each input
  // and cell 3 the text before the output.
  table.At(1, 1) = CommandLine::QuoteArgument(program);
  table.At(1, 2) = beforeInput;
  table.At(1, 3) = beforeOutput;
  return table;
}

// Command holds the real argument list, with each file name as exactly one element. Shown is the
// same command written as shell words for display.
TEST_F(RunPartsTest, AnFfmpegRowPutsEveryFileNameInAsOneArgument) {
  struct Case {
    QString program, beforeInput, beforeOutput;
    QStringList inputs;
    QString output;
    QStringList arguments;
    QString shown;
  };
  // In the second case the text before an input is repeated for each input. That gives "-ss 3 -i
  // /a|b.wav -ss 3 -i /c*d.wav", then "-y" and the output.
  const Case cases[] = {
      {"/usr/bin/ffmpeg",
       " -i ",
       " -f mp4 -y ",
       {kOddName},
       "/o/out file.mp4",
       {"-i", kOddName, "-f", "mp4", "-y", "/o/out file.mp4"},
       "/usr/bin/ffmpeg -i " + kOddWord + " -f mp4 -y '/o/out file.mp4'"},
      // Several inputs of one command, each after the text before an input.
      {"/opt/my tools/ffmpeg",
       " -ss 3 -i ",
       " -y ",
       {"/a|b.wav", "/c*d.wav"},
       "/o.wav",
       {"-ss", "3", "-i", "/a|b.wav", "-ss", "3", "-i", "/c*d.wav", "-y", "/o.wav"},
       "'/opt/my tools/ffmpeg' -ss 3 -i '/a|b.wav' -ss 3 -i '/c*d.wav' -y /o.wav"},
      // Option text is split as a shell splits words.
      {"/usr/bin/ffmpeg",
       " -i ",
       R"( -vf "drawtext=text='a b'" -metadata title=\"x\" -y )",
       {"/i"},
       "/o",
       {"-i", "/i", "-vf", "drawtext=text='a b'", "-metadata", "title=\"x\"", "-y", "/o"},
       R"(/usr/bin/ffmpeg -i /i -vf 'drawtext=text='\''a b'\''' -metadata 'title="x"' -y /o)"},
      {"/usr/bin/ffmpeg",
       " -i ",
       R"( -metadata title='Hola mundo' -vf 'scale=640:-1' -metadata comment=It\'s -y )",
       {"/i"},
       "/o",
       {"-i", "/i", "-metadata", "title=Hola mundo", "-vf", "scale=640:-1", "-metadata",
        "comment=It's", "-y", "/o"},
       R"(/usr/bin/ffmpeg -i /i -metadata 'title=Hola mundo' -vf scale=640:-1 -metadata 'comment=It'\''s' -y /o)"},
  };
  for (const Case& c : cases) {
    const CommandTable table = OneRow(StageKind::Ffmpeg, c.program, c.beforeInput, c.beforeOutput);
    const StepCommand step = RowStep(table, 1, c.inputs, c.output);
    // The program stays an unquoted path even when it holds a space. Only Shown quotes it.
    EXPECT_EQ(step.Command.program, c.program);
    EXPECT_EQ(step.Command.arguments, c.arguments) << c.shown.toStdString();
    EXPECT_EQ(step.Shown, c.shown);
  }
}

// The template is split into words first, and only then are <infile> and <outfile> replaced inside
// each word.
TEST_F(RunPartsTest, AnEncoderRowReplacesTheMarkersInsideTheSplitTemplate) {
  const CommandTable table =
      OneRow(StageKind::Encoder, "/opt/enc/lame", " -b 128 --in=<infile> <outfile>");
  // The input's own name contains "<outfile>". Because replacement happens once per word, that
  // text survives in "--in=/t/<outfile> x.wav" and is not replaced by the output name.
  const StepCommand step = RowStep(table, 1, {"/t/<outfile> x.wav"}, kOddName);
  EXPECT_EQ(step.Command.program, "/opt/enc/lame");
  EXPECT_EQ(step.Command.arguments,
            (QStringList{"-b", "128", "--in=/t/<outfile> x.wav", kOddName}));
  // Shown quotes the word holding a space and writes the odd name as its shell word.
  EXPECT_EQ(step.Shown, "/opt/enc/lame -b 128 '--in=/t/<outfile> x.wav' " + kOddWord);

  // The encoder's switches are typed options too, split as a shell splits words.
  const CommandTable typed =
      OneRow(StageKind::Encoder, "/opt/enc/lame",
             R"( --tt 'Hola mundo' --ta It\'s "--tl=<infile>.txt" <infile> <outfile>)");
  // The double-quoted "--tl=<infile>.txt" becomes one word, and the marker inside it is replaced:
  // "--tl=/i n.wav.txt".
  EXPECT_EQ(RowStep(typed, 1, {"/i n.wav"}, "/o.mp3").Command.arguments,
            (QStringList{"--tt", "Hola mundo", "--ta", "It's", "--tl=/i n.wav.txt", "/i n.wav",
                         "/o.mp3"}));
}

// Any nonzero exit code fails the step, including 139 and -1. The same zero output size passes in
// the first case and fails in the eighth, which differs only in its third field. The last case
// fails even though it exits with 0, because WriteFailed is set.
TEST_F(RunPartsTest, AStepSucceedsOnlyOnANormalExitWithCodeZeroAndEveryWriteFinished) {
  struct Case {
    StepEnd end;
    bool success;
  };
  const Case cases[] = {
      {{true, 0, false, 0, false}, true},
      {{true, 1, false, 100, false}, false},
      {{true, 255, false, 100, false}, false},
      {{true, 139, false, 100, false}, false},  // killed by SIGSEGV: 128 + 11
      {{true, -1, false, 100, false}, false},
      {{false, 0, false, 100, false}, false},
      {{true, 0, true, 100, false}, true},
      {{true, 0, true, 0, false}, false},
      {{true, 2, true, 100, false}, false},
      {{true, 0, false, 61440, true}, false},  // a full disk: ffmpeg ends with 0 all the same
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepSucceeded(c.end), c.success) << c.end.ExitCode << " " << c.end.IsEncoder << " "
                                               << c.end.OutputSize << " " << c.end.WriteFailed;
}

// Input options are counted from 0 in the order their "-i" appears. The result gives, for each
// requested input that is one of the run's files, that file's index in the files list.
TEST_F(RunPartsTest, FilesAtInputsCountsEveryInputOptionOfTheStep) {
  struct Case {
    const char* name;
    QStringList arguments;
    QStringList files;
    QList<int> inputs;
    QList<int> places;
  };
  // In the second case inputs 0 to 3 are /logo.png, /a, /logo.png and /b. Asking for 0 and 3 gives
  // only index 1, because input 0 is not one of the run's files. In "the same file twice", input 1
  // maps to index 1, not 0, so equal names are matched in order.
  const Case cases[] = {
      {"second of three",
       {"-i", "/a", "-i", "/b", "-i", "/c", "-y", "/o"},
       {"/a", "/b", "/c"},
       {1},
       {1}},
      {"an input of the profile's own comes first",
       {"-i", "/logo.png", "-ss", "2", "-i", "/a", "-i", "/logo.png", "-ss", "2", "-i", "/b", "/o"},
       {"/a", "/b"},
       {0, 3},
       {1}},
      {"the same file twice", {"-i", "/a", "-i", "/a", "/o"}, {"/a", "/a"}, {1}, {1}},
      {"no report", {"-i", "/a", "-i", "/b", "/o"}, {"/a", "/b"}, {}, {}},
      {"a value that only looks like a file",
       {"-metadata", "/a", "-i", "/b", "/o"},
       {"/b"},
       {0},
       {0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilesAtInputs(c.arguments, c.files, c.inputs), c.places) << c.name;
}

// What a conversion refuses to start on, before its table is built.
TEST_F(RunPartsTest, AStartNeedsFilesAnOutputAndForATestOfSeveralASelectedOne) {
  // From the cases: with no files the start is refused with NoFiles before anything else. Modes
  // writing one file, a chosen folder or a join need an output path, but output beside the sources
  // does not. A test needs no output path. A test of several files, beside the sources or into a
  // chosen folder, needs a selection (selected -1 means none).
  struct Case {
    Conversion::OutputMode mode;
    int files;
    QString testTime;
    int selected;
    bool outputSet;
    StartRefusal expected;
  } cases[] = {
      {OutputSourceFolders, 0, "", -1, true, StartRefusal::NoFiles},
      {OutputOneFile, 1, "", -1, false, StartRefusal::NoOutputPath},
      {OutputChosenFolder, 1, "", -1, false, StartRefusal::NoOutputPath},
      {OutputJoined, 2, "", -1, false, StartRefusal::NoOutputPath},
      {OutputSourceFolders, 2, "", -1, false, StartRefusal::None},
      {OutputOneFile, 2, "", -1, true, StartRefusal::None},
      {OutputChosenFolder, 2, "5", -1, false, StartRefusal::NoFileSelectedForTest},
      {OutputSourceFolders, 2, "5", -1, false, StartRefusal::NoFileSelectedForTest},
      {OutputSourceFolders, 2, "5", 1, false, StartRefusal::None},
      {OutputSourceFolders, 1, "5", -1, false, StartRefusal::None},
      {OutputJoined, 2, "5", -1, false, StartRefusal::None},
      {OutputOneFile, 2, "5", -1, false, StartRefusal::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("mode %1, %2 files, test \"%3\", selected %4")
                     .arg(c.mode)
                     .arg(c.files)
                     .arg(c.testTime)
                     .arg(c.selected)
                     .toStdString());
    Conversion::State().Choices.OutputMode = c.mode;
    // The list is rebuilt for each case. The file and folder paths are set or cleared together, so
    // whichever one a mode reads matches outputSet.
    Session::RemoveAllFiles();
    for (int i = 0; i < c.files; ++i) Session::AppendFiles({QString("/in/%1.mkv").arg(i)});
    Session::State().OutputFile = c.outputSet ? "/out/a.mkv" : "";
    Session::State().OutputFolder = c.outputSet ? "/out" : "";
    EXPECT_EQ(CheckStart(c.testTime, c.selected), c.expected);
  }
}

// A conversion never writes into the program's working folders, which go
// when it closes, as the tracks added from a CD lie there; a test's output
// goes to a working folder of its own anyway.
TEST_F(RunPartsTest, AConversionIsRefusedOutputsThatWouldGoWithTheWorkingFolders) {
  // The path comes back empty when the working folder cannot be made, hence the assertion.
  const QString working = Session::CreateTempFolder().Path;
  ASSERT_FALSE(working.isEmpty());
  const QString ripped = working + "/Intro.wav";
  // Touch takes a name relative to the test folder, so the folder and its slash are cut from the
  // front. This relies on the working folder lying inside the test folder.
  Touch(ripped.mid(Folder().size() + 1));
  const QString mine = Touch("music/song.wav");
  QDir().mkpath(Path("out"));
  // A ripped track written beside itself would land in the working folder. A test of the same
  // track, a chosen folder elsewhere, or a join into the user's own file is allowed. Even a
  // not-yet-made subfolder under the working folder is refused.
  struct Case {
    const char* name;
    Conversion::OutputMode mode;
    QStringList files;
    QString outputFile, outputFolder, testTime;
    StartRefusal expected;
  } cases[] = {
      {"a ripped track beside itself",
       OutputSourceFolders,
       {mine, ripped},
       "",
       "",
       "",
       StartRefusal::OutputInWorkingFolder},
      {"a test of it", OutputSourceFolders, {ripped}, "", "", "5", StartRefusal::None},
      {"ripped tracks into a chosen folder",
       OutputChosenFolder,
       {ripped},
       "",
       Path("out"),
       "",
       StartRefusal::None},
      {"a chosen folder that is a working one",
       OutputChosenFolder,
       {mine},
       "",
       working,
       "",
       StartRefusal::OutputInWorkingFolder},
      {"a file in a folder not made yet there",
       OutputOneFile,
       {mine},
       working + "/new/both.mkv",
       "",
       "",
       StartRefusal::OutputInWorkingFolder},
      {"joined into a file there",
       OutputJoined,
       {mine, ripped},
       working + "/joined.mkv",
       "",
       "",
       StartRefusal::OutputInWorkingFolder},
      {"ripped tracks joined into a file of the user's",
       OutputJoined,
       {ripped},
       Path("out/joined.mkv"),
       "",
       "",
       StartRefusal::None},
      {"the user's own files beside themselves",
       OutputSourceFolders,
       {mine},
       "",
       "",
       "",
       StartRefusal::None},
  };
  for (const Case& c : cases) {
    Conversion::State().Choices.OutputMode = c.mode;
    Session::SetFiles(c.files);
    Session::State().OutputFile = c.outputFile;
    Session::State().OutputFolder = c.outputFolder;
    // Selection 0 is always passed here, so the selection rule of the previous test never refuses
    // these cases.
    EXPECT_EQ(CheckStart(c.testTime, 0), c.expected) << c.name;
  }
}

// Each input of a run, and what the progress window shows for it; a test
// takes the selected file, or the first.
TEST_F(RunPartsTest, ARunTakesEachFileAloneAllTogetherOrTheOneATestRunsOn) {
  // Each case expects the input groups, the names shown in the progress window, and the index a
  // test runs on. Per-file modes give one group per file, shown in full, with index -1. Writing
  // one file gives a single group of all files and nothing shown.
  const QStringList files = {"/in/a.mkv", "/in/b.mkv", "/in/c.mkv"};
  Session::SetFiles(files);
  struct Case {
    Conversion::OutputMode mode;
    QString testTime;
    int selected;
    RunInputs expected;
  } cases[] = {
      {OutputSourceFolders, "", -1, {{{files[0]}, {files[1]}, {files[2]}}, files, -1}},
      {OutputChosenFolder, "", 2, {{{files[0]}, {files[1]}, {files[2]}}, files, -1}},
      {OutputOneFile, "", -1, {{files}, {}, -1}},
      {OutputOneFile, "5", 1, {{files}, {}, -1}},
      {OutputSourceFolders, "5", 1, {{{files[1]}}, {files[1]}, 1}},
      {OutputChosenFolder, "5", -1, {{{files[0]}}, {files[0]}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("mode %1, test \"%2\", selected %3")
                     .arg(c.mode)
                     .arg(c.testTime)
                     .arg(c.selected)
                     .toStdString());
    Conversion::State().Choices.OutputMode = c.mode;
    EXPECT_EQ(PlanInputs(c.testTime, c.selected), c.expected);
  }
  // Joining files alike runs on the concat list, written into a new temporary folder.
  Conversion::State().Choices.OutputMode = OutputJoined;
  // Joining is planned on real one-second audio files with a real ffprobe path set.
  FfmpegTools::State().FfprobePath = "/usr/bin/ffprobe";
  Session::RemoveAllFiles();
  for (const char* name : {"a.wav", "b.wav"}) {
    Session::AppendFiles({Path(name)});
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine", "-t", "1",
                                           Session::Files().last()}),
              0);
  }
  // The plan is a single group holding one file, a concat.txt that exists on disk, and no shown
  // names.
  const RunInputs joined = PlanInputs("", -1);
  ASSERT_EQ(joined.Failure, InputsFailure::None);
  ASSERT_EQ(joined.Inputs.size(), 1);
  ASSERT_EQ(joined.Inputs[0].size(), 1);
  EXPECT_TRUE(joined.Inputs[0][0].endsWith("/concat.txt"));
  EXPECT_TRUE(QFile::exists(joined.Inputs[0][0]));
  EXPECT_TRUE(joined.Shown.isEmpty());
}

// A name the tools would not take whole refuses the run, and the refusal
// names it: the first such file of those the run reads, or the output.
TEST_F(RunPartsTest, ARefusedNameIsTheOneTheRefusalNames) {
  // A folder name of 1021 characters, which the cases then extend with a file's own name.
  const QString longFolder = "/" + QString(1020, 'd');
  struct Case {
    const char* name;
    Conversion::OutputMode mode;
    QString testTime;
    QStringList files;
    RunInputs expected;
  } cases[] = {
      {"an option's name",
       OutputSourceFolders,
       "",
       {"/in/a.mkv", "-i.mkv", "b:c.mkv"},
       {.Failure = InputsFailure::NameNotForFfmpeg, .File = "-i.mkv"}},
      {"another protocol's name, in a test of it",
       OutputSourceFolders,
       "5",
       {"b:c.mkv"},
       {.Failure = InputsFailure::NameNotForFfmpeg, .File = "b:c.mkv"}},
      {"a picture's path the reader cuts",
       OutputJoined,
       "",
       {"/in/a.png", longFolder + "/b*.png"},
       {.Failure = InputsFailure::NameTooLongForPictures, .File = longFolder + "/b*.png"}},
      {"a picture output's path the writer cuts",
       OutputSourceFolders,
       "",
       {longFolder + "/a.mkv"},
       {.Failure = InputsFailure::NameTooLongForPictures, .File = longFolder + "/a.png"}},
  };
  // With the output extension set to png, each output is a picture. The fourth case's output name
  // is therefore its input with .png: ".../a.mkv" becomes ".../a.png".
  Conversion::State().Commands.At(TableRow::Output, TableColumn::Extension) = "png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Conversion::State().Choices.OutputMode = c.mode;
    Session::SetFiles(c.files);
    EXPECT_EQ(PlanInputs(c.testTime, -1), c.expected);
  }
}

// Each line is "file '<path>'". A single quote is written as '\'' and a backslash is kept as it
// is. Any name holding \n or \r makes the call return false.
TEST_F(RunPartsTest, ConcatListEscapesQuotesAndRefusesLineBreaks) {
  QByteArray text;
  ASSERT_TRUE(ConcatListText({"/a/b c.wav", "/a/it's.wav", "/a/ñ\\x.wav"}, text));
  EXPECT_EQ(text,
            QString("file '/a/b c.wav'\nfile '/a/it'\\''s.wav'\nfile '/a/ñ\\x.wav'\n").toUtf8());
  EXPECT_FALSE(ConcatListText({"/a/ok.wav", "/a/two\nlines.wav"}, text));
  EXPECT_FALSE(ConcatListText({"/a/cr\r.wav"}, text));
}

// Two one-second sines joined through ffmpeg's concat demuxer should last about 2 seconds, within
// 0.05. No file named x may appear in the test folder or the current folder, which shows the
// $(touch x) text was never run.
TEST_F(RunPartsTest, ConcatListJoinsOddlyNamedFilesThroughTheRealDemuxer) {
  const QStringList names = {"it's a $(touch x).wav", "b\\c ñ \"q\".wav"};
  for (const QString& name : names) {
    Session::AppendFiles({Path(name)});
    ASSERT_EQ(
        QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=d=1", Path(name)}),
        0);
  }
  ScriptedDialogs dialogs;
  // The list is written inside the program's working folders under appfiles/temp.
  const QString list = WriteConcatList().Path;
  ASSERT_FALSE(list.isEmpty());
  EXPECT_TRUE(list.startsWith(Folder() + "/appfiles/temp/"));
  const QString out = Path("joined.wav");
  ASSERT_EQ(
      QProcess::execute("ffmpeg", {"-v", "error", "-f", "concat", "-safe", "0", "-i", list, out}),
      0);
  QProcess probe;
  probe.start("ffprobe",
              {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", out});
  probe.waitForFinished();
  EXPECT_NEAR(probe.readAll().trimmed().toDouble(), 2.0, 0.05);
  EXPECT_FALSE(QFile::exists(Path("x")));
  EXPECT_FALSE(QFile::exists(QDir::currentPath() + "/x"));
}

// The demuxer opens each file of the list as ffmpeg opens an input: a
// picture named like a series beside that series is read itself.
TEST_F(RunPartsTest, ConcatListReadsAPictureNamedLikeASeriesItself) {
  // pic1.png is blue, while pic%d.png and song%20x.png are red. A red first pixel shows the
  // demuxer opened the named file itself, not the series that "pic%d" could describe.
  ASSERT_TRUE(Pictures::Make(Path("pic1.png"), "blue", "16x16"));
  ASSERT_TRUE(Pictures::Make(Path("pic%d.png"), "red", "32x24"));
  ASSERT_TRUE(Pictures::Make(Path("song%20x.png"), "red", "32x24"));
  for (const QString name : {"pic%d.png", "song%20x.png"}) {
    SCOPED_TRACE(name.toStdString());
    Session::SetFiles({Path(name)});
    ScriptedDialogs dialogs;
    const QString list = WriteConcatList().Path;
    ASSERT_FALSE(list.isEmpty());
    const QString out = Path("joined.bmp");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "concat", "-safe", "0", "-i",
                                           list, "-frames:v", "1", out}),
              0);
    const QString pixel = Pictures::FirstPixel(out);
    EXPECT_TRUE(Pictures::IsRed(pixel)) << pixel.toStdString();
  }
}

// UnjoinableFile returns the first name in list order holding a line break. "b\nc.wav" comes
// before "d\re.wav", so it is named. A list without one gives an empty string.
TEST_F(RunPartsTest, ConcatListWithALineBreakInANameNamesTheFileThatCannotBeJoined) {
  const QString broken = Touch("b\nc.wav");
  Session::AppendFiles({Touch("a.wav"), broken, Touch("d\re.wav")});
  EXPECT_EQ(UnjoinableFile(Session::Files()), broken);
  EXPECT_EQ(UnjoinableFile({Path("a.wav")}), QString());
  ScriptedDialogs dialogs;  // none expected: the window that asked says why
  // The name is checked before any working folder is made, so appfiles/temp must not exist
  // afterwards.
  EXPECT_EQ(WriteConcatList(),
            (ConcatListWrite{.Failure = ConcatListFailure::NameHoldsLineBreak, .File = broken}));
  EXPECT_FALSE(QDir(Path("appfiles/temp")).exists());  // no working folder was made for it
}

// Without a working folder the list has no place: the folder that could not
// be made is named, not a list that never had a folder.
TEST_F(RunPartsTest, ConcatListWithoutAWorkingFolderNamesTheFolder) {
  // A plain file takes the appfiles/temp name, so no working folder can be made under it. The
  // expected failure names the folder that was wanted: appfiles/temp/<process id>/temp.
  Session::AppendFiles({Touch("a.wav")});
  WriteFile("appfiles/temp", "a file where the working folders go");
  ScriptedDialogs dialogs;  // none expected
  const QString own = QString::number(QCoreApplication::applicationPid());
  EXPECT_EQ(WriteConcatList(), (ConcatListWrite{.Failure = ConcatListFailure::FolderNotMade,
                                                .File = Path("appfiles/temp/" + own + "/temp")}));
}

// Tracks are named after the target with "_audio" and "_video" added, and both tracks take the
// same free number. Here clip_video.mp4 is taken and "clip (2)_audio.mp4" is a folder, so both
// move to "(3)", and the old clip_video.mp4 keeps "old".
TEST_F(RunPartsTest, MoveTracksNamesTracksAfterTheTargetAndSkipsTakenNames) {
  const QString audio = Touch("t/aucod.mp4", "a");
  const QString video = Touch("t/vicod.mp4", "v");
  Touch("out/clip_video.mp4", "old");
  QDir().mkpath(Path("out/clip (2)_audio.mp4"));  // a folder takes a name too
  EXPECT_EQ(MoveTracks(audio, video, Path("out/clip.mp4")),
            (QStringList{Path("out/clip (3)_audio.mp4"), Path("out/clip (3)_video.mp4")}));
  EXPECT_EQ(Read(Path("out/clip (3)_video.mp4")), "v");
  EXPECT_EQ(Read(Path("out/clip_video.mp4")), "old");

  const QString single = Touch("t/vicod.mkv", "v");
  Touch("out/one.mkv", "old");
  // A lone video track takes the target's own name. one.mkv is taken, so it becomes "one (2).mkv".
  EXPECT_EQ(MoveTracks(QString(), single, Path("out/one.mkv")),
            QStringList{Path("out/one (2).mkv")});
  // A missing track and no second one give an empty list.
  EXPECT_EQ(MoveTracks(Path("t/missing.mkv"), QString(), Path("out/two.mkv")), QStringList());

  // When the second track cannot move, the first goes back: half a result is none.
  const QString lone = Touch("t/aucod.mkv", "a");
  // The video track is missing, so the audio already moved is put back under its own name, and the
  // call returns empty.
  EXPECT_EQ(MoveTracks(lone, Path("t/missing.mkv"), Path("out/half.mkv")), QStringList());
  EXPECT_EQ(Read(lone), "a");
  EXPECT_FALSE(QFile::exists(Path("out/half_audio.mkv")));
}

// The second argument says whether the output was written. When it is false nothing moves. The
// returned list holds the files that could not be trashed, so it is empty when all went.
TEST_F(RunPartsTest, SourcesGoToTheTrashOnlyAfterTheOutputWasWritten) {
  const QString a = Touch("in/a.wav");
  const QString b = Touch("in/b.wav");
  EXPECT_EQ(TrashSources({a, b}, false), QStringList());
  EXPECT_TRUE(QFile::exists(a));
  EXPECT_TRUE(QFile::exists(b));
  EXPECT_EQ(TrashSources({a, b}, true), QStringList());
  EXPECT_FALSE(QFile::exists(a));
  EXPECT_FALSE(QFile::exists(b));
  EXPECT_TRUE(QFile::exists(TrashFiles() + "/a.wav"));
  EXPECT_TRUE(QFile::exists(TrashFiles() + "/b.wav"));
}

// An old file is replaced, and moved to the trash, only when the desired name is a regular file,
// is not another input, and the new output is not empty. Otherwise the call returns NotNeeded and
// both stay.
TEST_F(RunPartsTest, ReplaceTrashesOnlyARegularFileThatIsNoOtherInput) {
  struct Case {
    const char* name;
    bool folder;        // the desired name is taken by a folder
    bool waitingInput;  // the desired file is an input still in the list
    bool emptyOutput;
    Replacement done;
  };
  const Case cases[] = {
      {"file", false, false, false, Replacement::Replaced},
      {"folder", true, false, false, Replacement::NotNeeded},
      {"waiting", false, true, false, Replacement::NotNeeded},
      {"empty-output", false, false, true, Replacement::NotNeeded},
  };
  for (const Case& c : cases) {
    const QString desired = Path(QString("r/%1/clip.avi").arg(c.name));
    const QString output =
        Touch(QString("r/%1/clip (2).avi").arg(c.name), c.emptyOutput ? "" : "new");
    if (c.folder)
      QDir().mkpath(desired);
    else
      Touch(QString("r/%1/clip.avi").arg(c.name), "old");
    // The "waiting" case names the desired file through "../", which still counts as the same file
    // as the input.
    const QStringList others = c.waitingInput
                                   ? QStringList{Path(QString("r/%1/../%1/clip.avi").arg(c.name))}
                                   : QStringList{Path("r/other.avi")};
    EXPECT_EQ(ReplaceExisting(output, desired, others), c.done) << c.name;
    if (c.done == Replacement::Replaced) {
      EXPECT_EQ(Read(desired), "new") << c.name;
      EXPECT_FALSE(QFile::exists(output)) << c.name;
      EXPECT_EQ(Read(TrashFiles() + "/clip.avi"), "old") << c.name;
    } else {
      EXPECT_TRUE(QFile::exists(output)) << c.name;
      EXPECT_EQ(QFileInfo(desired).isDir(), c.folder) << c.name;
      if (!c.folder) {
        EXPECT_EQ(Read(desired), "old") << c.name;
      }
    }
  }
}

// The desired name is free, so the output is simply renamed and the trash stays missing or empty.
// Replacing a file by itself is NotNeeded.
TEST_F(RunPartsTest, ReplaceTakesAFreedNameWithoutTrashingAnything) {
  const QString output = Touch("r/clip (2).avi", "new");
  EXPECT_EQ(ReplaceExisting(output, Path("r/clip.avi"), {}), Replacement::Replaced);
  EXPECT_EQ(Read(Path("r/clip.avi")), "new");
  EXPECT_FALSE(QDir(TrashFiles()).exists() && !QDir(TrashFiles()).isEmpty());
  EXPECT_EQ(ReplaceExisting(Path("r/clip.avi"), Path("r/clip.avi"), {}), Replacement::NotNeeded);
}

// A trash that cannot be made (its folder's name is taken by a file) takes nothing.
TEST_F(RunPartsTest, FilesTheTrashCannotTakeStayAndAreNamed) {
  // A plain file takes the Trash folder's name under the test's data home, so no trash can be
  // made.
  Touch("env/XDG_DATA_HOME/Trash", "not a folder");
  const QString a = Touch("in/a.wav", "a");
  const QString b = Touch("in/b.wav", "b");
  // Both files that stay are named. "gone.wav", which never existed, is not reported.
  EXPECT_EQ(TrashSources({a, Path("in/gone.wav"), b}, true), (QStringList{a, b}));
  EXPECT_EQ(Read(a), "a");
  EXPECT_EQ(Read(b), "b");

  const QString output = Touch("r/clip (2).avi", "new");
  const QString desired = Touch("r/clip.avi", "old");
  // The old file cannot go to the trash, so both files keep their contents and the call returns
  // OldFileKept.
  EXPECT_EQ(ReplaceExisting(output, desired, {}), Replacement::OldFileKept);
  EXPECT_EQ(Read(desired), "old");
  EXPECT_EQ(Read(output), "new");
}

// Two decimals with ties to even: 0.125 gives "0.12" and 0.375 gives "0.38" (both exact in binary,
// so they are true ties). Trailing zeros go: 5.0 gives "5", 1.5 gives "1.5", and 2.999 rounds to
// "3".
TEST_F(RunPartsTest, MegabytesRoundHalfToEvenWithoutTrailingZeros) {
  const std::pair<double, const char*> cases[] = {
      {5.0, "5"},      {0.0, "0"},   {1.5, "1.5"},           {0.125, "0.12"},
      {0.375, "0.38"}, {2.999, "3"}, {1234.5678, "1234.57"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(MegabytesText(value), text) << value;
}

// The second argument acts as seconds. 5 MB in 20 seconds is 5 / 20 × 60 = 15 MB per minute. With
// 0 seconds the rate is left out rather than divided by zero, and 0 bytes over 2 seconds gives
// 0MB/min.
TEST_F(RunPartsTest, TestReportGivesSizeAndRateAndNeverDividesByZero) {
  // 5 × 1024 × 1024 = 5242880 bytes, shown as "5MB", so a megabyte here is 1024 × 1024 bytes.
  const qint64 fiveMegabytes = 5 * 1024 * 1024;
  EXPECT_EQ(TestReportText(fiveMegabytes, 20, "¿Reproducir el archivo?"),
            "Prueba finalizada\nTamaño de archivo: 5MB (15MB/min)\n¿Reproducir el archivo?");
  EXPECT_EQ(TestReportText(fiveMegabytes, 0, "¿Ver archivos?"),
            "Prueba finalizada\nTamaño de archivo: 5MB\n¿Ver archivos?");
  EXPECT_EQ(TestReportText(0, 2, "q"), "Prueba finalizada\nTamaño de archivo: 0MB (0MB/min)\nq");
}

}  // namespace
