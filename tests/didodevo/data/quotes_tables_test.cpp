// The quote and contract tables made from their descriptions: each opens on
// its first tag and passes the structure check, other engines read every
// column and tag, the quote totals with their minimum charge and tax, the
// services of one item in station order, and the contracts newest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "didodevo/data/production/station.h"
#include "didodevo/data/quotes/add_tables.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/quotes/delservj.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qditemlist.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "peldll/tables/file_name.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/table_check.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/support/peer_readers.h"

namespace didodevo {
namespace {

using runtime::Date;
using runtime::Value;

// Each test starts with an empty file for every registered quote and contract table. SetUp takes
// the tables from the registry that quotes::AddTables fills, so a table added there is also
// covered by the loops over tables_.all() in the tests below.
class QuotesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    quotes::AddTables(tables_);
    for (const peldll::RegisteredTable& t : tables_.all()) {
      xbase::TableSpec spec = t.description().Spec();
      // The description's file name goes through GetcNameRule before the file is created. The peer
      // test builds its paths with the same rule, so the two must stay in step or the files are
      // not found under the names it looks for.
      spec.file = peldll::GetcNameRule(spec.file);
      folder_.Create(spec);
    }
  }
  template <class T>
  static void Add(T& t, const std::map<std::string, Value>& values) {
    // A fatal assertion returns from Add alone, not from the calling test. After a failure here
    // the test carries on with the row absent or half filled, so the first message reported is the
    // one to read. The append comes before the puts and the release after them, because the new
    // row is written while it is held.
    ASSERT_TRUE(peldll::AppendRow(t.table()));
    // The map yields the fields in alphabetical order, not in the order the caller wrote them, so
    // no test can rely on one column being put before another.
    for (const auto& [field, value] : values) ASSERT_TRUE(t.fieldPut(field, value)) << field;
    ASSERT_TRUE(peldll::Release(t.table()));
  }
  peldll::TableRegistry tables_;
  testing::DataFolder folder_;
};

TEST_F(QuotesFolder, EveryTableOpensOnItsFirstTagAndPassesTheStructureCheck) {
  QINVOICE qi;
  QDELIVERY qd;
  DELSERVQUOTE dq;
  JOB job;
  JOBITEM ji;
  DELSERVJ dj;
  struct Case {
    peldll::TableObject* table;
    const char* caption;
    int orders;
    const char* field;
    const char* help;
  } cases[] = {
      {&qi, "Qinvoice", 9, "PAY_NO", "Qinvoice_PAY_NO"},
      {&qd, "QDelivery", 2, "USERID", "QDelivery_userid"},
      {&dq, "DelServQuote", 7, "STATSEQ", "DelServQuote_STATSEQ"},
      {&job, "Job", 2, "JOBREF", "Job_JOBREF"},
      {&ji, "JobItem", 6, "SHAPEFILE", "JobItem_SHAPEFILE"},
      {&dj, "DelservJ", 2, "LNOLABEL", "DelservJ_LNOLABEL"},
  };
  // Nothing selects an order before these checks, so order number 1 is the state the constructor
  // leaves. The help context is compared exactly, case included: the column asked for as USERID
  // must give "QDelivery_userid".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ASSERT_TRUE(c.table->isOpen()) << c.table->status().message();
    EXPECT_EQ(c.table->orderCount(), c.orders);
    EXPECT_EQ(c.table->orderNumber(), 1);
    EXPECT_EQ(c.table->label().caption, c.caption);
    EXPECT_EQ(c.table->columnFormat(c.table->fieldPos(c.field)).label.helpContext, c.help);
  }
  // A caption is text of its own and need not follow the column name: JOBREF is shown as "Jobnum".
  EXPECT_EQ(qi.columnFormat(qi.fieldPos("PAY_NO")).label.caption, "Pay No");
  EXPECT_EQ(job.columnFormat(job.fieldPos("JOBREF")).label.caption, "Jobnum");
  EXPECT_TRUE(peldll::CheckTables(tables_, folder_.path()).empty());
}

