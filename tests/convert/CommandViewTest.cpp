/*
 * Checks Conversion::CommandViewBoxes, which turns a cell-reading callback into a list of numbered
 * viewer boxes. The first test loads a language for each case, builds the boxes from a callback
 * whose text names its row and column, and compares them with the box-to-cell layout it expects.
 * The second test hands every cell the same raw option text. It then checks that each option box,
 * split the way a shell splits it, gives the same arguments that CommandLine::SplitCommandLine
 * makes of that text.
 */
#include "ShellSplit.h"
#include "TestEnv.h"
#include "core/convert/CommandView.h"
#include "core/ground/CommandLine.h"
#include "core/lang/Lang.h"

namespace {

using Conversion::ViewerBox;

// Adds nothing to TestEnv and only names the fixture for the tests below.
class CommandViewTest : public TestEnv {};

// Each cell's text names its place, so r2c3 in a box shows that the box was filled from row 2,
// column 3.
QString Cell(int row, int column) { return QString("r%1c%2").arg(row).arg(column); }

// The yes-or-no box reads in the user's language.
TEST_F(CommandViewTest, SecondPassesShowOnTheirOwnLineAndMultipleOutputAsTrueOrFalse) {
  // One language and pass setting, with the texts expected in the stage boxes 6, 10 and 12 and in
  // the yes-or-no box 16.
  struct Case {
    const char* language;
    bool twoPass;
    bool multiOutput;
    QString audio, video, mixed, multi;
  };
  // With two passes, each stage box joins its row's cell and the next row's cell with a newline,
  // so box 6 becomes r2c3, a newline, then r3c3. The second and third cases differ only in
  // multiOutput, and only box 16 changes between them.
  const Case cases[] = {
      {"<Spanish>", false, false, "r2c3", "r5c3", "r7c3", "Falso"},
      {"<Spanish>", true, false, "r2c3\nr3c3", "r5c3\nr6c3", "r7c3\nr8c3", "Falso"},
      {"<Spanish>", true, true, "r2c3\nr3c3", "r5c3\nr6c3", "r7c3\nr8c3", "Verdadero"},
      {"<English>", false, true, "r2c3", "r5c3", "r7c3", "True"},
      {"<English>", false, false, "r2c3", "r5c3", "r7c3", "False"},
      {"<Portuguese>", false, true, "r2c3", "r5c3", "r7c3", "Verdadeiro"},
      {"<Portuguese>", false, false, "r2c3", "r5c3", "r7c3", "Falso"},
  };
  for (const Case& c : cases) {
    Lang::LoadLanguage(c.language);
    const QList<ViewerBox> boxes = Conversion::CommandViewBoxes(Cell, c.twoPass, c.multiOutput);
    // The expected list has no boxes 2 or 4. The other boxes take fixed cells from rows 1, 2, 4, 5
    // and 7.
    const QList<ViewerBox> expected = {{1, "r1c2"},  {3, "r1c3"},   {5, "r2c2"},  {6, c.audio},
                                       {7, "r4c2"},  {8, "r4c3"},   {9, "r5c2"},  {10, c.video},
                                       {11, "r7c2"}, {12, c.mixed}, {13, "r2c1"}, {14, "r5c1"},
                                       {15, "r7c4"}, {16, c.multi}};
    EXPECT_EQ(boxes, expected) << c.language << c.twoPass << c.multiOutput;
  }
}

// Every option box pasted into a terminal gives the arguments the run makes of
// its cell, whatever the cell holds that a shell would read otherwise.
TEST_F(CommandViewTest, EachOptionBoxReadByAShellGivesTheArgumentsOfItsCell) {
  // Between them the texts hold parentheses, doubled quotes inside quotes, globs, variables,
  // command substitution, pipes, redirections, a comment sign, backslash line continuations,
  // escaped spaces and empty quotes. The last text has none of these.
  const QString cells[] = {
      " -vf crop=160:120:(iw-ow)/2:(ih-oh)/2 -y ",
      R"(-metadata title="Hola ""mundo"" & co" -metadata comment='it''s; ok')",
      "-i ~/a.wav -f lavfi *.mkv $HOME `id` $(id) a|b c>d #x",
      "-filter_complex \"[0:v][1:v]hstack\" -ar 22050 \\\n  -ac 1",
      "-af \"volume=0.5\\\\\" '' \"\" a\\ b !x {y} [z]",
      "-c:a aac -b:a 128k",
  };
  for (const QString& typed : cells) {
    const QList<ViewerBox> boxes =
        Conversion::CommandViewBoxes([&](int, int) { return typed; }, true, false);
    const QStringList arguments = CommandLine::SplitCommandLine(typed);
    for (const ViewerBox& box : boxes) {
      if (box.Box >= 13) continue;  // programs, extension, yes or no
      const QStringList lines = box.Text.split('\n');
      // With two passes, only boxes 6, 10 and 12 hold two lines; every other option box must hold
      // exactly one.
      EXPECT_EQ(lines.size(), QList<int>({6, 10, 12}).contains(box.Box) ? 2 : 1) << box.Box;
      for (const QString& line : lines) {
        // Each line must split back to the cell's own arguments on its own, so any quoting added
        // for display leaves the run's arguments unchanged.
        EXPECT_EQ(ShellSplit(line), arguments) << box.Box << ": " << line.toStdString();
      }
    }
  }
  // Gives the text of the first box in the list for a single-pass table whose every cell holds the
  // given text.
  const auto shown = [](const QString& typed) {
    return Conversion::CommandViewBoxes([&](int, int) { return typed; }, false, false)[0].Text;
  };
  // The spaces at both ends are dropped, and the argument with parentheses comes back in single
  // quotes. Text with nothing special in it stays exactly as typed.
  EXPECT_EQ(shown(" -vf crop=160:120:(iw-ow)/2:(ih-oh)/2 -y "),
            "-vf 'crop=160:120:(iw-ow)/2:(ih-oh)/2' -y");
  EXPECT_EQ(shown("-c:a aac -b:a 128k"), "-c:a aac -b:a 128k");
}

}  // namespace
