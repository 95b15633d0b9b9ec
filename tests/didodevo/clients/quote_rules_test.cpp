// The quote's operations on a small folder: a new quote numbered, its
// re-total to the cent, the transfer to an order whole or not at all, the
// revision, cancel, deleting lines, the find and the print's rows.
#include "didodevo/clients/quote_rules.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/clients/windows/quote_print.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/item_actions.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/web_record.h"
#include "peldll/app/corvan_app_base.h"
#include "platform/xbase/table.h"
#include "tests/support/account_check.h"
#include "tests/support/another_workstation.h"
#include "tests/support/crash_points.h"
#include "tests/support/folder_change.h"
#include "tests/support/two_at_once.h"
#include "tests/didodevo/business/order_fixture.h"
#include "tests/didodevo/data/documents/turn_holder.h"
#include "tests/didodevo/orders/items/items_fixture.h"

namespace items_testing {
namespace {

using runtime::Date;
using runtime::Value;

// Early in the year and weeks before the due date, so the order's dates show which one they came
// from: an item's cutting day on the order is expected at 9 February, the day before kDue, and the
// order's own date at 4 January.
const Date kToday = Date::FromYmd(2027, 1, 4);
const Date kDue = Date::FromYmd(2027, 2, 10);

// Adds the quote's three tables to the base fixture's folder and gives the tests readers that open
// a table afresh at each call. A check made through them sees what is stored, not what a handle
// the test kept open still remembers.
class QuoteFolder : public ItemsFolder {
 protected:
  void SetUp() override {
    ItemsFolder::SetUp();
    // The base fixture sets up the folder first. The quote header, its lines and its lines'
    // services have to exist before AddQuote or any operation of the quote opens them.
    for (const peldll::TableDesc* d : {&didodevo::QINVOICE::Description(), &didodevo::QDELIVERY::Description(),
                                       &didodevo::DELSERVQUOTE::Description()})
      folder_.Create(*d);
    // Both counters hold the last number used, so the next order is 401 and the next quote 501.
    // The tests compare with these literal numbers, so a change here changes the expected values
    // all through the file.
    SetSettings<didodevo::GLASS>({{"INVOICE", 400.0}, {"QINVOICE", 500.0}});
    // Two values a new header takes from its client: the tests look for 3 in the PAY_NO of a new
    // quote and of an order, and for 40 in the order's PRIORITY.
    SetSettings<didodevo::CLIENT>({{"PAY_NO", 3.0}, {"PRIORITY", 40.0}});
  }

  // The quote's delivery charge, stored.
  static void ChargeQuote(double charge) {
    // Writes the charge alone, straight to the table and without a re-total: the quote's STAX
    // stays 12.90 although 25.00 more is now taxable. The tests that follow therefore check the
    // tax on the order made, not on the quote.
    didodevo::QINVOICE q;
    // The ASSERTs here leave this helper only, not the test that called it. The caller finds out
    // from its own later checks or from the recorded failure.
    ASSERT_TRUE(Quote(q).table().lockRecord());
    ASSERT_TRUE(q.fieldPut("DELIVCHG", charge));
    ASSERT_TRUE(q.table().commit().ok());
    q.table().unlock();
  }
  // Quote 500 of client 7: a made-up item (11, cut, two services), its
  // component (12, assembled) and a plain line (13), each priced as stored.
  static void AddQuote() {
    // The header agrees with the three lines below: 90 + 30 + 9 = 129, and 10 % of it is 12.90.
    // The blanks around PO 9 are deliberate: a transfer drops both, a revision keeps the leading
    // one.
    AddRow<didodevo::QINVOICE>({{"QORDER", 500.0},
                                {"CLIENTREF", 7.0},
                                {"CUSTORDNO", std::string(" PO 9 ")},
                                {"TOBEDEL", kDue},
                                {"QDATE", kToday.addDays(-3)},
                                {"COST", 129.0},
                                {"STAX", 12.9}});
    // 2 metres at 40 make the nett of 80, and the two services of 6 and 4 bring the debit to 90.
    // CUTSCHED holds today, so a transfer that merely copied the date would be told from one that
    // works it out from the due date.
    AddRow<didodevo::QDELIVERY>({{"QORDER", 500.0},
                                 {"DELREF", 11.0},
                                 {"TRANTYPE", 3.0},
                                 {"PRODUCTREF", 1.0},
                                 {"CUTFLAG", true},
                                 {"METRES", 2.0},
                                 {"COST", 40.0},
                                 {"NETT", 80.0},
                                 {"SERVICES", 10.0},
                                 {"DEBIT", 90.0},
                                 {"CUTSCHED", kToday},
                                 {"CUTSTAT", 40.0}});
    // No parent is stored with this component: DELREFA is left out, so the link to item 11 seen on
    // the order has to be worked out from the order of the lines. ITEMFLAG is what the list's
    // filter hides in the print test.
    AddRow<didodevo::QDELIVERY>({{"QORDER", 500.0},
                                 {"DELREF", 12.0},
                                 {"TRANTYPE", 3.0},
                                 {"PRODUCTREF", 1.0},
                                 {"ASSEMSTAT", 70.0},
                                 {"ITEMFLAG", true},
                                 {"METRES", 1.0},
                                 {"COST", 30.0},
                                 {"NETT", 30.0},
                                 {"DEBIT", 30.0},
                                 {"TOUGHSCHED", kToday}});
    // 0.5 metres at 20 make 10, and the 10 % discount leaves 9. This is the one line of the quote
    // with a discount, and alone it is far below the invoice minimum of 50.
    AddRow<didodevo::QDELIVERY>({{"QORDER", 500.0},
                                 {"DELREF", 13.0},
                                 {"TRANTYPE", 3.0},
                                 {"PRODUCTREF", 1.0},
                                 {"METRES", 0.5},
                                 {"COST", 20.0},
                                 {"DISCOUNT", 10.0},
                                 {"NETT", 9.0},
                                 {"DEBIT", 9.0}});
    // These two add up to the SERVICES of 10 stored on item 11, which a re-total works out again
    // from these rows. If one price changes, the item's SERVICES and DEBIT and the header's totals
    // have to change with it.
    AddRow<didodevo::DELSERVQUOTE>({{"DELREF", 11.0}, {"SERVICEREF", 20.0}, {"COST", 6.0}, {"STATSEQ", 1.0}});
    AddRow<didodevo::DELSERVQUOTE>({{"DELREF", 11.0}, {"SERVICEREF", 21.0}, {"COST", 4.0}, {"STATSEQ", 2.0}});
    // Belongs to an item that the quote does not have. It shows that copying and deleting pick
    // services by their item: it must neither reach an order or a revision nor go when item 11 is
    // deleted.
    AddRow<didodevo::DELSERVQUOTE>({{"DELREF", 99.0}, {"SERVICEREF", 21.0}, {"COST", 4.0}});
  }
  // Stands the caller's own handle on the quote and returns that same handle, so it can be used
  // inside a call. The handle must outlive the use. A failed seek is recorded but does not stop
  // the test, since a function with a result cannot use ASSERT.
  static didodevo::QINVOICE& Quote(didodevo::QINVOICE& q, double number = 500) {
    EXPECT_TRUE(q.setOrder("QIQORDER") && q.seek(Value(number)));
    return q;
  }
  // The records of the quote's lines by reference.
  static std::vector<uint32_t> Lines(std::initializer_list<double> delrefs) {
    // The records come back in the order the references were given, not in the table's. The
    // operations under test take record numbers, which stay those of the quote's lines while
    // references are handed out anew on the order.
    std::vector<uint32_t> out;
    didodevo::QDELIVERY items;
    (void)items.setOrder("DELREF");
    for (double d : delrefs) {
      EXPECT_TRUE(items.seek(Value(d)));
      out.push_back(items.recNo());
    }
    return out;
  }
  // Opens the settings table anew and reads its first record, so a counter moved through another
  // handle or by another process is seen.
  static double Glass(const char* counter) {
    didodevo::GLASS g;
    g.goTop();
    return Num(g, counter);
  }
  // Reads the column through a new handle, so a test can hold its own header open and still
  // compare with what was stored.
  static double QuoteColumn(double number, const char* column) {
    didodevo::QINVOICE q;
    return Num(Quote(q, number), column);
  }
};

// One transfer as one window would make it: header and client are read anew from the folder and
// the change lives for this call only. againOf is the order the user agreed to transfer again
// from; 0 means that no such agreement was given.
didodevo::clients::QuoteTransfer Transfer(const std::vector<uint32_t>& lines, double againOf = 0) {
  didodevo::QINVOICE header;
  EXPECT_TRUE(header.setOrder("QIQORDER") && header.seek(Value(500.0)));
  didodevo::CLIENTPARENT client;
  EXPECT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  pel3dll::WebScopedChange change;
  return didodevo::clients::TransferQuote(change, header, lines, client, "ME", kToday, kRates, againOf);
}

// Covers both ends of taking a number: the new quote gets 501 with its stamps, and a held counter
// yields 0 and leaves the tables as they were.
TEST_F(QuoteFolder, ANewQuoteTakesTheNextNumberAndIsStampedWithItsClientAndUser) {
  didodevo::QINVOICE quotes;
  didodevo::GLASS glass;
  {
    pel3dll::WebScopedChange change;
    // The braces carry the client, its PAY_NO, the user's number, the user's name and the date,
    // which are looked for below in CLIENTREF, PAY_NO, DEUSER, USERID and QDATE. The function
    // writes the page's own fields into the new record.
    const int64_t n =
        didodevo::clients::CreateQuote(change, glass, quotes, {7, 3, 12, "ME", kToday},
                                       [](xbase::DataServer& r) { return r.fieldPut("CUSTORDNO", "KITCHEN"); });
    EXPECT_EQ(n, 501);
  }
  EXPECT_DOUBLE_EQ(QuoteColumn(501, "CLIENTREF"), 7);
  EXPECT_DOUBLE_EQ(QuoteColumn(501, "PAY_NO"), 3) << "the client's sales person";
  EXPECT_DOUBLE_EQ(QuoteColumn(501, "DEUSER"), 12);
  didodevo::QINVOICE q;
  EXPECT_EQ(runtime::Trim(Quote(q, 501).fieldGet("USERID").text()), "ME");
  EXPECT_EQ(q.fieldGet("QDATE").date(), kToday);
  EXPECT_EQ(runtime::Trim(q.fieldGet("CUSTORDNO").text()), "KITCHEN") << "the pages saved into it";
  EXPECT_DOUBLE_EQ(Glass("QINVOICE"), 501);

  // The counter held by another workstation: no quote, no number used.
  didodevo::GLASS held;
  // A record lock is taken on the record the handle stands on, so the handle must be moved to the
  // counter's record first.
  ASSERT_TRUE(held.goTop());
  ASSERT_TRUE(pel3dll::TryLock(held, pel3dll::LockKind::kRecord, false));
  {
    pel3dll::WebScopedChange change;
    // A result of 0 means no quote was made. No function for the page's fields is needed, because
    // the attempt ends at the held counter before there is a record to fill.
    EXPECT_EQ(didodevo::clients::CreateQuote(change, glass, quotes, {7, 3, 12, "ME", kToday}, {}), 0);
  }
  (void)pel3dll::ReleaseTable(held, 0);
  // The one quote is the first half's 501. A record appended before the counter was refused would
  // make two.
  EXPECT_EQ(Count<didodevo::QINVOICE>(), 1);
  EXPECT_DOUBLE_EQ(Glass("QINVOICE"), 501);
}

// Each case is a quote of one line whose stored nett is deliberately not the one its metres, rate
// and discount give, so only a real re-pricing leads to the expected header.
TEST_F(QuoteFolder, TheReTotalBringsEachLineAndTheQuoteToTheCent) {
  struct Case {
    const char* name;
    double metres, rate, discount, storedNett;
    double cost, stax, rounding;
  };
  // Tax 10 %, a plain-glass minimum of 50.
  const std::vector<Case> cases = {
      {"a whole price", 3, 40, 0, 100, 120, 12, 0},
      {"fractions rounded to the cent", 3.333, 19.99, 12.5, 58, 58.3, 5.83, 0},
      {"below the minimum topped up", 0.5, 40, 0, 20, 50, 5, 30},
      {"a stale nett re-priced", 2, 45.5, 0, 10, 91, 9.1, 0},
  };
  double number = 600;
  for (const Case& c : cases) {
    // The cases share one folder, so each takes its own number from 601 on. The same number serves
    // as the line's reference, which lets the seek below find exactly this case's line.
    ++number;
    AddRow<didodevo::QINVOICE>({{"QORDER", number}, {"CLIENTREF", 7.0}});
    AddRow<didodevo::QDELIVERY>({{"QORDER", number},
                                 {"DELREF", number},
                                 {"TRANTYPE", 3.0},
                                 {"PRODUCTREF", 1.0},
                                 {"METRES", c.metres},
                                 {"COST", c.rate},
                                 {"DISCOUNT", c.discount},
                                 {"NETT", c.storedNett},
                                 {"DEBIT", c.storedNett}});
    didodevo::QINVOICE header;
    pel3dll::WebScopedChange change;
    ASSERT_TRUE(didodevo::clients::BalanceQuote(change, Quote(header, number), nullptr, kRates)) << c.name;
    // The header is read through a new handle while the change is still in scope, so the re-total
    // must have stored its result by the time it returns.
    EXPECT_DOUBLE_EQ(QuoteColumn(number, "COST"), c.cost) << c.name;
    EXPECT_DOUBLE_EQ(QuoteColumn(number, "STAX"), c.stax) << c.name;
    EXPECT_DOUBLE_EQ(QuoteColumn(number, "ROUNDING"), c.rounding) << c.name;
    EXPECT_DOUBLE_EQ(QuoteColumn(number, "INVMIN"), 1) << c.name << ": plain glass";
    didodevo::QDELIVERY line;
    ASSERT_TRUE(line.setOrder("DELREF") && line.seek(Value(number)));
    // These lines have no services, so debit and nett have to agree. The top-up to the minimum
    // belongs to the header's ROUNDING and must not find its way into one of the two only.
    EXPECT_DOUBLE_EQ(Num(line, "DEBIT"), Num(line, "NETT")) << c.name;
  }
}

// Item 11 is first stored with wrong figures, then re-totalled twice: once while it is held
// elsewhere, which must change nothing, and once free, which must repair it.
TEST_F(QuoteFolder, TheReTotalCountsTheServicesAndARefusedLineChangesNothing) {
  AddQuote();
  {  // line 11 stored without its services
    didodevo::QDELIVERY line;
    ASSERT_TRUE(line.setOrder("DELREF") && line.seek(Value(11.0)));
    pel3dll::WebScopedChange change;
    // The lock returns the number of the record it holds, and the puts that follow name that
    // record. They are joined to the commit, so a refused put ends the test before a half-made
    // line is stored.
    const uint32_t rec = change.lock(line);
    ASSERT_TRUE(change.put(line, rec, "SERVICES", 0.0) && change.put(line, rec, "DEBIT", 80.0) &&
                change.put(line, rec, "NETT", 70.0) && change.commit());
  }
  {  // another workstation holds that line: the quote stays as it was
    didodevo::QDELIVERY held;
    ASSERT_TRUE(held.setOrder("DELREF") && held.seek(Value(11.0)));
    // A second handle in the same process stands in for the other workstation: its record lock is
    // enough to keep the re-total from getting the line.
    ASSERT_TRUE(pel3dll::TryLock(held, pel3dll::LockKind::kRecord, false));
    didodevo::QINVOICE header;
    pel3dll::WebScopedChange change;
    EXPECT_FALSE(didodevo::clients::BalanceQuote(change, Quote(header), nullptr, kRates));
    EXPECT_EQ(change.failure().message(), didodevo::clients::kQuoteBalanceLockText);
    (void)pel3dll::ReleaseTable(held, 0);
    // This check alone would not tell a refusal from a success, as a completed re-total also gives
    // 129. The nett below does: it stays at the wrong 70 only if nothing was written.
    EXPECT_DOUBLE_EQ(QuoteColumn(500, "COST"), 129);
    didodevo::QDELIVERY line;
    ASSERT_TRUE(line.setOrder("DELREF") && line.seek(Value(11.0)));
    EXPECT_DOUBLE_EQ(Num(line, "NETT"), 70);
  }
  didodevo::QINVOICE header;
  pel3dll::WebScopedChange change;
  ASSERT_TRUE(didodevo::clients::BalanceQuote(change, Quote(header), nullptr, kRates));
  didodevo::QDELIVERY line;
  ASSERT_TRUE(line.setOrder("DELREF") && line.seek(Value(11.0)));
  // 2 metres at 40 bring the nett from the stored 70 back to 80.
  EXPECT_DOUBLE_EQ(Num(line, "NETT"), 80);
  EXPECT_DOUBLE_EQ(Num(line, "SERVICES"), 10) << "its two services";
  EXPECT_DOUBLE_EQ(Num(line, "DEBIT"), 90);
  EXPECT_DOUBLE_EQ(QuoteColumn(500, "COST"), 129);  // 90 + 30 + 9
  EXPECT_DOUBLE_EQ(QuoteColumn(500, "STAX"), 12.9);
}

// Follows one full transfer through all it touches: the order's header, its items and their links,
// the services, both counters, the quote's stamp, the client's account and the client's history.
TEST_F(QuoteFolder, TransferAllMakesAnOrderOfEveryLineWithItsServicesAndLinks) {
  AddQuote();
  // Read before the transfer, because the account is checked by what the transfer adds to it and
  // not by a fixed figure.
  const double bookedBefore = Booked();
  const didodevo::clients::QuoteTransfer t = Transfer(Lines({11, 12, 13}));
  ASSERT_TRUE(t.ok) << t.message;
  EXPECT_EQ(t.order, 401);
  EXPECT_EQ(t.transferred, 3);
  EXPECT_EQ(t.counted, 3);
  // The text is checked in two pieces around the quote's number, so the spacing of the number
  // between them is left free.
  EXPECT_NE(t.message.find("Order : 401 Created. Quote :"), std::string::npos) << t.message;
  EXPECT_NE(t.message.find("- Items = 3 - Order :"), std::string::npos) << t.message;

  didodevo::INVOICE order;
  ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(401.0)));
  EXPECT_DOUBLE_EQ(Num(order, "CLIENTREF"), 7);
  // The quote's number is put in front of the client's own order number, which has lost the blanks
  // it was stored with on both sides.
  EXPECT_EQ(runtime::Trim(order.fieldGet("CUSTORDNO").text()), "Q:500, PO 9");
  EXPECT_EQ(order.fieldGet("TOBEDEL").date(), kDue);
  EXPECT_EQ(order.fieldGet("INVDATE").date(), kToday);
  EXPECT_EQ(runtime::Trim(order.fieldGet("USERID").text()), "ME");
  EXPECT_DOUBLE_EQ(Num(order, "PAY_NO"), 3);
  EXPECT_DOUBLE_EQ(Num(order, "PRIORITY"), 40) << "the client's priority";
  EXPECT_DOUBLE_EQ(Num(order, "COST"), 129);
  EXPECT_DOUBLE_EQ(Num(order, "STAX"), 12.9);
  // Besides the literal figures above, the stored totals must be the ones that totalling the order
  // again from its items would give.
  FreshTotals(401);

