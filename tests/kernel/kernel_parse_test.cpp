// Number texts, expressions and the deck reader of the kernel, called directly.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "kernel/Kdeck.h"
#include "kernel/Kexpr.h"
#include "kernel/Knumber.h"
#include "kernel/Ksim.h"

using namespace qork;

// parseReal takes the exponent forms decks are written in, a sign, and a missing digit before or
// after the point. An exponent too small for a double, as in 1E-400, reads as 0, while one too
// large is refused (see the bad list below).
TEST(KernelNumbers, ReadsTheFormsDecksAreWrittenIn) {
  const std::pair<const char*, double> good[] = {
      {"1.0000E+0000", 1.0}, {"2.5000E+01", 25.0}, {"-5.0000E-01", -0.5}, {"-.5", -0.5},
      {"3.", 3.0},           {"1e5", 1e5},          {"+7", 7.0},          {"0", 0.0},
      {"1E-400", 0.0},
  };
  for (const auto& [text, value] : good) {
    const auto v = parseReal(text);
    ASSERT_TRUE(v.has_value()) << text;
    EXPECT_DOUBLE_EQ(*v, value) << text;
  }
  // No blank is allowed before or after the number, so callers trim first. A comma as decimal
  // point, hex, inf and nan are all refused, and an exponent that would overflow, 1E400, is
  // refused rather than read as infinity.
  for (const char* bad : {"", "+", "1.2.3", "E5", "1E", "1E+", "0x10", "inf", "nan", "1,5", " 1", "1 ", "1E400"})
    EXPECT_FALSE(parseReal(bad).has_value()) << bad;
  EXPECT_EQ(parseInt("-12"), -12);
  EXPECT_FALSE(parseInt("+-1").has_value());
  EXPECT_FALSE(parseInt("2.0").has_value());
  // formatReal gives the short plain form and turns to an exponent form for large values;
  // formatExp writes the given digits after the point and a two-digit exponent.
  EXPECT_EQ(formatReal(0.25), "0.25");
  EXPECT_EQ(formatReal(1e30), "1E+30");
  EXPECT_EQ(formatExp(-12.5, 4), "-1.2500E+01");
}

namespace {

// Fixed values make the expression tests exact: a variable in slot 0 reads 2, any other slot reads
// 10, and a unit output reads unitIndex*100+outNo. So "[3,2]" evaluates to 302, and the result
// itself shows which unit and output were read.
class FakeValues : public ValueSource {
 public:
  double variable(int slot) const override { return slot == 0 ? 2.0 : 10.0; }
  double unitOutput(int unitIndex, int outNo) const override { return unitIndex * 100.0 + outNo; }
};

// Parses, binds every reference and evaluates. A failed parse also returns NaN, so the caller's
// EXPECT_NEAR fails as well.
double eval(const std::string& text) {
  auto r = parseExpression(text);
  EXPECT_TRUE(r.error.empty()) << text << ": " << r.error;
  if (!r.expr) return std::nan("");
  // Each reference is bound before evaluate reads it: the name A goes to slot 0 (2.0), every other
  // name to slot 1 (10.0), and a unit reference's index is its unit number as written.
  for (ExprOp* n : references(*r.expr)) {
    n->slot = n->name == "A" ? 0 : 1;
    n->unitIndex = n->unitNo;
  }
  return evaluate(*r.expr, FakeValues());
}

}  // namespace

