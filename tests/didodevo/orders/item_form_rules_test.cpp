// The item form's rules that need no window: the item buffer, the stock
// size entries, special-price lines, the shape generator's exchange file
// and the details window's read-only, credit and history decisions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/item_buffer.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_form_shape.h"
#include "didodevo/orders/item_form_sizes.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::orders {
namespace {

using orders_testing::AddRow;
using runtime::Date;

// Takes one buffer through a whole save: an item row, three flagged rows after it, a read back,
// then emptying. BufferPut writes to the current row, and append makes the new row current, so
// each append must come before its puts.
TEST(ItemBuffer, StartsEmptyKeepsRowOrderAndEmptiesForTheNextSave) {
  std::unique_ptr<xbase::MemTable> b = ITEMBUFFERSERVER();
  EXPECT_EQ(b->fieldCount(), 56);
  EXPECT_EQ(b->recCount(), 0u);
  ASSERT_TRUE(b->append());
  ASSERT_TRUE(BufferPut(*b, "PRODUCTREF", 12.0));
  ASSERT_TRUE(BufferPut(*b, "PIECES", 3.0));
  // True here does not mean that a value was stored, only that nothing was refused. A wrong type
  // for a column that exists does give false, as checked further down.
  ASSERT_TRUE(BufferPut(*b, "NMTYPE", 5.0)) << "a name the buffer lacks is dropped, not refused";
  ASSERT_TRUE(BufferPut(*b, "STOCKSIZE", true));
  EXPECT_EQ(b->fieldGet("COST").number(), 0) << "a row is blank until a value is put";
  EXPECT_EQ(b->fieldGet("NETT").number(), 0);
  EXPECT_FALSE(b->fieldGet("ITEMFLAG").logic());
  EXPECT_FALSE(b->fieldGet("CUTFLAG").logic());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(b->append());
    ASSERT_TRUE(BufferPut(*b, "ITEMFLAG", true));
    // The pieces 10, 11 and 12 tell the three rows apart when they are read back in order.
    ASSERT_TRUE(BufferPut(*b, "PIECES", 10.0 + i));
  }
  ASSERT_TRUE(b->goTop());
  EXPECT_FALSE(b->fieldGet("ITEMFLAG").logic());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(b->skip(1));
    EXPECT_TRUE(b->fieldGet("ITEMFLAG").logic());
    EXPECT_EQ(b->fieldGet("PIECES").number(), 10 + i) << "rows keep their order";
  }
  EXPECT_FALSE(BufferPut(*b, "PIECES", std::string("x"))) << "a column refuses the wrong type";
  // Zap also starts the record numbers again, which the append below proves by landing on row 1.
  ASSERT_TRUE(b->zap());
  EXPECT_EQ(b->recCount(), 0u);
  ASSERT_TRUE(b->append());
  EXPECT_EQ(b->recNo(), 1u) << "the next append is the first row again";
}

// The cases fix how the number is read: spaces after the sign are passed over, a thousands comma
// is dropped (1,045.50 gives 1045.50), and reading stops where the number ends, so a second price
// is ignored. A line without a dollar sign gives 0.
TEST(SpecialPriceLine, TheNumberAfterTheFirstDollarSignIsTheRate) {
  const struct {
    const char* line;
    double rate;
  } cases[] = {
      {"Special Cut $45.50", 45.50},
      {"IGU Tough $125.50", 125.50},
      {"Block $1,045.50 per m2", 1045.50},
      {"Sheets $   12.00", 12.00},
      {"no price", 0},
      {"Cut $3.10 Block $9.99", 3.10},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SpecialLineRate(c.line), c.rate) << c.line;
}

// Four limits make five bands, returned as text. With limits 4, 6, 8 and 10, a thickness of 4 is
// still band 1, 5 falls in band 2, and 12, above the last limit, is band 5.
TEST(ThicknessBands, EachBandHoldsItsUpperLimit) {
  const struct {
    double thick;
    const char* band;
  } cases[] = {{3, "1"}, {4, "1"}, {5, "2"}, {6, "2"}, {8, "3"}, {10, "4"}, {12, "5"}};
  for (const auto& c : cases) EXPECT_EQ(ThicknessBand(c.thick, 4, 6, 8, 10), c.band) << c.thick;
}

