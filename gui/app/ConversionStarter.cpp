/*
 * Turns a press of Convert into a conversion run: Convert refuses early while busy or when the
 * start checks fail, builds the command table, plans the inputs, makes a temp folder when needed,
 * then executes a ConversionRun wired to a progress window and to the test question. The table
 * build and the input plan each run inside a scoped wait window that appears only if a tool is
 * actually running. Results pass between steps through State(): the build writes Commands and
 * MultiOutput there, and Convert writes TempDir. Any failure shows its message and ends the
 * attempt.
 */
#include "gui/app/ConversionStarter.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTimer>

#include "core/convert/ConversionRun.h"
#include "core/convert/ConversionState.h"
#include "core/convert/RunInputs.h"
#include "core/frame/DesktopServices.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Player.h"
#include "core/frame/Session.h"
#include "core/ground/Dialogs.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"
#include "gui/convert/InputsFailures.h"
#include "gui/convert/ProgressWindow.h"
#include "gui/formats/CodecViewerWindow.h"
#include "gui/frame/MissingTools.h"
#include "gui/frame/PlayerTroubles.h"
#include "gui/frame/WaitWindow.h"
#include "gui/frame/WorkingFolders.h"

namespace Conversion {

namespace {

// "Yes" to the question of a missing encoder program opens the codec viewer
// over owner, which gives the path as stored, relative when inside the
// program folder.
std::optional<QString> LocateEncoder(QWidget* owner, bool isVideo) {
  const Dialogs::Button answer =
      isVideo ? Lang::AskFindVideoCodecExe() : Lang::AskFindAudioCodecExe();
  // Any answer but Yes gives an empty path, which is kept apart from the no-value result of a
  // codec viewer closed with nothing entered.
  if (answer != Dialogs::Button::Yes) return QString();
  const QString entered =
      CodecViewer::ShowCodecInfo(owner, Session::State().FormatProfilePath, isVideo);
  if (entered.isEmpty()) return std::nullopt;
  return Session::ResolveAppPath(entered);
}

// A progress window for the run, connected both ways.
void ShowProgress(ConversionRun& run) {
  // The form is created without a parent and no pointer to it is kept, so these connections are
  // its only link to the run.
  auto* form = new ProgressWindow;
  form->Load();
  QObject::connect(&run, &ConversionRun::Started, form, &ProgressWindow::ShowStarted);
  QObject::connect(&run, &ConversionRun::InputStarted, form, &ProgressWindow::ShowInput);
  QObject::connect(&run, &ConversionRun::StageStarted, form, &ProgressWindow::ShowStage);
  QObject::connect(&run, &ConversionRun::ConsoleLine, form, &ProgressWindow::ShowConsoleLine);
  QObject::connect(&run, &ConversionRun::InputEnded, form, &ProgressWindow::ShowInputEnded);
  QObject::connect(&run, &ConversionRun::Failed, form, &ProgressWindow::ShowFailure);
  QObject::connect(&run, &ConversionRun::Ended, form, &ProgressWindow::ShowEnded);
  QObject::connect(&run, &ConversionRun::Finished, form, &ProgressWindow::ShowFinished);
  // Stop and force-stop travel the other way, from the window's buttons to the run.
  QObject::connect(form, &ProgressWindow::StopClicked, &run, &ConversionRun::Stop);
  QObject::connect(form, &ProgressWindow::ForceStopClicked, &run, &ConversionRun::ForceStop);
}

// The work before the progress window opens may wait on a tool (ffmpeg telling
// an extension, each joined file probed): once a tool has run a moment, the
// wait window says so, and its close box stops the tool. Work that runs no
// tool, or only asks the user, never shows it.
constexpr int kWaitSignMs = 300;
void ShowWaitWhileToolRuns(WaitWindow& wait) {
  // Parented to the wait window, so the timer goes away when the window's scope ends.
  auto* look = new QTimer(&wait);
  QObject::connect(look, &QTimer::timeout, &wait, [&wait, look] {
    // Idle ticks do nothing; the first tick that finds a tool running stops the timer, so the
    // window is loaded at most once.
    if (ToolRunner::GetState() == ToolRunner::RunState::Idle) return;
    look->stop();
    wait.Load();
  });
  look->start(kWaitSignMs);
}

void AskTestQuestion(const TestResult& result) {
  if (Dialogs::MsgBox(result.Report, {Dialogs::Buttons::YesNo}, Lang::BoxTitle()) !=
      Dialogs::Button::Yes)
    return;
  // A test that produced a folder opens it; otherwise its files are played, and a refusal to play
  // is reported.
  if (!result.Folder.isEmpty())
    DesktopServices::ShellOpen(result.Folder);
  else
    Player::ShowPlayRefusal(Player::PlayFile(result.Files, QString()));
}

}  // namespace

void ShowTableFailure(const TableBuild& build) {
  switch (build.Failure) {
    // None, EncoderNotLocated and Stopped show nothing: success, the user choosing no encoder
    // program, or a stopped build.
    case TableFailure::None:
      break;
    case TableFailure::EncoderNotLocated:
      break;
    case TableFailure::InvalidTestDuration:
      Lang::MsgInvalidTestDuration();
      break;
    case TableFailure::FormatProfileMissing:
      Lang::MsgFormatProfileNotFound(QString());
      break;
    case TableFailure::FormatProfileUnreadable:
      Lang::MsgFormatProfileReadError();
      break;
    case TableFailure::AudioEncoderUnusable:
      Lang::MsgAudioEncodeCmdError();
      break;
    case TableFailure::VideoEncoderUnusable:
      Lang::MsgVideoEncodeCmdError();
      break;
    case TableFailure::NoFileExtension:
      Lang::MsgNoFileExtension();
      break;
    case TableFailure::FfmpegNotFound:
      Lang::MsgFfmpegNotFound();
      break;
    case TableFailure::FfmpegFailed:
      // Only these two cases pass details from the build: the tool's failure text here, the
      // filter's path below.
      Lang::MsgToolFailure(build.FfmpegFailure);
      break;
    case TableFailure::EditProfileMissing:
      Lang::MsgEditProfileNotFound(QString());
      break;
    case TableFailure::EditProfileUnreadable:
      Lang::MsgEditProfileReadError();
      break;
    case TableFailure::AllTracksRemoved:
      Lang::MsgAllTracksRemoved();
      break;
    case TableFailure::FilterUnreadable:
      Lang::MsgFilterReadError(build.FilterPath);
      break;
    case TableFailure::AudioEditUnusable:
      Lang::MsgAudioEditCmdError();
      break;
    case TableFailure::TrimUnusable:
      Lang::MsgTrimCmdError();
      break;
    case TableFailure::FiltersNeedOneFile:
      Lang::MsgFiltersNeedFileOutput();
      break;
    case TableFailure::Stopped:
      break;
  }
}

bool BuildCommandTable(const QString& testTime, QWidget* owner) {
  TableBuild build;
  {
    // The braces close the wait window before any failure message appears.
    WaitWindow wait;
    ShowWaitWhileToolRuns(wait);
    build = BuildTable(State().Choices, testTime,
                       [owner](bool isVideo) { return LocateEncoder(owner, isVideo); });
  }
  // Copied even from a failed build, whenever the build read the format's options.
  if (build.MultiOutput) State().MultiOutput = *build.MultiOutput;
  if (build.Failure != TableFailure::None) {
    ShowTableFailure(build);
    return false;
  }
  State().Commands = build.Table;
  return true;
}

void Convert(const QString& testTime, QAbstractItemView* inputList) {
  // A second press during this conversion is dropped quietly.
  if (State().Running || !ToolRunner::Free(ToolRunner::WhenBusy::Tell)) return;
  const QModelIndex current = inputList ? inputList->currentIndex() : QModelIndex();
  // The current row counts only when it is also selected; otherwise -1, e.g. a focused but
  // unselected row 3 gives -1.
  const int selected =
      current.isValid() && inputList->selectionModel()->isSelected(current) ? current.row() : -1;
  if (FfmpegTools::SaidFfmpegMissing()) return;
  switch (CheckStart(testTime, selected)) {
    case StartRefusal::None:
      break;
    case StartRefusal::NoFiles:
      return Lang::MsgNoFilesInList();
    case StartRefusal::NoOutputPath:
      return Lang::MsgNoOutputPath();
    case StartRefusal::OutputInWorkingFolder:
      return Lang::MsgOutputInWorkingFolder();
    case StartRefusal::NoFileSelectedForTest:
      return Lang::MsgSelectFileForTest();
  }
  // The codec viewer opens over the list's window, or with no owner when no list is given.
  if (!BuildCommandTable(testTime, inputList ? inputList->window() : nullptr)) return;
  RunInputs planned;
  bool stopped = false;
  {
    WaitWindow wait;
    ShowWaitWhileToolRuns(wait);
    planned = PlanInputs(testTime, selected);
    // Read before the scope ends, while the wait window still exists.
    stopped = wait.ToolStopped();
  }
  ShowInputsFailure(planned);
  if (stopped || planned.Failure != InputsFailure::None) return;
  // When the plan tested a different row than the selection, for instance the first file because
  // none was selected, the list is moved to show it.
  if (inputList && planned.TestedRow >= 0 && planned.TestedRow != selected)
    inputList->setCurrentIndex(inputList->model()->index(planned.TestedRow, 0));
  if (NeedsTempFolder(testTime)) {
    State().TempDir = Session::CreateTempFolderOrSay();
    // An empty path means no folder was made, and the conversion does not start.
    if (State().TempDir.isEmpty()) return;
  }
  ConversionRun run(testTime, planned.Inputs, planned.Shown);
  ShowProgress(run);
  // Connected to a free function, so the question stays tied only to the run.
  QObject::connect(&run, &ConversionRun::TestFinished, &AskTestQuestion);
  run.Execute();
}

}  // namespace Conversion
