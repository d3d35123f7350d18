#include "plots_tables/Plotsetu.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Memory.h"
#include "platform/Named.h"
#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotsetu_Axis.h"
#include "plots_tables/Plotsetu_Picker.h"
#include "plots_tables/logic/Plotsetu_Lines.h"
#include "plots_tables/logic/Plotsetu_Scale.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <new>
#include <tuple>

namespace qor {

namespace {

// The entry chosen in a list of one choice, or -1.
int chosenRow(const QListWidget* list) {
  const QList<QListWidgetItem*> chosen = list->selectedItems();
  return chosen.isEmpty() ? -1 : list->row(chosen.first());
}

void choose(QListWidget* list, int row) {
  if (row >= 0 && row < list->count()) list->item(row)->setSelected(true);
}

} // namespace

TPlotSetup::TPlotSetup(TMainWindowSeam& main, QWidget* parent) : QDialog(parent), main_(main) {
  setObjectName("PlotSetup");
  setWindowTitle("Plot Setup");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  ListBoxX = Named<QListWidget>("ListBoxX");
  ListBoxX->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBoxY = Named<QListWidget>("ListBoxY");
  ListBoxY->setSelectionMode(QAbstractItemView::MultiSelection);
  auto* groups = new QHBoxLayout;
  groups->addWidget(MakeAxisGroup('X', ListBoxX, {"F", "E"}, X_));
  groups->addWidget(MakeAxisGroup('Y', ListBoxY, {"F", "E"}, Y_));
  for (QListWidget* list : {ListBoxX, ListBoxY}) list->setMinimumHeight(110);
  std::tie(XStyle, XDigits, MinXV, MaxXV, LinearX, LogX, TicksVX) =
      std::tie(X_.Style, X_.Digits, X_.Min, X_.Max, X_.Linear, X_.Log, X_.Ticks);
  std::tie(YStyle, YDigits, MinYV, MaxYV, LinearY, LogY, TicksVY) =
      std::tie(Y_.Style, Y_.Digits, Y_.Min, Y_.Max, Y_.Linear, Y_.Log, Y_.Ticks);
  TicksVX->setText("5");
  TicksVY->setText("5");

  FromRowV = Named<QLineEdit>("FromRowV", "1");
  ToRowV = Named<QLineEdit>("ToRowV", "20");
  LinePicker = new TPicker(TPickerKind::Line, "PaintLine", "SpinLine");
  SymbolPicker = new TPicker(TPickerKind::Symbol, "PaintSymbol", "SpinSymbol");
  ColorPicker = new TPicker(TPickerKind::Color, "PaintColor", "SpinColor");
  SmoothingBox = Named<QCheckBox>("SmoothingBox", "Smoothing");
  LegendBox = Named<QCheckBox>("LegendBox", "LegendBox");
  OKBtn = Named<QPushButton>("OKBtn", "OK");
  OKBtn->setDefault(true);
  CancelBtn = Named<QPushButton>("CancelBtn", "Cancel");

  auto* rows = new QGridLayout;
  rows->addWidget(new QLabel("From Row"), 0, 0);
  rows->addWidget(FromRowV, 0, 1);
  rows->addWidget(new QLabel("To Row"), 1, 0);
  rows->addWidget(ToRowV, 1, 1);
  QGridLayout* pickers = PickerRows(LinePicker, SymbolPicker, ColorPicker);
  auto* boxes = new QVBoxLayout;
  boxes->addWidget(SmoothingBox);
  boxes->addWidget(LegendBox);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(rows);
  bottom->addSpacing(12);
  bottom->addLayout(pickers);
  bottom->addSpacing(12);
  bottom->addLayout(boxes);
  bottom->addStretch();
  bottom->addLayout(buttons);
  auto* top = new QVBoxLayout(this);
  top->addLayout(groups);
  top->addLayout(bottom);

  connect(ListBoxX, &QListWidget::itemSelectionChanged, this, &TPlotSetup::ListBoxXClick);
  connect(ListBoxY, &QListWidget::itemSelectionChanged, this, &TPlotSetup::ListBoxYClick);
  connect(OKBtn, &QPushButton::clicked, this, &TPlotSetup::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TPlotSetup::CancelBtnClick);
}

int TPlotSetup::Execute(const std::string& resultFile, TPlotForm* overlayTarget) {
  FileName = resultFile;
  Overlay = overlayTarget != nullptr;
  TargetPlot = overlayTarget;
  if (!FormActivate()) return mrCancel;
  OKBtn->setFocus();
  return ui().showModal(*this);
}

bool TPlotSetup::overlaying() const {
  return Overlay && TargetPlot && TargetPlot->Plot.LineCount() > 0;
}

bool TPlotSetup::FormActivate() {
  TResultRead read = qor::ReadPlt(FileName);
  if (!read.ok) {
    MsgBox(read.message, 0, true);
    return false;
  }
  if (!read.note.empty()) MsgBox(read.note, 1, true);
  Store = std::move(read.file);
  const QSignalBlocker blockX(ListBoxX), blockY(ListBoxY);
  SetXList();
  SetYList();
  SetRows();
  const bool overlay = overlaying();
  for (QWidget* w : std::initializer_list<QWidget*>{LinearX, LogX, LinearY, LogY, MinXV, MaxXV,
                                                    MinYV, MaxYV, TicksVX, TicksVY, XStyle,
                                                    XDigits, YStyle, YDigits})
    w->setEnabled(!overlay);
  if (overlay) {
    const TPlotDef& t = TargetPlot->Plot;
    const TPlotLine& last = t.Lines.back();
    choose(ListBoxX, last.XColumn);
    choose(ListBoxY, last.YColumn);
    (t.XLog ? LogX : LinearX)->setChecked(true);
    (t.YLog ? LogY : LinearY)->setChecked(true);
    ShowFormat(X_, t.XFormat);
    ShowFormat(Y_, t.YFormat);
  } else {
    LinePicker->SetValue(LineThin);
    SymbolPicker->SetValue(1);
    ColorPicker->SetValue(0);
    SmoothingBox->setChecked(false);
    TicksVX->setText("5");
    TicksVY->setText("5");
    choose(ListBoxX, 0);
    choose(ListBoxY, 1);
    MinMax(1);
    MinMax(2);
    LinearX->setChecked(true);
    LinearY->setChecked(true);
    LogX->setEnabled(false);
    LogY->setEnabled(false);
    XStyle->setCurrentIndex(0);
    YStyle->setCurrentIndex(0);
  }
  OKBtn->setEnabled(!SelectedYColumns().empty());
  return true;
}

void TPlotSetup::SetXList() {
  ListBoxX->clear();
  for (int k = 0; k < Store.ColumnCount; ++k) ListBoxX->addItem(toQ(Store.ColumnName[std::size_t(k)]));
}

void TPlotSetup::SetYList() {
  ListBoxY->clear();
  for (int k = 0; k < Store.ColumnCount; ++k) ListBoxY->addItem(toQ(Store.ColumnName[std::size_t(k)]));
}

void TPlotSetup::SetRows() {
  FromRowV->setText("1");
  ToRowV->setText(toQ(IntToShortStr(Store.DataRows)));
}

std::vector<int> TPlotSetup::SelectedYColumns() const {
  std::vector<int> columns;
  for (int i = 0; i < ListBoxY->count(); ++i)
    if (ListBoxY->item(i)->isSelected()) columns.push_back(i);
  return columns;
}

void TPlotSetup::MinMax(int axis) {
  QLineEdit* const min = axis == 1 ? MinXV : MinYV;
  QLineEdit* const max = axis == 1 ? MaxXV : MaxYV;
  if (overlaying()) {
    const TPlotDef& t = TargetPlot->Plot;
    const TNumberFormat& f = axis == 1 ? t.XFormat : t.YFormat;
    min->setText(toQ(RealToText(f, axis == 1 ? t.XMin : t.YMin)));
    max->setText(toQ(RealToText(f, axis == 1 ? t.XMax : t.YMax)));
    return;
  }
  std::vector<int> columns;
  if (axis == 1) {
    if (const int x = chosenRow(ListBoxX); x >= 0) columns.push_back(x);
  } else {
    columns = SelectedYColumns();
  }
  const TAutoscale a = ScaleMinMax(Store, columns);
  QComboBox* const digits = axis == 1 ? XDigits : YDigits;
  // Without a proposal the digits shown before stand, and so does the tick count.
  if (a.Scaled) digits->setCurrentIndex(a.Digits <= 9 ? a.Digits : -1);
  const int shown = a.Scaled ? a.Digits : std::max(digits->currentIndex(), 0);
  TNumberFormat f;
  ChooseFormat(f, shown + 1, a.Min);
  min->setText(toQ(RealToText(f, a.Min)));
  ChooseFormat(f, shown + 1, a.Max);
  max->setText(toQ(RealToText(f, a.Max)));
  if (a.Scaled) (axis == 1 ? TicksVX : TicksVY)->setText(toQ(IntToShortStr(a.Ticks)));
}

void TPlotSetup::ListBoxXClick() { MinMax(1); }

void TPlotSetup::ListBoxYClick() {
  const bool any = !SelectedYColumns().empty();
  OKBtn->setEnabled(any);
  if (any) MinMax(2);
}

void TPlotSetup::Refuse(QWidget* field) {
  SoundBeep();
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

bool TPlotSetup::NewPlotTemplate() {
  TPlotDef& t = PlotTemplate;
  t.XGrid = t.YGrid = false;
  t.XMinorTicks = t.YMinorTicks = 1;
  t.XLog = LogX->isChecked();
  t.YLog = LogY->isChecked();
  if (!StoreLimits(X_, Y_, t) || !StoreTicks(X_, Y_, t, true)) return false;
  StoreFormat(X_, t.XFormat);
  StoreFormat(Y_, t.YFormat);
  return true;
}

void TPlotSetup::OKBtnClick() {
  std::int32_t toRow = 0;
  if (!TextToInt(fromQ(ToRowV->text()), toRow)) return;
  const bool overlay = overlaying();
  const std::vector<int> ys = SelectedYColumns();
  const int x = chosenRow(ListBoxX);
  std::int32_t fromRow = 1;
  if (!TextToInt(fromQ(FromRowV->text()), fromRow) || fromRow < 1) fromRow = 1;
  if (toRow > Store.DataRows || toRow <= fromRow) toRow = Store.DataRows;
  const int first = overlay ? TargetPlot->Plot.LineCount() + 1 : 1;
  if (!ys.empty()) {
    // Lines need an X column, and rows to take their points from.
    if (x < 0) return Refuse(ListBoxX);
    if (fromRow > Store.DataRows) return Refuse(FromRowV);
    if (first - 1 + static_cast<int>(ys.size()) > kMaxPlotLines) {
      MsgBox("A plot holds at most " + IntToShortStr(kMaxPlotLines) + " lines.", 0, true);
      return;
    }
  }
  if (!overlay && !NewPlotTemplate()) return;
  if (ys.empty()) {
    accept();
    return;
  }
  // The points are made before any plot changes, so that a failure leaves every plot as it was.
  std::vector<TPlotLine> lines;
  try {
    for (const int y : ys) {
      TPlotLine l = MakePlotLine(Store, x, y, fromRow, toRow);
      const int k = first + static_cast<int>(lines.size());
      l.LineNo = k;
      l.Kind = LinePicker->Value();
      l.Symbol = SymbolPicker->Value() + (k - first);
      l.Color = ColorPicker->Value() + (k - first);
      l.Smoothing = SmoothingBox->isChecked();
      lines.push_back(std::move(l));
    }
  } catch (const std::bad_alloc&) {
    MsgBox("Insufficient memory available for the points of the plot.", 0, true);
    return;
  }
  TPlotForm* plot = overlay ? TargetPlot.data() : nullptr;
  if (!overlay) {
    // The new window starts from the template, and its lines are these.
    PlotTemplate.Lines.clear();
    plot = new TPlotForm;
    plot->SetCaption("Plot from " + FileName);
    main_.AddDocument(plot);
    const TPlotLine& l = lines.front();
    plot->Plot.XTitle = (l.XName + " " + l.XUnit).substr(0, kPlotTitleCapacity);
    plot->Plot.YTitle = (l.YName + " " + l.YUnit).substr(0, kPlotTitleCapacity);
  }
  // An overlay extends the target's own definition.
  for (TPlotLine& l : lines) plot->Plot.Lines.push_back(std::move(l));
  plot->Plot.Legend = LegendBox->isChecked();
  plot->show();
  plot->Canvas->viewport()->repaint();
  accept();
}

void TPlotSetup::CancelBtnClick() { reject(); }

void TPlotSetup::done(int result) {
  Store = TResultFile{};
  ReturnFreedMemory();
  QDialog::done(result);
}

} // namespace qor
