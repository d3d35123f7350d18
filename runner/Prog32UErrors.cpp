/*
 * Both entry points turn a problem into a caption and text and pass them to one helper, which
 * shows the error box and then ends the runner with code 1.
 */
#include "runner/Prog32UErrors.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "runner/logic/Prog32U.h"

namespace qor {

namespace {

void showErrorAndExit(TRunner& runner, const KernelErrorMessage& m) {
  tell(MsgType::Error, toQ(m.text), toQ(m.caption));
  runner.ExitRunner(1);
}

} // namespace

bool CheckKernelError(TRunner& runner, std::int32_t code) {
  if (code == 0) return true;
  // KernelErrorMessageOf gives the caption and text for the nonzero code.
  showErrorAndExit(runner, KernelErrorMessageOf(code));
  return false;
}

void ReportRunParamsFault(TRunner& runner, const std::string& fault) {
  showErrorAndExit(runner, KernelErrorMessage{"QORSIM ERROR", fault});
}

} // namespace qor
