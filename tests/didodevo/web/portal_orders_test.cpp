// The portal's order entry without a page, on the item writer's folder:
// items priced as the desk prices them, the first item creating the
// session's order in the same change (a refused item leaves none), Submit
// and Cancel acting only on the session's own order in entry, the site
// order, and the address update with its e-mail address held for the
// office.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "didodevo/accounts/invoice_booking.h"
#include "didodevo/accounts/payment_rules.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/webemail.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delivery_base.h"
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
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/business/portal_email.h"
#include "didodevo/web/portal_orders.h"
#include "platform/net/mail_message.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/write_hook.h"
#include "tests/didodevo/orders/items/items_fixture.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/index_held_elsewhere.h"
#include "tests/support/unreadable_table.h"
#include "tests/support/crash_points.h"
#include "peldll/tables/data_folder_recovery.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/log_file.h"
#include "didodevo/data/clients/history.h"

namespace didodevo::web {
namespace {

using items_testing::AddRow;
using items_testing::Num;
using runtime::Value;

class PortalOrders : public items_testing::ItemsFolder {
 protected:
  void SetUp() override {
    ItemsFolder::SetUp();
    for (const peldll::TableDesc* d : {&didodevo::WEBEMAIL::Description(), &didodevo::CONTACT::Description(),
                                       &didodevo::STOCKSIZE::Description(), &didodevo::CONSTRUC::Description()})
      folder_.Create(*d);
    AddRow<didodevo::CLIENT>({{"CLIENTREF", 8.0}, {"SEARCHNAME", std::string("CLIENT 8")}, {"LIMIT", 100000.0}});
    session_.clientRef = 7;
    session_.rights = didodevo::kRightPlaceOrders | didodevo::kRightAddressUpdates;
    session_.contactName = "Pat";
    header_.street1 = "1 Main St";
    header_.custOrdNo = "PO-1";
    header_.due = runtime::Date::FromYmd(2027, 2, 1);
    header_.productType = 1;
  }

  static ItemForm Item(int pieces, int length, int width, std::string instructions = {}) {
    ItemForm f;
    f.productRef = 1;
    f.quantity = pieces;
    f.height = length;
    f.width = width;
    f.mark = "KITCHEN";
    f.instructions = std::move(instructions);
    return f;
  }

  static bool FindOrder(didodevo::INVOICE& h, int64_t order) {
    return h.setOrder("IORDER") && h.seek(Value(double(order))) && !h.eof() && Num(h, "ORDER") == double(order);
  }

  static std::vector<std::vector<double>> Lines(int64_t order) {
    didodevo::DELIVERYLIST items;
    std::vector<std::vector<double>> out;
    (void)items.setOrder("DORDER");
    for (bool more = items.seek(Value(double(order))); more && !items.eof(); more = items.skip(1)) {
      if (Num(items, "ORDER") != double(order)) break;
      if (items.deleted()) continue;
      out.push_back({Num(items, "PIECES"), Num(items, "COST"), Num(items, "NETT")});
    }
    return out;
  }

  PortalSession session_;
  OrderHeaderForm header_;
};

TEST_F(PortalOrders, FirstItemCreatesTheSessionsOrderPricedAsTheDeskPricesIt) {
  const PortalAnswer a = SubmitItem(session_, header_, Item(2, 1200, 800, "Polish edges"));
  ASSERT_TRUE(a.ok) << a.message;
  ASSERT_NE(session_.order, 0);
  didodevo::INVOICE h;
  ASSERT_TRUE(FindOrder(h, session_.order));
  EXPECT_EQ(h.recNo(), session_.record);
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("USERID").text()), "INet-WIP");
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("INTERNET").text()), "INet-WIP");
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("CUTCOM").text()), "Polish edges");
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("STREET1").text()), "1 Main St");
  // Cut to size at the client's level 2: 50.00 a square metre, 1.92 m2.
  EXPECT_EQ(Lines(session_.order), (std::vector<std::vector<double>>{{2, 50, 96}}));
  EXPECT_DOUBLE_EQ(Booked(), Num(h, "COST") + Num(h, "STAX"));

  const int64_t first = session_.order;
  ASSERT_TRUE(SubmitItem(session_, header_, Item(1, 1000, 500, "Second note")).ok);
  EXPECT_EQ(session_.order, first) << "the second item goes to the same order";
  EXPECT_EQ(Lines(first).size(), 2u);
  // Every item keeps its own instructions.
  didodevo::DELIVERYLIST items;
  (void)items.setOrder("DORDER");
  std::vector<std::string> notes;
  for (bool more = items.seek(Value(double(first))); more && !items.eof() && Num(items, "ORDER") == first;
       more = items.skip(1))
    notes.push_back(runtime::AllTrim(items.fieldGet("NOTES").text()));
  EXPECT_EQ(notes, (std::vector<std::string>{"Polish edges", "Second note"}));
}

// A lineal edge service chosen on the form: its units from the edges
// worked, priced for the client by the item writer as the desk prices it.
TEST_F(PortalOrders, ALinealEdgeServiceIsAddedWithTheUnitsOfItsEdges) {
  ItemForm f = Item(2, 1200, 800);
  f.serviceRef = 20;
  f.edge = 8;
  ASSERT_TRUE(SubmitItem(session_, header_, f).ok);
  didodevo::DELSERV services;
  (void)services.setOrder(0);
  std::vector<std::vector<double>> rows;
  for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1))
    rows.push_back(
        {Num(services, "SERVICEREF"), Num(services, "UNITS"), Num(services, "EDGES"), Num(services, "SERVCOST")});
  // All four edges of 1.2 x 0.8 m: 4 m at the client's annealed level 2, 8.00.
  EXPECT_EQ(rows, (std::vector<std::vector<double>>{{20, 4, 8, 8}}));
  // "Not Known" adds none.
  ItemForm none = Item(1, 500, 500);
  none.serviceRef = 0;
  none.edge = 8;
  ASSERT_TRUE(SubmitItem(session_, header_, none).ok);
  EXPECT_EQ(Count<didodevo::DELSERV>(), 1);
}

