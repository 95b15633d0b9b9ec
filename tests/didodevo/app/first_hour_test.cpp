// The first hour of a new user, through the real windows of the running
// program on a 1366 x 768 screen, on a folder the setup tool made as the
// quick start makes its demo folder: a client added from Clients > Full
// List with its address, its credit limit given on its Account page, a
// cutting station, a sheet priced on its Pricing page and cut at that
// station, an edge service from Stock: Services > Services List, an order
// of two items added from the client's Orders page, one with the edge
// service through the item window and its Services dialog, the order's
// details with its totals, its docket printed to "PDF file" and read back,
// the item tagged in at the station, a running sheet that delivers the
// order, the invoice printed and read back to the cent, and a payment of
// it in full after which the client owes nothing anywhere. Each save is
// made from the keyboard (Tab to a field, type, Enter for the default
// button, Space on a button tabbed to). Every window on the way fits the
// screen (as the window-fit cases check), and is pictured in
// GLASS_SCREENSHOT_DIR when it is set (docs/guide/pictures/first-hour/).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWindow>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "didodevo/accounts/windows/payment_item_form.h"
#include "quillet/calc_edits.h"
#include "didodevo/accounts/windows/payment_item_list.h"
#include "didodevo/accounts/windows/payment_items.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_lists.h"
#include "didodevo/clients/windows/client_form.h"
#include "didodevo/clients/windows/client_form_acc.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/client.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/delivery/windows/running_sheet_details.h"
#include "didodevo/delivery/windows/running_sheet_list.h"
#include "didodevo/delivery/windows/sheet_print_dialog.h"
#include "didodevo/delivery/windows/sheet_tagging.h"
#include "didodevo/documents/windows/docket_dialog.h"
#include "didodevo/production/windows/station_form.h"
#include "didodevo/production/windows/station_list.h"
#include "didodevo/production/windows/station_window.h"
#include "didodevo/production/windows/tagging_dialog.h"
#include "didodevo/stock/windows/stock_stations.h"
#include "didodevo/reports/windows/invoice_dialog.h"
#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_table_view.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_form.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "didodevo/pricing/windows/service_cost.h"
#include "didodevo/pricing/windows/service_details.h"
#include "didodevo/pricing/windows/service_link_itemform.h"
#include "didodevo/pricing/windows/service_pages.h"
#include "didodevo/pricing/windows/stock_pricing.h"
#include "didodevo/stock/stock_pages.h"
#include "didodevo/stock/windows/stock_attributes.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/windows/stock_list.h"
#include "peldll/app/report_print.h"
#include "peldll/app/start_up.h"
#include "peldll/reports/report_layout_dialog.h"
#include "peldll/reports/report_layout_list.h"
#include "peldll/tables/reports.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/fit_screen.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/support/test_paths.h"