class StockSizes : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    // The table must be created before the first size row is added, and the base SetUp must have
    // run before that.
    folder_.Create(didodevo::STOCKSIZE::Description());
    const auto size = [](double code, double h, double w, double len, bool inactive) {
      AddRow<didodevo::STOCKSIZE>({{"PRODUCTREF", 7.0},
                                   {"ITEMCODE", code},
                                   {"HEIGHT", h},
                                   {"WIDTH", w},
                                   {"LENGTH", len},
                                   {"QUANTITY", 5.0},
                                   {"ONORDER", 2.0},
                                   {"SHEETS", 20.0},
                                   {"INACTIVE", inactive}});
    };
    // Size 3 is the smallest but is added last, so a list in the order of adding would fail the
    // test below. Size 2 is the inactive one.
    size(1, 2440, 1830, 0, false);
    size(2, 3000, 2000, 0, true);
    size(3, 900, 600, 0, false);
  }
};

// Product 7 has two active sizes, codes 1 and 3. HEIGHT comes back as the entry's length, and the
// text is built from the row: QUANTITY 5, ONORDER 2 and SHEETS 20 become Stk:5, Ord:2 and
// S/Blk:20.
TEST_F(StockSizes, SheetTypesListActiveSizesAndOtherTypesNone) {
  const std::vector<StockSizeEntry> sheets = ASTOCKSIZE(7, "1");
  ASSERT_EQ(sheets.size(), 2u) << "the inactive size is left out";
  EXPECT_EQ(sheets[0].length, 900) << "in the order of the sizes; a three-digit size keeps its own numbers";
  EXPECT_EQ(sheets[0].width, 600);
  EXPECT_EQ(sheets[1].text, "2440 x 1830  (Stk:5;Ord:2;S/Blk:20)");
  EXPECT_EQ(sheets[1].itemCode, 1);
  for (const char* type : {"5", "11", "12"}) EXPECT_EQ(ASTOCKSIZE(7, type).size(), 2u) << type;
  // The same product has rows, so the empty lists come from the type alone.
  for (const char* type : {"2", "3", "6", "7"}) EXPECT_TRUE(ASTOCKSIZE(7, type).empty()) << type;
  EXPECT_TRUE(ASTOCKSIZE(0, "1").empty());
}

TEST_F(StockSizes, ALengthEntryHasNoWidth) {
  // ONORDER is not given and shows as Ord:0; INACTIVE is not given either, and the size is still
  // listed.
  AddRow<didodevo::STOCKSIZE>({{"PRODUCTREF", 8.0}, {"ITEMCODE", 9.0}, {"LENGTH", 2400.0}, {"QUANTITY", 3.0}});
  const std::vector<StockSizeEntry> lengths = ASTOCKSIZE(8, "4");
  ASSERT_EQ(lengths.size(), 1u);
  EXPECT_EQ(lengths[0].text, "2400  (Stk:3;Ord:0)");
  EXPECT_EQ(lengths[0].length, 2400);
  EXPECT_EQ(lengths[0].width, 0);
}

