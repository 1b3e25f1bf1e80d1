#pragma once

#include <QString>
#include <optional>

#include "core/convert/FailedStep.h"
#include "core/frame/FfmpegReportLog.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ToolRunner.h"

namespace Conversion {

// The conversion run as the pieces that work on one of its inputs reach it:
// its stop requests, its tool runner and ffmpeg's report, and what it tells.
class RunPort {
 public:
  virtual ~RunPort() = default;

  // A stop was asked for, or the tools can run no more.
  virtual bool StopRequested() const = 0;
  // The stop killed the running tool, leaving its output cut.
  virtual bool ForcedStop() const = 0;
  // Runs one step's tool, telling its status line as it changes, and returns
  // how it ended, with its console. pipe: the tool gets an input pipe and its
  // console is read as ffmpeg's. sink, when set, sees the whole output.
  virtual ToolRunner::RunOutcome RunTool(const CommandLine::Command& command, bool pipe,
                                         const ToolRunner::ChunkSink& sink = {}) = 0;
  // Where ffmpeg reports each step.
  virtual FfmpegReport::Log& Log() = 0;
  // Runs an ffmpeg step with an input pipe, as RunTool does, whose report
  // Log() has attached; the report is read as ffmpeg writes it. read: what
  // it says; nothing when it cannot be read, or the run was stopped before
  // it was read to its end.
  struct ReportedRun {
    ToolRunner::RunOutcome ran;
    std::optional<FfmpegReport::Reading> read;
  };
  virtual ReportedRun RunReported(const CommandLine::Command& command) = 0;
  // A stage begins; stopEnabled says whether "Detener" may reach its tool.
  virtual void StageStarted(const QString& caption, bool stopEnabled) = 0;
  // A row of the error table.
  virtual void AddError(const FailedStep& error) = 0;
};

}  // namespace Conversion
