// The item list's lines sent to a supplier's purchase order and into the
// optimiser jobs, on a small folder with the purchasing and production
// tables.
#include "didodevo/orders/windows/item_purchase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "didodevo/data/production/optjob.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/purchasing/purchase_order_balance.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/supplier.h"
#include "tests/didodevo/orders/item_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo::orders {
namespace {

using orders_testing::AddRow;
using orders_testing::Cells;
using orders_testing::Num;
using orders_testing::Text;
using runtime::Value;

// Supplier 5 is paid its own prices, supplier 6 12.5 % of the sales value.
// Stock 7 has a size 900 (four on order); stock 8 has no sizes.
class ItemPurchase : public items_testing::ItemsFolder {
 protected:
  // The base SetUp comes first because folder_ is used right after it, and the tables are created
  // before rows go into them. The tests count on from the figures set here: counters at 5000, 300
  // and 40, and 4 and 1 pieces on order.
  void SetUp() override {
    ItemsFolder::SetUp();
    for (const peldll::TableDesc* d :
         {&didodevo::PURCHASEORDER::Description(), &didodevo::PITEMS::Description(),
          &didodevo::DELSERVPO::Description(), &peldll::Supplier::Description(), &didodevo::STOCK::Description(),
          &didodevo::STOCKSIZE::Description(), &didodevo::OPTJOB::Description(), &didodevo::STATION::Description()})
      folder_.Create(*d);
    // USEOPC is left unset, so this supplier has no share and the sales values reach its purchase
    // lines unchanged.
    AddRow<peldll::Supplier>({{"SREFNUM", 5.0}, {"SUPPNAME", std::string("Glass Mill")}});
    AddRow<peldll::Supplier>(
        {{"SREFNUM", 6.0}, {"SUPPNAME", std::string("Toughener")}, {"USEOPC", true}, {"ORDERPC", 12.5}});
    AddRow<didodevo::STOCK>({{"PRODUCTREF", 7.0},
                             {"PRODUCT", std::string("CLEAR FLOAT")},
                             {"THICK", 6.0},
                             {"OPTIMISE", true},
                             {"STATIONREF", 10.0}});
    // The counts on order start at 1 here and 4 for size 900, not at 0, so a transfer that
    // overwrote them instead of adding would give a wrong sum.
    AddRow<didodevo::STOCK>({{"PRODUCTREF", 8.0}, {"PRODUCT", std::string("MIRROR")}, {"ONORDER", 1.0}});
    AddRow<didodevo::STOCKSIZE>({{"ITEMCODE", 900.0}, {"PRODUCTREF", 7.0}, {"ONORDER", 4.0}});
    AddRow<didodevo::STATION>(
        {{"STATIONREF", 10.0}, {"DESCRIPT", std::string("Cutter")}, {"STATTYPE", std::string("1")}});
    // Purchase lines take their DELREF from this counter, raised before use: the first becomes
    // 5001, the second 5002.
    SetCounter("DELREF", 5000);
    didodevo::GLASS g;
    g.goTop();
    pel2dll::RecordEdit e(g, pel2dll::EditMode::kLock);
    // One GLASS record holds both counters. The next new purchase order is 301 and the next
    // optimiser job 41.
    EXPECT_TRUE(e.put("PREFNUM", 300.0) && e.put("OPTJOB", 40.0));
    EXPECT_TRUE(e.commit());
    // Line 101: 3 pieces of stock 7 in size 900, 4 metres at 25.00 (nett
    // 100.00) with services of 20.00 and 13.33; line 102: 2 pieces of stock
    // 8, 2 metres at 16.67 (nett 33.34).
    // Written by hand and re-totalled alone: what stands then is the start.
    glass_test::AccountsLeftOff byHand("Its order is written as rows and re-totalled without its account.");
    AddOrder(10, {{"CLIENTREF", 7.0}});
    AddLine(
        10, 101, 100.00, {20.00, 13.33},
        {{"PRODUCTREF", 7.0}, {"ITEMCODE", 900.0}, {"PIECES", 3.0}, {"METRES", 4.0}, {"COST", 25.00}, {"NSOLD", 1.0}});
    AddLine(10, 102, 33.34, {}, {{"PRODUCTREF", 8.0}, {"PIECES", 2.0}, {"METRES", 2.0}, {"COST", 16.67}});
    // Runs after both lines are in, since the ARVALUE check later compares with this order's
    // DEBITGROSS.
    Retotal(10);
  }
  // PRINTED and RECDATE stay empty, so the order made here accepts lines until a test fills one of
  // them.
  static void AddOpenOrder(double number, double supplier) {
    AddRow<didodevo::PURCHASEORDER>({{"PREFNUM", number}, {"SREFNUM", supplier}});
  }
  // Turns the sales line numbers into record numbers and puts the list on the first of them before
  // the call. delrefs must hold at least one number, since front() of an empty vector is
  // undefined. A choice of -1 asks for a new purchase order; another number names an existing one.
  PurchaseTransfer Transfer(const std::vector<double>& delrefs, int choice, double supplier) {
    auto order = Order(10);
    didodevo::DELIVERYLIST lines;
    std::vector<uint32_t> recs;
    for (double d : delrefs) recs.push_back(RecOf(d));
    EXPECT_TRUE(lines.goTo(recs.front()));
    return TransferToPurchaseOrder(*order, lines, recs, choice, supplier);
  }
  // The purchase lines by the sales line they were raised for.
  static std::map<double, std::map<std::string, double>> PurchaseLines() {
    std::map<double, std::map<std::string, double>> out;
    didodevo::PITEMS p;
    (void)p.setOrder(0);
    for (bool more = p.goTop(); more && !p.eof(); more = p.skip(1)) {
      // The walk can still meet a deleted row; without this check a removed purchase line would be
      // reported as present.
      if (p.table().deleted()) continue;
      // Two purchase lines raised for the same sales line would share one entry, the later
      // overwriting the earlier, so the tests that look for duplicates use Count.
      auto& row = out[Num(p, "DELREFOE")];
      for (const char* c : {"PREFNUM", "DELREF", "SREFNUM", "ORDER", "QUANT", "ITEMCODE", "CREDIT", "SERVICES",
                            "GSTRATE", "GSTCR", "ITOTAL", "UCOST", "UNIT", "METRES", "PRODUCTREF"})
        row[c] = Num(p, c);
    }
    return out;
  }
  // A number not found gives an empty map, whose columns then read as 0 through operator[].
  static std::map<std::string, double> PurchaseOrder(double number) {
    std::map<std::string, double> out;
    didodevo::PURCHASEORDER po;
    if (!po.setOrder("PPREFNUM") || !po.seek(Value(number)) || po.eof()) return out;
    for (const char* c : {"SREFNUM", "ORDER", "CREDIT", "GST", "DEBIT", "BAL", "TOTAL", "ARVALUE"}) out[c] = Num(po, c);
    return out;
  }
  // Takes a temporary such as didodevo::PITEMS(), so the table object lives for this one count.
  // Rows marked deleted add 0, and an empty table gives 0 because goTop or eof ends the loop at
  // once.
  static int Count(peldll::dbServerData&& t) {
    int n = 0;
    (void)t.setOrder(0);
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) n += t.table().deleted() ? 0 : 1;
    return n;
  }
  static double OnOrder(bool size) {
    if (size) {
      didodevo::STOCKSIZE s;
      (void)s.setOrder("ITEMCODE");
      return s.seek(Value(900.0)) ? Num(s, "ONORDER") : -1;
    }
    didodevo::STOCKLOOKUP s;
    return s.seek(Value(8.0)) ? Num(s, "ONORDER") : -1;
  }
  // The costs come back in the order the walk meets them, so comparing with a vector checks the
  // sequence of the services as well as their amounts.
  static std::vector<double> PoServiceCosts() {
    std::vector<double> out;
    didodevo::DELSERVPO s;
    (void)s.setOrder(0);
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
      if (!s.table().deleted()) out.push_back(Num(s, "COST"));
    return out;
  }
};

