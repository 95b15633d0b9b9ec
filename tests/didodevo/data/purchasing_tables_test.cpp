// The purchasing tables made from their descriptions: the fee, tax and
// total arithmetic of purchase orders and lines, the lines' display values
// through their related stock item and container, the tags that select the
// lines on order, the services of a line, and the supplier and container
// look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "didodevo/data/purchasing/add_tables.h"
#include "didodevo/data/purchasing/container.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/tables/file_name.h"
#include "peldll/tables/row_lock.h"
#include "helpers/pel3dll/weight.h"
#include "peldll/tables/table_check.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/support/peer_readers.h"

namespace didodevo {
namespace purchasing_tables_test {

using runtime::Date;
using runtime::Value;

// Gives each test a data folder holding every purchasing table and the five others that the tests
// look things up in. The files must exist before a table object is made, because the object opens
// its file on construction.
class PurchasingFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    peldll::TableRegistry tables;
    didodevo::purchasing::AddTables(tables);
    for (const peldll::RegisteredTable& t : tables.all()) Create(t.description());
    Create(STOCK::Description());
    Create(SERVICE::Description());
    Create(GLASS::Description());
    Create(peldll::Supplier::Description());
    Create(peldll::Tables::Description());
    // The payment terms are kept once read, so a list from another test's folder would still be
    // there. Forgetting them both before and after a test keeps the tests independent of their
    // order.
    ForgetPaymentTerms();
  }
  void TearDown() override { ForgetPaymentTerms(); }
  void Create(const peldll::TableDesc& desc) {
    xbase::TableSpec spec = desc.Spec();
    spec.file = peldll::GetcNameRule(spec.file);
    folder_.Create(spec);
  }
  // Appends one row, fills it and releases its lock. The row stays current, so a test that goes on
  // to change it must call LockRow first. A failed ASSERT here returns from Add alone, and the
  // calling test runs on.
  template <class T>
  static void Add(T& t, const std::map<std::string, Value>& values) {
    ASSERT_TRUE(peldll::AppendRow(t.table()));
    for (const auto& [field, value] : values) ASSERT_TRUE(t.fieldPut(field, value)) << field;
    ASSERT_TRUE(peldll::Release(t.table()));
  }
  testing::DataFolder folder_;
};

TEST_F(PurchasingFolder, EveryTableOpensOnItsFirstTagAndPassesTheStructureCheck) {
  // File name and number of tags, in the order of the tables array below, since the loop pairs the
  // two by index.
  const std::vector<std::pair<std::string, int>> expected = {
      {"PURCHASE.dbf", 7}, {"CONTAIN.dbf", 7}, {"items.dbf", 13}, {"DELSERVP.dbf", 2}};
  PURCHASEORDER po;
  CONTAINER ct;
  PITEMS pi;
  DELSERVPO ds;
  peldll::TableObject* tables[] = {&po, &ct, &pi, &ds};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].first);
    ASSERT_TRUE(tables[i]->isOpen()) << tables[i]->status().message();
    EXPECT_EQ(tables[i]->orderCount(), expected[i].second);
    EXPECT_EQ(tables[i]->orderNumber(), 1);
  }
  peldll::TableRegistry registry;
  didodevo::purchasing::AddTables(registry);
  EXPECT_TRUE(peldll::CheckTables(registry, folder_.path()).empty());
  EXPECT_EQ(po.label().caption, "PurchaseOrder");
  EXPECT_EQ(pi.label().caption, "PItems");
  EXPECT_EQ(pi.columnFormat(pi.fieldPos("UNIT")).label.helpContext, "PItems_unit");
  EXPECT_EQ(po.columnFormat(po.fieldPos("PAY_NO")).label.caption, "Pay No");
}

