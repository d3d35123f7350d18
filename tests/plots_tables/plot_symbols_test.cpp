// Symbols written straight into pixels, the last at each place only, against every symbol
// written in its order, pixel by pixel.
#include "plots_tables/logic/Plotf_Symbols.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace qor;

namespace {

constexpr int kWidth = 90, kHeight = 70;
constexpr std::uint32_t kLine = 0xFF0000FF, kInside = 0xFFFFFFFF, kGround = 0xFF808080;

// A stamp from rows of text: '#' the outline, 'o' the inside, '.' nothing.
TSymbolStamp stampOf(const std::vector<std::string>& rows) {
  TSymbolStamp s;
  s.Width = static_cast<int>(rows[0].size());
  s.Left = -s.Width / 2;
  s.Top = -static_cast<int>(rows.size()) / 2;
  for (const std::string& row : rows) {
    std::uint64_t bits = 0;
    std::vector<std::uint32_t> colors(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i)
      if (row[i] != '.') {
        bits |= std::uint64_t{1} << i;
        colors[i] = row[i] == '#' ? kLine : kInside;
      }
    s.Rows.push_back(bits);
    s.Colors.push_back(colors);
  }
  return s;
}

// Every symbol in its order, each of its pixels inside the clip written.
std::vector<std::uint32_t> everySymbol(const TSymbolStamp& stamp,
                                       const std::vector<TPlotPt>& centres, TPlotPt shift,
                                       const TPlotRect& clip) {
  std::vector<std::uint32_t> image(kWidth * kHeight, kGround);
  for (const TPlotPt& c : centres)
    for (std::size_t k = 0; k < stamp.Rows.size(); ++k)
      for (int i = 0; i < stamp.Width; ++i) {
        if (!(stamp.Rows[k] >> i & 1)) continue;
        const int x = c.X + shift.X + stamp.Left + i;
        const int y = c.Y + shift.Y + stamp.Top + static_cast<int>(k);
        if (x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom)
          image[static_cast<std::size_t>(y * kWidth + x)] = stamp.Colors[k][static_cast<std::size_t>(i)];
      }
  return image;
}

} // namespace

// Few symbols are kept as a list, many as the last at each place; both, with the picture moved
// or not, symbols cut at the clip and centred outside it, and stamps of one colour, two and
// with holes, give the picture of every symbol drawn in order.
TEST(PlotSymbols, StampedSymbolsGiveThePictureOfEverySymbolInOrder) {
  const TSymbolStamp stamps[] = {
      stampOf({"..###..", ".#ooo#.", "#ooooo#", "#ooooo#", "#ooooo#", ".#ooo#.", "..###.."}),
      stampOf({"#####", "#####", "#####", "#####", "#####"}),
      stampOf({"#...#", ".#.#.", "..#..", ".#.#.", "#...#"}),
      stampOf({"#######", "#ooooo#", "#o#o#o#", "#ooooo#", "#######"}),
  };
  const TPlotRect clip{10, 8, 80, 60};
  const TPlotRect places{clip.Left - 4, clip.Top - 4, clip.Right + 4, clip.Bottom + 4};
  for (const int count : {40, 5000})
    for (const TPlotPt shift : {TPlotPt{0, 0}, TPlotPt{3, -2}})
      for (std::size_t s = 0; s < std::size(stamps); ++s) {
        std::mt19937 random(static_cast<unsigned>(count + s));
        std::uniform_int_distribution<int> x(clip.Left - 8, clip.Right + 8);
        std::uniform_int_distribution<int> y(clip.Top - 8, clip.Bottom + 8);
        std::vector<TPlotPt> centres;
        for (int i = 0; i < count; ++i)
          // Now and then the same place again, at once or later.
          centres.push_back(i > 3 && i % 7 == 0 ? centres[static_cast<std::size_t>(i - 3)]
                                                : TPlotPt{x(random), y(random)});
        TSymbolCentres kept(places, centres.size());
        EXPECT_EQ(kept.Crowded(), count > 1000);
        for (const TPlotPt& c : centres) kept.Add(c);
        std::vector<std::uint32_t> image(kWidth * kHeight, kGround);
        const TPlotRect moved{clip.Left + shift.X, clip.Top + shift.Y, clip.Right + shift.X,
                              clip.Bottom + shift.Y};
        StampSymbols(stamps[s], kept, shift, moved, image.data(), kWidth);
        EXPECT_TRUE(image == everySymbol(stamps[s], centres, shift, moved))
            << count << " symbols of stamp " << s << " moved by " << shift.X;
      }
}

// The symbols kept come back in their order, each place once, at its last symbol.
TEST(PlotSymbols, TheKeptSymbolsAreTheLastAtEachPlaceInTheirOrder) {
  const std::vector<TPlotPt> centres = {{1, 1}, {2, 2}, {1, 1}, {3, 3}, {3, 3}, {50, 50}, {2, 2}};
  const std::vector<TPlotPt> last = {{1, 1}, {3, 3}, {2, 2}};
  for (const std::size_t expected : {std::size_t{1}, std::size_t{100}}) {
    TSymbolCentres kept({0, 0, 10, 10}, expected);
    for (const TPlotPt& c : centres) kept.Add(c);
    if (kept.Crowded())
      EXPECT_EQ(kept.InOrder(), last);
    else // a list keeps a place again when others came between
      EXPECT_EQ(kept.InOrder(), (std::vector<TPlotPt>{{1, 1}, {2, 2}, {1, 1}, {3, 3}, {2, 2}}));
  }
}
