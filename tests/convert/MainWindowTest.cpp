/*
 * Drives MainWindow through its widgets and slots, and checks that Session's file list and output
 * and profile state stay in step with what the window shows. Each test builds a fresh window in
 * the fixture. ScriptedDialogs answers the dialogs the window asks for and records every one it
 * showed, so a test can prove that a dialog did or did not appear. The analysis and conversion
 * tests run the real ffmpeg and ffprobe found on the PATH, or fake ffprobe scripts written by
 * WriteTool. Modal windows are read and then closed by ModalCloser or ToolWindowCloser while the
 * call that opened them is still blocked.
 */
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "FailingProbes.h"
#include "Pictures.h"
#include "ProbeClips.h"
#include "ShellSplit.h"
#include "ListRows.h"
#include "TestEnv.h"
#include "core/convert/Conversion.h"
#include "core/convert/ConversionState.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/EditProfileRec.h"
#include "core/ground/MessageFit.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/RecordFile.h"
#include "gui/app/ConversionStarter.h"
#include "gui/app/MainWindow.h"
#include "gui/convert/ProgressWindow.h"

namespace {

// Fixture giving each test a new MainWindow over an emptied Session, with output to the source
// folders and the first entry of both profile combos chosen.
class MainWindowTest : public TestEnv {
 protected:
  // Each handler is called by hand after its index is set, so the choice is applied even when
  // setCurrentIndex leaves the index unchanged, since Qt emits no change signal then.
  void SetUp() override {
    TestEnv::SetUp();
    Session::RemoveAllFiles();
    // Output paths remembered from an earlier test are cleared, so the output box starts empty in
    // every mode.
    Session::State().OutputFile.clear();
    Session::State().OutputFolder.clear();
    form = std::make_unique<MainWindow>();
    form->outputModeCombo->setCurrentIndex(Conversion::OutputSourceFolders);
    form->OnOutputModeChosen();
    form->formatProfileCombo->setCurrentIndex(0);
    form->OnFormatProfileChosen();
    form->editingProfileCombo->setCurrentIndex(0);
    form->OnEditingProfileChosen();
  }
  // The reverse of SetUp: the window is destroyed first, then the Session files and the base
  // environment are cleared.
  void TearDown() override {
    form.reset();
    Session::RemoveAllFiles();
    TestEnv::TearDown();
  }
  // Row texts of the file list, compared with Session::Files to show that both hold the same paths
  // in the same order.
  QStringList Rows() const {
    return ListRows::Texts(form->fileList);
  }
  // An empty url list or text leaves that part out of the mime data, so a text-only drop carries
  // no URLs at all.
  void Drop(const QList<QUrl>& urls, const QString& text = {}) {
    QMimeData data;
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    // Qt delivers a drop only to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->fileList->viewport(), &enter);
    // The events and the mime data live on this stack frame, which holds only because sendEvent
    // delivers each event before returning.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->fileList->viewport(), &drop);
  }
  // Owned through unique_ptr so that TearDown can destroy the window at a chosen point.
  std::unique_ptr<MainWindow> form;
};

// File a is already listed and is dropped again, so it appears twice: duplicates are kept. Folder
// d gives only its top-level files, in name order, and sub/deep.mp3 is left out. The dropped items
// keep their drop order around the folder's files, so the list is a, a, 1, 2, 3, b.
TEST_F(MainWindowTest, DroppedFilesAndFolderFilesAreAppendedInOrderWithoutMovingTheSelection) {
  const QString a = WriteFile("in/a.wav", "a");
  const QString b = WriteFile("in/b c.wav", "b");
  for (const char* name : {"d/1.mp3", "d/2.mp3", "d/3.mp3", "d/sub/deep.mp3"}) WriteFile(name, "x");
  Session::SetFiles({a});
  ListRows::Select(form->fileList, 0);

  Drop({QUrl::fromLocalFile(a), QUrl::fromLocalFile(Folder() + "/d"), QUrl::fromLocalFile(b)});
  const QString d = Folder() + "/d";
  const QStringList expected{a, a, d + "/1.mp3", d + "/2.mp3", d + "/3.mp3", b};
  // WaitFor polls until the list reaches six files, so the appending need not finish inside the
  // drop call itself.
  ASSERT_TRUE(WaitFor([&] { return Session::FileCount() == expected.size(); }));
  EXPECT_EQ(Session::Files(), expected);
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(ListRows::Current(form->fileList), 0);

  // A drop of plain text adds nothing. processEvents lets any queued work run before the count is
  // checked again.
  Drop({}, "just some text");
  QCoreApplication::processEvents();
  EXPECT_EQ(Session::Files().size(), 6);
}

// Four paths: up from row 0 and down from row 3 change nothing. Up from row 3 swaps rows 2 and 3,
// and down from row 0 swaps rows 0 and 1, with the selection following the moved file each time.
TEST_F(MainWindowTest, MovingUpAndDownKeepsListAndRowsInStep) {
  Session::SetFiles({"/m/0", "/m/1", "/m/2", "/m/3"});
  ListRows::Select(form->fileList, 0);
  form->MoveSelectedFileUp();  // first row: nothing
  EXPECT_EQ(Session::Files()[0], "/m/0");

  ListRows::Select(form->fileList, 3);
  form->MoveSelectedFileUp();
  EXPECT_EQ(Session::Files(), (QStringList{"/m/0", "/m/1", "/m/3", "/m/2"}));
  EXPECT_EQ(ListRows::Current(form->fileList), 2);
  EXPECT_EQ(Rows(), Session::Files());

  ListRows::Select(form->fileList, 3);
  form->MoveSelectedFileDown();  // last row: nothing
  ListRows::Select(form->fileList, 0);
  form->MoveSelectedFileDown();
  EXPECT_EQ(Session::Files(), (QStringList{"/m/1", "/m/0", "/m/3", "/m/2"}));
  EXPECT_EQ(ListRows::Current(form->fileList), 1);

  form->RemoveAllFiles();
  EXPECT_TRUE(Session::Files().isEmpty());
  EXPECT_EQ(ListRows::Count(form->fileList), 0);
}

// A row the list merely points at (focus, or a click that cleared the
// selection) is no selection: what needs a selected file does nothing.
TEST_F(MainWindowTest, ARowThatIsCurrentButNotSelectedIsNoSelection) {
  Session::SetFiles({"/m/0", "/m/1", "/m/2"});
  ListRows::Select(form->fileList, 2);
  // Unselecting leaves row 2 as the current row, which the next line asserts, so the moves below
  // see a current row but no selection.
  ListRows::Unselect(form->fileList, 2);
  ASSERT_EQ(ListRows::Current(form->fileList), 2);
  form->MoveSelectedFileUp();
  ListRows::Select(form->fileList, 1);
  ListRows::Unselect(form->fileList, 1);
  form->MoveSelectedFileDown();
  EXPECT_EQ(Session::Files(), (QStringList{"/m/0", "/m/1", "/m/2"}));
  ScriptedDialogs dialogs;  // no probe report, no player
  form->AnalyseSelectedFile();
  form->PlaySelectedFile();
  // No recorded dialog at all means neither the probe report nor the player was asked for.
  EXPECT_TRUE(dialogs.Shown().isEmpty());
}

// The three folder answers are used in order: folder f, then a cancel (empty string), then a path
// that does not exist. Only x.wav and y.wav are added, because sub/z.wav lies in a subfolder.
TEST_F(MainWindowTest, AddingAFolderTakesItsOwnFilesOnly) {
  for (const char* name : {"f/x.wav", "f/y.wav", "f/sub/z.wav"}) WriteFile(name, "x");
  ScriptedDialogs dialogs;
  dialogs.Expect(Dialogs::Kind::Folder, Folder() + "/f")
      .Expect(Dialogs::Kind::Folder, QString())
      .Expect(Dialogs::Kind::Folder, Folder() + "/f/sub/empty-none");
  form->AddFolder();
  EXPECT_EQ(Session::Files(), (QStringList{Folder() + "/f/x.wav", Folder() + "/f/y.wav"}));
  form->AddFolder();  // cancelled
  form->AddFolder();  // no such folder
  EXPECT_EQ(Session::Files().size(), 2);
}

// The window starts in source-folders mode from SetUp, where the path box is disabled.
TEST_F(MainWindowTest, OutputModesShowTheirRememberedPathAndATypedPathIsUsed) {
  EXPECT_FALSE(form->outputPath->isEnabled());
  ScriptedDialogs dialogs;
  dialogs.Expect(Dialogs::Kind::SaveFile, QString("/out/joined.mkv"))
      .Expect(Dialogs::Kind::Folder, QString("/out/folder"));
  form->outputModeCombo->setCurrentIndex(Conversion::OutputOneFile);
  form->OnOutputModeChosen();
  EXPECT_TRUE(form->outputPath->isEnabled());
  form->BrowseOutputPath();
  EXPECT_EQ(form->outputPath->text(), "/out/joined.mkv");

  form->outputModeCombo->setCurrentIndex(Conversion::OutputChosenFolder);
  form->OnOutputModeChosen();
  EXPECT_EQ(form->outputPath->text(), "");
  form->BrowseOutputPath();
  EXPECT_EQ(Session::State().OutputFolder, "/out/folder");

  form->outputModeCombo->setCurrentIndex(Conversion::OutputSourceFolders);
  form->OnOutputModeChosen();
  EXPECT_EQ(form->outputPath->text(), "");
  EXPECT_FALSE(form->outputPath->isEnabled());
  // Joined mode shows the file picked earlier in one-file mode, so both file modes read the same
  // remembered OutputFile.
  form->outputModeCombo->setCurrentIndex(Conversion::OutputJoined);
  form->OnOutputModeChosen();
  EXPECT_EQ(form->outputPath->text(), "/out/joined.mkv");
  dialogs.Expect(Dialogs::Kind::SaveFile, QString());
  // defaultText is the text the dialog was opened with: the file name part of the current path.
  form->BrowseOutputPath();  // cancelled: the file stays, and the dialog proposed its name
  EXPECT_EQ(dialogs.Shown().last().defaultText, "joined.mkv");
  EXPECT_EQ(form->outputPath->text(), "/out/joined.mkv");

  // Typing writes OutputFile at once, with no browse step, and switching to source folders does
  // not clear it.
  form->outputPath->setText("/typed/by/hand.mp4");
  EXPECT_EQ(Session::State().OutputFile, "/typed/by/hand.mp4");
  form->outputModeCombo->setCurrentIndex(Conversion::OutputSourceFolders);
  form->OnOutputModeChosen();
  EXPECT_EQ(Session::State().OutputFile, "/typed/by/hand.mp4");
}

// Entry 0 of either combo leaves the profile path empty and its edit button disabled. Entry 1 maps
// to a fixed file under ProgramFolder::AppFiles.
TEST_F(MainWindowTest, ProfileEntriesSetThePathsAndTypingIsUndone) {
  EXPECT_FALSE(form->editFormatProfileButton->isEnabled());
  EXPECT_EQ(Session::State().FormatProfilePath, "");
  form->formatProfileCombo->setCurrentIndex(1);
  form->OnFormatProfileChosen();
  EXPECT_TRUE(form->editFormatProfileButton->isEnabled());
  EXPECT_EQ(Session::State().FormatProfilePath, ProgramFolder::AppFiles("formats/.qfm"));

  // Text typed into the editable combo is not taken as a path: the combo falls back to showing
  // "<Manual>".
  form->formatProfileCombo->lineEdit()->setText("garbage");
  form->OnFormatProfileTyped();
  EXPECT_EQ(form->formatProfileCombo->currentText(), "<Manual>");

  form->editingProfileCombo->setCurrentIndex(1);
  form->OnEditingProfileChosen();
  EXPECT_EQ(Session::State().EditProfilePath, ProgramFolder::AppFiles("editp/.qep"));
  form->editingProfileCombo->setCurrentIndex(0);
  form->OnEditingProfileChosen();
  EXPECT_EQ(Session::State().EditProfilePath, "");
  EXPECT_FALSE(form->editEditingProfileButton->isEnabled());
}

}  // namespace

