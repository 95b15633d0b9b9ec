#pragma once
// Another workstation holding a table's index locked, as one writing its
// keys holds it: a process of its own that takes the index's write lock and
// keeps it until the guard goes, so that every wait for it here runs out.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/xbase/file_lock.h"

namespace glass_testing {

class IndexHeldElsewhere {
 public:
  // cdx: the index file's path. queued: the other waits its turn for the
  // lock and takes it as soon as it is let go (held() then says it is
  // waiting), so that this process's next wait for it runs out.
  explicit IndexHeldElsewhere(const std::string& cdx, bool queued = false) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(got_), 0);
    EXPECT_EQ(::pipe(done_), 0);
    std::fflush(nullptr);
    pid_ = ::fork();
    EXPECT_GE(pid_, 0);
    if (pid_ == 0) {
      const int fd = ::open(cdx.c_str(), O_RDWR | O_CLOEXEC);
      char c = 'n';
      if (fd >= 0 && queued) {
        c = 'y';
        (void)!::write(ready[1], &c, 1);
        (void)xbase::WaitLockRange(fd, xbase::kIndexLockOffset, 1, true,
                                   std::chrono::steady_clock::now() + std::chrono::minutes(5));
        (void)!::write(got_[1], &c, 1);
      } else {
        c = fd >= 0 && xbase::TryLockRange(fd, xbase::kIndexLockOffset, 1, true) ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
      }
      (void)!::read(done_[0], &c, 1);
      ::_exit(0);
    }
    char c = 'n';
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    held_ = c == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
    if (queued && held_) WaitUntilQueued(cdx);
  }
  ~IndexHeldElsewhere() {
    if (pid_ <= 0) return;
    // Ended outright: one still waiting its turn lets go of nothing here.
    (void)::kill(pid_, SIGKILL);
    int status = 0;
    (void)::waitpid(pid_, &status, 0);
    for (int fd : {done_[0], done_[1], got_[0], got_[1]}) ::close(fd);
  }
  IndexHeldElsewhere(const IndexHeldElsewhere&) = delete;
  IndexHeldElsewhere& operator=(const IndexHeldElsewhere&) = delete;

  bool held() const { return held_; }

 private:
  // Until the other has the lock, or the kernel shows its request waiting
  // on the file (/proc/locks marks a waiter "->"), so that the lock goes to
  // it the moment it is let go here.
  void WaitUntilQueued(const std::string& cdx) const {
    struct stat st {};
    if (::stat(cdx.c_str(), &st) != 0) return;
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    for (int polls = 0; polls < 100000; ++polls) {
      struct pollfd got {
        got_[0], POLLIN, 0
      };
      if (::poll(&got, 1, 0) == 1) return;
      std::ifstream locks("/proc/locks");
      for (std::string line; std::getline(locks, line);)
        if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return;
      ::usleep(1000);
    }
  }

  pid_t pid_ = -1;
  int done_[2] = {-1, -1};
  int got_[2] = {-1, -1};
  bool held_ = false;
};

}  // namespace glass_testing
