#include "peldll/codetables/post_code_csv.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// The values of one line as the table layer splits them (blanks before a
// value skipped; a value that starts with a quote runs to the quote that is
// followed by a comma or the end), or nothing when that quote is missing.
std::optional<std::vector<std::string>> SplitLine(const std::string& line) {
  std::vector<std::string> values;
  size_t i = 0;
  const size_t n = line.size();
  for (;;) {
    while (i < n && line[i] == ' ') ++i;
    std::string v;
    if (i < n && line[i] == '"') {
      size_t from = i + 1;
      for (;;) {
        const size_t q = line.find('"', from);
        if (q == std::string::npos) return std::nullopt;
        size_t after = q + 1;
        while (after < n && line[after] == ' ') ++after;
        if (after >= n || line[after] == ',') {
          v = line.substr(i + 1, q - i - 1);
          i = after;
          break;
        }
        from = q + 1;
      }
    } else {
      const size_t c = line.find(',', i);
      v = line.substr(i, c == std::string::npos ? std::string::npos : c - i);
      i = c == std::string::npos ? n : c;
    }
    values.push_back(std::move(v));
    if (i >= n) break;
    ++i;  // the comma
  }
  return values;
}

std::string LineProblem(const std::string& line) {
  const auto values = SplitLine(line);
  if (!values) return "a quote is not closed";
  if (values->size() >= 4) {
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
