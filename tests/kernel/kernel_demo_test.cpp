// The kernel's files of the demo installation, read the way their readers read them:
// type-information files as the generator does, err.txt as the runner's error report
// does, and the header text as the generator copies it into annotated decks.
#include "KernelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/Kdeck.h"
#include "kernel/Ksim.h"
#include "kernel/Ktypes.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines(const fs::path& p) {
  std::vector<std::string> out;
  std::istringstream in(readFile(p));
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l.substr(0, 255));
  }
  return out;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> w;
  std::istringstream in(s);
  std::string x;
  while (in >> x) w.push_back(x);
  return w;
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

bool annotationLine(const std::string& line) {
  const auto w = words(line);
  if (w.empty()) return false;
  if (w[0] == "none" || w[0] == "None" || w[0] == "NONE") return w.size() >= 3;
  return w.size() >= 6;
}

}  // namespace

// Each model type's file, read as the generator reads it, describes exactly the
// parameters and inputs that the kernel's unit of that type takes.
TEST(KernelDemoFiles, TypeFilesDescribeTheKernelsModelTypes) {
  struct Case {
    int type;
    std::size_t params, inputs, derivs;
  };
  const Case cases[] = {{qork::kLag, 2, 1, 1}, {qork::kTank, 3, 4, 1}, {qork::kThermostat, 3, 1, 0},
                        {qork::kCollector, 3, 4, 0}};
  for (const auto& c : cases) {
    const fs::path file = fs::path(QOR_DEMO_DIR) / "INFO" / ("TYPE" + std::to_string(c.type) + ".INF");
    const auto l = lines(file);
    ASSERT_FALSE(l.empty()) << file;
    std::size_t i = 0;
    while (i < l.size() && !(has(upper(l[i]), "TYPE") && words(l[i]).size() > 1 &&
                             words(l[i])[1] == std::to_string(c.type)))
      ++i;
    ASSERT_LT(i, l.size()) << "no type line in " << file;
    ++i;  // the title line
    ASSERT_LT(i, l.size());
    EXPECT_FALSE(has(upper(l[i]), "PARMOD"));
    ++i;
    for (std::size_t k = 0; k < c.params; ++k, i += 3) {
      ASSERT_LT(i + 2, l.size()) << file;
      EXPECT_FALSE(has(upper(l[i]), "INP") || has(upper(l[i]), "REP")) << l[i];
      EXPECT_TRUE(annotationLine(l[i + 2])) << file << ": " << l[i + 2];
    }
    // The generator skips to the first line holding INP; none may come earlier.
    for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(k > 1 && has(upper(l[k]), "INP")) << l[k];
    ASSERT_LT(i, l.size());
    EXPECT_TRUE(has(upper(l[i]), "INP")) << file;
    ++i;
    for (std::size_t k = 0; k < c.inputs; ++k, i += 3) {
      ASSERT_LT(i + 2, l.size()) << file;
      EXPECT_FALSE(has(upper(l[i]), "REP")) << l[i];
      EXPECT_TRUE(annotationLine(l[i + 2])) << file << ": " << l[i + 2];
    }
    EXPECT_EQ(i, l.size()) << file << " describes more than the type takes";

    auto unit = qork::makeUnit(c.type);
    ASSERT_TRUE(unit);
    unit->p.assign(c.params, 1.0);
    EXPECT_EQ(unit->configure(c.inputs, c.derivs), "") << c.type;
  }
}

TEST(KernelDemoFiles, UtilityTypesAreAmongTheTypesTheGeneratorCopies) {
  const int copied[] = {9, 14, 15, 17, 19, 24, 25, 26, 27, 28, 29, 40, 41, 55, 56, 65};
  for (int t : {qork::kForcing, qork::kTestUnit, qork::kPrinter, qork::kPlotter}) {
    EXPECT_NE(std::find(std::begin(copied), std::end(copied), t), std::end(copied)) << t;
    EXPECT_FALSE(fs::exists(fs::path(QOR_DEMO_DIR) / "INFO" / ("TYPE" + std::to_string(t) + ".INF")));
  }
  for (int t : {qork::kLag, qork::kTank, qork::kThermostat, qork::kCollector}) {
    EXPECT_EQ(std::find(std::begin(copied), std::end(copied), t), std::end(copied)) << t;
    EXPECT_NE(t, 4);  // the one type whose file has a layout of its own
  }
}

namespace {

// The text of error number n, found in err.txt as the runner's error report finds it.
std::string errorText(const std::vector<std::string>& l, int n) {
  const std::string pattern = "error" + std::to_string(n);
  std::size_t i = 0;
  while (i < l.size() && !has(l[i], pattern.c_str())) ++i;
  if (i == l.size()) return "";
  const std::size_t brace = l[i].find('}');
  std::string text = brace == std::string::npos || brace + 2 > l[i].size() ? "" : l[i].substr(brace + 2);
  bool end = has(l[i], ":error");
  i += 2;  // the line after the match is read and dropped
  for (; !end && i < l.size(); ++i) {
    text += l[i];
    end = has(l[i], ":error");
  }
  return text;
}

}  // namespace

TEST(KernelDemoFiles, ErrTxtGivesEachKernelErrorItsOwnText) {
  const auto l = lines(fs::path(QOR_DEMO_DIR) / "err.txt");
  const std::pair<int, const char*> cases[] = {
      {101, "The time step of the SIMULATION statement is zero or negative"},
      {102, "more time steps than a run can count"},
      {103, "stop time"},
      {104, "The deck cannot be read"},
      {105, "listing file"},
      {106, "output file or the result file"},
      {107, "before the deck was read without errors"},
      {108, "not a finite number"},
      {109, "memory"},
      {110, "internal fault"},
      {111, "request it does not know"},
      {112, "Two files of the run are one and the same file"},
      {201, "The test unit stopped the run"},
  };
  for (const auto& [n, part] : cases) {
    const std::string text = errorText(l, n);
    EXPECT_TRUE(has(text, part)) << n << ": " << text;
    EXPECT_FALSE(has(text, ":error") || has(text, "}")) << n << ": " << text;
    EXPECT_NE(text.back(), '.') << n;  // the report adds its own full stop
  }
}

TEST(KernelDemoFiles, HeaderTextSurvivesTheGeneratorsLineTests) {
  // Header lines become "*|*" lines of an annotated deck; a line holding one of these
  // spellings would be taken for the simulation line, an assign line or dropped as END.
  const auto l = lines(fs::path(QOR_DEMO_DIR) / "Header.txt");
  ASSERT_FALSE(l.empty());
  for (const auto& line : l)
    for (const char* s : {"SIM", "Sim", "sim", "ASS", "Ass", "ass", "END", "End", "end"})
      EXPECT_FALSE(has(line, s)) << line;
}

TEST(KernelDemoFiles, DemoDecksReadWithoutErrorsBesidesTheErrorDeck) {
  for (const char* name : {"DEMO.DCK", "LIVEPLOT.DCK", "FAIL.DCK", "SLOW.DCK", "TIMING.DCK", "ERRORS.DCK"}) {
    const std::string text = readFile(fs::path(QOR_DEMO_DIR) / name);
    ASSERT_FALSE(text.empty()) << name;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') {
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << name;
      }
    const qork::Deck d = qork::readDeckText(text);
    if (std::string(name) == "ERRORS.DCK") EXPECT_FALSE(d.errors.empty());
    else EXPECT_TRUE(d.errors.empty()) << name << ": " << d.errors[0].text;
  }
}
