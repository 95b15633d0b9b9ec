// The stock lists' Add with the head-office flag on and off: through the
// head office's add, or the local new item.
#include "didodevo/stock/windows/stock_list.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "didodevo/headoffice/windows/head_office_add.h"
#include "peldll/app/decision.h"
#include "tests/didodevo/headoffice/head_office_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::stock {
namespace {

using namespace headoffice_testing;

// Through the head office with the flag on (the details of the item kept,
// or nothing after Cancel), the local new item with it off.
TEST_F(HeadOffice, TheStockListsAdd) {
  Answer(Reply(Answered("9", "4")));
  for (bool flag : {false, true}) {
    for (bool save : {true, false}) {
      SCOPED_TRACE(std::string(flag ? "flag on" : "flag off") + (save ? ", saved" : ", cancelled"));
      app_.settings.LHEADOFFICE = flag;
      STOCKLISTS list(nullptr, 1);
      guitest::GuiScript script;
      if (flag) {
        script.On<headoffice::STOCKHEADOFFICE>([save](headoffice::STOCKHEADOFFICE* d) {
          d->mPRODUCT->setText("Clear Low E");
          d->mTYPE->setCurrentIndex(d->mTYPE->findData(1));
          guitest::ClickButton(d, save ? "SAVEBUTTON" : "CANCELBUTTON");
        });
        if (save) script.On<peldll::Decision>([](peldll::Decision* q) { q->done(1); });
      }
      list.ADDRECORD();
      EXPECT_TRUE(script.Done()) << script.failure();
      if (flag && !save) {
        EXPECT_EQ(list.lastDetails(), nullptr) << "nothing opens";
        continue;
      }
      ASSERT_NE(list.lastDetails(), nullptr);
      if (flag) {
        EXPECT_EQ(Num(*list.stock(), "PRODUCTREF"), 9.0) << "the details of the item kept";
      }
      list.lastDetails()->close();
      if (!flag) break;  // Save and Cancel are the head office's
    }
  }
}

}  // namespace
}  // namespace didodevo::stock
