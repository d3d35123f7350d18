#pragma once
// The report of a kernel result code: one error box, then the runner ends with exit code 1.
#include "runner/logic/Prog32UErrorText.h"

#include <cstdint>
#include <string>

namespace qor {

// Code 0: returns true at once. Any other code: shows the error box (also in an unattended run)
// and ends the runner through ExitRunner(1); returns false only under the tests' exit hook.
bool CheckKernelError(std::int32_t code);

// The same box and end for run parameters that give no run (RunParamsFault).
void ReportRunParamsFault(const std::string& fault);

} // namespace qor
