/*
 * Builds a grid of fifteen rows by month that sets one member's sales beside everybody's.
 * SalesSummaryPass reads the orders, then their items, and gathers gross values, credits and
 * client sales; SumMonths derives net figures, rankings and percentages from these; MakeRows puts
 * labels to the result. RunSalesSummary must call the three in that order, since they pass their
 * work on through the shared grid and client map. The rows are made even when the orders cannot be
 * opened or the run is stopped, from whatever the grid holds by then.
 */
#include "didodevo/reports/sales_team_summary_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "didodevo/accounts/payment_rules.h"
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

// What the ranking needs of a client. The values are net amounts by month whether or not GST is
// included elsewhere, and a client that is not found keeps payNo 0 and a blank opening date.
struct ClientMonths {
  double payNo = 0;
  runtime::Date opened;
  std::array<double, 12> values{};
};

// Net is gross less credits, in rows 1 to 3 for the member and rows 11 to 13 for everybody.
void Totals(Grid& g, int col) {
  g[3][col] = g[1][col] - g[2][col];
  g[13][col] = g[11][col] - g[12][col];
}

// Row c becomes row a as a percentage of row b: 250 against 1000 gives 25. It stays 0 when either
// is 0, which also keeps the division from a zero divisor.
void Percent(Grid& g, int col, int a, int b, int c) {
  if (g[a][col] != 0 && g[b][col] != 0) g[c][col] = g[a][col] * 100 / g[b][col];
}

// The calendar month of column col (0 July ... 11 June).
int CalendarMonth(int col) { return col < 6 ? col + 7 : col - 5; }

}  // namespace

// One label, twelve months and the total make 14 columns, the same as the cells MakeRows puts in a
// row.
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

namespace {

// The orders of the period and then their items are each read in one pass
// of their file: nearly every order of the tag's period is wanted, and a
// walk of the tag reads them one record at a time, seeking each order's
// items. The grid's rows are then summed a month at a time.
class SalesSummaryPass {
 public:
  SalesSummaryPass(const SalesSummaryCriteria& c, const peldll::RunProgress& progress, peldll::ReportRows& out)
      : c_(c), progress_(progress), out_(out) {}

  void ReadOrdersAndCredits() {
    if (!orders_.isOpen() || !orders_.setOrder(c_.intoProduction ? "ORDERPC" : "IDATE")) return;
    itemsOpen_ = items_.isOpen() && items_.setOrder("DORDER");
    paymentsOpen_ = payments_.isOpen() && payments_.setOrder("PPREF");
    clientsOpen_ = clients_.isOpen() && clients_.setOrder("CLREF");
    // Progress runs over orders and items together. The floor of 1 keeps the total above zero for
    // empty files.
    total_ = std::max(1.0, static_cast<double>(orders_.recCount()) + (itemsOpen_ ? items_.recCount() : 0));
    // CountOrder reads these columns by their place in the list, so the two must change together.
    TableScan scan(orders_.table(),
                   {c_.intoProduction ? "PRINTEDC" : "PRINTEDI", "NCRREF", "CLIENTREF", "ORDER", "COST", "ROUNDING",
                    "PREVBAL", "DELIVCHG", "STAX", "PAID", "BAL", "DEBIT", "COMPLETED", "INVMINBP"});
    const bool read = scan.Each([&] { return Going(scan.read()); }, [&] { return CountOrder(scan); });
    // Sealed after the last Add and before AddCredits calls Find. This also fills before_, which
    // links orders of the same number.
    byNumber_.Seal(&before_);
    if (read && itemsOpen_ && !counted_.empty()) AddCredits(scan.read());
    if (out_.aborted) return;
    // Credits fall in the month of the order, not of the credit note: an order of July credited in
    // September lowers July. This waits until AddCredits is done, while the gross of row 11 was
    // already added order by order.
    for (const Counted& o : counted_) {
      g_[12][o.col] += o.credits;
      g_[12][kTotal] += o.credits;
      if (o.client->payNo == c_.member) {
        g_[1][o.col] += o.value;
        g_[1][kTotal] += o.value;
        g_[2][o.col] += o.credits;
        g_[2][kTotal] += o.credits;
      }
    }
  }

  void SumMonths() {
    for (int col = 0; col < 12; ++col) {
      // Net rows 3 and 13 and the ranked rows 7 and 8 must be filled before the percentages that
      // divide them.
      Totals(g_, col);
      RankMonth(col);
      Percent(g_, col, 3, 13, 5);
      Percent(g_, col, 7, 8, 9);
      Percent(g_, col, 7, 13, 14);
    }
    // In the total column only row 5 gets a percentage. Rows 9 and 14 stay 0 there, as do the
    // client counts in rows 4, 6 and 10, which are kept by month only.
    Totals(g_, kTotal);
    Percent(g_, kTotal, 3, 13, 5);
  }

  void MakeRows() {
    const std::string& top = c_.topText;
    // The place of a label is its grid row. Row 0 is not used, hence the empty first one.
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
      for (int col = 0; col <= kTotal; ++col) row.emplace_back(runtime::Round(g_[r][col], 2));
      out_.rows.push_back(std::move(row));
    }
  }

 private:
  struct Counted {
    int col;
    double value, credits;
    // Points into clientMonths_, whose entries stay where they are as more clients are added.
    const ClientMonths* client;
  };

  bool Going(uint64_t read) {
    if (!progress_ || progress_(static_cast<unsigned>(read), static_cast<unsigned>(total_))) return true;
    out_.aborted = true;
    return false;
  }

