// An order's details window holds the order it shows: opened from a list
// whose table then moves on to another order (a printed invoice of the same
// client), every Items page command changes the shown order alone, its
// value equal to its lines, and no other order or account moves. Copy
// Order from a window opened before another workstation moved the order to
// another client or account books the copy on the account that pays for
// the order now.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "didodevo/app/corvan_app.h"
#include "didodevo/clients/client_rebalance.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "didodevo/pricing/windows/service_link_form.h"
#include "didodevo/orders/windows/item_transfer.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "didodevo/pricing/windows/service_link_bulk.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/colour_schemes.h"
#include "tests/didodevo/orders/account_folder_fixture.h"

namespace didodevo::orders {
namespace {

using account_testing::Agrees;
using account_testing::Invoice;
using account_testing::kBranch;
using account_testing::kHead;
using account_testing::kOtherHead;
using account_testing::kPlain;
using runtime::Date;
using runtime::Value;

constexpr double kPolish = 30;

class OrderWindowRecord : public account_testing::AccountFolder {
 protected:
  void SetUp() override {
    AccountFolder::SetUp();
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0x7FFFFFFF;
    app_->settings.NDELCHARGE = {25, 30, 35, 40, 45, 50, 55, 60, 65};
    peldll::ModuleID(kModuleOrderEntry);
    account_testing::AddRow<SERVICE>({{"SERVICEREF", kPolish}, {"TYPE", std::string("POLISH")}, {"PRICING", 1.0}});
    GLASS glass;
    ASSERT_TRUE(glass.goTop());
    pel2dll::RecordEdit edit(glass, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("INVDAYS", 400.0) && edit.commit());
  }
  void TearDown() override {
    peldll::ModuleID(-1);
    app_.reset();
    AccountFolder::TearDown();
  }

  static std::string AllAgree() {
    std::string out;
    for (const double account : {kPlain, kHead, kOtherHead}) out += Agrees(account);
    // The branch, once it is an account of its own.
    CLIENT branch;
    if (branch.setOrder("CLREF") && branch.seek(Value(kBranch)) && account_testing::Num(branch, "PARENT") == 0)
      out += Agrees(kBranch);
    return out;
  }
  // The order's header as the file has it now.
  static std::string Header(double order) {
    INVOICE h;
    if (!h.setOrder("IORDER") || !h.seek(Value(order))) return "not on file";
    std::string out;
    for (const char* c : {"CLIENTREF", "COST", "STAX", "BAL", "DELIVCHG", "PAID"})
      out += std::string(c) + "=" + runtime::NTrim(runtime::Round(account_testing::Num(h, c), 2)) + " ";
    const Value tagged = h.fieldGet("TAGGED");
    return out + "TAGGED=" + runtime::Trim(tagged.isText() ? tagged.text() : std::string());
  }
  // What the order's lines hold: their count and their value.
  static std::string Lines(double order) {
    DELIVERYLIST items;
    double debit = 0;
    int n = 0;
    if (items.setOrder("DORDER") && items.seek(Value(order)))
      for (; !items.eof() && account_testing::Num(items, "ORDER") == order; (void)items.skip(1)) {
        if (items.deleted()) continue;
        ++n;
        debit += account_testing::Num(items, "DEBIT");
      }
    return std::to_string(n) + " lines worth " + runtime::NTrim(runtime::Round(debit, 2));
  }
  static double Figure(double order, const char* column) {
    INVOICE h;
    return h.setOrder("IORDER") && h.seek(Value(order)) ? account_testing::Num(h, column) : -1;
  }
  // The highest order number on file.
  static double LastOrder() {
    INVOICE h;
    double last = 0;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
      last = std::max(last, account_testing::Num(h, "ORDER"));
    return last;
  }
  static void PressTransferWhenShown(double number) {
    QTimer::singleShot(0, [number] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<ITEMTRANSFER*>(w); d != nullptr && d->isVisible()) {
          d->mORDER->setValue(Value(number));
          d->TRANSFERBUTTON();
          return;
        }
    });
  }