  struct Expect {
    double delref, parent;
    bool cut, tough;
  };
  // The items take 5001 to 5003 in the order the lines were passed. The second is assembled and
  // follows a cut line, so it names 5001 as its parent; the third is neither cut nor assembled, so
  // it has no parent and no scheduled day.
  for (const Expect& e :
       {Expect{5001, 0, true, false}, Expect{5002, 5001, false, true}, Expect{5003, 0, false, false}}) {
    didodevo::DELIVERY item;
    ASSERT_TRUE(item.setOrder("DELREF") && item.seek(Value(e.delref))) << e.delref;
    EXPECT_DOUBLE_EQ(Num(item, "ORDER"), 401);
    EXPECT_DOUBLE_EQ(Num(item, "DELREFA"), e.parent) << e.delref << ": the made-up item's link";
    // The quote's line was scheduled for today, but the order's item is expected at the day before
    // delivery: due 10 February gives 9 February. An item that is not cut must keep an empty date.
    EXPECT_EQ(item.fieldGet("CUTSCHED").date(), e.cut ? kDue.addDays(-1) : Date()) << e.delref;
    EXPECT_EQ(item.fieldGet("TOUGHSCHED").date(), e.tough ? kDue.addDays(-1) : Date()) << e.delref;
    EXPECT_DOUBLE_EQ(Num(item, "DEBIT"), Num(item, "NETT") + Num(item, "SERVICES")) << e.delref;
  }
  EXPECT_EQ(Count<didodevo::DELSERV>(), 2) << "item 11's two services, not item 99's";
  // The counter holds the last reference used: 5000 before, three items, 5003 after.
  EXPECT_DOUBLE_EQ(Counter(), 5003);
  EXPECT_DOUBLE_EQ(Glass("INVOICE"), 401);
  EXPECT_DOUBLE_EQ(QuoteColumn(500, "ORDER"), 401);
  // The account moves by the goods without tax: 129, not 141.90.
  EXPECT_DOUBLE_EQ(Booked(), bookedBefore + 129);
  EXPECT_EQ(Count<didodevo::QDELIVERY>(), 3) << "the quote keeps its lines";

  didodevo::HISTORY history;
  // The history may hold other rows, so the whole table is walked and the result is kept once the
  // row is found. Text, order and client must match in the same row.
  bool found = false;
  for (bool more = history.goTop(); more && !history.eof(); more = history.skip(1))
    found = found || (runtime::Trim(history.fieldGet("DESCRIPT").text()) == "Quote Transferred : 500" &&
                      Num(history, "ORDER") == 401 && Num(history, "CLIENTREF") == 7);
  EXPECT_TRUE(found);

