// Arbitrary bytes as a table file (".TBL"): a file is taken only when its counts fit a table
// and it holds at least the bytes they give (those after them are passed over); what is taken has the shape the table window relies on
// (counts, slots, one value per row in every column, names and slots within their fields, no
// value that is no number),
// writes back to a file of the size its counts give that reads back the same, and every cell has a text
// of at most 255 characters. Read from a file it reads as from its bytes.
#include "platform/text/RealCodecs.h"
#include "plots_tables/logic/Table_File.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

using namespace qor;

namespace {

void CheckSame(const TTableFileImage& a, const TTableFileImage& b) {
  QOR_FUZZ_CHECK(a.DeckFileName == b.DeckFileName);
  QOR_FUZZ_CHECK(a.ColCount == b.ColCount && a.RowCount == b.RowCount);
  QOR_FUZZ_CHECK(a.ClientLeft == b.ClientLeft && a.ClientTop == b.ClientTop);
  QOR_FUZZ_CHECK(a.ClientRight == b.ClientRight && a.ClientBottom == b.ClientBottom);
  QOR_FUZZ_CHECK(a.RunDeckNames == b.RunDeckNames);
  QOR_FUZZ_CHECK(a.Columns.size() == b.Columns.size());
  for (std::size_t k = 0; k < a.Columns.size(); ++k) {
    const TTableColumn& x = a.Columns[k];
    const TTableColumn& y = b.Columns[k];
    QOR_FUZZ_CHECK(x.Number == y.Number && x.Reserved == y.Reserved && x.Name == y.Name);
    QOR_FUZZ_CHECK(x.Format.Fixed == y.Format.Fixed && x.Format.Digits == y.Format.Digits);
    QOR_FUZZ_CHECK(x.Values.size() == y.Values.size());
    for (std::size_t r = 1; r < x.Values.size(); ++r)
      QOR_FUZZ_CHECK(encodeExtended(x.Values[r]) == encodeExtended(y.Values[r]));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const TResult<TTableFileImage> decoded = DecodeTableFile(bytes);
  // Read from a file, whose head is checked before the rest is read, it reads the same.
  const std::string path = qorfuzz::WriteFile(qorfuzz::ScratchDir() + "/T.TBL", bytes);
  const TResult<TTableFileImage> fromFile = ReadTableFile(path);
  QOR_FUZZ_CHECK(bool(fromFile) == bool(decoded));
  QOR_FUZZ_CHECK(fromFile.Error() == decoded.Error());
  if (!decoded) {
    QOR_FUZZ_CHECK(!decoded.Error().empty());
    return 0;
  }
  const TTableFileImage& image = *decoded;
  CheckSame(image, *fromFile);
  QOR_FUZZ_CHECK(image.RowCount >= 1 && image.RowCount <= kRunDeckSlots);
  QOR_FUZZ_CHECK(image.ColCount >= 1);
  const auto tableSize =
      static_cast<std::size_t>(TableFileSize(image.ColCount - 1, image.RowCount));
  QOR_FUZZ_CHECK(size >= tableSize);
  QOR_FUZZ_CHECK(image.DeckFileName.size() <= 255);
  QOR_FUZZ_CHECK(image.RunDeckNames.size() == static_cast<std::size_t>(image.RowCount));
  for (const std::string& slot : image.RunDeckNames) QOR_FUZZ_CHECK(slot.size() <= kRunDeckNameMax);
  QOR_FUZZ_CHECK(image.Columns.size() == static_cast<std::size_t>(image.ColCount - 1));
  for (std::size_t k = 0; k < image.Columns.size(); ++k) {
    const TTableColumn& column = image.Columns[k];
    QOR_FUZZ_CHECK(column.Number == static_cast<int>(k + 1));
    QOR_FUZZ_CHECK(column.Name.size() <= kColumnNameMax);
    QOR_FUZZ_CHECK(column.Values.size() == static_cast<std::size_t>(image.RowCount));
    for (std::size_t r = 1; r < column.Values.size(); ++r) QOR_FUZZ_CHECK(!std::isnan(column.Values[r]));
  }
  // Cell texts, as the grid, Copy and Print show them; only the first cells of a large file,
  // as a value's exact decimal expansion may take thousands of digits.
  const int columns = std::min<int>(image.ColCount - 1, 3);
  const int rows = std::min<int>(image.RowCount, 6);
  for (int c = 0; c <= columns; ++c)
    for (int r = 0; r < rows; ++r)
      QOR_FUZZ_CHECK(CellText(image.Columns, c, r).size() <= 255);

  const std::string written = EncodeTableFile(image);
  QOR_FUZZ_CHECK(written.size() == tableSize);
  const TResult<TTableFileImage> again = DecodeTableFile(written);
  QOR_FUZZ_CHECK(bool(again));
  CheckSame(image, *again);
  QOR_FUZZ_CHECK(EncodeTableFile(*again) == written);
  return 0;
}
