// The purchase-order units: read from the code table once, then kept.
#include "didodevo/app/settings/po_units.h"

#include <gtest/gtest.h>

#include "helpers/pel3dll/paths.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"
#include "tests/support/temp_folder.h"

namespace {

using runtime::Value;

// Gives the code table a "P/O UNITS" row, reads APOUNITS, rewrites the row with a third unit and
// reads again, expecting the first two. SetUnits looks for the title and locks the row it finds or
// appends a new one, so its second call changes the row the first one made. The data path must be
// set and the table created before SetUnits opens it.
void SetUnits(const std::vector<std::string>& units) {
  peldll::Tables t;
  ASSERT_TRUE(t.isOpen());
  bool found = false;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    if (runtime::AllTrim(t.fieldGet("TITLE").text()) == "P/O UNITS") {
      found = true;
      break;
    }
  }
  if (!found) {
    ASSERT_TRUE(t.table().append());
  }
  if (found) {
    ASSERT_TRUE(t.table().lockRecord());
  }
  ASSERT_TRUE(t.fieldPut("TITLE", Value("P/O UNITS")));
  ASSERT_TRUE(t.fieldPut("ELEMENTS", Value(static_cast<int>(units.size()))));
  for (size_t i = 0; i < units.size(); ++i) ASSERT_TRUE(t.fieldPut("A" + std::to_string(i + 1), Value(units[i])));
  ASSERT_TRUE(t.table().unlock());
}

TEST(APOUNITS, TheFirstListReadIsKeptForTheRun) {
  glass_testing::TempFolder folder;
  pel3dll::SetDataPath(folder.path() + "/");
  ASSERT_TRUE(xbase::Table::Create(folder.file("TABLES.DBF"), peldll::Tables::Description().Spec()).ok());
  SetUnits({"Each", "Metre"});
  const runtime::Array first = didodevo::APOUNITS();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(runtime::AllTrim(first[0].array()[0].text()), "Each");
  // Each element is a pair: the unit's text, then its place counted from 1, so Each carries 1 and
  // Metre 2.
  EXPECT_EQ(first[0].array()[1].number(), 1);
  EXPECT_EQ(runtime::AllTrim(first[1].array()[0].text()), "Metre");
  EXPECT_EQ(first[1].array()[1].number(), 2);
  SetUnits({"Each", "Metre", "Sheet"});
  EXPECT_EQ(didodevo::APOUNITS().size(), 2u) << "kept, not read again";
}

}  // namespace
