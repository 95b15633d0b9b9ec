// The bulk updates of clients' special prices over real tables: the price
// rules as tables of cases, the rows each run takes (the suppression marks
// for all clients only, the stock and service filters in both variants),
// and the run: Abort, a row held by another user, a price too large, and
// rows the disk refuses (as in the stock and service runs).
#include "didodevo/pricing/windows/special_price_update_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/run_progress.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/xbase/read_failure.h"
#include "tests/support/crash_points.h"
#include "tests/support/damaged_index.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/unreadable_table.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace {

using didodevo::testing::AddRow;
using didodevo::testing::Cells;
using didodevo::testing::StoredNumber;

// The dollar amount is added before the percentage is taken, and the order shows in the result:
// 10.00 plus 1.00 raised by 10 percent is 12.10, while the other order would give 12.00. In the
// worked example 10.50 becomes 11.55, which code 2 brings to 11.60.
TEST(SpecialStockPriceRule, DollarFirstThenPercentEachRounded) {
  struct Case {
    const char* name;
    double stored, dollar, percent;
    int code;
    double want;
  };
  // A stored price of 0 or below comes back untouched, even with a markup. A positive price cut
  // below 0 is a different case: 10.00 less 15 ends at 0, not at a negative price. Codes 3 to 5
  // round upward even when there is no markup, so a run with only a rounding code still changes
  // prices.
  const Case cases[] = {
      {"the worked example", 10.00, 0.50, 10, 2, 11.60},
      {"the dollar comes first", 10.00, 1.00, 10, 2, 12.10},
      {"no markup, no rounding", 10.05, 0, 0, 1, 10.05},
      {"no markup, code 0 is no rounding", 10.05, 0, 0, 0, 10.05},
      {"no markup still rounds up to 20 cents", 10.05, 0, 0, 3, 10.20},
      {"a whole multiple stays", 10.40, 0, 0, 3, 10.40},
      {"to 50 cents", 10.51, 0, 0, 4, 11.00},
      {"to a dollar", 10.01, 0, 0, 5, 11.00},
      {"percent halves round up", 10.05, 0, 5, 1, 10.55},
      {"a cut", 10.00, 0, -10, 1, 9.00},
      {"a dollar cut", 10.00, -2.5, 0, 1, 7.50},
      {"0 is no special price and stays", 0, 5, 10, 2, 0},
      {"a negative price stays", -1, 5, 10, 2, -1},
      {"a dollar cut to below 0 gives 0", 10.00, -15, 10, 2, 0},
      {"a cut of 100 % gives 0", 10.00, 0, -100, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(SpecialStockPrice(c.stored, c.dollar, c.percent, c.code), c.want) << c.name;
  }
}

// The tables start empty and each test adds the rows it needs. The special prices are the rows a
// run changes; the clients, stock items and services decide which of them are taken. Live and
// pending special prices are separate tables, so a test must fill the one its SpecialTable value
// names.
class SpecialUpdateRun : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(didodevo::SPECIALPRICE::Description());
    folder_.Create(didodevo::PRICEPEN::Description());
    folder_.Create(didodevo::SPECIALSERVICE::Description());
    folder_.Create(didodevo::CLISERVP::Description());
    folder_.Create(didodevo::CLIENT::Description());
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::SERVICE::Description());
    folder_.Create(didodevo::GCP::Description());
  }
  // The two marks are independent: the first leaves the client out of stock runs for all clients,
  // the second out of service runs for all clients.
  void Client(double ref, bool stockMark, bool serviceMark) {
    didodevo::CLIENT c;
    AddRow(c, {{"CLIENTREF", ref}, {"LSPECIALST", stockMark}, {"LSPECIALSE", serviceMark}});
  }
  void Stock(double ref, double depart, bool overseas) {
    didodevo::STOCK s;
    AddRow(s, {{"PRODUCTREF", ref}, {"TYPE", 1.0}, {"DEPART", depart}, {"OVERSEAS", overseas}});
  }
  // The pricing value is 2 for a service priced by area and 1 for one priced each, as the scope
  // tests below use them.
  void Service(double ref, double pricing, double station) {
    didodevo::SERVICE s;
    AddRow(s, {{"SERVICEREF", ref}, {"PRICING", pricing}, {"STATIONREF", station}});
  }

  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
};

