// The contract windows through the running program on a folder the setup
// tool made: a contract added from the client's Contracts page and numbered
// from the branch counter, its pages and the fields they save, a refused
// lock keeping the window and its entries, the contract list's commands, a
// contract line entered on the item form with its services, and the
// statistics writing the contract's totals.
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QDialog>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_quotes.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/windows/contract_details.h"
#include "didodevo/clients/windows/contract_import.h"
#include "didodevo/clients/windows/contract_items.h"
#include "didodevo/clients/windows/contract_list.h"
#include "didodevo/clients/windows/contract_pages.h"
#include "didodevo/clients/windows/contract_service_links.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/quotes/delservj.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/windows/order_details.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/loaded_row.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace didodevo::clients {
namespace contract_windows_test {

using runtime::Date;
using runtime::Value;

using clienttest::Add;
using clienttest::Num;
using clienttest::Tabs;
// Gives an empty string both for a blank column and for one that does not hold text, so comparing
// the result with an empty string does not show that the column is a text one.
std::string Text(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isText() ? runtime::Trim(v.text()) : std::string();
}

// Runs each test against its own started shell. The helpers put rows straight on file, open
// windows through the shell's commands and then read the files back through table objects of their
// own, so a check sees what was written and not what a window still holds. The inherited sink_
// keeps the message boxes shown in boxes, and its answer is the reply given to a question.
class ContractWindows : public shelltest::ProgramShell {
 protected:
  // The edition is set here because SetUp already starts the program, and a later change would
  // come after that start.
  ContractWindows() { edition_ = didodevo::kFullEdition; }
  void SetUp() override {
    // A failed start ends SetUp at once. The test body is then skipped, but TearDown still runs.
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleAccounts);
    // Several tests hold a record on purpose and expect the save to be refused. With this empty
    // function as the lock pause, those refusals do not have to wait in real time.
    pel3dll::SetLockPause([](int) {});
    // The one client the tests work with. Its limit of 5000 lets the credit check on the Orders
    // page pass until that test sets the limit to -1.
    Add<didodevo::CLIENT>({{"CLIENTREF", 42.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}, {"LIMIT", 5000.0}});
  }
  // Both settings are made through free functions and would outlive the fixture object, so they
  // are put back here for whichever test runs next in the same process.
  void TearDown() override {
    pel3dll::SetLockPause({});
    peldll::ModuleID(-1);
  }
  // The client's Contracts page in its client window.
  CLIENTCONTRACT* ContractsPage() {
    // Only a newly created list window counts as success. Any failed step on the way gives
    // nullptr, which callers must check before they use the page.
    if (Shell().runCommand("CLIENTLIST") != gui::Answered::kCreated) return nullptr;
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    auto* list = frame ? qobject_cast<CLIENTLISTBASE*>(frame->widget()) : nullptr;
    // The details open on the row the list stands on, so goTop chooses the client. The tests rely
    // on that row being client 42.
    if (!list || !list->clients().goTop()) return nullptr;
    CLIENTDETAILS* details = list->DISPLAYTAB(false, kTabContracts);
    return details ? qobject_cast<CLIENTCONTRACT*>(details->pageOfId(kTabContracts)) : nullptr;
  }
  // A new contract entered from the client's page, with a site street.
  JOBDETAILS* Enter(const char* street) {
    CLIENTCONTRACT* page = ContractsPage();
    if (!page) return nullptr;
    // The first argument true asks for a new contract. The other helpers pass false to open the
    // contract the client's page stands on.
    JOBDETAILS* w = page->DISPLAYTAB(true, kContractDetails);
    auto* form = w ? qobject_cast<JOBFORM*>(w->pageOfId(kContractDetails)) : nullptr;
    if (!form) return nullptr;
    // The street goes in as key events, so the edit takes it as typing and not as a value set from
    // code. The window is returned unsaved, with no contract on file yet.
    QTest::keyClicks(form->MSTREET1, street);
    return w;
  }
  // Reads the branch counter from the first row through a table opened for this call, so the value
  // is the one on file. The tests expect 0 before the first contract is saved and 1 after it.
  static double Counter() {
    didodevo::GLASS g;
    g.goTop();
    return Num(g, "JOBNUM");
  }
  // Stock 11, a 6 mm Clear Float sheet bought at 20.00, and client 42's
  // contract 7.
  static void AddContractSeven() {
    // The purchase price is copied onto a line of this stock when the line is saved, and the
    // thickness and name together make the text 6.00mm CLEAR FLOAT on the Items page.
    Add<didodevo::STOCK>({{"PRODUCTREF", 11.0},
                          {"TYPE", 1.0},
                          {"PRODUCT", std::string("CLEAR FLOAT")},
                          {"THICK", 6.0},
                          {"PRODTYPE", 1.0},
                          {"PURCHASE", 20.0}});
    Add<didodevo::JOB>({{"JOBREF", 7.0}, {"CLIENTREF", 42.0}});
  }
  // Stock 20, a made-up double glazed unit of stock 11 (900 x 600, the
  // services of definition 777, at least 15.00 a piece).
  static void AddDoubleGlazedUnit() {
    // The type of 7 must agree with the ChooseStockType(7) calls in the tests that pick this unit.
    Add<didodevo::STOCK>(
        {{"PRODUCTREF", 20.0}, {"TYPE", 7.0}, {"PRODUCT", std::string("DOUBLE GLAZED UNIT")}, {"PRODTYPE", 1.0}});
    // P2REF names the stock a line of this unit ends up with, and DELREF links to the services
    // kept with the definition. One piece is 0.9 x 0.6 = 0.54 m2, so 4 pieces are 2.16 m2, and
    // their minimum is 4 x 15.00 = 60.00.
    Add<didodevo::CONSTRUC>({{"PRODUCTREF", 20.0},
                             {"P2REF", 11.0},
                             {"PRODTYPE", 1.0},
                             {"LENGTH", 900.0},
                             {"WIDTH", 600.0},
                             {"DELREF", 777.0},
                             {"MINPRICE", 15.0}});
  }
  // A new line of contract 7 (added on file with stock 11 when missing) in
  // its "Contract Item Details" window, opened from the contract's Items page.
  CONTRACTITEMDETAILS* NewLine() {
    // A test may call this several times. Looking for contract 7 first keeps a second call from
    // adding another contract 7 and another stock 11, which would make the searches by number
    // ambiguous.
    didodevo::JOB jobs;
    if (!jobs.setOrder("JOBREF") || !jobs.seek(Value(7.0))) {
      AddContractSeven();
    }
    CLIENTCONTRACT* page = ContractsPage();
    if (!page) return nullptr;
    // No contract is chosen here: the window opens on the one the client's page stands on. A test
    // that wants contract 7 must therefore not have put another contract of client 42 ahead of it.
    JOBDETAILS* w = page->DISPLAYTAB(false, kContractItems);
    auto* items = w ? qobject_cast<JOBPROD*>(w->pageOfId(kContractItems)) : nullptr;
    if (!items) return nullptr;
    // ADDRECORD hands back no window. The new item window is found as the active one right
    // afterwards, so nothing may activate another window in between.
    items->ADDRECORD();
    return qobject_cast<CONTRACTITEMDETAILS*>(Shell().mdiArea()->activeSubWindow()->widget());
  }
  // A value set from code moves no focus, so the form's focus handler is called by hand. The tests
  // read results straight after this, for example a rate of 40.125 that has become 40.13.
  static void Type(JOBPRODFORM& f, quil::quillet* box, double v) {
    box->setValue(Value(v));
    f.EditFocusChange(box);
  }
  // Two 1000 x 500 pieces of stock 11 typed on the line's form.
  static void TypeTwoSheets(JOBPRODFORM& f) {
    // The two pieces come to 2 x 1.0 x 0.5 = 1.0 m2, so the nett of such a line equals its unit
    // rate to the cent. Most expected amounts below rest on this.
    f.ChooseStock(11);
    Type(f, f.MPIECES, 2);
    Type(f, f.MLENGTH, 1000);
    Type(f, f.MWIDTH, 500);
  }
  // The line's Services page, chosen as its tab is.
  static JOBPRODSERVICELIST* ServicesPage(CONTRACTITEMDETAILS& d) {
    // SelectTab takes no argument and works from SETTAB, so the number has to be set first. The
    // line must have been saved as well, because a new line's window offers only its Details tab.
    d.SETTAB = CONTRACTITEMDETAILS::kItemServices;
    d.SelectTab();
    return qobject_cast<JOBPRODSERVICELIST*>(d.pageOfId(CONTRACTITEMDETAILS::kItemServices));
  }
  // A new line of two sheets at `unitCost` saved, its window `d` on its
  // Services page `page`.
  void SavedLineOnItsServices(double unitCost, QPointer<CONTRACTITEMDETAILS>& d, JOBPRODSERVICELIST*& page) {
    // The window and page come back through reference parameters because the ASSERT macros need a
    // function returning void. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, since a failure
    // here would otherwise not stop the calling test.
    d = NewLine();
    ASSERT_TRUE(d);
    JOBPRODFORM* f = d->form();
    TypeTwoSheets(*f);
    Type(*f, f->MUNITCOST, unitCost);
    // When the save is refused, the last message box is added to the failure text, which shows the
    // program's own reason.
    ASSERT_TRUE(d->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
    page = ServicesPage(*d);
    ASSERT_NE(page, nullptr);
  }
  // A line as it stands on file. delref is the line's own number, while delrefa on a component
  // holds the delref of the line it belongs to. The debit is the nett plus the services.
  struct Line {
    double delref, delrefa, product, pieces, nett, services, debit;
    bool component;
  };
  // Contract 7's lines in the order they were written.
  static std::vector<Line> Lines() {
    std::vector<Line> out;
    // The table is opened anew on each call and read with order 0, which follows the records as
    // they were added. Tests can therefore address the lines by index, and back() is the one saved
    // last.
    didodevo::JOBITEM t;
    (void)t.setOrder(0);
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
      // Rows marked deleted are still met on this walk and have to be passed over by hand,
      // together with lines of other contracts.
      if (t.table().deleted() || Num(t, "JOBREF") != 7) continue;
      // The flag column may come back as something other than a logical value. Such a line counts
      // as no component.
      const Value flag = t.fieldGet("ITEMFLAG");
      out.push_back({Num(t, "DELREF"), Num(t, "DELREFA"), Num(t, "PRODUCTREF"), Num(t, "PIECES"), Num(t, "NETT"),
                     Num(t, "SERVICES"), Num(t, "DEBIT"), flag.isLogic() && flag.logic()});
    }
    return out;
  }
  // The last line number given out, from the first row. Comparing it before and after a save shows
  // how many numbers the save took, including none for a refused one.
  static double ItemCounter() {
    didodevo::GCP g;
    g.goTop();
    return Num(g, "DELREF");
  }
  // Counts the contracts still on file for every client, leaving out rows marked deleted.
  static int Contracts() {
    didodevo::JOB j;
    (void)j.setOrder(0);
    int n = 0;
    for (bool more = j.goTop(); more && !j.eof(); more = j.skip(1)) n += j.table().deleted() ? 0 : 1;
    return n;
  }
};

