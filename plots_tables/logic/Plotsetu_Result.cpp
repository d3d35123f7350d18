#include "plots_tables/logic/Plotsetu_Result.h"

#include "platform/text/NumberReading.h"
#include "platform/text/RealCodecs.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <future>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <thread>
#include <utility>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qor {

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// 10^k for k from kScaleLow to kScaleHigh, at k - kScaleLow: the doubles nearest to them, each
// within half a unit in the last place, those from 1 to 1E22 exact. Below them a number of at
// most 20 digits is below every Real6 value, above them it is beyond every one.
constexpr int kScaleLow = -64, kScaleHigh = 38;
constexpr double kScale[] = {
    1e-64, 1e-63, 1e-62, 1e-61, 1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55, 1e-54, 1e-53, 1e-52,
    1e-51, 1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39,
    1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26,
    1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13,
    1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,
    1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
    1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,
    1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38};
static_assert(std::size(kScale) == kScaleHigh - kScaleLow + 1);

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Blanks and TABs part the numbers of a row.
bool isRowSeparator(char c) { return c == ' ' || c == '\t'; }

// The run time's conversion followed by the rounding to Real6: the definition of the value.
bool exactNumber(std::string_view text, double& value, bool& tooLarge) {
  long double x = 0;
  // A number beyond the extended's range is too large as one beyond the Real6's is.
  if (StandardConversion(std::string(text), x, &tooLarge) != 0) return false;
  const std::optional<Real6> r = Real6::from(x);
  if (!r) {
    tooLarge = true;
    return false;
  }
  value = r->value();
  return true;
}

// The Real6 nearest to a positive number x, from a double d that lies within `margin` units in
// its last place of x, when the Real6 nearest to d is also the one nearest to x and to the
// extended nearest to x, from which the run time rounds: d lies more than `margin` units (and one
// for the extended) from a value halfway between two Real6 values, and as far from the smallest
// Real6 value, below which the extended becomes 0; the Real6 is not beyond the largest one. A
// Real6 keeps the top 40 of the double's 53 significant bits, with the double's exponents from
// -128 to 126.
bool nearestReal6(double d, std::uint64_t margin, double& value) {
  // Doubles of the same sign are ordered as their bits.
  constexpr std::uint64_t kSmallest = std::bit_cast<std::uint64_t>(0x1p-128);
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  if (bits + margin + 1 < kSmallest) {
    value = 0;
    return true;
  }
  if (bits <= kSmallest + margin) return false;
  const std::uint64_t dropped = bits & 0x1FFF;
  if (dropped - (0x1000 - margin) <= 2 * margin) return false;
  bits = (bits + 0x1000) & ~std::uint64_t{0x1FFF};
  if (bits >> 52 > 1023 + 126) return false;
  value = std::bit_cast<double>(bits);
  return true;
}

// The Real6 of a number read without its sign, for a negative number: the run time makes every
// magnitude below the Real6 range a zero without a sign.
[[gnu::always_inline]] inline double withSign(double value, bool negative) {
  return negative && value != 0 ? -value : value;
}

// The number that eight digit values make, one a byte, the first byte the highest place: they are
// combined in pairs, fours and eights.
[[gnu::always_inline]] inline std::uint64_t eightDigits(std::uint64_t v) {
  v = v * 10 + (v >> 8);
  return (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >> 32;
}

// Eight bytes as a number of the machine, the first byte the lowest.
[[gnu::always_inline]] inline std::uint64_t load8(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}

// The top bit of each byte of x that does not hold a value from 0 to 9.
[[gnu::always_inline]] inline std::uint64_t notDigitValues(std::uint64_t x) {
  return ((x + 0x7676767676767676) | x) & 0x8080808080808080;
}

constexpr std::uint64_t kPow10Int[] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000};

