#include "plots_tables/logic/Plotf_Symbols.h"

#include <bit>

namespace qor {

void StampSymbols(const TSymbolStamp& stamp, const std::vector<TPlotPt>& centres,
                  const TPlotRect& clip, std::uint32_t* pixels, std::ptrdiff_t stride) {
  const int w = clip.Right - clip.Left, h = clip.Bottom - clip.Top;
  if (w <= 0 || h <= 0 || stamp.Width <= 0 || stamp.Width > TSymbolStamp::kMaxWidth) return;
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
    const long long at = static_cast<long long>(c->X) + stamp.Left - clip.Left + kMargin;
    if (at < 0 || at >= bits - 64) continue; // wholly outside the clip
    const auto word = static_cast<std::size_t>(at >> 6);
    const int off = static_cast<int>(at & 63);
    const int x0 = c->X + stamp.Left;
    for (int k = 0; k < rows; ++k) {
      const int y = c->Y + stamp.Top + k;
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

} // namespace qor
