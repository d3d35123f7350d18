// Replays a fuzz target's seeds and the inputs that once broke one of its promises through the
// target's own checks, as an ordinary test of the main build (and of the sanitized build). A
// broken promise ends the process; the input's name is printed before it is fed. Built once and
// linked into every target's replay, with the target's folders in FuzzInputs.cpp.
#include "FuzzSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> Inputs() {
  std::vector<std::filesystem::path> files;
  std::stringstream dirs(qorfuzz::ReplayInputs);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace

TEST(FuzzReplay, EverySeedAndRegressionKeepsThePromises) {
  const auto files = Inputs();
  EXPECT_FALSE(files.empty()) << "no seeds in " << qorfuzz::ReplayInputs;
  for (const auto& file : files) {
    std::printf("replaying %s\n", file.c_str());
    std::fflush(stdout);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}