  std::unique_ptr<didodevo::CORVANAPP> app_;
};

// Every command of the Items page, run from the window after the list that
// opened it moved on to a printed invoice of the same client.
// Bulk Services from the menu: a polish of 25.00 on every line of the page.
void BulkPolish(ORDERDETAILS& w, ORDERITEMLIST& list) {
  list.oGrid->selectAll();
  ASSERT_TRUE(w.MenuCommand("SERVICEBULK"));
  auto* form = qobject_cast<pricing::SERVICELINKFORMBULK*>(list.lastBulkForm());
  ASSERT_NE(form, nullptr);
  form->ChooseService(kPolish);
  form->mSERVCOST->setValue(25.0);
  form->mUNITS->setValue(1.0);
  ASSERT_TRUE(form->SaveButton());
  form->close();
  QApplication::processEvents();
}

TEST_F(OrderWindowRecord, ItemsPageCommandsActOnTheShownOrderWhereverTheOpenersListMoved) {
  int docketFor = 0;
  gui::ScopedService<void(QWidget*, int)> into(kPutIntoProduction, [&](QWidget*, int order) { docketFor = order; });
  gui::ScopedService<void(QWidget*, int)> print(kPrintDocket, [&](QWidget*, int order) { docketFor = order; });
  struct Command {
    const char* name;
    std::function<void(ORDERDETAILS&, ORDERITEMLIST&)> run;
    // What the shown order holds after it, and what no longer holds before.
    std::function<void(double shown, const std::string& before)> check;
  };
  const Command commands[] = {
      {"Bulk Services", BulkPolish,
       [](double shown, const std::string& before) { EXPECT_NE(Header(shown), before) << "the polish is on it"; }},
      {"Balance", [](ORDERDETAILS& w, ORDERITEMLIST&) { ASSERT_TRUE(w.MenuCommand("BALANCEORDER")); },
       [](double, const std::string&) {}},
      {"Delivery Charge", [](ORDERDETAILS& w, ORDERITEMLIST&) { ASSERT_TRUE(w.MenuCommand("DELIVERYCHARGE")); },
       [](double shown, const std::string&) { EXPECT_EQ(Figure(shown, "DELIVCHG"), 25); }},
      {"Cancel", [](ORDERDETAILS& w, ORDERITEMLIST&) { ASSERT_TRUE(w.MenuCommand("CANCELORDER")); },
       [](double shown, const std::string&) {
         EXPECT_EQ(Lines(shown), "0 lines worth 0");
         EXPECT_EQ(Figure(shown, "COST"), 0);
         EXPECT_NE(Header(shown).find("TAGGED=Cancel"), std::string::npos);
       }},
      {"Copy", [](ORDERDETAILS& w, ORDERITEMLIST&) { ASSERT_TRUE(w.MenuCommand("ORDERCOPY")); },
       [](double shown, const std::string&) {
         const double copy = LastOrder();
         EXPECT_EQ(Lines(copy), Lines(shown)) << "a copy of the shown order";
         EXPECT_EQ(Figure(copy, "COST"), Figure(shown, "COST"));
       }},
      {"Transfer Item(s)",
       [](ORDERDETAILS& w, ORDERITEMLIST& list) {
         list.oGrid->selectAll();
         PressTransferWhenShown(0);
         ASSERT_TRUE(w.MenuCommand("TRANSFERITEM"));
       },
       [](double shown, const std::string&) {
         const double to = LastOrder();
         EXPECT_EQ(Lines(shown), "0 lines worth 0") << "its line went";
         EXPECT_EQ(Lines(to), "1 lines worth 100");
         EXPECT_EQ(Figure(to, "CLIENTREF"), kPlain);
       }},
      {"Into Production", [](ORDERDETAILS& w, ORDERITEMLIST&) { ASSERT_TRUE(w.MenuCommand("PUTINTOPRODUCTION")); },
       [&docketFor](double shown, const std::string&) { EXPECT_EQ(docketFor, shown); }},
      {"Print", [](ORDERDETAILS& w, ORDERITEMLIST&) { ASSERT_TRUE(w.MenuCommand("PRINTCUTTINGTICKET")); },
       [&docketFor](double shown, const std::string&) { EXPECT_EQ(docketFor, shown); }},
  };
  enum class Move { kMoved, kFiltered, kRefreshed };
  for (const Command& c : commands) {
    for (const Move move : {Move::kMoved, Move::kFiltered, Move::kRefreshed}) {
      SCOPED_TRACE(std::string(c.name) + (move == Move::kMoved      ? ", the list moved"
                                          : move == Move::kFiltered ? ", the list filtered"
                                                                    : ", the list refreshed"));
      docketFor = 0;
      sink_.answer = true;
      const double printed = TakeOrder(kPlain, 40);
      Invoice(printed, today_);
      const double shown = TakeOrder(kPlain, 100);
      {
        INVOICE h;
        ASSERT_TRUE(h.setOrder("IORDER") && h.seek(Value(shown)));
        pel2dll::RecordEdit edit(h, pel2dll::EditMode::kLock);
        ASSERT_TRUE(edit && edit.put("DELCHGTYPE", 1.0) && edit.commit());
      }
      ASSERT_EQ(AllAgree(), "") << "before";
      // The client's orders list, on the shown order.
      auto list = std::make_shared<INVOICE>();
      ASSERT_TRUE(list->setOrder("IORDER") && list->seek(Value(shown)));
      ORDERDETAILS w(nullptr, list, false, kItemsPage, 0);
      auto* items = qobject_cast<ORDERITEMLIST*>(w.pageOfId(kItemsPage));
      ASSERT_NE(items, nullptr);
      ASSERT_EQ(w.MORDER->text().toStdString(), runtime::NTrim(shown));
      // The list moves on to the printed invoice (a filter or a refresh
      // leaves it there too).
      ASSERT_TRUE(list->seek(Value(printed)));
      if (move == Move::kFiltered) {
        ASSERT_TRUE(list->table().setFilter("ORDER = " + runtime::NTrim(printed)).ok());
      }
      if (move == Move::kRefreshed) list->notify(xbase::kNotifyFileChange);
      const std::string printedBefore = Header(printed) + " / " + Lines(printed);
      const std::string shownBefore = Header(shown);
      c.run(w, *items);
      EXPECT_EQ(w.MORDER->text().toStdString(), runtime::NTrim(shown)) << "the window still shows its order";
      EXPECT_EQ(Header(printed) + " / " + Lines(printed), printedBefore) << "the list's order is untouched";
      c.check(shown, shownBefore);
      EXPECT_EQ(AllAgree(), "");
      EXPECT_FALSE(sink_.saw("Invoice Printed")) << "nothing was done to the printed invoice";
      sink_.boxes.clear();
    }
  }
}

