/*
 * Tests a plot file format, round-tripping captions and plot definitions through EncodePlotFile,
 * DecodePlotFile and ReadPlotFile. The layout the tests pin down has four parts. First comes a
 * 256-byte caption block. Next is a definition block at offset 256 with 50 line slots of 156
 * bytes, ending at offset 8476. Each line's 156-byte record then follows, with its X values and
 * then its Y values at 6 bytes each. Decoding checks every count against the file size and reports
 * failures as Error or Warning results.
 */
#include "plots_tables/logic/Plotf_File.h"

#include "platform/text/RealCodecs.h"
#include "platform/text/TextFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace qor;

namespace {

// Builds a line with n points (x = 0.25k, y = 20 + k) over rows 3 to 3 + n - 1, so n = 3 gives
// ToRow 5, which the layout test reads back.
TPlotLine makeLine(int n, int lineNo) {
  TPlotLine l;
  l.RowCount = 40;
  l.LineNo = lineNo;
  l.XColumn = 0;
  l.YColumn = lineNo + 1;
  l.XName = "TIME";
  l.YName = "TANK" + std::to_string(lineNo);
  l.XUnit = "h";
  l.YUnit = "C";
  for (int k = 0; k < n; ++k) l.Points.push_back({0.25 * k, 20.0 + k});
  l.FromRow = 3;
  l.ToRow = 3 + n - 1;
  l.Kind = 2;
  l.Symbol = 17; // lines made together count past 15
  l.Color = 16;
  l.Smoothing = true;
  return l;
}

// Two lines of 3 and 1 points, so the encoded file is 8476 + 192 + 168 bytes.
TPlotDef makeDef() {
  TPlotDef d;
  d.XTitle = "Time";
  d.YTitle = "Temperature";
  d.XMin = 0;
  d.XMax = 72;
  d.YMin = 0.5L;
  d.YMax = 100;
  d.XGrid = true;
  d.XTicks = 6;
  d.YTicks = 4;
  d.YLog = true;
  d.XFormat = {1, 0, 0};
  d.YFormat = {0, 0, 3};
  d.Legend = true;
  d.Lines = {makeLine(3, 1), makeLine(1, 2)};
  return d;
}

// The offset must lie inside b; nothing here checks it.
const std::uint8_t* at(const std::string& b, std::size_t offset) {
  return reinterpret_cast<const std::uint8_t*>(b.data()) + offset;
}
std::int32_t int32At(const std::string& b, std::size_t offset) {
  return static_cast<std::int32_t>(getLE32(at(b, offset)));
}
void putInt32(std::string& b, std::size_t offset, std::int32_t v) {
  putLE32(reinterpret_cast<std::uint8_t*>(b.data()) + offset, static_cast<std::uint32_t>(v));
}
// True when the n bytes from `from` are all zero, and so also for n = 0; the range must fit in b.
bool zeros(const std::string& b, std::size_t from, std::size_t n) {
  for (std::size_t i = from; i < from + n; ++i)
    if (b[i] != 0) return false;
  return true;
}

// The definition starts after the caption block of one length byte and up to 255 characters.
constexpr std::size_t kDef = 256;

} // namespace

