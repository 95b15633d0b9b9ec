// The client's special price lists through the real windows, each over a
// view limited to the client by a selective relation from a client view,
// as the client window hands them: the client's rows only, the columns and
// colours, the type-ahead inside the client, the forms opened on the
// list's own view with a history line per save, the copy and the import,
// the transfers between the prices in force and the pending ones, and the
// Stock module's transfer of every client's pending prices.
#include "didodevo/pricing/windows/special_lists.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/special_price_copy.h"
#include "didodevo/pricing/windows/special_price_import_window.h"
#include "didodevo/pricing/windows/special_service_form.h"
#include "didodevo/pricing/windows/special_stock_form.h"
#include "didodevo/pricing/windows/add_commands.h"
#include "didodevo/pricing/windows/special_transfer_all.h"
#include "didodevo/app/menus.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/shell_window.h"
#include "peldll/app/palette.h"
#include "peldll/tables/impcsv.h"
#include "peldll/tables/report_server.h"
#include "peldll/tables/work_folder.h"
#include "platform/grid/grid_table_view.h"
#include "quillet/file_edits.h"
#include "platform/gui/commands.h"
#include "quillet/quillet_edit.h"
#include "peldll/tables/data_folder_recovery.h"
#include "tests/didodevo/pricing/pricing_fixture.h"
#include "tests/support/crash_points.h"
#include "tests/support/folder_change.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// A client view on one client and a page view limited to it, as the
// client window makes them.
struct Page {
  // The client is declared before the view, so it is destroyed after it: the view's selective
  // relation runs from this client view and must not outlive it. Both are held by pointer, so
  // returning a Page by value leaves the two objects where they are and the relation still holds.
  std::unique_ptr<didodevo::CLIENT> client;
  std::unique_ptr<peldll::TableObject> view;
};

// Walks the client view until it stands on clientRef, then builds the page view from it. The
// position is what limits the view, so the caller's client must stay on that row for as long as
// the page is meant to show that client.
Page MakePage(SpecialKind kind, bool pending, double clientRef) {
  Page p;
  p.client = std::make_unique<didodevo::CLIENT>();
  for (p.client->goTop(); !p.client->eof(); p.client->skip()) {
    if (p.client->fieldGet("CLIENTREF").number() == clientRef) break;
  }
  // An EXPECT, since ASSERT macros need a void function. A missing client is reported with its
  // number and the test goes on.
  EXPECT_FALSE(p.client->eof()) << "client " << clientRef;
  p.view = SpecialPageView(kind, pending, *p.client);
  EXPECT_NE(p.view, nullptr);
  return p;
}

// The rows of a table for a client (live rows), as "product:price" texts.
template <class Table>
std::vector<std::string> Rows(double client, const char* item, const char* price) {
  // A table object of its own, apart from the window's view, so the result is what the file holds
  // and the list's cursor does not move.
  Table t;
  std::vector<std::string> out;
  (void)t.setOrder(0);
  for (t.goTop(); !t.eof(); t.skip()) {
    // Deleted rows are tested for here, so the answer does not rest on the hidden-deleted setting
    // made by the fixture.
    if (t.deleted() || t.fieldGet("CLIENTREF").number() != client) continue;
    // NTrim drops the padding and unneeded decimals: product 2 at 12.0 gives "2:12", product 3 at
    // 13.25 gives "3:13.25".
    out.push_back(runtime::NTrim(t.fieldGet(item).number()) + ":" + runtime::NTrim(t.fieldGet(price).number()));
  }
  // Sorted so that tests can compare whole vectors whatever the storage order: client 7's rows are
  // stored as products 2 and 1 and come out as "1:11", "2:12". The order is that of text, which
  // equals product order here because the refs have one digit.
  std::sort(out.begin(), out.end());
  return out;
}

// Counts the client's lines whose description equals the text once its padding is trimmed. The
// count runs over the whole table, so a test that saves several times sees it add up.
int HistoryLines(double client, const std::string& text) {
  didodevo::HISTORY h;
  int n = 0;
  for (h.goTop(); !h.eof(); h.skip()) {
    if (h.fieldGet("CLIENTREF").number() == client && runtime::AllTrim(h.fieldGet("DESCRIPT").text()) == text) ++n;
  }
  return n;
}

// The model numbers its columns with the row selector at 0. Tests that need a data cell go through
// At; those that need the tick box or just the row index this model directly.
QAbstractItemModel* Model(peldll::BrowseData& w) { return w.Browser()->tableView()->model(); }

// A cell by grid column (0 the first), past the row selector.
QModelIndex At(peldll::BrowseData& w, int row, int column) { return Model(w)->index(row, column + 1); }
QString Cell(peldll::BrowseData& w, int row, int column) { return At(w, row, column).data().toString().trimmed(); }

// Shows a list at a page's size, so that its grid reads its rows.
void Shown(QWidget& w) {
  w.resize(1180, 320);
  ShowActive(w);
  // Lets the show and resize events be handled before a test reads the model or the current row.
  QApplication::processEvents();
}

