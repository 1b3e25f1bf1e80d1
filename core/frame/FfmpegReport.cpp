#include "core/frame/FfmpegReport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>

#include "core/frame/Session.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ConsoleText.h"
#include "core/ground/FileServices.h"

namespace FfmpegReport {

namespace {

// A message's level tag stands after the tags that name its source, if any.
const QRegularExpression& LevelTag() {
  static const QRegularExpression level(QStringLiteral(
      R"(^((?:\[[^\]]* @ [^\]]*\] )*)\[(quiet|panic|fatal|error|warning|info|verbose|debug|trace)\] )"));
  return level;
}

}  // namespace

QString WithoutLevelTag(const QString& line) {
  return QString(line).replace(LevelTag(), QStringLiteral("\\1"));
}

QString WithoutLevelTags(const QString& console) {
  static const QRegularExpression everyLine(LevelTag().pattern(),
                                            QRegularExpression::MultilineOption);
  return QString(console).replace(everyLine, QStringLiteral("\\1"));
}

QString MakeFolder() {
  const QString working = Session::CreateTempFolder(false);
  if (!working.isEmpty()) return working;
  QTemporaryDir system(QDir::tempPath() + "/quillmoor-XXXXXX");
  if (!system.isValid()) return QString();
  system.setAutoRemove(false);
  return system.path();
}

QString EnvironmentEntry(const QString& file, int level) {
  // The value is read as ffmpeg reads option values: single quotes keep
  // ':' and blanks, a quote is closed, escaped and reopened. Its file name
  // is a template in which only a doubled '%' is a '%'.
  QString name = file;
  name.replace("%", "%%").replace("'", R"('\'')");
  return "FFREPORT=file='" + name + "':level=" + QString::number(level);
}

QString TaggedText(const QString& report) {
  QString text;
  for (const QString& line : ConsoleText::CleanOutput(report).split('\n'))
    if (!line.isEmpty()) text += line + '\n';
  return text;
}

QString ConsoleText(const QString& report) {
  QString text;
  for (const QString& line : TaggedText(report).split('\n', Qt::SkipEmptyParts))
    text += WithoutLevelTag(line) + '\n';
  return text;
}

QString WithoutNotice(const QString& console) {
  static const QRegularExpression notice(
      QStringLiteral("^\\w+ started on [^\n]*\nReport written to \"[^\n]*\"\nLog level: \\d+\n"));
  return QString(console).remove(notice);
}

namespace {

// What ffmpeg says of an input, after its name, and goes on reading it whole:
// a flawed picture, a packet the demuxer marks as flawed (a transport stream
// whose counters jump where two recordings were joined, or whose last packet
// was cut), a start it could not seek to and so reaches by decoding from the
// beginning (raw streams), streams whose details it has to guess.
bool IsNoticeOnly(QStringView message) {
  static const QLatin1String notices[] = {QLatin1String("corrupt decoded frame"),
                                          QLatin1String("corrupt input packet"),
                                          QLatin1String("could not seek to position"),
                                          QLatin1String("could not find codec parameters")};
  return std::any_of(std::begin(notices), std::end(notices),
                     [&](QLatin1String notice) { return message.startsWith(notice); });
}

}  // namespace

bool InputReadFailed(const QString& text, const QStringList& arguments) {
  QStringList inputs;
  for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
    if (arguments[i] == QLatin1String("-i")) inputs << arguments[i + 1] + QStringLiteral(": ");
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
    for (const QString& input : inputs)
      if (line.startsWith(input) && !IsNoticeOnly(QStringView(line).sliced(input.size())))
        return true;
  return false;
}

QString WithoutStatistics(const QString& text) {
  static const QRegularExpression statistics(QStringLiteral(
      R"(^(?:(?:Input|Output) file #\d+ \(.*\):|  (?:Input|Output) stream #\d+:\d+ \(|)"
      R"(  Total: \d+ packets \(\d+ bytes\) (?:de)?muxed|\[AVIOContext @ [^\]]*\] Statistics:))"));
  QString kept;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
    if (!statistics.match(line).hasMatch()) kept += line + '\n';
  return kept;
}

namespace {

// An input or output as ffmpeg describes it before it starts: its header
// ("Input #0, matroska,webm, from 'clip.mkv':") and the indented lines below.
struct Section {
  bool Output = false;
  int Index = -1;
  QString Format;  // the demuxer's or muxer's name
  QString Name;
  QStringList Lines;
};

QList<Section> Sections(const QString& text) {
  static const QRegularExpression header(
      QStringLiteral(R"(^(Input|Output) #(\d+), (.+?), (?:from|to) '(.*)':$)"));
  QList<Section> sections;
  bool inside = false;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    if (const QRegularExpressionMatch match = header.match(line); match.hasMatch()) {
      sections.append({match.captured(1) == QLatin1String("Output"),
                       match.captured(2).toInt(),
                       match.captured(3),
                       match.captured(4),
                       {}});
      inside = true;
    } else if (inside && line.startsWith(QLatin1String("  "))) {
      sections.last().Lines << line;
    } else {
      inside = false;
    }
  }
  return sections;
}

// A stream line of a section: "  Stream #0:1(eng): Audio: ..."; its kind.
QString StreamKind(const QString& line) {
  static const QRegularExpression stream(
      QStringLiteral(R"(^\s+Stream #\d+:\d+\S*: (Video|Audio|Subtitle|Data|Attachment): )"));
  const QRegularExpressionMatch match = stream.match(line);
  return match.hasMatch() ? match.captured(1) : QString();
}

// A picture that stands for the file (a cover), not one of a sequence.
bool IsStill(const QString& line) { return line.contains(QLatin1String("(attached pic)")); }

// Program and transport streams, whose length ffmpeg measures between the
// first and last timestamps it finds: from the first moment, not from 0.
bool MeasuredBetweenTimestamps(const QString& format) {
  return format == QLatin1String("mpeg") || format == QLatin1String("mpegts");
}

const Section* InputSection(const QList<Section>& sections, int input) {
  for (const Section& section : sections)
    if (!section.Output && section.Index == input) return &section;
  return nullptr;
}

// A stream line's index within its file: "  Stream #0:1[0x2](eng): ..." is 1.
int StreamIndex(const QString& line) {
  static const QRegularExpression stream(QStringLiteral(R"(^\s+Stream #\d+:(\d+))"));
  const QRegularExpressionMatch match = stream.match(line);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The sample rate a sound stream's line gives; 0 when it gives none.
int SampleRateOf(const QString& streamLine) {
  static const QRegularExpression rate(QStringLiteral(R"(, (\d+) Hz(?:,|$))"));
  return rate.match(streamLine).captured(1).toInt();
}

// The "Stream mapping:" lines: "  Stream #0:1 -> #0:0 (aac (native) -> mp3
// (libmp3lame))", or into a filter graph "  Stream #0:0 (h264) -> scale".
QStringList MappingLines(const QString& text) {
  QStringList mapping;
  bool inside = false;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    if (line == QLatin1String("Stream mapping:")) {
      inside = true;
    } else if (inside && line.startsWith(QLatin1String("  "))) {
      mapping << line;
    } else {
      inside = false;
    }
  }
  return mapping;
}

}  // namespace

