#pragma once
// The glass label's rules: how many labels an item gets, the twenty lines
// every label of the item carries, and the safety-glass stamp, which only a
// toughened piece carries.
#include <cstdint>
#include <string>
#include <vector>

#include "didodevo/documents/optimiser_layouts.h"

namespace didodevo::documents {

// The labels of an item asked for with count n: one when not per piece;
// per piece n, or labelMqty once n passes labelMax (a labelMax below 1 is
// no limit). 0 or less: none.
int LABELCOUNT(bool perPiece, int n, int labelMax, int labelMqty);

struct LabelSettings {
  std::string licenceName;
  bool labelDued = false;               // the date required on the size line
  bool opDelref = false;                // the item reference framed by "*"
  bool useStationLetters = false;       // GCP.USESTATLAB
  std::string certId, standard, grade;  // GCP CERTID, ASSTANDARD, GLASSGRADE
};

// What a label needs of the item beyond the optimiser's view of it.
struct LabelItem {
  OptimiserItem item;
  std::string stockDisplay;  // the stock text, toughened form when toughened
  double pieceArea = 0;      // one piece's area; 0 when none is shown
  double thick = 0;          // the stock's THICK
};

// The stamp of a toughened piece; on any other only the thickness.
struct LabelStamp {
  std::string certId, standard, grade, glassType, thickness;
};

// Lines 1 to 20 (index 0 to 19) for an item labelled with count n; line 6
// without the label's own number.
std::vector<std::string> GlassLabelLines(const LabelItem& label, int n, const LabelSettings& s);
// Line 6 of label j: "order/item x n/j".
std::string LabelLine6(const std::string& line6, int j);
LabelStamp GlassLabelStamp(const LabelItem& label, const LabelSettings& s);

// The lines of a manufactured item's label: the glass label's without the
// area, the weight and the date line, and line 19 always the item's own
// letters ("T" when toughened, then its label letter).
std::vector<std::string> ManufacturedLabelLines(const LabelItem& label, int n, const LabelSettings& s);
// The lines of an assembly's label: lines 10 to 16 list the components'
// stock texts (at most seven) instead of the services, line 17 is blank
// and line 19 carries only the assembly's own stations. label.item.weight
// is one piece's weight; s.licenceName the company name.
std::vector<std::string> AssemblyLabelLines(const LabelItem& label, const std::vector<std::string>& components, int n,
                                            const LabelSettings& s);

// A layout name as a record holds it, when it names a layout of the
// layouts folder: trimmed, no folder, no "..". Empty otherwise.
std::string PlainLayoutName(const std::string& name);

}  // namespace didodevo::documents
