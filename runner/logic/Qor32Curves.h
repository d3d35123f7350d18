#pragma once
// The curves of a page as the pieces they are drawn with, in the order they are drawn: column
// by column, and in each pixel column curve by curve, each curve's line into the column first,
// then its segments inside the column, merged into one span when MergeColumns is set. That
// order depends only on the points, not on when the window gets to draw: the pieces wait here
// until it does, and a page drawn anew from its stored points gives the same pixels as the
// page drawn while the run went on. Within one curve a span covers the pixels of its segments,
// so merging changes no pixel however the curves cross.
#include "platform/text/CurveSpans.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qor {

struct TCurvePiece {
  std::int32_t Curve;  // the variable's index, 0 to 19
  std::int32_t X0, Y0, X1, Y1;  // a line without its end pixel
  bool operator==(const TCurvePiece&) const = default;
};

class TCurveBatch {
public:
  TCurveBatch();
  ~TCurveBatch();
  TCurveBatch(const TCurveBatch&) = delete;
  TCurveBatch& operator=(const TCurveBatch&) = delete;

  // Forgets every curve and every piece not yet taken: a page begins, or is drawn anew. Runs of
  // segments inside one column are merged into one span unless mergeColumns is false (only to
  // show that the pixels are the same).
  void Reset(bool mergeColumns = true);
  // The point of one curve; the visible curves of a point are added in their order, and then
  // PointDone is called with the point's x.
  void Add(std::int32_t curve, std::int32_t x, std::int32_t y);
  void PointDone(std::int32_t x);
  // Every piece so far ready to draw, also those of the column still being filled; the curves
  // go on from their last points.
  void FinishAll();

  // The pieces ready to draw, in order; the caller draws and clears them.
  std::vector<TCurvePiece>& Ready() { return ready_; }

private:
  struct Curve;
  Curve& curve(std::int32_t index);
  void release(bool all);

  bool merge_ = true;
  std::vector<std::unique_ptr<Curve>> curves_;  // by variable index, made when first added
  std::vector<std::int32_t> order_;             // the curves of a point, in their order
  std::vector<TCurvePiece> ready_;
  bool havePoint_ = false;
  std::int32_t lastX_ = 0;
};

} // namespace qor
