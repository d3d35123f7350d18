// Reading decks of 1 000 and 10 000 units with their type-information files, and scanning the
// constants of generated decks of the same sizes. Both must grow linearly with the deck: the
// lists append at their end and find names through an index, never by a search per item.
#include "deck_editor/logic/Makeqorp_Constants.h"
#include "deck_editor/logic/Makeqorp_Message.h"
#include "deck_editor/logic/Makeqorp_TypeInfo.h"
#include "deck_editor/logic/Makeqorp_Unit.h"
#include "platform/text/ShortText.h"

#include "bench/support/LoadAverage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

using namespace qor;

namespace {

namespace fs = std::filesystem;

// Creates the per-process working directory once, on the first call, through the static local's
// initialiser. The name carries the pid so parallel runs do not share files. Both benchmarks write
// their decks here, and main removes it.
const fs::path& Dir() {
  static const fs::path dir = [] {
    const fs::path path = fs::temp_directory_path() / ("qor_deck_bench_" + std::to_string(getpid()));
    // Type files go under INFO, beside the decks. The directory path is what Init receives as
    // qorsimDir.
    fs::create_directories(path / "INFO");
    // Written with CRLF line ends, like the decks that refer to type 31.
    std::ofstream(path / "INFO/TYPE31.INF") << "TYPE 31 LAG\r\nA lag\r\nTAU\r\nTime constant\r\n"
                                               "h h 0 1 0.001 1000\r\nGAIN\r\nGain\r\n"
                                               "none -1000 1000\r\nINPUTS\r\nX\r\nDriving value\r\n"
                                               "none -1E6 1E6\r\n";
    std::ofstream(path / "INFO/TYPE32.INF") << "TYPE 32 MODES\r\nPARMOD 1\r\nMODE 1-1\r\nOne\r\n"
                                               "P\r\nFirst mode\r\nnone 0 10\r\nREP\r\nQ\r\n"
                                               "Repeated\r\nC F 17.7778 1.8 -50 200\r\n"
                                               "MODE 1-2\r\nTwo\r\nP\r\nSecond mode\r\nnone 0 10\r\n"
                                               "REP\r\nQ\r\nRepeated\r\nC F 17.7778 1.8 -50 200\r\n";
    return path;
  }();
  return dir;
}

// A plain deck of n units alternating between the two types.
std::string PlainDeck(int n) {
  const fs::path path = Dir() / ("PLAIN" + std::to_string(n) + ".DCK");
  // Each deck size is written only on its first request; later repetitions reuse the file, so
  // writing stays out of the timed loop.
  if (!fs::exists(path)) {
    std::ofstream out(path);
    out << "CONSTANTS 1\r\nMODE=2\r\nSIMULATION 0 24 1\r\n";
    for (int u = 1; u <= n; ++u) {
      // Odd units are type 31 and even units type 32, so n = 1000 gives 500 of each.
      if (u % 2 != 0)
        out << "UNIT " << u << " TYPE 31 Lag\r\nPARAMETERS 2\r\n0.5 1\r\nINPUTS 1\r\n0,0\r\n20\r\n"
            << "DERIVATIVES 1\r\n0\r\n";
      else
        out << "UNIT " << u << " TYPE 32 Modes\r\nPARAMETERS 12\r\nMODE 2 3 4 5 6 7 8 9 10\r\n"
            << "11 12\r\n";
    }
    out << "END\r\n";
  }
  return path.string();
}

// A generated deck of n units, each with a block of three constants whose names repeat.
std::string GeneratedDeck(int n) {
  const fs::path path = Dir() / ("GEN" + std::to_string(n) + ".QPD");
  if (!fs::exists(path)) {
    std::ofstream out(path);
    out << "*QORPAD\r\n";
    // Every unit repeats the names TAU, GAIN and X, so the scan meets each name n times.
    for (int u = 1; u <= n; ++u) {
      out << "\r\n*|*     ***** UNIT " << u << " TYPE 31 Lag *****\r\n*|*\r\n"
          << "*|*           PARAMETERS       \r\nCONSTANTS  3\r\n";
      for (const char* name : {"TAU", "GAIN", "X"})
        out << name << "=  1.0000E+0000\r\n*|A description                              "
            << "|||0|1|0|10|\r\n";
      out << "*|*\r\nUNIT " << u << " TYPE 31 Lag\r\nPARAMETERS  2\r\nTAU GAIN \r\n";
    }
    out << "END\r\n";
  }
  return path.string();
}

// The generated decks and type files are whole: a message would be a fault of the benchmark.
const TTellUser kFailOnMessage = [](const std::string& text) { throw std::runtime_error(text); };

void BM_ReadUnitsWithTypeInfo(benchmark::State& state) {
  const std::string deckPath = PlainDeck(static_cast<int>(state.range(0)));
  const std::string qorsimDir = Dir().string();
  std::size_t units = 0;
  for (auto _ : state) {
    TDeckItemList variables;
    // Gives Init a value for MODE, which the deck's CONSTANTS block also names.
    variables.Add(TDeckItem("MODE", "0", "0", "2", 0));
    TInputFile deck;
    deck.Open(deckPath);
    std::vector<TUnitInfo> unitList;
    std::string line;
    bool have = deck.ReadLine(line);
    // Init consumes the unit's own lines. If it reads one line past them, it hands that line back,
    // and the continue processes it without a fresh read. Without this, a following UNIT line
    // would be skipped.
    while (have) {
      TrimBlanks(line);
      // substr(0, 3) also works on lines shorter than three characters, such as blank ones.
      if (UpperStr(line.substr(0, 3)) == "UNI" && !IsSkipType(WordAsInteger(line, 4))) {
        // emplace_back appends at the end, so reading stays linear; the new element then reads its
        // unit in place.
        TPendingLine pending =
            unitList.emplace_back().Init(deck, line, qorsimDir, variables, kFailOnMessage);
        if (pending.Handed) {
          line = std::move(pending.Line);
          continue;
        }
      }
      have = deck.ReadLine(line);
    }
    // Only the last iteration's count is reported, since every iteration reads the same deck.
    units = unitList.size();
    benchmark::DoNotOptimize(unitList.data());
  }
  state.counters["units"] = static_cast<double>(units);
  // With Complexity(oN), the two sizes are fitted against n. A search per item would show up as a
  // poor linear fit.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadUnitsWithTypeInfo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ScanGeneratedConstants(benchmark::State& state) {
  const std::string deckPath = GeneratedDeck(static_cast<int>(state.range(0)));
  std::size_t constants = 0;
  for (auto _ : state) {
    const TResult<TDeckItemList> scanned = ScanDeckConstants(deckPath);
    // Each iteration rescans the file from disk, so reading the file is part of the measured time.
    constants = scanned->size();
    benchmark::DoNotOptimize(constants);
  }
  state.counters["constants"] = static_cast<double>(constants);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScanGeneratedConstants)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing. Calling Dir() here creates the
  // directory even when every benchmark was filtered out, so it is then removed as well.
  fs::remove_all(Dir(), ignored);
  return 0;
}