TEST_F(ItemPurchase, ANewPurchaseOrderOfASupplierAtItsOwnPricesCarriesTheSalesValues) {
  // Both lines go in one call, so they share purchase order 301 while each takes its own DELREF in
  // the sequence given.
  const PurchaseTransfer done = Transfer({101, 102}, -1, 5);
  EXPECT_EQ(done.number, 301);
  EXPECT_EQ(done.transferred, 2);
  auto lines = PurchaseLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[101]["PREFNUM"], 301);
  EXPECT_EQ(lines[101]["DELREF"], 5001);
  EXPECT_EQ(lines[102]["DELREF"], 5002);
  EXPECT_EQ(lines[101]["SREFNUM"], 5);
  EXPECT_EQ(lines[101]["ORDER"], 10);
  EXPECT_EQ(lines[101]["QUANT"], 3);
  EXPECT_EQ(lines[101]["ITEMCODE"], 900);
  EXPECT_EQ(lines[101]["PRODUCTREF"], 7);
  EXPECT_DOUBLE_EQ(lines[101]["CREDIT"], 100.00);
  // 20.00 + 13.33, the sum of the two DELSERVPO rows checked further down.
  EXPECT_DOUBLE_EQ(lines[101]["SERVICES"], 33.33);
  EXPECT_DOUBLE_EQ(lines[102]["CREDIT"], 33.34);
  EXPECT_EQ(lines[101]["METRES"], 4);
  // Without a share the unit cost and unit stay empty.
  EXPECT_EQ(lines[101]["UCOST"], 0);
  // Both stock counts of pieces on order grow by the line's pieces.
  EXPECT_EQ(OnOrder(true), 4 + 3);
  EXPECT_EQ(OnOrder(false), 1 + 2);
  EXPECT_EQ(PoServiceCosts(), (std::vector<double>{20.00, 13.33}));
  auto po = PurchaseOrder(301);
  EXPECT_EQ(po["SREFNUM"], 5);
  EXPECT_EQ(po["ORDER"], 10);
  // 100.00 + 33.34, the nett values alone; the services of 33.33 are kept apart in DEBIT.
  EXPECT_DOUBLE_EQ(po["CREDIT"], 133.34);
  EXPECT_DOUBLE_EQ(po["DEBIT"], 33.33);
  // ARVALUE is the gross amount of sales order 10, not a sum of the purchase lines, so it is
  // compared with that order as it stands after the transfer.
  EXPECT_DOUBLE_EQ(po["ARVALUE"], Order(10)->DEBITGROSS());
  didodevo::GLASS g;
  g.goTop();
  // The counter is stored with the number just used, so the next new purchase order would be 302.
  EXPECT_EQ(Num(g, "PREFNUM"), 301);
}

