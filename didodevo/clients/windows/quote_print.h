#pragma once
// The quote's print: the quote the header stands on and the lines its item
// list shows (in the list's order, so hidden components are left out)
// written into the document tables (OECUT header, OEITEM lines, OENOTES
// notes, OESERV services) and handed to a layout through the printing path:
// "repquote" (the quote, previewed), "repquotea" (the approval form) and
// "repqjobt" (the site job ticket), both printed, and the quote's PDF for
// e-mail. A stock product marked to consolidate prints as one line with
// the amounts of the lines after it up to the next made-up item (or the
// next consolidating product); those lines print without amounts.
#include <functional>
#include <string>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo::clients {

struct QuoteLayout {
  const char* layout;
  const char* title;
  int mode;  // 1 preview, 2 print, 3 a PDF file only
};
inline constexpr QuoteLayout kQuotePrint{"repquote", "Quote", 1};
inline constexpr QuoteLayout kQuoteApproval{"repquotea", "Quote Approval", 2};
inline constexpr QuoteLayout kQuoteSite{"repqjobt", "Quote Job Ticket (Site Instructions)", 2};
inline constexpr QuoteLayout kQuoteEmail{"repquote", "Quote", 3};

inline constexpr const char* kNoQuoteEmailText = "Email Address In Quote Details Not Specified - Cannot Send";
// Told when the quote's PDF could not be made: nothing is e-mailed.
inline std::string QuoteNotMadeText(const std::string& number) {
  return "Failed To Email Quote No:" + number + " - Its PDF Could Not Be Made";
}

// Where a quote goes: layout, title, mode, the heading values, the PDF
// file name and whether a PDF copy is filed. True when it went out.
using QuoteSend =
    std::function<bool(const QuoteLayout& layout, const runtime::Array& heads, const std::string& pdf, bool filePdf)>;
// The system's printing path (AEmailgoprint).
QuoteSend DefaultQuoteSend();

// Fills the document tables (each emptied when it opens) with the quote
// as stored (the one quote stands on, read again), its client and the
// lines of items from its first row to its end, header and lines read
// together under the quote's lock. The number of lines; -1, nothing
// filled, when the quote is held elsewhere or gone (told). gross, when
// given, gets the stored quote's gross total.
int FillQuotePrint(didodevo::QINVOICE& quote, didodevo::CLIENTLOOKUP& client, xbase::DataServer& items,
                   double* gross = nullptr);

// What a print of the quote came to.
struct QuotePrinted {
  // "Quote" and the number, in the client's document folder for today when
  // document storage is on, else in the temporary folder. Empty, nothing
  // filled or sent, when another workstation keeps the turn or the quote
  // (told).
  std::string pdf;
  // The print went out; for a layout that only writes the PDF, this render
  // wrote the file, which only then replaces an earlier one of that name.
  bool made = false;
  // The gross total of the quote printed, as stored.
  double gross = 0;
};

// PRINTQUOTEBASE: fills the tables and sends them, in the report folder's
// turn of the document tables.
QuotePrinted PrintQuote(didodevo::QINVOICE& quote, didodevo::CLIENTLOOKUP& client, xbase::DataServer& items,
                        const QuoteLayout& layout, const QuoteSend& send, runtime::Date today = {});

}  // namespace didodevo::clients
