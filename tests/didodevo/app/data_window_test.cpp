// The grid data window through its widgets: navigation, sort direction,
// selection and the double click, run by their menu symbols.
#include "didodevo/app/b_pel_data_window.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "platform/grid/grid_table_view.h"
#include "platform/gui/command_dispatch.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"
#include "tests/didodevo/app/app_parts_fixture.h"

namespace {

using app_parts_testing::App;

// Appends the names unsorted, so record numbers and sorted positions differ: Alpha, Bravo,
// Charlie, Delta, Echo are records 2, 5, 4, 1, 3. A move by record number instead of by the order
// therefore lands on the wrong name. The table is left on Alpha.
std::unique_ptr<xbase::MemTable> Names() {
  auto t = std::make_unique<xbase::MemTable>(std::vector<xbase::FieldSpec>{{"NAME", 'C', 10, 0}});
  for (const char* name : {"Delta", "Alpha", "Echo", "Charlie", "Bravo"}) {
    EXPECT_TRUE(t->appendRow({runtime::Value(std::string(name))}));
  }
  EXPECT_TRUE(t->createOrder({"NAME", "NAME", "", false, false}).ok());
  t->goTop();
  return t;
}

// A list built as the subclasses build theirs: table, grid, hand over.
class NameList : public didodevo::bPelDataWindow {
 public:
  // With handOver false the grid still shows the table, but the base class is never given either
  // one; PostInit runs both ways.
  explicit NameList(xbase::MemTable* table, bool handOver = true) : bPelDataWindow(nullptr) {
    grid = new grid::GlassGrid(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    grid->use(table);
    if (handOver) HandOver(table, grid);
    PostInit();
  }
  // Notes the record the table stands on when the call comes, so a test can tell which row was
  // opened and how often.
  void VIEWFORM() override { opened.push_back(oTable()->recNo()); }
  grid::GlassGrid* grid;
  std::vector<uint32_t> opened;
};

class DataWindow : public ::testing::Test {
 protected:
  // App() comes first because no widget can be built without the application. The window is shown
  // and its events run so that the rows are laid out before a test asks for their place on screen.
  void SetUp() override {
    App();
    table_ = Names();
    window_ = std::make_unique<NameList>(table_.get());
    window_->resize(300, 260);
    window_->show();
    QCoreApplication::processEvents();
    app_parts_testing::KeepShot(window_->grab().toImage(), "data_window");
  }
  // Reads what the view displays, not the table; trimmed because NAME is ten characters wide.
  QString Shown(int row) { return view()->model()->index(row, 0).data().toString().trimmed(); }
  QTableView* view() { return window_->grid->tableView(); }
  void Run(const char* symbol) { ASSERT_TRUE(gui::InvokeCommand(window_.get(), symbol)) << symbol; }

  // Declared before window_ so that it is destroyed after it: the window and its grid hold only a
  // plain pointer to the table.
  std::unique_ptr<xbase::MemTable> table_;
  std::unique_ptr<NameList> window_;
};

TEST_F(DataWindow, NavigationMovesTheTableInItsOrder) {
  const struct {
    const char* symbol;
    const char* name;
  } steps[] = {{"GOBOTTOM", "Echo"},  {"SKIPPREVIOUS", "Delta"}, {"GoTop", "Alpha"},
               {"SKIPNEXT", "Bravo"}, {"skipnext", "Charlie"},   {"GOBOTTOM", "Echo"}};
  // Each step starts where the last one ended. The mixed spellings GoTop and skipnext must find
  // the same commands as the capitals.
  for (const auto& s : steps) {
    Run(s.symbol);
    EXPECT_EQ(runtime::Trim(table_->fieldGet(1).text()), s.name) << s.symbol;
    EXPECT_EQ(window_->grid->currentRecno(), table_->recNo()) << s.symbol << ": the grid follows";
  }
}

TEST_F(DataWindow, TheSortDirectionTurnsWithoutMovingTheRecord) {
  Run("SKIPNEXT");  // Bravo
  const uint32_t bravo = table_->recNo();
  Run("ORDERDESCEND");
  QCoreApplication::processEvents();
  EXPECT_EQ(table_->recNo(), bravo);
  EXPECT_EQ(window_->grid->currentRecno(), bravo);
  const QStringList descending = {Shown(0), Shown(1), Shown(2), Shown(3), Shown(4)};
  EXPECT_EQ(descending, (QStringList{"Echo", "Delta", "Charlie", "Bravo", "Alpha"}));
  app_parts_testing::KeepShot(window_->grab().toImage(), "data_window_descending");
  // Bravo is now fourth of five, so the next record is Alpha; ascending it would have been
  // Charlie.
  Run("SKIPNEXT");
  EXPECT_EQ(runtime::Trim(table_->fieldGet(1).text()), "Alpha") << "moves follow the new direction";
  Run("ORDERASCEND");
  QCoreApplication::processEvents();
  EXPECT_EQ(runtime::Trim(table_->fieldGet(1).text()), "Alpha");
  const QStringList ascending = {Shown(0), Shown(1), Shown(2), Shown(3), Shown(4)};
  EXPECT_EQ(ascending, (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
}

TEST_F(DataWindow, SelectAllAndClearSelection) {
  window_->grid->setSelectionMode(grid::SelectionMode::kMultiple);
  Run("SELECTALL");
  EXPECT_EQ(window_->grid->selectionRowCount(), 5);
  Run("SELECTNONE");
  EXPECT_EQ(window_->grid->selectionRowCount(), 0);
  EXPECT_TRUE(window_->SELECTALL()) << "the grid's answer";
}

TEST_F(DataWindow, ADoubleClickOpensTheRowClicked) {
  // Row 3 counts from 0, so it is Delta, which is record 1. The rectangle is in viewport
  // coordinates, hence the clicks go to the viewport.
  const QPoint cell = view()->visualRect(view()->model()->index(3, 0)).center();
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell);
  // Exactly one: the single click before must not open anything.
  ASSERT_EQ(window_->opened.size(), 1u);
  table_->goTo(window_->opened[0]);
  EXPECT_EQ(runtime::Trim(table_->fieldGet(1).text()), "Delta");
}

TEST(DataWindowWithoutGrid, CommandsBeforeTheHandOverDoNothing) {
  App();
  auto table = Names();
  NameList list(table.get(), false);
  const uint32_t at = table->recNo();
  for (const char* symbol : {"GOTOP", "GOBOTTOM", "SKIPNEXT", "SKIPPREVIOUS", "ORDERASCEND", "ORDERDESCEND"}) {
    // The symbol still counts as answered, though the record stays put.
    EXPECT_TRUE(gui::InvokeCommand(&list, symbol));
  }
  EXPECT_EQ(table->recNo(), at);
  EXPECT_FALSE(list.SELECTALL());
  EXPECT_FALSE(list.SELECTNONE());
}

}  // namespace