TEST(PlotFile, ByteLayoutAtItsOffsets) {
  const std::optional<std::string> file = EncodePlotFile("Tank plot", makeDef());
  ASSERT_TRUE(file);
  const std::string& b = *file;
  // Each line adds its 156-byte record plus 12 bytes per point, one 6-byte X and one 6-byte Y.
  ASSERT_EQ(b.size(), 8476u + (156 + 12 * 3) + (156 + 12 * 1));
  // The caption is a length byte followed by its characters, with zeros up to the block's end.
  EXPECT_EQ(b[0], 9);
  EXPECT_EQ(b.substr(1, 9), "Tank plot");
  EXPECT_TRUE(zeros(b, 10, 246));
  // The definition opens with the line count as a little-endian int32.
  EXPECT_EQ(int32At(b, kDef + 0), 2);
  EXPECT_TRUE(zeros(b, kDef + 4, 256));
  // XTitle's length byte sits at kDef + 260 and YTitle's at kDef + 291, giving 31 bytes per title:
  // a length byte and 30 characters.
  EXPECT_EQ(b[kDef + 260], 4);
  EXPECT_EQ(b.substr(kDef + 261, 4), "Time");
  EXPECT_EQ(b[kDef + 291], 11);
  // Ten-byte extended values in the order XMin, YMin, XMax, YMax.
  EXPECT_EQ(decodeExtended(at(b, kDef + 322)), 0.0L);
  EXPECT_EQ(decodeExtended(at(b, kDef + 332)), 0.5L);
  EXPECT_EQ(decodeExtended(at(b, kDef + 342)), 72.0L);
  EXPECT_EQ(decodeExtended(at(b, kDef + 352)), 100.0L);
  EXPECT_EQ(b[kDef + 362], 1);
  EXPECT_EQ(b[kDef + 363], 0);
  EXPECT_EQ(int32At(b, kDef + 364), 1);
  EXPECT_EQ(int32At(b, kDef + 368), 1);
  EXPECT_EQ(int32At(b, kDef + 372), 6);
  EXPECT_EQ(int32At(b, kDef + 376), 4);
  EXPECT_EQ(b[kDef + 380], 0);
  EXPECT_EQ(b[kDef + 381], 1);
  EXPECT_EQ(b[kDef + 382], 1);
  EXPECT_EQ(b[kDef + 386], 0);
  // YFormat's 3 digits are stored as a 16-bit value.
  EXPECT_EQ(getLE16(at(b, kDef + 388)), 3);
  EXPECT_EQ(b[kDef + 390], 1);
  EXPECT_TRUE(zeros(b, kDef + 391, 1));
  // The line slots: the two lines, then zeros up to the reserved end.
  const std::size_t slot1 = kDef + 392, slot2 = slot1 + 156;
  // Each slot begins with its line's point count.
  EXPECT_EQ(int32At(b, slot1 + 0), 3);
  EXPECT_EQ(int32At(b, slot2 + 0), 1);
  // The 48 unused slots and the 28 bytes after them up to 8476 stay zero.
  EXPECT_TRUE(zeros(b, slot2 + 156, 48 * 156 + 28));
  // Each line's record again, then its X and its Y values.
  const std::size_t rec1 = 8476;
  // The record after the fixed part repeats the slot byte for byte.
  EXPECT_EQ(b.substr(rec1, 156), b.substr(slot1, 156));
  EXPECT_EQ(int32At(b, rec1 + 4), 40);
  EXPECT_EQ(int32At(b, rec1 + 8), 0);
  EXPECT_EQ(int32At(b, rec1 + 12), 1);
  EXPECT_EQ(int32At(b, rec1 + 20), 2);
  EXPECT_EQ(b[rec1 + 24], 4);
  // YName's length byte is at rec1 + 45 and its characters follow.
  EXPECT_EQ(b.substr(rec1 + 46, 5), "TANK1");
  EXPECT_EQ(b[rec1 + 66], 1);
  EXPECT_TRUE(zeros(b, rec1 + 108, 8)); // places in memory
  // FromRow 3 and ToRow 5, then Kind, Symbol, Color and the Smoothing byte.
  EXPECT_EQ(int32At(b, rec1 + 116), 3);
  EXPECT_EQ(int32At(b, rec1 + 120), 5);
  EXPECT_EQ(int32At(b, rec1 + 124), 2);
  EXPECT_EQ(int32At(b, rec1 + 128), 17);
  EXPECT_EQ(int32At(b, rec1 + 132), 16);
  EXPECT_EQ(b[rec1 + 136], 1);
  EXPECT_TRUE(zeros(b, rec1 + 137, 19));
  // Three X values take 18 bytes, so the Y values start at xs + 18; xs + 6 is the second X and ys
  // + 12 the third Y.
  const std::size_t xs = rec1 + 156, ys = xs + 18;
  EXPECT_EQ(decodeReal6(at(b, xs + 6)), 0.25);
  EXPECT_EQ(decodeReal6(at(b, ys + 12)), 22.0);
  EXPECT_EQ(int32At(b, ys + 18 + 0), 1); // the second line's record
}

