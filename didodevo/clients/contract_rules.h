#pragma once
// The contract's changes of several records, without windows: a new
// contract numbered from the branch counter, a contract item written with
// its services and balance, a service taken off an item, items deleted with
// their services, orders taken out of a contract, and the statistics that
// compare a contract's estimate with what was ordered under it. Each change
// is one scoped change: every lock first, then all written or nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/date.h"

namespace didodevo {
class JOB;
class JOBITEMLIST;
class DELSERVJ;
class INVOICE;
class DELIVERY;
class GCP;
}  // namespace didodevo

namespace didodevo::clients {

// --- a new contract
struct NewContract {
  double clientRef = 0;
  double payNo = 0;
  runtime::Date today;
};
// Locks the branch settings record of glass, appends a contract to jobs,
// takes JOBREF from GLASS.JOBNUM, writes the client, date and user number,
// then lets fill write the pages' fields (may be empty), and commits all.
// The number is taken only once both records are held, so a refusal uses
// none. Returns the number, 0 when refused (told by the change); jobs then
// stands on the new record.
int64_t CreateContract(pel3dll::ScopedChange& change, const pel3dll::TableRef& glass, const pel3dll::TableRef& jobs,
                       const NewContract& contract, const std::function<bool(xbase::DataServer&)>& fill);

// --- contract items
// What a contract line holds as typed and priced on the item form.
struct ContractItem {
  double jobRef = 0;
  int productRef = 0;
  double pieces = 0, length = 0, width = 0, metres = 0;
  double cost = 0;      // the unit rate
  double discount = 0;  // per cent
  double nett = 0;      // the priced nett of the line before services
  std::string descript, departmt, shapeFile, notes, userId, labelLet;
  int ntype = 0, nsold = 0, itemCode = 0, stampPos = 0, igu = 0;
  double toughStat = 0;  // the toughening station the line carries (0: none)
  bool cutFlag = false, itemFlag = false, stockSize = false, notSquare = false;
};
// A service added to the line.
struct ContractService {
  double serviceRef = 0, servCost = 0, units = 0, cost = 0;
  int edges = 0, olength = 0, owidth = 0;
  std::string comments, comment2;
  bool noLabel = false;
};
// The toughening station of a saved contract line: for a toughened kind
// (5) the line's own, else the record's when it has one, else the stock's,
// else the company default; for any other kind none.
double ContractToughStation(int ntype, double lineTough, double recordTough, double stockTough, double defaultTough);

struct ContractItemResult {
  bool ok = false;
  std::string message;  // the cause when not ok and not told by the change
  int64_t delref = 0;
  uint32_t record = 0;
};
// Writes one contract line: a new one (record 0) appended with the next
// DELREF of GCP; an existing one (its record) locked and rewritten. The
// added services are appended with the line's DELREF, their station and
// sequence from the service, their allowances added to the line's; then
// the line's balance: SERVICES grows by the added costs, NETT is the
// line's, DEBIT their sum. All in change.
ContractItemResult SaveContractItem(pel3dll::ScopedChange& change, didodevo::JOBITEMLIST& items,
                                    didodevo::DELSERVJ& services, didodevo::GCP& gcp, uint32_t record,
                                    const ContractItem& item, const std::vector<ContractService>& added);

// Takes the service (its record in services) off its item (record in
// items): the item's SERVICES less the service's COST, DEBIT NETT +
// SERVICES, its OLENGTH and OWIDTH less the service's, and the service
// deleted. False when refused (told by the change).
bool DeleteContractService(pel3dll::ScopedChange& change, didodevo::JOBITEMLIST& items, uint32_t itemRecord,
                           didodevo::DELSERVJ& services, uint32_t serviceRecord);

// Deletes the item (its record) with every service it has, or nothing of
// it when one of them is held elsewhere.
bool DeleteContractItem(pel3dll::ScopedChange& change, didodevo::JOBITEMLIST& items, uint32_t itemRecord,
                        didodevo::DELSERVJ& services);

// Takes an order (its record in orders) out of contract fromJob: JOBREF 0
// on the order and on each of its rows, its payments and what its invoice
// asks taken off the contract's (MoveOrderToContract), all or nothing. An
// order deleted or in another contract (or none) by then, as held, is
// refused in words (ContractRemoveRefusal, the change ended with it). jobs
// is the contracts' object the change holds them on.
bool RemoveOrderFromContract(pel3dll::ScopedChange& change, didodevo::INVOICE& orders, uint32_t orderRecord,
                             didodevo::DELIVERY& items, didodevo::JOB& jobs, double fromJob);
// Why the order orders stands on, held, cannot leave contract fromJob;
// empty when it can.
std::string ContractRemoveRefusal(didodevo::INVOICE& orders, double fromJob);
// Why the order orders stands on, held, cannot go by Import into a
// contract of client contractClient: deleted since it was listed, another
// client's now (transferred meanwhile), in a contract already, or
// completed (locked) since. Empty when it can.
std::string ContractImportRefusal(didodevo::INVOICE& orders, double contractClient);
// Puts an order (its record) and each of its rows into contract jobRef,
// with their money, all or nothing.
bool SetOrderContract(pel3dll::ScopedChange& change, didodevo::INVOICE& orders, uint32_t orderRecord,
                      didodevo::DELIVERY& items, didodevo::JOB& jobs, double jobRef);

// --- importing orders
// One order offered for a contract: its text (number, cutting docket date,
// customer order number) and its number.
struct ImportEntry {
  std::string text;
  double order = 0;
};
// The client's orders that belong to no contract and are not completed, in
// order date order, at most limit + 1 of them (the list stops once it holds
// more than limit), sorted by their text. advance is asked once per order
// read; false stops the reading.
std::vector<ImportEntry> ContractImportEntries(double clientRef, const std::function<bool()>& advance = {},
                                               size_t limit = 5000);
// The entry's text of an order header.
std::string ImportEntryText(double order, const runtime::Date& cutPrinted, const std::string& customerOrder);

// --- statistics
struct ContractStatRow {
  std::string thick;  // THICK as 5 characters with 2 decimals
  std::string stock;  // the stock name ("Non Stock Item")
  int productRef = 0;
  int qtyE = 0, qtyB = 0, qtyD = 0, qtyI = 0;
  double valE = 0, valB = 0, valD = 0, valI = 0;
  double metreE = 0, metreB = 0, metreD = 0, metreI = 0;
  double purchase = 0, profitE = 0, profitA = 0, cost = 0, rate = 0;
};
struct ContractStatTotals {
  int qtyE = 0, qtyB = 0, qtyD = 0, qtyI = 0;
  double valE = 0, valB = 0, valD = 0, valI = 0;
  double metreE = 0, metreB = 0, metreD = 0, metreI = 0;
  double profitE = 0, profitA = 0;
};
// Where an ordered item stands: invoiced (its order's invoice printed),
// delivered, else in production.
enum class OrderedState { kProduction, kDelivered, kInvoiced };
OrderedState OrderedStateOf(const runtime::Date& invoicePrinted, const runtime::Date& delivered);
// Adds an ordered item to its row's state.
void AddOrdered(ContractStatRow& row, int pieces, double value, double metres, OrderedState state);
// Adds a contract item (the estimate) to its row; its rate is the row's.
void AddEstimated(ContractStatRow& row, int pieces, double value, double metres, double rate);
// Each row's rate from what was ordered (value over metres when both are
// there), its estimated value, cost and profit; the rows sorted by name
// then thickness; the totals.
ContractStatTotals TotalContractRows(std::vector<ContractStatRow>& rows);

// A rate typed over a row: the buy rate sets the row's cost, the sell rate
// its estimated value (each the estimated metres at the rate); profit and
// totals wait for the next calculation.
void EditBuyRate(ContractStatRow& row, double rate);
void EditSellRate(ContractStatRow& row, double rate);
// By thickness text then name (byThick), else by name then thickness.
void SortContractRows(std::vector<ContractStatRow>& rows, bool byThick);

struct ContractStatistics {
  std::vector<ContractStatRow> rows;
  ContractStatTotals totals;
  bool cancelled = false;  // advance answered false: the rows are partial
};
// Gathers the contract's order items (DELIVERY "jobref") and its items
// (JOBITEM "jobref") into one row per product and totals them. advance is
// asked once per item read; false stops the gathering.
ContractStatistics GatherContractStatistics(double jobRef, const std::function<bool()>& advance = {});

// The contract's totals from a calculation: ESTIMATE, BOOKED, DELIVER,
// DEBIT (the goods invoiced, before tax) and OUTSTAND (estimate less booked
// less delivered); and, re-totalled under the record's lock from the rows
// it holds (ContractMoneyOf), CREDIT and BAL (what its invoices ask with
// tax, less CREDIT). False when refused (told).
bool WriteContractTotals(didodevo::JOB& jobs, uint32_t record, const ContractStatTotals& totals);

}  // namespace didodevo::clients