// Other engines read what ours writes: python3-dbf every column of two
// rows, Perl's index_dump every tag of the compound index.
TEST_F(QuotesFolder, ThePeersReadEveryColumnAndEveryTag) {
  std::string paths;
  for (const peldll::RegisteredTable& r : tables_.all()) {
    const peldll::TableDesc& desc = r.description();
    const std::string path = folder_.path() + peldll::GetcNameRule(desc.file);
    paths += " " + path;
    // The rows are written through the plain xbase::Table, by column position and type, so the
    // loop needs no knowledge of the table classes and takes in new columns of types N, C and D by
    // itself. Columns of other types keep what append gave them.
    xbase::Table t;
    ASSERT_TRUE(t.open(path).ok()) << path;
    for (int i = 1; i <= 2; ++i) {
      ASSERT_TRUE(t.append());
      for (int pos = 1; pos <= t.fieldCount(); ++pos) {
        const xbase::FieldSpec& f = t.field(pos);
        if (f.type == 'N') {
          ASSERT_TRUE(t.fieldPut(pos, Value(i))) << f.name;
        } else if (f.type == 'C') {
          // Row 1 gets "Bravo" and row 2 "alpha", cut to the column's width: a column of three
          // characters holds "Bra" and "alp". Without the cut the text could be longer than a
          // narrow column.
          ASSERT_TRUE(t.fieldPut(pos, Value(std::string(i == 1 ? "Bravo" : "alpha").substr(0, f.length)))) << f.name;
        } else if (f.type == 'D') {
          ASSERT_TRUE(t.fieldPut(pos, Value(Date::FromYmd(2026, 3, i)))) << f.name;
        }
      }
      // The row is committed before its lock is given up, and the && keeps that order.
      ASSERT_TRUE(t.commit().ok() && t.unlock());
    }
    t.close();
    const std::string cdx = glass_testing::CdxBeside(path);
    ASSERT_FALSE(cdx.empty()) << desc.className;
    // The error stream is merged into the output, so a complaint from index_dump appears among the
    // tags and fails the comparison with its text on show.
    std::vector<std::string> peerTags =
        glass_testing::OutputLines(glass_testing::CommandOutput("index_dump --type=char " + cdx + " 2>&1"));
    std::vector<std::string> ourTags;
    for (const peldll::IndexDesc& index : desc.indexes) {
      for (const peldll::OrderDesc& o : index.orders) ourTags.push_back(runtime::Upper(o.tag));
    }
    // Both lists are sorted, so the comparison covers the names and the number of tags but not
    // their order in the file. Our tags are raised to upper case first, to match what the peer
    // prints.
    std::sort(peerTags.begin(), peerTags.end());
    std::sort(ourTags.begin(), ourTags.end());
    EXPECT_EQ(peerTags, ourTags) << desc.className;
  }
  const std::string read = glass_testing::PeerCheck(paths);
  for (const peldll::RegisteredTable& r : tables_.all()) {
    const peldll::TableDesc& desc = r.description();
    std::string names;
    for (const peldll::ColumnDesc& c : desc.columns) names += (names.empty() ? "" : ",") + std::string(c.name);
    // The peer is run once over all the files and must give one line for each: the file name, the
    // column names joined by commas in the order of the description, and the row count, which is 2
    // because the loop above appended two rows.
    EXPECT_NE(read.find(peldll::GetcNameRule(desc.file) + " " + names + " 2\n"), std::string::npos)
        << desc.className << ":\n"
        << read;
  }
}

