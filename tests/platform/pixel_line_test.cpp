// One-pixel lines without their end pixel, in every direction.
#include "platform/PixelLine.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace qor;

namespace {

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
constexpr QRgb kBlack = 0x000000, kWhite = 0xFFFFFF;

} // namespace

// Every line, in every direction and with any pen cap the painter held, paints its start and
// one pixel per step along its main axis, and leaves out its end, where the next line starts.
TEST(PixelLine, EveryLineKeepsItsStartAndLeavesOutItsEnd) {
  QImage image(24, 24, QImage::Format_RGB32);
  for (const Qt::PenCapStyle cap : {Qt::FlatCap, Qt::SquareCap})
    for (int x0 = 4; x0 <= 12; ++x0)
      for (int y0 = 4; y0 <= 12; ++y0)
        for (int x1 = 4; x1 <= 12; ++x1)
          for (int y1 = 4; y1 <= 12; ++y1) {
            if (x0 == x1 && y0 == y1) continue;
            image.fill(Qt::black);
            {
              QPainter p(&image);
              QPen pen(Qt::white, 1);
              pen.setCosmetic(true);
              pen.setCapStyle(cap);
              p.setPen(pen);
              LineTo(p, x0, y0, x1, y1);
            }
            int painted = 0;
            for (int y = 0; y < image.height(); ++y)
              for (int x = 0; x < image.width(); ++x) painted += rgb(image, x, y) == kWhite;
            const std::string line = std::to_string(x0) + "," + std::to_string(y0) + " to " +
                                     std::to_string(x1) + "," + std::to_string(y1);
            ASSERT_EQ(rgb(image, x0, y0), kWhite) << line;
            ASSERT_EQ(rgb(image, x1, y1), kBlack) << line;
            ASSERT_EQ(painted, std::max(std::abs(x1 - x0), std::abs(y1 - y0))) << line;
          }
}
