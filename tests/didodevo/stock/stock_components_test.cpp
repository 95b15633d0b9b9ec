// The "Components" page of a made-up stock item through the real windows:
// a component added with the item's reference and a fresh item reference,
// edited with the item's current streams, a held row refusing a save with
// the form kept, a delete that leaves the attached services, the chooser's
// keys and type filter, and the page on the tabs of the kinds that have it.
#include "didodevo/stock/windows/stock_components.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include "didodevo/data/production/station.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/stock/windows/pricing_pages.h"
#include "didodevo/stock/windows/stock_details.h"
#include "peldll/app/decision.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::stock {
namespace stock_components_test {

using namespace stock_testing;

// Runs a command that asks first, with the question answered; the text
// asked goes to *asked.
template <typename F>
void Answering(bool yes, F command, std::string* asked = nullptr) {
  // The handler must be in place before the command runs, because the command does not return
  // until its question is answered. Done() then fails the test if the question never came up.
  guitest::GuiScript script;
  script.On<peldll::Decision>([yes, asked](peldll::Decision* d) {
    if (asked) *asked = d->windowTitle().toStdString();
    d->done(yes ? 1 : 0);
  });
  command();
  EXPECT_TRUE(script.Done()) << script.failure();
}

// Zero stands for a combo box with nothing selected, the same value a stored row has for an empty
// reference.
int ComboValueOf(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }

void Choose(QComboBox* box, int value) {
  const int at = box->findData(value);
  ASSERT_GE(at, 0) << value;
  // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user, so
  // the signal is sent by hand to let the form react as it would to a click. A value missing from
  // the list ends this helper only, not the calling test.
  box->setCurrentIndex(at);
  emit box->activated(at);
}

void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  // The old text is selected so that the first key replaces it; otherwise typing 6 over a stored 4
  // would give a longer number.
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

class StockComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.folder().Create(didodevo::SERVICE::Description());
    data_.folder().Create(didodevo::STATION::Description());
    data_.folder().Create(didodevo::DELSERVSTOCK::Description());
    // The counter starts at 500, so the first component added must get 501.
    data_.Settings({{"DELREF", 500.0}});
    // The made-up item and two items it can be made of.
    item_ = data_.AddStock({{"PRODUCTREF", 30.0},
                            {"TYPE", 3.0},
                            {"PRODUCT", std::string("Shower Screen")},
                            {"PSASSEM", 2.0},
                            {"PSCUT", 3.0},
                            {"PSTOUGH", 4.0}});
    data_.AddStock({{"PRODUCTREF", 31.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}, {"THICK", 6.0}});
    data_.AddStock({{"PRODUCTREF", 32.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Hinge")}});
    didodevo::SERVICE services;
    AddRow(services, {{"SERVICEREF", 11.0}, {"TYPE", std::string("Hole 10mm")}});
    AddRow(services, {{"SERVICEREF", 12.0}, {"TYPE", std::string("Cut Out")}});
    didodevo::STATION stations;
    // Tests pick these rows by reference in the form's boxes: service 11 as the hole, service 12
    // as SERVGPO and station 7 for the cut.
    AddRow(stations, {{"STATIONREF", 7.0}, {"STATTYPE", std::string("1")}, {"DESCRIPT", std::string("Cutter A")}});
    AddRow(stations, {{"STATIONREF", 8.0}, {"STATTYPE", std::string("3")}, {"DESCRIPT", std::string("Oven")}});
    // The window shares this table object and takes its item from the row it stands on, so it has
    // to be on the made-up item before Page() is called.
    stock_ = std::make_shared<didodevo::STOCK>();
    ASSERT_TRUE(stock_->goTo(item_));
  }

  // The item's window on its Components page.
  STOCKCOMPONENTS* Page() {
    // The page belongs to the window, so the pointer returned is good only while window_ is kept.
    // It is null if the item's kind has no such page, and for that reason callers assert it.
    window_ = std::make_unique<STOCKDETAILS>(nullptr, stock_, false, kComponentsPage, 3);
    return qobject_cast<STOCKCOMPONENTS*>(window_->pageOfId(kComponentsPage));
  }

  // Reads the table through a handle of its own, so it sees what was really written and not what
  // the page or form holds in memory. It covers the rows of all items, not just the one on the
  // page.
  std::vector<std::vector<double>> Rows(const std::vector<std::string>& columns) {
    didodevo::CONSTRUC rows;
    std::vector<std::vector<double>> out;
    for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1)) {
      // A deleted row stays in the file with a mark on it, so it has to be skipped here or a
      // delete would seem to have done nothing.
      if (rows.deleted()) continue;
      std::vector<double> row;
      for (const auto& c : columns) row.push_back(Num(rows, c));
      out.push_back(row);
    }
    return out;
  }

