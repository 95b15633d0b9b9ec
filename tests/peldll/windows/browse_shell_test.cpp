// List windows in the shell as a user meets them: the row selector's check
// boxes and double click, the menu commands that follow activation, filter
// remove and a cancelled search dialog, a caption that never grows, row
// counts that follow changes (also another workstation's), and the extra
// search fields among the searchable columns; the owner of the windows a
// list opens.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <fstream>

#include "peldll/app/corvan_menu.h"
#include "peldll/app/framework_menus.h"
#include "peldll/windows/g_browse_data.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/grid_table_view.h"
#include "tests/peldll/app/app_fixture.h"
#include "tests/peldll/windows/demo_windows.h"
#include "tests/platform/grid/grid_fixture.h"

namespace browse_shell_test {

// The footer texts R: 40, R: 41 and R: 42 further down are written out from this count, so a new
// value here means changing them too.
constexpr uint32_t kRows = 40;

// A list on the graphics kit's base, with its own grid, in the shell.
class GLIST : public peldll::gBrowseDataBase {
 public:
  // The layout makes the grid a child of this window, so Qt deletes it together with the window
  // and the grid member owns nothing.
  GLIST(QObject* owner, xbase::DataServer* clients) : gBrowseDataBase(owner, clients) {
    grid = new peldll::BBROWSERCOLOR(this);
    (new QHBoxLayout(this))->addWidget(grid);
    SetBrowser(grid);
    grid->use(clients, {"NAME", "AMOUNT"});
    grid->getColumn("NAME")->setCaption("Name");
    grid->getColumn("AMOUNT")->setCaption("Amount");
    grid->SetColorCondition({});
    grid->SetWindow({{"NAME", 0, 1, "NAME"}}, {}, 0);
    SetCaption("Orders");
    setAMenu({4});
  }
  peldll::BBROWSERCOLOR* grid;
};

class BrowseInTheShell : public apptest::AppTest {
 protected:
  // The file is written and indexed before it is opened shared, and the shell has its menu before
  // a test opens a list, because activating a list is what switches the menu commands on.
  BrowseInTheShell() {
    path_ = data_.path() + "clients.dbf";
    grid_testing::WriteDbf(path_, grid_testing::ClientFields(), kRows, grid_testing::ClientRows(kRows));
    grid_testing::Index(path_, {{"NAME", "NAME", "", false, false}, {"AMOUNT", "AMOUNT", "", false, false}});
    clients_ = grid_testing::OpenShared(path_);
    menu_ = std::make_shared<peldll::CorvanMenu>();
    menu_->AddSubMenu(peldll::MenuMiscellaneous(), "Miscellaneous", true);
    Shell().SetShellMenu(menu_);
    Shell().show();
    Record();
  }
  ~BrowseInTheShell() override { peldll::SetSearchDialogRunner(nullptr); }

 public:
  // Public because the tests pass its address to a function template: a derived test class may not
  // form a pointer to a protected member through the base class name.
  bool Enabled(const char* symbol) const { return menu_->IsItemEnabled(menu_->GetIDByMethod(symbol)); }

 protected:
  template <class W>
  W* Open() {
    // The order matters: addChildWindow wraps the window in a QMdiSubWindow, which is then its
    // parent widget and can be activated. If the cast gave null, setActiveSubWindow would
    // deactivate the current window instead. The events are processed so that the activation has
    // taken effect before a test looks at the menu.
    auto* w = new W(&Shell(), clients_.get());
    Shell().addChildWindow(w);
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QCoreApplication::processEvents();
    return w;
  }
  // Column 0 of the view holds the row selector. visualRect answers in viewport coordinates, so
  // the point is meant for mouse events sent to the view's viewport, and the row must be in the
  // visible part.
  static QPoint Selector(peldll::BrowseDataBase& w, int row) {
    auto* v = w.Browser()->tableView();
    return v->visualRect(v->model()->index(row, 0)).center();
  }

