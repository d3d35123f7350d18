#pragma once
// The points of a curve as pixels; the pieces it is drawn with come from the curve reducer.
#include "platform/text/CurveSpans.h"
#include "plots_tables/logic/Plotf_Axis.h"
#include "plots_tables/logic/Plotf_Def.h"
#include "plots_tables/logic/Plotf_Layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qor {

// Maps stored values (doubles) to pixels with the result of ValueToPixel: in double arithmetic
// where its error provably cannot change the rounded pixel, through ValueToPixel itself where
// it could (near a half pixel, on a logarithmic axis, for limits too close for doubles).
class TPixelMap {
public:
  explicit TPixelMap(const TAxisScale& axis);
  int operator()(double value) const {
    if (fast_) {
      const double t = (value - min_) * scale_;
      if (std::fabs(t) <= kFarOff) {
        const double r = (t + kRounder) - kRounder; // to nearest, halves to even
        // Free of branches on the data, so that a noisy curve costs what a smooth one does.
        if (0.5 - std::fabs(t - r) > tolerance_)
          return static_cast<int>(std::clamp(origin_ + r, -kLimit, kLimit));
      } else if (t > kFarOff) {
        return kPixelLimit;
      } else if (t < -kFarOff) {
        return -kPixelLimit;
      }
    }
    return ValueToPixel(*axis_, value);
  }

private:
  friend void MapPoints(const TPixelMap&, const TPixelMap&, const TPlotPoint*, std::size_t,
                        TPlotPt*);
  static constexpr double kFarOff = 1e9;                   // pixels: held at the limit anyway
  static constexpr double kRounder = 6755399441055744.0;   // 1.5 * 2^52
  static constexpr double kLimit = kPixelLimit;
  const TAxisScale* axis_;
  bool fast_ = false;
  double min_ = 0, scale_ = 0, origin_ = 0, tolerance_ = 0;
};

// The pixels of n points, px(X) and py(Y) of each. Both values of a point are mapped at once and
// without a branch on them, so that a point need not wait for the one before; a batch in which
// any value needs the slow way is mapped again one by one.
void MapPoints(const TPixelMap& px, const TPixelMap& py, const TPlotPoint* points,
               std::size_t n, TPlotPt* out);

} // namespace qor
