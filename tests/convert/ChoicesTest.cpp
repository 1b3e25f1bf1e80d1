/*
 * Tests the choices made before a conversion: how each output mode reads and stores its own path
 * in the shared session state, how a profile box text maps to the None, Manual or Named item and
 * from there to a profile path and a shown name, and how the probe report of a real media file is
 * laid out line by line. The tests read and write Session::State() and FfmpegTools::State()
 * directly and run on the TestEnv fixture. The last test has the installed ffmpeg make its input
 * file and then probes it.
 */
#include <QRegularExpression>
#include <QStringList>

#include "TestEnv.h"
#include "core/convert/CommandTable.h"
#include "core/convert/InputProbe.h"
#include "core/convert/OutputChoice.h"
#include "core/convert/ProfilePick.h"
#include "core/frame/FfmpegProbe.h"
#include "core/frame/FfmpegTools.h"
#include "core/frame/Session.h"
#include "core/ground/CommandLine.h"
#include "core/ground/ProgramFolder.h"
#include "core/ground/ToolRunner.h"

namespace {

using namespace Conversion;
using ProfilePick::Item;

class ChoicesTest : public TestEnv {};

// Each row pairs a mode with whether it takes a path and the text shown for it. Both file modes
// show OutputFile, the chosen folder mode shows OutputFolder, and the source folders mode shows
// nothing.
TEST_F(ChoicesTest, EachOutputModeKeepsItsOwnPath) {
  Session::State().OutputFile = "/out/joined file.mp4";
  Session::State().OutputFolder = "/out/folder";
  struct Case {
    Conversion::OutputMode mode;
    bool takesPath;
    QString shown;
  };
  // The path with a space checks that the shown text is the stored value as it is, with no quoting
  // added.
  const Case cases[] = {{OutputJoined, true, "/out/joined file.mp4"},
                        {OutputOneFile, true, "/out/joined file.mp4"},
                        {OutputSourceFolders, false, ""},
                        {OutputChosenFolder, true, "/out/folder"}};
  for (const Case& c : cases) {
    EXPECT_EQ(OutputModeTakesPath(c.mode), c.takesPath) << c.mode;
    EXPECT_EQ(OutputPathOf(c.mode), c.shown) << c.mode;
  }

  // A typed path belongs to its mode: the file modes share one, the folder
  // mode has its own and the source folders mode keeps none.
  StoreOutputPath(OutputOneFile, "/typed/$(x) 'a'.mkv");
  // The one-file path stored just above, with its $( ) and quotes, must come back unchanged for
  // the joined mode too, since both file modes share Session::State().OutputFile.
  StoreOutputPath(OutputChosenFolder, "/typed/dir");
  // A path stored under the source folders mode must leave both session fields as they were, which
  // the checks on OutputFile and OutputFolder below bear out.
  StoreOutputPath(OutputSourceFolders, "/ignored");
  EXPECT_EQ(OutputPathOf(OutputJoined), "/typed/$(x) 'a'.mkv");
  EXPECT_EQ(Session::State().OutputFile, "/typed/$(x) 'a'.mkv");
  EXPECT_EQ(Session::State().OutputFolder, "/typed/dir");
  EXPECT_EQ(OutputPathOf(OutputSourceFolders), "");
}

// ItemOf compares the text with the list's none text and with "<Manual>", ignoring case. An equal
// none text gives Item::None, a text equal to "<Manual>" gives Item::Manual, and anything else,
// the empty text included, is a Named profile.
TEST_F(ChoicesTest, ProfileBoxTextsNameTheirItemInAnyCase) {
  struct Case {
    QString text;
    QString none;
    Item item;
  };
  // The "<Automático>" row against a none text of "<Automatic>" shows that only the none text of
  // the list in use counts, so the untranslated item reads as a profile name.
  const Case cases[] = {
      {"<Automático>", "<Automático>", Item::None},
      {"<AUTOMÁTICO>", "<Automático>", Item::None},
      {"<ninguno>", "<Ninguno>", Item::None},
      {"<manual>", "<Ninguno>", Item::Manual},
      {"<Manual>", "<Automatic>", Item::Manual},  // a translated list
      {"<Automático>", "<Automatic>", Item::Named},
      {"Mi perfil", "<Ninguno>", Item::Named},
      {"", "<Ninguno>", Item::Named},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProfilePick::ItemOf(c.text, c.none, "<Manual>"), c.item) << c.text.toStdString();
  }
}

