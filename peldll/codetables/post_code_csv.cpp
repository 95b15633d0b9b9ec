#include "peldll/codetables/post_code_csv.h"

#include "peldll/tables/post_code.h"
#include "platform/os/file_spec.h"
#include "platform/xbase/delimited_text.h"

namespace peldll {

PostCodeFileCheck CheckPostCodeFile(const std::string& path) {
  PostCodeFileCheck result;
  std::string bytes;
  if (!xbase::ReadDelimitedBytes(os::MapPath(path), &bytes).ok()) {
    result.problem = "Cannot read " + path;
    return result;
  }
  const xbase::CodePage cp = Post_Code().table().codePage();
  const std::string refused = xbase::ForEachDelimitedRow(bytes, cp, [&](xbase::DelimitedRow&& row) {
    if (row.line == 1) return true;  // the heading
    if (const std::string problem = Post_Code::RowProblem(row, cp); !problem.empty()) {
      result.problem = "Line " + std::to_string(row.line) + ": " + problem;
      return false;
    }
    ++result.rows;
    return true;
  });
  if (!refused.empty()) result.problem = refused;
  result.ok = result.problem.empty();
  if (!result.ok) result.rows = 0;
  return result;
}

}  // namespace peldll
