#pragma once
// A lock another process holds on a table's file, as another workstation's
// or another program's: a byte range of its own open of the file, taken at
// once and let go at Release or at the end.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/xbase/file_lock.h"

namespace glass_testing {

class LockElsewhere {
 public:
  LockElsewhere(const std::string& path, uint64_t start, uint64_t length)
      : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)), start_(start), length_(length) {
    held_ = fd_ >= 0 && xbase::TryLockRange(fd_, start_, length_, true);
  }
  ~LockElsewhere() {
    if (fd_ >= 0) ::close(fd_);
  }
  LockElsewhere(const LockElsewhere&) = delete;
  LockElsewhere& operator=(const LockElsewhere&) = delete;
  bool held() const { return held_; }
  void Release() {
    if (fd_ >= 0) xbase::UnlockRange(fd_, start_, length_);
  }

 private:
  int fd_;
  uint64_t start_, length_;
  bool held_ = false;
};

}  // namespace glass_testing