// PathFor turns the accepted item into the path the conversion reads. None gives no path. Manual
// gives the nameless ".qfm" or ".qep" file in that kind's app folder, whether or not a current
// path is given. Named keeps the current path.
TEST_F(ChoicesTest, AcceptedProfileItemsSetThePathTheConversionReads) {
  const QString current = Folder() + "/appfiles/formats/Mi perfil.qfm";
  EXPECT_EQ(ProfilePick::PathFor(Item::None, current, "formats", "qfm"), "");
  EXPECT_EQ(ProfilePick::PathFor(Item::Manual, current, "formats", "qfm"),
            ProgramFolder::AppFiles("formats") + "/.qfm");
  EXPECT_EQ(ProfilePick::PathFor(Item::Manual, "", "editp", "qep"),
            ProgramFolder::AppFiles("editp") + "/.qep");
  EXPECT_EQ(ProfilePick::PathFor(Item::Named, current, "formats", "qfm"), current);

  // A profile picked in the file manager shows by its name; the nameless
  // scratch profile shows as the "<Manual>" item.
  const std::pair<QString, QString> picks[] = {
      {current, "Mi perfil"},
      {"/p/editp/v1.2 final.qep", "v1.2 final"},
      {ProgramFolder::AppFiles("formats") + "/.qfm", "<Manual>"}};
  // ShownName drops the folder and the extension, so "v1.2 final.qep" shows as "v1.2 final" with
  // its inner dot kept. The scratch file, whose name is only the extension, shows as the given
  // "<Manual>" text.
  for (const auto& [path, shown] : picks) {
    EXPECT_EQ(ProfilePick::ShownName(path, "<Manual>"), shown) << path.toStdString();
  }
}

// ffmpeg writes a 2 second file from a 160x120 test pattern at 10 fps and a sine tone. Its title
// tag holds a line break followed by text shaped like a report line, so the report must keep each
// value on its own line for the line positions below to hold.
TEST_F(ChoicesTest, ProbeReportListsEveryFieldOfARealFile) {
  FfmpegTools::State().FfprobePath = "/usr/bin/ffprobe";
  const QString path = Folder() + "/tono y video.mkv";
  const QStringList arguments = {"-v",
                                 "error",
                                 "-y",
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 "testsrc=size=160x120:rate=10",
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 "sine=d=2",
                                 "-t",
                                 "2",
                                 "-metadata",
                                 "title=Prueba\nVideo codec: h264",
                                 "-metadata",
                                 "artist=  Yo \n",
                                 "-c:v",
                                 "mpeg4",
                                 "-c:a",
                                 "mp2",
                                 path};
  const ToolRunner::RunOutcome run =
      ToolRunner::RunCaptured({.pipeline = {{"/usr/bin/ffmpeg", arguments}}, .maxKeep = -1});
  ASSERT_EQ(run.result, ToolRunner::RunResult::Ran);
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

  // The report is split on line breaks, so 21 report lines plus the empty piece after the last
  // break make the 22 entries.
  const QStringList lines = InputProbe::Report(FfmpegProbe::ProbeMedia(path).value()).split('\n');
  ASSERT_EQ(lines.size(), 22);
  EXPECT_EQ(lines.last(), "");  // every line ends in a line break
  // Tags the file does not have, such as the track, still get their line with an empty value,
  // which keeps every field at a fixed position.
  EXPECT_EQ(lines[0], "Track: ");
  // The artist was written as "  Yo \n"; the report trims the surrounding spaces and the break.
  EXPECT_EQ(lines[1], "Artist: Yo");
  EXPECT_EQ(lines[2], "Title: Prueba Video codec: h264");
  EXPECT_TRUE(lines[5].startsWith("Duration (s): 2")) << lines[5].toStdString();
  EXPECT_EQ(lines[6], "Format: matroska");
  EXPECT_TRUE(QRegularExpression("^Bitrate: [1-9][0-9]* kb/s$").match(lines[7]).hasMatch())
      << lines[7].toStdString();
  EXPECT_EQ(lines[8], "Audio codec: mp2");
  EXPECT_EQ(lines[11], "Audio channels: 1");
  EXPECT_EQ(lines[12], "Audio sample rate (hz): 44100");
  EXPECT_EQ(lines[13], "Video codec: mpeg4");
  EXPECT_EQ(lines[16], "Video size (width x height, pixels): 160x120");
  EXPECT_EQ(lines[17], "Video fps: 10/1");
  // The file has no subtitle track, yet its line is still present with an empty codec.
  EXPECT_EQ(lines[20], "Subtitle codec: ");
}

}  // namespace
