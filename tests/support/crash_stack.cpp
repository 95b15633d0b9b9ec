// Linked into every test program: a test that dies by a fault or an abort
// prints its stacks first, so that the log names the crash (gdb attached to
// the dying process gives every thread's; where gdb cannot be run, the
// failing thread's own frames). A test ended from outside (SIGTERM) names
// the process that sent the signal. Either way the process then dies by the
// same signal, as it would have. A signal another handler already takes is
// left to it: the sanitizers print the stack of a fault themselves.
//
// What runs in the handler is async-signal-safe: the debugger is found at
// start-up, and it is started by a bare fork and execve.
#include "tests/support/crash_stack.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

constexpr int kHandled[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM};
// gdb's attach and its walk of a large test program's debug information
// take seconds on a busy machine; past this the frames are printed alone.
constexpr int kDebuggerTenths = 1800;

char debugger[4096];  // empty: none
// The build folder above the program: the objects name their .dwo files
// relative to it, so gdb runs there. Empty: not found, gdb runs where the
// test does.
char buildFolder[4096];
char alternateStack[64 * 1024];
std::atomic<long> printing{0};  // the thread printing its stacks, 0 when none

void Say(const char* text) {
  for (size_t left = std::strlen(text); left > 0;) {
    const ssize_t n = ::write(2, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// n in decimal, in the end of digits; where it begins.
const char* Decimal(unsigned long n, char (&digits)[24]) {
  char* at = digits + sizeof digits;
  *--at = '\0';
  do {
    *--at = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return at;
}

void SayNumber(unsigned long n) {
  char digits[24];
  Say(Decimal(n, digits));
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "a signal";
  }
}

// The text of /proc/<pid>/<what> into text (NULs as spaces); its length.
size_t ReadProc(long pid, const char* what, char* text, size_t size) {
  char path[64] = "/proc/";
  char digits[24];
  std::strcat(path, Decimal(static_cast<unsigned long>(pid), digits));
  std::strcat(path, "/");
  std::strcat(path, what);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  size_t got = 0;
  for (ssize_t n; got + 1 < size && (n = ::read(fd, text + got, size - 1 - got)) > 0;) got += static_cast<size_t>(n);
  ::close(fd);
  for (size_t i = 0; i < got; ++i)
    if (text[i] == '\0' || text[i] == '\n') text[i] = ' ';
  text[got] = '\0';
  return got;
}

// " (command line), whose parent is N (command line)" of a process, as far
// as it is still there to read.
void SayProcess(long pid, int depth) {
  char text[1024];
  if (ReadProc(pid, "cmdline", text, sizeof text) == 0) {
    Say(", gone already");
    return;
  }
  Say(": ");
  Say(text);
  if (depth == 0) return;
  // stat: "pid (name) state ppid ...", the name may hold spaces and brackets.
  if (ReadProc(pid, "stat", text, sizeof text) == 0) return;
  const char* close = std::strrchr(text, ')');
  if (close == nullptr || close[1] == '\0' || close[2] == '\0') return;
  long parent = 0;
  for (const char* at = close + 4; *at >= '0' && *at <= '9'; ++at) parent = parent * 10 + (*at - '0');
  if (parent <= 0) return;
  Say("\n    whose parent is process ");
  SayNumber(static_cast<unsigned long>(parent));
  SayProcess(parent, depth - 1);
}

void SaySender(const siginfo_t* info) {
  if (info == nullptr || (info->si_code != SI_USER && info->si_code != SI_QUEUE && info->si_code != SI_TKILL)) {
    Say("  not sent by a process (the kernel's own)\n");
    return;
  }
  Say("  sent by process ");
  SayNumber(static_cast<unsigned long>(info->si_pid));
  Say(info->si_pid == ::getpid() ? " (this one)" : "");
  Say(" of user ");
  SayNumber(info->si_uid);
  SayProcess(info->si_pid, 2);
  Say("\n");
}

// gdb's stacks of every thread of this process; false when it could not
// give them.
bool DebuggerStacks() {
  if (debugger[0] == '\0') return false;
  char digits[24];
  const char* pid = Decimal(static_cast<unsigned long>(::getpid()), digits);
  const char* argv[] = {
      debugger, "-batch", "-nx", "-iex", "set debuginfod enabled off", "-p", pid, "-ex", "thread apply all bt",
      nullptr};
  // A machine that lets a process be traced only by its ancestors lets this
  // child trace it too.
  (void)::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  // A bare fork: no handlers of the library's fork run (a fault in the
  // allocator holds its locks), nor the sanitizers' vfork, which cannot run
  // on a signal's stack.
  const pid_t child = static_cast<pid_t>(::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0));
  if (child == 0) {
    ::dup2(2, 1);  // beside the test's own errors
    if (buildFolder[0] != '\0') (void)!::chdir(buildFolder);
    ::execve(debugger, const_cast<char* const*>(argv), environ);
    ::_exit(127);
  }
  if (child < 0) return false;
  for (int tenth = 0; tenth < kDebuggerTenths; ++tenth) {
    int status = 0;
    const pid_t got = ::waitpid(child, &status, WNOHANG);
    if (got == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (got < 0 && errno != EINTR) return false;
    const timespec pause{0, 100 * 1000 * 1000};
    (void)::nanosleep(&pause, nullptr);
  }
  ::kill(child, SIGKILL);
  (void)::waitpid(child, nullptr, 0);
  Say("  (gdb took too long: stopped)\n");
  return false;
}

void OwnFrames() {
  Say("  the failing thread's frames (addr2line -e <program> <+offset> names them):\n");
  void* frames[128];
  const int n = ::backtrace(frames, 128);
  ::backtrace_symbols_fd(frames, n, 2);
}

[[noreturn]] void DieBy(int sig) {
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  (void)::sigaction(sig, &plain, nullptr);
  // Delivered when the handler returns (or at once for a fault met again).
  (void)::raise(sig);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  (void)::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + sig);
}

void OnSignal(int sig, siginfo_t* info, void*) {
  const long self = ::syscall(SYS_gettid);
  long before = 0;
  if (!printing.compare_exchange_strong(before, self)) {
    if (before == self) DieBy(sig);  // a fault while printing: no second try
    // Another thread prints and then ends the process.
    for (;;) ::pause();
  }
  Say("\n*** The test program (process ");
  SayNumber(static_cast<unsigned long>(::getpid()));
  Say(") got ");
  Say(SignalName(sig));
  Say(" (signal ");
  SayNumber(static_cast<unsigned long>(sig));
  Say(")\n");
  // A fault or an abort another process sent is named as a SIGTERM is.
  const bool sent = info != nullptr && (info->si_code == SI_USER || info->si_code == SI_QUEUE);
  if (sig == SIGTERM || (sent && info->si_pid != ::getpid())) SaySender(info);
  if (sig != SIGTERM && !DebuggerStacks()) OwnFrames();
  Say("*** End of its stacks\n");
  DieBy(sig);
}

void FindDebugger() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr && *path != '\0' ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/gdb";
    if (end > start && candidate.size() < sizeof debugger && ::access(candidate.c_str(), X_OK) == 0) {
      std::memcpy(debugger, candidate.c_str(), candidate.size() + 1);
      return;
    }
    start = end + 1;
  }
}

