/*
 * Checks the ConsoleText helpers that turn raw tool output into what a text box shows. CleanOutput
 * makes line ends uniform and drops control characters, and KeepOutput bounds a kept buffer.
 * UpdateForChunk chooses to append, replace or leave by display mode. Terminal turns chunks into
 * appends that may first drop the box's tail, so a CR rewrites a line. LastLine picks the newest
 * non-blank line.
 */
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "core/ground/ConsoleText.h"

namespace {

using namespace ConsoleText;
using enum ConsoleText::Display;

// The cases treat two line-end characters in a row, in either order, as one break, so "\n\n\n"
// gives two. A tab stays and other characters below space go; ESC goes while the "[0m" after it
// stays. Above 0x7E, 0x7F, 0x81, 0x90, 0x93 and 0x9F are dropped, while 0x80, 0x91 and 0x92 are
// kept.
TEST(ConsoleText, CleanOutputMakesEveryLineEndOneLf) {
  struct Case {
    QString in, out;
  } cases[] = {
      {"a\nb", "a\nb"},
      {"a\rb", "a\nb"},
      {"a\r\nb", "a\nb"},
      {"a\n\nb", "a\nb"},
      {"a\r\rb", "a\nb"},
      {"a\n\rb", "a\nb"},
      {"a\r\n\r\nb", "a\n\nb"},
      {"a\n\n\nb", "a\n\nb"},
      {"a\r\n\rb", "a\n\nb"},
      {"\r\na\r\n", "\na\n"},
      {"frame=1\rframe=2\r", "frame=1\nframe=2\n"},
      {QString("a\x01\x07\x1b[0mb\tc"), "a[0mb\tc"},
      {QString("x") + QChar(0x7F) + QChar(0x81) + QChar(0x90) + QChar(0x93) + QChar(0x9F) + "y",
       "xy"},
      {QString("x") + QChar(0x80) + QChar(0x91) + QChar(0x92) + "y",
       QString("x") + QChar(0x80) + QChar(0x91) + QChar(0x92) + "y"},
      {"título “ñ”", "título “ñ”"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanOutput(c.in), c.out) << c.in.toStdString();
}

// KeepOutput appends and then keeps only the last maxKeep characters. With 5, "abc" then "defgh"
// leaves "defgh", and with 6 it leaves "cdefgh". A limit of 0 keeps nothing and a negative limit
// keeps everything.
TEST(ConsoleText, KeepOutputHonoursMaxKeep) {
  struct Case {
    int maxKeep;
    QString expected;
  } cases[] = {{0, ""}, {5, "defgh"}, {6, "cdefgh"}, {-1, "abcdefgh"}, {100, "abcdefgh"}};
  for (const Case& c : cases) {
    QString output;
    KeepOutput(output, "abc", c.maxKeep);
    KeepOutput(output, "defgh", c.maxKeep);
    EXPECT_EQ(output, c.expected) << c.maxKeep;
  }
}

// Mode 0 leaves the box as it is. Mode 1 appends the chunk, without its line breaks in a one-line
// box. Modes 2 and 3 replace the text with the chunk trimmed. A chunk of only line breaks and
// blanks replaces with "" in mode 2 but leaves the box in mode 3, while blanks with no line break
// still replace in mode 3.
TEST(ConsoleText, ChunkUpdatesTheBoxByDisplayMode) {
  using A = BoxUpdate::Action;
  struct Case {
    QString chunk;
    uint8_t mode;
    bool singleLine;
    BoxUpdate expected;
  } cases[] = {
      {"a\nb\n", 0, false, {A::Leave, ""}},   {"a\nb\n", 1, false, {A::Append, "a\nb\n"}},
      {"a\nb\n", 1, true, {A::Append, "ab"}}, {" frame=2 \n", 2, false, {A::Replace, "frame=2"}},
      {"\n\n", 2, false, {A::Replace, ""}},   {" frame=2 \n", 3, false, {A::Replace, "frame=2"}},
      {"\n\t\n", 3, false, {A::Leave, ""}},   {"   ", 3, false, {A::Replace, ""}},
      {"a\nb", 3, true, {A::Replace, "ab"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UpdateForChunk(c.chunk, static_cast<Display>(c.mode), c.singleLine), c.expected)
        << c.chunk.toStdString();
}

// What a box shows of chunks fed to a terminal, each update applied as a box
// applies it: a CR rewrites the open line in place, over several chunks too,
// as a terminal does; a line at the width goes on on the next.
TEST(ConsoleText, ATerminalRewritesItsProgressLineInPlace) {
  // A line exactly LineWidth characters long fills the terminal line, so "xy" wraps onto a new
  // line. The CR then returns to that line's start and "Z" overwrites "x".
  const QString wide = QString("w").repeated(ConsoleText::Terminal::LineWidth);
  struct Case {
    const char* what;
    QStringList chunks;
    QString shown;
  } cases[] = {
      {"progress", {"  1%\r  2%\r 99%\r100%  track 1 recorded\n"}, "100%  track 1 recorded\n"},
      {"over chunks", {"start\n 10%", "\r 20%\r", " 30%", "\r\n", "done"},
       "start\n 30%\ndone"},
      {"a shorter line leaves the tail", {"abcdef\rXY"}, "XYcdef"},
      {"CR LF ends a line, CR LF CR LF two", {"a\r\nb\r\n\r\nc"}, "a\nb\n\nc"},
      {"controls dropped", {QString("a\x07\x1b[0mb") + QChar(0x9B) + "c"}, "a[0mbc"},
      {"wrapped at the width", {wide + "xy\rZ"}, wide + "\nZy"},
      {"nothing", {""}, ""},
  };
  for (const Case& c : cases) {
    ConsoleText::Terminal terminal;
    QString box;
    for (const QString& chunk : c.chunks) {
      const BoxUpdate update = terminal.Feed(chunk);
      ASSERT_EQ(update.action, BoxUpdate::Append) << c.what;
      // An update never asks to drop more characters than the box holds.
      ASSERT_LE(update.dropLast, box.size()) << c.what;
      // Applies the update as a box does: drop dropLast characters from the end, then append. This
      // is how a CR rewrites text shown by an earlier chunk, as " 10%" becomes " 30%".
      box = box.chopped(update.dropLast) + update.text;
    }
    EXPECT_EQ(box, c.shown) << c.what;
  }
}

// A one-line box shows the newest line of what replaces its text, whole, and
// never two lines run together.
TEST(ConsoleText, LastLineIsTheNewestLineThatIsNotBlank) {
  struct Case {
    QString text, line;
  } cases[] = {
      {"frame=1 time=00:00:01.00 bitrate=1k speed=1x    \n",
       "frame=1 time=00:00:01.00 bitrate=1k speed=1x"},
      {"  Stream #0:0 -> #0:0 (pcm_s16le (native) -> mp3 (libmp3lame))\n"
       "Press [q] to stop, [?] for help\n",
       "Press [q] to stop, [?] for help"},
      {"a\nb\n \t\n\n", "b"},
      {"a\n  partial", "partial"},
      {"one line", "one line"},
      {" \n\t", ""},
      {"", ""},
  };
  // Blank lines at the end are skipped and the chosen line is trimmed. Text that is empty or all
  // blank gives "".
  for (const Case& c : cases) EXPECT_EQ(LastLine(c.text), c.line) << c.text.toStdString();
}

}  // namespace
