#include "platform/xbase/read_failure.h"

#include <mutex>
#include <utility>

namespace xbase {

namespace {
std::mutex g_mutex;
std::optional<ReadFailure> g_failure;
int g_depth = 0;  // CommandStart objects alive
}  // namespace

std::optional<ReadFailure> CommandReadFailure() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_failure;
}

void NoteReadFailure(ReadFailure failure) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_failure = std::move(failure);
}

bool IsFailedRead(const Status& status) {
  switch (status.code()) {
    case Code::kCorrupt:
    case Code::kIo:
    case Code::kLocked:
    case Code::kFailed:
      return true;
    default:
      return false;
  }
}

void ClearReadFailures() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_failure.reset();
}

CommandStart::CommandStart() {
  std::lock_guard<std::mutex> lock(g_mutex);
  outermost_ = g_depth++ == 0;
  if (!outermost_) outer_ = std::move(g_failure);
  g_failure.reset();
}

CommandStart::~CommandStart() {
  std::lock_guard<std::mutex> lock(g_mutex);
  --g_depth;
  if (outermost_) {
    g_failure.reset();
  } else if (!g_failure) {
    g_failure = std::move(outer_);
  }
}

ReadsAside::ReadsAside() {
  std::lock_guard<std::mutex> lock(g_mutex);
  kept_ = std::move(g_failure);
  g_failure.reset();
}

ReadsAside::~ReadsAside() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_failure = std::move(kept_);
}

}  // namespace xbase
