/*
 * Recomputes price levels 1 and 3 to 9 from level 2, for the unit prices of stock items and for
 * the glass type prices of services, with the percentages from the settings. RunCountedCommand
 * runs each ripple twice, first to count the differing prices for the question and then to write
 * them. The stock ripple holds the whole file in one change with checkpoints, so a failed write
 * ends it. The service ripple edits one record at a time, and a service it cannot lock or commit
 * is named and passed over.
 */
#include "didodevo/commands/windows/price_ripple.h"

#include <algorithm>
#include <array>

#include "didodevo/commands/counts_text.h"
#include "didodevo/commands/windows/counted_command.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/price_rules.h"
#include "didodevo/pricing/windows/service_cost.h"
#include "didodevo/pricing/windows/special_price_update_run.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::commands {

namespace {

// The percentage of level l (1 and 3 to 9) among STOCKMART, STOCKMAR1 .. 7.
double LevelPercentage(const std::array<double, 8>& pc, int level) { return level == 1 ? pc[0] : pc[level - 2]; }

// These begin the service column names, followed by the level and the band: "LAM24" is LAM at
// level 2 in band 4.
constexpr std::array<const char*, 3> kGlassTypes = {"AN", "LAM", "TOUGH"};

std::string Changes(const RippleCounts& c, const char* one, const char* many) {
  return Count(c.prices, "price", "prices") + " of " + Count(c.records, one, many);
}

}  // namespace

// A level 2 price below 2.0 counts as 0, so 1.99 is rippled as 0 while 2.00 is used as it is. The
// level's percentage is applied first; the second call adds an increase of 0 and is there to bring
// in the round code.
double RippleStockLevel(double level2, double percentage, int roundCode) {
  const double base = level2 < 2.0 ? 0.0 : level2;
  return didodevo::pricing::PERCENTAGEINCREASE(didodevo::pricing::DBSETPCROUND(base, percentage), 0, roundCode);
}

RippleCounts StockPriceRipple(bool write, const std::function<bool()>& advance) {
  RippleCounts n;
  // Eight percentages serve levels 1 and 3 to 9: level 1 takes index 0, level 3 index 1 and level
  // 9 index 7. Level 2 has none, being the source of the others.
  const std::array<double, 8> pc = didodevo::pricing::SettingsPercentages();
  const int roundCode = didodevo::pricing::ReadStockRoundCode();
  didodevo::STOCK stock;
  pel3dll::ScopedChange change(nullptr, nullptr);
  if (!HoldForRun(stock, "Stock", write, change, n.status)) return n;
  // What the checkpoints committed stays after a failure.
  RippleCounts committed;
  // The counts go back to the last checkpoint, so the message claims only prices that were
  // committed; walked keeps its value.
  auto failed = [&] {
    const xbase::Status why =
        change.failure().ok() ? xbase::Status::Error("The Stock Prices Could Not Be Written") : change.failure();
    change.abandon();
    n.records = committed.records;
    n.prices = committed.prices;
    n.saved = committed.records != 0;
    n.status = why;
    return n;
  };
  for (stock.goTop(); !stock.eof(); stock.skip()) {
    if (stock.deleted()) continue;
    if (advance && !advance()) {
      n.stopped = true;
      break;
    }
    ++n.walked;
    const uint32_t rec = stock.recNo();
    size_t changed = 0;
    for (const didodevo::pricing::StockKind kind : didodevo::pricing::kStockKinds) {
      // Every level starts from this one value and not from the level before it. As level 2 is
      // never written, running the ripple again with the same settings gives the same prices.
      const double base = Num(stock, didodevo::pricing::StockColumns(kind, 2).unit);
      for (int level = 1; level <= 9; ++level) {
        if (level == 2) continue;
        const std::string column = didodevo::pricing::StockColumns(kind, level).unit;
        // Rounded before the comparison, so 12.3456 is compared and stored as 12.35 and further
        // decimals do not count as a change.
        const double value = runtime::Round(RippleStockLevel(base, LevelPercentage(pc, level), roundCode), 2);
        if (value == Num(stock, column)) continue;
        if (write && (!change.lock(stock, rec) || !change.put(stock, rec, column, value))) return failed();
        ++changed;
      }
    }
    // An item counts once however many of its prices differ: 5 prices in one item add 1 to records
    // and 5 to prices.
    if (changed != 0) {
      ++n.records;
      n.prices += changed;
    }
    (void)stock.goTo(rec);
    // Tested after all kinds and levels of the item, so a checkpoint does not commit an item with
    // only part of its new prices.
    if (write && change.heldCount() >= kRecordsPerCheckpoint) {
      if (!change.checkpoint()) return failed();
      committed = n;
    }
  }
  if (write && !change.commit()) return failed();
  return n;
}

