#include "core/frame/FfmpegReport.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "core/ground/CommandInputs.h"
#include "core/ground/ConsoleText.h"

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
  for (const CommandInputs::Input& input : CommandInputs::Of(arguments))
    inputs << input.File + QStringLiteral(": ");
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
    for (const QString& input : inputs)
      if (line.startsWith(input) && !IsNoticeOnly(QStringView(line).sliced(input.size())))
        return true;
  return false;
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

// An AVI's demuxer reckons the bit rate of each stream of pictures from the
// file's index, and only from one that covers the file: a stream of moving
// pictures without a bit rate tells that the index is gone (a file cut
// short, whose index stood at its end), and the length is then what ffmpeg
// made of what is left.
bool LacksIndex(const Section& section) {
  if (section.Format != QLatin1String("avi")) return false;
  for (const QString& line : section.Lines)
    if (StreamKind(line) == QLatin1String("Video") && !IsStill(line) &&
        !line.contains(QLatin1String(" kb/s")))
      return true;
  return false;
}

// The picture rate a stream's line gives ("25 fps", "23.98 fps", "1k fps"),
// a rounded NTSC rate taken as the exact one (24000/1001); 0 when it gives none.
double PictureRate(const QString& streamLine) {
  static const QRegularExpression rate(QStringLiteral(R"(, (\d+(?:\.\d+)?)(k?) fps(?:,|$))"));
  const QRegularExpressionMatch match = rate.match(streamLine);
  if (!match.hasMatch()) return 0;
  const double fps = match.captured(1).toDouble() * (match.captured(2).isEmpty() ? 1 : 1000);
  const double whole = std::round(fps * 1.001);
  return match.captured(1).contains('.') && std::abs(fps * 1.001 - whole) < 0.01 ? whole / 1.001
                                                                                 : fps;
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
         !LacksIndex(*section) && InputLength(text, input).has_value();
}

bool IndexInDoubt(const QString& text, int input) {
  const QList<Section> sections = Sections(text);
  const Section* section = InputSection(sections, input);
  return section && LacksIndex(*section);
}

std::optional<CountedLength> Counted(const QString& text, int input) {
  static const QRegularExpression statistics(QStringLiteral(
      R"(^  Input stream #(\d+):(\d+) \((audio|video)\): (\d+) packets read \(\d+ bytes\);)"
      R"((?: (\d+) frames decoded(?: \((\d+) samples\))?;)?)"));
  const QList<Section> sections = Sections(text);
  const Section* section = InputSection(sections, input);
  const QList<int> taken = TakenStreams(text, input);
  if (!section || section->Format != QLatin1String("avi") || taken.isEmpty()) return std::nullopt;
  // Each stream taken: its rate, pictures per second or samples per second.
  QMap<int, double> rates;
  for (const QString& line : section->Lines) {
    const int index = StreamIndex(line);
    if (!taken.contains(index)) continue;
    const QString kind = StreamKind(line);
    if (kind == QLatin1String("Video") && !IsStill(line)) {
      rates.insert(index, PictureRate(line));
    } else if (kind == QLatin1String("Audio")) {
      rates.insert(index, SampleRateOf(line));
    } else {
      return std::nullopt;
    }
  }
  std::optional<CountedLength> longest;
  QList<int> counted;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch match = statistics.match(line);
    if (!match.hasMatch() || match.captured(1).toInt() != input) continue;
    const int index = match.captured(2).toInt();
    const double rate = rates.value(index);
    if (rate <= 0) continue;
    CountedLength length;
    if (match.captured(3) == QLatin1String("video")) {
      // The length is given to a hundredth, and may fall half a picture short.
      length = {match.captured(4).toDouble() / rate, 0.5 / rate};
    } else {
      const double frames = match.captured(5).toDouble();
      if (match.captured(6).isEmpty() || frames <= 0) continue;  // copied, not decoded
      // A decoder may drop the samples an encoder put before the sound: a packet's worth.
      const double samples = match.captured(6).toDouble();
      length = {samples / rate, samples / frames / rate};
    }
    counted << index;
    if (!longest || length.Seconds > longest->Seconds) longest = length;
  }
  for (const int index : rates.keys())
    if (!counted.contains(index)) return std::nullopt;
  if (!longest) return std::nullopt;
  // ffmpeg gives the length to a hundredth of a second, and a rate to a hundredth.
  longest->Slack += 0.005 + 1e-4 * longest->Seconds;
  return longest;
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

