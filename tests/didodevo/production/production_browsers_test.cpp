// The station item and service grids, the item summary and the stock size
// scan on a fixture folder: the columns each kind of station shows, which
// colour wins on a row, the summary's counts by kind, and the scanned sizes
// going into the stock take's list.
#include "didodevo/production/windows/production_browsers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/location.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/production/windows/item_summary.h"
#include "didodevo/production/windows/tag_stock_usage.h"
#include "platform/grid/grid_table_view.h"
#include "platform/xbase/mem_table.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace production_browsers_test {

using runtime::Value;
using testing::AddTo;

// Qt allows one application object per process and needs it before the first widget. An existing
// one is used if there is one. The arguments are static because QApplication keeps referring to
// argc and argv for as long as it lives.
QApplication& App() {
  static int argc = 1;
  static char name[] = "didodevo_production_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qApp != nullptr ? qApp : new QApplication(argc, argv);
  return *app;
}

class StationGrids : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    // Comes first so that the application is there before a test builds its grid.
    App();
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&CLIENT::Description(), &STOCK::Description(), &LOCATION::Description()})
      folder_.Create(*d);
    CLIENT c;
    AddTo(c, {{"CLIENTREF", 77.0}, {"SEARCHNAME", "ACME GLASS"}});
    INVOICE inv;
    // Ties order 500 to client 77. The items carry just the order number, so a client name in a
    // grid or summary has to be found by way of this row.
    AddTo(inv, {{"ORDER", 500.0}, {"CLIENTREF", 77.0}});
    LOCATION l;
    // Blanks around the text and colour 0 are there for the tests of the location text and of a
    // location without a colour.
    AddTo(l, {{"LOCREF", 5.0}, {"DESCRIPT", "  Bay One "}, {"COLOUR", 0.0}});
  }
  // An item of order 500 with the columns given.
  static void Item(double delref, std::initializer_list<testing::Cell> cells) {
    DELIVERY d;
    // These are defaults; the columns given are written over them afterwards, so a test can
    // replace the 4 pieces or the cutting station.
    AddTo(d, {{"ORDER", 500.0}, {"DELREF", delref}, {"PIECES", 4.0}, {"CUTSTAT", 10.0}});
    // The added row is changed under a record lock, which is released once the change is
    // committed.
    ASSERT_TRUE(d.table().lockRecord());
    for (const testing::Cell& c : cells) ASSERT_TRUE(d.fieldPut(c.column, c.value)) << c.column;
    ASSERT_TRUE(d.table().commit().ok() && d.table().unlock());
  }
  // The grid counts its open columns from 1, the returned list from 0, so a caption's place in the
  // list is one less than its column number.
  static QStringList Captions(grid::GlassGrid& g) {
    QStringList out;
    for (int i = 1; i <= g.openColumnCount(); ++i) out << g.getOpenColumn(i)->caption();
    return out;
  }
  // Shows the grid with no row selected, so that each row has its colours.
  static void Shown(grid::GlassGrid& g) {
    g.resize(1400, 300);
    g.setSelectionMode(grid::SelectionMode::kMultiple);
    g.selectNone();
    g.show();
    // Lets the pending show and resize events run before a test reads the rows.
    QApplication::processEvents();
  }
  // The text colour and background of a row as the grid draws it (column
  // 0 the first).
  static std::pair<QColor, QColor> Look(grid::GlassGrid& g, int row, int column = 0) {
    // Asks the model behind the view for its colour roles instead of reading pixels. Rows and
    // columns count from 0 here, and a row without a text colour of its own may give an invalid
    // colour.
    QAbstractItemModel* m = g.tableView()->model();
    const QModelIndex i = m->index(row, column);
    return {i.data(Qt::ForegroundRole).value<QColor>(), i.data(Qt::BackgroundRole).value<QBrush>().color()};
  }
};

