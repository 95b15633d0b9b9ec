#include "peldll/tables/db_server.h"

#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "peldll/tables/file_name.h"
#include "peldll/tables/folder_tables.h"

namespace peldll {

namespace {
// Every shared opening of the process, a table class's or one by path, is
// told a table its folder's list names and the folder lacks: given here,
// where every program that opens a data table links it.
[[maybe_unused]] const bool kFolderRuleGiven = (xbase::SetMustExistRule(&ListedInItsFolder), true);

void CopyByName(TableObject& target, xbase::DataServer& source, bool skipEmpty) {
  int n = target.fieldCount();
  for (int i = 1; i <= n; ++i) {
    int from = source.fieldPos(target.columnSymbol(i));
    if (from == 0) continue;
    runtime::Value value = source.fieldGet(from);
    if (skipEmpty && value.isEmpty()) continue;
    if (runtime::Equal(target.fieldGet(i), value)) continue;
    (void)target.fieldPut(i, value);  // a value that does not fit leaves the column as it was
  }
}
}  // namespace

std::string dbServerBase::PathGet() { return {}; }

std::string dbServerBase::GetcName(std::string_view name) { return GetcNameRule(name); }

void dbServerBase::RecordPut2(xbase::DataServer& source) { CopyByName(*this, source, false); }

void dbServerBase::RecordPut3(xbase::DataServer& source) { CopyByName(*this, source, true); }

xbase::Status dbServerBase::OpenTable(const std::string& path, bool shared, bool readOnly, const std::string& driver) {
  // One driver serves every table; the name is kept for the callers that read it.
  (void)driver;
  xbase::OpenOptions options;
  options.shared = shared;
  options.readOnly = readOnly;
  options.structuralIndex = false;  // the index list decides which index files open
  return table().open(path, options);
}

std::string dbServerData::PathGet() { return pel3dll::SetDataPath(""); }

xbase::Status dbServerData::OpenTable(const std::string& path, bool shared, bool readOnly, const std::string& driver) {
  (void)readOnly;
  // What a stopped workstation left half made is put back before the
  // folder's first table opens here.
  const size_t slash = path.find_last_of('/');
  RecoverDataFolderOnce(slash == std::string::npos ? std::string(".") : path.substr(0, slash));
  (void)driver;
  xbase::OpenOptions options;
  options.shared = shared;
  options.structuralIndex = false;  // the index list decides which index files open
  return table().open(path, options);
}

}  // namespace peldll
