#include "plots_tables/logic/Plotsetu_Result.h"

#include "platform/text/NumberReading.h"
#include "platform/text/RealCodecs.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

#include <sys/mman.h>

namespace qor {

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Blanks and TABs part the numbers of a row; a CR is the end of a line as another system
// writes it, so it parts them too.
bool isRowSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The run time's conversion followed by the rounding to Real6: the definition of the value.
bool exactNumber(std::string_view text, double& value, bool& tooLarge) {
  long double x = 0;
  if (StandardConversion(std::string(text), x) != 0) return false;
  const std::optional<Real6> r = Real6::from(x);
  if (!r) {
    tooLarge = true;
    return false;
  }
  value = r->value();
  return true;
}

// The Real6 nearest to a positive double d, when it is also the Real6 nearest to the decimal
// number that d is the nearest double to: d lies well inside the Real6 range, and not at or
// next to a value halfway between two Real6 values, where the extended that the run time
// rounds from could lie on the other side. A Real6 keeps the top 40 of the double's 53
// significant bits.
bool nearestReal6(double d, double& value) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  const int exponent = static_cast<int>(bits >> 52);
  if (exponent < 1023 - 126 || exponent > 1023 + 125) return false;
  const std::uint64_t dropped = bits & 0x1FFF;
  if (dropped - 0xFFF <= 2) return false;
  bits = (bits + 0x1000) & ~std::uint64_t{0x1FFF};
  value = std::bit_cast<double>(bits);
  return true;
}

// The lines of the file, with the ends the text reader takes off (LF, or CR LF), up to a Ctrl-Z.
// A file is read in blocks into one buffer that is used again and again, so that a large file
// costs no memory of its size and no copying beyond the block read.
class LineSource {
public:
  explicit LineSource(std::string_view bytes) { setText(bytes.data(), bytes.size()); }
  LineSource(std::FILE* file, std::size_t size) : file_(file), left_(size) {
    buffer_.resize(kBlock);
    p_ = end_ = buffer_.data();
  }

  bool Next(std::string_view& line) {
    const char* nl = nullptr;
    while (!(nl = static_cast<const char*>(std::memchr(p_, '\n', std::size_t(end_ - p_))))) {
      if (!refill()) break;
    }
    if (p_ == end_) return false;
    const char* e = nl ? nl : end_;
    const char* cut = nl && e > p_ && e[-1] == '\r' ? e - 1 : e;
    line = std::string_view(p_, std::size_t(cut - p_));
    p_ = nl ? nl + 1 : end_;
    ++number_;
    return true;
  }
  long Number() const { return number_; }
  // The bytes not handed out yet, as far as the file's size tells.
  std::size_t Remaining() const { return std::size_t(end_ - p_) + left_; }
  bool Failed() const { return failed_; }

private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;

  void setText(const char* text, std::size_t n) {
    p_ = text;
    const void* z = std::memchr(text, '\x1A', n);
    end_ = z ? static_cast<const char*>(z) : text + n;
    if (z) ended_ = true;
  }

  // Moves the unfinished line to the front of the buffer and reads the next block behind it;
  // false when the text has no more.
  bool refill() {
    if (!file_ || ended_) return false;
    const std::size_t from = std::size_t(p_ - buffer_.data()), kept = std::size_t(end_ - p_);
    if (buffer_.size() - kept < kBlock / 2) buffer_.resize(2 * buffer_.size()); // a long line
    std::memmove(buffer_.data(), buffer_.data() + from, kept);
    const std::size_t n = std::fread(buffer_.data() + kept, 1, buffer_.size() - kept, file_);
    left_ = left_ > n ? left_ - n : 0;
    if (n == 0) {
      failed_ = std::ferror(file_) != 0;
      ended_ = true;
    }
    const char* const fresh = buffer_.data() + kept;
    const void* z = std::memchr(fresh, '\x1A', n);
    p_ = buffer_.data();
    end_ = z ? static_cast<const char*>(z) : fresh + n;
    if (z) ended_ = true;
    return n != 0;
  }

  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::size_t left_ = 0;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  bool ended_ = false;
  bool failed_ = false;
  long number_ = 0;
};