// 2^3^2 = 2^9 = 512 shows that ^ groups from the right, and -2^2 = -4 that ^ binds tighter than
// unary minus. "a*b + 1" = 2*10+1 = 21 shows names read in any case. "[ 1 , 4 ]*A" = (1*100+4)*2 =
// 208, blanks inside the brackets allowed.
TEST(KernelExpressions, EvaluateWithPrecedenceNamesAndUnitOutputs) {
  const std::pair<const char*, double> cases[] = {
      {"2+3*4", 14},        {"(2+3)*4", 20},          {"2^3^2", 512},       {"-2^2", -4},
      {"2**3", 8},          {"10/4", 2.5},            {"7-2-1", 4},         {"a*b + 1", 21},
      {"SIN(0)+cos(0)", 1}, {"MAX(1,5,3)", 5},        {"min(2,1)", 1},      {"INT(-2.7)", -2},
      {"SQRT(16)+ABS(-3)", 7}, {"EXP(LOG(5))", 5},    {"MOD(7,3)", 1},      {"GT(3,2)+LT(3,2)", 1},
      {"1.0000E+0000*2.5000E+01", 25}, {"[3,2]", 302}, {"[ 1 , 4 ]*A", 208}, {"2*-3", -6},
      {"((1))", 1},         {"NOT(0)+AND(1,0)+OR(0,1)", 2},
  };
  for (const auto& [text, value] : cases) EXPECT_NEAR(eval(text), value, 1e-12) << text;
}

// Each text must give an error and no tree: an unknown function, a wrong argument count (SIN takes
// one, MAX at least two), a unit reference without its output or with a name for its unit, and a
// trailing or doubled operator.
TEST(KernelExpressions, RejectMalformedText) {
  for (const char* bad : {"", "2+", "(1", "1)", "FOO(1)", "SIN(1,2)", "MAX(1)", "[3]", "[a,1]", "1 2", "2E",
                          "1..2", "a=b", "#"}) {
    auto r = parseExpression(bad);
    EXPECT_FALSE(r.error.empty()) << bad;
    EXPECT_FALSE(r.expr) << bad;
  }
  // Nesting 100 000 deep must end in an error, not in a spent stack, while 50 levels still
  // evaluate normally.
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_FALSE(parseExpression(deep).error.empty());
  EXPECT_FALSE(parseExpression(std::string(100000, '-') + "1").error.empty());
  EXPECT_NEAR(eval(std::string(50, '(') + "2" + std::string(50, ')')), 2, 0);
}

// A chain of terms is read, run and freed in loops: 300 000 terms on one deck line once
// exhausted the stack of the runner.
TEST(KernelExpressions, LongFlatChainsTakeNoStack) {
  // Builds first followed by n-1 copies of op, n terms in all.
  auto chain = [](const char* first, const char* op, std::size_t n) {
    std::string s = first;
    s.reserve(n * 2);
    for (std::size_t i = 1; i < n; ++i) s += op;
    return s;
  };
  const std::size_t n = 300000;
  EXPECT_EQ(eval(chain("1", "+1", n)), 300000.0);
  // Subtraction groups from the left: 1 - 299 999 = -299 998.
  EXPECT_EQ(eval(chain("1", "-1", n)), 1.0 - (n - 1));
  EXPECT_EQ(eval(chain("2", "*1", n)), 2.0);
  EXPECT_EQ(eval(chain("2", "/1", n)), 2.0);
  // A + B*2 repeated: 2 + (10*2)*(n-1).
  EXPECT_EQ(eval(chain("A", "+B*2", n)), 2.0 + 20.0 * (n - 1));
  const auto r = parseExpression(chain("1", "+1", n));
  ASSERT_TRUE(r.expr);
  // The recorded stack depth stays at 2 however long the chain is.
  EXPECT_EQ(r.expr->stackDepth, 2u);
  // Arguments beyond a function's bound end the reading at once.
  EXPECT_NE(parseExpression("MAX(" + chain("1", ",1", n) + ")").error.find("MAX takes 2 or more"),
            std::string::npos);
}

