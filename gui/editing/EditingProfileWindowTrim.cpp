/*
 * Builds, captions, wires and fills the trim panel of the editing profile window. The panel holds
 * a start time and an end, which is given either as a position or as a duration in one of three
 * units. Edits pass from the boxes through Apply, or straight into Profile(), except while
 * EditingProfileEditor's Loading flag is up, which marks changes made by code rather than by the
 * user. The duration keeps one text per unit, and the unit combo picks which of them the box
 * shows. The two play buttons start the player on the test file, seeking to the typed time.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/editing/EditFields.h"
#include "core/editing/EditingProfileEditor.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/FfmpegValues.h"
#include "core/frame/Player.h"
#include "core/ground/ToolRunner.h"
#include "gui/editing/EditingProfileWindow.h"
#include "gui/editing/EditingProfileWindowLayout.h"
#include "gui/frame/PlayerTroubles.h"

using namespace EditingProfileWindowLayout;

void EditingProfileWindow::CreateTrimPanel() {
  QWidget* panel = trimPanel;
  Make(startPositionLabel, "Label14", panel, 120, 120, 3850, 285);
  MakeNumeric(startPosition, "Text31", panel, 120, 420, 2000);
  Make(playFromStartButton, "Command1", panel, 2250, 400, 800, 330);
  // The end-position option starts checked, so the duration box and its unit list start disabled
  // below; OnEndModeChosen keeps them in step after that.
  Make(endPositionOption, "Option4", panel, 120, 840, 3850, 285)->setChecked(true);
  MakeNumeric(endPosition, "Text33", panel, 120, 1140, 2000);
  Make(playFromEndButton, "Command11", panel, 2250, 1120, 800, 330);
  Make(durationOption, "Option5", panel, 120, 1560, 3850, 285);
  MakeNumeric(durationBox, "Text1", panel, 120, 1860, 2000)->setMaxLength(11);
  Make(durationUnitCombo, "Combo8", panel, 2250, 1850, 1600, 330);
  durationBox->setEnabled(false);
  durationUnitCombo->setEnabled(false);
}

void EditingProfileWindow::SetTrimCaptions() {
  startPositionLabel->setText("Convertir desde la posición (HH:MM:SS.mm):");
  endPositionOption->setText("Convertir hasta la posición (HH:MM:SS.mm):");
  durationOption->setText("Duración:");
  playFromStartButton->setText("Ir a");
  playFromEndButton->setText("Ir a");
  // The rows follow LengthUnit order, with row 0 as LengthUnit::Time, and the handlers use rows 0
  // to 2 as indexes into Profile().Duration.
  durationUnitCombo->addItems({"HH:MM:SS.mm", "cuadros", "bytes"});
}

void EditingProfileWindow::WireTrimPanel() {
  for (QLineEdit* box : {startPosition, endPosition}) {
    // One handler serves both boxes; the captured box tells FieldOfBox which profile field the
    // text goes to.
    connect(box, &QLineEdit::textChanged, this, [this, box] { OnTimeEdited(box); });
  }
  connect(durationBox, &QLineEdit::textChanged, this, &EditingProfileWindow::OnDurationEdited);
  connect(durationUnitCombo, &QComboBox::currentIndexChanged, this,
          &EditingProfileWindow::OnDurationUnitChosen);
  for (QRadioButton* option : {endPositionOption, durationOption}) {
    // toggled fires for the option turning off as well as for the one turning on, so reacting only
    // to "on" runs OnEndModeChosen once per change.
    connect(option, &QRadioButton::toggled, this, [this](bool on) {
      if (on) OnEndModeChosen();
    });
  }
  connect(playFromStartButton, &QPushButton::clicked, this,
          &EditingProfileWindow::PlayFromStartPosition);
  connect(playFromEndButton, &QPushButton::clicked, this,
          &EditingProfileWindow::PlayFromEndPosition);
}

void EditingProfileWindow::ShowTrim(const EditProfileRec& p) {
  // The unit goes first because its change handler puts that unit's stored text in the box, and
  // the next line sets the same text again. Units past 2 read the bytes entry.
  SetIndex(durationUnitCombo, int(p.DurationUnit));
  SetText(durationBox, p.Duration[std::min(int(p.DurationUnit), 2)]);
  SetText(endPosition, p.EndPos);
  SetText(startPosition, p.StartPos);
  (p.EndMode == TrimEnd::AfterDuration ? durationOption : endPositionOption)->setChecked(true);
  // Checking an option that is already checked fires no toggled signal, so the enabled states are
  // set here in every case.
  OnEndModeChosen();
}

void EditingProfileWindow::ClearTrim() {
  startPosition->setText(QString());
  endPosition->setText(QString());
  endPositionOption->setChecked(true);
  OnEndModeChosen();
  durationBox->setText(QString());
  // Emptied before the unit goes back to time, so the unit handler finds an empty text for every
  // unit and the box stays empty.
  Profile().Duration = {};
  durationUnitCombo->setCurrentIndex(int(LengthUnit::Time));
}

void EditingProfileWindow::OnTimeEdited(QLineEdit* box) {
  if (EditingProfileEditor::State().Loading) return;
  Apply(EditFields::TimeText(box->text(), FfmpegValues::TimeToSeconds(box->text())),
        FieldOfBox(box));
}

void EditingProfileWindow::OnDurationEdited() {
  if (EditingProfileEditor::State().Loading) return;
  // No selection gives -1, which the clamp turns into row 0, time.
  const auto unit = LengthUnit(std::clamp(durationUnitCombo->currentIndex(), 0, 2));
  Apply(EditFields::DurationText(durationBox->text(), unit,
                                 FfmpegValues::TimeToSeconds(durationBox->text())),
        FieldOfBox(durationBox));
}

void EditingProfileWindow::OnDurationUnitChosen() {
  const int unit = durationUnitCombo->currentIndex();
  // -1 comes when the combo has no current row, as after it has been cleared.
  if (unit < 0) return;
  if (!EditingProfileEditor::State().Loading) Profile().DurationUnit = LengthUnit(unit);
  const bool loading = EditingProfileEditor::State().Loading;
  // Loading is raised while the box is filled so that OnDurationEdited does not store the shown
  // text back as the new unit's value. The old value is put back rather than false, so a call made
  // during a load leaves the flag up. Example: going from time to bytes shows Duration[2]
  // unchanged.
  EditingProfileEditor::State().Loading = true;
  SetText(durationBox, Profile().Duration[std::min(unit, 2)]);
  EditingProfileEditor::State().Loading = loading;
}

void EditingProfileWindow::OnEndModeChosen() {
  if (!EditingProfileEditor::State().Loading)
    Profile().EndMode = durationOption->isChecked() ? TrimEnd::AfterDuration : TrimEnd::AtPosition;
  endPosition->setEnabled(endPositionOption->isChecked());
  playFromEndButton->setEnabled(endPositionOption->isChecked());
  durationBox->setEnabled(durationOption->isChecked());
  durationUnitCombo->setEnabled(durationOption->isChecked());
}

void EditingProfileWindow::PlayFromStartPosition() {
  if (NeedTestFile()) return;
  // An empty result means the text gave no time, and nothing is played.
  const QString seconds = FfmpegValues::TimeToSeconds(startPosition->text());
  // Both a time and a free runner are needed. The seek option's name and the seconds reach the
  // player as extra arguments, and PlayFile's result goes to ShowPlayRefusal.
  if (!seconds.isEmpty() && ToolRunner::Free(ToolRunner::WhenBusy::Tell))
    Player::ShowPlayRefusal(
        Player::PlayFile({testFile}, FfmpegTools::State().OptNames.Seek + " " + seconds));
}

void EditingProfileWindow::PlayFromEndPosition() {
  if (NeedTestFile()) return;
  // Same steps as PlayFromStartPosition, seeking to the end position's time instead.
  const QString seconds = FfmpegValues::TimeToSeconds(endPosition->text());
  if (!seconds.isEmpty() && ToolRunner::Free(ToolRunner::WhenBusy::Tell))
    Player::ShowPlayRefusal(
        Player::PlayFile({testFile}, FfmpegTools::State().OptNames.Seek + " " + seconds));
}
