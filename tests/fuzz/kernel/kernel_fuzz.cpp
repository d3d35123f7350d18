// Arbitrary bytes as a deck of the stand-in kernel: its reader keeps every line and places every
// statement and error on a line of the deck, each expression is a program that never takes more
// from its stack than is on it, and a deck that reads without errors runs its first steps with
// result codes that the installation's error texts know, and never writes over the deck.
#include "kernel/Kdeck.h"
#include "kernel/Kexpr.h"
#include "kernel/Ksim.h"
#include "kernel/Ktypes.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

class AnyValues : public qork::ValueSource {
 public:
  double variable(int slot) const override { return 1.5 + slot; }
  double unitOutput(int unitIndex, int outNo) const override { return unitIndex - 0.5 * outNo; }
};

// Runs the program on a model of its stack: no operation takes more values than are there, one
// value is left, and the depth reached is the one the evaluation makes room for.
void CheckProgram(const qork::Expr& e) {
  std::size_t n = 0, deepest = 0;
  for (const qork::ExprOp& op : e.ops) {
    switch (op.kind) {
      case qork::ExprOp::Number:
      case qork::ExprOp::Name:
      case qork::ExprOp::UnitOutput: ++n; break;
      case qork::ExprOp::Neg: QOR_FUZZ_CHECK(n >= 1); break;
      case qork::ExprOp::Call:
        QOR_FUZZ_CHECK(op.argc >= 1 && n >= op.argc);
        n -= op.argc - 1;
        break;
      default:
        QOR_FUZZ_CHECK(n >= 2);
        --n;
    }
    deepest = std::max(deepest, n);
  }
  QOR_FUZZ_CHECK(n == 1 && deepest <= e.stackDepth);
}

void Evaluate(qork::ExprPtr& e) {
  if (!e) return;
  CheckProgram(*e);
  for (qork::ExprOp* r : qork::references(*e)) {
    r->slot = 0;
    r->unitIndex = 0;
  }
  qork::evaluate(*e, AnyValues());
}

void CheckValue(qork::DeckValue& v, std::size_t lines) {
  QOR_FUZZ_CHECK(v.line >= 0 && std::size_t(v.line) <= lines);
  Evaluate(v.expr);
}

// The result codes that err.txt of the demo installation has a text for.
bool Known(std::int32_t code) {
  static const std::string texts = [] {
    std::ifstream in(QOR_SOURCE_DIR "/resources/demo/err.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return code == 0 || code > 1000 ||
         texts.find("error" + std::to_string(code) + "}") != std::string::npos;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qork::Deck d = qork::readDeckText(text);
  const std::size_t lines = d.lines.size();
  QOR_FUZZ_CHECK(lines <= size + 1);
  for (const auto& e : d.errors) QOR_FUZZ_CHECK(e.line >= 0 && std::size_t(e.line) <= lines);
  for (const auto& e : d.notes) QOR_FUZZ_CHECK(e.line >= 0 && std::size_t(e.line) <= lines);
  for (auto& e : d.equations) {
    QOR_FUZZ_CHECK(e.line >= 1 && std::size_t(e.line) <= lines);
    Evaluate(e.expr);
  }
  for (auto* v : {&d.start, &d.stop, &d.step}) CheckValue(*v, lines);
  for (auto& u : d.units) {
    QOR_FUZZ_CHECK(u.line >= 1 && std::size_t(u.line) <= lines);
    for (auto& v : u.params) CheckValue(v, lines);
    for (auto& v : u.derivs) CheckValue(v, lines);
    for (auto& in : u.inputs) {
      CheckValue(in.source, lines);
      CheckValue(in.initial, lines);
    }
  }
  // Every line of the deck as one expression: a program whenever it parses.
  for (const std::string& line : d.lines) {
    qork::ParseResult r = qork::parseExpression(line);
    QOR_FUZZ_CHECK((r.expr != nullptr) == r.error.empty());
    Evaluate(r.expr);
  }

  // The run writes its files beside the deck: a deck that names a file elsewhere is only read,
  // and so is one with a test unit, which may sleep in every step.
  for (const auto& a : d.assigns)
    if (a.file.empty() || a.file[0] == '/' || a.file.find("..") != std::string::npos) return 0;
  bool sleeps = false;
  for (const auto& u : d.units) sleeps = sleeps || u.type == qork::kTestUnit;
  if (sleeps) return 0;
  const std::string deck = qorfuzz::WriteFile(qorfuzz::ScratchDir() + "/FUZZ.DCK", text);
  double runParams[20], plotValues[20];
  char plotLabels[160], axisTitles[100];
  const qork::KernelBuffers buffers{runParams, plotValues, plotLabels, axisTitles};
  qork::Kernel kernel;
  std::int32_t code = kernel.initialise(deck, buffers);
  QOR_FUZZ_CHECK(Known(code));
  for (int i = 0; i < 3 && code == 0; ++i) {
    code = kernel.step(buffers);
    QOR_FUZZ_CHECK(Known(code));
  }
  QOR_FUZZ_CHECK(Read(deck) == text);
  return 0;
}
