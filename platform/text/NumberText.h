#pragma once
// Number texts as the old run time wrote them: the format of one number, the program's special
// values, the text of an extended in a format, and the choice of a format for a value.
#include <cstdint>
#include <string>

namespace qor {

// How one number is shown. Stored in files as four bytes: Fixed, Spare, Digits (LE16).
struct TNumberFormat {
  std::uint8_t Fixed = 1;  // 1 fixed-point, 0 exponent, 2 automatic (table columns)
  std::uint8_t Spare = 0;  // no meaning; kept as it is
  std::int16_t Digits = 1; // digits after the decimal point
};

// The program's infinity and the table's "no value": compared by exact equality.
extern const long double InfValue;         // the extended nearest to 1E99
extern const long double NotEnteredValue;  // the extended nearest to 9.99E99

std::string RealToText(TNumberFormat format, long double x);
// The run time's standard text of an extended in 13 characters: a blank or "-", one digit, ".",
// four digits, "E", the exponent's sign and four exponent digits (" 1.0000E+0000"), as the
// deck editor writes values back into decks.
std::string StandardRealText(long double x);
void ChooseFormat(TNumberFormat& format, int significant, const long double& x);
long double RaiseToInt(int n, long double x);
long double DecLog(long double x);

} // namespace qor
