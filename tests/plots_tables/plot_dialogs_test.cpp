// The plot setup dialog (new plots, overlays, row ranges, its checks) with its pickers, and the
// modify plot dialog (the settings of a plot and of its lines, Delete).
#include "PlotTestSupport.h"
#include "RecordingSurface.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/ListTexts.h"
#include "tests/workbench/DocTestSupport.h"

#include "platform/Latin1.h"
#include "platform/ScriptedInteraction.h"
#include "platform/text/TextFile.h"
#include "plots_tables/Modplotu.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotf_Engine.h"
#include "plots_tables/Plotsetu.h"
#include "plots_tables/Plotsetu_Picker.h"
#include "plots_tables/logic/Plotf_File.h"
#include "plots_tables/logic/Plotsetu_Axes.h"
#include "plots_tables/logic/Plotsetu_Scale.h"
#include "workbench/logic/StartPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <charconv>

using namespace qor;

namespace {

void showActive(QWidget& w) {
  w.show();
  w.activateWindow();
  QApplication::processEvents();
}

// Clicks entries of a list as the user does: each click toggles (several choices) or chooses.
void click(QListWidget* list, const QString& entry) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == entry)
      list->item(i)->setSelected(list->selectionMode() == QAbstractItemView::SingleSelection ||
                                 !list->item(i)->isSelected());
}

// A click of the mouse at a point of a list, as the user makes it (press and release).
void mouseClickAt(QListWidget* list, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, keys);
    QCoreApplication::sendEvent(list->viewport(), &event);
  }
}

// A click on an entry of a list.
void mouseClick(QListWidget* list, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  mouseClickAt(list, list->visualItemRect(list->item(row)).center(), keys);
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

// The result file of a run: TIME from 0 to 37 in 38 rows, A from 0 to 10, B from 273.15 to
// 373.15.
std::string resultText(int rows = 38) {
  std::string s = "TIME A B\r\nh m K\r\n";
  for (int r = 0; r < rows; ++r) {
    const double a = 10.0 * r / (rows - 1), b = 273.15 + 100.0 * r / (rows - 1);
    s += std::to_string(r);
    for (const double v : {a, b}) {
      char text[32];
      const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 6);
      s += " " + std::string(text, end);
    }
    s += "\r\n";
  }
  return s;
}

class PlotSetupTest : public ::testing::Test {
protected:
  void SetUp() override {
    main.area.resize(900, 700);
    main.area.show();
    PlotTemplate = TPlotDef{};
    file = dir.path().toStdString() + "/RUN.PLT";
    replaceFileAtomically(file, resultText());
    dlg.FileName = file;
    dlg.Overlay = false;
  }

  std::vector<TPlotForm*> plots() const {
    std::vector<TPlotForm*> out;
    for (QMdiSubWindow* w : main.area.subWindowList())
      if (auto* p = qobject_cast<TPlotForm*>(w)) out.push_back(p);
    return out;
  }
  // A plot of three lines of column TIME against A, B and A, as an earlier setup made it.
  TPlotForm* threeLines() {
    PlotTemplate = WavePlot(5);
    PlotTemplate.XTitle = "Time h";
    PlotTemplate.YFormat = {0, 0, 2};
    for (int k = 2; k <= 3; ++k) {
      TPlotLine l = PlotTemplate.Lines[0];
      l.LineNo = k;
      l.YColumn = k == 2 ? 2 : 1;
      PlotTemplate.Lines.push_back(l);
    }
    PlotTemplate.Lines[0].YColumn = 1;
    auto* p = new TPlotForm;
    main.AddDocument(p);
    p->show();
    return p;
  }

  FakeMainWindow main;
  ScriptedInteraction ui;
  QTemporaryDir dir;
  std::string file;
  TPlotSetup dlg{main};
};

} // namespace

TEST_F(PlotSetupTest, OpensWithTheColumnsAndProposesLimits) {
  ASSERT_TRUE(dlg.FormActivate());
  EXPECT_EQ(dlg.windowTitle(), "Plot Setup");
  EXPECT_EQ(texts(dlg.ListBoxX), QStringList({"TIME", "A", "B"}));
  EXPECT_EQ(texts(dlg.ListBoxY), QStringList({"TIME", "A", "B"}));
  EXPECT_EQ(selected(dlg.ListBoxX), QStringList({"TIME"}));
  EXPECT_EQ(selected(dlg.ListBoxY), QStringList({"A"}));
  // TIME 0 to 37: 0 to 40 in 8, no decimals; A 0 to 10: 0 to 10 in 10, one decimal. The fields
  // show the limits with one significant digit more than the labels' decimals.
  EXPECT_EQ(dlg.MinXV->text(), "0.0");
  EXPECT_EQ(dlg.MaxXV->text(), "40");
  EXPECT_EQ(dlg.TicksVX->text(), "8");
  EXPECT_EQ(dlg.XDigits->currentText(), "0");
  EXPECT_EQ(dlg.MinYV->text(), "0.0");
  EXPECT_EQ(dlg.MaxYV->text(), "10");
  EXPECT_EQ(dlg.TicksVY->text(), "10");
  EXPECT_EQ(dlg.YDigits->currentText(), "1");
  EXPECT_EQ(dlg.XStyle->currentText(), "F");
  EXPECT_EQ(dlg.FromRowV->text(), "1");
  EXPECT_EQ(dlg.ToRowV->text(), "38");
  EXPECT_TRUE(dlg.LinearX->isChecked() && dlg.LinearY->isChecked());
  EXPECT_FALSE(dlg.LogX->isEnabled() || dlg.LogY->isEnabled());
  EXPECT_TRUE(dlg.MinXV->isEnabled());
  EXPECT_TRUE(dlg.OKBtn->isEnabled());
  EXPECT_EQ(dlg.LinePicker->Value(), LineThin);
  EXPECT_EQ(dlg.SymbolPicker->Value(), 1);
  EXPECT_EQ(dlg.ColorPicker->Value(), 0);

  // A click in the Y list scales over every chosen column: B joins, 0 to 373.15.
  click(dlg.ListBoxY, "B");
  EXPECT_EQ(dlg.MinYV->text(), "0.0");
  EXPECT_EQ(dlg.MaxYV->text(), "400");
  EXPECT_EQ(dlg.TicksVY->text(), "8");
  // Another X column: its limits.
  click(dlg.ListBoxX, "B");
  EXPECT_EQ(dlg.MinXV->text(), "270");
  EXPECT_EQ(dlg.MaxXV->text(), "380");
  EXPECT_EQ(dlg.TicksVX->text(), "10");
}

