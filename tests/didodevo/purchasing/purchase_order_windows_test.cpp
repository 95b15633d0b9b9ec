// The purchase-order windows through the real windows: the list newest
// first, a purchase order raised from a creditor's page with the next
// number, two lines added on its Items page, received into stock and the
// stock list showing the new quantity; a printed order's line refused
// without the right; the counter past what an order's number holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/another_workstation.h"
#include "didodevo/data/purchasing/container.h"
#include "didodevo/pricing/windows/service_link_lists.h"
#include "didodevo/stock/windows/stock_choosers.h"
#include "didodevo/purchasing/purchasing_receive.h"
#include "didodevo/purchasing/windows/container_windows.h"
#include "didodevo/purchasing/windows/purchase_order_items.h"
#include "didodevo/purchasing/windows/purchase_order_open.h"
#include "didodevo/purchasing/windows/purchase_order_windows.h"
#include "didodevo/purchasing/windows/supplier_pages.h"
#include "didodevo/purchasing/windows/supplier_windows.h"
#include "didodevo/stock/windows/stock_list.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/decision.h"
#include "peldll/windows/control_binding.h"
#include "platform/gui/command_dispatch.h"
#include "quillet/date_edits.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"
#include "tests/support/damaged_index.h"
#include "tests/support/held_elsewhere.h"
#include "tests/platform/gui/gui_script.h"
#include "platform/xbase/read_failure.h"

namespace didodevo::purchasing {
namespace purchase_order_windows_test {

using namespace purchasing_testing;

// Runs a command that is expected to ask one question and answers it: 1 for yes, 0 for no. The
// answer is set up before the command runs, because the question holds the command until it is
// closed. A question that did not come fails the check on Done.
template <typename F>
void Answering(bool yes, F command) {
  guitest::GuiScript script;
  script.On<peldll::Decision>([yes](peldll::Decision* d) { d->done(yes ? 1 : 0); });
  command();
  EXPECT_TRUE(script.Done()) << script.failure();
}

// The data that the window tests share: supplier 4 and product 1 at a purchase price of 10.00,
// with one stock size, item code 11, of 2000 x 1000. Tests add the orders and lines they need.
class PurchaseOrderWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddSupplier(4, "Alpha Glass");
    data_.AddStock({{"PRODUCTREF", 1.0},
                    {"TYPE", 1.0},
                    {"PRODUCT", std::string("Clear Float")},
                    {"THICK", 6.0},
                    {"PURCHASE", 10.0}});
    // Two pieces are in stock at the start, so the quantities expected later count from 2: 9 after
    // receiving seven, 5 after receiving three.
    data_.AddSize({{"PRODUCTREF", 1.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 2000.0}, {"WIDTH", 1000.0}, {"QUANTITY", 2.0}});
  }
  // Types a line into the form and saves it (and adds another).
  void AddLine(POITEMFORM& f, int quantity) {
    // Follows the order in which a user fills the form. The quantity comes first because the
    // product field is disabled until there is one. The Left and Picked handlers are called
    // directly, since setting a text from code does not move the focus out of a field.
    f.Edit("MQUANT")->setText(QString::number(quantity));
    f.QuantityLeft();
    f.PRODUCTGROUP->setCurrentIndex(f.PRODUCTGROUP->findData(1));
    f.MPRODUCTREF->PRODUCTREF(1);
    f.MPRODUCTREF->setText("6.00mm Clear Float");
    f.StockLeft();
    // The size is looked up after StockLeft, when the product is known; findData gives -1 for a
    // size that is not in the box, and the length check below would then fail.
    f.STOCKSIZE->setCurrentIndex(f.STOCKSIZE->findData(11));
    f.SizePicked();
    EXPECT_EQ(f.Edit("MLENGTH")->text(), "2000");
    EXPECT_TRUE(f.SAVEADDBUTTON->isEnabled());
    // This button saves the line and leaves the form ready for another, so a test can call AddLine
    // again on the same form.
    f.SAVEADDBUTTON->click();
  }
  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(PurchaseOrderWindows, TheListShowsTheNewestFirst) {
  // The numbers go in as 7, 9, 8, so neither the order of entry nor its reverse would put 9 at the
  // top; sorting by number does.
  data_.AddOrder({{"PREFNUM", 7.0}, {"SREFNUM", 4.0}});
  data_.AddOrder({{"PREFNUM", 9.0}, {"SREFNUM", 99.0}});
  data_.AddOrder({{"PREFNUM", 8.0}, {"SREFNUM", 0.0}});
  PURCHASEORDERLIST list(nullptr);
  EXPECT_EQ(list.windowTitle(), "Purchase Order List");
  list.orders().goTop();
  EXPECT_EQ(Num(list.orders(), "PREFNUM"), 9);
  // A supplier number without a supplier shows as "n/a", while a number of zero shows as nothing.
  EXPECT_EQ(GETSUPPLIER(99), "n/a");
  EXPECT_EQ(GETSUPPLIER(0), "") << "no supplier, no name";
  EXPECT_EQ(GETSUPPLIER(4), "Alpha Glass");
}

TEST_F(PurchaseOrderWindows, RaisedFromTheCreditorLinesAddedAndReceivedIntoStock) {
  SUPPLIERLIST suppliers(nullptr);
  SUPPLIERDETAILS* creditor = suppliers.SHOWDETAILS(kSupplierOrdersPage, false);
  auto* page = qobject_cast<SUPPLIERPOLIST*>(creditor->pageOfId(kSupplierOrdersPage));
  ASSERT_NE(page, nullptr);
  // The first argument asks for a new order; the supplier comes from the creditor whose page this
  // is.
  auto* po = qobject_cast<PURCHASEORDERDETAILS*>(page->DETAILSTAB(true, kPoDetailsPage));
  ASSERT_NE(po, nullptr);
  EXPECT_EQ(po->Edit("MSUPPLIER")->text(), "Alpha Glass");
  // Until the order is stored there is one page, because the other pages' rows would have no order
  // number to belong to.
  EXPECT_EQ(po->oTabControl->count(), 1);
  ASSERT_NE(po->form(), nullptr);
  EXPECT_EQ(po->form()->Edit("MDELIVER1")->text(), "1 Glass St");
  po->Edit("MREQUEST")->setText("R-1");
  ASSERT_TRUE(po->ApplyButton());
  EXPECT_EQ(Num(po->orders(), "PREFNUM"), 101) << "the counter stood at 100";
  EXPECT_EQ(Num(po->orders(), "SREFNUM"), 4);
  EXPECT_EQ(po->oTabControl->count(), 4) << "Containers, Items and Shipping once stored";

  po->ShowPage(kPoItemsPage);
  PURCHASEORDERITEMS* items = po->items();
  ASSERT_NE(items, nullptr);
  POITEMFORM* form = items->OpenForm(true);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->MPRODUCTREF->isEnabled()) << "nothing but the quantity before a quantity";
  // Two saves from one form, for 3 and 4 pieces, so the size must show 7 on order and the list two
  // lines.
  AddLine(*form, 3);
  AddLine(*form, 4);
  form->close();
  {
    didodevo::STOCKSIZE size;
    ASSERT_TRUE(size.setOrder("ITEMCODE") && size.seek(runtime::Value(11.0)));
    EXPECT_EQ(Num(size, "ONORDER"), 7);
  }
  int lines = 0;
  for (bool more = items->items().goTop(); more && !items->items().eof(); more = items->items().skip(1)) ++lines;
  EXPECT_EQ(lines, 2);
  EXPECT_DOUBLE_EQ(Num(po->orders(), "CREDIT"), 140) << "2 m2 x 10.00 x 7";

