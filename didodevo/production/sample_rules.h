#pragma once
// The sample and view tags of a station. A toughening station records a
// sample of a stock product as its current sample: the sample record, the
// counter that numbers it and the station's current sample change together
// or not at all. The view finds the document attached to an item, or else
// to an order, with the number typed.
#include <string>

namespace didodevo::production {

struct SampleOutcome {
  bool made = false;
  double tsref = 0;  // the new sample's reference
};

// Tags a sample of productRef at station: a TSAMPLE record numbered by the
// counter TSREF of GCP, with the day, time, thickness, the logged-on user
// and quantity; the station's TSREF and TSPREF then name it. A product not
// in the stock table is told ("Product Reference <n> - Not Found") and
// nothing is locked; a refused record or a full counter is told and
// changes nothing.
SampleOutcome TagSample(double station, double productRef, double quantity);

// The stored file name (trimmed) of the first document, by description,
// filed under the item number; with orderToo, when the item has none, of
// the first filed under the order number. Empty when there is none, and for
// a number below 1 or of more than 8 digits.
std::string AttachedFileOf(double number, bool orderToo);

}  // namespace didodevo::production