TEST_F(StationGrids, EachKindOfStationShowsItsOwnColumns) {
  const struct {
    const char* kind;
    std::vector<QString> has, hasNot;
  } cases[] = {
      {"1", {"Qty Req", "Processed", "Rack", "Slot", "Cut", "Cut Batch No.", "Despatch Batch No."}, {"Available"}},
      {"3", {"Qty Req", "Available", "Toughened", "Tough Batch No."}, {"Rack", "Slot"}},
      {"5", {"Available", "Assembled", "Assem. Batch No."}, {"Cut Batch No.", "Despatch Batch No."}},
      {"4", {"Delivered", "Run Sht.", "Despatch Batch No."}, {"Rack"}},
      {"7", {"Washed", "Available"}, {"Rack"}},
  };
  Item(1001, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Declared before the grid on purpose: locals are destroyed in reverse order, so the grid goes
    // before the table it shows.
    DELIVERYLISTPROD items;
    peldll::BBROWSERCOLOR g(nullptr);
    // With false before the kind and true after it the grid has Stock and no Location; the call
    // after the loop turns both flags round and gets the opposite.
    STATIONITEMBROWSER(g, items, false, c.kind, true);
    const QStringList captions = Captions(g);
    for (const QString& h : c.has) EXPECT_TRUE(captions.contains(h)) << h.toStdString();
    for (const QString& h : c.hasNot) EXPECT_FALSE(captions.contains(h)) << h.toStdString();
    // The computed columns follow the scheduled date, before the priority.
    const int first = std::string(c.kind) == "1" ? 6 : 7;
    // Kind 1 has no Available column, so its Required column is sixth where the other kinds have
    // it seventh.
    EXPECT_EQ(g.getOpenColumn(first - 1)->caption(), "Scheduled");
    EXPECT_EQ(g.getOpenColumn(first)->caption(), "Required");
    EXPECT_EQ(captions.count("Next Station"), 2) << "the next-monitor-station setting is off";
    EXPECT_TRUE(captions.contains("Stock"));
    EXPECT_FALSE(captions.contains("Location"));
    EXPECT_EQ(g.getColumn("REBATCH")->caption(), "Re Bat");
  }
  DELIVERYLISTPROD items;
  peldll::BBROWSERCOLOR g(nullptr);
  STATIONITEMBROWSER(g, items, true, "1", false);
  EXPECT_TRUE(Captions(g).contains("Location"));
  EXPECT_FALSE(Captions(g).contains("Stock"));
}

TEST_F(StationGrids, TheFirstColourThatHoldsWinsAndEvenRowsKeepTheirBand) {
  const runtime::Date today = runtime::Date::Today();
  Item(1001, {{"REBATCH", 9.0}, {"CUTDATE", today}});       // re-batched and cut: red
  Item(1002, {{"CUTDATE", today}, {"PRODBATCHC", 300.0}});  // cut and batched: blue
  Item(1003, {{"PRODBATCHC", 300.0}});                      // batched: dark red
  Item(1004, {{"LOCREF", 5.0}});                            // nothing
  DELIVERYLISTPROD items;
  // Puts the rows in the order 1001 to 1004, which is what lets the positions below stand for
  // particular items.
  ASSERT_TRUE(items.setOrder("DELREF"));
  peldll::BBROWSERCOLOR g(nullptr);
  STATIONITEMBROWSER(g, items, true, "1", true);
  Shown(g);
  const QColor alternate = g.GetAlternative().color();
  // Each row that has a colour meets one condition fewer than the one above it, so the list reads
  // as the order of precedence. The empty colour of the last row means that no text colour is
  // checked.
  const std::pair<QColor, int> rows[] = {
      {RebatchedColour(), 1}, {DoneColour(), 2}, {BatchedColour(), 3}, {QColor(), 4}};
  for (const auto& [colour, position] : rows) {
    SCOPED_TRACE(position);
    // The band is read in a column without a background of its own; column 0 would give the pink
    // of the required column instead.
    const auto [text, back] = Look(g, position - 1, 7);  // the client column
    if (colour.isValid()) {
      EXPECT_EQ(text, colour);
    }
    // Rows 2 and 4 are banded although row 2 also has the done colour: a row's colour goes to the
    // text and leaves the band alone.
    EXPECT_EQ(back == alternate, position % 2 == 0) << "the even rows are banded";
  }
  EXPECT_EQ(Look(g, 0, 0).second, BRUSHPINK().color()) << "the required column has its own background";
  EXPECT_EQ(Look(g, 0, 0).first, RebatchedColour()) << "and the row's text colour";
  QAbstractItemModel* m = g.tableView()->model();
  // Captions are listed from 0, as the model numbers its columns, so the place in the list can be
  // used directly as the model column.
  const int client = static_cast<int>(Captions(g).indexOf("Client"));
  const int location = static_cast<int>(Captions(g).indexOf("Location"));
  EXPECT_EQ(m->index(0, client).data().toString().trimmed(), "ACME GLASS");
  EXPECT_EQ(m->index(3, location).data().toString().trimmed(), "Bay One") << "a location of no colour";
}

