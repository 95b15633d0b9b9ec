// The stock tables made from their descriptions: the engine's structure
// check passes, python3-dbf reads every column and Perl's index_dump lists
// every tag with its keys in our order; then the views of the stock table,
// the display text, the size texts, the stock-level balance rule and the
// numbers of new items and sizes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/settings_record.h"
#include "didodevo/data/stock/add_tables.h"
#include "didodevo/data/stock/cli_stock.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_numbers.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/file_name.h"
#include "peldll/tables/table_check.h"
#include "peldll/tables/tables.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/support/peer_readers.h"

namespace didodevo {
namespace {

using glass_testing::CommandOutput;
using glass_testing::OutputLines;

namespace fs = std::filesystem;
using runtime::Date;
using runtime::Value;

// Built by value on each call, so the fixture and the peer test get their own registry with the
// same content. A table registered in stock::AddTables is created by SetUp and compared by the
// peer test without a change here.
peldll::TableRegistry StockTables() {
  peldll::TableRegistry r;
  stock::AddTables(r);
  return r;
}

// Fixture of most tests below. The table files exist, with no rows added, before a test body runs,
// and the tests rely on that: they address rows by record number in the order they were added, and
// compare whole record counts.
class StockFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const peldll::TableRegistry tables = StockTables();
    for (const peldll::RegisteredTable& t : tables.all()) Create(t.description());
    Create(peldll::Tables::Description());
  }
  // Puts the file name of the description through GetcNameRule before the table is made. The peer
  // test builds its paths with the same rule, so a name made differently here would not be found
  // there. Tests call it for a further table too, as the counter test does for GCP.
  void Create(const peldll::TableDesc& desc) {
    xbase::TableSpec spec = desc.Spec();
    spec.file = peldll::GetcNameRule(spec.file);
    folder_.Create(spec);
  }
  // A row appended with values by column name, checked.
  template <class T>
  static void Add(T& t, const std::map<std::string, Value>& values) {
    // An ASSERT_ failure returns from this helper only, not from the test that called it, so a
    // test goes on with the row missing or half filled. The first failure reported is then the one
    // to read.
    ASSERT_TRUE(t.table().append());
    for (const auto& [field, value] : values) ASSERT_TRUE(t.fieldPut(field, value)) << field;
    ASSERT_TRUE(t.table().commit().ok());
    // The appended row is still locked at this point. Left so, it would refuse another table
    // object that has to write the row, which is how the tests of held rows bring about a refusal
    // on purpose.
    ASSERT_TRUE(t.table().unlock());
  }
  testing::DataFolder folder_;
};

// The engine's walk of a tag: record numbers in key order.
std::vector<std::string> OurWalk(xbase::Table& t, const std::string& tag) {
  std::vector<std::string> recnos;
  // EXPECT_ and not ASSERT_, because the ASSERT_ macros return no value and do not compile in a
  // function that returns a vector. A missing tag is recorded as a failure and the walk still
  // runs.
  EXPECT_TRUE(t.setOrder(tag)) << tag;
  // Both the result of the move and eof() are tested, so an empty tag gives an empty list and a
  // move that fails ends the loop instead of repeating a record.
  for (bool on = t.goTop(); on && !t.eof(); on = t.skip(1)) recnos.push_back(std::to_string(t.recNo()));
  return recnos;
}

