#pragma once
// The one way to reach a table that has no table class yet (the machines,
// say) by its file name and column names: opened shared in the data folder
// (the file in any letter case), positioned by a number on a tag when the
// tag is there (else by a scan of the column), read by column name. A
// column the file lacks, or no current record, reads as nil.
#include <memory>
#include <string>
#include <string_view>

#include "peldll/tables/table_object.h"
#include "platform/runtime/value.h"
#include "platform/xbase/table.h"

namespace didodevo::orders {

class NamedTable {
 public:
  NamedTable(const NamedTable&) = delete;
  NamedTable& operator=(const NamedTable&) = delete;
  // Opens <data folder>/<file> shared; isOpen() says whether it worked.
  explicit NamedTable(std::string_view file);
  // The same reading over a table that has its class: the class object
  // opens it (its file, index and columns as described).
  explicit NamedTable(std::unique_ptr<peldll::TableObject> object);
  bool isOpen() const { return table_->isOpen(); }
  const xbase::Status& status() const { return table_->status(); }
  xbase::Table& table() { return *table_; }

  // Stands on the first record whose column equals the number: a seek on
  // the tag when it exists, else a scan. False (and past the end) when none.
  bool Find(std::string_view tag, std::string_view column, double value);
  // Stands past the last record: every column reads nil.
  void Leave();
  // True while standing on a record.
  bool OnRecord() const { return isOpen() && !table_->eof() && !table_->bof(); }
  runtime::Value Get(std::string_view column);
  double Number(std::string_view column) { return Get(column).number(); }
  std::string Text(std::string_view column);
  bool Logic(std::string_view column) { return Get(column).logic(); }

 private:
  std::unique_ptr<peldll::TableObject> object_;
  xbase::Table own_;
  xbase::Table* table_ = &own_;
};

}  // namespace didodevo::orders