  // The command asks before it receives the order, and the answer is yes.
  Answering(true, [&] { items->ORDERRECEIVED(); });
  didodevo::PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(101.0)));
  EXPECT_FALSE(DateOf(order, "RECDATE").isBlank());
  // Opened after the receipt, so it reads the stored stock: the 2 pieces there at the start and
  // the 7 received make 9, with none left on order.
  didodevo::stock::STOCKLISTS sheets(nullptr, 1);
  sheets.stock()->goTop();
  didodevo::ISTOCKSIZE shown(Num(*sheets.stock(), "PRODUCTREF"));
  EXPECT_EQ(Num(shown, "QUANTITY"), 9);
  EXPECT_EQ(Num(shown, "ONORDER"), 0);
  po->close();
  creditor->close();
}

// "Item Received" on a line shown received asks before it reverses: "Cancel"
// leaves the receipt, "Reverse Receipt" takes it back out of stock.
TEST_F(PurchaseOrderWindows, ItemReceivedOnAReceivedLineAsksBeforeReversing) {
  data_.AddOrder({{"PREFNUM", 120.0}, {"SREFNUM", 4.0}});
  data_.AddItem({{"PREFNUM", 120.0}, {"SREFNUM", 4.0}, {"DELREF", 9.0}, {"ITEMCODE", 11.0}, {"QUANT", 6.0}});
  data_.AddItem({{"PREFNUM", 120.0}, {"SREFNUM", 4.0}, {"DELREF", 10.0}, {"QUANT", 1.0}});
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoItemsPage);
  ASSERT_NE(po, nullptr);
  PURCHASEORDERITEMS* items = po->items();
  ASSERT_NE(items, nullptr);
  // Reads the line through a table of its own, so it sees what was stored and not what the window
  // holds.
  auto received = [&] {
    didodevo::PITEMS i;
    for (bool more = i.goTop(); more && !i.eof(); more = i.skip(1))
      if (Num(i, "DELREF") == 9) return !DateOf(i, "RECDATE").isBlank();
    return false;
  };
  auto onFirst = [&] {
    for (bool more = items->items().goTop(); more && !items->items().eof(); more = items->items().skip(1))
      if (Num(items->items(), "DELREF") == 9) return;
  };
  onFirst();
  items->ITEMRECEIVED();  // shown open: received, no question
  EXPECT_TRUE(received());
  std::vector<std::string> asked;
  // Cancel must be tried first: it leaves the line received, so the second pass can ask again.
  // After a reversal the line would be open and received without a question.
  for (bool yes : {false, true}) {
    guitest::GuiScript script;
    script.On<peldll::Decision>([&, yes](peldll::Decision* d) {
      asked.push_back(d->windowTitle().toStdString());
      d->done(yes ? 1 : 0);
    });
    onFirst();
    items->ITEMRECEIVED();
    EXPECT_TRUE(script.Done()) << script.failure();
    // After the answer no the line is still received; after yes it is not.
    EXPECT_EQ(received(), !yes);
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"Reverse Receipt", "Reverse Receipt"}));
  po->close();
}

