// Alt keys on every module's menu bar: no two of the bar's menus answer one
// Alt letter (the toolkit then opens neither), and no two lines of one
// menu do (the key then steps between them instead of choosing).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "didodevo/app/module_menus.h"
#include "peldll/app/corvan_menu.h"
#include "platform/gui/commands.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace {

// The upper-case letters and digits of a caption before its shortcut text.
std::set<QChar> CaptionLetters(const QString& caption) {
  QString text = QString(caption).remove('&');
  for (const QString& end : {QString("\t"), QString("   ")}) {
    if (const qsizetype at = text.indexOf(end); at >= 0) text.truncate(at);
  }
  std::set<QChar> out;
  for (QChar c : text) {
    if (c.isLetterOrNumber()) out.insert(c.toUpper());
  }
  return out;
}

// How many of the captions can have a letter of their own at most (each a
// letter of its caption): a matching grown by augmenting paths.
size_t MostOwnLetters(const std::vector<std::set<QChar>>& letters) {
  std::map<QChar, size_t> owner;
  std::function<bool(size_t, std::set<QChar>&)> place = [&](size_t i, std::set<QChar>& seen) {
    for (QChar c : letters[i]) {
      if (!seen.insert(c).second) continue;
      auto at = owner.find(c);
      if (at == owner.end() || place(at->second, seen)) {
        owner[c] = i;
        return true;
      }
    }
    return false;
  };
  size_t placed = 0;
  for (size_t i = 0; i < letters.size(); ++i) {
    std::set<QChar> seen;
    if (place(i, seen)) ++placed;
  }
  return placed;
}

// "where: Alt+O: "Orders" "Optimiser Jobs"" for each letter that two or
// more of actions share. A bar's menus never share one; a menu's lines
// share one only when it has more lines than their captions have letters
// to give them each their own.
void Clashes(const std::string& where, const QList<QAction*>& actions, bool bar, std::vector<std::string>& out) {
  std::map<int, std::vector<std::string>> byKey;
  std::vector<std::set<QChar>> letters;
  for (QAction* a : actions) {
    if (a->isSeparator() || !a->isVisible() || a->text().isEmpty()) continue;
    const QKeySequence key = QKeySequence::mnemonic(a->text());
    if (!key.isEmpty()) byKey[key[0].key()].push_back(a->text().toStdString());
    letters.push_back(CaptionLetters(a->text()));
  }
  if (!bar && byKey.size() >= MostOwnLetters(letters)) return;
  for (const auto& [key, captions] : byKey) {
    if (captions.size() < 2) continue;
    std::string line = where + ": Alt+" + QKeySequence(key).toString().toStdString() + ":";
    for (const std::string& c : captions) line += " \"" + c + "\"";
    out.push_back(line);
  }
}

void MenuClashes(const std::string& where, QMenu* menu, std::vector<std::string>& out) {
  Clashes(where, menu->actions(), false, out);
  for (QAction* a : menu->actions()) {
    if (a->menu() != nullptr && a->isVisible()) MenuClashes(where + " > " + a->text().toStdString(), a->menu(), out);
  }
}

class MenuAltKeys : public shelltest::ProgramShell {
 protected:
  void TearDown() override {
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
  }
  // The installed bar's menus and every menu below them.
  void Collect(const std::string& bar) {
    QMenuBar* menuBar = Shell().menuBar();
    ASSERT_NE(menuBar, nullptr) << bar;
    ASSERT_FALSE(menuBar->actions().isEmpty()) << bar << ": no menus";
    Clashes(bar, menuBar->actions(), true, clashes_);
    for (QAction* a : menuBar->actions()) {
      if (a->menu() != nullptr && a->isVisible())
        MenuClashes(bar + " > " + a->text().toStdString(), a->menu(), clashes_);
    }
  }
  void Report() {
    std::string all;
    for (const std::string& c : clashes_) all += "  " + c + "\n";
    EXPECT_TRUE(clashes_.empty()) << "one Alt letter for two menus or lines:\n" << all;
  }
  std::vector<std::string> clashes_;
};

TEST_F(MenuAltKeys, NoModuleBarOfTheFullEditionSharesAnAltLetter) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  shelltest::Settle(2);
  Collect("Modules");
  for (const didodevo::Module& m : didodevo::Modules()) {
    ASSERT_EQ(Shell().runCommand(m.event), gui::Answered::kShell) << m.name;
    shelltest::Settle(1);
    Collect(m.name);
    Shell().runCommand("MODULECLOSE");
  }
  Report();
}

TEST_F(MenuAltKeys, TheSelectionEditionBarSharesNoAltLetter) {
  edition_ = didodevo::kSelectionEdition;
  ASSERT_TRUE(Start(1366, 768));
  shelltest::Settle(2);
  Collect("Didodevo");
  Report();
}

}  // namespace
