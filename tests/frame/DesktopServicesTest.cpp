/*
 * Tests DesktopServices: where file dialogs start, what the open, save and colour dialogs return,
 * how targets are handed to the desktop, the messages shown when no program takes them, deleting
 * to the trash or for good, and one widget helper. ScriptedDialogs answers each dialog in the
 * order its Expect calls queued, and records every request in Shown(), so a test checks both what
 * a call returned and what the dialog was asked with. DesktopServices::State().LastFolder is
 * shared between calls: dialogs start from it and successful picks rewrite it, so the order of
 * calls inside a test matters. Trash checks look in TrashFiles() and in the "info" folder beside
 * it.
 */
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QStandardPaths>
#include <optional>

#include "HangGuard.h"
#include "TestEnv.h"
#include "core/frame/DesktopServices.h"
#include "core/lang/Lang.h"
#include "gui/ground/WidgetFactory.h"

namespace {

using Dialogs::Kind;

class DesktopServicesTest : public TestEnv {
 protected:
  void SetUp() override { TestEnv::SetUp(); }
  // The folder Qt names for the desktop; it may not exist yet, and the first starting-folder check
  // relies on that.
  QString Desktop() const {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  }
  // Makes the folder and its parents under Folder() and returns its absolute path; whether mkpath
  // succeeded is not checked.
  QString MakeFolder(const QString& relative) const {
    QDir().mkpath(Folder() + "/" + relative);
    return Folder() + "/" + relative;
  }
};

TEST_F(DesktopServicesTest, StartingFolderFallsBackToLastFolderThenTheDesktop) {
  // LastFolder lives on across calls, so it is cleared before the home fallback is checked.
  DesktopServices::State().LastFolder.clear();
  EXPECT_EQ(DesktopServices::StartingFolder(""), QDir::homePath()) << "no desktop folder: home";
  QDir().mkpath(Desktop());
  const QString given = MakeFolder("given");
  const QString last = MakeFolder("last");
  // Priority traced by the rows: an existing given folder wins, an empty one falls to the last
  // folder if it still exists, then to the desktop; a given folder that is missing goes straight
  // to the desktop even though "last" exists (last row).
  struct Case {
    const char* what;
    QString folder;
    QString lastFolder;
    QString expected;
  } cases[] = {
      {"an existing folder is used", given, last, given},
      {"no folder: the last one", "", last, last},
      {"no folder, no last one: desktop", "", "", Desktop()},
      {"no folder, last one gone: desktop", "", Folder() + "/gone", Desktop()},
      {"a missing folder: desktop", Folder() + "/missing", last, Desktop()},
  };
  for (const Case& c : cases) {
    // Each row sets LastFolder itself, so no row depends on the ones before it.
    DesktopServices::State().LastFolder = c.lastFolder;
    EXPECT_EQ(DesktopServices::StartingFolder(c.folder), c.expected) << c.what;
  }
}

TEST_F(DesktopServicesTest, OpenDialogReturnsThePicksAndRemembersTheFolderOfTheFirst) {
  const QString x = MakeFolder("x");
  const QString y = MakeFolder("y");
  ScriptedDialogs dialogs;
  // Answers are used in queue order: two picks in x, a cancel as an empty list, then one pick in
  // y.
  dialogs.Expect(Kind::OpenFile, QStringList{x + "/a", x + "/b"})
      .Expect(Kind::OpenFile, QStringList())
      .Expect(Kind::OpenFile, QStringList{y + "/c.mp4"});

  EXPECT_EQ(DesktopServices::OpenFileDialog("", nullptr, "", "", true),
            (QStringList{x + "/a", x + "/b"}));
  // The remembered folder comes from the first pick, x + "/a", not from the later ones.
  EXPECT_EQ(DesktopServices::State().LastFolder, x);

  EXPECT_TRUE(DesktopServices::OpenFileDialog("", nullptr, "", "", true).isEmpty());
  EXPECT_EQ(DesktopServices::State().LastFolder, x) << "a cancel leaves the last folder";

  // The sixth argument reaches the dialog as defaultText and the first as its filter, as the
  // checks on shown[2] below confirm.
  EXPECT_EQ(DesktopServices::OpenFileDialog("*.exe|*.exe", nullptr, "", "", false, "ffmpeg"),
            QStringList{y + "/c.mp4"});
  EXPECT_EQ(DesktopServices::State().LastFolder, y);

  const QList<Dialogs::Request>& shown = dialogs.Shown();
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0].text, QDir::homePath());  // this HOME has no Desktop folder
  EXPECT_TRUE(shown[0].multiSelect);
  // The second and third dialogs both start in x: the third dialog's pick of y only becomes
  // LastFolder after that dialog has closed.
  EXPECT_EQ(shown[1].text, x);
  EXPECT_EQ(shown[2].text, x);
  EXPECT_FALSE(shown[2].multiSelect);
  EXPECT_EQ(shown[2].defaultText, "ffmpeg");
  EXPECT_EQ(shown[2].filter, "*.exe|*.exe");
}