// Takes one table at a time: fill it, compare its tag names with index_dump's, then compare the
// keys of each tag in order. The column check comes after the loop, in one run over the collected
// paths, when the tables are filled and closed.
TEST_F(StockFolder, EveryTableIsSoundAndReadByThePeersInOurOrder) {
  const peldll::TableRegistry tables = StockTables();
  // Runs on the tables as created, before rows go in. ADD_FAILURE does not stop the test, so each
  // status returned is reported and the peers are still asked.
  for (const xbase::Status& s : peldll::CheckTables(tables, folder_.path())) ADD_FAILURE() << s.message();

  std::string paths;
  for (const peldll::RegisteredTable& r : tables.all()) {
    const peldll::TableDesc& desc = r.description();
    const std::string path = folder_.path() + peldll::GetcNameRule(desc.file);
    paths += " " + path;
    xbase::Table t;
    ASSERT_TRUE(t.open(path).ok()) << path;
    // Six rows whose every key differs, entered out of order, so that each
    // tag's order is its own; the movement types fill every FOR condition.
    const double moveTypes[] = {1, 4, 16, 1, 4, 16};
    // i is the rank of the values and the position in this list is the record number: rank 2 is
    // record 1, rank 1 is record 3. An ascending tag on a plain numeric column with distinct
    // values therefore walks records 3, 1, 2, 5, 4, 6, which differs from the order of entry.
    for (int i : {2, 3, 1, 5, 4, 6}) {
      ASSERT_TRUE(t.append());
      for (int pos = 1; pos <= t.fieldCount(); ++pos) {
        const xbase::FieldSpec& f = t.field(pos);
        Value v;
        if (f.type == 'N') {
          // Wider columns get 11, 22 up to 66 and columns of one or two digits get 1 to 6, so the
          // value fits and the rank order stays the same. TYPE is 1 in all six rows, while
          // MOVETYPE has 1, 4 and 16 twice each.
          v = Value(f.name == "MOVETYPE" ? moveTypes[i - 1]
                    : f.name == "TYPE"   ? 1.0
                                         : i * 1.0 + (f.length > 2 ? i * 10 : 0));
        }
        if (f.type == 'C') {
          // Upper and lower case are mixed so that a key on the raw text and a key on upper-cased
          // text sort differently: by byte value "Bravo" comes before "alpha". The first letters
          // differ, so even a column cut to one character keeps six distinct values.
          const char* texts[] = {"alpha LAMI", "Bravo", "charlie lami", "delta", "Echo", "foxtrot lami"};
          v = Value(std::string(texts[i - 1]).substr(0, f.length));
        }
        // Dates fall as the rank rises, from 9 March for rank 1 to 4 March for rank 6. An
        // ascending date tag thus walks records 6, 4, 5, 2, 1, 3, the reverse of a numeric one.
        if (f.type == 'D') v = Value(Date::FromYmd(2024, 3, 10 - i));
        if (f.type == 'L') v = Value(false);
        // A column of a type other than N, C, D or L keeps what append() gave it.
        if (!v.isNil()) {
          ASSERT_TRUE(t.fieldPut(pos, v)) << f.name;
        }
      }
      // index_dump is a separate process that reads the files while this table is still open, so
      // the rows have to be committed before it is started.
      ASSERT_TRUE(t.commit().ok());
      ASSERT_TRUE(t.unlock());
    }
    const std::string cdx = glass_testing::CdxBeside(path);
    ASSERT_FALSE(cdx.empty()) << desc.className;
    // The error output is folded into the list, so a complaint from the tool appears in the failed
    // comparison instead of looking like an index without tags.
    std::vector<std::string> peerTags = OutputLines(CommandOutput("index_dump --type=char " + cdx + " 2>&1"));
    std::vector<std::string> ourTags;
    for (const peldll::IndexDesc& index : desc.indexes) {
      for (const peldll::OrderDesc& o : index.orders) ourTags.push_back(runtime::Upper(o.tag));
    }
    // Only the set of tag names is compared, not their order in the file, so both sides are
    // sorted. ourTags itself stays in the order of the description for the loop below.
    std::sort(peerTags.begin(), peerTags.end());
    std::vector<std::string> sortedOurs = ourTags;
    std::sort(sortedOurs.begin(), sortedOurs.end());
    EXPECT_EQ(peerTags, sortedOurs) << desc.className;
    for (const std::string& tag : ourTags) {
      // A key of one numeric or date column is read as such; any other as text.
      std::string type = "char";
      for (const peldll::OrderDesc& o : desc.indexes[0].orders) {
        if (runtime::Upper(o.tag) != tag) continue;
        // The key expression is looked up as if it were a column name. A bare column is found and
        // its type decides; an expression that combines columns or calls a function matches no
        // column and stays "char".
        const int field = t.fieldPos(runtime::Upper(o.key));
        if (field > 0 && t.field(field).type == 'N') type = "num";
        if (field > 0 && t.field(field).type == 'D') type = "num";  // a date key as its day number
      }
      std::vector<std::string> peer;
      for (const std::string& line :
           OutputLines(CommandOutput("index_dump --type=" + type + " " + cdx + " " + tag + " 2>&1"))) {
        // The record number is the last word of a line. On a line without a blank find_last_of
        // gives npos, and npos + 1 is 0, so the whole line is kept and shows up in the comparison.
        peer.push_back(line.substr(line.find_last_of(' ') + 1));
      }
      std::vector<std::string> ours = OurWalk(t, tag);
      // A descending tag stores its keys ascending and is walked from its end.
      if (t.descending()) std::reverse(peer.begin(), peer.end());
      EXPECT_EQ(peer, ours) << desc.className << " tag " << tag;
      // One key or none would agree in any order and prove nothing. A FOR condition on a single
      // movement type still selects two rows, because the types 1, 4 and 16 are each entered
      // twice.
      EXPECT_GE(ours.size(), 2u) << desc.className << " tag " << tag;
    }
    t.close();
  }
  const std::string read = glass_testing::PeerCheck(paths);
  for (const peldll::RegisteredTable& r : tables.all()) {
    const peldll::TableDesc& desc = r.description();
    std::string names;
    for (const peldll::ColumnDesc& c : desc.columns) names += (names.empty() ? "" : ",") + std::string(c.name);
    // Looks for one whole line per table: the file name without its folder, the columns joined by
    // commas in the order of the description, and the 6 rows. A column missing, renamed or out of
    // order breaks the match, as does a lost row.
    EXPECT_NE(read.find(peldll::GetcNameRule(desc.file) + " " + names + " 6\n"), std::string::npos)
        << desc.className << ":\n"
        << read;
  }
}

// The stock columns' formats: their own caption and help context, and the
// picture of the shared format they stand on.
TEST(StockFormats, OwnCaptionsOnSharedPictures) {
  // Width and decimals do not settle the picture: CTS9PC, CTS6PC and CTS8PC are all 8 wide with 3
  // decimals, yet only CTS9PC has one. The help context keeps the column name in capitals, while
  // the caption capitalises only its first letter.
  struct Case {
    const peldll::ColumnFormat& format;
    const char* caption;
    const char* help;
    const char* picture;
    int width, decimals;
  } cases[] = {
      {STOCK_CTS1, "Cts1", "Stock_CTS1", "9,999,999.99", 10, 2},
      {STOCK_CTS9PC, "Cts9pc", "Stock_CTS9PC", "9,999.999", 8, 3},
      {STOCK_CTS6PC, "Cts6pc", "Stock_CTS6PC", "", 8, 3},
      {STOCK_CTS8PC, "Cts8pc", "Stock_CTS8PC", "", 8, 3},
      {STOCK_THICK, "Thick", "Stock_THICK", "99.99", 5, 2},
      {STOCK_PURCHASE, "Purchase", "Stock_PURCHASE", "999,999,999.99", 12, 2},
      {STOCK_PRODUCTREF, "Productref", "Stock_PRODUCTREF", "9999", 4, 0},
      {STOCK_PRODUCT, "Product", "Stock_PRODUCT", "", 50, 0},
      {STOCK_MANTVAL, "Mantval", "Stock_MANTVAL", "9,999,999.99", 10, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.format.label.caption, c.caption);
    EXPECT_EQ(c.format.label.helpContext, c.help) << c.caption;
    EXPECT_EQ(c.format.picture, c.picture) << c.caption;
    EXPECT_EQ(c.format.width, c.width) << c.caption;
    EXPECT_EQ(c.format.decimals, c.decimals) << c.caption;
  }
}

// --- the display text

