// Arbitrary bytes as a plot file (".HPL"): the reader takes only a file whose counts fit within
// its size (what follows the last line is passed over), its texts stay within their fields, and what it read writes back to the same bytes'
// meaning; a refused file is named in its message; read from a file it reads the same. What the drawing computes from a read plot
// stays bounded: the ticks of both axes end within their limits, and every point's pixel and
// every piece of its curve lie within the pixel range.
#include "plots_tables/logic/Plotf_Axis.h"
#include "plots_tables/logic/Plotf_Curve.h"
#include "plots_tables/logic/Plotf_File.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>

using namespace qor;

namespace {

class CheckedSink : public TLineSink {
public:
  void Line(int x0, int y0, int x1, int y1) override {
    for (int v : {x0, y0, x1, y1}) QOR_FUZZ_CHECK(v >= -kPixelLimit && v <= kPixelLimit);
    ++lines;
  }
  long lines = 0;
};

void CheckTicks(const TAxisScale& axis, const TNumberFormat& format) {
  long double previous = axis.Min;
  for (int index = 1;; ++index) {
    const TTick t = NextTick(axis, index, previous);
    if (t.Labelled) QOR_FUZZ_CHECK(TickLabel(t.Value, format.Fixed == 1, format.Digits).size() <= 255);
    QOR_FUZZ_CHECK(t.Pixel >= -kPixelLimit && t.Pixel <= kPixelLimit);
    previous = t.Value;
    if (t.Last) break;
    QOR_FUZZ_CHECK(index < (axis.Log ? kMaxLogTicks : kMaxTickIntervals + 1));
  }
}

void CheckDrawing(const TPlotDef& def) {
  const TAxisScale x = MakeAxisScale(def.XMin, def.XMax, def.XLog, def.XTicks, 100, 300);
  const TAxisScale y = MakeAxisScale(def.YMin, def.YMax, def.YLog, def.YTicks, 225, -205);
  CheckTicks(x, def.XFormat);
  CheckTicks(y, def.YFormat);
  const TPixelMap px(x), py(y);
  for (const TPlotLine& l : def.Lines) {
    CheckedSink sink;
    TCurveReducer curve(sink, true);
    for (const TPlotPoint& p : l.Points) {
      const int a = px(p.X), b = py(p.Y);
      QOR_FUZZ_CHECK(a == ValueToPixel(x, p.X) && b == ValueToPixel(y, p.Y));
      curve.Add(a, b);
    }
    curve.Finish();
    QOR_FUZZ_CHECK(sink.lines <= 2 * static_cast<long>(l.Points.size()));
  }
}

// Read from a file, piece by piece, a plot file reads as from its bytes.
void CheckSameAsFromTheFile(const std::string& bytes, const TResult<TPlotFileImage>& r) {
  const std::string path = qorfuzz::WriteFile(qorfuzz::ScratchDir() + "/P.HPL", bytes);
  const TResult<TPlotFileImage> f = ReadPlotFile(path);
  QOR_FUZZ_CHECK(bool(f) == bool(r) && f.FailureKind() == r.FailureKind());
  QOR_FUZZ_CHECK(f.Error() == DecodePlotFile(bytes, path).Error());
  if (!r) return;
  QOR_FUZZ_CHECK(f->Caption == r->Caption);
  QOR_FUZZ_CHECK(EncodePlotFile(f->Caption, f->Def) == EncodePlotFile(r->Caption, r->Def));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const TResult<TPlotFileImage> r = DecodePlotFile(bytes, "/runs/P.HPL");
  CheckSameAsFromTheFile(bytes, r);
  if (!r) {
    if (r.FailureKind() == TFailureKind::Warning)
      QOR_FUZZ_CHECK(r.Error() == "Insufficient memory available for opening the plot");
    else
      QOR_FUZZ_CHECK(r.Error().find("/runs/P.HPL") != std::string::npos);
    return 0;
  }

  const TPlotDef& d = r->Def;
  QOR_FUZZ_CHECK(r->Caption.size() <= 255);
  QOR_FUZZ_CHECK(d.LineCount() >= 1 && d.LineCount() <= kMaxPlotLines);
  QOR_FUZZ_CHECK(d.XTitle.size() <= kPlotTitleCapacity && d.YTitle.size() <= kPlotTitleCapacity);
  std::size_t expected = kPlotHeaderSize;
  for (const TPlotLine& l : d.Lines) {
    QOR_FUZZ_CHECK(l.PointCount() >= 1);
    for (const std::string* t : {&l.XName, &l.YName, &l.XUnit, &l.YUnit})
      QOR_FUZZ_CHECK(t->size() <= kPlotNameCapacity);
    expected += kPlotLineSize + 12 * l.Points.size();
  }
  QOR_FUZZ_CHECK(expected <= size);

  // Written back, the file holds the plot without what followed it and reads as the same plot;
  // written again, the same bytes.
  const auto written = EncodePlotFile(r->Caption, d);
  QOR_FUZZ_CHECK(written && written->size() == expected);
  const TResult<TPlotFileImage> again = DecodePlotFile(*written, "/runs/P.HPL");
  QOR_FUZZ_CHECK(again && again->Caption == r->Caption);
  const auto rewritten = EncodePlotFile(again->Caption, again->Def);
  QOR_FUZZ_CHECK(rewritten && *rewritten == *written);

  CheckDrawing(d);
  return 0;
}
