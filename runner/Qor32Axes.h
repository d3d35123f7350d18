#pragma once
// The axes of the plot window and of the zoom window: minor ticks, dotted grid lines and value
// labels. Both windows draw them with these two routines; only the few pixel offsets in
// TAxisStyle tell the two windows apart.
#include "runner/logic/Qor32Plot.h"

#include <cstdint>

class QPainter;

namespace qor {
class TTextImages;
}

namespace qor {

struct TAxisStyle {
  // Minor ticks of the time axis run up from bottom - 1 to bottom - TimeTickReach, that row
  // itself left out.
  std::int32_t TimeTickReach;
  // Minor ticks of a value axis reach this far into the plot (the end pixel left out).
  std::int32_t ValueTickLength;
  // The right axis's ticks start this many pixels left of the plot's right edge.
  std::int32_t RightTickInset;
  // Gap between the plot's left edge and the right end of the left axis's labels.
  std::int32_t LeftLabelGap;
};

inline constexpr TAxisStyle kPlotAxisStyle{PlotXTickLength, PlotYTickLength, 1, 5};
inline constexpr TAxisStyle kZoomAxisStyle{ZoomXTickLength + 1, ZoomYTickLength, 0, 4};

// The time axis below the plot area r: `divisions` labelled divisions from first to
// first + span, the labels' format chosen for the step and for last (the axis's end).
void DrawTimeAxis(QPainter& p, TTextImages& texts, const TRect& r, std::int64_t divisions,
                  double first, double span, double last, bool blackBackground,
                  const TAxisStyle& style);

// A value axis beside the plot area r from min (bottom) to max (top); the left one carries the
// horizontal grid lines. Returns the width of the widest label drawn.
std::int32_t DrawValueAxis(QPainter& p, TTextImages& texts, const TRect& r, bool left,
                           std::int64_t divisions, double min, double max, bool blackBackground,
                           const TAxisStyle& style);

} // namespace qor
