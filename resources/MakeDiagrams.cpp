// Writes the schematic diagrams of the demo decks into the demo installation:
// DEMO.BMP (the solar water heating deck) and LIVEPLOT.WMF (the lags under the live plot).
#include "resources/WmfWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Box { int x, y, w, h; const char* title; const char* type; };

// The solar water heating deck: the units with their numbers and types, and the outputs that
// feed inputs (source box, target box, label on the line).
bool writeDemoBitmap(const QString& path) {
  const Box boxes[] = {
      {30, 50, 130, 56, "1 Irradiance", "Type 14"},
      {260, 50, 130, 56, "2 Collector", "Type 34"},
      {490, 150, 130, 56, "3 Storage tank", "Type 32"},
      {260, 250, 130, 56, "4 Heater control", "Type 33"},
      {490, 330, 130, 56, "5 Printer", "Type 25"},
  };
  struct Link { int from, to; const char* label; };
  const Link links[] = {{0, 1, "radiation"}, {1, 2, "hot water"}, {2, 1, "tank temp."},
                        {3, 2, "heater"},    {2, 3, "tank temp."}, {2, 4, "DEMO.O7"}};
  QImage image(650, 410, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(QPen(Qt::black, 2));
  p.drawText(QRect(0, 8, 650, 24), Qt::AlignCenter, "DEMO.DCK  Solar water heating");
  auto centre = [&](int i) { return QRect(boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h).center(); };
  // Two lines between the same pair of boxes are set apart so both stay visible, and each
  // label stands on the outer side of its line.
  struct Label { QPointF at; const char* text; };
  std::vector<Label> labels;
  for (const Link& l : links) {
    const bool back = l.from > l.to;
    const QPoint shift = back ? QPoint(0, 10) : QPoint(0, -10);
    const QPoint a = centre(l.from) + shift, b = centre(l.to) + shift;
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.setBrush(QColor(0, 0, 160));
    p.drawLine(a, b);
    const QPointF d = QPointF(b - a) / std::max(1.0, std::hypot(double(b.x() - a.x()), double(b.y() - a.y())));
    const QPointF mid = (QPointF(a) + QPointF(b)) / 2;
    QPointF n(-d.y(), d.x());
    if ((n.y() < 0) == back || (n.y() == 0 && !back)) n = -n;
    if (n.y() == 0 && n.x() == 0) n = QPointF(0, back ? 1 : -1);
    p.drawPolygon(QPolygonF({mid + 8 * d, mid - 4 * d + 5 * n, mid - 4 * d - 5 * n}));
    labels.push_back({mid + 16 * n, l.label});
  }
  for (const Box& b : boxes) {
    const QRect r(b.x, b.y, b.w, b.h);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 250, 215));
    p.drawRect(r);
    p.drawText(r.adjusted(0, 6, 0, -r.height() / 2), Qt::AlignHCenter | Qt::AlignTop, b.title);
    p.setPen(Qt::darkGray);
    p.drawText(r.adjusted(0, r.height() / 2, 0, -6), Qt::AlignHCenter | Qt::AlignBottom, b.type);
  }
  for (const Label& l : labels) {
    const QRectF r(l.at - QPointF(40, 8), QSizeF(80, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(p.boundingRect(r, Qt::AlignCenter, l.text));
    p.setPen(Qt::darkGray);
    p.drawText(r, Qt::AlignCenter, l.text);
  }
  p.end();
  return image.save(path, "BMP");
}

// The live plot deck: the square wave of its equations feeds nine lags, and the wave, the lag
// outputs and two slopes go to the online plotter. Logical units are screen pixels.
std::string liveplotMetafile() {
  constexpr int width = 520, height = 400;
  WmfWriter w;
  w.record(WmfWriter::SetWindowOrg, {0, 0});
  w.record(WmfWriter::SetWindowExt, {height, width});
  auto rgb = [](int r, int g, int b, std::vector<std::uint16_t> before,
                std::vector<std::uint16_t> after) {
    const auto c = WmfWriter::colour(r, g, b);
    before.insert(before.end(), c.begin(), c.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
  };
  w.record(WmfWriter::CreateBrushIndirect, rgb(255, 255, 255, {0}, {0}));  // object 0
  w.record(WmfWriter::SelectObject, {0});
  w.record(WmfWriter::CreatePenIndirect, {5, 0, 0, 0, 0});                 // object 1
  w.record(WmfWriter::SelectObject, {1});
  w.record(WmfWriter::Rectangle, {height, width, 0, 0});
  w.record(WmfWriter::CreatePenIndirect, rgb(0, 0, 160, {0, 2, 0}, {}));   // object 2: lines
  w.record(WmfWriter::CreatePenIndirect, rgb(0, 0, 0, {0, 2, 0}, {}));     // object 3: boxes
  w.record(WmfWriter::CreateBrushIndirect, rgb(215, 235, 255, {0}, {0}));  // object 4
  w.font(-13, 400, "Helvetica");                                           // object 5
  w.record(WmfWriter::SelectObject, {5});
  w.record(WmfWriter::SetBkMode, {1});  // transparent
  w.record(WmfWriter::SetTextAlign, {0});
  w.record(WmfWriter::SetTextColor, WmfWriter::colour(0, 0, 0));
  w.text(10, 8, "LIVEPLOT.DCK  Lags under a square wave");

  const int lagX = 200, lagW = 120, lagH = 26, lagTop = 40, lagStep = 38;
  const int srcX = 10, srcY = 34, srcW = 120, srcH = 40;
  const int plotX = 380, plotY = 170, plotW = 120, plotH = 60;
  const char* lags[] = {"2 Lag 0.25 h", "3 Lag 0.5 h", "4 Lag 0.75 h", "5 Lag 1 h", "6 Lag 1.5 h",
                        "7 Lag 2 h",    "8 Lag 3 h",   "9 Lag 4 h",    "10 Lag 6 h"};
  w.record(WmfWriter::SelectObject, {2});
  auto line = [&w](int x1, int y1, int x2, int y2) {
    w.record(WmfWriter::MoveTo, {std::uint16_t(y1), std::uint16_t(x1)});
    w.record(WmfWriter::LineTo, {std::uint16_t(y2), std::uint16_t(x2)});
  };
  for (int i = 0; i < 9; ++i) {
    const int y = lagTop + i * lagStep + lagH / 2;
    line(srcX + srcW, srcY + srcH / 2, lagX, y);
    line(lagX + lagW, y, plotX, plotY + plotH / 2);
  }
  line(srcX + srcW / 2, srcY + srcH, srcX + srcW / 2, 380);  // the wave itself to the plotter
  line(srcX + srcW / 2, 380, plotX + plotW / 2, 380);
  line(plotX + plotW / 2, 380, plotX + plotW / 2, plotY + plotH);

  w.record(WmfWriter::SelectObject, {3});
  w.record(WmfWriter::SelectObject, {4});
  auto box = [&w](int x, int y, int bw, int bh) {
    w.record(WmfWriter::Rectangle, {std::uint16_t(y + bh), std::uint16_t(x + bw),
                                    std::uint16_t(y), std::uint16_t(x)});
  };
  box(srcX, srcY, srcW, srcH);
  box(plotX, plotY, plotW, plotH);
  for (int i = 0; i < 9; ++i) box(lagX, lagTop + i * lagStep, lagW, lagH);
  w.text(srcX + 10, srcY + 4, "SQUARE");
  w.text(srcX + 10, srcY + 21, "equation");
  w.text(plotX + 10, plotY + 6, "20 Online");
  w.text(plotX + 10, plotY + 23, "plotter");
  w.text(plotX + 10, plotY + 40, "Type 65");
  for (int i = 0; i < 9; ++i) w.text(lagX + 8, lagTop + i * lagStep + 6, lags[i]);
  w.text(srcX + srcW / 2 + 8, 362, "Square");
  return w.build(width, height, 6, 96);
}

bool writeFile(const QString& path, const std::string& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) &&
         f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && f.flush();
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeDiagrams DIRECTORY\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);
  if (!writeDemoBitmap(dir + "/DEMO.BMP")) {
    std::fprintf(stderr, "MakeDiagrams: cannot write %s/DEMO.BMP\n", argv[1]);
    return 1;
  }
  if (!writeFile(dir + "/LIVEPLOT.WMF", liveplotMetafile())) {
    std::fprintf(stderr, "MakeDiagrams: cannot write %s/LIVEPLOT.WMF\n", argv[1]);
    return 1;
  }
  return 0;
}
