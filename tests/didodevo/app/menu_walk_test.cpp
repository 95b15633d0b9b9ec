// Every line of every bar of both editions, chosen in the real shell as a
// user chooses it: an enabled line opens a visible window in the shell's
// area or a dialog, or runs the command the registry holds for it; a
// disabled line is a symbol nobody answers. The cases are the bars' own
// lines and the registry's own symbols, not a list kept here.
//
// And the rights: each registered window and command declares the module
// of the bars that carry it (and a right besides), and the shell refuses a
// user without it however the symbol comes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "didodevo/app/glass_shell_window.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/data/settings/security_word.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/pel_toolbar.h"
#include "peldll/app/start_up.h"
#include "platform/gui/command_dispatch.h"
#include "platform/gui/commands.h"
#include "tests/didodevo/app/bar_walk_fixture.h"

namespace {

using shelltest::BarWalk;
using shelltest::ModalCloser;
using rights = didodevo::rights;

// The bar a user meets: a module's bar chosen from the Modules menu, or the
// selection edition's one bar; the bits of the rights word that reach it.
struct Bar {
  std::string name;
  const char* event;  // the Modules line that installs it; nullptr: the main menu
  uint32_t bit;
};

std::vector<Bar> FullEditionBars() {
  std::vector<Bar> bars;
  for (const didodevo::Module& m : didodevo::Modules()) bars.push_back({m.name, m.event, m.rightsBit});
  return bars;
}

class MenuWalk : public BarWalk {
 protected:
  // The edition started without logon (security off: every right).
  bool StartEdition(uint32_t edition) {
    ChooseEdition(edition);
    return Start();
  }
  didodevo::GLASSSHELLWINDOW& Glass() { return static_cast<didodevo::GLASSSHELLWINDOW&>(Shell()); }

  // Chooses every line of the installed bar once, checking each as the
  // file comment says; returns the symbols it chose.
  std::set<std::string> WalkInstalledBar(const std::string& bar) {
    std::set<std::string> chosen;
    peldll::CorvanMenu* menu = Shell().Menu();
    EXPECT_NE(menu, nullptr) << bar;
    if (menu == nullptr) return chosen;
    // A copy: a line may rebuild the bar (a module change).
    const std::vector<peldll::CorvanMenu::MethodRow> rows = menu->METHODIDS;
    const std::map<int, bool> enabled = EnabledLines(*menu, rows);
    for (const peldll::CorvanMenu::MethodRow& row : rows) {
      if (row.group != 0 || !chosen.insert(row.symbol).second) continue;  // a window kind's lines are its own
      const QString symbol = QString::fromStdString(row.symbol);
      SCOPED_TRACE(bar + " > " + row.caption + " (" + row.symbol + ")");
      // The module lines (the current one is shown chosen and disabled),
      // and the lines that end or rebuild what is walked, are checked with
      // the module switch, the exit and the colour change.
      if (didodevo::ModuleByEvent(row.symbol) != nullptr || row.symbol == "MODULECLOSE" || row.symbol == "FILEEXIT" ||
          row.symbol == "SETSYSTEMNEXTCOLOUR") {
        continue;
      }
      const bool answered = didodevo::ShellAnswers(&Shell(), row.symbol);
      if (!enabled.at(row.id)) {
        EXPECT_FALSE(answered) << "disabled, but somebody answers it";
        continue;
      }
      EXPECT_TRUE(answered) << "enabled, but nobody answers it";
      // Cut, Copy, Print ... act on the window in front: with none, nothing.
      if (gui::IsWindowOperation(symbol)) continue;
      before_ = VisibleTopLevels();
      const int frames = static_cast<int>(Shell().mdiArea()->subWindowList().size());
      const size_t boxes = sink_.boxes.size();
      gui::Answered how = gui::Answered::kNone;
      int modals = 0;
      {
        ModalCloser closer;
        how = Shell().runCommand(symbol);
        QApplication::processEvents();
        modals = closer.seen;
      }
      EXPECT_NE(how, gui::Answered::kNone) << "chosen, nobody answered";
      EXPECT_NE(how, gui::Answered::kRefused) << "refused to a user with every right";
      if (how == gui::Answered::kCreated && gui::Commands::shell().isWindow(symbol)) {
        bool shown = modals > 0;
        for (QMdiSubWindow* f : Shell().mdiArea()->subWindowList()) {
          QWidget* w = f->widget();
          if (w != nullptr && f->isVisible() && w->isVisible() &&
              w->property(gui::kCommandSymbolProperty).toString() == symbol.toUpper()) {
            shown = true;
          }
        }
        for (QWidget* w : VisibleTopLevels()) {
          if (before_.count(w) == 0) shown = true;
        }
        EXPECT_TRUE(shown) << "its window opened nowhere to be seen (frames " << frames << " -> "
                           << Shell().mdiArea()->subWindowList().size() << ", messages "
                           << (sink_.boxes.size() > boxes ? sink_.boxes.back().text : std::string("none")) << ")";
      }
      CloseEverything();
    }
    return chosen;
  }
};

TEST_F(MenuWalk, EveryLineOfTheFullEditionOpensWhatItNamesOrIsDisabled) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  sink_.answer = false;  // "discard the changes?" and the like: no
  std::set<std::string> walked = WalkInstalledBar("Modules");
  for (const Bar& bar : FullEditionBars()) {
    SCOPED_TRACE(bar.name);
    ASSERT_EQ(Shell().runCommand(bar.event), gui::Answered::kShell);
    for (const std::string& s : WalkInstalledBar(bar.name)) walked.insert(s);
    Shell().runCommand("MODULECLOSE");
  }
  EXPECT_GT(walked.size(), 100u) << "the bars were not walked";
}

