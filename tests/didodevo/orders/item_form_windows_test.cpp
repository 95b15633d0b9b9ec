// The order item details window and its item form through the real windows
// on a small folder: opening, the stock and size choice, pricing, the
// listed services, refused saves that keep everything, and saved items read
// back to the cent.
#include <gtest/gtest.h>

#include <QScrollBar>

#include <QScrollArea>

#include <QAbstractButton>
#include <QAccessible>
#include <optional>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "didodevo/orders/windows/item_details_pages.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/richtext/notes_editor.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/didodevo/orders/wizard_hand_back.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/short_folder.h"
#include "tests/support/crash_points.h"
#include "peldll/tables/data_folder_recovery.h"

namespace didodevo::orders {
namespace item_form_windows_test {

using orders_testing::AddRow;
using orders_testing::Num;
using orders_testing::Text;

// Each bit but the sign bit is set, so the cast to int32_t in SetUp gives a positive number with
// every lower bit on. A test that needs a right missing writes its own nSecurity over this before
// it opens the window.
constexpr uint32_t kAll = 0x7FFFFFFF;

// Puts cells into the one settings record of T.
template <class T>
void SetSettings(const orders_testing::Cells& cells) {
  // The helper works on a table object of its own, gone when it returns. An ASSERT here returns
  // from the helper and not from the calling test, so a failed step is reported while the test
  // runs on. The tests call it before they open the window that is to work with the setting.
  T t;
  ASSERT_TRUE(t.goTop());
  // The record is locked before the first fieldPut and held until the commit has passed, then
  // ReleaseTable gives it up. A lock left behind would be met by later code that wants the same
  // settings record.
  ASSERT_TRUE(pel3dll::TryLock(t, pel3dll::LockKind::kRecord, false));
  for (const auto& [column, value] : cells) ASSERT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(t.table().commit().ok());
  (void)pel3dll::ReleaseTable(t, 0);
}

// The fixture lays out one small folder for the tests: client 7 with a limit of 10000, order 100
// for that client, five stock items, one stock size and one service. Tests add what else they need
// before opening a window through Open, type through Type, read the messages from sink_ and count
// the result with ItemCount.
class ItemFormWindows : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    // These tables come on top of the ones OrdersFolder::SetUp makes. They must exist before the
    // AddRow calls below and before a window looks anything up in them.
    for (const peldll::TableDesc* d :
         {&didodevo::STOCK::Description(), &didodevo::STOCKSIZE::Description(), &didodevo::SERVICE::Description(),
          &didodevo::SPECIALSERVICE::Description(), &didodevo::STATION::Description(),
          &didodevo::SPECIALPRICE::Description(), &didodevo::DELSERVSTOCK::Description(),
          &didodevo::PSTREAM::Description(), &didodevo::CONSTRUC::Description()})
      folder_.Create(*d);
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    // A full set of rights is the default, so a refusal in a test comes from the rule under test
    // and not from a missing right.
    app_->nSecurity = static_cast<int32_t>(kAll);
    // The user id is answered with ANNE for as long as this object lives. It sits in an optional
    // so that TearDown can end it at a chosen moment, before the application object goes.
    user_.emplace(kUserId, [] { return std::string("ANNE"); });
    AddClient(7, {{"LIMIT", 10000.0}});
    AddOrder(100, {{"CLIENTREF", 7.0}});
    // The five stocks differ in type, thickness and the unit they are sold in: 11 is a 6 mm sheet
    // (type 1), 12 a 10 mm tough sheet (5), 13 a unit (2), 14 a length (4) and 15 a 6.38 mm
    // laminate (12). Tests use these numbers directly, so changing a row here changes expected
    // figures far below.
    Stock(11, 1, "CLEAR FLOAT", 6, 1);
    Stock(12, 5, "CLEAR FLOAT TOUGH", 10, 1);
    Stock(13, 2, "HANDLE", 0, 2);
    Stock(14, 4, "ALUMINIUM CHANNEL", 0, 3);
    Stock(15, 12, "LAMI CLEAR", 6.38, 1);
    // Stock 11 has exactly one size, code 501, which is why the size box is expected to hold one
    // entry. HEIGHT is what becomes the item's length: 2440 goes to MLENGTH and 1830 to MWIDTH.
    AddRow<didodevo::STOCKSIZE>({{"PRODUCTREF", 11.0},
                                 {"ITEMCODE", 501.0},
                                 {"HEIGHT", 2440.0},
                                 {"WIDTH", 1830.0},
                                 {"QUANTITY", 4.0},
                                 {"SHEETS", 20.0}});
    AddRow<didodevo::SERVICE>({{"SERVICEREF", 31.0}, {"TYPE", std::string("POLISH")}, {"PRICING", 1.0}});
  }
  void TearDown() override {
    // A test may have put in its own item writer, and an ASSERT that ends the test early would
    // skip a reset at its end. Clearing it here keeps one test's writer from saving the items of
    // the next. The user service and the application then go before the folder they work on.
    SetItemWriter({});
    user_.reset();
    app_.reset();
    OrdersFolder::TearDown();
  }
  // The last argument goes into PRODTYPE, the unit the stock is sold in, which a new item takes
  // over as its NSOLD. Stock 11 has 1 there, so choosing it gives NSOLD 1.
  static void Stock(double ref, double type, const std::string& name, double thick, double sold) {
    AddRow<didodevo::STOCK>(
        {{"PRODUCTREF", ref}, {"TYPE", type}, {"PRODUCT", name}, {"THICK", thick}, {"PRODTYPE", sold}});
  }
  // Opens the window on an order and, unless adding, on one of its items, both found by their
  // numbers. The tables used for the search are locals that go on return; the window is given
  // record numbers only. The caller owns the window, which has no parent. The checks are EXPECT
  // because ASSERT cannot return from a function that gives back a value.
  std::unique_ptr<ORDERITEMDETAILS> Open(bool adding, double delref = 0, double order = 100) {
    didodevo::INVOICE header;
    EXPECT_TRUE(header.setOrder("IORDER"));
    EXPECT_TRUE(header.seek(runtime::Value(order)));
    // The item's record number stays 0 for a new item and is filled in below when a stored one is
    // opened.
    ItemRecords at{header.recNo(), 0, 0};
    if (!adding) {
      didodevo::DELIVERYLIST items;
      EXPECT_TRUE(items.setOrder("DELREF"));
      EXPECT_TRUE(items.seek(runtime::Value(delref)));
      at.item = items.recNo();
    }
    return std::make_unique<ORDERITEMDETAILS>(nullptr, at, adding, kItemDetailsPage);
  }
  // Counts the items in the folder through its own table object, so it sees what was written and
  // moves no record pointer of a window. Order 0 walks the records as they lie, and deleted rows
  // are left out. All orders are counted, not just the one on the window.
  static int ItemCount() {
    didodevo::DELIVERY items;
    int n = 0;
    (void)items.setOrder(0);
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) n += items.table().deleted() ? 0 : 1;
    return n;
  }
  // Types an entry into a box and leaves it, as the user does.
  static void Type(ORDERITEMFORM& f, quil::quillet* box, double value) {
    // Setting the value alone is not an entry: the form reacts in EditFocusChange, where the item
    // is priced or the entry refused. Leaving out the second call would leave the computed boxes
    // as they were.
    box->setValue(runtime::Value(value));
    f.EditFocusChange(box);
  }

  // Keeps the messages and questions shown, so no box waits for a click. Tests clear its boxes
  // just before the step they look at; otherwise back() could give a message from an earlier step.
  windows_testing::RecordingSink sink_;
  // The application object holds the rights and settings the tests change, such as nSecurity and
  // LLMINAUTH. It is made anew for each test, so such a change ends with the test.
  std::unique_ptr<didodevo::CORVANAPP> app_;
  std::optional<gui::ScopedService<std::string()>> user_;
};

TEST_F(ItemFormWindows, ANewItemOpensOnItsDetailsAsSheetsWithNothingEntered) {
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(w->windowTitle(), "Order Item Details");
  EXPECT_EQ(w->oTabControl->count(), 1) << "only Details until the item exists";
  EXPECT_EQ(w->STATUSTEXT->text(), "Order Pending");
  EXPECT_EQ(w->DOCNUMBER->text(), "100");
  EXPECT_EQ(w->CLIENTNAME->text(), "CLIENT 7");
  EXPECT_EQ(f->StockType(), 1);
  EXPECT_EQ(f->PRODUCTGROUP->currentText(), "Sheets");
  EXPECT_FALSE(f->MSTAMPPOS->isEnabled());
  EXPECT_FALSE(f->STOCKSIZEBOX->isEnabled()) << "no stock, no sizes";
  EXPECT_FALSE(f->SUPPLYFIT->isEnabled()) << "no \"SUPPLY AND FIT\" service in the folder";
  // These boxes are read through Value, which gives 0 for a box without an entry, so the check
  // covers both the typed boxes and the computed ones.
  for (quil::quillet* b : {f->MPIECES, f->MLENGTH, f->MWIDTH, f->MNETT, f->MDEBIT}) EXPECT_EQ(f->Value(b), 0);
}

TEST_F(ItemFormWindows, AStockAndItsSizeSetTheSizesAndEachTypeOpensItsBoxes) {
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  f->ChooseStock(11);
  EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), 11);
  EXPECT_EQ(f->MPRODUCTREF->NSOLD(), 1) << "a new item is sold as its stock is";
  ASSERT_TRUE(f->STOCKSIZEBOX->isEnabled());
  ASSERT_EQ(f->STOCKSIZEBOX->count(), 1);
  // The size is chosen by its item code and not by its place in the box. Code 501 fills both sizes
  // and shuts the length box; code 0 below takes the choice back and opens it for typing again.
  f->ChooseStockSize(501);
  EXPECT_EQ(f->Value(f->MLENGTH), 2440);
  EXPECT_EQ(f->Value(f->MWIDTH), 1830);
  EXPECT_FALSE(f->MLENGTH->isEnabled()) << "a chosen size is not typed over";
  f->ChooseStockSize(0);
  EXPECT_TRUE(f->MLENGTH->isEnabled());

  const struct {
    int type;
    bool length, width, sizes, template_;
  } cases[] = {
      {1, true, true, true, false},  {5, true, true, true, false},    {12, true, true, true, false},
      {4, true, false, true, false}, {2, false, false, false, false}, {3, false, false, false, false},
      {7, true, true, false, true},
  };
  // One form goes through all the types in turn, so a switch must close what the type before it
  // opened as well as open its own. From 12 to 4 the width box has to shut, at 2 and 3 both size
  // boxes are shut, and at 7 both open again together with the template field.
  for (const auto& c : cases) {
    f->ChooseStockType(c.type);
    EXPECT_EQ(f->MLENGTH->isEnabled(), c.length) << c.type;
    EXPECT_EQ(f->MWIDTH->isEnabled(), c.width) << c.type;
    EXPECT_EQ(f->MPRODUCTREFO->isEnabled(), c.template_) << c.type;
    EXPECT_EQ(f->MSTAMPPOS->isEnabled(), c.type == 5) << "the stamp position is for Tough Sheets only";
  }
}

TEST_F(ItemFormWindows, TypedSizesPiecesAndRatePriceTheItemAtOnce) {
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  f->ChooseStock(11);
  Type(*f, f->MPIECES, 2);
  Type(*f, f->MLENGTH, 1000);
  Type(*f, f->MWIDTH, 500);
  Type(*f, f->MUNITCOST, 40);
  // Two pieces of 1000 by 500 mm are 2 x 1.0 x 0.5 = 1.0 square metre, so at a rate of 40 the nett
  // is 40.00. With no services listed the debit is the same figure.
  EXPECT_DOUBLE_EQ(f->Value(f->MMETRES), 1.0);
  EXPECT_DOUBLE_EQ(f->Value(f->MNETT), 40.00);
  EXPECT_DOUBLE_EQ(f->Value(f->MDEBIT), 40.00);
  // Ten per cent off 40.00 leaves 36.00. The discount works on the nett; the rate stays 40.
  Type(*f, f->MDISCOUNT, 10);
  EXPECT_DOUBLE_EQ(f->Value(f->MNETT), 36.00);
  // A typed nett works the rate back; the nett then comes from that rate.
  Type(*f, f->MNETT, 45);
  // The nett is rate x metres x 0.90, so 45 gives 45 / (1.0 x 0.90) = 50. The division is done in
  // floating point, hence the small tolerance on the rate, while the nett worked out again from it
  // must come to 45.00.
  EXPECT_NEAR(f->unitCost(), 50, 1e-9);
  EXPECT_DOUBLE_EQ(f->Value(f->MNETT), 45.00);
  // A discount of 100 % leaves nothing to work a rate back from: refused.
  Type(*f, f->MDISCOUNT, 100);
  sink_.boxes.clear();
  Type(*f, f->MNETT, 20);
  ASSERT_FALSE(sink_.boxes.empty());
  // The rate is still 50, and with a discount of 100 % the nett it gives is 0. The typed 20 has
  // been replaced by that figure.
  EXPECT_EQ(f->Value(f->MNETT), 0) << "the nett follows the rate, not the refused entry";
}

