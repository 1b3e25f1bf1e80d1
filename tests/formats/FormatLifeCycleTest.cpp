/*
 * Exercises the format editor's profile life cycle: saving and loading profile files, reporting
 * each failure as a code paired with the name or path its message needs, asking whether to save
 * before a close or a load, detecting changes, clearing fields and notifying listeners. All editor
 * state lives in the shared FormatEditor::State(), so the fixture resets it around every test. An
 * Outcome pairs a done flag with the list of failures. Questions are answered by SaveQuestions
 * from scripted button lists. Scripted dialogs with no answers mark the cases where the editor
 * itself is expected to show nothing.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileSizeLimit.h"
#include "HangGuard.h"
#include "SaveQuestions.h"
#include "TestEnv.h"
#include "core/formats/FormatEditor.h"
#include "core/ground/FileServices.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"

namespace {

using Dialogs::Kind;
using EditorFiles::Failed;
using EditorFiles::Outcome;

// An external audio encoder with a switch, a suggested-values parameter and
// two editable ffmpeg options.
ExtCodecDef LameCodec() {
  ExtCodecDef codec;
  codec.About = "LAME MP3 encoder";
  codec.ExePath = "tools/lame";
  // The tests below index these lists from their leading number: Params[1] is Bitrate and
  // Params[2] is Joint, while Values[1] is "192k" and Values[6] is "44100".
  codec.Params = {0,
                  {{"<InFile>", ParamKind::Required, "", "", "", false, ""},
                   {"Bitrate", ParamKind::Optional, "-b", "128", "96\r\n128", true, "128"},
                   {"Joint", ParamKind::Switch, "-m j", "", "", false, "1"},
                   {"<OutFile>", ParamKind::Required, "-o", "", "", false, ""}}};
  // Only the first and sixth options are editable, and those two are the ones given values on the
  // next line.
  codec.Editable = {1, {true, false, false, false, false, true}};
  codec.Values = {1, {"192k", "", "", "", "", "44100"}};
  return codec;
}

// Every field is set away from its default and every flag is true, so a round trip that drops or
// mixes up any field fails the comparison.
FormatProfile FullProfile() {
  FormatProfile profile;
  profile.InputContainer = "mov";
  profile.OutputContainer = "mp4";
  profile.AudioCodec = "aac";
  profile.VideoCodec = "libx264";
  profile.AspectRatio = "16:9";
  profile.PixelFormat = "yuv420p";
  profile.Target = "pal-dvd";
  profile.AudioBitrate = "128k";
  profile.SampleRate = "44100";
  profile.RemoveAudio = true;
  profile.VideoBitrate = "1m";
  profile.FrameSize = "640x480";
  profile.RemoveVideo = true;
  profile.Extension = "mp4";
  profile.OutputExtraParams = "-movflags faststart";
  profile.InputExtraParams = "-ss 3";
  profile.MultipleOutputFiles = true;
  profile.RemoveSubtitles = true;
  profile.AudioExtCodec = LameCodec();
  profile.AudioExtCodecName = "lame";
  return profile;
}

class FormatLifeCycle : public TestEnv {
 protected:
  void SetUp() override {
    // The editor is reset after the base setup, so each test starts from an empty profile with no
    // file, no saved copy and the default category.
    TestEnv::SetUp();
    FormatEditor::ResetEditState();
  }
  void TearDown() override {
    // The editor is reset before the base teardown, so no profile or file name leaks into the next
    // test.
    FormatEditor::ResetEditState();
    TestEnv::TearDown();
  }
  QString ProfilePath(const QString& name) const {
    return FormatEditor::FormatsFolder() + "/" + name + ".qfm";
  }
  // Loads with an editor that has nothing to save: no question is expected.
  static Outcome Load(const QString& path) {
    // A local copy is passed to LoadFormat, and the caller's path is not handed on.
    QString work = path;
    return FormatEditor::LoadFormat(work, SaveQuestions().Ask());
  }
};

TEST_F(FormatLifeCycle, SaveThenLoadGivesBackEveryField) {
  FormatEditor::State().CurrentFormat = FullProfile();
  QString path = ProfilePath("perfil");
  // A successful save adopts the path and makes the saved copy equal the current one, so nothing
  // counts as changed.
  ASSERT_EQ(FormatEditor::SaveFormat(path), Outcome{true});
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, path);
  EXPECT_FALSE(FormatEditor::IsFormatChanged());

  // The state is cleared, so only the file can give the fields back.
  FormatEditor::ResetEditState();
  ASSERT_EQ(Load(path), Outcome{true});
  EXPECT_EQ(FormatEditor::State().CurrentFormat, FullProfile());
  // Both copies match after a load, so a freshly loaded profile starts unchanged.
  EXPECT_EQ(FormatEditor::State().SavedFormat, FullProfile());
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, path);
}

TEST_F(FormatLifeCycle, EmptyFileLoadsAsTheEmptyProfile) {
  const QString path = WriteFile("appfiles/formats/vacio.qfm", QByteArray());
  // A non-general category is chosen first, so the switch back to OutputGeneral on load can be
  // seen.
  FormatEditor::State().CurrentCategory = FormatEditor::Category::OutputVideo;
  ASSERT_EQ(Load(path), Outcome{true});
  EXPECT_EQ(FormatEditor::State().CurrentFormat, FormatProfile());
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, path);
  EXPECT_EQ(FormatEditor::State().CurrentCategory, FormatEditor::Category::OutputGeneral);
}

TEST_F(FormatLifeCycle, MissingNamedFileIsReportedAndBecomesAnEmptyProfile) {
  ScriptedDialogs dialogs;  // none expected: the window says what failed
  // The load still counts as done, and the failure names the profile by its base name, not by its
  // path.
  EXPECT_EQ(Load(ProfilePath("perdido")), (Outcome{true, {{Failed::FindFile, "perdido"}}}));
  // The missing path is still adopted as the current file, with an empty profile in its place.
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, ProfilePath("perdido"));
  EXPECT_EQ(FormatEditor::State().CurrentFormat, FormatProfile());
}

TEST_F(FormatLifeCycle, MissingScratchFileLoadsEmptyWithoutMessageOrFile) {
  ScriptedDialogs dialogs;
  // The scratch profile is not reported missing.
  EXPECT_EQ(Load(FormatEditor::ScratchProfilePath()), Outcome{true});
  EXPECT_EQ(FormatEditor::State().CurrentFormat, FormatProfile());
  // Unlike a named profile, no empty file is left behind for it.
  EXPECT_FALSE(FileServices::FileExists(FormatEditor::ScratchProfilePath()));
}

TEST_F(FormatLifeCycle, CorruptFileIsReportedAndLoadsNothing) {
  // A list header that claims far more elements than the file holds.
  QByteArray bytes(29 * 2 + 3 + 2 * 2, '\0');
  bytes += QByteArray::fromHex("01 00 ffffff7f 00000000");
  const QString path = WriteFile("appfiles/formats/roto.qfm", bytes);
  ScriptedDialogs dialogs;  // none expected
  // An unreadable file fails the load and is named by its full path.
  EXPECT_EQ(Load(path), (Outcome{false, {{Failed::ReadFile, path}}}));
  // No file name is adopted when the read fails.
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, "");
}

// A profile's name that leads to a named pipe or a device is unreadable, at
// once: nothing loads and nothing is made in its place.
TEST_F(FormatLifeCycle, APipeOrADeviceIsReportedAsUnreadableAndLoadsNothing) {
  ASSERT_TRUE(QDir().mkpath(FormatEditor::FormatsFolder()));
  // A fifo is made with owner read and write only.
  ASSERT_EQ(mkfifo(QFile::encodeName(ProfilePath("pipe")).constData(), 0600), 0);
  // A symbolic link stands as the profile file but points at a character device.
  ASSERT_TRUE(QFile::link("/dev/zero", ProfilePath("zero")));
  for (const QString name : {"pipe", "zero"}) {
    ScriptedDialogs dialogs;  // none expected
    {
      // The load runs inside a guard scope, because opening a fifo with no writer blocks and
      // reading /dev/zero never reaches end of file.
      const HangGuard guard("loading the profile " + name.toStdString());
      EXPECT_EQ(Load(ProfilePath(name)), (Outcome{false, {{Failed::ReadFile, ProfilePath(name)}}}));
    }
    EXPECT_EQ(FormatEditor::State().CurrentFormatFile, "");
  }
  // The fifo was not replaced by a regular file.
  EXPECT_FALSE(QFileInfo(ProfilePath("pipe")).isFile());
  // The link was neither followed to a write nor replaced.
  EXPECT_EQ(QFileInfo(ProfilePath("zero")).symLinkTarget(), "/dev/zero");
}

// A named profile that has gone and whose empty file cannot be made is told
// twice: not found by its name, then unreadable by its path.
TEST_F(FormatLifeCycle, AGoneProfileWhoseFileCannotBeMadeIsNotFoundThenUnreadable) {
  // A regular file takes the place of the profile's folder, so no file can be created under it.
  WriteFile("blocked", "a file where the profile's folder should be");
  const QString path = Folder() + "/blocked/perfil.qfm";
  ScriptedDialogs dialogs;  // none expected
  // Both failures come in this order, and the load is not done.
  EXPECT_EQ(Load(path), (Outcome{false, {{Failed::FindFile, "perfil"}, {Failed::ReadFile, path}}}));
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, "");
}

// An external codec that is missing is named by its path, one that cannot be
// read by its name; dropping one whose file has gone asks first, and only Yes
// drops it.
TEST_F(FormatLifeCycle, CodecFailuresNameWhatTheWordsNeedAndAGoneCodecIsDroppedOnYes) {
  ScriptedDialogs dialogs;  // none expected: the window asks and says what failed
  // A missing codec file is named by its full path.
  EXPECT_EQ(FormatEditor::LoadExternalCodec(0, "gone"),
            (Outcome{false, {{Failed::FindFile, FormatEditor::ExtCodecPath(0, "gone")}}}));
  // This file exists but its content cannot be read as a codec.
  WriteFile("appfiles/ecodec/bad.qcv", QByteArray("\x01\x00", 2) + QByteArray(12, '\xff'));
  EXPECT_EQ(FormatEditor::LoadExternalCodec(1, "bad"),
            (Outcome{false, {{Failed::ReadCodec, "bad"}}}));
  // A failed load leaves the slot empty.
  EXPECT_FALSE(FormatEditor::HasExternalCodec(1));

  // WriteFile creates the file and returns its path, which is where ExtCodecPath(0, "lame")
  // points, since that file is removed through ExtCodecPath just after.
  ASSERT_EQ(RecordFile::Write(WriteFile("appfiles/ecodec/lame.qca", ""), LameCodec()),
            RecordFile::Result::Ok);
  ASSERT_EQ(FormatEditor::LoadExternalCodec(0, "lame"), Outcome{true});
  ASSERT_TRUE(QFile::remove(FormatEditor::ExtCodecPath(0, "lame")));
  // The answers are taken in order: No and Cancel each keep the codec, and only the third answer,
  // Yes, drops it.
  QList<Dialogs::Button> answers = {Dialogs::Button::No, Dialogs::Button::Cancel,
                                    Dialogs::Button::Yes};
  const auto askRemoved = [&answers] { return answers.takeFirst(); };
  FormatEditor::UnloadExternalCodec(0, askRemoved);
  FormatEditor::UnloadExternalCodec(0, askRemoved);
  EXPECT_TRUE(FormatEditor::HasExternalCodec(0));
  FormatEditor::UnloadExternalCodec(0, askRemoved);
  EXPECT_FALSE(FormatEditor::HasExternalCodec(0));
  // An empty list shows that the question was asked exactly once per unload.
  EXPECT_TRUE(answers.isEmpty());
}

TEST_F(FormatLifeCycle, ShorterSaveOverALongerFileReadsBackExactly) {
  FormatEditor::State().CurrentFormat = FullProfile();
  QString path = ProfilePath("perfil");
  ASSERT_EQ(FormatEditor::SaveFormat(path), Outcome{true});
  // The second profile writes less than the first, so any leftover tail of the longer file would
  // spoil the read-back.
  FormatEditor::State().CurrentFormat = FormatProfile();
  FormatEditor::State().CurrentFormat.Extension = "mkv";
  ASSERT_EQ(FormatEditor::SaveFormat(path), Outcome{true});
  FormatProfile read;
  ASSERT_EQ(RecordFile::Read(path, read), RecordFile::Result::Ok);
  EXPECT_EQ(read, FormatEditor::State().CurrentFormat);
}

TEST_F(FormatLifeCycle, FailedWriteKeepsTheSavedCopyAndReports) {
  // A folder where the file should be makes the write fail.
  ASSERT_TRUE(QDir().mkpath(ProfilePath("carpeta")));
  FormatEditor::State().CurrentFormat.Extension = "avi";
  QString path = ProfilePath("carpeta");
  ScriptedDialogs dialogs;  // none expected
  EXPECT_EQ(FormatEditor::SaveFormat(path), (Outcome{false, {{Failed::WriteFile, path}}}));
  // The failed save leaves the saved copy alone, so the profile still counts as changed.
  EXPECT_TRUE(FormatEditor::IsFormatChanged());
  // The path is not adopted after a failed write.
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, "");
}

TEST_F(FormatLifeCycle, ASaveOntoAFullDiskReportsAndKeepsTheEarlierProfile) {
  QString path = ProfilePath("perfil");
  FormatEditor::State().CurrentFormat.Extension = "mkv";
  ASSERT_EQ(FormatEditor::SaveFormat(path), Outcome{true});
  FormatEditor::State().CurrentFormat = FullProfile();
  ScriptedDialogs dialogs;  // none expected
  {
    // While this limit is in scope, writing the full profile fails; it is lifted when the scope
    // ends.
    FileSizeLimit full(100);
    EXPECT_EQ(FormatEditor::SaveFormat(path), (Outcome{false, {{Failed::WriteFile, path}}}));
  }
  EXPECT_TRUE(FormatEditor::IsFormatChanged());
  FormatProfile read;
  ASSERT_EQ(RecordFile::Read(path, read), RecordFile::Result::Ok);
  // The earlier profile survives whole: its extension is still there and none of the full
  // profile's fields are.
  EXPECT_EQ(read.Extension, "mkv");
  EXPECT_EQ(read.OutputContainer, "");
}

TEST_F(FormatLifeCycle, CloseAsksWithTheQuotedNameAndFollowsTheAnswer) {
  struct Case {
    const char* file;
    Dialogs::Button answer;
    bool closed;
    // This is the file's base name in double quotes, or empty when there is no file or the name is
    // empty.
    const char* name;  // as the question shows it
  };
  const Case cases[] = {
      {"perfil", Dialogs::Button::Cancel, false, "\"perfil\""},
      {"perfil", Dialogs::Button::No, true, "\"perfil\""},
      {"", Dialogs::Button::Cancel, false, ""},
      {".", Dialogs::Button::No, true, ""},
  };
  for (const Case& c : cases) {
    FormatEditor::ResetEditState();
    FormatEditor::State().CurrentFormatFile =
        QString(c.file).isEmpty() ? "" : ProfilePath(QString(c.file) == "." ? "" : c.file);
    // Setting a field makes the profile changed, so closing has to ask.
    FormatEditor::State().CurrentFormat.Target = "pal-dvd";
    ScriptedDialogs dialogs;  // none expected: the window asks
    SaveQuestions questions({c.answer});
    EXPECT_EQ(FormatEditor::CloseFormat(questions.Ask()), Outcome{c.closed}) << c.file;
    EXPECT_EQ(questions.Asked(), QStringList{c.name}) << c.file;
    // A close that went through resets the profile; Cancel keeps it.
    EXPECT_EQ(FormatEditor::State().CurrentFormat.Target, c.closed ? "" : "pal-dvd");
  }
}

TEST_F(FormatLifeCycle, CloseWithYesSavesAndAFailedSaveKeepsTheProfile) {
  FormatEditor::State().CurrentFormatFile = ProfilePath("perfil");
  FormatEditor::State().CurrentFormat.Target = "ntsc-dvd";
  {
    SaveQuestions questions({Dialogs::Button::Yes});
    // Yes saves to the current file and then closes.
    EXPECT_EQ(FormatEditor::CloseFormat(questions.Ask()), Outcome{true});
  }
  FormatProfile read;
  ASSERT_EQ(RecordFile::Read(ProfilePath("perfil"), read), RecordFile::Result::Ok);
  EXPECT_EQ(read.Target, "ntsc-dvd");

  ASSERT_TRUE(QDir().mkpath(ProfilePath("carpeta")));
  FormatEditor::State().CurrentFormatFile = ProfilePath("carpeta");
  FormatEditor::State().CurrentFormat.Target = "pal-vcd";
  ScriptedDialogs dialogs;  // none expected: the window asks and says what failed
  // Two Yes answers: one for the close and one for the load that follows.
  SaveQuestions questions({Dialogs::Button::Yes, Dialogs::Button::Yes});
  const Outcome unwritten{false, {{Failed::WriteFile, ProfilePath("carpeta")}}};
  // The save at close fails on the folder, so the close is not done and the failure is reported.
  EXPECT_EQ(FormatEditor::CloseFormat(questions.Ask()), unwritten);
  QString other = ProfilePath("otro");
  // Loading another profile asks again, tries the same save, and stops with the same failure
  // before loading anything.
  EXPECT_EQ(FormatEditor::LoadFormat(other, questions.Ask()), unwritten);
  // The unsaved edit is still in place after both failures.
  EXPECT_EQ(FormatEditor::State().CurrentFormat.Target, "pal-vcd");
}

TEST_F(FormatLifeCycle, ChangedTestLooksOnlyAtTheValuesOfAnEmbeddedCodec) {
  FormatEditor::State().CurrentFormat = FullProfile();
  FormatEditor::State().SavedFormat = FullProfile();
  EXPECT_FALSE(FormatEditor::IsFormatChanged());

  // Labels and the editable flags of an embedded codec are not compared, so these edits leave the
  // profile unchanged.
  FormatEditor::State().CurrentFormat.AudioExtCodec.Params[1].Label = "Otra";
  FormatEditor::State().CurrentFormat.AudioExtCodec.Editable[2] = true;
  EXPECT_FALSE(FormatEditor::IsFormatChanged());

  // Parameter values are compared.
  FormatEditor::State().CurrentFormat.AudioExtCodec.Params[1].Value = "96";
  EXPECT_TRUE(FormatEditor::IsFormatChanged());
  FormatEditor::State().CurrentFormat = FullProfile();
  // The option values are compared.
  FormatEditor::State().CurrentFormat.AudioExtCodec.Values[6] = "48000";
  EXPECT_TRUE(FormatEditor::IsFormatChanged());
  FormatEditor::State().CurrentFormat = FullProfile();
  // So is the number of parameters, even when only the saved copy has lost one.
  FormatEditor::State().SavedFormat.AudioExtCodec.Params.Items.removeLast();
  EXPECT_TRUE(FormatEditor::IsFormatChanged());
}

TEST_F(FormatLifeCycle, ListenersHearOfEachChangedProfileAndEachRebuildOfTheRows) {
  QStringList heard;
  QObject listener;
  FormatEditor::Notifier* events = &FormatEditor::Events();
  QObject::connect(events, &FormatEditor::Notifier::ProfileChanged, &listener,
                   [&](const FormatProfile& profile) {
                     heard << "profile, audio codec <" + profile.AudioExtCodecName + ">";
                   });
  QObject::connect(events, &FormatEditor::Notifier::RowsBuilt, &listener,
                   [&](FormatEditor::Category category, const QList<FormatEditor::ParamRow>& rows) {
                     QStringList shown;
                     for (const FormatEditor::ParamRow& row : rows) {
                       // Rows whose caption starts with "FF>" are left out of the summary but
                       // still counted in the row total.
                       if (!row.caption.startsWith("FF>")) shown << row.caption + "=" + row.value;
                     }
                     heard << QString("rows of %1: %2 in all, %3")
                                  .arg(int(category))
                                  .arg(rows.size())
                                  .arg(shown.join(' '));
                   });
  ExtCodecDef codec = LameCodec();
  // The Bitrate value is emptied, so its row shows an empty value.
  codec.Params[1].Value.clear();
  ASSERT_TRUE(QDir().mkpath(ProgramFolder::AppFiles("ecodec")));
  ASSERT_EQ(RecordFile::Write(FormatEditor::ExtCodecPath(0, "lame"), codec),
            RecordFile::Result::Ok);
  // Category 2 in the messages below is this one, as printed through int(category).
  FormatEditor::State().CurrentCategory = FormatEditor::Category::OutputAudio;

  ASSERT_EQ(FormatEditor::LoadExternalCodec(0, "lame"), Outcome{true});
  // This edit raises no event by itself, and ClearCategory later empties it again.
  FormatEditor::State().CurrentFormat.AudioExtCodec.Params[1].Value = "96";
  FormatEditor::ClearCategory();
  // A failed load into slot 1 adds nothing to what the listeners hear.
  EXPECT_FALSE(FormatEditor::LoadExternalCodec(1, "missing").done);
  // Loading the codec gives one profile event and one rebuild of the rows. Clearing the category
  // rebuilds the rows once more without a profile event.
  EXPECT_EQ(heard,
            QStringList({"profile, audio codec <lame>", "rows of 2: 4 in all, Bitrate= Joint=0",
                         "rows of 2: 4 in all, Bitrate= Joint=0"}));
  // The stored row count matches the four rows that were sent.
  EXPECT_EQ(FormatEditor::State().ParamRowCount, 4);
}

TEST_F(FormatLifeCycle, UndoGoesBackToTheSavedCopy) {
  FormatEditor::State().SavedFormat = FullProfile();
  FormatEditor::State().CurrentFormat = FormatProfile();
  // Undo copies the saved profile back over the current one.
  FormatEditor::UndoChanges();
  EXPECT_EQ(FormatEditor::State().CurrentFormat, FullProfile());
}

TEST_F(FormatLifeCycle, ClearAllKeepsTheCodecWithItsValuesEmptied) {
  FormatEditor::State().CurrentFormat = FullProfile();
  FormatEditor::ClearAll();
  FormatProfile expected;
  expected.AudioExtCodecName = "lame";
  expected.AudioExtCodec = LameCodec();
  // The codec and its name are kept, but its parameter values are emptied and the switch is set to
  // "0".
  expected.AudioExtCodec.Params[1].Value = "";
  expected.AudioExtCodec.Params[2].Value = "0";
  // Every option value is emptied while the list keeps its six entries and its leading number.
  expected.AudioExtCodec.Values = {1, {"", "", "", "", "", ""}};
  EXPECT_EQ(FormatEditor::State().CurrentFormat, expected);
}

TEST_F(FormatLifeCycle, ClearCategoryClearsWhatItsRowsShow) {
  FormatProfile withoutCodec = FullProfile();
  withoutCodec.AudioExtCodecName.clear();

  FormatEditor::State().CurrentFormat = withoutCodec;
  FormatEditor::State().CurrentCategory = FormatEditor::Category::OutputGeneral;
  FormatEditor::ClearCategory();
  const FormatProfile& general = FormatEditor::State().CurrentFormat;
  EXPECT_EQ(general.OutputContainer + general.AudioCodec + general.VideoCodec + general.Target +
                general.Extension + general.OutputExtraParams,
            "");
  // Adding the two flags gives zero only when both are false.
  EXPECT_FALSE(general.MultipleOutputFiles + general.RemoveSubtitles);
  // The general category leaves the video fields and the input container alone.
  EXPECT_EQ(general.AspectRatio, "16:9");
  EXPECT_EQ(general.PixelFormat, "yuv420p");
  EXPECT_EQ(general.InputContainer, "mov");

  FormatEditor::State().CurrentFormat = withoutCodec;
  FormatEditor::State().CurrentCategory = FormatEditor::Category::OutputVideo;
  FormatEditor::ClearCategory();
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AspectRatio +
                FormatEditor::State().CurrentFormat.PixelFormat +
                FormatEditor::State().CurrentFormat.FrameSize,
            "");
  EXPECT_FALSE(FormatEditor::State().CurrentFormat.RemoveVideo);
  // Clearing video leaves the audio fields as they were.
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioBitrate, "128k");

  FormatEditor::State().CurrentFormat = withoutCodec;
  FormatEditor::State().CurrentCategory = FormatEditor::Category::Input;
  FormatEditor::ClearCategory();
  EXPECT_EQ(FormatEditor::State().CurrentFormat.InputContainer +
                FormatEditor::State().CurrentFormat.InputExtraParams,
            "");

  // This time the profile keeps its codec name.
  FormatEditor::State().CurrentFormat = FullProfile();
  FormatEditor::State().CurrentCategory = FormatEditor::Category::OutputAudio;
  FormatEditor::ClearCategory();
  // With a codec present, clearing the audio category keeps AudioBitrate but empties the codec's
  // values and sets its switch to "0".
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioBitrate, "128k");
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioExtCodec.Params[2].Value, "0");
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioExtCodec.Values[1], "");
}

TEST_F(FormatLifeCycle, ScratchModeLoadsValuesAsChangesAndSavesAsWithoutSwitching) {
  QString named = ProfilePath("perfil");
  FormatEditor::State().CurrentFormat = FullProfile();
  ASSERT_EQ(FormatEditor::SaveFormat(named), Outcome{true});

  FormatEditor::ResetEditState();
  FormatEditor::State().TempFormatMode = true;
  FormatEditor::State().CurrentFormatFile = FormatEditor::ScratchProfilePath();
  // In scratch mode, loading a named profile brings in its values but keeps the scratch path as
  // the current file.
  ASSERT_EQ(Load(named), Outcome{true});
  EXPECT_EQ(FormatEditor::State().CurrentFormat, FullProfile());
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, FormatEditor::ScratchProfilePath());
  // The loaded values count as changes, because they are not the scratch file's saved copy.
  EXPECT_TRUE(FormatEditor::IsFormatChanged());

  QString copy = ProfilePath("copia");
  // Saving under another name writes the copy without switching the current file or clearing the
  // changed flag.
  ASSERT_EQ(FormatEditor::SaveFormat(copy), Outcome{true});
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, FormatEditor::ScratchProfilePath());
  EXPECT_TRUE(FormatEditor::IsFormatChanged());
  // Only a save to the scratch path itself clears the flag and creates the scratch file.
  ASSERT_EQ(FormatEditor::SaveFormat(FormatEditor::State().CurrentFormatFile), Outcome{true});
  EXPECT_FALSE(FormatEditor::IsFormatChanged());
  EXPECT_TRUE(FileServices::FileExists(FormatEditor::ScratchProfilePath()));
}

}  // namespace