void FindBuildFolder() {
  char program[sizeof buildFolder];
  const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (n <= 0) return;
  std::string folder(program, static_cast<size_t>(n));
  for (size_t slash; (slash = folder.rfind('/')) != std::string::npos && slash > 0;) {
    folder.resize(slash);
    if (::access((folder + "/CMakeCache.txt").c_str(), F_OK) == 0) {
      std::memcpy(buildFolder, folder.c_str(), folder.size() + 1);
      return;
    }
  }
}

bool Install() {
  FindDebugger();
  FindBuildFolder();
  // The unwinder is loaded on its first use: now, not inside a handler.
  void* frames[4];
  (void)::backtrace(frames, 4);
  // A stack overflow leaves the handler no stack but this one (the
  // sanitizers may have given the thread theirs).
  stack_t now{};
  if (::sigaltstack(nullptr, &now) == 0 && (now.ss_flags & SS_DISABLE) != 0) {
    stack_t mine{};
    mine.ss_sp = alternateStack;
    mine.ss_size = sizeof alternateStack;
    (void)::sigaltstack(&mine, nullptr);
  }
  for (int sig : kHandled) {
    struct sigaction taken {};
    if (::sigaction(sig, nullptr, &taken) != 0) continue;
    if ((taken.sa_flags & SA_SIGINFO) != 0 || taken.sa_handler != SIG_DFL) continue;  // another's
    struct sigaction mine {};
    mine.sa_sigaction = OnSignal;
    mine.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&mine.sa_mask);
    (void)::sigaction(sig, &mine, nullptr);
  }
  return true;
}

const bool kInstalled = Install();

}  // namespace

namespace glass_testing {

void SetCrashDebugger(const std::string& path) {
  if (path.size() >= sizeof debugger) return;
  std::memcpy(debugger, path.c_str(), path.size() + 1);
}

bool CrashStacksInstalled(int sig) {
  struct sigaction taken {};
  return kInstalled && ::sigaction(sig, nullptr, &taken) == 0 && (taken.sa_flags & SA_SIGINFO) != 0 &&
         taken.sa_sigaction == OnSignal;
}

}  // namespace glass_testing
