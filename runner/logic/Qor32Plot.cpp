#include "runner/logic/Qor32Plot.h"

#include "runner/logic/Qor32Format.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace qor {

namespace {

constexpr long double kFarPixels = 1.0E6L;

// A limit or time from the kernel: kept as it is when finite and within the Real6 range.
double LimitValue(double v) {
  if (std::isnan(v)) return 0;
  static const double m = static_cast<double>(real6Max());
  return std::clamp(v, -m, m);
}

std::int32_t ToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A text of at most n characters from a kernel buffer; a NUL ends it early.
std::string FixedText(const char* p, std::size_t n) {
  std::size_t len = 0;
  while (len < n && p[len] != '\0') ++len;
  return std::string(p, len);
}

// Trailing blanks go, but the first character always stays.
std::string TitleText(const char* p) {
  std::string s = FixedText(p, 50);
  while (s.size() > 1 && s.back() == ' ') s.pop_back();
  return s;
}

} // namespace

Real6 ToReal6(double v) {
  // A value within the range encodes as it is, as it does after the clamp.
  if (auto r = Real6::fromDouble(v)) return *r;
  if (auto r = Real6::fromDouble(LimitValue(v))) return *r;
  return {};  // the clamp keeps every value encodable; zero is the harmless fallback
}

double Real6Value(double v) { return ToReal6(v).value(); }

namespace {

// What ToReal6(v).value() gives, for a v whose magnitude lies well inside the Real6 range:
// the 52 fraction bits rounded to 39, ties to even (a carry runs on into the exponent); none
// for any other v.
std::optional<double> Real6Rounded(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int exponent = static_cast<int>(bits >> 52 & 0x7FF) - 1023;
  if (exponent < -120 || exponent > 120) return std::nullopt;  // zero and not-finite values too
  const std::uint64_t rounded = (bits + 0xFFF + (bits >> 13 & 1)) & ~std::uint64_t{0x1FFF};
  return std::bit_cast<double>(rounded);
}

// Adds at once the steps that need no rounding: while a positive time stays below the next
// power of two, its Real6 resolution is the same, and a positive step that it divides adds
// exactly (the sums have 40 significant bits at most, so the double and the extended sum are
// the same value, and storing it as a Real6 changes nothing). Returns the steps added to t, and
// sets recheck to the time below which asking again adds nothing more: the answer stays the same
// while t stays below that power of two, so the steps of a run whose step the resolution does not
// divide (0.1 h) ask once for each power of two instead of at every step.
std::int64_t UnroundedSteps(double& t, double by, std::int64_t steps, double& recheck) {
  recheck = t;  // below a time that is not positive, every step asks again
  if (!(t > 0 && by > 0)) return 0;
  int e = 0;
  std::frexp(t, &e);  // t lies in [2^(e-1), 2^e)
  const double top = std::ldexp(1.0, e);
  recheck = top;
  if (e < -100 || e > 100) return 0;
  if (std::fmod(by, std::ldexp(1.0, e - 40)) != 0) return 0;
  std::int64_t m = std::min<std::int64_t>(steps, static_cast<std::int64_t>((top - t) / by));
  // The quotient may be one off either way: every added sum must stay below top.
  while (m > 0 && t + static_cast<double>(m) * by >= top) --m;
  while (m < steps && t + static_cast<double>(m + 1) * by < top) ++m;
  t += static_cast<double>(m) * by;
  return m;
}

} // namespace

Real6 AdvancedTime(Real6 time, Real6 step, std::int64_t steps) {
  const double by = step.value();
  const long double byExtended = by;
  double t = time.value();
  double recheck = t;
  for (; steps > 0; --steps) {
    if (!(t < recheck)) {
      steps -= UnroundedSteps(t, by, steps, recheck);
      if (steps == 0) break;
    }
    // A sum that a double holds exactly is the extended sum (error-free: the rounding error of
    // the double sum is 0); only other sums need the slower extended addition.
    double sum = t + by;
    const double big = std::abs(t) >= std::abs(by) ? t : by, small = big == t ? by : t;
    if (small - (sum - big) != 0)
      sum = static_cast<double>(static_cast<long double>(t) + byExtended);
    const auto next = Real6Rounded(sum);
    if (!next) break;
    t = *next;
  }
  time = ToReal6(t);  // t is a Real6 value: exact
  for (; steps > 0; --steps)
    time = ToReal6(static_cast<double>(static_cast<long double>(time.value()) + by));
  return time;
}