// The digits from p on appended to w (which wraps when they are too many for it); returns where
// they end. Eight characters at a time while eight are there: the digits among them found and
// combined in one register.
[[gnu::always_inline]] inline const char* readDigits(const char* p, const char* const end,
                                                     std::uint64_t& w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  while (end - p >= 8) {
    const std::uint64_t x = load8(p);
    // The top bit of each byte that is not a digit: below '0' (the subtraction wraps), above '9'
    // (the addition reaches the top bit) or a byte with its top bit set. A borrow or carry
    // reaches only bytes after the first that is not a digit.
    const std::uint64_t outside = ((x - '0' * kOnes) | (x + 0x46 * kOnes) | x) & (0x80 * kOnes);
    const int n = outside ? std::countr_zero(outside) / 8 : 8;
    if (n == 0) return p;
    // The n digits as the last places of an eight-digit number, the first character the highest
    // place, then combined in pairs, fours and eights.
    w = w * kPow10Int[n] + eightDigits((x - '0' * kOnes) << (8 * (8 - n)));
    p += n;
    if (n < 8) return p;
  }
  for (; p != end && isDigit(*p); ++p) w = w * 10 + std::uint64_t(*p - '0');
  return p;
}

// The Real6 nearest to w * 10^e10, for w up to 2^53, unless that is left open by its nearness to
// a value halfway between two Real6 values or to the smallest Real6 value, or it is beyond the
// largest. double(w) is exact. Times a power of ten that is exact too, the one rounding of the
// product gives the double nearest to the number; times the double nearest to another power the
// product is rounded twice and so lies within two units in the last place (each rounding within
// half a unit of the product's size, which is less than two units). Only where that leaves the
// Real6 open and the power is exact, the division, which is slower, rounds once.
[[gnu::always_inline]] inline bool scaledReal6(std::uint64_t w, int e10, double& value) {
  if (e10 < kScaleLow) {
    value = 0;
    return true;
  }
  if (e10 > kScaleHigh) return false;
  const double m = double(w);
  if (nearestReal6(m * kScale[e10 - kScaleLow], 4, value)) return true;
  return e10 >= -22 && e10 <= 22 &&
         nearestReal6(e10 >= 0 ? m * kPow10[e10] : m / kPow10[-e10], 1, value);
}

// Reads the number at p in the form the kernel writes every value in, a sign only when it is
// negative, one digit, the point, six digits and a signed exponent of two digits, or of three
// beyond 1E+99 and 1E-99 ("-1.234567E+01", "1.234567E-123"), when it is there and the Real6 of
// it is plain. Returns where the number ends, or nullptr.
[[gnu::always_inline]] inline const char* readKernelNumber(const char* p, const char* const end,
                                                           double& value) {
  const bool negative = p != end && *p == '-';
  p += negative;
  if (end - p < 12) return nullptr;
  // The digit values of "d.dddddd", with the point's byte 0 when it is the point.
  const std::uint64_t mantissa = load8(p) ^ 0x3030303030302E30;
  // "E+dd" or "E-dd", the exponent's letter in either case.
  const std::uint32_t exponent = std::uint32_t(load8(p + 4) >> 32);
  const std::uint64_t digits = ((exponent & 0xFFFF0000) ^ 0x30300000) | 0x0505;
  const std::uint32_t sign = (exponent >> 8) & 0xFF;
  if ((mantissa & 0xFF00) != 0 || notDigitValues(mantissa) != 0 ||
      notDigitValues(digits) != 0 || (exponent & 0xDF) != 'E' || (sign != '+' && sign != '-'))
    return nullptr;
  if (end - p > 12 && isDigit(p[12])) {
    // A third digit of the exponent: beyond every Real6 value, which only the exact conversion
    // reports, or below every one.
    if (sign == '+') return nullptr;
    value = 0;
    return p + 13;
  }
  // The first digit moved beside the others, where the point was, for the number of seven.
  const std::uint64_t w = eightDigits((mantissa & 0xFFFFFFFFFFFF0000) | ((mantissa & 0xFF) << 8));
  const int e = int((digits >> 16) & 0xFF) * 10 + int(digits >> 24);
  if (w == 0) {
    value = 0;
  } else {
    if (!scaledReal6(w, (sign == '-' ? -e : e) - 6, value)) return nullptr;
    value = withSign(value, negative);
  }
  return p + 12;
}

