// The glass-stock list: its order and Find.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

#include "helpers/pel2dll/record_helpers.h"
#include "peldll/codetables/glass_stock_list.h"
#include "peldll/codetables/string_locate.h"
#include "platform/runtime/strfuncs.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace windows_testing;

class GlassStockList : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // The table must exist before Add(), which opens it anew for each row.
    folders_.Create(peldll::CGStock::Description());
    // The 6 goes in before the 4, so a list in stored order would open on FLOAT CLEAR 6 and fail
    // the first check.
    Add("FLOAT CLEAR", 6);
    Add("FLOAT CLEAR", 4);
    Add("LAMINATED", 6.38);
    Add("Grey Tint", 5);
  }
  void Add(const char* product, double thick) {
    peldll::CGStock t;
    ASSERT_TRUE(t.isOpen());
    ASSERT_TRUE(pel2dll::AddRecNS(t));
    EXPECT_TRUE(t.fieldPut("PRODUCT", runtime::Value(product)));
    EXPECT_TRUE(t.fieldPut("THICK", runtime::Value(thick)));
    ASSERT_TRUE(pel2dll::DbRelease(t));
  }
  std::string Current(peldll::GlassStockListBase& list) {
    // Past the last row there is no glass to name, so that state gets a word of its own for the
    // expected values.
    if (list.stock().eof()) return "eof";
    return runtime::Trim(list.stock().fieldGet("PRODUCT").text()) + " " +
           runtime::NTrim(list.stock().fieldGet("THICK").number());
  }

  // Runs answer on the "Find" dialog once it is on screen.
  static void WhenAsked(std::function<void(peldll::StringLocate&)> answer) {
    // A zero timer fires once an event loop runs, so this must be called before Find(): the
    // dialog's own loop then runs answer while Find() is still waiting. The lambda holds a copy of
    // answer because the parameter is gone by then.
    QTimer::singleShot(0, [answer] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<peldll::StringLocate*>(w); d && d->isVisible()) return answer(*d);
      }
      ADD_FAILURE() << "no Find dialog";
    });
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
      {"lam", "LAMINATED 6.38"},         // lower case finds the same row
      {"FLOAT CLEAR", "FLOAT CLEAR 4"},  // the whole name: its smallest thickness
      {"GREY", "Grey Tint 5"},
      {"H", "LAMINATED 6.38"},  // none begins with it: the next after it
      {"ZZZ", "eof"},           // after every name: past the last row
      {"", "FLOAT CLEAR 4"},    // nothing typed: the first row
  };
  // All texts run on one list without a reset. After "ZZZ" has left it past the last row, the
  // empty text must still bring back the first row.
  for (const auto& [text, expected] : cases) {
    list.FindText(text);
    EXPECT_EQ(Current(list), expected) << text;
  }
}

TEST_F(GlassStockList, FindAsksForTheNameAndCancelKeepsTheRow) {
  peldll::GlassStockListBase list(nullptr);
  list.show();
  // Starting on a row other than the first shows whether Cancel keeps the place or falls back to
  // the top.
  list.FindText("LAM");
  WhenAsked([](peldll::StringLocate& d) {
    EXPECT_EQ(d.windowTitle(), "Find a Stock Item");
    EXPECT_EQ(d.GetLabel->text(), "Enter Name of Stock Item to Find...");
    EXPECT_TRUE(d.GetField->text().isEmpty());
    d.CancelButton();
  });
  list.Find();
  EXPECT_EQ(Current(list), "LAMINATED 6.38") << "Cancel leaves the row";
  WhenAsked([](peldll::StringLocate& d) {
    d.GetField->setText("grey");
    d.ContinueButton();
  });
  list.Find();
  EXPECT_EQ(Current(list), "Grey Tint 5");
}

}  // namespace