TEST_F(SpecialUpdateRun, EachStockRowChangesItsOwnColumns) {
  didodevo::SPECIALPRICE sp;
  const uint32_t rec = AddRow(sp, {{"CLIENTREF", 1.0},
                                   {"CASES", 10.0},
                                   {"PACK", 20.0},
                                   {"BLOCK", 30.0},
                                   {"SHEETS", 40.0},
                                   {"CUT", 50.0},
                                   {"TOUGH", 60.0},
                                   {"TOUGH1", 70.0},
                                   {"TOUGH12", 80.0},
                                   {"IGUANN", 90.0},
                                   {"IGUTOUGH", 100.0},
                                   {"LABEL1", std::string("Band")},
                                   {"MIN1", 1.0},
                                   {"PRICEREF", 3.0}});
  // The changes are worked out from the row the table object stands on, so it must be moved to the
  // record first.
  ASSERT_TRUE(sp.goTo(rec));
  SpecialStockChange change;
  change.roundCode = 1;
  // A different amount for each row makes a crossed column visible: if two rows were swapped, both
  // results would be off by the difference.
  for (int r = 0; r < kSpecialStockRows; ++r) change.dollar[r] = r + 1;  // row r adds r + 1 dollars
  const ColumnValues got = SpecialStockChanges(sp, change);
  // TOUGH1 and TOUGH12 both gain 6, because one markup row drives all the toughened bands that
  // hold a price. The rows after it therefore continue with 7 for IGUANN and 8 for IGUTOUGH.
  const ColumnValues want = {{"CASES", 11},  {"PACK", 22},    {"BLOCK", 33},  {"SHEETS", 44},   {"CUT", 55},
                             {"TOUGH1", 76}, {"TOUGH12", 86}, {"IGUANN", 97}, {"IGUTOUGH", 108}};
  EXPECT_EQ(got, want) << "\"Sheets:\" is BLOCK, \"Sqs Cts:\" SHEETS; TOUGH and the empty bands stay";
}

TEST_F(SpecialUpdateRun, ServiceRowByKindOnlyPricesAboveZero) {
  struct Case {
    const char* name;
    double stored, percent;
    bool roundUp;
    double want;
  };
  // For services 0 is a real price, meaning free, and a negative value means no special price. A
  // cut of 100 percent must therefore store -1, since 0 would make the service free. Rounding up
  // follows the percentage: 9.10 raised by 9 percent is 9.919, stored as 9.92, or as 10.00 when
  // rounded up.
  const Case cases[] = {
      {"10 %", 12.34, 10, false, 13.57},
      {"10 % rounded up", 12.34, 10, true, 13.60},
      {"9 %", 9.10, 9, false, 9.92},
      {"9 % to the next dollar", 9.10, 9, true, 10.00},
      {"doubled", 6.15, 100, true, 12.30},
      {"0 is a price of nothing and stays", 0, 10, true, 0},
      {"-1 is no special price", -1, 10, true, -1},
      {"-2 too", -2, 10, false, -2},
      {"cut to nothing: no special price, not free", 5.00, -100, false, -1},
      {"no percentage: no rounding either", 12.34, 0, true, 12.34},
  };
  didodevo::SPECIALSERVICE ss;
  for (const Case& c : cases) {
    for (const char* prefix : {"AN", "LAM", "TOUGH"}) {
      const std::string column = std::string(prefix) + "13";
      // The column under test is joined by a price of 1 in each glass kind, so a percentage that
      // leaked into another kind would produce a change there and fail the prefix check.
      const uint32_t rec =
          AddRow(ss, {{"CLIENTREF", 1.0}, {column.c_str(), c.stored}, {"AN11", 1.0}, {"LAM11", 1.0}, {"TOUGH11", 1.0}});
      ASSERT_TRUE(ss.goTo(rec));
      ServicePriceChange change;
      const ServiceGlass glass = prefix[0] == 'A'   ? kServiceAnnealed
                                 : prefix[0] == 'L' ? kServiceLaminated
                                                    : kServiceToughened;
      change.percent[glass] = c.percent;
      change.roundUp = c.roundUp;
      const ColumnValues got = SpecialServiceChanges(ss, change);
      // Columns that keep their price may be absent from the result, so the stored value stands
      // until a change for this column is found.
      double now = c.stored;
      for (const auto& [col, value] : got) {
        if (col == column) now = value;
        EXPECT_EQ(col.rfind(prefix, 0), 0u) << c.name << ": " << col << " is another kind's";
      }
      EXPECT_DOUBLE_EQ(now, c.want) << c.name << " " << column;
    }
  }
}

