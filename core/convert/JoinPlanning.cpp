#include "core/convert/JoinPlanning.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/convert/ConversionState.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/CommandLine.h"
#include "core/ground/FileServices.h"

namespace Conversion {

namespace {

using FfmpegProbe::ProbedStream;

// "n:d" or "n/d" with both above 0, as "n/d"; else the fallback.
QString Ratio(const QString& text, const QString& fallback) {
  const QStringList parts = QString(text).replace(':', '/').split('/');
  if (parts.size() != 2 || parts[0].toInt() <= 0 || parts[1].toInt() <= 0) return fallback;
  return parts[0] + "/" + parts[1];
}

// What the concat demuxer copies as it is, and so needs alike in every file.
// A sample shape ffprobe does not know counts as square.
bool SameForTheDemuxer(const ProbedStream& a, const ProbedStream& b) {
  return a.Type == b.Type && a.Codec == b.Codec && a.SampleRate == b.SampleRate &&
         a.Channels == b.Channels && a.Width == b.Width && a.Height == b.Height &&
         a.PixelFormat == b.PixelFormat && a.Turn == b.Turn &&
         Ratio(a.SampleAspect, "1/1") == Ratio(b.SampleAspect, "1/1") && a.TimeBase == b.TimeBase;
}

// How far from 0 a clock may start and the demuxer still leave no gap worth
// the name: what containers round a length to.
constexpr double NearZero = 0.25;

// Program and transport streams, whose first timestamp the concat demuxer
// takes for the file's start, however late their clock starts.
bool StartsAtFirstTimestamp(const QString& format) {
  return format == QLatin1String("mpegts") || format == QLatin1String("mpeg");
}

// The streams the concat filter joins: pictures that move, and sounds.
QList<ProbedStream> Content(const JoinSource& source, const QString& type) {
  QList<ProbedStream> streams;
  for (const ProbedStream& stream : source.Streams)
    if (stream.Type == type && !stream.Picture) streams << stream;
  return streams;
}

// The first file's picture or sound that every other is made like.
std::optional<ProbedStream> FirstContent(const QList<JoinSource>& sources, const QString& type) {
  for (const JoinSource& source : sources) {
    const QList<ProbedStream> streams = Content(source, type);
    if (!streams.isEmpty()) return streams.first();
  }
  return std::nullopt;
}

QString Seconds(double seconds) { return QString::number(seconds, 'f', 6); }

// "a<separator>b" as "b<separator>a" when the picture stands on its side.
QString AsShown(const ProbedStream& stream, const QString& pair, QChar separator) {
  return stream.OnItsSide()
             ? pair.section(separator, 1, 1) + separator + pair.section(separator, 0, 0)
             : pair;
}

// A width of samples shaped "n/d", in square pixels as shown.
QString WidthAsShown(const QString& width, const QString& aspect) {
  return QString::number(qRound(width.toDouble() * aspect.section('/', 0, 0).toDouble() /
                                aspect.section('/', 1, 1).toDouble()));
}

// A picture rate "n/d" as a number; 0 when it tells none.
double RateValue(const QString& rate) {
  const QString ratio = Ratio(rate, QString());
  return ratio.isEmpty()
             ? 0
             : ratio.section('/', 0, 0).toDouble() / ratio.section('/', 1, 1).toDouble();
}

// What every picture is made into, upright, and how a black one is made.
// Where the files' pictures run at unlike rates, each is made into the first
// file's rate: the concat filter keeps each picture's time but gives its
// output the first file's rate, which a muxer that holds a steady rate (MP4,
// MOV) fills by repeating pictures without end.
struct PictureShape {
  QString Width, Height, Aspect, Rate;
  bool UnlikeRates = false;

