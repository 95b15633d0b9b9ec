// The purchasing side of the running program: the bulk commands of the
// stock, accounts receivable and utilities menus as the program registers
// them (each built command answers its symbol; those that open a window
// not built yet, or that do nothing, stay unanswered so their menu lines
// show disabled), and a stock item's purchase pages opened from the Sheets
// list, where a double click on an order number opens that order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "didodevo/app/subsystems.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/stock/windows/stock_choosers.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/purchasing/windows/purchase_order_items.h"
#include "didodevo/purchasing/windows/purchase_order_print_dialog.h"
#include "didodevo/purchasing/windows/purchase_order_windows.h"
#include "didodevo/purchasing/windows/supplier_windows.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/reports/email_send.h"
#include "peldll/tables/supplier.h"
#include "platform/runtime/strfuncs.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/windows/stock_on_order.h"
#include "didodevo/stock/stock_pages.h"
#include "platform/gui/commands.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/peldll/tables/smtp_sink.h"
#include "tests/support/test_paths.h"

namespace {

using runtime::Value;
using shelltest::ProgramShell;

TEST(BulkCommandSymbols, EachBuiltCommandAnswersItsSymbol) {
  (void)guitest::App();
  gui::Commands commands;
  didodevo::AddSubsystemCommands(commands);
  const char* const built[] = {
      // price ripples and re-price
      "STOCKPRICERIPPLE", "SERVICEPRICERIPPLE", "STOCKREPRICE", "URPSSHEETS", "URPSUNITS", "URPSMANUFACTURED",
      "URPSLENGTHS", "URPSTOUGH",
      // transfers, recalculations and stock windows
      "URSPSTOCKTRANSFER", "URSPSERVICETRANSFER", "RECALCSTOCKONORDER", "RESETSTOCKLEVELS", "SETSTOCKCUTTINGSTATION",
      "URSPSTOCK", "URSPSERVICE", "SHOWSTOCKS", "SHOWSTOCKU", "SHOWSTOCKM", "SHOWSTOCKL", "SHOWTOUGH", "SHOWSTOCKTEM",
      "SHOWSTOCKDGU", "SHOWSTOCKSHOWER", "SHOWSTOCKFENCE", "SHOWSTOCKCLAM", "STOCKTAKEADD", "SERVICELISTFUNC",
      // accounts receivable
      "PAYMENTREALLOCATION", "INVOICEREBALANCE", "NCRREBALANCE", "RUNWEBSCAN",
      // repairs, imports and exports
      "FIXNONDELIVEREDITEMS", "DELETEUNATTACHEDDELSERV", "FIXDUPLICATESTOCKITEM", "IMPORTSTOCKREF", "IMPORTSERVICEREF",
      "IMPORTITEMCODE", "EXPORTSTOCK", "EXPORTSERVICE", "IMPORTCLIENTSACC", "IMPORTCLIENTSPP", "SETSTOCKDEPARTMENTS",
      "SHOWSTATIONLIST"};
  for (const char* symbol : built) EXPECT_TRUE(commands.answers(symbol)) << symbol;
  // Commands that do nothing: a line that answers would do nothing when chosen.
  const char* const empty[] = {"RESETSERVICEREFERENCES", "RESETSPECIALSERVICE", "RESETSPECIALSTOCK",
                               "PAYMENTITEMDATERESET",   "PAYMENTITEMDATETEST", "CLIENTLASTORDER",
                               "FIXITEMTEMPLATETYPE",    "FIXCUTTINGSTATION",   "DELETERANDOMDELSERV"};
  for (const char* symbol : empty) EXPECT_FALSE(commands.answers(symbol)) << symbol;
}

class PurchasePagesShell : public ProgramShell {
 protected:
  // A sheet item with two lines on order (one for order 700) and one
  // received, in the setup tool's folder.
  void AddItemAndLines() {
    didodevo::STOCK stock;
    ASSERT_TRUE(stock.table().append());
    for (const auto& [column, value] :
         {std::pair{"PRODUCTREF", Value(1.0)}, std::pair{"TYPE", Value(1.0)}, std::pair{"PRODTYPE", Value(1.0)},
          std::pair{"PRODUCT", Value(std::string("Clear Float"))}, std::pair{"THICK", Value(6.0)}}) {
      ASSERT_TRUE(stock.fieldPut(column, value)) << column;
    }
    ASSERT_TRUE(stock.table().commit().ok() && stock.table().unlock());
    didodevo::INVOICE orders;
    ASSERT_TRUE(orders.table().append() && orders.fieldPut("ORDER", Value(700.0)));
    ASSERT_TRUE(orders.table().commit().ok() && orders.table().unlock());
    didodevo::PITEMS lines;
    const struct {
      double prefnum, quant, order;
      runtime::Date eta, received;
    } rows[] = {{12, 10, 700, runtime::Date::FromYmd(2027, 1, 20), {}},
                {12, 4, 0, runtime::Date::FromYmd(2027, 2, 3), {}},
                {9, 6, 0, {}, runtime::Date::FromYmd(2026, 11, 30)}};
    for (const auto& r : rows) {
      ASSERT_TRUE(lines.table().append());
      ASSERT_TRUE(lines.fieldPut("PRODUCTREF", Value(1.0)) && lines.fieldPut("PREFNUM", Value(r.prefnum)) &&
                  lines.fieldPut("QUANT", Value(r.quant)) && lines.fieldPut("ORDER", Value(r.order)) &&
                  lines.fieldPut("ETA", Value(r.eta)) && lines.fieldPut("RECDATE", Value(r.received)) &&
                  lines.fieldPut("LENGTH", Value(2440.0)) && lines.fieldPut("WIDTH", Value(1830.0)));
      ASSERT_TRUE(lines.table().commit().ok() && lines.table().unlock());
    }
  }
  didodevo::stock::STOCKDETAILS* OpenFirstSheet() {
    if (Shell().runCommand("SHOWSTOCKS") != gui::Answered::kCreated) return nullptr;
    if (Shell().runCommand("VIEWFORM") == gui::Answered::kNone) return nullptr;
    return qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  }
};

TEST_F(PurchasePagesShell, TheOrderNumberOfALineOnOrderOpensTheOrderOnItsItems) {
  edition_ = didodevo::editions::kFull;
  ASSERT_TRUE(Start());
  AddItemAndLines();
  didodevo::stock::STOCKDETAILS* details = OpenFirstSheet();
  ASSERT_NE(details, nullptr);
  details->ShowPage(didodevo::stock::kOnOrderPage);
  auto* page = qobject_cast<didodevo::stock::STOCKONORDER*>(details->pageOfId(didodevo::stock::kOnOrderPage));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->lines().goTop());
  (void)page->lines().skip(1);  // the earlier arrival, for order 700
  ASSERT_EQ(page->lines().fieldGet("ORDER").number(), 700);
  page->CellDoubleClick(page->oGrid->getColumn("ORDER"));
  QApplication::processEvents();
  auto* order = qobject_cast<didodevo::orders::ORDERDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(order, nullptr) << "the order window opens";
  order->close();
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// From the menus: a creditor's purchase order raised, two lines added on
// its Items page, the order as a PDF for e-mail, received into stock, and
// the stock list shows the new quantity.
TEST_F(PurchasePagesShell, APurchaseOrderRaisedFromTheMenusIsReceivedIntoStock) {
  edition_ = didodevo::editions::kFull;
  ASSERT_TRUE(Start());
  AddItemAndLines();
  {
    peldll::Supplier suppliers;
    ASSERT_TRUE(suppliers.table().append() && suppliers.fieldPut("SREFNUM", Value(3.0)) &&
                suppliers.fieldPut("SUPPNAME", Value(std::string("Bay Glass"))) &&
                suppliers.fieldPut("EMAIL", Value(std::string("orders@bay.example"))));
    ASSERT_TRUE(suppliers.table().commit().ok() && suppliers.table().unlock());
    didodevo::STOCKSIZE sizes;
    ASSERT_TRUE(sizes.table().append() && sizes.fieldPut("PRODUCTREF", Value(1.0)) &&
                sizes.fieldPut("ITEMCODE", Value(31.0)) && sizes.fieldPut("HEIGHT", Value(2440.0)) &&
                sizes.fieldPut("WIDTH", Value(1830.0)) && sizes.fieldPut("QUANTITY", Value(4.0)));
    ASSERT_TRUE(sizes.table().commit().ok() && sizes.table().unlock());
  }
  ASSERT_EQ(Shell().runCommand("SUPPLIERLIST"), gui::Answered::kCreated);
  // The bar's download line reaches the list; a supplier without web access
  // is told so and nothing is asked.
  sink_.boxes.clear();
  EXPECT_EQ(Shell().runCommand("WEBDOWNLOADSTOCK"), gui::Answered::kWindow);
  EXPECT_FALSE(sink_.boxes.empty());
  ASSERT_NE(Shell().runCommand("SUPPLIERPO"), gui::Answered::kNone);
  ASSERT_NE(OpenedWindow<didodevo::purchasing::SUPPLIERDETAILS>(), nullptr);
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  auto* po = OpenedWindow<didodevo::purchasing::PURCHASEORDERDETAILS>();
  ASSERT_NE(po, nullptr);
  ASSERT_TRUE(po->ApplyButton());
  const double number = po->orders().fieldGet("PREFNUM").number();
  EXPECT_GT(number, 0);
  po->ShowPage(didodevo::purchasing::kPoItemsPage);
  for (int quantity : {3, 2}) {
    ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
    didodevo::purchasing::POITEMFORM* form = po->items()->lastForm();
    ASSERT_NE(form, nullptr);
    form->Edit("MQUANT")->setText(QString::number(quantity));
    form->QuantityLeft();
    form->PRODUCTGROUP->setCurrentIndex(form->PRODUCTGROUP->findData(1));
    form->MPRODUCTREF->PRODUCTREF(1);
    form->MPRODUCTREF->setText("6.00mm Clear Float");
    form->StockLeft();
    form->STOCKSIZE->setCurrentIndex(form->STOCKSIZE->findData(31));
    form->SizePicked();
    form->SAVEBUTTON->click();
  }
  std::filesystem::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/reppol.rpt",
                             pel3dll::SetRptPath() + "reppol.rpt", std::filesystem::copy_options::overwrite_existing);
  ASSERT_NE(Shell().runCommand("PRINTPURCHASEORDER"), gui::Answered::kNone);
  auto* print = qobject_cast<didodevo::purchasing::PURCHASEORDERPRINT*>(po->items()->lastPrint());
  ASSERT_NE(print, nullptr);
  app_->settings.cEmailAccount = "buyer@demo.example";
  EXPECT_EQ(print->PRINTREPORT(3), 0);
  const std::string pdf = pel3dll::SetTempPath() + "PO" + runtime::NTrim(number) + ".pdf";
  EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
  // Email PDF: the e-mail window sends the order to a local SMTP server.
  auto* mail = qobject_cast<peldll::EmailSend*>(print->mailWindow());
  ASSERT_NE(mail, nullptr);
  {
    smtp_testing::SmtpSink server(folder_.sub("mail"), "plain");
    ASSERT_GT(server.port(), 0);
    app_->cREmoteHost = "127.0.0.1";
    app_->nREmotePort = server.port();
    EXPECT_TRUE(mail->SendButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
    ASSERT_EQ(server.messages(), 1);
    EXPECT_NE(server.envelope(0).find("orders@bay.example"), std::string::npos) << server.envelope(0);
    EXPECT_NE(server.envelope(0).find("buyer@demo.example"), std::string::npos) << server.envelope(0);
    const std::string message = server.message(0);
    EXPECT_NE(message.find("PO" + runtime::NTrim(number) + ".pdf"), std::string::npos) << message.substr(0, 800);
    // The subject goes as the window shows it, as composed.
    EXPECT_EQ(mail->mSubject(), "Purchase ORDER No:" + runtime::NTrim(number));
    EXPECT_NE(message.find("Subject: Purchase ORDER No:" + runtime::NTrim(number) + "\r\n"), std::string::npos)
        << message.substr(0, 800);
  }
  mail->close();
  print->close();
  // Printed now: receiving it needs the right to alter printed orders, which
  // a session without logon holds.
  po->activateWindow();
  po->items()->TAGALLITEMS();
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKS"), gui::Answered::kCreated);
  didodevo::STOCKSIZE size;
  ASSERT_TRUE(size.setOrder("ITEMCODE") && size.seek(Value(31.0)));
  EXPECT_EQ(size.fieldGet("QUANTITY").number(), 9) << "4 in stock and 5 received";
  EXPECT_EQ(size.fieldGet("ONORDER").number(), 0);
}

// GLASS_SCREENSHOT_DIR names the folder (skipped without it).
TEST_F(PurchasePagesShell, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  edition_ = didodevo::editions::kFull;
  ASSERT_TRUE(Start(1280, 960));
  AddItemAndLines();
  Shell().move(0, 0);
  didodevo::stock::STOCKDETAILS* details = OpenFirstSheet();
  ASSERT_NE(details, nullptr);
  for (const auto& [pageNo, file] : {std::pair{didodevo::stock::kOnOrderPage, "stock-on-order.png"},
                                     std::pair{didodevo::stock::kReceivedPage, "stock-received.png"}}) {
    details->ShowPage(pageNo);
    shelltest::Settle();
    ASSERT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/%2").arg(dir, file), "PNG"));
  }
}

}  // namespace