namespace {

// lavfi's sine source writes a one-second tone, and the test stops unless ffmpeg exits with 0.
TEST_F(MainWindowTest, AnalysingAnAudioFileShowsAllTwentyOneLabels) {
  const QString clip = Folder() + "/tone.wav";
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=d=1", clip}), 0);
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  Session::SetFiles({clip});

  ScriptedDialogs dialogs;
  // No dialog is scripted yet, and Shown later holds a single entry, which proves this call showed
  // nothing.
  form->AnalyseSelectedFile();  // no row selected: nothing
  dialogs.ExpectMessage();
  ListRows::Select(form->fileList, 0);
  form->AnalyseSelectedFile();
  ASSERT_EQ(dialogs.Shown().size(), 1);
  const Dialogs::Request& box = dialogs.Shown()[0];
  EXPECT_EQ(box.style, (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::None}));
  EXPECT_EQ(box.title, "Quillmoor 2.0");
  const QStringList lines = box.text.split('\n');
  ASSERT_EQ(lines.size(), 22);  // 21 lines, each ended by a line break
  EXPECT_EQ(lines[8], "Audio codec: pcm_s16le");
  EXPECT_EQ(lines[12], "Audio sample rate (hz): 44100");
  // An audio-only file still gets every label: the video and subtitle lines appear with empty
  // values.
  EXPECT_EQ(lines[13], "Video codec: ");
  EXPECT_EQ(lines[20], "Subtitle codec: ");
  // After the probe returns, the window is enabled again.
  EXPECT_TRUE(form->isEnabled());
}

