/*
 * Adds up one client's orders month by month and returns them as grid rows. RunAnnualSales walks
 * the client's orders, the items of each order and, where needed, the services of each item, and
 * posts the figures to Sums records through Put. For the kinds of sale these are a fixed list; for
 * stock and services ByReference makes them as references turn up. RowOf then lays each Sums out
 * by the column names of AnnualSalesShape. The nested walks rely on the index orders set at the
 * start, which keep rows of one client, order or item together.
 */
#include "didodevo/reports/client_annual_sales_run.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "didodevo/clients/sale_kinds.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/services/service.h"
#include "didodevo/reports/report_fields.h"
#include "didodevo/stock/stock_sales_base.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Date;
using runtime::Value;

constexpr int kNameWidth = 30;
constexpr int kCategoryGroup = 14;

// The kinds of sale, rows 1 to 10 of "Totals".
using namespace didodevo::clients::sale_kinds;

// One grid row's figures; the month index runs July (0) to June (11).
struct Sums {
  std::string name;
  double ref = 0;
  bool hasRef = false;
  double value[12] = {}, volume[12] = {}, units[12] = {};
  double valueTotal = 0, volumeTotal = 0, unitTotal = 0;

  // Adds one posting to its month and to the year. units counts postings, not a quantity: a line
  // of 5 square metres adds 5 to the volume and 1 to the units. Rounding after each addition keeps
  // binary fractions from building up over a long run. A blank date adds nothing.
  void Put(Date date, double v, double vol) {
    if (date.isBlank()) return;
    const int m = MonthFromJuly(date.month());
    value[m] = runtime::Round(value[m] + v, 2);
    volume[m] = runtime::Round(volume[m] + vol, 4);
    units[m] += 1;
    valueTotal = runtime::Round(valueTotal + v, 2);
    volumeTotal = runtime::Round(volumeTotal + vol, 4);
    unitTotal += 1;
  }
};

// The kind of sale of a goods line, by its stock item.
SaleKind KindOf(DELIVERYLIST& item) {
  // The order of the tests decides: the stock types 2, 3 and 4 win over everything else, and a
  // toughened laminated product counts as toughened. What matches no test is annealed.
  switch (item.STOCKTYPE()) {
    case 3:
      return kManufactured;
    case 2:
      return kUnits;
    case 4:
      return kLengths;
    default:
      break;
  }
  if (Num(item, "TOUGHSTAT") != 0) return kToughened;
  if (runtime::Contains("LAMI", runtime::Upper(item.STOCKFIELD("PRODUCT").text()))) return kLaminated;
  return kAnnealed;
}

// The rows found by reference, the total row first.
class ByReference {
 public:
  // The total row has reference 0 but is not entered in index_. Of(0) would therefore make a
  // second row with that reference, which is why the callers leave 0 out.
  explicit ByReference(const char* total) { rows_.push_back(Sums{total, 0, true}); }
  Sums& total() { return rows_.front(); }
  // name is called only when a reference is first met, so its lookup is made once. The reference
  // returned holds until the next call of Of, which may move the rows; post to it at once.
  Sums& Of(double ref, const std::function<std::string()>& name) {
    auto [at, added] = index_.try_emplace(ref, rows_.size());
    if (added) rows_.push_back(Sums{runtime::Left(runtime::Trim(name()), kNameWidth), ref, true});
    return rows_[at->second];
  }
  std::vector<Sums> Rows() {
    // A copy is sorted because index_ holds positions in rows_, which sorting in place would make
    // wrong. Starting at begin() + 1 keeps the total row on top.
    std::vector<Sums> out = rows_;
    std::stable_sort(out.begin() + 1, out.end(), [](const Sums& a, const Sums& b) { return a.ref < b.ref; });
    return out;
  }

 private:
  std::vector<Sums> rows_;
  std::map<double, size_t> index_;
};

peldll::ReportRow RowOf(const Sums& s) {
  const peldll::ReportStructure& shape = AnnualSalesShape();
  peldll::ReportRow row;
  row.reserve(shape.size());
  for (const peldll::ReportColumn& c : shape) {
    const std::string& n = c.name;
    // A column that none of the names below matches stays empty or zero, so the row has a cell for
    // each column of the shape.
    Value v = c.type == 'C' ? Value(std::string()) : Value(0.0);
    if (n == "SEARCHNAME") {
      v = Value(s.name);
    } else if (n == "CLIENTREF") {
      v = Value(s.ref);
    } else if (n == "VALTOT") {
      v = Value(s.valueTotal);
    } else if (n == "VOLTOT") {
      v = Value(s.volumeTotal);
    } else if (n == "UNITTOT") {
      v = Value(s.unitTotal);
    } else if (n == "AVEVAL") {
      // The average is over twelve months however many had sales: 6000 in two months still gives
      // 500.
      v = Value(runtime::Round(s.valueTotal / 12, 2));
    } else if (n == "AVEVOL") {
      v = Value(runtime::Round(s.volumeTotal / 12, 2));
    } else {
      for (int m = 0; m < 12; ++m) {
        // kSalesMonths has to run from July like the month index, or figures would land under the
        // wrong month.
        const std::string month = runtime::Upper(didodevo::stock::kSalesMonths[m]);
        if (n == "VAL" + month) v = Value(s.value[m]);
        if (n == "VOL" + month) v = Value(s.volume[m]);
        if (n == "UNIT" + month) v = Value(s.units[m]);
      }
    }
    row.push_back(std::move(v));
  }
  return row;
}

}  // namespace

