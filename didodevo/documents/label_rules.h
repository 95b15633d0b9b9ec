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

}  // namespace didodevo::documents
