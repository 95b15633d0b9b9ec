// The client's orders, NCRs and contacts pages through the running program:
// the order grid by module and rights, the find, the credit adjustment
// (only orders invoiced before the date, each order whole), the transfer
// and un-tag refusals, the NCR page's order and columns, the contacts'
// names and password mark; an order opened from the page is the window the
// order list opens, and saves alike.
#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QDir>
#include <QTest>
#include <cstdlib>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <map>

#include "didodevo/orders/document_services.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/client_invoice_balance.h"
#include "didodevo/clients/client_rebalance.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/windows/order_list_actions.h"
#include "didodevo/clients/client_invoice_mail.h"
#include "didodevo/clients/windows/client_letters.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_lists.h"
#include "didodevo/clients/windows/client_order_find.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/clients/windows/client_quotes.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_form.h"
#include "didodevo/orders/windows/ncr_form.h"
#include "didodevo/orders/windows/order_list.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_table_view.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "platform/grid/server_context.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/account_check.h"
#include "tests/support/held_elsewhere.h"

namespace didodevo::clients {
namespace client_orders_test {

// Rights are combined with | and kept as int64_t in the case tables, while app_->nSecurity takes
// an int32_t. That is why every assignment to it in these tests carries a static_cast.
constexpr auto kAccountsReceivable = didodevo::rights::kAccountsReceivable;
constexpr auto kAllRights = didodevo::rights::kAllRights;
constexpr auto kBypassTotalCreditLimit = didodevo::rights::kBypassTotalCreditLimit;
constexpr auto kDisableOrderPricing = didodevo::rights::kDisableOrderPricing;
using runtime::Date;
using runtime::Value;

using clienttest::Add;
using clienttest::Num;
using clienttest::Tabs;

// The cut-off handed to the credit adjustment. An order printed on 9 March lies before it and is
// credited; one printed on 10 March is not. Later tests reuse the date where an order just needs
// to be dated or printed.
const Date kInvoiceDay = Date::FromYmd(2026, 3, 10);

// Starts the program shell with two clients and the accounts module, and offers helpers that write
// rows straight into the tables and open windows through the program's own commands. ClientOrders
// adds AccountsLeftOff to it. Tests on this class directly run with the account rules standing, so
// their rows must agree with the accounts.
class ClientOrdersShell : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    // A failed ASSERT here ends SetUp and GoogleTest then skips the test body, but TearDown still
    // runs. TearDown may therefore only undo things that are harmless to undo when SetUp never
    // reached them.
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleAccounts);
    // The lock pause is a process-wide hook. With one that returns at once, the tests that keep a
    // record locked through a second table object do not sit through it.
    pel3dll::SetLockPause([](int) {});
    // Open takes a record number, while the order rows name a CLIENTREF. Adding client 1 and then
    // client 2 makes the two numbers agree, so Open(2, tab) shows the client whose rows carry
    // CLIENTREF 2. A client added before these would break that.
    Add<didodevo::CLIENT>({{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}, {"LIMIT", 5000.0}});
    Add<didodevo::CLIENT>({{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("Other Glass")}, {"LIMIT", 5000.0}});
  }
  void TearDown() override {
    // Both settings outlive the fixture object, so they are put back here; otherwise the next test
    // in the same process would begin with this fixture's module and its empty pause.
    pel3dll::SetLockPause({});
    peldll::ModuleID(-1);
  }
  // Writes one order row and returns its record number, which is what goTo, lockRecord and
  // selectRecord are given; seek by IORDER takes the order number instead. The number and client
  // passed as arguments overwrite any given in the map. COST and BAL are not worked out here:
  // unless the test supplies them they start at 0, and several tests use that to see whether a
  // re-total ran.
  static uint32_t Order(double number, double client, std::map<std::string, Value> more = {}) {
    more["ORDER"] = number;
    more["CLIENTREF"] = client;
    return Add<didodevo::INVOICE>(more);
  }
  // Adds a goods line (TRANTYPE 3) without touching the order row. After Goods(51, 100) order 51
  // still has COST 0, and it gets its cost when one of the balance runs totals its lines.
  static void Goods(double order, double cost) {
    Add<didodevo::DELIVERY>({{"ORDER", order}, {"TRANTYPE", 3.0}, {"METRES", 1.0}, {"COST", cost}});
  }
  // Adds a payment line (TRANTYPE 1) against the order but no PAYMENT row for it, so a test that
  // walks the payments table meets just the payments the program made itself.
  static void Paid(double order, double credit, double payref) {
    Add<didodevo::DELIVERY>({{"ORDER", order}, {"TRANTYPE", 1.0}, {"PAYREF", payref}, {"CREDIT", credit}});
  }
  // The client window on client (its record number) at tab.
  CLIENTDETAILS* Open(uint32_t clientRec, int tab) {
    // Anything but kCreated means no new client list was opened, and the test gets null instead of
    // working on a window left from earlier. The lists opened by former calls may stay open,
    // because the new one is taken from the active MDI window.
    if (Shell().runCommand("CLIENTLIST") != gui::Answered::kCreated) return nullptr;
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    auto* list = frame ? qobject_cast<CLIENTLISTBASE*>(frame->widget()) : nullptr;
    // DISPLAYTAB is given no client: it opens the one the list stands on. The list must be moved
    // to the record first, and a record that cannot be reached gives null.
    if (!list || !list->clients().goTo(clientRec)) return nullptr;
    return list->DISPLAYTAB(false, tab);
  }
  template <class Page>
  Page* PageOf(CLIENTDETAILS* details, int tab) {
    // Null details and a page of another class both come out as null, so one ASSERT_NE on the page
    // covers the whole chain from the list command to the cast. Details may be used without a
    // check of its own after that assertion.
    return details ? qobject_cast<Page*>(details->pageOfId(tab)) : nullptr;
  }
};

class ClientOrders : public ClientOrdersShell {
 protected:
  // Its orders and balances are written as rows.
  glass_test::AccountsLeftOff leftOff_{"Its orders and balances are written as rows."};
};

// With the commit's rule on an order's date standing: a printed invoice
// tagged for invoicing takes the tag date as its printed date, its money
// moved on its account with it.
using ClientOrdersOnAccount = ClientOrdersShell;
// The order has been through every stage: cutting slip on 2 March, delivered on 6 March, invoice
// printed on 9 March. Tagging it again must therefore ask before it replaces the printed date.
TEST_F(ClientOrdersOnAccount, TagForInvoicingAPrintedInvoiceMovesItsDateAndItsMoney) {
  const Date made = Date::FromYmd(2026, 3, 2);
  const uint32_t invoiced = Order(94, 1,
                                  {{"INVDATE", made},
                                   {"PRINTEDC", made},
                                   {"DELDATE", Date::FromYmd(2026, 3, 6)},
                                   {"PRINTEDI", Date::FromYmd(2026, 3, 9)}});
  CLIENTDETAILS* details = Open(1, kTabOrders);
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  didodevo::INVOICE& orders = page->orders();
  ASSERT_TRUE(orders.goTo(invoiced));
  // The sink answers the program's questions and records the text of each box. Clearing it just
  // before the command lets the check below compare the full list of texts, so a second box, such
  // as a refusal after the question, would fail the test.
  sink_.answer = true;
  sink_.boxes.clear();
  page->TAGINVOICING();
  // The record is fetched again by its number, so the check depends neither on where the command
  // left the table nor on values read before it ran.
  ASSERT_TRUE(orders.goTo(invoiced));
  EXPECT_EQ(orders.fieldGet("PRINTEDI").date(), didodevo::orders::GETINVOICEDATE(Date(), 0)) << "the tag date";
  EXPECT_EQ(sink_.texts(), std::vector<std::string>{"Confirm Tag and Alter Invoice Printed Date to Tag Date."})
      << "asked, and nothing refused";
}

// Transfer Invoice from the client's Orders page, its row read before
// another workstation transferred the same invoice, moves the invoice from
// the client it has now: every account equal to its rows.
TEST_F(ClientOrdersOnAccount, TransferInvoiceFromARowTransferredElsewhereMovesTheClientItHasNow) {
  Add<didodevo::CLIENT>({{"CLIENTREF", 3.0}, {"SEARCHNAME", std::string("Third Glass")}, {"LIMIT", 5000.0}});
  const Date printed = Date::FromYmd(2026, 1, 9);
  // The figures agree with one another: COST 107.00 plus STAX 10.70 gives BAL 117.70, and the
  // goods line added next carries the same 107.00 as its cost and debit. With accounts checked in
  // this fixture, unequal figures would show up as a difference before the transfer is even tried.
  const uint32_t rec = Order(96, 1,
                             {{"INVDATE", printed},
                              {"PRINTEDC", printed},
                              {"DELDATE", printed},
                              {"PRINTEDI", printed},
                              {"COST", 107.0},
                              {"STAX", 10.70},
                              {"BAL", 117.70}});
  Add<didodevo::DELIVERY>({{"ORDER", 96.0}, {"TRANTYPE", 3.0}, {"METRES", 1.0}, {"COST", 107.0}, {"DEBIT", 107.0}});
  // The rows were added directly, so the accounts of all three clients are first rebuilt from
  // them. The assertion on client 1 that follows proves the starting point: a difference found at
  // the end then comes from the transfers.
  for (const double ref : {1.0, 2.0, 3.0}) {
    didodevo::CLIENTPARENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(ref)) && RebalanceClient(c, AgedTrialBalanceDate()));
  }
  ASSERT_EQ(glass_test::AccountDifference(1), "");
  CLIENTDETAILS* details = Open(1, kTabOrders);
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  // The page reads its row now, while the order still belongs to client 1. Doing this after the
  // block below would give the page the new client and leave nothing stale to test.
  ASSERT_TRUE(page->orders().goTo(rec));
  ASSERT_EQ(Num(page->orders(), "CLIENTREF"), 1) << "the row as the page shows it";
  {
    // Workstation 2.
    didodevo::INVOICE elsewhere;
    // A second table object plays the other workstation and moves order 96 from client 1 to client
    // 2 behind the page's back. It goes out of scope before the page acts, so it holds nothing
    // that could stop the page's own transfer.
    ASSERT_TRUE(elsewhere.setOrder("IORDER") && elsewhere.seek(Value(96.0)));
    std::string refusal;
    ASSERT_TRUE(didodevo::orders::TransferOrder(elsewhere, 2, didodevo::orders::TransferAgeingDate(), &refusal))
        << refusal;
  }
  sink_.boxes.clear();
  // The order's way is 1, then 2, then 3. Were the page to trust the row it read, it would take
  // the money from client 1 a second time and leave it standing on client 2; comparing all three
  // accounts below catches either error.
  EXPECT_TRUE(page->TransferTo(3));
  didodevo::INVOICE now;
  ASSERT_TRUE(now.setOrder("IORDER") && now.seek(Value(96.0)));
  EXPECT_EQ(Num(now, "CLIENTREF"), 3);
  for (const double ref : {1.0, 2.0, 3.0}) EXPECT_EQ(glass_test::AccountDifference(ref), "") << "client " << ref;
}

