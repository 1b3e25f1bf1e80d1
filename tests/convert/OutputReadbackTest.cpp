// What the output's own header, read back, says against what ffmpeg told it
// wrote: fewer streams, or a length short by more than the slack a reading
// of it may have, keep its sources; a header that states no length keeps
// nothing.

#include <gtest/gtest.h>

#include "core/convert/OutputReadback.h"

namespace {

using namespace Conversion;

// Builds a probed header with format "flac", the given duration text and one stream per type,
// indexed from 0 in order; Header("4.000000", {"video", "audio"}) gives video at index 0 and audio
// at 1.
FfmpegProbe::ProbedFile Header(const QString& duration, const QStringList& types) {
  FfmpegProbe::ProbedFile header;
  header.FormatName = "flac";
  header.Duration = duration;
  for (const QString& type : types) {
    FfmpegProbe::ProbedStream stream;
    stream.Index = int(header.Streams.size());
    stream.Type = type;
    header.Streams << stream;
  }
  return header;
}

// Gives one reported stream per kind, in order, with only Kind set, standing for what ffmpeg said
// it wrote.
QList<FfmpegReport::ReportedStream> Wrote(const QStringList& kinds) {
  QList<FfmpegReport::ReportedStream> streams;
  for (const QString& kind : kinds) streams << FfmpegReport::ReportedStream{.Kind = kind};
  return streams;
}

TEST(OutputReadback, TheHeaderStandsForTheOutputOnlyWhereItStatesAllThatWasWritten) {
  using Kind = HeaderLack::Kind;
  struct Case {
    const char* name;
    FfmpegProbe::ProbedFile header;
    WrittenOutput written;
    HeaderLack lack;
  };
  // Going by the cases, a stated 3.2 against 4.0 written is no lack, but 2.0 is Shorter, 2 against
  // 4, unless the written output's third field (2.5) widens the slack. An empty duration or an
  // untold length gives no lack. One stream against two written is FewerStreams, 1 against 2. With
  // no streams told, length alone still counts.
  const Case cases[] = {
      {"all of it", Header("4.000000", {"audio"}), {4.0, Wrote({"Audio"})}, {}},
      {"the first song's length",
       Header("2.000000", {"audio"}),
       {4.0, Wrote({"Audio"})},
       {Kind::Shorter, 2, 4}},
      {"short by less than a second", Header("3.200000", {"audio"}), {4.0, Wrote({"Audio"})}, {}},
      {"short within the allowance of long frames",
       Header("2.000000", {"audio"}),
       {4.0, Wrote({"Audio"}), 2.5},
       {}},
      {"no length stated", Header("", {"audio"}), {4.0, Wrote({"Audio"})}, {}},
      {"no length told", Header("2.000000", {"audio"}), {std::nullopt, Wrote({"Audio"})}, {}},
      {"a stream lost",
       Header("4.000000", {"audio"}),
       {4.0, Wrote({"Video", "Audio"})},
       {Kind::FewerStreams, 1, 2}},
      {"a cover beside the sound",
       Header("4.000000", {"video", "audio"}),
       {4.0, Wrote({"Video", "Audio"})},
       {}},
      {"streams not told, length short",
       Header("1.000000", {"video", "audio"}),
       {4.0, {}},
       {Kind::Shorter, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeaderLack lack = LackOf(c.header, c.written);
    // The kinds are compared as int, so a mismatch prints plain numbers.
    EXPECT_EQ(int(lack.What), int(c.lack.What));
    EXPECT_DOUBLE_EQ(lack.Stated, c.lack.Stated);
    EXPECT_DOUBLE_EQ(lack.Written, c.lack.Written);
  }
}

}  // namespace
