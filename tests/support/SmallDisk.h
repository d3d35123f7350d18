#pragma once
// A full disk for the tests of writers: a small file system of its own mounted on a directory
// (only root may mount one), taken away again when the test ends.
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>

namespace qortest {

class SmallDisk {
public:
  // A disk of 64 KiB on the new directory at; mounted() says whether it could be had.
  explicit SmallDisk(std::string at) : at_(std::move(at)) {
    mounted_ = ::mkdir(at_.c_str(), 0755) == 0 &&
               ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(at_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& path() const { return at_; }

private:
  std::string at_;
  bool mounted_ = false;
};

} // namespace qortest
