// The re-print of the invoices of orders created on one day: e-mailed to
// the clients who take invoices by e-mail, and printed for every client,
// marking nothing.
#include <filesystem>

#include "didodevo/business/app_getters.h"
#include "didodevo/reports/windows/invoice_turn.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/reports/windows/invoice_print.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/document_store.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {
namespace {

using runtime::Value;

std::string Trimmed(xbase::DataServer& t, const char* column) { return runtime::AllTrim(t.fieldGet(column).text()); }

// The records of the client's orders created on day, remakes left out; a
// walk that failed leaves why in unread (else it is emptied).
std::vector<std::uint32_t> CreatedOn(INVOICE& order, double client, runtime::Date day, std::string* unread) {
  std::vector<std::uint32_t> recs;
  if (!order.setOrder("ICLIREFD") || !order.seek(Value(runtime::Str(client, 6)), true)) {
    *unread = pel3dll::WalkFailureText(order);
    return recs;
  }
  for (; !order.eof() && Num(order, "CLIENTREF") == client; order.skip()) {
    if (order.fieldGet("INVDATE").date() != day || Num(order, "NCRREF") != 0) continue;
    recs.push_back(order.recNo());
  }
  *unread = pel3dll::WalkFailureText(order);
  return recs;
}

}  // namespace

int InvoicePrinter::PRINTBULKBYCREATION(int kind, bool oneJob, int filesPerEmail, const RunProgress& progress) {
  reprint = true;
  emailList.clear();
  listedForEmail_.clear();
  notMade_.clear();
  emailed = {};
  const InvoiceTurn turn(progress);
  if (!turn.held()) return 0;
  const RunHold run(*this);
  COMPANYPARENT client;
  INVOICE order;
  if (!RunTablesOpen(client)) return 0;
  if (!client.setOrder("CLNAME")) return 0;
  unread_.clear();
  if (kind == kEmailPdf || kind == kPdfOnly) {
    for (client.goTop(); !client.eof(); client.skip()) {
      if (progress && !progress(client.fieldGet("SEARCHNAME").text() + "Email -  Run")) break;
      const std::string how = Trimmed(client, "FAXEMAIL");
      if (how != "1" && how != "2") continue;
      // The folder of this client dated today.
      std::string folder = pel3dll::SetTempPath();
      if (DOCSTOREON()) {
        const std::string dated = peldll::ClientDocumentDatePathGet(
            Trimmed(client, "SEARCHNAME"), static_cast<long>(Num(client, "CLIENTREF")), runtime::Date::Today());
        if (!dated.empty()) folder = dated;
      }
      const std::uint32_t clientRec = client.recNo();
      const std::vector<std::uint32_t> created = CreatedOn(order, Num(client, "CLIENTREF"), processDate, &unread_);
      if (!unread_.empty()) break;
      for (std::uint32_t rec : created) {
        if (!order.goTo(rec)) continue;
        std::string address = Trimmed(order, "DELCOM");
        if (address.empty()) address = Trimmed(client, "EMAIL");
        if (kind != kEmailPdf || address.empty()) continue;
        const std::string pdf = folder + "Inv" + runtime::NTrim(Num(order, "ORDER")) + ".pdf";
        if (EMAILFILECREATE(order, client, pdf, kind).empty()) continue;
        emailList.push_back({pdf, address, Num(order, "CLIENTREF"), Num(order, "ORDER"), false});
        (void)client.goTo(clientRec);
      }
    }
    if (unread_.empty()) unread_ = pel3dll::WalkFailureText(client);
    if (!unread_.empty()) {
      // The orders past a walk that failed are not known: nothing is
      // printed or sent.
      pel2dll::WarningMessage("Invoice Run Stopped - " + unread_);
      emailList.clear();
      return 0;
    }
  }
  InvoiceTablesPtr job;
  jobRefused_ = false;
  if (oneJob) job = OpenInvoiceTables();
  int printed = 0;
  runtime::Array lastHeads = GETEMAILHEADER(DELIVERYCHARGELABEL());
  for (client.goTop(); !client.eof(); client.skip()) {
    if (progress && !progress(client.fieldGet("SEARCHNAME").text() + " - Print Run")) break;
    const std::uint32_t clientRec = client.recNo();
    const std::vector<std::uint32_t> created = CreatedOn(order, Num(client, "CLIENTREF"), processDate, &unread_);
    if (!unread_.empty()) break;
    for (std::uint32_t rec : created) {
      if (!order.goTo(rec)) continue;
      lastHeads = Headings(order);
      (void)PRINTINVOICE(order, client, processDate, false, false, false, job.get());
      (void)order.goTo(rec);
      (void)client.goTo(clientRec);
      if (!Whole(order)) {
        // A job missing a document prints none of it.
        if (job) jobRefused_ = true;
        continue;
      }
      // One that did not come out is told by the send, and not counted.
      if (!job && send && !send(layout, kind >= 3 ? kPrint : kind, Headings(order), std::string(), true)) continue;
      ++printed;
    }
  }
  if (unread_.empty()) unread_ = pel3dll::WalkFailureText(client);
  if (!unread_.empty()) {
    // The orders past a walk that failed are not known: a job missing them
    // prints none of it.
    pel2dll::WarningMessage("Invoice Run Stopped - " + unread_);
    jobRefused_ = true;
  }
  if (job) {
    job.reset();
    if (printed > 0 &&
        (jobRefused_ || (send && !send(layout, kind >= 3 ? kPrint : kind, lastHeads, std::string(), true))))
      printed = 0;  // the job did not come out: none of it printed
  }
  (void)EMAILSEND(filesPerEmail, progress);
  return printed;
}

}  // namespace didodevo::reports
