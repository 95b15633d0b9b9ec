// The grid through its widget: keys, clicks and what the server does.
#include "platform/grid/glass_grid.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/grid/grid_table_view.h"
#include "platform/xbase/mem_table.h"
#include "tests/platform/grid/grid_fixture.h"

namespace glass_grid_test {

using grid::GlassGrid;
using grid::GridColumn;
using grid_testing::App;
using grid_testing::SyntheticServer;

class GridWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    grid_ = std::make_unique<GlassGrid>();
    grid_->resize(500, 300);
    grid_->show();
    QCoreApplication::processEvents();
  }
  QTableView* view() { return grid_->tableView(); }
  // The centre of the cell of a shown row and model column.
  QPoint cell(int row, int column) { return view()->visualRect(view()->model()->index(row, column)).center(); }
  QVariant data(int row, int column, int role) { return view()->model()->index(row, column).data(role); }

  std::unique_ptr<GlassGrid> grid_;
};

TEST_F(GridWidget, AMillionRowsOpenAndScrollReadingOnlyTheRowsShown) {
  SyntheticServer s(1'000'000);
  grid_->use(&s);
  QCoreApplication::processEvents();
  const int shown = grid_->visibleRowCount();
  ASSERT_GT(shown, 3);
  EXPECT_EQ(view()->model()->rowCount(), shown);
  EXPECT_EQ(grid_->rowCount(), 1'000'000u);
  EXPECT_LT(s.reads, 10L * shown);

  s.reads = 0;
  QTest::keyClick(grid_->dataViewport(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid_->currentRecno(), 1'000'000u);
  EXPECT_EQ(s.recNo(), 1'000'000u);
  EXPECT_LT(s.reads, 10L * shown);
  auto* bar = grid_->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), bar->maximum());

  QTest::keyClick(grid_->dataViewport(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grid_->currentRecno(), 1u);
  for (int i = 0; i < shown + 2; ++i) QTest::keyClick(grid_->dataViewport(), Qt::Key_Down);
  EXPECT_EQ(grid_->currentRecno(), static_cast<uint32_t>(shown + 3));
  EXPECT_EQ(s.recNo(), grid_->currentRecno()) << "the table's record follows the grid";
  EXPECT_EQ(grid_->firstVisibleRecno(), 4u);
}

TEST_F(GridWidget, TheGridFollowsMovesOfOthers) {
  SyntheticServer s(10'000);
  grid_->use(&s);
  s.goTo(5000);
  EXPECT_EQ(grid_->currentRecno(), 5000u);
  EXPECT_GE(grid_->rowWindow()->currentRow(), 0);
}

TEST_F(GridWidget, SelectionIsKeptAsRecordNumbersInTheOrderPicked) {
  SyntheticServer s(100);
  grid_->use(&s);
  grid_->setSelectionMode(grid::SelectionMode::kMultiple);
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell(3, 0));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(1, 0));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(5, 0));
  EXPECT_EQ(grid_->selectedRecnos(), (std::vector<uint32_t>{4, 2, 6}));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(1, 0));
  EXPECT_EQ(grid_->selectedRecnos(), (std::vector<uint32_t>{4, 6}));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(8, 0));
  // Shift extends from the last row clicked (2) to row 9.
  EXPECT_EQ(grid_->selectedRecnos(), (std::vector<uint32_t>{4, 6, 2, 3, 5, 7, 8, 9}));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell(0, 0));
  EXPECT_EQ(grid_->selectedRecnos(), (std::vector<uint32_t>{1}));
  grid_->selectAll();
  EXPECT_EQ(grid_->selectionRowCount(), 100);
  EXPECT_EQ(s.recNo(), grid_->currentRecno());
}

