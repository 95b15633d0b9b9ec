#pragma once
// CLIENTIMPORTCSV: new clients from the rows of a CSV file ("Import From A
// CSV File Into : Clients - Accounts" / "... Pre Paid"), over the generic
// CSV import window. The file's first line is its heading and is never
// imported.
//
// Each row becomes a client with the next client number, the window's
// terms code, the normal production priority and, from a credit limit
// above 0, a monthly limit of 40 % of it; its delivery area is the file's
// or none. The client number, the portal log-on and the balances cannot
// be taken from the file, nor the credit fields without the right to pass
// the total credit limit. Every value is checked; a row with a value that
// does not read, without a name, or naming a client already on file (or
// earlier in the file) is refused with its reason; the others go in
// together, with their numbers, in one change, so a stop part way leaves
// none of them. A file without a row is told "No Rows Found In <file>".
// The end tells how many were imported and refused.
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "peldll/codetables/import_csv.h"

namespace didodevo::clients {

struct ImportOutcome {
  int imported = 0;
  std::vector<std::string> refused;  // "Row n: reason"
};

// Whether the column may be filled from a file (creditRight: the user may
// set the credit fields).
bool ImportableColumn(const std::string& column, bool creditRight);

// Imports rows (the heading already left out) into target: cells[i] is the
// text for the field at position fields[i] of the client table (0: the
// column is not assigned). The accepted rows are appended as one change;
// when it fails, each is refused "Not Saved : <why>". Whether a client is
// on file already ("Client Already On File") is decided in that change,
// under the lock of the client counter every import holds, so two
// workstations importing one file at once land each client once.
// Refusals are told in the file's order.
ImportOutcome ImportClients(didodevo::CLIENT& target, const std::vector<int>& fields,
                            const std::vector<std::vector<std::string>>& rows, double terms, bool creditRight);

class CLIENTIMPORTCSV : public peldll::ImportCSV {
  Q_OBJECT

 public:
  // caption: "Clients - Accounts" or "Clients - Pre Paid"; terms: the
  // terms code every imported client gets (3 or 9).
  CLIENTIMPORTCSV(QObject* owner, const std::string& caption, double terms);
  ~CLIENTIMPORTCSV() override;

  bool SaveButton() override;
  const ImportOutcome& outcome() const { return outcome_; }

 private:
  std::unique_ptr<didodevo::CLIENT> clients_;
  double terms_;
  ImportOutcome outcome_;
};

}  // namespace didodevo::clients
