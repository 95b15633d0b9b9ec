#pragma once
// The stock window tests' fixture: a data folder with the stock, size,
// movement, ledger, settings, users and code tables made from their
// descriptions, the settings record (stock counter at 7), and the order
// items and components with the columns the delete check reads.
#include <gtest/gtest.h>

#include <string>

#include "didodevo/data/orders/construc.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/tables.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace stock_testing {

using didodevo::testing::AddRow;
using didodevo::testing::Cells;

inline double Num(xbase::DataServer& s, const std::string& column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

class StockFolder {
 public:
  StockFolder() {
    windows_testing::App();
    didodevo::ForgetStockLists();
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::STOCKSIZE::Description());
    folder_.Create(didodevo::STORE::Description());
    folder_.Create(didodevo::STOCKLVL::Description());
    folder_.Create(didodevo::GCP::Description());
    folder_.Create(didodevo::GLASS::Description());
    folder_.Create(peldll::Tables::Description());
    folder_.Create(didodevo::USERS::Description());
    folder_.Create(xbase::TableSpec{"DELIVERY.DBF", {{"ORDER", 'N', 8, 0}, {"PRODUCTREF", 'N', 4, 0}}, {}});
    folder_.Create(didodevo::CONSTRUC::Description());
    didodevo::GCP gcp;
    AddRow(gcp, {{"PRODUCTREF", 7.0}});
  }

  // A stock item; its record number.
  uint32_t AddStock(Cells cells) {
    didodevo::STOCK s;
    return AddRow(s, cells);
  }
  void AddTo(const std::string& file, Cells cells) {
    xbase::Table t;
    ASSERT_TRUE(t.open(folder_.path() + file).ok()) << file;
    AddRow(t, cells);
  }
  void Settings(Cells cells) {
    didodevo::GCP gcp;
    ASSERT_TRUE(peldll::LockRow(gcp.table()));
    for (const auto& [column, value] : cells) ASSERT_TRUE(gcp.fieldPut(column, value)) << column;
    ASSERT_TRUE(peldll::Release(gcp.table()));
  }
  const didodevo::testing::DataFolder& folder() const { return folder_; }

 private:
  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
};

}  // namespace stock_testing
