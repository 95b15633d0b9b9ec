#pragma once
// The order header tests' folder: the order, item, service, client, branch,
// lock-out, history and settings tables made from their descriptions, one
// settings record each, and helpers that add clients, orders and items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "didodevo/data/clients/branch.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel3dll/record_lock.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace orders_testing {

using Cells = std::vector<std::pair<std::string, runtime::Value>>;

inline double Num(xbase::DataServer& s, const std::string& column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}
inline std::string Text(xbase::DataServer& s, const std::string& column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}

// Appends one record with those cells to a table object.
template <class T>
void AddRow(const Cells& cells) {
  T t;
  ASSERT_TRUE(t.table().append());
  for (const auto& [column, value] : cells) ASSERT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(t.table().commit().ok());
}

class OrdersFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    pel3dll::SetLockPause([](int) {});
    for (const peldll::TableDesc* d :
         {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(), &didodevo::DELSERV::Description(),
          &didodevo::CLIENT::Description(), &didodevo::BRANCH::Description(), &didodevo::DATES::Description(),
          &didodevo::HISTORY::Description(), &didodevo::GCP::Description(), &didodevo::GLASS::Description()})
      folder_.Create(*d);
    AddRow<didodevo::GLASS>({});
    AddRow<didodevo::GCP>({});
  }
  void TearDown() override { pel3dll::SetLockPause({}); }

  static void AddClient(double ref, const Cells& more = {}) {
    Cells cells = {{"CLIENTREF", ref}, {"SEARCHNAME", std::string("CLIENT ") + std::to_string(int(ref))}};
    cells.insert(cells.end(), more.begin(), more.end());
    AddRow<didodevo::CLIENT>(cells);
  }
  static void AddOrder(double order, const Cells& more = {}) {
    Cells cells = {{"ORDER", order}};
    cells.insert(cells.end(), more.begin(), more.end());
    AddRow<didodevo::INVOICE>(cells);
  }
  static double Counter() {
    didodevo::GLASS g;
    g.goTop();
    return Num(g, "INVOICE");
  }
  // The orders not deleted (an undone append leaves a deleted record).
  static int OrderCount() {
    didodevo::INVOICE inv;
    int n = 0;
    (void)inv.setOrder(0);
    for (bool more = inv.goTop(); more && !inv.eof(); more = inv.skip(1)) n += inv.table().deleted() ? 0 : 1;
    return n;
  }

  didodevo::testing::DataFolder folder_;
};

}  // namespace orders_testing
