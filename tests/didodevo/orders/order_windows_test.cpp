// The order details window, its header form and the order list, through
// the real windows on a small folder.
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/orders/windows/item_list.h"
#include "platform/grid/grid_table_view.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/orders/windows/order_find.h"
#include "didodevo/orders/windows/item_transfer.h"
#include "didodevo/orders/windows/order_form.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/orders/windows/order_status.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/tables/post_code.h"
#include "quillet/pe_calendar.h"
#include "peldll/app/colour_schemes.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/support/another_workstation.h"
#include "tests/support/crash_points.h"
#include "peldll/tables/data_folder_recovery.h"
#include "helpers/pel3dll/paths.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::orders {
namespace order_windows_test {

using orders_testing::AddRow;
using orders_testing::Num;
using orders_testing::Text;
using runtime::Date;

// These are the 31 bits below the sign bit, so the cast to the signed nSecurity in SetUp stays
// positive. A test that needs a right to be missing sets nSecurity itself.
constexpr uint32_t kAll = 0x7FFFFFFF;

// Each test starts with client 7, one branch of that client, the user name ANNE, an app with every
// kAll bit set and an order table on no particular order. The tests add their own orders, so
// OrderCount() and Counter() can be checked as absolute numbers.
class OrderWindows : public orders_testing::OrdersFolder {
 protected:
  // The order matters: the base class makes the folder before rows are added or a table is opened
  // in it, and the Qt application is there before a test builds a window.
  void SetUp() override {
    OrdersFolder::SetUp();
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = static_cast<int32_t>(kAll);
    // The window asks a service for the user's name. The answer ANNE is what the first test finds
    // in a new order's USERID.
    user_.emplace(kUserId, [] { return std::string("ANNE"); });
    // Tests read these values back: the address, e-mail and telephone fill a new order's form,
    // EMAILREC ends up as EMAILFLAG 1 on the order, and the limit of 1,000 is what the 890.00 of
    // available credit is worked out from.
    AddClient(7, {{"DSTREET1", std::string("1 Main St")},
                  {"DSUBURB", std::string("Townsville")},
                  {"DPOSTCODE", 4810.0},
                  {"EMAIL", std::string("orders@client.example")},
                  {"TELEPHONE2", std::string("0400111222")},
                  {"EMAILREC", true},
                  {"LIMIT", 1000.0}});
    // ADDR1 is the name a branch is chosen by. ADDR2 then goes to the form's street and ADDR4 to
    // its suburb, which is why both differ from the client's own address.
    AddRow<didodevo::BRANCH>({{"CLIENTREF", 7.0},
                              {"ADDR1", std::string("Site A")},
                              {"ADDR2", std::string("5 Site Rd")},
                              {"ADDR4", std::string("Siteville")},
                              {"POSTCODE", 4000.0},
                              {"AHPHONE", std::string("07 5555 0000")}});
    orders_ = std::make_shared<didodevo::INVOICE>();
  }
  // The service, the order table and the app are let go before the base class takes down the
  // folder they worked on.
  void TearDown() override {
    user_.reset();
    orders_.reset();
    app_.reset();
    OrdersFolder::TearDown();
  }
  // A new order window for client 7.
  std::unique_ptr<ORDERDETAILS> NewWindow() {
    // True asks for a new order and 7 is its client. OpenOrder passes false and 0 instead, because
    // there the table already stands on the order to show.
    auto w = std::make_unique<ORDERDETAILS>(nullptr, orders_, true, kDetailsPage, 7);
    return w;
  }
  // The window takes its order from where orders_ stands, so the seek has to come first. EXPECT is
  // used because gtest's ASSERT macros cannot be used in a function that returns a value.
  std::unique_ptr<ORDERDETAILS> OpenOrder(double order, int page) {
    EXPECT_TRUE(orders_->setOrder("IORDER"));
    EXPECT_TRUE(orders_->seek(runtime::Value(order)));
    return std::make_unique<ORDERDETAILS>(nullptr, orders_, false, page, 0);
  }
  // Gives an order its items, each with two services. Order 60 with 3 items gets DELREF 601, 602
  // and 603 with 1, 2 and 3 pieces, and six services. Keep items below 10: a tenth item would get
  // 610, which Priorities would count to order 61.
  static void Lines(double order, int items) {
    for (int i = 1; i <= items; ++i) {
      AddRow<didodevo::DELIVERYBASE>(
          {{"ORDER", order}, {"DELREF", order * 10 + i}, {"PIECES", 1.0 * i}, {"PRIORITY", 50.0}});
      AddRow<didodevo::DELSERV>({{"DELREF", order * 10 + i}, {"PRIORITY", 50.0}});
      AddRow<didodevo::DELSERV>({{"DELREF", order * 10 + i}, {"PRIORITY", 50.0}});
    }
  }
  // Returns the items' priorities first and then the services', both in record order, so two calls
  // can be compared as whole vectors. An order made by Lines with 3 items gives 3 + 6 = 9 values,
  // one with 2 items gives 6.
  static std::vector<double> Priorities(double order) {
    std::vector<double> p;
    didodevo::DELIVERY items;
    didodevo::DELSERV services;
    (void)items.setOrder(0);
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
      if (Num(items, "ORDER") == order) p.push_back(Num(items, "PRIORITY"));
    }
    (void)services.setOrder(0);
    for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1)) {
      // A service row is matched through its DELREF, undoing the numbering in Lines: 603 / 10 is
      // 60.3, and its floor is order 60.
      if (std::floor(Num(services, "DELREF") / 10) == order) p.push_back(Num(services, "PRIORITY"));
    }
    return p;
  }
  // Puts a table on an order by its number and hands the same table back, so a field can be read
  // in the same expression. The table stays on that row for the checks that follow.
  static didodevo::INVOICE& Stand(didodevo::INVOICE& inv, double order) {
    EXPECT_TRUE(inv.setOrder("IORDER"));
    EXPECT_TRUE(inv.seek(runtime::Value(order)));
    return inv;
  }

  // Takes the place of the user: it keeps the boxes and questions shown and gives `answer` to a
  // question. Boxes add up during a test, so tests clear them before checking what a single step
  // told.
  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  // Held in an optional so that it can be registered late in SetUp and ended by reset() at a
  // chosen point of TearDown.
  std::optional<gui::ScopedService<std::string()>> user_;
  std::shared_ptr<didodevo::INVOICE> orders_;  // opened once the folder has its tables
};

