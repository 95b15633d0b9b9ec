/*
 * Lists payments in a date range as report rows with totals by type, and later marks the listed
 * ones as posted. RunBankingSheet only reads: it hands back the record numbers of the unposted
 * payments it listed. PostBankingSheet takes those numbers after the sheet has gone out and looks
 * at each record again under a lock, since time has passed between the two. The cells of a row are
 * pushed in the column order of BankingSheetShape, so a change to one needs the same change to the
 * other.
 */
#include "didodevo/reports/banking_sheet_run.h"

#include <map>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

}  // namespace

const peldll::ReportStructure& BankingSheetShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("PAYDATE", 'D', 8, 0, "Date").Width(84).DrillDown("CDCACCOUNT"),
      ReportColumn("CLIENT", 'C', 40, 0, "Client").Width(220).DrillDown("CDCACCOUNT"),
      ReportColumn("DESCRIPT", 'C', 25, 0, "Description").Width(160).DrillDown("CDCACCOUNT"),
      ReportColumn("AMOUNT", 'N', 12, 2, "Amount $").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("TYPE", 'C', 15, 0, "Type").Width(110).DrillDown("CDCACCOUNT"),
      ReportColumn("CLIENTREF", 'N', 6, 0, "Ref").Closed().Total(0).DrillDown("CDCACCOUNT"),
  };
  return shape;
}

std::string TypeName(const runtime::Array& typeNames, int number) {
  for (const Value& pair : typeNames) {
    // An entry that is no array or has fewer than two elements is passed over, so a damaged code
    // table costs a name and not the run.
    if (pair.isArray() && pair.array().size() >= 2 && pair.array()[1].number() == number) {
      return runtime::Trim(pair.array()[0].text());
    }
  }
  return "";
}

peldll::ReportRows RunBankingSheet(const BankingCriteria& c, const runtime::Array& typeNames, TypeTotals& totals,
                                   const peldll::RunProgress& progress, std::vector<uint32_t>* listed) {
  peldll::ReportRows out;
  totals.fill(0);
  PAYMENT payments;
  CLIENTLOOKUP clients;
  if (!payments.isOpen() || !payments.setOrder("PDATE")) return out;
  // The client table is optional: without it the payments are still listed, under the name "n/a".
  const bool clientsOpen = clients.isOpen() && clients.setOrder("CLREF");
  if (!c.first.isBlank()) (void)payments.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
  if (!c.last.isBlank()) (void)payments.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
  std::map<double, Value> names;  // the clients met so far
  const unsigned count = payments.keyCount();
  unsigned counted = 0;
  for (bool more = payments.goTop(); more && !payments.eof(); more = payments.skip(1)) {
    int type = static_cast<int>(Num(payments, "PTYPE"));
    // The filter sees the stored number, before it is folded to 9 below. A payment of type 12 is
    // chosen by 12 in the list, not by 9, yet is then named and totalled as type 9.
    if (!peldll::IsInList(Value(static_cast<double>(type)), c.types)) continue;
    const bool posted = !payments.fieldGet("POSTED").date().isBlank();
    const double amount = Num(payments, "AMOUNT");
    if ((posted && !c.previouslyPrinted) || amount == 0) continue;
    if (progress && !progress(++counted, count)) {
      out.aborted = true;
      break;
    }
    if (type < 1 || type > 9) type = 9;
    const double ref = Num(payments, "CLIENTREF");
    // Each client is looked up once per run, and a failed lookup is kept as "n/a" too.
    auto name = names.find(ref);
    if (name == names.end()) {
      std::string text = "n/a";
      if (clientsOpen && clients.seek(Value(ref)) && !clients.eof()) text = Trimmed(clients, "SEARCHNAME");
      name = names.emplace(ref, Value(runtime::Left(text, 40))).first;
    }
    out.rows.push_back({payments.fieldGet("PAYDATE"), name->second, TrimmedText(payments, "DESCRIPT", 25),
                        Value(amount), Value(runtime::Left(TypeName(typeNames, type), 15)), Value(ref)});
    // type is 1 to 9 by now, so the index is 0 to 8: type 3 adds to totals[2].
    totals[type - 1] += amount;
    if (!posted && listed != nullptr) listed->push_back(payments.recNo());
  }
  return out;
}

int PostBankingSheet(const std::vector<uint32_t>& listed, runtime::Date today) {
  if (today.isBlank()) today = runtime::Date::Today();
  PAYMENT payments;
  int stamped = 0;
  for (const uint32_t rec : listed) {
    if (!payments.goTo(rec) || payments.eof()) continue;
    // Held elsewhere: told, and left unposted for the next sheet.
    pel2dll::RecordEdit edit(payments, pel2dll::EditMode::kLock);
    if (!edit) continue;
    // Decided on the held record: another sheet may have posted it since.
    if (!payments.fieldGet("POSTED").date().isBlank()) {
      edit.abandon();
      continue;
    }
    // Counts only a stamp that was both put and committed, so the result can be lower than the
    // number of records passed in.
    if (edit.put("POSTED", Value(today)) && edit.commit()) ++stamped;
  }
  return stamped;
}

bool BankingSheetWentOut(int mode) { return mode >= 2 && mode <= 9; }

}  // namespace didodevo::reports
