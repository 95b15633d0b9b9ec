/*
 * Lists one client's orders, either as invoices or as remakes with the order they came from.
 * RunClientInvoices and RunClientNcrs each pick a source, the calling page's table or one opened
 * through ClientOrders, and pass it to Walk with a callback that first tests an order and then
 * adds it. OrderRow builds the row for both listings, so they share the columns of
 * ClientInvoicesShape. A table passed in by the caller is moved by the walk and does not return to
 * its earlier record.
 */
#include "didodevo/reports/client_invoices_run.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

bool InRange(const runtime::Date& d, const ClientListCriteria& c) { return InPeriod(d, c.first, c.last); }

// The orders of one client in a table of the run's own, in the tag's order.
std::unique_ptr<INVOICE> ClientOrders(double clientRef, const char* tag) {
  // The caller owns the table and must keep the pointer for as long as it reads from it. Null
  // means the table or its order was not available.
  auto orders = std::make_unique<INVOICE>();
  if (!orders->isOpen() || !orders->setOrder(tag)) return nullptr;
  ScopeTo(*orders, Value(ClientKey(clientRef)));
  return orders;
}

// The row of the current order; the NCR list's own values replace the
// debit and the client's order number and leave credit and balance empty.
peldll::ReportRow OrderRow(INVOICE& o, const Value* ncrOrder) {
  const bool remake = Num(o, "NCRREF") != 0;
  // Cost 100, tax 10 and delivery 5.50 give 115.50. For a remake the NCR listing shows that
  // amount, while the invoice listing shows 0 as the debit.
  const double gross = runtime::Round(Num(o, "COST") + Num(o, "STAX") + Num(o, "DELIVCHG"), 2);
  peldll::ReportRow row{o.fieldGet("ORDER")};
  if (ncrOrder) {
    row.insert(row.end(), {Value(gross), Value(), Value(), *ncrOrder});
  } else {
    row.insert(row.end(), {Value(remake ? 0.0 : gross), Value(runtime::Round(Num(o, "PAID"), 2)),
                           Value(runtime::Round(Num(o, "BAL"), 2)), TrimmedText(o, "CUSTORDNO", 30)});
  }
  // Together with the order number and the four cells above, these twelve make the 17 of the
  // shape. INVDATE fills the "Created" column and AHPHONE the one headed "Site Phone".
  row.insert(row.end(), {o.fieldGet("PRINTEDI"), o.fieldGet("INVDATE"), o.fieldGet("TOBEDEL"), o.fieldGet("DELDATE"),
                         TrimmedText(o, "INVTO1", 40), TrimmedText(o, "INVTO2", 40), TrimmedText(o, "INVTO3", 40),
                         TrimmedText(o, "INVTO4", 40), TrimmedText(o, "STREET1", 30), TrimmedText(o, "STREET2", 30),
                         TrimmedText(o, "SUBURB", 30), TrimmedText(o, "AHPHONE", 30)});
  return row;
}

// Walks source from its first record, its windows not told; keep decides
// and may add the row. The source is left on its first record.
template <class Keep>
peldll::ReportRows Walk(INVOICE& source, const peldll::RunProgress& progress, Keep keep) {
  peldll::ReportRows out;
  source.suspendNotification();
  const unsigned count = source.keyCount();
  unsigned at = 0;
  for (bool more = source.goTop(); more && !source.eof(); more = source.skip(1)) {
    // keep is called twice for an order it accepts: with null it only answers whether the order
    // belongs, with the result it adds the row. The test call must therefore have no side effects.
    if (!keep(source, nullptr)) continue;
    // Only accepted orders advance the position, while count covers all keys in scope: 15 accepted
    // out of 200 ends at 15 of 200. A stop is likewise noticed only at an accepted order.
    if (progress && !progress(++at, count)) {
      out.aborted = true;
      break;
    }
    keep(source, &out);
  }
  // Stopping leaves the loop by break rather than return, so notification is restored on that path
  // too. The move to the first record comes after it.
  source.resetNotification();
  source.goTop();
  return out;
}

}  // namespace

const peldll::ReportStructure& ClientInvoicesShape() {
  // The cells are matched to these columns by position in OrderRow, so a change of order here must
  // be made there as well.
  static const peldll::ReportStructure shape = {
      ReportColumn("ORDER", 'N', 8, 0, "Invoice"),
      ReportColumn("DEBIT", 'N', 12, 2, "Debit").Spec(peldll::Dollar12).Total(1),
      ReportColumn("CREDIT", 'N', 12, 2, "Credit").Spec(peldll::Dollar12).Total(1),
      ReportColumn("BALANCE", 'N', 12, 2, "Ballance").Spec(peldll::Dollar12).Total(1),
      ReportColumn("CUSTORDNO", 'C', 30, 0, "Cust Order No").Width(160),
      ReportColumn("PRINTEDI", 'D', 8, 0, "Invoiced").Width(84),
      ReportColumn("CREATED", 'D', 8, 0, "Created").Width(84),
      ReportColumn("TOBEDEL", 'D', 8, 0, "Scheduled").Width(84),
      ReportColumn("DELDATE", 'D', 8, 0, "Delivered").Width(84),
      ReportColumn("INVTO1", 'C', 40, 0, "Invoice To").Width(160),
      ReportColumn("INVTO2", 'C', 40, 0, "!").Width(160),
      ReportColumn("INVTO3", 'C', 40, 0, "!").Width(160),
      ReportColumn("INVTO4", 'C', 40, 0, "!").Width(160),
      ReportColumn("STREET1", 'C', 30, 0, "Address").Width(160),
      ReportColumn("STREET2", 'C', 30, 0, "!").Width(160),
      ReportColumn("SUBURB", 'C', 30, 0, "Suburb").Width(120),
      ReportColumn("DESCRIPT", 'C', 30, 0, "Site Phone"),
  };
  return shape;
}

