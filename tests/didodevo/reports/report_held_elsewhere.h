#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "peldll/reports/report_turn.h"

namespace glass_testing {

// Another workstation in the middle of a print of a report over the same
// report folder: a process of its own holds the work table's turn with its
// one row in the table, until it is let go.
class ReportHeldElsewhere {
 public:
  ReportHeldElsewhere(const std::string& file, const std::function<bool()>& fill) {
    int ready[2], go[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      char answer = 'n';
      {
        const peldll::ReportPrint print;
        if (peldll::TakeReportTurn(file) && fill()) answer = 'y';
        (void)!::write(ready[1], &answer, 1);
        char c;
        (void)!::read(go[0], &c, 1);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char answer = 'n';
    EXPECT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    holding_ = answer == 'y';
  }
  ~ReportHeldElsewhere() { Release(); }
  ReportHeldElsewhere(const ReportHeldElsewhere&) = delete;
  ReportHeldElsewhere& operator=(const ReportHeldElsewhere&) = delete;
  // The other workstation holds the turn with its row in the table.
  bool holding() const { return holding_; }
  // Ends the other print: its turn is free again.
  void Release() {
    if (pid_ <= 0) return;
    EXPECT_EQ(::write(go_, "g", 1), 1);
    ::close(go_);
    int status = 0;
    EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool holding_ = false;
};

}  // namespace glass_testing
