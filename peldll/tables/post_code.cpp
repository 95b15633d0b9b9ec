#include "peldll/tables/post_code.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "helpers/pel3dll/scoped_change.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/delimited_text.h"

namespace peldll {

void Post_Code::PostInit() {
  setOrder("pcode");
  goTop();
}

namespace {
namespace fs = std::filesystem;

constexpr size_t kColumns = 4;  // POSTCODE, SUBURB, STATE, AREAREF
}  // namespace

std::string Post_Code::RowProblem(const xbase::DelimitedRow& row, xbase::CodePage cp) {
  static const std::vector<xbase::FieldSpec> fields = Description().Spec().fields;
  for (size_t k = 0; k < row.values.size() && k < kColumns; ++k) {
    const xbase::FieldSpec& f = fields[k];
    const std::string value = runtime::AllTrim(row.values[k]);
    if (f.type == 'C' && runtime::Utf8Length(value) > static_cast<size_t>(f.length))
      return f.name + " \"" + value + "\" Is Too Long For The Field";
    if (f.type == 'C' && !xbase::Representable(value, cp))
      return f.name + " \"" + value + "\" holds a character the table cannot hold";
    if (f.type == 'N') {
      if (value.size() > 3) return "the area number is too long";
      for (char c : value)
        if (c < '0' || c > '9') return "the area is not a number";
    }
  }
  return {};
}

xbase::Status Post_Code::Import(const std::string& csvPath, int* imported) {
  std::error_code ec;
  if (!fs::is_regular_file(os::MapPath(csvPath), ec)) {
    return xbase::Status(xbase::Code::kNotFound, "Cannot find " + csvPath);
  }
  Post_Code target({.shared = false});
  if (!target.isOpen()) return target.status();
  xbase::Table& t = target.table();
  // The whole file is read and checked before the table is touched; its
  // rows are not kept but read again as they are written.
  std::string bytes;
  if (xbase::Status read = xbase::ReadDelimitedBytes(os::MapPath(csvPath), &bytes); !read.ok()) return read;
  const xbase::CodePage cp = t.codePage();
  // The first line is the heading, whatever it holds (a blank line too).
  size_t rows = 0;
  std::string problem;
  const std::string refused = xbase::ForEachDelimitedRow(bytes, cp, [&](xbase::DelimitedRow&& row) {
    if (row.line == 1) return true;
    problem = RowProblem(row, cp);
    if (!problem.empty()) problem = "Line " + std::to_string(row.line) + ": " + problem;
    ++rows;
    return problem.empty();
  });
  if (!refused.empty()) return xbase::Status(xbase::Code::kInvalidArgument, refused);
  if (!problem.empty()) return xbase::Status(xbase::Code::kInvalidArgument, problem);
  if (rows == 0) return xbase::Status(xbase::Code::kNotFound, "No Rows Found In " + csvPath);

  // The old rows replaced by the new in one change: a record of the table
  // takes a row of the file, the records left over are deleted and the rows
  // left over appended, so a stop anywhere leaves the old rows whole.
  t.setOrder(0);
  pel3dll::ScopedChange change(nullptr);
  (void)change.holdFile(t);
  const uint32_t had = t.recCount();
  // Every old record taken before the first write, so their journal goes
  // to the disk once.
  for (uint32_t rec = 1; rec <= had && change; ++rec) (void)change.lock(t, rec);
  auto fill = [&](uint32_t rec, const xbase::DelimitedRow& row) {
    if (t.deleted()) (void)change.wrote(t.recall(), t);
    for (size_t k = 0; k < kColumns && change; ++k) {
      const xbase::FieldSpec& f = t.field(static_cast<int>(k) + 1);
      const std::string value = k < row.values.size() ? runtime::AllTrim(row.values[k]) : std::string();
      const runtime::Value v =
          f.type == 'N' ? runtime::Value(value.empty() ? 0.0 : std::stod(value)) : runtime::Value(value);
      (void)change.put(t, rec, f.name, v);
    }
  };
  uint32_t rec = 1;
  (void)xbase::ForEachDelimitedRow(bytes, cp, [&](xbase::DelimitedRow&& row) {
    if (row.line == 1) return true;
    if (!change) return false;
    if (rec <= had) {
      if (!t.goTo(rec)) return change.wrote(false, t);
      fill(rec++, row);
    } else if (const uint32_t added = change.append(t)) {
      fill(added, row);
    }
    return change.ok();
  });
  for (; rec <= had && change; ++rec)
    if (!t.goTo(rec) || !t.deleted()) (void)change.deleteRecord(t, rec);
  if (!change.commit()) {
    const xbase::Status& why = change.failure();
    return why.ok() ? xbase::Status(xbase::Code::kFailed, "The post codes could not be written") : why;
  }
  if (imported) *imported = static_cast<int>(rows);
  target.setOrder("pcode");
  target.goTop();
  return xbase::Status::Ok();
}

}  // namespace peldll