// Re-encoding the decoded image gives identical bytes, so every written field is read back, Symbol
// 17 included.
TEST(PlotFile, SavedOpenedAndSavedAgainIsTheSame) {
  const std::string b = *EncodePlotFile("Tank plot", makeDef());
  const TResult<TPlotFileImage> r = DecodePlotFile(b, "T.HPL");
  ASSERT_TRUE(r) << r.Error();
  EXPECT_EQ(r->Caption, "Tank plot");
  EXPECT_EQ(r->Def.LineCount(), 2);
  EXPECT_EQ(r->Def.YFormat.Digits, 3);
  EXPECT_EQ(r->Def.Lines[0].Symbol, 17);
  EXPECT_EQ(r->Def.Lines[0].Color, 16);
  EXPECT_EQ(r->Def.Lines[0].Points[2].Y, 22.0);
  EXPECT_EQ(*EncodePlotFile(r->Caption, r->Def), b);
}

// The old program could leave padding after the last line's points: such a file opens as the
// plot it holds, and saved again it ends with the last line's points.
TEST(PlotFile, BytesAfterTheLastLineArePassedOver) {
  // The last padding is a zero run as long as a one-point line record, which must still be passed
  // over.
  const std::string good = *EncodePlotFile("Tank plot", makeDef());
  const std::string paddings[] = {std::string(1, '\0'), "xyz", std::string(127, '\x1A'),
                                  std::string(156 + 12, '\0')};
  QTemporaryDir dir;
  for (const std::string& padding : paddings) {
    SCOPED_TRACE(padding.size());
    const std::string path = dir.path().toStdString() + "/OLD.HPL";
    // The same bytes go to disk so that ReadPlotFile is checked alongside DecodePlotFile.
    replaceFileAtomically(path, good + padding);
    for (const TResult<TPlotFileImage>& r :
         {DecodePlotFile(good + padding, path), ReadPlotFile(path)}) {
      ASSERT_TRUE(r) << r.Error();
      EXPECT_EQ(r->Caption, "Tank plot");
      ASSERT_EQ(r->Def.LineCount(), 2);
      EXPECT_EQ(r->Def.Lines[1].PointCount(), 1);
      EXPECT_EQ(*EncodePlotFile(r->Caption, r->Def), good);
    }
  }
}

// Texts are cut to their field capacity: the caption to 255 characters, titles to 30 and names to
// 20.
TEST(PlotFile, CutsLongTextsAndIgnoresWhatHasNoMeaning) {
  TPlotDef d = makeDef();
  d.XTitle = std::string(40, 'T');
  d.Lines[0].YName = std::string(25, 'N');
  const std::string b = *EncodePlotFile(std::string(300, 'c'), d);
  TResult<TPlotFileImage> r = DecodePlotFile(b, "T.HPL");
  ASSERT_TRUE(r) << r.Error();
  EXPECT_EQ(r->Caption, std::string(255, 'c'));
  EXPECT_EQ(r->Def.XTitle, std::string(30, 'T'));
  EXPECT_EQ(r->Def.Lines[0].YName, std::string(20, 'N'));

  // Reserved bytes, unused slots, the definition's copies of the lines, the place fields and
  // a length byte beyond a field's capacity change nothing that is read.
  std::string damaged = b;
  // Reserved definition bytes, the slot copies, unused slots, a place field and the record's
  // trailing bytes.
  for (std::size_t i : {kDef + 4, kDef + 100, kDef + 383, kDef + 387, kDef + 391,
                        kDef + 392 + 20, kDef + 392 + 156 * 10, kDef + 8200,
                        std::size_t(8476 + 110), std::size_t(8476 + 150)})
    damaged[i] = '\x5A';
  // A length byte of 200 is read as the field's capacity of 20.
  damaged[8476 + 45] = static_cast<char>(200);
  r = DecodePlotFile(damaged, "T.HPL");
  ASSERT_TRUE(r) << r.Error();
  EXPECT_EQ(r->Def.Lines[0].YName.size(), 20u);
  EXPECT_EQ(r->Def.Lines[0].FromRow, 3);
  EXPECT_EQ(r->Def.XTitle, std::string(30, 'T'));
}

