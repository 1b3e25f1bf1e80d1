#include "core/frame/ReportRecord.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace FfmpegReport {

bool IsErrorLevel(QStringView level) {
  return level == QLatin1String("error") || level == QLatin1String("fatal") ||
         level == QLatin1String("panic");
}

// The demuxers' own "Packet corrupt (stream = 1, dts = 136)", a decoder's
// "corrupted macroblock", a transport stream's failed continuity check,
// ffmpeg's own "corrupt decoded frame" and so on. A warning of something else
// (a guessed length, errors concealed) tells no loss.
bool TellsOfLoss(QStringView message) {
  static const QRegularExpression loss(
      QStringLiteral(R"(corrupt|damaged|truncated|truncating packet|\blost\b|)"
                     R"(\bmissing (?:packets?|frames?)\b|continuity check failed|)"
                     R"(\bincomplete (?:packet|frame)|)"
                     R"(\b(?:dropping|dropped|skipping|skipped)\b.*\b(?:packets?|pkt|frames?)\b)"),
      QRegularExpression::CaseInsensitiveOption);
  return loss.match(message).hasMatch();
}

bool InputsDamage::Met(int input) const {
  return Named.contains(input) ||
         std::any_of(Unplaced.begin(), Unplaced.end(),
                     [input](const QList<int>& inputs) { return inputs.contains(input); });
}

const ReportedInput* Record::Input(int place) const {
  for (const ReportedInput& input : Inputs)
    if (input.Place == place) return &input;
  return nullptr;
}

const ReportedOutput* Record::Output(int place) const {
  for (const ReportedOutput& output : Outputs)
    if (output.Place == place) return &output;
  return nullptr;
}

bool Record::OutputHoldsTime() const {
  return std::any_of(Outputs.begin(), Outputs.end(),
                     [](const ReportedOutput& output) { return output.HoldsTime; });
}

bool Record::InputReadFailed() const {
  return std::any_of(Inputs.begin(), Inputs.end(),
                     [](const ReportedInput& input) { return input.ReadFailed; });
}

QList<int> Record::TakenInputs() const {
  QList<int> places;
  for (const ReportedInput& input : Inputs)
    if (!input.Taken.isEmpty()) places << input.Place;
  return places;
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
  QList<ReportedStream> Streams;
};

// A stream line of a section: "  Stream #0:1(eng): Audio: ..."; its kind.
QString StreamKind(const QString& line) {
  static const QRegularExpression stream(
      QStringLiteral(R"(^\s+Stream #\d+:\d+\S*: (Video|Audio|Subtitle|Data|Attachment): )"));
  const QRegularExpressionMatch match = stream.match(line);
  return match.hasMatch() ? match.captured(1) : QString();
}

// The codec a stream line names, of every kind but an attachment.
QString CodecOf(const QString& line) {
  static const QRegularExpression codec(
      QStringLiteral(R"(^\s+Stream #\d+:\d+\S*: (?:Video|Audio|Subtitle|Data): ([^\s,]+))"));
  return codec.match(line).captured(1);
}

// A picture that stands for the file (a cover), not one of a sequence.
bool IsStill(const QString& line) { return line.contains(QLatin1String("(attached pic)")); }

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

// The streams a section's lines describe, in their order.
QList<ReportedStream> StreamsOf(const QStringList& lines) {
  QList<ReportedStream> streams;
  for (const QString& line : lines) {
    const int index = StreamIndex(line);
    if (index < 0) continue;
    streams.append({index, StreamKind(line), CodecOf(line), IsStill(line), PictureRate(line),
                    SampleRateOf(line)});
  }
  return streams;
}

bool IsMovingPictures(const ReportedStream& stream) {
  return stream.Kind == QLatin1String("Video") && !stream.Still;
}

// The most samples a packet of this sound codec may hold: 4096 for most
// (FLAC's largest block); a WavPack block is as long as its encoder likes,
// up to the 150000 samples ffmpeg decodes.
int MostSamplesPerPacket(const QString& codec) {
  return codec == QLatin1String("wavpack") ? 150000 : 4096;
}

