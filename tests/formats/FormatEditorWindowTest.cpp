/*
 * Drives the format editor window through its widgets and checks both what it shows and the shared
 * FormatEditor::State(). Each test opens the window through the fixture, then presses actions,
 * buttons and combos. The helpers at the top send a focus-in and a key release per character, or
 * emit activated, so the window handles input as it would from a user. Modal steps are answered by
 * ScriptedDialogs or by a 20 ms QTimer that finds the viewer or file manager instance and closes
 * or accepts it. Text filled in by such a timer is checked right after the press returns, so these
 * presses must run events while their window is open. Several tests need the real ffmpeg and
 * ffprobe found on the PATH.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <functional>

#include "FormatEditorFixture.h"
#include "ProbeClips.h"
#include "core/formats/FormatEditor.h"
#include "core/frame/FfmpegTools.h"
#include "core/ground/CommandLine.h"
#include "core/ground/FileServices.h"
#include "core/ground/RecordFile.h"
#include "core/ground/ToolRunner.h"
#include "gui/app/MainWindow.h"
#include "gui/formats/FormatEditorWindow.h"
#include "gui/frame/FileManagerWindow.h"
#include "gui/frame/TextViewerWindow.h"
#include "gui/lang/Translators.h"

namespace {

// The exact text of the information message expected when a press needs the tool runner while
// another tool holds it; two tests compare dialogs.Messages() against it.
const QString kAnotherToolRuns =
    QString::fromUtf8("Otra herramienta está en ejecución; espere a que termine");

// Sends a focus-in first, then for each character inserts it and sends a key release that carries
// it. A string such as "128k" gives four inserts and four releases, so the window sees every
// keystroke. The key code is always Qt::Key_A; only the event text changes.
void TypeInto(QComboBox* combo, const QString& text) {
  QFocusEvent focus(QEvent::FocusIn);
  QApplication::sendEvent(combo->lineEdit(), &focus);
  for (const QChar c : text) {
    combo->lineEdit()->insert(QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(c));
    QApplication::sendEvent(combo->lineEdit(), &release);
  }
}

// setCurrentIndex alone does not emit QComboBox::activated, which Qt raises only for a user
// choice. Emitting it by hand makes the window's pick handler run as it would for a click.
void Pick(QComboBox* combo, int entry) {
  combo->setCurrentIndex(entry);
  emit combo->activated(entry);
}

// Collects the list item texts in order, leaving out the edit text. An empty combo gives an empty
// list.
QStringList Entries(const QComboBox* combo) {
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

// Uses isHidden rather than isVisible, so a row counts as shown if the window did not hide it,
// even when the window itself is not on screen.
QList<int> ShownRows(const FormatEditorWindow& window) {
  QList<int> shown;
  for (int i = 0; i < window.rowValueCombos.size(); ++i) {
    if (!window.rowValueCombos[i]->isHidden()) shown << i;
  }
  return shown;
}

using FormatEditorWindowTest = FormatEditorWindowFixture;

// RemoveAudio is set before Show, so the seventh row (index 6) is built with the stored value "1".
// Its Tag property holds the same "1", while the empty bitrate row in row 0 has an empty Tag and
// empty text.
TEST_F(FormatEditorWindowTest, RowsOfACategoryWithTheirListsAndMarks) {
  FormatEditorWindow& window = Open();
  FormatEditor::State().CurrentFormat.RemoveAudio = true;
  Show(FormatEditor::Category::OutputAudio);
  // Seven rows fit without scrolling, so the no-rows note stays hidden and every index 0..6 is
  // shown.
  ASSERT_EQ(window.rowValueCombos.size(), 7);
  EXPECT_EQ(window.categoryCombo->currentIndex(), int(FormatEditor::Category::OutputAudio));
  EXPECT_EQ(window.rowCaptions[6]->text(), "Eliminar audio");
  EXPECT_EQ(window.rowValueCombos[6]->currentText(), "1");
  EXPECT_EQ(Entries(window.rowValueCombos[6]), QStringList({"0", "1"}));
  EXPECT_EQ(window.rowValueCombos[6]->property("Tag").toString(), "1");
  EXPECT_EQ(window.rowValueCombos[0]->property("Tag").toString(), "");
  EXPECT_EQ(window.rowValueCombos[0]->currentText(), "");
  EXPECT_TRUE(window.noRowsLabel->isHidden());
  EXPECT_EQ(ShownRows(window), QList<int>({0, 1, 2, 3, 4, 5, 6}));
}

// Row 0 is free text and stores each keystroke as it arrives. Row 6 only accepts its list, so
// typing "x" leaves "0" on show and RemoveAudio false. A pick through activated is what changes
// it.
TEST_F(FormatEditorWindowTest, TypingStoresEveryKeystrokeAndListOnlyRowsRefuseTyping) {
  FormatEditorWindow& window = Open();
  Show(FormatEditor::Category::OutputAudio);
  TypeInto(window.rowValueCombos[0], "128k");
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioBitrate, "128k");

  // Typed text that is not one of the row's entries is dropped, and the row goes back to the
  // stored value "0".
  TypeInto(window.rowValueCombos[6], "x");
  EXPECT_EQ(window.rowValueCombos[6]->currentText(), "0");
  EXPECT_FALSE(FormatEditor::State().CurrentFormat.RemoveAudio);
  Pick(window.rowValueCombos[6], 1);
  EXPECT_TRUE(FormatEditor::State().CurrentFormat.RemoveAudio);
  // A key pressed after the pick keeps the picked value on show.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(window.rowValueCombos[6]->lineEdit(), &release);
  EXPECT_EQ(window.rowValueCombos[6]->currentText(), "1");
}

// The output video category has eleven rows and ten fit on screen, so the scrollbar's maximum is
// 11 - 10 = 1.
TEST_F(FormatEditorWindowTest, ElevenRowsScrollOneRowAtATime) {
  FormatEditorWindow& window = Open();
  FormatEditor::State().CurrentFormat.RemoveVideo = true;
  Show(FormatEditor::Category::OutputVideo);
  EXPECT_EQ(window.rowScroll->maximum(), 1);
  EXPECT_EQ(ShownRows(window), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Scrolling by one hides row 0 and moves row 1 to the top (y 0), so rows 1..10 are on show.
  window.rowScroll->setValue(1);
  EXPECT_EQ(ShownRows(window), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(window.rowValueCombos[1]->y(), 0);
  // Row 10 is reachable only after the scroll. Picking entry 0 there clears the RemoveVideo that
  // was set to true before Show.
  Pick(window.rowValueCombos[10], 0);
  EXPECT_FALSE(FormatEditor::State().CurrentFormat.RemoveVideo);
}

// The default category starts with nine rows. A category pick stores CurrentCategory at once, but
// the rows are rebuilt later from a timer.
TEST_F(FormatEditorWindowTest, PickingACategoryRebuildsOnTheTimer) {
  FormatEditorWindow& window = Open();
  ASSERT_EQ(window.rowValueCombos.size(), 9);
  window.categoryCombo->setCurrentIndex(int(FormatEditor::Category::Input));
  emit window.categoryCombo->activated(int(FormatEditor::Category::Input));
  EXPECT_EQ(FormatEditor::State().CurrentCategory, FormatEditor::Category::Input);
  // Right after the activated signal the old nine rows are still there; WaitFor then polls until
  // the six input rows appear.
  EXPECT_EQ(window.rowValueCombos.size(), 9);
  ASSERT_TRUE(WaitFor([&] { return window.rowValueCombos.size() == 6; }));
  // Row 1 of the input category lists decoders, here "aac" and "mp3float".
  EXPECT_EQ(Entries(window.rowValueCombos[1]), QStringList({"aac", "mp3float"}));

  // A category without rows shows the note.
  FormatEditor::State().CurrentFormat.AudioExtCodecName = "nada";
  // An external audio codec name set in the state leaves this category with no rows to show.
  Show(FormatEditor::Category::OutputAudio);
  EXPECT_FALSE(window.noRowsLabel->isHidden());
  EXPECT_TRUE(ShownRows(window).isEmpty());
}

// While the command-line panel is open, the file menu is disabled. A close only steps out of the
// panel and returns false, which re-enables the menu and the accept button.
TEST_F(FormatEditorWindowTest, CloseStepsOutOfAPanelBeforeClosingTheWindow) {
  FormatEditorWindow& window = Open();
  window.importCommandLineAction->trigger();
  EXPECT_TRUE(window.commandLinePanel->isVisible());
  EXPECT_FALSE(window.fileMenu->menuAction()->isEnabled());
  // The first close is refused because the panel is open, not because of unsaved changes.
  EXPECT_FALSE(window.close());
  EXPECT_FALSE(window.commandLinePanel->isVisible());
  EXPECT_TRUE(window.fileMenu->menuAction()->isEnabled());
  EXPECT_TRUE(window.acceptButton->isEnabled());

  // A profile file name plus a changed Target makes the next close ask about saving.
  FormatEditor::State().CurrentFormatFile = FormatEditor::FormatsFolder() + "/perfil.qfm";
  FormatEditor::State().CurrentFormat.Target = "pal-dvd";
  {
    ScriptedDialogs dialogs;
    // Cancel keeps the window open and the changed Target in place.
    dialogs.ExpectMessage(Dialogs::Button::Cancel);
    EXPECT_FALSE(window.close());
  }
  EXPECT_EQ(FormatEditor::State().CurrentFormat.Target, "pal-dvd");
  // No closes the window without saving.
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage(Dialogs::Button::No);
  EXPECT_TRUE(window.close());
}

// The output line is split into options: -f mp4 fills row 0, -c:a mp2 fills row 1, and the
// leftover "-threads 2" goes to row 6. The input line's -f mov sets InputContainer.
TEST_F(FormatEditorWindowTest, CommandLineImportFillsTheProfileAndTheRows) {
  FormatEditorWindow& window = Open();
  window.importCommandLineAction->trigger();
  window.outputOptions->setText("-c:a mp2 -f mp4 -threads 2");
  window.inputOptions->setText("-f mov");
  window.importCommandLineButton->click();
  EXPECT_FALSE(window.commandLinePanel->isVisible());
  EXPECT_EQ(FormatEditor::State().CurrentFormat.InputContainer, "mov");
  EXPECT_EQ(window.rowValueCombos[0]->currentText(), "mp4");
  EXPECT_EQ(window.rowValueCombos[1]->currentText(), "mp2");
  EXPECT_EQ(window.rowValueCombos[6]->currentText(), "-threads 2");
  // The import closes the panel but leaves the typed text in the field.
  EXPECT_EQ(window.outputOptions->text(), "-c:a mp2 -f mp4 -threads 2");
}

// The codec panel shows encoders or decoders, and each view keeps its own name per stream. The
// encoder view starts with the profile's "aac" and an empty Tag.
TEST_F(FormatEditorWindowTest, CodecPanelKeepsOneNamePerView) {
  FormatEditorWindow& window = Open();
  FormatEditor::State().CurrentFormat.AudioCodec = "aac";
  window.codecOptionsAction->trigger();
  EXPECT_TRUE(window.codecPanel->isVisible());
  EXPECT_EQ(window.audioCodecCombo->currentText(), "aac");
  EXPECT_EQ(window.audioCodecCombo->property("Tag").toString(), "");
  EXPECT_EQ(Entries(window.audioCodecCombo), QStringList({"copy", "aac", "mp2"}));

  // In the decoder view the encoder name moves into Tag, the text is cleared, and the list becomes
  // the decoder list.
  window.decoderViewOption->click();
  EXPECT_EQ(window.audioCodecCombo->currentText(), "");
  EXPECT_EQ(window.audioCodecCombo->property("Tag").toString(), "aac");
  EXPECT_EQ(Entries(window.audioCodecCombo), QStringList({"aac", "mp3float"}));
  // The typed "h264" belongs to the decoder view only. It survives a second decoder click and is
  // gone in the encoder view, where audio shows "aac" again.
  window.videoCodecCombo->setEditText("h264");
  window.decoderViewOption->click();
  EXPECT_EQ(window.videoCodecCombo->currentText(), "h264");
  window.encoderViewOption->click();
  EXPECT_EQ(window.audioCodecCombo->currentText(), "aac");
  EXPECT_EQ(window.videoCodecCombo->currentText(), "");

  // Going back and reopening rebuilds the encoder list with its three entries, not six.
  window.codecBackButton->click();
  window.codecOptionsAction->trigger();
  EXPECT_EQ(window.audioCodecCombo->count(), 3);
  // A close from an open panel only leaves it and clears advancedPanelOpen.
  EXPECT_FALSE(window.close());
  EXPECT_FALSE(window.codecPanel->isVisible());
  EXPECT_FALSE(window.advancedPanelOpen);
}

// With the output option selected and no output name, help asks for a name and the panel stays
// open. After switching to input, the output combo is disabled and "mov" is shown by ffmpeg.
TEST_F(FormatEditorWindowTest, ContainerPanelAsksForANameThenShowsFfmpegsHelp) {
  FormatEditorWindow& window = Open();
  FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
  window.formatOptionsAction->trigger();
  window.inputFormatCombo->setEditText("mov");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    // The input combo holds "mov", but the output side is the one selected, so no name is found.
    window.showFormatHelpButton->click();
    EXPECT_EQ(dialogs.Messages(),
              QStringList({"No se ha especificado el formato, ingrese ó elija uno de la lista"}));
  }
  EXPECT_TRUE(window.formatPanel->isVisible());

  // Picking the input option disables the output combo, so help uses the input name.
  window.inputFormatOption->click();
  EXPECT_FALSE(window.outputFormatCombo->isEnabled());
  QString shown;
  QTimer poll;
  // Waits for the viewer to show ffmpeg's answer, copies it and closes the viewer; closing it is
  // what lets the help click return.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TextViewerWindow* viewer = TextViewerWindow::Instance();
    if (!viewer || !viewer->outputText->toPlainText().contains("Demuxer mov")) return;
    shown = viewer->outputText->toPlainText();
    viewer->close();
  });
  poll.start(20);
  window.showFormatHelpButton->click();
  EXPECT_TRUE(shown.contains("Demuxer mov")) << shown.toStdString();
  // After help has shown, the panel is closed and the help menu is enabled again.
  EXPECT_FALSE(window.formatPanel->isVisible());
  EXPECT_TRUE(window.helpMenu->menuAction()->isEnabled());
}

// Two definition files are written into appfiles/ecodec: a described audio codec with two
// parameters, and an empty video definition. The test follows the menus and rows through load,
// reload, about and unload.
TEST_F(FormatEditorWindowTest, ExternalCodecMenusFollowLoadAndUnload) {
  FormatEditorWindow& window = Open();
  ExtCodecDef codec;
  codec.About = "Un codificador";
  codec.Params = {0,
                  {{"Modo", ParamKind::Switch, "-m", "", "", false, "1"},
                   {"Nivel", ParamKind::Optional, "-l", "", "1\r\n2", false, "2"}}};
  codec.Editable = {1, {true, false, false, false, false, false}};
  codec.Values = {1, {"64k", "", "", "", "", ""}};
  ASSERT_EQ(RecordFile::Write(WriteFile("appfiles/ecodec/lame.qca", ""), codec),
            RecordFile::Result::Ok);
  ASSERT_EQ(RecordFile::Write(WriteFile("appfiles/ecodec/x264.qcv", ""), ExtCodecDef()),
            RecordFile::Result::Ok);
  // With no external codec loaded, the find-program menu is hidden.
  EXPECT_FALSE(window.findProgramMenu->menuAction()->isVisible());

  FormatEditor::State().CurrentCategory = FormatEditor::Category::OutputAudio;
  // Each load makes an embedded copy of the definition in the current profile, with index 0 for
  // audio and 1 for video.
  ASSERT_TRUE(FormatEditor::LoadExternalCodec(0, "lame").done);
  ASSERT_TRUE(FormatEditor::LoadExternalCodec(1, "x264").done);
  const ExtCodecDef& embedded = FormatEditor::State().CurrentFormat.AudioExtCodec;
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioExtCodecName, "lame");
  // The embedded switch starts at "0" although its definition line ends in "1"; the optional
  // "Nivel" keeps its "2".
  EXPECT_EQ(embedded.Params[0].Value, "0");
  EXPECT_EQ(embedded.Params[1].Value, "2");
  // The definition's "64k" is not copied: the embedded values are six empty strings.
  EXPECT_EQ(embedded.Values.Items, QStringList(6));
  EXPECT_EQ(window.rowCaptions[0]->text(), "Modo");
  // Codec parameters come first as rows, and ffmpeg's own rows follow with an "FF>" prefix on
  // their captions.
  EXPECT_EQ(window.rowCaptions[2]->text(), "FF>Bitrate (bits/s)");
  // Once a codec is loaded, load is hidden, unload and reload are shown, and both find-program
  // items appear in place of the placeholder.
  EXPECT_FALSE(window.loadAudioCodecAction->isVisible());
  EXPECT_TRUE(window.unloadAudioCodecAction->isVisible() &&
              window.reloadAudioCodecAction->isVisible());
  EXPECT_TRUE(window.findAudioProgramAction->isVisible() &&
              window.findVideoProgramAction->isVisible());
  EXPECT_FALSE(window.findProgramPlaceholder->isVisible());

  // Values set in the profile are lost on reload.
  TypeInto(window.rowValueCombos[1], "7");
  // Typing inserts after the current text, so "2" followed by "7" becomes "27". Reload then
  // replaces the embedded copy from the file, back to "2".
  EXPECT_EQ(embedded.Params[1].Value, "27");
  window.reloadAudioCodecAction->trigger();
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioExtCodec.Params[1].Value, "2");

  window.aboutAudioCodecAction->trigger();
  EXPECT_EQ(window.aboutPanel->title(), "Acerca del codec... - lame");
  EXPECT_EQ(window.aboutText->toPlainText(), "Un codificador");
  window.aboutBackButton->click();

  // Unloading audio brings back ffmpeg's rows without the prefix. The menu stays because video is
  // still loaded, but its audio item is hidden.
  window.unloadAudioCodecAction->trigger();
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioExtCodecName, "");
  EXPECT_EQ(window.rowCaptions[0]->text(), "Bitrate (bits/s)");
  EXPECT_TRUE(window.findProgramMenu->menuAction()->isVisible());
  EXPECT_FALSE(window.findAudioProgramAction->isVisible());
  EXPECT_FALSE(window.findProgramPlaceholder->isVisible());

  // Once the definition file is gone, unloading asks first, because the codec could not be loaded
  // again. No keeps the name, and Yes unloads it.
  ASSERT_TRUE(FileServices::DeleteFile(Folder() + "/appfiles/ecodec/x264.qcv"));
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage(Dialogs::Button::No);
    window.unloadVideoCodecAction->trigger();
    EXPECT_EQ(dialogs.Messages(),
              QStringList{"El codec no podrá volverse a cargar porque fue eliminado, ¿Continuar?"});
  }
  EXPECT_EQ(FormatEditor::State().CurrentFormat.VideoExtCodecName, "x264");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage(Dialogs::Button::Yes);
    window.unloadVideoCodecAction->trigger();
  }
  // With no codec left, the menu is hidden and its placeholder is shown.
  EXPECT_FALSE(window.findProgramMenu->menuAction()->isVisible());
  EXPECT_TRUE(window.findProgramPlaceholder->isVisible());
}

// Reloading after the definition file is deleted gives a not-found message with the full path and
// leaves the embedded copy, here marked "copia", untouched.
TEST_F(FormatEditorWindowTest, ReloadOfADeletedDefinitionKeepsTheEmbeddedCopy) {
  FormatEditorWindow& window = Open();
  ASSERT_EQ(RecordFile::Write(WriteFile("appfiles/ecodec/lame.qca", ""), ExtCodecDef()),
            RecordFile::Result::Ok);
  ASSERT_TRUE(FormatEditor::LoadExternalCodec(0, "lame").done);
  ASSERT_TRUE(FileServices::DeleteFile(Folder() + "/appfiles/ecodec/lame.qca"));
  FormatEditor::State().CurrentFormat.AudioExtCodec.About = "copia";
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  window.reloadAudioCodecAction->trigger();
  EXPECT_EQ(dialogs.Messages(),
            QStringList({"No se encuentra el archivo " + Folder() + "/appfiles/ecodec/lame.qca"}));
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioExtCodec.About, "copia");
}

// Closing a changed profile asks with its name in quotes; a save that fails
// then says so and keeps the profile open.
TEST_F(FormatEditorWindowTest, ClosingAChangedProfileAsksAndAFailedSaveSaysSo) {
  // A folder created at the profile's path makes the save's file write fail.
  FormatEditorWindow& window = Open();
  const QString blocked = FormatEditor::FormatsFolder() + "/perfil.qfm";
  ASSERT_TRUE(QDir().mkpath(blocked));  // a folder where the file should go
  FormatEditor::State().CurrentFormatFile = blocked;
  FormatEditor::State().CurrentFormat.Target = "pal-dvd";
  // The answers are used in order by the three closes: Cancel; Yes then the failure notice; and
  // No.
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage(Dialogs::Button::Cancel)
      .ExpectMessage(Dialogs::Button::Yes)
      .ExpectMessage()
      .ExpectMessage(Dialogs::Button::No);
  // The first close is cancelled. The second tries to save, is told the write failed, and keeps
  // the profile with Target "pal-dvd".
  window.closeProfileAction->trigger();
  window.closeProfileAction->trigger();
  EXPECT_EQ(FormatEditor::State().CurrentFormat.Target, "pal-dvd");
  // The third answer, No, closes without saving, so the profile is emptied.
  window.closeProfileAction->trigger();
  EXPECT_EQ(FormatEditor::State().CurrentFormat.Target, "");
  // The question names the file by its base name in quotes, without folder or ".qfm".
  const QString question = "El archivo \"perfil\" ha cambiado, ¿guardar cambios?";
  EXPECT_EQ(dialogs.Messages(),
            (QStringList{question, question, "No se pudo escribir el archivo " + blocked, question}));
}

// A chosen program under Folder() is stored relative to it ("tools/lame"), while one elsewhere
// keeps its absolute path.
TEST_F(FormatEditorWindowTest, ProgramChooserStoresPathsInsideTheProgramFolderRelative) {
  FormatEditorWindow& window = Open();
  FormatEditor::State().CurrentFormat.AudioExtCodecName = "lame";
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(Dialogs::Kind::OpenFile, QStringList({Folder() + "/tools/lame"}));
    // With no ExePath stored yet, the open dialog starts with empty default text.
    window.FindCodecExe(0);
    EXPECT_EQ(dialogs.Shown().first().defaultText, "");
  }
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioExtCodec.ExePath, "tools/lame");
  ScriptedDialogs dialogs;
  dialogs.Expect(Dialogs::Kind::OpenFile, QStringList({"/usr/bin/lame"}));
  // After the first choice, the dialog opens with "lame" as its default text.
  window.FindCodecExe(0);
  EXPECT_EQ(dialogs.Shown().first().defaultText, "lame");
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioExtCodec.ExePath, "/usr/bin/lame");
}

// Answers the file manager that the editor opens as its open and save-as dialog.
class FileManagerAnswer {
 public:
  // Polls every 20 ms. Each time the file manager instance is visible, it types the name, accepts
  // and counts one answer. The timer is a member, so answering stops when the object leaves scope.
  explicit FileManagerAnswer(const QString& name) {
    QObject::connect(&poll_, &QTimer::timeout, [this, name] {
      FileManagerWindow* manager = FileManagerWindow::Instance();
      if (!manager || !manager->isVisible()) return;
      ++shown_;
      manager->nameEdit->setText(name);
      manager->acceptButton->click();
    });
    poll_.start(20);
  }
  // How many times the file manager was answered; the save test expects exactly one.
  int Shown() const { return shown_; }

 private:
  QTimer poll_;
  int shown_ = 0;
};

// The editor takes its title from the main window's format editor action. Every control the
// "Form7" translator writes to must exist on the window, so UnmetAssignments is empty.
TEST_F(FormatEditorWindowTest, HasEveryControlItsTranslatorWrites) {
  MainWindow main;
  // The main window is built first so that this action text becomes the editor's title.
  main.formatEditorAction->setText("Formatos");
  FormatEditorWindow& window = Open();
  EXPECT_EQ(window.windowTitle(), "Formatos");
  const Lang::Translator* translator = Lang::FindTranslator("Form7");
  ASSERT_NE(translator, nullptr);
  EXPECT_EQ(Lang::UnmetAssignments(&window, *translator), QStringList());
  EXPECT_EQ(window.aboutPanel->property("Tag").toString(), "Acerca del codec...");
  EXPECT_EQ(window.categoryCombo->itemText(0), "Entrada - General");
}

// A save with no file name goes through the file manager once and writes
// FormatsFolder()/nuevo.qfm, after which the profile counts as unchanged.
TEST_F(FormatEditorWindowTest, SaveAndOpenGoThroughTheFileManager) {
  FormatEditorWindow& window = Open();
  FormatEditor::State().CurrentFormat.Extension = "mkv";
  {
    FileManagerAnswer answer("nuevo");
    window.saveAction->trigger();
    EXPECT_EQ(answer.Shown(), 1);
  }
  const QString path = FormatEditor::FormatsFolder() + "/nuevo.qfm";
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, path);
  EXPECT_FALSE(FormatEditor::IsFormatChanged());
  // Closing the profile clears its file name and row 7, the extension row of the default category.
  window.closeProfileAction->trigger();
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, "");
  EXPECT_EQ(window.rowValueCombos[7]->currentText(), "");

  // Opening "nuevo" again brings back "mkv" in row 7.
  FileManagerAnswer answer("nuevo");
  window.openAction->trigger();
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, path);
  EXPECT_EQ(window.rowValueCombos[7]->currentText(), "mkv");
}

// In scratch mode, load takes another profile's values but keeps the scratch path, so they count
// as changes. Cancel then discards them and hides the window.
TEST_F(FormatEditorWindowTest, ScratchLoadTakesAnotherProfilesValuesAsChanges) {
  FormatProfile other;
  other.Target = "pal-vcd";
  ASSERT_EQ(RecordFile::Write(WriteFile("appfiles/formats/otro.qfm", ""), other),
            RecordFile::Result::Ok);
  FormatEditorWindow& window = Open();
  // The button strip holds the load and cancel buttons used below.
  window.ShowButtonStrip(true);
  FormatEditor::State().CurrentFormatFile = FormatEditor::ScratchProfilePath();
  FormatEditor::State().TempFormatMode = true;
  {
    FileManagerAnswer answer("otro");
    window.loadButton->click();
  }
  EXPECT_EQ(FormatEditor::State().CurrentFormat.Target, "pal-vcd");
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, FormatEditor::ScratchProfilePath());
  EXPECT_TRUE(FormatEditor::IsFormatChanged());
  window.cancelButton->click();
  EXPECT_EQ(FormatEditor::State().CurrentFormat.Target, "");
  EXPECT_FALSE(window.isVisible());
}

// In the decoder view with video selected, help shows ffmpeg's description of the "h264" decoder,
// and the panel is closed afterward.
TEST_F(FormatEditorWindowTest, CodecPanelAsksFfmpegForTheChosenDecoder) {
  FormatEditorWindow& window = Open();
  FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
  window.codecOptionsAction->trigger();
  window.videoCodecOption->click();
  window.decoderViewOption->click();
  window.videoCodecCombo->setEditText("h264");
  QString shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TextViewerWindow* viewer = TextViewerWindow::Instance();
    if (!viewer || !viewer->outputText->toPlainText().contains("Decoder h264")) return;
    shown = viewer->outputText->toPlainText();
    viewer->close();
  });
  poll.start(20);
  window.showCodecHelpButton->click();
  EXPECT_TRUE(shown.contains("Decoder h264")) << shown.toStdString();
  EXPECT_FALSE(window.codecPanel->isVisible());
}

// A close while the lists are read from ffmpeg is tried with a real wait in
// FormatEditorWaitTest: it stops the listing, and the editor closes.
TEST_F(FormatEditorWindowTest, CloseLeavesTheAboutPanelFirst) {
  // Setting the name and syncing the menus is enough to open the about panel for video. The load
  // button is disabled while that panel is open.
  FormatEditorWindow& window = Open();
  FormatEditor::State().CurrentFormat.VideoExtCodecName = "x264";
  window.SyncExtCodecMenus(FormatEditor::State().CurrentFormat);
  window.aboutVideoCodecAction->trigger();
  EXPECT_TRUE(window.aboutPanel->isVisible());
  // A close only leaves the about panel, which enables the load button again.
  EXPECT_FALSE(window.loadButton->isEnabled());
  EXPECT_FALSE(window.close());
  EXPECT_FALSE(window.aboutPanel->isVisible());
  EXPECT_TRUE(window.loadButton->isEnabled());
}

// Each of ffmpeg's help items shows what ffmpeg answers to it, a two-word
// one ("-h long") given to ffmpeg as two words.
TEST_F(FormatEditorWindowTest, EveryFfmpegHelpItemShowsFfmpegsAnswerInTheViewer) {
  FormatEditorWindow& window = Open();
  FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
  ASSERT_FALSE(FfmpegTools::State().FfmpegPath.isEmpty());
  // Pairs each help action with text that ffmpeg's answer to it contains.
  const struct {
    QAction* item;
    QString shows;
  } items[] = {
      {window.ffmpegHelpAction, "Getting help:"},
      {window.ffmpegLongHelpAction, "Advanced global options:"},
      {window.ffmpegFullHelpAction, "AVCodecContext AVOptions:"},
      {window.ffmpegFormatsAction, "File formats:"},
      {window.ffmpegCodecsAction, "Codecs:"},
      {window.ffmpegEncodersAction, "Encoders:"},
      {window.ffmpegDecodersAction, "Decoders:"},
      {window.ffmpegPixelFormatsAction, "Pixel formats:"},
      {window.ffmpegFiltersAction, "Filters:"},
      {window.ffmpegBitstreamFiltersAction, "Bitstream filters:"},
      {window.ffmpegLicenceAction, "ffmpeg is free software"},
  };
  for (const auto& [item, shows] : items) {
    SCOPED_TRACE(item->objectName().toStdString());
    QString shown;
    // Reads the viewer once it exists and its wait frame is hidden, then closes it so the trigger
    // can return.
    WhenReady read(
        [] {
          return TextViewerWindow::Instance() &&
                 TextViewerWindow::Instance()->waitFrame->isHidden();
        },
        [&shown] {
          shown = TextViewerWindow::Instance()->outputText->toPlainText();
          TextViewerWindow::Instance()->close();
        });
    item->trigger();
    ASSERT_TRUE(read.Done());
    EXPECT_TRUE(shown.contains(shows)) << shown.left(300).toStdString();
    // "Unrecognized option" would show that a two-word item reached ffmpeg as a single argument.
    EXPECT_FALSE(shown.contains("Unrecognized option")) << shown.left(300).toStdString();
  }
}

// While its own help still runs in the viewer, the editor's close box asks
// for that tool to be stopped first, as every window does, and the editor
// stays with its profile; once the viewer has gone, it closes.
TEST_F(FormatEditorWindowTest, TheCloseBoxBesideItsRunningHelpAsksToStopItFirst) {
  FormatEditorWindow& window = Open();
  const QString go = Folder() + "/go";
  // FfmpegPath points to a tool written into the test folder that echoes "File formats:". The go
  // path is given to it along with its script.
  FfmpegTools::State().FfmpegPath = WriteWaitingTool("tools/ffmpeg", go, "echo 'File formats:'\n");
  // The close box is refused while the viewer's tool runs; afterwards the window is still visible,
  // and a plain close succeeds.
  EXPECT_TRUE(CloseIsRefusedWhileItsViewerRuns(
      &window, go, [&window] { window.ffmpegFormatsAction->trigger(); }));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.close());
}

// The same fixture under another name, for the tests that go through ShowEditor.
class ShowEditorTest : public FormatEditorWindowTest {};

// ShowEditor("*", true) opens a scratch editor and returns only after it closes, so the checks run
// from a timer while it is open.
TEST_F(ShowEditorTest, ScratchModeOpensEmptyAndAcceptWritesTheScratchFile) {
  // A shown widget is hidden while the editor is up and shown again after; a widget that was never
  // shown stays hidden.
  QWidget shownBefore;
  shownBefore.show();
  QWidget hiddenBefore;
  bool checked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    FormatEditorWindow* window = FormatEditorWindow::Instance();
    // The checked flag makes the checks run once, and only after TempFormatMode is set.
    if (checked || !window || !FormatEditor::State().TempFormatMode) return;
    checked = true;
    EXPECT_FALSE(shownBefore.isVisible());
    EXPECT_TRUE(window->buttonStrip->isVisible());
    EXPECT_FALSE(window->openAction->isVisible());
    EXPECT_FALSE(window->closeProfileAction->isVisible());
    EXPECT_FALSE(window->exitAction->isVisible());
    // With the button strip shown, the window is taller than 280 + 40 = 320.
    EXPECT_GT(window->height(), 280 + 40);
    EXPECT_EQ(FormatEditor::State().CurrentFormatFile, FormatEditor::ScratchProfilePath());
    EXPECT_FALSE(FileServices::FileExists(FormatEditor::ScratchProfilePath()));
    ASSERT_EQ(window->rowValueCombos.size(), 9);
    window->rowValueCombos[7]->setEditText("mkv");
    window->acceptButton->click();
  });
  poll.start(20);
  // Accept writes the scratch file, which did not exist before, with Extension "mkv". Afterwards
  // there is no instance, scratch mode is off and the file name is cleared.
  FormatEditorWindow::ShowEditor("*", true);
  EXPECT_TRUE(checked);
  EXPECT_EQ(FormatEditorWindow::Instance(), nullptr);
  EXPECT_TRUE(shownBefore.isVisible());
  EXPECT_FALSE(hiddenBefore.isVisible());
  EXPECT_FALSE(FormatEditor::State().TempFormatMode);
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, "");
  FormatProfile written;
  ASSERT_EQ(RecordFile::Read(FormatEditor::ScratchProfilePath(), written), RecordFile::Result::Ok);
  EXPECT_EQ(written.Extension, "mkv");
}

// The editor asked for while another tool still runs (the recorder's
// "Listar dispositivos" in the viewer, then its manual profile's editor).
// Lists still to be read from ffmpeg wait for the runner: the press says so
// once and opens nothing, as lists read now would come back empty and stand so
// for the rest of the session. Lists already read need no tool: the editor opens.
TEST_F(ShowEditorTest, AnEditorAskedForWhileAnotherToolRunsNeedsTheRunnerOnlyForItsLists) {
  // Covers both values of FfmpegListsStale while another tool holds the runner.
  FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
  // stale true gives one message and no window; stale false opens the editor, which the putAway
  // callback then exits.
  for (const bool stale : {true, false}) {
    SCOPED_TRACE(stale);
    FormatEditor::State().FfmpegListsStale = stale;
    bool opened = false;
    // Such an editor is put away here, its lists read or not.
    WhenReady putAway(
        [] {
          return FormatEditorWindow::Instance() && FormatEditorWindow::Instance()->isVisible() &&
                 !FormatEditorWindow::Instance()->waitPanel->isVisible();
        },
        [&] {
          opened = true;
          FormatEditorWindow::Instance()->exitAction->trigger();
        });
    // A message is expected only when the lists are stale.
    ScriptedDialogs dialogs;
    if (stale) dialogs.ExpectMessage();
    ASSERT_TRUE(WhileAnotherToolRuns([&] { FormatEditorWindow::ShowEditor("", false); }));
    EXPECT_EQ(opened, !stale);
    // In neither case does the flag change, and the encoder list stays at its three entries.
    EXPECT_EQ(dialogs.Messages(), stale ? QStringList{kAnotherToolRuns} : QStringList());
    EXPECT_EQ(FormatEditor::State().FfmpegListsStale, stale);
    EXPECT_EQ(FormatEditor::State().Capabilities.AudioEncoders.Items,
              QStringList({"copy", "aac", "mp2"}));
    EXPECT_EQ(FormatEditorWindow::Instance(), nullptr);
  }
}

// With stale lists, ShowEditor("perfil") reads them from the real ffmpeg before the profile loads.
// By the time the file name is set, the flag is clear and the wait panel is gone.
TEST_F(ShowEditorTest, StaleListsAreRebuiltBeforeTheNamedProfileLoads) {
  FormatProfile profile;
  profile.AudioCodec = "aac";
  ASSERT_EQ(RecordFile::Write(WriteFile("appfiles/formats/perfil.qfm", ""), profile),
            RecordFile::Result::Ok);
  FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
  FormatEditor::State().FfmpegListsStale = true;
  QStringList entries;
  QString value;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    FormatEditorWindow* window = FormatEditorWindow::Instance();
    // Runs the checks once, when a window exists, a profile file is set and nothing has been
    // recorded yet.
    if (!window || FormatEditor::State().CurrentFormatFile.isEmpty() || !entries.isEmpty()) return;
    EXPECT_FALSE(FormatEditor::State().FfmpegListsStale);
    EXPECT_FALSE(window->waitPanel->isVisible());
    entries = Entries(window->rowValueCombos[1]);
    value = window->rowValueCombos[1]->currentText();
    window->exitAction->trigger();
  });
  poll.start(20);
  FormatEditorWindow::ShowEditor("perfil", false);
  // Row 1 now holds ffmpeg's real encoder list, and the profile's "aac" is still shown.
  EXPECT_TRUE(entries.contains("libmp3lame") || entries.contains("mp2"));
  EXPECT_EQ(value, "aac");
  EXPECT_EQ(FormatEditor::State().CurrentFormatFile, "");
  // Exiting clears the file name and resets ParamRowCount to 0.
  EXPECT_EQ(FormatEditor::State().ParamRowCount, 0);
}

}  // namespace

namespace {

// Every press of the editor that starts a tool, made while another tool still
// runs (ffmpeg's help in the viewer): it says so once and changes nothing. No
// viewer shows a help that never ran, no file is asked for whose probe could
// only come back empty, and a panel it was pressed in stays open.
TEST_F(FormatEditorWindowTest, PressesThatStartAToolWhileAnotherRunsSaySoOnce) {
  // Both real tools are set, so the only reason a press can fail is the busy runner.
  FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  FormatEditorWindow& window = Open();
  // The two panel presses need a name, so these prepare steps open the panel and fill one in.
  const auto openFormatPanel = [&] {
    window.formatOptionsAction->trigger();
    window.outputFormatCombo->setEditText("mp4");
  };
  const auto openCodecPanel = [&] {
    window.codecOptionsAction->trigger();
    window.audioCodecCombo->setEditText("aac");
  };
  // One case per press: a name for the trace, the set-up, the press itself, and the panel it is
  // made in.
  struct Press {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> press;
    QGroupBox* panel;  // the panel the press is made in, or none
  } presses[] = {
      {"Licencia de ffmpeg", [] {}, [&] { window.ffmpegLicenceAction->trigger(); }, nullptr},
      {"Formatos de pixel", [] {}, [&] { window.ffmpegPixelFormatsAction->trigger(); }, nullptr},
      {"Ver (formato)", openFormatPanel, [&] { window.showFormatHelpButton->click(); },
       window.formatPanel},
      {"Ver (codec)", openCodecPanel, [&] { window.showCodecHelpButton->click(); },
       window.codecPanel},
      {"Obtener valores de archivo", [] {}, [&] { window.importFromFileAction->trigger(); },
       nullptr},
  };
  // Each press is made inside WhileAnotherToolRuns and must give exactly one information message,
  // with no viewer, file panel or wait panel.
  for (const Press& each : presses) {
    SCOPED_TRACE(each.name);
    each.prepare();
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    // Starts true, so the check fails unless the press ran and found no viewer afterward.
    bool viewerShown = true;
    ASSERT_TRUE(WhileAnotherToolRuns([&] {
      each.press();
      viewerShown = TextViewerWindow::Instance() != nullptr;
    }));
    EXPECT_FALSE(viewerShown);
    ASSERT_EQ(dialogs.Messages(), QStringList{kAnotherToolRuns});
    EXPECT_EQ(dialogs.Shown().first().style,
              (Dialogs::MessageStyle{Dialogs::Buttons::Ok, Dialogs::Icon::Information}))
        << "an information";
    EXPECT_FALSE(window.filePanel->isVisible() || window.waitPanel->isVisible());
    // A press from a panel leaves that panel open with the file menu disabled; the close then only
    // steps out of it.
    if (each.panel) {
      EXPECT_TRUE(each.panel->isVisible());
      EXPECT_FALSE(window.fileMenu->menuAction()->isEnabled());
      EXPECT_FALSE(window.close()) << "steps out of the panel";
    }
    // Once out of any panel, the file menu and the accept button are enabled.
    EXPECT_TRUE(window.fileMenu->menuAction()->isEnabled());
    EXPECT_TRUE(window.acceptButton->isEnabled());
  }
}

// A one-second FLAC clip in a .mkv file is made with the real ffmpeg.
TEST_F(FormatEditorWindowTest, FileImportListsTheProbedClipAndCopiesTheTickedLines) {
  const QString clip = Folder() + "/clip.mkv";
  QProcess make;
  make.start(QStandardPaths::findExecutable("ffmpeg"),
             {"-v", "error", "-f", "lavfi", "-i", "sine=d=1", "-c:a", "flac", clip});
  ASSERT_TRUE(make.waitForFinished(30000));
  ASSERT_EQ(make.exitCode(), 0);
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  FormatEditorWindow& window = Open();
  {
    ScriptedDialogs dialogs;
    // An empty answer to the file dialog cancels the import, so no panel opens.
    dialogs.Expect(Dialogs::Kind::OpenFile, QStringList());
    window.importFromFileAction->trigger();
  }
  EXPECT_FALSE(window.filePanel->isVisible());
  EXPECT_TRUE(window.fileMenu->menuAction()->isEnabled());
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(Dialogs::Kind::OpenFile, QStringList({clip}));
    window.importFromFileAction->trigger();
  }
  FfmpegTools::State().FfprobePath.clear();
  // The probe is listed as fifteen lines with none ticked. The options menu and the accept button
  // are disabled while the panel is open.
  ASSERT_TRUE(window.filePanel->isVisible());
  EXPECT_FALSE(window.waitPanel->isVisible());
  EXPECT_FALSE(window.optionsMenu->menuAction()->isEnabled());
  EXPECT_FALSE(window.acceptButton->isEnabled());
  ASSERT_EQ(window.probeList->count(), 15);
  EXPECT_EQ(window.probeList->item(1)->text(), "Audio codec: flac");
  EXPECT_EQ(window.probeList->item(11)->text(), "File extension: mkv");
  EXPECT_FALSE(window.ProbeTicks().contains(true));

  // Tick-all ticks every line, and a second click clears them all.
  window.tickAllCheck->click();
  EXPECT_EQ(window.ProbeTicks(), QList<bool>(15, true));
  window.tickAllCheck->click();
  EXPECT_EQ(window.ProbeTicks(), QList<bool>(15, false));
  window.probeList->item(1)->setCheckState(Qt::Checked);
  window.probeList->item(11)->setCheckState(Qt::Checked);
  window.importProbedButton->click();
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioCodec, "flac");
  EXPECT_EQ(FormatEditor::State().CurrentFormat.Extension, "mkv");
  EXPECT_EQ(window.rowValueCombos[1]->currentText(), "flac");
  EXPECT_FALSE(window.filePanel->isVisible());
  EXPECT_FALSE(window.tickAllCheck->isChecked());
  EXPECT_TRUE(window.optionsMenu->menuAction()->isEnabled());
  EXPECT_TRUE(window.acceptButton->isEnabled());
}

// An import with no line ticked asks for one and keeps the list open; a
// value that is no plain word is named as not imported, and the rest go in.
TEST_F(FormatEditorWindowTest, FileImportAsksForALineAndNamesTheValuesNotImported) {
  // The apostrophe gives an extension that is not a single word. -f matroska is given because
  // ffmpeg cannot pick a muxer from ".w'v".
  const QString clip = Folder() + "/clip.w'v";
  QProcess make;
  make.start(
      QStandardPaths::findExecutable("ffmpeg"),
      {"-v", "error", "-f", "lavfi", "-i", "sine=d=1", "-c:a", "flac", "-f", "matroska", clip});
  ASSERT_TRUE(make.waitForFinished(30000));
  ASSERT_EQ(make.exitCode(), 0);
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  FormatEditorWindow& window = Open();
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(Dialogs::Kind::OpenFile, QStringList({clip}));
    window.importFromFileAction->trigger();
  }
  FfmpegTools::State().FfprobePath.clear();
  ASSERT_TRUE(window.filePanel->isVisible());
  {
    ScriptedDialogs dialogs;
    // An import with no line ticked asks for one and keeps the panel open.
    dialogs.ExpectMessage();
    window.importProbedButton->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Seleccione alguna opción de la lista"});
  }
  EXPECT_TRUE(window.filePanel->isVisible());
  window.probeList->item(1)->setCheckState(Qt::Checked);
  window.probeList->item(11)->setCheckState(Qt::Checked);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    window.importProbedButton->click();
    // The ticked codec goes in, while the extension is named as not imported and the profile's
    // Extension is not set to it.
    EXPECT_EQ(dialogs.Messages(),
              QStringList{"Estos valores del archivo no se importaron porque no son una sola "
                          "palabra:\nFile extension: w'v"});
  }
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AudioCodec, "flac");
  EXPECT_NE(FormatEditor::State().CurrentFormat.Extension, "w'v");
  EXPECT_FALSE(window.filePanel->isVisible());
}

// Without ffprobe the import says so before a file is asked for: a list of
// empty values would import a blank profile.
TEST_F(FormatEditorWindowTest, FileImportWithoutFfprobeSaysSoAndListsNothing) {
  // FfprobePath is set to a path in the test folder, and the import stops with "No se encuentra
  // ffprobe" before any file dialog.
  FfmpegTools::State().FfprobePath = Folder() + "/tools/ffprobe";
  FormatEditorWindow& window = Open();
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage();
  window.importFromFileAction->trigger();
  EXPECT_EQ(dialogs.Messages(), QStringList{"No se encuentra ffprobe"});
  EXPECT_EQ(window.probeList->count(), 0);
  EXPECT_FALSE(window.filePanel->isVisible() || window.waitPanel->isVisible());
  EXPECT_TRUE(window.fileMenu->menuAction()->isEnabled());
  EXPECT_TRUE(window.acceptButton->isEnabled());
}

// A phone's portrait clip gives the size and aspect everyone sees; a file
// ffprobe cannot read gives its reason and no list of empty values.
TEST_F(FormatEditorWindowTest, FileImportTakesTheUprightPictureAndSaysWhyAFileCannotBeRead) {
  // A portrait clip and a cut MP4 are made with the ProbeClips helpers; an empty path means one
  // could not be made.
  const QString turned = ProbeClips::TurnedClip(Folder());
  const QString cut = ProbeClips::CutMp4(Folder());
  ASSERT_FALSE(turned.isEmpty() || cut.isEmpty());
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  FormatEditorWindow& window = Open();
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(Dialogs::Kind::OpenFile, QStringList({turned}));
    window.importFromFileAction->trigger();
  }
  ASSERT_TRUE(window.filePanel->isVisible());
  ASSERT_EQ(window.probeList->count(), 15);
  window.probeList->item(7)->setCheckState(Qt::Checked);
  window.probeList->item(12)->setCheckState(Qt::Checked);
  window.importProbedButton->click();
  EXPECT_EQ(FormatEditor::State().CurrentFormat.FrameSize, "240x320");
  EXPECT_EQ(FormatEditor::State().CurrentFormat.AspectRatio, "3:4");

  ScriptedDialogs dialogs;
  // The unreadable file's message gives the path, a newline and ffprobe's reason, and no panel is
  // opened.
  dialogs.Expect(Dialogs::Kind::OpenFile, QStringList({cut})).ExpectMessage();
  window.importFromFileAction->trigger();
  FfmpegTools::State().FfprobePath.clear();
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"No se pudo leer el archivo " + cut + "\n" + ProbeClips::UnreadableReason});
  EXPECT_FALSE(window.filePanel->isVisible());
  EXPECT_FALSE(window.waitPanel->isVisible());
  EXPECT_TRUE(window.fileMenu->menuAction()->isEnabled());
  EXPECT_TRUE(window.acceptButton->isEnabled());
  // The failed probe leaves the earlier imported frame size in place.
  EXPECT_EQ(FormatEditor::State().CurrentFormat.FrameSize, "240x320");
}

// Makes a short clip in the test folder with the real ffmpeg.
QString MakeClip(const QString& path, const QStringList& arguments) {
  // -v error keeps ffmpeg quiet, and -y overwrites a clip left from before.
  QProcess make;
  make.start(QStandardPaths::findExecutable("ffmpeg"),
             QStringList{"-v", "error", "-y"} + arguments + QStringList{path});
  make.waitForFinished(60000);
  // An empty string means the clip could not be made, which callers check with ASSERT.
  return make.exitCode() == 0 ? path : QString();
}

// Every line of a file's probe ticked and imported, then the profile saved
// under name and opened again: what the record holds.
FormatProfile ImportWholeProbeAndSave(FormatEditorWindow& window, const QString& file,
                                      const QString& name) {
  // Closing first starts each import from an empty profile, so values from an earlier file do not
  // carry over.
  window.closeProfileAction->trigger();
  {
    // The only dialog expected is the file choice; a message about values not imported would make
    // Shown() larger than one.
    ScriptedDialogs dialogs;  // no message: every value is taken
    dialogs.Expect(Dialogs::Kind::OpenFile, QStringList({file}));
    window.importFromFileAction->trigger();
    EXPECT_TRUE(window.filePanel->isVisible()) << file.toStdString();
    window.tickAllCheck->click();
    window.importProbedButton->click();
    EXPECT_FALSE(window.filePanel->isVisible());
    EXPECT_EQ(dialogs.Shown().size(), 1);
  }
  {
    // The profile is saved under the name, closed and opened again, so the returned profile is
    // what was read back from its record.
    FileManagerAnswer answer(name);
    window.saveAction->trigger();
  }
  window.closeProfileAction->trigger();
  FileManagerAnswer answer(name);
  window.openAction->trigger();
  return FormatEditor::State().CurrentFormat;
}

// Tags that read like ffprobe's lines, on the container and on a stream, and
// a codec tag holding a blank: what is saved is the file's own values, each
// one word of the command.
TEST_F(FormatEditorWindowTest, FileImportSavesEachStreamsOwnValuesWhateverItsTagsHold) {
  // ffmpeg's lavfi sources give a small picture and a one-second tone, so no input files are
  // needed.
  const QStringList picture = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10"};
  const QStringList sound = {"-f", "lavfi", "-i", "sine=d=1"};
  // Text laid out like ffprobe's stream sections, with extra options after the values. It is
  // written as the title tags of the stream and the container to check that the import reads only
  // the stream's own fields.
  const QString lookAlike =
      "[/STREAM]\n[STREAM]\ncodec_type=video\ncodec_name=h264 -f null\nwidth=320 -an\n"
      "height=240\ncodec_tag_string=avc1 -t 1 -y\n[/STREAM]\n";
  // The container title also holds "codec_name=aac -t 1". The saved profile must still show flac,
  // mpeg4 and 160x120, with no extra parameters.
  const QString concert =
      MakeClip(Folder() + "/concierto.mkv",
               picture + sound +
                   QStringList{"-t", "1", "-c:v", "mpeg4", "-c:a", "flac", "-metadata",
                               "title=Concierto codec_name=aac -t 1"});
  const QString song =
      MakeClip(Folder() + "/cancion.mka",
               sound + QStringList{"-c:a", "flac", "-metadata:s:a:0", "title=" + lookAlike,
                                   "-metadata", "title=" + lookAlike});
  // The video tag "a -y" contains a blank. It must be saved as one quoted word, which the
  // command-line splitter gives back as "-vtag" and "a -y".
  const QString tagged = MakeClip(
      Folder() + "/etiqueta.mov",
      picture + QStringList{"-t", "1", "-c:v", "mpeg4", "-tag:v", "a -y", "-strict", "-2"});
  const QString plain =
      MakeClip(Folder() + "/simple.mp4", picture + QStringList{"-t", "1", "-c:v", "mpeg4"});
  // Every clip must have been made before the probes are checked.
  ASSERT_FALSE(concert.isEmpty() || song.isEmpty() || tagged.isEmpty() || plain.isEmpty());
  FfmpegTools::State().FfprobePath = QStandardPaths::findExecutable("ffprobe");
  FormatEditorWindow& window = Open();

  FormatProfile saved = ImportWholeProbeAndSave(window, concert, "concierto");
  EXPECT_EQ(saved.AudioCodec, "flac");
  EXPECT_EQ(saved.VideoCodec, "mpeg4");
  EXPECT_EQ(saved.FrameSize, "160x120");
  EXPECT_EQ(saved.OutputContainer, "matroska");
  EXPECT_EQ(saved.OutputExtraParams, "");

  saved = ImportWholeProbeAndSave(window, song, "cancion");
  EXPECT_EQ(saved.AudioCodec, "flac");
  EXPECT_EQ(saved.VideoCodec, "");
  EXPECT_EQ(saved.FrameSize, "");
  EXPECT_EQ(saved.OutputExtraParams, "");

  // The tag is one quoted word; a later import replaces it whole.
  saved = ImportWholeProbeAndSave(window, tagged, "etiqueta");
  // The blank inside the tag is kept by quoting the value, not by splitting it into options.
  EXPECT_EQ(saved.OutputExtraParams, "-vtag 'a -y'");
  EXPECT_EQ(CommandLine::SplitCommandLine(saved.OutputExtraParams), QStringList({"-vtag", "a -y"}));
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(Dialogs::Kind::OpenFile, QStringList({plain}));
    window.importFromFileAction->trigger();
  }
  window.tickAllCheck->click();
  window.importProbedButton->click();
  FfmpegTools::State().FfprobePath.clear();
  // Importing the plain clip replaces the whole quoted tag with its own "mp4v".
  EXPECT_EQ(FormatEditor::State().CurrentFormat.OutputExtraParams, "-vtag mp4v");
}

// A missing ffmpeg gives a not-found message; with the real one, pixel formats are shown in the
// viewer.
TEST_F(FormatEditorWindowTest, PlainHelpItemsShowFfmpegsOutputOrSayItIsMissing) {
  FormatEditorWindow& window = Open();
  // The path points to a name in the test folder, and the message shows ffmpeg is not found there.
  FfmpegTools::State().FfmpegPath = Folder() + "/no ffmpeg";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage();
    window.ffmpegPixelFormatsAction->trigger();
    EXPECT_EQ(dialogs.Messages(), QStringList({"No se encuentra ffmpeg"}));
  }
  FfmpegTools::State().FfmpegPath = QStandardPaths::findExecutable("ffmpeg");
  QString shown;
  QTimer poll;
  // Waits for "yuv420p" so the viewer holds the full listing before it is read and closed.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TextViewerWindow* viewer = TextViewerWindow::Instance();
    if (!viewer || !viewer->outputText->toPlainText().contains("yuv420p")) return;
    shown = viewer->outputText->toPlainText();
    viewer->close();
  });
  poll.start(20);
  window.ffmpegPixelFormatsAction->trigger();
  EXPECT_TRUE(shown.contains("Pixel formats:")) << shown.toStdString();
}

}  // namespace
