#pragma once
// SPECIALSERVICE: client special service prices ("CLISERV.DBF" with
// "CLISERV.CDX"): per client and service one row of five prices across the
// thickness bands for each of annealed, laminated and toughened glass
// (AN1<b>, LAM1<b>, TOUGH1<b>), with the service's name and two comment
// lines. A price below 0 (-1) means the service's own price applies; 0 is
// a price. Opens in order "CLISERV" (client, service). The writers keep one
// row per client and service (special_writes.h).
//
// SPECIALSERVICELOOKUP: the look-up server (SEEKSERVICE).
// SPECIALSERVICEI: the global update's server; names each row's service's
// pricing method and station through a related service table.
#include <memory>
#include <string>
#include <string_view>

#include "didodevo/data/services/service.h"
#include "didodevo/data/services/column_values.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS SPECIALSERVICE, "didodevo/data/services/cliserv.def"
#include "peldll/tables/table_columns.h"

class SPECIALSERVICE : public peldll::dbServerData {
 public:
  explicit SPECIALSERVICE(const peldll::OpenArgs& args = {}) : SPECIALSERVICE(peldll::DeferOpen{}) { Init(args); }
  // Label "SpecialService".
  static const peldll::TableDesc& Description() { return SPECIALSERVICEDescription(); }

#define TYPED_COLUMNS "didodevo/data/services/cliserv.def"
#include "didodevo/data/services/typed_columns.h"

 protected:
  explicit SPECIALSERVICE(peldll::DeferOpen) : dbServerData(Description()) {}
};

// The TYPE a special row takes from its service's name (25 wide in
// SERVICE): its first 15 characters, the column's width.
std::string SpecialServiceType(std::string_view serviceName);

class SPECIALSERVICELOOKUP : public SPECIALSERVICE {
 public:
  // Arguments are ignored: the defaults, in order "CLISERV".
  explicit SPECIALSERVICELOOKUP(const peldll::OpenArgs& = {});

  // The cell `column` ("an12", any letter case) of the client's row for the
  // service, sought in the current order (the caller keeps "CLISERV"
  // selected); -1 when the client has no row for the service or the table
  // no such column. The found row stays current, else end of file.
  double SEEKSERVICE(double client, double service, std::string_view column);
};

// The related service's PRICING and STATIONREF for a special service row,
// shared by the live and pending servers. 0 when the service is gone.
class RelatedService {
 public:
  // Opens the service table in order "SERVREF" and relates it to `table`
  // on SERVICEREF.
  void Attach(xbase::Table& table);
  long Station() { return static_cast<long>(service_->fieldGet("STATIONREF").number()); }
  long Pricing() { return static_cast<long>(service_->fieldGet("PRICING").number()); }
  // Closes the service table; harmless a second time.
  void Close();

 private:
  std::unique_ptr<SERVICE> service_;
};

// A special service table (`Table`: the live or the pending one) with its
// related service; the live and pending servers differ only in the table.
template <class Table>
class WithRelatedService : public Table {
 public:
  explicit WithRelatedService(const peldll::OpenArgs& args) : Table(peldll::DeferOpen{}) {
    this->Init(args);
    oService.Attach(this->table());
  }
  // STATIONREF and PRICING of the current row's service; 0 when it is gone.
  long SHOWSTATION() { return oService.Station(); }
  long SHOWPRICING() { return oService.Pricing(); }
  // Closes the service table, then this one; harmless a second time.
  void CLOSE() {
    oService.Close();
    this->close();
  }

 private:
  RelatedService oService;
};

class SPECIALSERVICEI : public WithRelatedService<SPECIALSERVICE> {
 public:
  explicit SPECIALSERVICEI(const peldll::OpenArgs& args = {}) : WithRelatedService(args) {}
};

}  // namespace didodevo
