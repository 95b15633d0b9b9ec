// The purchasing side of the running program: the bulk commands of the
// stock, accounts receivable and utilities menus as the program registers
// them (each built command answers its symbol; those that open a window
// not built yet, or that do nothing, stay unanswered so their menu lines
// show disabled), a stock item's purchase pages opened from the Sheets
// list, where a double click on an order number opens that order, and a
// purchase-order line's services added and deleted from the bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "didodevo/app/settings/date_dialogs.h"
#include "didodevo/app/subsystems.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/stock/windows/stock_choosers.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/pricing/windows/service_link_lists.h"
#include "didodevo/purchasing/windows/purchase_order_items.h"
#include "didodevo/purchasing/windows/purchase_order_print_dialog.h"
#include "didodevo/purchasing/windows/purchase_order_windows.h"
#include "didodevo/purchasing/windows/supplier_windows.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/data_path_dialog.h"
#include "peldll/app/decision.h"
#include "peldll/reports/email_send.h"
#include "peldll/tables/folder_tables.h"
#include "peldll/tables/supplier.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/windows/stock_on_order.h"
#include "didodevo/stock/stock_pages.h"
#include "platform/gui/commands.h"
#include "quillet/date_edits.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/peldll/tables/smtp_sink.h"
#include "tests/platform/gui/gui_script.h"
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
  // Set Data Path saved with `chosen` typed, as the user does it.
  void SaveDataPath(const std::string& chosen) {
    guitest::GuiScript script;
    script.On<peldll::DataPath>([&](peldll::DataPath* d) {
      d->edit("FP")->setText(QString::fromStdString(chosen));
      guitest::ClickButton(d, "SAVEBUTTON");
    });
    Shell().runCommand("SETDPDF");
    EXPECT_TRUE(script.Done()) << script.failure();
  }
};

TEST_F(PurchasePagesShell, TheOrderNumberOfALineOnOrderOpensTheOrderOnItsItems) {
  edition_ = didodevo::kFullEdition;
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
  edition_ = didodevo::kFullEdition;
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
    QApplication::processEvents();  // the form's frame goes, the order comes back in front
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

// The Suppliers list over a table that cannot be used (its index a 0-byte
// file, the table held by a Re Index elsewhere) says so in words naming the
// table and what mends it, never an empty list without a word.
TEST_F(PurchasePagesShell, TheSuppliersListOverATableThatDoesNotOpenSaysSo) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  {
    peldll::Supplier suppliers;
    ASSERT_TRUE(suppliers.table().append() && suppliers.fieldPut("SREFNUM", Value(3.0)) &&
                suppliers.fieldPut("SUPPNAME", Value(std::string("Bay Glass"))));
    ASSERT_TRUE(suppliers.table().commit().ok() && suppliers.table().unlock());
  }
  const std::string dbf = os::FindFileNoCase((std::filesystem::path(data_) / "Supplier.dbf").string());
  ASSERT_FALSE(dbf.empty());
  const std::string cdx = dbf.substr(0, dbf.size() - 4) + ".cdx";
  struct Case {
    const char* what;
    std::function<std::function<void()>()> make;  // the fault made; its undoing
    const char* told;
  } cases[] = {
      {"its index a 0-byte file",
       [&] {
         std::filesystem::copy_file(cdx, cdx + ".kept");
         std::filesystem::resize_file(cdx, 0);
         return std::function<void()>([&] { std::filesystem::rename(cdx + ".kept", cdx); });
       },
       "Cannot Be Used"},
      {"held by a Re Index elsewhere",
       [&] {
         auto held = std::make_shared<xbase::Table>();
         EXPECT_TRUE(held->open(dbf, {.shared = false, .readOnly = false}).ok());
         return std::function<void()>([held] { held->close(); });
       },
       "Is In Use On Another Workstation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::function<void()> undo = c.make();
    sink_.boxes.clear();
    ASSERT_EQ(Shell().runCommand("SUPPLIERLIST1288"), gui::Answered::kCreated);
    QApplication::processEvents();
    bool told = false;
    for (const auto& box : sink_.boxes)
      told = told || (box.text.find("SUPPLIER") != std::string::npos && box.text.find(c.told) != std::string::npos);
    EXPECT_TRUE(told) << (sink_.boxes.empty() ? "nothing told" : sink_.boxes.front().text);
    Shell().mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    undo();
  }
}

// Set Data Path saved to a folder that is not a data folder says so in
// words; the data folder itself is taken without a word.
TEST_F(PurchasePagesShell, SetDataPathToAFolderThatIsNotADataFolderSaysSo) {
  ASSERT_TRUE(Start(1366, 768));
  const std::string empty = folder_.sub("not-data");
  std::filesystem::create_directories(empty);
  for (const std::string& chosen : {empty, data_}) {
    SCOPED_TRACE(chosen);
    sink_.boxes.clear();
    SaveDataPath(chosen);
    bool told = false;
    for (const auto& box : sink_.boxes) told = told || box.text.find("Is Not A Data Folder") != std::string::npos;
    EXPECT_EQ(told, chosen == empty) << (sink_.boxes.empty() ? "nothing told" : sink_.boxes.front().text);
  }
}

// After Set Data Path to a folder that is not a data folder, its warning
// gone past: the Suppliers list says in words that its table is not there
// and what mends it, and its Add's save says the same, never that the file
// is in use.
TEST_F(PurchasePagesShell, TheSuppliersListOverAFolderThatIsNotADataFolderSaysSo) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  const bool judged = peldll::JudgeByProgramTables(true);
  const std::string empty = folder_.sub("not-data");
  std::filesystem::create_directories(empty);
  SaveDataPath(empty);
  const auto told = [&](const char* what) {
    std::string all;
    bool named = false, inUse = false;
    for (const auto& box : sink_.boxes) {
      all += box.text + "\n";
      named =
          named || (box.text.find("SUPPLIER") != std::string::npos && box.text.find("Data Path") != std::string::npos);
      inUse = inUse || box.text.find("Already in Use") != std::string::npos;
    }
    EXPECT_TRUE(named) << what << ": " << (all.empty() ? "nothing told" : all);
    EXPECT_FALSE(inUse) << what << ": " << all;
  };
  sink_.boxes.clear();
  ASSERT_EQ(Shell().runCommand("SUPPLIERLIST1288"), gui::Answered::kCreated);
  QApplication::processEvents();
  told("the list shown");
  auto* list = qobject_cast<didodevo::purchasing::SUPPLIERLIST*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  sink_.boxes.clear();
  list->ADDRECORD();
  QApplication::processEvents();
  ASSERT_NE(list->lastDetails(), nullptr);
  EXPECT_FALSE(list->lastDetails()->ApplyButton());
  QApplication::processEvents();
  told("its Add saved");
  Shell().mdiArea()->closeAllSubWindows();
  QApplication::processEvents();
  SaveDataPath(data_);
  peldll::JudgeByProgramTables(judged);
}

