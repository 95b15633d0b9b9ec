#pragma once
// A table of another subsystem reached by its file name and column names
// only, so that the order code does not depend on that subsystem's classes:
// opened shared in the data folder, positioned by a number on a tag when the
// tag is there (else by a scan of the column), read by column name. A
// column the file lacks, or no current record, reads as nil.
#include <string>
#include <string_view>

#include "platform/runtime/value.h"
#include "platform/xbase/table.h"

namespace didodevo::orders {

class NamedTable {
 public:
  // Opens <data folder>/<file> shared; isOpen() says whether it worked.
  explicit NamedTable(std::string_view file);
  bool isOpen() const { return table_.isOpen(); }
  const xbase::Status& status() const { return table_.status(); }
  xbase::Table& table() { return table_; }

  // Stands on the first record whose column equals the number: a seek on
  // the tag when it exists, else a scan. False (and past the end) when none.
  bool Find(std::string_view tag, std::string_view column, double value);
  // Stands past the last record: every column reads nil.
  void Leave();
  // True while standing on a record.
  bool OnRecord() const { return isOpen() && !table_.eof() && !table_.bof(); }
  runtime::Value Get(std::string_view column);
  double Number(std::string_view column) { return Get(column).number(); }
  std::string Text(std::string_view column);
  bool Logic(std::string_view column) { return Get(column).logic(); }

 private:
  xbase::Table table_;
};

}  // namespace didodevo::orders
