#pragma once
// Number texts and colours of the live plot and the zoom window. These are the runner's own
// formats; they differ from the workbench's number texts on purpose.
#include <QColor>
#include <cstdint>
#include <string>

namespace qor {

struct TValueFormat {
  bool Fixed = true;        // false: exponent form
  std::int32_t Decimals = 2;
};

// Base to the integer power N by repeated multiplication or division.
long double RealPower(std::int32_t N, long double Base);

// The format of a legend value (MaxDec is 4 wherever the plot uses it).
void ChooseValueFormat(TValueFormat& F, std::int32_t MaxDec, double V);
// The format of the labels of an axis whose labels are Step apart and whose largest value is Max.
void ChooseAxisFormat(TValueFormat& F, double Step, double Max);
// V as text in F: fixed "-12.50" or exponent "2.0000E-07". Not-finite values give "NAN", "INF",
// "-INF" instead of digits.
std::string FormatValue(const TValueFormat& F, double V);

// "Simulation Time =" + T with one decimal right-aligned in six characters + " , hr".
std::string SimulationTimeText(double T);

// The fixed table of twelve colours, index 0 to 11; any other index gives black.
QColor ColorOf(int i);
// The colour of the plotted variable k (1 to 20) by its place in the kernel's values.
QColor CurveColorOf(int k);

} // namespace qor