QList<Section> Sections(const QStringList& lines) {
  // The format's name ends at the first ", from '" (", to '"): the name
  // after it may hold such words, and is not searched again for them.
  static const QRegularExpression header(
      QStringLiteral(R"(^(Input|Output) #(\d+), (?>(.+?), (?:from|to) ')(.*)':$)"));
  QList<Section> sections;
  bool inside = false;
  for (const QString& line : lines) {
    if (const QRegularExpressionMatch match = header.match(line); match.hasMatch()) {
      sections.append({match.captured(1) == QLatin1String("Output"),
                       match.captured(2).toInt(),
                       match.captured(3),
                       match.captured(4),
                       {},
                       {}});
      inside = true;
    } else if (inside && line.startsWith(QLatin1String("  "))) {
      sections.last().Lines << line;
    } else {
      inside = false;
    }
  }
  for (Section& section : sections) section.Streams = StreamsOf(section.Lines);
  return sections;
}

// The "Stream mapping:" lines: "  Stream #0:1 -> #0:0 (aac (native) -> mp3
// (libmp3lame))", or into a filter graph "  Stream #0:0 (h264) -> scale".
QStringList MappingLines(const QStringList& lines) {
  QStringList mapping;
  bool inside = false;
  for (const QString& line : lines) {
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

bool ReadsOneWay(const QStringList& lines) {
  static const QRegularExpression header(QStringLiteral(R"(^(Input|Output) #(\d+), )"));
  static const QRegularExpression stream(QStringLiteral(R"(^\s+Stream #(\d+):\d+)"));
  enum class Part { Before, Input, Output, Mapping } part = Part::Before;
  int index = -1;
  int lengths = 0;
  bool described = false;  // a line of the part's own has ended its description
  QStringList headers;
  for (const QString& line : lines) {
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

// The inputs, by place, before whose description ffmpeg said these words,
// while it opened them.
QSet<int> SaidBefore(const QStringList& lines, QLatin1String words) {
  static const QRegularExpression header(QStringLiteral(R"(^Input #(\d+), )"));
  QSet<int> inputs;
  bool said = false;
  for (const QString& line : lines) {
    if (line.contains(words)) said = true;
    const QRegularExpressionMatch match = header.match(line);
    if (!match.hasMatch()) continue;
    if (said) inputs.insert(match.captured(1).toInt());
    said = false;
  }
  return inputs;
}

// Program and transport streams, whose length ffmpeg measures between the
// first and last timestamps it finds: from the first moment, not from 0.
bool MeasuredBetweenTimestamps(const QString& format) {
  return format == QLatin1String("mpeg") || format == QLatin1String("mpegts");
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

std::optional<double> LengthOf(const Section& section) {
  static const QRegularExpression duration(QStringLiteral(
      R"(^  Duration: (\d+):(\d{2}):(\d{2}(?:\.\d+)?)(?:, start: (-?\d+(?:\.\d+)?))?)"));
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
  return std::nullopt;
}

bool HoldsTime(const Section& section) {
  // The picture demuxers read one picture, or a numbered series of them.
  const bool pictures =
      section.Format == QLatin1String("image2") || section.Format.endsWith(QLatin1String("_pipe"));
  return std::any_of(
      section.Streams.begin(), section.Streams.end(), [pictures](const ReportedStream& stream) {
        return stream.Kind == QLatin1String("Audio") || (IsMovingPictures(stream) && !pictures);
      });
}

// Of each input, by place, the streams (by index) the mapping names.
QMap<int, QList<int>> TakenStreams(const QStringList& mapping) {
  static const QRegularExpression mapped(QStringLiteral(R"(^\s+Stream #(\d+):(\d+)\b)"));
  QMap<int, QList<int>> taken;
  for (const QString& line : mapping) {
    const QRegularExpressionMatch match = mapped.match(line);
    if (!match.hasMatch()) continue;
    QList<int>& streams = taken[match.captured(1).toInt()];
    if (!streams.contains(match.captured(2).toInt())) streams << match.captured(2).toInt();
  }
  return taken;
}

bool TakesAllThatRuns(const Section& section, const QList<int>& taken) {
  for (const ReportedStream& stream : section.Streams) {
    if (stream.Kind.isEmpty() || stream.Kind == QLatin1String("Attachment") || stream.Still)
      continue;
    const bool timed =
        stream.Kind == QLatin1String("Audio") || stream.Kind == QLatin1String("Video");
    if (!timed || !taken.contains(stream.Index)) return false;
  }
  return true;
}

// Of each input, by place, the verbose level's statistics of its streams,
// without what its description adds.
QMap<int, QList<StreamTally>> Tallies(const QStringList& lines) {
  static const QRegularExpression tally(
      QStringLiteral(R"(^  Input stream #(\d+):(\d+) \((\w+)\): (\d+) packets read \(\d+ bytes\);)"
                     R"((?: (\d+) frames decoded(?: \((\d+) samples\))?;)?)"));
  QMap<int, QList<StreamTally>> tallies;
  for (const QString& line : lines) {
    if (!line.startsWith(QLatin1String("  Input stream #"))) continue;
    const QRegularExpressionMatch match = tally.match(line);
    if (!match.hasMatch()) continue;
    StreamTally stream;
    stream.Stream = match.captured(2).toInt();
    stream.Kind = match.captured(3);
    stream.Packets = match.captured(4).toLongLong();
    if (match.hasCaptured(5)) stream.Frames = match.captured(5).toLongLong();
    if (match.hasCaptured(6)) stream.Samples = match.captured(6).toLongLong();
    tallies[match.captured(1).toInt()] << stream;
  }
  return tallies;
}

// The tallies with what the input's description says of each stream.
QList<StreamTally> Described(QList<StreamTally> tallies, const QList<ReportedStream>& streams) {
  for (StreamTally& tally : tallies)
    for (const ReportedStream& stream : streams)
      if (stream.Index == tally.Stream && !stream.Kind.isEmpty()) {
        tally.Still = stream.Still;
        tally.SampleRate = stream.SampleRate;
        break;
      }
  return tallies;
}

std::optional<double> DecodedSoundSeconds(const Section& section,
                                          const QList<StreamTally>& tallies) {
  QMap<int, int> rates;
  for (const ReportedStream& stream : section.Streams) {
    if (IsMovingPictures(stream)) return std::nullopt;
    if (stream.Kind == QLatin1String("Audio")) rates.insert(stream.Index, stream.SampleRate);
  }
  std::optional<double> least;
  for (const StreamTally& tally : tallies) {
    if (tally.Kind != QLatin1String("audio") || !tally.Frames || !tally.Samples) continue;
    const int hertz = rates.value(tally.Stream);
    if (hertz <= 0) continue;
    const double seconds = double(*tally.Samples) / hertz;
    least = std::min(least.value_or(seconds), seconds);
  }
  return least;
}

std::optional<CountedLength> Counted(const Section& section, const QList<int>& taken,
                                     const QList<StreamTally>& tallies) {
  if (section.Format != QLatin1String("avi") || taken.isEmpty()) return std::nullopt;
  // Each stream taken: its rate, pictures per second or samples per second.
  QMap<int, double> rates;
  for (const ReportedStream& stream : section.Streams) {
    if (!taken.contains(stream.Index)) continue;
    if (IsMovingPictures(stream)) {
      rates.insert(stream.Index, stream.PictureRate);
    } else if (stream.Kind == QLatin1String("Audio")) {
      rates.insert(stream.Index, stream.SampleRate);
    } else {
      return std::nullopt;
    }
  }
  std::optional<CountedLength> longest;
  QList<int> counted;
  for (const StreamTally& tally : tallies) {
    const bool video = tally.Kind == QLatin1String("video");
    if (!video && tally.Kind != QLatin1String("audio")) continue;
    const double rate = rates.value(tally.Stream);
    if (rate <= 0) continue;
    CountedLength length;
    if (video) {
      // The length is given to a hundredth, and may fall half a picture short.
      length = {double(tally.Packets) / rate, 0.5 / rate};
    } else {
      const double frames = double(tally.Frames.value_or(0));
      if (!tally.Samples || frames <= 0) continue;  // copied, not decoded
      // A decoder may drop the samples an encoder put before the sound: a packet's worth.
      const double samples = double(*tally.Samples);
      length = {samples / rate, samples / frames / rate};
    }
    counted << tally.Stream;
    if (!longest || length.Seconds > longest->Seconds) longest = length;
  }
  for (const int index : rates.keys())
    if (!counted.contains(index)) return std::nullopt;
  if (!longest) return std::nullopt;
  // ffmpeg gives the length to a hundredth of a second, and a rate to a hundredth.
  longest->Slack += 0.005 + 1e-4 * longest->Seconds;
  return longest;
}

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

bool ReadFailed(const QStringList& lines, const QString& name) {
  const QString prefix = name + QStringLiteral(": ");
  return std::any_of(lines.begin(), lines.end(), [&prefix](const QString& line) {
    return line.startsWith(prefix) && !IsNoticeOnly(QStringView(line).sliced(prefix.size()));
  });
}

// What an input's reading involves, as the report names it: its demuxer, its
// decoders (by the names of the codecs its streams hold and of the decoders
// the mapping names) and its name as given.
struct InputReaders {
  int Index = -1;
  QString Demuxer;
  QStringList Decoders;
  QString Name;
  // Streams of raw PCM sound in a container that gives no size of them,
  // whose packets are mere runs of samples: a short last one lacks nothing.
  QList<int> RawSound;
  // A stream of sound or pictures whose codec ffmpeg could not tell.
  bool Unreadable = false;
};

QList<InputReaders> Readers(const QList<Section>& sections, const QStringList& mapping,
                            const QSet<int>& wavSizeIgnored) {
  // " (h264 (native) -> ...)" or " (mp3 (mp3float) -> ...)" or " (h264) -> graph".
  static const QRegularExpression decoder(
      QStringLiteral(R"(^\s+Stream #(\d+):\d+ (?:-> #\d+:\d+ )?\(([^\s()]+)(?: \(([^\s()]+)\))?)"));
  QList<InputReaders> readers;
  for (const Section& section : sections) {
    if (section.Output) continue;
    InputReaders reader{section.Index, section.Format, {}, section.Name, {}, false};
    // Only raw samples read alone (a demuxer of the codec's own name, "s16le")
    // or a WAV whose header gives no size come in runs of any length; a WAV
    // that states its size, an AVI or any other container states each
    // chunk's, and a short one was cut.
    const bool unsizedWav =
        section.Format == QLatin1String("wav") && wavSizeIgnored.contains(section.Index);
    for (const ReportedStream& stream : section.Streams) {
      if (stream.Codec.isEmpty()) continue;
      reader.Decoders << stream.Codec;
      if (stream.Codec == QLatin1String("none") &&
          (stream.Kind == QLatin1String("Audio") || stream.Kind == QLatin1String("Video")))
        reader.Unreadable = true;
      const bool raw = stream.Codec.startsWith(QLatin1String("pcm_")) &&
                       (unsizedWav || section.Format == stream.Codec.mid(4));
      if (raw) reader.RawSound << stream.Index;
    }
    readers << reader;
  }
  for (const QString& line : mapping) {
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

// A message at a level that may tell of damage, as its parts:
// "[matroska,webm @ 0x55] [error] message", or "[error] message" of ffmpeg's own.
struct DamageLevelMessage {
  QString Source;   // the library part's name; "" for ffmpeg's own
  QString Address;  // the part's address
  QString Level;
  QString Text;
};

QList<DamageLevelMessage> DamageLevelMessages(const QStringList& taggedLines) {
  static const QRegularExpression tagged(
      QStringLiteral(R"(^(?:\[([^\]@]*) @ ([^\]]*)\] )*\[(panic|fatal|error|warning)\] (.*)$)"));
  QList<DamageLevelMessage> messages;
  for (const QString& line : taggedLines) {
    const QRegularExpressionMatch match = tagged.match(line);
    if (match.hasMatch())
      messages.append({match.captured(1), match.captured(2), match.captured(3), match.captured(4)});
  }
  return messages;
}

bool IsDemuxer(const QList<InputReaders>& readers, const QString& source) {
  return !source.isEmpty() &&
         std::any_of(readers.begin(), readers.end(),
                     [&](const InputReaders& reader) { return reader.Demuxer == source; });
}

// ffmpeg's own line tells of a frame of this input that its decoder could
// not make whole: the error while decoding, or the frame it made with what
// it could not read hidden ("a.mkv: corrupt decoded frame in stream 0").
bool TellsOfDecoding(const InputReaders& reader, const QString& message) {
  static const QRegularExpression decoding(
      QStringLiteral(R"(^Error while decoding stream #(\d+):)"));
  const QRegularExpressionMatch decoded = decoding.match(message);
  if (decoded.hasMatch()) return decoded.captured(1).toInt() == reader.Index;
  return message.startsWith(reader.Name + QStringLiteral(": corrupt decoded frame in stream "));
}

// The decoders, by address, whose error ffmpeg's own next line tells of
// (TellsOfDecoding), naming an input it reads for: the address is that
// input's decoder's for the whole report. Only a demuxer's lines, from the
// threads that read the inputs, may come between.
QMap<QString, int> DecoderOwners(const QList<DamageLevelMessage>& messages,
                                 const QList<InputReaders>& readers) {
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
  for (const DamageLevelMessage& message : messages) {
    if (!message.Source.isEmpty()) {
      if (!IsDemuxer(readers, message.Source)) {
        lastDecoder = message.Source;
        lastAddress = message.Address;
      }
      continue;
    }
    for (const InputReaders& reader : readers)
      if (TellsOfDecoding(reader, message.Text) && reader.Decoders.contains(lastDecoder) &&
          !owners.contains(lastAddress))
        owners.insert(lastAddress, reader.Index);
    lastDecoder.clear();
  }
  return owners;
}

InputsDamage DamageByInput(const QStringList& taggedLines, const QList<InputReaders>& readers) {
  const QList<DamageLevelMessage> messages = DamageLevelMessages(taggedLines);
  const QMap<QString, int> owners = DecoderOwners(messages, readers);
  InputsDamage damage;
  for (const InputReaders& reader : readers)
    if (reader.Unreadable) damage.Named << reader.Index;
  for (const DamageLevelMessage& message : messages) {
    QList<int> telling;
    for (const InputReaders& reader : readers)
      if (TellsOfDamage(reader, message.Source, message.Level, message.Text))
        telling << reader.Index;
    const auto owner = owners.constFind(message.Address);
    const bool placed = owner != owners.cend() && telling.contains(*owner);
    const QList<int> inputs = placed ? QList<int>{*owner} : telling;
    // A demuxer's damage that several inputs of its kind may have met: a
    // reading of each alone, through the same demuxer, tells which.
    if (inputs.size() > 1 && IsDemuxer(readers, message.Source)) {
      if (!damage.Unplaced.contains(inputs)) damage.Unplaced << inputs;
      continue;
    }
    for (int input : inputs)
      if (!damage.Named.contains(input)) damage.Named << input;
  }
  return damage;
}

ReportedInput InputOf(const Section& section, const QStringList& lines, bool readsOneWay,
                      const QList<int>& taken, const QList<StreamTally>& tallies,
                      const QSet<int>& estimated) {
  ReportedInput input;
  input.Place = section.Index;
  input.Name = section.Name;
  input.Demuxer = section.Format;
  input.Streams = section.Streams;
  if (readsOneWay) input.Length = LengthOf(section);
  input.LengthStated = !estimated.contains(section.Index) &&
                       !MeasuredBetweenTimestamps(section.Format) && !LacksIndex(section) &&
                       input.Length.has_value();
  input.HoldsTime = HoldsTime(section);
  input.IndexInDoubt = LacksIndex(section);
  input.Taken = taken;
  input.TakesAllThatRuns = TakesAllThatRuns(section, taken);
  input.Tallies = Described(tallies, section.Streams);
  input.DecodedSoundSeconds = DecodedSoundSeconds(section, tallies);
  input.Counted = Counted(section, taken, tallies);
  input.ReadFailed = ReadFailed(lines, section.Name);
  return input;
}

ReportedOutput OutputOf(const Section& section) {
  // The image muxer writes every picture to one name unless the name is numbered.
  const bool onePicture = section.Format == QLatin1String("image2") && !section.Name.contains('%');
  const bool holdsTime = std::any_of(
      section.Streams.begin(), section.Streams.end(), [onePicture](const ReportedStream& stream) {
        return stream.Kind == QLatin1String("Audio") || (IsMovingPictures(stream) && !onePicture);
      });
  return {section.Index, section.Name, section.Format, holdsTime, section.Streams};
}

}  // namespace

Record RecordOf(const QString& text, const QString& tagged) {
  const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
  const QList<Section> sections = Sections(lines);
  const QStringList mapping = MappingLines(lines);
  const QMap<int, QList<int>> taken = TakenStreams(mapping);
  const QMap<int, QList<StreamTally>> tallies = Tallies(lines);
  const QSet<int> estimated = SaidBefore(lines, QLatin1String("Estimating duration from bitrate"));
  Record record;
  record.ReadsOneWay = ReadsOneWay(lines);
  for (const Section& section : sections) {
    if (section.Output) {
      record.Outputs << OutputOf(section);
    } else if (!record.Input(section.Index)) {
      record.Inputs << InputOf(section, lines, record.ReadsOneWay, taken.value(section.Index),
                               tallies.value(section.Index), estimated);
    }
    for (const ReportedStream& stream : section.Streams) {
      if (IsMovingPictures(stream) && stream.PictureRate > 0)
        record.LongestFrameInterval =
            std::max(record.LongestFrameInterval.value_or(0), 1 / stream.PictureRate);
      if (stream.Kind == QLatin1String("Audio") && stream.SampleRate > 0) {
        record.LongestSoundPacket =
            std::max(record.LongestSoundPacket.value_or(0),
                     double(MostSamplesPerPacket(stream.Codec)) / stream.SampleRate);
      }
    }
  }
  record.Damage = DamageByInput(tagged.split('\n', Qt::SkipEmptyParts),
                                Readers(sections, mapping, SaidBefore(lines, WavSizeIgnored)));
  return record;
}

}  // namespace FfmpegReport