bool ReadsOneWay(const QString& text) {
  static const QRegularExpression header(QStringLiteral(R"(^(Input|Output) #(\d+), )"));
  static const QRegularExpression stream(QStringLiteral(R"(^\s+Stream #(\d+):\d+)"));
  enum class Part { Before, Input, Output, Mapping } part = Part::Before;
  int index = -1;
  int lengths = 0;
  bool described = false;  // a line of the part's own has ended its description
  QStringList headers;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    const bool file = part == Part::Input || part == Part::Output;
    if (const QRegularExpressionMatch match = header.match(line); match.hasMatch()) {
      if (headers.contains(match.captured(0))) return false;
      headers << match.captured(0);
      part = match.captured(1) == QLatin1String("Input") ? Part::Input : Part::Output;
      index = match.captured(2).toInt();
      lengths = 0;
      described = false;
    } else if (line == QLatin1String("Stream mapping:")) {
      if (headers.contains(line)) return false;
      headers << line;
      part = Part::Mapping;
    } else if (!line.startsWith(QLatin1String("  "))) {
      described = true;
    } else if (line.startsWith(QLatin1String("  Duration: "))) {
      if (part != Part::Input || described || ++lengths > 1) return false;
    } else if (const QRegularExpressionMatch match = stream.match(line);
               match.hasMatch() && file && (described || match.captured(1).toInt() != index)) {
      return false;
    }
  }
  return true;
}

