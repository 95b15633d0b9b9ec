// The order list servers over the stock and client tables and a small
// fixture table of the stations (just the columns read): stock and
// station texts, capacity, label layouts, weights and margins of an item; an item's
// services in sequence; the order header's client columns and the order's
// pieces and weight; and the move of an order to another client.
#include <gtest/gtest.h>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo {
namespace {

using runtime::Value;

// A column name with the value to store in it. A braced list of these describes one row, and a
// column left out keeps what append() gave it, so each row names just the columns its test depends
// on.
struct Cell {
  const char* column;
  Value value;
};

// Opens the table by path for a single row and lets it go on return, for tables such as the
// stations that have no server class here. A failed ASSERT leaves only this helper: the calling
// test is marked failed but runs on.
void AddRow(const std::string& path, std::initializer_list<Cell> cells) {
  xbase::Table t;
  ASSERT_TRUE(t.open(path).ok()) << path;
  ASSERT_TRUE(t.append());
  for (const Cell& c : cells) ASSERT_TRUE(t.fieldPut(c.column, c.value)) << c.column;
  ASSERT_TRUE(t.commit().ok());
}

// Does the same through an open server, which stays on the row it appended. The tables start
// empty, so the first row added is record 1, the next record 2; the tests' goTo(n) calls count on
// that order.
template <class T>
void AddTo(T& server, std::initializer_list<Cell> cells) {
  ASSERT_TRUE(server.table().append());
  for (const Cell& c : cells) ASSERT_TRUE(server.fieldPut(c.column, c.value)) << c.column;
  ASSERT_TRUE(server.table().commit().ok());
}

class OrderLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // Replaces the wait between lock attempts with nothing, so the test that meets a held record
    // does not sleep. The hook outlives the fixture, which is why TearDown puts an empty one back.
    pel3dll::SetLockPause([](int) {});
    for (const peldll::TableDesc* d :
         {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(), &CONSTRUC::Description()})
      folder_.Create(*d);
    folder_.Create(STOCK::Description());
    // Made by hand with the one tag REFERENCE on stationref. Code that starts to read another
    // station column needs that column added here as well.
    folder_.Create(xbase::TableSpec{"Station.dbf",
                                    {{"STATIONREF", 'N', 6, 0},
                                     {"DESCRIPT", 'C', 40, 0},
                                     {"STATSEQ", 'N', 3, 0},
                                     {"LABELLET", 'C', 1, 0},
                                     {"RACKNAME", 'C', 6, 0},
                                     {"LABELFILE", 'C', 100, 0},
                                     {"LABELFILEA", 'C', 100, 0},
                                     {"LABELFILEC", 'C', 100, 0},
                                     {"LABELFILET", 'C', 100, 0},
                                     {"UPD1", 'N', 12, 2},
                                     {"UPD2", 'N', 12, 2},
                                     {"UPD3", 'N', 12, 2},
                                     {"UPD4", 'N', 12, 2},
                                     {"UPD5", 'N', 12, 2},
                                     {"LEADMAX", 'N', 4, 1},
                                     {"SHIFTHOURS", 'N', 4, 1},
                                     {"SHIFTDAY", 'N', 2, 0},
                                     {"LEADDAYS", 'N', 3, 0}},
                                    {{"", {{"REFERENCE", "stationref", ""}}}}});
    folder_.Create(CLIENT::Description());
    const std::string& p = folder_.path();
    STOCK stock;
    // The three supply prices differ on purpose: an expected purchase rate of 30 shows that SUPCTS
    // was read and not one of the other two.
    AddTo(stock, {{"PRODUCTREF", 9.0},
                  {"TYPE", 1.0},
                  {"PRODTYPE", 1.0},
                  {"THICK", 6.0},
                  {"PRODUCT", "Clear Float"},
                  {"SUPCTS", 30.0},
                  {"SUPSHEETS", 20.0},
                  {"SUPTOUGH", 45.0}});
    AddTo(stock, {{"PRODUCTREF", 12.0}, {"TYPE", 2.0}, {"PRODTYPE", 2.0}, {"PRODUCT", "Spacer"}, {"OPIDCODE", "SPC"}});
    // The blanks around the label file name are deliberate, since the cutting label is expected
    // back trimmed. The station has no shift hours, shifts or LEADMAX, which leaves its capacity
    // to the fallback values.
    AddRow(p + "Station.dbf", {{"STATIONREF", 3.0},
                               {"DESCRIPT", "Cutting Table"},
                               {"STATSEQ", 10.0},
                               {"LABELLET", "C"},
                               {"LABELFILEC", " CutLab "},
                               {"UPD2", 10.0}});
    // Has both a description and a RACKNAME, so a test can tell which of the two a text is taken
    // from. Its 8 hours in 2 shifts exceed LEADMAX 12, which brings the cap into play.
    AddRow(p + "Station.dbf", {{"STATIONREF", 5.0},
                               {"DESCRIPT", "Furnace"},
                               {"STATSEQ", 30.0},
                               {"LABELLET", "T"},
                               {"RACKNAME", "R5"},
                               {"UPD2", 10.0},
                               {"SHIFTHOURS", 8.0},
                               {"SHIFTDAY", 2.0},
                               {"LEADMAX", 12.0},
                               {"LABELFILE", " ASSEMBLY "}});
    // Added last although its sequence of 20 lies between the other two, so record order and
    // station sequence differ.
    AddRow(p + "Station.dbf", {{"STATIONREF", 4.0}, {"DESCRIPT", "Edger"}, {"STATSEQ", 20.0}, {"LABELLET", "E"}});
  }
  void TearDown() override { pel3dll::SetLockPause({}); }
  testing::DataFolder folder_;
};

