// Long runs of appends keep an object's lock list to what the contract
// says: each append(releaseLocks) releases the object's earlier record
// locks, in shared and in exclusive mode alike. (A list that grows by one
// per append also makes every later append scan it: bulk loads turn
// quadratic.)
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/platform/xbase/table_test_util.h"

namespace xbase {
namespace stress_lock_bookkeeping_test {

struct ModeCase {
  const char* name;
  bool shared;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class AppendLocks : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AppendLocks, OnlyTheNewestRecordStaysLocked) {
  testing::TempDir dir;
  TableSpec spec;
  spec.fields = {testing::F("N", 'N', 6)};
  const std::string path = dir.file("locks.dbf");
  ASSERT_TRUE(Table::Create(path, spec).ok());
  Table t;
  OpenOptions o;
  o.shared = GetParam().shared;
  ASSERT_TRUE(t.open(path, o).ok()) << t.status().message();
  for (int i = 1; i <= 500; ++i) {
    ASSERT_TRUE(t.append()) << t.status().message();
    ASSERT_TRUE(t.fieldPut("N", i));
    ASSERT_TRUE(t.commit().ok());
  }
  EXPECT_EQ(t.lockedRecords(), std::vector<uint32_t>{500});
  EXPECT_FALSE(t.recordLocked(1));
  ASSERT_TRUE(t.unlock());
  EXPECT_TRUE(t.lockedRecords().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, AppendLocks, ::testing::Values(ModeCase{"Shared", true}, ModeCase{"Exclusive", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace stress_lock_bookkeeping_test
}  // namespace xbase