std::optional<double> InputLength(const QString& text, int input) {
  static const QRegularExpression duration(QStringLiteral(
      R"(^  Duration: (\d+):(\d{2}):(\d{2}(?:\.\d+)?)(?:, start: (-?\d+(?:\.\d+)?))?)"));
  if (!ReadsOneWay(text)) return std::nullopt;
  for (const Section& section : Sections(text)) {
    if (section.Output || section.Index != input) continue;
    for (const QString& line : section.Lines) {
      const QRegularExpressionMatch match = duration.match(line);
      if (!match.hasMatch()) continue;
      double seconds = match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60 +
                       match.captured(3).toDouble();
      const double start = match.captured(4).toDouble();
      if (!MeasuredBetweenTimestamps(section.Format) && start > 0) seconds -= start;
      if (seconds > 0) return seconds;
      break;
    }
    break;
  }
  return std::nullopt;
}

std::optional<bool> InputHoldsTime(const QString& text, int input) {
  for (const Section& section : Sections(text)) {
    if (section.Output || section.Index != input) continue;
    // The picture demuxers read one picture, or a numbered series of them.
    const bool pictures = section.Format == QLatin1String("image2") ||
                          section.Format.endsWith(QLatin1String("_pipe"));
    for (const QString& line : section.Lines) {
      const QString kind = StreamKind(line);
      if (kind == QLatin1String("Audio")) return true;
      if (kind == QLatin1String("Video") && !IsStill(line) && !pictures) return true;
    }
    return false;
  }
  return std::nullopt;
}

bool InputLengthStated(const QString& text, int input) {
  // ffmpeg warns while it opens the input, before it describes it.
  static const QRegularExpression header(QStringLiteral(R"(^Input #(\d+), )"));
  bool estimated = false;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    if (line.contains(QLatin1String("Estimating duration from bitrate"))) estimated = true;
    const QRegularExpressionMatch match = header.match(line);
    if (!match.hasMatch()) continue;
    if (match.captured(1).toInt() == input) break;
    estimated = false;
  }
  const QList<Section> sections = Sections(text);
  const Section* section = InputSection(sections, input);
  return section && !estimated && !MeasuredBetweenTimestamps(section->Format) &&
         InputLength(text, input).has_value();
}

QList<int> TakenStreams(const QString& text, int input) {
  static const QRegularExpression mapped(QStringLiteral(R"(^\s+Stream #(\d+):(\d+)\b)"));
  QList<int> taken;
  for (const QString& line : MappingLines(text)) {
    const QRegularExpressionMatch match = mapped.match(line);
    if (match.hasMatch() && match.captured(1).toInt() == input &&
        !taken.contains(match.captured(2).toInt()))
      taken << match.captured(2).toInt();
  }
  return taken;
}

bool TakesAllThatRuns(const QString& text, int input) {
  const QList<Section> sections = Sections(text);
  const Section* section = InputSection(sections, input);
  if (!section) return false;
  const QList<int> taken = TakenStreams(text, input);
  for (const QString& line : section->Lines) {
    const QString kind = StreamKind(line);
    if (kind.isEmpty() || kind == QLatin1String("Attachment") || IsStill(line)) continue;
    const bool timed = kind == QLatin1String("Audio") || kind == QLatin1String("Video");
    if (!timed || !taken.contains(StreamIndex(line))) return false;
  }
  return true;
}

