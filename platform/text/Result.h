#pragma once
// What a step of the window-free logic gives back: its value, or the text that tells the user
// why there is none. The window side shows the text; the logic itself shows nothing.
#include <optional>
#include <string>
#include <utility>

namespace qor {

// The value of a step that has nothing to give but its success.
struct TDone {};

template <class T = TDone>
class [[nodiscard]] TResult {
public:
  TResult(T value) : value_(std::move(value)) {}
  static TResult Failure(std::string text) {
    TResult r;
    r.error_ = std::move(text);
    return r;
  }

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Why there is no value; empty when there is one.
  const std::string& Error() const { return error_; }

private:
  TResult() = default;
  std::optional<T> value_;
  std::string error_;
};

} // namespace qor