// Joins the captions of the grid's open columns with "|", so one string comparison checks
// presence, order and wording together. Open columns are numbered from 1, hence the loop from 1 up
// to and including the count.
std::string Captions(grid::GlassGrid& g) {
  QStringList out;
  for (int i = 1; i <= g.openColumnCount(); ++i) out << g.getOpenColumn(i)->caption();
  return out.join("|").toStdString();
}

// Reads the order numbers in the table's current order and within whatever limits the page has set
// on it. An empty table gives an empty vector. The walk ends past the last row, so a test that
// needs a current row afterwards has to move to one again.
std::vector<double> Numbers(didodevo::INVOICE& orders) {
  std::vector<double> out;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) out.push_back(Num(orders, "ORDER"));
  return out;
}

// Opens the same client under three settings of module and rights and compares tabs, captions and
// rows. The five orders differ in despatch and delivery dates so that the same data also serves
// the page of orders ready for delivery at the end.
TEST_F(ClientOrders, TheOrderPagesAndTheirColumnsFollowTheModuleAndTheRights) {
  Order(11, 1, {{"INVDATE", Date::FromYmd(2026, 1, 5)}});
  // Orders 12 and 13 have a despatch date and no delivery date, which is what the ready page
  // lists. Order 11 never reached despatch, 14 has been delivered, and 21 belongs to the other
  // client, so each of those must stay out.
  Order(12, 1,
        {{"INVDATE", Date::FromYmd(2026, 2, 5)},
         {"DINDESP", Date::FromYmd(2026, 2, 6)},
         {"TOBEDEL", Date::FromYmd(2026, 2, 9)}});
  Order(13, 1,
        {{"INVDATE", Date::FromYmd(2026, 3, 5)},
         {"DINDESP", Date::FromYmd(2026, 3, 6)},
         {"TOBEDEL", Date::FromYmd(2026, 3, 9)}});
  Order(14, 1,
        {{"INVDATE", Date::FromYmd(2026, 3, 7)},
         {"DINDESP", Date::FromYmd(2026, 3, 6)},
         {"DELDATE", Date::FromYmd(2026, 3, 8)}});
  Order(21, 2, {{"INVDATE", Date::FromYmd(2026, 3, 6)}});
  const QStringList withPrices = {"Created", "Invoice",   "Customer Order No", "NCR",      "Status",
                                  "Cost",    "Balance",   "Scheduled",         "Priority", "Into Despatch",
                                  "Run Sht", "Delivered", "Invoiced",          "User"};
  // The other two expectations are derived from the full list: order entry renames the caption at
  // index 1 and changes nothing else, and disabled pricing drops Cost and Balance while the rest
  // keep their order.
  QStringList orderEntry = withPrices;
  orderEntry[1] = "Order";
  QStringList noPrices = withPrices;
  noPrices.removeAll("Cost");
  noPrices.removeAll("Balance");
  const struct {
    const char* name;
    int module;
    int64_t rights;
    const char* tab;
    QStringList columns;
  } cases[] = {
      {"accounts, every right", kModuleAccounts, kAllRights, "Invoices", withPrices},
      {"accounts, pricing disabled", kModuleAccounts, kAccountsReceivable | kDisableOrderPricing, "Invoices", noPrices},
      {"order entry", kModuleOrderEntry, kAllRights, "Orders", orderEntry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Module and rights are set before the window is opened, since the tabs and columns compared
    // below are those of a window built under them.
    peldll::ModuleID(c.module);
    app_->nSecurity = static_cast<int32_t>(c.rights);
    CLIENTDETAILS* details = Open(1, kTabOrders);
    auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Tabs(*details).contains(c.tab));
    EXPECT_TRUE(Tabs(*details).contains("Orders Ready For Delivery"));
    EXPECT_TRUE(Tabs(*details).contains("NCRs"));
    EXPECT_EQ(Tabs(*details).contains("Contacts"), c.module == kModuleAccounts);
    EXPECT_EQ(Captions(*page->Browser()), c.columns.join("|").toStdString());
    EXPECT_EQ(Numbers(page->orders()), (std::vector<double>{14, 13, 12, 11})) << "the client's own, newest first";
    // The window is closed and its pending events are handled before the next case changes the
    // module and the rights, so no window from one case is open while the next is set up.
    details->close();
    QApplication::processEvents();
  }
  // The loop ended in the order entry module. The ready page is checked in accounts with every
  // right, so both settings are put back before its window opens.
  app_->nSecurity = static_cast<int32_t>(kAllRights);
  peldll::ModuleID(kModuleAccounts);
  CLIENTDETAILS* details = Open(1, kTabOrdersReady);
  auto* ready = PageOf<CLIENTORDERREADY>(details, kTabOrdersReady);
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(Numbers(ready->orders()), (std::vector<double>{13, 12}))
      << "in despatch, not delivered, latest required date first";
  EXPECT_FALSE(ready->DeleteOK()) << "an order header is never deleted without its items";
}