TEST_F(ItemFormWindows, ASaveWithoutQuantityOrRefusedByTheCreditCheckKeepsTheWindowAndItsServices) {
  // Client 8 differs from client 7 in the limit: -1 is the value the credit check treats as stop
  // credit. The window is opened on this client's order 101, so the first save fails on the
  // missing pieces and the second on the credit.
  AddClient(8, {{"LIMIT", -1.0}});  // stop credit
  AddOrder(101, {{"CLIENTREF", 8.0}});
  auto w = Open(true, 0, 101);
  w->show();
  // The pointer turns null if the window is destroyed, so the later checks can ask whether it is
  // still there without touching a dead object.
  QPointer<ORDERITEMDETAILS> alive(w.get());
  ORDERITEMFORM* f = w->form();
  f->ChooseStock(11);
  w->SAVEEXITBUTTON();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Quantity Not Specified - Cannot Add");
  EXPECT_TRUE(alive && w->isVisible());

  Type(*f, f->MPIECES, 2);
  Type(*f, f->MLENGTH, 1000);
  Type(*f, f->MWIDTH, 500);
  Type(*f, f->MUNITCOST, 40);
  // The row is put together by hand in place of the Services dialog: 4 units at 2.50 make the cost
  // of 10, which the row carries ready worked out.
  didodevo::pricing::ServiceBufferRow polish;
  polish.serviceRef = 31;
  polish.servCost = 2.5;
  polish.units = 4;
  polish.cost = 10;
  f->serviceBuffer().push_back(polish);
  // Pushing a row into the buffer tells neither the grid nor the totals. SERVICEBALANCE adds up
  // the buffer into MSERVICES, fills the grid and brings the debit to 40.00 + 10.00 = 50.00. It
  // must be called after any direct change of the buffer.
  f->SERVICEBALANCE();
  EXPECT_DOUBLE_EQ(f->Value(f->MSERVICES), 10.00);
  EXPECT_DOUBLE_EQ(f->Value(f->MDEBIT), 50.00);
  EXPECT_EQ(f->BSERVICE->rowCount(), 1);
  EXPECT_EQ(f->BSERVICE->item(0, 0)->text(), "POLISH");
  // The first save has already left its message here. Without the clear, the last check of this
  // test would pass on that old message even if the credit refusal said nothing.
  sink_.boxes.clear();
  w->SAVEEXITBUTTON();
  EXPECT_TRUE(alive && w->isVisible()) << "a refused save never closes the window";
  EXPECT_EQ(ItemCount(), 0);
  EXPECT_EQ(f->serviceBuffer().size(), 1u) << "the listed services stay";
  EXPECT_DOUBLE_EQ(f->Value(f->MNETT), 40.00);
  EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), 11);
  // The form and the window each keep their own mark of a new item, and both must survive the
  // refusal. Were either to flip, the next save would take the item for one that is already
  // stored.
  EXPECT_TRUE(f->newItem());
  EXPECT_TRUE(w->ACTION);
  ASSERT_FALSE(sink_.boxes.empty()) << "the credit check tells why";
}

// The credit is decided on the client as the save holds it: a stop put on
// the account by another workstation after the window opened refuses the save.
TEST_F(ItemFormWindows, TheCreditCheckDecidesOnTheClientAsTheSaveHoldsIt) {
  // The window opens while client 7 still has the limit of 10000, so anything it read at that
  // moment would let the save through.
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  f->ChooseStock(11);
  Type(*f, f->MPIECES, 2);
  Type(*f, f->MLENGTH, 1000);
  Type(*f, f->MWIDTH, 500);
  Type(*f, f->MUNITCOST, 40);
  {
    didodevo::CLIENT other;  // another workstation
    ASSERT_TRUE(other.setOrder("CLREF") && other.seek(runtime::Value(7.0)));
    ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(other.fieldPut("LIMIT", -1.0));
    ASSERT_TRUE(other.table().commit().ok());
    // The lock is given up before the save starts. The save can then take the client's record
    // itself, and its refusal comes from the changed limit and not from a record held elsewhere;
    // the stop credit text checked below tells the two apart.
    other.table().unlock();
  }
  sink_.boxes.clear();
  EXPECT_FALSE(w->APPLYDATA(false));
  EXPECT_EQ(ItemCount(), 0);
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, didodevo::CreditMessage(didodevo::CreditRule::kStopCredit));
  EXPECT_TRUE(w->ACTION) << "the window stays a new item";
}

// A writer that appends the buffer's first row as the item, in the change.
bool AppendFirstRow(const ItemSaveRequest& r) {
  // The request carries its table as a base type, so the cast finds out whether it is the item
  // list this writer can fill. A wrong table or an empty buffer gives false, which refuses the
  // save.
  auto* items = dynamic_cast<didodevo::DELIVERYLIST*>(r.items);
  if (!items || !r.buffer->goTop()) return false;
  // Both ways give the number of a record the change now holds, or 0 when it could not be had. All
  // writing goes through r.within, so the item belongs to the same change as the rest of the save.
  const uint32_t rec = r.adding ? r.within->append(*items, pel3dll::Rank::kItem)
                                : r.within->lock(*items, items->recNo(), pel3dll::Rank::kItem);
  if (rec == 0) return false;
  for (const char* c :
       {"PRODUCTREF", "PIECES", "LENGTH", "WIDTH", "METRES", "COST", "DISCOUNT", "NETT", "NTYPE", "NSOLD"})
    if (!r.within->put(*items, rec, c, r.buffer->fieldGet(c))) return false;
  // The order number is taken from the header and not from the buffer. The item's own number is
  // the record number plus 1000, so the first record gets 1001 and no two records share one.
  return r.within->put(*items, rec, "ORDER", r.header->fieldGet("ORDER")) &&
         r.within->put(*items, rec, "DELREF", static_cast<double>(rec + 1000));
}

TEST_F(ItemFormWindows, BelowTheMinimumRateTheEffectiveNettNeedsASupervisorAndNoMinimumRefuses) {
  SetItemWriter(AppendFirstRow);
  // Collects the questions put to the supervisor, so a case can check both that one was asked and
  // at which rate.
  std::vector<MinimumRateCheck> asked;
  bool grant = false;
  gui::ScopedService authoriser(kMinimumRateAuthoriser, [&](const MinimumRateCheck& c) {
    // The question is noted before the answer is given, so a denied one counts too. Saving is the
    // authoriser's own work: c.save() runs only when grant is true, and the answer is yes only if
    // that save succeeded.
    asked.push_back(c);
    return grant && c.save().has_value();
  });
  // One piece of 1000 by 1000 mm is exactly 1 square metre, so the nett after discount is also the
  // effective rate per metre. That lets a case compare its figures with the minimum directly.
  const auto entered = [&](double rate, double discount, double minimum) {
    auto w = Open(true);
    ORDERITEMFORM* f = w->form();
    f->ChooseStock(11);
    Type(*f, f->MPIECES, 1);
    Type(*f, f->MLENGTH, 1000);
    Type(*f, f->MWIDTH, 1000);
    Type(*f, f->MUNITCOST, rate);
    Type(*f, f->MDISCOUNT, discount);
    std::array<double, 9> levels{};
    // All nine levels get the same minimum, so it makes no difference which of them the client's
    // prices use.
    levels.fill(minimum);
    f->DISPLAYMARKUPPRICE(levels);
    return w;
  };
  app_->settings.LLMINAUTH = true;
  // Each case gives rate, discount and minimum, then whether a question and a save are expected. A
  // rate of 15 with 50 % off is 7.5, under the minimum of 12 although the typed rate is above it,
  // so 7.5 is the figure asked about. At exactly 12 nothing is asked.
  const struct {
    const char* name;
    double rate, discount, minimum;
    bool asks, saved;
    double askedRate;
  } cases[] = {
      {"at the minimum", 12, 0, 12, false, true, 0},
      {"above it", 15, 0, 12, false, true, 0},
      {"a discount takes the nett below it", 15, 50, 12, true, false, 7.5},
      {"the rate below it", 10, 0, 12, true, false, 10},
      {"no minimum could be found", 10, 0, 0, false, false, 0},
  };
  for (const auto& c : cases) {
    asked.clear();
    sink_.boxes.clear();
    // Saved items stay in the folder from case to case, so each case is measured against the count
    // just before it.
    const int before = ItemCount();
    auto w = entered(c.rate, c.discount, c.minimum);
    EXPECT_EQ(w->APPLYDATA(false), c.saved) << c.name;
    EXPECT_EQ(ItemCount(), before + (c.saved ? 1 : 0)) << c.name;
    ASSERT_EQ(asked.size(), c.asks ? 1u : 0u) << c.name;
    if (c.asks) {
      EXPECT_DOUBLE_EQ(asked[0].rate, c.askedRate) << c.name;
    }
    // A minimum of 0 means none was found, and the save is then refused outright: no question is
    // asked, so no supervisor could let it through.
    if (c.minimum == 0) {
      ASSERT_FALSE(sink_.boxes.empty());
      EXPECT_EQ(sink_.boxes.back().text, kNoMinimumRateText);
    }
  }
  grant = true;
  auto w = entered(10, 0, 12);
  EXPECT_TRUE(w->APPLYDATA(false)) << "a granted code saves";
  // The setting is switched off while the authoriser would still grant. Even the missing minimum,
  // refused above, no longer stops the save.
  app_->settings.LLMINAUTH = false;
  asked.clear();
  auto off = entered(10, 0, 0);
  EXPECT_TRUE(off->APPLYDATA(false)) << "with the setting off nothing is asked";
  EXPECT_TRUE(asked.empty());
}

TEST_F(ItemFormWindows, WithoutTheOrderPriceRightNoAmountShows) {
  // The rights are narrowed before the window is made, since the window lays out its boxes from
  // them.
  app_->nSecurity = static_cast<int32_t>(0x20000000 | 0x100);  // "Disable Order Pricing"
  auto w = Open(true);
  // A child of a window that was never shown is not visible in any case. Without this call the
  // checks below would hold for every box and prove nothing.
  w->show();
  ORDERITEMFORM* f = w->form();
  for (QWidget* box :
       std::initializer_list<QWidget*>{f->MUNITCOST, f->MNETT, f->MSERVICES, f->MDEBIT, f->MSPECIALPRICE})
    EXPECT_FALSE(box->isVisible()) << box->objectName().toStdString();
  std::array<double, 9> levels{};
  levels.fill(12);
  f->DISPLAYMARKUPPRICE(levels);
  EXPECT_TRUE(f->MARKUPPRICES[0]->text().isEmpty());
  // The row stands for 4 units at 2.50, a cost of 10. The grid must leave out the rate and the
  // cost, while MSERVICES still holds the 10 that a save will need.
  f->serviceBuffer().push_back({31, 2.5, 4, 0, 10});
  f->SERVICEBALANCE();
  EXPECT_TRUE(f->BSERVICE->item(0, 1)->text().isEmpty()) << "the rate of a service";
  EXPECT_TRUE(f->BSERVICE->item(0, 3)->text().isEmpty()) << "its cost";
  EXPECT_DOUBLE_EQ(f->Value(f->MSERVICES), 10) << "the amounts are kept, only not shown";
}

