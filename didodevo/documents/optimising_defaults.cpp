/*
 * Reads the optimising settings from the first GLASS record, judges whether a change to them is
 * allowed and saves the changed fields. The work rests on comparing three states: before, which
 * the edit started from, after, which the user wants, and the record as it stands when saving.
 * SaveOptimisingDefaults does not check rights or paths itself, so OptimisingDefaultsRefusal has
 * to be asked first and must return an empty text.
 */
#include "didodevo/documents/optimising_defaults.h"

#include <unistd.h>

#include <filesystem>

#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/documents/optimiser_export.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using runtime::Value;

// A blank folder is accepted. OptimiserFilePath judges a folder only together with a file name, so
// "x" stands in for one and the joined path is dropped.
std::string FolderRefusal(const std::string& caption, const std::string& folder) {
  if (runtime::AllTrim(folder).empty()) return "";
  std::string path, why;
  if (OptimiserFilePath(folder, "x", path, why)) return "";
  return caption + " Must Be A Whole Path Without \".\" Or \"..\": " + runtime::AllTrim(folder);
}

}  // namespace

// The number is the OptimiserCode that is stored, not the place in the list: the first entry has
// code 5.
const std::vector<std::pair<std::string, int>>& OptimiserChoices() {
  static const std::vector<std::pair<std::string, int>> choices = {
      {"FastCUT", 5},          {"EasyCut", 1},     {"Optima Pre Version 4", 2},
      {"Optima Version 4", 3}, {"Perfect Cut", 4}, {"GYGlassCutCSV", 6}};
  return choices;
}

namespace {

// Reads whatever record the server stands on, so callers go to the top first. Both the first
// reading and the one at saving come through here, so they are trimmed alike and padding cannot
// pass for a change.
OptimisingDefaults ReadFrom(xbase::DataServer& glass) {
  OptimisingDefaults d;
  d.optimise = runtime::Trim(glass.fieldGet("OPTIMISE").text());
  d.shapeFolder = runtime::Trim(glass.fieldGet("SHAPEFILE").text());
  d.shapeExe = runtime::Trim(glass.fieldGet("SHAPEEXE").text());
  d.optimiser = static_cast<int>(glass.fieldGet("OPTIMISER").number());
  d.autoOp = glass.fieldGet("AUTOOP").logic();
  d.opToughT = glass.fieldGet("OPTOUGHT").logic();
  d.opToughN = glass.fieldGet("OPTOUGHN").logic();
  d.opDelref = glass.fieldGet("OPDELREF").logic();
  return d;
}

// The captions of the fields changed both here and in the record.
std::vector<std::string> ChangedBoth(const OptimisingDefaults& before, const OptimisingDefaults& after,
                                     const OptimisingDefaults& now) {
  // A setting counts as soon as both sides moved away from before, even to the same value: 2
  // before, 3 after and 3 now is still named. A new setting needs a line here as well as in
  // ReadFrom and SaveOptimisingDefaults.
  std::vector<std::string> both;
  auto check = [&](bool mine, bool theirs, const char* caption) {
    if (mine && theirs) both.emplace_back(caption);
  };
  check(before.optimise != after.optimise, before.optimise != now.optimise, "Drive and Path for Optimise Files:");
  check(before.shapeFolder != after.shapeFolder, before.shapeFolder != now.shapeFolder,
        "Drive and Path for Shape Files:");
  check(before.shapeExe != after.shapeExe, before.shapeExe != now.shapeExe, "Shape Generator:");
  check(before.optimiser != after.optimiser, before.optimiser != now.optimiser, "Optimiser Software:");
  check(before.autoOp != after.autoOp, before.autoOp != now.autoOp,
        "Automatically Populate Optimiser Jobs In Order Entry:");
  check(before.opToughT != after.opToughT, before.opToughT != now.opToughT, "Export 'T' For Toughened To Optiway");
  check(before.opToughN != after.opToughN, before.opToughN != now.opToughN, "Export Toughened Stock Name To Optiway");
  check(before.opDelref != after.opDelref, before.opDelref != now.opDelref,
        "Export Delref To Optiway Label With '*'  (i.e. *123456*) :");
  return both;
}

}  // namespace