  PictureShape(const ProbedStream& first, const QList<ProbedStream>& others)
      : Width(first.OnItsSide() ? first.Height : first.Width),
        Height(first.OnItsSide() ? first.Width : first.Height),
        Aspect(Ratio(AsShown(first, first.SampleAspect, ':'), "1/1")),
        Rate(Ratio(first.FrameRate, "25/1")) {
    for (const ProbedStream& other : others)
      if (std::abs(RateValue(other.FrameRate) - RateValue(Rate)) > 1e-6) UnlikeRates = true;
  }

  // A picture whose samples are shaped like the first file's is fitted in
  // its pixels. One shaped otherwise (an anamorphic clip beside a square
  // one) is fitted as shown: made square, fitted into the first picture as
  // shown, then given the first picture's pixels and sample shape.
  QString Fit(const ProbedStream& stream) const {
    const QString own = Ratio(AsShown(stream, stream.SampleAspect, ':'), "1/1");
    // The last picture passes as it is: a still has no other.
    const QString paced = UnlikeRates ? ",fps=" + Rate + ":eof_action=pass" : QString();
    if (own == Aspect) return Boxed(Width) + ",setsar=" + Aspect + paced;
    return "scale=iw*" + own + ":ih,setsar=1," + Boxed(WidthAsShown(Width, Aspect)) +
           ",scale=" + Width + ":" + Height + ",setsar=" + Aspect + paced;
  }
  // Scaled whole into the middle of a picture this wide and the first's
  // height, black around it.
  QString Boxed(const QString& width) const {
    return "scale=" + width + ":" + Height + ":force_original_aspect_ratio=decrease,pad=" + width +
           ":" + Height + ":(ow-iw)/2:(oh-ih)/2";
  }
  QString Black(double seconds) const {
    return "color=c=black:s=" + Width + "x" + Height + ":r=" + Rate + ":d=" + Seconds(seconds) +
           ",setsar=" + Aspect;
  }
};

// What every sound is made into, and how a silent one is made.
struct SoundShape {
  QString Rate, Layout;

  explicit SoundShape(const ProbedStream& first)
      : Rate(first.SampleRate.isEmpty() ? QStringLiteral("44100") : first.SampleRate),
        Layout(!first.ChannelLayout.isEmpty() ? first.ChannelLayout
               : !first.Channels.isEmpty()    ? first.Channels + "c"
                                              : QStringLiteral("stereo")) {}

  QString Fit() const { return "aformat=sample_rates=" + Rate + ":channel_layouts=" + Layout; }
  QString Silence(double seconds) const {
    return "anullsrc=r=" + Rate + ":cl=" + Layout + ":d=" + Seconds(seconds);
  }
};

QString Label(const QString& name) { return "[" + name + "]"; }

// What each segment of the join holds: as many pictures and sounds as the
// file with most of them, shaped like the first file's; none of a kind the
// command does not take.
struct Segments {
  qsizetype Pictures = 0;
  qsizetype Sounds = 0;
  std::optional<PictureShape> Picture;
  std::optional<SoundShape> Sound;

