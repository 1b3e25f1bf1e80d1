#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/convert/InputRecord.h"
#include "core/convert/RunPort.h"
#include "core/convert/StepCommand.h"

namespace Conversion {

// The steps of one input, stage by stage: the track stages, then the stage
// that joins the tracks or the one that converts the input, each step a row
// of the command table. What they did goes into the input's record; a step
// that fails ends the input, and a stop ends it after the running step.
class StepRunner {
 public:
  // test: the run is a test, whose output goes into its temporary folder.
  StepRunner(RunPort& run, InputRecord& input, bool test) : run_(run), input_(input), test_(test) {}

  void Run();

 private:
  bool StageMayRun(int row) const;
  void RunTrackStages();
  void RunFfmpegStage(int row, const QString& caption, QStringList& source, const QString& output);
  void RunEncodingStage(int row, const QString& caption, QStringList& source, const QString& output,
                        const QString& secondPassOutput);
  void RunJoiningStage();
  void RunConvertingStages();
  bool RunRow(int row, const QStringList& inputs, const QString& output);
  void NoteStepDone(int row, const StepCommand& step, const QStringList& inputs,
                    const std::optional<FfmpegReport::Reading>& read, bool judged);
  bool WritesTheOutput(int row) const;
  bool SeeksBlindly(const QString& input);
  bool WritesOneFile() const;
  bool MakeOutputFile();
  void NameTheOutput();
  void NoteWrittenOutput();
  void NoteInputsRead(const StepCommand& step, bool isEncoder, const QStringList& inputs,
                      const QList<int>& takenInputs);
  QString OutputForFfmpeg() const;
  bool OutputExists(const QString& output, bool numbered) const;
  void SetStage(const QString& caption, bool stopEnabled);

  RunPort& run_;
  InputRecord& input_;
  const bool test_;
  QString planned_;  // the output's name, the first free when its steps began
};

}  // namespace Conversion
