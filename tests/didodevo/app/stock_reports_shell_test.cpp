// The stock size reports in the running program, from their lines of the
// Stock menu over a sheet item's sizes: the movement history with its
// running balance printed to PDF and read back, the stock labels of every
// size printed to PDF and read back; and a stock item with two sizes entered
// and priced on its pricing page through the real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/pricing/windows/stock_pricing.h"
#include "didodevo/stock/windows/stock_attributes.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/windows/stock_labels.h"
#include "didodevo/stock/windows/stock_list.h"
#include "didodevo/stock/windows/stock_movement_history.h"
#include "didodevo/stock/stock_movements.h"
#include "didodevo/stock/stock_pages.h"
#include "didodevo/stock/windows/stock_sizes.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/stock_bar_shell.h"

namespace stock_reports_shell_test {

namespace fs = std::filesystem;
using shelltest::PdfText;

// Searches the whole menu tree depth first and returns the first plain line with this caption. The
// caption is compared as given, so it must be passed without ampersands or outer spaces.
QAction* LineOf(QMenu* menu, const QString& caption) {
  for (QAction* a : menu->actions()) {
    // A submenu is searched but its own caption is never compared, so the result can be triggered
    // as a line.
    if (a->menu() != nullptr) {
      if (QAction* found = LineOf(a->menu(), caption)) return found;
    } else if (a->text().remove('&').trimmed() == caption) {
      return a;
    }
  }
  return nullptr;
}

// The tests enter their item through the program's own windows instead of writing rows, so
// references and item codes are those the program hands out.
class StockSizeReports : public shelltest::StockBarShell {
 protected:
  // The names match the PDF files that the tests read back, repsimh.pdf and repslab.pdf.
  void SetUp() override { StartOnStockBar({"repsimh", "repslab"}); }
  // A sheet item with two sizes, entered through the details window and
  // its sizes page; the window left on the sizes page.
  didodevo::stock::STOCKDETAILS* EnterItemWithTwoSizes() {
    // Returns null as soon as a window or page is missing. Being a function with a result it can
    // only use EXPECT, so each test asserts the returned pointer before going on.
    EXPECT_EQ(Shell().runCommand("SHOWSTOCKS"), gui::Answered::kCreated);
    EXPECT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
    auto* details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
    if (details == nullptr) return nullptr;
    auto* page = qobject_cast<didodevo::stock::STOCKATTRIBUTES*>(details->pageOfId(didodevo::stock::kAttributesPage));
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return nullptr;
    QTest::keyClicks(page->mPRODUCT, "Clear Float");
    // The thickness becomes part of the item's displayed name, "6.00mm Clear Float", which the
    // title and print checks rely on.
    page->mTHICK->setValue(runtime::Value(6.0));
    didodevo::stock::ComboChoose(page->mPRODTYPE, 1);  // sold as sheets: it has sizes
    EXPECT_TRUE(details->ApplyButton());
    // The sizes page comes with the item opened again from the list.
    details->close();
    QApplication::processEvents();
    auto* list = qobject_cast<didodevo::stock::STOCKLISTS*>(Shell().activeChildWindow());
    EXPECT_NE(list, nullptr);
    if (list == nullptr) return nullptr;
    // The list was open before the item was saved, so it is refreshed to show the new row.
    // SHOWSTOCKSIZES is then run with the list active and opens the item's details again.
    list->oGrid->refresh();
    EXPECT_NE(Shell().runCommand("SHOWSTOCKSIZES"), gui::Answered::kNone);
    details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
    EXPECT_NE(details, nullptr);
    if (details == nullptr) return nullptr;
    auto* sizes = qobject_cast<didodevo::stock::STOCKSIZELIST*>(details->pageOfId(didodevo::stock::kSizesPage));
    EXPECT_NE(sizes, nullptr);
    if (sizes == nullptr) return nullptr;
    // The sizes are entered in this order and get item codes 1 and 2, as the label test expects.
    // The quantity typed for a new size is also its first movement, shown later as "Stock Take"
    // with that balance.
    for (const auto& [height, width, quantity] : {std::tuple{1200, 800, 10}, std::tuple{2440, 1830, 4}}) {
      didodevo::stock::STOCKITEMDETAILS* w = sizes->SHOWDETAILS(1, true);
      w->form()->mHEIGHT->setValue(runtime::Value(static_cast<double>(height)));
      w->form()->mWIDTH->setValue(runtime::Value(static_cast<double>(width)));
      w->form()->mQUANTITY->setValue(runtime::Value(static_cast<double>(quantity)));
      // Each size is saved and its window closed before the next one is opened.
      EXPECT_TRUE(w->ApplyButton());
      w->close();
      QApplication::processEvents();
    }
    sizes->oGrid->refresh();
    details->activateWindow();
    // The size windows were active last. The details window is made the active sub-window again so
    // that the menu lines chosen next work on it. Its parent widget is the sub-window that frames
    // it in the shell's area.
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details->parentWidget()));
    QApplication::processEvents();
    return details;
  }
  // Chooses the Stock menu's line, which must be enabled.
  void Choose(const char* caption) {
    QAction* line = nullptr;
    for (QAction* a : Shell().menuBar()->actions()) {
      // The assignment inside the condition resets line for each menu, so it is null after the
      // loop unless a menu held the caption.
      if (a->menu() != nullptr && (line = LineOf(a->menu(), caption)) != nullptr) break;
    }
    // These assertions leave only this helper. The tests go on to check for the window that the
    // line should have opened.
    ASSERT_NE(line, nullptr) << caption;
    ASSERT_TRUE(line->isEnabled()) << caption;
    line->trigger();
    QApplication::processEvents();
  }
};

