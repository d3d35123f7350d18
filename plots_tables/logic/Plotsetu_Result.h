#pragma once
// The result file (".PLT") that a run leaves behind, read into columns: a line of names or the
// first row, an optional line of units, then one row of numbers per line. The file is read in
// one pass over its bytes, every row from its own line, and every value rounded to the Real6
// that the plot points keep.
#include "platform/text/Result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

constexpr int kMaxResultColumns = 25;
constexpr std::size_t kResultNameCapacity = 20; // names and units are cut to this

// The column store of one result file.
struct TResultFile {
  bool HasHeader = false; // line 1 holds the names
  bool HasUnits = false;  // line 2 holds the units
  std::int32_t DataRows = 0;
  std::int32_t ColumnCount = 0; // 0 to kMaxResultColumns
  std::array<std::string, kMaxResultColumns> ColumnName, ColumnUnit;
  // The smallest and largest value of each column; 9E30 and -9E30 while it has no rows.
  std::array<double, kMaxResultColumns> ColumnMin{}, ColumnMax{};
  // Element r - 1 of column k is row r; every value is one that a Real6 holds.
  std::array<std::vector<double>, kMaxResultColumns> ColumnValues;
};

// A result file read.
struct TResultRead {
  TResultFile file;
  // Read, but for its last line, cut short while the file was written (it lacks its end, and
  // its numbers stop early): which line was left out, naming the file; else empty.
  std::string note;
};

// Cuts the first entry off line: the text before its first blank, comma or TAB (all of it when
// it has none) becomes token, and line becomes the text after that separator, cut to capacity,
// without leading and trailing blanks.
void NextToken(std::string& line, std::size_t capacity, std::string& token);

// Reads the result file at path, or tells why it cannot, naming the file (and the line).
TResult<TResultRead> ReadPlt(const std::string& path);
// The same from the file's bytes; fileName names the file in messages.
TResult<TResultRead> ParsePlt(std::string_view bytes, const std::string& fileName);

// One entry of a data row as the number it stands for, rounded to a Real6 value. Returns false
// when the text is not a number; tooLarge tells a number beyond the Real6 range from that.
// Agrees bit for bit with the run time's standard conversion followed by that rounding.
bool ResultNumber(std::string_view text, double& value, bool& tooLarge);

} // namespace qor