TEST(StockDisplay, TheFourSwitches) {
  // The fields are given by position: name, toughened name, code, type, thickness. The blanks
  // around "  Clear Float " check that the name is trimmed. Types 1 and 4 show their thickness;
  // type 2 does not, even though 6 is given.
  const StockDisplayRow sheet{"  Clear Float ", "Clear Toughened", "CF06", 1, 6};
  const StockDisplayRow noTough{"Clear Float", "", "CF06", 4, 10.38};
  const StockDisplayRow unit{"Hinge", "", "H1", 2, 6};
  const StockDisplayRow thin{"Mirror", "", "", 1, 0};
  // The flags are also given by position: leave out the thickness, use the toughened name, put the
  // thickness after the name, add the code. With the last three on, the parts come as name, code,
  // thickness: "Clear Toughened CF06 - 6.00mm".
  struct Case {
    const char* name;
    StockDisplayRow row;
    StockDisplayFlags flags;
    // The suffix " - Toughened " ends in a blank and the next part begins with one, hence the two
    // blanks in "Toughened  - 10.38mm" and "Toughened  CF06". At the end of the text that blank is
    // dropped. GETSTOCKDESCRIPTION keeps it in the same case, so the two functions cannot replace
    // each other.
    const char* text;
  } cases[] = {
      {"all off: thickness in front", sheet, {}, "6.00mm Clear Float"},
      {"no thickness", sheet, {true, false, false, false}, "Clear Float"},
      {"toughened name", sheet, {false, true, false, false}, "6.00mm Clear Toughened"},
      {"toughened without a name", noTough, {false, true, false, false}, "10.38mm Clear Float - Toughened"},
      {"thickness after", sheet, {false, false, true, false}, "Clear Float - 6.00mm"},
      {"thickness after, toughened without a name",
       noTough,
       {false, true, true, false},
       "Clear Float - Toughened  - 10.38mm"},
      {"with the code", sheet, {false, false, false, true}, "6.00mm Clear Float CF06"},
      {"toughened name with the code", sheet, {false, true, true, true}, "Clear Toughened CF06 - 6.00mm"},
      {"toughened without a name, with the code", noTough, {true, true, false, true}, "Clear Float - Toughened  CF06"},
      {"units carry no thickness", unit, {false, false, true, false}, "Hinge"},
      {"no thickness when THICK is 0", thin, {}, "Mirror"},
  };
  for (const Case& c : cases) EXPECT_EQ(StockDisplayText(c.row, c.flags), c.text) << c.name;
}

TEST_F(StockFolder, TheTableReadsItsRowAndGivesNaPastTheEnd) {
  {
    STOCK stock;
    Add(stock, {{"PRODUCTREF", Value(7.0)},
                {"PRODUCT", Value("Grey Laminated")},
                {"TYPE", Value(1.0)},
                {"THICK", Value(6.38)},
                {"PILKS", Value("GL638")}});
  }
  STOCKLOOKUP look;
  ASSERT_TRUE(look.isOpen()) << look.status().message();
  // The seek leaves the table standing on item 7, and the calls below up to the next seek read
  // that row.
  EXPECT_EQ(look.STOCKDISPLAYSEEK(7, false, false, true, false), "Grey Laminated - 6.38mm");
  EXPECT_EQ(look.STOCKDISPLAY(false, false, false, true), "6.38mm Grey Laminated GL638");
  EXPECT_TRUE(look.ISLAMI());
  EXPECT_EQ(look.STOCKTHICK(), "Grey Laminated 6.38mm");
  // The result is the place, as text, of the first limit that is not below the thickness. For 6.38
  // the limits 4, 5 and 6 are too small and 8 is the fourth. A limit of exactly 6.38 counts as
  // reached, and "5" means that all four limits are below it.
  EXPECT_EQ(look.STOCKTHICKGET(4, 5, 6, 8), "4");
  EXPECT_EQ(look.STOCKTHICKGET(4, 6.38, 8, 10), "2");
  EXPECT_EQ(look.STOCKTHICKGET(1, 2, 3, 4), "5");
  // A reference that is not found moves the table to the end of file instead of leaving it on item
  // 7. That is why the plain STOCKDISPLAY() then gives "n/a" and ISLAMI() gives false.
  EXPECT_EQ(look.STOCKDISPLAYSEEK(8), "n/a");
  EXPECT_TRUE(look.eof());
  EXPECT_EQ(look.STOCKDISPLAY(), "n/a");
  EXPECT_FALSE(look.ISLAMI());
}

// --- the views of the stock table

TEST_F(StockFolder, EachViewListsItsStock) {
  {
    STOCK stock;
    // The rows differ by what a view has to tell apart: 1 is toughened by price and 3 by name, 2
    // and 4 are laminated by name, 4 and 8 are inactive, 7 has no type. Record order and name
    // order differ, so a view that ignores its order is noticed.
    struct Row {
      double ref, type;
      const char* product;
      double tough1;
      const char* toughName;
      bool inactive;
    } rows[] = {
        {1, 1, "Clear Float", 12.5, "", false},
        {2, 1, "Clear Laminated", 0, "", false},
        {3, 1, "Bronze", 0, "Bronze Tough", false},
        {4, 1, "Old Lami", 0, "", true},
        {5, 2, "Hinge", 0, "", false},
        {6, 4, "Bead", 0, "", false},
        {7, 0, "No Type", 0, "", false},
        {8, 1, "Old Tough", 3, "", true},
    };
    for (const Row& r : rows) {
      Add(stock, {{"PRODUCTREF", Value(r.ref)},
                  {"TYPE", Value(r.type)},
                  {"PRODUCT", Value(r.product)},
                  {"TOUGH1", Value(r.tough1)},
                  {"TOUGHNAME", Value(r.toughName)},
                  {"INACTIVE", Value(r.inactive)}});
    }
  }
  // Starts from the row the view stands on, without a goTop(), so the constructor must already
  // have placed it on its first row. A view with nothing in scope must stand at the end of file,
  // which gives an empty list.
  auto refs = [](STOCK& s) {
    std::vector<int> out;
    for (bool on = !s.eof(); on; on = s.skip(1) && !s.eof())
      out.push_back(static_cast<int>(s.fieldGet("PRODUCTREF").number()));
    return out;
  };
  struct Case {
    const char* name;
    std::unique_ptr<STOCK> view;
    std::vector<int> refs;
  };
  std::vector<Case> cases;
  cases.push_back({"sheets by name", std::make_unique<ISTOCKS>(1), {3, 1, 2, 4, 8}});
  // 5 and 12 are not values of TYPE: the rows they list are of type 1 and are picked out by
  // toughening price or name, or by "Lami" in the product. Item 8 qualifies by its price of 3
  // although it is inactive; only the ISTOCKSF views leave it out.
  cases.push_back({"toughened: every item with a price or a name", std::make_unique<ISTOCKS>(5), {3, 1, 8}});
  cases.push_back({"laminated sheets", std::make_unique<ISTOCKS>(12), {2, 4}});
  cases.push_back({"units", std::make_unique<ISTOCKS>(2), {5}});
  cases.push_back({"active sheets", std::make_unique<ISTOCKSF>(1), {3, 1, 2}});
  cases.push_back({"active toughened sheets", std::make_unique<ISTOCKSF>(5), {3, 1}});
  cases.push_back({"active laminated sheets", std::make_unique<ISTOCKSF>(12), {2}});
  cases.push_back({"active lengths", std::make_unique<ISTOCKSF>(4), {6}});
  cases.push_back({"every item with a type, by name", std::make_unique<STOCKALPHA>(), {6, 3, 1, 2, 5, 4, 8}});
  cases.push_back({"by reference", std::make_unique<STOCKLOOKUP>(), {1, 2, 3, 4, 5, 6, 7, 8}});
  for (Case& c : cases) EXPECT_EQ(refs(*c.view), c.refs) << c.name;
  // The scope is the stored type as text two characters wide. Toughened items are stored as
  // sheets, so 5 gives the scope of type 1.
  EXPECT_EQ(ISTOCKSF::ScopeOf(5), " 1");
  EXPECT_EQ(ISTOCKSF::ScopeOf(4), " 4");
}

