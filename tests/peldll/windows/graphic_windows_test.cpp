// The window bases for windows that draw on their own surface (their
// shapes behind the grids), and the tool tips of list windows.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "peldll/windows/g_browse_data.h"
#include "peldll/windows/pel_graphic_window.h"
#include "platform/grid/grid_table_view.h"
#include "platform/xbase/mem_table.h"
#include "tests/peldll/windows/demo_windows.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace windows_testing;

// The tests build small windows on the graphic and list window bases, all over the twenty-row
// table made here, and check them through keys, pixels and notifications. The list windows borrow
// the table, so each test declares it before the window and it outlives the grids that read it.
// The record window takes ownership instead, and its test keeps a plain pointer for moving the
// table afterwards. Drawing is checked by grabbing the window into an image and sampling points
// inside and outside the grids.
std::unique_ptr<xbase::MemTable> Clients() {
  auto m = std::make_unique<xbase::MemTable>(std::vector<xbase::FieldSpec>{{"NAME", 'C', 10, 0}, {"QTY", 'N', 5, 0}});
  // The names run from C101 to C120 and QTY from 1 to 20, so name order equals record order and a
  // name tells its record number.
  for (int i = 1; i <= 20; ++i)
    EXPECT_TRUE(m->appendRow({runtime::Value("C" + std::to_string(100 + i)), runtime::Value(static_cast<double>(i))}));
  m->createOrder({"NAME", "NAME", "", false, false});
  // Appending leaves the table on its last row, while the windows are expected to start on C101.
  m->goTop();
  return m;
}

// A selection window with its own grid.
class SELECTION : public peldll::gBrowseDataBase {
 public:
  explicit SELECTION(xbase::MemTable* rows) : gBrowseDataBase(nullptr, rows) {
    grid = new peldll::BBROWSERCOLOR(this);
    auto* l = new QHBoxLayout(this);
    l->addWidget(grid);
    SetBrowser(grid);
    // An empty field list gives columns to the table's own fields, which the two getColumn calls
    // below rely on.
    grid->use(rows, {});
    grid->getColumn("NAME")->setCaption("Name");
    grid->getColumn("QTY")->setCaption("Qty");
    grid->SetColorCondition({});
    grid->SetWindow({{"NAME", 0, 1, "NAME"}}, {}, 0);
    resize(500, 300);
  }
  peldll::BBROWSERCOLOR* grid;
};

