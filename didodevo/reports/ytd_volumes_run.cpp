/*
 * Counts a period's orders into one row per group and lays the rows out in the stock sales
 * columns. RunYtdVolumes drives a YtdRun through Open, Read and HandOver, in that order. Read
 * reaches the orders through the date tag or in a pass of the file, and both ways end in
 * CountOrder, which filters the order, picks its row and adds to it. The open tables are shared
 * cursors: a seek made while choosing the row leaves the record that the row's caption is then
 * read from. YtdShape builds the grid's columns apart from the run.
 */
#include "didodevo/reports/ytd_volumes_run.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/reports/report_fields.h"
#include "didodevo/reports/table_scan.h"
#include "didodevo/stock/stock_sales_base.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Date;
using runtime::Value;

// One grid row while it is being summed. key is the number of the group (client, rep, sector, area
// or user), and area is filled in only when a rep is split by area. unit counts orders, not
// pieces.
struct Row {
  double key = 0;
  std::string name;
  double limit = 0, monthly = 0;
  double area = 0;
  bool perArea = false;
  std::string depart, rep;
  double val[12] = {}, unit[12] = {};
  double valTot = 0, unitTot = 0;
};

// "SURNAME, CNAMES" of the user record that is current.
std::string UserName(USERS& users) { return Trimmed(users, "SURNAME") + ", " + Trimmed(users, "CNAMES"); }

// Moves areas to the record sought, so a caller must not count on its earlier place. A number
// below 1, a table that is not open and an area that is not found all give the same text.
std::string AreaName(RUNAREA& areas, bool open, double ref) {
  if (ref < 1 || !open || !areas.seek(Value(ref)) || areas.eof()) return "Not Specified";
  return Trimmed(areas, "AREANAME");
}

// Hidden unless the group needs them: YtdShape takes names back out of its own copy before the
// columns are removed.
const std::vector<std::string> kBaseHidden{"high", "low", "product", "length",  "width",   "serv",  "vol",
                                           "pur",  "pro", "thick",   "aveunit", "pstatus", "pcent", "depart"};

}  // namespace

// Days are ignored: July 2023 to March 2024 is 12 + 3 - 7 + 1 = 9, and 31 July to 1 August is 2.
// Blank or reversed dates give 1, so the averages can divide by the result.
int YtdMonths(Date start, Date end) {
  if (start.isBlank() || end.isBlank() || end < start) return 1;
  return (end.year() - start.year()) * 12 + end.month() - start.month() + 1;
}

peldll::ReportStructure YtdShape(YtdGroup group) {
  peldll::ReportStructure s = didodevo::stock::StockSalesStructure();
  std::vector<std::string> hidden = kBaseHidden;
  if (group == YtdGroup::kSalesRep) std::erase(hidden, std::string("depart"));
  // These rows show the client's area in DEPART and the rep's name in PSTATUS, so both columns
  // must stay.
  if (group == YtdGroup::kRepClients) {
    std::erase(hidden, std::string("depart"));
    std::erase(hidden, std::string("pstatus"));
  }
  peldll::StructureRemoveColumns(s, hidden);
  const char* name = group == YtdGroup::kClient || group == YtdGroup::kRepClients ? "Client"
                     : group == YtdGroup::kIndustry                               ? "Industry"
                     : group == YtdGroup::kDelivery                               ? "Area"
                                                                                  : "Name";
  // The unit columns are captioned as orders because CountOrder adds 1 to them for each order.
  std::vector<std::pair<std::string, std::string>> captions{
      {"searchname", name}, {"unit", "Orders"}, {"avevol", "Ave Orders"}};
  if (group == YtdGroup::kSalesRep) captions.push_back({"Depart", "Area"});
  if (group == YtdGroup::kRepClients) {
    captions.push_back({"pstatus", "Sales Rep"});
    captions.push_back({"Depart", "Area"});
  }
  peldll::StructureHeadingChange(s, captions);
  // A credit limit belongs to one client. CountOrder fills the limits in for every group, but only
  // the plain client grid shows them.
  if (group != YtdGroup::kClient) peldll::StructureRemoveColumns(s, {"limit", "mlimit"});
  // Only in these two groups is the row's key a client number, which is what the account window is
  // opened from.
  if (group == YtdGroup::kClient || group == YtdGroup::kRepClients) {
    for (peldll::ReportColumn& col : s) {
      if (col.name == "SEARCHNAME" || col.name == "CLIENTREF") col.DrillDown("CDCACCOUNT");
    }
  }
  return s;
}

