#pragma once
// The live plot's data without a window: paging arithmetic, the two value axes with their curves
// and stored points, pixel positions, corner-click limit changes and the zoom selection.
// The plot window and the zoom window draw from it; tests call it directly.
#include "platform/text/RealCodecs.h"

#include <QColor>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qor {

constexpr std::int32_t MaxPoints = 1000;          // the most point intervals a page holds
constexpr std::int32_t PointCapacity = MaxPoints + 2;  // a page's first point, MaxPoints, one more
constexpr std::int32_t MaxCurves = 10;            // per axis
constexpr std::int32_t PlotXTickLength = 3;
constexpr std::int32_t PlotYTickLength = 2;
constexpr std::int32_t ZoomXTickLength = 2;
constexpr std::int32_t ZoomYTickLength = 2;
constexpr std::int32_t TickSubdivisions = 4;
constexpr std::int32_t CornerHalfSize = 20;
constexpr std::int32_t MaxTimeDivisions = 1000;   // more labels than pixels make no axis

// A rectangle as the old drawing calls take it: Right and Bottom lie just outside.
struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool contains(std::int32_t x, std::int32_t y) const {
    return x >= Left && x < Right && y >= Top && y < Bottom;
  }
  bool operator==(const TRect&) const = default;
};

// The kernel's value (or a value computed from it) as a Real6 holds it: not-finite values and
// magnitudes beyond the Real6 range are brought into it (NaN as 0) instead of failing mid-step.
Real6 ToReal6(double v);
double Real6Value(double v);
// The simulated time after the given number of steps from time: each step's sum computed in
// extended precision and stored as a Real6, as the run loop stores it after every step. The
// Real6 rounding is done on the bits of a double, in a few nanoseconds a step, while the time
// stays well inside the Real6 range; a 10^7-step run adds ten million times.
Real6 AdvancedTime(Real6 time, Real6 step, std::int64_t steps);
// A count from a kernel slot, rounded (halves to even) and kept within lo..hi (NaN gives lo).
std::int32_t RoundCount(double v, std::int32_t lo, std::int32_t hi);

struct TPaging {
  std::int32_t PageCount = 1;
  std::int32_t StepsPerPage = 1;
  std::int32_t StepsPerPoint = 1;
  std::int32_t PointsPerPage = 1;
};
// Pages from slot 14 (-1: one page per 720 hours between slots 0 and 1), steps per page, and the
// thinning that keeps a page at most MaxPoints intervals.
TPaging ComputePaging(std::int32_t stepTotal, double timeStart, double timeEnd, double pagesSlot);

struct TAxis {
  double Min = 0, Max = 1;
  double ZoomMin = 0, ZoomMax = 0;  // held as Real6 values
  std::int32_t Divisions = 5;
  std::int32_t CurveCount = 0;
  std::array<TRect, MaxCurves> LabelRect{};
  std::array<bool, MaxCurves> Visible{};
  std::array<std::string, MaxCurves> Labels;
  std::array<std::vector<Real6>, MaxCurves> Points;  // indexed 1 .. PointCapacity
  std::array<QColor, MaxCurves> Pens;                     // solid, one pixel wide

  double Point(std::int32_t curve, std::int32_t index) const {
    return Points[static_cast<std::size_t>(curve)][static_cast<std::size_t>(index)].value();
  }
};

// Corner zones: 1 top-left, 2 bottom-left (left axis), 3 top-right, 4 bottom-right (right axis).
inline int AxisOfCorner(int corner) { return corner <= 2 ? 0 : 1; }
// A left click: the axis grows by one division at the corner's end. False for corner 0 or when
// the new limit would not be a finite number.
bool CornerWiden(TAxis& axis, int corner);
// A right click: the axis shrinks by one division while it has more than one.
bool CornerNarrow(TAxis& axis, int corner);

// The live plot's state, shared by the plot window and the zoom window. The run's counters
// (step count, stop flag, simulated time) are the runner's own, shared with the progress form.
struct TLivePlot {
  std::int32_t PointIndex = 1;     // last stored point of the page; 1 is its first point
  TPaging Paging;
  std::int32_t NextStep = 2;       // loop index + 1 at which the run goes on
  std::int32_t PageNo = 1;
  bool PauseAtPage = false;
  double TimeStart = 0, TimeEnd = 0;
  std::int32_t TimeDivisions = 1;
  std::string Title1, Title2;
  std::array<TAxis, 2> Axes;
  std::array<QColor, 20> CurveColor;
  bool BlackBackground = true;

