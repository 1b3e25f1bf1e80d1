#include "core/convert/SourceReach.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/ground/CommandInputs.h"
#include "core/ground/FileArguments.h"

namespace Conversion {

namespace {

constexpr double LeastTolerance = 0.25;
// The last picture and up to four a decoder holds back; but no more than two
// seconds, lest pictures shown for long (a still over a song) excuse a
// sound cut short.
constexpr int FewPictures = 5;
constexpr double MostForPictures = 2;
// The last packet of sound, which ffmpeg's status time does not count, and
// one more.
constexpr int FewPackets = 2;

// The option's name without a stream specifier ("-frames:v" is "-frames").
QString OptionName(const QString& argument) { return argument.section(':', 0, 0); }

bool IsPartOrPaceOption(const QString& name) {
  static const QStringList names = {"-ss",      "-sseof",    "-t",         "-to",
                                    "-fs",      "-frames",   "-vframes",   "-aframes",
                                    "-dframes", "-shortest", "-itsoffset", "-itsscale"};
  return names.contains(name);
}

// A picture rate given to an input (before its "-i") times its pictures anew;
// given to an output, it only drops or repeats pictures.
bool IsInputRate(const QStringList& arguments, const QList<CommandInputs::Input>& inputs,
                 qsizetype k) {
  return OptionName(arguments[k]) == QLatin1String("-r") && !inputs.isEmpty() &&
         inputs.last().Option > k;
}

bool IsFilterOption(const QString& name) {
  static const QStringList names = {"-vf", "-af", "-filter", "-filter_complex", "-lavfi"};
  return names.contains(name);
}

// A graph kept in a file may do anything to the streams' length.
bool IsFilterScriptOption(const QString& name) {
  return name == QLatin1String("-filter_script") || name == QLatin1String("-filter_complex_script");
}

// A filter of the graph, at the start of a chain or after another, that cuts
// or retimes what passes through it.
bool CutsOrRetimes(const QString& graph) {
  static const QRegularExpression filter(QStringLiteral(
      R"((?:^|[,;\]])\s*(?:setpts|asetpts|atempo|asetrate|rubberband|trim|atrim|select|aselect|)"
      R"(silenceremove))"
      R"((?:@[^=,;\[]*)?\s*(?:=|,|;|\[|$))"));
  return filter.match(graph).hasMatch();
}

// Options that move the input in time or give it a new pace, and filters
// that retime what passes through them or add to it: with them the output
// may get further than the sound read. A part asked for only ends the output
// sooner.
bool MovesOrRetimes(const QStringList& arguments) {
  static const QRegularExpression filter(QStringLiteral(
      R"((?:^|[,;\]])\s*(?:setpts|asetpts|atempo|asetrate|rubberband|adelay|apad|aloop|loop))"
      R"((?:@[^=,;\[]*)?\s*(?:=|,|;|\[|$))"));
  const QList<CommandInputs::Input> inputs = CommandInputs::Of(arguments);
  for (qsizetype k = 0; k < arguments.size(); ++k) {
    if (CommandInputs::IsInputFile(inputs, k)) continue;
    const QString name = OptionName(arguments[k]);
    if (name == QLatin1String("-itsoffset") || name == QLatin1String("-itsscale") ||
        IsFilterScriptOption(name) || IsInputRate(arguments, inputs, k))
      return true;
    if (IsFilterOption(name) && k + 1 < arguments.size() &&
        filter.match(arguments[k + 1]).hasMatch())
      return true;
  }
  return false;
}

// The least of two counts, either of which may be missing.
template <typename T>
std::optional<T> Least(std::optional<T> a, std::optional<T> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The pictures of a stream counted by its packets, as many as the input's
// length shows: an edit list shows only part of what its container holds (a
// clip cut without decoding keeps the pictures from the key picture before
// its cut), and a person sees only those. interval: the longest time
// between two pictures.
qint64 PicturesShown(qint64 packets, std::optional<double> length, std::optional<double> interval) {
  if (!length || !interval || *interval <= 0) return packets;
  return std::min(packets, qint64(std::ceil(*length / *interval)) + 1);
}

// What the statistics count of the input's streams that the output took:
// the first of moving pictures and the first of sound. interval: the
// longest time between two pictures.
StreamAmounts AmountsTaken(const FfmpegReport::ReportedInput& input,
                           std::optional<double> interval) {
  StreamAmounts amounts;
  amounts.FromGraph = input.Demuxer == QLatin1String("lavfi");
  for (const FfmpegReport::StreamTally& stream : input.Tallies) {
    if (!input.Taken.contains(stream.Stream)) continue;
    const qint64 count = stream.Frames.value_or(stream.Packets);
    if (stream.Kind == QLatin1String("video") && !stream.Still && !amounts.Pictures) {
      amounts.Pictures =
          stream.Frames ? count : PicturesShown(stream.Packets, input.Length, interval);
      amounts.PicturesDecoded = stream.Frames.has_value();
    } else if (stream.Kind == QLatin1String("audio") && !amounts.SoundPackets) {
      amounts.SoundPackets = count;
      if (stream.Samples && stream.SampleRate > 0)
        amounts.SoundSeconds = double(*stream.Samples) / stream.SampleRate;
    }
  }
  return amounts;
}

// The samples decoded of the input's first stream of sound that the output
// took, as AmountsTaken counts its seconds.
std::optional<qint64> SoundSamplesDecoded(const FfmpegReport::ReportedInput& input) {
  for (const FfmpegReport::StreamTally& stream : input.Tallies)
    if (input.Taken.contains(stream.Stream) && stream.Kind == QLatin1String("audio"))
      return stream.Samples;
  return std::nullopt;
}

// The packets read of each stream of an AVI input that the output took.
QMap<int, qint64> AviPacketsRead(const FfmpegReport::ReportedInput& input) {
  QMap<int, qint64> packets;
  if (input.Demuxer != QLatin1String("avi")) return packets;
  for (const FfmpegReport::StreamTally& stream : input.Tallies)
    if (input.Taken.contains(stream.Stream)) packets.insert(stream.Stream, stream.Packets);
  return packets;
}

// A time as ffmpeg takes it: seconds, or [HH:]MM:SS with a fraction.
std::optional<double> Seconds(const QString& text) {
  double seconds = 0;
  for (const QString& part : text.split(':')) {
    bool number = false;
    const double value = part.toDouble(&number);
    if (!number || value < 0) return std::nullopt;
    seconds = seconds * 60 + value;
  }
  return seconds;
}

// The start, length and end asked on one side of the input, before or
// after it, in that side's own clock.
struct TrimSide {
  std::optional<double> Start;
  std::optional<double> Length;
  std::optional<double> End;
  bool Asked() const { return Start || Length || End; }
  // Where it ends in its clock: a length wins over an end, as ffmpeg has it.
  std::optional<double> EndOf() const {
    if (Length) return Start.value_or(0) + *Length;
    return End;
  }
};

// The sound decoded from an input of sound alone runs short of how far the
// output got: its reader skipped what it could not read and its timestamps
// jumped over the gap.
bool SoundSkipped(const FfmpegReport::ReportedInput& input, std::optional<double> reached,
                  double tolerance) {
  const std::optional<double> decoded = input.DecodedSoundSeconds;
  return decoded && reached && *decoded < *reached - tolerance;
}

// The sound decoded from an input of sound alone runs short of the length its
// container states, which the output took whole: its reader skipped what it
// could not read. Beside other inputs the output's time may be theirs, so
// only the input's own length tells.
bool SoundShortOfLength(const FfmpegReport::ReportedInput& input, const SourceReading& reading) {
  const std::optional<double> decoded = input.DecodedSoundSeconds;
  return decoded && reading.Length && reading.Stated &&
         *decoded < *reading.Length - reading.Tolerance;
}

// An AVI's streams, counted packet by packet, fall short of the length its
// container states, which the output took whole: its demuxer skipped
// damaged packets without a word, and those after them moved up.
bool PacketsShortOfLength(const FfmpegReport::ReportedInput& input, const SourceReading& reading) {
  const std::optional<FfmpegReport::CountedLength> counted = input.Counted;
  return counted && reading.Length && reading.Stated &&
         counted->Seconds < *reading.Length - counted->Slack;
}

// The demuxers of bare streams of pictures, which no container holds.
bool IsBarePictures(const QString& demuxer) {
  static const QStringList demuxers = {"h264", "hevc",      "mpegvideo", "m4v",  "h263",  "h261",
                                       "vc1",  "cavsvideo", "avs2",      "avs3", "dirac", "obu",
                                       "mjpeg"};
  return demuxers.contains(demuxer);
}

// A bare stream of pictures decoded whole, of which fewer pictures came than
// its parser gave packets: a picture cut short, as at a stopped copy's end,
// made none, though its decoder said no more than a warning. (A part asked
// leaves packets read past its end undecoded.)
bool PicturesUnmade(const FfmpegReport::ReportedInput& input) {
  return std::any_of(
      input.Tallies.begin(), input.Tallies.end(), [&](const FfmpegReport::StreamTally& stream) {
        return input.Taken.contains(stream.Stream) && stream.Kind == QLatin1String("video") &&
               stream.Frames && *stream.Frames < stream.Packets;
      });
}

}  // namespace

// How far short of its source's length an output that holds all of it may
// seem: ffmpeg's status time is the start of the last packet it wrote, and
// pictures are written in the order they decode, so the last picture and
// those a decoder holds back for reordering may be missing from it (interval:
// the longest time between two pictures); so may a packet or two of sound
// (soundPacket: the longest one may last). Never less than a quarter of a
// second, which containers round to.
double ToleranceFor(std::optional<double> interval, std::optional<double> soundPacket) {
  const double pictures = std::min(MostForPictures, FewPictures * interval.value_or(0));
  const double sound = FewPackets * soundPacket.value_or(0);
  return std::max({LeastTolerance, pictures, sound});
}

bool AsksPartOrPace(const QStringList& arguments) {
  const QList<CommandInputs::Input> inputs = CommandInputs::Of(arguments);
  for (qsizetype k = 0; k < arguments.size(); ++k) {
    if (CommandInputs::IsInputFile(inputs, k)) continue;
    const QString name = OptionName(arguments[k]);
    if (IsPartOrPaceOption(name) || IsFilterScriptOption(name) || IsInputRate(arguments, inputs, k))
      return true;
    if (IsFilterOption(name) && k + 1 < arguments.size() && CutsOrRetimes(arguments[k + 1]))
      return true;
  }
  return false;
}

std::optional<AskedPart> TrimAsked(const QStringList& arguments) {
  TrimSide before, after;
  const QList<CommandInputs::Input> inputs = CommandInputs::Of(arguments);
  for (qsizetype k = 0; k < arguments.size(); ++k) {
    if (CommandInputs::IsInputFile(inputs, k)) continue;
    const QString& name = arguments[k];
    TrimSide& side = !inputs.isEmpty() && inputs.last().Option > k ? before : after;
    std::optional<double>* bound = name == QLatin1String("-ss")   ? &side.Start
                                   : name == QLatin1String("-t")  ? &side.Length
                                   : name == QLatin1String("-to") ? &side.End
                                                                  : nullptr;
    if (bound) {
      *bound = k + 1 < arguments.size() ? Seconds(arguments[++k]) : std::nullopt;
      if (!*bound) return std::nullopt;
      continue;
    }
    if (IsPartOrPaceOption(OptionName(name)) || IsFilterScriptOption(OptionName(name)) ||
        IsInputRate(arguments, inputs, k))
      return std::nullopt;
    if (IsFilterOption(OptionName(name)) && k + 1 < arguments.size() &&
        CutsOrRetimes(arguments[k + 1]))
      return std::nullopt;
  }
  if (!before.Asked() && !after.Asked()) return std::nullopt;
  // Where the input is read from, the output's clock starts at 0.
  const double seek = before.Start.value_or(0);
  AskedPart part{seek + after.Start.value_or(0), std::nullopt};
  std::optional<double> end = before.EndOf();
  if (const std::optional<double> outputEnd = after.EndOf())
    end = end ? std::min(*end, seek + *outputEnd) : seek + *outputEnd;
  if (end) {
    // ffmpeg refuses an end before the start.
    if (*end <= part.From) return std::nullopt;
    part.Length = *end - part.From;
  }
  return part;
}

CommandLine::Command ReadAloneCommand(const QString& ffmpeg, const QString& file,
                                      const QList<int>& streams, AloneDecoding decoding) {
  QStringList arguments = FileArguments::Input(file);
  for (int stream : streams) arguments << "-map" << QStringLiteral("0:%1").arg(stream);
  if (decoding != AloneDecoding::Everything)
    arguments << "-c"
              << "copy";
  if (decoding == AloneDecoding::Sound)
    arguments << "-c:a"
              << "pcm_f32le";
  return {ffmpeg, arguments << "-f"
                            << "null"
                            << "-"};
}

SourceReading ReadingOf(const FfmpegReport::Reading& read, int input) {
  const FfmpegReport::Record& record = read.Record;
  const FfmpegReport::ReportedInput* described = record.Input(input);
  // Which streams and which damage are the input's, and how long it is, no
  // longer tell, or the report describes no such input: nothing is known of
  // how far it was read.
  if (!record.ReadsOneWay || !described) {
    SourceReading unknown;
    unknown.Damaged = record.Damage.Met(input);
    return unknown;
  }
  SourceReading reading{read.Report.OutputSeconds(),
          described->Length,
          ToleranceFor(record.LongestFrameInterval, record.LongestSoundPacket),
          described->HoldsTime,
          described->LengthStated && described->TakesAllThatRuns,
          record.Damage.Met(input),
          false,
          described->Taken,
          AmountsTaken(*described, record.LongestFrameInterval),
          AviPacketsRead(*described),
          described->IndexInDoubt,
          0,
          std::nullopt};
  reading.BarePictures = IsBarePictures(described->Demuxer);
  reading.SoundSamples = SoundSamplesDecoded(*described);
  return reading;
}

SourceReading AloneReadingOf(const FfmpegReport::Reading& read) {
  SourceReading reading = ReadingOf(read, 0);
  const FfmpegReport::ReportedInput* described = read.Record.Input(0);
  if (reading.BarePictures && described && PicturesUnmade(*described)) reading.Damaged = true;
  return reading;
}

void StepsReach::Add(const QStringList& arguments, const FfmpegReport::Reading& read,
                     const QStringList& sources) {
  const bool asksPart = AsksPartOrPace(arguments);
  const std::optional<AskedPart> asked = asksPart ? TrimAsked(arguments) : std::nullopt;
  if (asksPart) {
    partsAlike_ = partsAlike_ && asked && (!part_ || *part_ == *asked);
    part_ = asked;
  }
  // A part of one source alone is held against what it asked.
  const bool partOfOneSource = sources.size() == 1 && asked;
  asked_ = asked_ || asksPart;
  paced_ = paced_ || (asksPart && !partOfOneSource);
  // The output's time is the sound's when the step reads nothing beside it
  // (pictures put to a song may run longer) and moves or retimes nothing.
  const QList<CommandInputs::Input> inputs = CommandInputs::Of(arguments);
  const bool timedBySound = inputs.size() == 1 && !MovesOrRetimes(arguments);
  // Of several inputs read whole, each is measured against its own length.
  const bool wholeBesideOthers = inputs.size() > 1 && !asksPart;
  const std::optional<double> seconds = read.Report.OutputSeconds();
  if (read.Record.OutputHoldsTime()) {
    timed_ = true;
    if (!seconds) {
      unknown_ = true;
    } else {
      reached_ = std::min(reached_.value_or(*seconds), *seconds);
      if (sources.isEmpty())
        derivedReached_ = std::min(derivedReached_.value_or(*seconds), *seconds);
    }
  }
  // Only inputs read alike can leave damage unplaced among them.
  const FfmpegReport::InputsDamage damage =
      inputs.size() > 1 ? read.Record.Damage : FfmpegReport::InputsDamage();
  QMap<int, int> places;  // of the sources, by input
  for (int place = 0; place < sources.size(); ++place) {
    const int input = CommandInputs::PlaceOf(inputs, sources[place]);
    if (input < 0) continue;
    places.insert(input, place);
    SourceReading reading = ReadingOf(read, input);
    if (partOfOneSource) {
      reading.From = asked->From;
      if (asked->Length) reading.Until = asked->From + *asked->Length;
    }
    const bool unplacedOnly = !damage.Named.contains(input) && damage.Met(input);
    const FfmpegReport::ReportedInput* described = read.Record.Input(input);
    // What a reader skips without a word shows only in its own counts: sound
    // decoded short of how far the output got or of the stated length, or an
    // AVI's packets short of it.
    const bool soundShort =
        described && ((timedBySound && SoundSkipped(*described, seconds, reading.Tolerance)) ||
                      (wholeBesideOthers && SoundShortOfLength(*described, reading)));
    const bool otherNamed =
        (reading.Damaged && !unplacedOnly) ||
        (described && wholeBesideOthers && PacketsShortOfLength(*described, reading));
    const bool named = otherNamed || soundShort;
    reading.SoundShort = soundShort && !reading.Damaged && !otherNamed;
    reading.Damaged = reading.Damaged || named;
    if ((reading.Damaged || reading.IndexInDoubt) && !damaged_.contains(place)) damaged_ << place;
    if (named && !named_.contains(place)) named_ << place;
    readings_[place] << reading;
  }
  // Damage among inputs that are not the input's sources may be theirs: it
  // is laid on every source it may be of.
  for (const QList<int>& inputs : damage.Unplaced) {
    QList<int> group;
    for (int input : inputs)
      if (places.contains(input)) group << places.value(input);
    if (group.size() == inputs.size()) {
      unplaced_ << group;
      continue;
    }
    for (int place : group)
      if (!named_.contains(place)) named_ << place;
  }
}

StreamAmounts StepsReach::LeastTaken(int place) const {
  StreamAmounts least;
  for (const SourceReading& reading : readings_.value(place)) {
    if (reading.Took.Pictures && (!least.Pictures || *reading.Took.Pictures < *least.Pictures))
      least.PicturesDecoded = reading.Took.PicturesDecoded;
    least.Pictures = Least(least.Pictures, reading.Took.Pictures);
    least.SoundPackets = Least(least.SoundPackets, reading.Took.SoundPackets);
    least.SoundSeconds = Least(least.SoundSeconds, reading.Took.SoundSeconds);
    least.FromGraph = least.FromGraph || reading.Took.FromGraph;
  }
  return least;
}

QList<SourceReading> StepsReach::Source(int place) const {
  QList<SourceReading> readings = readings_.value(place);
  for (SourceReading& reading : readings) {
    if (unknown_) reading.Read.reset();
    if (reading.Read && derivedReached_) reading.Read = std::min(*reading.Read, *derivedReached_);
  }
  return readings;
}

}  // namespace Conversion
