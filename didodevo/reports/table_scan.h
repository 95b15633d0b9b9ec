#pragma once
// A pass over a whole table in record order, its file read in large blocks:
// for runs that need a large share of a table's rows, which a walk in a
// tag's order reads one record at a time, all over the file. Only the
// columns asked for are decoded, as numbers, dates or logicals (a text is
// read through the table, on the record the pass stands on).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/schema.h"
#include "platform/xbase/table.h"

namespace didodevo::reports {

class TableScan {
 public:
  // columns: what the visit reads, by their place in this list; a column
  // the table lacks reads as blank.
  TableScan(xbase::Table& t, std::vector<std::string> columns);

  // visit() for each record in record order (deleted ones left out when t
  // hides them); going() is asked at the first record and every few
  // thousand after, and false from it or from visit stops the pass. False
  // when stopped or the file could not be read. With parts > 1, the records
  // of the part-th of parts equal slices of the file alone.
  bool Each(const std::function<bool()>& going, const std::function<bool()>& visit, unsigned part = 0,
            unsigned parts = 1);
  // The same over the records recnos alone (rising; a number past the end
  // of the file left out), read where they lie: for the few records a
  // tag found, decoded as a whole pass decodes them.
  bool EachOf(const std::vector<uint32_t>& recnos, const std::function<bool()>& visit);

  // The record the pass stands on.
  uint32_t recNo() const { return recno_; }
  // Its column i (of the list given): a number (0 when blank), a date
  // (blank when blank) or a logical.
  double Num(int i) const;
  runtime::Date DateOf(int i) const;
  bool Logic(int i) const;
  // Whether column i is a date column.
  bool IsDate(int i) const { return specs_[static_cast<size_t>(i)].type == 'D'; }
  // Records read so far (benchmarks).
  uint64_t read() const { return read_; }

 private:
  xbase::Table& t_;
  std::vector<xbase::FieldSpec> specs_;
  std::vector<int> offsets_;  // -1: no such column
  const char* rec_ = nullptr;
  uint32_t recno_ = 0;
  uint64_t read_ = 0;
};

// A pass over a large table cut into shards read side by side, each on a
// thread of its own with a TableScan of the same columns: the decoding and
// the reads of one shard go on while another waits for the disk. A small
// table is one shard, read on the calling thread. Shard s holds records
// before shard s + 1's, so what each shard finds, kept apart and joined in
// shard order, is in record order.
class ShardedScan {
 public:
  ShardedScan(xbase::Table& t, const std::vector<std::string>& columns);
  ShardedScan(const ShardedScan&) = delete;
  ShardedScan& operator=(const ShardedScan&) = delete;

  size_t shards() const { return scans_.size(); }
  // The records a shard holds at most, as the table counted them when the
  // pass was made: what a shard may keep, reserved on the calling thread
  // before the pass, is allocated once there and given back there.
  size_t ShardRecords() const { return shardRecords_; }
  // visit(shard, scan) for each record of each shard, the shards at once:
  // visit touches only its shard's own things, or reads what nothing
  // changes meanwhile. going(records read so far) is asked on the calling
  // thread before the first record and every few milliseconds; false from
  // it stops every shard, false from visit its own. False when stopped or
  // a file could not be read.
  bool Each(const std::function<bool(uint64_t read)>& going,
            const std::function<bool(size_t shard, const TableScan& scan)>& visit);
  // Records read, every shard's.
  uint64_t read() const;