TEST_F(ClientOrders, FindTakesTheFirstCriterionFilledAndStaysWithinTheClient) {
  // "abc" occurs inside this customer order number, in another case and not at its start. The
  // money separates two readings of cost: 100 + 20 delivery is 120, and the 12 of tax makes 132.
  // The cases below expect 120 to be found and 132 not.
  Order(31, 1,
        {{"CUSTORDNO", std::string("PO-XABCY-7")},
         {"INVTO1", std::string("Harbour Head Office")},
         {"COST", 100.0},
         {"DELIVCHG", 20.0},
         {"STAX", 12.0}});
  Order(32, 1, {{"CUSTORDNO", std::string("PO-2")}, {"COST", 50.0}});
  // This order of the other client matches "abc" in full, better than order 31 does. A search that
  // left the client's own rows could land here.
  Order(41, 2, {{"CUSTORDNO", std::string("ABC")}});
  CLIENTDETAILS* details = Open(1, kTabOrders);
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  didodevo::INVOICE& orders = page->orders();
  // An entry lists customer order number, invoice-to text, order number and cost, in that order of
  // precedence as far as the cases go. {"PO-2", "", 31, 0} names two different orders, and 32 must
  // be found because its customer order number comes first.
  const struct {
    const char* name;
    OrderFindEntry entry;
    bool found;
    double order;
    std::string warning;
  } cases[] = {
      {"part of the customer order number, any case", {"abc", "", 0, 0}, true, 31, ""},
      {"the customer order number wins over the number", {"PO-2", "", 31, 0}, true, 32, ""},
      {"part of the invoice-to line", {"", "head", 0, 0}, true, 31, ""},
      {"the order number", {"", "", 32, 0}, true, 32, ""},
      {"another client's order is not found", {"", "", 41, 0}, false, 0, "Order/Invoice : 41 Not Found"},
      {"the cost is COST + DELIVCHG", {"", "", 0, 120}, true, 31, ""},
      {"not the total with tax", {"", "", 0, 132}, false, 0, "Order/Invoice Cost: 132.00 Not Found"},
      {"an unknown customer order number", {" zz ", "", 0, 0}, false, 0, "Customer Order Number : zz Not Found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindClientOrder(orders, c.entry), c.found);
    if (c.found) {
      EXPECT_EQ(Num(orders, "ORDER"), c.order);
    } else {
      EXPECT_TRUE(orders.eof()) << "after the client's last order";
    }
    // The warning text is asked for in the cases that find nothing. It names the criterion used:
    // the cost is shown with two decimals, and " zz " loses its surrounding blanks.
    EXPECT_EQ(c.found ? std::string() : OrderNotFoundText(c.entry), c.warning);
  }
  EXPECT_EQ(FindFieldOf({"  ", "", 0, 0}), OrderFindField::kNone) << "blank and 0 are not entries";

  // Through the dialog: the entry found becomes the current row.
  CLIENTORDERFIND find(details, orders, page->Browser());
  find.MORDER->setValue(Value(32.0));
  find.FINDBUTTON();
  EXPECT_EQ(Num(orders, "ORDER"), 32);
  EXPECT_TRUE(sink_.boxes.empty());
}

// The comparison is strict. Against a cut-off of 10 March, 9 March takes a credit while 10 and 11
// March do not. A blank date means never invoiced and must be refused as well, although a blank
// could easily sort before any real date.
TEST_F(ClientOrders, OnlyOrdersInvoicedBeforeTheDateTakeACredit) {
  const struct {
    Date printed;
    bool takes;
  } cases[] = {
      {Date(), false}, {Date::FromYmd(2026, 3, 9), true}, {kInvoiceDay, false}, {Date::FromYmd(2026, 3, 11), false}};
  for (const auto& c : cases)
    EXPECT_EQ(TakesCreditAdjustment(c.printed, kInvoiceDay), c.takes) << runtime::DTOS(c.printed);
}

// Five orders, each with goods of 100, cover the outcomes of one run: 51 is owed and credited, 54
// is overpaid and gets a negative credit, 52 and 53 fail the date rule, and 55 is locked. The
// result therefore has to be credited 2 and held 1.
TEST_F(ClientOrders, TheCreditAdjustmentClearsEachBalanceWithAPaymentAndItsLineTogether) {
  const Date before = Date::FromYmd(2026, 3, 9);
  Order(51, 1, {{"PRINTEDI", before}, {"INVDATE", Date::FromYmd(2026, 3, 1)}});
  Goods(51, 100);
  Order(52, 1, {{"PRINTEDI", kInvoiceDay}, {"INVDATE", Date::FromYmd(2026, 3, 2)}});  // on the day: left
  Goods(52, 100);
  Order(53, 1, {{"INVDATE", Date::FromYmd(2026, 3, 3)}});  // not invoiced: left
  Goods(53, 100);
  Order(54, 1, {{"PRINTEDI", before}, {"INVDATE", Date::FromYmd(2026, 3, 4)}});  // overpaid
  Goods(54, 100);
  Paid(54, 1000, 900);
  const uint32_t held = Order(55, 1, {{"PRINTEDI", before}, {"INVDATE", Date::FromYmd(2026, 3, 5)}});
  Goods(55, 100);
  didodevo::GLASS glass;
  ASSERT_TRUE(glass.goTop());
  // The payment counter is noted before the run. The last check expects it to be exactly 2 higher,
  // so neither the orders left out nor the held one may use up a number.
  const double counter = Num(glass, "PAYREF");

  CLIENTDETAILS* details = Open(1, kTabOrders);
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  didodevo::INVOICE other;  // another workstation holds order 55
  // The lock is taken through a separate table object, so the run meets it as a lock held by
  // someone else. It is released right after the run, before the rows are read for checking.
  ASSERT_TRUE(other.table().lockRecord(held));
  const OrderRun run = CLIENTINVOICEBALANCE2ZERO(page->orders(), &details->client(), kInvoiceDay, {});
  ASSERT_TRUE(other.table().unlock());
  EXPECT_EQ(run.credited, 2);
  EXPECT_EQ(run.held, 1);

  didodevo::INVOICE orders;
  ASSERT_TRUE(orders.setOrder("IORDER"));
  // The helper returns the one shared table after moving it, not a copy of the row. Its result has
  // to be read before the next call: two calls kept side by side would both show the order sought
  // last.
  const auto order = [&orders](double n) -> didodevo::INVOICE& {
    EXPECT_TRUE(orders.seek(Value(n)));
    return orders;
  };
  EXPECT_EQ(Num(order(51), "BAL"), 0);
  EXPECT_EQ(Num(order(54), "BAL"), 0);
  // The goods line is worth 100, so any re-total would have written a cost. COST still at its
  // starting 0 proves that the order was skipped altogether and not merely left without a credit.
  EXPECT_EQ(Num(order(52), "COST"), 0) << "invoiced on the day itself: left out";
  EXPECT_EQ(Num(order(53), "COST"), 0) << "never invoiced: left out";
  EXPECT_EQ(Num(order(55), "BAL"), 0) << "held: not even re-totalled";
  EXPECT_EQ(Num(order(55), "COST"), 0);

  // One payment and one credit line per order credited, sharing a number.
  didodevo::PAYMENT payments;
  // Filled from the delivery lines that carry a payment's number. Two entries at the end mean that
  // both credits reached different orders; two payments landing on one order would leave a single
  // entry.
  std::map<double, std::pair<double, double>> paid;  // order -> {amount, payref}
  for (bool more = payments.goTop(); more && !payments.eof(); more = payments.skip(1)) {
    EXPECT_EQ(runtime::Trim(payments.fieldGet("DESCRIPT").text()), kCreditAdjustment);
    EXPECT_EQ(Num(payments, "PTYPE"), kCreditPaymentType);
    // A credit is fully allocated the moment it is made, since it exists to clear one order. Its
    // date is 9 March, the printed date of both credited orders and also the day before the
    // cut-off.
    EXPECT_EQ(Num(payments, "AMOUNT"), Num(payments, "ALLOCATED"));
    EXPECT_EQ(payments.fieldGet("PAYDATE").date(), before);
    didodevo::DELIVERY lines;
    bool matched = false;
    for (bool l = lines.goTop(); l && !lines.eof(); l = lines.skip(1)) {
      // Payment and line are tied together by PAYREF alone. The older line of order 54 has PAYREF
      // 900 and no PAYMENT row, so it does not enter the map.
      if (Num(lines, "PAYREF") != Num(payments, "PAYREF")) continue;
      matched = true;
      EXPECT_EQ(Num(lines, "TRANTYPE"), 1);
      EXPECT_EQ(Num(lines, "CREDIT"), Num(payments, "AMOUNT"));
      paid[Num(lines, "ORDER")] = {Num(payments, "AMOUNT"), Num(payments, "PAYREF")};
    }
    EXPECT_TRUE(matched) << "a payment without its line";
  }
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_GT(paid[51].first, 0);
  EXPECT_LT(paid[54].first, 0) << "an overpaid order gets a negative credit";
  // The new credit is added to what was paid before. If goods of 100 were the whole charge, the
  // credit would be 100 - 1000 = -900 and PAID would fall from 1000 to 100. The test compares with
  // the credit actually made, so it does not rest on how tax is worked out.
  EXPECT_EQ(Num(order(54), "PAID"), 1000 + paid[54].first);
  ASSERT_TRUE(glass.goTop());
  EXPECT_EQ(Num(glass, "PAYREF"), counter + 2);
}

// A credit is written as a whole or not at all: the re-total, the payment, its line and the
// counter belong together. Here the counter's record is locked elsewhere, so the number cannot be
// taken and everything else must be undone or never begun.
TEST_F(ClientOrders, ACreditThatCannotTakeItsNumberLeavesTheOrderAsItWas) {
  Order(61, 1, {{"PRINTEDI", Date::FromYmd(2026, 3, 1)}});
  Goods(61, 80);
  CLIENTDETAILS* details = Open(1, kTabOrders);
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  didodevo::GLASS other;  // the payment counter held elsewhere
  ASSERT_TRUE(other.goTop());
  // This locks one record of the counter table, which leaves the table itself open to others. The
  // run counts the order as held and ends normally; the next test holds the entire table and
  // expects a message instead.
  ASSERT_TRUE(other.table().lockRecord());
  const OrderRun run = CLIENTINVOICEBALANCE2ZERO(page->orders(), &details->client(), kInvoiceDay, {});
  ASSERT_TRUE(other.table().unlock());
  EXPECT_EQ(run.credited, 0);
  EXPECT_EQ(run.held, 1);
  didodevo::PAYMENT payments;
  // An empty table may show itself either by goTop failing or by standing at eof, so both are
  // tested. A payment row appended before its number was refused would be caught here.
  EXPECT_FALSE(payments.goTop() && !payments.eof()) << "no payment left without values";
  didodevo::DELIVERY lines;
  int count = 0;
  for (bool l = lines.goTop(); l && !lines.eof(); l = lines.skip(1)) ++count;
  // The one line left is the goods line added at the start; a second would be a credit without a
  // payment behind it.
  EXPECT_EQ(count, 1) << "no credit line";
  didodevo::INVOICE orders;
  ASSERT_TRUE(orders.setOrder("IORDER") && orders.seek(Value(61.0)));
  EXPECT_EQ(Num(orders, "COST"), 0) << "the re-total went with the refused credit";

  // The plain re-balance re-totals every order, invoiced or not.
  Order(62, 1, {});
  Goods(62, 40);
  // The counter is free again by now, and this run makes no payments in any case. It totals both
  // orders although neither date rule fits 62, which gives 80 for order 61 and 40 for order 62.
  const OrderRun all = CLIENTORDERBALANCE(page->orders(), &details->client(), {});
  EXPECT_EQ(all.orders, 2);
  ASSERT_TRUE(orders.seek(Value(61.0)));
  EXPECT_EQ(Num(orders, "COST"), 80);
  ASSERT_TRUE(orders.seek(Value(62.0)));
  EXPECT_EQ(Num(orders, "COST"), 40);
  // A cancel after the first order leaves the rest.
  int steps = 0;
  // The callback returns true on its first call (1 < 2) and false on its second (2 < 2). One order
  // is therefore finished and kept, and the run reports both the cancel and the count of 1.
  const OrderRun stopped =
      CLIENTORDERBALANCE(page->orders(), &details->client(), [&steps](double) { return ++steps < 2; });
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(stopped.orders, 1);
}

// The payment counter held exclusively elsewhere (a Re-index or a Pack):
// the credit is refused once, in words naming the table, the run stops
// there, and nothing of an order is changed.
TEST_F(ClientOrders, ACreditBesideAHeldCounterTableIsRefusedNamingIt) {
  Order(71, 1, {{"PRINTEDI", Date::FromYmd(2026, 3, 1)}});
  Goods(71, 80);
  Order(72, 1, {{"PRINTEDI", Date::FromYmd(2026, 3, 2)}});
  Goods(72, 30);
  CLIENTDETAILS* details = Open(1, kTabOrders);
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  sink_.boxes.clear();
  OrderRun run;
  {
    // The counter's file is held for the length of this block only. The run's result is declared
    // outside so that it survives, and the tables are read for checking after the file is free
    // again.
    glass_testing::HeldElsewhere other(data_ + didodevo::GLASS::Description().Spec().file);
    ASSERT_TRUE(other.held());
    run = CLIENTINVOICEBALANCE2ZERO(page->orders(), &details->client(), kInvoiceDay, {});
  }
  EXPECT_EQ(run.credited, 0);
  EXPECT_EQ(run.orders, 0);
  ASSERT_EQ(sink_.texts().size(), 1u) << "told once";
  const std::string name = glass_testing::HeldName(didodevo::GLASS::Description());
  EXPECT_NE(sink_.texts().front().find(name), std::string::npos) << sink_.texts().front();
  didodevo::PAYMENT payments;
  EXPECT_FALSE(payments.goTop() && !payments.eof()) << "no payment";
  didodevo::INVOICE orders;
  ASSERT_TRUE(orders.setOrder("IORDER"));
  for (const double n : {71.0, 72.0}) {
    ASSERT_TRUE(orders.seek(Value(n)));
    EXPECT_EQ(Num(orders, "COST"), 0) << "order " << n << " as it was";
  }
}

// Orders that need no credit, or that another workstation holds, come
// before the counter is first read; the run goes on past them.
TEST_F(ClientOrders, ASettledOrHeldOrderFirstLeavesTheRestTheirCredit) {
  Order(81, 1, {{"PRINTEDI", Date::FromYmd(2026, 3, 1)}, {"INVDATE", Date::FromYmd(2026, 3, 1)}});  // nothing owed
  const uint32_t held = Order(82, 1, {{"PRINTEDI", Date::FromYmd(2026, 3, 1)}, {"INVDATE", Date::FromYmd(2026, 3, 2)}});
  Goods(82, 20);
  Order(83, 1, {{"PRINTEDI", Date::FromYmd(2026, 3, 1)}, {"INVDATE", Date::FromYmd(2026, 3, 3)}});
  Goods(83, 50);
  CLIENTDETAILS* details = Open(1, kTabOrders);
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  didodevo::INVOICE other;
  ASSERT_TRUE(other.table().lockRecord(held));
  const OrderRun run = CLIENTINVOICEBALANCE2ZERO(page->orders(), &details->client(), kInvoiceDay, {});
  ASSERT_TRUE(other.table().unlock());
  EXPECT_EQ(run.orders, 2);
  EXPECT_EQ(run.held, 1);
  EXPECT_EQ(run.credited, 1);
  didodevo::INVOICE orders;
  ASSERT_TRUE(orders.setOrder("IORDER") && orders.seek(Value(83.0)));
  EXPECT_EQ(Num(orders, "BAL"), 0) << "the last order took its credit";
}

// The refusals come before the transfer that succeeds, because that one takes order 72 out of this
// client's list and the page could not stand on it any more.
TEST_F(ClientOrders, TheInvoiceCommandsRefuseWhatTheyMustAndNeedTheAccountsRight) {
  // One cent paid is enough to block a transfer: the rule is about a payment existing, not about
  // the order being settled.
  const uint32_t paidRec = Order(71, 1, {{"PAID", 0.01}, {"INVDATE", Date::FromYmd(2026, 3, 3)}});
  Order(72, 1,
        {{"PRINTEDI", Date::FromYmd(2026, 3, 1)},
         {"DELDATE", Date::FromYmd(2026, 3, 1)},
         {"INVDATE", Date::FromYmd(2026, 3, 2)}});
  CLIENTDETAILS* details = Open(1, kTabOrders);
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  didodevo::INVOICE& orders = page->orders();

  ASSERT_TRUE(orders.goTo(paidRec));
  EXPECT_FALSE(page->TransferTo(2));
  EXPECT_EQ(sink_.texts().back(), "Invoice Cannot Be Transferred - Payment Has Been Made.");
  EXPECT_EQ(Num(orders, "CLIENTREF"), 1);

  // The find is used here simply to move the page to order 72 by its number, the third field of
  // the entry.
  ASSERT_TRUE(FindClientOrder(orders, {"", "", 72, 0}));
  page->UNTAGINVOICE();
  EXPECT_EQ(sink_.texts().back(), "Invoice Already Printed - Cannot UnTag");
  EXPECT_FALSE(orders.fieldGet("DELDATE").date().isBlank());

  EXPECT_FALSE(page->TransferTo(99));
  EXPECT_EQ(sink_.texts().back(), "Client 99 Not Found");
  // With nothing paid on it, order 72 may go to client 2 even though its invoice is printed. The
  // page is limited to client 1, so the order disappears from its rows and 71 is left.
  ASSERT_TRUE(page->TransferTo(2));
  EXPECT_EQ(Numbers(orders), (std::vector<double>{71})) << "the order left this client's list";

  // "Add An Order" passes the credit check first.
  page->ADDRECORD();
  ASSERT_NE(page->lastDetails(), nullptr);
  EXPECT_TRUE(page->lastDetails()->ACTION) << "a new order for the client";

  // Without the right the commands do nothing, whatever the menu offered.
  app_->nSecurity = static_cast<int32_t>(kAccountsReceivable);
  // Numbers left the table past its last row, so the page is put back on an order first. Otherwise
  // the refusals below could come from having no current row and not from the rights.
  ASSERT_TRUE(orders.goTo(paidRec));
  sink_.boxes.clear();
  page->UNTAGINVOICE();
  EXPECT_EQ(sink_.texts(), std::vector<std::string>{"Access Denied"});
  EXPECT_FALSE(page->TransferTo(2));
  app_->nSecurity = static_cast<int32_t>(kAllRights | kBypassTotalCreditLimit);
}

// Picked Up prints the dockets through the docket press (which holds the
// order itself) with one invoice for a cash client (its name says "CASH" or
// its terms "COD"), none for the others; an order is delivered today only
// when its paperwork printed.
TEST_F(ClientOrders, PickedUpPrintsTheInvoiceOfACashClient) {
  Add<didodevo::CLIENT>({{"CLIENTREF", 3.0}, {"SEARCHNAME", std::string("Cash Sales")}, {"LIMIT", 5000.0}});
  const Date made = Date::FromYmd(2026, 3, 2);
  // Cutting slip printed, in despatch and not yet delivered: the stage at which Picked Up goes
  // ahead. Each client has a single order, so the first row of the page is the one meant.
  Order(96, 3, {{"INVDATE", made}, {"PRINTEDC", made}, {"DINDESP", made}});
  Order(97, 1, {{"INVDATE", made}, {"PRINTEDC", made}, {"DINDESP", made}});
  Order(98, 2, {{"INVDATE", made}, {"PRINTEDC", made}, {"DINDESP", made}});
  const struct {
    const char* rule;
    uint32_t client;
    int order, invoices;
    bool printed;
  } cases[] = {{"a cash client takes its invoice", 3, 96, 1, true},
               {"another client takes none", 1, 97, 0, true},
               {"paperwork the press refused delivers nothing", 2, 98, 0, false}};
  sink_.answer = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    std::vector<std::pair<int, int>> pressed;
    gui::ScopedService press(didodevo::orders::kPrintDespatchDockets, [&](QWidget*, int order, int invoices) {
      pressed.emplace_back(order, invoices);
      return c.printed;
    });
    CLIENTDETAILS* details = Open(c.client, kTabOrders);
    auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->orders().goTop() && !page->orders().eof());
    page->PRINTDELIVERYDOCKETS();
    // Comparing the complete list also proves that the press was called once. For client 3 the
    // single entry is {96, 1}, for client 1 it is {97, 0}.
    EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{c.order, c.invoices}}));
    ASSERT_TRUE(page->orders().goTop());
    const Date delivered = page->orders().fieldGet("DELDATE").date();
    if (c.printed)
      EXPECT_EQ(delivered, Date::Today());
    else
      EXPECT_TRUE(delivered.isBlank());
    details->close();
  }
}