// A tag longer than a message shows is cut to its start and an ellipsis, never
// inside a character; one that fits shows whole. The probe keeps it whole.
TEST_F(MainWindowTest, AnalysingCutsATagTooLongForAMessage) {
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  // The title is far over the limit. The artist is exactly MostShown units long and must show
  // whole. The album has MostShown-2 units, then a surrogate pair, then "cc", so a cut at
  // MostShown-1 units would fall inside the pair.
  const QString title = "T" + QString("x").repeated(60000);
  const QString artist = QString("a").repeated(MessageFit::MostShown);
  const QString album = QString("b").repeated(MessageFit::MostShown - 2) + smile + "cc";
  // The Matroska audio container is used here so that all three tags are written into the file.
  const QString clip = Folder() + "/tagged.mka";
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=d=0.2",
                                         "-metadata", "title=" + title, "-metadata",
                                         "artist=" + artist, "-metadata", "album=" + album, clip}),
            0);
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  Session::SetFiles({clip});

  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  ListRows::Select(form->fileList, 0);
  form->AnalyseSelectedFile();
  ASSERT_EQ(dialogs.Messages().size(), 1);
  const QStringList lines = dialogs.Messages()[0].split('\n');
  const QString ellipsis(QChar(0x2026));
  // value() gives an empty string for a missing line, so a short report fails the comparison
  // instead of aborting the test.
  EXPECT_EQ(lines.value(1), "Artist: " + artist);
  EXPECT_EQ(lines.value(2), "Title: " + title.left(MessageFit::MostShown - 1) + ellipsis);
  // The cut backs off to MostShown-2 units to keep the pair whole. The title, cut after
  // MostShown-1 units plus the ellipsis, comes to MostShown characters.
  EXPECT_EQ(lines.value(3), "Album: " + album.left(MessageFit::MostShown - 2) + ellipsis);
  EXPECT_EQ(FfmpegProbe::ProbeMedia(clip).value().Title, title);
}