TEST(KernelDeckReader, ReadsDecksAsTheEditorAndTheTableRunsWriteThem) {
  // Upper case throughout, exponent numbers with four-digit exponents, names as
  // values, annotation lines between values, a connection with a blank after its
  // comma, counts split over two statements and values over two lines.
  const std::string text =
      "*QORPAD\r\n"
      "ASSIGN HOUSE1.O7 7\r\n"
      "*|*Project|Demo\r\n"
      "CONSTANTS  2\r\n"
      "VOL=  1.0000E+0000\r\n"
      "*|Tank volume                                |m3|gal|0|264.172|0.001|100.000|\r\n"
      "HEAT=2.5000E+01\r\n"
      "EQUATIONS 2\r\n"
      "* a comment inside the block\r\n"
      "STEP=  1.0000E+0000\r\n"
      "PLOTS=INT(((10-0)/168.0)+0.5)\r\n"
      "SIMULATION 0 10 STEP\r\n"
      "  UNIT 1 TYPE 14 forcing\r\n"
      "PARAMETERS 5\r\n"
      "0 0 0\r\n"
      "*| a line of the form\r\n"
      "\r\n"
      "10 1\r\n"
      "UNIT 3 TYPE 32 tank\r\n"
      "PARAMETERS 2\r\n"
      "VOL 0.01\r\n"
      "PARAMETERS  1\r\n"
      "HEAT\r\n"
      "INPUTS 2\r\n"
      "1, 1 0,0\r\n"
      "20 15\r\n"
      "INPUTS  2\r\n"
      "-1,0 TAMB\r\n"
      "10 0\r\n"
      "DERIVATIVES 1\r\n"
      "2.0000E+01\r\n"
      "TRACE 0 1\r\n"
      "END\r\n";
  // CRLF line ends, comment lines and annotation lines are all accepted.
  Deck d = readDeckText(text);
  ASSERT_TRUE(d.errors.empty()) << d.errors[0].line << ": " << d.errors[0].text;
  // Constants and equations go to one list of four, in deck order; only those from CONSTANTS are
  // flagged constant.
  ASSERT_EQ(d.equations.size(), 4u);
  EXPECT_EQ(d.equations[0].name, "VOL");
  EXPECT_TRUE(d.equations[0].constant);
  EXPECT_EQ(d.equations[1].text, "2.5000E+01");
  EXPECT_FALSE(d.equations[3].constant);
  ASSERT_EQ(d.assigns.size(), 1u);
  EXPECT_EQ(d.assigns[0].file, "HOUSE1.O7");
  EXPECT_EQ(d.assigns[0].logicalUnit, 7);
  EXPECT_EQ(d.simulationLine, 12);
  ASSERT_EQ(d.units.size(), 2u);
  EXPECT_EQ(d.units[0].params.size(), 5u);
  const DeckUnit& tank = d.units[1];
  EXPECT_EQ(tank.number, 3);
  EXPECT_EQ(tank.type, 32);
  // Two PARAMETERS statements of one unit add up: 2 + 1 values, the last given as a name.
  ASSERT_EQ(tank.params.size(), 3u);
  EXPECT_EQ(tank.params[2].text, "HEAT");
  // Two INPUTS 2 blocks give four inputs. "1, 1" is one connection to unit 1 output 1 despite the
  // blank. The second block's initial values "10 0" give inputs[3].initial "0".
  ASSERT_EQ(tank.inputs.size(), 4u);
  EXPECT_TRUE(tank.inputs[0].connected);
  EXPECT_EQ(tank.inputs[0].unitNo, 1);
  EXPECT_EQ(tank.inputs[0].outNo, 1);
  EXPECT_FALSE(tank.inputs[1].connected);   // 0,0: the initial value
  EXPECT_FALSE(tank.inputs[2].connected);   // -1,0 likewise
  EXPECT_TRUE(tank.inputs[3].source.expr);  // a name
  EXPECT_EQ(tank.inputs[3].initial.text, "0");
  EXPECT_EQ(tank.derivs.size(), 1u);
  EXPECT_TRUE(tank.trace);
  EXPECT_EQ(d.endLine, 33);
}

