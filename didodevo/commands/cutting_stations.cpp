/*
 * Points stock records at one of two cutting stations, laminate or annealed, by writing the
 * station's reference into STATIONREF. The interactive step first runs the walk without writing,
 * builds its question from those counts, and repeats the walk with writing on after a Yes. The
 * second run looks the stations up afresh and holds the stock file, so the closing message uses
 * its counts and not the planned ones. All writes of a run belong to one change, committed after
 * the walk.
 */
#include "didodevo/commands/cutting_stations.h"

#include <algorithm>

#include "didodevo/commands/command_rights.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/app/progress.h"
#include "platform/runtime/strfuncs.h"

namespace commands {

namespace {

// Zero takes the plural: a count of 0 reads "0 stock items".
std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// The first fitting name wins for each kind, and the walk ends once both are set. A reference of 0
// means "not found", which is also the result when the station table is not open.
CuttingStations FindCuttingStations() {
  CuttingStations found;
  didodevo::STATION stations;
  if (!stations.isOpen()) return found;
  for (stations.goTop(); !stations.eof() && (found.annealed == 0 || found.laminate == 0); stations.skip()) {
    if (stations.deleted()) continue;
    const std::string name = runtime::AllTrim(stations.fieldGet("DESCRIPT").text());
    const std::string upper = runtime::Upper(name);
    const double ref = stations.fieldGet("STATIONREF").number();
    // A name that fits both kinds goes to annealed while that place is vacant: "Auto Lami" met
    // first becomes the annealed station, and a later "Auto Lami 2" falls through to laminate.
    if (found.annealed == 0 && (runtime::Contains("ANN", upper) || runtime::Contains("AUTO", upper))) {
      found.annealed = ref;
      found.annealedName = name;
    } else if (found.laminate == 0 && runtime::Contains("LAMI", upper)) {
      found.laminate = ref;
      found.laminateName = name;
    }
  }
  return found;
}

CuttingCounts SetCuttingStations(bool write, const std::function<bool()>& advance) {
  CuttingCounts n;
  n.stations = FindCuttingStations();
  didodevo::STOCK stock;
  if (!stock.isOpen()) {
    n.status = xbase::Status::Error("The Stock Table Could Not Be Opened");
    return n;
  }
  pel3dll::ScopedChange change(nullptr, nullptr);
  if (write && !change.holdFile(stock)) {
    n.status = {xbase::Code::kLocked,
                pel3dll::LockFailureText(pel3dll::LockKind::kFile, pel3dll::TableRef(stock).name(), false)};
    return n;
  }
  for (stock.goTop(); !stock.eof(); stock.skip()) {
    if (stock.deleted()) continue;
    // A stop leaves the loop, not the function: what was put so far is still committed below, and
    // changed counts it.
    if (advance && !advance()) {
      n.stopped = true;
      break;
    }
    ++n.walked;
    const double station = stock.ISLAMI() ? n.stations.laminate : n.stations.annealed;
    // With no station of its kind the record keeps the one it has, instead of being overwritten
    // with 0.
    if (station == 0) {
      ++n.kept;
      continue;
    }
    // A record that is already right counts as walked but neither as changed nor as kept, so those
    // two need not add up to walked.
    if (stock.fieldGet("STATIONREF").number() == station) continue;
    const uint32_t rec = stock.recNo();
    if (write && (!change.lock(stock, rec) || !change.put(stock, rec, "STATIONREF", station))) {
      n.status =
          change.failure().ok() ? xbase::Status::Error("The Cutting Stations Could Not Be Written") : change.failure();
      change.abandon();
      n.changed = 0;
      return n;
    }
    ++n.changed;
  }
  if (write && !change.commit()) {
    n.status =
        change.failure().ok() ? xbase::Status::Error("The Cutting Stations Could Not Be Written") : change.failure();
    n.changed = 0;
  }
  return n;
}

CuttingAnswer SetStockCuttingStation(QWidget* owner) {
  CuttingAnswer a;
  if (!RightOrSay(didodevo::rights::kStock, "Stock")) return a;
  const CuttingCounts plan = SetCuttingStations(false);
  if (!plan.status.ok()) {
    a.told = plan.status.message() + " - Nothing Changed";
    pel2dll::WarningMessage(a.told);
    return a;
  }
  std::string question = "Confirm Set Stock Cutting Station? " + Count(plan.changed, "stock item", "stock items") +
                         " of " + std::to_string(plan.walked) + " will get a new cutting station";
  // Gives "Auto Cut (12)" for reference 12, trimmed because the number is padded to six places.
  const auto named = [](double ref, const std::string& name) {
    return ref == 0 ? std::string("none found") : name + " (" + runtime::AllTrim(runtime::Str(ref, 6)) + ")";
  };
  question += " (annealed: " + named(plan.stations.annealed, plan.stations.annealedName) +
              "; laminate: " + named(plan.stations.laminate, plan.stations.laminateName) + ").";
  if (plan.kept != 0) {
    question += " " + Count(plan.kept, "item keeps its station", "items keep their stations") +
                ": no station of their kind was found.";
  }
  if (!pel2dll::CurrentMessageSink().AskDecision("Set Stock Cutting Station", question, "Yes", "No")) return a;
  {
    // An empty table gives walked 0; raising the upper end to 1 keeps the range from running
    // backwards.
    peldll::Progress progress(owner, 1, static_cast<int>(std::max<size_t>(plan.walked, 1)),
                              "Set Stock Cutting Station");
    progress.Show();
    a.counts = SetCuttingStations(true, [&] { return progress.Advance(); });
  }
  if (!a.counts.status.ok()) {
    a.told = a.counts.status.message() + " - Nothing Changed";
    pel2dll::WarningMessage(a.told);
    return a;
  }
  a.done = true;
  a.told = std::string(a.counts.stopped ? "Stopped: " : "") + Count(a.counts.changed, "stock item", "stock items") +
           " given a new cutting station.";
  pel2dll::InfoMessage(a.told);
  return a;
}

}  // namespace commands
