/*
 * Tests of the external codec editor, driven through the single editor state that
 * ExternalCodecEditor::State() exposes and that the fixture resets around each test. Each test
 * changes the definition either directly in that state or through editor calls, then checks
 * IsDirty, the returned Outcome or refusal, and what lies on disk under appfiles/ecodec. IsDirty
 * compares the current definition with the copy last opened or saved. Save, open, close and import
 * share one pattern: a question about unsaved changes, an optional file-manager pick, then a write
 * or read whose failure comes back in the Outcome. The second fixture covers editing the parameter
 * rows.
 */
#include <QDir>

#include "CodecTestSupport.h"
#include "SaveQuestions.h"
#include "core/formats/ExternalCodecEditor.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/FfmpegTools.h"

namespace {

using namespace codec_test;
using Dialogs::Kind;
using EditorFiles::Failed;
using EditorFiles::Outcome;
using ExternalCodecEditor::LabelRefusal;

// Each test gets a fresh program folder from TestEnv, so Codecs points into it and nothing exists
// there until a test writes it.
class ExternalCodecEditorTest : public TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    // Reset comes after TestEnv::SetUp so the new definition is built against this test's folders,
    // not the previous test's.
    ExternalCodecEditor::Reset();
    Codecs = ProgramFolder::AppFiles("ecodec");
  }
  void TearDown() override {
    // The editor is reset before TestEnv tears the folder down, so no path or definition from this
    // test reaches the next one.
    ExternalCodecEditor::Reset();
    TestEnv::TearDown();
  }
  // Puts a definition in appfiles/ecodec and opens it by name, the question
  // before, if any, answered by askSave.
  void OpenSaved(const QString& fileName, const ExtCodecDef& codec,
                 const EditorFiles::AskSave& askSave = SaveQuestions().Ask()) {
    WriteRecord(Codecs + "/" + fileName, codec);
    // The type comes from the extension and the name from the base: "lame.qca" opens as
    // OpenCodec(false, "lame", …), while "odd.qcv" would open as a video definition.
    ASSERT_EQ(ExternalCodecEditor::OpenCodec(fileName.endsWith(".qcv"),
                                             QFileInfo(fileName).completeBaseName(), askSave),
              Outcome{true});
  }
  // Holds appfiles/ecodec; the file manager is expected to be pointed here, and saves or opens by
  // bare name resolve inside it.
  QString Codecs;
};

// A new definition has two required file rows indexed from 0, six flags indexed from 1, no values,
// no path, and counts as unchanged.
TEST_F(ExternalCodecEditorTest, ANewDefinitionHoldsTheTwoFileRowsAndSixClearedFlagsAndIsUnchanged) {
  const ExtCodecDef& codec = ExternalCodecEditor::State().CurrentCodec;
  ASSERT_EQ(codec.Params.Count(), 2);
  EXPECT_EQ(codec.Params.LowerBound, 0);
  EXPECT_EQ(codec.Params[0], Row("<InFile>", ParamKind::Required));
  EXPECT_EQ(codec.Params[1], Row("<OutFile>", ParamKind::Required));
  // The flags start at 1 while the rows start at 0, so six audio flags are indexed 1 to 6.
  EXPECT_EQ(codec.Editable.LowerBound, 1);
  EXPECT_EQ(codec.Editable.Items, QList<bool>(6, false));
  EXPECT_TRUE(codec.Values.IsEmpty()) << "the editor never sizes the values";
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, "");
  EXPECT_FALSE(ExternalCodecEditor::IsDirty());
}

TEST_F(ExternalCodecEditorTest, ListenersHearWhatTheEditorWindowMustShowAgain) {
  QStringList heard;
  QObject listener;
  // The listener QObject is the connection context, so every lambda is disconnected when it leaves
  // scope at the end of the test.
  ExternalCodecEditor::Notifier* events = &ExternalCodecEditor::Events();
  using N = ExternalCodecEditor::Notifier;
  QObject::connect(events, &N::RowsChanged, &listener,
                   [&](int row) { heard << "rows, select " + QString::number(row); });
  QObject::connect(events, &N::TypeChosen, &listener, [&](const QStringList& captions) {
    heard << "type, options " + QString::number(captions.size());
  });
  QObject::connect(events, &N::CodecSaved, &listener, [&] { heard << "saved"; });
  QObject::connect(events, &N::CodecClosed, &listener, [&] { heard << "closed"; });
  QObject::connect(events, &N::RecordLoaded, &listener, [&](const QStringList& captions) {
    heard << "record, options " + QString::number(captions.size());
  });

  // Index -1 asks for a form for a new row, which lands after the two file rows (indices 0 and 1)
  // and is announced as row 2.
  ExternalCodecEditor::ParamForm form = ExternalCodecEditor::ParamFormFor(-1);
  form.Label = "Quality";
  ASSERT_EQ(ExternalCodecEditor::AcceptParameter(form), LabelRefusal::None);
  // Choosing video announces ten option captions, one for each video flag.
  ExternalCodecEditor::ChooseType(true);
  ASSERT_EQ(ExternalCodecEditor::SaveCodec(Codecs + "/enc.qca"), Outcome{true});
  // The definition is opened as audio, so both record loads carry six captions even though a video
  // definition was saved.
  ASSERT_EQ(ExternalCodecEditor::OpenCodec(false, "enc", SaveQuestions().Ask()), Outcome{true});
  // Closing empties the window first, then folds its sections.
  EXPECT_EQ(heard, QStringList({"rows, select 2", "type, options 10", "saved", "record, options 6",
                                "closed", "record, options 6"}));
}

