#include "core/convert/SourceJudgement.h"

#include "core/convert/ConversionState.h"
#include "core/frame/FfmpegTools.h"
#include "core/lang/Lang.h"

namespace Conversion {

// A source went whole into the output when ffmpeg got to its end: what the
// steps themselves got through for a file converted alone, a reading of each
// file alone where several make one output (the steps' time tells of their
// sum, and the concat demuxer counts a cut file at the length its container
// claims). A source read short of what its container states is listed with
// what was read; the output stays, as ffmpeg wrote it. Where the options ask
// for a part or a new pace, only damage met on the way tells.
void SourceJudgement::Judge() {
  const QStringList sources = SourcesOfOutput(input_);
  bool readShort = false;
  if (input_.Reach.StandsAside()) {
    JudgeDamageOnly(sources);
  } else if (!sources.isEmpty()) {
    readShort = JudgeReach(sources);
    if (run_.StopRequested()) return;
  }
  // A cut source is why ffmpeg could not read on; without one the step failed.
  if (input_.Unread && !readShort) {
    input_.Failure = InputFailure::StepFailed;
    input_.FailedCommand = input_.Unread->Command;
    input_.Capture = input_.Unread->Console;
    input_.Stage = input_.Unread->Stage;
  }
}

// The output's length tells nothing of its sources': only damage met in them does.
void SourceJudgement::JudgeDamageOnly(const QStringList& sources) {
  for (const QString& source : sources)
    if (input_.Reach.Damaged(int(input_.Files.indexOf(source))))
      input_.Verdicts.Each.insert(source, ReadVerdict::Damaged);
}

// Each source judged by how far it was read; true when one was read short.
bool SourceJudgement::JudgeReach(const QStringList& sources) {
  const QList<SourceVerdict> judged = JudgeSources(sources);
  if (run_.StopRequested()) return false;
  bool readShort = false;
  for (int k = 0; k < sources.size(); ++k) {
    input_.Verdicts.Each.insert(sources[k], judged[k].Kind);
    readShort = readShort || judged[k].Kind == ReadVerdict::Partly;
  }
  if (!input_.Unread || readShort)
    for (int k = 0; k < sources.size(); ++k)
      if (judged[k].Kind == ReadVerdict::Partly)
        ReportPartlyRead(sources[k], judged[k].Read, judged[k].Length);
  return readShort;
}

// One file made the output: the steps tell how far they got through it.
// Several: each is read alone, and a join must hold what they hold.
QList<SourceVerdict> SourceJudgement::JudgeSources(const QStringList& sources) {
  if (State().Choices.OutputMode != OutputJoined && sources.size() == 1)
    return {
        JudgeSteps(State().Choices.OutputMode == OutputOneFile ? input_.InputsRead.first() : 0)};
  QList<SourceReading> readings;
  for (const QString& source : sources) {
    if (run_.StopRequested()) return {};
    readings << ReadAlone(source);
  }
  QList<SourceVerdict> judged;
  for (int k = 0; k < sources.size(); ++k) {
    judged << JudgeAlone(readings[k]);
    // The step's decoders may meet damage that a reading alone, which
    // decodes nothing, cannot.
    if (input_.Reach.Damaged(int(input_.Files.indexOf(sources[k]))))
      judged.last() = Graver(judged.last(), {ReadVerdict::Damaged});
  }
  if (State().Choices.OutputMode == OutputJoined && !input_.Unread) JudgeJoin(readings);
  return judged;
}

// What the steps that read the source tell of it. A step whose reading
// leaves it unknown (no stated length, or one of more than it took) is
// checked against a reading of the same streams alone, but only where the
// verdict is needed: the source is to go, or an older file to give way.
SourceVerdict SourceJudgement::JudgeSteps(int place) {
  const QList<SourceReading> readings = input_.Reach.Source(place);
  if (readings.isEmpty()) return {ReadVerdict::Unknown};
  SourceVerdict gravest;
  for (const SourceReading& reading : readings) {
    SourceVerdict verdict = Conversion::Judge(reading);
    if (verdict.Kind == ReadVerdict::Unknown && verdictNeeded_ && reading.Read) {
      verdict = JudgeAgainst(reading, ReadAlone(input_.Files.value(place), reading.Streams));
      if (run_.StopRequested()) return {ReadVerdict::Unknown};
    }
    gravest = Graver(gravest, verdict);
  }
  return gravest;
}

// ffmpeg reads the file alone, copying it to nothing, as far as it can.
SourceReading SourceJudgement::ReadAlone(const QString& file, const QList<int>& streams) {
  CommandLine::Command command = ReadAloneCommand(FfmpegTools::State().FfmpegPath, file, streams);
  run_.Log().Attach(command, true);
  QString console;
  int exitCode = 0;
  const ToolRunner::RunResult result = run_.RunTool(command, true, console, exitCode);
  const std::optional<FfmpegReport::Reading> read = run_.Log().Read();
  // A file renamed over the source since it was staged is not what the steps read.
  if (result != ToolRunner::RunResult::Ran || !read || !input_.Staged.Unchanged(file)) return {};
  const SourceReading reading = ReadingOf(*read, 0);
  // Subtitles alone are no stream the null muxer takes: ffmpeg refuses them.
  if (!reading.Timed) return reading;
  if (exitCode != 0 || !read->Report.Summarised()) return {};
  return reading;
}

// The joined output must hold what its files hold, as far as ffmpeg reads
// each alone: one that holds less lost a file or part of one on the way, and
// one that holds more has put them at places they do not hold (a file whose
// clock starts hours later leaves a gap): no source goes. Nor does any where
// the join met damage that no file's reading alone tells of (a FLAC reader
// skips frames without a word, and only the sound the join decoded shows
// it): which file lacks a part is not known.
void SourceJudgement::JudgeJoin(const QList<SourceReading>& readings) {
  bool told = false;
  for (const SourceReading& reading : readings)
    told = told || JudgeAlone(reading).Kind != ReadVerdict::Whole;
  SourceReading joined;
  joined.Read = input_.Reach.Reached();
  joined.Length = 0.0;
  for (const SourceReading& reading : readings) {
    if (!reading.Timed) continue;
    if (!reading.Read) {
      input_.Verdicts.Joined = ReadVerdict::Unknown;
      return;
    }
    *joined.Length += *reading.Read;
    joined.Tolerance += reading.Tolerance;
  }
  const SourceVerdict verdict = Conversion::Judge(joined);
  ReadVerdict& kind = input_.Verdicts.Joined;
  kind = verdict.Kind;
  if (kind == ReadVerdict::Partly) ReportPartlyRead(input_.File, verdict.Read, verdict.Length);
  if (kind == ReadVerdict::Whole && joined.Read && *joined.Read > *joined.Length + joined.Tolerance)
    kind = ReadVerdict::Unknown;
  if (kind == ReadVerdict::Whole && input_.Reach.Damaged(0) && !told) kind = ReadVerdict::Damaged;
}

void SourceJudgement::ReportPartlyRead(const QString& file, double read, double length) {
  FailedStep partly;
  partly.File = file;
  partly.Stage = input_.Stage;
  partly.Description = Lang::TxtPartlyRead(read, length);
  partly.Command = input_.LastCommand;
  partly.Console = input_.LastConsole;
  run_.AddError(partly);
}

}  // namespace Conversion