// The size texts of a quote line, each number aligned in four characters.
TEST_F(QuotesFolder, AQuoteLinesSizeCutSizeAndCostTexts) {
  // A width of 0 drops the " x " part, and a length of 0 leaves a single blank whatever the width.
  // The cut size adds the oversizes: 1000 + 6 by 500 + 6 gives "1006 x  506", while 9998 + 6 =
  // 10004 needs five characters and becomes "****". The cost shown is less the discount in per
  // cent: 55.5 less 10% is 49.95, and a discount of -10 raises 10 to 11.
  struct Case {
    double length, width, olength, owidth, cost, discount;
    const char* size;
    const char* cut;
    double shown;
  } cases[] = {
      {2400, 1200, 0, 0, 55.5, 10, "2400 x 1200", "2400 x 1200", 49.95},
      {600, 450, 0, 0, 55.5, 0, " 600 x  450", " 600 x  450", 55.5},
      {600, 0, 0, 0, 10, 100, " 600", " 600", 0},
      {0, 800, 6, 0, 10, -10, " ", " ", 11},
      {1000, 500, 6, 6, 0, 0, "1000 x  500", "1006 x  506", 0},
      {9998, 0, 6, 0, 0, 0, "9998", "****", 0},
  };
  for (const Case& c : cases) {
    QDITEMLIST lines;
    Add(lines, {{"QORDER", Value(1)},
                {"LENGTH", Value(c.length)},
                {"WIDTH", Value(c.width)},
                {"OLENGTH", Value(c.olength)},
                {"OWIDTH", Value(c.owidth)},
                {"COST", Value(c.cost)},
                {"DISCOUNT", Value(c.discount)}});
    // Rows of the earlier cases stay in the table, all under order 1, so the checks depend on
    // goBottom landing on the row just added.
    ASSERT_TRUE(lines.goBottom());
    EXPECT_EQ(lines.SIZESTRING(), c.size) << c.length << "x" << c.width;
    EXPECT_EQ(lines.SHOWCUTSIZE(), c.cut) << c.length << "x" << c.width;
    EXPECT_DOUBLE_EQ(lines.SHOWCOST(), c.shown) << c.discount;
  }
}