TEST(PlotFile, CountsThatDoNotFitTheFileAreRefused) {
  const std::string good = *EncodePlotFile("P", makeDef());
  // The second record follows the first record and its 3 points × 12 bytes.
  const std::size_t rec2 = 8476 + 156 + 36;
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    TFailureKind kind;
    const char* says;
  } cases[] = {
      {"short", [](std::string& b) { b.resize(8000); }, TFailureKind::Error, "8000 bytes"},
      {"no lines", [](std::string& b) { putInt32(b, kDef, 0); }, TFailureKind::Error,
       "names 0 plot lines"},
      {"51 lines", [](std::string& b) { putInt32(b, kDef, 51); }, TFailureKind::Error,
       "names 51 plot lines"},
      {"negative lines", [](std::string& b) { putInt32(b, kDef, -3); },
       TFailureKind::Error, "names -3 plot lines"},
      {"more lines than records", [](std::string& b) { putInt32(b, kDef, 3); },
       TFailureKind::Error, "inside the record of line 3"},
      {"negative points", [&](std::string& b) { putInt32(b, rec2, -1); },
       TFailureKind::Error, "line 2 names -1 points"},
      {"huge point count", [&](std::string& b) { putInt32(b, rec2, 0x7FFFFFFF); },
       TFailureKind::Error, "inside the 2147483647 points of line 2"},
      {"cut in the points", [](std::string& b) { b.resize(b.size() - 1); },
       TFailureKind::Error, "inside the 1 points of line 2"},
      {"a line without points", [&](std::string& b) { putInt32(b, rec2, 0); },
       TFailureKind::Warning, "Insufficient memory available for opening the plot"},
  };
  // Every damaged copy must fail; all cases but the pointless line are Errors, and those name the
  // file's path.
  for (const Case& c : cases) {
    std::string b = good;
    c.damage(b);
    const TResult<TPlotFileImage> r = DecodePlotFile(b, "/runs/P.HPL");
    ASSERT_FALSE(r) << c.what;
    EXPECT_EQ(r.FailureKind(), c.kind) << c.what;
    EXPECT_NE(r.Error().find(c.says), std::string::npos) << c.what << ": " << r.Error();
    if (c.kind == TFailureKind::Error) {
      EXPECT_NE(r.Error().find("/runs/P.HPL"), std::string::npos) << c.what;
    }
  }
}

// Encoding yields no file for a plot without lines or with a value outside the Real6 range.
TEST(PlotFile, OnlyPlotsThatAFileHoldsAreWritten) {
  TPlotDef d = makeDef();
  d.Lines.clear();
  EXPECT_FALSE(EncodePlotFile("P", d));
  d = makeDef();
  d.Lines[1].Points[0].Y = 1e300; // beyond a Real6
  EXPECT_FALSE(EncodePlotFile("P", d));
  double v = 0;
  // Real6Value stores the nearest Real6 and returns whether the value fits.
  EXPECT_TRUE(Real6Value(0.1L, v));
  EXPECT_NE(v, 0.1); // the nearest Real6, 40 bits
  EXPECT_NEAR(v, 0.1, 1e-12);
}
