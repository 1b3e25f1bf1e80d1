#include "core/frame/FfmpegConsole.h"

#include <QRegularExpression>
#include <algorithm>

namespace FfmpegConsole {

namespace {

// ffmpeg's progress: "frame=... time=..." with a picture, else "size=...";
// its last one may say "Lsize=".
bool IsStatusLine(const QString& message) {
  return message.startsWith(QLatin1String("frame=")) ||
         message.startsWith(QLatin1String("size=")) || message.startsWith(QLatin1String("Lsize="));
}

// "time=HH:MM:SS.ss" in seconds; nothing for "time=N/A" or a time before the start.
std::optional<double> StatusTime(const QString& message) {
  static const QRegularExpression time(
      QStringLiteral(R"(\btime=(\d+):(\d{2}):(\d{2}(?:\.\d+)?)(?!\S))"));
  const QRegularExpressionMatch match = time.match(message);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60 +
         match.captured(3).toDouble();
}

}  // namespace

qsizetype SourceTagLength(QStringView line) {
  if (!line.startsWith(u'[')) return 0;
  const qsizetype close = line.indexOf(u']');
  if (close < 0 || close + 1 == line.size() || line[close + 1] != u' ') return 0;
  return line.first(close).contains(u" @ ") ? close + 2 : 0;
}

void Report::Add(const QString& chunk) {
  const QStringView text(chunk);
  qsizetype start = 0;
  for (qsizetype end = text.indexOf('\n', start); end >= 0; end = text.indexOf('\n', start)) {
    AddToLine(text.sliced(start, end - start));
    EndLine();
    start = end + 1;
  }
  AddToLine(text.sliced(start));
}

void Report::AddToLine(QStringView part) {
  partialLine_ += part.left(qMax<qsizetype>(0, LineHeadLength - partialLine_.size()));
}

void Report::EndLine() {
  ReadLine(partialLine_);
  partialLine_.resize(0);
}

void Report::ReadLine(const QString& line) {
  static const QRegularExpression summary(QStringLiteral(R"(^video:\S+ audio:\S+ subtitle:)"));
  // The statistics of an output file name it, then each of its streams, and
  // end with its total; an input's total says "demuxed".
  static const QRegularExpression outputStream(QStringLiteral(R"(^\s+Output stream #\d+:\d+ \()"));
  static const QRegularExpression outputTotal(
      QStringLiteral(R"(^\s+Total: (\d+) packets \((\d+) bytes\) muxed\s*$)"));
  if (line.isEmpty()) return;  // an empty line tells nothing
  // A message of a library part starts with its "[name @ 0x...] " tag.
  const QString message = line.sliced(SourceTagLength(line));
  if (message.startsWith(QLatin1String("Error writing trailer")) ||
      message.startsWith(QLatin1String("Error closing file")))
    writeFailed_ = true;
  if (message.startsWith(QLatin1String("Impossible to open '"))) inputLost_ = true;
  // Each pattern is tried only on a line that holds its words.
  if (message.startsWith(QLatin1String("video:")) && summary.match(message).hasMatch())
    summarised_ = true;
  if (message.startsWith(QLatin1String("Output file #"))) outputStreamless_ = true;
  if (message.contains(QLatin1String("Output stream #")) &&
      outputStream.match(message).hasMatch())
    outputStreamless_ = false;
  const QRegularExpressionMatch total = message.contains(QLatin1String("Total: "))
                                            ? outputTotal.match(message)
                                            : QRegularExpressionMatch();
  if (total.hasMatch()) {
    mostPacketsMuxed_ = std::max(mostPacketsMuxed_, total.captured(1).toLongLong());
    if (!outputStreamless_ &&
        (total.captured(1).toLongLong() == 0 || total.captured(2).toLongLong() == 0))
      outputEmpty_ = true;
    outputStreamless_ = false;
  }
  // A library part's line may look like one: libx264's "frame= 12 QP=23.1 ...",
  // at the debug level.
  if (message.size() == line.size() && IsStatusLine(message)) outputSeconds_ = StatusTime(message);
}

}  // namespace FfmpegConsole
