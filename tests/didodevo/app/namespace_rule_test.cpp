// Namespaces follow the folders, in every folder of didodevo/: what a
// folder defines is in didodevo::<folder> (or a namespace inside it); the
// shared folders (the tables, the business core, the program top, the
// layouts) may define in didodevo itself, and a subsystem's table folder
// didodevo/data/<subsystem>/ in didodevo::<subsystem>. Code outside any
// named namespace is a stray too (a program's main aside), and so is a
// block of another namespace unless it only declares ahead (class X;), so
// a file moved into a folder cannot keep the namespace of the folder it
// came from. A file's own unnamed namespace is its own.
//
// And in every folder of the tree, code inside a namespace names what is in
// it by its short name: a line that spells out the namespace it stands in
// (didodevo::orders::Foo inside namespace didodevo::orders) is refused,
// unless a member or local of the same name hides the short one there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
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

// Whether a line defines nothing: blank, a declaration ahead, or braces.
bool DeclaresOnly(const std::string& line) {
  static const std::regex ahead(R"(^\s*((class|struct|enum class|enum)\s+\w+(\s*:\s*[\w:]+)?;\s*)+$)");
  static const std::regex braces(R"(^\s*[{}]*\s*;?\s*$)");
  return std::regex_match(line, ahead) || std::regex_match(line, braces);
}

// What carries over from one line to the next: a block comment, or a raw
// string and the end it waits for.
struct Carry {
  bool inComment = false;
  std::string rawEnd;  // )delimiter" while inside a raw string
};

// The line without its comments and with its literals emptied.
std::string Code(const std::string& line, Carry& carry) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (!carry.rawEnd.empty()) {
      const size_t end = line.find(carry.rawEnd, i);
      if (end == std::string::npos) return out;
      i = end + carry.rawEnd.size() - 1;
      carry.rawEnd.clear();
      out += "\"\"";
      continue;
    }
    if (carry.inComment) {
      const size_t end = line.find("*/", i);
      if (end == std::string::npos) return out;
      carry.inComment = false;
      i = end + 1;
      continue;
    }
    if (line.compare(i, 2, "//") == 0) break;
    if (line.compare(i, 2, "/*") == 0) {
      carry.inComment = true;
      ++i;
      continue;
    }
    const char c = line[i];
    const bool word = i > 0 && (std::isalnum(static_cast<unsigned char>(line[i - 1])) || line[i - 1] == '_');
    if (c == 'R' && i + 1 < line.size() && line[i + 1] == '"' &&
        (i == 0 || !word || line[i - 1] == 'u' || line[i - 1] == 'U' || line[i - 1] == 'L' || line[i - 1] == '8')) {
      const size_t open = line.find('(', i + 2);
      if (open != std::string::npos) {
        carry.rawEnd = ")" + line.substr(i + 2, open - i - 2) + "\"";
        i = open;
        continue;
      }
    }
    if (c == '"' || (c == '\'' && !word)) {
      size_t j = i + 1;
      while (j < line.size() && line[j] != c) j += line[j] == '\\' ? 2 : 1;
      out += c;
      out += c;
      i = j;
      continue;
    }
    out += c;
  }
  return out;
}

struct Stray {
  std::string file;
  std::string space;  // "" for code outside any named namespace
  std::string line;
};