// Seeds three clients with distinct roles. Client 7 has two stock prices and two service prices in
// force, stored out of name order with a row of client 8 between them, so a wrong filter or a
// wrong order shows. Client 8 has one of each, and client 9 has none, which makes it an empty
// source and a clean target for copies.
class SpecialLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // A process-wide setting, so TearDown puts it back to false for the tests that follow.
    xbase::SetDeletedHidden(true);
    const auto& f = data_.folder();
    f.Create(didodevo::STOCK::Description());
    f.Create(didodevo::SPECIALPRICE::Description());
    f.Create(didodevo::PRICEPEN::Description());
    f.Create(didodevo::SPECIALSERVICE::Description());
    f.Create(didodevo::CLISERVP::Description());
    f.Create(didodevo::CLIENT::Description());
    f.Create(didodevo::HISTORY::Description());
    {
      // Each seeding table lives in a block of its own, so it is gone before a test's windows open
      // the same file.
      didodevo::CLIENT c;
      AddRow(c, {{"CLIENTREF", 7.0}, {"SEARCHNAME", std::string("Acme Glass")}});
      AddRow(c, {{"CLIENTREF", 8.0}, {"SEARCHNAME", std::string("Bayside Glazing")}});
      AddRow(c, {{"CLIENTREF", 9.0}, {"SEARCHNAME", std::string("Coastal Windows")}});
    }
    {
      didodevo::STOCK s;
      AddRow(s, {{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("CLEAR FLOAT")}});
      AddRow(s, {{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("GREY FLOAT")}});
      AddRow(s, {{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("BRONZE FLOAT")}});
    }
    {
      didodevo::SPECIALPRICE p;
      AddRow(p, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 2.0}, {"PRODUCT", std::string("GREY FLOAT")}, {"SHEETS", 12.0}});
      AddRow(p, {{"CLIENTREF", 8.0}, {"PRODUCTREF", 3.0}, {"PRODUCT", std::string("BRONZE FLOAT")}, {"SHEETS", 30.0}});
      // The one stock row with a band label and a band price. The colour test tells it from GREY
      // FLOAT by the label, and the transfer test uses both fields to prove that a row is copied
      // whole.
      AddRow(p, {{"CLIENTREF", 7.0},
                 {"PRODUCTREF", 1.0},
                 {"PRODUCT", std::string("CLEAR FLOAT")},
                 {"SHEETS", 11.0},
                 {"LABEL1", std::string("Up To 2m")},
                 {"TOUGH1", 50.0}});
    }
    {
      didodevo::PRICEPEN p;
      // Client 7's pending product differs from its two in force, so a transfer that merged rows
      // instead of replacing them would leave three.
      AddRow(p, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 3.0}, {"PRODUCT", std::string("BRONZE FLOAT")}, {"SHEETS", 3.0}});
      AddRow(p, {{"CLIENTREF", 8.0}, {"PRODUCTREF", 1.0}, {"PRODUCT", std::string("CLEAR FLOAT")}, {"SHEETS", 81.0}});
    }
    // The mixed case of the names is deliberate test data: "edge polish" sorts after "Hole" as
    // stored but before it when upper-cased, which tells the two lists' orders apart.
    data_.AddService({{"SERVICEREF", 1.0}, {"TYPE", std::string("edge polish")}, {"PRICING", 3.0}});
    data_.AddService({{"SERVICEREF", 2.0}, {"TYPE", std::string("Arris")}, {"PRICING", 3.0}});
    data_.AddService({{"SERVICEREF", 3.0}, {"TYPE", std::string("Hole")}, {"PRICING", 1.0}});
    {
      didodevo::SPECIALSERVICE s;
      AddRow(s, {{"CLIENTREF", 7.0}, {"SERVICEREF", 1.0}, {"TYPE", std::string("edge polish")}, {"AN11", 4.0}});
      AddRow(s, {{"CLIENTREF", 8.0}, {"SERVICEREF", 2.0}, {"TYPE", std::string("Arris")}, {"AN11", 8.0}});
      AddRow(s, {{"CLIENTREF", 7.0},
                 {"SERVICEREF", 2.0},
                 {"TYPE", std::string("Arris")},
                 {"COMMENTS", std::string("Arris both sides")},
                 {"AN11", 2.0}});
    }
    {
      didodevo::CLISERVP s;
      AddRow(s, {{"CLIENTREF", 7.0}, {"SERVICEREF", 3.0}, {"TYPE", std::string("Hole")}, {"AN11", 6.0}});
      AddRow(s, {{"CLIENTREF", 7.0}, {"SERVICEREF", 1.0}, {"TYPE", std::string("edge polish")}, {"AN11", 5.0}});
    }
  }
  void TearDown() override { xbase::SetDeletedHidden(false); }

  PricingFolder data_;
  // Stands in for the message boxes: it records the texts and questions and replies to a question
  // with its answer member, which a test sets to false to decline.
  windows_testing::RecordingSink sink_;
};

TEST_F(SpecialLists, TheStockListShowsTheClientsRowsWithItsColumnsAndColours) {
  Page page = MakePage(SpecialKind::kStock, false, 7);
  SPECIALSTOCK w(nullptr, *page.view, *page.client);
  Shown(w);
  const QStringList captions = {"Stock",    "Ref",     "Cases", "Blocks",  "Sheets",   "Sqs Cts",
                                "Blks Cts", "Label 1", "$",     "Label 2", "$",        "Label 3",
                                "$",        "Label 4", "$",     "IGU Ann", "IGU Tough"};
  // An ASSERT, because the loop below asks for a column per caption and must not run past the open
  // ones.
  ASSERT_EQ(w.Browser()->openColumnCount(), captions.size());
  // getOpenColumn counts from 1 while the captions count from 0, hence i + 1.
  for (int i = 0; i < captions.size(); ++i) EXPECT_EQ(w.Browser()->getOpenColumn(i + 1)->caption(), captions[i]);
  ASSERT_EQ(Model(w)->rowCount(), 2) << "client 7's rows only";
  EXPECT_EQ(Cell(w, 0, 0), "CLEAR FLOAT") << "by product";
  EXPECT_EQ(Cell(w, 1, 0), "GREY FLOAT");
  // The expected colour is worked out through the same palette call rather than written as RGB, so
  // the test follows the palette.
  const QColor highlight = peldll::G4ToColor(44);
  EXPECT_EQ(At(w, 0, 0).data(Qt::ForegroundRole).value<QColor>(), highlight) << "a band label";
  // GREY FLOAT has no band label, so it must not take the highlight: the colour depends on the row
  // and not on the list.
  EXPECT_NE(At(w, 1, 0).data(Qt::ForegroundRole).value<QColor>(), highlight);
  // The last entry is the list's own menu group. It is what differs between the list in force and
  // the pending one, and the shell test further down shows its effect on the menu lines.
  EXPECT_EQ(w.aMenu(), (std::vector<int>{4, 2, 1, kSpecialStockGroup}));
  EXPECT_EQ(w.windowTitle(), "Special Prices - Stock");

  Page pending = MakePage(SpecialKind::kStock, true, 7);
  SPECIALSTOCKPEND p(nullptr, *pending.view, *pending.client);
  // Checked before the list is shown: the menu groups are in place once the constructor has run.
  EXPECT_EQ(p.aMenu(), (std::vector<int>{4, 2, 1, kPendingStockGroup}));
  Shown(p);
  ASSERT_EQ(Model(p)->rowCount(), 1);
  EXPECT_EQ(Cell(p, 0, 0), "BRONZE FLOAT");
}

