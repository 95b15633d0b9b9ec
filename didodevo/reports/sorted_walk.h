#pragma once
// Look-ups of rising numbers in a table's order on the same number: the
// records are met in index order, and the table seeks only across a gap,
// so a run that needs most records of a range reads them as a walk rather
// than one descent of the index each.
#include <functional>
#include <utility>
#include <vector>

#include "didodevo/data/column_number.h"
#include "platform/xbase/data_server.h"

namespace didodevo::reports {

// Skips tried before a seek is cheaper.
inline constexpr int kWalkBeforeSeek = 16;
// How far below the key sought a record may be for a near seek to skip on
// from it rather than seek.
inline constexpr double kNearGap = 4;

// A soft seek that skips instead when the table stands a few records short
// of the key: for runs that look up rising keys one after another (the
// items of orders walked by date, the lines of an order's items), each
// found where the last one ended. It answers as the seek would: t on the
// first record whose column is key or more.
class NearSeek {
 public:
  // seekKey(value) is the key the order is sought with.
  template <class SeekKey>
  NearSeek(xbase::DataServer& t, const char* column, SeekKey seekKey)
      : t_(t), column_(column), seekKey_(std::move(seekKey)) {}
  NearSeek(xbase::DataServer& t, const char* column)
      : NearSeek(t, column, [](double key) { return runtime::Value(key); }) {}

  // Whether a record holds key (t on the first of them).
  bool Find(double key) {
    // Every record before t's is below key: the first at or above it is ahead.
    if (known_ && (before_ < key || (strict_ && before_ == key))) {
      // The record t stands on is read already; one a long way below key
      // is left to the seek, as skipping there would read records for nothing.
      for (int i = 0; i <= kWalkBeforeSeek && !t_.eof(); ++i) {
        const double at = Num(t_, column_);
        if (at >= key) return at == key;
        if (key - at > kNearGap) break;
        Next();
      }
      if (t_.eof()) return false;
    }
    (void)t_.seek(seekKey_(key), true);
    known_ = true;
    before_ = key;
    strict_ = true;
    return !t_.eof() && Num(t_, column_) == key;
  }
  // The next record; false past the end.
  bool Next() {
    if (t_.eof()) return false;
    before_ = Num(t_, column_);
    strict_ = false;
    return t_.skip(1) && !t_.eof();
  }

 private:
  xbase::DataServer& t_;
  const char* column_;
  std::function<runtime::Value(double)> seekKey_;
  bool known_ = false;
  double before_ = 0;
  bool strict_ = false;
};

// t stands in an order keyed by column alone (or by column first, the rest
// of the key after it). For each distinct value of keys (ascending) that
// some record holds, visit(value) is called with t on each such record in
// turn. visit returns false to stop; the walk returns false when it was
// stopped. seekKey(value) is the key the order is sought with.
template <class SeekKey, class Visit>
bool WalkSorted(xbase::DataServer& t, const char* column, const std::vector<double>& keys, SeekKey seekKey,
                Visit visit) {
  NearSeek near(t, column, std::move(seekKey));
  for (size_t k = 0; k < keys.size(); ++k) {
    const double key = keys[k];
    if (k > 0 && key == keys[k - 1]) continue;
    if (!near.Find(key)) {
      // Past the end: no later key has a record either.
      if (t.eof()) break;
      continue;
    }
    for (bool on = true; on && Num(t, column) == key; on = near.Next())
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
