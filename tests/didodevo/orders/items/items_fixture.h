/*
 * Builds a small priced world in a temporary folder and gives item tests short ways to add to it,
 * save to it and read it back. SetUp makes the empty tables first and then fills them, so a test
 * starts with client 7, three stocks, three stations and four services. A test then adds an order,
 * passes rows to Save, and reads the outcome through helpers that open tables of their own, so
 * they see what was stored and not what a form still holds. Save and FreshTotals share one set of
 * rates, which lets an order's stored totals be compared with a new calculation.
 */
#pragma once
// A data folder for the item writer: the order, item, service line, client,
// stock, service, special price, template-line service, stream, station,
// lock-out, history and settings tables made from their descriptions, with
// helpers that add the records a case needs and re-total an order afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "didodevo/orders/invoice_balance.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/item_writer.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/support/another_workstation.h"

namespace items_testing {

using Cells = std::vector<std::pair<std::string, runtime::Value>>;

// A value that isn't a number, such as text, reads as 0, so an expected 0 does not prove that the
// column was ever written.
inline double Num(xbase::DataServer& s, const std::string& column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// Appends one record through a table object of its own. The assertions leave only this helper, so
// a caller carries on after a failure; the column name in the message tells which cell was
// refused.
template <class T>
void AddRow(const Cells& cells) {
  T t;
  ASSERT_TRUE(t.table().append());
  for (const auto& [column, value] : cells) ASSERT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(t.table().commit().ok());
}

// Puts cells into the one settings record of T.
template <class T>
void SetSettings(const Cells& cells) {
  T t;
  ASSERT_TRUE(t.goTop());
  // The record is locked before its cells are put, and let go only after the commit, so other
  // users of the table find the finished settings.
  ASSERT_TRUE(pel3dll::TryLock(t, pel3dll::LockKind::kRecord, false));
  for (const auto& [column, value] : cells) ASSERT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(t.table().commit().ok());
  (void)pel3dll::ReleaseTable(t, 0);
}

// Save and FreshTotals must use the same rates, or a correctly saved order would differ from its
// re-total.
inline const didodevo::orders::OrderRates kRates{10, {50, 0, 0, 0}};

// The googletest fixture for item cases. Each test gets a new object, and with it its own folder_
// and starting records, so nothing saved in one test reaches the next.
class ItemsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty pause lets a test that meets a held record go through its retries without waiting.
    pel3dll::SetLockPause([](int) {});
    for (const peldll::TableDesc* d :
         {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(), &didodevo::DELSERV::Description(),
          &didodevo::CLIENT::Description(), &didodevo::DATES::Description(), &didodevo::HISTORY::Description(),
          &didodevo::GCP::Description(), &didodevo::GLASS::Description(), &didodevo::STOCK::Description(),
          &didodevo::SERVICE::Description(), &didodevo::SPECIALSERVICE::Description(),
          &didodevo::SPECIALPRICE::Description(), &didodevo::DELSERVSTOCK::Description(),
          &didodevo::PSTREAM::Description(), &didodevo::STATION::Description()})
      folder_.Create(*d);
    AddRow<didodevo::GLASS>({{"SWID1", 5.0}, {"SWID2", 8.0}, {"SWID3", 12.0}, {"SWID4", 19.0}});
    // The one GCP record. Its DELREF of 5000 is what Counter returns until a save moves it.
    AddRow<didodevo::GCP>({{"DELREF", 5000.0}, {"DEFTOUGHS", 12.0}, {"DEFDESPS", 50.0}});
    AddRow<didodevo::CLIENT>({{"CLIENTREF", 7.0}, {"SEARCHNAME", std::string("CLIENT 7")}, {"LIMIT", 100000.0}});
    // Stock 1 float 6 mm (cut at 40), 2 toughened 6 mm, 3 laminated 6.38.
    AddRow<didodevo::STOCK>({{"PRODUCTREF", 1.0},
                             {"TYPE", 1.0},
                             {"PRODTYPE", 1.0},
                             {"THICK", 6.0},
                             {"PRODUCT", std::string("CLEAR FLOAT")},
                             {"STATIONREF", 40.0},
                             {"CTSVAL10", 60.0},
                             {"CTSVAL20", 50.0}});
    // Priced only under TOUGHVAL20, where the other two stocks have CTSVAL figures.
    AddRow<didodevo::STOCK>({{"PRODUCTREF", 2.0},
                             {"TYPE", 5.0},
                             {"PRODTYPE", 1.0},
                             {"THICK", 6.0},
                             {"PRODUCT", std::string("CLEAR TOUGH")},
                             {"STATIONREF", 40.0},
                             {"TOUGHVAL20", 90.0}});
    AddRow<didodevo::STOCK>({{"PRODUCTREF", 3.0},
                             {"TYPE", 12.0},
                             {"PRODTYPE", 1.0},
                             {"THICK", 6.38},
                             {"PRODUCT", std::string("CLEAR LAMI")},
                             {"STATIONREF", 40.0},
                             {"CTSVAL20", 70.0}});
    AddRow<didodevo::STATION>({{"STATIONREF", 40.0}, {"STATSEQ", 10.0}, {"DESCRIPT", std::string("CUTTING")}});
    // Stations 60 and 61 are the two that service 20 names, in STATIONREF and STATIONT.
    AddRow<didodevo::STATION>({{"STATIONREF", 60.0}, {"STATSEQ", 30.0}, {"DESCRIPT", std::string("EDGING")}});
    AddRow<didodevo::STATION>({{"STATIONREF", 61.0}, {"STATSEQ", 35.0}, {"DESCRIPT", std::string("EDGING T")}});
    // Services: 20 lineal edging (an22 8.00, tough22 11.00), 21 holes each
    // (an22 2.50), 22 arris edge-work, 23 order percentage (an22 2 %).
    AddRow<didodevo::SERVICE>({{"SERVICEREF", 20.0},
                               {"TYPE", std::string("FLAT EDGE")},
                               {"PRICING", 3.0},
                               {"STATIONREF", 60.0},
                               {"STATIONT", 61.0},
                               {"AN22", 8.0},
                               {"TOUGH22", 11.0}});
    AddRow<didodevo::SERVICE>(
        {{"SERVICEREF", 21.0}, {"TYPE", std::string("HOLES")}, {"PRICING", 1.0}, {"STATIONREF", 60.0}, {"AN22", 2.5}});
    // This service carries no price of its own, only an ALLOWS2 of 3.
    AddRow<didodevo::SERVICE>({{"SERVICEREF", 22.0},
                               {"TYPE", std::string("ARRIS EDGE")},
                               {"PRICING", 3.0},
                               {"STATIONREF", 60.0},
                               {"ALLOWS2", 3.0}});
    AddRow<didodevo::SERVICE>(
        {{"SERVICEREF", 23.0}, {"TYPE", std::string("HANDLING")}, {"PRICING", 5.0}, {"AN22", 2.0}});
    // Points the settings at service 22. It needs the GCP record added above, since SetSettings
    // changes an existing record and does not append one.
    SetSettings<didodevo::GCP>({{"RAREF1", 22.0}});
  }
  // The pause is set outside the fixture object and would outlast the test, so it is cleared here.
  void TearDown() override { pel3dll::SetLockPause({}); }

