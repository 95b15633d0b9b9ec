#include "peldll/codetables/post_code_csv.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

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
  std::ifstream file(os::MapPath(path), std::ios::binary);
  if (!file) {
    result.problem = "Cannot read " + path;
    return result;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (const std::optional<int> stray = StrayEndOfFileLine(text)) {
    result.problem = StrayEndOfFileProblem(*stray);
    return result;
  }
  std::istringstream in(text.substr(0, text.find('\x1A')));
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
