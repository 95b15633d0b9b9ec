// A test program that dies by a fault or an abort says where first: gdb's
// stack of every thread, the failing function named, or without gdb the
// failing thread's own frames; one ended by SIGTERM names the process that
// sent it. Each still dies by its signal, so the run reports it as before.
// Under the sanitizers a fault is theirs: they print its stack and end the
// program with their own status.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/crash_stack.h"

namespace {

// Not null: the sanitizers' null check would tell the store before it faulted.
int* volatile nowhere = reinterpret_cast<int*>(64);

[[gnu::noinline]] void WriteThroughNowhere() { *nowhere = 1; }
[[gnu::noinline]] void AbortHere() { std::abort(); }

// Ended by sig, or by the sanitizers' own status where they take sig.
struct DiedOf {
  int sig;
  bool operator()(int status) const {
    if (WIFSIGNALED(status)) return WTERMSIG(status) == sig;
    return !glass_testing::CrashStacksInstalled(sig) && WIFEXITED(status) && WEXITSTATUS(status) != 0;
  }
};

TEST(CrashStack, AFaultNamesTheFunctionItHappenedIn) {
  EXPECT_EXIT(WriteThroughNowhere(), DiedOf{SIGSEGV}, "WriteThroughNowhere");
}

TEST(CrashStack, AnAbortPrintsEveryThreadsStackNamingItsFunction) {
  ASSERT_TRUE(glass_testing::CrashStacksInstalled(SIGABRT));
  EXPECT_EXIT(AbortHere(), DiedOf{SIGABRT}, "got SIGABRT(.|\n)*Thread 1 (.|\n)*AbortHere(.|\n)*End of its stacks");
}

TEST(CrashStack, WithoutTheDebuggerTheFailingThreadsFramesArePrinted) {
  EXPECT_EXIT(
      {
        glass_testing::SetCrashDebugger("/nonexistent/gdb");
        AbortHere();
      },
      DiedOf{SIGABRT}, "the failing thread's frames(.|\n)*\\(\\+0x[0-9a-f]+\\)");
}

// The sender stays until the test program is gone, so its command line
// can be read.
TEST(CrashStack, ATerminationNamesTheProcessThatSentIt) {
  ASSERT_TRUE(glass_testing::CrashStacksInstalled(SIGTERM));
  EXPECT_EXIT(
      {
        int gone[2];
        if (::pipe(gone) != 0) std::abort();
        const pid_t me = ::getpid();
        if (::fork() == 0) {
          ::close(gone[1]);
          ::kill(me, SIGTERM);
          char c;
          (void)!::read(gone[0], &c, 1);
          ::_exit(0);
        }
        for (;;) ::pause();
      },
      ::testing::KilledBySignal(SIGTERM),
      "got SIGTERM(.|\n)*sent by process [0-9]+ of user [0-9]+: [^\n]*glass_support_test");
}

}  // namespace