// Picked Up delivers the order as every delivery does: its goods line
// takes its pieces from its stock size once, and shows them delivered.
TEST_F(ClientOrders, PickedUpTakesTheGoodsFromStockOnce) {
  const Date made = Date::FromYmd(2026, 3, 2);
  Order(99, 1, {{"INVDATE", made}, {"PRINTEDC", made}, {"DINDESP", made}});
  Add<didodevo::DELIVERY>({{"ORDER", 99.0},
                           {"DELREF", 9901.0},
                           {"TRANTYPE", 3.0},
                           {"PIECES", 2.0},
                           {"ITEMCODE", 55.0},
                           {"STATCURR", 40.0}});
  Add<didodevo::STOCKSIZE>({{"ITEMCODE", 55.0}, {"QUANTITY", 10.0}});
  // Opens the table afresh on every call, so the figure comes from the stored row and not from an
  // earlier read. A missing stock size gives -1, which cannot be mistaken for the quantities
  // expected.
  const auto quantity = [] {
    didodevo::STOCKSIZE sizes;
    return sizes.setOrder("ITEMCODE") && sizes.seek(Value(55.0)) ? sizes.fieldGet("QUANTITY").number() : -1;
  };
  gui::ScopedService press(didodevo::orders::kPrintDespatchDockets, [](QWidget*, int, int) { return true; });
  sink_.answer = true;
  CLIENTDETAILS* details = Open(1, kTabOrders);
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->orders().goTop() && !page->orders().eof());
  page->PRINTDELIVERYDOCKETS();
  ASSERT_TRUE(page->orders().goTop());
  EXPECT_EQ(page->orders().fieldGet("DELDATE").date(), Date::Today());
  EXPECT_EQ(quantity(), 8) << "its 2 pieces out of stock";
  didodevo::DELIVERY line;
  ASSERT_TRUE(line.setOrder("DELREF") && line.seek(Value(9901.0)));
  EXPECT_EQ(line.fieldGet("DELIVERED").number(), 2);
  EXPECT_EQ(line.fieldGet("STATCURR").number(), 0);
  // The order now has a delivery date, so the command refuses. Stock remaining at 8 shows that the
  // refusal comes before any pieces are taken; a repeated delivery would leave 6.
  page->PRINTDELIVERYDOCKETS();
  EXPECT_EQ(sink_.texts().back(), "Order Already Delivered!");
  EXPECT_EQ(quantity(), 8);
  details->close();
}

