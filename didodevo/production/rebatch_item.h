#pragma once
// The re-batch of pieces of one order item (the re-batch form's save): the
// pieces count as re-batched on the item, a re-batch record names them, and
// a remake item with copies of the item's services starts again at the
// item's cutting station, at the re-batch priority, scheduled afresh; the
// order's estimated delivery moves later when the remake finishes later.
//
// Everything is one change of several records: the item, the counters
// record, the order header, the remake item, the re-batch record and the
// service copies are all taken (locked or appended) before the first
// write, and committed together or not at all, so a refused lock leaves no
// count raised and no blank record.
#include "didodevo/production/schedule_generation.h"
#include "platform/runtime/date.h"

namespace didodevo::production {

struct RebatchSettings {
  ScheduleSettings schedule;
  double priority = 0;           // PRIORITYORDER(3): the re-batch priority
  double defaultToughening = 0;  // DEFTOUGHS: for a toughened sheet without a station
};

struct RebatchOutcome {
  bool made = false;
  double remake = 0;  // the remake item's DELREF
  double rbref = 0;   // the re-batch reference
  runtime::Date due;  // the remake's estimated delivery
};

// Re-batches quantity pieces of the item delref at station for reason.
// A quantity below 1 or above the item's production pieces makes nothing
// (untold: the form keeps it in range); a missing item, a refused record or
// a counter that gives no number is told and makes nothing.
// With bookAtStation (tagging by piece) the station's counts take the
// pieces in the same change (TAGRB): its required count (not at cutting, nor
// at the route's last station) and available count go down, and the
// station's date is stamped when its work is then done; a row with fewer
// available than re-batched is told and left.
RebatchOutcome REBATCHITEM(double delref, double station, int quantity, int reason, const RebatchSettings& settings,
                           bool bookAtStation = false);

// The re-batch of an assembly (an item whose CUTFLAG is set): the assembly
// line and each of its components (found by their DELREFA through its tag,
// wherever they are stored) count quantity pieces more re-batched and are
// each copied as a remake with its own new reference, the components' copies
// owned by the assembly's copy, the metres scaled to the pieces and priced
// at the line's cost; one re-batch record names the assembly's copy. Every
// line, copy, service copy and the order header are one change, so a refused
// record leaves no count raised and no copy. Refusals as REBATCHITEM;
// outcome.remake is the assembly's copy.
RebatchOutcome REBATCHASSEMBLY(double delref, double station, int quantity, int reason, const RebatchSettings& settings,
                               bool bookAtStation = false);

// The remake's metres: the item's metres a piece, times the pieces.
double RemakeMetres(double metres, double pieces, int quantity);

// The remake's toughening station: a toughened sheet (stock type 5) keeps
// its station or takes the default; any other stock type has none.
double RemakeToughening(int stockType, double station, double defaultStation);

}  // namespace didodevo::production