TEST_F(GridWidget, TheSelectionColumnShowsAndTogglesTheSelection) {
  SyntheticServer s(20);
  grid_->use(&s);
  grid_->setSelectionMode(grid::SelectionMode::kMultiple);
  grid_->setSelectionColumn(true);
  QSignalSpy spy(grid_.get(), &GlassGrid::rowsSelected);
  view()->model()->setData(view()->model()->index(2, 0), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(grid_->selectedRecnos(), (std::vector<uint32_t>{3}));
  EXPECT_EQ(data(2, 0, Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(data(1, 0, Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(GridWidget, TheFirstConditionThatHoldsColoursTheRowAndAColumnsOwnComesFirst) {
  xbase::MemTable m({{"QTY", 'N', 5, 0}, {"FLAG", 'L', 1, 0}});
  for (int i = 1; i <= 6; ++i)
    EXPECT_TRUE(m.appendRow({runtime::Value(static_cast<double>(i)), runtime::Value(i % 2 == 0)}));
  m.goTop();
  grid_->use(&m);
  grid_->setSelectionMode(grid::SelectionMode::kMultiple);  // no selected row
  grid_->addColorCondition(grid::ColorCondition::FromText(m, "server:FLAG .and. server:QTY > 3", QColor(Qt::red)));
  grid_->addColorCondition(grid::ColorCondition::FromText(m, "FLAG", QColor(Qt::blue)));
  grid_->addColorCondition(grid::ColorCondition::EvenRows(std::nullopt, QBrush(Qt::yellow)));
  grid_->getColumn("QTY")->colorConditions().push_back(grid::ColorCondition::FromText(m, "QTY = 1", QColor(Qt::green)));
  grid_->refresh();
  EXPECT_EQ(data(0, 0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::green));  // the column's own
  EXPECT_EQ(data(0, 1, Qt::ForegroundRole).isValid(), false);                    // row 1: odd, no flag
  EXPECT_EQ(data(1, 0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));   // flag, qty 2
  EXPECT_EQ(data(3, 0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));    // flag, qty 4
  EXPECT_FALSE(data(2, 1, Qt::BackgroundRole).isValid()) << "odd position: no band";
  EXPECT_EQ(data(1, 1, Qt::BackgroundRole).isValid(), false) << "the flag condition wins over the band";
}

TEST_F(GridWidget, AServerThatGoesFirstLeavesTheGridEmptyAndSound) {
  auto m = std::make_unique<xbase::MemTable>(std::vector<xbase::FieldSpec>{{"QTY", 'N', 5, 0}});
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(m->appendRow({runtime::Value(static_cast<double>(i))}));
  m->goTop();
  grid_->use(m.get());
  grid_->addColorCondition(grid::ColorCondition::FromText(*m, "QTY > 1", QColor(Qt::red)));
  ASSERT_EQ(view()->model()->rowCount(), 3);
  m.reset();  // the table dies while the grid still shows it
  grid_->refresh();
  QCoreApplication::processEvents();
  EXPECT_EQ(grid_->server(), nullptr);
  EXPECT_EQ(view()->model()->rowCount(), 0);
  EXPECT_TRUE(grid_->colorConditions().empty());
}

TEST_F(GridWidget, BandingShadesEvenPositions) {
  SyntheticServer s(10);
  grid_->use(&s);
  grid_->setSelectionMode(grid::SelectionMode::kMultiple);
  grid_->setColorConditions({grid::ColorCondition::EvenRows(std::nullopt, QBrush(Qt::yellow))});
  EXPECT_FALSE(data(0, 0, Qt::BackgroundRole).isValid());
  EXPECT_EQ(data(1, 0, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
}

TEST_F(GridWidget, KeyCommandsAndTypedCharactersReachTheOwner) {
  SyntheticServer s(10);
  grid_->use(&s);
  int deletes = 0, tabs = 0, backTabs = 0;
  QString typed;
  grid_->addKeyCommand(QKeySequence(Qt::Key_Delete), [&] { ++deletes; });
  grid_->addKeyCommand(QKeySequence(Qt::Key_Tab), [&] { ++tabs; });
  grid_->addKeyCommand(QKeySequence(Qt::SHIFT | Qt::Key_Tab), [&] { ++backTabs; });
  grid_->setCharHandler([&](const QString& t) {
    typed += t;
    return true;
  });
  grid_->dataViewport()->setFocus();
  QTest::keyClick(grid_->dataViewport(), Qt::Key_Delete);
  QTest::keyClick(grid_->dataViewport(), Qt::Key_Tab);
  QTest::keyClick(grid_->dataViewport(), Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClicks(grid_->dataViewport(), "ab1");
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(tabs, 1);
  EXPECT_EQ(backTabs, 1);
  EXPECT_EQ(typed, "ab1");
}

TEST_F(GridWidget, CaptionsFootersAndGroupsAreShownAndReported) {
  SyntheticServer s(10);
  grid_->use(&s);
  GridColumn* id = grid_->getColumn("ID");
  GridColumn* name = grid_->getColumn("NAME");
  const int plainHeight = view()->horizontalHeader()->sizeHint().height();
  id->setGroup("G", "Group");
  name->setGroup("G", "Group");
  grid_->recalculate();
  EXPECT_GT(view()->horizontalHeader()->sizeHint().height(), plainHeight) << "two caption rows";

  id->setFooter("R: 10");
  grid_->setFooterVisible(true);
  QSignalSpy footer(grid_.get(), &GlassGrid::footerDoubleClicked);
  QSignalSpy caption(grid_.get(), &GlassGrid::captionDoubleClicked);
  QWidget* foot = nullptr;
  for (QWidget* w : grid_->findChildren<QWidget*>()) {
    if (QString(w->metaObject()->className()) == "grid::GridFooter") foot = w;
  }
  ASSERT_NE(foot, nullptr);
  QCoreApplication::processEvents();
  const QPoint inId =
      foot->mapFromGlobal(view()->viewport()->mapToGlobal(QPoint(view()->columnViewportPosition(0) + 5, 0)));
  QTest::mouseDClick(foot, Qt::LeftButton, {}, QPoint(inId.x(), foot->height() / 2));
  ASSERT_EQ(footer.count(), 1);
  EXPECT_EQ(footer.at(0).at(0).value<GridColumn*>(), id);
  const int x = view()->horizontalHeader()->sectionViewportPosition(1) + 5;
  QTest::mouseDClick(view()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
  ASSERT_EQ(caption.count(), 1);
  EXPECT_EQ(caption.at(0).at(0).value<GridColumn*>(), name);
}

TEST_F(GridWidget, TheTitleRowShowsItsTextAboveTheCaptionsInTheTitleView) {
  SyntheticServer s(10);
  grid_->use(&s);
  EXPECT_EQ(grid_->titleRowHeight(), 0) << "no title, no row";
  const int top = view()->geometry().top();

  grid::ViewStyle look;
  look.foreground = Qt::white;
  look.background = QBrush(QColor(0, 0, 160));
  look.font = QFont(grid_->font().family(), 14, QFont::Bold);
  grid_->setTitleView(look);
  grid_->setTitle("Stock\nOn Hand");
  QCoreApplication::processEvents();
  const int lines = QFontMetrics(*look.font).height();
  EXPECT_EQ(grid_->titleRowHeight(), 2 * lines + 6) << "automatic height: two lines in the title font";
  EXPECT_EQ(view()->geometry().top(), top + grid_->titleRowHeight()) << "the captions move down under it";
  const QImage shot = grid_->grab().toImage();
  EXPECT_EQ(shot.pixelColor(4, 4), QColor(0, 0, 160));

  grid_->setTitleHeight(30);
  QCoreApplication::processEvents();
  EXPECT_FALSE(grid_->autoTitleHeight());
  EXPECT_EQ(grid_->titleRowHeight(), 30);
  grid_->setTitle("");
  QCoreApplication::processEvents();
  EXPECT_EQ(grid_->titleRowHeight(), 0);
  EXPECT_EQ(view()->geometry().top(), top);
}

TEST_F(GridWidget, FrozenColumnsStayInTheirOwnView) {
  SyntheticServer s(10);
  grid_->use(&s);
  grid_->setFrozenColumns(1);
  auto views = grid_->findChildren<grid::GridTableView*>();
  ASSERT_EQ(views.size(), 2);
  grid::GridTableView* frozen = views[0] == grid_->tableView() ? views[1] : views[0];
  EXPECT_TRUE(frozen->isVisible());
  EXPECT_FALSE(frozen->isColumnHidden(0));
  EXPECT_TRUE(frozen->isColumnHidden(1));
  EXPECT_TRUE(grid_->tableView()->isColumnHidden(0));
  EXPECT_FALSE(grid_->tableView()->isColumnHidden(1));

  // A column hidden in one view keeps its width, and takes it along when it
  // moves to the other view.
  GridColumn* id = grid_->getColumn("ID");
  GridColumn* name = grid_->getColumn("NAME");
  EXPECT_GT(id->width(), 0);
  EXPECT_GT(name->width(), 0);
  EXPECT_EQ(frozen->columnWidth(0), id->width());
  EXPECT_EQ(grid_->tableView()->columnWidth(1), name->width());
  grid_->tableView()->horizontalHeader()->resizeSection(1, 150);
  frozen->horizontalHeader()->resizeSection(0, 90);
  EXPECT_EQ(name->width(), 150);
  EXPECT_EQ(id->width(), 90);
  grid_->setFrozenColumns(0);
  EXPECT_EQ(id->width(), 90);
  EXPECT_EQ(name->width(), 150);
  EXPECT_EQ(grid_->tableView()->columnWidth(0), 90);
  EXPECT_EQ(grid_->tableView()->columnWidth(1), 150);
  grid_->setFrozenColumns(2);
  EXPECT_EQ(frozen->columnWidth(0), 90);
  EXPECT_EQ(frozen->columnWidth(1), 150);
  EXPECT_EQ(name->width(), 150);
}

TEST_F(GridWidget, ADateColumnIsWideEnoughForTheWholeDate) {
  // A date is stored in 8 characters and shown in 10: sized on the stored
  // length, the year was cut off under a short caption.
  xbase::MemTable t({{"D", 'D', 8, 0}});
  ASSERT_TRUE(t.appendRow({runtime::Value(runtime::Date::FromYmd(2026, 12, 27))}));
  (void)t.goTop();
  grid_->use(&t, {"D"});
  QCoreApplication::processEvents();
  const QString shown = data(0, 0, Qt::DisplayRole).toString();
  ASSERT_EQ(shown.size(), 10) << shown.toStdString();
  EXPECT_GT(grid_->getColumn("D")->width(), QFontMetrics(view()->font()).horizontalAdvance(shown));
  grid_->use(nullptr);
}

TEST_F(GridWidget, ANoteKeptAsRichTextShowsAsItReads) {
  // The notes editor stores RTF; the cell showed its codes.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}}"
      "{\\plain\\f0\\fs18 Deliver to rear entrance}\\par }";
  const struct {
    const char* name;
    std::string stored, shown;
  } cases[] = {
      {"rich text", rtf, "Deliver to rear entrance"},
      {"plain text stays as typed", "Ring {first} at the gate", "Ring {first} at the gate"},
      {"two paragraphs", "{\\rtf1\\ansi one\\par two}", "one\ntwo"},
      {"empty", "", ""},
  };
  xbase::MemTable m({{"NOTES", 'M', 10, 0}, {"NAME", 'C', 30, 0}});
  for (const auto& c : cases) ASSERT_TRUE(m.appendRow({runtime::Value(c.stored), runtime::Value(std::string(c.name))}));
  (void)m.goTop();
  grid_->use(&m, {"NOTES", "NAME"});
  grid_->refresh();
  QCoreApplication::processEvents();
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    EXPECT_EQ(data(row, 0, Qt::DisplayRole).toString().trimmed().toStdString(), cases[row].shown) << cases[row].name;
    EXPECT_EQ(data(row, 0, Qt::EditRole).toString().trimmed().toStdString(), cases[row].shown) << cases[row].name;
  }
  EXPECT_FALSE(view()->model()->flags(view()->model()->index(0, 0)) & Qt::ItemIsEditable)
      << "a note is edited in its window's rich-text editor, never in the cell";
  (void)m.goTo(1);
  EXPECT_EQ(m.fieldGet(1).text(), rtf) << "the stored note is left as it is";
  grid_->use(nullptr);
}

TEST_F(GridWidget, TheScrollBarShowsOnlyWhenTheRowsDoNotAllFit) {
  auto* bar = grid_->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  SyntheticServer few(3);
  grid_->use(&few);
  QCoreApplication::processEvents();
  EXPECT_FALSE(bar->isVisible());
  SyntheticServer many(1000);
  grid_->use(&many);
  QCoreApplication::processEvents();
  EXPECT_TRUE(bar->isVisible());
  grid_->use(&few);
  QCoreApplication::processEvents();
  EXPECT_FALSE(bar->isVisible());
  grid_->use(nullptr);
}

TEST_F(GridWidget, ComputedColumnsAndPictures) {
  xbase::MemTable m({{"PRICE", 'N', 10, 2}, {"QTY", 'N', 5, 0}});
  EXPECT_TRUE(m.appendRow({runtime::Value(1234.5), runtime::Value(3.0)}));
  m.goTop();
  grid_->use(&m);
  grid_->getColumn("PRICE")->setPicture("999,999.99");
  GridColumn* total = grid_->addColumn(grid::ExpressionColumn(m, "TOTAL", "PRICE * QTY"));
  total->setPicture("9,999,999.99");
  grid_->openColumn(total);
  EXPECT_EQ(data(0, 0, Qt::DisplayRole).toString(), "1,234.50");
  EXPECT_EQ(data(0, 2, Qt::DisplayRole).toString(), "3,703.50");
}

}  // namespace glass_grid_test

Q_DECLARE_METATYPE(grid::GridColumn*)

namespace glass_grid_test {

TEST_F(GridWidget, FootersSumAverageAndCountThePosition) {
  xbase::MemTable m({{"QTY", 'N', 8, 2}});
  for (double v : {2.0, -5.0, 4.5}) EXPECT_TRUE(m.appendRow({runtime::Value(v)}));
  m.goTop();
  grid_->use(&m);
  GridColumn* qty = grid_->getColumn("QTY");
  qty->setPicture("9,999.99");
  GridColumn* avg = grid_->addColumn(grid::ExpressionColumn(m, "AVG", "QTY"));
  avg->setPicture("9,999.99");
  avg->setFooterKind(grid::FooterKind::kAverage);
  grid_->openColumn(avg);
  GridColumn* pos = grid_->addColumn(grid::ExpressionColumn(m, "POS", "QTY"));
  pos->setFooterKind(grid::FooterKind::kPosition);
  grid_->openColumn(pos);
  qty->setFooterKind(grid::FooterKind::kSum);
  grid_->updateTotals();
  EXPECT_EQ(qty->footer(), "1.50");
  EXPECT_EQ(avg->footer(), "0.50");
  grid_->skip(1);
  EXPECT_EQ(pos->footer(), "2/3");
  EXPECT_EQ(m.recNo(), 2u) << "the totals' walk left the current row alone";
}

}  // namespace glass_grid_test

namespace glass_grid_test {

TEST_F(GridWidget, KeyMovesPickTheRowTheyLandOn) {
  SyntheticServer s(50);
  grid_->use(&s);
  grid_->setSelectionMode(grid::SelectionMode::kMultiple);
  grid_->dataViewport()->setFocus();
  QTest::keyClick(grid_->dataViewport(), Qt::Key_Down);
  EXPECT_EQ(grid_->selectedRecnos(), (std::vector<uint32_t>{2}));
  QTest::keyClick(grid_->dataViewport(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid_->selectedRecnos(), (std::vector<uint32_t>{2, 3}));
  QTest::keyClick(grid_->dataViewport(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid_->selectedRecnos(), (std::vector<uint32_t>{2, 3})) << "Ctrl leaves the selection";
  EXPECT_EQ(grid_->currentRecno(), 50u);
}

// A filtered list over a shared table while another process commits: the
// rows shown are the first that pass in name order, before and after the
// other process takes the top row out and puts another in, and the rest of
// the filter's rows are found while the list is idle.
TEST_F(GridWidget, AFilteredListShowsTheRightRowsWhileAnotherProcessCommits) {
  constexpr uint32_t kRows = 5000;
  glass_testing::TempFolder folder;
  const std::string path = folder.file("clients.dbf");
  grid_testing::WriteDbf(path, grid_testing::ClientFields(), kRows, grid_testing::ClientRows(kRows));
  grid_testing::Index(path, {{"NAME", "NAME", "", false, false}});
  // Written a while ago, as a folder in use is: a file written within the
  // clock's last tick has its rows looked for again at the next look, which
  // would start the idle steps' work over after they end.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(5));
  std::vector<bool> active(kRows + 1);
  for (uint32_t r = 1; r <= kRows; ++r) active[r] = r % 3 == 0;
  // The first rows that pass, in name order.
  auto expected = [&](size_t n) {
    std::vector<std::pair<std::string, uint32_t>> byName;
    for (uint32_t r = 1; r <= kRows; ++r) {
      if (active[r]) byName.emplace_back(grid_testing::ClientName(r, kRows), r);
    }
    std::sort(byName.begin(), byName.end());
    std::vector<uint32_t> out;
    for (size_t i = 0; i < n && i < byName.size(); ++i) out.push_back(byName[i].second);
    return out;
  };
  auto shown = [&] {
    std::vector<uint32_t> out;
    for (const auto& row : grid_->rowWindow()->rows()) out.push_back(row.recno);
    return out;
  };
  std::unique_ptr<xbase::Table> table = grid_testing::OpenShared(path);
  ASSERT_TRUE(table->setOrder("NAME"));
  ASSERT_TRUE(table->setFilter("ACTIVE").ok());
  grid_->use(table.get(), {"ID", "NAME", "ACTIVE"});
  grid_->goTop();
  QCoreApplication::processEvents();
  const std::vector<uint32_t> before = shown();
  ASSERT_GT(before.size(), 3u);
  EXPECT_EQ(before, expected(before.size()));
  // The idle steps run on the list's timer: waited for, not counted, as a
  // loaded machine or the sanitizers slow each step.
  EXPECT_TRUE(QTest::qWaitFor([&] { return table->advanceFilter(0); }, 60000))
      << "the rest of the rows found while idle";

  // The top row leaves; the first row in name order that did not pass joins.
  const uint32_t leaves = before.front();
  uint32_t joins = 0;
  std::string joinsName;
  for (uint32_t r = 1; r <= kRows; ++r) {
    if (!active[r] && (joins == 0 || grid_testing::ClientName(r, kRows) < joinsName)) {
      joins = r;
      joinsName = grid_testing::ClientName(r, kRows);
    }
  }
  const pid_t pid = fork();
  if (pid == 0) {
    xbase::Table other;
    if (!other.open(path).ok()) _exit(1);
    if (!other.lockRecord(leaves) || !other.goTo(leaves) || !other.fieldPut("ACTIVE", runtime::Value(false))) _exit(2);
    if (!other.lockRecord(joins) || !other.goTo(joins) || !other.fieldPut("ACTIVE", runtime::Value(true))) _exit(3);
    _exit(other.unlock() ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  active[leaves] = false;
  active[joins] = true;
  // The grid looks for others' changes once a second.
  for (int i = 0; i < 40 && shown().front() != joins; ++i) QTest::qWait(100);
  EXPECT_EQ(shown(), expected(before.size()));
  EXPECT_EQ(shown().front(), joins);
}

// Under a filter the scroll bar counts the rows that pass: an estimate from
// what the first page read, the exact count once the steps are done, and
// its end shows the last row that passes.
TEST_F(GridWidget, TheScrollBarOfAFilteredListCountsTheRowsThatPass) {
  constexpr uint32_t kRows = 50'000;
  glass_testing::TempFolder folder;
  const std::string path = folder.file("clients.dbf");
  grid_testing::WriteDbf(path, grid_testing::ClientFields(), kRows, grid_testing::ClientRows(kRows));
  grid_testing::Index(path, {{"NAME", "NAME", "", false, false}});
  const struct {
    const char* name;
    const char* order;  // empty: natural order
    const char* condition;
    bool (*passes)(uint32_t recno, const std::string& name);
  } kCases[] = {
      {"one row in three, by name", "NAME", "ACTIVE", [](uint32_t r, const std::string&) { return r % 3 == 0; }},
      {"one row in three, natural order", "", "ACTIVE", [](uint32_t r, const std::string&) { return r % 3 == 0; }},
      {"a part of the name tag", "NAME", "NAME >= 'NAME0047000' .AND. ACTIVE",
       [](uint32_t r, const std::string& n) { return r % 3 == 0 && n >= "NAME0047000"; }},
  };
  auto* bar = grid_->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, uint32_t>> rows;
    for (uint32_t r = 1; r <= kRows; ++r) {
      const std::string name = grid_testing::ClientName(r, kRows);
      if (c.passes(r, name)) rows.emplace_back(*c.order ? name : std::string(), r);
    }
    std::sort(rows.begin(), rows.end());
    const int filtered = static_cast<int>(rows.size());
    std::unique_ptr<xbase::Table> table = grid_testing::OpenShared(path);
    ASSERT_TRUE(*c.order ? table->setOrder(c.order) : table->setOrder(0));
    ASSERT_TRUE(table->setFilter(c.condition).ok());
    grid_->use(table.get(), {"ID", "NAME", "ACTIVE"});
    grid_->goTop();
    // The first page painted, the rest not yet found: an estimate of the
    // rows that pass, not the order's entries.
    const int shown = static_cast<int>(grid_->rowWindow()->rows().size());
    ASSERT_GT(shown, 3);
    EXPECT_FALSE(table->advanceFilter(0));
    EXPECT_GE(bar->maximum() + shown, filtered / 2);
    EXPECT_LE(bar->maximum() + shown, filtered * 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->advanceFilter(0); }, 60000))
        << "the rest of the rows found while idle";
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->maximum() + shown, filtered);
    EXPECT_EQ(bar->value(), 0);
    // Dragged to the end: the last rows that pass, the last one at the bottom.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCoreApplication::processEvents();
    const auto& end = grid_->rowWindow()->rows();
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.back().recno, rows.back().second);
    EXPECT_EQ(end.front().recno, rows[rows.size() - end.size()].second);
    EXPECT_EQ(bar->value(), bar->maximum());
    // Back a page and to the top again, through the bar.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCoreApplication::processEvents();
    EXPECT_LT(bar->value(), bar->maximum());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid_->rowWindow()->rows().front().recno, rows.front().second);
    grid_->use(nullptr);
  }
}

// A list over a file written just now: the rows its steps find within the
// clock tick of that write are found again once the tick is past, by the
// steps, and the scroll bar ends on their count.
TEST_F(GridWidget, AFilteredListOverAFileWrittenJustNowKnowsItsCountOnceTheTickIsPast) {
  constexpr uint32_t kRows = 5000;
  glass_testing::TempFolder folder;
  const std::string path = folder.file("clients.dbf");
  grid_testing::WriteDbf(path, grid_testing::ClientFields(), kRows, grid_testing::ClientRows(kRows));
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
  std::unique_ptr<xbase::Table> table = grid_testing::OpenShared(path);
  ASSERT_TRUE(table->setFilter("ACTIVE").ok());
  grid_->use(table.get(), {"ID", "NAME", "ACTIVE"});
  grid_->goTop();
  const int shown = static_cast<int>(grid_->rowWindow()->rows().size());
  ASSERT_GT(shown, 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->advanceFilter(0); }, 60000)) << "the rows found while idle";
  QTest::qWait(100);
  EXPECT_TRUE(QTest::qWaitFor([&] { return table->advanceFilter(0); }, 60000)) << "still found, the tick past";
  QCoreApplication::processEvents();
  auto* bar = grid_->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->maximum() + shown, static_cast<int>(kRows / 3));
  grid_->use(nullptr);
}

// A filter that few rows pass answers at once with the rows found so far and
// shows that it is still searching; the page fills as the steps find rows,
// always the first rows in order, and ends with exactly the rows a whole
// walk of the filter shows.
class SearchingList : public GridWidget {
 protected:
  static constexpr uint32_t kRows = 20'000;
  void SetUp() override {
    GridWidget::SetUp();
    path_ = folder_.file("clients.dbf");
    grid_testing::WriteDbf(path_, grid_testing::ClientFields(), kRows, grid_testing::ClientRows(kRows));
    grid_testing::Index(path_, {{"NAME", "NAME", "", false, false}});
    table_ = grid_testing::OpenShared(path_);
    ASSERT_TRUE(table_->setOrder("NAME"));
    grid_->use(table_.get(), {"ID", "NAME", "ACTIVE"});
    // Small budgets and one step at a time, so that the search is seen.
    grid_->setSearchSteps(64, 500, 0);
  }
  // The first n rows of condition in name order, walked by another object
  // of the table without any budget.
  std::vector<uint32_t> whole(const char* condition, size_t n) {
    std::unique_ptr<xbase::Table> t = grid_testing::OpenShared(path_);
    EXPECT_TRUE(t->setOrder("NAME"));
    EXPECT_TRUE(t->setFilter(condition).ok());
    std::vector<uint32_t> out;
    for (t->goTop(); !t->eof() && out.size() < n; t->skip(1)) out.push_back(t->recNo());
    return out;
  }
  std::vector<uint32_t> shown() const {
    std::vector<uint32_t> out;
    for (const auto& row : grid_->rowWindow()->rows()) out.push_back(row.recno);
    return out;
  }
  bool labelShows(const QString& text) const {
    for (QLabel* l : grid_->findChildren<QLabel*>()) {
      if (l->isVisible() && l->text() == text) return true;
    }
    return false;
  }
  void filter(const char* condition) {
    ASSERT_TRUE(table_->setFilter(condition).ok());
    grid_->showFromTop();
  }

  glass_testing::TempFolder folder_;
  std::string path_;
  std::unique_ptr<xbase::Table> table_;
};

TEST_F(SearchingList, ShowsTheRowsFoundSoFarThenExactlyTheWholeWalksRows) {
  const struct {
    const char* condition;
    bool searches;  // too few pass for a page within the budget
  } kCases[] = {
      {"ID < 0", true},          // none pass
      {"ID > 19990", true},      // a few, at the end of the file
      {"AMOUNT = -62.5", true},  // one in a thousand, scattered
      {"ID > 19800", true},      // one in a hundred: some found by the first walk
      {"ACTIVE", false},         // one in three
      {"ID > 0", false},         // all
  };
  const size_t page = static_cast<size_t>(grid_->visibleRowCount());
  ASSERT_GT(page, 3u);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.condition);
    const std::vector<uint32_t> expected = whole(c.condition, page);
    filter(c.condition);
    EXPECT_EQ(grid_->searching(), c.searches);
    EXPECT_EQ(labelShows("Searching..."), c.searches);
    if (c.searches) {
      EXPECT_FALSE(table_->advanceFilter(0)) << "the pass is not done yet";
    }
    bool rowsWhileSearching = false;
    for (int step = 0; step < 100000 && grid_->searching(); ++step) {
      // Whatever shows meanwhile is the first rows in order, none missing.
      const std::vector<uint32_t> now = shown();
      ASSERT_EQ(now, std::vector<uint32_t>(expected.begin(), expected.begin() + std::min(now.size(), expected.size())));
      if (!now.empty() && !table_->advanceFilter(0)) rowsWhileSearching = true;
      QCoreApplication::processEvents();
    }
    EXPECT_FALSE(grid_->searching());
    EXPECT_FALSE(labelShows("Searching..."));
    EXPECT_EQ(shown(), expected);
    if (!expected.empty()) {
      EXPECT_EQ(grid_->currentRecno(), expected.front());
    }
    if (std::string(c.condition) == "ID > 19800") {
      EXPECT_TRUE(rowsWhileSearching) << "the rows found so far show before the pass ends";
    }
  }
}

TEST_F(SearchingList, EscapeStopsTheSearchAndKeepsTheRowsFound) {
  filter("ID < 0");
  ASSERT_TRUE(grid_->searching());
  QTest::keyClick(grid_->dataViewport(), Qt::Key_Escape);
  EXPECT_FALSE(grid_->searching());
  EXPECT_TRUE(labelShows("Search stopped"));
  // No step runs any more: the pass stays where it was.
  QTest::qWait(100);
  EXPECT_FALSE(table_->advanceFilter(0));
  EXPECT_TRUE(grid_->isVisible());
  // Escape with no search going on is the window's again.
  filter("ID > 0");
  EXPECT_FALSE(grid_->searching());
  EXPECT_FALSE(labelShows("Search stopped"));
}

TEST_F(SearchingList, AnotherFilterReplacesTheSearchGoingOn) {
  const size_t page = static_cast<size_t>(grid_->visibleRowCount());
  filter("ID < 0");
  ASSERT_TRUE(grid_->searching());
  QCoreApplication::processEvents();
  filter("AMOUNT = -62.5");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !grid_->searching(); }, 60000));
  EXPECT_EQ(shown(), whole("AMOUNT = -62.5", page));
  // And a stopped search gives way to the next filter too.
  filter("ID < 0");
  QTest::keyClick(grid_->dataViewport(), Qt::Key_Escape);
  ASSERT_FALSE(grid_->searching());
  filter("ID > 19990");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !grid_->searching(); }, 60000));
  EXPECT_EQ(shown(), whole("ID > 19990", page));
}

}  // namespace glass_grid_test
