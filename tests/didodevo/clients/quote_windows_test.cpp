// The quote windows through the running program: the quote list from its
// menu line with its find, a quote entered from the client's Quotes page
// and numbered at its first Apply (a held counter keeping the window a new
// quote), its Items page re-totalling, cancelling and transferring it.
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_quotes.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/windows/quote_details.h"
#include "didodevo/clients/windows/quote_items.h"
#include "didodevo/clients/windows/quote_list.h"
#include "didodevo/clients/windows/quote_print.h"
#include "didodevo/clients/quote_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/settings_mark.h"
#include "didodevo/data/services/service.h"
#include "didodevo/orders/windows/order_form.h"
#include "didodevo/pricing/windows/service_link_bulk.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/reports/email_send.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/short_folder.h"

namespace didodevo::clients {
namespace quote_windows_test {

using runtime::Date;
using runtime::Value;

using clienttest::Add;
using clienttest::Num;
using clienttest::Tabs;

// Reads through a table object of its own, so it sees what was saved to the quote and not what a
// window still holds unsaved. -99 means no quote has that number; -1 could not serve, as a
// cancelled quote has -1 in its ORDER.
double QuoteColumn(double quote, const char* column) {
  didodevo::QINVOICE q;
  (void)q.setOrder("QIQORDER");
  return q.seek(Value(quote)) ? Num(q, column) : -99;
}

// The rows a list's server shows, in its order, scope and filter.
int Rows(xbase::DataServer& s) {
  int n = 0;
  // Moves the server: afterwards it no longer stands on the row it was on, so a caller that needs
  // that row has to seek it again. A list with no rows gives 0, whether goTop fails or lands at
  // the end.
  for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) ++n;
  return n;
}

// Starts the program for each test with two clients and the quotes module chosen, and holds the
// helpers that make a quote and open the windows on it. Client 1 owns the quotes made by Quote();
// client 2 is there for the list to show a second client's quote.
class QuoteWindows : public shelltest::ProgramShell {
 protected:
  // Set in the constructor so that the edition is in place before SetUp calls Start().
  QuoteWindows() { edition_ = didodevo::kFullEdition; }
  void SetUp() override {
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleQuotes);
    // The wait between tries at a held record does nothing here, so the test that keeps the
    // counter locked fails its Apply without real delay. TearDown puts the normal pause back, and
    // the module number with it.
    pel3dll::SetLockPause([](int) {});
    // PAY_NO 4 is what the numbering test expects to find copied to a new quote. This client is
    // added first, which is why OpenClient(1, ...) finds it by record number.
    Add<didodevo::CLIENT>(
        {{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}, {"LIMIT", 5000.0}, {"PAY_NO", 4.0}});
    Add<didodevo::CLIENT>({{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("Other Glass")}, {"LIMIT", 5000.0}});
  }
  void TearDown() override {
    pel3dll::SetLockPause({});
    peldll::ModuleID(-1);
  }
  // A quote of client 1 with two lines (a made-up item and its component),
  // the first priced at an older rate.
  static void Quote(double number, Date made, const char* custOrdNo) {
    // The header gets no COST: a test that needs the total runs BALANCEQUOTE or puts a COST in
    // itself.
    Add<didodevo::QINVOICE>({{"QORDER", number},
                             {"CLIENTREF", 1.0},
                             {"QDATE", made},
                             {"CUSTORDNO", std::string(custOrdNo)},
                             {"TOBEDEL", made.addDays(30)}});
    Add<didodevo::QDELIVERY>({{"QORDER", number},
                              {"DELREF", number * 10 + 1},
                              {"TRANTYPE", 3.0},
                              {"CUTFLAG", true},
                              {"PIECES", 2.0},
                              {"LENGTH", 1200.0},
                              {"WIDTH", 800.0},
                              {"METRES", 1.92},
                              {"COST", 55.25},
                              {"NETT", 100.0},  // priced before its rate changed
                              {"SERVICES", 12.5},
                              {"DEBIT", 112.5}});
    // The second line has no SERVICES, so the bulk services test can tell by its 0 that a service
    // went on the first line alone.
    Add<didodevo::QDELIVERY>({{"QORDER", number},
                              {"DELREF", number * 10 + 2},
                              {"TRANTYPE", 3.0},
                              {"ITEMFLAG", true},
                              {"ASSEMSTAT", 70.0},
                              {"METRES", 1.92},
                              {"COST", 10.0},
                              {"NETT", 19.2},
                              {"DEBIT", 19.2}});
    // The service row behind the first line's SERVICES of 12.50, tied to it by DELREF. The two
    // amounts have to agree, as the expected totals count 12.50 of services once.
    Add<didodevo::DELSERVQUOTE>({{"DELREF", number * 10 + 1}, {"COST", 12.5}, {"SERVICEREF", 31.0}});
  }
  // The command only reports that a window was created, so the window itself is taken from the
  // active subwindow. Null when the command made none or when the active window is of another
  // type; callers assert on it.
  QUOTELIST* OpenList() {
    if (Shell().runCommand("QUOTELIST") != gui::Answered::kCreated) return nullptr;
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<QUOTELIST*>(frame->widget()) : nullptr;
  }
  // The quote window on quote number, opened from Quotes > List on that
  // page; null when it did not open.
  QUOTEDETAILS* OpenQuote(double number, int page) {
    QUOTELIST* list = OpenList();
    // The seek uses the order the list opens in, which must be by quote number. A test that has
    // already used the list's find sets QIQORDER first, as a find can leave it in another order.
    if (list == nullptr || !list->quotes().seek(Value(number))) return nullptr;
    return list->SHOWDATA(page, false);
  }
  // Here rec is a record number, not a CLIENTREF; the two are both 1 for the first client that
  // SetUp adds. Null when the list did not open, the record can't be reached or the page is not
  // shown.
  CLIENTDETAILS* OpenClient(uint32_t rec, int tab) {
    if (Shell().runCommand("CLIENTLIST") != gui::Answered::kCreated) return nullptr;
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    auto* list = frame ? qobject_cast<CLIENTLISTBASE*>(frame->widget()) : nullptr;
    if (!list || !list->clients().goTo(rec)) return nullptr;
    return list->DISPLAYTAB(false, tab);
  }
};

