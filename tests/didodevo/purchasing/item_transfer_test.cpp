// The item list's move of its highlighted lines to a purchase order, through
// the purchasing windows' transfer dialog, and its Optimise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "didodevo/data/production/optjob.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/purchasing/windows/transfer_item_po.h"
#include "peldll/tables/supplier.h"
#include "platform/gui/services.h"
#include "tests/didodevo/orders/item_windows_fixture.h"

namespace didodevo::orders {
namespace {

using orders_testing::AddRow;
using orders_testing::Num;

// Escape in the transfer dialog transfers nothing and tells nothing; a
// chosen purchase order gets the highlighted line; Optimise puts the
// highlighted line into its job.
TEST_F(ItemWindows, ThePurchaseOrderTransferAndOptimiseRunFromTheList) {
  for (const peldll::TableDesc* d :
       {&didodevo::PURCHASEORDER::Description(), &didodevo::PITEMS::Description(), &didodevo::DELSERVPO::Description(),
        &peldll::Supplier::Description(), &didodevo::OPTJOB::Description(), &didodevo::STATION::Description()})
    folder_.Create(*d);
  AddRow<peldll::Supplier>({{"SREFNUM", 5.0}, {"SUPPNAME", std::string("Glass Mill")}});
  AddRow<didodevo::PURCHASEORDER>({{"PREFNUM", 60.0}, {"SREFNUM", 5.0}});
  AddRow<didodevo::STOCK>(
      {{"PRODUCTREF", 51.0}, {"PRODUCT", std::string("Clear Float")}, {"OPTIMISE", true}, {"STATIONREF", 10.0}});
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {}, {{"PRODUCTREF", 51.0}});
  AddLine(10, 102, 20.00, {}, {{"PRODUCTREF", 51.0}});
  Retotal(10);
  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  list->oGrid->selectRecord(RecOf(102), true);
  gui::ScopedService choose(kChoosePurchaseOrder, didodevo::purchasing::ChoosePurchaseOrder);
  // Must be queued before the command that opens the dialog, because that command returns once the
  // dialog is closed. The zero timer fires when an event loop next runs, which is the dialog's
  // own. The visibility test passes over an earlier dialog that is closed but not yet destroyed.
  const auto answer = [](std::function<void(didodevo::purchasing::TRANSFERITEMPO&)> act) {
    QTimer::singleShot(0, [act] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<didodevo::purchasing::TRANSFERITEMPO*>(top); d && d->isVisible()) act(*d);
    });
  };
  answer([](didodevo::purchasing::TRANSFERITEMPO& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  list->TRANSFERPURCHASEORDER();
  EXPECT_TRUE(sink_.boxes.empty());
  EXPECT_TRUE(didodevo::PITEMS().goTop() && didodevo::PITEMS().eof());

  answer([](didodevo::purchasing::TRANSFERITEMPO& d) {
    // The order of these steps matters: the supplier's reference is set before POFILL fills the
    // order box, and findData(60) can find the order once the box is filled. On an empty box it
    // gives -1, which selects nothing.
    d.mSUPPLIER->setText("Glass Mill");
    d.mSUPPLIER->COMPREF(5);
    d.POFILL();
    d.mPORDER->setCurrentIndex(d.mPORDER->findData(60));
    d.TRANSFERBUTTON();
  });
  list->TRANSFERPURCHASEORDER();
  EXPECT_DOUBLE_EQ(list->supplier(), 5) << "the dialog told the list its supplier";
  EXPECT_TRUE(sink_.saw("Item(s) Transferred To Purchase Order: 60"));
  didodevo::PITEMS bought;
  ASSERT_TRUE(bought.goTop() && !bought.eof());
  // DELREFOE on the purchase line carries the DELREF of the sales line it came from, so 102 here
  // proves that the highlighted line was moved and not the first one.
  EXPECT_EQ(Num(bought, "DELREFOE"), 102);
  EXPECT_EQ(Num(bought, "PREFNUM"), 60);

  list->OPTIMISEORDER();
  didodevo::DELIVERY d;
  // The job's number is not fixed by the test, so the highlighted line is checked for any number
  // but zero.
  ASSERT_TRUE(d.goTo(RecOf(102)));
  EXPECT_NE(Num(d, "OPTJOB"), 0);
  ASSERT_TRUE(d.goTo(RecOf(101)));
  EXPECT_EQ(Num(d, "OPTJOB"), 0) << "only the highlighted line";
}

}  // namespace
}  // namespace didodevo::orders
