#include "workbench/Utilu.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"

#include <QLineEdit>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const long double InfValue = 1E99L;
const long double NotEnteredValue = 9.99E99L;

namespace {

// Unsigned integer of any size (little-endian 32-bit limbs, no leading zero limbs). Number texts
// are made from the exact value of the 80-bit extended and read back with exact rounding, so
// neither direction depends on the C library's conversions or on the locale.
class BigUint {
public:
  BigUint() = default;
  explicit BigUint(std::uint64_t v) {
    for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
  }

  bool isZero() const { return limbs_.empty(); }

  // *this = *this * factor + addend; factor is not 0.
  void mulAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
      const std::uint64_t t = std::uint64_t(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  // Multiplies by base^count, in chunks of chunkFactor = base^chunkCount that fit 32 bits.
  void mulPower(std::uint32_t base, std::uint32_t chunkFactor, int chunkCount, long long count) {
    for (; count >= chunkCount; count -= chunkCount) mulAdd(chunkFactor, 0);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= base;
    if (rest != 1) mulAdd(rest, 0);
  }

  // Divides by d and returns the remainder.
  std::uint32_t divSmall(std::uint32_t d) {
    std::uint64_t rem = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
      const std::uint64_t cur = (rem << 32) | *it;
      *it = static_cast<std::uint32_t>(cur / d);
      rem = cur % d;
    }
    trim();
    return static_cast<std::uint32_t>(rem);
  }

  void shiftLeft(std::size_t bits) {
    if (isZero() || bits == 0) return;
    const std::size_t words = bits / 32;
    const unsigned shift = bits % 32;
    if (shift != 0) {
      std::uint32_t carry = 0;
      for (auto& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - shift);
        limb = (limb << shift) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), words, 0);
  }

  void shiftRightOne() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
      limbs_[i] = (limbs_[i] >> 1) | high;
    }
    trim();
  }

  std::size_t bitLength() const {
    if (isZero()) return 0;
    return 32 * limbs_.size() - static_cast<std::size_t>(__builtin_clz(limbs_.back()));
  }

  bool bit(std::size_t i) const {
    return i / 32 < limbs_.size() && ((limbs_[i / 32] >> (i % 32)) & 1u) != 0;
  }

  void setBit(std::size_t i) {
    if (limbs_.size() <= i / 32) limbs_.resize(i / 32 + 1, 0);
    limbs_[i / 32] |= 1u << (i % 32);
  }

  bool anyBitBelow(std::size_t i) const {
    for (std::size_t w = 0; w < limbs_.size() && 32 * w < i; ++w) {
      const std::size_t inWord = std::min<std::size_t>(32, i - 32 * w);
      const std::uint32_t mask = inWord == 32 ? ~0u : ((1u << inWord) - 1);
      if ((limbs_[w] & mask) != 0) return true;
    }
    return false;
  }

  // The 64 bits from bit `from` upwards.
  std::uint64_t bits64(std::size_t from) const {
    std::uint64_t r = 0;
    for (int i = 63; i >= 0; --i) r = (r << 1) | (bit(from + static_cast<std::size_t>(i)) ? 1 : 0);
    return r;
  }

  friend int compare(const BigUint& a, const BigUint& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

  // *this -= b; *this is at least b.
  void subtract(const BigUint& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t t = std::int64_t(limbs_[i]) - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t(1) << 32;
      limbs_[i] = static_cast<std::uint32_t>(t);
    }
    trim();
  }

  // All decimal digits, most significant first ("" for zero).
  std::string decimal() const {
    BigUint n = *this;
    std::vector<std::uint32_t> chunks;
    while (!n.isZero()) chunks.push_back(n.divSmall(1000000000u));
    std::string s;
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) {
      char buf[16];
      const auto end = std::to_chars(buf, buf + sizeof buf, *it).ptr;
      const std::size_t len = static_cast<std::size_t>(end - buf);
      if (it != chunks.rbegin()) s.append(9 - len, '0');
      s.append(buf, len);
    }
    return s;
  }

private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// A positive decimal 0.digits * 10^exp10 with no leading or trailing zero digit; no digits: zero.
struct Decimal {
  std::string digits;
  int exp10 = 0;
};

void normalise(Decimal& d) {
  const std::size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d = Decimal{};
    return;
  }
  d.digits.erase(0, lead);
  d.exp10 -= static_cast<int>(lead);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// The exact decimal expansion of a finite positive extended.
