/*
 * Brings a report work table to an empty, exclusively opened state, then copies or sums values
 * from another table into its current row. The path step fixes the folder and refreshes the file,
 * the open step takes it, and the last step empties it. They share the stored file name and
 * folder, so the name must be set before the path is asked for. Copying and summing neither append
 * a row nor move to another.
 */
#include "peldll/tables/report_server.h"

#include <cmath>

#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "peldll/tables/table_make.h"
#include "peldll/tables/work_folder.h"
#include "peldll/tables/work_table_opening.h"
#include "peldll/tables/work_table_refresh.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"

namespace peldll {

namespace {
WorkTableOpening& Opening() {
  static WorkTableOpening asked;
  return asked;
}
}  // namespace

void SetWorkTableOpening(WorkTableOpening asked) { Opening() = std::move(asked); }

std::string ReportServer::GetcName(std::string_view name) {
  if (!name.empty()) fileName_ = std::string(name);
  return fileName_;
}

std::string ReportServer::PathGet() {
  // Must come before CopyOriginal, which takes its destination from folder_.
  folder_ = pel3dll::SetRepPath("");
  CopyOriginal();
  return folder_;
}

void ReportServer::CopyOriginal() {
  // Cleared ahead of the early returns, so an error from an earlier call can't outlive it.
  refreshError_.clear();
  if (fileName_.empty()) return;
  std::string work = os::WithSeparator(runtime::AllTrim(WorkFolder()));
  std::string rep = os::WithSeparator(runtime::AllTrim(folder_));
  if (work == rep || rep.empty()) return;
  const std::string upper = runtime::Upper(fileName_);
  std::string error;
  if (RefreshWorkTableFiles(work + upper, rep + upper, error) == WorkTableRefresh::kFailed) refreshError_ = error;
}

xbase::Status ReportServer::OpenTable(const std::string& path, bool, bool, const std::string&) {
  // Asked before the table is made or opened, so a refusal leaves the file untouched. With keep,
  // or with no callback set, nothing is asked.
  if (!keep_ && Opening() && !Opening()(fileName_)) return xbase::Status::Error("Being Printed On Another Workstation");
  // No table in the report data folder and no template to copy (a new
  // installation), or one left empty or short: the empty table is made from
  // its own description.
  if (xbase::Status made = MakeTableWhole(path, description().Spec()); !made.ok()) return made;
  xbase::OpenOptions options;
  options.shared = false;
  options.readOnly = false;
  options.structuralIndex = false;  // the index list decides which index files open
  return table().open(path, options);
}

void ReportServer::PostInit() {
  if (!keep_ && table().isOpen()) (void)table().zap();
}

void ReportServer::RecordPut2(xbase::DataServer& source) {
  int n = fieldCount();
  for (int i = 1; i <= n; ++i) {
    int from = source.fieldPos(columnSymbol(i));
    if (from == 0) continue;
    (void)fieldPut(i, source.fieldGet(from));  // what does not fit stays blank
  }
}

void ReportServer::RecordPutPlus(const RecordArray& pairs) {
  // Each pair reads the column afresh, so a name given twice adds twice: 10 with pairs of 5 and 5
  // ends at 20.
  for (const runtime::Pair& p : pairs) {
    int pos = fieldPos(p.first);
    if (pos == 0 || !columnFormat(pos).isNumeric() || p.second.isEmpty()) continue;
    (void)fieldPut(pos, fieldGet(pos).number() + p.second.number());  // a sum too wide keeps the old one
  }
}

std::vector<std::string> ReportServer::RecordPut2Plus(xbase::DataServer& source,
                                                      const std::vector<std::string>& symbols) {
  std::vector<std::string> dropped;
  int n = fieldCount();
  // The outer loop runs over columns, so a symbol listed twice still adds once, and one that names
  // no column is passed over without being reported.
  for (int i = 1; i <= n; ++i) {
    std::string symbol = columnSymbol(i);
    bool listed = false;
    for (const std::string& s : symbols) {
      if (runtime::SameName(s, symbol)) {
        listed = true;
        break;
      }
    }
    if (!listed) continue;
    int from = source.fieldPos(symbol);
    ColumnFormat format = columnFormat(i);
    if (from == 0 || !format.isNumeric()) continue;
    // Width 8 with 2 decimals gives 6 digits, so the guard runs from -999999 to 9999999.
    int digits = format.width - format.decimals;
    double lower = -(std::pow(10.0, digits) - 1);
    double upper = std::pow(10.0, digits + 1) - 1;
    double sum = fieldGet(i).number() + source.fieldGet(from).number();
    // The range test is negated so that a NaN sum also counts as dropped.
    if (!(sum >= lower && sum <= upper) || !fieldPut(i, sum)) dropped.push_back(symbol);
  }
  return dropped;
}

void ReportServer::RecordPut3Plus(xbase::DataServer& source) {
  int n = fieldCount();
  for (int i = 1; i <= n; ++i) {
    int from = source.fieldPos(columnSymbol(i));
    if (from == 0 || !columnFormat(i).isNumeric()) continue;
    (void)fieldPut(i, fieldGet(i).number() + source.fieldGet(from).number());  // a sum too wide keeps the old one
  }
}

xbase::Status MakeTemplate(const TableDesc& desc, const std::string& folder) {
  xbase::CreateOptions options;
  options.overwrite = true;
  return xbase::Table::Create(os::WithSeparator(folder) + runtime::Upper(desc.file), desc.Spec(), options);
}

}  // namespace peldll
