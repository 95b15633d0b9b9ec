// The order tables made from their descriptions: what a fresh open selects,
// the tags that hold an order or an item, the totals written through the
// table classes (a value too wide for its column is refused), and the files
// read back by other xBase readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/support/damaged_index.h"
#include "tests/support/peer_readers.h"
#include "tests/support/account_check.h"

namespace didodevo {
namespace {

using glass_testing::CommandOutput;

using testing::DataFolder;

// Makes the four order tables, empty, and nothing else. A test that needs stock or settings
// creates those tables itself.
class OrderTables : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const peldll::TableDesc* d :
         {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(), &CONSTRUC::Description()})
      folder_.Create(*d);
  }
  // Leaves the server on the new order with its lock released. append() holds the new record, so
  // without the unlock a second server could not lock it; a test that goes on to write has to take
  // the lock again.
  static void AddOrder(INVOICE& t, double order) {
    ASSERT_TRUE(t.table().append());
    ASSERT_TRUE(t.fieldPut("ORDER", order));
    ASSERT_TRUE(t.table().commit().ok());
    ASSERT_TRUE(t.table().unlock());
  }
  DataFolder folder_;
};

TEST_F(OrderTables, FreshOpensAndTheirOrders) {
  INVOICE inv;
  ASSERT_TRUE(inv.isOpen()) << inv.status().message();
  EXPECT_EQ(inv.fieldCount(), 96);
  EXPECT_EQ(inv.orderCount(), 32) << "the 31 tags and NOTCHECKED of the orders not checked";
  // Neither the first nor the last order appended has the highest number, so reading 900 at the
  // top proves that a second server opens in IORDER's descending order and not in record order.
  for (double n : {500.0, 900.0, 700.0}) AddOrder(inv, n);
  INVOICE again;
  ASSERT_TRUE(again.goTop());
  EXPECT_EQ(again.fieldGet("ORDER").number(), 900) << "IORDER lists the newest order first";

  DELIVERY items;
  ASSERT_TRUE(items.isOpen()) << items.status().message();
  EXPECT_EQ(items.fieldCount(), 114);
  EXPECT_EQ(items.orderCount(), 38);
  EXPECT_EQ(items.orderNumber(), 0) << "a fresh item server reads in record order";
  // Tag names are found in either case, as the two spellings of delref show.
  for (const char* name : {"toughactual", "washactual", "assemcsched", "delref", "DELREF"})
    EXPECT_TRUE(items.setOrder(name)) << name;
  EXPECT_EQ(DELSERV().fieldCount(), 27);
  CONSTRUC c;
  EXPECT_EQ(c.fieldCount(), 32);
  EXPECT_TRUE(c.setOrder("conpref")) << "the order the nested expansion selects is declared";
}

TEST_F(OrderTables, TotalsThroughTheTableAndTooWideIsRefused) {
  INVOICE inv;
  AddOrder(inv, 1);
  ASSERT_TRUE(inv.goTop());
  // AddOrder has let the record go, so the lock is taken here and held through all the writes of
  // this test.
  ASSERT_TRUE(inv.table().lockRecord());
  ASSERT_TRUE(inv.fieldPut("DELIVCHG", 15.0));
  // With 20 of goods and a minimum of 150, the top-up is 130. Tax is 10% of cost and delivery
  // together: (150 + 15) x 0.10 = 16.50, and the balance is 150 + 15 + 16.50 = 181.50.
  ASSERT_TRUE(inv.SETBALANCE(20, 0, 10, 150));
  EXPECT_EQ(inv.fieldGet("COST").number(), 150);
  EXPECT_EQ(inv.fieldGet("ROUNDING").number(), 130) << "the whole top-up is stored";
  EXPECT_EQ(inv.fieldGet("STAX").number(), 16.5);
  EXPECT_EQ(inv.fieldGet("BAL").number(), 181.5);
  // The payment is 0.06 short of 181.50. That remainder is written off rather than left owing: the
  // tax drops from 16.50 to 16.44 and the balance becomes 0.
  ASSERT_TRUE(inv.PAYMENTMODIFY(181.44));
  EXPECT_EQ(inv.fieldGet("BAL").number(), 0);
  EXPECT_NEAR(inv.WRITEOFF(), 0.06, 1e-9);
  EXPECT_EQ(inv.fieldGet("STAX").number(), 16.44) << "the write-off is booked in the tax";
  // The rule to keep after any change: gross less paid equals the stored balance. Here 150 + 15 +
  // 16.44 = 181.44, all of it paid.
  EXPECT_NEAR(inv.DEBITGROSS() - inv.fieldGet("PAID").number(), inv.fieldGet("BAL").number(), 1e-9);
  // STAX is N 9,2: a tax of 10,000,000.00 does not fit and is refused.
  EXPECT_FALSE(inv.SETBALANCE(100000000, 0, 10, 0));
  // N 9,2 counts the point among its nine characters, so 999999.99 is the largest value that fits.
  // The checks below look at the other totals too, because a re-total that wrote some columns
  // before the refusal would leave a header that no longer adds up.
  EXPECT_NE(inv.table().status().message().find("too wide"), std::string::npos) << inv.table().status().message();
  EXPECT_EQ(inv.fieldGet("STAX").number(), 16.44) << "a refused value leaves the column as it was";
  EXPECT_EQ(inv.fieldGet("COST").number(), 150) << "a refused re-total leaves every total as it was";
  EXPECT_EQ(inv.fieldGet("ROUNDING").number(), 130);
  EXPECT_EQ(inv.fieldGet("BAL").number(), 0);
  ASSERT_TRUE(inv.table().unlock());
}

