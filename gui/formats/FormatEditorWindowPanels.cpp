// The format editor's panels over the rows: ffmpeg's help on a format or a
// codec, the two imports, and the external codecs' about text and programs.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/formats/FormatEditor.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/TextViewer.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/formats/FormatEditorWindow.h"
#include "gui/frame/HelpDocument.h"
#include "gui/frame/MissingTools.h"
#include "gui/frame/UnreadableFile.h"
#include "gui/ground/ToolWait.h"

// ffmpeg's help and the advanced option panels ------------------------------------------

void FormatEditorWindow::ShowHelp(const QStringList& arguments) {
  // ShowHelp returns early, showing nothing, when the runner is busy (the user is told) or when
  // ffmpeg is reported missing; otherwise the viewer shows ffmpeg's output for the given
  // arguments.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell) || FfmpegTools::SaidFfmpegMissing()) return;
  TextViewer::ShowCommandOutput({FfmpegTools::State().FfmpegPath, arguments}, this);
}

void FormatEditorWindow::ShowProgramHelp() { ProgramHelp::ShowProgramHelp(); }

// The format radio pair enables only the combo of the checked option and disables the other, so
// help is asked about one combo at a time; OnInputFormatChosen and the codec pair follow the same
// rule.
void FormatEditorWindow::OnOutputFormatChosen() {
  outputFormatCombo->setEnabled(outputFormatOption->isChecked());
  inputFormatCombo->setEnabled(!outputFormatOption->isChecked());
}

void FormatEditorWindow::OnInputFormatChosen() {
  outputFormatCombo->setEnabled(!inputFormatOption->isChecked());
  inputFormatCombo->setEnabled(inputFormatOption->isChecked());
}

void FormatEditorWindow::OnAudioCodecChosen() {
  audioCodecCombo->setEnabled(audioCodecOption->isChecked());
  videoCodecCombo->setEnabled(!audioCodecOption->isChecked());
}

void FormatEditorWindow::OnVideoCodecChosen() {
  audioCodecCombo->setEnabled(!videoCodecOption->isChecked());
  videoCodecCombo->setEnabled(videoCodecOption->isChecked());
}

// When encoders are already shown this does nothing: a second SwitchCodecView would swap each
// combo's text and tag back again.
void FormatEditorWindow::ShowEncoderView() {
  if (!showingDecoders) return;
  SwitchCodecView(false);
}

// When decoders are already shown this does nothing, for the same reason as ShowEncoderView.
void FormatEditorWindow::ShowDecoderView() {
  if (showingDecoders) return;
  SwitchCodecView(true);
}

// Each codec combo keeps the other view's value in its tag, and switching swaps the two. Example:
// in the encoder view the audio combo shows "aac" with tag "mp3"; after the switch it shows "mp3"
// with tag "aac". The items are cleared because they belong to the old view, and
// FillAdvancedOptionLists refills them. That function picks its lists from encoderViewOption, not
// from showingDecoders, so the radio must already be checked for the new view.
void FormatEditorWindow::SwitchCodecView(bool toDecoders) {
  for (QComboBox* combo : {audioCodecCombo, videoCodecCombo}) {
    const QString text = combo->currentText();
    const QString tag = Tag(combo);
    combo->clear();
    combo->setEditText(tag);
    SetTag(combo, text);
  }
  showingDecoders = toDecoders;
  FillAdvancedOptionLists(AdvancedLists::Codecs);
}

namespace {

// A list with no items, or whose first item is empty, adds nothing. A combo that already has
// entries keeps them, so opening a panel again does not add the list twice; only a clear, as in
// SwitchCodecView, lets it refill.
void FillIfEmpty(QComboBox* combo, const DynArray<QString>& list) {
  if (list.IsEmpty() || list.Items[0].isEmpty() || combo->count() > 0) return;
  // Adding entries must not replace what the user typed.
  const QString text = combo->currentText();
  combo->addItems(list.Items);
  combo->setEditText(text);
}

}  // namespace

// Containers fills the muxer and demuxer combos; any other value fills the two codec combos from
// the encoder or decoder lists of the current view.
void FormatEditorWindow::FillAdvancedOptionLists(AdvancedLists lists) {
  if (lists == AdvancedLists::Containers) {
    FillIfEmpty(outputFormatCombo, FormatEditor::State().Capabilities.MuxerFormats);
    FillIfEmpty(inputFormatCombo, FormatEditor::State().Capabilities.DemuxerFormats);
    return;
  }
  const bool encoders = encoderViewOption->isChecked();
  FillIfEmpty(audioCodecCombo, encoders ? FormatEditor::State().Capabilities.AudioEncoders
                                        : FormatEditor::State().Capabilities.AudioDecoders);
  FillIfEmpty(videoCodecCombo, encoders ? FormatEditor::State().Capabilities.VideoEncoders
                                        : FormatEditor::State().Capabilities.VideoDecoders);
}