// The columns of a large file are megabytes each, written once from front to back; in pages
// of 2 MB they cost a few hundred page faults instead of one per 4 KB, which is most of the
// time of a read otherwise. Only the whole large pages inside the buffer are advised.
void preferLargePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t kLarge = std::uintptr_t{1} << 21;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// A line as the header reader takes it: at most 255 characters.
std::string shortLine(std::string_view line) {
  return std::string(line.substr(0, kShortStringMax));
}

std::string num(long long n) { return IntToShortStr(n); }

class Reader {
public:
  Reader(LineSource& lines, const std::string& fileName) : lines_(lines), fileName_(fileName) {}

  bool Read(TResultFile& f) {
    f = TResultFile{};
    static const double kNoMin = Real6::from(9E30L)->value();
    f.ColumnMin.fill(kNoMin);
    f.ColumnMax.fill(-kNoMin);
    std::string_view first;
    lines_.Next(first);
    std::string rest = shortLine(first);
    TrimBlanks(rest);
    const bool header = isLetterAt(rest, 0) || isLetterAt(rest, 1);
    std::string token;
    while (!rest.empty() && f.ColumnCount < kMaxResultColumns) {
      NextToken(rest, kShortStringMax, token);
      if (!token.empty())
        f.ColumnName[std::size_t(f.ColumnCount++)] = token.substr(0, kResultNameCapacity);
    }
    if (!header) {
      f.ColumnName[0] = "TIME";
      for (int k = 2; k <= f.ColumnCount; ++k) f.ColumnName[std::size_t(k - 1)] = "Col " + num(k);
      return Row(f, first, true) && Rows(f);
    }
    f.HasHeader = true;
    std::string_view second;
    lines_.Next(second);
    rest = shortLine(second);
    for (int k = 0; !rest.empty() && k < kMaxResultColumns;) {
      NextToken(rest, kShortStringMax, token);
      if (!token.empty()) f.ColumnUnit[std::size_t(k++)] = token.substr(0, kResultNameCapacity);
    }
    f.HasUnits = true;
    if (!second.empty() && std::strchr("0123456789.+-", second[0])) {
      for (std::string& unit : f.ColumnUnit) unit.clear();
      f.HasUnits = false;
      return Row(f, second, true) && Rows(f);
    }
    return Rows(f);
  }

  std::string message;

private:
  static bool isLetterAt(const std::string& s, std::size_t i) {
    if (i >= s.size()) return false;
    const char c = s[i];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }

  // Every further line that holds more than blanks and TABs is a row.
  bool Rows(TResultFile& f) {
    std::string_view line;
    while (lines_.Next(line))
      if (!Row(f, line, false)) return false;
    return true;
  }