// "Analizar" with an ffprobe that fails without a word or answers with no
// report: it says the file could not be read and why, and shows no analysis.
TEST_F(MainWindowTest, AnalysingWithAProbeThatFailsSaysWhatCouldNotBeRead) {
  // The clip's content never matters, because each fake ffprobe fails before reading it.
  const QString clip = WriteFile("tone.wav", "not looked at");
  Session::SetFiles({clip});
  ListRows::Select(form->fileList, 0);
  for (const FailingProbe& failing : FailingProbes()) {
    // Each case installs its own script body as the ffprobe, and a fresh ScriptedDialogs per pass
    // holds only that pass's message. The case name tags any failure.
    FfmpegTools::State().FfprobePath = WriteTool("tools/ffprobe", failing.body);
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    form->AnalyseSelectedFile();
    EXPECT_EQ(dialogs.Messages(),
              QStringList{"No se pudo leer el archivo " + clip + "\n" + failing.reason})
        << failing.name;
    EXPECT_TRUE(form->isEnabled()) << failing.name;
  }
}

// "Analizar" on a picture whose name ffmpeg's picture reader would take for
// a series reports that picture, not the first of the series beside it.
TEST_F(MainWindowTest, AnalysingAPictureNamedLikeASeriesReportsItself) {
  // The name holds a literal %d. pic1.png beside it has another size, so a report of 16x16 would
  // mean the series had been read instead.
  const QString picture = Folder() + "/pic%d.png";
  ASSERT_TRUE(Pictures::Make(picture, "red", "32x24"));
  ASSERT_TRUE(Pictures::Make(Folder() + "/pic1.png", "blue", "16x16"));
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  Session::SetFiles({picture});

  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  ListRows::Select(form->fileList, 0);
  form->AnalyseSelectedFile();
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].split('\n').value(16),
            "Video size (width x height, pixels): 32x24");
}

