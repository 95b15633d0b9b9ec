/*
 * Sums invoices and payments by day, week or month and turns each period's sums into one report
 * row. The orders within the dates are walked first, then the payments; both reduce their date
 * with PeriodStart and add into the same map entry, so sales and receipts of one period meet in
 * one row. One progress count runs through both walks, and a stop in the first skips the second.
 */
#include "didodevo/reports/periodic_statistics_run.h"

#include <array>
#include <map>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/tables/column_formats.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

// invoices, nett, tax, gross, receipts, credit notes, receipts' tax.
using Figures = std::array<double, 7>;

}  // namespace

// The day of the week counts from Sunday as 1. Wednesday 12 June 2024 is day 4, so 1 - 4 = -3 days
// gives Sunday 9 June; by month, 1 - 12 = -11 days gives 1 June. The result can therefore lie
// before the first date of the run.
runtime::Date PeriodStart(runtime::Date d, StatisticsSpan span) {
  switch (span) {
    case StatisticsSpan::kDay:
      return d;
    case StatisticsSpan::kWeek:
      return d.addDays(1 - d.dayOfWeek());
    default:
      return d.addDays(1 - d.day());
  }
}

const char* SpanHeading(StatisticsSpan span) {
  return span == StatisticsSpan::kDay ? "Date" : span == StatisticsSpan::kWeek ? "Week" : "Month";
}

peldll::ReportStructure PeriodicStatisticsShape(StatisticsSpan span) {
  return {
      ReportColumn("INVDATE", 'D', 8, 0, SpanHeading(span)).Width(84),
      ReportColumn("INVOICES", 'N', 8, 0, "Invoices").Spec(peldll::Numeric8).Total(1),
      ReportColumn("INVVALUE", 'N', 12, 2, "Nett Sales").Spec(peldll::Dollar12).Total(1),
      ReportColumn("INVVALGST", 'N', 12, 2, "Gst Sales").Spec(peldll::Dollar12).Total(1),
      ReportColumn("PAY3", 'N', 12, 2, "Gross Sales").Spec(peldll::Dollar12).Total(1),
      ReportColumn("PAY1", 'N', 12, 2, "Receipts").Spec(peldll::Dollar12).Total(1),
      ReportColumn("PAY2", 'N', 12, 2, "Credit Notes").Spec(peldll::Dollar12).Total(1),
      ReportColumn("PAY1GST", 'N', 12, 2, "Gst Receipts").Spec(peldll::Dollar12).Total(1),
  };
}

peldll::ReportRows RunPeriodicStatistics(const PeriodicCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  std::map<runtime::Date, Figures> periods;
  INVOICE orders;
  PAYMENT payments;
  const bool ordersOpen = orders.isOpen() && orders.setOrder("IDATE");
  const bool paymentsOpen = payments.isOpen() && payments.setOrder("PDATE");
  for (peldll::TableObject* t : std::initializer_list<peldll::TableObject*>{&orders, &payments}) {
    (void)t->table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
    (void)t->table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
  }
  const unsigned count = (ordersOpen ? orders.keyCount() : 0) + (paymentsOpen ? payments.keyCount() : 0);
  unsigned at = 0;
  // Runs before a record is added: on a stop that record is left out, while the sums gathered so
  // far still become rows.
  auto step = [&] {
    if (progress && !progress(++at, count)) out.aborted = true;
    return !out.aborted;
  };
  if (ordersOpen) {
    for (bool more = orders.goTop(); more && !orders.eof() && step(); more = orders.skip(1)) {
      Figures& f = periods[PeriodStart(orders.fieldGet("PRINTEDI").date(), c.span)];
      f[0] += 1;
      f[1] += orders.DEBITNETT();
      f[2] += Num(orders, "STAX");
      f[3] += orders.DEBITGROSS();
    }
  }
  if (paymentsOpen && !out.aborted) {
    for (bool more = payments.goTop(); more && !payments.eof() && step(); more = payments.skip(1)) {
      Figures& f = periods[PeriodStart(payments.fieldGet("PAYDATE").date(), c.span)];
      const double a = Num(payments, "AMOUNT");
      if (accounts::MeaningOfPaymentType(Num(payments, "PTYPE")) == accounts::PaymentTypeMeaning::kCreditNote) {
        f[5] += a;  // a credit note: no tax part
      } else {
        f[4] += a;
        // The amount includes its tax: at 10 percent, 110 gives 110 - 110 / 1.1 = 10.
        f[6] += a - a / ((100 + c.taxRate) / 100);
      }
    }
  }
  // The map yields the periods in date order; one without invoices or payments has no row. The
  // figures must keep the order of the shape's columns after INVDATE.
  for (const auto& [start, f] : periods) {
    peldll::ReportRow row{Value(start)};
    for (double v : f) row.emplace_back(v);
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