// Each unusable profile gets its own refusal and leaves FfmpegParams empty; only a plain audio
// profile yields options and an extension.
TEST_F(ExternalCodecEditorTest, AProfileThatCannotGiveTheFfmpegOptionsSaysWhyWithoutABox) {
  // FfmpegTools is initialised before any profile is read.
  FfmpegTools::InitOptionNames();
  const QString formats = ProgramFolder::AppFiles("formats");
  FormatProfile wav;
  wav.OutputContainer = "wav";
  wav.AudioCodec = "pcm_s16le";
  wav.SampleRate = "44100";
  wav.Extension = "wav";
  WriteRecord(formats + "/wav.qfm", wav);
  FormatProfile noAudio = wav;
  noAudio.RemoveAudio = true;
  WriteRecord(formats + "/noaudio.qfm", noAudio);
  FormatProfile split = wav;
  split.MultipleOutputFiles = true;
  WriteRecord(formats + "/split.qfm", split);
  // Bytes that do not form a record, so reading them fails and yields ProfileUnreadable rather
  // than ProfileNotFound.
  WriteFile("appfiles/formats/broken.qfm", QByteArray(40, '\xff'));

  using R = ExternalCodecEditor::ExtractRefusal;
  const std::pair<const char*, R> refused[] = {{"missing", R::ProfileNotFound},
                                               {"broken", R::ProfileUnreadable},
                                               {"noaudio", R::TrackRemoved},
                                               {"split", R::NotPlainExtraction}};
  // No reset between iterations, so each refusal must leave the options untouched rather than
  // merely empty them on success.
  for (const auto& [name, refusal] : refused) {
    EXPECT_EQ(ExternalCodecEditor::TakeFfmpegOptions(formats + "/" + name + ".qfm"), refusal)
        << name;
    EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.FfmpegParams, "") << name;
  }
  // Worked case: OutputContainer "wav" gives "-f wav", AudioCodec gives "-c:a pcm_s16le",
  // SampleRate gives "-ar 44100", and Extension becomes FfmpegExt.
  EXPECT_EQ(ExternalCodecEditor::TakeFfmpegOptions(formats + "/wav.qfm"), R::None);
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.FfmpegParams,
            "-f wav -c:a pcm_s16le -ar 44100");
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.FfmpegExt, "wav");
}

