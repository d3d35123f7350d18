// Writes the plot files of the demo installation with the plot file writer itself:
// DEMO.HPL, temperatures of the solar water heating deck over three days, and FILTER.HPL, the
// response of a low-pass filter on logarithmic axes with exponent labels.
#include "platform/text/TextFile.h"
#include "plots_tables/logic/Plotf_File.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace qor;

namespace {

TPlotLine makeLine(const char* xName, const char* yName, const char* xUnit, const char* yUnit,
                   int lineNo, int column, int kind, int symbol, int color) {
  TPlotLine l;
  l.LineNo = lineNo;
  l.XColumn = 0;
  l.YColumn = column;
  l.XName = xName;
  l.YName = yName;
  l.XUnit = xUnit;
  l.YUnit = yUnit;
  l.Kind = kind;
  l.Symbol = symbol;
  l.Color = color;
  return l;
}

void add(TPlotLine& l, double x, double y) {
  TPlotPoint p;
  Real6Value(x, p.X);
  Real6Value(y, p.Y);
  l.Points.push_back(p);
}

void rows(TPlotLine& l, int count) {
  l.RowCount = count;
  l.FromRow = 1;
  l.ToRow = count;
}

// The irradiance table of the deck, W/m2 over the hours of a day.
double irradiance(double t) {
  static const double hours[] = {0, 6, 9, 12, 15, 18, 24};
  static const double watts[] = {0, 0, 500, 850, 500, 0, 0};
  const double h = std::fmod(t, 24.0);
  for (int i = 1; i < 7; ++i)
    if (h <= hours[i])
      return watts[i - 1] + (watts[i] - watts[i - 1]) * (h - hours[i - 1]) / (hours[i] - hours[i - 1]);
  return 0;
}

TPlotDef solarPlot() {
  TPlotDef d;
  d.XTitle = "Time (h)";
  d.YTitle = "Temperature (C)";
  d.XMin = 0;
  d.XMax = 72;
  d.YMin = 0;
  d.YMax = 100;
  d.XTicks = 6;
  d.YTicks = 5;
  d.YGrid = true;
  d.XFormat = {1, 0, 0};
  d.YFormat = {1, 0, 0};
  d.Legend = true;
  TPlotLine tank = makeLine("TIME", "TANK", "h", "C", 1, 3, LineThin, 0, 1);
  TPlotLine outlet = makeLine("TIME", "OUTLET", "h", "C", 2, 2, LineThick, 0, 2);
  TPlotLine room = makeLine("TIME", "ROOM", "h", "C", 3, 1, LineDotted, 0, 3);
  TPlotLine heater = makeLine("TIME", "HEATER", "h", "", 4, 4, LineNone, 2, 4);
  // The tank of the deck: loaded through the collector while the sun shines, losing heat to
  // the room, kept near the set point at night by the heater under its on/off control; the
  // collector's outlet follows the room when the pump stands.
  double tankT = 20, outletT = 20;
  bool heating = false;
  const double step = 0.25;
  for (int i = 0; i <= 288; ++i) {
    const double t = i * step;
    const double amb = 10 + 8 * std::sin(2 * M_PI * (t - 9) / 24);
    const double sun = irradiance(t);
    const bool pumping = sun > 150;
    const double target = pumping ? tankT + sun * 0.03 : amb + sun * 0.02;
    outletT += (target - outletT) * (pumping ? 0.6 : 0.15);
    if (tankT < 52) heating = true;
    if (tankT > 56) heating = false;
    const double gain = (pumping ? 0.12 * (outletT - tankT) : 0) + (heating ? 2.2 : 0);
    tankT += step * (gain - 0.045 * (tankT - amb));
    add(tank, t, tankT);
    add(outlet, t, outletT);
    add(room, t, amb);
    if (i % 8 == 0 && heating) add(heater, t, 4);
  }
  rows(tank, 289);
  rows(outlet, 289);
  rows(room, 289);
  heater.RowCount = 289;
  heater.FromRow = 1;
  heater.ToRow = heater.PointCount();
  d.Lines = {tank, outlet, room, heater};
  return d;
}

TPlotDef filterPlot() {
  TPlotDef d;
  d.XTitle = "Frequency (Hz)";
  d.YTitle = "Gain";
  d.XMin = 1;
  d.XMax = 100000;
  d.YMin = 1e-4;
  d.YMax = 2;
  d.XLog = d.YLog = true;
  d.XTicks = d.YTicks = 5;
  d.XGrid = true;
  d.XFormat = {0, 0, 0};
  d.YFormat = {0, 0, 1};
  d.Legend = true;
  TPlotLine first = makeLine("F", "FIRST ORDER", "Hz", "", 1, 1, LineThin, 0, 1);
  TPlotLine second = makeLine("F", "SECOND ORDER", "Hz", "", 2, 2, LineThin, 0, 2);
  TPlotLine measured = makeLine("F", "MEASURED", "Hz", "", 3, 3, LineNone, 8, 12);
  const double corner = 300;
  for (int i = 0; i <= 500; ++i) {
    const double f = std::pow(10.0, 5.0 * i / 500);
    const double r = f / corner;
    add(first, f, 1 / std::sqrt(1 + r * r));
    add(second, f, 1 / std::sqrt((1 - r * r) * (1 - r * r) + 2 * r * r));
    if (i % 25 == 0) add(measured, f, (1 / std::sqrt(1 + r * r)) * (1 + 0.08 * std::sin(i)));
  }
  rows(first, 501);
  rows(second, 501);
  measured.RowCount = 21;
  measured.FromRow = 1;
  measured.ToRow = 21;
  d.Lines = {first, second, measured};
  return d;
}

bool write(const std::string& path, const std::string& caption, const TPlotDef& def) {
  const auto bytes = EncodePlotFile(caption, def);
  if (bytes && replaceFileAtomically(path, *bytes)) return true;
  std::fprintf(stderr, "MakePlots: %s could not be written: %s\n", path.c_str(),
               bytes ? WriteFailureReason().c_str() : "no plot lines");
  return false;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakePlots DIRECTORY\n");
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = write(dir + "/DEMO.HPL", "DEMO.DCK  Solar water heating", solarPlot()) &&
                  write(dir + "/FILTER.HPL", "Low-pass filters", filterPlot());
  return ok ? 0 : 1;
}
