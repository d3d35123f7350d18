#include "plots_tables/logic/Plotsetu_Axes.h"

#include <utility>

namespace qor {

TPlotAxis PlotAxis(TPlotDef& def, char name) {
  if (name == 'X') return {'X', def.XMin, def.XMax, def.XLog, def.XTicks, def.XFormat};
  return {'Y', def.YMin, def.YMax, def.YLog, def.YTicks, def.YFormat};
}

bool LogScaleFits(long double min) { return min > 0; }

TResult<> CheckScale(char name, bool log, long double min) {
  if (!log || LogScaleFits(min)) return TDone{};
  std::string text = "The X axis is logarithmic: its limits must be above 0.";
  text[4] = name;
  return TResult<>::Failure(std::move(text));
}

} // namespace qor
