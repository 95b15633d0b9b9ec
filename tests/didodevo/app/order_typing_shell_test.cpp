// An order's Details in the running program, opened from the order list as
// the shell opens it, the list beside it (the user looks at another order
// there), while another workstation (a process of its own, through the
// program's item writer and record edits) saves items and the order: what
// the user typed stays until the user saves it, and the save stores it into
// the window's order or refuses in words a field changed on both.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/item_writer.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_form.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/shell_window.h"
#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_table_view.h"
#include "platform/grid/row_window.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace {

using runtime::Value;
using shelltest::ProgramShell;

class OrderTypingShell : public ProgramShell {
 public:
  OrderTypingShell() { edition_ = didodevo::kFullEdition; }
  template <class T>
  static void Row(const std::vector<std::pair<std::string, Value>>& cells) {
    T t;
    ASSERT_TRUE(t.table().append());
    for (const auto& [c, v] : cells) ASSERT_TRUE(t.fieldPut(c, v)) << c;
    ASSERT_TRUE(t.table().commit().ok());
    t.table().unlock();
  }
  // Client 7's orders 1 and 2 (PO-BAR-1, PO-BAR-2), each with an item, and
  // the stock their items are cut from.
  void Fill() {
    Row<didodevo::CLIENT>({{"CLIENTREF", 7.0}, {"SEARCHNAME", std::string("HARBOUR GLAZING")}, {"LIMIT", 90000.0}});
    std::vector<std::pair<std::string, Value>> stock = {{"PRODUCTREF", 11.0},
                                                        {"TYPE", 1.0},
                                                        {"PRODTYPE", 1.0},
                                                        {"PRODUCT", std::string("Clear Float")},
                                                        {"THICK", 6.0}};
    for (int level = 1; level <= 9; ++level)
      stock.emplace_back(didodevo::pricing::StockColumns(didodevo::pricing::StockKind::kCutToSize, level).unit, 50.0);
    Row<didodevo::STOCK>(stock);
    for (double order : {1.0, 2.0}) {
      Row<didodevo::INVOICE>({{"ORDER", order},
                              {"CLIENTREF", 7.0},
                              {"CUSTORDNO", std::string(order == 1 ? "PO-BAR-1" : "PO-BAR-2")},
                              {"PRIORITY", 50.0},
                              {"INVDATE", runtime::Date::Today()},
                              {"TOBEDEL", runtime::Date::Today().addDays(7)}});
      ASSERT_TRUE(Save(order).ok);
    }
    ASSERT_TRUE(Save(2).ok) << "order 2's second item";
  }
  // An item of 1200 x 800 added to the order through the item writer.
  static didodevo::orders::items::ItemWriteResult Save(double order) {
    didodevo::DELIVERYLIST items;
    didodevo::DELSERV services;
    didodevo::INVOICE header;
    didodevo::CLIENTPARENT client;
    didodevo::orders::items::ItemWriteResult failed;
    if (!header.setOrder("IORDER") || !header.seek(Value(order))) return failed;
    if (!client.setOrder("CLREF") || !client.seek(Value(7.0))) return failed;
    didodevo::orders::items::ItemRow r;
    r.PRODUCTREF = 11;
    r.NTYPE = 1;
    r.NSOLD = 1;
    r.PIECES = 2;
    r.LENGTH = 1200;
    r.WIDTH = 800;
    r.METRES = 1.92;
    r.COST = 50;
    r.NETT = 96;
    r.DESCRIPT = "BAR";
    didodevo::orders::items::ItemWriteRequest request;
    request.today = runtime::Date::Today();
    return didodevo::orders::items::ITEMSAVETEMPLATE(items, services, header, &client, {r}, request);
  }
  // A field of the order written as a record window writes it.
  static bool Put(double order, const char* field, const Value& value) {
    didodevo::INVOICE header;
    if (!header.setOrder("IORDER") || !header.seek(Value(order))) return false;
    pel2dll::RecordEdit edit(header, pel2dll::EditMode::kLock);
    return edit && edit.put(field, value) && edit.commit(xbase::kNotifyRecordChange);
  }
  // What runs in another workstation: a process of its own.
  static bool InAnotherProcess(const std::function<bool()>& what) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(what() ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  static std::string Stored(double order, const char* field) {
    didodevo::INVOICE header;
    if (!header.setOrder("IORDER") || !header.seek(Value(order))) return {};
    const Value v = header.fieldGet(field);
    return v.isNumber() ? runtime::NTrim(v.number()) : runtime::Trim(v.text());
  }
  // The list's rows as it shows them.
  static std::vector<std::string> Shown(const grid::GlassGrid& grid) {
    std::vector<std::string> out;
    for (const grid::RowData& r : grid.rowWindow()->rows()) {
      std::string line;
      for (const Value& v : r.values) {
        line += v.isNumber() ? runtime::NTrim(v.number())
                : v.isDate() ? runtime::DTOC(v.date())
                : v.isText() ? runtime::Trim(v.text())
                             : std::string();
        line += "|";
      }
      out.push_back(line);
    }
    return out;
  }
};

// What the other workstation saves while the user types.
struct Elsewhere {
  const char* name;
  std::function<bool()> save;
  bool sameField;  // the user's Apply refuses it in words
};

void PrintTo(const Elsewhere& e, std::ostream* os) { *os << e.name; }

class OrderTypingCase : public OrderTypingShell, public ::testing::WithParamInterface<Elsewhere> {};

TEST_P(OrderTypingCase, TheTypingInTheOrderDetailsStaysAndTheNextApplyStoresItOrRefusesInWords) {
  const Elsewhere& c = GetParam();
  ASSERT_TRUE(Start(1366, 768));
  Fill();
  shelltest::Activate(Shell());
  ASSERT_EQ(Shell().runCommand("ORDERLIST"), gui::Answered::kCreated);
  auto* list = OpenedWindow<didodevo::orders::ORDERLIST>();
  ASSERT_NE(list, nullptr);
  uint32_t second = 0;
  for (const grid::RowData& r : list->Browser()->rowWindow()->rows()) {
    didodevo::INVOICE probe;
    if (probe.goTo(r.recno) && probe.fieldGet("ORDER").number() == 2) second = r.recno;
  }
  ASSERT_NE(second, 0u) << "order 2 listed";
  ASSERT_TRUE(list->orders().goTo(second));
  QApplication::processEvents();
  ASSERT_NE(Shell().runCommand("VIEWFORM"), gui::Answered::kNone);
  QPointer<didodevo::orders::ORDERDETAILS> details = OpenedWindow<didodevo::orders::ORDERDETAILS>();
  ASSERT_TRUE(details);
  ASSERT_NE(details->form(), nullptr) << "opened on its Details";
  // The user looks at the order's items first; their grid stays beside.
  details->ShowPage(didodevo::orders::kItemsPage);
  QApplication::processEvents();
  details->ShowPage(didodevo::orders::kDetailsPage);
  QApplication::processEvents();
  QLineEdit* typed = details->form()->mCUSTORDNO;
  EXPECT_EQ(typed->text().trimmed().toStdString(), "PO-BAR-2");
  typed->setFocus();
  typed->selectAll();
  QTest::keyClicks(typed, "NEW-REF");
  // A look at the other order in the list beside: a click on its row moves
  // the table the window shares with the list.
  int other = -1;
  const std::vector<grid::RowData>& rows = list->Browser()->rowWindow()->rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].recno != second) other = static_cast<int>(i);
  ASSERT_GE(other, 0);
  grid::GridTableView* view = list->Browser()->tableView();
  const QRect cell = view->visualRect(view->model()->index(other, 1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  QApplication::processEvents();
  ASSERT_NE(list->orders().recNo(), second) << "the list stands on the other order";
  EXPECT_EQ(typed->text().toStdString(), "NEW-REF") << "the window keeps its order and the typing";
  // Back to the order's window.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details->parentWidget()));
  QApplication::processEvents();
  EXPECT_EQ(typed->text().toStdString(), "NEW-REF");

  const std::vector<std::string> before = Shown(*list->Browser());
  ASSERT_TRUE(InAnotherProcess(c.save));
  // The list beside the window shows the other's save, and the watches
  // have ticked again since.
  for (int i = 0; i < 100 && Shown(*list->Browser()) == before; ++i) QTest::qWait(100);
  EXPECT_NE(Shown(*list->Browser()), before) << "the list shows the other workstation's save";
  QTest::qWait(1500);
  ASSERT_TRUE(details);
  EXPECT_EQ(typed->text().toStdString(), "NEW-REF") << "the typing stands";
  shelltest::SavePicture(Shell(), (std::string("order-details-typing-kept-") + c.name + ".png").c_str());

  sink_.boxes.clear();
  const bool saved = details->ApplyButton();
  if (c.sameField) {
    EXPECT_FALSE(saved);
    ASSERT_FALSE(sink_.boxes.empty()) << "refused in words";
    EXPECT_NE(sink_.boxes.back().text.find("Customer Order No"), std::string::npos) << sink_.boxes.back().text;
    EXPECT_EQ(Stored(2, "CUSTORDNO"), "THEIRS");
    EXPECT_EQ(typed->text().toStdString(), "NEW-REF") << "the typing kept";
  } else {
    EXPECT_TRUE(saved) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
    EXPECT_EQ(Stored(2, "CUSTORDNO"), "NEW-REF") << "the next Apply stores it";
    EXPECT_EQ(Stored(1, "CUSTORDNO"), "PO-BAR-1") << "into its own order";
  }
  if (std::string(c.name) == "ThisOrdersOtherField") {
    EXPECT_EQ(Stored(2, "PRIORITY"), "10") << "beside theirs";
  }
  details->close();
  list->close();
  QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(
    AnotherWorkstation, OrderTypingCase,
    ::testing::Values(
        Elsewhere{"AnotherOrdersItem", [] { return OrderTypingShell::Save(1).ok; }, false},
        Elsewhere{"ThisOrdersItem", [] { return OrderTypingShell::Save(2).ok; }, false},
        Elsewhere{"ThisOrdersOtherField", [] { return OrderTypingShell::Put(2, "PRIORITY", Value(10.0)); }, false},
        Elsewhere{"ThisOrdersSameField",
                  [] { return OrderTypingShell::Put(2, "CUSTORDNO", Value(std::string("THEIRS"))); }, true}),
    [](const ::testing::TestParamInfo<Elsewhere>& info) { return std::string(info.param.name); });

// Order Item Details opened from the order's Items page, the items' grid
// beside it: a label typed over BAR stays while the user looks at the
// order's other item in the grid and another workstation changes this
// item's length, and Apply stores the label beside their length.
TEST_F(OrderTypingShell, TheTypingInOrderItemDetailsStaysAndApplyStoresItBesideTheirs) {
  ASSERT_TRUE(Start(1366, 768));
  Fill();
  shelltest::Activate(Shell());
  ASSERT_EQ(Shell().runCommand("ORDERLIST"), gui::Answered::kCreated);
  auto* list = OpenedWindow<didodevo::orders::ORDERLIST>();
  ASSERT_NE(list, nullptr);
  for (const grid::RowData& r : list->Browser()->rowWindow()->rows()) {
    didodevo::INVOICE probe;
    if (probe.goTo(r.recno) && probe.fieldGet("ORDER").number() == 2) {
      ASSERT_TRUE(list->orders().goTo(r.recno));
    }
  }
  QApplication::processEvents();
  ASSERT_NE(Shell().runCommand("VIEWFORM"), gui::Answered::kNone);
  QPointer<didodevo::orders::ORDERDETAILS> details = OpenedWindow<didodevo::orders::ORDERDETAILS>();
  ASSERT_TRUE(details);
  details->ShowPage(didodevo::orders::kItemsPage);
  QApplication::processEvents();
  auto* items = qobject_cast<didodevo::orders::ORDERITEMLIST*>(details->currentPage());
  ASSERT_NE(items, nullptr);
  ASSERT_FALSE(items->Browser()->rowWindow()->rows().empty());
  const uint32_t first = items->Browser()->rowWindow()->rows().front().recno;
  ASSERT_TRUE(items->Browser()->server()->goTo(first));
  QApplication::processEvents();
  ASSERT_NE(Shell().runCommand("VIEWFORM"), gui::Answered::kNone);
  QPointer<didodevo::orders::ORDERITEMDETAILS> item = OpenedWindow<didodevo::orders::ORDERITEMDETAILS>();
  ASSERT_TRUE(item);
  ASSERT_NE(item->form(), nullptr);
  QLineEdit* label = item->form()->MDESCRIPT;
  EXPECT_EQ(label->text().trimmed().toStdString(), "BAR");
  label->setFocus();
  label->selectAll();
  QTest::keyClicks(label, "KITCHEN");
  // A look at the order's other item in the grid beside: Down there.
  grid::GridTableView* view = items->Browser()->tableView();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_NE(items->Browser()->server()->recNo(), first) << "the grid stands on the other item";
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(item->parentWidget()));
  QApplication::processEvents();
  EXPECT_EQ(label->text().toStdString(), "KITCHEN") << "the window keeps its item and the typing";
  const std::vector<std::string> shownBefore = Shown(*items->Browser());
  ASSERT_TRUE(InAnotherProcess([first] {
    didodevo::DELIVERYLIST lines;
    if (!lines.goTo(first)) return false;
    pel2dll::RecordEdit edit(lines, pel2dll::EditMode::kLock);
    return edit && edit.put("LENGTH", Value(1500.0)) && edit.commit(xbase::kNotifyRecordChange);
  }));
  // The items' grid beside shows their length, and its watch has ticked
  // again since.
  for (int i = 0; i < 100 && Shown(*items->Browser()) == shownBefore; ++i) QTest::qWait(100);
  EXPECT_NE(Shown(*items->Browser()), shownBefore) << "the grid shows the other workstation's save";
  QTest::qWait(1500);
  ASSERT_TRUE(item);
  EXPECT_EQ(label->text().toStdString(), "KITCHEN") << "the typing stands";
  shelltest::SavePicture(Shell(), "order-item-details-typing-kept.png");
  sink_.boxes.clear();
  EXPECT_TRUE(item->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  didodevo::DELIVERYLIST lines;
  ASSERT_TRUE(lines.goTo(first));
  EXPECT_EQ(runtime::Trim(lines.fieldGet("DESCRIPT").text()), "KITCHEN") << "Apply stores the typing";
  EXPECT_EQ(lines.fieldGet("LENGTH").number(), 1500) << "beside theirs";
  item->close();
  details->close();
  list->close();
  QApplication::processEvents();
}

}  // namespace
