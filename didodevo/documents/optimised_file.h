#pragma once
// The read-back of an optimiser's output file for labels: one fixed-width
// line per cut piece, the label quantity at positions 70-73 and the order
// item reference where the V4 layout writes it, positions 762-793 (with or
// without the asterisks of the "*123456*" option).
#include <cstdint>
#include <istream>
#include <vector>

namespace didodevo::documents {

struct OptimisedLine {
  std::int64_t delref = 0;
  int quantity = 0;
};

// A line is read at most 2048 characters long; reading stops at the end or
// at the first empty or blank line. Lines of 500 characters or fewer are
// not records. A record gives a label line only when it reaches the end of
// the reference field, the reference is digits (asterisks and blanks
// aside), not 0 and at most 10 digits long, and the quantity is blank (0)
// or digits; the quantity is capped at maxPerLine.
std::vector<OptimisedLine> ReadOptimisedFile(std::istream& in, int maxPerLine);

// The most labels one line of an optimised file prints.
inline constexpr int kMaxLabelsPerLine = 999;

}  // namespace didodevo::documents