TEST_F(QuoteWindows, TheListShowsEveryQuoteNewestFirstAndFindMovesIt) {
  // The dates run against the numbers on purpose: by number the newest come as 103, 102, 101, by
  // date they would come as 101, 103, 102. The list must follow the numbers, while the client find
  // below goes by date.
  Quote(101, Date::FromYmd(2026, 3, 1), "Kitchen");
  Quote(102, Date::FromYmd(2026, 1, 1), "shopfront");
  Add<didodevo::QINVOICE>({{"QORDER", 103.0}, {"CLIENTREF", 2.0}, {"QDATE", Date::FromYmd(2026, 2, 1)}});
  QUOTELIST* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of Quotes");
  grid::GlassGrid& g = *list->Browser();
  QStringList captions;
  for (int i = 1; i <= g.openColumnCount(); ++i) captions << g.getOpenColumn(i)->caption();
  EXPECT_EQ(captions.join("|").toStdString(),
            "Quote No.|Client|Customer Ref.|Cost|Date Rec.|Required|Sales|Notes|Order");
  std::vector<double> shown;
  for (bool more = list->quotes().goTop(); more && !list->quotes().eof(); more = list->quotes().skip(1))
    shown.push_back(Num(list->quotes(), "QORDER"));
  EXPECT_EQ(shown, (std::vector<double>{103, 102, 101}));
  EXPECT_EQ(g.getColumn("CLIENT")->value(list->quotes()).text(), "Harbour Glaziers");

  // One use of the find window: type fills its fields and lands is the QORDER the list must stand
  // on afterwards.
  struct Case {
    const char* name;
    std::function<void(QUOTELISTFIND&)> type;
    double lands;
  };
  // The second case types values that point at two different quotes, 101 by number and 102 by
  // customer order, so landing on 101 proves the number wins. In the third, client 1 has quotes
  // 101 of March and 102 of January, so the oldest is 102. The answers alternate 102, 101, 102, so
  // from one case to the next the list has to move.
  const std::vector<Case> cases = {
      {"a customer order number in any case", [](QUOTELISTFIND& f) { QTest::keyClicks(f.MCUSTORDNO, "SHOP"); }, 102},
      {"the quote number before the customer's",
       [](QUOTELISTFIND& f) {
         QTest::keyClicks(f.MORDER, "101");
         QTest::keyClicks(f.MCUSTORDNO, "SHOP");
       },
       101},
      {"the client's oldest quote", [](QUOTELISTFIND& f) { QTest::keyClicks(f.MCLIENTREF, "1"); }, 102},
  };
  for (const Case& c : cases) {
    // Queued before LOCATE because LOCATE does not come back until the find window is done with;
    // the timer fires inside it and works the window. The captures by reference hold because the
    // lambda runs before this pass ends. A failed ASSERT in it leaves the lambda, not the test.
    QTimer::singleShot(0, [&] {
      QUOTELISTFIND* find = list->lastFind();
      ASSERT_NE(find, nullptr) << c.name;
      EXPECT_EQ(find->windowTitle(), "Find an Quote");
      c.type(*find);
      find->FINDBUTTON();
    });
    list->LOCATE();
    EXPECT_DOUBLE_EQ(Num(list->quotes(), "QORDER"), c.lands) << c.name;
  }

  // Details opens the quote window on the highlighted quote.
  ASSERT_TRUE(list->quotes().setOrder("QIQORDER") && list->quotes().seek(Value(101.0)));
  QUOTEDETAILS* details = list->SHOWDATA(kQuoteItemsPage, false);
  ASSERT_NE(details, nullptr);
  // Two table objects on the same record: the window starts on the list's quote, yet moving one
  // does not move the other.
  EXPECT_NE(&details->quotes(), &list->quotes()) << "a quote table of the window's own";
  EXPECT_EQ(details->quotes().recNo(), list->quotes().recNo()) << "on the list's quote";
  EXPECT_EQ(details->windowTitle(), "Quote Details");
  EXPECT_EQ(Tabs(*details), (QStringList{"Details", "Files Attached", "Items", "Notes"}));
  EXPECT_EQ(details->MQORDER->text(), "101");
  EXPECT_EQ(details->MNAME->text(), "Harbour Glaziers");
  EXPECT_EQ(details->MCUSTORDNO->text(), "Kitchen");
  ASSERT_NE(details->itemList(), nullptr);
  EXPECT_EQ(Rows(details->itemList()->items()), 2);

  // A file dropped on the Files Attached page is filed under the quote, its
  // copy's whole path kept: a short store of its own.
  const glass_testing::ShortFolder shortStore;
  ASSERT_FALSE(shortStore.path().empty());
  // Must be set before the drop, since it decides where the dropped file's copy is put. shortStore
  // lives to the end of the test, so the folder outlasts the checks.
  pel3dll::SetAttPath(shortStore.path());
  const std::string file = folder_.sub("drop") + "/site-plan.pdf";
  // The unnamed stream closes at the end of the statement, so the file is complete on disk before
  // DROP reads it.
  std::ofstream(file) << "%PDF-1.4";
  details->ShowPage(kQuoteFilesPage);
  auto* files = qobject_cast<didodevo::orders::CLIENTSCAN*>(details->currentPage());
  ASSERT_NE(files, nullptr);
  // DROP returns the number of files it filed; the row it made must carry both the quote's number
  // and its client's.
  EXPECT_EQ(files->DROP({file}), 1);
  EXPECT_EQ(Rows(files->documents()), 1);
  didodevo::SCANNED scanned;
  ASSERT_TRUE(scanned.goTop());
  EXPECT_DOUBLE_EQ(Num(scanned, "QORDER"), 101);
  EXPECT_DOUBLE_EQ(Num(scanned, "CLIENTREF"), 1);
}