// The creditors' Request a Statement asks its date on the one-date
// calendar: Cancel asks nothing of the supplier, Select asks for the
// statement as at the date chosen (a supplier without web access is told
// so).
TEST_F(PurchasePagesShell, RequestAStatementTakesItsDateFromTheCalendar) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  {
    peldll::Supplier suppliers;
    ASSERT_TRUE(suppliers.table().append() && suppliers.fieldPut("SREFNUM", Value(3.0)) &&
                suppliers.fieldPut("SUPPNAME", Value(std::string("Bay Glass"))));
    ASSERT_TRUE(suppliers.table().commit().ok() && suppliers.table().unlock());
  }
  ASSERT_EQ(Shell().runCommand("SUPPLIERLIST"), gui::Answered::kCreated);
  for (bool select : {false, true}) {
    SCOPED_TRACE(select ? "Select" : "Cancel");
    sink_.boxes.clear();
    guitest::GuiScript script;
    script.On<didodevo::DATESONE>([select](didodevo::DATESONE* d) {
      EXPECT_EQ(d->windowTitle(), "Select Statement Date");
      d->MDATE->setSelectedDate(QDate(2026, 11, 30));
      (select ? d->selectButton : d->cancelButton)->click();
    });
    EXPECT_EQ(Shell().runCommand("WEBSTATEMENTREQUEST"), gui::Answered::kWindow);
    EXPECT_TRUE(script.Done()) << script.failure();
    EXPECT_EQ(sink_.boxes.empty(), !select) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
  }
}

