/*
 * Sets up the double-precision shortcut of TPixelMap and maps whole arrays of points with it. The
 * constructor decides whether the shortcut may be used and with what error bound. MapPoints runs X
 * and Y of each point through that shortcut in SSE2 lanes where available. If any value of the
 * batch was not provably exact, it maps the batch again through the per-value operator, which
 * itself falls back to ValueToPixel.
 */
#include "plots_tables/logic/Plotf_Curve.h"

#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qor {

TPixelMap::TPixelMap(const TAxisScale& axis) : axis_(&axis) {
  // Logarithmic axes and far-off origins leave fast_ false, so every value goes through
  // ValueToPixel.
  if (axis.Log || std::abs(axis.Origin) > 1000000) return;
  const long double range = axis.Max - axis.Min;
  const long double scale = axis.Span / range;
  // Equal limits give an infinite scale; such limits, or a zero span, leave the shortcut off.
  if (!std::isfinite(scale) || !std::isfinite(axis.Min) || scale == 0) return;
  min_ = static_cast<double>(axis.Min);
  scale_ = static_cast<double>(scale);
  origin_ = axis.Origin;
  // The double result differs from the extended one by the minimum's conversion and by a few
  // roundings relative to the pixel distance, which stays below kFarOff here.
  const long double minError = std::fabs(axis.Min - static_cast<long double>(min_));
  // The bound has three parts: the minimum's conversion error in pixels with a 1% margin, a
  // relative error of 2^-48 at the largest distance handled, and a tiny absolute floor.
  const long double bound =
      std::fabs(scale) * minError * 1.01L + kFarOff * 0x1p-48L + 1e-12L;
  tolerance_ = static_cast<double>(bound);
  // The shortcut is used only while the bound stays below a hundredth of a pixel.
  fast_ = tolerance_ < 0.01;
}

void MapPoints(const TPixelMap& px, const TPixelMap& py, const TPlotPoint* points,
               std::size_t n, TPlotPt* out) {
  static_assert(sizeof(TPlotPoint) == 2 * sizeof(double) && sizeof(TPlotPt) == 2 * sizeof(int));
  bool exact = px.fast_ && py.fast_;
#ifdef __SSE2__
  if (exact) {
    const auto pair = [](double x, double y) { return _mm_set_pd(y, x); };
    const __m128d min = pair(px.min_, py.min_), scale = pair(px.scale_, py.scale_);
    const __m128d origin = pair(px.origin_, py.origin_);
    const __m128d tolerance = pair(px.tolerance_, py.tolerance_);
    const __m128d rounder = _mm_set1_pd(TPixelMap::kRounder);
    const __m128d farOff = _mm_set1_pd(TPixelMap::kFarOff);
    const __m128d half = _mm_set1_pd(0.5), limit = _mm_set1_pd(TPixelMap::kLimit);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    // Every bit starts set, and a lane keeps its bits only while each of its values passes the
    // near test.
    __m128d all = _mm_castsi128_pd(_mm_set1_epi64x(-1));
    for (std::size_t i = 0; i < n; ++i) {
      const __m128d t = _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(&points[i].X), min), scale);
      const __m128d r = _mm_sub_pd(_mm_add_pd(t, rounder), rounder); // halves to even
      // The AND with magnitude clears the sign bit, giving |t - r|.
      const __m128d off = _mm_and_pd(_mm_sub_pd(t, r), magnitude);
      // A lane is near when |t| is within kFarOff and its distance from a half exceeds tolerance,
      // the same test as the scalar operator.
      const __m128d near = _mm_and_pd(_mm_cmple_pd(_mm_and_pd(t, magnitude), farOff),
                                      _mm_cmpgt_pd(_mm_sub_pd(half, off), tolerance));
      all = _mm_and_pd(all, near);
      // Failing lanes are zeroed; their output is overwritten when the batch is mapped again
      // below.
      const __m128d pixel = _mm_and_pd(_mm_add_pd(origin, r), near);
      // The conversion truncates, but r is already integral, so the clamped pixel is exact.
      const __m128i xy =
          _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(pixel, _mm_sub_pd(_mm_setzero_pd(), limit)),
                                      limit));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[i]), xy);
    }
    // Only when both lane bits remain set were all X and all Y values exact.
    exact = _mm_movemask_pd(all) == 3;
  }
#endif
  if (!exact)
    for (std::size_t i = 0; i < n; ++i) out[i] = {px(points[i].X), py(points[i].Y)};
}

} // namespace qor
