#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "core/convert/AviStreams.h"
#include "core/convert/InputRecord.h"
#include "core/convert/RunPort.h"
#include "core/convert/SourceReach.h"
#include "core/convert/SourceVerdict.h"

namespace Conversion {

// The judgement of an input's sources once its steps ended well: how far
// ffmpeg read each one, by what the steps tell and, where they cannot tell,
// by a reading of the file alone. The verdicts go into the input's record; a
// source read short of what its container states is listed with what was
// read, and an input ffmpeg could not read to its end fails unless a source
// read short explains it.
class SourceJudgement {
 public:
  // What is judged: the output's sources (SourcesOfOutput), whether they
  // were joined into it, and whether the verdict is needed: the finishing
  // options will act on the sources or on an older file, so that a source
  // the steps leave unknown is read alone.
  struct Scope {
    QStringList Sources;
    bool Joined = false;
    bool VerdictNeeded = false;
  };

  SourceJudgement(RunPort& run, InputRecord& input, Scope scope)
      : run_(run), input_(input), scope_(std::move(scope)) {}

  void Judge();

 private:
  void JudgeDamageOnly();
  bool JudgeEnds();
  bool HoldsPastTheEndAsked(const QString& source);
  std::optional<bool> EndsCut(const QString& source);
  bool JudgeTrimmedJoin();
  void JudgeTrimmedJoinedOutput(const QList<SourceReading>& readings);
  bool JoinMetDamageOfNoFile(bool soundJudged) const;
  bool DamageLaidOnFiles();
  bool JudgeReach();
  QList<SourceVerdict> JudgeSources(QList<SourceReading>& readings);
  SourceVerdict JudgeSteps(int place);
  SourceVerdict JudgeFileEnd(const QString& file, const SourceReading& step);
  // An AVI's verdict, and where its packets were read, the time between its last pictures.
  struct AviCheck {
    AviStreams::Verdict Kind = AviStreams::Verdict::Unknown;
    std::optional<double> PictureInterval;
  };
  AviCheck AviRead(const QString& file, const QList<SourceReading>& readings);
  void HoldToSamplesCounted(const QString& file, SourceReading& reading);
  SourceVerdict DecodedAlone(const QString& file, SourceReading& reading);
  SourceReading ReadAlone(const QString& file, const QList<int>& streams = {},
                          AloneDecoding decoding = AloneDecoding::Nothing);
  void JudgeJoinedOutput(const QList<SourceReading>& readings);
  JoinVerdict JudgeAgainstPicturesShown(const SourceReading& joined, QList<SourceReading> readings,
                                        const JoinVerdict& first);
  void JudgeEachJoined(const QList<SourceReading>& readings);
  void ReportJoinLack(const QString& file, const JoinVerdict& verdict);
  void ReportLack(const QString& file, const QString& description);

  RunPort& run_;
  InputRecord& input_;
  const Scope scope_;
  QHash<QString, std::optional<bool>> endsCut_;  // by source, once each is looked at
};

}  // namespace Conversion
