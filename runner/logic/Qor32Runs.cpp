#include "runner/logic/Qor32Runs.h"

#include <algorithm>

namespace qor {

void TTopmostRuns::WriteTo(std::uint32_t* bits, std::ptrdiff_t stride) {
  if (runs_.empty()) return;
  int left = runs_.front().X, right = left;
  for (const Run& r : runs_) {
    left = std::min(left, r.X);
    right = std::max(right, r.X);
  }
  const auto columns = static_cast<std::size_t>(right - left) + 1;
  if (covered_.size() < columns) covered_.resize(columns);
  for (std::size_t c = 0; c < columns; ++c) covered_[c].clear();

  // From the last run back to the first: a run writes only the rows that no later run wrote.
  for (auto r = runs_.rbegin(); r != runs_.rend(); ++r) {
    std::vector<Rows>& done = covered_[static_cast<std::size_t>(r->X - left)];
    std::uint32_t* column = bits + r->X;
    const auto fill = [&](int from, int to) {
      std::uint32_t* px = column + from * stride;
      for (int n = to - from; n > 0; --n, px += stride) *px = r->Color;
    };
    // The covered rows that meet or touch the run, from the first that ends at or below its top.
    auto first = std::lower_bound(done.begin(), done.end(), r->Top,
                                  [](const Rows& c, int top) { return c.Bottom < top; });
    int row = r->Top;
    auto last = first;
    for (; last != done.end() && last->Top <= r->Bottom; ++last) {
      if (last->Top > row) fill(row, std::min(last->Top, r->Bottom));
      row = std::max(row, last->Bottom);
    }
    if (row < r->Bottom) fill(row, r->Bottom);
    // The run and the covered rows it meets become one.
    const Rows merged{first == last ? r->Top : std::min(r->Top, first->Top),
                      first == last ? r->Bottom : std::max(r->Bottom, (last - 1)->Bottom)};
    done.insert(done.erase(first, last), merged);
  }
  runs_.clear();
}

} // namespace qor