  // A second transfer, agreed to again, makes another order; the quote
  // names the newer.
  const didodevo::clients::QuoteTransfer again = Transfer(Lines({13}), 401);
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_EQ(again.order, 402);
  EXPECT_DOUBLE_EQ(QuoteColumn(500, "ORDER"), 402);
}

// Gathers what the change tells the user during the killed and refused runs. It has to be outside
// the test because TransferTell is passed as a plain function; FolderChange reads it through a
// function of its own.
std::vector<std::string> g_transferTold;
void TransferTell(const std::string& text, bool) { g_transferTold.push_back(text); }

// A quote's transfer to an order killed at each of its writes in turn, and
// then with each write refused in turn: put back by the next opening of
// the folder (or restored and told once), there is the order with every
// line and service, its totals a fresh re-total's, the client booked with
// its items and the quote stamped with it, or none of it and no number
// taken.
// A quote's client deleted on another workstation while the quote's window
// keeps the client it read: Transfer makes no order and says why.
TEST_F(QuoteFolder, ATransferForAClientDeletedMeanwhileIsRefusedInWords) {
  // The client's handle is placed before the deletion and used after it. The Transfer helper would
  // look the client up anew and so would not show a window that still believes in its client.
  AddQuote();
  didodevo::QINVOICE header;
  ASSERT_TRUE(header.setOrder("QIQORDER") && header.seek(Value(500.0)));
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  DeleteClientElsewhere(7);
  // Both figures are taken after the deletion and just before the attempt, so a difference
  // afterwards could only come from the transfer itself.
  const double counter = Glass("INVOICE");
  const int orders = Count<didodevo::INVOICE>();
  pel3dll::WebScopedChange change;
  const didodevo::clients::QuoteTransfer t =
      didodevo::clients::TransferQuote(change, header, Lines({11, 12, 13}), client, "ME", kToday, kRates);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.message, "Client 7 Has Been Deleted");
  EXPECT_EQ(Glass("INVOICE"), counter) << "no order number taken";
  EXPECT_EQ(Count<didodevo::INVOICE>(), orders) << "no order";
}

TEST_F(QuoteFolder, ATransferKilledOrRefusedAtAnyWriteMakesTheWholeOrderOrNone) {
  struct Hidden {
    // Deleted rows are hidden for the length of the test and shown again by the destructor, also
    // when an ASSERT leaves the test early. The setting is shared by the whole process, so leaving
    // it on would change what later tests count.
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  AddQuote();
  const double bookedBefore = Booked();
  const std::string data = pel3dll::SetDataPath();
  // One complete attempt that opens its own handles, because it is run again and again on a folder
  // that has been put back in between. It reports through a change that tells its messages, unlike
  // the helper used by the other tests.
  auto transfer = [] {
    didodevo::QINVOICE header;
    didodevo::CLIENTPARENT client;
    if (!header.setOrder("QIQORDER") || !header.seek(Value(500.0)) || !client.setOrder("CLREF") ||
        !client.seek(Value(7.0)))
      return false;
    pel3dll::ScopedChange change(TransferTell);
    return didodevo::clients::TransferQuote(change, header, Lines({11, 12, 13}), client, "ME", kToday, kRates).ok;
  };
  // Judges a folder without knowing how the attempt ended: whether order 401 is there decides
  // every other expected figure. With it there must be 3 items, 2 services, counters 401 and 5003
  // and one history line; without it none, 400 and 5000.
  auto sums = [&] {
    didodevo::INVOICE order;
    const bool made = order.setOrder("IORDER") && order.seek(Value(401.0));
    EXPECT_EQ(Count<didodevo::INVOICE>(), made ? 1 : 0);
    EXPECT_EQ(Count<didodevo::DELIVERY>(), made ? 3 : 0) << "every line or none";
    EXPECT_EQ(Count<didodevo::DELSERV>(), made ? 2 : 0) << "the services with their item";
    EXPECT_DOUBLE_EQ(Glass("INVOICE"), made ? 401 : 400) << "the number with its order";
    EXPECT_DOUBLE_EQ(Counter(), made ? 5003 : 5000);
    EXPECT_DOUBLE_EQ(QuoteColumn(500, "ORDER"), made ? 401 : 0) << "the quote stamped with its order";
    int told = 0;
    didodevo::HISTORY history;
    for (bool more = history.goTop(); more && !history.eof(); more = history.skip(1))
      if (runtime::Trim(history.fieldGet("DESCRIPT").text()) == "Quote Transferred : 500") ++told;
    EXPECT_EQ(told, made ? 1 : 0) << "the client's history line with its order";
    double debits = 0;
    didodevo::DELIVERY items;
    (void)items.setOrder(0);
    // Walks the items in the table's own order and leaves out deleted rows. The sum of their
    // debits is what the account must have gained, be that 129 or nothing.
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1))
      if (!items.table().deleted()) debits += Num(items, "DEBIT");
    EXPECT_NEAR(Booked(), bookedBefore + debits, 0.005);
    if (made) FreshTotals(401);
  };
  // Taken before the first attempt. The second half needs the same untouched folder again after
  // the killed runs have left an order in it.
  const glass_testing::FolderSnapshot fresh(data);
  auto [r, t] = glass_testing::FolderChange(data, transfer, sums, [] { return g_transferTold; });
  // The folder's state before any transfer. A state that differs from it counts as a made order,
  // which is how the kill run tells the two permitted endings apart.
  const std::string before = t.stateNow();
  t.made = [&](const std::string& state) { return state != before; };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // A transfer writes to many tables, so more than ten kills must have happened. Otherwise the run
  // could pass without having interrupted the writes in between.
  EXPECT_GT(run.killed, 10);
  // At least one kill must have ended with the folder as it was, or undoing a half-made transfer
  // would not have been shown.
  EXPECT_TRUE(run.states.count(before));
  sums();

  fresh.restore();
  // The complete states seen while killing are accepted as made in the refusal run too. The
  // untouched state is taken out, because it stands for the opposite result.
  r.alsoMade = run.states;
  r.alsoMade.erase(before);
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // Guards the run itself: if most of the writes were not in fact refused, passing would prove
  // little.
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0);
}

// Shows that the order's totals come from the lines received and not from the quote's header, and
// what becomes of a component sent on its own.
TEST_F(QuoteFolder, APartTransferredIsAnOrderWorthWhatItReceived) {
  AddQuote();
  const didodevo::clients::QuoteTransfer t = Transfer(Lines({11}));
  ASSERT_TRUE(t.ok) << t.message;
  didodevo::INVOICE order;
  ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(401.0)));
  // Item 11 alone is 80 plus 10 of services, so 90, and its tax is 9.
  EXPECT_DOUBLE_EQ(Num(order, "COST"), 90) << "not the whole quote's 129";
  EXPECT_DOUBLE_EQ(Num(order, "STAX"), 9);
  EXPECT_NE(t.message.find("- Items = 1 - Order :"), std::string::npos) << t.message;
  FreshTotals(401);

  // A component without its made-up item belongs to no item of the order
  // (transferred again, as asked).
  ASSERT_TRUE(Transfer(Lines({12}), 401).ok);
  // Item 11 took 5001 in the first transfer, so the component sent alone is 5002 on order 402.
  didodevo::DELIVERY item;
  ASSERT_TRUE(item.setOrder("DELREF") && item.seek(Value(5002.0)));
  EXPECT_DOUBLE_EQ(Num(item, "ORDER"), 402);
  EXPECT_DOUBLE_EQ(Num(item, "DELREFA"), 0) << "its made-up item stayed on the quote";

  // Nothing chosen: no order at all, no number taken.
  const double counter = Glass("INVOICE");
  // An empty choice is refused in words before a number is taken. The two transfers above used 401
  // and 402, so an order made here by mistake would be 403, which is looked for below.
  const didodevo::clients::QuoteTransfer none = Transfer({});
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, didodevo::clients::kNoItemsChosen);
  EXPECT_DOUBLE_EQ(Glass("INVOICE"), counter);
  didodevo::INVOICE after;
  EXPECT_FALSE(after.setOrder("IORDER") && after.seek(Value(403.0))) << "no empty order";
}

// The delivery charge typed on the quote goes with its first order: a
// quote transferred in two parts charges it once.
TEST_F(QuoteFolder, AQuotesDeliveryChargeTransferredInTwoPartsIsChargedOnce) {
  AddQuote();
  ChargeQuote(25);
  // Order 401 gets goods of 90 and the charge of 25, so its tax is 10 % of 115 = 11.50. The second
  // order's tax must rest on its goods alone.
  ASSERT_TRUE(Transfer(Lines({11})).ok);
  ASSERT_TRUE(Transfer(Lines({13}), 401).ok) << "Transfer Again";
  struct Want {
    double order, charge;
  } wants[] = {{401, 25}, {402, 0}};
  for (const Want& w : wants) {
    didodevo::INVOICE order;
    ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(w.order)));
    EXPECT_DOUBLE_EQ(Num(order, "DELIVCHG"), w.charge) << w.order;
    // The expected tax is worked out from the order's own stored COST, because a small part may
    // have been raised to the minimum. The charge itself does not count towards the goods.
    EXPECT_DOUBLE_EQ(Num(order, "STAX"), runtime::Round((Num(order, "COST") + w.charge) * 0.1, 2))
        << w.order << ": the tax of its goods and its charge";
    FreshTotals(w.order);
  }
}