// "Item Services" answers where a purchase line is in front: the order's
// Items page and the container's items open the list for a line with a
// stock item only, the item form for any line it stands on (a new one once
// saved, also through its check box); a creditor's item pages give it no
// operation.
TEST_F(PurchaseOrderWindows, ItemServicesOpenFromTheLinesWindowsThatOfferThem) {
  data_.AddOrder({{"PREFNUM", 130.0}, {"SREFNUM", 4.0}});
  data_.AddItem({{"PREFNUM", 130.0},
                 {"SREFNUM", 4.0},
                 {"DELREF", 21.0},
                 {"PRODUCTREF", 1.0},
                 {"QUANT", 2.0},
                 {"LENGTH", 1200.0},
                 {"WIDTH", 800.0},
                 {"CONTAINREF", 5.0}});
  data_.AddItem({{"PREFNUM", 130.0}, {"SREFNUM", 4.0}, {"DELREF", 22.0}, {"QUANT", 1.0}, {"CONTAINREF", 5.0}});
  {
    didodevo::CONTAINER c;
    AddRow(c, {{"CONTAINREF", 5.0}, {"PREFNUM", 130.0}, {"NUMBER", std::string("CT-5")}});
  }
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoItemsPage);
  ASSERT_NE(po, nullptr);
  PURCHASEORDERITEMS* items = po->items();
  ASSERT_NE(items, nullptr);
  // Stands the table on the line and tells whether it was found; the callers assert it, so a
  // missing line is not mistaken for a refusal to open.
  const auto on = [](didodevo::PITEMSLIST& t, double delref) {
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
      if (Num(t, "DELREF") == delref) return true;
    return false;
  };
  // Names the line a services window was opened for by its heading. A null window, or one of
  // another kind, gives "none", as the cast then yields null.
  const auto itemOf = [](QWidget* w) {
    auto* services = qobject_cast<didodevo::pricing::SERVICELINKLISTPO*>(w);
    return services ? services->STOCKITEM->text().toStdString() : std::string("none");
  };

  ASSERT_TRUE(on(items->items(), 22));
  items->SERVICELIST();
  EXPECT_EQ(itemOf(items->lastServices()), "none") << "a line without a stock item";
  ASSERT_TRUE(on(items->items(), 21));
  items->SERVICELIST();
  EXPECT_EQ(itemOf(items->lastServices()), "2 Pieces - 1200 x 800");
  items->lastServices()->close();

  ASSERT_TRUE(on(items->items(), 22));
  // False opens the form on the line the list stands on, here 22; true, used further down, opens
  // it for a new line.
  POITEMFORM* form = items->OpenForm(false);
  ASSERT_NE(form, nullptr);
  form->SERVICELIST();
  EXPECT_EQ(itemOf(form->lastServices()), "1 Pieces - 0 x 0") << "the form's line, stock item or not";
  form->lastServices()->close();
  form->close();
  form = items->OpenForm(true);
  ASSERT_NE(form, nullptr);
  form->SERVICELIST();
  EXPECT_EQ(form->lastServices(), nullptr) << "a new line has no services before it is saved";
  // Ticked before the save, so that the save itself opens the list. The heading expected below, 3
  // pieces of 2000 x 1000, comes from the quantity typed and the stock size picked.
  form->SERVICECHECK->setChecked(true);
  AddLine(*form, 3);
  EXPECT_EQ(itemOf(form->lastServices()), "3 Pieces - 2000 x 1000") << "the line just saved";
  form->lastServices()->close();
  form->close();

  didodevo::CONTAINER containers;
  ASSERT_TRUE(containers.goTop());
  // The container's window is built from the record number of its row, and so takes the one
  // container added above.
  CONTAINERITEMS packed(nullptr, containers.recNo());
  ASSERT_TRUE(on(packed.items(), 22));
  packed.SERVICELIST();
  EXPECT_EQ(itemOf(packed.lastServices()), "none");
  ASSERT_TRUE(on(packed.items(), 21));
  packed.SERVICELIST();
  EXPECT_EQ(itemOf(packed.lastServices()), "2 Pieces - 1200 x 800");
  packed.lastServices()->close();

  SUPPLIERLIST suppliers(nullptr);
  SUPPLIERDETAILS* creditor = suppliers.SHOWDETAILS(kSupplierAllItemsPage, false);
  ASSERT_NE(creditor, nullptr);
  QObject* creditorItems = creditor->pageOfId(kSupplierAllItemsPage);
  ASSERT_NE(creditorItems, nullptr);
  const struct {
    const char* window;
    QObject* object;
    bool answers;
  } windows[] = {{"Items page", items, true},
                 {"item form", items->OpenForm(false), true},
                 {"container items", &packed, true},
                 {"creditor's items", creditorItems, false}};
  for (const auto& w : windows) EXPECT_EQ(gui::AnswersCommand(w.object, "SERVICELIST"), w.answers) << w.window;
  creditor->close();
  po->close();
}

// The question to tag the order received comes when the last open item is
// received, whatever rows the list shows: a filter hiding an open item
// does not make the order look received.
TEST_F(PurchaseOrderWindows, TheLastItemReceivedAsksToTagTheOrderWhateverTheListShows) {
  data_.AddOrder({{"PREFNUM", 140.0}, {"SREFNUM", 4.0}});
  data_.AddItem({{"PREFNUM", 140.0}, {"SREFNUM", 4.0}, {"DELREF", 31.0}, {"ITEMCODE", 11.0}, {"QUANT", 6.0}});
  data_.AddItem({{"PREFNUM", 140.0}, {"SREFNUM", 4.0}, {"DELREF", 32.0}, {"QUANT", 1.0}});
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoItemsPage);
  ASSERT_NE(po, nullptr);
  EXPECT_NE(&po->orders(), &list.orders()) << "an order table of the window's own";
  EXPECT_EQ(po->orders().recNo(), list.orders().recNo()) << "on the list's order";
  PURCHASEORDERITEMS* items = po->items();
  ASSERT_NE(items, nullptr);
  const auto receive = [&](double delref) {
    std::vector<std::string> asked;
    guitest::GuiScript script;
    script.On<peldll::Decision>([&asked](peldll::Decision* d) {
      asked.push_back(d->windowTitle().toStdString());
      d->done(0);
    });
    for (bool more = items->items().goTop(); more && !items->items().eof(); more = items->items().skip(1))
      if (Num(items->items(), "DELREF") == delref) break;
    // The loop above may run off the end without finding the line; this check tells it before the
    // wrong row is received.
    EXPECT_EQ(Num(items->items(), "DELREF"), delref);
    items->ITEMRECEIVED();
    return asked;
  };
  // The list shows only the six-piece line.
  ASSERT_TRUE(items->items().table().setFilter("QUANT > 5").ok());
  EXPECT_EQ(receive(31), std::vector<std::string>{}) << "32 is still on order";
  ASSERT_TRUE(items->items().table().setFilter("").ok());
  EXPECT_EQ(receive(32), std::vector<std::string>{"Tag Purchase Order Received"});
  po->close();
}

