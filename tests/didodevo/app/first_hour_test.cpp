// The first hour of a new user, through the real windows of the running
// program on a 1366 x 768 screen, on a folder the setup tool made: a client
// added from Clients > Full List with its address, its credit limit given
// on its Account page, an order added from its Orders page, an item of a
// stock sheet with an edge service through the item window and its
// Services dialog, saved, and the order's details with its totals. Every
// window on the way fits the screen (as the window-fit cases check), and
// is pictured in GLASS_SCREENSHOT_DIR when it is set (docs/first-hour/).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_form.h"
#include "didodevo/clients/windows/client_form_acc.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_form.h"
#include "didodevo/pricing/windows/service_link_itemform.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "peldll/app/start_up.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/fit_screen.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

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
  FirstHourOnScreen() { edition_ = didodevo::editions::kFull; }
  void SetUp() override {
    if (!OnFitScreen()) GTEST_SKIP() << "runs on the 1366 x 768 screen of the FirstHour case";
  }
  void TearDown() override {
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
  }
  template <class T>
  static void Row(const std::vector<std::pair<std::string, runtime::Value>>& cells) {
    T t;
    ASSERT_TRUE(t.table().append());
    for (const auto& [c, v] : cells) ASSERT_TRUE(t.fieldPut(c, v)) << c;
    ASSERT_TRUE(t.table().commit().ok());
    t.table().unlock();
  }
  // What the Stock module holds by now: a sheet of clear float priced at
  // every level, one stock size of it, and a lineal edge service.
  void Stock() {
    std::vector<std::pair<std::string, runtime::Value>> stock = {{"PRODUCTREF", 11.0},
                                                                 {"TYPE", 1.0},
                                                                 {"PRODTYPE", 1.0},
                                                                 {"PRODUCT", std::string("Clear Float")},
                                                                 {"THICK", 6.0}};
    for (int level = 1; level <= 9; ++level)
      stock.emplace_back(pricing::StockColumns(pricing::StockKind::kCutToSize, level).unit, 50.0);
    Row<didodevo::STOCK>(stock);
    Row<didodevo::STOCKSIZE>({{"PRODUCTREF", 11.0},
                              {"ITEMCODE", 501.0},
                              {"HEIGHT", 2440.0},
                              {"WIDTH", 1830.0},
                              {"QUANTITY", 14.0},
                              {"SHEETS", 20.0}});
    std::vector<std::pair<std::string, runtime::Value>> service = {
        {"SERVICEREF", 31.0}, {"TYPE", std::string("Flat Polish")}, {"PRICING", 3.0}};
    for (int level = 1; level <= 9; ++level) {
      for (int band = 1; band <= 5; ++band) service.emplace_back("AN" + std::to_string(level * 10 + band), 4.0);
    }
    Row<didodevo::SERVICE>(service);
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
  QMdiSubWindow* FrameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
  void Front(QWidget* w) {
    if (QMdiSubWindow* f = FrameOf(w)) Shell().mdiArea()->setActiveSubWindow(f);
    QApplication::processEvents();
  }
  static void Type(orders::ORDERITEMFORM& f, quil::quillet* box, const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    f.EditFocusChange(box);
  }
};

