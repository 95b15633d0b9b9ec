// The order item window in the running program: opened over the order
// details window of an order in the shell, with its services listed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/dates.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "didodevo/pricing/windows/service_link_form.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_form.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/purchasing/windows/transfer_item_po.h"
#include "peldll/tables/supplier.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "peldll/app/corvan_menu.h"
#include "quillet/pe_calendar.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_table_view.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace {

using shelltest::ProgramShell;

// Runs the order item window, its service form, the item list, the check commands and the purchase
// order transfer inside the started program. Most tests follow one path: Start() brings up the
// shell, Fill() writes one client, order, stock item and order item, and a window is opened on
// order 4471 or its item 90001. Start() comes before Fill(), and Fill() before any window that
// reads the records. Results are read from the open windows or, after a save, from tables opened
// anew.
class ItemShell : public ProgramShell {
 protected:
  ItemShell() { edition_ = didodevo::kFullEdition; }
  // Appends one record to T's table, writes the named columns, commits and then unlocks it. A
  // failed ASSERT here leaves only this function: the test is marked as failed but carries on with
  // its next line.
  template <class T>
  static void Row(const std::vector<std::pair<std::string, runtime::Value>>& cells) {
    T t;
    ASSERT_TRUE(t.table().append());
    for (const auto& [c, v] : cells) ASSERT_TRUE(t.fieldPut(c, v)) << c;
    ASSERT_TRUE(t.table().commit().ok());
    t.table().unlock();
  }
  // The records hang together by their keys: the order names client 7, and the item names order
  // 4471 and product 11. The amounts agree too: 4 pieces of 1.2 by 0.8 metres are 3.84 square
  // metres, and 3.84 * 48.5 = 186.24. Tests below assert these figures, so a change here must be
  // carried through to them.
  void Fill() {
    Row<didodevo::CLIENT>({{"CLIENTREF", 7.0}, {"SEARCHNAME", std::string("HARBOUR GLAZING")}, {"LIMIT", 20000.0}});
    Row<didodevo::INVOICE>({{"ORDER", 4471.0},
                            {"CLIENTREF", 7.0},
                            {"CUSTORDNO", std::string("PO-4471")},
                            {"INVDATE", runtime::Date::Today()},
                            {"TOBEDEL", runtime::Date::Today().addDays(3)}});
    // The price columns are added in the loop below, falling by 2 a level: 52.5 - 2 = 50.5 at
    // level 1, down to 52.5 - 18 = 34.5 at level 9.
    std::vector<std::pair<std::string, runtime::Value>> stock = {{"PRODUCTREF", 11.0},
                                                                 {"TYPE", 1.0},
                                                                 {"PRODTYPE", 1.0},
                                                                 {"PRODUCT", std::string("Clear Float")},
                                                                 {"THICK", 6.0}};
    // Its cut-to-size price at each of the nine levels.
    for (int level = 1; level <= 9; ++level)
      stock.emplace_back(didodevo::pricing::StockColumns(didodevo::pricing::StockKind::kCutToSize, level).unit,
                         52.5 - 2 * level);
    Row<didodevo::STOCK>(stock);
    Row<didodevo::STOCKSIZE>({{"PRODUCTREF", 11.0},
                              {"ITEMCODE", 501.0},
                              {"HEIGHT", 2440.0},
                              {"WIDTH", 1830.0},
                              {"QUANTITY", 14.0},
                              {"SHEETS", 20.0}});
    // Tests name both services by number: 31 and 32 in the service buffer, and 32 in the service
    // form.
    Row<didodevo::SERVICE>({{"SERVICEREF", 31.0}, {"TYPE", std::string("POLISH EDGES")}, {"PRICING", 3.0}});
    Row<didodevo::SERVICE>({{"SERVICEREF", 32.0}, {"TYPE", std::string("HOLES 10MM")}, {"PRICING", 1.0}});
    Row<didodevo::DELIVERYBASE>({{"ORDER", 4471.0},
                                 {"DELREF", 90001.0},
                                 {"PRODUCTREF", 11.0},
                                 {"NTYPE", 1.0},
                                 {"NSOLD", 1.0},
                                 {"PIECES", 4.0},
                                 {"LENGTH", 1200.0},
                                 {"WIDTH", 800.0},
                                 {"METRES", 3.84},
                                 {"COST", 48.5},
                                 {"NETT", 186.24},
                                 {"SERVICES", 0.0},
                                 {"DEBIT", 186.24},
                                 {"DESCRIPT", std::string("KITCHEN SPLASHBACK")}});
  }
};