TEST_F(OrderTables, StatusEmailWordAndTheirTags) {
  INVOICE inv;
  AddOrder(inv, 1);
  ASSERT_TRUE(inv.goTop());
  ASSERT_TRUE(inv.table().lockRecord());
  // Each step adds a column and clears none, so the later stage has to win over the earlier ones.
  // An order with nothing filled in is still at entry.
  EXPECT_EQ(inv.SHOWSTATUS(), "Order Entry");
  const runtime::Date day = runtime::Date::FromYmd(2026, 3, 5);
  ASSERT_TRUE(inv.fieldPut("PRINTEDC", day));
  EXPECT_EQ(inv.SHOWSTATUS(), "Into Production");
  ASSERT_TRUE(inv.fieldPut("CUTFLAG", true));
  EXPECT_EQ(inv.SHOWSTATUS(), "Processing");
  // Both dates are set before the status is read, so this step does not tell what either of them
  // gives alone.
  ASSERT_TRUE(inv.fieldPut("DELDATE", day));
  ASSERT_TRUE(inv.fieldPut("DINDESP", day));
  EXPECT_EQ(inv.SHOWSTATUS(), "Delivered");
  // The order has no flags yet, so the tag is empty. It stays selected while the flag changes, and
  // the count goes to 1 once the row is committed.
  ASSERT_TRUE(inv.setOrder("email"));
  EXPECT_EQ(inv.keyCount(), 0u);
  ASSERT_TRUE(inv.fieldPut("EMAILFLAG", 129.0));
  // Flags are combined as bits: 129 + 2048 = 2177. Setting 1 afterwards changes nothing, because
  // 129 already contains it; plain addition would give 2178.
  ASSERT_TRUE(inv.SETEMAILFLAG(2048));
  EXPECT_EQ(inv.fieldGet("EMAILFLAG").number(), 2177);
  ASSERT_TRUE(inv.SETEMAILFLAG(1));
  EXPECT_EQ(inv.fieldGet("EMAILFLAG").number(), 2177);
  ASSERT_TRUE(inv.table().commit().ok());
  EXPECT_EQ(inv.keyCount(), 1u);
  ASSERT_TRUE(inv.table().unlock());
}

