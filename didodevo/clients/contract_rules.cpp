/*
 * Holds the table work behind contracts: creating them, saving and deleting their items and
 * services, moving orders in and out, and comparing estimated with ordered work. Apart from
 * CreateContract, which commits itself, the functions that take a ScopedChange only write into it,
 * and the caller commits when they succeed. Rows are locked before the values a decision rests on
 * are read. The statistics run one way: items are gathered into one row per product, the rows are
 * totalled, and the totals can then be written to the contract under its own lock.
 */
#include "didodevo/clients/contract_rules.h"

#include <algorithm>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/contract_money.h"
#include "didodevo/data/quotes/delservj.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem_list.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

using pel3dll::Rank;
using runtime::Value;

using didodevo::DateOf;

// Rounds money to two decimals, so that sums of doubles do not carry stray fractions into the
// tables.
double Cents(double v) { return runtime::Round(v, 2); }

}  // namespace

// Returns the new contract number, or 0 when anything fails. The optional fill runs after the four
// basic fields are written and before the commit, so it may set further fields, and a false from
// it abandons the contract.
int64_t CreateContract(pel3dll::ScopedChange& change, const pel3dll::TableRef& glass, const pel3dll::TableRef& jobs,
                       const NewContract& contract, const std::function<bool(xbase::DataServer&)>& fill) {
  // The counter commits before the contract (lower rank): a stop between
  // the two leaves a number unused, never one given twice.
  if (glass.table().eof() && !glass.server().goTop()) return 0;
  // The counter row is held before the number is taken, so two workstations cannot draw the same
  // one.
  if (!change.lock(glass, Rank::kDetail)) return 0;
  const uint32_t added = change.append(jobs, Rank::kHeader);
  if (!added) return 0;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(glass, "JOBNUM", &refusal);
  if (number <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter JOBNUM" : refusal));
    return 0;
  }
  // GetNextReference writes the counter itself and not through change.put, so the change has to be
  // told of that write here.
  if (!change.wrote(true, glass)) return 0;
  const auto put = [&](std::string_view field, const Value& v) { return change.put(jobs, added, field, v); };
  if (!(put("CLIENTREF", contract.clientRef) && put("JOBDATE", contract.today) &&
        put("JOBREF", static_cast<double>(number)) && put("PAYNO", contract.payNo)))
    return 0;
  if (fill && !change.wrote(fill(jobs.server()), jobs)) return 0;
  if (!change.commit()) return 0;
  // Leaves the caller's table on the new contract.
  jobs.server().goTo(added);
  return number;
}

double ContractToughStation(int ntype, double lineTough, double recordTough, double stockTough, double defaultTough) {
  if (ntype != 5) return 0;
  if (lineTough != 0) return lineTough;
  if (recordTough != 0) return recordTough;
  return stockTough != 0 ? stockTough : defaultTough;
}

