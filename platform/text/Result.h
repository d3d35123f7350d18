#pragma once
// What a step of the window-free logic gives back: its value, or the text that tells the user
// why there is none. The window side shows the text; the logic itself shows nothing.
#include <optional>
#include <string>
#include <utility>

namespace qor {

// The value of a step that has nothing to give but its success.
struct TDone {};

// How the window side shows a failure's text. Nearly every failure is an error: the input or
// the system is at fault. A warning is a step that gave up where its users have always been
// warned rather than told of an error (the plot reader's want of memory for a plot's points).
enum class TFailureKind { Error, Warning };

template <class T = TDone>
class [[nodiscard]] TResult {
public:
  TResult(T value) : value_(std::move(value)) {}
  static TResult Failure(std::string text, TFailureKind kind = TFailureKind::Error) {
    TResult r;
    r.error_ = std::move(text);
    r.kind_ = kind;
    return r;
  }

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Why there is no value; empty when there is one.
  const std::string& Error() const { return error_; }
  // How to show Error(); Error when there is a value.
  TFailureKind FailureKind() const { return kind_; }

private:
  TResult() = default;
  std::optional<T> value_;
  std::string error_;
  TFailureKind kind_ = TFailureKind::Error;
};

} // namespace qor