// Follows one order from an empty window to a saved row: the client's values fill the form, the
// branch replaces the address, and Apply writes what the form then holds.
TEST_F(OrderWindows, ANewOrderStartsFromTheClientTakesABranchAndIsCreatedOnItsItemsPage) {
  auto w = NewWindow();
  ORDERFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(w->windowTitle(), "Order Details");
  EXPECT_EQ(w->oTabControl->count(), 1) << "only Details until the order exists";
  EXPECT_EQ(f->mSTREET1->text(), "1 Main St");
  EXPECT_EQ(f->mSUBURB->text(), "Townsville");
  EXPECT_EQ(f->mDELCOM->text(), "orders@client.example");
  EXPECT_EQ(f->mTELEPHONE1->text(), "0400111222");
  EXPECT_EQ(f->mAMPM->text(), "AM");
  EXPECT_TRUE(f->mPRITEM->isChecked());
  // The blanks around the name are deliberate. The choice replaces the client's street and suburb
  // and brings the branch's after-hours number.
  f->ChooseBranch(" Site A ");
  EXPECT_EQ(f->mSTREET1->text(), "5 Site Rd") << "a branch matches trimmed";
  EXPECT_EQ(f->mSUBURB->text(), "Siteville");
  EXPECT_EQ(f->mAHPHONE->text(), "07 5555 0000");
  f->mCUSTORDNO->setText("PO-1");
  f->mTOBEDEL->setValue(runtime::Value(Date::Today().addDays(3)));

  // If Apply refuses, the failure prints the text of the last box shown, which is usually the
  // quickest way to the reason.
  ASSERT_TRUE(w->ApplyButton()) << (sink_.boxes.empty() ? std::string("no box") : sink_.boxes.back().text);
  // ACTION is true while the order is still to be created. Once it is false the same window edits
  // the order it made, and the second Apply below relies on that.
  EXPECT_FALSE(w->ACTION);
  EXPECT_EQ(w->SETTAB, kItemsPage);
  EXPECT_EQ(w->oTabControl->count(), 6) << "every page once created";
  EXPECT_EQ(w->MORDER->text(), "1");
  // A table of its own reads the row as it was saved, apart from anything the window still holds.
  didodevo::INVOICE inv;
  Stand(inv, 1);
  EXPECT_EQ(Num(inv, "CLIENTREF"), 7);
  EXPECT_EQ(runtime::Trim(Text(inv, "STREET1")), "5 Site Rd");
  EXPECT_EQ(runtime::Trim(Text(inv, "CUSTORDNO")), "PO-1");
  EXPECT_EQ(runtime::Trim(Text(inv, "USERID")), "ANNE");
  EXPECT_EQ(inv.fieldGet("TOBEDEL").date(), Date::Today().addDays(3));
  EXPECT_EQ(inv.fieldGet("INVDATE").date(), Date::Today());
  EXPECT_EQ(inv.fieldGet("UPDATED").date(), Date::Today());
  EXPECT_EQ(Num(inv, "EMAILFLAG"), 1) << "the client asks for an e-mail when an order is received";
  EXPECT_EQ(Counter(), 1);
  // A second Apply saves the same order and creates none.
  w->form()->mREFNUM->setText("R2");
  ASSERT_TRUE(w->ApplyButton());
  EXPECT_EQ(OrderCount(), 1);
  // The order is sought again so that the row is read after the second save.
  Stand(inv, 1);
  EXPECT_EQ(runtime::Trim(Text(inv, "REFNUM")), "R2");
}

// Type 2 takes the second amount of NDELCHARGE, 30, and 10 per cent tax on it gives 3. Without the
// automatic setting the type is still stored, but charge and tax stay 0.
TEST_F(OrderWindows, ANewOrderGetsItsDeliveryChargeOnlyWithTheAutomaticSetting) {
  app_->settings.NDELCHARGE = {25, 30, 35, 0, 0, 0, 0, 0, 0};
  app_->settings.ADELCHGLABEL = {{"No Charge", 0}, {"Local", 1}, {"Near", 2}, {"Far", 3}, {"Percentage", 4}};
  app_->settings.NGST = 10;
  for (const bool automatic : {false, true}) {
    app_->settings.LAUTODELIVERYCHARGE = automatic;
    auto w = NewWindow();
    // The type is looked up by its code, not by its row in the list, so the test does not depend
    // on how the list is sorted.
    w->form()->mDELCHGTYPE->setCurrentIndex(w->form()->mDELCHGTYPE->findData(2));
    ASSERT_TRUE(w->ApplyButton());
    didodevo::INVOICE inv;
    // Each pass creates another order, so the row is found by the number the window itself now
    // shows.
    Stand(inv, Num(w->orders(), "ORDER"));
    EXPECT_EQ(Num(inv, "DELCHGTYPE"), 2) << "the form's type replaces the default";
    EXPECT_EQ(Num(inv, "DELIVCHG"), automatic ? 30 : 0) << "automatic " << automatic;
    EXPECT_EQ(Num(inv, "STAX"), automatic ? 3 : 0) << "the charge is taxed";
    EXPECT_EQ(w->MDELIVCHG->text(), automatic ? "30.00" : "0.00") << "the band shows it";
  }
}

// A limit of -1 marks a client on stop credit. ADDORDER then tells the user and returns null, so
// no window exists and no order can follow from it.
TEST_F(OrderWindows, AddAnOrderChecksTheClientsCreditFirst) {
  AddClient(8, {{"LIMIT", -1.0}});
  // The client is handed over as a table standing on its row. CLREF is the order that lets the
  // seeks below find a client by number.
  didodevo::CLIENTLOOKUP clients;
  (void)clients.setOrder("CLREF");
  ASSERT_TRUE(clients.seek(runtime::Value(8.0)));
  EXPECT_EQ(ADDORDER(nullptr, orders_, clients), nullptr);
  EXPECT_TRUE(sink_.saw("Client is on Stop Credit - Cannot Proceed"));
  ASSERT_TRUE(clients.seek(runtime::Value(7.0)));
  // ADDORDER returns a plain pointer, and the test takes over the window so that it is freed even
  // when an assertion ends the test early.
  std::unique_ptr<ORDERDETAILS> w(ADDORDER(nullptr, orders_, clients));
  ASSERT_NE(w, nullptr);
  // With this attribute set, Qt deletes a window when it closes. It is turned off because the
  // unique_ptr deletes the window too.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_TRUE(w->ACTION) << "a new order";
  EXPECT_EQ(w->SETTAB, kDetailsPage);
  EXPECT_EQ(w->MSEARCHNAME->text(), "Client 7");
  ASSERT_TRUE(w->ApplyButton());
  EXPECT_EQ(OrderCount(), 1);
}

// A client deleted on another workstation while its new order's window is
// open (Add An Order; a contract's Add Order opens the same window): Apply
// makes no order and says why, in words no retry mends.
TEST_F(OrderWindows, ANewOrderForAClientDeletedMeanwhileIsRefusedInWords) {
  AddClient(8, {{"LIMIT", 1000.0}});
  didodevo::CLIENTLOOKUP look;
  ASSERT_TRUE(look.setOrder("CLREF") && look.seek(runtime::Value(8.0)));
  // The window has to be open before the deletion: the case is about a client that was there when
  // the order was begun and is gone at Apply.
  std::unique_ptr<ORDERDETAILS> w(ADDORDER(nullptr, orders_, look));
  ASSERT_NE(w, nullptr);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  // The deletion goes by file and record number in another process, so `look` must still stand on
  // client 8 here.
  ASSERT_TRUE(glass_testing::DeletedInAnotherProcess(folder_.path() + std::string(didodevo::CLIENT::Description().file),
                                                     look.recNo()));
  sink_.boxes.clear();
  EXPECT_FALSE(w->ApplyButton());
  EXPECT_TRUE(sink_.saw("Client 8 Has Been Deleted"))
      << (sink_.boxes.empty() ? std::string("no box") : sink_.boxes.back().text);
  EXPECT_EQ(OrderCount(), 0) << "no order for a client not there";
  // The counter still at 0 means that the refusal leaves no gap in the order numbers.
  EXPECT_EQ(Counter(), 0) << "no number taken";
  EXPECT_TRUE(w->ACTION) << "the window keeps its entries";
}