// The profile's containers fill only empty combos, so text left from an earlier opening stays.
// advancedPanelOpen stays true until CloseFormatPanel.
void FormatEditorWindow::OpenFormatPanel() {
  const FormatProfile& profile = FormatEditor::State().CurrentFormat;
  if (outputFormatCombo->currentText().isEmpty())
    outputFormatCombo->setEditText(profile.OutputContainer);
  if (inputFormatCombo->currentText().isEmpty())
    inputFormatCombo->setEditText(profile.InputContainer);
  FillAdvancedOptionLists(AdvancedLists::Containers);
  advancedPanelOpen = true;
  SetCommandsEnabled(false);
  formatPanel->show();
  formatPanel->raise();
}

// The edit text gets the profile's codec for the shown view, and the tag gets the other view's
// codec. In the encoder view that is text = AudioCodec and tag = InputAudioCodec. This is the pair
// SwitchCodecView later exchanges.
void FormatEditorWindow::OpenCodecPanel() {
  const FormatProfile& profile = FormatEditor::State().CurrentFormat;
  const bool encoders = encoderViewOption->isChecked();
  if (audioCodecCombo->currentText().isEmpty()) {
    audioCodecCombo->setEditText(encoders ? profile.AudioCodec : profile.InputAudioCodec);
  }
  if (videoCodecCombo->currentText().isEmpty()) {
    videoCodecCombo->setEditText(encoders ? profile.VideoCodec : profile.InputVideoCodec);
  }
  if (Tag(audioCodecCombo).isEmpty())
    SetTag(audioCodecCombo, encoders ? profile.InputAudioCodec : profile.AudioCodec);
  if (Tag(videoCodecCombo).isEmpty())
    SetTag(videoCodecCombo, encoders ? profile.InputVideoCodec : profile.VideoCodec);
  FillAdvancedOptionLists(AdvancedLists::Codecs);
  advancedPanelOpen = true;
  SetCommandsEnabled(false);
  codecPanel->show();
  codecPanel->raise();
}

// The empty-name message comes before the ffmpeg check. The topic names the checked side: output
// "mp4" runs ffmpeg "-h muxer=mp4", and input "mp4" runs "-h demuxer=mp4". The panel closes before
// the viewer opens.
void FormatEditorWindow::ShowFormatHelp() {
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  if ((outputFormatOption->isChecked() && outputFormatCombo->currentText().isEmpty()) ||
      (inputFormatOption->isChecked() && inputFormatCombo->currentText().isEmpty())) {
    Lang::MsgNoFormat();
    return;
  }
  if (FfmpegTools::SaidFfmpegMissing()) return;
  const QString topic = outputFormatOption->isChecked()
                            ? "muxer=" + outputFormatCombo->currentText()
                            : "demuxer=" + inputFormatCombo->currentText();
  CloseFormatPanel();
  TextViewer::ShowCommandOutput({FfmpegTools::State().FfmpegPath, {"-h", topic}}, this);
}

// The prefix comes from the view and the name from the checked medium. For example, the decoder
// view with video checked and "h264" typed runs "-h decoder=h264".
void FormatEditorWindow::ShowCodecHelp() {
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  if ((audioCodecOption->isChecked() && audioCodecCombo->currentText().isEmpty()) ||
      (videoCodecOption->isChecked() && videoCodecCombo->currentText().isEmpty())) {
    Lang::MsgNoCodec();
    return;
  }
  if (FfmpegTools::SaidFfmpegMissing()) return;
  const QString topic = (encoderViewOption->isChecked() ? "encoder=" : "decoder=") +
                        (audioCodecOption->isChecked() ? audioCodecCombo->currentText()
                                                       : videoCodecCombo->currentText());
  CloseCodecPanel();
  TextViewer::ShowCommandOutput({FfmpegTools::State().FfmpegPath, {"-h", topic}}, this);
}

// Both close functions clear advancedPanelOpen, which OpenFormatPanel and OpenCodecPanel set.
void FormatEditorWindow::CloseFormatPanel() {
  ClosePanel(formatPanel);
  advancedPanelOpen = false;
}

void FormatEditorWindow::CloseCodecPanel() {
  ClosePanel(codecPanel);
  advancedPanelOpen = false;
}

// The imports -------------------------------------------------------------------------

void FormatEditorWindow::OpenCommandLinePanel() {
  // Unlike the advanced panels, this one leaves advancedPanelOpen as it is.
  SetCommandsEnabled(false);
  commandLinePanel->show();
  commandLinePanel->raise();
}

void FormatEditorWindow::ImportCommandLine() {
  // Both option texts are handed over as typed, and the panel closes whatever the import does with
  // them.
  FormatEditor::ImportCommandLine(outputOptions->text(), inputOptions->text());
  ClosePanel(commandLinePanel);
}