TEST_F(PurchaseOrderWindows, APrintedOrdersLineIsRefusedWithoutTheRight) {
  // The date in PRINTED is what makes this a printed order.
  data_.AddOrder({{"PREFNUM", 70.0}, {"SREFNUM", 4.0}, {"PRINTED", runtime::Value(runtime::Date::Today())}});
  data_.AddItem({{"PREFNUM", 70.0}, {"QUANT", 2.0}, {"DELREF", 1.0}});
  // These two rights let the user open the order but not change it once printed.
  data_.Rights(didodevo::rights::kPurchaseOrders | didodevo::rights::kAllPurchaseOrders);
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoItemsPage);
  ASSERT_NE(po, nullptr);
  ASSERT_NE(po->items(), nullptr);
  EXPECT_EQ(po->items()->OpenForm(true), nullptr);
  EXPECT_EQ(sink_.boxes.back().text, "Access Denied");
  po->items()->DeleteRecord();
  // Deleted rows are passed over in the count, as a walk of the table may still meet them; 1 means
  // that the line survived DeleteRecord.
  int live = 0;
  didodevo::PITEMS items;
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) live += !items.deleted();
  EXPECT_EQ(live, 1);
  // Nor does its header change.
  po->Edit("MREQUEST")->setText("changed");
  EXPECT_FALSE(po->ApplyButton());
  po->close();
}

TEST_F(PurchaseOrderWindows, TheShippingPageAndTheHeaderAreSavedTogether) {
  data_.AddOrder({{"PREFNUM", 80.0}, {"SREFNUM", 4.0}, {"AGENT", std::string("Old Agent")}});
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoShippingPage);
  ASSERT_NE(po, nullptr);
  auto* shipping = qobject_cast<PURCHASEORDERSHIPPING*>(po->pageOfId(kPoShippingPage));
  ASSERT_NE(shipping, nullptr);
  EXPECT_EQ(shipping->MAGENT->text(), "Old Agent");
  shipping->MAGENT->setText("Harbour Freight");
  // Qt does not emit textEdited when a text is set from code, so the test reports the change to
  // the page itself.
  shipping->EditChange(shipping->MAGENT);
  po->Edit("MREQUEST")->setText("REQ-80");
  // One Apply on the window must write both the page's field and the header's; the check reads
  // them back through a separate table.
  ASSERT_TRUE(po->ApplyButton());
  didodevo::PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(80.0)));
  EXPECT_EQ(runtime::AllTrim(order.fieldGet("AGENT").text()), "Harbour Freight");
  EXPECT_EQ(runtime::AllTrim(order.fieldGet("REQUEST").text()), "REQ-80");
  po->close();
}

using glass_testing::FileBytes;
using glass_testing::InAnotherProcess;

// The order's header typed into while another workstation deletes the order
// or saves a field of its header: a field saved on both sides, or a deleted
// order, is refused in words with what the user typed kept and the row's
// bytes as the other left them (a second Apply then writes the user's); a
// field only the other saved stays theirs beside the user's.
TEST_F(PurchaseOrderWindows, TheHeaderSavedOverAnotherWorkstationsDeleteOrChangeIsRefused) {
  // Two different days, so the stored date tells whose save is in the row.
  const runtime::Date ours = runtime::Date::Today().addDays(5);
  const runtime::Date theirs = runtime::Date::Today().addDays(9);
  using Cell = std::pair<std::string, runtime::Value>;
  // One meeting of two saves: what the user types, what the other workstation does meanwhile and
  // the words expected.
  struct Case {
    const char* name;
    std::function<void(PURCHASEORDERDETAILS&)> user;
    Cell userCell;  // what the user's save writes
    bool deleted;   // the other deletes the order; else it writes theirCell
    Cell theirCell;
    const char* told;  // the refusal's words; nullptr when the save goes
  };
  // These strings are named variables because the cases hold plain pointers into them; a temporary
  // would be gone before the loop compared the text.
  const std::string deletedText = pel3dll::kDeletedElsewhereText;
  const std::string request = peldll::ChangedElsewhereText("Request No");
  const std::string eta = peldll::ChangedElsewhereText("E.T.A.");
  const std::string received = peldll::ChangedElsewhereText("Received");
  const auto typeRequest = [](PURCHASEORDERDETAILS& po) { po.Edit("MREQUEST")->setText("REQ-A"); };
  const auto typeEta = [ours](PURCHASEORDERDETAILS& po) { po.META->setValue(runtime::Value(ours)); };
  const Cell requestA{"REQUEST", std::string("REQ-A")};
  const Cell requestB{"REQUEST", std::string("REQ-B")};
  const Case cases[] = {
      {"the order deleted", typeRequest, requestA, true, {}, deletedText.c_str()},
      {"the request saved on both", typeRequest, requestA, false, requestB, request.c_str()},
      {"the E.T.A. saved on both", typeEta, {"ETA", ours}, false, {"ETA", theirs}, eta.c_str()},
      {"the received date saved on both",
       [ours](PURCHASEORDERDETAILS& po) { po.MRECDATE->setValue(runtime::Value(ours)); },
       {"RECDATE", ours},
       false,
       {"RECDATE", theirs},
       received.c_str()},
      {"their E.T.A. beside the user's request", typeRequest, requestA, false, {"ETA", theirs}, nullptr},
      {"their request beside the user's E.T.A.", typeEta, {"ETA", ours}, false, requestB, nullptr},
  };
  const auto same = [](const runtime::Value& a, const runtime::Value& b) { return peldll::SameValue(a, b); };
  double number = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has an order of its own, 201 for the first and 206 for the last, so a row changed
    // or deleted by one does not reach the next.
    ++number;
    const uint32_t recno = data_.AddOrder({{"PREFNUM", number}, {"SREFNUM", 4.0}, {"REQUEST", std::string("REQ-0")}});
    std::string path;
    {
      // Opened just to learn the file's path, and closed again at the end of the block.
      didodevo::PURCHASEORDER o;
      path = o.table().path();
    }
    // The sequence is the point of the test: the window loads the order, the user types, the other
    // process changes the row, and then the user saves. The save can notice the change by
    // comparing with what the window loaded.
    auto* po = qobject_cast<PURCHASEORDERDETAILS*>(OpenPurchaseOrderByNumber(number, kPoDetailsPage));
    ASSERT_NE(po, nullptr);
    c.user(*po);
    const QString typed = po->Edit("MREQUEST")->text();
    const runtime::Value typedEta = po->META->value();
    ASSERT_TRUE(InAnotherProcess(path, recno, [&c](xbase::Table& t) {
      return c.deleted ? t.deleteRecord() : t.fieldPut(c.theirCell.first, c.theirCell.second);
    }));
    // Taken after the other's change and before the user's save, so equal bytes later mean that
    // the refused save wrote nothing at all.
    const std::string before = FileBytes(path);
    sink_.boxes.clear();
    const bool saved = po->ApplyButton();
    didodevo::PURCHASEORDER order;
    // Without this the row deleted by the other process would be hidden, and the case of the
    // deleted order needs to reach it.
    order.table().setDeletedHidden(false);
    ASSERT_TRUE(order.goTo(recno));
    if (c.told != nullptr) {
      EXPECT_FALSE(saved);
      ASSERT_FALSE(sink_.boxes.empty()) << "told";
      EXPECT_EQ(sink_.boxes.back().text, c.told);
      EXPECT_EQ(FileBytes(path), before) << "the row as the other left it";
      EXPECT_EQ(po->Edit("MREQUEST")->text(), typed) << "what the user typed is kept";
      EXPECT_TRUE(same(po->META->value(), typedEta));
      // A deleted order has no row to save to, so the second Apply is tried for the changed ones
      // alone.
      if (!c.deleted) {
        sink_.boxes.clear();
        EXPECT_TRUE(po->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
        ASSERT_TRUE(order.goTo(recno));
        EXPECT_TRUE(same(order.fieldGet(c.userCell.first), c.userCell.second)) << "saved again: the user's";
      }
    } else {
      EXPECT_TRUE(saved) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
      // The save merges field by field: with the other's E.T.A. and the user's request, both must
      // be in the row afterwards.
      EXPECT_TRUE(same(order.fieldGet(c.userCell.first), c.userCell.second)) << "the user's";
      EXPECT_TRUE(same(order.fieldGet(c.theirCell.first), c.theirCell.second)) << "and theirs";
    }
    po->close();
  }
}

