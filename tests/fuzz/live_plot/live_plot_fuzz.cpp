// Arbitrary bytes as the buffers that the kernel library fills for the runner (its run
// parameters, plot values, curve labels and axis titles), and as the values of the steps that
// follow: the live plot takes them within its limits whatever they hold. Its counts stay within
// their ranges and every curve's value comes from one of the twenty slots; labels and titles
// stay within their fields; a page holds its points; limits, times and stored values are finite
// numbers, and every pixel position, tick and corner click stays within reach of the plot.
//
// Input: the run parameters (20 doubles), the plot values of the initialise call (20 doubles),
// the labels (160 bytes) and the titles (100 bytes), as the buffers hold them; each further 160
// bytes are the plot values of one step. Missing bytes are zeros.
#include "runner/logic/Prog32U.h"
#include "runner/logic/Qor32Plot.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace qor;

namespace {

constexpr std::size_t kValuesSize = kPlotValueCount * sizeof(double);
constexpr long double kFar = 1.0E6L;  // the farthest a position may lie outside the plot

bool Within(std::int32_t v, std::int32_t from, std::int32_t to) {
  return v >= from - kFar && v <= to + kFar;
}

void CheckAxes(const TLivePlot& plot) {
  for (const TAxis& axis : plot.Axes) {
    QOR_FUZZ_CHECK(axis.CurveCount >= 0 && axis.CurveCount <= MaxCurves);
    QOR_FUZZ_CHECK(std::isfinite(axis.Min) && std::isfinite(axis.Max));
    QOR_FUZZ_CHECK(axis.Divisions >= 1);
    for (int t = 0; t <= axis.Divisions; ++t) {
      const std::int32_t tick = TickOffset(t, 300, axis.Divisions);
      QOR_FUZZ_CHECK(tick >= 0 && tick <= 300);
    }
    for (int j = 0; j < axis.CurveCount; ++j)
      for (std::int32_t p = 1; p <= plot.PointIndex; ++p) {
        const double v = axis.Point(j, p);
        QOR_FUZZ_CHECK(std::isfinite(v));
        QOR_FUZZ_CHECK(Within(ValueY(400, 300, v, axis.Min, axis.Max), 100, 400));
      }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<double, kRunParamCount> params{};
  std::array<double, kPlotValueCount> values{};
  std::array<char, kPlotLabelsSize> labels{};
  std::array<char, kAxisTitlesSize> titles{};
  std::size_t at = 0;
  const auto take = [&](void* to, std::size_t n) {
    const std::size_t have = at < size ? std::min(n, size - at) : 0;
    if (have > 0) std::memcpy(to, data + at, have);
    at += n;
  };
  take(params.data(), sizeof params);
  take(values.data(), sizeof values);
  take(labels.data(), sizeof labels);
  take(titles.data(), sizeof titles);

  // The run's counts are the runner's own; a run it would refuse is never plotted.
  const auto total = StepTotalOf(params[rpStartTime], params[rpStopTime], params[rpTimeStep]);
  if (!total) return 0;

  TLivePlot plot;
  plot.Init(*total, params.data(), values.data(), labels.data(), titles.data());
  const TPaging& paging = plot.Paging;
  QOR_FUZZ_CHECK(paging.PageCount >= 1 && paging.StepsPerPage >= 1 && paging.StepsPerPoint >= 1);
  QOR_FUZZ_CHECK(paging.PointsPerPage >= 1 && paging.PointsPerPage <= MaxPoints);
  QOR_FUZZ_CHECK(plot.Axes[0].CurveCount + plot.Axes[1].CurveCount <= kPlotValueCount);
  for (int a = 0; a < 2; ++a)
    for (int j = 0; j < plot.Axes[std::size_t(a)].CurveCount; ++j) {
      const std::int32_t k = plot.VariableIndex(a, j);
      QOR_FUZZ_CHECK(k >= 0 && k < kPlotValueCount);
      const std::string& label = plot.Axes[std::size_t(a)].Labels[std::size_t(j)];
      QOR_FUZZ_CHECK(label.size() <= std::size_t(kPlotLabelLength));
      QOR_FUZZ_CHECK(label.find('\0') == std::string::npos);
      QOR_FUZZ_CHECK(label == std::string(labels.data() + k * kPlotLabelLength, label.size()));
      QOR_FUZZ_CHECK(plot.Axes[std::size_t(a)].Points[std::size_t(j)].size() >
                     std::size_t(PointCapacity));
    }
  for (const std::string* title : {&plot.Title1, &plot.Title2}) {
    QOR_FUZZ_CHECK(title->size() <= std::size_t(kAxisTitleLength));
    QOR_FUZZ_CHECK(title->find('\0') == std::string::npos);
  }
  QOR_FUZZ_CHECK(std::isfinite(plot.TimeStart) && std::isfinite(plot.TimeEnd));
  QOR_FUZZ_CHECK(plot.TimeDivisions >= 1 && plot.TimeDivisions <= MaxTimeDivisions);

  // The steps that follow: a point where one is due, a new page where the page is full.
  const std::int32_t steps = std::min<std::int32_t>(*total, 3000);
  std::int32_t stepCount = 1;
  for (std::int32_t i = 1; i <= steps; ++i) {
    if (plot.PageFull(stepCount)) {
      plot.NewPage();
      stepCount = 1;
      QOR_FUZZ_CHECK(plot.PointIndex == 1);
    }
    ++stepCount;
    if (at + kValuesSize <= size) take(values.data(), kValuesSize);
    if (plot.PointDue(i)) QOR_FUZZ_CHECK(plot.StorePoint(values.data()));
    QOR_FUZZ_CHECK(plot.PointIndex <= PointCapacity);
  }
  CheckAxes(plot);
  QOR_FUZZ_CHECK(std::isfinite(plot.PageStart()) && std::isfinite(plot.PageEnd()));
  for (std::int32_t p = 1; p <= plot.PointIndex; ++p) {
    QOR_FUZZ_CHECK(std::isfinite(plot.PointTime(p)));
    QOR_FUZZ_CHECK(Within(PointX(50, 600, p, paging.PointsPerPage), 50, 650));
  }

  // Corner clicks on both axes, as many as the input's last byte says.
  const int clicks = size > 0 ? data[size - 1] % 64 : 0;
  for (int c = 0; c < clicks; ++c) {
    TAxis& axis = plot.Axes[std::size_t(c % 2)];
    const int corner = c % 4 + 1;
    if ((c / 4) % 2 == 0)
      CornerWiden(axis, corner);
    else
      CornerNarrow(axis, corner);
  }
  CheckAxes(plot);
  return 0;
}
