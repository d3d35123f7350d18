#include "plots_tables/Plotf.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Memory.h"
#include "platform/WaitCursor.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"
#include "plots_tables/Plotf_Painter.h"
#include "plots_tables/logic/Plotf_File.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <optional>

namespace qor {

namespace {

TPlotRect gripAround(const TPlotRect& box) {
  return {box.Right - 10, box.Bottom - 10, box.Right + 10, box.Bottom + 10};
}

bool inside(const TPlotRect& r, int x, int y) {
  const TPlotRect n{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom),
                    std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
  return n.Contains(x, y);
}

// The outline from (left, top) down, right, up and back, each side without its end pixel, so
// that every pixel of it is inverted once and inverting again restores the picture.
void invertOutline(QImage& image, const TPlotRect& r, QPoint origin) {
  const TPlotPt corners[5] = {
      {r.Left, r.Top}, {r.Left, r.Bottom}, {r.Right, r.Bottom}, {r.Right, r.Top}, {r.Left, r.Top}};
  for (int i = 0; i < 4; ++i) {
    TPlotPt p = corners[i];
    const TPlotPt& end = corners[i + 1];
    const int dx = (end.X > p.X) - (end.X < p.X), dy = (end.Y > p.Y) - (end.Y < p.Y);
    while (!(p == end)) {
      const int x = p.X - origin.x(), y = p.Y - origin.y();
      if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFFu);
      p.X += dx;
      p.Y += dy;
    }
  }
}

} // namespace

TPlotCanvas::TPlotCanvas(TPlotForm& form) : form_(form) {
  setObjectName("PlotCanvas");
  setFrameShape(QFrame::NoFrame);
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setMouseTracking(true);
}

QPoint TPlotCanvas::Origin() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TPlotCanvas::SetScrollRanges(int width, int height) {
  if (range_ == QSize(width, height)) return;
  range_ = QSize(width, height);
  updateBars();
}

void TPlotCanvas::updateBars() {
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, range_.width() - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(0, range_.height() - view.height()));
  verticalScrollBar()->setPageStep(view.height());
}

void TPlotCanvas::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateBars();
}

void TPlotCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  form_.FormPaint(painter);
}

void TPlotCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint() + Origin();
  form_.FormMouseDown(p.x(), p.y());
}

void TPlotCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint() + Origin();
  form_.FormMouseMove(p.x(), p.y());
}

void TPlotCanvas::mouseReleaseEvent(QMouseEvent*) { form_.FormMouseUp(); }

// The platform reports a double click in place of the second press, so there is no press
// after it to leave out.
void TPlotCanvas::mouseDoubleClickEvent(QMouseEvent*) { form_.FormDblClick(); }

TPlotForm::TPlotForm(QWidget* parent) : TDocForm(TagPlot, parent) {
  setObjectName("PlotForm");
  SetCaption("PlotForm");
  Plot = PlotTemplate;
  Canvas = new TPlotCanvas(*this);
  setWidget(Canvas);
  resize(500, 340);
  Drawing.AxisBox = {100, 20, 400, 225};
  Drawing.PlotRect = Drawing.AxisBox;
  GripRect = gripAround(Drawing.AxisBox);
}

TPlotForm::~TPlotForm() {
  Plot = TPlotDef{};
  ReturnFreedMemory();
}

void TPlotForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  setWindowTitle(messageText(caption));
}

std::string TPlotForm::drawnKey() const {
  std::string k;
  const auto put = [&k](const auto& v) { k.append(reinterpret_cast<const char*>(&v), sizeof v); };
  const auto real = [&put](long double v) {
    const double high = static_cast<double>(v);
    put(high);
    put(static_cast<double>(v - high));
  };
  const auto text = [&](const std::string& t) {
    put(t.size());
    k += t;
  };
  const TPlotDef& d = Plot;
  text(d.XTitle);
  text(d.YTitle);
  for (const long double v : {d.XMin, d.YMin, d.XMax, d.YMax}) real(v);
  for (const bool b : {d.XGrid, d.YGrid, d.XLog, d.YLog, d.Legend}) put(b);
  for (const std::int32_t n : {d.XMinorTicks, d.YMinorTicks, d.XTicks, d.YTicks}) put(n);
  for (const TNumberFormat& f : {d.XFormat, d.YFormat}) {
    put(f.Fixed);
    put(f.Digits);
  }
  // Points are never changed in place: a line's points that are others lie elsewhere.
  for (const TPlotLine& l : d.Lines) {
    text(l.YName);
    put(l.Points.data());
    put(l.Points.size());
    for (const std::int32_t n : {l.Kind, l.Symbol, l.Color}) put(n);
  }
  const TPlotDrawState& s = Drawing;
  put(s.AxisBox);
  for (const TPlotFontSlot& f : s.Fonts)
    for (const int n : {f.Color, f.Style, f.Face, f.Size}) put(n);
  for (const int n : {s.AxisColor, s.MajorTickLength, s.MinorTickLength, s.GridColor}) put(n);
  return k;
}