// A purchase order's line with a service, all from the Purchase Orders bar:
// Item Services on the order's Items page opens the line's services, Add
// there a service; the line's services, the order's totals and the printed
// order follow, and deleting the service takes all three back.
// Lets closed windows go.
void LetClosedGo() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class ItemServicesShell : public ProgramShell {
 protected:
  void Seed() {
    peldll::Supplier suppliers;
    ASSERT_TRUE(suppliers.table().append() && suppliers.fieldPut("SREFNUM", Value(3.0)) &&
                suppliers.fieldPut("SUPPNAME", Value(std::string("Bay Glass"))));
    ASSERT_TRUE(suppliers.table().commit().ok() && suppliers.table().unlock());
    const auto add = [](peldll::TableObject& t, std::initializer_list<std::pair<const char*, Value>> values) {
      ASSERT_TRUE(t.table().append());
      for (const auto& [column, value] : values) ASSERT_TRUE(t.fieldPut(column, value)) << column;
      ASSERT_TRUE(t.table().commit().ok() && t.table().unlock());
    };
    didodevo::STOCK stock;
    add(stock, {{"PRODUCTREF", Value(1.0)}, {"TYPE", Value(1.0)}, {"PRODUCT", Value(std::string("Clear Float"))}});
    didodevo::SERVICE services;
    add(services, {{"SERVICEREF", Value(30.0)}, {"TYPE", Value(std::string("Drill Hole"))}, {"PRICING", Value(1.0)}});
    didodevo::PURCHASEORDER orders;
    add(orders, {{"PREFNUM", Value(40.0)}, {"SREFNUM", Value(3.0)}});
    didodevo::PITEMS items;
    add(items, {{"PREFNUM", Value(40.0)},
                {"SREFNUM", Value(3.0)},
                {"DELREF", Value(501.0)},
                {"PRODUCTREF", Value(1.0)},
                {"QUANT", Value(2.0)},
                {"LENGTH", Value(1200.0)},
                {"WIDTH", Value(800.0)},
                {"CREDIT", Value(100.0)},
                {"GSTRATE", Value(10.0)}});
  }
  static double ItemField(const char* column) {
    didodevo::PITEMS items;
    return items.goTo(1) ? items.fieldGet(column).number() : -1;
  }
  static double OrderField(const char* column) {
    didodevo::PURCHASEORDER orders;
    return orders.goTo(1) ? orders.fieldGet(column).number() : -1;
  }
  // The order as the bar's Print writes it for e-mail, read back.
  std::string PrintedText(didodevo::purchasing::PURCHASEORDERDETAILS* po) {
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(po->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(Shell().runCommand("PRINTPURCHASEORDER"), gui::Answered::kPage);
    auto* print = qobject_cast<didodevo::purchasing::PURCHASEORDERPRINT*>(po->items()->lastPrint());
    if (print == nullptr) return {};
    EXPECT_EQ(print->PRINTREPORT(3), 0);
    if (QWidget* mail = print->mailWindow()) mail->close();
    print->close();
    const std::string pdf = pel3dll::SetTempPath() + "PO40.pdf";
    const std::string txt = folder_.sub("print") + "po.txt";
    EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()), 0);
    std::ifstream in(txt);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(ItemServicesShell, AServiceAddedToALineAndDeletedMovesItsTotalsAndThePrint) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  Seed();
  CopyLayouts({"reppol"});
  app_->settings.cEmailAccount = "buyer@demo.example";
  ASSERT_EQ(Shell().runCommand("PURCHASEORDERLIST"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("POITEMS"), gui::Answered::kNone);
  auto* po = OpenedWindow<didodevo::purchasing::PURCHASEORDERDETAILS>();
  ASSERT_NE(po, nullptr);
  ASSERT_NE(po->items(), nullptr) << "opened on its Items page";
  ASSERT_EQ(Shell().runCommand("BALANCEORDER"), gui::Answered::kPage);
  EXPECT_DOUBLE_EQ(OrderField("GST"), 10);
  EXPECT_DOUBLE_EQ(OrderField("BAL"), 110);

  ASSERT_EQ(Shell().runCommand("SERVICELIST"), gui::Answered::kPage);
  auto* list = qobject_cast<didodevo::pricing::SERVICELINKLISTPO*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr) << "the line's services open in the shell";
  EXPECT_EQ(list->STOCKITEM->text(), "2 Pieces - 1200 x 800");
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  didodevo::pricing::SERVICELINKFORMPO* form = list->lastForm();
  ASSERT_NE(form, nullptr);
  form->ChooseService(30);
  form->mCOMMENTS->setText("Drill 4 Holes");
  form->mCOST->setValue(25.0);
  ASSERT_TRUE(form->SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(ItemField("SERVICES"), 25);
  EXPECT_DOUBLE_EQ(ItemField("ITOTAL"), 137.5) << "100 and 25, 10% on both";
  EXPECT_DOUBLE_EQ(OrderField("DEBIT"), 25) << "the order re-totalled";
  EXPECT_DOUBLE_EQ(OrderField("GST"), 12.5);
  EXPECT_DOUBLE_EQ(OrderField("BAL"), 137.5);
  EXPECT_DOUBLE_EQ(po->orders().fieldGet("BAL").number(), 137.5) << "the window shows it";
  EXPECT_EQ(po->Edit("MBAL")->text(), "137.50") << "the header's Amount follows the stored balance";
  // The service changed on its form: the balance and the header follow.
  ASSERT_TRUE(list->lines().goTop() && !list->lines().eof());
  list->VIEWFORM();
  form = list->lastForm();
  ASSERT_NE(form, nullptr);
  form->mCOST->setValue(15.0);
  ASSERT_TRUE(form->SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(OrderField("BAL"), 126.5) << "100 and 15, 10% on both";
  EXPECT_EQ(po->Edit("MBAL")->text(), "126.50");
  form = list->lastForm();
  if (form != nullptr) form->close();
  list->VIEWFORM();
  form = list->lastForm();
  ASSERT_NE(form, nullptr);
  form->mCOST->setValue(25.0);
  ASSERT_TRUE(form->SaveButton());
  QApplication::processEvents();
  EXPECT_EQ(po->Edit("MBAL")->text(), "137.50");
  // The item form answers the same line, on the item it shows.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(po->parentWidget()));
  QApplication::processEvents();
  ASSERT_EQ(Shell().runCommand("VIEWFORM"), gui::Answered::kPage);
  auto* itemForm = qobject_cast<didodevo::purchasing::POITEMFORM*>(Shell().activeChildWindow());
  ASSERT_NE(itemForm, nullptr);
  EXPECT_EQ(itemForm->Edit("MSERVICES")->text(), "25.00");
  ASSERT_EQ(Shell().runCommand("SERVICELIST"), gui::Answered::kWindow);
  auto* again = qobject_cast<didodevo::pricing::SERVICELINKLISTPO*>(Shell().activeChildWindow());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->lines().goTop() && !again->lines().eof()) << "the line's service";
  again->close();
  itemForm->close();
  QApplication::processEvents();
  std::string printed = PrintedText(po);
  EXPECT_NE(printed.find("+ Drill 4 Holes"), std::string::npos) << printed;
  EXPECT_NE(printed.find("12.50"), std::string::npos) << printed;

  // Printed now: the delete asks twice.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
  QApplication::processEvents();
  ASSERT_TRUE(list->lines().goTop());
  std::vector<std::string> asked;
  {
    guitest::GuiScript script;
    for (int i = 0; i < 2; ++i)
      script.On<peldll::Decision>([&asked](peldll::Decision* d) {
        for (QLabel* l : d->findChildren<QLabel*>())
          if (l->text().contains("Confirm")) asked.push_back(l->text().toStdString());
        d->done(1);
      });
    EXPECT_EQ(Shell().runCommand("DELETERECORD"), gui::Answered::kWindow);
    EXPECT_TRUE(script.Done()) << script.failure();
  }
  EXPECT_EQ(asked,
            (std::vector<std::string>{"Confirm Delete Highlighted Service(s)?",
                                      "Purchase Order Already Printed - Confirm Delete Highlighted Service(s)?"}));
  EXPECT_DOUBLE_EQ(ItemField("SERVICES"), 0);
  EXPECT_DOUBLE_EQ(ItemField("ITOTAL"), 110);
  EXPECT_DOUBLE_EQ(OrderField("DEBIT"), 0);
  EXPECT_DOUBLE_EQ(OrderField("GST"), 10);
  EXPECT_DOUBLE_EQ(OrderField("BAL"), 110);
  EXPECT_EQ(po->Edit("MBAL")->text(), "110.00") << "the header's Amount without the deleted service";
  printed = PrintedText(po);
  EXPECT_EQ(printed.find("Drill 4 Holes"), std::string::npos) << printed;
  EXPECT_NE(printed.find("10.00"), std::string::npos) << printed;
  list->close();
  po->close();
}

// A list's Find moves the list's own table: the list closed while its Find
// is open, the Find goes with it, so no Find is left to seek a table that
// is gone.
TEST_F(ItemServicesShell, AListsFindClosesWithItsList) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  Seed();
  for (const char* command : {"PURCHASEORDERLIST", "CONTAINERLIST"}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(Shell().runCommand(command), gui::Answered::kCreated);
    QPointer<QWidget> list = Shell().activeChildWindow();
    ASSERT_FALSE(list.isNull());
    ASSERT_NE(Shell().runCommand("LOCATE"), gui::Answered::kNone);
    QDialog* opened = nullptr;
    for (QDialog* d : Shell().findChildren<QDialog*>()) {
      if (d->isVisible() && (d->objectName() == "PURCHASEORDERFIND" || d->objectName() == "CONTAINERFIND")) opened = d;
    }
    ASSERT_NE(opened, nullptr);
    QPointer<QDialog> find = opened;
    list->close();
    LetClosedGo();
    ASSERT_TRUE(list.isNull());
    EXPECT_TRUE(find.isNull() || !find->isVisible()) << "the Find stays open over a closed list";
    if (find && find->isVisible()) find->close();
  }
}