// Types 1 and 5 measure by area: 1200 x 800 / 1,000,000 = 0.96, and a length of 0 gives 0. Type 4
// goes by length: 2345 gives 2.35, rounded to two decimals, but with prodType 1 a length of 6000
// gives 2. Types 0 and 2 count one unit a piece. The area is not rounded like the length, as 1 x 1
// giving 0.000001 shows.
TEST(QuoteLineMeasures, ThePieceByStockType) {
  struct Case {
    double length, width;
    int type, prodType;
    double piece;
  } cases[] = {
      {1200, 800, 1, 0, 0.96}, {1200, 800, 5, 0, 0.96}, {0, 800, 1, 0, 0},    {2345, 0, 4, 0, 2.35},
      {6000, 0, 4, 1, 2},      {1200, 800, 2, 0, 1},    {1200, 800, 0, 0, 1}, {1, 1, 1, 0, 0.000001},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(QuoteVolumePiece(c.length, c.width, c.type, c.prodType), c.piece) << c.type << " " << c.length;
  EXPECT_DOUBLE_EQ(GETPIECEAREA(1000, 500), 0.5);
}

// The list operations on a line with and without its stock and stations.
TEST_F(QuotesFolder, AQuoteLineReadsItsStockAndStations) {
  // Both files have to be on disk before the STOCK and STATION objects below are made.
  folder_.Create(STOCK::Description());
  folder_.Create(STATION::Description());
  STOCK stock;
  Add(stock, {{"PRODUCTREF", Value(12)},
              {"PRODUCT", Value(std::string("CLEAR FLOAT"))},
              {"THICK", Value(6)},
              {"TYPE", Value(1)}});
  STATION station;
  Add(station, {{"STATIONREF", Value(3)}, {"DESCRIPT", Value(std::string("Cutting"))}});
  QDITEMLIST lines;
  Add(lines, {{"QORDER", Value(500)},
              {"PRODUCTREF", Value(12)},
              {"LENGTH", Value(1000)},
              {"WIDTH", Value(500)},
              {"PIECES", Value(3)},
              {"CUTSTAT", Value(3)}});
  // Product 99 has no stock row, so this line shows what the lookups return when they find
  // nothing.
  Add(lines, {{"QORDER", Value(500)}, {"PRODUCTREF", Value(99)}, {"PIECES", Value(2)}});
  ASSERT_TRUE(lines.goTop());
  EXPECT_EQ(lines.STOCKTYPE(), 1);
  // Stock 12 has type 1, so a piece is 1000 x 500 / 1,000,000 = 0.5 and the line's three pieces
  // make 1.5.
  EXPECT_DOUBLE_EQ(lines.VOLUMEPIECE(), 0.5);
  EXPECT_DOUBLE_EQ(lines.VOLUME(), 1.5);
  EXPECT_EQ(lines.STOCKFIELD("PRODUCT").text().substr(0, 11), "CLEAR FLOAT");
  EXPECT_EQ(runtime::Trim(lines.SHOWSTATION("CUTSTAT")), "Cutting");
  // TOUGHSTAT was never filled on this line, and a line without that station reads "Nil" rather
  // than an empty text.
  EXPECT_EQ(lines.SHOWSTATION("TOUGHSTAT"), "Nil");
  EXPECT_EQ(runtime::Trim(lines.STATIONFIELDINT(3, "DESCRIPT").text()), "Cutting");
  EXPECT_EQ(lines.SHOWSTAMPPOSITION(), "");
  EXPECT_EQ(lines.SIZESTRING(), "1000 x  500");
  ASSERT_TRUE(lines.skip(1) && !lines.eof());
  EXPECT_EQ(lines.STOCKTYPE(), 0) << "the stock is gone";
  // With no stock the type reads as 0, which counts one unit a piece, so two pieces give 2
  // although the line has no measures.
  EXPECT_DOUBLE_EQ(lines.VOLUME(), 2) << "one unit a piece";
  EXPECT_DOUBLE_EQ(lines.STOCKFIELD("THICK").number(), 0);
}

// In the first case 120 is 30 short of 150, so ROUNDING is 30, COST 150 and the tax 10% of 150 +
// 20 = 17. In the second the shortfall is 130, but ROUNDING stops at 99.99 while COST still
// reaches 150. A total of 0 is neither raised nor taxed, even with a delivery charge of 20.
TEST_F(QuotesFolder, AQuoteTotalsToItsMinimumChargeWithTaxOnTheDeliveryCharge) {
  struct Case {
    const char* name;
    double total, rate, minimum, delivery;
    bool bypass;
    double rounding, cost, tax;
  } cases[] = {
      {"below the minimum", 120, 10, 150, 20, false, 30, 150, 17},
      {"shortfall capped at the column", 20, 10, 150, 0, false, 99.99, 150, 15},
      {"above the minimum", 200, 10, 150, 0, false, 0, 200, 20},
      {"minimum bypassed", 20, 10, 150, 0, true, 0, 20, 2},
      {"empty quote", 0, 10, 150, 20, false, 0, 0, 0},
      {"no tax", 200, 0, 0, 20, false, 0, 200, 0},
      // A credit is never topped up nor raised to the minimum.
      {"a credit with no minimum", -50, 10, 0, 0, false, 0, -50, -5},
      {"a credit below a minimum", -50, 10, 150, 0, false, 0, -50, -5},
  };
  QINVOICE qi;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // COST starts at 999, a figure no case expects, so a SETBALANCE that failed to write COST
    // would show, above all in the empty quote, where it must become 0.
    Add(qi, {{"COST", Value(999)}, {"DELIVCHG", Value(c.delivery)}, {"INVMINBP", Value(c.bypass)}});
    // Add has released the row, so it is locked again before SETBALANCE writes to it.
    ASSERT_TRUE(peldll::LockRow(qi.table()));
    qi.SETBALANCE(c.total, c.rate, c.minimum);
    EXPECT_DOUBLE_EQ(qi.fieldGet("ROUNDING").number(), c.rounding);
    EXPECT_DOUBLE_EQ(qi.fieldGet("COST").number(), c.cost);
    EXPECT_DOUBLE_EQ(qi.fieldGet("STAX").number(), c.tax);
    EXPECT_DOUBLE_EQ(qi.DEBITNETT(), c.cost + c.delivery);
    // For the first case the net is 150 + 20 = 170 and the gross 150 + 17 + 20 = 187: the delivery
    // charge is added beside COST, not stored within it.
    EXPECT_DOUBLE_EQ(qi.DEBITGROSS(), c.cost + c.tax + c.delivery);
    ASSERT_TRUE(peldll::Release(qi.table()));
  }
  // BALANCE alone on an empty quote leaves COST and clears the tax.
  ASSERT_TRUE(peldll::LockRow(qi.table()));
  ASSERT_TRUE(qi.fieldPut("COST", Value(42)) && qi.fieldPut("STAX", Value(4.2)));
  qi.BALANCE(0, 10, 150);
  EXPECT_DOUBLE_EQ(qi.fieldGet("COST").number(), 42);
  EXPECT_DOUBLE_EQ(qi.fieldGet("STAX").number(), 0);
  ASSERT_TRUE(peldll::Release(qi.table()));
}