// Two different refusals follow each other in one window, and the third Apply succeeds without
// anything but the date being entered again. That is how the test shows that the entries survive a
// refusal.
TEST_F(OrderWindows, APastDateOrARefusedLockKeepsTheWindowWithItsEntries) {
  auto w = NewWindow();
  w->form()->mCUSTORDNO->setText("PO-9");
  // Yesterday is refused, while today, set further down, is accepted: the limit is the current day
  // itself.
  w->form()->mTOBEDEL->setValue(runtime::Value(Date::Today().addDays(-1)));
  EXPECT_FALSE(w->ApplyButton());
  EXPECT_TRUE(sink_.saw("Delivery Date Is Prior To Today - Cannot Add"));
  EXPECT_TRUE(w->ACTION);
  EXPECT_EQ(OrderCount(), 0);

  w->form()->mTOBEDEL->setValue(runtime::Value(Date::Today()));
  {
    // A second table object holds the lock on the first GLASS record, so Apply cannot have the
    // record it needs. The lock lasts until unlock() at the end of this block.
    didodevo::GLASS other;  // another workstation takes a number
    other.goTop();
    ASSERT_TRUE(other.table().lockRecord());
    sink_.boxes.clear();
    EXPECT_FALSE(w->ApplyButton());
    EXPECT_FALSE(sink_.boxes.empty()) << "the lock is told";
    other.table().unlock();
  }
  EXPECT_TRUE(w->ACTION) << "still a new order";
  EXPECT_EQ(w->form()->mCUSTORDNO->text(), "PO-9") << "the entries stay";
  EXPECT_EQ(OrderCount(), 0);
  EXPECT_EQ(Counter(), 0) << "no number consumed";
  // Nothing was typed since the refusal: the same window creates the order as soon as the lock is
  // gone.
  ASSERT_TRUE(w->ApplyButton()) << "created once the record is free";
  EXPECT_EQ(OrderCount(), 1);
}

// Answering no stops the save and leaves the window a new order. Answering yes saves it although
// the number is already used.
TEST_F(OrderWindows, ADuplicateCustomerOrderNumberIsAskedAbout) {
  {
    // The question depends on this setting, so it is stored before the window is opened. The block
    // then closes the table again.
    didodevo::GCP gcp;
    gcp.goTop();
    ASSERT_TRUE(gcp.table().lockRecord());
    ASSERT_TRUE(gcp.fieldPut("DUPCUSTORD", true));
    ASSERT_TRUE(gcp.table().commit().ok());
    gcp.table().unlock();
  }
  // Same client and same customer order number as the new order will have. 50 is the number the
  // question has to name.
  AddOrder(50, {{"CLIENTREF", 7.0}, {"CUSTORDNO", std::string("PO-1")}});
  auto w = NewWindow();
  w->form()->mCUSTORDNO->setText("PO-1");
  sink_.answer = false;
  EXPECT_FALSE(w->ApplyButton());
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].caption, "Duplicate Customer Order Number");
  EXPECT_EQ(sink_.questions[0].text, "PO-1 Entered on Invoice : 50");
  EXPECT_TRUE(w->ACTION);
  // The one order counted is number 50, so the refused Apply added nothing. After the yes there
  // are two.
  EXPECT_EQ(OrderCount(), 1);
  sink_.answer = true;
  EXPECT_TRUE(w->ApplyButton());
  EXPECT_EQ(OrderCount(), 2);
}

// Days 10 and 11 from today are locked, so day 10 has to roll past both and land on day 12. One
// locked day alone would not show that the search goes on.
TEST_F(OrderWindows, ALockedOutDateRollsToTheNextFreeDayOnTheForm) {
  const Date d = Date::Today().addDays(10);
  AddRow<didodevo::DATES>({{"LOCKDATE", d}});
  AddRow<didodevo::DATES>({{"LOCKDATE", d.addDays(1)}});
  // The rows were written straight to the table, so the change is announced before a window asks
  // about dates.
  didodevo::LockOutDatesChanged();
  auto w = NewWindow();
  w->form()->mTOBEDEL->setValue(runtime::Value(d));
  w->form()->CheckDeliveryDate();
  // The rows added above carry a date and nothing else, and this is the message such a lock-out
  // gives.
  EXPECT_EQ(w->form()->DATEMESSAGE->text(), "Not Specified");
  EXPECT_EQ(w->form()->DeliveryDate(), d.addDays(2));
  // A past date is not rolled day by day but brought to the first available day. That is today,
  // since the locks begin ten days on.
  w->form()->mTOBEDEL->setValue(runtime::Value(Date::Today().addDays(-3)));
  w->form()->CheckDeliveryDate();
  EXPECT_EQ(w->form()->DATEMESSAGE->text(), "Date is prior to first available.");
  EXPECT_EQ(w->form()->DeliveryDate(), Date::Today());
}

// Down or Page Down in the suburb opens the post-code list; a pick fills
// Post Code and Country when the suburb is left, and leaving it without a
// pick keeps both.
TEST_F(OrderWindows, TheSuburbsPickFillsThePostCodeAndCountry) {
  // The test makes the post-code table itself, and it must exist before a record can be appended
  // to it.
  folder_.Create(peldll::Post_Code::Description());
  {
    peldll::Post_Code codes;
    // The conditions are chained, so a failed edit or put stops the chain and fails the assertion
    // before anything is committed. The block closes the table before the window opens.
    pel2dll::RecordEdit add(codes, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(add && add.put("SUBURB", runtime::Value(std::string("BALMAIN"))) &&
                add.put("POSTCODE", runtime::Value(std::string("2041"))) &&
                add.put("STATE", runtime::Value(std::string("NSW"))));
    ASSERT_TRUE(add.commit(0));
  }
  auto w = NewWindow();
  ORDERFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  // Sends the focus-out event directly. The window is never shown in this test, so a real change
  // of focus could not be relied on.
  const auto leave = [](QWidget* control) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(control, &out);
  };
  leave(f->mSUBURB);
  // Leaving the suburb must not look a post code up by itself: without a pick, 4810 from the
  // client has to stay.
  EXPECT_EQ(f->mPOSTCODE->value().number(), 4810) << "no pick: the client's post code stays";
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown}) {
    QTest::keyClick(f->mSUBURB, key);
    peldll::PostCodeEditChoice* pick = f->mSUBURB->openList();
    ASSERT_NE(pick, nullptr) << "the key opens the list";
    // BAL is enough to reach BALMAIN, the one row in the table, and the double click picks it.
    pick->SetValue("BAL");
    pick->CellDoubleClick();
    // Lets whatever the pick has queued run before the second key opens the list again.
    QApplication::processEvents();
  }
  EXPECT_EQ(f->mSUBURB->text(), "BALMAIN");
  leave(f->mSUBURB);
  EXPECT_EQ(f->mPOSTCODE->value().number(), 2041);
  EXPECT_EQ(f->mCOUNTRY->text(), "NSW");
  // 2000 differs from both 4810 and 2041, so the last check can tell which value won. If the pick
  // were still pending after GetData, leaving the suburb would bring 2041 back.
  f->mPOSTCODE->setValue(runtime::Value(2000.0));
  f->GetData();
  leave(f->mSUBURB);
  EXPECT_EQ(f->mPOSTCODE->value().number(), 2000) << "a pick is not carried to the next record";
}

// The delivery date's pop-up calendar colours the month's lock-out days:
// the last day of the month counts, the first of the next does not.
TEST_F(OrderWindows, TheDeliveryDatesCalendarColoursTheMonthsLockOutDays) {
  // Fixed dates keep the month's edges known: the rows are 10 March, 31 March and 1 April 2027, so
  // two belong to March and one lies just outside.
  const Date first = Date::FromYmd(2027, 3, 1);
  AddRow<didodevo::DATES>({{"LOCKDATE", first.addDays(9)}});
  AddRow<didodevo::DATES>({{"LOCKDATE", Date::FromYmd(2027, 3, 31)}, {"ROLLEX", true}});
  AddRow<didodevo::DATES>({{"LOCKDATE", Date::FromYmd(2027, 4, 1)}});
  didodevo::LockOutDatesChanged();
  auto w = NewWindow();
  ORDERFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  // The calendar is built on the form's own date edit and asked for a month directly, without
  // being shown or clicked.
  quil::dlgPECalendar calendar(w.get(), *f->mTOBEDEL);
  // Any day stands for its month: 17 March asks for the whole of March.
  const auto march = calendar.onMonthYearMove(Date::FromYmd(2027, 3, 17));
  ASSERT_TRUE(march.has_value()) << "the form answers its date edit's calendar";
  ASSERT_EQ(march->size(), 2u);
  EXPECT_EQ((*march)[0].date, first.addDays(9));
  EXPECT_EQ((*march)[0].colour, kLockedColour);
  EXPECT_EQ((*march)[1].date, Date::FromYmd(2027, 3, 31));
  // The row with ROLLEX set gets its own colour, while the plain one gets the locked colour.
  EXPECT_EQ((*march)[1].colour, kRolledExColour);
  const auto may = calendar.onMonthYearMove(Date::FromYmd(2027, 5, 2));
  // An empty list is still an answer: it says that the form was asked and found no day to colour.
  // No value at all would mean that nobody answered.
  ASSERT_TRUE(may.has_value());
  EXPECT_TRUE(may->empty()) << "a month without lock-outs";
}

