#pragma once
// Flushing several files to the disk at once: each file's fdatasync runs on
// a thread of its own and all are waited for together, so a change of many
// tables waits about as long as its slowest file rather than their sum.
#include <string>
#include <vector>

#include "platform/xbase/status.h"

namespace xbase {

struct FlushTarget {
  int fd = -1;       // negative: skipped
  std::string file;  // for the message
};

// fdatasync of every target, side by side; a file open on several targets
// (the same device and inode) is flushed once. Returns once every flush has
// ended: ok when all were made durable, else the failure of the first
// target (in the given order) whose flush failed.
// fdatasync keeps a file's size and blocks durable with its data (an
// appended record reads back after a power cut); only times are left out.
Status FlushTogether(const std::vector<FlushTarget>& targets);

// How many fdatasync calls FlushTogether has issued in this process (for
// tests of what a commit flushes).
long FlushCount();

}  // namespace xbase
