#pragma once
// Crashes and refused writes at every write point of an operation: a child
// process killed at its Nth write (record, index page or memo), or the Nth
// write (and, when asked, every one after it) refused in this process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/xbase/change_journal.h"
#include "platform/xbase/write_hook.h"

namespace glass_testing {

enum class ChildEnd { kKilled, kFinished, kFailed };

// Forks a child that runs body with a write hook killing it at its nth
// write. kFinished when body returned true before that write, kFailed when
// it returned false (or the child ended otherwise).
inline ChildEnd RunKilledAt(int nth, const std::function<bool()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    auto count = std::make_shared<int>(0);
    xbase::SetWriteHook([count, nth](xbase::WriteKind, const std::string&) {
      if (++*count == nth) ::raise(SIGKILL);
      return xbase::Status::Ok();
    });
    const bool ok = body();
    ::_exit(ok ? 0 : 3);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return ChildEnd::kFailed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::kKilled;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::kFinished : ChildEnd::kFailed;
}

// Refuses the nth write of this process from now on (onward: that write and
// every later one) with an I/O failure, until destroyed.
class RefusedWrites {
 public:
  RefusedWrites(int nth, bool onward) : count_(std::make_shared<int>(0)) {
    auto count = count_;
    xbase::SetWriteHook([count, nth, onward](xbase::WriteKind, const std::string& file) {
      ++*count;
      if (*count == nth || (onward && *count > nth))
        return xbase::Status(xbase::Code::kIo, "Cannot write \"" + file + "\": refused by the test");
      return xbase::Status::Ok();
    });
  }
  ~RefusedWrites() { xbase::SetWriteHook({}); }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;
  // Writes tried so far (the refused ones included).
  int tried() const { return *count_; }

 private:
  std::shared_ptr<int> count_;
};

// The journals left in a data folder.
inline int JournalsIn(const std::string& dataFolder) {
  std::error_code ec;
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(xbase::JournalFolderOf(dataFolder), ec)) {
    (void)e;
    ++n;
  }
  return n;
}

}  // namespace glass_testing
