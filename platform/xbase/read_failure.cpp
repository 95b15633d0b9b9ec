#include "platform/xbase/read_failure.h"

#include <mutex>
#include <utility>

namespace xbase {

namespace {
std::mutex g_mutex;
std::optional<ReadFailure> g_failure;
int g_depth = 0;  // CommandStart objects alive
int g_aside = 0;  // ReadsAside objects alive
uint64_t g_noted = 0;
}  // namespace

std::optional<ReadFailure> CommandReadFailure() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_failure;
}

void NoteReadFailure(ReadFailure failure) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_failure = std::move(failure);
  if (g_aside == 0) ++g_noted;
}

uint64_t FailuresTold() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_noted;
}

void NoteWriteRefused() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_aside == 0) ++g_noted;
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

CommandStart::CommandStart(Nesting nesting) : apart_(nesting == kApart) {
  std::lock_guard<std::mutex> lock(g_mutex);
  outermost_ = g_depth++ == 0;
  if (!outermost_ || apart_) outer_ = std::move(g_failure);
  g_failure.reset();
}

CommandStart::~CommandStart() {
  std::lock_guard<std::mutex> lock(g_mutex);
  --g_depth;
  if (apart_) {
    g_failure = std::move(outer_);
  } else if (outermost_) {
    g_failure.reset();
  } else if (!g_failure) {
    g_failure = std::move(outer_);
  }
}

ReadsAside::ReadsAside() {
  std::lock_guard<std::mutex> lock(g_mutex);
  kept_ = std::move(g_failure);
  g_failure.reset();
  ++g_aside;
}

ReadsAside::~ReadsAside() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_failure = std::move(kept_);
  --g_aside;
}

}  // namespace xbase