// Follows a new contract from its entry to its first save. Up to the Apply the window has no
// number and one tab; the save takes the number, writes the row and opens up the other pages.
TEST_F(ContractWindows, ANewContractFromTheClientsPageIsNumberedAndThenOffersEveryPage) {
  QPointer<JOBDETAILS> w = Enter("1 Quay St");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Contract Details");
  EXPECT_EQ(Tabs(*w), QStringList{"Details"}) << "a new contract shows only its Details";
  EXPECT_EQ(w->MSEARCHNAME->text(), "Harbour Glaziers");
  EXPECT_TRUE(w->MJOB->text().isEmpty());
  QApplication::processEvents();
  auto* form = qobject_cast<JOBFORM*>(w->pageOfId(kContractDetails));
  // Forty letters are typed and thirty stay, so the limit acts in the edit itself. The row read
  // back later holds the same thirty, which shows that the save cuts nothing further.
  QTest::keyClicks(form->MINVTO1, std::string(40, 'A').c_str());
  EXPECT_EQ(form->MINVTO1->text().size(), 30) << "the contract's column holds 30";
  ASSERT_TRUE(w->ApplyButton());
  // The counter goes from 0 to 1 and the contract takes the new value, so 1 is also the number
  // searched for below.
  EXPECT_EQ(Counter(), 1);
  EXPECT_EQ(w->MJOB->text(), "1");
  EXPECT_EQ(Tabs(*w), (QStringList{"Costings", "Details", "Files Attached", "History", "Items", "Notes", "Order Items",
                                   "Orders", "Payments", "Purchase Order Items", "Statistics"}));
  EXPECT_EQ(w->SETTAB, kContractOrders) << "the Orders page follows the first save";
  // This table is searched by contract number without choosing an order first, unlike JOB, which
  // needs setOrder("JOBREF") before a seek.
  didodevo::JOBLOOKUP jobs;
  ASSERT_TRUE(jobs.seek(Value(1.0)));
  EXPECT_EQ(Num(jobs, "CLIENTREF"), 42);
  EXPECT_EQ(Text(jobs, "STREET1"), "1 Quay St");
  EXPECT_EQ(Text(jobs, "INVTO1"), std::string(30, 'A'));
  EXPECT_EQ(jobs.fieldGet("JOBDATE").date(), Date::Today());
  EXPECT_EQ(w->MJOBDATE->text().toStdString(), runtime::DTOC(Date::Today()));
  EXPECT_FALSE(w->calculateButton->isVisible());
  // isHidden tells the button's own state, whereas isVisible is also false when a window around it
  // is not shown. That is why the two page changes are checked through isHidden.
  w->ShowPage(kContractStatistics);
  QApplication::processEvents();
  EXPECT_FALSE(w->calculateButton->isHidden()) << "Calculate Stats only on Statistics";
  w->ShowPage(kContractCostings);
  QApplication::processEvents();
  EXPECT_TRUE(w->calculateButton->isHidden());
}

// The contract number comes from the GLASS row, so holding that row has to stop the save as a
// whole: no contract, no number used, and the same window able to save later.
TEST_F(ContractWindows, AHeldCounterKeepsTheNewContractWindowAndItsEntries) {
  QPointer<JOBDETAILS> w = Enter("1 Quay St");
  ASSERT_TRUE(w);
  {
    // A second table object stands for another workstation. Its lock lasts only for this block, so
    // the Apply at the end of the test meets a free counter.
    didodevo::GLASS other;
    other.goTop();
    ASSERT_TRUE(other.table().lockRecord());
    // A successful Save and Exit would close the window. Events are processed while the lock is
    // still held, so a close that was only queued would show in the checks that follow.
    w->SaveExitButton();
    QApplication::processEvents();
    other.table().unlock();
  }
  ASSERT_TRUE(w) << "a refused save keeps the window";
  // ACTION still true means the window goes on treating its entries as a new contract, which lets
  // the later Apply add it instead of changing a row.
  EXPECT_TRUE(w->ACTION);
  EXPECT_EQ(Contracts(), 0);
  EXPECT_EQ(Counter(), 0);
  auto* form = qobject_cast<JOBFORM*>(w->pageOfId(kContractDetails));
  EXPECT_EQ(form->MSTREET1->text(), "1 Quay St");
  EXPECT_TRUE(w->ApplyButton()) << "the next Apply creates it";
  EXPECT_EQ(Contracts(), 1);
}

TEST_F(ContractWindows, AnExistingContractSavesItsPagesUnderItsLockOrKeepsThemWhenHeld) {
  // This is the only contract the test adds, and the goTo(1) calls below depend on it being record
  // 1. The suburb belongs to the Details page, which this test never opens.
  Add<didodevo::JOB>({{"JOBREF", 7.0}, {"CLIENTREF", 42.0}, {"SUBURB", std::string("Bondi")}, {"BAL", 12.0}});
  CLIENTCONTRACT* page = ContractsPage();
  ASSERT_NE(page, nullptr);
  QPointer<JOBDETAILS> w = page->DISPLAYTAB(false, kContractCostings);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->MJOB->text(), "7");
  EXPECT_EQ(w->MBAL->text(), "12.00");
  auto* cost = qobject_cast<JOBCOST*>(w->pageOfId(kContractCostings));
  ASSERT_NE(cost, nullptr);
  EXPECT_EQ(cost->MBAL->text().trimmed().toStdString(), "12.00");
  // The value is set from code, so ButtonEnable is called next to tell the window that there is
  // something to save.
  cost->MJOBPRICE->setValue(Value(2500.5));
  w->ButtonEnable();
  {
    didodevo::JOB other;  // the contract is open on another workstation
    ASSERT_TRUE(other.goTo(1));
    ASSERT_TRUE(other.table().lockRecord());
    // The save has to reach the contract's row, which is locked, and must therefore leave both the
    // row and the costing entered here as they were.
    w->SaveExitButton();
    QApplication::processEvents();
    other.table().unlock();
  }
  ASSERT_TRUE(w);
  didodevo::JOB jobs;
  // Going to record 1 again loads the row afresh. The same step is repeated after the Apply, since
  // a row read earlier would still show the old price.
  ASSERT_TRUE(jobs.goTo(1));
  EXPECT_EQ(Num(jobs, "JOBPRICE"), 0);
  // Nothing is entered again before this Apply. The 2500.50 that reaches the file is the value the
  // page kept through the refusal.
  ASSERT_TRUE(w->ApplyButton());
  ASSERT_TRUE(jobs.goTo(1));
  EXPECT_DOUBLE_EQ(Num(jobs, "JOBPRICE"), 2500.5);
  EXPECT_EQ(Text(jobs, "SUBURB"), "Bondi") << "a page never shown writes nothing";
  EXPECT_EQ(w->MQUOTED->text(), "2500.50");
}

TEST_F(ContractWindows, TheContractListOpensEachCommandOnItsPageAndDeletesNothing) {
  Add<didodevo::JOB>({{"JOBREF", 5.0}, {"CLIENTREF", 42.0}});
  // Client 99 is not added by this test, so the contract shows that the list is not bound to one
  // client. Its number 6 is the highest, which makes it the row the commands below act on.
  Add<didodevo::JOB>({{"JOBREF", 6.0}, {"CLIENTREF", 99.0}});
  ASSERT_EQ(Shell().runCommand("CONTRACTLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<CONTRACTLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of Contracts");
  EXPECT_EQ(Num(list->contracts(), "JOBREF"), 6) << "the highest number first";
  const struct {
    const char* symbol;
    int page;
  } commands[] = {{"VIEWFORM", kContractDetails},
                  {"CONTRACTORDERS", kContractOrders},
                  {"CONTRACTHISTORY", kContractHistory},
                  {"CONTRACTNOTES", kContractNotes},
                  {"CONTRACTITEMS", kContractItems},
                  {"CONTRACTCOSTINGS", kContractCostings},
                  {"CONTRACTPAYMENT", kContractPayments},
                  {"CONTRACTSTATISTICS", kContractStatistics},
                  {"CONTRACTORDERITEMS", kContractOrderItems},
                  {"CONTRACTFILES", kContractFiles},
                  {"CONTRACTPO", kContractPurchases}};
  for (const auto& c : commands) {
    // The shell passes a command to its active window. The list has to be made active again in
    // each round, because the round before opened and closed a contract window.
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
    // kWindow means that the active window answered the command; the shell's own commands, such as
    // CONTRACTLIST, answer kCreated.
    ASSERT_EQ(Shell().runCommand(c.symbol), gui::Answered::kWindow) << c.symbol;
    auto* w = qobject_cast<JOBDETAILS*>(Shell().mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr) << c.symbol;
    EXPECT_EQ(w->SETTAB, c.page) << c.symbol;
    EXPECT_NE(w->pageOfId(c.page), nullptr) << c.symbol;
    EXPECT_EQ(w->MJOB->text(), "6");
    if (c.page == kContractDetails) {
      QApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget(), qobject_cast<JOBFORM*>(w->pageOfId(c.page))->MSTREET1)
          << "the first field takes the focus";
    }
    // Closing the window before the next command keeps each round to a window opened by its own
    // command, so the page check cannot pass on one left from earlier.
    w->close();
    QApplication::processEvents();
  }
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
  sink_.boxes.clear();
  // Both contracts must still be on file after this call, so the list's delete command leaves the
  // rows alone.
  list->DeleteRecord();
  EXPECT_EQ(Contracts(), 2);
}

