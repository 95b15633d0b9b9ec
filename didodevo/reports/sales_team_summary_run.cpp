#include "didodevo/reports/sales_team_summary_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/orders/order_totals.h"
#include "didodevo/reports/report_fields.h"
#include "didodevo/reports/table_scan.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

constexpr const char* kMonthNames[12] = {"JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER",
                                         "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE"};
constexpr const char* kMonthHeadings[12] = {"July",    "August",   "September", "October", "November", "December",
                                            "January", "February", "March",     "April",   "May",      "June"};
constexpr int kTotal = 12;  // the Total column among the figures

// Row r (1 to 15), column 0..11 the months, 12 the total.
using Grid = std::array<std::array<double, 13>, 16>;

struct ClientMonths {
  double payNo = 0;
  runtime::Date opened;
  std::array<double, 12> values{};
};

void Totals(Grid& g, int col) {
  g[3][col] = g[1][col] - g[2][col];
  g[13][col] = g[11][col] - g[12][col];
}

void Percent(Grid& g, int col, int a, int b, int c) {
  if (g[a][col] != 0 && g[b][col] != 0) g[c][col] = g[a][col] * 100 / g[b][col];
}

// The calendar month of column col (0 July ... 11 June).
int CalendarMonth(int col) { return col < 6 ? col + 7 : col - 5; }

}  // namespace

const peldll::ReportStructure& SalesSummaryShape() {
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s{ReportColumn("CLIENT", 'C', 40, 0, "Label").Width(220)};
    for (int i = 0; i < 12; ++i) {
      s.push_back(ReportColumn(kMonthNames[i], 'N', 12, 2, kMonthHeadings[i]).Spec(peldll::Dollar12).Total(0));
    }
    s.push_back(ReportColumn("TOTAL", 'N', 12, 2, "Total").Spec(peldll::Dollar12).Total(0));
    return s;
  }();
  return shape;
}