// The places of a file that define outside the namespaces allowed (each
// "didodevo::x" taking the namespaces inside it too, "didodevo" itself
// only itself): the first line of each such namespace.
std::vector<Stray> StraysIn(const fs::path& file, const std::vector<std::string>& allowed) {
  static const std::regex open(R"(^\s*namespace\s*([\w:]*)\s*\{)");
  static const std::regex mainStart(R"(^int main\(.*)");
  struct Block {
    bool named, anonymous;
    std::string name;
  };
  std::vector<Block> blocks;  // every open brace
  std::vector<Stray> out;
  std::set<std::string> told;
  std::ifstream in(file);
  std::string raw;
  Carry carry;
  bool continued = false;
  size_t mainDepth = 0;  // the depth main's body opened at; 0: not in main
  while (std::getline(in, raw)) {
    const bool wasContinued = continued;
    continued = !raw.empty() && raw.back() == '\\';
    const std::string code = Code(raw, carry);
    const size_t first = code.find_first_not_of(" \t");
    if (wasContinued || (first != std::string::npos && code[first] == '#')) continue;
    std::string space;
    bool anonymous = false;
    for (const Block& b : blocks) {
      if (b.anonymous) anonymous = true;
      if (b.named) space += (space.empty() ? "" : "::") + b.name;
    }
    std::smatch m;
    const bool opens = std::regex_search(code, m, open);
    if (blocks.empty() && std::regex_match(code, mainStart)) mainDepth = 1;
    if (!opens && !anonymous && mainDepth == 0 && !DeclaresOnly(code) &&
        code.compare(first == std::string::npos ? 0 : first, 18, "Q_DECLARE_METATYPE") != 0) {
      bool ok = false;
      for (const std::string& a : allowed) ok = ok || space == a || (a != "didodevo" && space.rfind(a + "::", 0) == 0);
      if (!ok && told.insert(space).second) out.push_back({file.string(), space, raw});
    }
    size_t from = 0;
    if (opens) {
      blocks.push_back({!m[1].str().empty(), m[1].str().empty(), m[1].str()});
      from = static_cast<size_t>(m.position(0) + m.length(0));
    }
    for (size_t i = from; i < code.size(); ++i) {
      if (code[i] == '{') {
        blocks.push_back({false, false, {}});
      } else if (code[i] == '}' && !blocks.empty()) {
        blocks.pop_back();
        if (mainDepth != 0 && blocks.empty()) mainDepth = 0;
      }
    }
  }
  return out;
}

// The namespaces a file of didodevo/ may define in, by its folder.
std::vector<std::string> AllowedFor(const fs::path& relative) {
  std::vector<std::string> parts;
  for (const fs::path& p : relative) parts.push_back(p.string());
  std::vector<std::string> allowed = {"didodevo::" + parts[0]};
  if (kShared.count(parts[0]) != 0) allowed.push_back("didodevo");
  if (parts[0] == "data" && parts.size() > 2) allowed.push_back("didodevo::" + parts[1]);
  return allowed;
}

TEST(NamespaceRule, EveryFolderDefinesInItsOwnNamespace) {
  const fs::path root = fs::path(GLASS_SOURCE_DIR) / "didodevo";
  ASSERT_TRUE(fs::is_directory(root)) << root;
  std::vector<Stray> strays;
  std::set<std::string> folders;
  int files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const fs::path relative = e.path().lexically_relative(root);
    if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end()) {
      ADD_FAILURE() << "a file outside every folder: " << relative;
      continue;
    }
    ++files;
    folders.insert(relative.begin()->string());
    for (Stray& s : StraysIn(e.path(), AllowedFor(relative))) strays.push_back(std::move(s));
  }
  EXPECT_GT(files, 1000) << "every folder's files are read";
  for (const char* shared : {"data", "business", "app"}) EXPECT_EQ(folders.count(shared), 1u) << shared;
  std::ostringstream said;
  for (const Stray& s : strays)
    said << s.file << ": namespace " << (s.space.empty() ? "(none)" : s.space) << ": " << s.line << "\n";
  EXPECT_TRUE(strays.empty()) << said.str();
}

// The spellings a member or local of the same name needs in full, by file.
const std::set<std::pair<std::string, std::string>> kHidden = {
    {"didodevo/app/menu_builders.h", "didodevo::rights"},          // a member named rights
    {"didodevo/app/subsystems.cpp", "didodevo::commands"},         // a parameter named commands
    {"peldll/datatools/data_list.cpp", "peldll::CommandText"},     // DataList::CommandText
    {"peldll/reports/selection_lists.cpp", "peldll::IsInList"},    // ReportCentre::IsInList
    {"platform/grid/grid_table_view.cpp", "grid::SelectionMode"},  // QAbstractItemView::SelectionMode
    {"platform/richtext/rich_pages.cpp", "richtext::Paragraph"},   // a function named Paragraph
    {"platform/report/preview_window.h", "report::ExportKind"},    // a slot: moc keeps the type as written
};

struct Spelling {
  int line;
  std::string name;  // the namespace's spelling and the name after it
  std::string text;
};