TEST(KernelDeckReader, ReportsEachFaultUnderItsLine) {
  struct Case {
    const char* deck;
    int line;
    const char* text;
  };
  const Case cases[] = {
      {"UNIT 1 TYPE 31\n", 0, "SIMULATION"},
      {"SIMULATION 0 1 1\nFOO 3\n", 2, "unknown statement"},
      {"SIMULATION 0 1 1\nSIMULATION 0 2 1\n", 2, "second SIMULATION"},
      {"SIMULATION 0 1\n", 1, "start, stop and step"},
      {"SIMULATION 0 1 1\nUNIT 1 TYPE 31\nPARAMETERS 2\n1\nEND\n", 3, "only 1 values"},
      {"SIMULATION 0 1 1\nUNIT 1 TYPE 31\nPARAMETERS 1\n1 2\n", 4, "more values"},
      {"SIMULATION 0 1 1\nUNIT 1 TYPE 32\nINPUTS 2\n1,1 1,2 1,3\n0 0\n", 4, "more connections"},
      {"SIMULATION 0 1 1\nUNIT x TYPE 31\n", 2, "unit number"},
      {"SIMULATION 0 1 1\nUNIT 1 31\n", 2, "type number"},
      {"SIMULATION 0 1 1\nPARAMETERS 2\n", 2, "outside of a UNIT"},
      {"SIMULATION 0 1 1\nEQUATIONS 2\nA=1\nUNIT 1 TYPE 31\n", 2, "only 1 statements"},
      {"SIMULATION 0 1 1\nEQUATIONS 1\nA 1\n", 3, "NAME=expression"},
      {"SIMULATION 0 1 1\nEQUATIONS 1\n1A=1\n", 3, "not a name"},
      {"SIMULATION 0 1 1\nEQUATIONS 1\nA=1+\n", 3, "operand is missing"},
      {"SIMULATION 0 1 1\nEQUATIONS x\n", 2, "needs a count"},
      {"SIMULATION 0 1 1\nASSIGN a.out\n", 2, "logical unit"},
      {"SIMULATION 0 1 1\nASSIGN a.out 7\nASSIGN b.out 7\n", 3, "assigned twice"},
  };
  for (const auto& c : cases) {
    Deck d = readDeckText(c.deck);
    ASSERT_EQ(d.errors.size(), 1u) << c.deck;
    EXPECT_EQ(d.errors[0].line, c.line) << c.deck;
    EXPECT_NE(d.errors[0].text.find(c.text), std::string::npos) << c.deck << " -> " << d.errors[0].text;
  }
}

// What the annotated-deck generator writes: open inputs "n,0", a simulation card whose
// names the deck's own blocks define again, and LABELS blocks that a dropped label line
// left short, ahead of the next unit's statements.
TEST(KernelDeckReader, ReadsWhatTheGeneratorWrites) {
  Deck d = readDeckText(
      "EQUATIONS 2\nSTART=24*(DAY-1)+1\nSTEP=  1.0000E+0000\n"   // lines 1-3
      "CONSTANTS 1\nSTART=0\n"                                     // lines 4-5
      "SIMULATION START 10 STEP\n"                                  // line 6
      "UNIT 1 TYPE 65\nPARAMETERS 10\n1 0 0 1 0 1 1 5 0 1\nINPUTS 1\n2,1\n0\n"
      "LABELS 3\nLag\n*|* a form line\nUNIT 2 TYPE 31\nPARAMETERS 2\n1 1\nINPUTS 3\n3,0 1,0 1,1\n4 5 6\n"
      "DERIVATIVES 1\n0\nLABELS 2\nY\nCONSTANTS  1\nTAU=2\n");
  ASSERT_TRUE(d.errors.empty()) << d.errors[0].line << ": " << d.errors[0].text;
  ASSERT_EQ(d.equations.size(), 3u);
  EXPECT_EQ(d.equations[0].name, "START");
  EXPECT_EQ(d.equations[0].text, "0");
  EXPECT_EQ(d.equations[0].line, 5);
  EXPECT_TRUE(d.equations[0].constant);
  EXPECT_EQ(d.equations[2].name, "TAU");
  ASSERT_EQ(d.units.size(), 2u);
  EXPECT_EQ(d.units[0].labels, (std::vector<std::string>{"Lag"}));
  const DeckUnit& lag = d.units[1];
  ASSERT_EQ(lag.inputs.size(), 3u);
  EXPECT_FALSE(lag.inputs[0].connected);
  EXPECT_FALSE(lag.inputs[1].connected);
  EXPECT_TRUE(lag.inputs[2].connected);
  EXPECT_EQ(lag.inputs[1].initial.text, "5");
  EXPECT_EQ(lag.labels, (std::vector<std::string>{"Y"}));
  ASSERT_EQ(d.notes.size(), 3u);
  EXPECT_EQ(d.notes[0].line, 5);
  EXPECT_EQ(d.notes[0].text, "START is defined again; this definition replaces the one in line 2");
  EXPECT_EQ(d.notes[1].line, 13);
  EXPECT_NE(d.notes[1].text.find("LABELS 3: only 1 labels follow"), std::string::npos);
  EXPECT_EQ(d.notes[2].line, 24);
  EXPECT_NE(d.notes[2].text.find("LABELS 2: only 1 labels follow"), std::string::npos);
}