// A line's service form holds its own line, item and order: the services
// list moved on to another line, or closed, while the form is open, Save
// writes the form's own line (no crash) and the order equals its lines.
TEST_F(ItemServicesShell, AServiceFormSavesOnItsOwnLineWhenItsListMovedOrClosed) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  Seed();
  ASSERT_EQ(Shell().runCommand("PURCHASEORDERLIST"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("POITEMS"), gui::Answered::kNone);
  auto* po = OpenedWindow<didodevo::purchasing::PURCHASEORDERDETAILS>();
  ASSERT_NE(po, nullptr);
  using didodevo::pricing::SERVICELINKFORMPO;
  using didodevo::pricing::SERVICELINKLISTPO;
  const auto addService = [](SERVICELINKLISTPO& list, double cost) {
    list.AddRecord();
    SERVICELINKFORMPO* form = list.lastForm();
    if (form == nullptr) return false;
    form->ChooseService(30);
    form->mCOST->setValue(cost);
    return form->SaveButton();
  };
  const auto cost = [](uint32_t rec) {
    didodevo::DELSERVPO lines;
    return lines.goTo(rec) && !lines.eof() ? lines.fieldGet("COST").number() : -1;
  };
  const struct {
    const char* name;
    bool adding, closing;
  } cases[] = {{"changed, list moved", false, false},
               {"changed, list closed", false, true},
               {"added, list moved", true, false},
               {"added, list closed", true, true}};
  double services = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(po->parentWidget()));
    QApplication::processEvents();
    ASSERT_EQ(Shell().runCommand("SERVICELIST"), gui::Answered::kPage);
    QPointer<SERVICELINKLISTPO> list = qobject_cast<SERVICELINKLISTPO*>(Shell().activeChildWindow());
    ASSERT_FALSE(list.isNull());
    // Two lines of 25.00 and 10.00, as the user adds them.
    ASSERT_TRUE(addService(*list, 25.0)) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
    ASSERT_TRUE(addService(*list, 10.0));
    services += 35;
    const uint32_t first = list->lines().recCount() - 1;
    ASSERT_TRUE(list->lines().goTo(first));
    if (c.adding) {
      list->AddRecord();
    } else {
      list->VIEWFORM();
    }
    QPointer<SERVICELINKFORMPO> form = list->lastForm();
    ASSERT_FALSE(form.isNull());
    if (c.adding) form->ChooseService(30);
    form->mCOST->setValue(40.0);
    if (c.closing) {
      list->close();
      LetClosedGo();
      ASSERT_TRUE(list.isNull());
      ASSERT_FALSE(form.isNull()) << "the form stays open";
    } else {
      ASSERT_TRUE(list->lines().goTo(first + 1));
    }
    ASSERT_TRUE(form->SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
    services += c.adding ? 40 : 15;
    EXPECT_DOUBLE_EQ(cost(first), c.adding ? 25 : 40) << "its own line";
    EXPECT_DOUBLE_EQ(cost(first + 1), 10) << "the line the list moved to";
    if (c.adding) {
      didodevo::DELSERVPO lines;
      ASSERT_TRUE(lines.goTo(first + 2));
      EXPECT_DOUBLE_EQ(lines.fieldGet("DELREF").number(), 501) << "the new line is its item's";
      EXPECT_DOUBLE_EQ(lines.fieldGet("COST").number(), 40);
    }
    EXPECT_DOUBLE_EQ(ItemField("SERVICES"), services);
    EXPECT_DOUBLE_EQ(OrderField("DEBIT"), services) << "the order re-totalled";
    EXPECT_DOUBLE_EQ(OrderField("BAL"), runtime::Round((100 + services) * 1.1, 2));
    if (form) form->close();
    if (list) list->close();
    LetClosedGo();
  }
  po->close();
}