  // The extra cells are put after the standard ones, so a column named again takes the later
  // value: passing CLIENTREF 8 replaces client 7.
  static void AddOrder(double order, runtime::Date due, const Cells& more = {}) {
    Cells cells = {{"ORDER", order}, {"CLIENTREF", 7.0}, {"TOBEDEL", due}};
    cells.insert(cells.end(), more.begin(), more.end());
    AddRow<didodevo::INVOICE>(cells);
  }
  // Opens the settings anew on each call, so a test can compare the figure before and after a
  // save.
  static double Counter() {
    didodevo::GCP g;
    g.goTop();
    return Num(g, "DELREF");
  }

  // One row of a sheet of stock product, priced at rate per square metre.
  static didodevo::orders::items::ItemRow Row(int product, int ntype, int pieces, int length, int width, double rate) {
    didodevo::orders::items::ItemRow r;
    r.PRODUCTREF = product;
    r.NTYPE = ntype;
    r.NSOLD = 1;
    r.PIECES = pieces;
    r.LENGTH = length;
    r.WIDTH = width;
    // Millimetres to square metres: 2 pieces of 1000 by 500 give 1,000,000 / 1e6 = 1 metre, and at
    // a rate of 40 a NETT of 40.00. The product is formed in int before the division, so it must
    // stay below 2^31.
    r.METRES = runtime::Round(pieces * length * width / 1e6, 6);
    r.COST = rate;
    r.NETT = runtime::Round(r.METRES * rate, 2);
    r.DESCRIPT = "MARK";
    return r;
  }