TEST_F(OrderTables, PaymentLineCreditGoesToTheHeader) {
  glass_test::AccountsLeftOff leftOff(
      "The table's own arithmetic on a line and a header written by hand, never re-totalled.");
  INVOICE inv;
  AddOrder(inv, 1);
  ASSERT_TRUE(inv.goTop());
  ASSERT_TRUE(inv.table().lockRecord());
  DELIVERY items;
  // The line is not unlocked after the append, so it is still held when PAYBALANCE writes to it,
  // as the header is.
  ASSERT_TRUE(items.table().append());
  ASSERT_TRUE(items.fieldPut("TRANTYPE", 1.0));
  ASSERT_TRUE(items.fieldPut("CREDIT", 100.0));
  // The header gets the difference between the new and the old credit. From 100, a credit of 150
  // adds 50; no value leaves both as they are; 0 takes 150 off, 50 - 150 = -100. It ends below
  // zero because the opening 100 was put on the line by hand and never reached the header.
  struct {
    std::optional<double> credit;
    double lineCredit, paid;
  } steps[] = {{150.0, 150, 50}, {std::nullopt, 150, 50}, {0.0, 0, -100}};
  for (const auto& s : steps) {
    ASSERT_TRUE(items.PAYBALANCE(s.credit, &inv));
    EXPECT_EQ(items.fieldGet("CREDIT").number(), s.lineCredit);
    EXPECT_EQ(inv.fieldGet("PAID").number(), s.paid);
  }
  EXPECT_TRUE(items.table().recordLocked(items.recNo()) && inv.table().recordLocked(inv.recNo()))
      << "the caller's locks stay the caller's";
  ASSERT_TRUE(items.table().unlock());
  // The header must be free before the second server can take it and play the other workstation.
  ASSERT_TRUE(inv.table().unlock());
  // The header held by another workstation: the line keeps its credit.
  INVOICE other;
  ASSERT_TRUE(other.goTop() && other.table().lockRecord());
  ASSERT_TRUE(inv.goTop());
  ASSERT_TRUE(items.table().lockRecord());
  // Line and header change together or not at all: with the header out of reach, the call fails
  // and the line is not touched either.
  EXPECT_FALSE(items.PAYBALANCE(75.0, &inv));
  EXPECT_EQ(items.fieldGet("CREDIT").number(), 0);
  ASSERT_TRUE(items.table().unlock());
  // A new server reads the record again, so the 0 is what the table holds and not just what this
  // server's row shows.
  DELIVERY fresh;
  ASSERT_TRUE(fresh.goTo(items.recNo()));
  EXPECT_EQ(fresh.fieldGet("CREDIT").number(), 0) << "nothing of the payment is written";
  ASSERT_TRUE(other.table().unlock());
}

// DPAYREF with two payments' entries holding each other's record numbers:
// the lines a payment's seek and walk give are no payment's lines but a
// failed read naming the index and the tag, whoever reads them.
TEST_F(OrderTables, APaymentsLinesOverSwappedEntriesAreADamagedReadNotAnotherPaymentsLines) {
  {
    DELIVERY items;
    // The line without a payment, PAYREF 0, lies between the others in the table. The block ends
    // before the index is damaged, so this server no longer has the file open.
    for (const double payRef : {101.0, 102.0, 0.0, 103.0}) {
      ASSERT_TRUE(items.table().append());
      ASSERT_TRUE(items.fieldPut("TRANTYPE", 1.0));
      ASSERT_TRUE(items.fieldPut("PAYREF", payRef));
      ASSERT_TRUE(items.table().commit().ok());
      ASSERT_TRUE(items.table().unlock());
    }
  }
  // The search ignores case because the name on disk may be spelled differently from the one asked
  // for, which matters where file names are case sensitive.
  const std::string cdx = os::FindFileNoCase(folder_.path() + "DELIVERY.cdx");
  ASSERT_FALSE(cdx.empty());
  ASSERT_TRUE(glass_testing::DamageTag(cdx, "DPAYREF", glass_testing::TagDamage::kRecordsSwapped));
  for (const double payRef : {101.0, 102.0}) {
    SCOPED_TRACE(payRef);
    DELIVERY items;
    ASSERT_TRUE(items.setOrder("DPAYREF"));
    int lines = 0;
    // The loop a caller would write to collect a payment's lines. A count of 0 alone proves
    // little, since the comparison of PAYREF would also stop at another payment's line; the status
    // is what tells a damaged index from a payment without lines.
    for (bool more = items.seek(payRef); more && !items.eof() && items.fieldGet("PAYREF").number() == payRef;
         more = items.skip(1))
      ++lines;
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(items.status().code(), xbase::Code::kCorrupt);
    EXPECT_NE(items.status().message().find("DPAYREF"), std::string::npos) << items.status().message();
    // The results of these two calls are dropped on purpose, as only the status is checked.
    // Reading from the top has no wanted key to compare with, unlike the seek above.
    items.goTop();
    items.fieldGet("PAYREF");
    EXPECT_EQ(items.status().code(), xbase::Code::kCorrupt) << "the walk in DPAYREF's order";
  }
}

