#include "plots_tables/logic/Plotf_Symbols.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace qor {

namespace {

// Walks the symbols from the last to the first, writing the pixels of each that no later
// symbol has taken: the cost follows the number of symbols.
void stampEach(const TSymbolStamp& stamp, const std::vector<TPlotPt>& centres, TPlotPt shift,
               const TPlotRect& clip, std::uint32_t* pixels, std::ptrdiff_t stride) {
  const int w = clip.Right - clip.Left, h = clip.Bottom - clip.Top;
  // One bit per pixel of the clip, set once a later symbol has taken the pixel, with a margin
  // of a word on either side whose bits are set, so that pixels outside count as taken.
  constexpr int kMargin = 64;
  const std::size_t words = static_cast<std::size_t>(w + 2 * kMargin + 63) / 64 + 1;
  const long long bits = static_cast<long long>(words) * 64;
  std::vector<std::uint64_t> taken(words * static_cast<std::size_t>(h), 0);
  const auto end = static_cast<std::size_t>(kMargin + w); // the first bit right of the clip
  for (int y = 0; y < h; ++y) {
    std::uint64_t* row = &taken[static_cast<std::size_t>(y) * words];
    row[0] = ~std::uint64_t{0}; // kMargin is one word
    row[end >> 6] |= ~std::uint64_t{0} << (end & 63);
    for (std::size_t i = (end >> 6) + 1; i < words; ++i) row[i] = ~std::uint64_t{0};
  }
  const int rows = static_cast<int>(stamp.Rows.size());
  for (auto c = centres.rbegin(); c != centres.rend(); ++c) {
    const long long cx = static_cast<long long>(c->X) + shift.X;
    const long long at = cx + stamp.Left - clip.Left + kMargin;
    if (at < 0 || at >= bits - 64) continue; // wholly outside the clip
    const auto word = static_cast<std::size_t>(at >> 6);
    const int off = static_cast<int>(at & 63);
    const auto x0 = static_cast<std::ptrdiff_t>(cx + stamp.Left);
    for (int k = 0; k < rows; ++k) {
      const long long y = static_cast<long long>(c->Y) + shift.Y + stamp.Top + k;
      if (y < clip.Top || y >= clip.Bottom) continue;
      std::uint64_t* row = &taken[static_cast<std::size_t>(y - clip.Top) * words];
      std::uint64_t have = row[word] >> off;
      if (off) have |= row[word + 1] << (64 - off);
      std::uint64_t need = stamp.Rows[static_cast<std::size_t>(k)] & ~have;
      if (!need) continue;
      row[word] |= need << off;
      if (off) row[word + 1] |= need >> (64 - off);
      std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y) * stride + x0;
      const std::uint32_t* colors = stamp.Colors[static_cast<std::size_t>(k)].data();
      for (; need; need &= need - 1) {
        const int i = std::countr_zero(need);
        line[i] = colors[i];
      }
    }
  }
}

// The stamp's pixels of one colour: for each of its rows, the columns that colour takes.
struct TColorClass {
  std::uint32_t Color = 0;
  std::vector<std::vector<int>> Columns; // by stamp row
};

std::vector<TColorClass> colorClasses(const TSymbolStamp& stamp) {
  std::vector<TColorClass> classes;
  const std::size_t rows = stamp.Rows.size();
  for (std::size_t k = 0; k < rows; ++k)
    for (std::uint64_t bits = stamp.Rows[k]; bits; bits &= bits - 1) {
      const int i = std::countr_zero(bits);
      const std::uint32_t color = stamp.Colors[k][static_cast<std::size_t>(i)];
      auto c = std::find_if(classes.begin(), classes.end(),
                            [&](const TColorClass& x) { return x.Color == color; });
      if (c == classes.end()) {
        classes.push_back({color, std::vector<std::vector<int>>(rows)});
        c = classes.end() - 1;
      }
      c->Columns[k].push_back(i);
    }
  return classes;
}

// Eight order numbers (or pixels) at once: GCC's vectors, one instruction each where the
// processor has them (the AVX2 clone below), else a few.
using TLanes = std::int32_t __attribute__((vector_size(TSymbolCentres::kLanes * 4)));
constexpr std::size_t kLanes = TSymbolCentres::kLanes;

