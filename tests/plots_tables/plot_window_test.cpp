// The plot window alone, with a stand-in for the main window: its geometry, the mouse, the
// close question, its files and its print.
#include "PlotTestSupport.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/SparseFile.h"
#include "tests/workbench/DocTestSupport.h"

#include "platform/Latin1.h"
#include "platform/ScriptedInteraction.h"
#include "platform/text/TextFile.h"
#include "plots_tables/Modplotu.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/logic/Plotf_File.h"
#include "workbench/Printu.h"
#include "tests/support/PdfText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QPaintEngine>
#include <QPainter>
#include <QMdiArea>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qor;

namespace {

class PlotWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    PlotTemplate = WavePlot();
    main.area.resize(900, 700);
    main.area.show();
  }
  TPlotForm* newPlot() {
    auto* p = new TPlotForm;
    main.AddDocument(p);
    p->show();
    return p;
  }
  std::string path(const char* name) const { return pathFromQ(dir.path()) + "/" + name; }

  QTemporaryDir dir;
  ScriptedInteraction ui;
  FakeMainWindow main;
};

} // namespace

TEST_F(PlotWindowTest, ANewWindow) {
  TPlotForm* p = newPlot();
  EXPECT_EQ(p->size(), QSize(500, 340));
  EXPECT_EQ(p->Drawing.AxisBox, (TPlotRect{100, 20, 400, 225}));
  EXPECT_EQ(p->GripRect, (TPlotRect{390, 215, 410, 235}));
  EXPECT_EQ(p->windowTitle(), "PlotForm");
  EXPECT_EQ(p->Tag, TagPlot);
  EXPECT_TRUE(p->FileName.empty());
  EXPECT_EQ(p->Plot.Lines[0].Points.size(), 200u); // a copy of the template
  // The scroll bars reach 50 pixels past what the last display drew.
  p->Picture();
  const QSize view = p->Canvas->viewport()->size();
  EXPECT_EQ(p->Canvas->horizontalScrollBar()->maximum(),
            std::max(0, p->Drawing.DrawnBox.Right + 50 - view.width()));
  EXPECT_EQ(p->Canvas->verticalScrollBar()->maximum(),
            std::max(0, p->Drawing.DrawnBox.Bottom + 50 - view.height()));
}

TEST_F(PlotWindowTest, MovingAndResizingTheAxisBox) {
  TPlotForm* p = newPlot();
  p->Picture();
  // Inside the grip (whose upper left quarter lies in the box too): resizing.
  p->FormMouseDown(395, 220);
  EXPECT_TRUE(p->Resizing);
  EXPECT_FALSE(p->Moving);
  p->FormMouseMove(430, 240);
  p->FormMouseMove(450, 260);
  EXPECT_EQ(p->RubberBand, (TPlotRect{100, 20, 450, 260}));
  // The outline shows inverted on the picture while the drag goes on.
  const QImage during = p->Picture();
  EXPECT_EQ(during.pixel(450, 100) & 0xFFFFFF, ~p->Canvas->viewport()->palette().color(
                                                   QPalette::Window).rgb() & 0xFFFFFF);
  p->FormMouseUp();
  EXPECT_FALSE(p->Resizing);
  EXPECT_EQ(p->Drawing.AxisBox, (TPlotRect{100, 20, 450, 260}));
  EXPECT_EQ(p->GripRect, (TPlotRect{440, 250, 460, 270}));

  // Inside the box: moving keeps its size.
  p->Picture();
  p->FormMouseDown(200, 100);
  EXPECT_TRUE(p->Moving);
  p->FormMouseMove(215, 90);
  p->FormMouseMove(230, 120);
  p->FormMouseUp();
  EXPECT_EQ(p->Drawing.AxisBox, (TPlotRect{130, 40, 480, 280}));

  // Outside both: nothing.
  p->FormMouseDown(20, 300);
  EXPECT_FALSE(p->Moving || p->Resizing);
  p->FormMouseMove(60, 320);
  p->FormMouseUp();
  EXPECT_EQ(p->Drawing.AxisBox, (TPlotRect{130, 40, 480, 280}));

  // No bounds: the corner may go above and left of the opposite one.
  p->Picture();
  p->FormMouseDown(480, 280);
  p->FormMouseMove(50, 10);
  p->FormMouseUp();
  EXPECT_EQ(p->Drawing.AxisBox, (TPlotRect{130, 40, 50, 10}));
  p->Picture(); // and it still draws
}