// IsDirty compares every field of the definition and every field of every row, except the values
// the user fills in.
TEST_F(ExternalCodecEditorTest, EveryComparedFieldMakesTheDefinitionChangedButValuesNever) {
  const std::vector<std::pair<const char*, std::function<void(ExtCodecDef&)>>> changes = {
      {"program", [](ExtCodecDef& c) { c.ExePath = "x"; }},
      {"ffmpeg extension", [](ExtCodecDef& c) { c.FfmpegExt = "wav"; }},
      {"output extension", [](ExtCodecDef& c) { c.OutputExt = "mp3"; }},
      {"ffmpeg options", [](ExtCodecDef& c) { c.FfmpegParams = "-ac 2"; }},
      {"about", [](ExtCodecDef& c) { c.About = "a"; }},
      {"a flag", [](ExtCodecDef& c) { c.Editable[3] = true; }},
      {"ten flags", [](ExtCodecDef& c) { c.Editable.Items.resize(10); }},
      {"a row more", [](ExtCodecDef& c) { c.Params.Items.append(Row("q", ParamKind::Optional)); }},
      {"label case", [](ExtCodecDef& c) { c.Params[0].Label = "<INFILE>"; }},
      {"suggested", [](ExtCodecDef& c) { c.Params[0].Suggested = "1"; }},
      {"switch", [](ExtCodecDef& c) { c.Params[1].Switch = "-o"; }},
      {"default", [](ExtCodecDef& c) { c.Params[1].Default = "d"; }},
      {"kind", [](ExtCodecDef& c) { c.Params[1].Kind = ParamKind::Optional; }},
      {"only suggested", [](ExtCodecDef& c) { c.Params[1].OnlySuggested = true; }},
  };
  for (const auto& [what, change] : changes) {
    // Resetting before each change makes that single field the only difference from the saved
    // copy.
    ExternalCodecEditor::Reset();
    change(ExternalCodecEditor::State().CurrentCodec);
    EXPECT_TRUE(ExternalCodecEditor::IsDirty()) << what;
  }
  ExternalCodecEditor::Reset();
  // Row values and the Values array are outside the comparison, so filling them in never asks for
  // a save.
  ExternalCodecEditor::State().CurrentCodec.Params[0].Value = "1";
  ExternalCodecEditor::State().CurrentCodec.Values = {1, {"128k", "", "", "", "", ""}};
  EXPECT_FALSE(ExternalCodecEditor::IsDirty());
  // ClearParamValues empties the values stored in the rows.
  ExternalCodecEditor::ClearParamValues();
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params[0].Value, "");
}

// The second save writes a record about 295 characters shorter, and the file must equal the
// encoded record byte for byte, so nothing from the longer save may remain.
TEST_F(ExternalCodecEditorTest, SaveWritesTheRecordWholeAndAShorterOneLeavesNoTail) {
  ExternalCodecEditor::State().CurrentCodec = LameCodec();
  ExternalCodecEditor::State().CurrentCodec.About = QString(300, 'x');
  const QString path = Codecs + "/lame.qca";
  ASSERT_EQ(ExternalCodecEditor::SaveCodec(path), Outcome{true});
  // A successful save sets the path and the saved copy, so IsDirty is false straight afterwards.
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, path);
  EXPECT_FALSE(ExternalCodecEditor::IsDirty());
  EXPECT_EQ(ReadRecord<ExtCodecDef>(path), ExternalCodecEditor::State().CurrentCodec);

  ExternalCodecEditor::State().CurrentCodec.About = "short";
  // Any edit after a save is measured against the copy just written.
  EXPECT_TRUE(ExternalCodecEditor::IsDirty());
  ASSERT_EQ(ExternalCodecEditor::SaveCodec(ExternalCodecEditor::State().CurrentPath),
            Outcome{true});
  EXPECT_EQ(FileBytes(path), RecordFile::Encode(ExternalCodecEditor::State().CurrentCodec));
}

// An empty path sends the save through the file manager in SaveAs mode, with the extension chosen
// by type: qca for audio, qcv for video.
TEST_F(ExternalCodecEditorTest, SaveWithoutAPathAsksTheFileManagerForANameOfTheType) {
  ExternalCodecEditor::State().CurrentCodec.About = "new";
  ManagerCall call;
  AnswerManager("", &call);
  // An empty answer is a cancel: Outcome{} carries neither success nor a failure.
  EXPECT_EQ(ExternalCodecEditor::SaveCodec(""), Outcome{});
  EXPECT_EQ(call.Folder, Codecs);
  EXPECT_EQ(call.Extension, "qca");
  EXPECT_EQ(call.Mode, DataFolderManager::Mode::SaveAs);
  EXPECT_TRUE(ExternalCodecEditor::IsDirty()) << "cancelled: nothing written";
  // The codecs folder is only made when a file is written, so a cancelled save leaves it absent.
  EXPECT_FALSE(QDir(Codecs).exists());

  // Switching to video also changes the extension asked for, and the saved record carries ten
  // flags.
  ExternalCodecEditor::ChooseType(true);
  AnswerManager("x264", &call);
  ASSERT_EQ(ExternalCodecEditor::SaveCodec(""), Outcome{true});
  EXPECT_EQ(call.Extension, "qcv");
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, Codecs + "/x264.qcv");
  EXPECT_EQ(ReadRecord<ExtCodecDef>(Codecs + "/x264.qcv").Editable.Count(), 10);
}