// Two saves of one window are compared: the first changes nothing and must write no history, the
// second changes the priority and must write exactly one line, not one for each item.
TEST_F(OrderWindows, AChangedPriorityReachesEveryItemAndServiceWithOneHistoryLine) {
  AddOrder(60, {{"CLIENTREF", 7.0}, {"PRIORITY", 50.0}});
  Lines(60, 3);
  auto w = OpenOrder(60, kDetailsPage);
  ASSERT_NE(w->form(), nullptr);
  EXPECT_EQ(w->form()->Priority(), 50);
  // Saving without a change touches no item.
  ASSERT_TRUE(w->ApplyButton());
  didodevo::HISTORY history;
  int lines = 0;
  (void)history.setOrder(0);
  for (bool more = history.goTop(); more && !history.eof(); more = history.skip(1)) ++lines;
  EXPECT_EQ(lines, 0);
  w->form()->mPRIORITY->setValue(runtime::Value(40.0));
  ASSERT_TRUE(w->ApplyButton());
  for (double p : Priorities(60)) EXPECT_EQ(p, 40);
  // 3 items and 6 services. Without this count the loop above would also pass on an empty list.
  EXPECT_EQ(Priorities(60).size(), 9u);
  std::vector<std::string> texts;
  for (bool more = history.goTop(); more && !history.eof(); more = history.skip(1))
    texts.push_back(runtime::Trim(Text(history, "DESCRIPT")));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Production Priority Altered To : 40 On Order:60");
  didodevo::INVOICE inv;
  EXPECT_EQ(Num(Stand(inv, 60), "PRIORITY"), 40);
}

