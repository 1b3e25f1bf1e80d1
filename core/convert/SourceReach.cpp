#include "core/convert/SourceReach.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/ground/FileArguments.h"


namespace Conversion {

namespace {

constexpr double LeastTolerance = 0.25;
// The last picture and up to four a decoder holds back; but no more than two
// seconds, lest pictures shown for long (a still over a song) excuse a
// sound cut short.
constexpr int FewPictures = 5;
constexpr double MostForPictures = 2;
// Two of the largest packets of sound (FLAC's).
constexpr int FewSamples = 2 * 4096;

// The option's name without a stream specifier ("-frames:v" is "-frames").
QString OptionName(const QString& argument) { return argument.section(':', 0, 0); }

bool IsPartOrPaceOption(const QString& name) {
  static const QStringList names = {"-ss",      "-sseof",    "-t",         "-to",
                                    "-fs",      "-frames",   "-vframes",   "-aframes",
                                    "-dframes", "-shortest", "-itsoffset", "-itsscale"};
  return names.contains(name);
}

// A picture rate given to an input (before an "-i") times its pictures anew;
// given to an output, it only drops or repeats pictures.
bool IsInputRate(const QStringList& arguments, qsizetype k) {
  return OptionName(arguments[k]) == QLatin1String("-r") &&
         arguments.indexOf(QStringLiteral("-i"), k + 1) >= 0;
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
  for (qsizetype k = 0; k < arguments.size(); ++k) {
    const QString name = OptionName(arguments[k]);
    if (name == QLatin1String("-i")) {
      ++k;  // a file's name is no option
      continue;
    }
    if (name == QLatin1String("-itsoffset") || name == QLatin1String("-itsscale") ||
        IsFilterScriptOption(name) || IsInputRate(arguments, k))
      return true;
    if (IsFilterOption(name) && k + 1 < arguments.size() &&
        filter.match(arguments[k + 1]).hasMatch())
      return true;
  }
  return false;
}

// How far short of its source's length an output that holds all of it may
// seem: ffmpeg's status time is the start of the last packet it wrote, and
// pictures are written in the order they decode, so the last picture and
// those a decoder holds back for reordering may be missing from it (interval:
// the longest time between two pictures); a packet of sound may hold up to
// 4096 samples (sampleRate: the lowest rate). Never less than a quarter of a
// second, which containers round to.
double ToleranceFor(std::optional<double> interval, std::optional<int> sampleRate) {
  const double pictures = std::min(MostForPictures, FewPictures * interval.value_or(0));
  const double sound = sampleRate ? double(FewSamples) / *sampleRate : 0;
  return std::max({LeastTolerance, pictures, sound});
}

// The place among the arguments' "-i" options (from 0) of the first whose
// value is file; -1 when none is.
int InputPlace(const QStringList& arguments, const QString& file) {
  int place = 0;
  for (qsizetype k = 0; k + 1 < arguments.size(); ++k) {
    if (arguments[k] != QLatin1String("-i")) continue;
    if (arguments[++k] == file) return place;
    ++place;
  }
  return -1;
}

// The sound decoded from an input of sound alone runs short of how far the
// output got: its reader skipped what it could not read and its timestamps
// jumped over the gap.
bool SoundSkipped(const FfmpegReport::Reading& read, int input, double tolerance) {
  const std::optional<double> decoded = FfmpegReport::DecodedSoundSeconds(read.Text, input);
  const std::optional<double> reached = read.Report.OutputSeconds();
  return decoded && reached && *decoded < *reached - tolerance;
}

// The sound decoded from an input of sound alone runs short of the length its
// container states, which the output took whole: its reader skipped what it
// could not read. Beside other inputs the output's time may be theirs, so
// only the input's own length tells.
bool SoundShortOfLength(const FfmpegReport::Reading& read, int input,
                        const SourceReading& reading) {
  const std::optional<double> decoded = FfmpegReport::DecodedSoundSeconds(read.Text, input);
  return decoded && reading.Length && reading.Stated &&
         *decoded < *reading.Length - reading.Tolerance;
}

}  // namespace

SourceVerdict Judge(const SourceReading& reading) {
  const bool known = reading.Timed && reading.Read && reading.Length;
  if (known && reading.Stated && *reading.Read < *reading.Length - reading.Tolerance)
    return {ReadVerdict::Partly, *reading.Read, *reading.Length};
  if (reading.Damaged) return {ReadVerdict::Damaged};
  if (!reading.Timed) return {};
  if (known && *reading.Read >= *reading.Length - reading.Tolerance) return {};
  return {ReadVerdict::Unknown};
}

SourceVerdict JudgeAgainst(const SourceReading& step, const SourceReading& alone) {
  if (alone.Damaged) return {ReadVerdict::Damaged};
  if (!alone.Timed) return Judge(step);
  if (!step.Read || !alone.Read) return {ReadVerdict::Unknown};
  const double tolerance = std::max(step.Tolerance, alone.Tolerance);
  if (*step.Read < *alone.Read - tolerance) return {ReadVerdict::Partly, *step.Read, *alone.Read};
  return {};
}

SourceVerdict JudgeAlone(const SourceReading& alone) {
  const SourceVerdict verdict = Judge(alone);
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

ReadVerdict SourceVerdicts::Of(const QString& source) const {
  const ReadVerdict own = Each.value(source, ReadVerdict::Whole);
  return own == ReadVerdict::Whole ? Joined : own;
}

ReadVerdict SourceVerdicts::Least(const QStringList& sources) const {
  SourceVerdict least;
  for (const QString& source : sources) least = Graver(least, {Of(source)});
  return least.Kind;
}

bool AsksPartOrPace(const QStringList& arguments) {
  for (qsizetype k = 0; k < arguments.size(); ++k) {
    const QString name = OptionName(arguments[k]);
    if (name == QLatin1String("-i")) {
      ++k;  // a file's name is no option
      continue;
    }
    if (IsPartOrPaceOption(name) || IsFilterScriptOption(name) || IsInputRate(arguments, k))
      return true;
    if (IsFilterOption(name) && k + 1 < arguments.size() && CutsOrRetimes(arguments[k + 1]))
      return true;
  }
  return false;
}

CommandLine::Command ReadAloneCommand(const QString& ffmpeg, const QString& file,
                                      const QList<int>& streams) {
  QStringList arguments = FileArguments::Input(file);
  for (int stream : streams) arguments << "-map" << QStringLiteral("0:%1").arg(stream);
  return {ffmpeg, arguments << "-c" << "copy" << "-f" << "null" << "-"};
}

SourceReading ReadingOf(const FfmpegReport::Reading& read, int input) {
  const QString& text = read.Text;
  // Which streams and which damage are the input's, and how long it is, no
  // longer tell: nothing is known of how far it was read.
  if (!FfmpegReport::ReadsOneWay(text)) {
    SourceReading unknown;
    unknown.Damaged = FfmpegReport::DamagedInputs(read.Tagged).contains(input);
    return unknown;
  }
  return {read.Report.OutputSeconds(),
          FfmpegReport::InputLength(text, input),
          ToleranceFor(FfmpegReport::LongestFrameInterval(text),
                       FfmpegReport::LowestSampleRate(text)),
          FfmpegReport::InputHoldsTime(text, input).value_or(true),
          FfmpegReport::InputLengthStated(text, input) &&
              FfmpegReport::TakesAllThatRuns(text, input),
          FfmpegReport::DamagedInputs(read.Tagged).contains(input),
          FfmpegReport::TakenStreams(text, input)};
}

void StepsReach::Add(const QStringList& arguments, const FfmpegReport::Reading& read,
                     const QStringList& sources) {
  const bool asksPart = AsksPartOrPace(arguments);
  asked_ = asked_ || asksPart;
  // The output's time is the sound's when the step reads nothing beside it
  // (pictures put to a song may run longer) and moves or retimes nothing.
  const qsizetype inputs = arguments.count(QStringLiteral("-i"));
  const bool timedBySound = inputs == 1 && !MovesOrRetimes(arguments);
  // Of several inputs read whole, each is measured against its own length.
  const bool wholeBesideOthers = inputs > 1 && !asksPart;
  const std::optional<double> seconds = read.Report.OutputSeconds();
  if (FfmpegReport::OutputHoldsTime(read.Text)) {
    timed_ = true;
    if (!seconds) {
      unknown_ = true;
    } else {
      reached_ = std::min(reached_.value_or(*seconds), *seconds);
      if (sources.isEmpty())
        derivedReached_ = std::min(derivedReached_.value_or(*seconds), *seconds);
    }
  }
  for (int place = 0; place < sources.size(); ++place) {
    const int input = InputPlace(arguments, sources[place]);
    if (input < 0) continue;
    SourceReading reading = ReadingOf(read, input);
    reading.Damaged = reading.Damaged ||
                      (timedBySound && SoundSkipped(read, input, reading.Tolerance)) ||
                      (wholeBesideOthers && SoundShortOfLength(read, input, reading));
    if (reading.Damaged && !damaged_.contains(place)) damaged_ << place;
    readings_[place] << reading;
  }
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