// The report's lines of each file, as the user reads them after "Analizar".
TEST_F(MainWindowTest, AnalysingShowsTheWholeLengthAndThePictureAsItIsSeen) {
  const QString song = ProbeClips::StillOverSong(Folder());
  const QString turned = ProbeClips::TurnedClip(Folder());
  ASSERT_FALSE(song.isEmpty() || turned.isEmpty());
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  Session::SetFiles({song, turned});

  ScriptedDialogs dialogs;
  dialogs.ExpectMessage().ExpectMessage();
  ListRows::Select(form->fileList, 0);
  form->AnalyseSelectedFile();
  ListRows::Select(form->fileList, 1);
  form->AnalyseSelectedFile();
  ASSERT_EQ(dialogs.Messages().size(), 2);
  const QStringList songLines = dialogs.Messages()[0].split('\n');
  // startsWith accepts any further digits after 7.0 in the duration.
  EXPECT_TRUE(songLines[5].startsWith("Duration (s): 7.0")) << songLines[5].toStdString();
  const QStringList turnedLines = dialogs.Messages()[1].split('\n');
  // The turned clip's expected size, 240x320, and ratio, 3:4, are the picture as it is seen, not
  // as it is stored.
  EXPECT_EQ(turnedLines[16], "Video size (width x height, pixels): 240x320");
  EXPECT_EQ(turnedLines[18], "Aspect ratio: 3:4");
}

// A file of no bytes and an MP4 without its index: the message says so with
// ffprobe's reason, and no report of empty labels follows.
TEST_F(MainWindowTest, AnalysingAFileFfprobeCannotReadSaysWhy) {
  const QString empty = ProbeClips::EmptyFile(Folder());
  const QString cut = ProbeClips::CutMp4(Folder());
  ASSERT_FALSE(cut.isEmpty());
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  Session::SetFiles({empty, cut});

  ScriptedDialogs dialogs;
  dialogs.ExpectMessage().ExpectMessage();
  ListRows::Select(form->fileList, 0);
  form->AnalyseSelectedFile();
  ListRows::Select(form->fileList, 1);
  form->AnalyseSelectedFile();
  const QString reason = "\n" + QString(ProbeClips::UnreadableReason);
  // Both unreadable files give the same ffprobe reason after the path line.
  EXPECT_EQ(dialogs.Messages(), (QStringList{"No se pudo leer el archivo " + empty + reason,
                                             "No se pudo leer el archivo " + cut + reason}));
  // The failure box carries a Stop icon, while a normal report uses no icon.
  EXPECT_EQ(dialogs.Shown()[0].style,
            (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Stop}));
  EXPECT_TRUE(form->isEnabled());
}

