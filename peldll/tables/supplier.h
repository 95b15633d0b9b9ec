#pragma once
// Supplier: the suppliers (creditors) of the business ("Supplier.dbf" with
// its memo file in the data folder): reference, name, address and contacts,
// terms, the aged balance of the account with the supplier, purchase-order
// settings and the access data of the supplier's web program. Opens in
// order "SSREFNUM".
//
// The web password is kept protected with the installation key; only
// WebPassword() gives it in the clear, for the request that sends it.
#include <string>
#include <string_view>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "peldll/tables/secret_box.h"

namespace peldll {

#define TABLE_COLUMNS Supplier, "peldll/tables/supplier.def"
#include "peldll/tables/table_columns.h"

// The longest web password the supplier form takes.
inline constexpr int kWebPasswordLength = 20;

class Supplier : public dbServerCommon {
 public:
  explicit Supplier(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return SupplierDescription(); }

  // The current row's web password in the clear (a password an older data
  // folder kept in the clear is returned as it is).
  SecretResult WebPassword();
  // Stores a web password of at most 20 characters, protected, in the
  // current row; the caller holds the row's lock. False with nothing
  // written when it is too long or cannot be protected, or when the file's
  // column is too narrow for the protected form (an older data folder's
  // C 20: the message names the column and the repair that widens it).
  SecretResult SetWebPassword(std::string_view password);
};

}  // namespace peldll