TEST_F(PlotWindowTest, DoubleClickOpensModifyPlotAndMovesNothing) {
  TPlotForm* p = newPlot();
  p->Picture();
  // What the platform reports: press, release, the double click, release.
  p->FormMouseDown(200, 100);
  p->FormMouseUp();
  p->FormDblClick();
  p->FormMouseUp();
  EXPECT_EQ(main.modifiedPlots, std::vector<TDocForm*>{p});
  EXPECT_EQ(p->Drawing.AxisBox, (TPlotRect{100, 20, 400, 225}));
}

TEST_F(PlotWindowTest, CloseQuestionAlwaysAsks) {
  // Unnamed: "This plot"; Yes goes to the main window's Save as, and a cancelled dialog keeps
  // the window and its plot.
  TPlotForm* p = newPlot();
  QPointer<TPlotForm> alive(p);
  ui.expectMessage(mrYes, "This plot has been changed.  Save it?");
  p->close();
  ASSERT_TRUE(alive);
  EXPECT_EQ(main.saveAsCalls, 1);
  EXPECT_EQ(ui.records.back().message.buttons, unsigned(mbYes | mbNo | mbCancel));
  EXPECT_EQ(ui.records.back().message.type, MsgType::Warning);

  ui.expectMessage(mrCancel, "This plot has been changed.  Save it?");
  p->close();
  ASSERT_TRUE(alive);

  // Named: Yes writes the file, even though nothing changed, then closes.
  p->FileName = path("NAMED.HPL");
  ui.expectMessage(mrYes, "NAMED.HPL has been changed.  Save it?");
  p->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(FileReadable(path("NAMED.HPL")));
  EXPECT_TRUE(alive.isNull());

  TPlotForm* q = newPlot();
  QPointer<TPlotForm> other(q);
  ui.expectMessage(mrNo, "This plot");
  q->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(other.isNull());
}

TEST_F(PlotWindowTest, SavedAndOpenedByteForByte) {
  TPlotForm* p = newPlot();
  p->SetCaption("Damped wave");
  ASSERT_TRUE(p->Save(path("WAVE.HPL")));
  EXPECT_EQ(p->FileName, path("WAVE.HPL"));
  EXPECT_EQ(p->windowTitle(), "Damped wave"); // Save changes no caption
  const std::string first = *readFileBytes(path("WAVE.HPL"));
  EXPECT_EQ(first.size(), 8476u + 156 + 12 * 200);

  PlotTemplate = TPlotDef();
  TPlotForm* q = newPlot();
  ASSERT_TRUE(q->Open(path("WAVE.HPL")));
  EXPECT_EQ(q->windowTitle(), "Damped wave");
  EXPECT_EQ(q->FileName, path("WAVE.HPL"));
  EXPECT_EQ(q->Plot.Lines[0].Points[57].Y, p->Plot.Lines[0].Points[57].Y);
  ASSERT_TRUE(q->Save(path("AGAIN.HPL")));
  EXPECT_EQ(*readFileBytes(path("AGAIN.HPL")), first);
}

// The caption of a plot saved under a path keeps the path's own bytes, also where Latin-1
// cannot hold its characters; a caption of Latin-1 bytes still reads as its characters.
TEST_F(PlotWindowTest, ACaptionKeepsTheBytesOfItsPath) {
  const std::string name = path("\xCE\xA9 wave.HPL"); // "Ω wave.HPL"
  TPlotForm* p = newPlot();
  ASSERT_TRUE(p->SaveAs(name));
  EXPECT_EQ(p->windowTitle(), pathToQ(name));
  EXPECT_EQ(DecodePlotFile(*readFileBytes(name), name)->Caption, name);
  TPlotForm* q = newPlot();
  ASSERT_TRUE(q->Open(name));
  EXPECT_EQ(q->windowTitle(), pathToQ(name));
  EXPECT_EQ(q->Caption(), name);

  writeBytes(path("OLD.HPL"), *EncodePlotFile("20 \xB0" "C", WavePlot(3)));
  ASSERT_TRUE(q->Open(path("OLD.HPL")));
  EXPECT_EQ(q->windowTitle(), QString::fromUtf8("20 \u00b0C"));
  ASSERT_TRUE(q->Save(path("OLD.HPL")));
  EXPECT_EQ(DecodePlotFile(*readFileBytes(path("OLD.HPL")), "OLD")->Caption, "20 \xB0" "C");
}

