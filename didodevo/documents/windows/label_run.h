#pragma once
// The glass label run: the labels of an order's items written to the
// LABEL work table, one row per label, each with the item's twenty lines,
// its own number on line 6, the safety stamp only on toughened glass, and
// the item's rack slots one per label.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/documents/windows/label_print.h"

namespace didodevo::documents {

struct LabelRunRequest {
  int order = 0;
  std::vector<std::int64_t> delrefs;  // the items to label; empty: every item of the order
  bool perPiece = true;               // a label per unit, else one per line item
  std::string licenceName;
  int count = -1;  // the label count of each item; -1: its pieces
};

// Fills LABEL (emptied first) and returns the rows written; the table is
// closed before it returns, so that a layout can print it. A write LABEL
// refuses is told ("Labels Not Printed - ...") and gives 0: nothing to print.
int FillGlassLabels(const LabelRunRequest& request);

// The label layout of the run: "replabel.rpt".
inline constexpr const char* kGlassLabelLayout = "replabel.rpt";

// Prints (2) or previews (1) the labels LABEL holds.
void PrintGlassLabels(int mode);

// PRINTLABEL: count labels of the order item with reference delref, printed
// or previewed through the item's own layout (the label run of the order's
// items); warns "Item Reference : <ref> Not Found" when there is none.
// print does the printing of the job (the label print by default), so that
// a caller can render instead.
bool PRINTLABEL(std::int64_t delref, int mode, int count, const std::string& licenceName,
                const std::function<void(const LabelJob&)>& print = PrintLabelJob);
// The label of the item's line (one, an assembly's listing its components)
// written to LABEL by the item's own label run (an order or contract item
// only), for a caller that prints it through a layout of its own, as a
// station's tag-out does: print gets the mode once LABEL holds the rows.
bool PRINTLABEL(std::int64_t delref, int mode, int count, const std::string& licenceName,
                const std::function<void(int mode)>& print);

// PRINTLABELS of "Print Labels From An Optimisation File": the labels of
// every usable line of the file, in its order, then how many lines printed,
// the record lines it could not use and a reading stopped by an endless
// line told. "File Not Found : <file> - No Labels Printed" when no such
// file exists; "Error Opening <file>.....DOS ERROR <n>" when it cannot be
// read. Returns the lines printed.
int PrintLabelsFromFile(const std::string& file, int mode, const std::string& licenceName,
                        const std::function<void(const LabelJob&)>& print = PrintLabelJob);

}  // namespace didodevo::documents
