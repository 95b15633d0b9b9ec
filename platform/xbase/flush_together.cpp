#include "platform/xbase/flush_together.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/xbase/file_io.h"

namespace xbase {

namespace {

std::atomic<bool> g_observed{false};
std::atomic<uint64_t> g_flushes{0};
std::atomic<uint64_t> g_waits{0};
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
  g_flushes.fetch_add(1, std::memory_order_relaxed);
  int rc;
  do {
    rc = t.folder ? ::fsync(t.fd) : ::fdatasync(t.fd);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? Status::Ok() : IoError("Cannot flush", t.file);
}

// Every file's dirty pages sent to the disk at once, then each waited for
// in turn: the writes overlap, so the later waits find their pages already
// written. No thread is started: a process that ever ran a second thread
// can keep its record locks a moment past its death (a killed workstation's
// appended row would read as still being written).
void FlushSideBySide(const std::vector<const FlushTarget*>& files, std::vector<Status>* done) {
  for (const FlushTarget* t : files)
    if (!t->folder) (void)::sync_file_range(t->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  for (size_t i = 0; i < files.size(); ++i) (*done)[i] = FlushOne(*files[i]);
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
  if (!files.empty()) g_waits.fetch_add(1, std::memory_order_relaxed);
  if (files.size() == 1) {
    done[0] = FlushOne(*files[0]);
  } else if (files.size() > 1) {
    FlushSideBySide(files, &done);
  }
  for (const Status& s : done)
    if (!s.ok()) return s;
  return Status::Ok();
}

Status FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return IoError("Cannot open", folder);
  g_flushes.fetch_add(1, std::memory_order_relaxed);
  g_waits.fetch_add(1, std::memory_order_relaxed);
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  ::close(fd);
  return rc == 0 ? Status::Ok() : IoError("Cannot flush", folder);
}

uint64_t FlushesMade() { return g_flushes.load(std::memory_order_relaxed); }

uint64_t FlushWaits() { return g_waits.load(std::memory_order_relaxed); }

void SetFlushObserver(FlushObserver observer) {
  std::lock_guard<std::mutex> lock(g_observerMutex);
  g_observer = observer ? std::make_shared<FlushObserver>(std::move(observer)) : nullptr;
  g_observed = g_observer != nullptr;
}

}  // namespace xbase
