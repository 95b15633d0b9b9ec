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

std::string AreaName(RUNAREA& areas, bool open, double ref) {
  if (ref < 1 || !open || !areas.seek(Value(ref)) || areas.eof()) return "Not Specified";
  return Trimmed(areas, "AREANAME");
}

const std::vector<std::string> kBaseHidden{"high", "low", "product", "length",  "width",   "serv",  "vol",
                                           "pur",  "pro", "thick",   "aveunit", "pstatus", "pcent", "depart"};

}  // namespace

int YtdMonths(Date start, Date end) {
  if (start.isBlank() || end.isBlank() || end < start) return 1;
  return (end.year() - start.year()) * 12 + end.month() - start.month() + 1;
}

peldll::ReportStructure YtdShape(YtdGroup group) {
  peldll::ReportStructure s = didodevo::stock::StockSalesStructure();
  std::vector<std::string> hidden = kBaseHidden;
  if (group == YtdGroup::kSalesRep) std::erase(hidden, std::string("depart"));
  if (group == YtdGroup::kRepClients) {
    std::erase(hidden, std::string("depart"));
    std::erase(hidden, std::string("pstatus"));
  }
  peldll::StructureRemoveColumns(s, hidden);
  const char* name = group == YtdGroup::kClient || group == YtdGroup::kRepClients ? "Client"
                     : group == YtdGroup::kIndustry                               ? "Industry"
                     : group == YtdGroup::kDelivery                               ? "Area"
                                                                                  : "Name";
  std::vector<std::pair<std::string, std::string>> captions{
      {"searchname", name}, {"unit", "Orders"}, {"avevol", "Ave Orders"}};
  if (group == YtdGroup::kSalesRep) captions.push_back({"Depart", "Area"});
  if (group == YtdGroup::kRepClients) {
    captions.push_back({"pstatus", "Sales Rep"});
    captions.push_back({"Depart", "Area"});
  }
  peldll::StructureHeadingChange(s, captions);
  if (group != YtdGroup::kClient) peldll::StructureRemoveColumns(s, {"limit", "mlimit"});
  if (group == YtdGroup::kClient || group == YtdGroup::kRepClients) {
    for (peldll::ReportColumn& col : s) {
      if (col.name == "SEARCHNAME" || col.name == "CLIENTREF") col.DrillDown("CDCACCOUNT");
    }
  }
  return s;
}

