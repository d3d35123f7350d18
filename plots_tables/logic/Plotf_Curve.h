#pragma once
// The points of a curve as pixels, and the pieces it is drawn with. A curve of many points per
// pixel column (a long run, a noisy signal) is drawn as one vertical span per column and the
// segments between columns, which covers exactly the pixels that its segments cover one by one.
#include "plots_tables/logic/Plotf_Axis.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qor {

// Maps stored values (doubles) to pixels with the result of ValueToPixel: in double arithmetic
// where its error provably cannot change the rounded pixel, through ValueToPixel itself where
// it could (near a half pixel, on a logarithmic axis, for limits too close for doubles).
class TPixelMap {
public:
  explicit TPixelMap(const TAxisScale& axis);
  int operator()(double value) const {
    if (fast_) {
      const double t = (value - min_) * scale_;
      if (std::fabs(t) <= kFarOff) {
        const double r = (t + kRounder) - kRounder; // to nearest, halves to even
        // Free of branches on the data, so that a noisy curve costs what a smooth one does.
        if (0.5 - std::fabs(t - r) > tolerance_)
          return static_cast<int>(std::clamp(origin_ + r, -kLimit, kLimit));
      } else if (t > kFarOff) {
        return kPixelLimit;
      } else if (t < -kFarOff) {
        return -kPixelLimit;
      }
    }
    return ValueToPixel(*axis_, value);
  }

private:
  static constexpr double kFarOff = 1e9;                   // pixels: held at the limit anyway
  static constexpr double kRounder = 6755399441055744.0;   // 1.5 * 2^52
  static constexpr double kLimit = kPixelLimit;
  const TAxisScale* axis_;
  bool fast_ = false;
  double min_ = 0, scale_ = 0, origin_ = 0, tolerance_ = 0;
};

// Where the pieces of a curve go. A line covers the pixels from (x0, y0) towards (x1, y1); a
// vertical one covers the rows min(y0, y1) to max(y0, y1) - 1 of its column, whatever its
// direction, and one of no length covers nothing.
class TLineSink {
public:
  virtual ~TLineSink() = default;
  virtual void Line(int x0, int y0, int x1, int y1) = 0;
};

// Takes a curve's pixels one by one and hands on its segments, with the runs of segments
// inside one pixel column merged into one vertical span when mergeColumns is set (solid pens:
// a dotted pen starts its pattern anew with every segment, so its segments stay as they are).
// Also keeps the box of all points (the drawing's reach).
class TCurveReducer {
public:
  TCurveReducer(TLineSink& sink, bool mergeColumns) : sink_(sink), merge_(mergeColumns) {}
  ~TCurveReducer() { Finish(); }

  void Add(int x, int y) {
    if (count_ > 0 && merge_ && x == lastX_) {
      // The vertical segments of a run cover together the rows from its lowest point to its
      // highest, whatever their order.
      runLo_ = std::min(runLo_, y);
      runHi_ = std::max(runHi_, y);
    } else {
      if (count_ > 0) {
        flushRun();
        sink_.Line(lastX_, lastY_, x, y);
      }
      runLo_ = runHi_ = y;
    }
    lastX_ = x;
    lastY_ = y;
    ++count_;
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
    if (runHi_ > runLo_) sink_.Line(lastX_, runLo_, lastX_, runHi_);
    minX_ = std::min(minX_, lastX_);
    maxX_ = std::max(maxX_, lastX_);
    minY_ = std::min(minY_, runLo_);
    maxY_ = std::max(maxY_, runHi_);
  }

  TLineSink& sink_;
  bool merge_;
  long count_ = 0;
  int lastX_ = 0, lastY_ = 0;
  int runLo_ = 0, runHi_ = 0; // the rows of the points of the run in column lastX_
  int minX_ = INT_MAX, maxX_ = INT_MIN, minY_ = INT_MAX, maxY_ = INT_MIN;
};

} // namespace qor