TEST_F(SpecialLists, ThePageViewFollowsTheClientView) {
  Page page = MakePage(SpecialKind::kStock, false, 7);
  // Starts again from goTop at each call, so each reading is taken under the client view's
  // position at that moment.
  auto products = [&] {
    std::vector<double> out;
    for (page.view->goTop(); !page.view->eof(); page.view->skip())
      out.push_back(page.view->fieldGet("PRODUCTREF").number());
    return out;
  };
  EXPECT_EQ(products(), (std::vector<double>{1, 2})) << "client 7's rows by product text";
  // Just the client view is moved and the page view is not told. Its next goTop must pick up the
  // new client by itself, which gives client 8's single product 3.
  ASSERT_TRUE(page.client->skip());  // client 8
  EXPECT_EQ(products(), (std::vector<double>{3}));
}

TEST_F(SpecialLists, TypingFindsAProductAmongThisClientsRowsOnly) {
  Page page = MakePage(SpecialKind::kStock, false, 7);
  SPECIALSTOCK w(nullptr, *page.view, *page.client);
  Shown(w);
  ASSERT_TRUE(w.Browser()->KeyChar("G"));
  EXPECT_EQ(runtime::AllTrim(page.view->fieldGet("PRODUCT").text()), "GREY FLOAT");
  EXPECT_EQ(page.view->fieldGet("CLIENTREF").number(), 7);
  w.SETKEYBASE();
  // Client 8 has BRONZE FLOAT; this client does not.
  ASSERT_TRUE(w.Browser()->KeyChar("B"));
  // Both outcomes of a failed search pass: at the end of the view there is no row to read, so 7 is
  // put in its place, and otherwise the row reached must be client 7's. Landing on client 8's
  // BRONZE FLOAT would fail.
  EXPECT_EQ(page.view->eof() ? 7 : page.view->fieldGet("CLIENTREF").number(), 7) << "never another client's row";
}

TEST_F(SpecialLists, TheStockFormsWorkOnTheListsViewAndEachSaveAddsAHistoryLine) {
  {
    Page page = MakePage(SpecialKind::kStock, false, 7);
    SPECIALSTOCK w(nullptr, *page.view, *page.client);
    Shown(w);
    w.ADDRECORD();
    SPECIALSTOCKFORM* form = w.lastForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->MCLIENTREF->text(), "Acme Glass");
    // The combo holds the product ref as each item's data, so the product is picked by ref and not
    // by its place in the list. A ref that is not offered gives index -1, which clears the choice.
    form->MPRODUCTREF->setCurrentIndex(form->MPRODUCTREF->findData(3.0));
    TypeInto(form->MSHEETS, "13.25");
    QTest::mouseClick(form->saveButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(7, "PRODUCTREF", "SHEETS"),
              (std::vector<std::string>{"1:11", "2:12", "3:13.25"}));
    EXPECT_EQ(HistoryLines(7, kStockHistoryText), 1);
    EXPECT_EQ(Model(w)->rowCount(), 3) << "the list shows the new row";
    // The list and the form share this view, so the add has to leave it on the new row for the
    // next command to work on that row.
    EXPECT_EQ(page.view->fieldGet("PRODUCTREF").number(), 3) << "and stands on it";
    // The view opens on the current row: the grid's second row.
    w.Browser()->tableView()->setCurrentIndex(Model(w)->index(1, 0));
    QApplication::processEvents();
    // Read before the form opens and used as the failure message, to name the row the grid had
    // chosen.
    const std::string shown = runtime::AllTrim(page.view->fieldGet("PRODUCT").text());
    w.VIEWFORM();
    form = w.lastForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->MPRODUCTREF->currentData().toDouble(), page.view->fieldGet("PRODUCTREF").number()) << shown;
    TypeInto(form->MCASES, "2");
    QTest::mouseClick(form->saveButton, Qt::LeftButton);
    QApplication::processEvents();
    // Altering a row counts as well as adding one: the second save takes the count from 1 to 2.
    EXPECT_EQ(HistoryLines(7, kStockHistoryText), 2);
  }
  // On the pending page the form writes the pending rows.
  Page pending = MakePage(SpecialKind::kStock, true, 7);
  SPECIALSTOCKPEND p(nullptr, *pending.view, *pending.client);
  // The list has not been shown at this point: adding a record does not need the grid to have read
  // its rows.
  p.ADDRECORD();
  ASSERT_NE(p.lastForm(), nullptr);
  p.lastForm()->MPRODUCTREF->setCurrentIndex(p.lastForm()->MPRODUCTREF->findData(1.0));
  TypeInto(p.lastForm()->MSHEETS, "9");
  QTest::mouseClick(p.lastForm()->saveButton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Rows<didodevo::PRICEPEN>(7, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"1:9", "3:3"}));
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(7, "PRODUCTREF", "SHEETS").size(), 3u) << "the prices in force stay";
  // The pending form writes the same history text as the one in force, so this save is the third
  // with it for client 7.
  EXPECT_EQ(HistoryLines(7, kStockHistoryText), 3);
}

