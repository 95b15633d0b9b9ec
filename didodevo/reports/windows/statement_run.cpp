/*
 * Makes clients' statements and prints, previews or emails them. ProcessOne and ProcessRange find
 * the clients and hand each to PRINTSTATEMENT, which assembles the lines, writes them to the
 * statement table, sends the layout and, for email, passes the PDF to the mailer. The send and
 * mailer steps are replaceable functions, with defaults built here. Results come back in outcome,
 * the count returned and notEmailed, which the last two methods' callers read after the run.
 */
#include "didodevo/reports/windows/statement_run.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/business/windows/glass_senders.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "didodevo/data/reports/repstate.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/app/shell_window.h"
#include "peldll/reports/report_turn.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {
namespace {

using runtime::Date;
using runtime::Value;

constexpr const char* kLayout = "repstate.rpt";

std::string Trimmed(xbase::DataServer& t, const char* column) { return runtime::Trim(t.fieldGet(column).text()); }

}  // namespace

StatementSend DefaultStatementSend(const std::string& title) {
  return [title](const std::string& layout, int kind, const runtime::Array& heads, const std::string& pdf) {
    return peldll::AEmailgoprint({Value(title)}, 1, layout, kind, heads, pdf, 1, false);
  };
}

// The mailer returns only true or false, so the reason for a failure travels through the shared
// string. Sharing ownership keeps the string alive for as long as either the mailer or the run
// needs it; a null pointer simply drops the reason.
InvoiceMailer DefaultStatementMailer(std::shared_ptr<std::string> why) {
  return [why](const runtime::Array& params, MailWay) {
    EMAILSENDGLASSSTATEMENT mail(peldll::MainShell(), 0, nullptr, params);
    const bool sent = mail.SendNoWindow();
    if (why) *why = mail.cFailure;
    return sent;
  };
}

// The mailer copies the mailFailure pointer while being built. Members are built in the order the
// class declares them, so mailFailure has to be declared before mailer.
StatementRun::StatementRun()
    : send(DefaultStatementSend("Statement(s) Print")),
      mailFailure(std::make_shared<std::string>()),
      mailer(DefaultStatementMailer(mailFailure)) {
  options.date = Date::Today();
}

std::string NotEmailedText(const std::vector<NotEmailed>& clients) {
  std::string text = "Failed To Email Statement(s) To " + std::to_string(clients.size()) + " Client(s):";
  for (const NotEmailed& c : clients)
    text += "\r\n" + c.client + " (" + c.email + ") - " + (c.why.empty() ? std::string("Not Sent") : c.why);
  return text;
}