// The text needs a plain file name and two sizes, each ended by CR LF. Sizes are divided by ten
// and rounded to the nearest whole number: 12345 gives 1235, 99994 gives 9999. Paths, signs,
// exponents, a zero size and a missing last line end are refused. The closing check's text is 82
// bytes long, so its last line end falls beyond the 80 that are read.
TEST(ShapeExchange, OnlyANameAndSizesInRangeAreTaken) {
  const struct {
    const char* text;
    bool taken;
    const char* file;
    int width, length;
  } cases[] = {
      {"arch.dxf\r\n12345\r\n6789\r\n", true, "arch.dxf", 1235, 679},
      {"arch.dxf\r\n12340\r\n6780\r\n", true, "arch.dxf", 1234, 678},
      {"../../etc/passwd\r\n100\r\n100\r\n", false, "", 0, 0},
      {"sub/arch.dxf\r\n100\r\n100\r\n", false, "", 0, 0},
      {"c:arch.dxf\r\n100\r\n100\r\n", false, "", 0, 0},
      {"arch.dxf\r\n0\r\n100\r\n", false, "", 0, 0},
      {"arch.dxf\r\n100000\r\n100\r\n", false, "", 0, 0},
      {"arch.dxf\r\n-50\r\n100\r\n", false, "", 0, 0},
      {"arch.dxf\r\n12x\r\n100\r\n", false, "", 0, 0},
      {"arch.dxf\r\n100\r\n100", false, "", 0, 0},
      {"\r\n100\r\n100\r\n", false, "", 0, 0},
      {".\r\n100\r\n100\r\n", false, "", 0, 0},  // the folder itself
      {" . \r\n100\r\n100\r\n", false, "", 0, 0},
      {"arch.dxf\r\n1.2.3\r\n100\r\n", false, "", 0, 0},  // read as 1.2 before
      {"arch.dxf\r\n1e4\r\n100\r\n", false, "", 0, 0},
      {"arch.dxf\r\n12345.4\r\n.5e1\r\n", false, "", 0, 0},
      {"arch.dxf\r\n12345.4\r\n99994\r\n", true, "arch.dxf", 1235, 9999},
  };
  for (const auto& c : cases) {
    const std::optional<ShapeExchange> s = ReadShapeExchange(c.text);
    ASSERT_EQ(s.has_value(), c.taken) << c.text;
    // The check above has already matched the refusal, so the file and sizes of a refused case are
    // not compared.
    if (!s) continue;
    EXPECT_EQ(s->shapeFile, c.file);
    EXPECT_EQ(s->width, c.width);
    EXPECT_EQ(s->length, c.length);
  }
  // Only the first 80 bytes count.
  EXPECT_FALSE(ReadShapeExchange(std::string(70, 'a') + "\r\n100\r\n100\r\n").has_value());
}

TEST(ShapeGenerator, RunsOnlyAnAbsoluteExecutableAndReadsAFreshFileOfItsOwnRun) {
  windows_testing::App();
  // Set up before any run, so that the message boxes the runs raise are recorded here and can be
  // counted.
  windows_testing::RecordingSink sink;
  // The function returns the message to show; empty text means that the program may be run.
  EXPECT_EQ(ShapeGeneratorRefusal(""), "Shape File Generator Not Specified");
  EXPECT_EQ(ShapeGeneratorRefusal("shapegen"), "Shape File Generator Not Specified") << "never by a bare name";
  EXPECT_EQ(ShapeGeneratorRefusal("/no/such/program"), "Shape File Generator Not Found");
  EXPECT_EQ(ShapeGeneratorRefusal("/tmp"), "Shape File Generator Not Found") << "a folder is no program";
  EXPECT_EQ(ShapeGeneratorRefusal("/bin/sh"), "");

  int runs = 0;
  std::string seen;
  const auto writes = [&](const std::string& text) {
    return [&, text](const std::string& program, const std::string& exchange) {
      ++runs;
      seen = exchange;
      EXPECT_EQ(program, "/bin/sh");
      EXPECT_FALSE(std::filesystem::exists(exchange)) << "no file of an earlier run is there";
      struct stat st {};
      EXPECT_EQ(::stat(std::filesystem::path(exchange).parent_path().c_str(), &st), 0);
      // The mask 0077 picks out the group's and others' permission bits: a folder of mode 0700
      // gives 0 and passes, one of 0755 does not.
      EXPECT_EQ(st.st_mode & 0077, 0u) << "the exchange folder is private";
      // Empty text plays a program that starts well but writes nothing. Binary mode keeps the CR
      // LF pairs as given, and the temporary stream is closed before the return, so the file is
      // complete when it is read.
      if (!text.empty()) std::ofstream(exchange, std::ios::binary) << text;
      return true;
    };
  };
  std::optional<ShapeExchange> s = RunShapeGenerator("/bin/sh", writes("arch.dxf\r\n12340\r\n6780\r\n"));
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->width, 1234);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(seen).parent_path())) << "the folder goes after the run";
  EXPECT_FALSE(RunShapeGenerator("/bin/sh", writes("")).has_value()) << "a run that leaves no file gives nothing";
  // Neither the good run nor the one without a file shows a message; the refused text below raises
  // the first box.
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_FALSE(RunShapeGenerator("/bin/sh", writes("x/y\r\n1\r\n1\r\n")).has_value());
  ASSERT_EQ(sink.boxes.size(), 1u);
  EXPECT_NE(sink.boxes.back().text.find(kShapeFileRefusedText), std::string::npos);
  EXPECT_FALSE(RunShapeGenerator("", writes("a\r\n1\r\n1\r\n")).has_value());
  EXPECT_EQ(sink.boxes.back().text, "Shape File Generator Not Specified");
  EXPECT_EQ(runs, 3) << "a refused program never runs";
}

