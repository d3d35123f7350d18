#include "runner/logic/Qor32Curves.h"

#include <algorithm>

namespace qor {

struct TCurveBatch::Curve : TLineSink {
  Curve(std::int32_t index, bool merge) : Index(index), Reducer(*this, merge, TEndRule::WithoutEnd) {}
  void Line(int x0, int y0, int x1, int y1) override { Queue.push_back({Index, x0, y0, x1, y1}); }

  std::int32_t Index;
  TCurveReducer Reducer;
  std::vector<TCurvePiece> Queue;  // pieces of the column being filled, and the line into it
  bool Started = false;
  std::int32_t LastX = 0, LastY = 0;
};

TCurveBatch::TCurveBatch() = default;
TCurveBatch::~TCurveBatch() = default;

TCurveBatch::Curve& TCurveBatch::curve(std::int32_t index) {
  const auto i = static_cast<std::size_t>(index);
  if (curves_.size() <= i) curves_.resize(i + 1);
  if (!curves_[i]) curves_[i] = std::make_unique<Curve>(index, merge_);
  return *curves_[i];
}

void TCurveBatch::Reset(bool mergeColumns) {
  if (mergeColumns != merge_) {
    merge_ = mergeColumns;
    curves_.clear();
  }
  for (auto& c : curves_)
    if (c) {
      c->Reducer.Finish();
      c->Queue.clear();
      c->Started = false;
    }
  order_.clear();
  ready_.clear();
  havePoint_ = false;
}

void TCurveBatch::Add(std::int32_t index, std::int32_t x, std::int32_t y) {
  Curve& c = curve(index);
  if (!c.Started) {
    c.Started = true;
    if (std::find(order_.begin(), order_.end(), index) == order_.end()) order_.push_back(index);
  }
  c.Reducer.Add(x, y);
  c.LastX = x;
  c.LastY = y;
}

void TCurveBatch::PointDone(std::int32_t x) {
  // A new column: the one before is complete for every curve, and what each curve queued last
  // is its line into the new one.
  if (havePoint_ && x != lastX_) release(false);
  havePoint_ = true;
  lastX_ = x;
}

void TCurveBatch::FinishAll() {
  for (std::int32_t index : order_) curve(index).Reducer.Finish();
  release(true);
  for (std::int32_t index : order_) {
    Curve& c = curve(index);
    c.Reducer.Add(c.LastX, c.LastY);  // the curve goes on from its last point
  }
}

void TCurveBatch::release(bool all) {
  for (std::int32_t index : order_) {
    std::vector<TCurvePiece>& q = curve(index).Queue;
    const std::size_t n = all || q.empty() ? q.size() : q.size() - 1;
    ready_.insert(ready_.end(), q.begin(), q.begin() + static_cast<std::ptrdiff_t>(n));
    q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(n));
  }
}

} // namespace qor