// Adds an item when record is 0 and edits that record otherwise, together with the services added
// to it. It does not commit: the caller does, and only when ok is set. The message is filled for a
// missing stock item alone; other refusals are reported through the change.
ContractItemResult SaveContractItem(pel3dll::ScopedChange& change, didodevo::JOBITEMLIST& items,
                                    didodevo::DELSERVJ& services, didodevo::GCP& gcp, uint32_t record,
                                    const ContractItem& item, const std::vector<ContractService>& added) {
  ContractItemResult result;
  // Read before anything is held: the stock's purchase cost and station.
  double purchase = 0, stockTough = 0;
  {
    didodevo::STOCKLOOKUP stock;
    // An item without a product is allowed and keeps a purchase cost and stock station of 0. A
    // product that cannot be found stops the save before any row is locked.
    if (item.productRef != 0) {
      if (!stock.isOpen() || !stock.seek(Value(static_cast<double>(item.productRef))) || stock.eof()) {
        result.message = "Item Did Not Save - Stock Item Not Found : " + std::to_string(item.productRef);
        return result;
      }
      purchase = Num(stock, "PURCHASE");
      stockTough = Num(stock, "STATIONT");
    }
  }
  struct Placed {
    double station = 0, sequence = 0;
    bool noLabel = false;
  };
  std::vector<Placed> placed;
  {
    didodevo::SERVICELIST list;
    (void)list.setOrder("SERVREF");
    // An entry is pushed for each service, even one that is not in the list, because the loop that
    // writes the rows pairs placed[i] with added[i].
    for (const ContractService& s : added) {
      Placed p;
      if (list.isOpen() && list.seek(Value(s.serviceRef)) && !list.eof()) {
        p.station = Num(list, "STATIONREF");
        p.sequence = static_cast<double>(list.SHOWSTATIONSEQUENCE("STATIONREF"));
        const Value nl = list.fieldGet("LNOLABEL");
        p.noLabel = s.noLabel || (nl.isLogic() && nl.logic());
      }
      placed.push_back(p);
    }
  }

  uint32_t line = 0;
  int64_t delref = 0;
  if (record == 0) {
    if (!gcp.isOpen() || (gcp.eof() && !gcp.goTop())) {
      change.fail(xbase::Status::Error("Unable to Update Counter DELREF"));
      return result;
    }
    // Held before the number is drawn, for the same reason as in CreateContract.
    if (!change.lock(gcp, Rank::kDetail)) return result;
    // The row is appended before the number is drawn, so a refused append does not reach the
    // counter.
    line = change.append(items, Rank::kItem);
    if (!line) return result;
    std::string refusal;
    delref = pel3dll::GetNextReference(gcp, "DELREF", &refusal);
    if (delref <= 0) {
      change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter DELREF" : refusal));
      return result;
    }
    if (!change.wrote(true, gcp)) return result;
  } else {
    line = change.lock(items, record, Rank::kItem);
    if (!line) return result;
    // An edited item keeps its reference, since its stored service rows are tied to it by DELREF.
    delref = static_cast<int64_t>(Num(items, "DELREF"));
  }
  // These three are read before the writes below, which replace TOUGHSTAT. A new row has no
  // earlier values, so they start at 0.
  const double recordTough = record == 0 ? 0 : Num(items, "TOUGHSTAT");
  const double oldLength = record == 0 ? 0 : Num(items, "OLENGTH");
  const double oldWidth = record == 0 ? 0 : Num(items, "OWIDTH");
  const auto put = [&](std::string_view field, const Value& v) { return change.put(items, line, field, v); };
  // The chain stops at the first refused field. DELREF and JOBREF are written only for a new item,
  // so an edit cannot move an item to another contract.
  const bool written =
      (record != 0 || (put("DELREF", static_cast<double>(delref)) && put("JOBREF", item.jobRef))) &&
      put("PURCHASE", purchase) && put("USERID", item.userId) &&
      put("PRODUCTREF", static_cast<double>(item.productRef)) && put("PIECES", item.pieces) &&
      put("LENGTH", item.length) && put("WIDTH", item.width) && put("METRES", item.metres) && put("COST", item.cost) &&
      put("DISCOUNT", item.discount) && put("CUTFLAG", item.cutFlag) && put("ITEMFLAG", item.itemFlag) &&
      put("STOCKSIZE", item.stockSize) && put("SHAPEFILE", item.shapeFile) &&
      put("NSOLD", static_cast<double>(item.nsold)) && put("LABELLET", item.labelLet) &&
      put("ITEMCODE", static_cast<double>(item.itemCode)) && put("IGU", static_cast<double>(item.igu)) &&
      put("DEPARTMT", item.departmt) && put("NTYPE", static_cast<double>(item.ntype)) &&
      put("STAMPPOS", static_cast<double>(item.stampPos)) && put("NOTES", item.notes) &&
      put("DESCRIPT", item.descript) && put("NOTSQUARE", item.notSquare) &&
      put("TOUGHSTAT",
          ContractToughStation(item.ntype, item.toughStat, recordTough, stockTough, Num(gcp, "DEFTOUGHS")));
  if (!written) return result;

  double servicesAdded = 0, lengthAdded = 0, widthAdded = 0;
  for (size_t i = 0; i < added.size(); ++i) {
    const ContractService& s = added[i];
    // Services already stored for the item are left alone; each entry in added becomes a new row.
    const uint32_t row = change.append(services, Rank::kDetail);
    if (!row) return result;
    const auto sput = [&](std::string_view field, const Value& v) { return change.put(services, row, field, v); };
    if (!(sput("DELREF", static_cast<double>(delref)) && sput("SERVICEREF", s.serviceRef) &&
          sput("SERVCOST", s.servCost) && sput("UNITS", s.units) && sput("COST", Cents(s.cost)) &&
          sput("EDGES", static_cast<double>(s.edges)) && sput("COMMENTS", s.comments) && sput("COMMENT2", s.comment2) &&
          sput("OLENGTH", static_cast<double>(s.olength)) && sput("OWIDTH", static_cast<double>(s.owidth)) &&
          sput("STATIONREF", placed[i].station) && sput("STATSEQ", placed[i].sequence) &&
          sput("LNOLABEL", placed[i].noLabel)))
      return result;
    // Adds the rounded cost, so the sum agrees with the stored rows. Two services at 10.004 are
    // stored as 10.00 each and add up to 20.00, where the unrounded costs would give 20.01.
    servicesAdded += Cents(s.cost);
    lengthAdded += s.olength;
    widthAdded += s.owidth;
  }
  // The lengths and widths of the new services are added to what the item already had: an old
  // OLENGTH of 2 and two services with 1 and 3 give 6.
  if (!(put("OLENGTH", oldLength + lengthAdded) && put("OWIDTH", oldWidth + widthAdded))) return result;
  // BALANCE takes no record number and works on the row the table stands on, so the table must be
  // on the saved line first.
  if (items.recNo() != line && !items.goTo(line)) {
    change.fail(xbase::Status::Error("Item Did Not Save - No Item To Update"));
    return result;
  }
  // Only the cost of the services added in this save is passed, not of those already stored.
  if (!change.wrote(items.BALANCE(item.nett, servicesAdded, 0), items)) return result;
  result.ok = change.ok();
  result.delref = delref;
  result.record = line;
  return result;
}

