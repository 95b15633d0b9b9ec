#pragma once
// A machine kept busy by the test itself: threads that spin and threads that
// write and sync a file of their own, so that a rule is tried with its
// processes slowed and descheduled at any point, as on a loaded CI host.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace glass_testing {

class BusyMachine {
 public:
  // threads busy threads, every other one writing folder/busyN with an
  // fsync after each write (folder empty: all spin).
  explicit BusyMachine(int threads = 8, const std::string& folder = std::string()) {
    for (int i = 0; i < threads; ++i) {
      const std::string file = folder.empty() || i % 2 == 0 ? std::string() : folder + "/busy" + std::to_string(i);
      threads_.emplace_back([this, file] {
        const int fd = file.empty() ? -1 : ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        char block[4096] = {};
        volatile unsigned long spin = 0;
        while (!stop_.load(std::memory_order_relaxed)) {
          if (fd >= 0) {
            if (::pwrite(fd, block, sizeof block, 0) < 0) break;
            (void)::fsync(fd);
          } else {
            for (int k = 0; k < 100000; ++k) spin = spin + 1;
          }
        }
        if (fd >= 0) {
          ::close(fd);
          ::unlink(file.c_str());
        }
      });
    }
  }
  ~BusyMachine() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }
  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace glass_testing