namespace {

using fitscreen::FitCheck;
using fitscreen::OnFitScreen;

double Num(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// A money caption as the windows show it: "1,234.50" and the like, read back.
double Money(const QString& text) {
  QString digits;
  for (QChar c : text) {
    if (c.isDigit() || c == '.' || c == '-') digits += c;
  }
  return digits.toDouble();
}

class FirstHourOnScreen : public shelltest::ProgramShell {
 protected:
  FirstHourOnScreen() { edition_ = didodevo::kFullEdition; }
  void SetUp() override {
    if (!OnFitScreen()) GTEST_SKIP() << "runs on the 1366 x 768 screen of the FirstHour case";
  }
  void TearDown() override {
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
  }
  // The folder the quick start makes for its demo: the same two calls of
  // the setup tool, then the program started on it.
  bool StartOnDemoFolder() {
    data_ = setup::FolderPath(folder_.sub("demo") + "data");
    const std::string tool = GLASS_SETUP_EXE;
    const std::string source = GLASS_SOURCE_DIR;
    const std::string calls[] = {
        "'" + tool + "' --ini '" + start_ + "glass.ini' --examples '" + source +
            "/platform/report/examples' --company 'Demo Glass Co' '" + data_ + "' >/dev/null",
        "'" + tool + "' --examples '" + source + "/didodevo/layouts' '" + data_ + "' >/dev/null"};
    for (const std::string& call : calls) {
      if (std::system(call.c_str()) != 0) {
        ADD_FAILURE() << call;
        return false;
      }
    }
    return StartIn(0, 0);
  }
  // The keyboard: what has the focus gets the keys.
  static QWidget* Focus() { return QApplication::focusWidget(); }
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* at = Focus();
    ASSERT_NE(at, nullptr) << "nothing has the focus";
    QTest::keyClick(at, key, modifiers);
  }
  static void Keys(const QString& text) {
    QWidget* at = Focus();
    ASSERT_NE(at, nullptr) << "nothing has the focus";
    QTest::keyClicks(at, text);
  }
  // Tab (forward) until the focus is on target; false when Tab never
  // reaches it.
  static bool TabTo(QWidget* target) {
    // An editable box's own line edit has the focus for it.
    auto on = [target] { return Focus() != nullptr && (Focus() == target || target->isAncestorOf(Focus())); };
    for (int i = 0; i < 120 && !on(); ++i) {
      if (Focus() == nullptr) return false;
      QTest::keyClick(Focus(), Qt::Key_Tab);
    }
    return on();
  }
  // Tab to a field, its text replaced by what is typed.
  static void Enter(QWidget* field, const QString& text) {
    ASSERT_TRUE(TabTo(field)) << "Tab does not reach " << field->objectName().toStdString() << " from "
                              << (Focus() == nullptr ? "nothing" : Focus()->objectName().toStdString());
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
    Keys(text);
  }
  // Tab to a button and Space, as a keyboard user presses it.
  static void PressButton(QAbstractButton* button) {
    ASSERT_TRUE(TabTo(button)) << "Tab does not reach \"" << button->text().toStdString() << "\"";
    Press(Qt::Key_Space);
  }
  // A field with the focus by a click, as a user starts on a page.
  static void ClickInto(QWidget* field) {
    QTest::mouseClick(field, Qt::LeftButton);
    if (Focus() != field) field->setFocus();
  }
  void Gone() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Utilities: System > Report Editor > List, the layout's row, then Select
  // Printer - Paper Tray - Clone Report Template: "PDF file", Enter.
  void PrintToPdfFile(std::initializer_list<const char*> names) {
    Choose("REPORTLAYOUT");
    auto* layouts = qobject_cast<peldll::ReportFileList*>(Shell().activeChildWindow());
    ASSERT_NE(layouts, nullptr);
    for (const char* layout : names) {
      SCOPED_TRACE(layout);
      peldll::Reports& rows = layouts->reports();
      bool found = false;
      for (rows.goTop(); !rows.eof() && !found; found || rows.skip(1)) {
        found = runtime::Lower(runtime::AllTrim(rows.fieldGet("ORIGNAME").text())) == layout;
      }
      ASSERT_TRUE(found) << "the quick start registers the program's layouts";
      layouts->oGrid->refresh();
      Choose("REPORTSELECTPRINTER");
      QPointer<peldll::ReportAddPrinter> printer = layouts->lastDialog();
      ASSERT_TRUE(printer);
      // The desktop gives a new dialog the focus.
      printer->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(printer));
      shelltest::Settle(3);
      EXPECT_GE(printer->PrinterBox->findText(peldll::kPdfFilePrinter), 0) << "offered beside the printers";
      ASSERT_TRUE(TabTo(printer->PrinterBox));
      if (printer->PrinterBox->lineEdit() != nullptr) printer->PrinterBox->lineEdit()->selectAll();
      Keys(peldll::kPdfFilePrinter);
      Press(Qt::Key_Return);
      Gone();
      BackToTheShell();
      EXPECT_FALSE(printer && printer->isVisible()) << "Enter saves the printer";
      EXPECT_EQ(runtime::AllTrim(rows.fieldGet("PNAME").text()), peldll::kPdfFilePrinter);
    }
    layouts->close();
    Gone();
  }
  // The PDF the last print said it wrote ("<file> Exported."); empty when none.
  std::string Exported() const {
    const std::string tail = " Exported.";
    std::string pdf;
    for (const auto& box : sink_.boxes) {
      if (box.text.size() > tail.size() && box.text.compare(box.text.size() - tail.size(), tail.size(), tail) == 0)
        pdf = box.text.substr(0, box.text.size() - tail.size());
    }
    return pdf;
  }
  // A field scrolled into view on its page, for the picture.
  static void ShowInItsPage(QWidget* field) {
    for (QWidget* w = field->parentWidget(); w != nullptr; w = w->parentWidget()) {
      if (auto* scroller = qobject_cast<QScrollArea*>(w)) scroller->ensureWidgetVisible(field);
    }
  }
  // A modal dialog closed: the desktop gives the shell the focus back.
  void BackToTheShell() {
    Shell().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Shell()));
    shelltest::Settle(3);
  }
  // The window in front, checked to fit and pictured; the focus is checked
  // on a window just opened (a page the test chose keeps it on its tab).
  void Look(QWidget* window, const char* picture, bool justOpened = true) {
    ASSERT_NE(window, nullptr) << picture;
    // Back from a dialog: the shell is the active window again, as on a desktop.
    Shell().activateWindow();
    shelltest::Settle(3);
    QWidget* outer = window;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) outer = frame;
    for (const std::string& fault : FitCheck(window, outer, !justOpened).Faults())
      ADD_FAILURE() << picture << ": " << fault;
    shelltest::SavePicture(Shell(), picture);
  }
  // A line of the bar chosen as a user chooses it: one of the lines of the
  // symbol (a bar may carry it in several menus) must be enabled.
  static QAction* EnabledLine(const char* symbol) {
    for (int i = 0; i < 40; ++i) {
      if (peldll::CorvanMenu* menu = peldll::ShellMenu()) {
        for (const peldll::CorvanMenu::MethodRow& row : menu->METHODIDS) {
          QAction* action = row.symbol == symbol ? menu->actionOf(row.id) : nullptr;
          if (action != nullptr && action->isEnabled()) return action;
        }
      }
      QTest::qWait(25);
    }
    return nullptr;
  }
  static void Choose(const char* symbol) {
    QAction* line = EnabledLine(symbol);
    ASSERT_NE(line, nullptr) << "no line " << symbol << " is enabled";
    line->trigger();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  QMdiSubWindow* FrameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
  void Front(QWidget* w) {
    if (QMdiSubWindow* f = FrameOf(w)) Shell().mdiArea()->setActiveSubWindow(f);
    QApplication::processEvents();
  }
  // The stock field: Tab to it, Space opens the stock list, Enter picks
  // the row (the one sheet).
  static void PickStock(didodevo::orders::ORDERITEMFORM& f, int stockRef) {
    ASSERT_TRUE(TabTo(f.MPRODUCTREF)) << "Tab reaches the stock";
    Press(Qt::Key_Space);
    QPointer<QWidget> list = f.MPRODUCTREF->OWIN();
    ASSERT_TRUE(list) << "Space opens the stock list";
    list->activateWindow();
    shelltest::Settle(3);
    ASSERT_TRUE(Focus() != nullptr && list->isAncestorOf(Focus())) << "the list has the focus";
    Press(Qt::Key_Return);
    shelltest::Settle(3);
    EXPECT_FALSE(list && list->isVisible()) << "Enter picks the row";
    EXPECT_EQ(f.MPRODUCTREF->PRODUCTREF(), stockRef);
  }
  static void Type(didodevo::orders::ORDERITEMFORM& f, quil::quillet* box, const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    f.EditFocusChange(box);
  }
};