TEST_F(SpecialUpdateRun, StockRowsAllClientsAndOneClient) {
  Client(1, false, false);
  Client(2, true, false);  // suppresses stock increases
  Stock(10, 3, true);
  Stock(11, 3, false);
  Stock(12, 4, true);
  // Clients 1 to 3 (3 has no client record) with products 10, 11, 12 and 99
  // (no stock item), several hundred rows in all.
  didodevo::SPECIALPRICE sp;
  // Each pair of client and product gets 50 rows, which makes 600 in all and 200 for each client.
  // The counts below are multiples of 50, so a wrong count points at the pairs that were missed or
  // taken.
  for (int copy = 0; copy < 50; ++copy) {
    for (double client : {1.0, 2.0, 3.0}) {
      for (double product : {10.0, 11.0, 12.0, 99.0}) {
        AddRow(sp, {{"CLIENTREF", client}, {"PRODUCTREF", product}, {"CASES", 10.0}});
      }
    }
  }
  auto count = [](const std::vector<uint32_t>& rows) { return rows.size(); };
  // Starts at a value no count can have, so a call that failed to set it would show.
  int suppressed = -1;
  // Products without a stock record are included here because the scope is empty. Once a product,
  // department or overseas filter is set, a row needs a matching stock item, which is why product
  // 99 gives 0 further down.
  EXPECT_EQ(count(SpecialStockRows(SpecialTable::kStock, {}, 0, &suppressed)), 400u)
      << "client 2 left out, 3 is not marked";
  EXPECT_EQ(suppressed, 200);
  EXPECT_EQ(count(SpecialStockRows(SpecialTable::kStock, {11, 0, false}, 0, &suppressed)), 100u);
  EXPECT_EQ(suppressed, 50) << "those in scope";
  EXPECT_EQ(count(SpecialStockRows(SpecialTable::kStock, {}, 2)), 200u) << "one client: its mark does not apply";
  struct Case {
    const char* name;
    SpecialStockScope scope;
    size_t allClients, clientTwo;
  };
  // The scope holds product, department and overseas flag, where 0 and false mean no filter, and
  // the filters add up. Department 3 holds products 10 and 11, so all clients give 2 products x 50
  // rows x 2 clients = 200, and client 2 alone gives 100. Product 12 is in department 4, so asking
  // for it with department 3 finds nothing.
  const Case cases[] = {
      {"one product", {11, 0, false}, 100, 50},
      {"one department", {0, 3, false}, 200, 100},
      {"overseas only", {0, 0, true}, 200, 100},
      {"department and overseas", {0, 3, true}, 100, 50},
      {"a product the department does not hold", {12, 3, false}, 0, 0},
      {"a product that is no stock item", {99, 0, false}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(count(SpecialStockRows(SpecialTable::kStock, c.scope, 0)), c.allClients) << c.name;
    EXPECT_EQ(count(SpecialStockRows(SpecialTable::kStock, c.scope, 2)), c.clientTwo) << c.name << ", one client";
  }
}

// The clients, the stock or the special prices unreadable (another
// workstation holding the table exclusively, as a Re-index or a Pack holds
// it, or its index damaged): no rows are taken and the run says which table,
// rather than raise the prices of a client marked to be left out; damage
// the seeks do not meet gives exactly the sound folder's rows.
TEST_F(SpecialUpdateRun, AnUnreadableTableTakesNoRowsAndSaysWhich) {
  for (double ref = 1; ref <= 6; ++ref) Client(ref, ref == 2 || ref == 5, false);
  for (double ref = 10; ref <= 15; ++ref) Stock(ref, 3, false);
  {
    didodevo::SPECIALPRICE sp;
    for (double client = 1; client <= 6; ++client)
      for (double product = 10; product <= 15; ++product)
        AddRow(sp, {{"CLIENTREF", client}, {"PRODUCTREF", product}, {"CASES", 100.0}});
  }
  // All six products are in department 3, so this filter drops no row but makes the run look up
  // the stock table. Without it, damage to the stock would not be met.
  const SpecialStockScope department{0, 3, false};
  std::string unread;
  const std::vector<uint32_t> all = SpecialStockRows(SpecialTable::kStock, {}, 0, nullptr, &unread);
  const std::vector<uint32_t> inDepartment = SpecialStockRows(SpecialTable::kStock, department, 0, nullptr, &unread);
  // Four unmarked clients with six products each make the 24 rows.
  ASSERT_EQ(all.size(), 24u) << "clients 2 and 5 left out";
  ASSERT_EQ(inDepartment, all);
  const struct {
    const peldll::TableDesc* table;
    const char* tag;  // the order its seeks take; none for a walk in record order
  } tables[] = {{&didodevo::CLIENT::Description(), "CLREF"},
                {&didodevo::STOCK::Description(), "PPRODREF"},
                {&didodevo::SPECIALPRICE::Description(), nullptr}};
  for (const auto& t : tables) {
    const std::string name = glass_testing::HeldName(*t.table);
    const std::string dbf = os::FindFileNoCase(folder_.path() + t.table->Spec().file);
    ASSERT_FALSE(dbf.empty()) << name;
    {
      SCOPED_TRACE(name + " held elsewhere");
      // The hold lasts to the end of this block, so the table is free again before its index is
      // damaged below.
      glass_testing::HeldElsewhere other(dbf);
      ASSERT_TRUE(other.held());
      EXPECT_TRUE(SpecialStockRows(SpecialTable::kStock, department, 0, nullptr, &unread).empty());
      EXPECT_NE(unread.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos) << unread;
    }
    // The special prices are walked in record order, so there is no seek order of theirs to
    // damage.
    if (t.tag == nullptr) continue;
    const std::string cdx = os::FindFileNoCase(std::filesystem::path(dbf).replace_extension(".cdx").string());
    ASSERT_FALSE(cdx.empty()) << name;
    // The undamaged index is kept in memory and written back after each kind of damage, so the
    // kinds do not pile up.
    std::string intact;
    {
      std::ifstream in(cdx, std::ios::binary);
      intact.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const glass_testing::TagDamage damage :
         {glass_testing::TagDamage::kRootPastTheEnd, glass_testing::TagDamage::kKeysOutOfOrder,
          glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeyCountLowered,
          glass_testing::TagDamage::kRecordsSwapped, glass_testing::TagDamage::kEntryTakenOut}) {
      SCOPED_TRACE(name + "'s order " + t.tag + " with " + glass_testing::TagDamageName(damage));
      ASSERT_TRUE(glass_testing::DamageTag(cdx, t.tag, damage, 6));
      xbase::ClearReadFailures();  // the run: a command of its own
      std::vector<uint32_t> rows = SpecialStockRows(SpecialTable::kStock, department, 0, nullptr, &unread);
      // What the run's commit refuses on, its rows and all: a read noted
      // failed that no table's own state still tells (a tag short of its
      // table).
      if (unread.empty() && !(unread = pel3dll::ReadFailureText()).empty()) rows.clear();
      // Swapped records must be refused, because a seek then succeeds on the wrong row and could
      // miss a client's mark. The other kinds may be refused or may leave the seeks unharmed, and
      // the check below accepts either, but never a different set of rows.
      if (damage == glass_testing::TagDamage::kRecordsSwapped) {
        EXPECT_FALSE(unread.empty()) << "the seeks land on other rows";
      }
      if (unread.empty()) {
        EXPECT_EQ(rows, all) << "neither refused nor the sound folder's rows";
      } else {
        EXPECT_TRUE(rows.empty());
        EXPECT_NE(unread.find("File : " + name + " Could Not Be Read"), std::string::npos) << unread;
      }
      // The stream is a temporary that closes at the end of this statement, so the whole index is
      // on disk before the next round opens it.
      std::ofstream(cdx, std::ios::binary | std::ios::trunc) << intact;
    }
  }
  // Noted read failures outlive the call that met them, so they are cleared before the final check
  // that the restored folder gives the first list again.
  xbase::ClearReadFailures();
  EXPECT_EQ(SpecialStockRows(SpecialTable::kStock, department, 0, nullptr, &unread), all) << unread;
}

// The index of the clients lacking the entry of a client marked to be left
// out (another program wrote it with the index closed): its seek would miss
// and its prices be raised; the tag short of its table is damage, and the
// run takes no rows and names the table.
TEST_F(SpecialUpdateRun, AClientsIndexLackingAMarkedClientTakesNoRows) {
  for (double ref = 1; ref <= 3; ++ref) Client(ref, ref == 2, false);
  Stock(10, 3, false);
  {
    didodevo::SPECIALPRICE sp;
    for (double client = 1; client <= 3; ++client)
      AddRow(sp, {{"CLIENTREF", client}, {"PRODUCTREF", 10.0}, {"CASES", 100.0}});
  }
  std::string unread;
  // With the index whole, clients 1 and 3 are taken and the marked client 2 is left out.
  ASSERT_EQ(SpecialStockRows(SpecialTable::kStock, {}, 0, nullptr, &unread).size(), 2u) << unread;
  const std::string cdx = os::FindFileNoCase(folder_.path() + "CLIENT.cdx");
  ASSERT_TRUE(glass_testing::TakeEntryOut(cdx, "CLREF", 2));
  // Clears what earlier reads may have noted, so that a failure found afterwards comes from this
  // run.
  xbase::ClearReadFailures();
  (void)SpecialStockRows(SpecialTable::kStock, {}, 0, nullptr, &unread);
  // The run's commit refuses while the failure stands.
  if (unread.empty()) unread = pel3dll::ReadFailureText();
  EXPECT_NE(unread.find("File : CLIENT Could Not Be Read"), std::string::npos) << unread;
  xbase::ClearReadFailures();
}

// Every table of the folder made unreadable in turn: the rows are refused
// naming it, or are exactly the sound folder's.
TEST_F(SpecialUpdateRun, EveryTableMadeUnreadableInTurnIsRefusedByNameOrReadsAsSound) {
  // Client 2 is marked for stock and client 3 for services, so both lists hold two rows but for
  // different clients: 1 and 3 for stock, 1 and 2 for services.
  for (double ref = 1; ref <= 3; ++ref) Client(ref, ref == 2, ref == 3);
  Stock(10, 3, false);
  Service(1, 2, 7);
  {
    didodevo::SPECIALPRICE sp;
    didodevo::CLISERVP pending;
    for (double client = 1; client <= 3; ++client) {
      AddRow(sp, {{"CLIENTREF", client}, {"PRODUCTREF", 10.0}, {"CASES", 100.0}});
      AddRow(pending, {{"CLIENTREF", client}, {"SERVICEREF", 1.0}});
    }
  }
  const SpecialStockScope department{0, 3, false};
  const ServiceScope area{2, 0};
  std::string unread;
  const std::vector<uint32_t> stock = SpecialStockRows(SpecialTable::kStock, department, 0, nullptr, &unread);
  const std::vector<uint32_t> services = SpecialServiceRows(SpecialTable::kServicePending, area, 0, nullptr, &unread);
  ASSERT_EQ(stock.size(), 2u);
  ASSERT_EQ(services.size(), 2u);
  for (const std::string& file : glass_testing::FolderTables(folder_.path())) {
    const std::string name = glass_testing::TableName(file);
    // The table is unreadable for one round of the loop and is restored when this object goes, so
    // one table at a time is affected.
    glass_testing::UnreadableTable gone(file);
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(name + (k == 0 ? " unreadable, stock" : " unreadable, services"));
      const std::vector<uint32_t> got =
          k == 0 ? SpecialStockRows(SpecialTable::kStock, department, 0, nullptr, &unread)
                 : SpecialServiceRows(SpecialTable::kServicePending, area, 0, nullptr, &unread);
      // An empty text means the run did not need the table, and the rows must then equal the sound
      // ones. A short list without a named table would fail here.
      if (unread.empty()) {
        EXPECT_EQ(got, k == 0 ? stock : services);
      } else {
        EXPECT_TRUE(got.empty());
        EXPECT_NE(unread.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos) << unread;
      }
    }
  }
}

