// The module bars as a user sees them: for a few rights words, which lines
// each bar shows, which are enabled, and which symbol each line raises. A
// line is named by its path of captions, as the menus show them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <map>
#include <utility>
#include <set>
#include <string>

#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menu_rows.h"
#include "didodevo/app/menus.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/app/subsystems.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/web/windows/order_import_window.h"
#include "helpers/pel2dll/record_helpers.h"
#include "didodevo/accounts/windows/payment_item_form.h"
#include "didodevo/business/windows/attached_file_form.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/clients/client_invoice_mail.h"
#include "didodevo/documents/windows/docket_press.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/production/windows/station_stats_page.h"
#include "didodevo/production/windows/tag_labels.h"
#include "didodevo/pricing/windows/price_list_run.h"
#include "didodevo/stock/windows/pricing_pages.h"
#include "didodevo/stock/windows/stock_take.h"
#include "didodevo/stock/windows/stock_usage_pages.h"
#include "peldll/tables/sec_men.h"
#include "tests/didodevo/app/menu_symbols.h"
#include "tests/peldll/app/app_fixture.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace menu_builders_test {

using didodevo::MenuPtr;
using rights = didodevo::rights;

// What one menu line was found to do: the symbol its METHODIDS row gives it, and whether the user
// could choose it. A default Line is disabled and has no symbol.
struct Line {
  std::string symbol;
  bool enabled = false;
};

// Every command line below the bar, by "Sub > Sub > Caption".
std::map<std::string, Line> Lines(const peldll::CorvanMenu& bar) {
  // METHODIDS leads from an id to a symbol, but the walk below meets actions. This map turns the
  // table round, so a symbol can be looked up by the action's address. Rows whose id has no action
  // in this bar are skipped.
  std::map<const QAction*, std::string> symbols;
  for (const auto& row : bar.METHODIDS) {
    if (const QAction* a = bar.actionOf(row.id)) symbols[a] = row.symbol;
  }
  std::map<std::string, Line> out;
  // The lambda takes itself as its first argument because a lambda has no name to call itself by.
  // The stated void return type is needed as well: a deduced one would not be known yet at the
  // inner call.
  auto walk = [&](auto&& self, const QMenu* menu, const std::string& path) -> void {
    for (const QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      // Just the '&' is taken out. Tabs and trailing spaces stay, so a path must spell them out,
      // as in "Reports > Re Order " or "Delete\tUnAttached Services".
      const std::string caption = path + a->text().remove('&').toStdString();
      if (a->menu() != nullptr) {
        // A sub-menu gets no entry of its own; its caption becomes the front of its lines' paths.
        // Setup inside System is stored as "System > Setup", and a sub-menu with no lines leaves
        // no trace in the result.
        self(self, a->menu(), caption + " > ");
      } else {
        // A line without a METHODIDS row gets the symbol "?", so it fails a comparison with a real
        // symbol instead of vanishing from the result. If two lines have the same path, the later
        // one replaces the earlier.
        out[caption] = Line{symbols.count(a) ? symbols[a] : std::string("?"), a->isEnabled()};
      }
    }
  };
  // The walk starts with an empty path, so the first part of each path is a title on the bar
  // itself.
  walk(walk, bar.qmenu(), "");
  return out;
}

// A bar as the shell shows it: with its toolbar, and the lines of
// subsystems not built yet disabled.
MenuPtr Shown(MenuPtr bar) {
  // This changes the bar that was passed in and hands back the same pointer. Tests that care about
  // the enabled state go through Shown; those that just look for a line's presence can give the
  // bar to Lines directly.
  didodevo::DisableUnanswered(*bar, nullptr);
  return bar;
}

// The options for a bar with its toolbar on. The module id matters where a bar differs by the
// module it is opened from: Build passes 16 for "utilities in production" and leaves it 0
// elsewhere.
didodevo::BarOptions Options(didodevo::SecurityWord word, int moduleId = 0) {
  didodevo::BarOptions o;
  o.toolbar = true;
  o.rights = word;
  o.moduleId = moduleId;
  return o;
}

// The two rights words differ in one right, kUpdateEmployeeDetails. A line that is absent for the
// first and present for the second therefore depends on that right and on nothing else.
constexpr didodevo::SecurityWord kUtilitiesOnly = didodevo::rights::kUtilities;
constexpr didodevo::SecurityWord kAdministrator =
    didodevo::rights::kUtilities | didodevo::rights::kUpdateEmployeeDetails;

