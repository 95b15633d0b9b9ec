#include "didodevo/reports/payment_days_run.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/tables/column_formats.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

// A whole-number average, the remainder dropped.
long Average(long sum, long count) { return count != 0 ? sum / count : 0; }

}  // namespace

runtime::Date PreviousJune(runtime::Date end) { return runtime::Date::FromYmd(end.year() - 1, 6, 30); }

peldll::ReportStructure PaymentDaysShape(runtime::Date end) {
  return {
      ReportColumn("SEARCHNAME", 'C', 40, 0, "Client").Width(220),
      ReportColumn("DAYS30", 'N', 8, 0, runtime::DTOC(end)).Spec(peldll::Numeric8).Total(0),
      ReportColumn("DAYS60", 'N', 8, 0, runtime::DTOC(PreviousJune(end))).Spec(peldll::Numeric8).Total(0),
      ReportColumn("DAYS90", 'N', 8, 0, "Un Paid").Spec(peldll::Numeric8).Total(0),
      ReportColumn("LASTPAYDAY", 'D', 8, 0, "Oldest Inv.").Width(84),
  };
}

peldll::ReportRows RunPaymentDays(const PaymentDaysCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunPaymentDays(c, progress, sink); });
}

bool RunPaymentDays(const PaymentDaysCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  peldll::ReportRows out;  // its rows stay empty: they go to sink
  bool refused = false;
  // A refused row stops the walk at its next client.
  const peldll::RunProgress going = [&](unsigned position, unsigned count) {
    return !refused && (!progress || progress(position, count));
  };
  const int y = c.end.year();
  const runtime::Date currentFrom = runtime::Date::FromYmd(y - 1, 7, 1);
  const runtime::Date previousFrom = runtime::Date::FromYmd(y - 2, 7, 1);
  const runtime::Date previousTo = PreviousJune(c.end);
  COMPANYPARENT clients;
  INVOICE orders;
  DELIVERY items;
  if (!clients.isOpen() || !clients.setOrder("CLNAME")) return false;
  const bool ordersOpen = orders.isOpen() && orders.setOrder("ICLIDATE");
  const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
  WalkCounted(clients, going, out, [&] {
    long currentSum = 0, currentCount = 0, previousSum = 0, previousCount = 0, unpaidSum = 0, unpaidCount = 0;
    runtime::Date oldest;
    const double ref = Num(clients, "CLIENTREF");
    if (ordersOpen && orders.seek(Value(ClientKey(ref)), true)) {
      for (; !orders.eof() && Num(orders, "CLIENTREF") == ref; (void)orders.skip(1)) {
        const runtime::Date invoiced = orders.fieldGet("PRINTEDI").date();
        if (Num(orders, "NCRREF") != 0 || invoiced.isBlank()) continue;
        runtime::Date paid;
        const Value order = orders.fieldGet("ORDER");
        if (itemsOpen && items.seek(order)) {
          for (; !items.eof() && Num(items, "ORDER") == order.number(); (void)items.skip(1)) {
            const runtime::Date on = items.fieldGet("DELDATE").date();
            if (Num(items, "PAYREF") != 0 && (paid.isBlank() || paid < on)) paid = on;
          }
        }
        if (paid.isBlank()) {
          unpaidSum += c.today.julian() - invoiced.julian();
          ++unpaidCount;
          if (oldest.isBlank()) oldest = invoiced;
        } else if (!(invoiced < currentFrom) && !(c.end < invoiced)) {
          currentSum += paid.julian() - invoiced.julian();
          ++currentCount;
        } else if (!(invoiced < previousFrom) && !(previousTo < invoiced)) {
          previousSum += paid.julian() - invoiced.julian();
          ++previousCount;
        }
      }
    }
    const double days1 = static_cast<double>(Average(currentSum, currentCount));
    const double days2 = static_cast<double>(Average(previousSum, previousCount));
    if (c.update && (Num(clients, "INVDAYS1") != days1 || Num(clients, "INVDAYS2") != days2)) {
      // Held elsewhere: told, and the old averages stay.
      pel2dll::RecordEdit edit(clients, pel2dll::EditMode::kLock);
      if (edit) {
        edit.put("INVDAYS1", Value(days1));
        edit.put("INVDAYS2", Value(days2));
        (void)edit.commit();
      }
    }
    if (currentCount == 0 && previousCount == 0) return;
    refused = !sink({TrimmedText(clients, "SEARCHNAME", 40), Value(days1), Value(days2),
                     Value(static_cast<double>(Average(unpaidSum, unpaidCount))), Value(oldest)});
  });
  return out.aborted;
}

}  // namespace didodevo::reports