namespace {

// One run: the period's orders, each counted into its group's row, then
// the rows as the grid shows them.
class YtdRun {
 public:
  // The criteria are held by reference and must outlive the run.
  explicit YtdRun(const YtdCriteria& c) : c_(c) {}

  // The tables open, the orders in the chosen date's tag over the period;
  // false when the orders or the clients cannot be read.
  bool Open() {
    if (!orders_.isOpen() || !clients_.isOpen() || !clients_.setOrder("CLREF")) return false;
    // Missing users or areas do not stop the run. Without users the sales rep and order entry
    // groups count nothing, and without areas the delivery group counts nothing; elsewhere only
    // the names suffer.
    staff_ = users_.isOpen() && users_.setOrder("PAY_NO");
    areasOpen_ = areas_.isOpen() && areas_.setOrder("arearef");
    sectors_ = &AISECTOR();
    // The orders of the period through the index of the chosen date.
    dateColumn_ = c_.intoProduction ? "PRINTEDC" : "PRINTEDI";
    if (!orders_.setOrder(c_.intoProduction ? "ORDERPC" : "IDATE")) return false;
    (void)orders_.table().setScope(xbase::ScopeEnd::kTop, Value(c_.start));
    (void)orders_.table().setScope(xbase::ScopeEnd::kBottom, Value(c_.end));
    // A rep is split into a row per area only when two or more areas are chosen; otherwise all of
    // the rep's counted orders share one row.
    perArea_ = c_.group == YtdGroup::kSalesRep && c_.areas.size() > 1;
    months_ = YtdMonths(c_.start, c_.end);
    return true;
  }

  // The period's orders counted: most of the file's found in a pass of
  // it, a few walked through the tag. False when progress stopped it.
  bool Read(const peldll::RunProgress& progress) {
    const unsigned count = orders_.keyCount();
    // The pass picks records by comparing dates, so it is taken only when both ends of the period
    // are set.
    if (!c_.start.isBlank() && !c_.end.isBlank() && PassBetter(orders_.table(), 1, count))
      return Passed(count, progress);
    unsigned position = 0;
    for (bool more = orders_.goTop(); more && !orders_.eof(); more = orders_.skip(1)) {
      if (!progress(++position, count)) return false;
      CountOrder();
    }
    return true;
  }

  // The rows, in their groups' order.
  void HandOver(peldll::ReportRows* out) const {
    // The shares need the value of all rows, so this sum has to be finished before the first row
    // is made.
    double grand = 0;
    for (const auto& [key, r] : rows_) grand += r.valTot;
    const peldll::ReportStructure& all = didodevo::stock::StockSalesStructure();
    for (const auto& [key, r] : rows_) {
      peldll::ReportRow row;
      for (const peldll::ReportColumn& col : all) {
        const std::string& n = col.name;
        Value v = col.type == 'C' ? Value(std::string()) : Value(0.0);
        if (n == "CLIENTREF") v = Value(r.key);
        if (n == "SEARCHNAME") v = Value(r.name);
        if (n == "LIMIT") v = Value(r.limit);
        if (n == "MLIMIT") v = Value(r.monthly);
        // The area number travels in the product column, next to the rep's number in CLIENTREF, so
        // split rows of one rep can be told apart.
        if (n == "PRODUCTREF") v = Value(r.area);
        if (n == "DEPART") v = Value(r.depart);
        if (n == "PSTATUS") v = Value(r.rep);
        if (n == "VALTOT") v = Value(r.valTot);
        if (n == "UNITTOT") v = Value(r.unitTot);
        // Averages over the months of the chosen range, not a fixed twelve.
        if (n == "AVEVAL") v = Value(r.valTot / months_);
        if (n == "AVEVOL") v = Value(r.unitTot / months_);
        if (n == "HIGHJUL") v = Value(r.valTot);
        // No share when every counted order is worth nothing.
        if (n == "HIGHAUG") v = Value(grand == 0 ? 0.0 : r.valTot / grand * 100);
        for (int m = 0; m < 12; ++m) {
          const std::string month = runtime::Upper(didodevo::stock::kSalesMonths[m]);
          if (n == "VAL" + month) v = Value(r.val[m]);
          if (n == "UNIT" + month) v = Value(r.unit[m]);
        }
        row.push_back(std::move(v));
      }
      out->rows.push_back(std::move(row));
    }
  }

