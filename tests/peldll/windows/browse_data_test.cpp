// A list window over a 100,000-row table with an order, a scope and a
// selective relation, driven through its grid: the rows shown, incremental
// search, sorting, filter and locate through the search dialog, selection,
// deletion under locks and footer statistics.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/windows/column_stats.h"
#include "platform/grid/grid_table_view.h"
#include "platform/xbase/mem_table.h"
#include "tests/peldll/windows/demo_windows.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/shared_fixture.h"

namespace browse_data_test {

using namespace windows_testing;

constexpr uint32_t kRows = 100'000;

// The clients of one region, in name order, scoped by the region table.
class REGIONCLIENTS : public peldll::BrowseData {
 public:
  REGIONCLIENTS(xbase::Table* regions, xbase::DataServer* clients) : BrowseData(nullptr, clients), regions_(regions) {
    setWindowTitle("Region Clients");
    oGrid->use(clients, {"NAME", "REGION", "AMOUNT"});
    oGrid->getColumn("NAME")->setCaption("Name");
    oGrid->SetColorCondition({});
    oGrid->SetWindow({{"NAME", 0, 1, ""}}, {}, 0);
    setAMenu({4});
  }
  // The seek key begins with the region the relation scopes to.
  std::optional<std::string> BaseKeyGet() override { return regions_->fieldGet("CODE").text(); }

 private:
  xbase::Table* regions_;
};

class BrowseWindow : public ::testing::Test {
 protected:
  // The 100,000-row tables are built once for the whole run, not per case.
  static void SetUpTestSuite() {
    template_ = glass_testing::SharedFixtureFolder("browse-clients", [](const std::string& folder) {
      const std::string clients = folder + "/clients.dbf";
      grid_testing::WriteDbf(clients, grid_testing::ClientFields(), kRows, grid_testing::ClientRows(kRows));
      grid_testing::Index(clients, {{"NAME", "NAME", "", false, false},
                                    {"AMOUNT", "AMOUNT", "", false, false},
                                    {"REGION", "REGION+NAME", "", false, false}});
      grid_testing::WriteDbf(folder + "/regions.dbf", {{"CODE", 'C', 3, 0}}, 2, [](uint32_t r) {
        return std::vector<runtime::Value>{runtime::Value(std::string(r == 1 ? "NSW" : "VIC"))};
      });
    });
  }
  void SetUp() override {
    App();
    for (const char* f : {"clients.dbf", "clients.cdx", "regions.dbf"}) {
      std::filesystem::copy_file(template_ + "/" + f, folder_.file(f));
    }
    xbase::SetDeletedHidden(true);
    clients_ = grid_testing::OpenShared(folder_.file("clients.dbf"));
    regions_ = grid_testing::OpenShared(folder_.file("regions.dbf"));
  }
  void TearDown() override { xbase::SetDeletedHidden(false); }

  template <class W>
  void Show(W& w) {
    w.resize(700, 420);
    w.show();
    QCoreApplication::processEvents();
  }
  static QWidget* Rows(peldll::BrowseDataBase& w) { return w.Browser()->dataViewport(); }
  static QPoint Cell(peldll::BrowseDataBase& w, int row) {
    auto* v = w.Browser()->tableView();
    return v->visualRect(v->model()->index(row, 0)).center();
  }
  static std::string Text(xbase::DataServer& s, const char* f) { return runtime::Trim(s.fieldGet(f).text()); }

