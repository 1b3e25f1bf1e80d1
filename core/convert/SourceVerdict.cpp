#include "core/convert/SourceVerdict.h"

#include <algorithm>

namespace Conversion {

namespace {

// Of a file of a join: the pictures a decoder may hold back (the last and up
// to four held for reordering), and the packets of sound a decoder may make
// no frame of (a priming packet) or a join drop where two files meet.
constexpr int FewJoinedPictures = 5;
constexpr int FewJoinedPackets = 2;

// Where the output was to end in the source: at the end asked, or at the
// source's end where that comes first; nothing where the source's length is
// not known.
std::optional<double> EndAsked(const SourceReading& reading) {
  if (!reading.Length) return std::nullopt;
  return reading.Until ? std::min(*reading.Until, *reading.Length) : *reading.Length;
}

}  // namespace

SourceVerdict Judge(const SourceReading& reading) {
  const std::optional<double> end = EndAsked(reading);
  const bool known = reading.Timed && reading.Read && end;
  const double read = reading.From + reading.Read.value_or(0);
  if (known && reading.Stated && read < *end - reading.Tolerance)
    return {ReadVerdict::Partly, read, *end};
  if (reading.Damaged || reading.IndexInDoubt) return {ReadVerdict::Damaged};
  if (!reading.Timed) return {};
  if (known && read >= *end - reading.Tolerance) return {};
  return {ReadVerdict::Unknown};
}

SourceVerdict JudgeAgainst(const SourceReading& step, const SourceReading& alone) {
  if (alone.Damaged || alone.IndexInDoubt) return {ReadVerdict::Damaged};
  if (!alone.Timed) return Judge(step);
  if (!step.Read || !alone.Read) return {ReadVerdict::Unknown};
  const double tolerance = std::max(step.Tolerance, alone.Tolerance);
  const double read = step.From + *step.Read;
  const double held = step.Until ? std::min(*step.Until, *alone.Read) : *alone.Read;
  if (read < held - tolerance) return {ReadVerdict::Partly, read, held};
  return {};
}

SourceVerdict JudgeAlone(const SourceReading& alone) {
  const SourceVerdict verdict = Judge(alone);
  const std::optional<double>& sound = alone.Took.SoundSeconds;
  if (verdict.Kind == ReadVerdict::Whole && !alone.Took.Pictures && sound && alone.Length &&
      alone.Stated && *sound < *alone.Length - alone.Tolerance)
    return {ReadVerdict::Damaged};
  if (verdict.Kind != ReadVerdict::Unknown || !alone.Read) return verdict;
  return {};
}

SourceVerdict Graver(const SourceVerdict& a, const SourceVerdict& b) {
  const auto gravity = [](ReadVerdict kind) {
    switch (kind) {
      case ReadVerdict::Whole:
        return 0;
      case ReadVerdict::Unknown:
        return 1;
      case ReadVerdict::Damaged:
        return 2;
      case ReadVerdict::Partly:
        return 3;
    }
    return 0;
  };
  return gravity(b.Kind) > gravity(a.Kind) ? b : a;
}

JoinVerdict JudgeJoinAgainstFiles(const SourceReading& joined, const QList<SourceReading>& files) {
  double length = 0, placed = 0, tolerance = 0, sound = 0, soundAllowance = 0;
  qint64 pictures = 0, packets = 0;
  int timed = 0;
  for (const SourceReading& file : files) {
    if (!file.Timed) continue;
    if (!file.Read) return {ReadVerdict::Unknown};
    ++timed;
    length += *file.Read;
    // The concat demuxer puts the next file where a cut one's container
    // says it ends: what it lost is a gap of its own, listed with it.
    placed += file.Stated && file.Length ? std::max(*file.Read, *file.Length) : *file.Read;
    tolerance += file.Tolerance;
    pictures += file.Took.Pictures.value_or(0);
    packets += file.Took.SoundPackets.value_or(0);
    sound += file.Took.SoundSeconds.value_or(0);
    if (file.Took.SoundSeconds && file.Took.SoundPackets.value_or(0) > 0)
      soundAllowance +=
          FewJoinedPackets * *file.Took.SoundSeconds / double(*file.Took.SoundPackets);
  }
  const StreamAmounts& took = joined.Took;
  if (joined.Read && *joined.Read < length - tolerance)
    return {ReadVerdict::Partly, JoinLack::Time, *joined.Read, length};
  if (took.Pictures && *took.Pictures < pictures - FewJoinedPictures * timed)
    return {ReadVerdict::Partly, JoinLack::Pictures, double(*took.Pictures), double(pictures)};
  // A graph made its sound from its files' decoded, resampled and, where a
  // file lacks sound, from silence: only its length compares.
  if (took.FromGraph && took.SoundSeconds && *took.SoundSeconds < length - tolerance)
    return {ReadVerdict::Partly, JoinLack::SoundSeconds, *took.SoundSeconds, length};
  // Sound decoded compares in time: packets an edit list hides, or a
  // priming packet, decode to nothing. Each file may lose its own few
  // packets where it meets the next, and no more.
  if (ComparesSoundInTime(joined, files)) {
    if (*took.SoundSeconds < sound - soundAllowance)
      return {ReadVerdict::Partly, JoinLack::SoundSeconds, *took.SoundSeconds, sound};
  } else if (!took.FromGraph && took.SoundPackets &&
             *took.SoundPackets < packets - FewJoinedPackets * timed)
    return {ReadVerdict::Partly, JoinLack::SoundPackets, double(*took.SoundPackets),
            double(packets)};
  if (!joined.Read) return {ReadVerdict::Unknown};
  if (*joined.Read > placed + tolerance)
    return {ReadVerdict::Unknown, JoinLack::Gap, *joined.Read, placed};
  return {};
}

bool ComparesSoundInTime(const SourceReading& joined, const QList<SourceReading>& files) {
  if (joined.Took.FromGraph || !joined.Took.SoundSeconds) return false;
  return std::all_of(files.begin(), files.end(), [](const SourceReading& file) {
    return !file.Timed || file.Took.SoundSeconds || !file.Took.SoundPackets;
  });
}

ReadVerdict SourceVerdicts::Of(const QString& source) const {
  const ReadVerdict own = Each.value(source, ReadVerdict::Unknown);
  return own == ReadVerdict::Whole ? Joined : own;
}

ReadVerdict SourceVerdicts::Gravest(const QStringList& sources) const {
  if (sources.isEmpty()) return ReadVerdict::Unknown;
  SourceVerdict gravest;
  for (const QString& source : sources) gravest = Graver(gravest, {Of(source)});
  return gravest.Kind;
}

}  // namespace Conversion