// Other engines read what ours writes: python3-dbf every column of two
// rows, Perl's index_dump every tag of the compound index.
TEST_F(PurchasingFolder, ThePeersReadEveryColumnAndEveryTag) {
  peldll::TableRegistry tables;
  didodevo::purchasing::AddTables(tables);
  std::string paths;
  for (const peldll::RegisteredTable& r : tables.all()) {
    const peldll::TableDesc& desc = r.description();
    const std::string path = folder_.path() + peldll::GetcNameRule(desc.file);
    paths += " " + path;
    xbase::Table t;
    ASSERT_TRUE(t.open(path).ok()) << path;
    // Row 1 gets "Bravo", 1 and 1 March, row 2 "alpha", 2 and 2 March, so the texts also differ in
    // letter case. Fields of other types keep what append gave them.
    for (int i = 1; i <= 2; ++i) {
      ASSERT_TRUE(t.append());
      for (int pos = 1; pos <= t.fieldCount(); ++pos) {
        const xbase::FieldSpec& f = t.field(pos);
        if (f.type == 'N') {
          ASSERT_TRUE(t.fieldPut(pos, Value(i))) << f.name;
        }
        if (f.type == 'C') {
          ASSERT_TRUE(t.fieldPut(pos, Value(std::string(i == 1 ? "Bravo" : "alpha")))) << f.name;
        }
        if (f.type == 'D') {
          ASSERT_TRUE(t.fieldPut(pos, Value(Date::FromYmd(2026, 3, i)))) << f.name;
        }
      }
      ASSERT_TRUE(t.commit().ok() && t.unlock());
    }
    // The peers open the files themselves, so ours has to be written out and closed first.
    t.close();
    const std::string cdx = glass_testing::CdxBeside(path);
    ASSERT_FALSE(cdx.empty()) << desc.className;
    // Error output is joined to the listing, so the message of a failed run shows up in the
    // comparison instead of getting lost.
    std::vector<std::string> peerTags =
        glass_testing::OutputLines(glass_testing::CommandOutput("index_dump --type=char " + cdx + " 2>&1"));
    std::vector<std::string> ourTags;
    for (const peldll::IndexDesc& index : desc.indexes) {
      for (const peldll::OrderDesc& o : index.orders) ourTags.push_back(runtime::Upper(o.tag));
    }
    std::sort(peerTags.begin(), peerTags.end());
    std::sort(ourTags.begin(), ourTags.end());
    EXPECT_EQ(peerTags, ourTags) << desc.className;
  }
  const std::string read = glass_testing::PeerCheck(paths);
  for (const peldll::RegisteredTable& r : tables.all()) {
    const peldll::TableDesc& desc = r.description();
    std::string names;
    for (const peldll::ColumnDesc& c : desc.columns) names += (names.empty() ? "" : ",") + std::string(c.name);
    // Expects one line for each table: its file name, its column names joined by commas, and the
    // row count 2.
    EXPECT_NE(read.find(peldll::GetcNameRule(desc.file) + " " + names + " 2\n"), std::string::npos)
        << desc.className << ":\n"
        << read;
  }
}