// Four orders stand at successive stages: 91 has no cutting slip, 92 has one but has not reached
// despatch, 93 is delivered, and 94 is invoiced. Each command must read the stage from these dates
// and answer accordingly.
TEST_F(ClientOrders, PickedUpAndTheTagForInvoicingFollowWhereTheOrderStands) {
  const Date made = Date::FromYmd(2026, 3, 2);
  const uint32_t entry = Order(91, 1, {{"INVDATE", Date::FromYmd(2026, 3, 5)}});
  const uint32_t cutting = Order(92, 1, {{"INVDATE", Date::FromYmd(2026, 3, 4)}, {"PRINTEDC", made}});
  const uint32_t delivered =
      Order(93, 1, {{"INVDATE", Date::FromYmd(2026, 3, 3)}, {"PRINTEDC", made}, {"DELDATE", made}});
  const uint32_t invoiced = Order(94, 1,
                                  {{"INVDATE", Date::FromYmd(2026, 3, 2)},
                                   {"PRINTEDC", made},
                                   {"DELDATE", Date::FromYmd(2026, 3, 6)},
                                   {"PRINTEDI", Date::FromYmd(2026, 3, 9)}});
  CLIENTDETAILS* details = Open(1, kTabOrders);
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  didodevo::INVOICE& orders = page->orders();
  const struct {
    uint32_t rec;
    const char* told;
  } pickedUp[] = {{entry, "Order Not In Production!"},
                  {cutting, "Order Still In Production!"},
                  {delivered, "Order Already Delivered!"}};
  for (const auto& c : pickedUp) {
    ASSERT_TRUE(orders.goTo(c.rec));
    page->PRINTDELIVERYDOCKETS();
    EXPECT_EQ(sink_.texts().back(), c.told);
  }
  ASSERT_TRUE(orders.goTo(cutting));
  EXPECT_TRUE(orders.fieldGet("DELDATE").date().isBlank()) << "nothing delivered by a refusal";

  ASSERT_TRUE(orders.goTo(entry));
  page->TAGINVOICING();
  EXPECT_EQ(sink_.texts().back(), "Order Not In Production (Cutting Slip Not Printed) - Cannot Tag As Delivered");
  // An invoiced order is re-tagged only when the user agrees.
  ASSERT_TRUE(orders.goTo(invoiced));
  // The same command is given twice on order 94, first declined and then agreed to. After the
  // first the printed date must still be 9 March, which shows that the question is asked before
  // anything is written.
  sink_.answer = false;
  page->TAGINVOICING();
  ASSERT_TRUE(orders.goTo(invoiced));
  EXPECT_EQ(orders.fieldGet("PRINTEDI").date(), Date::FromYmd(2026, 3, 9));
  sink_.answer = true;
  page->TAGINVOICING();
  ASSERT_TRUE(orders.goTo(invoiced));
  EXPECT_EQ(orders.fieldGet("PRINTEDI").date(), didodevo::orders::GETINVOICEDATE(Date(), 0)) << "the tag date";

  // Tagging an order tagged already asks before its delivered quantities go.
  ASSERT_TRUE(orders.goTo(delivered));
  // The answer is no again, so the question is checked without the delivered quantities of order
  // 93 being cleared.
  sink_.answer = false;
  sink_.boxes.clear();
  page->TAGINVOICING();
  EXPECT_EQ(sink_.texts(), std::vector<std::string>{
                               "Order 93 Is Already Tagged Delivered - Clear The Delivered Quantities Of Its Items?"});

  // Picked Up with the order held elsewhere prints nothing and delivers nothing.
  const uint32_t despatch =
      Order(95, 1, {{"INVDATE", Date::FromYmd(2026, 3, 3)}, {"PRINTEDC", made}, {"DINDESP", made}});
  didodevo::INVOICE other;
  ASSERT_TRUE(other.goTo(despatch) && other.table().lockRecord());
  ASSERT_TRUE(orders.goTo(despatch));
  sink_.answer = true;
  page->PRINTDELIVERYDOCKETS();
  ASSERT_TRUE(orders.goTo(despatch));
  EXPECT_TRUE(orders.fieldGet("DELDATE").date().isBlank());
  EXPECT_TRUE(other.table().unlock());

  // Tag And Print: nothing selected is told; a selection opens the dialog.
  page->Browser()->selectNone();
  sink_.boxes.clear();
  page->TAGPRINTINVOICE();
  EXPECT_EQ(sink_.texts(), std::vector<std::string>{"No Orders Selected"});
  EXPECT_EQ(page->lastTagPrint(), nullptr);
  ASSERT_TRUE(orders.goTo(delivered));
  page->Browser()->selectRecord(delivered, true);
  page->TAGPRINTINVOICE();
  ASSERT_NE(page->lastTagPrint(), nullptr);
  EXPECT_EQ(page->lastTagPrint()->windowTitle(), "Tag And Print Selected Debtor Orders");
  page->lastTagPrint()->close();
}

// The documents are added in reverse alphabetical order and one belongs to client 2, so the
// expected list checks both the sorting by description and the limit to the client.
TEST_F(ClientOrders, TheFilesPageListsOnlyTheClientsDocumentsAndOpensNothingMissing) {
  Add<didodevo::SCANNED>({{"CLIENTREF", 1.0},
                          {"DESCRIPT", std::string("Credit application")},
                          {"FILENAME", std::string("/nowhere/credit.pdf")}});
  Add<didodevo::SCANNED>({{"CLIENTREF", 1.0}, {"DESCRIPT", std::string("Account terms")}});
  Add<didodevo::SCANNED>({{"CLIENTREF", 2.0}, {"DESCRIPT", std::string("Another client's")}});
  CLIENTDETAILS* details = Open(1, kTabFiles);
  auto* page = PageOf<CLIENTSCAN>(details, kTabFiles);
  ASSERT_NE(page, nullptr);
  auto& docs = *page->Browser()->server();
  std::vector<std::string> shown;
  for (bool more = docs.goTop(); more && !docs.eof(); more = docs.skip(1))
    shown.push_back(runtime::AllTrim(docs.fieldGet("DESCRIPT").text()));
  EXPECT_EQ(shown, (std::vector<std::string>{"Account terms", "Credit application"}));
  // The bottom row is "Credit application", the document with a file name. Its path does not
  // exist, so the command has to return false and name the path it looked for.
  ASSERT_TRUE(docs.goBottom());
  EXPECT_FALSE(page->VIEWATTACHEDFILE());
  EXPECT_EQ(sink_.texts().back(), "File Not Found : /nowhere/credit.pdf");
}

// Client Tabs > Orders, NCRs, Contacts, Payments, Quotes and Contracts of the client list open the window on
// their page, and a double click on a client opens its orders.
TEST_F(ClientOrders, TheClientTabsLinesOpenTheirPages) {
  ASSERT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<CLIENTLISTBASE*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->clients().goTo(1));
  const struct {
    const char* symbol;
    int tab;
  } lines[] = {{"CLIENTSORDERS", kTabOrders},     {"CLIENTSNCRS", kTabNcrs},     {"CLIENTSCONTACT", kTabContacts},
               {"CLIENTSPAYMENTS", kTabPayments}, {"CLIENTSQUOTES", kTabQuotes}, {"CLIENTSCONTRACT", kTabContracts}};
  for (const auto& l : lines) {
    // The window opened in the previous pass was the active one, and these commands are answered
    // by the active window. The list's frame is activated again before each command; kWindow
    // confirms that a window and not the shell answered.
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
    ASSERT_EQ(Shell().runCommand(l.symbol), gui::Answered::kWindow) << l.symbol;
    ASSERT_NE(list->lastDetails(), nullptr);
    EXPECT_EQ(list->lastDetails()->currentPage(), list->lastDetails()->pageOfId(l.tab)) << l.symbol;
    list->lastDetails()->close();
    QApplication::processEvents();
  }
  // ViewForm is called directly in place of a mouse click; it is the list's double-click action
  // and must choose the orders page by itself.
  list->ViewForm();
  ASSERT_NE(list->lastDetails(), nullptr);
  EXPECT_EQ(list->lastDetails()->currentPage(), list->lastDetails()->pageOfId(kTabOrders)) << "a double click";
}

// Payment 2 (March) must come before payment 1 (January), and payment 3 belongs to the other
// client. The page refuses deletion, and the count over a separate table that is not limited to
// the client shows that all three rows remain.
TEST_F(ClientOrders, ThePaymentsPageShowsTheClientsPaymentsNewestFirstAndDeletesNone) {
  Add<didodevo::PAYMENT>({{"PAYREF", 1.0},
                          {"CLIENTREF", 1.0},
                          {"PAYDATE", Date::FromYmd(2026, 1, 5)},
                          {"AMOUNT", 100.0},
                          {"ALLOCATED", 100.0}});
  Add<didodevo::PAYMENT>({{"PAYREF", 2.0},
                          {"CLIENTREF", 1.0},
                          {"PAYDATE", Date::FromYmd(2026, 3, 5)},
                          {"AMOUNT", 50.0},
                          {"ALLOCATED", 20.0}});
  Add<didodevo::PAYMENT>(
      {{"PAYREF", 3.0}, {"CLIENTREF", 2.0}, {"PAYDATE", Date::FromYmd(2026, 2, 5)}, {"AMOUNT", 70.0}});
  CLIENTDETAILS* details = Open(1, kTabPayments);
  auto* page = PageOf<CLIENTPAYMENT>(details, kTabPayments);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Captions(*page->Browser()), "Type|Amount|Allocated|Reference|Received|Description");
  auto& payments = *page->Browser()->server();
  std::vector<double> refs;
  for (bool more = payments.goTop(); more && !payments.eof(); more = payments.skip(1))
    refs.push_back(Num(payments, "PAYREF"));
  EXPECT_EQ(refs, (std::vector<double>{2, 1})) << "the client's own, newest first";
  page->DeleteRecord();
  EXPECT_EQ(sink_.texts().back(), kPaymentNotDeleted);
  didodevo::PAYMENT all;
  int count = 0;
  for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1)) ++count;
  EXPECT_EQ(count, 3);
  // The base key limits typed searches to the client. It is the client number right-aligned in six
  // characters, so client 1 gives five blanks and "1"; a key without the padding would not match.
  EXPECT_EQ(page->BaseKeyGet(), std::optional<std::string>("     1"));
}

