// The kernel library bound at run time and called as the runner calls it, and the
// driver program that does the same from the command line.
#include "KernelTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kernel/Knumber.h"
#include "kernel/Ksim.h"

namespace fs = std::filesystem;

namespace {

using Entry = void (*)(int32_t*, double*, double*, char*, char*, char*);

Entry kernelEntry() {
  static Entry entry = [] {
    void* h = dlopen(QOR_DEMO_DIR "/QORCORE32.so", RTLD_NOW | RTLD_LOCAL);
    return h ? reinterpret_cast<Entry>(dlsym(h, "QORSIM")) : nullptr;
  }();
  return entry;
}

// The six buffers the runner owns, and its two calls.
struct KernelCalls {
  int32_t info = 0;
  double rp[20] = {};
  double pv[20] = {};
  char labels[160] = {};
  char titles[100] = {};
  char deck[80] = {};

  int32_t init(const std::string& path) {
    std::memset(deck, 0, sizeof deck);
    std::memcpy(deck, path.data(), std::min<std::size_t>(path.size(), 79));
    return call(0);
  }
  int32_t step() { return call(1); }
  int32_t call(int32_t request) {
    info = request;
    kernelEntry()(&info, rp, pv, labels, titles, deck);
    return info;
  }
  int32_t stepTotal() const { return static_cast<int32_t>(std::nearbyint((rp[1] - rp[0]) / rp[2])) + 1; }
  // Every step call; returns the first non-zero result, or 0.
  int32_t runAll() {
    for (int32_t i = stepTotal(); i > 0; --i)
      if (step() != 0) return info;
    return 0;
  }
};

std::vector<std::string> fileLines(const fs::path& p) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(p));
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

bool allLinesEndCrLf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  return !text.empty() && text.back() == '\n';
}

class KernelRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(kernelEntry(), nullptr) << "QORCORE32.so or its entry QORSIM is missing";
    // The directory name holds a dot: companion names must not be cut there.
    char tmpl[] = "/tmp/qork.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path demo(const std::string& name) {
    const fs::path to = dir_ / name;
    fs::copy_file(fs::path(QOR_DEMO_DIR) / name, to, fs::copy_options::overwrite_existing);
    return to;
  }
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path to = dir_ / name;
    fs::create_directories(to.parent_path());
    std::ofstream(to, std::ios::binary) << text;
    return to;
  }
  fs::path dir_;
};

std::string listing(const fs::path& deck) { return readFile(fs::path(qork::companionBase(deck.string()) + ".LST")); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(KernelRun, LivePlotDeckFillsThePlotSlotsLabelsAndTitles) {
  KernelCalls r;
  const fs::path deck = demo("LIVEPLOT.DCK");
  ASSERT_EQ(r.init(deck), 0) << listing(deck);
  EXPECT_EQ(r.rp[0], 0.0);
  EXPECT_EQ(r.rp[1], 48.0);
  EXPECT_EQ(r.rp[2], 0.05);
  EXPECT_EQ(r.rp[5], 10.0);
  EXPECT_EQ(r.rp[6], 2.0);
  EXPECT_EQ(r.rp[7], -10.0);
  EXPECT_EQ(r.rp[8], 110.0);
  EXPECT_EQ(r.rp[9], -400.0);
  EXPECT_EQ(r.rp[10], 400.0);
  EXPECT_EQ(r.rp[14], 3.0);
  EXPECT_EQ(r.rp[15], 8.0);
  EXPECT_GE(r.rp[16], 1.0);
  EXPECT_GE(r.rp[18], 0.0);
  EXPECT_EQ(r.stepTotal(), 961);
  EXPECT_EQ(std::string(r.labels, 16), "Square  Tau 0.25");
  EXPECT_EQ(std::string(r.labels + 8 * 11, 8), "Slope 1 ");
  EXPECT_EQ(std::string(r.labels + 8 * 12, 8), std::string(8, ' '));
  EXPECT_EQ(std::string(r.titles, 50), "Lag outputs" + std::string(39, ' '));
  EXPECT_EQ(std::string(r.titles + 50, 50), "Slopes, 1/h" + std::string(39, ' '));
  EXPECT_EQ(r.pv[0], 0.0);
  // The square wave rises at TIME 4, step call 80; the fastest lag follows it.
  for (int i = 1; i < 80; ++i) ASSERT_EQ(r.step(), 0);
  EXPECT_EQ(r.pv[0], 0.0);
  ASSERT_EQ(r.step(), 0);
  EXPECT_EQ(r.pv[0], 100.0);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(r.step(), 0);
  EXPECT_GT(r.pv[1], r.pv[9]);
  EXPECT_GT(r.pv[10], 0.0);
}

TEST_F(KernelRun, DeckWithoutPlotterAsksForNoPlotAndWritesItsFiles) {
  KernelCalls r;
  const fs::path deck = demo("DEMO.DCK");
  ASSERT_EQ(r.init(deck), 0) << listing(deck);
  EXPECT_LT(r.rp[18], 0.0);
  EXPECT_EQ(r.rp[5] + r.rp[6], 0.0);
  ASSERT_EQ(r.runAll(), 0);
  const std::string lst = listing(deck);
  EXPECT_TRUE(allLinesEndCrLf(lst));
  EXPECT_TRUE(contains(lst, "    18  UNIT 1 TYPE 14 Irradiance\r\n"));
  EXPECT_TRUE(contains(lst, "Run completed: 289 time steps, last time 72 h."));
  const auto out = fileLines(dir_ / "DEMO.O7");
  ASSERT_EQ(out.size(), 2u + 73u);  // names, units, one row an hour from 0 to 72
  EXPECT_TRUE(contains(out[0], "TIME"));
  EXPECT_TRUE(contains(out[0], "Irradiance"));
  EXPECT_TRUE(contains(out.back(), "7.200000E+01"));
  EXPECT_TRUE(allLinesEndCrLf(readFile(dir_ / "DEMO.O7")));
}

TEST_F(KernelRun, DeckErrorsGiveThousandPlusTheirCountAndStandUnderTheirLines) {
  KernelCalls r;
  const fs::path deck = demo("ERRORS.DCK");
  EXPECT_EQ(r.init(deck), 1004);
  const auto lines = fileLines(fs::path(qork::companionBase(deck.string()) + ".LST"));
  auto after = [&](const std::string& line, const std::string& error) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == line) return contains(lines[i + 1], error);
    return false;
  };
  EXPECT_TRUE(after("     5  DRIVE = 10*SIN(TIME)*AMPL", "Deck error 1: unknown name AMPL"));
  EXPECT_TRUE(after("    10  0.5.5 GAIN", "Deck error 2: bad number"));
  EXPECT_TRUE(after("    17  UNIT 2 TYPE 99 Unknown", "Deck error 3: unknown unit type 99"));
  EXPECT_TRUE(after("    21  UNIT 3 TYPE 25 Printer", "Deck error 4:"));
  EXPECT_TRUE(contains(listing(deck), "4 errors were found in the deck"));
  EXPECT_EQ(r.step(), 107);  // no step without a good initialise call
}