std::int32_t RoundCount(double v, std::int32_t lo, std::int32_t hi) {
  if (std::isnan(v)) return lo;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(Round(v), lo, hi));
}

TPaging ComputePaging(std::int32_t stepTotal, double timeStart, double timeEnd, double pagesSlot) {
  TPaging p;
  std::int64_t pages = std::isnan(pagesSlot) ? 0 : Round(pagesSlot);
  if (pages == -1)
    pages = Round((static_cast<long double>(timeEnd) - timeStart) * (1.0L / 720.0L));
  p.PageCount = ToInt32(std::max<std::int64_t>(pages, 1));
  const std::int64_t steps =
      Round((static_cast<long double>(stepTotal) - 1) / p.PageCount);
  p.StepsPerPage = ToInt32(std::max<std::int64_t>(steps, 1));
  p.StepsPerPoint = ToInt32((static_cast<std::int64_t>(p.StepsPerPage) + MaxPoints - 1) / MaxPoints);
  p.PointsPerPage = std::max(1, p.StepsPerPage / p.StepsPerPoint);
  return p;
}

bool CornerWiden(TAxis& axis, int corner) {
  if (corner < 1 || corner > 4) return false;
  const double step = (axis.Max - axis.Min) / axis.Divisions;
  const bool top = corner == 1 || corner == 3;
  const double moved = top ? axis.Max + step : axis.Min - step;
  if (!std::isfinite(moved)) return false;
  (top ? axis.Max : axis.Min) = moved;
  axis.Divisions += 1;
  return true;
}

bool CornerNarrow(TAxis& axis, int corner) {
  if (corner < 1 || corner > 4 || axis.Divisions <= 1) return false;
  const double step = (axis.Max - axis.Min) / axis.Divisions;
  const bool top = corner == 1 || corner == 3;
  const double moved = top ? axis.Max - step : axis.Min + step;
  if (!std::isfinite(moved)) return false;
  (top ? axis.Max : axis.Min) = moved;
  axis.Divisions -= 1;
  return true;
}

void TLivePlot::Init(std::int32_t stepTotal, const double* runParams, const double* plotValues,
                     const char* plotLabels, const char* axisTitles) {
  NextStep = 2;
  PauseAtPage = runParams[16] >= 1.0;
  Paging = ComputePaging(stepTotal, runParams[0], runParams[1], runParams[14]);
  PageNo = 1;
  PointIndex = 1;
  for (int k = 0; k < 20; ++k) CurveColor[static_cast<std::size_t>(k)] = CurveColorOf(k + 1);
  for (int a = 0; a < 2; ++a) {
    TAxis& axis = Axes[static_cast<std::size_t>(a)];
    axis = TAxis{};
    axis.CurveCount = RoundCount(runParams[5 + a], 0, MaxCurves);
    axis.Min = LimitValue(runParams[7 + 2 * a]);
    axis.Max = LimitValue(runParams[8 + 2 * a]);
    axis.Divisions = 5;
    for (int j = 0; j < axis.CurveCount; ++j) {
      const auto k = static_cast<std::size_t>(VariableIndex(a, j));
      const auto sj = static_cast<std::size_t>(j);
      axis.Points[sj].assign(PointCapacity + 1, Real6{});
      axis.Points[sj][1] = ToReal6(plotValues[k]);
      axis.Labels[sj] = FixedText(plotLabels + 8 * k, 8);
      axis.Visible[sj] = true;
      axis.Pens[sj] = CurveColor[k];
    }
  }
  TimeStart = LimitValue(runParams[0]);
  TimeEnd = LimitValue(runParams[1]);
  TimeDivisions = RoundCount(runParams[15], 1, MaxTimeDivisions);
  Title1 = TitleText(axisTitles);
  Title2 = TitleText(axisTitles + 50);
}

bool TLivePlot::StorePoint(const double* plotValues) {
  if (PointIndex >= PointCapacity) return false;
  PointIndex += 1;
  for (int a = 0; a < 2; ++a) {
    TAxis& axis = Axes[static_cast<std::size_t>(a)];
    for (int j = 0; j < axis.CurveCount; ++j)
      axis.Points[static_cast<std::size_t>(j)][static_cast<std::size_t>(PointIndex)] =
          ToReal6(plotValues[VariableIndex(a, j)]);
  }
  return true;
}