namespace {

// What an input's reading involves, as the report names it: its demuxer, its
// decoders (by the names of the codecs its streams hold and of the decoders
// the mapping names) and its name as given.
struct InputReaders {
  int Index = -1;
  QString Demuxer;
  QStringList Decoders;
  QString Name;
  // Streams of raw PCM sound, whose packets are mere runs of samples: a
  // short last one (a WAV whose header gives no size) lacks nothing.
  QList<int> RawSound;
  // A stream of sound or pictures whose codec ffmpeg could not tell.
  bool Unreadable = false;
};

QList<InputReaders> Readers(const QString& text) {
  static const QRegularExpression codec(
      QStringLiteral(R"(^\s+Stream #\d+:\d+\S*: (?:Video|Audio|Subtitle|Data): ([^\s,]+))"));
  // " (h264 (native) -> ...)" or " (mp3 (mp3float) -> ...)" or " (h264) -> graph".
  static const QRegularExpression decoder(
      QStringLiteral(R"(^\s+Stream #(\d+):\d+ (?:-> #\d+:\d+ )?\(([^\s()]+)(?: \(([^\s()]+)\))?)"));
  QList<InputReaders> readers;
  for (const Section& section : Sections(text)) {
    if (section.Output) continue;
    InputReaders reader{section.Index, section.Format, {}, section.Name, {}};
    for (const QString& line : section.Lines) {
      const QRegularExpressionMatch match = codec.match(line);
      if (!match.hasMatch()) continue;
      reader.Decoders << match.captured(1);
      const QString kind = StreamKind(line);
      if (match.captured(1) == QLatin1String("none") &&
          (kind == QLatin1String("Audio") || kind == QLatin1String("Video")))
        reader.Unreadable = true;
      if (match.captured(1).startsWith(QLatin1String("pcm_"))) reader.RawSound << StreamIndex(line);
    }
    readers << reader;
  }
  for (const QString& line : MappingLines(text)) {
    const QRegularExpressionMatch match = decoder.match(line);
    if (!match.hasMatch()) continue;
    for (InputReaders& reader : readers) {
      if (reader.Index != match.captured(1).toInt()) continue;
      const QString named = match.captured(3);
      reader.Decoders << (named.isEmpty() || named == QLatin1String("native") ? match.captured(2)
                                                                              : named);
    }
  }
  return readers;
}

// A message that tells of damage in the reading of this input. source: the
// name of the library part that logs it ("" for ffmpeg's own messages).
bool TellsOfDamage(const InputReaders& reader, const QString& source, const QString& level,
                   const QString& message) {
  static const QRegularExpression decoding(QStringLiteral(R"(^Error while decoding stream #(\d+):)"));
  static const QRegularExpression corrupt(
      QStringLiteral(R"(^corrupt (?:input )?(packet|.*\bframe\b)(?:.* in stream (\d+))?)"));
  const bool error = level == QLatin1String("error") || level == QLatin1String("fatal") ||
                     level == QLatin1String("panic");
  if (!source.isEmpty())
    return error && (source == reader.Demuxer || reader.Decoders.contains(source));
  const QString prefix = reader.Name + QStringLiteral(": ");
  if (message.startsWith(prefix)) {
    if (error) return true;
    const QRegularExpressionMatch flawed = corrupt.match(QStringView(message).sliced(prefix.size()));
    return flawed.hasMatch() && !(flawed.captured(1) == QLatin1String("packet") &&
                                  reader.RawSound.contains(flawed.captured(2).toInt()));
  }
  const QRegularExpressionMatch match = decoding.match(message);
  return error && match.hasMatch() && match.captured(1).toInt() == reader.Index;
}

}  // namespace

QList<int> DamagedInputs(const QString& taggedText) {
  // "[matroska,webm @ 0x55] [error] message", or "[error] message" of ffmpeg's own.
  static const QRegularExpression tagged(QStringLiteral(
      R"(^(?:\[([^\]@]*) @ [^\]]*\] )*\[(panic|fatal|error|warning)\] (.*)$)"));
  const QList<InputReaders> readers = Readers(ConsoleText(taggedText));
  QList<int> damaged;
  for (const InputReaders& reader : readers)
    if (reader.Unreadable) damaged << reader.Index;
  for (const QString& line : taggedText.split('\n', Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch match = tagged.match(line);
    if (!match.hasMatch()) continue;
    for (const InputReaders& reader : readers)
      if (!damaged.contains(reader.Index) &&
          TellsOfDamage(reader, match.captured(1), match.captured(2), match.captured(3)))
        damaged << reader.Index;
  }
  return damaged;
}

std::optional<double> DecodedSoundSeconds(const QString& text, int input) {
  static const QRegularExpression decoded(QStringLiteral(
      R"(^  Input stream #(\d+):(\d+) \(audio\): .*\b\d+ frames decoded \((\d+) samples\))"));
  const QList<Section> sections = Sections(text);
  const Section* section = InputSection(sections, input);
  if (!section) return std::nullopt;
  QMap<int, int> rates;
  for (const QString& line : section->Lines) {
    const QString kind = StreamKind(line);
    if (kind == QLatin1String("Video") && !IsStill(line)) return std::nullopt;
    if (kind == QLatin1String("Audio"))
      rates.insert(StreamIndex(line), SampleRateOf(line));
  }
  std::optional<double> least;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch match = decoded.match(line);
    if (!match.hasMatch() || match.captured(1).toInt() != input) continue;
    const int hertz = rates.value(match.captured(2).toInt());
    if (hertz <= 0) continue;
    const double seconds = match.captured(3).toDouble() / hertz;
    least = std::min(least.value_or(seconds), seconds);
  }
  return least;
}