TEST_F(KernelRun, ChecksOfTheWholeDeckAreCountedAsDeckErrors) {
  const std::string sim = "SIMULATION 0 1 0.5\n";
  const std::string lag = "UNIT 1 TYPE 31\nPARAMETERS 2\n1 1\nINPUTS 1\n0,0\n1\nDERIVATIVES 1\n0\n";
  struct Case {
    std::string deck;
    int32_t code;
    const char* text;
  };
  const Case cases[] = {
      {sim + "EQUATIONS 1\nA=B+1\n", 1001, "unknown name B"},
      {sim + "EQUATIONS 2\nA=B+1\nB=A*2\n", 1002, "depends on itself"},
      {sim + "EQUATIONS 2\nA=B+1\nB=2\n", 0, ""},  // used before its definition
      {sim + "EQUATIONS 1\nTIME=1\n", 1001, "TIME is the simulation time"},
      {sim + "CONSTANTS 2\nA=1\nA=2\n", 1001, "defined twice"},
      {sim + "CONSTANTS 1\nA=TIME*2\n", 1001, "use EQUATIONS"},
      {sim + "UNIT 1 TYPE 77\n", 1001, "unknown unit type 77"},
      {sim + lag + lag, 1001, "used twice"},
      {sim + "UNIT 1 TYPE 31\nPARAMETERS 1\n1\nINPUTS 1\n0,0\n1\nDERIVATIVES 1\n0\n", 1001, "needs 2 PARAMETERS"},
      {sim + "UNIT 1 TYPE 31\nPARAMETERS 2\n0 1\nINPUTS 1\n0,0\n1\nDERIVATIVES 1\n0\n", 1001, "must be above 0"},
      {sim + "UNIT 1 TYPE 31\nPARAMETERS 2\n1 1\nINPUTS 1\n5,1\n1\nDERIVATIVES 1\n0\n", 1001, "does not have"},
      {sim + "UNIT 1 TYPE 31\nPARAMETERS 2\n1 1\nINPUTS 1\n1,3\n1\nDERIVATIVES 1\n0\n", 1001, "has no output 3"},
      // "n,0" is an open input whatever n is: its initial value is its value.
      {sim + "UNIT 1 TYPE 31\nPARAMETERS 2\n1 1\nINPUTS 1\n1,0\n1\nDERIVATIVES 1\n0\n", 0, ""},
      {sim + "UNIT 1 TYPE 31\nPARAMETERS 2\n1 1\nINPUTS 1\n7,0\n1\nDERIVATIVES 1\n0\n", 0, ""},
      {sim + lag + "EQUATIONS 1\nA=[1,5]\n", 1001, "has no output 5"},
      {sim + lag + "EQUATIONS 1\nA=[1,1]\nUNIT 2 TYPE 31\nPARAMETERS 2\nA 1\nINPUTS 1\n0,0\n1\nDERIVATIVES 1\n0\n",
       1001, "must not depend on TIME or on unit outputs"},
      {"EQUATIONS 1\nS=TIME\nSIMULATION 0 1 S\n", 1001, "must not depend"},
      {sim + lag + "LABELS 1\nY\n", 1001, "LABELS belong to printers and plotters"},
      {sim + lag + "UNIT 2 TYPE 25\nPARAMETERS 2\n0 7\nINPUTS 1\n1,1\n0\nUNIT 3 TYPE 25\nPARAMETERS 2\n0 7\nINPUTS 1\n1,2\n0\n",
       1001, "logical unit 7 is already written"},
      {sim + lag + "UNIT 2 TYPE 65\nPARAMETERS 10\n2 0 0 1 0 1 1 5 0 1\nINPUTS 1\n1,1\n0\n", 1001,
       "as many INPUTS as variables"},
      {sim + lag + "UNIT 2 TYPE 65\nPARAMETERS 10\n1 0 0 1 0 1 1 5 0 1\nINPUTS 1\n1,1\n0\n"
                   "UNIT 3 TYPE 65\nPARAMETERS 10\n1 0 0 1 0 1 1 5 0 1\nINPUTS 1\n1,1\n0\n",
       1001, "only one online plotter"},
  };
  for (const auto& c : cases) {
    KernelCalls r;
    const fs::path deck = write("CASE.DCK", c.deck);
    EXPECT_EQ(r.init(deck), c.code) << c.deck << listing(deck);
    if (c.code != 0) {
      EXPECT_TRUE(contains(listing(deck), c.text)) << c.deck << listing(deck);
    }
  }
}

