#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/convert/InputRecord.h"
#include "core/convert/RunPort.h"
#include "core/convert/SourceReach.h"

namespace Conversion {

// The judgement of an input's sources once its steps ended well: how far
// ffmpeg read each one, by what the steps tell and, where they cannot tell,
// by a reading of the file alone. The verdicts go into the input's record; a
// source read short of what its container states is listed with what was
// read, and an input ffmpeg could not read to its end fails unless a source
// read short explains it.
class SourceJudgement {
 public:
  // verdictNeeded: the finishing options will act on the sources or on an
  // older file, so that a source the steps leave unknown is read alone.
  SourceJudgement(RunPort& run, InputRecord& input, bool verdictNeeded)
      : run_(run), input_(input), verdictNeeded_(verdictNeeded) {}

  void Judge();

 private:
  void JudgeDamageOnly(const QStringList& sources);
  bool JudgeReach(const QStringList& sources);
  QList<SourceVerdict> JudgeSources(const QStringList& sources);
  SourceVerdict JudgeSteps(int place);
  SourceReading ReadAlone(const QString& file, const QList<int>& streams = {});
  void JudgeJoin(const QList<SourceReading>& readings);
  void ReportPartlyRead(const QString& file, double read, double length);

  RunPort& run_;
  InputRecord& input_;
  const bool verdictNeeded_;
};

}  // namespace Conversion