TEST_F(ItemPurchase, ASupplierPaidTwelveAndAHalfPercentGetsItsShareToTheCent) {
  // The transfer names this existing order, so its result has to carry 77 and not a new number.
  AddOpenOrder(77, 6);
  const PurchaseTransfer done = Transfer({101}, 77, 6);
  ASSERT_EQ(done.number, 77);
  auto line = PurchaseLines()[101];
  // 12.5 % stays 0.125, never 0.13: nett 100.00 -> 12.50 (not 13.00),
  // the rate 25.00 -> 3.125 -> 3.13.
  EXPECT_DOUBLE_EQ(line["CREDIT"], 12.50);
  EXPECT_DOUBLE_EQ(line["UCOST"], 3.13);
  EXPECT_EQ(line["UNIT"], 1);
  // The services one by one: 20.00 -> 2.50, 13.33 -> 1.67; the line's
  // services are their sum after the re-total.
  EXPECT_EQ(PoServiceCosts(), (std::vector<double>{2.50, 1.67}));
  // 2.50 + 1.67. Each service is rounded to the cent before the sum: 13.33 * 0.125 is 1.66625 and
  // becomes 1.67.
  EXPECT_DOUBLE_EQ(line["SERVICES"], 4.17);
  // The rate is read back from the line because this test sets none. The tax is then expected on
  // goods and services together, 16.67, rounded once.
  const double tax = line["GSTRATE"];
  EXPECT_NEAR(line["GSTCR"], runtime::Round((12.50 + 4.17) * tax / 100, 2), 0.001);
  EXPECT_NEAR(line["ITOTAL"], 12.50 + 4.17 + line["GSTCR"], 0.001);
  auto po = PurchaseOrder(77);
  EXPECT_DOUBLE_EQ(po["CREDIT"], 12.50);
  EXPECT_DOUBLE_EQ(po["DEBIT"], 4.17);
}