TEST_F(KernelRun, BadSimulationValuesGiveNumberedErrorsAtInitialisation) {
  const std::pair<const char*, int32_t> cases[] = {
      {"SIMULATION 0 10 0\n", 101},       {"SIMULATION 0 10 -0.5\n", 101},
      {"SIMULATION 0 1E12 1E-3\n", 102},  {"SIMULATION 10 0 1\n", 103},
      {"EQUATIONS 1\nZ=0\nSIMULATION 0 10 Z\n", 101},
  };
  for (const auto& [text, code] : cases) {
    KernelCalls r;
    const fs::path deck = write("SIM.DCK", text);
    EXPECT_EQ(r.init(deck), code) << text;
    EXPECT_TRUE(contains(listing(deck), "*** Error " + std::to_string(code))) << listing(deck);
    EXPECT_EQ(r.step(), 107);
  }
}

TEST_F(KernelRun, EntryRefusesWhatItCannotRun) {
  KernelCalls r;
  EXPECT_EQ(r.init((dir_ / "MISSING.DCK").string()), 104);
  EXPECT_TRUE(contains(readFile(dir_ / "MISSING.LST"), "cannot be read"));
  EXPECT_EQ(r.init(""), 104);
  std::memset(r.deck, 'A', sizeof r.deck);  // no terminator in 80 bytes
  EXPECT_EQ(r.call(0), 104);
  EXPECT_EQ(r.call(5), 111);
}

