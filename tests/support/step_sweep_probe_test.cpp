// The failed-read sweep's own check (tests/support/step_sweep.py --probe):
// a command that goes around the rule, reading aside from the command so
// that what fails there is never noted, and committing what it counted.
// The sweep must find every variant it makes of this case at fault. Run
// plainly, the case is sound.
#include <gtest/gtest.h>

#include <string>

#include "helpers/pel3dll/scoped_change.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/table.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(StepSweepProbe, ACountReadAsideIsCommittedWhateverTheReadMet) {
  glass_testing::TempFolder folder;
  const xbase::TableSpec rows{"ROWS.DBF", {{"NAME", 'C', 10, 0}}, {{"", {{"NAME", "NAME", "", false, false}}}}};
  const xbase::TableSpec counts{"COUNTS.DBF", {{"SEEN", 'N', 5, 0}}, {}};
  ASSERT_TRUE(xbase::Table::Create(folder.file(rows.file), rows).ok());
  ASSERT_TRUE(xbase::Table::Create(folder.file(counts.file), counts).ok());
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(folder.file(rows.file), {.shared = false}).ok());
    for (const char* name : {"ALDER", "BIRCH", "CEDAR", "DAPHNE", "ELM", "FIR"}) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("NAME", runtime::Value(name)));
    }
    ASSERT_TRUE(t.commit().ok());
  }
  // The command: a count taken aside from it, then written.
  int seen = 0;
  {
    const xbase::ReadsAside aside;
    xbase::Table t;
    if (t.open(folder.file(rows.file)).ok() && t.setOrder("NAME"))
      for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
        const std::string name = t.fieldGet("NAME").text();
        if (!name.empty() && name[0] != ' ') ++seen;
      }
  }
  xbase::Table out;
  ASSERT_TRUE(out.open(folder.file(counts.file)).ok());
  ASSERT_TRUE(out.append());
  ASSERT_TRUE(out.fieldPut("SEEN", runtime::Value(seen)));
  ASSERT_TRUE(out.commit().ok());
  pel3dll::ObserveCommitted({{out.path(), out.recNo(), "", true}});
  EXPECT_EQ(seen, 6);
}

}  // namespace