Decimal exactDecimal(long double x) {
  int exp2 = 0;
  const long double fraction = std::frexp(x, &exp2);
  std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  long long e2 = exp2 - 64;
  while ((m & 1) == 0) {
    m >>= 1;
    ++e2;
  }
  BigUint n(m);
  Decimal d;
  if (e2 >= 0) {
    n.shiftLeft(static_cast<std::size_t>(e2));
    d.digits = n.decimal();
    d.exp10 = static_cast<int>(d.digits.size());
  } else {
    // m * 2^e2 = m * 5^-e2 / 10^-e2
    n.mulPower(5, 1220703125u, 13, -e2);
    d.digits = n.decimal();
    d.exp10 = static_cast<int>(d.digits.size()) - static_cast<int>(-e2);
  }
  normalise(d);
  return d;
}

// Rounds to `keep` significant digits, halves to the even neighbour; a keep of 0 or less rounds
// at a position above the first digit.
void roundDigits(Decimal& d, int keep) {
  if (d.digits.empty() || keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 1) {
    d.digits.insert(0, static_cast<std::size_t>(1 - keep), '0');
    d.exp10 += 1 - keep;
    keep = 1;
  }
  const std::size_t k = static_cast<std::size_t>(keep);
  const char first = d.digits[k];
  const bool more = d.digits.size() > k + 1;  // no trailing zeros: anything after is nonzero
  const bool odd = ((d.digits[k - 1] - '0') & 1) != 0;
  d.digits.resize(k);
  if (first > '5' || (first == '5' && (more || odd))) {
    std::size_t i = k;
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
      d.digits.insert(0, 1, '1');
      ++d.exp10;
    } else {
      ++d.digits[i - 1];
    }
  }
  normalise(d);
}

char digitAt(const Decimal& d, long long index) {
  return index >= 0 && index < static_cast<long long>(d.digits.size())
             ? d.digits[static_cast<std::size_t>(index)]
             : '0';
}

// The run time's exponent form without its field padding: "-" or nothing, one digit, ".", the
// further digits, "E", the exponent's sign and four digits.
std::string exponentForm(long double x, int significant) {
  Decimal d;
  if (x != 0) {
    d = exactDecimal(std::fabs(x));
    roundDigits(d, significant);
  }
  const int exponent = d.digits.empty() ? 0 : d.exp10 - 1;
  std::string s = x < 0 ? "-" : "";
  s += digitAt(d, 0);
  s += '.';
  for (int i = 1; i < significant; ++i) s += digitAt(d, i);
  s += 'E';
  s += exponent < 0 ? '-' : '+';
  const std::string e = IntToShortStr(std::abs(exponent));
  s.append(4 - std::min<std::size_t>(4, e.size()), '0');
  s += e;
  return s;
}

// The run time kept at most 18 significant digits and wrote zeros after them.
constexpr int MaxSignificant = 18;

std::string fixedForm(long double x, int digits) {
  digits = std::max(digits, 0);
  Decimal d;
  if (x != 0) {
    d = exactDecimal(std::fabs(x));
    roundDigits(d, std::min(d.exp10 + digits, MaxSignificant));
  }
  // A negative value that rounds to zero is written without its sign: "0.0", not "-0.0".
  std::string s = x < 0 && !d.digits.empty() ? "-" : "";
  if (d.digits.empty() || d.exp10 <= 0) {
    s += '0';
  } else {
    for (int i = 0; i < d.exp10; ++i) s += digitAt(d, i);
  }
  if (digits > 0) {
    s += '.';
    for (int j = 0; j < digits; ++j) s += digitAt(d, static_cast<long long>(d.exp10) + j);
  }
  return s;
}

// Rounds m * 2^e2 (plus a nonzero tail below m when `sticky`) to the nearest extended, halves to
// even, with the subnormal range's coarser steps; too large gives infinity.
long double toExtended(const BigUint& m, long long e2, bool sticky) {
  constexpr long long MinExponent = -16445;  // of the smallest subnormal's only bit
  const long long top = static_cast<long long>(m.bitLength()) - 1 + e2;
  long long lsb = std::max(top - 63, MinExponent);
  const long long drop = lsb - e2;
  if (drop <= 0) return std::ldexp(static_cast<long double>(m.bits64(0)), static_cast<int>(e2));
  const std::size_t d = static_cast<std::size_t>(drop);
  std::uint64_t kept = m.bits64(d);
  const bool half = m.bit(d - 1);
  if (half && (sticky || m.anyBitBelow(d - 1) || (kept & 1) != 0)) {
    if (++kept == 0) {
      kept = std::uint64_t(1) << 63;
      ++lsb;
    }
  }
  return std::ldexp(static_cast<long double>(kept), static_cast<int>(std::min(lsb, 100000LL)));
}