// Each command takes the order by the record and number the page shows,
// read again from the file: the window's table moved off it meanwhile
// acts on the shown order all the same; an order deleted meanwhile is
// refused in words and nothing is done to what stands on its record.
TEST_F(OrderWindowRecord, ItemsPageCommandsTakeTheShownOrderAgainAndRefuseOneGoneFromTheFile) {
  sink_.answer = true;
  const double other = TakeOrder(kPlain, 40);
  const double shown = TakeOrder(kPlain, 100);
  auto orders = std::make_shared<INVOICE>();
  ASSERT_TRUE(orders->setOrder("IORDER") && orders->seek(Value(shown)));
  ORDERDETAILS w(nullptr, orders, false, kItemsPage, 0);
  ASSERT_NE(qobject_cast<ORDERITEMLIST*>(w.pageOfId(kItemsPage)), nullptr);
  ASSERT_TRUE(w.orders().setOrder("IORDER") && w.orders().seek(Value(other)));
  const std::string otherBefore = Header(other) + " / " + Lines(other);
  ASSERT_TRUE(w.MenuCommand("CANCELORDER"));
  EXPECT_NE(Header(shown).find("TAGGED=Cancel"), std::string::npos) << "the shown order is cancelled";
  EXPECT_EQ(Header(other) + " / " + Lines(other), otherBefore);
  EXPECT_EQ(AllAgree(), "");

  // Another workstation deletes the next order the window shows.
  const double gone = TakeOrder(kPlain, 100);
  auto on = std::make_shared<INVOICE>();
  ASSERT_TRUE(on->setOrder("IORDER") && on->seek(Value(gone)));
  ORDERDETAILS later(nullptr, on, false, kItemsPage, 0);
  ASSERT_NE(qobject_cast<ORDERITEMLIST*>(later.pageOfId(kItemsPage)), nullptr);
  {
    INVOICE there;
    ASSERT_TRUE(there.setOrder("IORDER") && there.seek(Value(gone)));
    // As another program deletes a row (this program's own writers move
    // its money with it).
    ASSERT_TRUE(pel3dll::TryLock(there, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(there.table().deleteRecord());
    ASSERT_TRUE(there.table().commit().ok());
    (void)pel3dll::ReleaseTable(there, 0);
  }
  const std::string linesBefore = Lines(gone);
  sink_.boxes.clear();
  for (const char* command : {"BALANCEORDER", "DELIVERYCHARGE", "CANCELORDER", "ORDERCOPY"}) {
    SCOPED_TRACE(command);
    const double last = LastOrder();
    ASSERT_TRUE(later.MenuCommand(command));
    EXPECT_EQ(sink_.boxes.empty() ? std::string() : sink_.boxes.back().text,
              "Order " + runtime::NTrim(gone) + " Is No Longer On File - Nothing Done");
    EXPECT_EQ(Lines(gone), linesBefore);
    EXPECT_EQ(LastOrder(), last) << "no copy made";
  }
}

// Copy Order, Transfer Item(s) and Bulk Services from a window opened
// before another workstation gave the order to another client, made its
// branch its own account or moved the branch to another head office: what
// they make is the order's client's as it stands, booked on the account
// that pays for it now, and every account equals its rows.
TEST_F(OrderWindowRecord, CommandsFromAnOpenWindowBookOnTheAccountThatPaysForTheOrderNow) {
  enum class Moved { kTransferred, kOwnAccount, kOtherHeadOffice };
  const struct {
    Moved moved;
    double from;
    const char* name;
  } cases[] = {{Moved::kTransferred, kPlain, "the invoice transferred to another client"},
               {Moved::kOwnAccount, kBranch, "its branch made its own account"},
               {Moved::kOtherHeadOffice, kBranch, "its branch moved to another head office"}};
  const struct {
    const char* name;
    std::function<void(ORDERDETAILS&, ORDERITEMLIST&)> run;
    bool makesAnOrder;
  } commands[] = {
      {"Copy Order", [](ORDERDETAILS& w, ORDERITEMLIST&) { ASSERT_TRUE(w.MenuCommand("ORDERCOPY")); }, true},
      {"Transfer Item(s)",
       [](ORDERDETAILS& w, ORDERITEMLIST& list) {
         list.oGrid->selectAll();
         PressTransferWhenShown(0);
         ASSERT_TRUE(w.MenuCommand("TRANSFERITEM"));
       },
       true},
      {"Bulk Services", BulkPolish, false},
  };
  for (const auto& c : commands) {
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + k.name);
      sink_.answer = true;
      {
        // The branch starts as a branch of the first head office.
        COMPANYPARENT branch;
        ASSERT_TRUE(branch.setOrder("CLREF") && branch.seek(Value(kBranch)));
        if (account_testing::Num(branch, "PARENT") != kHead) {
          ASSERT_TRUE(clients::ChangeParent(branch, kHead));
        }
      }
      const double order = TakeOrder(k.from, 100);
      ASSERT_EQ(AllAgree(), "") << "before";
      auto orders = std::make_shared<INVOICE>();
      ASSERT_TRUE(orders->setOrder("IORDER") && orders->seek(Value(order)));
      ORDERDETAILS w(nullptr, orders, false, kItemsPage, 0);
      auto* items = qobject_cast<ORDERITEMLIST*>(w.pageOfId(kItemsPage));
      ASSERT_NE(items, nullptr);
      // The second workstation.
      double client = k.from;
      if (k.moved == Moved::kTransferred) {
        INVOICE there;
        ASSERT_TRUE(there.setOrder("IORDER") && there.seek(Value(order)));
        std::string refusal;
        ASSERT_TRUE(TransferOrder(there, kHead, today_, &refusal)) << refusal;
        client = kHead;
      } else {
        COMPANYPARENT there;
        ASSERT_TRUE(there.setOrder("CLREF") && there.seek(Value(kBranch)));
        ASSERT_TRUE(clients::ChangeParent(there, k.moved == Moved::kOwnAccount ? 0 : kOtherHead));
      }
      ASSERT_EQ(AllAgree(), "") << "after the second workstation";
      const double before = Figure(order, "COST");
      c.run(w, *items);
      if (c.makesAnOrder) {
        const double made = LastOrder();
        ASSERT_NE(made, order);
        EXPECT_EQ(Figure(made, "CLIENTREF"), client);
        EXPECT_EQ(Figure(made, "COST"), 100);
      } else {
        EXPECT_GT(Figure(order, "COST"), before) << "the polish is on the order";
      }
      EXPECT_EQ(AllAgree(), "");
    }
  }
}