// The Purchase Order Item form over another workstation's change of its
// line: a line deleted elsewhere, or a field saved on both sides, is
// refused in words with the typing kept and the row's bytes as the other
// left them (a second Save writes the user's); a quantity only the other
// saved stays theirs beside the user's Mark Glass, the line's metres and
// money and the order's total following it.
TEST_F(PurchaseOrderWindows, TheItemFormSavesThroughTheLineAsItLoadedIt) {
  using Cell = std::pair<std::string, runtime::Value>;
  struct Case {
    const char* name;
    bool deleted;  // the other deletes the line; else it writes theirs
    Cell theirs;
    std::string told;  // the refusal's words; empty when the save goes
  };
  const Case cases[] = {
      {"the line deleted", true, {}, pel3dll::kDeletedElsewhereText},
      {"the mark glass saved on both",
       false,
       {"MARKGLASS", std::string("THEIRS")},
       peldll::ChangedElsewhereText("Mark Glass")},
      {"their quantity beside the user's mark glass", false, {"QUANT", 5.0}, ""},
  };
  std::string path;
  {
    didodevo::PITEMS i;
    path = i.table().path();
  }
  double number = 400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++number;
    data_.AddOrder({{"PREFNUM", number}, {"SREFNUM", 4.0}});
    // The line's figures agree before the change: 2 pieces of 2 m2 are 4 metres, at 10.00 that is
    // 40.00. With the other's 5 pieces they must become 10 metres and 100.00.
    const uint32_t recno = data_.AddItem({{"PREFNUM", number},
                                          {"SREFNUM", 4.0},
                                          {"DELREF", number},
                                          {"PRODUCTREF", 1.0},
                                          {"PRODTYPE", 1.0},
                                          {"NTYPE", 1.0},
                                          {"ITEMCODE", 11.0},
                                          {"QUANT", 2.0},
                                          {"LENGTH", 2000.0},
                                          {"WIDTH", 1000.0},
                                          {"METRES", 4.0},
                                          {"UCOST", 10.0},
                                          {"CREDIT", 40.0},
                                          {"MARKGLASS", std::string("OLD")}});
    auto* po = qobject_cast<PURCHASEORDERDETAILS*>(OpenPurchaseOrderByNumber(number, kPoItemsPage));
    ASSERT_NE(po, nullptr);
    ASSERT_NE(po->items(), nullptr);
    ASSERT_TRUE(po->items()->items().goTop());
    // A save that goes closes the form and may destroy it. The guarded pointer then turns null, so
    // the checks after the click can still ask about the form.
    QPointer<POITEMFORM> form = po->items()->OpenForm(false);
    ASSERT_NE(form, nullptr);
    QLineEdit* mark = form->Edit("MMARKGLASS");
    // Selecting the old text first makes the typing replace "OLD" and not add to it. Key clicks
    // count as a user's edit, where a text set from code would not.
    mark->selectAll();
    QTest::keyClicks(mark, "OURS");
    // The form has loaded the line by now, so this change comes between its load and its save.
    ASSERT_TRUE(InAnotherProcess(path, recno, [&c](xbase::Table& t) {
      return c.deleted ? t.deleteRecord() : t.fieldPut(c.theirs.first, c.theirs.second);
    }));
    const std::string before = FileBytes(path);
    sink_.boxes.clear();
    form->SAVEBUTTON->click();
    didodevo::PITEMS line;
    line.table().setDeletedHidden(false);
    if (!c.told.empty()) {
      ASSERT_TRUE(form && form->isVisible()) << "the form stays open";
      ASSERT_FALSE(sink_.boxes.empty()) << "told";
      EXPECT_EQ(sink_.boxes.back().text, c.told);
      EXPECT_EQ(FileBytes(path), before) << "the row as the other left it";
      // The field belongs to the form, so it may be read here because the form was just seen to be
      // open.
      EXPECT_EQ(mark->text(), "OURS") << "what the user typed is kept";
      if (!c.deleted) {
        sink_.boxes.clear();
        // The refusal above has told the user of the other's value; the same typing saved again
        // now goes through and replaces it.
        form->SAVEBUTTON->click();
        EXPECT_TRUE(form.isNull() || !form->isVisible()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
        ASSERT_TRUE(line.goTo(recno));
        EXPECT_EQ(runtime::AllTrim(line.fieldGet("MARKGLASS").text()), "OURS") << "saved again: the user's";
      }
      if (form && form->isVisible()) form->close();
    } else {
      EXPECT_TRUE(form.isNull() || !form->isVisible()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
      ASSERT_TRUE(line.goTo(recno));
      EXPECT_EQ(runtime::AllTrim(line.fieldGet("MARKGLASS").text()), "OURS") << "the user's";
      EXPECT_EQ(Num(line, "QUANT"), 5) << "and theirs";
      EXPECT_DOUBLE_EQ(Num(line, "METRES"), 10) << "2 m2 x 5";
      EXPECT_DOUBLE_EQ(Num(line, "CREDIT"), 100);
      didodevo::PURCHASEORDER order;
      ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(number)));
      // The order has this one line, so its total must equal the line's new amount, not the 40.00
      // worked out from the quantity the form loaded.
      EXPECT_DOUBLE_EQ(Num(order, "CREDIT"), 100) << "the order re-totalled with their quantity";
    }
    po->close();
  }
}

