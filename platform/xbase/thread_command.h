#pragma once
// A worker thread's command of its own (platform/xbase/read_failure.h).
#include <optional>

#include "platform/xbase/read_failure.h"

namespace xbase {

// A worker thread's command of its own, for as long as the object lives on
// that thread (made first thing in the thread): what the thread asks
// (CommandReadFailure, and so the output door and the HTTP and mail
// clients beneath it) and notes is its own, not that of whatever command
// the program's thread runs meanwhile (a window's next command, a timer's
// tick). It begins with standing: what stood for the command that began
// the work, read on that thread as it handed the work over, so a worker
// sends nothing its command gathered beside a read that failed either.
// A worker of a command's own reads (a scan's pool, joined before the
// command goes on) has none: its failures are the command's.
struct OwnCommand;
class ThreadCommand {
 public:
  explicit ThreadCommand(std::optional<ReadFailure> standing);
  ~ThreadCommand();
  ThreadCommand(const ThreadCommand&) = delete;
  ThreadCommand& operator=(const ThreadCommand&) = delete;

 private:
  OwnCommand* own_ = nullptr;
  OwnCommand* outer_ = nullptr;
};

}  // namespace xbase