// Five items of five stock types, each with a service, entered through the
// window one after another (Save Add Another), then each opened again: what
// was saved is what shows, to the cent, and the order's totals are a fresh
// re-total of its lines.
TEST_F(ItemFormWindows, FiveItemsOfDifferentStockTypesAreSavedAndReopenedToTheCent) {
  // A length or width of 0 marks a box that the stock type keeps shut, as for Units and the width
  // of Lengths. The discounts and odd prices are there to bring out rounding differences between
  // what is shown and what is stored.
  struct Entry {
    int type, stock, pieces, length, width;
    double rate, discount, serviceCost;
  };
  const Entry entries[] = {
      {1, 11, 3, 1200, 800, 42.50, 0, 18.00},    // Sheets
      {5, 12, 2, 1500, 900, 96.40, 5, 33.30},    // Tough Sheets
      {2, 13, 7, 0, 0, 3.85, 0, 1.10},           // Units
      {4, 14, 4, 2400, 0, 12.15, 10, 6.66},      // Lengths
      {12, 15, 1, 2000, 1000, 88.88, 0, 12.34},  // Laminated
  };
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  // The figures the form showed at the moment of each save. They are the measure for the reopened
  // items, so the test compares the window with itself across the save and works out no price of
  // its own.
  struct Shown {
    double metres, unit, nett, services, debit;
  };
  std::vector<Shown> shown;
  for (const Entry& e : entries) {
    f->ChooseStockType(e.type);
    f->ChooseStock(e.stock);
    Type(*f, f->MPIECES, e.pieces);
    // The sizes are typed only where the entry has one, as the user could not type into a shut
    // box. For the Units entry both lines are passed over.
    if (e.length) Type(*f, f->MLENGTH, e.length);
    if (e.width) Type(*f, f->MWIDTH, e.width);
    Type(*f, f->MUNITCOST, e.rate);
    Type(*f, f->MDISCOUNT, e.discount);
    didodevo::pricing::ServiceBufferRow s;
    s.serviceRef = 31;
    s.servCost = e.serviceCost;
    s.units = 1;
    // The Sheets entry has 3 pieces at 18.00, so its service costs 54.00.
    s.cost = e.serviceCost * e.pieces;  // as the service dialog prices one unit a piece
    f->serviceBuffer() = {s};
    f->SERVICEBALANCE();
    ASSERT_GT(f->Value(f->MNETT), 0) << e.type;
    // Taken before the save, because Save Add Another empties the form for the next item and these
    // figures would be gone.
    shown.push_back({f->Value(f->MMETRES), f->Value(f->MUNITCOST), f->Value(f->MNETT), f->Value(f->MSERVICES),
                     f->Value(f->MDEBIT)});
    w->SAVEADDBUTTON();
    ASSERT_TRUE(w->ACTION) << "Save Add Another stays in add mode: " << e.type
                           << (sink_.boxes.empty() ? std::string() : " " + sink_.boxes.back().text);
    EXPECT_TRUE(f->newItem());
    EXPECT_EQ(f->Value(f->MPIECES), 0) << "the next item starts without pieces";
    EXPECT_TRUE(f->serviceBuffer().empty()) << "the services went with the item";
  }
  ASSERT_EQ(ItemCount(), 5);
  // The window goes before the tables are read, so what follows rests on what was written and on
  // nothing the window still holds.
  w.reset();

  didodevo::DELIVERYLIST lines;
  // In this order the lines of one order lie together. The seek finds the first line of order 100,
  // and the walk ends at the first line of another order or at the end of the table.
  ASSERT_TRUE(lines.setOrder("DORDER"));
  ASSERT_TRUE(lines.seek(runtime::Value(100.0)));
  std::vector<double> delrefs;
  double debits = 0;
  for (; !lines.eof() && Num(lines, "ORDER") == 100; lines.skip(1)) {
    delrefs.push_back(Num(lines, "DELREF"));
    debits += Num(lines, "DEBIT");
  }
  ASSERT_EQ(delrefs.size(), 5u);
  // The i-th line found is compared with the i-th entry, so the lines must come back in the order
  // they were entered. Each is opened in a window of its own by its item number.
  for (size_t i = 0; i < delrefs.size(); ++i) {
    auto again = Open(false, delrefs[i]);
    ORDERITEMFORM* g = again->form();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(again->oTabControl->count(), 4) << "a stored item shows every page";
    EXPECT_EQ(g->StockType(), entries[i].type) << i;
    EXPECT_EQ(g->MPRODUCTREF->PRODUCTREF(), entries[i].stock) << i;
    EXPECT_EQ(g->Value(g->MPIECES), entries[i].pieces) << i;
    EXPECT_DOUBLE_EQ(g->Value(g->MMETRES), shown[i].metres) << i;
    EXPECT_DOUBLE_EQ(g->Value(g->MUNITCOST), shown[i].unit) << i;
    EXPECT_DOUBLE_EQ(g->Value(g->MDISCOUNT), entries[i].discount) << i;
    EXPECT_DOUBLE_EQ(g->Value(g->MNETT), shown[i].nett) << i;
    EXPECT_DOUBLE_EQ(g->Value(g->MSERVICES), shown[i].services) << i;
    EXPECT_DOUBLE_EQ(g->Value(g->MDEBIT), shown[i].debit) << i;
    // A page is made when it is first shown, so ShowPage has to come before pageOfId is asked for
    // it.
    again->ShowPage(kItemServicesPage);
    auto* page = qobject_cast<ORDERITEMSERVICELIST*>(again->pageOfId(kItemServicesPage));
    ASSERT_NE(page, nullptr);
    std::vector<double> costs;
    page->oGrid->forEachRow([&](xbase::DataServer& s) { costs.push_back(Num(s, "COST")); });
    ASSERT_EQ(costs.size(), 1u) << i;
    // The product is rounded to two places before the comparison, because multiplying such prices
    // in floating point can leave a tiny rest, and a stored cost has whole cents.
    EXPECT_DOUBLE_EQ(costs[0], runtime::Round(entries[i].serviceCost * entries[i].pieces, 2)) << i;
  }
  didodevo::INVOICE header;
  ASSERT_TRUE(header.setOrder("IORDER"));
  ASSERT_TRUE(header.seek(runtime::Value(100.0)));
  const double cost = Num(header, "COST"), bal = Num(header, "BAL");
  // COST of the header must equal the sum of DEBIT over the five lines. That is nett and services
  // together, so a service that missed the header's total would show up here.
  EXPECT_NEAR(cost, debits, 0.001) << "the order's goods are its lines";
  // A fresh re-total changes nothing.
  didodevo::DELSERV services;
  // The figures saved step by step, one item after another, are compared with one pass over all
  // lines. The header is looked up again afterwards so that its fields are read from the record as
  // the re-total left it.
  ASSERT_TRUE(didodevo::orders::INVOICEBALANCE(lines, header, &services, true));
  ASSERT_TRUE(header.seek(runtime::Value(100.0)));
  EXPECT_NEAR(Num(header, "COST"), cost, 0.001);
  EXPECT_NEAR(Num(header, "BAL"), bal, 0.001);
}

// Enters a priced Sheets item with one listed service on a new-item window.
void EnterItem(ORDERITEMFORM& f, double serviceRef = 31) {
  f.ChooseStock(11);
  f.MPIECES->setValue(runtime::Value(2.0));
  f.EditFocusChange(f.MPIECES);
  f.MLENGTH->setValue(runtime::Value(1000.0));
  f.EditFocusChange(f.MLENGTH);
  f.MWIDTH->setValue(runtime::Value(500.0));
  f.EditFocusChange(f.MWIDTH);
  f.MUNITCOST->setValue(runtime::Value(40.0));
  f.EditFocusChange(f.MUNITCOST);
  didodevo::pricing::ServiceBufferRow s;
  s.serviceRef = serviceRef;
  s.servCost = 5;
  s.units = 1;
  s.cost = 10;
  f.serviceBuffer() = {s};
  f.SERVICEBALANCE();
}

TEST_F(ItemFormWindows, SaveAndExitClosesOnlyAfterTheChangeCommitted) {
  // The order header held by another workstation: nothing is written and
  // the window keeps the item and its services.
  {
    auto w = Open(true);
    w->show();
    QPointer<ORDERITEMDETAILS> alive(w.get());
    EnterItem(*w->form());
    didodevo::INVOICE other;
    ASSERT_TRUE(other.setOrder("IORDER"));
    ASSERT_TRUE(other.seek(runtime::Value(100.0)));
    // A second table object takes the lock, as another workstation would. The item can only be
    // saved together with the order's header, so holding that one record is enough to refuse the
    // whole save.
    ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
    w->SAVEEXITBUTTON();
    (void)pel3dll::ReleaseTable(other, 0);
    EXPECT_TRUE(alive && w->isVisible());
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_EQ(w->form()->serviceBuffer().size(), 1u);
    EXPECT_TRUE(w->form()->newItem()) << "a later save still adds the typed item";
    // The rows prepared for the refused save must be gone. Left in the buffer, they would be
    // written along with those of the next save, and the count of 1 below would not hold.
    EXPECT_EQ(w->form()->itemBuffer().recCount(), 0u) << "the buffer holds only the next save's rows";
    // Saving again once the lock is gone adds it, and then the window closes.
    w->SAVEEXITBUTTON();
    QApplication::processEvents();
    // Holds both when the window was only hidden and when it was destroyed, as the pointer is null
    // in the second case.
    EXPECT_FALSE(alive && alive->isVisible());
    EXPECT_EQ(ItemCount(), 1);
  }
  // The services are counted over the whole table. One row proves that the refused save left none
  // behind and that the second wrote its service once.
  didodevo::DELSERV services;
  ASSERT_TRUE(services.setOrder("DELSERV"));
  int stored = 0;
  for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1))
    stored += services.deleted() ? 0 : 1;
  EXPECT_EQ(stored, 1) << "the listed service was written with the item";
}

// While the item's Services dialog is open the window waits for it: its
// Save and Exit pressed through the accessibility interface, its buttons
// clicked and its save called neither save nor close it under the dialog.
TEST_F(ItemFormWindows, AWindowWithItsServicesDialogOpenRefusesItsOwnCommands) {
  // The window is to delete itself when it closes, so the unique_ptr has to give it up; keeping it
  // there would delete the window twice.
  ORDERITEMDETAILS* w = Open(true).release();
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  QPointer<ORDERITEMDETAILS> alive(w);
  EnterItem(*w->form());
  bool ran = false;
  // ADDRECORD does not return until its dialog closes, so the checks must be queued beforehand.
  // The timer fires in the dialog's own event loop, while the dialog is up.
  QTimer::singleShot(0, w, [&] {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr) << "the Services dialog is open";
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(w->saveExitButton());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->actionInterface(), nullptr);
    // Modality keeps mouse and keyboard away from the window beneath, but not a press made through
    // the accessibility interface nor a click() from code. The window therefore has to refuse
    // these commands itself, and each way in is tried here.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(300);  // the press animates before it clicks
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(w->saveExitButton()), static_cast<QAbstractButton*>(w->saveAddButton),
          static_cast<QAbstractButton*>(w->applyButton()), static_cast<QAbstractButton*>(w->cancelButton())})
      b->click();
    w->SAVEEXITBUTTON();
    w->SAVEADDBUTTON();
    // A close would delete the window through a deferred event. Delivering those events now makes
    // a window wrongly closed really disappear, so that the pointer below shows it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive && alive->isVisible()) << "the window waits for its dialog";
    EXPECT_EQ(ItemCount(), 0) << "nothing saved under the dialog";
    // An ASSERT in the lambda leaves the lambda only. This flag, checked after ADDRECORD, shows
    // that the whole block ran and was not cut short or never called.
    ran = true;
    // Closing the dialog is what lets ADDRECORD return. It goes without adding a service, so the
    // list still holds the one from EnterItem.
    if (modal) modal->close();
  });
  w->form()->ADDRECORD();
  EXPECT_TRUE(ran);
  ASSERT_TRUE(alive);
  EXPECT_EQ(w->form()->serviceBuffer().size(), 1u);
  // The dialog closed, the window's Save and Exit works again.
  w->saveExitButton()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
  EXPECT_EQ(ItemCount(), 1);
}

TEST_F(ItemFormWindows, AReplacedStockReplacesTheStoredServicesOnlyWhenTheItemIsWritten) {
  SetSettings<didodevo::GCP>({{"CHANGEPROD", true}});
  AddRow<didodevo::SERVICE>({{"SERVICEREF", 32.0}, {"TYPE", std::string("HOLES")}, {"PRICING", 1.0}});
  {
    auto w = Open(true);
    EnterItem(*w->form());
    // The call is made before each direct APPLYDATA of this test whose services are checked, and
    // again after the refused one, so that the listed services go with the item.
    w->form()->SETSERVICEADD(true);
    ASSERT_TRUE(w->APPLYDATA(false));
  }
  didodevo::DELIVERY item;
  ASSERT_TRUE(item.setOrder("DORDER"));
  ASSERT_TRUE(item.seek(runtime::Value(100.0)));
  const double delref = Num(item, "DELREF");
  // Opens the table anew on each call and so reads what is stored at that moment. Deleted rows are
  // passed over, which is how a service that was replaced drops out of the answer.
  const auto serviceRefs = [delref] {
    std::vector<double> refs;
    didodevo::DELSERV s;
    (void)s.setOrder(0);
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
      if (!s.deleted() && Num(s, "DELREF") == delref) refs.push_back(Num(s, "SERVICEREF"));
    return refs;
  };
  ASSERT_EQ(serviceRefs(), std::vector<double>{31});

  auto w = Open(false, delref);
  ORDERITEMFORM* f = w->form();
  sink_.boxes.clear();
  // Moving from stock 11 to 15 only warns: the choice changes the form, while service 31 is still
  // in the table. The deletion has to wait for the save, since the user may yet cancel or the save
  // may fail.
  f->ChooseStock(15);
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Stock Item Has Changed - All Services Will Be Deleted");
  didodevo::pricing::ServiceBufferRow holes;
  holes.serviceRef = 32;
  holes.servCost = 3;
  holes.units = 1;
  holes.cost = 6;
  f->serviceBuffer() = {holes};
  f->SERVICEBALANCE();
  f->SETSERVICEADD(true);
  // A refused save leaves the old services where they were.
  didodevo::INVOICE other;
  ASSERT_TRUE(other.setOrder("IORDER"));
  ASSERT_TRUE(other.seek(runtime::Value(100.0)));
  // The header is held so that the save fails after the new stock and services are on the form. If
  // the old services went in a step of their own, they would be missing at the next check.
  ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
  EXPECT_FALSE(w->APPLYDATA(false));
  (void)pel3dll::ReleaseTable(other, 0);
  EXPECT_EQ(serviceRefs(), std::vector<double>{31}) << "nothing goes before the item is written";
  EXPECT_EQ(f->serviceBuffer().size(), 1u);
  f->SETSERVICEADD(true);
  ASSERT_TRUE(w->APPLYDATA(false));
  // The single 32 shows both halves of the exchange: 31 is gone and the new service is there once,
  // in spite of the two tries.
  EXPECT_EQ(serviceRefs(), std::vector<double>{32}) << "written: the old services gave way to the listed ones";
}