// The deck and every file the run writes are told apart by what they are on disk: a
// second name of one file, however it is written or linked, is refused before anything
// is written to it.
TEST_F(KernelRun, TwoFilesOfARunThatAreOneFileAreRefused) {
  const std::string sim = "SIMULATION 0 1 1\n";
  const std::string printer7 = "UNIT 1 TYPE 25\nPARAMETERS 2\n0 7\nINPUTS 1\nTIME\n0\n";
  const std::string printer8 = "UNIT 2 TYPE 25\nPARAMETERS 2\n0 8\nINPUTS 1\nTIME\n0\n";
  const std::string plotter = "UNIT 3 TYPE 65\nPARAMETERS 10\n1 0 0 1 0 1 1 5 0 1\nINPUTS 1\nTIME\n0\n";
  struct Case {
    const char* deck;  // relative to the case's directory
    std::string text;
    std::function<void(const fs::path& dir)> links;
    int32_t code;
    const char* first;  // both named in the listing, unless the listing is the deck
    const char* second;
  };
  const auto none = [](const fs::path&) {};
  const Case cases[] = {
      {"T.DCK", "ASSIGN ./T.DCK 7\n" + sim + printer7, none, 112, "the output file of UNIT 1", "the deck"},
      {"sub/T.DCK", "ASSIGN ../sub/T.DCK 7\n" + sim + printer7, none, 112, "the output file of UNIT 1", "the deck"},
      {"T.DCK", "ASSIGN LINK.OUT 7\n" + sim + printer7,
       [](const fs::path& d) { fs::create_symlink("T.DCK", d / "LINK.OUT"); }, 112, "LINK.OUT", "the deck"},
      {"T.DCK", "ASSIGN HARD.OUT 7\n" + sim + printer7,
       [](const fs::path& d) { fs::create_hard_link(d / "T.DCK", d / "HARD.OUT"); }, 112, "HARD.OUT", "the deck"},
      {"REAL/T.DCK", "ASSIGN ../LINKED/T.DCK 7\n" + sim + printer7,
       [](const fs::path& d) { fs::create_directory_symlink("REAL", d / "LINKED"); }, 112,
       "the output file of UNIT 1", "the deck"},
      {"KEEP.LST", sim, none, 112, nullptr, nullptr},
      {"T.DCK", sim, [](const fs::path& d) { fs::create_symlink("T.DCK", d / "T.LST"); }, 112, nullptr, nullptr},
      {"T.DCK", "ASSIGN T.LST 7\n" + sim + printer7, none, 112, "the output file of UNIT 1", "the listing"},
      {"T.DCK", "ASSIGN T.PLT 7\n" + sim + printer7 + plotter, none, 112, "the result file", "the output file of UNIT 1"},
      {"T.DCK", "ASSIGN A.OUT 7\nASSIGN ./A.OUT 8\n" + sim + printer7 + printer8, none, 112,
       "the output file of UNIT 2", "the output file of UNIT 1"},
      // A link to a file that the run creates under its other name.
      {"T.DCK", "ASSIGN D.OUT 7\nASSIGN NEW.OUT 8\n" + sim + printer7 + printer8,
       [](const fs::path& d) { fs::create_symlink("NEW.OUT", d / "D.OUT"); }, 112, "the output file of UNIT 2",
       "the output file of UNIT 1"},
      {"T.DCK", "ASSIGN OTHER.OUT 7\n" + sim + printer7 + plotter, none, 0, nullptr, nullptr},
      {"T.DCK", "ASSIGN /dev/null 7\n" + sim + printer7, none, 0, nullptr, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path dir = dir_ / ("case" + std::to_string(++n));
    const fs::path deck = write((fs::path(dir.filename()) / c.deck).string(), c.text);
    c.links(dir);
    KernelCalls r;
    const std::string trace = std::to_string(n) + ": " + c.text;
    EXPECT_EQ(r.init(deck), c.code) << trace << listing(deck);
    EXPECT_EQ(readFile(deck), c.text) << trace;
    if (c.first) {
      const std::string lst = listing(deck);
      const std::size_t first = lst.find(c.first), second = lst.find(std::string(" and ") + c.second);
      EXPECT_TRUE(contains(lst, "*** Error 112: ")) << trace << lst;
      EXPECT_TRUE(first != std::string::npos && second != std::string::npos && first < second) << trace << lst;
    }
    if (c.code != 0) {
      EXPECT_EQ(r.step(), 107) << trace;
    } else {
      EXPECT_EQ(r.runAll(), 0) << trace << listing(deck);
    }
    EXPECT_EQ(readFile(deck), c.text) << trace;
  }
}

TEST_F(KernelRun, TestUnitFailsWithItsNumberAtItsStep) {
  KernelCalls r;
  const fs::path deck = demo("FAIL.DCK");
  ASSERT_EQ(r.init(deck), 0) << listing(deck);
  for (int i = 1; i < 25; ++i) ASSERT_EQ(r.step(), 0) << i;
  EXPECT_EQ(r.step(), 201);
  EXPECT_TRUE(contains(listing(deck), "*** Error 201 at time step 25 (time 2.5 h)"));
  EXPECT_EQ(r.step(), 107);
  EXPECT_EQ(fileLines(dir_ / "FAIL.PLT").size(), 2u + 25u);  // the start and the 24 steps made

  // A new initialise call starts the run afresh; step 0 fails the initialise call itself.
  ASSERT_EQ(r.init(deck), 0);
  EXPECT_EQ(r.step(), 0);
  const fs::path atInit = write("INIT.DCK", "SIMULATION 0 1 0.5\nUNIT 1 TYPE 19\nPARAMETERS 2\n-7 0\n");
  EXPECT_EQ(r.init(atInit), -7);
  EXPECT_TRUE(contains(listing(atInit), "*** Error -7 at the initialise call"));
}

TEST_F(KernelRun, ValueThatIsNotFiniteStopsTheRunWithItsTime) {
  KernelCalls r;
  const fs::path deck = write("DIV.DCK",
                              "EQUATIONS 1\nX=1/(TIME-1)\nSIMULATION 0 2 0.5\n"
                              "UNIT 1 TYPE 25\nPARAMETERS 2\n0 7\nINPUTS 1\nX\n0\nEND\n");
  ASSERT_EQ(r.init(deck), 0) << listing(deck);
  EXPECT_EQ(r.step(), 0);    // 0.5 h
  EXPECT_EQ(r.step(), 108);  // 1 h
  EXPECT_TRUE(contains(listing(deck), "Error 108 at time 1 h: the equation X"));
  EXPECT_EQ(r.step(), 107);

  // One step past the stop time a value may fail: the plot keeps those of the stop time.
  const fs::path root = write("ROOT.DCK",
                              "EQUATIONS 1\nX=SQRT(2-TIME)\nSIMULATION 0 2 1\n"
                              "UNIT 1 TYPE 65\nPARAMETERS 10\n1 0 0 2 0 1 1 5 0 1\nINPUTS 1\nX\n0\nEND\n");
  ASSERT_EQ(r.init(root), 0) << listing(root);
  ASSERT_EQ(r.runAll(), 0) << listing(root);
  EXPECT_EQ(r.pv[0], 0.0);
  EXPECT_TRUE(contains(listing(root), "Note: one step past the stop time, at 3 h, the equation X is not a finite"));
  EXPECT_TRUE(contains(listing(root), "Run completed: 3 time steps, last time 2 h."));
  EXPECT_EQ(fileLines(dir_ / "ROOT.PLT").size(), 2u + 3u);
}

// dY/dt = (K X - Y) / TAU and the tank's C dT/dt = m cp (Tin - T) + UA (Ta - T) + P
// with constant inputs have closed-form solutions; the integration must meet them.
TEST_F(KernelRun, DerivativeModelsMeetTheirClosedForms) {
  const std::string plot = "UNIT 9 TYPE 65\nPARAMETERS 10\n1 0 0 100 0 1 1 5 0 0\nINPUTS 1\n1,1\n0\nEND\n";
  const double cp = 4.19 / 3600.0;
  const double mcp = 50.0 * cp, ua = 0.01, power = 3.0, tin = 15.0, ta = 10.0;
  const double capacity = 1000.0 * 0.5 * cp;
  const double tankInf = (mcp * tin + ua * ta + power) / (mcp + ua);
  struct Case {
    std::string deck;
    double y0, yInf, tau;
  };
  const Case cases[] = {
      {"SIMULATION 0 20 0.25\nUNIT 1 TYPE 31\nPARAMETERS 2\n2.5 3\nINPUTS 1\n0,0\n4\nDERIVATIVES 1\n1\n" + plot,
       1.0, 12.0, 2.5},
      {"SIMULATION 0 10 0.1\nUNIT 1 TYPE 32\nPARAMETERS 3\n0.5 0.01 3\nINPUTS 4\n0,0 0,0 0,0 0,0\n"
       "15 50 10 1\nDERIVATIVES 1\n20\n" + plot,
       20.0, tankInf, capacity / (mcp + ua)},
  };
  for (const auto& c : cases) {
    KernelCalls r;
    const fs::path deck = write("MODEL.DCK", c.deck);
    ASSERT_EQ(r.init(deck), 0) << listing(deck);
    EXPECT_EQ(r.pv[0], c.y0);
    const int32_t total = r.stepTotal();
    double worst = 0.0;
    for (int32_t i = 1; i <= total; ++i) {
      ASSERT_EQ(r.step(), 0);
      const double t = i * r.rp[2];
      const double exact = c.yInf + (c.y0 - c.yInf) * std::exp(-t / c.tau);
      worst = std::max(worst, std::abs(r.pv[0] - exact));
    }
    EXPECT_LT(worst, 1e-6) << c.deck;
  }
}

namespace {

// The result file read as the workbench's plot setup reads it: a header line when
// its first or second character is a letter, a units line unless line 2 begins with
// one of "0123456789.+-", then every line that is not blank is a data row.
struct ResultFile {
  std::vector<std::string> names, units;
  std::vector<std::vector<double>> rows;
  bool malformed = false;
};

std::vector<std::string> tokens(const std::string& line, bool commas) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line + " ") {
    if (c == ' ' || c == '\t' || (commas && c == ',')) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

ResultFile readResult(const fs::path& p) {
  ResultFile r;
  const auto lines = fileLines(p);
  if (lines.empty()) return r;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  std::string first = lines[0];
  first.erase(0, first.find_first_not_of(' '));
  std::size_t next = 0;
  if ((first.size() > 0 && letter(first[0])) || (first.size() > 1 && letter(first[1]))) {
    r.names = tokens(first, true);
    next = 1;
    if (lines.size() > 1 && std::string("0123456789.+-").find(lines[1][0]) == std::string::npos) {
      r.units = tokens(lines[1], true);
      next = 2;
    }
  }
  for (std::size_t i = next; i < lines.size(); ++i) {
    const auto t = tokens(lines[i], false);
    if (t.empty()) continue;
    std::vector<double> row;
    for (const auto& w : t) {
      const auto v = qork::parseReal(w);
      if (!v || std::abs(*v) > 1.7e38) r.malformed = true;
      row.push_back(v.value_or(0.0));
    }
    r.rows.push_back(row);
  }
  return r;
}

}  // namespace

TEST_F(KernelRun, TimingDeckResultFileHoldsOneRowPerStep) {
  KernelCalls r;
  const fs::path deck = demo("TIMING.DCK");
  ASSERT_EQ(r.init(deck), 0) << listing(deck);
  const int32_t total = r.stepTotal();
  EXPECT_EQ(total, 87601);
  ASSERT_EQ(r.runAll(), 0);
  const ResultFile f = readResult(dir_ / "TIMING.PLT");
  EXPECT_FALSE(f.malformed);
  EXPECT_EQ(f.names, (std::vector<std::string>{"TIME", "Tank", "Ambient", "Gain", "Heater"}));
  EXPECT_EQ(f.units, (std::vector<std::string>{"h", "C", "-", "kW", "-"}));
  ASSERT_EQ(f.rows.size(), static_cast<std::size_t>(total));
  for (const auto& row : f.rows) ASSERT_EQ(row.size(), 5u);
  EXPECT_EQ(f.rows.front()[0], 0.0);
  EXPECT_EQ(f.rows.back()[0], 8760.0);
  EXPECT_TRUE(allLinesEndCrLf(readFile(dir_ / "TIMING.PLT")));
  // The ASSIGN names the printer's file relative to the deck's directory.
  EXPECT_EQ(fileLines(dir_ / "TIMING.OUT").size(), 2u + 366u);
}

// Step call i delivers the values at start + i x step and the initialise call those at
// the start. The files hold one row per time from start to stop; the runner's last call
// lies one step past the stop and writes none. The test unit's output is the number of
// the call that made its row.
TEST_F(KernelRun, StepCallsDeliverTheValuesOfTheirTimes) {
  const fs::path deck = write("TIMES.DCK",
                              "EQUATIONS 1\nX=10*TIME\nSIMULATION 1 3 0.5\n"
                              "UNIT 1 TYPE 19\nPARAMETERS 1\n0\n"
                              "UNIT 2 TYPE 31\nPARAMETERS 2\n2 1\nINPUTS 1\n0,0\n3\nDERIVATIVES 1\n0\n"
                              "UNIT 3 TYPE 25\nPARAMETERS 2\n0 7\nINPUTS 3\nX 1,1 2,1\n0 0 0\n"
                              "UNIT 4 TYPE 65\nPARAMETERS 10\n3 0 0 100 0 1 1 5 0 1\nINPUTS 3\nX 1,1 2,1\n0 0 0\n"
                              "END\n");
  KernelCalls r;
  ASSERT_EQ(r.init(deck), 0) << listing(deck);
  ASSERT_EQ(r.stepTotal(), 5);
  auto lag = [](double t) { return 3.0 * (1.0 - std::exp(-(t - 1.0) / 2.0)); };
  EXPECT_EQ(r.pv[0], 10.0);
  EXPECT_EQ(r.pv[1], 0.0);
  EXPECT_EQ(r.pv[2], 0.0);
  for (int i = 1; i <= 5; ++i) {
    ASSERT_EQ(r.step(), 0) << i;
    const double t = 1.0 + 0.5 * i;
    EXPECT_DOUBLE_EQ(r.pv[0], 10.0 * t) << i;
    EXPECT_EQ(r.pv[1], i);
    EXPECT_NEAR(r.pv[2], lag(t), 1e-6) << i;
  }
  EXPECT_TRUE(contains(listing(deck), "Run completed: 5 time steps, last time 3 h."));

  const ResultFile plt = readResult(dir_ / "TIMES.PLT");
  const auto out = fileLines(dir_ / "TIMES.O7");
  ASSERT_EQ(plt.rows.size(), 5u);
  ASSERT_EQ(out.size(), 2u + 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    const double t = 1.0 + 0.5 * static_cast<double>(k);
    std::vector<double> printed;
    for (const auto& w : tokens(out[2 + k], false)) printed.push_back(qork::parseReal(w).value_or(-1.0));
    for (const auto& row : {plt.rows[k], printed}) {
      ASSERT_EQ(row.size(), 4u);
      EXPECT_DOUBLE_EQ(row[0], t) << k;
      EXPECT_DOUBLE_EQ(row[1], 10.0 * t) << k;
      EXPECT_EQ(row[2], static_cast<double>(k)) << k;
      EXPECT_NEAR(row[3], lag(t), 1e-5) << k;
    }
  }
}

// A private instance of the library, with no run of an earlier test in it: a copy of the
// file is loaded as a library of its own.
struct PrivateKernel {
  explicit PrivateKernel(const fs::path& dir) {
    const fs::path copy = dir / "QORCORE32-copy.so";
    fs::copy_file(QOR_DEMO_DIR "/QORCORE32.so", copy, fs::copy_options::overwrite_existing);
    handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) entry = reinterpret_cast<Entry>(dlsym(handle, "QORSIM"));
  }
  ~PrivateKernel() { unload(); }
  void unload() {
    if (handle) dlclose(handle);
    handle = nullptr;
  }
  int32_t call(KernelCalls& r, int32_t request) {
    r.info = request;
    entry(&r.info, r.rp, r.pv, r.labels, r.titles, r.deck);
    return r.info;
  }
  int32_t init(KernelCalls& r, const std::string& path) {
    std::memcpy(r.deck, path.data(), std::min<std::size_t>(path.size(), 79));
    return call(r, 0);
  }
  void* handle = nullptr;
  Entry entry = nullptr;
};