// A typed E.T.A. that is no date is refused in words before anything is
// written, the form open and the E.T.A. holding the focus.
TEST_F(PurchaseOrderWindows, TheItemFormRefusesAnEtaThatIsNoDate) {
  data_.AddOrder({{"PREFNUM", 450.0}, {"SREFNUM", 4.0}});
  data_.AddItem({{"PREFNUM", 450.0}, {"DELREF", 1.0}, {"QUANT", 2.0}, {"MARKGLASS", std::string("OLD")}});
  std::string path;
  {
    didodevo::PITEMS i;
    path = i.table().path();
  }
  auto* po = qobject_cast<PURCHASEORDERDETAILS*>(OpenPurchaseOrderByNumber(450, kPoItemsPage));
  ASSERT_NE(po, nullptr);
  ASSERT_TRUE(po->items()->items().goTop());
  QPointer<POITEMFORM> form = po->items()->OpenForm(false);
  ASSERT_NE(form, nullptr);
  // A real edit in another field gives the save something to write, so unchanged bytes below show
  // that the bad date held back the whole line.
  QTest::keyClicks(form->Edit("MMARKGLASS"), "NEW");
  // Typed into the date's mask: "250" shows as 25/0/.
  for (const auto& [typed, shown] :
       {std::pair{"32/13/2026", "32/13/2026"}, std::pair{"250", "25/0/"}, std::pair{"29/02/2027", "29/02/2027"}}) {
    SCOPED_TRACE(typed);
    // The three texts fail in different ways: a day and month out of range, a date left
    // unfinished, and 29 February in a year that is not a leap year.
    form->META->setText(typed);
    const std::string before = FileBytes(path);
    sink_.boxes.clear();
    form->SAVEBUTTON->click();
    ASSERT_TRUE(form && form->isVisible()) << "the form stays open";
    ASSERT_FALSE(sink_.boxes.empty());
    // The message quotes the field as the mask shows it, so the typed "250" is reported as
    // "25/0/".
    EXPECT_EQ(sink_.boxes.back().text, std::string("Not A Date: ") + shown + " - Dates Are dd/mm/yyyy");
    EXPECT_EQ(FileBytes(path), before) << "nothing written";
    // Asks the form for its own focus child, which holds even when the test's window is not the
    // active one on the desktop.
    EXPECT_EQ(form->focusWidget(), form->META);
  }
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    // Gives pending layout and paint events a chance to run before the picture is taken.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QString("%1/purchase-order-item.png").arg(dir), "PNG"));
  }
  form->close();
  po->close();
}

TEST_F(PurchaseOrderWindows, AReceivedDateSetReceivesTheItemsAndAClearedOneNothing) {
  data_.AddOrder({{"PREFNUM", 90.0}, {"SREFNUM", 4.0}});
  data_.AddItem({{"PREFNUM", 90.0}, {"DELREF", 5.0}, {"QUANT", 3.0}, {"ITEMCODE", 11.0}, {"PRODUCTREF", 1.0}});
  // Two days back, so that a line stamped with today's date instead of the one typed would fail
  // the check.
  const runtime::Date earlier = runtime::Date::Today().addDays(-2);
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoDetailsPage);
  ASSERT_NE(po, nullptr);
  // The Items page has not been made, so the receipt must come from saving the header and not from
  // the page's own list.
  ASSERT_EQ(po->items(), nullptr) << "the Items page not opened";
  po->MRECDATE->setValue(runtime::Value(earlier));
  ASSERT_TRUE(po->ApplyButton());
  didodevo::PITEMS items;
  ASSERT_TRUE(items.goTop());
  EXPECT_EQ(DateOf(items, "RECDATE"), earlier);
  didodevo::STOCKSIZE size;
  ASSERT_TRUE(size.setOrder("ITEMCODE") && size.seek(runtime::Value(11.0)));
  // The 2 pieces in stock and the 3 on the line.
  EXPECT_EQ(Num(size, "QUANTITY"), 5);
  // Clearing it receives (and reverses) nothing.
  po->MRECDATE->setValue(runtime::Value(runtime::Date()));
  ASSERT_TRUE(po->ApplyButton());
  // The line is read again after the second Apply: it keeps its receipt date, and the stock below
  // stays at 5, so clearing the header's date did not take the goods back out.
  ASSERT_TRUE(items.goTop());
  EXPECT_EQ(DateOf(items, "RECDATE"), earlier);
  ASSERT_TRUE(size.seek(runtime::Value(11.0)));
  EXPECT_EQ(Num(size, "QUANTITY"), 5);
  po->close();
}

TEST_F(PurchaseOrderWindows, TheCounterPastSixDigitsIsRefused) {
  {
    // Puts the counter at the highest six-digit number, so the next order would need 1000000. The
    // block closes the table before the window uses the counter.
    didodevo::GLASS glass;
    ASSERT_TRUE(peldll::LockRow(glass.table()) && glass.fieldPut("PREFNUM", 999999.0) &&
                peldll::Release(glass.table()));
  }
  // The table is handed over as a shared pointer. The flag true asks for a new order and 4 is its
  // supplier.
  auto orders = std::make_shared<didodevo::PURCHASEORDER>();
  auto* po = qobject_cast<PURCHASEORDERDETAILS*>(ShowPurchaseOrder(orders, true, 4, kPoDetailsPage, nullptr));
  ASSERT_NE(po, nullptr);
  po->SaveExitButton();
  EXPECT_TRUE(po->ACTION) << "still a new order, the window open";
  didodevo::PURCHASEORDER all;
  int live = 0;
  for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1)) live += !all.deleted();
  EXPECT_EQ(live, 0) << "nothing added";
  didodevo::GLASS glass;
  // The refused save must leave the counter where it was, not move it past the limit.
  EXPECT_EQ(Num(glass, "PREFNUM"), 999999);
  po->close();
}