TEST_F(DesktopServicesTest, SaveDialogTrimsTheNameAndPassesTheOverwriteQuestion) {
  const QString x = MakeFolder("x");
  ScriptedDialogs dialogs;
  // The answer carries spaces on both sides; the returned name must come back trimmed.
  dialogs.Expect(Kind::SaveFile, QString("  " + x + "/out.mp4  "))
      .Expect(Kind::SaveFile, QString());
  EXPECT_EQ(DesktopServices::SaveFileDialog("", "", "*.*|*.*", nullptr, true), x + "/out.mp4");
  EXPECT_EQ(DesktopServices::State().LastFolder, x);
  // A cancel returns an empty string and leaves LastFolder at x, which is where this second dialog
  // starts.
  EXPECT_EQ(DesktopServices::SaveFileDialog("", "", "", nullptr, false), "");
  EXPECT_EQ(DesktopServices::State().LastFolder, x);
  EXPECT_TRUE(dialogs.Shown()[0].overwritePrompt);
  EXPECT_FALSE(dialogs.Shown()[1].overwritePrompt);
  EXPECT_EQ(dialogs.Shown()[1].text, x);
}

TEST_F(DesktopServicesTest, ColourDialogGivesTheColourOrMinusOne) {
  ScriptedDialogs dialogs;
  // The value the dialog answers is returned unchanged, and -1 stands for no colour.
  dialogs.Expect(Kind::Color, 0x00336699).Expect(Kind::Color, -1);
  EXPECT_EQ(DesktopServices::ChooseColorDialog(nullptr, 0x00112233), 0x00336699);
  EXPECT_EQ(DesktopServices::ChooseColorDialog(nullptr, -1), -1);
  // The initial colour reaches the dialog as decimal text.
  EXPECT_EQ(dialogs.Shown()[0].text, QString::number(0x00112233));
  EXPECT_EQ(dialogs.Shown()[1].text, "0") << "no initial colour starts on black";
}

TEST_F(DesktopServicesTest, ShellOpenHandsTheTargetToTheDesktop) {
  ScriptedDialogs dialogs;
  // An Open answer of true means a program took the target, so no message is queued.
  dialogs.Expect(Kind::Open, true).Expect(Kind::Open, true);
  DesktopServices::ShellOpen(Folder() + "/a b.pdf");
  DesktopServices::ShellOpen("https://quillmoor.example.org/");
  ASSERT_EQ(dialogs.Shown().size(), 2) << "no message when a program took them";
  // The targets reach the desktop unchanged, the space in "a b.pdf" included.
  EXPECT_EQ(dialogs.Shown()[0].text, Folder() + "/a b.pdf");
  EXPECT_EQ(dialogs.Shown()[1].text, "https://quillmoor.example.org/");
}