// A made-up product (type 3) is saved as the rows of its construction only.
TEST_F(PortalOrders, AMadeUpProductIsSavedAsItsConstruction) {
  AddRow<didodevo::STOCK>(
      {{"PRODUCTREF", 5.0}, {"TYPE", 3.0}, {"PRODTYPE", 1.0}, {"PRODUCT", std::string("DOOR")}, {"STATIONREF", 40.0}});
  AddRow<didodevo::CONSTRUC>(
      {{"PRODUCTREF", 5.0}, {"P2REF", 1.0}, {"PIECES", 2.0}, {"LENGTH", 900.0}, {"WIDTH", 400.0}});
  OrderHeaderForm h = header_;
  h.productType = 3;
  ItemForm f = Item(3, 900, 400);
  f.productRef = 5;
  const PortalAnswer a = SubmitItem(session_, h, f);
  ASSERT_TRUE(a.ok) << a.message;
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(items.setOrder("DORDER") && items.seek(Value(double(session_.order))));
  EXPECT_EQ(Num(items, "PRODUCTREF"), 1);
  EXPECT_EQ(Num(items, "PIECES"), 6);
  EXPECT_EQ(Lines(session_.order).size(), 1u);
}

TEST_F(PortalOrders, TheFormsChecksComeFirstInTheirOrderAndWriteNothing) {
  struct Case {
    ItemForm item;
    int type;
    std::string message;
  };
  ItemForm noProduct = Item(1, 100, 100);
  noProduct.productRef = 0;
  ItemForm unknown = Item(1, 100, 100);
  unknown.productRef = 99;
  const auto serviced = [](int64_t service, int edge) {
    ItemForm f = Item(1, 100, 100);
    f.serviceRef = service;
    f.edge = edge;
    return f;
  };
  const Case cases[] = {
      {Item(0, 0, 0), 1, "Quantity Not Specified"},
      {noProduct, 1, "Product Not Specified"},
      {Item(1, 0, 100), 1, "Length Not Specified"},
      {Item(1, 100, 0), 1, "Width Not Specified"},
      {unknown, 1, "Cannot Find Stock Record - Please Contact "},
      {serviced(999, 8), 1, "Cannot Find Service Record - Please Contact "},
      {serviced(20, 0), 1, "Edges Not Specified"},
      {serviced(20, 9), 1, "Edges Not Valid"},
      {Item(9999, 9999, 9999), 1, kItemTooLargeText},
  };
  for (const Case& c : cases) {
    OrderHeaderForm h = header_;
    h.productType = c.type;
    const PortalAnswer a = SubmitItem(session_, h, c.item);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.message, c.message);
  }
  EXPECT_EQ(Count<didodevo::INVOICE>(), 0);
  EXPECT_EQ(session_.order, 0);
}

TEST_F(PortalOrders, AnItemTheWriterRefusesLeavesNoOrderAndSaysWhy) {
  {
    didodevo::CLIENTPARENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    ASSERT_TRUE(pel3dll::TryLock(c, pel3dll::LockKind::kRecord, false));
    // On refer: the item meets the writer's credit check, which refuses it.
    ASSERT_TRUE(c.fieldPut("LIMIT", Value(0.0)));
    ASSERT_TRUE(c.table().commit().ok());
    (void)pel3dll::ReleaseTable(c, 0);
  }
  const PortalAnswer a = SubmitItem(session_, header_, Item(2, 1200, 800));
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.message, didodevo::orders::items::kCreditRefusedText);
  EXPECT_EQ(Count<didodevo::INVOICE>(), 0) << "no empty order is left behind";
  EXPECT_EQ(session_.order, 0);
}

// Each table an item's save reads or writes held exclusively by another
// workstation in turn (as a Re-index or a Pack holds it): the item is
// refused naming the table, no order is made and no number taken; once the
// table is free the item goes through.
TEST_F(PortalOrders, ATableHeldElsewhereRefusesTheItemNamingItAndTakesNoNumber) {
  const peldll::TableDesc* held[] = {&didodevo::CLIENT::Description(),         &didodevo::STOCK::Description(),
                                     &didodevo::SERVICE::Description(),        &didodevo::GLASS::Description(),
                                     &didodevo::INVOICE::Description(),        &didodevo::DELIVERYBASE::Description(),
                                     &didodevo::DELSERV::Description(),        &didodevo::GCP::Description(),
                                     &didodevo::SPECIALSERVICE::Description(), &didodevo::SPECIALPRICE::Description(),
                                     &didodevo::DELSERVSTOCK::Description(),   &didodevo::PSTREAM::Description(),
                                     &didodevo::STATION::Description()};
  const auto counter = [] {
    didodevo::GLASS g;
    (void)g.goTop();
    return Num(g, "INVOICE");
  };
  for (const peldll::TableDesc* d : held) {
    const std::string name = glass_testing::HeldName(*d);
    SCOPED_TRACE(name);
    const double before = counter();
    PortalAnswer a;
    {
      glass_testing::HeldElsewhere other(folder_.path() + d->Spec().file);
      ASSERT_TRUE(other.held());
      a = SubmitItem(session_, header_, Item(2, 1200, 800));
    }
    EXPECT_FALSE(a.ok);
    EXPECT_NE(a.message.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos) << a.message;
    EXPECT_EQ(Count<didodevo::INVOICE>(), 0);
    EXPECT_EQ(counter(), before) << "no number taken";
    EXPECT_EQ(session_.order, 0);
  }
  EXPECT_TRUE(SubmitItem(session_, header_, Item(2, 1200, 800)).ok);
  EXPECT_EQ(Count<didodevo::INVOICE>(), 1);
}