// The user overwrites a proposed limit, then clicks the X column that is chosen already: the
// limits are proposed again.
TEST_F(PlotSetupTest, AClickOnTheChosenXColumnProposesItsLimitsAgain) {
  ASSERT_TRUE(dlg.FormActivate());
  showActive(dlg);
  dlg.MinXV->setText("5");
  dlg.MaxXV->setText("6");
  dlg.TicksVX->setText("3");
  mouseClick(dlg.ListBoxX, 0);
  EXPECT_EQ(selected(dlg.ListBoxX), QStringList({"TIME"}));
  EXPECT_EQ(dlg.MinXV->text(), "0.0");
  EXPECT_EQ(dlg.MaxXV->text(), "40");
  EXPECT_EQ(dlg.TicksVX->text(), "8");
  // A click on another column chooses it, with its limits.
  mouseClick(dlg.ListBoxX, 2);
  EXPECT_EQ(selected(dlg.ListBoxX), QStringList({"B"}));
  EXPECT_EQ(dlg.MinXV->text(), "270");
}

// The X list offers one choice and keeps it: a click below its entries, or a click with Ctrl
// on the chosen entry, leaves that column chosen, and OK makes its plot.
TEST_F(PlotSetupTest, TheXListKeepsItsChoice) {
  ASSERT_TRUE(dlg.FormActivate());
  showActive(dlg);
  mouseClick(dlg.ListBoxX, 2);
  dlg.MinXV->setText("250");
  const QPoint below(5, dlg.ListBoxX->viewport()->height() - 3);
  ASSERT_EQ(dlg.ListBoxX->itemAt(below), nullptr);
  mouseClickAt(dlg.ListBoxX, below);
  EXPECT_EQ(selected(dlg.ListBoxX), QStringList({"B"}));
  // Not a click on a column: what the user typed stays.
  EXPECT_EQ(dlg.MinXV->text(), "250");
  EXPECT_EQ(dlg.MaxXV->text(), "380");
  EXPECT_TRUE(dlg.OKBtn->isEnabled());
  // A click on the chosen column, with Ctrl as well, proposes its limits again.
  mouseClick(dlg.ListBoxX, 2, Qt::ControlModifier);
  EXPECT_EQ(selected(dlg.ListBoxX), QStringList({"B"}));
  EXPECT_EQ(dlg.MinXV->text(), "270");
  mouseClickAt(dlg.ListBoxX, below);
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(ui.beeps, 0);
  ASSERT_EQ(plots().size(), 1u);
  EXPECT_EQ(plots()[0]->Plot.Lines[0].XColumn, 2);
  EXPECT_EQ(plots()[0]->Plot.XMin, 270);
}

// A column of values up to about 5E35 would get fixed-point labels of 40 characters: the axis
// it is chosen for is proposed exponent labels, the others keep fixed-point ones, and the new
// plot's labels leave its Y title and the first X label in the window.
TEST_F(PlotSetupTest, AnAxisWhoseFixedLabelsDoNotFitIsProposedExponentLabels) {
  std::string text = "TIME BIG A\r\nh J m\r\n";
  for (int r = 0; r < 10; ++r)
    text += std::to_string(r) + " " + std::to_string(10 + 4 * r) + "E34 " + std::to_string(r) + "\r\n";
  replaceFileAtomically(file, text);
  ASSERT_TRUE(dlg.FormActivate());
  EXPECT_EQ(selected(dlg.ListBoxY), QStringList({"BIG"}));
  EXPECT_EQ(dlg.MaxYV->text(), "500000000000000000000000000000000000");
  EXPECT_EQ(dlg.XStyle->currentText(), "F");
  EXPECT_EQ(dlg.YStyle->currentText(), "E");
  EXPECT_EQ(dlg.YDigits->currentText(), "1");
  // The proposal follows the columns chosen.
  click(dlg.ListBoxY, "BIG");
  click(dlg.ListBoxY, "A");
  EXPECT_EQ(dlg.YStyle->currentText(), "F");
  click(dlg.ListBoxX, "BIG");
  EXPECT_EQ(dlg.XStyle->currentText(), "E");
  click(dlg.ListBoxX, "TIME");
  EXPECT_EQ(dlg.XStyle->currentText(), "F");
  click(dlg.ListBoxY, "A");
  click(dlg.ListBoxY, "BIG");
  EXPECT_EQ(dlg.YStyle->currentText(), "E");

  dlg.OKBtnClick();
  ASSERT_EQ(plots().size(), 1u);
  TPlotForm* p = plots()[0];
  EXPECT_EQ(p->Plot.YFormat.Fixed, 0);
  EXPECT_EQ(p->Plot.XFormat.Fixed, 1);
  p->Picture();
  const TPlotDrawState& drawn = p->Drawing;
  ASSERT_TRUE(drawn.DrawnBoxValid);
  EXPECT_GT(drawn.YLabelWidth, 0);
  EXPECT_GE(drawn.AxisBox.Left - drawn.YLabelWidth - 30, 0) << drawn.YLabelWidth;
  EXPECT_GE(drawn.DrawnBox.Left, 0);
}

TEST_F(PlotSetupTest, OkMakesOneLinePerYColumnWithConsecutiveSymbolsAndColours) {
  ASSERT_TRUE(dlg.FormActivate());
  click(dlg.ListBoxY, "B");
  dlg.SymbolPicker->SetValue(3);
  dlg.ColorPicker->SetValue(5);
  dlg.LinePicker->SetValue(LineDotted);
  dlg.SmoothingBox->setChecked(true);
  dlg.LegendBox->setChecked(true);
  dlg.show();
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Store.ColumnCount, 0); // the column store is freed
  ASSERT_EQ(plots().size(), 1u);
  const TPlotForm* p = plots()[0];
  EXPECT_EQ(p->windowTitle(), "Plot from " + pathToQ(file));
  EXPECT_TRUE(p->isVisible());
  const TPlotDef& d = p->Plot;
  EXPECT_EQ(d.XTitle, "TIME h");
  EXPECT_EQ(d.YTitle, "A m");
  EXPECT_EQ(d.XMin, 0);
  EXPECT_EQ(d.XMax, 40);
  EXPECT_EQ(d.YMax, 400);
  EXPECT_EQ(d.XTicks, 8);
  EXPECT_EQ(d.XFormat.Fixed, 1);
  EXPECT_EQ(d.XFormat.Digits, 0);
  EXPECT_FALSE(d.XLog || d.YLog || d.XGrid || d.YGrid);
  EXPECT_TRUE(d.Legend);
  ASSERT_EQ(d.LineCount(), 2);
  for (int k = 0; k < 2; ++k) {
    const TPlotLine& l = d.Lines[std::size_t(k)];
    EXPECT_EQ(l.LineNo, k + 1);
    EXPECT_EQ(l.Symbol, 3 + k);
    EXPECT_EQ(l.Color, 5 + k);
    EXPECT_EQ(l.Kind, LineDotted);
    EXPECT_TRUE(l.Smoothing);
    EXPECT_EQ(l.XColumn, 0);
    EXPECT_EQ(l.YColumn, k + 1);
    EXPECT_EQ(l.RowCount, 38);
    EXPECT_EQ(l.FromRow, 1);
    EXPECT_EQ(l.ToRow, 38);
    EXPECT_EQ(l.PointCount(), 38);
  }
  EXPECT_EQ(d.Lines[1].YName, "B");
  EXPECT_EQ(d.Lines[1].YUnit, "K");
  EXPECT_EQ(d.Lines[1].Points[37].X, 37);
  EXPECT_NEAR(d.Lines[1].Points[37].Y, 373.15, 1e-9);
}

