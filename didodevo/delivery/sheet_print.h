#pragma once
// Printing a running sheet: the delivery charges and invoice e-mail marks
// of its orders, tagging them delivered, the report work table REPRUN and
// the print of "reprun.rpt" (the sheet) or "repruni.rpt" (its item list).
#include <string>

#include "platform/runtime/value.h"

namespace didodevo::delivery {

// Each client is charged once a sheet: of the client's orders that are no
// remake and not yet invoiced, the one with the lowest sequence that is not
// fixed (DELCHGFLAG) takes the charge of its type; the client's other
// unfixed orders are re-totalled with no charge. Orders of client 0 are
// each charged. Returns the orders changed.
int ApplySheetCharges(double sheet);
// Bit 0x800 into EMAILFLAG of every order of the sheet that is no remake, so
// that its invoice is e-mailed; remakes are left alone. Returns the orders
// marked.
int MarkSheetInvoicesForEmail(double sheet);
inline constexpr int64_t kEmailInvoiceBit = 0x800;
// Sends at once, through the program's order notification (the invoice
// e-mail run), the invoice of every order of the sheet that is no remake and
// carries the invoice e-mail bit; that run marks an order invoiced once its
// e-mail has gone and records each outcome in the client history. Without a
// notification mailer the bits stay for a later send. Returns the orders
// handed on.
int EmailSheetInvoices(double sheet);
// Tags the sheet's orders in production, not invoiced and not delivered as
// delivered. Returns the orders tagged.
int TagSheetDelivered(double sheet);

// Stamps RUNTIME with the time of day ("hh:mm:ss") when the sheet has none.
bool StampRunTime(double sheet, const std::string& now);

// Fills REPRUN: a row per order of the sheet in sequence, then a row per
// item on the sheet in run sequence. The rows written; -1 when the table
// did not open or a row did not fit.
int FillSheetReport(double sheet);
// Fills REPRUN with the sheet's items that are not flagged and have pieces
// to produce, with their size and glass weight.
int FillItemListReport(double sheet);

// The company header with the sheet in element 9, then RUNDATE, RUNTIME,
// REGO, DRINAME, PHONE, NOTE1, NOTE2 and the area's name (elements 11-18).
runtime::Array SheetHeadings(double sheet);

}  // namespace didodevo::delivery
