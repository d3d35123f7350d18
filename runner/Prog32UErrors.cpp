#include "runner/Prog32UErrors.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "runner/logic/Prog32U.h"

namespace qor {

namespace {

void showErrorAndExit(const KernelErrorMessage& m) {
  tell(MsgType::Error, toQ(m.text), toQ(m.caption));
  ExitRunner(1);
}

} // namespace

bool CheckKernelError(std::int32_t code) {
  if (code == 0) return true;
  showErrorAndExit(KernelErrorMessageOf(code));
  return false;
}

void ReportRunParamsFault(const std::string& fault) {
  showErrorAndExit(KernelErrorMessage{"QORSIM ERROR", fault});
}

} // namespace qor
