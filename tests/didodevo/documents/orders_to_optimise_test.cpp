// "Optimise" of the optimising module's order list on a fixture folder: the
// refusals of delivered orders and orders not in production, the question
// for an order optimised before, the items put into their jobs, an item
// already in an open job left alone (its job's totals stay its items'
// sums), and the order stamped only when an item went into a job.
#include "didodevo/documents/windows/orders_to_optimise.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <map>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "tests/didodevo/documents/answering_sink.h"

namespace didodevo::documents {
namespace orders_to_optimise_test {

using didodevo::testing::AddTo;
using runtime::Date;
using runtime::Value;

void GuiApp() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// Stock 7 is optimised, 9 is not; items are cut at station 10.
class OrdersToOptimise : public didodevo::testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    GuiApp();
    pel2dll::SetMessageSink(&answers_);
    for (const peldll::TableDesc* d : {&GLASS::Description(), &OPTJOB::Description(), &STOCK::Description()})
      folder_.Create(*d);
    GLASS g;
    AddTo(g, {{"OPTJOB", 40.0}});
    STOCK s;
    AddTo(s, {{"PRODUCTREF", 7.0}, {"PRODUCT", "CLEAR FLOAT"}, {"THICK", 6.0}, {"OPTIMISE", true}});
    AddTo(s, {{"PRODUCTREF", 9.0}, {"PRODUCT", "MIRROR"}, {"OPTIMISE", false}});
  }
  void TearDown() override {
    pel2dll::SetMessageSink(nullptr);
    ProductionFolder::TearDown();
  }
  static void Order(double order, std::initializer_list<didodevo::testing::Cell> more) {
    INVOICE inv;
    ASSERT_TRUE(inv.table().append());
    ASSERT_TRUE(inv.fieldPut("ORDER", Value(order)));
    for (const auto& [column, value] : more) ASSERT_TRUE(inv.fieldPut(column, value)) << column;
    ASSERT_TRUE(inv.table().commit().ok());
  }
  static void Line(double order, double delref, double product, double pieces, double metres, double job = 0) {
    DELIVERY d;
    AddTo(d, {{"ORDER", order},
              {"DELREF", delref},
              {"PRODUCTREF", product},
              {"CUTSTAT", 10.0},
              {"PIECES", pieces},
              {"METRES", metres},
              {"OPTJOB", job}});
  }
  static double ItemJob(double delref) {
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)));
    return d.fieldGet("OPTJOB").number();
  }
  static Date Optimised(double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return inv.fieldGet("OPDATE").date();
  }
  static std::map<double, std::pair<double, double>> Jobs() {  // job: pieces, metres
    std::map<double, std::pair<double, double>> out;
    OPTJOB j;
    (void)j.setOrder(0);
    for (j.goTop(); !j.eof(); j.skip())
      if (!j.deleted())
        out[j.fieldGet("OPTJOB").number()] = {j.fieldGet("QUANTITY").number(), j.fieldGet("METRES").number()};
    return out;
  }
  static void Select(ORDERLISTOA& list, std::initializer_list<double> orders) {
    list.oGrid->selectNone();
    INVOICE inv;
    (void)inv.setOrder("IORDER");
    for (double o : orders) {
      ASSERT_TRUE(inv.seek(Value(o)));
      list.oGrid->selectRecord(inv.recNo(), true);
    }
  }
  AnsweringSink answers_;
};

TEST_F(OrdersToOptimise, OnlyOrdersInProductionAndNotDeliveredGoIntoJobs) {
  const Date today = Date::Today();
  Order(500, {{"PRINTEDC", Value(today)}});
  Order(501, {{"PRINTEDC", Value(today)}, {"DELDATE", Value(today)}});
  Order(502, {});
  Order(503, {{"PRINTEDC", Value(today)}});
  Line(500, 5001, 7, 2, 1.5);
  Line(500, 5002, 7, 3, 2.0);
  Line(500, 5003, 9, 1, 1.0);  // not optimised
  Line(501, 5011, 7, 1, 1.0);
  Line(503, 5031, 0, 4, 4.0);  // no stock: nothing added
  ORDERLISTOA list(nullptr);
  EXPECT_EQ(list.windowTitle(), "List of Orders");
  std::vector<double> shown;
  list.oGrid->forEachRow([&](xbase::DataServer& s) { shown.push_back(s.fieldGet("ORDER").number()); });
  EXPECT_EQ(shown, (std::vector<double>{503, 501, 500})) << "in production, newest first";

  list.OPTIMISEORDER();
  EXPECT_TRUE(Jobs().empty()) << "nothing highlighted: nothing changes";

  Select(list, {500, 501, 503});
  list.OPTIMISEORDER();
  EXPECT_TRUE(answers_.saw("Order Delivered - Cannot Optimise"));
  EXPECT_EQ(ItemJob(5001), 41);
  EXPECT_EQ(ItemJob(5002), 41);
  EXPECT_EQ(ItemJob(5003), 0);
  EXPECT_EQ(ItemJob(5011), 0);
  EXPECT_EQ(Jobs(), (std::map<double, std::pair<double, double>>{{41, {5, 3.5}}}));
  EXPECT_EQ(Optimised(500), today);
  EXPECT_TRUE(Optimised(501).isBlank());
  EXPECT_TRUE(Optimised(503).isBlank()) << "no item went into a job";
}

TEST_F(OrdersToOptimise, OptimisingAgainKeepsItemsInTheirOpenJobAndTheTotalsTheirSums) {
  const Date before = Date::Today().addDays(-3);
  Order(500, {{"PRINTEDC", Value(before)}, {"OPDATE", Value(before)}});
  Line(500, 5001, 7, 2, 1.5);
  Line(500, 5002, 7, 3, 2.0);
  ORDERLISTOA list(nullptr);
  // Refused: the order is left as it was.
  Select(list, {500});
  answers_.answers = {false};
  list.OPTIMISEORDER();
  ASSERT_EQ(answers_.asked.size(), 1u);
  EXPECT_EQ(answers_.asked[0], "Order 500 Already Optimised on " + runtime::DTOC(before));
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(Optimised(500), before);

  answers_.answers = {true};
  list.OPTIMISEORDER();
  EXPECT_EQ(Jobs(), (std::map<double, std::pair<double, double>>{{41, {5, 3.5}}}));
  // Once more: both items are in open job 41 and stay there, counted once.
  answers_.answers = {true};
  answers_.shown.clear();
  list.OPTIMISEORDER();
  EXPECT_EQ(Jobs(), (std::map<double, std::pair<double, double>>{{41, {5, 3.5}}}));
  EXPECT_TRUE(answers_.saw("Item 5001 Already Optimised in Job :41"));
  EXPECT_TRUE(answers_.saw("Item 5002 Already Optimised in Job :41"));
  // The job closed meanwhile: the items go into a new open job.
  {
    OPTJOB j;
    ASSERT_TRUE(j.setOrder("JOB") && j.seek(Value(41.0)));
    ASSERT_TRUE(pel3dll::TryLock(j, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(j.fieldPut("OPSTATUS", Value(true)));
    ASSERT_TRUE(pel3dll::ReleaseTable(j, 0).ok);
  }
  answers_.answers = {true};
  list.OPTIMISEORDER();
  EXPECT_EQ(ItemJob(5001), 42);
  EXPECT_EQ(Jobs(), (std::map<double, std::pair<double, double>>{{41, {0, 0}}, {42, {5, 3.5}}}));
  EXPECT_EQ(Optimised(500), Date::Today());
}

}  // namespace orders_to_optimise_test
}  // namespace didodevo::documents
