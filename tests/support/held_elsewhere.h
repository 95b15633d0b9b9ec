#pragma once
// Another workstation holding one table exclusively, as a Re-index or a
// Pack holds each table in turn: a process of its own that opens the file
// exclusively and keeps it so until the guard is released or goes.
// REQUIRES: this process has no object open on that file (the child would
// inherit its share mode).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/xbase/table.h"

namespace glass_testing {

class HeldElsewhere {
 public:
  explicit HeldElsewhere(const std::string& path) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(done_), 0);
    std::fflush(nullptr);
    pid_ = ::fork();
    EXPECT_GE(pid_, 0);
    if (pid_ == 0) {
      xbase::Table t;
      xbase::OpenOptions exclusive;
      exclusive.shared = false;
      char c = t.open(path, exclusive).ok() ? 'y' : 'n';
      (void)::write(ready[1], &c, 1);
      (void)::read(done_[0], &c, 1);
      ::_exit(0);
    }
    char c = 'n';
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    held_ = c == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~HeldElsewhere() { release(); }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;

  bool held() const { return held_; }
  // The other workstation closes the table and ends.
  void release() {
    if (pid_ <= 0) return;
    (void)::write(done_[1], "x", 1);
    int status = 0;
    (void)::waitpid(pid_, &status, 0);
    ::close(done_[0]);
    ::close(done_[1]);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int done_[2] = {-1, -1};
  bool held_ = false;
};

}  // namespace glass_testing
