/*
 * Builds client card rows for a comma separated export and runs them from the EXPORTCLIENTS
 * window. ProcessButton reads the two check boxes into the criteria and hands the inherited Run
 * the column shape with a callback into RunClientCards. That walk filters clients by limit and
 * earlier export date, appends a row and then stamps the client, so a run writes to the table as
 * well as reading it. Shape and rows are tied by position alone.
 */
#include "didodevo/reports/client_export.h"

#include <cstdio>

#include "didodevo/data/clients/client.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {
using peldll::ReportColumn;
using runtime::Value;

ReportColumn Card(const char* name, const char* heading, bool hidden = false, int width = 40) {
  return ReportColumn(name, 'C', width, 0, heading).Closed(hidden);
}

// The value as the card file holds it: trimmed, no comma, within its column.
Value Field(const std::string& text, int width = 40) {
  // Trimming comes first and each comma gives one space, so " Smith, John " becomes "Smith  John"
  // with two spaces inside. The cut to width comes last and drops the tail silently.
  return Value(runtime::Left(runtime::StrTran(runtime::AllTrim(text), ",", " "), width));
}
std::string Column(xbase::DataServer& s, const char* column) {
  // A value that is not text gives an empty string, which is why numeric columns such as POSTCODE
  // go through NumberText.
  const Value v = s.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}
std::string NumberText(xbase::DataServer& s, const char* column) { return runtime::NTrim(s.fieldGet(column).number()); }
}  // namespace

std::string DATEYMD(runtime::Date date) {
  // Month and day are padded to two digits so that names sort by date: year 2024, month 3, day 7
  // gives "2024-03-07", 10 characters in a buffer of 16.
  char text[16];
  std::snprintf(text, sizeof text, "%d-%02d-%02d", date.year(), date.month(), date.day());
  return text;
}

const peldll::ReportStructure& ClientCardShape() {
  // Built on the first call and shared afterwards. A column added, dropped or moved here needs the
  // same change in the push_back list of RunClientCards.
  static const peldll::ReportStructure shape = {
      Card("Clientname", "Co./Last Name"),
      Card("firstname", "First Name", true),
      Card("Clientref", "Card Id", false, 8),
      Card("CardStatus", "Card Status"),
      Card("AddrLine1", "Addr 1 - Line 1"),
      Card("AddrLine2", "Addr 1 - Line 2"),
      Card("AddrLine3", "Addr 1 - Line 3", true),
      Card("AddrLine4", "Addr 1 - Line 4", true),
      Card("AddrCity", "Addr 1 - City"),
      Card("AddrState", "Addr 1 - State", true),
      Card("AddrPostcode", "Addr 1 - Postcode"),
      Card("AddrCountry", "Addr 1 - Country"),
      Card("Phone1", "Addr 1 - Phone No. 1"),
      Card("Phone2", "Addr 1 - Phone No. 2", true),
      Card("Phone3", "Addr 1 - Phone No. 3", true),
      Card("Fax", "Addr 1 - Fax No.", true),
      Card("Email", "Addr 1 - Email"),
      Card("www", "Addr 1 - WWW", true),
      Card("Contact", "Addr 1 - Contact Name", true),
      Card("Salutation", "Addr 1 - Salutation", true),
      Card("Notes", "Notes", true),
      Card("TaxCode", "Tax Code"),
      // Numeric in the file: a closed account's -1 is a number, not text a
      // spreadsheet would take for a formula.
      ReportColumn("Limit", 'N', 8, 0, "Credit Limit").Total(0),
      Card("TaxId", "Tax Id No.", true),
      Card("PayMethod", "Payment Method", true),
      Card("NameCard", "Name On Card", true),
      Card("CardNumber", "Card Number", true),
      Card("BSB", "BSB", true),
      Card("AccountNo", "Account Number", true),
      Card("AccountName", "Account Name", true),
      Card("ABN", "A.B.N.", true),
      Card("abnbranch", "A.B.N. Branch", true),
      Card("Account", "Account", true),
      Card("Comment", "Comment", true),
      Card("recordid", "Record Id"),
      Card("terms", "Custom List 2", false, 10),
  };
  return shape;
}

