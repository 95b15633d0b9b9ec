/*
 * Lists client cards as rows for an accounting import and, as a separate step, marks clients as
 * exported. RunClientCards only reads; StampClientsExported takes client references and writes the
 * date into MYOBEXP within one change; ClientsStampedExported reads back which references carry a
 * date. MYOBEXP is the link between them, since a stamp from one export is what the newOnly test
 * of a later listing skips. The two reference functions seek in CLREF order and give the reason
 * for a failure as text.
 */
#include "didodevo/reports/client_export_run.h"

#include "didodevo/data/clients/client.h"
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

const peldll::ReportStructure& ClientCardShape() {
  // Built once and shared by later calls. The cells pushed in RunClientCards follow this order, so
  // the two lists must be changed together.
  static const peldll::ReportStructure shape = {
      ExportColumn("Clientname", "Co./Last Name"),
      ExportColumn("firstname", "First Name", true),
      ExportColumn("Clientref", "Card Id", false, 8),
      ExportColumn("CardStatus", "Card Status"),
      ExportColumn("AddrLine1", "Addr 1 - Line 1"),
      ExportColumn("AddrLine2", "Addr 1 - Line 2"),
      ExportColumn("AddrLine3", "Addr 1 - Line 3", true),
      ExportColumn("AddrLine4", "Addr 1 - Line 4", true),
      ExportColumn("AddrCity", "Addr 1 - City"),
      ExportColumn("AddrState", "Addr 1 - State", true),
      ExportColumn("AddrPostcode", "Addr 1 - Postcode"),
      ExportColumn("AddrCountry", "Addr 1 - Country"),
      ExportColumn("Phone1", "Addr 1 - Phone No. 1"),
      ExportColumn("Phone2", "Addr 1 - Phone No. 2", true),
      ExportColumn("Phone3", "Addr 1 - Phone No. 3", true),
      ExportColumn("Fax", "Addr 1 - Fax No.", true),
      ExportColumn("Email", "Addr 1 - Email"),
      ExportColumn("www", "Addr 1 - WWW", true),
      ExportColumn("Contact", "Addr 1 - Contact Name", true),
      ExportColumn("Salutation", "Addr 1 - Salutation", true),
      ExportColumn("Notes", "Notes", true),
      ExportColumn("TaxCode", "Tax Code"),
      // Numeric in the file: a closed account's -1 is a number, not text a
      // spreadsheet would take for a formula.
      ReportColumn("Limit", 'N', 8, 0, "Credit Limit").Total(0),
      ExportColumn("TaxId", "Tax Id No.", true),
      ExportColumn("PayMethod", "Payment Method", true),
      ExportColumn("NameCard", "Name On Card", true),
      ExportColumn("CardNumber", "Card Number", true),
      ExportColumn("BSB", "BSB", true),
      ExportColumn("AccountNo", "Account Number", true),
      ExportColumn("AccountName", "Account Name", true),
      ExportColumn("ABN", "A.B.N.", true),
      ExportColumn("abnbranch", "A.B.N. Branch", true),
      ExportColumn("Account", "Account", true),
      ExportColumn("Comment", "Comment", true),
      ExportColumn("recordid", "Record Id"),
      ExportColumn("terms", "Custom List 2", false, 10),
  };
  return shape;
}

peldll::ReportRows RunClientCards(const ClientExportCriteria& criteria, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  COMPANYPARENT clients;
  // The name order is set before the walk because it decides both the row order and the record ids
  // numbered from it.
  if (Unreadable(out, {clients}) || !clients.isOpen() || !clients.setOrder("CLNAME")) return out;
  int row = 0;
  // A return inside the callback passes over one client; it does not end the walk.
  WalkCounted(clients, progress, out, [&] {
    const runtime::Value exported = clients.fieldGet("MYOBEXP");
    // With newOnly set, any real date in MYOBEXP excludes the client; a blank date or a value of
    // another type lets it through.
    if (criteria.newOnly && exported.isDate() && !exported.date().isBlank()) return;
    const double limit = clients.fieldGet("LIMIT").number();
    if (!criteria.includeInactive && limit < 0) return;
    const Value none{std::string()};
    // Status and limit come from the same number: -1 gives "Y" and -1, 500 gives "N" and 500. The
    // row counter moves only here, after the filters, so record ids run 1, 2, 3 without gaps.
    out.rows.push_back({
        ExportField(ColumnText(clients, "SEARCHNAME")),
        none,
        ExportField(ColumnNumberText(clients, "CLIENTREF"), 8),
        // The package reads the status as "inactive card": Y or N.
        Value(std::string(limit < 0 ? "Y" : "N")),
        ExportField(ColumnText(clients, "STREET1")),
        ExportField(ColumnText(clients, "STREET2")),
        none,
        none,
        ExportField(ColumnText(clients, "SUBURB")),
        ExportField(ColumnText(clients, "COUNTRY")),
        ExportField(ColumnNumberText(clients, "POSTCODE")),
        none,
        ExportField(ColumnText(clients, "TELEPHONE1")),
        ExportField(ColumnText(clients, "TELEPHONE2")),
        none,
        ExportField(ColumnText(clients, "TELEX")),
        ExportField(ColumnText(clients, "EMAIL")),
        none,
        ExportField(ColumnText(clients, "CONTACT1")),
        none,
        none,
        Value(std::string("GST")),
        Value(limit),
        none,
        none,
        none,
        none,
        none,
        none,
        none,
        ExportField(runtime::StrTran(ColumnText(clients, "ABN"), " ")),
        none,
        none,
        none,
        ExportField(std::to_string(++row)),
        ExportField(clients.TermsText(), 10),
    });
  });
  return out;
}

