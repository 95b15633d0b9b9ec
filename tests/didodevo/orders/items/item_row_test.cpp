// The item row buffer as an in-memory table: its 56 columns and a row read
// back as it was put.
#include "didodevo/orders/items/item_row.h"

#include <gtest/gtest.h>

#include "platform/xbase/mem_table.h"

namespace orders::items {
namespace {

TEST(ItemRowBuffer, RowsGoInAndComeBackByColumnName) {
  ASSERT_EQ(ItemRowColumns().size(), 56u);
  EXPECT_EQ(ItemRowColumns().front().name, "PRODUCTREF");
  EXPECT_EQ(ItemRowColumns().back().name, "NETT");
  xbase::MemTable buffer(ItemRowColumns());
  ASSERT_TRUE(buffer.isOpen());
  ItemRow a;
  a.PRODUCTREF = 12;
  a.PIECES = 3;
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
  ASSERT_TRUE(PutItemRow(narrow, a));
  const ItemRow n = ItemRowOf(narrow);
  EXPECT_EQ(n.PIECES, 3);
  EXPECT_DOUBLE_EQ(n.COST, 0);
}

}  // namespace
}  // namespace orders::items
