#include "core/convert/ConversionRun.h"

#include <QFileInfo>
#include <optional>

#include "core/convert/CommandTable.h"
#include "core/convert/ConversionState.h"
#include "core/convert/InputRecord.h"
#include "core/convert/InputStaging.h"
#include "core/convert/OutputReadback.h"
#include "core/convert/RunPort.h"
#include "core/convert/SourceFate.h"
#include "core/convert/SourceJudgement.h"
#include "core/convert/StepRunner.h"
#include "core/convert/TestReport.h"
#include "core/frame/FfmpegReport.h"
#include "core/frame/FfmpegReportLog.h"
#include "core/frame/FfmpegValues.h"
#include "core/frame/Session.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/FileServices.h"
#include "core/ground/ToolRunner.h"
#include "core/lang/Lang.h"

namespace Conversion {

void ClearCommands() { State().Commands = CommandTable(); }

void ClearRun() {
  ClearCommands();
  State().Errors.clear();
  FileServices::DeleteFolder(State().TempDir);
  State().TempDir.clear();
}

namespace {

constexpr int KeptOutput = 4096;

}  // namespace

// The batch of inputs the run works through, one after another: each staged
// in a fresh record, its steps run, its sources judged and the finishing
// options applied; what happens is told through the run's signals.
class ConversionRun::Batch : public RunPort {
 public:
  Batch(ConversionRun& run, const QString& testTime, QList<QStringList> inputs,
        QStringList displayed)
      : run_(run),
        testTime_(testTime),
        test_(!testTime.isEmpty()),
        inputs_(std::move(inputs)),
        displayed_(std::move(displayed)) {}

  void Execute();

  bool StopRequested() const override { return run_.stopRequested_; }
  bool ForcedStop() const override { return run_.forcedStop_; }
  ToolRunner::RunOutcome RunTool(const CommandLine::Command& command, bool pipe,
                                 const ToolRunner::ChunkSink& sink = {}) override {
    return RunFollowed(command, pipe, sink, {});
  }
  FfmpegReport::Log& Log() override { return *log_; }
  ReportedRun RunReported(const CommandLine::Command& command) override;
  void StageStarted(const QString& caption, bool stopEnabled) override {
    emit run_.StageStarted(caption, stopEnabled);
  }
  void AddError(const FailedStep& error) override;
  // The running tool reads no input: "q" cannot reach it.
  bool RunsWithoutPipe() const { return withoutPipe_; }

 private:
  ToolRunner::RunOutcome RunFollowed(const CommandLine::Command& command, bool pipe,
                                     const ToolRunner::ChunkSink& sink,
                                     const ToolRunner::FollowWork& follow);
  void Start();
  void RunInput(int i);
  void End();
  TestResult TestReport() const;

