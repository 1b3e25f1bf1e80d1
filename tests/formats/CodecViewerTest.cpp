/*
 * Tests the codec viewer. It lists the codec files and the external codecs embedded in format
 * profiles, reads one codec, and shows it in a window whose program path can be changed.
 * ShowCodecInfo opens the window and returns only after it has closed, giving back the newly
 * chosen program path, or an empty string when nothing changed or when it started from the list.
 * The Show helper therefore registers its callback before that call, and the callback must close
 * the window itself. Closing after a path change asks whether to save, and a Yes rewrites only
 * that codec's program path in the codec file or in the profile.
 */
#include <sys/stat.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <optional>

#include "CodecTestSupport.h"
#include "HangGuard.h"
#include "core/formats/CodecViewer.h"
#include "core/frame/DesktopServices.h"
#include "gui/formats/CodecViewerWindow.h"

namespace {

using namespace codec_test;
using Dialogs::Kind;

// Stays false until ShowCodecInfo has shown the window, and is false again once closing clears the
// instance.
bool ViewerShown() {
  return CodecViewerWindow::Instance() && CodecViewerWindow::Instance()->isVisible();
}

class CodecViewerTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Codecs = ProgramFolder::AppFiles("ecodec");
    Formats = ProgramFolder::AppFiles("formats");
  }
  // Shows the viewer and runs inside while it is up; inside closes it.
  QString Show(const QString& path, bool isVideo, std::function<void(CodecViewerWindow*)> inside) {
    // Registered first, because ShowCodecInfo blocks until the window closes.
    When(ViewerShown, [inside] { inside(CodecViewerWindow::Instance()); });
    return CodecViewer::ShowCodecInfo(nullptr, path, isVideo);
  }
  // A profile with both kinds of external codec embedded.
  QString ProfileWithCodecs(const QString& name) {
    FormatProfile profile;
    profile.AudioExtCodecName = "lame";
    profile.AudioExtCodec = LameCodec();
    profile.VideoExtCodecName = "x264";
    profile.VideoExtCodec = LameCodec();
    profile.VideoExtCodec.About = "x264 encoder";
    profile.VideoExtCodec.ExePath = "/usr/local/bin/x264";
    const QString path = Formats + "/" + name + ".qfm";
    WriteRecord(path, profile);
    return path;
  }
  QString Codecs;
  QString Formats;
};

// Entries are "type\name" for codec files and "type\profile\codec" for codecs found only in
// profiles. lame in P has its own file and is listed once, and the broken and plain profiles add
// nothing. That gives five entries: three audio, then the V file and P's x264.
TEST_F(CodecViewerTest, TheListHoldsTheCodecFilesThenTheCodecsLeftOnlyInProfiles) {
  WriteRecord(Codecs + "/A.qca", LameCodec());
  WriteRecord(Codecs + "/lame.qca", LameCodec());
  WriteRecord(Codecs + "/V.qcv", LameCodec());
  ProfileWithCodecs("P");  // lame has its file, x264 has none
  FormatProfile onlyAudio;
  onlyAudio.AudioExtCodecName = "B";
  WriteRecord(Formats + "/Q.qfm", onlyAudio);
  // A profile file that cannot be decoded, written to show that the listing skips it.
  WriteFile("appfiles/formats/broken.qfm", QByteArray(40, '\xff'));
  WriteRecord(Formats + "/plain.qfm", FormatProfile());

  const QStringList entries = CodecViewer::CodecEntries();
  const QStringList audio = entries.filter(QRegularExpression("^audio"));
  EXPECT_EQ(entries.size(), 5) << entries.join(", ").toStdString();
  EXPECT_TRUE(audio.contains("audio\\A"));
  EXPECT_TRUE(audio.contains("audio\\lame"));
  EXPECT_TRUE(audio.contains("audio\\Q\\B"));
  EXPECT_EQ(audio.size(), 3);
  // Within a type, codec files come before codecs found only in profiles.
  EXPECT_EQ(entries.mid(3), (QStringList{"video\\V", "video\\P\\x264"}))
      << "audio first, files before profiles";
  EXPECT_EQ(entries.indexOf("audio\\Q\\B"), 2);
}

