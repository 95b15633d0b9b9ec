/*
 * Builds a throwaway set of purchasing tables for a test and gives short calls to fill and read
 * them. Constructing PurchasingFolder creates the tables, then adds one GCP row and one GLASS row,
 * so a test starts with those two filled and adds the rest itself. The Add helpers and Settings
 * each open their own table object for the length of the call, so a test shares data with them
 * through the tables and not through an open object. Num and DateOf read a column back from the
 * row a server stands on.
 */
#pragma once
// The purchasing tests' fixture: a data folder with the creditors, purchase
// orders, their items and services, the receipts, the stock, sizes,
// movements and ledger, the settings and users, made from their
// descriptions; rows added by helpers.
#include <gtest/gtest.h>

#include <string>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/purchasing/container.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/po_receipt.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "didodevo/data/purchasing/supplier_stock.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/purchasing/supplier_rules.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/tables.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace purchasing_testing {

using didodevo::testing::AddRow;
using didodevo::testing::Cells;

// A value that is not a number comes back as 0, so a check against 0 cannot tell a stored zero
// from a column of another type.
inline double Num(xbase::DataServer& s, const std::string& column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}
// A value that is not a date gives a default-built Date, the same way Num falls back to 0.
inline runtime::Date DateOf(xbase::DataServer& s, const std::string& column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isDate() ? v.date() : runtime::Date();
}

// Keep one alive for the whole test: the folder, the locks object and the app are its members and
// end with it.
class PurchasingFolder {
 public:
  PurchasingFolder() {
    windows_testing::App();
    // As the program runs: deleted rows are passed over.
    xbase::SetDeletedHidden(true);
    didodevo::purchasing::ForgetPurchaseCodeTables();
    didodevo::ForgetPaymentTerms();
    // A table must be listed here before a helper or a test can open it; the GCP and GLASS rows
    // below rely on this loop having run.
    for (const peldll::TableDesc* d :
         {&peldll::Supplier::Description(), &didodevo::PURCHASEORDER::Description(), &didodevo::PITEMS::Description(),
          &didodevo::DELSERVPO::Description(), &didodevo::PORECEIPT::Description(), &didodevo::CONTAINER::Description(),
          &didodevo::STOCK::Description(), &didodevo::STOCKSIZE::Description(), &didodevo::STORE::Description(),
          &didodevo::STOCKLVL::Description(), &didodevo::GCP::Description(), &didodevo::GLASS::Description(),
          &peldll::Tables::Description(), &didodevo::USERS::Description(), &didodevo::INVOICE::Description(),
          &didodevo::CLIENT::Description(), &didodevo::SUPPSTOCK::Description(), &didodevo::CONSTRUC::Description()}) {
      folder_.Create(*d);
    }
    didodevo::GCP gcp;
    AddRow(gcp, {{"SUPPNUM", 20.0}, {"DELREF", 500.0}});
    didodevo::GLASS glass;
    AddRow(glass, {{"PREFNUM", 100.0}, {"ADDR1", std::string("1 Glass St")}});
    // Sets each bit but the top one, which keeps the signed value positive; Rights replaces the
    // whole word.
    app_.nSecurity = static_cast<int32_t>(0x7FFFFFFF);
  }

  // Replaces the word and does not add to it: Rights(0) clears every bit, and Rights(5) leaves
  // only bits 0 and 2 set.
  void Rights(uint32_t word) { app_.nSecurity = static_cast<int32_t>(word); }

  uint32_t AddSupplier(double ref, const std::string& name) {
    peldll::Supplier s;
    return AddRow(s, {{"SREFNUM", ref}, {"SUPPNAME", name}});
  }
  uint32_t AddOrder(Cells cells) {
    didodevo::PURCHASEORDER o;
    return AddRow(o, cells);
  }
  uint32_t AddItem(Cells cells) {
    didodevo::PITEMS i;
    return AddRow(i, cells);
  }
  uint32_t AddStock(Cells cells) {
    didodevo::STOCK s;
    return AddRow(s, cells);
  }
  uint32_t AddSize(Cells cells) {
    didodevo::STOCKSIZE s;
    return AddRow(s, cells);
  }
  // Changes the GCP row made by the constructor and adds none; columns not named keep their
  // values, such as DELREF 500. A failed ASSERT leaves only this function, so the calling test
  // runs on.
  void Settings(Cells cells) {
    didodevo::GCP gcp;
    ASSERT_TRUE(peldll::LockRow(gcp.table()));
    for (const auto& [column, value] : cells) ASSERT_TRUE(gcp.fieldPut(column, value)) << column;
    ASSERT_TRUE(peldll::Release(gcp.table()));
  }
  const didodevo::testing::DataFolder& folder() const { return folder_; }

 private:
  // Declared first and so destroyed last, after the app and the locks object.
  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  peldll::CorvanAppBase app_;
};

}  // namespace purchasing_testing
