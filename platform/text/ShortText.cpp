/*
 * Implements the short-string routines: ASCII upper-casing, blank trimming within a capacity,
 * integer texts capped at a length, and error-number texts that SystemErrorNumber and
 * ErrorNumberText build on SystemErrorReason.
 */
#include "platform/text/ShortText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

namespace qor {

std::string UpperStr(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

void TrimBlanks(std::string& s, std::size_t capacity) {
  // The cut comes before the trimming, so blanks it exposes are trimmed too: "ab c" with capacity
  // 3 becomes "ab " and then "ab".
  if (s.size() > capacity) s.resize(capacity);
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, first);
}

std::string IntToShortStr(long long n, std::size_t capacity) {
  char buf[24];
  // Twenty-four bytes hold any long long with its sign; a capacity below the length keeps the
  // leading characters (12345 with capacity 3 gives "123").
  const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
  return std::string(buf, std::min<std::size_t>(capacity, static_cast<std::size_t>(end - buf)));
}

std::string SystemErrorReason(long long n) {
  // A number outside int has no reason rather than a narrowed one; a null description also gives
  // an empty text.
  if (n < INT_MIN || n > INT_MAX) return {};
  const char* reason = ::strerrordesc_np(static_cast<int>(n));
  return reason ? reason : std::string();
}

std::string SystemErrorNumber(long long n) {
  const std::string reason = SystemErrorReason(n);
  return IntToShortStr(n) + (reason.empty() ? std::string() : " (" + reason + ")");
}

std::string ErrorNumberText(long long n) { return "Error #" + SystemErrorNumber(n); }

} // namespace qor
