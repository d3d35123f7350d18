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
  PlotSetup->FileName = FPlotFileName;
  PlotSetup->Overlay = false;
  PlotSetup->Execute();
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
  PlotSetup->FileName = FPlotFileName;
  PlotSetup->TargetPlot = target;
  PlotSetup->Overlay = true;
  PlotSetup->Execute();
  UpdateMenu();
}

void TQORHUBFORM::ModifyPlot1Click() {
  auto* plot = qobject_cast<TPlotForm*>(ActiveChild.data());
  if (!plot) return;
  ModPlot->TargetPlot = plot;
  ModPlot->Execute();
}

} // namespace qor