TEST_F(StockSizeReports, TheMovementHistoryOfASizeRunsAndPrints) {
  didodevo::stock::STOCKDETAILS* details = EnterItemWithTwoSizes();
  ASSERT_NE(details, nullptr);
  auto* sizes = qobject_cast<didodevo::stock::STOCKSIZELIST*>(details->pageOfId(didodevo::stock::kSizesPage));
  ASSERT_NE(sizes, nullptr);
  ASSERT_TRUE(sizes->sizes()->goTop());
  // The code is read from whichever size stands first in the table, and the expected balances
  // below are picked by it.
  const double itemCode = sizes->sizes()->fieldGet("ITEMCODE").number();
  const double productRef = sizes->sizes()->fieldGet("PRODUCTREF").number();
  ASSERT_TRUE(didodevo::stock::RecordBreakage(itemCode, 3));
  // Both references are needed to name the size: the product and the item code within it.
  didodevo::Movement out;
  out.productRef = productRef;
  out.itemCode = itemCode;
  out.quantity = 2;
  ASSERT_TRUE(didodevo::stock::PostSizeMovement(didodevo::kMoveOut, out));
  Choose("Stock Size (Glass) Movement History");
  auto* history = qobject_cast<didodevo::stock::REPSTOCKITEMMOVEMENTHISTORY*>(Shell().activeChildWindow());
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->itemCode(), itemCode);
  const std::string title = history->windowTitle().toStdString();
  // rfind with position 0 is a test for a prefix. What follows the last dash is left open, because
  // it depends on the size that came first.
  EXPECT_EQ(title.rfind("Stock Size Movement History - 6.00mm Clear Float - ", 0), 0u) << title;
  // The movement table is read only after this run has filled it.
  history->ProcessButton();
  xbase::MemTable* t = history->Table();
  ASSERT_NE(t, nullptr);
  std::vector<std::string> rows;
  // Each row becomes its text and its running balance. Trim removes the padding of the character
  // field so that the strings compare exactly.
  for (bool more = t->goTop(); more && !t->eof(); more = t->skip(1))
    rows.push_back(runtime::Trim(t->fieldGet("MOVETEXT").text()) + " " +
                   runtime::NTrim(t->fieldGet("BALANCE").number()));
  // For item code 1 the balance starts at the 10 entered, falls to 7 after 3 broken and to 5 after
  // 2 moved out. The vector comparison also fixes the order and the number of rows.
  EXPECT_EQ(rows, (std::vector<std::string>{"Stock Take " + std::string(itemCode == 1 ? "10" : "4"),
                                            "Breakage " + std::string(itemCode == 1 ? "7" : "1"),
                                            "Out " + std::string(itemCode == 1 ? "5" : "0")}));
  Picture("stock-movement-history.png");
  ASSERT_TRUE(history->PrintReport(3)) << "to PDF";
  const std::string pdf = pel3dll::SetTempPath() + "repsimh.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const std::string text = PdfText(pdf);
  for (const char* shown : {"Stock Size Movement History - 6.00mm Clear Float", "Stock Take", "Breakage", "Balance"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(StockSizeReports, TheLabelsOfEverySizePrint) {
  didodevo::stock::STOCKDETAILS* details = EnterItemWithTwoSizes();
  ASSERT_NE(details, nullptr);
  auto* sizes = qobject_cast<didodevo::stock::STOCKSIZELIST*>(details->pageOfId(didodevo::stock::kSizesPage));
  ASSERT_NE(sizes, nullptr);
  Choose("Print Labels");
  // The dialog is taken from the sizes page that opened it rather than from the shell's active
  // window.
  didodevo::stock::PRINTSTOCKLABELS* dialog = sizes->lastLabels();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Print Stock Labels");
  EXPECT_TRUE(dialog->CURRENTSIZE->isChecked());
  // The dialog starts on the current size alone, so all sizes must be chosen for both item codes
  // to appear in the print.
  dialog->ALLSIZES->setChecked(true);
  dialog->MCOPIES->setText("1");
  Picture("stock-labels.png");
  ASSERT_TRUE(dialog->PrintLabels(3)) << "to PDF";
  // Checked before the file is looked for, so that a message from the program is reported even
  // when the missing PDF ends the test.
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
  const std::string pdf = pel3dll::SetTempPath() + "repslab.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const std::string text = PdfText(pdf);
  for (const char* shown : {"6.00mm Clear Float", "1200 x 800", "2440 x 1830", "Item Code 1", "Item Code 2"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// A new user's stock item: entered, two sizes added, and priced on its
// "Pricing" page; the prices are the item's and each size keeps its own
// quantity.
TEST_F(StockSizeReports, AStockItemWithTwoSizesIsPricedOnItsPricingPage) {
  {
    // The company prices cut to size by the unit price (a new folder sets
    // no mode, and every cell stays closed).
    didodevo::GCP gcp;
    // The settings row is locked for the write and released at once. This is done before the
    // details window opens, so the pricing page starts with the mode in place.
    ASSERT_TRUE(peldll::LockRow(gcp.table()));
    ASSERT_TRUE(gcp.fieldPut("STOCKXPRO", std::string("3")));
    ASSERT_TRUE(peldll::Release(gcp.table()));
  }
  didodevo::stock::STOCKDETAILS* details = EnterItemWithTwoSizes();
  ASSERT_NE(details, nullptr);
  details->ShowPage(didodevo::stock::kPricingPage);
  auto* pricing = qobject_cast<didodevo::pricing::STOCKPRICING*>(details->pageOfId(didodevo::stock::kPricingPage));
  ASSERT_NE(pricing, nullptr);
  // The cut-to-size price at level 2, in whichever cell the company's
  // markup mode leaves open.
  const struct {
    // Pairs a cell of the page with the STOCK field that holds its value at level 2, so that the
    // saved figure is looked up in the column that was typed into.
    didodevo::pricing::STOCKPRICING::Column cell;
    const char* column;
  } cells[] = {{didodevo::pricing::STOCKPRICING::kUnit, "CTSVAL20"},
               {didodevo::pricing::STOCKPRICING::kDollar, "CTS2"},
               {didodevo::pricing::STOCKPRICING::kPercent, "CTS2PC"}};
  const char* typed = nullptr;
  for (const auto& c : cells) {
    quil::quillet* cell = pricing->cell(didodevo::pricing::StockKind::kCutToSize, 2, c.cell);
    if (cell == nullptr || !cell->isEnabled()) continue;
    cell->setFocus();
    // Selecting the old content makes the typed 35 replace it instead of being added to it.
    cell->selectAll();
    QTest::keyClicks(cell, "35");
    // Moving to the level 3 cell takes the focus away from the edited one, as a user leaving the
    // cell would, before Apply is pressed.
    pricing->cell(didodevo::pricing::StockKind::kCutToSize, 3, c.cell)->setFocus();
    typed = c.column;
    break;
  }
  // Also guards the fieldGet below, which needs a column name.
  ASSERT_NE(typed, nullptr) << "no cut-to-size cell open at level 2";
  ASSERT_TRUE(details->ApplyButton());
  const double ref = details->mREFERENCE->text().toDouble();
  // A table object of the test's own reads the row back, so the check is on what was saved and not
  // on what the window holds.
  didodevo::STOCK stock;
  ASSERT_TRUE(stock.setOrder("PPRODREF") && stock.seek(runtime::Value(ref)));
  EXPECT_DOUBLE_EQ(stock.fieldGet(typed).number(), 35) << typed;
  didodevo::ISTOCKSIZE sizes(ref);
  std::vector<std::string> kept;
  for (sizes.goTop(); !sizes.eof(); sizes.skip(1))
    kept.push_back(sizes.SIZESTRING() + " " + runtime::NTrim(sizes.fieldGet("QUANTITY").number()));
  // Pricing the item must leave the sizes as they were entered: 10 of the first and 4 of the
  // second, in that order.
  EXPECT_EQ(kept, (std::vector<std::string>{"1200 x 800 10", "2440 x 1830 4"}));
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

}  // namespace stock_reports_shell_test