peldll::ReportRows RunSalesSummary(const SalesSummaryCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  Grid g{};
  std::map<double, ClientMonths> clientMonths;  // by client reference
  INVOICEBLIST orders;
  DELIVERY items;
  PAYMENT payments;
  CLIENTLOOKUP clients;
  const char* dateField = c.intoProduction ? "PRINTEDC" : "PRINTEDI";
  // The orders of the period and then their items are each read in one
  // pass of their file: nearly every order of the tag's period is wanted,
  // and a walk of the tag reads them one record at a time, seeking each
  // order's items.
  if (orders.isOpen() && orders.setOrder(c.intoProduction ? "ORDERPC" : "IDATE")) {
    const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
    const bool paymentsOpen = payments.isOpen() && payments.setOrder("PPREF");
    const bool clientsOpen = clients.isOpen() && clients.setOrder("CLREF");
    const double total = std::max(1.0, static_cast<double>(orders.recCount()) + (itemsOpen ? items.recCount() : 0));
    auto going = [&](uint64_t read) {
      if (!progress || progress(static_cast<unsigned>(read), static_cast<unsigned>(total))) return true;
      out.aborted = true;
      return false;
    };
    struct Counted {
      int col;
      double value, credits;
      const ClientMonths* client;
    };
    std::vector<Counted> counted;
    NumberIndex byNumber;          // the last order of each number
    std::vector<uint32_t> before;  // the order before of the same number
    TableScan scan(orders.table(), {dateField, "NCRREF", "CLIENTREF", "ORDER", "COST", "ROUNDING", "PREVBAL",
                                    "DELIVCHG", "STAX", "PAID", "BAL", "DEBIT", "COMPLETED", "INVMINBP"});
    const bool read = scan.Each([&] { return going(scan.read()); },
                                [&] {
                                  const runtime::Date on = scan.DateOf(0);
                                  if (!InPeriod(on, c.first, c.last) || scan.Num(1) != 0) return true;
                                  const int col = MonthFromJuly(on.month());
                                  didodevo::orders::HeaderMoney money;
                                  money.cost = scan.Num(4);
                                  money.rounding = scan.Num(5);
                                  money.prevbal = scan.Num(6);
                                  money.delivchg = scan.Num(7);
                                  money.stax = scan.Num(8);
                                  money.paid = scan.Num(9);
                                  money.bal = scan.Num(10);
                                  money.debit = scan.Num(11);
                                  money.completed = scan.Logic(12);
                                  money.invminbp = scan.Logic(13);
                                  money.ncrref = static_cast<int64_t>(scan.Num(1));
                                  const double nett = didodevo::orders::DebitNett(money);
                                  const double value = c.includeGst ? didodevo::orders::DebitGross(money) : nett;
                                  g[11][col] += value;
                                  g[11][kTotal] += value;
                                  const double ref = scan.Num(2);
                                  auto known = clientMonths.find(ref);
                                  if (known == clientMonths.end()) {
                                    ClientMonths m;
                                    if (clientsOpen && clients.seek(Value(ref)) && !clients.eof()) {
                                      m.payNo = Num(clients, "PAY_NO");
                                      m.opened = clients.fieldGet("OPENDATE").date();
                                    }
                                    known = clientMonths.emplace(ref, m).first;
                                  }
                                  known->second.values[col] += nett;
                                  const double order = scan.Num(3);
                                  counted.push_back({col, value, 0, &known->second});
                                  byNumber.Add(order, static_cast<uint32_t>(counted.size() - 1));
                                  return true;
                                });
    std::map<double, bool> creditNote;  // payment reference: of type 4
    byNumber.Seal(&before);
    if (read && itemsOpen && !counted.empty()) {
      const uint64_t ordersRead = scan.read();
      TableScan lines(items.table(), {"ORDER", "PAYREF", "DELDATE", "CREDIT"});
      (void)lines.Each([&] { return going(ordersRead + lines.read()); },
                       [&] {
                         const double payRef = lines.Num(1);
                         if (payRef == 0 || !InPeriod(lines.DateOf(2), c.first, c.last)) return true;
                         const double order = lines.Num(0);
                         // The order tag holds no item without its order.
                         if (order == 0) return true;
                         const uint32_t last = byNumber.Find(order);
                         if (last == NumberIndex::kNone) return true;
                         auto type = creditNote.find(payRef);
                         if (type == creditNote.end()) {
                           const bool isCredit = paymentsOpen && payments.seek(Value(payRef)) && !payments.eof() &&
                                                 Num(payments, "PTYPE") == 4;
                           type = creditNote.emplace(payRef, isCredit).first;
                         }
                         if (!type->second) return true;
                         for (uint32_t i = last; i != NumberIndex::kNone; i = before[i])
                           counted[i].credits += lines.Num(3);
                         return true;
                       });
    }
    if (!out.aborted) {
      for (const Counted& o : counted) {
        g[12][o.col] += o.credits;
        g[12][kTotal] += o.credits;
        if (o.client->payNo == c.member) {
          g[1][o.col] += o.value;
          g[1][kTotal] += o.value;
          g[2][o.col] += o.credits;
          g[2][kTotal] += o.credits;
        }
      }
    }
  }
  for (int col = 0; col < 12; ++col) {
    Totals(g, col);
    // The month window: from the start date stepped a month at a time to
    // this month, to that month's end.
    runtime::Date from = c.first;
    for (int step = 0; step < 12 && from.month() != CalendarMonth(col); ++step) from = from.addMonths(1);
    const runtime::Date to = runtime::EndOfMonth(from);
    std::vector<std::pair<double, const ClientMonths*>> ranked;
    for (const auto& [ref, m] : clientMonths) ranked.emplace_back(m.values[col], &m);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t pos = 0; pos < ranked.size(); ++pos) {
      const double v = ranked[pos].first;
      const ClientMonths& m = *ranked[pos].second;
      if (v == 0) continue;
      const bool inTop = c.top == 0 || static_cast<int>(pos) < c.top;
      const bool members = m.payNo == c.member;
      g[10][col] += 1;
      if (members) {
        g[4][col] += 1;
        if (InPeriod(m.opened, from, to)) {
          g[15][col] += 1;
          g[15][kTotal] += 1;
        }
      }
      if (inTop) {
        g[8][col] += v;
        g[8][kTotal] += v;
        if (members) {
          g[6][col] += 1;
          g[7][col] += v;
          g[7][kTotal] += v;
        }
      }
    }
    Percent(g, col, 3, 13, 5);
    Percent(g, col, 7, 8, 9);
    Percent(g, col, 7, 13, 14);
  }
  Totals(g, kTotal);
  Percent(g, kTotal, 3, 13, 5);
  const std::string& top = c.topText;
  const std::string labels[16] = {"",
                                  "Gross Sales",
                                  "Credits",
                                  "Nett Sales",
                                  "Active Customers",
                                  "% Of Total Sales",
                                  "# In " + top,
                                  "Nett " + top + " Sales",
                                  "Total Nett " + top + " Sales",
                                  "% Of " + top,
                                  "Total Active Customers",
                                  "Total Gross Sales",
                                  "Total Credits",
                                  "Total Nett Sales",
                                  "% Of " + top + " vs Total",
                                  "New Customers"};
  for (int r = 1; r <= 15; ++r) {
    peldll::ReportRow row{Value(labels[r])};
    for (int col = 0; col <= kTotal; ++col) row.emplace_back(runtime::Round(g[r][col], 2));
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
