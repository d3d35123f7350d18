#pragma once
// What the kernel's tests share.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The bytes of a file, whole; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
