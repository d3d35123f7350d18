#pragma once
// The short-string routines of the number and deck texts: upper-casing and trimming as the old
// run time did them (ASCII letters and blanks only, never the locale), and integer texts.
// Texts are std::string of Latin-1 bytes.
#include <cstddef>
#include <string>

namespace qor {

std::string UpperStr(const std::string& s);                  // a..z only
void TrimBlanks(std::string& s, std::size_t capacity = 255); // blanks (32) only
std::string IntToShortStr(long long n, std::size_t capacity = 255);
std::string ErrorNumberText(long long n);                    // "Error #" + n

} // namespace qor