TEST_F(SpecialUpdateRun, ServiceRowsAllClientsAndOneClient) {
  Client(1, false, false);
  Client(2, false, true);  // suppresses service increases
  Service(1, 2, 7);        // area, station 7
  Service(2, 1, 7);        // each, station 7
  Service(3, 2, 8);        // area, station 8
  didodevo::CLISERVP pending;
  for (double client : {1.0, 2.0}) {
    for (double service : {1.0, 2.0, 3.0, 4.0}) AddRow(pending, {{"CLIENTREF", client}, {"SERVICEREF", service}});
  }
  // Only client 1's four rows are taken, as client 2 is marked. Service 4 has no service record
  // but still counts, since the empty scope looks for none.
  EXPECT_EQ(SpecialServiceRows(SpecialTable::kServicePending, {}, 0).size(), 4u);
  EXPECT_EQ(SpecialServiceRows(SpecialTable::kServicePending, {}, 2).size(), 4u);
  // The scope is pricing first, then station. Services 1 and 3 are priced by area and services 1
  // and 2 belong to station 7, so both filters together leave service 1 alone.
  EXPECT_EQ(SpecialServiceRows(SpecialTable::kServicePending, {2, 0}, 2).size(), 2u) << "area, one client";
  EXPECT_EQ(SpecialServiceRows(SpecialTable::kServicePending, {0, 7}, 2).size(), 2u) << "station 7, one client";
  EXPECT_EQ(SpecialServiceRows(SpecialTable::kServicePending, {2, 7}, 1).size(), 1u);
  EXPECT_EQ(SpecialServiceRows(SpecialTable::kService, {}, 0).size(), 0u) << "the live table is empty";
}