TEST_F(ContractWindows, AContractLineIsEnteredOnTheItemFormAndDeletedWithItsServices) {
  AddContractSeven();
  CLIENTCONTRACT* page = ContractsPage();
  ASSERT_NE(page, nullptr);
  QPointer<JOBDETAILS> w = page->DISPLAYTAB(false, kContractItems);
  ASSERT_TRUE(w);
  auto* items = qobject_cast<JOBPROD*>(w->pageOfId(kContractItems));
  ASSERT_NE(items, nullptr);
  items->ADDRECORD();
  auto* d = qobject_cast<CONTRACTITEMDETAILS*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Contract Item Details");
  // Before the first save the line has no number that services could be linked to, and the window
  // shows Details only. The Services tab appears after the Apply below.
  EXPECT_EQ(Tabs(*d), QStringList{"Details"});
  EXPECT_EQ(d->MORDER->text(), "7");
  JOBPRODFORM* f = d->form();
  ASSERT_NE(f, nullptr);
  // isVisibleTo asks whether the box would show if the form did, so the result does not depend on
  // the window being on screen.
  EXPECT_FALSE(f->SUPPLYFIT->isVisibleTo(f));
  f->ChooseStock(11);
  sink_.boxes.clear();
  // The stock is chosen but no pieces are entered. The save must refuse in words, and the window
  // stays usable for the entries that follow.
  EXPECT_FALSE(d->ApplyButton());
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Quantity Not Specified - Cannot Add");
  const auto type = [f](quil::quillet* box, double v) {
    box->setValue(Value(v));
    f->EditFocusChange(box);
  };
  type(f->MPIECES, 2);
  type(f->MLENGTH, 1000);
  type(f->MWIDTH, 500);
  type(f->MUNITCOST, 40.125);
  f->MDESCRIPT->setText("Kitchen");
  Add<didodevo::SERVICE>({{"SERVICEREF", 31.0}, {"TYPE", std::string("POLISH")}, {"PRICING", 1.0}});
  // The service is put straight into the form's buffer. It waits there without a stored line and
  // is written together with the line when Apply saves it.
  didodevo::pricing::ServiceBufferRow polish;
  polish.serviceRef = 31;
  polish.servCost = 6.25;  // 6.25 x 1 unit x 2 pieces
  polish.cost = 12.5;
  polish.units = 1;
  polish.olength = 4;
  f->serviceBuffer().push_back(polish);
  // The amounts to expect: 1.0 m2 at 40.125 is rounded to 40.13, the service is 6.25 x 1 x 2 =
  // 12.50, and the debit is 40.13 + 12.50 = 52.63.
  ASSERT_TRUE(d->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  EXPECT_EQ(Tabs(*d), (QStringList{"Details", "Services"}));
  didodevo::JOBITEM line;
  ASSERT_TRUE(line.setOrder("JOBREF"));
  ASSERT_TRUE(line.seek(Value(7.0)));
  EXPECT_EQ(Num(line, "PRODUCTREF"), 11);
  EXPECT_EQ(Num(line, "PIECES"), 2);
  EXPECT_DOUBLE_EQ(Num(line, "METRES"), 1.0);
  EXPECT_DOUBLE_EQ(Num(line, "NETT"), 40.13);
  EXPECT_DOUBLE_EQ(Num(line, "SERVICES"), 12.5);
  EXPECT_DOUBLE_EQ(Num(line, "DEBIT"), 52.63);
  EXPECT_DOUBLE_EQ(Num(line, "PURCHASE"), 20);
  EXPECT_EQ(Num(line, "OLENGTH"), 4);
  EXPECT_EQ(Text(line, "DESCRIPT"), "Kitchen");
  const double delref = Num(line, "DELREF");
  EXPECT_GT(delref, 0);

  auto* services = ServicesPage(*d);
  ASSERT_NE(services, nullptr);
  EXPECT_FALSE(services->services().eof());
  EXPECT_EQ(Num(services->services(), "DELREF"), delref);
  // The delete asks first, and this makes the answer yes. It stays in force for the line's own
  // delete further down.
  sink_.answer = true;
  // Deleting the service also works the line's totals out again: the services fall from 12.50 to
  // 0, the debit from 52.63 to the bare nett of 40.13, and the OLENGTH that came from the service
  // goes back to 0.
  services->DELETERECORD();
  // The seek loads the row again, because the values held from before the delete would still show
  // the old totals.
  ASSERT_TRUE(line.seek(Value(7.0)));
  EXPECT_DOUBLE_EQ(Num(line, "SERVICES"), 0);
  EXPECT_DOUBLE_EQ(Num(line, "DEBIT"), 40.13);
  EXPECT_EQ(Num(line, "OLENGTH"), 0);
  d->close();
  QApplication::processEvents();

  items->items().goTop();
  ASSERT_FALSE(items->items().eof());
  EXPECT_EQ(items->items().SHOWSTOCK(), "6.00mm CLEAR FLOAT");
  EXPECT_EQ(items->items().SIZESTRING(), "1000 x 500");
  items->DELETERECORD();
  didodevo::JOBITEM after;
  (void)after.setOrder(0);
  int left = 0;
  // Deleted rows can stay in the table, so the number of records proves nothing. Only rows not
  // marked deleted are counted, and the line just removed was the only one.
  for (bool more = after.goTop(); more && !after.eof(); more = after.skip(1)) left += after.table().deleted() ? 0 : 1;
  EXPECT_EQ(left, 0);
}

// A contract line's window with a dialog of its own open waits for it: its
// saves neither write nor close it underneath.
TEST_F(ContractWindows, AContractLineWithADialogOfItsOwnOpenRefusesItsSaves) {
  CONTRACTITEMDETAILS* opened = NewLine();
  ASSERT_NE(opened, nullptr);
  QPointer<CONTRACTITEMDETAILS> d(opened);
  JOBPRODFORM* f = d->form();
  ASSERT_NE(f, nullptr);
  f->ChooseStock(11);
  Type(*f, f->MPIECES, 2);
  Type(*f, f->MLENGTH, 1000);
  Type(*f, f->MWIDTH, 500);
  bool ran = false;
  // exec below blocks until the dialog closes, so the checks are queued beforehand and run inside
  // the dialog's own event loop. With the window as context object they would not run if it were
  // destroyed first.
  QTimer::singleShot(0, d, [&] {
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    // Four ways to save are tried: the button's click, Save and Exit, Save and Add, and Apply.
    // None of them may write or close while the dialog is open.
    d->saveExitButton()->click();
    d->SAVEEXITBUTTON();
    d->SAVEADDBUTTON();
    EXPECT_FALSE(d->ApplyButton());
    // Deferred deletes are sent at once, so a window that had scheduled its own deletion would
    // already be gone when the next check looks at it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d && d->isVisible()) << "the window waits for its dialog";
    ran = true;
    // Closing the dialog ends exec and lets the test go on. Without it the test would wait for
    // ever.
    QApplication::activeModalWidget()->close();
  });
  // The parent is the line's form, which makes this a dialog of that window and so one the window
  // has to wait for.
  auto* child = new QDialog(f);  // goes with the window
  child->exec();
  // An ASSERT inside the lambda leaves only the lambda. This flag, set near its end, shows that
  // the checks were reached and not cut short.
  EXPECT_TRUE(ran);
  EXPECT_TRUE(d);
}

TEST_F(ContractWindows, TheStatisticsCalculationWritesTheContractsTotalsAndTheBandShowsThem) {
  Add<didodevo::JOB>({{"JOBREF", 7.0}, {"CLIENTREF", 42.0}, {"CREDIT", 10.0}});
  Add<didodevo::INVOICE>({{"ORDER", 90.0}, {"CLIENTREF", 42.0}, {"JOBREF", 7.0}});
  Add<didodevo::DELIVERY>({{"ORDER", 90.0}, {"JOBREF", 7.0}, {"PIECES", 1.0}, {"METRES", 1.0}, {"DEBIT", 30.0}});
  // A deposit of 10.00 on the order, not yet invoiced: the contract owes -10.00.
  Add<didodevo::DELIVERY>({{"ORDER", 90.0}, {"JOBREF", 7.0}, {"PAYREF", 1.0}, {"CREDIT", 10.0}});
  // The line's 2.0 m2 are estimated at the average rate of what was ordered, 30.00 over 1.0 m2, so
  // the estimate is 2.0 x 30 = 60.00 and not the line's own debit of 90.00.
  Add<didodevo::JOBITEM>({{"JOBREF", 7.0}, {"PIECES", 4.0}, {"METRES", 2.0}, {"DEBIT", 90.0}, {"COST", 45.0}});
  CLIENTCONTRACT* page = ContractsPage();
  ASSERT_NE(page, nullptr);
  QPointer<JOBDETAILS> w = page->DISPLAYTAB(false, kContractStatistics);
  ASSERT_TRUE(w);
  auto* stats = qobject_cast<CONTRACTSTATS*>(w->pageOfId(kContractStatistics));
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->grid()->rowCount(), 0) << "nothing is worked out on opening";
  // The calculation runs only on this call. It fills the page's rows, updates the band of the
  // window and writes the totals to the contract, and the three are checked in turn.
  w->CALCULATEBUTTON();
  ASSERT_EQ(stats->statistics().rows.size(), 1u);
  EXPECT_EQ(stats->statistics().rows[0].stock, "Non Stock Item");
  EXPECT_DOUBLE_EQ(stats->statistics().rows[0].rate, 30) << "the ordered average rate";
  EXPECT_EQ(w->MESTIMATE->text(), "60.00");
  EXPECT_EQ(w->MPRODUCTION->text(), "30.00");
  EXPECT_EQ(w->MOUTSTANDING->text(), "30.00");
  EXPECT_EQ(w->MBAL->text(), "-10.00");
  didodevo::JOBLOOKUP jobs;
  ASSERT_TRUE(jobs.seek(Value(7.0)));
  EXPECT_DOUBLE_EQ(Num(jobs, "ESTIMATE"), 60);
  // There is one stock row, so the totals stand directly below it in row 1.
  EXPECT_EQ(stats->grid()->item(1, 1)->text(), "Totals");
  // Typing a sell rate of 0 takes the row's estimated value, nothing else.
  ASSERT_TRUE(stats->grid()->item(0, 6)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(stats->grid()->item(0, 7)->flags() & Qt::ItemIsEditable) << "only the rates are typed over";
  const double profit = stats->statistics().rows[0].profitE;
  // Setting the cell's text raises the same change signal as an edit by hand. The estimated value
  // becomes 2.0 x 0 = 0, while the profit keeps the figure remembered above.
  stats->grid()->item(0, 6)->setText("0");
  EXPECT_DOUBLE_EQ(stats->statistics().rows[0].valE, 0);
  EXPECT_DOUBLE_EQ(stats->statistics().rows[0].profitE, profit);
  EXPECT_EQ(stats->grid()->item(0, 7)->text(), "0.00");
  ASSERT_TRUE(jobs.seek(Value(7.0)));
  EXPECT_DOUBLE_EQ(Num(jobs, "ESTIMATE"), 60) << "the contract keeps the calculated totals";
}

TEST_F(ContractWindows, TheOrdersPageAddsAnOrderOfTheContractAfterTheCreditCheckAndTakesOrdersOut) {
  // The contract starts with the 25.00 payment of order 90 already in its credit and balance.
  // Taking that order out must bring both back to zero, which the last two checks look for.
  Add<didodevo::JOB>({{"JOBREF", 7.0}, {"CLIENTREF", 42.0}, {"CREDIT", 25.0}, {"BAL", -25.0}});
  Add<didodevo::INVOICE>({{"ORDER", 90.0}, {"CLIENTREF", 42.0}, {"JOBREF", 7.0}, {"PAID", 25.0}});
  Add<didodevo::DELIVERY>({{"ORDER", 90.0}, {"JOBREF", 7.0}, {"PIECES", 1.0}});
  Add<didodevo::DELIVERY>({{"ORDER", 90.0}, {"JOBREF", 7.0}, {"PAYREF", 1.0}, {"CREDIT", 25.0}});
  // An order of the same client but of contract 8. It would be listed if the page went by client
  // and not by contract.
  Add<didodevo::INVOICE>({{"ORDER", 91.0}, {"CLIENTREF", 42.0}, {"JOBREF", 8.0}});
  CLIENTCONTRACT* page = ContractsPage();
  ASSERT_NE(page, nullptr);
  QPointer<JOBDETAILS> w = page->DISPLAYTAB(false, kContractOrders);
  ASSERT_TRUE(w);
  auto* orders = qobject_cast<JOBORDERS*>(w->pageOfId(kContractOrders));
  ASSERT_NE(orders, nullptr);
  std::vector<double> listed;
  for (bool more = orders->orders().goTop(); more && !orders->orders().eof(); more = orders->orders().skip(1))
    listed.push_back(Num(orders->orders(), "ORDER"));
  EXPECT_EQ(listed, std::vector<double>{90}) << "only the contract's orders";

  // Remembered so that the contract's window can be made active again after the order window has
  // opened and closed.
  QMdiSubWindow* before = Shell().mdiArea()->activeSubWindow();
  orders->ADDRECORD();
  auto* added = qobject_cast<didodevo::orders::ORDERDETAILS*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(added, nullptr);
  ASSERT_TRUE(added->ApplyButton());
  didodevo::INVOICE all;
  ASSERT_TRUE(all.setOrder("IORDER"));
  (void)all.goBottom();
  EXPECT_EQ(Num(all, "JOBREF"), 7) << "the new order carries the contract's number";
  EXPECT_EQ(Num(all, "CLIENTREF"), 42);
  added->close();
  QApplication::processEvents();

  {
    // The limit is changed through a table of its own, as from another workstation, and committed.
    // The contract window still holds the client as loaded earlier, so its client row is read
    // again right after this block.
    didodevo::CLIENT c;  // on stop credit: the check refuses, nothing opens
    ASSERT_TRUE(c.goTop());
    ASSERT_TRUE(c.table().lockRecord());
    ASSERT_TRUE(c.fieldPut("LIMIT", Value(-1.0)));
    ASSERT_TRUE(c.table().commit().ok());
    c.table().unlock();
  }
  (void)w->client().goTo(w->client().recNo());
  Shell().mdiArea()->setActiveSubWindow(before);
  QMdiSubWindow* active = Shell().mdiArea()->activeSubWindow();
  orders->ADDRECORD();
  EXPECT_EQ(Shell().mdiArea()->activeSubWindow(), active) << "no order window after a refused credit check";

  didodevo::INVOICE& listedOrders = orders->orders();
  // The page now lists the new order as well. The loop moves it to order 90, since the delete acts
  // on the row the page stands on.
  for (bool more = listedOrders.goTop(); more && !listedOrders.eof() && Num(listedOrders, "ORDER") != 90;)
    more = listedOrders.skip(1);
  ASSERT_EQ(Num(listedOrders, "ORDER"), 90);
  sink_.answer = true;
  EXPECT_EQ(w->MCREDIT->text(), "25.00");
  // Takes the order out of the contract by clearing the contract number on its header and items;
  // the order itself stays on file. Its payment goes with it: the credit is 25.00 - 25.00 = 0 and
  // the balance -25.00 + 25.00 = 0.
  orders->DELETERECORD();
  // The seek loads the header again from file, as this table read its row before the change.
  ASSERT_TRUE(all.seek(Value(90.0)));
  EXPECT_EQ(Num(all, "JOBREF"), 0) << "the order stays, out of the contract";
  didodevo::DELIVERY item;
  ASSERT_TRUE(item.goTo(1));
  EXPECT_EQ(Num(item, "JOBREF"), 0);
  EXPECT_EQ(w->MCREDIT->text(), "0.00") << "its payment left the contract with it";
  EXPECT_EQ(w->MBAL->text(), "0.00");
}

TEST_F(ContractWindows, TheServiceListOfALineShowsOnlyItsServicesInStationOrder) {
  Add<didodevo::JOBITEM>({{"JOBREF", 7.0}, {"DELREF", 1234.0}, {"LENGTH", 1200.0}, {"WIDTH", 800.0}});
  Add<didodevo::DELSERVJ>({{"DELREF", 1234.0}, {"STATSEQ", 30.0}, {"COST", 3.0}});
  // The number 12345 begins with the digits of 1234. A filter that compared only the start of the
  // number would let this row in, and its cost of 9 would show in the list.
  Add<didodevo::DELSERVJ>({{"DELREF", 12345.0}, {"STATSEQ", 10.0}, {"COST", 9.0}});
  // Written after the row with station 30 but due before it, so costs of 1 and then 3 show that
  // the list follows STATSEQ and not the order of writing.
  Add<didodevo::DELSERVJ>({{"DELREF", 1234.0}, {"STATSEQ", 10.0}, {"COST", 1.0}});
  didodevo::JOBITEMLIST items;
  ASSERT_TRUE(items.setOrder(0));
  // The list is built for the line that this table stands on, so the table has to be on its row
  // before the list is constructed.
  ASSERT_TRUE(items.goTop());
  JOBPRODSERVICELIST list(nullptr, items, nullptr, nullptr);
  std::vector<double> costs;
  for (bool more = list.services().goTop(); more && !list.services().eof(); more = list.services().skip(1))
    costs.push_back(Num(list.services(), "COST"));
  EXPECT_EQ(costs, (std::vector<double>{1, 3}));
}

TEST_F(ContractWindows, ImportOrdersPutsTheChosenOpenOrdersIntoTheContractWithTheirItems) {
  Add<didodevo::JOB>({{"JOBREF", 7.0}, {"CLIENTREF", 42.0}});
  // Neither order carries a contract number, which makes both of them open for import. Contract 7
  // belongs to the same client.
  Add<didodevo::INVOICE>({{"ORDER", 90.0}, {"CLIENTREF", 42.0}, {"INVDATE", Date::FromYmd(2026, 3, 1)}});
  Add<didodevo::INVOICE>({{"ORDER", 91.0}, {"CLIENTREF", 42.0}, {"INVDATE", Date::FromYmd(2026, 3, 2)}});
  Add<didodevo::DELIVERY>({{"ORDER", 90.0}, {"PIECES", 1.0}});
  Add<didodevo::DELIVERY>({{"ORDER", 91.0}, {"PIECES", 1.0}});
  didodevo::JOBLOOKUP contract;
  ASSERT_TRUE(contract.seek(Value(7.0)));
  CONTRACTORDERIMPORT dialog(nullptr, contract);
  EXPECT_EQ(dialog.windowTitle(), "Contract Order Import");
  ASSERT_EQ(dialog.ORDERBOX->count(), 2);
  dialog.ORDERBOX->item(0)->setSelected(true);  // order 90
  // The import asks first. With the answer no the order stays out, but it also stays selected, so
  // the later calls need no new choice.
  sink_.answer = false;
  dialog.IMPORTBUTTON();
  EXPECT_EQ(dialog.imported(), 0) << "declined: nothing changes";
  sink_.answer = true;
  {
    didodevo::DELIVERY other;  // an item of the order is held elsewhere
    // Record 1 is the item of order 90, since the items were added in that order. Holding it makes
    // the import fail after the user has already agreed.
    ASSERT_TRUE(other.goTo(1));
    ASSERT_TRUE(other.table().lockRecord());
    dialog.IMPORTBUTTON();
    other.table().unlock();
  }
  EXPECT_EQ(dialog.imported(), 0);
  didodevo::INVOICE orders;
  ASSERT_TRUE(orders.setOrder("IORDER"));
  ASSERT_TRUE(orders.seek(Value(90.0)));
  // An order goes in with its header and items together or not at all. A header already moved
  // would leave the contract with an order whose item does not belong to it.
  EXPECT_EQ(Num(orders, "JOBREF"), 0) << "the header stays out with its held item";
  // The third call finds the item free and imports the same selection. The count goes to 1 for the
  // order, not for its items.
  dialog.IMPORTBUTTON();
  EXPECT_EQ(dialog.imported(), 1);
  ASSERT_TRUE(orders.seek(Value(90.0)));
  EXPECT_EQ(Num(orders, "JOBREF"), 7);
  didodevo::DELIVERY items;
  ASSERT_TRUE(items.goTo(1));
  EXPECT_EQ(Num(items, "JOBREF"), 7);
  // Record 2 is the item of order 91, which was listed in the dialog but not selected.
  ASSERT_TRUE(items.goTo(2));
  EXPECT_EQ(Num(items, "JOBREF"), 0) << "an order not chosen stays out";
}

TEST_F(ContractWindows, EachCostingTakesNoMoreThanItsColumnHoldsAndItsLargestIsSaved) {
  Add<didodevo::JOB>({{"JOBREF", 7.0}, {"CLIENTREF", 42.0}});
  CLIENTCONTRACT* page = ContractsPage();
  ASSERT_NE(page, nullptr);
  QPointer<JOBDETAILS> w = page->DISPLAYTAB(false, kContractCostings);
  ASSERT_TRUE(w);
  auto* cost = qobject_cast<JOBCOST*>(w->pageOfId(kContractCostings));
  ASSERT_NE(cost, nullptr);
  // Each row pairs an edit with its column and the largest amount that column can hold. The limits
  // differ, so the edits cannot share one maximum.
  const struct {
    quil::quillet* edit;
    const char* column;
    double largest;
  } cases[] = {{cost->MSITEALLOW, "SITEALLOW", 9999.99},
               {cost->MHOURS, "HOURS", 999999.99},
               {cost->MJOBPRICE, "JOBPRICE", 999999999.99},
               {cost->MRETENTION, "RETENTION", 999999999.99},
               {cost->MBAL, "BAL", 999999999.99}};
  didodevo::JOB jobs;
  for (const auto& c : cases) {
    // Well past the column: 9999.99 x 10 + 9 is 100008.90 for SITEALLOW. What the edit keeps of it
    // is left open; the check only asks that it fits.
    c.edit->setValue(Value(c.largest * 10 + 9));
    w->ButtonEnable();
    sink_.boxes.clear();
    // The edit takes no more than its column holds, so the save never overflows.
    ASSERT_TRUE(w->ApplyButton()) << c.column;
    ASSERT_TRUE(jobs.goTo(1));
    EXPECT_LE(Num(jobs, c.column), c.largest) << c.column;
    // The largest amount itself has to come through unchanged, so a limit set one digit too short
    // fails here although it passes the check above.
    c.edit->setValue(Value(c.largest));
    w->ButtonEnable();
    ASSERT_TRUE(w->ApplyButton()) << c.column;
    // The same table object serves all the rounds, so the row is loaded again after each save.
    ASSERT_TRUE(jobs.goTo(1));
    EXPECT_DOUBLE_EQ(Num(jobs, c.column), c.largest) << c.column;
  }
}

// The Files Attached page lists the contract's documents only, the Purchase
// Order Items page the purchase lines bought for the contract only, with the
// purchase-line columns; neither deletes.
TEST_F(ContractWindows, TheFilesAndPurchaseOrderItemsPagesListWhatBelongsToTheContract) {
  Add<didodevo::JOB>({{"JOBREF", 7.0}, {"CLIENTREF", 42.0}});
  Add<didodevo::JOB>({{"JOBREF", 8.0}, {"CLIENTREF", 42.0}});
  Add<didodevo::SCANNED>({{"CLIENTREF", 42.0}, {"JOBREF", 7.0}, {"DESCRIPT", std::string("Site plan")}});
  // The documents of contract 8 and of the client alone share the client number with contract 7.
  // They show that the list goes by contract.
  Add<didodevo::SCANNED>({{"CLIENTREF", 42.0}, {"JOBREF", 8.0}, {"DESCRIPT", std::string("Other contract")}});
  Add<didodevo::SCANNED>({{"CLIENTREF", 42.0}, {"DESCRIPT", std::string("The client's")}});
  Add<didodevo::PITEMS>({{"PREFNUM", 1.0}, {"JOBREF", 7.0}, {"QUANT", 3.0}, {"UNIT", 1.0}});
  Add<didodevo::PITEMS>({{"PREFNUM", 1.0}, {"JOBREF", 8.0}, {"QUANT", 4.0}});
  Add<didodevo::PITEMS>({{"PREFNUM", 2.0}, {"QUANT", 5.0}});
  Add<didodevo::PITEMS>({{"PREFNUM", 2.0}, {"JOBREF", 7.0}, {"QUANT", 6.0}});
  CLIENTCONTRACT* contracts = ContractsPage();
  ASSERT_NE(contracts, nullptr);
  // Client 42 has two contracts here, so the page is moved to contract 7 before its window opens;
  // DISPLAYTAB takes the current row.
  ASSERT_TRUE(contracts->Browser()->server()->goTop());
  while (Num(*contracts->Browser()->server(), "JOBREF") != 7) ASSERT_TRUE(contracts->Browser()->server()->skip(1));
  JOBDETAILS* w = contracts->DISPLAYTAB(false, kContractFiles);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->MJOB->text(), "7");
  // Reads one column of each row in the list's own order, numbers turned into text, so that one
  // helper serves the descriptions and the quantities. It leaves the list past its last row.
  const auto listed = [](xbase::DataServer& rows, const char* column) {
    std::vector<std::string> values;
    for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1)) {
      const Value v = rows.fieldGet(column);
      values.push_back(v.isText() ? runtime::Trim(v.text()) : runtime::NTrim(v.number()));
    }
    return values;
  };
  auto* files = qobject_cast<peldll::BrowseData*>(w->pageOfId(kContractFiles));
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->objectName(), "JOBSCAN");
  EXPECT_EQ(listed(*files->Browser()->server(), "DESCRIPT"), std::vector<std::string>{"Site plan"});

  w->ShowPage(kContractPurchases);
  auto* lines = qobject_cast<PURCHASEORDERITEMS*>(w->pageOfId(kContractPurchases));
  ASSERT_NE(lines, nullptr);
  // Quantity 4 belongs to contract 8 and 5 to no contract. The remaining 3 and 6 come from two
  // different purchase orders, so the page is not bound to one of those.
  EXPECT_EQ(listed(*lines->Browser()->server(), "QUANT"), (std::vector<std::string>{"3", "6"}));
  QStringList captions;
  // Open columns are counted from 1, so the loop includes openColumnCount itself.
  for (int i = 1; i <= lines->Browser()->openColumnCount(); ++i)
    captions << lines->Browser()->getOpenColumn(i)->caption();
  EXPECT_EQ(captions, (QStringList{"Quantity", "Stock", "Notes", "Units", "Length", "Width", "Ucost", "Nett",
                                   "Services", "GST", "Total", "Weight", "Container", "Received", "Order", "Metres",
                                   "C Of A", "Itemcode", "Delrefoe"}));
  // The helper above left the list past its end. The column works out its text from the current
  // row, so the first line, with its unit of 1, has to be current again.
  lines->Browser()->server()->goTop();
  EXPECT_EQ(lines->Browser()->getOpenColumn("SHOWUNITS")->value(*lines->Browser()->server()).text(), "Sheets");
  sink_.boxes.clear();
  // Checked through the listed quantities and not through a message: both lines must still be
  // there after the command.
  lines->DeleteRecord();
  EXPECT_EQ(listed(*lines->Browser()->server(), "QUANT"), (std::vector<std::string>{"3", "6"})) << "nothing deleted";
}

