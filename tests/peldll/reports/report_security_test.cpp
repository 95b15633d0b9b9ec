// The report security page through the real window, with a page subclass
// that does what the user window's page does (Add To List stores, then
// reloads from a freshly built menu): filling both lists, storing a
// selection once, Select All, Clear, Remove, pay number 0, and keeping the
// restrictions the administrator's menu does not offer. Then the
// restriction taking effect: a restricted report window refuses to open.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "helpers/pel2dll/record_helpers.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/reports/report_restrictions.h"
#include "peldll/reports/report_security.h"
#include "peldll/tables/sec_men.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/missing_table.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace windows_testing;
using peldll::CorvanMenu;
using peldll::SecMen;

const std::string kLongCaption = "Sales Analysis By Representative, Branch, Product Group And Month";  // over 50

// The reports menu as the administrator sees it: items the administrator
// is restricted from are left out.
std::shared_ptr<CorvanMenu> ReportsMenu(const CorvanMenu::Restrictions& adminRestrictions) {
  auto m = std::make_shared<CorvanMenu>();
  m->AddSecureItem(&adminRestrictions, "REPQUOTE", "Quote");
  m->AddSecureItem(&adminRestrictions, "REPSTOCK", "Stock On Hand");
  m->AddSecureItem(&adminRestrictions, "REPDEBT", "Debtors Aged Balances");
  m->AddSecureItem(&adminRestrictions, "REPSALES", "Sales By Rep");
  m->AddSecureItem(&adminRestrictions, "REPANAL", kLongCaption);
  return m;
}

// The user window's page: keeps the pay number, Add To List stores and reloads.
class SecurityPage : public peldll::ReportSecurity {
 public:
  SecurityPage(std::function<std::shared_ptr<CorvanMenu>()> menu, int payNo, QObject* owner = nullptr)
      : peldll::ReportSecurity(owner), menu_(std::move(menu)), pay_(payNo) {
    Setup(*menu_(), pay_);
  }
  void AddButton() override {
    SaveData(pay_);
    Setup(*menu_(), pay_);
  }

 private:
  std::function<std::shared_ptr<CorvanMenu>()> menu_;
  int pay_;
};

class ReportSecurityPage : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    xbase::SetDeletedHidden(true);
    folders_.Create(SecMen::Description());
  }
  void Restrict(int payNo, const std::string& caption, const std::string& symbol) {
    SecMen t;
    ASSERT_TRUE(pel2dll::AddRecNS(t));
    EXPECT_TRUE(t.fieldPut("PAYNO", runtime::Value(payNo)));
    EXPECT_TRUE(t.fieldPut("RNAME", runtime::Value(caption)));
    EXPECT_TRUE(t.fieldPut("RSYM", runtime::Value(symbol)));
    ASSERT_TRUE(pel2dll::DbRelease(t));
  }
  // The stored captions of a user, as a sorted list (duplicates kept).
  std::multiset<std::string> Stored(int payNo) {
    std::multiset<std::string> out;
    SecMen t;
    for (const auto& [name, symbol] : t.Restrictions(payNo)) out.insert(runtime::Trim(name));
    if (payNo == 0) {  // Restrictions reads nothing for 0: walk the table
      for (t.goTop(); !t.eof(); t.skip()) {
        if (t.fieldGet("PAYNO").number() == 0) out.insert(runtime::Trim(t.fieldGet("RNAME").text()));
      }
    }
    return out;
  }
  static QStringList Texts(const QListWidget* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->item(i)->text();
    return out;
  }
  static void Pick(QListWidget* box, const QString& text) {
    const auto items = box->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    items.front()->setSelected(true);
  }
  // The administrator (pay number 1) may not see "Sales By Rep".
  std::unique_ptr<SecurityPage> Page(int payNo) {
    auto page = std::make_unique<SecurityPage>([] { return ReportsMenu({{"Sales By Rep"}}); }, payNo);
    page->show();
    return page;
  }

  peldll::testing::TableFolders folders_;
  RecordingSink sink_;
  FastLocks locks_;
};