// Without a program to open it with, the user is told that no program could,
// in the language in force, with the path or address to open by hand and what
// to install: a PDF viewer for a document, a web browser for an address, a
// file manager for a folder, and xdg-utils too only where its xdg-open is
// missing from the PATH.
TEST_F(DesktopServicesTest, WhatTheDesktopCannotOpenIsToldWithItsPathOrAddress) {
  const QString document = Folder() + "/a b.pdf";
  const QString address = "https://quillmoor.example.org/";
  const QString folder = MakeFolder("out put");
  const struct {
    const char* language;
    bool openerMissing;
    QString noViewer;
    QString noBrowser;
    QString noFileManager;
  } cases[] = {
      {"<Spanish>", false, "Ningún programa pudo abrir \"%1\". Instale un visor de PDF",
       "Ningún programa pudo abrir \"%1\". Instale un navegador web",
       "Ningún programa pudo abrir el directorio \"%1\". Instale un administrador de archivos"},
      {"<Spanish>", true, "Ningún programa pudo abrir \"%1\". Instale xdg-utils y un visor de PDF",
       "Ningún programa pudo abrir \"%1\". Instale xdg-utils y un navegador web",
       "Ningún programa pudo abrir el directorio \"%1\". Instale xdg-utils y un administrador de "
       "archivos"},
      {"<English>", false, "No program could open \"%1\". Install a PDF viewer",
       "No program could open \"%1\". Install a web browser",
       "No program could open the folder \"%1\". Install a file manager"},
      {"<English>", true, "No program could open \"%1\". Install xdg-utils and a PDF viewer",
       "No program could open \"%1\". Install xdg-utils and a web browser",
       "No program could open the folder \"%1\". Install xdg-utils and a file manager"},
      {"<Portuguese>", false, "Nenhum programa pôde abrir \"%1\". Instale um visualizador de PDF",
       "Nenhum programa pôde abrir \"%1\". Instale um navegador web",
       "Nenhum programa pôde abrir o diretório \"%1\". Instale um gerenciador de arquivos"},
      {"<Portuguese>", true,
       "Nenhum programa pôde abrir \"%1\". Instale xdg-utils e um visualizador de PDF",
       "Nenhum programa pôde abrir \"%1\". Instale xdg-utils e um navegador web",
       "Nenhum programa pôde abrir o diretório \"%1\". Instale xdg-utils e um gerenciador de "
       "arquivos"},
  };
  // Kept so the cases that need xdg-open on the PATH get the original PATH back after a case set
  // it to the empty folder.
  const QByteArray path = qgetenv("PATH");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.openerMissing ? " without xdg-open" : ""));
    // Loaded per case, so each message comes in that language.
    Lang::LoadLanguage(c.language);
    // Where xdg-open is missing the real opener is asked for, and cannot start;
    // elsewhere the script answers as an opener that found no program.
    qputenv("PATH", c.openerMissing ? MakeFolder("empty").toUtf8() : path);
    ScriptedDialogs dialogs;
    if (c.openerMissing) dialogs.OpenOnDesktop();
    // Three targets, three messages; only where the script answers does each need a refused Open
    // first.
    for (int k = 0; k < 3; ++k) {
      if (!c.openerMissing) dialogs.Expect(Kind::Open, false);
      dialogs.ExpectMessage();
    }
    DesktopServices::ShellOpen(document);
    DesktopServices::ShellOpen(address);
    DesktopServices::ShellOpen(folder);
    ASSERT_TRUE(WaitFor([&dialogs] { return dialogs.Messages().size() == 3; }));
    QStringList told = dialogs.Messages();
    QStringList expected{c.noViewer.arg(document), c.noBrowser.arg(address),
                         c.noFileManager.arg(folder)};
    // The real opener's failures come back in the order its starts fail.
    if (c.openerMissing) {
      // Both lists are sorted, so only the set of messages is compared, not their order.
      told.sort();
      expected.sort();
    }
    EXPECT_EQ(told, expected);
    // Every message shown, in every case, uses an Ok button with a stop icon.
    for (const Dialogs::Request& shown : dialogs.Shown()) {
      if (shown.kind == Kind::Message) {
        EXPECT_EQ(shown.style, (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Stop}));
      }
    }
  }
}

