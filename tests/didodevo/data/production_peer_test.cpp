// Every production table made from its description: the engine's structure
// check holds, python3-dbf reads its columns and rows, and Perl's
// XBase::Index walks every tag as our engine does. Stock-size usage keys
// sort by date across years.
#include <gtest/gtest.h>

#include "didodevo/data/production/add_tables.h"
#include "didodevo/data/production/proditem.h"
#include "tests/didodevo/data/peer_tables.h"

namespace didodevo {
namespace {

namespace interop = xbase::interop;

TEST(ProductionTablesPeers, EachTableIsSoundAndReadByBothPeersInOurOrder) {
  const std::string missing = interop::PythonDbfMissing() + interop::PerlXbaseMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  peldll::TableRegistry registry;
  production::AddTables(registry);
  ASSERT_EQ(registry.all().size(), 16u);
  peer_tables::ExpectReadByPeers(registry);
}

// The usage of a stock size in time order: a day-first date key would put
// 02/01/2025 before 03/12/2024.
TEST(ProductionTables, StockSizeUsageSortsByDate) {
  testing::DataFolder folder;
  folder.Create(PRODITEM::Description());
  PRODITEM p;
  ASSERT_TRUE(p.isOpen());
  for (auto [y, m, d] : {std::tuple{2025, 1, 2}, std::tuple{2024, 12, 3}}) {
    ASSERT_TRUE(p.table().append());
    ASSERT_TRUE(p.fieldPut("ITEMCODE", 5.0) && p.fieldPut("DATEOUT", runtime::Date::FromYmd(y, m, d)));
    ASSERT_TRUE(p.table().commit().ok());
  }
  ASSERT_TRUE(p.setOrder("itemcode"));
  ASSERT_TRUE(p.goTop());
  EXPECT_EQ(p.fieldGet("DATEOUT").date(), runtime::Date::FromYmd(2024, 12, 3));
}

}  // namespace
}  // namespace didodevo