// The item form's "Add/View Services to This Item" with Save and Exit: the
// form closes, its line's services stay open, and a service added there
// moves the order's header Amount as it moves the stored balance.
TEST_F(ItemServicesShell, AServiceAddedAfterTheItemFormClosedMovesTheHeadersAmount) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  Seed();
  ASSERT_EQ(Shell().runCommand("PURCHASEORDERLIST"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("POITEMS"), gui::Answered::kNone);
  auto* po = OpenedWindow<didodevo::purchasing::PURCHASEORDERDETAILS>();
  ASSERT_NE(po, nullptr);
  ASSERT_EQ(Shell().runCommand("BALANCEORDER"), gui::Answered::kPage);
  EXPECT_EQ(po->Edit("MBAL")->text(), "110.00");
  ASSERT_EQ(Shell().runCommand("VIEWFORM"), gui::Answered::kPage);
  QPointer<didodevo::purchasing::POITEMFORM> itemForm =
      qobject_cast<didodevo::purchasing::POITEMFORM*>(Shell().activeChildWindow());
  ASSERT_TRUE(itemForm);
  itemForm->SERVICECHECK->setChecked(true);
  itemForm->SAVEBUTTONCLICK();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(itemForm) << "Save and Exit closes the form";
  const double before = OrderField("BAL");  // the line as the form saved it
  const auto shown = [](double v) { return QString::number(v, 'f', 2); };
  EXPECT_EQ(po->Edit("MBAL")->text(), shown(before));
  auto* list = qobject_cast<didodevo::pricing::SERVICELINKLISTPO*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr) << "the line's services open";
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  didodevo::pricing::SERVICELINKFORMPO* form = list->lastForm();
  ASSERT_NE(form, nullptr);
  form->ChooseService(30);
  form->mCOST->setValue(15.0);
  ASSERT_TRUE(form->SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(OrderField("BAL"), before + 16.5) << "15 and its 10%";
  EXPECT_EQ(po->Edit("MBAL")->text(), shown(before + 16.5)) << "the header's Amount follows the stored balance";
  list->close();
  po->close();
}

