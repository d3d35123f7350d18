#pragma once
// Lines joined with CR LF, as the installation's files are written.
#include <initializer_list>
#include <string>

inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}