// The list reads every profile; a named pipe or a link to a device among them
// is passed over without waiting on it or reading it.
TEST_F(CodecViewerTest, TheListPassesOverAPipeOrADeviceAmongTheProfiles) {
  ProfileWithCodecs("P");
  // A FIFO with no writer would block a plain open, so listing it would hang.
  ASSERT_EQ(mkfifo(QFile::encodeName(Formats + "/pipe.qfm").constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", Formats + "/zero.qfm"));
  // Fails the test if the listing below never returns.
  const HangGuard guard("the codec list reading the profiles");
  EXPECT_EQ(CodecViewer::CodecEntries(), (QStringList{"audio\\P\\lame", "video\\P\\x264"}));
  CodecViewer::CodecInfo info;
  // Neither the pipe nor the device link reads as a codec.
  EXPECT_FALSE(CodecViewer::ReadCodec(Formats + "/pipe.qfm", false, info));
  EXPECT_FALSE(CodecViewer::ReadCodec(Formats + "/zero.qfm", true, info));
}

TEST_F(CodecViewerTest, OneCodecOfAProfileShowsAndClosingUnchangedReturnsNothing) {
  const QString path = ProfileWithCodecs("P");
  // With isVideo true, the profile's video codec is shown, and without the list panel.
  const QString returned = Show(path, true, [](CodecViewerWindow* w) {
    EXPECT_TRUE(w->listPanel->isHidden());
    EXPECT_EQ(w->codecName->text(), "x264");
    EXPECT_EQ(w->aboutText->toPlainText(), "x264 encoder");
    EXPECT_EQ(w->programPath->text(), "/usr/local/bin/x264");
    EXPECT_EQ(w->windowTitle(), "Acerca del codec...");
    w->close();
  });
  // Closing without a change returns an empty path and writes nothing.
  EXPECT_EQ(returned, "");
  EXPECT_EQ(CodecViewerWindow::Instance(), nullptr);
}

// A newly chosen program is returned whether the answer is No or Yes. No leaves the profile byte
// for byte. Yes changes only the audio codec's program path, as the decoded comparison at the end
// shows.
TEST_F(CodecViewerTest, ANewProgramIsReturnedWhetherSavedOrNotAndSavingTouchesOnlyThatCodec) {
  const QString path = ProfileWithCodecs("P");
  const QByteArray before = FileBytes(path);
  const QString program = WriteFile("Tools/LAME", "#!/bin/sh\n");
  // The shown program is "tools/lame", so its folder is created for the open dialog to start in.
  QDir().mkpath(Folder() + "/tools");  // where the stored program was
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(Kind::OpenFile, QStringList{program}).ExpectMessage(Dialogs::Button::No);
    const QString returned = Show(path, false, [](CodecViewerWindow* w) {
      w->browseProgramButton->click();
      EXPECT_EQ(w->programPath->text(), "Tools/LAME");
      w->close();
    });
    EXPECT_EQ(returned, "Tools/LAME");
    EXPECT_EQ(dialogs.Messages(), QStringList{"¿Guardar la nueva ruta del ejecutable?"});
    EXPECT_EQ(dialogs.Shown().first().text, Folder() + "/tools")
        << "starts at the shown program's folder";
    // The dialog proposes the shown program's file name.
    EXPECT_EQ(dialogs.Shown().first().defaultText, "lame");
    EXPECT_EQ(FileBytes(path), before) << "No leaves the file alone";
  }
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(Kind::OpenFile, QStringList{program}).ExpectMessage(Dialogs::Button::Yes);
    const QString returned = Show(path, false, [](CodecViewerWindow* w) {
      w->browseProgramButton->click();
      w->close();
    });
    EXPECT_EQ(returned, "Tools/LAME");
  }
  const FormatProfile saved = ReadRecord<FormatProfile>(path);
  EXPECT_EQ(saved.AudioExtCodec.ExePath, "Tools/LAME");
  // Putting the old program path back should give exactly the profile as it was before.
  FormatProfile expected = ReadRecord<FormatProfile>(path);
  expected.AudioExtCodec.ExePath = LameCodec().ExePath;
  FormatProfile original;
  ASSERT_EQ(RecordFile::Decode(before, original), RecordFile::Result::Ok);
  EXPECT_EQ(expected, original) << "everything else as it was";
}

TEST_F(CodecViewerTest, AnUnreadableFileIsNotShown) {
  const QString path =
      WriteFile("appfiles/ecodec/bad.qca", QByteArray("\x01\x00", 2) + QByteArray(12, '\xff'));
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  EXPECT_EQ(CodecViewer::ShowCodecInfo(nullptr, path, false), "");
  // The read failure is reported, and no window is shown.
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se pudo leer el archivo "});
  EXPECT_EQ(CodecViewerWindow::Instance(), nullptr);
}