// Shared set-up for the tests that build bars. It holds no members, so each test makes its own
// menus, but the commands registered here live in the process-wide gui::Commands::shell() and stay
// there for later tests.
class ModuleBars : public ::testing::Test {
 protected:
  // The application object comes first, since Qt widgets such as menus cannot be made before it
  // exists. Google Test constructs this class anew for each test, so the registration sits in a
  // static initialiser, which runs once per process.
  ModuleBars() {
    guitest::App();
    // The windows and commands the program registers at start-up answer
    // their lines, as in the running program.
    static const bool registered = (didodevo::AddSubsystemCommands(gui::Commands::shell()), true);
    (void)registered;
  }
};

// Three outcomes and not two, because a line that is left out and a line that is shown greyed are
// different promises to the user: kDisabled still requires the line to be there with its symbol.
enum class Want { kAbsent, kEnabled, kDisabled };

// One row of the table below: build this bar with these rights, then look for this path. The path
// is compared exactly with the keys Lines makes, spaces included.
struct Case {
  const char* bar;
  didodevo::SecurityWord rights;
  const char* path;
  Want want;
  const char* symbol = "";  // the symbol the line raises, when shown
};

// Makes the bar a table row names. The rights word reaches just the utilities, stock and purchase
// order bars; the others take none, which is why their rows pass 0. A new bar name needs a branch
// here, because a name that matches none gives a holder without sub-menus.
MenuPtr Build(const std::string& bar, didodevo::SecurityWord word) {
  if (bar == "utilities") return didodevo::GlassUtilitiesModuleMenu(Options(word));
  if (bar == "utilities in production") return didodevo::GlassUtilitiesModuleMenu(Options(word, 16));
  if (bar == "stock") return didodevo::GlassStockModuleMenu(Options(word));
  if (bar == "purchase orders") return didodevo::GlassPurchaseOrderModuleMenu(Options(word));
  if (bar == "didodevo") return didodevo::GlassDidodevoMenu();
  // These menus are single sub-menus and not whole bars. Hanging each one in an empty holder under
  // its title gives its lines the same form of path as the real bars, for example "Payments >
  // Speed Payments > Process".
  auto holder = std::make_shared<peldll::CorvanMenu>();
  if (bar == "payments") holder->AddSubMenu(didodevo::GlassPaymentsMenu(), "Payments", true);
  if (bar == "reports") holder->AddSubMenu(didodevo::GlassReportsMenu(nullptr), "Reports", true);
  if (bar == "running sheets") holder->AddSubMenu(didodevo::GlassRunningSheetMenu(), "Running Sheets", true);
  if (bar == "delivery areas") holder->AddSubMenu(didodevo::GlassDeliveryAreaMenu(), "Delivery Areas", true);
  holder->ToolBarSet(true, true, {}, 0);
  return holder;
}