  std::string path_;
  std::unique_ptr<xbase::Table> clients_;
  std::shared_ptr<peldll::CorvanMenu> menu_;
};

TEST_F(BrowseInTheShell, TheRowSelectorChecksRowsAndItsDoubleClickOpensTheRecord) {
  auto* w = Open<demo::CLIENTLIST>();
  peldll::BBROWSERCOLOR* g = w->Browser();
  EXPECT_TRUE(g->selectionColumn()) << "a check box per row";
  EXPECT_TRUE(g->rowHeightVariable()) << "variable row height on";
  const auto& rows = g->rowWindow()->rows();
  ASSERT_GT(rows.size(), 3u);
  auto* v = g->tableView();
  const QModelIndex second = v->model()->index(1, 0);
  EXPECT_TRUE(v->model()->flags(second) & Qt::ItemIsUserCheckable);
  // Setting the check state through the model is what the view itself does when a check box is
  // clicked. The selection is then asked for by record number, not by row position.
  ASSERT_TRUE(v->model()->setData(second, Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(g->isRowSelected(rows[1].recno));
  EXPECT_EQ(v->model()->data(second, Qt::CheckStateRole).toInt(), Qt::Checked);

  // Copied before the double click, because rows refers to the grid's live row window and the
  // click moves the current record.
  const uint32_t third = rows[2].recno;
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, Selector(*w, 2));
  EXPECT_EQ(w->opened, 1) << "DidodevoDoubleClick opens the record";
  EXPECT_EQ(g->currentRecno(), third) << "of the row double-clicked";
  // Calling the handler directly opens the record a second time, so the counter goes from 1 to 2.
  EXPECT_TRUE(w->DidodevoDoubleClick());
  EXPECT_EQ(w->opened, 2);
}

TEST_F(BrowseInTheShell, ActivationEnablesTheCodedCommandsAndDeactivationDisablesThem) {
  auto* w = Open<demo::CLIENTLIST>();
  EXPECT_TRUE(Enabled("FILTERSET")) << "the list's code 4";
  EXPECT_TRUE(Enabled("SELECTALL"));
  // A plain widget has no menu codes of its own, so once it is active the list's commands must be
  // off.
  auto* other = new QWidget;
  Shell().addChildWindow(other);
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
  QCoreApplication::processEvents();
  EXPECT_FALSE(Enabled("FILTERSET")) << "the list lost activation";
  EXPECT_FALSE(Enabled("SELECTALL"));
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Enabled("FILTERSET")) << "and gets them back with it";
}

// Filter Remove and a cancelled dialog, for both list bases.
template <class W>
void FilterRemoveAndCancel(BrowseInTheShell& t, W* w, bool (BrowseInTheShell::*enabled)(const char*) const) {
  xbase::DataServer& s = *w->Browser()->server();
  // The runner takes the place of the search dialog. FilterSet hands it a request, and calling
  // FilterPut on the receiver is the same as confirming the dialog; a runner that returns without
  // that call stands for Cancel.
  peldll::SetSearchDialogRunner([](const peldll::SearchRequest& r) {
    r.receiver->FilterPut({2, 3, runtime::Value(100.0)});
  });
  w->FilterSet();
  EXPECT_FALSE(grid::FilterOf(s).empty());
  EXPECT_TRUE((t.*enabled)("FILTERREMOVE"));
  EXPECT_TRUE((t.*enabled)("FILTERSHOW"));
  w->FilterRemove();
  EXPECT_TRUE(grid::FilterOf(s).empty());
  EXPECT_TRUE(w->cFilterExpr.empty()) << "the expression goes with the filter";
  EXPECT_FALSE((t.*enabled)("FILTERREMOVE"));
  EXPECT_FALSE((t.*enabled)("FILTERSHOW"));
  peldll::SetSearchDialogRunner([](const peldll::SearchRequest&) {});  // cancelled
  w->FilterSet();
  EXPECT_TRUE(grid::FilterOf(s).empty()) << "a cancelled dialog applies nothing";
  EXPECT_FALSE((t.*enabled)("FILTERREMOVE"));
  // With no filter left the grid counts the whole table again, all 40 rows.
  EXPECT_EQ(w->Browser()->rowCount(), kRows);

  // A filter in force stays as it is through a cancelled dialog.
  peldll::SetSearchDialogRunner([](const peldll::SearchRequest& r) {
    r.receiver->FilterPut({2, 3, runtime::Value(100.0)});
  });
  // The steps above ended without a filter, so one is set again to have something for the
  // cancelled dialog to leave alone.
  w->FilterSet();
  // Held as a separate string, so the later comparison is with the text from before the cancelled
  // dialog.
  const std::string kept = grid::FilterOf(s);
  peldll::SetSearchDialogRunner([](const peldll::SearchRequest&) {});
  w->FilterSet();
  EXPECT_EQ(grid::FilterOf(s), kept);
  EXPECT_TRUE((t.*enabled)("FILTERREMOVE"));
}

TEST_F(BrowseInTheShell, FilterRemoveForgetsTheFilterAndACancelledDialogAppliesNothing) {
  FilterRemoveAndCancel(*this, Open<demo::CLIENTLIST>(), &BrowseInTheShell::Enabled);
}

TEST_F(BrowseInTheShell, TheGraphicListForgetsItsFilterToo) {
  FilterRemoveAndCancel(*this, Open<GLIST>(), &BrowseInTheShell::Enabled);
}

TEST_F(BrowseInTheShell, TheSearchKeyNeverMakesTheCaptionGrow) {
  // Set before the list opens, because the module name is the last part of the title: caption,
  // then " : ", then module.
  Shell().cModule = "Orders";
  auto* w = Open<GLIST>();
  const QString base = w->windowTitle();
  EXPECT_EQ(base, "Orders : Orders");
  QWidget* rows = w->grid->dataViewport();
  rows->setFocus();
  // The key text goes between caption and module and names the column by its caption, here Name =
  // na. A title built from the previous title instead of the plain caption would carry leftovers
  // into the second round.
  for (int round = 0; round < 2; ++round) {
    QTest::keyClicks(rows, "na");
    EXPECT_EQ(w->windowTitle(), "Orders - Search Key : Name = na : Orders") << round;
    // One Ctrl+Backspace drops the whole key, both letters, and the title returns to its base
    // form.
    QTest::keyClick(rows, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(w->windowTitle(), base) << round;
  }
}

TEST_F(BrowseInTheShell, TheRowCountFollowsAddsAndAnotherWorkstationsRows) {
  auto* w = Open<demo::CLIENTLIST>();
  peldll::BBROWSERCOLOR* g = w->Browser();
  grid::GridColumn* name = g->getColumn("NAME");
  EXPECT_EQ(name->footer(), "R: 40");
  EXPECT_EQ(g->changeWatchTime(), grid::GlassGrid::kChangeWatchMs) << "on by default";

  // An add through the list's own table.
  ASSERT_TRUE(clients_->append());
  // The append leaves the table on the new record, so fieldPut fills that one. It is committed
  // before the unlock, so the row is complete in the file when others can lock it.
  ASSERT_TRUE(clients_->fieldPut("NAME", runtime::Value("AAA FIRST")));
  ASSERT_TRUE(clients_->commit().ok());
  clients_->unlock();
  QCoreApplication::processEvents();
  EXPECT_EQ(name->footer(), "R: 41");

  // Another workstation's add, seen without a move in the list.
  g->setChangeWatchTime(20);
  {
    // A second table object on the same file plays the other workstation. The list's own table is
    // not touched, so only the grid's timed check of the file can bring the footer to 42. The
    // block closes the second table before the wait.
    xbase::Table other;
    ASSERT_TRUE(other.open(path_).ok());
    ASSERT_TRUE(other.append());
    ASSERT_TRUE(other.fieldPut("NAME", runtime::Value("AAA SECOND")));
    ASSERT_TRUE(other.commit().ok());
    other.unlock();
  }
  // Returns as soon as the footer is right and gives up after 2000 ms, ample for a watch interval
  // of 20 ms.
  EXPECT_TRUE(QTest::qWaitFor([&] { return name->footer() == "R: 42"; }, 2000)) << name->footer().toStdString();
  EXPECT_EQ(g->rowCount(), 42u);
  bool shown = false;
  // The first value is NAME, the first field given to use(). It comes padded with blanks to the
  // field width, hence the Trim.
  for (const auto& r : g->rowWindow()->rows()) shown = shown || runtime::Trim(r.values[0].text()) == "AAA SECOND";
  EXPECT_TRUE(shown) << "the new row is on screen";
}

// A list whose Amount column is also searched on the record number field.
class EXTRASEARCH : public peldll::BrowseData {
 public:
  EXTRASEARCH(QObject* owner, xbase::DataServer* clients) : BrowseData(owner, clients) {
    oGrid->use(clients, {"NAME", "AMOUNT"});
    oGrid->getColumn("NAME")->setCaption("Name*");
    oGrid->getColumn("AMOUNT")->setCaption("Amount*");
    oGrid->SetColorCondition({});
    // The extra field sits on the AMOUNT column but searches another field: searchName and
    // searchSpec put ID, numeric with width 8 and no decimals, in place of the column's own field.
    peldll::SearchField extra{"AMOUNT", 0, 2, "AMOUNT"};
    extra.searchName = "ID";
    extra.searchSpec = xbase::FieldSpec{"ID", 'N', 8, 0};
    oGrid->SetWindow({{"NAME", 0, 1, "NAME"}, extra}, {}, 0);
  }
};

TEST_F(BrowseInTheShell, ExtraSearchFieldsJoinTheSearchableColumns) {
  auto* w = Open<EXTRASEARCH>();
  w->ColumnSet();
  // The captions of the two ordinary fields lose their asterisk, while the extra entry comes last
  // and keeps it. That is how Amount and Amount* can be told apart in the search dialog.
  EXPECT_EQ(w->aCaptions, (std::vector<std::string>{"Name", "Amount", "Amount*"}))
      << "the fields, then the extra search field, its caption as it stands";
  ASSERT_EQ(w->aColumnDesc.size(), 3u);
  EXPECT_EQ(w->aColumnDesc[2].fields, std::vector<std::string>{"ID"});
  EXPECT_EQ(w->aColumnDesc[2].spec.name, "ID");
  EXPECT_EQ(w->aColumnDesc[2].column, w->Browser()->getColumn("AMOUNT"));
  EXPECT_FALSE(w->aColumnDesc[2].compound);
  peldll::SetSearchDialogRunner([](const peldll::SearchRequest& r) {
    // The first number counts the searchable columns from 1, so 3 means aColumnDesc[2], the ID
    // entry. The value 7 then leaves one row, record 7.
    r.receiver->FilterPut({3, 1, runtime::Value(7.0)});
  });
  w->FilterSet();
  ASSERT_EQ(w->Browser()->rowWindow()->rows().size(), 1u) << w->cFilterExpr;
  EXPECT_EQ(w->Browser()->rowWindow()->rows().front().recno, 7u);
}

// Read calls this process has made so far (the kernel's count).
uint64_t ReadCalls() {
  // Each line of this file is a name with its colon and a number, so the colon is part of the key
  // compared below. Where the file cannot be opened the loop never runs and the result is 0, which
  // the test takes as no count available.
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") return value;
  }
  return 0;
}

TEST_F(BrowseInTheShell, AFilterNoRowPassesReadsTheTableOnceInBlocks) {
  if (ReadCalls() == 0) GTEST_SKIP() << "no read counts in /proc/self/io";
  constexpr uint32_t kMany = 20'000;
  const std::string many = data_.path() + "many.dbf";
  grid_testing::WriteDbf(many, grid_testing::ClientFields(), kMany, grid_testing::ClientRows(kMany));
  grid_testing::Index(many, {{"NAME", "NAME", "", false, false}});
  std::unique_ptr<xbase::Table> rows = grid_testing::OpenShared(many);
  // Built by hand because Open always hands over clients_, and this list needs the large table.
  auto* w = new demo::CLIENTLIST(&Shell(), rows.get());
  Shell().addChildWindow(w);
  QCoreApplication::processEvents();
  peldll::SetSearchDialogRunner([](const peldll::SearchRequest& r) {
    // A value that no row meets is the costly case: the grid cannot stop after a screenful and has
    // to go through to the end of the table.
    r.receiver->FilterPut({2, 3, runtime::Value(99999.0)});
  });
  // Taken after the list has opened and painted, so the difference covers the work of FilterSet
  // alone.
  const uint64_t before = ReadCalls();
  w->FilterSet();
  const uint64_t reads = ReadCalls() - before;
  EXPECT_TRUE(w->Browser()->rowWindow()->rows().empty());
  // The footer still counts the records of the table, not those that pass the filter.
  EXPECT_EQ(w->Browser()->getColumn("NAME")->footer(), "R: 20000");
  // The limit is 20000 / 4 = 5000 read calls. One read per record would already make 20000 and
  // fail, while block reads stay far below.
  EXPECT_LT(reads, kMany / 4) << "one walk, its records read in blocks (not one read per record per walk)";
  // The table is local to this test and the shell is not, so the list is closed before the table
  // goes away.
  w->close();
}

using WindowOwnerTest = apptest::AppTest;

// A window a list or a command opens belongs to the main window while the
// program runs, and to the opener's fallback without one.
TEST_F(WindowOwnerTest, TheMainWindowOwnsWhileTheProgramRunsElseTheFallback) {
  // No call to Shell() may come before the first three checks: they need the state without a main
  // window, where the answer is the fallback passed in, or null without one.
  QWidget opener;
  QObject* asObject = &opener;
  EXPECT_EQ(peldll::WindowOwner(asObject), asObject);
  EXPECT_EQ(peldll::WindowOwner(&opener), &opener);
  EXPECT_EQ(peldll::WindowOwner(), nullptr);
  // From here on a main window exists, and it wins over either kind of fallback.
  QWidget* shell = &Shell();
  EXPECT_EQ(peldll::WindowOwner(asObject), static_cast<QObject*>(shell));
  EXPECT_EQ(peldll::WindowOwner(&opener), shell);
  EXPECT_EQ(peldll::WindowOwner(), shell);
}

}  // namespace browse_shell_test
