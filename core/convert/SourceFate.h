#pragma once

#include <QString>
#include <QStringList>

#include "core/convert/FateDecision.h"
#include "core/convert/InputRecord.h"
#include "core/convert/RunPort.h"

namespace Conversion {

// What becomes of the sources of each input that ended well, and of an older
// file whose name its output wanted, as the finishing options ask and as the
// verdicts on the sources allow: what is known of the files is gathered
// once, DecideFate decides, and the moves carry it out. A file that stays
// against an option's asking is listed with the failures. One for the whole
// run: it keeps what the run wrote, which no older file's replacement takes.
class SourceFate {
 public:
  explicit SourceFate(RunPort& run) : run_(run) {}

  // The finishing options will act on the input's sources or an older file.
  bool VerdictNeeded(const InputRecord& input) const;
  // The sources to the trash, the older file given way to, as far as the
  // verdicts allow.
  void Finish(const InputRecord& input);

 private:
  FateFacts Facts(const InputRecord& input, const QStringList& read) const;
  OlderFile OlderFileState(const InputRecord& input) const;
  void TrashWholeSources(const InputRecord& input, const QStringList& read,
                         const FateDecision& decision);
  void ReportUnreadSources(const InputRecord& input, const QStringList& read);
  void ReplaceOlderFile(const InputRecord& input, const FileFate& older);
  QStringList ProtectedFiles(int place) const;
  void ReportKept(const InputRecord& input, const QString& file, const QString& option,
                  const QString& description);

  RunPort& run_;
  QStringList runOutputs_;  // what the run's earlier inputs wrote, under their final names
};

}  // namespace Conversion