TEST_F(SpecialLists, AFormWritesTheRowItWasOpenedOnWhereverTheListHasMovedSince) {
  Page page = MakePage(SpecialKind::kStock, false, 7);
  SPECIALSTOCK w(nullptr, *page.view, *page.client);
  Shown(w);
  w.Browser()->tableView()->setCurrentIndex(At(w, 0, 0));  // CLEAR FLOAT
  QApplication::processEvents();
  w.VIEWFORM();
  SPECIALSTOCKFORM* form = w.lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->MPRODUCTREF->currentData().toDouble(), 1);
  // Moves the shared view off the form's row while the form is still open.
  w.Browser()->tableView()->setCurrentIndex(At(w, 1, 0));  // the user moves on to GREY FLOAT
  QApplication::processEvents();
  // Makes sure the view really left the form's row, since otherwise the save below would prove
  // nothing.
  ASSERT_EQ(page.view->fieldGet("PRODUCTREF").number(), 2);
  TypeInto(form->MSHEETS, "19");
  QTest::mouseClick(form->saveButton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.boxes.empty() ? "" : sink_.boxes[0].text);
  // A save to the view's present row would have given "1:11" and "2:19". The form must keep hold
  // of the row it was opened on.
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(7, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"1:19", "2:12"}));

  Page services = MakePage(SpecialKind::kService, false, 7);
  SPECIALSERVICELIST s(nullptr, *services.view, *services.client);
  Shown(s);
  s.Browser()->tableView()->setCurrentIndex(At(s, 0, 0));  // Arris
  QApplication::processEvents();
  s.VIEWFORM();
  ASSERT_NE(s.lastForm(), nullptr);
  s.Browser()->tableView()->setCurrentIndex(At(s, 1, 0));  // edge polish
  QApplication::processEvents();
  // MAN[0] is the edit behind AN11. Arris is service 2, so its price goes from 2 to 3 while edge
  // polish, where the list now stands, keeps 4.
  TypeInto(s.lastForm()->MAN[0], "3");
  QTest::mouseClick(s.lastForm()->saveButton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Rows<didodevo::SPECIALSERVICE>(7, "SERVICEREF", "AN11"), (std::vector<std::string>{"1:4", "2:3"}));
  EXPECT_EQ(HistoryLines(7, kServiceHistoryText), 1);
}

TEST_F(SpecialLists, TheListsDeleteTheRowsTheUserTicks) {
  Page page = MakePage(SpecialKind::kStock, false, 7);
  SPECIALSTOCK w(nullptr, *page.view, *page.client);
  Shown(w);
  // Column 0 of the model itself is the row selector, which takes the tick. At would add one and
  // reach the Stock column instead.
  ASSERT_TRUE(Model(w)->setData(Model(w)->index(0, 0), Qt::Checked, Qt::CheckStateRole));  // CLEAR FLOAT
  w.DeleteRecord();
  // The deletion asks once. The sink's answer is not set in this test, so its default applies, and
  // the row going below shows that this is a yes.
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(7, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"2:12"}));
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(8, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"3:30"}));
  EXPECT_EQ(Model(w)->rowCount(), 1);
}

TEST_F(SpecialLists, ARefusedSaveAddsNoHistoryLine) {
  Page page = MakePage(SpecialKind::kStock, false, 7);
  SPECIALSTOCK w(nullptr, *page.view, *page.client);
  w.ADDRECORD();
  ASSERT_NE(w.lastForm(), nullptr);
  // Client 7 already has a price for product 2, so this add breaks the rule of one row per client
  // and product.
  w.lastForm()->MPRODUCTREF->setCurrentIndex(w.lastForm()->MPRODUCTREF->findData(2.0));
  QTest::mouseClick(w.lastForm()->saveButton, Qt::LeftButton);
  EXPECT_TRUE(sink_.saw("Duplicate Stock Item Not Permitted"));
  EXPECT_EQ(HistoryLines(7, kStockHistoryText), 0);
  // The refused save leaves the form open, so it is closed here while the list and its view still
  // exist.
  w.lastForm()->close();
}

// A price form's save and the client's history line that tells of it are
// one change: with any write refused, or killed at any write and the folder
// opened again, the row is saved with its line or neither is, and a refused
// write is told with the form left open, never as saved.
TEST_F(SpecialLists, ASaveRefusedOrKilledAtAnyWriteKeepsItsHistoryLineWithItsRow) {
  // Called without an argument, this gives the current data folder, which the snapshot, the
  // refusals and the kills below all work on.
  const std::string data = pel3dll::SetDataPath();
  // One change to put through the refusals and kills: how to make it, how to tell from the files
  // that it was made, and the history text that must go with it.
  struct Case {
    const char* name;
    std::function<bool()> save;  // through the list's command and the form's Save button
    std::function<bool()> made;
    const char* line;
  };
  // Builds its page and list afresh at each call and drops them on return, because the save is run
  // many times over a folder that is put back in between. A table kept open from an earlier try
  // would not match the files.
  const auto stock = [](bool adding, double product, const char* sheets) {
    Page page = MakePage(SpecialKind::kStock, false, 7);
    SPECIALSTOCK w(nullptr, *page.view, *page.client);
    Shown(w);
    if (adding) {
      w.ADDRECORD();
    } else {
      // The product argument is not used on this path: the first row by product text is CLEAR
      // FLOAT, product 1, which is what the altered case checks.
      w.Browser()->tableView()->setCurrentIndex(At(w, 0, 0));  // CLEAR FLOAT
      QApplication::processEvents();
      w.VIEWFORM();
    }
    SPECIALSTOCKFORM* form = w.lastForm();
    // The lambda returns a bool, so it cannot hold an ASSERT. A form that did not open counts as a
    // save not made.
    if (form == nullptr) return false;
    if (adding) form->MPRODUCTREF->setCurrentIndex(form->MPRODUCTREF->findData(product));
    TypeInto(form->MSHEETS, sheets);
    // Calls the button's method directly, since the harness needs the result that a mouse click
    // would not return.
    return form->SAVEBUTTON();
  };
  const auto service = [] {
    Page page = MakePage(SpecialKind::kService, false, 7);
    SPECIALSERVICELIST w(nullptr, *page.view, *page.client);
    Shown(w);
    w.ADDRECORD();
    SPECIALSERVICEFORM* form = w.lastForm();
    if (form == nullptr) return false;
    form->MSERVICEREF->setCurrentIndex(form->MSERVICEREF->findData(3.0));
    // Setting the index in code is not a user's pick, so the pick's handler is called by hand
    // before saving.
    form->LISTBOXSELECT(form->MSERVICEREF->currentIndex());
    return form->SAVEBUTTON();
  };
  // Client 7 starts with two rows in each table, so an add is made once there are three. For the
  // alteration product 1 sorts first, and its text turns from "1:11" into "1:19".
  const Case cases[] = {
      {"a stock price added", [&] { return stock(true, 3, "13.25"); },
       [] { return Rows<didodevo::SPECIALPRICE>(7, "PRODUCTREF", "SHEETS").size() == 3; }, kStockHistoryText},
      {"a stock price altered", [&] { return stock(false, 1, "19"); },
       [] { return Rows<didodevo::SPECIALPRICE>(7, "PRODUCTREF", "SHEETS").front() == "1:19"; }, kStockHistoryText},
      {"a service price added", service,
       [] { return Rows<didodevo::SPECIALSERVICE>(7, "SERVICEREF", "AN11").size() == 3; }, kServiceHistoryText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before each case and restored at its end. Otherwise the first case's history line
    // would still be there in the second, which uses the same text, and its check would count 2
    // where it expects 1.
    const glass_testing::FolderSnapshot fresh(data);
    // Ties the two files together in either state: a row made needs exactly one line, a row not
    // made needs none.
    const auto check = [&] { EXPECT_EQ(HistoryLines(7, c.line), c.made() ? 1 : 0) << "the line with its row"; };
    // One description of the change serves two runs: r for the refused writes and t for the kills,
    // to which the recovery and the made test are added below.
    auto [r, t] = glass_testing::FolderChange(data, c.save, check, [&] { return sink_.texts(); });
    const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
    // Guards against an empty run: with no write refused the checks would pass without having
    // tested anything.
    EXPECT_GT(refused.refused, 0);
    EXPECT_FALSE(c.made()) << "the folder put back between tries";
    t.recover = [&](int) {
      // Recovery must complete what the killed save left behind, with nothing kept back, before
      // the row and its line are compared.
      EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty());
      // The killed workstation's locks can be let go a moment after its end
      // is seen: the next try begins once every table can be held again,
      // as the user's Save does when tried again.
      for (const auto& e : std::filesystem::directory_iterator(data)) {
        if (runtime::Lower(e.path().extension().string()) != ".dbf") continue;
        xbase::Table table;
        if (!table.open(e.path().string()).ok()) continue;
        // Waits up to 200 times 10 ms, about two seconds a table. Running out of tries is not a
        // failure here: a lock still held would show in the next save.
        for (int tries = 0; tries < 200 && !table.lockFile(); ++tries)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        (void)table.unlock();
      }
    };
    // The harness passes a text that is not needed, as the answer is read from the tables.
    t.made = [&](const std::string&) { return c.made(); };
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    // More than two kill points are required, so that the kills also fall between the writes of
    // the row and those of its history line.
    EXPECT_GT(run.killed, 2);
    EXPECT_TRUE(run.wholeEachTime()) << "before, or saved with its line: nothing between";
    // The kill run ends with a try that is let through, so the change is in the folder now and has
    // to have its line.
    EXPECT_TRUE(c.made());
    check();
    fresh.restore();
  }
}