// Takes each pixel's colour from the last symbol that covers it: for each colour of the stamp,
// the latest of the last symbols at the places from which the stamp covers the pixel in that
// colour, and the latest of those. The cost follows the clip's size, not the symbols' number.
__attribute__((target_clones("avx2", "default"))) void
stampCrowded(const TSymbolStamp& stamp, const TSymbolCentres& centres, TPlotPt shift,
             const TPlotRect& clip, std::uint32_t* pixels, std::ptrdiff_t stride) {
  const int w = clip.Right - clip.Left, h = clip.Bottom - clip.Top;
  const int rows = static_cast<int>(stamp.Rows.size());
  // Pixel (clip.Left + x, clip.Top + y) takes stamp pixel (i, k) from the place (x + across0 -
  // i, y + down0 - k) of the centres.
  const TPlotRect& places = centres.Places();
  const int across0 = clip.Left - stamp.Left - shift.X - places.Left;
  const int down0 = clip.Top - stamp.Top - shift.Y - places.Top;
  const std::vector<TColorClass> classes = colorClasses(stamp);
  const std::size_t chunks = (static_cast<std::size_t>(w) + kLanes - 1) / kLanes;
  // The rows of lanes are kept as plain numbers: a vector type may pass between this clone and
  // code built for another processor only through memory.
  std::vector<std::int32_t> latestRow(chunks * kLanes), bestRow(chunks * kLanes),
      colorRow(chunks * kLanes);
  for (int y = 0; y < h; ++y) {
    std::fill(bestRow.begin(), bestRow.end(), -1);
    for (const TColorClass& c : classes) {
      std::fill(latestRow.begin(), latestRow.end(), -1);
      for (int k = 0; k < rows; ++k) {
        const std::int32_t* placeRow = centres.PlaceRow(y + down0 - k) + across0;
        for (const int i : c.Columns[static_cast<std::size_t>(k)]) {
          // Past the row's end this reads places of the next row, or the padding after the
          // last one, into lanes beyond the clip, which are never written.
          const std::int32_t* from = placeRow - i;
          for (std::size_t x = 0; x < chunks * kLanes; x += kLanes) {
            TLanes v, l;
            std::memcpy(&v, from + x, sizeof v);
            std::memcpy(&l, &latestRow[x], sizeof l);
            l = v > l ? v : l;
            std::memcpy(&latestRow[x], &l, sizeof l);
          }
        }
      }
      const TLanes mine = TLanes{} + static_cast<std::int32_t>(c.Color);
      for (std::size_t x = 0; x < chunks * kLanes; x += kLanes) {
        TLanes l, b, color;
        std::memcpy(&l, &latestRow[x], sizeof l);
        std::memcpy(&b, &bestRow[x], sizeof b);
        std::memcpy(&color, &colorRow[x], sizeof color);
        const TLanes later = l > b;
        b = later ? l : b;
        color = later ? mine : color;
        std::memcpy(&bestRow[x], &b, sizeof b);
        std::memcpy(&colorRow[x], &color, sizeof color);
      }
    }
    std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(clip.Top + y) * stride + clip.Left;
    const auto width = static_cast<std::size_t>(w);
    for (std::size_t x = 0; x < width; ++x)
      if (bestRow[x] >= 0) line[x] = static_cast<std::uint32_t>(colorRow[x]);
  }
}

} // namespace

TSymbolCentres::TSymbolCentres(const TPlotRect& places, std::size_t expected)
    : places_(places), across_(std::max(0, places.Right - places.Left)),
      down_(std::max(0, places.Bottom - places.Top)) {
  // Crowded, a list would hold more than about a quarter of the places: the places then cost
  // about what the list would (four bytes each against eight per symbol), and a pass over
  // them less than the symbols one by one.
  const auto count = static_cast<std::size_t>(across_ * down_);
  if (count > 0 && expected >= count / 4)
    last_.assign(count + kLanes, -1);
  else
    list_.reserve(std::min(expected, count));
}

std::vector<TPlotPt> TSymbolCentres::InOrder() const {
  if (!Crowded()) return list_;
  std::vector<std::pair<std::int32_t, TPlotPt>> kept;
  for (int y = 0; y < down_; ++y)
    for (int x = 0; x < across_; ++x)
      if (const std::int32_t order = PlaceRow(y)[x]; order >= 0)
        kept.push_back({order, {places_.Left + x, places_.Top + y}});
  std::sort(kept.begin(), kept.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TPlotPt> centres;
  centres.reserve(kept.size());
  for (const auto& k : kept) centres.push_back(k.second);
  return centres;
}

void StampSymbols(const TSymbolStamp& stamp, const TSymbolCentres& centres, TPlotPt shift,
                  const TPlotRect& clip, std::uint32_t* pixels, std::ptrdiff_t stride) {
  const int w = clip.Right - clip.Left, h = clip.Bottom - clip.Top;
  if (w <= 0 || h <= 0 || stamp.Width <= 0 || stamp.Width > TSymbolStamp::kMaxWidth) return;
  const int rows = static_cast<int>(stamp.Rows.size());
  const TPlotRect& p = centres.Places();
  // The places must reach from the clip's top left pixel covered by a stamp's bottom right
  // one to its bottom right covered by a stamp's top left.
  const bool reached = clip.Left - stamp.Left - (stamp.Width - 1) - shift.X >= p.Left &&
                       clip.Top - stamp.Top - (rows - 1) - shift.Y >= p.Top &&
                       clip.Right - 1 - stamp.Left - shift.X < p.Right &&
                       clip.Bottom - 1 - stamp.Top - shift.Y < p.Bottom;
  if (centres.Crowded() && reached)
    stampCrowded(stamp, centres, shift, clip, pixels, stride);
  else
    stampEach(stamp, centres.InOrder(), shift, clip, pixels, stride);
}

} // namespace qor