// An index the item's save writes held by another workstation past the
// wait for it (one writing its keys under a heavy load), as the save opens
// its tables or taken by the other as the save appends the order's header
// or its line: the item is refused as in use, to be tried again, never told
// as damage or as a record deleted elsewhere; an order header or a line
// appended for it is taken back out of its table, no blank row left, once
// the other lets the index go while the change is put back; then the item
// goes through.
TEST_F(PortalOrders, AnIndexHeldPastItsWaitRefusesTheItemAsInUseAndLeavesNoRow) {
  struct Case {
    const char* rule;
    const char* table;  // its index held
    bool asAppended;    // taken by the other as a row of table is appended
    bool secondItem;
  };
  const Case cases[] = {
      {"the orders' index held as the tables open", "INVOICE", false, false},
      {"the items' index held as the tables open", "DELIVERY", false, true},
      {"the orders' index taken as the header is appended", "INVOICE", true, false},
      {"the items' index taken as the first line is appended", "DELIVERY", true, false},
      {"the items' index taken as a second item's line is appended", "DELIVERY", true, true},
  };
  // Each item is a request of its own, as the portal answers them.
  const auto Request = [&](const ItemForm& item) {
    const xbase::CommandStart request;
    return SubmitItem(session_, header_, item);
  };
  const auto rows = [] {
    didodevo::INVOICE headers;
    didodevo::DELIVERYLIST lines;
    return std::pair<uint32_t, uint32_t>{headers.recCount(), lines.recCount()};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    std::string cdx;
    for (const auto& e : std::filesystem::directory_iterator(folder_.path()))
      if (runtime::Upper(e.path().filename().string()) == std::string(c.table) + ".CDX") cdx = e.path().string();
    ASSERT_FALSE(cdx.empty());
    session_.order = 0, session_.record = 0;
    if (c.secondItem) {
      ASSERT_TRUE(Request(Item(1, 1000, 500)).ok);
    }
    const auto before = rows();
    std::optional<glass_testing::IndexHeldElsewhere> other;
    if (!c.asAppended) other.emplace(cdx);
    const std::string dbf = std::string(c.table) + ".DBF";
    xbase::SetWriteHook([&](xbase::WriteKind kind, const std::string& file) {
      if (!other && kind == xbase::WriteKind::kRecord && xbase::WriteNamesNothing() &&
          runtime::Upper(file).find(dbf) != std::string::npos)
        other.emplace(cdx, true);
      return xbase::Status::Ok();
    });
    // The other lets go once this one waits its turn again.
    pel3dll::SetLockPause([&](int) { other.reset(); });
    const PortalAnswer a = Request(Item(2, 1200, 800));
    xbase::SetWriteHook({});
    pel3dll::SetLockPause([](int) {});
    other.reset();
    EXPECT_FALSE(a.ok);
    EXPECT_NE(a.message.find("In Use - Please Try Again"), std::string::npos) << a.message;
    EXPECT_EQ(a.message.find("repair"), std::string::npos) << a.message;
    EXPECT_EQ(a.message.find("Deleted By Another Workstation"), std::string::npos) << a.message;
    EXPECT_EQ(rows(), before) << "no row left behind";
    EXPECT_TRUE(Request(Item(2, 1200, 800)).ok) << "the index free again";
  }
}

// Every table of the folder made unreadable in turn: a first item is
// refused naming it, no order made and no number taken, or it makes its
// order as on the sound folder.
TEST_F(PortalOrders, EveryTableMadeUnreadableInTurnRefusesTheFirstItemByNameOrMakesItsOrder) {
  const auto counter = [] {
    didodevo::GLASS g;
    (void)g.goTop();
    return Num(g, "INVOICE");
  };
  for (const std::string& file : glass_testing::FolderTables(folder_.path())) {
    const std::string name = glass_testing::TableName(file);
    SCOPED_TRACE(name + " unreadable");
    session_.order = 0;
    const double before = counter();
    const int orders = Count<didodevo::INVOICE>();
    PortalAnswer a;
    {
      glass_testing::UnreadableTable gone(file);
      a = SubmitItem(session_, header_, Item(2, 1200, 800));
    }
    if (a.ok) {
      EXPECT_EQ(Count<didodevo::INVOICE>(), orders + 1);
      EXPECT_EQ(Lines(session_.order).size(), 1u);
    } else {
      EXPECT_NE(a.message.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos) << a.message;
      EXPECT_EQ(Count<didodevo::INVOICE>(), orders);
      EXPECT_EQ(counter(), before) << "no number taken";
      EXPECT_EQ(session_.order, 0);
    }
  }
}