  // Declared first, so it is destroyed last: the window and the shared table are closed before the
  // folder goes.
  StockFolder data_;
  windows_testing::RecordingSink sink_;
  uint32_t item_ = 0;
  std::shared_ptr<didodevo::STOCK> stock_;
  std::unique_ptr<STOCKDETAILS> window_;
};

// The tabs are asked for twice per type: with the last argument true only types 3, 6, 9 and 11 of
// those tried have the page, and with false none has it.
TEST_F(StockComponents, TheKindsThatAreMadeUpHaveThePage) {
  const struct {
    int type;
    bool has;
  } cases[] = {{1, false}, {2, false}, {3, true}, {5, false}, {6, true}, {9, true}, {11, true}};
  for (const auto& c : cases) {
    bool found = false;
    for (const auto& t : StockTabs(c.type, 1, true)) {
      if (t.caption == "Components") {
        found = true;
        EXPECT_EQ(t.id, kComponentsPage);
        EXPECT_FALSE(t.save) << "the page saves nothing through the window";
      }
    }
    EXPECT_EQ(found, c.has) << "type " << c.type;
    for (const auto& t : StockTabs(c.type, 1, false)) EXPECT_NE(t.caption, "Components") << "selection edition";
  }
}

TEST_F(StockComponents, TheGridShowsThePiecesAndTheComponentByName) {
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 30.0}, {"P2REF", 31.0}, {"PIECES", 2.0}, {"COST", 45.5}});
  // This row belongs to item 99 and must stay out of the page; it is what gives the count of one
  // below its meaning.
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 99.0}, {"P2REF", 32.0}, {"PIECES", 9.0}});
  STOCKCOMPONENTS* page = Page();
  ASSERT_NE(page, nullptr);
  QStringList heads;
  for (int i = 1; i <= page->oGrid->openColumnCount(); ++i) heads << page->oGrid->getOpenColumn(i)->caption();
  EXPECT_EQ(heads, (QStringList{"Pieces", "Cost", "Length", "Width", "Stock Item", "Cut To Size"}));
  EXPECT_EQ(page->oGrid->getOpenColumn(5)->width(), 300);
  // Only the item's own components.
  int n = 0;
  for (bool more = page->components().goTop(); more && !page->components().eof(); more = page->components().skip(1)) {
    ++n;
    EXPECT_EQ(Num(page->components(), "PRODUCTREF"), 30);
  }
  EXPECT_EQ(n, 1);
  page->components().goTop();
  // The component row stores only P2REF 31; the name has to come from the stock table.
  EXPECT_NE(page->components().SHOWSTOCK().find("Clear Float"), std::string::npos);
}

// Follows one new component from the empty form to the stored row. Some of the row comes from what
// is typed, the rest from the item and the counter.
TEST_F(StockComponents, AComponentIsAddedWithTheItemsReferenceAndANewItemReference) {
  STOCKCOMPONENTS* page = Page();
  ASSERT_NE(page, nullptr);
  page->ADDRECORD();
  COMPONENTFORM* f = page->lastForm();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Component Details");
  EXPECT_NE(f->PRODUCTDISPLAY->text().toStdString().find("Shower Screen"), std::string::npos);
  EXPECT_TRUE(f->MPRODUCTREF->text().isEmpty()) << "a new component starts empty";
  TypeInto(f->MPIECES, "2");
  TypeInto(f->MLENGTH, "1200");
  TypeInto(f->MWIDTH, "800");
  Choose(f->PRODUCTGROUP, 1);
  f->MPRODUCTREF->PRODUCTREF(31);
  // The text is needed as well as the number, since a stock edit with an empty text counts as no
  // choice.
  f->MPRODUCTREF->setText("Clear Float 6.00");
  Choose(f->MSERVICEREFHOLE, 11);
  Choose(f->MSCUT, 7);
  // The form may delete itself after saving. The QPointer turns null in that case, where the plain
  // pointer would be left dangling.
  QPointer<COMPONENTFORM> alive(f);
  ASSERT_TRUE(f->SAVEBUTTON());
  QApplication::processEvents();
  EXPECT_TRUE(alive.isNull() || !alive->isVisible()) << "the form closes after its save";
  const auto rows = Rows({"PRODUCTREF", "DELREF", "P2REF", "PIECES", "LENGTH", "WIDTH", "PRODTYPE", "SERVHOLE",
                          "SERVGPO", "CUTSTAT", "PSASSEM", "PSCUT", "PSTOUGH"});
  ASSERT_EQ(rows.size(), 1u);
  // Field by field: item 30, reference 500 + 1, component 31, the typed 2, 1200 and 800, type 1,
  // hole service 11, no second service, station 7, and the item's own 2, 3 and 4.
  EXPECT_EQ(rows[0], (std::vector<double>{30, 501, 31, 2, 1200, 800, 1, 11, 0, 7, 2, 3, 4}));
  didodevo::GCP gcp;
  EXPECT_EQ(Num(gcp, "DELREF"), 501) << "the counter moved on";
  EXPECT_TRUE(sink_.boxes.empty());
}