TEST_F(ReportSecurityPage, SetupFillsBothListsSortedWithTheirSymbols) {
  Restrict(7, "Quote", "REPQUOTE");
  Restrict(7, "Sales By Rep", "REPSALES");
  Restrict(9, "Stock On Hand", "REPSTOCK");
  auto page = Page(7);
  EXPECT_EQ(Texts(page->RBox),
            (QStringList{"Debtors Aged Balances", "Quote", QString::fromStdString(kLongCaption), "Stock On Hand"}));
  EXPECT_EQ(page->RBox->item(1)->data(Qt::UserRole).toString(), "REPQUOTE");
  EXPECT_EQ(Texts(page->RBox1), (QStringList{"Quote", "Sales By Rep"})) << "only this user's rows";
  EXPECT_EQ(page->RBox1->item(1)->data(Qt::UserRole).toString(), "REPSALES");
  EXPECT_EQ(page->payNo(), 7);

  auto nobody = Page(0);
  EXPECT_EQ(nobody->RBox->count(), 4);
  EXPECT_EQ(nobody->RBox1->count(), 0) << "pay number 0 has no restrictions";
}

TEST_F(ReportSecurityPage, AddToListStoresTheSelectionOnceAndReloads) {
  Restrict(7, "Quote", "REPQUOTE");
  Restrict(9, "Quote", "REPQUOTE");
  auto page = Page(7);
  Pick(page->RBox, "Quote");  // already stored
  Pick(page->RBox, "Stock On Hand");
  Pick(page->RBox, QString::fromStdString(kLongCaption));
  QTest::mouseClick(page->addButton, Qt::LeftButton);
  const std::string cut = runtime::Left(kLongCaption, 50);
  EXPECT_EQ(Stored(7), (std::multiset<std::string>{"Quote", "Stock On Hand", runtime::Trim(cut)}));
  EXPECT_EQ(Stored(9), (std::multiset<std::string>{"Quote"})) << "other users untouched";
  EXPECT_EQ(Texts(page->RBox1), (QStringList{"Quote", QString::fromStdString(runtime::Trim(cut)), "Stock On Hand"}));
  EXPECT_TRUE(page->RBox->selectedItems().isEmpty()) << "reloaded";
  {
    SecMen t;
    t.setOrder("payname");
    ASSERT_TRUE(t.seek(runtime::Value("   7STOCK ON HAND")));
    EXPECT_EQ(runtime::Trim(t.fieldGet("RSYM").text()), "REPSTOCK");
  }

  // Storing the long caption again finds it stored (on its first 50).
  Pick(page->RBox, QString::fromStdString(kLongCaption));
  QTest::mouseClick(page->addButton, Qt::LeftButton);
  EXPECT_EQ(Stored(7).count(runtime::Trim(cut)), 1u);

  // The user's menu now leaves the restricted items out.
  SecMen t;
  CorvanMenu::Restrictions mine;
  for (const auto& [name, symbol] : t.Restrictions(7)) mine.push_back({name, symbol});
  auto usersMenu = ReportsMenu(mine);
  std::set<std::string> offered;
  for (const auto& row : usersMenu->METHODIDS) offered.insert(row.caption);
  EXPECT_EQ(offered.count("Quote"), 0u);
  EXPECT_EQ(offered.count("Stock On Hand"), 0u);
  EXPECT_EQ(offered.count("Debtors Aged Balances"), 1u);
}

TEST_F(ReportSecurityPage, ASaveKeepsTheRestrictionsTheAdministratorCannotSee) {
  Restrict(7, "Sales By Rep", "REPSALES");        // hidden from the administrator's own menu
  Restrict(7, "Old Report Withdrawn", "REPOLD");  // a report the menu no longer has
  Restrict(7, "Quote", "REPQUOTE");
  Restrict(1, "Sales By Rep", "REPSALES");  // the administrator's own
  auto page = Page(7);
  Pick(page->RBox, "Debtors Aged Balances");
  QTest::mouseClick(page->addButton, Qt::LeftButton);
  EXPECT_EQ(Stored(7),
            (std::multiset<std::string>{"Debtors Aged Balances", "Old Report Withdrawn", "Quote", "Sales By Rep"}));
  EXPECT_EQ(Stored(1), (std::multiset<std::string>{"Sales By Rep"}));

  // Removing one the administrator cannot see does not lift it either.
  Pick(page->RBox1, "Sales By Rep");
  page->RemoveButton();
  QTest::mouseClick(page->addButton, Qt::LeftButton);
  EXPECT_EQ(Stored(7).count("Sales By Rep"), 1u);
  EXPECT_TRUE(page->RBox1->findItems("Sales By Rep", Qt::MatchExactly).size() == 1) << "back on the list";
}

