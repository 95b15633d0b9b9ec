#pragma once
// A merge of a sorted list of numbers with a table's order on the same
// number: the records are met in index order, and the table seeks only
// across a gap, so a run that needs most records of a range reads them as a
// walk rather than one descent of the index each.
#include <vector>

#include "didodevo/data/column_number.h"
#include "platform/xbase/data_server.h"

namespace didodevo::reports {

// Skips tried before a seek is cheaper.
inline constexpr int kWalkBeforeSeek = 16;

// t stands in an order keyed by column alone (or by column first, the rest
// of the key after it). For each distinct value of keys (ascending) that
// some record holds, visit(value) is called with t on each such record in
// turn. visit returns false to stop; the walk returns false when it was
// stopped.
// seekKey(value) is the key the order is sought with.
template <class SeekKey, class Visit>
bool WalkSorted(xbase::DataServer& t, const char* column, const std::vector<double>& keys, SeekKey seekKey,
                Visit visit) {
  bool placed = false;
  for (size_t k = 0; k < keys.size(); ++k) {
    const double key = keys[k];
    if (k > 0 && key == keys[k - 1]) continue;
    if (placed && !t.eof()) {
      for (int i = 0; i < kWalkBeforeSeek && !t.eof() && Num(t, column) < key; ++i) (void)t.skip(1);
    }
    if (!placed || (!t.eof() && Num(t, column) < key)) {
      (void)t.seek(seekKey(key), true);
      placed = true;
    }
    // Past the end: no later key has a record either.
    if (t.eof()) break;
    for (; !t.eof() && Num(t, column) == key; (void)t.skip(1))
      if (!visit(key)) return false;
  }
  return true;
}

// The same for an order keyed by the number itself.
template <class Visit>
bool WalkSorted(xbase::DataServer& t, const char* column, const std::vector<double>& keys, Visit visit) {
  return WalkSorted(
      t, column, keys, [](double key) { return runtime::Value(key); }, visit);
}

}  // namespace didodevo::reports