 private:
  std::vector<std::unique_ptr<TableScan>> scans_;
  size_t shardRecords_ = 0;
};

// Files of at least bytes are cut into shards (a test sets it low to cut
// small ones); returns the size it replaces.
uint64_t SetShardedScanFrom(uint64_t bytes);

// A run that finds its rows through a tag walks the tag for its first
// page; when a walk of the rest would read more than share of the file's
// pages, it reads the rest in a pass of the file and joins in memory.
// firstRows: the rows walked before that pass. A walk reads its pages one
// at a time and all over the file, a pass in large blocks in turn: over
// 200,000 orders and 1,000,000 items, a walk touching a seventh of the
// pages at random is as quick as the pass from the disk and quicker from
// the cache, one touching three tenths four times slower from the disk,
// one touching nearly half (an eighth of the records, five to a page) six
// times slower.
struct WalkThenPass {
  uint32_t firstRows = 200;
  double share = 1.0 / 5;
};
const WalkThenPass& WalkThenPassNow();
// Replaces the rule (a test makes every run pass); returns the one it replaces.
WalkThenPass SetWalkThenPass(WalkThenPass rule);

// The pages of a file (4 KiB each) that a walk of keys of the records of a
// stretch of span records of recordBytes each reads, when they lie at
// random within it: of the stretch's P pages, P * (1 - (1 - 1/P)^keys).
double PagesTouched(double keys, double span, double recordBytes);
// The pages of t's file that a walk of keys entries of its current order,
// from the one keyNo numbers first, reads: the records of a few entries
// along the way show over how long a stretch of the file they lie (the
// whole file when the order is not the file's, a short one when the file
// was written in the tag's order). Leaves t on another record.
double WalkPages(xbase::Table& t, uint32_t first, uint32_t keys);
// Whether those entries are better read in a pass of the file than walked:
// the walk would read more than the rule's share of the file's pages, at
// random. Leaves t on another record when it had to look.
bool PassBetter(xbase::Table& t, uint32_t first, uint32_t keys);

// The records of t whose date column lies within first..last (neither
// blank), in the order of a tag keyed by that date alone, ascending: by
// date, then record. Found in a pass of the file; going() false stops it
// (false then).
bool DatedRecords(xbase::Table& t, const std::string& dateColumn, runtime::Date first, runtime::Date last,
                  const std::function<bool(uint64_t read)>& going, std::vector<uint32_t>* records);

// Numbers (order numbers, item references) to places: a table indexed by
// the number itself when the numbers are whole and not far above their
// count, as they are in a business's files, else a hash table. The passes
// look up a number a record, so the look-up must not cost a miss of the
// cache in a large hash table's chains.
class NumberIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  // key at place (places rising from 0 as they are added).
  void Add(double key, uint32_t place) { added_.emplace_back(key, place); }
  // Made ready for Find once every number is added; each place chained to
  // the one added before it of the same key (kNone for the first), so that
  // Find's place leads through them all.
  void Seal(std::vector<uint32_t>* before) {
    before->assign(added_.size(), kNone);
    double most = 0;
    bool whole = true;
    for (const auto& [k, place] : added_) {
      if (!(k >= 0 && k < 4294967295.0 && k == static_cast<double>(static_cast<uint64_t>(k)))) whole = false;
      most = k > most ? k : most;
    }
    dense_ = whole && most <= 4.0 * static_cast<double>(added_.size()) + 65536;
    if (dense_) table_.assign(static_cast<size_t>(most) + 1, kNone);
    for (const auto& [k, place] : added_) {
      uint32_t& last = dense_ ? table_[static_cast<size_t>(k)] : hashed_.try_emplace(k, kNone).first->second;
      (*before)[place] = last;
      last = place;
    }
    added_.clear();
    added_.shrink_to_fit();
  }
  // The last place of key, or kNone.
  uint32_t Find(double key) const {
    if (dense_) {
      if (!(key >= 0 && key < static_cast<double>(table_.size()))) return kNone;
      const auto at = static_cast<size_t>(key);
      return static_cast<double>(at) == key ? table_[at] : kNone;
    }
    const auto at = hashed_.find(key);
    return at == hashed_.end() ? kNone : at->second;
  }

 private:
  std::vector<std::pair<double, uint32_t>> added_;
  std::unordered_map<double, uint32_t> hashed_;
  std::vector<uint32_t> table_;
  bool dense_ = false;
};

}  // namespace didodevo::reports