int StampClientsExported(const std::vector<double>& refs, runtime::Date stamp, std::string* refused) {
  CLIENT clients;
  // One change: every client named is stamped, or none (a client held
  // elsewhere refuses them all).
  pel3dll::ScopedChange change(nullptr, true);
  int stamped = 0;
  // ok carries a failure into the loop condition: if the table cannot be read or ordered, no
  // reference is tried.
  bool ok = change.reads(clients) && clients.setOrder("CLREF");
  for (size_t i = 0; ok && i < refs.size(); ++i) {
    const double ref = refs[i];
    // The seek alone is not taken as proof: the record reached must carry exactly this reference.
    const bool found = clients.seek(Value(ref)) && !clients.eof() && clients.fieldGet("CLIENTREF").number() == ref;
    // Asked before found is used, so that a failed read is not mistaken for a client that does not
    // exist.
    if (!change.walked(clients)) break;
    // A reference without a client is passed over uncounted and does not hold back the others.
    if (!found) continue;
    const uint32_t rec = change.lock(clients, clients.recNo());
    // A record number of 0 from the lock means it was refused. Either a refused lock or a refused
    // put ends the loop.
    ok = rec != 0 && change.put(clients, rec, "MYOBEXP", Value(stamp));
    ++stamped;
  }
  // The count is handed out only once the commit has succeeded; up to then the stamps are pending
  // and 0 is the answer.
  if (change && change.commit()) return stamped;
  std::string why = change.failure().message();
  // The reason is looked for from the most specific source to the least: the change itself, then
  // the table, then a fixed sentence, so the text is never empty.
  if (why.empty()) why = clients.isOpen() ? pel3dll::WalkFailureText(clients) : pel3dll::NotOpenText(clients);
  if (why.empty()) why = "File : " + pel3dll::TableRef(clients).name() + " Could Not Be Written";
  if (refused != nullptr) {
    *refused = why;
  } else {
    pel2dll::WarningMessage("The Clients Are Not Marked As Exported - " + why);
  }
  return 0;
}

// refused must point to a string, since it is written without a test for null. It is left
// untouched on success, so the caller should pass it in empty to tell "none stamped" from "not
// readable".
std::vector<double> ClientsStampedExported(const std::vector<double>& refs, std::string* refused) {
  std::vector<double> stamped;
  CLIENT clients;
  if (!clients.isOpen() || !clients.setOrder("CLREF")) {
    *refused = clients.isOpen() ? pel3dll::WalkFailureText(clients) : pel3dll::NotOpenText(clients);
    if (refused->empty()) *refused = "File : " + pel3dll::TableRef(clients).name() + " Could Not Be Read";
    return {};
  }
  for (const double ref : refs) {
    const bool found = clients.seek(Value(ref)) && !clients.eof() && clients.fieldGet("CLIENTREF").number() == ref;
    if (const std::string unread = pel3dll::WalkFailureText(clients); !unread.empty()) {
      *refused = unread;
      // References already gathered are dropped, so a partial list is not taken for the full
      // answer.
      return {};
    }
    // Order and repeats of refs are kept: 12, 5, 12 with only 12 stamped gives 12, 12. Missing
    // clients and blank dates are left out alike.
    if (found && !clients.fieldGet("MYOBEXP").date().isBlank()) stamped.push_back(ref);
  }
  return stamped;
}

}  // namespace didodevo::reports