StatementOutcome StatementRun::PRINTSTATEMENT(CLIENT& client, int kind) {
  const double ref = Num(client, "CLIENTREF");
  if (processing) processing(Trimmed(client, "SEARCHNAME"));
  const std::string email = runtime::AllTrim(client.fieldGet("EMAIL").text());
  // An email run falls back to paper for a client who cannot be emailed: effective becomes kPrint,
  // the statement counts as printed and the result is kMade, with no entry in notEmailed.
  const int effective =
      kind == kEmailPdf && !CanEmailStatement(client.fieldGet("FAXEMAIL").text(), email) ? kPrint : kind;
  const ClientStatement statement = AssembleStatement(ref, options);
  // Leaves before the turn is taken or the table is written, so a client with nothing to list
  // costs no print.
  if (statement.lines.empty()) return StatementOutcome::kNoLines;
  // The lines and their print take the statement table's turn; a run holds
  // it for all its statements.
  const peldll::ReportPrint print;
  if (!peldll::TakeReportTurn(std::string(REPSTATEFILE::Description().file))) return StatementOutcome::kTurnRefused;
  if (const xbase::Status written = WriteStatementLines(statement.lines); !written.ok()) {
    pel2dll::WarningMessage(kStatementNotWrittenText + written.message());
    return StatementOutcome::kNotWritten;
  }
  const std::string pdf = kind == kEmailPdf ? StatementPdfName(pel3dll::SetTempPath(), ref, options.date) : "";
  // The send has to come before the mailer, because the message attaches the file named by pdf. An
  // empty send function skips this step and goes on as if it had worked.
  if (send && !send(kLayout, effective, StatementHeadings(client, options.date, statement.ageing, notes), pdf))
    return StatementOutcome::kNotPrinted;
  if (effective != kEmailPdf || email.empty()) {
    ++printed;
    return StatementOutcome::kMade;
  }
  const std::string day = runtime::DTOC(options.date);
  const runtime::Array params{
      Value(runtime::Array{Value(pdf)}),
      Value("Please See Attached Statement For:" + day + "."),
      Value("Statement:" + day),
      Value(runtime::Array{Value(email)}),
      Value(peldll::LicenceName()),
      Value(GETEMAILACCOUNT()),
      Value(runtime::Array{Value(runtime::Array{Value("Statement:" + day + " emailed."), Value(ref), Value(0.0)})}),
      Value(runtime::Array{})};
  // Sent only when the mailer says so; the history says "Failed To Email".
  if (mailFailure) mailFailure->clear();
  // The reason was cleared just above, so a mailer that gives none cannot pass on the previous
  // client's reason; NotEmailedText then shows "Not Sent".
  if (!mailer || !mailer(params, MailWay::kSilent)) {
    notEmailed.push_back({ref, Trimmed(client, "SEARCHNAME"), email, mailFailure ? *mailFailure : std::string()});
    return StatementOutcome::kNotEmailed;
  }
  ++emailed;
  return StatementOutcome::kMade;
}

int StatementRun::ProcessOne(double clientRef, int kind) {
  outcome = StatementOutcome::kNoLines;
  notEmailed.clear();
  CLIENT client;
  // A client not on file returns 0 with outcome still kNoLines, the same as a client with no
  // lines.
  if (!client.setOrder("CLREF") || !client.seek(Value(clientRef))) return 0;
  outcome = PRINTSTATEMENT(client, kind);
  return outcome == StatementOutcome::kMade ? 1 : 0;
}

int StatementRun::ProcessRange(const std::string& endClient, int kind) {
  outcome = StatementOutcome::kNoLines;
  notEmailed.clear();
  const peldll::ReportPrint print;
  // Taken once for the whole range, before any client is read; a refusal ends the run with no
  // statement made.
  if (!peldll::TakeReportTurn(std::string(REPSTATEFILE::Description().file))) {
    outcome = StatementOutcome::kTurnRefused;
    return 0;
  }
  const std::string end = runtime::Upper(runtime::Trim(endClient));
  CLIENT client;
  if (!client.setOrder("CLNAME")) return 0;
  int made = 0;
  for (client.goTop(); !client.eof(); client.skip()) {
    // Only as many leading characters as the end text has take part.
    const std::string name = runtime::Upper(client.fieldGet("SEARCHNAME").text()).substr(0, end.size());
    // Comparing only the leading characters makes the end inclusive. With the end "SMI", "SMITH"
    // is cut to "SMI" and is kept, while "SMO" is greater and stops the walk. An empty end stops
    // nothing, so the range runs to the last client.
    if (!end.empty() && name > end) break;
    const std::uint32_t rec = client.recNo();
    const StatementOutcome one = PRINTSTATEMENT(client, kind);
    // A made statement sets outcome to kMade, and a later email failure does not change that. If
    // one client is made and the next is not emailed, the result is 1 and kMade, with the second
    // in notEmailed. A harder failure replaces outcome even after successes: three made and then
    // kNotWritten gives 3 and kNotWritten.
    if (one == StatementOutcome::kMade) {
      ++made;
      outcome = one;
    } else if (one == StatementOutcome::kNotEmailed) {
      // One client's address or message refused: the others still go.
      if (made == 0) outcome = one;
    } else if (one != StatementOutcome::kNoLines) {
      outcome = one;  // a full disk or a refused print fails every client after it too
      break;
    }
    (void)client.goTo(rec);
  }
  return made;
}

}  // namespace didodevo::reports