// Reads the number that begins at p in the form nearly every entry has: an optional sign, at
// most 19 digits with a decimal point among or after them (then followed by a digit), and an
// optional exponent of at most four digits. Returns where the reading stopped; read tells
// whether value holds the Real6 of the text up to there, or whether only the exact conversion
// of the whole entry can tell (another form, or a value next to a halfway point between two
// Real6 values). The entry is that number only when it stops at the entry's end.
[[gnu::always_inline]] inline const char* readSimpleNumber(const char* p, const char* const end,
                                                           double& value, bool& read) {
  if (const char* const q = readKernelNumber(p, end, value)) {
    read = true;
    return q;
  }
  read = false;
  const bool negative = p != end && *p == '-';
  if (p != end && (*p == '+' || *p == '-')) ++p;
  // The value is w * 10^(e10).
  std::uint64_t w = 0;
  const char* q = p;
  if (end - p >= 2 && isDigit(p[0]) && !isDigit(p[1])) {
    // One digit before the point, the form of numbers in exponent form.
    w = std::uint64_t(p[0] - '0');
    ++q;
  } else {
    q = readDigits(p, end, w);
  }
  long digits = q - p;
  int e10 = 0;
  if (q != end && *q == '.') {
    const char* const fraction = ++q;
    q = readDigits(q, end, w);
    if (q == fraction) return q;
    digits += q - fraction;
    e10 = -static_cast<int>(q - fraction);
  }
  if (digits == 0 || digits > 19) return q;
  if (q != end && (*q == 'E' || *q == 'e')) {
    ++q;
    const bool down = q != end && *q == '-';
    if (q != end && (*q == '+' || *q == '-')) ++q;
    const char* const first = q;
    int exponent = 0;
    if (end - q >= 2 && isDigit(q[0]) && isDigit(q[1]) && (end - q == 2 || !isDigit(q[2]))) {
      // Two digits, the form of nearly every exponent.
      exponent = (q[0] - '0') * 10 + (q[1] - '0');
      q += 2;
    } else {
      for (; q != end && isDigit(*q) && q - first < 4; ++q) exponent = exponent * 10 + (*q - '0');
      if (q == first || (q != end && isDigit(*q))) return q;
    }
    e10 += down ? -exponent : exponent;
  }
  if (w == 0) {
    value = 0;
    read = true;
    return q;
  }
  if (w <= (std::uint64_t{1} << 53)) {
    if (!scaledReal6(w, e10, value)) return q;
  } else {
    double d = 0;
    const auto [stop, ec] = std::from_chars(p, q, d);
    if (ec != std::errc() || stop != q) return q;
    if (!nearestReal6(d, 1, value)) return q;
  }
  value = withSign(value, negative);
  read = true;
  return q;
}

// The lines of a text, with their ends taken off: an LF, a CR LF, or a CR alone, with which
// files of older systems end their lines.
class LineCursor {
public:
  explicit LineCursor(std::string_view text)
      : p_(text.data()), end_(p_ + text.size()), nl_(nextLF(p_)) {}
  bool Next(std::string_view& line) {
    if (p_ == end_) return false;
    // The next LF is searched for once, not at every line before it, which a text without LFs
    // would otherwise make a search to its end at each of its lines.
    if (nl_ < p_) nl_ = nextLF(p_);
    const char* cut = nl_ != end_ && nl_ > p_ && nl_[-1] == '\r' ? nl_ - 1 : nl_;
    if (const void* cr = std::memchr(p_, '\r', std::size_t(cut - p_))) {
      line = std::string_view(p_, std::size_t(static_cast<const char*>(cr) - p_));
      p_ = static_cast<const char*>(cr) + 1;
      ended_ = true;
      return true;
    }
    line = std::string_view(p_, std::size_t(cut - p_));
    ended_ = nl_ != end_;
    p_ = ended_ ? nl_ + 1 : end_;
    return true;
  }
  const char* Position() const { return p_; }
  // The line last taken had its end; only the last line of a text can lack one.
  bool Ended() const { return ended_; }

private:
  const char* nextLF(const char* from) const {
    if (from == end_) return end_;
    const void* nl = std::memchr(from, '\n', std::size_t(end_ - from));
    return nl ? static_cast<const char*>(nl) : end_;
  }

