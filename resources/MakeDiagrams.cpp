// Writes the schematic diagrams of the demo decks into the demo installation:
// DEMO.BMP (the solar water heating deck) and LIVEPLOT.WMF (the lags under the live plot),
// the pictures at the head of the annotated decks' forms, SOLARPIC.BMP and LAGSPIC.BMP, and
// their previews in the project index, SOLARIDX.BMP and LAGSIDX.BMP.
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

// The picture of the solar water heating form: collector, tank with its heater, controller.
QImage solarPicture() {
  QImage image(420, 110, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  p.setFont(font);
  // The sun and the collector, tilted towards it.
  p.setPen(QPen(QColor(230, 160, 0), 2));
  p.setBrush(QColor(255, 210, 40));
  p.drawEllipse(QPoint(30, 26), 14, 14);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(40, 70, 140));
  p.drawPolygon(QPolygon({QPoint(70, 90), QPoint(150, 90), QPoint(180, 30), QPoint(100, 30)}));
  p.setPen(QPen(QColor(120, 150, 210), 1));
  for (int i = 1; i < 5; ++i) p.drawLine(70 + 16 * i, 90, 100 + 16 * i, 30);
  // Pipes to the tank and back.
  p.setPen(QPen(QColor(200, 30, 30), 3));
  p.drawPolyline(QPolygon({QPoint(180, 30), QPoint(250, 30), QPoint(250, 40)}));
  p.setPen(QPen(QColor(30, 90, 200), 3));
  p.drawPolyline(QPolygon({QPoint(150, 90), QPoint(250, 90), QPoint(250, 80)}));
  // The tank with the heater coil, and the controller.
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(235, 235, 235));
  p.drawRoundedRect(QRect(240, 20, 60, 78), 10, 10);
  p.setPen(QPen(QColor(200, 80, 0), 2));
  for (int i = 0; i < 4; ++i) p.drawArc(QRect(252 + 9 * i, 66, 10, 14), 0, 180 * 16);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(255, 250, 215));
  p.drawRect(QRect(340, 40, 66, 36));
  p.drawText(QRect(340, 40, 66, 36), Qt::AlignCenter, "control");
  p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
  p.drawLine(300, 58, 340, 58);
  p.setPen(Qt::black);
  p.drawText(QRect(60, 94, 140, 14), Qt::AlignCenter, "collector");
  p.drawText(QRect(220, 98, 100, 12), Qt::AlignCenter, "tank");
  p.end();
  return image;
}

// The picture of the lags form: a square wave and the answers of a short and a long lag.
QImage lagsPicture() {
  QImage image(420, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::gray, 1));
  p.drawLine(10, 85, 410, 85);
  p.drawLine(10, 10, 10, 85);
  const double period = 160, top = 20, bottom = 85;
  QPolygonF wave;
  for (int k = 0; k < 3; ++k) {
    const double x = 10 + k * period;
    wave << QPointF(x, bottom) << QPointF(x + period / 2, bottom) << QPointF(x + period / 2, top)
         << QPointF(x + period, top) << QPointF(x + period, bottom);
  }
  p.setPen(QPen(Qt::black, 2));
  p.drawPolyline(wave);
  const QColor colours[] = {QColor(200, 30, 30), QColor(30, 90, 200)};
  const double taus[] = {12, 45};
  for (int j = 0; j < 2; ++j) {
    QPolygonF lag;
    double y = 0;
    for (int x = 0; x <= 400; ++x) {
      const double u = std::fmod(double(x), period) >= period / 2 ? 1.0 : 0.0;
      y += (u - y) / taus[j];
      lag << QPointF(10 + x, bottom - y * (bottom - top));
    }
    p.setPen(QPen(colours[j], 2));
    p.drawPolyline(lag);
  }
  p.end();
  return image;
}

// A square preview for the project index (which stretches it into its picture box): the
// project's title above its form picture, scaled to the width.
QImage preview(const QImage& picture, const char* title) {
  QImage image(120, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(2, 4, 116, 30), Qt::AlignCenter | Qt::TextWordWrap, title);
  const QImage scaled = picture.scaledToWidth(112, Qt::SmoothTransformation);
  p.drawImage(QPoint(4, 40 + (76 - scaled.height()) / 2), scaled);
  p.setPen(QPen(Qt::darkGray, 1));
  p.drawRect(0, 0, 119, 119);
  p.end();
  return image;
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
  const QImage solar = solarPicture(), lags = lagsPicture();
  if (!solar.save(dir + "/SOLARPIC.BMP", "BMP") || !lags.save(dir + "/LAGSPIC.BMP", "BMP") ||
      !preview(solar, "Solar water heating").save(dir + "/SOLARIDX.BMP", "BMP") ||
      !preview(lags, "Three lags").save(dir + "/LAGSIDX.BMP", "BMP")) {
    std::fprintf(stderr, "MakeDiagrams: cannot write the form pictures in %s\n", argv[1]);
    return 1;
  }
  return 0;
}
