/*
 * Draws the axes of a plot area through a painter on a QImage: minor ticks, value labels and
 * dotted grid lines. Both routines first draw the minor ticks with a pen that contrasts with the
 * plot background, leaving out every TickSubdivisions-th one. They then choose one label format
 * from the step between divisions and the axis's end value, and put a label at each of the
 * divisions + 1 places. Grid lines go only at inner divisions and are written straight into the
 * painter's image.
 */
#include "runner/Qor32Axes.h"

#include "platform/Latin1.h"
#include "runner/logic/Qor32Format.h"
#include "runner/Qor32Paint.h"

#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

// Ticks stand out from the plot area, grid lines are dotted in the area's own colour.
void SelectTickPen(QPainter& p, bool blackBackground) {
  // Cosmetic, so the tick stays one pixel wide under any transform of the painter.
  QPen tick(blackBackground ? Qt::white : Qt::black, 1);
  tick.setCosmetic(true);
  p.setPen(tick);
}

QColor GridColorOf(bool blackBackground) { return blackBackground ? Qt::black : Qt::white; }

// The label of division t of an axis from first over span.
QString AxisLabel(const TValueFormat& format, double first, double span, std::int64_t t,
                  std::int64_t divisions) {
  return toQ(FormatValue(
      format, first + span * static_cast<double>(t) / static_cast<double>(divisions)));
}

} // namespace

void DrawTimeAxis(QPainter& p, TTextImages& texts, const TRect& r, std::int64_t divisions,
                  double first, double span, double last, bool blackBackground,
                  const TAxisStyle& style) {
  const std::int32_t width = r.Right - r.Left;
  SelectTickPen(p, blackBackground);
  // Minor ticks are counted over the whole axis, TickSubdivisions of them per division; the
  // multiples are skipped, so those places get no minor tick.
  for (std::int64_t t = 1; t <= divisions * TickSubdivisions; ++t) {
    if (t % TickSubdivisions == 0) continue;
    const int x = r.Left + TickOffset(t, width, divisions * TickSubdivisions);
    LineTo(p, x, r.Bottom - 1, x, r.Bottom - style.TimeTickReach);
  }
  TValueFormat format;
  ChooseAxisFormat(format, span / static_cast<double>(divisions), last);
  p.setFont(LabelFont());
  // A label that would touch or overlap the one before it is left out.
  int lastRight = -999;
  for (std::int64_t t = 0; t <= divisions; ++t) {
    const int x = r.Left + TickOffset(t, width, divisions);
    const QString label = AxisLabel(format, first, span, t, divisions);
    const int half = texts.TextWidth(p, label) / 2;
    if (x - half > lastRight) {
      texts.TextOut(p, x, r.Bottom + 5, label, Qt::black, TextAlign::Center);
      lastRight = x + half;
    }
    if (t > 0 && t < divisions)
      DottedLine(ImageOf(p), x, r.Top, x, r.Bottom, GridColorOf(blackBackground));
  }
}

std::int32_t DrawValueAxis(QPainter& p, TTextImages& texts, const TRect& r, bool left,
                           std::int64_t divisions, double min, double max, bool blackBackground,
                           const TAxisStyle& style) {
  const std::int32_t height = r.Bottom - r.Top;
  SelectTickPen(p, blackBackground);
  for (std::int64_t t = 1; t <= divisions * TickSubdivisions; ++t) {
    if (t % TickSubdivisions == 0) continue;
    const int y = r.Top + TickOffset(t, height, divisions * TickSubdivisions);
    if (left)
      LineTo(p, r.Left, y, r.Left + style.ValueTickLength, y);
    else
      LineTo(p, r.Right - style.RightTickInset, y, r.Right - 1 - style.ValueTickLength, y);
  }
  TValueFormat format;
  ChooseAxisFormat(format, (max - min) / static_cast<double>(divisions), max);
  p.setFont(LabelFont());
  std::int32_t widest = 0;
  for (std::int64_t t = 0; t <= divisions; ++t) {
    // Labels count up from the bottom, so t = 0 shows min at r.Bottom and t = divisions shows max
    // at the top, while the ticks above are placed from r.Top.
    const int y = r.Bottom - TickOffset(t, height, divisions);
    const QString label = AxisLabel(format, min, max - min, t, divisions);
    const QRect drawn =
        left ? texts.TextOut(p, r.Left - style.LeftLabelGap, y - 10, label, Qt::black,
                             TextAlign::Right)
             : texts.TextOut(p, r.Right + 4, y - 10, label, Qt::black);
    // Unlike on the time axis, no label is skipped here, so every one counts toward the returned
    // width.
    widest = std::max(widest, drawn.width());
    if (left && t > 0 && t < divisions)
      DottedLine(ImageOf(p), r.Left, y, r.Right, y, GridColorOf(blackBackground));
  }
  return widest;
}

} // namespace qor
