#include "didodevo/data/services/special_writes.h"

#include <algorithm>
#include <set>

#include "didodevo/data/services/live_seek.h"
#include "didodevo/data/services/column_values.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::services {
namespace {

constexpr PairRule kRules[] = {
    {"SERVICEREF", "CLISERV", false, kDuplicateService},
    {"SERVICEREF", "CLISERVR", false, kDuplicateService},
    {"PRODUCTREF", "PRPRODUC", true, kDuplicateStock},
    {"PRODUCTREF", "PRPRODUC", true, kDuplicateStock},
};
constexpr std::string_view kRuleTables[] = {"SpecialService", "CLISERVP", "SpecialPrice", "pricepen"};

long Whole(xbase::DataServer& t, std::string_view column) { return static_cast<long>(t.fieldGet(column).number()); }

// Restores a table's order and row when it goes out of scope.
class KeepPlace {
 public:
  explicit KeepPlace(peldll::TableObject& t) : t_(t), order_(t.orderNumber()), recno_(t.eof() ? 0 : t.recNo()) {}
  ~KeepPlace() {
    (void)t_.setOrder(order_);
    if (recno_ != 0) {
      (void)t_.goTo(recno_);
    } else {
      (void)t_.goBottom();
      (void)t_.skip();
    }
  }