// The extended nearest to digits * 10^k; digits has no leading or trailing zeros.
long double decimalToExtended(const std::string& digits, long long k) {
  BigUint n;
  for (std::size_t i = 0; i < digits.size(); i += 9) {
    const std::size_t len = std::min<std::size_t>(9, digits.size() - i);
    std::uint32_t chunk = 0, factor = 1;
    for (std::size_t j = 0; j < len; ++j) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i + j] - '0');
      factor *= 10;
    }
    n.mulAdd(factor, chunk);
  }
  if (k >= 0) {
    n.mulPower(10, 1000000000u, 9, k);
    return toExtended(n, 0, false);
  }
  // n * 10^k = n * 2^k / 5^-k: a quotient of at least 66 bits, the remainder as sticky bit.
  BigUint divisor(1);
  divisor.mulPower(5, 1220703125u, 13, -k);
  const std::size_t divisorBits = divisor.bitLength();
  const std::size_t shift = divisorBits + 66 > n.bitLength() ? divisorBits + 66 - n.bitLength() : 0;
  n.shiftLeft(shift);
  const std::size_t quotientBits = n.bitLength() - divisorBits + 1;
  divisor.shiftLeft(quotientBits - 1);
  BigUint quotient;
  for (std::size_t j = quotientBits; j-- > 0;) {
    if (compare(n, divisor) >= 0) {
      n.subtract(divisor);
      quotient.setBit(j);
    }
    divisor.shiftRightOne();
  }
  return toExtended(quotient, k - static_cast<long long>(shift), !n.isZero());
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void reportBadValue(QLineEdit* edit, bool& ok) {
  SoundBeep();
  ok = false;
  edit->setFocus();
  edit->selectAll();
}

} // namespace