// A result file in a folder whose name Latin-1 cannot hold: the new plot's caption keeps the
// path's own bytes, shown as the characters they are and saved as they are.
TEST_F(PlotSetupTest, TheCaptionOfANewPlotKeepsThePathOfItsResultFile) {
  const std::string folder = pathFromQ(dir.path()) + "/\xCE\xA9 runs"; // "Ω runs"
  ASSERT_TRUE(QDir().mkdir(pathToQ(folder)));
  dlg.FileName = folder + "/RUN.PLT";
  replaceFileAtomically(dlg.FileName, resultText());
  ASSERT_TRUE(dlg.FormActivate());
  dlg.OKBtnClick();
  ASSERT_EQ(plots().size(), 1u);
  TPlotForm* p = plots()[0];
  EXPECT_EQ(p->windowTitle(), "Plot from " + pathToQ(dlg.FileName));
  ASSERT_TRUE(p->Save(folder + "/RUN.HPL"));
  const TResult<TPlotFileImage> back =
      DecodePlotFile(*readFileBytes(folder + "/RUN.HPL"), "RUN.HPL");
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back->Caption, "Plot from " + dlg.FileName);
}

TEST_F(PlotSetupTest, RowRanges) {
  struct Case {
    const char *from, *to;
    int first, last;
  };
  const Case cases[] = {
      {"5", "10", 5, 10},  {"5", "5", 5, 38},   // To Row not above From Row: to the last row
      {"5", "99", 5, 38},  {"abc", "10", 1, 10}, // From Row that is not a number: 1
      {"0", "10", 1, 10},  {"-3", "38", 1, 38},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(dlg.FormActivate());
    dlg.FromRowV->setText(c.from);
    dlg.ToRowV->setText(c.to);
    dlg.OKBtnClick();
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << c.from << " " << c.to;
    const TPlotLine& l = plots().back()->Plot.Lines[0];
    EXPECT_EQ(l.FromRow, c.first) << c.from << " " << c.to;
    EXPECT_EQ(l.ToRow, c.last) << c.from << " " << c.to;
    EXPECT_EQ(l.PointCount(), c.last - c.first + 1);
    EXPECT_EQ(l.Points[0].X, c.first - 1);
  }
  EXPECT_EQ(plots().size(), std::size(cases));
}

TEST_F(PlotSetupTest, RefusedFieldsKeepTheDialogOpen) {
  // A To Row that is not a number: nothing happens, not even a beep.
  ASSERT_TRUE(dlg.FormActivate());
  showActive(dlg);
  dlg.setResult(0);
  dlg.ToRowV->setText("ten");
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_TRUE(plots().empty());

  // A From Row past the last row would give a line without points: refused like a limit.
  dlg.ToRowV->setText("38");
  dlg.FromRowV->setText("39");
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(QApplication::focusWidget(), dlg.FromRowV);
  EXPECT_TRUE(plots().empty());

  // A maximum equal to its minimum: beep, focus and selection; nothing is stored, not even the
  // limits before it.
  const TPlotDef before = PlotTemplate;
  dlg.FromRowV->setText("1");
  dlg.MinYV->setText("2");
  dlg.MaxYV->setText("2");
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(QApplication::focusWidget(), dlg.MaxYV);
  EXPECT_EQ(dlg.MaxYV->selectedText(), "2");
  EXPECT_EQ(PlotTemplate.XMax, before.XMax);
  EXPECT_EQ(PlotTemplate.YMin, before.YMin);
  EXPECT_TRUE(plots().empty());

  // A tick count that is not a whole number gets its message, after every limit has passed,
  // and is refused in the same way: nothing stored.
  const struct {
    QLineEdit* field;
    const char *text, *message;
  } ticks[] = {
      {dlg.TicksVX, "4.5", "No. of Ticks of the X-Axis: \"4.5\" is not a whole number."},
      {dlg.TicksVY, "abc", "No. of Ticks of the Y-Axis: \"abc\" is not a whole number."},
      {dlg.TicksVX, "", "No. of Ticks of the X-Axis is empty."},
  };
  dlg.MaxYV->setText("3");
  for (const auto& t : ticks) {
    SCOPED_TRACE(t.text);
    dlg.TicksVX->setText("8");
    dlg.TicksVY->setText("10");
    t.field->setText(t.text);
    ui.expectMessage(mrOk, t.message);
    dlg.OKBtnClick();
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(ui.records.back().message.type, MsgType::Error);
    EXPECT_EQ(QApplication::focusWidget(), t.field);
    EXPECT_EQ(t.field->selectedText(), t.text);
    EXPECT_EQ(PlotTemplate.XTicks, before.XTicks);
    EXPECT_EQ(PlotTemplate.YMax, before.YMax);
    EXPECT_TRUE(plots().empty());
  }

  dlg.TicksVX->setText("4");
  dlg.TicksVY->setText("10");
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(plots().size(), 1u);
  EXPECT_EQ(plots()[0]->Plot.XTicks, 4);
  EXPECT_EQ(plots()[0]->Plot.YMax, 3);
}

TEST_F(PlotSetupTest, WithoutAYColumnOkIsDisabled) {
  ASSERT_TRUE(dlg.FormActivate());
  click(dlg.ListBoxY, "A");
  EXPECT_TRUE(selected(dlg.ListBoxY).isEmpty());
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
  click(dlg.ListBoxY, "B");
  EXPECT_TRUE(dlg.OKBtn->isEnabled());
  EXPECT_EQ(dlg.MinYV->text(), "270");

  // A file of one column offers nothing for Y.
  replaceFileAtomically(file, "TIME\r\nh\r\n1\r\n2\r\n");
  ASSERT_TRUE(dlg.FormActivate());
  EXPECT_TRUE(selected(dlg.ListBoxY).isEmpty());
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
}

