#include "platform/report/work_data.h"

#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace report {

int SourceRows::fieldIndex(std::string_view name) const {
  const std::string upper = runtime::Upper(runtime::AllTrim(name));
  for (size_t i = 0; i < fields.size(); ++i) {
    if (runtime::Upper(fields[i].name) == upper) return static_cast<int>(i);
  }
  return -1;
}

runtime::Value SourceRows::value(int f) const {
  if (f < 0 || f >= static_cast<int>(fields.size())) return runtime::Value();
  if (current < 0 || current >= static_cast<int>(rows.size())) return BlankOf(fields[f]);
  return rows[current][f];
}

runtime::Value BlankOf(const xbase::FieldSpec& field) {
  switch (field.type) {
    case 'C': return runtime::Value(std::string(static_cast<size_t>(field.length), ' '));
    case 'N': return runtime::Value(0.0);
    case 'D': return runtime::Value(runtime::Date());
    case 'L': return runtime::Value(false);
    default: return runtime::Value(std::string());
  }
}

Status LoadSourceRows(const Source& source, const std::string& layoutName, const std::string& folder,
                      SourceRows* out) {
  const std::string where = "Layout \"" + layoutName + "\": source " + source.alias + ": ";
  *out = SourceRows();
  out->def = &source;
  // Only the file name counts: a layout names a work table, never a place.
  std::string file = source.file;
  const size_t slash = file.find_last_of("/\\");
  if (slash != std::string::npos) file = file.substr(slash + 1);
  std::string dir = folder.empty() ? "." : folder;
  if (dir.back() != '/') dir += '/';
  const std::string path = os::ResolvePath(dir + file);
  if (path.empty()) {
    return Status(platform::Code::kNotFound, where + "work table \"" + source.file + "\" not found in " + folder);
  }

  xbase::Table table;
  xbase::OpenOptions options;
  options.shared = true;
  options.readOnly = true;
  options.structuralIndex = !source.order.empty();
  if (xbase::Status s = table.open(path, options); !s.ok()) {
    // The engine's code stays: a table another workstation holds is kLocked.
    return Status(s.code(), where + "work table \"" + source.file + "\" cannot be opened: " + s.message());
  }
  if (!source.order.empty() && !table.setOrder(source.order)) {
    return Status(platform::Code::kNotFound,
                  where + "work table \"" + source.file + "\" has no index tag \"" + source.order + "\"");
  }
  out->path = path;
  out->fields = table.fields();
  const int n = table.fieldCount();
  for (table.goTop(); !table.eof(); table.skip(1)) {
    std::vector<runtime::Value> row;
    row.reserve(static_cast<size_t>(n));
    for (int f = 1; f <= n; ++f) row.push_back(table.fieldGet(f));
    out->rows.push_back(std::move(row));
    out->recnos.push_back(table.recNo());
  }
  // A read that failed half-way would print a part of the table.
  const xbase::Code code = table.status().code();
  if (code == xbase::Code::kCorrupt || code == xbase::Code::kIo) {
    return Status(code, where + "work table \"" + source.file + "\" cannot be read: " + table.status().message());
  }
  return Status::Ok();
}

}  // namespace report