// Opens the item window while the order's own window is up, checks what it shows of the stored
// item, then puts two services into its buffer and checks the new totals.
TEST_F(ItemShell, TheItemWindowOpensOverTheOrderDetailsWithItsServicesListed) {
  ASSERT_TRUE(Start(1280, 1000));
  Fill();
  Shell().move(0, 0);
  auto orders = std::make_shared<didodevo::INVOICE>();
  // The order is set before the seek so that 4471 is looked up as an order number.
  ASSERT_TRUE(orders->setOrder("IORDER"));
  ASSERT_TRUE(orders->seek(runtime::Value(4471.0)));
  auto* details = new didodevo::orders::ORDERDETAILS(&Shell(), orders, false, didodevo::orders::kItemsPage, 0);
  details->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(details);
  QApplication::processEvents();
  // The cast gives null both when nothing opened and when another kind of window came back, so the
  // check below covers both.
  auto* w = qobject_cast<didodevo::orders::ORDERITEMDETAILS*>(
      didodevo::orders::OpenOrderItem(&Shell(), 4471, 90001, false, 1));
  ASSERT_NE(w, nullptr);
  didodevo::orders::ORDERITEMFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), 11);
  EXPECT_EQ(f->Value(f->MPIECES), 4);
  EXPECT_DOUBLE_EQ(f->Value(f->MNETT), 186.24);
  EXPECT_EQ(w->ITEMTEXT->text().left(10), "4 Pieces o");
  EXPECT_EQ(f->MARKUPLABEL->text(), "Sheets - CTS");
  // The array counts from 0 and the levels from 1, so index 8 is level 9; simplified() folds the
  // padding between the sign and the amount into one space.
  EXPECT_EQ(f->MARKUPPRICES[8]->text().simplified(), "$ 34.50") << "the level-9 rate";
  // The lowest of the nine levels' rates, which here is the one of level 9.
  EXPECT_DOUBLE_EQ(f->minimumRate(), 34.50);
  didodevo::pricing::ServiceBufferRow polish{31, 4.5, 16, 0, 72.0, "POLISH ALL EDGES", "", 0, 0, 0, false};
  didodevo::pricing::ServiceBufferRow holes{32, 3.0, 2, 0, 24.0, "2 HOLES 10MM", "", 0, 0, 0, false};
  // The rows are put straight into the form's buffer, so SERVICEBALANCE is called by hand to bring
  // the totals up to date: 72 + 24 = 96 for the services, and 186.24 + 96 = 282.24 for the debit.
  f->serviceBuffer() = {polish, holes};
  f->SERVICEBALANCE();
  EXPECT_DOUBLE_EQ(f->Value(f->MSERVICES), 96.00);
  EXPECT_DOUBLE_EQ(f->Value(f->MDEBIT), 282.24);
  EXPECT_FALSE(w->applyButton()->isVisible()) << "Apply passes no services: hidden while some wait";
  w->resize(1180, 860);
  f->MPIECES->setFocus();
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents();
    QTest::qWait(30);
  }
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // The checks are done by now; without the variable the test ends here as passed, and only the
  // picture is left out.
  if (dir == nullptr) return;
  ASSERT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/order-item-form.png").arg(dir), "PNG"));
}

