#include "platform/xbase/read_failure.h"

#include "platform/xbase/thread_command.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace xbase {

namespace detail {
std::atomic<uint64_t> commandsBegun{0};
}  // namespace detail

struct OwnCommand {
  std::optional<ReadFailure> failure;
  int depth = 0;
};

namespace {
std::mutex g_mutex;
std::optional<ReadFailure> g_failure;
int g_depth = 0;  // CommandStart objects alive
int g_aside = 0;  // ReadsAside objects alive
uint64_t g_noted = 0;

// The holders of unchecked rows, with the thread whose seeks made them;
// never destroyed, as a table closed at the process's exit lets go of its own.
std::mutex g_heldMutex;
using Held = std::vector<std::pair<UncheckedRows*, std::thread::id>>;
Held& TheHeld() {
  static Held* held = new Held;
  return *held;
}

// A thread's command of its own (ThreadCommand), when it has one.
thread_local OwnCommand* t_own = nullptr;

// What stands, and the commands begun, for the calling thread: its own
// command's, else the process's. REQUIRES: g_mutex held.
std::optional<ReadFailure>& Standing() { return t_own ? t_own->failure : g_failure; }
int& Depth() { return t_own ? t_own->depth : g_depth; }

}  // namespace

void HoldUnchecked(UncheckedRows* rows) {
  std::lock_guard<std::mutex> lock(g_heldMutex);
  TheHeld().emplace_back(rows, std::this_thread::get_id());
}

void LetGoUnchecked(UncheckedRows* rows) {
  std::lock_guard<std::mutex> lock(g_heldMutex);
  std::erase_if(TheHeld(), [rows](const auto& h) { return h.first == rows; });
}

void CheckUncheckedRows() {
  std::vector<UncheckedRows*> mine;
  {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    const Held& held = TheHeld();
    if (held.empty()) return;
    const std::thread::id self = std::this_thread::get_id();
    for (const auto& [rows, thread] : held)
      if (thread == self) mine.push_back(rows);
  }
  // Checked outside the lock, as a check notes its failure: the tables are
  // this thread's, which no other uses meanwhile.
  for (UncheckedRows* rows : mine) rows->checkUnchecked();
}

std::optional<ReadFailure> CommandReadFailure() {
  CheckUncheckedRows();
  std::lock_guard<std::mutex> lock(g_mutex);
  return Standing();
}

void NoteReadFailure(ReadFailure failure) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Standing() = std::move(failure);
  if (g_aside == 0) ++g_noted;
}

uint64_t FailuresTold() {
  CheckUncheckedRows();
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
  detail::commandsBegun.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(g_mutex);
  Standing().reset();
}

CommandStart::CommandStart(Nesting nesting) : apart_(nesting == kApart) {
  CheckUncheckedRows();  // the outer command's
  detail::commandsBegun.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(g_mutex);
  outermost_ = Depth()++ == 0;
  if (!outermost_ || apart_) outer_ = std::move(Standing());
  Standing().reset();
}

CommandStart::~CommandStart() {
  CheckUncheckedRows();  // this command's
  std::lock_guard<std::mutex> lock(g_mutex);
  --Depth();
  if (apart_) {
    Standing() = std::move(outer_);
  } else if (outermost_) {
    Standing().reset();
  } else if (!Standing()) {
    Standing() = std::move(outer_);
  }
}

ReadsAside::ReadsAside() {
  CheckUncheckedRows();  // the command's
  std::lock_guard<std::mutex> lock(g_mutex);
  kept_ = std::move(Standing());
  Standing().reset();
  ++g_aside;
}

ReadsAside::~ReadsAside() {
  CheckUncheckedRows();  // the reads' own
  std::lock_guard<std::mutex> lock(g_mutex);
  Standing() = std::move(kept_);
  --g_aside;
}

ThreadCommand::ThreadCommand(std::optional<ReadFailure> standing) {
  own_ = new OwnCommand{std::move(standing), 0};
  outer_ = t_own;
  t_own = own_;
}

ThreadCommand::~ThreadCommand() {
  CheckUncheckedRows();  // this thread's own
  t_own = outer_;
  delete own_;
}

}  // namespace xbase