TEST_F(StationGrids, TheServiceGridShowsABatchedServiceAsBatchedThoughDone) {
  AddItem(600, 2001, 2, true);
  {
    DELSERV s;
    // The first service line is the one AddItem left; it is made both batched and done, so that
    // two colours compete.
    ASSERT_TRUE(s.goTop() && s.table().lockRecord());
    ASSERT_TRUE(s.fieldPut("PRODBATCH", 12.0) && s.fieldPut("ACTUAL", runtime::Date::Today()));
    ASSERT_TRUE(s.table().commit().ok() && s.table().unlock());
  }
  DELSERVLIST services;
  DELIVERYLISTPROD items;
  ASSERT_TRUE(items.setOrder("DELREF"));
  // The relation places the items on the row whose DELREF matches the current service line. It
  // looks up through the active index, so the DELREF order has to be set before it.
  ASSERT_TRUE(services.table().setRelation(items.table(), "delref").ok());
  peldll::BBROWSERCOLOR g(nullptr);
  STATIONSERVICEBROWSER(g, services, items);
  Shown(g);
  const QStringList expected = {"Qty Req",
                                "Available",
                                "Processed",
                                "Re Bat",
                                "Scheduled",
                                "Stock",
                                "Client",
                                "Order",
                                " ",
                                "Size",
                                "Priority",
                                "Required",
                                "Current Station",
                                "Next Station",
                                "Next Mon Stat",
                                "Cutting Size",
                                "Location",
                                "Service",
                                "Batch No.",
                                "Actual",
                                "Ref No."};
  QStringList captions = Captions(g);
  EXPECT_EQ(captions.size(), expected.size());
  // value gives an empty text for a position past the end, so a grid with too few columns fails
  // the comparison instead of stopping the test.
  for (int i : {0, 3, 5, 6, 7, 9, 11, 12, 15, 16, 17, 18, 20}) EXPECT_EQ(captions.value(i), expected[i]) << i;
  // The item grid decides the other way round: there a cut item in a batch shows as done.
  EXPECT_EQ(Look(g, 0, 1).first, BatchedColour()) << "batched wins over done";
}

// Reference 0 stands for no location and 99 has no row; neither is an error. For 5 the two leading
// blanks are dropped while one trailing blank remains.
TEST_F(StationGrids, LocationTextsAreEmptyForNoneOrUnknown) {
  EXPECT_EQ(LOCATIONDISPLAY(0), "");
  EXPECT_EQ(LOCATIONDISPLAY(99), "");
  EXPECT_EQ(LOCATIONDISPLAY(5), "Bay One ");
}

TEST_F(StationGrids, TheSummaryShowsTheCountsOfTheKindOfStation) {
  // The groups of counts differ from one another, so a summary that read another kind's columns
  // would show the wrong numbers.
  Item(1001, {{"CSAVAIL", 3.0},
              {"CSPROC", 1.0},
              {"TSREQ", 4.0},
              {"TSAVAIL", 2.0},
              {"TSPROC", 2.0},
              {"WASHREQ", 5.0},
              {"WASHAVAIL", 1.0},
              {"WASHPROC", 4.0},
              {"ASREQ", 6.0},
              {"ASAVAIL", 0.0},
              {"ASPROC", 6.0},
              {"DSREQ", 7.0},
              {"DSAVAIL", 7.0},
              {"DSPROC", 0.0},
              {"PIECESRB", 2.0}});
  // An empty optional means that the kind has no such count, which is not the same as a count of
  // 0: kinds 2 and 6 give zeros, the unknown kind 9 gives nothing.
  const struct {
    const char* kind;
    std::optional<double> required, available, processed;
  } cases[] = {
      {"1", 4, 3, 1}, {"3", 4, 2, 2}, {"7", 5, 1, 4}, {"5", 6, 0, 6},
      {"4", 7, 7, 0}, {"2", 0, 0, 0}, {"6", 0, 0, 0}, {"9", std::nullopt, std::nullopt, std::nullopt},
  };
  // For kind 1 the required count is the item's 4 pieces, beside CSAVAIL 3 and CSPROC 1. The
  // re-batched pieces and the client are the same whatever the kind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const ItemSummaryValues v = ItemSummaryOf(1001, c.kind);
    ASSERT_TRUE(v.found);
    EXPECT_EQ(v.required, c.required);
    EXPECT_EQ(v.available, c.available);
    EXPECT_EQ(v.processed, c.processed);
    EXPECT_EQ(v.rebatched, 2);
    EXPECT_EQ(v.client, "ACME GLASS");
  }
  ITEMSUMMARY shown(nullptr, 1001, "3");
  EXPECT_EQ(shown.windowTitle(), "Summary");
  EXPECT_EQ(shown.field("NREQUIRED")->text(), "4");
  EXPECT_EQ(shown.field("MORDER")->text(), "500");
  // Made on the heap because the window deletes itself when it closes; an object on the stack
  // would then be destroyed twice.
  auto* missing = new ITEMSUMMARY(nullptr, 4242, "1");
  // Turns null when the window is deleted, so the test can ask about it without touching freed
  // memory.
  QPointer<ITEMSUMMARY> watch(missing);
  // The message is out as soon as the window is constructed, before it is shown.
  EXPECT_EQ(sink_.shown, std::vector<std::string>{"DelRef Not Found"});
  missing->show();
  // Closing and deleting need the event loop, which qWait keeps running for these 20 milliseconds.
  QTest::qWait(20);
  EXPECT_TRUE(watch.isNull()) << "the summary of an item not found closes";
}