TEST_F(PlotWindowTest, AFileThatIsNoPlotGetsAMessage) {
  writeBytes(path("SHORT.HPL"), std::string(100, 'x'));
  std::string zero = *EncodePlotFile("Z", WavePlot(3));
  zero.replace(8476, 4, std::string(4, '\0')); // the line has no points
  zero.resize(8476 + 156);
  writeBytes(path("ZERO.HPL"), zero);
  TPlotForm* p = newPlot();
  p->SetCaption("kept");
  // A damaged or missing file is an error box with OK; a line without points gets the
  // memory message as a warning with OK and Cancel, whichever is pressed.
  ui.expectMessage(mrOk, "SHORT.HPL cannot be opened: it holds 100 bytes");
  EXPECT_FALSE(p->Open(path("SHORT.HPL")));
  EXPECT_EQ(ui.records.back().message.type, MsgType::Error);
  EXPECT_EQ(ui.records.back().message.buttons, unsigned{mbOK});
  ui.expectMessage(mrCancel, "Insufficient memory available for opening the plot");
  EXPECT_FALSE(p->Open(path("ZERO.HPL")));
  EXPECT_EQ(ui.records.back().message.type, MsgType::Warning);
  EXPECT_EQ(ui.records.back().message.buttons, unsigned{mbOK | mbCancel});
  ui.expectMessage(mrOk, "cannot be read");
  EXPECT_FALSE(p->Open(path("MISSING.HPL")));
  EXPECT_EQ(ui.records.back().message.type, MsgType::Error);
  EXPECT_EQ(ui.records.back().message.buttons, unsigned{mbOK});
  EXPECT_TRUE(p->FileName.empty());
  EXPECT_EQ(p->windowTitle(), "kept");
  EXPECT_EQ(ui.beeps, 3);
}

// Plot files far larger than memory, opened while no allocation of 1 GiB or more succeeds:
// one whose head names no lines is refused having read only its head, and one whose counts
// fit its size gets the memory message when there is no room for its points. The window
// stays as it was, and the program goes on.
TEST_F(PlotWindowTest, APlotFileFarLargerThanMemoryIsRefusedWithAMessage) {
  using qortest::kHugeFileSize;
  ASSERT_TRUE(qortest::WriteSparseFile(path("ZEROS.HPL"), "", kHugeFileSize));
  std::string head = *EncodePlotFile("huge", WavePlot(2));
  head.resize(kPlotHeaderSize + kPlotLineSize);
  const std::uint64_t points = (kHugeFileSize - head.size()) / 12;
  for (int b = 0; b < 4; ++b) head[kPlotHeaderSize + b] = char((points >> (8 * b)) & 0xFF);
  ASSERT_TRUE(qortest::WriteSparseFile(path("HUGE.HPL"), head, head.size() + 12 * points));

  TPlotForm* p = newPlot();
  p->SetCaption("kept");
  qortest::FailAllocationsFrom fail(std::size_t{1} << 30);
  ui.expectMessage(mrOk, "ZEROS.HPL cannot be opened: it names 0 plot lines");
  EXPECT_FALSE(p->Open(path("ZEROS.HPL")));
  ui.expectMessage(mrOk, "Insufficient memory available for opening the plot");
  EXPECT_FALSE(p->Open(path("HUGE.HPL")));
  EXPECT_EQ(ui.records.back().message.type, MsgType::Warning);
  EXPECT_EQ(p->windowTitle(), "kept");
  EXPECT_TRUE(p->FileName.empty());
  EXPECT_EQ(p->Plot.Lines[0].Points.size(), 200u);
}

TEST_F(PlotWindowTest, AFailedSaveSaysSoAndNamesNoFile) {
  TPlotForm* p = newPlot();
  ui.expectMessage(mrOk, "NONE/P.HPL could not be written: No such file or directory.");
  EXPECT_FALSE(p->Save(path("NONE/P.HPL")));
  EXPECT_TRUE(p->FileName.empty());
  // The close question of a named plot whose file cannot be written keeps the window.
  p->FileName = path("NONE/P.HPL");
  QPointer<TPlotForm> alive(p);
  ui.expectMessage(mrYes, "has been changed.  Save it?");
  ui.expectMessage(mrOk, "could not be written");
  p->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive);
}