  // The zoom selection; kept until the next one.
  std::int32_t ZoomFirst = 1, ZoomLast = 1;
  double ZoomTimeMin = 0, ZoomTimeMax = 0;

  // Set up from the initialise call's results (buffers as the kernel fills them).
  void Init(std::int32_t stepTotal, const double* runParams, const double* plotValues,
            const char* plotLabels, const char* axisTitles);
  // 0-based index into the kernel's values of curve j (0-based) of axis a (0 left, 1 right).
  std::int32_t VariableIndex(int a, int j) const { return a * Axes[0].CurveCount + j; }
  // PointIndex += 1 and every curve's value stored there; false when the page is full.
  bool StorePoint(const double* plotValues);
  // The new page begins where the old one ended.
  void NewPage();
  // stepCount is 1 + the step calls made on the current page.
  bool PageFull(std::int32_t stepCount) const { return stepCount == Paging.StepsPerPage + 1; }
  // A point is stored after step call i when (i + 1) mod StepsPerPoint = 0.
  bool PointDue(std::int64_t i) const { return NextPointStep(i) == i; }
  // The first step call from i on after which a point is stored; the run loop counts down to it
  // rather than dividing on every step, which costs as much as a quick kernel step.
  std::int64_t NextPointStep(std::int64_t i) const {
    const std::int64_t k = Paging.StepsPerPoint;
    const std::int64_t r = ((i + 1) % k + k) % k;
    return r == 0 ? i : i + (k - r);
  }

  double PageSpan() const { return (TimeEnd - TimeStart) / Paging.PageCount; }
  double PageStart() const { return PageSpan() * (PageNo - 1) + TimeStart; }
  double PageEnd() const { return PageSpan() * PageNo + TimeStart; }
  // The time of point p of the current page.
  double PointTime(std::int32_t p) const {
    return PageStart() + PageSpan() * (p - 1) / Paging.PointsPerPage;
  }
};

// x of point p across a plot of the given width, and y of value v on an axis, in pixels. A
// degenerate axis (Min = Max) puts every value on the bottom line; positions far outside the
// plot are held at a million pixels so that no conversion overflows.
std::int32_t PointX(std::int32_t left, std::int32_t width, std::int32_t p, std::int32_t pointsPerPage);
// The least time in milliseconds from one refresh of the screen to the next during a run, for a
// refresh that copies dirtyPixels of the canvas's canvasPixels: about a frame of the display, and
// longer the more of the canvas it copies, the whole canvas at most every 50 ms. A quick deck
// begins many pages a second, each of which changes the whole plot area, and copying all of it at
// every frame costs more than the rest of the drawing.
std::int64_t RefreshIntervalMs(std::int64_t dirtyPixels, std::int64_t canvasPixels);
std::int32_t ValueY(std::int32_t bottom, std::int32_t height, double v, double min, double max);
// Round(t x length / divisions), the place of a tick or label along an axis.
std::int32_t TickOffset(std::int64_t t, std::int32_t length, std::int64_t divisions);

// The first point index 1..pointIndex whose x is at or right of x; pointIndex when there is none
// or when x lies at or right of the plot's right edge. pointX is indexed from 1.
std::int32_t PointAtX(const std::vector<std::int32_t>& pointX, std::int32_t pointIndex,
                      std::int32_t x, std::int32_t plotRight);

// Only a drag of more than 10 pixels right and down, over a page with more than 10 pixels drawn.
bool ZoomDragQualifies(std::int32_t startX, std::int32_t startY, std::int32_t endX,
                       std::int32_t endY, std::int32_t drawnWidth);
// Fills the zoom selection of plot from a drag over the plot area; true when it holds at least
// four points (else "Can't zoom").
bool SelectZoom(TLivePlot& plot, const std::vector<std::int32_t>& pointX, const TRect& plotRect,
                std::int32_t startX, std::int32_t startY, std::int32_t endX, std::int32_t endY);

} // namespace qor