TEST_F(ItemPurchase, LinesOnAPurchaseOrderAlreadyAreNotTransferredAgain) {
  ASSERT_EQ(Transfer({101}, -1, 5).number, 301);
  // A new order is asked for, but 101 already has its purchase line and nothing is left to
  // transfer, so the number stays 0 and no empty order is made.
  const PurchaseTransfer again = Transfer({101}, -1, 5);
  EXPECT_EQ(again.number, 0);
  EXPECT_EQ(again.alreadyThere, 1);
  EXPECT_TRUE(sink_.saw("Item 101 Already Transferred To Purchase Order: 301"));
  // No second purchase order, no second line, the pieces counted once.
  EXPECT_EQ(Count(didodevo::PURCHASEORDER()), 1);
  EXPECT_EQ(Count(didodevo::PITEMS()), 1);
  EXPECT_EQ(OnOrder(true), 4 + 3);
  // With a new line among them only the new one goes.
  const PurchaseTransfer mixed = Transfer({101, 102}, 301, 5);
  EXPECT_EQ(mixed.transferred, 1);
  EXPECT_EQ(Count(didodevo::PITEMS()), 2);
  EXPECT_EQ(OnOrder(true), 4 + 3);
  EXPECT_EQ(OnOrder(false), 1 + 2);
}

TEST_F(ItemPurchase, APurchaseOrderNotFoundOrWithoutASupplierWritesNothing) {
  struct Case {
    const char* name;
    int choice;
    double supplier;
    const char* message;
  } cases[] = {{"no such purchase order", 88, 5, "Purchase Order: 88 Not Found."},
               {"a new one without a supplier", -1, 0, "Purchase Order: -1 Not Found."}};
  // Both cases share one folder and expect no rows, so a row left by the first would fail the
  // second too. In the second the message prints the choice -1 as it is, because no order was
  // created to give it a number.
  for (const Case& c : cases) {
    EXPECT_EQ(Transfer({101}, c.choice, c.supplier).number, 0) << c.name;
    EXPECT_TRUE(sink_.saw(c.message)) << c.name;
    EXPECT_EQ(Count(didodevo::PURCHASEORDER()), 0) << c.name;
    EXPECT_EQ(Count(didodevo::PITEMS()), 0) << c.name;
  }
}

// The purchase order as the transfer holds it, not as the dialog's list
// found it: printed since (another workstation), it takes lines only for a
// user holding "Allow Alterations To Purchase Orders Post Printing";
// received since, for nobody.
TEST_F(ItemPurchase, APurchaseOrderPrintedOrReceivedAfterTheListIsJudgedAtTheTransfer) {
  peldll::CorvanAppBase app;
  // The clerk holds the order entry and purchase order rights but not the one to alter printed
  // orders, so the first case is refused for that missing bit alone.
  constexpr uint32_t kClerk = didodevo::rights::kOrderEntry | didodevo::rights::kPurchaseOrders;
  struct Case {
    const char* name;
    const char* column;  // set after the list was filled; null: neither
    uint32_t word;
    const char* told;  // null: transferred; "received": the received order's refusal
  };
  const Case cases[] = {
      {"printed, without the right", "PRINTED", kClerk, "Access Denied"},
      {"printed, with the right", "PRINTED", kClerk | didodevo::rights::kAlterPurchaseOrdersPostPrinting, nullptr},
      {"received, with the right", "RECDATE", kClerk | didodevo::rights::kAlterPurchaseOrdersPostPrinting, "received"},
      {"neither, without the right", nullptr, kClerk, nullptr},
  };
  double number = 80;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own purchase order, 81 to 84, so a date set in one cannot affect another.
    ++number;
    AddOpenOrder(number, 5);
    // The date is committed before the transfer, so the transfer can meet it in the stored record.
    // In the last case nothing is written and the order stays open.
    if (c.column != nullptr) {
      didodevo::PURCHASEORDER po;
      ASSERT_TRUE(po.setOrder("PPREFNUM") && po.seek(Value(number)));
      pel2dll::RecordEdit edit(po, pel2dll::EditMode::kLock);
      ASSERT_TRUE(edit && edit.put(c.column, Value(runtime::Date::Today())) && edit.commit());
    }
    // Replaces the whole word, so a right given in one case does not last into the next.
    app.nSecurity = static_cast<int32_t>(c.word);
    // Messages of earlier cases would otherwise still be found by saw() and hide a missing one.
    sink_.boxes.clear();
    const int before = Count(didodevo::PITEMS());
    const PurchaseTransfer done = Transfer({102}, static_cast<int>(number), 5);
    if (c.told == nullptr) {
      EXPECT_EQ(done.number, number);
      EXPECT_EQ(Count(didodevo::PITEMS()), before + 1);
      // The line goes again to the next purchase order of the table.
      didodevo::PITEMS items;
      (void)items.setOrder(0);
      for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
        pel2dll::RecordEdit edit(items, pel2dll::EditMode::kLock);
        ASSERT_TRUE(edit && edit.deleteRecord() && edit.commit());
      }
      continue;
    }
    // told is not null here, because the null cases have left through continue; a std::string
    // built from a null pointer would be undefined. The word "received" stands for a message that
    // needs the order's number, 83 in the third case.
    const std::string told = std::string(c.told) == "received"
                                 ? "Purchase Order: " + runtime::NTrim(number) + " Already Received - Cannot Transfer"
                                 : c.told;
    EXPECT_EQ(done.number, 0);
    EXPECT_EQ(done.transferred, 0);
    EXPECT_TRUE(sink_.saw(told)) << told;
    EXPECT_EQ(Count(didodevo::PITEMS()), before);
    // The order's total is still 0, so the refusal leaves its sums alone as well as its lines.
    EXPECT_DOUBLE_EQ(PurchaseOrder(number)["TOTAL"], 0);
  }
}