TEST_F(FirstHourOnScreen, ANewUsersFirstOrderThroughTheWindows) {
  ASSERT_TRUE(StartOnDemoFolder());  // the shell as the program sizes it on this screen
  Shell().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Shell()));
  sink_.answer = true;

  // Accounts Receivable: Clients > Full List, Add; its name and address.
  Choose("MODULEAR");
  Choose("CLIENTLIST");
  auto* list = qobject_cast<didodevo::clients::CLIENTLISTBASE*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  Look(list, "1-client-list.png");
  Choose("ADDRECORD");
  QPointer<didodevo::clients::CLIENTDETAILS> client = list->lastDetails();
  ASSERT_TRUE(client);
  auto* address = qobject_cast<didodevo::clients::CLIENTFORM*>(client->pageOfId(didodevo::clients::kTabAddress));
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(Focus(), address->Edit("MNAME")) << "the name takes the focus";
  Keys("Harbour Glaziers");
  Enter(address->Edit("MSTREET1"), "12 Wharf Rd");
  Enter(address->Edit("MSUBURB"), "Balmain");
  Look(client, "2-client-address.png", false);
  Press(Qt::Key_Return);  // Save and Exit
  Gone();
  EXPECT_FALSE(client) << "Enter saves the new client and closes its window";
  didodevo::CLIENT clients;
  ASSERT_TRUE(clients.goTop() && !clients.eof());
  EXPECT_EQ(runtime::Trim(clients.fieldGet("SEARCHNAME").text()), "Harbour Glaziers");
  EXPECT_EQ(Num(clients, "LIMIT"), 0) << "a new client is on Refer";

  // Its Account page (Clients > Client Tabs > Accounts) gives it a limit.
  list->Browser()->refresh();
  Choose("CLIENTSACCOUNTS");
  client = list->lastDetails();
  ASSERT_TRUE(client);
  auto* account = qobject_cast<didodevo::clients::CLIENTFORMACC*>(client->pageOfId(didodevo::clients::kTabAccount));
  ASSERT_NE(account, nullptr);
  ClickInto(account->Edit("MTLIMIT"));
  account->Edit("MTLIMIT")->selectAll();
  Keys("5000");
  Look(client, "3-client-account.png", false);
  PressButton(client->applyButton());
  clients.goTop();
  EXPECT_EQ(Num(clients, "LIMIT"), 5000) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  Press(Qt::Key_Escape);
  Gone();
  EXPECT_FALSE(client) << "Escape closes the saved client";

  // Utilities: Production > Stations > List, Add: the cutting station
  // (kind "1"), Save and Exit.
  Choose("MODULEU");
  Choose("SHOWSTATIONLIST");
  auto* stationList = qobject_cast<didodevo::production::STATIONLIST*>(Shell().activeChildWindow());
  ASSERT_NE(stationList, nullptr);
  Choose("ADDRECORD");
  QPointer<didodevo::production::STATIONDETAILS> station = stationList->lastDetails();
  ASSERT_TRUE(station);
  shelltest::Settle(3);
  didodevo::production::STATIONFORM* stationForm = station->form();
  ASSERT_NE(stationForm, nullptr);
  Enter(stationForm->Edit("MDESCRIPT"), "Cutting Table");
  ASSERT_TRUE(TabTo(stationForm->KindButton("1")));
  Press(Qt::Key_Space);
  EXPECT_TRUE(stationForm->KindButton("1")->isChecked()) << "Space picks the cutting kind";
  ShowInItsPage(stationForm->Edit("MDESCRIPT"));
  Look(station, "4-station.png", false);
  PressButton(station->saveExitButton());
  Gone();
  EXPECT_FALSE(station) << "Save and Exit saves the station: " << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  Shell().CloseAllWindows();
  Gone();
  Choose("MODULESTOCK");

  // Stock: Stock > Sheets, Add: a sheet of clear float, its purchase price,
  // on its Pricing page the cut-to-size price at every level, and on its
  // Stations And Production Streams page the cutting station.
  Choose("SHOWSTOCKS");
  Choose("ADDRECORD");
  QPointer<didodevo::stock::STOCKDETAILS> sheet =
      qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_TRUE(sheet);
  auto* attributes = qobject_cast<didodevo::stock::STOCKATTRIBUTES*>(sheet->pageOfId(didodevo::stock::kAttributesPage));
  ASSERT_NE(attributes, nullptr);
  Enter(attributes->mPRODUCT, "Clear Float");
  Enter(attributes->mTHICK, "6");
  Enter(attributes->mPURCHASE, "20");
  ASSERT_TRUE(TabTo(attributes->mPRODTYPE));
  Press(Qt::Key_Down);  // the first glass type
  EXPECT_GE(attributes->mPRODTYPE->currentIndex(), 0);
  PressButton(sheet->applyButton());  // the item's other pages join
  sheet->ShowPage(didodevo::stock::kPricingPage);
  auto* prices = qobject_cast<didodevo::pricing::STOCKPRICING*>(sheet->pageOfId(didodevo::stock::kPricingPage));
  ASSERT_NE(prices, nullptr);
  // Level 2 first: the others may be worked out from it.
  for (int level : {2, 1, 3, 4, 5, 6, 7, 8, 9}) {
    SCOPED_TRACE(level);
    // In whichever cell the company's markup mode leaves open: 100 % on
    // the purchase price, $20 on it, or $40 a unit.
    const struct {
      didodevo::pricing::STOCKPRICING::Column column;
      const char* typed;
    } cells[] = {{didodevo::pricing::STOCKPRICING::kPercent, "100"},
                 {didodevo::pricing::STOCKPRICING::kDollar, "20"},
                 {didodevo::pricing::STOCKPRICING::kUnit, "40"}};
    bool typed = false;
    for (const auto& c : cells) {
      quil::quillet* cell = prices->cell(didodevo::pricing::StockKind::kCutToSize, level, c.column);
      if (typed || cell == nullptr || !cell->isEnabled()) continue;
      ClickInto(cell);
      cell->selectAll();
      Keys(c.typed);
      Press(Qt::Key_Tab);
      typed = true;
    }
    ASSERT_TRUE(typed) << "no cut-to-size cell open";
  }
  Look(sheet, "5-stock-pricing.png", false);
  sheet->ShowPage(didodevo::stock::kStationsPage);
  auto* routes = qobject_cast<didodevo::stock::STOCKSTATIONS*>(sheet->pageOfId(didodevo::stock::kStationsPage));
  ASSERT_NE(routes, nullptr);
  ClickInto(routes->mSCUT);
  Press(Qt::Key_Down);  // the one cutting station
  EXPECT_EQ(routes->mSCUT->currentText().trimmed(), "Cutting Table");
  Press(Qt::Key_Return);  // Save and Exit
  Gone();
  EXPECT_FALSE(sheet) << "Enter saves the sheet and closes it: "
                      << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  didodevo::STOCK stocks;
  ASSERT_TRUE(stocks.goTop() && !stocks.eof());
  const int stockRef = static_cast<int>(Num(stocks, "PRODUCTREF"));
  EXPECT_EQ(runtime::Trim(stocks.fieldGet("PRODUCT").text()), "Clear Float");
  EXPECT_DOUBLE_EQ(Num(stocks, "PURCHASE"), 20);
  for (int level = 1; level <= 9; ++level) {
    const std::string column = didodevo::pricing::StockColumns(didodevo::pricing::StockKind::kCutToSize, level).unit;
    EXPECT_DOUBLE_EQ(Num(stocks, column.c_str()), 40) << column;
  }
  EXPECT_EQ(Num(stocks, "STATIONREF"), 1) << "cut at the new station";

  // Stock: Services > Services List, Add: a lineal edge service, its
  // annealed price on its Annealed Pricing page.
  Choose("SERVICELISTFUNC");
  Choose("ADDRECORD");
  QPointer<didodevo::pricing::SERVICEDETAILS> service =
      qobject_cast<didodevo::pricing::SERVICEDETAILS*>(Shell().activeChildWindow());
  ASSERT_TRUE(service);
  auto* serviceForm =
      qobject_cast<didodevo::pricing::SERVICEFORM1*>(service->pageOfId(didodevo::pricing::kDetailsPage));
  ASSERT_NE(serviceForm, nullptr);
  Enter(serviceForm->mTYPE, "Flat Polish");
  ASSERT_TRUE(TabTo(serviceForm->mPRICING));
  Keys("Lineal");
  EXPECT_EQ(serviceForm->Pricing(), 3) << "Lineal";
  PressButton(service->applyButton());  // the service's other pages join
  service->ShowPage(didodevo::pricing::kAnnealedPage);
  auto* annealed = qobject_cast<didodevo::pricing::SERVICECOST*>(service->pageOfId(didodevo::pricing::kAnnealedPage));
  ASSERT_NE(annealed, nullptr);
  const int rates = annealed->rowsInUse();
  ASSERT_GE(rates, 2) << "the code table's annealed rates";
  for (int level : {2, 1, 3, 4, 5, 6, 7, 8, 9}) {
    if (level > rates) continue;
    for (int band = 1; band <= 5; ++band) {
      ClickInto(annealed->cell(level, band));
      annealed->cell(level, band)->selectAll();
      Keys("4");
      Press(Qt::Key_Tab);
    }
  }
  const std::string last = annealed->ColumnOf(rates, 5);
  Look(service, "6-service-pricing.png", false);
  PressButton(service->saveExitButton());
  Gone();
  EXPECT_FALSE(service) << "Enter saves the service and closes it: "
                        << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  didodevo::SERVICE services;
  ASSERT_TRUE(services.goTop() && !services.eof());
  const double serviceRef = Num(services, "SERVICEREF");
  EXPECT_EQ(runtime::Trim(services.fieldGet("TYPE").text()), "Flat Polish");
  EXPECT_EQ(Num(services, "PRICING"), 3);
  EXPECT_DOUBLE_EQ(Num(services, "AN11"), 4);
  EXPECT_DOUBLE_EQ(Num(services, last.c_str()), 4) << last;
  Shell().CloseAllWindows();
  Gone();

  // Order Entry: Clients > Full List, the client's Orders page (Clients >
  // Client Tabs > Orders), Add: the new order.
  Choose("MODULEOE");
  Choose("CLIENTLIST");
  list = qobject_cast<didodevo::clients::CLIENTLISTBASE*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  Choose("CLIENTSORDERS");
  client = list->lastDetails();
  ASSERT_TRUE(client);
  auto* orderList = qobject_cast<didodevo::clients::CLIENTORDERBASE*>(client->pageOfId(didodevo::clients::kTabOrders));
  ASSERT_NE(orderList, nullptr) << "the client's Orders page";
  Choose("ADDRECORD");
  QPointer<didodevo::orders::ORDERDETAILS> order = orderList->lastDetails();
  ASSERT_TRUE(order) << (sink_.boxes.empty() ? "no order window" : sink_.boxes.back().text);
  EXPECT_EQ(order->windowTitle(), "Order Details");
  didodevo::orders::ORDERFORM* header = order->form();
  ASSERT_NE(header, nullptr);
  Enter(header->mCUSTORDNO, "PO-1");
  Look(order, "7-order-new.png", false);
  PressButton(order->applyButton());
  EXPECT_EQ(order->SETTAB, didodevo::orders::kItemsPage)
      << "a new order goes on to its items: " << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  const double number = order->MORDER->text().toDouble();
  EXPECT_EQ(number, 1);
  order->DISPLAYBALANCE();
  EXPECT_DOUBLE_EQ(Money(order->MAVAILABLECREDIT->text()), 5000) << "nothing on the order yet: the whole limit";

  // Items page, Add: the item window; the sheet, its size and pieces.
  Choose("ADDRECORD");
  QPointer<didodevo::orders::ORDERITEMDETAILS> item = OpenedWindow<didodevo::orders::ORDERITEMDETAILS>();
  ASSERT_TRUE(item);
  didodevo::orders::ORDERITEMFORM* f = item->form();
  ASSERT_NE(f, nullptr);
  PickStock(*f, stockRef);
  Type(*f, f->MPIECES, "2");
  Type(*f, f->MLENGTH, "1000");
  Type(*f, f->MWIDTH, "500");
  EXPECT_DOUBLE_EQ(f->Value(f->MMETRES), 1.0) << "two pieces of 1000 x 500";
  const double nett = f->Value(f->MNETT);
  EXPECT_DOUBLE_EQ(nett, 40.0) << "a square metre at $40";

  // Its Services dialog: the edge service on all edges, saved with Enter.
  bool dialogSeen = false;
  QTimer::singleShot(0, item, [&] {
    auto* dialog = qobject_cast<didodevo::pricing::SERVICELINKFORMITEMFORM*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "the Services dialog";
    dialogSeen = true;
    // The service box has the focus: Down steps through the services to
    // the edge one, each step choosing as a pick from the list does.
    shelltest::Settle(3);
    QWidget* box = Focus();
    EXPECT_EQ(box, dialog->mSERVICEREF) << "the service box has the focus, not "
                                        << (box ? box->metaObject()->className() : "") << " "
                                        << (box ? box->objectName().toStdString() : "");
    if (box == nullptr) box = dialog->mSERVICEREF;
    for (int i = 0; i < dialog->mSERVICEREF->count() && dialog->mSERVICEREF->currentData().toDouble() != serviceRef;
         ++i)
      QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(dialog->mSERVICEREF->currentData().toDouble(), serviceRef) << "Down reaches the edge service";
    // The edges the box shows as the service is chosen are the ones priced.
    EXPECT_EQ(dialog->EDGEBOX->currentText(), "All Four Edges");
    EXPECT_DOUBLE_EQ(dialog->mUNITS->value().number(), 3.0) << "3 m of edges, priced at once";
    EXPECT_DOUBLE_EQ(dialog->mCOST->value().number(), 24.0) << "4.00 a metre, 3 m, two pieces";
    shelltest::Settle(3);
    for (const std::string& fault : FitCheck(dialog, dialog).Faults()) ADD_FAILURE() << "services: " << fault;
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      EXPECT_TRUE(dialog->grab().save(QString("%1/9-item-service.png").arg(dir), "PNG"));
    }
    QWidget* at = Focus();
    EXPECT_TRUE(at != nullptr && dialog->isAncestorOf(at)) << "the focus is in the dialog";
    if (at != nullptr) QTest::keyClick(at, Qt::Key_Return);
    if (QApplication::activeModalWidget() == dialog) {
      ADD_FAILURE() << "Enter left the Services dialog open: " << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
      dialog->close();
    }
  });
  Choose("ADDRECORD");
  ASSERT_TRUE(dialogSeen);
  ASSERT_EQ(f->serviceBuffer().size(), 1u);
  const double services1 = f->Value(f->MSERVICES);
  EXPECT_DOUBLE_EQ(services1, 4.0 * 3.0 * 2) << "4.00 a metre, 3 m of edges, two pieces";
  EXPECT_DOUBLE_EQ(f->Value(f->MDEBIT), nett + services1);
  Look(item, "8-order-item.png", false);
  ASSERT_TRUE(item->isAncestorOf(Focus())) << "the focus is back in the item window";
  // Enter in a number moves on to the next field: Tab to Save and Exit.
  PressButton(item->saveExitButton());
  Gone();
  EXPECT_FALSE(item) << "Enter saves the item and closes its window";

  // The second item: one piece of the sheet, no service.
  Choose("ADDRECORD");
  item = OpenedWindow<didodevo::orders::ORDERITEMDETAILS>();
  ASSERT_TRUE(item);
  f = item->form();
  ASSERT_NE(f, nullptr);
  PickStock(*f, stockRef);
  Type(*f, f->MPIECES, "1");
  Type(*f, f->MLENGTH, "800");
  Type(*f, f->MWIDTH, "600");
  const double nett2 = f->Value(f->MNETT);
  EXPECT_DOUBLE_EQ(nett2, runtime::Round(0.48 * 40, 2)) << "0.48 m2 at $40";
  EXPECT_DOUBLE_EQ(f->Value(f->MSERVICES), 0);
  PressButton(item->saveExitButton());
  Gone();
  EXPECT_FALSE(item) << "Enter saves the second item";

  // What was stored, and the order's details showing it.
  const double total = nett + services1 + nett2;
  didodevo::DELIVERYBASE items;
  int stored = 0;
  double debits = 0;
  for (items.goTop(); !items.eof(); items.skip(1)) {
    EXPECT_EQ(Num(items, "ORDER"), number);
    debits += Num(items, "DEBIT");
    ++stored;
  }
  EXPECT_EQ(stored, 2);
  EXPECT_DOUBLE_EQ(debits, total);
  didodevo::INVOICE orderRow;
  ASSERT_TRUE(orderRow.setOrder("IORDER") && orderRow.seek(runtime::Value(number)));
  EXPECT_DOUBLE_EQ(Num(orderRow, "COST"), total) << "the order holds its items";
  ASSERT_TRUE(order);
  order->ShowPage(didodevo::orders::kDetailsPage);
  order->DISPLAYBALANCE();
  Look(order, "10-order-details.png", false);
  EXPECT_DOUBLE_EQ(Money(order->MCOST->text()), total) << order->MCOST->text().toStdString();
  EXPECT_GT(Money(order->MSTAX->text()), 0) << "the tax on it";
  EXPECT_DOUBLE_EQ(Money(order->MBAL->text()), Money(order->MCOST->text()) + Money(order->MSTAX->text()))
      << "owed: the debit and its tax";
  // The items booked their debit on the client as they were saved: the
  // order's balance is counted once.
  EXPECT_DOUBLE_EQ(Money(order->MAVAILABLECREDIT->text()), runtime::Round(5000 - Money(order->MBAL->text()), 2))
      << order->MAVAILABLECREDIT->text().toStdString() << " of a 5,000 limit";
  EXPECT_EQ(order->MSEARCHNAME->text().trimmed(), "Harbour Glaziers");
  EXPECT_EQ(order->MCUSTORDNO->text().trimmed(), "PO-1");
  items.goTop();
  const std::string firstRef = runtime::NTrim(Num(items, "DELREF"));

  // No printer here: the docket's, the running sheet's and the invoice's
  // layouts print to "PDF file".
  Choose("MODULEU");
  EXPECT_TRUE(order && order->isEnabled()) << "the order comes along to Utilities, usable";
  PrintToPdfFile({"oecutb", "oecutg", "reprun", "repinv"});

  // Order Entry: the order's Print (Alt P), from whichever of its pages is
  // shown (here its Details): Print Dockets, Print.
  Choose("MODULEOE");
  ASSERT_TRUE(order) << "the order stays open across modules";
  Shell().activateWindow();
  shelltest::Settle(3);
  order->ShowPage(didodevo::orders::kDetailsPage);
  shelltest::Settle(3);
  auto* typedInto = qobject_cast<QLineEdit*>(Focus());
  const QString typedBefore = typedInto != nullptr ? typedInto->text() : QString();
  sink_.boxes.clear();
  bool docketSeen = false;
  QTimer::singleShot(0, order, [&] {
    auto* docket = qobject_cast<didodevo::documents::DOCKETPRINT*>(QApplication::activeModalWidget());
    ASSERT_NE(docket, nullptr) << "Print Dockets";
    docketSeen = true;
    shelltest::Settle(3);
    for (const std::string& fault : FitCheck(docket, docket).Faults()) ADD_FAILURE() << "dockets: " << fault;
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      EXPECT_TRUE(docket->grab().save(QString("%1/11-docket-print.png").arg(dir), "PNG"));
    }
    // One cutting docket, as a new folder gives: the count has the focus.
    EXPECT_EQ(Focus(), docket->MOECUT);
    EXPECT_EQ(docket->MOECUT->value(), 1);
    QPushButton* print = nullptr;
    for (QPushButton* b : docket->findChildren<QPushButton*>())
      if (b->text() == "Print") print = b;
    ASSERT_NE(print, nullptr);
    PressButton(print);
    if (QApplication::activeModalWidget() == docket) Press(Qt::Key_Escape);
  });
  Press(Qt::Key_P, Qt::AltModifier);
  ASSERT_TRUE(docketSeen) << "Alt P on the order's Details page opens Print Dockets";
  if (typedInto != nullptr) {
    EXPECT_EQ(typedInto->text(), typedBefore) << "Alt P typed nothing into the field";
  }
  std::string pdf = Exported();
  ASSERT_FALSE(pdf.empty()) << "the print says which PDF it wrote: "
                            << (sink_.boxes.empty() ? "nothing" : sink_.boxes.back().text);
  const std::string docketText = shelltest::PdfText(pdf);
  EXPECT_NE(docketText.find("Demo Glass Co"), std::string::npos) << docketText;
  EXPECT_NE(docketText.find(firstRef), std::string::npos) << "item " << firstRef << " in " << docketText;
  ASSERT_TRUE(orderRow.seek(runtime::Value(number)));
  EXPECT_FALSE(orderRow.fieldGet("PRINTEDC").date().isBlank()) << "the print puts the order into production";

  // Production: Cutting Stations > List, the station's Movement, Tagging >
  // Tag Into Station: the item's reference, Enter; the window says what
  // was booked.
  order->close();
  Gone();
  BackToTheShell();
  Choose("MODULEPROD");
  Choose("STATIONCUTTING");
  auto* cutting = qobject_cast<didodevo::production::STATIONLIST*>(Shell().activeChildWindow());
  ASSERT_NE(cutting, nullptr);
  ASSERT_TRUE(cutting->stations().goTop() && !cutting->stations().eof());
  Choose("SHOWMOVEMENT");
  QPointer<didodevo::production::STATIONDETAILS> atStation =
      qobject_cast<didodevo::production::STATIONDETAILS*>(Shell().activeChildWindow());
  ASSERT_TRUE(atStation) << "the station's Movement line opens its window";
  Press(Qt::Key_I, Qt::AltModifier);  // Tag In
  QPointer<didodevo::production::PRODUCTIONITEMTAG> tag = atStation->tagging();
  ASSERT_TRUE(tag) << "Tagging In";
  tag->activateWindow();
  shelltest::Settle(3);
  EXPECT_EQ(Focus(), tag->MDELREF()) << "the reference first, as a scanner types it";
  Keys(QString::fromStdString(firstRef));
  Press(Qt::Key_Return);
  EXPECT_EQ(tag->MBOOKED()->text().toStdString(), "Tagged In : 1 Piece - Item " + firstRef + " - Order 1");
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    EXPECT_TRUE(tag->grab().save(QString("%1/12-tag-in.png").arg(dir), "PNG"));
  }
  Press(Qt::Key_Escape);
  Gone();
  Shell().CloseAllWindows();
  Gone();
  BackToTheShell();

  // Production: Running Sheets > List, Add; Apply numbers it and offers
  // its Orders page.
  Choose("RUNNINGSHEETLIST");
  auto* sheets = qobject_cast<didodevo::delivery::RUNNINGSHEETLIST*>(Shell().activeChildWindow());
  ASSERT_NE(sheets, nullptr);
  Choose("ADDRECORD");
  QPointer<didodevo::delivery::RUNSHTDETAILS> run = sheets->lastDetails();
  ASSERT_TRUE(run);
  Enter(run->form()->MDRINAME, "Ann");
  PressButton(run->applyButton());
  const double runRef = run->MRUNREF->text().toDouble();
  ASSERT_GT(runRef, 0) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  Look(run, "13-running-sheet.png", false);

  // Running Sheets > Add Orders Via Tagging, from the sheet's Details page as
  // from its Orders: the order's row, Enter.
  run->SETTAB = 1;
  run->SelectTab();
  shelltest::Settle(2);
  Choose("ADDORDER");
  auto* tagging = qobject_cast<didodevo::delivery::RUNNINGSHEETITEMFORM*>(Shell().activeChildWindow());
  ASSERT_NE(tagging, nullptr);
  ASSERT_FALSE(tagging->orders().eof());
  EXPECT_EQ(Num(tagging->orders(), "ORDER"), number);
  tagging->oGrid->tableView()->setFocus();
  Press(Qt::Key_Return);
  ASSERT_TRUE(orderRow.seek(runtime::Value(number)));
  EXPECT_EQ(Num(orderRow, "RUNREF"), runRef) << "Enter puts the order on the sheet";
  Press(Qt::Key_Escape);
  Gone();

  // The sheet's Print: Tag All Orders As Delivered (Space), Enter.
  ASSERT_TRUE(run);
  BackToTheShell();
  sink_.boxes.clear();
  bool sheetSeen = false;
  QTimer::singleShot(0, run, [&] {
    auto* print = qobject_cast<didodevo::delivery::REPRUNNINGSHEET*>(QApplication::activeModalWidget());
    ASSERT_NE(print, nullptr) << "Print Running Sheet";
    sheetSeen = true;
    shelltest::Settle(3);
    EXPECT_EQ(Focus(), print->TAGDBOX);
    Press(Qt::Key_Space);
    EXPECT_TRUE(print->TAGDBOX->isChecked());
    Press(Qt::Key_Return);
    if (QApplication::activeModalWidget() == print) {
      ADD_FAILURE() << "Enter left Print Running Sheet open";
      print->reject();
    }
  });
  Choose("RUNNINGSHEETPRINT");
  ASSERT_TRUE(sheetSeen);
  pdf = Exported();
  ASSERT_FALSE(pdf.empty()) << (sink_.boxes.empty() ? "nothing said" : sink_.boxes.back().text);
  EXPECT_NE(shelltest::PdfText(pdf).find("Harbour Glaziers"), std::string::npos);
  ASSERT_TRUE(orderRow.seek(runtime::Value(number)));
  EXPECT_FALSE(orderRow.fieldGet("DELDATE").date().isBlank()) << "the printed sheet delivers its orders";
  run->close();
  sheets->close();
  Gone();

  // Accounts Receivable: Reports > Invoices > Print Debtor Invoices -
  // Tagged Not Previously Invoiced: Tab to Print, Space.
  BackToTheShell();
  Choose("MODULEAR");
  sink_.boxes.clear();
  Choose("PRINTDEBTORINVOICES");
  QPointer<didodevo::reports::DEBTORINVOICE> invoices;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<didodevo::reports::DEBTORINVOICE*>(w); d != nullptr && d->isVisible()) invoices = d;
  if (!invoices) invoices = Shell().findChild<didodevo::reports::DEBTORINVOICE*>();
  ASSERT_TRUE(invoices);
  invoices->activateWindow();
  shelltest::Settle(3);
  for (const std::string& fault : FitCheck(invoices, invoices).Faults()) ADD_FAILURE() << "invoices: " << fault;
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    EXPECT_TRUE(invoices->grab().save(QString("%1/14-print-invoices.png").arg(dir), "PNG"));
  }
  PressButton(invoices->PRINTBUTTON_);
  Gone();
  pdf = Exported();
  ASSERT_FALSE(pdf.empty()) << (sink_.boxes.empty() ? "nothing said" : sink_.boxes.back().text);
  ASSERT_TRUE(orderRow.seek(runtime::Value(number)));
  const double owed = runtime::Round(Num(orderRow, "COST") + Num(orderRow, "STAX"), 2);
  const std::string invoiceText = shelltest::PdfText(pdf);
  char cents[32];
  std::snprintf(cents, sizeof cents, "%.2f", owed);
  EXPECT_NE(invoiceText.find(cents), std::string::npos) << "the total " << cents << " in " << invoiceText;
  EXPECT_NE(invoiceText.find("Demo Glass Co"), std::string::npos);
  EXPECT_FALSE(orderRow.fieldGet("PRINTEDI").date().isBlank()) << "the order is invoiced";

  // The client's Payments page (Clients > Client Tabs > Payments), Add:
  // what the invoice asks, Apply; the allocation form opens: Select All,
  // Save.
  BackToTheShell();
  Choose("CLIENTLIST");
  list = qobject_cast<didodevo::clients::CLIENTLISTBASE*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  Choose("CLIENTSPAYMENTS");
  client = list->lastDetails();
  ASSERT_TRUE(client);
  auto* paymentsPage =
      qobject_cast<didodevo::clients::CLIENTPAYMENT*>(client->pageOfId(didodevo::clients::kTabPayments));
  ASSERT_NE(paymentsPage, nullptr);
  Choose("ADDRECORD");
  QPointer<didodevo::accounts::PAYMENTITEMS> payment =
      qobject_cast<didodevo::accounts::PAYMENTITEMS*>(paymentsPage->lastPayment());
  ASSERT_TRUE(payment);
  shelltest::Settle(3);
  Enter(payment->form()->MAMOUNT, cents);
  Look(payment, "15-payment.png", false);
  PressButton(payment->applyButton());
  ASSERT_NE(payment->allocations(), nullptr) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  QPointer<didodevo::accounts::PAYMENTITEMFORM> spread = payment->allocations()->lastForm();
  ASSERT_TRUE(spread) << "the allocation form opens at once";
  shelltest::Settle(3);
  EXPECT_EQ(spread->INVOICELIST->count(), 1) << "the one invoice";
  auto button = [&](const char* caption) -> QPushButton* {
    for (QPushButton* b : spread->findChildren<QPushButton*>())
      if (b->text().remove('&') == caption) return b;
    return nullptr;
  };
  ASSERT_NE(button("Select All"), nullptr);
  PressButton(button("Select All"));
  EXPECT_EQ(Money(spread->MCREDIT->text()), owed);
  Look(spread, "16-payment-allocation.png", false);
  ASSERT_NE(button("Save"), nullptr);
  PressButton(button("Save"));
  Gone();
  EXPECT_FALSE(spread) << "Save closes the allocation form";

  // Paid in full: nothing owed anywhere.
  ASSERT_TRUE(orderRow.seek(runtime::Value(number)));
  EXPECT_DOUBLE_EQ(Num(orderRow, "PAID"), owed);
  EXPECT_DOUBLE_EQ(Num(orderRow, "BAL"), 0) << "the invoice is paid";
  clients.goTop();
  for (const char* column : {"BOOKED", "BOOKEDA", "CCURRENT", "CCURRENTA", "CURRENT", "CURRENTA"})
    EXPECT_DOUBLE_EQ(Num(clients, column), 0) << column;
  Shell().CloseAllWindows();
  Gone();
  BackToTheShell();
  Choose("CLIENTLIST");
  list = qobject_cast<didodevo::clients::CLIENTLISTBASE*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  Choose("CLIENTSACCOUNTS");
  client = list->lastDetails();
  ASSERT_TRUE(client);
  account = qobject_cast<didodevo::clients::CLIENTFORMACC*>(client->pageOfId(didodevo::clients::kTabAccount));
  ASSERT_NE(account, nullptr);
  auto* balance = account->findChild<QLineEdit*>("MCURRENTBALANCE");
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->text().trimmed(), "0.00") << "Current Balance";
  ShowInItsPage(balance);
  Look(client, "17-client-paid.png", false);
}