// The result file's rows reach the disk in blocks, not after every step; what a run has
// written is all there when its last step call returns and when the library is unloaded
// (the runner ends through an unload), before any time has passed.
TEST_F(KernelRun, EveryRowIsOnDiskWhenTheRunEndsAndWhenTheLibraryIsUnloaded) {
  const fs::path deck = demo("LIVEPLOT.DCK");
  const fs::path plt = dir_ / "LIVEPLOT.PLT";
  {
    PrivateKernel k(dir_);
    ASSERT_NE(k.entry, nullptr);
    KernelCalls r;
    ASSERT_EQ(k.init(r, deck), 0);
    EXPECT_EQ(fileLines(plt).size(), 3u);  // the header lines and the row of the start time
    for (int i = 0; i < 40; ++i) ASSERT_EQ(k.call(r, 1), 0);
    k.unload();
    EXPECT_EQ(fileLines(plt).size(), 43u);
  }
  PrivateKernel k(dir_);
  KernelCalls r;
  ASSERT_EQ(k.init(r, deck), 0);
  const int32_t total = r.stepTotal();
  for (int32_t i = 0; i < total; ++i) ASSERT_EQ(k.call(r, 1), 0);
  EXPECT_EQ(fileLines(plt).size(), 2u + static_cast<std::size_t>(total));  // the last call writes no row
  EXPECT_TRUE(contains(listing(deck), "Run completed: 961 time steps"));
}