TEST_F(MenuWalk, EveryLineOfTheSelectionEditionOpensWhatItNamesOrIsDisabled) {
  ASSERT_TRUE(StartEdition(didodevo::kSelectionEdition));
  const std::set<std::string> walked = WalkInstalledBar("Didodevo");
  EXPECT_GT(walked.size(), 10u) << "the bar was not walked";
  EXPECT_EQ(walked.count("CORVANSTOCKLIST"), 1u);
  EXPECT_EQ(walked.count("SUPPLIERLIST1288"), 1u);
  ASSERT_EQ(Shell().runCommand("SUPPLIERLIST1288"), gui::Answered::kCreated);
  QWidget* suppliers = Shell().activeChildWindow();
  ASSERT_NE(suppliers, nullptr);
  EXPECT_EQ(suppliers->windowTitle(), "List of Suppliers");
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR"))
    Shell().grab().save(QString("%1/vitrasel-suppliers.png").arg(dir));
}

// The bits of the bars that carry each symbol: the modules' bars of the
// full edition and the selection edition's bar (its logon bit). A symbol
// every bar carries (the Window and Help menus) needs no module.
std::map<std::string, uint32_t> CarriersOf(didodevo::GLASSSHELLWINDOW& shell) {
  std::map<std::string, uint32_t> carried;
  std::map<std::string, int> bars;
  const auto add = [&](const didodevo::MenuPtr& bar, uint32_t bit) {
    std::set<std::string> once;
    for (const auto& row : bar->METHODIDS) {
      if (!once.insert(row.symbol).second) continue;
      carried[row.symbol] |= bit;
      ++bars[row.symbol];
    }
  };
  shell.menuContext.applicationId = didodevo::kFullEdition;
  for (const didodevo::Module& m : didodevo::Modules()) {
    add(didodevo::BuildModuleBar(m, shell.menuContext, true, true), m.rightsBit);
  }
  shell.menuContext.applicationId = didodevo::kSelectionEdition;
  add(didodevo::FindBuilder("GLASSDIDODEVOMENU")(shell.menuContext, true, false), didodevo::rights::kSelectionEdition);
  const int everyBar = static_cast<int>(didodevo::Modules().size()) + 1;
  for (auto& [symbol, bits] : carried) {
    if (bars[symbol] == everyBar) bits = 0;
  }
  return carried;
}

