#pragma once
// What the decision tree's own files share: the constant rows' button
// shape and the texts more than one step shows. Not for use outside the tree.
#include "didodevo/glassselection/selection_tree.h"

namespace didodevo::glassselection {

// A button as the tree's constant rows hold it; `show` says when a
// conditional button is offered.
enum class Show { kAlways, kHousing, kNotHousing, kInternal, kExternal, kAskDoorway };

struct SelectionTree::ButtonDef {
  const char* caption;
  int action;
  double value = 0;
  const char* explanation = "";
  Show show = Show::kAlways;
};

inline constexpr const char* kExternalExplanation =
    "External Selection Will Not Compute Unless Height And Width Are Supplied.";
inline constexpr const char* kOutOfScope =
    "The request combination of region, topography and terrain is beyond the scope of AS 1288.  Please see AS "
    "1170.2";

}  // namespace didodevo::glassselection