TEST_F(CodecViewerTest, InTheListAnEntryOpensAndClosingItGoesBackToTheList) {
  WriteRecord(Codecs + "/lame.qca", LameCodec());
  const QByteArray before = FileBytes(Codecs + "/lame.qca");
  const QString program = WriteFile("tools/lame2", "#!/bin/sh\n");
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::OpenFile, QStringList{program}).ExpectMessage(Dialogs::Button::No);
  // Starting with an empty path shows the list of codec files.
  const QString returned = Show("", false, [&](CodecViewerWindow* w) {
    EXPECT_FALSE(w->listPanel->isHidden());
    ASSERT_EQ(w->codecList->count(), 1);
    w->openEntryButton->click();
    EXPECT_FALSE(w->listPanel->isHidden()) << "nothing selected: nothing opens";
    w->codecList->setCurrentRow(0);
    // Emitting the signal stands in for a double click on the row.
    emit w->codecList->itemDoubleClicked(w->codecList->item(0));
    EXPECT_TRUE(w->listPanel->isHidden());
    EXPECT_EQ(w->codecName->text(), "lame");
    w->browseProgramButton->click();
    w->close();
    // Closing the details goes back to the list, with the program field cleared; a second close
    // ends the viewer.
    EXPECT_TRUE(w->isVisible()) << "back to the list";
    EXPECT_FALSE(w->listPanel->isHidden());
    EXPECT_EQ(w->programPath->text(), "");
    w->close();
  });
  // Started from the list, the viewer returns nothing even though a new program was chosen.
  EXPECT_EQ(returned, "") << "the list returns nothing";
  EXPECT_EQ(FileBytes(Codecs + "/lame.qca"), before);
  EXPECT_EQ(dialogs.Messages(), QStringList{"¿Guardar la nueva ruta del ejecutable?"});
}

TEST_F(CodecViewerTest, SavingFromTheListWritesTheCodecFileWhole) {
  WriteRecord(Codecs + "/lame.qca", LameCodec());
  const QString program = QDir::tempPath() + "/elsewhere/lame";
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::OpenFile, QStringList{program}).ExpectMessage(Dialogs::Button::Yes);
  Show("", false, [](CodecViewerWindow* w) {
    w->codecList->setCurrentRow(0);
    w->openEntryButton->click();
    w->browseProgramButton->click();
    // The first close leaves the details, and the second closes the list.
    w->close();
    w->close();
  });
  ExtCodecDef expected = LameCodec();
  expected.ExePath = program;
  // The whole record read back equals the original codec except for its program path.
  EXPECT_EQ(ReadRecord<ExtCodecDef>(Codecs + "/lame.qca"), expected);
}

TEST_F(CodecViewerTest, ShowingTheProgramNeedsItToExist) {
  WriteRecord(Codecs + "/lame.qca", LameCodec());
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  Show(Codecs + "/lame.qca", false, [&](CodecViewerWindow* w) {
    // The stored program does not exist yet, so this click only shows a message.
    w->programFolderButton->click();  // tools/lame is not there yet
    WriteFile("tools/lame", "#!/bin/sh\n");
    dialogs.Expect(Kind::Open, true);
    w->programFolderButton->click();
    w->close();
  });
  EXPECT_EQ(dialogs.Messages().first(), "No se encuentra el archivo ");
  EXPECT_EQ(dialogs.Shown().last().kind, Kind::Open);
  // Opening the program's folder uses the folder that now holds it.
  EXPECT_EQ(dialogs.Shown().last().text, Folder() + "/tools");
}

// The program path as shown is stored relative to the program folder when it
// lies inside it, so both the dialog and the desktop's file manager resolve it there.
TEST_F(CodecViewerTest, TheProgramDialogStartsBesideTheProgramShown) {
  struct Case {
    QString shown;
    QString folder;
    QString fileName;
  } cases[] = {
      {"tools/lame", Folder() + "/tools", "lame"},
      {"/usr/local/bin/x264", "/usr/local/bin", "x264"},
      {"lame", Folder(), "lame"},
      {"", Folder(), ""},
  };
  for (const Case& c : cases) {
    // A path inside the program folder, such as "tools/lame", resolves under Folder(). An absolute
    // path uses its own folder, a bare name starts in Folder(), and an empty path gives Folder()
    // with no file name.
    const CodecViewer::ProgramDialogStart start = CodecViewer::ProgramDialogStartFor(c.shown);
    EXPECT_EQ(start.Folder, c.folder) << c.shown.toStdString();
    EXPECT_EQ(start.FileName, c.fileName) << c.shown.toStdString();
  }
}