TEST_F(PlotSetupTest, OverlayAddsLinesAndKeepsThePlotsAxes) {
  TPlotForm* target = threeLines();
  const TPlotDef before = target->Plot;
  dlg.Overlay = true;
  dlg.TargetPlot = target;
  dlg.SymbolPicker->SetValue(7);
  dlg.ColorPicker->SetValue(2);
  ASSERT_TRUE(dlg.FormActivate());
  // The last line's columns are chosen; the axis fields show the plot's and cannot be changed.
  EXPECT_EQ(selected(dlg.ListBoxX), QStringList({"TIME"}));
  EXPECT_EQ(selected(dlg.ListBoxY), QStringList({"A"}));
  for (QWidget* w : std::initializer_list<QWidget*>{dlg.MinXV, dlg.MaxXV, dlg.MinYV, dlg.MaxYV,
                                                    dlg.TicksVX, dlg.TicksVY, dlg.LinearX,
                                                    dlg.LogX, dlg.XStyle, dlg.YDigits})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(dlg.YStyle->currentText(), "E");
  EXPECT_EQ(dlg.YDigits->currentText(), "2");
  EXPECT_EQ(dlg.SymbolPicker->Value(), 7); // the pickers keep what they showed
  click(dlg.ListBoxY, "B");
  EXPECT_EQ(dlg.MinYV->text(), pathToQ(RealToText(before.YFormat, before.YMin)));
  EXPECT_EQ(dlg.MaxYV->text(), pathToQ(RealToText(before.YFormat, before.YMax)));
  dlg.LegendBox->setChecked(false);
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  EXPECT_EQ(plots().size(), 1u);
  const TPlotDef& d = target->Plot;
  ASSERT_EQ(d.LineCount(), 5);
  EXPECT_EQ(d.Lines[3].LineNo, 4);
  EXPECT_EQ(d.Lines[4].LineNo, 5);
  EXPECT_EQ(d.Lines[3].YName, "A");
  EXPECT_EQ(d.Lines[4].YName, "B");
  EXPECT_EQ(d.Lines[3].Symbol, 7);
  EXPECT_EQ(d.Lines[4].Symbol, 8);
  EXPECT_EQ(d.Lines[4].Color, 3);
  EXPECT_EQ(d.Lines[0].Points.size(), before.Lines[0].Points.size());
  EXPECT_EQ(d.XTitle, before.XTitle);
  EXPECT_EQ(d.YTitle, before.YTitle);
  EXPECT_EQ(d.XMin, before.XMin);
  EXPECT_EQ(d.YMax, before.YMax);
  EXPECT_EQ(d.XTicks, before.XTicks);
  EXPECT_EQ(d.YFormat.Digits, 2);
  EXPECT_FALSE(d.Legend);
}

TEST_F(PlotSetupTest, AnOverlayPastFiftyLinesIsRefused) {
  TPlotForm* target = threeLines();
  target->Plot.Lines.resize(49, target->Plot.Lines[0]);
  dlg.Overlay = true;
  dlg.TargetPlot = target;
  ASSERT_TRUE(dlg.FormActivate());
  click(dlg.ListBoxY, "B");
  dlg.setResult(0);
  ui.expectMessage(mrOk, "A plot holds at most 50 lines.");
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_EQ(target->Plot.LineCount(), 49);
  click(dlg.ListBoxY, "B");
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(target->Plot.LineCount(), 50);
}

TEST_F(PlotSetupTest, NoRoomForThePointsIsReportedAndChangesNothing) {
  // A new plot: no window, the dialog stays open.
  replaceFileAtomically(file, resultText(5000));
  ASSERT_TRUE(dlg.FormActivate());
  dlg.setResult(0);
  ui.expectMessage(mrOk, "Insufficient memory available for the points of the plot.");
  {
    qortest::FailAllocationsFrom fail(5000 * sizeof(TPlotPoint));
    dlg.OKBtnClick();
  }
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_TRUE(plots().empty());

  // An overlay: the target keeps its lines.
  TPlotForm* target = threeLines();
  dlg.Overlay = true;
  dlg.TargetPlot = target;
  ASSERT_TRUE(dlg.FormActivate());
  click(dlg.ListBoxY, "B");
  ui.expectMessage(mrOk, "Insufficient memory available for the points of the plot.");
  {
    qortest::FailAllocationsFrom fail(5000 * sizeof(TPlotPoint));
    dlg.OKBtnClick();
  }
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_EQ(target->Plot.LineCount(), 3);
  // With room, the same click makes the lines.
  dlg.OKBtnClick();
  EXPECT_EQ(target->Plot.LineCount(), 5);
}

TEST_F(PlotSetupTest, AResultFileThatCannotBeReadIsReportedAndTheDialogNotShown) {
  replaceFileAtomically(file, "TIME A\r\nh m\r\n1 2\r\n3\r\n4 5\r\n");
  ui.expectMessage(mrOk, "RUN.PLT cannot be read: line 4 holds 1 number where a row has 2.");
  EXPECT_EQ(dlg.Execute(file, nullptr), mrCancel);
  EXPECT_FALSE(dlg.isVisible());

  replaceFileAtomically(file, resultText(5000));
  ui.expectMessage(mrOk, "Insufficient memory available for reading the result file " +
                             pathToQ(file));
  {
    qortest::FailAllocationsFrom fail(5000 * sizeof(double));
    EXPECT_EQ(dlg.Execute(file, nullptr), mrCancel);
  }

  QFile::remove(pathToQ(file));
  ui.expectMessage(mrOk, "RUN.PLT cannot be opened.");
  EXPECT_EQ(dlg.Execute(file, nullptr), mrCancel);
}

// A run that stopped while it wrote a row: the dialog opens with the rows before the cut line
// and says once which line it left out.
TEST_F(PlotSetupTest, AResultFileCutShortOpensWithTheRowsBeforeItsLastLine) {
  replaceFileAtomically(file, resultText() + "38 10.0");
  ui.expectMessage(mrOk, "RUN.PLT ends inside line 41, which is left out.");
  ASSERT_TRUE(dlg.FormActivate());
  EXPECT_EQ(ui.records.back().message.type, MsgType::Information);
  EXPECT_EQ(dlg.ToRowV->text(), "38");
  click(dlg.ListBoxY, "B");
  dlg.OKBtnClick();
  ASSERT_EQ(plots().size(), 1u);
  EXPECT_EQ(plots()[0]->Plot.Lines[0].PointCount(), 38);
  EXPECT_EQ(ui.records.size(), 1u);
}

