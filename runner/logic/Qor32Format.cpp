#include "runner/logic/Qor32Format.h"

#include "platform/text/RealCodecs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qor {

long double RealPower(std::int32_t N, long double Base) {
  long double r = 1.0L;
  if (N > 0)
    for (std::int32_t i = 0; i < N; ++i) r *= Base;
  else
    for (std::int32_t i = 0; i > N; --i) r /= Base;
  return r;
}

void ChooseValueFormat(TValueFormat& F, std::int32_t MaxDec, double V) {
  const long double a = std::fabs(static_cast<long double>(V));
  if (V == 0) {
    F = {true, 2};
    return;
  }
  if (a < 1E-6L) {
    F = {false, 4};
    return;
  }
  // The factor is the one the plot always used, a little above 1/ln 10: 10 gets 2 decimals.
  std::int64_t d = Trunc(MaxDec - std::log(a) * 0.43431053203040176L);
  if (d > MaxDec || d < 0) {
    if (a > RealPower(MaxDec, 10))
      d = 0;
    else if (a > RealPower(MaxDec - 1, 10))
      d = MaxDec;
  }
  // |V| >= 1E-6 keeps d at most MaxDec + 6; the clamp only guards a caller's odd MaxDec.
  F = {true, static_cast<std::int32_t>(std::clamp<std::int64_t>(d, 0, 30))};
  if (a > 1E6L) F = {false, 4};
}

void ChooseAxisFormat(TValueFormat& F, double Step, double Max) {
  if (Max > 10000)
    F = {false, 3};
  else if (Step > 100)
    F = {true, 0};
  else if (Step > 10)
    F = {true, 1};
  else
    F = {true, 2};
}

namespace {

std::string chars(const char* first, const char* last) { return std::string(first, last); }

// Fixed-point digits. Beyond 18 significant digits the old run time wrote zeros, not the
// binary value's further digits; keep that, so huge labels do not show noise.
std::string fixedText(double v, int dec) {
  char buf[400];
  if (std::fabs(v) < 1E18) {
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, dec);
    return chars(buf, r.ptr);
  }
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
  std::string s = chars(buf, r.ptr);
  const auto e = s.find('e');
  int exponent = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  std::string out = v < 0 ? "-" : "";
  const std::size_t lead = v < 0 ? 1 : 0;
  out += s[lead];
  out += s.substr(lead + 2, e - lead - 2);  // the 17 digits after the point
  out.append(static_cast<std::size_t>(exponent - 17), '0');
  if (dec > 0) out += "." + std::string(static_cast<std::size_t>(dec), '0');
  return out;
}

std::string exponentText(double v, int dec) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, dec);
  std::string s = chars(buf, r.ptr);
  const auto e = s.find('e');
  s[e] = 'E';
  if (dec == 0) s.insert(e, ".");
  return s;
}

} // namespace

std::string FormatValue(const TValueFormat& F, double V) {
  if (std::isnan(V)) return "NAN";
  if (std::isinf(V)) return V < 0 ? "-INF" : "INF";
  if (V == 0) V = 0;  // no "-0.00" for a negative zero
  const int dec = std::clamp(F.Decimals, 0, 30);
  return F.Fixed ? fixedText(V, dec) : exponentText(V, dec);
}

std::string SimulationTimeText(double T) {
  std::string num = FormatValue({true, 1}, T);
  if (num.size() < 6) num.insert(0, 6 - num.size(), ' ');
  return "Simulation Time =" + num + " , hr";
}

QColor ColorOf(int i) {
  static const QColor table[12] = {
      {0, 0, 0},       {0, 0, 255},   {255, 0, 0},    {73, 182, 101},
      {255, 0, 255},   {172, 63, 0},  {255, 152, 0},  {0, 0, 138},
      {190, 90, 65},   {0, 175, 255}, {127, 127, 127}, {255, 255, 255}};
  return i >= 0 && i < 12 ? table[i] : QColor(0, 0, 0);
}

QColor CurveColorOf(int k) {
  static const QColor table[20] = {
      ColorOf(2), ColorOf(1), ColorOf(4), ColorOf(6), {0, 255, 0},
      ColorOf(9), ColorOf(11), ColorOf(5), ColorOf(7),
      {255, 255, 0},  // the tenth curve has no entry of its own in the colour table
      {0, 255, 255}, {0, 0, 255}, {128, 128, 128}, {255, 0, 255}, {0, 128, 0},
      {0, 255, 0}, {128, 0, 0}, {128, 128, 0}, {128, 0, 128}, {0, 128, 128}};
  return k >= 1 && k <= 20 ? table[k - 1] : QColor(0, 0, 0);
}

} // namespace qor