TEST_F(StockComponents, NothingIsWrittenWithoutPiecesOrWithoutAnItemReference) {
  STOCKCOMPONENTS* page = Page();
  ASSERT_NE(page, nullptr);
  // No quantity: the form closes with nothing written or counted.
  page->ADDRECORD();
  ASSERT_NE(page->lastForm(), nullptr);
  page->lastForm()->MPRODUCTREF->PRODUCTREF(31);
  page->lastForm()->MPRODUCTREF->setText("Clear Float");
  // A form without a quantity answers true although it saves nothing: true means the form is
  // finished with. The counter is still 500, so no reference was used up.
  EXPECT_TRUE(page->lastForm()->SAVEBUTTON());
  EXPECT_TRUE(Rows({"PIECES"}).empty());
  didodevo::GCP gcp;
  EXPECT_EQ(Num(gcp, "DELREF"), 500);
  // The settings record held elsewhere: no reference, no row, the form stays.
  page->ADDRECORD();
  COMPONENTFORM* f = page->lastForm();
  ASSERT_NE(f, nullptr);
  TypeInto(f->MPIECES, "3");
  didodevo::GCP other;
  // A second handle holds the settings record. The save has to count DELREF up there, so without
  // the record it must refuse before it writes a row, or the component would have no reference of
  // its own.
  ASSERT_TRUE(peldll::LockRow(other.table()));
  EXPECT_FALSE(f->SAVEBUTTON());
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_TRUE(Rows({"PIECES"}).empty()) << "no component without its own reference";
  EXPECT_TRUE(f->isVisible() || !f->testAttribute(Qt::WA_WState_Hidden)) << "the form keeps what was typed";
  EXPECT_EQ(f->MPIECES->text().trimmed(), "3");
  EXPECT_FALSE(sink_.boxes.empty()) << "the user is told";
  // Once free, the same form saves.
  sink_.boxes.clear();
  EXPECT_TRUE(f->SAVEBUTTON());
  // The reference is 501, not 502: the refused attempt did not move the counter. The row is stored
  // although no stock item was chosen, so the quantity alone decides whether there is something to
  // save.
  EXPECT_EQ(Rows({"PIECES", "DELREF"}), (std::vector<std::vector<double>>{{3, 501}}));
}