TEST_F(ItemPurchase, ARecordHeldElsewhereWritesNothing) {
  AddOpenOrder(77, 5);
  // One record at a time is held through a second table object. Both lines are transferred so that
  // each record is needed: 101 touches size 900, 102 touches stock 8. A single held record has to
  // leave the whole transfer undone, the unaffected line included.
  for (const char* which : {"stock size", "stock", "purchase order", "counter"}) {
    // Declared before hold and so destroyed after it: the edit is made on this table and must not
    // outlive it.
    std::unique_ptr<peldll::dbServerData> other;
    const std::string w = which;
    if (w == "stock size") {
      auto s = std::make_unique<didodevo::STOCKSIZE>();
      (void)s->setOrder("ITEMCODE");
      ASSERT_TRUE(s->seek(Value(900.0)));
      other = std::move(s);
    } else if (w == "stock") {
      auto s = std::make_unique<didodevo::STOCKLOOKUP>();
      ASSERT_TRUE(s->seek(Value(8.0)));
      other = std::move(s);
    } else if (w == "purchase order") {
      auto p = std::make_unique<didodevo::PURCHASEORDER>();
      ASSERT_TRUE(p->setOrder("PPREFNUM") && p->seek(Value(77.0)));
      other = std::move(p);
    } else {
      auto g = std::make_unique<didodevo::GCP>();
      ASSERT_TRUE(g->goTop());
      other = std::move(g);
    }
    pel2dll::RecordEdit hold(*other, pel2dll::EditMode::kLock);
    ASSERT_TRUE(hold) << which;
    EXPECT_EQ(Transfer({101, 102}, 77, 5).number, 0) << which;
    // Released without writing, so the next round meets this record free and has only its own one
    // held.
    hold.abandon();
    EXPECT_EQ(Count(didodevo::PITEMS()), 0) << which;
    EXPECT_EQ(Count(didodevo::DELSERVPO()), 0) << which;
    EXPECT_EQ(OnOrder(true), 4) << which;
    EXPECT_EQ(OnOrder(false), 1) << which;
    // ORDER would read 10 if the purchase order had been linked to the sales order.
    EXPECT_EQ(PurchaseOrder(77)["ORDER"], 0) << which;
    didodevo::GCP g;
    g.goTop();
    // No DELREF was used up; two transferred lines would have left 5002.
    EXPECT_EQ(Num(g, "DELREF"), 5000) << which;
  }
  // A new purchase order whose counter is held is not made.
  didodevo::GLASS glass;
  // The purchase order number comes from GLASS, so this hold concerns a choice of -1; the rounds
  // above name order 77.
  ASSERT_TRUE(glass.goTop());
  pel2dll::RecordEdit hold(glass, pel2dll::EditMode::kLock);
  ASSERT_TRUE(hold);
  EXPECT_EQ(Transfer({101}, -1, 5).number, 0);
  hold.abandon();
  // The one order counted is 77, added at the start of the test.
  EXPECT_EQ(Count(didodevo::PURCHASEORDER()), 1);
  EXPECT_EQ(Count(didodevo::PITEMS()), 0);
}