bool FileReadable(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  // Non-blocking, so that a named pipe does not hang the test; only regular files count.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

std::string UpperStr(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

void TrimBlanks(std::string& s, std::size_t capacity) {
  if (s.size() > capacity) s.resize(capacity);
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, first);
}

void SoundBeep() { qor::ui().beep(); }

int MsgBox(const std::string& text, int kind, bool beep) {
  if (beep) SoundBeep();
  qor::MsgType type;
  unsigned buttons;
  switch (kind) {
  case 0:
  case 4: type = qor::MsgType::Error; buttons = qor::mbOK; break;
  case 1: type = qor::MsgType::Information; buttons = qor::mbOK; break;
  case 2: type = qor::MsgType::Warning; buttons = qor::mbOK | qor::mbCancel; break;
  case 3: type = qor::MsgType::Error; buttons = qor::mbYes | qor::mbNo; break;
  case 5:
  case 6: type = qor::MsgType::Warning; buttons = qor::mbYes | qor::mbNo; break;
  default: return 0;
  }
  return qor::messageBox(type, qor::toQ(text), buttons);
}

std::string ErrorNumberText(long long n) { return "Error #" + IntToShortStr(n); }

std::string IntToShortStr(long long n, std::size_t capacity) {
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
  return std::string(buf, std::min<std::size_t>(capacity, static_cast<std::size_t>(end - buf)));
}

std::string RealToText(TNumberFormat format, long double x) {
  if (std::isnan(x)) return "nan";
  // A true infinity is shown as the program's own.
  if (std::isinf(x) || std::fabs(x) == InfValue) return std::signbit(x) ? "-inf" : "inf";
  if (format.Fixed == 1) {
    if (std::fabs(x) >= 1E36L) return exponentForm(x, 21 - 8);
    return fixedForm(x, format.Digits);
  }
  const int width = format.Digits + 9;
  std::string s = exponentForm(x, std::clamp(width - 8, 2, MaxSignificant));
  const std::size_t e = s.find('E');
  for (int i = 0; i < 2; ++i)
    if (s[e + 2] == '0') s.erase(e + 2, 1);
  if (format.Digits == 0) s.erase(e - 2, 2);
  return s;
}

void ChooseFormat(TNumberFormat& format, int significant, const long double& x) {
  format.Fixed = 1;
  format.Digits = 1;
  if (x == 0) return;
  const long double ax = std::fabs(x);
  if (ax <= 1E-5L) {
    format.Fixed = 0;
    format.Digits = static_cast<std::int16_t>(significant - 1);
    return;
  }
  const long double t = std::trunc(significant - std::log(ax) * 0.43431053203040176L);
  // An infinity or a NaN has no digit count; -1 lets it fall through to the range tests.
  const long long d = std::isfinite(t) ? static_cast<long long>(t) : -1;
  format.Digits = static_cast<std::int16_t>(d);
  if (d >= 0 && d <= significant) return;
  if (ax > RaiseToInt(significant, 10)) {
    format.Digits = 0;
  } else if (ax <= RaiseToInt(significant - 1, 10)) {
    format.Fixed = 0;
    format.Digits = static_cast<std::int16_t>(significant - 1);
  } else {
    format.Digits = static_cast<std::int16_t>(significant);
  }
}

long double RaiseToInt(int n, long double x) {
  long double r = 1;
  for (int i = 0; i < n; ++i) r *= x;
  for (int i = 0; i > n; --i) r /= x;
  return r;
}

long double DecLog(long double x) { return std::log(x) * 0.4342944805818469L; }

int StandardConversion(const std::string& s, long double& x) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  const std::size_t start = i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string digits;
  long long k = 0;  // the value is digits * 10^k
  for (; i < n && isDigit(s[i]); ++i) digits += s[i];
  if (i < n && s[i] == '.') {
    for (++i; i < n && isDigit(s[i]); ++i) {
      digits += s[i];
      --k;
    }
  }
  std::size_t exponentPos = 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    exponentPos = i++;
    bool expNegative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    if (i == n || !isDigit(s[i])) return static_cast<int>(i + 1);
    long long e = 0;
    for (; i < n && isDigit(s[i]); ++i) e = std::min(e * 10 + (s[i] - '0'), 1000000000LL);
    k += expNegative ? -e : e;
  }
  if (i < n) return static_cast<int>(i + 1);
  // Ends too early: empty, blanks only, or directly after the sign or the point.
  if (n == 0 || s[n - 1] == ' ' || s[n - 1] == '+' || s[n - 1] == '-' || s[n - 1] == '.')
    return static_cast<int>(n + 1);

  Decimal d{digits, 0};
  normalise(d);  // exp10 now holds minus the count of leading zeros
  long double value = 0;
  if (!d.digits.empty()) {
    // The value is 0.d * 10^exp10, so it lies in [10^(exp10-1), 10^exp10).
    const long long size = static_cast<long long>(d.digits.size());
    const long long exp10 = static_cast<long long>(digits.size()) + d.exp10 + k;
    // Beyond the extended's range is a failure at the exponent letter (or, without one, at the
    // number's first character); below half the smallest subnormal the value is zero.
    const int overflowPos = static_cast<int>((exponentPos ? exponentPos : start) + 1);
    if (exp10 > 4933) return overflowPos;
    if (exp10 >= -4951) {
      value = decimalToExtended(d.digits, exp10 - size);
      if (std::isinf(value)) return overflowPos;
    }
  }
  x = negative ? -value : value;
  return 0;
}

bool TextToReal(const std::string& s, long double& x) { return StandardConversion(s, x) == 0; }

void TextToRealDot(std::string s, long double& x, int& code) {
  if (!s.empty() && s.back() == '.') s += '0';
  code = StandardConversion(s, x);
}

long double TextToRealInf(const std::string& s, bool& ok) {
  const std::string upper = UpperStr(s);
  ok = true;
  if (upper == "INF") return InfValue;
  if (upper == "-INF") return -InfValue;
  long double x = 0;
  ok = TextToReal(upper, x);
  return x;
}

void CheckEditValue(QLineEdit* edit, long double& value, bool& ok, int kind, long double min,
                    long double max) {
  ok = true;
  std::string text = qor::fromQ(edit->text().left(255));
  if (text.empty()) text = " ";
  long double v = 0;
  const int code = StandardConversion(text, v);
  if (kind < 0) reportBadValue(edit, ok);
  if (code != 0) reportBadValue(edit, ok);
  if (ok) {
    bool accepted = true;
    switch (kind) {
    case 1: accepted = v > min; break;
    case 2: accepted = v >= min; break;
    case 3:
    case 6: accepted = min <= v && v <= max; break;
    case 4: accepted = v <= max; break;
    case 5: accepted = min < v && v < max; break;
    case 65: accepted = min <= v && v < max; break;
    default: break;
    }
    if (!accepted) reportBadValue(edit, ok);
  }
  value = ok ? v : 0;
}