TEST_F(OrderLists, ItemStockAndStationTexts) {
  DELIVERYLIST items;
  const runtime::Date day = runtime::Date::FromYmd(2026, 3, 5);
  // The five rows are one case each: a toughened stock item, a payment, a delivered line without
  // stock, an item sold by units, and an item whose product 77 has no stock row.
  AddTo(items, {{"PRODUCTREF", 9.0},
                {"TOUGHSTAT", 5.0},
                {"CUTSTAT", 3.0},
                {"STATNEXT", 5.0},
                {"LENGTH", 1200.0},
                {"WIDTH", 800.0},
                {"PIECES", 2.0},
                {"COST", 50.0},
                {"METRES", 2.5}});
  AddTo(items, {{"PAYREF", 7731.0}, {"DELDATE", day}});
  AddTo(items, {{"STATCURR", 3.0}, {"DELDATE", day}, {"ASSEMSTAT", 5.0}});
  AddTo(items, {{"PRODUCTREF", 12.0}, {"STOCKSIZE", true}});
  AddTo(items, {{"PRODUCTREF", 77.0}});

  ASSERT_TRUE(items.goTo(1));
  // Product 9 is plain in the stock table; the item's own TOUGHSTAT adds "Toughened". The raw text
  // and the name leave the suffix out.
  EXPECT_EQ(items.SHOWSTOCK(), "6.00mm Clear Float - Toughened");
  EXPECT_EQ(items.SHOWSTOCKLAST(), "Clear Float - Toughened  - 6.00mm");
  EXPECT_EQ(items.SHOWSTOCKRAW(), "6.00mm Clear Float");
  EXPECT_EQ(items.SHOWSTOCKNAME(0), "Clear Float");
  EXPECT_EQ(runtime::Trim(items.SHOWSTATION("CUTSTAT")), "Cutting Table") << "as stored, padded";
  // The next station is 5, and its RACKNAME is shown in place of its description "Furnace".
  EXPECT_EQ(runtime::Trim(items.SHOWNEXTSTATION()), "R5") << "as stored, padded";
  EXPECT_EQ(items.STATIONFIELD("CUTSTAT", "STATSEQ").number(), 10);
  EXPECT_EQ(items.STATIONFIELD("ASSEMSTAT", "DESCRIPT").text(), "") << "no assembly station: empty text";
  EXPECT_EQ(items.STATIONFIELD("ASSEMSTAT", "STATSEQ").number(), 0);
  EXPECT_EQ(items.SHOWSTATIONNAME(0), "Station Not Found");
  // Only the stations this item names appear, by sequence; the Edger at 20 is not among them.
  EXPECT_EQ(items.STATIONLETTERS(), (std::vector<std::pair<std::string, int>>{{"C", 10}, {"T", 30}}));
  // The rate of 10 is UPD2, the only rate filled in. Station 3 has no hours or shifts, so 6 hours
  // and one shift apply: 6 x 1 x 10 = 60. Station 5 has 8 x 2 = 16 hours, cut to 12: 12 x 10 =
  // 120.
  EXPECT_EQ(items.STATIONDAYCAPACITY(3, {4, 6, 10, 12}), 60) << "6 hours, 1 shift, rate 10";
  EXPECT_EQ(items.STATIONDAYCAPACITY(5, {4, 6, 10, 12}), 120) << "16 hours capped at 12";
  EXPECT_EQ(items.STATIONDAYCAPACITY(0, {4, 6, 10, 12}), 0);
  // Trimmed with its case kept. The assembly name on the next line is the default, because this
  // item has no assembly station.
  EXPECT_EQ(items.STATIONCUTTINGLABELFILE(), "CutLab");
  EXPECT_EQ(items.STATIONASSEMBLYLABELFILE(), "replabela");
  // 1.2 m x 0.8 m = 0.96 for one piece; the weight then takes both pieces, 1.92 x 15 = 28.8.
  EXPECT_DOUBLE_EQ(items.VOLUMEPIECE(), 0.96);
  EXPECT_DOUBLE_EQ(items.WEIGHT(), 28.8) << "1.92 m2 of 6 mm at 15 kg/m2";
  EXPECT_EQ(items.SHOWPURCHASERATE(), 30);
  // Margin and cost use the stored METRES of 2.5, not the 1.92 that the sizes give: 30 x 2.5 = 75
  // is the cost.
  EXPECT_EQ(items.SHOWITEMMARGIN(), 50) << "(50 - 30) x 2.5";
  EXPECT_EQ(items.SHOWPURCHASECOST(), 75);

  ASSERT_TRUE(items.goTo(2));
  EXPECT_EQ(items.SHOWSTOCK(), "05/03/2026; Ref : 7731");
  EXPECT_EQ(items.SHOWSTOCKOP4(), "Adjustment");
  EXPECT_EQ(items.SHOWSTATION("CUTSTAT"), " ") << "a payment row";
  ASSERT_TRUE(items.goTo(3));
  EXPECT_EQ(items.SHOWSTOCK(), "Non Stock Item");
  EXPECT_EQ(items.SHOWSTOCKRAW(), "Adjustment");
  // The delivery date wins over STATCURR, which still names station 3.
  EXPECT_EQ(items.SHOWSTATION("STATCURR"), "Delivered");
  EXPECT_EQ(items.SHOWSTATION("CUTSTAT"), " ");
  EXPECT_EQ(items.SHOWNEXTSTATION(), "");
  EXPECT_EQ(items.STATIONCUTTINGLABELFILE(), "replabel");
  // The station's " ASSEMBLY " comes back trimmed and in lower case, unlike the cutting label,
  // which keeps its case.
  EXPECT_EQ(items.STATIONASSEMBLYLABELFILE(), "assembly");
  ASSERT_TRUE(items.goTo(4));
  EXPECT_EQ(runtime::Trim(items.SHOWSTOCKOP4()), "SPC") << "as stored, padded";
  EXPECT_EQ(items.WEIGHT(), 0) << "sold by units";
  ASSERT_TRUE(items.goTo(5));
  EXPECT_EQ(items.SHOWSTOCK(), "n/a") << "a stock item that is gone";
  EXPECT_EQ(items.STOCKTYPE(), 0);
}

