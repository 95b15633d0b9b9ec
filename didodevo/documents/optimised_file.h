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

// The file as read: its label lines, the numbers (from 1) of the lines of
// record length that gave none, and the line the reading stopped at when
// a line ran past any length a file holds (0 when it was read to its end).
struct OptimisedRead {
  std::vector<OptimisedLine> lines;
  std::vector<int> unused;
  int stoppedAt = 0;
};

// Reading stops at the end or at the first empty or blank line. Lines of
// 500 characters or fewer are not records. A record gives a label line
// only when it reaches the end of the reference field, the reference is
// digits (asterisks and blanks aside), not 0 and at most 10 digits long,
// and the quantity is blank (0) or digits; the quantity is capped at
// maxPerLine. Of a line only its first 2048 characters are kept (a longer
// one is no record, and read past); one longer than 1 MiB stops the
// reading there, so nothing unbounded is read.
OptimisedRead ReadOptimisedFileWhole(std::istream& in, int maxPerLine);
// The label lines of ReadOptimisedFileWhole.
std::vector<OptimisedLine> ReadOptimisedFile(std::istream& in, int maxPerLine);

// The most labels one line of an optimised file prints.
inline constexpr int kMaxLabelsPerLine = 999;

}  // namespace didodevo::documents