// The dates run against the reference numbers: report 3 is from January, 1 from February and 2
// from March. The expected order 3, 1, 2 therefore proves sorting by date, and report 4 belongs to
// another client.
TEST_F(ClientOrders, TheNcrPageShowsTheClientsReportsOldestFirstWithTheNewestCurrent) {
  Order(81, 1, {{"CUSTORDNO", std::string("REMAKE-1")}});
  Add<didodevo::NCR>({{"NCRREF", 1.0}, {"ORDER", 81.0}, {"CLIENTREF", 1.0}, {"NCRDATE", Date::FromYmd(2026, 2, 1)}});
  Add<didodevo::NCR>({{"NCRREF", 2.0},
                      {"ORDER", 81.0},
                      {"CLIENTREF", 1.0},
                      {"NCRDATE", Date::FromYmd(2026, 3, 1)},
                      {"NCRREASON", 99.0}});
  Add<didodevo::NCR>({{"NCRREF", 3.0}, {"ORDER", 81.0}, {"CLIENTREF", 1.0}, {"NCRDATE", Date::FromYmd(2026, 1, 1)}});
  Add<didodevo::NCR>({{"NCRREF", 4.0}, {"CLIENTREF", 2.0}, {"NCRDATE", Date::FromYmd(2026, 4, 1)}});
  CLIENTDETAILS* details = Open(1, kTabNcrs);
  auto* page = PageOf<CLIENTNCR>(details, kTabNcrs);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Captions(*page->Browser()),
            "Ref.|Order|Customer Order No|Created|Scheduled|Optimised|Reason|Action|Origin|Run Sht|Userid|"
            "Original Order");
  // Checked before the walk below, because that walk moves the page's own table and would hide
  // where the page stood when it opened.
  EXPECT_EQ(Num(page->reports(), "NCRREF"), 2) << "the newest is current";
  std::vector<double> refs;
  for (bool more = page->reports().goTop(); more && !page->reports().eof(); more = page->reports().skip(1))
    refs.push_back(Num(page->reports(), "NCRREF"));
  EXPECT_EQ(refs, (std::vector<double>{3, 1, 2}));
  // Back to report 2, the one with reason code 99. The column must show an empty text for a code
  // outside its list instead of failing.
  ASSERT_TRUE(page->reports().goBottom());
  grid::GridColumn* reason = page->Browser()->getColumn("REASON");
  ASSERT_NE(reason, nullptr);
  EXPECT_EQ(reason->value(page->reports()).text(), "") << "a code beyond the list shows empty";
  grid::GridColumn* cust = page->Browser()->getColumn("CUSTORDNO");
  ASSERT_NE(cust, nullptr);
  // The report row was given no customer order number. The column gets the text from order 81,
  // which the report names in ORDER.
  EXPECT_EQ(runtime::Trim(cust->value(page->reports()).text()), "REMAKE-1");
  page->DidodevoDoubleClick();
  ASSERT_NE(page->lastForm(), nullptr) << "a double click opens the report itself";
  page->ORDERITEM();
  ASSERT_NE(page->lastOrder(), nullptr);
  EXPECT_EQ(Num(page->lastOrder()->orders(), "ORDER"), 81);
}

// The page opens on its newest report, number 2 about order 82, and one step back reaches report 1
// about order 81. Add must take the order from whichever report is current, so it is tried on
// both.
TEST_F(ClientOrders, TheNcrPagesAddIsAReportAboutTheOrderOfTheReportItStandsOn) {
  Order(81, 1);
  Order(82, 1);
  // Order 81 has an item tagged for a remake: its report's form counts it.
  Add<didodevo::DELIVERY>({{"ORDER", 81.0}, {"DELREF", 901.0}, {"PROV", true}});
  Add<didodevo::NCR>({{"NCRREF", 1.0}, {"ORDER", 81.0}, {"CLIENTREF", 1.0}, {"NCRDATE", Date::FromYmd(2026, 2, 1)}});
  Add<didodevo::NCR>({{"NCRREF", 2.0}, {"ORDER", 82.0}, {"CLIENTREF", 1.0}, {"NCRDATE", Date::FromYmd(2026, 3, 1)}});
  CLIENTDETAILS* details = Open(1, kTabNcrs);
  auto* page = PageOf<CLIENTNCR>(details, kTabNcrs);
  ASSERT_NE(page, nullptr);
  for (double ref : {2.0, 1.0}) {
    if (ref == 1.0) {
      // The rows run from oldest to newest, so the older report lies one row up from the one the
      // page opened on.
      ASSERT_TRUE(page->reports().skip(-1));
    }
    ASSERT_EQ(Num(page->reports(), "NCRREF"), ref);
    page->ADDRECORD();
    didodevo::orders::NCRFORM* form = page->lastForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->MORDER->text().toStdString(), runtime::NTrim(Num(page->reports(), "ORDER"))) << ref;
    EXPECT_EQ(form->MCLIENTREF->text().trimmed(), "Harbour Glaziers") << ref;
    // Order 81 has one line with PROV set and order 82 has none, so the form's count of 1 or 0
    // shows that it looked at the items of the right order.
    EXPECT_EQ(form->tagged(), ref == 1.0 ? 1 : 0) << ref;
    form->close();
  }
}

TEST_F(ClientOrders, TheContactsPageShowsNamesPositionsAndOnlyAMarkForAPassword) {
  Add<didodevo::CONTACT>({{"CLIENTREF", 1.0},
                          {"SEARCHNAME", std::string("Smith")},
                          {"FIRSTNAME", std::string("Ann")},
                          {"POSITION", 99.0},
                          {"CONTACTREF", 5.0}});
  const uint32_t jones =
      Add<didodevo::CONTACT>({{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Jones")}, {"CONTACTREF", 6.0}});
  Add<didodevo::CONTACT>({{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("Brown")}, {"CONTACTREF", 7.0}});
  {
    didodevo::CONTACT c;
    // The record is locked before the password is set, then committed and unlocked, all inside a
    // block of its own. The window opened afterwards reads a stored row and meets no lock.
    ASSERT_TRUE(c.goTo(jones) && c.table().lockRecord());
    std::string why;
    ASSERT_TRUE(c.SetPassword("secret", &why)) << why;
    ASSERT_TRUE(c.table().commit().ok() && c.table().unlock());
  }
  CLIENTDETAILS* details = Open(1, kTabContacts);
  auto* page = PageOf<CLIENTCONTACT>(details, kTabContacts);
  ASSERT_NE(page, nullptr);
  grid::GlassGrid& g = *page->Browser();
  EXPECT_EQ(Captions(g), "Name|Position|Telephone|Mobile|Facsimile|Email|Reference|User Id|Password");
  std::vector<std::pair<std::string, std::string>> rows;  // name, password cell
  // Cell values are computed by the column from the row the table stands on, so the walk over the
  // grid's own table is what selects the row being read.
  auto* server = g.server();
  for (bool more = server->goTop(); more && !server->eof(); more = server->skip(1))
    rows.emplace_back(g.getColumn("NAME")->value(*server).text(), g.getColumn("PASSWORD")->value(*server).text());
  // The name cell joins surname and first name with a comma and leaves the comma out when there is
  // no first name. The password cell shows a fixed mark for Jones and nothing for Smith, so the
  // password's text never appears in the grid.
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"Jones", kPasswordMark}, {"Smith, Ann", ""}}));
  ASSERT_TRUE(server->goBottom());
  EXPECT_EQ(g.getColumn("POSITION")->value(*server).text(), "") << "a position with no entry";
  EXPECT_EQ(page->BaseKeyGet(), std::optional<std::string>("     1")) << "typed search within the client";
}

// Makes pictures and checks hardly anything: it is skipped unless GLASS_SCREENSHOT_DIR is set, and
// the pictures are written to that folder. The orders are chosen to show different stages, one
// invoiced, one delivered, one with an NCR number and one merely scheduled.
TEST_F(ClientOrders, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  const Date made = Date::FromYmd(2026, 3, 2);
  Order(101, 1,
        {{"INVDATE", Date::FromYmd(2026, 3, 1)},
         {"CUSTORDNO", std::string("PO 4471")},
         {"PRINTEDC", made},
         {"DELDATE", made},
         {"PRINTEDI", made},
         {"COST", 412.5},
         {"STAX", 41.25},
         {"BAL", 453.75}});
  Order(102, 1,
        {{"INVDATE", Date::FromYmd(2026, 3, 4)},
         {"CUSTORDNO", std::string("Site 12")},
         {"PRINTEDC", made},
         {"DELDATE", made},
         {"COST", 96},
         {"STAX", 9.6},
         {"BAL", 105.6}});
  Order(103, 1, {{"INVDATE", Date::FromYmd(2026, 3, 6)}, {"CUSTORDNO", std::string("Shopfront")}, {"NCRREF", 3.0}});
  Order(104, 1, {{"INVDATE", Date::FromYmd(2026, 3, 8)}, {"TOBEDEL", Date::FromYmd(2026, 3, 12)}});
  CLIENTDETAILS* details = Open(1, kTabOrders);
  ASSERT_NE(details, nullptr);
  // Lets the event loop run for 200 ms so that the windows are laid out and painted before the
  // grab; the later waits have the same purpose.
  QTest::qWait(200);
  Shell().grab().save(QDir(dir).filePath("client-details-invoices.png"));
  auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
  ASSERT_NE(page, nullptr);
  CLIENTORDERFIND find(details, page->orders(), page->Browser());
  find.show();
  QTest::qWait(200);
  find.grab().save(QDir(dir).filePath("client-order-find.png"));
  find.close();
  QMdiSubWindow* frame = nullptr;
  // The client window is in front by now, so the list is looked up by its class and not taken as
  // the active window. If several lists were open, the last one found would be used.
  for (QMdiSubWindow* f : Shell().mdiArea()->subWindowList()) {
    if (qobject_cast<CLIENTLISTBASE*>(f->widget())) frame = f;
  }
  ASSERT_NE(frame, nullptr);
  auto* list = qobject_cast<CLIENTLISTBASE*>(frame->widget());
  QWidget* letters = list->CLIENTPRINTFORM(kModeLetters);
  QTest::qWait(200);
  letters->grab().save(QDir(dir).filePath("client-letters.png"));
}

