#include "platform/xbase/write_hook.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace xbase {

namespace {
std::atomic<bool> g_armed{false};
std::atomic<WriteBarrier> g_barrier{nullptr};
std::atomic<RecordWriteNote> g_note{nullptr};
std::atomic<bool> g_hooked{false};
std::mutex g_hookMutex;
std::shared_ptr<WriteHook> g_hook;
thread_local bool t_ofNothing = false;
std::atomic<bool> g_openHooked{false};
std::shared_ptr<OpenHook> g_openHook;
std::atomic<bool> g_openWatched{false};
std::shared_ptr<OpenWatch> g_openWatch;

Status RunHook(WriteKind kind, const std::string& file) {
  if (!g_hooked.load(std::memory_order_acquire)) return Status::Ok();
  std::shared_ptr<WriteHook> hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hook = g_hook;
  }
  return hook ? (*hook)(kind, file) : Status::Ok();
}
}  // namespace

void SetWriteHook(WriteHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_hook = hook ? std::make_shared<WriteHook>(std::move(hook)) : nullptr;
  g_hooked = g_hook != nullptr;
}

void SetOpenHook(OpenHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_openHook = hook ? std::make_shared<OpenHook>(std::move(hook)) : nullptr;
  g_openHooked = g_openHook != nullptr;
}

void SetOpenWatch(OpenWatch watch) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_openWatch = watch ? std::make_shared<OpenWatch>(std::move(watch)) : nullptr;
  g_openWatched = g_openWatch != nullptr;
}

bool OpeningsWatched() {
  return g_openWatched.load(std::memory_order_acquire) || g_openHooked.load(std::memory_order_acquire);
}

Status BeforeOpen(const std::string& file, bool shared) {
  if (g_openWatched.load(std::memory_order_acquire)) {
    std::shared_ptr<OpenWatch> watch;
    {
      std::lock_guard<std::mutex> lock(g_hookMutex);
      watch = g_openWatch;
    }
    if (watch) {
      if (Status s = (*watch)(file, shared); !s.ok()) return s;
    }
  }
  if (!g_openHooked.load(std::memory_order_acquire)) return Status::Ok();
  std::shared_ptr<OpenHook> hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hook = g_openHook;
  }
  return hook ? (*hook)(file) : Status::Ok();
}

void SetWriteBarrier(WriteBarrier barrier) { g_barrier = barrier; }

void ArmWriteBarrier() { g_armed = true; }

void SetRecordWriteNote(RecordWriteNote note) { g_note = note; }

bool NoteRecordWrite(const std::string& file, uint32_t rec, std::string_view bytes, uint64_t at) {
  const RecordWriteNote note = g_note.load(std::memory_order_acquire);
  return note != nullptr && note(file, rec, bytes, at);
}

Status BeforeWrite(WriteKind kind, const std::string& file) {
  if (g_armed.load(std::memory_order_acquire)) {
    g_armed = false;
    if (WriteBarrier barrier = g_barrier.load(); barrier != nullptr) {
      Status s = barrier(kind, file);
      if (!s.ok()) {
        g_armed = true;
        return s;
      }
    }
  }
  return RunHook(kind, file);
}

Status BeforeWriteOfNothing(WriteKind kind, const std::string& file) {
  t_ofNothing = true;
  const Status s = RunHook(kind, file);
  t_ofNothing = false;
  return s;
}

bool WriteNamesNothing() { return t_ofNothing; }

}  // namespace xbase
