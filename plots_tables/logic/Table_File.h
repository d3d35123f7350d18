#pragma once
// The table file (".TBL"): a raw image of the table window's data at fixed offsets, without a
// header or version mark. Integers little-endian, values as 10-byte extended reals.
//
//   0    256  deck name (length byte, characters, zeros)
//   256  4    ColCount = columns + 1       260  4  RowCount = runs + 1
//   264  2+2  client origin on the screen  268  4x2  client rectangle (left, top, right, bottom)
//   276  97 x RowCount  run-deck name slots (length byte, 96 characters)
//   then per column a 60-byte image (number, reserved, name, format) and RowCount values
//   end  2    0
#include "platform/text/Result.h"
#include "plots_tables/logic/Table_Data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

struct TTableFileImage {
  std::string DeckFileName;
  std::int32_t ColCount = 1;
  std::int32_t RowCount = 1;
  std::int16_t OriginX = 0, OriginY = 0;
  std::int16_t ClientLeft = 0, ClientTop = 0, ClientRight = 0, ClientBottom = 0;
  // Slots 1 to RowCount of the run-deck names (index 0 holds slot 1).
  std::vector<std::string> RunDeckNames;
  // ColCount - 1 columns in column order, each with RowCount values.
  TTableColumnList Columns;
};

// 278 + 97 x RowCount + columns x (60 + 10 x RowCount).
std::int64_t TableFileSize(std::int64_t columns, std::int64_t rowCount);

// The file's bytes; texts longer than their fields are cut, missing values and slots written
// as zeros, the columns numbered 1, 2, 3 ... in list order.
std::string EncodeTableFile(const TTableFileImage& image);

// Reads a table file's bytes. A file whose counts do not fit a table (RowCount 1 to 100,
// ColCount at least 1), that is shorter than its counts give, whose names, slots
// or column numbers do not fit their fields, or that holds a value that is no number (NaN) is
// refused with what is wrong.
TResult<TTableFileImage> DecodeTableFile(const std::string& bytes);
// Bytes after the end mark are passed over. The same from the file at path, whose counts are
// checked against its size before the table's bytes, and only they, are read.
TResult<TTableFileImage> ReadTableFile(const std::string& path);

// The deck name field holds at most this many bytes.
constexpr std::size_t kTableDeckNameMax = 255;

// The deck a stored deck name names for a table file: a relative name is taken from the
// table's directory, not from whatever directory is current.
std::string StoredDeckPath(const std::string& storedName, const std::string& tableFile);

// The deck of a table read from tableFile: the stored deck (StoredDeckPath) when it has
// constants, else the name of the table file cut before its first "." with the stored deck's
// extension. `found` tells whether that deck has constants.
std::string FindTableDeck(const std::string& storedName, const std::string& tableFile,
                          bool& found);

// The deck name a table file at tableFile stores for its deck: the name the table was read
// with (storedName, empty for a new table) while that still names the deck from tableFile's
// directory; else the deck's bare file name when the deck lies in that directory; else the
// deck's path. So a table and its deck moved or copied together keep to each other.
std::string DeckNameToStore(const std::string& deck, const std::string& storedName,
                            const std::string& tableFile);

// The name under which File > Save writes a table: its deck's name when that already ends in
// ".TBL", else the deck's companion name with ".TBL".
std::string TableSaveName(const std::string& deckFileName);

} // namespace qor