 private:
  peldll::TableObject& t_;
  int order_;
  uint32_t recno_;
};

// Live rows of the pair in record-number order; the table is left in the
// pair tag.
std::vector<uint32_t> PairRows(peldll::TableObject& t, const PairRule& rule, long client, long item) {
  std::vector<uint32_t> rows;
  if (!t.setOrder(rule.tag)) {
    // No index: walk the file.
    (void)t.setOrder(0);
    for (t.goTop(); !t.eof(); t.skip()) {
      if (!t.deleted() && Whole(t, "CLIENTREF") == client && Whole(t, rule.itemColumn) == item)
        rows.push_back(t.recNo());
    }
    return rows;
  }
  const std::string key = rule.productFirst ? ProductClientKey(item, client) : ClientServiceKey(client, item);
  auto same = [&] { return Whole(t, "CLIENTREF") == client && Whole(t, rule.itemColumn) == item; };
  if (!t.seek(runtime::Value(key))) return rows;
  for (; !t.eof() && same(); t.skip()) {
    if (!t.deleted()) rows.push_back(t.recNo());
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

xbase::Status LockFailure(peldll::TableObject& t, pel3dll::LockKind kind) {
  return {xbase::Code::kLocked, pel3dll::LockFailureText(kind, pel3dll::TableRef(t).name(), false)};
}

bool Contains(const std::set<long>& set, long v) { return set.count(v) != 0; }

// The live rows of a table in record order, optionally of the clients in
// `only`; the table is left in natural order.
std::vector<peldll::RecordArray> LiveRows(peldll::TableObject& t, const std::set<long>* only) {
  std::vector<peldll::RecordArray> rows;
  (void)t.setOrder(0);
  for (t.goTop(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    if (only && !Contains(*only, Whole(t, "CLIENTREF"))) continue;
    rows.push_back(t.RecordGet());
  }
  return rows;
}

TransferResult Transfer(peldll::TableObject& source, peldll::TableObject& target, const std::set<long>* clients,
                        const TransferProgress& progress) {
  TransferResult r;
  const PairRule* rule = PairRuleOf(target);
  std::vector<peldll::RecordArray> rows;
  {
    KeepPlace keep(source);
    rows = LiveRows(source, clients);
  }
  // The clients replaced: the one asked for, or every client the source has.
  std::set<long> replaced;
  if (clients) replaced = *clients;
  for (const peldll::RecordArray& row : rows)
    replaced.insert(static_cast<long>(peldll::PairValue(row, "CLIENTREF").number()));

  KeepPlace keep(target);
  if (!pel3dll::TryLock(target, pel3dll::LockKind::kFile, false)) {
    r.status = LockFailure(target, pel3dll::LockKind::kFile);
    return r;
  }
  std::vector<uint32_t> deleted, appended;
  auto undo = [&](xbase::Status why) {
    for (uint32_t rec : appended) {
      if (target.goTo(rec)) (void)target.table().deleteRecord();
    }
    for (uint32_t rec : deleted) {
      if (target.goTo(rec)) (void)target.table().recall();
    }
    (void)peldll::Release(target.table());
    r.status = std::move(why);
    r.removed = r.copied = 0;
    return r;
  };
  (void)target.setOrder(0);
  for (target.goTop(); !target.eof(); target.skip()) {
    if (target.deleted() || !Contains(replaced, Whole(target, "CLIENTREF"))) continue;
    if (!target.table().deleteRecord()) return undo(target.status());
    deleted.push_back(target.recNo());
  }
  r.removed = deleted.size();
  std::set<std::pair<long, long>> pairs;
  size_t done = 0;
  for (const peldll::RecordArray& row : rows) {
    if (progress) progress(++done, rows.size());
    if (rule) {
      const long c = static_cast<long>(peldll::PairValue(row, "CLIENTREF").number());
      const long item = static_cast<long>(peldll::PairValue(row, rule->itemColumn).number());
      if (!pairs.insert({c, item}).second) {
        ++r.duplicates;
        continue;
      }
    }
    if (!target.table().append(false)) return undo(target.status());
    appended.push_back(target.recNo());
    std::string failed;
    if (!PutWholeRow(target, row, {}, &failed)) {
      return undo(
          {xbase::Code::kOverflow, "The value of " + failed + " does not fit " + pel3dll::TableRef(target).name()});
    }
    ++r.copied;
  }
  if (!peldll::Release(target.table())) {
    r.status = target.status().ok() ? xbase::Status::Error("The transfer could not be written") : target.status();
  }
  return r;
}

}  // namespace

const PairRule* PairRuleOf(const peldll::TableObject& table) {
  for (size_t i = 0; i < std::size(kRuleTables); ++i) {
    if (runtime::Upper(table.description().className) == runtime::Upper(kRuleTables[i])) return &kRules[i];
  }
  return nullptr;
}

uint32_t FindPairRow(peldll::TableObject& table, double client, double item) {
  const PairRule* rule = PairRuleOf(table);
  if (!rule) return 0;
  KeepPlace keep(table);
  std::vector<uint32_t> rows = PairRows(table, *rule, static_cast<long>(client), static_cast<long>(item));
  return rows.empty() ? 0 : rows.front();
}

xbase::Status AppendSpecialRow(peldll::TableObject& table, double client, double item) {
  const PairRule* rule = PairRuleOf(table);
  if (!rule) return {xbase::Code::kInvalidArgument, "Not a special price table"};
  if (FindPairRow(table, client, item) != 0) return {xbase::Code::kExists, std::string(rule->duplicateText)};
  if (!pel3dll::TryLock(table, pel3dll::LockKind::kAppend, false))
    return LockFailure(table, pel3dll::LockKind::kAppend);
  const uint32_t mine = table.recNo();
  if (!table.fieldPut("CLIENTREF", client) || !table.fieldPut(rule->itemColumn, item)) {
    xbase::Status why = table.status();
    (void)table.table().deleteRecord();
    (void)peldll::Release(table.table());
    return why;
  }
  xbase::Status s = table.table().commit();
  if (!s.ok()) {
    (void)table.table().deleteRecord();
    (void)peldll::Release(table.table());
    return s;
  }
  // Another workstation may have added the pair since the look above: the
  // lower record number stays.
  const uint32_t first = FindPairRow(table, client, item);
  (void)table.goTo(mine);
  if (first != mine) {
    (void)table.table().deleteRecord();
    (void)peldll::Release(table.table());
    return {xbase::Code::kExists, std::string(rule->duplicateText)};
  }
  return {};
}

bool PutWholeRow(peldll::TableObject& table, const peldll::RecordArray& pairs, std::vector<std::string_view> keep,
                 std::string* failed) {
  for (const runtime::Pair& p : pairs) {
    if (std::any_of(keep.begin(), keep.end(),
                    [&](std::string_view k) { return runtime::Upper(k) == runtime::Upper(p.first); })) {
      continue;
    }
    if (table.fieldPos(p.first) == 0) continue;
    if (!WriteColumn(table, p.first, p.second)) {
      if (failed) *failed = p.first;
      return false;
    }
  }
  return true;
}

xbase::Status CopyClientRows(peldll::TableObject& table, double fromClient, const std::vector<double>& toClients) {
  const PairRule* rule = PairRuleOf(table);
  if (!rule) return {xbase::Code::kInvalidArgument, "Not a special price table"};
  const std::set<long> from{static_cast<long>(fromClient)};
  std::vector<peldll::RecordArray> rows;
  {
    KeepPlace keep(table);
    rows = LiveRows(table, &from);
  }
  KeepPlace keep(table);
  for (double to : toClients) {
    const long client = static_cast<long>(to);
    if (client == static_cast<long>(fromClient)) continue;
    for (const peldll::RecordArray& row : rows) {
      const long item = static_cast<long>(peldll::PairValue(row, rule->itemColumn).number());
      const std::string where = " (client " + std::to_string(client) + ", " + runtime::Proper(rule->itemColumn) + " " +
                                std::to_string(item) + ")";
      std::vector<uint32_t> existing = PairRows(table, *rule, client, item);
      if (existing.empty()) {
        xbase::Status s = AppendSpecialRow(table, client, item);
        if (!s.ok()) return {s.code(), s.message() + where};
      } else {
        // The first row becomes the copy; any further one goes.
        for (size_t i = 1; i < existing.size(); ++i) {
          (void)table.goTo(existing[i]);
          if (!pel3dll::TryLock(table, pel3dll::LockKind::kRecord, false)) {
            xbase::Status s = LockFailure(table, pel3dll::LockKind::kRecord);
            return {s.code(), s.message() + where};
          }
          const bool removed = table.table().deleteRecord();
          if (!peldll::Release(table.table()) || !removed) {
            return {xbase::Code::kFailed, "A second row could not be removed" + where};
          }
        }
        (void)table.goTo(existing.front());
        if (!pel3dll::TryLock(table, pel3dll::LockKind::kRecord, false)) {
          xbase::Status s = LockFailure(table, pel3dll::LockKind::kRecord);
          return {s.code(), s.message() + where};
        }
      }
      std::string failed;
      if (!PutWholeRow(table, row, {"CLIENTREF"}, &failed)) {
        (void)peldll::Release(table.table());
        return {xbase::Code::kOverflow, "The value of " + failed + " does not fit" + where};
      }
      if (!peldll::Release(table.table())) return {xbase::Code::kFailed, "The copy could not be written" + where};
    }
  }
  return {};
}

TransferResult TransferClient(peldll::TableObject& source, peldll::TableObject& target, double client,
                              const TransferProgress& progress) {
  const std::set<long> only{static_cast<long>(client)};
  return Transfer(source, target, &only, progress);
}

TransferResult TransferAllClients(peldll::TableObject& source, peldll::TableObject& target,
                                  const TransferProgress& progress) {
  return Transfer(source, target, nullptr, progress);
}

}  // namespace didodevo::services