// Without ffprobe, "Analizar" says it is missing; a report of empty labels
// would pass for what the file holds.
TEST_F(MainWindowTest, AnalysingWithoutFfprobeSaysSoAndShowsNoEmptyReport) {
  const QString clip = Folder() + "/tone.wav";
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=d=1", clip}), 0);
  // No tool is written at this path, so ffprobe cannot be found there.
  FfmpegTools::State().FfprobePath = Folder() + "/tools/ffprobe";
  Session::SetFiles({clip});

  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  ListRows::Select(form->fileList, 0);
  form->AnalyseSelectedFile();
  // The message is this single line, and no report follows it.
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se encuentra ffprobe"});
  EXPECT_TRUE(form->isEnabled());
}

}  // namespace

namespace {

// Each option box, pasted into a terminal, gives the arguments the run will
// pass: a crop whose parentheses a shell refuses unquoted, a title in the
// quotes of older profiles.
TEST_F(MainWindowTest, TheCommandViewerShowsTheTableTheRunWillUseAsAShellReadsIt) {
  // The option names are loaded before the commands are built. The space in the clip's name checks
  // quoting of the input path.
  FfmpegTools::InitOptionNames();
  FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
  const QString clip = WriteFile("in/clip one.wav", "x");
  Session::SetFiles({clip});
  form->extensionCombo->setEditText("mkv");
  form->twoPassAction->setChecked(true);
  EditProfileRec edit;
  edit.CropWidth = "160";
  edit.CropHeight = "120";
  // The doubled quotes follow the older profiles' quoting, and the & would split a shell line if
  // left unquoted.
  edit.OutputParams = R"(-metadata title="Hola ""mundo"" & co")";
  const QString editPath = WriteFile("appfiles/editp/recorte.qep", "");
  // The edit profile is written to disk and then chosen through its path in Session state.
  ASSERT_EQ(RecordFile::Write(editPath, edit), RecordFile::Result::Ok);
  Session::State().EditProfilePath = editPath;

  QStringList shown;
  ScriptedDialogs dialogs;
  {
    // While ShowCommands blocks on its modal window, the closer reads the six option boxes. The
    // inner block ends the closer once the call returns.
    ModalCloser closer([&](QWidget* window) {
      for (int n : {9, 10, 11, 12, 15, 16}) {
        shown << window->findChild<QPlainTextEdit*>(QString("Text%1").arg(n))->toPlainText();
      }
    });
    form->ShowCommands();
  }
  ASSERT_EQ(shown.size(), 6);
  const auto& table = Conversion::State().Commands;
  // The crop keeps a 160x120 frame centred, by the expressions (iw-ow)/2 and (ih-oh)/2.
  ASSERT_TRUE(table.At(7, 3).contains("crop=160:120:(iw-ow)/2:(ih-oh)/2"));
  const auto arguments = [&](int row, int column) {
    return CommandLine::SplitCommandLine(table.At(row, column));
  };
  // With two passes the video and mixed boxes each hold two lines, one per pass: table rows 5 and
  // 6 for video, and 7 and 8 for mixed.
  const QStringList video = shown[1].split('\n');
  const QStringList mixed = shown[3].split('\n');
  ASSERT_EQ(video.size(), 2);
  ASSERT_EQ(mixed.size(), 2);
  // Equality means that the box's text, read as a shell would read it, yields the very arguments
  // the table holds for the run.
  EXPECT_EQ(ShellSplit(shown[0]), arguments(5, 2));
  EXPECT_EQ(ShellSplit(video[0]), arguments(5, 3));
  EXPECT_EQ(ShellSplit(video[1]), arguments(6, 3));
  EXPECT_EQ(ShellSplit(shown[2]), arguments(7, 2));
  EXPECT_EQ(ShellSplit(mixed[0]), arguments(7, 3)) << mixed[0].toStdString();
  EXPECT_EQ(ShellSplit(mixed[1]), arguments(8, 3)) << mixed[1].toStdString();
  // The doubled quotes collapse to one after splitting.
  EXPECT_TRUE(arguments(7, 3).contains("title=Hola \"mundo\" & co"));
  EXPECT_EQ(shown[4], "mkv");
  // The last box shows MultiOutput as the words "Verdadero" or "Falso".
  EXPECT_EQ(shown[5], Conversion::State().MultiOutput ? "Verdadero" : "Falso");
  form->twoPassAction->setChecked(false);
}

}  // namespace