TEST_F(ModuleBars, ShowEnableAndDispatchEachLineByRightsAndKind) {
  using W = Want;
  // The rows do not depend on each other, so they can be added or moved freely. Rows often come in
  // pairs that differ in one input: "System > Setup" is absent with kUtilitiesOnly, and enabled
  // with the symbol SYSTEMSETUP with kAdministrator.
  const Case cases[] = {
      // The system windows that switch security off, set counters, purge
      // data or show the mail credentials need the user-administration right.
      {"utilities", kUtilitiesOnly, "System > Setup", W::kAbsent},
      {"utilities", kUtilitiesOnly, "System > Set System Counters", W::kAbsent},
      {"utilities", kUtilitiesOnly, "System > Security > System", W::kAbsent},
      {"utilities", kUtilitiesOnly, "System > Data Maintenance > Purge Database (Delete Aged Data)", W::kAbsent},
      {"utilities", kAdministrator, "System > Setup", W::kEnabled, "SYSTEMSETUP"},
      {"utilities", kAdministrator, "System > Set System Counters", W::kEnabled, "SYSTEMCOUNTERS"},
      {"utilities", kAdministrator, "System > Security > System", W::kEnabled, "SYSTEMSECURITY"},
      {"utilities", kAdministrator, "System > Data Maintenance > Purge Database (Delete Aged Data)", W::kEnabled,
       "PURGE"},
      {"utilities", didodevo::rights::kAllRights, "System > Setup", W::kEnabled, "SYSTEMSETUP"},
      // Built windows and commands are enabled, for any rights word.
      {"utilities", kUtilitiesOnly, "System > Set Dynamic Memory", W::kEnabled, "ADJUSTMEMORY"},
      {"utilities", kUtilitiesOnly, "System > Tables > List", W::kEnabled, "TABLELIST"},
      {"utilities", kUtilitiesOnly, "System > Data Maintenance > Set Data Path", W::kEnabled, "SETDPDF"},
      {"utilities", kUtilitiesOnly, "System > Report Editor > List", W::kEnabled, "REPORTLAYOUT"},
      {"utilities", kUtilitiesOnly, "System > Post Codes > List", W::kEnabled, "WPOSTCODE"},
      {"utilities", kUtilitiesOnly, "Letters > Letter Templates", W::kEnabled, "LETTERLIST"},
      // A line of a window kind waits for its window; a line of a later subsystem is disabled.
      {"utilities", kUtilitiesOnly, "System > Report Editor > Set As Label", W::kDisabled, "REPORTSETASLABEL"},
      {"utilities", kUtilitiesOnly, "System > Branchs", W::kEnabled, "BRANCHLIST"},
      {"utilities", kUtilitiesOnly, "Production > Locations > Items", W::kDisabled, "SHOWITEMS"},
      // A bulk command answers once its subsystem registers it.
      {"utilities", kUtilitiesOnly, "System > Data Maintenance > Fixes And Adjustments > Delete\tUnAttached Services",
       W::kEnabled, "DELETEUNATTACHEDDELSERV"},
      // Lines that would be enabled and do nothing are left out.
      {"utilities", didodevo::rights::kAllRights, "System > Import/Export > Download 1288 Data", W::kAbsent},
      {"utilities", didodevo::rights::kAllRights,
       "System > Data Maintenance > Fixes And Adjustments > Fix Item Template Type", W::kAbsent},
      {"utilities", didodevo::rights::kAllRights, "Production > Machines > ", W::kAbsent},
      // Team members: production sees running sheets, the other modules logons and rights.
      {"utilities", kUtilitiesOnly, "System > Security > Team Members > Modules And Security", W::kDisabled,
       "SHOWUSERMODULE"},
      {"utilities", kUtilitiesOnly, "System > Security > Team Members > Running Sheets", W::kAbsent},
      {"utilities in production", kUtilitiesOnly, "System > Security > Team Members > Running Sheets", W::kDisabled,
       "SHOWUSERRUN"},
      {"utilities in production", kUtilitiesOnly, "System > Security > Team Members > Log On Parameters", W::kAbsent},
      {"utilities in production", kUtilitiesOnly, "System > Security > Team Members > Report Security", W::kAbsent},
      // Stock: no line depends on a right; the stock lists, the stock take and its reports are built.
      {"stock", didodevo::rights::kStock, "Stock > Sheets (e.g. Glass)", W::kEnabled, "SHOWSTOCKS"},
      {"stock", didodevo::rights::kStock, "Stock > Shower Unit", W::kEnabled, "SHOWSTOCKSHOWER"},
      {"stock", didodevo::rights::kStock, "Stock > Stock Details > Attributes", W::kDisabled, "VIEWFORM"},
      {"stock", didodevo::rights::kStock, "Stock > Stock Item Details > Balance", W::kDisabled, "BALANCEINSTOCK"},
      {"stock", didodevo::rights::kStock, "Reports > Re Order ", W::kEnabled, "REPSTOCKREORDER"},
      {"stock", didodevo::rights::kStock, "Stock Take > Report", W::kEnabled, "REPSTOCKTAKE"},
      {"stock", didodevo::rights::kStock, "Reports > Price Lists", W::kAbsent},
      {"stock", didodevo::rights::kStock, "System > Price Adjustments - Global > Stock > Toughened", W::kEnabled,
       "URPSTOUGH"},
      {"stock", didodevo::rights::kStock, "Stock Take > Enter Stock Take", W::kEnabled, "STOCKTAKEADD"},
      // Purchase orders: the items window's "Item Services", never the table class of that name.
      {"purchase orders", didodevo::rights::kPurchaseOrders, "Purchase Orders > Item Services", W::kDisabled,
       "SERVICELIST"},
      {"purchase orders", didodevo::rights::kPurchaseOrders, "Creditors > Items Allocated to Order Entry ",
       W::kDisabled, "SHOWSUPPLIERPIORDER"},
      {"purchase orders", didodevo::rights::kPurchaseOrders, "Creditors > Download Stock And Services Data",
       W::kDisabled, "WEBDOWNLOADSTOCK"},
      // Delivery: one command on two lines, each for its page.
      {"running sheets", 0, "Running Sheets > Transfer Item(s) To Another Running Sheet", W::kDisabled,
       "RUNNINGSHEETTRANSFER"},
      {"running sheets", 0, "Running Sheets > Transfer Order(s) To Another Running Sheet", W::kDisabled,
       "RUNNINGSHEETTRANSFER"},
      {"delivery areas", 0, "Delivery Areas > Drivers", W::kEnabled, "USERLIST"},
      // Payments and reports.
      {"payments", 0, "Payments > Re-Set Payment Item Dates", W::kAbsent},
      {"payments", 0, "Payments > Speed Payments > Process", W::kDisabled, "SPEEDPAYMENTSAVE"},
      {"reports", 0, "Reports > Clients > Inactive Clients", W::kAbsent},
      {"reports", 0, "Reports > Clients > Overdue Accounts ", W::kEnabled, "REPCLIENTOVERDUE"},
      {"reports", 0, "Reports > Team Members > YTD Client Sales", W::kEnabled, "REPYTDVOLUMESREPCLIENTS"},
      {"reports", 0, "Reports > Clients > YTD Client Sales", W::kEnabled, "REPYTDVOLUMESCLIENT"},
      // The selection edition: its own re-index window, the shell's data path.
      {"didodevo", 0, "Didodevo > Re Index Files", W::kEnabled, "FILEREINDEX1288"},
      {"didodevo", 0, "Didodevo > Set Data Path", W::kEnabled, "SETDPDF"},
      {"didodevo", 0, "Didodevo > Glass Didodevo", W::kEnabled, "SHOWWIN1288"},
      {"didodevo", 0, "Didodevo > Stock", W::kEnabled, "CORVANSTOCKLIST"},
      {"didodevo", 0, "Didodevo > Suppliers", W::kEnabled, "SUPPLIERLIST1288"},
  };
  for (const Case& c : cases) {
    // Each row gets a freshly built bar, since the rights decide what is put in and Shown alters
    // the bar it is given.
    const MenuPtr bar = Shown(Build(c.bar, c.rights));
    const std::map<std::string, Line> lines = Lines(*bar);
    const auto found = lines.find(c.path);
    const std::string where = std::string(c.bar) + ": " + c.path;
    // An absent line has no symbol or state to compare, so the row ends here, before found is
    // dereferenced.
    if (c.want == Want::kAbsent) {
      EXPECT_EQ(found, lines.end()) << where << " should not be shown";
      continue;
    }
    // This has to be an ASSERT: the next two checks read through found, which must not be the end
    // iterator. The price is that a missing line ends the test and the rows after it are not
    // tried.
    ASSERT_NE(found, lines.end()) << where << " is missing";
    EXPECT_EQ(found->second.symbol, c.symbol) << where;
    // One comparison serves both remaining outcomes: for kDisabled the right-hand side is false,
    // so a line that is enabled too early fails just as a line that is greyed by mistake does.
    EXPECT_EQ(found->second.enabled, c.want == Want::kEnabled) << where;
  }
}

