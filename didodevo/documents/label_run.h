#pragma once
// The glass label run: the labels of an order's items written to the
// LABEL work table, one row per label, each with the item's twenty lines,
// its own number on line 6, the safety stamp only on toughened glass, and
// the item's rack slots one per label.
#include <cstdint>
#include <string>
#include <vector>

namespace didodevo::documents {

struct LabelRunRequest {
  int order = 0;
  std::vector<std::int64_t> delrefs;  // the items to label; empty: every item of the order
  bool perPiece = true;               // a label per unit, else one per line item
  std::string licenceName;
};

// Fills LABEL (emptied first) and returns the rows written; the table is
// closed before it returns, so that a layout can print it.
int FillGlassLabels(const LabelRunRequest& request);

// The label layout of the run: "replabel.rpt".
inline constexpr const char* kGlassLabelLayout = "replabel.rpt";

}  // namespace didodevo::documents
