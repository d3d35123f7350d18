#pragma once
// Exact decimal arithmetic for the number texts: the exact decimal expansion of an 80-bit
// extended, rounding of decimal digits, and the extended nearest to a decimal. Both directions
// are exact, so number texts depend neither on the C library's conversions nor on the locale.
#include <string>

namespace qor {

// A positive decimal 0.digits * 10^exp10 with no leading or trailing zero digit; no digits: zero.
struct Decimal {
  std::string digits;
  int exp10 = 0;
};

// Drops leading and trailing zero digits (exp10 follows the leading ones); all zeros give zero.
void normalise(Decimal& d);
// The exact decimal expansion of a finite positive extended.
Decimal exactDecimal(long double x);
// Rounds to `keep` significant digits, halves to the even neighbour; a keep of 0 or less rounds
// at a position above the first digit.
void roundDigits(Decimal& d, int keep);
// The extended nearest to digits * 10^k (halves to even, with the subnormal range's coarser
// steps; too large gives infinity); digits has no leading or trailing zeros.
long double decimalToExtended(const std::string& digits, long long k);

} // namespace qor