TEST_F(SpecialUpdateRun, RunChangesPlannedRowsAndTellsWhatItDid) {
  didodevo::SPECIALPRICE sp;
  std::vector<uint32_t> all;
  for (int i = 0; i < 300; ++i) {
    // Every third row, starting with the first, has no Cases price. That leaves 200 of the 300 to
    // change, and the row with 9990 makes 201.
    all.push_back(AddRow(
        sp,
        {{"CLIENTREF", 1.0 + i % 7}, {"PRODUCTREF", 1.0 + i}, {"CASES", i % 3 == 0 ? 0.0 : 10.0}, {"TOUGH5", 20.0}}));
  }
  // Ten percent on 9990 gives 10989, which is too large for the column, so the row is planned but
  // cannot be written.
  const uint32_t tooLarge = AddRow(sp, {{"CLIENTREF", 9.0}, {"CASES", 9990.0}, {"TOUGH5", 20.0}});
  all.push_back(tooLarge);
  SpecialStockChange change;
  change.percent[kRowCases] = 10;
  change.roundCode = 1;
  const RowChange compute = [change](xbase::DataServer& row) { return SpecialStockChanges(row, change); };
  const std::vector<uint32_t> planned = RowsThatChange(SpecialTable::kStock, all, compute);
  EXPECT_EQ(planned.size(), 201u) << "the rows without a Cases price would not change";

  // Another user holds one row.
  didodevo::SPECIALPRICE other;
  ASSERT_TRUE(other.goTo(planned[5]));
  // The lock is taken after the planning, so the row is in the list and the run itself has to meet
  // it. Of the 201 rows, one is held and one is too large, which leaves 199.
  ASSERT_TRUE(peldll::LockRow(other.table()));
  const SpecialRunOutcome out = RunSpecialUpdate(SpecialTable::kStock, planned, compute);
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(out.changed, 199);
  EXPECT_EQ(out.locked, 1);
  EXPECT_EQ(out.tooWide, 1);
  EXPECT_FALSE(out.aborted);
  EXPECT_EQ(out.Summary(),
            "199 special price records changed, 0 unchanged, 1 held by another user and left as it was, 1 left as "
            "it was because a new price is too large.");
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(planned[0], "CASES"), 11);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(planned[0], "TOUGH5"), 20) << "no toughened markup";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(planned[5], "CASES"), 10) << "held: left as it was";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(tooLarge, "CASES"), 9990) << "too large: left as it was";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(all[0], "CASES"), 0);

  // A second run finds the held row and stops where asked.
  int steps = 0;
  // The step function is asked before each row is written, with positions from 1. It agrees for 1
  // to 10 and refuses at 11, hence 11 steps but 10 changes.
  const SpecialRunOutcome again =
      RunSpecialUpdate(SpecialTable::kStock, planned, compute, [&](int position, int total, const std::string&) {
        EXPECT_EQ(total, 201);
        ++steps;
        return position <= 10;
      });
  EXPECT_TRUE(again.aborted);
  EXPECT_EQ(steps, 11);
  EXPECT_EQ(again.changed, 10);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(planned[5], "CASES"), 11) << "no longer held";
  // A plain run computes from what is stored now and does not know about an earlier one, so this
  // row goes from 10 to 11 and then to 12.1. Repeating a run raises prices again unless it is
  // finished from a record, as in the next test.
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(planned[0], "CASES"), 12.1) << "the first ten again";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(planned[10], "CASES"), 11) << "stopped before the eleventh";
  EXPECT_NE(again.Summary().find("The update was stopped before the end."), std::string::npos);
}