// A branch's items book on its head office, whose record the portal's own
// change holds to its commit: a plain item, and a made-up product saved in
// two writes of the same change.
TEST_F(PortalOrders, ABranchsItemsBookOnItsHeadOfficeInThePortalsChange) {
  {
    didodevo::CLIENTPARENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    ASSERT_TRUE(pel3dll::TryLock(c, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(c.fieldPut("PARENT", Value(8.0)));
    ASSERT_TRUE(c.table().commit().ok());
    (void)pel3dll::ReleaseTable(c, 0);
  }
  AddRow<didodevo::STOCK>(
      {{"PRODUCTREF", 5.0}, {"TYPE", 3.0}, {"PRODTYPE", 1.0}, {"PRODUCT", std::string("DOOR")}, {"STATIONREF", 40.0}});
  AddRow<didodevo::CONSTRUC>(
      {{"PRODUCTREF", 5.0}, {"P2REF", 1.0}, {"PIECES", 2.0}, {"LENGTH", 900.0}, {"WIDTH", 400.0}});
  auto booked = [](double ref) {
    didodevo::CLIENTPARENT c;
    (void)c.setOrder("CLREF");
    (void)c.seek(Value(ref));
    return Num(c, "BOOKED");
  };
  ASSERT_TRUE(SubmitItem(session_, header_, Item(2, 1200, 800)).ok);
  OrderHeaderForm lengths = header_;
  lengths.productType = 4;
  ItemForm made = Item(1, 900, 400);
  made.productRef = 5;
  const PortalAnswer a = SubmitItem(session_, lengths, made);
  ASSERT_TRUE(a.ok) << a.message;
  double debits = 0;
  didodevo::DELIVERYLIST items;
  (void)items.setOrder("DORDER");
  for (bool more = items.seek(Value(double(session_.order))); more && !items.eof(); more = items.skip(1)) {
    if (Num(items, "ORDER") != double(session_.order)) break;
    if (!items.deleted()) debits += Num(items, "DEBIT");
  }
  EXPECT_GT(debits, 0);
  EXPECT_NEAR(booked(8), debits, 0.005) << "on the head office";
  EXPECT_DOUBLE_EQ(booked(7), 0) << "the branch's own record holds nothing";
}

TEST_F(PortalOrders, SubmitAndCancelActOnlyOnTheSessionsOwnOrderInEntry) {
  ASSERT_TRUE(SubmitItem(session_, header_, Item(2, 1200, 800)).ok);
  // Another client's session pointing at this order, and a session naming
  // a record that holds another order, change nothing.
  PortalSession other = session_;
  other.clientRef = 8;
  EXPECT_EQ(SubmitOrder(other).message, kNotThisSessionText);
  EXPECT_EQ(CancelOrder(other).message, kNotThisSessionText);
  EXPECT_EQ(SubmitItem(other, header_, Item(1, 500, 500)).message, kNotThisSessionText);
  PortalSession wrongNumber = session_;
  wrongNumber.order += 1;
  EXPECT_EQ(SubmitOrder(wrongNumber).message, kNotThisSessionText);

  ASSERT_TRUE(SubmitOrder(session_).ok);
  didodevo::INVOICE h;
  ASSERT_TRUE(FindOrder(h, session_.order));
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("USERID").text()), "Internet");
  // Once submitted it is no longer in entry: nothing more is added, and it
  // cannot be cancelled from the portal.
  EXPECT_EQ(SubmitItem(session_, header_, Item(1, 500, 500)).message, kNotThisSessionText);
  EXPECT_EQ(CancelOrder(session_).message, kNotThisSessionText);
  EXPECT_EQ(Lines(session_.order).size(), 1u);
}

TEST_F(PortalOrders, CancelOrderDeletesItsItemsAndGivesTheBookedValueBack) {
  const double before = Booked();
  ASSERT_TRUE(SubmitItem(session_, header_, Item(2, 1200, 800)).ok);
  ASSERT_TRUE(SubmitItem(session_, header_, Item(1, 1000, 500)).ok);
  const int64_t order = session_.order;
  ASSERT_GT(Booked(), before);
  ASSERT_TRUE(CancelOrder(session_).ok);
  EXPECT_EQ(session_.order, 0);
  EXPECT_TRUE(Lines(order).empty());
  EXPECT_DOUBLE_EQ(Booked(), before);
  didodevo::INVOICE h;
  ASSERT_TRUE(FindOrder(h, order));
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("CUSTORDNO").text()), "Order Cancelled");
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("USERID").text()), "Internet");
}

TEST_F(PortalOrders, CancelItemTakesOnlyAnItemOfTheSessionsOrder) {
  ASSERT_TRUE(SubmitItem(session_, header_, Item(2, 1200, 800)).ok);
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(items.setOrder("DORDER") && items.seek(Value(double(session_.order))));
  const int64_t mine = static_cast<int64_t>(Num(items, "DELREF"));
  // An item of another client's order.
  PortalSession theirs;
  theirs.clientRef = 8;
  theirs.rights = didodevo::kRightPlaceOrders;
  ASSERT_TRUE(SubmitItem(theirs, header_, Item(1, 500, 500)).ok);
  ASSERT_TRUE(items.seek(Value(double(theirs.order))));
  const int64_t other = static_cast<int64_t>(Num(items, "DELREF"));
  EXPECT_EQ(CancelItem(session_, other).message, kItemNotFoundText);
  EXPECT_EQ(Lines(theirs.order).size(), 1u);
  EXPECT_TRUE(CancelItem(session_, mine).ok);
  EXPECT_TRUE(Lines(session_.order).empty());
}