TEST_F(StockFolder, ListTextsOfTheCurrentItem) {
  // The list texts are kept outside the STOCK object, so they are dropped before the test, to be
  // built from this folder, and again at its end, so that the placeholders made here do not reach
  // another test.
  ForgetStockLists();
  {
    STOCK stock;
    Add(stock, {{"PRODUCTREF", Value(1.0)},
                {"TYPE", Value(11.0)},
                {"PRODTYPE", Value(4.0)},
                {"DEPART", Value(2.0)},
                {"PSTATUS", Value(3.0)}});
  }
  STOCK stock;
  EXPECT_EQ(stock.SLSPRODTYPE(), "Kilos");
  EXPECT_EQ(stock.SLSTYPE(), "Custom Laminate");
  // The code tables do not exist yet: each is made with its two placeholders.
  EXPECT_EQ(stock.SLSDEPART(), "Add To Tables 2");
  // Status 3 lies beyond the two placeholders of a new code table, so the text is empty, where
  // department 2 above still finds the second one.
  EXPECT_EQ(stock.SLSSTATUS(), "");
  EXPECT_EQ(ASTOCKDEPARTMENT().size(), 2u);
  EXPECT_EQ(StockTypeName(10), "");
  ForgetStockLists();
}

// --- sizes

TEST(StockSizes, AreaAndSizeText) {
  // The area is in square metres, rounded to four places: 333 x 333 mm is 0.110889 and gives
  // 0.1109. In the text a length replaces height and width, and a zero width is left out only when
  // there is a height: "1000", but "0 x 500" and "0 x 0".
  struct Case {
    double height, width, length;
    double area;
    const char* text;
  } cases[] = {
      {2440, 1830, 0, 4.4652, "2440 x 1830"},
      {1000, 0, 0, 0, "1000"},
      {0, 500, 0, 0, "0 x 500"},
      {0, 0, 0, 0, "0 x 0"},
      {3000, 0, 5400, 0, "5400"},
      {333, 333, 0, 0.1109, "333 x 333"},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(StockSizeArea(c.height, c.width), c.area) << c.height << "x" << c.width;
    EXPECT_EQ(StockSizeString(c.height, c.width, c.length), c.text) << c.height << "x" << c.width;
  }
}

// --- the stock-level ledger

TEST(StockLevels, TheBalanceRule) {
  // First case: 100 + 20 - 30 - 5 - 1 = 84. In the second 10 - 30 would be -20 and is held at 0.
  // For a stock take the movement type decides, not the count being non-zero, so a count of 0 over
  // an opening of 100 gives 0.
  struct Case {
    const char* name;
    LevelRow row;
    double balance;
  } cases[] = {
      {"opening plus in less out, cut and broken", {kMoveIn, 100, 20, 30, 5, 1, 0}, 84},
      {"never below 0", {kMoveOut, 10, 0, 30, 0, 0, 0}, 0},
      {"a stock take holds its count", {kMoveTake, 100, 20, 30, 5, 1, 42}, 42},
      {"a count of 0", {kMoveTake, 100, 0, 0, 0, 0, 0}, 0},
      {"a row of nothing", {}, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LevelBalance(c.row), c.balance) << c.name;
}

TEST_F(StockFolder, OpeningBalanceRewritesEveryRowAndRestoresThePlace) {
  {
    STOCKSIZE sizes;
    // 999 agrees with none of the balances below, so the check at the end can pass only if the
    // walk wrote the size.
    Add(sizes, {{"PRODUCTREF", Value(5.0)}, {"ITEMCODE", Value(77.0)}, {"QUANTITY", Value(999.0)}});
    STOCKLVL lvl;
    // In date order the walk goes through records 2, 1, 3, 4. Day 1: 50 - 60, held at 0. Day 3
    // opens with that 0 and ends at 5. Day 5 is a count of 40, whose own opening stays 0. Day 7
    // opens with 40 and ends at 32. The first row keeps the opening it had stored.
    struct Row {
      int day, type;
      double open, in, out, take, stored;
    } rows[] = {
        {3, kMoveIn, 10, 5, 0, 0, 0},     // opens with day 1's 0, not 10: 5
        {1, kMoveOut, 50, 0, 60, 0, 12},  // the first: -10 becomes 0
        {5, kMoveTake, 0, 0, 0, 40, 0},   // 40
        {7, kMoveOut, 40, 0, 8, 0, 0},    // 32
    };
    for (const Row& r : rows) {
      Add(lvl, {{"PRODUCTREF", Value(5.0)},
                {"ITEMCODE", Value(77.0)},
                {"LEVELDATE", Value(Date::FromYmd(2024, 5, r.day))},
                {"MOVETYPE", Value(static_cast<double>(r.type))},
                {"OPENBAL", Value(r.open)},
                {"STOCKIN", Value(r.in)},
                {"STOCKOUT", Value(r.out)},
                {"STOCKTAKE", Value(r.take)},
                {"STOCKBAL", Value(r.stored)}});
    }
    // Another item with a stored balance that no movement explains. Recomputed it would be 0, so
    // the 3 found later shows that the walk kept to item 77.
    Add(lvl, {{"ITEMCODE", Value(78.0)}, {"LEVELDATE", Value(Date::FromYmd(2024, 5, 2))}, {"STOCKBAL", Value(3.0)}});
  }
  STOCKLEVEL level;
  STOCKSIZE sizes;
  // An order and a record are chosen first because the call has to walk the item by date and then
  // put both back, which the two checks after it confirm.
  ASSERT_TRUE(level.setOrder("STOCK"));
  ASSERT_TRUE(level.goTo(2));
  EXPECT_DOUBLE_EQ(level.GETOPENINGBALANCE(Date::FromYmd(2024, 5, 6), 77, &sizes), 40);
  EXPECT_EQ(level.table().orderName(), "STOCK");
  EXPECT_EQ(level.recNo(), 2u);
  // Listed by record number, the order of entry, and not by date.
  const double stored[] = {5, 0, 40, 32, 3}, opened[] = {0, 50, 0, 40, 0};
  for (uint32_t r = 1; r <= 5; ++r) {
    ASSERT_TRUE(level.goTo(r));
    EXPECT_DOUBLE_EQ(level.fieldGet("STOCKBAL").number(), stored[r - 1]) << "row " << r;
    EXPECT_DOUBLE_EQ(level.fieldGet("OPENBAL").number(), opened[r - 1]) << "row " << r;
  }
  ASSERT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(Value(77.0)));
  EXPECT_DOUBLE_EQ(sizes.fieldGet("QUANTITY").number(), 32) << "the size takes the last balance";
  EXPECT_DOUBLE_EQ(level.GETOPENINGBALANCE(Date::FromYmd(2024, 4, 30), 77), 0) << "none dated before";
  EXPECT_DOUBLE_EQ(level.GETOPENINGBALANCE(Date::FromYmd(2024, 5, 2), 77), 0) << "the clipped row";
  // A row dated on the day asked for is included: the answer is the 5 that day 3 ends with, not
  // the 0 it opens with.
  EXPECT_DOUBLE_EQ(level.GETOPENINGBALANCE(Date::FromYmd(2024, 5, 3), 77), 5);

  EXPECT_EQ(level.GETBALANCE(Date::FromYmd(2024, 5, 6), 77), (std::pair<double, double>{40, 0}));
  EXPECT_EQ(level.GETBALANCE(Date::FromYmd(2024, 5, 7), 77), (std::pair<double, double>{32, 0}));
  EXPECT_EQ(level.GETBALANCE(Date::FromYmd(2024, 4, 1), 77), (std::pair<double, double>{0, 0}));
  // GETBALANCE gives the stored 3, which the opening and movements of that row do not add up to,
  // so it reads the balance and does not work it out. An item without rows gives 0.
  EXPECT_EQ(level.GETBALANCE(Date::FromYmd(2024, 6, 1), 78), (std::pair<double, double>{3, 0}));
  EXPECT_EQ(level.GETBALANCE(Date::FromYmd(2024, 6, 1), 79), (std::pair<double, double>{0, 0}));
}

