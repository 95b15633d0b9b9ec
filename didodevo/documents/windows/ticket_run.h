#pragma once
// One call of the ticket run: the document print tables filled with the
// order's docket (header, a line per printed item, its services and notes)
// and, in the modes that put the order into production, the order stamped:
// the due date proposed, the items numbered and scheduled, the first print
// dated, the items put into their optimiser jobs (when the settings ask)
// and, on the final call with stock taken at the cutting ticket, each
// line's pieces its usage records show not yet out taken from their stock
// sizes, with an order wholly from stock sent into despatch. All of it is
// one change: a kill or a refusal leaves none of it.
//
// The order and every item the run changes are held in one change before
// anything is written or a table opened: when one of them is held elsewhere
// the run stops, tells why, fills and prints nothing, and changes nothing
// (a docket without its lines would look whole). A Print's docket is filled
// and printed (the input's print) before the stamps are committed: a docket
// the tables cannot hold whole, or one that does not come out, stamps
// nothing.
#include <functional>
#include <optional>
#include <string>

#include "didodevo/documents/docket_rules.h"
#include "platform/runtime/date.h"

namespace didodevo::documents {

struct TicketRunResult;

struct TicketRunInput {
  int order = 0;
  std::string terms;            // the client's payment-terms text
  runtime::Date proposedDue;    // the date the dialog proposed; blank when the order had one
  bool renumber = false;        // "Re-Number Items:"
  bool writeDatesLine = false;  // this call writes the press's one "Incorrect Dates" line
  runtime::Date today;
  // Whether the order had been printed before this press, as an earlier
  // call of the press read it under the order's lock; unset until one did.
  std::optional<bool> printedBefore;
  // Prints the docket the run filled; false: it did not come out (told).
  // A Print's run calls it before its stamps are committed, other modes
  // after. Empty: the run prints nothing.
  std::function<bool(const TicketRunResult&)> print;
};

struct TicketRunResult {
  bool ran = false;               // false: refused, nothing filled or changed
  bool filled = false;            // the document tables hold this docket
  std::string refusal;            // when not filled: the write the tables refused
  bool printed = false;           // the input's print was called and came out
  runtime::Date due;              // the order's due date as the run leaves it
  int lines = 0;                  // rows of OEITEM
  bool firstPrint = false;        // this call stamped the order as printed
  bool cod = false;               // the client pays cash on delivery
  int pieces = 0;                 // pieces on the lines
  double metres = 0, weight = 0;  // of the lines whose stock counts
  // Whether the order had been printed before this press, as read under the
  // order's lock (or the input's); unset when the run held no lock.
  std::optional<bool> printedBefore;
};

TicketRunResult PRINTTICKETS(const TicketCall& call, const TicketRunInput& input);

// The processing days the order needs: the largest of its items' days over
// the stations each passes (lead days or the days its quantity takes at the
// station's daily capacity, whichever is more); 0 without items or stations.
int OrderProcessingDays(int order);

}  // namespace didodevo::documents
