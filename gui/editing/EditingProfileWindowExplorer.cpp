/*
 * Runs the explorer sub-panel that opens over the window for the test file. It holds a frame
 * picture with a crop rectangle, a time line with a position marker and a range bar, and a volume
 * bar. Every shape is in its picture's unit coordinates, 0 to 1, and a time is that fraction
 * multiplied by testDuration. In trim mode two presses mark a range; in crop mode a drag or border
 * detection draws the rectangle. Accept turns either one into the window's trim times or crop
 * pixels and then closes the panel. Frame grabs and border detection go through RunExplorerTool,
 * which raises previewToolRuns so that Cancel can ask ToolRunner to stop; results that arrive
 * after a cancel are dropped.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QTimer>
#include <cmath>

#include "core/editing/EditFields.h"
#include "core/editing/EditPreview.h"
#include "core/editing/EditingProfileEditor.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Player.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/FileServices.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/editing/EditingProfileWindow.h"
#include "gui/editing/EditingProfileWindowLayout.h"
#include "gui/editing/UnitPicture.h"
#include "gui/frame/MissingTools.h"
#include "gui/frame/PlayerTroubles.h"
#include "gui/ground/ToolWait.h"

using EditFields::RoundHalfEven;
using EditFields::SingleText;
using namespace EditingProfileWindowLayout;

// The explorer of the test file: frame grabs and a time line to mark a range
// or draw a crop rectangle, border detection and an audio audition.

void EditingProfileWindow::CreateExplorer(QWidget* central) {
  Make(explorerPanel, "PicExploreStream", central, 120, 120, 6720, 4080)->hide();
  QWidget* panel = explorerPanel;
  panel->setAutoFillBackground(true);
  Make(framePicture, "Picture1", panel, 120, 120, 4800, 3135);
  cropRect = new UnitShape(framePicture, QColor(255, 0, 0), false);
  cropRect->setObjectName("Shape4");
  cropRect->SetGeometry(0, 0, 1, 1);
  Make(timeLine, "Picture4", panel, 120, 3300, 4800, 255);
  rangeBar = new UnitShape(timeLine, QColor(0, 0, 255), true);
  rangeBar->setObjectName("Shape3");
  rangeBar->SetGeometry(0, 0, 1, 1);
  positionMarker = new UnitShape(timeLine, QColor(0, 255, 0), true);
  positionMarker->setObjectName("Shape2");
  // The marker is 2 units wide and its right edge is the position (see Position), so it fills the
  // line up to there. Left -2 puts the position at 0, and a click at 0.3 sets Left to -1.7.
  positionMarker->SetGeometry(-2, 0.25, 2, 0.5);
  Make(volumeBar, "Picture5", panel, 5040, 120, 255, 1095);
  volumeMarker = new UnitShape(volumeBar, QColor(0, 255, 0), true);
  volumeMarker->setObjectName("Shape5");
  // Volume is read as 1 - Top, so this start at 0.9 means 0.1. The height of 2 fills the bar below
  // the marker.
  volumeMarker->SetGeometry(0, 0.9, 1, 2);
  MakeCaption(volumeCaption, "Text15", panel, 5040, 1260, 1560);
  Make(muteCheck, "Check1", panel, 5040, 1600, 1560, 285);
  Make(markFirstButton, "Command7", panel, 5040, 2000, 1560, 330);
  // The second-mark button and the border button share one place, and OpenExplorer shows the one
  // its mode needs.
  Make(markSecondButton, "Command10", panel, 5040, 2400, 1560, 330)->hide();
  Make(detectBordersButton, "Command8", panel, 5040, 2400, 1560, 330);
  Make(playButton, "Command6", panel, 5040, 2800, 1560, 330);
  Make(explorerAcceptButton, "Command4", panel, 2280, 3660, 1200, 360);
  Make(explorerCancelButton, "Command5", panel, 3600, 3660, 1200, 360);
  Make(explorerWaitLabel, "LabelExplorerWait", panel, 120, 3700, 2040, 285)->hide();
}

void EditingProfileWindow::SetExplorerCaptions() {
  volumeCaption->setText("Volumen");
  muteCheck->setText("Silencio");
  markFirstButton->setText("Marcar posición 1");
  markSecondButton->setText("Marcar posición 2");
  detectBordersButton->setText("Detectar bordes");
  playButton->setText("Reproducir");
  explorerAcceptButton->setText("Aceptar");
  explorerCancelButton->setText("Cancelar");
}

void EditingProfileWindow::WireExplorer() {
  connect(explorerAction, &QAction::triggered, this, &EditingProfileWindow::OpenExplorer);
  connect(markFirstButton, &QPushButton::clicked, this, &EditingProfileWindow::MarkFirstPosition);
  connect(markSecondButton, &QPushButton::clicked, this, &EditingProfileWindow::MarkSecondPosition);
  connect(timeLine, &UnitPicture::MouseUp, this,
          [this](Qt::MouseButton, double x, double) { OnTimeLineClicked(x); });
  connect(volumeBar, &UnitPicture::MouseUp, this,
          [this](Qt::MouseButton, double, double y) { OnVolumeBarClicked(y); });
  connect(framePicture, &UnitPicture::MouseDown, this,
          [this](Qt::MouseButton, double x, double y) { StartCropDrag(x, y); });
  connect(framePicture, &UnitPicture::MouseMove, this, &EditingProfileWindow::DragCrop);
  connect(framePicture, &UnitPicture::MouseUp, this, &EditingProfileWindow::EndCropDrag);
  connect(playButton, &QPushButton::clicked, this, &EditingProfileWindow::PlayExplored);
  connect(detectBordersButton, &QPushButton::clicked, this, &EditingProfileWindow::DetectBorders);
  connect(explorerAcceptButton, &QPushButton::clicked, this, &EditingProfileWindow::AcceptExplorer);
  connect(explorerCancelButton, &QPushButton::clicked, this, &EditingProfileWindow::CancelExplorer);
  connect(auditionTimer, &QTimer::timeout, this, &EditingProfileWindow::OnAuditionTimer);
}

float EditingProfileWindow::Position() const {
  return float(positionMarker->Left + positionMarker->Width);
}

void EditingProfileWindow::PreviewAtPosition() {
  const QString posText = SingleText(Position() * testDuration);
  const ToolWait wait(this);
  if (GrabsFrames()) GrabFrame(posText, false);
  // The window closes, or the explorer was cancelled: nothing more is heard.
  if (wait.Stopped() || explorerToolCancelled) return;
  // Audio is auditioned only when the file has sound, the bar is enabled, mute is off and ffplay
  // is present. The volume is 1 - Top to two decimals, so Top 0.25 gives 0.75.
  if (testHasAudio && volumeBar->isEnabled() && !muteCheck->isChecked() &&
      FileServices::FileExists(FfmpegTools::State().FfplayPath)) {
    const QString volume = SingleText(float(RoundHalfEven(1.0 - volumeMarker->Top, 2)));
    Player::PlayBeside(EditPreview::Audition(testFile, posText, volume), this,
                       &Player::ShowCompanionTrouble);
  }
  // A file without video gets the random wave of OnAuditionTimer instead of a frame.
  if (!testHasVideo && !auditionTimer->isActive()) auditionTimer->start();
}

void EditingProfileWindow::OpenExplorer() {
  if (NeedTestFile()) return;
  const Operation operation = ChosenOperation();
  if (operation == Operation::Trim) {
    // Trim needs a known length, because the marks become seconds through testDuration.
    if (testDuration <= 0) {
      Lang::MsgNoTestDuration();
      return;
    }
    cropRect->hide();
    markFirstButton->show();
    markSecondButton->hide();
    detectBordersButton->hide();
    // Trim mode starts from the range last accepted, which is 0 to 1 after a file is loaded.
    rangeBar->SetGeometry(rangeStart, 0, rangeWidth, 1);
    rangeBar->show();
  } else if (operation == Operation::Crop) {
    // The frame picture is enabled only once a first frame has been grabbed.
    if (!framePicture->isEnabled()) {
      Lang::MsgCannotExtractFrames();
      return;
    }
    cropRect->show();
    markFirstButton->hide();
    markSecondButton->hide();
    detectBordersButton->show();
    rangeBar->hide();
  } else {
    return;
  }
  explorerPanel->show();
  explorerPanel->raise();
  // The menus and main buttons stay off until the panel closes.
  SetSubPanelControlsEnabled(false);
}

void EditingProfileWindow::MarkFirstPosition() {
  markFirstButton->hide();
  markSecondButton->show();
  rangeBar->SetGeometry(Position(), 0, 0, 1);
}

void EditingProfileWindow::MarkSecondPosition() {
  markFirstButton->show();
  markSecondButton->hide();
  const double p = Position();
  // The range keeps a non-negative width whichever mark is later: a first mark at 0.6 and a second
  // at 0.2 give Left 0.2 and width 0.4.
  if (p >= rangeBar->Left) {
    rangeBar->SetGeometry(rangeBar->Left, 0, p - rangeBar->Left, 1);
  } else {
    rangeBar->SetGeometry(p, 0, rangeBar->Left - p, 1);
  }
}

void EditingProfileWindow::OnTimeLineClicked(double x) {
  if (!timeLine->isEnabled()) return;
  // The frame of the new place needs the runner, and its audition would play
  // beside another tool: while one holds it, the marker stays where it is.
  if (!ExplorerRunnerFree()) return;
  x = std::clamp(x, 0.0, 1.0);
  // Setting Left to x - Width puts the marker's right edge, which is the position, at x.
  positionMarker->Left = x - positionMarker->Width;
  positionMarker->Place();
  PreviewAtPosition();
}

void EditingProfileWindow::OnVolumeBarClicked(double y) {
  volumeMarker->Top = std::clamp(y, 0.0, 1.0);
  volumeMarker->Place();
}

void EditingProfileWindow::StartCropDrag(double x, double y) {
  if (!framePicture->isEnabled()) return;
  cropDragging = true;
  cropAnchorX = float(x);
  cropAnchorY = float(y);
  // The anchor is the press point, and DragCrop spans the rectangle from it to the pointer.
  cropRect->SetGeometry(x, y, 0, 0);
}

void EditingProfileWindow::DragCrop(double x, double y) {
  if (!cropDragging) return;
  x = std::clamp(x, 0.0, 1.0);
  y = std::clamp(y, 0.0, 1.0);
  // The min and fabs calls keep the rectangle upright in any drag direction. An anchor at (0.7,
  // 0.2) dragged to (0.3, 0.5) gives left 0.3, top 0.2, width 0.4 and height 0.3.
  cropRect->SetGeometry(std::min(x, double(cropAnchorX)), std::min(y, double(cropAnchorY)),
                        std::fabs(x - cropAnchorX), std::fabs(y - cropAnchorY));
}

void EditingProfileWindow::EndCropDrag() { cropDragging = false; }

void EditingProfileWindow::PlayExplored() {
  if (FfmpegTools::SaidFfplayMissing() || !ExplorerRunnerFree()) return;
  QString params;
  // A visible range bar means trim mode, so the range plays; otherwise the crop plays from the
  // position.
  if (!rangeBar->isHidden()) {
    params =
        EditPreview::PlayRangeOptions(float(rangeBar->Left), float(rangeBar->Width), testDuration);
  } else {
    const EditPreview::Rect crop{float(cropRect->Left), float(cropRect->Top),
                                 float(cropRect->Width), float(cropRect->Height)};
    params = EditPreview::PlayCropOptions(float(positionMarker->Left), float(positionMarker->Width),
                                          testDuration, crop);
  }
  Player::ShowPlayRefusal(Player::PlayFile({testFile}, params));
}

void EditingProfileWindow::DetectBorders() {
  if (FfmpegTools::SaidFfmpegMissing()) return;
  // A detection or frame grab still running answers for itself: this press
  // is dropped quietly, and has found nothing wrong with the file.
  if (!ExplorerRunnerFree()) return;
  const QString posText = SingleText(float(RoundHalfEven(Position() * testDuration, 2)));
  const ToolWait wait(this);
  EditPreview::DetectedBorders found;
  RunExplorerTool(
      [&] { found = EditPreview::DetectBorders(testFile, posText, testWidth, testHeight); });
  // A Busy outcome ends silently, just like a stop or a cancel.
  if (wait.Stopped() || explorerToolCancelled || found.outcome == EditPreview::RunOutcome::Busy)
    return;
  if (found.outcome == EditPreview::RunOutcome::Failed) {
    Lang::MsgDetectEdgesFailed(found.failure);
    return;
  }
  cropRect->SetGeometry(found.rect.left, found.rect.top, found.rect.width, found.rect.height);
}

void EditingProfileWindow::AcceptExplorer() {
  const Operation operation = ChosenOperation();
  if (operation == Operation::Trim) {
    // markFirst showing means no range is half-marked. With markSecond showing, only the start was
    // marked, and RangeTrimTimes is told so.
    const bool endMarked = !markFirstButton->isHidden();
    const EditPreview::TrimTimes times =
        EditPreview::RangeTrimTimes(rangeBar->Left, rangeBar->Width, endMarked, testDuration);
    startPosition->setText(times.start);
    endPositionOption->setChecked(true);
    // The end mode is set on the profile directly as well as on the option.
    Profile().EndMode = TrimEnd::AtPosition;
    endPosition->setText(times.end);
  }
  if (operation == Operation::Crop && cropRect->Width > 0 && cropRect->Height > 0) {
    const QRectF crop(cropRect->Left, cropRect->Top, cropRect->Width, cropRect->Height);
    const EditPreview::CropPixels pixels = EditPreview::RectPixels(crop, testWidth, testHeight);
    cropWidth->setText(pixels.width);
    cropHeight->setText(pixels.height);
    // The boxes now hold pixels, so every unit combo is set to pixels.
    cropWidthUnitCombo->setCurrentIndex(int(SizeUnit::Pixels));
    cropHeightUnitCombo->setCurrentIndex(int(SizeUnit::Pixels));
    cropLeft->setText(pixels.left);
    cropTop->setText(pixels.top);
    cropLeftUnitCombo->setCurrentIndex(int(SizeUnit::Pixels));
    cropTopUnitCombo->setCurrentIndex(int(SizeUnit::Pixels));
  }
  // The range is remembered for the next opening, whatever the operation.
  rangeStart = float(rangeBar->Left);
  rangeWidth = float(rangeBar->Width);
  CancelExplorer();
}

// The explorer's tool runs beneath its panel: the panel says so meanwhile,
// and "Cancelar" stops it.
void EditingProfileWindow::RunExplorerTool(const std::function<void()>& run) {
  // The rollback puts previewToolRuns back when run returns. Because of this, CancelExplorer asks
  // for a stop only while a tool runs, and meanwhile ExplorerRunnerFree drops a busy runner rather
  // than reporting it.
  const QScopedValueRollback<bool> running(previewToolRuns, true);
  // The flag is cleared on each run so that an earlier cancel does not drop this result.
  explorerToolCancelled = false;
  // The wait panel's words, in the window's language.
  explorerWaitLabel->setText(waitLabel->text());
  explorerWaitLabel->show();
  run();
  explorerWaitLabel->hide();
}

void EditingProfileWindow::CancelExplorer() {
  if (previewToolRuns) {
    // Callers test this flag after their run returns and drop the result.
    explorerToolCancelled = true;
    ToolRunner::RequestStop();
  }
  explorerPanel->hide();
  SetSubPanelControlsEnabled(true);
}

void EditingProfileWindow::OnAuditionTimer() {
  // Each tick adds 100. Past 7000 the wave stops, the line goes flat and the count restarts for
  // the next audition.
  auditionElapsed += 100;
  if (auditionElapsed > 7000) {
    auditionTimer->stop();
    DrawFlatLine();
    auditionElapsed = 0;
    return;
  }
  QList<QPointF> points = {{0, 0.5}};
  for (float x = 0.01f; x < 1; x += 0.01f) {
    const double random = QRandomGenerator::global()->generateDouble();
    // Heights fall between 0.2 and 0.8 in steps of 0.001: a random value of 0 gives 0.2, and a
    // value near 1 gives floor(800.99) = 800, so 0.8.
    points.append({x, std::floor(random * 601 + 200) * 0.001});
  }
  points.append({1, 0.5});
  framePicture->DrawLine(points);
}
