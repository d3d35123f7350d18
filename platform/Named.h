#pragma once
// A control made with its name in the system as its objectName, by which tests and lookups
// find it.
#include <utility>

namespace qor {

template <class W, class... Args>
W* Named(const char* name, Args&&... args) {
  auto* widget = new W(std::forward<Args>(args)...);
  widget->setObjectName(name);
  return widget;
}

} // namespace qor