// What failed names what the words need: the folder that cannot be made, the
// file that cannot be written; a close or an open whose save fails stops
// there, with the save's failure, and keeps the definition.
TEST_F(ExternalCodecEditorTest, SaveFailuresSayWhyAndKeepTheDefinitionChanged) {
  // The editor shows no message of its own; each failure is returned as a Failed kind paired with
  // the path it concerns.
  ScriptedDialogs dialogs;  // none expected: the window says what failed
  ExternalCodecEditor::State().CurrentCodec.About = "new";
  // A plain file sitting where appfiles/ecodec belongs makes folder creation fail, and the failure
  // names the folder.
  WriteFile("appfiles/ecodec", "a file where the folder belongs");
  EXPECT_EQ(ExternalCodecEditor::SaveCodec(Codecs + "/a.qca"),
            (Outcome{false, {{Failed::MakeFolder, Codecs}}}));
  // Removing that file means the next failure comes from the write itself.
  QFile::remove(Codecs);
  // The editor makes only the codecs folder, so a path under a missing folder elsewhere fails as
  // WriteFile and names the file.
  const QString unwritable = Folder() + "/missing/a.qca";
  const Outcome unwritten{false, {{Failed::WriteFile, unwritable}}};
  EXPECT_EQ(ExternalCodecEditor::SaveCodec(unwritable), unwritten);
  ExternalCodecEditor::State().CurrentPath = unwritable;
  // One Yes for each of close, open and import: each asks about unsaved changes, tries to save to
  // the unwritable path, and returns that save's failure.
  SaveQuestions questions({Dialogs::Button::Yes, Dialogs::Button::Yes, Dialogs::Button::Yes});
  EXPECT_EQ(ExternalCodecEditor::CloseCodec(questions.Ask()), unwritten);
  EXPECT_EQ(ExternalCodecEditor::OpenCodec(false, "other", questions.Ask()), unwritten);
  EXPECT_EQ(ExternalCodecEditor::ImportFromFormat(false, questions.Ask()), unwritten);
  // Each question names the definition by the base name of its path, here "a".
  EXPECT_EQ(questions.Asked(), QStringList(3, "a"));
  ExternalCodecEditor::State().CurrentPath.clear();
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.About, "new");
  EXPECT_TRUE(ExternalCodecEditor::IsDirty());
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, "");
}

// A file with no content opens as a new definition: two file rows and six cleared flags for audio,
// and nothing missing counts as changed.
TEST_F(ExternalCodecEditorTest, OpeningFillsMissingPartsAndAVideoFileWithoutFlagsCountsAsChanged) {
  WriteFile("appfiles/ecodec/empty.qca", "");
  ASSERT_EQ(ExternalCodecEditor::OpenCodec(false, "empty", SaveQuestions().Ask()), Outcome{true});
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, Codecs + "/empty.qca");
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params.Count(), 2);
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Editable.Items, QList<bool>(6, false));
  EXPECT_FALSE(ExternalCodecEditor::State().CurrentIsVideo);
  EXPECT_FALSE(ExternalCodecEditor::IsDirty());

  WriteFile("appfiles/ecodec/empty.qcv", "");
  ASSERT_EQ(ExternalCodecEditor::OpenCodec(true, "empty", SaveQuestions().Ask()), Outcome{true});
  EXPECT_TRUE(ExternalCodecEditor::State().CurrentIsVideo);
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Editable.Items, QList<bool>(10, false));
  // A video definition needs ten flags, but the empty file held none, so the filled-in definition
  // differs from the copy read and counts as changed.
  EXPECT_TRUE(ExternalCodecEditor::IsDirty());

  // Because the video definition is changed, opening another one first asks about "empty", and No
  // discards it.
  SaveQuestions questions({Dialogs::Button::No});  // no save
  OpenSaved("lame.qca", LameCodec(), questions.Ask());
  EXPECT_EQ(questions.Asked(), QStringList{"empty"});
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec, LameCodec());
  EXPECT_FALSE(ExternalCodecEditor::IsDirty());
}

// A header followed by bytes that are not a valid record makes the read fail with ReadFile and the
// path; the editor falls back to a new definition with no path.
TEST_F(ExternalCodecEditorTest, AnUnreadableFileSaysSoAndLeavesANewDefinitionWithoutPath) {
  const QString path =
      WriteFile("appfiles/ecodec/bad.qca", QByteArray("\x01\x00", 2) + QByteArray(12, '\xff'));
  ScriptedDialogs dialogs;  // none expected: the window says what failed
  EXPECT_EQ(ExternalCodecEditor::OpenCodec(false, "bad", SaveQuestions().Ask()),
            (Outcome{false, {{Failed::ReadFile, path}}}));
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, "");
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params.Count(), 2);
  EXPECT_FALSE(ExternalCodecEditor::IsDirty());
}

