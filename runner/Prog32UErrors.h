#pragma once
// The report of a kernel result code: one error box, then the runner ends with exit code 1.
#include "runner/logic/Prog32UErrorText.h"

#include <cstdint>
#include <string>

namespace qor {

class TRunner;

// Code 0: returns true at once. Any other code: shows the error box (also in an unattended run)
// and ends the runner through its ExitRunner(1); returns false only when the runner records its
// end instead of ending the process.
bool CheckKernelError(TRunner& runner, std::int32_t code);

// The same box and end for run parameters that give no run (RunParamsFault).
void ReportRunParamsFault(TRunner& runner, const std::string& fault);

} // namespace qor
