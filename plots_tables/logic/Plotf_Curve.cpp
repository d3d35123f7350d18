#include "plots_tables/logic/Plotf_Curve.h"

#include <cmath>

namespace qor {

TPixelMap::TPixelMap(const TAxisScale& axis) : axis_(&axis) {
  if (axis.Log || std::abs(axis.Origin) > 1000000) return;
  const long double range = axis.Max - axis.Min;
  const long double scale = axis.Span / range;
  if (!std::isfinite(scale) || !std::isfinite(axis.Min) || scale == 0) return;
  min_ = static_cast<double>(axis.Min);
  scale_ = static_cast<double>(scale);
  origin_ = axis.Origin;
  // The double result differs from the extended one by the minimum's conversion and by a few
  // roundings relative to the pixel distance, which stays below kFarOff here.
  const long double minError = std::fabs(axis.Min - static_cast<long double>(min_));
  const long double bound =
      std::fabs(scale) * minError * 1.01L + kFarOff * 0x1p-48L + 1e-12L;
  tolerance_ = static_cast<double>(bound);
  fast_ = tolerance_ < 0.01;
}

} // namespace qor