TEST_F(ItemFormWindows, TheShapeGeneratorsSizesArePricedAndAnOldFileIsNeverRead) {
  // The setting names a program that exists on the machine. It is not started: the shapeRunner
  // below takes the place of the launch and only checks that this path is what would be run.
  SetSettings<didodevo::GLASS>({{"SHAPEEXE", std::string("/bin/sh")}});
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  EnterItem(*f);
  const double before = f->Value(f->MNETT);
  std::vector<std::string> files;
  // The runner must find no exchange file under the name it is given, as otherwise sizes from an
  // earlier run could be read. Its first call writes one; the second returns true too but writes
  // nothing, like a generator closed without a result.
  f->shapeRunner = [&](const std::string& program, const std::string& exchange) {
    EXPECT_EQ(program, "/bin/sh");
    EXPECT_FALSE(std::filesystem::exists(exchange));
    files.push_back(exchange);
    if (files.size() == 1) std::ofstream(exchange, std::ios::binary) << "arch.dxf\r\n20000\r\n30000\r\n";
    return true;
  };
  f->LAUNCHBUTTONCLICK();
  EXPECT_EQ(f->MSHAPEFILE->text(), "arch.dxf");
  // The file gives the width first and then the length, in tenths of a millimetre: 20000 becomes a
  // width of 2000 and 30000 a length of 3000.
  EXPECT_EQ(f->Value(f->MLENGTH), 3000);
  EXPECT_EQ(f->Value(f->MWIDTH), 2000);
  // Two pieces of 3.0 by 2.0 metres are 12.0 square metres. At the rate of 40 the nett rises well
  // above the 40.00 noted before.
  EXPECT_DOUBLE_EQ(f->Value(f->MMETRES), 12.0) << "the new sizes are priced";
  EXPECT_GT(f->Value(f->MNETT), before);
  // Focus can only be checked in a window that is shown. This one is not, so the second half holds
  // here.
  EXPECT_TRUE(f->MPIECES->hasFocus() || !w->isVisible());
  // A second run that leaves no file changes nothing: the first one's is gone.
  f->LAUNCHBUTTONCLICK();
  ASSERT_EQ(files.size(), 2u);
  // Each run has an exchange name of its own, so a late or leftover file of one run cannot be
  // taken for the answer of another.
  EXPECT_NE(files[0], files[1]);
  EXPECT_EQ(f->Value(f->MLENGTH), 3000);
}

TEST_F(ItemFormWindows, SupplyAndFitCommentsGoIntoTheNotesOnceThroughTheRichText) {
  // The comment is spread over two columns and contains braces and a \par. In rich text these are
  // control characters, so the text has to be escaped on its way into the notes; put in raw, it
  // would vanish or break the document.
  AddRow<didodevo::SERVICE>({{"SERVICEREF", 40.0},
                             {"TYPE", std::string("SUPPLY AND FIT")},
                             {"COMMENTS", std::string("Fit {on site} \\par")},
                             {"COMMENT2", std::string("by 2 men}")},
                             {"AN21", 25.0}});
  SetSettings<didodevo::GLASS>({{"SWID1", 8.0}, {"SWID2", 12.0}, {"SWID3", 15.0}, {"SWID4", 19.0}});
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  ASSERT_TRUE(f->SUPPLYFIT->isEnabled());
  f->ChooseStock(11);
  (void)f->MNOTES->setStoredText("{\\rtf1\\ansi Cut square\\par}");
  f->SUPPLYFIT->setChecked(true);
  // The price comes from AN21, the one price column this row fills. Working it out also puts the
  // comment into the notes, and the second call below must not add it again.
  EXPECT_DOUBLE_EQ(f->SFITSERVICE(), 25.0) << "no special price: the service's own at the trade level 2, band 1";
  (void)f->SFITSERVICE();
  const std::string notes = f->MNOTES->plainText();
  const std::string comment = "Fit {on site} \\par by 2 men}";
  ASSERT_NE(notes.find(comment), std::string::npos) << notes;
  // The first and the last place where the comment is found are the same, so it is there exactly
  // once. The text is read as plain text, where the braces and \par must appear just as they were
  // entered.
  EXPECT_EQ(notes.find(comment), notes.rfind(comment)) << "added once";
  EXPECT_NE(notes.find("Cut square"), std::string::npos) << "the typed notes stay";
  f->SUPPLYFIT->setChecked(false);
  EXPECT_EQ(f->SFITSERVICE(), 0);
}

TEST_F(ItemFormWindows, TheWizardsSaveTakesOnlyTheStockOfAGlassRowWithAThickness) {
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  EXPECT_FALSE(f->TakeChosenGlass(11, "", 1)) << "a message or Refer row names no stock";
  EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), 0);
  EXPECT_FALSE(f->TakeChosenGlass(0, "6.38", 2));
  // A row with a thickness and a stock number is taken: stock 15 is the 6.38 laminate, and code 2
  // asks for laminated glass.
  EXPECT_TRUE(f->TakeChosenGlass(15, "6.38", 2));
  EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), 15);
  sink_.boxes.clear();
  // The folder is a good data folder but holds none of the wizard's own files, so the click ends
  // in a message and opens no wizard.
  f->selectionDataFolder = folder_.path();
  f->CHECKDIDODEVOCLICK();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Corvan Vitrasel files not installed.  Please ask your supervisor to download.");
}

// The wizard's suggestion is a number of its own glass stock: the stock
// item of that number goes on the order item only when it is that glass,
// never a thinner or another kind; otherwise the item keeps its stock and
// the user is told. Stock 11 is 6 mm clear float, 15 6.38 laminated.
TEST_F(ItemFormWindows, TheWizardsSaveNeverPutsAThinnerOrAnotherGlassOnTheItem) {
  const struct Case {
    const char* name;
    int ref;
    const char* thickness;
    int code;
    bool taken;
  } cases[] = {
      {"float, thicker than the row", 11, "5", 1, true},
      {"float, as thick as the row", 11, "6", 1, true},
      {"float that cannot be toughened for a toughened row", 11, "6", 4, false},
      {"a toughened sheet for a toughened row", 12, "10", 4, true},
      {"float, thinner than the row", 11, "10", 1, false},
      {"float for a laminated row", 11, "6", 2, false},
      {"laminate, as thick as the row", 15, "6.38", 2, true},
      {"laminate, thinner than the row", 15, "10.38", 2, false},
      {"laminate for a toughened row", 15, "6", 4, false},
      {"laminate for a laminated toughened row", 15, "6", 8192, false},
      {"a number no stock item holds", 99, "6", 1, false},
  };
  // Stock 12 is chosen first, so a refusal can be seen as the item keeping 12 and not merely as an
  // empty field. In the case that takes stock 12 itself the number cannot change, and the stock
  // type is checked as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = Open(true);
    ORDERITEMFORM* f = w->form();
    f->ChooseStock(12);
    sink_.boxes.clear();
    EXPECT_EQ(f->TakeChosenGlass(c.ref, c.thickness, c.code), c.taken);
    EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), c.taken ? c.ref : 12) << "otherwise the item keeps its stock";
    if (c.taken && c.ref == 12) {
      EXPECT_EQ(f->StockType(), 5) << "a toughened sheet's group is its own";
    }
    // The refusal text has to be there exactly when the glass was not taken. The check fails on a
    // silent refusal and equally on a refusal shown for a glass that was accepted.
    EXPECT_EQ(!sink_.boxes.empty() && sink_.boxes.back().text.find("No Stock Item Is The Chosen") == 0, !c.taken);
  }
  // The rule is also asked directly, without a window. A laminate of 10.38 mm serves a 10 mm row
  // because it is no thinner; float of 4 mm fails on kind and thickness both; and a row thickness
  // of 0 is matched by nothing, although any sheet would be thicker.
  EXPECT_TRUE(StockIsChosenGlass(10.38, true, 10, 2));
  EXPECT_FALSE(StockIsChosenGlass(4, false, 10, 2)) << "the 4 mm float for a 10 mm laminated row";
  EXPECT_FALSE(StockIsChosenGlass(6, false, 0, 1)) << "a row without a thickness";
}

// The wizard hands back a glass of the row's kind: thickness, make-up and
// treatment. An annealed sheet that may be toughened is saved in the
// toughened group for a toughened row; any other kind is refused in words
// naming both glasses, and the item keeps what it had.
TEST_F(ItemFormWindows, TheWizardsGlassIsSavedOfTheRowsKindOrRefusedInWords) {
  // TOUGH1 is the column that matters here: a value above 0 says the sheet may be toughened.
  // Stocks 41 and 42 are alike in type and thickness and differ in this price, so a toughened row
  // takes 41 and refuses 42.
  const auto sheet = [](double ref, double type, const std::string& name, double thick, double tough1) {
    AddRow<didodevo::STOCK>({{"PRODUCTREF", ref},
                             {"TYPE", type},
                             {"PRODUCT", name},
                             {"THICK", thick},
                             {"PRODTYPE", 1.0},
                             {"TOUGH1", tough1}});
  };
  sheet(41, 1, "8MM CLEAR FLOAT", 8, 5);  // may be toughened
  sheet(42, 1, "8MM GREY FLOAT", 8, 0);
  sheet(43, 12, "8.38 LAMI CLEAR", 8.38, 0);
  sheet(44, 1, "8MM HEAT STRENGTHENED CLEAR", 8, 0);
  sheet(45, 12, "8.76 TOUGHENED LAMI CLEAR", 8.76, 0);
  sheet(46, 12, "8.76 HEAT STRENGTHENED LAMI", 8.76, 0);
  sheet(47, 1, "6MM CLEAR FLOAT", 6, 5);
  sheet(48, 5, "10MM CLEAR TOUGHENED", 10, 0);
  // The codes are single bits except the last. 4100 is 4096 + 4, so it contains the toughened bit
  // and is expected to act like a plain 4.
  enum { kAnn = 1, kLam = 2, kTough = 4, kHs = 8, kToughLam = 1024, kHsLam = 2048, kToughWide = 4100 };
  // Each case starts the form in formGroup and expects the item to be saved in the group given by
  // saved. stockKind, where present, is the wording the refusal must use for the stock; null
  // leaves that wording unchecked.
  const struct Case {
    int code;
    const char* thickness;
    int ref;
    int formGroup;
    int saved;  // the group saved; 0: refused
    const char* stockKind;
  } cases[] = {
      {kAnn, "8", 41, 1, 1, nullptr},
      {kAnn, "8", 41, 5, 1, nullptr},
      {kAnn, "8", 43, 1, 0, "8.38 mm Laminated Glass"},
      {kAnn, "8", 47, 1, 0, nullptr},
      {kAnn, "8", 48, 1, 0, "10 mm Toughened Glass"},
      {kHs, "8", 41, 1, 0, "8 mm Annealed Glass"},
      {kHs, "8", 44, 1, 1, nullptr},
      {kHs, "8", 44, 5, 1, nullptr},
      {kTough, "8", 41, 1, 5, nullptr},
      {kTough, "8", 41, 5, 5, nullptr},
      {kToughWide, "8", 41, 1, 5, nullptr},
      {kTough, "8", 42, 1, 0, "8 mm Annealed Glass That Cannot Be Toughened"},
      {kTough, "8", 44, 1, 0, "8 mm Heat Strengthened Glass"},
      {kTough, "8", 43, 5, 0, "8.38 mm Laminated Glass"},
      {kTough, "8", 47, 1, 0, nullptr},
      {kTough, "10", 48, 1, 5, nullptr},
      {kLam, "8", 43, 1, 1, nullptr},
      {kLam, "8", 43, 5, 12, nullptr},
      {kLam, "8", 41, 1, 0, nullptr},
      {kLam, "8", 45, 1, 0, "8.76 mm Toughened Laminated Glass"},
      {kToughLam, "8", 45, 1, 1, nullptr},
      {kToughLam, "8", 43, 1, 0, "8.38 mm Laminated Glass"},
      {kToughLam, "8", 41, 5, 0, nullptr},
      {kHsLam, "8", 46, 5, 12, nullptr},
      {kHsLam, "8", 43, 5, 0, "8.38 mm Laminated Glass"},
  };
  int items = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.thickness + " mm row, stock " + std::to_string(c.ref) +
                 ", form group " + std::to_string(c.formGroup));
    auto w = Open(true);
    ORDERITEMFORM* f = w->form();
    // The group is set before the glass is handed back, to show how the starting group counts.
    // Laminate 43 stays in group 1 when the form stood there, but goes to 12 when it stood in
    // Tough Sheets.
    f->ChooseStockType(c.formGroup);
    Type(*f, f->MPIECES, 1);
    Type(*f, f->MLENGTH, 2200);
    Type(*f, f->MWIDTH, 800);
    sink_.boxes.clear();
    const bool taken = f->TakeChosenGlass(c.ref, c.thickness, c.code);
    EXPECT_EQ(taken, c.saved != 0);
    if (c.saved == 0) {
      EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), 0) << "the item keeps what it had";
      ASSERT_FALSE(sink_.boxes.empty());
      // The message must name the glass the row asked for, by its thickness, and in the cases that
      // give a stockKind also what the stock really is. The user can then see why the two do not
      // match.
      const std::string& told = sink_.boxes.back().text;
      EXPECT_EQ(told.find("No Stock Item Is The Chosen "), 0u) << told;
      EXPECT_NE(told.find(std::string(c.thickness) + " mm "), std::string::npos) << told;
      if (c.stockKind) {
        EXPECT_NE(told.find(c.stockKind), std::string::npos) << told;
      }
      continue;
    }
    Type(*f, f->MUNITCOST, 30);
    ASSERT_TRUE(w->APPLYDATA(false)) << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
    // The counter moves on only for saved cases, as refused ones have left the loop body by now.
    // The folder keeps the items of earlier cases, so the expected count grows with it.
    ASSERT_EQ(ItemCount(), ++items);
    didodevo::DELIVERY item;
    // In record order the bottom row is the one appended last, which is the item just saved.
    ASSERT_TRUE(item.setOrder(0));
    ASSERT_TRUE(item.goBottom());
    EXPECT_EQ(Num(item, "PRODUCTREF"), c.ref);
    // Stock 41 is filed as type 1, yet for a toughened row it is saved as 5: the stored group
    // follows the treatment chosen, not the stock's own type.
    EXPECT_EQ(Num(item, "NTYPE"), c.saved) << "the group of the row's treatment";
  }
}