// A named file that does not exist opens as a new definition with its path already set, so a later
// save goes there without asking.
TEST_F(ExternalCodecEditorTest, AMissingNamedFileOpensAsANewDefinitionThatSavesUnderItsName) {
  ASSERT_EQ(ExternalCodecEditor::OpenCodec(true, "gone", SaveQuestions().Ask()), Outcome{true});
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, Codecs + "/gone.qcv");
  EXPECT_FALSE(QFile::exists(Codecs + "/gone.qcv")) << "opening creates nothing";
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params.Count(), 2);
}

// With no name the file manager is asked in Open mode for the type's extension; a cancel returns
// Outcome{} and leaves the new definition without a path.
TEST_F(ExternalCodecEditorTest,
       OpeningWithoutANameUsesTheFileManagerAndItsCancelKeepsTheNewDefinition) {
  WriteRecord(Codecs + "/lame.qca", LameCodec());
  ManagerCall call;
  AnswerManager("", &call);
  EXPECT_EQ(ExternalCodecEditor::OpenCodec(false, "", SaveQuestions().Ask()), Outcome{});
  EXPECT_EQ(call.Extension, "qca");
  EXPECT_EQ(call.Mode, DataFolderManager::Mode::Open);
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, "");

  // The name picked is resolved inside Codecs with the type's extension.
  AnswerManager("lame");
  ASSERT_EQ(ExternalCodecEditor::OpenCodec(false, "", SaveQuestions().Ask()), Outcome{true});
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, Codecs + "/lame.qca");
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec, LameCodec());
}

TEST_F(ExternalCodecEditorTest, CloseAsksWithTheFileNameAndCancelYesAndNoDoWhatTheySay) {
  OpenSaved("lame.qca", LameCodec());
  ExternalCodecEditor::State().CurrentCodec.About = "changed";
  ScriptedDialogs dialogs;  // none expected: the window asks
  {
    // Cancel stops the close: the outcome is empty and the change stays.
    SaveQuestions questions({Dialogs::Button::Cancel});
    EXPECT_EQ(ExternalCodecEditor::CloseCodec(questions.Ask()), Outcome{});
    EXPECT_EQ(questions.Asked(), QStringList{"lame"});
    EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.About, "changed");
  }
  {
    // Yes saves to the current path, then empties the editor: no path and nothing changed.
    SaveQuestions questions({Dialogs::Button::Yes});
    EXPECT_EQ(ExternalCodecEditor::CloseCodec(questions.Ask()), Outcome{true});
    EXPECT_EQ(ReadRecord<ExtCodecDef>(Codecs + "/lame.qca").About, "changed");
    EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, "");
    EXPECT_FALSE(ExternalCodecEditor::IsDirty());
  }
  // A definition that has never been saved is asked about with an empty name, and its Yes goes
  // through save-as.
  ExternalCodecEditor::State().CurrentCodec.About = "never saved";
  {
    SaveQuestions questions({Dialogs::Button::Yes});
    AnswerManager("");  // the save-as is cancelled: the close is too
    EXPECT_EQ(ExternalCodecEditor::CloseCodec(questions.Ask()), Outcome{});
    EXPECT_EQ(questions.Asked(), QStringList{""});
    EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.About, "never saved");
  }
  {
    // No discards the change and leaves a new definition, so About is empty again.
    SaveQuestions questions({Dialogs::Button::No});
    EXPECT_EQ(ExternalCodecEditor::CloseCodec(questions.Ask()), Outcome{true});
    EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.About, "");
  }
}

// UndoChanges puts back the copy last opened or saved, undoing field edits and row removals alike.
TEST_F(ExternalCodecEditorTest, UndoGoesBackToTheSavedCopy) {
  OpenSaved("lame.qca", LameCodec());
  ExternalCodecEditor::State().CurrentCodec.FfmpegParams = "-ac 1";
  ExternalCodecEditor::State().CurrentCodec.Params.Items.removeFirst();
  ExternalCodecEditor::UndoChanges();
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec, LameCodec());
  EXPECT_FALSE(ExternalCodecEditor::IsDirty());
}