void TPlotForm::FormPaint(QPainter& painter) {
  if (!dragBackdrop_.isNull()) {
    QImage frame = dragBackdrop_;
    invertOutline(frame, RubberBand, Canvas->Origin());
    painter.drawImage(0, 0, frame);
    return;
  }
  // The plot is drawn once into a picture of its own, which scrolling and a smaller window
  // show again as it is; a change of the plot or a view beyond the picture draws it anew.
  const QRect view(Canvas->Origin(), Canvas->viewport()->size());
  std::string key = drawnKey();
  const bool redraw = key != pictureKey_ || !picture_.rect().contains(view);
  // A plot of many points takes a while; the user sees that it is being drawn.
  std::optional<TWaitCursor> hourglass;
  if (redraw) {
    hourglass.emplace();
    // Room for the scroll range and a little more, so that a window grown a little or
    // scrolled to the end finds the picture whole.
    const QRect reach = Drawing.DrawnBoxValid
                            ? QRect(0, 0, Drawing.DrawnBox.Right + 50, Drawing.DrawnBox.Bottom + 50)
                            : QRect();
    const QRect need = view.united(reach).united(QRect(0, 0, 1, 1));
    const auto up = [](int n) { return (n + 255) / 256 * 256; };
    QImage picture(up(need.right() + 1), up(need.bottom() + 1), QImage::Format_RGB32);
    picture.fill(Canvas->viewport()->palette().color(QPalette::Window));
    {
      QPainter p(&picture);
      TPainterSurface surface(p, picture.rect());
      TPlotEngine(Drawing, Plot, surface).Display(fromQ(windowTitle()));
    }
    picture_ = std::move(picture);
    pictureKey_ = std::move(key);
    GripRect = gripAround(Drawing.AxisBox);
    Canvas->SetScrollRanges(Drawing.DrawnBox.Right + 50, Drawing.DrawnBox.Bottom + 50);
  }
  painter.drawImage(QPoint(0, 0), picture_, view);
}

QImage TPlotForm::Picture() {
  QImage image(Canvas->viewport()->size(), QImage::Format_RGB32);
  image.fill(Canvas->viewport()->palette().color(QPalette::Window));
  QPainter painter(&image);
  FormPaint(painter);
  return image;
}

