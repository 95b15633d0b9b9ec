#include "didodevo/commands/duplicate_items.h"

#include <map>
#include <vector>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/scoped_change.h"

namespace didodevo::commands {

namespace {

// The fraction is dropped, so codes and products compare as whole numbers and can serve as map
// keys.
long Whole(xbase::DataServer& t, const char* column) { return static_cast<long>(t.fieldGet(column).number()); }

struct Size {
  uint32_t rec;
  long product;
  long newCode;  // 0: keeps the code
};

}  // namespace

DuplicateFix FixDuplicateItemCodes(bool write) {
  DuplicateFix f;
  didodevo::STOCKSIZE sizes;
  didodevo::STOCKLVL ledger;
  didodevo::STORE moves;
  didodevo::DELIVERY items;
  didodevo::PITEMS purchases;
  didodevo::GCP settings;
  if (!sizes.isOpen()) {
    f.status = xbase::Status::Error("The Stock Sizes Could Not Be Opened");
    return f;
  }
  (void)sizes.setOrder(0);
  // Filled in record order, so element 0 of a group is the earliest record and the one that keeps
  // its code. Code 0 means no code and is not treated as shared.
  std::map<long, std::vector<Size>> byCode;
  for (sizes.goTop(); !sizes.eof(); sizes.skip()) {
    if (sizes.deleted() || Whole(sizes, "ITEMCODE") == 0) continue;
    byCode[Whole(sizes, "ITEMCODE")].push_back({sizes.recNo(), Whole(sizes, "PRODUCTREF"), 0});
  }
  std::erase_if(byCode, [](const auto& group) { return group.second.size() < 2; });
  f.codes = byCode.size();
  // Three sizes on code 500 and two on code 501 give 2 + 1 = 3 new codes.
  for (const auto& [code, group] : byCode) f.recoded += group.size() - 1;
  if (f.recoded == 0) return f;

  pel3dll::ScopedChange change(nullptr, nullptr);
  peldll::TableObject* const refs[] = {&ledger, &moves, &items, &purchases};
  if (write) {
    if (!settings.isOpen() || settings.eof()) {
      f.status = xbase::Status::Error("The Settings Record Could Not Be Read - Nothing Changed");
      return f;
    }
    const uint32_t gcp = change.lock(settings, pel3dll::Rank::kDetail);
    bool held = gcp != 0 && change.holdFile(sizes);
    for (peldll::TableObject* t : refs) held = held && (!t->isOpen() || change.holdFile(*t));
    if (!held) {
      f.status = change.failure().ok() ? xbase::Status::Error("A Table Is In Use - Nothing Changed") : change.failure();
      f.recoded = 0;
      return f;
    }
    std::string refusal;
    // Reserves a run of f.recoded numbers in one step: with first 700 and three sizes to re-code,
    // the loop below hands out 700, 701 and 702.
    const int64_t first =
        pel3dll::WebGetNextBulkReference(settings, "ITEMCODE", static_cast<int64_t>(f.recoded), &refusal);
    if (first == 0 || !change.wrote(true, settings)) {
      f.status = xbase::Status::Error(refusal.empty() ? "No Item Code Could Be Taken From The Counter" : refusal);
      change.abandon();
      f.recoded = 0;
      return f;
    }
    int64_t next = first;
    for (auto& [code, group] : byCode) {
      for (size_t i = 1; i < group.size(); ++i) group[i].newCode = static_cast<long>(next++);
    }
  } else {
    // Must not be 0, since 0 in newCode means "keeps its code" and the row would not be counted.
    long fake = -1;  // any code but the shared one, for counting
    for (auto& [code, group] : byCode) {
      for (size_t i = 1; i < group.size(); ++i) group[i].newCode = fake--;
    }
  }
  // Gives up the change and clears the counts of work done; codes stays, as it tells what was
  // found.
  auto failed = [&] {
    f.status = change.failure().ok() ? xbase::Status::Error("The Repair Could Not Be Written") : change.failure();
    change.abandon();
    f.recoded = f.references = f.unsure = 0;
    return f;
  };
  for (const auto& [code, group] : byCode) {
    for (const Size& s : group) {
      if (s.newCode != 0 && write &&
          !(change.lock(sizes, s.rec, pel3dll::Rank::kItem) && change.put(sizes, s.rec, "ITEMCODE", s.newCode)))
        return failed();
    }
  }
  // Record order is set for each table because the walk rewrites ITEMCODE, and under an index on
  // that column a changed row could move and be missed or met twice.
  for (peldll::TableObject* t : refs) {
    if (!t->isOpen()) continue;
    (void)t->setOrder(0);
    for (t->goTop(); !t->eof(); t->skip()) {
      if (t->deleted()) continue;
      const auto group = byCode.find(Whole(*t, "ITEMCODE"));
      if (group == byCode.end()) continue;
      const long product = Whole(*t, "PRODUCTREF");
      const Size* match = nullptr;
      int matches = 0;
      // Say code 500 is shared by product 10, which keeps it, and product 20, now 700. A row of
      // product 20 moves to 700, one of product 10 stays, and one of product 30 matches nothing
      // and stays. Were product 20 there twice, its rows would be unsure.
      for (const Size& s : group->second) {
        if (s.product == product) {
          ++matches;
          match = &s;
        }
      }
      if (matches > 1) {
        ++f.unsure;
        continue;
      }
      if (!match || match->newCode == 0) continue;
      const uint32_t rec = t->recNo();
      if (write && !(change.lock(*t, rec, pel3dll::Rank::kHeader) && change.put(*t, rec, "ITEMCODE", match->newCode)))
        return failed();
      ++f.references;
    }
  }
  if (write && !change.commit()) return failed();
  return f;
}

}  // namespace didodevo::commands
