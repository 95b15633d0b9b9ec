// The despatch schedule's rows: the range, the areas, the scope and the
// delivered orders.
#include "didodevo/delivery/despatch_schedule.h"

#include <gtest/gtest.h>

#include "didodevo/data/production/runarea.h"
#include "tests/didodevo/orders/orders_fixture.h"

namespace didodevo::delivery {
namespace {

using orders_testing::AddRow;
using runtime::Date;
using runtime::Value;

// Both ends of the range count as inside it: order 2 is due on kTo itself and is listed, while
// order 4, due the next day, is not.
const Date kFrom = Date::FromYmd(2027, 3, 1);
const Date kTo = Date::FromYmd(2027, 3, 31);

// Six orders, each differing from the plain order 1 in what should keep it in or out. The tests
// name orders by number, so a changed row here changes their expected lists.
class DespatchScheduleScan : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(didodevo::RUNAREA::Description());
    AddRow<didodevo::RUNAREA>({{"AREAREF", 5.0}, {"AREANAME", "North"}});
    AddClient(7, {{"SEARCHNAME", "ACME GLASS"}});
    // Printed before the range starts, yet the orders are listed: the range is judged by TOBEDEL,
    // not by PRINTEDC.
    const Date printed = Date::FromYmd(2027, 2, 20);
    // {order, required, area, more}
    const struct {
      double order;
      Date due;
      double area;
      orders_testing::Cells more;
    } orders[] = {
        {1, Date::FromYmd(2027, 3, 2), 5, {}},
        {2, kTo, 6, {{"RUNREF", 120.0}}},
        {3, Date::FromYmd(2027, 3, 3), 5, {{"DELDATE", Value(Date::FromYmd(2027, 3, 3))}}},
        {4, Date::FromYmd(2027, 4, 1), 5, {}},                             // after the range
        {5, Date::FromYmd(2027, 3, 4), 5, {{"PRINTEDC", Value(Date())}}},  // not in production
        {6, Date::FromYmd(2027, 3, 5), 5, {}},                             // no stock pieces
    };
    for (const auto& o : orders) {
      orders_testing::Cells cells = {
          {"CLIENTREF", 7.0}, {"TOBEDEL", Value(o.due)}, {"AREAREF", o.area}, {"PRINTEDC", Value(printed)}};
      // The row's own cells follow the common ones. Order 5 so carries PRINTEDC twice, and its
      // case relies on the later, empty date being the one that stands.
      cells.insert(cells.end(), o.more.begin(), o.more.end());
      AddOrder(o.order, cells);
      // Without a product on its first line, order 6 has only the flagged component left, which is
      // not enough to list it.
      const double product = o.order == 6 ? 0 : 11;
      // 3 pieces less 1 in PIECESRB gives the quantity of 2 expected below.
      AddRow<didodevo::DELIVERYBASE>(
          {{"ORDER", o.order}, {"DELREF", o.order * 10}, {"PRODUCTREF", product}, {"PIECES", 3.0}, {"PIECESRB", 1.0}});
      // Were this component counted, quantities would rise by its 5 pieces and order 6 would be
      // listed.
      AddRow<didodevo::DELIVERYBASE>({{"ORDER", o.order},
                                      {"DELREF", o.order * 10 + 1},
                                      {"PRODUCTREF", 11.0},
                                      {"PIECES", 5.0},
                                      {"ITEMFLAG", true}});
    }
  }
  // Keeps the rows' own order, so comparing the result checks the sorting as well as the choice.
  static std::vector<double> Orders(const DespatchCriteria& c) {
    std::vector<double> out;
    for (const DespatchRow& r : DespatchScheduleRows(c)) out.push_back(r.order);
    return out;
  }
};

TEST_F(DespatchScheduleScan, TheCriteriaChooseTheOrders) {
  const struct {
    std::vector<int> areas;
    DespatchScope scope;
    bool excludeDelivered;
    // Listed by required date: with delivered orders kept, 1, 3 and 2 fall due on 2, 3 and 31
    // March. An empty area list means every area.
    std::vector<double> orders;
  } cases[] = {
      {{}, DespatchScope::kAll, true, {1, 2}},   {{}, DespatchScope::kAll, false, {1, 3, 2}},
      {{}, DespatchScope::kOnSheets, true, {2}}, {{}, DespatchScope::kNotOnSheets, true, {1}},
      {{5}, DespatchScope::kAll, false, {1, 3}}, {{6}, DespatchScope::kAll, true, {2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Orders({kFrom, kTo, c.areas, c.scope, c.excludeDelivered}), c.orders)
        << int(c.scope) << " " << c.excludeDelivered << " " << c.areas.size();
}

TEST_F(DespatchScheduleScan, ARowCarriesTheOrdersAreaDatesAndPieces) {
  const std::vector<DespatchRow> rows = DespatchScheduleRows({kFrom, kTo, {}, DespatchScope::kAll, true});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].client, "ACME GLASS");
  EXPECT_EQ(rows[0].areaName, "North");
  EXPECT_EQ(rows[0].required, Date::FromYmd(2027, 3, 2));
  EXPECT_EQ(rows[0].printed, Date::FromYmd(2027, 2, 20));
  EXPECT_EQ(rows[0].quantity, 2) << "pieces less those remade; the flagged component left out";
  // Order 2 has area 6, which has no RUNAREA row: the order stays listed and only its area name is
  // empty.
  EXPECT_EQ(rows[1].areaName, "") << "an area not on file";
  EXPECT_TRUE(
      DespatchScheduleRows({Date::FromYmd(2027, 5, 1), Date::FromYmd(2027, 5, 31), {}, DespatchScope::kAll, true})
          .empty());
}

}  // namespace
}  // namespace didodevo::delivery
