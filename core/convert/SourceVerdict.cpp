#include "core/convert/SourceVerdict.h"

#include <algorithm>

namespace Conversion {

namespace {

// Of a file of a join: the pictures a decoder may hold back (the last and up
// to four held for reordering), and the packets of sound a decoder may make
// no frame of (a priming packet) or a join drop where two files meet.
constexpr int FewJoinedPictures = 5;
constexpr int FewJoinedPackets = 2;
// Where a file meets the next, its last picture may go: an edit list may show
// it for only part of its time, and a constant pace then drops it or the one
// before.
constexpr int JunctionPictures = 2;

// Where the output was to end in the source: at the end asked, or at the
// source's end where that comes first; nothing where the source's length is
// not known.
std::optional<double> EndAsked(const SourceReading& reading) {
  if (!reading.Length) return std::nullopt;
  return reading.Until ? std::min(*reading.Until, *reading.Length) : *reading.Length;
}

// The seconds one of the file's pictures shows, and one of its packets of
// sound lasts, as its reading counted them; 0 where it counted none.
double PictureSeconds(const SourceReading& file) {
  const qint64 pictures = file.Took.Pictures.value_or(0);
  return pictures > 0 && file.Read ? *file.Read / double(pictures) : 0;
}
double PacketSeconds(const SourceReading& file) {
  const qint64 packets = file.Took.SoundPackets.value_or(0);
  return packets > 0 && file.Took.SoundSeconds ? *file.Took.SoundSeconds / double(packets) : 0;
}

// The seconds of sound decoded a join may lose of the file where it meets
// the next or ends: a packet or two, but none of a file whose bytes count
// its samples.
double SoundAllowed(const SourceReading& file) {
  return file.SamplesCounted ? 0 : FewJoinedPackets * PacketSeconds(file);
}

// Seconds summed from counts of samples may differ in their last digits.
constexpr double Rounding = 1e-6;

// The source's bytes hold fewer samples than they state (a block gone from
// the middle), or the reading decoded fewer than they hold: what its blocks
// lack, or its reader skipped, is not in the output. Partly, in seconds;
// nothing where every sample is there or nothing counts them.
std::optional<SourceVerdict> ShortOfCount(const SourceReading& reading) {
  if (!reading.SamplesCounted || reading.Took.Pictures) return std::nullopt;
  const SourceReading::CountedSamples& counted = *reading.SamplesCounted;
  const qint64 got = std::min(counted.Held, reading.SoundSamples.value_or(counted.Held));
  if (got >= counted.Stated) return std::nullopt;
  const std::optional<double>& decoded = reading.Took.SoundSeconds;
  const double perSample =
      decoded && reading.SoundSamples.value_or(0) > 0 ? *decoded / double(*reading.SoundSamples)
      : reading.Length && counted.Stated > 0          ? *reading.Length / double(counted.Stated)
                                                      : 0;
  return SourceVerdict{ReadVerdict::Partly, perSample * double(got),
                       perSample * double(counted.Stated)};
}

// How much a join may seem to lack of its files and still hold them all: in
// seconds of its time, in pictures, in packets of sound and in seconds of
// sound decoded.
struct JoinAllowance {
  double Seconds = 0;
  qint64 Pictures = 0;
  qint64 Packets = 0;
  double Sound = 0;
};

// Where the join ends, in its last file: what a reading of that file alone
// may seem to lack of it.
JoinAllowance EndAllowance(const SourceReading& file) {
  return {file.Tolerance, FewJoinedPictures, FewJoinedPackets, SoundAllowed(file)};
}

// Where the file meets the next: a picture or two and a packet or two of
// sound of its own, and their time, which is no more than the file alone may
// seem to lack.
JoinAllowance JunctionAllowance(const SourceReading& file) {
  const double packets = FewJoinedPackets * PacketSeconds(file);
  return {std::min(std::max(PictureSeconds(file), packets), file.Tolerance), JunctionPictures,
          FewJoinedPackets, SoundAllowed(file)};
}

// What the join may lose of its files: at each place where one meets the
// next, and at its end, as much as the file that may lose most there. Each
// file's whole allowance summed would let one file's loss hide under the
// others'.
JoinAllowance AllowanceOf(const QList<SourceReading>& timed) {
  JoinAllowance allowance;
  for (const SourceReading& file : timed) {
    const JoinAllowance end = EndAllowance(file);
    allowance.Seconds = std::max(allowance.Seconds, end.Seconds);
    allowance.Pictures = std::max(allowance.Pictures, end.Pictures);
    allowance.Packets = std::max(allowance.Packets, end.Packets);
    allowance.Sound = std::max(allowance.Sound, end.Sound);
  }
  for (qsizetype k = 0; k + 1 < timed.size(); ++k) {
    const JoinAllowance junction = JunctionAllowance(timed[k]);
    allowance.Seconds += junction.Seconds;
    allowance.Pictures += junction.Pictures;
    allowance.Packets += junction.Packets;
    allowance.Sound += junction.Sound;
  }
  return allowance;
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
  if (verdict.Kind == ReadVerdict::Partly) return verdict;
  if (const std::optional<SourceVerdict> counted = ShortOfCount(alone)) return *counted;
  const std::optional<double>& sound = alone.Took.SoundSeconds;
  if (verdict.Kind == ReadVerdict::Whole && !alone.Took.Pictures && sound && alone.Length &&
      alone.Stated && *sound < *alone.Length - alone.Tolerance)
    return {ReadVerdict::Damaged};
  if (verdict.Kind != ReadVerdict::Unknown || !alone.Read) return verdict;
  return {};
}

SourceVerdict JudgeAgainstCount(const SourceReading& reading) {
  return ShortOfCount(reading).value_or(SourceVerdict{});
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
  double length = 0, placed = 0, sound = 0;
  qint64 pictures = 0, packets = 0;
  QList<SourceReading> timed;
  for (const SourceReading& file : files) {
    if (!file.Timed) continue;
    if (!file.Read) return {ReadVerdict::Unknown};
    timed << file;
    length += *file.Read;
    // The concat demuxer puts the next file where a cut one's container
    // says it ends: what it lost is a gap of its own, listed with it.
    placed += file.Stated && file.Length ? std::max(*file.Read, *file.Length) : *file.Read;
    pictures += file.Took.Pictures.value_or(0);
    packets += file.Took.SoundPackets.value_or(0);
    sound += file.Took.SoundSeconds.value_or(0);
  }
  const JoinAllowance allowed = AllowanceOf(timed);
  const StreamAmounts& took = joined.Took;
  const double held = joined.Until ? std::min(*joined.Until, length) : length;
  const std::optional<double> reached =
      joined.Read ? std::optional<double>(joined.From + *joined.Read) : std::nullopt;
  if (reached && *reached < held - allowed.Seconds)
    return {ReadVerdict::Partly, JoinLack::Time, *reached, held};
  // What the join took of its files' streams counts only the part asked.
  if (joined.Trimmed()) return reached ? JoinVerdict{} : JoinVerdict{ReadVerdict::Unknown};
  if (took.Pictures && *took.Pictures < pictures - allowed.Pictures)
    return {ReadVerdict::Partly, JoinLack::Pictures, double(*took.Pictures), double(pictures)};
  // A graph made its sound from its files' decoded, resampled and, where a
  // file lacks sound, from silence: only its length compares.
  if (took.FromGraph && took.SoundSeconds && *took.SoundSeconds < length - allowed.Seconds)
    return {ReadVerdict::Partly, JoinLack::SoundSeconds, *took.SoundSeconds, length};
  // Sound decoded compares in time: packets an edit list hides, or a
  // priming packet, decode to nothing.
  if (ComparesSoundInTime(joined, files)) {
    if (*took.SoundSeconds < sound - allowed.Sound - Rounding)
      return {ReadVerdict::Partly, JoinLack::SoundSeconds, *took.SoundSeconds, sound};
  } else if (!took.FromGraph && took.SoundPackets && *took.SoundPackets < packets - allowed.Packets)
    return {ReadVerdict::Partly, JoinLack::SoundPackets, double(*took.SoundPackets),
            double(packets)};
  if (!joined.Read) return {ReadVerdict::Unknown};
  if (*joined.Read > placed + allowed.Seconds)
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
