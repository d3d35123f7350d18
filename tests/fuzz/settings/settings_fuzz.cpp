// Arbitrary bytes as the settings file QORHUB.DFT and as the kernel option file CFGSET.QOR, read
// from disk as the setup reads them: a settings file is taken only when it is whole, its texts
// stay within their capacity and write back to the same settings; the options of CFGSET.QOR
// are what its lines say, and the rewritten file keeps its first line and says the new options.
#include "platform/text/TextFile.h"
#include "workbench/logic/SetupSettings.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

using namespace qor;

namespace {

auto Fields(const TSetupSettings& s) {
  return std::tuple(s.UnitSystem, s.IncludeHeader, s.IncludeSimCard, s.Use32Bit,
                    s.CompileCommand, s.RebuildCommand, s.UserCommand, s.QorsimDir, s.PlanixDir,
                    s.MuraxoDir, s.ZevDir, s.TidexDir, s.GridderDir);
}

void CheckSettingsFile(const std::string& path, const std::string& written) {
  const auto bytes = readFileBytes(path);
  QOR_FUZZ_CHECK(bytes && *bytes == written);
  TSetupSettings settings;
  settings.UserCommand = "before";
  const auto before = Fields(settings);
  const bool read = DecodeDFT(*bytes, settings);
  QOR_FUZZ_CHECK(read == (bytes->size() >= DftSize));
  if (!read) {
    QOR_FUZZ_CHECK(Fields(settings) == before);
    return;
  }
  for (const std::string* text :
       {&settings.CompileCommand, &settings.RebuildCommand, &settings.UserCommand,
        &settings.QorsimDir, &settings.PlanixDir, &settings.MuraxoDir, &settings.ZevDir,
        &settings.TidexDir, &settings.GridderDir})
    QOR_FUZZ_CHECK(text->size() <= kShortStringMax);
  const std::string encoded = EncodeDFT(settings);
  QOR_FUZZ_CHECK(encoded.size() == DftSize);
  TSetupSettings reread;
  QOR_FUZZ_CHECK(DecodeDFT(encoded, reread) && Fields(reread) == Fields(settings));
}

void CheckOptionFile(const std::string& path) {
  const auto lines = readTextLines(path);
  QOR_FUZZ_CHECK(lines.has_value());
  for (const std::string& line : *lines) QOR_FUZZ_CHECK(line.size() <= kShortStringMax);
  const TCfgOptions options = ReadCfgOptions(*lines);
  for (int i = 0; i < CfgOptionCount; ++i) {
    const std::size_t n = std::size_t(i) + 1;
    const bool yes = n < lines->size() && !(*lines)[n].empty() &&
                     ((*lines)[n][0] == 'Y' || (*lines)[n][0] == 'y');
    QOR_FUZZ_CHECK(options[i] == yes);
  }
  // Every option turned round: the rewritten lines say so wherever a line can say it.
  TCfgOptions flipped = options;
  for (bool& o : flipped) o = !o;
  const std::vector<std::string> rewritten = RewriteCfgLines(*lines, flipped);
  QOR_FUZZ_CHECK(rewritten.size() == std::size_t(CfgOptionCount) + 1);
  QOR_FUZZ_CHECK(rewritten[0] == (lines->empty() ? std::string() : (*lines)[0]));
  const TCfgOptions reread = ReadCfgOptions(rewritten);
  for (int i = 0; i < CfgOptionCount; ++i) {
    const std::string& line = rewritten[std::size_t(i) + 1];
    const std::size_t n = std::size_t(i) + 1;
    QOR_FUZZ_CHECK(line.size() == (n < lines->size() ? (*lines)[n].size() : 0));
    QOR_FUZZ_CHECK(reread[i] == (flipped[i] && !line.empty()));
  }
  QOR_FUZZ_CHECK(writeTextLines(path, rewritten));
  QOR_FUZZ_CHECK(readTextLines(path) == rewritten);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckSettingsFile(qorfuzz::WriteFile(qorfuzz::ScratchDir() + "/QORHUB.DFT", bytes), bytes);
  CheckOptionFile(qorfuzz::WriteFile(qorfuzz::ScratchDir() + "/CFGSET.QOR", bytes));
  return 0;
}
