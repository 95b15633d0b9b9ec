#include "platform/xbase/flush_together.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/xbase/file_io.h"

namespace xbase {

namespace {

std::atomic<bool> g_observed{false};
std::mutex g_observerMutex;
std::shared_ptr<FlushObserver> g_observer;

Status FlushOne(const FlushTarget& t) {
  if (g_observed.load(std::memory_order_acquire)) {
    std::shared_ptr<FlushObserver> observer;
    {
      std::lock_guard<std::mutex> lock(g_observerMutex);
      observer = g_observer;
    }
    if (observer) (*observer)(t.file);
  }
  int rc;
  do {
    rc = t.folder ? ::fsync(t.fd) : ::fdatasync(t.fd);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? Status::Ok() : IoError("Cannot flush", t.file);
}

}  // namespace

Status FlushTogether(const std::vector<FlushTarget>& targets) {
  // One flush per file: two descriptors of one inode share its pages.
  std::vector<const FlushTarget*> files;
  std::vector<std::pair<dev_t, ino_t>> seen;
  files.reserve(targets.size());
  for (const FlushTarget& t : targets) {
    if (t.fd < 0) continue;
    struct stat st {};
    if (::fstat(t.fd, &st) == 0) {
      const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
      bool twice = false;
      for (const auto& s : seen) twice = twice || s == id;
      if (twice) continue;
      seen.push_back(id);
    }
    files.push_back(&t);
  }
  std::vector<Status> done(files.size());
  std::vector<std::thread> threads;
  threads.reserve(files.size());
  // The first file is flushed here; a thread that cannot be started leaves
  // its file to this thread too.
  std::vector<size_t> here;
  for (size_t i = 1; i < files.size(); ++i) {
    try {
      threads.emplace_back([&done, &files, i] { done[i] = FlushOne(*files[i]); });
    } catch (...) {
      here.push_back(i);
    }
  }
  if (!files.empty()) done[0] = FlushOne(*files[0]);
  for (size_t i : here) done[i] = FlushOne(*files[i]);
  for (std::thread& t : threads) t.join();
  for (const Status& s : done)
    if (!s.ok()) return s;
  return Status::Ok();
}

void SetFlushObserver(FlushObserver observer) {
  std::lock_guard<std::mutex> lock(g_observerMutex);
  g_observer = observer ? std::make_shared<FlushObserver>(std::move(observer)) : nullptr;
  g_observed = g_observer != nullptr;
}

}  // namespace xbase