TEST_F(OrderTables, ItemsReadTheirStockByFileName) {
  // A cut-down stock table with four columns and the PPRODREF tag. Tests that run the full stock
  // texts need the complete description instead.
  xbase::TableSpec stock{
      "STOCK.dbf",
      {{"PRODUCTREF", 'N', 4, 0}, {"TYPE", 'N', 2, 0}, {"THICK", 'N', 6, 2}, {"PRODUCT", 'C', 40, 0}},
      {{"", {{"PPRODREF", "productref", ""}}}}};
  folder_.Create(stock);
  {
    xbase::Table s;
    ASSERT_TRUE(s.open(folder_.path() + "STOCK.dbf").ok());
    struct {
      double ref, type, thick;
      const char* name;
    } rows[] = {{7, 4, 0, "Aluminium Angle"}, {9, 1, 6.38, "6.38 Clear Laminated"}};
    for (const auto& r : rows) {
      ASSERT_TRUE(s.append());
      ASSERT_TRUE(s.fieldPut("PRODUCTREF", r.ref) && s.fieldPut("TYPE", r.type) && s.fieldPut("THICK", r.thick) &&
                  s.fieldPut("PRODUCT", std::string(r.name)));
    }
    ASSERT_TRUE(s.commit().ok());
  }
  xbase::TableSpec glass{
      "GLASS.DBF", {{"SWID1", 'N', 6, 2}, {"SWID2", 'N', 6, 2}, {"SWID3", 'N', 6, 2}, {"SWID4", 'N', 6, 2}}, {}};
  folder_.Create(glass);
  xbase::Table settings;
  ASSERT_TRUE(settings.open(folder_.path() + "GLASS.DBF").ok());
  ASSERT_TRUE(settings.append());
  // Stores 4, 6, 10 and 12 in SWID1 to SWID4 as the upper limits of the thickness bands.
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(settings.fieldPut("SWID" + std::to_string(i + 1), std::array{4.0, 6.0, 10.0, 12.0}[i]));

  DELIVERYLIST items;
  // The 6.38 mm glass is above 6 and not above 10, so it falls in band 3; lines with no thickness
  // or no stock row fall in band 1. Its piece is 1.2 x 0.8 = 0.96, and the other three lines give
  // 1, including the angle with a length but no width.
  struct {
    double ref, length, width;
    double volume;
    bool lami;
    const char* band;
  } cases[] = {{7, 1000, 0, 1, false, "1"},
               {9, 1200, 800, 0.96, true, "3"},
               {0, 0, 0, 1, false, "1"},
               {55, 0, 0, 1, false, "1"}};
  for (const auto& c : cases) {
    // The row is read straight after it is filled, with no commit between, so the methods have to
    // work from the current values of the record being edited.
    ASSERT_TRUE(items.table().append());
    ASSERT_TRUE(items.fieldPut("PRODUCTREF", c.ref) && items.fieldPut("LENGTH", c.length) &&
                items.fieldPut("WIDTH", c.width) && items.fieldPut("PIECES", 3.0));
    EXPECT_DOUBLE_EQ(items.VOLUMEPIECE(), c.volume) << c.ref;
    // PIECES is 3 on every line, so the glass comes to 0.96 x 3 = 2.88.
    EXPECT_DOUBLE_EQ(items.VOLUME(), c.volume * 3) << c.ref;
    EXPECT_EQ(items.DETECTLAMI(), c.lami) << c.ref;
    EXPECT_EQ(items.STOCKTHICKGET(settings), c.band) << c.ref;
  }
  ASSERT_TRUE(items.table().unlock());
}

// Which rows the tags hold, as their FOR conditions say: one row per case,
// the tags it must be in and the tags it must stay out of.
struct TagCase {
  const char* name;
  std::vector<std::pair<const char*, runtime::Value>> row;
  // A tag named in neither list is not checked. When a FOR condition changes, add the row that now
  // falls on the other side of it, with the tag in the list it belongs to.
  std::vector<const char*> in, out;
};

// Appends each case as a row and then looks for that row in every listed tag. The rows pile up in
// the same table from case to case, so a tag is searched for the record number and not judged by
// its count.
template <class Server>
void CheckTags(const std::vector<TagCase>& cases) {
  for (const TagCase& c : cases) {
    Server t;
    ASSERT_TRUE(t.table().append()) << c.name;
    for (const auto& [column, value] : c.row) ASSERT_TRUE(t.fieldPut(column, value)) << c.name << " " << column;
    ASSERT_TRUE(t.table().commit().ok());
    ASSERT_TRUE(t.table().unlock());
    // Kept before the searches start, because they move this same server through the tags.
    const uint32_t rec = t.recNo();
    // Walks the tag from its top until the record turns up, or to the end to show that it is
    // absent. The check on setOrder matters most for the "out" list: a misspelled tag would
    // otherwise look like one that rightly leaves the row out. It is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    auto holds = [&](const char* tag) {
      EXPECT_TRUE(t.setOrder(tag)) << tag;
      for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
        if (t.recNo() == rec) return true;
      return false;
    };
    for (const char* tag : c.in) EXPECT_TRUE(holds(tag)) << c.name << ": in " << tag;
    for (const char* tag : c.out) EXPECT_FALSE(holds(tag)) << c.name << ": not in " << tag;
  }
}

