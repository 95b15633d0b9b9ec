#include "didodevo/reports/payment_days_run.h"

#include <unordered_map>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/reports/report_fields.h"
#include "didodevo/reports/table_scan.h"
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
  // Each client's invoices and the day each was last paid. The orders and
  // their items are each read in one pass of their file rather than a
  // client's orders and an order's items sought one by one: the report
  // reads every invoice.
  struct Invoice {
    double client, order;
    runtime::Date invoiced;
  };
  std::vector<Invoice> invoices;
  NumberIndex numbers;  // the last invoice of each order number
  // The day each number was last paid, at its last invoice's place.
  std::vector<runtime::Date> paidOn;
  // The passes hear Abort; the bar moves with the clients after them.
  const unsigned clientCount = clients.keyCount();
  auto going = [&] {
    if (!progress || progress(0, clientCount)) return true;
    out.aborted = true;
    return false;
  };
  if (ordersOpen) {
    TableScan scan(orders.table(), {"CLIENTREF", "PRINTEDI", "NCRREF", "ORDER"});
    (void)scan.Each(going, [&] {
      const runtime::Date invoiced = scan.DateOf(1);
      if (scan.Num(2) != 0 || invoiced.isBlank()) return true;
      numbers.Add(scan.Num(3), static_cast<uint32_t>(invoices.size()));
      invoices.push_back({scan.Num(0), scan.Num(3), invoiced});
      return true;
    });
  }
  std::vector<uint32_t> unused;
  numbers.Seal(&unused);
  paidOn.resize(invoices.size());
  if (itemsOpen && !invoices.empty()) {
    TableScan scan(items.table(), {"ORDER", "PAYREF", "DELDATE"});
    (void)scan.Each(going, [&] {
      // The order tag holds no item without its order.
      if (scan.Num(1) == 0 || scan.Num(0) == 0) return true;
      const uint32_t at = numbers.Find(scan.Num(0));
      if (at == NumberIndex::kNone) return true;
      const runtime::Date on = scan.DateOf(2);
      runtime::Date& paid = paidOn[at];
      if (paid.isBlank() || paid < on) paid = on;
      return true;
    });
  }
  if (out.aborted) return true;
  struct Days {
    long currentSum = 0, currentCount = 0, previousSum = 0, previousCount = 0, unpaidSum = 0, unpaidCount = 0;
    runtime::Date oldest;
  };
  std::unordered_map<double, Days> byClient;
  for (const Invoice& i : invoices) {
    Days& d = byClient[i.client];
    const runtime::Date paid = paidOn[numbers.Find(i.order)];
    if (paid.isBlank()) {
      d.unpaidSum += c.today.julian() - i.invoiced.julian();
      ++d.unpaidCount;
      // The oldest unpaid invoice, as the client's invoices by date meet it first.
      if (d.oldest.isBlank() || i.invoiced < d.oldest) d.oldest = i.invoiced;
    } else if (!(i.invoiced < currentFrom) && !(c.end < i.invoiced)) {
      d.currentSum += paid.julian() - i.invoiced.julian();
      ++d.currentCount;
    } else if (!(i.invoiced < previousFrom) && !(previousTo < i.invoiced)) {
      d.previousSum += paid.julian() - i.invoiced.julian();
      ++d.previousCount;
    }
  }
  // Averages of part of the invoices are stored nowhere, and told once (the
  // window tells the table) rather than refused client by client.
  if (c.update && !pel3dll::ReadFailureText().empty()) return false;
  // Each client's row is final as the walk of the clients meets it.
  bool refused = false;
  // A refused row stops the walk at its next client.
  const peldll::RunProgress walking = [&](unsigned position, unsigned count) {
    return !refused && (!progress || progress(position, count));
  };
  WalkCounted(clients, walking, out, [&] {
    const double ref = Num(clients, "CLIENTREF");
    const auto found = byClient.find(ref);
    const Days d = found == byClient.end() ? Days() : found->second;
    const long currentSum = d.currentSum, currentCount = d.currentCount, previousSum = d.previousSum,
               previousCount = d.previousCount, unpaidSum = d.unpaidSum, unpaidCount = d.unpaidCount;
    const runtime::Date oldest = d.oldest;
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
