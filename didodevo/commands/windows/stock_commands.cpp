/*
 * Puts two bulk stock jobs behind the Stock right, a question that carries their counts, and a
 * closing report. Each job is one worker function with a write flag: run without writing it gives
 * the numbers for the question, run with writing it does the work. The re-price hands its worker
 * and its two texts to RunCountedCommand, while the level rebuild goes through the same steps in
 * its own body, since its worker also needs the purge date and its failure text depends on what
 * was already saved.
 */
#include "didodevo/commands/windows/stock_commands.h"

#include <algorithm>

#include "didodevo/commands/counts_text.h"
#include "didodevo/commands/windows/command_rights.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/progress.h"

namespace didodevo::commands {

namespace {

std::string Changes(const RepriceCounts& c) {
  return Count(c.products, "product", "products") + ", " + Count(c.components, "component line", "component lines") +
         " and " + Count(c.services, "service line", "service lines");
}

}  // namespace

StockAnswer StockReprice(QWidget* owner) {
  return RunCountedCommand<RepriceCounts>(
      owner, didodevo::rights::kStock, "Stock", "Re-Price Manufactured Products", "Manufactured Stock Re-Price",
      RepriceManufactured,
      [](const RepriceCounts& plan) {
        return "Continue With Manufactured Stock Re-Price? " + Changes(plan) + " of " +
               Count(plan.walked, "manufactured product", "manufactured products") + " will get new costs.";
      },
      [](const RepriceCounts& done) { return Changes(done) + " re-priced."; });
}

LevelAnswer ResetStockLevels(QWidget* owner, runtime::Date purge) {
  LevelAnswer a;
  if (!RightOrSay(didodevo::rights::kStock, "Stock")) return a;
  // The plan takes no lock and keeps none while the question is open, so the closing report uses
  // the counts of the second run, which may differ.
  const LevelCounts plan = RebuildStockLevels(purge, false);
  if (!plan.status.ok()) {
    a.told = plan.status.message();
    pel2dll::WarningMessage(a.told);
    return a;
  }
  const std::string question = Count(plan.items, "stock item", "stock items") + " will count 0 and the ledger of " +
                               Count(plan.sizes, "size", "sizes") + " will be made again from " +
                               Count(plan.movements, "movement", "movements") + " after " + runtime::DTOC(purge) +
                               " (" + Count(plan.rows, "row", "rows") + " written, " + std::to_string(plan.removed) +
                               " deleted). Confirm ReCalculate?";
  if (!pel2dll::CurrentMessageSink().AskDecision("ReCalculate Stock Levels", question, "Yes", "No")) return a;
  {
    // The range is at least 1 to 1, so a table without sizes still gives a valid dialog. The
    // dialog lives only in this block and is gone before the report is shown.
    peldll::Progress progress(owner, 1, static_cast<int>(std::max<size_t>(plan.sizes, 1)), "ReCalculate Stock Levels");
    progress.Show();
    a.counts = RebuildStockLevels(purge, true, [&] { return progress.Advance(); });
  }
  const std::string recalculated = Count(a.counts.sizes, "size", "sizes") + " recalculated from " +
                                   Count(a.counts.movements, "movement", "movements") + ".";
  // The rebuilt figures are told with a failure only when a checkpoint saved them; otherwise the
  // worker has reset its counts to 0.
  if (!a.counts.status.ok()) {
    a.told =
        a.counts.status.message() + (a.counts.saved ? " - Saved Before It: " + recalculated : " - Nothing Changed");
    pel2dll::WarningMessage(a.told);
    return a;
  }
  // A stopped run counts as done too, because the sizes finished before the stop are committed.
  a.done = true;
  a.told = std::string(a.counts.stopped ? "Stopped: " : "") + recalculated;
  pel2dll::InfoMessage(a.told);
  return a;
}

}  // namespace didodevo::commands