TEST_F(PlotWindowTest, PrintedScaledOnItsOwnPage) {
  TPlotForm* p = newPlot();
  p->SetCaption("Damped wave");
  p->Picture();
  const QString pdf = dir.path() + "/plot.pdf";
  QPdfWriter writer(pdf);
  writer.setResolution(600);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0)));
  int height = 0;
  long double scale = 0;
  // The height the job asks for, at the page-fit scale of this window's client width.
  class Probe : public TDocForm {
  public:
    Probe(TPlotForm& p, int& h, long double& s) : TDocForm(TagTextEditor), p_(p), h_(h), s_(s) {}
    void Print(TPrintJob& job) override {
      h_ = p_.PrintHeight(job);
      s_ = p_.PrintScale(job);
    }
    TPlotForm& p_;
    int& h_;
    long double& s_;
  } probe(*p, height, scale);
  ASSERT_TRUE(PrintWindows({&probe, p}, "1.80", writer));
  const int client = p->Canvas->viewport()->width();
  EXPECT_DOUBLE_EQ(static_cast<double>(scale), (5100.0 - 6600 / 11) / client);
  EXPECT_EQ(height, static_cast<int>(std::nearbyint(305 * static_cast<double>(scale))));
  EXPECT_EQ(p->Drawing.AxisBox, (TPlotRect{100, 20, 400, 225}));
  EXPECT_FALSE(p->Drawing.Printing);

  const QString out = pdfText(pdf);
  EXPECT_TRUE(out.contains("Damped wave")) << out.toStdString();
  EXPECT_TRUE(out.contains("WAVE"));
  EXPECT_TRUE(out.contains("Time"));
  EXPECT_TRUE(out.contains("0.5"));
  EXPECT_EQ(out.count('\f'), 1); // the plot fits below the first window, and ends the job
}

namespace {

// The words of a plot printed alone on a letter page at 300 dots per inch.
PdfWords printedAlone(TPlotForm* p, const QString& pdf) {
  {
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    EXPECT_TRUE(PrintWindows({p}, "1.80", writer));
  }
  return pdfWords(pdf);
}

} // namespace

// A plot is placed on the page by what it draws: a curve that runs past the limits, or lies
// wholly outside them, is cut at the frame and moves nothing, so its caption, titles, labels and
// legend stand where those of a curve inside the limits do, all on the page.
TEST_F(PlotWindowTest, APlotPrintsWhereItsFramedDrawingIs) {
  const auto moved = [](double dx, double fx, double dy, double fy) {
    TPlotDef d = WavePlot();
    for (TPlotPoint& q : d.Lines[0].Points) q = {dx + fx * q.X, dy + fy * q.Y};
    d.Lines[0].Symbol = 2;
    return d;
  };
  struct Case {
    const char* what;
    TPlotDef def;
  };
  const Case cases[] = {
      {"inside", WavePlot()},
      {"running past", moved(-50, 12, 0, 100)},
      {"all outside", moved(0, 1, 5, 1)},
  };
  const QStringList words = {"Damped", "Amplitude", "Time", "WAVE", "0.5"};
  PdfWords reference;
  int n = 0;
  for (const Case& c : cases) {
    PlotTemplate = c.def;
    TPlotForm* p = newPlot();
    p->SetCaption("Damped wave");
    p->Picture();
    const PdfWords printed = printedAlone(p, dir.path() + QString("/case%1.pdf").arg(++n));
    ASSERT_EQ(printed.pages.size(), 1u) << c.what;
    const QSizeF page = printed.pages[0];
    if (n == 1) reference = printed;
    for (const QString& w : words) {
      const PdfWord* at = printed.find(w);
      ASSERT_TRUE(at) << c.what << ": " << w.toStdString();
      EXPECT_GE(at->box.left(), 0) << c.what << ": " << w.toStdString();
      EXPECT_LE(at->box.right(), page.width()) << c.what << ": " << w.toStdString();
      const QRectF want = reference.find(w)->box;
      EXPECT_NEAR(at->box.left(), want.left(), 0.5) << c.what << ": " << w.toStdString();
      EXPECT_NEAR(at->box.top(), want.top(), 0.5) << c.what << ": " << w.toStdString();
    }
    delete p;
  }
}