TEST(PurchaseOrderFees, TheTaxOnTheFeesAndTheLineShare) {
  // The exclusive flag means that the tax comes on top: 10 % of 200 is 20. Otherwise the fees
  // already contain it, and 200 - 200 / 1.1 is about 18.18.
  struct Case {
    const char* name;
    double nett, rate;
    bool exclusive;
    double tax;
  } cases[] = {
      {"no fees, any flag", 0, 10, true, 0},      {"no fees, inclusive", 0, 10, false, 0},
      {"200 exclusive at 10", 200, 10, true, 20}, {"200 inclusive at 10", 200, 10, false, 200 - 200 / 1.1},
      {"rate 0 exclusive", 200, 0, true, 0},      {"rate 0 inclusive", 200, 0, false, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(PurchaseFeeTax(c.nett, c.rate, c.exclusive), c.tax) << c.name;

  // A line bears the fees in proportion to its part of the order's credit: 250 / 1000 * 220 is 55.
  // A line or a credit of zero or less bears none, so there is no division by 0.
  struct Share {
    double line, credit, fees, share;
  } shares[] = {{0, 1000, 220, 0}, {-5, 1000, 220, 0},     {100, 0, 220, 0},
                {100, -1, 220, 0}, {1000, 1000, 220, 220}, {250, 1000, 220, 55}};
  for (const Share& s : shares) {
    EXPECT_DOUBLE_EQ(PurchaseFeeShare(s.line, s.credit, s.fees), s.share) << s.line << " of " << s.credit;
  }
}

TEST_F(PurchasingFolder, AnOrderTotalsItsItemsAndItsFeesWithTheStoredFeeTax) {
  PURCHASEORDER po;
  Add(po, {{"PREFNUM", Value(1)}, {"CARTAGE", Value(100)}, {"DUTY", Value(100)}, {"GSTFLAG", Value(true)}});
  ASSERT_TRUE(peldll::LockRow(po.table()));
  ASSERT_TRUE(po.FEESGSTSET(10));
  EXPECT_DOUBLE_EQ(po.fieldGet("GSTPO").number(), 20);
  EXPECT_DOUBLE_EQ(po.FEES(), 220);
  // The three arguments replace CREDIT, GST and DEBIT. BAL is their sum, 1150, while TOTAL leaves
  // DEBIT out and takes the fees in: 1000 + 100 + 220.
  ASSERT_TRUE(po.BALANCEPO(1000, 100, 50));
  EXPECT_DOUBLE_EQ(po.fieldGet("CREDIT").number(), 1000);
  EXPECT_DOUBLE_EQ(po.fieldGet("GST").number(), 100);
  EXPECT_DOUBLE_EQ(po.fieldGet("DEBIT").number(), 50);
  EXPECT_DOUBLE_EQ(po.fieldGet("BAL").number(), 1150);
  EXPECT_DOUBLE_EQ(po.fieldGet("TOTAL").number(), 1320);
  EXPECT_DOUBLE_EQ(po.FEESPERCENTAGE(1000), 220);

  // A fee changed before FEESGSTSET: the total keeps the old fee tax.
  ASSERT_TRUE(po.fieldPut("CARTAGE", Value(300)));
  // SETTOTAL reads the stored GSTPO and does not work it out again, so whoever changes a fee has
  // to call FEESGSTSET first to get the new tax into the total.
  ASSERT_TRUE(po.SETTOTAL());
  EXPECT_DOUBLE_EQ(po.fieldGet("TOTAL").number(), 1100 + 400 + 20);
  // Inclusive fees: the tax inside them, stored at two decimals.
  ASSERT_TRUE(po.fieldPut("GSTFLAG", Value(false)) && po.fieldPut("CARTAGE", Value(100)));
  ASSERT_TRUE(po.FEESGSTSET(10));
  EXPECT_DOUBLE_EQ(po.fieldGet("GSTPO").number(), 18.18);

  // BALANCE accumulates and leaves DEBIT and TOTAL.
  const double total = po.fieldGet("TOTAL").number();
  // The arguments are added to CREDIT and GST, and BAL becomes 1010 + 101, without the DEBIT of 50
  // that BALANCEPO counts in.
  ASSERT_TRUE(po.BALANCE(10, 1));
  EXPECT_DOUBLE_EQ(po.fieldGet("CREDIT").number(), 1010);
  EXPECT_DOUBLE_EQ(po.fieldGet("GST").number(), 101);
  EXPECT_DOUBLE_EQ(po.fieldGet("BAL").number(), 1111);
  EXPECT_DOUBLE_EQ(po.fieldGet("DEBIT").number(), 50);
  EXPECT_DOUBLE_EQ(po.fieldGet("TOTAL").number(), total);
  ASSERT_TRUE(peldll::Release(po.table()));
}

TEST_F(PurchasingFolder, ThePOSupplierFollowsTheOrdersSupplier) {
  peldll::Supplier s;
  Add(s, {{"SREFNUM", Value(7)},
          {"SUPPNAME", Value(std::string("Pilkington"))},
          {"USEOPC", Value(true)},
          {"ORDERPC", Value(12.5)}});
  // The orders are written through PURCHASEORDER and read back through POSUPPLIER, which works on
  // the same rows. Order 2 names supplier 8, which does not exist, so its flag and percentage come
  // back as false and 0.
  PURCHASEORDER plain;
  Add(plain, {{"PREFNUM", Value(1)}, {"SREFNUM", Value(7)}});
  Add(plain, {{"PREFNUM", Value(2)}, {"SREFNUM", Value(8)}});
  POSUPPLIER po;
  ASSERT_TRUE(po.setOrder("PPREFNUM"));
  ASSERT_TRUE(po.seek(Value(1)));
  EXPECT_TRUE(po.USEPC());
  EXPECT_DOUBLE_EQ(po.PC(), 12.5);
  ASSERT_TRUE(po.seek(Value(2)));
  EXPECT_FALSE(po.USEPC());
  EXPECT_DOUBLE_EQ(po.PC(), 0);
}

TEST(PurchaseLines, BalanceSizeAndUnitTexts) {
  // The tax is taken on credit and services together: 10 % of 0 + 50 is 5, total 55. Services may
  // be negative and cancel the credit, which leaves no tax.
  struct Money {
    double credit, services, rate, tax, total;
  } money[] = {{100, 0, 12.5, 12.5, 112.5}, {10, -10, 12.5, 0, 0}, {100, 20, 0, 0, 120}, {0, 50, 10, 5, 55}};
  for (const Money& m : money) {
    const PurchaseLineMoney got = PurchaseLineBalance(m.credit, m.services, m.rate);
    EXPECT_DOUBLE_EQ(got.tax, m.tax) << m.credit << "+" << m.services << " at " << m.rate;
    EXPECT_DOUBLE_EQ(got.total, m.total) << m.credit << "+" << m.services << " at " << m.rate;
  }
  // No length gives a single blank even with a width, and a length alone stands without the x.
  // Each measure is right-aligned in four places, hence the blank before 450.
  struct Size {
    double length, width;
    const char* text;
  } sizes[] = {{0, 800, " "}, {1200, 0, "1200"}, {1200, 800, "1200 x  800"}, {450, 450, " 450 x  450"}};
  for (const Size& s : sizes) EXPECT_EQ(PurchaseLineSize(s.length, s.width), s.text) << s.length << "x" << s.width;
  const std::pair<double, const char*> units[] = {{0, ""}, {1, "Sheets"}, {3, "Lengths"}, {4, "Kilos"}, {5, ""}};
  for (const auto& [unit, text] : units) EXPECT_EQ(PurchaseLineUnit(unit), text) << unit;
}

TEST_F(PurchasingFolder, ALineStoresItsMoneyAtTwoDecimals) {
  PITEMS pi;
  Add(pi, {{"PREFNUM", Value(1)}, {"GSTRATE", Value(12.5)}});
  ASSERT_TRUE(peldll::LockRow(pi.table()));
  // The rate comes from the row's own GSTRATE. 12.5 % of 100.333 is 12.541625, stored as 12.54,
  // and the total of 112.874625 is stored as 112.87.
  ASSERT_TRUE(pi.BALANCE(100.333, 0));
  EXPECT_DOUBLE_EQ(pi.fieldGet("CREDIT").number(), 100.33);
  EXPECT_DOUBLE_EQ(pi.fieldGet("GSTCR").number(), 12.54);
  EXPECT_DOUBLE_EQ(pi.fieldGet("ITOTAL").number(), 112.87);
  EXPECT_DOUBLE_EQ(pi.fieldGet("SERVICES").number(), 0);
  ASSERT_TRUE(peldll::Release(pi.table()));
}

TEST_F(PurchasingFolder, ALineReadsItsStockItemAndContainer) {
  {
    STOCK s;
    Add(s, {{"PRODUCTREF", Value(10)},
            {"PRODUCT", Value(std::string("Clear Float"))},
            {"TYPE", Value(1)},
            {"THICK", Value(6)},
            {"PILKS", Value(std::string(" CF6 "))},
            {"CORVANREF", Value(77)}});
    Add(s,
        {{"PRODUCTREF", Value(11)}, {"PRODUCT", Value(std::string("Grey"))}, {"TYPE", Value(1)}, {"THICK", Value(10)}});
    CONTAINER c;
    Add(c, {{"CONTAINREF", Value(3)}, {"NUMBER", Value(std::string("MSKU123"))}});
    GLASS g;
    // These are the upper limits of the thickness bands. A thickness equal to a limit belongs to
    // that limit's band, and one above 9.5 is in band 5.
    Add(g, {{"SWID1", Value(4)}, {"SWID2", Value(6)}, {"SWID3", Value(8)}, {"SWID4", Value(9.5)}});
    PITEMS p;
    Add(p, {{"PREFNUM", Value(1)},
            {"PRODUCTREF", Value(10)},
            {"CONTAINREF", Value(3)},
            {"QUANT", Value(10)},
            {"LENGTH", Value(2440)},
            {"WIDTH", Value(1830)}});
    Add(p, {{"PREFNUM", Value(2)},
            {"PRODUCTREF", Value(99)},
            {"QUANT", Value(1)},
            {"LENGTH", Value(1000)},
            {"WIDTH", Value(1000)}});
    Add(p, {{"PREFNUM", Value(3)}});
    Add(p, {{"PREFNUM", Value(4)}, {"PRODUCTREF", Value(11)}});
  }
  GLASS settings;
  PITEMSLIST lines;
  ASSERT_TRUE(lines.setOrder("IPREFNUM"));

  ASSERT_TRUE(lines.seek(Value(1)));
  EXPECT_EQ(lines.SHOWSTOCK(), "6.00mm Clear Float");
  EXPECT_EQ(lines.SHOWCONTAINER(), "MSKU123             ");
  EXPECT_EQ(lines.STOCKTHICKGET(settings), "2");  // equal to SWID2
  EXPECT_EQ(lines.CORVANREF(), 77);
  EXPECT_EQ(lines.SUPPLIERCODE(), "CF6");
  EXPECT_DOUBLE_EQ(lines.STOCKTHICK(), 6);
  // Ten pieces of 2.44 m by 1.83 m make 44.652 square metres, rounded to 44.65 before the weight
  // is worked out for 6 mm.
  EXPECT_DOUBLE_EQ(lines.SHOWWEIGHT(), pel3dll::WeightCalc(44.65, 6));

  ASSERT_TRUE(lines.seek(Value(2)));  // a product that is not in the stock
  // A reference that finds no stock row shows n/a and counts as thickness 0, which falls in band
  // 1. A line without a reference, as the third one, shows an empty name and a blank band instead.
  EXPECT_EQ(lines.SHOWSTOCK(), "n/a");
  EXPECT_DOUBLE_EQ(lines.SHOWWEIGHT(), 0);
  EXPECT_EQ(lines.CORVANREF(), 0);
  EXPECT_DOUBLE_EQ(lines.STOCKTHICK(), 0);
  EXPECT_EQ(lines.SUPPLIERCODE(), "");
  EXPECT_EQ(lines.STOCKTHICKGET(settings), "1");
  EXPECT_EQ(lines.SHOWCONTAINER(), "");

  ASSERT_TRUE(lines.seek(Value(3)));  // no product
  EXPECT_EQ(lines.SHOWSTOCK(), "");
  EXPECT_EQ(lines.STOCKTHICKGET(settings), " ");

  ASSERT_TRUE(lines.seek(Value(4)));  // above SWID4
  EXPECT_EQ(lines.STOCKTHICKGET(settings), "5");
}

// The record numbers of a tag in key order.
std::vector<uint32_t> Walk(peldll::TableObject& t, const char* tag) {
  std::vector<uint32_t> recnos;
  EXPECT_TRUE(t.setOrder(tag)) << tag;
  for (bool on = t.goTop(); on && !t.eof(); on = t.skip(1)) recnos.push_back(t.recNo());
  return recnos;
}

TEST_F(PurchasingFolder, TheOnOrderTagsHoldOnlyLinesNotReceived) {
  PITEMS p;
  const Date received = Date::FromYmd(2026, 3, 1);
  Add(p, {{"PRODUCTREF", Value(5)}, {"ITEMCODE", Value(100)}, {"ETA", Value(Date::FromYmd(2026, 2, 1))}});  // 1
  Add(p, {{"PRODUCTREF", Value(5)}, {"ITEMCODE", Value(100)}, {"ETA", Value(Date::FromYmd(2026, 2, 9))}});  // 2
  Add(p, {{"PRODUCTREF", Value(5)}, {"ITEMCODE", Value(100)}, {"RECDATE", Value(received)}});               // 3
  Add(p, {{"PRODUCTREF", Value(4)}, {"ITEMCODE", Value(0)}, {"ETA", Value(Date::FromYmd(2026, 2, 5))}});    // 4
  Add(p, {{"PRODUCTREF", Value(0)}, {"ITEMCODE", Value(90)}});                                              // 5
  Add(p, {{"PRODUCTREF", Value(5)}, {"RECDATE", Value(Date::FromYmd(2026, 3, 2))}});                        // 6
  // Within product 5 the later ETA comes first: 9 February (2) before 1 February (1). Record 5 has
  // no product, and 3 and 6 have a RECDATE, so none of them is held.
  EXPECT_EQ(Walk(p, "stockonorder"), (std::vector<uint32_t>{2, 1, 4}));  // descending: product 5 first
  // The counterpart of the tag above: just the lines with a RECDATE, the latest first.
  EXPECT_EQ(Walk(p, "stockreceived"), (std::vector<uint32_t>{6, 3}));
  EXPECT_EQ(Walk(p, "itemcode"), (std::vector<uint32_t>{5, 1, 2}));
  EXPECT_EQ(Walk(p, "IGOO"), (std::vector<uint32_t>{5, 4, 1, 2}));
}

TEST_F(PurchasingFolder, ALinesServicesComeByItsEightDigitReferenceAndTheCopyDropsWhatThisTableLacks) {
  {
    SERVICE s;
    Add(s, {{"SERVICEREF", Value(4)}, {"CORVANREF", Value(40)}});
    DELSERVPO d;
    Add(d, {{"DELREF", Value(12345678)}, {"STATSEQ", Value(2)}, {"SERVICEREF", Value(4)}});
    Add(d, {{"DELREF", Value(12345679)}, {"STATSEQ", Value(1)}});
    Add(d, {{"DELREF", Value(12345678)}, {"STATSEQ", Value(1)}, {"SERVICEREF", Value(9)}});
  }
  DELSERVPOSERV d;
  ASSERT_TRUE(d.setOrder("DELSERV"));
  // The key is text with the reference right-aligned in eight places, so a number has to go
  // through Str to match. 12345679 differs in the last digit alone and shows that all eight count.
  ASSERT_TRUE(d.seek(Value(runtime::Str(12345678, 8))));
  std::vector<std::pair<double, int>> seen;
  // The tag runs on into other references, so the loop has to stop by itself when DELREF changes.
  // STATSEQ orders the rows of one reference, which is why the row added last comes first.
  for (; !d.eof() && d.fieldGet("DELREF").number() == 12345678; (void)d.skip(1)) {
    seen.push_back({d.fieldGet("STATSEQ").number(), d.CORVANREF()});
  }
  EXPECT_EQ(seen, (std::vector<std::pair<double, int>>{{1, 0}, {2, 40}}));  // service 9 is missing

  // An order item's service copied onto a line.
  xbase::Table item;
  xbase::TableSpec spec{"DELSERV.DBF",
                        {{"DELREF", 'N', 10, 0},
                         {"SERVICEREF", 'N', 4, 0},
                         {"COST", 'N', 12, 2},
                         {"UNITS", 'N', 12, 4},
                         {"SSREQ", 'N', 4, 0},
                         {"LNOLABEL", 'L', 1, 0}},
                        {}};
  folder_.Create(spec);
  // A local class cannot have static data members, so the description sits inside a static
  // function and is built at the first call.
  struct ItemService : peldll::dbServerData {
    ItemService() : dbServerData(Desc()) { Init(); }
    static const peldll::TableDesc& Desc() {
      static const peldll::TableDesc desc{"ItemService", "DELSERV.DBF", peldll::Folder::Data, true, 0, {}, {}};
      return desc;
    }
  } source;
  ASSERT_TRUE(source.isOpen()) << source.status().message();
  Add(source, {{"DELREF", Value(55)},
               {"SERVICEREF", Value(4)},
               {"COST", Value(12.5)},
               {"UNITS", Value(1.25)},
               {"SSREQ", Value(3)},
               {"LNOLABEL", Value(true)}});
  // CopyItemService fills the current row, so one is appended first. DELREF becomes the 900 passed
  // in and not the 55 of the source, LPRINT, which the source lacks, stays false, and SSREQ has no
  // column here to go to.
  ASSERT_TRUE(peldll::AppendRow(d.table()));
  d.CopyItemService(source, 900);
  EXPECT_DOUBLE_EQ(d.fieldGet("DELREF").number(), 900);
  EXPECT_DOUBLE_EQ(d.fieldGet("SERVICEREF").number(), 4);
  EXPECT_DOUBLE_EQ(d.fieldGet("COST").number(), 12.5);
  EXPECT_DOUBLE_EQ(d.fieldGet("UNITS").number(), 1.25);
  EXPECT_TRUE(d.fieldGet("LNOLABEL").logic());
  EXPECT_FALSE(d.fieldGet("LPRINT").logic());
  EXPECT_EQ(d.fieldPos("SSREQ"), 0);
  ASSERT_TRUE(peldll::Release(d.table()));
}

// Stores one code list as a row: the texts go to A1, A2 and so on, and ELEMENTS holds how many
// there are. The slot is raised before it is used, so numbering starts at 1.
void AddCodeList(const char* title, std::initializer_list<const char*> texts) {
  peldll::Tables t;
  ASSERT_TRUE(t.isOpen()) << t.status().message();
  ASSERT_TRUE(peldll::AppendRow(t.table()));
  ASSERT_TRUE(t.fieldPut("TITLE", Value(std::string(title))));
  int slot = 0;
  for (const char* text : texts) ASSERT_TRUE(t.fieldPut("A" + std::to_string(++slot), Value(std::string(text))));
  ASSERT_TRUE(t.fieldPut("ELEMENTS", Value(slot)));
  ASSERT_TRUE(peldll::Release(t.table()));
}

TEST_F(PurchasingFolder, SuppliersByNumberAndNameContainersByReferenceAndTheTermsText) {
  {
    peldll::Supplier s;
    // The suppliers are added out of order, 20, 10, 30, so the first by number is neither the
    // first added nor the first by name.
    Add(s, {{"SREFNUM", Value(20)}, {"SUPPNAME", Value(std::string("Viridian  "))}, {"TERMS", Value(2)}});
    Add(s, {{"SREFNUM", Value(10)}, {"SUPPNAME", Value(std::string("Pilkington"))}, {"TERMS", Value(0)}});
    Add(s, {{"SREFNUM", Value(30)}, {"SUPPNAME", Value(std::string("Asahi"))}, {"TERMS", Value(9)}});
    CONTAINER c;
    Add(c, {{"CONTAINREF", Value(3)}, {"NUMBER", Value(std::string("MSKU1"))}});
  }
  AddCodeList("PAYMENT TERMS", {"30 Days  ", "C.O.D.  "});

  SUPPLIERLOOKUP first;
  EXPECT_EQ(first.SEEKSUPPLIER(Value()), "Pilkington");  // the first by number, no seek
  EXPECT_EQ(first.SEEKSUPPLIER(Value(20)), "Viridian");
  EXPECT_EQ(first.SEEKSUPPLIER(Value(99)), "n/a");
  EXPECT_EQ(first.SEEKSUPPLIER(Value()), "");  // past the end after the failed seek
  SUPPLIERLOOKUP on(Value(30));
  EXPECT_EQ(runtime::AllTrim(on.fieldGet("SUPPNAME").text()), "Asahi");

  SUPPLIERBYNAME byName;
  std::vector<std::string> terms;
  // The walk needs no goTop, since the object opens on the first row of its order. TERMS counts
  // from 1 into the list, so 2 is "C.O.D." with its blanks trimmed, while 0 and 9 lie outside the
  // two entries and give an empty text.
  for (; !byName.eof(); (void)byName.skip(1)) terms.push_back(SHOWTERMS(byName));
  EXPECT_EQ(terms, (std::vector<std::string>{"", "", "C.O.D."}));  // Asahi 9, Pilkington 0, Viridian 2

  // The list is read once: a change to the code table shows after a restart.
  const runtime::Array* kept = &APAYMENTTERMS();
  AddCodeList("CURRENCY TYPES", {"AUD"});
  EXPECT_EQ(&APAYMENTTERMS(), kept);
  EXPECT_EQ(APAYMENTTERMS().size(), 2u);

  CONTAINERLOOKUP containers;
  // A container that is found keeps the field's trailing blanks, and one that is not gives a
  // single blank, where SEEKSUPPLIER gives a trimmed name or n/a.
  EXPECT_EQ(containers.SEEKREF(Value(3)), "MSKU1               ");
  EXPECT_EQ(containers.SEEKREF(Value(4)), " ");
}

}  // namespace purchasing_tables_test
}  // namespace didodevo
