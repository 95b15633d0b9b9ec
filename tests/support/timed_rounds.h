#pragma once
// The rounds of a rule tried over and over on real disk writes, bounded by
// time: at least a floor of rounds, then more while the budget lasts, up to
// a ceiling. A quiet machine runs the ceiling, as a fixed count would; a
// disk kept busy by others (a CI host's, fsync taking a second) runs the
// floor and what fits, so the test keeps its verdict and its time.
//
//   for (glass_testing::TimedRounds rounds(20, 200); rounds.next();) {
//     SCOPED_TRACE(rounds.round());
//     ...
//   }
#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace glass_testing {

class TimedRounds {
 public:
  // Budgets of a few tens of seconds keep the slowest of them well inside
  // ctest's limit on a busy machine, with the test programs' other cases.
  static constexpr std::chrono::seconds kBudget{30};

  TimedRounds(int floor, int ceiling, std::chrono::steady_clock::duration budget = kBudget)
      : floor_(floor), ceiling_(ceiling < floor ? floor : ceiling), end_(std::chrono::steady_clock::now() + budget) {}
  // The rounds run are told in the test's result (its XML and the log).
  ~TimedRounds() {
    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
      ::testing::Test::RecordProperty("rounds", count_);
  }
  TimedRounds(const TimedRounds&) = delete;
  TimedRounds& operator=(const TimedRounds&) = delete;

  // Whether another round is to run; true counts it begun.
  bool next() {
    if (count_ >= ceiling_) return false;
    if (count_ >= floor_ && std::chrono::steady_clock::now() >= end_) return false;
    ++count_;
    return true;
  }
  // The round running, from 0.
  int round() const { return count_ - 1; }
  // The rounds begun so far.
  int count() const { return count_; }

 private:
  int floor_;
  int ceiling_;
  std::chrono::steady_clock::time_point end_;
  int count_ = 0;
};

}  // namespace glass_testing