// A transfer again carries the quote's delivery charge when its first order
// no longer asks for it (cancelled, which takes the charge off with the
// goods), and none while that order still carries it.
TEST_F(QuoteFolder, AQuotesDeliveryChargeIsOnItsLiveOrdersOnce) {
  enum class First { kCancelled, kKept };
  const struct {
    const char* what;
    First first;
    double firstCharge, againCharge;
  } cases[] = {{"its first order cancelled", First::kCancelled, 0, 25}, {"its first order kept", First::kKept, 25, 0}};
  // Marks the first pass only: it is raised by one in each pass, while the quote worked on is
  // number 500 throughout.
  double quote = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (quote == 500) {
      AddQuote();
    } else {
      // The same quote again, untransferred, for the next case: the orders
      // the case before made from it cancelled first.
      for (const double made : {401.0, 402.0}) {
        // The first case leaves its first order cancelled and its second live, so each order's
        // state is asked first and only a live one is cancelled. Without this the next case would
        // start with orders that still carry a charge.
        didodevo::INVOICE earlier;
        ASSERT_TRUE(earlier.setOrder("IORDER") && earlier.seek(Value(made)));
        didodevo::CLIENTPARENT client;
        ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
        didodevo::DELIVERYLIST lines;
        if (!didodevo::orders::StateOf(earlier).cancelled) {
          ASSERT_TRUE(didodevo::orders::CancelOrder(earlier, &client, lines).marked);
        }
      }
      didodevo::QINVOICE q;
      ASSERT_TRUE(Quote(q).table().lockRecord());
      // ORDER 0 makes the quote open again, so the next first transfer needs no agreement.
      ASSERT_TRUE(q.fieldPut("ORDER", 0.0));
      ASSERT_TRUE(q.table().commit().ok());
      q.table().unlock();
    }
    ++quote;
    ChargeQuote(25);
    const didodevo::clients::QuoteTransfer first = Transfer(Lines({11, 13}));
    ASSERT_TRUE(first.ok) << first.message;
    didodevo::INVOICE order;
    ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(static_cast<double>(first.order))));
    ASSERT_DOUBLE_EQ(Num(order, "DELIVCHG"), 25);
    didodevo::CLIENTPARENT client;
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    didodevo::DELIVERYLIST lines;
    if (c.first == First::kCancelled) {
      EXPECT_TRUE(didodevo::orders::CancelOrder(order, &client, lines).marked);
    }
    // The first order's number is passed as the one agreed to, since the quote now names it;
    // without it the transfer would be refused as already made.
    const didodevo::clients::QuoteTransfer again = Transfer(Lines({11, 13}), static_cast<double>(first.order));
    ASSERT_TRUE(again.ok) << again.message;
    const struct {
      int64_t order;
      double charge;
    } wants[] = {{first.order, c.firstCharge}, {again.order, c.againCharge}};
    for (const auto& w : wants) {
      // The seek also reads the order anew through the handle opened before the cancel and the
      // second transfer.
      ASSERT_TRUE(order.seek(Value(static_cast<double>(w.order))));
      EXPECT_DOUBLE_EQ(Num(order, "DELIVCHG"), w.charge) << w.order;
      // With the first order kept, its goods of 99 and the charge of 25 give 12.40 and the second
      // order's 99 alone give 9.90. With the first cancelled, the charge and its tax are on the
      // second instead.
      EXPECT_DOUBLE_EQ(Num(order, "STAX"), runtime::Round((Num(order, "COST") + w.charge) * 0.1, 2))
          << w.order << ": the tax of its goods and its charge";
      FreshTotals(static_cast<double>(w.order));
    }
  }
}

// A quote split over two or three orders, whatever becomes of them (one
// cancelled, one cancelled and its lines sent again, one deleted by another
// program and its lines sent again), with its delivery charge typed or
// worked out by its type: the live orders carry the quote's 25.00 once,
// each order's totals are a fresh re-total's, and the account books what the
// live orders are worth.
struct SplitCase {
  const char* name;
  std::vector<std::vector<double>> parts;  // the lines of each transfer, in turn
  // What happens after all parts are sent. The names count the orders in the sequence they were
  // made, and SentAgain means that the same part's lines go into one more order.
  enum Event { kNone, kFirstCancelled, kSecondCancelledSentAgain, kFirstDeletedSentAgain } event;
  // True when QuoteDeliveryCharge works the 25.00 out from the quote's DELCHGTYPE, false when it
  // is written into the quote directly.
  bool byType;
};
// Lets a failing case be reported by its name instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const SplitCase& c) { return os << c.name; }

class QuoteSplit : public QuoteFolder, public ::testing::WithParamInterface<SplitCase> {};

// A workstation whose tax rate and invoice minimum are the settings
// records' (loaded as the program loads them at its start).
struct Workstation : peldll::CorvanAppBase, didodevo::AppSettingsHolder {
  // The rates are read once, here, so a test must store its tax rate and minimum before it creates
  // this object. The checks are EXPECTs because ASSERT cannot be used in a constructor.
  Workstation() {
    didodevo::GCP gcp;
    didodevo::GLASS glass;
    didodevo::NoteSettingsLoading(*this);
    EXPECT_TRUE(gcp.goTop() && glass.goTop());
    settings = didodevo::LoadAppSettings(didodevo::TableSource(gcp), didodevo::TableSource(glass));
  }
};

// Sends the quote's lines in two or three orders, lets one event happen to them, and then adds up
// charge and worth over the orders that are still live.
TEST_P(QuoteSplit, TheLiveOrdersCarryTheQuotesDeliveryChargeOnce) {
  const SplitCase& c = GetParam();
  // The program's rates are the transfer's: a cancel re-totals at them.
  SetSettings<didodevo::GLASS>({{"STAX1", kRates.taxRate}});
  SetSettings<didodevo::GCP>({{"INVMIN", kRates.minimums[0]}});
  // Not used by name again, but it has to live to the end of the test: CurrentOrderRates takes its
  // rates from the running program, and CancelOrder is given none of its own.
  const Workstation program;
  // If the program's tax rate were not the transfer's, a cancel would total at another rate and
  // the later figures would fail for a reason that has nothing to do with the charge.
  ASSERT_DOUBLE_EQ(didodevo::orders::CurrentOrderRates().taxRate, kRates.taxRate);
  AddQuote();
  if (c.byType) {
    {
      didodevo::QINVOICE q;
      pel3dll::WebScopedChange change;
      const uint32_t rec = change.lock(Quote(q));
      // Type 1 takes the first of the ten charges, index 0. The type has to be committed before
      // the charge is worked out below through another change.
      ASSERT_TRUE(change.put(q, rec, "DELCHGTYPE", 1.0) && change.commit());
    }
    std::array<double, 10> charges{};
    charges[0] = 25;
    didodevo::QINVOICE header;
    pel3dll::WebScopedChange change;
    ASSERT_TRUE(didodevo::clients::QuoteDeliveryCharge(change, Quote(header), nullptr, kRates, charges));
  } else {
    ChargeQuote(25);
  }
  // Both ways of setting the charge must arrive at the same 25 before the orders are made, so the
  // cases differ in nothing else.
  ASSERT_DOUBLE_EQ(QuoteColumn(500, "DELIVCHG"), 25);
  std::vector<double> made;
  const auto send = [&](const std::vector<double>& lines) {
    std::vector<uint32_t> records;
    // A part is a vector, which cannot be handed to Lines as a list, so its records are looked up
    // one by one. They keep the part's order, which the component's link depends on.
    for (const double delref : lines) records.push_back(Lines({delref}).front());
    // The quote's present ORDER serves as the agreement: 0 for the first part, and then the newest
    // order made. Each later part would otherwise be refused as already transferred.
    const didodevo::clients::QuoteTransfer t = Transfer(records, QuoteColumn(500, "ORDER"));
    ASSERT_TRUE(t.ok) << t.message;
    made.push_back(static_cast<double>(t.order));
  };
  for (const auto& part : c.parts) send(part);
  const auto cancel = [](double number) {
    didodevo::INVOICE order;
    ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(number)));
    didodevo::CLIENTPARENT client;
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    didodevo::DELIVERYLIST lines;
    ASSERT_TRUE(didodevo::orders::CancelOrder(order, &client, lines).marked);
  };
  switch (c.event) {
    case SplitCase::kNone:
      break;
    case SplitCase::kFirstCancelled:
      cancel(made[0]);
      break;
    case SplitCase::kSecondCancelledSentAgain:
      // The first order is still live and keeps the 25, so the lines sent again must go without
      // it. In the two-part case this cancels 402 and sends item 13 as 403.
      cancel(made[1]);
      send(c.parts[1]);
      break;
    case SplitCase::kFirstDeletedSentAgain: {
      // Another program deletes the first order's header.
      didodevo::INVOICE order;
      // The quote names its newest order at this point, not the deleted first one. The charge went
      // with the first, so the transfer that follows has to notice that it is gone and carry the
      // charge itself.
      ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(made[0])));
      ASSERT_TRUE(glass_testing::DeletedInAnotherProcess(
          folder_.path() + std::string(didodevo::INVOICE::Description().file), order.recNo()));
      // Deleting the header leaves its amount in the client's account. The account check therefore
      // has to be told that the figures it now finds are a starting point.
      glass_test::DeclareStartingFigures("another program deleted an order's header, its booking left behind");
      send(c.parts[0]);
      break;
    }
  }
  double charged = 0, worth = 0;
  for (const double number : made) {
    didodevo::INVOICE order;
    ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(number)));
    // Deleted rows are not hidden in this test, so the seek still finds the deleted header. It
    // asks for nothing any more, so it is left out of both sums.
    if (order.deleted()) continue;
    const bool live = !didodevo::orders::StateOf(order).cancelled;
    // Cancelled orders are left out of the sums only: their tax and totals are still checked
    // below.
    if (live) charged += Num(order, "DELIVCHG");
    if (live) worth += order.BalanceAmount();
    EXPECT_DOUBLE_EQ(Num(order, "STAX"), runtime::Round((Num(order, "COST") + Num(order, "DELIVCHG")) * 0.1, 2))
        << number << ": the tax of its goods and its charge";
    FreshTotals(number);
  }
  EXPECT_DOUBLE_EQ(charged, 25) << "the quote's delivery charge on its live orders once";
  // The deleted order's booking is still in the account, so there the account is above what the
  // live orders are worth and the comparison would not hold.
  if (c.event != SplitCase::kFirstDeletedSentAgain) {
    EXPECT_NEAR(Booked(), worth, 0.005) << "the account books what the live orders are worth";
  }
}

// In the two-part cases the component 12 travels with its made-up item 11; in the three-part cases
// it goes alone, as an order of its own.
const SplitCase kSplits[] = {
    {"TwoNoneCancelled", {{11, 12}, {13}}, SplitCase::kNone, false},
    {"TwoFirstCancelled", {{11, 12}, {13}}, SplitCase::kFirstCancelled, false},
    {"TwoSecondCancelledSentAgain", {{11, 12}, {13}}, SplitCase::kSecondCancelledSentAgain, false},
    {"TwoFirstDeletedSentAgain", {{11, 12}, {13}}, SplitCase::kFirstDeletedSentAgain, false},
    {"ThreeNoneCancelled", {{11}, {12}, {13}}, SplitCase::kNone, false},
    {"ThreeFirstCancelled", {{11}, {12}, {13}}, SplitCase::kFirstCancelled, false},
    {"ThreeSecondCancelledSentAgain", {{11}, {12}, {13}}, SplitCase::kSecondCancelledSentAgain, false},
    {"ThreeFirstDeletedSentAgain", {{11}, {12}, {13}}, SplitCase::kFirstDeletedSentAgain, false},
    {"TwoNoneCancelledByType", {{11, 12}, {13}}, SplitCase::kNone, true},
    {"TwoFirstCancelledByType", {{11, 12}, {13}}, SplitCase::kFirstCancelled, true},
    {"TwoSecondCancelledSentAgainByType", {{11, 12}, {13}}, SplitCase::kSecondCancelledSentAgain, true},
    {"ThreeNoneCancelledByType", {{11}, {12}, {13}}, SplitCase::kNone, true},
    {"ThreeFirstCancelledByType", {{11}, {12}, {13}}, SplitCase::kFirstCancelled, true},
    {"ThreeFirstDeletedSentAgainByType", {{11}, {12}, {13}}, SplitCase::kFirstDeletedSentAgain, true},
};
// The case's name becomes part of the test's name, so each has to be unique and consist of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, QuoteSplit, ::testing::ValuesIn(kSplits),
                         [](const ::testing::TestParamInfo<SplitCase>& i) { return std::string(i.param.name); });