TEST(FirstHour, ANewUsersFirstOrderThroughTheWindowsAt1366By768) { fitscreen::RunOnScreen("FirstHourOnScreen.*", 1.0); }

// The quick start's demo folder copied whole (cp -a) and the program
// started in the copy: what is written lands in the copy's tables, the
// original's stay as they were. (A folder whose glass.ini names its folders
// in full, as every other shell test starts on, still opens.)
class CopiedDemoFolder : public shelltest::ProgramShell {};

TEST_F(CopiedDemoFolder, TheCopyWorksOnItsOwnTables) {
  const std::string root = folder_.sub("quick");
  const std::string tool = GLASS_SETUP_EXE;
  const std::string source = GLASS_SOURCE_DIR;
  const std::string calls[] = {
      "cd '" + root + "' && mkdir -p demo && '" + tool + "' --ini demo/glass.ini --examples '" + source +
          "/platform/report/examples' --company 'Demo Glass Co' demo/data >/dev/null",
      "cd '" + root + "' && '" + tool + "' --examples '" + source + "/didodevo/layouts' demo/data >/dev/null",
      "cd '" + root + "' && cp -a demo backup-demo"};
  for (const std::string& call : calls) ASSERT_EQ(std::system(call.c_str()), 0) << call;
  start_ = root + "backup-demo/";
  ASSERT_TRUE(StartIn(0, 0));
  EXPECT_EQ(pel3dll::SetDataPath(), root + "backup-demo/data/");
  {
    didodevo::CLIENT clients;
    pel2dll::RecordEdit add(clients, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(add && add.put("CLIENTREF", runtime::Value(1.0)) &&
                add.put("SEARCHNAME", runtime::Value(std::string("Copy Glass"))) && add.commit());
  }
  const auto clients = [](const std::string& folder) {
    xbase::Table t;
    const std::string file = os::FindFileNoCase(folder + didodevo::CLIENT::Description().Spec().file);
    EXPECT_TRUE(t.open(file, {.readOnly = true, .structuralIndex = false}).ok()) << file;
    return t.recCount();
  };
  EXPECT_EQ(clients(root + "backup-demo/data/"), 1u) << "the row lands in the copy";
  EXPECT_EQ(clients(root + "demo/data/"), 0u) << "the original unchanged";
}

}  // namespace
