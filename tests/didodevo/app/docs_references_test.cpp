// The README and the guide name only what exists: every file under docs/
// and every script under scripts/ they name, every picture or page a guide
// page links, and every menu line they write in the form
// `Module: Menu > Line` (the module as the Modules menu names it, or
// "Vitrasel" for the selection edition's bar; the captions as the menu bar
// shows them, without their Alt marks and shortcut texts). The menu lines
// are read from the bars the real shell installs, not from a list kept here.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "didodevo/app/module_menus.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/support/test_paths.h"

namespace docs_references_test {

namespace fs = std::filesystem;

constexpr const char* kSelectionModule = "Vitrasel";

// A caption as the bar shows it: no Alt mark, no shortcut text after it.
std::string Shown(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  for (const QString& end : {QString("\t"), QString("   ")}) {
    if (const qsizetype at = out.indexOf(end); at >= 0) out.truncate(at);
  }
  return out.trimmed().toStdString();
}

void Walk(const std::string& prefix, QMenu* menu, std::set<std::string>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible() || a->text().isEmpty()) continue;
    const std::string path = prefix + " > " + Shown(a->text());
    out.insert(path);
    if (a->menu() != nullptr) Walk(path, a->menu(), out);
  }
}

// Every path of the installed bar, "Module: Menu > ... > Line".
void CollectBar(QMenuBar* bar, const std::string& module, std::set<std::string>& out) {
  for (QAction* a : bar->actions()) {
    if (a->menu() == nullptr || !a->isVisible()) continue;
    const std::string top = module + ": " + Shown(a->text());
    Walk(top, a->menu(), out);
  }
}

struct Page {
  fs::path file;  // relative to the source folder
  std::string text;
};

// README.md and every Markdown page under docs/.
std::vector<Page> Pages() {
  const fs::path root = GLASS_SOURCE_DIR;
  std::vector<fs::path> files{"README.md"};
  for (const auto& e : fs::recursive_directory_iterator(root / "docs")) {
    if (e.is_regular_file() && e.path().extension() == ".md") files.push_back(fs::relative(e.path(), root));
  }
  std::vector<Page> pages;
  for (const fs::path& f : files) {
    std::ifstream in(root / f);
    std::stringstream text;
    text << in.rdbuf();
    pages.push_back({f, text.str()});
  }
  return pages;
}

int LineOf(const std::string& text, size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Whether a named file exists; a name with '*' needs one file that matches.
bool Exists(const fs::path& path) {
  const std::string name = path.filename().string();
  if (name.find('*') == std::string::npos) return fs::exists(path);
  if (!fs::is_directory(path.parent_path())) return false;
  std::string pattern;
  for (char c : name) {
    if (c == '*') {
      pattern += ".*";
    } else if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      pattern += c;
    } else {
      pattern += std::string("\\") + c;
    }
  }
  const std::regex re(pattern);
  for (const auto& e : fs::directory_iterator(path.parent_path())) {
    if (std::regex_match(e.path().filename().string(), re)) return true;
  }
  return false;
}

// The menu paths the pages write, each "page:line: path".
std::map<std::string, std::string> WrittenMenuPaths(const std::set<std::string>& modules) {
  static const std::regex form("`([A-Z][A-Za-z ]*): ([^`]+ > [^`]+)`");
  std::map<std::string, std::string> out;
  for (const Page& p : Pages()) {
    for (auto it = std::sregex_iterator(p.text.begin(), p.text.end(), form); it != std::sregex_iterator(); ++it) {
      const std::string module = (*it)[1];
      if (modules.count(module) == 0) continue;
      const std::string where = p.file.string() + ":" + std::to_string(LineOf(p.text, it->position()));
      out[where + ": " + module + ": " + (*it)[2].str()] = module + ": " + (*it)[2].str();
    }
  }
  return out;
}

