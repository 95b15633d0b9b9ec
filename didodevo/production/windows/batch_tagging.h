#pragma once
// What the batch items window does to the rows of a production batch: tag
// the whole batch completed, put items into a storage location, take items
// out of the batch. Each row changes in a change of its own (a tag-out is
// one change of the item with its movements, services and header).
#include <vector>

namespace didodevo {
class PRODBAT;
}

namespace didodevo::production {

struct BatchTagResult {
  int rows = 0;            // rows of the batch
  int booked = 0;          // rows booked out now
  int done = 0;            // rows already completed at the station, or with no pieces left to make
  bool completed = false;  // the batch was stamped completed
  bool already = false;    // found completed under its lock: left as it was
  int usages = 0;          // stock-size usages booked
};

// Tags every row of the batch (batch standing on it) out of its station
// with the row's production pieces, as a piece tag-out. A cutting batch is
// stamped completed, and its stock-size usages booked, only when every row
// is booked or was done already; a row refused leaves the batch open. The
// stamp and the usages are one change, decided on the batch as held: a
// batch found completed then is left (told), and a stock size held
// elsewhere leaves the batch open with no sheet taken (told). A batch
// already completed when called is left alone, its rows untouched.
BatchTagResult TAGBATCH(PRODBAT& batch, bool bypass);

// Puts the order items into the location: refused, with a warning, when no
// location has that reference. Returns the items written (0 for location 0).
int TAGINTOLOCATION(const std::vector<double>& delrefs, double location);

// Takes the order items out of the batch of their station kind (its batch
// column, rack and slot to 0); an item already completed there stays, with
// a warning each. Returns the items taken out.
int REMOVEITEM(const std::vector<double>& delrefs, double batchStation);

}  // namespace didodevo::production
