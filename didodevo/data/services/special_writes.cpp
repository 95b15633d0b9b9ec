#include "didodevo/data/services/special_writes.h"

#include <algorithm>
#include <map>
#include <set>

#include "didodevo/data/services/live_seek.h"
#include "didodevo/data/services/column_values.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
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

// The change's own refusal: "in use", or the kept journal the table waits on.
xbase::Status LockFailure(const pel3dll::ScopedChange& change, peldll::TableObject& t, pel3dll::LockKind kind) {
  if (!change.failure().ok()) return change.failure();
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

// Rows a whole-file transfer holds before it commits the clients done.
constexpr size_t kRowsPerCheckpoint = 256;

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
  // One change under the target's file lock: on any failure every row
  // written since the last checkpoint gets its old values back, every row
  // appended goes and every row deleted comes back. A client's rows are
  // replaced in place, pair by pair, and the rows the source no longer has
  // are deleted after them: a process that dies half way leaves each pair
  // with its old or its new prices and no client without prices it had.
  pel3dll::ScopedChange change(nullptr, nullptr);
  if (!change.holdFile(target)) {
    r.status = LockFailure(change, target, pel3dll::LockKind::kFile);
    return r;
  }
  // What the checkpoints committed stays after a failure.
  TransferResult committed;
  auto failed = [&](xbase::Status why) {
    change.abandon();
    const size_t duplicates = r.duplicates;
    r = committed;
    r.saved = committed.copied != 0 || committed.removed != 0;
    r.duplicates = duplicates;
    r.status = std::move(why);
    return r;
  };
  // The target rows of the clients replaced, by client; the first row of
  // each pair is the one a source row of that pair overwrites.
  std::map<std::pair<long, long>, uint32_t> firstOfPair;
  std::map<long, std::vector<uint32_t>> oldRows;
  (void)target.setOrder(0);
  for (target.goTop(); !target.eof(); target.skip()) {
    if (target.deleted() || !Contains(replaced, Whole(target, "CLIENTREF"))) continue;
    oldRows[Whole(target, "CLIENTREF")].push_back(target.recNo());
    if (rule)
      firstOfPair.emplace(std::pair{Whole(target, "CLIENTREF"), Whole(target, rule->itemColumn)}, target.recNo());
  }
  // The source rows by client, each client's in their order.
  std::map<long, std::vector<const peldll::RecordArray*>> rowsOf;
  for (const peldll::RecordArray& row : rows)
    rowsOf[static_cast<long>(peldll::PairValue(row, "CLIENTREF").number())].push_back(&row);
  std::set<std::pair<long, long>> pairs;
  size_t done = 0;
  // Client by client: its rows written, then its rows left over deleted.
  // The change commits between clients once it holds a few hundred rows, so
  // the memory of a whole-file transfer stays flat and a failure or a kill
  // leaves each client with its old prices or its new ones.
  for (const long client : replaced) {
    std::set<uint32_t> kept;
    for (const peldll::RecordArray* row : rowsOf[client]) {
      if (progress) progress(++done, rows.size());
      uint32_t into = 0;
      if (rule) {
        const long item = static_cast<long>(peldll::PairValue(*row, rule->itemColumn).number());
        if (!pairs.insert({client, item}).second) {
          ++r.duplicates;
          continue;
        }
        const auto at = firstOfPair.find({client, item});
        if (at != firstOfPair.end()) into = at->second;
      }
      if (into != 0) {
        if (!change.lock(target, into)) return failed(change.failure());
        kept.insert(into);
      } else if (change.append(target) == 0) {
        return failed(change.failure());
      }
      std::string column;
      if (!PutWholeRow(target, *row, {}, &column)) {
        return failed(
            {xbase::Code::kOverflow, "The value of " + column + " does not fit " + pel3dll::TableRef(target).name()});
      }
      ++r.copied;
    }
    for (const uint32_t rec : oldRows[client]) {
      if (kept.count(rec) == 0 && (!change.lock(target, rec) || !change.deleteRecord(target, rec)))
        return failed(change.failure());
    }
    r.removed += oldRows[client].size();
    if (change.heldCount() >= kRowsPerCheckpoint) {
      if (!change.checkpoint()) return failed(change.failure());
      committed = r;
    }
  }
  if (!change.commit()) {
    const xbase::Status why = change.failure();
    return failed(why.ok() ? xbase::Status::Error("The transfer could not be written") : why);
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

namespace {
PairStep& Step() {
  static PairStep step;
  return step;
}
void StepDone(const char* step) {
  if (Step()) Step()(step);
}
}  // namespace

void SetPairStep(PairStep step) { Step() = std::move(step); }

xbase::Status AppendSpecialRow(pel3dll::ScopedChange& change, peldll::TableObject& table, double client, double item) {
  const PairRule* rule = PairRuleOf(table);
  if (!rule) return {xbase::Code::kInvalidArgument, "Not a special price table"};
  // The file lock covers the look-up, the append and the key until the
  // change commits: no other workstation adds a row meanwhile, nor has one
  // pending (its new row holds a record lock, which the file lock waits for).
  if (!change.holdFile(table)) return LockFailure(change, table, pel3dll::LockKind::kFile);
  const bool found = FindPairRow(table, client, item) != 0;
  StepDone("looked up");
  if (found) return {xbase::Code::kExists, std::string(rule->duplicateText)};
  const uint32_t row = change.append(table);
  if (row == 0) return LockFailure(change, table, pel3dll::LockKind::kAppend);
  StepDone("appended");
  if (!change.put(table, row, "CLIENTREF", client) || !change.put(table, row, rule->itemColumn, item))
    return change.failure();
  StepDone("keyed");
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
      // Each row is one change: the copy, and any second row of the pair
      // deleted, or nothing.
      pel3dll::ScopedChange change(nullptr, nullptr);
      if (existing.empty()) {
        xbase::Status s = AppendSpecialRow(change, table, client, item);
        if (!s.ok()) return {s.code(), s.message() + where};
      } else {
        // The first row becomes the copy; any further one goes.
        for (size_t i = 1; i < existing.size(); ++i) {
          if (!change.lock(table, existing[i]) || !change.deleteRecord(table, existing[i])) {
            const xbase::Status s = change.failure();
            return {s.code(), s.message() + where};
          }
        }
        if (!change.lock(table, existing.front())) {
          xbase::Status s = LockFailure(change, table, pel3dll::LockKind::kRecord);
          return {s.code(), s.message() + where};
        }
      }
      std::string failed;
      if (!PutWholeRow(table, row, {"CLIENTREF"}, &failed)) {
        return {xbase::Code::kOverflow, "The value of " + failed + " does not fit" + where};
      }
      if (!change.commit()) return {xbase::Code::kFailed, "The copy could not be written" + where};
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