// Choosing a type rebuilds the flags cleared at that type's size, dropping any that were set.
TEST_F(ExternalCodecEditorTest, TheTypeRecreatesTheFlagsAndAFileFixesIt) {
  ExternalCodecEditor::State().CurrentCodec.Editable[2] = true;
  ExternalCodecEditor::ChooseType(true);
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Editable.Items, QList<bool>(10, false));
  // Index 10 is valid here because the ten video flags run from 1 to 10.
  ExternalCodecEditor::State().CurrentCodec.Editable[10] = true;
  ExternalCodecEditor::ChooseType(false);
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Editable.Items, QList<bool>(6, false));

  ExtCodecDef odd = LameCodec();
  // Flags that do not match the audio layout (six from 1) are not kept: opening replaces them with
  // six cleared flags from 1, and all the true values are lost.
  odd.Editable = {0,
                  {true, true, true, true, true, true}};  // six flags from 0: not the audio bounds
  OpenSaved("odd.qca", odd);
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Editable.LowerBound, 1);
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Editable.Items, QList<bool>(6, false));

  // The captions are in the order of the flags; only the video captions from index 4 on are
  // checked.
  const QStringList audio = ExternalCodecEditor::FillAudioEditableParams();
  EXPECT_EQ(audio, (QStringList{"Bitrate (bits/s)", "Bitrate max (bits/s)", "Bitrate min (bits/s)",
                                "Calidad", "Canales", "Samplerate (Hz)"}));
  const QStringList video = ExternalCodecEditor::FillVideoEditableParams();
  EXPECT_EQ(video.mid(4),
            (QStringList{"Calidad max", "Calidad min", "Cuadros/s", "Tamaño de cuadro (WxH,pixels)",
                         "Relación de aspecto", "Formato de pixel"}));
}

// The documentation command asks for its arguments only when there is a
// program to run; no arguments give no command, and the arguments are split
// as a shell splits words, nothing else of a shell happening.
TEST_F(ExternalCodecEditorTest, TheDocumentationCommandAsksForArgumentsOnlyWithAProgram) {
  // Counts how often the editor asks for arguments and returns whatever the test has set in typed.
  int asked = 0;
  QString typed;
  const auto askArguments = [&] {
    ++asked;
    return typed;
  };
  ExternalCodecEditor::DocumentationCommand documentation =
      ExternalCodecEditor::ProgramDocumentationCommand(askArguments);
  // With no program set, nothing is asked and no command is built.
  EXPECT_TRUE(documentation.noProgram);
  EXPECT_EQ(asked, 0);

  ExternalCodecEditor::State().CurrentCodec.ExePath = "tools/my enc";
  documentation = ExternalCodecEditor::ProgramDocumentationCommand(askArguments);
  EXPECT_FALSE(documentation.noProgram);
  // A program is set, so the arguments are asked for, but empty arguments leave the command empty.
  EXPECT_TRUE(documentation.command.program.isEmpty());
  // Worked case: the double quotes keep "a $(b)" as one word without substitution, and the
  // backslash joins "c d", giving three arguments.
  typed = "--help \"a $(b)\" c\\ d";
  documentation = ExternalCodecEditor::ProgramDocumentationCommand(askArguments);
  EXPECT_EQ(asked, 2);
  // A relative ExePath is resolved against the program folder, spaces included.
  EXPECT_EQ(documentation.command.program, Folder() + "/tools/my enc");
  EXPECT_EQ(documentation.command.arguments, (QStringList{"--help", "a $(b)", "c d"}));
}

// Parameter rows ------------------------------------------------------------------

class ParamRowsTest : public ExternalCodecEditorTest {
 protected:
  void SetUp() override {
    ExternalCodecEditorTest::SetUp();
    // Three rows: the two file rows around an optional Bitrate row with switch "-b", at indices 0,
    // 1 and 2.
    ExternalCodecEditor::State().CurrentCodec.Params = {
        0,
        {Row("<InFile>", ParamKind::Required), Row("Bitrate", ParamKind::Optional, "-b"),
         Row("<OutFile>", ParamKind::Required)}};
  }
  // Builds a form with just a label, the label the row had before (empty for a new row) and a
  // kind.
  static ExternalCodecEditor::ParamForm Form(const QString& label, const QString& before = {},
                                             ParamKind kind = ParamKind::Optional) {
    ExternalCodecEditor::ParamForm form;
    form.Label = label;
    form.LabelBefore = before;
    form.Kind = kind;
    return form;
  }
};