void FormatEditorWindow::CloseCommandLinePanel() { ClosePanel(commandLinePanel); }

void FormatEditorWindow::ImportFromFile() {
  // The file's probe needs the runner and ffprobe: asked now, it could only come back empty.
  if (!ToolRunner::Free(ToolRunner::WhenBusy::Tell) || FfmpegTools::SaidFfprobeMissing()) return;
  // An empty list means the dialog was cancelled, and nothing changes.
  const QStringList chosen =
      DesktopServices::OpenFileDialog(QString(), this, QString(), QString(), false);
  if (chosen.isEmpty()) return;
  SetCommandsEnabled(false);
  // The wait label's text is taken from its tag each time. The panel is up before ToolWait and the
  // probe start, so the user sees it while ffprobe runs.
  waitLabel->setText(Tag(waitLabel));
  waitPanel->show();
  waitPanel->raise();
  const ToolWait wait(this);
  const std::optional<MediaInfo> info = FfmpegProbe::ProbeMedia(chosen.first());
  // A probe that did not run to its end has no value to import.
  if (wait.Stopped() || !info || FfmpegProbe::SaidUnreadable(chosen.first(), *info)) {
    ClosePanel(waitPanel);
    return;
  }
  // Row i shows probedValues[i] and starts unticked, so nothing is imported unless ticked.
  // ProbeTicks relies on this matching order.
  probeList->clear();
  probedValues = FormatEditor::ProbedValues(*info, chosen.first());
  for (const FormatEditor::ProbedValue& probed : probedValues) {
    auto* item = new QListWidgetItem(probed.line, probeList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // On success the wait panel is only hidden, and the file panel takes its place.
  waitPanel->hide();
  filePanel->show();
  filePanel->raise();
}

// One entry per row, in row order, so each tick lines up with the probed value at the same index.
QList<bool> FormatEditorWindow::ProbeTicks() const {
  QList<bool> ticks;
  for (int i = 0; i < probeList->count(); ++i)
    ticks << (probeList->item(i)->checkState() == Qt::Checked);
  return ticks;
}

void FormatEditorWindow::OnTickAllClicked() {
  const Qt::CheckState state = tickAllCheck->isChecked() ? Qt::Checked : Qt::Unchecked;
  for (int i = 0; i < probeList->count(); ++i) probeList->item(i)->setCheckState(state);
  // Clears the current row after ticking or unticking every row.
  probeList->setCurrentRow(-1);
}

void FormatEditorWindow::ImportProbedValues() {
  const FormatEditor::ProbedImport done =
      FormatEditor::ImportProbedValues(probedValues, ProbeTicks());
  // With nothing ticked the user is told and the panel stays open.
  if (done.NothingTicked) return Lang::MsgSelectOption();
  if (!done.Refused.isEmpty()) Lang::MsgProbedValuesNotWords(done.Refused);
  // Refused values are reported, and the panel still closes. The tick-all box is reset so the next
  // import starts unticked.
  tickAllCheck->setChecked(false);
  ClosePanel(filePanel);
}

void FormatEditorWindow::CloseFilePanel() {
  tickAllCheck->setChecked(false);
  ClosePanel(filePanel);
}

// The about text of an external codec --------------------------------------------------

void FormatEditorWindow::ShowCodecAbout(bool isVideo) {
  const FormatProfile& profile = FormatEditor::State().CurrentFormat;
  const QString& name = isVideo ? profile.VideoExtCodecName : profile.AudioExtCodecName;
  // The title is the panel's tag, " - " and the codec name: tag "About" with name "x" gives "About
  // - x".
  aboutPanel->setTitle(Tag(aboutPanel) + " - " + name);
  aboutText->setPlainText(isVideo ? profile.VideoExtCodec.About : profile.AudioExtCodec.About);
  SetCommandsEnabled(false);
  aboutPanel->show();
  aboutPanel->raise();
}

void FormatEditorWindow::CloseAboutPanel() { ClosePanel(aboutPanel); }

// The external codecs' programs ---------------------------------------------------------

void FormatEditorWindow::FindCodecExe(bool isVideo) {
  // Without an external codec on that side nothing opens. The dialog starts in the folder of the
  // current program, with its file name proposed; cancelling keeps the current program.
  if (!FormatEditor::HasExternalCodec(isVideo)) return;
  const QString current = FormatEditor::CodecExeLocation(isVideo);
  const QFileInfo info(current);
  // Programs here have no ".exe", so the dialog lists every file.
  const QStringList chosen = DesktopServices::OpenFileDialog(QString(), this, info.path(),
                                                             QString(), false, info.fileName());
  if (chosen.isEmpty()) return;
  FormatEditor::SetCodecExe(isVideo, chosen.first());
}