TEST_F(QuotesFolder, TheNewestQuoteAndContractComeFirst) {
  {
    QINVOICE qi;
    for (int q : {7, 31, 12}) Add(qi, {{"QORDER", Value(q)}, {"CLIENTREF", Value(5)}});
    JOB job;
    Add(job, {{"JOBREF", Value(3)}, {"CLIENTREF", Value(5)}});
    Add(job, {{"JOBREF", Value(9)}, {"CLIENTREF", Value(5)}});
    Add(job, {{"JOBREF", Value(4)}, {"CLIENTREF", Value(6)}});
  }
  // The rows were added by objects that are gone by now. These are opened afresh and read without
  // goTop, so the check covers the row that opening alone lands on: 31 out of 7, 31 and 12.
  QINVOICE qi;
  EXPECT_EQ(qi.fieldGet("QORDER").number(), 31);
  JOB job;  // "clientref": the highest client, then its highest contract
  EXPECT_EQ(job.fieldGet("JOBREF").number(), 4);
  ASSERT_TRUE(job.skip(1));
  EXPECT_EQ(job.fieldGet("JOBREF").number(), 9);
  // This view orders by contract number alone, so 9 comes first here although JOB starts with
  // contract 4 of client 6. The seek by 3 shows that its key is the contract number.
  JOBLOOKUP lookup;
  ASSERT_TRUE(lookup.goTop());
  EXPECT_EQ(lookup.fieldGet("JOBREF").number(), 9);
  ASSERT_TRUE(lookup.seek(Value(3)));
  EXPECT_EQ(lookup.fieldGet("CLIENTREF").number(), 5);
}

// An item's services are found by its reference as eight characters and
// come in station order; an item whose reference starts the same is apart.
TEST_F(QuotesFolder, AnItemsServicesComeInStationOrder) {
  // As eight characters 1234 is "    1234" and 12345 is "   12345", so neither key begins with the
  // other. 99999999 fills the width, while 9999999 keeps one leading blank.
  struct Case {
    const char* name;
    double item, other;
  } cases[] = {{"quote line", 1234, 12345}, {"eight digits", 99999999, 9999999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DELSERVQUOTE dq;
    DELSERVJ dj;
    peldll::dbServerData* services[] = {&dq, &dj};
    for (peldll::dbServerData* s : services) {
      Add(*s, {{"DELREF", Value(c.item)}, {"STATSEQ", Value(20)}, {"STATIONREF", Value(3)}});
      // The other item has the lowest station sequence and is added between the two rows of the
      // item, so it would turn up in the list if the order went by sequence before reference.
      Add(*s, {{"DELREF", Value(c.other)}, {"STATSEQ", Value(1)}});
      Add(*s, {{"DELREF", Value(c.item)}, {"STATSEQ", Value(5)}});
      ASSERT_TRUE(s->seek(Value(runtime::Str(c.item, 8))));
      std::vector<double> seqs;
      // Rows of one item lie together in this order, so the walk ends at the first row of another
      // item or at the end of the table. The rows went in as 20 then 5 and must come out as 5, 20.
      for (; !s->eof() && s->fieldGet("DELREF").number() == c.item; (void)s->skip(1)) {
        seqs.push_back(s->fieldGet("STATSEQ").number());
      }
      EXPECT_EQ(seqs, (std::vector<double>{5, 20}));
      // Only the row with a station is in "DELSTAT".
      ASSERT_TRUE(s->setOrder("DELSTAT"));
      int n = 0;
      // Rows of the earlier case are still in the table, so the count takes just those of the
      // current item. Of its two rows, the one with sequence 20 was given a STATIONREF.
      for (bool on = s->goTop(); on && !s->eof(); on = s->skip(1)) n += s->fieldGet("DELREF").number() == c.item;
      EXPECT_EQ(n, 1);
      (void)s->setOrder("DELSERV");
    }
  }
}

}  // namespace
}  // namespace didodevo