// What an item holds: its money and its services, as the file has them.
std::string ItemOf(uint32_t rec) {
  DELIVERYLIST line;
  if (!line.goTo(rec) || line.eof()) return "not on file";
  std::string out = line.deleted() ? "deleted " : "";
  for (const char* c : {"COST", "NETT", "SERVICES", "DEBIT"})
    out += std::string(c) + "=" + runtime::NTrim(runtime::Round(account_testing::Num(line, c), 2)) + " ";
  const double delref = account_testing::Num(line, "DELREF");
  DELSERV services;
  int n = 0;
  double cost = 0;
  for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1))
    if (!services.deleted() && account_testing::Num(services, "DELREF") == delref) {
      ++n;
      cost += account_testing::Num(services, "COST");
    }
  return out + std::to_string(n) + " services worth " + runtime::NTrim(runtime::Round(cost, 2));
}

// The first live service of an item (0: none).
uint32_t ServiceOf(uint32_t item) {
  DELIVERYLIST line;
  if (!line.goTo(item)) return 0;
  DELSERV services;
  for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1))
    if (!services.deleted() && account_testing::Num(services, "DELREF") == account_testing::Num(line, "DELREF"))
      return services.recNo();
  return 0;
}

// Add on a Services page: a polish at cost, saved.
void AddPolish(ORDERITEMSERVICELIST& page, double cost) {
  page.ADDRECORD();
  const auto forms = page.findChildren<pricing::SERVICELINKFORMITEM*>();
  ASSERT_EQ(forms.size(), 1);
  pricing::SERVICELINKFORMITEM& form = *forms.front();
  form.ChooseService(kPolish);
  form.mCOST->setValue(Value(cost));
  (void)form.SaveButton();
  form.close();
  delete &form;
}