  // Saves rows on order `order` through the tables a form holds.
  didodevo::orders::items::ItemWriteResult Save(double order, const didodevo::orders::items::ItemRowBuffer& rows,
                                                didodevo::orders::items::ItemWriteRequest request = {}) {
    didodevo::DELIVERYLIST items;
    didodevo::DELSERV services;
    didodevo::INVOICE header;
    didodevo::CLIENTPARENT client;
    // The order must have been added first. EXPECT is used because ASSERT cannot leave a function
    // that returns a value.
    EXPECT_TRUE(header.setOrder("IORDER") && header.seek(runtime::Value(order)));
    EXPECT_TRUE(client.setOrder("CLREF") && client.seek(runtime::Value(7.0)));
    request.rates = kRates;
    // A fixed day stands in when the request has none, which keeps results independent of the
    // clock. The rates above are replaced whatever the caller passed.
    if (request.today.isBlank()) request.today = runtime::Date::FromYmd(2027, 1, 4);
    return didodevo::orders::items::ITEMSAVETEMPLATE(items, services, header, &client, rows, request);
  }

  // The order's money as a fresh re-total leaves it.
  static std::array<double, 4> FreshTotals(double order) {
    // Reads the stored money, re-totals the order, finds the header again and reads it once more.
    // The comparison is exact, so even a cent left wrong by the save fails here.
    didodevo::DELIVERYLIST lines;
    didodevo::DELSERV services;
    didodevo::INVOICE header;
    (void)header.setOrder("IORDER");
    (void)header.seek(runtime::Value(order));
    const std::array<double, 4> before = Money(header);
    EXPECT_TRUE(didodevo::orders::InvoiceBalanceWith(kRates, lines, header, &services, true));
    (void)header.seek(runtime::Value(order));
    const std::array<double, 4> after = Money(header);
    EXPECT_EQ(before, after) << "the order's totals differ from a fresh re-total";
    return after;
  }
  // The order of the four figures is what callers index by: COST, STAX, BAL, ROUNDING.
  static std::array<double, 4> Money(didodevo::INVOICE& h) {
    return {Num(h, "COST"), Num(h, "STAX"), Num(h, "BAL"), Num(h, "ROUNDING")};
  }
  // Looks up client 7 in a newly opened table, so the figure is the stored one.
  static double Booked() {
    didodevo::CLIENTPARENT c;
    (void)c.setOrder("CLREF");
    (void)c.seek(runtime::Value(7.0));
    return Num(c, "BOOKED");
  }
  // The live records of a table, each as a reader of it.
  template <class T>
  static int Count() {
    // Walks the table without an index order and passes over records marked as deleted, which
    // still take up a place in it.
    T t;
    (void)t.setOrder(0);
    int n = 0;
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) n += t.table().deleted() ? 0 : 1;
    return n;
  }

  // Client ref deleted by another workstation, as its client list's Delete does it.
  void DeleteClientElsewhere(double ref) {
    // The lookup only supplies the record number; the deletion itself is made on the table's file
    // by another process.
    didodevo::CLIENTLOOKUP look;
    ASSERT_TRUE(look.setOrder("CLREF") && look.seek(runtime::Value(ref)));
    ASSERT_TRUE(glass_testing::DeletedInAnotherProcess(
        folder_.path() + std::string(didodevo::CLIENT::Description().file), look.recNo()));
  }

  // Filled by SetUp; a derived fixture may create further tables in it before adding rows to them.
  didodevo::testing::DataFolder folder_;
};

}  // namespace items_testing