TEST_F(StockComponents, AnEditShowsTheRowAndWritesTheItemsCurrentStreams) {
  // The row is stored with streams 1, 1, 1 while the item now has 2, 3, 4, so the save shows which
  // of the two it writes.
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 30.0},
                               {"DELREF", 77.0},
                               {"P2REF", 32.0},
                               {"PRODTYPE", 2.0},
                               {"PIECES", 4.0},
                               {"SERVGPO", 12.0},
                               {"PSASSEM", 1.0},
                               {"PSCUT", 1.0},
                               {"PSTOUGH", 1.0}});
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 30.0}, {"DELREF", 78.0}, {"P2REF", 31.0}, {"PIECES", 1.0}});
  STOCKCOMPONENTS* page = Page();
  ASSERT_NE(page, nullptr);
  page->components().goTop();
  page->VIEWFORM();
  COMPONENTFORM* f = page->lastForm();
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f->MPRODUCTREF->text().toStdString().find("Hinge"), std::string::npos);
  EXPECT_EQ(ComboValueOf(f->PRODUCTGROUP), 2) << "its stored stock type";
  // The chooser takes its filter from the stored type as soon as the form opens, before anybody
  // touches the type box.
  EXPECT_EQ(f->MPRODUCTREF->NTYPE(), 2);
  EXPECT_EQ(ComboValueOf(f->MSERVICEREFGPO), 12);
  EXPECT_EQ(f->MPIECES->text().trimmed(), "4");
  // The page moves on; the form still edits the row it was opened on.
  page->components().skip(1);
  TypeInto(f->MPIECES, "6");
  ASSERT_TRUE(f->SAVEBUTTON());
  const auto rows = Rows({"DELREF", "PIECES", "P2REF", "SERVGPO", "PSASSEM", "PSCUT", "PSTOUGH"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<double>{77, 6, 32, 12, 2, 3, 4})) << "the streams the item has now";
  // This row was added without stream values, so its zeros show that saving row 77 did not touch
  // its neighbour.
  EXPECT_EQ(rows[1], (std::vector<double>{78, 1, 31, 0, 0, 0, 0})) << "a row not saved again keeps its own";
}

// The form holds its own row: the page moved on, told of a change and then
// closed with its item's window, the form still shows and saves the row it
// was opened on.
TEST_F(StockComponents, TheFormKeepsItsComponentWhateverThePageDoes) {
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 30.0}, {"DELREF", 77.0}, {"P2REF", 32.0}, {"PIECES", 4.0}});
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 30.0}, {"DELREF", 78.0}, {"P2REF", 31.0}, {"PIECES", 1.0}});
  STOCKCOMPONENTS* page = Page();
  ASSERT_NE(page, nullptr);
  page->components().goTop();
  page->VIEWFORM();
  // The form has to survive the window here, so it is watched with a QPointer that would show it
  // if the form were deleted along with the page.
  QPointer<COMPONENTFORM> f = page->lastForm();
  ASSERT_NE(f, nullptr);
  page->components().skip(1);
  // A change notice makes listeners read again. The form must not pick up row 78 from it, so its
  // quantity stays 4 and its item stays the hinge.
  page->components().notify(xbase::kNotifyRecordChange);
  EXPECT_EQ(f->MPIECES->text().trimmed(), "4");
  EXPECT_NE(f->MPRODUCTREF->text().toStdString().find("Hinge"), std::string::npos);
  // This destroys the page and the table object it shows; the save that follows can only work
  // through a row the form holds itself.
  window_.reset();
  ASSERT_FALSE(f.isNull()) << "the form outlives the item's window";
  TypeInto(f->MPIECES, "6");
  EXPECT_TRUE(f->SAVEBUTTON());
  EXPECT_EQ(Rows({"DELREF", "PIECES"}), (std::vector<std::vector<double>>{{77, 6}, {78, 1}}));
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
  // With the item's window gone the test disposes of the form. If the save has already deleted it,
  // the pointer is null and delete does nothing.
  delete f.data();
}

TEST_F(StockComponents, AHeldRowRefusesTheSaveAndKeepsTheForm) {
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 30.0}, {"DELREF", 77.0}, {"P2REF", 32.0}, {"PIECES", 4.0}});
  STOCKCOMPONENTS* page = Page();
  ASSERT_NE(page, nullptr);
  page->VIEWFORM();
  COMPONENTFORM* f = page->lastForm();
  ASSERT_NE(f, nullptr);
  TypeInto(f->MPIECES, "9");
  didodevo::CONSTRUC other;
  ASSERT_TRUE(other.goTop());
  // The lock is taken through a second handle, as another user would hold it. The save must then
  // leave the stored 4 alone, keep the typed 9 in the form and tell the user.
  ASSERT_TRUE(peldll::LockRow(other.table()));
  EXPECT_FALSE(f->SAVEBUTTON());
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(Rows({"PIECES"}), (std::vector<std::vector<double>>{{4}}));
  EXPECT_EQ(f->MPIECES->text().trimmed(), "9");
  EXPECT_FALSE(sink_.boxes.empty());
}

