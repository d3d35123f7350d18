#pragma once
// The texts of a kernel result code: the error text file's entry for a number, and the caption
// and text of the box that reports a code. Texts are Latin-1 bytes.
#include <cstdint>
#include <string>

namespace qor {

// The text of error number n from the error text file (normally "err.txt" in the current
// directory); empty when the file holds no text for it. A file that is missing or cannot be
// read gives "error " and the number.
std::string ErrorText(std::int32_t n, const std::string& errFile = "err.txt");

struct KernelErrorMessage {
  std::string caption;
  std::string text;   // lines separated by a CR
};
// The box for a non-zero result code, its text read from errFile for numbered errors.
KernelErrorMessage KernelErrorMessageOf(std::int32_t code, const std::string& errFile = "err.txt");

} // namespace qor