// The order's header dates, opened from Purchase Orders > Details and typed
// as a user types them: a date that is not one is told, the window stays
// with the focus on it and the stored date stays; a date typed without its
// strokes fills the mask and is stored.
TEST_F(ItemServicesShell, AHeaderDateThatIsNotADateIsToldAndTheStoredDateStays) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  Seed();
  const runtime::Date eta = runtime::Date::FromYmd(2027, 1, 15), received = runtime::Date::FromYmd(2027, 1, 20);
  {
    didodevo::PURCHASEORDER orders;
    ASSERT_TRUE(orders.goTo(1) && orders.table().lockRecord(1));
    ASSERT_TRUE(orders.fieldPut("ETA", Value(eta)) && orders.fieldPut("RECDATE", Value(received)));
    ASSERT_TRUE(orders.table().commit().ok() && orders.table().unlock());
  }
  const auto stored = [](const char* column) {
    didodevo::PURCHASEORDER orders;
    return orders.goTo(1) ? orders.fieldGet(column).date() : runtime::Date();
  };
  shelltest::Activate(Shell());
  ASSERT_EQ(Shell().runCommand("PURCHASEORDERLIST"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("PODETAILS"), gui::Answered::kNone);
  QPointer<didodevo::purchasing::PURCHASEORDERDETAILS> po = OpenedWindow<didodevo::purchasing::PURCHASEORDERDETAILS>();
  ASSERT_TRUE(po);
  EXPECT_EQ(po->META->displayText(), "15/01/2027");
  struct Field {
    const char* name;
    quil::DateSle* edit;
    const char* column;
  };
  for (const Field& f : {Field{"E.T.A.", po->META, "ETA"}, Field{"Received", po->MRECDATE, "RECDATE"}}) {
    const QString shown = f.edit->text();
    for (const char* typed : {"32132026", "250", "29022027"}) {
      SCOPED_TRACE(std::string(f.name) + " " + typed);
      f.edit->setFocus();
      f.edit->selectAll();
      QTest::keyClick(f.edit, Qt::Key_Delete);
      QTest::keyClicks(f.edit, typed);
      sink_.boxes.clear();
      EXPECT_FALSE(po->ApplyButton());
      ASSERT_FALSE(sink_.boxes.empty()) << "told";
      EXPECT_EQ(sink_.boxes.back().text.rfind("Not A Date: ", 0), 0u) << sink_.boxes.back().text;
      EXPECT_EQ(stored("ETA"), eta);
      EXPECT_EQ(stored("RECDATE"), received);
      ASSERT_TRUE(po) << "the window stays";
      EXPECT_TRUE(f.edit->hasFocus()) << "on the date";
      if (f.edit == po->META && std::string(typed) == "32132026")
        shelltest::SavePicture(Shell(), "po-eta-not-a-date.png");
    }
    f.edit->setText(shown);
  }
  po->META->setFocus();
  po->META->selectAll();
  QTest::keyClick(po->META, Qt::Key_Delete);
  QTest::keyClicks(po->META, "16012027");
  EXPECT_EQ(po->META->displayText(), "16/01/2027") << "typed into the mask";
  shelltest::SavePicture(Shell(), "po-eta-typed-into-its-mask.png");
  sink_.boxes.clear();
  EXPECT_TRUE(po->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  EXPECT_EQ(stored("ETA"), runtime::Date::FromYmd(2027, 1, 16));
  EXPECT_EQ(stored("RECDATE"), received);
  po->close();
}

// The order's header typed over and not saved while the order's totals move
// (Balance Order from the bar, as a service saved does): the header shows
// the new totals and keeps what the user typed, and Apply stores it.
TEST_F(ItemServicesShell, TheHeadersTypingStaysWhileTheOrdersTotalsMove) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  Seed();
  shelltest::Activate(Shell());
  ASSERT_EQ(Shell().runCommand("PURCHASEORDERLIST"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("POITEMS"), gui::Answered::kNone);
  auto* po = OpenedWindow<didodevo::purchasing::PURCHASEORDERDETAILS>();
  ASSERT_NE(po, nullptr);
  QLineEdit* request = po->Edit("MREQUEST");
  ASSERT_NE(request, nullptr);
  request->setFocus();
  QTest::keyClicks(request, "REQ-9");
  po->META->setFocus();
  po->META->selectAll();
  QTest::keyClick(po->META, Qt::Key_Delete);
  QTest::keyClicks(po->META, "20022027");
  ASSERT_EQ(Shell().runCommand("BALANCEORDER"), gui::Answered::kPage);
  EXPECT_EQ(po->Edit("MBAL")->text(), "110.00") << "the header shows the new totals";
  EXPECT_EQ(request->text().toStdString(), "REQ-9") << "the typing stays";
  EXPECT_EQ(po->META->text().toStdString(), "20/02/2027");
  sink_.boxes.clear();
  EXPECT_TRUE(po->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  didodevo::PURCHASEORDER orders;
  ASSERT_TRUE(orders.goTo(1));
  EXPECT_EQ(runtime::Trim(orders.fieldGet("REQUEST").text()), "REQ-9");
  EXPECT_EQ(orders.fieldGet("ETA").date(), runtime::Date::FromYmd(2027, 2, 20));
  EXPECT_DOUBLE_EQ(orders.fieldGet("BAL").number(), 110);
  po->close();
}

// A purchase order's item form in the running program, worked by keys
// alone: the creditor's order 40, two sheets of clear and grey float, the
// clear one in a 2000 x 1000 size.
class PurchaseKeysShell : public ProgramShell {
 protected:
  PurchaseKeysShell() { edition_ = didodevo::kFullEdition; }
  void SetUp() override {
    ASSERT_TRUE(Start(1366, 768));
    shelltest::Activate(Shell());
    const auto add = [](peldll::TableObject& t, std::initializer_list<std::pair<const char*, Value>> values) {
      ASSERT_TRUE(t.table().append());
      for (const auto& [column, value] : values) ASSERT_TRUE(t.fieldPut(column, value)) << column;
      ASSERT_TRUE(t.table().commit().ok() && t.table().unlock());
    };
    peldll::Supplier suppliers;
    add(suppliers, {{"SREFNUM", Value(3.0)}, {"SUPPNAME", Value(std::string("Bay Glass"))}});
    didodevo::STOCK stock;
    add(stock, {{"PRODUCTREF", Value(1.0)},
                {"TYPE", Value(1.0)},
                {"PRODTYPE", Value(1.0)},
                {"THICK", Value(6.0)},
                {"PURCHASE", Value(10.0)},
                {"PRODUCT", Value(std::string("Clear Float"))}});
    add(stock, {{"PRODUCTREF", Value(2.0)},
                {"TYPE", Value(1.0)},
                {"PRODTYPE", Value(1.0)},
                {"THICK", Value(6.0)},
                {"PURCHASE", Value(12.0)},
                {"PRODUCT", Value(std::string("Grey Float"))}});
    didodevo::STOCKSIZE sizes;
    add(sizes, {{"PRODUCTREF", Value(1.0)},
                {"ITEMCODE", Value(11.0)},
                {"HEIGHT", Value(2000.0)},
                {"WIDTH", Value(1000.0)},
                {"QUANTITY", Value(2.0)}});
    didodevo::PURCHASEORDER orders;
    add(orders, {{"PREFNUM", Value(40.0)}, {"SREFNUM", Value(3.0)}});
  }
  static QWidget* Focus() { return QApplication::focusWidget(); }
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* at = Focus();
    ASSERT_NE(at, nullptr) << "nothing has the focus";
    QTest::keyClick(at, key, modifiers);
    QApplication::processEvents();
  }
  // The order's Items page, Add: the item form, its quantity focused.
  didodevo::purchasing::POITEMFORM* NewItem() {
    EXPECT_EQ(Shell().runCommand("PURCHASEORDERLIST"), gui::Answered::kCreated);
    EXPECT_NE(Shell().runCommand("POITEMS"), gui::Answered::kNone);
    po_ = OpenedWindow<didodevo::purchasing::PURCHASEORDERDETAILS>();
    if (po_ == nullptr || po_->items() == nullptr) return nullptr;
    EXPECT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kPage);
    auto* form = qobject_cast<didodevo::purchasing::POITEMFORM*>(Shell().activeChildWindow());
    if (form == nullptr) return nullptr;
    form->Edit("MQUANT")->setFocus();
    QApplication::processEvents();
    return form;
  }
  static int Items() {
    didodevo::PITEMS items;
    int n = 0;
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) ++n;
    return n;
  }
  // The quantity typed, Tab, the first stock type by Down, Tab to the stock.
  static void QuantityAndType(didodevo::purchasing::POITEMFORM& f) {
    QTest::keyClicks(f.Edit("MQUANT"), "3");
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focus(), f.PRODUCTGROUP) << "Tab goes from the quantity to the stock type";
    Press(Qt::Key_Down);
    ASSERT_EQ(f.PRODUCTGROUP->currentText(), "Sheets");
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focus(), f.MPRODUCTREF) << "then to the stock";
  }
  QPointer<didodevo::purchasing::PURCHASEORDERDETAILS> po_;
};

