// The table file byte for byte, its refusal of files that are no table, the deck found again,
// and the name File > Save gives a table.
#include "plots_tables/logic/Newtable_Columns.h"
#include "plots_tables/logic/Table_File.h"

#include "platform/text/RealCodecs.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace qor;

namespace {

std::string hex(const std::string& bytes, std::size_t at, std::size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = at; i < at + n; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

const char* const kNotEntered = "1D 07 8D EA 19 F5 27 92 4B 41";
const char* const kInf = "27 72 F9 3C 14 75 15 EA 47 41";

// Three columns of ten runs: run 1 of A holds 25, run 2 of B is blank (InfValue), the rest not
// entered.
TTableFileImage threeByTen() {
  TTableFileImage image;
  image.DeckFileName = "/runs/HOUSE.DCK";
  image.ColCount = 4;
  image.RowCount = 11;
  image.OriginX = -3;
  image.OriginY = 40;
  image.ClientRight = 319;
  image.ClientBottom = 241;
  image.RunDeckNames.assign(11, std::string());
  image.RunDeckNames[0] = "/runs/HOUSE.TMP";
  image.RunDeckNames[1] = "/runs/HOUSE1.TMP";
  image.Columns = NewTableColumns({"A", "BB", "HEIGHT"}, 10);
  image.Columns[0].Values[1] = 25;
  image.Columns[1].Values[2] = InfValue;
  image.Columns[0].Values[0] = 123; // element 0 has no meaning and is written as zeros
  return image;
}

TEST(TableFile, SentinelsAreTheirExactExtendedBytes) {
  const ExtendedBytes notEntered = encodeExtended(NotEnteredValue);
  const ExtendedBytes inf = encodeExtended(InfValue);
  const std::string a(notEntered.begin(), notEntered.end()), b(inf.begin(), inf.end());
  EXPECT_EQ(hex(a, 0, 10), kNotEntered);
  EXPECT_EQ(hex(b, 0, 10), kInf);
}

TEST(TableFile, ThreeColumnsOfTenRunsAtTheirOffsets) {
  const std::string bytes = EncodeTableFile(threeByTen());
  ASSERT_EQ(bytes.size(), 1855u);
  EXPECT_EQ(TableFileSize(3, 11), 1855);
  EXPECT_EQ(bytes[0], 15);
  EXPECT_EQ(bytes.substr(1, 15), "/runs/HOUSE.DCK");
  EXPECT_EQ(bytes.substr(16, 240), std::string(240, '\0'));
  EXPECT_EQ(hex(bytes, 256, 8), "04 00 00 00 0B 00 00 00");
  EXPECT_EQ(hex(bytes, 264, 12), "FD FF 28 00 00 00 00 00 3F 01 F1 00");
  // Slot 1 at 276, slot 2 at 373, each a length byte and 96 characters.
  EXPECT_EQ(bytes[276], 15);
  EXPECT_EQ(bytes.substr(277, 15), "/runs/HOUSE.TMP");
  EXPECT_EQ(bytes[373], 16);
  EXPECT_EQ(bytes.substr(374, 16), "/runs/HOUSE1.TMP");
  EXPECT_EQ(bytes[470], 0);
  // The columns follow the eleven slots; each is 60 + 110 bytes.
  const std::size_t a = 276 + 97 * 11;
  EXPECT_EQ(hex(bytes, a, 6), "01 00 00 00 00 00");
  EXPECT_EQ(bytes[a + 6], 1);
  EXPECT_EQ(bytes[a + 7], 'A');
  EXPECT_EQ(hex(bytes, a + 44, 4), "02 00 04 00");
  EXPECT_EQ(bytes.substr(a + 48, 12), std::string(12, '\0'));
  EXPECT_EQ(bytes.substr(a + 60, 10), std::string(10, '\0'));
  EXPECT_EQ(hex(bytes, a + 70, 10), "00 00 00 00 00 00 00 C8 03 40"); // 25
  EXPECT_EQ(hex(bytes, a + 80, 10), kNotEntered);
  const std::size_t b = a + 170;
  EXPECT_EQ(hex(bytes, b, 2), "02 00");
  EXPECT_EQ(bytes.substr(b + 6, 3), std::string("\x02" "BB"));
  EXPECT_EQ(hex(bytes, b + 80, 10), kInf);
  const std::size_t c = b + 170;
  EXPECT_EQ(hex(bytes, c, 2), "03 00");
  EXPECT_EQ(hex(bytes, 1853, 2), "00 00");
}

TEST(TableFile, ReadingAndWritingAgainGivesTheSameBytes) {
  const TTableFileImage written = threeByTen();
  const std::string bytes = EncodeTableFile(written);
  const TResult<TTableFileImage> decoded = DecodeTableFile(bytes);
  ASSERT_TRUE(decoded) << decoded.Error();
  const TTableFileImage& read = *decoded;
  EXPECT_EQ(read.DeckFileName, written.DeckFileName);
  EXPECT_EQ(read.ColCount, 4);
  EXPECT_EQ(read.RowCount, 11);
  EXPECT_EQ(read.ClientRight, 319);
  EXPECT_EQ(read.ClientBottom, 241);
  EXPECT_EQ(read.RunDeckNames, written.RunDeckNames);
  ASSERT_EQ(read.Columns.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(read.Columns[k].Number, static_cast<int>(k + 1));
    EXPECT_EQ(read.Columns[k].Name, written.Columns[k].Name);
    EXPECT_EQ(read.Columns[k].Format.Fixed, 2);
    EXPECT_EQ(read.Columns[k].Format.Digits, 4);
    ASSERT_EQ(read.Columns[k].Values.size(), 11u);
    for (std::size_t r = 1; r <= 10; ++r)
      EXPECT_EQ(encodeExtended(read.Columns[k].Values[r]),
                encodeExtended(written.Columns[k].Values[r]))
          << k << " " << r;
  }
  EXPECT_EQ(EncodeTableFile(read), bytes);
}

// Each case damages a good file of three columns and ten runs; none may be read, and the
// image handed in stays as it was.
TEST(TableFile, FilesThatAreNoTableAreRefusedWithTheirReason) {
  const std::string good = EncodeTableFile(threeByTen());
  const std::size_t a = 276 + 97 * 11;
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    const char* reason;
  };
  auto patched = [&](std::size_t at, std::string with) {
    return [=] {
      std::string b = good;
      b.replace(at, with.size(), with);
      return b;
    };
  };
  const Case cases[] = {
      {"empty", [] { return std::string(); }, "shorter than any table file"},
      {"header only", [&] { return good.substr(0, 276); }, "shorter than any table file"},
      {"one byte short", [&] { return good.substr(0, good.size() - 1); }, "holds 1854 bytes"},
      {"no rows", patched(260, std::string("\0\0\0\0", 4)), "counts of 0 rows"},
      {"101 rows", patched(260, std::string("\x65\0\0\0", 4)), "counts of 101 rows"},
      {"negative rows", patched(260, "\xFF\xFF\xFF\xFF"), "counts of -1 rows"},
      {"no columns", patched(256, std::string("\0\0\0\0", 4)), "11 rows and 0 columns"},
      {"huge columns", patched(256, std::string("\0\0\0\x40", 4)), "take"},
      {"slot too long", patched(276, "\x61"), "run deck name 1 is longer"},
      {"name too long", patched(a + 6, "\x1F"), "column 1 is longer"},
      {"column renumbered", patched(a + 170, std::string("\x07\0", 2)),
       "column 2 carries the number 7"},
      // A quiet NaN as run 2 of column 2, and one with its sign bit, as run 10 of column 3.
      {"not a number", patched(a + 170 + 80, std::string("\0\0\0\0\0\0\0\xC0\xFF\x7F", 10)),
       "its value of run 2 in column 2 is not a number"},
      {"negative NaN", patched(a + 340 + 160, std::string("\x01\0\0\0\0\0\0\x80\xFF\xFF", 10)),
       "its value of run 10 in column 3 is not a number"},
  };
  for (const Case& c : cases) {
    const TResult<TTableFileImage> image = DecodeTableFile(c.bytes());
    EXPECT_FALSE(image) << c.what;
    EXPECT_NE(image.Error().find(c.reason), std::string::npos) << c.what << ": " << image.Error();
  }
}

// Bytes after the end mark (a file written over a longer one by another program, a copy padded
// to a block) are passed over, from bytes and from a file alike; the table is what the counts
// give, and writing it again gives the table's own bytes.
TEST(TableFile, BytesAfterTheTableArePassedOver) {
  const std::string good = EncodeTableFile(threeByTen());
  QTemporaryDir dir;
  const std::string path = dir.filePath("PADDED.TBL").toStdString();
  for (const std::string& after : {std::string(1, '\0'), std::string("\x1A"),
                                   std::string(4096, 'x')}) {
    ASSERT_TRUE(replaceFileAtomically(path, good + after));
    for (const TResult<TTableFileImage>& image : {DecodeTableFile(good + after),
                                                   ReadTableFile(path)}) {
      ASSERT_TRUE(image) << after.size() << ": " << image.Error();
      EXPECT_EQ(image->Columns.size(), 3u);
      EXPECT_EQ(EncodeTableFile(*image), good) << after.size();
    }
  }
}

// Element 0 of a column has no meaning: whatever it holds, the file is read.
TEST(TableFile, ANaNWhereNoRunIsIsRead) {
  std::string bytes = EncodeTableFile(threeByTen());
  bytes.replace(276 + 97 * 11 + 60, 10, std::string("\0\0\0\0\0\0\0\xC0\xFF\x7F", 10));
  const TResult<TTableFileImage> withNaN = DecodeTableFile(bytes);
  EXPECT_TRUE(withNaN) << withNaN.Error();
  // Infinities are values of their own (a series can overflow to one); a run refuses them.
  bytes.replace(276 + 97 * 11 + 70, 10, std::string("\0\0\0\0\0\0\0\x80\xFF\xFF", 10));
  const TResult<TTableFileImage> image = DecodeTableFile(bytes);
  ASSERT_TRUE(image) << image.Error();
  EXPECT_EQ(image->Columns[0].Values[1], -HUGE_VALL);
}

TEST(TableFile, TheDeckNameKeptIsTheOneThatFindsTheDeckFromTheTable) {
  struct Case {
    const char* deck;
    const char* stored;
    const char* table;
    const char* kept;
  };
  const Case cases[] = {
      // As read, while it still names the deck from the table's directory.
      {"/runs/HOUSE.DCK", "HOUSE.DCK", "/runs/HOUSE.TBL", "HOUSE.DCK"},
      {"/runs/decks/HOUSE.DCK", "decks/HOUSE.DCK", "/runs/T.TBL", "decks/HOUSE.DCK"},
      {"/a/HOUSE.DCK", "/a/HOUSE.DCK", "/b/T.TBL", "/a/HOUSE.DCK"},
      // A deck beside the table: its bare name, so that the two can move together.
      {"/runs/HOUSE.DCK", "", "/runs/HOUSE.TBL", "HOUSE.DCK"},
      {"/runs/HOUSE.DCK", "/old/HOUSE.DCK", "/runs/T.TBL", "HOUSE.DCK"},
      // Saved in another directory: the whole path.
      {"/runs/HOUSE.DCK", "HOUSE.DCK", "/other/HOUSE.TBL", "/runs/HOUSE.DCK"},
      {"/runs/HOUSE.DCK", "", "/runs/sub/HOUSE.TBL", "/runs/HOUSE.DCK"},
      {"/runs/sub/HOUSE.DCK", "", "/runs/HOUSE.TBL", "/runs/sub/HOUSE.DCK"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeckNameToStore(c.deck, c.stored, c.table), c.kept)
        << c.deck << " " << c.stored << " " << c.table;
}

TEST(TableFile, TheDeckIsLookedForBesideTheTableWhenItMoved) {
  QTemporaryDir dir;
  const std::string d = dir.path().toStdString();
  const std::string deck = "CONSTANTS 1\r\nA=1\r\nEND\r\n";
  bool found = false;
  // The stored deck is gone; RUN.DCK beside RUN.TBL takes its place.
  ASSERT_TRUE(replaceFileAtomically(d + "/RUN.DCK", deck));
  EXPECT_EQ(FindTableDeck("/gone/DECK.DCK", d + "/RUN.TBL", found), d + "/RUN.DCK");
  EXPECT_TRUE(found);
  // A deck that is there is kept.
  ASSERT_TRUE(replaceFileAtomically(d + "/HOUSE.DCK", deck));
  EXPECT_EQ(FindTableDeck(d + "/HOUSE.DCK", d + "/RUN.TBL", found), d + "/HOUSE.DCK");
  EXPECT_TRUE(found);
  // Without an extension the substitute has none; the extension is cut to four characters.
  EXPECT_EQ(FindTableDeck("/gone/DECK", d + "/RUN.TBL", found), d + "/RUN");
  EXPECT_FALSE(found);
  EXPECT_EQ(FindTableDeck("/gone.d/DECK.DECKS", d + "/RUN.TBL", found), d + "/RUN.DEC");
  EXPECT_EQ(FindTableDeck("/gone.d/DECK", d + "/RUN.TBL", found), d + "/RUN");
  // A relative name is looked for beside the table, whatever the current directory holds.
  QTemporaryDir elsewhere;
  ASSERT_TRUE(replaceFileAtomically(elsewhere.path().toStdString() + "/HOUSE.DCK", deck));
  const QString current = QDir::currentPath();
  QDir::setCurrent(elsewhere.path());
  EXPECT_EQ(FindTableDeck("HOUSE.DCK", d + "/RUN.TBL", found), d + "/HOUSE.DCK");
  EXPECT_TRUE(found);
  EXPECT_EQ(FindTableDeck("GONE.DCK", d + "/RUN.TBL", found), d + "/RUN.DCK");
  QDir::setCurrent(current);
  // A deck without a CONSTANTS block does not count.
  ASSERT_TRUE(replaceFileAtomically(d + "/PLAIN.DCK", "END\r\n"));
  EXPECT_EQ(FindTableDeck(d + "/PLAIN.DCK", d + "/OTHER.TBL", found), d + "/OTHER.DCK");
  EXPECT_FALSE(found);
}

TEST(TableFile, SaveNameIsTheDecksCompanionWithTBL) {
  EXPECT_EQ(TableSaveName("/runs/HOUSE.DCK"), "/runs/HOUSE.TBL");
  EXPECT_EQ(TableSaveName("/runs/v1.2/HOUSE.DCK"), "/runs/v1.2/HOUSE.TBL");
  EXPECT_EQ(TableSaveName("/runs/HOUSE.2.DCK"), "/runs/HOUSE.TBL");
  EXPECT_EQ(TableSaveName("/runs/T.tbl"), "/runs/T.tbl");
  // Never the deck itself.
  EXPECT_EQ(TableSaveName("/runs/HOUSE"), "/runs/HOUSE.TBL");
  EXPECT_EQ(TableSaveName("/runs/X.TBLX"), "/runs/X.TBL");
}

} // namespace