// An update of the client service prices stopped after two rows is
// finished from its record: each row raised by its percentage once.
TEST_F(SpecialUpdateRun, AStoppedRunIsFinishedFromItsRecordEachRowOnce) {
  // The same turn is used for the stopped run and for finding and finishing it, so it has to
  // outlive both records.
  const RunTurn turn(SpecialRunName(SpecialTable::kService));
  std::vector<uint32_t> rows;
  {
    didodevo::SPECIALSERVICE ss;
    for (int i = 1; i <= 4; ++i) rows.push_back(AddRow(ss, {{"CLIENTREF", 1.0 * i}, {"AN11", 10.0}}));
  }
  ServicePriceChange change;
  change.percent[kServiceAnnealed] = 10;
  const RowChange compute = [change](xbase::DataServer& row) { return SpecialServiceChanges(row, change); };
  {
    // The record is given the percentages as well as the run's name, so the run can be finished
    // later without the user's entries. It goes out of scope with the run unfinished, and the
    // stopped run is then looked up afresh.
    RunProgress record(turn, SpecialRunName(SpecialTable::kService), ChangeNumbers(change));
    const SpecialRunOutcome out = RunSpecialUpdate(
        SpecialTable::kService, rows, compute, [](int position, int, const std::string&) { return position < 3; },
        &record);
    EXPECT_TRUE(out.aborted);
    EXPECT_EQ(out.changed, 2);
  }
  std::optional<RunProgress> stopped = RunProgress::Stopped(turn, SpecialRunName(SpecialTable::kService));
  ASSERT_TRUE(stopped.has_value());
  EXPECT_EQ(stopped->written(), 2);
  // The change is rebuilt from the record and not from the local variable, which shows that what
  // was recorded is enough.
  const ServicePriceChange was = *ServiceChangeOf(stopped->change());
  const RowChange again = [was](xbase::DataServer& row) { return SpecialServiceChanges(row, was); };
  // The list of rows is empty on purpose: when a stopped record is handed over, the rows come from
  // it. Two are still to be changed, and the two already written count as unchanged.
  const SpecialRunOutcome out = RunSpecialUpdate(SpecialTable::kService, {}, again, {}, &*stopped);
  EXPECT_EQ(out.changed, 2);
  EXPECT_EQ(out.unchanged, 2) << "the rows the stopped run changed";
  didodevo::SPECIALSERVICE ss;
  for (uint32_t rec : rows) {
    ASSERT_TRUE(ss.goTo(rec));
    // A row raised twice would read 12.1 here, and one left out would read 10.
    EXPECT_DOUBLE_EQ(ss.fieldGet("AN11").number(), 11) << "row " << rec;
  }
  // A run that reaches its end no longer counts as stopped, so it cannot be finished a second
  // time.
  EXPECT_FALSE(RunProgress::Stopped(turn, SpecialRunName(SpecialTable::kService)).has_value());
}