TEST_F(StationGrids, EachScannedSizeAddsARowToTheStockTakesList) {
  // The shared set-up does not create this table, as the other grid tests have no need of it.
  folder_.Create(STOCKSIZE::Description());
  {
    STOCK s;
    AddTo(s, {{"PRODUCTREF", 7.0}, {"PRODUCT", "Clear Float"}, {"THICK", 6.0}, {"TYPE", 1.0}});
    STOCKSIZE z;
    // The scanned code leads to this size, and its PRODUCTREF leads on to the product's name.
    AddTo(z, {{"ITEMCODE", 123.0}, {"PRODUCTREF", 7.0}, {"HEIGHT", 2440.0}, {"WIDTH", 1830.0}});
  }
  xbase::MemTable list({{"PRODUCTREF", 'N', 4, 0},
                        {"STOCK", 'C', 50, 0},
                        {"HEIGHT", 'N', 4, 0},
                        {"WIDTH", 'N', 4, 0},
                        {"QUANTITY", 'N', 6, 0},
                        {"ITEMCODE", 'N', 6, 0}});
  grid::GlassGrid target;
  // The window is given the grid, not the table, so the scanned rows reach the list through
  // whatever table the grid has in use.
  target.use(&list);
  PRODUCTIONITEMSTOCKUSAGE d(nullptr, &target, "Stock Take");
  d.show();
  EXPECT_EQ(d.windowTitle(), "Stock Size Usage");
  // isHidden asks about the widget itself and not about its parent, so it holds only for a control
  // that was hidden on its own.
  EXPECT_TRUE(d.VIEWBOX()->isHidden());
  EXPECT_TRUE(d.MLOCREF()->isHidden());
  // Works as a scanner does: the code is typed into the field and ended with Return. The quantity
  // has to be set before that, because Return completes the scan.
  auto scan = [&](const QString& code, const QString& qty) {
    d.MQTY()->setText(qty);
    d.MDELREF()->setFocus();
    QTest::keyClicks(d.MDELREF(), code);
    QTest::keyClick(d.MDELREF(), Qt::Key_Return);
  };
  scan("123", "3");
  EXPECT_EQ(d.MQTY()->text(), "1") << "each scan starts again from 1";
  scan("123", "1");
  // Code 0 adds no row and shows no message; the single message and the two rows below confirm
  // both.
  scan("0", "1");
  scan("999", "1");
  EXPECT_EQ(sink_.shown, std::vector<std::string>{"Item Code : 999 Not Found"});
  ASSERT_EQ(list.recCount(), 2u) << "the same code twice is two rows";
  ASSERT_TRUE(list.goTop());
  // Still 3 and not 4: the second scan of the same code did not add to the first row.
  EXPECT_EQ(list.fieldGet("QUANTITY").number(), 3);
  EXPECT_EQ(list.fieldGet("HEIGHT").number(), 2440);
  EXPECT_EQ(list.fieldGet("ITEMCODE").number(), 123);
  EXPECT_NE(runtime::AllTrim(list.fieldGet("STOCK").text()).find("Clear Float"), std::string::npos);
  // The grid lets go of the list while both still exist.
  target.use(nullptr);
}

}  // namespace production_browsers_test
}  // namespace didodevo::production
