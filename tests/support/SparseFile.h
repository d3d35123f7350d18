#pragma once
// Files far larger than memory for the tests of readers: a head, then zeros up to the size,
// in a sparse file that takes next to nothing on the disk.
#include <cstdint>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace qortest {

// 4 GiB: more than a 32-bit address space, and than the memory a test may take.
constexpr std::uint64_t kHugeFileSize = std::uint64_t{4} << 30;

inline bool WriteSparseFile(const std::string& path, const std::string& head, std::uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                  ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  return ::close(fd) == 0 && ok;
}

} // namespace qortest