std::string ClientInvoicesSuffix(ClientInvoiceType type) {
  switch (type) {
    case ClientInvoiceType::kOutstanding:
      return "Invoices Outstanding";
    case ClientInvoiceType::kInvoiced:
      return "Invoices - Date Invoiced";
    case ClientInvoiceType::kCreated:
      // kCreated shares the final return, which also answers for a value outside the enum.
      break;
  }
  return "Invoices - Date Into Production";
}

std::string ClientInvoicesLayout(ClientInvoiceType type) {
  // Only the outstanding list has a layout of its own; the other two selections share one.
  return type == ClientInvoiceType::kOutstanding ? kOutstandingLayout : kClientListLayout;
}

peldll::ReportRows RunClientInvoices(INVOICE* caller, const ClientListCriteria& c,
                                     const peldll::RunProgress& progress) {
  // The tag sets the reading order of a table opened here. It has no effect on the caller's table,
  // which keeps its own order.
  const char* tag = c.type == ClientInvoiceType::kOutstanding ? "IINVBAL"
                    : c.type == ClientInvoiceType::kInvoiced  ? "ICLIDATE"
                                                              : "ICLIREFD";
  // own keeps an opened table alive until the walk is over; source is only a borrowed pointer to
  // it or to the caller's table.
  std::unique_ptr<INVOICE> own;
  INVOICE* source = c.type == ClientInvoiceType::kCreated ? caller : nullptr;
  if (!source) {
    own = ClientOrders(c.clientRef, tag);
    source = own.get();
  }
  // Without a source the result is empty, and a caller's table has not been moved.
  if (!source) return {};
  peldll::ReportRows out = Walk(*source, progress, [&](INVOICE& o, peldll::ReportRows* rows) {
    if (!rows) {
      switch (c.type) {
        case ClientInvoiceType::kOutstanding:
          // No order is turned away here: the tag and the client scope alone decide what is
          // listed, and the period is not read.
          return true;
        case ClientInvoiceType::kInvoiced:
          // The period is held against PRINTEDI for invoiced orders but against INVDATE for
          // created ones, so the same dates can list different orders.
          return InRange(o.fieldGet("PRINTEDI").date(), c);
        case ClientInvoiceType::kCreated:
          return InRange(o.fieldGet("INVDATE").date(), c);
      }
      return false;
    }
    rows->rows.push_back(OrderRow(o, nullptr));
    return true;
  });
  // The calling page's table stands on its first record after every run.
  if (caller && source != caller) caller->goTop();
  return out;
}

peldll::ReportRows RunClientNcrs(INVOICE* caller, const ClientListCriteria& c, const peldll::RunProgress& progress) {
  std::unique_ptr<INVOICE> own;
  // A caller's table is used whatever c.type says; this listing does not read the type.
  INVOICE* source = caller;
  if (!source) {
    own = ClientOrders(c.clientRef, "ICLIREFD");
    source = own.get();
  }
  NCR ncr;
  // If the NCR table cannot be opened or ordered, the listing still runs and each row names order
  // 0.
  const bool reports = ncr.isOpen() && ncr.setOrder("NCRREF");
  if (!source) return {};
  return Walk(*source, progress, [&](INVOICE& o, peldll::ReportRows* rows) {
    // Both conditions must hold: a non-zero NCRREF marks the remake, and the period is tested on
    // its creation date.
    if (!rows) return Num(o, "NCRREF") != 0 && InRange(o.fieldGet("INVDATE").date(), c);
    // A reference without its report names order 0.
    double original = 0;
    // original is set anew for each order, so a failed seek cannot carry over the number of the
    // row before. Order 1234 gives "From Original Order : 1234".
    if (reports && ncr.seek(Value(Num(o, "NCRREF"))) && !ncr.eof()) original = Num(ncr, "NCRORDER");
    const Value text("From Original Order : " + runtime::NTrim(original));
    // OrderRow copies the text into the row, so passing the address of a local value is enough.
    rows->rows.push_back(OrderRow(o, &text));
    return true;
  });
}

}  // namespace didodevo::reports
