#pragma once
// The statement run of REPSTATEMENT: which clients get a statement and how
// one goes out: previewed, printed, or as a PDF e-mailed to the client (what
// it holds is assembled by statement_lines.h). A client the statement cannot
// be e-mailed to gets it printed. The run only reads the business tables;
// the lines go through the work table REPSTATEFILE, one client at a time, to
// the layout "repstate".
#include <functional>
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
// PDF name (empty unless e-mailing).
using StatementSend =
    std::function<void(const std::string& layout, int kind, const runtime::Array& heads, const std::string& pdf)>;
// The printing path of the system (AEmailgoprint under the title).
StatementSend DefaultStatementSend(const std::string& title);
// The statement sender (EMAILSENDGLASSSTATEMENT), sent without a window.
InvoiceMailer DefaultStatementMailer();

class StatementRun {
 public:
  StatementRun();

  StatementOptions options;
  // The notes text of the run (the ticked notes joined); left off for a
  // client that takes no statement messages.
  std::string notes;
  StatementSend send;
  InvoiceMailer mailer;
  // Told the search name of each client as its statement is made.
  std::function<void(const std::string&)> processing;

  // One client's statement in the kind (1 preview, 2 print, 3 e-mail); the
  // table stands on the client. False when there was nothing to list.
  bool PRINTSTATEMENT(CLIENT& client, int kind);
  // The client of that reference; nothing when there is none.
  int ProcessOne(double clientRef, int kind);
  // Every client in search-name order up to those whose names begin with
  // the end text (all when it is empty). The number of statements made.
  int ProcessRange(const std::string& endClient, int kind);

  // What the last e-mailed statement was sent with (for the tests).
  int emailed = 0;
  int printed = 0;
};

}  // namespace didodevo::reports
