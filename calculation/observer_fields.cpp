/*
 * Converts the observer's pressure, temperature and UT1 - UTC between typed text and the record's
 * scaled integers. Each field's table row gives its decimals and range. Parsing scales a decimal
 * text by ten to the power of the decimals, and formatting divides the value back. The record's
 * fields are reached through the table's member pointers.
 */
#include "calculation/observer_fields.h"

#include <cstdlib>

namespace orbitane {

const std::array<ObserverField, 3>& ObserverFields() {
  static const std::array<ObserverField, 3> fields = {{
      {"pressure", 35113, 1, 0, 12000, &COrbitaneDocParam::pressure},
      {"temperature", 35114, 1, -900, 600, &COrbitaneDocParam::temperature},
      {"ut1MinusUtc", 35115, 6, -1000000, 1000000, &COrbitaneDocParam::ut1MinusUtc},
  }};
  return fields;
}

bool ParseObserverField(const ObserverField& field, std::string_view text, int32_t& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int64_t whole = 0, fraction = 0;
  int wholeDigits = 0, fractionDigits = 0;
  bool inFraction = false;
  // Only the first comma or point starts the fraction; a second one is not a digit, so the text is
  // rejected.
  for (char c : text) {
    if ((c == ',' || c == '.') && !inFraction) {
      inFraction = true;
    } else if (c >= '0' && c <= '9') {
      if (inFraction) {
        if (++fractionDigits > field.decimals) return false;
        fraction = fraction * 10 + (c - '0');
      } else {
        // With at most nine whole digits, whole * scale stays well inside int64_t until the range
        // check.
        if (++wholeDigits > 9) return false;
        whole = whole * 10 + (c - '0');
      }
    } else {
      return false;
    }
  }
  if (wholeDigits == 0 && fractionDigits == 0) return false;
  // A short fraction is padded: "1010,5" for pressure (one decimal) gives 10105, and "-0,25" for
  // UT1 - UTC (six decimals) gives 250000, then negated.
  for (int i = fractionDigits; i < field.decimals; ++i) fraction *= 10;
  int64_t scale = 1;
  for (int i = 0; i < field.decimals; ++i) scale *= 10;
  int64_t v = whole * scale + fraction;
  if (negative) v = -v;
  if (v < field.lowest || v > field.highest) return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::string FormatObserverField(const ObserverField& field, int32_t value) {
  int64_t scale = 1;
  for (int i = 0; i < field.decimals; ++i) scale *= 10;
  const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  // 10105 with one decimal gives "1010" and "5". For -5000 with six decimals the fraction "5000"
  // is padded to "005000", giving "-0,005000".
  std::string fraction = std::to_string(magnitude % scale);
  fraction.insert(0, static_cast<size_t>(field.decimals) - fraction.size(), '0');
  return (value < 0 ? "-" : "") + std::to_string(magnitude / scale) + "," + fraction;
}

std::array<std::string, 3> ObserverFieldTexts(const COrbitaneDocParam& record) {
  std::array<std::string, 3> texts;
  for (size_t i = 0; i < texts.size(); ++i)
    texts[i] = FormatObserverField(ObserverFields()[i], record.*(ObserverFields()[i].field));
  return texts;
}

int ReadObserverFieldTexts(const std::array<std::string, 3>& texts, COrbitaneDocParam& record) {
  // All three texts are parsed into this local array first; the writing loop runs only after every
  // parse has succeeded.
  std::array<int32_t, 3> values{};
  for (size_t i = 0; i < texts.size(); ++i)
    if (!ParseObserverField(ObserverFields()[i], texts[i], values[i])) return kObserverFieldsWarning;
  for (size_t i = 0; i < texts.size(); ++i) record.*(ObserverFields()[i].field) = values[i];
  return 0;
}

}  // namespace orbitane