// The re-total of a purchase order: each line's services summed again,
// its tax and total; the order's sums with its fees.
TEST_F(ItemPurchase, APurchaseOrderIsReTotalledFromItsLinesAndTheirServices) {
  // ARVALUE starts at 9 so that a receivable of 0 can be seen to leave it. CARTAGE and GSTPO
  // belong to the order itself, not to a line.
  AddRow<didodevo::PURCHASEORDER>({{"PREFNUM", 40.0}, {"CARTAGE", 30.0}, {"GSTPO", 3.0}, {"ARVALUE", 9.0}});
  AddRow<didodevo::PITEMS>({{"PREFNUM", 40.0}, {"DELREF", 1.0}, {"CREDIT", 100.0}, {"GSTRATE", 10.0}});
  // SERVICES holds 8 although no DELSERVPO row exists for DELREF 2, so the stored figure has to
  // give way to a sum of 0. The tax is then 10 % of 50.00 and the total 55.00.
  AddRow<didodevo::PITEMS>(
      {{"PREFNUM", 40.0}, {"DELREF", 2.0}, {"CREDIT", 50.0}, {"GSTRATE", 10.0}, {"SERVICES", 8.0}});
  // Also holds SERVICES without service rows, so a re-total that went beyond order 40 would set it
  // to 0.
  AddRow<didodevo::PITEMS>({{"PREFNUM", 41.0}, {"DELREF", 3.0}, {"CREDIT", 70.0}, {"SERVICES", 8.0}});
  AddRow<didodevo::DELSERVPO>({{"DELREF", 1.0}, {"COST", 20.0}, {"STATSEQ", 1.0}});
  AddRow<didodevo::DELSERVPO>({{"DELREF", 1.0}, {"COST", 5.5}, {"STATSEQ", 2.0}});
  didodevo::PITEMS items;
  didodevo::PURCHASEORDER po;
  ASSERT_TRUE(po.setOrder("PPREFNUM") && po.seek(Value(40.0)));
  ASSERT_TRUE(didodevo::purchasing::PURCHASEORDERBALANCE(items, po, 0));
  std::map<double, std::vector<double>> got;
  didodevo::PITEMS p;
  for (bool more = p.goTop(); more && !p.eof(); more = p.skip(1))
    got[Num(p, "DELREF")] = {Num(p, "SERVICES"), Num(p, "GSTCR"), Num(p, "ITOTAL")};
  // Services 20.00 + 5.50 = 25.50, tax 10 % of 125.50 = 12.55, total 138.05.
  EXPECT_EQ(got[1], (std::vector<double>{25.50, 12.55, 138.05}));
  // No services: SERVICES back to 0 whatever it held.
  EXPECT_EQ(got[2], (std::vector<double>{0, 5.00, 55.00}));
  // Another purchase order's line is left alone.
  EXPECT_EQ(got[3], (std::vector<double>{8.0, 0, 0}));
  auto sums = PurchaseOrder(40);
  EXPECT_DOUBLE_EQ(sums["CREDIT"], 150.00);
  EXPECT_DOUBLE_EQ(sums["GST"], 17.55);
  EXPECT_DOUBLE_EQ(sums["DEBIT"], 25.50);
  // 150.00 + 17.55 + 25.50: goods, tax and services, without CARTAGE and GSTPO.
  EXPECT_DOUBLE_EQ(sums["BAL"], 193.05);
  EXPECT_DOUBLE_EQ(sums["TOTAL"], 200.55);
  EXPECT_DOUBLE_EQ(sums["ARVALUE"], 9.0) << "a receivable of 0 keeps it";
}

// --- optimising