// A revision is a new quote whatever became of the one it was made from
// (never transferred, transferred with its order live or cancelled,
// cancelled): open, naming no order, its own date; transferred, its order
// carries the revision's delivery charge.
TEST_F(QuoteFolder, ARevisionStartsOpenAndItsTransferCarriesItsCharge) {
  // What has happened to quote 500 before it is revised. Each case makes a revision and then
  // transfers that revision as well, so the charge is followed through two quotes.
  enum class Before { kNever, kTransferredLive, kTransferredCancelled, kCancelled };
  const struct {
    const char* name;
    Before before;
  } cases[] = {{"never transferred", Before::kNever},
               {"transferred, its order live", Before::kTransferredLive},
               {"transferred, its order cancelled", Before::kTransferredCancelled},
               {"cancelled", Before::kCancelled}};
  AddQuote();
  ChargeQuote(25);
  double revision = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The quote back to open between cases, its orders cancelled.
    {
      didodevo::QINVOICE q;
      ASSERT_TRUE(Quote(q).table().lockRecord());
      ASSERT_TRUE(q.fieldPut("ORDER", 0.0));
      ASSERT_TRUE(q.table().commit().ok());
      q.table().unlock();
    }
    double order = 0;
    if (c.before == Before::kTransferredLive || c.before == Before::kTransferredCancelled) {
      // This order takes the charge of quote 500. The revision below must still bring its own 25,
      // whether this order stays live or is cancelled.
      const didodevo::clients::QuoteTransfer t = Transfer(Lines({11, 12, 13}));
      ASSERT_TRUE(t.ok) << t.message;
      order = static_cast<double>(t.order);
    }
    if (c.before == Before::kTransferredCancelled) {
      didodevo::INVOICE o;
      ASSERT_TRUE(o.setOrder("IORDER") && o.seek(Value(order)));
      didodevo::CLIENTPARENT client;
      ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
      didodevo::DELIVERYLIST lines;
      ASSERT_TRUE(didodevo::orders::CancelOrder(o, &client, lines).marked);
    }
    if (c.before == Before::kCancelled) {
      didodevo::QINVOICE header;
      pel3dll::WebScopedChange change;
      // Leaves ORDER at -1 on the quote, a value a plain copy of the header would carry over and
      // so make the revision a cancelled quote from the start.
      ASSERT_EQ(didodevo::clients::CancelQuote(change, Quote(header)), didodevo::clients::CancelResult::kCancelled);
    }
    {
      didodevo::QINVOICE header;
      didodevo::CLIENTPARENT client;
      ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
      pel3dll::WebScopedChange change;
      // The date passed is a day later than in the other tests, so the check below can tell the
      // revision's own date from one copied from quote 500.
      const didodevo::clients::Revision r = didodevo::clients::ReviseQuote(
          change, Quote(header), didodevo::clients::QuoteLines(500), &client, "YOU", kToday.addDays(1), kRates);
      ASSERT_NE(r.quote, 0) << r.message;
      revision = static_cast<double>(r.quote);
    }
    EXPECT_DOUBLE_EQ(QuoteColumn(revision, "ORDER"), 0) << "a revision names no order and is not cancelled";
    {
      didodevo::QINVOICE q;
      EXPECT_EQ(Quote(q, revision).fieldGet("QDATE").date(), kToday.addDays(1));
    }
    EXPECT_DOUBLE_EQ(QuoteColumn(revision, "DELIVCHG"), 25);
    didodevo::QINVOICE header;
    ASSERT_TRUE(header.setOrder("QIQORDER") && header.seek(Value(revision)));
    didodevo::CLIENTPARENT client;
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    pel3dll::WebScopedChange change;
    // No agreement is passed although quote 500 may have been transferred: the revision is another
    // quote and has to be open. Its lines are looked up under its own number, as they are copies
    // with new records.
    const didodevo::clients::QuoteTransfer t = didodevo::clients::TransferQuote(
        change, header, didodevo::clients::QuoteLines(revision), client, "ME", kToday, kRates);
    ASSERT_TRUE(t.ok) << t.message;
    didodevo::INVOICE made;
    ASSERT_TRUE(made.setOrder("IORDER") && made.seek(Value(static_cast<double>(t.order))));
    EXPECT_DOUBLE_EQ(Num(made, "DELIVCHG"), 25) << "the revision's own charge on its own order";
    FreshTotals(static_cast<double>(t.order));
    // The orders of this case cancelled, so that the next starts clean.
    for (const double o : {order, static_cast<double>(t.order)}) {
      // A case without a first transfer has 0 here, and an order that the case itself cancelled is
      // passed over, so each live order is cancelled once.
      if (o == 0) continue;
      didodevo::INVOICE left;
      ASSERT_TRUE(left.setOrder("IORDER") && left.seek(Value(o)));
      if (didodevo::orders::StateOf(left).cancelled) continue;
      didodevo::DELIVERYLIST lines;
      ASSERT_TRUE(didodevo::orders::CancelOrder(left, &client, lines).marked);
    }
  }
}

// Whether the first order still carries the charge is decided on that
// order as held: while another workstation holds it (its Cancel Order under
// way, about to take the charge off) a transfer again is refused, told, and
// makes nothing; once the cancel stands, the transfer again carries it.
TEST_F(QuoteFolder, ATransferAgainJudgesItsFirstOrdersChargeUnderItsLock) {
  AddQuote();
  ChargeQuote(25);
  const didodevo::clients::QuoteTransfer first = Transfer(Lines({11, 13}));
  ASSERT_TRUE(first.ok) << first.message;
  const double number = static_cast<double>(first.order);
  // Read after the first transfer, so the refused attempt can be shown to have used no order
  // number.
  const double counter = Glass("INVOICE");
  {
    didodevo::INVOICE held;
    ASSERT_TRUE(held.setOrder("IORDER") && held.seek(Value(number)));
    // The lock is on the order the quote already made, not on the quote. A transfer again that did
    // not need that order would go through here.
    ASSERT_TRUE(pel3dll::TryLock(held, pel3dll::LockKind::kRecord, false));
    // The lock is given back before the results are checked, so the cancel below is not kept out
    // by the test's own handle.
    const didodevo::clients::QuoteTransfer again = Transfer(Lines({11, 13}), number);
    (void)pel3dll::ReleaseTable(held, 0);
    EXPECT_FALSE(again.ok) << "decided from the first order as it stood, not as held";
    EXPECT_FALSE(again.message.empty());
    EXPECT_DOUBLE_EQ(Glass("INVOICE"), counter) << "no order made";
  }
  didodevo::INVOICE order;
  ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(number)));
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  didodevo::DELIVERYLIST lines;
  ASSERT_TRUE(didodevo::orders::CancelOrder(order, &client, lines).marked);
  // The same call as the one refused above, with the same agreed order. Only the lock and the
  // cancel differ, so the different result comes from them.
  const didodevo::clients::QuoteTransfer again = Transfer(Lines({11, 13}), number);
  ASSERT_TRUE(again.ok) << again.message;
  double charged = 0;
  // The cancelled order adds 0 and the new one 25. A charge decided from an outdated first order
  // would give 0 or 50.
  for (const double o : {number, static_cast<double>(again.order)}) {
    ASSERT_TRUE(order.seek(Value(o)));
    charged += Num(order, "DELIVCHG");
  }
  EXPECT_DOUBLE_EQ(charged, 25) << "the charge on its live order once";
}

// The order a quote made (its delivery charge typed), emptied line by line
// through the item list's delete at the program's rates, as the program
// runs (deleted rows hidden): at every step its totals are a fresh
// re-total's and the account books its value, the minimum raising what is
// left and going with the last line, the delivery charge still taxed.
TEST_F(QuoteFolder, AnOrderFromAQuoteEmptiedLineByLineKeepsItsTotalsAndAccount) {
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  SetSettings<didodevo::GLASS>({{"STAX1", kRates.taxRate}});
  SetSettings<didodevo::GCP>({{"INVMIN", kRates.minimums[0]}});
  const Workstation program;
  ASSERT_DOUBLE_EQ(didodevo::orders::CurrentOrderRates().taxRate, kRates.taxRate);
  // All the minimums have to match, since the transfer totals at kRates and the deletions below at
  // the program's rates; otherwise the figures in the table would mix two sets.
  ASSERT_EQ(didodevo::orders::CurrentOrderRates().minimums, kRates.minimums) << "the transfer's rates are the delete's";
  AddQuote();
  ChargeQuote(25);
  const didodevo::clients::QuoteTransfer t = Transfer(Lines({11, 13}));
  ASSERT_TRUE(t.ok) << t.message;
  const double number = static_cast<double>(t.order);
  // Goods of 90 + 9 = 99, tax on 99 + 25 = 12.40, balance 99 + 25 + 12.40 = 136.40, and no top-up.
  // The account holds the goods only, 99, without charge or tax.
  EXPECT_EQ(FreshTotals(number), (std::array<double, 4>{99, 12.4, 136.4, 0}));
  EXPECT_DOUBLE_EQ(Booked(), 99);
  const struct {
    double delref;
    std::array<double, 4> money;  // COST, STAX, BAL, ROUNDING
    double booked;
  } steps[] = {{5001, {50, 7.5, 82.5, 41}, 50}, {5002, {0, 2.5, 27.5, 0}, 0}};
  // After the first deletion the remaining 9 is raised by 41 to 50: tax on 75 is 7.50 and the
  // balance 82.50. After the second there are no goods and no minimum, but the charge stays: tax
  // 2.50, balance 27.50, nothing booked.
  for (const auto& s : steps) {
    SCOPED_TRACE("line " + runtime::NTrim(s.delref) + " deleted");
    didodevo::INVOICE order;
    ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(number)));
    didodevo::CLIENTPARENT client;
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    // The list stands on the order's first line it shows.
    didodevo::DELIVERYLIST lines;
    didodevo::DELSERV services;
    ASSERT_TRUE(lines.setOrder("DORDER") && lines.seek(Value(number)));
    // The deletion works on the line the list stands on. This makes sure that it is the expected
    // one, so the figures compared belong to the right step.
    ASSERT_DOUBLE_EQ(Num(lines, "DELREF"), s.delref);
    ASSERT_TRUE(didodevo::orders::DELETEORDERITEM(order, &client, services, lines));
    EXPECT_EQ(FreshTotals(number), s.money);
    EXPECT_DOUBLE_EQ(Booked(), s.booked);
  }
  EXPECT_EQ(Count<didodevo::DELSERV>(), 0) << "the services went with their line";
}