// The service form opened on the item window's Services page holds the
// item's records in tables of its own: the item's window closed while the
// form is open, the form still saves onto its item.
TEST_F(ItemShell, AServiceFormSavesOntoItsItemAfterTheItemsWindowClosed) {
  ASSERT_TRUE(Start());
  Fill();
  // A QPointer turns null when its window is destroyed, which is how the test later tells that the
  // item window is really gone and not just hidden.
  QPointer<didodevo::orders::ORDERITEMDETAILS> w = qobject_cast<didodevo::orders::ORDERITEMDETAILS*>(
      didodevo::orders::OpenOrderItem(&Shell(), 4471, 90001, false, didodevo::orders::kItemServicesPage));
  ASSERT_FALSE(w.isNull());
  auto* page = qobject_cast<didodevo::orders::ORDERITEMSERVICELIST*>(w->currentPage());
  ASSERT_NE(page, nullptr);
  page->ADDRECORD();
  const auto forms = Shell().findChildren<didodevo::pricing::SERVICELINKFORMITEM*>();
  // Exactly one form must be open, as the first one found is taken for the rest of the test.
  ASSERT_EQ(forms.size(), 1);
  QPointer<didodevo::pricing::SERVICELINKFORMITEM> form(forms.front());
  w->CancelButton();
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    // processEvents does not carry out a deleteLater asked for at this level, so the deferred
    // deletes are sent explicitly. The repeated rounds also catch deletes that an earlier round
    // brought about.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ASSERT_TRUE(w.isNull());
  ASSERT_FALSE(form.isNull()) << "the form stays open";
  form->ChooseService(32);
  form->mCOST->setValue(runtime::Value(24.00));
  // When the save is refused, the last message box's text becomes the failure message, if there
  // was one.
  EXPECT_TRUE(form->SaveButton()) << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
  // A table opened anew reads what was stored, not what a window holds. Fill() wrote a single
  // item, so the top record is the right one.
  didodevo::DELIVERYBASE item;
  ASSERT_TRUE(item.goTop());
  EXPECT_DOUBLE_EQ(item.fieldGet("SERVICES").number(), 24.00);
  // The item started with no services and a debit of 186.24; the new service adds 24.00 to both,
  // giving 210.24.
  EXPECT_DOUBLE_EQ(item.fieldGet("DEBIT").number(), 210.24);
  didodevo::DELSERV services;
  ASSERT_TRUE(services.goTop());
  // The new service record is tied to the item by its delivery reference.
  EXPECT_EQ(services.fieldGet("DELREF").number(), 90001);
  // The form may already be gone after the save, in which case the QPointer is null.
  if (form) form->close();
}

// In the running program the order details window's Items page is the item
// list, and its View opens the item window on the list's current line.
TEST_F(ItemShell, TheItemListOpensTheItemWindowOnItsLine) {
  ASSERT_TRUE(Start(1280, 1000));
  Fill();
  auto orders = std::make_shared<didodevo::INVOICE>();
  ASSERT_TRUE(orders->setOrder("IORDER"));
  ASSERT_TRUE(orders->seek(runtime::Value(4471.0)));
  auto* details = new didodevo::orders::ORDERDETAILS(&Shell(), orders, false, didodevo::orders::kItemsPage, 0);
  details->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(details);
  QApplication::processEvents();
  auto* list = details->findChild<didodevo::orders::ORDERITEMLIST*>();
  ASSERT_NE(list, nullptr) << "the Items page is the order item list";
  // View works on the list's current line, so the list must stand on a record and not at its end.
  ASSERT_FALSE(list->items().eof());
  list->VIEWFORM();
  QApplication::processEvents();
  // VIEWFORM gives nothing back here, so the window it opened is looked up by its class.
  auto* w = OpenedWindow<didodevo::orders::ORDERITEMDETAILS>();
  ASSERT_NE(w, nullptr) << "View opened no item window";
  EXPECT_EQ(w->form()->Value(w->form()->MPIECES), 4);
  EXPECT_EQ(w->form()->MPRODUCTREF->PRODUCTREF(), 11);
}

// Enter on the order's Items grid opens the line's item window, as View
// does, and leaves the order window open, also while its Save and Exit
// shows (as after a change on its Details page).
TEST_F(ItemShell, EnterOnTheItemsGridOpensTheLineAndKeepsTheOrder) {
  ASSERT_TRUE(Start(1280, 1000));
  shelltest::Settle(2);
  Fill();
  auto orders = std::make_shared<didodevo::INVOICE>();
  ASSERT_TRUE(orders->setOrder("IORDER"));
  ASSERT_TRUE(orders->seek(runtime::Value(4471.0)));
  // The window deletes itself on close. Held in a QPointer, it can still be tested for null after
  // a key press that might have closed it.
  QPointer<didodevo::orders::ORDERDETAILS> details =
      new didodevo::orders::ORDERDETAILS(&Shell(), orders, false, didodevo::orders::kItemsPage, 0);
  details->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(details);
  QApplication::processEvents();
  auto* list = details->findChild<didodevo::orders::ORDERITEMLIST*>();
  ASSERT_NE(list, nullptr);
  auto* grid = list->findChild<grid::GlassGrid*>();
  ASSERT_NE(grid, nullptr);
  details->ButtonEnable();
  // This is the condition the test depends on: a visible default button could take Enter for
  // itself, so without one the key presses below would prove little.
  ASSERT_TRUE(details->saveExitButton()->isVisibleTo(details) && details->saveExitButton()->isDefault());
  grid->tableView()->setFocus();
  QApplication::processEvents();
  // Qt has two codes for the key, Return on the main keyboard and Enter on the keypad, and both
  // must open the line.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
    QTest::keyClick(grid->tableView(), key);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_TRUE(details && details->isVisible()) << "Enter closed the order window";
    auto* w = OpenedWindow<didodevo::orders::ORDERITEMDETAILS>();
    ASSERT_NE(w, nullptr) << "Enter opened no item window";
    EXPECT_EQ(w->form()->Value(w->form()->MPIECES), 4);
    // The item window is closed before the next key, so that the second pass has to open one of
    // its own; the focus then goes back to the grid, which is to receive that key.
    w->close();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    grid->tableView()->setFocus();
  }
}

