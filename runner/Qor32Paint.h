#pragma once
// Drawing primitives shared by the plot window and the zoom window, in the manner of the old
// drawing calls: texts placed by their top-left corner on an opaque grey background, lines that
// leave out their end pixel, dotted grid lines with grey gaps, and inverting marks that vanish
// when they are drawn a second time.
#include "platform/PixelLine.h"
#include "runner/logic/Qor32Plot.h"
#include "runner/logic/Qor32Runs.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace qor {

// The window's own colour, also the opaque background of texts and of the grid's gaps.
inline const QColor kTextBackground(192, 192, 192);

QFont LabelFont();    // axis labels, legends, horizontal titles
QFont TitleFont();    // vertical axis titles (drawn turned by 90 degrees)
QFont DefaultFont();  // what a fresh device context held: the time text during a run

enum class TextAlign { Left, Right, Center };
// Text with its top at y and its left, right or centre at x, on the grey background; returns
// the rectangle it covers.
QRect TextOut(QPainter& p, int x, int y, const QString& text, const QColor& color,
              TextAlign align = TextAlign::Left);
int TextWidth(QPainter& p, const QString& text);

// Texts as TextOut draws them, kept as the pixels they gave: the texts that every page of a run
// draws again (the titles, the legend, the value labels) are copied from what they gave the time
// before instead of being laid out and drawn anew, which cost a page more than all of its lines
// and fills. The pixels are the same, since a painter draws a text alike wherever it stands on
// whole pixels, and what it draws depends on the rectangle it fills and, where a glyph reaches
// beyond that, on what lay there: a text is copied only where that is what lay there when it was
// kept. Texts are kept from their third drawing on (the last time of a page is also the first of
// the next, and no other), and only where the painter draws on an image without clipping, turned
// by quarter turns at most. A window keeps its own.
class TTextImages {
public:
  QRect TextOut(QPainter& p, int x, int y, const QString& text, const QColor& color,
                TextAlign align = TextAlign::Left);
  int TextWidth(QPainter& p, const QString& text);
  // How many texts are kept as pixels.
  int KeptCount() const;

private:
  struct Drawn {
    QSize size;         // the text's rectangle before the painter's transform
    int times = 1;      // how often it was drawn
    QRect reach;        // what it changes, from the top left of its rectangle on the image
    QImage pixels;      // what it gave there; null before its third drawing
    QImage background;  // what lay there beyond its rectangle, where its glyphs reach out
    bool keep = true;   // false: its glyphs reach too far to be measured
  };
  // What a text drawn at onImage changes, from its top left; null when it reaches too far.
  static QRect Reach(QPainter& p, int x, int y, const QString& text, const QColor& color,
                     TextAlign align, const QRect& onImage);
  // A text in a font and colour, turned by the painter's transform (without its translation).
  struct Key {
    QString text;
    QFont font;
    QRgb color;
    std::array<std::int8_t, 4> turn;
    bool operator==(const Key&) const = default;
    friend std::size_t qHash(const Key& k, std::size_t seed = 0) {
      return qHashMulti(seed, k.text, k.font, k.color, k.turn[0], k.turn[1], k.turn[2], k.turn[3]);
    }
  };
  struct Width {
    QString text;
    QFont font;
    bool operator==(const Width&) const = default;
    friend std::size_t qHash(const Width& w, std::size_t seed = 0) {
      return qHashMulti(seed, w.text, w.font);
    }
  };
  // None when the painter's pixels cannot be copied.
  static std::optional<Key> KeyOf(QPainter& p, const QString& text, const QColor& color);
  static constexpr int kMostKept = 512;  // new page times keep coming: then all are dropped
  QHash<Key, Drawn> drawn_;
  QHash<Width, int> widths_;
};

// A dotted line in color, its gaps grey, running right or down (x1 == x0 or y1 == y0) in an image
// of 32-bit pixels; without its end pixel.
void DottedLine(QImage& image, int x0, int y0, int x1, int y1, const QColor& color);
// The image that a painter of this drawing draws on: the plot windows draw into images.
QImage& ImageOf(QPainter& p);
// The plot area: filled black or white, framed by a black line one pixel wide inside it.
void FillPlotArea(QPainter& p, const TRect& r, bool black);

// The lines of LineTo with a solid one-pixel pen, copied from its own drawing: a line from
// (x0, y0) to (x1, y1) covers the same pixels wherever it stands, so the pixels of each
// direction and length are drawn once into a scratch image and then handed on as runs to be
// written straight into the image, which costs a small part of what the painter takes for a
// line. Only lines whose columns lie no further apart than kMaxColumns are kept (the curves'
// lines between neighbouring pixel columns); Add returns false for the others and for lines
// that the box (the clip within the image, right and bottom edges outside) would cut.
class TLineStamps {
public:
  static constexpr int kMaxColumns = 4;
  bool Add(TTopmostRuns& runs, const TRect& box, int x0, int y0, int x1, int y1, QRgb color);

private:
  struct Run {
    std::int16_t X, Top, Length;  // a column's pixels, from the line's start
  };
  struct Stamp {
    bool Made = false;
    std::vector<Run> Runs;
    int Left = 0, Right = 0, Top = 0, Bottom = 0;  // the box of its pixels, inclusive
  };
  const Stamp& stamp(int dx, int dy);
  // By dx (from -kMaxColumns) and the sign of dy, indexed by |dy|; grown as lines come.
  std::array<std::vector<Stamp>, 2 * (2 * kMaxColumns + 1)> stamps_;
};

// Inverting marks on the image: every pixel of the mark is inverted exactly once, so drawing a
// mark twice restores the image. The rubber band is the frame of the rectangle spanned by two
// corners (right and bottom edges just inside, as the old rectangle call drew it); the reading
// line runs from top to bottom - 1.
void XorFrame(QImage& image, int x0, int y0, int x1, int y1);
void XorVLine(QImage& image, int x, int top, int bottom);

} // namespace qor