bool IsErrorLevel(QStringView level) {
  return level == QLatin1String("error") || level == QLatin1String("fatal") ||
         level == QLatin1String("panic");
}

// The words in which ffmpeg's parts say that a packet or frame, or the data
// that holds them, is corrupt, damaged, cut or lost: the demuxers' own
// "Packet corrupt (stream = 1, dts = 136)", a decoder's "corrupted macroblock",
// a transport stream's failed continuity check, ffmpeg's own "corrupt
// decoded frame" and so on. A warning of something else (a guessed length,
// errors concealed) tells no loss.
bool TellsOfLoss(QStringView message) {
  static const QRegularExpression loss(
      QStringLiteral(R"(corrupt|damaged|truncated|truncating packet|\blost\b|)"
                     R"(\bmissing (?:packets?|frames?)\b|continuity check failed|)"
                     R"(\bincomplete (?:packet|frame)|)"
                     R"(\b(?:dropping|dropped|skipping|skipped)\b.*\b(?:packets?|pkt|frames?)\b)"),
      QRegularExpression::CaseInsensitiveOption);
  return loss.match(message).hasMatch();
}

// What an input's reading involves, as the report names it: its demuxer, its
// decoders (by the names of the codecs its streams hold and of the decoders
// the mapping names) and its name as given.
struct InputReaders {
  int Index = -1;
  QString Demuxer;
  QStringList Decoders;
  QString Name;
  // Streams of raw PCM sound in a container that gives no size, whose
  // packets are mere runs of samples: a short last one lacks nothing.
  QList<int> RawSound;
  // A stream of sound or pictures whose codec ffmpeg could not tell.
  bool Unreadable = false;
};

// The WAV demuxer's warning for a header that gives no size (all bits set).
constexpr QLatin1String WavSizeIgnored("Ignoring maximum wav data size");

// ffmpeg said this while it opened the input at this place, before it described it.
bool SaidBefore(const QString& text, int input, QLatin1String words) {
  static const QRegularExpression header(QStringLiteral(R"(^Input #(\d+), )"));
  bool said = false;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    if (line.contains(words)) said = true;
    const QRegularExpressionMatch match = header.match(line);
    if (!match.hasMatch()) continue;
    if (match.captured(1).toInt() == input) return said;
    said = false;
  }
  return false;
}

