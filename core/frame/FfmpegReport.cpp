#include "core/frame/FfmpegReport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <utility>

#include "core/ground/ConsoleText.h"

namespace FfmpegReport {

namespace {

// A message's level tag ("[error] ", which "-loglevel +level" adds) and the
// tags before it that name its source, if any: where those end, the level,
// and where the message starts.
struct LevelTag {
  qsizetype sourcesEnd = 0;
  QStringView level;
  qsizetype end = 0;
};

// A line's level tag; nothing without one. It is read from the line's start,
// each tag once, so that no line costs more than its length.
std::optional<LevelTag> LevelTagOf(QStringView line) {
  static const QLatin1String levels[] = {
      QLatin1String("quiet"), QLatin1String("panic"),   QLatin1String("fatal"),
      QLatin1String("error"), QLatin1String("warning"), QLatin1String("info"),
      QLatin1String("verbose"), QLatin1String("debug"), QLatin1String("trace")};
  qsizetype at = 0;
  while (const qsizetype tag = FfmpegConsole::SourceTagLength(line.sliced(at))) at += tag;
  const QStringView rest = line.sliced(at);
  for (const QLatin1String level : levels) {
    const qsizetype end = level.size() + 3;
    if (rest.size() >= end && rest.startsWith(u'[') && rest.sliced(1).startsWith(level) &&
        rest.sliced(1 + level.size()).startsWith(u"] "))
      return LevelTag{at, rest.sliced(1, level.size()), at + end};
  }
  return std::nullopt;
}

QString WithoutTag(QStringView line, const std::optional<LevelTag>& tag) {
  if (!tag) return line.toString();
  return line.first(tag->sourcesEnd).toString().append(line.sliced(tag->end));
}

QString Untagged(QStringView line) { return WithoutTag(line, LevelTagOf(line)); }

}  // namespace

QString WithoutLevelTag(const QString& line) { return Untagged(line); }

QString WithoutLevelTags(const QString& console) {
  QString text;
  text.reserve(console.size());
  qsizetype start = 0;
  for (qsizetype end = console.indexOf('\n'); end >= 0; end = console.indexOf('\n', start)) {
    text += Untagged(QStringView(console).sliced(start, end - start)) + '\n';
    start = end + 1;
  }
  return text + Untagged(QStringView(console).sliced(start));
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

// How much of ffmpeg's own messages a reading keeps: each once, to this many
// characters in all. A run that repeats one flaw says it in the same words
// each time; one that names ever new times ("Past duration 0.99 too large")
// stops adding to it there.
constexpr qsizetype OwnMessagesKept = 1 << 18;

// A character a report's line is read without: a control character but the
// tab, or a C1 control.
bool Dropped(QChar c) {
  const char16_t u = c.unicode();
  const bool control = u < 32 && u != '\t';
  const bool c1 = (u >= 0x81 && u <= 0x90) || (u >= 0x93 && u <= 0x9F) || u == 0x7F;
  return control || c1;
}

bool IsStatusLine(QStringView line) {
  return line.startsWith(QLatin1String("frame=")) || line.startsWith(QLatin1String("size=")) ||
         line.startsWith(QLatin1String("Lsize="));
}

// The statistics the verbose level adds at the report's end. Every line is
// asked: the words they start with are looked at before the pattern.
bool IsStatistics(const QString& line) {
  static const QLatin1String starts[] = {
      QLatin1String("Input file #"), QLatin1String("Output file #"),
      QLatin1String("  Input stream #"), QLatin1String("  Output stream #"),
      QLatin1String("  Total: "), QLatin1String("[AVIOContext @ ")};
  if (std::none_of(std::begin(starts), std::end(starts),
                   [&line](QLatin1String start) { return line.startsWith(start); }))
    return false;
  static const QRegularExpression statistics(QStringLiteral(
      R"(^(?:(?:Input|Output) file #\d+ \(.*\):|  (?:Input|Output) stream #\d+:\d+ \(|)"
      R"(  Total: \d+ packets \(\d+ bytes\) (?:de)?muxed|\[AVIOContext @ [^\]]*\] Statistics:))"));
  return statistics.match(line).hasMatch();
}

// A file's length or one of its streams, the lines of a file's description
// that the record reads; outside a description, a name's lines posing as
// ffmpeg's own, which only ReadsOneWay looks for.
bool IsLengthOrStream(const QString& line) {
  static const QRegularExpression stream(QStringLiteral(R"(^\s+Stream #\d+:\d+)"));
  return line.startsWith(QLatin1String("  Duration: ")) ||
         (line.contains(QLatin1String("Stream #")) && stream.match(line).hasMatch());
}

// The statistics of an input's stream: its packets read and what was decoded.
bool IsInputStreamStatistics(const QString& line) {
  return line.startsWith(QLatin1String("  Input stream #"));
}

bool IsDescriptionHead(const QString& line) {
  static const QRegularExpression header(QStringLiteral(R"(^(?:Input|Output) #\d+, )"));
  if (!line.startsWith(QLatin1String("Input #")) && !line.startsWith(QLatin1String("Output #")))
    return line == QLatin1String("Stream mapping:");
  return header.match(line).hasMatch();
}

// The report's lines, as they come, sorted into what is kept for the record
// and what is only counted in: the heads, lengths and streams of the inputs'
// and outputs' descriptions, the mapping, the lines that may tell of damage (each source's
// first of each kind, each of ffmpeg's own once) and the statistics of the
// inputs' streams, as console text and with each message's level tag kept.
// Every line is read by its start, as the console's are.
class LineKeeper {
 public:
  // The next line of the report's text, decoded, without its line break.
  void Add(QStringView text) {
    line_.resize(0);
    // Most lines hold nothing to drop: their head is taken whole.
    const QStringView head = text.first(qMin(text.size(), FfmpegConsole::Report::LineHeadLength));
    if (std::none_of(head.begin(), head.end(), Dropped)) {
      line_.append(head);
    } else {
      for (const QChar c : text) {
        if (Dropped(c)) continue;
        if (line_.size() == FfmpegConsole::Report::LineHeadLength) break;
        line_ += c;
      }
    }
    if (!line_.isEmpty()) ReadLine(line_);
  }

  Reading Finish() {
    QString end;
    for (const QString& line : end_) end += line + '\n';
    read_.End = end.right(EndLength);
    read_.Record = RecordOf(std::exchange(text_, {}), std::exchange(tagged_, {}));
    return std::move(read_);
  }

 private:
  void ReadLine(const QString& tagged) {
    const std::optional<LevelTag> tag = LevelTagOf(tagged);
    const QString console = tag ? WithoutTag(tagged, tag) : tagged;
    read_.Report.Add(console + '\n');
    KeepForEnd(console);
    if (IsDescriptionHead(console)) {
      part_ = console == QLatin1String("Stream mapping:") ? Part::Mapping : Part::File;
      Keep(tagged, console);
    } else if (console.startsWith(QLatin1String("  "))) {
      // Of a file's description the record reads its length and its streams
      // alone: its tags and chapters, however many, are not kept.
      if (part_ == Part::Mapping || IsLengthOrStream(console) ||
          IsInputStreamStatistics(console))
        Keep(tagged, console);
    } else if (std::exchange(part_, Part::Outside) != Part::Outside ||
               console.contains(QLatin1String("Estimating duration from bitrate")) ||
               console.contains(WavSizeIgnored) ||
               MayTellOfDamage(tagged, console,
                               tag ? QStringView(tagged).first(tag->sourcesEnd) : QStringView(),
                               tag ? tag->level : QStringView())) {
      // The line that ends a description is kept, so that what follows stands outside it.
      Keep(tagged, console);
    }
  }

  // A message at a level that may tell of damage: of a library part, the
  // first of each kind it logs (its level, and whether it tells of loss);
  // of ffmpeg's own (or of any level, in a report without level tags), each
  // once but ffmpeg's progress.
  bool MayTellOfDamage(const QString& tagged, const QString& console, QStringView sources,
                       QStringView level) {
    const bool serious = level == QLatin1String("warning") || IsErrorLevel(level);
    if (!sources.isEmpty()) {
      if (!serious) return false;
      // The last source's name, before its first " @ ".
      const QStringView last = sources.sliced(sources.lastIndexOf(u'[') + 1);
      const qsizetype nameEnd = last.indexOf(u" @ ");
      QString kind = (nameEnd < 0 ? last : last.first(nameEnd)).toString();
      // A loss is kept for each stream it names: one of raw sound may lack nothing.
      static const QRegularExpression stream(QStringLiteral(R"(\bstream\b\D{0,4}(\d+))"));
      const QStringView message = QStringView(console).sliced(sources.size());
      kind.append(u' ').append(level);
      if (TellsOfLoss(message)) kind += " lost " + stream.match(message).captured(1);
      if (sourceKinds_.contains(kind)) return false;
      sourceKinds_.insert(kind);
      return true;
    }
    if (level.isEmpty() && FfmpegConsole::SourceTagLength(console) > 0) return false;
    if (!(serious || level.isEmpty()) || IsStatusLine(console) || ownMessages_.contains(tagged) ||
        ownSize_ + tagged.size() > OwnMessagesKept)
      return false;
    ownMessages_.insert(tagged);
    ownSize_ += tagged.size();
    return true;
  }

  void Keep(const QString& tagged, const QString& console) {
    tagged_ += tagged + '\n';
    text_ += console + '\n';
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
  QString text_;
  QString tagged_;
  QString line_;
  // Where the last line stood: within a file's description, within the
  // mapping, or outside both.
  enum class Part { Outside, File, Mapping } part_ = Part::Outside;
  QSet<QString> sourceKinds_;
  QSet<QString> ownMessages_;
  qsizetype ownSize_ = 0;
  QStringList end_;
  qsizetype endSize_ = 0;
};

}  // namespace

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

struct Follower::File {
  QString path;
  QFile file;
  Reader reader;
  QByteArray piece;
};

Follower::Follower(const QString& file) : file_(std::make_unique<File>()) {
  file_->path = file;
}

Follower::~Follower() = default;
Follower::Follower(Follower&&) noexcept = default;
Follower& Follower::operator=(Follower&&) noexcept = default;

bool Follower::Open() {
  if (file_->file.isOpen()) return true;
  if (file_->path.isEmpty()) return false;
  file_->file.setFileName(file_->path);
  // Unbuffered: each read asks the file again, and so finds what was added since.
  return file_->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool Follower::ReadPiece() {
  if (!Open()) return false;
  QByteArray& piece = file_->piece;
  piece.resize(PieceBytes);
  qint64 got = 0;
  while (got < PieceBytes) {
    const qint64 read = file_->file.read(piece.data() + got, PieceBytes - got);
    if (read <= 0) break;
    got += read;
  }
  file_->reader.Add(QByteArrayView(piece.constData(), got));
  return got > 0;
}

std::optional<Reading> Follower::Finish() {
  if (!Open()) return std::nullopt;
  while (ReadPiece()) {
  }
  if (file_->file.error() != QFileDevice::NoError) return std::nullopt;
  return file_->reader.Finish();
}

std::optional<Reading> Read(const QString& file) { return Follower(file).Finish(); }

}  // namespace FfmpegReport