// A changed priority's history line and every item's and service's
// priority are the order's save: refused at any write, or killed at any
// write and the folder opened again, the order, its lines and its one
// history line are all changed or none is.
TEST_F(OrderWindows, APriorityChangeRefusedOrKilledAtAnyWriteLeavesTheOrderItsItemsAndItsLineOrNone) {
  // Two items give 2 + 4 = 6 priorities, and `check` relies on that number.
  AddOrder(64, {{"CLIENTREF", 7.0}, {"PRIORITY", 50.0}});
  Lines(64, 2);
  const std::string data = pel3dll::SetDataPath();
  // Counts order 64's history lines and leaves deleted rows out. The table is opened anew for each
  // count, because the folder changes between the tries.
  const auto historyLines = [] {
    didodevo::HISTORY h;
    int n = 0;
    // A line taken back may stay as a blank row: no line.
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
      if (!h.deleted() && Num(h, "ORDER") == 64) ++n;
    return n;
  };
  // The order's own priority decides whether the save counts as made: 40 means it was. Everything
  // else is then measured against that.
  const auto saved = [] {
    didodevo::INVOICE inv;
    return inv.setOrder("IORDER") && inv.seek(runtime::Value(64.0)) && Num(inv, "PRIORITY") == 40;
  };
  // The operation under test, run from the start for every try: open the order, set 40, apply. It
  // returns false when the window has no form, so that a try which cannot even open the order does
  // not run into a null pointer.
  const auto op = [&] {
    auto w = OpenOrder(64, kDetailsPage);
    if (w->form() == nullptr) return false;
    w->form()->mPRIORITY->setValue(runtime::Value(40.0));
    return w->ApplyButton();
  };
  // Either outcome is accepted as long as it is whole: all six at 40 with one history line, or all
  // six at 50 with none. A mixture fails.
  const auto check = [&] {
    const bool made = saved();
    const std::vector<double> priorities = Priorities(64);
    EXPECT_EQ(priorities.size(), 6u);
    for (double p : priorities) EXPECT_EQ(p, made ? 40 : 50) << "every item and service as the order";
    EXPECT_EQ(historyLines(), made ? 1 : 0) << "the line with the order's save, or none";
  };
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = op;
  r.told = [&] {
    std::vector<std::string> out;
    for (const auto& b : sink_.boxes) out.push_back(b.text);
    return out;
  };
  // Stands for the folder being opened again after a failure. An empty `kept` is part of what the
  // test demands of the recovery.
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  r.check = check;
  // The line's time of day is no change of the save.
  r.state = [&] { return glass_testing::FolderStateTimeless(data, "GCP.dbf"); };
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // Shows that at least one write was really refused, as a run without any would prove nothing.
  EXPECT_GT(refused.refused, 0);
  EXPECT_FALSE(saved()) << "the folder put back between tries";
  glass_testing::KillTable t;
  t.folder = data;
  t.op = op;
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = check;
  t.state = r.state;
  // Tells the run whether a killed try had already made its save, judged by the order's row like
  // everything else here.
  t.made = [&](const std::string&) { return saved(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_TRUE(saved());
  // More than three kills show that the save consists of several writes, so there were points in
  // between at which it could have been left half done.
  EXPECT_GT(run.killed, 3);
  EXPECT_TRUE(run.wholeEachTime()) << "before, or the save made: nothing between";
  // A last look at the finished folder: here saved() is true, so all six priorities must be 40
  // beside one history line.
  check();
}

// Another workstation raising the priority and changing the job type while
// the window is open: a save that changed another field keeps both, on the
// order and its items.
TEST_F(OrderWindows, ASaveKeepsWhatAnotherWorkstationChangedMeanwhile) {
  AddOrder(62, {{"CLIENTREF", 7.0}, {"PRIORITY", 50.0}, {"JOBTYPE", 0.0}, {"DELCHGTYPE", 0.0}});
  Lines(62, 3);
  auto w = OpenOrder(62, kDetailsPage);
  ASSERT_NE(w->form(), nullptr);
  {
    // The window was opened first and read priority 50 and job type 0. This change comes after
    // that, so a save that wrote back every field it had read would undo it.
    didodevo::INVOICE other;  // another workstation
    Stand(other, 62);
    ASSERT_TRUE(other.table().lockRecord());
    ASSERT_TRUE(other.fieldPut("PRIORITY", 10.0));
    ASSERT_TRUE(other.fieldPut("JOBTYPE", 77.0));  // a code the window's list does not offer
    ASSERT_TRUE(other.table().commit().ok());
    other.table().unlock();
  }
  // Taken after the other workstation's change, which touched the order's row alone. The save must
  // leave these values exactly as they are.
  const std::vector<double> items = Priorities(62);
  w->form()->mCUSTORDNO->setText("NEW REF");
  ASSERT_TRUE(w->ApplyButton());
  didodevo::INVOICE inv;
  Stand(inv, 62);
  EXPECT_EQ(Num(inv, "PRIORITY"), 10) << "the priority raised elsewhere survives";
  EXPECT_EQ(Num(inv, "JOBTYPE"), 77) << "and the job type";
  EXPECT_EQ(runtime::Trim(Text(inv, "CUSTORDNO")), "NEW REF") << "the user's change";
  EXPECT_EQ(Priorities(62), items) << "no item's priority is put back";
}

// The order's header typed into while another workstation changes another
// field of the same order, another order or an item of another order, and
// the window is refilled from the row (the Items page's watch reloads its
// list, and a reload of the shared order table tells the window): the
// typing stays, and the next Apply stores it beside the other's change.
TEST_F(OrderWindows, TypingOnTheHeaderStaysWhenAnotherWorkstationChangesAnItem) {
  // One way in which another workstation can interfere. `field` and `theirs` are used only when
  // `header` is not 0, and each case changes an item of the other order as well.
  struct Case {
    const char* name;
    int header;  // whose header the other changes (0: none): 1 another order, 2 this one
    const char* field;
    runtime::Value theirs;
  };
  const Case cases[] = {
      {"the same order's other field", 2, "PRIORITY", runtime::Value(10.0)},
      {"another order", 1, "CUSTORDNO", runtime::Value(std::string("THEIRS"))},
      {"an item of another order", 0, nullptr, {}},
  };
  // The files' paths are needed for writing from another process. They are read in a block of
  // their own, so both tables are closed again before the cases begin.
  std::string headers, items;
  {
    didodevo::INVOICE inv;
    didodevo::DELIVERYBASE lines;
    headers = inv.table().path();
    items = lines.table().path();
  }
  double base = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own pair of orders, 11 and 12, then 21 and 22, then 31 and 32, since all
    // cases share one folder.
    base += 10;
    const double other = base + 1, ours = base + 2;
    AddOrder(other, {{"CLIENTREF", 7.0}, {"PRIORITY", 50.0}});
    AddOrder(ours, {{"CLIENTREF", 7.0}, {"PRIORITY", 50.0}, {"CUSTORDNO", std::string("OLD")}});
    Lines(other, 1);
    Lines(ours, 1);
    // Opened on the Items page first, so that its list exists and is being watched, and then
    // turned to Details, where the typing happens.
    auto w = OpenOrder(ours, kItemsPage);
    w->ShowPage(kDetailsPage);
    ASSERT_NE(w->form(), nullptr);
    QLineEdit* typed = w->form()->mCUSTORDNO;
    // Selecting everything makes the keys replace OLD. Real key events are sent because this test
    // is about typing, not about a text set by the program.
    typed->selectAll();
    QTest::keyClicks(typed, "NEW REF");
    if (c.header != 0) {
      didodevo::INVOICE inv;
      // The other process addresses the row by record number, so the number is looked up here
      // first.
      const uint32_t rec = Stand(inv, c.header == 2 ? ours : other).recNo();
      ASSERT_TRUE(glass_testing::InAnotherProcess(headers, rec,
                                                  [&c](xbase::Table& t) { return t.fieldPut(c.field, c.theirs); }));
    }
    // 0 means not found, as record numbers start at 1. The loop's condition also uses it to stop
    // at the first item that belongs to the other order.
    uint32_t item = 0;
    {
      didodevo::DELIVERYBASE lines;
      for (bool more = lines.goTop(); more && !lines.eof() && item == 0; more = lines.skip(1))
        if (Num(lines, "ORDER") == other) item = lines.recNo();
    }
    ASSERT_NE(item, 0u);
    ASSERT_TRUE(glass_testing::InAnotherProcess(
        items, item, [](xbase::Table& t) { return t.fieldPut("PIECES", runtime::Value(9.0)); }));
    // Keeps the event loop running for 1.6 seconds, so that the watch on the list has time to
    // notice the change and reload.
    QTest::qWait(1600);
    // What a list's reload of the shared order table tells the window.
    orders_->notify(xbase::kNotifyRecordChange);
    EXPECT_EQ(typed->text(), "NEW REF") << "the typing stays";
    sink_.boxes.clear();
    ASSERT_TRUE(w->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
    didodevo::INVOICE inv;
    // Stand leaves `inv` on our order, so the priority check below reads the same row.
    EXPECT_EQ(runtime::Trim(Text(Stand(inv, ours), "CUSTORDNO")), "NEW REF") << "the next Apply stores it";
    if (c.header == 2) {
      EXPECT_EQ(Num(inv, "PRIORITY"), 10) << "beside theirs";
    }
    w->close();
  }
}

// The order holds 5 and its client is then changed to 7.5. An Apply without any edit must not
// fetch the client's figure again.
TEST_F(OrderWindows, ApplyKeepsTheOrdersOwnDeliveryPercentage) {
  AddOrder(61, {{"CLIENTREF", 7.0}, {"DELCHGPC", 5.0}});
  {
    didodevo::CLIENTLOOKUP c;
    ASSERT_TRUE(c.seek(runtime::Value(7.0)));
    ASSERT_TRUE(c.table().lockRecord());
    ASSERT_TRUE(c.fieldPut("DELCHGPC", 7.5));
    ASSERT_TRUE(c.table().commit().ok());
    c.table().unlock();
  }
  auto w = OpenOrder(61, kDetailsPage);
  ASSERT_TRUE(w->ApplyButton());
  didodevo::INVOICE inv;
  EXPECT_EQ(Num(Stand(inv, 61), "DELCHGPC"), 5) << "the client's later percentage does not replace the order's";
}

// Up takes 2 off the number, 50 to 48, and down adds them again. The items follow the order.
TEST_F(OrderWindows, PriorityCommandsNeedThePriorityRight) {
  AddOrder(62, {{"CLIENTREF", 7.0}, {"PRIORITY", 50.0}});
  Lines(62, 2);
  auto w = OpenOrder(62, kItemsPage);
  // The right is taken away after the window is open, so it has to be checked when the command
  // runs, not just when the window is built.
  app_->nSecurity = 0;
  w->ORDERPRIORITYUP();
  EXPECT_TRUE(sink_.saw("Access Denied"));
  didodevo::INVOICE inv;
  EXPECT_EQ(Num(Stand(inv, 62), "PRIORITY"), 50);
  app_->nSecurity = static_cast<int32_t>(kRightPriority);
  w->ORDERPRIORITYUP();
  EXPECT_EQ(Num(Stand(inv, 62), "PRIORITY"), 48);
  didodevo::DELIVERY items;
  (void)items.setOrder(0);
  // No order filter is needed here: the items in this folder all belong to order 62.
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) EXPECT_EQ(Num(items, "PRIORITY"), 48);
  w->ORDERPRIORITYDOWN();
  EXPECT_EQ(Num(Stand(inv, 62), "PRIORITY"), 50);
}

// The three steps separate the rights: the priority right alone does not unlock, the alteration
// right does, and locking again works with no right at all.
TEST_F(OrderWindows, UnlockingAPrintedInvoiceNeedsTheAlterationRight) {
  AddOrder(63, {{"CLIENTREF", 7.0}, {"COMPLETED", true}, {"PRINTEDI", Date::Today()}});
  auto w = OpenOrder(63, kItemsPage);
  // A wrong right is a stronger test than none, as it shows that the command asks for one
  // particular right.
  app_->nSecurity = static_cast<int32_t>(kRightPriority);
  w->LOCKBUTTON();
  EXPECT_TRUE(sink_.saw("Access Denied"));
  didodevo::INVOICE inv;
  EXPECT_TRUE(Stand(inv, 63).fieldGet("COMPLETED").logic()) << "still locked";
  app_->nSecurity = static_cast<int32_t>(kRightAlterInvoice);
  w->LOCKBUTTON();
  EXPECT_FALSE(Stand(inv, 63).fieldGet("COMPLETED").logic());
  app_->nSecurity = 0;
  w->LOCKBUTTON();
  EXPECT_TRUE(Stand(inv, 63).fieldGet("COMPLETED").logic()) << "locking needs no right";
}

// The available credit is worked out twice by different routes: first 1,000 - 110 = 890, then with
// 100 booked on the client 1,000 - 100 - (110 - 100) = 890. Taking off the whole balance the
// second time would give 790.
TEST_F(OrderWindows, WithoutOrderPricingNoAmountShowsNotEvenTheTopUp) {
  AddOrder(64, {{"CLIENTREF", 7.0}, {"BAL", 110.0}, {"COST", 100.0}, {"ROUNDING", 1.5}});
  auto shown = OpenOrder(64, kDetailsPage);
  EXPECT_EQ(shown->MBAL->text(), "110.00");
  EXPECT_EQ(shown->MROUNDING->text(), "1.50");
  EXPECT_EQ(shown->MAVAILABLECREDIT->text(), "890.00") << "the remaining credit less the unprinted balance";
  {
    // Its goods booked on the client as its lines were saved: counted once.
    didodevo::CLIENTLOOKUP c;
    ASSERT_TRUE(c.seek(runtime::Value(7.0)));
    ASSERT_TRUE(c.table().lockRecord());
    ASSERT_TRUE(c.fieldPut("BOOKED", 100.0));
    ASSERT_TRUE(c.table().commit().ok());
    c.table().unlock();
  }
  // A new window, so that its figures are worked out with the booking in place.
  auto booked = OpenOrder(64, kDetailsPage);
  EXPECT_EQ(booked->MAVAILABLECREDIT->text(), "890.00") << "1,000 less 100 booked and the balance's other 10";
  app_->nSecurity = 0x20000000;  // "Disable Order Pricing"
  // The hidden amounts must be empty, not 0.00, as a zero would itself be a statement about the
  // order.
  auto hidden = OpenOrder(64, kDetailsPage);
  EXPECT_TRUE(hidden->MBAL->text().isEmpty());
  EXPECT_TRUE(hidden->MAVAILABLECREDIT->text().isEmpty());
  EXPECT_TRUE(hidden->MROUNDING->text().isEmpty());
}

// Lines gives the three items 1, 2 and 3 pieces, so the list must have 3 rows and the status page
// must add up to 6. Different piece counts keep the two figures apart.
TEST_F(OrderWindows, TheItemsPageListsTheOrdersItemsAndTheStatusPageAddsThemUp) {
  AddOrder(65, {{"CLIENTREF", 7.0}});
  Lines(65, 3);
  auto w = OpenOrder(65, kItemsPage);
  // The cast gives null when the page is missing or of another type, so the assertion below checks
  // both.
  auto* items = qobject_cast<ORDERITEMLIST*>(w->pageOfId(kItemsPage));
  ASSERT_NE(items, nullptr);
  int rows = 0;
  items->oGrid->forEachRow([&](xbase::DataServer&) { ++rows; });
  EXPECT_EQ(rows, 3);
  w->ShowPage(kStatusPage);
  auto* status = qobject_cast<ORDERSTATUS*>(w->pageOfId(kStatusPage));
  ASSERT_NE(status, nullptr);
  status->CALCBUTTON();
  EXPECT_EQ(status->MGP[0]->text(), "6") << "1 + 2 + 3 annealed pieces";
}

// Enter on the order's Items grid opens the line, never closes the order's
// window (the window's default button is not pressed from the grid).
TEST_F(OrderWindows, EnterOnTheItemsGridKeepsTheOrderWindowOpen) {
  AddOrder(68, {{"CLIENTREF", 7.0}});
  Lines(68, 2);
  auto w = OpenOrder(68, kItemsPage);
  auto* items = qobject_cast<ORDERITEMLIST*>(w->pageOfId(kItemsPage));
  ASSERT_NE(items, nullptr);
  // The window is shown because the test judges by isVisible(), which would be false from the
  // start otherwise.
  w->show();
  QApplication::processEvents();
  // The keys go to the table view inside the grid, where the user's focus would be, not to the
  // grid around it.
  QWidget* rows = items->oGrid->tableView();
  rows->setFocus();
  // Enter may open a modal dialog, and keyClick would then not return until that dialog closes.
  // The timer still fires inside the dialog's own event loop and closes it, so the test cannot
  // hang there.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start(20);
  // Qt has separate codes for the main Return key and the keypad's Enter, so both are tried.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(rows, key);
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible()) << "Enter closed the order window";
  }
}