TEST_F(ContractWindows, Screenshots) {
  // Pictures are made only when this variable names a folder; otherwise the test counts as skipped
  // and not as failed.
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  // Fixed dates and amounts keep the picture the same from one day to the next.
  Add<didodevo::JOB>({{"JOBREF", 12.0},
                      {"CLIENTREF", 42.0},
                      {"JOBDATE", Date::FromYmd(2026, 11, 2)},
                      {"MEASDATE", Date::FromYmd(2026, 11, 9)},
                      {"STREET1", std::string("14 Harbour View Rd")},
                      {"SUBURB", std::string("Balmain")},
                      {"INVTO1", std::string("Harbour Glaziers")},
                      {"CUSTORDNO", std::string("HV-2211")},
                      {"QUOTE", std::string("Q1043")},
                      {"SITEPHONE", std::string("02 9555 0101")},
                      {"JOBPRICE", 18450.0},
                      {"ESTIMATE", 17980.0},
                      {"BOOKED", 6200.0},
                      {"DELIVER", 3100.0},
                      {"OUTSTAND", 8680.0},
                      {"DEBIT", 3100.0},
                      {"CREDIT", 2000.0},
                      {"BAL", 1100.0}});
  ASSERT_EQ(Shell().runCommand("CONTRACTLIST"), gui::Answered::kCreated);
  // The waits let the event loop lay out and paint the windows before the command and before the
  // picture is taken.
  QTest::qWait(200);
  ASSERT_EQ(Shell().runCommand("VIEWFORM"), gui::Answered::kWindow);
  QTest::qWait(300);
  Shell().grab().save(QDir(dir).filePath("contract-details.png"));
}

