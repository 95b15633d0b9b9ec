// Linked into every test program: each case begins as a user's command
// does, with no failed read of an earlier case standing against its
// commits (platform/xbase/read_failure.h).
#include <gtest/gtest.h>

#include "platform/xbase/read_failure.h"

namespace {

class CommandPerCase : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { xbase::ClearReadFailures(); }
};

const bool kCommandPerCase = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CommandPerCase);
  return true;
}();

}  // namespace