// The wizard's Save is judged on the item's own sizes: a glass chosen for
// other sizes is taken only when the selection at the item's sizes gives
// it, else refused in words naming both; an item without sizes takes the
// wizard's. Stock 11 is 6 mm float, 21 10 mm.
TEST_F(ItemFormWindows, TheWizardsGlassIsJudgedOnTheItemsOwnSizes) {
  Stock(21, 1, "10MM CLEAR FLOAT", 10, 1);
  glass_testing::TempFolder glass;
  orders_testing::MakeWizardStock(glass.path());
  const std::vector<std::string> path = {"Internal", "Side Panels", "Not Fully Framed No Exposed Edges"};
  // The choice gives the wizard's length and width, the path through its questions, the glass code
  // and the stock. Sizes of 0 there leave the wizard at the item's own. Stock 11 chosen at 600 x
  // 400 is refused for an item of 2200 x 800, while stock 21 chosen at 2200 x 800 is taken for 600
  // x 400, and the item keeps its smaller sizes.
  const struct Case {
    const char* name;
    int length, width;  // the item's
    orders_testing::WizardChoice choice;
    int taken;  // the stock on the item; 0: refused
    int savedLength, savedWidth;
  } cases[] = {
      {"chosen at the item's sizes", 2200, 800, {0, 0, path, 1, 21}, 21, 2200, 800},
      {"chosen for smaller sizes", 2200, 800, {600, 400, path, 1, 11}, 0, 0, 0},
      {"chosen for larger sizes", 600, 400, {2200, 800, path, 1, 21}, 21, 600, 400},
      {"the item without sizes", 0, 0, {600, 400, path, 1, 11}, 11, 600, 400},
  };
  int items = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = Open(true);
    ORDERITEMFORM* f = w->form();
    Type(*f, f->MPIECES, 1);
    // A size of 0 is not typed at all, which leaves the item without sizes so that it takes those
    // of the wizard.
    if (c.length != 0) Type(*f, f->MLENGTH, c.length);
    if (c.width != 0) Type(*f, f->MWIDTH, c.width);
    sink_.boxes.clear();
    // True here means the wizard's save was carried through, also in the case where the form then
    // refuses the glass. Whether it was taken is read from the stock on the form.
    ASSERT_TRUE(orders_testing::SaveFromWizard(*f, glass.path(), c.choice));
    EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), c.taken);
    if (c.taken == 0) {
      ASSERT_FALSE(sink_.boxes.empty());
      const std::string& told = sink_.boxes.back().text;
      // Both sizes must appear: 600 x 400 for which the glass was chosen, and 2200 x 800 of the
      // item. The 10 mm glass is what the selection gives at the item's sizes.
      EXPECT_NE(told.find("600 x 400"), std::string::npos) << told;
      EXPECT_NE(told.find("2200 x 800"), std::string::npos) << told;
      EXPECT_NE(told.find("10 mm Annealed Glass"), std::string::npos) << told;
      continue;
    }
    Type(*f, f->MUNITCOST, 30);
    ASSERT_TRUE(w->APPLYDATA(false)) << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
    ASSERT_EQ(ItemCount(), ++items);
    didodevo::DELIVERY item;
    ASSERT_TRUE(item.setOrder(0));
    ASSERT_TRUE(item.goBottom());
    EXPECT_EQ(Num(item, "PRODUCTREF"), c.taken);
    EXPECT_EQ(Num(item, "LENGTH"), c.savedLength);
    EXPECT_EQ(Num(item, "WIDTH"), c.savedWidth);
  }
}

// The item's sizes changed after the wizard's Save are judged again by the
// item's save: a glass the selection would not give at the new sizes is
// refused in words and nothing is written; one it gives is saved.
TEST_F(ItemFormWindows, TheItemsSaveJudgesTheWizardsGlassAgainAtItsNewSizes) {
  glass_testing::TempFolder glass;
  orders_testing::MakeWizardStock(glass.path());
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  Type(*f, f->MPIECES, 1);
  Type(*f, f->MLENGTH, 600);
  Type(*f, f->MWIDTH, 400);
  // At 600 x 400 the selection gives the 6 mm float, so stock 11 is taken. The form has to
  // remember this choice and its sizes, as the save below compares against them.
  ASSERT_TRUE(orders_testing::SaveFromWizard(
      *f, glass.path(), {0, 0, {"Internal", "Side Panels", "Not Fully Framed No Exposed Edges"}, 1, 11}));
  ASSERT_EQ(f->MPRODUCTREF->PRODUCTREF(), 11);
  Type(*f, f->MUNITCOST, 30);
  // The sizes change one at a time, and the glass stays on the form meanwhile. The judgement falls
  // at the save, when both new sizes are in.
  Type(*f, f->MLENGTH, 2200);
  Type(*f, f->MWIDTH, 800);
  sink_.boxes.clear();
  EXPECT_FALSE(w->APPLYDATA(false));
  EXPECT_EQ(ItemCount(), 0) << "nothing written";
  ASSERT_FALSE(sink_.boxes.empty());
  const std::string& told = sink_.boxes.back().text;
  EXPECT_NE(told.find("600 x 400"), std::string::npos) << told;
  EXPECT_NE(told.find("2200 x 800"), std::string::npos) << told;
  // The same window and the same choice go on after the refusal: smaller sizes are enough to make
  // the glass fit again, without another trip through the wizard.
  Type(*f, f->MLENGTH, 700);
  Type(*f, f->MWIDTH, 500);
  ASSERT_TRUE(w->APPLYDATA(false)) << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
  EXPECT_EQ(ItemCount(), 1) << "6 mm is the selection's glass at 700 x 500 too";
}

// The wizard's toughened row on a sheet that may be toughened puts it in
// Tough Sheets; moved to Sheets since, the item's save refuses it in
// words, as an annealed sheet is not the toughened glass chosen.
TEST_F(ItemFormWindows, TheItemsSaveKeepsTheWizardsToughenedGlassInToughSheets) {
  // Filed as an annealed sheet with a toughened price of 20, so it can serve a toughened row, but
  // only in Tough Sheets.
  AddRow<didodevo::STOCK>({{"PRODUCTREF", 52.0},
                           {"TYPE", 1.0},
                           {"PRODUCT", std::string("6MM GREY FLOAT")},
                           {"THICK", 6.0},
                           {"PRODTYPE", 1.0},
                           {"TOUGH1", 20.0}});
  glass_testing::TempFolder glass;
  orders_testing::MakeWizardStock(glass.path());
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  Type(*f, f->MPIECES, 1);
  Type(*f, f->MLENGTH, 600);
  Type(*f, f->MWIDTH, 400);
  // Code 4 asks for toughened glass. The hand-back therefore moves the form from Sheets to type 5
  // along with choosing stock 52.
  ASSERT_TRUE(orders_testing::SaveFromWizard(
      *f, glass.path(), {0, 0, {"Internal", "Side Panels", "Not Fully Framed No Exposed Edges"}, 4, 52}));
  ASSERT_EQ(f->MPRODUCTREF->PRODUCTREF(), 52);
  ASSERT_EQ(f->StockType(), 5);
  Type(*f, f->MUNITCOST, 30);
  // The user goes back to Sheets and picks the very same stock. Its number alone would not show
  // the difference, so the save must also look at the group the item now stands in.
  f->ChooseStockType(1);
  f->ChooseStock(52);
  ASSERT_EQ(f->MPRODUCTREF->PRODUCTREF(), 52);
  sink_.boxes.clear();
  EXPECT_FALSE(w->APPLYDATA(false));
  EXPECT_EQ(ItemCount(), 0) << "nothing written";
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(
      sink_.boxes.back().text,
      "6MM GREY FLOAT Is The Chosen 6 mm Toughened Glass In Tough Sheets Only, Not In Sheets - Please Choose It In "
      "Tough Sheets");
  // Putting the item back in Tough Sheets satisfies the remembered choice, and the save goes
  // through with type 5 stored.
  f->ChooseStockType(5);
  f->ChooseStock(52);
  Type(*f, f->MUNITCOST, 30);
  ASSERT_TRUE(w->APPLYDATA(false)) << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
  didodevo::DELIVERY item;
  ASSERT_TRUE(item.setOrder(0));
  ASSERT_TRUE(item.goBottom());
  EXPECT_EQ(Num(item, "NTYPE"), 5);
}

// A stock item's kind is what its records say: Tough Sheets is toughened,
// a sheet with a toughened price is annealed (it may be toughened, so it
// is not yet), the Laminated group's items are laminated; the name speaks
// only where the records say nothing, and then only a word of the
// treatment itself. A toughened row never ends on an annealed sheet in
// Sheets.
TEST(HandBackStockKind, TheRecordsSayTheKindAndTheNameOnlyWhereTheyAreSilent) {
  enum Kind { kAnn, kTough, kHs, kLamAnn, kLamTough, kLamHs };
  // The three kinds are what the same product name means under the three sets of records below.
  // "8MM TOUGHENED CLEAR" counts as annealed where a toughened price is set, as toughened in
  // Sheets without one, and as toughened in Tough Sheets. Words such as TOUGHENABLE or UNTOUGHENED
  // do not make a sheet toughened.
  const struct Name {
    const char* product;
    double thick;
    Kind priced, unpriced, toughSheet;  // Sheets with a toughened price, Sheets without, Tough Sheets
  } names[] = {
      {"8MM CLEAR FLOAT", 8, kAnn, kAnn, kTough},
      {"8MM TOUGHENABLE CLEAR FLOAT", 8, kAnn, kAnn, kTough},
      {"8MM UNTOUGHENED CLEAR FLOAT", 8, kAnn, kAnn, kTough},
      {"8MM CLEAR FLOAT FOR TOUGHENING", 8, kAnn, kAnn, kTough},
      {"8MM TOUGHENED CLEAR", 8, kAnn, kTough, kTough},
      {"8MM HEAT STR CLEAR", 8, kAnn, kHs, kTough},
      {"8MM HEAT STRENGTHENABLE CLEAR", 8, kAnn, kAnn, kTough},
      {"8.38 LAMI CLEAR", 8.38, kLamAnn, kLamAnn, kLamTough},
  };
  const struct Row {
    int code;
    Kind kind;
  } rows[] = {{1, kAnn}, {4, kTough}, {4100, kTough}, {8, kHs}, {2, kLamAnn}, {1024, kLamTough}, {2048, kLamHs}};
  // The order of these three matches priced, unpriced and toughSheet in Name; the loop picks the
  // expected kind by the same index.
  const struct Records {
    const char* name;
    int type;
    double tough1;
  } records[] = {{"Sheets with a toughened price", 1, 20}, {"Sheets without", 1, 0}, {"Tough Sheets", 5, 0}};
  // Eight names under three sets of records against seven rows make 168 answers. The expected one
  // is derived from the two kinds and not listed.
  for (const Name& n : names) {
    for (size_t r = 0; r < 3; ++r) {
      const Kind kind = r == 0 ? n.priced : r == 1 ? n.unpriced : n.toughSheet;
      const HandBackStock stock{n.thick, records[r].type, n.product, "", records[r].tough1};
      for (const Row& row : rows) {
        SCOPED_TRACE(std::string(n.product) + ", " + records[r].name + ", row code " + std::to_string(row.code));
        const HandBackAnswer answer = HandBackGlass(stock, "8", row.code, 1);
        // A glass is taken when its kind is the row's, or when an annealed sheet with a toughened
        // price meets a toughened row. A group of 0 in the answer is the refusal, and it must then
        // carry a text.
        const bool same = kind == row.kind;
        const bool toughens = row.kind == kTough && kind == kAnn && records[r].tough1 > 0;
        EXPECT_EQ(answer.group != 0, same || toughens) << answer.refusal;
        if (answer.group == 0) {
          EXPECT_EQ(answer.refusal.find("No Stock Item Is The Chosen "), 0u) << answer.refusal;
          continue;
        }
        if (row.kind == kTough || row.kind == kLamTough) {
          // A row that wants toughened glass may end in another group than 5 only when the stock
          // itself is already toughened, as "8MM TOUGHENED CLEAR" in Sheets without a toughened
          // price.
          EXPECT_TRUE(answer.group == 5 || kind == kTough) << "a toughened row on an annealed sheet in Sheets";
        }
        if (toughens) {
          EXPECT_EQ(answer.group, 5);
        }
      }
    }
  }
}

