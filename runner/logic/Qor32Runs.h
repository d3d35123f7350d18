#pragma once
// The vertical runs of pixels that a batch of curve pieces covers, written into an image with
// each pixel written once, in the colour of the last run that covers it: what drawing the runs
// one after another in their order gives. Many curves crossing the same pixel columns (long
// runs, fast signals) cover most of a column again and again; writing a column's pixels one row
// apart is what the drawing costs, so every pixel a later run covers is left out.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor {

class TTopmostRuns {
public:
  // Rows top to bottom - 1 of column x, in the order they would be drawn.
  void Add(int x, int top, int bottom, std::uint32_t color) {
    if (top < bottom) runs_.push_back({x, top, bottom, color});
  }
  bool Empty() const { return runs_.empty(); }
  // Writes the runs into the pixels of an image (row y starting at bits + y * stride) and
  // forgets them. The caller keeps every run inside the image.
  void WriteTo(std::uint32_t* bits, std::ptrdiff_t stride);

private:
  struct Run {
    int X, Top, Bottom;
    std::uint32_t Color;
  };
  struct Rows {
    int Top, Bottom;
  };
  std::vector<Run> runs_;
  // The rows already written in each column of the batch, sorted and apart.
  std::vector<std::vector<Rows>> covered_;
};

} // namespace qor