  ConversionRun& run_;
  const QString testTime_;
  const bool test_;
  const QList<QStringList> inputs_;
  const QStringList displayed_;  // the path shown for each input
  int failures_ = 0;
  std::optional<FfmpegReport::Log> log_;  // where ffmpeg reports each step
  std::optional<SourceFate> fate_;        // the finishing options over the run
  InputRecord input_;                     // the current input, then the last one
  bool withoutPipe_ = false;
};

void ConversionRun::Batch::Execute() {
  Start();
  for (int i = 0; i < inputs_.size() && !run_.stopRequested_; ++i) RunInput(i);
  End();
}

void ConversionRun::Batch::Start() {
  run_.stopRequested_ = false;
  run_.forcedStop_ = false;
  fate_.emplace(*this);
  log_.emplace(FfmpegReport::VerboseLevel);
  State().Running = true;
  State().Errors.clear();
  emit run_.Started();
}

void ConversionRun::Batch::RunInput(int i) {
  input_ =
      FreshInput(i, RunJoinsAllFiles() ? Lang::TxtAllFiles() : displayed_.value(i), inputs_.at(i));
  emit run_.InputStarted(i, int(inputs_.size()), input_.File);
  PlaceOutput(input_, test_);
  if (!test_) NoteStagedFiles(input_);
  StepRunner(*this, input_, test_).Run();
  DeleteEncodedTracks();
  if (!input_.Failed() && !run_.stopRequested_ && !test_) {
    // The output is as ffmpeg finished it: a stop from here on ends only the reading.
    input_.OutputFinished = true;
    const OutputMode mode = State().Choices.OutputMode;
    const QStringList sources = SourcesOfOutput(input_, mode, Session::Files());
    const bool verdictNeeded = fate_->VerdictNeeded(input_);
    SourceJudgement(*this, input_, {sources, mode == OutputJoined, verdictNeeded}).Judge();
    if (verdictNeeded && !input_.Failed() && !run_.stopRequested_)
      input_.Header = ReadBackOutput(*this, input_, sources);
  }
  if (input_.Failed() && !run_.stopRequested_)
    AddError(FailureRow(input_, !test_ && fate_->VerdictNeeded(input_)));
  if (input_.Failed() || (run_.stopRequested_ && !input_.OutputFinished))
    RemovePartialOutput(input_);
  if (!test_ && !input_.Failed() && !run_.stopRequested_) fate_->Finish(input_);
  emit run_.InputEnded();
}

// The report is read while ffmpeg writes it, a piece at a time between the
// window's events, so that a long one (a damaged source whose decoder warns
// at every packet) never stops the window when the step ends.
RunPort::ReportedRun ConversionRun::Batch::RunReported(const CommandLine::Command& command) {
  FfmpegReport::Follower report = log_->Follow();
  ReportedRun reported{RunFollowed(command, true, {}, [&report] { return report.ReadPiece(); }),
                       std::nullopt};
  if (!reported.ran.stopped) reported.read = report.Finish();
  return reported;
}

// Every ffmpeg step gets an input pipe, so that "Detener" reaches it. The
// temporary folder is the working folder: two-pass log files land there.
ToolRunner::RunOutcome ConversionRun::Batch::RunFollowed(const CommandLine::Command& command,
                                                         bool pipe,
                                                         const ToolRunner::ChunkSink& sink,
                                                         const ToolRunner::FollowWork& follow) {
  withoutPipe_ = !pipe;
  const ToolRunner::RunOutcome outcome =
      ToolRunner::RunCaptured({.pipeline = {command},
                               .workDir = State().TempDir,
                               .withStdin = pipe,
                               .show =
                                   [this](const ConsoleText::BoxUpdate& update) {
                                     if (update.action == ConsoleText::BoxUpdate::Replace)
                                       emit run_.ConsoleLine(FfmpegReport::WithoutLevelTag(
                                           ConsoleText::LastLine(update.text)));
                                   },
                               .displayMode = ConsoleText::Display::ReplaceByVisibleChunk,
                               .maxKeep = KeptOutput,
                               .sink = sink,
                               .follow = follow});
  // The program closing ended the tool: the run stops as "Detener" stops it.
  // A tool of something else still running ends the run there too, as
  // stopped, for nothing failed.
  if (ToolRunner::Closing() || outcome.result == ToolRunner::RunResult::Busy)
    run_.stopRequested_ = true;
  withoutPipe_ = false;
  return outcome;
}

void ConversionRun::Batch::AddError(const FailedStep& error) {
  State().Errors.append(error);
  ++failures_;
  emit run_.Failed(error, failures_);
}

// The reports' folder goes before the run tells its end, the window
// answering while the file system frees the last report.
void ConversionRun::Batch::End() {
  log_->Remove();
  log_.reset();
  const bool stopped = run_.stopRequested_;
  State().Running = false;
  run_.stopRequested_ = false;
  emit run_.Ended(stopped);
  if (test_ && !stopped && failures_ == 0) emit run_.TestFinished(TestReport());
  emit run_.Finished(State().Errors);
}

TestResult ConversionRun::Batch::TestReport() const {
  if (State().MultiOutput) {
    const QString folder = QFileInfo(input_.Output).path();
    return {TestReportText(FileServices::FolderSize(folder), 0, Lang::TxtViewFilesQuestion()),
            folder,
            {}};
  }
  if (State().Commands.Kind(TableRow::Output) == StageKind::MoveTracks) {
    qint64 bytes = 0;
    for (const QString& track : input_.Moved) bytes += FileServices::FileSize(track);
    return {TestReportText(bytes, 0, Lang::TxtPlayFileQuestion()),
            QString(),
            {input_.Moved.value(0), input_.Moved.value(1)}};
  }
  // The rate is of what the test wrote: a file shorter than the time asked
  // for gives fewer seconds.
  const double seconds =
      input_.OutputSeconds.value_or(FfmpegValues::TimeToSeconds(testTime_).toDouble());
  return {
      TestReportText(FileServices::FileSize(input_.Output), seconds, Lang::TxtPlayFileQuestion()),
      QString(),
      {input_.Output}};
}

ConversionRun::ConversionRun(const QString& testTime, QList<QStringList> inputs, QStringList shown,
                             QObject* parent)
    : QObject(parent),
      batch_(std::make_unique<Batch>(*this, testTime, std::move(inputs), std::move(shown))) {}

ConversionRun::~ConversionRun() = default;

void ConversionRun::Execute() { batch_->Execute(); }

// The stop flag is set first, so that the run reads the step that "q" ends as
// stopped. A tool that only reads (ffprobe through a source) has no input for
// "q", and leaves nothing unfinished: it is ended.
void ConversionRun::Stop() {
  stopRequested_ = true;
  if (batch_->RunsWithoutPipe())
    ToolRunner::RequestStop();
  else
    ToolRunner::SendInput("q", ToolRunner::InputEnd::LineEnd);
}

void ConversionRun::ForceStop() {
  stopRequested_ = true;
  forcedStop_ = true;
  ToolRunner::RequestStop();
}

}  // namespace Conversion