// A No to the question is the user's choice: the call succeeds and the file stays.
TEST_F(DesktopServicesTest, DeleteModesTrashOrDeleteWithOrWithoutAQuestion) {
  using Dialogs::Button;
  using Mode = DesktopServices::DeleteMode;
  struct Case {
    Mode mode;
    // With no answer, nothing is queued, so any question the call asked would go unanswered.
    std::optional<Button> answer;  // none: no question expected
    bool gone;
    bool inTrash;
  } cases[] = {
      {Mode::AskThenTrash, Button::Yes, true, true},
      {Mode::AskThenTrash, Button::No, false, false},
      {Mode::Trash, {}, true, true},
      {Mode::AskThenDeleteForGood, Button::Yes, true, false},
      {Mode::AskThenDeleteForGood, Button::No, false, false},
      {Mode::DeleteForGood, {}, true, false},
  };
  for (const Case& c : cases) {
    // Mode and answer go into the name so each case trashes a distinct file; a case without a
    // question ends in "-1.txt".
    const QString name = QString("m%1-%2.txt")
                             .arg(static_cast<int>(c.mode))
                             .arg(c.answer ? static_cast<int>(*c.answer) : -1);
    const QString path = WriteFile(name, "x");
    ScriptedDialogs dialogs;
    if (c.answer) dialogs.ExpectMessage(*c.answer);
    EXPECT_TRUE(DesktopServices::ShellDeleteFile(path, c.mode)) << name.toStdString();
    // Gone and in-trash are checked apart, so a delete for good that merely moved the file to the
    // trash is caught.
    EXPECT_EQ(!QFile::exists(path), c.gone) << name.toStdString();
    EXPECT_EQ(QFile::exists(TrashFiles() + "/" + name), c.inTrash) << name.toStdString();
    if (c.answer) {
      // The question is a Yes/No box with a question icon.
      EXPECT_EQ(dialogs.Shown()[0].style,
                (Dialogs::MessageStyle{Dialogs::Buttons::YesNo, Dialogs::Icon::Question}));
    }
  }
}

TEST_F(DesktopServicesTest, AFolderGoesToTheTrashWholeAndAMissingPathIsAFailure) {
  WriteFile("dir/inner.txt", "x");
  EXPECT_TRUE(
      DesktopServices::ShellDeleteFile(Folder() + "/dir", DesktopServices::DeleteMode::Trash));
  EXPECT_TRUE(QFile::exists(TrashFiles() + "/dir/inner.txt"));
  // A missing path fails even in a mode that asks nothing.
  EXPECT_FALSE(DesktopServices::ShellDeleteFile(Folder() + "/missing",
                                                DesktopServices::DeleteMode::DeleteForGood));
}

TEST_F(DesktopServicesTest, AUserWithoutADataFolderGetsATrashMadeForTheFile) {
  const QString data = Folder() + "/fresh/.local/share";
  // Points the data folder at a path where none of its folders exist yet, so the trash must be
  // made under data + "/Trash".
  qputenv("XDG_DATA_HOME", data.toUtf8());
  const QString path = WriteFile("song.mp3", "tune");
  EXPECT_TRUE(DesktopServices::ShellDeleteFile(path, DesktopServices::DeleteMode::Trash));
  EXPECT_FALSE(QFile::exists(path));
  QFile trashed(data + "/Trash/files/song.mp3");
  ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
  EXPECT_EQ(trashed.readAll(), "tune");
  EXPECT_TRUE(QFile::exists(data + "/Trash/info/song.mp3.trashinfo"));
  // Every folder made for it is the user's alone.
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther;
  // Checks .local, share and Trash; the "fresh" folder above them is not checked.
  for (const QString& made : {Folder() + "/fresh/.local", data, data + "/Trash"}) {
    EXPECT_EQ((QFile::permissions(made) & others).toInt(), 0) << made.toStdString();
  }
  // Nothing may land at a path relative to the current directory.
  EXPECT_FALSE(QDir::current().exists("files/song.mp3"));
}