TEST_F(StockComponents, DeleteTakesTheCurrentRowAndLeavesItsServices) {
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 30.0}, {"DELREF", 77.0}, {"P2REF", 32.0}, {"PIECES", 4.0}});
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 30.0}, {"DELREF", 78.0}, {"P2REF", 31.0}, {"PIECES", 1.0}});
  // The service is tied to the component only by DELREF 77, so it can be left behind when that
  // component goes.
  data_.AddTo("DELSERVS.DBF", {{"DELREF", 77.0}, {"SERVICEREF", 11.0}});
  STOCKCOMPONENTS* page = Page();
  ASSERT_NE(page, nullptr);
  page->components().goTop();
  // The delete asks first; with the answer yes, only the row the page stands on is removed.
  Answering(true, [&] { page->DELETERECORD(); });
  EXPECT_EQ(Rows({"DELREF"}), (std::vector<std::vector<double>>{{78}}));
  didodevo::DELSERVSTOCK services;
  ASSERT_TRUE(services.goTop());
  EXPECT_EQ(Num(services, "DELREF"), 77) << "its services stay";
}

// The list is the pricing windows' own, asked for by name on the current row.
TEST_F(StockComponents, ComponentServicesOpenOnARowAndNotOnAnEmptyList) {
  std::vector<double> asked;  // the DELREF of the row each list was asked for on
  // Stands in for the pricing windows while this object lives. It is handed a record number, not a
  // reference, so it goes to that record and notes its DELREF, or -1 if there is no such record.
  gui::ScopedService list(kComponentServices, [&](QObject*, uint32_t component) -> QWidget* {
    didodevo::CONSTRUCLIST row;
    asked.push_back(row.goTo(component) ? Num(row, "DELREF") : -1);
    return new QWidget;
  });
  STOCKCOMPONENTS* page = Page();
  ASSERT_NE(page, nullptr);
  page->COMPSERVICE();
  EXPECT_EQ(page->lastServices(), nullptr) << "an empty list opens nothing";
  EXPECT_TRUE(asked.empty());
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 30.0}, {"DELREF", 77.0}, {"P2REF", 31.0}, {"PIECES", 1.0}});
  data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 30.0}, {"DELREF", 78.0}, {"P2REF", 32.0}, {"PIECES", 2.0}});
  page->components().goTop();
  // Moving to the second row tells the current row apart from the first: the list must be asked
  // for 78, not 77.
  page->components().skip(1);
  page->COMPSERVICE();
  EXPECT_EQ(asked, (std::vector<double>{78})) << "the current row's services";
  ASSERT_NE(page->lastServices(), nullptr);
  // The page must notice that the list was deleted from outside and answer null, not a dangling
  // pointer.
  delete page->lastServices();
  EXPECT_EQ(page->lastServices(), nullptr) << "a closed list is not kept";
  // An empty function takes the place of the list for the rest of the test, and the page has to
  // cope with getting no window.
  gui::ScopedService none(kComponentServices, {});
  page->COMPSERVICE();
  EXPECT_EQ(page->lastServices(), nullptr) << "without the pricing windows nothing opens";
}

TEST_F(StockComponents, TheChooserKeysAndTheTypeFilter) {
  STOCKCOMPONENTS* page = Page();
  ASSERT_NE(page, nullptr);
  page->ADDRECORD();
  COMPONENTFORM* f = page->lastForm();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->MPRODUCTREF->NTYPE(), 0) << "every item until a type is chosen";
  Choose(f->PRODUCTGROUP, 2);
  QFocusEvent out(QEvent::FocusOut);
  // The focus event is sent directly, so the check does not depend on the test window really
  // having the keyboard focus.
  QApplication::sendEvent(f->PRODUCTGROUP, &out);
  EXPECT_EQ(f->MPRODUCTREF->NTYPE(), 2);
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown}) {
    f->MPRODUCTREF->setFocus();
    QTest::keyClick(f->MPRODUCTREF, key);
    ASSERT_NE(f->MPRODUCTREF->OWIN(), nullptr) << "the key opens the stock list";
    EXPECT_EQ(f->MPRODUCTREF->OWIN()->stockType(), 2);
    // The list is closed without a choice and the events are run before the next key, so that Page
    // Down has to open a list of its own and does not find the one Down opened.
    f->MPRODUCTREF->CloseChoice(false);
    QApplication::processEvents();
  }
}

}  // namespace stock_components_test
}  // namespace didodevo::stock