// Pictures of the header form's date calendar with a month's lock-out days
// and of the item window's Production page, in the running program (taken
// only with GLASS_SCREENSHOT_DIR set).
TEST_F(ItemShell, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // Skipped before Start(), so an ordinary run does not bring the program up for nothing.
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  ASSERT_TRUE(Start(1280, 1000));
  ASSERT_EQ(Shell().runCommand("MODULEOE"), gui::Answered::kShell);
  Fill();
  // Steps back to the first of this month: on the 18th, 1 - 18 = -17 days. The lock-out days below
  // then fall on the 10th and the 17th, which every month has.
  const runtime::Date first = runtime::Date::Today().addDays(1 - runtime::Date::Today().day());
  Row<didodevo::DATES>({{"LOCKDATE", first.addDays(9)}});
  Row<didodevo::DATES>({{"LOCKDATE", first.addDays(16)}, {"ROLLEX", true}});
  // Called once both dates are stored and before the calendar is made, so that the calendar is
  // drawn after the change has been announced.
  didodevo::LockOutDatesChanged();
  Row<didodevo::STATION>({{"STATIONREF", 4.0}, {"DESCRIPT", std::string("Cutting Table 1")}});
  // Tied to the item by DELREF and to the station above by STATIONREF, with all 4 of the item's
  // pieces in and out.
  Row<didodevo::PRODITEM>({{"DELREF", 90001.0},
                           {"STATIONREF", 4.0},
                           {"QTYIN", 4.0},
                           {"QTYOUT", 4.0},
                           {"DATEIN", runtime::Date::Today()},
                           {"TIMEIN", 30600.0},
                           {"DATEOUT", runtime::Date::Today()},
                           {"TIMEOUT", 33300.0}});
  const auto grab = [&](const char* name) {
    shelltest::Settle();
    EXPECT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/%2").arg(dir, name), "PNG"));
  };
  Shell().move(0, 0);
  auto orders = std::make_shared<didodevo::INVOICE>();
  ASSERT_TRUE(orders->setOrder("IORDER"));
  ASSERT_TRUE(orders->seek(runtime::Value(4471.0)));
  auto* details = new didodevo::orders::ORDERDETAILS(&Shell(), orders, false, didodevo::orders::kDetailsPage, 0);
  details->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(details);
  QApplication::processEvents();
  {
    // The calendar lives in this block only and is destroyed at its end, so it does not cover the
    // second picture. It works on the form's own delivery date field, so the details window must
    // stay open meanwhile.
    quil::dlgPECalendar calendar(&Shell(), *details->form()->mTOBEDEL);
    calendar.show();
    calendar.move(details->form()->mTOBEDEL->mapToGlobal(QPoint(0, 24)));
    grab("order-form-calendar.png");
  }
  auto* w = qobject_cast<didodevo::orders::ORDERITEMDETAILS*>(
      didodevo::orders::OpenOrderItem(&Shell(), 4471, 90001, false, didodevo::orders::kItemProductionPage));
  ASSERT_NE(w, nullptr);
  // Inside an MDI area the visible frame is the parent sub-window, so that is the one to resize; a
  // window without such a parent is resized itself.
  QWidget* frame = w->parentWidget() && w->parentWidget()->inherits("QMdiSubWindow") ? w->parentWidget() : w;
  frame->resize(1000, 420);
  grab("order-item-production.png");
}