// Whether a quote may go is decided on the held quote, not on what the
// caller read before: a quote another workstation transferred meanwhile is
// refused unless the caller agreed to transfer it again from that order.
TEST_F(QuoteFolder, AQuoteTransferredMeanwhileIsRefusedUnderItsLock) {
  AddQuote();
  ASSERT_TRUE(Transfer(Lines({11})).ok);
  const double counter = Glass("INVOICE");
  const double booked = Booked();
  // The quote names order 401. Giving no agreement or one to some other order is refused; only the
  // number the quote really holds lets it go. The permitted case has to be last, because it makes
  // the quote name a newer order.
  struct Case {
    double againOf;
    bool ok;
  } cases[] = {{0, false}, {399, false}, {401, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.againOf);
    const didodevo::clients::QuoteTransfer t = Transfer(Lines({11}), c.againOf);
    EXPECT_EQ(t.ok, c.ok) << t.message;
    // The checks below describe a refusal; the permitted transfer does take a number and book
    // goods.
    if (c.ok) continue;
    EXPECT_EQ(t.message, std::string(didodevo::clients::kAlreadyTransferred) + "401");
    EXPECT_DOUBLE_EQ(Glass("INVOICE"), counter) << "no number taken";
    EXPECT_DOUBLE_EQ(Booked(), booked) << "nothing booked";
    EXPECT_DOUBLE_EQ(QuoteColumn(500, "ORDER"), 401);
  }
  // A cancelled quote never goes.
  {
    didodevo::QINVOICE q;
    pel2dll::RecordEdit edit(Quote(q, 500), pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit);
    // In the quote's ORDER, -1 stands for cancelled, 0 for open and a positive number for the
    // order it went to.
    ASSERT_TRUE(edit.put("ORDER", Value(-1.0)));
    ASSERT_TRUE(edit.commit(0));
  }
  const double before = Glass("INVOICE");
  // Passes the very value stored in ORDER, so the agreement matches. The quote must still be
  // refused, which shows that being cancelled is judged apart from the match.
  const didodevo::clients::QuoteTransfer cancelled = Transfer(Lines({11}), -1);
  EXPECT_FALSE(cancelled.ok);
  EXPECT_EQ(cancelled.message, didodevo::clients::kQuoteCancelled);
  EXPECT_DOUBLE_EQ(Glass("INVOICE"), before);
}

// Two workstations transfer one quote at once: one makes the order, the
// other is told the order it went to; one number is taken.
TEST_F(QuoteFolder, OneQuoteTransferredByTwoWorkstationsAtOnceMakesOneOrder) {
  AddQuote();
  const double counter = Glass("INVOICE");
  // Each workstation answers with an empty text when its transfer went through and with its
  // refusal otherwise. That is what the counts and texts below are taken from.
  const glass_testing::AtOnce r = glass_testing::TwoAtOnce(pel3dll::SetDataPath(), [](int) {
    pel3dll::SetLockPause({});  // a workstation's own retries: it waits for the other's transfer
    // However slowly the other's transfer runs on a loaded machine: the wait
    // is not what this shows.
    pel3dll::SetLockWait(pel3dll::kServerLockWait);
    const didodevo::clients::QuoteTransfer t = Transfer(Lines({11}));
    return t.ok ? std::string() : t.message;
  });
  EXPECT_EQ(r.done, 1) << "exactly one workstation transfers the quote";
  const double order = QuoteColumn(500, "ORDER");
  // The one that waited must read the quote after it got the lock: its message names the order the
  // other has just made, which it could not know from what it read before.
  EXPECT_EQ(r.told[r.Refused()], std::string(didodevo::clients::kAlreadyTransferred) + runtime::NTrim(order));
  EXPECT_DOUBLE_EQ(Glass("INVOICE"), counter + 1) << "one number taken";
  didodevo::INVOICE orders;
  ASSERT_TRUE(orders.setOrder("IORDER"));
  // The counter alone would not show a second order that used the same path without a number, so
  // the order table is asked for the next number as well.
  EXPECT_TRUE(orders.seek(Value(order)));
  EXPECT_FALSE(orders.seek(Value(order + 1))) << "no second order";
}

TEST_F(QuoteFolder, EveryLineWhateverTheFilterAndTheValueOfWhatIsTransferred) {
  AddQuote();
  const std::vector<uint32_t> all = didodevo::clients::QuoteLines(500);
  // The records are compared as a list, so their sequence counts too. A transfer works out which
  // component belongs to which item from that sequence.
  EXPECT_EQ(all, Lines({11, 12, 13})) << "the components too";
  EXPECT_TRUE(didodevo::clients::QuoteLines(999).empty());
  didodevo::QDELIVERY items;
  double sum = 0;
  // The expected value is summed from the stored debits, here 90 for item 11, so it follows the
  // data in AddQuote.
  for (uint32_t rec : Lines({11})) sum += items.goTo(rec) ? Num(items, "DEBIT") : 0;
  EXPECT_DOUBLE_EQ(didodevo::clients::QuoteLinesValue(Lines({11})), sum);
  struct Case {
    // The three readings of ORDER: 0 open, -1 cancelled, an order's number transferred.
    double order;
    didodevo::clients::QuoteState state;
  } cases[] = {{0, didodevo::clients::QuoteState::kOpen},
               {-1, didodevo::clients::QuoteState::kCancelled},
               {402, didodevo::clients::QuoteState::kTransferred}};
  for (const Case& c : cases) EXPECT_EQ(didodevo::clients::QuoteStateOf(c.order), c.state) << c.order;
  EXPECT_EQ(didodevo::clients::TransferAgainQuestion(402), "Quote Already Transferred To Order 402 - Transfer Again?");
}

TEST_F(QuoteFolder, ATransferRefusedAtAnyLockLeavesNothingWritten) {
  AddQuote();
  const double booked = Booked();
  struct Held {
    const char* name;
    // Opens a handle standing on the record to be held and hands it over. The lock is tied to that
    // handle, so it has to be kept until after the transfer was tried.
    std::function<std::unique_ptr<peldll::dbServerData>()> take;
  };
  // The four records besides the new ones that a transfer has to hold. In turn each is taken by
  // someone else; wherever the transfer stops, what it had prepared before must be dropped.
  const std::vector<Held> cases = {
      {"the client",
       [] {
         auto c = std::make_unique<didodevo::CLIENT>();
         (void)c->goTop();
         return std::unique_ptr<peldll::dbServerData>(std::move(c));
       }},
      {"the order counter",
       [] {
         auto g = std::make_unique<didodevo::GLASS>();
         (void)g->goTop();
         return std::unique_ptr<peldll::dbServerData>(std::move(g));
       }},
      {"the quote",
       [] {
         // The quote is the only one in its table, so the first record is number 500.
         auto q = std::make_unique<didodevo::QINVOICE>();
         (void)q->goTop();
         return std::unique_ptr<peldll::dbServerData>(std::move(q));
       }},
      {"the item counter",
       [] {
         auto g = std::make_unique<didodevo::GCP>();
         (void)g->goTop();
         return std::unique_ptr<peldll::dbServerData>(std::move(g));
       }},
  };
  for (const Held& h : cases) {
    std::unique_ptr<peldll::dbServerData> held = h.take();
    // Another handle's lock is what the transfer meets. It is released before the checks, so the
    // next case has only its own record held.
    ASSERT_TRUE(pel3dll::TryLock(*held, pel3dll::LockKind::kRecord, false)) << h.name;
    const didodevo::clients::QuoteTransfer t = Transfer(Lines({11, 12, 13}));
    (void)pel3dll::ReleaseTable(*held, 0);
    EXPECT_FALSE(t.ok) << h.name;
    EXPECT_FALSE(t.message.empty()) << h.name;
    // The same figures as before the attempt are asked for in each case, down to both counters,
    // since a number taken for an order that was not made would leave a gap.
    EXPECT_EQ(Count<didodevo::INVOICE>(), 0) << h.name;
    EXPECT_EQ(Count<didodevo::DELIVERY>(), 0) << h.name;
    EXPECT_EQ(Count<didodevo::DELSERV>(), 0) << h.name;
    EXPECT_DOUBLE_EQ(QuoteColumn(500, "ORDER"), 0) << h.name;
    EXPECT_DOUBLE_EQ(Glass("INVOICE"), 400) << h.name;
    EXPECT_DOUBLE_EQ(Counter(), 5000) << h.name;
    EXPECT_DOUBLE_EQ(Booked(), booked) << h.name;
  }
}

// The original must stay as it is while the copy gets its own number, date, user and references.
TEST_F(QuoteFolder, ARevisionIsANewQuoteWithCopiesOfTheLinesAndServices) {
  AddQuote();
  didodevo::QINVOICE header;
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  pel3dll::WebScopedChange change;
  const didodevo::clients::Revision r =
      didodevo::clients::ReviseQuote(change, Quote(header), Lines({11, 12, 13}), &client, "YOU", kToday, kRates);
  ASSERT_EQ(r.quote, 501) << r.message;
  EXPECT_DOUBLE_EQ(Num(header, "QORDER"), 500) << "the window stays on the quote it was made from";
  didodevo::QINVOICE q;
  EXPECT_EQ(runtime::Trim(Quote(q, 501).fieldGet("CUSTORDNO").text()), " PO 9(R)")
      << "the text without its trailing blanks, then the suffix";
  EXPECT_EQ(q.fieldGet("QDATE").date(), kToday);
  EXPECT_EQ(runtime::Trim(q.fieldGet("USERID").text()), "YOU");
  EXPECT_DOUBLE_EQ(Num(q, "COST"), 129) << "re-totalled";
  // The three lines are copied, not moved, so three become six. Of the services, the two of item
  // 11 are copied and the three from before remain, which makes five.
  EXPECT_EQ(Count<didodevo::QDELIVERY>(), 6);
  EXPECT_EQ(Count<didodevo::DELSERVQUOTE>(), 5) << "item 11's two services copied";
  didodevo::QDELIVERY line;
  // The copies take their references from the same counter as an order's items, from 5001 on. The
  // component's copy names the copy of its made-up item, not item 11.
  ASSERT_TRUE(line.setOrder("DELREF") && line.seek(Value(5002.0)));
  EXPECT_DOUBLE_EQ(Num(line, "QORDER"), 501);
  EXPECT_DOUBLE_EQ(Num(line, "DELREFA"), 5001);
}

TEST_F(QuoteFolder, CancelSwitchesAnOpenQuoteAndLeavesATransferredOne) {
  AddQuote();
  // The same call twice: the first sets ORDER to -1 and the second back to 0. It acts on what is
  // stored, so the sequence of the steps matters.
  const std::vector<std::pair<didodevo::clients::CancelResult, double>> steps = {
      {didodevo::clients::CancelResult::kCancelled, -1}, {didodevo::clients::CancelResult::kReinstated, 0}};
  for (const auto& [result, state] : steps) {
    didodevo::QINVOICE header;
    pel3dll::WebScopedChange change;
    EXPECT_EQ(didodevo::clients::CancelQuote(change, Quote(header)), result);
    EXPECT_DOUBLE_EQ(QuoteColumn(500, "ORDER"), state);
  }
  ASSERT_TRUE(Transfer(Lines({13})).ok);
  didodevo::QINVOICE header;
  pel3dll::WebScopedChange change;
  // Part of the quote is enough: with one line transferred it names order 401, and a cancel must
  // not overwrite that link.
  EXPECT_EQ(didodevo::clients::CancelQuote(change, Quote(header)), didodevo::clients::CancelResult::kTransferred);
  EXPECT_DOUBLE_EQ(QuoteColumn(500, "ORDER"), 401);
}

