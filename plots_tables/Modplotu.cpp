#include "plots_tables/Modplotu.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Named.h"
#include "platform/text/ShortText.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotsetu_Axis.h"
#include "plots_tables/Plotsetu_Picker.h"
#include "workbench/Shared.h"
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

#include <tuple>

namespace qor {

std::string PlotLineEntry(const TPlotLine& line) {
  return ((line.YName + " vs. ").substr(0, 25) + line.XName).substr(0, 45);
}

TModPlot::TModPlot(TMainWindowSeam& main, QWidget* parent) : QDialog(parent), main_(main) {
  setObjectName("ModPlot");
  setWindowTitle("Modify Plot");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  PlotLineBox = Named<QComboBox>("PlotLineBox");
  Delete = Named<QPushButton>("Delete", "Delete");

  XAxisLabel = Named<QLineEdit>("XAxisLabel");
  YAxisLabel = Named<QLineEdit>("YAxisLabel");
  // The titles are stored as Latin-1 bytes in the plot and its file.
  KeepToLatin1(XAxisLabel);
  KeepToLatin1(YAxisLabel);
  auto* groups = new QHBoxLayout;
  groups->addWidget(MakeAxisGroup('X', XAxisLabel, {"E", "F"}, X_));
  groups->addWidget(MakeAxisGroup('Y', YAxisLabel, {"E", "F"}, Y_));
  std::tie(XStyle, XDigits, MinXV, MaxXV, LinearX, LogX, TicksVX) =
      std::tie(X_.Style, X_.Digits, X_.Min, X_.Max, X_.Linear, X_.Log, X_.Ticks);
  std::tie(YStyle, YDigits, MinYV, MaxYV, LinearY, LogY, TicksVY) =
      std::tie(Y_.Style, Y_.Digits, Y_.Min, Y_.Max, Y_.Linear, Y_.Log, Y_.Ticks);
  XGridlines = Named<QCheckBox>("XGridlines", "Gridlines");
  YGridLines = Named<QCheckBox>("YGridLines", "Gridlines");
  X_.Layout->addWidget(XGridlines, 6, 1, 1, 2);
  Y_.Layout->addWidget(YGridLines, 6, 1, 1, 2);

  LinePicker = new TPicker(TPickerKind::Line, "PaintLine", "SpinLine");
  SymbolPicker = new TPicker(TPickerKind::Symbol, "PaintSymbol", "SpinSymbol");
  ColorPicker = new TPicker(TPickerKind::Color, "PaintColor", "SpinColor");
  SmoothingBox = Named<QCheckBox>("SmoothingBox", "Smoothing");
  LegendBox = Named<QCheckBox>("LegendBox", "Legend");
  OKBtn = Named<QPushButton>("OKBtn", "OK");
  OKBtn->setDefault(true);
  CancelBtn = Named<QPushButton>("CancelBtn", "Cancel");

  auto* lineRow = new QHBoxLayout;
  lineRow->addWidget(new QLabel("Plot"));
  lineRow->addWidget(PlotLineBox, 1);
  lineRow->addWidget(Delete);
  QGridLayout* pickers = PickerRows(LinePicker, SymbolPicker, ColorPicker);
  auto* boxes = new QVBoxLayout;
  boxes->addWidget(SmoothingBox);
  boxes->addWidget(LegendBox);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(pickers);
  bottom->addSpacing(12);
  bottom->addLayout(boxes);
  bottom->addStretch();
  bottom->addLayout(buttons);
  auto* top = new QVBoxLayout(this);
  top->addLayout(lineRow);
  top->addLayout(groups);
  top->addLayout(bottom);

  connect(PlotLineBox, &QComboBox::activated, this, &TModPlot::PlotLineBoxClick);
  connect(Delete, &QPushButton::clicked, this, &TModPlot::DeleteClick);
  connect(OKBtn, &QPushButton::clicked, this, &TModPlot::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TModPlot::Execute(TPlotForm& target) {
  TargetPlot = &target;
  if (!TargetPlot || TargetPlot->Plot.LineCount() == 0) return mrCancel;
  FormActivate();
  return ui().showModal(*this);
}

void TModPlot::FormActivate() {
  const TPlotDef& t = TargetPlot->Plot;
  setWindowTitle("Modify " + TargetPlot->windowTitle());
  PlotLineBox->clear();
  for (const TPlotLine& l : t.Lines) PlotLineBox->addItem(toQ(PlotLineEntry(l)));
  ChosenLine = t.LineCount();
  PlotLineBox->setCurrentIndex(ChosenLine - 1);
  XAxisLabel->setText(toQ(t.XTitle));
  YAxisLabel->setText(toQ(t.YTitle));
  (t.XLog ? LogX : LinearX)->setChecked(true);
  (t.YLog ? LogY : LinearY)->setChecked(true);
  MinXV->setText(toQ(RealToText(t.XFormat, t.XMin)));
  MaxXV->setText(toQ(RealToText(t.XFormat, t.XMax)));
  MinYV->setText(toQ(RealToText(t.YFormat, t.YMin)));
  MaxYV->setText(toQ(RealToText(t.YFormat, t.YMax)));
  ShowFormat(X_, t.XFormat);
  ShowFormat(Y_, t.YFormat);
  TicksVX->setText(toQ(IntToShortStr(t.XTicks)));
  TicksVY->setText(toQ(IntToShortStr(t.YTicks)));
  XGridlines->setChecked(t.XGrid);
  YGridLines->setChecked(t.YGrid);
  LegendBox->setChecked(t.Legend);
  SetPlotLineInfo();
}

void TModPlot::SetPlotLineInfo() {
  const TPlotLine& l = TargetPlot->Plot.Lines[std::size_t(ChosenLine - 1)];
  LinePicker->SetValue(l.Kind);
  SymbolPicker->SetValue(l.Symbol);
  ColorPicker->SetValue(l.Color);
  SmoothingBox->setChecked(l.Smoothing);
}

void TModPlot::PlotLineBoxClick() {
  if (PlotLineBox->currentIndex() < 0) return;
  ChosenLine = PlotLineBox->currentIndex() + 1;
  SetPlotLineInfo();
}

void TModPlot::OKBtnClick() {
  if (!TargetPlot) return;
  TPlotDef& t = TargetPlot->Plot;
  t.Legend = LegendBox->isChecked();
  t.XTitle = fromQ(XAxisLabel->text()).substr(0, kPlotTitleCapacity);
  t.YTitle = fromQ(YAxisLabel->text()).substr(0, kPlotTitleCapacity);
  t.XGrid = XGridlines->isChecked();
  t.YGrid = YGridLines->isChecked();
  // What passes is stored even when a limit or a tick count is refused.
  const bool limits = StoreLimits(X_, Y_, t);
  const bool ticks = StoreTicks(X_, Y_, t, limits);
  t.XLog = LogX->isChecked();
  t.YLog = LogY->isChecked();
  StoreFormat(X_, t.XFormat);
  StoreFormat(Y_, t.YFormat);
  if (PlotLineBox->currentIndex() >= 0) {
    ChosenLine = PlotLineBox->currentIndex() + 1;
    TPlotLine& l = t.Lines[std::size_t(ChosenLine - 1)];
    l.Kind = LinePicker->Value();
    l.Symbol = SymbolPicker->Value();
    l.Color = ColorPicker->Value();
    l.Smoothing = SmoothingBox->isChecked();
  }
  TargetPlot->Canvas->viewport()->update();
  if (limits && ticks) accept();
}

void TModPlot::DeleteClick() {
  if (!TargetPlot || PlotLineBox->currentIndex() < 0) return;
  ChosenLine = PlotLineBox->currentIndex() + 1;
  TPlotDef& t = TargetPlot->Plot;
  if (t.LineCount() == 1) {
    // Without its last line the plot is gone: the window goes without a question.
    main_.ReleaseDocument(TargetPlot, TRelease::WithoutQuestion);
  } else {
    t.Lines.erase(t.Lines.begin() + (ChosenLine - 1));
    TargetPlot->Canvas->viewport()->update();
  }
  accept();
}

} // namespace qor