TEST_F(ItemFormWindows, AToughenableSheetForAToughenedRowIsSavedInToughSheets) {
  // The name holds the letters TOUGH, but the records make this an annealed sheet that may be
  // toughened: type 1 with a toughened price of 20.
  AddRow<didodevo::STOCK>({{"PRODUCTREF", 51.0},
                           {"TYPE", 1.0},
                           {"PRODUCT", std::string("8MM TOUGHENABLE CLEAR FLOAT")},
                           {"THICK", 8.0},
                           {"PRODTYPE", 1.0},
                           {"TOUGH1", 20.0}});
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  Type(*f, f->MPIECES, 1);
  Type(*f, f->MLENGTH, 2200);
  Type(*f, f->MWIDTH, 800);
  // 4100 contains the bit 4 of a toughened row. The stock is taken and the form moves to type 5,
  // which is also what the save must store although the stock's own type is 1.
  ASSERT_TRUE(f->TakeChosenGlass(51, "8", 4100));
  EXPECT_EQ(f->StockType(), 5) << "toughened in Tough Sheets, not an annealed sheet in Sheets";
  Type(*f, f->MUNITCOST, 30);
  ASSERT_TRUE(w->APPLYDATA(false)) << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
  didodevo::DELIVERY item;
  ASSERT_TRUE(item.setOrder(0));
  ASSERT_TRUE(item.goBottom());
  EXPECT_EQ(Num(item, "PRODUCTREF"), 51);
  EXPECT_EQ(Num(item, "NTYPE"), 5);
}

TEST_F(ItemFormWindows, ATemplateTakesItsDefinitionOrSavesTheLinesOfItsDialogAtOnce) {
  // A made-up definition: the item takes its stock, sizes and minimum per piece.
  Stock(20, 7, "DOUBLE GLAZED UNIT", 0, 1);
  // The definition ties template 20 to stock 11 with a size of 900 x 600 and a minimum of 15.00
  // per piece. The form also takes over its number, 777.
  AddRow<didodevo::CONSTRUC>({{"PRODUCTREF", 20.0},
                              {"P2REF", 11.0},
                              {"PRODTYPE", 1.0},
                              {"LENGTH", 900.0},
                              {"WIDTH", 600.0},
                              {"DELREF", 777.0},
                              {"MINPRICE", 15.0}});
  {
    auto w = Open(true);
    ORDERITEMFORM* f = w->form();
    f->ChooseStockType(7);
    EXPECT_TRUE(f->MPRODUCTREFO->isEnabled());
    EXPECT_TRUE(f->templateReady());
    f->MPRODUCTREFO->setText("DOUBLE GLAZED UNIT");
    // The text and the number are both set before the field is left, as a choice from the list
    // would leave them. EditFocusChange then looks up the definition by that number.
    f->MPRODUCTREFO->PRODUCTREF(20);
    f->EditFocusChange(f->MPRODUCTREFO);
    EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), 11);
    EXPECT_EQ(f->Value(f->MLENGTH), 900);
    EXPECT_EQ(f->Value(f->MWIDTH), 600);
    EXPECT_EQ(f->construcRef(), 777);
    Type(*f, f->MPIECES, 4);
    Type(*f, f->MUNITCOST, 10);
    // Four pieces of 0.9 by 0.6 metres are 2.16 square metres, at a rate of 10 only 21.60. The
    // minimum gives 4 x 15.00 = 60.00, which is more and so becomes the nett.
    EXPECT_DOUBLE_EQ(f->Value(f->MNETT), 60.00) << "4 pieces at the definition's minimum of 15.00";
  }
  // A template stock: its dialog's lines are the items, saved at once.
  AddRow<didodevo::STOCK>({{"PRODUCTREF", 21.0},
                           {"TYPE", 6.0},
                           {"PRODUCT", std::string("SHOWER SCREEN")},
                           {"LUSETEMP", true},
                           {"PRODTYPE", 2.0}});
  int opened = 0;
  std::vector<PanelLine> lines;
  // Stands in for the template's dialog and hands back whatever lines holds at the time. It is
  // empty at first, which is a dialog given up; later the test fills it. The function refers to
  // locals of this test, so it has to be taken out again at the end.
  SetTemplateDialog([&](ORDERITEMFORM&, int ref) {
    ++opened;
    EXPECT_EQ(ref, 21);
    return lines;
  });
  // A line is a row of 23 values read by position: the stock is in place 1, then pieces, length,
  // width and rate in places 2 to 5. Places not set here keep the 0.0 they are made with.
  const auto line = [](double stock, double pieces, double length, double width, double rate) {
    PanelLine l(23, runtime::Value(0.0));
    l[0] = runtime::Value(1.0);
    l[1] = runtime::Value(stock);
    l[2] = runtime::Value(pieces);
    l[3] = runtime::Value(length);
    l[4] = runtime::Value(width);
    l[5] = runtime::Value(rate);
    l[11] = runtime::Value(false);
    l[17] = runtime::Value(1.0);
    l[19] = runtime::Value(std::string("PANEL"));
    return l;
  };
  auto w = Open(true);
  w->show();
  QPointer<ORDERITEMDETAILS> alive(w.get());
  ORDERITEMFORM* f = w->form();
  f->ChooseStockType(6);
  Type(*f, f->MPIECES, 1);
  f->MPRODUCTREFO->setText("SHOWER SCREEN");
  f->MPRODUCTREFO->PRODUCTREF(21);
  f->EditFocusChange(f->MPRODUCTREFO);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(f->MPRODUCTREFO->text().isEmpty()) << "given up: the field empties";
  EXPECT_TRUE(f->templateReady()) << "and the dialog may open again";
  sink_.boxes.clear();
  // The template has been given up, so there is nothing to save. The window must say so and stay
  // open, and not close as if the lines had been stored.
  w->SAVEEXITBUTTON();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, kNoTemplateLinesText) << "no lines: nothing is said to be saved";
  EXPECT_TRUE(alive && alive->isVisible());
  lines = {line(11, 2, 1000, 500, 40), line(15, 1, 800, 400, 60)};
  // The header held elsewhere: the lines' save is refused and none is lost.
  didodevo::INVOICE other;
  ASSERT_TRUE(other.setOrder("IORDER"));
  ASSERT_TRUE(other.seek(runtime::Value(100.0)));
  // Leaving the template field saves the lines at once, so the header has to be locked before that
  // and not just before a save button.
  ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
  f->MPRODUCTREFO->setText("SHOWER SCREEN");
  f->MPRODUCTREFO->PRODUCTREF(21);
  f->EditFocusChange(f->MPRODUCTREFO);
  (void)pel3dll::ReleaseTable(other, 0);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(ItemCount(), 0);
  // The lines from the dialog stay on the form after the refusal, so the user need not enter them
  // again. The next Save and Exit writes these same two.
  EXPECT_EQ(f->APANELS.size(), 2u);
  EXPECT_TRUE(alive && alive->isVisible());
  w->SAVEEXITBUTTON();
  EXPECT_EQ(ItemCount(), 2) << "one item a line, none for the form itself";
  QApplication::processEvents();
  EXPECT_FALSE(alive && alive->isVisible()) << "the window closes once the lines are saved";
  SetTemplateDialog({});
}

TEST_F(ItemFormWindows, AnOrderInProductionGetsAHiddenHistoryLineForEachSavedItem) {
  // The date in PRINTEDC is what makes this order one in production, and the window's status text
  // follows from it.
  AddOrder(102, {{"CLIENTREF", 7.0}, {"PRINTEDC", runtime::Date::Today()}});
  // Reads the history afresh on each call and returns the descriptions of the hidden lines of
  // order 102 in the order they were written, so the newest is last.
  const auto lines = [] {
    std::vector<std::string> texts;
    didodevo::HISTORY h;
    (void)h.setOrder(0);
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
      if (Num(h, "ORDER") == 102 && h.fieldGet("HIDEIT").logic()) texts.push_back(runtime::Trim(Text(h, "DESCRIPT")));
    return texts;
  };
  auto w = Open(true, 0, 102);
  EXPECT_EQ(w->STATUSTEXT->text(), "Order Into Production");
  EnterItem(*w->form());
  ASSERT_TRUE(w->APPLYDATA(false));
  ASSERT_EQ(lines().size(), 1u);
  // A search from place 0 backwards that finds place 0 means the text begins with these words.
  EXPECT_EQ(lines()[0].rfind("Original Debit : ", 0), 0u) << lines()[0];
  EXPECT_NE(lines()[0].find("; Added Product Ref : 11"), std::string::npos) << lines()[0];
  EXPECT_FALSE(w->ACTION) << "after the first save the window edits the item";
  EXPECT_EQ(w->oTabControl->count(), 4) << "and shows every page";
  // Saved again, the same item changes.
  ORDERITEMFORM* f = w->form();
  Type(*f, f->MPIECES, 3);
  // The second save goes through the Apply button on the same window. It must change the stored
  // item and not add one, so the count stays at 1 while the history grows to two lines.
  ASSERT_TRUE(w->ApplyButton());
  EXPECT_EQ(ItemCount(), 1);
  didodevo::DELIVERY item;
  ASSERT_TRUE(item.setOrder("DORDER"));
  ASSERT_TRUE(item.seek(runtime::Value(102.0)));
  EXPECT_EQ(Num(item, "PIECES"), 3);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_NE(lines()[1].find("; Original Product Ref : 11"), std::string::npos) << lines()[1];
}

// The hidden line of an item saved into an order in production is the
// item's save: refused at any write, or killed at any write and the folder
// opened again, the item is there with its line or neither is.
TEST_F(ItemFormWindows, AnItemSavedIntoAnOrderInProductionRefusedOrKilledAtAnyWriteLeavesItsLineWithIt) {
  AddOrder(103, {{"CLIENTREF", 7.0}, {"PRINTEDC", runtime::Date::Today()}});
  const std::string data = pel3dll::SetDataPath();
  const auto lines = [] {
    int n = 0;
    didodevo::HISTORY h;
    (void)h.setOrder(0);
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
      if (!h.deleted() && Num(h, "ORDER") == 103) ++n;
    return n;
  };
  // Each try opens a window of its own and enters the item again, so nothing from a refused or
  // killed try is carried into the next.
  const auto op = [&] {
    auto w = Open(true, 0, 103);
    EnterItem(*w->form());
    return w->APPLYDATA(false);
  };
  // The rule that must hold after every try: as many history lines for order 103 as items, and
  // never more than one item. An item alone or a line alone breaks the first check.
  const auto check = [&] {
    EXPECT_EQ(lines(), ItemCount()) << "the item with its line, or neither";
    EXPECT_LE(ItemCount(), 1);
  };
  // The table describes one operation to a helper that makes its writes fail in turn: what to run,
  // what the user was told, how to bring the folder back, what must hold and how to compare the
  // folder's state.
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = op;
  r.told = [&] {
    // A refused first write of the item (its number, its new row) is told
    // twice by the item's writer, as it was before the line joined the
    // change: the same box again counts once here.
    std::vector<std::string> out;
    for (const auto& b : sink_.boxes)
      if (out.empty() || out.back() != b.text) out.push_back(b.text);
    return out;
  };
  // Recovery has to settle the folder fully; an entry in kept would mean something was left over
  // that it could not put right.
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  r.check = check;
  // A line's time of day, and a number drawn apart from the save, are no change of it.
  r.state = [&] { return glass_testing::FolderStateTimeless(data, "GCP.dbf"); };
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // Without this the run would also pass if no write had been refused at all.
  EXPECT_GT(refused.refused, 0);
  EXPECT_EQ(ItemCount(), 0) << "the folder put back between tries";
  glass_testing::KillTable t;
  t.folder = data;
  t.op = op;
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = check;
  t.state = r.state;
  // Tells the helper when the save counts as made. A state after a kill must be either the one
  // before or one where this holds.
  t.made = [&](const std::string&) { return ItemCount() == 1; };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(ItemCount(), 1);
  // Guards the test itself: the save is made up of several writes, and a run killed only a few
  // times would not have covered the places between them.
  EXPECT_GT(run.killed, 3);
  EXPECT_TRUE(run.wholeEachTime()) << "before, or the save made: nothing between";
  check();
}