TEST_F(DesktopServicesTest, ATrashThatCannotTakeTheFileLeavesItInPlace) {
  // A regular file where the trash folder must be: moving to the trash fails.
  const QString trash = QFileInfo(TrashFiles()).path();
  // The parent must exist for the blocking file to be created.
  QDir().mkpath(QFileInfo(trash).path());
  QFile blocker(trash);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString path = WriteFile("keep.txt", "precious");
  EXPECT_FALSE(DesktopServices::ShellDeleteFile(path, DesktopServices::DeleteMode::Trash));
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "precious");
  // A failed move leaves no entry relative to the current directory either.
  EXPECT_FALSE(QDir::current().exists("files/keep.txt"));
  EXPECT_FALSE(QDir::current().exists("info/keep.txt.trashinfo"));

  // A data folder that cannot be made: no trash at all.
  WriteFile("blocked", "a regular file where the data folder must go");
  // The data folder would sit under a regular file, so it cannot be made.
  qputenv("XDG_DATA_HOME", (Folder() + "/blocked/share").toUtf8());
  EXPECT_FALSE(DesktopServices::ShellDeleteFile(path, DesktopServices::DeleteMode::Trash));
  // The file was already read to its end above; without seeking back, readAll would return
  // nothing.
  ASSERT_TRUE(kept.seek(0));
  EXPECT_EQ(kept.readAll(), "precious");
  EXPECT_FALSE(QDir::current().exists("files/keep.txt"));
}

// A trash whose "info" or "files" cannot take a new entry (a plain file in its
// place, as a root-owned folder refuses a user) is a failure at once: the file
// stays, nothing is left in the trash, and a second try fails the same way.
TEST_F(DesktopServicesTest, ATrashWhoseFoldersRefuseEntriesFailsAtOnceAndKeepsTheFile) {
  const QString trash = QFileInfo(TrashFiles()).path();
  for (const char* refusing : {"info", "files"}) {
    // Cleared each round, so the "info" round leaves nothing for the "files" round to trip over.
    QDir(trash).removeRecursively();
    QDir().mkpath(trash);
    // The one of the two folders that exists as a real folder in this round.
    const QString other = QString(refusing) == "info" ? "files" : "info";
    ASSERT_TRUE(QDir().mkpath(trash + "/" + other));
    QFile plain(trash + "/" + refusing);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = WriteFile("keep.txt", "precious");
    {
      // Scoped to cover only the two trash calls.
      const HangGuard guard(std::string("a trash move with a plain file for ") + refusing);
      EXPECT_FALSE(DesktopServices::ShellDeleteFile(path, DesktopServices::DeleteMode::Trash))
          << refusing;
      EXPECT_FALSE(DesktopServices::ShellDeleteFile(path, DesktopServices::DeleteMode::Trash))
          << refusing;
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << refusing;
    EXPECT_EQ(kept.readAll(), "precious") << refusing;
    // The existing folder stays empty: a failed move leaves no half-made entry.
    EXPECT_EQ(QDir(trash + "/" + other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList())
        << refusing;
    // The plain file is still a plain file, not replaced by a folder.
    EXPECT_TRUE(QFileInfo(trash + "/" + refusing).isFile()) << refusing;
  }
}

// Each trashed thing gets a name free in "files" and its own information
// file saying where it was, so two files of one name both come back.
TEST_F(DesktopServicesTest, TwoFilesOfOneNameEachKeepTheirPlaceInTheTrash) {
  const QString first = WriteFile("a/clip.mp4", "first");
  const QString second = WriteFile("b/clip.mp4", "second");
  ASSERT_TRUE(DesktopServices::ShellDeleteFile(first, DesktopServices::DeleteMode::Trash));
  ASSERT_TRUE(DesktopServices::ShellDeleteFile(second, DesktopServices::DeleteMode::Trash));
  const QString info = QFileInfo(TrashFiles()).path() + "/info/";
  const struct {
    QString entry;
    QByteArray bytes;
    QString from;
  } expected[] = {{"clip.mp4", "first", first}, {"clip (2).mp4", "second", second}};
  for (const auto& e : expected) {
    QFile trashed(TrashFiles() + "/" + e.entry);
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly)) << e.entry.toStdString();
    EXPECT_EQ(trashed.readAll(), e.bytes);
    QFile about(info + e.entry + ".trashinfo");
    ASSERT_TRUE(about.open(QIODevice::ReadOnly)) << e.entry.toStdString();
    const QList<QByteArray> lines = about.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "[Trash Info]");
    // The original path, in local encoding and percent-encoded except for '/', so a space becomes
    // %20.
    EXPECT_EQ(lines[1], "Path=" + QFile::encodeName(e.from).toPercentEncoding("/"));
    // mid(13) skips "DeletionDate=", which is 13 characters, leaving the date to parse.
    EXPECT_TRUE(QDateTime::fromString(QString(lines[2].mid(13)), Qt::ISODate).isValid())
        << lines[2].toStdString();
  }
}

