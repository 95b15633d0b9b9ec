/*
 * Takes, tests and releases byte-range locks through fcntl's open-file-description commands, and
 * whole-file share modes through flock. A lock belongs to the open file, not to a thread or
 * process, so a range is released through the open file that took it. The waiting form tries once,
 * then blocks in the kernel until the lock is granted or a timer signal aimed at its own thread
 * ends the wait.
 */
#include "platform/xbase/file_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace xbase {

namespace {
bool SetOfdLock(int fd, short type, uint64_t start, uint64_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required for OFD locks
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc == -1 && errno == EINTR);
  return rc == 0;
}
}  // namespace

bool TryLockRange(int fd, uint64_t start, uint64_t length, bool exclusive) {
  return SetOfdLock(fd, exclusive ? F_WRLCK : F_RDLCK, start, length);
}

// Asking about a write lock finds shared holders too. Locks taken through this same open file do
// not count, and a failed query reads as not held.
bool RangeHeldElsewhere(int fd, uint64_t start, uint64_t length) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;
  return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

namespace {
// The wait's bound: a timer of the waiting thread sends it a signal whose
// handler does nothing, so the blocked fcntl returns EINTR. Repeated after
// the end, in case the first signal came before the call blocked.
int WakeSignal() { return SIGRTMIN + 3; }

void Wake(int) {}

void InstallWake() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction sa {};
    sa.sa_handler = Wake;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: the wait must end
    sigaction(WakeSignal(), &sa, nullptr);
  });
}
}  // namespace

bool WaitLockRange(int fd, uint64_t start, uint64_t length, bool exclusive,
                   std::chrono::steady_clock::time_point until) {
  if (TryLockRange(fd, start, length, exclusive)) return true;
  const auto left = until - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return false;
  // The handler must be in place before the timer is armed: a real-time signal's default action
  // ends the process.
  InstallWake();
  struct sigevent ev {};
  ev.sigev_notify = SIGEV_THREAD_ID;
  ev.sigev_signo = WakeSignal();
#ifdef sigev_notify_thread_id
  ev.sigev_notify_thread_id = static_cast<pid_t>(syscall(SYS_gettid));
#else
  ev._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
#endif
  timer_t timer;
  if (timer_create(CLOCK_MONOTONIC, &ev, &timer) != 0) return false;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  struct itimerspec spec {};
  // left is above zero here; a zero it_value would leave the timer disarmed. 1.5 s becomes 1 s and
  // 500000000 ns.
  spec.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  spec.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  spec.it_interval.tv_nsec = 10'000'000;
  sigset_t wake, before;
  sigemptyset(&wake);
  sigaddset(&wake, WakeSignal());
  // In a thread that blocks the signal, the timer could not interrupt the wait.
  pthread_sigmask(SIG_UNBLOCK, &wake, &before);
  bool got = false;
  if (timer_settime(timer, 0, &spec, nullptr) == 0) {
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;
    for (;;) {
      if (fcntl(fd, F_OFD_SETLKW, &fl) == 0) {
        got = true;
        break;
      }
      // Other signals can interrupt the call early, so EINTR with time left goes round again.
      if (errno != EINTR || std::chrono::steady_clock::now() >= until) break;
    }
  }
  // Deleted while the signal is still unblocked, so that no later expiry stays pending under a
  // restored mask that blocks it.
  timer_delete(timer);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return got;
}

namespace {
thread_local std::chrono::milliseconds t_recordWait{0};
}  // namespace

// Scopes nest: with 500 ms outside and 0 inside, leaving the inner one brings 500 back. Destroy it
// on the thread that built it, innermost first.
RecordLockWait::RecordLockWait(std::chrono::milliseconds wait) : before_(t_recordWait) { t_recordWait = wait; }
RecordLockWait::~RecordLockWait() { t_recordWait = before_; }
std::chrono::milliseconds RecordLockWait::current() { return t_recordWait; }

void UnlockRange(int fd, uint64_t start, uint64_t length) { SetOfdLock(fd, F_UNLCK, start, length); }

bool TryShareMode(int fd, bool exclusive) {
  int rc;
  do {
    rc = flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (rc == -1 && errno == EINTR);
  return rc == 0;
}

}  // namespace xbase