// A row another workstation holds keeps what it stored; the walk goes on
// with the balance the row should hold, logs the refusal and leaves no lock.
TEST_F(StockFolder, AnItemsFirstMovementAddsToTheQuantityItsSizeHolds) {
  {
    STOCKSIZE sizes;
    Add(sizes, {{"PRODUCTREF", Value(5.0)}, {"ITEMCODE", Value(78.0)}, {"QUANTITY", Value(3.0)}});
  }
  STOCKSIZE sizes;
  STOCKLEVEL level;
  const Date day = Date::FromYmd(2024, 6, 3);
  // With no earlier ledger row to open from, the first one opens with the size's QUANTITY: 3 + 2 =
  // 5. Opening at 0 would lose the stock held before and leave 2.
  ASSERT_TRUE(level.ADDLEVEL(5, 78, kMoveIn, 2, day, "", sizes));
  ASSERT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(Value(78.0)));
  EXPECT_DOUBLE_EQ(sizes.fieldGet("QUANTITY").number(), 5) << "3 held before the ledger began, 2 in";
  ASSERT_TRUE(level.ADDLEVEL(5, 78, kMoveOut, 1, day.addDays(1), "", sizes));
  ASSERT_TRUE(sizes.seek(Value(78.0)));
  EXPECT_DOUBLE_EQ(sizes.fieldGet("QUANTITY").number(), 4) << "later rows open with the ledger's balance";
}

// A size holding 20: out 2, a stock take of 10, out 3 and out 1 the same
// day. What moves after the count starts from the count: the size and the
// ledger end at 6.
TEST_F(StockFolder, AMovementAfterASameDayStockTakeStartsFromTheCount) {
  {
    STOCKSIZE sizes;
    Add(sizes, {{"PRODUCTREF", Value(5.0)}, {"ITEMCODE", Value(79.0)}, {"QUANTITY", Value(20.0)}});
  }
  STOCKSIZE sizes;
  STOCKLEVEL level;
  const Date day = Date::FromYmd(2024, 6, 3);
  // 20 - 2 = 18, then the count sets 10, then 10 - 3 = 7 and 7 - 1 = 6. Booked into the row before
  // the count, the last two movements would vanish, since the count's balance does not depend on
  // its opening.
  const struct {
    int type;
    double quantity, balance;
  } steps[] = {{kMoveOut, 2, 18}, {kMoveTake, 10, 10}, {kMoveOut, 3, 7}, {kMoveOut, 1, 6}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.balance);
    ASSERT_TRUE(level.ADDLEVEL(5, 79, step.type, step.quantity, day, "12:00:00", sizes));
    ASSERT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(Value(79.0)));
    EXPECT_DOUBLE_EQ(sizes.fieldGet("QUANTITY").number(), step.balance);
    EXPECT_DOUBLE_EQ(level.GETBALANCE(day, 79).first, step.balance);
  }
  // Four postings make three rows because the last two share the row opened after the count.
  EXPECT_EQ(level.table().recCount(), 3u) << "the row before the count, the count, the row after it";
}

