#include "peldll/codetables/post_code_csv.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// The values of one line, or nothing when a quote is left open.
std::optional<std::vector<std::string>> SplitLine(const std::string& line) {
  std::vector<std::string> values(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      values.emplace_back();
    } else {
      values.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  return values;
}

std::string LineProblem(const std::string& line) {
  const auto values = SplitLine(line);
  if (!values) return "a quote is not closed";
  if (values->size() < 3 || values->size() > 4) return "expected 3 or 4 values, found " + std::to_string(values->size());
  const size_t widths[] = {6, 30, 3};
  const char* names[] = {"post code", "suburb", "state"};
  for (size_t i = 0; i < 3; ++i) {
    if (runtime::AllTrim((*values)[i]).size() > widths[i]) return std::string("the ") + names[i] + " is too long";
  }
  if (values->size() == 4) {
    const std::string area = runtime::AllTrim((*values)[3]);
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