TEST_F(MenuWalk, EachRegisteredSymbolNeedsAModuleOfTheBarsThatCarryIt) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  const std::map<std::string, uint32_t> carried = CarriersOf(Glass());
  int checked = 0;
  for (const QString& symbol : gui::Commands::shell().symbols()) {
    SCOPED_TRACE(symbol.toStdString());
    const gui::Needs needs = gui::Commands::shell().needs(symbol);
    auto it = carried.find(symbol.toStdString());
    if (it == carried.end()) {
      // Reached from another window only: it still names a module.
      EXPECT_NE(needs.module, 0u) << "reached from no bar and needing no module";
      continue;
    }
    ++checked;
    // A user of any bar that carries the line reaches it; a line of some
    // bars only needs a module. (A window may also admit a module whose
    // windows open it.)
    EXPECT_EQ(needs.module & it->second, it->second)
        << std::hex << "declares 0x" << needs.module << ", its bars are 0x" << it->second;
    if (it->second != 0) {
      EXPECT_NE(needs.module, 0u) << "a line of some bars only, needing no module";
    }
  }
  EXPECT_GT(checked, 20);
}

// A user without what a symbol needs is refused, told, and nothing opens;
// with just what it needs the symbol runs.
TEST_F(MenuWalk, TheShellRefusesEverySymbolToAUserWithoutWhatItNeeds) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  for (const QString& symbol : gui::Commands::shell().symbols()) {
    const gui::Needs needs = gui::Commands::shell().needs(symbol);
    if (needs.none()) continue;
    SCOPED_TRACE(symbol.toStdString());
    for (uint32_t missing : {needs.module, needs.right}) {
      if (missing == 0) continue;
      app_->nSecurity = static_cast<int32_t>(didodevo::rights::kAllRights & ~missing);
      const size_t boxes = sink_.boxes.size();
      before_ = VisibleTopLevels();
      gui::Answered how = gui::Answered::kNone;
      {
        ModalCloser closer;
        how = Shell().runCommand(symbol);
        QApplication::processEvents();
        EXPECT_EQ(closer.seen, 0) << "a dialog opened";
      }
      EXPECT_EQ(how, gui::Answered::kRefused);
      EXPECT_TRUE(Shell().childWindows().isEmpty()) << "a window opened";
      EXPECT_EQ(VisibleTopLevels().size(), before_.size()) << "a window opened";
      ASSERT_EQ(sink_.boxes.size(), boxes + 1) << "the refusal was not told once";
      const std::string told = sink_.boxes.back().text;
      EXPECT_TRUE(told == "Access Denied" || told.find("You Do Not Have Access To The ") == 0) << told;
      CloseEverything();
    }
    app_->nSecurity = static_cast<int32_t>(needs.module | needs.right);
    {
      ModalCloser closer;
      EXPECT_NE(Shell().runCommand(symbol), gui::Answered::kRefused) << "refused to a user who holds what it needs";
      QApplication::processEvents();
    }
    CloseEverything();
  }
}

// The menu line and the toolbar button reach the same test as the symbol.
TEST_F(MenuWalk, TheMenuLineAndTheToolbarButtonAreRefusedAsTheSymbolIs) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  ASSERT_EQ(Shell().runCommand("MODULEU"), gui::Answered::kShell);
  peldll::CorvanMenu* bar = Shell().Menu();
  ASSERT_NE(bar, nullptr);
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kStock);
  for (const char* symbol : {"TABLELIST", "SYSTEMDEFAULTS", "WPOSTCODE"}) {
    SCOPED_TRACE(symbol);
    QAction* line = bar->actionOf(bar->GetIDByMethod(symbol));
    ASSERT_NE(line, nullptr);
    sink_.boxes.clear();
    line->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Shell().childWindows().isEmpty());
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes.back().text, "You Do Not Have Access To The Utilities Module");
  }
  // The toolbar's buttons run their lines' symbols the same way.
  ASSERT_NE(bar->toolBar(), nullptr);
  int pressed = 0;
  for (const auto& [id, image] : bar->toolBar()->Buttons()) {
    QAction* button = bar->toolBar()->buttonAction(id);
    if (button == nullptr) continue;
    const std::string symbol = bar->symbolOf(id);
    if (!gui::Commands::shell().isWindow(QString::fromStdString(symbol))) continue;
    if ((gui::Commands::shell().needs(QString::fromStdString(symbol)).module & didodevo::rights::kStock) != 0) continue;
    sink_.boxes.clear();
    button->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Shell().childWindows().isEmpty()) << symbol;
    EXPECT_EQ(sink_.boxes.size(), 1u) << symbol;
    ++pressed;
  }
  EXPECT_GT(pressed, 0) << "no toolbar button opens a registered window";
}

}  // namespace

