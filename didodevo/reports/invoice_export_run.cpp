#include "didodevo/reports/invoice_export_run.h"

#include <cmath>

#include "didodevo/data/orders/invexp.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/reports/export_fields.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/scoped_change.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using peldll::ReportColumn;
using runtime::Value;

const peldll::ReportStructure& SalesFileShape() {
  static const peldll::ReportStructure shape = {
      ExportColumn("Clientname", "Co./Last Name", false),
      ExportColumn("firstname", "First Name", true),
      ExportColumn("AddrLine1", "Addr 1 - Line 1", true),
      ExportColumn("AddrLine2", "Addr 1 - Line 2", true),
      ExportColumn("AddrLine3", "Addr 1 - Line 3", true),
      ExportColumn("AddrLine4", "Addr 1 - Line 4", true),
      ExportColumn("Inclusive", "Inclusive", true),
      ReportColumn("Invoice", 'N', 8, 0, "Invoice No.").Total(0),
      ReportColumn("Invdate", 'D', 8, 0, "Date").Width(84),
      ExportColumn("CustOrdNo", "Customer PO", false),
      ExportColumn("AddrCountry", "Ship Via", true),
      ExportColumn("DeliveryS", "Delivery Status", true),
      ExportColumn("Descript", "Description", true),
      ExportColumn("Accountno", "Account No.", false),
      ReportColumn("Debit", 'N', 12, 2, "Amount").Total(1),
      ExportColumn("Job", "Job", true),
      ExportColumn("comment", "Comment", true),
      ExportColumn("Journal", "Journal Memo", true),
      ExportColumn("SalesF", "Salesperson Last Name", true),
      ExportColumn("SalesL", "Salesperson First Name", true),
      ReportColumn("Scheduled", 'D', 8, 0, "Promised Date").Width(96),
      ExportColumn("Referral", "Referral Source", true),
      ExportColumn("TaxCode", "Tax Code", true),
      ExportColumn("GST", "Tax Amount", true),
      ExportColumn("Delivery", "Freight Amount", true),
      ExportColumn("DTaxCode", "Freight Tax Code", true),
      ExportColumn("dgst", "Freight Tax Amount", true),
      ExportColumn("SaleStatus", "Sale Status", false),
      ExportColumn("TermP", "Terms - Payment Is Due", true),
      ExportColumn("TermD", "Terms - Discount Days", true),
      ExportColumn("TermB", "Terms - Balance Due Days", true),
      ExportColumn("TermT", "Terms - % Discount", true),
      ExportColumn("TermC", "Terms - % Monthly Charge", true),
      ExportColumn("Credit", "Amount Paid", true),
      ExportColumn("PayMethod", "Payment Method", true),
      ExportColumn("PayNotes", "Payment Notes", true),
      ExportColumn("CardName", "Name On Card", true),
      ExportColumn("CardNumber", "Card Number", true),
      ExportColumn("ACode", "Authorisation Code", true),
      ExportColumn("bsb", "BSB", true),
      // Its own field name: "Accountno" above is the same name to the table.
      ExportColumn("AccountNum", "Account Number", true),
      ExportColumn("AccountName", "Drawer/Account Name", true),
      ExportColumn("ChequeNo", "Cheque Number", true),
      ExportColumn("Category", "Category", true),
      ExportColumn("Clientref", "Card Id", false, 8),
      ExportColumn("recordid", "Record Id", false),
  };
  return shape;
}

namespace {

// Whether the order is marked exported; *unread says why not when the
// marks could not be read (a walk of their index that failed).
bool Exported(INVEXP& done, double order, std::string* unread) {
  const bool found =
      done.isOpen() && done.seek(Value(order)) && !done.eof() && done.fieldGet("ORDER").number() == order;
  *unread = pel3dll::WalkFailureText(done);
  return found;
}

}  // namespace

int StampInvoicesExported(const std::vector<double>& orders, runtime::Date day, std::string* refused) {
  INVEXP done;
  // One change under the file's lock: every mark is written, or none.
  pel3dll::ScopedChange change(nullptr);
  int marked = 0;
  bool ok = change.holdFile(done) && done.setOrder("ORDER");
  std::string unread;
  for (size_t i = 0; ok && i < orders.size(); ++i) {
    const double order = orders[i];
    if (order == 0 || Exported(done, order, &unread)) continue;
    // A mark that could not be looked for is never added again.
    if (!unread.empty()) {
      change.fail(xbase::Status::Error(unread));
      break;
    }
    const uint32_t rec = change.append(done);
    ok = rec != 0 && change.put(done, rec, "ORDER", Value(order)) && change.put(done, rec, "MYOBEXP", Value(day));
    ++marked;
  }
  if (change && change.commit()) return marked;
  std::string why = change.failure().message();
  if (why.empty()) why = done.isOpen() ? pel3dll::WalkFailureText(done) : pel3dll::NotOpenText(done);
  if (why.empty()) why = "File : " + pel3dll::TableRef(done).name() + " Could Not Be Written";
  if (refused != nullptr) {
    *refused = why;
  } else {
    pel2dll::WarningMessage("The Invoices Are Not Marked As Exported - " + why);
  }
  return 0;
}

