/*
 * Checks the equaliser's helpers by calling Equalizer's static functions directly, with no window.
 * The tests cover the preset table, how a slider position becomes a gain, arrow-key steps, how
 * typed gains, frequencies and widths are stored and filled in, and how the ten band columns are
 * laid out. Gains travel as strings. A slider or marker position is a fraction from the top, where
 * 0 is +12 and 1 is −12.
 */
#include <gtest/gtest.h>

#include "core/editing/Equalizer.h"

namespace {

TEST(EqualizerTest, EighteenPresetsInMenuOrderWithTheirGains) {
  // Checks the ends of the table and the Pop entry at index 11, whose ten gains are compared as
  // strings.
  ASSERT_EQ(Equalizer::Presets.size(), 18u);
  EXPECT_STREQ(Equalizer::Presets.front().item, "Equ_llano");
  EXPECT_STREQ(Equalizer::Presets.back().item, "Equ_Tecno");
  const Equalizer::Preset& pop = Equalizer::Presets[11];
  EXPECT_STREQ(pop.caption, "Pop");
  const char* gains[] = {"-0.5", "2.3", "4.1", "4.7", "2.9", "0", "-1.1", "-1.1", "-0.5", "-0.5"};
  for (int band = 0; band < 10; ++band) EXPECT_STREQ(pop.gains[band], gains[band]);
}

TEST(EqualizerTest, TheSliderGivesPlusTwelveAtTheTopAndMinusTwelveAtTheBottom) {
  const struct {
    double y;
    bool right;
    const char* gain;
  } rows[] = {{0.0, false, "12"}, {1.0, false, "-12"}, {1.7, false, "-12"}, {-0.3, false, "12"},
              {0.5, false, "0"},  {0.1, true, "0"},    {0.25, false, "6"},  {0.3, false, "4.8"}};
  // The gain is 12 − 24·y, held within ±12. For example, 0.3 gives 12 − 7.2 = 4.8, while 1.7 and
  // −0.3 clamp to the ends. With right set, the result is "0".
  for (const auto& row : rows) {
    EXPECT_EQ(Equalizer::GainFromSlider(row.y, row.right), row.gain) << row.y;
  }
}

TEST(EqualizerTest, ArrowKeysStepByATenthUpToTheLimits) {
  // A step past ±12, or one from an empty box, gives no value.
  EXPECT_EQ(Equalizer::GainStep("12", true), std::nullopt);
  EXPECT_EQ(Equalizer::GainStep("11.9", true), "12");
  EXPECT_EQ(Equalizer::GainStep("0", false), "-0.1");
  EXPECT_EQ(Equalizer::GainStep("-12", false), std::nullopt);
  EXPECT_EQ(Equalizer::GainStep("", true), std::nullopt);
}

TEST(EqualizerTest, GainBoxesStoreOneDecimalWithinTwelveDecibels) {
  const struct {
    const char* typed;
    const char* stored;
    double marker;
  } rows[] = {{"12.5", "12", 0.0},
              {"3.14", "3.1", 0.5 - 3.1 / 24},
              {"-0.5", "-0.5", 0.5 + 0.5 / 24},
              {"007", "7", 0.5 - 7.0 / 24},
              {"-40", "-12", 1.0}};
  // Typed text is clamped to ±12 and rounded to one decimal, and the marker sits at 0.5 − gain/24.
  // For example, "3.14" is stored as "3.1" with its marker near 0.371.
  for (const auto& row : rows) {
    const auto change = Equalizer::GainBoxChanged(row.typed);
    ASSERT_TRUE(change) << row.typed;
    EXPECT_EQ(change->stored, row.stored);
    EXPECT_NEAR(*change->markerTop, row.marker, 1e-6);
  }
  // An empty box is a change with no marker, but a lone "-" or "." gives no change.
  EXPECT_TRUE(Equalizer::GainBoxChanged("")->stored.isEmpty());
  EXPECT_FALSE(Equalizer::GainBoxChanged("")->markerTop);
  EXPECT_FALSE(Equalizer::GainBoxChanged("-"));
  EXPECT_FALSE(Equalizer::GainBoxChanged("."));
}

TEST(EqualizerTest, LeavingABoxPutsItsDefaultInPlaceOfNothing) {
  EXPECT_EQ(Equalizer::GainOnLeave(""), "0");
  EXPECT_EQ(Equalizer::GainOnLeave("3.1"), "3.1");
  EXPECT_EQ(Equalizer::FrequencyOnLeave("", 4), "250");
  EXPECT_EQ(Equalizer::WidthOnLeave("0"), "1");
  EXPECT_EQ(Equalizer::WidthOnLeave(""), "1");
  EXPECT_EQ(Equalizer::FreqOrWidthBoxChanged("1234.56"), "1234.6");
  EXPECT_EQ(Equalizer::FreqOrWidthBoxChanged(""), "");
  EXPECT_EQ(Equalizer::FreqOrWidthBoxChanged("."), std::nullopt);
}

TEST(EqualizerTest, TheScrollBarShowsFiveColumnsAtATime) {
  for (int value = 1; value <= 6; ++value) {
    const auto columns = Equalizer::LayOut(value);
    for (int i = 0; i < 10; ++i) {
      // Scroll value v shows columns v−1 to v+3. For example, value 3 shows columns 2 to 6.
      EXPECT_EQ(columns[i].visible, i >= value - 1 && i <= value + 3) << value << " " << i;
    }
  }
  EXPECT_EQ(Equalizer::LayOut(1)[0].sliderLeft, 480);
  EXPECT_EQ(Equalizer::LayOut(6)[5].sliderLeft, 480);
}

// A wide panel shows all ten columns; in any panel each box lies centred
// under its slider, clear of its neighbours.
TEST(EqualizerTest, AWidePanelShowsTenColumnsAndNoBoxesOverlap) {
  for (const int width : {Equalizer::PanelWidth, Equalizer::WidePanelWidth}) {
    const auto columns = Equalizer::LayOut(1, width);
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(std::to_string(width) + " " + std::to_string(i));
      EXPECT_EQ(columns[i].visible, width == Equalizer::WidePanelWidth || i < 5);
      // Doubling both sides keeps the centring check in integers.
      EXPECT_EQ(2 * columns[i].boxLeft + Equalizer::BoxWidth, 2 * columns[i].sliderLeft + 255);
      if (i > 0) {
        EXPECT_LT(columns[i - 1].boxLeft + Equalizer::BoxWidth, columns[i].boxLeft);
      }
    }
  }
}

}  // namespace
