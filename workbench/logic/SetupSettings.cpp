/*
 * Converts TSetupSettings to and from the fixed-size QORHUB.DFT byte image and reads and rewrites
 * the option lines of CFGSET.QOR. The image holds little-endian 32-bit integers at offsets 0, 4
 * and 8, one byte at 12, and length-prefixed strings at the offsets in kStringFields. EncodeDFT
 * and DecodeDFT walk that same table, so an entry added there is used in both directions. Option i
 * of the CFG functions is line i + 1.
 */
#include "workbench/logic/SetupSettings.h"

#include "platform/text/TextFile.h"

#include <algorithm>

#include <sys/stat.h>

namespace qor {

void TSetupSettings::UseHomeDirForMissingQorsimDir(const std::string& homeDir) {
  struct stat st {};
  // A failed stat or a path that is not a directory is replaced, as is an empty one.
  if (QorsimDir.empty() || ::stat(QorsimDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    QorsimDir = homeDir;
}

namespace {

// A pointer to member lets one table drive both encoding and decoding.
struct StringField {
  std::size_t offset;
  std::string TSetupSettings::*value;
};

// The short strings of the file at their offsets; the reserved ones are written empty.
const std::array<StringField, 9> kStringFields = {{
    {20, &TSetupSettings::CompileCommand},
    {276, &TSetupSettings::RebuildCommand},
    {532, &TSetupSettings::UserCommand},
    {2324, &TSetupSettings::QorsimDir},
    {2580, &TSetupSettings::PlanixDir},
    {2836, &TSetupSettings::MuraxoDir},
    {3092, &TSetupSettings::ZevDir},
    {3348, &TSetupSettings::TidexDir},
    {3604, &TSetupSettings::GridderDir},
}};

void putInt32(std::string& bytes, std::size_t offset, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  // Least significant byte first: 2 is written as 02 00 00 00.
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t getInt32(const std::string& bytes, std::size_t offset) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

void putShortString(std::string& bytes, std::size_t offset, const std::string& s) {
  // Longer strings are cut to kShortStringMax, and the leading byte holds the kept length.
  const std::size_t n = std::min(s.size(), kShortStringMax);
  bytes[offset] = static_cast<char>(n);
  // Overwrites n zero bytes with n characters, so the image keeps DftSize bytes.
  bytes.replace(offset + 1, n, s, 0, n);
}

std::string getShortString(const std::string& bytes, std::size_t offset) {
  // Read as unsigned so that lengths above 127 stay positive; substr stops at the end of the
  // bytes.
  const auto n = static_cast<unsigned char>(bytes[offset]);
  return bytes.substr(offset + 1, n);
}

} // namespace

std::string EncodeDFT(const TSetupSettings& settings) {
  std::string bytes(DftSize, '\0');
  putInt32(bytes, 0, settings.UnitSystem);
  putInt32(bytes, 4, settings.IncludeHeader);
  putInt32(bytes, 8, settings.IncludeSimCard);
  bytes[12] = static_cast<char>(settings.Use32Bit);
  for (const auto& f : kStringFields) putShortString(bytes, f.offset, settings.*f.value);
  return bytes;
}

bool DecodeDFT(const std::string& bytes, TSetupSettings& settings) {
  // Checked before any field is written, so a short buffer leaves the settings untouched.
  if (bytes.size() < DftSize) return false;
  settings.UnitSystem = getInt32(bytes, 0);
  settings.IncludeHeader = getInt32(bytes, 4);
  settings.IncludeSimCard = getInt32(bytes, 8);
  settings.Use32Bit = static_cast<std::uint8_t>(bytes[12]);
  for (const auto& f : kStringFields) settings.*f.value = getShortString(bytes, f.offset);
  return true;
}

TCfgOptions ReadCfgOptions(const std::vector<std::string>& lines) {
  TCfgOptions options{};
  for (int i = 0; i < CfgOptionCount; ++i) {
    const std::size_t line = static_cast<std::size_t>(i) + 1;
    options[i] = line < lines.size() && !lines[line].empty() &&
                 (lines[line][0] == 'Y' || lines[line][0] == 'y');
  }
  return options;
}

std::vector<std::string> RewriteCfgLines(const std::vector<std::string>& lines,
                                         const TCfgOptions& options) {
  std::vector<std::string> out;
  // With no lines the first line is written empty; the output always has CfgOptionCount + 1 lines.
  out.push_back(lines.empty() ? std::string() : lines[0]);
  for (int i = 0; i < CfgOptionCount; ++i) {
    const std::size_t n = static_cast<std::size_t>(i) + 1;
    std::string line = n < lines.size() ? lines[n] : std::string();
    if (!line.empty()) line[0] = options[i] ? 'Y' : 'N';
    out.push_back(line);
  }
  return out;
}

} // namespace qor