TEST_F(OrderTables, HeaderTagsHoldTheirOrders) {
  using V = runtime::Value;
  const V day(runtime::Date::FromYmd(2026, 3, 5));
  // Neighbouring cases differ by little, so each shows what moves a row. PRINTEDI takes an order
  // out of IINVPC and into ICLIINV; a balance on top of it adds IINVBAL, which a settled invoice
  // leaves. An internet order sits in CHECKED until PRINTEDC is filled, then shows up in NOTINV
  // and ORDERPC.
  CheckTags<INVOICE>({
      {"an order without a customer number or a run",
       {{"ORDER", V(1.0)}},
       {"IORDER", "IINVPC"},
       {"ICUSTO", "ICUSTNO", "DRUNREF", "EMAIL", "IINVBAL", "CHECKED"}},
      {"an invoice with a balance",
       {{"ORDER", V(2.0)}, {"PRINTEDI", day}, {"BAL", V(5.0)}},
       {"IINVBAL", "ICLIINV"},
       {"IINVPC"}},
      {"an invoice settled", {{"ORDER", V(3.0)}, {"PRINTEDI", day}}, {"ICLIINV"}, {"IINVBAL"}},
      {"notifications pending",
       {{"ORDER", V(4.0)}, {"EMAILFLAG", V(129.0)}, {"CUSTORDNO", V("PO 7")}},
       {"EMAIL", "ICUSTO", "ICUSTNO"},
       {}},
      {"an internet order waiting", {{"ORDER", V(5.0)}, {"INTERNET", V("Internet")}}, {"CHECKED"}, {}},
      {"an internet order in production",
       {{"ORDER", V(6.0)}, {"INTERNET", V("Internet")}, {"PRINTEDC", day}},
       {"NOTINV", "ORDERPC"},
       {"CHECKED", "IINVPC"}},
      {"a remake order", {{"ORDER", V(7.0)}, {"NCRREF", V(12.0)}}, {"INVNCR"}, {}},
  });
}

TEST_F(OrderTables, ItemTagsHoldTheirWork) {
  using V = runtime::Value;
  // One date serves for scheduled, cut and delivered alike: the cases differ in whether a date is
  // filled in, not in which day it is.
  const V day(runtime::Date::FromYmd(2026, 3, 5));
  // Work available but without CUTSCHED is in CUTBATCH and not in CUTPEND; once cut or delivered
  // it is in neither. Despatch with 1 of 3 done stays in DELSCHED, and 3 of 3 leaves it. A
  // component, DELREF 14 under DELREFA 13, is in DELREFAI, while the header whose two references
  // are both 13 is not. A payment with a job goes to JOBPAY and stays out of JOBREF.
  CheckTags<DELIVERY>({
      {"waiting at cutting",
       {{"ORDER", V(1.0)}, {"DELREF", V(10.0)}, {"CSAVAIL", V(5.0)}, {"PIECES", V(5.0)}, {"CUTSCHED", day}},
       {"CUTPEND", "CUTBATCH", "DORDER", "DORDERF", "DELREF"},
       {"CUTACTUAL", "DPAYREF", "DELREFAI"}},
      {"cut",
       {{"ORDER", V(1.0)},
        {"DELREF", V(11.0)},
        {"PIECES", V(5.0)},
        {"CSPROC", V(5.0)},
        {"CUTSCHED", day},
        {"CUTDATE", day}},
       {"CUTACTUAL"},
       {"CUTPEND", "CUTBATCH"}},
      {"not scheduled",
       {{"DELREF", V(12.0)}, {"CSAVAIL", V(5.0)}, {"PIECES", V(5.0)}},
       {"CUTBATCH"},
       {"CUTPEND", "DORDER"}},
      {"despatch scheduled, none arrived",
       {{"DSREQ", V(3.0)}, {"DSPROC", V(1.0)}, {"DESSCHED", day}},
       {"DELSCHED"},
       {"DELPEND"}},
      {"despatch done", {{"DSREQ", V(3.0)}, {"DSPROC", V(3.0)}, {"DESSCHED", day}}, {}, {"DELSCHED", "DELPEND"}},
      {"a component at assembly",
       {{"DELREF", V(14.0)},
        {"DELREFA", V(13.0)},
        {"ITEMFLAG", V(true)},
        {"ASAVAIL", V(2.0)},
        {"ASREQ", V(2.0)},
        {"ASSEMSCHED", day}},
       {"ASSEMCPEND", "ASSEMCSCHE", "DELREFAI"},
       {"ASSEMPEND", "ASSEMSCHED", "DORDERF"}},
      {"a made-up header", {{"DELREF", V(13.0)}, {"DELREFA", V(13.0)}}, {"DELREF"}, {"DELREFAI"}},
      {"a contract payment",
       {{"ORDER", V(2.0)}, {"PAYREF", V(9.0)}, {"JOBREF", V(4.0)}, {"TRANTYPE", V(1.0)}},
       {"DPAYREF", "DORDER", "JOBPAY"},
       {"JOBREF"}},
      {"delivered",
       {{"DELREF", V(15.0)},
        {"CSAVAIL", V(5.0)},
        {"PIECES", V(5.0)},
        {"CUTSCHED", day},
        {"DELDATE", day},
        {"PRODUCTREF", V(3.0)}},
       {"USAGE"},
       {"CUTPEND", "CUTBATCH", "BOOKED"}},
  });
}

