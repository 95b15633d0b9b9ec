// The stock windows in the running program, as a new user meets them: the
// Sheets list from its menu symbol, a first item added from it through the
// details window and found in the list by typing its name, and a stock
// take entered from Stock Take > Enter Stock Take.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <cstdlib>

#include "didodevo/data/stock/stock.h"
#include "didodevo/stock/stock_attributes.h"
#include "didodevo/stock/stock_details.h"
#include "didodevo/stock/stock_list.h"
#include "didodevo/stock/stock_take.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace {

using shelltest::ProgramShell;

class StockShell : public ProgramShell {};

TEST_F(StockShell, AFirstStockItemIsEnteredAndFound) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKS"), gui::Answered::kCreated);
  auto* list = qobject_cast<stock::STOCKLISTS*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Stock List - Sheets");
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  auto* details = qobject_cast<stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(details, nullptr);
  details->ShowPage(stock::kAttributesPage);
  auto* page = qobject_cast<stock::STOCKATTRIBUTES*>(details->pageOfId(stock::kAttributesPage));
  ASSERT_NE(page, nullptr);
  page->mPRODUCT->setFocus();
  QTest::keyClicks(page->mPRODUCT, "Clear Float");
  ASSERT_TRUE(details->ApplyButton());
  EXPECT_EQ(details->mREFERENCE->text(), "1");
  details->close();
  QApplication::processEvents();
  list->oGrid->refresh();
  list->LocateName("clear");
  ASSERT_FALSE(list->stock()->eof());
  EXPECT_EQ(list->stock()->STOCKDISPLAY(), "Clear Float");
  EXPECT_TRUE(sink_.boxes.empty());
}

TEST_F(StockShell, EnterStockTakeOpensTheStockTake) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Shell().runCommand("STOCKTAKEADD"), gui::Answered::kCreated);
  auto* take = qobject_cast<stock::STOCKTAKE*>(Shell().activeChildWindow());
  ASSERT_NE(take, nullptr);
  EXPECT_EQ(take->windowTitle(), "Stock Take");
  EXPECT_TRUE(take->CANCELBUTTON()) << "no lines: it closes without asking";
}

}  // namespace
