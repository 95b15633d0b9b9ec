#pragma once
// The Items page of an order's details window over a folder of its own, for
// the tests of the item list and of the windows it opens.
#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/order_details.h"
#include "tests/didodevo/orders/item_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo::orders {

class ItemWindows : public items_testing::ItemsFolder {
 protected:
  // Its orders and booked values are written as rows.
  glass_test::AccountsLeftOff leftOff_{"Its orders and booked values are written as rows."};

 protected:
  void SetUp() override {
    ItemsFolder::SetUp();
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0x7FFFFFFF;
    peldll::ModuleID(kModuleOrderEntry);
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::CONSTRUC::Description());
    orders_ = std::make_shared<didodevo::INVOICE>();
  }
  void TearDown() override {
    peldll::ModuleID(-1);
    orders_.reset();
    app_.reset();
    ItemsFolder::TearDown();
  }
  std::unique_ptr<ORDERDETAILS> OpenItems(double order) {
    EXPECT_TRUE(orders_->setOrder("IORDER"));
    EXPECT_TRUE(orders_->seek(runtime::Value(order)));
    return std::make_unique<ORDERDETAILS>(nullptr, orders_, false, kItemsPage, 0);
  }
  // The rows the grid shows (deleted lines are out of sight).
  static unsigned Rows(ORDERITEMLIST& list) {
    unsigned n = 0;
    list.oGrid->forEachRow([&](xbase::DataServer&) { ++n; });
    return n;
  }
  static ORDERITEMLIST* ListOf(ORDERDETAILS& w) { return qobject_cast<ORDERITEMLIST*>(w.pageOfId(kItemsPage)); }

  std::unique_ptr<didodevo::CORVANAPP> app_;
  std::shared_ptr<didodevo::INVOICE> orders_;
};

}  // namespace didodevo::orders