// The stock chooser opens by Alt+Down, Down, F4 or Space; its list then
// takes the keys: Down moves, Enter or F4 picks the row, Escape picks
// nothing. Each way the picked item is the form's.
TEST_F(PurchaseKeysShell, TheStockChooserOpensAndPicksByKeys) {
  didodevo::purchasing::POITEMFORM* f = NewItem();
  ASSERT_NE(f, nullptr);
  QuantityAndType(*f);
  const struct {
    const char* name;
    Qt::Key open;
    Qt::KeyboardModifiers modifiers;
    std::vector<Qt::Key> inList;
    int picked;  // 0: none
  } cases[] = {{"Alt+Down, Enter", Qt::Key_Down, Qt::AltModifier, {Qt::Key_Return}, 1},
               {"Down, Enter", Qt::Key_Down, Qt::NoModifier, {Qt::Key_Return}, 1},
               {"F4, F4", Qt::Key_F4, Qt::NoModifier, {Qt::Key_F4}, 1},
               {"Space, Enter", Qt::Key_Space, Qt::NoModifier, {Qt::Key_Return}, 1},
               {"Alt+Down, Down, Enter", Qt::Key_Down, Qt::AltModifier, {Qt::Key_Down, Qt::Key_Return}, 2},
               {"Space, Down, F4", Qt::Key_Space, Qt::NoModifier, {Qt::Key_Down, Qt::Key_F4}, 2},
               {"Alt+Down, Escape", Qt::Key_Down, Qt::AltModifier, {Qt::Key_Escape}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f->MPRODUCTREF->clear();
    f->MPRODUCTREF->setFocus();
    QApplication::processEvents();
    Press(c.open, c.modifiers);
    QPointer<QWidget> list = f->MPRODUCTREF->OWIN();
    ASSERT_TRUE(list) << "the key opens the stock list";
    ASSERT_TRUE(Focus() != nullptr && list->isAncestorOf(Focus())) << "the list has the keys";
    for (Qt::Key key : c.inList) Press(key);
    QApplication::processEvents();
    EXPECT_FALSE(list && list->isVisible()) << "the list closed";
    EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), c.picked);
  }
  // A space within a typed name is typed.
  f->MPRODUCTREF->setFocus();
  f->MPRODUCTREF->setText("CLEAR");
  f->MPRODUCTREF->deselect();
  Press(Qt::Key_Space);
  EXPECT_EQ(f->MPRODUCTREF->OWIN(), nullptr);
  EXPECT_EQ(f->MPRODUCTREF->text(), "CLEAR ");
  f->close();
}