// The contract's Files Attached and Purchase Order Items pages from their
// Contracts menu lines.
TEST_F(ContractWindows, ScreenshotsOfTheFilesAndPurchasePages) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  Add<didodevo::JOB>({{"JOBREF", 12.0}, {"CLIENTREF", 42.0}, {"CUSTORDNO", std::string("HV-2211")}});
  Add<didodevo::SCANNED>({{"CLIENTREF", 42.0},
                          {"JOBREF", 12.0},
                          {"DESCRIPT", std::string("Site measure sheet")},
                          {"FILENAME", std::string("/srv/glass/attached/H/Harbour_42/2026/Nov/measure.pdf")},
                          {"SAVED", Date::FromYmd(2026, 11, 9)}});
  Add<didodevo::PITEMS>({{"PREFNUM", 31.0},
                         {"JOBREF", 12.0},
                         {"QUANT", 12.0},
                         {"UNIT", 1.0},
                         {"LENGTH", 2440.0},
                         {"WIDTH", 1830.0},
                         {"UCOST", 38.5},
                         {"CREDIT", 2063.0},
                         {"ITOTAL", 2269.3},
                         {"GSTCR", 206.3}});
  ASSERT_EQ(Shell().runCommand("CONTRACTLIST"), gui::Answered::kCreated);
  QTest::qWait(200);
  // Kept so that the list can be made active before each command, because each shot leaves its own
  // contract window in front.
  auto* list = Shell().mdiArea()->activeSubWindow();
  const struct {
    const char* symbol;
    const char* file;
  } shots[] = {{"CONTRACTFILES", "contract-files.png"}, {"CONTRACTPO", "contract-purchase-items.png"}};
  for (const auto& shot : shots) {
    Shell().mdiArea()->setActiveSubWindow(list);
    ASSERT_EQ(Shell().runCommand(shot.symbol), gui::Answered::kWindow) << shot.symbol;
    QTest::qWait(300);
    Shell().grab().save(QDir(dir).filePath(shot.file));
    Shell().mdiArea()->activeSubWindow()->close();
    QTest::qWait(100);
  }
}

