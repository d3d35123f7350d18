/*
 * Writes a plot definition with its lines and points into the bytes of a plot file, and reads them
 * back from memory or directly from the file. The bytes are a caption, then a definition image,
 * then for each line its record followed by all its X values and then all its Y values as 6-byte
 * reals. EncodePlotFile builds the whole image in one string. Decoding goes through a PlotSource,
 * so DecodePlotFile and ReadPlotFile share one reader. That reader compares every count with the
 * bytes left before it allocates or reads.
 */
#include "plots_tables/logic/Plotf_File.h"

#include "platform/text/RealCodecs.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace qor {

namespace {

using Byte = std::uint8_t;

// Offsets in the definition image.
constexpr std::size_t kDefLineCount = 0, kDefXTitle = 260, kDefYTitle = 291, kDefXMin = 322,
                      kDefYMin = 332, kDefXMax = 342, kDefYMax = 352, kDefXGrid = 362,
                      kDefYGrid = 363, kDefXMinor = 364, kDefYMinor = 368, kDefXTicks = 372,
                      kDefYTicks = 376, kDefXLog = 380, kDefYLog = 381, kDefXFormat = 382,
                      kDefYFormat = 386, kDefLegend = 390, kDefLines = 392;
// Offsets in a line record.
constexpr std::size_t kLinePoints = 0, kLineRows = 4, kLineNo = 12, kLineXColumn = 16,
                      kLineYColumn = 20, kLineXName = 24, kLineYName = 45, kLineXUnit = 66,
                      kLineYUnit = 87, kLineFromRow = 116, kLineToRow = 120, kLineKind = 124,
                      kLineSymbol = 128, kLineColor = 132, kLineSmoothing = 136;
// The size in bytes of one encoded Real6; each point takes two, so 12 bytes.
constexpr std::size_t kRealSize = 6;

// A length byte beyond the capacity (a damaged file) takes the whole field, never more.
std::string getShortString(const Byte* p, std::size_t capacity) {
  // The first byte holds the stored length and the characters follow it.
  const std::size_t n = std::min<std::size_t>(p[0], capacity);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

// Integers are stored as the 32 little-endian bits of their two's-complement value.
void putInt(Byte* p, std::int32_t v) { putLE32(p, static_cast<std::uint32_t>(v)); }
std::int32_t getInt(const Byte* p) { return static_cast<std::int32_t>(getLE32(p)); }

void putExtended(Byte* p, long double v) {
  const ExtendedBytes b = encodeExtended(v);
  std::copy(b.begin(), b.end(), p);
}

// Only the Fixed byte and the 16-bit Digits are written; the byte between them stays as it was,
// which is zero in EncodePlotFile's fresh buffer.
void putFormat(Byte* p, const TNumberFormat& f) {
  p[0] = f.Fixed;
  putLE16(p + 2, static_cast<std::uint16_t>(f.Digits));
}

TNumberFormat getFormat(const Byte* p) {
  TNumberFormat f;
  f.Fixed = p[0];
  // Spare is not kept in the file and always reads as 0.
  f.Spare = 0;
  f.Digits = static_cast<std::int16_t>(getLE16(p + 2));
  return f;
}

void putLine(Byte* p, const TPlotLine& l) {
  // The count comes from the vector itself, so it always matches the points written after the
  // record.
  putInt(p + kLinePoints, l.PointCount());
  putInt(p + kLineRows, l.RowCount);
  putInt(p + kLineNo, l.LineNo);
  putInt(p + kLineXColumn, l.XColumn);
  putInt(p + kLineYColumn, l.YColumn);
  putShortString(p + kLineXName, l.XName, kPlotNameCapacity);
  putShortString(p + kLineYName, l.YName, kPlotNameCapacity);
  putShortString(p + kLineXUnit, l.XUnit, kPlotNameCapacity);
  putShortString(p + kLineYUnit, l.YUnit, kPlotNameCapacity);
  putInt(p + kLineFromRow, l.FromRow);
  putInt(p + kLineToRow, l.ToRow);
  putInt(p + kLineKind, l.Kind);
  putInt(p + kLineSymbol, l.Symbol);
  putInt(p + kLineColor, l.Color);
  p[kLineSmoothing] = l.Smoothing ? 1 : 0;
}

// Everything of a line record but its points.
void getLine(const Byte* p, TPlotLine& l) {
  // The point count is skipped here; decode reads and checks it and sizes Points itself.
  l.RowCount = getInt(p + kLineRows);
  l.LineNo = getInt(p + kLineNo);
  l.XColumn = getInt(p + kLineXColumn);
  l.YColumn = getInt(p + kLineYColumn);
  l.XName = getShortString(p + kLineXName, kPlotNameCapacity);
  l.YName = getShortString(p + kLineYName, kPlotNameCapacity);
  l.XUnit = getShortString(p + kLineXUnit, kPlotNameCapacity);
  l.YUnit = getShortString(p + kLineYUnit, kPlotNameCapacity);
  l.FromRow = getInt(p + kLineFromRow);
  l.ToRow = getInt(p + kLineToRow);
  l.Kind = getInt(p + kLineKind);
  l.Symbol = getInt(p + kLineSymbol);
  l.Color = getInt(p + kLineColor);
  l.Smoothing = p[kLineSmoothing] != 0;
}

using TPlotRead = TResult<TPlotFileImage>;

// Builds the message for contents that are refused, naming the file and the reason.
TPlotRead damaged(const std::string& fileName, const std::string& reason) {
  return TPlotRead::Failure("The plot file " + fileName + " cannot be opened: " + reason + ".");
}

// This is a warning, not damage; it serves both for a line without points and for an allocation
// that throws.
TPlotRead noPoints() {
  return TPlotRead::Failure("Insufficient memory available for opening the plot",
                            TFailureKind::Warning);
}

std::string num(long long n) { return IntToShortStr(n); }

} // namespace

// Returns nullopt when the line count is outside 1 to kMaxPlotLines or when encodeReal6 refuses
// any coordinate; no partial image is returned.
std::optional<std::string> EncodePlotFile(const std::string& caption, const TPlotDef& def) {
  if (def.LineCount() < 1 || def.LineCount() > kMaxPlotLines) return std::nullopt;
  std::size_t size = kPlotHeaderSize;
  // For example, one line of 3 points needs kPlotHeaderSize + kPlotLineSize + 36 bytes.
  for (const TPlotLine& l : def.Lines) size += kPlotLineSize + 2 * kRealSize * l.Points.size();
  std::string out(size, '\0');
  Byte* b = reinterpret_cast<Byte*>(out.data());

  // The caption field is kPlotCaptionSize bytes including its length byte, so it holds one
  // character fewer.
  putShortString(b, caption, kPlotCaptionSize - 1);
  Byte* d = b + kPlotCaptionSize;
  putInt(d + kDefLineCount, def.LineCount());
  putShortString(d + kDefXTitle, def.XTitle, kPlotTitleCapacity);
  putShortString(d + kDefYTitle, def.YTitle, kPlotTitleCapacity);
  putExtended(d + kDefXMin, def.XMin);
  putExtended(d + kDefYMin, def.YMin);
  putExtended(d + kDefXMax, def.XMax);
  putExtended(d + kDefYMax, def.YMax);
  d[kDefXGrid] = def.XGrid ? 1 : 0;
  d[kDefYGrid] = def.YGrid ? 1 : 0;
  putInt(d + kDefXMinor, def.XMinorTicks);
  putInt(d + kDefYMinor, def.YMinorTicks);
  putInt(d + kDefXTicks, def.XTicks);
  putInt(d + kDefYTicks, def.YTicks);
  d[kDefXLog] = def.XLog ? 1 : 0;
  d[kDefYLog] = def.YLog ? 1 : 0;
  putFormat(d + kDefXFormat, def.XFormat);
  putFormat(d + kDefYFormat, def.YFormat);
  d[kDefLegend] = def.Legend ? 1 : 0;
  // The definition image also keeps a copy of every line record; decode reads line records only
  // from after the header.
  for (std::size_t i = 0; i < def.Lines.size(); ++i) putLine(d + kDefLines + i * kPlotLineSize, def.Lines[i]);

  Byte* p = b + kPlotHeaderSize;
  for (const TPlotLine& l : def.Lines) {
    putLine(p, l);
    p += kPlotLineSize;
    // All X values of a line come first, then all its Y values, the order readPoints expects.
    for (int axis = 0; axis < 2; ++axis) {
      for (const TPlotPoint& pt : l.Points) {
        const std::optional<Real6Bytes> r = encodeReal6(axis == 0 ? pt.X : pt.Y);
        // A coordinate outside Real6's range abandons the whole encoding.
        if (!r) return std::nullopt;
        std::copy(r->begin(), r->end(), p);
        p += kRealSize;
      }
    }
  }
  return out;
}

namespace {

// Where the reader takes a plot file's bytes from: memory, or the file itself by position.
class PlotSource {
public:
  virtual ~PlotSource() = default;
  // The total number of bytes available; decode bounds every read by it.
  virtual std::uint64_t Size() const = 0;
  // Exactly n bytes at offset into out; false when they cannot be read.
  virtual bool Read(std::uint64_t offset, Byte* out, std::size_t n) const = 0;
};

class MemorySource : public PlotSource {
public:
  // Only a view: the caller's bytes must outlive the source, which in DecodePlotFile lasts for the
  // one decode call.
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool Read(std::uint64_t offset, Byte* out, std::size_t n) const override {
    // There is no range check here; decode compares every offset and length with Size before
    // reading.
    std::copy_n(bytes_.data() + offset, n, reinterpret_cast<char*>(out));
    return true;
  }

private:
  std::string_view bytes_;
};

class FileSource : public PlotSource {
public:
  // Holds a reference; ReadPlotFile keeps the file open for the whole decode call.
  explicit FileSource(const ByteFile& file) : file_(file) {}
  std::uint64_t Size() const override { return file_.size(); }
  bool Read(std::uint64_t offset, Byte* out, std::size_t n) const override {
    return file_.read(offset, out, n);
  }

private:
  const ByteFile& file_;
};

TPlotRead unreadable(const std::string& fileName) {
  return TPlotRead::Failure("The plot file " + fileName + " cannot be read.");
}

// The X values at offset, then the Y values, of a line's points, read in pieces: the only
// memory the points take is their own.
bool readPoints(const PlotSource& source, std::uint64_t offset, std::vector<TPlotPoint>& points) {
  // Points are decoded 4096 at a time, so the stack buffer is 4096 * 6 = 24576 bytes however long
  // the line is.
  constexpr std::size_t kPiece = 4096;
  Byte piece[kPiece * kRealSize];
  // The Y values start right after the line's X values: for 10 points at offset o, they begin at o
  // + 60.
  const std::uint64_t yOffset = offset + kRealSize * points.size();
  for (std::size_t from = 0; from < points.size(); from += kPiece) {
    const std::size_t n = std::min(kPiece, points.size() - from);
    // Each piece reads the same index range, first from the X block and then from the Y block.
    if (!source.Read(offset + kRealSize * from, piece, n * kRealSize)) return false;
    for (std::size_t k = 0; k < n; ++k) points[from + k].X = decodeReal6(piece + k * kRealSize);
    if (!source.Read(yOffset + kRealSize * from, piece, n * kRealSize)) return false;
    for (std::size_t k = 0; k < n; ++k) points[from + k].Y = decodeReal6(piece + k * kRealSize);
  }
  return true;
}

// Each count is checked against the size before anything is taken for what it counts, so a
// damaged file never leads to a large allocation or a read beyond its end, and the points
// are the one large allocation.
TPlotRead decode(const PlotSource& source, const std::string& fileName) {
  const std::uint64_t size = source.Size();
  // A file shorter than the caption and definition together is refused before anything is read.
  if (size < kPlotHeaderSize)
    return damaged(fileName, "it holds " + num(static_cast<long long>(size)) +
                                 " bytes, fewer than the " + num(kPlotHeaderSize) +
                                 " of a plot's caption and definition");
  Byte head[kPlotHeaderSize];
  if (!source.Read(0, head, kPlotHeaderSize)) return unreadable(fileName);
  TPlotFileImage r;
  r.Caption = getShortString(head, kPlotCaptionSize - 1);
  const Byte* d = head + kPlotCaptionSize;
  // The count is checked before def.Lines is sized, so a damaged count never causes an allocation.
  const std::int32_t count = getInt(d + kDefLineCount);
  if (count < 1 || count > kMaxPlotLines)
    return damaged(fileName, "it names " + num(count) + " plot lines, and a plot has 1 to " +
                                 num(kMaxPlotLines));
  TPlotDef& def = r.Def;
  def.XTitle = getShortString(d + kDefXTitle, kPlotTitleCapacity);
  def.YTitle = getShortString(d + kDefYTitle, kPlotTitleCapacity);
  def.XMin = decodeExtended(d + kDefXMin);
  def.YMin = decodeExtended(d + kDefYMin);
  def.XMax = decodeExtended(d + kDefXMax);
  def.YMax = decodeExtended(d + kDefYMax);
  def.XGrid = d[kDefXGrid] != 0;
  def.YGrid = d[kDefYGrid] != 0;
  def.XMinorTicks = getInt(d + kDefXMinor);
  def.YMinorTicks = getInt(d + kDefYMinor);
  def.XTicks = getInt(d + kDefXTicks);
  def.YTicks = getInt(d + kDefYTicks);
  def.XLog = d[kDefXLog] != 0;
  def.YLog = d[kDefYLog] != 0;
  def.XFormat = getFormat(d + kDefXFormat);
  def.YFormat = getFormat(d + kDefYFormat);
  def.Legend = d[kDefLegend] != 0;

  // at is the offset of the next line record; each line moves it past its record and 12 bytes per
  // point.
  std::uint64_t at = kPlotHeaderSize;
  try {
    def.Lines.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i) {
      // size - at cannot underflow, because at only ever moves past bytes that size was shown to
      // contain.
      if (size - at < kPlotLineSize)
        return damaged(fileName, "it ends inside the record of line " + num(i));
      Byte rec[kPlotLineSize];
      if (!source.Read(at, rec, kPlotLineSize)) return unreadable(fileName);
      at += kPlotLineSize;
      const std::int32_t n = getInt(rec + kLinePoints);
      // A negative count is damage, while zero takes the warning below.
      if (n < 0) return damaged(fileName, "line " + num(i) + " names " + num(n) + " points");
      // A line without points ends the whole read with the same warning as a failed allocation.
      if (n == 0) return noPoints();
      // n is at most 2^31 - 1, so 12 * n cannot overflow 64 bits; for example, 1000 points need
      // 12000 bytes.
      const std::uint64_t need = 2 * kRealSize * static_cast<std::uint64_t>(n);
      if (size - at < need)
        return damaged(fileName, "it ends inside the " + num(n) + " points of line " + num(i));
      TPlotLine& line = def.Lines[static_cast<std::size_t>(i - 1)];
      // The record is copied into the line only after its points are known to fit in the file.
      getLine(rec, line);
      // This is the only allocation that grows with the file's contents, made once the bytes it
      // needs are known to exist.
      line.Points.resize(static_cast<std::size_t>(n));
      if (!readPoints(source, at, line.Points)) return unreadable(fileName);
      at += need;
    }
  } catch (const std::bad_alloc&) {
    return noPoints();
  }
  // Files of the old program may carry padding after the last line's points: the counts
  // bound what is read, and whatever follows is left alone.
  return r;
}

} // namespace

// Decodes bytes already in memory; fileName appears only in messages.
TPlotRead DecodePlotFile(std::string_view bytes, const std::string& fileName) {
  return decode(MemorySource(bytes), fileName);
}

TPlotRead ReadPlotFile(const std::string& path) {
  const ByteFile file(path);
  // A file that cannot be opened gets the same message as one that cannot be read.
  if (!file.isOpen()) return unreadable(path);
  return decode(FileSource(file), path);
}

} // namespace qor
