// The mouse of the plot window: corner clicks on the axes, legend clicks, the Shift reading line
// and the zoom rectangle.
#include "runner/Qor32.h"

#include "platform/Interaction.h"
#include "runner/logic/Prog32U.h"
#include "runner/Qor32Canvas.h"
#include "runner/Qor32Paint.h"
#include "runner/Zoomu.h"

#include <QPainter>

namespace qor {

// The line is XORed, so drawing it a second time at the same x takes it off; each line put on must
// be taken off the same way before the mark moves.
void TOnlineWindow::ReadingLineAt(int x) {
  XorVLine(image_, x, FPlotRect.Top, FPlotRect.Bottom);
  MarkDirty(QRect(x, FPlotRect.Top, 1, FPlotHeight));
}

void TOnlineWindow::WMMouseMove(int x, int y, Qt::KeyboardModifiers keys,
                                Qt::MouseButtons buttons) {
  EnsureImage();
  shiftDown_ = keys.testFlag(Qt::ShiftModifier);
  // Hovering a corner handle marks it active (1 to 4, 0 for none) and skips the drag and
  // reading-line handling below.
  FActiveCorner = 0;
  for (int c = 0; c < 4; ++c)
    if (FCornerRect[static_cast<std::size_t>(c)].contains(x, y)) {
      FActiveCorner = c + 1;
      canvas_->setCursor(Qt::SizeVerCursor);
      RefreshScreen(true);
      return;
    }
  // Alt is not among the keys a mouse message reports.
  const bool onlyShift = keys.testFlag(Qt::ShiftModifier) && !keys.testFlag(Qt::ControlModifier) &&
                         buttons == Qt::NoButton;
  if (FDragging) {
    canvas_->setCursor(Qt::SizeAllCursor);
    // The old frame is XORed off and the new one on; both rectangles, one pixel wider each way,
    // need a refresh.
    XorFrame(image_, FDragStart.x(), FDragStart.y(), FDragLast.x(), FDragLast.y());
    XorFrame(image_, FDragStart.x(), FDragStart.y(), x, y);
    MarkDirty(QRect(FDragStart, FDragLast).normalized().adjusted(-1, -1, 1, 1));
    MarkDirty(QRect(FDragStart, QPoint(x, y)).normalized().adjusted(-1, -1, 1, 1));
    FDragLast = QPoint(x, y);
  } else {
    canvas_->setCursor(Qt::ArrowCursor);
    // While the reading line shows, any move without Shift alone takes it off and redraws the
    // legend names and titles.
    if (FCursorShown && !onlyShift) {
      ReadingLineAt(FDragLast.x());
      FCursorShown = false;
      DrawLabels(1, true, true);
    } else if (onlyShift && FPlotRect.contains(x, y)) {
      const std::int32_t i = PointAtX(FPointX, Plot.PointIndex, x, FPlotRect.Right);
      DrawLabels(i, true, false);
      {
        // Clearing this keeps the run loop's newest time from being drawn over the time of the
        // point read here.
        timePending_ = false;
        QPainter p(&image_);
        p.setFont(DefaultFont());
        DrawTime(p, i, 0);
      }
      // The first line has no earlier one to take off.
      if (!FCursorShown) {
        FDragLast = QPoint(x, y);
        FCursorShown = true;
      } else if (FDragLast.x() != 0) {
        ReadingLineAt(FDragLast.x());
      }
      ReadingLineAt(x);
      FDragLast = QPoint(x, y);
    }
  }
  RefreshScreen(true);
}

void TOnlineWindow::WMLButtonDown(int x, int y) {
  // Clicks do nothing while the reading line is shown.
  if (FCursorShown) return;
  FDragStart = FDragLast = QPoint(x, y);
  for (TAxis& axis : Plot.Axes)
    for (int j = 0; j < axis.CurveCount; ++j)
      if (axis.LabelRect[static_cast<std::size_t>(j)].contains(x, y)) {
        // A click on a legend entry shows or hides its curve; the whole page is redrawn, since its
        // curves are rebuilt from the stored points.
        auto&& visible = axis.Visible[static_cast<std::size_t>(j)];
        visible = !visible;
        RepaintAll();
        RefreshScreen(true);
        ZoomWindow->update();
        return;
      }
  // A zoom rectangle can only start inside the plot once a stop has been requested.
  if (runner_.StopRequested && !FDragging && FPlotRect.contains(x, y)) FDragging = true;
  if (FActiveCorner != 0) {
    CornerWiden(Plot.Axes[static_cast<std::size_t>(AxisOfCorner(FActiveCorner))], FActiveCorner);
    RepaintAll();
    RefreshScreen(true);
    ZoomWindow->update();
  }
}

// A right click on an active corner narrows that corner's axis, as a left click widens it.
void TOnlineWindow::WMRButtonDown(int, int) {
  if (FCursorShown || FActiveCorner == 0) return;
  CornerNarrow(Plot.Axes[static_cast<std::size_t>(AxisOfCorner(FActiveCorner))], FActiveCorner);
  RepaintAll();
  RefreshScreen(true);
  ZoomWindow->update();
}

void TOnlineWindow::WMLButtonUp(int x, int y) {
  if (FCursorShown) return;
  FDragEnd = QPoint(x, y);
  if (!FDragging) return;
  FDragging = false;
  XorFrame(image_, FDragStart.x(), FDragStart.y(), FDragLast.x(), FDragLast.y());
  MarkDirty(QRect(FDragStart, FDragLast).normalized().adjusted(-1, -1, 1, 1));
  canvas_->setCursor(Qt::ArrowCursor);
  RefreshScreen(true);
  // Small drags end here without a message; a rectangle that qualifies but that SelectZoom turns
  // down gets one.
  if (!ZoomDragQualifies(FDragStart.x(), FDragStart.y(), x, y, FDrawnWidth)) return;
  if (SelectZoom(Plot, FPointX, FPlotRect, FDragStart.x(), FDragStart.y(), x, y))
    Zoom();
  else
    tell(MsgType::Information, "Can't zoom, Please choose a larger area!", "Information");
}

void TOnlineWindow::Zoom() {
  ZoomWindow->show();
  ZoomWindow->raise();
  ZoomWindow->activateWindow();
  ZoomWindow->update();
}

} // namespace qor