TEST(GraphicBrowse, TheKeysAndTheSearchDialogReachTheWindow) {
  App();
  // The sink has to exist before the keys are sent, because it records the messages the window
  // shows.
  RecordingSink sink;
  auto rows = Clients();
  SELECTION w(rows.get());
  w.show();
  QCoreApplication::processEvents();
  w.KeyCtrlZero();
  EXPECT_TRUE(sink.saw("Browser Refresh Is Set To 10 Seconds"));
  QTest::keyClick(w.grid->dataViewport(), Qt::Key_Delete);
  EXPECT_TRUE(sink.saw("Delete Function Not Available."));
  QTest::keyClicks(w.grid->dataViewport(), "c11");
  EXPECT_EQ(w.grid->searchKeyText(), "c11");
  QTest::keyClick(w.grid->dataViewport(), Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_TRUE(w.grid->searchKeyText().empty());

  // The runner takes the place of the dialog and answers at once by putting a filter to the
  // receiver. The three parts come out as the condition "QTY > 15".
  peldll::SetSearchDialogRunner([](const peldll::SearchRequest& r) {
    r.receiver->FilterPut({2, 3, runtime::Value(15.0)});
  });
  w.FilterSet();
  EXPECT_EQ(w.cFilterExpr, "QTY > 15");
  // Only the quantities 16 to 20 pass, which makes five rows.
  EXPECT_EQ(w.grid->rowWindow()->rows().size(), 5u);
  w.FilterRemove();
  EXPECT_GT(w.grid->rowWindow()->rows().size(), 5u) << "all rows again";
  EXPECT_TRUE(w.cFilterExpr.empty()) << "the condition goes with the filter";
  // Returning without a call to FilterPut is what cancelling amounts to.
  peldll::SetSearchDialogRunner([](const peldll::SearchRequest&) {});  // cancelled
  w.FilterSet();
  EXPECT_GT(w.grid->rowWindow()->rows().size(), 5u) << "a cancelled dialog applies nothing";
  EXPECT_TRUE(w.cFilterExpr.empty());
  // The runner is shared by the whole program, so it is taken out again before other tests run.
  peldll::SetSearchDialogRunner(nullptr);
}

// A selection window with two grids side by side on the left and a
// picture of the chosen glass drawn on its own surface at the right.
class PICTURED : public peldll::gBrowseDataBase {
 public:
  explicit PICTURED(xbase::MemTable* rows) : gBrowseDataBase(nullptr, rows) {
    // The loop variable is a reference to the pointer, so each new grid is stored in the member
    // array. SetBrowser runs for both, which leaves the second one current.
    for (auto*& g : grids) {
      g = new peldll::BBROWSERCOLOR(this);
      SetBrowser(g);
      g->use(rows, {});
      g->SetColorCondition({});
      g->SetWindow({}, {}, 0);
    }
    grids[0]->setGeometry(0, 0, 240, 300);
    // Both grids take the same place and only one is visible, so changing between them leaves the
    // right part of the window alone.
    grids[1]->setGeometry(0, 0, 240, 300);
    grids[1]->hide();
    resize(520, 300);
  }
  void Draw(QPainter& p) override {
    ++draws;
    // The square lies right of the grids, which end at 240, and apart from the shapes the test
    // adds, so the sample at (505, 285) can only come from this method.
    p.fillRect(QRect(500, 280, 10, 10), Qt::green);
  }
  peldll::BBROWSERCOLOR* grids[2] = {};
  int draws = 0;
};

TEST(GraphicBrowse, DrawsOnItsOwnSurfaceBehindItsGrids) {
  App();
  auto rows = Clients();
  PICTURED w(rows.get());
  // The shapes are kept by the surface and painted again with every paint, so they can be added
  // before the window is shown. The sample at (380, 100) falls inside this one.
  w.Surface().AddRectangle(QRect(300, 40, 160, 120), Qt::black, QColor(Qt::red));
  w.Surface().AddRectangle(QRect(100, 100, 40, 40), Qt::black, QColor(Qt::red));  // under the grid
  w.Surface().AddLine(QPoint(300, 200), QPoint(460, 200), Qt::blue, 3);
  w.Surface().AddText(QRect(300, 220, 160, 30), "6mm Clear", Qt::black);
  w.show();
  QCoreApplication::processEvents();
  const QImage shot = w.grab().toImage();
  EXPECT_EQ(shot.pixelColor(380, 100), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(380, 200), QColor(Qt::blue));
  EXPECT_NE(shot.pixelColor(120, 120), QColor(Qt::red)) << "the grid covers what is drawn under it";
  EXPECT_EQ(shot.pixelColor(505, 285), QColor(Qt::green)) << "the window's own drawing";
  EXPECT_GT(w.draws, 0);

  // Changing to the other grid keeps the picture.
  w.grids[0]->hide();
  w.grids[1]->show();
  w.SetBrowser(w.grids[1]);
  EXPECT_EQ(w.Browser(), w.grids[1]);
  EXPECT_EQ(w.grab().toImage().pixelColor(380, 100), QColor(Qt::red));
  // Two rectangles, a line and a text: changing grids neither drops nor repeats a shape.
  EXPECT_EQ(w.Surface().Shapes().size(), 4u);

  // Clear removes the kept shapes only. Draw runs at every paint regardless, so the green square
  // stays.
  w.Surface().Clear();
  EXPECT_NE(w.grab().toImage().pixelColor(380, 100), QColor(Qt::red));
  EXPECT_EQ(w.grab().toImage().pixelColor(505, 285), QColor(Qt::green));
}

class CHART : public peldll::PelGraphicWindow {
 public:
  CHART(QObject* owner, peldll::WindowRecord s) : PelGraphicWindow(owner, std::move(s)) {
    edit = new QLineEdit(this);
    save = new QPushButton("Save", this);
    // The edit is bound before PostInit, as in the other record windows, so that it shows the
    // current record when the window opens.
    Bind(edit, "NAME");
    PostInit({save});
  }
  QLineEdit* edit;
  QPushButton* save;
};

TEST(GraphicWindow, ReloadsFromCodeOneAndEnablesOnlyThroughItsOwner) {
  App();
  auto own = Clients();
  // The pointer is taken before the move. The window owns the table from then on, so rows is valid
  // only as long as w lives.
  xbase::MemTable* rows = own.get();
  CHART w(nullptr, std::move(own));
  w.show();
  EXPECT_EQ(w.edit->text(), "C101");
  QTest::keyClicks(w.edit, "x");
  // The window was made with a null owner, so typing leaves Save disabled.
  EXPECT_FALSE(w.save->isEnabled()) << "an edit needs an owner that tracks changes";
  rows->goTo(2);
  EXPECT_EQ(w.edit->text(), "C102");
  // The typed text is not saved, and the notification below replaces it with the record's value.
  w.edit->setText("typed");
  rows->notify(xbase::kNotifyFieldChange);
  EXPECT_EQ(w.edit->text(), "C102") << "code 1 reloads here";
}

class TIPLIST : public peldll::BrowseData {
 public:
  explicit TIPLIST(xbase::MemTable* rows) : BrowseData(nullptr, rows) {
    oGrid->use(rows, {});
    oGrid->SetColorCondition({});
    oGrid->SetWindow({}, {}, 0);
  }
  // The text names the record number, not the row on screen, so the test can tell which of the two
  // the grid passes on.
  QString ToolTipGet(uint32_t recno, int column) override {
    return QStringLiteral("row %1 column %2").arg(recno).arg(column);
  }
};

TEST(ListToolTips, OnlySelectedRowsHaveTips) {
  App();
  auto rows = Clients();
  TIPLIST w(rows.get());
  w.resize(500, 300);
  w.show();
  QCoreApplication::processEvents();
  auto* view = w.Browser()->tableView();
  // The second data column, after the row selector's check boxes.
  const int second = w.Browser()->selectionColumn() ? 2 : 1;
  const QRect cell = view->visualRect(view->model()->index(2, second));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  // The record number is read from the selection, so the test need not assume which record stands
  // in the third row.
  const uint32_t picked = w.Browser()->selectedRecnos().at(0);
  EXPECT_EQ(view->model()->index(2, second).data(Qt::ToolTipRole).toString(),
            QStringLiteral("row %1 column 2").arg(picked));
  // Row 3 was not clicked, so its cell in the same column gives no tip, although ToolTipGet would
  // return a text for any row.
  EXPECT_FALSE(view->model()->index(3, second).data(Qt::ToolTipRole).isValid());
}

}  // namespace