  const char* p_;
  const char* end_;
  const char* nl_; // the first LF at or after p_, or end_; before p_ once the line it ends is taken
  bool ended_ = true;
};

using Columns = std::array<std::vector<double>, kMaxResultColumns>;

// A block of whole lines of the file, and the rows read from it. Blocks are read one after
// another and their rows are read on threads of their own meanwhile; each keeps its text and
// its values, so that the blocks are joined in their order afterwards. Read on the joining
// thread alone, a block's rows go straight into the columns of the file instead, after the rows
// before it, which saves copying them and the memory they would take twice.
struct Block {
  std::unique_ptr<char[]> buffer; // the text when it comes from a file
  std::size_t room = 0;           // of the buffer
  std::string_view text; // the lines, the last one perhaps without its end
  Columns values;
  Columns* into = &values;   // where its rows go
  std::size_t firstRow = 0; // the rows in `into` before its own
  std::array<double, kMaxResultColumns> min{}, max{};
  std::int64_t rows = 0;
  long lines = 0; // the lines of text read
  // The first fault: its line (from 1 in the block), 0 when there is none.
  long faultLine = 0;
  int numbersFound = -1; // a row with too few numbers: how many it has
  std::string badText;   // else the entry that is not a number
  bool tooLarge = false;
  // The fault is the last line of the file, cut short while it was written: it lacks its end,
  // and its numbers stop early or its last entry is a number cut off.
  bool cut = false;

  void Clear() {
    for (std::vector<double>& v : values) v.clear();
    into = &values;
    firstRow = 0;
    rows = lines = faultLine = 0;
    numbersFound = -1;
    badText.clear();
    cut = false;
  }
};

// The text of a result file up to a Ctrl-Z, in blocks of whole lines of about kBlockSize
// bytes: from memory as parts of it, from a file through each block's own buffer.
class BlockSource {
public:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  explicit BlockSource(std::string_view bytes) : memory_(bytes.substr(0, bytes.find('\x1A'))) {}
  explicit BlockSource(std::FILE* file) : file_(file) {}

  // The next block into b; false when the text has no more.
  bool Next(Block& b) {
    b.text = {};
    if (!file_) {
      if (memory_.empty()) return false;
      const std::size_t cut =
          memory_.size() <= kBlockSize ? memory_.size() : wholeLines(memory_, kBlockSize);
      b.text = memory_.substr(0, cut);
      memory_.remove_prefix(cut);
      return true;
    }
    // The buffer is filled by fread alone, so it is neither cleared nor copied but to grow.
    std::size_t used = 0;
    auto room = [&](std::size_t n) {
      if (b.room >= n) return;
      std::unique_ptr<char[]> bigger = std::make_unique_for_overwrite<char[]>(std::max(n, 2 * b.room));
      if (used) std::memcpy(bigger.get(), b.buffer.get(), used);
      b.buffer = std::move(bigger);
      b.room = std::max(n, 2 * b.room);
    };
    room(carry_.size() + kBlockSize);
    if (!carry_.empty()) std::memcpy(b.buffer.get(), carry_.data(), carry_.size());
    used = carry_.size();
    while (!ended_) {
      room(used + kBlockSize);
      const std::size_t n = std::fread(b.buffer.get() + used, 1, kBlockSize, file_);
      std::string_view fresh(b.buffer.get() + used, n);
      // fread reads less than asked only at the end of the file or after an error.
      if (n < kBlockSize) {
        failed_ = std::ferror(file_) != 0;
        ended_ = true;
      }
      if (const std::size_t z = fresh.find('\x1A'); z != std::string_view::npos) {
        fresh = fresh.substr(0, z);
        ended_ = true;
      }
      const std::size_t before = used;
      used += fresh.size();
      // A line longer than a block makes the block longer. A CR that ended what was there
      // before is looked at again: the LF that may follow it is here now.
      if (lineEndAfter(std::string_view(b.buffer.get(), used), before - (before > 0)) !=
          std::string_view::npos)
        break;
    }
    const std::string_view all(b.buffer.get(), used);
    const std::size_t cut = ended_ ? used : wholeLines(all, used);
    carry_.assign(all.substr(cut));
    b.text = all.substr(0, cut);
    return cut != 0;
  }
  // Nothing more will come.
  bool Ended() const { return file_ ? ended_ && carry_.empty() : memory_.empty(); }
  bool Failed() const { return failed_; }

private:
  // Whether text[i] ends a line that the text shows whole: an LF does, and so does a CR that
  // a byte other than an LF follows. A CR at the text's end may be the first half of a CR LF.
  static bool endsLine(std::string_view text, std::size_t i) {
    return text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] != '\n');
  }
  // Just after the first line end at or after `from` that the text shows whole; npos when
  // there is none.
  static std::size_t lineEndAfter(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
      if (endsLine(text, i)) return i + 1;
    return std::string_view::npos;
  }
  // The length of the whole lines within the first `within` bytes of text, or of the first
  // line when no line ends there (all of the text when it shows no line end).
  static std::size_t wholeLines(std::string_view text, std::size_t within) {
    for (std::size_t i = std::min(within, text.size()); i > 0; --i)
      if (endsLine(text, i - 1)) return i;
    const std::size_t first = lineEndAfter(text, within);
    return first == std::string_view::npos ? text.size() : first;
  }

  std::string_view memory_;
  std::FILE* file_ = nullptr;
  std::string carry_; // the unfinished line at the end of the last block read
  bool ended_ = false;
  bool failed_ = false;
};