// The bars in the order they are declared, with their toolbar pictures.
TEST_F(ModuleBars, SubMenusAndToolbarPicturesInBarOrder) {
  // Unlike Lines, this takes the captions as they stand, with any '&' left in, and keeps them in
  // the order of the bar.
  auto titles = [](const peldll::CorvanMenu& bar) {
    QStringList out;
    for (const QAction* a : bar.qmenu()->actions()) out << a->text();
    return out;
  };
  // The picture numbers in the order of the IMAGEIDS table, repeats included, so the comparisons
  // below check order and count as well as content.
  auto images = [](const peldll::CorvanMenu& bar) {
    std::vector<int> out;
    for (const auto& row : bar.IMAGEIDS) out.push_back(row.image);
    return out;
  };
  didodevo::BarOptions plain;
  // A stand-alone factory that returns an empty menu is enough for the Modules title to appear. It
  // is set while the modules flag is still off, so the first check shows that having a factory
  // does not add the menu by itself.
  plain.parts.modules = [] { return std::make_shared<peldll::CorvanMenu>(); };
  const MenuPtr stock = didodevo::GlassStockModuleMenu(plain);
  EXPECT_EQ(titles(*stock), (QStringList{"System", "Stock", "Services", "Stock Take", "Reports"}))
      << "without lModules the bar starts with System, and no Window menu without the toolbar";
  // A sub-menu's pictures join its parent's when it is added: Balance, in a
  // sub-menu above Flag For Optimising, comes before it.
  EXPECT_EQ(images(*stock), (std::vector<int>{78, 62, 80, 114}));
  // The flag is the one thing changed from the bar above, so the new first title is due to it.
  plain.modules = true;
  EXPECT_EQ(titles(*didodevo::GlassStockModuleMenu(plain)).first(), "Modules");
  EXPECT_EQ(images(*didodevo::GlassPurchaseOrderModuleMenu({})), (std::vector<int>{91, 92, 114, 62, 57, 58, 37, 56}));
  EXPECT_EQ(titles(*didodevo::GlassUtilitiesModuleMenu({})),
            (QStringList{"System", "Creditors", "Production", "Letters"}))
      << "the order entry bar's Clients and Lock Out Dates come from the module table";
  const MenuPtr selection = didodevo::GlassDidodevoMenu();
  EXPECT_EQ(titles(*selection), (QStringList{"Didodevo", "Window"}));
  // The two lines below index the table directly, so its size must be proved first. Pictures after
  // the second are not looked at.
  ASSERT_GE(selection->IMAGEIDS.size(), 2u);
  EXPECT_EQ(selection->IMAGEIDS[0].image, 79);
  EXPECT_EQ(selection->IMAGEIDS[1].image, 78);
}

