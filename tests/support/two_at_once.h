#pragma once
// Two workstations doing one act at the same moment: a process each,
// released together, each telling what it was told.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/fork_ready.h"

namespace glass_testing {

struct AtOnce {
  int done = 0;         // how many did the act
  std::string told[2];  // "done", or what the one refused was told
  int Refused() const { return told[0] == "done" ? 1 : 0; }
};

// act(i) runs in the child for workstation i and returns "" when it did the
// act, else what it was told; folder holds the children's answers.
inline AtOnce TwoAtOnce(const std::string& folder, const std::function<std::string(int)>& act) {
  AtOnce r;
  int go[2];
  EXPECT_EQ(::pipe(go), 0);
  pid_t pids[2] = {-1, -1};
  std::string out[2];
  for (int i = 0; i < 2; ++i) {
    out[i] = folder + "/told" + std::to_string(i);
    ForkReady();
    pids[i] = ::fork();
    EXPECT_GE(pids[i], 0);
    if (pids[i] == 0) {
      char c;
      (void)::read(go[0], &c, 1);
      const std::string told = act(i);
      std::ofstream(out[i]) << (told.empty() ? "done" : told);
      ::_exit(told.empty() ? 0 : 1);
    }
  }
  EXPECT_EQ(::write(go[1], "gg", 2), 2);
  for (pid_t pid : pids) {
    int status = 0;
    if (pid < 0) continue;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    r.done += WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ::close(go[0]);
  ::close(go[1]);
  for (int i = 0; i < 2; ++i) std::getline(std::ifstream(out[i]), r.told[i]);
  return r;
}

}  // namespace glass_testing
