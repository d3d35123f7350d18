#include "deck_editor/logic/Qorpad_Units.h"

#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"

#include <algorithm>

namespace qor {

long double ToEnglish(const TNumberField& field, long double si) {
  return (si + field.Offset) * field.Factor;
}

long double ToSI(const TNumberField& field, long double english) {
  return english / field.Factor - field.Offset;
}

long double InUnits(const TNumberField& field, long double si, int units) {
  return units == SIUnits ? si : ToEnglish(field, si);
}

long double FromUnits(const TNumberField& field, long double shown, int units) {
  return units == SIUnits ? shown : ToSI(field, shown);
}

TNumberFormat FormatOfMaximum(std::string maximumText) {
  TrimBlanks(maximumText);
  TNumberFormat format;
  if (maximumText.find_first_of("Ee") != std::string::npos) {
    format.Fixed = 0;
    format.Digits = 4;
    return format;
  }
  format.Fixed = 1;
  const std::size_t point = maximumText.find('.');
  format.Digits = static_cast<std::int16_t>(
      point == std::string::npos ? 0 : std::min<std::size_t>(maximumText.size() - point - 1, 255));
  return format;
}

std::string FieldText(const TNumberField& field, long double si, int units) {
  return RealToText(field.Format, InUnits(field, si, units));
}

std::size_t LongestFieldText(const TNumberField& field, long double si) {
  std::size_t longest = 0;
  for (const long double value : {si, field.Minimum, field.Maximum})
    for (const int units : {SIUnits, EnglishUnits})
      longest = std::max(longest, FieldText(field, value, units).size());
  return longest;
}

TResult<long double> CheckFieldText(const TNumberField& field, const std::string& text,
                                    int units) {
  using TChecked = TResult<long double>;
  long double shown = 0;
  int code = 0;
  TextToRealDot(text, shown, code);
  if (code != 0)
    return TChecked::Failure(text.empty() ? "The input field is empty"
                                          : "Illegal character in input");
  long double lower = field.Minimum;
  long double upper = field.Maximum;
  if (units != SIUnits) {
    // The limits as the message shows them: converted, in order (a negative factor turns them
    // round), and rounded to the format.
    lower = ToEnglish(field, field.Minimum);
    upper = ToEnglish(field, field.Maximum);
    if (field.Factor < 0) std::swap(lower, upper);
    for (long double* limit : {&lower, &upper}) {
      int c = 0;
      TextToRealDot(RealToText(field.Format, *limit), *limit, c);
    }
  }
  if (shown < lower || shown > upper)
    return TChecked::Failure("This parameter must be >= " + RealToText(field.Format, lower) +
                             " and <= " + RealToText(field.Format, upper));
  // A limit shown rounded lies a little beyond the limit itself, so a value accepted at it
  // would convert to an SI value beyond the SI limit: it stands for the limit.
  long double si = FromUnits(field, shown, units);
  if (si < field.Minimum) si = field.Minimum;
  if (si > field.Maximum) si = field.Maximum;
  return si;
}

} // namespace qor
