#pragma once
// Many symbols of one shape drawn straight into an image. A symbol paints the same pixels
// wherever it stands, so a later symbol at the same place paints over every pixel of an earlier
// one there, and only the last symbol at each place need be kept; and each pixel takes its
// colour from the last symbol that covers it, so the picture can be made writing each pixel
// once. Either gives the picture that drawing every symbol in order gives, at a small part of
// the cost when they crowd (a noisy curve of a million points).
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

// The symbols of one curve, added in their order, with only the last at each place kept. A
// symbol centred outside the places reaches nothing drawn and is passed over. They are held
// as a list while they are few for the places, and as the order number of the last symbol at
// each place when so many are expected that the places would be crowded.
class TSymbolCentres {
public:
  // places: the centres whose symbols may reach the drawing (right and bottom edges outside);
  // expected: at most how many symbols will be added.
  TSymbolCentres(const TPlotRect& places, std::size_t expected);

  void Add(TPlotPt at) {
    const long long x = static_cast<long long>(at.X) - places_.Left;
    const long long y = static_cast<long long>(at.Y) - places_.Top;
    if (x < 0 || x >= across_ || y < 0 || y >= down_) return;
    if (Crowded()) {
      last_[static_cast<std::size_t>(y * across_ + x)] = order_++;
    } else if (list_.empty() || !(list_.back() == at)) {
      list_.push_back(at);
    }
  }
  void AddAll(const TPlotPt* at, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) Add(at[i]);
  }

  // The places after the last row's end that a reader of PlaceRow may take, as -1.
  static constexpr std::size_t kLanes = 8;

  const TPlotRect& Places() const { return places_; }
  bool Crowded() const { return !last_.empty(); }
  // The order number of the last symbol centred at (Places().Left + x, Places().Top + y) on
  // row y of the places, -1 where there is none; only when Crowded.
  const std::int32_t* PlaceRow(int y) const {
    return &last_[static_cast<std::size_t>(y) * static_cast<std::size_t>(across_)];
  }
  // The symbols kept, in their order.
  std::vector<TPlotPt> InOrder() const;

private:
  TPlotRect places_;
  long long across_ = 0, down_ = 0;
  std::vector<TPlotPt> list_;
  std::vector<std::int32_t> last_;
  std::int32_t order_ = 0;
};

// Writes the symbols into the pixels of an image of 32-bit pixels (pixels is row 0, stride the
// pixels per row), within clip (its right and bottom edges outside), which lies inside the
// image; each symbol's centre is moved by shift first.
void StampSymbols(const TSymbolStamp& stamp, const TSymbolCentres& centres, TPlotPt shift,
                  const TPlotRect& clip, std::uint32_t* pixels, std::ptrdiff_t stride);

} // namespace qor