namespace {

// What a user sees of the bar: the menu titles, the enabled lines and the
// toolbar buttons that show.
struct BarState {
  QStringList titles;
  std::set<std::string> enabled;
  std::set<std::string> buttons;
  bool operator==(const BarState&) const = default;
};

// What one set has that the other lacks, for the failure message.
std::string Difference(const std::set<std::string>& was, const std::set<std::string>& is) {
  std::string out;
  for (const std::string& s : was) {
    if (is.count(s) == 0) out += " -" + s;
  }
  for (const std::string& s : is) {
    if (was.count(s) == 0) out += " +" + s;
  }
  return out;
}

BarState StateOf(peldll::PelShellWindow& shell) {
  BarState s;
  for (QAction* a : shell.menuBar()->actions()) s.titles << a->text().remove('&');
  peldll::CorvanMenu* menu = shell.Menu();
  for (const auto& row : menu->METHODIDS) {
    if (menu->IsItemEnabled(row.id)) s.enabled.insert(row.symbol);
  }
  if (menu->toolBar() != nullptr) {
    for (const auto& [id, image] : menu->toolBar()->Buttons()) {
      QAction* button = menu->toolBar()->buttonAction(id);
      if (button != nullptr && button->isVisible()) s.buttons.insert(menu->symbolOf(id));
    }
  }
  return s;
}

// A colour change rebuilds the bar that was there: the module's bar keeps
// its Modules menu and module buttons, and the open list its lines and
// buttons, from the menu as from the toolbar.
TEST_F(MenuWalk, AColourChangeKeepsTheBarThatWasThere) {
  ASSERT_TRUE(StartEdition(didodevo::kFullEdition));
  ASSERT_EQ(Shell().runCommand("MODULESTOCK"), gui::Answered::kShell);
  ASSERT_EQ(Shell().runCommand("SERVICELISTFUNC"), gui::Answered::kCreated);
  QApplication::processEvents();
  const BarState before = StateOf(Shell());
  ASSERT_TRUE(before.titles.contains("Modules"));
  ASSERT_EQ(before.buttons.count("MODULEU"), 1u) << "the module buttons";
  ASSERT_EQ(before.enabled.count("VIEWFORM"), 1u) << "the list's own lines";
  for (int change = 0; change < 2; ++change) {
    SCOPED_TRACE(change == 0 ? "from the menu" : "from the toolbar");
    if (change == 0) {
      ASSERT_EQ(Shell().runCommand("SETSYSTEMNEXTCOLOUR"), gui::Answered::kShell);
    } else {
      peldll::CorvanMenu* menu = Shell().Menu();
      QAction* button = menu->toolBar()->buttonAction(menu->GetIDByMethod("SETSYSTEMNEXTCOLOUR"));
      ASSERT_NE(button, nullptr);
      button->trigger();
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const BarState after = StateOf(Shell());
    EXPECT_EQ(after.titles, before.titles);
    EXPECT_TRUE(after.enabled == before.enabled)
        << "the enabled lines changed:" << Difference(before.enabled, after.enabled);
    EXPECT_TRUE(after.buttons == before.buttons)
        << "the toolbar buttons changed:" << Difference(before.buttons, after.buttons);
  }
}

}  // namespace
