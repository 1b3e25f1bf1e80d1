/*
 * Builds, labels and wires the ten equalizer bands of the editing-profile window; each band is a
 * frequency box, a gain slider with a green marker, a gain box and a bandwidth box in one column.
 * The profile keeps the bands in its Equalizer list, three entries per band: frequency at i*3,
 * gain at i*3+1 and bandwidth at i*3+2. Sliders, keys, restore actions and presets only write box
 * text. The textChanged handlers store that text unless the editor's Loading flag is up, and the
 * leave handlers rewrite it with that flag raised. Equalizer::LayOut places the bands from the
 * scroll bar and the window's width.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "core/editing/EditFields.h"
#include "core/editing/EditingProfileEditor.h"
#include "core/editing/Equalizer.h"
#include "gui/editing/EditingProfileWindow.h"
#include "gui/editing/EditingProfileWindowLayout.h"
#include "gui/editing/UnitPicture.h"
#include "gui/frame/ScreenFit.h"

using namespace EditingProfileWindowLayout;

void EditingProfileWindow::CreateEqualizerPanel() {
  QWidget* panel = equalizerPanel;
  Make(frequencyLabel, "Label22", panel, 0, 120, 3735, 255);
  Make(gainLabel, "Label23", panel, 0, 960, 3855, 255);
  Make(bandwidthLabel, "Label15", panel, 120, 3000, 3495, 255);
  // A band's controls share one column, Equalizer::Pitch apart. Bands 0 to 4 start visible, as at
  // scroll position 1.
  for (int i = 0; i < 10; ++i) {
    const int boxLeft = Equalizer::BoxLeft0 + Equalizer::Pitch * i;
    MakeNumeric(frequencyBoxes[i], "Text14", panel, boxLeft, 480, Equalizer::BoxWidth);
    Make(gainSliders[i], "Picture3", panel, Equalizer::SliderLeft0 + Equalizer::Pitch * i, 1320,
         255, 1215);
    gainSliders[i]->setFocusPolicy(Qt::StrongFocus);
    // The marker lives in the slider's unit coordinates: it is full width and starts at 0.5, the
    // middle, which is where an empty gain is also drawn.
    gainMarkers[i] = new UnitShape(gainSliders[i], QColor(0, 255, 0), true);
    gainMarkers[i]->setObjectName("Shape1");
    gainMarkers[i]->CentredOnTop = true;
    gainMarkers[i]->SetGeometry(0, 0.5, 1, 0.06);
    MakeNumeric(gainBoxes[i], "Text27", panel, boxLeft, 2520, Equalizer::BoxWidth);
    MakeNumeric(bandwidthBoxes[i], "Text32", panel, boxLeft, 3360, Equalizer::BoxWidth);
    for (QWidget* control : std::initializer_list<QWidget*>{frequencyBoxes[i], gainSliders[i],
                                                            gainBoxes[i], bandwidthBoxes[i]}) {
      control->setProperty("Index", i);
      control->setVisible(i < 5);
    }
  }
  Make(bandScroll, "HScroll1", panel, 120, 3840, 3735, 255);
  bandScroll->setOrientation(Qt::Horizontal);
  // Position 1 matches the five first bands left visible above, and FitEqualizerToScreen resets
  // the bar to it whenever all ten bands show.
  bandScroll->setRange(1, 6);
  bandScroll->setValue(1);
  // The design lets the bar reach a little past the panel's foot: the panel
  // grows to hold it whole.
  panel->resize(panel->width(), qMax(panel->height(), bandScroll->geometry().bottom() + 1));
}

// These are the same defaults the restore actions write: the listed frequency, gain 0 and
// bandwidth 1.
void EditingProfileWindow::SetEqualizerCaptions() {
  frequencyLabel->setText("Frecuencia central (Hz)");
  gainLabel->setText("Ganancia (db)");
  bandwidthLabel->setText("Ancho de banda (octavas)");
  for (int i = 0; i < 10; ++i) {
    frequencyBoxes[i]->setText(Equalizer::DefaultFrequencies[i]);
    gainBoxes[i]->setText("0");
    bandwidthBoxes[i]->setText("1");
  }
}

void EditingProfileWindow::WireEqualizer() {
  connect(bandScroll, &QScrollBar::valueChanged, this, &EditingProfileWindow::OnBandScrolled);
  for (int i = 0; i < 10; ++i) {
    // Each lambda captures its band by value. A slider click passes on only its button and its y.
    connect(
        gainSliders[i], &UnitPicture::MouseUp, this,
        [this, i](Qt::MouseButton button, double, double y) { OnGainSliderClicked(i, button, y); });
    connect(gainSliders[i], &UnitPicture::KeyDown, this,
            [this, i](int key) { OnGainSliderKey(i, key); });
    connect(gainBoxes[i], &QLineEdit::textChanged, this, [this, i] { OnGainEdited(i); });
    connect(frequencyBoxes[i], &QLineEdit::textChanged, this, [this, i] { OnFrequencyEdited(i); });
    connect(bandwidthBoxes[i], &QLineEdit::textChanged, this, [this, i] { OnBandwidthEdited(i); });
    // As MakeNumeric notes, characters reach these boxes only through the window's event filter.
    for (QLineEdit* box : {frequencyBoxes[i], gainBoxes[i], bandwidthBoxes[i]})
      box->installEventFilter(this);
  }
  connect(restoreFrequenciesAction, &QAction::triggered, this,
          &EditingProfileWindow::RestoreFrequencies);
  connect(restoreGainsAction, &QAction::triggered, this, &EditingProfileWindow::RestoreGains);
  connect(restoreBandwidthsAction, &QAction::triggered, this,
          &EditingProfileWindow::RestoreBandwidths);
  connect(restoreAllAction, &QAction::triggered, this, &EditingProfileWindow::RestoreAllBands);
  for (size_t i = 0; i < equalizerPresetActions.size(); ++i) {
    connect(equalizerPresetActions[i], &QAction::triggered, this,
            [this, i] { ApplyEqualizerPreset(int(i)); });
  }
}

void EditingProfileWindow::ShowEqualizer(const EditProfileRec& p) {
  for (int i = 0; i < 10; ++i) {
    SetText(frequencyBoxes[i], p.Equalizer[i * 3]);
    SetText(gainBoxes[i], p.Equalizer[i * 3 + 1]);
    SetText(bandwidthBoxes[i], p.Equalizer[i * 3 + 2]);
    double gain = 0;
    // A gain that is no number (a record never normalised) sits in the middle.
    EditFields::IsNumeric(p.Equalizer[i * 3 + 1], &gain);
    SetMarker(i, Equalizer::MarkerTop(gain));
  }
}

// Where the screen has room, the window widens while the equaliser is chosen,
// so that its ten bands show side by side; elsewhere five show at a time
// beside the scroll bar, as the window was drawn.
void EditingProfileWindow::FitEqualizerToScreen() {
  const int extra = Px(Equalizer::WidePanelWidth) - Px(Equalizer::PanelWidth);
  // Once wide, the window stays wide without measuring again, because its width already holds the
  // extra. With 700 px, 300 extra and 1100 of room, the first call widens it to 1000; a recheck
  // would test 1300 and narrow it back.
  const bool wide = ChosenOperation() == Operation::Equalizer &&
                    (equalizerWide || width() + extra <= ScreenFit::Room(this).width());
  // Resizing only when the state flips stops repeated calls from adding or removing the extra
  // twice.
  if (wide != equalizerWide) {
    equalizerWide = wide;
    resize(width() + (wide ? extra : -extra), height());
    // The preview's wait covers the bands the window widened for too.
    waitPanel->resize(waitPanel->width() + (wide ? extra : -extra), waitPanel->height());
  }
  // The width is set from the command-line panel's width on each call, so the panel cannot drift.
  equalizerPanel->resize(commandLinePanel->width() + (wide ? extra : 0), equalizerPanel->height());
  bandScroll->setVisible(!wide);
  if (wide) bandScroll->setValue(1);
  OnBandScrolled();
}

void EditingProfileWindow::OnBandScrolled() {
  // LayOut turns the scroll position and the panel's design width into per-band columns and
  // visibility. Only x changes here.
  const std::array<Equalizer::Column, 10> columns = Equalizer::LayOut(
      bandScroll->value(), equalizerWide ? Equalizer::WidePanelWidth : Equalizer::PanelWidth);
  for (int i = 0; i < 10; ++i) {
    gainSliders[i]->move(Px(columns[i].sliderLeft), gainSliders[i]->y());
    for (QLineEdit* box : {frequencyBoxes[i], gainBoxes[i], bandwidthBoxes[i]}) {
      box->move(Px(columns[i].boxLeft), box->y());
    }
    for (QWidget* control : std::initializer_list<QWidget*>{gainSliders[i], frequencyBoxes[i],
                                                            gainBoxes[i], bandwidthBoxes[i]}) {
      control->setVisible(columns[i].visible);
    }
  }
}

void EditingProfileWindow::SetMarker(int index, double top) {
  gainMarkers[index]->Top = top;
  gainMarkers[index]->Place();
}

// The click only writes the gain box; OnGainEdited then stores the value and moves the marker.
void EditingProfileWindow::OnGainSliderClicked(int index, Qt::MouseButton button, double y) {
  gainBoxes[index]->setText(Equalizer::GainFromSlider(y, button == Qt::RightButton));
}

void EditingProfileWindow::OnGainSliderKey(int index, int key) {
  if (key != Qt::Key_Up && key != Qt::Key_Down) return;
  // When GainStep gives no value, the box is left as it is.
  if (const auto gain = Equalizer::GainStep(gainBoxes[index]->text(), key == Qt::Key_Up)) {
    gainBoxes[index]->setText(*gain);
  }
}

void EditingProfileWindow::OnGainEdited(int index) {
  // While Loading is up, as in the leave handlers, edits are not stored.
  if (EditingProfileEditor::State().Loading) return;
  const auto change = Equalizer::GainBoxChanged(gainBoxes[index]->text());
  if (!change) return;
  Profile().Equalizer[index * 3 + 1] = change->stored;
  // A change without a markerTop leaves the marker where it is.
  if (change->markerTop) SetMarker(index, *change->markerTop);
}

void EditingProfileWindow::OnGainBoxLeft(int index) {
  // The outer Loading value is saved and restored, so a caller that raised it keeps it raised.
  // While it is up, OnGainEdited does not store the SetText below a second time.
  const bool loading = EditingProfileEditor::State().Loading;
  EditingProfileEditor::State().Loading = true;
  QString& stored = Profile().Equalizer[index * 3 + 1];
  // Only an empty gain is replaced and centred. Otherwise the box shows the stored text again,
  // dropping any typed text that was never stored.
  if (stored.isEmpty()) {
    stored = Equalizer::GainOnLeave(stored);
    SetMarker(index, 0.5);
  }
  SetText(gainBoxes[index], stored);
  EditingProfileEditor::State().Loading = loading;
}

void EditingProfileWindow::OnFrequencyEdited(int index) {
  if (EditingProfileEditor::State().Loading) return;
  if (const auto stored = Equalizer::FreqOrWidthBoxChanged(frequencyBoxes[index]->text())) {
    Profile().Equalizer[index * 3] = *stored;
  }
}

void EditingProfileWindow::OnFrequencyBoxLeft(int index) {
  const bool loading = EditingProfileEditor::State().Loading;
  EditingProfileEditor::State().Loading = true;
  QString& stored = Profile().Equalizer[index * 3];
  // FrequencyOnLeave receives the band's number counting from 1, and its result is both stored and
  // shown.
  stored = Equalizer::FrequencyOnLeave(stored, index + 1);
  SetText(frequencyBoxes[index], stored);
  EditingProfileEditor::State().Loading = loading;
}

void EditingProfileWindow::OnBandwidthEdited(int index) {
  if (EditingProfileEditor::State().Loading) return;
  if (const auto stored = Equalizer::FreqOrWidthBoxChanged(bandwidthBoxes[index]->text())) {
    Profile().Equalizer[index * 3 + 2] = *stored;
  }
}

void EditingProfileWindow::OnBandwidthBoxLeft(int index) {
  const bool loading = EditingProfileEditor::State().Loading;
  EditingProfileEditor::State().Loading = true;
  QString& stored = Profile().Equalizer[index * 3 + 2];
  stored = Equalizer::WidthOnLeave(stored);
  SetText(bandwidthBoxes[index], stored);
  EditingProfileEditor::State().Loading = loading;
}

// The restore actions write only the boxes; their textChanged handlers carry the values into the
// profile.
void EditingProfileWindow::RestoreFrequencies() {
  for (int i = 0; i < 10; ++i) frequencyBoxes[i]->setText(Equalizer::DefaultFrequencies[i]);
}

void EditingProfileWindow::RestoreGains() {
  for (QLineEdit* box : gainBoxes) box->setText("0");
}

void EditingProfileWindow::RestoreBandwidths() {
  for (QLineEdit* box : bandwidthBoxes) box->setText("1");
}

void EditingProfileWindow::RestoreAllBands() {
  RestoreFrequencies();
  for (int i = 0; i < 10; ++i) {
    gainBoxes[i]->setText("0");
    bandwidthBoxes[i]->setText("1");
  }
}

// After ClearValues(false), only the gains are taken from the preset.
void EditingProfileWindow::ApplyEqualizerPreset(int preset) {
  ClearValues(false);
  for (int i = 0; i < 10; ++i) gainBoxes[i]->setText(Equalizer::Presets[preset].gains[i]);
}
