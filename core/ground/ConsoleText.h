#pragma once

#include <QString>
#include <cstdint>

// The text of a tool's console output as the program keeps and shows it:
// cleaned of control characters, with every line ending in LF, and what
// each chunk does to the box that shows it.
namespace ConsoleText {

// How a box shows a run's output, chunk by chunk.
enum class Display : uint8_t {
  NoDisplay = 0,
  AppendChunk = 1,
  ReplaceByChunk = 2,
  ReplaceByVisibleChunk =
      3,  // as ReplaceByChunk, but a chunk of only tabs and line ends leaves the box alone
  // As a terminal shows it: a carriage return takes the line back to its
  // start, so that a progress line is rewritten in place (see Terminal).
  Terminal = 4,
};

// What the shown output does with one chunk. An Append first takes
// dropLast characters off the box's end (the line it rewrites).
struct BoxUpdate {
  enum Action { Leave, Append, Replace } action = Leave;
  QString text;
  qsizetype dropLast = 0;
  bool operator==(const BoxUpdate&) const = default;
};

// Drops the control characters other than tab, LF and CR, the C1 controls
// U+0081..U+0090 and U+0093..U+009F and U+007F, and makes every line end,
// whether LF, CR or CR LF, one LF (CR LF CR LF stays two line ends, LF LF
// becomes one).
QString CleanOutput(const QString& text);
// The last line of cleaned output (lines end in LF) that holds more than
// blanks, without the blanks at its ends: what a one-line box shows of output
// that replaces its text, a whole line and never two run together.
QString LastLine(const QString& text);
// Adds a cleaned chunk to the collected output: maxKeep 0 keeps nothing, > 0
// the last maxKeep characters, < 0 everything.
void KeepOutput(QString& output, const QString& chunk, int maxKeep);
// What a chunk does to the box: appended (AppendChunk), replacing its text
// (ReplaceByChunk, ReplaceByVisibleChunk), or nothing (NoDisplay, and
// ReplaceByVisibleChunk for a chunk of only tabs and line ends). A
// single-line box gets the text without its line ends.
BoxUpdate UpdateForChunk(const QString& chunk, Display displayMode, bool singleLine);

// The output of a tool that redraws its progress line with carriage returns
// (cdda2wav prints an update every few sectors), as a terminal shows it: a CR
// takes the line back to its start and the next characters overwrite it, a
// LF ends it, and a line as wide as LineWidth goes on on the next, as a
// terminal wraps it. Only the open line is held: what a box keeps of the
// lines above is its own bound (MostLines).
class Terminal {
 public:
  static constexpr int LineWidth = 512;
  // The lines a box of terminal output keeps, the newest.
  static constexpr int MostLines = 1000;

  // The update that brings a box from what it showed to what it shows after
  // the chunk (decoded, not cleaned): the open line taken off, then the lines
  // the chunk ended and the open line as it now stands appended.
  BoxUpdate Feed(const QString& chunk);

 private:
  void EndLine(QString& ended);

  QString line_;
  qsizetype column_ = 0;
};

}  // namespace ConsoleText