// A report restriction hides by caption (trimmed, every item of that
// caption) or by symbol; the plain lines cannot be hidden.
TEST_F(ModuleBars, ReportRestrictionsLeaveTheirLinesOut) {
  // The first entry has no trailing space while the menu's caption is "Overdue Accounts ", so it
  // matches only if captions are trimmed. The last entry names a plain line and is expected to
  // have no effect: that line is among the kept ones below.
  const peldll::CorvanMenu::Restrictions hidden = {
      {"Overdue Accounts", ""}, {"Product Sales", ""}, {"", "REPWIP"}, {"Value of Stock on Hand", ""}};
  auto holder = std::make_shared<peldll::CorvanMenu>();
  holder->AddSubMenu(didodevo::GlassReportsMenu(&hidden), "Reports", true);
  const std::map<std::string, Line> lines = Lines(*holder);
  for (const char* gone : {"Reports > Clients > Overdue Accounts ", "Reports > Clients > Product Sales",
                           "Reports > Production > Work In Progress"}) {
    EXPECT_EQ(lines.count(gone), 0u) << gone;
  }
  for (const char* kept : {"Reports > Stock > Value of Stock on Hand", "Reports > Clients > Annual Sales",
                           "Reports > Invoices > Fix Invoice Count"}) {
    EXPECT_EQ(lines.count(kept), 1u) << kept;
  }
  // Counting METHODIDS rows finds the caption in whichever sub-menu it stands, while the path
  // check above covers just the one under Clients. Each matching row adds 1, so 0 means that
  // neither line is left.
  int productSales = 0;
  for (const auto& row : holder->METHODIDS) productSales += row.caption == "Product Sales";
  EXPECT_EQ(productSales, 0) << "both Product Sales lines are hidden";
}

// The menu leaves out a user's restricted reports by the rule the report
// windows refuse to open by (SecMen::Hides): a line the menu hides is a
// window that refuses, and a plain line no restriction can hide is refused
// by its window all the same.
TEST_F(ModuleBars, TheReportsMenuAndTheReportWindowsKeepOneRule) {
  peldll::testing::TableFolders folders;
  // The table has to exist on disk before restrict can open it and add rows.
  folders.Create(peldll::SecMen::Description());
  // Adds one restriction row for a pay number. An ASSERT inside a lambda returns from the lambda
  // and not from the test, so a failed write is reported here while the test carries on to the
  // size check below.
  auto restrict = [](int payNo, const char* caption, const char* symbol) {
    peldll::SecMen t;
    ASSERT_TRUE(pel2dll::AddRecNS(t));
    ASSERT_TRUE(t.fieldPut("PAYNO", runtime::Value(payNo)));
    ASSERT_TRUE(t.fieldPut("RNAME", runtime::Value(caption)));
    ASSERT_TRUE(t.fieldPut("RSYM", runtime::Value(symbol)));
    ASSERT_TRUE(pel2dll::DbRelease(t));
  };
  restrict(31, "Overdue Accounts", "");
  restrict(31, "", "REPWIP");
  restrict(31, "Value of Stock on Hand", "");
  // A row for a different pay number, there to prove that the rows are picked by user: it must not
  // count among the three of user 31 nor hide anything in that user's menu.
  restrict(8, "Statements", "REPSTATEMENT");
  EXPECT_TRUE(didodevo::HiddenReports(0).empty()) << "pay number 0 hides nothing";
  const peldll::CorvanMenu::Restrictions hidden = didodevo::HiddenReports(31);
  ASSERT_EQ(hidden.size(), 3u) << "only that user's rows";
  std::vector<peldll::SecMen::Restriction> rows;
  {
    // The table object lives just for this block. The rows are declared outside it because the
    // loop below asks Hides about them for each menu line.
    peldll::SecMen t;
    rows = t.Restrictions(31);
  }
  // The unrestricted menu supplies the full list of lines to compare with; a line missing from the
  // restricted one could not be found by looking at that menu alone.
  const MenuPtr all = didodevo::GlassReportsMenu(nullptr);
  const MenuPtr mine = didodevo::GlassReportsMenu(&hidden);
  int left = 0;
  for (const auto& row : all->METHODIDS) {
    // Caption and symbol are matched together, because a caption by itself need not be unique:
    // Product Sales stands on two lines of this menu.
    const bool shown = std::any_of(mine->METHODIDS.begin(), mine->METHODIDS.end(),
                                   [&](const auto& r) { return r.caption == row.caption && r.symbol == row.symbol; });
    const bool refused = peldll::SecMen::Hides(rows, row.caption, row.symbol);
    // The two branches test the rule from both sides. A hidden line must be refused by Hides, and
    // a line that is refused but still shown must be the plain one. A line that is shown and not
    // refused needs no check.
    if (!shown) {
      ++left;
      EXPECT_TRUE(refused) << row.caption << ": left out of the menu, so its window refuses too";
    } else if (refused) {
      EXPECT_EQ(row.caption, "Value of Stock on Hand") << "only a plain line shows while its window refuses";
    }
  }
  // User 31 has three restrictions and the one on Value of Stock on Hand cannot hide its line, so
  // 3 - 1 = 2 lines are gone. The count also keeps the loop from passing when nothing was hidden
  // at all.
  EXPECT_EQ(left, 2) << "Overdue Accounts and Work In Progress";
  EXPECT_TRUE(std::any_of(mine->METHODIDS.begin(), mine->METHODIDS.end(), [](const auto& r) {
    return r.symbol == "REPSTATEMENT";
  })) << "another user's restriction";
}