// Receiving an order's items (Tag Purchase Order Received, as the Items
// page's command runs it, and a Date Received saved on the order's header)
// beside a table receiving reads or writes that another workstation holds
// exclusively, or over a damaged index of its items or sizes: refused in
// words naming the table, the order not stamped received, no table
// changed; once all is free and sound the same steps receive the order.
TEST_F(PurchaseOrderWindows, ReceivingBesideAHeldTableOrADamagedIndexIsRefusedNamingIt) {
  data_.AddOrder({{"PREFNUM", 90.0}, {"SREFNUM", 4.0}});
  data_.AddItem({{"PREFNUM", 90.0}, {"DELREF", 5.0}, {"QUANT", 3.0}, {"ITEMCODE", 11.0}, {"PRODUCTREF", 1.0}});
  data_.Settings({{"STOCKPRICE", true}});
  // The outcome of one attempt in a form common to both ways of receiving: whether something was
  // received, and all the words the user was given.
  struct Told {
    bool done;
    std::string text;
  };
  const std::string folder = data_.folder().path();
  const auto boxes = [this] {
    std::string all;
    for (const auto& b : sink_.boxes) all += b.text + "\n";
    return all;
  };
  struct Path {
    const char* name;
    bool window;  // through the order's window, which holds its orders open
    std::function<Told()> run;
  };
  const runtime::Date day = runtime::Date::Today().addDays(-1);
  const std::vector<Path> paths = {
      {"Tag Purchase Order Received", false,
       [] {
         // This way gives its refusals back in the result and not in message boxes. A receipt of
         // even one item counts as done, so an order received in part fails the test as much as a
         // stamped one.
         const TagResult r = TagAllItems(90);
         std::string text;
         for (const std::string& line : r.refused) text += line + "\n";
         return Told{r.stamped || r.received > 0, text};
       }},
      {"Date Received", true,
       [&] {
         // The window is opened inside the attempt, while the table is already held or the index
         // damaged, so a refusal while opening or while saving ends up in the same text.
         PURCHASEORDERLIST list(nullptr);
         list.orders().goTop();
         PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoDetailsPage);
         if (po == nullptr) return Told{false, "no window"};
         po->MRECDATE->setValue(runtime::Value(day));
         const bool saved = po->ApplyButton();
         po->close();
         // Closed windows may be waiting for a deferred delete with their tables still open.
         // Running those deletes now lets go of the files before the next round tries to hold one
         // exclusively.
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         return Told{saved, boxes()};
       }},
  };
  const peldll::TableDesc* held[] = {&PURCHASEORDER::Description(), &PITEMS::Description(),   &STOCKSIZE::Description(),
                                     &STORE::Description(),         &STOCKLVL::Description(), &STOCK::Description(),
                                     &PORECEIPT::Description(),     &GCP::Description()};
  {
    // The window once opened: its code tables are made on the first opening.
    PURCHASEORDERLIST list(nullptr);
    list.orders().goTop();
    if (PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoDetailsPage)) po->close();
  }
  // Clears away the window opened above before the first snapshot and the first hold.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const auto stamped = [] {
    PURCHASEORDER order;
    return order.setOrder("PPREFNUM") && order.seek(runtime::Value(90.0)) && !DateOf(order, "RECDATE").isBlank();
  };
  // Both ways run against the same order 90. This works because a refused attempt leaves the order
  // as it was: 8 held tables and 2 damaged indexes for the first way, 7 and 2 for the second, then
  // one receipt that succeeds.
  for (const Path& path : paths) {
    for (const peldll::TableDesc* d : held) {
      const std::string name = glass_testing::HeldName(*d);
      // An exclusive hold cannot be had on a table that is already open, so this pair is left out
      // for the window.
      if (path.window && d == &PURCHASEORDER::Description()) continue;  // the window has it open
      SCOPED_TRACE(std::string(path.name) + " beside a held " + name);
      sink_.boxes.clear();
      // Taken before the hold, to be compared after it: a table written before the refusal would
      // show up as changed, even if a later step failed.
      const std::map<std::string, std::string> before = glass_testing::FolderTableFiles(folder);
      Told told;
      {
        // The hold ends with this block, because the checks after it open tables again, among them
        // the purchase orders, which may be the very table held.
        glass_testing::HeldElsewhere other(folder + d->Spec().file);
        ASSERT_TRUE(other.held());
        told = path.run();
      }
      EXPECT_FALSE(told.done);
      EXPECT_NE(told.text.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos) << told.text;
      EXPECT_FALSE(stamped());
      EXPECT_EQ(glass_testing::ChangedTableFiles(before, folder), std::vector<std::string>{});
    }
    for (const auto& [d, tag] :
         {std::pair{&PITEMS::Description(), "IPREFNUM"}, std::pair{&STOCKSIZE::Description(), "ITEMCODE"}}) {
      const std::string name = glass_testing::HeldName(*d);
      SCOPED_TRACE(std::string(path.name) + " over " + name + "'s order " + tag + " with its root past the end");
      sink_.boxes.clear();
      // The index's file name is made from the table's, and then looked up without regard to case,
      // as the name on disk may be spelled differently.
      const std::string cdx =
          os::FindFileNoCase(folder + std::filesystem::path(d->Spec().file).replace_extension(".cdx").string());
      ASSERT_FALSE(cdx.empty());
      std::string sound;
      {
        // Keeps the whole index in memory so that it can be put back byte for byte after the
        // attempt.
        std::ifstream in(cdx, std::ios::binary);
        sound.assign(std::istreambuf_iterator<char>(in), {});
      }
      ASSERT_TRUE(glass_testing::DamageTagRoot(cdx, tag));
      // Taken after the damage, or the damaged index itself would count as a changed file.
      const std::map<std::string, std::string> before = glass_testing::FolderTableFiles(folder);
      const Told told = path.run();
      EXPECT_FALSE(told.done);
      EXPECT_NE(told.text.find("File : " + name), std::string::npos) << told.text;
      EXPECT_NE(told.text.find("glass-setup --repair"), std::string::npos) << told.text;
      EXPECT_EQ(glass_testing::ChangedTableFiles(before, folder), std::vector<std::string>{});
      // The stream is a temporary and closes at the end of this statement, so the index is whole
      // on disk before anything reads it again.
      std::ofstream(cdx, std::ios::binary | std::ios::trunc) << sound;
      xbase::ClearReadFailures();  // mended: the next receipt is a command of its own
      EXPECT_FALSE(stamped());
    }
  }
  // All free and sound: the order's header receives it.
  ASSERT_TRUE(paths[1].run().done) << boxes();
  EXPECT_TRUE(stamped());
  PITEMS items;
  ASSERT_TRUE(items.goTop());
  // The line carries yesterday's date as typed into the header, not the day the test ran.
  EXPECT_EQ(DateOf(items, "RECDATE"), day);
}

}  // namespace purchase_order_windows_test
}  // namespace didodevo::purchasing