void TLivePlot::NewPage() {
  for (TAxis& axis : Axes)
    for (int j = 0; j < axis.CurveCount; ++j) {
      auto& pts = axis.Points[static_cast<std::size_t>(j)];
      pts[1] = pts[static_cast<std::size_t>(PointIndex)];
    }
  PointIndex = 1;
  PageNo += 1;
}

std::int64_t RefreshIntervalMs(std::int64_t dirtyPixels, std::int64_t canvasPixels) {
  constexpr std::int64_t kFrameMs = 16, kWholeCanvasMs = 50;
  if (canvasPixels <= 0) return kFrameMs;
  return std::max(kFrameMs, kWholeCanvasMs * std::min(dirtyPixels, canvasPixels) / canvasPixels);
}

std::int32_t PointX(std::int32_t left, std::int32_t width, std::int32_t p,
                    std::int32_t pointsPerPage) {
  const long double off = static_cast<long double>(p - 1) / pointsPerPage * width;
  return left + ToInt32(Trunc(std::clamp(off, -kFarPixels, kFarPixels)));
}

std::int32_t ValueY(std::int32_t bottom, std::int32_t height, double v, double min, double max) {
  const long double span = static_cast<long double>(max) - min;
  long double off = 0;
  if (span != 0 && std::isfinite(span) && std::isfinite(v))
    off = (static_cast<long double>(v) - min) / span * height;
  return bottom - ToInt32(Trunc(std::clamp(off, -kFarPixels, kFarPixels)));
}

std::int32_t TickOffset(std::int64_t t, std::int32_t length, std::int64_t divisions) {
  if (divisions < 1) return 0;
  return ToInt32(Round(static_cast<long double>(t) * length / divisions));
}

std::int32_t PointAtX(const std::vector<std::int32_t>& pointX, std::int32_t pointIndex,
                      std::int32_t x, std::int32_t plotRight) {
  if (x >= plotRight) return pointIndex;
  for (std::int32_t i = 1; i <= pointIndex; ++i)
    if (pointX[static_cast<std::size_t>(i)] >= x) return i;
  return pointIndex;
}

bool ZoomDragQualifies(std::int32_t startX, std::int32_t startY, std::int32_t endX,
                       std::int32_t endY, std::int32_t drawnWidth) {
  return endX - startX > 10 && endY - startY > 10 && drawnWidth > 10;
}

bool SelectZoom(TLivePlot& plot, const std::vector<std::int32_t>& pointX, const TRect& plotRect,
                std::int32_t startX, std::int32_t startY, std::int32_t endX, std::int32_t endY) {
  const std::int32_t last = plot.PointIndex;
  const auto px = [&](std::int32_t i) { return pointX[static_cast<std::size_t>(i)]; };
  std::int32_t first = 1;
  while (first < last && px(first) < startX) ++first;
  std::int32_t zl = last;
  while (zl > first && px(zl) > endX) --zl;
  plot.ZoomFirst = first;
  plot.ZoomLast = zl;

  const std::int32_t width = std::max(1, plotRect.Right - plotRect.Left);
  const std::int32_t height = std::max(1, plotRect.Bottom - plotRect.Top);
  const long double pd = plot.PageSpan();
  const long double start = plot.PageStart();
  plot.ZoomTimeMax = Real6Value(static_cast<double>(start + pd / width * (px(zl) - plotRect.Left)));
  plot.ZoomTimeMin = Real6Value(static_cast<double>(start + pd / width * (px(first) - plotRect.Left)));

  const std::int32_t lo = std::max(0, plotRect.Bottom - endY);
  const std::int32_t hi = std::min(height, plotRect.Bottom - startY);
  for (TAxis& axis : plot.Axes) {
    const long double perPixel = (static_cast<long double>(axis.Max) - axis.Min) / height;
    axis.ZoomMin = Real6Value(static_cast<double>(axis.Min + perPixel * lo));
    axis.ZoomMax = Real6Value(static_cast<double>(axis.Min + perPixel * hi));
  }
  return zl - first > 2;
}

} // namespace qor