// Each row of the grid from the top, as the given column and the text colour
// of the first row rule that holds ("" when none colours it).
std::vector<std::pair<double, std::string>> Rows(peldll::BBROWSERCOLOR& g, const char* column) {
  std::vector<std::pair<double, std::string>> out;
  xbase::DataServer& s = *g.server();
  grid::ServerContext ctx(s);
  uint32_t position = 0;
  const auto colour = [](const QColor& c) {
    if (c == peldll::G4ToColor(38)) return std::string("invoiced");
    if (c == peldll::G4ToColor(44)) return std::string("limit");
    return c.name().toStdString();
  };
  for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) {
    // Each rule is given the table on the current row together with a position that starts at 1,
    // so position has to be raised once per row whether or not a rule holds.
    grid::RowInfo row{s, ctx, ++position};
    std::string text;
    for (const grid::ColorCondition& c : g.colorConditions()) {
      if (!c.holds(row)) continue;
      if (c.foreground()) text = colour(*c.foreground());
      break;
    }
    out.emplace_back(Num(s, column), text);
  }
  return out;
}

// The ORDER field of a quote decides its colour: 0 gives none, a real order number such as 5001
// gives "invoiced", and -1 gives "limit". The dates put 102 before 104 before 101, so sorting by
// number would fail the comparison.
TEST_F(ClientOrders, TheQuotesPageShowsTheClientsQuotesNewestFirstColouredByOrder) {
  struct Quote {
    double number, client, order;
    Date made;
  } quotes[] = {{101, 1, 0, Date::FromYmd(2026, 1, 5)},
                {102, 1, 5001, Date::FromYmd(2026, 3, 5)},
                {103, 2, 0, Date::FromYmd(2026, 4, 5)},
                {104, 1, -1, Date::FromYmd(2026, 2, 5)}};
  for (const Quote& q : quotes) {
    Add<didodevo::QINVOICE>({{"QORDER", q.number}, {"CLIENTREF", q.client}, {"ORDER", q.order}, {"QDATE", q.made}});
  }
  struct Case {
    const char* name;
    int module;
    bool contracts;
  } cases[] = {{"accounts", kModuleAccounts, true}, {"quotes", kModuleQuotes, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peldll::ModuleID(c.module);
    CLIENTDETAILS* details = Open(1, kTabQuotes);
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(Tabs(*details).contains("Quotes"));
    EXPECT_EQ(Tabs(*details).contains("Contracts"), c.contracts);
    auto* page = PageOf<CLIENTQUOTELIST>(details, kTabQuotes);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Captions(*page->Browser()), "Quote No.|Customer Ref.|Cost|Date Rec.|Required|Sales|Notes|Order");
    EXPECT_EQ(Rows(*page->Browser(), "QORDER"),
              (std::vector<std::pair<double, std::string>>{{102, "invoiced"}, {104, "limit"}, {101, ""}}))
        << "the client's own, newest first";
    EXPECT_EQ(page->BaseKeyGet(), std::optional<std::string>("     1"));
    EXPECT_FALSE(page->DeleteOK());
    details->close();
  }
  // "Disable Order Pricing" hides the quotes' price as it hides the orders'.
  peldll::ModuleID(kModuleAccounts);
  // The quotes are not changed; the rights alone take the Cost column away, and the remaining
  // captions keep their order.
  app_->nSecurity = static_cast<int32_t>(kAccountsReceivable | kDisableOrderPricing);
  {
    CLIENTDETAILS* restricted = Open(1, kTabQuotes);
    auto* quotesPage = PageOf<CLIENTQUOTELIST>(restricted, kTabQuotes);
    ASSERT_NE(quotesPage, nullptr);
    EXPECT_EQ(Captions(*quotesPage->Browser()), "Quote No.|Customer Ref.|Date Rec.|Required|Sales|Notes|Order");
    restricted->close();
    QApplication::processEvents();
  }
  app_->nSecurity = static_cast<int32_t>(kAllRights);
  // The other client's page shows just quote 103. The newest date of all belongs to it, so it
  // would have come first in the lists above had the limit to the client been missing.
  CLIENTDETAILS* other = Open(2, kTabQuotes);
  auto* page = PageOf<CLIENTQUOTELIST>(other, kTabQuotes);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Rows(*page->Browser(), "QORDER"), (std::vector<std::pair<double, std::string>>{{103, ""}}));
}

// Status 3 is coloured "invoiced", 2 "limit" and 1 not at all. The contracts get no date here, so
// the order 4, 2, 1 follows from their reference numbers; number 3 is the other client's.
TEST_F(ClientOrders, TheContractsPageShowsTheClientsContractsColouredByStatus) {
  struct Contract {
    double number, client, status;
  } contracts[] = {{1, 1, 3}, {2, 1, 2}, {3, 2, 3}, {4, 1, 1}};
  for (const Contract& j : contracts) {
    Add<didodevo::JOB>({{"JOBREF", j.number}, {"CLIENTREF", j.client}, {"JOBSTATUS", j.status}});
  }
  CLIENTDETAILS* details = Open(1, kTabContracts);
  auto* page = PageOf<CLIENTCONTRACT>(details, kTabContracts);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Captions(*page->Browser()), "Reference|Date|Measured|Price|Balance|Address|Street|Site Phone");
  EXPECT_EQ(Rows(*page->Browser(), "JOBREF"),
            (std::vector<std::pair<double, std::string>>{{4, ""}, {2, "limit"}, {1, "invoiced"}}))
      << "the client's own, newest first";
  EXPECT_FALSE(page->DeleteOK());
}

// Email Selected Invoices: nothing without a selection or without the
// invoice e-mail run; after the question the picked orders go to the run in
// the order picked, and "Email(s) Sent" is told only then.
TEST_F(ClientOrders, EmailSelectedInvoicesHandsThePickedOrdersToTheInvoiceRun) {
  const uint32_t first = Order(21, 1, {{"PRINTEDI", kInvoiceDay}});
  Order(22, 1);
  const uint32_t third = Order(23, 1, {{"PRINTEDI", kInvoiceDay}});
  auto* page = PageOf<CLIENTORDER>(Open(1, kTabOrders), kTabOrders);
  ASSERT_NE(page, nullptr);
  std::vector<std::vector<double>> runs;
  double client = 0;
  // True when the latest box has exactly this text, and false when there has been no box, so it is
  // usable straight after the sink is cleared.
  const auto told = [this](const char* text) {
    const std::vector<std::string> texts = sink_.texts();
    return !texts.empty() && texts.back() == text;
  };

  {
    // An empty service stands for a program without the invoice e-mail run. The first call fails
    // for want of a selection; with two orders picked the second gets further and must report the
    // missing run.
    gui::ScopedService none(kSelectedInvoicesMailer, {});
    EXPECT_FALSE(page->INVOICESELECTEDEMAIL());
    EXPECT_TRUE(told(kNoInvoicesSelected));
    // The later order is picked first on purpose. The run must receive {23, 21}, which neither
    // sorting by number nor the order the rows were added in would explain.
    page->Browser()->selectRecord(third, true);
    page->Browser()->selectRecord(first, true);
    EXPECT_FALSE(page->INVOICESELECTEDEMAIL());
    EXPECT_TRUE(told(kInvoiceMailMissing)) << "no run: nothing claimed as sent";
  }

  // Reports success for the first run and failure for the second. It writes to runs and client by
  // reference, and both are declared before it so that they outlive the service.
  gui::ScopedService mailer(kSelectedInvoicesMailer, [&](xbase::DataServer& c, const std::vector<double>& orders) {
    client = Num(c, "CLIENTREF");
    runs.push_back(orders);
    return runs.size() == 1;
  });
  sink_.answer = false;
  EXPECT_FALSE(page->INVOICESELECTEDEMAIL());
  EXPECT_TRUE(runs.empty()) << "declined";
  sink_.answer = true;
  // Handing over the orders means reading rows of the page's table, so its place is noted here and
  // compared afterwards.
  const uint32_t at = page->orders().recNo();
  EXPECT_TRUE(page->INVOICESELECTEDEMAIL());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (std::vector<double>{23, 21})) << "in the order picked";
  EXPECT_EQ(client, 1);
  EXPECT_EQ(page->orders().recNo(), at) << "the list keeps its place";
  EXPECT_TRUE(told(kEmailsSent));
  // The first run has left "sent" as the latest text. Without clearing it, the check after the
  // failed run would read that old box.
  sink_.boxes.clear();
  EXPECT_FALSE(page->INVOICESELECTEDEMAIL());
  EXPECT_FALSE(told(kEmailsSent)) << "a run that failed is never told as sent";
}