  static std::string template_;
  TempFolder folder_;
  std::unique_ptr<xbase::Table> clients_, regions_;
  RecordingSink sink_;
  FastLocks locks_;
};
std::string BrowseWindow::template_;

TEST_F(BrowseWindow, ShowsTheRowsOfTheOrderScopedByTheRelation) {
  ASSERT_TRUE(clients_->setOrder("REGION"));
  ASSERT_TRUE(regions_->setRelation(*clients_, "CODE", true).ok());
  regions_->goTo(1);
  REGIONCLIENTS w(regions_.get(), clients_.get());
  Show(w);
  EXPECT_EQ(w.Browser()->rowCount(), kRows / 4) << "one region's rows";
  const auto& rows = w.Browser()->rowWindow()->rows();
  ASSERT_GT(rows.size(), 5u);
  std::string previous;
  for (const auto& r : rows) {
    EXPECT_EQ(runtime::Trim(r.values[1].text()), "NSW");
    EXPECT_LT(previous, r.values[0].text()) << "name order";
    previous = r.values[0].text();
  }
  regions_->goTo(2);  // the relation scopes the clients to VIC
  QCoreApplication::processEvents();
  EXPECT_EQ(w.Browser()->rowCount(), kRows - kRows / 4);
  EXPECT_EQ(runtime::Trim(w.Browser()->rowWindow()->rows().front().values[1].text()), "VIC");
}

TEST_F(BrowseWindow, TypingSeeksIncrementallyAndShowsTheKey) {
  ASSERT_TRUE(clients_->setOrder("REGION"));
  ASSERT_TRUE(regions_->setRelation(*clients_, "CODE", true).ok());
  regions_->goTo(1);
  REGIONCLIENTS w(regions_.get(), clients_.get());
  Show(w);
  Rows(w)->setFocus();
  QTest::keyClicks(Rows(w), "name0050");
  EXPECT_EQ(Text(*clients_, "REGION"), "NSW");
  EXPECT_EQ(Text(*clients_, "NAME").substr(0, 8), "NAME0050");
  EXPECT_EQ(w.Browser()->currentRecno(), clients_->recNo());
  EXPECT_EQ(w.windowTitle(), "Region Clients - Search Key : Name = name0050");
  QTest::keyClick(Rows(w), Qt::Key_Backspace);
  EXPECT_EQ(w.windowTitle(), "Region Clients - Search Key : Name = name005");
  QTest::keyClick(Rows(w), Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(w.windowTitle(), "Region Clients");
}

TEST_F(BrowseWindow, ACaptionDoubleClickSortsAndASecondReverses) {
  demo::CLIENTLIST w(nullptr, clients_.get());
  Show(w);
  EXPECT_EQ(clients_->orderName(), "NAME");
  grid::GridColumn* amount = w.Browser()->getColumn("AMOUNT");
  emit w.Browser()->captionDoubleClicked(amount);
  EXPECT_EQ(clients_->orderName(), "AMOUNT");
  const double lowest = w.Browser()->rowWindow()->rows().front().values[1].number();
  EXPECT_EQ(lowest, -249.5);
  EXPECT_EQ(amount->captionSortMarker(), grid::kSortAscending);
  emit w.Browser()->captionDoubleClicked(amount);
  EXPECT_EQ(amount->captionSortMarker(), grid::kSortDescending);
  w.Browser()->goTop();
  EXPECT_EQ(w.Browser()->rowWindow()->rows().front().values[1].number(), 249.75);
  QTest::keyClick(Rows(w), Qt::Key_Tab);  // the next search field: Name again
  EXPECT_EQ(clients_->orderName(), "NAME");
  EXPECT_TRUE(amount->footer().isEmpty());
  EXPECT_EQ(w.Browser()->getColumn("NAME")->footer(), "R: 100000");
}

// Runs the search dialog as the user would: picks the column, the
// comparison and types the value, then presses the action button.
void Answer(const std::string& column, const std::string& comparison, const std::string& value) {
  peldll::SetSearchDialogRunner([=](const peldll::SearchRequest& request) {
    peldll::ConditionDialog d(nullptr, request);
    d.show();
    d.columnBox()->setCurrentText(QString::fromStdString(column));
    d.operatorBox()->setCurrentText(QString::fromStdString(comparison));
    QTest::keyClicks(d.valueEdit(), QString::fromStdString(value));
    QTest::mouseClick(d.actionButton(), Qt::LeftButton);
  });
}

TEST_F(BrowseWindow, AFilterFromTheSearchDialogKeepsTheValueAValue) {
  demo::CLIENTLIST w(nullptr, clients_.get());
  Show(w);
  Answer("Name", "Contains", "00123");
  w.FilterSet();
  EXPECT_EQ(w.cFilterExpr, "\"00123\" $ UPPER(NAME)");
  EXPECT_EQ(w.cFilterText, "Name Contains '00123'");
  const auto& rows = w.Browser()->rowWindow()->rows();
  ASSERT_FALSE(rows.empty());
  for (const auto& r : rows) EXPECT_NE(r.values[0].text().find("00123"), std::string::npos);
  w.FilterShow();
  EXPECT_TRUE(sink_.saw("Current Filter : Name Contains '00123'"));

  // A value made to end its literal and add a condition stays one value.
  const std::string hostile = "x' .OR. .T. .OR. 'x";
  Answer("Name", "Is Equal To", hostile);
  w.FilterRemove();
  w.FilterSet();
  EXPECT_EQ(w.cFilterExpr, "UPPER(NAME) = \"X' .OR. .T. .OR. 'X\"");
  EXPECT_TRUE(w.Browser()->rowWindow()->rows().empty()) << "no name equals the text";
  w.FilterRemove();
  EXPECT_EQ(w.Browser()->rowCount(), kRows);
  peldll::SetSearchDialogRunner(nullptr);
}

// Another workstation changes an amount no tag holds while the list is
// filtered on it: a row that now passes comes into the list between the
// rows it sorts between, and a row that no longer passes leaves it.
TEST_F(BrowseWindow, AChangeByAnotherProcessShowsInTheFilteredList) {
  demo::CLIENTLIST w(nullptr, clients_.get());
  Show(w);
  Answer("Amount", "Is Greater Than", "249");
  w.FilterSet();
  peldll::SetSearchDialogRunner(nullptr);
  const auto& rows = w.Browser()->rowWindow()->rows();
  ASSERT_GE(rows.size(), 3u);
  const uint32_t leaving = rows[2].recno;
  // The record whose name follows the first row's.
  const std::string firstName = runtime::Trim(rows[0].values[0].text());
  const std::string nextName = "NAME" + runtime::StrZero(runtime::Val(firstName.substr(4)) + 1, 7);
  uint32_t coming = 0;
  for (uint32_t r = 1; r <= kRows && coming == 0; ++r)
    if (grid_testing::ClientName(r, kRows) == nextName) coming = r;
  ASSERT_NE(coming, 0u);
  ASSERT_EQ(w.Browser()->rowWindow()->rowOf(coming), -1);

  const pid_t pid = fork();
  if (pid == 0) {
    xbase::Table other;
    if (!other.open(folder_.file("clients.dbf")).ok()) _exit(1);
    if (!other.lockRecord(coming) || !other.goTo(coming) || !other.fieldPut("AMOUNT", runtime::Value(300.0))) _exit(2);
    if (!other.lockRecord(leaving) || !other.goTo(leaving) || !other.fieldPut("AMOUNT", runtime::Value(1.0))) _exit(3);
    _exit(other.unlock() ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The grid's watch of the table (once a second) reads the rows again.
  for (int i = 0; i < 40 && w.Browser()->rowWindow()->rowOf(coming) < 0; ++i) QTest::qWait(100);
  EXPECT_EQ(w.Browser()->rowWindow()->rowOf(coming), 1);
  EXPECT_EQ(w.Browser()->rowWindow()->rowOf(leaving), -1);
  for (const auto& r : w.Browser()->rowWindow()->rows()) EXPECT_GT(r.values[1].number(), 249) << r.recno;
  // The count of the rows shown: 200 amounts above 249, one more, one less.
  w.WindowStats();
  EXPECT_TRUE(sink_.saw("Clients = 200 ; File = 100000"));
}

TEST_F(BrowseWindow, LocateGoesToTheFirstMatchAndThenTheNext) {
  demo::CLIENTLIST w(nullptr, clients_.get());
  Show(w);
  Answer("Amount", "Is Greater Than", "249");
  w.LocatePlus();
  EXPECT_GT(clients_->fieldGet("AMOUNT").number(), 249);
  const uint32_t first = clients_->recNo();
  EXPECT_EQ(w.Browser()->currentRecno(), first);
  w.LocatePlusNext();
  EXPECT_NE(clients_->recNo(), first);
  EXPECT_GT(clients_->fieldGet("AMOUNT").number(), 249);
  // Filter Set while a locate is current turns it into the filter.
  w.FilterSet();
  EXPECT_TRUE(w.cSearchExpr.empty());
  EXPECT_EQ(w.cFilterExpr, "AMOUNT > 249");
  for (const auto& r : w.Browser()->rowWindow()->rows()) EXPECT_GT(r.values[1].number(), 249);
  peldll::SetSearchDialogRunner(nullptr);
}

TEST_F(BrowseWindow, SelectedRowsAreDeletedUnderLocksAndALockedOneIsSkipped) {
  demo::CLIENTLIST w(nullptr, clients_.get());
  Show(w);
  QTest::mouseClick(w.Browser()->tableView()->viewport(), Qt::LeftButton, {}, Cell(w, 1));
  QTest::mouseClick(w.Browser()->tableView()->viewport(), Qt::LeftButton, Qt::ControlModifier, Cell(w, 3));
  QTest::mouseClick(w.Browser()->tableView()->viewport(), Qt::LeftButton, Qt::ControlModifier, Cell(w, 5));
  const std::vector<uint32_t> picked = w.Browser()->selectedRecnos();
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_EQ(w.Browser()->getColumn("NAME")->footer(), "R: 100000 S: 3");
  auto other = grid_testing::OpenShared(folder_.file("clients.dbf"));
  other->goTo(picked[1]);
  ASSERT_TRUE(other->lockRecord());

  sink_.answer = false;
  QTest::keyClick(Rows(w), Qt::Key_Delete);
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].caption, "Delete Record(s)");
  EXPECT_EQ(sink_.questions[0].text, "Confirm Delete Selected Item(s)");
  EXPECT_EQ(w.Browser()->selectionRowCount(), 3) << "declined: nothing changes";

  sink_.answer = true;
  QTest::keyClick(Rows(w), Qt::Key_Delete);
  EXPECT_TRUE(sink_.saw("Unable to Lock Record - File : CLIENTS: Record In Use"));
  other->unlock();
  auto check = grid_testing::OpenShared(folder_.file("clients.dbf"));
  check->goTo(picked[0]);
  EXPECT_TRUE(check->deleted());
  check->goTo(picked[1]);
  EXPECT_FALSE(check->deleted()) << "locked elsewhere: skipped";
  check->goTo(picked[2]);
  EXPECT_TRUE(check->deleted());
  for (const auto& r : w.Browser()->rowWindow()->rows()) {
    EXPECT_NE(r.recno, picked[0]);
    EXPECT_NE(r.recno, picked[2]);
  }
  EXPECT_TRUE(clients_->lockedRecords().empty());
}

// With no row highlighted the delete means the row the focus is on: it is
// asked about and deleted, and no other row.
TEST_F(BrowseWindow, ADeleteWithNothingHighlightedDeletesTheFocusedRow) {
  demo::CLIENTLIST w(nullptr, clients_.get());
  Show(w);
  w.Browser()->skip(2);
  w.Browser()->selectNone();
  const uint32_t focused = w.Browser()->currentRecno();
  ASSERT_NE(focused, 0u);
  ASSERT_TRUE(w.Browser()->selectedRecnos().empty()) << "nothing highlighted";
  sink_.answer = true;
  w.DeleteRecord();
  ASSERT_EQ(sink_.questions.size(), 1u);
  auto check = grid_testing::OpenShared(folder_.file("clients.dbf"));
  check->setDeletedHidden(false);
  int deleted = 0;
  for (uint32_t r = 1; r <= check->recCount(); ++r) {
    check->goTo(r);
    if (check->deleted()) {
      ++deleted;
      EXPECT_EQ(r, focused) << "another row deleted";
    }
  }
  EXPECT_EQ(deleted, 1) << "the focused row deleted";
}

TEST_F(BrowseWindow, DeletionNeedsTheMenuCodesAndTheUsersRight) {
  {
    demo::CLIENTLIST w(nullptr, clients_.get());
    w.setAMenu({4});
    w.DeleteRecord();
    EXPECT_TRUE(sink_.saw("Delete Function Not Available."));
    EXPECT_TRUE(sink_.questions.empty());
  }
  sink_.boxes.clear();
  peldll::CorvanAppBase app;
  app.nSecurity = 0b011;  // modules 1 and 2 only
  peldll::ModuleID(3);
  {
    demo::CLIENTLIST w(nullptr, clients_.get());
    w.DeleteRecord();
    EXPECT_TRUE(sink_.saw("Delete Function Not Available."));
    EXPECT_TRUE(sink_.questions.empty());
    app.nSecurity = 0b111;
    w.DeleteRecord();
    EXPECT_EQ(sink_.questions.size(), 1u) << "with the right the question comes";
  }
  peldll::ModuleID(-1);
}

TEST_F(BrowseWindow, RefreshCommandsChangeTheIntervalAndSayIt) {
  demo::CLIENTLIST w(nullptr, clients_.get());
  w.KeyCtrlMinus();
  EXPECT_TRUE(sink_.saw("Browser Refresh Is Set To 0 Seconds"));
  w.KeyCtrlPlus();
  w.KeyCtrlPlus();
  EXPECT_TRUE(sink_.saw("Browser Refresh Is Set To 2 Seconds"));
  EXPECT_EQ(w.Browser()->autoRefreshTime(), 2000);
  w.KeyCtrlPeriod();
  EXPECT_EQ(w.Browser()->autoRefreshTime(), 0);
}

TEST_F(BrowseWindow, ADoubleClickOpensTheRecord) {
  demo::CLIENTLIST w(nullptr, clients_.get());
  Show(w);
  QTest::mouseDClick(w.Browser()->tableView()->viewport(), Qt::LeftButton, {}, Cell(w, 2));
  EXPECT_EQ(w.opened, 1);
}

// A list over rows in memory (an array server).
class ARRAYLIST : public peldll::BrowseData {
 public:
  explicit ARRAYLIST(xbase::MemTable* rows) : BrowseData(nullptr, rows) {
    oGrid->use(rows, {});
    oGrid->getColumn("QTY")->setPicture("9,999.99");
    oGrid->SetColorCondition({});
    oGrid->SetWindow({}, {}, 0);
  }
};

std::unique_ptr<xbase::MemTable> MemRows(const std::vector<double>& values) {
  auto m = std::make_unique<xbase::MemTable>(
      std::vector<xbase::FieldSpec>{{"QTY", 'N', 8, 2}, {"FLAG", 'L', 1, 0}, {"CODE", 'C', 4, 0}});
  int i = 0;
  for (double v : values) {
    EXPECT_TRUE(m->appendRow(
        {runtime::Value(v), runtime::Value(i % 2 == 0), runtime::Value(std::string(1, static_cast<char>('A' + i)))}));
    ++i;
  }
  m->goTop();
  return m;
}

peldll::ColumnStats* Stats(peldll::BrowseDataBase& w) { return static_cast<peldll::ColumnStats*>(w.lastStatistics()); }
QString Line(peldll::BrowseDataBase& w, const char* symbol) { return Stats(w)->value(symbol)->text(); }

TEST_F(BrowseWindow, FooterStatisticsOverNegativeZeroAndEmptyColumns) {
  struct Case {
    const char* name;
    std::vector<double> values;
    const char *rows, *low, *high, *zeros, *averageInc, *average, *total;
  };
  const Case cases[] = {
      {"zeros and positives", {0, 5, 0, 3}, "4", "0.00", "5.00", "2", "2.00", "4.00", "8.00"},
      {"negatives and a zero", {-2, 0, -4}, "3", "-4.00", "0.00", "1", "-2.00", "-3.00", "-6.00"},
      {"all negative", {-2, -5}, "2", "-5.00", "-2.00", "0", "-3.50", "-3.50", "-7.00"},
      {"all zero", {0, 0}, "2", "0.00", "0.00", "2", "0.00", "", "0.00"},
      {"no rows", {}, "0", "", "", "0", "", "", "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto rows = MemRows(c.values);
    ARRAYLIST w(rows.get());
    Show(w);
    if (!c.values.empty()) w.Browser()->skip(1);
    const uint32_t before = rows->recNo();
    emit w.Browser()->footerDoubleClicked(w.Browser()->getColumn("QTY"));
    ASSERT_NE(Stats(w), nullptr);
    EXPECT_EQ(Line(w, "RECORDS").toStdString(), c.rows);
    EXPECT_EQ(Line(w, "LOWVALUE").toStdString(), c.low);
    EXPECT_EQ(Line(w, "HIGHVALUE").toStdString(), c.high);
    EXPECT_EQ(Line(w, "ZERORECORDS").toStdString(), c.zeros);
    EXPECT_EQ(Line(w, "AVERAGEINC").toStdString(), c.averageInc);
    EXPECT_EQ(Line(w, "AVERAGE").toStdString(), c.average);
    EXPECT_EQ(Line(w, "TOTAL").toStdString(), c.total);
    EXPECT_EQ(rows->recNo(), before) << "the walk puts the table back";
    delete w.lastStatistics();
  }
}

TEST_F(BrowseWindow, SortingOnSeveralColumnsComparesEachByItsType) {
  auto rows = MemRows({3, -10, -2, 3, -2});
  ARRAYLIST w(rows.get());
  Show(w);
  w.aSortColumns = {{"QTY", false, false, false, 0, "Qty"}, {"FLAG", false, false, false, 0, "Flag"}};
  // Flag is the second key (Ctrl+click), Qty the first (double click).
  w.CaptionClick(w.Browser()->getColumn("FLAG"), Qt::ControlModifier);
  w.CaptionDoubleClick(w.Browser()->getColumn("QTY"));  // descending flips to true on the first
  w.CaptionDoubleClick(w.Browser()->getColumn("QTY"));  // and back to ascending
  std::vector<std::pair<double, bool>> seen;
  for (rows->goTop(); !rows->eof(); rows->skip(1))
    seen.emplace_back(rows->fieldGet("QTY").number(), rows->fieldGet("FLAG").logic());
  const std::vector<std::pair<double, bool>> expected{{-10, false}, {-2, true}, {-2, true}, {3, false}, {3, true}};
  EXPECT_EQ(seen, expected);
}

}  // namespace browse_data_test