// The one opener of the order window, called directly and asked for by
// name: the order's window on the page asked, over the caller's table or
// one of its own; an order not on file opens nothing.
TEST_F(OrderWindows, TheOpenerShowsTheOrderOnItsPageAndNothingForAnOrderNotOnFile) {
  AddOrder(66, {{"CLIENTREF", 7.0}});
  AddOrder(67, {{"CLIENTREF", 7.0}});
  Lines(66, 2);
  const auto closed = [](ORDERDETAILS* w) {
    if (w != nullptr) w->close();
  };

  // The full name is needed: inside the test a plain OpenOrder would find the fixture's helper of
  // that name, not the opener being tested.
  ORDERDETAILS* byNumber = didodevo::orders::OpenOrder(66, kItemsPage);
  ASSERT_NE(byNumber, nullptr);
  EXPECT_TRUE(byNumber->isVisible());
  EXPECT_EQ(Num(byNumber->orders(), "ORDER"), 66);
  EXPECT_NE(qobject_cast<ORDERITEMLIST*>(byNumber->currentPage()), nullptr) << "on the Items page";
  closed(byNumber);

  // This opener takes the order from where the caller's table stands, so the table is put on order
  // 67 first.
  ASSERT_TRUE(Stand(*orders_, 67).isOpen());
  ORDERDETAILS* onTable = didodevo::orders::OpenOrder(orders_, kDetailsPage);
  ASSERT_NE(onTable, nullptr);
  // With a table of its own, the window can move between rows without moving the caller's, and the
  // reverse.
  EXPECT_NE(&onTable->orders(), orders_.get()) << "an order table of the window's own";
  EXPECT_EQ(Num(onTable->orders(), "ORDER"), 67) << "on the caller's order";
  EXPECT_NE(qobject_cast<ORDERFORM*>(onTable->currentPage()), nullptr) << "on the Details page";
  closed(onTable);

  // Neither number is on file: 99 was never added, and 0 is what an unset number would be.
  EXPECT_EQ(didodevo::orders::OpenOrder(99, kItemsPage), nullptr);
  EXPECT_EQ(didodevo::orders::OpenOrder(0, kItemsPage), nullptr);
  (void)orders_->goBottom();
  (void)orders_->skip(1);
  EXPECT_EQ(didodevo::orders::OpenOrder(orders_, kItemsPage), nullptr) << "a table at its end stands on no order";

  // Below the orders the same window comes by name.
  OfferOrderOpeners();
  // Callers that do not know the window's type look the opener up by name. An empty result would
  // mean that nobody offers it.
  const auto open = gui::Services::shell().find(didodevo::orders::kOpenOrderNumber);
  ASSERT_TRUE(open);
  open(67, kItemsPage);
  ORDERDETAILS* asked = nullptr;
  // The call by name hands no window back here, so it is searched for among the application's
  // top-level windows. The two opened earlier are closed, which is why visibility singles it out.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* d = qobject_cast<ORDERDETAILS*>(w); d != nullptr && d->isVisible()) asked = d;
  }
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(Num(asked->orders(), "ORDER"), 67);
  closed(asked);
  // The services belong to the process, not to the fixture, so both names are withdrawn to keep
  // them out of later tests.
  gui::Services::shell().withdraw(didodevo::orders::kOpenOrder.name);
  gui::Services::shell().withdraw(didodevo::orders::kOpenOrderNumber.name);
}

// Adds nothing to the fixture. It gives the list's tests a suite name of their own, so they can be
// run apart.
class OrderListKinds : public OrderWindows {};