// The copy works on a table of its own: the client's list (its window)
// closed while the copy is open, Copy still copies the client's prices.
TEST_F(SpecialLists, TheCopyCopiesAfterItsListClosed) {
  // A QPointer turns null if its widget is destroyed, so it can tell whether the copy went down
  // with the list. A plain pointer could not.
  QPointer<CLIENTSPECIALPRICECOPY> copy;
  {
    Page page = MakePage(SpecialKind::kStock, false, 7);
    SPECIALSTOCK w(nullptr, *page.view, *page.client);
    Shown(w);
    w.SPECIALPRICECOPY();
    copy = qobject_cast<CLIENTSPECIALPRICECOPY*>(w.lastWindow());
  }
  ASSERT_FALSE(copy.isNull()) << "the copy outlives the list";
  copy->CLIENTBOX->findItems("Coastal Windows", Qt::MatchExactly).front()->setSelected(true);
  ASSERT_TRUE(copy->COPY());
  QApplication::processEvents();
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(9, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"1:11", "2:12"}));
  // The list that opened the copy is gone, so the test deletes it.
  delete copy.data();
}

TEST_F(SpecialLists, TheStockCopyAndImportOpenForThisClient) {
  Page page = MakePage(SpecialKind::kStock, false, 7);
  SPECIALSTOCK w(nullptr, *page.view, *page.client);
  Shown(w);
  w.SPECIALPRICECOPY();
  auto* copy = qobject_cast<CLIENTSPECIALPRICECOPY*>(w.lastWindow());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->SOURCECLIENT->text(), "Source Client: Acme Glass");
  // Three clients are seeded, and leaving out the source gives two.
  ASSERT_EQ(copy->CLIENTBOX->count(), 2) << "the source is not offered";
  copy->CLIENTBOX->findItems("Coastal Windows", Qt::MatchExactly).front()->setSelected(true);
  ASSERT_TRUE(copy->COPY());
  QApplication::processEvents();
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(9, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"1:11", "2:12"}));
  // The copy wrote rows of client 9 to the same table, and reading it again must not bring them
  // into client 7's list.
  w.Browser()->refresh();
  EXPECT_EQ(Model(w)->rowCount(), 2) << "the list still shows its own client";

  // The import writes this client's rows of the file, and the list shows them.
  const std::string root = data_.folder().path();
  // The sub-folder names are joined straight on to the root, which therefore has to end in a
  // separator.
  for (const char* sub : {"rep", "work"}) std::filesystem::create_directories(root + sub);
  pel3dll::SetRepPath(root + "rep/");
  peldll::SetWorkFolder(root + "work/");
  // The import's work table is made from this template, so it has to be in the work folder before
  // the import window is opened.
  ASSERT_TRUE(peldll::MakeTemplate(peldll::impcsv::Description(), root + "work/").ok());
  {
    // The block closes the stream, so the text is on disk before the import reads it.
    std::ofstream csv(root + "prices.csv");
    // Two lines for the same product and different clients. The Sqs column goes to SHEETS, so
    // client 7 gains "3:14" while client 8 must keep 30 and not take 99.
    csv << "Client,Product,Sqs\r\n7,3,14\r\n8,3,99\r\n";
  }
  w.SPECIALPRICEIMPORT();
  auto* import = qobject_cast<SPECIALSTOCKCSVIMPORT*>(w.lastWindow());
  ASSERT_NE(import, nullptr);
  import->mFile->setText(QString::fromStdString(root + "prices.csv"));
  // Load comes before Save: the first click reads the file named above and the second writes the
  // rows that were read.
  QTest::mouseClick(import->loadButton, Qt::LeftButton);
  QTest::mouseClick(import->saveButton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(7, "PRODUCTREF", "SHEETS"),
            (std::vector<std::string>{"1:11", "2:12", "3:14"}));
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(8, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"3:30"}))
      << "another client's line is not this list's";
  EXPECT_EQ(Model(w)->rowCount(), 3) << "the list shows the imported row";
}