// On the Items page the shell menu offers "Checked" only for an order not
// yet checked and not from the internet, and "Check Internet Order" only
// for an internet order still waiting; after each the command goes grey.
TEST_F(ItemShell, TheCheckCommandsAreOfferedOnlyWhereTheyApply) {
  ASSERT_TRUE(Start(1280, 1000));
  ASSERT_EQ(Shell().runCommand("MODULEOE"), gui::Answered::kShell);
  // Must stay in scope for the whole test, as the check commands are run further down.
  gui::ScopedService user(didodevo::orders::kUserId, [] { return std::string("ANNE"); });
  Fill();
  // A second order for the same client, which differs from 4471 by its INTERNET entry.
  Row<didodevo::INVOICE>({{"ORDER", 4472.0}, {"CLIENTREF", 7.0}, {"INTERNET", std::string("Internet")}});
  // Asks the shell's menu anew on each call, so a menu changed in between is seen. With no menu,
  // or no line for the command, the id stays at 0 or below and the answer is false.
  const auto enabled = [](const char* symbol) {
    peldll::CorvanMenu* menu = peldll::ShellMenu();
    const int id = menu ? menu->GetIDByMethod(symbol) : 0;
    return id > 0 && menu->IsItemEnabled(id);
  };
  // Opens an order on its Items page and returns the window. It uses EXPECT because ASSERT can
  // stand only in a function that returns nothing. The pointer is good until the window is closed,
  // since the window then deletes itself.
  const auto open = [&](double order) {
    auto orders = std::make_shared<didodevo::INVOICE>();
    EXPECT_TRUE(orders->setOrder("IORDER"));
    EXPECT_TRUE(orders->seek(runtime::Value(order)));
    auto* details = new didodevo::orders::ORDERDETAILS(&Shell(), orders, false, didodevo::orders::kItemsPage, 0);
    details->setAttribute(Qt::WA_DeleteOnClose);
    peldll::ShowChildWindow(details);
    details->activateWindow();
    // Called directly, so the menu is set for this order's list whether or not the window was
    // really activated.
    details->findChild<didodevo::orders::ORDERITEMLIST*>()->SetMenu();
    QApplication::processEvents();
    return details;
  };
  didodevo::orders::ORDERDETAILS* own = open(4471);
  EXPECT_TRUE(enabled("ORDERCHECKED"));
  EXPECT_FALSE(enabled("INTERNETORDERCHECKED"));
  own->ORDERCHECKED();
  EXPECT_FALSE(enabled("ORDERCHECKED")) << "checked once";
  EXPECT_FALSE(own->CHECKED->text().isEmpty());
  own->close();
  QApplication::processEvents();

  didodevo::orders::ORDERDETAILS* web = open(4472);
  EXPECT_FALSE(enabled("ORDERCHECKED")) << "an internet order is checked as one";
  EXPECT_TRUE(enabled("INTERNETORDERCHECKED"));
  // Run directly, past the grey menu line: on an internet order it must leave the stored record
  // unchecked.
  web->ORDERCHECKED();
  didodevo::INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(runtime::Value(4472.0)));
  // The blanks that pad a stored text field are trimmed first, so a field holding nothing but
  // blanks counts as empty.
  EXPECT_TRUE(runtime::AllTrim(inv.fieldGet("CHECKED").text()).empty()) << "the command does what the menu says";
  web->INTERNETORDERCHECKED();
  EXPECT_FALSE(enabled("INTERNETORDERCHECKED")) << "checked: no longer waiting";
}

