/*
 * Implements the plot surface by storing each draw call in the public vectors instead of painting
 * it, so tests can inspect the output afterwards. The setters for pen, brush, font and clip only
 * change private state. Each Line, Polygon, Ellipse or Text call copies that state into its
 * record, so a record reflects the setters called before it. find and count look up drawn texts by
 * their string. Visible returns the public flag, so a test can steer the engine's visibility check
 * either way.
 */
#pragma once
// A plot surface that records what the engine draws, with simple fixed text metrics (7 pixels
// a character, the font's height plus 2), so that tests can compute every position.
#include "plots_tables/Plotf_Surface.h"

#include <string>
#include <vector>

namespace qor {

class RecordingSurface : public TPlotSurface {
public:
  struct DrawnLine {
    int x0, y0, x1, y1;
    bool dotted;
    int width;
    std::uint32_t color;
    bool clipped; // drawn while clipped to a rectangle
  };
  struct DrawnText {
    int x, y;
    std::string text;
    TPlotFont font;
  };
  struct DrawnShape {
    enum Kind { Polygon, Ellipse, Fill, Frame } kind;
    std::vector<TPlotPt> points; // the polygon, or the rectangle's two corners
    std::uint32_t color;         // brush, fill or frame colour
    bool brushClear;
  };

  void SetPen(bool dotted, int width, std::uint32_t color) override {
    dotted_ = dotted;
    width_ = width;
    pen_ = color;
  }
  // Choosing a colour cancels an earlier SetBrushClear. SetBrushClear keeps brush_, so a later
  // shape records the old colour with brushClear set.
  void SetBrush(std::uint32_t color) override {
    brush_ = color;
    brushClear_ = false;
  }
  void SetBrushClear() override { brushClear_ = true; }
  void Line(int x0, int y0, int x1, int y1) override {
    lines.push_back({x0, y0, x1, y1, dotted_, width_, pen_, clipped_});
  }
  void Polygon(const TPlotPt* p, int n) override {
    shapes.push_back({DrawnShape::Polygon, std::vector<TPlotPt>(p, p + n), brush_, brushClear_});
  }
  void Ellipse(const TPlotRect& b) override {
    shapes.push_back({DrawnShape::Ellipse, {{b.Left, b.Top}, {b.Right, b.Bottom}}, brush_, brushClear_});
  }
  // Fills and frames take their colour as an argument and always record brushClear false, whatever
  // the brush state is.
  void FillRect(const TPlotRect& r, std::uint32_t c) override {
    shapes.push_back({DrawnShape::Fill, {{r.Left, r.Top}, {r.Right, r.Bottom}}, c, false});
  }
  void FrameRect(const TPlotRect& r, std::uint32_t c) override {
    shapes.push_back({DrawnShape::Frame, {{r.Left, r.Top}, {r.Right, r.Bottom}}, c, false});
  }
  void SetFont(const TPlotFont& f) override { font_ = f; }
  int TextWidth(const std::string& t) override { return 7 * static_cast<int>(t.size()); }
  int TextHeight(const std::string&) override { return font_.Height + 2; }
  void Text(int x, int y, const std::string& t) override { texts.push_back({x, y, t, font_}); }
  // ClipReset only clears the flag, so clip keeps the last rectangle passed here.
  void ClipTo(const TPlotRect& r) override {
    clipped_ = true;
    clip = r;
  }
  void ClipReset() override { clipped_ = false; }
  bool Visible(const TPlotRect&) override { return visible; }

  // nth counts matches from 0 and is decremented only when the text matches, so nth = 1 skips the
  // first match and returns the second. Returns null when there are fewer matches than that.
  const DrawnText* find(const std::string& t, std::size_t nth = 0) const {
    for (const DrawnText& x : texts)
      if (x.text == t && nth-- == 0) return &x;
    return nullptr;
  }
  int count(const std::string& t) const {
    int n = 0;
    for (const DrawnText& x : texts) n += x.text == t;
    return n;
  }

  std::vector<DrawnLine> lines;
  std::vector<DrawnText> texts;
  std::vector<DrawnShape> shapes;
  TPlotRect clip;
  bool visible = true;

private:
  // Defaults: a solid pen of width 1 and colour 0, and a white brush that is not cleared.
  bool dotted_ = false, clipped_ = false, brushClear_ = false;
  int width_ = 1;
  std::uint32_t pen_ = 0, brush_ = 0xFFFFFF;
  TPlotFont font_;
};

} // namespace qor
