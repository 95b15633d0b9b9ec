#pragma once
// PAYMENT: the payments received from clients, "PAYMENT.dbf" with
// "PAYMENT.CDX" (seven tags); opens in "PPREF" (payment number).
// "PCREF" runs descending, so a client's latest payment comes first.
#include <optional>
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "platform/runtime/value.h"

namespace didodevo {

#define TABLE_COLUMNS PAYMENT, "didodevo/data/clients/payment.def"
#include "peldll/tables/table_columns.h"

class PAYMENT : public peldll::dbServerData {
 public:
  explicit PAYMENT(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return PAYMENTDescription(); }

  // The code table "PAYMENT TYPE" as {text, number} pairs, read on first use
  // by this object; element PTYPE names the current payment's type.
  const runtime::Array& SHOWTYPE();
  // The trimmed type text of the current payment; empty for 0 or out of range.
  std::string TypeText();

 private:
  std::optional<runtime::Array> types_;
};

}  // namespace didodevo