TEST_F(QuoteFolder, DeletedLinesTakeTheirServicesAndTheQuoteIsReTotalled) {
  AddQuote();
  didodevo::QINVOICE header;
  // The last argument makes a change whenever the deletion asks for one, so the test does not hold
  // a change of its own. The result is the number of lines deleted.
  const int n = didodevo::clients::DeleteQuoteItems(Quote(header), Lines({11}), nullptr, kRates,
                                                    [] { return std::make_unique<pel3dll::WebScopedChange>(); });
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Count<didodevo::QDELIVERY>(), 2);
  EXPECT_EQ(Count<didodevo::DELSERVQUOTE>(), 1) << "only item 99's service stays";
  // Without item 11, 30 + 9 = 39 remain, and the re-total brings that to 50.
  EXPECT_DOUBLE_EQ(QuoteColumn(500, "COST"), 50) << "39 of lines raised to the minimum";
}

TEST_F(QuoteFolder, TheDeliveryChargeIsAddedThenTakenOff) {
  AddQuote();
  {
    didodevo::QINVOICE q;
    pel3dll::WebScopedChange change;
    const uint32_t rec = change.lock(Quote(q));
    // Type 2 takes the second charge, index 1. The others are zero, so using the type itself as
    // the index would give no charge.
    ASSERT_TRUE(change.put(q, rec, "DELCHGTYPE", 2.0) && change.commit());
  }
  std::array<double, 10> charges{};
  charges[1] = 25;
  // The same call is made twice: on a quote without the charge it adds 25, on one that has it, it
  // takes it off again. The tax follows, 15.40 and then 12.90.
  for (double expected : {25.0, 0.0}) {
    didodevo::QINVOICE header;
    pel3dll::WebScopedChange change;
    ASSERT_TRUE(didodevo::clients::QuoteDeliveryCharge(change, Quote(header), nullptr, kRates, charges));
    EXPECT_DOUBLE_EQ(QuoteColumn(500, "DELIVCHG"), expected);
    EXPECT_DOUBLE_EQ(QuoteColumn(500, "STAX"), runtime::Round((129 + expected) * 0.1, 2));
  }
}

TEST(QuoteRules, AssemblyParentsFollowTheCutLineBeforeThem) {
  // {cut, assembled}
  EXPECT_EQ(didodevo::clients::AssemblyParents({{true, false}, {false, true}, {false, false}, {false, true}}),
            (std::vector<int>{-1, 0, -1, 0}));
  // An assembled line with no cut line before it has no parent. One that is both cut and assembled
  // counts as cut: it has no parent itself and becomes the parent of what follows, index 2.
  EXPECT_EQ(didodevo::clients::AssemblyParents({{false, true}, {true, false}, {true, true}, {false, true}}),
            (std::vector<int>{-1, -1, -1, 2}));
  // Blanks around the client's own number are dropped. An empty one leaves the prefix with its
  // comma and blank.
  EXPECT_EQ(didodevo::clients::TransferCustomerOrder(500, "  PO 9 "), "Q:500, PO 9");
  EXPECT_EQ(didodevo::clients::TransferCustomerOrder(500, ""), "Q:500, ");
}

TEST_F(QuoteFolder, FindTakesTheFirstFilledFieldAndSeeksSoftly) {
  // The numbers, the dates and the clients run in different sequences: 12 is the newest number but
  // the oldest date. So each field that is sought by leads to a record of its own.
  AddRow<didodevo::QINVOICE>({{"QORDER", 10.0},
                              {"CLIENTREF", 8.0},
                              {"QDATE", Date::FromYmd(2026, 5, 1)},
                              {"CUSTORDNO", std::string("Apple")}});
  AddRow<didodevo::QINVOICE>({{"QORDER", 11.0},
                              {"CLIENTREF", 7.0},
                              {"QDATE", Date::FromYmd(2026, 6, 1)},
                              {"CUSTORDNO", std::string("Banana")},
                              {"TOBEDEL", kDue}});
  AddRow<didodevo::QINVOICE>({{"QORDER", 12.0},
                              {"CLIENTREF", 7.0},
                              {"QDATE", Date::FromYmd(2026, 4, 1)},
                              {"CUSTORDNO", std::string("cherry")}});
  struct Case {
    const char* name;
    didodevo::clients::QuoteFindKeys keys;
    double lands;  // 0: nothing sought
  };
  // The keys are, in turn, quote number, customer's order number, client, creation date and due
  // date; later ones do not matter once an earlier one is filled. For client 7 the quote of April,
  // 12, comes before that of June, 11. The date 2 May has no quote and lands on 1 June.
  const std::vector<Case> cases = {
      {"the quote number wins over the customer's", {11, "cherry"}, 11},
      {"a customer order number in any case", {0, "CHERRY"}, 12},
      {"a client's oldest quote", {0, "", 7}, 12},
      {"a client without quotes: the next client's first", {0, "", 6}, 12},
      {"a creation date", {0, "", 0, Date::FromYmd(2026, 5, 1)}, 10},
      {"a date between lands on the next", {0, "", 0, Date::FromYmd(2026, 5, 2)}, 11},
      {"a due date", {0, "", 0, Date(), kDue}, 11},
      {"nothing filled", {}, 0},
  };
  for (const Case& c : cases) {
    didodevo::QINVOICE quotes;
    (void)quotes.goTop();
    // Kept to show that with nothing filled in the list stays where the user had it, instead of
    // moving to some first record.
    const uint32_t before = quotes.recNo();
    EXPECT_EQ(didodevo::clients::FindQuote(quotes, c.keys), c.lands != 0) << c.name;
    if (c.lands != 0) {
      EXPECT_DOUBLE_EQ(Num(quotes, "QORDER"), c.lands) << c.name;
    } else {
      EXPECT_EQ(quotes.recNo(), before) << c.name;
    }
  }
}

// The quote's print into the document tables of a report folder.
class QuotePrintFolder : public QuoteFolder {
 protected:
  void SetUp() override {
    QuoteFolder::SetUp();
    // Ends in a slash because the tables' names are appended to it directly.
    report_ = folder_.path() + "rep/";
    std::filesystem::create_directory(report_);
    pel3dll::SetRepPath(report_);
    // A quote's PDF goes to the temporary files folder: the test's own.
    temp_ = pel3dll::SetTempPath(folder_.path());
    // A second product, marked to carry the cost of the lines that follow it. The other lines in
    // these tests use product 1.
    AddRow<didodevo::STOCK>(
        {{"PRODUCTREF", 9.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("IGU UNIT")}, {"CONSOLCOST", true}});
    // The quote in the first print test has no invoice-to lines, so this postal address is what
    // should be printed on it.
    SetSettings<didodevo::CLIENT>({{"STREET1", std::string("9 Client Rd")},
                                   {"SUBURB", std::string("Hobart")},
                                   {"COUNTRY", std::string("TAS")},
                                   {"POSTCODE", 7000.0}});
  }
  void TearDown() override {
    // Both paths are kept for the whole process, so they are put back before the base fixture
    // finishes. A later test would otherwise write its documents into this folder.
    pel3dll::SetRepPath("");
    pel3dll::SetTempPath(temp_);
    QuoteFolder::TearDown();
  }
  // Prints quote 500's lines as items shows them; the rows of table as
  // the columns' values joined by "|".
  std::string Print(xbase::DataServer& items, didodevo::clients::QuoteSend send = {}) {
    // Gives back the path of the PDF. The rows are then read with Rows from the tables the print
    // filled.
    didodevo::QINVOICE header;
    didodevo::CLIENTLOOKUP client;
    EXPECT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    return didodevo::clients::PrintQuote(Quote(header), client, items, didodevo::clients::kQuotePrint, send, kToday)
        .pdf;
  }
  std::vector<std::string> Rows(const char* file, std::initializer_list<const char*> columns) {
    // Opens the document table directly as a file, so what is compared is what the print stored.
    // Numbers are written without padding and texts without their blanks, which keeps the expected
    // rows short.
    xbase::Table t;
    EXPECT_TRUE(t.open(report_ + file).ok()) << file;
    std::vector<std::string> out;
    for (t.goTop(); !t.eof(); t.skip()) {
      std::string row;
      for (const char* c : columns) {
        const Value v = t.fieldGet(t.fieldPos(c));
        row += (row.empty() ? "" : "|") + (v.isNumber() ? runtime::NTrim(v.number()) : runtime::AllTrim(v.text()));
      }
      out.push_back(row);
    }
    return out;
  }
  std::string report_;
  std::string temp_;
};

TEST_F(QuotePrintFolder, AConsolidatingProductPrintsTheLinesAfterItOnItsOwnLine) {
  AddRow<didodevo::QINVOICE>({{"QORDER", 500.0}, {"CLIENTREF", 7.0}, {"COST", 160.0}});
  // Product 9 with 2 pieces: 2 metres at 50 give 100, and a service of 10 gives the debit of 110.
  // The two lines after it belong to product 1 and carry 20 and 30.
  AddRow<didodevo::QDELIVERY>({{"QORDER", 500.0},
                               {"DELREF", 21.0},
                               {"TRANTYPE", 3.0},
                               {"PRODUCTREF", 9.0},
                               {"PIECES", 2.0},
                               {"METRES", 2.0},
                               {"COST", 50.0},
                               {"NETT", 100.0},
                               {"SERVICES", 10.0},
                               {"DEBIT", 110.0}});
  for (double delref : {22.0, 23.0})
    AddRow<didodevo::QDELIVERY>({{"QORDER", 500.0},
                                 {"DELREF", delref},
                                 {"TRANTYPE", 3.0},
                                 {"PRODUCTREF", 1.0},
                                 {"PIECES", 1.0},
                                 {"COST", delref == 22 ? 10.0 : 15.0},
                                 {"NETT", delref == 22 ? 20.0 : 30.0},
                                 {"DEBIT", delref == 22 ? 20.0 : 30.0}});
  AddRow<didodevo::DELSERVQUOTE>({{"DELREF", 21.0}, {"COST", 10.0}, {"UNITS", 1.5}, {"COMMENTS", std::string("EDGE")}});
  AddRow<didodevo::DELSERVQUOTE>({{"DELREF", 22.0}, {"COST", 4.0}, {"UNITS", 1.0}, {"COMMENTS", std::string("HOLE")}});
  didodevo::QDITEMLIST items;
  // The same number at both ends limits the list to the lines of quote 500, as the print takes its
  // lines from what the list shows.
  ASSERT_TRUE(items.table().setScope(xbase::ScopeEnd::kTop, Value(500.0)) &&
              items.table().setScope(xbase::ScopeEnd::kBottom, Value(500.0)));
  std::string layout;
  const std::string pdf = Print(
      items, [&](const didodevo::clients::QuoteLayout& l, const runtime::Array&, const std::string&, bool filePdf) {
        layout = std::string(l.layout) + "/" + std::to_string(l.mode);
        // The callback stands where the document would be sent. Returning true reports success
        // without any printer or mail.
        EXPECT_FALSE(filePdf) << "document storage is off";
        return true;
      });
  EXPECT_EQ(layout, "repquote/1");
  EXPECT_EQ(std::filesystem::path(pdf).filename(), "Quote500.pdf");
  // DELREF|PIECES|DEBIT|NETT|COST: the header line carries the three lines'
  // debits (its service once, inside its own debit), their netts and its
  // service, and their discounted rates; the two lines after it none.
  EXPECT_EQ(Rows("OEITEM.DBF", {"DELREF", "PIECES", "DEBIT", "NETT", "COST"}),
            (std::vector<std::string>{"21|2|160|160|75", "22|1|0|0|0", "23|1|0|0|0"}));
  // Item 21 has 1.5 units for each of 2 pieces, so 3. Its service's cost is already in the line's
  // figures, while that of item 22 still shows its 4.
  EXPECT_EQ(Rows("OESERV.DBF", {"DELREF", "COMMENTS", "UNITS", "COST"}),
            (std::vector<std::string>{"21|EDGE|3|0", "22|HOLE|1|4"}))
      << "the header line's service shows no cost of its own; units per piece times pieces";
  EXPECT_EQ(Rows("OECUT.DBF", {"ORDER", "CLIENT", "INVTO1", "INVTO3", "INVTO4", "COST"}),
            (std::vector<std::string>{"500|CLIENT 7|9 Client Rd|Hobart|TAS    7000|160"}))
      << "no invoice-to lines: the client's postal address";
}