// The reports and orders menus are rows a test can list: a line for every
// window names a command or window the program registers (or a window
// operation); a line of a window kind names a method of a window of that
// kind.
TEST_F(ModuleBars, EveryRowOfTheReportsAndOrdersMenusNamesWhatAnswersIt) {
  // The windows whose methods may answer a line of a window kind. When a menu row names a method
  // of another window class, that class has to be added here, or the row is reported as
  // unanswered.
  const QMetaObject* const windows[] = {
      &didodevo::orders::ORDERLIST::staticMetaObject,    &didodevo::orders::ORDERITEMLIST::staticMetaObject,
      &didodevo::orders::ORDERDETAILS::staticMetaObject, &didodevo::clients::CLIENTORDERBASE::staticMetaObject,
      &didodevo::clients::CLIENTORDER::staticMetaObject, &didodevo::clients::CLIENTLIST::staticMetaObject,
      &didodevo::web::ORDERIMPORT::staticMetaObject,
  };
  // Qt looks methods up by full signature, so the symbol gets "()" added: SHOWITEMS becomes
  // "SHOWITEMS()". That finds a signal, slot or invokable method without parameters, inherited
  // ones included; the spelling must match in case too.
  auto method = [&](const char* symbol) {
    const QByteArray signature = QByteArray(symbol) + "()";
    return std::any_of(std::begin(windows), std::end(windows),
                       [&](const QMetaObject* m) { return m->indexOfMethod(signature.constData()) >= 0; });
  };
  const std::pair<const char*, std::span<const didodevo::MenuRow>> menus[] = {
      {"Reports", didodevo::GlassReportsMenuRows()}, {"Orders", didodevo::GLASSORDERSMENUROWS()}};
  // Report lines shown disabled until their windows are built (none now).
  const std::set<std::string> notBuilt;
  std::vector<std::string> unanswered;
  int lines = 0;
  for (const auto& [name, rows] : menus) {
    for (const didodevo::MenuRow& r : rows) {
      if (r.line.event == nullptr) continue;  // a separator
      ++lines;
      // The shell may answer any row, but a window's method counts only for a row with a kind. A
      // row of kind 0 must name something the shell itself answers, even if a window happens to
      // have a method of that name.
      const bool answered = didodevo::ShellAnswers(nullptr, r.line.event) || (r.line.kind != 0 && method(r.line.event));
      // The test is for equality so that it works both ways. A symbol nobody answers is reported
      // unless it is in notBuilt, and a symbol in notBuilt is reported once something answers it,
      // which keeps that list from going stale.
      if (answered == (notBuilt.count(r.line.event) != 0))
        unanswered.push_back(std::string(name) + ": " + r.line.event);
      EXPECT_EQ(didodevo::testing::MenuTableSymbols().count(r.line.event), 1u) << name << ": " << r.line.event;
    }
  }
  // Without this, row tables that came back empty would pass, as the loop would find nothing to
  // complain of.
  EXPECT_GT(lines, 100);
  EXPECT_TRUE(unanswered.empty()) << ::testing::PrintToString(unanswered);
}