TEST_F(OrderLists, ItemServicesInSequenceAndTheirStations) {
  DELIVERYTAG items;
  AddTo(items, {{"DELREF", 500.0}});
  AddTo(items, {{"DELREF", 501.0}});
  DELSERVLIST services;
  // Appended as 30, 10, 20, so a reader that simply followed record order would fail the check
  // below. Record 1 is the service at 30, and its next station 7 does not exist.
  for (double seq : {30.0, 10.0, 20.0})
    AddTo(services, {{"DELREF", 500.0},
                     {"STATSEQ", seq},
                     {"STATIONREF", seq == 10   ? 3.0
                                    : seq == 30 ? 5.0
                                                : 4.0},
                     {"STATNEXT", seq == 30 ? 7.0 : 0.0}});
  AddTo(services, {{"DELREF", 501.0}, {"STATSEQ", 10.0}, {"COMMENTS", "  Polish "}, {"COMMENT2", " Edge  "}});
  // The server is still on item 501, the last one added. No order is set first, so the seek relies
  // on DELIVERYTAG opening in an order keyed by DELREF.
  ASSERT_TRUE(items.seek(Value(500.0)));
  std::vector<double> seqs;
  DELSERV& s = items.OSERV();
  // The list holds record numbers for the item's own service server, here records 2, 3, 1. Item
  // 501 also has a service at 10, which must not slip in.
  for (uint32_t rec : items.ServicesOfItem()) {
    ASSERT_TRUE(s.goTo(rec));
    seqs.push_back(s.fieldGet("STATSEQ").number());
  }
  EXPECT_EQ(seqs, (std::vector<double>{10, 20, 30}));

  ASSERT_TRUE(services.goTo(1));
  EXPECT_EQ(runtime::Trim(services.SHOWSTATION("STATIONREF")), "Furnace") << "as stored, padded";
  // A reference without a station row shows its number, while a reference of zero shows "Nil".
  EXPECT_EQ(services.SHOWSTATION("STATNEXT"), "7 Not Found");
  EXPECT_EQ(services.SHOWSTATION("STATPEND"), "Nil");
  EXPECT_EQ(services.STATIONSEQUENCE(), 30);
  EXPECT_EQ(services.STATIONLETTER(), "T");
  // Record 4 has no station, so a text column reads as empty and a number as 0. Its two comments
  // are trimmed and joined by one blank.
  ASSERT_TRUE(services.goTo(4));
  EXPECT_EQ(services.SHOWCOMMENTS(), "Polish Edge");
  EXPECT_EQ(services.STATIONFIELD("STATIONREF", "DESCRIPT").text(), "");
  EXPECT_EQ(services.STATIONFIELD("STATIONREF", "LEADDAYS").number(), 0);
}

