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
// The system's reason for an error number, in the C library's English words ("Permission
// denied"), never in the user's language, so that a message reads the same everywhere; empty for
// a number the system does not know.
std::string SystemErrorReason(long long n);
// The number followed by its reason in parentheses when there is one: "13 (Permission denied)".
std::string SystemErrorNumber(long long n);
std::string ErrorNumberText(long long n); // "Error #" + SystemErrorNumber(n)

} // namespace qor
