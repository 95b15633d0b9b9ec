// The order-entry template on made-up items: rows per component with their
// pieces multiplied down the levels, sizes carried from row to row, the
// header references by mode, and a made-up item that contains itself.
#include <gtest/gtest.h>

#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/oe_template.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace {

using runtime::Value;

struct Stock {
  double ref, type, stationA, stationRef, stationCt;
};
struct Component {
  double product, p2ref, pieces, length, width;
  bool toughened = false;
  const char* descript = "";
  double prodtype = 0;
};

xbase::MemTable Buffer() {
  std::vector<xbase::FieldSpec> f;
  for (const char* n : {"PRODUCTREF", "QORDER",    "ORDER",   "JOBREF",   "CUTSTAT", "PSASSEMREF", "PSCUTREF",
                        "PSTOUGHREF", "ASSEMSTAT", "DESSTAT", "TRANTYPE", "PIECES",  "DELREF",     "DELREFA",
                        "NTYPE",      "LENGTH",    "WIDTH",   "LENGTH1",  "WIDTH1",  "OLENGTH",    "OWIDTH"})
    f.push_back({n, 'N', 10, 0});
  f.push_back({"METRES", 'N', 12, 6});
  for (const char* n : {"LNOTES", "CUTFLAG", "ITEMFLAG", "NOTSQUARE"}) f.push_back({n, 'L', 1, 0});
  f.push_back({"SHAPEFILE", 'C', 50, 0});
  f.push_back({"DESCRIPT", 'C', 30, 0});
  return xbase::MemTable(f);
}

class Template : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(CONSTRUC::Description());
    folder_.Create(STOCK::Description());
    ASSERT_TRUE(settings_.append() && settings_.fieldPut("DEFDESPS", 90.0));
    ASSERT_TRUE(order_.append() && order_.fieldPut("ORDER", 5000.0) && order_.fieldPut("JOBREF", 0.0));
  }
  void AddStock(std::initializer_list<Stock> rows) {
    STOCK t;
    for (const Stock& s : rows)
      ASSERT_TRUE(t.table().append() && t.fieldPut("PRODUCTREF", s.ref) && t.fieldPut("TYPE", s.type) &&
                  t.fieldPut("STATIONA", s.stationA) && t.fieldPut("STATIONREF", s.stationRef) &&
                  t.fieldPut("STATIONCT", s.stationCt));
    ASSERT_TRUE(t.table().commit().ok());
  }
  void AddComponents(std::initializer_list<Component> rows) {
    CONSTRUC t;
    double delref = 700;
    for (const Component& c : rows)
      ASSERT_TRUE(t.table().append() && t.fieldPut("PRODUCTREF", c.product) && t.fieldPut("P2REF", c.p2ref) &&
                  t.fieldPut("PIECES", c.pieces) && t.fieldPut("LENGTH", c.length) && t.fieldPut("WIDTH", c.width) &&
                  t.fieldPut("TOUGHENED", c.toughened) && t.fieldPut("DESCRIPT", std::string(c.descript)) &&
                  t.fieldPut("PRODTYPE", c.prodtype) && t.fieldPut("DELREF", ++delref));
    ASSERT_TRUE(t.table().commit().ok());
  }
  // Expands made-up item `ref` ordered `pieces` times; rows as
  // "product:pieces:LxW:metres[:cut]".
  std::vector<std::string> Expand(double ref, int pieces, bool* ok = nullptr, std::string* problem = nullptr,
                                  xbase::DataServer* quote = nullptr) {
    STOCKLOOKUP stock;
    EXPECT_TRUE(stock.seek(runtime::Value(ref)));
    xbase::MemTable buffer = Buffer();
    OETEMPLATE t(static_cast<int>(ref), stock, settings_, quote ? nullptr : &order_, quote, nullptr, "Unit", 3, buffer,
                 50);
    t.DIMENSIONPUT(0, 0, true);
    const bool done = t.MFPUTMANUFACTURED(pieces);
    if (ok) *ok = done;
    if (problem) *problem = t.problem();
    std::vector<std::string> rows;
    for (bool more = buffer.goTop(); more && !buffer.eof(); more = buffer.skip(1)) {
      EXPECT_EQ(buffer.fieldGet("TRANTYPE").number(), 3);
      EXPECT_TRUE(buffer.fieldGet("LNOTES").logic());
      EXPECT_TRUE(buffer.fieldGet("ITEMFLAG").logic());
      EXPECT_EQ(buffer.fieldGet("DESSTAT").number(), 90);
      EXPECT_EQ(buffer.fieldGet("ORDER").number(), quote ? 0 : 5000);
      EXPECT_EQ(buffer.fieldGet("QORDER").number(), quote ? 31 : 0);
      char text[96];
      std::snprintf(text, sizeof text, "%g:%g:%gx%g:%g%s", buffer.fieldGet("PRODUCTREF").number(),
                    buffer.fieldGet("PIECES").number(), buffer.fieldGet("LENGTH").number(),
                    buffer.fieldGet("WIDTH").number(), buffer.fieldGet("METRES").number(),
                    buffer.fieldGet("CUTFLAG").logic() ? ":cut" : "");
      rows.emplace_back(text);
    }
    return rows;
  }
  testing::DataFolder folder_;
  xbase::MemTable settings_{{{"DEFDESPS", 'N', 6, 0}}};
  xbase::MemTable order_{{{"ORDER", 'N', 8, 0}, {"JOBREF", 'N', 6, 0}}};
};

