#pragma once
// The eight settings of the optimising module (fields of GLASS) and the
// rules of their save. The folders are shared by every workstation and the
// shape generator is a program order entry runs, so: a folder must be a
// whole path without "." or ".." parts and changes only with the system
// settings right; the shape generator is set only by an administrator, as
// a whole path to a program that exists.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace didodevo::documents {

struct OptimisingDefaults {
  std::string optimise;     // OPTIMISE, "Drive and Path for Optimise Files:"
  std::string shapeFolder;  // SHAPEFILE, "Drive and Path for Shape Files:"
  std::string shapeExe;     // SHAPEEXE, "Shape Generator:"
  int optimiser = 0;        // OPTIMISER, "Optimiser Software:"
  bool autoOp = false, opToughT = false, opToughN = false, opDelref = false;
  bool operator==(const OptimisingDefaults&) const = default;
};

// The optimiser programs as the list shows them, with their codes.
const std::vector<std::pair<std::string, int>>& OptimiserChoices();

OptimisingDefaults ReadOptimisingDefaults();
// Why the change from before to after may not be saved by a user with
// the rights word; empty when it may.
std::string OptimisingDefaultsRefusal(const OptimisingDefaults& before, const OptimisingDefaults& after,
                                      std::uint32_t rights);
// Writes the fields that changed from before to after into the settings
// record (told when it is held elsewhere or refused); true when saved.
bool SaveOptimisingDefaults(const OptimisingDefaults& before, const OptimisingDefaults& after);

}  // namespace didodevo::documents
