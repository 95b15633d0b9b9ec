// Namespaces follow the folders: what a subsystem's folder defines is in
// didodevo::<subsystem> (or a namespace inside it). A block of another
// namespace there may only declare ahead (class X;), so a file moved into a
// folder cannot keep the namespace of the folder it came from. The shared
// folders (the tables, the business core, the program top, the layouts) are
// in didodevo itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kShared = {"data", "business", "app", "layouts"};

// Whether a line inside a namespace block defines nothing: blank, a
// comment, a declaration ahead, or a nested block's own brace.
bool DeclaresOnly(const std::string& line) {
  static const std::regex ahead(R"(^\s*((class|struct|enum class|enum)\s+\w+(\s*:\s*[\w:]+)?;\s*)+(\}.*)?$)");
  static const std::regex brace(R"(^\s*(namespace\s+\w+\s*\{|\}.*)?\s*(//.*)?$)");
  return std::regex_match(line, ahead) || std::regex_match(line, brace);
}

struct Stray {
  std::string file;
  std::string space;
  std::string line;
};

// The top-level named namespace blocks of a file that define something
// outside didodevo::<sub>.
std::vector<Stray> StraysIn(const fs::path& file, const std::string& sub) {
  std::vector<Stray> out;
  std::ifstream in(file);
  static const std::regex open(R"(^namespace ([\w:]+) \{\s*(//.*)?$)");
  std::string line;
  std::string space;
  bool first = false;
  while (std::getline(in, line)) {
    std::smatch m;
    if (space.empty()) {
      if (std::regex_match(line, m, open)) {
        space = m[1];
        first = true;
      }
      continue;
    }
    if (!line.empty() && line[0] == '}') {
      space.clear();
      continue;
    }
    const std::string own = "didodevo::" + sub;
    const bool inside = space == own || space.rfind(own + "::", 0) == 0;
    // didodevo { namespace <sub> { ... } }: the subsystem's own.
    if (space == "didodevo" && first && std::regex_match(line, std::regex("^\\s*namespace " + sub + "\\b.*"))) {
      space = own;
      continue;
    }
    if (!line.empty() && line.find_first_not_of(" \t") != std::string::npos) first = false;
    if (!inside && !DeclaresOnly(line)) {
      out.push_back({file.string(), space, line});
      space.clear();  // one line a block is enough to say
    }
  }
  return out;
}

TEST(NamespaceRule, EverySubsystemFolderDefinesInItsOwnNamespace) {
  const fs::path root = fs::path(GLASS_SOURCE_DIR) / "didodevo";
  ASSERT_TRUE(fs::is_directory(root)) << root;
  std::vector<Stray> strays;
  int files = 0;
  for (const fs::directory_entry& dir : fs::directory_iterator(root)) {
    const std::string sub = dir.path().filename().string();
    if (!dir.is_directory() || kShared.count(sub) != 0) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir.path())) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++files;
      for (Stray& s : StraysIn(e.path(), sub)) strays.push_back(std::move(s));
    }
  }
  EXPECT_GT(files, 100) << "the subsystems' files are read";
  std::ostringstream said;
  for (const Stray& s : strays) said << s.file << ": namespace " << s.space << ": " << s.line << "\n";
  EXPECT_TRUE(strays.empty()) << said.str();
}

// The reading itself, on a few shapes a folder's file takes.
TEST(NamespaceRule, TheReadingTellsOwnCodeFromAStrayAndFromDeclarationsAhead) {
  const fs::path folder = fs::temp_directory_path() / ("namespace-rule-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Case {
    const char* what;
    const char* text;
    bool stray;
  } cases[] = {
      {"own namespace", "namespace didodevo::orders {\nint Count();\n}  // namespace didodevo::orders\n", false},
      {"a namespace inside it", "namespace didodevo::orders::items {\nint Count();\n}\n", false},
      {"declarations ahead elsewhere",
       "namespace quil {\nclass Edit;\nstruct Row;\n}\nnamespace didodevo {\nclass INVOICE;\n}\n", false},
      {"nested by hand", "namespace didodevo {\nnamespace orders {\nint Count();\n}\n}\n", false},
      {"another subsystem's", "namespace didodevo::delivery {\nint Count();\n}\n", true},
      {"the shared namespace", "namespace didodevo {\nint Count();\n}\n", true},
      {"the file's own unnamed", "namespace {\nint Local() { return 1; }\n}\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder / "one.h";
    std::ofstream(file) << c.text;
    EXPECT_EQ(!StraysIn(file, "orders").empty(), c.stray);
  }
  fs::remove_all(folder);
}

}  // namespace