TEST_F(SpecialLists, ThePendingListsOfferNeitherCopyNorImportNorTheTransferToPending) {
  Page pending = MakePage(SpecialKind::kStock, true, 7);
  SPECIALSTOCKPEND p(nullptr, *pending.view, *pending.client);
  // The commands can still be called on a pending list, so each has to do nothing by itself: no
  // window, no question and no change to the rows.
  p.SPECIALPRICECOPY();
  p.SPECIALPRICEIMPORT();
  p.SPECIALPRICETRANSFERPENDING();
  EXPECT_EQ(p.lastWindow(), nullptr);
  Page services = MakePage(SpecialKind::kService, true, 7);
  SPECIALSERVICEPEND s(nullptr, *services.view, *services.client);
  s.SPECIALPRICECOPY();
  s.SPECIALPRICETRANSFERPENDING();
  EXPECT_EQ(s.lastWindow(), nullptr);
  EXPECT_TRUE(sink_.questions.empty());
  EXPECT_EQ(Rows<didodevo::PRICEPEN>(7, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"3:3"}));
}

TEST_F(SpecialLists, TheStockTransfersAskReplaceTheClientsRowsAndRefuseAnEmptySource) {
  Page page = MakePage(SpecialKind::kStock, false, 7);
  SPECIALSTOCK w(nullptr, *page.view, *page.client);
  Shown(w);
  sink_.answer = false;
  w.SPECIALPRICETRANSFERPENDING();
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].caption, "Transfer Prices");
  // The counts come from the tables: two prices in force against one pending. The singular "1
  // price" is part of what is checked.
  EXPECT_EQ(sink_.questions[0].text,
            "Transfer Special Stock Prices To Pending: 2 prices will replace the client's 1 price.");
  EXPECT_EQ(Rows<didodevo::PRICEPEN>(7, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"3:3"})) << "declined";
  sink_.answer = true;
  w.SPECIALPRICETRANSFERPENDING();
  // The earlier pending "3:3" is gone, so the client's rows are replaced and not merged.
  EXPECT_EQ(Rows<didodevo::PRICEPEN>(7, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"1:11", "2:12"}));
  EXPECT_EQ(Rows<didodevo::PRICEPEN>(8, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"1:81"}))
      << "other clients' pending rows stay";
  {
    didodevo::PRICEPEN p;  // copied whole: the band label too
    for (p.goTop(); !p.eof(); p.skip()) {
      if (!p.deleted() && p.fieldGet("CLIENTREF").number() == 7 && p.fieldGet("PRODUCTREF").number() == 1) {
        EXPECT_EQ(runtime::AllTrim(p.fieldGet("LABEL1").text()), "Up To 2m");
        EXPECT_EQ(p.fieldGet("TOUGH1").number(), 50);
      }
    }
  }
  // Back from pending: client 9 has none, so is told and keeps its prices.
  {
    Page none = MakePage(SpecialKind::kStock, true, 9);
    SPECIALSTOCKPEND p(nullptr, *none.view, *none.client);
    // Cleared so that the check below sees just this transfer: an empty source must be told before
    // any question is asked.
    sink_.questions.clear();
    p.SPECIALPRICETRANSFER();
    EXPECT_TRUE(sink_.questions.empty());
    EXPECT_TRUE(sink_.saw("This Client Has No Pending Prices - Nothing Transferred"));
  }
  Page pending = MakePage(SpecialKind::kStock, true, 8);
  SPECIALSTOCKPEND p(nullptr, *pending.view, *pending.client);
  p.SPECIALPRICETRANSFER();
  EXPECT_EQ(sink_.questions.back().text,
            "Transfer Pending Prices To Special Stock: 1 price will replace the client's 1 price.");
  // Client 8's "3:30" gives way to its pending "1:81", while client 7's prices, checked next, stay
  // as they were.
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(8, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"1:81"}));
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(7, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"1:11", "2:12"}));
  w.Browser()->refresh();
  EXPECT_EQ(Model(w)->rowCount(), 2);
}

TEST_F(SpecialLists, TheServiceListsShowTheClientsServicesByName) {
  Page page = MakePage(SpecialKind::kService, false, 7);
  SPECIALSERVICELIST w(nullptr, *page.view, *page.client);
  Shown(w);
  ASSERT_EQ(w.Browser()->openColumnCount(), 3);
  EXPECT_EQ(w.Browser()->getOpenColumn(1)->caption(), "Type");
  EXPECT_EQ(w.Browser()->getOpenColumn(2)->caption(), "Comments");
  EXPECT_EQ(w.Browser()->getOpenColumn(3)->caption(), "Comment2");
  ASSERT_EQ(Model(w)->rowCount(), 2);
  EXPECT_EQ(Cell(w, 0, 0), "Arris");
  EXPECT_EQ(Cell(w, 0, 1), "Arris both sides");
  EXPECT_EQ(Cell(w, 1, 0), "edge polish") << "the name upper-cased in the key";
  EXPECT_EQ(w.aMenu(), (std::vector<int>{4, 2, 1, kSpecialServiceGroup}));

  Page pending = MakePage(SpecialKind::kService, true, 7);
  SPECIALSERVICEPEND p(nullptr, *pending.view, *pending.client);
  EXPECT_EQ(p.aMenu(), (std::vector<int>{4, 2, 1, kPendingServiceGroup}));
  Shown(p);
  ASSERT_EQ(Model(p)->rowCount(), 2);
  // An upper-cased key would put "EDGE POLISH" before "HOLE". As stored, the capital H sorts
  // before the small e, so Hole comes first.
  EXPECT_EQ(Cell(p, 0, 0), "Hole") << "the name as stored";
  EXPECT_EQ(Cell(p, 1, 0), "edge polish");
}

