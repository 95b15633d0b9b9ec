#include "platform/xbase/flush_together.h"

#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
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

// The threads flushes run on, kept for the process's life: a thread started
// for each flush waits behind every busy process for its first turn, a
// waiting one is woken at once. The caller works through its own flushes
// too, so none waits for a worker that has not yet run.
class FlushPool {
 public:
  static FlushPool& Get() {
    static const bool registered = [] {
      g_pool = new FlushPool;
      // A child of fork has none of the workers: it starts a pool of its
      // own (the parent's is left as it stood).
      ::pthread_atfork([] { Get().mutex_.lock(); }, [] { Get().mutex_.unlock(); }, [] { g_pool = new FlushPool; });
      return true;
    }();
    (void)registered;
    return *g_pool;
  }

  // Runs every target's flush into done[i], returning once all have ended.
  void run(const std::vector<const FlushTarget*>& files, std::vector<Status>* done) {
    Batch batch;
    batch.left = files.size();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (size_t i = 0; i < files.size(); ++i) queue_.push_back({files[i], &(*done)[i], &batch});
      // A worker for each flush beyond what waits already (none beyond the
      // first: this thread takes that one).
      size_t wanted = files.size() - 1;
      while (idle_ + starting_ < wanted && workers_ < kMaxWorkers) {
        try {
          std::thread([this] { work(); }).detach();
        } catch (...) {
          break;
        }
        ++workers_;
        ++starting_;
      }
      if (idle_ > 0) wake_.notify_all();
    }
    // This thread's share: whatever of its batch no worker has taken yet.
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      auto it = queue_.begin();
      while (it != queue_.end() && it->batch != &batch) ++it;
      if (it == queue_.end()) break;
      const Job job = *it;
      queue_.erase(it);
      lock.unlock();
      const Status s = FlushOne(*job.target);
      lock.lock();
      *job.out = s;
      --batch.left;
    }
    batch.done.wait(lock, [&] { return batch.left == 0; });
  }

 private:
  static constexpr size_t kMaxWorkers = 16;
  struct Batch {
    size_t left = 0;
    std::condition_variable done;
  };
  struct Job {
    const FlushTarget* target;
    Status* out;
    Batch* batch;
  };

  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    --starting_;
    while (true) {
      ++idle_;
      wake_.wait(lock, [&] { return !queue_.empty(); });
      --idle_;
      const Job job = queue_.front();
      queue_.pop_front();
      lock.unlock();
      const Status s = FlushOne(*job.target);
      lock.lock();
      *job.out = s;
      if (--job.batch->left == 0) job.batch->done.notify_all();
    }
  }

  static FlushPool* g_pool;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  size_t workers_ = 0, idle_ = 0, starting_ = 0;
};

FlushPool* FlushPool::g_pool = nullptr;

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
  if (files.size() == 1) {
    done[0] = FlushOne(*files[0]);
  } else if (files.size() > 1) {
    FlushPool::Get().run(files, &done);
  }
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
