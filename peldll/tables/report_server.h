#pragma once
// ReportServer: the base of every report and document work table. A work
// table lies in the report data folder (pel3dll::SetRepPath), is refreshed
// there from its empty template in the program's work folder, opens
// exclusively and read-write, and is emptied when it opens. Besides the
// record operations it adds numbers into the current row, so that a report
// can accumulate totals.
#include <string>
#include <string_view>
#include <vector>

#include "peldll/tables/table_object.h"

namespace peldll {

class ReportServer : public TableObject {
 public:
  // Stores a non-empty name unchanged (no extension rule); returns the
  // stored name.
  std::string GetcName(std::string_view name) override;
  // Stores the report data folder, refreshes the template (CopyOriginal)
  // and returns the folder. REQUIRES: GetcName has stored the name.
  std::string PathGet() override;

  // Refreshes the work table in the report data folder from its template
  // in the work folder by the one rule of work_table_refresh.h (missing, or
  // dated on or before the template; never while in use; the table, memo
  // and index as one set, the old set put back when a step fails). Nothing
  // when the name is empty, the two folders are the same, or the template
  // is missing. A failure leaves the old table to open and is kept in
  // RefreshError.
  void CopyOriginal();
  // Why the last CopyOriginal failed; empty when it did not.
  const std::string& RefreshError() const { return refreshError_; }

  // Copies every column the source has, by column name, also when the value
  // is equal or empty.
  void RecordPut2(xbase::DataServer& source) override;
  // Adds each non-empty value to its numeric column (format type "N");
  // other pairs are skipped.
  void RecordPutPlus(const RecordArray& pairs);
  // For each listed numeric column the source has: adds the source's value
  // when the sum lies within the guard -(10^(W-D) - 1) .. 10^(W-D+1) - 1 of
  // the column format's width W and decimals D; otherwise leaves it. A sum
  // within the guard that the column cannot hold is refused by the engine
  // and leaves the column as it was. Returns the columns so left, so that
  // the caller can tell the user the total is not whole.
  std::vector<std::string> RecordPut2Plus(xbase::DataServer& source, const std::vector<std::string>& symbols);
  // For every numeric column the source has: adds the source's value.
  void RecordPut3Plus(xbase::DataServer& source);

 protected:
  // keep: the rows stay when the table opens; the work tables never ask.
  explicit ReportServer(const TableDesc& desc, bool keep = false) : TableObject(desc), keep_(keep) {}
  // Always exclusive, read-write; then every row is removed unless keep.
  // A table missing from the report data folder, or found empty or short,
  // is first made, empty, from the description (MakeTableWhole); a making
  // that fails leaves no file and fails the open with its words.
  xbase::Status OpenTable(const std::string& path, bool shared, bool readOnly, const std::string& driver) override;
  // Empties the table once its index list is open, the table and every
  // index file of the list in one zap: an emptying before the list opened
  // would reach only the table, and an index file of the list would keep
  // the last document's keys, pointing at the rows appended next.
  void PostInit() override;

 private:
  std::string fileName_;
  std::string folder_;
  std::string refreshError_;
  bool keep_;
};

// Writes the empty template of a work table into folder, named as
// CopyOriginal looks for it (the upper-case file name), with its memo and
// index files as the description has them. Replaces an older template.
xbase::Status MakeTemplate(const TableDesc& desc, const std::string& folder);

}  // namespace peldll
