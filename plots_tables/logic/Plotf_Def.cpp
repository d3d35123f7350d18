/*
 * Defines the template every new plot window copies, and rounding to Real6 values.
 */
#include "plots_tables/logic/Plotf_Def.h"

#include "platform/text/RealCodecs.h"

namespace qor {

TPlotDef PlotTemplate;

bool Real6Value(long double x, double& value) {
  const std::optional<Real6> r = Real6::from(x);
  if (!r) return false;
  value = r->value();
  return true;
}

} // namespace qor
