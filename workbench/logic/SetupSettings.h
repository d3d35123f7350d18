#pragma once
// The workbench settings that live for the whole run, and the two files that hold them without a
// window: the bytes of the settings file QORHUB.DFT and the lines of the option file CFGSET.QOR.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// The settings, in the order in which QORHUB.DFT holds them. The main window owns the one set
// of the run and hands it to whatever reads or changes it.
struct TSetupSettings {
  std::int32_t UnitSystem = 1;     // 1 SI, 2 English
  std::int32_t IncludeHeader = 1;  // 0 or 1
  std::int32_t IncludeSimCard = 1; // 0 or 1
  std::uint8_t Use32Bit = 1;       // 0 or 1
  std::string CompileCommand;
  std::string RebuildCommand;
  std::string UserCommand;
  std::string QorsimDir;
  std::string PlanixDir;
  std::string MuraxoDir;
  std::string ZevDir;
  std::string TidexDir;
  std::string GridderDir;
  // Not stored: VELTRIX in place of PLANIX as the graphical pre-processor.
  bool VeltrixMode = false;

  // At the start of a command that uses the QORSIM directory: an empty one, or one that names
  // no directory, becomes the home directory for the rest of the run (in memory only). An
  // installation stores it empty, so that a copied or moved one uses its own home directory.
  void UseHomeDirForMissingQorsimDir(const std::string& homeDir);
};

constexpr std::size_t DftSize = 4116;

// The settings as the bytes of QORHUB.DFT.
std::string EncodeDFT(const TSetupSettings& settings);
// Fills the settings from the bytes of QORHUB.DFT; false (and nothing changed) when there
// are fewer than DftSize bytes. Bytes after DftSize are ignored.
bool DecodeDFT(const std::string& bytes, TSetupSettings& settings);

// The seven yes/no options of CFGSET.QOR, lines 2 to 8.
constexpr int CfgOptionCount = 7;
using TCfgOptions = std::array<bool, CfgOptionCount>;
// An option is set when its line begins with "Y" or "y"; a missing or empty line is not set.
TCfgOptions ReadCfgOptions(const std::vector<std::string>& lines);
// The new CFGSET.QOR: line 1 copied, lines 2 to 8 with their first character made "Y" or "N"
// (an empty or missing line stays empty), later lines dropped.
std::vector<std::string> RewriteCfgLines(const std::vector<std::string>& lines,
                                         const TCfgOptions& options);

} // namespace qor