TEST(DocsReferences, EveryFileAndScriptNamedExists) {
  const fs::path root = GLASS_SOURCE_DIR;
  // A name under docs/ or scripts/ runs to the first blank, quote, bracket
  // or backtick; a link of a guide page is taken beside the page.
  static const std::regex named(R"(((?:docs|scripts)/[^\s`'"()\[\]<>,;]+))");
  static const std::regex link(R"(\]\(([^)\s]+)\))");
  std::vector<std::string> missing;
  int seen = 0;
  for (const Page& p : Pages()) {
    for (auto it = std::sregex_iterator(p.text.begin(), p.text.end(), named); it != std::sregex_iterator(); ++it) {
      std::string name = (*it)[1];
      while (!name.empty() && (name.back() == '.' || name.back() == ':')) name.pop_back();
      // A path inside another folder (build/default/tests/..., platform/docs/...) is not one of these.
      const size_t at = static_cast<size_t>(it->position());
      if (at > 0 && (p.text[at - 1] == '/' || std::isalnum(static_cast<unsigned char>(p.text[at - 1])) != 0)) continue;
      ++seen;
      if (!Exists(root / name))
        missing.push_back(p.file.string() + ":" + std::to_string(LineOf(p.text, at)) + ": " + name);
    }
    for (auto it = std::sregex_iterator(p.text.begin(), p.text.end(), link); it != std::sregex_iterator(); ++it) {
      std::string target = (*it)[1];
      if (target.find("://") != std::string::npos || target.rfind('#', 0) == 0) continue;
      if (const size_t hash = target.find('#'); hash != std::string::npos) target.resize(hash);
      ++seen;
      if (!Exists(root / p.file.parent_path() / target))
        missing.push_back(p.file.string() + ":" + std::to_string(LineOf(p.text, static_cast<size_t>(it->position()))) +
                          ": link " + target);
    }
  }
  EXPECT_GT(seen, 0) << "no file named in README.md or docs/";
  std::string all;
  for (const std::string& m : missing) all += "  " + m + "\n";
  EXPECT_TRUE(missing.empty()) << "named but not there:\n" << all;
}

class DocsMenuPaths : public shelltest::ProgramShell {
 protected:
  void TearDown() override {
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
  }
  void Check(const std::set<std::string>& modules, const std::set<std::string>& shown) {
    std::string all;
    int missing = 0;
    for (const auto& [where, path] : WrittenMenuPaths(modules)) {
      if (shown.count(path) != 0) continue;
      ++missing;
      all += "  " + where + "\n";
    }
    EXPECT_EQ(missing, 0) << "menu lines no bar shows:\n" << all;
  }
};

TEST_F(DocsMenuPaths, EveryMenuLineOfTheFullEditionIsOnItsModulesBar) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  shelltest::Settle(2);
  std::set<std::string> modules;
  std::set<std::string> shown;
  for (const didodevo::Module& m : didodevo::Modules()) {
    ASSERT_EQ(Shell().runCommand(m.event), gui::Answered::kShell) << m.name;
    shelltest::Settle(1);
    modules.insert(m.name);
    CollectBar(Shell().menuBar(), m.name, shown);
    Shell().runCommand("MODULECLOSE");
  }
  ASSERT_TRUE(shown.count("Utilities: System > Tables > List") != 0) << "the bars were not read";
  ASSERT_FALSE(WrittenMenuPaths(modules).empty()) << "no menu line written in README.md or docs/";
  Check(modules, shown);
}

TEST_F(DocsMenuPaths, EveryMenuLineOfTheSelectionEditionIsOnItsBar) {
  edition_ = didodevo::kSelectionEdition;
  ASSERT_TRUE(Start(1366, 768));
  shelltest::Settle(2);
  std::set<std::string> shown;
  CollectBar(Shell().menuBar(), kSelectionModule, shown);
  ASSERT_FALSE(shown.empty());
  Check({kSelectionModule}, shown);
}

}  // namespace docs_references_test