// A run that the runner stops or pauses gets no call to say so: what it wrote reaches the
// disk within 100 ms all the same, so that a runner killed between two steps after that
// leaves every row behind. The run is made in a child process that waits after its steps.
TEST_F(KernelRun, RowsOfAStoppedRunAreOnDiskWithin100MsAndSurviveAKill) {
  const fs::path deck = demo("LIVEPLOT.DCK");
  const fs::path plt = dir_ / "LIVEPLOT.PLT";
  constexpr int kSteps = 25;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    PrivateKernel k(dir_);
    KernelCalls r;
    bool good = k.entry && k.init(r, deck) == 0;
    for (int i = 0; good && i < kSteps; ++i) good = k.call(r, 1) == 0;
    const char c = good ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) _exit(1);
    for (;;) pause();  // stopped between two steps until killed
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  const auto stopped = std::chrono::steady_clock::now();
  std::size_t rows = 0;
  double waitedMs = 0;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rows = fileLines(plt).size();
    waitedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stopped).count();
  } while (rows < 3u + kSteps && waitedMs < 100);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(rows, 3u + kSteps) << "after " << waitedMs << " ms";
  const auto lines = fileLines(plt);
  ASSERT_EQ(lines.size(), 3u + kSteps);
  EXPECT_EQ(lines.back().substr(0, lines.back().find(' ')), "1.250000E+00");  // step 25 of 0.05 h
}