// A line of an order invoiced since it was entered is the office's: the
// portal refuses to cancel it and nothing moves on the account; a line of
// the order while open comes off what it books.
TEST_F(PortalOrders, CancelItemRefusesALineOfAnInvoicedOrder) {
  for (const peldll::TableDesc* d : {&didodevo::PAYMENT::Description(), &didodevo::JOB::Description()})
    folder_.Create(*d);
  ASSERT_TRUE(SubmitItem(session_, header_, Item(2, 1200, 800)).ok);
  ASSERT_TRUE(SubmitItem(session_, header_, Item(1, 1000, 500)).ok);
  std::vector<int64_t> refs;
  didodevo::DELIVERYLIST items;
  (void)items.setOrder("DORDER");
  for (bool more = items.seek(Value(double(session_.order)));
       more && !items.eof() && Num(items, "ORDER") == session_.order; more = items.skip(1))
    refs.push_back(static_cast<int64_t>(Num(items, "DELREF")));
  ASSERT_EQ(refs.size(), 2u);
  ASSERT_TRUE(CancelItem(session_, refs[1]).ok);
  didodevo::INVOICE h;
  ASSERT_TRUE(FindOrder(h, session_.order));
  EXPECT_DOUBLE_EQ(Booked(), h.BalanceAmount()) << "the open order books what is left";
  ASSERT_EQ(accounts::BookInvoice(h, runtime::Date::Today()), accounts::InvoiceBooking::kBooked);
  const auto balances = [] {
    didodevo::CLIENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    return std::vector<double>{Num(c, "BOOKEDA"), Num(c, "CCURRENTA"), Num(c, "CURRENTA"), Num(c, "DEPOSIT")};
  };
  const std::vector<double> invoiced = balances();
  const PortalAnswer a = CancelItem(session_, refs[0]);
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.message, "Order Invoiced - Cannot Delete");
  EXPECT_EQ(Lines(session_.order).size(), 1u);
  EXPECT_EQ(balances(), invoiced);
}

// Cancel Order is done whole or refused whole: an open order loses every
// line and gives its booked value back; an order invoiced in the office,
// or one with a deposit paid on it, is refused in words that say why, and
// nothing of it or of the account moves.
TEST_F(PortalOrders, CancelOrderIsDoneWholeOrRefusedWholeWithItsReason) {
  for (const peldll::TableDesc* d : {&didodevo::PAYMENT::Description(), &didodevo::JOB::Description()})
    folder_.Create(*d);
  enum class Order { kOpen, kInvoiced, kDeposit };
  struct Case {
    const char* what;
    Order order;
    std::string told;  // empty: cancelled
  } cases[] = {
      {"an open order", Order::kOpen, ""},
      {"an order invoiced in the office", Order::kInvoiced, "Order Invoiced - Cannot Delete"},
      {"an order with a deposit", Order::kDeposit, std::string(kDepositPaidText) + "CORVAN TEST"},
  };
  {
    didodevo::GLASS glass;
    ASSERT_TRUE(glass.goTop());
    pel2dll::RecordEdit edit(glass, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("COMPANY", std::string("CORVAN TEST")) && edit.commit());
  }
  const auto state = [](int64_t order) {
    didodevo::INVOICE h;
    EXPECT_TRUE(FindOrder(h, order));
    didodevo::CLIENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    std::string out = runtime::AllTrim(h.fieldGet("CUSTORDNO").text()) + "|" +
                      runtime::AllTrim(h.fieldGet("USERID").text()) + "|" + runtime::NTrim(Num(h, "COST")) + "|" +
                      runtime::NTrim(Num(h, "BAL")) + "|" + std::to_string(Lines(order).size());
    for (const char* b : {"BOOKEDA", "CCURRENTA", "CURRENTA", "DEPOSIT"}) out += "|" + runtime::NTrim(Num(c, b));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PortalSession session = session_;
    session.order = 0;
    session.record = 0;
    const double before = Booked();
    ASSERT_TRUE(SubmitItem(session, header_, Item(2, 1200, 800)).ok);
    ASSERT_TRUE(SubmitItem(session, header_, Item(1, 1000, 500)).ok);
    const int64_t order = session.order;
    didodevo::INVOICE h;
    ASSERT_TRUE(FindOrder(h, order));
    if (c.order == Order::kInvoiced) {
      ASSERT_EQ(accounts::BookInvoice(h, runtime::Date::Today()), accounts::InvoiceBooking::kBooked);
    }
    if (c.order == Order::kDeposit) {
      const double ref = accounts::CreatePayment(7, {25, accounts::kProposedType, "", runtime::Date::Today()});
      ASSERT_GT(ref, 0);
      ASSERT_TRUE(accounts::AllocatePayment(ref, {{double(order), 25}}));
    }
    const std::string held = state(order);
    const PortalAnswer a = CancelOrder(session);
    EXPECT_EQ(a.ok, c.told.empty());
    EXPECT_EQ(a.message, c.told);
    if (c.told.empty()) {
      EXPECT_TRUE(Lines(order).empty());
      EXPECT_DOUBLE_EQ(Booked(), before);
      EXPECT_EQ(session.order, 0);
    } else {
      EXPECT_EQ(state(order), held) << "nothing written";
      EXPECT_EQ(session.order, order) << "the order stays the session's";
    }
  }
}

