#include "peldll/codetables/post_code_csv.h"

#include <cctype>
#include <fstream>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/delimited_line.h"

namespace peldll {

namespace {

std::string LineProblem(const std::string& line) {
  // Read as the table layer's delimited append will read it.
  const xbase::DelimitedLine split = xbase::SplitDelimitedLine(line);
  if (split.unclosedQuote) return "a quote is not closed";
  if (split.values.size() >= 4) {
    const std::string area = runtime::AllTrim(split.values[3]);
    if (area.size() > 3) return "the area number is too long";
    for (char c : area) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return "the area is not a number";
    }
  }
  return {};
}

}  // namespace

PostCodeFileCheck CheckPostCodeFile(const std::string& path) {
  PostCodeFileCheck result;
  std::ifstream in(os::MapPath(path), std::ios::binary);
  if (!in) {
    result.problem = "Cannot read " + path;
    return result;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1 || runtime::AllTrim(line).empty()) continue;  // the heading, blank lines
    const std::string problem = LineProblem(line);
    if (!problem.empty()) {
      result.problem = "Line " + std::to_string(number) + ": " + problem;
      return result;
    }
    ++result.rows;
  }
  result.ok = true;
  return result;
}

}  // namespace peldll
