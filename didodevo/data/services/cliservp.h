#pragma once
// CLISERVP: pending client special service prices ("CLISERVP.DBF" with the
// CDX "CLISERVP"): the columns of SPECIALSERVICE in the same order, a
// client's next set, priced from by nothing until a transfer makes it live
// (special_writes.h). Tags "CLISERVS" (client, name as stored) and
// "CLISERVR" (client, service).
//
// SPECIALSERVICEP: the pending twin of SPECIALSERVICEI.
#include "didodevo/data/services/cliserv.h"

namespace didodevo {

#define TABLE_COLUMNS CLISERVP, "didodevo/data/services/cliservp.def"
#include "peldll/tables/table_columns.h"

class CLISERVP : public peldll::dbServerData {
 public:
  explicit CLISERVP(const peldll::OpenArgs& args = {}) : CLISERVP(peldll::DeferOpen{}) { Init(args); }
  // Label "CLISERVP".
  static const peldll::TableDesc& Description() { return CLISERVPDescription(); }

#define TYPED_COLUMNS "didodevo/data/services/cliservp.def"
#include "didodevo/data/services/typed_columns.h"

 protected:
  explicit CLISERVP(peldll::DeferOpen) : dbServerData(Description()) {}
};

class SPECIALSERVICEP : public WithRelatedService<CLISERVP> {
 public:
  explicit SPECIALSERVICEP(const peldll::OpenArgs& args = {}) : WithRelatedService(args) {}
};

}  // namespace didodevo