TEST_F(OrderLists, OrderPiecesWeightAndClientColumns) {
  {
    // Each writer has its own block, so it is destroyed before INVOICEQTY opens to read the rows.
    // Client 99 of order 8 is never added, which gives the missing client case.
    INVOICE inv;
    AddTo(inv, {{"ORDER", 7.0}, {"CLIENTREF", 42.0}});
    AddTo(inv, {{"ORDER", 8.0}, {"CLIENTREF", 99.0}});
  }
  {
    CLIENT client;
    AddTo(client, {{"CLIENTREF", 42.0},
                   {"SEARCHNAME", "ACME GLASS"},
                   {"LIMIT", 500.0},
                   {"CCURRENT", 600.0},
                   {"EMAILDEL", true},
                   {"SMSDEL", true}});
  }
  {
    DELIVERY items;
    // Pieces and weight count different rows. Pieces: 4 - 1 = 3 from the first and 5 from the
    // third; ITEMFLAG keeps the second out. Weight: 4 x 1 m2 and 2 x 0.5 m2 at 15 kg, 60 + 15 =
    // 75, with PIECESRB not taken off and the CUTFLAG row left out. The row with DELREF 0 enters
    // neither.
    AddTo(items, {{"ORDER", 7.0},
                  {"DELREF", 1.0},
                  {"PIECES", 4.0},
                  {"PIECESRB", 1.0},
                  {"PRODUCTREF", 9.0},
                  {"LENGTH", 1000.0},
                  {"WIDTH", 1000.0}});
    AddTo(items, {{"ORDER", 7.0},
                  {"DELREF", 2.0},
                  {"PIECES", 2.0},
                  {"ITEMFLAG", true},
                  {"PRODUCTREF", 9.0},
                  {"LENGTH", 1000.0},
                  {"WIDTH", 500.0}});
    AddTo(items, {{"ORDER", 7.0},
                  {"DELREF", 3.0},
                  {"PIECES", 5.0},
                  {"CUTFLAG", true},
                  {"PRODUCTREF", 9.0},
                  {"LENGTH", 1000.0},
                  {"WIDTH", 1000.0}});
    AddTo(items, {{"ORDER", 7.0}, {"DELREF", 0.0}, {"PIECES", 9.0}, {"PRODUCTREF", 9.0}});
    AddTo(items, {{"ORDER", 8.0}, {"DELREF", 4.0}, {"PIECES", 9.0}});
  }
  INVOICEQTY orders;
  ASSERT_TRUE(orders.setOrder("iorder") && orders.seek(Value(7.0)));
  EXPECT_EQ(orders.GETQUANTITY(), 3 + 5);
  EXPECT_DOUBLE_EQ(orders.GETWEIGHT(), 4 * 15 + 1 * 15) << "the first two items, never the header";
  EXPECT_EQ(orders.SHOWCLIENTNAME().substr(0, 10), "ACME GLASS");
  EXPECT_EQ(orders.SHOWCLIENTACCSTATUS(), "Limit Exceeded:");
  EXPECT_EQ(orders.SHOWCLIENTEDEL(), 1032);
  // The account lines belong to the tooltip only when 32 is passed; 0 leaves them out.
  EXPECT_EQ(orders.SHOWCLIENTTOOLTIP(0).find("Account"), std::string::npos);
  EXPECT_NE(orders.SHOWCLIENTTOOLTIP(32).find("    Account: Limit Exceeded:\r\nTotal Limit:"), std::string::npos);
  ASSERT_TRUE(orders.seek(Value(8.0)));
  EXPECT_EQ(orders.SHOWCLIENTACCSTATUS(), "Client Not Found");
  EXPECT_EQ(orders.SHOWCLIENTNAME(), "");
}

