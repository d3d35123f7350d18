#pragma once
// A plot as the program holds it: the plot definition with its axes and up to 50 plot lines,
// each line with its own points. Every plot window owns one; PlotTemplate is the one that the
// plot setup fills and every new plot window starts from.
#include "platform/text/NumberText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

constexpr int kMaxPlotLines = 50;
constexpr std::size_t kPlotTitleCapacity = 30; // XTitle, YTitle
constexpr std::size_t kPlotNameCapacity = 20;  // the names and units of a line's columns

// One stored point. The plot file keeps points as Real6, so every coordinate is a value that a
// Real6 holds exactly (use Real6Value when a point is made from another number).
struct TPlotPoint {
  double X = 0;
  double Y = 0;
};

// The nearest value that a Real6 holds (0 below its smallest magnitude); false when x is beyond
// its range or not a number.
bool Real6Value(long double x, double& value);

struct TPlotLine {
  std::int32_t RowCount = 0; // data rows of the result file when the line was made
  std::int32_t LineNo = 0;   // number of the line when it was made; kept when others go
  std::int32_t XColumn = 0;  // result-file columns, from 0
  std::int32_t YColumn = 0;
  std::string XName, YName, XUnit, YUnit; // at most kPlotNameCapacity each; YName is the legend
  std::vector<TPlotPoint> Points;         // result-file rows FromRow to ToRow
  std::int32_t FromRow = 0;               // first and last result-file row, from 1
  std::int32_t ToRow = 0;
  std::int32_t Kind = 0;   // 0 no curve, 1 thin, 2 thick, 3 dotted
  std::int32_t Symbol = 0; // 0 none, 1 to 15; higher kinds count round again
  std::int32_t Color = 0;  // colour index, 0 to 15 in the dialogs
  bool Smoothing = false;  // kept and edited; the drawing does not smooth

  std::int32_t PointCount() const { return static_cast<std::int32_t>(Points.size()); }
};

enum : int { LineNone = 0, LineThin = 1, LineThick = 2, LineDotted = 3 };

struct TPlotDef {
  std::string XTitle, YTitle; // at most kPlotTitleCapacity each
  long double XMin = 0, YMin = 0, XMax = 1, YMax = 1;
  bool XGrid = false, YGrid = false;
  std::int32_t XMinorTicks = 1, YMinorTicks = 1; // minor ticks per major interval
  std::int32_t XTicks = 5, YTicks = 5;           // major intervals
  bool XLog = false, YLog = false;
  TNumberFormat XFormat, YFormat; // Fixed 1 fixed-point labels, 0 exponent labels
  bool Legend = false;
  std::vector<TPlotLine> Lines; // 1 to kMaxPlotLines in a plot window

  std::int32_t LineCount() const { return static_cast<std::int32_t>(Lines.size()); }
};

// The definition the plot setup fills; a new plot window copies it.
extern TPlotDef PlotTemplate;

} // namespace qor