  // Each client is sought once. One that is not found is remembered too, with its defaults, so its
  // later orders cost no further seek.
  ClientMonths& ClientOf(double ref) {
    auto known = clientMonths_.find(ref);
    if (known == clientMonths_.end()) {
      ClientMonths m;
      if (clientsOpen_ && clients_.seek(Value(ref)) && !clients_.eof()) {
        m.payNo = Num(clients_, "PAY_NO");
        m.opened = clients_.fieldGet("OPENDATE").date();
      }
      known = clientMonths_.emplace(ref, m).first;
    }
    return known->second;
  }

  // An order of the period, not a remake, counted in its month.
  bool CountOrder(const TableScan& scan) {
    const runtime::Date on = scan.DateOf(0);
    if (!InPeriod(on, c_.first, c_.last) || scan.Num(1) != 0) return true;
    // The column depends on the month alone, so October is 3 in whichever year, and a period
    // longer than twelve months adds equal months together.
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
    const double value = c_.includeGst ? didodevo::orders::DebitGross(money) : nett;
    g_[11][col] += value;
    g_[11][kTotal] += value;
    ClientMonths& client = ClientOf(scan.Num(2));
    client.values[col] += nett;
    // Credits start at 0 and are filled in by AddCredits, which finds the order through the index
    // stored on the next line.
    counted_.push_back({col, value, 0, &client});
    byNumber_.Add(scan.Num(3), static_cast<uint32_t>(counted_.size() - 1));
    return true;
  }

  // The credit notes allocated in the period to the counted orders' items.
  void AddCredits(uint64_t ordersRead) {
    std::map<double, bool> creditNote;  // payment reference: of type 4
    TableScan lines(items_.table(), {"ORDER", "PAYREF", "DELDATE", "CREDIT"});
    (void)lines.Each([&] { return Going(ordersRead + lines.read()); },
                     [&] {
                       const double payRef = lines.Num(1);
                       if (payRef == 0 || !InPeriod(lines.DateOf(2), c_.first, c_.last)) return true;
                       const double order = lines.Num(0);
                       // The order tag holds no item without its order.
                       if (order == 0) return true;
                       const uint32_t last = byNumber_.Find(order);
                       if (last == NumberIndex::kNone) return true;
                       auto type = creditNote.find(payRef);
                       if (type == creditNote.end()) {
                         // With the payments table closed, or the payment not found, the item does
                         // not count as a credit.
                         const bool isCredit = paymentsOpen_ && payments_.seek(Value(payRef)) && !payments_.eof() &&
                                               accounts::MeaningOfPaymentType(Num(payments_, "PTYPE")) ==
                                                   accounts::PaymentTypeMeaning::kCreditNote;
                         type = creditNote.emplace(payRef, isCredit).first;
                       }
                       if (!type->second) return true;
                       // Each counted order of that number takes the full credit.
                       for (uint32_t i = last; i != NumberIndex::kNone; i = before_[i])
                         counted_[i].credits += lines.Num(3);
                       return true;
                     });
  }

  // A month's clients ranked by their sales: the active, the team's, the
  // top ones and the new.
  void RankMonth(int col) {
    // The month window: from the start date stepped a month at a time to
    // this month, to that month's end.
    runtime::Date from = c_.first;
    // With a start of 1 July and column 3, three steps reach 1 October and the window ends on 31
    // October. The limit of 12 steps ends the loop in any case.
    for (int step = 0; step < 12 && from.month() != CalendarMonth(col); ++step) from = from.addMonths(1);
    const runtime::Date to = runtime::EndOfMonth(from);
    std::vector<std::pair<double, const ClientMonths*>> ranked;
    for (const auto& [ref, m] : clientMonths_) ranked.emplace_back(m.values[col], &m);
    // Clients with equal sales keep the order of their references, as the map lists them, so the
    // cut at the top ones comes out the same on each run.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t pos = 0; pos < ranked.size(); ++pos) {
      const double v = ranked[pos].first;
      const ClientMonths& m = *ranked[pos].second;
      // Clients without sales are skipped only after they have taken a place. With 8 clients above
      // zero and 5 at zero, one with a negative month is at position 13 and outside a top 10.
      if (v == 0) continue;
      // A top of 0 takes in every client; a top of 3 takes positions 0, 1 and 2.
      const bool inTop = c_.top == 0 || static_cast<int>(pos) < c_.top;
      const bool members = m.payNo == c_.member;
      g_[10][col] += 1;
      if (members) {
        g_[4][col] += 1;
        // A new customer counts only if it is the member's and had sales in the month it was
        // opened.
        if (InPeriod(m.opened, from, to)) {
          g_[15][col] += 1;
          g_[15][kTotal] += 1;
        }
      }
      if (inTop) {
        g_[8][col] += v;
        g_[8][kTotal] += v;
        if (members) {
          g_[6][col] += 1;
          g_[7][col] += v;
          g_[7][kTotal] += v;
        }
      }
    }
  }

  // The criteria, progress and rows are held by reference and must outlive the pass.
  const SalesSummaryCriteria& c_;
  const peldll::RunProgress& progress_;
  peldll::ReportRows& out_;
  Grid g_{};
  std::map<double, ClientMonths> clientMonths_;  // by client reference
  INVOICEBLIST orders_;
  DELIVERY items_;
  PAYMENT payments_;
  CLIENTLOOKUP clients_;
  bool itemsOpen_ = false, paymentsOpen_ = false, clientsOpen_ = false;
  double total_ = 1;
  std::vector<Counted> counted_;
  NumberIndex byNumber_;          // the last order of each number
  std::vector<uint32_t> before_;  // the order before of the same number
};

}  // namespace

peldll::ReportRows RunSalesSummary(const SalesSummaryCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  // The pass writes its rows and the aborted mark straight into out.
  SalesSummaryPass pass(c, progress, out);
  pass.ReadOrdersAndCredits();
  pass.SumMonths();
  pass.MakeRows();
  return out;
}

}  // namespace didodevo::reports