// The lines of a file that name something of the namespace they stand in
// by its whole spelling (with or without a leading ::).
std::vector<Spelling> SpellingsIn(const fs::path& file) {
  static const std::regex open(R"(^\s*(inline\s+)?namespace\s*([\w:]*)\s*\{)");
  std::vector<std::string> blocks;  // every open brace: its namespace's name, or "" (any other block)
  std::vector<Spelling> out;
  std::ifstream in(file);
  std::string raw;
  Carry carry;
  bool continued = false;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    const bool wasContinued = continued;
    continued = !raw.empty() && raw.back() == '\\';
    const std::string code = Code(raw, carry);
    const size_t first = code.find_first_not_of(" \t");
    if (wasContinued || (first != std::string::npos && code[first] == '#')) continue;
    std::string space;
    for (const std::string& b : blocks)
      if (!b.empty()) space += (space.empty() ? "" : "::") + b;
    std::smatch m;
    const bool opens = std::regex_search(code, m, open);
    if (!space.empty() && !opens) {
      const std::string whole = space + "::";
      for (size_t at = code.find(whole); at != std::string::npos; at = code.find(whole, at + 1)) {
        size_t start = at;
        if (start >= 2 && code.compare(start - 2, 2, "::") == 0) start -= 2;  // a leading ::
        const char before = start == 0 ? ' ' : code[start - 1];
        const size_t name = at + whole.size();
        if (std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == ':' || before == '.' ||
            (before == '>' && start >= 2 && code[start - 2] == '-') || name >= code.size() ||
            !(std::isalpha(static_cast<unsigned char>(code[name])) || code[name] == '_'))
          continue;
        size_t end = name;
        while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_')) ++end;
        out.push_back({number, code.substr(at, end - at), raw});
      }
    }
    size_t from = 0;
    if (opens) {
      blocks.push_back(m[2].str());
      from = static_cast<size_t>(m.position(0) + m.length(0));
    }
    for (size_t i = from; i < code.size(); ++i) {
      if (code[i] == '{') {
        blocks.emplace_back();
      } else if (code[i] == '}' && !blocks.empty()) {
        blocks.pop_back();
      }
    }
  }
  return out;
}

TEST(NamespaceRule, NoLineSpellsOutTheNamespaceItStandsIn) {
  const fs::path root = GLASS_SOURCE_DIR;
  std::ostringstream said;
  int files = 0;
  std::set<std::pair<std::string, std::string>> used;
  for (const char* folder : {"didodevo", "peldll", "helpers", "quillet", "platform", "tools", "tests", "bench"}) {
    ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++files;
      const std::string relative = e.path().lexically_relative(root).generic_string();
      for (const Spelling& s : SpellingsIn(e.path())) {
        if (kHidden.count({relative, s.name}) != 0) {
          used.insert({relative, s.name});
          continue;
        }
        said << relative << ":" << s.line << ": " << s.name << ": " << s.text << "\n";
      }
    }
  }
  EXPECT_GT(files, 2000) << "every folder's files are read";
  EXPECT_TRUE(said.str().empty()) << "names spelled with the namespace they stand in:\n" << said.str();
  for (const auto& h : kHidden)
    EXPECT_EQ(used.count(h), 1u) << "no longer needed in full: " << h.first << " " << h.second;
}