// The size held by another workstation: the posting is one change, so no
// ledger row stays for a movement the size did not take.
TEST_F(StockFolder, ARefusedSizeLeavesNoLedgerRow) {
  {
    STOCKSIZE sizes;
    Add(sizes, {{"PRODUCTREF", Value(5.0)}, {"ITEMCODE", Value(80.0)}, {"QUANTITY", Value(4.0)}});
  }
  // Replaces the wait between lock attempts with nothing, so the refusal comes back without delay.
  // The setting is global to the process and has to be put back with {} before the test ends.
  pel3dll::SetLockPause([](int) {});
  STOCKSIZE other;
  // A second table object in the same process plays the other workstation; its lock refuses the
  // one that ADDLEVEL needs.
  ASSERT_TRUE(other.setOrder("ITEMCODE") && other.seek(Value(80.0)) && other.table().lockRecord());
  STOCKSIZE sizes;
  STOCKLEVEL level;
  EXPECT_FALSE(level.ADDLEVEL(5, 80, kMoveOut, 1, Date::FromYmd(2024, 6, 3), "", sizes));
  ASSERT_TRUE(other.table().unlock());
  pel3dll::SetLockPause({});
  int live = 0;
  // Rows marked deleted are not counted, so a posting may be undone by deleting the row it had
  // appended.
  for (bool on = level.goTop(); on && !level.eof(); on = level.skip(1)) live += !level.deleted();
  EXPECT_EQ(live, 0);
  ASSERT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(Value(80.0)));
  EXPECT_DOUBLE_EQ(sizes.fieldGet("QUANTITY").number(), 4);
  EXPECT_TRUE(level.table().lockedRecords().empty() && sizes.table().lockedRecords().empty());
}