// Made-up items on a contract line, each in its one save and to the cent.
// A manufactured stock: its line, then one line per component linked to
// it, each component with the services kept with its component row; the
// window goes on with the line itself. A made-up definition: the line
// takes the definition's stock, sizes and minimum per piece, and the
// services kept with the definition.
TEST_F(ContractWindows, AMadeUpItemOnAContractLineIsSavedWithItsComponentsAndTheirServices) {
  QPointer<CONTRACTITEMDETAILS> d = NewLine();
  ASSERT_TRUE(d);
  Add<didodevo::SERVICE>({{"SERVICEREF", 31.0}, {"TYPE", std::string("POLISH")}, {"PRICING", 1.0}});
  Add<didodevo::STOCK>(
      {{"PRODUCTREF", 50.0}, {"TYPE", 3.0}, {"PRODUCT", std::string("SHOWER KIT")}, {"PRODTYPE", 2.0}});
  // One kit takes two 900 x 600 panels of stock 11. The DELREF of 778 is the link to the service
  // kept with this component row, added next.
  Add<didodevo::CONSTRUC>({{"PRODUCTREF", 50.0},
                           {"P2REF", 11.0},
                           {"PIECES", 2.0},
                           {"LENGTH", 900.0},
                           {"WIDTH", 600.0},
                           {"PRODTYPE", 1.0},
                           {"DELREF", 778.0},
                           {"DESCRIPT", std::string("PANEL")}});
  Add<didodevo::DELSERVSTOCK>({{"DELREF", 778.0}, {"SERVICEREF", 31.0}, {"SERVCOST", 2.25}, {"UNITS", 1.0}});
  JOBPRODFORM* f = d->form();
  ASSERT_NE(f, nullptr);
  f->ChooseStockType(3);
  f->ChooseStock(50);
  Type(*f, f->MPIECES, 3);
  f->MDESCRIPT->setText("Ensuite");
  // Read just before the save, so the difference afterwards counts the numbers this one Apply
  // took: one for the kit and one for its component.
  const double counter = ItemCounter();
  ASSERT_TRUE(d->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  std::vector<Line> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(ItemCounter(), counter + 2) << "one number a line";
  EXPECT_DOUBLE_EQ(lines[0].product, 50);
  EXPECT_DOUBLE_EQ(lines[0].pieces, 3);
  EXPECT_FALSE(lines[0].component);
  EXPECT_DOUBLE_EQ(lines[1].product, 11);
  // Pieces multiply down to the component: 3 kits x 2 panels = 6. The service is priced on these 6
  // and not on the 3 kits, and with a debit equal to the services the component carries no nett of
  // its own.
  EXPECT_DOUBLE_EQ(lines[1].pieces, 6) << "2 panels a kit";
  EXPECT_TRUE(lines[1].component);
  EXPECT_DOUBLE_EQ(lines[1].delrefa, lines[0].delref);
  EXPECT_DOUBLE_EQ(lines[1].services, 13.5) << "2.25 x 1 unit x 6 panels";
  EXPECT_DOUBLE_EQ(lines[1].debit, 13.5);
  EXPECT_EQ(Tabs(*d), (QStringList{"Details", "Services"}));
  // The save also adds the component after the main line, so the window has to return to the line
  // the user entered; the checks below it read the same line.
  EXPECT_DOUBLE_EQ(Num(d->items(), "DELREF"), lines[0].delref) << "the window stays on the line, not its component";
  EXPECT_TRUE(d->ITEMTEXT->text().startsWith("3 Pieces of ")) << d->ITEMTEXT->text().toStdString();
  d->close();
  QApplication::processEvents();

  AddDoubleGlazedUnit();
  Add<didodevo::DELSERVSTOCK>({{"DELREF", 777.0}, {"SERVICEREF", 31.0}, {"SERVCOST", 4.5}, {"UNITS", 1.0}});
  // Contract 7 is found on file this time, so only a new line is started. The kit's two lines
  // stay, which makes the next one saved index 2.
  d = NewLine();
  ASSERT_TRUE(d);
  f = d->form();
  f->ChooseStockType(7);
  f->MPRODUCTREFO->setText("DOUBLE GLAZED UNIT");
  // The text, the reference and the focus handler together stand for picking the unit from its
  // list. The handler then reads the definition and puts stock 11 into the line's own stock box.
  f->MPRODUCTREFO->PRODUCTREF(20);
  f->EditFocusChange(f->MPRODUCTREFO);
  EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), 11);
  Type(*f, f->MPIECES, 4);
  Type(*f, f->MUNITCOST, 40.125);
  // The nett is 4 x 0.54 = 2.16 m2 x 40.13 = 86.6808, rounded to 86.68. It stands because the
  // minimum of 4 x 15.00 = 60.00 is lower.
  const double nett = f->Value(f->MNETT);
  EXPECT_DOUBLE_EQ(f->Value(f->MUNITCOST), 40.13) << "the rate is held to the cent";
  EXPECT_DOUBLE_EQ(nett, 86.68) << "2.16 m2 at 40.13, above 4 pieces at the minimum of 15.00";
  ASSERT_TRUE(d->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_DOUBLE_EQ(lines[2].product, 11);
  EXPECT_DOUBLE_EQ(lines[2].nett, 86.68);
  EXPECT_DOUBLE_EQ(lines[2].services, 18) << "the definition's service: 4.50 x 1 unit x 4 pieces";
  // The nett of 86.68 and the services of 18.00 make 104.68.
  EXPECT_DOUBLE_EQ(lines[2].debit, 104.68);
}

