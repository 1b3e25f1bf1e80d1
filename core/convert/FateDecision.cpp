#include "core/convert/FateDecision.h"

namespace Conversion {

namespace {

FileFate Kept(KeptReason reason) { return {FileAction::Kept, reason}; }

// Why the output cannot stand for sources read whole; None when it can.
KeptReason OutputUnfit(OutputState output) {
  if (output == OutputState::Changed) return KeptReason::OutputChanged;
  if (output == OutputState::OnlyLastPicture) return KeptReason::OnlyLastPicture;
  if (output == OutputState::HeaderShort) return KeptReason::HeaderShort;
  return KeptReason::None;
}

// A file that took a source's name stays whatever was read of it; a source
// read short is named by the shortfall's own row.
FileFate SourceFate(const SourceFacts& source, OutputState output) {
  if (!source.There) return {};
  if (source.Changed) return Kept(KeptReason::Changed);
  switch (source.Verdict) {
    case ReadVerdict::Whole:
      if (OutputUnfit(output) != KeptReason::None) return Kept(OutputUnfit(output));
      return output == OutputState::Empty ? FileFate{} : FileFate{FileAction::Goes};
    case ReadVerdict::Unknown:
      return Kept(KeptReason::ReadUnknown);
    case ReadVerdict::Damaged:
      return Kept(KeptReason::Damaged);
    case ReadVerdict::Partly:
      break;
  }
  return {};
}

ReadVerdict Gravest(const QList<SourceFacts>& sources) {
  if (sources.isEmpty()) return ReadVerdict::Unknown;
  SourceVerdict gravest;
  for (const SourceFacts& source : sources) gravest = Graver(gravest, {source.Verdict});
  return gravest.Kind;
}

// A file that took the name asked for, or was written to, while the input
// was converted is not the one the user chose to replace; a freed name is
// taken by an output that may stand for its sources.
FileFate OlderFate(const FateFacts& facts) {
  const ReadVerdict verdict = Gravest(facts.Sources);
  const bool inTheWay = facts.Older == OlderFile::There || facts.Older == OlderFile::Changed;
  if (facts.Older == OlderFile::None || verdict == ReadVerdict::Partly) return {};
  if (facts.Output == OutputState::Empty) return {};
  if (facts.Older == OlderFile::Changed) return Kept(KeptReason::Changed);
  if (verdict == ReadVerdict::Whole) {
    if (OutputUnfit(facts.Output) == KeptReason::None) return {FileAction::Goes};
    return inTheWay ? Kept(OutputUnfit(facts.Output)) : FileFate{};
  }
  if (!inTheWay) return {};
  return Kept(verdict == ReadVerdict::Damaged ? KeptReason::SourceDamaged
                                              : KeptReason::NewFileUnknown);
}

}  // namespace

FateDecision DecideFate(const FateFacts& facts) {
  FateDecision decision;
  for (const SourceFacts& source : facts.Sources)
    decision.Sources << (facts.DeleteAsked ? SourceFate(source, facts.Output) : FileFate{});
  if (facts.ReplaceAsked) decision.Older = OlderFate(facts);
  return decision;
}

}  // namespace Conversion