namespace didodevo::purchasing {
namespace purchase_order_windows_test {

// Pictures of the windows: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(PurchaseOrderWindows, Screenshots) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  // Skipping ends the test here, so an ordinary run makes no windows and writes no pictures.
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  data_.AddOrder({{"PREFNUM", 120.0},
                  {"SREFNUM", 4.0},
                  {"REQUEST", std::string("Site 14 glazing")},
                  {"DATEENT", runtime::Value(runtime::Date::Today())}});
  // The amounts agree, so the picture shows a consistent line: 6 pieces of 2 m2 are 12 metres, at
  // 10.00 that is 120.00, with 12.00 GST and 132.00 in all.
  data_.AddItem({{"PREFNUM", 120.0},
                 {"SREFNUM", 4.0},
                 {"DELREF", 9.0},
                 {"PRODUCTREF", 1.0},
                 {"ITEMCODE", 11.0},
                 {"QUANT", 6.0},
                 {"LENGTH", 2000.0},
                 {"WIDTH", 1000.0},
                 {"METRES", 12.0},
                 {"UCOST", 10.0},
                 {"CREDIT", 120.0},
                 {"GSTRATE", 10.0},
                 {"GSTCR", 12.0},
                 {"ITOTAL", 132.0}});
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoItemsPage);
  ASSERT_NE(po, nullptr);
  po->resize(1100, 700);
  po->show();
  QApplication::processEvents();
  EXPECT_TRUE(po->grab().save(QString(folder) + "/purchase-order-details.png"));
  PURCHASEORDERITEMS* items = po->items();
  ASSERT_NE(items, nullptr);
  {
    // Received, then asked whether to tag the order: not now.
    guitest::GuiScript script;
    script.On<peldll::Decision>([](peldll::Decision* d) { d->done(0); });
    // This is the order's one line, so receiving it completes the order and brings the question to
    // tag it.
    ASSERT_TRUE(items->items().goTop());
    items->ITEMRECEIVED();
    EXPECT_TRUE(script.Done()) << script.failure();
  }
  {
    guitest::GuiScript script;
    // The line is received by now, so the same command asks whether to reverse. The picture is
    // taken inside the handler, while the question is open, and 0 then leaves the receipt in
    // place.
    script.On<peldll::Decision>([&](peldll::Decision* d) {
      QApplication::processEvents();
      EXPECT_TRUE(d->grab().save(QString(folder) + "/reverse-receipt.png"));
      d->done(0);
    });
    ASSERT_TRUE(items->items().goTop());
    items->ITEMRECEIVED();
    EXPECT_TRUE(script.Done()) << script.failure();
  }
  po->close();
  SUPPLIERLIST suppliers(nullptr);
  SUPPLIERDETAILS* s = suppliers.SHOWDETAILS(kSupplierDetailsPage, false);
  ASSERT_NE(s, nullptr);
  s->show();
  QApplication::processEvents();
  EXPECT_TRUE(s->grab().save(QString(folder) + "/supplier-details.png"));
  s->close();
}

}  // namespace purchase_order_windows_test
}  // namespace didodevo::purchasing

namespace didodevo::purchasing {
namespace purchase_order_windows_test {

TEST_F(PurchaseOrderWindows, FindUsesTheFirstEntryGiven) {
  // The two orders differ in all three fields that can be searched, so the order found tells which
  // entry was used.
  data_.AddOrder({{"PREFNUM", 10.0}, {"REQUEST", std::string("ABC-77")}, {"ORDER", 500.0}});
  data_.AddOrder({{"PREFNUM", 11.0}, {"REQUEST", std::string("XYZ")}, {"ORDER", 400.0}});
  PURCHASEORDERLIST list(nullptr);
  // In the first case the request alone would lead to order 10, so finding 11 shows that the
  // number goes before it. In the second "ab" finds "ABC-77": the start of the request is enough
  // and case does not count.
  const struct {
    const char* what;
    const char* prefnum;
    const char* request;
    const char* order;
    double found;
  } cases[] = {
      {"the number before the request", "11", "ab", "", 11},
      {"a request in lower case", "", "ab", "", 10},
      {"the client order", "", "", "400", 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list.LOCATE();
    PURCHASEORDERFIND* find = list.lastFind();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->windowTitle(), "Find a Purchase Order");
    // All three entries are set in each round, the unused ones to empty, so nothing from an
    // earlier search can decide this one.
    find->MPREFNUM->setText(c.prefnum);
    find->MREQUEST->setText(c.request);
    find->MORDER->setText(c.order);
    find->FINDBUTTON();
    // The search moves the list itself to the order found, so the result is read from the list's
    // own table.
    EXPECT_EQ(Num(list.orders(), "PREFNUM"), c.found);
  }
}

}  // namespace purchase_order_windows_test
}  // namespace didodevo::purchasing
