#include "peldll/codetables/post_code_csv.h"

#include "peldll/tables/post_code.h"
#include "platform/os/file_spec.h"
#include "platform/xbase/delimited_text.h"

namespace peldll {

std::optional<int> StrayEndOfFileLine(const std::string& text) {
  const size_t eof = text.find('\x1A');
  if (eof == std::string::npos) return std::nullopt;
  if (text.find_first_not_of("\x1A\r\n", eof) == std::string::npos) return std::nullopt;
  int line = 1;
  for (size_t i = 0; i < eof; ++i) line += text[i] == '\n' ? 1 : 0;
  return line;
}

std::string StrayEndOfFileProblem(int line) {
  return "Line " + std::to_string(line) + ": an end-of-file byte (0x1A) stands before the end of the file";
}

PostCodeFileCheck CheckPostCodeFile(const std::string& path) {
  PostCodeFileCheck result;
  std::string bytes;
  if (!xbase::ReadDelimitedBytes(os::MapPath(path), &bytes).ok()) {
    result.problem = "Cannot read " + path;
    return result;
  }
  const std::string refused =
      xbase::ForEachDelimitedRow(bytes, Post_Code().table().codePage(), [&](xbase::DelimitedRow&& row) {
        if (row.line == 1) return true;  // the heading
        if (const std::string problem = Post_Code::RowProblem(row); !problem.empty()) {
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
