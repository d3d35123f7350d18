#include "plots_tables/Plotsetu.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Memory.h"
#include "platform/Named.h"
#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotf_Engine.h"
#include "plots_tables/Plotf_Painter.h"
#include "plots_tables/Plotsetu_Picker.h"
#include "plots_tables/logic/Plotf_Axis.h"
#include "plots_tables/logic/Plotsetu_Axes.h"
#include "plots_tables/logic/Plotsetu_Lines.h"
#include "plots_tables/logic/Plotsetu_Scale.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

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

// Whether the fixed-point labels of an axis so scaled fit beside the frame of a new plot
// window: the Y title stands 30 pixels left of the widest Y label, and stays in view while that
// label is no wider than the room left of the frame less those 30. The X labels, centred on
// their ticks in the same font, get the same room.
bool fixedLabelsFit(const TAutoscale& scale) {
  const TPlotDrawState window;
  const TPlotFontSlot& slot = window.Fonts[2];
  TPlotFont font;
  font.Face = slot.Face;
  font.Height = slot.Size;
  QImage image(1, 1, QImage::Format_RGB32);
  QPainter painter(&image);
  TPainterSurface surface(painter, image.rect());
  surface.SetFont(font);
  const int room = window.AxisBox.Left - 30;
  for (const std::string& label : FixedLimitLabels(scale))
    if (HasExponent(label) || surface.TextWidth(label) > room) return false;
  return true;
}

} // namespace

TPlotSetup::TPlotSetup(TMainWindowSeam& main, QWidget* parent)
    : TPlotDialog("PlotSetup", "Plot Setup", Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint,
                  "LegendBox", parent),
      main_(main) {
  ListBoxX = Named<QListWidget>("ListBoxX");
  ListBoxX->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBoxY = Named<QListWidget>("ListBoxY");
  ListBoxY->setSelectionMode(QAbstractItemView::MultiSelection);
  QHBoxLayout* groups = AxisGroups(ListBoxX, ListBoxY, {"F", "E"});
  for (QListWidget* list : {ListBoxX, ListBoxY}) list->setMinimumHeight(110);
  TicksVX->setText("5");
  TicksVY->setText("5");

  FromRowV = Named<QLineEdit>("FromRowV", "1");
  ToRowV = Named<QLineEdit>("ToRowV", "20");
  NoRowsNote = Named<QLabel>("NoRowsNote", "The result file holds no rows to plot.");
  NoRowsNote->hide();

  auto* rows = new QGridLayout;
  rows->addWidget(new QLabel("From Row"), 0, 0);
  rows->addWidget(FromRowV, 0, 1);
  rows->addWidget(new QLabel("To Row"), 1, 0);
  rows->addWidget(ToRowV, 1, 1);
  auto* top = new QVBoxLayout(this);
  top->addLayout(groups);
  top->addWidget(NoRowsNote);
  top->addLayout(LineRow(rows));

  connect(ListBoxX, &QListWidget::itemSelectionChanged, this, &TPlotSetup::ListBoxXClick);
  // A list of one choice keeps it: a click below its entries, or one with Ctrl on the chosen
  // entry, would leave it without one, so that entry is chosen again, without a word.
  connect(ListBoxX->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection&, const QItemSelection& deselected) {
            if (ListBoxX->selectionModel()->hasSelection() || deselected.isEmpty()) return;
            const QSignalBlocker block(ListBoxX);
            ListBoxX->selectionModel()->select(deselected, QItemSelectionModel::Select);
          });
  // A click on the column already chosen changes no selection, and proposes its limits again.
  connect(ListBoxX, &QListWidget::itemClicked, this, &TPlotSetup::ListBoxXClick);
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
  TResult<TResultRead> read = qor::ReadPlt(FileName);
  if (!read) {
    MsgBox(read.Error(), 0, true);
    return false;
  }
  if (read->file.ColumnCount == 0) {
    // A run that wrote nothing: neither a line of names nor a row.
    MsgBox("The result file " + FileName + " is empty: there is nothing to plot.", 0, true);
    return false;
  }
  if (!read->note.empty()) MsgBox(read->note, 1, true);
  Store = std::move(read->file);
  const QSignalBlocker blockX(ListBoxX), blockY(ListBoxY);
  SetColumnList(ListBoxX);
  SetColumnList(ListBoxY);
  SetRows();
  const bool overlay = overlaying();
  for (QWidget* w : std::initializer_list<QWidget*>{LinearX, LogX, LinearY, LogY, MinXV, MaxXV,
                                                    MinYV, MaxYV, TicksVX, TicksVY, XStyle,
                                                    XDigits, YStyle, YDigits})
    w->setEnabled(!overlay);
  if (overlay) {
    TPlotDef& t = TargetPlot->Plot;
    const TPlotLine& last = t.Lines.back();
    choose(ListBoxX, last.XColumn);
    choose(ListBoxY, last.YColumn);
    ShowScalesAndFormats(t);
  } else {
    LinePicker->SetValue(LineThin);
    SymbolPicker->SetValue(1);
    ColorPicker->SetValue(0);
    SmoothingBox->setChecked(false);
    TicksVX->setText("5");
    TicksVY->setText("5");
    choose(ListBoxX, 0);
    choose(ListBoxY, 1);
    XStyle->setCurrentText("F");
    YStyle->setCurrentText("F");
    MinMax(1);
    MinMax(2);
    LinearX->setChecked(true);
    LinearY->setChecked(true);
    LogX->setEnabled(false);
    LogY->setEnabled(false);
  }
  // A file of names without rows gives no limits and no points.
  NoRowsNote->setVisible(Store.DataRows == 0);
  OKBtn->setEnabled(canMakeLines());
  return true;
}

