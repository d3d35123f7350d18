/*
 * Converts exactly between long double and decimal digit strings, using the BigUint helper.
 * exactDecimal turns the value into an odd integer m with value m * 2^e2, then writes it out as
 * digits: it shifts left when e2 >= 0 and multiplies by 5^-e2 otherwise. decimalToExtended builds
 * the digits as an integer and either multiplies by 10^k or runs a bitwise long division by 5^-k.
 * toExtended then rounds the result to 64 bits, halves to even. normalise and roundDigits work
 * only on the digit string and exp10.
 */
#include "platform/text/ExactDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qor {

namespace {

// Unsigned integer of any size (little-endian 32-bit limbs, no leading zero limbs). Number texts
// are made from the exact value of the 80-bit extended and read back with exact rounding, so
// neither direction depends on the C library's conversions or on the locale.
class BigUint {
public:
  BigUint() = default;
  explicit BigUint(std::uint64_t v) {
    // Stores the low limb first; v == 0 leaves no limbs, which is the representation of zero that
    // trim keeps.
    for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
  }

  bool isZero() const { return limbs_.empty(); }

  // *this = *this * factor + addend; factor is not 0.
  void mulAdd(std::uint32_t factor, std::uint32_t addend) {
    // The addend seeds the carry, so mulAdd(10, digit) appends one decimal digit.
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
      // This cannot overflow: (2^32-1) * (2^32-1) + (2^32-1) < 2^64.
      const std::uint64_t t = std::uint64_t(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  // Multiplies by base^count, in chunks of chunkFactor = base^chunkCount that fit 32 bits.
  void mulPower(std::uint32_t base, std::uint32_t chunkFactor, int chunkCount, long long count) {
    // Worked: base 5 with count 30 takes two multiplications by the 13-step chunk and one by 5^4 =
    // 625.
    for (; count >= chunkCount; count -= chunkCount) mulAdd(chunkFactor, 0);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= base;
    if (rest != 1) mulAdd(rest, 0);
  }

  // Divides by d and returns the remainder.
  std::uint32_t divSmall(std::uint32_t d) {
    std::uint64_t rem = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
      // Because rem < d, cur / d fits in 32 bits.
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
    // Skipped at shift 0, where limb >> 32 would be undefined.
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
    // trim keeps the top limb nonzero, as __builtin_clz requires; for example, a single limb of 5
    // gives 32 - 29 = 3.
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
      // Inner chunks are zero-padded to 9 digits, so 42 becomes 000000042; the leading chunk is
      // not padded.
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

// Rounds m * 2^e2 (plus a nonzero tail below m when `sticky`) to the nearest extended, halves to
// even, with the subnormal range's coarser steps; too large gives infinity.
long double toExtended(const BigUint& m, long long e2, bool sticky) {
  constexpr long long MinExponent = -16445;  // of the smallest subnormal's only bit
  // top is the exponent of m's highest bit; lsb is the exponent of the lowest of the 64 kept bits,
  // raised to MinExponent in the subnormal range.
  const long long top = static_cast<long long>(m.bitLength()) - 1 + e2;
  long long lsb = std::max(top - 63, MinExponent);
  const long long drop = lsb - e2;
  // Nothing is dropped here: m has at most 64 bits and converts exactly.
  if (drop <= 0) return std::ldexp(static_cast<long double>(m.bits64(0)), static_cast<int>(e2));
  const std::size_t d = static_cast<std::size_t>(drop);
  std::uint64_t kept = m.bits64(d);
  const bool half = m.bit(d - 1);
  // Round up when the first dropped bit is set and the tie is broken by a set bit below it, the
  // sticky tail, or an odd kept value.
  if (half && (sticky || m.anyBitBelow(d - 1) || (kept & 1) != 0)) {
    // All ones plus one wraps to 0: the sum 2^64 is stored as 2^63 with lsb one higher.
    if (++kept == 0) {
      kept = std::uint64_t(1) << 63;
      ++lsb;
    }
  }
  // The clamp keeps the exponent within int; a value that large already overflows to infinity in
  // ldexp.
  return std::ldexp(static_cast<long double>(kept), static_cast<int>(std::min(lsb, 100000LL)));
}

} // namespace

void normalise(Decimal& d) {
  const std::size_t lead = d.digits.find_first_not_of('0');
  // For example, digits "00120" with exp10 2 become "12" with exp10 0.
  if (lead == std::string::npos) {
    d = Decimal{};
    return;
  }
  d.digits.erase(0, lead);
  d.exp10 -= static_cast<int>(lead);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Decimal exactDecimal(long double x) {
  int exp2 = 0;
  const long double fraction = std::frexp(x, &exp2);
  // frexp gives a fraction in [0.5, 1), so scaling by 2^64 yields an integer below 2^64 that holds
  // the whole 64-bit mantissa.
  std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  long long e2 = exp2 - 64;
  // Strips trailing zero bits so that m is odd and the BigUint work stays as small as possible.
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

void roundDigits(Decimal& d, int keep) {
  if (d.digits.empty() || keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 1) {
    // Worked: 0.7 (digits "7", exp10 0) at keep 0 becomes "07" with exp10 1 and keep 1, then
    // rounds up to "1" with exp10 1, which is 1.
    d.digits.insert(0, static_cast<std::size_t>(1 - keep), '0');
    d.exp10 += 1 - keep;
    keep = 1;
  }
  const std::size_t k = static_cast<std::size_t>(keep);
  const char first = d.digits[k];
  const bool more = d.digits.size() > k + 1;  // no trailing zeros: anything after is nonzero
  const bool odd = ((d.digits[k - 1] - '0') & 1) != 0;
  d.digits.resize(k);
  // Halves go to even: a 5 with nothing after it rounds up only when the last kept digit is odd.
  if (first > '5' || (first == '5' && (more || odd))) {
    std::size_t i = k;
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    // Carry past the first digit: "995" at keep 2 gives "100" with exp10 one higher, which
    // normalise turns into "1".
    if (i == 0) {
      d.digits.insert(0, 1, '1');
      ++d.exp10;
    } else {
      ++d.digits[i - 1];
    }
  }
  normalise(d);
}

long double decimalToExtended(const std::string& digits, long long k) {
  BigUint n;
  for (std::size_t i = 0; i < digits.size(); i += 9) {
    const std::size_t len = std::min<std::size_t>(9, digits.size() - i);
    std::uint32_t chunk = 0, factor = 1;
    for (std::size_t j = 0; j < len; ++j) {
      // Reads chunks of up to 9 digits; factor is 10^len, so a short last chunk shifts n by fewer
      // places.
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i + j] - '0');
      factor *= 10;
    }
    n.mulAdd(factor, chunk);
  }
  if (k >= 0) {
    // For k >= 0 the integer is exact, so toExtended does the only rounding.
    n.mulPower(10, 1000000000u, 9, k);
    return toExtended(n, 0, false);
  }
  // n * 10^k = n * 2^k / 5^-k: a quotient of at least 66 bits, the remainder as sticky bit.
  BigUint divisor(1);
  divisor.mulPower(5, 1220703125u, 13, -k);
  const std::size_t divisorBits = divisor.bitLength();
  // Pads n so that the quotient has at least 66 bits, enough for 64 kept bits and the half bit;
  // the remainder becomes the sticky flag.
  const std::size_t shift = divisorBits + 66 > n.bitLength() ? divisorBits + 66 - n.bitLength() : 0;
  n.shiftLeft(shift);
  const std::size_t quotientBits = n.bitLength() - divisorBits + 1;
  // Aligns the divisor's top bit with n's; each pass of the loop decides one quotient bit, highest
  // first.
  divisor.shiftLeft(quotientBits - 1);
  BigUint quotient;
  for (std::size_t j = quotientBits; j-- > 0;) {
    if (compare(n, divisor) >= 0) {
      n.subtract(divisor);
      quotient.setBit(j);
    }
    divisor.shiftRightOne();
  }
  // The shift made n 2^shift times larger, so shift is taken off the exponent.
  return toExtended(quotient, k - static_cast<long long>(shift), !n.isZero());
}

} // namespace qor