// A table run writes its run decks upper-cased, with NAME=value lines and a suffix
// behind the deck's name in ASSIGN lines; the deck sits in a directory with a dot.
TEST_F(KernelRun, RunDecksOfATableRunInTheirOwnDirectory) {
  std::string text = readFile(fs::path(QOR_DEMO_DIR) / "DEMO.DCK");
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::string area = "AREA=  4.0000E+0000";
  ASSERT_NE(text.find(area), std::string::npos);
  text.replace(text.find(area), area.size(), "AREA=2.5000E+01");
  text = "ASSIGN HOUSE1.OUT 7\r\n" + text;
  const fs::path deck = write("v1.2/HOUSE1.TMP", text);
  KernelCalls r;
  ASSERT_EQ(r.init(deck), 0) << listing(deck);
  ASSERT_EQ(r.runAll(), 0);
  EXPECT_TRUE(fs::exists(dir_ / "v1.2/HOUSE1.LST"));
  EXPECT_TRUE(fs::exists(dir_ / "v1.2/HOUSE1.OUT"));
  EXPECT_FALSE(fs::exists(dir_ / "v1.LST"));
  EXPECT_FALSE(fs::exists(dir_ / "v1.2/HOUSE1.O7"));
  const auto lines = fileLines(dir_ / "v1.2/HOUSE1.OUT");
  EXPECT_EQ(lines.size(), 2u + 73u);
  EXPECT_TRUE(contains(lines[0], "TANK"));  // the labels are upper case too
}

TEST_F(KernelRun, GermanLocaleChangesNothing) {
  const fs::path c = dir_ / "en", de = dir_ / "de";
  fs::create_directories(c);
  fs::create_directories(de);
  const std::string text = readFile(fs::path(QOR_DEMO_DIR) / "DEMO.DCK");
  write("en/DEMO.DCK", text);
  write("de/DEMO.DCK", text);
  KernelCalls r;
  ASSERT_EQ(r.init(c / "DEMO.DCK"), 0);
  ASSERT_EQ(r.runAll(), 0);

  // Make a German locale of our own, so the test does not hang on what the machine has.
  const fs::path locales = dir_ / "locales";
  fs::create_directories(locales);
  const std::string cmd = "localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous ? previous : "C";
  const char* oldPath = std::getenv("LOCPATH");
  const std::string savedPath = oldPath ? oldPath : "";
  bool german = false;
  if (std::system(cmd.c_str()) == 0) {
    setenv("LOCPATH", locales.c_str(), 1);
    german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  if (!german) german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  if (!german) {
    std::setlocale(LC_ALL, saved.c_str());
    GTEST_SKIP() << "no German locale can be made on this machine";
  }
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  const int32_t init = r.init(de / "DEMO.DCK");
  const int32_t run = init == 0 ? r.runAll() : init;
  std::setlocale(LC_ALL, saved.c_str());
  if (oldPath) setenv("LOCPATH", savedPath.c_str(), 1);
  else unsetenv("LOCPATH");
  ASSERT_EQ(init, 0);
  ASSERT_EQ(run, 0);
  EXPECT_EQ(readFile(de / "DEMO.O7"), readFile(c / "DEMO.O7"));
  std::string lc = readFile(c / "DEMO.LST"), ld = readFile(de / "DEMO.LST");
  const std::string dc = c.string() + "/", dd = de.string() + "/";
  ASSERT_EQ(dc.size(), dd.size());
  for (std::size_t p = lc.find(dc); p != std::string::npos; p = lc.find(dc, p)) lc.replace(p, dc.size(), dd);
  EXPECT_EQ(ld, lc);
}

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out;
};

// Starts the driver without a shell and collects what it prints.
Outcome drive(const std::vector<std::string>& args) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFd[1], 1);
    close(pipeFd[0]);
    close(pipeFd[1]);
    std::vector<char*> argv;
    std::string exe = QOR_BINARY_DIR "/kernel/driver/QORDRIVE";
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(pipeFd[1]);
  Outcome o;
  char buf[512];
  ssize_t n;
  while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) o.out.append(buf, static_cast<std::size_t>(n));
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

}  // namespace

