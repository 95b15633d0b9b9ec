#pragma once
// The rows of a layout's work tables, read once from their files in the
// report data folder (the caller has filled and closed them). Rendering
// walks these copies, so a table is open only while it is read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/layout.h"
#include "platform/report/status.h"
#include "platform/runtime/value.h"
#include "platform/xbase/schema.h"

namespace report {

// The rows are packed (a number in 8 bytes, a text in its bytes and a
// length), a few times smaller than the values they hold, since a report
// holds every row of its work tables while it renders.
struct SourceRows {
  const Source* def = nullptr;
  std::string path;  // the DBF as found
  std::vector<xbase::FieldSpec> fields;
  std::vector<uint32_t> recnos;  // record number of each row
  // The row expressions see; -1: none (fields read as blanks).
  int current = -1;

  // 0-based position of a field, case-insensitive; -1 when absent.
  int fieldIndex(std::string_view name) const;
  // The value of field f on the current row, or the blank of its type.
  runtime::Value value(int f) const;

  // Rows, in the order walked.
  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  // Adds a row: a value per field.
  void append(const std::vector<runtime::Value>& row);
  // Gives back what the appends reserved beyond the rows.
  void shrink() {
    packed_.shrink_to_fit();
    starts_.shrink_to_fit();
    recnos.shrink_to_fit();
  }

 private:
  std::string packed_;               // every row's fields, one after the other
  std::vector<size_t> starts_;       // where each row begins in packed_
  std::vector<runtime::Value> odd_;  // values of kinds not packed (arrays)
};

// The blank of a field's type: blanks of its width, 0, the blank date, false.
runtime::Value BlankOf(const xbase::FieldSpec& field);

// Reads the table of source from folder (its file name resolved without
// regard to letter case), read-only and shared, in its order tag when the
// source names one. Deleted rows are left out while the engine hides them.
// Failure names the layout, the source and the fault:
//   Layout "repinv.rpt": source OEITEM: work table "oeitem.dbf" not found in /data/rep
Status LoadSourceRows(const Source& source, const std::string& layoutName, const std::string& folder, SourceRows* out);

}  // namespace report