// A run that wrote nothing, or only the names of its columns: the user is told, rather than
// shown lists without columns, or limits computed from no values.
TEST_F(PlotSetupTest, AResultFileWithoutRowsSaysSo) {
  struct Case {
    const char* what;
    std::string text;
    bool shown; // false: a message, and no dialog
    std::string note = {}; // of a last line cut short
  };
  const Case cases[] = {
      {"empty", "", false},
      {"blank lines only", "\r\n   \r\n", false},
      {"names and units", "TIME A B\r\nh m K\r\n", true},
      {"names only", "TIME A B\r\n", true},
      {"names and blank lines", "TIME A B\r\nh m K\r\n\r\n \r\n", true},
      {"names cut short", "TIME A B", true},
      {"names and units ended by CR alone", "TIME A B\rh m K\r", true},
      {"the first row cut short", "TIME A B\r\nh m K\r\n0 1", true,
       "The result file " + file + " ends inside line 3, which is left out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    replaceFileAtomically(file, c.text);
    if (!c.shown) {
      ui.expectMessage(mrOk, pathToQ("The result file " + file +
                                     " is empty: there is nothing to plot."));
      EXPECT_FALSE(dlg.FormActivate());
      continue;
    }
    if (!c.note.empty()) ui.expectMessage(mrOk, pathToQ(c.note));
    ASSERT_TRUE(dlg.FormActivate());
    showActive(dlg);
    EXPECT_EQ(texts(dlg.ListBoxX), QStringList({"TIME", "A", "B"}));
    EXPECT_TRUE(dlg.NoRowsNote->isVisible());
    EXPECT_EQ(dlg.NoRowsNote->text(), "The result file holds no rows to plot.");
    EXPECT_FALSE(dlg.OKBtn->isEnabled());
    for (QLineEdit* f : {dlg.MinXV, dlg.MaxXV, dlg.MinYV, dlg.MaxYV})
      EXPECT_TRUE(f->text().isEmpty()) << f->objectName().toStdString();
    // Another Y column or X column changes neither.
    click(dlg.ListBoxY, "B");
    mouseClick(dlg.ListBoxX, 1);
    EXPECT_FALSE(dlg.OKBtn->isEnabled());
    EXPECT_TRUE(dlg.MinYV->text().isEmpty());
    EXPECT_TRUE(dlg.MaxXV->text().isEmpty());
    dlg.hide();
  }
  // The next run's rows: the note goes, and OK is there again.
  replaceFileAtomically(file, resultText());
  ASSERT_TRUE(dlg.FormActivate());
  showActive(dlg);
  EXPECT_FALSE(dlg.NoRowsNote->isVisible());
  EXPECT_TRUE(dlg.OKBtn->isEnabled());
  EXPECT_EQ(dlg.MaxXV->text(), "40");
  EXPECT_EQ(ui.records.size(), 3u);
}

TEST(Pickers, StepByOneAndWrapRound) {
  TPicker symbol(TPickerKind::Symbol, "PaintSymbol", "SpinSymbol");
  symbol.SetValue(15);
  symbol.Spin->DownButton->click();
  EXPECT_EQ(symbol.Value(), 0);
  EXPECT_EQ(symbol.Spin->Tag, 0);
  symbol.Spin->UpButton->click();
  EXPECT_EQ(symbol.Value(), 15);
  symbol.Spin->UpButton->click();
  EXPECT_EQ(symbol.Value(), 14);

  TPicker color(TPickerKind::Color, "PaintColor", "SpinColor");
  color.SetValue(0);
  color.UpClick();
  EXPECT_EQ(color.Value(), 15);
  color.DownClick();
  EXPECT_EQ(color.Value(), 0);

  TPicker line(TPickerKind::Line, "PaintLine", "SpinLine");
  line.SetValue(3);
  line.DownClick();
  EXPECT_EQ(line.Value(), 0);
  line.UpClick();
  EXPECT_EQ(line.Value(), 3);
  EXPECT_EQ(line.Sample->objectName(), "PaintLine");
  EXPECT_EQ(line.Sample->size(), QSize(57, 18));
}

TEST(Pickers, Samples) {
  const TPlotRect box{0, 0, 57, 18};
  {
    // Dotted: dashes of 5 pixels every 10 from left + 5 while they start by right - 5.
    RecordingSurface s;
    PaintPickerSample(s, box, TPickerKind::Line, LineDotted);
    ASSERT_EQ(s.lines.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(s.lines[std::size_t(i)].x0, 5 + 10 * i);
      EXPECT_EQ(s.lines[std::size_t(i)].x1, 10 + 10 * i);
      EXPECT_EQ(s.lines[std::size_t(i)].y0, 9);
      EXPECT_FALSE(s.lines[std::size_t(i)].dotted);
    }
    EXPECT_EQ(s.shapes[0].kind, RecordingSurface::DrawnShape::Fill);
    EXPECT_EQ(s.shapes[0].color, 0xFFFFFFu);
    EXPECT_EQ(s.shapes[1].kind, RecordingSurface::DrawnShape::Frame);
  }
  {
    RecordingSurface s;
    PaintPickerSample(s, box, TPickerKind::Line, LineThick);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0].width, 2);
    EXPECT_EQ(s.lines[0].x0, 5);
    EXPECT_EQ(s.lines[0].x1, 52);
  }
  for (TPickerKind kind : {TPickerKind::Line, TPickerKind::Symbol}) {
    RecordingSurface s;
    PaintPickerSample(s, box, kind, 0);
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0].text, "None");
    EXPECT_EQ(s.texts[0].x, 5);
    EXPECT_EQ(s.texts[0].y, 2);
  }
  {
    RecordingSurface s;
    PaintPickerSample(s, box, TPickerKind::Color, 4);
    ASSERT_EQ(s.shapes.size(), 2u);
    EXPECT_EQ(s.shapes[0].color, PlotColor(4));
    EXPECT_TRUE(s.lines.empty());
  }
  {
    // A symbol at the middle of the box, in colour 0.
    RecordingSurface s, direct;
    PaintPickerSample(s, box, TPickerKind::Symbol, 6);
    DrawSymbol(direct, 28, 9, 6, 0, 1.0L);
    EXPECT_EQ(s.shapes.size(), direct.shapes.size() + 2);
    EXPECT_EQ(s.lines.size(), direct.lines.size());
  }
}

namespace {

class ModPlotTest : public PlotSetupTest {
protected:
  void SetUp() override {
    PlotSetupTest::SetUp();
    plot = threeLines();
    plot->SetCaption("Plot from /runs/RUN.PLT");
    TPlotDef& d = plot->Plot;
    d.Lines[0].YName = "T1";
    d.Lines[1].YName = "T2";
    d.Lines[1].Symbol = 4;
    d.Lines[1].Color = 9;
    d.Lines[1].Kind = LineThick;
    d.Lines[1].Smoothing = true;
    d.Lines[2].YName = "A_LONG_NAME_OF_20_CH";
    d.Lines[2].XName = "ANOTHER_NAME_OF_20CH";
    d.XMin = 0.123456L;
    d.XFormat = {1, 0, 1};
    d.YFormat = {0, 0, 2};
    d.XGrid = true;
    mod.TargetPlot = plot;
    mod.FormActivate();
  }
  TPlotForm* plot = nullptr;
  TModPlot mod{main};
};

} // namespace

