// The quotes list.
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_actions.h"
#include "didodevo/web/cgi/portal_list.h"
#include "didodevo/web/cgi/portal_text.h"

namespace didodevo::web {

namespace {
using pelweb::HtmlColumn;

// Shows the session client's quotes, 20 to a page. The three actions differ only in the direction
// they hand to SENDQUOTEPAGE: 0, -1 or 1. That method positions a client-bound list from
// NQUOTEPOS, stores the new place there and writes title, headings and rows as separate tables.
template <int direction>
void QuoteList(PELHTTPGLASS& p) {
  p.SENDQUOTEPAGE(direction);
}
}  // namespace

void PELHTTPGLASS::SENDQUOTEPAGE(int direction) {
  QINVOICE quotes;
  ClientList list(quotes, "QOCLIREF", true, NCLIENTREF);
  if (!list.ok()) {
    Fail("Quotes Not Available - Please Try Again Later", "Portal: quotes not opened - " + quotes.status().message());
    return;
  }
  list.Position(direction, static_cast<uint32_t>(NQUOTEPOS), 20);
  // Must come after Position and before the loop: it keeps the record the page starts on, and the
  // loop moves past it. 0 means there is nothing to show.
  NQUOTEPOS = quotes.eof() ? 0 : quotes.recNo();
  ALINES = {pelweb::HtmlHeading("Quotes", "C", true, 1, "pelheading1")};
  AddTable(1, 1, 1);
  ALINES = {pelweb::HtmlLine(
      "L",
      {HtmlColumn("View", Head("C", 50)), HtmlColumn("Reference", Head("R", 80)), HtmlColumn("Invoice", Head("R", 80)),
       HtmlColumn("Placed", Head("C", 80)), HtmlColumn("Your Reference", Head("L", 260)),
       HtmlColumn("Amount", Head("R", 120)), HtmlColumn("Scheduled", Head("C", 80))},
      "pelheading2")};
  AddTable(1, 1, 1);
  // A client with fewer quotes left gets a shorter page, and one with none gets the headings over
  // no rows.
  for (int line = 0; line < 20 && list.Within(); ++line) {
    // The pick cell is given the record number, not the QORDER shown beside it.
    ALINES.push_back(pelweb::HtmlLine(
        "L",
        {PickCell(Number(quotes.recNo()), 50), HtmlColumn(Number(quotes.fieldGet("QORDER").number()), Cell("R", 80)),
         HtmlColumn(Number(quotes.fieldGet("ORDER").number()), Cell("R", 80)),
         HtmlColumn(DateText(quotes.fieldGet("QDATE").date()), Cell("C", 80)),
         HtmlColumn(quotes.fieldGet("CUSTORDNO").text(), Cell("L", 260)),
         HtmlColumn(Money(quotes.fieldGet("COST").number()), Cell("R", 120)),
         HtmlColumn(DateText(quotes.fieldGet("TOBEDEL").date()), Cell("C", 80))},
        Stripe(line)));
    (void)quotes.skip(1);
  }
  AddTable(1, 1, 0);
}

PORTAL_ACTION(70, "G095", QuoteList<0>, 0, 0x20, 0x7000);
PORTAL_ACTION(290, "G109", QuoteList<-1>, 0, 0x20, 0x7000);
PORTAL_ACTION(300, "G110", QuoteList<1>, 0, 0x20, 0x7000);

}  // namespace didodevo::web
