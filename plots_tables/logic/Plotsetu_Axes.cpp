/*
 * Gives one axis of a plot definition as references into it, and turns an axis's limits and tick
 * text into an accepted value or an error message naming that axis.
 */
#include "plots_tables/logic/Plotsetu_Axes.h"

#include "platform/text/NumberReading.h"

#include <utility>

namespace qor {

// The result refers to def's own fields, so it must not outlive def, and writes through it change
// def.
TPlotAxis PlotAxis(TPlotDef& def, char name) {
  if (name == 'X') return {'X', def.XMin, def.XMax, def.XLog, def.XTicks, def.XFormat};
  return {'Y', def.YMin, def.YMax, def.YLog, def.YTicks, def.YFormat};
}

TResult<> CheckScale(char name, bool log, long double min) {
  if (!log || min > 0) return TDone{};
  std::string text = "The X axis is logarithmic: its limits must be above 0.";
  // Index 4 is the axis letter, so name 'Y' gives "The Y axis is logarithmic…".
  text[4] = name;
  return TResult<>::Failure(std::move(text));
}

TResult<std::int32_t> ReadTickCount(char name, const std::string& text) {
  std::int32_t n = 0;
  if (TextToInt(text, n)) return n;
  // Named as the dialog shows the field: its label in the axis's group.
  const std::string field = std::string("No. of Ticks of the ") + name + "-Axis";
  return TResult<std::int32_t>::Failure(
      text.empty() ? field + " is empty." : field + ": \"" + text + "\" is not a whole number.");
}

} // namespace qor
