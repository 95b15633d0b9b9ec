#include "peldll/tables/report_server.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "peldll/tables/work_folder.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"

namespace peldll {

namespace fs = std::filesystem;

namespace {
// The local calendar day of a file's modification time, as yyyymmdd.
long FileDay(const std::string& path) {
  std::error_code ec;
  fs::file_time_type t = fs::last_write_time(path, ec);
  if (ec) return 0;
  auto sys = std::chrono::time_point_cast<std::chrono::seconds>(
      std::chrono::file_clock::to_sys(t));
  std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return (tm.tm_year + 1900L) * 10000L + (tm.tm_mon + 1) * 100L + tm.tm_mday;
}

// The existing file matching path, or the upper-case name to create.
std::string TargetName(const std::string& path) {
  std::string existing = os::FindFileNoCase(path);
  return existing.empty() ? path : existing;
}

void CopyIfPresent(const std::string& from, const std::string& to) {
  std::string source = os::FindFileNoCase(from);
  if (source.empty()) return;
  std::error_code ec;
  fs::copy_file(source, TargetName(to), fs::copy_options::overwrite_existing, ec);
}
}  // namespace

std::string ReportServer::GetcName(std::string_view name) {
  if (!name.empty()) fileName_ = std::string(name);
  return fileName_;
}

std::string ReportServer::PathGet() {
  folder_ = pel3dll::SetRepPath("");
  CopyOriginal();
  return folder_;
}

void ReportServer::CopyOriginal() {
  if (fileName_.empty()) return;
  std::string work = os::WithSeparator(runtime::AllTrim(WorkFolder()));
  std::string rep = os::WithSeparator(runtime::AllTrim(folder_));
  if (work == rep || rep.empty()) return;

  std::string upper = runtime::Upper(fileName_);
  std::string templ = os::FindFileNoCase(work + upper);
  if (templ.empty()) return;
  std::string target = TargetName(rep + upper);
  std::error_code ec;
  if (fs::exists(target, ec)) {
    if (FileDay(target) > FileDay(templ)) return;
    // Never overwrite a work table that another window or workstation holds open.
    xbase::Table probe;
    xbase::OpenOptions options;
    options.shared = false;
    options.structuralIndex = false;
    if (probe.open(target, options).code() == xbase::Code::kLocked) return;
  }

  fs::copy_file(templ, target, fs::copy_options::overwrite_existing, ec);
  // The memo and index files go with the table, named by its extension.
  if (upper.find(".DBF") == std::string::npos) return;
  std::string memo = runtime::StrTran(upper, ".DBF", ".FPT");
  std::string index = runtime::StrTran(upper, ".DBF", ".CDX");
  CopyIfPresent(work + memo, rep + memo);
  CopyIfPresent(work + index, rep + index);
}

xbase::Status ReportServer::OpenTable(const std::string& path, bool, bool, const std::string&) {
  // No table in the report data folder and no template to copy (a new
  // installation): the empty table is made from its own description.
  if (os::FindFileNoCase(path).empty()) {
    xbase::Status made = xbase::Table::Create(path, description().Spec(), {});
    if (!made.ok()) return made;
  }
  xbase::OpenOptions options;
  options.shared = false;
  options.readOnly = false;
  options.structuralIndex = false;  // the index list decides which index files open
  xbase::Status s = table().open(path, options);
  if (!keep_) table().zap();  // an unopened table refuses it harmlessly
  return s;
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
  for (const runtime::Pair& p : pairs) {
    int pos = fieldPos(p.first);
    if (pos == 0 || !columnFormat(pos).isNumeric() || p.second.isEmpty()) continue;
    (void)fieldPut(pos, fieldGet(pos).number() + p.second.number());  // a sum too wide keeps the old one
  }
}

void ReportServer::RecordPut2Plus(xbase::DataServer& source, const std::vector<std::string>& symbols) {
  int n = fieldCount();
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
    int digits = format.width - format.decimals;
    double lower = -(std::pow(10.0, digits) - 1);
    double upper = std::pow(10.0, digits + 1) - 1;
    double sum = fieldGet(i).number() + source.fieldGet(from).number();
    if (sum >= lower && sum <= upper) (void)fieldPut(i, sum);  // within the width: it fits
  }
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
