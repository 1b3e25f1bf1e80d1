// What the finishing options make of a source and of an older file of the
// name asked for: only a source read whole goes, only to an output that
// holds what ffmpeg wrote and stands for it, and an older file gives way
// only to such an output, and only while it is the file the user had there.

#include <gtest/gtest.h>

#include "core/convert/FateDecision.h"

namespace {

using namespace Conversion;

constexpr FileFate kStays{};
constexpr FileFate kGoes{FileAction::Goes};
constexpr FileFate Kept(KeptReason reason) { return {FileAction::Kept, reason}; }

// What one source's facts are: its verdict, or a file that took its name
// after a reading that said whole.
enum class Source { Whole, Cut, Damaged, Unknown, Changed };

SourceFacts FactsOf(Source source) {
  switch (source) {
    case Source::Whole:
      return {ReadVerdict::Whole};
    case Source::Cut:
      return {ReadVerdict::Partly};
    case Source::Damaged:
      return {ReadVerdict::Damaged};
    case Source::Unknown:
      return {ReadVerdict::Unknown};
    case Source::Changed:
      return {ReadVerdict::Whole, true};
  }
  return {};
}

std::string Shown(const FileFate& fate) {
  return std::to_string(int(fate.Action)) + "/" + std::to_string(int(fate.Reason));
}

// Each source against each older file, under each of the four ways the two
// options may be set: what a source becomes depends only on "delete" and
// the source, what the older file becomes only on "replace"; the one not
// asked for leaves its file alone.
TEST(FateDecision, EachSourceAgainstEachOlderFileUnderEveryChoiceOfOptions) {
  struct Case {
    Source source;
    OlderFile older;
    FileFate sourceFate;  // with "delete" asked
    FileFate olderFate;   // with "replace" asked
  };
  const Case cases[] = {
      {Source::Whole, OlderFile::None, kGoes, kStays},
      {Source::Whole, OlderFile::There, kGoes, kGoes},
      {Source::Whole, OlderFile::Changed, kGoes, Kept(KeptReason::Changed)},
      {Source::Whole, OlderFile::Freed, kGoes, kGoes},
      {Source::Cut, OlderFile::None, kStays, kStays},
      {Source::Cut, OlderFile::There, kStays, kStays},
      {Source::Cut, OlderFile::Changed, kStays, kStays},
      {Source::Cut, OlderFile::Freed, kStays, kStays},
      {Source::Damaged, OlderFile::None, Kept(KeptReason::Damaged), kStays},
      {Source::Damaged, OlderFile::There, Kept(KeptReason::Damaged),
       Kept(KeptReason::SourceDamaged)},
      {Source::Damaged, OlderFile::Changed, Kept(KeptReason::Damaged), Kept(KeptReason::Changed)},
      {Source::Damaged, OlderFile::Freed, Kept(KeptReason::Damaged), kStays},
      {Source::Unknown, OlderFile::None, Kept(KeptReason::ReadUnknown), kStays},
      {Source::Unknown, OlderFile::There, Kept(KeptReason::ReadUnknown),
       Kept(KeptReason::NewFileUnknown)},
      {Source::Unknown, OlderFile::Changed, Kept(KeptReason::ReadUnknown),
       Kept(KeptReason::Changed)},
      {Source::Unknown, OlderFile::Freed, Kept(KeptReason::ReadUnknown), kStays},
      {Source::Changed, OlderFile::None, Kept(KeptReason::Changed), kStays},
      {Source::Changed, OlderFile::There, Kept(KeptReason::Changed), kGoes},
      {Source::Changed, OlderFile::Changed, Kept(KeptReason::Changed), Kept(KeptReason::Changed)},
      {Source::Changed, OlderFile::Freed, Kept(KeptReason::Changed), kGoes},
  };
  for (const Case& c : cases) {
    for (const bool deleteAsked : {false, true}) {
      for (const bool replaceAsked : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "source " << int(c.source) << ", older file " << int(c.older) << ", delete "
                     << deleteAsked << ", replace " << replaceAsked);
        const FateDecision decision = DecideFate({.DeleteAsked = deleteAsked,
                                                  .ReplaceAsked = replaceAsked,
                                                  .Sources = {FactsOf(c.source)},
                                                  .Output = OutputState::Fit,
                                                  .Older = c.older});
        ASSERT_EQ(decision.Sources.size(), 1);
        EXPECT_EQ(Shown(decision.Sources[0]), Shown(deleteAsked ? c.sourceFate : kStays));
        EXPECT_EQ(Shown(decision.Older), Shown(replaceAsked ? c.olderFate : kStays));
      }
    }
  }
}