peldll::ReportRows RunYtdVolumes(const YtdCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVOICE orders;
  CLIENT clients;
  if (!orders.isOpen() || !clients.isOpen() || !clients.setOrder("CLREF")) return out;
  USERS users;
  const bool staff = users.isOpen() && users.setOrder("PAY_NO");
  RUNAREA areas;
  const bool areasOpen = areas.isOpen() && areas.setOrder("arearef");
  const runtime::Array& sectors = AISECTOR();

  // The orders of the period through the index of the chosen date.
  const char* dateColumn = c.intoProduction ? "PRINTEDC" : "PRINTEDI";
  if (!orders.setOrder(c.intoProduction ? "ORDERPC" : "IDATE")) return out;
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.start));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.end));
  const bool perArea = c.group == YtdGroup::kSalesRep && c.areas.size() > 1;
  const double months = YtdMonths(c.start, c.end);
  std::map<std::pair<double, double>, Row> rows;
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  // The order orders stands on, counted into its row.
  auto countOrder = [&] {
    const Date date = orders.fieldGet(dateColumn).date();
    if (date.isBlank() || date < c.start || c.end < date) return;
    if (!peldll::IsInList(Value(Num(orders, "BRANCHREF")), c.branches) || Num(orders, "NCRREF") != 0) return;
    const double clientRef = Num(orders, "CLIENTREF");
    const bool client = clients.seek(Value(clientRef)) && !clients.eof();
    const double rep = client ? Num(clients, "PAY_NO") : 0;
    const double clientArea = client ? Num(clients, "POINTS") : 0;
    std::pair<double, double> key{0, 0};
    std::function<void(Row&)> header;
    switch (c.group) {
      case YtdGroup::kClient:
        key.first = clientRef;
        header = [&](Row& r) { r.name = client ? Trimmed(clients, "SEARCHNAME") : std::string(); };
        break;
      case YtdGroup::kSalesRep: {
        if (!peldll::IsInList(Value(rep), c.team) || rep == 0) return;
        if (!staff || !users.seek(Value(rep)) || users.eof()) return;
        if (!c.includeInactive && users.fieldGet("INACTIVE").logic()) return;
        if (!c.areas.empty() && !peldll::IsInList(Value(clientArea), c.areas)) return;
        key = {rep, perArea ? clientArea : 0};
        header = [&](Row& r) {
          r.name = UserName(users);
          r.perArea = perArea;
          r.area = perArea ? clientArea : 0;
          r.depart = perArea || !c.areas.empty() ? AreaName(areas, areasOpen, clientArea) : "All Areas";
        };
        break;
      }
      case YtdGroup::kIndustry: {
        const double sector = client ? Num(clients, "ISECTOR") : 0;
        if (sector == 0) return;
        key.first = sector;
        header = [&, sector](Row& r) { r.name = pel3dll::TableGet(sectors, sector); };
        break;
      }
      case YtdGroup::kDelivery: {
        const double area = Num(orders, "AREAREF");
        if (area == 0 || !areasOpen || !areas.seek(Value(area)) || areas.eof()) return;
        key.first = area;
        header = [&](Row& r) { r.name = Trimmed(areas, "AREANAME"); };
        break;
      }
      case YtdGroup::kOrderEntry: {
        const double user = Num(orders, "DEUSER");
        if (!peldll::IsInList(Value(user), c.team) && c.teamListed) return;
        if (user == 0 || !staff || !users.seek(Value(user)) || users.eof()) return;
        if (!c.includeInactive && users.fieldGet("INACTIVE").logic()) return;
        key.first = user;
        header = [&](Row& r) { r.name = UserName(users); };
        break;
      }
      case YtdGroup::kRepClients:
        if (!peldll::IsInList(Value(rep), c.team)) return;
        if (clientArea != 0 && !peldll::IsInList(Value(clientArea), c.areas)) return;
        key.first = clientRef;
        header = [&](Row& r) {
          r.name = client ? Trimmed(clients, "SEARCHNAME") : std::string();
          r.rep = staff ? users.GETNAMESBYREF(rep) : std::string();
          r.depart = AreaName(areas, areasOpen, clientArea);
        };
        break;
    }
    auto [at, added] = rows.try_emplace(key);
    Row& row = at->second;
    if (added) {
      row.key = key.first;
      // The limits of the client of the order that made the row.
      row.limit = client ? Num(clients, "LIMIT") : 0;
      row.monthly = client ? Num(clients, "MLIMIT") : 0;
      header(row);
    }
    const double value = c.withTax ? orders.DEBITGROSS() : orders.DEBITNETT();
    const int m = MonthFromJuly(date.month());
    row.val[m] += value;
    row.unit[m] += 1;
    row.valTot += value;
    row.unitTot += 1;
  };
  if (!c.start.isBlank() && !c.end.isBlank() && PassBetter(orders.table(), 1, count)) {
    // Most orders of the file: found in a pass of it, then met in the tag's
    // order, their records read where the pass left them in the cache.
    std::vector<uint32_t> records;
    if (!DatedRecords(
            orders.table(), dateColumn, c.start, c.end,
            [&](uint64_t read) {
              return progress(
                  1 + static_cast<unsigned>(static_cast<double>(read) / std::max(1u, orders.recCount()) * (count / 2)),
                  count);
            },
            &records)) {
      out.aborted = true;
    } else {
      for (size_t i = 0; i < records.size(); ++i) {
        if (!progress(count / 2 + static_cast<unsigned>(i * (count - count / 2) / records.size()) + 1, count)) {
          out.aborted = true;
          break;
        }
        if (orders.goTo(records[i])) countOrder();
      }
    }
  } else {
    for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
      if (!progress(++position, count)) {
        out.aborted = true;
        break;
      }
      countOrder();
    }
  }

  double grand = 0;
  for (const auto& [key, r] : rows) grand += r.valTot;
  const peldll::ReportStructure& all = didodevo::stock::StockSalesStructure();
  for (const auto& [key, r] : rows) {
    peldll::ReportRow row;
    for (const peldll::ReportColumn& col : all) {
      const std::string& n = col.name;
      Value v = col.type == 'C' ? Value(std::string()) : Value(0.0);
      if (n == "CLIENTREF") v = Value(r.key);
      if (n == "SEARCHNAME") v = Value(r.name);
      if (n == "LIMIT") v = Value(r.limit);
      if (n == "MLIMIT") v = Value(r.monthly);
      if (n == "PRODUCTREF") v = Value(r.area);
      if (n == "DEPART") v = Value(r.depart);
      if (n == "PSTATUS") v = Value(r.rep);
      if (n == "VALTOT") v = Value(r.valTot);
      if (n == "UNITTOT") v = Value(r.unitTot);
      // Averages over the months of the chosen range, not a fixed twelve.
      if (n == "AVEVAL") v = Value(r.valTot / months);
      if (n == "AVEVOL") v = Value(r.unitTot / months);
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
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
