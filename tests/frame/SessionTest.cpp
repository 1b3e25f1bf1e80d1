/*
 * Tests how the session moves between process-wide state, the menu and the config file, and how
 * the start-up windows and the close of the main window use it. Tool paths, language, run options
 * and ffmpeg capability lists live in shared `State()` objects. Each test sets them, calls
 * `Lifecycle::WriteConfig`, `ReadConfig` or `StartupWindows::Run`, then checks the file or the
 * state. Failures come back as `ConfigResult` values, and only the main window turns them into
 * messages. `SetUp` clears the shared state first, because it outlives each test.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include "RecordBytes.h"
#include "TestEnv.h"
#include "core/app/Lifecycle.h"
#include "core/convert/Conversion.h"
#include "core/convert/ConversionState.h"
#include "core/devices/CdRipper.h"
#include "core/devices/Recorder.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/ConfigRecord.h"
#include "core/ground/FileServices.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"
#include "core/lang/Lang.h"
#include "gui/app/MainWindow.h"
#include "gui/app/StartupWindows.h"
#include "gui/app/ToolPathsWindow.h"

namespace {

class SessionTest : public TestEnv {
 protected:
  // Tool paths, buffer size, language and capability lists are shared across tests. Clearing them
  // keeps one test's paths out of the next one's `FindMissingTools` or config contents.
  void SetUp() override {
    TestEnv::SetUp();
    // The chained assignment empties all four tool paths in one statement.
    FfmpegTools::State().FfmpegPath = FfmpegTools::State().FfplayPath =
        FfmpegTools::State().FfprobePath = CdRipper::State().Cdda2wavPath = "";
    Recorder::State().RecBufferSizeMB = "";
    Lang::State().LanguageName = "";
    FormatEditor::ResetCapabilityLists();
  }
  // The app files folder is made first because writing `ConfigPath()` needs it. A failing
  // `ASSERT_EQ` here only returns from this helper, so the calling test goes on.
  void WriteConfig(const ConfigRecord& record) {
    QDir().mkpath(ProgramFolder::AppFiles());
    ASSERT_EQ(RecordFile::Write(Lifecycle::ConfigPath(), record), RecordFile::Result::Ok);
  }
};

TEST_F(SessionTest, ToolPathsInsideTheProgramFolderAreStoredRelative) {
  // A path is stored relative only when it starts with `p` followed by a slash. For example, `p +
  // "/tools/ffmpeg"` becomes `"tools/ffmpeg"`, while `p + "2/ffmpeg"` and `"/opt" + p + "/ffmpeg"`
  // stay whole. Resolving undoes this, and an empty path stays empty both ways.
  const QString p = Folder();
  struct Case {
    QString full, stored;
  } cases[] = {
      {p + "/tools/ffmpeg", "tools/ffmpeg"},
      {"/usr/bin/ffmpeg", "/usr/bin/ffmpeg"},
      {p + "2/ffmpeg", p + "2/ffmpeg"},                  // a sibling folder sharing the prefix
      {"/opt" + p + "/ffmpeg", "/opt" + p + "/ffmpeg"},  // the folder not at the start
      {"/ffmpeg", "/ffmpeg"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Session::StoreAppPath(c.full), c.stored) << c.full.toStdString();
    EXPECT_EQ(Session::ResolveAppPath(c.stored), c.full) << c.stored.toStdString();
  }
  // Resolving also folds the doubled slash, so `"bin//ffmpeg"` becomes `p + "/bin/ffmpeg"`.
  EXPECT_EQ(Session::ResolveAppPath("bin//ffmpeg"), p + "/bin/ffmpeg");
}

// On writing, the paths under `Folder()` lose that prefix. On reading, they get it back, and the
// menu checks follow the stored flags.
TEST_F(SessionTest, ConfigRoundTripsThroughTheOwnersAndTheMenu) {
  MainWindow main;
  FfmpegTools::State().FfmpegPath = Folder() + "/bin/ffmpeg";
  FfmpegTools::State().FfplayPath = "/usr/bin/ffplay";
  FfmpegTools::State().FfprobePath = Folder() + "/bin/ffprobe";
  CdRipper::State().Cdda2wavPath = "/usr/bin/cdda2wav";
  Lang::State().LanguageName = "<English>";
  Recorder::State().RecBufferSizeMB = "32";
  FormatEditor::State().FfmpegListsStale = true;
  FormatEditor::State().Capabilities.MuxerFormats = {1, {"mp4", "matroska"}};
  main.twoPassAction->setChecked(true);
  main.replaceFilesAction->setChecked(true);
  Lifecycle::WriteConfig();

  ConfigRecord stored;
  ASSERT_EQ(RecordFile::Read(Lifecycle::ConfigPath(), stored), RecordFile::Result::Ok);
  EXPECT_EQ(stored.FfmpegPath, "bin/ffmpeg");
  EXPECT_EQ(stored.FfplayPath, "/usr/bin/ffplay");
  EXPECT_TRUE(stored.TwoPass);
  // `deleteOriginalsAction` was never checked, so the stored flag is false.
  EXPECT_FALSE(stored.DeleteOriginals);
  EXPECT_TRUE(stored.ReplaceFiles);

  // The values are emptied and `twoPassAction` is unchecked before reading, so the later checks
  // prove they came from the file.
  FfmpegTools::State().FfmpegPath = FfmpegTools::State().FfplayPath = "";
  FormatEditor::ResetCapabilityLists();
  main.twoPassAction->setChecked(false);
  Lifecycle::ReadConfig();
  EXPECT_EQ(FfmpegTools::State().FfmpegPath, Folder() + "/bin/ffmpeg");
  EXPECT_EQ(FfmpegTools::State().FfplayPath, "/usr/bin/ffplay");
  EXPECT_EQ(FormatEditor::State().Capabilities.MuxerFormats,
            (DynArray<QString>{1, {"mp4", "matroska"}}));
  EXPECT_TRUE(FormatEditor::State().FfmpegListsStale);
  EXPECT_TRUE(main.twoPassAction->isChecked());
  EXPECT_FALSE(main.deleteOriginalsAction->isChecked());
}

// Without a main window the stored run options still reach the conversion,
// and the conversion's options are what gets stored.
TEST_F(SessionTest, RunOptionsGoBetweenTheConfigAndTheConversionWithoutAWindow) {
  // `Choices` starts empty, so whatever is set afterwards can only come from the record.
  Conversion::State().Choices = {};
  ConfigRecord record;
  record.TwoPass = true;
  record.ReplaceFiles = true;
  WriteConfig(record);
  int shown = 0;
  // The counter proves `ReadConfig` emits `ConfigApplied` exactly once, even with no window
  // listening.
  const QMetaObject::Connection listener = QObject::connect(
      &Session::Events(), &Session::SessionEvents::ConfigApplied, [&] { ++shown; });
  Lifecycle::ReadConfig();
  QObject::disconnect(listener);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Conversion::State().Choices.TwoPass);
  EXPECT_FALSE(Conversion::State().Choices.DeleteOriginals);
  EXPECT_TRUE(Conversion::State().Choices.ReplaceFiles);

  // The choices are changed after reading. What gets stored then follows `Conversion` state, and
  // the unchanged `ReplaceFiles` stays true.
  Conversion::State().Choices.TwoPass = false;
  Conversion::State().Choices.DeleteOriginals = true;
  Lifecycle::WriteConfig();
  ConfigRecord stored;
  ASSERT_EQ(RecordFile::Read(Lifecycle::ConfigPath(), stored), RecordFile::Result::Ok);
  EXPECT_FALSE(stored.TwoPass);
  EXPECT_TRUE(stored.DeleteOriginals);
  EXPECT_TRUE(stored.ReplaceFiles);
  // `Choices` is shared, so it is emptied again for later tests.
  Conversion::State().Choices = {};
}

TEST_F(SessionTest, AFileWithOnlyTheFiveTextsLeavesTheRestEmpty) {
  MainWindow main;
  // The option is checked beforehand so that the final check shows a file without flags unchecking
  // it.
  main.deleteOriginalsAction->setChecked(true);
  QByteArray bytes;
  for (const char* text : {"ffmpeg", "", "", "", "<Spanish>"}) {
    // Each text is written as its length in one byte, a zero byte, then its characters. For
    // example, `"ffmpeg"` gives length 6, a zero, and six letters.
    bytes += char(strlen(text)) + QByteArray(1, 0) + text;
  }
  WriteFile("appfiles/config.qcf", bytes);
  Lifecycle::ReadConfig();
  // The stored `"ffmpeg"` is relative, so it resolves under `Folder()`.
  EXPECT_EQ(FfmpegTools::State().FfmpegPath, Folder() + "/ffmpeg");
  EXPECT_EQ(Lang::State().LanguageName, "<Spanish>");
  EXPECT_TRUE(FormatEditor::State().Capabilities.AudioEncoders.IsEmpty());
  EXPECT_FALSE(FormatEditor::State().FfmpegListsStale);
  EXPECT_FALSE(main.deleteOriginalsAction->isChecked());
  EXPECT_EQ(Recorder::State().RecBufferSizeMB, "");
}

// The `TwoPass` flag byte is written as 2. Only a stored 1 checks an option, so `twoPassAction`
// stays unchecked while `DeleteOriginals`, stored true, is checked.
TEST_F(SessionTest, OnlyAStoredOneChecksAnOption) {
  MainWindow main;
  ConfigRecord record;
  record.DeleteOriginals = true;
  QDir().mkpath(ProgramFolder::AppFiles());
  ASSERT_EQ(RecordFile::WriteBytes(Lifecycle::ConfigPath(),
                                   WithFlagByte(record, &ConfigRecord::TwoPass, 2)),
            RecordFile::Result::Ok);
  Lifecycle::ReadConfig();
  EXPECT_FALSE(main.twoPassAction->isChecked());
  EXPECT_TRUE(main.deleteOriginalsAction->isChecked());
}

TEST_F(SessionTest, ACorruptConfigIsReportedAndChangesNothing) {
  MainWindow main;
  main.twoPassAction->setChecked(true);
  FfmpegTools::State().FfmpegPath = "/kept/ffmpeg";
  // The first list claims two billion elements.
  QByteArray bytes = QByteArray::fromHex(
      "0200"
      "6666"
      "0000"
      "0000"
      "0000"
      "0000"
      "01"
      "0100"
      "00000080"
      "01000000");
  WriteFile("appfiles/config.qcf", bytes);
  // No message is expected. The failure comes back as a value naming the file, and the earlier
  // path and check stay as they were.
  ScriptedDialogs none;  // the window side has the words
  EXPECT_EQ(Lifecycle::ReadConfig(),
            (Lifecycle::ConfigResult{Lifecycle::ConfigFailure::NotRead, "config.qcf"}));
  EXPECT_EQ(FfmpegTools::State().FfmpegPath, "/kept/ffmpeg");
  EXPECT_TRUE(main.twoPassAction->isChecked());
}

TEST_F(SessionTest, ADamagedConfigIsKeptBesideTheNewOneOnceAndNeverReplacesAKeptOne) {
  // The first list claims two billion elements.
  const QByteArray damaged = QByteArray::fromHex(
      "0000000000000000000000"
      "0100"
      "00000080");
  const QString config = WriteFile("appfiles/config.qcf", damaged);
  const QString kept = config + ".damaged";
  // A file that cannot be opened yields `"(missing)"`, so an absent file never equals real
  // contents.
  const auto contents = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  };
  {
    MainWindow main;
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    {
      // No language is known yet, so `Load` opens the chooser, and the closer dismisses it.
      ModalCloser closer;  // no language is known: the chooser comes up
      main.Load();
    }
    EXPECT_EQ(dialogs.Messages(), QStringList{"No se pudo leer el archivo config.qcf"});
    EXPECT_EQ(dialogs.Shown()[0].style,
              (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Stop}));
    // Reading only reports the damage. The damaged file is moved aside only when config is written
    // at close.
    EXPECT_EQ(contents(config), damaged) << "nothing changes before the exit";
    main.twoPassAction->setChecked(true);
    main.show();
    EXPECT_TRUE(main.close());
  }
  // Closing writes a readable config and keeps the damaged bytes in `config.qcf.damaged`.
  EXPECT_EQ(contents(kept), damaged);
  ConfigRecord stored;
  ASSERT_EQ(RecordFile::Read(config, stored), RecordFile::Result::Ok);
  EXPECT_TRUE(stored.TwoPass);

  // A later exit has a good file to replace: nothing more is kept.
  Lifecycle::WriteConfig();
  // The later write replaced a good file, so the only damaged file is still the first one kept.
  EXPECT_EQ(FileServices::ListFiles(ProgramFolder::AppFiles(), {"damaged"}), QStringList{kept});

  // Damaged again: this one is kept too, and the first stays as it was.
  const QByteArray again = QByteArray::fromHex(
      "0500"
      "61");
  WriteFile("appfiles/config.qcf", again);
  ScriptedDialogs none;
  Lifecycle::WriteConfig();
  EXPECT_EQ(contents(kept), damaged);
  // The first kept name is taken, so the second damaged file goes to `"config.qcf (2).damaged"`,
  // and the first keeps its bytes.
  EXPECT_EQ(contents(ProgramFolder::AppFiles("config.qcf (2).damaged")), again);
  EXPECT_EQ(RecordFile::Read(config, stored), RecordFile::Result::Ok);
}

// Writing config.qcf tells what fell short and the file the words name, and
// says nothing itself; the main window says it as it closes.
TEST_F(SessionTest, AConfigNotWrittenIsReturnedWithTheFileToName) {
  using Lifecycle::ConfigFailure;
  // Each case arranges the folder, then compares what `WriteConfig` returns. A pending first run
  // returns success but writes nothing.
  const struct {
    const char* what;
    std::function<void()> arrange;
    Lifecycle::ConfigResult expected;
  } cases[] = {
      {"written", [] {}, {}},
      {"a first run's windows still open", [] { Session::State().FirstRunUnfinished = true; }, {}},
      {"a file where the data folder must go",
       [this] { WriteFile("appfiles", "x"); },
       {ConfigFailure::FolderNotMade, "appfiles"}},
      {"a folder named config.qcf",
       [] { QDir().mkpath(Lifecycle::ConfigPath()); },
       {ConfigFailure::NotWritten, "config.qcf"}},
  };
  for (const auto& c : cases) {
    // Both a file and a folder named `appfiles` are removed, and the flag is cleared, so cases do
    // not see each other's arrangement.
    QFile::remove(Folder() + "/appfiles");
    QDir(Folder() + "/appfiles").removeRecursively();
    Session::State().FirstRunUnfinished = false;
    c.arrange();
    ScriptedDialogs none;
    EXPECT_EQ(Lifecycle::WriteConfig(), c.expected) << c.what;
    // `config.qcf` exists only after a successful result with no first run pending.
    EXPECT_EQ(QFileInfo(Lifecycle::ConfigPath()).isFile(),
              c.expected == Lifecycle::ConfigResult{} && !Session::State().FirstRunUnfinished)
        << c.what;
  }
  // `FirstRunUnfinished` is shared, so it is reset for later tests.
  Session::State().FirstRunUnfinished = false;
}

TEST_F(SessionTest, WritingWhereTheDataFolderCannotBeMadeSaysSoAndWritesNothing) {
  WriteFile("appfiles", "a regular file where the data folder must go");
  MainWindow main;
  main.show();
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  // `close` still succeeds after a failed write. The only sign of the failure is the message.
  EXPECT_TRUE(main.close());
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se pudo crear el directorio appfiles"});
}

TEST_F(SessionTest, WritingOverAFolderNamedConfigSaysSo) {
  QDir().mkpath(Lifecycle::ConfigPath());
  MainWindow main;
  main.show();
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  EXPECT_TRUE(main.close());
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se pudo escribir el archivo config.qcf"});
}

TEST_F(SessionTest, TheToolsMissingAtTheirPathsAreFound) {
  // The file is never made executable, yet it counts as found. A tool is missing only when its
  // path is empty, absent, or a folder.
  const QString tool = WriteFile("tools/tool", "#!/bin/sh\n");
  const QString gone = Folder() + "/tools/gone";
  struct Case {
    QString ffmpeg, ffplay, ffprobe;
    Lifecycle::MissingTools expected;
  } cases[] = {
      {tool, tool, tool, {}},
      {gone, tool, "", {.Ffmpeg = true, .Ffprobe = true}},
      {"", gone, tool, {.Ffmpeg = true, .Ffplay = true}},
      {Folder() + "/tools", tool, gone, {.Ffmpeg = true, .Ffprobe = true}},  // a folder is no tool
  };
  for (const Case& c : cases) {
    FfmpegTools::State().FfmpegPath = c.ffmpeg;
    FfmpegTools::State().FfplayPath = c.ffplay;
    FfmpegTools::State().FfprobePath = c.ffprobe;
    ScriptedDialogs none;
    EXPECT_EQ(Lifecycle::FindMissingTools(), c.expected)
        << c.ffmpeg.toStdString() << " " << c.ffplay.toStdString() << " "
        << c.ffprobe.toStdString();
  }
}

// A first run looks for the tools in the program folder, then on PATH, and
// names only those it cannot find before the tool-paths window and the about box.
TEST_F(SessionTest, FirstRunFindsTheToolsThenShowsChooserToolPathsAndAbout) {
  // `ffprobe` beside the program is made executable, so the search there can take it over the copy
  // on PATH.
  const QString beside = WriteFile("tools/ffprobe", "#!/bin/sh\n");
  QFile::setPermissions(beside, QFile::permissions(beside) | QFile::ExeOwner);
  QTemporaryDir systemBin;
  for (const char* name : {"ffmpeg", "ffprobe"}) {
    // The links point at this machine's own `ffmpeg` and `ffprobe`. If either is not on PATH,
    // `findExecutable` gives an empty path and the link fails.
    ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable(name), systemBin.filePath(name)));
  }
  const QByteArray path = qgetenv("PATH");
  // PATH is narrowed to the linked folder, so `ffplay` cannot be found. The old value is restored
  // after the run.
  qputenv("PATH", systemBin.path().toUtf8());
  MainWindow main;
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  QStringList order;
  QString shownFfmpeg;
  QPoint chooserOffCentre;
  {
    // The closer records each modal window's name in order. It also records the chooser's offset
    // from the centre of its screen and the `ffmpeg` path the tool-paths window shows.
    ModalCloser closer([&](QWidget* window) {
      order << window->objectName();
      if (window->objectName() == "Form13") {
        chooserOffCentre =
            window->frameGeometry().center() - window->screen()->availableGeometry().center();
      }
      if (auto* tools = qobject_cast<ToolPathsWindow*>(window))
        shownFfmpeg = tools->ffmpegPath->text();
    });
    StartupWindows::Run(&main);
  }
  qputenv("PATH", path);
  EXPECT_EQ(order, (QStringList{"Form13", "Form9", "Form16"}));
  // A Manhattan distance of at most 8 pixels allows for frame rounding.
  EXPECT_LE(chooserOffCentre.manhattanLength(), 8)
      << "the language chooser is centred on the screen";
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se encuentra ffplay"});
  EXPECT_EQ(FfmpegTools::State().FfmpegPath, systemBin.filePath("ffmpeg"));
  EXPECT_EQ(shownFfmpeg, systemBin.filePath("ffmpeg"));
  EXPECT_EQ(FfmpegTools::State().FfprobePath, beside) << "the program folder comes before PATH";
  EXPECT_EQ(FfmpegTools::State().FfplayPath, "");
  EXPECT_EQ(CdRipper::State().Cdda2wavPath, "");
  // A first run marks the ffmpeg lists stale. A later run, as checked below, does not.
  EXPECT_TRUE(FormatEditor::State().FfmpegListsStale);
  EXPECT_TRUE(main.isVisible());
}

TEST_F(SessionTest, AFirstRunWithoutToolsNamesEachMissingOne) {
  const QByteArray path = qgetenv("PATH");
  // PATH points at a folder that does not exist, so every lookup there fails. Each missing tool is
  // then named in order: `ffmpeg`, `ffplay`, `ffprobe`.
  qputenv("PATH", (Folder() + "/empty").toUtf8());
  MainWindow main;
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage().ExpectMessage().ExpectMessage();
  {
    ModalCloser closer;
    StartupWindows::Run(&main);
  }
  qputenv("PATH", path);
  EXPECT_EQ(dialogs.Messages(), (QStringList{"No se encuentra ffmpeg", "No se encuentra ffplay",
                                             "No se encuentra ffprobe"}));
  EXPECT_EQ(FfmpegTools::State().FfmpegPath, "");
}

// The start-up steps themselves show nothing; the windows a first run needs
// are the window side's.
TEST_F(SessionTest, TheStartUpStepsShowNoWindowAndTellAFirstRun) {
  ScriptedDialogs dialogs;
  ModalCloser closer;
  // `Startup` succeeds and opens no modal window. `IsFirstRun` stays true until a config file
  // exists.
  EXPECT_EQ(Lifecycle::Startup(), Lifecycle::ConfigResult{});
  EXPECT_TRUE(closer.Closed().isEmpty());
  EXPECT_TRUE(Lifecycle::IsFirstRun());
  WriteConfig(ConfigRecord());
  EXPECT_FALSE(Lifecycle::IsFirstRun());
}

TEST_F(SessionTest, AnExistingConfigWithoutALanguageShowsOnlyTheChooser) {
  MainWindow main;
  WriteConfig(ConfigRecord());
  ScriptedDialogs dialogs;
  QStringList order;
  {
    ModalCloser closer([&](QWidget* window) { order << window->objectName(); });
    StartupWindows::Run(&main);
  }
  // A config exists, so only the language chooser is shown, not the tool paths or the about box.
  EXPECT_EQ(order, QStringList{"Form13"});
  EXPECT_FALSE(FormatEditor::State().FfmpegListsStale);
}

TEST_F(SessionTest, ALaterRunShowsNothing) {
  MainWindow main;
  ConfigRecord record;
  record.LanguageName = "<Spanish>";
  WriteConfig(record);
  ScriptedDialogs dialogs;
  ModalCloser closer;
  StartupWindows::Run(&main);
  EXPECT_TRUE(closer.Closed().isEmpty());
}

TEST_F(SessionTest, ClosingTheMainWindowDeletesItsTempFolderAndWritesConfig) {
  const QString working = Session::CreateTempFolder().Path;
  ASSERT_FALSE(working.isEmpty());
  // `WriteFile` takes paths relative to `Folder()`, hence the prefix and its slash are cut off.
  WriteFile(working.mid(Folder().size() + 1) + "/part.wav", "x");
  MainWindow main;
  main.show();
  main.deleteOriginalsAction->setChecked(true);
  EXPECT_TRUE(main.close());
  // The close removes the folder that holds the working folder, not just the working folder
  // itself.
  EXPECT_FALSE(FileServices::FolderExists(QFileInfo(working).path()));
  ConfigRecord stored;
  ASSERT_EQ(RecordFile::Read(Lifecycle::ConfigPath(), stored), RecordFile::Result::Ok);
  EXPECT_TRUE(stored.DeleteOriginals);
}

}  // namespace