// Keywords are read in any letter case, and names are upper-cased, so "vol" defines VOL and "Vol"
// in a parameter refers to it.
TEST(KernelDeckReader, KeywordsAndNamesInAnyLetterCase) {
  Deck d = readDeckText("simulation 0 1 1\nConstants 1\nvol=2\nunit 1 type 31\nparameters 2\nVol 1\nend\n");
  ASSERT_TRUE(d.errors.empty()) << d.errors[0].text;
  EXPECT_EQ(d.equations[0].name, "VOL");
  ASSERT_EQ(d.units.size(), 1u);
  ASSERT_EQ(d.units[0].params[0].expr->ops.size(), 1u);
  EXPECT_EQ(d.units[0].params[0].expr->ops[0].name, "VOL");
}

// companionBase cuts at the first dot of the last path part only: dots in directory names stay,
// and a name without a dot is returned unchanged.
TEST(KernelFiles, CompanionNamesCutAtTheFirstDotOfTheFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/runs/v1.2/house.dck", "/runs/v1.2/house"},
      {"/runs/v1.2/house", "/runs/v1.2/house"},
      {"house.dck.bak", "house"},
      {"/a.b/c.d/e.f.g", "/a.b/c.d/e"},
      {"./deck.dck", "./deck"},
      {"HOUSE1.TMP", "HOUSE1"},
  };
  for (const auto& [path, base] : cases) EXPECT_EQ(companionBase(path), base) << path;
}

// total is (stop-start)/step rounded half to even, plus one: 10/4 = 2.5 gives 2 and total 3, 14/4
// = 3.5 gives 4 and total 5, and stop equal to start gives 1.
TEST(KernelFiles, StepCountRoundsHalfToEvenAndGuardsItsRange) {
  int32_t total = 0;
  EXPECT_EQ(stepCount(0, 10, 4, total), 0);  // 2.5 -> 2
  EXPECT_EQ(total, 3);
  EXPECT_EQ(stepCount(0, 14, 4, total), 0);  // 3.5 -> 4
  EXPECT_EQ(total, 5);
  EXPECT_EQ(stepCount(5, 5, 1, total), 0);
  EXPECT_EQ(total, 1);
  // A zero, negative or NaN step is refused, as is a stop before the start.
  EXPECT_EQ(stepCount(0, 10, 0, total), kErrTimeStep);
  EXPECT_EQ(stepCount(0, 10, -1, total), kErrTimeStep);
  EXPECT_EQ(stepCount(0, 10, std::nan(""), total), kErrTimeStep);
  EXPECT_EQ(stepCount(0, 1e12, 1e-3, total), kErrStepCount);
  // 2147483646 steps plus one is 2147483647, the largest int32, and is still taken; one step more,
  // or 1e15 steps, gives kErrStepCount.
  EXPECT_EQ(stepCount(0, 2147483646, 1, total), 0);
  EXPECT_EQ(total, 2147483647);
  EXPECT_EQ(stepCount(0, 2147483647, 1, total), kErrStepCount);
  EXPECT_EQ(stepCount(10, 0, 1, total), kErrStopBeforeStart);
}
