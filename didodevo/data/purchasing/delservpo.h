#pragma once
// DELSERVPO: the services ordered with purchase-order lines ("DELSERVP.DBF"
// with its index "DELSERVP"), one record per service on one line, joined by
// the line's DELREF. A line's services are found by seeking the line's
// DELREF as an 8-character number in order "DELSERV" and come in STATSEQ
// order. Opens in order "DELSERV" on the first record.
//
// DELSERVPOSERV: the same table with each record's service (SERVICE in
// "servref") related by SERVICEREF.
#include <memory>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS DELSERVPO, "didodevo/data/purchasing/delservpo.def"
#include "peldll/tables/table_columns.h"

class SERVICE;

class DELSERVPO : public peldll::dbServerData {
 public:
  explicit DELSERVPO(const peldll::OpenArgs& args = {}) : DELSERVPO(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return DELSERVPODescription(); }

  // Copies the current record of an order item's services (DELSERV) into
  // the current record here by column name (the columns this table lacks
  // are dropped, LPRINT stays false) and gives it the line's DELREF. The
  // caller holds the record.
  void CopyItemService(peldll::TableObject& itemService, double lineRef);

 protected:
  explicit DELSERVPO(peldll::DeferOpen) : dbServerData(Description()) {}
};

class DELSERVPOSERV : public DELSERVPO {
 public:
  explicit DELSERVPOSERV(const peldll::OpenArgs& args = {});
  ~DELSERVPOSERV() override;

  // The related service's CORVANREF; 0 when the service is missing.
  int CORVANREF();

 private:
  std::unique_ptr<SERVICE> service_;
};

}  // namespace didodevo