namespace {

// A whole conversion started from the window's own button.
TEST_F(MainWindowTest, ConvertingFromTheButtonWritesTheOutputAndSaysTheProcessEnded) {
  FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
  // Spaces and single quotes in the name check that the run's arguments keep the path whole.
  const QString clip = Folder() + "/in/my clip 'one'.wav";
  QDir().mkpath(Folder() + "/in");
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=d=1", clip}), 0);
  Session::SetFiles({clip});
  form->extensionCombo->setCurrentText("mp3");
  form->show();

  ScriptedDialogs dialogs;
  // Nothing is scripted, so no dialog is expected. The checks right after the click find the
  // progress window already reporting the end, so the click returns once the run is done.
  form->convertButton->click();
  ProgressWindow* progress = ProgressWindow::Instance();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->currentFile->text(), "El proceso terminó");
  progress->close();
  // Source-folders mode from SetUp puts the mp3 beside its source, and the source is kept.
  const QString output = Folder() + "/in/my clip 'one'.mp3";
  ASSERT_TRUE(QFileInfo::exists(output));
  EXPECT_GT(QFileInfo(output).size(), 1000);
  EXPECT_TRUE(QFileInfo::exists(clip));
}

// The seconds prompt offers "20". An empty answer ends the run at that single dialog.
TEST_F(MainWindowTest, ATestRunAnsweredWithNothingStartsNothing) {
  ScriptedDialogs dialogs;
  dialogs.Expect(Dialogs::Kind::Input, QString());
  form->ConvertForTest();
  ASSERT_EQ(dialogs.Shown().size(), 1);
  EXPECT_EQ(dialogs.Shown()[0].text, "Ingrese los segundos a convertir:");
  EXPECT_EQ(dialogs.Shown()[0].defaultText, "20");
}

}  // namespace

namespace {

// Closes the first visible top-level window of that name once it shows,
// reporting whether it came up; for the program's own (non-dialog) modal way.
class ToolWindowCloser {
 public:
  // Every 20 ms the timer scans the top-level windows. onSeen runs before the close, so it can
  // read state while the window is open. The timer keeps running after a close, so while the
  // closer lives, any later window of that name is closed too.
  explicit ToolWindowCloser(const QString& name, std::function<void()> onSeen = {}) {
    QObject::connect(&timer_, &QTimer::timeout, [this, name, onSeen] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible()) {
          seen_ = true;
          if (onSeen) onSeen();
          window->close();  // may delete windows: the list is stale from here on
          return;
        }
      }
    });
    timer_.start(20);
  }
  bool Seen() const { return seen_; }

 private:
  // Held as a member, so polling stops when the closer is destroyed.
  QTimer timer_;
  bool seen_ = false;
};

TEST_F(MainWindowTest, TheEditButtonsOpenTheEditorsOnTheManualProfiles) {
  FormatEditor::State().FfmpegListsStale = false;
  ScriptedDialogs dialogs;
  form->show();
  form->formatProfileCombo->setCurrentIndex(1);
  form->OnFormatProfileChosen();
  QString editedFile;
  {
    // CurrentFormatFile is captured while the editor is open, before its close can change it.
    ToolWindowCloser closer("Form7", [&] { editedFile = FormatEditor::State().CurrentFormatFile; });
    form->editFormatProfileButton->click();
    EXPECT_TRUE(closer.Seen());
  }
  EXPECT_EQ(editedFile, ProgramFolder::AppFiles("formats/.qfm"));
  // Visibility is checked after the editor's close has returned control to the test.
  EXPECT_TRUE(form->isVisible()) << "the main window comes back when the editor closes";

  form->editingProfileCombo->setCurrentIndex(1);
  form->OnEditingProfileChosen();
  // This closer stays alive to the end of the test.
  ToolWindowCloser closer("Form8");
  form->editEditingProfileButton->click();
  EXPECT_TRUE(closer.Seen());
}

}  // namespace