// Deletes one service row and takes its cost and sizes out of the item. With NETT 100, SERVICES 30
// and a service costing 12.50, the item ends with SERVICES 17.50 and DEBIT 117.50. Both rows are
// locked before either is changed, and the commit is left to the caller.
bool DeleteContractService(pel3dll::ScopedChange& change, didodevo::JOBITEMLIST& items, uint32_t itemRecord,
                           didodevo::DELSERVJ& services, uint32_t serviceRecord) {
  if (!change.lock(items, itemRecord, Rank::kItem) || !change.lock(services, serviceRecord, Rank::kDetail))
    return false;
  // Read before the delete, while the service is still the current row.
  const double cost = Num(services, "COST");
  const double olength = Num(services, "OLENGTH"), owidth = Num(services, "OWIDTH");
  if (!change.deleteRecord(services, serviceRecord)) return false;
  if (items.recNo() != itemRecord) (void)items.goTo(itemRecord);
  const double left = Cents(Num(items, "SERVICES") - cost);
  const double nett = Num(items, "NETT");
  return change.put(items, itemRecord, "SERVICES", left) &&
         change.put(items, itemRecord, "DEBIT", Cents(nett + left)) &&
         change.put(items, itemRecord, "OLENGTH", Num(items, "OLENGTH") - olength) &&
         change.put(items, itemRecord, "OWIDTH", Num(items, "OWIDTH") - owidth);
}

// Deletes an item with its services, in three passes: collect the service rows, lock them all,
// then delete. A service held elsewhere therefore stops the work before the first delete. The item
// itself goes last, and the caller commits.
bool DeleteContractItem(pel3dll::ScopedChange& change, didodevo::JOBITEMLIST& items, uint32_t itemRecord,
                        didodevo::DELSERVJ& services) {
  if (!change.lock(items, itemRecord, Rank::kItem)) return false;
  const double delref = Num(items, "DELREF");
  std::vector<uint32_t> rows;
  // The index key is text, right-aligned to 8 characters, so 1234 is sought as four blanks and
  // 1234. A reference of 0 ties no services to the item, so no search is made.
  if (delref != 0 && services.setOrder("DELSERV") && services.seek(Value(runtime::Str(delref, 8)))) {
    for (; !services.eof() && Num(services, "DELREF") == delref; services.skip(1)) rows.push_back(services.recNo());
  }
  // The text applies to the locking pass only and is cleared afterwards, so that a later failure
  // is not reported as a lock failure.
  change.setRefusalText("Cannot Delete Services - Lock Failure - Please Try Again");
  for (uint32_t r : rows) {
    if (!change.lock(services, r, Rank::kDetail)) return false;
  }
  change.setRefusalText({});
  for (uint32_t r : rows) {
    if (!change.deleteRecord(services, r)) return false;
  }
  return change.deleteRecord(items, itemRecord);
}

