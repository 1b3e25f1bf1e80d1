/*
 * Turns ffprobe's probe into what each stream's header states, gathers from a listing of every
 * packet where each stream's packets end, and weighs the one against the other. PacketEnds takes
 * the output of PacketsCommand piece by piece, and Finish gives the ends that Judge and
 * PictureInterval read. Both of those match the ends to the stated streams by the same stream
 * indexes the probe gives.
 */
#include "core/convert/AviStreams.h"

#include <QStringList>
#include <QtNumeric>
#include <algorithm>

#include "core/ground/FileArguments.h"

namespace Conversion::AviStreams {

namespace {

// The pictures a decoder may hold back for reordering, which the muxer's
// empty packets put the sound behind.
constexpr int HeldBackPictures = 5;

std::optional<qint64> Number(const QString& text) {
  bool number = false;
  const qint64 value = text.toLongLong(&number);
  return number ? std::optional<qint64>(value) : std::nullopt;
}

// A time base of "1/25" gives 0.04. One with no denominator, or one of 0, gives 0, which
// HeaderVerdict takes as no tick.
double Fraction(const QString& text) {
  const qint64 numerator = Number(text.section('/', 0, 0)).value_or(0);
  const qint64 denominator = Number(text.section('/', 1, 1)).value_or(0);
  return denominator > 0 ? double(numerator) / denominator : 0;
}

const Stated* Find(const QList<Stated>& stated, int index) {
  for (const Stated& stream : stated)
    if (stream.Index == index) return &stream;
  return nullptr;
}

// The seconds by which the sound's stated length may exceed what is read of
// it: its excess over the pictures' stated length, up to the pictures a
// decoder holds back. Without pictures, none.
double SoundAllowance(const QList<Stated>& stated, const Stated& sound) {
  for (const Stated& pictures : stated) {
    // Only the first stream of moving pictures with a count is weighed, so with several the others
    // are ignored.
    if (!pictures.Pictures || !pictures.Count) continue;
    // Sound of 441000 ticks at 1/44100 s is 10 s and pictures of 240 at 1/25 s are 9.6 s: the
    // excess of 0.4 s is clamped to 5 × 0.04 = 0.2 s.
    const double excess = *sound.Count * sound.Tick - *pictures.Count * pictures.Tick;
    return std::clamp(excess, 0.0, HeldBackPictures * pictures.Tick);
  }
  return 0;
}

}  // namespace

QList<Stated> StatedStreams(const FfmpegProbe::ProbedFile& probed) {
  QList<Stated> stated;
  for (const FfmpegProbe::ProbedStream& probedStream : probed.Streams) {
    Stated stream;
    stream.Index = probedStream.Index;
    stream.Pictures = probedStream.Type == QLatin1String("video") && !probedStream.Picture;
    stream.Sound = probedStream.Type == QLatin1String("audio");
    stream.Tick = Fraction(probedStream.TimeBase);
    stream.Count = probedStream.FrameCount;
    // A count of 0 or below is kept as no count, so HeaderVerdict reads the stream as unknown.
    if (stream.Count && *stream.Count <= 0) stream.Count.reset();
    stream.Reckoned = probedStream.DurationTicks;
    stated << stream;
  }
  return stated;
}

CommandLine::Command PacketsCommand(const QString& ffprobe, const QString& file) {
  return {ffprobe, QStringList{"-v", "quiet", "-show_entries",
                               "packet=stream_index,pts,dts,duration", "-of", "csv=p=0"} +
                       FileArguments::ProbeInput(file)};
}

// A piece may end in the middle of a line: what follows its last newline waits in line_ for the
// next piece or for Finish.
void PacketEnds::Add(const QString& piece) {
  for (const QChar c : piece) {
    if (c != '\n') {
      line_ += c;
      continue;
    }
    AddLine(line_);
    line_.clear();
  }
}

QMap<int, Ends> PacketEnds::Finish() {
  // The output's last line may have no newline after it.
  AddLine(line_);
  line_.clear();
  return ends_;
}

void PacketEnds::AddLine(const QString& line) {
  const QStringList fields = line.trimmed().split(',');
  if (fields.size() < 4) return;
  const std::optional<qint64> index = Number(fields[0]);
  // An H.264 stream's packets carry no presentation time: their decoding time places them.
  const std::optional<qint64> start = Number(fields[1]) ? Number(fields[1]) : Number(fields[2]);
  if (!index || !start) return;
  const int stream = int(*index);
  // A missing or zero duration counts as one tick, so a packet always ends after its start.
  const qint64 duration = std::max<qint64>(1, Number(fields[3]).value_or(1));
  // A stream's first packet takes its own start as the last one, which gives a step of 0 and
  // leaves LastStep at 1.
  const qint64 last = lastStart_.value(stream, *start);
  // A packet whose end, or step from the last, no 64-bit count holds is read
  // as one whose numbers do not parse: not at all.
  qint64 end = 0, step = 0;
  if (qAddOverflow(*start, duration, &end) || qSubOverflow(*start, last, &step)) return;
  Ends& ends = ends_[stream];
  // Only a step forward changes LastStep, and the last start only grows, so a packet placed before
  // the latest one neither shrinks the step nor moves the start back.
  if (step > 0) ends.LastStep = step;
  lastStart_[stream] = std::max(*start, last);
  ends.End = std::max(ends.End, end);
}

Verdict HeaderVerdict(const QList<Stated>& stated, const QList<int>& taken) {
  for (const int index : taken) {
    const Stated* stream = Find(stated, index);
    if (!stream) return Verdict::Unknown;
    if (!stream->Pictures && !stream->Sound) continue;
    // A stream with no count, or with no tick to measure it by, cannot be weighed at all.
    if (!stream->Count || stream->Tick <= 0) return Verdict::Unknown;
    // The demuxer itself finds the file too short for the count, and that is enough to call it
    // lacking.
    if (stream->Reckoned && *stream->Reckoned < *stream->Count) return Verdict::Lacking;
  }
  return Verdict::Whole;
}

bool CountsMet(const QList<Stated>& stated, const QMap<int, qint64>& packets) {
  for (auto read = packets.cbegin(); read != packets.cend(); ++read) {
    const Stated* stream = Find(stated, read.key());
    if (!stream || !stream->Count || read.value() < *stream->Count) return false;
  }
  return true;
}

Verdict Judge(const QList<Stated>& stated, const QMap<int, Ends>& ends, const QList<int>& taken) {
  const Verdict header = HeaderVerdict(stated, taken);
  if (header != Verdict::Whole) return header;
  for (const int index : taken) {
    // HeaderVerdict gave Whole, so every index taken has a Stated, and each stream of pictures or
    // sound has a count.
    const Stated& stream = *Find(stated, index);
    if (!stream.Pictures && !stream.Sound) continue;
    if (!ends.contains(index)) return Verdict::Lacking;
    const Ends& read = ends[index];
    const double allowance =
        stream.Pictures ? double(read.LastStep - 1) : SoundAllowance(stated, stream) / stream.Tick;
    // With 250 pictures counted and the last two packets at 246 and 248, End is 249 and the
    // allowance is 1, so 250 is met. The 1e-6 only absorbs rounding.
    if (double(read.End) + allowance < double(*stream.Count) - 1e-6) return Verdict::Lacking;
  }
  return Verdict::Whole;
}

std::optional<double> PictureInterval(const QList<Stated>& stated, const QMap<int, Ends>& ends,
                                      const QList<int>& taken) {
  for (const int index : taken) {
    const Stated* stream = Find(stated, index);
    // Packets 2 ticks apart at 1/25 s give 0.08 s.
    if (stream && stream->Pictures && ends.contains(index))
      return double(ends[index].LastStep) * stream->Tick;
  }
  return std::nullopt;
}

}  // namespace Conversion::AviStreams