TEST_F(ParamRowsTest, LabelsAreCheckedBeforeARowIsStored) {
  struct Case {
    const char* label;
    int row;  // -1 = a new row
    LabelRefusal refusal;
  };
  // The cases show that empty labels and labels containing < or > are invalid, except the two
  // exact file-row labels, which count as taken. Labels are matched without regard to case, so
  // "bitrate" clashes with "Bitrate", and renaming row 1 to an existing label is refused.
  const Case cases[] = {
      {"", -1, LabelRefusal::Invalid},      {"<infile>", -1, LabelRefusal::Invalid},
      {"a>b", -1, LabelRefusal::Invalid},   {"<InFile>", -1, LabelRefusal::Taken},
      {"bitrate", -1, LabelRefusal::Taken}, {"<OutFile>", 1, LabelRefusal::Taken},
  };
  const DynArray<ExtCodecParam> before = ExternalCodecEditor::State().CurrentCodec.Params;
  for (const Case& c : cases) {
    ScriptedDialogs dialogs;  // none expected: the window says why
    // LabelBefore from the opened form is what tells AcceptParameter which row is being edited,
    // and so which label need not count as taken.
    const ExternalCodecEditor::ParamForm opened = ExternalCodecEditor::ParamFormFor(c.row);
    EXPECT_EQ(ExternalCodecEditor::AcceptParameter(Form(c.label, opened.LabelBefore)), c.refusal)
        << c.label;
    // A refused label must leave every row exactly as it was.
    EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params, before) << c.label;
  }
}

TEST_F(ParamRowsTest, ARowKeepsItsOwnLabelInAnotherCaseAndNewRowsGoLast) {
  ExternalCodecEditor::ParamFormFor(1);
  // Renaming a row to its own label in another case is accepted, because LabelBefore matches.
  ASSERT_EQ(ExternalCodecEditor::AcceptParameter(Form("BITRATE", "Bitrate")), LabelRefusal::None);
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params[1].Label, "BITRATE");

  ExternalCodecEditor::ParamFormFor(-1);
  ASSERT_EQ(ExternalCodecEditor::AcceptParameter(Form("Quality", "", ParamKind::Optional)),
            LabelRefusal::None);
  EXPECT_EQ(ExternalCodecEditor::ParamLabels(),
            (QStringList{"<InFile>", "BITRATE", "<OutFile>", "Quality"}));
  // The lookup ignores case and finds nothing once the rows are empty.
  EXPECT_TRUE(ExternalCodecEditor::ParamLabelExists("quality"));
  ExternalCodecEditor::State().CurrentCodec.Params.Items.clear();
  EXPECT_FALSE(ExternalCodecEditor::ParamLabelExists("quality"));
}

TEST_F(ParamRowsTest, TheKindDecidesWhichFieldsAreKept) {
  ExternalCodecEditor::State().CurrentCodec.Params[1].Value = "192";
  struct Case {
    ParamKind kind;
    QString defaultValue;
    QString suggested;
    bool onlySuggested;
  };
  // The form is filled the same way each time; only the kind changes which fields survive.
  const Case cases[] = {{ParamKind::Optional, "128", "96\r\n128", true},
                        {ParamKind::Required, "128", "", false},
                        {ParamKind::Switch, "", "", false}};
  for (const Case& c : cases) {
    ExternalCodecEditor::ParamForm form = ExternalCodecEditor::ParamFormFor(1);
    form.Kind = c.kind;
    form.Switch = "-b";
    form.Default = "128";
    form.Suggested = "96\r\n128";
    form.OnlySuggested = true;
    ASSERT_EQ(ExternalCodecEditor::AcceptParameter(form), LabelRefusal::None);
    const ExtCodecParam& row = ExternalCodecEditor::State().CurrentCodec.Params[1];
    EXPECT_EQ(row.Kind, c.kind);
    EXPECT_EQ(row.Switch, "-b");
    EXPECT_EQ(row.Default, c.defaultValue) << int(c.kind);
    EXPECT_EQ(row.Suggested, c.suggested) << int(c.kind);
    EXPECT_EQ(row.OnlySuggested, c.onlySuggested) << int(c.kind);
    // AcceptParameter keeps the switch for every kind and never touches the row's value.
    EXPECT_EQ(row.Value, "192") << "the value is left as it was";
  }
}

