#pragma once
// The pieces a curve of pixels is drawn with. A curve of many points per pixel column (a long
// run, a noisy signal) is drawn as one vertical span per column and the segments between
// columns, which covers exactly the pixels that its segments cover one by one. The plot engine
// of the workbench and the runner's live plot both draw their curves through it; how their
// lines treat the end pixel (one-pixel lines leave out the end drawn to, the engine's wider
// pens are flat at both ends) is the rule a reducer is made with.
#include <algorithm>
#include <climits>
#include <cstddef>

namespace qor {

// Where the pieces of a curve go: a line from (x0, y0) towards (x1, y1). A span of a column is
// handed on as a line downwards from its first row to the row below its last, which covers
// those rows under either rule below.
class TLineSink {
public:
  virtual ~TLineSink() = default;
  virtual void Line(int x0, int y0, int x1, int y1) = 0;
  // The span of column x from row top down to the row above bottom: that line downwards, for a
  // sink to draw spans its own way.
  virtual void Span(int x, int top, int bottom) { Line(x, top, x, bottom); }
};

enum class TEndRule {
  // A vertical line covers the rows min(y0, y1) to max(y0, y1) - 1, whatever its direction
  // (a flat-capped pen).
  LowerRows,
  // A line leaves out its end pixel: a vertical one covers the rows from y0 towards y1, y0
  // included, y1 not; a line of no length covers nothing.
  WithoutEnd,
};

// Takes a curve's pixels one by one and hands on its segments, with the runs of segments
// inside one pixel column merged into one vertical span when mergeColumns is set (solid pens:
// a dotted pen starts its pattern anew with every segment, so its segments stay as they are).
// Also keeps the box of all points (the drawing's reach).
class TCurveReducer {
public:
  TCurveReducer(TLineSink& sink, bool mergeColumns, TEndRule rule = TEndRule::LowerRows)
      : sink_(sink), merge_(mergeColumns), rule_(rule) {}
  ~TCurveReducer() { Finish(); }

  void Add(int x, int y) {
    if (count_ > 0 && merge_ && x == lastX_) {
      // A point repeated draws nothing between the two; else the newest point so far joins
      // the points of the run before it.
      if (y != lastY_) {
        beforeLo_ = std::min(beforeLo_, lastY_);
        beforeHi_ = std::max(beforeHi_, lastY_);
      }
    } else {
      if (count_ > 0) {
        flushRun();
        sink_.Line(lastX_, lastY_, x, y);
      }
      beforeLo_ = INT_MAX;
      beforeHi_ = INT_MIN;
    }
    lastX_ = x;
    lastY_ = y;
    ++count_;
  }
  // Add for each of n points (anything with int members X and Y), in order. The points of one
  // column are taken with the run's state in registers, which a noisy curve of many points per
  // column spends most of its time on.
  template <class Point> void AddAll(const Point* points, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
      Add(points[i].X, points[i].Y);
      ++i;
      if (!merge_) continue;
      const int x = lastX_;
      int y = lastY_, lo = beforeLo_, hi = beforeHi_;
      const std::size_t from = i;
      for (; i < n && points[i].X == x; ++i) {
        const int next = points[i].Y;
        // A point repeated draws nothing between the two.
        const int joined = next != y ? y : lo;
        lo = std::min(lo, joined);
        hi = std::max(hi, next != y ? y : hi);
        y = next;
      }
      lastY_ = y;
      beforeLo_ = lo;
      beforeHi_ = hi;
      count_ += static_cast<long>(i - from);
    }
  }
  // Draws what is pending; Add may go on afterwards as a new curve.
  void Finish() {
    if (count_ > 0) flushRun();
    count_ = 0;
  }

  long Count() const { return count_; }
  // The box of every point added; meaningful once a point was added and Finish has run.
  int MinX() const { return minX_; }
  int MaxX() const { return maxX_; }
  int MinY() const { return minY_; }
  int MaxY() const { return maxY_; }

private:
  void flushRun() {
    const int lo = std::min(beforeLo_, lastY_), hi = std::max(beforeHi_, lastY_);
    if (beforeLo_ <= beforeHi_) {  // the run has segments
      if (rule_ == TEndRule::LowerRows) {
        // Together they cover the rows from the run's lowest point to its highest, whatever
        // their order.
        sink_.Span(lastX_, lo, hi);
      } else {
        // The walk through the run's points covers every row between its lowest and highest
        // point, each as the start of a segment or passed on the way, except the last point
        // when no segment before it reached its row.
        const int top = lastY_ < beforeLo_ ? lastY_ + 1 : beforeLo_;
        const int bottom = lastY_ > beforeHi_ ? lastY_ : beforeHi_ + 1;
        sink_.Span(lastX_, top, bottom);
      }
    }
    minX_ = std::min(minX_, lastX_);
    maxX_ = std::max(maxX_, lastX_);
    minY_ = std::min(minY_, lo);
    maxY_ = std::max(maxY_, hi);
  }

  TLineSink& sink_;
  bool merge_;
  TEndRule rule_;
  long count_ = 0;
  int lastX_ = 0, lastY_ = 0;
  // The lowest and highest row of the points of the run in column lastX_ before the newest
  // (INT_MAX, INT_MIN while the newest is its only point).
  int beforeLo_ = INT_MAX, beforeHi_ = INT_MIN;
  int minX_ = INT_MAX, maxX_ = INT_MIN, minY_ = INT_MAX, maxY_ = INT_MIN;
};

} // namespace qor
