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

  // Copies the work table's files (".DBF", and ".FPT" and ".CDX" when the
  // template has them) from the work folder into the report data folder
  // when the target is missing or its file date is on or before the
  // template's. Nothing when the name is empty, the two folders are the
  // same, or the template is missing; copy failures are not reported.
  void CopyOriginal();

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
  // and leaves the column as it was.
  void RecordPut2Plus(xbase::DataServer& source, const std::vector<std::string>& symbols);
  // For every numeric column the source has: adds the source's value.
  void RecordPut3Plus(xbase::DataServer& source);

 protected:
  // keep: the rows stay when the table opens; the work tables never ask.
  explicit ReportServer(const TableDesc& desc, bool keep = false)
      : TableObject(desc), keep_(keep) {}
  // Always exclusive, read-write; then every row is removed unless keep.
  // A table missing from the report data folder is first made, empty, from
  // the description.
  xbase::Status OpenTable(const std::string& path, bool shared, bool readOnly,
                          const std::string& driver) override;

 private:
  std::string fileName_;
  std::string folder_;
  bool keep_;
};

// Writes the empty template of a work table into folder, named as
// CopyOriginal looks for it (the upper-case file name), with its memo and
// index files as the description has them. Replaces an older template.
xbase::Status MakeTemplate(const TableDesc& desc, const std::string& folder);

}  // namespace peldll
