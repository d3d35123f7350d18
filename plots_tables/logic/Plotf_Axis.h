#pragma once
// The arithmetic of a plot's axes: values to pixels on linear and logarithmic axes, the major
// ticks with their labels, the places of minor ticks, and the parts of an exponent label.
// Computed in 80-bit extended, as the drawing has always been.
#include "platform/text/NumberText.h"

#include <cstdint>
#include <string>

namespace qor {

// ln x times this stored factor (slightly below 1/ln 10, so that the logarithm of a power of
// ten comes out just below the integer: PlotLog10(10) = 0.99999999695...). For x > 0.
long double PlotLog10(long double x);
// e raised to exponent * ln base when base > 0, else 0.
long double PlotPower(long double base, long double exponent);

// Pixels beyond which a value is held, so that far-off points stay drawable.
constexpr int kPixelLimit = 32600;
// Bounds on what a plot's counts and limits can ask of the drawing: more ticks than these stand
// closer than a pixel on any axis that a window shows, and each costs a label.
constexpr std::int32_t kMaxTickIntervals = 100;
constexpr std::int32_t kMaxMinorTicks = 100;
constexpr int kMaxLogTicks = 100;

// One axis of a display: its limits and how they map to pixels. Origin is the pixel of the
// minimum and Span the signed pixel length to the maximum (negative on the Y axis, where larger
// values lie higher).
struct TAxisScale {
  long double Min = 0, Max = 1;
  bool Log = false;       // drawn logarithmic
  std::int32_t Intervals = 1; // major intervals of a linear axis
  std::int32_t Decades = 0;   // Round(PlotLog10(Max) - PlotLog10(Min)) on a logarithmic axis
  int Origin = 0;
  int Span = 0;
  long double LogMin = 0, LogMax = 0; // PlotLog10 of the limits on a logarithmic axis
};

// A logarithmic axis is drawn as such only while both limits lie above 0; a number of intervals
// of 0 counts as 1 and one beyond kMaxTickIntervals as that bound.
TAxisScale MakeAxisScale(long double min, long double max, bool log, std::int32_t intervals,
                         int origin, int span);

// The pixel of a value: Origin + Round(f * Span), f the value's place between the limits,
// held within -kPixelLimit to kPixelLimit. A value at or below 0 on a logarithmic axis lies
// infinitely far below the minimum.
int ValueToPixel(const TAxisScale& axis, long double value);

struct TTick {
  long double Value = 0;
  int Pixel = 0;
  bool Labelled = false;
  bool Last = false;
};

// The index-th major tick (from 1), given the previous tick's value (ignored for index 1).
// Linear ticks are Min + (index - 1) * (Max - Min) / Intervals, so that no error accumulates;
// a tick that does not grow beyond the previous one, or reaches Max, is Max and the last.
// Logarithmic ticks step through the integer mantissas (every power of ten on an axis of more
// than three decades); only the first tick and the powers of ten are labelled. At most
// kMaxLogTicks ticks: the last one is Max.
TTick NextTick(const TAxisScale& axis, int index, long double previous);
// The label of a tick: RealToText in fixed-point or exponent form with the axis's digits, at
// most 255 characters.
std::string TickLabel(long double value, bool fixedLabels, int digits);

// The pixel of minor tick i of count between two major ticks.
int MinorTickPixel(int fromPixel, int toPixel, int i, int count);

// An exponent label ("2.5E+12") as it is drawn: mantissa, multiplication sign, "10" and the
// raised exponent. A mantissa of "1" or "-1" drops the sign (and the 1).
struct TExponentLabel {
  std::string Mantissa; // "" for 1, "-" for -1
  bool Times = false;   // the sign "x" follows the mantissa
  std::string Exponent; // "+04" gives "4", "-04" "-4", "+12" "12", "+00" "0"
};
bool HasExponent(const std::string& label);
TExponentLabel SplitExponentLabel(const std::string& label);
// The font size of the raised exponent: two thirds from 16 up, else two less.
int ExponentFontSize(int size);

} // namespace qor
