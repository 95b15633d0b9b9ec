// The glass-stock list: its order and Find.
#include <gtest/gtest.h>

#include "helpers/pel2dll/record_helpers.h"
#include "peldll/codetables/glass_stock_list.h"
#include "platform/runtime/strfuncs.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace windows_testing;

class GlassStockList : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    folders_.Create(peldll::CGStock::Description());
    Add("FLOAT CLEAR", 6);
    Add("FLOAT CLEAR", 4);
    Add("LAMINATED", 6.38);
    Add("Grey Tint", 5);
  }
  void Add(const char* product, double thick) {
    peldll::CGStock t;
    ASSERT_TRUE(t.isOpen());
    ASSERT_TRUE(pel2dll::AddRecNS(t));
    t.fieldPut("PRODUCT", runtime::Value(product));
    t.fieldPut("THICK", runtime::Value(thick));
    ASSERT_TRUE(pel2dll::DbRelease(t));
  }
  std::string Current(peldll::GlassStockListBase& list) {
    if (list.stock().eof()) return "eof";
    return runtime::Trim(list.stock().fieldGet("PRODUCT").text()) + " " +
           runtime::NTrim(list.stock().fieldGet("THICK").number());
  }

  peldll::testing::TableFolders folders_;
  RecordingSink sink_;
};

TEST_F(GlassStockList, FindGoesToTheFirstGlassStartingWithTheText) {
  peldll::GlassStockListBase list(nullptr);
  list.show();
  EXPECT_EQ(list.windowTitle(), "Glass Stock List");
  EXPECT_EQ(Current(list), "FLOAT CLEAR 4") << "by name, then thickness";
  const std::pair<const char*, const char*> cases[] = {
      {"lam", "LAMINATED 6.38"},        // lower case finds the same row
      {"FLOAT CLEAR", "FLOAT CLEAR 4"}, // the whole name: its smallest thickness
      {"GREY", "Grey Tint 5"},
      {"H", "LAMINATED 6.38"},          // none begins with it: the next after it
      {"ZZZ", "eof"},                   // after every name: past the last row
  };
  for (const auto& [text, expected] : cases) {
    list.FindText(text);
    EXPECT_EQ(Current(list), expected) << text;
  }
}

}  // namespace