// Room for `rows` values in an empty column. The columns of a large file are megabytes each,
// written once from front to back; in pages of 2 MB they cost a few hundred page faults instead
// of one per 4 KB, which is most of the time of a read otherwise. A block of that size is a
// mapping of its own, which the kernel puts on a boundary of 2 MB when its length is a whole
// number of 2 MB: the room is made so that it is, with a page to spare for the few bytes that
// the allocator keeps before the values, and every page of it is advised to be large. Where the
// allocator or the kernel place it otherwise, the pages at its ends stay small.
void reserveColumn(std::vector<double>& column, std::size_t rows) {
  constexpr std::size_t kLarge = std::size_t{1} << 21;
  static const std::size_t kPage = std::size_t(::sysconf(_SC_PAGESIZE));
  std::size_t bytes = rows * sizeof(double);
  if (bytes < kLarge) {
    column.reserve(rows);
    return;
  }
  bytes = (bytes + kPage + kLarge - 1) / kLarge * kLarge - kPage;
  column.reserve(bytes / sizeof(double));
  const auto start = reinterpret_cast<std::uintptr_t>(column.data());
  const std::uintptr_t from = start & ~(kPage - 1);
  const std::uintptr_t to = (start + column.capacity() * sizeof(double) + kPage - 1) & ~(kPage - 1);
  ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  // The allocator has written its bytes into the first page before the advice, so that page is
  // a small one already, and so would be every other page of its 2 MB, each a page fault of its
  // own: they are all made present at once instead.
  ::madvise(reinterpret_cast<void*>(from), std::min(to, (from + kLarge) & ~(kLarge - 1)) - from,
            MADV_POPULATE_WRITE);
}

// An entry that a number cut short could have left: only the characters of numbers.
bool couldBeCutNumber(std::string_view text) {
  return text.find_first_not_of("0123456789+-.Ee") == std::string_view::npos;
}

// A row cut short at the end of the file is left out: the k numbers taken from it are taken
// back, and the limits are those of the rows before it.
void leaveOutCutRow(Block& b, int k) {
  b.cut = true;
  for (std::size_t c = 0; c < std::size_t(k); ++c) {
    std::vector<double>& v = (*b.into)[c];
    v.pop_back();
    b.min[c] = std::numeric_limits<double>::infinity();
    b.max[c] = -std::numeric_limits<double>::infinity();
    for (const double x : std::span(v).subspan(b.firstRow)) {
      b.min[c] = std::min(b.min[c], x);
      b.max[c] = std::max(b.max[c], x);
    }
  }
}