QList<InputReaders> Readers(const QString& text) {
  static const QRegularExpression codec(
      QStringLiteral(R"(^\s+Stream #\d+:\d+\S*: (?:Video|Audio|Subtitle|Data): ([^\s,]+))"));
  // " (h264 (native) -> ...)" or " (mp3 (mp3float) -> ...)" or " (h264) -> graph".
  static const QRegularExpression decoder(
      QStringLiteral(R"(^\s+Stream #(\d+):\d+ (?:-> #\d+:\d+ )?\(([^\s()]+)(?: \(([^\s()]+)\))?)"));
  QList<InputReaders> readers;
  for (const Section& section : Sections(text)) {
    if (section.Output) continue;
    InputReaders reader{section.Index, section.Format, {}, section.Name, {}, false};
    // A WAV whose header states its size is read to that size, and a short
    // last packet is cut from it.
    const bool sized = section.Format == QLatin1String("wav") &&
                       !SaidBefore(text, section.Index, WavSizeIgnored);
    for (const QString& line : section.Lines) {
      const QRegularExpressionMatch match = codec.match(line);
      if (!match.hasMatch()) continue;
      reader.Decoders << match.captured(1);
      const QString kind = StreamKind(line);
      if (match.captured(1) == QLatin1String("none") &&
          (kind == QLatin1String("Audio") || kind == QLatin1String("Video")))
        reader.Unreadable = true;
      if (match.captured(1).startsWith(QLatin1String("pcm_")) && !sized)
        reader.RawSound << StreamIndex(line);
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

// The warning of a corrupt packet, the demuxer's or ffmpeg's own, is of a
// stream of raw sound: its last packet is short (a WAV whose header gives
// no size), and lacks nothing.
bool IsShortRawPacket(const InputReaders& reader, QStringView message) {
  static const QRegularExpression packet(QStringLiteral(
      R"(^(?:Packet corrupt \(stream = (\d+),|corrupt input packet in stream (\d+)$))"));
  const QRegularExpressionMatch match = packet.match(message);
  return match.hasMatch() &&
         reader.RawSound.contains((match.captured(1) + match.captured(2)).toInt());
}

// A message that tells of damage in the reading of this input. source: the
// name of the library part that logs it ("" for ffmpeg's own messages).
bool TellsOfDamage(const InputReaders& reader, const QString& source, const QString& level,
                   const QString& message) {
  static const QRegularExpression decoding(
      QStringLiteral(R"(^Error while decoding stream #(\d+):)"));
  const bool error = IsErrorLevel(level);
  if (!source.isEmpty()) {
    if (source == reader.Demuxer && IsShortRawPacket(reader, message)) return false;
    return (error || TellsOfLoss(message)) &&
           (source == reader.Demuxer || reader.Decoders.contains(source));
  }
  const QString prefix = reader.Name + QStringLiteral(": ");
  if (message.startsWith(prefix)) {
    if (error) return true;
    const QStringView said = QStringView(message).sliced(prefix.size());
    return !IsShortRawPacket(reader, said) && TellsOfLoss(said);
  }
  const QRegularExpressionMatch match = decoding.match(message);
  return error && match.hasMatch() && match.captured(1).toInt() == reader.Index;
}

}  // namespace

namespace {

// "[matroska,webm @ 0x55] [error] message", or "[error] message" of ffmpeg's own.
const QRegularExpression& DamageLevelLine() {
  static const QRegularExpression tagged(QStringLiteral(
      R"(^(?:\[([^\]@]*) @ ([^\]]*)\] )*\[(panic|fatal|error|warning)\] (.*)$)"));
  return tagged;
}

bool IsDemuxer(const QList<InputReaders>& readers, const QString& source) {
  return !source.isEmpty() &&
         std::any_of(readers.begin(), readers.end(),
                     [&](const InputReaders& reader) { return reader.Demuxer == source; });
}

// The decoders, by address, whose error ffmpeg's own next line tells of,
// naming an input it reads for: the address is that input's decoder's for
// the whole report. Only a demuxer's lines, from the threads that read the
// inputs, may come between.
QMap<QString, int> DecoderOwners(const QString& taggedText, const QList<InputReaders>& readers) {
  static const QRegularExpression decoding(
      QStringLiteral(R"(^Error while decoding stream #(\d+):)"));
  QMap<QString, int> owners;
  QSet<QString> named;
  bool shared = false;
  for (const InputReaders& reader : readers) {
    const QSet<QString> own(reader.Decoders.begin(), reader.Decoders.end());
    shared = shared || named.intersects(own);
    named.unite(own);
  }
  // Where no two inputs share a decoder, each line's name tells its input.
  if (!shared) return owners;
  QString lastDecoder, lastAddress;
  for (const QString& line : taggedText.split('\n', Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch match = DamageLevelLine().match(line);
    if (!match.hasMatch()) continue;
    const QString source = match.captured(1);
    if (!source.isEmpty()) {
      if (!IsDemuxer(readers, source)) {
        lastDecoder = source;
        lastAddress = match.captured(2);
      }
      continue;
    }
    const QRegularExpressionMatch decoded = decoding.match(match.captured(4));
    for (const InputReaders& reader : readers)
      if (decoded.hasMatch() && decoded.captured(1).toInt() == reader.Index &&
          reader.Decoders.contains(lastDecoder) && !owners.contains(lastAddress))
        owners.insert(lastAddress, reader.Index);
    lastDecoder.clear();
  }
  return owners;
}

}  // namespace

InputsDamage DamageByInput(const QString& taggedText) {
  const QList<InputReaders> readers = Readers(ConsoleText(taggedText));
  const QMap<QString, int> owners = DecoderOwners(taggedText, readers);
  InputsDamage damage;
  for (const InputReaders& reader : readers)
    if (reader.Unreadable) damage.Named << reader.Index;
  for (const QString& line : taggedText.split('\n', Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch match = DamageLevelLine().match(line);
    if (!match.hasMatch()) continue;
    const QString source = match.captured(1);
    QList<int> telling;
    for (const InputReaders& reader : readers)
      if (TellsOfDamage(reader, source, match.captured(3), match.captured(4)))
        telling << reader.Index;
    const auto owner = owners.constFind(match.captured(2));
    const bool placed = owner != owners.cend() && telling.contains(*owner);
    const QList<int> inputs = placed ? QList<int>{*owner} : telling;
    // A demuxer's damage that several inputs of its kind may have met: a
    // reading of each alone, through the same demuxer, tells which.
    if (inputs.size() > 1 && IsDemuxer(readers, source)) {
      if (!damage.Unplaced.contains(inputs)) damage.Unplaced << inputs;
      continue;
    }
    for (int input : inputs)
      if (!damage.Named.contains(input)) damage.Named << input;
  }
  return damage;
}

QList<int> DamagedInputs(const QString& taggedText) {
  const InputsDamage damage = DamageByInput(taggedText);
  QList<int> damaged = damage.Named;
  for (const QList<int>& inputs : damage.Unplaced)
    for (int input : inputs)
      if (!damaged.contains(input)) damaged << input;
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
    if (kind == QLatin1String("Audio")) rates.insert(StreamIndex(line), SampleRateOf(line));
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
  std::optional<double> longest;
  for (const Section& section : Sections(text))
    for (const QString& line : section.Lines) {
      if (StreamKind(line) != QLatin1String("Video") || IsStill(line)) continue;
      const double fps = PictureRate(line);
      if (fps > 0) longest = std::max(longest.value_or(0), 1 / fps);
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

namespace {

constexpr qint64 ReadChunkSize = 1 << 16;
// How much of ffmpeg's own messages a reading keeps: each once, to this many
// characters in all. A run that repeats one flaw says it in the same words
// each time; one that names ever new times ("Past duration 0.99 too large")
// stops adding to it there.
constexpr qsizetype OwnMessagesKept = 1 << 18;

bool IsStatusLine(QStringView line) {
  return line.startsWith(QLatin1String("frame=")) || line.startsWith(QLatin1String("size=")) ||
         line.startsWith(QLatin1String("Lsize="));
}

// The statistics the verbose level adds at the report's end.
bool IsStatistics(const QString& line) {
  static const QRegularExpression statistics(QStringLiteral(
      R"(^(?:(?:Input|Output) file #\d+ \(.*\):|  (?:Input|Output) stream #\d+:\d+ \(|)"
      R"(  Total: \d+ packets \(\d+ bytes\) (?:de)?muxed|\[AVIOContext @ [^\]]*\] Statistics:))"));
  return statistics.match(line).hasMatch();
}

// Lines of the description of the inputs and outputs, or of the mapping,
// that stand outside it: a name's lines posing as ffmpeg's own, which only
// ReadsOneWay looks for.
bool IsStrayDescription(const QString& line) {
  static const QRegularExpression stray(QStringLiteral(R"(^  Duration: |^\s+Stream #\d+:\d+)"));
  return stray.match(line).hasMatch();
}

// The statistics of an input's stream: its packets read and what was decoded.
bool IsInputStreamStatistics(const QString& line) {
  return line.startsWith(QLatin1String("  Input stream #"));
}

bool IsDescriptionHead(const QString& line) {
  static const QRegularExpression header(QStringLiteral(R"(^(?:Input|Output) #\d+, )"));
  return line == QLatin1String("Stream mapping:") || header.match(line).hasMatch();
}

// The report's lines, as they come, sorted into what is kept and what is
// only counted in. Every line is read by its start, as the console's are.
class LineKeeper {
 public:
  // The next line of the report's text, decoded, without its line break.
  void Add(QStringView text) {
    line_.resize(0);
    for (const QChar c : text) {
      const char16_t u = c.unicode();
      const bool control = u < 32 && u != '\t';
      const bool c1 = (u >= 0x81 && u <= 0x90) || (u >= 0x93 && u <= 0x9F) || u == 0x7F;
      if (control || c1) continue;
      if (line_.size() == FfmpegConsole::Report::LineHeadLength) break;
      line_ += c;
    }
    if (!line_.isEmpty()) ReadLine(line_);
  }

  Reading Finish() {
    QString end;
    for (const QString& line : end_) end += line + '\n';
    read_.End = end.right(EndLength);
    return std::move(read_);
  }

 private:
  void ReadLine(const QString& tagged) {
    const QRegularExpressionMatch tag = LevelTag().match(tagged);
    const QString console =
        tag.hasMatch() ? tag.captured(1).append(QStringView(tagged).sliced(tag.capturedEnd(0)))
                       : tagged;
    read_.Report.Add(console + '\n');
    KeepForEnd(console);
    if (IsDescriptionHead(console)) {
      inside_ = true;
      Keep(tagged, console);
    } else if (console.startsWith(QLatin1String("  "))) {
      if (inside_ || IsStrayDescription(console) || IsInputStreamStatistics(console))
        Keep(tagged, console);
    } else if (std::exchange(inside_, false) ||
               console.contains(QLatin1String("Estimating duration from bitrate")) ||
               console.contains(WavSizeIgnored) ||
               MayTellOfDamage(tagged, console, tag.captured(1), tag.captured(2))) {
      // The line that ends a description is kept, so that what follows stands outside it.
      Keep(tagged, console);
    }
  }

  // A message at a level that may tell of damage: of a library part, the
  // first of each kind it logs (its level, and whether it tells of loss);
  // of ffmpeg's own (or of any level, in a report without level tags), each
  // once but ffmpeg's progress.
  bool MayTellOfDamage(const QString& tagged, const QString& console, const QString& sources,
                       const QString& level) {
    const bool serious = level == QLatin1String("warning") || IsErrorLevel(level);
    if (!sources.isEmpty()) {
      if (!serious) return false;
      const QString source = sources.sliced(sources.lastIndexOf('[') + 1).section(" @ ", 0, 0);
      // A loss is kept for each stream it names: one of raw sound may lack nothing.
      static const QRegularExpression stream(QStringLiteral(R"(\bstream\b\D{0,4}(\d+))"));
      const QStringView message = QStringView(console).sliced(sources.size());
      const QString kind =
          source + ' ' + level +
          (TellsOfLoss(message) ? " lost " + stream.match(message).captured(1) : QString());
      if (sourceKinds_.contains(kind)) return false;
      sourceKinds_.insert(kind);
      return true;
    }
    static const QRegularExpression sourced(QStringLiteral(R"(^\[[^\]]* @ [^\]]*\] )"));
    if (level.isEmpty() && sourced.match(console).hasMatch()) return false;
    if (!(serious || level.isEmpty()) || IsStatusLine(console) || ownMessages_.contains(tagged) ||
        ownSize_ + tagged.size() > OwnMessagesKept)
      return false;
    ownMessages_.insert(tagged);
    ownSize_ += tagged.size();
    return true;
  }

  void Keep(const QString& tagged, const QString& console) {
    read_.Tagged += tagged + '\n';
    read_.Text += console + '\n';
  }

  void KeepForEnd(const QString& console) {
    if (IsStatistics(console)) return;
    end_ << console;
    endSize_ += console.size() + 1;
    while (end_.size() > 1 && endSize_ - (end_.first().size() + 1) >= EndLength) {
      endSize_ -= end_.first().size() + 1;
      end_.removeFirst();
    }
  }

  Reading read_;
  QString line_;
  bool inside_ = false;  // within a description or the mapping
  QSet<QString> sourceKinds_;
  QSet<QString> ownMessages_;
  qsizetype ownSize_ = 0;
  QStringList end_;
  qsizetype endSize_ = 0;
};

}  // namespace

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

QString OutputFormat(const QString& text, int output) {
  for (const Section& section : Sections(text))
    if (section.Output && section.Index == output) return section.Format;
  return QString();
}

struct Reader::Lines {
  LineKeeper keeper;
};

Reader::Reader() : lines_(std::make_unique<Lines>()) {}

Reader::~Reader() = default;

void Reader::Add(QByteArrayView bytes) {
  while (!bytes.empty()) {
    const auto end =
        std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\n' || c == '\r'; });
    const qsizetype length = end - bytes.begin();
    line_.append(bytes.first(std::min(length, LineBytesKept - line_.size())));
    if (end == bytes.end()) return;
    EndLine();
    bytes = bytes.sliced(length + 1);
  }
}

Reading Reader::Finish() {
  EndLine();
  return lines_->keeper.Finish();
}

void Reader::EndLine() {
  lines_->keeper.Add(QString::fromUtf8(line_));
  line_.resize(0);
}

std::optional<Reading> Read(const QString& file) {
  QFile report(file);
  if (!report.open(QIODevice::ReadOnly)) return std::nullopt;
  Reader reader;
  QByteArray chunk(ReadChunkSize, Qt::Uninitialized);
  for (qint64 got = report.read(chunk.data(), chunk.size()); got > 0;
       got = report.read(chunk.data(), chunk.size()))
    reader.Add(QByteArrayView(chunk.constData(), got));
  return reader.Finish();
}

}  // namespace FfmpegReport