TEST_F(KernelRun, DriverRunsDecksAndReportsTheResultCode) {
  struct Case {
    const char* deck;
    int exitCode;
    const char* text;
  };
  const Case cases[] = {
      {"DEMO.DCK", 0, "289 steps, plot no, result 0"},
      {"LIVEPLOT.DCK", 0, "961 steps, plot yes, result 0"},
      {"FAIL.DCK", 1, "step 25 of 101: result 201"},
      {"ERRORS.DCK", 1, "initialise: result 1004"},
  };
  for (const auto& c : cases) {
    const Outcome o = drive({demo(c.deck).string()});
    EXPECT_EQ(o.exitCode, c.exitCode) << c.deck << o.out;
    EXPECT_TRUE(contains(o.out, c.text)) << c.deck << o.out;
  }
  EXPECT_EQ(drive({"--lib", (dir_ / "none.so").string(), demo("DEMO.DCK").string()}).exitCode, 2);
  EXPECT_EQ(drive({}).exitCode, 2);
}

// However long a deck line or however large a deck, the kernel reads and runs it; a
// crash in the library would end the runner. The long line runs through the driver, so
// that a crash shows as its exit.
TEST_F(KernelRun, LongExpressionsAndLargeDecksRun) {
  const std::size_t terms = 300000;
  std::string sum = "1", difference = "1";
  for (std::size_t i = 1; i < terms; ++i) {
    sum += "+1";
    difference += "-1";
  }
  const fs::path deck = write("LONG.DCK", "EQUATIONS 2\nA=" + sum + "\nB=" + difference +
                                              "\nSIMULATION 0 1 1\nUNIT 1 TYPE 25\nPARAMETERS 2\n0 7\n"
                                              "INPUTS 2\nA B\n0 0\nEND\n");
  const Outcome o = drive({deck.string()});
  ASSERT_EQ(o.exitCode, 0) << o.out;
  const auto rows = fileLines(dir_ / "LONG.O7");
  ASSERT_EQ(rows.size(), 2u + 2u);
  EXPECT_EQ(tokens(rows[3], false), (std::vector<std::string>{"1.000000E+00", "3.000000E+05", "-2.999980E+05"}));

  // 100 000 equations, each naming the one below it, and 100 000 units.
  const int n = 100000;
  std::string text = "EQUATIONS " + std::to_string(n) + "\n";
  for (int i = 1; i < n; ++i) text += "E" + std::to_string(i) + "=E" + std::to_string(i + 1) + "+1\n";
  text += "E" + std::to_string(n) + "=TIME\nSIMULATION 0 2 1\n";
  for (int i = 1; i <= n; ++i) text += "UNIT " + std::to_string(i) + " TYPE 14\nPARAMETERS 3\n0 0 " + std::to_string(i) + "\n";
  text += "UNIT " + std::to_string(n + 1) + " TYPE 65\nPARAMETERS 10\n2 0 0 1 0 1 1 5 0 0\nINPUTS 2\nE1 " +
          std::to_string(n) + ",1\n0 0\nEND\n";
  const fs::path large = write("LARGE.DCK", text);
  KernelCalls r;
  ASSERT_EQ(r.init(large), 0) << readFile(dir_ / "LARGE.LST").substr(0, 2000);
  EXPECT_EQ(r.pv[0], n - 1.0);
  EXPECT_EQ(r.pv[1], n);
  ASSERT_EQ(r.runAll(), 0);
  EXPECT_EQ(r.pv[0], n + 2.0);
}

// An annotated deck as the generator writes it, with the header and the simulation card:
// the deck's own block defines START, STOP and STEP again, the unit keeps its open input
// "1,0", and the plotter's LABELS block lost its last line (a label that holds "end").
TEST_F(KernelRun, AnnotatedDeckOfTheGeneratorRuns) {
  fs::copy_file(fs::path(QOR_FIXTURES_DIR) / "kernel" / "SIMCARD.QPD", dir_ / "SIMCARD.QPD");
  const fs::path deck = dir_ / "SIMCARD.QPD";
  KernelCalls r;
  ASSERT_EQ(r.init(deck), 0) << listing(deck);
  EXPECT_EQ(r.rp[0], 0.0);
  EXPECT_EQ(r.rp[1], 48.0);
  EXPECT_EQ(r.rp[2], 0.5);
  const auto lines = fileLines(fs::path(qork::companionBase(deck.string()) + ".LST"));
  auto noteUnder = [&](const std::string& echo, const std::string& note) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == echo) return lines[i + 1] == "        Note: " + note;
    return false;
  };
  EXPECT_TRUE(noteUnder("    30  START=0", "START is defined again; this definition replaces the one in line 23."));
  EXPECT_TRUE(noteUnder("    31  STOP=48", "STOP is defined again; this definition replaces the one in line 24."));
  EXPECT_TRUE(noteUnder("    32  STEP=0.5", "STEP is defined again; this definition replaces the one in line 19."));
  EXPECT_TRUE(noteUnder("    45  LABELS 4", "LABELS 4: only 3 labels follow; the others keep their default names."));
  EXPECT_EQ(std::string(r.titles, 12), "Lag and load");
  EXPECT_EQ(std::string(r.titles + 50, 50), std::string(50, ' '));
  ASSERT_EQ(r.runAll(), 0) << listing(deck);
  // The lag of time constant TAU = 2 h follows its open input's value 3.
  EXPECT_NEAR(r.pv[0], 3.0 * (1.0 - std::exp(-48.5 / 2.0)), 1e-6);
  EXPECT_EQ(readResult(dir_ / "SIMCARD.PLT").rows.size(), 97u);
}