TEST_F(SpecialLists, TheServiceFormsCopyAndTransfersRunFromTheLists) {
  Page page = MakePage(SpecialKind::kService, false, 7);
  SPECIALSERVICELIST w(nullptr, *page.view, *page.client);
  Shown(w);
  w.ADDRECORD();
  SPECIALSERVICEFORM* form = w.lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->MCLIENTREF->text(), "Acme Glass");
  form->MSERVICEREF->setCurrentIndex(form->MSERVICEREF->findData(3.0));
  form->LISTBOXSELECT(form->MSERVICEREF->currentIndex());
  QTest::mouseClick(form->saveButton, Qt::LeftButton);
  QApplication::processEvents();
  // No price was typed in the form, and the new row's AN11 is stored as -1 and not 0. The transfer
  // further down has to carry that -1 over unchanged.
  EXPECT_EQ(Rows<didodevo::SPECIALSERVICE>(7, "SERVICEREF", "AN11"), (std::vector<std::string>{"1:4", "2:2", "3:-1"}));
  EXPECT_EQ(HistoryLines(7, kServiceHistoryText), 1);
  EXPECT_EQ(Model(w)->rowCount(), 3);

  w.SPECIALPRICECOPY();
  auto* copy = qobject_cast<CLIENTSPECIALSERVICECOPY*>(w.lastWindow());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->windowTitle(), "Client Special Service Copy");
  copy->close();

  w.SPECIALPRICETRANSFERPENDING();
  ASSERT_FALSE(sink_.questions.empty());
  // Three in force now, counting the one just added, against the two pending rows seeded for
  // client 7.
  EXPECT_EQ(sink_.questions.back().text,
            "Transfer Special Service Prices To Pending: 3 prices will replace the client's 2 prices.");
  EXPECT_EQ(Rows<didodevo::CLISERVP>(7, "SERVICEREF", "AN11"), (std::vector<std::string>{"1:4", "2:2", "3:-1"}));

  Page pending = MakePage(SpecialKind::kService, true, 8);
  SPECIALSERVICEPEND p(nullptr, *pending.view, *pending.client);
  p.SPECIALPRICETRANSFER();
  EXPECT_TRUE(sink_.saw("This Client Has No Pending Prices - Nothing Transferred"));
  EXPECT_EQ(Rows<didodevo::SPECIALSERVICE>(8, "SERVICEREF", "AN11"), (std::vector<std::string>{"2:8"}))
      << "an empty source clears nothing";
  Page seven = MakePage(SpecialKind::kService, true, 7);
  SPECIALSERVICEPEND back(nullptr, *seven.view, *seven.client);
  back.SPECIALPRICETRANSFER();
  // The pending count is 3 because the transfer above put three rows there: a transfer copies its
  // source and leaves it in place.
  EXPECT_EQ(sink_.questions.back().text,
            "Transfer Pending Service Prices To Special Services: 3 prices will replace the client's 3 prices.");
}

TEST_F(SpecialLists, EveryClientsPendingPricesGoInForceOnlyWithTheStockRightAndAfterTheQuestion) {
  {
    peldll::CorvanAppBase app;
    // With no rights at all the refusal must come first, before a question is put. The app goes at
    // the end of the block, and the calls after it get as far as the question.
    app.nSecurity = 0;
    const AllTransferAnswer refused = TransferAllPendingPrices(SpecialKind::kStock, nullptr);
    EXPECT_FALSE(refused.done);
    EXPECT_TRUE(sink_.saw("You Do Not Have Access To The Stock Module"));
    EXPECT_TRUE(sink_.questions.empty());
  }
  sink_.answer = false;
  EXPECT_FALSE(TransferAllPendingPrices(SpecialKind::kStock, nullptr).done);
  ASSERT_EQ(sink_.questions.size(), 1u);
  // Pending: one row each for clients 7 and 8. In force: two rows for client 7 and one for client
  // 8, which makes the 3 to be replaced.
  EXPECT_EQ(sink_.questions[0].text,
            "Transfer Pending Stock Prices To Special Stock: 2 pending prices of 2 clients will replace their 3 "
            "prices in force.");
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(7, "PRODUCTREF", "SHEETS").size(), 2u) << "declined";
  sink_.answer = true;
  const AllTransferAnswer a = TransferAllPendingPrices(SpecialKind::kStock, nullptr);
  EXPECT_TRUE(a.done);
  EXPECT_EQ(a.told, "2 prices of 2 clients transferred, 3 prices replaced.");
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(7, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"3:3"}));
  EXPECT_EQ(Rows<didodevo::SPECIALPRICE>(8, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"1:81"}));
  // The pending rows stay after they went in force, so running the transfer again would find them
  // again.
  EXPECT_EQ(Rows<didodevo::PRICEPEN>(7, "PRODUCTREF", "SHEETS"), (std::vector<std::string>{"3:3"})) << "unchanged";

  // Services: client 8 has no pending rows and keeps its prices.
  const AllTransferAnswer s = TransferAllPendingPrices(SpecialKind::kService, nullptr);
  EXPECT_TRUE(s.done);
  // Client 7's "1:4" and "2:2" are replaced by its pending rows; Arris has no pending price and so
  // goes. A client is cleared just when it has pending rows of its own, which is why client 8
  // keeps "2:8".
  EXPECT_EQ(Rows<didodevo::SPECIALSERVICE>(7, "SERVICEREF", "AN11"), (std::vector<std::string>{"1:5", "3:6"}));
  EXPECT_EQ(Rows<didodevo::SPECIALSERVICE>(8, "SERVICEREF", "AN11"), (std::vector<std::string>{"2:8"}));

  // An empty pending table changes nothing.
  {
    didodevo::CLISERVP p;
    // zap empties the whole table, so the file is locked around it.
    ASSERT_TRUE(p.table().lockFile());
    ASSERT_TRUE(p.table().zap().ok());
    ASSERT_TRUE(p.table().unlock());
  }
  // Emptied first, so that the last check on questions concerns this call and not the two
  // transfers before it.
  sink_.questions.clear();
  EXPECT_FALSE(TransferAllPendingPrices(SpecialKind::kService, nullptr).done);
  EXPECT_TRUE(sink_.saw("There Are No Pending Prices - Nothing Transferred"));
  EXPECT_TRUE(sink_.questions.empty());
  EXPECT_EQ(Rows<didodevo::SPECIALSERVICE>(7, "SERVICEREF", "AN11").size(), 2u);

  gui::Commands commands;
  AddCommands(commands);
  // The two transfers are reached from the menu by these names, so a changed name would leave a
  // menu line with nothing behind it.
  EXPECT_TRUE(commands.command("URSPSTOCKTRANSFER"));
  EXPECT_TRUE(commands.command("URSPSERVICETRANSFER"));
}