 private:
  // Found in a pass of the file, then met in the tag's order, their
  // records read where the pass left them in the cache.
  bool Passed(unsigned count, const peldll::RunProgress& progress) {
    // Progress gives the pass the first half of count and the counting the second. With count 100
    // and 1000 records, 500 read shows 1 + 25 = 26; then the first of 200 found shows 51 and the
    // last 50 + 49 + 1 = 100.
    std::vector<uint32_t> records;
    if (!DatedRecords(
            orders_.table(), dateColumn_, c_.start, c_.end,
            [&](uint64_t read) {
              return progress(
                  1 + static_cast<unsigned>(static_cast<double>(read) / std::max(1u, orders_.recCount()) * (count / 2)),
                  count);
            },
            &records))
      return false;
    for (size_t i = 0; i < records.size(); ++i) {
      if (!progress(count / 2 + static_cast<unsigned>(i * (count - count / 2) / records.size()) + 1, count))
        return false;
      // A record that can't be reached is passed over, and CountOrder tests the date again on the
      // record as it now stands.
      if (orders_.goTo(records[i])) CountOrder();
    }
    return true;
  }

  // The order orders_ stands on, counted into its row.
  void CountOrder() {
    const Date date = orders_.fieldGet(dateColumn_).date();
    if (date.isBlank() || date < c_.start || c_.end < date) return;
    if (!peldll::IsInList(Value(Num(orders_, "BRANCHREF")), c_.branches) || Num(orders_, "NCRREF") != 0) return;
    const double clientRef = Num(orders_, "CLIENTREF");
    // clients_ stays on this client for the rest of the call. An order whose client is not found
    // gets rep and area 0: it still counts by client or delivery area, but not by sales rep or
    // industry.
    const bool client = clients_.seek(Value(clientRef)) && !clients_.eof();
    const double rep = client ? Num(clients_, "PAY_NO") : 0;
    const double clientArea = client ? Num(clients_, "POINTS") : 0;
    std::pair<double, double> key{0, 0};
    // Set by the group's case and run only if the order makes a new row. It reads the records the
    // case has just found, so nothing may move those tables in between.
    std::function<void(Row&)> header;
    switch (c_.group) {
      case YtdGroup::kClient:
        key.first = clientRef;
        header = [&](Row& r) { r.name = client ? Trimmed(clients_, "SEARCHNAME") : std::string(); };
        break;
      case YtdGroup::kSalesRep: {
        if (!peldll::IsInList(Value(rep), c_.team) || rep == 0) return;
        if (!staff_ || !users_.seek(Value(rep)) || users_.eof()) return;
        if (!c_.includeInactive && users_.fieldGet("INACTIVE").logic()) return;
        if (!c_.areas.empty() && !peldll::IsInList(Value(clientArea), c_.areas)) return;
        // With the split, rep 12 with clients in areas 3 and 5 gets the keys (12, 3) and (12, 5);
        // without it both orders fall under (12, 0).
        key = {rep, perArea_ ? clientArea : 0};
        header = [&](Row& r) {
          r.name = UserName(users_);
          r.perArea = perArea_;
          r.area = perArea_ ? clientArea : 0;
          r.depart = perArea_ || !c_.areas.empty() ? AreaName(areas_, areasOpen_, clientArea) : "All Areas";
        };
        break;
      }
      case YtdGroup::kIndustry: {
        const double sector = client ? Num(clients_, "ISECTOR") : 0;
        if (sector == 0) return;
        key.first = sector;
        // sector is captured by value because its block has ended by the time header runs.
        header = [&, sector](Row& r) { r.name = pel3dll::TableGet(*sectors_, sector); };
        break;
      }
      case YtdGroup::kDelivery: {
        // The area comes from the order itself here, not from its client as in the rep groups.
        const double area = Num(orders_, "AREAREF");
        if (area == 0 || !areasOpen_ || !areas_.seek(Value(area)) || areas_.eof()) return;
        key.first = area;
        header = [&](Row& r) { r.name = Trimmed(areas_, "AREANAME"); };
        break;
      }
      case YtdGroup::kOrderEntry: {
        const double user = Num(orders_, "DEUSER");
        // The selection filters only when the team list has a value; without one every user's
        // orders pass this test.
        if (!peldll::IsInList(Value(user), c_.team) && c_.teamListed) return;
        if (user == 0 || !staff_ || !users_.seek(Value(user)) || users_.eof()) return;
        if (!c_.includeInactive && users_.fieldGet("INACTIVE").logic()) return;
        key.first = user;
        header = [&](Row& r) { r.name = UserName(users_); };
        break;
      }
      case YtdGroup::kRepClients:
        if (!peldll::IsInList(Value(rep), c_.team)) return;
        // A client with no area is kept whatever areas are chosen, and its row reads "Not
        // Specified".
        if (clientArea != 0 && !peldll::IsInList(Value(clientArea), c_.areas)) return;
        key.first = clientRef;
        header = [&](Row& r) {
          r.name = client ? Trimmed(clients_, "SEARCHNAME") : std::string();
          r.rep = staff_ ? users_.GETNAMESBYREF(rep) : std::string();
          r.depart = AreaName(areas_, areasOpen_, clientArea);
        };
        break;
    }
    // The pair sorts the rows by group number, then by area. Later orders of the same key only add
    // to the sums.
    auto [at, added] = rows_.try_emplace(key);
    Row& row = at->second;
    if (added) {
      row.key = key.first;
      // The limits of the client of the order that made the row.
      row.limit = client ? Num(clients_, "LIMIT") : 0;
      row.monthly = client ? Num(clients_, "MLIMIT") : 0;
      header(row);
    }
    const double value = c_.withTax ? orders_.DEBITGROSS() : orders_.DEBITNETT();
    // Only the calendar month picks the slot, not the year, so the period should stay within one
    // July to June year for each column to mean a single month.
    const int m = MonthFromJuly(date.month());
    row.val[m] += value;
    row.unit[m] += 1;
    row.valTot += value;
    row.unitTot += 1;
  }

  // The tables keep their position between calls, and rows_ gathers the sums from Read until
  // HandOver reads them.
  const YtdCriteria& c_;
  INVOICE orders_;
  CLIENT clients_;
  USERS users_;
  RUNAREA areas_;
  bool staff_ = false, areasOpen_ = false, perArea_ = false;
  const runtime::Array* sectors_ = nullptr;
  const char* dateColumn_ = "";
  double months_ = 1;
  std::map<std::pair<double, double>, Row> rows_;
};

}  // namespace

// A run stopped by progress still hands over what was counted so far, marked aborted, with shares
// of that partial total. If the tables can't be opened, no rows are returned.
peldll::ReportRows RunYtdVolumes(const YtdCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  YtdRun run(c);
  if (!run.Open()) return out;
  out.aborted = !run.Read(progress);
  run.HandOver(&out);
  return out;
}

}  // namespace didodevo::reports