// A printed legend of 48 lines: each column clears the names of the one before and starts at
// the height of the first.
TEST_F(PlotWindowTest, APrintedLegendKeepsItsColumnsApartAndLevel) {
  TPlotDef d = WavePlot(2);
  TPlotLine line = d.Lines[0];
  d.Lines.clear();
  for (int i = 1; i <= 48; ++i) {
    line.YName = "TEMP_" + std::to_string(100 + i);
    line.Color = i % 16;
    d.Lines.push_back(line);
  }
  PlotTemplate = d;
  TPlotForm* p = newPlot();
  p->resize(850, 340);
  p->Drawing.AxisBox = {60, 20, 130, 225};
  p->Picture();
  const PdfWords printed = printedAlone(p, dir.path() + "/legend.pdf");
  std::vector<const PdfWord*> names;
  for (const PdfWord& w : printed.words)
    if (w.text.startsWith("TEMP_")) names.push_back(&w);
  ASSERT_EQ(names.size(), 48u);
  // The top entry of each column, by the columns' left edges.
  std::vector<QRectF> columnTops;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const QRectF& box = names[i]->box;
    EXPECT_LE(box.right(), printed.pages[0].width()) << names[i]->text.toStdString();
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(box.intersects(names[j]->box))
          << names[i]->text.toStdString() << " over " << names[j]->text.toStdString();
    auto column = std::find_if(columnTops.begin(), columnTops.end(), [&](const QRectF& top) {
      return std::abs(top.left() - box.left()) < 1;
    });
    if (column == columnTops.end())
      columnTops.push_back(box);
    else if (box.top() < column->top())
      *column = box;
  }
  ASSERT_GE(columnTops.size(), 5u); // nine a column on the page, whose first entry is lower
  for (const QRectF& top : columnTops) EXPECT_NEAR(top.top(), columnTops[0].top(), 0.5);
}

// A print moves the axis box to the page only for its own drawing: the next drag, with no
// screen display between (the platform may serve the repaint from its buffer), starts from
// the box on the screen, and the plot is drawn where the drag left it.
TEST_F(PlotWindowTest, APrintedPlotCanBeMovedAndResizedAtOnce) {
  TPlotForm* p = newPlot();
  p->Picture();
  QPdfWriter writer(dir.path() + "/plot.pdf");
  writer.setResolution(600);
  ASSERT_TRUE(PrintWindows({p}, "1.80", writer));
  EXPECT_EQ(p->Drawing.PlotRect, (TPlotRect{100, 20, 400, 225}));
  p->FormMouseDown(200, 100);
  ASSERT_TRUE(p->Moving);
  EXPECT_EQ(p->RubberBand, (TPlotRect{100, 20, 400, 225}));
  p->FormMouseMove(230, 110);
  p->FormMouseUp();
  EXPECT_EQ(p->Drawing.AxisBox, (TPlotRect{130, 30, 430, 235}));

  QPdfWriter again(dir.path() + "/again.pdf");
  again.setResolution(600);
  ASSERT_TRUE(PrintWindows({p}, "1.80", again));
  p->FormMouseDown(435, 240); // in the grip of the moved box
  ASSERT_TRUE(p->Resizing);
  p->FormMouseMove(460, 250);
  p->FormMouseUp();
  EXPECT_EQ(p->Drawing.AxisBox, (TPlotRect{130, 30, 460, 250}));
  const QImage image = p->Picture();
  EXPECT_EQ(image.pixel(131, 100) & 0xFFFFFF, 0xFFFFFFu); // the white box where it went
  EXPECT_EQ(image.pixel(200, 245) & 0xFFFFFF, 0xFFFFFFu);
}

namespace {

// A paint device whose drawing notes the cursor that the application shows meanwhile.
class CursorProbe : public QPaintDevice {
public:
  std::vector<Qt::CursorShape> shapes;
  QPaintEngine* paintEngine() const override { return &engine_; }

protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
    case PdmWidth: return 600;
    case PdmHeight: return 400;
    case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
    }
  }