// Each of the six orders has got a step further or differs in one mark, and each kind of list must
// pick its rows and sort them. Both are checked at once by comparing whole sequences of order
// numbers.
TEST_F(OrderListKinds, EachKindShowsItsOrdersInItsOrder) {
  const Date t = Date::Today();
  const Date none;
  struct O {
    double order;
    Date printedc, printedi, deldate, tobedel, dindesp;
    std::string internet, checked;
    bool urgent;
    double emailflag;
  };
  // The creation date is set to today less the order number, so order 6 is the oldest by date but
  // the newest by number. That keeps sorting by date and sorting by number apart.
  const std::vector<O> rows = {
      {1, none, none, none, none, none, "", "", false, 0},          // just entered
      {2, t, none, none, t.addDays(5), none, "", "ANNE", true, 0},  // in production, urgent
      {3, t, none, none, t.addDays(2), t, "", "ANNE", false, 4},    // into despatch
      {4, t, none, t, t.addDays(1), t, "", "ANNE", false, 0},       // delivered, not invoiced
      {5, t, t, t, t.addDays(1), t, "", "ANNE", false, 0},          // invoiced
      {6, none, none, none, none, none, "Internet", "", false, 1},  // internet, not checked
  };
  for (const O& o : rows) {
    AddOrder(o.order, {{"CLIENTREF", 7.0},
                       {"PRINTEDC", o.printedc},
                       {"PRINTEDI", o.printedi},
                       {"DELDATE", o.deldate},
                       {"TOBEDEL", o.tobedel},
                       {"DINDESP", o.dindesp},
                       {"INTERNET", o.internet},
                       {"CHECKED", o.checked},
                       {"URGENT", o.urgent},
                       {"EMAILFLAG", o.emailflag},
                       {"INVDATE", t.addDays(-int(o.order))}});
  }
  // Indexed by kind. Kinds 1 and 8 hold the same two orders in opposite sequence: by date 6 comes
  // first, by number 1 does. Kind 6 puts order 3, due in two days, before order 2, due in five.
  const std::vector<std::vector<double>> expected = {
      {6, 5, 4, 3, 2, 1},  // 0 all, newest first
      {6, 1},              // 1 not into production, by creation date
      {6},                 // 2 internet not checked
      {3},                 // 3 ready for delivery
      {2},                 // 4 urgent
      {6, 3},              // 5 awaiting e-mail, by flag
      {3, 2},              // 6 scheduled, not delivered
      {3, 2},              // 7 the same rows
      {1, 6},              // 8 not checked
      {4},                 // 9 delivered, not invoiced
  };
  for (int kind = 0; kind <= 9; ++kind) {
    ORDERLIST list(nullptr, kind);
    EXPECT_EQ(list.windowTitle().toStdString(), ListCaption(kind, peldll::ModuleID()));
    std::vector<double> seen;
    // The walk uses the list's own table with its own order and filter, so it meets the rows as
    // the grid would.
    didodevo::INVOICEBLIST& s = list.orders();
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) seen.push_back(Num(s, "ORDER"));
    EXPECT_EQ(seen, expected[static_cast<size_t>(kind)]) << "kind " << kind;
  }
  ORDERLIST list(nullptr, 0);
  // The first row of kind 0 is order 6, so that is the order the details window must open on.
  list.orders().goTop();
  ORDERDETAILS* details = list.DISPLAYTAB(false, kItemsPage);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->MORDER->text(), "6");
  EXPECT_EQ(details->SETTAB, kItemsPage);
  details->close();
}

TEST_F(OrderListKinds, TheFindDialogTagsEachTypedOrderForInvoicingAndStaysOpen) {
  // The module decides which tag box can be used: here invoicing is on and despatch is off. It is
  // set back to -1 at the end because later tests share the process.
  peldll::ModuleID(kModuleAccounts);
  const Date t = Date::Today();
  // Four states to tag: 80 is in production, 81 is too but carries an NCRREF, which makes it a
  // remake, 82 has no cutting slip printed, and 83 is already invoiced.
  AddOrder(80, {{"CLIENTREF", 7.0}, {"PRINTEDC", t}});
  AddOrder(81, {{"CLIENTREF", 7.0}, {"PRINTEDC", t}, {"NCRREF", 3.0}});
  AddOrder(82, {{"CLIENTREF", 7.0}});
  AddOrder(83, {{"CLIENTREF", 7.0}, {"PRINTEDC", t}, {"PRINTEDI", t}});
  for (double order : {80.0, 81.0}) {
    AddRow<didodevo::DELIVERYBASE>(
        {{"ORDER", order}, {"DELREF", order * 10}, {"PIECES", 2.0}, {"TRANTYPE", 3.0}, {"PRIORITY", 50.0}});
  }
  ORDERLIST list(nullptr, 0);
  ORDERLISTFIND find(nullptr, &list.orders(), &list);
  EXPECT_EQ(find.windowTitle(), "Find an Order");
  EXPECT_TRUE(find.TAGBOX->isEnabled()) << "Accounts Receivable tags for invoicing";
  EXPECT_FALSE(find.TAGDESP->isEnabled());
  find.TAGBOX->setChecked(true);
  // setChecked does not emit a click, so the handler that locks the form is called by hand.
  find.ButtonClick(find.TAGBOX);
  EXPECT_FALSE(find.mCUSTORDNO->isEnabled()) << "the form is locked to the order number";
  EXPECT_TRUE(find.DELBOX->isEnabled());
  for (double order : {80.0, 81.0, 82.0}) {
    find.mORDER->setValue(runtime::Value(order));
    find.FINDBUTTON();
    // A result of 0 means that the dialog was not accepted. It stays ready for the next number
    // even after order 82, which is refused.
    EXPECT_EQ(find.result(), 0) << "stays open after order " << order;
    // An emptied field may hold no number at all, and that is read as 0 here.
    EXPECT_EQ(find.mORDER->value().isNumber() ? find.mORDER->value().number() : 0.0, 0) << "cleared";
  }
  didodevo::INVOICE inv;
  // The tag writes the date that the invoicing rule gives, so the expected value comes from the
  // same function and not from today's date.
  EXPECT_EQ(Stand(inv, 80).fieldGet("DELDATE").date(), didodevo::orders::GETINVOICEDATE(Date(), 0));
  EXPECT_FALSE(Stand(inv, 81).fieldGet("PRINTEDI").date().isBlank()) << "a remake counts as invoiced";
  // The refusal must leave no trace: order 82 still has no delivery date.
  EXPECT_TRUE(Stand(inv, 82).fieldGet("DELDATE").date().isBlank());
  EXPECT_TRUE(sink_.saw("Order Not In Production (Cutting Slip Not Printed) - Cannot Tag As Delivered"));
  // An order that is not there closes the dialog without a word.
  sink_.boxes.clear();
  find.mORDER->setValue(runtime::Value(999.0));
  find.FINDBUTTON();
  EXPECT_EQ(find.result(), QDialog::Accepted);
  EXPECT_TRUE(sink_.boxes.empty());
  // Untag: an invoiced order refuses, a delivered one is cleared.
  list.orders().setOrder("IORDER");
  ASSERT_TRUE(list.orders().seek(runtime::Value(83.0)));
  list.UNTAGINVOICE();
  EXPECT_TRUE(sink_.saw("Invoice Already Printed - Cannot UnTag"));
  ASSERT_TRUE(list.orders().seek(runtime::Value(80.0)));
  list.UNTAGINVOICE();
  EXPECT_TRUE(Stand(inv, 80).fieldGet("DELDATE").date().isBlank());
  peldll::ModuleID(-1);
}