// A template stock on a contract line: the lines its dialog leaves are
// saved at once, each priced to the cent, and the window closes; with no
// lines nothing is saved and the window stays.
TEST_F(ContractWindows, ATemplateOnAContractLineSavesTheLinesOfItsDialogAtOnce) {
  QPointer<CONTRACTITEMDETAILS> d = NewLine();
  ASSERT_TRUE(d);
  Add<didodevo::STOCK>({{"PRODUCTREF", 21.0},
                        {"TYPE", 6.0},
                        {"PRODUCT", std::string("SHOWER SCREEN")},
                        {"LUSETEMP", true},
                        {"PRODTYPE", 2.0}});
  std::vector<didodevo::orders::PanelLine> given;
  // The template dialog is replaced by a function that hands back whatever `given` holds at that
  // moment. It captures `given` by reference, so the test can change the answer between two
  // choices.
  didodevo::orders::SetTemplateDialog([&](didodevo::orders::ORDERITEMFORM&, int ref) {
    EXPECT_EQ(ref, 21);
    return given;
  });
  const auto line = [](double pieces, double length, double width, double rate, bool component) {
    // A panel line is a row of values addressed by position. Those not set here stay numeric 0.
    didodevo::orders::PanelLine l(23, Value(0.0));
    l[0] = Value(1.0);
    l[1] = Value(11.0);
    l[2] = Value(pieces);
    l[3] = Value(length);
    l[4] = Value(width);
    l[5] = Value(rate);
    l[11] = Value(component);
    l[17] = Value(1.0);
    l[19] = Value(std::string("PANEL"));
    return l;
  };
  JOBPRODFORM* f = d->form();
  ASSERT_NE(f, nullptr);
  // The later checks ask whether the window is visible, so it has to be on screen before the first
  // choice.
  d->show();
  const auto choose = [f] {
    f->ChooseStockType(6);
    Type(*f, f->MPIECES, 1);
    f->MPRODUCTREFO->setText("SHOWER SCREEN");
    f->MPRODUCTREFO->PRODUCTREF(21);
    f->EditFocusChange(f->MPRODUCTREFO);
  };
  // The dialog gives back no lines, because `given` is still empty. The window must then stay open
  // with nothing written.
  choose();
  EXPECT_TRUE(Lines().empty()) << "given up: nothing saved";
  EXPECT_TRUE(d && d->isVisible());
  // The areas are 2 x 1.0 x 0.5 = 1.0 m2 and 0.8 x 0.4 = 0.32 m2, which give 40.13 and 0.32 x
  // 62.50 = 20.00. The second line is marked as a component and must point to the first.
  given = {line(2, 1000, 500, 40.125, false), line(1, 800, 400, 62.5, true)};
  choose();
  // Lets the window finish closing before its visibility is checked.
  QApplication::processEvents();
  const std::vector<Line> lines = Lines();
  ASSERT_EQ(lines.size(), 2u) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  EXPECT_DOUBLE_EQ(lines[0].nett, 40.13) << "1.0 m2 at 40.125";
  EXPECT_DOUBLE_EQ(lines[1].nett, 20.0) << "0.32 m2 at 62.50";
  EXPECT_DOUBLE_EQ(lines[1].delrefa, lines[0].delref);
  EXPECT_FALSE(d && d->isVisible()) << "the window closes once the lines are saved";
  // The function set above refers to a local variable of this test and must not stay in place once
  // the test has ended.
  didodevo::orders::SetTemplateDialog({});
}

// A contract held elsewhere: Apply saves no line, takes no number, and the
// window keeps everything typed and listed; once free the same entry saves.
// A saved line open in its window while another workstation saves a field
// of it: its description saved on both sides is refused in words with the
// typing kept and nothing written (a second Apply writes the user's); a
// field only the other saved stays theirs beside the user's description;
// the same when the window is refilled from the line over the typing.
TEST_F(ContractWindows, ALineSavedOverAnotherWorkstationsChangeIsRefusedOrKeepsTheirs) {
  // One kind of clash between two saves: which column the other workstation writes, and whether
  // the user's own save must then be refused.
  struct Case {
    const char* name;
    const char* column;  // the column the other workstation saves
    const char* theirs;
    bool refused;
  };
  const Case cases[] = {
      {"the description on both sides", "DESCRIPT", "CITEM-B", true},
      {"their department beside the user's description", "DEPARTMT", "QZ", false},
  };
  for (const Case& c : cases) {
    // Each case runs without and with a refill of the window, four rounds in all, and each round
    // works on a new line of its own.
    for (const bool refill : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (refill ? ", the window refilled from the line" : ""));
      QPointer<CONTRACTITEMDETAILS> d = NewLine();
      ASSERT_TRUE(d);
      JOBPRODFORM* f = d->form();
      TypeTwoSheets(*f);
      f->MDESCRIPT->setText("CITEM-0");
      ASSERT_TRUE(d->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
      ASSERT_FALSE(d->ACTION) << "the window edits the line it saved";
      // The line just saved is the last one written, so back() finds it although lines of earlier
      // rounds are still on file.
      const double delref = Lines().back().delref;
      // Opens the table anew for each question, so the answer is what is on file and not a row
      // loaded before the other workstation's save.
      const auto stored = [delref](const char* column) {
        didodevo::JOBITEM t;
        EXPECT_TRUE(t.setOrder("DELREF") && t.seek(Value(delref)));
        return runtime::Trim(t.fieldGet(column).text());
      };
      {
        didodevo::JOBITEM other;  // another workstation
        ASSERT_TRUE(other.setOrder("DELREF") && other.seek(Value(delref)));
        // The other save runs through the record editor to its commit while the window stays open
        // on the values it loaded earlier.
        pel2dll::RecordEdit edit(other, pel2dll::EditMode::kLock);
        ASSERT_TRUE(edit && edit.put(c.column, Value(std::string(c.theirs))));
        ASSERT_TRUE(edit.commit(0));
      }
      f->MDESCRIPT->setFocus();
      // The old text is selected, so the keys replace it. The change counts as the user's typing,
      // which the refill must not overwrite.
      f->MDESCRIPT->selectAll();
      QTest::keyClicks(f->MDESCRIPT, "CITEM-A");
      // What a list's reload of the lines tells the window: the typing stays.
      if (refill) d->Notify(xbase::kNotifyRecordChange);
      EXPECT_EQ(f->MDESCRIPT->text(), "CITEM-A");
      sink_.boxes.clear();
      // A refusal comes only when both sides changed the same column. It must name the field,
      // leave the other text on file and keep the typing.
      if (c.refused) {
        EXPECT_FALSE(d->ApplyButton());
        ASSERT_FALSE(sink_.boxes.empty()) << "told";
        EXPECT_EQ(sink_.boxes.back().text, pel3dll::ChangedElsewhereText("Item Description"));
        EXPECT_EQ(stored("DESCRIPT"), c.theirs) << "nothing written";
        EXPECT_EQ(f->MDESCRIPT->text(), "CITEM-A") << "the typing kept";
        sink_.boxes.clear();
      }
      // In the refused case this is the second Apply, which writes the user's text over the other
      // one. In the other case it is the first and must succeed without a message.
      EXPECT_TRUE(d->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
      EXPECT_EQ(stored("DESCRIPT"), "CITEM-A") << "the user's";
      if (!c.refused) {
        EXPECT_EQ(stored(c.column), c.theirs) << "and theirs";
      }
      // The window is closed so that the next round starts from a window and a line of its own.
      d->close();
      QApplication::processEvents();
    }
  }
}

TEST_F(ContractWindows, AHeldContractSavesNoLineAndKeepsWhatWasTyped) {
  QPointer<CONTRACTITEMDETAILS> d = NewLine();
  ASSERT_TRUE(d);
  Add<didodevo::SERVICE>({{"SERVICEREF", 31.0}, {"TYPE", std::string("POLISH")}, {"PRICING", 1.0}});
  JOBPRODFORM* f = d->form();
  TypeTwoSheets(*f);
  Type(*f, f->MUNITCOST, 40);
  f->MDESCRIPT->setText("Lounge");
  // The row gives rate and units but sets no cost. The 10.00 expected at the end therefore has to
  // be worked out from the pieces: 5.00 x 1 x 2.
  didodevo::pricing::ServiceBufferRow polish;
  polish.serviceRef = 31;
  polish.servCost = 5;
  polish.units = 1;
  f->serviceBuffer().push_back(polish);
  const double counter = ItemCounter();
  didodevo::JOB other;
  ASSERT_TRUE(other.setOrder("JOBREF") && other.seek(Value(7.0)));
  // The lock is on the contract and not on a line, since there is no line yet. Saving a line
  // depends on the contract's row, because its lock is enough to refuse it.
  ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
  sink_.boxes.clear();
  EXPECT_FALSE(d->ApplyButton());
  // Tried while the contract is still held. Save and Exit must notice the refusal and not close
  // the window over unsaved entries.
  d->SAVEEXITBUTTON();
  (void)pel3dll::ReleaseTable(other, 0);
  QApplication::processEvents();
  ASSERT_TRUE(d && d->isVisible()) << "a refused Save and Exit keeps the window";
  EXPECT_FALSE(sink_.boxes.empty()) << "the refusal is told";
  EXPECT_TRUE(Lines().empty());
  // A refused save that had already taken a number would leave a gap in the numbering.
  EXPECT_EQ(ItemCounter(), counter);
  EXPECT_EQ(Tabs(*d), QStringList{"Details"});
  EXPECT_EQ(f->Value(f->MPIECES), 2);
  EXPECT_EQ(f->Value(f->MLENGTH), 1000);
  EXPECT_EQ(f->MDESCRIPT->text(), "Lounge");
  EXPECT_EQ(f->serviceBuffer().size(), 1u) << "the listed service stays";
  // Nothing is entered again before this Apply. The line gets 1.0 m2 x 40 = 40.00, services of
  // 10.00 and a debit of 50.00.
  ASSERT_TRUE(d->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  const std::vector<Line> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].nett, 40);
  EXPECT_DOUBLE_EQ(lines[0].services, 10) << "5.00 x 1 unit x 2 pieces";
  EXPECT_DOUBLE_EQ(lines[0].debit, 50);
}