// An order opened by a double click on its row is the one Order Details
// window, whether from the client's Orders page in Accounts Receivable or
// from Orders > List: every page, its Save and Exit and Apply hidden until
// the first change (as on every tabbed record window), then shown, and
// Apply stores the change.
class ClientOrdersFull : public ClientOrders {
 protected:
  // The edition is set in the constructor because SetUp starts the program; a value set in the
  // test body would come after the shell was built.
  ClientOrdersFull() { edition_ = didodevo::kFullEdition; }
  // A double click on the list's first row; the window it opened.
  didodevo::orders::ORDERDETAILS* DoubleClickFirstRow(grid::GlassGrid& g) {
    grid::GridTableView* view = g.tableView();
    // A few rounds of the event loop let the view lay itself out. Before that the cell rectangles
    // may still be empty and there would be nothing to click on.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QRect cell;
    // A hidden column has an empty rectangle, so the first column with a visible cell in row 0 is
    // used. When there is none, because the grid has no rows for instance, the result is null and
    // no click is sent.
    for (int c = 0; c < view->model()->columnCount() && cell.isEmpty(); ++c)
      cell = view->visualRect(view->model()->index(0, c));
    if (cell.isEmpty()) return nullptr;
    // The click goes to the viewport, which is the widget that receives the mouse in a Qt item
    // view and whose coordinates visualRect uses.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    return qobject_cast<didodevo::orders::ORDERDETAILS*>(Shell().activeChildWindow());
  }
};

TEST_F(ClientOrdersFull, AnOrderOpenedFromTheClientsOrdersPageSavesAsFromTheOrderList) {
  const uint32_t rec = Order(91, 1, {{"INVDATE", Date::FromYmd(2026, 3, 5)}});
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  // Both ways of opening the order go through the same checks. Each types a different text, PO-1
  // and then PO-2, so the second pass cannot succeed on the value stored by the first.
  const struct {
    const char* from;
    std::function<didodevo::orders::ORDERDETAILS*()> open;
    const char* typed;
    const char* picture;  // in GLASS_SCREENSHOT_DIR, after the change
  } openers[] = {
      {"the client's Orders page",
       [this]() -> didodevo::orders::ORDERDETAILS* {
         CLIENTDETAILS* details = Open(1, kTabOrders);
         auto* page = PageOf<CLIENTORDER>(details, kTabOrders);
         return page ? DoubleClickFirstRow(*page->Browser()) : nullptr;
       },
       "PO-1", "order-from-client-orders-page.png"},
      {"Orders > List",
       [this]() -> didodevo::orders::ORDERDETAILS* {
         if (Shell().runCommand("ORDERLIST") != gui::Answered::kCreated) return nullptr;
         auto* list = qobject_cast<didodevo::orders::ORDERLIST*>(Shell().activeChildWindow());
         return list ? DoubleClickFirstRow(*list->Browser()) : nullptr;
       },
       "PO-2", "order-from-order-list.png"},
  };
  for (const auto& o : openers) {
    SCOPED_TRACE(o.from);
    // A QPointer turns null if the window is destroyed, so a window deleted while being handled
    // shows up as a failed check and not as a dangling pointer.
    QPointer<didodevo::orders::ORDERDETAILS> w = o.open();
    ASSERT_TRUE(w) << "a double click opens the order";
    EXPECT_EQ(w->oTabControl->tabBar()->count(), 6) << "every page of the order";
    EXPECT_FALSE(w->lButtonLock) << "never read-only here";
    EXPECT_FALSE(w->saveExitButton()->isVisible()) << "nothing changed yet";
    EXPECT_FALSE(w->applyButton()->isVisible());
    EXPECT_TRUE(w->cancelButton()->isVisible());
    w->ShowPage(didodevo::orders::kDetailsPage);
    didodevo::orders::ORDERFORM* f = w->form();
    ASSERT_NE(f, nullptr);
    f->mCUSTORDNO->setFocus();
    // Selecting all makes the typing replace what is there. In the second pass the field already
    // holds PO-1, and typing without the selection would mix the two texts. Real key events are
    // sent so that the form notices a change as it does with a user.
    f->mCUSTORDNO->selectAll();
    QTest::keyClicks(f->mCUSTORDNO, o.typed);
    EXPECT_TRUE(w->saveExitButton()->isVisible()) << "the first change shows Save and Exit";
    EXPECT_TRUE(w->applyButton()->isVisible());
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      EXPECT_TRUE(w->grab().save(QString("%1/%2").arg(dir, o.picture), "PNG"));
    }
    w->applyButton()->click();
    didodevo::INVOICE stored;
    // Read by record number through a new table object, so the value is the one Apply stored and
    // not the one still in the form. A mismatch prints the last box, which often tells why the
    // save was refused.
    ASSERT_TRUE(stored.goTo(rec));
    EXPECT_EQ(runtime::Trim(stored.fieldGet("CUSTORDNO").text()), o.typed)
        << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
    w->close();
    // Closes the list along with the order, so that the next opener starts from an empty shell and
    // its own list is the active window.
    Shell().CloseAllWindows();
    QApplication::processEvents();
  }
}

// An order's window opened from the client's Orders page or from Orders >
// List holds the order it shows: the list moved on to the client's printed
// invoice, the window's Cancel The Order cancels the order the window
// shows and leaves the invoice as it was.
TEST_F(ClientOrdersFull, AnOrderOpenedFromAListIsTheOneItsCommandsActOnAfterTheListMovesOn) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  const struct {
    const char* from;
    double shown, printed;
    std::function<didodevo::orders::ORDERDETAILS*(uint32_t shown, uint32_t printed)> open;
  } openers[] = {
      {"the client's Orders page", 81, 82,
       [this](uint32_t shown, uint32_t printed) -> didodevo::orders::ORDERDETAILS* {
         CLIENTDETAILS* client = Open(1, kTabOrders);
         // The client list was opened first, so it is the first window of the area; value(0) gives
         // null instead of failing when there is none. It is needed to show that the client window
         // does not share its table.
         QMdiSubWindow* frame = Shell().mdiArea()->subWindowList().value(0);
         auto* clients = frame ? qobject_cast<CLIENTLISTBASE*>(frame->widget()) : nullptr;
         // EXPECT is used because an ASSERT cannot return from a lambda that gives back a pointer.
         // Failures to move or open return null instead, and the ASSERT_TRUE in the loop reports
         // them.
         EXPECT_TRUE(client && clients && &client->client() != &clients->clients())
             << "a client table of the window's own";
         auto* page = PageOf<CLIENTORDER>(client, kTabOrders);
         if (page == nullptr || !page->orders().goTo(shown)) return nullptr;
         // The sequence matters: stand on the order, open its window, then move the list away.
         // Moving first would simply open the invoice.
         didodevo::orders::ORDERDETAILS* w = page->DISPLAYTAB(false, didodevo::orders::kItemsPage);
         if (w == nullptr || !page->orders().goTo(printed)) return nullptr;
         return w;
       }},
      {"Orders > List", 83, 84,
       [this](uint32_t shown, uint32_t printed) -> didodevo::orders::ORDERDETAILS* {
         if (Shell().runCommand("ORDERLIST") != gui::Answered::kCreated) return nullptr;
         auto* list = qobject_cast<didodevo::orders::ORDERLIST*>(Shell().activeChildWindow());
         if (list == nullptr || !list->orders().goTo(shown)) return nullptr;
         didodevo::orders::ORDERDETAILS* w = list->DISPLAYTAB(false, didodevo::orders::kItemsPage);
         if (w == nullptr || !list->orders().goTo(printed)) return nullptr;
         return w;
       }},
  };
  for (const auto& o : openers) {
    SCOPED_TRACE(o.from);
    // The pair is created inside the loop with numbers of its own, 81 and 82 and then 83 and 84,
    // since the first pass leaves its order cancelled and of no use to the second.
    const uint32_t shown = Order(o.shown, 1, {{"INVDATE", kInvoiceDay}});
    Goods(o.shown, 40);
    const uint32_t printed =
        Order(o.printed, 1, {{"INVDATE", kInvoiceDay}, {"PRINTEDI", kInvoiceDay}, {"COST", 40.0}, {"BAL", 40.0}});
    Goods(o.printed, 40);
    QPointer<didodevo::orders::ORDERDETAILS> w = o.open(shown, printed);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->MORDER->text().toStdString(), runtime::NTrim(o.shown)) << "the window still shows its order";
    sink_.answer = true;
    EXPECT_TRUE(w->MenuCommand("CANCELORDER"));
    didodevo::INVOICE stored;
    ASSERT_TRUE(stored.goTo(shown));
    EXPECT_EQ(runtime::Trim(stored.fieldGet("TAGGED").text()), "Cancel") << "the shown order is cancelled";
    ASSERT_TRUE(stored.goTo(printed));
    EXPECT_EQ(runtime::Trim(stored.fieldGet("TAGGED").text()), "") << "the invoice the list moved to stays";
    EXPECT_DOUBLE_EQ(Num(stored, "COST"), 40);
    EXPECT_DOUBLE_EQ(Num(stored, "BAL"), 40);
    // The command acting on the invoice would have met its printed date, so none of the texts told
    // may mention a printed invoice. This backs up the checks on the stored rows.
    for (const std::string& told : sink_.texts()) EXPECT_EQ(told.find("Invoice Printed"), std::string::npos) << told;
    sink_.boxes.clear();
    // The cancel may already have closed and destroyed the window, in which case the QPointer is
    // null and there is nothing left to close.
    if (w) w->close();
    Shell().CloseAllWindows();
    QApplication::processEvents();
  }
}

}  // namespace client_orders_test
}  // namespace didodevo::clients
