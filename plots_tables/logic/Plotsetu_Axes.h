#pragma once
// One axis of a plot definition, X or Y, as the plot dialogs show and store it, so that what
// they do for an axis is written once for both; and what makes the limits and the tick count
// of an axis ones that the plot can draw.
#include "platform/text/Result.h"
#include "plots_tables/logic/Plotf_Def.h"

#include <cstdint>
#include <string>

namespace qor {

// The fields of one axis of a definition.
struct TPlotAxis {
  char Name; // 'X' or 'Y'
  long double& Min;
  long double& Max;
  bool& Log;
  std::int32_t& Ticks;
  TNumberFormat& Format;
};

// Axis 'X' or 'Y' (any other name gives Y) of def.
TPlotAxis PlotAxis(TPlotDef& def, char name);

// Whether a scale over limits from min can be drawn (a logarithmic one only above 0; the
// maximum is above the minimum already); else what is wrong with it.
TResult<> CheckScale(char name, bool log, long double min);
// The tick count of axis 'X' or 'Y' from the text of its field: a whole number, else what is
// wrong with the text.
TResult<std::int32_t> ReadTickCount(char name, const std::string& text);

} // namespace qor