// A jobRef of 0 takes the order out of its contract, which is how RemoveOrderFromContract uses it.
bool SetOrderContract(pel3dll::ScopedChange& change, didodevo::INVOICE& orders, uint32_t orderRecord,
                      didodevo::DELIVERY& items, didodevo::JOB& jobs, double jobRef) {
  return didodevo::MoveOrderToContract(change, orders, orderRecord, items, jobs, jobRef);
}

// Judges the order the table stands on and returns the reason it may not be imported, or an empty
// text when it may. The first reason found is given, so an order of another client is reported as
// such even if it is also completed.
std::string ContractImportRefusal(didodevo::INVOICE& orders, double contractClient) {
  const std::string order = "Order " + runtime::NTrim(Num(orders, "ORDER"));
  if (orders.eof() || orders.deleted()) return order + " Was Deleted By Another Workstation - Not Imported";
  if (const double client = Num(orders, "CLIENTREF"); client != contractClient)
    return order + " Now Belongs To Client " + runtime::NTrim(client) + " - Not Imported";
  if (const double job = Num(orders, "JOBREF"); job != 0)
    return order + " Is In Contract " + runtime::NTrim(job) + " Already - Not Imported";
  if (const Value done = orders.fieldGet("COMPLETED"); done.isLogic() && done.logic())
    return order + " Is Completed - Not Imported";
  return {};
}

// The same kind of check for taking an order out. It must still be in fromJob, the contract the
// user saw it in, or it is left where it is now.
std::string ContractRemoveRefusal(didodevo::INVOICE& orders, double fromJob) {
  const std::string order = "Order " + runtime::NTrim(Num(orders, "ORDER"));
  if (orders.eof() || orders.deleted()) return order + " Was Deleted By Another Workstation - Not Removed";
  if (const double job = Num(orders, "JOBREF"); job != fromJob)
    return order + (job == 0 ? " Is In No Contract Now" : " Is In Contract " + runtime::NTrim(job) + " Now") +
           " - Not Removed";
  return {};
}

bool RemoveOrderFromContract(pel3dll::ScopedChange& change, didodevo::INVOICE& orders, uint32_t orderRecord,
                             didodevo::DELIVERY& items, didodevo::JOB& jobs, double fromJob) {
  // Judged on the order as held: another workstation may have moved it to
  // another contract since the page listed it.
  if (change.lock(orders, orderRecord, Rank::kHeader) == 0) return false;
  // The reason is handed to the change, and the caller gets false just as for a refused lock.
  if (const std::string why = ContractRemoveRefusal(orders, fromJob); !why.empty()) {
    change.fail(xbase::Status::Error(why));
    return false;
  }
  return SetOrderContract(change, orders, orderRecord, items, jobs, 0);
}

std::string ImportEntryText(double order, const runtime::Date& cutPrinted, const std::string& customerOrder) {
  return runtime::NTrim(order) + " " + runtime::DTOC(cutPrinted) + " " + runtime::AllTrim(customerOrder);
}

// Lists the client's open orders that are in no contract yet. One entry beyond the limit may be
// returned: with a limit of 100 the list can hold 101, which tells the caller that there were too
// many. When advance returns false the walk stops, and what was found so far is still sorted and
// returned.
std::vector<ImportEntry> ContractImportEntries(double clientRef, const std::function<bool()>& advance, size_t limit) {
  std::vector<ImportEntry> entries;
  didodevo::INVOICE headers;
  if (!headers.setOrder("ICLIREFD") || !headers.seek(Value(runtime::Str(clientRef, 6)))) return entries;
  // The index keeps a client's orders together, so the first order of another client ends the
  // walk.
  for (; !headers.eof() && Num(headers, "CLIENTREF") == clientRef && entries.size() <= limit; headers.skip(1)) {
    if (advance && !advance()) break;
    const Value done = headers.fieldGet("COMPLETED");
    if (Num(headers, "JOBREF") != 0 || (done.isLogic() && done.logic())) continue;
    const Value custord = headers.fieldGet("CUSTORDNO");
    entries.push_back({ImportEntryText(Num(headers, "ORDER"), DateOf(headers.fieldGet("PRINTEDC")),
                                       custord.isText() ? custord.text() : std::string()),
                       Num(headers, "ORDER")});
  }
  // Entries are ordered as text, not by number: one beginning "1000" comes before one beginning
  // "999".
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ImportEntry& a, const ImportEntry& b) { return a.text < b.text; });
  return entries;
}