// The form filled by keys alone: Tab goes through it as it reads, row by
// row, left to right; the stock, its size and Save are reached and worked
// by keys and the picked stock and size are stored.
TEST_F(PurchaseKeysShell, TheItemFormIsFilledByKeysAloneInScreenOrder) {
  didodevo::purchasing::POITEMFORM* f = NewItem();
  ASSERT_NE(f, nullptr);
  QuantityAndType(*f);
  Press(Qt::Key_Down);  // the list opens on the first row
  Press(Qt::Key_Return);
  ASSERT_EQ(f->MPRODUCTREF->PRODUCTREF(), 1);
  Press(Qt::Key_Tab);
  ASSERT_EQ(Focus(), f->STOCKSIZE) << "Tab goes from the stock to its size";
  Press(Qt::Key_Down);
  EXPECT_EQ(f->Edit("MLENGTH")->text(), "2000") << "the size's cut size";
  // Once round from the quantity: every open field, in reading order.
  f->Edit("MQUANT")->setFocus();
  QApplication::processEvents();
  std::vector<QWidget*> round;
  for (int i = 0; i < 60 && Focus() != nullptr && f->isAncestorOf(Focus()); ++i) {
    if (!round.empty() && Focus() == round.front()) break;
    round.push_back(Focus());
    Press(Qt::Key_Tab);
  }
  ASSERT_GE(round.size(), 10u);
  std::string order;
  for (QWidget* w : round) order += w->objectName().toStdString() + " ";
  for (size_t i = 1; i < round.size(); ++i) {
    const QRect a(round[i - 1]->mapTo(f, QPoint(0, 0)), round[i - 1]->size());
    const QRect b(round[i]->mapTo(f, QPoint(0, 0)), round[i]->size());
    const bool sameRow = std::abs(a.center().y() - b.center().y()) < std::min(a.height(), b.height()) / 2 + 1;
    const bool after = sameRow ? b.left() > a.left() : b.center().y() > a.center().y();
    EXPECT_TRUE(after) << round[i - 1]->objectName().toStdString() << " then " << round[i]->objectName().toStdString()
                       << ": " << order;
  }
  EXPECT_EQ(round.front(), f->Edit("MQUANT"));
  EXPECT_EQ(round.back(), f->CANCELBUTTON) << order;
  // Tab to Save And Exit, Space.
  for (int i = 0; i < 40 && Focus() != f->SAVEBUTTON; ++i) Press(Qt::Key_Tab);
  ASSERT_EQ(Focus(), f->SAVEBUTTON);
  Press(Qt::Key_Space);
  ASSERT_EQ(Items(), 1);
  didodevo::PITEMS items;
  ASSERT_TRUE(items.goTop() && !items.eof());
  EXPECT_EQ(items.fieldGet("PREFNUM").number(), 40);
  EXPECT_EQ(items.fieldGet("QUANT").number(), 3);
  EXPECT_EQ(items.fieldGet("PRODTYPE").number(), 1);
  EXPECT_EQ(items.fieldGet("PRODUCTREF").number(), 1);
  EXPECT_EQ(items.fieldGet("ITEMCODE").number(), 11);
  EXPECT_EQ(items.fieldGet("LENGTH").number(), 2000);
}

// Types keys into the decision dialog that ask opens; true when they closed
// it (it is cancelled otherwise).
bool KeysCloseDecision(const std::vector<Qt::Key>& keys, const std::function<void()>& ask) {
  bool seen = false;
  bool closed = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<peldll::Decision*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = true;
    QPointer<peldll::Decision> alive(box);
    EXPECT_TRUE(QTest::qWaitForWindowActive(box));
    QWidget* at = QApplication::focusWidget();
    if (at == nullptr || !box->isAncestorOf(at)) box->continueButton()->setFocus();
    for (Qt::Key key : keys) {
      if (!alive || QApplication::activeModalWidget() != box) break;
      QWidget* to = QApplication::focusWidget();
      if (to == nullptr || !box->isAncestorOf(to)) to = box->focusWidget();
      QTest::keyClick(to, key);
    }
    closed = !alive || QApplication::activeModalWidget() != box;
    if (!closed) box->cancelButton()->click();
  });
  ask();
  EXPECT_TRUE(seen) << "the dialog opened";
  return closed;
}

// The questions of the purchase windows take Enter on their focused
// button: the first as they open, Cancel once Tab has moved to it.
TEST_F(PurchaseKeysShell, EveryQuestionTakesEnterOnItsFocusedButton) {
  didodevo::purchasing::POITEMFORM* f = NewItem();
  ASSERT_NE(f, nullptr);
  // A sheet without a size: the item would not go into stock.
  f->Edit("MQUANT")->setText("3");
  f->QuantityLeft();
  f->PRODUCTGROUP->setCurrentIndex(f->PRODUCTGROUP->findData(1));
  f->MPRODUCTREF->PRODUCTREF(1);
  f->MPRODUCTREF->setText("6.00mm Clear Float");
  f->StockLeft();
  const struct {
    const char* name;
    std::vector<Qt::Key> keys;
    bool yes;
  } answers[] = {{"Tab to Cancel, Enter", {Qt::Key_Tab, Qt::Key_Return}, false}, {"Enter", {Qt::Key_Return}, true}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.name);
    EXPECT_TRUE(KeysCloseDecision(a.keys, [f] { f->SAVEBUTTONCLICK(); })) << "Stock Size Selection";
    EXPECT_EQ(Items(), a.yes ? 1 : 0) << "saved only on the first button";
  }
  QApplication::processEvents();
  ASSERT_TRUE(po_);
  po_->items()->Refresh();
  for (const auto& a : answers) {
    SCOPED_TRACE(a.name);
    EXPECT_TRUE(KeysCloseDecision(a.keys, [this] { po_->items()->ORDERRECEIVED(); })) << "Tag Order Received";
    didodevo::PITEMS items;
    ASSERT_TRUE(items.goTop() && !items.eof());
    const Value received = items.fieldGet("RECDATE");
    EXPECT_EQ(received.isDate() && !received.date().isBlank(), a.yes) << "received only on the first button";
  }
}

// GLASS_SCREENSHOT_DIR names the folder (skipped without it).
TEST_F(PurchasePagesShell, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  edition_ = didodevo::kFullEdition;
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
