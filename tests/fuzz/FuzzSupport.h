#pragma once
// What the fuzz targets share: the check of a promise, and a scratch directory for readers that
// take a path.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// A broken promise names itself and ends the process, which libFuzzer reports as a crash with the
// input that caused it, and the replay test as a failure.
#define QOR_FUZZ_CHECK(condition)                                                           \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: promise broken: %s\n", __FILE__, __LINE__, #condition);   \
      std::abort();                                                                          \
    }                                                                                        \
  } while (false)

namespace qorfuzz {

// The folders of inputs that a target's replay feeds, ":" between them (FuzzInputs.cpp).
extern const char* const ReplayInputs;

// A directory of this process's own, removed when the process ends normally; in memory where
// the system has a memory file system, as the readers' files are written anew for every input.
inline const std::string& ScratchDir() {
  struct Scratch {
    std::string path;
    Scratch() {
      std::string name = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
      name += "/qor_fuzz_XXXXXX";
      QOR_FUZZ_CHECK(::mkdtemp(name.data()) != nullptr);
      path = name;
    }
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Scratch scratch;
  return scratch.path;
}

// The scratch directory as an installation directory, with the INFO directory of its type files.
inline const std::string& ScratchInstallation() {
  static const std::string dir = [] {
    std::filesystem::create_directory(ScratchDir() + "/INFO");
    return ScratchDir();
  }();
  return dir;
}

// Writes the bytes as the file path and returns the path.
inline std::string WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

} // namespace qorfuzz
