#pragma once
// Number texts read as the old run time read them: its standard conversion with its error
// positions, and the variants of the program that build on it.
#include <cstdint>
#include <string>

namespace qor {

// The standard conversion of the old run time: returns 0 and sets x, or returns the 1-based
// position of the first character that does not fit (length + 1 when the text ends early).
// *overflow, when given, tells a number beyond the extended's range from a text that is none.
int StandardConversion(const std::string& s, long double& x, bool* overflow = nullptr);
bool TextToReal(const std::string& s, long double& x);
void TextToRealDot(std::string s, long double& x, int& code);
// "INF" and "-INF" (any letter case) are the program's infinity.
long double TextToRealInf(const std::string& s, bool& ok);
// A whole number as the run time read one: leading blanks, an optional sign, decimal digits,
// nothing after them, within 32 bits. False for any other text (n unchanged).
bool TextToInt(const std::string& s, std::int32_t& n);

} // namespace qor