// The session's order invoiced in the office meanwhile takes no new line
// from the portal, as it gives none up: Add Item is refused as Cancel Item
// and Cancel Order are, nothing written; Submit hands it over and moves no
// money.
TEST_F(PortalOrders, AnOrderInvoicedInTheOfficeTakesNoNewLineFromThePortal) {
  for (const peldll::TableDesc* d : {&didodevo::PAYMENT::Description(), &didodevo::JOB::Description()})
    folder_.Create(*d);
  ASSERT_TRUE(SubmitItem(session_, header_, Item(2, 1200, 800)).ok);
  ASSERT_TRUE(SubmitItem(session_, header_, Item(1, 1000, 500)).ok);
  didodevo::INVOICE h;
  ASSERT_TRUE(FindOrder(h, session_.order));
  ASSERT_EQ(accounts::BookInvoice(h, runtime::Date::Today()), accounts::InvoiceBooking::kBooked);
  const auto state = [this] {
    didodevo::INVOICE header;
    EXPECT_TRUE(FindOrder(header, session_.order));
    didodevo::CLIENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    std::string out = runtime::NTrim(Num(header, "COST")) + "|" + runtime::NTrim(Num(header, "BAL")) + "|" +
                      std::to_string(Lines(session_.order).size());
    for (const char* b : {"BOOKEDA", "CCURRENTA", "CURRENTA", "DEPOSIT"}) out += "|" + runtime::NTrim(Num(c, b));
    return out;
  };
  const std::string invoiced = state();
  const PortalAnswer added = SubmitItem(session_, header_, Item(1, 600, 600));
  EXPECT_FALSE(added.ok);
  EXPECT_EQ(added.message, "Order Invoiced - Cannot Delete");
  EXPECT_EQ(state(), invoiced) << "nothing written";
  const int64_t order = session_.order;
  EXPECT_EQ(CancelOrder(session_).message, "Order Invoiced - Cannot Delete");
  EXPECT_EQ(state(), invoiced);
  EXPECT_TRUE(SubmitOrder(session_).ok);
  EXPECT_EQ(session_.order, order);
  EXPECT_EQ(state(), invoiced) << "handed over, its money as it was";
}

// Each item of a cancelled order goes in a change of its own: one held by
// another workstation stays, and the answer says which went.
TEST_F(PortalOrders, CancelOrderBesideAHeldItemSaysWhatWent) {
  for (const peldll::TableDesc* d : {&didodevo::PAYMENT::Description(), &didodevo::JOB::Description()})
    folder_.Create(*d);
  for (int length : {1200, 1000, 800}) ASSERT_TRUE(SubmitItem(session_, header_, Item(1, length, 500)).ok);
  ASSERT_EQ(Lines(session_.order).size(), 3u);
  didodevo::DELIVERYLIST other;
  ASSERT_TRUE(other.setOrder("DORDER") && other.seek(Value(double(session_.order))));
  ASSERT_TRUE(other.skip(1) && !other.eof());
  pel2dll::RecordEdit hold(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(hold);
  const int64_t order = session_.order;
  const PortalAnswer a = CancelOrder(session_);
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.message, "Order Not Cancelled - 1 Item(s) In Use - 2 Other Item(s) Cancelled - Please Try Again");
  EXPECT_EQ(Lines(order).size(), 1u);
  EXPECT_EQ(session_.order, order) << "the order stays the session's, to cancel again";
}

TEST_F(PortalOrders, WithoutTheRightNothingIsDone) {
  PortalSession none = session_;
  none.rights = 0;
  EXPECT_FALSE(SubmitItem(none, header_, Item(2, 1200, 800)).allowed);
  EXPECT_FALSE(SubmitOrder(none).allowed);
  EXPECT_FALSE(CancelOrder(none).allowed);
  EXPECT_FALSE(AddSiteOrder(none, {}).allowed);
  EXPECT_FALSE(SubmitDetails(none, {}).allowed);
  EXPECT_EQ(Count<didodevo::INVOICE>(), 0);
}

TEST_F(PortalOrders, SiteOrderIsSubmittedAtOnceOrRefusedWithItsReason) {
  SiteOrderForm f;
  f.custOrdNo = "SITE 4";
  EXPECT_EQ(AddSiteOrder(session_, f).message, "Address Not Specified");
  f.street1 = "4 Hill Rd";
  f.custOrdNo = " ";
  EXPECT_EQ(AddSiteOrder(session_, f).message, "Your Reference Not Specified");
  f.custOrdNo = "SITE 4";
  f.required = "31/02/2027";
  EXPECT_FALSE(AddSiteOrder(session_, f).ok) << "an impossible date is refused, never stored blank";
  EXPECT_EQ(Count<didodevo::INVOICE>(), 0);
  f.required = "15/03/2027";
  f.postcode = "2000";
  f.jobType = 3;
  ASSERT_TRUE(AddSiteOrder(session_, f).ok);
  didodevo::INVOICE h;
  ASSERT_TRUE(FindOrder(h, session_.order));
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("USERID").text()), "Internet");
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("INTERNET").text()), "No Chk");
  EXPECT_EQ(Num(h, "POSTCODE"), 2000);
  EXPECT_EQ(Num(h, "JOBTYPE"), 3);
  EXPECT_EQ(h.fieldGet("TOBEDEL").date(), runtime::Date::FromYmd(2027, 3, 15));
  EXPECT_TRUE(Lines(session_.order).empty());
}

TEST_F(PortalOrders, AnEmailAddressChangedOnThePortalWaitsForTheOffice) {
  ClientAddressForm f = ClientAddressOf(7);
  f.delivery1 = "9 New Rd";
  f.email = "new@example.com";
  const PortalAnswer a = SubmitDetails(session_, f);
  ASSERT_TRUE(a.ok) << a.message;
  EXPECT_EQ(a.message, kEmailPendingText);
  EXPECT_EQ(ClientAddressOf(7).delivery1, "9 New Rd");
  EXPECT_EQ(ClientAddressOf(7).email, "") << "documents go to the address on file";
  EXPECT_EQ(didodevo::PendingEmail(7).value_or(""), "new@example.com");

  EXPECT_TRUE(didodevo::ConfirmEmailChange(7, true).ok);
  EXPECT_EQ(ClientAddressOf(7).email, "new@example.com");
  EXPECT_FALSE(didodevo::PendingEmail(7).has_value());
  EXPECT_FALSE(didodevo::ConfirmEmailChange(7, true).ok) << "nothing is waiting any more";

  f.email = "other@example.com";
  ASSERT_TRUE(SubmitDetails(session_, f).ok);
  EXPECT_TRUE(didodevo::ConfirmEmailChange(7, false).ok);
  EXPECT_EQ(ClientAddressOf(7).email, "new@example.com");
  // A history line for the request and one for each answer.
  didodevo::HISTORY history;
  int lines = 0;
  (void)history.setOrder(0);
  for (bool more = history.goTop(); more && !history.eof(); more = history.skip(1))
    lines += runtime::AllTrim(history.fieldGet("DESCRIPT").text()).find("Email Change") != std::string::npos;
  EXPECT_EQ(lines, 4);
}

