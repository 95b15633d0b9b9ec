#include <gtest/gtest.h>

#include <set>

#include "platform/runtime/symbol.h"

namespace runtime {
namespace {

TEST(Symbol, NamesAreCaseInsensitive) {
  EXPECT_EQ(Symbol("OrderDetails").name(), "ORDERDETAILS");
  EXPECT_EQ(Symbol("applyButton"), Symbol("APPLYBUTTON"));
  EXPECT_NE(Symbol("Apply"), Symbol("ApplyButton"));
  EXPECT_TRUE(Symbol().empty());
  EXPECT_FALSE(Symbol("x").empty());
  std::set<Symbol> set{Symbol("b"), Symbol("A"), Symbol("a")};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(set.begin()->name(), "A");
}

TEST(Symbol, SameName) {
  EXPECT_TRUE(SameName("RecLockNS", "RECLOCKNS"));
  EXPECT_TRUE(SameName("", ""));
  EXPECT_FALSE(SameName("abc", "abd"));
  EXPECT_FALSE(SameName("abc", "abcd"));
  EXPECT_FALSE(SameName("abc", "ab"));
}

}  // namespace
}  // namespace runtime
