/*
 * Builds the command-line panel's two parameter boxes, gives them their captions and wires them
 * and the ffmpeg-help menu item. Showing a profile fills the boxes from its InputParams and
 * OutputParams; each edit writes the box's text back into the current profile unless the editor's
 * loading flag is on.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include "core/editing/EditingProfileEditor.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/TextViewer.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ToolRunner.h"
#include "gui/editing/EditingProfileWindow.h"
#include "gui/editing/EditingProfileWindowLayout.h"
#include "gui/frame/MissingTools.h"

using namespace EditingProfileWindowLayout;

void EditingProfileWindow::CreateCommandLinePanel() {
  Make(outputParamsLabel, "Label8", commandLinePanel, 120, 120, 3850, 255);
  Make(outputParams, "Text29", commandLinePanel, 120, 420, 3850, 285);
  Make(inputParamsLabel, "Label9", commandLinePanel, 120, 900, 3850, 255);
  Make(inputParams, "Text30", commandLinePanel, 120, 1200, 3850, 285);
}

void EditingProfileWindow::SetCommandLineCaptions() {
  outputParamsLabel->setText("Parámetros de salida:");
  inputParamsLabel->setText("Parámetros de entrada:");
}

void EditingProfileWindow::WireCommandLinePanel() {
  connect(outputParams, &QLineEdit::textChanged, this, &EditingProfileWindow::OnOutputParamsEdited);
  connect(inputParams, &QLineEdit::textChanged, this, &EditingProfileWindow::OnInputParamsEdited);
  connect(ffmpegHelpAction, &QAction::triggered, this, &EditingProfileWindow::ShowFfmpegHelp);
}

// Runs while the profile is shown with the loading flag on, so the textChanged handlers leave the
// profile alone.
void EditingProfileWindow::ShowCommandLine(const EditProfileRec& p) {
  SetText(inputParams, p.InputParams);
  SetText(outputParams, p.OutputParams);
}

// setText emits textChanged, so outside loading this also empties both fields of the current
// profile.
void EditingProfileWindow::ClearCommandLine() {
  outputParams->setText(QString());
  inputParams->setText(QString());
}

void EditingProfileWindow::OnOutputParamsEdited() {
  // Without this check, filling the box from a profile would write the text straight back into it.
  if (!EditingProfileEditor::State().Loading) Profile().OutputParams = outputParams->text();
}

void EditingProfileWindow::OnInputParamsEdited() {
  if (!EditingProfileEditor::State().Loading) Profile().InputParams = inputParams->text();
}

void EditingProfileWindow::ShowFfmpegHelp() {
  // If either check fails, nothing runs.
  if (FfmpegTools::SaidFfmpegMissing() || !ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  // Runs ffmpeg with "-h full" and shows its output over this window.
  TextViewer::ShowCommandOutput({FfmpegTools::State().FfmpegPath, {"-h", "full"}}, this);
}
