#pragma once
// The statement run of REPSTATEMENT: which clients get a statement and how
// one goes out: previewed, printed, or as a PDF e-mailed to the client (what
// it holds is assembled by statement_lines.h). A client the statement cannot
// be e-mailed to gets it printed. The run only reads the business tables;
// the lines go through the work table REPSTATEFILE, one client at a time, to
// the layout "repstate".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/reports/windows/invoice_print.h"
#include "didodevo/reports/statement_lines.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo {
class CLIENT;
}

namespace didodevo::reports {

// Where a statement goes: the layout, the output kind, the headings and the
// PDF name (empty unless e-mailing). True when it went out; false once the
// user was told why not.
using StatementSend =
    std::function<bool(const std::string& layout, int kind, const runtime::Array& heads, const std::string& pdf)>;
// The printing path of the system (AEmailgoprint under the title).
StatementSend DefaultStatementSend(const std::string& title);
// The statement sender (EMAILSENDGLASSSTATEMENT), sent without a window;
// why (when given) is left holding the reason a send failed.
InvoiceMailer DefaultStatementMailer(std::shared_ptr<std::string> why = {});

// How a client's statement went; each failure is told where it happens.
enum class StatementOutcome {
  kMade,         // previewed, printed or e-mailed
  kNoLines,      // nothing to list: the client owes nothing at the date
  kTurnRefused,  // another workstation prints statements (told by the turn)
  kNotWritten,   // the work table could not be made or filled (told here)
  kNotPrinted,   // the printing path could not put it out (told by it)
  kNotEmailed,   // the mailer did not send it (kept in notEmailed, told after the run)
};

// A client whose statement the mailer did not send, and why.
struct NotEmailed {
  double clientRef = 0;
  std::string client;  // the search name
  std::string email;
  std::string why;  // the server's reply, a refused message or attachment; empty when unknown
};
// What the user is told of the statements that did not go: every client
// named, with the address and the reason.
std::string NotEmailedText(const std::vector<NotEmailed>& clients);

// What a statement whose lines could not be written says, before the file
// and the reason.
inline constexpr char kStatementNotWrittenText[] = "Statement Not Printed - ";

class StatementRun {
 public:
  StatementRun();

  StatementOptions options;
  // The notes text of the run (the ticked notes joined); left off for a
  // client that takes no statement messages.
  std::string notes;
  StatementSend send;
  // The default mailer leaves the reason a send failed here.
  std::shared_ptr<std::string> mailFailure;
  InvoiceMailer mailer;
  // Told the search name of each client as its statement is made.
  std::function<void(const std::string&)> processing;

  // One client's statement in the kind (1 preview, 2 print, 3 e-mail); the
  // table stands on the client.
  StatementOutcome PRINTSTATEMENT(CLIENT& client, int kind);
  // The client of that reference; nothing when there is none.
  int ProcessOne(double clientRef, int kind);
  // Every client in search-name order up to those whose names begin with
  // the end text (all when it is empty). The number of statements made; a
  // statement that fails (other than for having nothing to list) ends the
  // run there.
  int ProcessRange(const std::string& endClient, int kind);
  // How the last ProcessOne or ProcessRange ended: the failure that stopped
  // it, else kMade when it made a statement, else kNotEmailed when one was
  // not sent, else kNoLines. A statement not e-mailed stops no run.
  StatementOutcome outcome = StatementOutcome::kNoLines;
  // The statements of the last run the mailer did not send, in run order.
  std::vector<NotEmailed> notEmailed;

  // The statements e-mailed (the mailer said sent) and printed so far.
  int emailed = 0;
  int printed = 0;
};

}  // namespace didodevo::reports
