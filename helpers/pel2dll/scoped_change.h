#pragma once
// The interactive ScopedChange (helpers/pel3dll/scoped_change.h): the one
// failure of a change (a refused lock, a refused value, a failed commit) is
// told in a warning box of the main window.
#include "helpers/pel2dll/record_helpers.h"
#include "helpers/pel3dll/scoped_change.h"

namespace pel2dll {

using pel3dll::Rank;

class ScopedChange : public pel3dll::ScopedChange {
 public:
  // With outer given it joins that change (its failure is told by whoever
  // began it).
  explicit ScopedChange(pel3dll::ScopedChange* outer = nullptr);
};

}  // namespace pel2dll