const peldll::ReportStructure& AnnualSalesShape() {
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s = didodevo::stock::StockSalesStructure();
    peldll::StructureRemoveColumns(s, {"high", "low", "product", "length", "width", "depart", "pstatus", "serv", "pur",
                                       "pro", "thick", "limit", "mlimit", "pcent", "aveunit"});
    peldll::StructureHeadingChange(s, {{"searchname", "Item"}, {"unit", "Units"}, {"avevol", "Ave Volume"}});
    for (peldll::ReportColumn& c : s) {
      if (c.name == "SEARCHNAME") c.group = kCategoryGroup;
      // The total row is a row of the grid: a footer sum would count it twice.
      if (c.type == 'N') c.total = 0;
    }
    return s;
  }();
  return shape;
}

peldll::ReportRows RunAnnualSales(const AnnualSalesCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVOICE orders;
  DELIVERYLIST items;
  DELSERV services;
  SERVICE names;
  if (!orders.isOpen() || !items.isOpen() || !services.isOpen() || !orders.setOrder("ICLIREFD") ||
      !items.setOrder("DORDER") || !services.setOrder("DELSERV")) {
    return out;
  }
  // Only the service names are optional; without this table the service rows appear with a blank
  // name.
  const bool named = names.isOpen() && names.setOrder("SERVREF");
  const char* dateColumn = c.date == AnnualDate::kInvoiced ? "PRINTEDI" : "PRINTEDC";
  std::vector<Sums> kinds;
  for (const char* k : kSaleKindNames) kinds.push_back(Sums{k});
  ByReference stock(" Total Stock");
  ByReference service(" Total Services");

  // The services of the current item: cost and units of each row.
  const auto eachService = [&](const std::function<void(double ref, double cost, double units)>& take) {
    const double delref = Num(items, "DELREF");
    if (delref == 0 || !services.seek(Value(runtime::Str(delref, 8)), true)) return;
    for (; !services.eof() && Num(services, "DELREF") == delref; (void)services.skip(1)) {
      take(Num(services, "SERVICEREF"), Num(services, "COST"), Num(services, "UNITS"));
    }
  };

  const unsigned count = orders.keyCount();
  unsigned position = 0;
  (void)orders.seek(Value(ClientKey(c.clientRef)), true);
  for (; !orders.eof() && Num(orders, "CLIENTREF") == c.clientRef; (void)orders.skip(1)) {
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const Date date = orders.fieldGet(dateColumn).date();
    if (!InPeriod(date, c.start, c.end) || Num(orders, "NCRREF") != 0) continue;
    const double order = Num(orders, "ORDER");
    if (c.data == AnnualData::kTotals) {
      const double delivery = Num(orders, "DELIVCHG");
      // The delivery charge belongs to the order and is posted once, before the items are looked
      // for, so an order without items still counts. Even a charge of zero adds one to the units
      // and the volume.
      kinds[kAllSales].Put(date, delivery, 1);
      kinds[kDelivery].Put(date, delivery, 1);
    }
    if (!items.seek(Value(order))) continue;
    for (; !items.eof() && Num(items, "ORDER") == order; (void)items.skip(1)) {
      const double nett = Num(items, "NETT");
      const double metres = Num(items, "METRES");
      switch (c.data) {
        case AnnualData::kTotals: {
          // This leaves the switch, so the services of such a line are left out as well. Stock and
          // services below do not make this test.
          if (!items.ISMERCHCONTRACT()) break;
          const SaleKind kind = KindOf(items);
          kinds[kind].Put(date, nett, metres);
          kinds[kAllSales].Put(date, nett, metres);
          eachService([&](double, double cost, double units) {
            // Services on toughened goods have a row of their own. A toughened line of 100 with a
            // service costing 20 adds 100 to kToughened, 20 to kToughServices and 120 in all to
            // kAllSales.
            kinds[kind == kToughened ? kToughServices : kServices].Put(date, cost, units);
            kinds[kAllSales].Put(date, cost, units);
          });
          break;
        }
        case AnnualData::kStock: {
          const double ref = Num(items, "PRODUCTREF");
          if (ref == 0) break;
          stock.Of(ref, [&] { return items.SHOWSTOCKLAST(); }).Put(date, nett, metres);
          stock.total().Put(date, nett, metres);
          break;
        }
        case AnnualData::kServices:
          eachService([&](double ref, double cost, double units) {
            // Leaves out this one service only; eachService goes on with the next.
            if (ref == 0) return;
            service
                .Of(ref,
                    [&] {
                      return named && names.seek(Value(ref)) && !names.eof() ? names.fieldGet("TYPE").text()
                                                                             : std::string();
                    })
                .Put(date, cost, units);
            service.total().Put(date, cost, units);
          });
          break;
      }
    }
  }
  // An aborted run comes here too and returns the figures gathered so far, with aborted set.
  const std::vector<Sums> rows = c.data == AnnualData::kTotals  ? kinds
                                 : c.data == AnnualData::kStock ? stock.Rows()
                                                                : service.Rows();
  for (const Sums& s : rows) out.rows.push_back(RowOf(s));
  return out;
}

}  // namespace didodevo::reports