TEST_F(Template, GlassComponentsSizesAndArea) {
  AddStock({{10, 3, 40, 0, 0}, {11, 1, 0, 1, 0}, {12, 1, 0, 1, 0}, {13, 2, 0, 1, 0}});
  AddComponents({{10, 11, 1, 1200, 800}, {10, 12, 1, 0, 0}, {10, 11, 1, 2440, 1830}, {10, 13, 2, 500, 0}});
  EXPECT_EQ(Expand(10, 3), (std::vector<std::string>{"11:3:1200x800:2.88", "12:3:1200x800:2.88", "11:3:2440x1830:13.41",
                                                     "13:6:500x1830:0"}));
}

TEST_F(Template, NestedMadeUpItemsMultiplyTheirPieces) {
  // A (20) = B (21, made up) x2 + glass 24; B = C (22) x1 + D (23) x3 + E (25, made up);
  // E = glass 24 x2.
  AddStock(
      {{20, 3, 40, 0, 0}, {21, 3, 41, 0, 0}, {22, 1, 0, 1, 0}, {23, 1, 0, 1, 0}, {24, 1, 0, 1, 0}, {25, 3, 42, 0, 0}});
  AddComponents({{20, 21, 2, 0, 0},
                 {20, 24, 1, 1000, 1000},
                 {21, 22, 1, 1000, 500},
                 {21, 23, 3, 0, 0},
                 {21, 25, 1, 0, 0},
                 {25, 24, 2, 0, 0}});
  EXPECT_EQ(Expand(20, 2), (std::vector<std::string>{
                               "22:4:1000x500:2", "23:12:1000x500:6",
                               "25:4:0x0:0:cut",  // a made-up component one level down has its own row, without sizes
                               "24:8:1000x500:4", "24:2:1000x1000:2"}));
}

TEST_F(Template, AMadeUpItemThatContainsItselfIsRefused) {
  AddStock({{30, 3, 40, 0, 0}, {31, 3, 40, 0, 0}, {32, 1, 0, 1, 0}});
  AddComponents({{30, 32, 1, 100, 100}, {30, 31, 1, 0, 0}, {31, 30, 1, 0, 0}});
  bool ok = true;
  std::string problem;
  EXPECT_TRUE(Expand(30, 1, &ok, &problem).empty()) << "no row of a refused expansion";
  EXPECT_FALSE(ok);
  EXPECT_EQ(problem, "Made-Up Item 30 Contains Itself (30 > 31 > 30) - Not Expanded");
}

TEST_F(Template, QuoteModeToughenedRowsAndStations) {
  AddStock({{40, 3, 40, 0, 0}, {41, 5, 0, 7, 8}, {42, 1, 0, 7, 0}});
  AddComponents({{40, 41, 1, 600, 600, true}, {40, 42, 1, 600, 600, true}, {40, 42, 1, 600, 600, false, "Pane", 1}});
  xbase::MemTable quote{{{"QORDER", 'N', 8, 0}}};
  ASSERT_TRUE(quote.append() && quote.fieldPut("QORDER", 31.0));
  STOCKLOOKUP stock;
  ASSERT_TRUE(stock.seek(runtime::Value(40.0)));
  xbase::MemTable buffer = Buffer();
  OETEMPLATE t(40, stock, settings_, nullptr, &quote, nullptr, "Unit", 3, buffer, 50);
  t.DIMENSIONPUT(0, 0, true);
  ASSERT_TRUE(t.MFPUTMANUFACTURED(1));
  struct {
    double ntype, cutstat;
    const char* descript;
  } rows[] = {{5, 8, "Unit"}, {5, 7, "Unit"}, {1, 7, "Pane"}};
  ASSERT_TRUE(buffer.goTop());
  for (const auto& r : rows) {
    EXPECT_EQ(buffer.fieldGet("NTYPE").number(), r.ntype);
    EXPECT_EQ(buffer.fieldGet("CUTSTAT").number(), r.cutstat);
    EXPECT_EQ(runtime::Trim(buffer.fieldGet("DESCRIPT").text()), r.descript);
    EXPECT_EQ(buffer.fieldGet("QORDER").number(), 31);
    EXPECT_EQ(buffer.fieldGet("ORDER").number(), 0);
    EXPECT_EQ(buffer.fieldGet("ASSEMSTAT").number(), 40);
    (void)buffer.skip(1);
  }
}

}  // namespace
}  // namespace didodevo

namespace didodevo {
namespace {

TEST(ComponentFieldInfo, CaptionsAndHelpContexts) {
  using F = CONSTRUC::FieldInfo;
  EXPECT_EQ(CONSTRUC::GETFIELDINFO("P2REF"), (F{"P2REF", "P2ref", "", "Construc_P2REF"}));
  EXPECT_EQ(CONSTRUC::GETFIELDINFO("pieces"), (F{"PIECES", "Quantity", "", "Construc_PIECES"}));
  EXPECT_EQ(CONSTRUC::GETFIELDINFO("OLENGTH"), (F{"OLENGTH", "O-Length", "", "Construc_OLENGTH"}));
  EXPECT_EQ(CONSTRUC::GETFIELDINFO("DIMFILE"), (F{"DIMFILE", "Dimfile", "", "Construc_dimfile"}));
  EXPECT_EQ(CONSTRUC::GETFIELDINFO("COST"), (F{"COST", "Cost", "", "Construc_COST"}));
  EXPECT_EQ(CONSTRUC::GETFIELDINFO("MINPRICE"), (F{"MINPRICE", "Minprice", "", "Construc_MINPRICE"}));
  EXPECT_EQ(CONSTRUC::GETFIELDINFO("NOSUCH"), F{});
}

}  // namespace
}  // namespace didodevo