  // One row from its own line; a line of nothing but separators is none unless it must be.
  bool Row(TResultFile& f, std::string_view line, bool always) {
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end && isRowSeparator(*p)) ++p;
    const int n = f.ColumnCount;
    // Without columns (an empty first line) there is nothing to hold, so there are no rows.
    if ((p == end && !always) || n == 0) return true;
    if (f.DataRows == 0) {
      // Room for as many rows as the rest holds lines of this one's length.
      const std::size_t guess = lines_.Remaining() / (line.size() + 1) + 1;
      for (int k = 0; k < n; ++k) {
        std::vector<double>& column = f.ColumnValues[std::size_t(k)];
        column.reserve(guess);
        preferLargePages(column.data(), column.capacity() * sizeof(double));
      }
    } else if (f.DataRows == INT32_MAX) {
      return Fail("it holds more than " + num(INT32_MAX) + " rows");
    }
    for (int k = 0; k < n; ++k) {
      while (p != end && isRowSeparator(*p)) ++p;
      if (p == end)
        return Fail("line " + num(lines_.Number()) + " holds " + num(k) +
                    (k == 1 ? " number" : " numbers") + " where a row has " + num(n));
      const char* const start = p;
      while (p != end && !isRowSeparator(*p)) ++p;
      const std::string_view text(start, std::size_t(p - start));
      double v = 0;
      bool tooLarge = false;
      if (!ResultNumber(text, v, tooLarge))
        return Fail(std::string(text) + " in line " + num(lines_.Number()) +
                    (tooLarge ? " is too large" : " is not a number"));
      const std::size_t c = std::size_t(k);
      f.ColumnValues[c].push_back(v);
      if (f.DataRows == 0) {
        f.ColumnMin[c] = f.ColumnMax[c] = v;
      } else if (v < f.ColumnMin[c]) {
        f.ColumnMin[c] = v;
      } else if (v > f.ColumnMax[c]) {
        f.ColumnMax[c] = v;
      }
    }
    ++f.DataRows;
    return true;
  }

  bool Fail(const std::string& why) {
    message = "The result file " + fileName_ + " cannot be read: " + why + ".";
    return false;
  }

  LineSource& lines_;
  const std::string& fileName_;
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
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (p != end && (*p == '+' || *p == '-')) ++p;
  // The value is w * 10^(e10) with at most 19 digits in w, or the exact reading decides.
  std::uint64_t w = 0;
  const char* q = p;
  for (; q != end && isDigit(*q); ++q) w = w * 10 + std::uint64_t(*q - '0');
  long digits = q - p;
  int e10 = 0;
  if (q != end && *q == '.') {
    const char* const fraction = ++q;
    for (; q != end && isDigit(*q); ++q) w = w * 10 + std::uint64_t(*q - '0');
    if (q == fraction) return exactNumber(text, value, tooLarge);
    digits += q - fraction;
    e10 = -static_cast<int>(q - fraction);
  }
  if (digits == 0 || digits > 19) return exactNumber(text, value, tooLarge);
  if (q != end && (*q == 'E' || *q == 'e')) {
    ++q;
    const bool down = q != end && *q == '-';
    if (q != end && (*q == '+' || *q == '-')) ++q;
    const char* const first = q;
    int exponent = 0;
    for (; q != end && isDigit(*q) && q - first < 4; ++q) exponent = exponent * 10 + (*q - '0');
    if (q == first || (q != end && isDigit(*q))) return exactNumber(text, value, tooLarge);
    e10 += down ? -exponent : exponent;
  }
  if (q != end) return exactNumber(text, value, tooLarge);
  if (w == 0) {
    value = 0;
    return true;
  }
  double d = 0;
  if (w <= (std::uint64_t{1} << 53) && e10 >= -22 && e10 <= 22) {
    // Both operands exact, so the one rounding of the division or product is the nearest.
    d = e10 < 0 ? double(w) / kPow10[-e10] : double(w) * kPow10[e10];
  } else {
    const char* const from = text.data() + (text[0] == '+' ? 1 : 0);
    const auto [stop, ec] = std::from_chars(from, end, d);
    if (ec != std::errc() || stop != end) return exactNumber(text, value, tooLarge);
    d = std::fabs(d);
  }
  if (!nearestReal6(d, value)) return exactNumber(text, value, tooLarge);
  if (negative) value = -value;
  return true;
}

namespace {

TResultRead readFrom(LineSource& lines, const std::string& fileName) {
  TResultRead r;
  try {
    Reader reader(lines, fileName);
    r.ok = reader.Read(r.file);
    r.message = reader.message;
    if (lines.Failed()) {
      r.ok = false;
      r.message = "The result file " + fileName + " cannot be read.";
    }
  } catch (const std::bad_alloc&) {
    r.ok = false;
    r.message = "Insufficient memory available for reading the result file " + fileName + ".";
  }
  if (!r.ok) r.file = TResultFile{};
  return r;
}

} // namespace

TResultRead ParsePlt(std::string_view bytes, const std::string& fileName) {
  LineSource lines(bytes);
  return readFrom(lines, fileName);
}

TResultRead ReadPlt(const std::string& path) {
  std::FILE* const file = std::fopen(path.c_str(), "rb");
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!file || ec) {
    if (file) std::fclose(file);
    TResultRead r;
    r.message = "The result file " + path + " cannot be opened.";
    return r;
  }
  TResultRead r;
  try {
    LineSource lines(file, std::size_t(size));
    r = readFrom(lines, path);
  } catch (const std::bad_alloc&) {
    r.message = "Insufficient memory available for reading the result file " + path + ".";
  }
  std::fclose(file);
  return r;
}

} // namespace qor
