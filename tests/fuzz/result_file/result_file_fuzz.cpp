// Arbitrary bytes as a run's result file (".PLT"): the reader either refuses the file with a
// short message that names it, or gives a store within its limits: at most 25 columns, names
// and units of at most 20 characters, every column as many values as rows, each value one that
// a Real6 holds and within its column's limits; a note that names the file when it left out a
// last line cut short, which only a last line without its end can be. The autoscale of any
// choice of columns gives limits in order around the data and a tick count the axes can draw;
// a line made from the store holds the rows it names.
#include "platform/text/RealCodecs.h"
#include "plots_tables/logic/Plotsetu_Lines.h"
#include "plots_tables/logic/Plotsetu_Result.h"
#include "plots_tables/logic/Plotsetu_Scale.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace qor;

namespace {

void CheckScale(const TResultFile& f, const std::vector<int>& columns) {
  const TAutoscale a = ScaleMinMax(f, columns);
  if (!a.Scaled) return;
  long double low = 1E60L, high = -1E60L;
  for (int c : columns) {
    low = std::min<long double>(low, f.ColumnMin[std::size_t(c)]);
    high = std::max<long double>(high, f.ColumnMax[std::size_t(c)]);
  }
  QOR_FUZZ_CHECK(a.Min < a.Max);
  QOR_FUZZ_CHECK(a.Min <= low && a.Max >= high);
  QOR_FUZZ_CHECK(a.Ticks >= 3 && a.Ticks <= 10);
  QOR_FUZZ_CHECK(a.Digits >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const TResult<TResultRead> r = ParsePlt(bytes, "/runs/R.PLT");
  // A message stays a line or two, whatever the file holds.
  if (!r) {
    QOR_FUZZ_CHECK(!r.Error().empty() && r.Error().size() <= 160);
    QOR_FUZZ_CHECK(r.Error().find("/runs/R.PLT") != std::string::npos);
    return 0;
  }
  const TResultFile& f = r->file;
  QOR_FUZZ_CHECK(r->note.size() <= 160);
  // Only a last line without its end can be left out.
  if (!r->note.empty()) {
    QOR_FUZZ_CHECK(r->note.find("/runs/R.PLT") != std::string::npos);
    const std::string text = bytes.substr(0, bytes.find('\x1A'));
    QOR_FUZZ_CHECK(!text.empty() && text.back() != '\n');
  }
  QOR_FUZZ_CHECK(f.ColumnCount >= 0 && f.ColumnCount <= kMaxResultColumns);
  QOR_FUZZ_CHECK(f.DataRows >= 0);
  QOR_FUZZ_CHECK(!f.HasUnits || f.HasHeader);
  for (int k = 0; k < kMaxResultColumns; ++k) {
    const std::size_t c = std::size_t(k);
    QOR_FUZZ_CHECK(f.ColumnName[c].size() <= kResultNameCapacity);
    QOR_FUZZ_CHECK(f.ColumnUnit[c].size() <= kResultNameCapacity);
    if (k >= f.ColumnCount) {
      QOR_FUZZ_CHECK(f.ColumnValues[c].empty());
      continue;
    }
    QOR_FUZZ_CHECK(!f.ColumnName[c].empty());
    const std::vector<double>& values = f.ColumnValues[c];
    QOR_FUZZ_CHECK(values.size() == std::size_t(f.DataRows));
    for (const double v : values) {
      QOR_FUZZ_CHECK(v >= f.ColumnMin[c] && v <= f.ColumnMax[c]);
      const std::optional<Real6> six = Real6::from(v);
      QOR_FUZZ_CHECK(six && six->value() == v);
    }
  }
  if (f.ColumnCount == 0) return 0;

  std::vector<int> all;
  for (int k = 0; k < f.ColumnCount; ++k) {
    CheckScale(f, {k});
    all.push_back(k);
  }
  CheckScale(f, all);
  if (f.DataRows > 0) {
    const int y = f.ColumnCount - 1;
    const TPlotLine l = MakePlotLine(f, 0, y, 1, f.DataRows);
    QOR_FUZZ_CHECK(l.PointCount() == f.DataRows);
    QOR_FUZZ_CHECK(l.Points.back().Y == f.ColumnValues[std::size_t(y)].back());
  }
  return 0;
}