peldll::ReportRows RunClientCards(const ClientExportCriteria& criteria, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  COMPANYPARENT clients;
  if (!clients.isOpen() || !clients.setOrder("CLNAME")) return out;
  const unsigned count = clients.keyCount();
  unsigned at = 0;
  int row = 0;
  for (bool more = clients.goTop(); more && !clients.eof(); more = clients.skip(1)) {
    // Asked before the filters, so the position also counts clients that are then skipped.
    // Stopping keeps the rows listed so far and the stamps already written.
    if (progress && !progress(++at, count)) {
      out.aborted = true;
      break;
    }
    const runtime::Value exported = clients.fieldGet("MYOBEXP");
    // A MYOBEXP that is blank or not a date counts as never exported.
    if (criteria.newOnly && exported.isDate() && !exported.date().isBlank()) continue;
    const double limit = clients.fieldGet("LIMIT").number();
    // Only a limit below 0 makes a client inactive: -1 is skipped here, 0 is listed as "Active".
    if (!criteria.includeInactive && limit < 0) continue;
    const Value none{std::string()};
    // none holds the place of a column left empty. The ABN loses its inner spaces, so "12 345 678
    // 901" gives "12345678901". The record id numbers the listed clients from 1; skipped ones do
    // not advance it.
    out.rows.push_back({
        Field(Column(clients, "SEARCHNAME")),
        none,
        Field(NumberText(clients, "CLIENTREF"), 8),
        Value(std::string(limit < 0 ? "Closed" : "Active")),
        Field(Column(clients, "STREET1")),
        Field(Column(clients, "STREET2")),
        none,
        none,
        Field(Column(clients, "SUBURB")),
        Field(Column(clients, "COUNTRY")),
        Field(NumberText(clients, "POSTCODE")),
        none,
        Field(Column(clients, "TELEPHONE1")),
        Field(Column(clients, "TELEPHONE2")),
        none,
        Field(Column(clients, "TELEX")),
        Field(Column(clients, "EMAIL")),
        none,
        Field(Column(clients, "CONTACT1")),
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
        Field(runtime::StrTran(Column(clients, "ABN"), " ")),
        none,
        none,
        none,
        Field(std::to_string(++row)),
        Field(clients.TermsText(), 10),
    });
    // Listed is exported: the stamp goes on now, whatever becomes of the row.
    pel2dll::RecordEdit stamp(clients, pel2dll::EditMode::kLock);
    // The commit runs only after both lock and put succeed. Otherwise the row stays listed with
    // the old MYOBEXP, so a client never stamped comes up again in the next new-only run.
    if (stamp && stamp.put("MYOBEXP", Value(criteria.stamp))) (void)stamp.commit(xbase::kNotifyRecordChange);
  }
  return out;
}

EXPORTCLIENTS::EXPORTCLIENTS(QObject* owner) : ReportCentre(owner) {
  setObjectName("EXPORTCLIENTS");
  setWindowTitle("Export Clients - CSV");
  SetCheckBox1("Include Inactive Clients");
  Box1(false);
  SetCheckBox2("Export New Clients Only");
  Box2(true);
  lExportHeading = true;
  // Only the CSV file is the point here until a run has listed the clients.
  oPreviewButton->hide();
  oPrintButton->hide();
  oExportButton->hide();
  // The name is fixed when the window opens, while ProcessButton takes the stamp date at each run;
  // a window left open past midnight has the two differ by a day.
  cExportName = "CorvanClients-" + DATEYMD(runtime::Date::Today()) + ".txt";
}

void EXPORTCLIENTS::ProcessButton() {
  const ClientExportCriteria criteria{Box1(), Box2(), runtime::Date::Today()};
  SetForProcess(true);
  // The callback holds criteria by reference, so it is valid only until this method returns.
  Run(ClientCardShape(), [&](const peldll::RunProgress& progress) { return RunClientCards(criteria, progress); });
  SELECTAll();
}

}  // namespace didodevo::reports
