#pragma once
// The report of a kernel result code: one error box, then the runner ends with exit code 1.
#include <QString>

#include <cstdint>
#include <string>

namespace qor {

// The text of error number n from the error text file (normally "err.txt" in the current
// directory); empty when the file holds no text for it. A file that is missing or cannot be
// read gives "error " and the number.
std::string ErrorText(std::int32_t n, const std::string& errFile = "err.txt");

struct KernelErrorMessage {
  QString caption;
  QString text;   // lines separated by a CR
};
// The box for a non-zero result code, its text read from errFile for numbered errors.
KernelErrorMessage KernelErrorMessageOf(std::int32_t code, const std::string& errFile = "err.txt");

// Code 0: returns true at once. Any other code: shows the error box (also in an unattended run)
// and ends the runner through ExitRunner(1); returns false only under the tests' exit hook.
bool CheckKernelError(std::int32_t code);

// The same box and end for run parameters that give no run (RunParamsFault).
void ReportRunParamsFault(const QString& fault);

} // namespace qor
