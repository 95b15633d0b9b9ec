// The Alt letters given to a menu's captions: each its own while the
// captions' letters allow, a marked one kept, the shortcut text unused.
#include "peldll/app/menu_letters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <set>
#include <string>
#include <vector>

#include "peldll/app/xp_menu.h"
#include "tests/platform/gui/gui_script.h"

namespace {

std::vector<QString> Marked(const std::vector<QString>& captions) {
  const std::vector<qsizetype> at = peldll::ChooseMnemonics(captions);
  std::vector<QString> out = captions;
  for (size_t i = 0; i < out.size(); ++i) {
    if (at[i] >= 0) out[i].insert(at[i], '&');
  }
  return out;
}

TEST(MenuLetters, EachCaptionGetsALetterOfItsOwnWhileLettersLast) {
  const struct {
    const char* name;
    std::vector<QString> captions, marked;
  } cases[] = {
      {"first letters of words first", {"Close All", "Copy", "Window"}, {"&Close All", "C&opy", "&Window"}},
      {"a later word's first letter", {"Cutting Stations", "Clients"}, {"&Cutting Stations", "C&lients"}},
      // Taking A for the first would leave the second nothing of its own.
      {"an earlier caption steps aside", {"Ab", "A"}, {"A&b", "&A"}},
      {"a marked letter is kept, the other moves", {"Users", "&Utilities"}, {"U&sers", "&Utilities"}},
      {"an ampersand is no mark", {"Save && Close", "Tom && &Jerry"}, {"&Save && Close", "Tom && &Jerry"}},
      {"the shortcut text gives no letter", {"Go   End", "G\tCtrl G"}, {"G&o   End", "&G\tCtrl G"}},
      // Three captions, two letters among them: one shares its first letter.
      {"more lines than letters", {"A", "A", "Ab"}, {"&A", "&A", "A&b"}},
      {"no letter at all", {"---", "", "1 Day"}, {"---", "", "&1 Day"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<QString> got = Marked(c.captions);
    ASSERT_EQ(got.size(), c.marked.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].toStdString(), c.marked[i].toStdString());
  }
}

// The Production bar, whose first-come letters left "Reports" and "Window"
// only letters that others had taken.
TEST(MenuLetters, ACrowdedBarGivesEveryMenuItsOwnLetter) {
  const std::vector<QString> bar{"Modules",
                                 "Clients",
                                 "Cutting Stations",
                                 "Service Stations",
                                 "Washing Stations",
                                 "Paint Stations",
                                 "Toughening Stations",
                                 "Assembly Stations",
                                 "Despatch Stations",
                                 "Production Batches",
                                 "Tagging",
                                 "Re Batches",
                                 "Orders",
                                 "Running Sheets",
                                 "Delivery Areas",
                                 "Reports",
                                 "NCRs",
                                 "Locations",
                                 "Machines",
                                 "Window"};
  std::set<QChar> letters;
  for (const QString& caption : Marked(bar)) {
    const QChar letter = peldll::MarkedLetter(caption);
    ASSERT_FALSE(letter.isNull()) << caption.toStdString();
    EXPECT_TRUE(letters.insert(letter).second) << caption.toStdString() << " shares its letter";
  }
  EXPECT_EQ(Marked(bar).front(), "&Modules") << "the first menu keeps its first letter";
}

TEST(MenuLetters, TheMarkedLetterIsReadPastAmpersands) {
  const struct {
    const char* caption;
    char letter;  // 0: none
  } cases[] = {{"&File", 'F'}, {"Tile &horizontal", 'H'}, {"Save && Close", 0}, {"A && &b", 'B'}, {"Ends &", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const QChar got = peldll::MarkedLetter(QString::fromLatin1(c.caption));
    EXPECT_EQ(got.isNull() ? 0 : got.toLatin1(), c.letter);
  }
}

}  // namespace

namespace {

// A menu whose lines come and go (a window in front shows its own) gives the
// lines shown as it opens their letters: a hidden line takes none from them,
// so none shares a letter it could have of its own.
TEST(MenuLetters, TheLinesShownAsAMenuOpensShareNoLetter) {
  guitest::AppGuard qt;
  struct Menu : peldll::PelXPMenu {
    std::vector<peldll::PelXPMenu*> childMenus() const override { return {}; }
  } menu;
  QMenu* m = menu.qmenu();
  m->addAction("Items");
  // The lines of windows not in front, whose letters would leave the last
  // line none of its own.
  std::vector<QAction*> hidden;
  for (const char* caption : {"O", "N", "C", "T", "E", "R", "D", "S", "H", "K", "M"})
    hidden.push_back(m->addAction(caption));
  QAction* internet = m->addAction("Internet Orders Not Checked");
  const auto letter = [](QAction* a) { return QKeySequence::mnemonic(a->text()).toString().toStdString(); };
  for (const bool shown : {false, true, false}) {
    SCOPED_TRACE(shown ? "the windows' lines shown" : "the windows' lines hidden");
    for (QAction* a : hidden) a->setVisible(shown);
    menu.InitMenu();  // as the menu opens
    std::set<std::string> seen;
    for (QAction* a : m->actions()) {
      if (!a->isVisible()) continue;
      EXPECT_FALSE(letter(a).empty()) << a->text().toStdString();
      if (!shown) {
        EXPECT_TRUE(seen.insert(letter(a)).second) << a->text().toStdString() << " shares " << letter(a);
      }
    }
    EXPECT_EQ(QString(internet->text()).remove('&'), "Internet Orders Not Checked") << "the caption kept";
  }
}

}  // namespace