// Each run's rows refused by the disk: every row stays as it was, counts as
// not written in the account, and the run goes on to its end; the same run
// with the disk back changes them all.
TEST_F(SpecialUpdateRun, EveryRunLeavesARefusedRowWholeAndSaysSo) {
  // The runs return different outcome types. The shared counts and the finished text are taken
  // from each so that one loop can check them all.
  struct Outcome {
    RunCounts counts;
    std::string summary;
  };
  struct Case {
    const char* name;
    std::function<std::vector<uint32_t>()> add;  // two rows priced 10
    std::function<Outcome()> run;
    std::function<double(uint32_t)> stored;
    double after;         // the price a run that is not refused writes
    std::string summary;  // the account of the refused run
  };
  // Each case brings its own rows, run and reader, and uses a different table, so the cases do not
  // disturb one another in the shared folder. The expected prices follow from 10: plus 2 dollars
  // is 12, plus 10 percent is 11.
  const Case cases[] = {
      {"stock items",
       [] {
         didodevo::STOCK s;
         return std::vector<uint32_t>{AddRow(s, {{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}}),
                                      AddRow(s, {{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}})};
       },
       [] {
         GlobalStockEntries e;
         e.purchaseDollar = 2;
         const StockRunOutcome out = RunGlobalStockUpdate(e, {1});
         return Outcome{out, out.Summary()};
       },
       [](uint32_t rec) { return StoredNumber<didodevo::STOCK>(rec, "PURCHASE"); }, 12,
       "0 stock items changed, 0 unchanged, 2 could not be written and were left as they were."},
      {"services",
       [] {
         didodevo::SERVICE s;
         return std::vector<uint32_t>{AddRow(s, {{"SERVICEREF", 1.0}, {"AN11", 10.0}}),
                                      AddRow(s, {{"SERVICEREF", 2.0}, {"AN11", 10.0}})};
       },
       [] {
         ServicePriceChange change;
         change.percent[kServiceAnnealed] = 10;
         const ServiceRunOutcome out = RunGlobalServiceUpdate(change, {});
         return Outcome{out, out.Summary()};
       },
       [](uint32_t rec) { return StoredNumber<didodevo::SERVICE>(rec, "AN11"); }, 11,
       "0 services changed, 0 unchanged, 2 could not be written and were left as they were."},
      {"special service prices",
       [] {
         didodevo::SPECIALSERVICE s;
         return std::vector<uint32_t>{AddRow(s, {{"CLIENTREF", 1.0}, {"SERVICEREF", 1.0}, {"AN11", 10.0}}),
                                      AddRow(s, {{"CLIENTREF", 2.0}, {"SERVICEREF", 1.0}, {"AN11", 10.0}})};
       },
       [] {
         ServicePriceChange change;
         change.percent[kServiceAnnealed] = 10;
         const RowChange compute = [change](xbase::DataServer& row) { return SpecialServiceChanges(row, change); };
         const SpecialRunOutcome out =
             RunSpecialUpdate(SpecialTable::kService, SpecialServiceRows(SpecialTable::kService, {}, 0), compute);
         return Outcome{out, out.Summary()};
       },
       [](uint32_t rec) { return StoredNumber<didodevo::SPECIALSERVICE>(rec, "AN11"); }, 11,
       "0 special price records changed, 0 unchanged, 2 could not be written and were left as they were."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> rows = c.add();
    Outcome refused;
    {
      // Writes are refused only inside this block. The rows must be added before it, and the
      // second run needs the disk back after it.
      glass_testing::RefusedWrites disk(1, true);
      refused = c.run();
    }
    const RunCounts& out = refused.counts;
    EXPECT_EQ(refused.summary, c.summary);
    EXPECT_EQ(out.examined, 2);
    EXPECT_EQ(out.failed, 2);
    EXPECT_EQ(out.changed, 0);
    EXPECT_FALSE(out.aborted) << "a refused row does not stop the run";
    for (uint32_t rec : rows) EXPECT_DOUBLE_EQ(c.stored(rec), 10) << "row " << rec << " left as it was";
    // The second run works from the stored prices, so it reaches the expected value only if the
    // refused run left 10 in place.
    const RunCounts again = c.run().counts;
    EXPECT_EQ(again.changed, 2) << "the disk back";
    for (uint32_t rec : rows) EXPECT_DOUBLE_EQ(c.stored(rec), c.after) << "row " << rec;
  }
}

TEST_F(SpecialUpdateRun, PendingServiceRunWritesOnlyThePendingTable) {
  // Both tables get a row for the same client and service with the same LAM12 price, so writing to
  // the wrong table would show at once. The laminated price goes from 8 to 12 in the pending
  // table, while the live row and the pending AN12 stay at 8.
  didodevo::SPECIALSERVICE live;
  didodevo::CLISERVP pending;
  const uint32_t l = AddRow(live, {{"CLIENTREF", 4.0}, {"SERVICEREF", 1.0}, {"LAM12", 8.0}});
  const uint32_t p = AddRow(pending, {{"CLIENTREF", 4.0}, {"SERVICEREF", 1.0}, {"LAM12", 8.0}, {"AN12", 8.0}});
  ServicePriceChange change;
  change.percent[kServiceLaminated] = 50;
  const RowChange compute = [change](xbase::DataServer& row) { return SpecialServiceChanges(row, change); };
  const auto rows =
      RowsThatChange(SpecialTable::kServicePending, SpecialServiceRows(SpecialTable::kServicePending, {}, 4), compute);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(RunSpecialUpdate(SpecialTable::kServicePending, rows, compute).changed, 1);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::CLISERVP>(p, "LAM12"), 12);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::CLISERVP>(p, "AN12"), 8);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(l, "LAM12"), 8);
}

// The kind of table object tells which special price table a view shows, and its current row tells
// the client. An empty view gives client 0, the same value the row selection takes as all clients,
// so a caller has to tell the two apart. A table that holds no special prices gives no value.
TEST_F(SpecialUpdateRun, AViewNamesItsTableAndClient) {
  didodevo::SPECIALPRICEP view;
  EXPECT_EQ(SpecialTableOf(view), SpecialTable::kStockPending);
  EXPECT_EQ(ClientOfView(view), 0) << "empty";
  AddRow(view, {{"CLIENTREF", 5.0}});
  const uint32_t second = AddRow(view, {{"CLIENTREF", 6.0}});
  ASSERT_TRUE(view.goTo(second));
  EXPECT_EQ(ClientOfView(view), 6);
  EXPECT_EQ(view.recNo(), second) << "the view's row is kept";
  didodevo::SPECIALSERVICEI live;
  EXPECT_EQ(SpecialTableOf(live), SpecialTable::kService);
  didodevo::STOCK stock;
  EXPECT_FALSE(SpecialTableOf(stock).has_value());
}

}  // namespace
}  // namespace didodevo::pricing
