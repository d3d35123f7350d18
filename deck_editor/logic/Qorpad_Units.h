#pragma once
// The numbers of the deck editor's number fields: their two unit systems, their number format,
// and the check a field's text must pass. Values are kept in SI units; shown in English units a
// value is (SI + offset) x factor.
#include "platform/text/NumberText.h"
#include "platform/text/Result.h"

#include <cstddef>
#include <string>

namespace qor {

// The unit systems of the UnitSystem setting; any other setting shows English units.
constexpr int SIUnits = 1;
constexpr int EnglishUnits = 2;

// What a number field knows of its value's units and limits.
struct TNumberField {
  long double Offset = 0;
  long double Factor = 1;
  long double Minimum = 0; // SI
  long double Maximum = 0; // SI
  TNumberFormat Format;
};

long double ToEnglish(const TNumberField& field, long double si);
long double ToSI(const TNumberField& field, long double english);
// The value in the units shown (SIUnits or EnglishUnits).
long double InUnits(const TNumberField& field, long double si, int units);
long double FromUnits(const TNumberField& field, long double shown, int units);

// The format of a field whose maximum is written as this text: with an "E" (either case) the
// exponent form with four digits, else the fixed-point form with as many decimals as the text
// has characters after its "." (none without a point). Blanks around the text do not count.
TNumberFormat FormatOfMaximum(std::string maximumText);

// The text a field shows for an SI value in the units shown.
std::string FieldText(const TNumberField& field, long double si, int units);

// The length of the longest text the field shows for its value or its limits, in either units:
// the room a field needs for what its format gives.
std::size_t LongestFieldText(const TNumberField& field, long double si);

// Checks a field's text in the units shown: its SI value when it is a number within the limits
// (both limits allowed); else the message "The input field is empty", "Illegal character in
// input", or "This parameter must be >= " lower + " and <= " upper with the limits in the units
// shown and the field's format. In SI units the value is
// compared with the limits as they are; in English units with the limits as the message shows
// them, so that a value equal to a limit shown is accepted, and is stored as the SI limit
// itself where the rounding of the limit shown would take it beyond that limit.
TResult<long double> CheckFieldText(const TNumberField& field, const std::string& text,
                                    int units);

} // namespace qor