// An output that does not hold what ffmpeg wrote, holds one picture of many,
// has a header that states less than was written into it, or holds nothing
// lets no source read whole go, nor an older file give way; the first three
// say why.
TEST(FateDecision, AnOutputThatCannotStandForItsSourcesKeepsThemAndTheOlderFile) {
  struct Case {
    OutputState output;
    Source source;
    OlderFile older;
    FileFate sourceFate;
    FileFate olderFate;
  };
  const FileFate outputChanged = Kept(KeptReason::OutputChanged);
  const FileFate onePicture = Kept(KeptReason::OnlyLastPicture);
  const FileFate headerShort = Kept(KeptReason::HeaderShort);
  const Case cases[] = {
      {OutputState::Changed, Source::Whole, OlderFile::There, outputChanged, outputChanged},
      {OutputState::Changed, Source::Whole, OlderFile::Freed, outputChanged, kStays},
      {OutputState::Changed, Source::Cut, OlderFile::There, kStays, kStays},
      {OutputState::Changed, Source::Damaged, OlderFile::There, Kept(KeptReason::Damaged),
       Kept(KeptReason::SourceDamaged)},
      {OutputState::Changed, Source::Unknown, OlderFile::There, Kept(KeptReason::ReadUnknown),
       Kept(KeptReason::NewFileUnknown)},
      {OutputState::Changed, Source::Changed, OlderFile::There, Kept(KeptReason::Changed),
       outputChanged},
      {OutputState::Changed, Source::Whole, OlderFile::Changed, outputChanged,
       Kept(KeptReason::Changed)},
      {OutputState::OnlyLastPicture, Source::Whole, OlderFile::There, onePicture, onePicture},
      {OutputState::OnlyLastPicture, Source::Whole, OlderFile::Freed, onePicture, kStays},
      {OutputState::OnlyLastPicture, Source::Cut, OlderFile::There, kStays, kStays},
      {OutputState::OnlyLastPicture, Source::Changed, OlderFile::There, Kept(KeptReason::Changed),
       onePicture},
      {OutputState::HeaderShort, Source::Whole, OlderFile::There, headerShort, headerShort},
      {OutputState::HeaderShort, Source::Whole, OlderFile::Freed, headerShort, kStays},
      {OutputState::HeaderShort, Source::Cut, OlderFile::There, kStays, kStays},
      {OutputState::Empty, Source::Whole, OlderFile::There, kStays, kStays},
      {OutputState::Empty, Source::Whole, OlderFile::Freed, kStays, kStays},
      {OutputState::Empty, Source::Damaged, OlderFile::There, Kept(KeptReason::Damaged), kStays},
      {OutputState::Empty, Source::Changed, OlderFile::Changed, Kept(KeptReason::Changed), kStays},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "output " << int(c.output) << ", source " << int(c.source)
                                    << ", older file " << int(c.older));
    const FateDecision decision = DecideFate({.DeleteAsked = true,
                                              .ReplaceAsked = true,
                                              .Sources = {FactsOf(c.source)},
                                              .Output = c.output,
                                              .Older = c.older});
    ASSERT_EQ(decision.Sources.size(), 1);
    EXPECT_EQ(Shown(decision.Sources[0]), Shown(c.sourceFate));
    EXPECT_EQ(Shown(decision.Older), Shown(c.olderFate));
  }
}

// Of several sources each goes or stays on its own verdict; the older file
// answers to the gravest of them, and to none when nothing tells what the
// output was made from. A source whose name holds nothing is not spoken of.
TEST(FateDecision, SeveralSourcesGoEachOnItsOwnAndTheOlderFileOnTheGravest) {
  struct Case {
    const char* name;
    QList<SourceFacts> sources;
    QList<FileFate> sourceFates;
    FileFate olderFate;
  };
  const SourceFacts whole{ReadVerdict::Whole};
  const SourceFacts gone{ReadVerdict::Whole, true, false};
  const Case cases[] = {
      {"whole and cut", {whole, {ReadVerdict::Partly}}, {kGoes, kStays}, kStays},
      {"whole and unknown",
       {whole, {ReadVerdict::Unknown}},
       {kGoes, Kept(KeptReason::ReadUnknown)},
       Kept(KeptReason::NewFileUnknown)},
      {"unknown, damaged and cut",
       {{ReadVerdict::Unknown}, {ReadVerdict::Damaged}, {ReadVerdict::Partly}},
       {Kept(KeptReason::ReadUnknown), Kept(KeptReason::Damaged), kStays},
       kStays},
      {"whole and damaged",
       {whole, {ReadVerdict::Damaged}},
       {kGoes, Kept(KeptReason::Damaged)},
       Kept(KeptReason::SourceDamaged)},
      {"whole and one whose name holds nothing now", {whole, gone}, {kGoes, kStays}, kGoes},
      {"damaged and whose name holds nothing now",
       {{ReadVerdict::Damaged, false, false}},
       {kStays},
       Kept(KeptReason::SourceDamaged)},
      {"none known", {}, {}, Kept(KeptReason::NewFileUnknown)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FateDecision decision = DecideFate({.DeleteAsked = true,
                                              .ReplaceAsked = true,
                                              .Sources = c.sources,
                                              .Output = OutputState::Fit,
                                              .Older = OlderFile::There});
    EXPECT_EQ(decision, (FateDecision{c.sourceFates, c.olderFate}));
  }
}

}  // namespace
