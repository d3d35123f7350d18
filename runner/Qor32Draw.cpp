// The drawing of the plot window: plot area, axes, time text, legends and curves.
#include "runner/Qor32.h"

#include "platform/LargeImage.h"
#include "platform/Latin1.h"
#include "runner/Qor32Axes.h"
#include "runner/Qor32Canvas.h"
#include "runner/logic/Qor32Format.h"
#include "runner/Qor32Paint.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <optional>

namespace qor {

namespace {

QString Q(const std::string& s) { return toQ(s); }

QPen CurvePen(const QColor& c) {
  QPen pen(c, 1);
  pen.setCosmetic(true);
  pen.setCapStyle(Qt::FlatCap);  // lines leave out their end pixel
  return pen;
}

} // namespace

void TOnlineWindow::EnsureImage() {
  const QSize size = canvas_->size().expandedTo(QSize(1, 1));
  if (image_.size() != size) image_ = LargeImage(size, QImage::Format_RGB32);
}

void TOnlineWindow::RepaintAll() {
  EnsureImage();
  valuesPoint_ = -1;
  const int W = image_.width(), H = image_.height();
  // The plot keeps at least one pixel each way, however small the window.
  FPlotRect.Left = FMarginX;
  FPlotRect.Top = 10 + FMarginTop;
  FPlotRect.Right = std::max(W - FMarginX, FPlotRect.Left + 1);
  FPlotRect.Bottom = std::max(H + 10 - FMarginBottom, FPlotRect.Top + 1);
  FPointX[1] = FPlotRect.Left;
  const int cx[4] = {FPlotRect.Left, FPlotRect.Left, FPlotRect.Right, FPlotRect.Right};
  const int cy[4] = {FPlotRect.Top, FPlotRect.Bottom, FPlotRect.Top, FPlotRect.Bottom};
  for (int c = 0; c < 4; ++c)
    FCornerRect[static_cast<std::size_t>(c)] = {cx[c] - CornerHalfSize, cy[c] - CornerHalfSize,
                                                cx[c] + CornerHalfSize, cy[c] + CornerHalfSize};
  FPlotWidth = FPlotRect.Right - FPlotRect.Left;
  FPlotHeight = FPlotRect.Bottom - FPlotRect.Top;
  {
    QPainter p(&image_);
    // The plot area is filled next: the grey goes only around it.
    for (const QRect& r : QRegion(image_.rect()).subtracted(
             QRect(FPlotRect.Left, FPlotRect.Top, FPlotWidth, FPlotHeight)))
      p.fillRect(r, kTextBackground);
    FillPlotArea(p, FPlotRect, Plot.BlackBackground);
    DrawAxeX(p);
    DrawAxeY(p, 1);
    DrawAxeY(p, 2);
  }
  DrawLabels(Plot.PointIndex, true, true);
  timePending_ = false;
  {
    QPainter p(&image_);
    p.setFont(LabelFont());
    DrawTime(p, 0, SimTimeNow());
    // The reading line needs the points' places also while every curve is hidden.
    for (std::int32_t i = 2; i <= Plot.PointIndex; ++i)
      FPointX[static_cast<std::size_t>(i)] =
          PointX(FPlotRect.Left, FPlotWidth, i, Plot.Paging.PointsPerPage);
    // The page's points go through the pieces as they did while the run drew them.
    curves_.Reset(MergeColumns);
    for (std::int32_t i = 1; i <= Plot.PointIndex; ++i) AddPointToCurves(i);
    curves_.FinishAll();
  }
  DrawReadyCurves();
  // Marks that were on the image stay on it, so that removing them later restores the page.
  if (FCursorShown) XorVLine(image_, FDragLast.x(), FPlotRect.Top, FPlotRect.Bottom);
  if (FDragging) XorFrame(image_, FDragStart.x(), FDragStart.y(), FDragLast.x(), FDragLast.y());
  MarkDirty(image_.rect());
}

void TOnlineWindow::DrawAxeX(QPainter& p) {
  DrawTimeAxis(p, texts_, FPlotRect, Plot.TimeDivisions, Plot.PageStart(), Plot.PageSpan(),
               Plot.PageEnd(), Plot.BlackBackground, kPlotAxisStyle);
}

void TOnlineWindow::DrawAxeY(QPainter& p, int axisNo) {
  const TAxis& axis = Plot.Axes[static_cast<std::size_t>(axisNo - 1)];
  const bool left = axisNo == 1;
  // The vertical titles stand beside the widest labels drawn so far.
  const std::int32_t widest = DrawValueAxis(p, texts_, FPlotRect, left, std::max(1, axis.Divisions),
                                            axis.Min, axis.Max, Plot.BlackBackground,
                                            kPlotAxisStyle);
  std::int32_t& width = left ? FLeftLabelWidth : FRightLabelWidth;
  width = std::max(width, widest);
}

void TOnlineWindow::DrawTime(QPainter& p, std::int32_t point, double t) {
  if (point != 0) t = Plot.PointTime(point);
  const int x = static_cast<int>(
      Round((static_cast<long double>(FPlotRect.Left) + FPlotRect.Right) * 0.5L - 75));
  MarkDirty(TextOut(p, x, FPlotRect.Bottom + 25, Q(SimulationTimeText(t)), ColorOf(2)));
}

void TOnlineWindow::DrawLabels(std::int32_t point, bool names, bool titles) {
  FLabelPoint = point;
  const bool shift = ShiftPressed();
  names = names || titles || (!shift && !FNamesShown);
  // The horizontal titles stand unchanged since the last repaint drew them, and so do the values
  // of a point already shown: a pass of the run loop then draws nothing.
  if (!names && (!shift || valuesPoint_ == point)) return;
  EnsureImage();
  const std::int32_t at = std::clamp(point, 1, Plot.PointIndex);
  QPainter p(&image_);
  if (titles) {
    p.setFont(TitleFont());
    const auto vertical = [&](const std::string& title, int x) {
      const QString text = Q(title);
      const int w = texts_.TextWidth(p, text);
      p.save();
      p.translate(x, FPlotRect.Bottom + (w - FPlotHeight) / 2);
      p.rotate(-90);
      texts_.TextOut(p, 0, 0, text, Qt::black);
      p.restore();
    };
    vertical(Plot.Title1, FPlotRect.Left - FLeftLabelWidth - 30);
    vertical(Plot.Title2, FPlotRect.Right + FRightLabelWidth + 10);
  }
  p.setFont(LabelFont());
  texts_.TextOut(p, FPlotRect.Left, 0, Q(Plot.Title1), Qt::black);
  texts_.TextOut(p, FPlotRect.Right - 200, 0, Q(Plot.Title2), Qt::black);
  for (int a = 0; a < 2; ++a) {
    TAxis& axis = Plot.Axes[static_cast<std::size_t>(a)];
    const int column0 = a == 0 ? FPlotRect.Left : FPlotRect.Right - 200;
    const QString valueTail(a == 0 ? 12 : 15, ' ');
    for (int j = 0; j < axis.CurveCount; ++j) {
      const auto sj = static_cast<std::size_t>(j);
      const int x = column0 + (j < 5 ? 0 : 100);
      const int y = 20 + 16 * (j % 5);
      const QColor color = axis.Visible[sj] ? axis.Pens[sj] : ColorOf(10);
      if (names) {
        if (a == 0) FNamesShown = true;
        p.setPen(CurvePen(axis.Pens[sj]));
        LineTo(p, x, y + 8, x + 15, y + 8);
        const QString text = Q(axis.Labels[sj]) + QString(13, ' ');
        texts_.TextOut(p, x + 20, y, text, color);
        axis.LabelRect[sj] = {x, y, x + texts_.TextWidth(p, text), y + 19};
      }
      if (shift) {
        if (a == 0) FNamesShown = false;
        const double v = axis.Point(j, at);
        TValueFormat format;
        ChooseValueFormat(format, 4, v);
        TextOut(p, x + 20, y, Q(FormatValue(format, v)) + valueTail, color);
      }
    }
  }
  valuesPoint_ = shift ? point : -1;
  MarkDirty(titles ? image_.rect() : QRect(0, 0, image_.width(), FPlotRect.Top));
}

// Every stored point shows the newest time in the same place, so only the last one before the
// screen is refreshed needs drawing.
void TOnlineWindow::DrawPendingTime() {
  if (!timePending_) return;
  timePending_ = false;
  QPainter p(&image_);
  p.setFont(DefaultFont());
  DrawTime(p, 0, SimTimeNow());
}

void TOnlineWindow::StoreAndDrawPoint(const double* plotValues) {
  if (!Plot.StorePoint(plotValues)) return;
  const std::int32_t i = Plot.PointIndex;
  const int x1 = PointX(FPlotRect.Left, FPlotWidth, i, Plot.Paging.PointsPerPage);
  FPointX[static_cast<std::size_t>(i)] = x1;
  FDrawnWidth = x1 - FPlotRect.Left;
  timePending_ = true;
  AddPointToCurves(i);
}

void TOnlineWindow::AddPointToCurves(std::int32_t i) {
  const std::int32_t x = FPointX[static_cast<std::size_t>(i)];
  for (int a = 0; a < 2; ++a) {
    const TAxis& axis = Plot.Axes[static_cast<std::size_t>(a)];
    for (int j = 0; j < axis.CurveCount; ++j)
      if (axis.Visible[static_cast<std::size_t>(j)])
        curves_.Add(Plot.VariableIndex(a, j), x,
                    ValueY(FPlotRect.Bottom, FPlotHeight, axis.Point(j, i), axis.Min, axis.Max));
  }
  curves_.PointDone(x);
}

// The pieces of the curves that are ready, in their order: spans of a column and lines as
// LineTo draws them are gathered as runs of rows and written straight into the image, each
// pixel once; a line that the plot area would cut goes through LineTo itself, after the runs
// before it are written, and so does every piece when the columns are not merged, which is
// what merging must not change.
void TOnlineWindow::DrawReadyCurves() {
  std::vector<TCurvePiece>& ready = curves_.Ready();
  if (ready.empty()) return;
  EnsureImage();
  const TRect box{std::max(FPlotRect.Left, 0), std::max(FPlotRect.Top, 0),
                  std::min(FPlotRect.Right, static_cast<std::int32_t>(image_.width())),
                  std::min(FPlotRect.Bottom, static_cast<std::int32_t>(image_.height()))};
  const auto writeRuns = [&] {
    runs_.WriteTo(reinterpret_cast<std::uint32_t*>(image_.bits()), image_.bytesPerLine() / 4);
  };
  std::optional<QPainter> painter;
  std::int32_t pen = -1;
  std::array<QRgb, 20> rgb;
  for (std::size_t k = 0; k < rgb.size(); ++k) rgb[k] = Plot.CurveColor[k].rgb();
  int left = ready.front().X0, right = left;
  for (const TCurvePiece& c : ready) {
    const auto k = static_cast<std::size_t>(c.Curve);
    left = std::min({left, c.X0, c.X1});
    right = std::max({right, c.X0, c.X1});
    // A piece wholly above, below or beside the plot area has no pixel in it: a curve that runs
    // along the bottom edge (its axis minimum) or past the axis limits costs nothing then.
    if (std::max(c.Y0, c.Y1) < box.Top || std::min(c.Y0, c.Y1) >= box.Bottom ||
        std::max(c.X0, c.X1) < box.Left || std::min(c.X0, c.X1) >= box.Right)
      continue;
    if (MergeColumns) {
      if (c.X0 == c.X1 && c.Y1 > c.Y0) {
        if (c.X0 >= box.Left && c.X0 < box.Right)
          runs_.Add(c.X0, std::max(c.Y0, box.Top), std::min(c.Y1, box.Bottom), rgb[k]);
        continue;
      }
      if (stamps_.Add(runs_, box, c.X0, c.Y0, c.X1, c.Y1, rgb[k])) continue;
      writeRuns();
    }
    if (!painter) {
      painter.emplace(&image_);
      painter->setClipRect(FPlotRect.Left, FPlotRect.Top, FPlotWidth, FPlotHeight);
    }
    if (pen != c.Curve) {
      painter->setPen(CurvePen(Plot.CurveColor[k]));
      pen = c.Curve;
    }
    LineTo(*painter, c.X0, c.Y0, c.X1, c.Y1);
  }
  writeRuns();
  ready.clear();
  MarkDirty(QRect(left, FPlotRect.Top, right - left + 1, FPlotHeight));
}

} // namespace qor
