/*
 * Checks and normalizes the text typed into editing fields. Each field function turns the box text
 * into a FieldChange: normalized text to store, an empty store that clears the field, an overflow
 * flag, or the default value for a refusal. The numeric fields share IsNumeric's pattern. The file
 * also turns a packed color into hex text and lists the fixed frame size presets.
 */
#include "core/editing/EditFields.h"

#include <QRegularExpression>
#include <cfloat>
#include <cmath>

namespace EditFields {

// Seven significant digits undo float noise: 0.1f reads 0.100000001 as a double but prints "0.1".
// Large values switch to exponent form, so 1e8 prints "1e+08".
QString SingleText(float value) {
  if (value == 0.0f) return "0";
  return QString::number(double(value), 'g', 7);
}

// The pattern accepts "5", "5.", "5.25", ".5", a sign and surrounding blanks. It rejects commas,
// exponents and empty text. value may be null when only the test is wanted.
bool IsNumeric(const QString& text, double* value) {
  static const QRegularExpression number(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)\s*$)");
  if (!number.match(text).hasMatch()) return false;
  if (value) *value = text.trimmed().toDouble();
  return true;
}

// For example, 0.125 with 2 decimals scales to 12.5, which rounds to 12 and returns 0.12.
double RoundHalfEven(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // nearbyint follows the default rounding mode, which sends halves to even.
  return std::nearbyint(value * scale) / scale;
}

// The text must fit a float and stay positive once converted. A value that shrinks to 0.0f as a
// float is refused like zero, while "3.14159265" is stored as "3.141593".
FieldChange PositiveNumber(const QString& boxText) {
  double value = 0;
  if (!IsNumeric(boxText, &value)) {
    if (boxText.isEmpty()) return {Outcome::Store, QString()};
    return {};
  }
  if (std::fabs(value) > double(FLT_MAX)) return {Outcome::Overflow, QString()};
  const float single = float(value);
  if (single > 0.0f) return {Outcome::Store, SingleText(single)};
  return {};
}

FieldChange Volume(const QString& boxText) {
  double value = 0;
  if (!IsNumeric(boxText, &value)) {
    if (boxText.isEmpty()) return {Outcome::Store, QString()};
    return {};
  }
  // The value is rounded, not truncated, so "2.5" stores "2" while "0.4" rounds to 0 and is
  // refused.
  const double whole = std::nearbyint(value);
  if (whole > 0 && whole <= 2147483647.0) return {Outcome::Store, QString::number(qint64(whole))};
  return {};
}

FieldChange TimeText(const QString& boxText, const QString& secondsText) {
  // The box text is stored as typed only when secondsText is non-empty. An empty box is also
  // stored, which clears the field.
  if (!secondsText.isEmpty()) return {Outcome::Store, boxText};
  if (boxText.isEmpty()) return {Outcome::Store, QString()};
  return {};
}

FieldChange DurationText(const QString& boxText, LengthUnit unit, const QString& secondsText) {
  if (unit == LengthUnit::Time) return TimeText(boxText, secondsText);
  // Units other than Time take the text without any check.
  return {Outcome::Store, boxText};
}

QString ColorToHex(int bgr) {
  auto hex = [](int component) {
    return QString::number(component, 16).toUpper().rightJustified(2, '0');
  };
  // The lowest byte is written first. For example 255 gives "FF0000" and 65280 gives "00FF00".
  return hex(bgr % 256) + hex(bgr / 256 % 256) + hex(bgr / 65536 % 256);
}

// In each entry the label is the width and height joined by "x".
const std::array<SizePreset, 15> SizePresets = {{
    {"64x64", 64, 64},
    {"160x120", 160, 120},
    {"176x144", 176, 144},
    {"320x240", 320, 240},
    {"640x480", 640, 480},
    {"720x576", 720, 576},
    {"800x600", 800, 600},
    {"1024x768", 1024, 768},
    {"1280x1024", 1280, 1024},
    {"1600x1200", 1600, 1200},
    {"1280x800", 1280, 800},
    {"1440x900", 1440, 900},
    {"1680x1050", 1680, 1050},
    {"1920x1200", 1920, 1200},
    {"2560x1600", 2560, 1600},
}};

}  // namespace EditFields