TEST_F(FirstHourOnScreen, ANewUsersFirstOrderThroughTheWindows) {
  ASSERT_TRUE(Start(0));  // the shell as the program sizes it on this screen
  Stock();
  sink_.answer = true;

  // Accounts Receivable: Clients > Full List, Add; its name and address.
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  ASSERT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<clients::CLIENTLISTBASE*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  Look(list, "1-client-list.png");
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  QPointer<clients::CLIENTDETAILS> client = list->lastDetails();
  ASSERT_TRUE(client);
  auto* address = qobject_cast<clients::CLIENTFORM*>(client->pageOfId(clients::kTabAddress));
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), address->Edit("MNAME")) << "the name takes the focus";
  QTest::keyClicks(address->Edit("MNAME"), "Harbour Glaziers");
  QTest::keyClicks(address->Edit("MSTREET1"), "12 Wharf Rd");
  QTest::keyClicks(address->Edit("MSUBURB"), "Balmain");
  Look(client, "2-client-address.png");
  client->saveExitButton()->click();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(client) << "Save and Exit closes the new client's window";
  didodevo::CLIENT clients;
  ASSERT_TRUE(clients.goTop() && !clients.eof());
  EXPECT_EQ(runtime::Trim(clients.fieldGet("SEARCHNAME").text()), "Harbour Glaziers");
  EXPECT_EQ(Num(clients, "LIMIT"), 0) << "a new client is on Refer";

  // Its Account page (Clients > Client Tabs > Accounts) gives it a limit.
  list->Browser()->refresh();
  Front(list);
  ASSERT_EQ(Shell().runCommand("CLIENTSACCOUNTS"), gui::Answered::kWindow);
  client = list->lastDetails();
  ASSERT_TRUE(client);
  auto* account = qobject_cast<clients::CLIENTFORMACC*>(client->pageOfId(clients::kTabAccount));
  ASSERT_NE(account, nullptr);
  account->Edit("MTLIMIT")->selectAll();
  QTest::keyClicks(account->Edit("MTLIMIT"), "5000");
  Look(client, "3-client-account.png");
  ASSERT_TRUE(client->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  clients.goTop();
  EXPECT_EQ(Num(clients, "LIMIT"), 5000);

  // Its Orders page (Clients > Client Tabs > Orders), Add: the new order.
  client->close();
  QApplication::processEvents();
  Front(list);
  ASSERT_NE(Shell().runCommand("CLIENTSORDERS"), gui::Answered::kNone);
  client = list->lastDetails();
  ASSERT_TRUE(client);
  auto* orderList = qobject_cast<clients::CLIENTORDERBASE*>(client->pageOfId(clients::kTabOrders));
  ASSERT_NE(orderList, nullptr) << "the client's Orders page";
  Front(client);
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  QPointer<orders::ORDERDETAILS> order = orderList->lastDetails();
  ASSERT_TRUE(order) << (sink_.boxes.empty() ? "no order window" : sink_.boxes.back().text);
  EXPECT_EQ(order->windowTitle(), "Order Details");
  orders::ORDERFORM* header = order->form();
  ASSERT_NE(header, nullptr);
  QTest::keyClicks(header->mCUSTORDNO, "PO-1");
  Look(order, "4-order-new.png");
  ASSERT_TRUE(order->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  EXPECT_EQ(order->SETTAB, orders::kItemsPage) << "a new order goes on to its items";
  const double number = order->MORDER->text().toDouble();
  EXPECT_EQ(number, 1);

  // Items page, Add: the item window; a sheet, its size and pieces.
  Front(order);
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  auto* item = OpenedWindow<orders::ORDERITEMDETAILS>();
  ASSERT_NE(item, nullptr);
  orders::ORDERITEMFORM* f = item->form();
  ASSERT_NE(f, nullptr);
  f->ChooseStock(11);
  Type(*f, f->MPIECES, "2");
  Type(*f, f->MLENGTH, "1000");
  Type(*f, f->MWIDTH, "500");
  EXPECT_DOUBLE_EQ(f->Value(f->MMETRES), 1.0) << "two pieces of 1000 x 500";
  const double nett = f->Value(f->MNETT);
  EXPECT_GT(nett, 0) << "the sheet's price at the client's level";

  // Its Services dialog: the edge service on all edges.
  bool dialogSeen = false;
  QTimer::singleShot(0, item, [&] {
    auto* dialog = qobject_cast<pricing::SERVICELINKFORMITEMFORM*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "the Services dialog";
    dialogSeen = true;
    dialog->ChooseService(31);
    dialog->ChooseEdges(8);
    shelltest::Settle(3);
    for (const std::string& fault : FitCheck(dialog, dialog).Faults()) ADD_FAILURE() << "services: " << fault;
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      EXPECT_TRUE(dialog->grab().save(QString("%1/6-item-service.png").arg(dir), "PNG"));
    }
    EXPECT_TRUE(dialog->SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
    if (QApplication::activeModalWidget() == dialog) dialog->close();
  });
  f->ADDRECORD();
  ASSERT_TRUE(dialogSeen);
  ASSERT_EQ(f->serviceBuffer().size(), 1u);
  const double services = f->Value(f->MSERVICES);
  EXPECT_DOUBLE_EQ(services, 4.0 * 3.0 * 2) << "4.00 a metre, 3 m of edges, two pieces";
  EXPECT_DOUBLE_EQ(f->Value(f->MDEBIT), nett + services);
  Look(item, "5-order-item.png");
  item->saveExitButton()->click();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(OpenedWindow<orders::ORDERITEMDETAILS>(), nullptr) << "Save and Exit closes the item window";

  // What was stored, and the order's details showing it.
  didodevo::DELIVERYBASE items;
  ASSERT_TRUE(items.goTop() && !items.eof());
  EXPECT_EQ(Num(items, "ORDER"), number);
  EXPECT_DOUBLE_EQ(Num(items, "SERVICES"), services);
  EXPECT_DOUBLE_EQ(Num(items, "DEBIT"), nett + services);
  didodevo::INVOICE stored;
  ASSERT_TRUE(stored.setOrder("IORDER") && stored.seek(runtime::Value(number)));
  EXPECT_DOUBLE_EQ(Num(stored, "COST"), nett + services) << "the order holds its item";
  ASSERT_TRUE(order);
  order->ShowPage(orders::kDetailsPage);
  Front(order);
  order->DISPLAYBALANCE();
  Look(order, "7-order-details.png", false);
  EXPECT_DOUBLE_EQ(Money(order->MCOST->text()), nett + services) << order->MCOST->text().toStdString();
  EXPECT_GT(Money(order->MSTAX->text()), 0) << "the tax on it";
  EXPECT_DOUBLE_EQ(Money(order->MBAL->text()), Money(order->MCOST->text()) + Money(order->MSTAX->text()))
      << "owed: the debit and its tax";
  EXPECT_EQ(order->MSEARCHNAME->text().trimmed(), "Harbour Glaziers");
  EXPECT_EQ(order->MCUSTORDNO->text().trimmed(), "PO-1");
}

TEST(FirstHour, ANewUsersFirstOrderThroughTheWindowsAt1366By768) { fitscreen::RunOnScreen("FirstHourOnScreen.*", 1.0); }

}  // namespace
