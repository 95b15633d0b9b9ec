// The logging ScopedChange: a refused lock is one line of the log file and
// nothing of the change stays; a saved change logs nothing.
#include <gtest/gtest.h>

#include "../helpers_fixture.h"
#include "helpers/pel3dll/web_record.h"

namespace {

using helpers_testing::LogCapture;
using helpers_testing::TempFolder;

TEST(WebScopedChange, ARefusalIsOneLogLineAndNothingStays) {
  TempFolder folder;
  LogCapture log(folder);
  helpers_testing::PauseWatch pauses;
  const std::string path = helpers_testing::MakeClients(folder);
  xbase::Table t, other;
  helpers_testing::Open(t, path);
  helpers_testing::Open(other, path);
  {
    pel3dll::WebScopedChange change;
    ASSERT_TRUE(change.put(t, change.lock(t, 1), "NAME", runtime::Value("saved")));
    ASSERT_TRUE(change.put(t, change.append(t), "NAME", runtime::Value("added")));
    ASSERT_TRUE(change.commit());
  }
  EXPECT_TRUE(log.lines().empty());
  ASSERT_TRUE(other.goTo(2) && other.lockRecord());
  {
    pel3dll::WebScopedChange change;
    ASSERT_TRUE(change.put(t, change.lock(t, 1), "NAME", runtime::Value("never")));
    EXPECT_EQ(change.lock(t, 2), 0u);
    EXPECT_FALSE(change.commit());
  }
  ASSERT_TRUE(other.unlock());
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Unable to Lock Record - File : CLIENTS: Record In Use"), std::string::npos) << lines[0];
  ASSERT_TRUE(other.goTo(1));
  EXPECT_EQ(runtime::Trim(other.fieldGet(other.fieldPos("NAME")).text()), "saved");
  EXPECT_EQ(other.recCount(), 4u);
  EXPECT_TRUE(t.lockedRecords().empty());
}

}  // namespace