void TPlotSetup::SetColumnList(QListWidget* list) {
  list->clear();
  for (int k = 0; k < Store.ColumnCount; ++k) list->addItem(toQ(Store.ColumnName[std::size_t(k)]));
}

void TPlotSetup::SetRows() {
  FromRowV->setText("1");
  ToRowV->setText(toQ(IntToShortStr(Store.DataRows)));
}

bool TPlotSetup::canMakeLines() const {
  return Store.DataRows > 0 && !SelectedYColumns().empty();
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
  if (Store.DataRows == 0) {
    min->clear();
    max->clear();
    return;
  }
  if (overlaying()) {
    ShowLimits(axis == 1 ? X_ : Y_, PlotAxis(TargetPlot->Plot, axis == 1 ? 'X' : 'Y'));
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
  // Without a proposal the digits and the style shown before stand, and so does the tick count.
  if (a.Scaled) {
    // Exponent labels where fixed-point ones would not fit, as long as they tell the ticks apart.
    const int exponentDigits = fixedLabelsFit(a) ? -1 : ExponentDigits(a);
    const int proposed = exponentDigits >= 0 ? exponentDigits : a.Digits;
    digits->setCurrentIndex(proposed <= 9 ? proposed : -1);
    (axis == 1 ? XStyle : YStyle)->setCurrentText(exponentDigits >= 0 ? "E" : "F");
  }
  const int shown = a.Scaled ? a.Digits : std::max(digits->currentIndex(), 0);
  TNumberFormat f;
  ChooseFormat(f, shown + 1, a.Min);
  min->setText(toQ(RealToText(f, a.Min)));
  ChooseFormat(f, shown + 1, a.Max);
  max->setText(toQ(RealToText(f, a.Max)));
  if (a.Scaled) (axis == 1 ? TicksVX : TicksVY)->setText(toQ(IntToShortStr(a.Ticks)));
}

void TPlotSetup::ListBoxXClick() {
  // Without a choice, until the list takes its choice back, there is nothing to propose.
  if (chosenRow(ListBoxX) >= 0) MinMax(1);
}

void TPlotSetup::ListBoxYClick() {
  const bool any = !SelectedYColumns().empty();
  OKBtn->setEnabled(canMakeLines());
  if (any) MinMax(2);
}

void TPlotSetup::Refuse(QWidget* field) {
  SoundBeep();
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

bool TPlotSetup::NewPlotTemplate() {
  TPlotDef& t = PlotTemplate;
  if (!StoreAxes(t)) return false;
  t.XGrid = t.YGrid = false;
  t.XMinorTicks = t.YMinorTicks = 1;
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
