#pragma once
// A plot of a result file to a PNG picture of 1024 x 768 as whole processes, for the plot
// benchmarks: the workbench's path (qorhub_plot_png) and gnuplot, both drawing the plot into the
// same area of the picture, the one gnuplot's png terminal takes by itself; the result file as
// the kernel writes it; and the check that a picture written holds its curve.
#include "bench/support/Processes.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace plotbench {

constexpr int kWidth = 1024, kHeight = 768;

// The plot area in pixels from the picture's top left, its frame included.
struct Area {
  int left, top, right, bottom;
};
constexpr Area kArea{58, 15, 996, 737};

// A result file as the kernel writes it: names, units, then TIME and Y on each of `rows` rows,
// in the kernel's number form.
template <class Row> void WriteResultFile(const benchsupport::TempDir& dir, const std::string& name,
                                          int rows, Row row) {
  std::string text = "TIME Y\r\nh -\r\n";
  text.reserve(std::size_t(rows) * 28);
  char buffer[64];
  for (int r = 0; r < rows; ++r) {
    const auto [time, y] = row(r);
    char* end = std::to_chars(buffer, buffer + 30, time, std::chars_format::scientific, 6).ptr;
    *end++ = ' ';
    end = std::to_chars(end, buffer + 62, y, std::chars_format::scientific, 6).ptr;
    std::replace(buffer, end, 'e', 'E');
    text.append(buffer, end);
    text += "\r\n";
  }
  dir.write(name, text);
}

// qorhub_plot_png: the plot setup dialog on the result file, with the symbol chosen, and the
// plot window's axis box on the area.
inline std::vector<std::string> QorhubCommand(const std::string& in, const std::string& out,
                                              int symbol) {
  return {PLOT_PNG_EXE,
          in,
          out,
          std::to_string(kWidth),
          std::to_string(kHeight),
          std::to_string(kArea.left),
          std::to_string(kArea.top),
          std::to_string(kArea.right),
          std::to_string(kArea.bottom),
          std::to_string(symbol)};
}

// gnuplot with its terminal (png or pngcairo) drawing the result file's Y over TIME `with`
// (lines, linespoints ...) in black, its margins pinned to the area.
inline std::vector<std::string> GnuplotCommand(const std::string& terminal, const std::string& in,
                                               const std::string& out, const std::string& with) {
  const auto x = [](int px) { return std::to_string(px) + ".0/" + std::to_string(kWidth - 1); };
  const auto y = [](int px) {
    return std::to_string(kHeight - 1 - px) + ".0/" + std::to_string(kHeight - 1);
  };
  return {"/usr/bin/gnuplot", "-e",
          "set terminal " + terminal + " size " + std::to_string(kWidth) + "," +
              std::to_string(kHeight) + "; set output '" + out + "'; set lmargin at screen " +
              x(kArea.left) + "; set rmargin at screen " + x(kArea.right) +
              "; set tmargin at screen " + y(kArea.top) + "; set bmargin at screen " +
              y(kArea.bottom) + "; plot '" + in + "' skip 2 using 1:2 with " + with +
              " linecolor rgb 'black' notitle"};
}

// Whether the picture is 1024 x 768 and its curve crosses the area from side to side and from
// the bottom part to the top part: inside the frame and clear of the tick marks, most pixel
// columns hold a dark pixel, and dark pixels reach into the area's top and bottom fifths.
inline bool HoldsCurve(const std::string& png) {
  const QImage image(QString::fromStdString(png));
  if (image.width() != kWidth || image.height() != kHeight) return false;
  constexpr int kClear = 16;
  const int left = kArea.left + kClear, right = kArea.right - kClear;
  const int top = kArea.top + kClear, bottom = kArea.bottom - kClear;
  int columns = 0, highest = bottom + 1, lowest = top - 1;
  for (int x = left; x <= right; ++x) {
    bool dark = false;
    for (int y = top; y <= bottom; ++y) {
      if (qGray(image.pixel(x, y)) >= 96) continue;
      dark = true;
      highest = std::min(highest, y);
      lowest = std::max(lowest, y);
    }
    columns += dark;
  }
  const int fifth = (bottom - top) / 5;
  return columns >= (right - left + 1) * 9 / 10 && highest <= top + fifth &&
         lowest >= bottom - fifth;
}

}  // namespace plotbench