TEST_F(QuoteWindows, AQuoteAddedOnTheClientsPageIsNumberedAtItsFirstApply) {
  {
    // The counter holds the last number given, so 700 makes the next quote 701. The block ends
    // with the record unlocked and the table gone, as a lock left here would make the Apply below
    // fail for the wrong reason.
    didodevo::GLASS g;
    ASSERT_TRUE(g.goTop());
    ASSERT_TRUE(pel3dll::TryLock(g, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(g.fieldPut("QINVOICE", 700.0));
    ASSERT_TRUE(g.table().commit().ok());
    g.table().unlock();
  }
  CLIENTDETAILS* client = OpenClient(1, kTabQuotes);
  ASSERT_NE(client, nullptr);
  auto* page = qobject_cast<CLIENTQUOTELIST*>(client->pageOfId(kTabQuotes));
  ASSERT_NE(page, nullptr);
  // A QPointer turns null should the window be destroyed, so a window closed by the failed Apply
  // would show up as null and not as a stale pointer.
  QPointer<QUOTEDETAILS> details = page->DISPLAYTAB(true, kQuoteDetailsPage);
  ASSERT_TRUE(details);
  EXPECT_EQ(Tabs(*details), (QStringList{"Details"})) << "a new quote shows its first page only";
  auto* form = details->form();
  ASSERT_NE(form, nullptr);
  QTest::keyClicks(form->mCUSTORDNO, "Bathroom");

  // Another workstation holds the counter: nothing is made, the window stays new.
  {
    // A second table object takes the lock that Apply needs to draw a number. With the counter
    // held, Apply must return false and write no quote, which the -99 for 701 below confirms.
    didodevo::GLASS held;
    ASSERT_TRUE(held.goTop());
    ASSERT_TRUE(pel3dll::TryLock(held, pel3dll::LockKind::kRecord, false));
    EXPECT_FALSE(details->ApplyButton());
    held.table().unlock();
  }
  // ACTION is true while the quote is still to be made and false once it exists. Staying true here
  // is what lets the second Apply make the quote and not try to save one that isn't there.
  EXPECT_TRUE(details->ACTION);
  EXPECT_DOUBLE_EQ(QuoteColumn(701, "QORDER"), -99);

  // The same window is applied again with what was typed still in it. That the quote gets 701, not
  // 702, shows the failed try used up no number.
  ASSERT_TRUE(details->ApplyButton());
  EXPECT_FALSE(details->ACTION);
  EXPECT_EQ(Tabs(*details), (QStringList{"Details", "Files Attached", "Items", "Notes"}));
  EXPECT_DOUBLE_EQ(QuoteColumn(701, "CLIENTREF"), 1);
  // Nobody typed a sales person or a date: PAY_NO comes from client 1 and QDATE below is the day
  // of the Apply.
  EXPECT_DOUBLE_EQ(QuoteColumn(701, "PAY_NO"), 4) << "the client's sales person";
  didodevo::QINVOICE q;
  ASSERT_TRUE(q.setOrder("QIQORDER") && q.seek(Value(701.0)));
  EXPECT_EQ(runtime::Trim(q.fieldGet("CUSTORDNO").text()), "Bathroom");
  EXPECT_EQ(q.fieldGet("QDATE").date(), Date::Today());
  EXPECT_EQ(details->MQORDER->text(), "701");
  EXPECT_EQ(Rows(page->quotes()), 1) << "the client's page lists it";
}

// The steps build on one another: the re-total sets the COST the order must carry, the second
// cancel puts the quote back to 0 so it can be transferred, and the transfer sets the order number
// that blocks the last cancel.
TEST_F(QuoteWindows, TheItemsPageReTotalsCancelsAndTransfersTheQuote) {
  Quote(101, Date::FromYmd(2026, 3, 1), "Kitchen");
  QUOTEDETAILS* details = OpenQuote(101.0, kQuoteItemsPage);
  ASSERT_NE(details, nullptr);
  QUOTEITEMLIST* items = details->itemList();
  ASSERT_NE(items, nullptr);

  // Works from METRES and COST, not from the stored NETT: 106.08 + 12.50 + 19.20 = 137.78, where
  // the old NETT of 100.00 would have given 131.70.
  items->BALANCEQUOTE();
  // 1.92 x 55.25 = 106.08 and 12.50 of services; 1.92 x 10 = 19.20.
  EXPECT_DOUBLE_EQ(QuoteColumn(101, "COST"), 137.78);
  // The total on the open window follows the saved one without the window being opened again.
  EXPECT_EQ(details->MDEBIT->text(), "137.78");

  details->FILTERBUTTON();
  EXPECT_EQ(details->filterButton->text(), "Filter On");
  EXPECT_EQ(Rows(items->items()), 1) << "the component hidden";
  details->FILTERBUTTON();
  EXPECT_EQ(Rows(items->items()), 2);

  // ORDER carries the quote's state: 0 is open, -1 is cancelled and a positive value is the order
  // it became. CANCELQUOTE switches between the first two, so a second call takes the cancel back.
  items->CANCELQUOTE();
  EXPECT_DOUBLE_EQ(QuoteColumn(101, "ORDER"), -1);
  items->CANCELQUOTE();
  EXPECT_DOUBLE_EQ(QuoteColumn(101, "ORDER"), 0);

  // sink_.answer is the reply given to the program's questions. A no must leave ORDER at 0, so
  // that the same quote can still be transferred by the next call.
  sink_.answer = false;
  details->QUOTETRANSFERA();
  EXPECT_DOUBLE_EQ(QuoteColumn(101, "ORDER"), 0) << "declined: no order";
  sink_.answer = true;
  details->QUOTETRANSFERA();
  const double order = QuoteColumn(101, "ORDER");
  ASSERT_GT(order, 0);
  didodevo::INVOICE o;
  ASSERT_TRUE(o.setOrder("IORDER") && o.seek(Value(order)));
  EXPECT_DOUBLE_EQ(Num(o, "COST"), 137.78) << sink_.texts().back();
  // The order's customer reference is the quote's own with the quote number put in front, so the
  // order can be traced back to quote 101.
  EXPECT_EQ(runtime::Trim(o.fieldGet("CUSTORDNO").text()), "Q:101, Kitchen");
  const std::vector<std::string> texts = sink_.texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().find("Created. Quote :"), std::string::npos) << texts.back();
  EXPECT_EQ(details->MORDER->text(), QString::number(order));

  // With a positive ORDER the cancel is refused with a message. Writing -1 over it would lose the
  // link to the order that was made.
  items->CANCELQUOTE();
  EXPECT_EQ(sink_.texts().back(), kTransferredCancelText);
  EXPECT_DOUBLE_EQ(QuoteColumn(101, "ORDER"), order);
}

// The GST changed on another workstation after this one started: the quote's
// transfer makes an order taxed at the rate in force, its lines at the
// quote's prices.
TEST_F(QuoteWindows, AQuoteTransferredAfterAGstChangeElsewhereIsTaxedAtTheRateInForce) {
  Quote(101, Date::FromYmd(2026, 3, 1), "Kitchen");
  QUOTEDETAILS* details = OpenQuote(101.0, kQuoteItemsPage);
  ASSERT_NE(details, nullptr);
  QUOTEITEMLIST* items = details->itemList();
  ASSERT_NE(items, nullptr);
  items->BALANCEQUOTE();
  // Taken from the rate the program is using now, plus 5, so it differs from that rate whatever it
  // is and a tax worked at the old one can't pass.
  const double rate = didodevo::GSTRATE() + 5;
  {
    // Workstation B's Set Company Details: the record, then the folder's mark.
    didodevo::GLASS glass;
    ASSERT_TRUE(glass.goTop());
    // The block closes the edit before the transfer, so the company record is not still held when
    // the transfer needs it.
    pel2dll::RecordEdit edit(glass, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("STAX1", rate) && edit.commit());
    // Moved after the commit: a program that sees the mark change and reads the record again must
    // find the new rate already saved.
    ASSERT_TRUE(pel3dll::MoveSettingsMark());
  }
  sink_.answer = true;
  details->QUOTETRANSFERA();
  const double order = QuoteColumn(101, "ORDER");
  ASSERT_GT(order, 0);
  didodevo::INVOICE o;
  ASSERT_TRUE(o.setOrder("IORDER") && o.seek(Value(order)));
  EXPECT_DOUBLE_EQ(Num(o, "COST"), 137.78) << "the quote's prices";
  // Tax is on goods and delivery together, to the cent. With a rate of 15 and no delivery charge,
  // 137.78 x 15 / 100 = 20.667, stored as 20.67. DELIVCHG is read from the order, so the check
  // holds whatever charge was worked out.
  EXPECT_DOUBLE_EQ(Num(o, "STAX"), runtime::Round((Num(o, "COST") + Num(o, "DELIVCHG")) * rate / 100, 2));
}

TEST_F(QuoteWindows, AQuotesPrioritySavesOnTheQuoteAloneNotOnTheOrderItBecame) {
  Quote(101, Date::FromYmd(2026, 3, 1), "Kitchen");
  {
    // The quote is tied to order 401 by hand, not by a transfer, so the order and item numbers are
    // known. The record is unlocked at the end because the window's Apply has to lock this same
    // quote.
    didodevo::QINVOICE q;
    ASSERT_TRUE(q.setOrder("QIQORDER") && q.seek(Value(101.0)));
    ASSERT_TRUE(pel3dll::TryLock(q, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(q.fieldPut("ORDER", 401.0) && q.fieldPut("PRIORITY", 20.0));
    ASSERT_TRUE(q.table().commit().ok());
    q.table().unlock();
  }
  Add<didodevo::INVOICE>({{"ORDER", 401.0}, {"CLIENTREF", 1.0}, {"PRIORITY", 20.0}});
  // Quote, order and item all start at priority 20, so a 70 on the item could have come from
  // nowhere but the quote's save.
  Add<didodevo::DELIVERYBASE>({{"ORDER", 401.0}, {"DELREF", 9001.0}, {"TRANTYPE", 3.0}, {"PRIORITY", 20.0}});
  QUOTEDETAILS* details = OpenQuote(101.0, kQuoteDetailsPage);
  ASSERT_NE(details, nullptr);
  didodevo::orders::ORDERFORM* form = details->form();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->mPRIORITY->isEnabled());
  form->mPRIORITY->setValue(Value(70.0));
  // The value is set by code, so EditChange is called by hand to tell the form the control
  // changed, as an edit by the user would.
  form->EditChange(form->mPRIORITY);
  ASSERT_TRUE(details->ApplyButton());
  EXPECT_DOUBLE_EQ(QuoteColumn(101, "PRIORITY"), 70);
  didodevo::DELIVERY item;
  ASSERT_TRUE(item.setOrder("DELREF") && item.seek(Value(9001.0)));
  EXPECT_DOUBLE_EQ(Num(item, "PRIORITY"), 20) << "the order the quote became keeps its items' priority";
}

// Saving the header works out the charge: settings type 1 at 5 % of a
// 200.00 quote is 10.00, with the tax on goods and delivery.
TEST_F(QuoteWindows, SavingAQuotesHeaderWorksOutItsDeliveryCharge) {
  // The settings are put in before the quote window opens and its save reads them.
  app_->settings.NDELCHARGETYPE = 1;
  app_->settings.NDELCHARGEPC = 5;
  app_->settings.NGST = 10;
  Quote(102, Date::FromYmd(2026, 3, 1), "Bathroom");
  {
    didodevo::QINVOICE q;
    ASSERT_TRUE(q.setOrder("QIQORDER") && q.seek(Value(102.0)));
    ASSERT_TRUE(pel3dll::TryLock(q, pel3dll::LockKind::kRecord, false));
    // STAX 20.00 is 10 % of the goods alone. After the save it must be 10 % of 200.00 + 10.00 =
    // 21.00, so the changed figure proves the tax was worked out again with the delivery in it.
    ASSERT_TRUE(q.fieldPut("COST", 200.0) && q.fieldPut("STAX", 20.0));
    ASSERT_TRUE(q.table().commit().ok());
    q.table().unlock();
  }
  QUOTEDETAILS* details = OpenQuote(102.0, kQuoteDetailsPage);
  ASSERT_NE(details, nullptr);
  didodevo::orders::ORDERFORM* form = details->form();
  ASSERT_NE(form, nullptr);
  // The priority is changed just to give Apply something to save. The lines are not re-totalled by
  // this: 5 % of their 137.78 would be 6.89, while the charge of 10.00 comes from the header's
  // COST of 200.00.
  form->mPRIORITY->setValue(Value(60.0));
  form->EditChange(form->mPRIORITY);
  ASSERT_TRUE(details->ApplyButton());
  EXPECT_DOUBLE_EQ(QuoteColumn(102, "DELIVCHG"), 10);
  EXPECT_DOUBLE_EQ(QuoteColumn(102, "STAX"), 21);
}

TEST_F(QuoteWindows, BulkServicesGoOnTheHighlightedLinesAndTheQuoteIsReTotalled) {
  // SERVICEREF 30 differs from the 31 already on the first line, so the form adds a service next
  // to the existing one.
  Add<didodevo::SERVICE>({{"SERVICEREF", 30.0}, {"TYPE", std::string("Drill Hole")}, {"PRICING", 1.0}});
  Quote(101, Date::FromYmd(2026, 3, 1), "Kitchen");
  QUOTEDETAILS* details = OpenQuote(101.0, kQuoteItemsPage);
  ASSERT_NE(details, nullptr);
  QUOTEITEMLIST* items = details->itemList();
  ASSERT_NE(items, nullptr);
  ASSERT_TRUE(items->items().goTop());
  // The bulk form works on the highlighted rows, so the first line is highlighted by record number
  // before the menu command opens the form.
  items->oGrid->selectRecord(items->items().recNo(), true);
  EXPECT_TRUE(details->MenuCommand("SERVICEBULK"));
  auto* form = qobject_cast<didodevo::pricing::SERVICELINKFORMBULK*>(items->lastBulk());
  ASSERT_NE(form, nullptr);
  form->ChooseService(30);
  form->mSERVCOST->setValue(2.5);
  form->mUNITS->setValue(3.0);
  ASSERT_TRUE(form->SaveButton());
  // Lets the work queued by the form's closing run, the re-total included, before the tables are
  // read.
  QApplication::processEvents();
  // 2.50 x 3 x 2 pieces on the highlighted line only.
  didodevo::QDELIVERY line;
  ASSERT_TRUE(line.setOrder("DELREF") && line.seek(Value(1011.0)));
  EXPECT_DOUBLE_EQ(Num(line, "SERVICES"), 12.5 + 15);
  ASSERT_TRUE(line.seek(Value(1012.0)));
  EXPECT_DOUBLE_EQ(Num(line, "SERVICES"), 0);
  EXPECT_DOUBLE_EQ(QuoteColumn(101, "COST"), 106.08 + 27.5 + 19.2) << "re-totalled when the form closed";
  didodevo::CLIENT c;
  ASSERT_TRUE(c.goTop());
  EXPECT_DOUBLE_EQ(Num(c, "BOOKED"), 0) << "a quote books nothing";
}

// The text of a PDF file (pdftotext).
using shelltest::PdfText;

TEST_F(QuoteWindows, TheQuotePrintsThroughItsLayoutsAndIsEmailedToItsAddress) {
  // Printing needs the layouts in place first; without its layout a quote gives a message and no
  // PDF, as the e-mail test below shows.
  CopyLayouts({"repquote", "repquotea", "repqjobt"});
  Quote(101, Date::FromYmd(2026, 3, 1), "Kitchen");
  QUOTEDETAILS* details = OpenQuote(101.0, kQuoteItemsPage);
  ASSERT_NE(details, nullptr);
  QUOTEITEMLIST* items = details->itemList();
  ASSERT_NE(items, nullptr);
  // Puts 137.78 on the quote, the figure searched for in each PDF; without it the amounts check
  // would look for a total that was never stored.
  items->BALANCEQUOTE();

  // A layout (its name, title and mode), the heading its page must carry and whether the quote's
  // total may appear on it.
  struct Case {
    QuoteLayout layout;
    const char* heading;
    bool amounts;
  };
  for (const Case& c : {Case{{"repquote", "Quote", 3}, "QUOTATION", true},
                        Case{{"repquotea", "Quote Approval", 3}, "QUOTE APPROVAL", true},
                        Case{{"repqjobt", "Quote Job Ticket (Site Instructions)", 3}, "SITE JOB TICKET", false}}) {
    const std::string pdf =
        PrintQuote(details->quotes(), details->client(), items->items(), c.layout, DefaultQuoteSend()).pdf;
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find(c.heading), std::string::npos) << c.layout.layout << ":\n" << text;
    EXPECT_NE(text.find("Quote: 101"), std::string::npos) << c.layout.layout;
    EXPECT_NE(text.find("1200 x 800"), std::string::npos) << c.layout.layout;
    // Checked both ways: the quotation and the approval must show the total, the site job ticket
    // must not.
    EXPECT_EQ(text.find("137.78") != std::string::npos, c.amounts) << c.layout.layout << ":\n" << text;
  }

  // No address on the quote: refused before anything is made.
  items->EMAILQUOTE();
  EXPECT_EQ(sink_.texts().back(), kNoQuoteEmailText);
  EXPECT_EQ(items->lastEmail(), nullptr);
  {
    didodevo::QINVOICE q;
    ASSERT_TRUE(q.setOrder("QIQORDER") && q.seek(Value(101.0)));
    ASSERT_TRUE(pel3dll::TryLock(q, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(q.fieldPut("DELCOM", std::string("site@example.com")));
    ASSERT_TRUE(q.table().commit().ok());
    q.table().unlock();
  }
  // The address was written through another table object, so going to its own record again makes
  // the window's table read the quote afresh before the next try.
  details->quotes().goTo(details->quotes().recNo());
  std::string sentTo;
  // Takes the place of the real render and notes the layout and mode asked for. It must write a
  // file as well as return true, because a render that leaves no file counts as failed and no
  // e-mail opens.
  items->SetSend([&](const QuoteLayout& l, const runtime::Array&, const std::string& pdf, bool) {
    sentTo = std::string(l.layout) + "/" + std::to_string(l.mode);
    std::ofstream(pdf, std::ios::binary) << "%PDF";
    return true;
  });
  items->EMAILQUOTE();
  EXPECT_EQ(sentTo, "repquote/3");
  QPointer<QWidget> email = items->lastEmail();
  ASSERT_TRUE(email);
  auto* sent = qobject_cast<peldll::EmailSend*>(email.data());
  ASSERT_NE(sent, nullptr);
  ASSERT_EQ(sent->aAttachments.size(), 1u);
  EXPECT_EQ(std::filesystem::path(sent->aAttachments[0]).filename(), "Quote101.pdf");
  email->close();
}

// Email sends only the PDF this render wrote: it replaces a file an earlier
// try left (made before a price change, say) only once made, and a render
// that fails sends nothing and leaves the earlier file byte for byte.
TEST_F(QuoteWindows, EmailSendsOnlyThePdfThisRenderWrote) {
  Quote(101, Date::FromYmd(2026, 3, 1), "Kitchen");
  {
    // Saved before the window opens, so the window reads the address with the quote and needs no
    // second read.
    didodevo::QINVOICE q;
    ASSERT_TRUE(q.setOrder("QIQORDER") && q.seek(Value(101.0)));
    pel2dll::RecordEdit edit(q, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit);
    edit.put("DELCOM", Value(std::string("site@example.com")));
    ASSERT_TRUE(edit.commit());
  }
  QUOTEDETAILS* details = OpenQuote(101.0, kQuoteItemsPage);
  ASSERT_NE(details, nullptr);
  QUOTEITEMLIST* items = details->itemList();
  ASSERT_NE(items, nullptr);
  // The name under which the finished PDF is attached, built from the quote number. The render is
  // given another name in the same folder.
  const std::string pdf = pel3dll::SetTempPath() + "Quote101.pdf";
  // The whole file as bytes, so the comparisons are exact; a missing file reads as an empty
  // string.
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string kEarlier = "%PDF earlier try, old price";
  // The quote's PDFs in the folder ("" when none).
  const auto folderFiles = [&pdf] {
    // Looks for any PDF with the quote's name in it, so a leftover under a longer name would be
    // caught too. An empty folder gives one empty string, which lets the check below compare
    // against a one-item list in both outcomes.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(pdf).parent_path())) {
      const std::string name = e.path().filename().string();
      if (name.find("Quote101") != std::string::npos && e.path().extension() == ".pdf") names.push_back(name);
    }
    if (names.empty()) names.emplace_back();
    return names;
  };

  // kRefused returns false; kWritesNothing returns true but leaves no file, so a success reported
  // without a PDF has to be treated as a failure as well.
  enum class Render { kWrites, kRefused, kWritesNothing };
  struct Case {
    bool earlier;
    Render render;
  };
  for (const Case& c : {Case{true, Render::kWrites}, Case{false, Render::kWrites}, Case{true, Render::kRefused},
                        Case{false, Render::kRefused}, Case{true, Render::kWritesNothing}}) {
    SCOPED_TRACE(std::string(c.earlier ? "an earlier PDF, " : "no earlier PDF, ") +
                 (c.render == Render::kWrites    ? "made"
                  : c.render == Render::kRefused ? "refused"
                                                 : "wrote nothing"));
    // The passes share one folder, so what the last one left is cleared first; removing a file
    // that isn't there does no harm.
    std::filesystem::remove(pdf);
    if (c.earlier) std::ofstream(pdf, std::ios::binary) << kEarlier;
    items->SetSend([&](const QuoteLayout& l, const runtime::Array&, const std::string& out, bool) {
      EXPECT_EQ(std::string(l.layout) + "/" + std::to_string(l.mode), "repquote/3");
      EXPECT_NE(out, pdf) << "the render writes a file of its own";
      EXPECT_EQ(std::filesystem::path(out).parent_path(), std::filesystem::path(pdf).parent_path());
      if (c.earlier) {
        // Read while the render is still running: the earlier PDF must not be touched until the
        // new one is complete.
        EXPECT_EQ(read(pdf), kEarlier) << "the earlier file stands through the render";
      }
      if (c.render == Render::kWrites) std::ofstream(out, std::ios::binary) << "%PDF this render";
      return c.render != Render::kRefused;
    });
    // The count before the command tells this pass's messages from earlier ones: a sent quote adds
    // none, a failed one adds at least one.
    const size_t told = sink_.texts().size();
    EXPECT_TRUE(details->MenuCommand("EMAILQUOTE"));
    QPointer<QWidget> email = items->lastEmail();
    if (c.render == Render::kWrites) {
      auto* sent = qobject_cast<peldll::EmailSend*>(email.data());
      ASSERT_NE(sent, nullptr);
      EXPECT_EQ(sent->aAttachments, std::vector<std::string>{pdf});
      EXPECT_EQ(read(pdf), "%PDF this render");
      EXPECT_EQ(sent->cSubjectText, "Quote No:101");
      EXPECT_EQ(sink_.texts().size(), told);
      email->close();
      // Closing can leave the window's deletion queued. Running it now means the next pass can't
      // get this window back from lastEmail(), which the failing cases expect to be null.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
      EXPECT_EQ(email, nullptr) << "nothing is e-mailed";
      if (c.earlier) {
        EXPECT_EQ(read(pdf), kEarlier) << "the earlier PDF stays as it was";
      } else {
        EXPECT_FALSE(std::filesystem::exists(pdf));
      }
      ASSERT_GT(sink_.texts().size(), told);
      EXPECT_EQ(sink_.texts().back(), "Failed To Email Quote No:101 - Its PDF Could Not Be Made");
    }
    // One PDF is expected when an earlier one stood or a new one was made, otherwise none. A
    // second name here would be the render's own file left behind.
    EXPECT_EQ(folderFiles(), std::vector<std::string>{c.earlier || c.render == Render::kWrites ? "Quote101.pdf" : ""})
        << "no file of the render's own is left";
  }

  // Through the printing path: without its layout no PDF is made and the
  // earlier one is not sent; with it, the quote as it stands now goes.
  items->SetSend(DefaultQuoteSend());
  std::ofstream(pdf, std::ios::binary) << kEarlier;
  EXPECT_TRUE(details->MenuCommand("EMAILQUOTE"));
  EXPECT_EQ(items->lastEmail(), nullptr);
  EXPECT_EQ(read(pdf), kEarlier);
  const std::vector<std::string> texts = sink_.texts();
  // Two messages come from one failed try: the printing's own about the layout, then the e-mail's,
  // so they are checked as the last two in that order.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_NE(texts[texts.size() - 2].find("Not Found - Cannot Print"), std::string::npos) << texts[texts.size() - 2];
  EXPECT_EQ(texts.back(), "Failed To Email Quote No:101 - Its PDF Could Not Be Made");
  CopyLayouts({"repquote"});
  EXPECT_TRUE(details->MenuCommand("EMAILQUOTE"));
  auto* sent = qobject_cast<peldll::EmailSend*>(items->lastEmail());
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->aAttachments, std::vector<std::string>{pdf});
  // The text comes from a real print of the quote, so the earlier bytes have been replaced.
  EXPECT_NE(PdfText(pdf).find("Quote: 101"), std::string::npos);
  EXPECT_EQ(folderFiles(), std::vector<std::string>{"Quote101.pdf"});
  sent->close();
}

TEST_F(QuoteWindows, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // Runs on request only: without the variable the test is skipped, not failed.
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  Quote(101, Date::FromYmd(2026, 3, 1), "Kitchen");
  QUOTELIST* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->quotes().seek(Value(101.0)));
  ASSERT_EQ(Shell().runCommand("VIEWFORM"), gui::Answered::kWindow);
  QUOTEDETAILS* details = list->lastDetails();
  ASSERT_NE(details, nullptr);
  // Gives the window time to lay out and paint before it is grabbed; the same wait follows the
  // change of page.
  QTest::qWait(300);
  Shell().grab().save(QDir(dir).filePath("quote-details.png"));
  details->ShowPage(kQuoteItemsPage);
  QTest::qWait(300);
  Shell().grab().save(QDir(dir).filePath("quote-details-items.png"));
}

}  // namespace quote_windows_test
}  // namespace didodevo::clients
