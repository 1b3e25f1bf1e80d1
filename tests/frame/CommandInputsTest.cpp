/*
 * Checks CommandInputs, which finds the inputs in an ffmpeg argument list. Each input records its
 * input number, the index of its "-i", its file, and the options given since the previous input's
 * file. The file after "-i" is always taken as a file, even when it looks like an option, and a
 * last "-i" with no file adds nothing. PlaceOf and IsInputFile answer questions over that list.
 */
#include <gtest/gtest.h>

#include "core/ground/CommandInputs.h"

namespace {

using CommandInputs::Input;

TEST(CommandInputsTest, FindsEachInputWithItsPlaceFileAndOwnOptions) {
  // Each Input is {input number, index of its "-i", file, own options}. In the third case, "-i"
  // stands at 2 and at 6.
  const struct {
    const char* name;
    QStringList arguments;
    QList<Input> inputs;
  } cases[] = {
      {"none", {"-f", "lavfi", "sine", "-y", "/o.wav"}, {}},
      {"one with no options", {"-i", "/a b.mkv", "-c", "copy", "/o.mkv"}, {{0, 0, "/a b.mkv", {}}}},
      {"options of each input stop at the previous file",
       {"-ss", "3", "-i", "/a", "-f", "lavfi", "-i", "sine", "-map", "0", "/o"},
       {{0, 2, "/a", {"-ss", "3"}}, {1, 6, "sine", {"-f", "lavfi"}}}},
      {"a file that looks like an option is a file",
       {"-i", "-t", "-i", "-i", "-c", "copy", "/o"},
       {{0, 0, "-t", {}}, {1, 2, "-i", {}}}},
      {"a last -i with no file introduces nothing", {"-y", "/o", "-i"}, {}},
      {"the same file twice",
       {"-i", "/a", "-r", "5", "-i", "/a", "/o"},
       {{0, 0, "/a", {}}, {1, 4, "/a", {"-r", "5"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CommandInputs::Of(c.arguments), c.inputs);
  }
}

TEST(CommandInputsTest, TellsFilesFromOptionsAndTheFirstInputOfAFile) {
  const QList<Input> inputs =
      CommandInputs::Of({"-i", "/logo.png", "-ss", "2", "-i", "/a", "-i", "/logo.png", "/o"});
  // A file given twice answers with its first input number, 0 for "/logo.png". An output or an
  // option value gives -1.
  EXPECT_EQ(CommandInputs::PlaceOf(inputs, "/logo.png"), 0);
  EXPECT_EQ(CommandInputs::PlaceOf(inputs, "/a"), 1);
  EXPECT_EQ(CommandInputs::PlaceOf(inputs, "/o"), -1);
  EXPECT_EQ(CommandInputs::PlaceOf(inputs, "2"), -1);
  const struct {
    qsizetype index;
    bool file;
  } arguments[] = {{0, false}, {1, true}, {3, false}, {5, true}, {7, true}, {8, false}};
  for (const auto& argument : arguments)
    EXPECT_EQ(CommandInputs::IsInputFile(inputs, argument.index), argument.file) << argument.index;
}

}  // namespace
