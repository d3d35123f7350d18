// The Plot menu: the plot setup dialog on the current result file, for a new plot or an
// overlay, and the modify plot dialog on the active plot.
#include "qorhub/Qorhub.h"

#include "plots_tables/Modplotu.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotsetu.h"
#include "workbench/DocForm.h"
#include "workbench/Utilu.h"

namespace qor {

void TQORHUBFORM::NewPlot1Click() {
  PlotSetup->Execute(FPlotFileName, nullptr);
  UpdateMenu();
}

void TQORHUBFORM::OverlayPlot1Click() {
  TPlotForm* target = nullptr;
  int plots = 0;
  for (TDocForm* doc : DocWindows()) {
    if (auto* plot = qobject_cast<TPlotForm*>(doc)) {
      target = plot;
      ++plots;
    }
  }
  if (!target) return;
  // Which plot is extended is not the user's choice: two beeps say that there was one to make.
  if (plots > 1) {
    SoundBeep();
    SoundBeep();
  }
  PlotSetup->Execute(FPlotFileName, target);
  UpdateMenu();
}

void TQORHUBFORM::ModifyPlot1Click() { ModifyPlot(ActiveChild.data()); }

void TQORHUBFORM::ModifyPlot(TDocForm* window) {
  if (auto* plot = qobject_cast<TPlotForm*>(window)) ModPlot->Execute(*plot);
}

} // namespace qor