std::optional<double> LongestFrameInterval(const QString& text) {
  static const QRegularExpression rate(QStringLiteral(R"(, (\d+(?:\.\d+)?)(k?) fps(?:,|$))"));
  std::optional<double> longest;
  for (const Section& section : Sections(text))
    for (const QString& line : section.Lines) {
      if (StreamKind(line) != QLatin1String("Video") || IsStill(line)) continue;
      const QRegularExpressionMatch match = rate.match(line);
      const double fps = match.captured(1).toDouble() * (match.captured(2).isEmpty() ? 1 : 1000);
      if (match.hasMatch() && fps > 0) longest = std::max(longest.value_or(0), 1 / fps);
    }
  return longest;
}

std::optional<int> LowestSampleRate(const QString& text) {
  std::optional<int> lowest;
  for (const Section& section : Sections(text))
    for (const QString& line : section.Lines) {
      if (StreamKind(line) != QLatin1String("Audio")) continue;
      const int hertz = SampleRateOf(line);
      if (hertz > 0) lowest = std::min(lowest.value_or(hertz), hertz);
    }
  return lowest;
}

bool OutputHoldsTime(const QString& text) {
  for (const Section& section : Sections(text)) {
    if (!section.Output) continue;
    // The image muxer writes every picture to one name unless the name is numbered.
    const bool onePicture =
        section.Format == QLatin1String("image2") && !section.Name.contains('%');
    for (const QString& line : section.Lines) {
      const QString kind = StreamKind(line);
      if (kind == QLatin1String("Audio")) return true;
      if (kind == QLatin1String("Video") && !IsStill(line) && !onePicture) return true;
    }
  }
  return false;
}

QList<StreamTally> StreamTallies(const QString& text, int input) {
  static const QRegularExpression tally(
      QStringLiteral(R"(^  Input stream #(\d+):(\d+) \((\w+)\): (\d+) packets read \(\d+ bytes\);)"
                     R"((?: (\d+) frames decoded(?: \((\d+) samples\))?;)?)"));
  const QList<Section> sections = Sections(text);
  const Section* section = InputSection(sections, input);
  QList<StreamTally> tallies;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch match = tally.match(line);
    if (!match.hasMatch() || match.captured(1).toInt() != input) continue;
    StreamTally stream;
    stream.Stream = match.captured(2).toInt();
    stream.Kind = match.captured(3);
    stream.Packets = match.captured(4).toLongLong();
    if (match.hasCaptured(5)) stream.Frames = match.captured(5).toLongLong();
    if (match.hasCaptured(6)) stream.Samples = match.captured(6).toLongLong();
    for (const QString& described : section ? section->Lines : QStringList())
      if (StreamIndex(described) == stream.Stream && !StreamKind(described).isEmpty()) {
        stream.Still = IsStill(described);
        stream.SampleRate = SampleRateOf(described);
        break;
      }
    tallies << stream;
  }
  return tallies;
}

QString InputFormat(const QString& text, int input) {
  const QList<Section> sections = Sections(text);
  const Section* section = InputSection(sections, input);
  return section ? section->Format : QString();
}

std::optional<Reading> Read(const QString& file) {
  QFile report(file);
  if (!report.open(QIODevice::ReadOnly)) return std::nullopt;
  Reading read;
  read.Tagged = TaggedText(QString::fromUtf8(report.readAll()));
  read.Text = ConsoleText(read.Tagged);
  read.Report.Add(read.Text);
  return read;
}

Log::Log(int level) : folder_(MakeFolder()), level_(level) {}

Log::~Log() {
  if (!folder_.isEmpty()) FileServices::DeleteFolder(folder_);
}

void Log::Attach(CommandLine::Command& command, bool tagLevels) const {
  if (folder_.isEmpty()) return;
  QFile::remove(File());
  command.environment << EnvironmentEntry(File(), level_);
  if (tagLevels) command.arguments << QStringLiteral("-loglevel") << QStringLiteral("+level");
}

std::optional<Reading> Log::Read() const {
  if (folder_.isEmpty()) return std::nullopt;
  return FfmpegReport::Read(File());
}

}  // namespace FfmpegReport