TEST_F(OrderLists, MovingAnOrderToAnotherClientMovesItsBooking) {
  glass_test::AccountsLeftOff leftOff(
      "The table's own move of a booking, over an order and balances written by hand, never re-totalled.");
  {
    INVOICE inv;
    AddTo(inv, {{"ORDER", 7.0}, {"CLIENTREF", 42.0}});
  }
  {
    CLIENT client;
    AddTo(client, {{"CLIENTREF", 42.0}, {"BOOKED", 300.0}});
    AddTo(client, {{"CLIENTREF", 43.0}, {"BOOKED", 10.0}});
  }
  DELIVERYLISTPROD items;
  // The move carries the debit of 120 alone. If the payment's credit of 50 were netted off, 70
  // would move and the balances below would not match. Order 70 has no header, for the last case.
  AddTo(items, {{"ORDER", 7.0}, {"TRANTYPE", 3.0}, {"DEBIT", 120.0}});
  AddTo(items, {{"ORDER", 7.0}, {"TRANTYPE", 1.0}, {"PAYREF", 5.0}, {"CREDIT", 50.0}});
  AddTo(items, {{"ORDER", 70.0}, {"TRANTYPE", 3.0}});
  // Opens a new client server on each call, so the figure is what the table holds and not a row
  // some server still has in hand.
  auto booked = [&](double client) {
    CLIENTLOOKUP c;
    EXPECT_TRUE(c.seek(Value(client)));
    return c.fieldGet("BOOKED").number();
  };
  ASSERT_TRUE(items.goTo(1));
  EXPECT_EQ(items.REPLACECLIENTREFERENCE(0), ClientMove::kUnchanged);
  EXPECT_EQ(items.REPLACECLIENTREFERENCE(42), ClientMove::kUnchanged);

  xbase::Table other;  // another workstation holds the new client
  ASSERT_TRUE(other.open(folder_.path() + "CLIENT.DBF").ok());
  // Record 2 is client 43, the one that would receive the booking. The old client stays free, so a
  // move that took from it before locking the new one would show as a changed 300.
  ASSERT_TRUE(other.goTo(2) && other.lockRecord());
  EXPECT_EQ(items.REPLACECLIENTREFERENCE(43), ClientMove::kLocked);
  EXPECT_EQ(items.SHOWCLIENTREFERENCE(), 42);
  EXPECT_EQ(booked(42), 300);
  ASSERT_TRUE(other.unlock());

  EXPECT_EQ(items.REPLACECLIENTREFERENCE(43), ClientMove::kMoved);
  EXPECT_EQ(items.SHOWCLIENTREFERENCE(), 43);
  // 300 - 120 = 180 for the old client and 10 + 120 = 130 for the new one; the sum of 310 stays
  // the same.
  EXPECT_EQ(booked(42), 180);
  EXPECT_EQ(booked(43), 130);
  EXPECT_TRUE(items.Order().table().lockedRecords().empty());

  ASSERT_TRUE(items.goTo(3));
  EXPECT_EQ(items.REPLACECLIENTREFERENCE(42), ClientMove::kNoOrder) << "no header: nothing is written";
}

TEST_F(OrderLists, ComponentLineStock) {
  CONSTRUCLIST lines;
  // Reference 0 gives a message and a missing product 55 shows its bare number, where an item line
  // shows "n/a". On the second line PRODTYPE 5 is the line's own; stock row 9 has 1, so
  // "Toughened" comes from the line.
  AddTo(lines, {{"P2REF", 0.0}});
  AddTo(lines, {{"P2REF", 9.0}, {"PRODTYPE", 5.0}});
  AddTo(lines, {{"P2REF", 55.0}});
  ASSERT_TRUE(lines.goTo(1));
  EXPECT_EQ(lines.SHOWSTOCK(), "Stock Not Found");
  ASSERT_TRUE(lines.goTo(2));
  EXPECT_EQ(lines.SHOWSTOCK(), "6.00mm Clear Float - Toughened");
  ASSERT_TRUE(lines.goTo(3));
  EXPECT_EQ(lines.SHOWSTOCK(), "55");
  EXPECT_FALSE(lines.DETECTLAMI());
}

}  // namespace
}  // namespace didodevo