// python3-dbf reads each table's columns; Perl's XBase::Index lists the
// same tags our engine made, and our engine keeps them in the description's
// order.
TEST_F(OrderTables, PeerReadersReadWhatTheDescriptionsMake) {
  const peldll::TableDesc* descs[] = {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(),
                                      &CONSTRUC::Description()};
  std::string paths;
  for (const peldll::TableDesc* d : descs) paths += " " + folder_.path() + d->Spec().file;
  // One run of the outside reader covers all four files; the loop then looks for each table's line
  // in the same output.
  const std::string read = glass_testing::PeerCheck(paths);
  for (const peldll::TableDesc* d : descs) {
    const xbase::TableSpec spec = d->Spec();
    std::string names;
    for (const xbase::FieldSpec& f : spec.fields) names += (names.empty() ? "" : ",") + f.name;
    // The match takes in the whole list of columns and the line end, so a missing, extra or
    // reordered column fails, not just a renamed one.
    EXPECT_NE(read.find(spec.file + " " + names + " 0\n"), std::string::npos) << d->className << ":\n" << read;

    std::vector<std::string> ours;
    // Both sides are put in upper case, since tag names may differ in case between a description
    // and an index. at(0) throws if a description has no index at all.
    for (const xbase::TagSpec& t : spec.indexes.at(0).tags) ours.push_back(runtime::Upper(t.name));
    xbase::Table open;
    ASSERT_TRUE(open.open(folder_.path() + spec.file).ok());
    // An ASSERT, because the loop below indexes ours by order number and must not run past its
    // end.
    ASSERT_EQ(open.orderCount(), static_cast<int>(ours.size())) << d->className;
    // Order numbers start at 1, as 0 means record order, hence ours[i - 1].
    for (int i = 1; i <= open.orderCount(); ++i) {
      ASSERT_TRUE(open.setOrder(i));
      EXPECT_EQ(runtime::Upper(open.orderName()), ours[i - 1]) << d->className << " tag " << i;
    }
    // Two replacements, one for each spelling, so the index name keeps the case of the table's
    // extension.
    const std::string cdx =
        folder_.path() + runtime::StrTran(runtime::StrTran(spec.file, ".dbf", ".cdx"), ".DBF", ".CDX");
    std::istringstream listed(glass_testing::CdxDump(cdx));
    std::vector<std::string> peer;
    for (std::string line; std::getline(listed, line);) peer.push_back(runtime::Upper(line));
    // The peer's listing is compared without regard to order, so both lists are sorted. The order
    // of the tags has already been checked above through our own engine, which needs ours
    // unsorted.
    std::vector<std::string> sortedOurs = ours;
    std::sort(sortedOurs.begin(), sortedOurs.end());
    std::sort(peer.begin(), peer.end());
    EXPECT_EQ(peer, sortedOurs) << d->className;
  }
}

}  // namespace
}  // namespace didodevo