// The furthest stage wins: an order with a printed invoice counts as invoiced whether or not it
// has a delivery date.
OrderedState OrderedStateOf(const runtime::Date& invoicePrinted, const runtime::Date& delivered) {
  if (!invoicePrinted.isBlank()) return OrderedState::kInvoiced;
  if (!delivered.isBlank()) return OrderedState::kDelivered;
  return OrderedState::kProduction;
}

// Each item goes into exactly one of the three groups, so adding the groups, as TotalContractRows
// does, counts no item twice.
void AddOrdered(ContractStatRow& row, int pieces, double value, double metres, OrderedState state) {
  switch (state) {
    case OrderedState::kInvoiced:
      row.qtyI += pieces, row.valI += value, row.metreI += metres;
      break;
    case OrderedState::kDelivered:
      row.qtyD += pieces, row.valD += value, row.metreD += metres;
      break;
    case OrderedState::kProduction:
      row.qtyB += pieces, row.valB += value, row.metreB += metres;
      break;
  }
}

// Quantity, value and metres add up over the items of a product, but the rate is replaced, so the
// last item read sets it.
void AddEstimated(ContractStatRow& row, int pieces, double value, double metres, double rate) {
  row.qtyE += pieces;
  row.valE += value;
  row.metreE += metres;
  row.rate = rate;
}

// Brings the row's cost up to date at once: 12.5 metres at 40 cost 500. The profit keeps its old
// value until TotalContractRows runs.
void EditBuyRate(ContractStatRow& row, double rate) {
  row.purchase = rate;
  row.cost = Cents(row.metreE * rate);
}

void EditSellRate(ContractStatRow& row, double rate) {
  row.rate = rate;
  row.valE = Cents(row.metreE * rate);
}

// The keys are joined texts. Thickness compares correctly as text because RowOf pads it to five
// characters: " 6.00" comes before "10.00", as a blank sorts before a digit.
void SortContractRows(std::vector<ContractStatRow>& rows, bool byThick) {
  std::stable_sort(rows.begin(), rows.end(), [byThick](const ContractStatRow& a, const ContractStatRow& b) {
    return byThick ? a.thick + a.stock < b.thick + b.stock : a.stock + a.thick < b.stock + b.thick;
  });
}

// Sorts the rows by stock, recalculates each one and returns the sums. Take 20 metres ordered for
// 600 in all: the rate becomes 30, and with 25 estimated metres valE is 750. At a purchase rate of
// 20 the cost is 500 and profitE 250. The estimated value summed while gathering is thus replaced.
ContractStatTotals TotalContractRows(std::vector<ContractStatRow>& rows) {
  SortContractRows(rows, false);
  ContractStatTotals t;
  for (ContractStatRow& r : rows) {
    const double metres = r.metreB + r.metreD + r.metreI;
    const double value = r.valB + r.valD + r.valI;
    // The rate comes from what was ordered only when there are both metres and value. Otherwise
    // the estimated rate stays, and nothing is divided by zero.
    if (metres != 0 && value != 0) r.rate = Cents(value / metres);
    r.valE = Cents(r.metreE * r.rate);
    r.cost = Cents(r.metreE * r.purchase);
    r.profitE = Cents(r.valE - r.cost);
    t.qtyE += r.qtyE, t.qtyB += r.qtyB, t.qtyD += r.qtyD, t.qtyI += r.qtyI;
    t.valE += r.valE, t.valB += r.valB, t.valD += r.valD, t.valI += r.valI;
    t.metreE += r.metreE, t.metreB += r.metreB, t.metreD += r.metreD, t.metreI += r.metreI;
    t.profitE += r.profitE, t.profitA += r.profitA;
  }
  // Only the money totals are rounded; metres keep their full precision.
  for (double* v : {&t.valE, &t.valB, &t.valD, &t.valI, &t.profitE, &t.profitA}) *v = Cents(*v);
  return t;
}