// Takes no hold on the whole file. A service that cannot be written goes into held while status
// stays ok, so RunCountedCommand reports the run as done and the names are told with the result.
RippleCounts ServicePriceRipple(bool write, const std::function<bool()>& advance) {
  RippleCounts n;
  const std::array<double, 8> pc = didodevo::pricing::SettingsPercentages();
  didodevo::SERVICE services;
  if (!services.isOpen()) {
    n.status = xbase::Status::Error("The Service Table Could Not Be Opened");
    return n;
  }
  for (services.goTop(); !services.eof(); services.skip()) {
    if (services.deleted()) continue;
    // The service ripple runs to its end: each service stands on its own.
    if (advance) (void)advance();
    ++n.walked;
    // Collected before any edit begins, so a service whose prices are already right is never
    // locked. Each service has 5 bands of 3 types at 8 levels, 120 prices, to compare.
    std::vector<std::pair<std::string, double>> values;
    for (int band = 1; band <= 5; ++band) {
      for (const char* type : kGlassTypes) {
        const std::string b = std::to_string(band);
        const double level2 = Num(services, std::string(type) + "2" + b);
        for (int level = 1; level <= 9; ++level) {
          if (level == 2) continue;
          const std::string column = std::string(type) + std::to_string(level) + b;
          // Unlike the stock ripple, this uses level 2 as it stands, with no lower limit and no
          // round code.
          const double value = runtime::Round(didodevo::pricing::DBSETPCROUND(level2, LevelPercentage(pc, level)), 2);
          if (value != Num(services, column)) values.emplace_back(column, value);
        }
      }
    }
    if (values.empty()) continue;
    if (write) {
      const uint32_t rec = services.recNo();
      const std::string name = runtime::AllTrim(services.fieldGet("TYPE").text());
      pel3dll::RecordEdit edit(services, pel3dll::EditMode::kLock, nullptr, false);
      if (!edit) {
        // A service with a blank TYPE is named by its record number, as in "record 17".
        n.held.push_back(name.empty() ? "record " + std::to_string(rec) : name);
        (void)services.goTo(rec);
        continue;
      }
      for (const auto& [column, value] : values) edit.put(column, value);
      // A failed commit is treated like a failed lock: the service is listed in held and skips the
      // counts below.
      if (!edit.commit()) {
        n.held.push_back(name.empty() ? "record " + std::to_string(rec) : name);
        (void)services.goTo(rec);
        continue;
      }
      (void)services.goTo(rec);
    }
    // When counting, this takes in each service that differs; when writing, only those committed,
    // so the result can be lower than the number in the question.
    ++n.records;
    n.prices += values.size();
  }
  return n;
}

// The question sets the changing prices and items against the number walked, which leaves out
// deleted records.
RippleAnswer StockRippleCommand(QWidget* owner) {
  return RunCountedCommand<RippleCounts>(
      owner, didodevo::rights::kStock, "Stock", "Stock Price Re-Set", "Stock Price Re-Set", StockPriceRipple,
      [](const RippleCounts& plan) {
        return "Confirm Re-Set Stock Prices? " + Changes(plan, "stock item", "stock items") + " of " +
               std::to_string(plan.walked) + " will change.";
      },
      [](const RippleCounts& done) { return Changes(done, "stock item", "stock items") + " re-set."; });
}

RippleAnswer ServiceRippleCommand(QWidget* owner) {
  return RunCountedCommand<RippleCounts>(
      owner, didodevo::rights::kStock, "Stock", "Service Price Ripple From Trade", "Service Price Ripple From Trade",
      ServicePriceRipple,
      [](const RippleCounts& plan) {
        return "Continue? " + Changes(plan, "service", "services") + " of " + std::to_string(plan.walked) +
               " will change.";
      },
      [](const RippleCounts& done) {
        // Services left out are named in the same message as the number re-set, so the user can
        // see which ones still have their old prices.
        std::string told = Changes(done, "service", "services") + " re-set.";
        if (!done.held.empty()) {
          std::string names;
          for (const std::string& h : done.held) names += (names.empty() ? "" : ", ") + h;
          told += " In use elsewhere, left as they were: " + names + ".";
        }
        return told;
      });
}

}  // namespace didodevo::commands