// The menu line "Transfer Item(s) To Purchase Order" of the Items page
// opens the transfer dialog; a supplier chosen offers its open purchase
// orders after " New Purchase Order", and Transfer makes the purchase order
// of the highlighted line (picture: docs/guide/pictures/transfer-to-purchase-order.png).
TEST_F(ItemShell, TheTransferToAPurchaseOrderRunsFromTheItemListMenuLine) {
  ASSERT_TRUE(Start(1280, 1000));
  // The line is on the Accounts Receivable bar's Invoices > Transfers.
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Fill();
  Row<peldll::Supplier>({{"SREFNUM", 12.0}, {"SUPPNAME", std::string("PACIFIC GLASS MILLS")}});
  // Two purchase orders for supplier 12 that differ only in number and in PRINTED: 310 has no
  // print date and is offered, 311 has one and is left out.
  Row<didodevo::PURCHASEORDER>({{"PREFNUM", 310.0}, {"SREFNUM", 12.0}});
  Row<didodevo::PURCHASEORDER>({{"PREFNUM", 311.0}, {"SREFNUM", 12.0}, {"PRINTED", runtime::Date::Today()}});
  Shell().move(0, 0);
  auto orders = std::make_shared<didodevo::INVOICE>();
  ASSERT_TRUE(orders->setOrder("IORDER"));
  ASSERT_TRUE(orders->seek(runtime::Value(4471.0)));
  auto* details = new didodevo::orders::ORDERDETAILS(&Shell(), orders, false, didodevo::orders::kItemsPage, 0);
  details->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(details);
  details->activateWindow();
  details->findChild<didodevo::orders::ORDERITEMLIST*>()->SetMenu();
  QApplication::processEvents();
  peldll::CorvanMenu* menu = peldll::ShellMenu();
  ASSERT_NE(menu, nullptr);
  const int id = menu->GetIDByMethod("TRANSFERPURCHASEORDER");
  // An id of 0 would mean that the menu has no line for this command.
  ASSERT_GT(id, 0);
  EXPECT_TRUE(menu->IsItemEnabled(id));
  QAction* line = menu->actionOf(id);
  ASSERT_NE(line, nullptr);
  // The ampersand that marks the shortcut letter is taken out before the comparison.
  EXPECT_EQ(line->text().remove('&'), "Transfer Item(s) To Purchase Order");
  // Supplies the dialog that the menu command asks for when it needs a purchase order, so it must
  // be in place before the line is triggered.
  gui::ScopedService choose(didodevo::orders::kChoosePurchaseOrder, didodevo::purchasing::ChoosePurchaseOrder);
  QStringList offered;
  bool seen = false;
  // Queued before the trigger, because the modal dialog holds up trigger() until it is closed; the
  // timer fires inside the dialog's own event loop. The locals captured by reference are still
  // alive then, as this function is waiting in that call.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<didodevo::purchasing::TRANSFERITEMPO*>(QApplication::activeModalWidget());
    // With no transfer dialog up, seen stays false and the check after the trigger fails.
    if (d == nullptr) return;
    seen = true;
    EXPECT_EQ(d->windowTitle(), "Transfer Item(s) To A Purchase Order");
    EXPECT_EQ(d->focusWidget(), d->mSUPPLIER) << "focus on the first field";
    EXPECT_FALSE(d->mPORDER->isEnabled()) << "no supplier yet";
    d->mSUPPLIER->setText("PACIFIC GLASS MILLS");
    // The name and the reference are set separately here; 12 is the number the purchase orders
    // above carry.
    d->mSUPPLIER->COMPREF(12);
    // Leaving the supplier with one chosen offers its purchase orders.
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers the event before it returns, so the field's reaction can be checked on
    // the next line, and the event may live on the stack.
    QApplication::sendEvent(d->mSUPPLIER, &left);
    EXPECT_TRUE(d->mPORDER->isEnabled());
    // The choices are copied out while the dialog exists and compared after it has closed.
    for (int i = 0; i < d->mPORDER->count(); ++i) offered << d->mPORDER->itemText(i);
    // Entry 0 is the new purchase order, not the existing 310.
    d->mPORDER->setCurrentIndex(0);
    const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
    if (dir != nullptr) {
      for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(30);
      }
      QPixmap picture = QGuiApplication::platformName() == "xcb"
                            ? QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, Shell().frameGeometry().width(),
                                                                           Shell().frameGeometry().height())
                            : d->grab();
      EXPECT_TRUE(picture.save(QString("%1/transfer-to-purchase-order.png").arg(dir), "PNG"));
    }
    QTest::keyClick(d, Qt::Key_Return);
    // The message box that tells the purchase order's number.
    QTimer::singleShot(0, [] {
      // This handler captures nothing, so it can run after the outer one has returned. With no box
      // open it does nothing.
      if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
    });
  });
  line->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(seen) << "the menu line opened no transfer dialog";
  EXPECT_EQ(offered, (QStringList{" New Purchase Order", "310"})) << "a printed purchase order is not offered";
  didodevo::PITEMS lines;
  // Order 0 walks the table in record order, so the top record is the line just made: no test data
  // was put into this table.
  ASSERT_TRUE(lines.setOrder(0) && lines.goTop() && !lines.eof()) << "no purchase line was made";
  EXPECT_EQ(lines.fieldGet("DELREFOE").number(), 90001);
  EXPECT_EQ(lines.fieldGet("SREFNUM").number(), 12);
  // The purchase line carries the item's amount of 186.24 over as its credit.
  EXPECT_DOUBLE_EQ(lines.fieldGet("CREDIT").number(), 186.24);
}

}  // namespace