// Room for every row that the block can hold (a row of n numbers takes at least 2n bytes),
// taken on the thread that joins the blocks, so that the threads that read them take no memory:
// what a thread takes comes from a heap of that thread, which the C library keeps at its largest
// after the thread has ended, and every plot of a large file left the program larger. The room
// that a block does not fill is not touched.
void makeRoom(Block& b, int n) {
  const std::size_t rows = b.text.size() / (2 * std::size_t(n)) + 1;
  for (int k = 0; k < n; ++k) b.values[std::size_t(k)].reserve(rows);
}

// The rows of n numbers in the lines of a block; every line that holds more than blanks and
// TABs is a row. Stops at the first fault.
void readRows(Block& b, int n) {
  LineCursor lines(b.text);
  std::string_view line;
  b.min.fill(std::numeric_limits<double>::infinity());
  b.max.fill(-std::numeric_limits<double>::infinity());
  while (lines.Next(line)) {
    ++b.lines;
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end && isRowSeparator(*p)) ++p;
    if (p == end) continue;
    for (int k = 0; k < n; ++k) {
      while (p != end && isRowSeparator(*p)) ++p;
      if (p == end) {
        b.faultLine = b.lines;
        b.numbersFound = k;
        if (!lines.Ended()) leaveOutCutRow(b, k);
        return;
      }
      const char* const start = p;
      double v = 0;
      bool read = false;
      p = readSimpleNumber(p, end, v, read);
      if (!read || (p != end && !isRowSeparator(*p))) {
        while (p != end && !isRowSeparator(*p)) ++p;
        read = ResultNumber(std::string_view(start, std::size_t(p - start)), v, b.tooLarge);
      }
      if (!read) {
        const std::string_view text(start, std::size_t(p - start));
        b.faultLine = b.lines;
        b.badText = text;
        while (p != end && isRowSeparator(*p)) ++p;
        if (!lines.Ended() && p == end && !b.tooLarge && couldBeCutNumber(text))
          leaveOutCutRow(b, k);
        return;
      }
      const std::size_t c = std::size_t(k);
      (*b.into)[c].push_back(v);
      b.min[c] = std::min(b.min[c], v);
      b.max[c] = std::max(b.max[c], v);
    }
    ++b.rows;
  }
}

// The processors this program may run on, which a user or a tool can make fewer than the
// machine has.
std::size_t processorsToRunOn() {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::size_t(CPU_COUNT(&allowed));
  return std::thread::hardware_concurrency();
}

// A line as the header reader takes it: at most 255 characters.
std::string shortLine(std::string_view line) {
  return std::string(line.substr(0, kShortStringMax));
}

