#pragma once
// Many symbols of one shape drawn straight into an image, each pixel written once: a symbol
// paints the same pixels wherever it stands, so walking the symbols from the last to the first
// and writing only the pixels that no later symbol has taken gives the picture that drawing
// every symbol in order gives, at a small part of the cost when they crowd (a noisy curve of a
// million points).
#include "plots_tables/logic/Plotf_Layout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor {

// The pixels one symbol paints, around its centre: row k lies Top + k rows below the centre,
// and bit i of Rows[k] is the pixel Left + i columns right of it, in the colour Colors[k][i].
struct TSymbolStamp {
  static constexpr int kMaxWidth = 64;
  int Left = 0, Top = 0;
  int Width = 0; // at most kMaxWidth
  std::vector<std::uint64_t> Rows;
  std::vector<std::vector<std::uint32_t>> Colors;
};

// Writes the symbols centred on the points, in their order, into the pixels of an image of
// 32-bit pixels (pixels is row 0, stride the pixels per row), within clip (its right and
// bottom edges outside), which lies inside the image.
void StampSymbols(const TSymbolStamp& stamp, const std::vector<TPlotPt>& centres,
                  const TPlotRect& clip, std::uint32_t* pixels, std::ptrdiff_t stride);

} // namespace qor
