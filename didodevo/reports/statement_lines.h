#pragma once
// What one client's statement holds as at the statement date: its open
// invoices oldest first, each followed by the payments allocated to it up
// to that date, the open amounts aged by calendar month, and the headings
// and work table lines the layout "repstate" prints. Only reads the
// business tables; no window.
#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "platform/xbase/status.h"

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

// For a head office (a client other clients name as PARENT), the line that
// says its statement lists its own invoices while its account balance also
// holds those of its branches, named; empty for any other client.
std::string GroupStatementNote(double clientRef);

// The 22 heading values of the layout ("head1" to "head22") for the client
// on which the table stands; a head office's notes (head20) begin with its
// GroupStatementNote, also when it takes no notes.
runtime::Array StatementHeadings(CLIENT& client, runtime::Date date, const StatementAgeing& ageing,
                                 const std::string& notes);

// Empties REPSTATEFILE and writes the lines into it. Otherwise why not, in
// words that name the table's file: it could not be opened (or made), or a
// line could not be written.
xbase::Status WriteStatementLines(const std::vector<StatementLine>& lines);

}  // namespace didodevo::reports