bool isLetterAt(const std::string& s, std::size_t i) {
  if (i >= s.size()) return false;
  const char c = s[i];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

class Reader {
public:
  Reader(BlockSource& source, std::size_t size, const std::string& fileName)
      : source_(source), size_(size), fileName_(fileName) {}

  bool Read(TResultFile& f) {
    f = TResultFile{};
    static const double kNoMin = Real6::from(9E30L)->value();
    f.ColumnMin.fill(kNoMin);
    f.ColumnMax.fill(-kNoMin);
    // The names, and the units, from the first lines; the rows begin at line 1, 2 or 3.
    std::unique_ptr<Block> b = block();
    bool more = source_.Next(*b);
    LineCursor header(b->text);
    std::string_view first;
    nextLine(*b, more, header, first);
    std::string rest = shortLine(first);
    TrimBlanks(rest);
    const bool named = isLetterAt(rest, 0) || isLetterAt(rest, 1);
    std::string token;
    while (!rest.empty() && f.ColumnCount < kMaxResultColumns) {
      NextToken(rest, kShortStringMax, token);
      if (!token.empty())
        f.ColumnName[std::size_t(f.ColumnCount++)] = token.substr(0, kResultNameCapacity);
    }
    // Without columns (an empty first line) there is nothing to hold, so there are no rows.
    if (f.ColumnCount == 0) return true;
    if (!named) {
      f.ColumnName[0] = "TIME";
      for (int k = 2; k <= f.ColumnCount; ++k)
        f.ColumnName[std::size_t(k - 1)] = "Col " + IntToShortStr(k);
      lineBase_ = 0;
      const char* const from = b->text.data();
      return Rows(f, std::move(b), from);
    }
    f.HasHeader = true;
    std::string_view second;
    nextLine(*b, more, header, second);
    rest = shortLine(second);
    for (int k = 0; !rest.empty() && k < kMaxResultColumns;) {
      NextToken(rest, kShortStringMax, token);
      if (!token.empty()) f.ColumnUnit[std::size_t(k++)] = token.substr(0, kResultNameCapacity);
    }
    f.HasUnits = true;
    if (!second.empty() && std::strchr("0123456789.+-", second[0])) {
      for (std::string& unit : f.ColumnUnit) unit.clear();
      f.HasUnits = false;
      lineBase_ = 1;
      return Rows(f, std::move(b), second.data());
    }
    lineBase_ = 2;
    return Rows(f, std::move(b), header.Position());
  }

  std::string message;
  std::string note;

private:
  // The next line of the header, from the next block when this one has no more; empty at the
  // end of the text.
  void nextLine(Block& b, bool& more, LineCursor& lines, std::string_view& line) {
    while (more && !lines.Next(line)) {
      more = source_.Next(b);
      lines = LineCursor(b.text);
    }
    if (!more) line = {};
  }

  std::unique_ptr<Block> block() {
    if (spare_.empty()) return std::make_unique<Block>();
    std::unique_ptr<Block> b = std::move(spare_.back());
    spare_.pop_back();
    b->Clear();
    return b;
  }

  // The rows from `from` in the first block on: each block read on a thread of its own while
  // the next ones are read, at most as many at once as there are processors, and joined in
  // their order. The last block, when no other is being read, is read on this thread.
  bool Rows(TResultFile& f, std::unique_ptr<Block> b, const char* from) {
    const int n = f.ColumnCount;
    b->text.remove_prefix(std::size_t(from - b->text.data()));
    const std::size_t parallel = std::clamp<std::size_t>(processorsToRunOn(), 1, 8);
    // On one processor a thread would only take turns with this one: the blocks are read here,
    // one after another, all but the first straight into the columns, which the first has made
    // room in for the rows of the whole file.
    if (parallel == 1) {
      for (;;) {
        if (f.DataRows == 0) {
          makeRoom(*b, n);
        } else {
          b->into = &f.ColumnValues;
          b->firstRow = std::size_t(f.DataRows);
        }
        readRows(*b, n);
        if (!Join(f, *b)) return false;
        if (source_.Ended()) return true;
        b->Clear();
        if (!source_.Next(*b)) return true;
      }
    }
    // Without a thread to be had, a block is read when it is joined.
    const std::launch launch = std::launch::async | std::launch::deferred;
    std::deque<std::pair<std::unique_ptr<Block>, std::future<void>>> reading;
    auto joinFirst = [&] {
      reading.front().second.get();
      const bool joined = Join(f, *reading.front().first);
      spare_.push_back(std::move(reading.front().first));
      reading.pop_front();
      return joined;
    };
    for (;;) {
      if (reading.empty() && source_.Ended()) {
        makeRoom(*b, n);
        readRows(*b, n);
        return Join(f, *b);
      }
      Block& mine = *b;
      makeRoom(mine, n);
      reading.emplace_back(std::move(b), std::async(launch, readRows, std::ref(mine), n));
      while (!reading.empty() &&
             (reading.size() >= parallel ||
              reading.front().second.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
        if (!joinFirst()) return false;
      if (source_.Ended()) break;
      b = block();
      if (!source_.Next(*b)) break;
    }
    while (!reading.empty())
      if (!joinFirst()) return false;
    return true;
  }

  // The rows of a block after those before it, or its fault.
  bool Join(TResultFile& f, const Block& b) {
    if (b.cut) {
      note = "The result file " + fileName_ + " ends inside line " +
             IntToShortStr(lineBase_ + b.faultLine) + ", which is left out.";
    } else if (b.faultLine != 0) {
      const std::string line = IntToShortStr(lineBase_ + b.faultLine);
      if (b.numbersFound >= 0)
        return Fail("line " + line + " holds " + IntToShortStr(b.numbersFound) +
                    (b.numbersFound == 1 ? " number" : " numbers") + " where a row has " +
                    IntToShortStr(f.ColumnCount));
      // An entry of any length is quoted by its beginning, so that the message stays a line.
      constexpr std::size_t kQuoted = 32;
      const std::string quoted = b.badText.size() <= kQuoted
                                     ? b.badText
                                     : b.badText.substr(0, kQuoted) + "...";
      return Fail(quoted + " in line " + line + (b.tooLarge ? " is too large" : " is not a number"));
    }
    lineBase_ += b.lines;
    if (b.rows == 0) return true;
    if (f.DataRows + b.rows > INT32_MAX)
      return Fail("it holds more than " + IntToShortStr(INT32_MAX) + " rows");
    const bool copy = b.into != &f.ColumnValues;
    for (int k = 0; k < f.ColumnCount; ++k) {
      const std::size_t c = std::size_t(k);
      std::vector<double>& column = f.ColumnValues[c];
      if (f.DataRows == 0) {
        // Room for as many rows as the file holds lines of this block's length.
        reserveColumn(column, std::size_t(b.rows) * (size_ / std::max<std::size_t>(b.text.size(), 1) + 1));
        f.ColumnMin[c] = b.min[c];
        f.ColumnMax[c] = b.max[c];
      } else {
        f.ColumnMin[c] = std::min(f.ColumnMin[c], b.min[c]);
        f.ColumnMax[c] = std::max(f.ColumnMax[c], b.max[c]);
      }
      if (copy) column.insert(column.end(), b.values[c].begin(), b.values[c].end());
    }
    f.DataRows += static_cast<std::int32_t>(b.rows);
    return true;
  }

  bool Fail(const std::string& why) {
    message = "The result file " + fileName_ + " cannot be read: " + why + ".";
    return false;
  }

  BlockSource& source_;
  std::size_t size_; // of the text, for the room that the columns take
  const std::string& fileName_;
  long lineBase_ = 0; // the lines before the block being joined
  std::vector<std::unique_ptr<Block>> spare_;
};

} // namespace

void NextToken(std::string& line, std::size_t capacity, std::string& token) {
  const std::size_t p = line.find_first_of(" ,\t");
  token = line.substr(0, p);
  line = p == std::string::npos ? std::string() : line.substr(p + 1, capacity);
  TrimBlanks(line);
}

bool ResultNumber(std::string_view text, double& value, bool& tooLarge) {
  tooLarge = false;
  const char* const end = text.data() + text.size();
  bool read = false;
  if (readSimpleNumber(text.data(), end, value, read) == end && read) return true;
  return exactNumber(text, value, tooLarge);
}

namespace {

TResult<TResultRead> readFrom(BlockSource& source, std::size_t size, const std::string& fileName) {
  try {
    Reader reader(source, size, fileName);
    TResultRead r;
    const bool read = reader.Read(r.file);
    if (source.Failed())
      return TResult<TResultRead>::Failure("The result file " + fileName + " cannot be read.");
    if (!read) return TResult<TResultRead>::Failure(reader.message);
    r.note = reader.note;
    return r;
  } catch (const std::bad_alloc&) {
    return TResult<TResultRead>::Failure(
        "Insufficient memory available for reading the result file " + fileName + ".");
  }
}

} // namespace

TResult<TResultRead> ParsePlt(std::string_view bytes, const std::string& fileName) {
  BlockSource source(bytes);
  return readFrom(source, bytes.size(), fileName);
}

TResult<TResultRead> ReadPlt(const std::string& path) {
  std::FILE* const file = std::fopen(path.c_str(), "rb");
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!file || ec) {
    if (file) std::fclose(file);
    return TResult<TResultRead>::Failure("The result file " + path + " cannot be opened.");
  }
  BlockSource source(file);
  TResult<TResultRead> r = readFrom(source, std::size_t(size), path);
  std::fclose(file);
  return r;
}

} // namespace qor