private:
  class Engine : public QPaintEngine {
  public:
    explicit Engine(CursorProbe& probe) : probe_(probe) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { note(); }
    void drawPath(const QPainterPath&) override { note(); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { note(); }
    void drawTextItem(const QPointF&, const QTextItem&) override { note(); }
    Type type() const override { return User; }

  private:
    void note() {
      const QCursor* c = QApplication::overrideCursor();
      probe_.shapes.push_back(c ? c->shape() : Qt::BlankCursor);
    }
    CursorProbe& probe_;
  };
  mutable Engine engine_{*this};
};

} // namespace

// The hourglass shows while the plot is drawn and goes when it is done; a drag that ends
// repaints the window at once, not when the event loop next gets to it.
TEST_F(PlotWindowTest, TheWaitCursorWhilePaintingAndARepaintAtOnceAfterADrag) {
  TPlotForm* p = newPlot();
  const auto paintOn = [&] {
    CursorProbe probe;
    QPainter painter(&probe);
    p->FormPaint(painter);
    painter.end();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    return probe.shapes;
  };
  std::vector<Qt::CursorShape> shapes = paintOn();
  ASSERT_FALSE(shapes.empty());
  for (const Qt::CursorShape shape : shapes) EXPECT_EQ(shape, Qt::WaitCursor);

  QCoreApplication::processEvents(); // shown and exposed: painted at once when asked to
  class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      paints += e->type() == QEvent::Paint;
      return false;
    }
  } counter;
  p->Canvas->viewport()->installEventFilter(&counter);
  p->FormMouseDown(200, 100);
  p->FormMouseMove(220, 110);
  const int before = counter.paints;
  p->FormMouseUp();
  EXPECT_GT(counter.paints, before);
  p->Canvas->viewport()->removeEventFilter(&counter);
}

// The plot is drawn once: scrolling, a smaller window and another paint show the picture
// drawn before, moved (no hourglass, no drawing), while a change of the plot draws it anew.
TEST_F(PlotWindowTest, ScrollingMovesThePictureInsteadOfDrawingItAgain) {
  TPlotForm* p = newPlot();
  p->resize(300, 200);
  QCoreApplication::sendPostedEvents();
  const auto drawn = [&] {
    CursorProbe probe;
    QPainter painter(&probe);
    p->FormPaint(painter);
    painter.end();
    return std::count(probe.shapes.begin(), probe.shapes.end(), Qt::WaitCursor) > 0;
  };
  EXPECT_TRUE(drawn());
  const QImage at0 = p->Picture();
  ASSERT_GT(p->Canvas->horizontalScrollBar()->maximum(), 40);
  ASSERT_GT(p->Canvas->verticalScrollBar()->maximum(), 30);
  p->Canvas->horizontalScrollBar()->setValue(40);
  p->Canvas->verticalScrollBar()->setValue(30);
  EXPECT_FALSE(drawn());
  const QImage moved = p->Picture();
  EXPECT_EQ(moved.copy(0, 0, at0.width() - 40, at0.height() - 30),
            at0.copy(40, 30, at0.width() - 40, at0.height() - 30));
  p->resize(280, 190);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(drawn());
  p->Plot.YMax = 2;
  EXPECT_TRUE(drawn());
  p->Plot.Lines[0].Color = 2;
  EXPECT_TRUE(drawn());
  EXPECT_FALSE(drawn());
}

// A plot printed before it was ever shown is placed on the page as if it had been: the drawn
// box that places it comes from a display of its own.
TEST_F(PlotWindowTest, APlotNeverShownPrintsWhereAShownOneDoes) {
  TPlotForm* shown = newPlot();
  shown->Picture();
  TPlotForm* hidden = newPlot();
  hidden->hide(); // laid out as the shown one, but the job's events paint it no more
  ASSERT_EQ(hidden->Canvas->viewport()->size(), shown->Canvas->viewport()->size());
  ASSERT_FALSE(hidden->Drawing.DrawnBoxValid);
  TPlotRect printed[2];
  int i = 0;
  for (TPlotForm* p : {shown, hidden}) {
    QPdfWriter writer(dir.path() + "/p" + QString::number(i) + ".pdf");
    writer.setResolution(300);
    ASSERT_TRUE(PrintWindows({p}, "1.80", writer));
    printed[i++] = p->Drawing.PrintedBox;
  }
  EXPECT_TRUE(hidden->Drawing.DrawnBoxValid);
  EXPECT_EQ(printed[1], printed[0]);
  EXPECT_GT(printed[0].Left, 0);
}
