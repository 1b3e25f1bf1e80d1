/*
 * Checks DataFolderManager, which lists the files of one extension in a folder, and the
 * FileManagerActions and FileManagerWindow built on it. Prepare sets the folder, extension and
 * mode that ListEntries, EntryPath, EditAvailable and the file actions then use. The core actions
 * ask for names and answers through callbacks and return a FileChange without showing anything.
 * FileManagerActions wraps them with dialogs, which ScriptedDialogs answers here. ShowFileManager
 * shows the window; asked to wait, it returns the picked path once the window is gone.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>

#include "FileSizeLimit.h"
#include "HangGuard.h"
#include "TestEnv.h"
#include "core/frame/DataFolderManager.h"
#include "core/ground/EditProfileRec.h"
#include "core/ground/ExtCodecDef.h"
#include "core/ground/FilterDef.h"
#include "core/ground/FormatProfile.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"
#include "core/lang/Lang.h"
#include "gui/frame/FileManagerActions.h"
#include "gui/frame/FileManagerWindow.h"

namespace {

using Dialogs::Kind;

// Only true while a manager window exists and is visible. When and WhenReady use it to act once
// the window is up.
bool ManagerShown() {
  return FileManagerWindow::Instance() && FileManagerWindow::Instance()->isVisible();
}

// Formats and Filters are the app-files folders for format profiles and filters, set for each test
// after TestEnv prepares its folder.
class DataFolderManagerTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Formats = ProgramFolder::AppFiles("formats");
    Filters = ProgramFolder::AppFiles("filters");
  }
  // Writes a file under appfiles with the content "x" unless other bytes are given, and returns
  // its path.
  QString Put(const QString& relative, const QByteArray& bytes = "x") {
    return WriteFile("appfiles/" + relative, bytes);
  }
  // A file that cannot be opened reads as "<missing>". A missing file then differs from every
  // expected content, the empty one too.
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // The text an input dialog proposed to the user.
  static QString DefaultOf(const Dialogs::Request& request) { return request.defaultText; }

  QString Formats;
  QString Filters;
};

TEST_F(DataFolderManagerTest, TheListShowsTheSpecialEntryThenTheFilesOfTheExtension) {
  Put("formats/b.qfm");
  Put("formats/a.qfm");
  Put("formats/.qfm");   // the nameless file: shown as <Manual>
  Put("formats/c.QFM");  // another name here, which no editor would open
  Put("formats/d.qfl");
  Put("filters/f.qfl");

  // Prepare sets the folder, extension and mode that every later DataFolderManager call in this
  // test uses.
  DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Open);
  // "<Manual>" comes first, then the names without their extension. c.QFM and d.qfl are left out
  // because only the exact extension counts.
  EXPECT_EQ(DataFolderManager::ListEntries(), (QStringList{"<Manual>", "a", "b"}));
  // The special entry is matched without regard to case, both as a test and when turned into the
  // nameless file's path.
  EXPECT_TRUE(DataFolderManager::IsSpecialEntry("<manual>"));
  EXPECT_EQ(DataFolderManager::EntryPath("<MANUAL>"), Formats + "/.qfm");
  EXPECT_EQ(DataFolderManager::EntryPath("a"), Formats + "/a.qfm");

  DataFolderManager::Prepare(Filters, "qfl", DataFolderManager::Mode::Open);
  // This filters list has no special entry, so "<Manual>" is just a name here and maps to
  // "<Manual>.qfl".
  EXPECT_EQ(DataFolderManager::ListEntries(), QStringList{"f"});
  EXPECT_FALSE(DataFolderManager::IsSpecialEntry("<Manual>"));
  EXPECT_EQ(DataFolderManager::EntryPath("<Manual>"), Filters + "/<Manual>.qfl");
}

// Digits compare by value (a2 before a10, "(2)" before "(10)") and letters without regard to case,
// so "Alpha (10)" follows "alpha (2)".
TEST_F(DataFolderManagerTest, NamesAreSortedAsPeopleReadThem) {
  for (const char* name : {"alpha (2)", "a10", "Beta", "alpha", "a2", "beta 1", "Alpha (10)"}) {
    Put(QString("formats/%1.qfm").arg(name));
  }
  DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Open);
  EXPECT_EQ(
      DataFolderManager::ListEntries(),
      (QStringList{"<Manual>", "a2", "a10", "alpha", "alpha (2)", "Alpha (10)", "Beta", "beta 1"}));
}

// Each known extension gets an encoded empty record of its kind. An extension with no kind, txt
// here, gets an empty file.
TEST_F(DataFolderManagerTest, NewWritesAnEmptyRecordOfTheExtensionsKind) {
  struct Case {
    const char* folder;
    const char* extension;
    QByteArray expected;
  } cases[] = {
      {"formats", "qfm", RecordFile::Encode(FormatProfile{})},
      {"editp", "qep", RecordFile::Encode(EditProfileRec{})},
      {"filters", "qfl", RecordFile::Encode(FilterDef{})},
      {"ecodec", "qca", RecordFile::Encode(ExtCodecDef{})},
      {"ecodec", "qcv", RecordFile::Encode(ExtCodecDef{})},
      {"other", "txt", QByteArray()},
  };
  for (const Case& c : cases) {
    const QString folder = ProgramFolder::AppFiles(c.folder);  // not there yet: made on the way
    DataFolderManager::Prepare(folder, c.extension, DataFolderManager::Mode::Administer);
    ScriptedDialogs dialogs;
    dialogs.Expect(Kind::Input, QString("new one"));
    // A null selection means nothing is selected, so the name dialog proposes nothing.
    EXPECT_TRUE(FileManagerActions::NewFile(QString())) << c.extension;
    EXPECT_EQ(DefaultOf(dialogs.Shown().first()), "") << "nothing selected: no proposal";
    const QString path = folder + "/new one." + c.extension;
    EXPECT_EQ(Bytes(path), c.expected) << c.extension;
  }
  FormatProfile read;
  // The stale Extension shows that reading the new file sets every field: the result equals a
  // default profile.
  read.Extension = "stale";
  EXPECT_EQ(RecordFile::Read(Formats + "/new one.qfm", read), RecordFile::Result::Ok);
  EXPECT_EQ(read, FormatProfile{});
}

TEST_F(DataFolderManagerTest, NewProposesAFreeNameFromTheSelectionAndRefusesAnExistingOne) {
  Put("formats/a.qfm", "keep");
  Put("formats/a (2).qfm", "keep too");
  DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Administer);
  ScriptedDialogs dialogs;
  // Dialog order: a cancelled name, then a taken name with the message it brings, then a good
  // name.
  dialogs
      .Expect(Kind::Input, QString())     // cancelled
      .Expect(Kind::Input, QString("a"))  // taken
      .Expect(Kind::Message, Dialogs::Button::Ok)
      .Expect(Kind::Input, QString("Manual"));

  EXPECT_FALSE(FileManagerActions::NewFile("a"));
  // The proposal from selection "a" skips the taken "a (2)" and gives "a (3)".
  EXPECT_EQ(DefaultOf(dialogs.Shown()[0]), "a (3)");
  EXPECT_FALSE(FileManagerActions::NewFile("a"));
  // Index 2 is the message, because indexes 0 and 1 are the two name dialogs.
  EXPECT_EQ(dialogs.Shown()[2].text, "Ya existe un archivo con ese nombre");
  EXPECT_EQ(dialogs.Shown()[2].style,
            (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Stop}));
  // Refusing the taken name leaves the existing file untouched.
  EXPECT_EQ(Bytes(Formats + "/a.qfm"), "keep");
  EXPECT_TRUE(FileManagerActions::NewFile("<Manual>"));
  // Selecting the special entry proposes "Manual" and writes an empty format record.
  EXPECT_EQ(DefaultOf(dialogs.Shown()[3]), "Manual");
  EXPECT_EQ(Bytes(Formats + "/Manual.qfm"), RecordFile::Encode(FormatProfile{}));
}

TEST_F(DataFolderManagerTest, NewSaysSoWhenTheFolderCannotBeMade) {
  // A plain file named "formats" stands where the folder must go, so formats/inner cannot be made.
  Put("formats", "a file where the folder should be");
  const QString folder = Formats + "/inner";
  DataFolderManager::Prepare(folder, "qfm", DataFolderManager::Mode::Administer);
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::Input, QString("x")).ExpectMessage();
  EXPECT_FALSE(FileManagerActions::NewFile(QString()));
  // The message names the folder that could not be made.
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se pudo crear el directorio " + folder});
}

TEST_F(DataFolderManagerTest, RenameKeepsTheExtensionAndRefusesWhatItCannotDo) {
  Put("formats/a.qfm", "a");
  Put("formats/b.qfm", "b");
  DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Administer);
  {
    ScriptedDialogs none;  // no selection, the special entry: nothing asked
    EXPECT_FALSE(FileManagerActions::RenameFile(QString()));
    EXPECT_FALSE(FileManagerActions::RenameFile("<Manual>"));
  }
  ScriptedDialogs dialogs;
  dialogs
      .Expect(Kind::Input, QString("a"))  // the same name: nothing
      .Expect(Kind::Input, QString("b"))  // taken
      .ExpectMessage()
      .Expect(Kind::Input, QString("c $(touch x) 'q'"));
  // Keeping the same name returns false and shows no message.
  EXPECT_FALSE(FileManagerActions::RenameFile("a"));
  EXPECT_EQ(DefaultOf(dialogs.Shown()[0]), "a");
  EXPECT_FALSE(FileManagerActions::RenameFile("a"));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Ya existe un archivo con ese nombre"});
  // A name with "$(", quotes and spaces becomes the file name exactly as typed.
  EXPECT_TRUE(FileManagerActions::RenameFile("a"));
  EXPECT_EQ(Bytes(Formats + "/c $(touch x) 'q'.qfm"), "a");
  EXPECT_FALSE(QFile::exists(Formats + "/a.qfm"));
  EXPECT_EQ(Bytes(Formats + "/b.qfm"), "b");
}

// Dialog order: a copy of "a", a copy of the special entry, then a taken name with its message.
TEST_F(DataFolderManagerTest, CopyProposesTheNextFreeNameAndCopiesTheManualProfile) {
  Put("formats/a.qfm", "a");
  DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Administer);
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::Input, QString("a (2)"))
      .Expect(Kind::Input, QString("from manual"))  // no nameless file: an empty record
      .Expect(Kind::Input, QString("a"))
      .ExpectMessage();

  EXPECT_TRUE(FileManagerActions::CopyFile("a"));
  EXPECT_EQ(DefaultOf(dialogs.Shown()[0]), "a (2)");
  // The copy keeps the source bytes.
  EXPECT_EQ(Bytes(Formats + "/a (2).qfm"), "a");

  EXPECT_TRUE(FileManagerActions::CopyFile("<Manual>"));
  EXPECT_EQ(DefaultOf(dialogs.Shown()[1]), "Manual");
  EXPECT_EQ(Bytes(Formats + "/from manual.qfm"), RecordFile::Encode(FormatProfile{}));

  EXPECT_FALSE(FileManagerActions::CopyFile("a (2)"));
  // The proposal appends " (2)" to "a (2)" rather than counting it up.
  EXPECT_EQ(DefaultOf(dialogs.Shown()[2]), "a (2) (2)");
  EXPECT_EQ(dialogs.Messages(), QStringList{"Ya existe un archivo con ese nombre"});
  EXPECT_EQ(Bytes(Formats + "/a.qfm"), "a");

  // Now the nameless file exists and "Manual" is taken, so copying the special entry copies the
  // nameless file's bytes under a proposal of "Manual (2)".
  Put("formats/.qfm", "manual");
  Put("formats/Manual.qfm", "taken");
  ScriptedDialogs again;
  again.Expect(Kind::Input, QString("m"));
  EXPECT_TRUE(FileManagerActions::CopyFile("<Manual>"));
  EXPECT_EQ(DefaultOf(again.Shown()[0]), "Manual (2)");
  EXPECT_EQ(Bytes(Formats + "/m.qfm"), "manual");
}

// A folder or a link under the name wanted is as taken as a file: nothing is
// copied into the folder or through the link, and the user is told.
TEST_F(DataFolderManagerTest, ANameHeldByAFolderOrALinkIsTaken) {
  Put("formats/a.qfm", "a");
  // A folder under the file name the actions will try.
  ASSERT_TRUE(QDir().mkpath(Formats + "/inside.qfm"));
  // A symbolic link to a file that does not exist.
  ASSERT_TRUE(QFile::link(Folder() + "/elsewhere.qfm", Formats + "/dangling.qfm"));
  DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Administer);
  // Copy, New and Rename each type the held name, and each must stop with the "taken" message.
  for (const QString name : {"inside", "dangling"}) {
    ScriptedDialogs dialogs;
    dialogs.Expect(Kind::Input, name).ExpectMessage();
    dialogs.Expect(Kind::Input, name).ExpectMessage();
    dialogs.Expect(Kind::Input, name).ExpectMessage();
    EXPECT_FALSE(FileManagerActions::CopyFile("a")) << name.toStdString();
    EXPECT_FALSE(FileManagerActions::NewFile("a")) << name.toStdString();
    EXPECT_FALSE(FileManagerActions::RenameFile("a")) << name.toStdString();
    EXPECT_EQ(dialogs.Messages(), QStringList(3, "Ya existe un archivo con ese nombre"))
        << name.toStdString();
  }
  // Nothing was written into the folder or through the link to its target.
  EXPECT_TRUE(QDir(Formats + "/inside.qfm").isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Folder() + "/elsewhere.qfm"));
  EXPECT_EQ(Bytes(Formats + "/a.qfm"), "a");
}

TEST_F(DataFolderManagerTest, DeleteSendsTheFileToTheTrashAfterTheQuestion) {
  Put("formats/a.qfm", "a");
  Put("formats/.qfm", "manual");
  DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Administer);
  {
    ScriptedDialogs none;
    // The special entry and an empty selection return false before any question is asked.
    EXPECT_FALSE(FileManagerActions::DeleteFile("<Manual>"));
    EXPECT_FALSE(FileManagerActions::DeleteFile(QString()));
  }
  // Answering No keeps the file and is no failure: no error message follows.
  ScriptedDialogs dialogs;
  // First the question is answered No, then Yes on the second call.
  dialogs.Expect(Kind::Message, Dialogs::Button::No).Expect(Kind::Message, Dialogs::Button::Yes);
  EXPECT_TRUE(FileManagerActions::DeleteFile("a"));
  // Answering No returns true and shows only the question, with no failure message after it.
  EXPECT_EQ(dialogs.Shown().size(), 1);
  EXPECT_TRUE(QFile::exists(Formats + "/a.qfm"));

  EXPECT_TRUE(FileManagerActions::DeleteFile("a"));
  EXPECT_FALSE(QFile::exists(Formats + "/a.qfm"));
  // The file ends up in the trash folder TestEnv provides, content intact.
  EXPECT_EQ(Bytes(TrashFiles() + "/a.qfm"), "a");
  // Deleting "a" leaves the nameless file alone.
  EXPECT_TRUE(QFile::exists(Formats + "/.qfm"));
}

TEST_F(DataFolderManagerTest, DeleteWorksForAUserWithoutADataFolder) {
  // XDG_DATA_HOME points at a folder that does not exist yet.
  const QString data = Folder() + "/kiosk/.local/share";
  qputenv("XDG_DATA_HOME", data.toUtf8());
  Put("formats/a.qfm", "a");
  DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Administer);
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::Message, Dialogs::Button::Yes);
  EXPECT_TRUE(FileManagerActions::DeleteFile("a"));
  EXPECT_EQ(dialogs.Shown().size(), 1) << "no failure message";
  EXPECT_FALSE(QFile::exists(Formats + "/a.qfm"));
  // The trash is made under the new XDG_DATA_HOME and takes the file.
  EXPECT_EQ(Bytes(data + "/Trash/files/a.qfm"), "a");
}

// A plain file where the trash or its "info" folder must be (as a root-owned
// folder refuses a user): the trash cannot take the file. The manager asks
// and says so in the language in force, at once, and the file stays.
TEST_F(DataFolderManagerTest, ADeleteThatFailsSaysSoAndKeepsTheFile) {
  // trash is the trash folder itself, the parent of its files folder.
  const QString trash = QFileInfo(TrashFiles()).path();
  const struct {
    QString blocker;
    QString language;
    QStringList messages;
  } cases[] = {
      {trash,
       "<Spanish>",
       {"¿Desea enviar \"a.qfm\" a la papelera?", "No pudo eliminarse el archivo "}},
      {trash + "/info",
       "<English>",
       {"Do you want to send \"a.qfm\" to the trash?", "The file could not be deleted "}},
  };
  for (const auto& c : cases) {
    // Clears what the previous case left, whether a file or a folder.
    QFile::remove(trash);
    QDir(trash).removeRecursively();
    // Makes the parent folder, then an empty plain file at the blocker's path.
    QDir().mkpath(QFileInfo(c.blocker).path());
    QFile blocker(c.blocker);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Each case runs in its own language, and the question and failure message are checked in it.
    Lang::LoadLanguage(c.language);
    Put("formats/a.qfm", "a");
    DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Administer);
    ScriptedDialogs dialogs;
    // Yes to the question, then the failure message.
    dialogs.Expect(Kind::Message, Dialogs::Button::Yes).ExpectMessage();
    {
      const HangGuard guard("deleting through a trash that refuses it");
      EXPECT_FALSE(FileManagerActions::DeleteFile("a"));
    }
    // The question names the file; the failure message follows it at once.
    EXPECT_EQ(dialogs.Messages(), c.messages);
    EXPECT_EQ(Bytes(Formats + "/a.qfm"), "a");
  }
}

// The manager's actions say nothing themselves: each asks its name of the
// caller and returns what fell short with the file the words name.
TEST_F(DataFolderManagerTest, EachActionReturnsWhatFellShortAndSaysNothing) {
  using DataFolderManager::FileChange;
  using DataFolderManager::FileFailure;
  using Action = std::function<FileChange(const DataFolderManager::NameAsker&)>;
  // Binds a selected entry to a core action, giving an Action that takes only the name asker.
  const auto on = [](FileChange (*act)(const QString&, const DataFolderManager::NameAsker&),
                     const QString& selected) {
    return [act, selected](const DataFolderManager::NameAsker& ask) { return act(selected, ask); };
  };
  // A change that only asks for the list to be refreshed, with no failure.
  const FileChange changed{.Refresh = true};
  const struct {
    const char* what;
    Action action;
    QString typed;
    std::optional<QString> proposal;  // none: no name asked
    FileChange expected;
  } cases[] = {
      {"new, cancelled", on(DataFolderManager::NewFile, ""), "", "", {}},
      {"new", on(DataFolderManager::NewFile, "a"), "n", "a (2)", changed},
      {"new, taken",
       on(DataFolderManager::NewFile, ""),
       "b",
       "",
       {.Failure = FileFailure::NameTaken}},
      {"rename to the same name", on(DataFolderManager::RenameFile, "a"), "a", "a", {}},
      {"rename, taken",
       on(DataFolderManager::RenameFile, "a"),
       "b",
       "a",
       {.Failure = FileFailure::NameTaken}},
      {"rename the special entry", on(DataFolderManager::RenameFile, "<Manual>"), "x", {}, {}},
      {"rename a file gone",
       on(DataFolderManager::RenameFile, "gone"),
       "c",
       "gone",
       {.Failure = FileFailure::NotRenamed}},
      {"copy, nothing selected", on(DataFolderManager::CopyFile, ""), "x", {}, {}},
      {"copy a file gone",
       on(DataFolderManager::CopyFile, "gone"),
       "c",
       "gone",
       {.Failure = FileFailure::NotCopied}},
      {"copy, taken",
       on(DataFolderManager::CopyFile, "a"),
       "b",
       "a (2)",
       {.Failure = FileFailure::NameTaken}},
      {"copy the special entry", on(DataFolderManager::CopyFile, "<Manual>"), "m", "Manual",
       changed},
  };
  for (const auto& c : cases) {
    // The folder is rebuilt for each case so that no case sees what an earlier one made.
    QDir(Formats).removeRecursively();
    Put("formats/a.qfm", "a");
    Put("formats/b.qfm", "b");
    DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Administer);
    std::optional<QString> asked;
    // The asker records the proposal it got and answers with the case's typed text; "" stands for
    // a cancel.
    const DataFolderManager::NameAsker ask = [&](const QString& proposal) {
      asked = proposal;
      return c.typed;
    };
    // No dialog is scripted, because these core actions are expected to show none.
    ScriptedDialogs none;
    EXPECT_EQ(c.action(ask), c.expected) << c.what;
    EXPECT_EQ(asked, c.proposal) << c.what;
    // Every case, failures included, leaves a and b as they were.
    EXPECT_EQ(Bytes(Formats + "/a.qfm"), "a") << c.what;
    EXPECT_EQ(Bytes(Formats + "/b.qfm"), "b") << c.what;
  }
  ScriptedDialogs none;
  const auto typed = [](const QString&) { return QString("new one"); };
  {
    FileSizeLimit full(1);  // an empty format profile takes more
    // The failure carries the typed name.
    EXPECT_EQ(DataFolderManager::NewFile("", typed),
              (FileChange{.Failure = FileFailure::FileNotMade, .File = "new one"}));
  }
  // A file that could not be written is not left behind.
  EXPECT_FALSE(QFileInfo::exists(Formats + "/new one.qfm"));
  // A plain file named "blocked" stands where a folder must go, so the formats folder under it
  // cannot be made.
  const QString blocked = Put("blocked", "a file where a folder must go") + "/formats";
  DataFolderManager::Prepare(blocked, "qfm", DataFolderManager::Mode::Administer);
  // The failure carries the folder that could not be made.
  EXPECT_EQ(DataFolderManager::CopyFile("<Manual>", typed),
            (FileChange{.Failure = FileFailure::FolderNotMade, .File = blocked}));
}

// Deleting asks about a file that is there, by its file name, and a "no"
// keeps it without a failure; a file that is gone cannot be deleted.
TEST_F(DataFolderManagerTest, DeleteAsksTheCallerAndReturnsWhatItCameTo) {
  using DataFolderManager::FileChange;
  Put("formats/a.qfm", "a");
  DataFolderManager::Prepare(Formats, "qfm", DataFolderManager::Mode::Administer);
  QStringList asked;
  // Builds a question callback that records the name it was asked about and answers yes or no.
  const auto answer = [&asked](bool yes) {
    return [&asked, yes](const QString& name) {
      asked << name;
      return yes;
    };
  };
  ScriptedDialogs none;
  // A file that is not there fails without asking.
  EXPECT_EQ(DataFolderManager::DeleteFile("gone", answer(true)),
            FileChange{.Failure = DataFolderManager::FileFailure::NotDeleted});
  // The special entry does nothing and asks nothing.
  EXPECT_EQ(DataFolderManager::DeleteFile("<Manual>", answer(true)), FileChange{});
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(DataFolderManager::DeleteFile("a", answer(false)), FileChange{.Refresh = true});
  EXPECT_EQ(Bytes(Formats + "/a.qfm"), "a");
  EXPECT_EQ(DataFolderManager::DeleteFile("a", answer(true)), FileChange{.Refresh = true});
  // Both questions named the file with its extension.
  EXPECT_EQ(asked, (QStringList{"a.qfm", "a.qfm"}));
  EXPECT_EQ(Bytes(TrashFiles() + "/a.qfm"), "a");
}

// What "Aceptar" came to, by mode, with the replace question put to the
// caller only for a file to save as that exists.
TEST_F(DataFolderManagerTest, AcceptReturnsWhyTheManagerStays) {
  using DataFolderManager::Acceptance;
  using M = DataFolderManager::Mode;
  Put("formats/a.qfm");
  const struct {
    M mode;
    QString text;
    bool replace;
    Acceptance expected;
    bool asked;
  } cases[] = {
      {M::Open, "a", false, Acceptance::Accepted, false},
      {M::Open, "gone", true, Acceptance::FileMissing, false},
      {M::Open, "", true, Acceptance::FileMissing, false},
      {M::SaveAs, "", true, Acceptance::NameMissing, false},
      {M::SaveAs, "a/b", true, Acceptance::NameInvalid, false},
      {M::SaveAsNoQuestion, "a?b", true, Acceptance::NameInvalid, false},
      {M::SaveAs, "a", false, Acceptance::ReplaceDeclined, true},
      {M::SaveAs, "a", true, Acceptance::Accepted, true},
      {M::SaveAsNoQuestion, "a", false, Acceptance::Accepted, false},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(int(c.mode)) + " " + c.text.toStdString();
    DataFolderManager::Prepare(Formats, "qfm", c.mode);
    bool asked = false;
    const auto replace = [&](const QString& name) {
      asked = true;
      // The replace question gets the name as typed.
      EXPECT_EQ(name, c.text);
      return c.replace;
    };
    ScriptedDialogs none;
    EXPECT_EQ(DataFolderManager::AcceptSelection(c.text, replace), c.expected) << what;
    EXPECT_EQ(asked, c.asked) << what;
  }
}

TEST_F(DataFolderManagerTest, AcceptChecksByMode) {
  using Dialogs::Button;
  Put("formats/a.qfm");
  struct Case {
    DataFolderManager::Mode mode;
    QString text;
    std::optional<Button> answer;  // to the one message box; none expected when empty
    QString expectedResult;        // "" = the manager stays open
    QString message;
  } cases[] = {
      {DataFolderManager::Mode::Open, "a", {}, Formats + "/a.qfm", ""},
      {DataFolderManager::Mode::Open, "gone", Button::Ok, "", "No se encuentra el archivo "},
      {DataFolderManager::Mode::Open, "", Button::Ok, "",
       "No se encuentra el archivo "},  // nothing chosen
      {DataFolderManager::Mode::Open,
       "<Manual>",
       {},
       Formats + "/.qfm",
       ""},                                               // even with no such file
      {DataFolderManager::Mode::SaveAs, "", {}, "", ""},  // a beep only
      {DataFolderManager::Mode::SaveAs, "a?b", Button::Ok, "",
       "a?b no es un nombre de archivo válido"},
      {DataFolderManager::Mode::SaveAs, "new", {}, Formats + "/new.qfm", ""},
      {DataFolderManager::Mode::SaveAs, "a", Button::No, "",
       "Ya existe un archivo con ese nombre, ¿reemplazar?"},
      {DataFolderManager::Mode::SaveAs, "a", Button::Cancel, "",
       "Ya existe un archivo con ese nombre, ¿reemplazar?"},
      {DataFolderManager::Mode::SaveAs, "a", Button::Yes, Formats + "/a.qfm",
       "Ya existe un archivo con ese nombre, ¿reemplazar?"},
      {DataFolderManager::Mode::SaveAs, "<manual>", {}, Formats + "/.qfm", ""},
      {DataFolderManager::Mode::SaveAsNoQuestion, "a", {}, Formats + "/a.qfm", ""},
      {DataFolderManager::Mode::Administer, "", {}, Formats + "/.qfm", ""},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(int(c.mode)) + " " + c.text.toStdString();
    DataFolderManager::Prepare(Formats, "qfm", c.mode);
    ScriptedDialogs dialogs;
    // A message is scripted only where the case expects one.
    if (c.answer) dialogs.ExpectMessage(*c.answer);
    const DataFolderManager::Acceptance result = FileManagerActions::AcceptSelection(c.text);
    // Only an accepted selection leaves a path in FmResult.
    EXPECT_EQ(result == DataFolderManager::Acceptance::Accepted, !c.expectedResult.isEmpty())
        << what;
    // Only an empty name to save as is refused without a message.
    EXPECT_EQ(result == DataFolderManager::Acceptance::NameMissing,
              c.mode == DataFolderManager::Mode::SaveAs && c.text.isEmpty())
        << what;
    EXPECT_EQ(DataFolderManager::State().FmResult, c.expectedResult) << what;
    // Each case shows at most one message, so joining them compares that one text.
    EXPECT_EQ(dialogs.Messages().join(""), c.message) << what;
  }
}

TEST_F(DataFolderManagerTest, OpeningAnEmptyFolderSaysSoAndShowsNothing) {
  // The filters folder was never made, so there is nothing to list.
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  QTimer guard;  // a shown manager would wait for a person
  // Every 5 ms, a manager that is shown is closed and the test failed, so the test ends instead of
  // waiting.
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (!ManagerShown()) return;
    ADD_FAILURE() << "the manager was shown";
    FileManagerWindow::Instance()->close();
  });
  guard.start(5);
  EXPECT_EQ(DataFolderManager::ShowFileManager(Filters, "qfl", DataFolderManager::Mode::Open, true),
            "");
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se encontraron archivos en el directorio "});
}

// Opening and waiting hides the shown main window while the manager is up, then shows it again.
TEST_F(DataFolderManagerTest, OpenHidesTheOtherWindowsAndReturnsThePickedFile) {
  Put("formats/a.qfm");
  Put("formats/b.qfm");
  QWidget main;
  main.show();
  // Never shown: it must still be hidden afterwards, so the manager shows again only what it hid.
  QWidget hiddenBefore;
  bool mainHidden = false;
  When(ManagerShown, [&] {
    FileManagerWindow* window = FileManagerWindow::Instance();
    mainHidden = !main.isVisible();
    EXPECT_EQ(window->windowTitle(), "Administrador de archivos");
    EXPECT_EQ(window->nameLabel->text(), "Abrir:");
    EXPECT_TRUE(window->nameEdit->isReadOnly());
    EXPECT_FALSE(window->editButton->isEnabled());
    EXPECT_FALSE(window->nameFrame->isHidden());
    // The rows are <Manual>, a and b.
    ASSERT_EQ(window->fileList->count(), 3);
    // Selecting row 2 fills the name field with "b".
    window->fileList->setCurrentRow(2);
    EXPECT_EQ(window->nameEdit->text(), "b");
    window->acceptButton->click();
  });
  EXPECT_EQ(DataFolderManager::ShowFileManager(Formats, "qfm", DataFolderManager::Mode::Open, true),
            Formats + "/b.qfm");
  EXPECT_TRUE(mainHidden);
  EXPECT_TRUE(main.isVisible());
  EXPECT_FALSE(hiddenBefore.isVisible());
  // Once closed, the window no longer exists.
  EXPECT_EQ(FileManagerWindow::Instance(), nullptr) << "the window is unloaded";
}

TEST_F(DataFolderManagerTest, ADoubleClickAcceptsAndCancelGivesNothing) {
  Put("formats/a.qfm");
  When(ManagerShown, [] {
    FileManagerWindow* window = FileManagerWindow::Instance();
    window->fileList->setCurrentRow(1);
    emit window->fileList->itemDoubleClicked(window->fileList->item(1));
  });
  EXPECT_EQ(DataFolderManager::ShowFileManager(Formats, "qfm", DataFolderManager::Mode::Open, true),
            Formats + "/a.qfm");

  // Cancel returns nothing even with a name typed.
  When(ManagerShown, [] {
    FileManagerWindow::Instance()->nameEdit->setText("typed");
    FileManagerWindow::Instance()->cancelButton->click();
  });
  EXPECT_EQ(
      DataFolderManager::ShowFileManager(Formats, "qfm", DataFolderManager::Mode::SaveAs, true),
      "");

  // Closing the window returns nothing too.
  When(ManagerShown, [] { FileManagerWindow::Instance()->close(); });
  EXPECT_EQ(
      DataFolderManager::ShowFileManager(Formats, "qfm", DataFolderManager::Mode::SaveAs, true),
      "");
}

TEST_F(DataFolderManagerTest, SaveAsTakesATypedNameAfterTheReplaceQuestion) {
  Put("formats/a.qfm");
  ScriptedDialogs dialogs;
  // The first replace question is answered No, the second Yes.
  dialogs.ExpectMessage(Dialogs::Button::No).ExpectMessage(Dialogs::Button::Yes);
  When(ManagerShown, [] {
    FileManagerWindow* window = FileManagerWindow::Instance();
    EXPECT_EQ(window->nameLabel->text(), "Guardar como:");
    EXPECT_FALSE(window->nameEdit->isReadOnly());
    window->nameEdit->setText("a");
    window->acceptButton->click();  // "No": stays open
    EXPECT_TRUE(window->isVisible());
    window->acceptButton->click();
  });
  EXPECT_EQ(
      DataFolderManager::ShowFileManager(Formats, "qfm", DataFolderManager::Mode::SaveAs, true),
      Formats + "/a.qfm");
}

TEST_F(DataFolderManagerTest, TheListKeepsItsPositionAfterAChange) {
  Put("filters/a.qfl");
  Put("filters/b.qfl");
  Put("filters/c.qfl");
  ScriptedDialogs dialogs;
  // Yes to the delete question, then "c2" as the name of the copy.
  dialogs.Expect(Kind::Message, Dialogs::Button::Yes).Expect(Kind::Input, QString("c2"));
  When(ManagerShown, [] {
    FileManagerWindow* window = FileManagerWindow::Instance();
    EXPECT_TRUE(window->nameFrame->isHidden()) << "administer mode has no name area";
    // This filters list has no special entry, so row 2 is c.
    window->fileList->setCurrentRow(2);
    window->deleteButton->click();  // c goes: the list is shorter, the last entry is selected
    EXPECT_EQ(window->SelectedEntry(), "b");
    window->copyButton->click();  // a copy of b named c2
    EXPECT_EQ(window->fileList->count(), 3);
    // After the refresh the list is a, b, c2, and the selection stays on b at row 1.
    EXPECT_EQ(window->fileList->currentRow(), 1);
    window->cancelButton->click();
  });
  EXPECT_EQ(
      DataFolderManager::ShowFileManager(Filters, "qfl", DataFolderManager::Mode::Administer, true),
      "");
  EXPECT_TRUE(QFile::exists(Filters + "/c2.qfl"));
  EXPECT_TRUE(QFile::exists(TrashFiles() + "/c.qfl"));
}

TEST_F(DataFolderManagerTest, WithoutWaitingTheWindowStaysOpenAndNothingIsReturned) {
  Put("filters/a.qfl");
  QWidget main;
  main.show();
  EXPECT_EQ(
      DataFolderManager::ShowFileManager(Filters, "qfl", DataFolderManager::Mode::Open, false), "");
  QPointer<FileManagerWindow> window = FileManagerWindow::Instance();
  ASSERT_TRUE(window && window->isVisible());
  EXPECT_TRUE(main.isVisible()) << "nothing is hidden when nobody waits";
  window->cancelButton->click();
  // The window was deleted later, so flushing the deferred deletes makes the guarded pointer null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

// State shared with FakeEditor, which takes only the name.
QStringList g_edited;
QWidget* g_main = nullptr;
bool g_othersHiddenInEditor = false;

// Stands for the format editor: remembers its name, writes a file, and finds
// the manager closed and the main window still hidden.
void FakeEditor(const QString& name) {
  g_edited << name;
  // True only if the manager was gone and the main window hidden while the editor ran.
  g_othersHiddenInEditor = FileManagerWindow::Instance() == nullptr && !g_main->isVisible();
  // Writes into the manager's folder so that the reopened list must show one more entry.
  QFile file(DataFolderManager::State().FmFolder + "/made by editor.qfm");
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST_F(DataFolderManagerTest, EditOpensTheEditorAndTheManagerComesBackRefreshed) {
  Put("formats/a.qfm");
  g_edited.clear();
  DataFolderManager::InstallEditor("qfm", FakeEditor);
  QWidget main;
  main.show();
  g_main = &main;
  int openings = 0;
  // Runs each time a manager appears and arms itself again for the next one. A third opening just
  // cancels.
  std::function<void()> act = [&] {
    FileManagerWindow* window = FileManagerWindow::Instance();
    ++openings;
    if (openings == 1) {
      EXPECT_TRUE(window->editButton->isEnabled());
      window->fileList->setCurrentRow(0);  // <Manual>: the editor gets "*"
      window->editButton->click();
    } else if (openings == 2) {
      // <Manual>, a and the editor's file.
      EXPECT_EQ(window->fileList->count(), 3) << "refreshed with the editor's file";
      window->fileList->setCurrentRow(1);
      emit window->fileList->itemDoubleClicked(
          window->fileList->item(1));  // edits in administer mode
    } else {
      window->cancelButton->click();
      return;
    }
    // Waits until the old window is destroyed and a new one is shown, so the same window is never
    // acted on twice.
    When([old = QPointer<FileManagerWindow>(window)] { return !old && ManagerShown(); }, act);
  };
  When(ManagerShown, act);
  EXPECT_EQ(
      DataFolderManager::ShowFileManager(Formats, "qfm", DataFolderManager::Mode::Administer, true),
      "");
  // The special entry reached the editor as "*" and the file as "a".
  EXPECT_EQ(g_edited, (QStringList{"*", "a"}));
  EXPECT_EQ(openings, 3);
  EXPECT_TRUE(g_othersHiddenInEditor);
  // Once the manager is closed, the main window is shown again.
  EXPECT_TRUE(main.isVisible());
}

TEST_F(DataFolderManagerTest, EditIsOfferedOnlyWhileAdministeringFilesThatHaveAnEditor) {
  DataFolderManager::InstallEditor("qfm", FakeEditor);
  using M = DataFolderManager::Mode;
  struct Case {
    const char* extension;
    M mode;
    bool offered;
  } cases[] = {
      {"qfm", M::Administer, true},  {"QFM", M::Administer, true},
      {"qlg", M::Administer, false}, {"qfm", M::Open, false},
      {"qfm", M::SaveAs, false},     {"qfm", M::SaveAsNoQuestion, false},
  };
  for (const Case& c : cases) {
    DataFolderManager::Prepare(Formats, c.extension, c.mode);
    EXPECT_EQ(DataFolderManager::EditAvailable(), c.offered) << c.extension << " " << int(c.mode);
  }
}

TEST_F(DataFolderManagerTest, WithoutAnEditorEditDoesNothing) {
  Put("lang/a.qlg");
  When(ManagerShown, [] {
    FileManagerWindow* window = FileManagerWindow::Instance();
    EXPECT_FALSE(window->editButton->isEnabled());
    // With no editor, a double click in Administer mode neither closes the window nor asks for an
    // edit.
    window->fileList->setCurrentRow(0);
    emit window->fileList->itemDoubleClicked(window->fileList->item(0));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(DataFolderManager::State().FmEditRequested);
    window->cancelButton->click();
  });
  EXPECT_EQ(DataFolderManager::ShowFileManager(ProgramFolder::AppFiles("lang"), "qlg",
                                               DataFolderManager::Mode::Administer, true),
            "");
}

}  // namespace
