/*
 * Edits a report's column list in place, by name for closing, opening and renaming, and by
 * position for sorting; a name that matches no column is passed over silently.
 */
#include "peldll/reports/report_structure.h"

#include <algorithm>

#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

std::string Key(const std::string& name) { return runtime::Upper(runtime::AllTrim(name)); }

// The name is cut to the key's length: "PROTOT" against "PRO" compares "PRO". An empty key
// therefore matches every column.
bool MatchesPrefix(const ReportColumn& c, const std::string& key) {
  return runtime::Upper(runtime::Left(c.name, static_cast<int>(key.size()))) == key;
}

bool IsProduct(const ReportColumn& c) { return Key(c.name) == "PRODUCT"; }

// PRODUCT answers only to its whole name, so that "PRO" reaches the
// product totals without hiding the product itself.
bool MatchesGuarded(const ReportColumn& c, const std::string& key) {
  return IsProduct(c) ? key == "PRODUCT" : MatchesPrefix(c, key);
}

}  // namespace

void StructureRemoveColumns(ReportStructure& s, const std::vector<std::string>& names) {
  for (ReportColumn& c : s) {
    for (const std::string& n : names) {
      if (MatchesGuarded(c, Key(n))) c.closed = true;
    }
  }
}

void StructureAddColumns(ReportStructure& s, const std::vector<std::string>& names) {
  for (ReportColumn& c : s) {
    for (const std::string& n : names) {
      if (MatchesPrefix(c, Key(n))) c.closed = false;
    }
  }
}

void StructureHeadingChange(ReportStructure& s, const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (ReportColumn& c : s) {
    for (const auto& [name, heading] : pairs) {
      if (MatchesGuarded(c, Key(name))) c.heading = heading;
    }
  }
}

void StructureSort(ReportStructure& s, const std::vector<int>& positions) {
  const size_t first = std::min<size_t>(7, s.size());
  const size_t given = std::min(positions.size(), first);
  // The group number is borrowed as the sort key: positions {3, 1, 2} turn columns A, B, C into B,
  // C, A. Surplus positions are ignored, and equal keys keep their order.
  for (size_t i = 0; i < given; ++i) s[i].group = positions[i];
  std::stable_sort(s.begin(), s.begin() + static_cast<long>(first),
                   [](const ReportColumn& a, const ReportColumn& b) { return a.group < b.group; });
  // Clears away the sort keys, which would otherwise be read as group numbers.
  for (size_t i = 0; i < first; ++i) s[i].group = 1;
}

}  // namespace peldll