  Segments(const QList<JoinSource>& sources, const JoinTake& take) {
    for (const JoinSource& source : sources) {
      if (take.Pictures) Pictures = std::max(Pictures, Content(source, "video").size());
      if (take.Sounds) Sounds = std::max(Sounds, Content(source, "audio").size());
    }
    QList<ProbedStream> pictures;
    for (const JoinSource& source : sources) pictures << Content(source, "video");
    if (const auto first = FirstContent(sources, "video")) Picture.emplace(*first, pictures);
    if (const auto first = FirstContent(sources, "audio")) Sound.emplace(*first);
  }
  bool Lacks(const JoinSource& source) const {
    return Content(source, "video").size() < Pictures || Content(source, "audio").size() < Sounds;
  }
};

// The chains of the file read by the command's input at this place: each of
// its streams fitted to the first file's, a black picture or silence for a
// stream it lacks. Each stream keeps its own time from the file's first
// moment, so that sound starting after the pictures stays there. The labels
// of its segment, pictures first, go into labels.
QStringList SegmentChains(const JoinSource& source, int input, const Segments& shape,
                          QStringList& labels) {
  const QList<ProbedStream> videos = Content(source, "video");
  const QList<ProbedStream> audios = Content(source, "audio");
  const QString tag = QString::number(input);
  const auto stream = [&](const ProbedStream& read) {
    return Label(tag + ":" + QString::number(read.Index));
  };
  QStringList chains;
  for (qsizetype k = 0; k < shape.Pictures; ++k) {
    const QString out = Label("v" + tag + "_" + QString::number(k));
    chains << (k < videos.size() ? stream(videos[k]) + shape.Picture->Fit(videos[k])
                                 : shape.Picture->Black(source.Duration)) +
                  out;
    labels << out;
  }
  for (qsizetype k = 0; k < shape.Sounds; ++k) {
    const QString out = Label("a" + tag + "_" + QString::number(k));
    chains << (k < audios.size() ? stream(audios[k]) + shape.Sound->Fit()
                                 : shape.Sound->Silence(source.Duration)) +
                  out;
    labels << out;
  }
  return chains;
}

// The concat filter's outputs of one kind, each through the command's own
// chain for that kind where it has one; their final labels go into outputs.
QStringList Outputs(const QString& kind, qsizetype count, const QString& chain,
                    QString& concatOutputs, QStringList& outputs) {
  QStringList chains;
  for (qsizetype k = 0; k < count; ++k) {
    const QString out = Label(kind + QString::number(k));
    outputs << out;
    if (chain.isEmpty()) {
      concatOutputs += out;
      continue;
    }
    const QString joined = Label("joined_" + kind + QString::number(k));
    concatOutputs += joined;
    chains << joined + chain + out;
  }
  return chains;
}

JoinPlan DecodePlan(const QList<JoinSource>& sources) {
  const Segments shape(sources, {});
  for (const JoinSource& source : sources) {
    // Nothing the filter can join, or a gap to fill whose length nobody knows.
    const bool nothing =
        shape.Pictures + shape.Sounds == 0 && !JoinsAsItIs(sources.first(), source);
    if (nothing || (shape.Lacks(source) && source.Duration < 0))
      return {JoinWay::Refused, source.File, {}};
  }
  return {JoinWay::Decode, QString(), JoinGraph(sources)};
}

// The rows that read the listed files themselves: every ffmpeg row but the
// one that joins the tracks the rows above it wrote.
bool ReadsTheFiles(const CommandTable& table, int row) {
  if (table.Kind(row) != StageKind::Ffmpeg) return false;
  if (row < TableRow::Output) return true;
  for (int track = TableRow::AudioExtraction; track < TableRow::Output; ++track)
    if (table.Kind(track) != StageKind::Empty) return false;
  return true;
}

// A row that reads the files runs a graph of its own, whose inputs would be
// the files rather than their join.
bool HasOwnGraph(const CommandTable& table) {
  static const QStringList options = {"-lavfi", "-filter_complex_script"};
  const QString& complex = FfmpegTools::State().OptNames.FilterComplex;
  for (int row = 1; row <= TableRow::Count; ++row) {
    if (!ReadsTheFiles(table, row)) continue;
    for (const int column : {TableColumn::BeforeInput, TableColumn::BeforeOutput})
      for (const CommandLine::TypedWord& word : CommandLine::ScanWords(table.At(row, column)))
        if (word.value == complex || options.contains(word.value)) return true;
  }
  return false;
}

// The options before each file lose the concat list's format, "-safe" and
// "-seek_timestamp", which would keep a late clock's lead in each file;
// a start goes after the files, where it starts the joined streams rather
// than each file. The starts taken out are returned.
QString TakeConcatOptionsAndStart(QString& cell) {
  const FfmpegOptionNames& names = FfmpegTools::State().OptNames;
  const QList<CommandLine::TypedWord> words = CommandLine::ScanWords(cell);
  QStringList starts;
  // From the end, so that what is taken out does not move what comes before.
  for (qsizetype k = words.size() - 2; k >= 0; --k) {
    const CommandLine::TypedWord& word = words[k];
    const CommandLine::TypedWord& value = words[k + 1];
    const bool concat =
        word.value == names.Format && value.value.toLower() == QLatin1String("concat");
    const bool start = word.value == names.Seek;
    const bool listOnly =
        word.value == QLatin1String("-safe") || word.value == QLatin1String("-seek_timestamp");
    if (!concat && !start && !listOnly) continue;
    if (start) starts.prepend(cell.mid(word.start, value.start + value.length - word.start));
    cell.remove(word.start, value.start + value.length - word.start);
  }
  return starts.join(' ');
}

// What the options after the files take of the join: its pictures unless
// they drop them, its sounds likewise, and the last "-vf" and "-af" chains,
// which are taken out to run inside the graph, since ffmpeg runs no "-vf"
// or "-af" on a graph's outputs.
JoinTake TakeOfJoin(QString& cell) {
  const FfmpegOptionNames& names = FfmpegTools::State().OptNames;
  const QList<CommandLine::TypedWord> words = CommandLine::ScanWords(cell);
  JoinTake take;
  bool pictureChain = false, soundChain = false;
  for (qsizetype k = words.size() - 1; k >= 0; --k) {
    const CommandLine::TypedWord& word = words[k];
    if (word.value == names.NoVideo) take.Pictures = false;
    if (word.value == names.NoAudio) take.Sounds = false;
    const bool video = word.value == names.VideoFilter;
    if (k + 1 >= words.size() || (!video && word.value != names.AudioFilter)) continue;
    const CommandLine::TypedWord& value = words[k + 1];
    // ffmpeg keeps the last chain of a kind: the first met from the end.
    if (video && !std::exchange(pictureChain, true)) take.PictureChain = value.value;
    if (!video && !std::exchange(soundChain, true)) take.SoundChain = value.value;
    cell.remove(word.start, value.start + value.length - word.start);
  }
  if (!take.Pictures) take.PictureChain.clear();
  if (!take.Sounds) take.SoundChain.clear();
  return take;
}

}  // namespace

JoinSource ProbeJoinSource(const QString& file, bool* stopped) {
  const std::optional<FfmpegProbe::ProbedFile> probed =
      FfmpegProbe::ProbeFile(QFileInfo(file).absoluteFilePath(), stopped);
  if (!probed) return {file, false, -1, {}, {}, {}};
  return ReadJoinSource(file, *probed);
}

JoinSource ReadJoinSource(const QString& file, const FfmpegProbe::ProbedFile& probed) {
  JoinSource source{file, false, -1, {}, {}, {}};
  if (probed.Streams.isEmpty()) return source;
  source.Read = true;
  source.Streams = probed.Streams;
  const std::optional<double> seconds = probed.Seconds();
  if (seconds && *seconds >= 0) source.Duration = *seconds;
  source.Format = probed.FormatName;
  bool known = false;
  const double start = probed.StartTime.toDouble(&known);
  if (known) source.Start = start;
  return source;
}

bool JoinsAsItIs(const JoinSource& first, const JoinSource& other) {
  return std::equal(first.Streams.begin(), first.Streams.end(), other.Streams.begin(),
                    other.Streams.end(), SameForTheDemuxer);
}

bool FollowsBackToBack(const JoinSource& first, const JoinSource& other) {
  return other.Format == first.Format && (StartsAtFirstTimestamp(other.Format) || !other.Start ||
                                          std::abs(*other.Start) <= NearZero);
}

JoinPlan PlanJoin(const QList<JoinSource>& sources) {
  for (const JoinSource& source : sources)
    if (!source.Read) return {JoinWay::Refused, source.File, {}};
  const auto every = [&](bool (*test)(const JoinSource&, const JoinSource&)) {
    return std::all_of(sources.begin(), sources.end(),
                       [&](const JoinSource& source) { return test(sources.first(), source); });
  };
  // Files with nothing the filter joins (subtitles alone) have no other way.
  const Segments shape(sources, {});
  if (every(JoinsAsItIs) && (every(FollowsBackToBack) || shape.Pictures + shape.Sounds == 0))
    return {JoinWay::Demuxer, QString(), {}};
  return DecodePlan(sources);
}

JoinedStreams JoinGraph(const QList<JoinSource>& sources, const JoinTake& take) {
  const Segments shape(sources, take);
  if (shape.Pictures + shape.Sounds == 0) return {};
  QStringList chains, labels;
  for (int i = 0; i < sources.size(); ++i) chains << SegmentChains(sources[i], i, shape, labels);
  QString concatOutputs;
  JoinedStreams joined;
  const QStringList pictures =
      Outputs("v", shape.Pictures, take.PictureChain, concatOutputs, joined.Outputs);
  const QStringList sounds =
      Outputs("a", shape.Sounds, take.SoundChain, concatOutputs, joined.Outputs);
  chains << labels.join(QString()) + "concat=n=" + QString::number(sources.size()) +
                ":v=" + QString::number(shape.Pictures) + ":a=" + QString::number(shape.Sounds) +
                concatOutputs;
  joined.Graph = (chains + pictures + sounds).join(';');
  return joined;
}

void DecodeJoinInTable(CommandTable& table, const QList<JoinSource>& sources) {
  const FfmpegOptionNames& names = FfmpegTools::State().OptNames;
  for (int row = 1; row <= TableRow::Count; ++row) {
    if (!ReadsTheFiles(table, row)) continue;
    QString& before = table.At(row, TableColumn::BeforeInput);
    QString& after = table.At(row, TableColumn::BeforeOutput);
    const QString start = TakeConcatOptionsAndStart(before);
    const JoinedStreams joined = JoinGraph(sources, TakeOfJoin(after));
    if (!joined.Graph.isEmpty())
      after += " " + names.FilterComplex + " " + CommandLine::QuoteArgument(joined.Graph);
    for (const QString& output : joined.Outputs)
      after += " -map " + CommandLine::QuoteArgument(output);
    after += " " + start + " ";
    before = CollapseSpaces(before);
    after = CollapseSpaces(after);
  }
}

JoinInputs InputsOfTheJoin() {
  if (!FileServices::FileExists(FfmpegTools::State().FfprobePath))
    return {.Failure = JoinFailure::FfprobeNotFound};
  QList<JoinSource> sources;
  for (const QString& file : Session::Files()) {
    bool stopped = false;
    sources << ProbeJoinSource(file, &stopped);
    // The user gave up waiting: no other file is probed.
    if (stopped) return {.Failure = JoinFailure::Stopped};
  }
  const JoinPlan plan = PlanJoin(sources);
  switch (plan.Way) {
    case JoinWay::Demuxer: {
      const ConcatListWrite list = WriteConcatList();
      if (list.Failure != ConcatListFailure::None)
        return {.Failure = JoinFailure::ListNotWritten, .List = list};
      return {.Inputs = {list.Path}};
    }
    case JoinWay::Decode:
      if (HasOwnGraph(State().Commands))
        return {.Failure = JoinFailure::ComplexFilterOnDecodedJoin};
      DecodeJoinInTable(State().Commands, sources);
      return {.Inputs = Session::Files()};
    case JoinWay::Refused:
      break;
  }
  // The main probe tells why ffprobe could not open the file; the quiet one
  // above keeps its report clean to read.
  const std::optional<MediaInfo> culprit = FfmpegProbe::ProbeMedia(plan.Culprit);
  return {.Failure = JoinFailure::Unjoinable,
          .File = plan.Culprit,
          .Reason = culprit ? culprit->ReadFailure : QString()};
}

}  // namespace Conversion
