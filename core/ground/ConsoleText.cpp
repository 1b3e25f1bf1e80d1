#include "core/ground/ConsoleText.h"

#include <algorithm>

namespace ConsoleText {

namespace {

bool Dropped(QChar c) {
  const char16_t u = c.unicode();
  const bool control = u < 32 && u != '\t' && u != '\n' && u != '\r';
  const bool c1 = (u >= 0x81 && u <= 0x90) || (u >= 0x93 && u <= 0x9F) || u == 0x7F;
  return control || c1;
}

}  // namespace

QString CleanOutput(const QString& text) {
  // Most chunks hold nothing to drop: they are taken as they are.
  const auto firstDropped = std::find_if(text.cbegin(), text.cend(), Dropped);
  QString kept;
  if (firstDropped == text.cend()) {
    kept = text;
  } else {
    kept.reserve(text.size());
    kept.append(QStringView(text.cbegin(), firstDropped));
    for (auto c = firstDropped; c != text.cend(); ++c)
      if (!Dropped(*c)) kept += *c;
  }
  // Each CR and each LF ends a line, and line ends in a row count in pairs:
  // CR LF is one line end, CR LF CR LF two, LF LF one and a lone CR one.
  kept.replace('\r', '\n');
  kept.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
  return kept;
}

QString LastLine(const QString& text) {
  // Once trimmed, the text ends in its last line that is not blank.
  const QString trimmed = text.trimmed();
  const qsizetype lineEnd = trimmed.lastIndexOf('\n');
  return lineEnd < 0 ? trimmed : trimmed.sliced(lineEnd + 1).trimmed();
}

void KeepOutput(QString& output, const QString& chunk, int maxKeep) {
  if (maxKeep == 0) return;
  output += chunk;
  if (maxKeep > 0 && output.size() > maxKeep) output.remove(0, output.size() - maxKeep);
}

BoxUpdate UpdateForChunk(const QString& chunk, Display displayMode, bool singleLine) {
  BoxUpdate update;
  if (displayMode == Display::AppendChunk) {
    update = {BoxUpdate::Append, chunk};
  } else if (displayMode == Display::ReplaceByChunk) {
    update = {BoxUpdate::Replace, chunk.trimmed()};
  } else if (displayMode == Display::ReplaceByVisibleChunk) {
    QString visible = chunk;
    visible.remove('\t').remove('\n');
    if (!visible.isEmpty()) update = {BoxUpdate::Replace, chunk.trimmed()};
  }
  if (singleLine) update.text.remove('\n');
  return update;
}

void Terminal::EndLine(QString& ended) {
  ended += line_;
  ended += '\n';
  line_.clear();
  column_ = 0;
}

BoxUpdate Terminal::Feed(const QString& chunk) {
  const qsizetype shown = line_.size();
  QString ended;
  for (const QChar c : chunk) {
    if (Dropped(c)) continue;
    if (c == '\r') {
      column_ = 0;
    } else if (c == '\n') {
      EndLine(ended);
    } else {
      if (column_ == LineWidth) EndLine(ended);
      if (column_ < line_.size())
        line_[column_] = c;
      else
        line_ += c;
      ++column_;
    }
  }
  return {BoxUpdate::Append, ended + line_, shown};
}

}  // namespace ConsoleText