// The orders menu shows each row in the uses its bits name.
TEST_F(ModuleBars, TheOrdersMenuShowsEachRowInItsUses) {
  const didodevo::MenuContext context{};
  // A local type that hides the Case of the bar table within this test. The three flags are passed
  // to GLASSORDERSMENU in this order.
  struct Case {
    bool optimising, actions, invoices;
    const char* symbol;
    bool shown;
  } cases[] = {
      {true, false, false, "ORDERLISTOA", true},       {false, true, true, "ORDERLISTOA", false},
      {false, true, true, "TRANSFERINVOICE", true},    {false, true, false, "TRANSFERINVOICE", false},
      {false, true, false, "PUTINTOPRODUCTION", true}, {false, true, true, "PUTINTOPRODUCTION", false},
      {true, false, false, "OPTIMISEORDER", true},     {false, true, false, "OPTIMISEORDER", false},
      {true, false, false, "WEIGHTCALC", true},        {false, true, true, "WEIGHTCALC", true},
  };
  // The rows show that the flags work in combination. With actions set, PUTINTOPRODUCTION is shown
  // while invoices is off and goes when it is on, and TRANSFERINVOICE does the reverse. WEIGHTCALC
  // appears in both uses tried.
  for (const Case& c : cases) {
    const MenuPtr menu = didodevo::GLASSORDERSMENU(context, c.optimising, c.actions, c.invoices);
    const bool shown = std::any_of(menu->METHODIDS.begin(), menu->METHODIDS.end(),
                                   [&](const auto& r) { return r.symbol == c.symbol; });
    EXPECT_EQ(shown, c.shown) << c.symbol << " optimising " << c.optimising << " invoices " << c.invoices;
  }
}

TEST_F(ModuleBars, SystemWindowsRefuseAUserWithoutTheAdministrationRight) {
  apptest::RecordingSink sink;
  // The sink is a local object and the library keeps a pointer to it until the last line of the
  // test. Use EXPECT and not ASSERT in between: an early return would skip the reset and leave the
  // pointer to a destroyed object.
  pel2dll::SetMessageSink(&sink);
  // Besides the rights, the rows vary the spelling: lower case and surrounding spaces must not get
  // a symbol past the check. The last two rows show that symbols outside the guarded set open
  // without the administration right.
  struct {
    const char* symbol;
    didodevo::SecurityWord rights;
    bool allowed;
  } const cases[] = {
      {"SYSTEMSETUP", kUtilitiesOnly, false},
      {"systemsecurity", kUtilitiesOnly, false},
      {" SYSTEMCOUNTERS ", kUtilitiesOnly, false},
      {"PURGE", 0, false},
      {"PURGE", kAdministrator, true},
      {"SYSTEMSETUP", didodevo::rights::kAllRights, true},
      {"TABLELIST", 0, true},
      {"BRANCHLIST", kUtilitiesOnly, true},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that a message from an earlier refusal is not counted against this
    // one.
    sink.boxes.clear();
    EXPECT_EQ(didodevo::MayOpenSystemWindow(c.symbol, c.rights), c.allowed) << c.symbol;
    // A refusal must show exactly one box with this text, and a permitted window none. Comparing
    // the whole list catches a doubled message as well as a missing one.
    EXPECT_EQ(sink.texts(), c.allowed ? std::vector<std::string>{} : std::vector<std::string>{"Access Denied"})
        << c.symbol;
  }
  sink.boxes.clear();
  // The same refusal as the PURGE row above, but with the third argument false: the answer stays
  // no and the box is left out.
  EXPECT_FALSE(didodevo::MayOpenSystemWindow("PURGE", 0, false));
  EXPECT_TRUE(sink.boxes.empty()) << "the menu's silent check";
  pel2dll::SetMessageSink(nullptr);
}

}  // namespace menu_builders_test

namespace menu_builders_test {

// Pictures of the bars' menus, written to the folder GLASS_SCREENSHOT_DIR
// names (skipped without it).
TEST_F(ModuleBars, MenuPictures) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // Skipping returns from the test at once, so an ordinary run builds no menus and writes no
  // files.
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  const MenuPtr utilities = Shown(didodevo::GlassUtilitiesModuleMenu(Options(kUtilitiesOnly)));
  const MenuPtr stock = Shown(didodevo::GlassStockModuleMenu(Options(didodevo::rights::kStock)));
  const MenuPtr reports = Shown(didodevo::GlassReportsMenu(nullptr));
  // The number runs on over the three bars, because titles repeat: utilities and stock both have a
  // System menu, and without the number the second picture would overwrite the first.
  int n = 0;
  for (const MenuPtr& bar : {utilities, stock, reports}) {
    for (QAction* a : bar->qmenu()->actions()) {
      QMenu* sub = a->menu();
      if (sub == nullptr) continue;
      // popup returns at once, where exec would wait for a user. The events are then processed so
      // that the menu is laid out and shown before it is grabbed.
      sub->popup(QPoint(0, 0));
      QApplication::processEvents();
      const QString name = QString("%1/menu-%2-%3.png").arg(dir).arg(++n).arg(a->text().remove('&').remove(' '));
      EXPECT_TRUE(sub->grab().save(name, "PNG")) << name.toStdString();
      sub->hide();
    }
  }
}