TEST_F(ModPlotTest, ShowsThePlotAndItsLastLine) {
  EXPECT_EQ(mod.windowTitle(), "Modify Plot from /runs/RUN.PLT");
  ASSERT_EQ(mod.PlotLineBox->count(), 3);
  EXPECT_EQ(mod.PlotLineBox->itemText(0), "T1 vs. TIME");
  EXPECT_EQ(mod.PlotLineBox->itemText(2), "A_LONG_NAME_OF_20_CH vs. ANOTHER_NAME_OF_20CH");
  EXPECT_EQ(mod.ChosenLine, 3);
  EXPECT_EQ(mod.PlotLineBox->currentIndex(), 2);
  EXPECT_EQ(mod.XAxisLabel->text(), "Time h");
  EXPECT_EQ(mod.MinXV->text(), "0.1");
  EXPECT_EQ(mod.XStyle->currentText(), "F");
  EXPECT_EQ(mod.YStyle->currentText(), "E");
  EXPECT_EQ(mod.XStyle->itemText(0), "E"); // the list order is E, F
  EXPECT_EQ(mod.YDigits->currentText(), "2");
  EXPECT_TRUE(mod.XGridlines->isChecked());
  EXPECT_FALSE(mod.YGridLines->isChecked());
  EXPECT_TRUE(mod.LegendBox->isChecked());
  EXPECT_TRUE(mod.LinearX->isChecked());
  EXPECT_TRUE(mod.LogX->isEnabled());

  // Another line: its drawing in the pickers.
  mod.PlotLineBox->setCurrentIndex(1);
  mod.PlotLineBoxClick();
  EXPECT_EQ(mod.ChosenLine, 2);
  EXPECT_EQ(mod.LinePicker->Value(), LineThick);
  EXPECT_EQ(mod.SymbolPicker->Value(), 4);
  EXPECT_EQ(mod.ColorPicker->Value(), 9);
  EXPECT_TRUE(mod.SmoothingBox->isChecked());
}

TEST_F(ModPlotTest, OkWithoutAChangeKeepsThePlotButForLimitsAsShown) {
  const TPlotDef before = plot->Plot;
  mod.OKBtnClick();
  EXPECT_EQ(mod.result(), QDialog::Accepted);
  const TPlotDef& d = plot->Plot;
  EXPECT_EQ(d.XMin, 0.1L); // as shown in the label format
  EXPECT_EQ(d.XMax, before.XMax);
  EXPECT_EQ(d.XTitle, before.XTitle);
  EXPECT_EQ(d.XTicks, before.XTicks);
  EXPECT_EQ(d.XGrid, before.XGrid);
  EXPECT_EQ(d.XFormat.Fixed, 1);
  EXPECT_EQ(d.YFormat.Fixed, 0);
  EXPECT_EQ(d.YFormat.Digits, 2);
  EXPECT_EQ(d.Legend, before.Legend);
  ASSERT_EQ(d.LineCount(), 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(d.Lines[std::size_t(k)].Symbol, before.Lines[std::size_t(k)].Symbol);
    EXPECT_EQ(d.Lines[std::size_t(k)].Kind, before.Lines[std::size_t(k)].Kind);
  }
}

TEST_F(ModPlotTest, OkChangesTheAxesAndTheChosenLine) {
  mod.XAxisLabel->setText("Hours since the start of the run"); // 32 characters
  mod.YStyle->setCurrentText("F");
  mod.XStyle->setCurrentText("E");
  mod.XDigits->setCurrentIndex(3);
  mod.MinYV->setText("-5");
  mod.MaxYV->setText("5");
  mod.TicksVY->setText("10");
  mod.LogX->setChecked(true);
  mod.YGridLines->setChecked(true);
  mod.LegendBox->setChecked(false);
  mod.PlotLineBox->setCurrentIndex(0);
  mod.PlotLineBoxClick();
  mod.LinePicker->SetValue(LineDotted);
  mod.SymbolPicker->DownClick();
  mod.ColorPicker->UpClick();
  mod.SmoothingBox->setChecked(true);
  const TPlotLine first = plot->Plot.Lines[0];
  mod.OKBtnClick();
  EXPECT_EQ(mod.result(), QDialog::Accepted);
  const TPlotDef& d = plot->Plot;
  EXPECT_EQ(d.XTitle, "Hours since the start of the r");
  EXPECT_EQ(d.YFormat.Fixed, 1);
  EXPECT_EQ(d.XFormat.Fixed, 0);
  EXPECT_EQ(d.XFormat.Digits, 3);
  EXPECT_EQ(d.YMin, -5);
  EXPECT_EQ(d.YMax, 5);
  EXPECT_EQ(d.YTicks, 10);
  EXPECT_TRUE(d.XLog);
  EXPECT_FALSE(d.YLog);
  EXPECT_TRUE(d.YGrid);
  EXPECT_FALSE(d.Legend);
  EXPECT_EQ(d.Lines[0].Kind, LineDotted);
  EXPECT_EQ(d.Lines[0].Symbol, first.Symbol + 1);
  EXPECT_EQ(d.Lines[0].Color, first.Color - 1);
  EXPECT_TRUE(d.Lines[0].Smoothing);
  EXPECT_EQ(d.Lines[0].Points.size(), first.Points.size());
}

namespace {

// What the modify plot dialog edits, the same in two plots.
void expectSameSettings(const TPlotDef& a, const TPlotDef& b) {
  EXPECT_EQ(a.XTitle, b.XTitle);
  EXPECT_EQ(a.YTitle, b.YTitle);
  for (const char axis : {'X', 'Y'}) {
    SCOPED_TRACE(axis);
    TPlotDef ca = a, cb = b;
    const TPlotAxis x = PlotAxis(ca, axis), y = PlotAxis(cb, axis);
    EXPECT_EQ(x.Min, y.Min);
    EXPECT_EQ(x.Max, y.Max);
    EXPECT_EQ(x.Log, y.Log);
    EXPECT_EQ(x.Ticks, y.Ticks);
    EXPECT_EQ(x.Format.Fixed, y.Format.Fixed);
    EXPECT_EQ(x.Format.Digits, y.Format.Digits);
  }
  EXPECT_EQ(a.XGrid, b.XGrid);
  EXPECT_EQ(a.YGrid, b.YGrid);
  EXPECT_EQ(a.Legend, b.Legend);
  ASSERT_EQ(a.LineCount(), b.LineCount());
  for (std::size_t k = 0; k < a.Lines.size(); ++k) {
    EXPECT_EQ(a.Lines[k].Kind, b.Lines[k].Kind) << k;
    EXPECT_EQ(a.Lines[k].Symbol, b.Lines[k].Symbol) << k;
    EXPECT_EQ(a.Lines[k].Color, b.Lines[k].Color) << k;
    EXPECT_EQ(a.Lines[k].Smoothing, b.Lines[k].Smoothing) << k;
  }
}

} // namespace