TEST_F(ItemFormWindows, ListedServicesAreDeletedWhenHighlightedAndRetainedWhenAsked) {
  windows_testing::RecordingSink& sink = sink_;
  auto w = Open(true);
  ORDERITEMFORM* f = w->form();
  EnterItem(*f);
  // A copy of the listed service with a cost of 4, so the two rows can be told apart: 10 + 4 =
  // 14.00 to begin with, and 4.00 after the first is deleted.
  didodevo::pricing::ServiceBufferRow second = f->serviceBuffer()[0];
  second.cost = 4;
  f->serviceBuffer().push_back(second);
  f->SERVICEBALANCE();
  EXPECT_DOUBLE_EQ(f->Value(f->MSERVICES), 14.00);
  // Filling the grid may leave a row selected, so the selection is taken away first to show that a
  // delete without one does nothing.
  f->BSERVICE->clearSelection();
  f->DELETERECORD();
  EXPECT_EQ(f->serviceBuffer().size(), 2u) << "nothing highlighted, nothing deleted";
  f->BSERVICE->selectRow(0);
  // The question before the delete is answered with yes. The earlier call had nothing highlighted
  // and did not depend on this answer.
  sink.answer = true;
  f->DELETERECORD();
  ASSERT_EQ(f->serviceBuffer().size(), 1u);
  EXPECT_DOUBLE_EQ(f->serviceBuffer()[0].cost, 4);
  EXPECT_DOUBLE_EQ(f->Value(f->MSERVICES), 4.00);
  ASSERT_FALSE(sink.questions.empty());
  EXPECT_EQ(sink.questions.back().text, "Confirm Delete Highlighted Service(s)?");
  // Retained, the listed service stays for the next item.
  f->MSERVICEPROP->setChecked(true);
  w->SAVEADDBUTTON();
  ASSERT_TRUE(w->ACTION);
  EXPECT_EQ(ItemCount(), 1);
  EXPECT_EQ(f->serviceBuffer().size(), 1u);
  EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), 11) << "the stock stays for the next item";
}

// After Save Add Another the focused pieces are scrolled wholly into view,
// wherever the page was scrolled to.
TEST_F(ItemFormWindows, SaveAddAnotherScrollsThePiecesIntoView) {
  auto w = Open(true);
  // The window is made too low for its page on purpose, as otherwise there would be nothing to
  // scroll.
  w->resize(900, 420);
  w->show();
  ORDERITEMFORM* f = w->form();
  QScrollArea* scroller = nullptr;
  // The scroll area is found by going up from the pieces box through its parents, so the test does
  // not depend on how deep the box is nested.
  for (QWidget* p = f->MPIECES->parentWidget(); p != nullptr && scroller == nullptr; p = p->parentWidget())
    scroller = qobject_cast<QScrollArea*>(p);
  ASSERT_NE(scroller, nullptr) << "the page scrolls in a window this small";
  EnterItem(*f);
  QApplication::processEvents();
  // The page is scrolled to its end, away from the pieces. The next check makes sure there was a
  // way to go; with a maximum of 0 the box would be in view without any scrolling.
  scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
  ASSERT_GT(scroller->verticalScrollBar()->maximum(), 0);
  w->saveAddButton->click();
  QApplication::processEvents();
  ASSERT_TRUE(w->ACTION);
  EXPECT_EQ(QApplication::focusWidget(), f->MPIECES);
  // The box's corner is turned into coordinates of the visible part, so the whole box, and not
  // just its top edge, can be tested against that part.
  const QRect shown(f->MPIECES->mapTo(scroller->viewport(), QPoint(0, 0)), f->MPIECES->size());
  EXPECT_TRUE(scroller->viewport()->rect().contains(shown))
      << "pieces at " << shown.top() << ".." << shown.bottom() << " of a view " << scroller->viewport()->height()
      << " high";
  w->hide();  // the focus leaves while the window is whole
}

// After Save Add Another the next item shows what it will store: no
// services cost (and no money) when the services went with the first item,
// the retained services' cost when they stay; saved, it stores just that.
TEST_F(ItemFormWindows, SaveAddAnotherShowsTheNextItemsOwnServicesCost) {
  // Both ways run in the same folder, so the second pass finds the items of the first. The checks
  // look at figures of single items and not at counts for that reason.
  for (const bool retain : {false, true}) {
    SCOPED_TRACE(retain ? "retained" : "not retained");
    auto w = Open(true);
    w->show();
    ORDERITEMFORM* f = w->form();
    EnterItem(*f);
    EXPECT_DOUBLE_EQ(f->Value(f->MSERVICES), 10.00);
    f->MSERVICEPROP->setChecked(retain);
    w->saveAddButton->click();
    ASSERT_TRUE(w->ACTION);
    // EnterItem listed a service costing 10. Retained, the form must show it for the next item
    // too; otherwise the old 10.00 must not stand there with an empty list behind it.
    EXPECT_DOUBLE_EQ(f->Value(f->MSERVICES), retain ? 10.00 : 0.00) << "the next item's own services";
    EXPECT_EQ(f->MOLENGTH->text(), "") << "no optimised size of the saved item";
    EXPECT_EQ(f->MOWIDTH->text(), "");
    if (!retain) {
      EXPECT_DOUBLE_EQ(f->Value(f->MNETT), 0.00);
      EXPECT_DOUBLE_EQ(f->Value(f->MDEBIT), 0.00);
    }
    // The next item, typed and saved, stores what it showed.
    Type(*f, f->MPIECES, 2);
    // The stock is kept from the first item, so the pieces and sizes are all that is typed for the
    // second.
    Type(*f, f->MLENGTH, 1000);
    Type(*f, f->MWIDTH, 500);
    // Noted before the save, so that the stored SERVICES and DEBIT can be compared with what the
    // user last saw.
    const double services = f->Value(f->MSERVICES), debit = f->Value(f->MDEBIT);
    w->SAVEEXITBUTTON();
    didodevo::DELIVERYLIST lines;
    ASSERT_TRUE(lines.setOrder("DELREF"));
    // In the order of the item numbers the last one is the newest, which is the item just saved.
    ASSERT_TRUE(lines.goBottom());
    EXPECT_DOUBLE_EQ(Num(lines, "SERVICES"), services);
    EXPECT_DOUBLE_EQ(Num(lines, "DEBIT"), debit);
    EXPECT_DOUBLE_EQ(services, retain ? 10.00 : 0.00);
  }
}

// Tab leaves the Notes box (Ctrl+Tab types a tab there) and goes on to the
// services grid and the Save buttons, and out of the grid again.
TEST_F(ItemFormWindows, TabLeavesTheNotesAndReachesTheServicesAndTheSaveButtons) {
  auto w = Open(true);
  w->show();
  w->activateWindow();
  // Key presses move the focus only in an active window, and becoming active takes the window
  // system a moment.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  ORDERITEMFORM* f = w->form();
  EnterItem(*f);
  QTextEdit* notes = f->MNOTES->edit();
  notes->setFocus();
  QTest::keyClicks(notes, "Mind");
  QTest::keyClick(notes, Qt::Key_Tab, Qt::ControlModifier);
  QTest::keyClicks(notes, "the edge");
  EXPECT_EQ(notes->toPlainText(), "Mind\tthe edge") << "Ctrl+Tab types a tab";
  EXPECT_EQ(QApplication::focusWidget(), notes);

  std::vector<QWidget*> reached;
  std::string path;
  // Forty steps are enough to go once round the window and keep the loop finite if Tab gets caught
  // somewhere. The names passed on the way are collected so that a failure shows the path.
  for (int i = 0; i < 40; ++i) {
    QWidget* from = QApplication::focusWidget();
    ASSERT_NE(from, nullptr) << "the focus left the window after " << path;
    QTest::keyClick(from, Qt::Key_Tab);
    reached.push_back(QApplication::focusWidget());
    if (QWidget* now = reached.back())
      path += " " + (now->objectName().isEmpty() ? std::string(now->metaObject()->className())
                                                 : now->objectName().toStdString());
  }
  SCOPED_TRACE(path);
  EXPECT_EQ(notes->toPlainText(), "Mind\tthe edge") << "Tab typed nothing into the notes";
  // Gives the step at which a widget was first reached. One never reached gives 40, the number of
  // steps taken, which is why the checks below compare with 40.
  const auto at = [&](QWidget* w) { return std::find(reached.begin(), reached.end(), w) - reached.begin(); };
  const auto services = at(f->BSERVICE);
  ASSERT_LT(services, 40) << "Tab never reached the services";
  // The entry after the grid is read next, so the grid must not be the last one reached.
  ASSERT_LT(services, 39);
  EXPECT_NE(reached[static_cast<size_t>(services) + 1], f->BSERVICE) << "and Tab leaves the grid";
  EXPECT_LT(at(w->saveExitButton()), 40) << "Save and Exit";
  EXPECT_LT(at(w->saveAddButton), 40) << "Save Add Another";
  // The buttons in the order the screen shows them.
  EXPECT_LT(at(w->saveExitButton()), at(w->saveAddButton));
  // Apply may be disabled and so passed over by Tab. Its place is checked only when it was
  // reached.
  if (at(w->applyButton()) < 40) {
    EXPECT_LT(at(w->applyButton()), at(w->saveAddButton)) << "Save Add Another after Apply";
  }
  EXPECT_LT(at(w->saveAddButton), at(w->cancelButton())) << "and before Cancel";
  EXPECT_LT(at(f->MSERVICEPROP), services + 3) << "the services come soon after the notes";
  EXPECT_LT(at(notes), 40) << "round again to the notes";
  w->close();  // as the user closes it: hidden before it goes
}

TEST_F(ItemFormWindows, AClosedAccountShowsNoSaveButtons) {
  // A limit of -2 marks a closed account, where -1 in other tests stops the credit. Here the whole
  // window is read only from the start.
  AddClient(9, {{"LIMIT", -2.0}});
  AddOrder(103, {{"CLIENTREF", 9.0}});
  auto w = Open(true, 0, 103);
  w->show();
  EXPECT_TRUE(w->readOnly());
  EnterItem(*w->form());
  // The buttons are worked out again after an item has been entered, which on another account
  // would offer them. The direct APPLYDATA below shows that the save is refused as well, and not
  // just its buttons hidden.
  w->ButtonEnable();
  EXPECT_FALSE(w->saveExitButton()->isVisible());
  EXPECT_FALSE(w->saveAddButton->isVisible());
  EXPECT_FALSE(w->APPLYDATA(false));
  EXPECT_EQ(ItemCount(), 0);
}

TEST_F(ItemFormWindows, AStoredItemLoadsItsStockTypeAndSoldAsFromTheItemOrItsStock) {
  const struct {
    const char* name;
    double ntype, toughStat, nsold;
    int type, sold;
  } cases[] = {
      {"its own type and unit", 12, 0, 1, 12, 1},
      {"no type, a toughening station: Tough Sheets", 0, 7, 1, 5, 1},
      {"no type: the stock's", 0, 0, 1, 1, 1},
      {"no unit: the stock's", 1, 0, 0, 1, 1},
  };
  // Counts up from 501 to 504, giving each case its own item number to open by.
  double delref = 500;
  for (const auto& c : cases) {
    ++delref;
    // The rows go straight into the table and not through a window, because a zero NTYPE or NSOLD
    // is what the window has to cope with on loading.
    AddRow<didodevo::DELIVERYBASE>({{"ORDER", 100.0},
                                    {"DELREF", delref},
                                    {"PRODUCTREF", 11.0},
                                    {"NTYPE", c.ntype},
                                    {"TOUGHSTAT", c.toughStat},
                                    {"NSOLD", c.nsold},
                                    {"PIECES", 2.0},
                                    {"LENGTH", 1000.0},
                                    {"WIDTH", 500.0},
                                    {"COST", 40.0},
                                    {"ITEMCODE", 501.0}});
    auto w = Open(false, delref);
    ORDERITEMFORM* f = w->form();
    // The item's own type comes first: 12 stands although its stock 11 is type 1. With none, a
    // TOUGHSTAT of 7 makes it 5, and with neither the stock's own 1 is used.
    EXPECT_EQ(f->StockType(), c.type) << c.name;
    EXPECT_EQ(f->MPRODUCTREF->NSOLD(), c.sold) << c.name;
    EXPECT_EQ(f->StockSizeCode(), 501) << c.name;
    EXPECT_FALSE(f->newItem());
    EXPECT_DOUBLE_EQ(f->unitCost(), 40) << c.name;
  }
}