// The list of subsystems wires nothing: each service a library below asks
// for is offered by the subsystem above it, under its name and with the
// signature the caller declares; the label run's printer stays the tests'.
TEST(Subsystems, EveryServiceALibraryBelowAsksForIsOfferedWithItsSignature) {
  // This test does not use the ModuleBars fixture, so it prepares the application and the
  // registration itself and can be run alone. Its static is separate from the fixture's, so in a
  // run of the whole program the registration is called from both places.
  guitest::App();
  static const bool registered = (didodevo::AddSubsystemCommands(gui::Commands::shell()), true);
  (void)registered;
  const gui::Services& services = gui::Services::shell();
  // The lookup takes the whole service key and not just its name, so the key's type takes part in
  // it. The parameter is auto because the keys need not share one type.
  const auto offered = [&](const auto& service) { return static_cast<bool>(services.find(service)); };
  // Each key is reduced to its name and a yes or no, which lets them stand in one array. The
  // lookups run while the array is being built, so the registration above must come first. A new
  // service asked for by a lower library needs its row here.
  const std::pair<const char*, bool> asked[] = {
      {didodevo::orders::kOpenOrder.name, offered(didodevo::orders::kOpenOrder)},
      {didodevo::orders::kOpenOrderNumber.name, offered(didodevo::orders::kOpenOrderNumber)},
      {didodevo::orders::kOpenPayment.name, offered(didodevo::orders::kOpenPayment)},
      {didodevo::orders::kOpenPurchaseOrder.name, offered(didodevo::orders::kOpenPurchaseOrder)},
      {didodevo::orders::kOrderNotifier.name, offered(didodevo::orders::kOrderNotifier)},
      {didodevo::kAttachedFileForm.name, offered(didodevo::kAttachedFileForm)},
      {didodevo::documents::kDocketInvoicePrinter.name, offered(didodevo::documents::kDocketInvoicePrinter)},
      {didodevo::documents::kDocketConfirmationPrinter.name, offered(didodevo::documents::kDocketConfirmationPrinter)},
      {didodevo::orders::kOrderListColumns.name, offered(didodevo::orders::kOrderListColumns)},
      {didodevo::orders::kOrderListFind.name, offered(didodevo::orders::kOrderListFind)},
      {didodevo::orders::kPrintDocket.name, offered(didodevo::orders::kPrintDocket)},
      {didodevo::orders::kPutIntoProduction.name, offered(didodevo::orders::kPutIntoProduction)},
      {didodevo::orders::kPrintDespatchDockets.name, offered(didodevo::orders::kPrintDespatchDockets)},
      {didodevo::orders::kOpenLabelPrint.name, offered(didodevo::orders::kOpenLabelPrint)},
      {didodevo::orders::kPrintItemLabels.name, offered(didodevo::orders::kPrintItemLabels)},
      {didodevo::orders::kPrintTaggedLabel.name, offered(didodevo::orders::kPrintTaggedLabel)},
      {didodevo::clients::kSelectedInvoicesMailer.name, offered(didodevo::clients::kSelectedInvoicesMailer)},
      {didodevo::orders::kUserId.name, offered(didodevo::orders::kUserId)},
      {didodevo::orders::kMinimumRateAuthoriser.name, offered(didodevo::orders::kMinimumRateAuthoriser)},
      {didodevo::orders::kLineScheduler.name, offered(didodevo::orders::kLineScheduler)},
      {didodevo::orders::kOpenListItem.name, offered(didodevo::orders::kOpenListItem)},
      {didodevo::orders::kOpenListNcr.name, offered(didodevo::orders::kOpenListNcr)},
      {didodevo::orders::kOpenOrderImport.name, offered(didodevo::orders::kOpenOrderImport)},
      {didodevo::accounts::kDateRangeAsker.name, offered(didodevo::accounts::kDateRangeAsker)},
      {didodevo::stock::kStationItemGrid.name, offered(didodevo::stock::kStationItemGrid)},
      {didodevo::stock::kStockTakeScan.name, offered(didodevo::stock::kStockTakeScan)},
      {didodevo::stock::kStockPricingPage.name, offered(didodevo::stock::kStockPricingPage)},
      {didodevo::stock::kComponentServices.name, offered(didodevo::stock::kComponentServices)},
      {didodevo::pricing::kSendPriceListMail.name, offered(didodevo::pricing::kSendPriceListMail)},
      {didodevo::production::kStationBatch.name, offered(didodevo::production::kStationBatch)},
  };
  for (const auto& [name, ok] : asked) EXPECT_TRUE(ok) << name << " is not offered";
  // The one service expected to be missing. It is asked for by name alone, so an offer under this
  // name with any signature would fail the check.
  EXPECT_FALSE(services.offers(didodevo::production::kLabelRunPrinter.name)) << "the report printing prints labels";
}

}  // namespace menu_builders_test