TEST_F(StockFolder, AHeldRowIsPassedOverAndTheWalkGoesOn) {
  {
    STOCKLVL lvl;
    // Only day 1 has an opening. The balances due are 10 + 1 = 11, then 12, then 13. Day 2 is held
    // and keeps its stored 0, yet day 3 opens with 12, so one refused row does not spoil those
    // after it.
    for (int day : {1, 2, 3}) {
      Add(lvl, {{"ITEMCODE", Value(5.0)},
                {"LEVELDATE", Value(Date::FromYmd(2024, 6, day))},
                {"MOVETYPE", Value(1.0)},
                {"OPENBAL", Value(day == 1 ? 10.0 : 0.0)},
                {"STOCKIN", Value(1.0)}});
    }
  }
  const fs::path log = fs::path(folder_.path()) / "walk.log";
  pel3dll::SetLogFilePath(log.string());
  pel3dll::SetLockPause([](int) {});
  STOCKLVL other;
  ASSERT_TRUE(other.goTo(2));
  ASSERT_TRUE(other.table().lockRecord());
  STOCKLEVEL level;
  EXPECT_DOUBLE_EQ(level.GETOPENINGBALANCE(Date::FromYmd(2024, 6, 30), 5), 13);
  other.table().unlock();
  pel3dll::SetLockPause({});
  pel3dll::SetLogFilePath({});
  const double stored[] = {11, 0, 13};
  for (uint32_t r = 1; r <= 3; ++r) {
    ASSERT_TRUE(level.goTo(r));
    EXPECT_DOUBLE_EQ(level.fieldGet("STOCKBAL").number(), stored[r - 1]) << "row " << r;
    EXPECT_FALSE(level.table().recordLocked(r)) << "row " << r;
  }
  std::ifstream in(log);
  const std::string logged((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(logged.find("Unable to Lock Record - File : STOCKLVL"), std::string::npos) << logged;
}

TEST_F(StockFolder, MovementsPostIntoTheLedgerAndTheSize) {
  {
    STOCKSIZE sizes;
    Add(sizes, {{"PRODUCTREF", Value(5.0)}, {"ITEMCODE", Value(77.0)}, {"QUANTITY", Value(0.0)}});
  }
  const Date day = Date::FromYmd(2024, 5, 1);
  STOREBASE store;
  ASSERT_TRUE(store.isOpen()) << store.status().message();
  // RECORDADD fills the row the caller has appended and posts the movement to ledger and size;
  // committing and unlocking the store row stays with the caller. The last argument, 12, ends up
  // in PAY_NO.
  auto move = [&](int type, double quantity, Date date) {
    EXPECT_TRUE(store.table().append());
    EXPECT_TRUE(store.RECORDADD(type, {5, 77, 3, quantity, 1.5, 0, 0, 0, date, "10:00:00"}, 12));
    EXPECT_TRUE(store.table().commit().ok());
    EXPECT_TRUE(store.table().unlock());
  };
  // Day 1: 50 - 8 - 2 = 40 in a single row. Day 2: the count of 35 has its own row, and the
  // breakage after it opens a third with 35 and ends at 30.
  move(kMoveIn, 50, day);
  move(kMoveOut, 8, day);
  move(kMoveCut, 2, day);
  move(kMoveTake, 35, day.addDays(1));
  move(kMoveBreak, 5, day.addDays(1));
  STOCKSIZE sizes;
  ASSERT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(Value(77.0)));
  EXPECT_DOUBLE_EQ(sizes.fieldGet("QUANTITY").number(), 30);
  STOCKLEVEL level;
  EXPECT_EQ(level.table().recCount(), 3u) << "one row of the first day, a take row and a row of the second day";
  EXPECT_EQ(level.GETBALANCE(day, 77), (std::pair<double, double>{40, 0}));
  ASSERT_TRUE(level.goTo(1));
  // Usage is what went out and what was cut on that row, 8 + 2.
  EXPECT_DOUBLE_EQ(level.GETUSAGE(), 10);
  ASSERT_TRUE(level.goTo(3));
  EXPECT_DOUBLE_EQ(level.fieldGet("OPENBAL").number(), 35) << "opened with the count";
  EXPECT_DOUBLE_EQ(level.fieldGet("STOCKBAL").number(), 30);
  ASSERT_TRUE(store.goTo(4));
  EXPECT_EQ(store.SHOWREASON(), "Stock Take");
  EXPECT_DOUBLE_EQ(store.fieldGet("PAY_NO").number(), 12);

  // A breakage of the first day, booked after the second: the days after it
  // open lower, and the size follows the latest day.
  move(kMoveBreak, 4, day);
  // The late breakage brings day 1 from 40 to 36, but the count of 35 does not depend on its
  // opening, so the rows from there on and the size keep their values.
  ASSERT_TRUE(sizes.seek(Value(77.0)));
  EXPECT_DOUBLE_EQ(sizes.fieldGet("QUANTITY").number(), 30) << "the take of the second day stands on its count";
  EXPECT_EQ(STOCKLEVEL().GETBALANCE(day, 77), (std::pair<double, double>{36, 0}));

  // A size the stock sizes do not hold posts nothing.
  ASSERT_TRUE(store.table().append());
  // The result is false because size 78 does not exist, but the store row itself has been filled
  // in, as the PREFNUM check shows. Only the ledger and the size go without the movement.
  EXPECT_FALSE(store.RECORDADDPO(5, 78, 4, 2.5, 1234567, 12));
  EXPECT_DOUBLE_EQ(store.fieldGet("PREFNUM").number(), 1234567) << "a purchase-order number of seven digits fits";
  ASSERT_TRUE(store.table().commit().ok());
  ASSERT_TRUE(store.table().unlock());
  EXPECT_EQ(STOCKLEVEL().table().recCount(), 3u);
}

// --- the views over sizes, movements and levels

class StockViews : public StockFolder {
 protected:
  // The base SetUp has to run first, since it creates the tables filled here. The sizes are added
  // so that record number and ITEMCODE are the same, 1 to 4, which lets the tests use goTo(4) for
  // the size whose item 6 does not exist.
  void SetUp() override {
    StockFolder::SetUp();
    STOCK stock;
    Add(stock, {{"PRODUCTREF", Value(5.0)},
                {"PRODUCT", Value("Clear Float")},
                {"TYPE", Value(1.0)},
                {"THICK", Value(6.0)},
                {"PURCHASE", Value(20.0)},
                {"DEPART", Value(3.0)},
                {"PSTATUS", Value(2.0)}});
    STOCKSIZE sizes;
    // 2 m2 and 1 m2 sheets of item 5; a bead of item 5 sold by length; a size of a missing item.
    Add(sizes, {{"PRODUCTREF", Value(5.0)},
                {"ITEMCODE", Value(1.0)},
                {"HEIGHT", Value(2000.0)},
                {"WIDTH", Value(1000.0)},
                {"QUANTITY", Value(10.0)},
                {"ONORDER", Value(4.0)}});
    Add(sizes, {{"PRODUCTREF", Value(5.0)},
                {"ITEMCODE", Value(2.0)},
                {"HEIGHT", Value(1000.0)},
                {"WIDTH", Value(1000.0)},
                {"QUANTITY", Value(10.0)}});
    Add(sizes, {{"PRODUCTREF", Value(5.0)}, {"ITEMCODE", Value(3.0)}, {"LENGTH", Value(5400.0)}});
    Add(sizes,
        {{"PRODUCTREF", Value(6.0)}, {"ITEMCODE", Value(4.0)}, {"HEIGHT", Value(500.0)}, {"WIDTH", Value(500.0)}});
  }
};

TEST_F(StockViews, ReceivedGoodsAverageThePurchasePriceOverTheStockedArea) {
  // First case: 30 m2 at 20 is 600, 10 m2 at 26 is 260, and with the fee of 12 that makes 872 over
  // 40 m2, a price of 21.80. The unit cost is per square metre, not per sheet. On order, 4 - 5 is
  // held at 0; the reversal makes it 4 + 20 = 24.
  struct Case {
    const char* name;
    double quantity, unitCost, fee;
    bool adjust;
    double purchase, sizeQuantity, onOrder;
  } cases[] = {
      // stocked area 10 x 2 + 10 x 1 = 30 m2 at 20.00; 5 sheets of 2 m2 at 26.00 and a fee of 12
      {"averaged with the fee", 5, 26, 12, true, (30 * 20 + 2 * 26 * 5 + 12) / (30 + 10.0), 15, 0},
      {"not adjusted", 5, 26, 12, false, 20, 15, 0},
      {"a reversal takes from stock (never below 0) and goes back on order", -20, 0, 0, false, 20, 0, 24},
  };
  for (const Case& c : cases) {
    {
      // The cases write to the same size and item, so each starts by restoring quantity 10, on
      // order 4 and price 20. These are existing rows, not appended ones, so they have to be
      // locked before fieldPut.
      STOCKSIZE reset;
      ASSERT_TRUE(reset.setOrder("ITEMCODE") && reset.seek(Value(1.0)));
      ASSERT_TRUE(peldll::LockRow(reset.table()));
      ASSERT_TRUE(reset.fieldPut("QUANTITY", Value(10.0)) && reset.fieldPut("ONORDER", Value(4.0)));
      ASSERT_TRUE(peldll::Release(reset.table()));
      STOCK stock;
      ASSERT_TRUE(peldll::LockRow(stock.table()));
      ASSERT_TRUE(stock.fieldPut("PURCHASE", Value(20.0)));
      ASSERT_TRUE(peldll::Release(stock.table()));
    }
    // Opened after the reset and used without a seek: it must stand on size 1, and on its item in
    // the stock table, when PURCHASEPRICEUPDATE is called.
    STOCKSIZESI sizes;
    ASSERT_FALSE(sizes.SHOWSTOCKEOF()) << "related to its item";
    EXPECT_DOUBLE_EQ(sizes.GETRATE(), 20);
    EXPECT_TRUE(sizes.PURCHASEPRICEUPDATE(c.quantity, c.unitCost, c.adjust, c.fee)) << c.name;
    EXPECT_DOUBLE_EQ(sizes.fieldGet("QUANTITY").number(), c.sizeQuantity) << c.name;
    EXPECT_DOUBLE_EQ(sizes.fieldGet("ONORDER").number(), c.onOrder) << c.name;
    STOCKLOOKUP stock;
    ASSERT_TRUE(stock.seek(Value(5.0)));
    EXPECT_DOUBLE_EQ(stock.fieldGet("PURCHASE").number(), runtime::Round(c.purchase, 2)) << c.name;
  }
  STOCKSIZESI sizes;
  ASSERT_TRUE(sizes.goTo(4));
  EXPECT_TRUE(sizes.SHOWSTOCKEOF());
  EXPECT_EQ(sizes.SHOWSTOCK(), "n/a");
  EXPECT_EQ(sizes.SHOWTHICKSTRING(), "");
  ASSERT_TRUE(sizes.goTo(1));
  EXPECT_EQ(sizes.SHOWTHICKSTRING(), "6.00 mm");
  EXPECT_EQ(sizes.SHOWSTOCK(), "6.00mm Clear Float");
}

TEST_F(StockViews, MovementsShowTheirSizeVolumeAndStock) {
  STORES moves;
  // Volume is the quantity times the area in square metres, or times the length in metres: 3 x 2 =
  // 6, 2 x 5.4 = 10.8, 3 x 0.25 = 0.75. Size 4 exists without its item, so it shows a height but
  // no stock; size 9 does not exist, so its figures are 0.
  struct Case {
    double itemCode, quantity;
    double height, length, volume;
    const char* stock;
  } cases[] = {
      {1, 3, 2000, 0, 6, "6.00mm Clear Float"},
      {3, 2, 0, 5400, 10.8, "6.00mm Clear Float"},  // metres of length, not whole metres
      {4, 3, 500, 0, 0.75, "Not Found"},            // a quarter square metre each, not 0
      {9, 3, 0, 0, 0, "Not Found"},
  };
  for (const Case& c : cases) {
    Add(moves, {{"ITEMCODE", Value(c.itemCode)}, {"QUANTITY", Value(c.quantity)}, {"MOVETYPE", Value(1.0)}});
    ASSERT_TRUE(moves.goBottom());
    EXPECT_DOUBLE_EQ(moves.SHOWHEIGHT(), c.height) << c.itemCode;
    EXPECT_DOUBLE_EQ(moves.SHOWLENGTH(), c.length) << c.itemCode;
    EXPECT_DOUBLE_EQ(moves.SHOWVOLUME(), c.volume) << c.itemCode;
    EXPECT_EQ(moves.SHOWSTOCK(), c.stock) << c.itemCode;
  }
  EXPECT_EQ(moves.SHOWREASON(), "In");
  EXPECT_EQ(STORE::MoveTypeText(8), "Cut");
  EXPECT_EQ(STORE::MoveTypeText(3), "Breakage");
}

TEST_F(StockViews, LevelRowsShowTheirItemAndSize) {
  {
    STOCKLVL lvl;
    // A sheet of size 1 is 2 m2, so 4 in make 8 metres. Out, cut and broken are taken together: (1
    // + 2 + 1) x 2 = 8.
    Add(lvl, {{"PRODUCTREF", Value(5.0)},
              {"ITEMCODE", Value(1.0)},
              {"MOVETYPE", Value(8.0)},
              {"STOCKIN", Value(4.0)},
              {"STOCKOUT", Value(1.0)},
              {"STOCKCUT", Value(2.0)},
              {"STOCKBREAK", Value(1.0)}});
    Add(lvl, {{"PRODUCTREF", Value(7.0)}, {"ITEMCODE", Value(9.0)}});
  }
  STOCKLEVEL level;
  ASSERT_TRUE(level.goTo(1));
  EXPECT_EQ(level.SHOWMOVETYPE(), "Cut");
  EXPECT_EQ(level.SHOWSTOCK(), "6.00mm Clear Float");
  EXPECT_EQ(level.SHOWSIZE(), "2000 x 1000");
  EXPECT_EQ(level.SHOWTHICK(), "6.00 mm");
  // This size has no LENGTH, so its height is shown as the length.
  EXPECT_DOUBLE_EQ(level.SHOWLENGTH(), 2000);
  EXPECT_DOUBLE_EQ(level.SHOWWIDTH(), 1000);
  EXPECT_DOUBLE_EQ(level.SHOWDEPARTMENT(), 3);
  EXPECT_DOUBLE_EQ(level.SHOWSTATUS(), 2);
  EXPECT_DOUBLE_EQ(level.SHOWMETRESIN(), 8);
  EXPECT_DOUBLE_EQ(level.SHOWMETRESOUT(), 8);
  ASSERT_TRUE(level.goTo(2));
  EXPECT_EQ(level.SHOWSTOCK(), "n/a");
  EXPECT_EQ(level.SHOWSIZE(), "");
  EXPECT_DOUBLE_EQ(level.SHOWMETRESIN(), 0);
}

// --- numbers of new items and sizes

TEST_F(StockFolder, NewNumbersPassOverNumbersInUseAndAFullCounterRefuses) {
  // The fixture's own set of tables is not relied on for the counters: GCP is created here and
  // given its one settings record, without which there would be no field to count in.
  Create(GCP::Description());
  ASSERT_TRUE(AddSettingsRecord(GCP().table(), GCPColumns()).ok());
  {
    STOCK stock;
    for (double ref : {1.0, 2.0, 4.0}) Add(stock, {{"PRODUCTREF", Value(ref)}});
  }
  GCP gcp;
  STOCK stock;
  std::string refusal;
  // The counter moves on from its last number and passes over those in use: 1 and 2 are taken, so
  // 3. No row is added for 3, yet the next call starts after it, finds 4 taken and gives 5. The
  // number given out is remembered by the counter, not by the stock table.
  EXPECT_EQ(NEWPRODUCTREF(gcp, stock, &refusal), 3) << refusal;
  EXPECT_EQ(NEWPRODUCTREF(gcp, stock, &refusal), 5) << "4 is in use";
  EXPECT_DOUBLE_EQ(gcp.fieldGet("PRODUCTREF").number(), 5);

  const fs::path log = fs::path(folder_.path()) / "counter.log";
  pel3dll::SetLogFilePath(log.string());
  ASSERT_TRUE(peldll::LockRow(gcp.table()));
  // From 9998 the next number is 9999, the largest the counter can hold, and the row added below
  // already uses it. Nothing is left to give, so the result is 0, which means refusal and is not a
  // usable reference.
  ASSERT_TRUE(gcp.fieldPut("PRODUCTREF", Value(9998.0)));
  ASSERT_TRUE(peldll::Release(gcp.table()));
  Add(stock, {{"PRODUCTREF", Value(9999.0)}});
  EXPECT_EQ(NEWPRODUCTREF(gcp, stock, &refusal), 0);
  EXPECT_EQ(refusal, "Counter PRODUCTREF - File : GCP is full: its largest number 9999 is given out");
  EXPECT_DOUBLE_EQ(gcp.fieldGet("PRODUCTREF").number(), 9999) << "never started again at 1";
  EXPECT_EQ(NEWPRODUCTREF(gcp, stock, &refusal), 0) << "and stays full";

  STOCKSIZE sizes;
  refusal.clear();
  // Item codes have a counter of their own, so the full PRODUCTREF counter does not stop them. The
  // refusal text is cleared first so that a failure here would not print the earlier message.
  EXPECT_EQ(NEWITEMCODE(gcp, sizes, &refusal), 1) << refusal;
  pel3dll::SetLogFilePath({});
}

}  // namespace
}  // namespace didodevo