namespace {

// Finds the product's row or appends one, so ordered and estimated items of a product share a row.
// Thickness, purchase rate and name come from the first item met. The returned reference is good
// only until the next call, because adding a row may move the vector's storage.
template <class Items>
ContractStatRow& RowOf(std::vector<ContractStatRow>& rows, Items& items) {
  const int product = static_cast<int>(Num(items, "PRODUCTREF"));
  for (ContractStatRow& r : rows) {
    if (r.productRef == product) return r;
  }
  ContractStatRow r;
  r.productRef = product;
  const Value thick = items.STOCKFIELD("THICK");
  const Value purchase = items.STOCKFIELD("PURCHASE");
  // Items without a product share the row for product 0, with a thickness and purchase rate of 0.
  r.thick = runtime::Str(product == 0 || !thick.isNumber() ? 0.0 : thick.number(), 5, 2);
  r.purchase = product == 0 || !purchase.isNumber() ? 0 : purchase.number();
  r.stock = items.SHOWSTOCKNAME(Num(items, "TOUGHSTAT"));
  rows.push_back(std::move(r));
  return rows.back();
}

}  // namespace

// Reads the ordered items first and then the contract's own items, into the same rows. After a
// cancel the totals are still worked out, but over the part read so far, so the caller should look
// at cancelled before using them.
ContractStatistics GatherContractStatistics(double jobRef, const std::function<bool()>& advance) {
  ContractStatistics stats;
  // Once cancelled it stays so: the second loop then ends at its first item, without calling
  // advance again.
  const auto more = [&]() {
    if (stats.cancelled) return false;
    if (advance && !advance()) stats.cancelled = true;
    return !stats.cancelled;
  };
  {
    didodevo::DELIVERYLISTPROD ordered;
    // Orders outside any contract carry a JOBREF of 0, so a search for 0 would count them all as
    // one contract.
    if (jobRef != 0 && ordered.setOrder("JOBREF") && ordered.seek(Value(jobRef))) {
      for (; !ordered.eof() && Num(ordered, "JOBREF") == jobRef && more(); ordered.skip(1)) {
        ContractStatRow& row = RowOf(stats.rows, ordered);
        AddOrdered(row, static_cast<int>(Num(ordered, "PIECES")), Num(ordered, "DEBIT"), Num(ordered, "METRES"),
                   OrderedStateOf(ordered.SHOWINVOICEPRINTED(), DateOf(ordered.fieldGet("DELDATE"))));
      }
    }
  }
  {
    didodevo::JOBITEMLIST estimate;
    if (jobRef != 0 && estimate.setOrder("JOBREF") && estimate.seek(Value(jobRef))) {
      for (; !estimate.eof() && Num(estimate, "JOBREF") == jobRef && more(); estimate.skip(1)) {
        ContractStatRow& row = RowOf(stats.rows, estimate);
        AddEstimated(row, static_cast<int>(Num(estimate, "PIECES")), Num(estimate, "DEBIT"), Num(estimate, "METRES"),
                     Num(estimate, "COST"));
      }
    }
  }
  stats.totals = TotalContractRows(stats.rows);
  return stats;
}

// Stores the totals in the contract record and returns false when there is no record, it cannot be
// locked or its money cannot be read. It makes its own edit and commits it, so it needs no
// ScopedChange from the caller.
bool WriteContractTotals(didodevo::JOB& jobs, uint32_t record, const ContractStatTotals& totals) {
  if (record == 0 || (jobs.recNo() != record && !jobs.goTo(record))) return false;
  pel2dll::RecordEdit edit(jobs, pel3dll::EditMode::kLock);
  if (!edit) return false;
  // Read while the contract is held: no allocation on it commits meanwhile.
  std::string why;
  const std::optional<didodevo::ContractMoney> money = didodevo::ContractMoneyOf(Num(jobs, "JOBREF"), &why);
  if (!money) {
    pel2dll::WarningMessage(why);
    return false;
  }
  edit.put("DEBIT", totals.valI);
  edit.put("CREDIT", money->credit);
  // The balance uses the gross amount from ContractMoneyOf, not the DEBIT written above: 1000
  // gross with 250 credited leaves 750.
  edit.put("BAL", Cents(money->gross - money->credit));
  edit.put("BOOKED", totals.valB);
  edit.put("DELIVER", totals.valD);
  edit.put("OUTSTAND", Cents(totals.valE - totals.valB - totals.valD));
  edit.put("ESTIMATE", totals.valE);
  return edit.commit(xbase::kNotifyFieldChange);
}

}  // namespace didodevo::clients