// The question before a delete is the language's own, as every other one; a
// custom language, whose Qt buttons are English, asks in English.
TEST_F(DesktopServicesTest, TheDeleteQuestionsSpeakTheLanguageInForce) {
  const QString path = WriteFile("alpha.qfm", "x");
  // A custom language whose table has TableLines lines all reading "Text", joined with CRLF; its
  // questions are expected in English.
  WriteFile("appfiles/lang/Catala.qlg",
            QStringList(Lang::TableLines, "Text").join("\r\n").toUtf8());
  struct Case {
    QString language;
    QString toTrash;
    QString forGood;
  } cases[] = {
      {"<Spanish>", "¿Desea enviar \"alpha.qfm\" a la papelera?",
       "¿Desea eliminar \"alpha.qfm\" definitivamente?"},
      {"<English>", "Do you want to send \"alpha.qfm\" to the trash?",
       "Do you want to delete \"alpha.qfm\" permanently?"},
      {"<Portuguese>", "Deseja enviar \"alpha.qfm\" para a lixeira?",
       "Deseja excluir \"alpha.qfm\" permanentemente?"},
      {"Catala", "Do you want to send \"alpha.qfm\" to the trash?",
       "Do you want to delete \"alpha.qfm\" permanently?"},
  };
  for (const Case& c : cases) {
    Lang::LoadLanguage(c.language);
    ScriptedDialogs dialogs;
    // Both questions are answered No, so the file survives into the next language's case.
    dialogs.ExpectMessage(Dialogs::Button::No).ExpectMessage(Dialogs::Button::No);
    EXPECT_TRUE(DesktopServices::ShellDeleteFile(path, DesktopServices::DeleteMode::AskThenTrash));
    EXPECT_TRUE(
        DesktopServices::ShellDeleteFile(path, DesktopServices::DeleteMode::AskThenDeleteForGood));
    EXPECT_EQ(dialogs.Messages(), (QStringList{c.toTrash, c.forGood})) << c.language.toStdString();
    // The question's title is the language's box title.
    EXPECT_EQ(dialogs.Shown()[0].title, Lang::BoxTitle());
  }
  EXPECT_TRUE(QFile::exists(path)) << "both answered No";
}

TEST_F(DesktopServicesTest, AListLetScrollSidewaysScrollsOverLongLines) {
  QListWidget list;
  // 200 pixels is far narrower than the item below.
  list.resize(200, 100);
  WidgetFactory::LetListScrollSideways(&list);
  list.addItem("/a/very/long/folder/name/that/does/not/fit/into/two/hundred/pixels/file.mp4");
  list.show();
  // The list must be shown and its events processed before the scroll range is set; until then the
  // maximum would still read zero.
  QApplication::processEvents();
  EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);
}

}  // namespace
