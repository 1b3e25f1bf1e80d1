/*
 * Turns the ten-band equaliser's slider positions, arrow steps and typed box texts into the
 * one-decimal texts that are stored, and back into marker positions. Gains span -12 to +12 dB over
 * a slider whose scale runs 0 at the top to 1 at the bottom, so 0.5 is 0 dB. The "OnLeave"
 * functions supply the value a box falls back to when it is left empty. LayOut places the ten
 * columns for the band scroll bar's position.
 */
#include "core/editing/Equalizer.h"

#include <algorithm>

#include "core/editing/EditFields.h"

namespace Equalizer {

using EditFields::IsNumeric;
using EditFields::RoundHalfEven;
using EditFields::SingleText;

const std::array<QString, 10> DefaultFrequencies = {"31",   "63",   "125",  "250",  "500",
                                                    "1000", "2000", "4000", "8000", "16000"};

// Each gains array holds band 1 first, as text, and never exceeds the ±12 dB range the boxes clamp
// to.
const std::array<Preset, 18> Presets = {{
    {"Equ_llano", "Llano", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"Equ_Clasica", "Clásica", {"0", "0", "0", "0", "0", "0", "-4.1", "-4.1", "-4.1", "-5.3"}},
    {"Equ_Club", "Club", {"0", "0", "4.7", "2.9", "2.9", "2.9", "1.7", "0", "0", "0"}},
    {"Equ_Dance", "Dance", {"5.3", "4.1", "1.1", "0", "0", "0", "-2.9", "-4.1", "0", "0"}},
    {"Equ_Graves",
     "Graves",
     {"5.3", "5.3", "5.3", "2.9", "0.5", "-2.3", "-4.7", "-5.9", "-6.5", "-6.5"}},
    {"Equ_GravesYAgudos",
     "Graves y agudos",
     {"4.1", "2.9", "0", "-4.1", "-2.3", "0.5", "4.7", "6.5", "7.1", "7.1"}},
    {"Equ_Agudos",
     "Agudos",
     {"-5.3", "-5.3", "-5.3", "-2.3", "1.1", "6.5", "9.5", "9.5", "9.5", "9.5"}},
    {"Equ_Auriculares",
     "Auriculares",
     {"2.3", "6.5", "2.9", "-1.7", "-1.1", "0.5", "2.3", "5.3", "7.1", "8.3"}},
    {"Equ_GranSalon",
     "Gran salón",
     {"5.9", "5.9", "2.9", "2.9", "0", "-2.3", "-2.3", "-2.3", "0", "0"}},
    {"Equ_enVivo",
     "En vivo",
     {"-2.3", "0", "2.3", "2.9", "2.9", "2.9", "2.3", "1.1", "1.1", "1.1"}},
    {"Equ_Fiesta", "Fiesta", {"4.1", "4.1", "0", "0", "0", "0", "0", "0", "4.1", "4.1"}},
    {"Equ_Pop", "Pop", {"-0.5", "2.3", "4.1", "4.7", "2.9", "0", "-1.1", "-1.1", "-0.5", "-0.5"}},
    {"Equ_Reggae", "Reggae", {"0", "0", "0", "-2.9", "0", "3.5", "3.5", "0", "0", "0"}},
    {"Equ_ROck", "Rock", {"4.7", "2.3", "2.9", "-4.7", "-1.7", "2.3", "4.7", "6.5", "6.5", "6.5"}},
    {"Equ_Ska", "Ska", {"-1.1", "-2.3", "-2.3", "0", "2.3", "2.9", "4.7", "5.3", "6.5", "5.3"}},
    {"Equ_Suave", "Suave", {"2.3", "0.5", "0", "-1.1", "0", "2.3", "4.7", "5.3", "6.5", "7.1"}},
    {"Equ_ROckSuave",
     "Rock suave",
     {"2.3", "2.3", "1.1", "0", "-2.3", "-2.9", "-1.7", "0", "1.1", "4.7"}},
    {"Equ_Tecno", "Tecno", {"4.7", "2.9", "0", "-2.9", "-2.3", "0", "4.7", "5.3", "5.3", "4.7"}},
}};

namespace {

// Rounds to one decimal before formatting, so float noise such as 3.4 + 0.1 does not leak extra
// digits into the text.
QString OneDecimalText(double value) { return SingleText(float(RoundHalfEven(value, 1))); }

}  // namespace

// The inverse of MarkerTop. For example, y = 0.25 gives (0.25 - 0.5) * -24 = 6 dB, y = 0 gives +12
// and y = 1 gives -12.
QString GainFromSlider(double y, bool rightButton) {
  if (rightButton) y = 0.5;
  // A release dragged outside the slider still lands on a limit rather than beyond ±12.
  y = std::clamp(y, 0.0, 1.0);
  const float gain = float((y - 0.5) * -24.0);
  return OneDecimalText(gain);
}

std::optional<QString> GainStep(const QString& boxText, bool up) {
  double value = 0;
  if (!IsNumeric(boxText, &value)) return std::nullopt;
  // The limit is recognised only by these exact texts, which are what GainFromSlider and
  // GainBoxChanged produce at the ends.
  if (boxText == (up ? "12" : "-12")) return std::nullopt;
  return OneDecimalText(value + (up ? 0.1 : -0.1));
}

// A gain of 6 gives 0.5 - 0.25 = 0.25, so a positive gain sits above the middle.
double MarkerTop(double gain) { return 0.5 - gain / 24.0; }

std::optional<GainChange> GainBoxChanged(const QString& text) {
  // An empty box is kept empty and moves no marker; GainOnLeave supplies "0" once the focus
  // leaves.
  if (text.isEmpty()) return GainChange{QString(), std::nullopt};
  double value = 0;
  if (!IsNumeric(text, &value)) return std::nullopt;
  // A typed "15" is stored as "12" with the marker at 0, the top.
  const float gain = std::clamp(float(RoundHalfEven(value, 1)), -12.0f, 12.0f);
  return GainChange{SingleText(gain), MarkerTop(gain)};
}

std::optional<QString> FreqOrWidthBoxChanged(const QString& text) {
  if (text.isEmpty()) return QString();
  double value = 0;
  if (!IsNumeric(text, &value)) return std::nullopt;
  return OneDecimalText(value);
}

QString GainOnLeave(const QString& stored) { return stored.isEmpty() ? QString("0") : stored; }

// band must be 1 to 10 because it indexes DefaultFrequencies; for example, band 3 left empty falls
// back to "125".
QString FrequencyOnLeave(const QString& stored, int band) {
  return stored.isEmpty() ? DefaultFrequencies[band - 1] : stored;
}

// A width of zero is not kept, so "" and "0" both become "1".
QString WidthOnLeave(const QString& stored) {
  return stored.isEmpty() || stored == "0" ? QString("1") : stored;
}

// With the defaults, BoxLeft0 = 480 + 127 - 337 = 270 and column i's box starts at 270 + 720i. At
// firstBand 1, column 4 ends at 3150 + 675 = 3825 ≤ 4095 and is shown, while column 5 ends at 4545
// and is hidden.
std::array<Column, 10> LayOut(int firstBand, int panelWidth) {
  std::array<Column, 10> columns;
  const int bandsScrolledOff = firstBand - 1;
  columns[0].sliderLeft = SliderLeft0 - bandsScrolledOff * Pitch;
  columns[0].boxLeft = BoxLeft0 - bandsScrolledOff * Pitch;
  // Column 0 is shown only when nothing is scrolled off. Any scroll moves its box to 270 - 720 or
  // less, which is off the panel anyway.
  columns[0].visible = bandsScrolledOff == 0;
  for (int i = 1; i < 10; ++i) {
    columns[i].sliderLeft = columns[i - 1].sliderLeft + Pitch;
    columns[i].boxLeft = columns[i - 1].boxLeft + Pitch;
    columns[i].visible = columns[i].boxLeft >= 0 && columns[i].boxLeft + BoxWidth <= panelWidth;
  }
  return columns;
}

}  // namespace Equalizer