void TPlotForm::measure() {
  QImage scratch(Canvas->viewport()->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  QPainter painter(&scratch);
  TPainterSurface surface(painter, scratch.rect());
  TPlotEngine(Drawing, Plot, surface).Display(fromQ(windowTitle()));
}

bool TPlotForm::Open(const std::string& fileName) {
  TResult<TPlotFileImage> read = ReadPlotFile(fileName);
  if (!read) {
    MsgBox(read.Error(), FailureMsgKind(read.FailureKind()), true);
    return false;
  }
  Plot = std::move(read->Def);
  SetCaption(read->Caption);
  FileName = fileName;
  Canvas->viewport()->update();
  return true;
}

bool TPlotForm::Save(const std::string& fileName) {
  const std::optional<std::string> bytes = EncodePlotFile(caption_, Plot);
  std::string why;
  if (!bytes)
    why = "a plot file holds 1 to " + IntToShortStr(kMaxPlotLines) + " lines";
  else if (!replaceFileAtomically(fileName, *bytes))
    why = WriteFailureReason();
  if (!why.empty()) {
    MsgBox("The plot file " + fileName + " could not be written: " + why + ".", 0, true);
    return false;
  }
  FileName = fileName;
  return true;
}

bool TPlotForm::SaveAs(const std::string& fileName) {
  const std::string caption = caption_;
  SetCaption(fileName);
  if (Save(fileName)) return true;
  SetCaption(caption);
  return false;
}

long double TPlotForm::PrintScale(const TPrintJob& job) const {
  const QSize client = Canvas->viewport()->size();
  return PageFitScale(job.PageWidth, job.PageHeight, job.Landscape, client.width(),
                      client.height());
}

int TPlotForm::PrintHeight(const TPrintJob& job) {
  return PlotPrintHeight(Drawing.AxisBox, PrintScale(job));
}

void TPlotForm::Print(TPrintJob& job) {
  if (!job.Canvas) return;
  if (!Drawing.DrawnBoxValid) measure();
  Drawing.PrintScale = PrintScale(job);
  Drawing.Printing = true;
  job.Canvas->save();
  {
    TPainterSurface surface(*job.Canvas, QRect(0, 0, job.PageWidth, job.PageHeight));
    // Laid out from the caption's line, so that a plot below other output on its page stands
    // below it, and one that begins a page stands below the top margin.
    TPrintPlacement place;
    place.PageWidth = job.PageWidth;
    place.PrintLeft = job.Left;
    place.Top = job.Y - job.LineHeight;
    place.CaptionY = job.Y;
    TPlotEngine(Drawing, Plot, surface).Display(fromQ(windowTitle()), &place);
  }
  job.Canvas->restore();
  job.NextLine(1);
  Drawing.PrintScale = 1.0;
  Drawing.Printing = false;
}

void TPlotForm::updateCursor(int x, int y) {
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (Moving)
    shape = Qt::DragMoveCursor;
  else if (Resizing)
    shape = Qt::SizeFDiagCursor;
  else if (inside(GripRect, x, y))
    shape = Qt::SizeAllCursor;
  else if (inside(Drawing.PlotRect, x, y))
    shape = Qt::CrossCursor;
  Canvas->viewport()->setCursor(shape);
}

void TPlotForm::FormMouseDown(int x, int y) {
  if (inside(GripRect, x, y)) {
    Resizing = true;
    Moving = false;
    Canvas->viewport()->setCursor(Qt::SizeFDiagCursor);
  } else if (inside(Drawing.PlotRect, x, y)) {
    Moving = true;
    Resizing = false;
    Canvas->viewport()->setCursor(Qt::SizeAllCursor);
  } else {
    Moving = Resizing = false;
    return;
  }
  LastMouse = {x, y};
  RubberBand = Drawing.PlotRect;
  dragBackdrop_ = QImage();
  dragBackdrop_ = Picture();
  Canvas->viewport()->update();
}

void TPlotForm::FormMouseMove(int x, int y) {
  updateCursor(x, y);
  if (Moving) {
    RubberBand.Left += x - LastMouse.X;
    RubberBand.Right += x - LastMouse.X;
    RubberBand.Top += y - LastMouse.Y;
    RubberBand.Bottom += y - LastMouse.Y;
  } else if (Resizing) {
    RubberBand.Right = x;
    RubberBand.Bottom = y;
  } else {
    return;
  }
  LastMouse = {x, y};
  Canvas->viewport()->update();
}

void TPlotForm::FormMouseUp() {
  if (Moving) {
    Drawing.PlotRect = RubberBand;
    Drawing.AxisBox = RubberBand;
    Moving = false;
  } else if (Resizing) {
    Drawing.AxisBox = {Drawing.PlotRect.Left, Drawing.PlotRect.Top, LastMouse.X, LastMouse.Y};
    Resizing = false;
  } else {
    return;
  }
  GripRect = gripAround(Drawing.AxisBox);
  dragBackdrop_ = QImage();
  Canvas->viewport()->setCursor(Qt::ArrowCursor);
  Canvas->viewport()->repaint(); // at once: the box is seen where it was dropped
}

void TPlotForm::FormDblClick() {
  // The dialog belongs to the main window; a plot window without one has nothing to show.
  if (MainWindow()) MainWindow()->ModifyPlot(this);
}

bool TPlotForm::FormCloseQuery() {
  switch (AskToSaveChanges(FileName.empty() ? QString("This plot") : pathToQ(FileName))) {
  case mrCancel:
    return false;
  case mrYes:
    if (!FileName.empty()) return Save(FileName);
    // A cancelled Save-as dialog or a failed write keeps the window and its plot.
    return MainWindow() && MainWindow()->SaveWindowAs(this);
  default:
    return true;
  }
}

} // namespace qor
