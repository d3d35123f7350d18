#pragma once
// Plots that the plot window tests share.
#include "plots_tables/logic/Plotf_Def.h"

#include <cmath>

namespace qor {

// A damped wave of n points from 0 to 10 on axes 0 to 10 and -1 to 1, with a title and a
// legend name.
inline TPlotDef WavePlot(int n = 200) {
  TPlotDef d;
  d.XTitle = "Time";
  d.YTitle = "Amplitude";
  d.XMin = 0;
  d.XMax = 10;
  d.YMin = -1;
  d.YMax = 1;
  d.XTicks = 5;
  d.YTicks = 4;
  d.XFormat = {1, 0, 0};
  d.YFormat = {1, 0, 1};
  d.Legend = true;
  TPlotLine l;
  l.XName = "TIME";
  l.YName = "WAVE";
  l.Kind = LineThin;
  l.Color = 1;
  l.LineNo = 1;
  for (int i = 0; i < n; ++i) {
    const double x = 10.0 * i / (n - 1);
    double y = 0;
    Real6Value(std::exp(-0.3 * x) * std::sin(3 * x), y);
    l.Points.push_back({x, y});
  }
  l.FromRow = 1;
  l.ToRow = n;
  d.Lines = {l};
  return d;
}

} // namespace qor
