#pragma once
// A pass over a whole table in record order, its file read in large blocks:
// for runs that need a large share of a table's rows, which a walk in a
// tag's order reads one record at a time, all over the file. Only the
// columns asked for are decoded, as numbers, dates or logicals (a text is
// read through the table, on the record the pass stands on).
#include <cstdint>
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
  // when stopped or the file could not be read.
  bool Each(const std::function<bool()>& going, const std::function<bool()>& visit);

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

}  // namespace didodevo::reports