TEST_F(CodecViewerTest, OnlyAProgramThatIsThereCanBeShownInItsFolder) {
  const QString program = WriteFile("tools/lame", "#!/bin/sh\n");
  // A relative path is resolved against the program folder and comes back as the absolute path of
  // the written file.
  EXPECT_EQ(CodecViewer::ExistingProgram("tools/lame"), program);
  EXPECT_EQ(CodecViewer::ExistingProgram(program), program);
  EXPECT_EQ(CodecViewer::ExistingProgram("tools/gone"), "");
  // An existing folder, a missing file and an empty path all give an empty result.
  EXPECT_EQ(CodecViewer::ExistingProgram("tools"), "") << "a folder is no program";
  EXPECT_EQ(CodecViewer::ExistingProgram(""), "");
}

// Closing the details of a codec file or of a codec inside a profile keeps a
// changed program path only when the user says so, and only that path.
TEST_F(CodecViewerTest, AChangedProgramPathIsSavedOnlyAfterAYes) {
  using Dialogs::Button;
  struct Case {
    const char* file;
    bool isVideo;
    QString shown;
    std::optional<Button> answer;  // none: no question
    QString stored;
  } cases[] = {
      {"lame.qca", false, "tools/lame", {}, "tools/lame"},
      {"lame.qca", false, "tools/other", Button::No, "tools/lame"},
      {"lame.qca", false, "tools/other", Button::Yes, "tools/other"},
      {"p.qfm", true, "tools/x264", Button::Yes, "tools/x264"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.toStdString() + " kept as " + c.stored.toStdString());
    // Each case starts from a freshly written file, so earlier cases do not affect what a later
    // case stores.
    const QString path =
        QString(c.file).endsWith(".qfm") ? ProfileWithCodecs("p") : Codecs + "/" + c.file;
    if (!path.endsWith(".qfm")) WriteRecord(path, LameCodec());
    CodecViewer::CodecInfo info;
    // The codec as stored before the change, used to show that only the program path differs
    // afterwards.
    ASSERT_TRUE(CodecViewer::ReadCodec(path, c.isVideo, info));
    ScriptedDialogs dialogs;
    if (c.answer) dialogs.ExpectMessage(*c.answer);
    Show(path, c.isVideo, [&c](CodecViewerWindow* w) {
      w->programPath->setText(c.shown);
      w->close();
    });
    // The question comes only when the shown path differs from the stored one.
    EXPECT_EQ(dialogs.Shown().size(), c.answer ? 1 : 0);
    CodecViewer::CodecInfo after;
    ASSERT_TRUE(CodecViewer::ReadCodec(path, c.isVideo, after));
    EXPECT_EQ(after.Codec.ExePath, c.stored);
    // With the program paths made equal, the rest of the codec must match what was read before.
    after.Codec.ExePath = info.Codec.ExePath;
    EXPECT_EQ(after.Codec, info.Codec) << "nothing else changes";
  }
}

TEST_F(CodecViewerTest, AFailedWriteSaysWhichFile) {
  CodecViewer::State().FilePath = Folder() + "/missing/x.qca";
  // Saving into a folder that does not exist fails and creates no file.
  EXPECT_FALSE(CodecViewer::SaveExePath("p"));
  EXPECT_FALSE(QFileInfo::exists(CodecViewer::State().FilePath));

  const QString path = Codecs + "/lame.qca";
  WriteRecord(path, LameCodec());
  const QString program = WriteFile("tools/other", "#!/bin/sh\n");
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::OpenFile, QStringList{program})
      .ExpectMessage(Dialogs::Button::Yes)
      .ExpectMessage();
  Show(path, false, [&](CodecViewerWindow* w) {
    w->browseProgramButton->click();
    // A folder takes the file's place: it can be neither read nor written.
    QFile::remove(path);
    QDir().mkpath(path);
    w->close();
  });
  // The failure message names the file that could not be written.
  EXPECT_EQ(dialogs.Messages(), QStringList({"¿Guardar la nueva ruta del ejecutable?",
                                             "No se pudo escribir el archivo " + path}));
}

}  // namespace
