/*
 * Tests the external codec editor window by driving its widgets and checking three things: the
 * shared ExternalCodecEditor state, the files written under the ecodec folder, and the messages
 * that the scripted dialogs recorded. A test gets a window in one of two ways. WithEditor
 * registers a callback with When and then calls ShowEditor, which returns only after the window
 * has closed, so the callback must do its work and close the window. LoadWindow builds a window
 * directly and copies the current record into its controls, so a test can act on it without that
 * wait. SetUp and TearDown reset the editor state so that no definition or window carries over
 * from one test to the next.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>

#include "CodecTestSupport.h"
#include "Keyboard.h"
#include "core/formats/ExternalCodecEditor.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/FfmpegTools.h"
#include "gui/app/MainWindow.h"
#include "gui/formats/CodecEditorWindow.h"
#include "gui/frame/TextViewerWindow.h"

namespace {

using namespace codec_test;
using Dialogs::Kind;

// Polled by When: it stays false until ShowEditor has built and shown the singleton, and it is
// false again once closing clears Instance().
bool EditorShown() {
  return CodecEditorWindow::Instance() && CodecEditorWindow::Instance()->isVisible();
}

// Snapshot of the row texts, so a whole list can be compared in one expectation.
QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// Snapshot of each row's selection flag, in row order.
QList<bool> Selection(const QListWidget* list) {
  QList<bool> selected;
  for (int i = 0; i < list->count(); ++i) selected << list->item(i)->isSelected();
  return selected;
}

class CodecEditorWindowTest : public TestEnv {
 protected:
  // Every test starts with no ffmpeg path and a fresh definition, so nothing runs a real ffmpeg
  // unless a test sets a path itself.
  void SetUp() override {
    TestEnv::SetUp();
    FfmpegTools::InitOptionNames();
    FfmpegTools::State().FfmpegPath.clear();
    ExternalCodecEditor::Reset();
    Codecs = ProgramFolder::AppFiles("ecodec");
    Formats = ProgramFolder::AppFiles("formats");
  }
  void TearDown() override {
    // Deletes the window that LoadWindow left alive; after WithEditor the instance is already
    // null, and deleting null does nothing.
    delete CodecEditorWindow::Instance();
    ExternalCodecEditor::Reset();
    TestEnv::TearDown();
  }
  // Opens the editor (on the named file, when given) and runs inside while it is up.
  void WithEditor(const QString& name, bool isVideo,
                  std::function<void(CodecEditorWindow*)> inside) {
    // This is registered before ShowEditor because ShowEditor does not return until the window
    // closes; Instance() is checked again because inside may already have closed it.
    When(EditorShown, [inside] {
      inside(CodecEditorWindow::Instance());
      if (CodecEditorWindow::Instance()) CodecEditorWindow::Instance()->close();
    });
    CodecEditorWindow::ShowEditor(name, isVideo);
  }
  // A window the tests can act on without the modal wait.
  CodecEditorWindow* LoadWindow() {
    // The window is not shown here; tests that need geometry or focus show it themselves.
    auto* window = new CodecEditorWindow;
    window->Load();
    // Copies whatever is in State().CurrentCodec into the controls, so a test may preset the
    // record before calling this, as the suggested-values test does.
    ExternalCodecEditor::RecordToControls();
    return window;
  }
  QString Codecs;
  QString Formats;
};

TEST_F(CodecEditorWindowTest,
       ANewDefinitionShowsTheFileRowsAudioAndSixOptionsAndClosesWithoutAQuestion) {
  // A visible window lets the test check that the editor hides the other windows while it is up
  // and shows them again when it closes.
  QWidget main;
  main.show();
  bool mainHidden = false;
  WithEditor("", false, [&](CodecEditorWindow* w) {
    mainHidden = !main.isVisible();
    EXPECT_EQ(w->windowTitle(), "Editor de codecs externos");  // from its translator
    EXPECT_EQ(Lines(w->paramList), (QStringList{"<InFile>", "<OutFile>"}));
    EXPECT_EQ(w->typeCombo->currentText(), "Audio");
    EXPECT_TRUE(w->typeCombo->isEnabled());
    // The audio type offers six editable options, all unselected; switching to video gives ten.
    EXPECT_EQ(w->editableOptionsList->count(), 6);
    EXPECT_EQ(Selection(w->editableOptionsList), QList<bool>(6, false));
    EXPECT_TRUE(w->generalSection->isHidden() && w->ffmpegSection->isHidden() &&
                w->codecSection->isHidden() && w->paramFrame->isHidden());
    EXPECT_EQ(w->generalSection->title(), "");
    EXPECT_EQ(w->ffmpegExtensionCombo->count(), 35);
    EXPECT_EQ(w->outputExtensionCombo->itemText(34), "wv");
  });
  // Read from inside the callback, because main is only hidden while the editor is up.
  EXPECT_TRUE(mainHidden);
  EXPECT_TRUE(main.isVisible()) << "the hidden windows come back";
  // Closing the editor destroys it, so the singleton is null once ShowEditor returns.
  EXPECT_EQ(CodecEditorWindow::Instance(), nullptr);
}

// Each control writes into CurrentCodec as soon as it changes, with no accept step. Changing the
// type rebuilds the option list and clears the stored flags.
TEST_F(CodecEditorWindowTest, TheControlsWriteTheDefinitionAndTheTypeResetsTheOptions) {
  CodecEditorWindow* w = LoadWindow();
  w->aboutText->setPlainText("about");
  w->ffmpegOptions->setText("-f wav");
  w->ffmpegExtensionCombo->setEditText("wav");
  w->outputExtensionCombo->setCurrentIndex(w->outputExtensionCombo->findText("mp3"));
  w->editableOptionsList->item(1)->setSelected(true);
  // A reference into the shared state, so the expectations after each control change see the
  // updated record.
  const ExtCodecDef& codec = ExternalCodecEditor::State().CurrentCodec;
  EXPECT_EQ(codec.About, "about");
  EXPECT_EQ(codec.FfmpegParams, "-f wav");
  EXPECT_EQ(codec.FfmpegExt, "wav");
  EXPECT_EQ(codec.OutputExt, "mp3");
  EXPECT_EQ(codec.Editable.Items, (QList<bool>{false, true, false, false, false, false}));

  // Index 1 is the video type, which replaces the six audio options with ten unselected ones and
  // resets Editable.Items to match.
  w->typeCombo->setCurrentIndex(1);
  EXPECT_EQ(w->editableOptionsList->count(), 10);
  EXPECT_EQ(Selection(w->editableOptionsList), QList<bool>(10, false));
  EXPECT_EQ(codec.Editable.Items, QList<bool>(10, false));
  EXPECT_EQ(w->editableOptionsList->item(9)->text(), "Formato de pixel");
}

TEST_F(CodecEditorWindowTest, SectionsOpenOneAtATimeUnderTheirButtons) {
  CodecEditorWindow* w = LoadWindow();
  w->show();
  // The column that stacks the section buttons and their sections.
  QLayout* column = w->sectionsPage->layout();
  w->generalButton->click();
  // activate() makes the layout recompute at once, so y() and geometry() reflect the section that
  // was just shown or hidden.
  column->activate();
  EXPECT_TRUE(w->generalSection->isVisible());
  // geometry().bottom() is y + height - 1, so adding 1 plus the spacing gives the first row of the
  // next widget: the button sits directly under the open section.
  EXPECT_EQ(w->codecParamsButton->y(),
            w->generalSection->geometry().bottom() + 1 + column->spacing());
  w->codecParamsButton->click();
  column->activate();
  EXPECT_TRUE(w->generalSection->isHidden());
  EXPECT_TRUE(w->codecSection->isVisible());
  EXPECT_LT(w->codecParamsButton->y(), w->codecSection->y());
  EXPECT_GT(w->ffmpegParamsButton->y(), w->codecSection->geometry().bottom());
  // Clicking the open section's button again closes it, and the following button moves back up
  // under it.
  w->codecParamsButton->click();
  column->activate();
  EXPECT_TRUE(w->codecSection->isHidden());
  EXPECT_EQ(w->ffmpegParamsButton->y(),
            w->codecParamsButton->geometry().bottom() + 1 + column->spacing());
}

TEST_F(CodecEditorWindowTest, TabLeavesTheAboutAndSuggestedValuesBoxesUntouched) {
  WithEditor("", false, [&](CodecEditorWindow* w) {
    // The window must be active for setFocus and the key click to reach the box.
    ASSERT_TRUE(ShowActive(w));
    w->generalButton->click();
    w->addParamButton->click();
    ASSERT_TRUE(w->paramFrame->isVisible());
    // Kind index 0 keeps the suggested-values box enabled; index 2 disables it, as the next test
    // shows.
    w->paramKindCombo->setCurrentIndex(0);
    for (QPlainTextEdit* box : {w->aboutText, w->suggestedValues}) {
      SCOPED_TRACE(box->objectName().toStdString());
      ASSERT_TRUE(box->isEnabled());
      box->setPlainText("128");
      box->setFocus(Qt::OtherFocusReason);
      // The focus change is awaited before the key is sent, so that the Tab goes to this box.
      ASSERT_TRUE(WaitFor([box] { return box->hasFocus(); }));
      box->moveCursor(QTextCursor::End);
      // Tab moves focus out of the box instead of inserting a character, so the text stays "128"
      // and the box loses focus.
      QTest::keyClick(box, Qt::Key_Tab);
      EXPECT_EQ(box->toPlainText(), "128");
      EXPECT_FALSE(box->hasFocus());
    }
    // Cancelling the row and undoing the changes lets the close done by WithEditor go through
    // without the save question.
    w->cancelParamButton->click();
    ExternalCodecEditor::UndoChanges();
  });
}

// The four scripted messages are consumed in order: the refused close, then the "<>" rule twice,
// then the duplicate label.
TEST_F(CodecEditorWindowTest, TheParameterFrameBlocksTheMenusAndTheCloseUntilItEnds) {
  ScriptedDialogs dialogs;
  // One expected message per refusal that the test triggers below.
  dialogs.ExpectMessage().ExpectMessage().ExpectMessage().ExpectMessage();
  WithEditor("", false, [&](CodecEditorWindow* w) {
    w->paramList->setCurrentRow(-1);
    // With no current row, editing the selection leaves the frame hidden.
    w->EditSelectedParameter();
    EXPECT_TRUE(w->paramFrame->isHidden()) << "a double click with no row does nothing";

    w->addParamButton->click();
    EXPECT_TRUE(w->paramFrame->isVisible());
    EXPECT_FALSE(w->fileMenu->menuAction()->isEnabled());
    EXPECT_FALSE(w->viewMenu->menuAction()->isEnabled());
    EXPECT_EQ(w->paramKindCombo->currentText(), "Opcional");
    // While the parameter frame is open, closing is refused with a message and the window stays
    // up.
    w->close();
    EXPECT_TRUE(w->isVisible()) << "confirm or discard the row first";

    w->paramLabel->setText("a<b");
    w->acceptParamButton->click();
    EXPECT_TRUE(w->paramFrame->isVisible());
    // "<infile>" differs from the existing "<InFile>" only in case, so it falls through to the
    // character rule. "<OutFile>" below matches an existing label exactly and gets the duplicate
    // message instead.
    w->paramLabel->setText("<infile>");
    w->acceptParamButton->click();
    w->paramLabel->setText("<OutFile>");
    w->acceptParamButton->click();
    EXPECT_TRUE(w->paramFrame->isVisible());

    w->paramLabel->setText("Bitrate");
    w->paramSwitch->setText("-b");
    // Kind index 2 disables the default, the suggested values and the only-suggested box.
    w->paramKindCombo->setCurrentIndex(2);
    EXPECT_FALSE(w->paramDefault->isEnabled());
    EXPECT_FALSE(w->suggestedValues->isEnabled());
    EXPECT_FALSE(w->onlySuggestedCheck->isEnabled());
    w->acceptParamButton->click();
    EXPECT_TRUE(w->paramFrame->isHidden());
    EXPECT_TRUE(w->fileMenu->menuAction()->isEnabled());
    EXPECT_EQ(Lines(w->paramList), (QStringList{"<InFile>", "<OutFile>", "Bitrate"}));
    // The accepted row is appended after the two file rows and becomes the current row.
    EXPECT_EQ(w->paramList->currentRow(), 2);

    ExternalCodecEditor::UndoChanges();  // leaves without the save question
  });
  EXPECT_EQ(dialogs.Messages(),
            (QStringList{"Confirme ó descarte los cambios en el parámetro antes de salir",
                         "Debe ingresar una etiqueta que no contenga los caracteres < >",
                         "Debe ingresar una etiqueta que no contenga los caracteres < >",
                         "Ya existe un parámetro con esa etiqueta"}));
  // The first message, the refused close, is a plain OK message with no icon.
  EXPECT_EQ(dialogs.Shown().first().style,
            (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::None}));
}

TEST_F(CodecEditorWindowTest,
       TheFileRowsOnlyLetTheirSwitchChangeAndTheListButtonsActOnTheSelection) {
  CodecEditorWindow* w = LoadWindow();
  w->paramList->setCurrentRow(0);
  // Row 0 is the input file row. Only its switch may be edited; its label, kind, default and
  // suggestions are locked.
  w->EditSelectedParameter();
  EXPECT_EQ(w->paramLabel->text(), "<InFile>");
  for (QWidget* locked :
       std::initializer_list<QWidget*>{w->paramLabel, w->paramKindCombo, w->paramDefault,
                                       w->suggestedValues, w->onlySuggestedCheck}) {
    EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
  }
  EXPECT_TRUE(w->paramSwitch->isEnabled());
  w->paramSwitch->setText("-i");
  w->acceptParamButton->click();
  // Accepting stores the new switch while the row keeps its label and its required kind.
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params[0],
            Row("<InFile>", ParamKind::Required, "-i"));

  w->paramList->setCurrentRow(1);
  // The output file row cannot be removed, so the list still has two rows for the move that
  // follows.
  w->removeParamButton->click();  // "<OutFile>" cannot go
  w->moveUpButton->click();
  EXPECT_EQ(Lines(w->paramList), (QStringList{"<OutFile>", "<InFile>"}));
  // The selection follows the moved row.
  EXPECT_EQ(w->paramList->currentRow(), 0);
  w->moveDownButton->click();
  EXPECT_EQ(w->paramList->currentRow(), 1);
  // Closes the frame, if it is still open, before TearDown deletes the window.
  w->cancelParamButton->click();
}

// The first close question is answered with Cancel and the window stays. The second, from
// WithEditor's own close, is answered with Yes and writes the change to lame.qca.
TEST_F(CodecEditorWindowTest, ASavedDefinitionFixesItsTypeAndClosingTheEditorAsksToSaveChanges) {
  WriteRecord(Codecs + "/lame.qca", LameCodec());
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage(Dialogs::Button::Cancel).ExpectMessage(Dialogs::Button::Yes);
  WithEditor("lame", false, [&](CodecEditorWindow* w) {
    // A definition loaded from a file keeps its type, so the type combo is disabled.
    EXPECT_FALSE(w->typeCombo->isEnabled());
    EXPECT_EQ(w->programPath->text(), "tools/lame");
    EXPECT_EQ(w->aboutText->toPlainText(), "LAME MP3 encoder");
    EXPECT_EQ(w->outputExtensionCombo->currentText(), "mp3");
    EXPECT_EQ(w->ffmpegExtensionCombo->currentText(), "wav");
    EXPECT_EQ(w->ffmpegOptions->text(), "-f wav");
    EXPECT_EQ(Selection(w->editableOptionsList),
              (QList<bool>{true, false, false, false, true, false}));
    w->ffmpegOptions->setText("-f wav -ac 2");
    w->close();
    EXPECT_TRUE(w->isVisible()) << "cancelled";
  });
  // The file holds the edited options, which shows that the Yes saved the record.
  EXPECT_EQ(ReadRecord<ExtCodecDef>(Codecs + "/lame.qca").FfmpegParams, "-f wav -ac 2");
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, "")
      << "the editor is left with a new definition";
}

// Two callbacks run in turn: the first picks the first file in the manager and presses Edit, and
// the second records the path the editor opened and closes it.
TEST_F(CodecEditorWindowTest, TheFileManagersEditOpensTheEditorOnThatFile) {
  WriteRecord(Codecs + "/lame.qca", LameCodec());
  QString shownPath;
  When([] { return FileManagerWindow::Instance() && FileManagerWindow::Instance()->isVisible(); },
       [] {
         FileManagerWindow::Instance()->fileList->setCurrentRow(0);
         FileManagerWindow::Instance()->editButton->click();
       });
  When(EditorShown, [&] {
    shownPath = ExternalCodecEditor::State().CurrentPath;
    CodecEditorWindow::Instance()->close();
    AnswerManager("");
  });
  // Returns only after the manager has closed, so both callbacks have run by the time shownPath is
  // checked.
  DataFolderManager::ShowFileManager(Codecs, "qca", DataFolderManager::Mode::Administer, true);
  EXPECT_EQ(shownPath, Codecs + "/lame.qca");
}

// The imported codec keeps its editable flags (here indexes 2 and 9). Its stored values and each
// parameter's value are cleared, the import counts as an unsaved new definition, and saving it as
// video asks for a .qcv name.
TEST_F(CodecEditorWindowTest, ImportingAVideoCodecTakesItsFlagsClearsItsValuesAndSavesAsQcv) {
  FormatProfile profile;
  profile.VideoExtCodecName = "x264";
  profile.VideoExtCodec = LameCodec();
  profile.VideoExtCodec.Editable = {
      1, {false, false, true, false, false, false, false, false, false, true}};
  profile.VideoExtCodec.Values = {1, QStringList(10, "v")};
  profile.VideoExtCodec.Params[0].Value = "320";
  WriteRecord(Formats + "/p.qfm", profile);
  CodecEditorWindow* w = LoadWindow();
  ManagerCall call;
  // Answers the profile picker with "p" and records the folder and extension it was asked for.
  AnswerManager("p", &call);
  w->importVideoAction->trigger();
  EXPECT_EQ(call.Folder, Formats);
  EXPECT_EQ(call.Extension, "qfm");
  EXPECT_EQ(w->typeCombo->currentText(), "Video");
  // An imported definition has no file yet, so its type can still change.
  EXPECT_TRUE(w->typeCombo->isEnabled());
  EXPECT_EQ(Selection(w->editableOptionsList),
            (QList<bool>{false, false, true, false, false, false, false, false, false, true}));
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Values.Items, QStringList(10, ""));
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params[0].Value, "");
  // Import alone leaves no unsaved changes, so closing would not ask to save.
  EXPECT_FALSE(ExternalCodecEditor::IsDirty());
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, "");

  AnswerManager("x264", &call);
  // The save picker is asked for the video codec extension, and the saved path then fixes the
  // type.
  w->saveAction->trigger();
  EXPECT_EQ(call.Extension, "qcv");
  EXPECT_EQ(ExternalCodecEditor::State().CurrentPath, Codecs + "/x264.qcv");
  EXPECT_FALSE(w->typeCombo->isEnabled());
}

TEST_F(CodecEditorWindowTest, ImportingFromAProfileWithoutThatCodecSaysSo) {
  WriteRecord(Formats + "/p.qfm", FormatProfile());
  CodecEditorWindow* w = LoadWindow();
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  AnswerManager("p");
  w->importAudioAction->trigger();
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"No se encontró información de codec externo en el formato seleccionado"});
  // The failed import leaves only the two file rows.
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params.Count(), 2);
}

// Options are built only from a profile that suits the current type. A profile without audio, or
// one that itself needs an external codec, is refused with its own message. For the wav profile,
// the audio type yields "-f wav -c:a pcm_s16le -ar 44100", while the video type yields "-f wav
// -c:v mpeg4", without the sample rate.
TEST_F(CodecEditorWindowTest, FfmpegOptionsComeFromAProfileThatSuitsTheType) {
  FormatProfile wav;
  wav.OutputContainer = "wav";
  wav.AudioCodec = "pcm_s16le";
  wav.SampleRate = "44100";
  wav.Extension = "wav";
  wav.VideoCodec = "mpeg4";
  WriteRecord(Formats + "/wav.qfm", wav);
  FormatProfile noAudio = wav;
  noAudio.RemoveAudio = true;
  WriteRecord(Formats + "/noaudio.qfm", noAudio);
  FormatProfile external = wav;
  external.VideoExtCodecName = "x";
  external.VideoExtCodec = LameCodec();
  external.VideoExtCodec.Editable = {1, QList<bool>(10, false)};
  external.VideoExtCodec.Values = {1, QStringList(10)};
  WriteRecord(Formats + "/external.qfm", external);

  CodecEditorWindow* w = LoadWindow();
  struct Case {
    const char* profile;
    const char* message;
  };
  const Case refused[] = {
      {"noaudio", "El formato no sirve para extraer la pista de audio ó video requerida"},
      {"external",
       "El formato de extracción no debe requerir codecs externos ni generar múltiples archivos de "
       "salida"},
  };
  // Each refused profile gets its own scripted dialog and must leave both the field and the record
  // empty.
  for (const Case& c : refused) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    AnswerManager(c.profile);
    w->takeFromProfileButton->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(w->ffmpegOptions->text(), "");
    EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.FfmpegParams, "");
  }
  AnswerManager("wav");
  w->takeFromProfileButton->click();
  EXPECT_EQ(w->ffmpegExtensionCombo->currentText(), "wav");
  EXPECT_EQ(w->ffmpegOptions->text(), "-f wav -c:a pcm_s16le -ar 44100");
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.FfmpegParams,
            "-f wav -c:a pcm_s16le -ar 44100");
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.FfmpegExt, "wav");

  // The same profile read for the video type takes the video codec and drops the audio settings.
  w->typeCombo->setCurrentIndex(1);
  AnswerManager("wav");
  w->takeFromProfileButton->click();
  EXPECT_EQ(w->ffmpegOptions->text(), "-f wav -c:v mpeg4");
}

// A program picked inside the program folder is stored as "tools/enc", one outside it keeps its
// absolute path, and an empty answer (a cancelled dialog) keeps the previous path.
TEST_F(CodecEditorWindowTest, TheProgramIsKeptRelativeInsideTheProgramFolder) {
  CodecEditorWindow* w = LoadWindow();
  // Read before the first browse, so it is the folder that the first dialog is expected to open
  // in.
  const QString lastFolder = DesktopServices::StartingFolder(QString());
  const QString inside = WriteFile("tools/enc", "#!/bin/sh\n");
  const QString outside = QDir::tempPath() + "/enc";
  ScriptedDialogs dialogs;
  dialogs.Expect(Kind::OpenFile, QStringList{inside})
      .Expect(Kind::OpenFile, QStringList{outside})
      .Expect(Kind::OpenFile, QStringList());
  w->browseProgramButton->click();
  EXPECT_EQ(w->programPath->text(), "tools/enc");
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.ExePath, "tools/enc");
  w->browseProgramButton->click();
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.ExePath, outside);
  w->browseProgramButton->click();
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.ExePath, outside) << "cancelled";
  // The text of the first open-file dialog is its starting folder.
  EXPECT_EQ(dialogs.Shown().first().text, lastFolder) << "the dialog starts where it was last";
}

TEST_F(CodecEditorWindowTest, TheProgramsOwnDocumentationRunsItWithTheTypedArguments) {
  CodecEditorWindow* w = LoadWindow();
  {
    ScriptedDialogs dialogs;
    // With no executable set, the action only shows a message.
    dialogs.ExpectMessage();
    w->programDocumentationAction->trigger();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Aún no se especifica el ejecutable"});
  }
  // The space in the file name checks that the program path is passed as one piece.
  const QString program = WriteFile("tools/my enc", "#!/bin/sh\necho \"usage of my enc: $1 $2\"\n");
  // The script must be executable for the action to start it.
  QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
  ExternalCodecEditor::State().CurrentCodec.ExePath = "tools/my enc";
  ScriptedDialogs dialogs;
  // The first answer is empty and the second has quoted text. The quotes group "a $(b)" into one
  // argument and no shell expands it, so the script prints "usage of my enc: --help a $(b)".
  dialogs.Expect(Kind::Input, QString()).Expect(Kind::Input, QString("--help \"a $(b)\""));
  w->programDocumentationAction->trigger();  // no arguments: nothing runs
  // An empty argument line starts nothing, so no viewer appears.
  EXPECT_EQ(TextViewerWindow::Instance(), nullptr);
  QString shown;
  // The viewer is read and closed once the program has ended and its whole
  // output is in: the first piece of it may come before the rest.
  When(
      [] {
        return TextViewerWindow::Instance() && TextViewerWindow::Instance()->waitFrame->isHidden();
      },
      [&] {
        shown = TextViewerWindow::Instance()->outputText->toPlainText();
        TextViewerWindow::Instance()->close();
      });
  w->programDocumentationAction->trigger();
  EXPECT_TRUE(shown.contains("usage of my enc: --help a $(b)")) << shown.toStdString();
  // The last dialog shown is the prompt for the command-line arguments.
  EXPECT_EQ(dialogs.Shown().last().text,
            "Ingrese los parámetros de la línea de comandos para acceder a la documentación "
            "(ejemplo: -help)");
}

// The View menu's items run a tool in the viewer. Chosen while another tool
// still runs (an earlier help still in the viewer), each says so once, asks
// for nothing and shows no viewer of a run that never started.
TEST_F(CodecEditorWindowTest, ItsHelpAndDocumentationWhileAnotherToolRunsSaySoOnce) {
  const QString program = WriteFile("tools/enc", "#!/bin/sh\necho usage\n");
  QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
  // Gives the ffmpeg help action a path to run, and is cleared again at the end.
  FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
  CodecEditorWindow* w = LoadWindow();
  ExternalCodecEditor::State().CurrentCodec.ExePath = "tools/enc";
  for (QAction* item : {w->programDocumentationAction, w->ffmpegHelpAction}) {
    SCOPED_TRACE(item->objectName().toStdString());
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    bool viewerShown = true;
    ASSERT_TRUE(WhileAnotherToolRuns([&] {
      item->trigger();
      // Read right after the trigger, while the other tool still runs.
      viewerShown = TextViewerWindow::Instance() != nullptr;
    }));
    EXPECT_FALSE(viewerShown);
    ASSERT_EQ(dialogs.Messages(),
              QStringList{"Otra herramienta está en ejecución; espere a que termine"});
    // The busy notice is an information message with an OK button.
    EXPECT_EQ(dialogs.Shown().first().style,
              (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Information}))
        << "an information";
  }
  FfmpegTools::State().FfmpegPath.clear();
}

// While its own ffmpeg help still runs in the viewer, the editor's close box
// asks for that tool to be stopped first, as every window does, and the
// editor stays; once the viewer has gone, it closes.
TEST_F(CodecEditorWindowTest, TheCloseBoxBesideItsRunningHelpAsksToStopItFirst) {
  const QString go = Folder() + "/go";
  // The tool is written to wait on the go file, so its help stays running until the helper
  // releases it.
  FfmpegTools::State().FfmpegPath = WriteWaitingTool("tools/ffmpeg", go, "echo usage\n");
  CodecEditorWindow* w = LoadWindow();
  w->show();
  // The helper starts the help through the callback and reports whether the close was refused
  // while the viewer ran.
  EXPECT_TRUE(CloseIsRefusedWhileItsViewerRuns(w, go, [w] { w->ffmpegHelpAction->trigger(); }));
  EXPECT_TRUE(w->isVisible());
  // With the viewer gone, closing now succeeds.
  EXPECT_TRUE(w->close());
  FfmpegTools::State().FfmpegPath.clear();
}

}  // namespace

namespace {

TEST_F(CodecEditorWindowTest, TheMainWindowOpensTheEditorAndTheViewerAndLendsItsHelpCaptions) {
  MainWindow main;
  // Setting the caption on the main window shows that the editor takes its help captions from the
  // main window.
  main.ffmpegHelpAction->setText("ffmpeg help");
  bool editorOpened = false;
  When(EditorShown, [&] {
    editorOpened = true;
    CodecEditorWindow* w = CodecEditorWindow::Instance();
    w->generalButton->click();
    EXPECT_EQ(w->ffmpegHelpAction->text(), "ffmpeg help");
    EXPECT_EQ(w->programHelpAction->text(), main.programHelpAction->text());
    w->close();
  });
  // Returns once the callback has closed the editor, so editorOpened shows that the callback ran.
  main.codecEditorAction->trigger();
  EXPECT_TRUE(editorOpened);

  QStringList closed;
  {
    // Closes each modal window it sees while in scope and records its name.
    ModalCloser closer;
    main.aboutExternalCodecAction->trigger();
    closed = closer.Closed();
  }
  EXPECT_EQ(closed, QStringList{"Form11"});
}

}  // namespace

namespace {

// Suggested values are stored separated by CRLF and shown one per line. Row 2 is the added row
// after the two file rows.
TEST_F(CodecEditorWindowTest, SuggestedValuesShowOnePerLineAndAreStoredWithCrLf) {
  ExtCodecParam quality = Row("Quality", ParamKind::Optional, "-q", "5");
  quality.Suggested = "2\r\n5";
  ExternalCodecEditor::State().CurrentCodec.Params.Items.append(quality);
  CodecEditorWindow* w = LoadWindow();
  w->paramList->setCurrentRow(2);
  w->EditSelectedParameter();
  // The stored "2\r\n5" is shown as two lines.
  EXPECT_EQ(w->suggestedValues->toPlainText(), "2\n5");
  w->suggestedValues->setPlainText("2\n5\n9");
  w->onlySuggestedCheck->setChecked(true);
  w->acceptParamButton->click();
  // Lines typed in the box are joined back with CRLF.
  EXPECT_EQ(ExternalCodecEditor::State().CurrentCodec.Params[2].Suggested, "2\r\n5\r\n9");
  EXPECT_TRUE(ExternalCodecEditor::State().CurrentCodec.Params[2].OnlySuggested);
}

}  // namespace