// The office confirms while the client, on another workstation, is asking
// for another address and holds the waiting row: the address put on file is
// the one the row holds once the office has it, never the one read before.
TEST_F(PortalOrders, AConfirmationTakesTheAddressWaitingAsItsRowIsHeld) {
  ASSERT_TRUE(didodevo::RequestEmailChange(7, "first@example.com", "Ann").ok);
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  std::fflush(nullptr);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The other workstation: holds the waiting row, then asks again.
    didodevo::WEBEMAIL pending;
    char c = pending.setOrder("CLIENTREF") && pending.seek(Value(7.0)) && pending.table().lockRecord() ? 'y' : 'n';
    (void)::write(ready[1], &c, 1);
    (void)::read(go[0], &c, 1);
    pending.table().unlock();
    ::_exit(didodevo::RequestEmailChange(7, "second@example.com", "Ann").ok ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  bool asked = false;
  int status = -1;
  pel3dll::SetLockPause([&](int) {
    if (asked) return;
    asked = true;
    (void)::write(go[1], "g", 1);
    (void)::waitpid(other, &status, 0);
  });
  const didodevo::EmailChange done = didodevo::ConfirmEmailChange(7, true);
  pel3dll::SetLockPause([](int) {});
  if (!asked) {
    (void)::write(go[1], "g", 1);
    (void)::waitpid(other, &status, 0);
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
  ASSERT_TRUE(asked) << "the confirmation waited for the row";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other request was kept";
  ASSERT_TRUE(done.ok) << done.message;
  EXPECT_EQ(ClientAddressOf(7).email, "second@example.com");
  EXPECT_FALSE(didodevo::PendingEmail(7).has_value());
  didodevo::HISTORY history;
  std::string confirmed;
  (void)history.setOrder(0);
  for (bool more = history.goTop(); more && !history.eof(); more = history.skip(1)) {
    const std::string text = runtime::AllTrim(history.fieldGet("DESCRIPT").text());
    if (text.rfind("Portal Email Change Confirmed", 0) == 0) confirmed = text;
  }
  EXPECT_EQ(confirmed, "Portal Email Change Confirmed : second@example.com");
}

// A portal address asked for, confirmed or refused, and the history line
// that tells of it are one change: refused at any write, or killed at any
// write and the folder opened again, both are on file or neither is.
TEST_F(PortalOrders, AnEmailChangeAskedOrAnsweredKilledOrRefusedAtAnyWriteKeepsItsHistoryLineWithIt) {
  const std::string data = pel3dll::SetDataPath();
  const auto lines = [](const std::string& start) {
    int n = 0;
    didodevo::HISTORY h;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
      if (!h.deleted() && runtime::AllTrim(h.fieldGet("DESCRIPT").text()).rfind(start, 0) == 0) ++n;
    return n;
  };
  // A portal change tells its refusal in the program's log; a restore that
  // failed goes on in lines of its own, one telling with it.
  const auto told = [] {
    std::vector<std::string> out;
    std::ifstream log(pel3dll::LogFilePath());
    for (std::string line; std::getline(log, line);) {
      const bool goesOn =
          line.rfind("The records could not all be put back", 0) == 0 || line.rfind("The change is kept in", 0) == 0;
      if (goesOn && !out.empty()) {
        out.back() += "\n" + line;
      } else {
        out.push_back(line);
      }
    }
    return out;
  };
  const auto answered = [](const didodevo::EmailChange& c) { return c.ok; };
  const struct {
    const char* name;
    bool asked;  // a request waits before the operation
    std::function<bool()> op;
    std::function<void()> check;
  } cases[] = {
      {"asked", false, [&] { return answered(didodevo::RequestEmailChange(7, "new@kill.example", "Pat")); },
       [&] {
         const bool made = didodevo::PendingEmail(7).has_value();
         EXPECT_EQ(lines("Portal - Email Change Requested : new@kill.example"), made ? 1 : 0);
       }},
      {"confirmed", true, [&] { return answered(didodevo::ConfirmEmailChange(7, true)); },
       [&] {
         const bool made = !didodevo::PendingEmail(7).has_value();
         EXPECT_EQ(ClientAddressOf(7).email, made ? "new@kill.example" : "");
         EXPECT_EQ(lines("Portal Email Change Confirmed : new@kill.example"), made ? 1 : 0);
       }},
      {"refused", true, [&] { return answered(didodevo::ConfirmEmailChange(7, false)); },
       [&] {
         const bool made = !didodevo::PendingEmail(7).has_value();
         EXPECT_EQ(lines("Portal Email Change Refused : new@kill.example"), made ? 1 : 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asked && !didodevo::PendingEmail(7).has_value()) {
      ASSERT_TRUE(didodevo::RequestEmailChange(7, "new@kill.example", "Pat").ok);
    }
    const glass_testing::FolderSnapshot fresh(data);
    glass_testing::RefusalTable r;
    r.folder = data;
    r.op = c.op;
    r.told = told;
    r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
    r.check = c.check;
    // A line's time of day is no change of it.
    r.state = [&] { return glass_testing::FolderStateTimeless(data); };
    const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
    EXPECT_GT(refused.refused, 0);
    glass_testing::KillTable t;
    t.folder = data;
    t.op = c.op;
    t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
    t.check = c.check;
    t.state = r.state;
    const std::string before = t.stateNow();
    t.made = [&](const std::string& state) { return state != before; };
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    EXPECT_GT(run.killed, 2);
    EXPECT_TRUE(run.wholeEachTime()) << "before, or made: nothing between";
    c.check();
    fresh.restore();
  }
}

// An address with a line break would be used as a mail header's address
// once the office confirmed it: one with CR, LF, a tab or a NUL is refused
// in words, and nothing of the form is saved.
TEST_F(PortalOrders, AnEmailAddressWithALineBreakOrAControlCharacterIsRefused) {
  const struct {
    const char* rule;
    std::string email;
  } cases[] = {
      {"CR LF and a header", "a@b.example \r\nBcc: x@y.example"},
      {"CR", "a@b.example\rx@y.example"},
      {"LF", "a@b.example\nx@y.example"},
      {"a tab", "a@b.example\tx"},
      {"a NUL", std::string("a@b.example\0x@y.example", 24)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    ClientAddressForm f = ClientAddressOf(7);
    f.delivery1 = "9 New Rd";
    f.email = c.email;
    const PortalAnswer a = SubmitDetails(session_, f);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.message, "Email Address Not Valid");
    EXPECT_EQ(ClientAddressOf(7).delivery1, "") << "nothing of the form saved";
    EXPECT_FALSE(didodevo::PendingEmail(7).has_value()) << "nothing waits for the office";
  }
}

// The rule holds in the business functions themselves, also for an address
// a folder kept waiting from before addresses were checked.
TEST_F(PortalOrders, AnAddressWithALineBreakIsNeitherKeptNorPutOnFile) {
  const std::string bad = "a@b.example \r\nBcc: x@y.example";
  EXPECT_FALSE(didodevo::RequestEmailChange(7, bad, "Pat").ok);
  EXPECT_FALSE(didodevo::PendingEmail(7).has_value());
  {
    didodevo::WEBEMAIL kept;
    ASSERT_TRUE(kept.isOpen());
    ASSERT_TRUE(kept.table().append());
    ASSERT_TRUE(kept.fieldPut("CLIENTREF", Value(7.0)));
    ASSERT_TRUE(kept.fieldPut("EMAIL", Value(bad)));
    ASSERT_TRUE(kept.table().commit().ok());
    kept.table().unlock();
  }
  const didodevo::EmailChange confirmed = didodevo::ConfirmEmailChange(7, true);
  EXPECT_FALSE(confirmed.ok);
  EXPECT_EQ(confirmed.message, net::kMailAddressNotValid);
  EXPECT_EQ(ClientAddressOf(7).email, "") << "nothing put on file";
  EXPECT_TRUE(didodevo::ConfirmEmailChange(7, false).ok) << "the office can still refuse it";
  EXPECT_FALSE(didodevo::PendingEmail(7).has_value());
}

TEST_F(PortalOrders, AHeldClientRecordKeepsTheTypedAddressAndSaysSo) {
  didodevo::CLIENTPARENT other;
  ASSERT_TRUE(other.setOrder("CLREF") && other.seek(Value(7.0)));
  ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
  ClientAddressForm f = ClientAddressOf(7);
  f.delivery1 = "9 New Rd";
  const PortalAnswer a = SubmitDetails(session_, f);
  (void)pel3dll::ReleaseTable(other, 0);
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.message, kHeldClientText);
  EXPECT_EQ(ClientAddressOf(7).delivery1, "");
}

TEST(PortalLinearService, UnitsAndAllowancesFollowTheEdgesWorked) {
  struct Case {
    int edge, pricing, length, width, allowance;
    LinearUnits want;
  };
  const Case cases[] = {
      {1, 3, 1200, 800, 2, {2, 0, 0.8}}, {8, 3, 1200, 800, 2, {4, 4, 4.0}}, {2, 3, 800, 800, 2, {2, 0, 0.8}},
      {5, 3, 1200, 800, 2, {2, 2, 2.0}}, {2, 2, 1000, 500, 2, {0, 0, 0.5}}, {1, 1, 1000, 500, 2, {0, 0, 0}},
      {6, 3, 500, 1000, 3, {6, 3, 2.5}},
  };
  for (const Case& c : cases) {
    const LinearUnits u = GetLinearServiceUnits(c.edge, c.pricing, c.length, c.width, c.allowance);
    EXPECT_EQ(u.lengthAllowance, c.want.lengthAllowance) << c.edge << " " << c.length << "x" << c.width;
    EXPECT_EQ(u.widthAllowance, c.want.widthAllowance) << c.edge << " " << c.length << "x" << c.width;
    EXPECT_DOUBLE_EQ(u.quantity, c.want.quantity) << c.edge << " " << c.length << "x" << c.width;
  }
  EXPECT_DOUBLE_EQ(GetServiceCharge(2.4, 5.0, 3, 3, 0, 0), 36.0);
  EXPECT_DOUBLE_EQ(GetServiceCharge(10, 0, 1, 4, 200, 0), 20.0);
  EXPECT_DOUBLE_EQ(GetServiceCharge(0, 0, 3, 3, 0, 0), 0.0);
}

}  // namespace
}  // namespace didodevo::web