// The menu's action texts of a context menu, its sub-menus' included.
QStringList Actions(QMenu* menu) {
  QStringList out;
  if (!menu) return out;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      out += Actions(a->menu());
    } else if (!a->isSeparator()) {
      out += a->text();
    }
  }
  return out;
}

TEST_F(SpecialLists, InTheShellTheSpecialPricesLinesFollowThePageAndReachIt) {
  peldll::CorvanAppBase app;
  Page stock = MakePage(SpecialKind::kStock, false, 7);
  Page pending = MakePage(SpecialKind::kStock, true, 7);
  auto shell = std::make_unique<peldll::PelShellWindow>();
  shell->resize(1200, 800);
  app.oGWin = shell.get();
  auto bar = std::make_shared<peldll::CorvanMenu>();
  bar->AddSubMenu(didodevo::GLASSCLIENTMENU({}, false, true, false, false), "Clients", true);
  shell->SetShellMenu(bar);
  shell->show();
  // A local sink, so the question below is looked for in sink and not in the fixture's sink_.
  windows_testing::RecordingSink sink;  // after the shell, which installs the real boxes
  // Looks the line up by its caption, so the test depends on the menu's wording and not on its
  // ids.
  auto enabled = [&](const char* caption) { return bar->IsItemEnabled(bar->GetIDByName(caption)); };
  auto activate = [&](QWidget* w) {
    shell->addChildWindow(w);
    // addChildWindow wraps the list in a sub-window, which is then its parent. The menu lines
    // follow the active sub-window, so it is made active and the events are run before any line is
    // checked.
    shell->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QApplication::processEvents();
  };

  auto* live = new SPECIALSTOCK(shell.get(), *stock.view, *stock.client);
  activate(live);
  for (const char* caption : {"Copy Stock Prices To Another Client", "Transfer Stock Prices To Pending",
                              "Bulk Update Special Stock Prices", "Import Special Prices From CSV File"}) {
    EXPECT_TRUE(enabled(caption)) << caption;
  }
  for (const char* caption : {"Transfer Stock Pending To Special Prices", "Copy Service Prices To Another Client"}) {
    EXPECT_FALSE(enabled(caption)) << caption;
  }
  // The grid's context menu is built apart from the menu bar, so it is checked too: it must offer
  // the same lines for this page and leave out those that do not apply.
  const QStringList offered = Actions(live->Browser()->contextMenu(grid::ContextPlace::kData));
  EXPECT_TRUE(offered.contains("Import Special Prices From CSV File")) << offered.join("|").toStdString();
  EXPECT_FALSE(offered.contains("Transfer Stock Pending To Special Prices"));
  // The menu line reaches the page.
  sink.answer = false;
  // kWindow says that the active page answered the command and not the shell. The question is
  // declined, so the caption proves the call arrived without changing any price.
  EXPECT_EQ(shell->runCommand("SPECIALPRICETRANSFERPENDING"), gui::Answered::kWindow);
  ASSERT_EQ(sink.questions.size(), 1u);
  EXPECT_EQ(sink.questions[0].caption, "Transfer Prices");

  auto* later = new SPECIALSTOCKPEND(shell.get(), *pending.view, *pending.client);
  activate(later);
  // The first list is still open behind this one, so the lines must follow the active page and not
  // whichever lists happen to be open.
  EXPECT_TRUE(enabled("Transfer Stock Pending To Special Prices"));
  EXPECT_TRUE(enabled("Bulk Update Special Stock Pending Prices"));
  for (const char* caption : {"Copy Stock Prices To Another Client", "Transfer Stock Prices To Pending",
                              "Import Special Prices From CSV File"}) {
    EXPECT_FALSE(enabled(caption)) << caption;
  }
  const QStringList pendingOffered = Actions(later->Browser()->contextMenu(grid::ContextPlace::kData));
  EXPECT_TRUE(pendingOffered.contains("Transfer Stock Pending To Special Prices"));
  EXPECT_FALSE(pendingOffered.contains("Import Special Prices From CSV File"));
  EXPECT_FALSE(pendingOffered.contains("Copy Stock Prices To Another Client"));
  shell.reset();  // the lists go before the views they show
}

// GLASS_SCREENSHOT_DIR names (skipped without it): the four lists at a
// page's size.
TEST_F(SpecialLists, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // Skipped rather than passed, so a run without the folder does not look as if pictures had been
  // made.
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  const QString d = QString::fromLatin1(dir);
  // Each list on a page of its own, as the client window holds it.
  auto shoot = [&](peldll::BrowseData& list, const char* name) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    list.setParent(&page);
    layout->addWidget(&list);
    list.nWindowWidth = 0;  // the width of a wide shell, not of the test's
    page.resize(1560, 240);
    ShowActive(page);
    QApplication::processEvents();
    // save returns false if the file cannot be written, for instance when the folder does not
    // exist.
    EXPECT_TRUE(page.grab().save(d + "/" + name));
    layout->removeWidget(&list);
    // The list is a local of the test, while a QWidget deletes its children when it goes. It is
    // taken off the page before the page ends, or it would be deleted there and destroyed a second
    // time by its own scope.
    list.setParent(nullptr);
  };
  Page stock = MakePage(SpecialKind::kStock, false, 7);
  SPECIALSTOCK a(nullptr, *stock.view, *stock.client);
  shoot(a, "special-stock-list.png");
  Page stockPending = MakePage(SpecialKind::kStock, true, 7);
  SPECIALSTOCKPEND b(nullptr, *stockPending.view, *stockPending.client);
  shoot(b, "special-stock-pending-list.png");
  Page service = MakePage(SpecialKind::kService, false, 7);
  SPECIALSERVICELIST c(nullptr, *service.view, *service.client);
  shoot(c, "special-service-list.png");
  Page servicePending = MakePage(SpecialKind::kService, true, 7);
  SPECIALSERVICEPEND e(nullptr, *servicePending.view, *servicePending.client);
  shoot(e, "special-service-pending-list.png");
}

}  // namespace
}  // namespace didodevo::pricing