TEST_F(QuotePrintFolder, HiddenComponentsAndEmptyNotesAreNotPrinted) {
  AddQuote();
  {  // notes on two lines: one only formatting, one with text
    didodevo::QDELIVERY line;
    ASSERT_TRUE(line.setOrder("DELREF"));
    // The first note holds only formatting commands and a paragraph mark, so it looks filled to a
    // check for an empty field although it has no text to print.
    for (const auto& [delref, notes] : std::vector<std::pair<double, std::string>>{
             {11, "{\\rtf1\\ansi \\par }"}, {13, "{\\rtf1\\ansi Fit on site}"}}) {
      ASSERT_TRUE(line.seek(Value(delref)));
      pel3dll::WebScopedChange change;
      const uint32_t rec = change.lock(line);
      ASSERT_TRUE(change.put(line, rec, "NOTES", notes) && change.commit());
    }
  }
  didodevo::QDITEMLIST items;
  ASSERT_TRUE(items.table().setScope(xbase::ScopeEnd::kTop, Value(500.0)) &&
              items.table().setScope(xbase::ScopeEnd::kBottom, Value(500.0)));
  // The print goes through the list as it is filtered, so what the user does not see is not
  // printed either.
  ASSERT_TRUE(items.table().setFilter(".not. itemflag").ok());
  (void)Print(items);
  // The rate printed is the discounted one: 20 less 10 % is 18 for item 13. Item 11 has no
  // discount and keeps its 40.
  EXPECT_EQ(Rows("OEITEM.DBF", {"DELREF", "DEBIT", "NETT", "COST"}),
            (std::vector<std::string>{"11|90|80|40", "13|9|9|18"}))
      << "the component 12 hidden by the list's filter";
  EXPECT_EQ(Rows("OENOTES.DBF", {"DELREF"}), (std::vector<std::string>{"13"}));
}

// The Items page's quote read before another workstation changed its lines
// (a line added, one deleted, a price changed, each re-totalling the quote
// in its change): the print and the e-mail's PDF carry the quote as stored,
// its header totals those of the lines printed, never the page's old copy.
TEST_F(QuotePrintFolder, APrintIsOfTheQuoteAsStoredAfterAnotherWorkstationsChange) {
  // As the program runs: deleted rows hidden.
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  const struct {
    const char* name;
    // Carries out the change in a process of its own and tells whether it worked. The quote's
    // handles are opened inside it, so the page's handle shares none of them.
    std::function<bool()> elsewhere;
  } cases[] = {
      {"a line added",
       [] {
         // The cases build on each other in one folder. From 129, the added line brings the goods
         // to 229, deleting item 13 to 220, and the price of 90 instead of 30 to 280.
         AddRow<didodevo::QDELIVERY>({{"QORDER", 500.0},
                                      {"DELREF", 14.0},
                                      {"TRANTYPE", 3.0},
                                      {"PRODUCTREF", 1.0},
                                      {"METRES", 1.0},
                                      {"COST", 100.0},
                                      {"NETT", 100.0},
                                      {"DEBIT", 100.0}});
         didodevo::QINVOICE header;
         pel3dll::WebScopedChange change;
         return didodevo::clients::BalanceQuote(change, Quote(header), nullptr, kRates);
       }},
      {"a line deleted",
       [] {
         didodevo::QINVOICE header;
         return didodevo::clients::DeleteQuoteItems(Quote(header), Lines({13}), nullptr, kRates,
                                                    [] { return std::make_unique<pel3dll::WebScopedChange>(); }) == 1;
       }},
      {"a price changed",
       [] {
         didodevo::QINVOICE header;
         didodevo::QDELIVERY items;
         didodevo::DELSERVQUOTE services;
         if (!items.setOrder("DELREF") || !items.seek(Value(12.0))) return false;
         pel3dll::WebScopedChange change;
         const uint32_t rec = change.lock(items, pel3dll::Rank::kItem);
         // The line's new figures and the header's new totals go into one change and are committed
         // together, so nobody can read the one without the other.
         return change.put(items, rec, "COST", 90.0) && change.put(items, rec, "NETT", 90.0) &&
                change.put(items, rec, "DEBIT", 90.0) &&
                didodevo::clients::BalanceQuoteIn(change, Quote(header), items, services, nullptr, kRates) &&
                change.commit();
       }},
  };
  AddQuote();
  {
    didodevo::QINVOICE header;
    pel3dll::WebScopedChange change;
    // Brings the stored totals to what a re-total gives, so that the first case's difference comes
    // from its own change.
    ASSERT_TRUE(didodevo::clients::BalanceQuote(change, Quote(header), nullptr, kRates));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The page's own copy of the header, read before the change elsewhere.
    didodevo::QINVOICE page;
    // Reading the column puts the old total into this handle's copy. That copy is what the print
    // is later handed and must not use.
    const double pageCost = Num(Quote(page), "COST");
    // The change made by another workstation: a process of its own.
    std::fflush(nullptr);
    // The open output was flushed just before, or text still waiting would be written by both
    // processes. The child leaves with _exit, so it runs none of the test program's own clean-up,
    // and reports by its exit status.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(c.elsewhere() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const double stored = QuoteColumn(500, "COST");
    // If the total had not moved, a print from the old copy would look right and the checks below
    // would prove nothing.
    ASSERT_NE(stored, pageCost) << "the change moved the quote's total " << stored;
    for (const didodevo::clients::QuoteLayout& layout :
         {didodevo::clients::kQuotePrint, didodevo::clients::kQuoteEmail}) {
      didodevo::QDITEMLIST items;
      ASSERT_TRUE(items.table().setScope(xbase::ScopeEnd::kTop, Value(500.0)) &&
                  items.table().setScope(xbase::ScopeEnd::kBottom, Value(500.0)));
      didodevo::CLIENTLOOKUP client;
      ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
      const auto send = [](const didodevo::clients::QuoteLayout&, const runtime::Array&, const std::string& pdf, bool) {
        // A small file stands in for the PDF, so the print finds something at the path it gave
        // out.
        std::ofstream(pdf) << "%PDF";
        return true;
      };
      const didodevo::clients::QuotePrinted printed =
          didodevo::clients::PrintQuote(page, client, items, layout, send, kToday);
      ASSERT_TRUE(printed.made);
      double debits = 0;
      // Adds up the printed lines themselves, so an up-to-date header over outdated lines, or the
      // reverse, would be noticed.
      for (const std::string& row : Rows("OEITEM.DBF", {"DEBIT"})) debits += std::stod(row);
      const std::vector<std::string> header = Rows("OECUT.DBF", {"COST", "STAX"});
      ASSERT_EQ(header.size(), 1u);
      EXPECT_EQ(header[0], runtime::NTrim(stored) + "|" + runtime::NTrim(QuoteColumn(500, "STAX")))
          << layout.mode << ": the quote's totals as stored";
      EXPECT_NEAR(debits, stored, 0.005) << "its lines printed are the quote's";
      // Goods, tax and delivery charge. For the first case that is 229 + 22.90 + 0 = 251.90.
      EXPECT_NEAR(printed.gross, stored + QuoteColumn(500, "STAX") + QuoteColumn(500, "DELIVCHG"), 0.005)
          << "the e-mail's history line takes the stored quote's gross";
    }
  }
}

// Another workstation prints an invoice over the same report folder: the
// quote waits for the document tables' turn, is told it cannot have it,
// fills and sends nothing, and the invoice's rows stay its own.
TEST_F(QuotePrintFolder, AQuoteLeavesAnotherWorkstationsInvoiceInTheTables) {
  AddQuote();
  didodevo::QDITEMLIST items;
  ASSERT_TRUE(items.table().setScope(xbase::ScopeEnd::kTop, Value(500.0)) &&
              items.table().setScope(xbase::ScopeEnd::kBottom, Value(500.0)));
  // Catches the messages that would be shown to the user. The sink is set for the whole process
  // and this object is local, so it has to be taken out again at the end of the test.
  didodevo::testing::RecordingSink told;
  pel2dll::SetMessageSink(&told);
  int sent = 0;
  const auto send = [&](const didodevo::clients::QuoteLayout&, const runtime::Array&, const std::string&, bool) {
    ++sent;
    return true;
  };
  {
    // Holds the document tables with invoice 7001 in them until the closing brace, from where on
    // the tables are free for the quote.
    glass_testing::InvoiceHeldElsewhere invoice(7001);
    ASSERT_TRUE(invoice.holding());
    EXPECT_EQ(Print(items, send), "") << "no quote PDF while the tables are another's";
    EXPECT_EQ(sent, 0);
    // The tables must still hold the invoice's number alone: a quote that emptied them first and
    // asked for its turn afterwards would be seen here.
    EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::CutOrders(), std::vector<double>{7001});
    EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::LineOrders(), std::vector<double>{7001});
    EXPECT_EQ(told.shown, std::vector<std::string>{didodevo::documents::kDocumentTurnRefusedText});
  }
  // Once the invoice is done the quote prints.
  EXPECT_FALSE(Print(items, send).empty());
  // Still one in all: the refused attempt sent nothing, and the second one sent once.
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::CutOrders(), std::vector<double>{500});
  pel2dll::SetMessageSink(nullptr);
}

}  // namespace
}  // namespace items_testing
