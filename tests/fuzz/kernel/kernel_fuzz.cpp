// Arbitrary bytes as a deck: the kernel's reader and its expressions must neither crash nor
// read outside their data, and a deck that reads without errors must run its first steps.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kernel/Kdeck.h"
#include "kernel/Kexpr.h"
#include "kernel/Ksim.h"
#include "kernel/Ktypes.h"

namespace {

const std::string& Dir() {
  static const std::string dir = [] {
    char name[] = "/tmp/qor_kernel_fuzz_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    return std::string(name);
  }();
  return dir;
}

class AnyValues : public qork::ValueSource {
 public:
  double variable(int slot) const override { return 1.5 + slot; }
  double unitOutput(int unitIndex, int outNo) const override { return unitIndex - 0.5 * outNo; }
};

void Evaluate(qork::ExprPtr& e) {
  if (!e) return;
  for (qork::ExprOp* r : qork::references(*e)) {
    r->slot = 0;
    r->unitIndex = 0;
  }
  qork::evaluate(*e, AnyValues());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qork::Deck d = qork::readDeckText(text);
  for (auto& e : d.equations) Evaluate(e.expr);
  for (auto* v : {&d.start, &d.stop, &d.step}) Evaluate(v->expr);
  for (auto& u : d.units) {
    for (auto& v : u.params) Evaluate(v.expr);
    for (auto& v : u.derivs) Evaluate(v.expr);
    for (auto& in : u.inputs) {
      Evaluate(in.source.expr);
      Evaluate(in.initial.expr);
    }
  }

  // The run writes its files beside the deck: a deck that names a file elsewhere is only read,
  // and so is one with a test unit, which may sleep in every step.
  for (const auto& a : d.assigns)
    if (a.file.empty() || a.file[0] == '/' || a.file.find("..") != std::string::npos) return 0;
  bool sleeps = false;
  for (const auto& u : d.units) sleeps = sleeps || u.type == qork::kTestUnit;
  const std::string deck = Dir() + "/FUZZ.DCK";
  std::ofstream(deck, std::ios::binary | std::ios::trunc) << text;
  double runParams[20], plotValues[20];
  char plotLabels[160], axisTitles[100];
  const qork::KernelBuffers buffers{runParams, plotValues, plotLabels, axisTitles};
  qork::Kernel kernel;
  if (kernel.initialise(deck, buffers) != 0 || sleeps) return 0;
  for (int i = 0; i < 3 && kernel.step(buffers) == 0; ++i) {
  }
  return 0;
}