TEST_F(ReportSecurityPage, RemoveLiftsAnOfferedRestrictionAtTheNextAddToList) {
  Restrict(7, "Quote", "REPQUOTE");
  Restrict(7, "Stock On Hand", "REPSTOCK");
  Restrict(7, "Debtors Aged Balances", "REPDEBT");
  auto page = Page(7);
  Pick(page->RBox1, "Quote");
  Pick(page->RBox1, "Stock On Hand");
  QTest::mouseClick(page->removeButton, Qt::LeftButton);
  EXPECT_EQ(Texts(page->RBox1), (QStringList{"Debtors Aged Balances"}));
  EXPECT_EQ(Stored(7).size(), 3u) << "Remove alone writes nothing";
  Pick(page->RBox, "Stock On Hand");  // chosen again: stays restricted
  QTest::mouseClick(page->addButton, Qt::LeftButton);
  EXPECT_EQ(Stored(7), (std::multiset<std::string>{"Debtors Aged Balances", "Stock On Hand"}));
  EXPECT_EQ(Texts(page->RBox1), (QStringList{"Debtors Aged Balances", "Stock On Hand"}));
}

TEST_F(ReportSecurityPage, ALockedRowIsSkippedAndTheRestOfTheSaveGoesOn) {
  Restrict(7, "Quote", "REPQUOTE");
  auto page = Page(7);
  Pick(page->RBox1, "Quote");
  page->RemoveButton();
  Pick(page->RBox, "Stock On Hand");
  SecMen other;
  other.goTop();
  ASSERT_TRUE(other.table().lockRecord());
  EXPECT_FALSE(page->SaveData(7));
  other.table().unlock();
  EXPECT_TRUE(sink_.saw("Unable to Lock Record - File : SECMEN: Record In Use"));
  EXPECT_EQ(Stored(7), (std::multiset<std::string>{"Quote", "Stock On Hand"}));
}

TEST_F(ReportSecurityPage, SelectAllRestrictsEveryItemAndClearTouchesOnlyTheSelection) {
  Restrict(7, "Quote", "REPQUOTE");
  auto page = Page(7);
  QTest::mouseClick(page->selectButton, Qt::LeftButton);
  EXPECT_EQ(page->RBox->selectedItems().size(), 4);
  Pick(page->RBox1, "Quote");
  QTest::mouseClick(page->clearButton, Qt::LeftButton);
  EXPECT_TRUE(page->RBox->selectedItems().isEmpty());
  EXPECT_EQ(page->RBox1->selectedItems().size(), 1) << "Clear leaves the restricted list";
  EXPECT_EQ(Stored(7).size(), 1u);
  page->SelectButton();
  QTest::mouseClick(page->addButton, Qt::LeftButton);
  EXPECT_EQ(Stored(7).size(), 4u);
  EXPECT_EQ(page->RBox1->count(), 4);
}

TEST_F(ReportSecurityPage, PayNumberZeroStoresRowsThatRestrictNobody) {
  auto page = Page(0);
  Pick(page->RBox, "Quote");
  QTest::mouseClick(page->addButton, Qt::LeftButton);
  EXPECT_EQ(Stored(0), (std::multiset<std::string>{"Quote"}));
  EXPECT_EQ(page->RBox1->count(), 0);
  SecMen t;
  EXPECT_TRUE(t.Restrictions(0).empty());
}

TEST_F(ReportSecurityPage, TheTabbedWindowsSavePassWritesNothing) {
  auto page = Page(7);
  Pick(page->RBox, "Quote");
  SecMen t;
  EXPECT_TRUE(page->SaveData(static_cast<xbase::DataServer&>(t)));
  EXPECT_TRUE(Stored(7).empty());
}

// The user window holding the page: counts the requests to enable its Save.
class UserWindow : public QWidget, public peldll::ButtonEnabler {
 public:
  void ButtonEnable() override { ++requests; }
  int requests = 0;
};