OptimisingDefaults ReadOptimisingDefaults() {
  GLASS glass;
  glass.goTop();
  return ReadFrom(glass);
}

std::string OptimisingDefaultsRefusal(const OptimisingDefaults& before, const OptimisingDefaults& after,
                                      std::uint32_t rights) {
  const bool folders = before.optimise != after.optimise || before.shapeFolder != after.shapeFolder;
  // An administrator holds exactly the full set of rights, while the utilities right is tested as
  // a bit among others.
  const bool administrator = rights == didodevo::rights::kAllRights;
  if (folders && !administrator && (rights & didodevo::rights::kUtilities) == 0)
    return "Access Denied - The Optimiser Folders Need The Utilities Right";
  // Both folders are checked whether or not they were changed, unlike the shape generator below.
  if (std::string why = FolderRefusal("Drive and Path for Optimise Files", after.optimise); !why.empty()) return why;
  if (std::string why = FolderRefusal("Drive and Path for Shape Files", after.shapeFolder); !why.empty()) return why;
  if (before.shapeExe != after.shapeExe) {
    if (!administrator) return "Access Denied - Only An Administrator May Set The Shape Generator";
    const std::string exe = runtime::AllTrim(after.shapeExe);
    const std::filesystem::path p(exe);
    // With an error code is_regular_file returns false for a path it cannot examine instead of
    // throwing. An empty text skips the tests, so an administrator can clear the setting.
    std::error_code ec;
    if (!exe.empty() &&
        (!p.is_absolute() || !std::filesystem::is_regular_file(p, ec) || ::access(exe.c_str(), X_OK) != 0))
      return "The Shape Generator Must Be A Whole Path To A Program: " + exe;
  }
  return "";
}

bool SaveOptimisingDefaults(const OptimisingDefaults& before, const OptimisingDefaults& after) {
  if (before == after) return true;
  GLASS glass;
  glass.goTop();
  pel2dll::RecordEdit edit(glass, pel3dll::EditMode::kLock);
  if (!edit) return false;
  // What another workstation saved meanwhile stays; a setting changed in
  // both places is named and nothing is saved.
  const std::vector<std::string> both = ChangedBoth(before, after, ReadFrom(glass));
  if (!both.empty()) {
    std::string names;
    for (const std::string& n : both) names += (names.empty() ? "" : ", ") + n;
    pel2dll::WarningMessage("Changed On Another Workstation Meanwhile: " + names + " - Nothing Saved");
    edit.abandon();
    return false;
  }
  // Only fields the user changed are put, which is what lets another workstation's change to a
  // different field survive. Writing all of them would bring back the old values held in after.
  auto text = [&](const char* field, const std::string& a, const std::string& b) {
    if (a != b) edit.put(field, Value(runtime::AllTrim(b)));
  };
  text("OPTIMISE", before.optimise, after.optimise);
  text("SHAPEFILE", before.shapeFolder, after.shapeFolder);
  text("SHAPEEXE", before.shapeExe, after.shapeExe);
  if (before.optimiser != after.optimiser) edit.put("OPTIMISER", Value(after.optimiser));
  // Each flag's column with its value before and after, so the loop can apply the same rule as for
  // the texts.
  const std::pair<const char*, std::pair<bool, bool>> flags[] = {{"AUTOOP", {before.autoOp, after.autoOp}},
                                                                 {"OPTOUGHT", {before.opToughT, after.opToughT}},
                                                                 {"OPTOUGHN", {before.opToughN, after.opToughN}},
                                                                 {"OPDELREF", {before.opDelref, after.opDelref}}};
  for (const auto& [field, values] : flags)
    if (values.first != values.second) edit.put(field, Value(values.second));
  return edit.commit(3);
}

}  // namespace didodevo::documents
