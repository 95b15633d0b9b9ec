/*
 * Finds one annealed and one laminate station by their descriptions, then walks the stock table
 * and gives each item the station of its kind. SetStockCuttingStation hands SetCuttingStations to
 * RunCountedCommand, which calls it once to count and once to write. Each of these passes looks
 * the stations up afresh. All writes go through one ScopedChange that is committed in checkpoints,
 * so the counts have to follow what was committed when a write fails.
 */
#include "didodevo/commands/windows/cutting_stations.h"

#include <algorithm>

#include "didodevo/commands/counts_text.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::commands {

namespace {}  // namespace

CuttingStations FindCuttingStations() {
  CuttingStations found;
  didodevo::STATION stations;
  if (!stations.isOpen()) return found;
  // The walk ends early once both kinds are found; a reference of 0 means not found yet.
  for (stations.goTop(); !stations.eof() && (found.annealed == 0 || found.laminate == 0); stations.skip()) {
    if (stations.deleted()) continue;
    const std::string name = runtime::AllTrim(stations.fieldGet("DESCRIPT").text());
    const std::string upper = runtime::Upper(name);
    const double ref = stations.fieldGet("STATIONREF").number();
    // The annealed test comes first, so order matters for a name that fits both. With "Auto Line"
    // (3) before "Lami Auto" (7), annealed is 3 and laminate 7. The other way round "Lami Auto" is
    // taken as annealed and laminate stays 0.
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
  pel3dll::ScopedChange change(nullptr, nullptr);
  if (!HoldForRun(stock, "Stock", write, change, n.status)) return n;
  // What the checkpoints committed stays after a failure.
  size_t committed = 0;
  // Puts the counts back to the last checkpoint. If that came after 256 changes and the 301st
  // write fails, changed goes from 300 to 256 and saved becomes true.
  auto failed = [&] {
    n.status =
        change.failure().ok() ? xbase::Status::Error("The Cutting Stations Could Not Be Written") : change.failure();
    change.abandon();
    n.changed = committed;
    n.saved = committed != 0;
    return n;
  };
  for (stock.goTop(); !stock.eof(); stock.skip()) {
    if (stock.deleted()) continue;
    // Asked before the item is counted or touched. The break still reaches the commit below, which
    // is what keeps the items already done.
    if (advance && !advance()) {
      n.stopped = true;
      break;
    }
    ++n.walked;
    const double station = stock.ISLAMI() ? n.stations.laminate : n.stations.annealed;
    if (station == 0) {
      ++n.kept;
      continue;
    }
    // An item that already has its station is neither locked nor counted, so a second run with the
    // same stations changes nothing.
    if (stock.fieldGet("STATIONREF").number() == station) continue;
    // Kept so that the table can be put back on this record before the loop skips to the next.
    const uint32_t rec = stock.recNo();
    if (write && (!change.lock(stock, rec) || !change.put(stock, rec, "STATIONREF", station))) return failed();
    ++n.changed;
    (void)stock.goTo(rec);
    if (write && change.heldCount() >= kRecordsPerCheckpoint) {
      if (!change.checkpoint()) return failed();
      committed = n.changed;
    }
  }
  // Commits the items changed since the last checkpoint, or all of them if none was reached.
  if (write && !change.commit()) return failed();
  return n;
}

CuttingAnswer SetStockCuttingStation(QWidget* owner) {
  return RunCountedCommand<CuttingCounts>(
      owner, didodevo::rights::kStock, "Stock", "Set Stock Cutting Station", "Set Stock Cutting Station",
      SetCuttingStations,
      [](const CuttingCounts& plan) {
        // Gives "Bench (4)" for reference 4; the trim removes the padding of the six-wide number.
        const auto named = [](double ref, const std::string& name) {
          return ref == 0 ? std::string("none found") : name + " (" + runtime::AllTrim(runtime::Str(ref, 6)) + ")";
        };
        std::string question = "Confirm Set Stock Cutting Station? " +
                               Count(plan.changed, "stock item", "stock items") + " of " + std::to_string(plan.walked) +
                               " will get a new cutting station";
        question += " (annealed: " + named(plan.stations.annealed, plan.stations.annealedName) +
                    "; laminate: " + named(plan.stations.laminate, plan.stations.laminateName) + ").";
        if (plan.kept != 0) {
          question += " " + Count(plan.kept, "item keeps its station", "items keep their stations") +
                      ": no station of their kind was found.";
        }
        return question;
      },
      [](const CuttingCounts& done) {
        return Count(done.changed, "stock item", "stock items") + " given a new cutting station.";
      });
}

}  // namespace didodevo::commands