// The rows differ in few values so that each rule shows: the right matters only once the item is
// invoiced, and module 256 is locked by an invoice one day old although 7 days are allowed.
TEST(ItemWindowLock, ReadOnlyByAccountModuleAndInvoiceAge) {
  const Date today = Date::FromYmd(2026, 3, 20);
  const struct {
    const char* name;
    double limit;
    unsigned module;
    int daysAgo;  // -1: not invoiced
    bool right;
    bool readOnly;
  } cases[] = {
      {"closed account", -2, 32, -1, true, true},
      {"production", 0, 16, -1, true, true},
      {"order entry, pending", 0, 256, -1, false, false},
      {"order entry, invoiced", 0, 256, 1, true, true},
      {"accounts, invoiced 5 days ago, 7 allowed", 0, 32, 5, true, false},
      {"accounts, invoiced 7 days ago, 7 allowed", 0, 32, 7, true, false},
      {"accounts, invoiced 8 days ago, 7 allowed", 0, 32, 8, true, true},
      {"accounts, invoiced, no right", 0, 32, 1, false, true},
      {"accounts, pending, no right", 0, 32, -1, false, false},
  };
  for (const auto& c : cases) {
    // The values go in by position, so their order must match ItemLock's fields. An empty date
    // stands for not invoiced. With 7 days allowed, an invoice of 13 March 2026 is still open on
    // the 20th, and one of the 12th is locked.
    ItemLock in{c.limit, c.module, c.daysAgo < 0 ? Date() : today.addDays(-c.daysAgo), c.right, 7, today};
    EXPECT_EQ(ItemWindowReadOnly(in), c.readOnly) << c.name;
  }
}

// For a changed item the old amount is taken off the new total: 80 + 30 - 100 = 10. The zero-nett
// case gives 0 even though 50 is passed beside it.
TEST(ItemCredit, TheAmountCheckedIsWhatTheItemAdds) {
  EXPECT_DOUBLE_EQ(ItemCreditAmount(true, 200, 50, 0), 250);
  EXPECT_DOUBLE_EQ(ItemCreditAmount(false, 80, 30, 100), 10);
  EXPECT_DOUBLE_EQ(ItemCreditAmount(false, 50, 10, 100), -40) << "lowering an item checks a negative amount";
  EXPECT_DOUBLE_EQ(ItemCreditAmount(true, 0, 50, 0), 0) << "no nett, nothing to check";
  // Whole amounts are written without decimals and others with two, so 100 stays 100 and 250.5
  // becomes 250.50. The flag chooses between the Added and Original wording.
  EXPECT_EQ(ItemHistoryText(100, 250.5, true, 12),
            "Original Debit : 100 ; Current Debit : 250.50; Added Product Ref : 12");
  EXPECT_EQ(ItemHistoryText(100, 90, false, 7), "Original Debit : 100 ; Current Debit : 90; Original Product Ref : 7");
}

}  // namespace
}  // namespace didodevo::orders