std::vector<double> InvoicesMarkedExported(const std::vector<double>& orders, std::string* refused) {
  std::vector<double> marked;
  INVEXP done;
  if (!done.isOpen() || !done.setOrder("ORDER")) {
    *refused = done.isOpen() ? pel3dll::WalkFailureText(done) : pel3dll::NotOpenText(done);
    if (refused->empty()) *refused = "File : " + pel3dll::TableRef(done).name() + " Could Not Be Read";
    return marked;
  }
  std::string unread;
  for (const double order : orders) {
    if (Exported(done, order, &unread)) marked.push_back(order);
    if (!unread.empty()) {
      *refused = unread;
      return {};
    }
  }
  return marked;
}

std::vector<double> InvoiceAmountsNow(const std::vector<double>& orders, std::string* refused) {
  std::vector<double> amounts;
  INVOICE invoices;
  if (!invoices.isOpen() || !invoices.setOrder("IORDER")) {
    *refused = invoices.isOpen() ? pel3dll::WalkFailureText(invoices) : pel3dll::NotOpenText(invoices);
    if (refused->empty()) *refused = "File : " + pel3dll::TableRef(invoices).name() + " Could Not Be Read";
    return {};
  }
  for (const double order : orders) {
    const bool found =
        order != 0 && invoices.seek(Value(order)) && !invoices.eof() && invoices.fieldGet("ORDER").number() == order;
    if (const std::string unread = pel3dll::WalkFailureText(invoices); !unread.empty()) {
      *refused = unread;
      return {};
    }
    amounts.push_back(found ? runtime::Round(invoices.DEBITNETT(), 2) : std::nan(""));
  }
  return amounts;
}

peldll::ReportRows RunSalesFile(const InvoiceExportCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVEXP done;
  INVOICEBLIST invoices;
  USERS users;
  CLIENTLOOKUP& client = invoices.GETCLIENT();
  // A table that cannot be read is never taken for empty: unread marks
  // would list every invoice again, and the package post them twice.
  if (Unreadable(out, {done, invoices, client, users})) return out;
  if (!invoices.isOpen()) return out;
  const bool marks = !done.isOpen() || done.setOrder("ORDER");
  if (!marks || !invoices.setOrder("IDATE")) {
    const pel3dll::TableRef lacking = marks ? pel3dll::TableRef(invoices) : pel3dll::TableRef(done);
    out.refused = pel3dll::WalkFailureText(lacking);
    if (out.refused.empty()) out.refused = "File : " + lacking.name() + " Could Not Be Read - Its Index Lacks An Order";
    return out;
  }
  (void)invoices.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
  (void)invoices.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
  std::string unread;
  int row = 0;
  const Value none{std::string()};
  const auto fixed = [](const char* text) { return Value(std::string(text)); };
  WalkCounted(invoices, progress, out,
              [&] {
                const runtime::Date invoiced = invoices.fieldGet("PRINTEDI").date();
                // The scope holds the range; an unprinted order has no invoice date.
                if (invoiced.isBlank() || invoiced < c.first || c.last < invoiced) return true;
                if (!c.includeNcrs && invoices.fieldGet("NCRREF").number() != 0) return true;
                // Already in a written sales file: the package would post it
                // twice, unless the user asks for the range again.
                if (!c.includeExported) {
                  if (Exported(done, invoices.fieldGet("ORDER").number(), &unread)) return true;
                  if (!unread.empty()) return false;
                }
                out.rows.push_back({
                    ExportField(invoices.SHOWCLIENTNAME()),
                    none,
                    ExportField(ColumnText(invoices, "STREET1")),
                    ExportField(ColumnText(invoices, "STREET2")),
                    ExportField(ColumnText(invoices, "SUBURB")),
                    ExportField(ColumnText(invoices, "COUNTRY")),
                    none,
                    invoices.fieldGet("ORDER"),
                    Value(invoiced),
                    ExportField(ColumnText(invoices, "CUSTORDNO")),
                    none,
                    fixed("A"),
                    fixed("Invoice From CorvanGlass"),
                    fixed("41100"),
                    Value(runtime::Round(invoices.DEBITNETT(), 2)),
                    none,
                    none,
                    none,
                    ExportField(invoices.SHOWUSER(false)),
                    none,
                    invoices.fieldGet("TOBEDEL"),
                    none,
                    fixed("GST"),
                    none,
                    none,
                    fixed("GST"),
                    none,
                    fixed("I"),
                    fixed("2"),
                    none,
                    fixed("14"),
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    ExportField(ColumnNumberText(invoices, "CLIENTREF"), 8),
                    ExportField(std::to_string(++row)),
                });
                return true;
              },
              {client});
  // A mark that could not be looked for ended the walk.
  if (!unread.empty()) {
    out.rows.clear();
    out.refused = unread;
  }
  return out;
}

}  // namespace didodevo::reports