// The user changes the plot, presses OK, is refused, and cancels: a refused OK stores nothing,
// so the plot, and the file that Save writes of it, are as they were when the dialog opened. A
// maximum below its minimum, a logarithmic axis over 0 and a tick count that is no whole
// number, each among other changes.
TEST_F(ModPlotTest, CancelAfterARefusedOkLeavesThePlotAsItWas) {
  struct Case {
    const char* what;
    const char *minX, *maxX, *ticksY;
    QLineEdit* TPlotDialog::*refused;
    const char* message; // empty: a beep only
  };
  const Case cases[] = {
      {"X from 6000 to 5500", "6000", "5500", "4", &TPlotDialog::MaxXV, ""},
      {"log X from 0", "0", "10", "4", &TPlotDialog::MinXV,
       "The X axis is logarithmic: its limits must be above 0."},
      {"Y ticks abc", "1", "10", "abc", &TPlotDialog::TicksVY,
       "No. of Ticks of the Y-Axis: \"abc\" is not a whole number."},
  };
  plot->Plot.XLog = true;
  plot->Plot.XMin = 1;
  const TPlotDef before = plot->Plot;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.expectModal(
        [&](QDialog& d) {
          auto& m = static_cast<TModPlot&>(d);
          showActive(m);
          m.YAxisLabel->setText("Changed");
          m.LegendBox->setChecked(false);
          m.YGridLines->setChecked(true);
          m.YStyle->setCurrentText("F");
          m.LinePicker->SetValue(LineNone);
          m.MinYV->setText("-5");
          m.MaxYV->setText("5");
          m.MinXV->setText(c.minX);
          m.MaxXV->setText(c.maxX);
          m.TicksVY->setText(c.ticksY);
          if (*c.message) ui.expectMessage(mrOk, c.message);
          const int beeps = ui.beeps;
          m.OKBtn->click();
          EXPECT_TRUE(m.isVisible());
          EXPECT_EQ(ui.beeps, beeps + 1);
          EXPECT_EQ(QApplication::focusWidget(), m.*c.refused);
          EXPECT_EQ((m.*c.refused)->selectedText(), (m.*c.refused)->text());
          expectSameSettings(plot->Plot, before);
          m.CancelBtn->click();
          EXPECT_FALSE(m.isVisible());
          return m.result();
        },
        "ModPlot");
    EXPECT_EQ(mod.Execute(*plot), QDialog::Rejected);
    EXPECT_TRUE(ui.scriptDone());
    expectSameSettings(plot->Plot, before);
    const std::string saved = dir.path().toStdString() + "/SAVED.HPL";
    ASSERT_TRUE(plot->Save(saved));
    const TResult<TPlotFileImage> back = DecodePlotFile(*readFileBytes(saved), "SAVED.HPL");
    ASSERT_TRUE(back) << back.Error();
    expectSameSettings(back->Def, before);
  }
}

// The plot is repainted once, when OK has stored all four limits and closes the dialog; a
// refused limit repaints nothing, so the plot never shows half the changes.
TEST_F(ModPlotTest, OnlyAnAcceptedOkRepaintsThePlot) {
  showActive(mod);
  mod.MinXV->setFocus(); // the plot's window has been painted inactive
  QApplication::processEvents();
  PaintCounter counter(plot->Canvas->viewport());
  mod.setResult(0);
  const char* refused[][4] = {{"3", "3", "-1", "1"}, {"0", "10", "5", "x"}, {"abc", "10", "0", "1"}};
  for (const auto& limits : refused) {
    SCOPED_TRACE(limits[0]);
    QLineEdit* fields[] = {mod.MinXV, mod.MaxXV, mod.MinYV, mod.MaxYV};
    for (int i = 0; i < 4; ++i) fields[i]->setText(limits[i]);
    mod.OKBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(mod.result(), 0);
    EXPECT_EQ(counter.paints, 0);
  }
  mod.MinXV->setText("0");
  mod.MaxXV->setText("10");
  mod.MinYV->setText("-1");
  mod.MaxYV->setText("1");
  mod.OKBtnClick();
  QApplication::processEvents();
  EXPECT_EQ(mod.result(), QDialog::Accepted);
  EXPECT_EQ(counter.paints, 1);
}

TEST_F(ModPlotTest, BothPlotDialogsUseTheBoldElevenPixelFace) {
  for (QDialog* d : std::initializer_list<QDialog*>{&dlg, &mod}) {
    SCOPED_TRACE(d->objectName().toStdString());
    for (QWidget* w : {static_cast<QWidget*>(d), d->findChild<QWidget*>("MinXV"),
                       d->findChild<QWidget*>("OKBtn")}) {
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->font().family(), "DejaVu Sans");
      EXPECT_EQ(w->font().pixelSize(), 11);
      EXPECT_TRUE(w->font().bold());
    }
  }
}

// A logarithmic axis needs limits above 0: OK tells which axis, focuses its minimum and keeps
// the dialog open, and the plot is not repainted; Log stays as the user chose it.
TEST_F(ModPlotTest, ALogAxisWithLimitsNotAboveZeroIsRefused) {
  struct Case {
    char axis;
    const char *min, *max;
    bool accepted;
  };
  const Case cases[] = {
      {'X', "0", "10", false},  {'X', "-1", "10", false}, {'Y', "0", "1", false},
      {'Y', "-5", "-1", false}, {'X', "0.1", "10", true}, {'Y', "1E-3", "1", true},
  };
  showActive(mod);
  QApplication::processEvents();
  PaintCounter counter(plot->Canvas->viewport());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.axis) + " " + c.min + " " + c.max);
    mod.FormActivate();
    showActive(mod);
    mod.setResult(0);
    const bool x = c.axis == 'X';
    (x ? mod.LogX : mod.LogY)->setChecked(true);
    (x ? mod.MinXV : mod.MinYV)->setText(c.min);
    (x ? mod.MaxXV : mod.MaxYV)->setText(c.max);
    if (!c.accepted)
      ui.expectMessage(mrOk, QString("The %1 axis is logarithmic: its limits must be above 0.")
                                 .arg(QChar(c.axis)));
    const int paints = counter.paints;
    mod.OKBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(mod.result(), c.accepted ? QDialog::Accepted : 0);
    EXPECT_EQ(counter.paints, paints + (c.accepted ? 1 : 0));
    EXPECT_TRUE((x ? mod.LogX : mod.LogY)->isChecked());
    if (!c.accepted) {
      EXPECT_EQ(QApplication::focusWidget(), x ? mod.MinXV : mod.MinYV);
    } else {
      EXPECT_TRUE(x ? plot->Plot.XLog : plot->Plot.YLog);
    }
    EXPECT_TRUE(ui.scriptDone());
  }
}

// The titles are stored as Latin-1 bytes: a character beyond Latin-1, typed or pasted, is
// refused with a beep instead of being stored as "?".
TEST_F(ModPlotTest, TitleFieldsRefuseWhatLatin1CannotHold) {
  for (QLineEdit* title : {mod.XAxisLabel, mod.YAxisLabel}) {
    title->setText("T");
    title->end(false);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\u03a9"));
    QCoreApplication::sendEvent(title, &press);
    title->insert(QString::fromUtf8("\u2103 in K")); // as a paste inserts it
    title->insert(QString::fromUtf8(" \u00b0C"));    // Latin-1 has it
    EXPECT_EQ(title->text(), QString::fromUtf8("T \u00b0C"));
  }
  EXPECT_EQ(ui.beeps, 4);
  mod.OKBtnClick();
  EXPECT_EQ(plot->Plot.XTitle, "T \xB0" "C");
  EXPECT_EQ(plot->Plot.YTitle, "T \xB0" "C");
}

