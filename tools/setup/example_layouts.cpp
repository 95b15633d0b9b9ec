/*
 * Copies layout files in name order into the data folder and collects a title and name pair for
 * each, then hands all the pairs to the report register in one call at the end, so a failed copy
 * registers nothing.
 */
#include "tools/setup/example_layouts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "helpers/pel3dll/paths.h"
#include "peldll/tables/reports.h"

namespace setup {

namespace fs = std::filesystem;
using xbase::Code;
using xbase::Status;

// Scans the text without parsing it: only the first quoted key counts, and if no colon and string
// follow it the result is empty, with no later match tried.
std::string LayoutTitle(const std::string& text) {
  const std::string key = "\"title\"";
  size_t at = text.find(key);
  if (at == std::string::npos) return {};
  at = text.find_first_not_of(" \t\r\n", at + key.size());
  if (at == std::string::npos || text[at] != ':') return {};
  at = text.find_first_not_of(" \t\r\n", at + 1);
  if (at == std::string::npos || text[at] != '"') return {};
  std::string title;
  for (size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '"') return title;
    // A backslash is dropped and the character after it kept as it is: a\"b gives a"b, but \n
    // gives the letter n.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    title += text[i];
  }
  // The closing quote was never found, so the partial title is dropped.
  return {};
}

Status AddExampleLayouts(const std::string& folder, const std::string& examples, int* count) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(examples, ec), end; !ec && it != end; it.increment(ec)) {
    // The match is case-sensitive: "A.RPT" is skipped.
    if (it->path().extension() == ".rpt") files.push_back(it->path());
  }
  if (ec) return Status(Code::kNotFound, "Cannot Read Folder " + examples + " : " + ec.message());
  // Directory iteration has no specified order; sorting makes the copying and registering order
  // repeatable.
  std::sort(files.begin(), files.end());
  const std::string layouts = folder + "layouts/";
  fs::create_directories(layouts, ec);
  std::vector<std::pair<std::string, std::string>> titles;
  for (const fs::path& file : files) {
    const fs::path target = layouts + file.filename().string();
    if (!fs::exists(target)) fs::copy_file(file, target, ec);
    if (ec) return Status(Code::kIo, "Cannot Copy " + file.string() + " : " + ec.message());
    std::ifstream in(file, std::ios::binary);
    std::string title = LayoutTitle(std::string(std::istreambuf_iterator<char>(in), {}));
    const std::string name = file.stem().string();
    titles.emplace_back(title.empty() ? name : title, name);
  }
  if (count) *count = static_cast<int>(files.size());
  // Must come before Reports is constructed, which is given no folder itself.
  pel3dll::SetDataPath(folder);
  peldll::Reports reports;
  if (!reports.isOpen()) return Status(Code::kNotFound, "No report register in " + folder);
  reports.RegisterTitles(titles);
  return Status::Ok();
}

}  // namespace setup