// The spelling check on the shapes a line takes.
TEST(NamespaceRule, TheSpellingCheckTellsTheOwnNamespaceFromAnother) {
  const fs::path folder = fs::temp_directory_path() / ("namespace-spelling-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> spelled;
  } cases[] = {
      {"the own namespace spelled",
       "namespace didodevo::orders {\nint A() { return didodevo::orders::B(); }\n}\n",
       {"didodevo::orders::B"}},
      {"with a leading ::",
       "namespace didodevo::orders {\nint A() { return ::didodevo::orders::B(); }\n}\n",
       {"didodevo::orders::B"}},
      {"nested by hand",
       "namespace didodevo {\nnamespace orders {\nusing T = didodevo::orders::Item;\n}\n}\n",
       {"didodevo::orders::Item"}},
      {"the shared namespace",
       "namespace didodevo {\nconst int k = didodevo::rights::kStock;\n}\n",
       {"didodevo::rights"}},
      {"a namespace inside it",
       "namespace didodevo {\nvoid F() { didodevo::orders::Save(); }\n}\n",
       {"didodevo::orders"}},
      {"inside an unnamed one", "namespace peldll {\nnamespace {\nint k = peldll::Count();\n}\n}\n", {"peldll::Count"}},
      {"the short name", "namespace didodevo::orders {\nint A() { return B(); }\n}\n", {}},
      {"the last part only", "namespace didodevo::orders {\nint A() { return orders::B(); }\n}\n", {}},
      {"another namespace", "namespace didodevo::orders {\nint A() { return didodevo::delivery::B(); }\n}\n", {}},
      {"the enclosing one of a nested",
       "namespace didodevo::orders::items {\nint A() { return didodevo::orders::B(); }\n}\n",
       {}},
      {"a longer name",
       "namespace didodevo::orders {\nint A() { return didodevo::ordersx::B() + x::didodevo::orders::C(); }\n}\n",
       {}},
      {"outside the namespace",
       "namespace didodevo::orders {\nint A();\n}\nint B() { return didodevo::orders::A(); }\n",
       {}},
      {"comments, texts and raw texts",
       "namespace peldll {\n// peldll::A\nconst char* t = \"peldll::B\";\n"
       "const char* r = R\"(x\npeldll::C { )\";\nint D() { return 1; }  /* peldll::E */\n}\nint F() { return 0; }\n",
       {}},
      {"a macro", "namespace peldll {\n#define ADD(x) ::peldll::Add(x)\n#define TWO \\\n  peldll::Two()\n}\n", {}},
      {"a member", "namespace grid {\nstruct View {\n  void F() { g = grid::Mode::kOne; }\n};\n}\n", {"grid::Mode"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder / "one.cpp";
    std::ofstream(file) << c.text;
    std::vector<std::string> got;
    for (const Spelling& s : SpellingsIn(file)) got.push_back(s.name);
    EXPECT_EQ(got, c.spelled);
  }
  fs::remove_all(folder);
}

// The reading itself, on a few shapes a file takes.
TEST(NamespaceRule, TheReadingTellsOwnCodeFromAStrayAndFromDeclarationsAhead) {
  const fs::path folder = fs::temp_directory_path() / ("namespace-rule-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::vector<std::string> orders = AllowedFor("orders/one.h");
  const std::vector<std::string> tables = AllowedFor("data/orders/one.h");
  const std::vector<std::string> top = AllowedFor("app/settings/one.h");
  struct Case {
    const char* what;
    const std::vector<std::string>& allowed;
    const char* text;
    bool stray;
  } cases[] = {
      {"own namespace", orders, "namespace didodevo::orders {\nint Count();\n}  // namespace didodevo::orders\n",
       false},
      {"a namespace inside it", orders, "namespace didodevo::orders::items {\nint Count();\n}\n", false},
      {"declarations ahead elsewhere", orders,
       "namespace quil {\nclass Edit;\nstruct Row;\n}\nnamespace didodevo {\nclass INVOICE;\n}\n", false},
      {"nested by hand", orders, "namespace didodevo {\nnamespace orders {\nint Count();\n}\n}\n", false},
      {"another subsystem's", orders, "namespace didodevo::delivery {\nint Count();\n}\n", true},
      {"the shared namespace in a subsystem", orders, "namespace didodevo {\nint Count();\n}\n", true},
      {"the file's own unnamed", orders, "namespace {\nint Local() { return 1; }\n}\n", false},
      {"outside any namespace", orders, "#include <x>\n// a note\nint Count();\n", true},
      {"a function body's braces", orders,
       "namespace didodevo::orders {\nint Count() {\n  if (x) {\n  }\n}\n}  // namespace didodevo::orders\nint "
       "Later();\n",
       true},
      {"a macro's lines", orders, "#define F(x) \\\n  int x();\nnamespace didodevo::orders {\n}\n", false},
      {"a program's main", orders, "int main() {\n  return Run();\n}\n", false},
      {"a table in the shared namespace", tables, "namespace didodevo {\nclass INVOICE {};\n}\n", false},
      {"a table folder's own subsystem", tables, "namespace didodevo::orders {\nint Count();\n}\n", false},
      {"another subsystem's in a table folder", tables, "namespace didodevo::delivery {\nint Count();\n}\n", true},
      {"the top in the shared namespace", top, "namespace didodevo {\nclass FORM {};\n}\n", false},
      {"the top in a subsystem's namespace", top, "namespace didodevo::settings {\nclass FORM {};\n}\n", true},
      {"a namespace inside the shared one", top, "namespace didodevo::menus {\nstruct Row {};\n}\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder / "one.h";
    std::ofstream(file) << c.text;
    EXPECT_EQ(!StraysIn(file, c.allowed).empty(), c.stray);
  }
  fs::remove_all(folder);
}

}  // namespace