class ItemOptimise : public ItemPurchase {
 protected:
  // Prepares the list as Transfer does, so delrefs must not be empty here either. advance ends the
  // run when it returns false; left empty, it stops nothing.
  OptimiseOutcome Optimise(const std::vector<double>& delrefs, const std::function<bool()>& advance = {}) {
    auto order = Order(10);
    didodevo::DELIVERYLIST lines;
    std::vector<uint32_t> recs;
    for (double d : delrefs) recs.push_back(RecOf(d));
    EXPECT_TRUE(lines.goTo(recs.front()));
    return OptimiseLines(*order, lines, recs, advance);
  }
  // Reads the line through a new DELIVERY object, so it shows what the run stored and not what the
  // run's own list holds.
  static double JobOf(double delref) {
    didodevo::DELIVERY d;
    (void)d.goTo(RecOf(delref));
    return Num(d, "OPTJOB");
  }
  // A job not found gives {-1, -1}, which cannot be mistaken for a job with sums of 0.
  static std::pair<double, double> JobSums(double job) {
    didodevo::OPTJOB j;
    if (!j.setOrder("JOB") || !j.seek(Value(job))) return {-1, -1};
    return {Num(j, "QUANTITY"), Num(j, "METRES")};
  }
};

TEST_F(ItemOptimise, LinesGoIntoTheirJobOnceAndASecondRunLeavesThem) {
  AddLine(10, 103, 10.00, {}, {{"PRODUCTREF", 7.0}, {"PIECES", 2.0}, {"METRES", 0.5}});
  AddLine(10, 104, 1.00, {}, {{"PRODUCTREF", 0.0}});
  const OptimiseOutcome first = Optimise({101, 103, 104});
  EXPECT_EQ(first.added, 2);
  EXPECT_EQ(JobOf(101), 41);
  EXPECT_EQ(JobOf(103), 41);
  EXPECT_EQ(JobOf(104), 0) << "a line without a product is passed over";
  EXPECT_EQ(JobSums(41), std::make_pair(5.0, 4.5));
  // A line that already has a job is passed over with a message, so the sums stay at 5 and 4.5
  // rather than doubling to 10 and 9.
  const OptimiseOutcome second = Optimise({101, 103});
  EXPECT_EQ(second.added, 0);
  EXPECT_TRUE(sink_.saw("Item 101 Already Optimised in Job :41"));
  EXPECT_TRUE(sink_.saw("Item 103 Already Optimised in Job :41"));
  EXPECT_EQ(JobSums(41), std::make_pair(5.0, 4.5)) << "each line counted once";
  EXPECT_EQ(Count(didodevo::OPTJOB()), 1);
}

TEST_F(ItemOptimise, ADeliveredOrderIsRefusedAndAStopLeavesTheLinesAlreadyIn) {
  AddLine(10, 103, 10.00, {}, {{"PRODUCTREF", 7.0}, {"PIECES", 2.0}});
  {
    // The block ends the use of the order and its edit before Optimise opens order 10 again.
    auto order = Order(10);
    pel2dll::RecordEdit e(*order, pel2dll::EditMode::kLock);
    ASSERT_TRUE(e.put("DELDATE", Value(runtime::Date::Today())));
    ASSERT_TRUE(e.commit());
  }
  EXPECT_TRUE(Optimise({101, 103}).refused);
  // Two lines are asked for but the refusal concerns the order as a whole, so the boxes are
  // counted: saw() could not tell one message from two.
  int told = 0;
  for (const auto& b : sink_.boxes) told += b.text == "Order Delivered - Cannot Optimise" ? 1 : 0;
  EXPECT_EQ(told, 1);
  EXPECT_EQ(JobOf(101), 0);
  {
    auto order = Order(10);
    pel2dll::RecordEdit e(*order, pel2dll::EditMode::kLock);
    // An empty date takes the delivery back, and the same two lines can then be optimised.
    ASSERT_TRUE(e.put("DELDATE", Value(runtime::Date())));
    ASSERT_TRUE(e.commit());
  }
  int asked = 0;
  // The first question is answered true (1 < 2) and the second false (2 < 2), so 101 is in before
  // the stop and 103 is not. Stopping undoes nothing: 101 keeps job 41.
  const OptimiseOutcome stopped = Optimise({101, 103}, [&asked] { return ++asked < 2; });
  EXPECT_EQ(stopped.added, 1);
  EXPECT_EQ(JobOf(101), 41);
  EXPECT_EQ(JobOf(103), 0);
}

}  // namespace
}  // namespace didodevo::orders
