#pragma once
// The statement run of REPSTATEMENT: which clients get a statement, what
// one client's statement holds as at the statement date (its open
// invoices oldest first, each followed by the payments allocated to it up
// to that date, the open amounts aged by calendar month) and how it goes
// out: previewed, printed, or as a PDF e-mailed to the client. A client the
// statement cannot be e-mailed to gets it printed. The run only reads the
// business tables; the lines go through the work table REPSTATEFILE, one
// client at a time, to the layout "repstate".
#include <functional>
#include <string>
#include <vector>

#include "didodevo/reports/invoice_print.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo {
class CLIENT;
}

namespace didodevo::reports {

// One line of a statement: an invoice line (printedi set, cost its gross
// amount) or a payment line (deldate the payment's date, credit the
// allocation negated). balance is set on the last line of each invoice.
struct StatementLine {
  double order = 0;
  runtime::Date printedi;
  double cost = 0;
  std::string custordno;
  double credit = 0;
  runtime::Date deldate;
  std::string paytype;
  double balance = 0;
};

// The open amounts by age: three months and older, two, one, current.
struct StatementAgeing {
  double older = 0;
  double two = 0;
  double one = 0;
  double current = 0;
  double total() const { return older + two + one + current; }
};

struct ClientStatement {
  std::vector<StatementLine> lines;
  StatementAgeing ageing;
};

struct StatementOptions {
  runtime::Date date;
  bool zeroNonCurrent = false;  // "Print Invoices With Balance = $0.00 - (Non Current)"
  bool zeroCurrent = false;     // "Print Invoices With Balance = $0.00 - (Current Month)"
};

// Calendar months between the invoice date and the statement date (an
// invoice of 31 March is one month old on 1 April).
int StatementAge(runtime::Date invoiced, runtime::Date statement);

// The statement of the client (by reference) as at the options' date. An
// invoice counts when it has no NCR reference, is not locked as completed,
// was invoiced on or before the date and has item rows; a payment counts
// when its allocation row names it and it is dated on or before the date
// (a payment that cannot be found counts, with an empty date and type).
ClientStatement AssembleStatement(double clientRef, const StatementOptions& options);

// True when the client takes statements by e-mail: FAXEMAIL "1" or "2" and
// an e-mail address.
bool CanEmailStatement(const std::string& faxEmail, const std::string& email);

// "S<ref>D<yyyymmdd>.pdf" in the folder.
std::string StatementPdfName(const std::string& folder, double clientRef, runtime::Date date);

// The 22 heading values of the layout ("head1" to "head22") for the client
// on which the table stands.
runtime::Array StatementHeadings(CLIENT& client, runtime::Date date, const StatementAgeing& ageing,
                                 const std::string& notes);

// Empties REPSTATEFILE and writes the lines into it; false when the table
// cannot be opened.
bool WriteStatementLines(const std::vector<StatementLine>& lines);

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
