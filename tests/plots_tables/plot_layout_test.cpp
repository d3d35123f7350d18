#include "plots_tables/logic/Plotf_Layout.h"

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
  std::vector<TLegendEntry> e = LegendEntries(3, box, 1.0L);
  ASSERT_EQ(e.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e[i].Text, (TPlotPt{435, 20 + 20 * i}));
    EXPECT_EQ(e[i].Symbol, (TPlotPt{420, 26 + 20 * i}));
    EXPECT_EQ(e[i].SampleLeft, 414);
    EXPECT_EQ(e[i].SampleRight, 426);
  }
  EXPECT_EQ(LegendBox(3, box, 50), (TPlotRect{410, 20, 495, 80}));

  // More entries than fit between the top and the bottom go on in a further column.
  const TPlotRect low{100, 20, 400, 85};
  e = LegendEntries(5, low, 1.0L);
  EXPECT_EQ(e[2].Text.Y, 60);
  EXPECT_EQ(e[3].Text, (TPlotPt{490, 20}));
  EXPECT_EQ(e[4].Text, (TPlotPt{490, 40}));
  EXPECT_EQ(LegendBox(5, low, 50).Bottom, 120); // the box stays one column wide

  // Printed, the first entry stands Round(20 s) - 20 below the top.
  e = LegendEntries(2, TPlotRect{1000, 500, 4000, 3000}, 2.5L);
  EXPECT_EQ(e[0].Text.Y, 530);
  EXPECT_EQ(e[1].Text.Y, 580);
  EXPECT_EQ(e[0].Symbol.X, 4050);
  EXPECT_EQ(e[0].Text.X, 4050 + 38); // Round(37.5)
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