TEST_F(ModPlotTest, DeleteTakesOutTheChosenLine) {
  mod.PlotLineBox->setCurrentIndex(1);
  mod.DeleteClick();
  EXPECT_EQ(mod.result(), QDialog::Accepted);
  ASSERT_EQ(plot->Plot.LineCount(), 2);
  EXPECT_EQ(plot->Plot.Lines[0].YName, "T1");
  EXPECT_EQ(plot->Plot.Lines[1].YName, "A_LONG_NAME_OF_20_CH");
  EXPECT_EQ(plot->Plot.Lines[1].LineNo, 3); // a moved line keeps its number
}

TEST_F(ModPlotTest, DeletingTheOnlyLineClosesThePlotWithoutAQuestion) {
  plot->Plot.Lines.resize(1);
  mod.FormActivate();
  QPointer<TPlotForm> alive(plot);
  mod.DeleteClick(); // a question would fail the script
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(plots().empty());
  // A plot without lines gets no dialog.
  TPlotForm empty;
  empty.Plot.Lines.clear();
  EXPECT_EQ(mod.Execute(empty), mrCancel);
}

// F1 in either plot dialog opens the program's help file, as in the workbench's other dialogs;
// a missing file gets its message.
TEST_F(ModPlotTest, F1OpensTheHelpFileInBothPlotDialogs) {
  // Outside a main window the home directory is the root.
  const QString missing = "The help file /QORSIM.Hlp does not exist.";
  for (QDialog* d : std::initializer_list<QDialog*>{&dlg, &mod}) {
    SCOPED_TRACE(d->objectName().toStdString());
    auto* key = d->findChild<QShortcut*>("HelpKey");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key(), QKeySequence(Qt::Key_F1));
    ui.expectMessage(mrOk, missing);
    emit key->activated();
  }
  EXPECT_EQ(ui.records.size(), 2u);
}

// Both dialogs store an axis through one view of it: the X and the Y fields of the definition.
TEST(PlotAxes, EachNameViewsItsOwnFields) {
  TPlotDef d;
  const TPlotAxis x = PlotAxis(d, 'X'), y = PlotAxis(d, 'Y');
  x.Min = 2;
  x.Log = true;
  x.Format.Digits = 4;
  y.Max = 9;
  y.Ticks = 7;
  EXPECT_EQ(d.XMin, 2);
  EXPECT_TRUE(d.XLog && !d.YLog);
  EXPECT_EQ(d.XFormat.Digits, 4);
  EXPECT_EQ(d.YMax, 9);
  EXPECT_EQ(d.YTicks, 7);
  EXPECT_EQ(d.XTicks, 5);
  EXPECT_EQ(x.Name, 'X');
  EXPECT_EQ(y.Name, 'Y');
}

TEST(PlotAxes, ALogScaleNeedsLimitsAboveZero) {
  struct Case {
    char name;
    bool log;
    long double min;
    const char* fault;
  } const cases[] = {
      {'X', true, 0, "The X axis is logarithmic: its limits must be above 0."},
      {'Y', true, -1e-30L, "The Y axis is logarithmic: its limits must be above 0."},
      {'X', true, 1e-30L, ""},
      {'Y', false, -5, ""},
      {'X', false, 0, ""},
  };
  for (const Case& c : cases) {
    const TResult<> scale = CheckScale(c.name, c.log, c.min);
    EXPECT_EQ(bool(scale), c.fault[0] == '\0') << c.name << " " << double(c.min);
    EXPECT_EQ(scale.Error(), c.fault) << c.name << " " << double(c.min);
  }
}

// The widest fixed-point labels of an axis are those of its limits, as the plot draws them; one
// of 1E36 or more is drawn in exponent form all the same.
TEST(PlotAxes, TheWidestFixedLabelsAreThoseOfTheLimits) {
  struct Case {
    long double min, max;
    int digits;
    const char *low, *high;
  } const cases[] = {
      {0, 40, 0, "0", "40"},
      {-270, 380, 1, "-270.0", "380.0"},
      {0, 5E35L, 3, "0.000", "500000000000000000000000000000000000.000"},
      {0, 1E36L, 3, "0.000", "1.000000000000E+0036"},
  };
  for (const Case& c : cases) {
    TAutoscale a;
    a.Min = c.min;
    a.Max = c.max;
    a.Scaled = true;
    a.Digits = c.digits;
    const std::array<std::string, 2> labels = FixedLimitLabels(a);
    EXPECT_EQ(labels[0], c.low);
    EXPECT_EQ(labels[1], c.high);
  }
}

// Exponent labels tell the ticks apart with a digit for each decade from the tick step to the
// larger limit; beyond 9 digits they cannot.
TEST(PlotAxes, ExponentLabelsGetTheDigitsThatTellTheTicksApart) {
  struct Case {
    long double min, max;
    int ticks, digits;
  } const cases[] = {
      {0, 5E35L, 10, 1},           // 5.0E+34, 1.0E+35 ... 5.0E+35
      {-5E35L, 5E35L, 10, 0},      // -5E+35, -4E+35 ... 5E+35
      {1E8L, 1E8L + 50, 5, 7},     // 1.0000000E+08, 1.0000001E+08 ...
      {1E5L, 2E5L, 10, 1},         // a step of exactly a power of ten
      {1E12L, 1E12L + 100, 10, -1}, // 12 digits
  };
  for (const Case& c : cases) {
    TAutoscale a;
    a.Min = c.min;
    a.Max = c.max;
    a.Scaled = true;
    a.Ticks = c.ticks;
    EXPECT_EQ(ExponentDigits(a), c.digits) << double(c.min) << " " << double(c.max);
  }
}

TEST(PlotAxes, ATickCountIsAWholeNumber) {
  struct Case {
    char name;
    const char* text;
    std::int32_t ticks;   // when read
    const char* fault;    // else
  } const cases[] = {
      {'X', "5", 5, ""},
      {'Y', " +12", 12, ""},
      {'X', "abc", 0, "No. of Ticks of the X-Axis: \"abc\" is not a whole number."},
      {'Y', "4.5", 0, "No. of Ticks of the Y-Axis: \"4.5\" is not a whole number."},
      {'Y', "5 ", 0, "No. of Ticks of the Y-Axis: \"5 \" is not a whole number."},
      {'X', "99999999999", 0, "No. of Ticks of the X-Axis: \"99999999999\" is not a whole number."},
      {'X', "", 0, "No. of Ticks of the X-Axis is empty."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TResult<std::int32_t> ticks = ReadTickCount(c.name, c.text);
    ASSERT_EQ(bool(ticks), c.fault[0] == '\0');
    if (ticks) EXPECT_EQ(*ticks, c.ticks);
    else EXPECT_EQ(ticks.Error(), c.fault);
  }
}
