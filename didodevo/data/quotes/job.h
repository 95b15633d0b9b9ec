#pragma once
// JOB: the contracts ("JOB.dbf" with its index "JOB"), one record per
// contract of a client. Both orders run descending: "clientref" keeps one
// client's contracts together (a relation on "Str(clientref,6)"), newest
// first; "jobref" finds a contract by its number. Opens in order
// "clientref" on the first record.
//
// JOBLOOKUP: the same table in order "jobref".
//
// JOBBLIST: the same table with the client columns of the contract grids,
// read from a client look-up of its own (each list its own, so grids do not
// move each other's client); it selects no order ("clientref" stays).
#include <memory>
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS JOB, "didodevo/data/quotes/job.def"
#include "peldll/tables/table_columns.h"

class JOB : public peldll::dbServerData {
 public:
  explicit JOB(const peldll::OpenArgs& args = {}) : JOB(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return JOBDescription(); }

 protected:
  explicit JOB(peldll::DeferOpen) : dbServerData(Description()) {}
};

class JOBLOOKUP : public JOB {
 public:
  explicit JOBLOOKUP(const peldll::OpenArgs& args = {});
};

class CLIENTLOOKUP;

// The client columns of a contract grid. Each call seeks the current
// contract's CLIENTREF once; a client that is not on file (or a closed
// look-up) gives "Client Not Found".
class JOBBLIST : public JOB {
 public:
  explicit JOBBLIST(const peldll::OpenArgs& args = {});
  ~JOBBLIST() override;

  // SEARCHNAME as stored (not trimmed).
  std::string SHOWCLIENTNAME();
  // STREET1, a blank and STREET2 (STREET2 alone when STREET1 is empty),
  // then ", " and SUBURB (SUBURB alone when both streets are empty), each
  // part trimmed.
  std::string SHOWCLIENTADDRESS();
  // TELEPHONE1 trimmed.
  std::string SHOWCLIENTPHONE();
  // The account status text of the client (CLIENTCREDITSTATUS).
  std::string SHOWCLIENTACCSTATUS();
  // Closes the client look-up first, then the contracts.
  void CLOSE();
  bool clientsOpen() const;

 private:
  CLIENTLOOKUP* Client();
  std::unique_ptr<CLIENTLOOKUP> clients_;
};

// The address text of SHOWCLIENTADDRESS from its three parts.
std::string ContractClientAddress(const std::string& street1, const std::string& street2, const std::string& suburb);

}  // namespace didodevo
