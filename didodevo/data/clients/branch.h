#pragma once
// BRANCH: the company's branches and the clients' delivery sites,
// "BRANCH.dbf" with "BRANCH.CDX" (three tags). A company branch has
// CLIENTREF 0 and is numbered from GCP.BRANCHREF; a site carries its
// client's number. Opens in "clientref". The four answers below read the
// current record and change nothing.
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS BRANCH, "didodevo/data/clients/branch.def"
#include "peldll/tables/table_columns.h"

class BRANCH : public peldll::dbServerData {
 public:
  explicit BRANCH(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return BRANCHDescription(); }

  // The address as one line (BranchAddressText of ADDR1 .. ADDR5 and
  // POSTCODE): "Unit 2 14 Smith Street, Penrith NSW 2750".
  std::string SHOWADDRESS();
  // The trimmed LABELFILE and TICKETFILE, and LUSEBRANCH; empty (false)
  // when the file is older than those columns.
  std::string SHOWLABEL();
  std::string SHOWTICKET();
  bool SHOWBRANCH();
};

}  // namespace didodevo
