/*
 * Runs the "Modify Plot" dialog, built on TPlotDialog. Execute binds a plot window. FormActivate
 * copies that plot's titles, limits, ticks, grid lines and legend into the fields and chooses the
 * last line. Choosing another entry in the combo box loads that line's drawing settings into the
 * pickers. On OK the axes are stored first, and only then are titles, grids, legend and the chosen
 * line written into the plot and the canvas repainted. Delete removes the chosen line, or releases
 * the whole window when it is the last one.
 */
#include "plots_tables/Modplotu.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Named.h"
#include "platform/text/ShortText.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotsetu_Picker.h"
#include "workbench/Shared.h"
#include "plots_tables/logic/Plotsetu_Axes.h"
#include "workbench/Utilu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


namespace qor {

// The Y name with " vs. " is cut to 25 characters before the X name is added, and the whole is cut
// to 45. "T1" and "TIME" give "T1 vs. TIME", but a Y name of 25 characters or more loses the
// separator entirely.
std::string PlotLineEntry(const TPlotLine& line) {
  return ((line.YName + " vs. ").substr(0, 25) + line.XName).substr(0, 45);
}

TModPlot::TModPlot(TMainWindowSeam& main, QWidget* parent)
    : TPlotDialog("ModPlot", "Modify Plot", Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
                  "Legend", parent),
      main_(main) {
  PlotLineBox = Named<QComboBox>("PlotLineBox");
  Delete = Named<QPushButton>("Delete", "Delete");

  XAxisLabel = Named<QLineEdit>("XAxisLabel");
  YAxisLabel = Named<QLineEdit>("YAxisLabel");
  // The titles are stored as Latin-1 bytes in the plot and its file.
  KeepToLatin1(XAxisLabel);
  KeepToLatin1(YAxisLabel);
  QHBoxLayout* groups = AxisGroups(XAxisLabel, YAxisLabel, {"E", "F"});
  XGridlines = Named<QCheckBox>("XGridlines", "Gridlines");
  YGridLines = Named<QCheckBox>("YGridLines", "Gridlines");
  // The grid boxes take row 6 of each axis group's grid, spanning two columns.
  X_.Layout->addWidget(XGridlines, 6, 1, 1, 2);
  Y_.Layout->addWidget(YGridLines, 6, 1, 1, 2);

  auto* lineRow = new QHBoxLayout;
  lineRow->addWidget(new QLabel("Plot"));
  lineRow->addWidget(PlotLineBox, 1);
  lineRow->addWidget(Delete);
  auto* top = new QVBoxLayout(this);
  top->addLayout(lineRow);
  top->addLayout(groups);
  top->addLayout(LineRow(nullptr));

  // activated fires only on the user's choice, not on setCurrentIndex, which is why FormActivate
  // loads the pickers itself.
  connect(PlotLineBox, &QComboBox::activated, this, &TModPlot::PlotLineBoxClick);
  connect(Delete, &QPushButton::clicked, this, &TModPlot::DeleteClick);
  connect(OKBtn, &QPushButton::clicked, this, &TModPlot::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TModPlot::Execute(TPlotForm& target) {
  TargetPlot = &target;
  // SetPlotLineInfo indexes Lines by ChosenLine, so a plot without lines is turned away before
  // anything is shown.
  if (!TargetPlot || TargetPlot->Plot.LineCount() == 0) return mrCancel;
  FormActivate();
  return ui().showModal(*this);
}

void TModPlot::FormActivate() {
  TPlotDef& t = TargetPlot->Plot;
  setWindowTitle("Modify " + TargetPlot->windowTitle());
  PlotLineBox->clear();
  for (const TPlotLine& l : t.Lines) PlotLineBox->addItem(toQ(PlotLineEntry(l)));
  // The last line is chosen: with 3 lines, ChosenLine is 3 and the combo box shows index 2.
  ChosenLine = t.LineCount();
  PlotLineBox->setCurrentIndex(ChosenLine - 1);
  XAxisLabel->setText(toQ(t.XTitle));
  YAxisLabel->setText(toQ(t.YTitle));
  ShowScalesAndFormats(t);
  ShowLimits(X_, PlotAxis(t, 'X'));
  ShowLimits(Y_, PlotAxis(t, 'Y'));
  TicksVX->setText(toQ(IntToShortStr(t.XTicks)));
  TicksVY->setText(toQ(IntToShortStr(t.YTicks)));
  XGridlines->setChecked(t.XGrid);
  YGridLines->setChecked(t.YGrid);
  LegendBox->setChecked(t.Legend);
  SetPlotLineInfo();
}

void TModPlot::SetPlotLineInfo() {
  // ChosenLine counts from 1, so it has to lie in 1 to LineCount; it is only ever set from a valid
  // combo index or from the line count.
  const TPlotLine& l = TargetPlot->Plot.Lines[std::size_t(ChosenLine - 1)];
  LinePicker->SetValue(l.Kind);
  SymbolPicker->SetValue(l.Symbol);
  ColorPicker->SetValue(l.Color);
  SmoothingBox->setChecked(l.Smoothing);
}

void TModPlot::PlotLineBoxClick() {
  // The index is -1 when the combo box is empty.
  if (PlotLineBox->currentIndex() < 0) return;
  ChosenLine = PlotLineBox->currentIndex() + 1;
  SetPlotLineInfo();
}

void TModPlot::OKBtnClick() {
  if (!TargetPlot) return;
  TPlotDef& t = TargetPlot->Plot;
  // A refused field keeps the dialog open with the plot as it was, so that Cancel leaves it so.
  if (!StoreAxes(t)) return;
  t.Legend = LegendBox->isChecked();
  // Titles longer than the plot holds are cut to kPlotTitleCapacity.
  t.XTitle = fromQ(XAxisLabel->text()).substr(0, kPlotTitleCapacity);
  t.YTitle = fromQ(YAxisLabel->text()).substr(0, kPlotTitleCapacity);
  t.XGrid = XGridlines->isChecked();
  t.YGrid = YGridLines->isChecked();
  // The line is taken from the combo box again, so the settings go to the entry shown.
  if (PlotLineBox->currentIndex() >= 0) {
    ChosenLine = PlotLineBox->currentIndex() + 1;
    TPlotLine& l = t.Lines[std::size_t(ChosenLine - 1)];
    l.Kind = LinePicker->Value();
    l.Symbol = SymbolPicker->Value();
    l.Color = ColorPicker->Value();
    l.Smoothing = SmoothingBox->isChecked();
  }
  TargetPlot->Canvas->viewport()->update();
  accept();
}

void TModPlot::DeleteClick() {
  if (!TargetPlot || PlotLineBox->currentIndex() < 0) return;
  ChosenLine = PlotLineBox->currentIndex() + 1;
  TPlotDef& t = TargetPlot->Plot;
  if (t.LineCount() == 1) {
    // Without its last line the plot is gone: the window goes without a question.
    main_.ReleaseDocument(TargetPlot, TRelease::WithoutQuestion);
  } else {
    // The entry counts from 1 and the vector from 0: ChosenLine 2 erases Lines[1].
    t.Lines.erase(t.Lines.begin() + (ChosenLine - 1));
    TargetPlot->Canvas->viewport()->update();
  }
  // The dialog closes after a deletion, whether a line or the whole window went.
  accept();
}

} // namespace qor
