// An older folder holds the NCR's client in 4 digits and a slot's order in
// 6, too few for 6-digit clients and 8-digit orders: the repair widens the
// columns keeping every row, and the wide values then fit; a value too wide
// for its column is refused, never written as stars.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "didodevo/data/production/ncr.h"
#include "didodevo/data/production/slots.h"
#include "helpers/pel3dll/paths.h"
#include "platform/xbase/table.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tools/setup/table_repair.h"

namespace didodevo::production {
namespace {

using runtime::Value;

TEST(ProductionTablesRepair, WidensTheNarrowKeyColumnsKeepingTheRows) {
  const struct {
    const char* name;
    const peldll::TableDesc& desc;
    const char* column;
    int older, wide;
    double kept, fits;
  } cases[] = {{"the NCR's client", NCR::Description(), "CLIENTREF", 4, 6, 9876, 123456},
               {"the slot's order", SLOTS::Description(), "ORDER", 6, 8, 654321, 12345678}};
  for (const auto& c : cases) {
    testing::DataFolder root;
    const std::string folder = root.path();
    xbase::TableSpec spec = c.desc.Spec();
    for (xbase::FieldSpec& f : spec.fields) {
      if (f.name == c.column) f.length = static_cast<uint8_t>(c.older);
    }
    const std::string path = folder + spec.file;
    ASSERT_TRUE(xbase::Table::Create(path, spec).ok()) << c.name;
    {
      xbase::Table t;
      ASSERT_TRUE(t.open(path, {.shared = false}).ok());
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut(c.column, Value(c.kept)));
      EXPECT_FALSE(t.fieldPut(c.column, Value(c.fits))) << c.name << ": too wide for the older column, refused";
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut(c.column, Value(c.kept - 1)));
      ASSERT_TRUE(t.commit().ok());
    }
    setup::RepairReport report;
    setup::RepairTable(path, c.desc, {}, &report);
    EXPECT_TRUE(report.notDone.empty()) << c.name << ": " << (report.notDone.empty() ? "" : report.notDone[0]);
    xbase::Table t;
    ASSERT_TRUE(t.open(path, {.shared = false}).ok()) << c.name;
    EXPECT_TRUE(t.checkStructure(c.desc.Spec()).ok()) << c.name;
    ASSERT_EQ(t.recCount(), 2u) << c.name;
    ASSERT_TRUE(t.goTo(1));
    EXPECT_EQ(t.fieldGet(c.column).number(), c.kept) << c.name;
    ASSERT_TRUE(t.goTo(2));
    EXPECT_EQ(t.fieldGet(c.column).number(), c.kept - 1) << c.name;
    ASSERT_TRUE(t.fieldPut(c.column, Value(c.fits))) << c.name;
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(t.fieldGet(c.column).number(), c.fits) << c.name;
    EXPECT_FALSE(t.fieldPut(c.column, Value(c.fits * 100))) << c.name << ": wider than the widened column";
  }
}

}  // namespace
}  // namespace didodevo::production
