#include "plots_tables/logic/Plotf_Layout.h"
#include "platform/text/RealCodecs.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(PlotLayout, ColoursOutsideTheTableAreBlack) {
  EXPECT_EQ(PlotColor(15), PlotColor(6)); // yellow, not white
  EXPECT_EQ(PlotColor(6), 0xFFFF00u);
  EXPECT_EQ(PlotColor(16), 0x000000u);
  EXPECT_EQ(PlotColor(-1), 0x000000u);
}

TEST(PlotLayout, PenWidthsByScale) {
  const struct {
    long double s;
    int axis, dotted, thick;
  } cases[] = {{1.0L, 1, 1, 2}, {4.7L, 3, 3, 5}, {0.5L, 1, 1, 1}, {2.0L, 1, 1, 4},
               {5.9L, 4, 4, 5},
               // From here the cap of 5 would make thick curves thinner than thin ones.
               {6.5L, 5, 5, 10}, {19.6L, 18, 18, 36}};
  for (const auto& c : cases) {
    EXPECT_EQ(PlotPen(PenAxis, c.s).Width, c.axis) << static_cast<double>(c.s);
    EXPECT_EQ(PlotPen(PenDotted, c.s).Width, c.dotted) << static_cast<double>(c.s);
    EXPECT_TRUE(PlotPen(PenDotted, c.s).Dotted);
    EXPECT_EQ(PlotPen(PenThick, c.s).Width, c.thick) << static_cast<double>(c.s);
    EXPECT_EQ(PlotPen(PenGrid, c.s).Width, 1);
  }
  EXPECT_EQ(PenKindOfLine(0), 0);
  EXPECT_EQ(PenKindOfLine(1), PenAxis);
  EXPECT_EQ(PenKindOfLine(2), PenThick);
  EXPECT_EQ(PenKindOfLine(3), PenDotted);
}

TEST(PlotLayout, SymbolsBySizeAndKind) {
  EXPECT_EQ(SymbolHalfSize(1.0L), 3);
  EXPECT_EQ(SymbolHalfSize(2.5L), 8); // Round(7.5), halves to even
  EXPECT_EQ(SymbolHalfSize(1.5L), 4); // Round(4.5)
  const struct {
    int kind;
    SymbolShape shape;
    bool filled;
  } cases[] = {
      {0, SymbolShape::None, false},     {-3, SymbolShape::None, false},
      {1, SymbolShape::Circle, false},   {7, SymbolShape::Diamond, false},
      {8, SymbolShape::Circle, true},    {14, SymbolShape::Diamond, true},
      {15, SymbolShape::Cross, false},   {16, SymbolShape::Circle, false},
      {29, SymbolShape::Diamond, true},  {30, SymbolShape::Cross, false},
      {31, SymbolShape::Circle, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SymbolOf(c.kind).Shape, c.shape) << c.kind;
    EXPECT_EQ(SymbolOf(c.kind).Filled, c.filled) << c.kind;
  }
  const auto bow = SymbolPolygon(SymbolShape::BowTie, 50, 60, 3);
  EXPECT_EQ(bow[0], (TPlotPt{47, 63}));
  EXPECT_EQ(bow[1], (TPlotPt{53, 57}));
  EXPECT_EQ(bow[4], bow[0]); // drawn closed
}

TEST(PlotLayout, LegendEntries) {
  const TPlotRect box{100, 20, 400, 225};
  std::vector<TLegendEntry> e = LegendEntries({50, 50, 50}, box, 1.0L);
  ASSERT_EQ(e.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e[i].Text, (TPlotPt{435, 20 + 20 * i}));
    EXPECT_EQ(e[i].Symbol, (TPlotPt{420, 26 + 20 * i}));
    EXPECT_EQ(e[i].SampleLeft, 414);
    EXPECT_EQ(e[i].SampleRight, 426);
  }
  EXPECT_EQ(LegendBox(3, box, 50), (TPlotRect{410, 20, 495, 80}));
  EXPECT_EQ(LegendBox(5, TPlotRect{100, 20, 400, 85}, 50).Bottom, 120); // one column wide
}

// More entries than fit between the top and the bottom go on in further columns, each at the
// height of the first and clear of the names of the one before: 55 s pixels on, or 35 s pixels
// more than the widest name of that column.
TEST(PlotLayout, LegendColumnsClearTheNamesBefore) {
  const TPlotRect low{100, 20, 400, 85}; // three entries a column
  struct Case {
    const char* what;
    std::vector<int> widths;
    TPlotRect box;
    long double scale;
    std::vector<TPlotPt> texts;
  };
  const Case cases[] = {
      {"short names", {10, 20, 5, 40, 40}, low, 1.0L,
       {{435, 20}, {435, 40}, {435, 60}, {490, 20}, {490, 40}}},
      {"a wide name in the first column", {10, 70, 5, 40, 40, 40, 3}, low, 1.0L,
       {{435, 20}, {435, 40}, {435, 60}, {540, 20}, {540, 40}, {540, 60}, {615, 20}}},
      // Printed at 2.5: entries 50 apart from 530, the same in every column.
      {"printed", {100, 300, 100}, TPlotRect{1000, 500, 4000, 640}, 2.5L,
       {{4088, 530}, {4088, 580}, {4088 + 88 + 300, 530}}},
  };
  for (const Case& c : cases) {
    const std::vector<TLegendEntry> e = LegendEntries(c.widths, c.box, c.scale);
    ASSERT_EQ(e.size(), c.texts.size()) << c.what;
    for (std::size_t i = 0; i < e.size(); ++i) {
      EXPECT_EQ(e[i].Text, c.texts[i]) << c.what << " " << i;
      EXPECT_EQ(e[i].Text.X - e[i].Symbol.X, static_cast<int>(Round(15 * c.scale))) << c.what;
      // No sample line reaches into a name of the column before.
      for (std::size_t j = 0; j < i; ++j) {
        if (e[j].Text.X < e[i].Text.X) {
          EXPECT_LT(e[j].Text.X + c.widths[j], e[i].SampleLeft) << c.what << " " << i;
        }
      }
    }
  }
}

TEST(PlotLayout, PrinterScaleAndPlacement) {
  // Portrait letter at 1200 dpi: margin 1200, a client area 490 wide.
  const long double s = PageFitScale(10200, 13200, false, 490, 300);
  EXPECT_DOUBLE_EQ(static_cast<double>(s), 9000.0 / 490);
  EXPECT_EQ(PlotPrintHeight({100, 20, 400, 225}, s), 5602); // Round(305 s)
  EXPECT_EQ(PlotPrintHeight({100, 20, 400, 225}, 2.0L), 610);
  // Landscape: the smaller of the two fits.
  EXPECT_DOUBLE_EQ(static_cast<double>(PageFitScale(13200, 10200, true, 490, 400)),
                   (10200.0 - 1200) / 400);
  EXPECT_DOUBLE_EQ(static_cast<double>(PageFitScale(13200, 10200, true, 490, 10)),
                   (13200.0 - 1200) / 490);
  const TPlotRect drawn{40, 10, 460, 280};
  EXPECT_EQ(ToPrinterCoords({100, 20}, drawn, 2.5L, 300, 1200), (TPlotPt{750, 1225}));
  EXPECT_EQ(ToPrinterCoords({41, 11}, drawn, 2.5L, 300, 1200), (TPlotPt{602, 1202}));
}