void Settle() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An item's window opened from the Items page holds its own item: with the
// list moved on to the order's other item, each page, made before the move
// or first shown after it, shows the window's item and writes only onto it,
// and nobody else's change is told.
TEST_F(OrderWindowRecord, AnItemsWindowActsOnItsOwnItemWhereverTheItemsPageMoved) {
  sink_.answer = true;
  const double order = TakeOrder(kPlain, 100);
  AddSheet(order, kPlain, 100);
  uint32_t own = 0, other = 0;
  {
    DELIVERYLIST lines;
    ASSERT_TRUE(lines.setOrder("DORDER") && lines.seek(Value(order)));
    for (; !lines.eof() && account_testing::Num(lines, "ORDER") == order; (void)lines.skip(1))
      (account_testing::Num(lines, "WIDTH") == 1000 ? own : other) = lines.recNo();
  }
  ASSERT_TRUE(own != 0 && other != 0);
  auto orders = std::make_shared<INVOICE>();
  ASSERT_TRUE(orders->setOrder("IORDER") && orders->seek(Value(order)));
  ORDERDETAILS w(nullptr, orders, false, kItemsPage, 0);
  auto* list = qobject_cast<ORDERITEMLIST*>(w.pageOfId(kItemsPage));
  ASSERT_NE(list, nullptr);
  enum class Op { kShow, kAdd, kDelete, kApply };
  const struct {
    Op op;
    const char* name;
    int page;
  } ops[] = {{Op::kShow, "Details shown", kItemDetailsPage},
             {Op::kShow, "Services shown", kItemServicesPage},
             {Op::kAdd, "Services Add", kItemServicesPage},
             {Op::kDelete, "Services Delete", kItemServicesPage},
             {Op::kApply, "Details Apply", kItemDetailsPage}};
  for (const bool before : {true, false}) {
    for (const auto& c : ops) {
      SCOPED_TRACE(std::string(c.name) + (before ? ", the page made before the move" : ", first shown after it"));
      ASSERT_TRUE(list->items().goTo(own));
      list->oGrid->followServer();
      const int first = before ? c.page : (c.page == kItemDetailsPage ? kItemServicesPage : kItemDetailsPage);
      QPointer<QWidget> opened = OpenListItem(list->items(), list->order(), list->client(), false, first, list->oGrid);
      auto* d = qobject_cast<ORDERITEMDETAILS*>(opened.data());
      ASSERT_NE(d, nullptr);
      // Down in the list, to the other item.
      ASSERT_TRUE(list->items().goTo(other));
      list->oGrid->followServer();
      d->ShowPage(c.page);
      const std::string ownBefore = ItemOf(own), otherBefore = ItemOf(other);
      sink_.boxes.clear();
      auto* services = qobject_cast<ORDERITEMSERVICELIST*>(d->pageOfId(kItemServicesPage));
      ORDERITEMFORM* f = d->form();
      switch (c.op) {
        case Op::kShow:
          if (c.page == kItemDetailsPage) {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->Value(f->MMETRES), 1) << "the window's own item, a square metre";
          } else {
            ASSERT_NE(services, nullptr);
            const double delref = account_testing::Num(d->items(), "DELREF");
            services->oGrid->forEachRow(
                [&](xbase::DataServer& s) { EXPECT_EQ(account_testing::Num(s, "DELREF"), delref); });
          }
          break;
        case Op::kAdd:
          ASSERT_NE(services, nullptr);
          AddPolish(*services, 25);
          EXPECT_NE(ItemOf(own), ownBefore) << "the polish is on the window's item";
          break;
        case Op::kDelete: {
          ASSERT_NE(services, nullptr);
          const uint32_t chosen = ServiceOf(own);
          ASSERT_NE(chosen, 0u);
          services->oGrid->selectRecord(chosen, true);
          services->DELETERECORD();
          DELSERV gone;
          EXPECT_TRUE(gone.goTo(chosen) && gone.deleted()) << "the service chosen went";
          break;
        }
        case Op::kApply:
          ASSERT_NE(f, nullptr);
          f->MUNITCOST->setValue(Value(before ? 150.0 : 160.0));
          f->EditFocusChange(f->MUNITCOST);
          EXPECT_TRUE(d->ApplyButton());
          EXPECT_NE(ItemOf(own).find(before ? "COST=150 " : "COST=160 "), std::string::npos) << ItemOf(own);
          break;
      }
      for (const auto& b : sink_.boxes) EXPECT_EQ(b.text.find("Another Workstation"), std::string::npos) << b.text;
      EXPECT_EQ(ItemOf(other), otherBefore) << "the list's item is untouched";
      EXPECT_EQ(account_testing::Num(list->order(), "COST"), Figure(order, "COST"))
          << "the order's window shows what was saved";
      EXPECT_EQ(Lines(order), "2 lines worth " + runtime::NTrim(Figure(order, "COST")));
      EXPECT_EQ(AllAgree(), "");
      d->CancelButton();
      Settle();
    }
  }
}

