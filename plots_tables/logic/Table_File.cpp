/*
 * Writes and reads the table file as a fixed-offset byte image and resolves the deck that a table
 * names. EncodeTableFile and DecodeTableFile both lay out the head, then RowCount run-deck slots,
 * then one block per column of a 60-byte image and RowCount 10-byte values. TableFileSize gives
 * the size of that layout and is used both to allocate the output and, through tableSize, to check
 * a file before its bytes are decoded. ReadTableFile reads the head first and only then the bytes
 * the counts call for.
 */
#include "plots_tables/logic/Table_File.h"

#include "deck_editor/logic/Makeqorp_Constants.h"
#include "deck_editor/logic/Makeqorp_Items.h"
#include "platform/text/RealCodecs.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"
#include "workbench/logic/QorhubRules.h"

#include <cmath>
#include <cstring>
#include <new>

namespace qor {

namespace {

// 256 bytes of deck name, two 4-byte counts and six 2-byte geometry fields: 256 + 8 + 12.
constexpr std::size_t kHeaderSize = 276;
// A length byte followed by up to 96 characters.
constexpr std::size_t kSlotField = 97;
constexpr std::size_t kColumnImage = 60;
constexpr std::size_t kValueSize = 10;

std::int16_t getInt16(const std::uint8_t* p) { return static_cast<std::int16_t>(getLE16(p)); }
std::int32_t getInt32(const std::uint8_t* p) { return static_cast<std::int32_t>(getLE32(p)); }

// Image layout: number at 0, reserved at 2, name (length byte, then characters) from 6, format
// Fixed at 44 and Digits at 46; bytes not written stay zero from the zero-filled buffer.
void putColumn(std::uint8_t* p, const TTableColumn& column, int number, std::size_t rowCount) {
  putLE16(p, static_cast<std::uint16_t>(number));
  putLE16(p + 2, static_cast<std::uint16_t>(column.Reserved));
  putShortString(p + 6, column.Name, kColumnNameMax);
  p[44] = column.Format.Fixed;
  putLE16(p + 46, static_cast<std::uint16_t>(column.Format.Digits));
  // Value r lies at r * 10 bytes past the image, so the first 10 bytes belong to the unused
  // element 0.
  std::uint8_t* values = p + kColumnImage;
  // Element 0 has no meaning and stays zero.
  for (std::size_t r = 1; r < rowCount && r < column.Values.size(); ++r) {
    const ExtendedBytes bytes = encodeExtended(column.Values[r]);
    std::memcpy(values + r * kValueSize, bytes.data(), kValueSize);
  }
}

} // namespace

std::int64_t TableFileSize(std::int64_t columns, std::int64_t rowCount) {
  // The + 2 is the end mark. Example: 1 column, rowCount 3 gives 278 + 97 * 3 + (60 + 10 * 3) =
  // 659 bytes.
  return static_cast<std::int64_t>(kHeaderSize + 2) +
         static_cast<std::int64_t>(kSlotField) * rowCount +
         columns * (static_cast<std::int64_t>(kColumnImage) +
                    static_cast<std::int64_t>(kValueSize) * rowCount);
}

std::string EncodeTableFile(const TTableFileImage& image) {
  // A negative RowCount is treated as 0 for the layout, but the count field still gets the value
  // as given.
  const std::size_t rowCount = static_cast<std::size_t>(std::max(image.RowCount, 0));
  // The buffer starts all zeros, which supplies the padding of every field, the missing slots and
  // values, and the end mark.
  std::string bytes(
      static_cast<std::size_t>(TableFileSize(std::int64_t(image.Columns.size()), rowCount)), '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  putShortString(p, image.DeckFileName, kTableDeckNameMax);
  putLE32(p + 256, static_cast<std::uint32_t>(image.ColCount));
  putLE32(p + 260, static_cast<std::uint32_t>(image.RowCount));
  const std::int16_t geometry[] = {image.OriginX,    image.OriginY,     image.ClientLeft,
                                   image.ClientTop,  image.ClientRight, image.ClientBottom};
  for (int i = 0; i < 6; ++i) putLE16(p + 264 + 2 * i, static_cast<std::uint16_t>(geometry[i]));
  std::uint8_t* slot = p + kHeaderSize;
  // Slot s of the file takes RunDeckNames[s]; slots beyond the vector stay empty.
  for (std::size_t s = 0; s < rowCount; ++s, slot += kSlotField)
    if (s < image.RunDeckNames.size()) putShortString(slot, image.RunDeckNames[s], kRunDeckNameMax);
  // The columns begin right after the last slot, whatever the number of names given.
  std::uint8_t* column = slot;
  int number = 1;
  for (const TTableColumn& c : image.Columns) {
    // Columns are numbered by list order, not by their Number field, which is what DecodeTableFile
    // expects to find.
    putColumn(column, c, number++, rowCount);
    column += kColumnImage + kValueSize * rowCount;
  }
  // The end mark, 0, is already there.
  return bytes;
}

namespace {

using TTableRead = TResult<TTableFileImage>;

// The counts in the head of a table file fit a table, and the file holds at least the bytes
// they give: the size of the table, which is what is read. Bytes after the end mark are passed
// over, as a plot file's are. The head is looked at only when the size holds one.
TResult<std::int64_t> tableSize(const std::uint8_t* p, std::int64_t size) {
  using TSize = TResult<std::int64_t>;
  // The smallest file, no columns and RowCount 1, is 375 bytes, more than the 276-byte head, so
  // the counts below are read only from bytes that are there.
  if (size < TableFileSize(0, 1)) return TSize::Failure("it is shorter than any table file");
  const std::int32_t colCount = getInt32(p + 256);
  const std::int32_t rowCount = getInt32(p + 260);
  if (rowCount < 1 || rowCount > kRunDeckSlots || colCount < 1)
    return TSize::Failure("its counts of " + IntToShortStr(rowCount) + " rows and " +
                          IntToShortStr(colCount) + " columns do not fit a table of at most " +
                          IntToShortStr(kMaxTableRuns) + " runs");
  // ColCount includes one more than the columns stored. Example: ColCount 3 and RowCount 4 give
  // 278 + 388 + 2 * (60 + 40) = 866 bytes.
  const std::int64_t expected = TableFileSize(colCount - 1, rowCount);
  if (size < expected)
    return TSize::Failure("it holds " + IntToShortStr(size) + " bytes, while its " +
                          IntToShortStr(rowCount) + " rows and " + IntToShortStr(colCount) +
                          " columns take " + IntToShortStr(expected));
  // The returned size is what ReadTableFile reads, so anything after the end mark is never loaded.
  return expected;
}

} // namespace

TResult<TTableFileImage> DecodeTableFile(const std::string& bytes) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const TResult<std::int64_t> fits = tableSize(p, static_cast<std::int64_t>(bytes.size()));
  if (!fits) return TTableRead::Failure(fits.Error());
  const std::int32_t colCount = getInt32(p + 256);
  const std::int32_t rowCount = getInt32(p + 260);
  TTableFileImage read;
  // A length byte of at most 255 always stays inside the 256-byte name field.
  read.DeckFileName.assign(reinterpret_cast<const char*>(p + 1), p[0]);
  read.ColCount = colCount;
  read.RowCount = rowCount;
  read.OriginX = getInt16(p + 264);
  read.OriginY = getInt16(p + 266);
  read.ClientLeft = getInt16(p + 268);
  read.ClientTop = getInt16(p + 270);
  read.ClientRight = getInt16(p + 272);
  read.ClientBottom = getInt16(p + 274);
  const std::uint8_t* slot = p + kHeaderSize;
  // Each slot's length byte is checked before it is used, so a name can't run into the next slot.
  for (std::int32_t s = 1; s <= rowCount; ++s, slot += kSlotField) {
    if (slot[0] > kRunDeckNameMax)
      return TTableRead::Failure("its run deck name " + IntToShortStr(s) + " is longer than " +
                                 IntToShortStr(kRunDeckNameMax) + " characters");
    read.RunDeckNames.emplace_back(reinterpret_cast<const char*>(slot + 1), slot[0]);
  }
  const std::uint8_t* c = slot;
  // k runs from 1 to ColCount - 1, one column per block, matching the count used by tableSize.
  for (std::int32_t k = 1; k < colCount; ++k) {
    TTableColumn column;
    column.Number = getInt16(c);
    column.Reserved = getInt16(c + 2);
    // The stored numbers must run 1, 2, 3 ... in order, as EncodeTableFile writes them.
    if (column.Number != k)
      return TTableRead::Failure("its column " + IntToShortStr(k) + " carries the number " +
                                 IntToShortStr(column.Number));
    if (c[6] > kColumnNameMax)
      return TTableRead::Failure("the name of its column " + IntToShortStr(k) +
                                 " is longer than " + IntToShortStr(kColumnNameMax) +
                                 " characters");
    column.Name.assign(reinterpret_cast<const char*>(c + 7), c[6]);
    column.Format.Fixed = c[44];
    // Spare is not in the file, so it is set to 0 rather than left as it came.
    column.Format.Spare = 0;
    column.Format.Digits = getInt16(c + 46);
    const std::uint8_t* values = c + kColumnImage;
    // RowCount elements, the runs plus the unused element 0, which keeps its default of 0.
    column.Values.resize(static_cast<std::size_t>(rowCount));
    for (std::int32_t r = 1; r < rowCount; ++r) {
      const long double v = decodeExtended(values + r * kValueSize);
      // No run and no cell text can do anything with it, and it would pass every test of a
      // value; element 0 has no meaning and is not looked at.
      if (std::isnan(v))
        return TTableRead::Failure("its value of run " + IntToShortStr(r) + " in column " +
                                   IntToShortStr(k) + " is not a number");
      column.Values[static_cast<std::size_t>(r)] = v;
    }
    read.Columns.push_back(std::move(column));
    // Moves to the next block: the 60-byte image and RowCount values, element 0 included.
    c = values + kValueSize * static_cast<std::size_t>(rowCount);
  }
  return read;
}

TResult<TTableFileImage> ReadTableFile(const std::string& path) {
  const ByteFile file(path);
  if (!file.isOpen()) return TTableRead::Failure("it cannot be opened");
  const auto size = static_cast<std::int64_t>(file.size());
  // Zeroed so that a file too short to hold a head is refused by tableSize for its size and never
  // by chance bytes.
  std::uint8_t head[kHeaderSize] = {};
  if (size >= TableFileSize(0, 1) && !file.read(0, head, kHeaderSize))
    return TTableRead::Failure("it cannot be read");
  const TResult<std::int64_t> fits = tableSize(head, size);
  if (!fits) return TTableRead::Failure(fits.Error());
  try {
    // The allocation follows a size already checked against the file, and an allocation failure is
    // turned into a refusal instead of escaping.
    std::string bytes(static_cast<std::size_t>(*fits), '\0');
    if (!file.read(0, bytes.data(), bytes.size())) return TTableRead::Failure("it cannot be read");
    return DecodeTableFile(bytes);
  } catch (const std::bad_alloc&) {
    return TTableRead::Failure("there is not enough memory available for it");
  }
}

namespace {

// The directory part of a path with its "/"; empty for a bare name.
std::string directoryPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::string StoredDeckPath(const std::string& storedName, const std::string& tableFile) {
  // A relative name is the table's neighbour, not a file of whatever directory is current: a
  // table copied or moved with its deck then runs its own deck.
  if (storedName.empty() || storedName[0] == '/') return storedName;
  return directoryPart(tableFile) + storedName;
}

std::string FindTableDeck(const std::string& storedName, const std::string& tableFile,
                          bool& found) {
  const std::string storedDeck = StoredDeckPath(storedName, tableFile);
  // `found` is set again by the fallback, so it always tells about the deck that is returned.
  found = static_cast<bool>(ScanDeckConstants(storedDeck));
  if (found) return storedDeck;
  const std::size_t slash = storedDeck.rfind('/');
  const std::size_t dot = storedDeck.rfind('.');
  std::string ext;
  // The dot counts only when it lies in the last path component; substr(dot, 4) keeps the dot and
  // at most three characters, e.g. ".dek" from "a.deck".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    ext = storedDeck.substr(dot, 4);
  const std::string deck = CompanionBase(tableFile) + ext;
  found = static_cast<bool>(ScanDeckConstants(deck));
  return deck;
}

std::string DeckNameToStore(const std::string& deck, const std::string& storedName,
                            const std::string& tableFile) {
  // A stored name that still leads to the deck is kept, relative or not.
  if (!storedName.empty() && StoredDeckPath(storedName, tableFile) == deck) return storedName;
  const std::string directory = directoryPart(deck);
  // Example: deck "/x/a.dek" and table "/x/t.TBL" store "a.dek"; a deck in any other directory
  // keeps its full path.
  if (!directory.empty() && directory == directoryPart(tableFile))
    return deck.substr(directory.size());
  return deck;
}

std::string TableSaveName(const std::string& deckFileName) {
  const std::size_t slash = deckFileName.rfind('/');
  const std::size_t dot = deckFileName.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
      UpperStr(deckFileName.substr(dot)) == ".TBL")
    return deckFileName;
  return CompanionName(deckFileName, ".TBL");
}

} // namespace qor