// The parameter frame opens for input exactly the fields that a row of the
// chosen kind keeps when it is accepted.
TEST_F(ParamRowsTest, TheFrameOpensTheFieldsTheKindKeeps) {
  // An unknown kind, such as 255, opens the default but not the suggested values, as Required
  // does; only known kinds are then accepted, since Switch is the highest known kind.
  struct Case {
    ParamKind kind;
    bool defaultOpen;
    bool suggestedOpen;
  } cases[] = {{ParamKind::Optional, true, true},
               {ParamKind::Required, true, false},
               {ParamKind::Switch, false, false},
               {ParamKind(255), true, false}};  // a kind from a newer file
  for (const Case& c : cases) {
    const ExternalCodecEditor::ParamFields fields = ExternalCodecEditor::FieldsForKind(c.kind);
    EXPECT_EQ(fields.Default, c.defaultOpen) << int(c.kind);
    EXPECT_EQ(fields.Suggested, c.suggestedOpen) << int(c.kind);
    if (c.kind > ParamKind::Switch) continue;
    ExternalCodecEditor::ParamForm form = ExternalCodecEditor::ParamFormFor(1);
    form.Kind = c.kind;
    form.Default = "128";
    form.Suggested = "96";
    form.OnlySuggested = true;
    ASSERT_EQ(ExternalCodecEditor::AcceptParameter(form), LabelRefusal::None);
    const ExtCodecParam& row = ExternalCodecEditor::State().CurrentCodec.Params[1];
    // Ties the frame to storage: a field is stored only when the frame opens it, and OnlySuggested
    // follows the suggested field.
    EXPECT_EQ(!row.Default.isEmpty(), fields.Default) << int(c.kind);
    EXPECT_EQ(!row.Suggested.isEmpty(), fields.Suggested) << int(c.kind);
    EXPECT_EQ(row.OnlySuggested, fields.Suggested) << int(c.kind);
  }
  // Only the two exact file labels count as file rows; an empty label does not.
  EXPECT_TRUE(ExternalCodecEditor::IsFileRow("<InFile>"));
  EXPECT_TRUE(ExternalCodecEditor::IsFileRow("<OutFile>"));
  EXPECT_FALSE(ExternalCodecEditor::IsFileRow("Bitrate"));
  EXPECT_FALSE(ExternalCodecEditor::IsFileRow(""));
}

// Rows store their suggested values with CR LF between them, whatever line
// ends the text the user typed had.
TEST_F(ParamRowsTest, SuggestedValuesAreStoredWithCrLfBetweenLines) {
  // Worked case: "96\r\n128\n192\n" is stored as "96\r\n128\r\n192\r\n", trailing line end kept,
  // while lines that already end in CR LF are not doubled.
  struct Case {
    QString typed;
    QString stored;
  } cases[] = {
      {"", ""},
      {"96", "96"},
      {"96\n128", "96\r\n128"},
      {"96\r\n128\n192\n", "96\r\n128\r\n192\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExternalCodecEditor::SuggestedToStore(c.typed), c.stored);
    EXPECT_EQ(ExternalCodecEditor::SuggestedToStore(ExternalCodecEditor::SuggestedLines(c.stored)),
              c.stored)
        << "showing and taking back a row changes nothing";
    // SuggestedLines drops every CR, so the edit box shows plain line ends.
    EXPECT_FALSE(ExternalCodecEditor::SuggestedLines(c.stored).contains('\r'));
  }
}

TEST_F(ParamRowsTest, DeleteAndMoveKeepTheFileRowsAndStopAtTheEnds) {
  // The file rows cannot be deleted; the selection stays on row 2.
  EXPECT_EQ(ExternalCodecEditor::DeleteParameter(2), 2) << "<OutFile> stays";
  EXPECT_EQ(ExternalCodecEditor::DeleteParameter(-1), -1);
  // Moving past either end does nothing and returns the same index.
  EXPECT_EQ(ExternalCodecEditor::MoveParameterUp(0), 0);
  EXPECT_EQ(ExternalCodecEditor::MoveParameterDown(2), 2);
  EXPECT_EQ(ExternalCodecEditor::ParamLabels(), (QStringList{"<InFile>", "Bitrate", "<OutFile>"}));

  ExternalCodecEditor::State().CurrentCodec.Params[1].Value = "v";
  // The return value is the row's new index, so Bitrate moving from 1 lands on 2.
  EXPECT_EQ(ExternalCodecEditor::MoveParameterDown(1), 2);
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params[2].Value, "v") << "whole rows move";
  EXPECT_EQ(ExternalCodecEditor::MoveParameterUp(0), 0);
  EXPECT_EQ(ExternalCodecEditor::MoveParameterUp(1), 0) << "the file rows move like any other";
  // Trace: [In, Bitrate, Out], then down(1) gives [In, Out, Bitrate], then up(1) gives [Out, In,
  // Bitrate].
  EXPECT_EQ(ExternalCodecEditor::ParamLabels(), (QStringList{"<OutFile>", "<InFile>", "Bitrate"}));

  // Deleting the last row selects the row that is now last, index 1.
  EXPECT_EQ(ExternalCodecEditor::DeleteParameter(2), 1) << "the new last row is selected";
  EXPECT_EQ(ExternalCodecEditor::ParamLabels(), (QStringList{"<OutFile>", "<InFile>"}));
  // No selection stays none, and an index still in range is kept.
  EXPECT_EQ(ExternalCodecEditor::KeptSelection(-1, 2), -1);
  EXPECT_EQ(ExternalCodecEditor::KeptSelection(0, 2), 0);
}

}  // namespace