// A service added on an item's Services page after another workstation
// deleted the item, cancelled its order or moved it to another order is
// refused in words: no service row, the item's, the orders' and the
// accounts' figures as they were.
TEST_F(OrderWindowRecord, AServiceAddedOnAnItemGoneElsewhereIsRefusedInWords) {
  sink_.answer = true;
  enum class Gone { kDeleted, kCancelled, kTransferred };
  for (const Gone gone : {Gone::kDeleted, Gone::kCancelled, Gone::kTransferred}) {
    SCOPED_TRACE(gone == Gone::kDeleted     ? "the item deleted"
                 : gone == Gone::kCancelled ? "its order cancelled"
                                            : "the item transferred");
    const double order = TakeOrder(kPlain, 100);
    AddSheet(order, kPlain, 100);
    uint32_t rec = 0;
    double delref = 0;
    {
      DELIVERYLIST lines;
      ASSERT_TRUE(account_testing::StandOnGoods(lines, order));
      rec = lines.recNo();
      delref = account_testing::Num(lines, "DELREF");
    }
    auto orders = std::make_shared<INVOICE>();
    ASSERT_TRUE(orders->setOrder("IORDER") && orders->seek(Value(order)));
    ORDERDETAILS w(nullptr, orders, false, kItemsPage, 0);
    auto* list = qobject_cast<ORDERITEMLIST*>(w.pageOfId(kItemsPage));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->items().goTo(rec));
    QPointer<QWidget> opened =
        OpenListItem(list->items(), list->order(), list->client(), false, kItemServicesPage, list->oGrid);
    auto* d = qobject_cast<ORDERITEMDETAILS*>(opened.data());
    ASSERT_NE(d, nullptr);
    auto* services = qobject_cast<ORDERITEMSERVICELIST*>(d->pageOfId(kItemServicesPage));
    ASSERT_NE(services, nullptr);
    {
      // Another workstation, through the program's own delete or cancel.
      INVOICE header;
      ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
      CLIENTPARENT client;
      ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(kPlain)));
      DELIVERYLIST lines;
      if (gone == Gone::kCancelled) {
        EXPECT_TRUE(CancelOrder(header, &client, lines).marked);
      } else if (gone == Gone::kTransferred) {
        EXPECT_GT(TransferItems(header, lines, {rec}, 0), 0);
      } else {
        DELSERV links;
        (void)links.setOrder("DELSERV");
        ASSERT_TRUE(lines.goTo(rec));
        ASSERT_TRUE(DELETEORDERITEM(header, &client, links, lines));
      }
    }
    ASSERT_EQ(AllAgree(), "");
    const double last = LastOrder();
    const std::string before =
        ItemOf(rec) + " / " + Header(order) + " / " + Lines(order) + " / " + Header(last) + " / " + Lines(last);
    sink_.boxes.clear();
    AddPolish(*services, 25);
    const std::string told = gone == Gone::kTransferred ? " Was Moved By Another Workstation - Nothing Saved"
                                                        : " Was Deleted By Another Workstation - Nothing Saved";
    EXPECT_TRUE(sink_.saw("Item " + runtime::NTrim(delref) + told));
    EXPECT_EQ(ItemOf(rec) + " / " + Header(order) + " / " + Lines(order) + " / " + Header(last) + " / " + Lines(last),
              before)
        << "nothing saved";
    EXPECT_EQ(AllAgree(), "");
    d->CancelButton();
    Settle();
  }
}

}  // namespace
}  // namespace didodevo::orders
