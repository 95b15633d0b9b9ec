#pragma once
// Other xBase readers run over the files our engine writes: a command's
// output and its lines, the CDX beside a DBF, python3-dbf's reading of
// several tables (peer_check.py) and Perl's list of a CDX's tags.
// GLASS_SOURCE_DIR names the source tree (set for every test target).
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "tests/support/test_paths.h"

namespace glass_testing {

// What the command writes to its standard output (add " 2>&1" for errors).
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return out;
  std::array<char, 4096> buf;
  while (std::fgets(buf.data(), buf.size(), pipe.get())) out += buf.data();
  return out;
}

inline std::vector<std::string> OutputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The CDX beside the DBF, in whatever letter case the engine named it;
// empty when there is none.
inline std::string CdxBeside(const std::string& dbf) {
  const std::filesystem::path p(dbf);
  const std::string base = runtime::Upper(p.stem().string());
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path())) {
    const std::filesystem::path f = e.path();
    if (runtime::Upper(f.stem().string()) == base && runtime::Upper(f.extension().string()) == ".CDX")
      return f.string();
  }
  return {};
}

// python3-dbf over the tables (paths each with a leading blank): a line
// "<file> <columns> <rows>" a table.
inline std::string PeerCheck(const std::string& paths) {
  return CommandOutput("/usr/bin/python3 " + std::string(GLASS_SOURCE_DIR) + "/tests/peldll/tables/peer_check.py" +
                       paths + " 2>&1");
}

// Perl's XBase::Index over the CDX: its tags, a line each; with a tag,
// that tag's keys.
inline std::string CdxDump(const std::string& cdx, const std::string& tag = {}) {
  return CommandOutput("/usr/bin/perl " + std::string(GLASS_SOURCE_DIR) + "/tests/platform/xbase/interop_cdx_dump.pl " +
                       cdx + (tag.empty() ? std::string() : " " + tag) + " 2>&1");
}

}  // namespace glass_testing