// The service form holds the line's records in tables of its own: the
// line's window closed while the form is open, the form still saves onto
// its line.
TEST_F(ContractWindows, AServiceFormSavesOntoItsLineAfterTheLinesWindowClosed) {
  Add<didodevo::SERVICE>({{"SERVICEREF", 31.0}, {"TYPE", std::string("POLISH")}, {"PRICING", 1.0}});
  QPointer<CONTRACTITEMDETAILS> d;
  JOBPRODSERVICELIST* page = nullptr;
  // The line is stored with a nett of 40.13, which is the base of the total checked at the end.
  ASSERT_NO_FATAL_FAILURE(SavedLineOnItsServices(40.125, d, page));
  QPointer<SERVICELINKFORMJOB> add = page->Open(true);
  ASSERT_TRUE(add);
  d->CancelButton();
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    // Outside a running event loop, processEvents does not carry out deferred deletes, so they are
    // sent by name. The line's window must really be gone before the form is used, or the test
    // would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ASSERT_FALSE(d);
  ASSERT_TRUE(add) << "the form stays open";
  add->ChooseService(31);
  add->mSERVCOST->setValue(Value(6.26));
  add->mUNITS->setValue(Value(1.0));
  // Called by hand because values set from code cause no focus change; it works out the cost of
  // the service from rate, units and pieces.
  add->LeaveUnits();
  ASSERT_TRUE(add->SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  const std::vector<Line> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The service is 6.26 x 1 x 2 = 12.52 and the line's debit 40.13 + 12.52 = 52.65, both written
  // although the line's window no longer exists.
  EXPECT_DOUBLE_EQ(lines[0].services, 12.52);
  EXPECT_DOUBLE_EQ(lines[0].debit, 52.65);
  // The form may have gone after its save. The guarded pointer is then null and there is nothing
  // left to close.
  if (add) add->close();
}

// The line's Services page: Add opens the contract's service form, whose
// save writes the service and the line's totals; Details changes a stored
// service the same way; with the contract held elsewhere nothing changes
// and the form stays.
TEST_F(ContractWindows, TheServicesPageAddsAndChangesAStoredServiceOfTheLine) {
  Add<didodevo::SERVICE>({{"SERVICEREF", 31.0}, {"TYPE", std::string("POLISH")}, {"PRICING", 1.0}});
  QPointer<CONTRACTITEMDETAILS> d;
  JOBPRODSERVICELIST* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(SavedLineOnItsServices(40.125, d, page));
  EXPECT_TRUE(page->services().eof());
  // Enters a rate and units as a user would, then runs the handler for leaving the units, which
  // works out the cost the checks read.
  const auto priced = [](SERVICELINKFORMJOB& form, double rate, double units) {
    form.mSERVCOST->setValue(Value(rate));
    form.mUNITS->setValue(Value(units));
    form.LeaveUnits();
  };

  QPointer<SERVICELINKFORMJOB> add = page->Open(true);
  ASSERT_TRUE(add);
  EXPECT_EQ(add->windowTitle(), "Services");
  EXPECT_EQ(add->itemText->text(), "2 Pieces - 1000 x 500");
  add->ChooseService(31);
  // The rate is rounded before it is multiplied: 6.255 becomes 6.26 and then 12.52. Rounding only
  // the product would give 12.51.
  priced(*add, 6.255, 1);
  EXPECT_DOUBLE_EQ(add->mSERVCOST->value().number(), 6.26) << "the rate is held to the cent";
  EXPECT_DOUBLE_EQ(add->mCOST->value().number(), 12.52) << "6.26 x 1 unit x 2 pieces";
  ASSERT_TRUE(add->SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  QApplication::processEvents();
  std::vector<Line> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].services, 12.52);
  EXPECT_DOUBLE_EQ(lines[0].debit, 52.65);
  // The page has to reload its list after the save and stand on the new row, because the Details
  // form opened next works on that row.
  ASSERT_FALSE(page->services().eof()) << "the page lists the new service";
  EXPECT_DOUBLE_EQ(Num(page->services(), "DELREF"), lines[0].delref);
  EXPECT_DOUBLE_EQ(Num(page->services(), "COST"), 12.52);

  QPointer<SERVICELINKFORMJOB> edit = page->Open(false);
  ASSERT_TRUE(edit);
  EXPECT_DOUBLE_EQ(edit->mCOST->value().number(), 12.52) << "the form opens on the stored service";
  // Three units instead of one: 6.26 x 3 x 2 = 37.56, which brings the line's debit to 40.13 +
  // 37.56 = 77.69.
  priced(*edit, 6.26, 3);
  EXPECT_DOUBLE_EQ(edit->mCOST->value().number(), 37.56);
  didodevo::JOB other;
  ASSERT_TRUE(other.setOrder("JOBREF") && other.seek(Value(7.0)));
  // The form is already open when the contract becomes held, so the refusal has to come at the
  // save and not when the form is opened.
  ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
  EXPECT_FALSE(edit->SaveButton()) << "the contract is held elsewhere";
  (void)pel3dll::ReleaseTable(other, 0);
  EXPECT_TRUE(edit && edit->isVisible());
  lines = Lines();
  EXPECT_DOUBLE_EQ(lines[0].services, 12.52) << "nothing changed";
  ASSERT_TRUE(edit->SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  QApplication::processEvents();
  lines = Lines();
  EXPECT_DOUBLE_EQ(lines[0].services, 37.56);
  EXPECT_DOUBLE_EQ(lines[0].debit, 77.69);
  didodevo::DELSERVJ stored;
  (void)stored.setOrder(0);
  int count = 0;
  for (bool more = stored.goTop(); more && !stored.eof(); more = stored.skip(1))
    count += stored.table().deleted() ? 0 : 1;
  // A save that added a row instead of changing the stored one would give 2 here, while the
  // service's own form would look the same.
  EXPECT_EQ(count, 1) << "changed, not added";
}

// A service added on a line's Services page after another workstation
// deleted the line is refused in words: no service row is written.
TEST_F(ContractWindows, AServiceAddedOnALineDeletedElsewhereIsRefusedInWords) {
  Add<didodevo::SERVICE>({{"SERVICEREF", 31.0}, {"TYPE", std::string("POLISH")}, {"PRICING", 1.0}});
  QPointer<CONTRACTITEMDETAILS> d;
  JOBPRODSERVICELIST* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(SavedLineOnItsServices(40, d, page));
  std::vector<Line> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  {
    // Another workstation deletes the line, as the Items page deletes it.
    didodevo::JOBITEMLIST other;
    (void)other.setOrder(0);
    // Record numbers start at 1, so 0 means the line was not found, and the check after the loop
    // stops the test before the delete.
    uint32_t rec = 0;
    for (bool more = other.goTop(); more && !other.eof(); more = other.skip(1))
      if (Num(other, "DELREF") == lines[0].delref) rec = other.recNo();
    ASSERT_NE(rec, 0u);
    didodevo::DELSERVJ services;
    pel2dll::ScopedChange change;
    // The line and its services are deleted within one change, and the change counts only once
    // commit has succeeded.
    ASSERT_TRUE(DeleteContractItem(change, other, rec, services));
    ASSERT_TRUE(change.commit());
  }
  // The page still stands on the line it loaded, so the form opens as usual. The missing line is
  // noticed when the form saves.
  QPointer<SERVICELINKFORMJOB> add = page->Open(true);
  ASSERT_TRUE(add);
  add->ChooseService(31);
  add->mSERVCOST->setValue(Value(6.0));
  add->mUNITS->setValue(Value(1.0));
  add->LeaveUnits();
  sink_.boxes.clear();
  EXPECT_FALSE(add->SaveButton());
  const std::string told =
      "Item " + runtime::NTrim(lines[0].delref) + " Was Deleted By Another Workstation - Nothing Saved";
  // The message must come exactly once: a silent refusal gives 0, and a report from two places
  // gives 2.
  EXPECT_EQ(std::ranges::count(sink_.texts(), told), 1);
  didodevo::DELSERVJ stored;
  (void)stored.setOrder(0);
  // Rows marked deleted are allowed, and an empty table passes as well. Only a live service row
  // would be one left without its line.
  for (bool more = stored.goTop(); more && !stored.eof(); more = stored.skip(1))
    EXPECT_TRUE(stored.table().deleted()) << "no service row";
  if (add) add->close();
  d->CancelButton();
}

// The contract's service form and a made-up item's line, opened on their
// real paths.
TEST_F(ContractWindows, ScreenshotsOfTheServiceFormAndAMadeUpItem) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  Add<didodevo::SERVICE>({{"SERVICEREF", 31.0}, {"TYPE", std::string("FLAT POLISH")}, {"PRICING", 1.0}});
  AddDoubleGlazedUnit();
  // The screen itself on a real display, so a dialog over the shell shows.
  const auto grab = [&](const char* name) {
    // The window is given time to settle before each picture, so that no half-drawn state is
    // saved.
    shelltest::Settle();
    EXPECT_TRUE(shelltest::ShellPicture(Shell()).save(QDir(dir).filePath(name), "PNG"));
  };
  Shell().move(0, 0);
  {
    QPointer<CONTRACTITEMDETAILS> d = NewLine();
    ASSERT_TRUE(d);
    JOBPRODFORM* f = d->form();
    f->ChooseStockType(7);
    f->MPRODUCTREFO->setText("DOUBLE GLAZED UNIT");
    f->MPRODUCTREFO->PRODUCTREF(20);
    f->EditFocusChange(f->MPRODUCTREFO);
    Type(*f, f->MPIECES, 4);
    Type(*f, f->MUNITCOST, 40.13);
    f->MDESCRIPT->setText("Bedroom 2");
    // The entries were set from code, so the buttons are enabled by hand to show in the picture as
    // they do after typing.
    d->ButtonEnable();
    grab("contract-made-up-item.png");
    ASSERT_TRUE(d->ApplyButton());
    d->close();
  }
  QPointer<CONTRACTITEMDETAILS> d;
  JOBPRODSERVICELIST* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(SavedLineOnItsServices(40, d, page));
  // kPage means that the page answered and neither its window nor the shell, so Add here opens a
  // service and not a new line.
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kPage) << "the Services page answers Add";
  QTest::qWait(300);
  // The form is looked for first as the active modal window. If it is not that, the visible
  // top-level windows are searched, so the test does not depend on how the form is shown.
  auto* form = QApplication::activeModalWidget() ? qobject_cast<SERVICELINKFORMJOB*>(QApplication::activeModalWidget())
                                                 : nullptr;
  if (!form)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<SERVICELINKFORMJOB*>(w); found && found->isVisible()) form = found;
  ASSERT_NE(form, nullptr) << "Add on the Services page opens the service form";
  form->ChooseService(31);
  form->mSERVCOST->setValue(Value(6.25));
  form->mUNITS->setValue(Value(1.0));
  form->LeaveUnits();
  grab("contract-service-form.png");
  // Leaves the form without a save, since only its picture is wanted.
  form->reject();
}

}  // namespace contract_windows_test
}  // namespace didodevo::clients
