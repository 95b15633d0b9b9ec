// The item row buffer as an in-memory table: its 56 columns and a row read
// back as it was put.
#include "didodevo/orders/item_row.h"

#include "didodevo/orders/panel_rows.h"

#include <gtest/gtest.h>

#include "platform/xbase/mem_table.h"

namespace didodevo::orders::items {
namespace {

// Checks the item row from both ends: stored in an in-memory table and read back by column name,
// and built from a panel row with its context. PutItemRow fills the table's current record, so an
// append has to come before each put. ItemRowsOf then collects every record, while ItemRowOf reads
// the current one.
TEST(ItemRowBuffer, RowsGoInAndComeBackByColumnName) {
  // The first and last names are pinned along with the count, so a column added, dropped or moved
  // at either end shows up here.
  ASSERT_EQ(ItemRowColumns().size(), 56u);
  EXPECT_EQ(ItemRowColumns().front().name, "PRODUCTREF");
  EXPECT_EQ(ItemRowColumns().back().name, "NETT");
  xbase::MemTable buffer(ItemRowColumns());
  ASSERT_TRUE(buffer.isOpen());
  ItemRow a;
  a.PRODUCTREF = 12;
  a.PIECES = 3;
  // Six decimals, to show that the column does not round the quantity.
  a.METRES = 2.345678;
  a.COST = 41.5;
  a.DESCRIPT = "KITCHEN";
  a.CUTFLAG = true;
  a.HOLE = 2;
  a.HOLEREF = 21;
  a.NETT = 97.35;
  ItemRow b;
  b.PRODUCTREF = 13;
  b.ITEMFLAG = true;
  for (const ItemRow& r : {a, b}) {
    ASSERT_TRUE(buffer.append());
    ASSERT_TRUE(PutItemRow(buffer, r));
  }
  const ItemRowBuffer rows = ItemRowsOf(buffer);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].PRODUCTREF, 12);
  EXPECT_EQ(rows[0].PIECES, 3);
  EXPECT_DOUBLE_EQ(rows[0].METRES, 2.345678);
  EXPECT_DOUBLE_EQ(rows[0].COST, 41.5);
  EXPECT_EQ(rows[0].DESCRIPT, "KITCHEN");
  EXPECT_TRUE(rows[0].CUTFLAG);
  EXPECT_EQ(rows[0].HOLEREF, 21);
  EXPECT_DOUBLE_EQ(rows[0].NETT, 97.35);
  EXPECT_TRUE(rows[1].ITEMFLAG);
  EXPECT_EQ(rows[1].DESCRIPT, "") << "a column no producer filled reads blank";

  // A table without some columns reads them blank.
  xbase::MemTable narrow({{"PRODUCTREF", 'N', 4, 0}, {"PIECES", 'N', 4, 0}});
  ASSERT_TRUE(narrow.append());
  // The row carries a COST of 41.5 that this table has no column for; the put still succeeds and
  // the value is dropped.
  ASSERT_TRUE(PutItemRow(narrow, a));
  const ItemRow n = ItemRowOf(narrow);
  EXPECT_EQ(n.PIECES, 3);
  EXPECT_DOUBLE_EQ(n.COST, 0);
}

// The quantity comes from the sizes, 2 x 1.2 x 0.9 = 2.16 m2, and the nett from the quantity at
// the panel's rate, 2.16 x 150 = 324. The IGU column is 1 for the main row and 2 for its
// component.
TEST(ItemRowBuffer, PanelRowsBecomeItemRows) {
  PanelContext ctx;
  ctx.defaultDespatch = 50;
  ctx.templateType = 7;
  ctx.stockCutStream = 3;
  ctx.stockToughStream = 4;
  ctx.cuttingStationNumber = 901;
  ctx.labelLetter = "B";
  PanelRow main;
  main.stockType = 7, main.productRef = 30, main.pieces = 2, main.length = 1200, main.width = 900;
  // A cutting of -1 marks a row that is not cut: it sets CUTFLAG and leaves CUTSTAT at 0. The
  // component's 40 below is a real station and clears the flag.
  main.rate = 150, main.cutting = -1, main.assemblyStation = 70, main.text = "UNIT";
  PanelRow tough = main;
  // Starts as a copy of the main row, so the sizes and pieces are the same; the rate of 0 is what
  // makes its nett 0.
  tough.stockType = 5, tough.productRef = 2, tough.component = true, tough.rate = 0, tough.cutting = 40;
  tough.hole = 2, tough.holeRef = 21, tough.lineRef = 900, tough.stampPos = 3;
  struct Case {
    const char* name;
    PanelRow panel;
    PanelContext ctx;
    bool cutFlag, itemFlag;
    int cutStat, igu, psCut, psAssem;
    double metres, nett;
  } const cases[] = {
      {"the main row of an IGU", main, ctx, true, false, 0, 1, 3, 0, 2.16, 324},
      {"a toughened component", tough, ctx, false, true, 40, 2, 3, 0, 2.16, 0},
      {"the order's stream replaces cutting and assembly", main,
       [&] {
         PanelContext c = ctx;
         // The order's stream takes the place of the stock's cutting stream 3 and fills the
         // assembly stream, but the toughening stream stays 4.
         c.headerStream = 8;
         return c;
       }(),
       true, false, 0, 1, 8, 8, 2.16, 324},
  };
  for (const Case& c : cases) {
    const ItemRow r = ItemRowFromPanel(c.panel, c.ctx);
    EXPECT_EQ(r.CUTFLAG, c.cutFlag) << c.name;
    EXPECT_EQ(r.ITEMFLAG, c.itemFlag) << c.name;
    EXPECT_EQ(r.CUTSTAT, c.cutStat) << c.name;
    EXPECT_EQ(r.IGU, c.igu) << c.name;
    EXPECT_EQ(r.PSCUTREF, c.psCut) << c.name;
    EXPECT_EQ(r.PSASSEMREF, c.psAssem) << c.name;
    EXPECT_EQ(r.PSTOUGHREF, 4) << c.name;
    EXPECT_DOUBLE_EQ(r.METRES, c.metres) << c.name;
    EXPECT_DOUBLE_EQ(r.NETT, c.nett) << c.name;
    EXPECT_EQ(r.DESSTAT, 50) << c.name;
    EXPECT_EQ(r.SREFNUM, 901) << c.name;
    EXPECT_EQ(r.LABELLET, "B") << c.name;
  }
  const ItemRow t = ItemRowFromPanel(tough, ctx);
  EXPECT_EQ(t.HOLE, 2);
  EXPECT_EQ(t.HOLEREF, 21);
  // The panel's line reference lands in DELREF.
  EXPECT_EQ(t.DELREF, 900);
  EXPECT_EQ(t.STAMPPOS, 3);
  PanelRow lengths = main;
  // Sold by length, the width drops out: 2 x 2.5 m = 5. Sold by the piece, the sizes drop out too
  // and the quantity is the 2 pieces.
  lengths.soldAs = 3;
  lengths.length = 2500;
  EXPECT_DOUBLE_EQ(ItemRowFromPanel(lengths, {}).METRES, 5.0);
  lengths.soldAs = 2;
  EXPECT_DOUBLE_EQ(ItemRowFromPanel(lengths, {}).METRES, 2.0);
  // Stock type 7 gave 1 above, where the context's templateType was also 7; with an empty context
  // it gives 0.
  EXPECT_EQ(ItemRowFromPanel(lengths, {}).IGU, 0) << "not an IGU";
}

}  // namespace
}  // namespace didodevo::orders::items