TEST_F(ReportSecurityPage, ChoosingAReportAsksTheHoldingWindowToEnableItsSave) {
  Restrict(7, "Quote", "REPQUOTE");
  UserWindow holder;
  SecurityPage page([] { return ReportsMenu({}); }, 7, &holder);
  page.show();
  EXPECT_EQ(holder.requests, 0) << "filling the lists is no change";
  QListWidgetItem* item = page.RBox->findItems("Stock On Hand", Qt::MatchExactly).value(0);
  ASSERT_NE(item, nullptr);
  QTest::mouseClick(page.RBox->viewport(), Qt::LeftButton, {}, page.RBox->visualItemRect(item).center());
  EXPECT_TRUE(item->isSelected());
  EXPECT_GE(holder.requests, 1);
}

// Pay number 0 is checked before any user logs on in this process (a pay
// number once set cannot go back to 0).
TEST_F(ReportSecurityPage, ARestrictedReportWindowRefusesToOpen) {
  Restrict(7, "Quote   ", "REPQUOTE");
  Restrict(0, "Stock On Hand", "REPSTOCK");
  if (pel3dll::SetPayno() == 0) {
    EXPECT_TRUE(peldll::ReportWindowAllowed("Stock On Hand")) << "pay number 0 is restricted from nothing";
    EXPECT_TRUE(peldll::ReportWindowAllowed("Quote"));
    EXPECT_TRUE(sink_.boxes.empty());
  }
  pel3dll::SetPayno(7);
  EXPECT_FALSE(peldll::ReportWindowAllowed("Quote"));
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes[0].caption, "Warning.....");
  EXPECT_EQ(sink_.boxes[0].text, "Report Restricted : Quote");
  EXPECT_FALSE(peldll::ReportWindowAllowed("  Quote  ")) << "captions compare trimmed";
  EXPECT_TRUE(peldll::ReportWindowAllowed("Stock On Hand"));
  EXPECT_TRUE(peldll::ReportWindowAllowed("Quote Approval"));
  // A window reached by its symbol under another caption is refused too.
  EXPECT_FALSE(peldll::ReportWindowAllowed("Quotes (new layout)", "repquote"));
  EXPECT_TRUE(peldll::ReportWindowAllowed("Stock On Hand", "REPSTOCK")) << "another user's restriction";
}

// Restrictions that cannot be read grant nothing: SecMen missing from a
// folder whose own list names it, or held by another workstation's
// Re-index, refuses the window naming the table; a folder without a list
// that lacks it restricts nothing, as it always has.
TEST_F(ReportSecurityPage, AReportWindowIsRefusedWhileTheRestrictionsCannotBeRead) {
  Restrict(7, "Quote", "REPQUOTE");
  pel3dll::SetPayno(7);
  {
    const glass_testing::MissingTable gone(folders_.data, "SecMen.dbf");
    sink_.boxes.clear();
    EXPECT_FALSE(peldll::ReportWindowAllowed("Stock On Hand", "REPSTOCK")) << "SecMen missing";
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0].text, "File : SECMEN Is Missing From The Data Folder - Run glass-setup --check");
  }
  {
    const glass_testing::HeldElsewhere held(os::FindFileNoCase(folders_.data + "SecMen.dbf"));
    sink_.boxes.clear();
    EXPECT_FALSE(peldll::ReportWindowAllowed("Stock On Hand", "REPSTOCK")) << "SecMen held";
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_NE(sink_.boxes[0].text.find("File : SECMEN Is In Use On Another Workstation"), std::string::npos)
        << sink_.boxes[0].text;
  }
  {
    const glass_testing::MissingTable gone(folders_.data, "SecMen.dbf", glass_testing::MissingTable::kUnlisted);
    sink_.boxes.clear();
    EXPECT_TRUE(peldll::ReportWindowAllowed("Quote", "REPQUOTE")) << "a folder that never had one";
    EXPECT_TRUE(sink_.boxes.empty());
  }
  EXPECT_TRUE(peldll::ReportWindowAllowed("Stock On Hand", "REPSTOCK"));
  EXPECT_FALSE(peldll::ReportWindowAllowed("Quote", "REPQUOTE"));
}

}  // namespace