TEST_F(OrderListKinds, AFindWithoutActionPositionsOnTheOrderOrTheNextAndCloses) {
  for (double order : {10.0, 20.0, 30.0})
    AddOrder(order, {{"CLIENTREF", order / 10}, {"CUSTORDNO", std::string("C") + std::to_string(int(order))}});
  // Kind 3 lists orders that are ready for delivery, and none of the three is. Finding them shows
  // that the search looks beyond the list's own selection.
  ORDERLIST list(nullptr, 3);
  ORDERLISTFIND find(nullptr, &list.orders(), &list);
  find.mCUSTORDNO->setText("c20");
  EXPECT_TRUE(find.Search());
  EXPECT_EQ(Num(list.orders(), "ORDER"), 20) << "any letter case, over all orders";
  find.mCUSTORDNO->clear();
  // The customer order number was cleared first, so that the client number alone decides. Client 3
  // belongs to order 30.
  find.mCLIENTREF->setValue(runtime::Value(3.0));
  EXPECT_TRUE(find.Search());
  EXPECT_EQ(Num(list.orders(), "ORDER"), 30);
  find.mCLIENTREF->setValue(runtime::Value(0.0));
  // 15 lies between orders 10 and 20 and is not on file, yet the dialog still closes as accepted.
  find.mORDER->setValue(runtime::Value(15.0));
  find.FINDBUTTON();
  EXPECT_EQ(find.result(), QDialog::Accepted);
  EXPECT_EQ(list.windowTitle(), "List of Orders Completed And Ready For Delivery") << "the caption stays";
}

// NRESULT carries the answer: 0 for a new invoice, a number for an existing one, and -1 when the
// user backs out. No folder is needed, so these tests go without the fixture.
TEST(TransferTarget, TransferGivesTheNumberAndCancelOrClosingGivesMinusOne) {
  // Qt needs its application object before the first widget is made.
  windows_testing::App();
  ITEMTRANSFER plain(nullptr);
  EXPECT_EQ(plain.windowTitle(), "Transfer Item To Another Invoice");
  EXPECT_EQ(plain.prompt->text(), "Invoice Number:  Leave 0 for new Invoice");
  plain.TRANSFERBUTTON();
  EXPECT_EQ(plain.NRESULT, 0) << "left at 0: a new invoice";
  // The second argument replaces both caption and prompt, so that the same dialog can ask for a
  // client.
  ITEMTRANSFER client(nullptr, {"Transfer An Invoice To Another Client", "Client Reference:"});
  EXPECT_EQ(client.windowTitle(), "Transfer An Invoice To Another Client");
  EXPECT_EQ(client.prompt->text(), "Client Reference:");
  client.mORDER->setValue(runtime::Value(42.0));
  client.TRANSFERBUTTON();
  EXPECT_EQ(client.NRESULT, 42);
  ITEMTRANSFER cancelled(nullptr);
  // A number is entered first on purpose: Cancel has to throw it away, not merely leave a default
  // in place.
  cancelled.mORDER->setValue(runtime::Value(42.0));
  cancelled.CANCELBUTTON();
  EXPECT_EQ(cancelled.NRESULT, -1) << "not the number typed";
  ITEMTRANSFER closed(nullptr);
  // QDialog comes to reject() for Escape and for the window's close button alike.
  closed.reject();
  EXPECT_EQ(closed.NRESULT, -1) << "closing is a Cancel";
}

// What is typed into the number, by keys, and what the caller gets: a
// letter is refused with a word and leaves the number as it was, a
// negative number is no new invoice but ends the command, and Return in
// the number presses Transfer.
TEST(TransferTarget, TheNumberTypedByKeysIsTakenAsTypedAndReturnPressesTransfer) {
  windows_testing::App();
  // "12x" keeps the 12 because only the x is refused, "abc" leaves the 0 the field began with, and
  // "-5" comes through as -5, so the caller can tell it from the 0 of a new invoice.
  const struct {
    const char* typed;
    bool refused;
    int result;
  } cases[] = {{"123", false, 123}, {"abc", true, 0}, {"12x", true, 12}, {"-5", false, -5}, {"", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // Each entry is confirmed both ways, with a fresh dialog every time, and both must give the
    // same number.
    for (const bool byReturn : {false, true}) {
      ITEMTRANSFER d(nullptr);
      d.show();
      d.mORDER->setFocus();
      // Selects the 0 already there, so that the keys replace it and are not added to it.
      d.mORDER->selectAll();
      QTest::keyClicks(d.mORDER, c.typed);
      EXPECT_EQ(d.mORDER->refusals() > 0, c.refused) << "a key that is no figure is refused";
      if (c.refused) {
        EXPECT_FALSE(d.mORDER->refusalText().empty()) << "with a word";
      }
      if (byReturn) {
        QTest::keyClick(d.mORDER, Qt::Key_Return);
      } else {
        d.TRANSFERBUTTON();
      }
      // The dialog was shown before, so this proves that it closed and that Return was not just
      // swallowed by the field.
      EXPECT_FALSE(d.isVisible()) << (byReturn ? "Return pressed Transfer" : "Transfer closed it");
      EXPECT_EQ(d.NRESULT, c.result);
    }
  }
}

// The editing keys edit the number, never refused as a letter is: each is
// sent with the text the X11 shell gives it (Delete's is DEL, 0x7f).
TEST(TransferTarget, TheEditingKeysEditTheNumberAndAreNoLetterRefused) {
  windows_testing::App();
  const struct {
    Qt::Key key;
    char16_t text;
    int lefts;  // the cursor moved left from the end first
    int result;
  } cases[] = {{Qt::Key_Delete, 0x7f, 3, 23}, {Qt::Key_Delete, 0x7f, 1, 12}, {Qt::Key_Backspace, 0x08, 0, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE((c.key == Qt::Key_Delete ? "Delete, " : "Backspace, ") + std::to_string(c.lefts) + " left");
    ITEMTRANSFER d(nullptr);
    d.show();
    d.mORDER->setFocus();
    d.mORDER->selectAll();
    QTest::keyClicks(d.mORDER, "123");
    for (int i = 0; i < c.lefts; ++i) QTest::keyClick(d.mORDER, Qt::Key_Left);
    // sendKeyEvent lets the test state the text that comes with the key. That text is the point
    // here, since a filter that looks at the text alone would take it for a letter.
    QTest::sendKeyEvent(QTest::Press, d.mORDER, c.key, QString(QChar(c.text)), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, d.mORDER, c.key, QString(QChar(c.text)), Qt::NoModifier);
    EXPECT_EQ(d.mORDER->refusals(), 0) << "no beep, no word";
    d.TRANSFERBUTTON();
    EXPECT_EQ(d.NRESULT, c.result);
  }
}

// Pictures for the docs: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(OrderListKinds, Screenshots) {
  // Without the variable the test is skipped, so an ordinary run writes no pictures.
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  // The amounts agree with each other, 420 + 42 = 462, so the picture shows a believable order.
  AddOrder(70, {{"CLIENTREF", 7.0},
                {"CUSTORDNO", std::string("PO-4471")},
                {"INVDATE", Date::Today()},
                {"TOBEDEL", Date::Today().addDays(3)},
                {"STREET1", std::string("5 Site Rd")},
                {"SUBURB", std::string("Siteville")},
                {"COST", 420.0},
                {"STAX", 42.0},
                {"BAL", 462.0},
                {"USERID", std::string("ANNE")},
                {"PRIORITY", 50.0}});
  // A second order, already in production, gives the list more than one row to show.
  AddOrder(71, {{"CLIENTREF", 7.0},
                {"CUSTORDNO", std::string("PO-4480")},
                {"INVDATE", Date::Today()},
                {"PRINTEDC", Date::Today()},
                {"BAL", 88.0}});
  Lines(70, 2);
  auto w = OpenOrder(70, kDetailsPage);
  w->resize(1100, 820);
  w->show();
  // Pending layout and paint events are run first, so that the picture shows the finished window.
  QCoreApplication::processEvents();
  // save() returns false when the file cannot be written, for example because the folder does not
  // exist, and the test then fails.
  EXPECT_TRUE(w->grab().save(QString(folder) + "/order-details.png"));
  ORDERLIST list(nullptr, 0);
  list.resize(1100, 400);
  list.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(list.grab().save(QString(folder) + "/order-list.png"));
}

}  // namespace order_windows_test
}  // namespace didodevo::orders
