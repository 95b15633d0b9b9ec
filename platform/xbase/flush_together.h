#pragma once
// Flushing several files to the disk at once: the writes of every file are
// started together, then each is waited for, so a change of many tables
// waits for one stream of writes rather than one after another.
#include <functional>
#include <string>
#include <vector>

#include "platform/xbase/status.h"

namespace xbase {

struct FlushTarget {
  int fd = -1;          // negative: skipped
  std::string file;     // for the message
  bool folder = false;  // a folder: fsync, so its entries are durable
};

// fdatasync (a folder: fsync) of every target, their writes started
// together; a file open on several targets (the same device and inode) is
// flushed once. Returns once every flush has
// ended: ok when all were made durable, else the failure of the first
// target (in the given order) whose flush failed.
// fdatasync keeps a file's size and blocks durable with its data (an
// appended record reads back after a power cut); only times are left out.
Status FlushTogether(const std::vector<FlushTarget>& targets);

// fsync of a folder alone (its entries made durable), counted with the rest.
Status FlushFolder(const std::string& folder);

// The flushes (fdatasync or fsync) this process has waited on so far: a
// benchmark counts what each commit waits on.
uint64_t FlushesMade();
// The waits on the disk among them: the flushes of one FlushTogether
// overlap, and are waited on as one.
uint64_t FlushWaits();

// Tests only: runs (on the calling thread) before each flush FlushTogether
// makes, with the target's file. An empty function (the default) does
// nothing.
using FlushObserver = std::function<void(const std::string& file)>;
void SetFlushObserver(FlushObserver observer);

}  // namespace xbase
