/*
 * Exercises the editing-profile editor through its shared State(): opening, saving, closing,
 * undoing, scratch mode, hex colours, filter matching and change announcements. Profiles are
 * written with RecordFile into the editp folder under the app files, then opened, and each call's
 * Outcome is checked. An Outcome carries whether the step was done, plus an ordered list of
 * failures, each paired with the name or path it concerns. SaveQuestions supplies scripted answers
 * to the save-changes question and records the names it was asked about. A ScriptedDialogs with
 * nothing expected checks that the editor shows no dialog of its own.
 */
#include <QDir>
#include <QFile>

#include "EditingFixture.h"
#include "SaveQuestions.h"
#include "core/editing/EditingProfileEditor.h"
#include "core/ground/FilterDef.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"

namespace {

using Dialogs::Kind;
using EditorFiles::Failed;
using EditorFiles::Outcome;

class EditingProfileEditorTest : public EditingTest {
 protected:
  // Maps a bare name to its file under the app files; for example, "loud" becomes
  // AppFiles("editp/loud.qep").
  QString ProfilePath(const QString& name) const {
    return ProgramFolder::AppFiles("editp/" + name + ".qep");
  }
  // Makes the editp folder before writing, so a fresh test folder can hold the record. A write
  // that is not Ok fails the test, but the path is still returned.
  QString WriteProfile(const QString& name, const EditProfileRec& profile) const {
    QDir().mkpath(ProgramFolder::AppFiles("editp"));
    EXPECT_EQ(RecordFile::Write(ProfilePath(name), profile), RecordFile::Result::Ok);
    return ProfilePath(name);
  }
  static EditProfileRec WithVolume(const QString& volume) {
    EditProfileRec profile;
    profile.Volume = volume;
    return profile;
  }
  // The record the editor holds once the equaliser is normalised. Tests compare an emptied or
  // closed editor against it.
  static EditProfileRec Defaults() {
    EditProfileRec profile;
    EditingProfileEditor::NormalizeEqualizer(profile);
    return profile;
  }
  // Opens with an editor that has nothing to save: no question is expected.
  static Outcome Open(const QString& path) {
    SaveQuestions none;
    return EditingProfileEditor::OpenProfile(path, none.Ask());
  }
};

// Normalising replaces the unreadable gain "abc" with "0", keeps "-3.5", and fills the empty
// frequency of the last band (index 27, band 9 × 3) with 16000.
TEST_F(EditingProfileEditorTest, OpeningAProfileMakesItTheSavedCopyWithEqualiserDefaults) {
  EditProfileRec stored;
  stored.Volume = "150";
  stored.Equalizer[1] = "abc";
  stored.Equalizer[4] = "-3.5";
  const QString path = WriteProfile("loud", stored);
  ASSERT_EQ(Open(path), Outcome{true});
  EXPECT_EQ(EditingProfileEditor::State().CurrentPath, path);
  EXPECT_EQ(EditingProfileEditor::State().CurrentProfile.Volume, "150");
  EXPECT_EQ(EditingProfileEditor::State().CurrentProfile.Equalizer[1], "0");
  EXPECT_EQ(EditingProfileEditor::State().CurrentProfile.Equalizer[4], "-3.5");
  EXPECT_EQ(EditingProfileEditor::State().CurrentProfile.Equalizer[27], "16000");
  EXPECT_EQ(EditingProfileEditor::State().SavedProfile,
            EditingProfileEditor::State().CurrentProfile);
  EXPECT_FALSE(EditingProfileEditor::IsDirty());
}

TEST_F(EditingProfileEditorTest, AMissingNamedProfileIsReportedAndTheScratchOneIsEmpty) {
  ScriptedDialogs dialogs;  // none expected: the window says what failed
  // A missing file is reported with FindFile and the bare name "gone", not the full path, and no
  // path is taken on.
  EXPECT_EQ(Open(ProfilePath("gone")), (Outcome{false, {{Failed::FindFile, "gone"}}}));
  EXPECT_TRUE(EditingProfileEditor::State().CurrentPath.isEmpty());

  // The scratch profile opens even though its file was never written, and it comes up as the
  // defaults.
  EXPECT_EQ(Open(EditingProfileEditor::ScratchProfilePath()), Outcome{true});
  EXPECT_EQ(EditingProfileEditor::State().CurrentProfile, Defaults());
  EXPECT_EQ(EditingProfileEditor::State().CurrentPath, EditingProfileEditor::ScratchProfilePath());
}

TEST_F(EditingProfileEditorTest, ADamagedFileIsReportedAndLeavesTheEditorAsItWas) {
  const QString good = WriteProfile("good", WithVolume("80"));
  ASSERT_EQ(Open(good), Outcome{true});
  // Two 0xff bytes followed by "xx" cannot be read as a record. Unlike FindFile, ReadFile names
  // the full path.
  const QString bad = WriteFile("appfiles/editp/bad.qep", QByteArray(2, '\xff') + "xx");
  ScriptedDialogs dialogs;  // none expected
  // Scratch mode is on, so the check covers the case where an open would otherwise only change the
  // profile.
  EditingProfileEditor::State().ScratchMode = true;
  EXPECT_EQ(Open(bad), (Outcome{false, {{Failed::ReadFile, bad}}}));
  EXPECT_EQ(EditingProfileEditor::State().CurrentProfile.Volume, "80");
}

TEST_F(EditingProfileEditorTest, AnyChangeEvenOfCaseMakesTheProfileDirtyAndUndoRestoresIt) {
  EditProfileRec stored;
  stored.OutputParams = "-map 0";
  ASSERT_EQ(Open(WriteProfile("p", stored)), Outcome{true});
  // Dirtiness compares case-sensitively, so "-MAP 0" differs from the saved "-map 0".
  EditingProfileEditor::State().CurrentProfile.OutputParams = "-MAP 0";
  EXPECT_TRUE(EditingProfileEditor::IsDirty());
  EditingProfileEditor::UndoChanges();
  EXPECT_FALSE(EditingProfileEditor::IsDirty());
  EditingProfileEditor::State().CurrentProfile.Filters.Items = {"eco"};
  EXPECT_TRUE(EditingProfileEditor::IsDirty());
  // Filters are emptied again so that only the band 4 gain (index 13) differs from the saved copy.
  EditingProfileEditor::State().CurrentProfile.Filters.Items.clear();
  EditingProfileEditor::State().CurrentProfile.Equalizer[13] = "2";
  EXPECT_TRUE(EditingProfileEditor::IsDirty());
}

TEST_F(EditingProfileEditorTest, SavingWritesTheRecordAndCreatesTheFolder) {
  EditingProfileEditor::State().CurrentProfile.Filters = {1, {"a", "b", "c"}};
  const QString path = ProfilePath("three");
  ASSERT_EQ(EditingProfileEditor::SaveProfile(path), Outcome{true});
  // The second save writes a shorter, one-filter record over the first. The exact size that
  // follows pins the file to that record's encoded length.
  EditingProfileEditor::State().CurrentProfile.Filters = {1, {"a"}};
  ASSERT_EQ(EditingProfileEditor::SaveProfile(path), Outcome{true});
  EXPECT_EQ(EditingProfileEditor::State().CurrentPath, path);
  EXPECT_EQ(QFileInfo(path).size(), 129);
  EditProfileRec read;
  ASSERT_EQ(RecordFile::Read(path, read), RecordFile::Result::Ok);
  EXPECT_EQ(read, EditingProfileEditor::State().CurrentProfile);
  EXPECT_FALSE(EditingProfileEditor::IsDirty());
}

TEST_F(EditingProfileEditorTest, AFailedWriteIsReportedAndMovesNeitherPathNorSavedCopy) {
  const QString blocked = ProfilePath("blocked");
  // A directory at the file's path makes the write fail. CurrentPath stays empty and the profile
  // stays dirty.
  QDir().mkpath(blocked);  // a folder where the file should go
  EditingProfileEditor::State().CurrentProfile.Volume = "90";
  ScriptedDialogs dialogs;  // none expected
  EXPECT_EQ(EditingProfileEditor::SaveProfile(blocked),
            (Outcome{false, {{Failed::WriteFile, blocked}}}));
  EXPECT_TRUE(EditingProfileEditor::State().CurrentPath.isEmpty());
  EXPECT_TRUE(EditingProfileEditor::IsDirty());
}

// The profiles' folder that cannot be made is told, and the write is still
// tried; a close or an open whose save fails stops there, with what the save
// met, and keeps the profile being edited.
TEST_F(EditingProfileEditorTest, FailuresNameTheFolderAndTheFileInTheOrderMet) {
  // A plain file at the folder's place makes creating the profiles' folder fail.
  WriteFile("appfiles/editp", "a file where the profiles' folder should be");
  const QString folder = EditingProfileEditor::ProfileFolder();
  const QString inside = ProfilePath("clip");
  const QString elsewhere = Folder() + "/clip.qep";
  // The folder failure comes before the write failure, in the order they are met.
  const Outcome unwritten{false, {{Failed::MakeFolder, folder}, {Failed::WriteFile, inside}}};
  ScriptedDialogs dialogs;  // none expected: the window says what failed
  EditingProfileEditor::State().CurrentProfile.Volume = "90";
  EXPECT_EQ(EditingProfileEditor::SaveProfile(inside), unwritten);
  // The folder is tried on every save, even one aimed outside it. That failure alone still leaves
  // the save done and moves the path to elsewhere.
  EXPECT_EQ(EditingProfileEditor::SaveProfile(elsewhere),
            (Outcome{true, {{Failed::MakeFolder, folder}}}));
  EXPECT_EQ(EditingProfileEditor::State().CurrentPath, elsewhere);

  EditingProfileEditor::State().CurrentPath = inside;
  EditingProfileEditor::State().CurrentProfile.Volume = "120";
  // One Yes answers the close and one answers the open. Both ask about "clip", the name taken from
  // CurrentPath.
  SaveQuestions questions({Dialogs::Button::Yes, Dialogs::Button::Yes});
  EXPECT_EQ(EditingProfileEditor::CloseProfile(questions.Ask()), unwritten);
  // The open saves first. Because that save fails, the open goes no further and keeps inside with
  // the volume at 120.
  EXPECT_EQ(EditingProfileEditor::OpenProfile(elsewhere, questions.Ask()), unwritten);
  EXPECT_EQ(questions.Asked(), QStringList(2, "clip"));
  EXPECT_EQ(EditingProfileEditor::State().CurrentPath, inside);
  EXPECT_EQ(EditingProfileEditor::State().CurrentProfile.Volume, "120");
}

TEST_F(EditingProfileEditorTest, ClosingAChangedProfileAsksAndFollowsTheAnswer) {
  const QString path = WriteProfile("clip", EditProfileRec{});
  const struct {
    Dialogs::Button answer;
    bool closed;
    const char* stored;
  } rows[] = {{Dialogs::Button::Cancel, false, ""},
              {Dialogs::Button::No, true, ""},
              {Dialogs::Button::Yes, true, "120"}};
  for (const auto& row : rows) {
    // The empty record is rewritten on each row so that an earlier Yes does not carry 120 into the
    // next row.
    WriteProfile("clip", EditProfileRec{});
    ASSERT_EQ(Open(path), Outcome{true});
    EditingProfileEditor::State().CurrentProfile.Volume = "120";
    ScriptedDialogs dialogs;  // none expected: the window asks
    SaveQuestions questions({row.answer});
    EXPECT_EQ(EditingProfileEditor::CloseProfile(questions.Ask()), Outcome{row.closed});
    EXPECT_EQ(questions.Asked(), QStringList{"clip"});
    EditProfileRec onDisk;
    // The read result is ignored. An unread record keeps its empty default Volume, which matches
    // the rows that do not write.
    RecordFile::Read(path, onDisk);
    EXPECT_EQ(onDisk.Volume, row.stored);
    if (row.closed) {
      EXPECT_TRUE(EditingProfileEditor::State().CurrentPath.isEmpty());
      EXPECT_EQ(EditingProfileEditor::State().CurrentProfile, Defaults());
    } else {
      EXPECT_EQ(EditingProfileEditor::State().CurrentProfile.Volume, "120");
      // Undo clears the change, so the next row's Open, which has no answers, is not asked
      // anything.
      EditingProfileEditor::UndoChanges();
    }
  }
}

TEST_F(EditingProfileEditorTest, InScratchModeOpensAreChangesAndOtherSavesAreExports) {
  const QString other = WriteProfile("other", WithVolume("60"));
  ASSERT_EQ(Open(EditingProfileEditor::ScratchProfilePath()), Outcome{true});
  EditingProfileEditor::State().ScratchMode = true;
  // In scratch mode an open only loads the other profile's content: the path stays on the scratch
  // file, and the profile counts as changed.
  ASSERT_EQ(Open(other), Outcome{true});
  EXPECT_EQ(EditingProfileEditor::State().CurrentPath, EditingProfileEditor::ScratchProfilePath());
  EXPECT_EQ(EditingProfileEditor::State().CurrentProfile.Volume, "60");
  EXPECT_TRUE(EditingProfileEditor::IsDirty());

  const QString exported = ProfilePath("exported");
  // Saving to any path but the current one exports: the file appears, while the path and the dirty
  // state stay as they were.
  ASSERT_EQ(EditingProfileEditor::SaveProfile(exported), Outcome{true});
  EXPECT_TRUE(QFile::exists(exported));
  EXPECT_EQ(EditingProfileEditor::State().CurrentPath, EditingProfileEditor::ScratchProfilePath());
  EXPECT_TRUE(EditingProfileEditor::IsDirty());

  SaveQuestions questions({Dialogs::Button::No});
  // With no path, the question names the profile as an empty string.
  EditingProfileEditor::State().CurrentPath.clear();
  EXPECT_EQ(EditingProfileEditor::CloseProfile(questions.Ask()), Outcome{true});
  EXPECT_EQ(questions.Asked(), QStringList{""});
}

TEST_F(EditingProfileEditorTest, HexColoursReadEachPairUpToItsFirstNonHexCharacter) {
  // Each pair is read as a byte with red in the lowest position, so "FF8000" gives 0x0080FF.
  EXPECT_EQ(EditingProfileEditor::HexToColor("FF8000"), 0x0080FF);
  EXPECT_EQ(EditingProfileEditor::HexToColor("zzzzzz"), 0);
  EXPECT_EQ(EditingProfileEditor::HexToColor(""), 0);
  EXPECT_EQ(EditingProfileEditor::HexToColor("0A00ff"), 0xFF000A);
  // Each pair is read up to its first non-hex character: "1g" gives 1, "2h" gives 2, "3i" gives 3,
  // so the result is 0x030201.
  EXPECT_EQ(EditingProfileEditor::HexToColor("1g2h3i"), 0x030201);
}

TEST_F(EditingProfileEditorTest, FilterFilesAreListedByTypeAndMatchedIgnoringCase) {
  const auto writeFilter = [this](const QString& name, FilterType type) {
    WriteFile("appfiles/filters/" + name + ".qfl", RecordFile::Encode(FilterDef{type, false, "x"}));
  };
  writeFilter("eco", FilterType::Audio);
  writeFilter("espejo", FilterType::Video);
  writeFilter("mosaico", FilterType::Complex);
  // Type 3 belongs to none of the three lists, and roto.qfl cannot be decoded. Neither is listed.
  writeFilter("raro", FilterType(3));
  WriteFile("appfiles/filters/roto.qfl", QByteArray("\x01\x00\xff\xff", 4));
  const std::array<QStringList, 3> lists = EditingProfileEditor::ReadFilterLists();
  EXPECT_EQ(lists[0], QStringList{"eco"});
  EXPECT_EQ(lists[1], QStringList{"espejo"});
  EXPECT_EQ(lists[2], QStringList{"mosaico"});

  const EditingProfileEditor::FilterMatch match =
      EditingProfileEditor::MatchProfileFilters({1, {"ESPEJO", "gone", "eco"}}, lists);
  ASSERT_EQ(match.ticks.size(), 2);
  EXPECT_EQ(match.ticks[0].list, 1);
  EXPECT_EQ(match.ticks[1].list, 0);
  EXPECT_EQ(match.kept, (QStringList{"ESPEJO", "eco"}));
  EXPECT_EQ(match.missing, QStringList{"gone"});

  EditingProfileEditor::State().CurrentProfile.Filters = {1, {"ESPEJO", "gone", "eco"}};
  EditingProfileEditor::DropMissingFilters(match);
  EXPECT_EQ(EditingProfileEditor::State().CurrentProfile.Filters.Items,
            (QStringList{"ESPEJO", "eco"}));
  const DynArray<QString> allFound{1, {"eco"}};
  EditingProfileEditor::State().CurrentProfile.Filters = allFound;
  // When every filter is found, dropping changes nothing, not even the leading 1.
  EditingProfileEditor::DropMissingFilters(
      EditingProfileEditor::MatchProfileFilters(allFound, lists));
  EXPECT_EQ(EditingProfileEditor::State().CurrentProfile.Filters, allFound);
}

// The window refills itself on each announcement: every profile put in place
// is announced, a file that cannot be read is not.
TEST_F(EditingProfileEditorTest, EachProfilePutInPlaceIsAnnounced) {
  int announced = 0;
  QObject listener;
  // Counts each ProfileReplaced emitted by the editor's notifier.
  QObject::connect(&EditingProfileEditor::Events(),
                   &EditingProfileEditor::Notifier::ProfileReplaced, &listener,
                   [&] { ++announced; });
  EditingProfileEditor::State().ScratchMode = true;
  ASSERT_EQ(Open(WriteProfile("good", WithVolume("80"))), Outcome{true});
  EXPECT_EQ(announced, 1);
  const QString bad = WriteFile("appfiles/editp/bad.qep", QByteArray(2, '\xff') + "xx");
  // The damaged file is not read, so nothing is announced.
  EXPECT_FALSE(Open(bad).done);
  EXPECT_EQ(announced, 1);
  EditingProfileEditor::State().CurrentProfile.Volume = "90";
  // Undo puts the saved copy back and announces it, even though only the volume changed.
  EditingProfileEditor::UndoChanges();
  EXPECT_EQ(announced, 2);
  // Closing replaces the profile with the defaults, which counts as a third announcement.
  ASSERT_EQ(EditingProfileEditor::CloseProfile(SaveQuestions().Ask()), Outcome{true});
  EXPECT_EQ(announced, 3);
}

}  // namespace