TEST_F(ItemFormWindows, DownArrowOnTheStockFieldOpensItsListOfTheChosenType) {
  auto w = Open(true);
  w->show();
  ORDERITEMFORM* f = w->form();
  f->ChooseStockType(4);
  f->MPRODUCTREF->setFocus();
  // The event is sent straight to the field, so it arrives there without the window having to be
  // active.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(f->MPRODUCTREF, &down);
  ASSERT_NE(f->MPRODUCTREF->OWIN(), nullptr) << "the choice list opened";
  // The list must be filtered to the type chosen on the form, here 4, before any stock has been
  // picked.
  EXPECT_EQ(f->MPRODUCTREF->OWIN()->stockType(), 4);
  f->MPRODUCTREF->CloseChoice(false);
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(f->MPRODUCTREF, &other);
  EXPECT_EQ(f->MPRODUCTREF->text(), "a") << "any other key is the control's";
}

// The size checks of a save only inform: each message, and the item saved all the same.
TEST_F(ItemFormWindows, TheSizeChecksOfASaveInformAndTheItemIsSavedAsEntered) {
  // The station takes up to 2500 by 1900, a little more than the stock size of 2440 by 1830 below.
  // A size between the two can then go over the sheet without going over the station.
  AddRow<didodevo::STATION>(
      {{"STATIONREF", 3.0}, {"DESCRIPT", std::string("CUTTING TABLE")}, {"MAXLEN", 2500.0}, {"MAXWID", 1900.0}});
  AddRow<didodevo::STOCK>({{"PRODUCTREF", 16.0},
                           {"TYPE", 1.0},
                           {"PRODTYPE", 1.0},
                           {"PRODUCT", std::string("GREY FLOAT")},
                           {"THICK", 6.0},
                           {"STATIONREF", 3.0}});
  AddRow<didodevo::STOCKSIZE>(
      {{"PRODUCTREF", 16.0}, {"ITEMCODE", 601.0}, {"HEIGHT", 2440.0}, {"WIDTH", 1830.0}, {"QUANTITY", 4.0}});
  // 1830 x 2440 is the stock size turned round and still counts as a match. 2450 x 1850 is over
  // the sheet but within the station. 3000 x 1000 is longer than both, and the station's message
  // is the one shown.
  const struct {
    const char* name;
    double length, width;
    const char* told;  // nullptr: nothing
  } cases[] = {
      {"fits", 1200, 800, nullptr},
      {"a stock size typed, not chosen", 1830, 2440,
       "Sizes Entered Match A Stock Size.  But A Stock Size Has Not Been Selected"},
      {"wider than every stock size", 2450, 1850, "Size Entered Exceeds Maximum Stock Size"},
      {"beyond the cutting station", 3000, 1000, "Production Station CUTTING TABLE Cannot Process Size Entered"},
  };
  int saved = 0;
  for (const auto& c : cases) {
    auto w = Open(true);
    ORDERITEMFORM* f = w->form();
    f->ChooseStock(16);
    Type(*f, f->MPIECES, 1);
    Type(*f, f->MLENGTH, c.length);
    Type(*f, f->MWIDTH, c.width);
    Type(*f, f->MUNITCOST, 30);
    sink_.boxes.clear();
    ASSERT_TRUE(w->APPLYDATA(false)) << c.name;
    EXPECT_EQ(ItemCount(), ++saved) << c.name;
    if (c.told == nullptr) {
      // The text after the check is put together only when the check fails, that is when there is
      // a message, so front() is not called on an empty list.
      EXPECT_TRUE(sink_.boxes.empty()) << c.name << ": " << sink_.boxes.front().text;
    } else {
      // Exactly one message is allowed, also for the size that breaks two limits.
      ASSERT_EQ(sink_.boxes.size(), 1u) << c.name;
      EXPECT_EQ(sink_.boxes[0].text, c.told) << c.name;
    }
  }
}

TEST_F(ItemFormWindows, EnterSavesAndClosesAndEscapeCancels) {
  {
    auto w = Open(true);
    w->show();
    QPointer<ORDERITEMDETAILS> alive(w.get());
    EnterItem(*w->form());
    w->form()->MDESCRIPT->setFocus();
    // The key is pressed in an ordinary text field, to show that Enter reaches the window's save
    // from there.
    QTest::keyClick(w->form()->MDESCRIPT, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ItemCount(), 1) << "Enter is Save and Exit";
    EXPECT_FALSE(alive && alive->isVisible());
  }
  auto w = Open(true);
  w->show();
  QPointer<ORDERITEMDETAILS> alive(w.get());
  w->form()->MDESCRIPT->setFocus();
  QTest::keyClick(w->form()->MDESCRIPT, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(alive && alive->isVisible()) << "Escape on an untouched window closes it";
  // Still the one item of the first window: leaving by Escape has added nothing.
  EXPECT_EQ(ItemCount(), 1);
}

TEST_F(ItemFormWindows, TheListsOpenerShowsTheListsItemAndLeavesTheListsTablesOpen) {
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 100.0}, {"DELREF", 700.0}, {"PRODUCTREF", 11.0}, {"PIECES", 5.0}});
  didodevo::INVOICE order;
  ASSERT_TRUE(order.setOrder("IORDER"));
  ASSERT_TRUE(order.seek(runtime::Value(100.0)));
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(items.setOrder("DELREF"));
  ASSERT_TRUE(items.seek(runtime::Value(700.0)));
  {
    // The opener works from where the list's two tables stand, so both have been moved to their
    // records first. The pointer is a guarded one, since the window belongs to no parent and is
    // deleted by hand below.
    QPointer<QWidget> w = OpenListItem(items, order, nullptr, false, kItemServicesPage);
    ASSERT_TRUE(w);
    auto* d = qobject_cast<ORDERITEMDETAILS*>(w.data());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SETTAB, kItemServicesPage);
    EXPECT_EQ(d->CLIENTNAME->text(), "CLIENT 7") << "the order's client, looked up";
    // The window was opened on the Services page, so the details form does not exist yet. Code
    // that reaches for form() has to allow for null until that page has been shown.
    EXPECT_EQ(d->form(), nullptr) << "a page is made when it is first shown";
    d->ShowPage(kItemDetailsPage);
    ASSERT_NE(d->form(), nullptr);
    EXPECT_EQ(d->form()->Value(d->form()->MPIECES), 5);
    delete d;
  }
  // After the window is gone the list's tables must still be open and stand on item 700. Closing
  // or moving them would upset the list the window was opened from.
  EXPECT_TRUE(items.isOpen() && order.isOpen()) << "the list's tables stay the list's";
  EXPECT_EQ(Num(items, "DELREF"), 700);
  QPointer<QWidget> added = OpenListItem(items, order, nullptr, true, kItemDetailsPage);
  ASSERT_TRUE(added);
  EXPECT_TRUE(qobject_cast<ORDERITEMDETAILS*>(added.data())->ACTION);
  delete added.data();
}

// The item window of a saved item shows its station movements on
// "Production" (only its own, with the station's name and the times) and
// files a document dropped on "Attached Files" under the item, its order
// and its client.
TEST_F(ItemFormWindows, AnItemsProductionAndAttachedFilesPagesShowItsOwnRecords) {
  // Only this test needs movements and scanned documents, so their tables are made here, before
  // the first row is added.
  folder_.Create(didodevo::PRODITEM::Description());
  folder_.Create(didodevo::SCANNED::Description());
  AddRow<didodevo::STATION>({{"STATIONREF", 4.0}, {"DESCRIPT", std::string("Cutting Table 1")}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 100.0}, {"DELREF", 700.0}, {"PRODUCTREF", 11.0}, {"PIECES", 5.0}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 100.0}, {"DELREF", 701.0}, {"PRODUCTREF", 11.0}, {"PIECES", 1.0}});
  AddRow<didodevo::PRODITEM>({{"DELREF", 700.0},
                              {"STATIONREF", 4.0},
                              {"QTYIN", 5.0},
                              {"QTYOUT", 5.0},
                              {"DATEIN", runtime::Value(runtime::Date::FromYmd(2026, 12, 1))},
                              {"TIMEIN", 3723.0}});
  // Station 9 has no record, so its name must show as Nil, and the missing time as 00:00:00. The
  // other movement's 3723 seconds are 1 hour, 2 minutes and 3 seconds, shown as 01:02:03.
  AddRow<didodevo::PRODITEM>({{"DELREF", 700.0}, {"STATIONREF", 9.0}, {"QTYIN", 2.0}});
  // Belongs to item 701 and must not turn up on the page of item 700.
  AddRow<didodevo::PRODITEM>({{"DELREF", 701.0}, {"STATIONREF", 4.0}, {"QTYIN", 1.0}});
  // The stored copy's whole path is filed: a short store of its own.
  const glass_testing::ShortFolder shortStore;
  const std::string store = shortStore.path();
  ASSERT_FALSE(store.empty());
  pel3dll::SetAttPath(store);
  const std::string photo = folder_.path() + "chip.jpg";
  {
    FILE* out = std::fopen(photo.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
  }
  didodevo::INVOICE order;
  ASSERT_TRUE(order.setOrder("IORDER") && order.seek(runtime::Value(100.0)));
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(items.setOrder("DELREF") && items.seek(runtime::Value(700.0)));
  QPointer<QWidget> opened = OpenListItem(items, order, nullptr, false, kItemProductionPage);
  auto* w = qobject_cast<ORDERITEMDETAILS*>(opened.data());
  ASSERT_NE(w, nullptr);
  std::vector<QString> tabs;
  for (int i = 0; i < w->oTabControl->count(); ++i) tabs.push_back(w->oTabControl->tabText(i));
  EXPECT_EQ(tabs, (std::vector<QString>{"Attached Files", "Details", "Production", "Services"}));
  auto* production = w->findChild<PRODUCTIONITEMS*>();
  ASSERT_NE(production, nullptr);
  std::vector<QString> captions;
  // The grid numbers its columns from 1, so the loop runs up to and including the count.
  for (int i = 1; i <= production->oGrid->openColumnCount(); ++i)
    captions.push_back(production->oGrid->getOpenColumn(i)->caption());
  EXPECT_EQ(captions, (std::vector<QString>{"Station", "In", "Out", "Re Bat", "Time In", "Date In", "Time Out",
                                            "Date Out", "Prod Batch", "Re Batch"}));
  std::vector<std::string> stations, timesIn;
  // Walks the page's own table and asks the grid's columns for their values, so the test sees the
  // text a user would. The movement without a date comes first.
  for (bool more = production->moves().goTop(); more && !production->moves().eof();
       more = production->moves().skip(1)) {
    stations.push_back(production->oGrid->getColumn("STATION")->value(production->moves()).text());
    timesIn.push_back(production->oGrid->getColumn("SHOWTIMEIN")->value(production->moves()).text());
  }
  EXPECT_EQ(stations, (std::vector<std::string>{"Nil", "Cutting Table 1"})) << "the item's own, in date order";
  EXPECT_EQ(timesIn, (std::vector<std::string>{"00:00:00", "01:02:03"}));

  w->ShowPage(kItemFilesPage);
  auto* files = w->findChild<CLIENTSCAN*>();
  ASSERT_NE(files, nullptr);
  // Two files are dropped, but none.jpg was never made. The answer is the number filed, so it is 1
  // and the missing file does not stop the other.
  EXPECT_EQ(files->DROP({photo, folder_.path() + "none.jpg"}), 1);
  didodevo::SCANNED scanned;
  ASSERT_TRUE(scanned.goTop() && !scanned.eof());
  // The document is filed under all three numbers: the item, its order and its client. The
  // client's 7 is not on the item row and comes from the order.
  EXPECT_EQ(Num(scanned, "DELREF"), 700);
  EXPECT_EQ(Num(scanned, "ORDER"), 100);
  EXPECT_EQ(Num(scanned, "CLIENTREF"), 7);
  EXPECT_TRUE(std::filesystem::exists(runtime::AllTrim(scanned.fieldGet("FILENAME").text())));
  // The list moving on to the other item moves nothing the page shows.
  ASSERT_TRUE(items.seek(runtime::Value(701.0)));
  EXPECT_TRUE(files->documents().goTop() && !files->documents().eof()) << "the window's own item's, still";
  int moves = 0;
  for (bool more = production->moves().goTop(); more && !production->moves().eof(); more = production->moves().skip(1))
    ++moves;
  // The page has to stay with item 700 although the list's table now stands on 701. If it followed
  // the list, it would find the single movement of 701.
  EXPECT_EQ(moves, 2) << "the window's own item's movements, still";
  delete w;
}

}  // namespace item_form_windows_test
}  // namespace didodevo::orders
