// The stock and supplier choosers over a demo folder of a few hundred rows,
// through the real pop-ups: they open at the edit's text, narrow as typed,
// and hand the chosen row back; and the grids' column sets per stock type.
#include "didodevo/stock/windows/stock_choosers.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/stock/windows/stock_browsers.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "peldll/tables/file_name.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/app_parts_fixture.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::stock {
namespace stock_choosers_test {

using runtime::Value;

// The row is appended, filled, committed and unlocked in that order, so no lock of this handle
// stays on it when a chooser opens the table. The ASSERT macros return from this function only:
// after a failed append the calling SetUp goes on, and the failure shows in the test's result.
template <class T>
void Add(T& t, const std::vector<std::pair<const char*, Value>>& values) {
  ASSERT_TRUE(t.table().append());
  for (const auto& [field, value] : values) ASSERT_TRUE(t.fieldPut(field, value)) << field;
  ASSERT_TRUE(t.table().commit().ok());
  ASSERT_TRUE(t.table().unlock());
}

// The application comes before the form.
struct WithApp {
  // Demo names this struct as a base, and bases are constructed before members, so the application
  // exists by the time form_, a QWidget, is built. As a member declared after form_ it would come
  // too late.
  WithApp() { windows_testing::App(); }
};

// A demo folder: 320 stock items of every type, two stations, 240 suppliers.
class Demo : public ::testing::Test, WithApp {
 protected:
  // The cached lists are dropped before the tables are made and again in TearDown, so that what
  // was read from one demo folder is not used with another. The tables have to exist before rows
  // are added to them below.
  void SetUp() override {
    ForgetStockLists();
    ForgetLookupLists();
    for (const peldll::TableDesc* d :
         {&STOCK::Description(), &STOCKSIZE::Description(), &peldll::Supplier::Description(),
          &peldll::Tables::Description(), &USERS::Description()}) {
      xbase::TableSpec spec = d->Spec();
      // These five tables are created under the file name the rule returns. STATION is created
      // below with its spec unchanged and then opened directly as Station.dbf.
      spec.file = peldll::GetcNameRule(spec.file);
      folder_.Create(spec);
    }
    folder_.Create(STATION::Description().Spec());
    {
      // The block ends the life of this handle before the stock rows are written.
      xbase::Table t;
      ASSERT_TRUE(t.open(folder_.path() + "Station.dbf").ok());
      // Stock rows get the station references 0, 1 and 2 in turn, so a third of them point at a
      // station that is not in this table.
      for (auto [ref, name] : {std::pair{1.0, "Cutting Table 1"}, std::pair{2.0, "Bottero"}}) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.fieldPut("STATIONREF", Value(ref)));
        ASSERT_TRUE(t.fieldPut("DESCRIPT", Value(name)));
        ASSERT_TRUE(t.commit().ok());
        ASSERT_TRUE(t.unlock());
      }
    }
    STOCK stock;
    const char* names[] = {"Clear Float", "Grey Float", "Bronze", "Clear Laminated",
                           "Satin",       "Mirror",     "Low E",  "Opal"};
    int ref = 0;
    // Eight types of 40 rows make 320, and ref runs on across the types: type 1 holds 1 to 40,
    // type 2 holds 41 to 80. Within type 1 the reference is therefore i + 1, which the tests rely
    // on when they seek by number.
    for (int type : {1, 2, 3, 4, 6, 7, 11, 12}) {
      for (int i = 0; i < 40; ++i) {
        ++ref;
        // The eight names repeat while the number climbs, so a name is unique within its type but
        // returns in each of the other types. Bronze has i = 2, 10, 18, 26 and 34, which gives
        // Bronze 102, 110, 118, 126 and 134.
        const std::string name = std::string(names[i % 8]) + " " + std::to_string(100 + i);
        // The remainders give each row values that can be worked out from i. For i = 26 in type 1:
        // reference 27, thickness 4 + 2 = 6, PRODTYPE 1 + 2 = 3, STATIONREF 2 and STATIONT 20.
        // Only i = 39 is inactive, leaving 39 active rows per type. TOUGH1 is set for the 20 odd
        // values of i, and as 39 is one of them, 19 active rows have it.
        Add(stock, {{"PRODUCTREF", Value(ref)},
                    {"TYPE", Value(type)},
                    {"PRODUCT", Value(name)},
                    {"THICK", Value(4.0 + i % 3)},
                    {"PRODTYPE", Value(1 + i % 4)},
                    {"STATIONREF", Value(i % 3)},
                    {"STATIONT", Value(20 + i % 2)},
                    {"STATIONA", Value(30.0)},
                    {"TOUGH1", Value(i % 2 ? 10.0 : 0.0)},
                    {"INACTIVE", Value(i == 39)}});
      }
    }
    peldll::Supplier suppliers;
    for (int i = 1; i <= 240; ++i) {
      Add(suppliers, {{"SREFNUM", Value(i)}, {"SUPPNAME", Value("Supplier " + std::to_string(1000 + i))}});
    }
    // This one sorts before every "Supplier" name and its reference is out of sequence. It brings
    // the table to 241 rows.
    Add(suppliers, {{"SREFNUM", Value(900)}, {"SUPPNAME", Value("Acme Glass")}});
  }
  void TearDown() override {
    ForgetStockLists();
    ForgetLookupLists();
  }

  // A form with the edit, shown.
  template <class Edit>
  Edit* Form() {
    // The form owns the edit. The layout is made on the first call only, because a test may ask
    // for several edits one after another.
    auto* edit = new Edit(&form_);
    if (!form_.layout()) new QVBoxLayout(&form_);
    form_.layout()->addWidget(edit);
    form_.show();
    return edit;
  }
  // processEvents() does not by itself carry out a deleteLater() when no event loop is running, so
  // the deferred deletes are sent explicitly. Tests call this before they check that a closed list
  // is gone or that its table is free.
  static void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Members are destroyed in reverse order, so the form and the edits on it go before the folder
  // whose tables they use.
  testing::DataFolder folder_;
  QWidget form_;
};

// Open columns are numbered from 1, not 0, and come back in the order the grid shows them.
std::vector<QString> Captions(peldll::BBROWSERCOLOR& g) {
  std::vector<QString> out;
  for (int i = 1; i <= g.openColumnCount(); ++i) out.push_back(g.getOpenColumn(i)->caption());
  return out;
}

// Follows one choice from the opening text through typing and correcting to the accepted row. The
// expected names come from the SetUp formulas: "grey float 1" first meets i = 1, which is Grey
// Float 101 with thickness 4 + 1 = 5.
TEST_F(Demo, TheStockChooserNarrowsAsTypedAndHandsTheRowBack) {
  BCESTOCK* edit = Form<BCESTOCK>();
  edit->NTYPE(1);
  edit->setText("  grey float 1 ");
  QTest::mouseClick(edit->dropButton(), Qt::LeftButton);
  STOCKBROWSERWINDOW* list = edit->OWIN();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(edit->text(), "grey float 1") << "the blanks go";
  EXPECT_EQ(list->oChoiceBrowser->rowCount(), 39u) << "the active sheets";
  EXPECT_EQ(list->Value(), "Grey Float 101 - 5.00mm");
  EXPECT_TRUE(list->oAddButton->isHidden());

  QWidget* rows = list->oChoiceBrowser->dataViewport();
  // Ctrl+Backspace empties the whole edit; a plain Backspace would leave "grey float " in front of
  // the letters typed next.
  QTest::keyClick(rows, Qt::Key_Backspace, Qt::ControlModifier);
  QTest::keyClicks(rows, "bronze 13");
  EXPECT_EQ(edit->text(), "BRONZE 13") << "typed letters reach the edit as capitals";
  EXPECT_EQ(list->Value(), "Bronze 134 - 5.00mm");
  // One character goes, leaving "BRONZE 1", and the 2 makes it "BRONZE 12". The list seeks again
  // from the shortened text, so it can move back from 134 to 126.
  QTest::keyClick(rows, Qt::Key_Backspace);
  QTest::keyClick(rows, Qt::Key_2);
  EXPECT_EQ(list->Value(), "Bronze 126 - 6.00mm");
  QTest::keyClick(rows, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "Bronze 126 - 6.00mm");
  // The row is i = 26 of type 1, so these five values are the ones SetUp derived from 26.
  EXPECT_EQ(edit->PRODUCTREF(), 27);
  EXPECT_EQ(edit->STATIONREF(), 2);
  EXPECT_EQ(edit->STATIONT(), 20);
  EXPECT_EQ(edit->STATIONA(), 30);
  EXPECT_EQ(edit->NSOLD(), 3);
  EXPECT_TRUE(edit->lastAccepted());
  Settle();
  EXPECT_EQ(edit->OWIN(), nullptr);
  xbase::Table alone;
  xbase::OpenOptions exclusive;
  // An exclusive open succeeds only when no other handle has the file, which makes it a check that
  // the list let go of its table.
  exclusive.shared = false;
  EXPECT_TRUE(alone.open(folder_.path() + "STOCK.dbf", exclusive).ok()) << "the chooser closed its table";
  alone.close();

  // An empty text reads as no choice; the text brings the number back.
  edit->setText("");
  // The number is hidden, not erased: with an empty text the edit answers 0, and any text, even
  // one that names no item, brings back the 27 that was chosen.
  EXPECT_EQ(edit->PRODUCTREF(), 0);
  edit->setText("x");
  EXPECT_EQ(edit->PRODUCTREF(), 27);
}

// Nonzero references are set first, so the zeros checked afterwards must have been written by the
// choice and are not just the starting values.
TEST_F(Demo, ChoosingPastTheLastRowWritesNaAndZeros) {
  BCESTOCK* edit = Form<BCESTOCK>();
  edit->NTYPE(2);
  edit->PRODUCTREF(99);
  edit->STATIONREF(98);
  edit->setText("ZZZ");
  QTest::mouseClick(edit->dropButton(), Qt::LeftButton);
  STOCKBROWSERWINDOW* list = edit->OWIN();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->server()->eof()) << "no name follows ZZZ";
  QTest::keyClick(list->oChoiceBrowser->dataViewport(), Qt::Key_Return);
  EXPECT_EQ(edit->text(), "n/a");
  EXPECT_EQ(edit->PRODUCTREF(), 0);
  EXPECT_EQ(edit->STATIONREF(), 0);
  EXPECT_EQ(edit->NSOLD(), 0);
  // The first list has to be gone, and its table closed with it, before the files are removed.
  Settle();

  // Without a stock table the list opens empty and chooses the same way.
  std::filesystem::remove(folder_.path() + "STOCK.dbf");
  std::filesystem::remove(folder_.path() + "STOCK.cdx");
  edit->setText("");
  QTest::mouseClick(edit->dropButton(), Qt::LeftButton);
  ASSERT_NE(edit->OWIN(), nullptr);
  EXPECT_EQ(edit->OWIN()->oChoiceBrowser->openColumnCount(), 0);
  QTest::keyClick(edit->OWIN()->oChoiceBrowser->dataViewport(), Qt::Key_Return);
  EXPECT_EQ(edit->text(), "n/a");
  EXPECT_EQ(edit->PRODUCTREF(), 0);
  Settle();
}

TEST_F(Demo, EachStockTypeListsItsStockAndSeeksBehindItsPrefix) {
  // For each type: the rows the list must hold, the keys typed and the row they must land on.
  // Types 0, 13 and -1 list all 320 rows, inactive ones included. Type 12 lists five, as many as
  // one type has rows named Clear Laminated (i = 3, 11, 19, 27, 35); "CLEAR" landing on 103 shows
  // that Clear Float, which sorts earlier, is not among them.
  struct Case {
    int nType;
    uint32_t rows;
    const char* typed;
    const char* found;
  } cases[] = {
      {0, 320, "OPAL 10", "Opal 107 - 5.00mm"},  // every item by name, no prefix: the sheet first
      {13, 320, "SATIN", "Satin 104 - 5.00mm"},
      {-1, 320, "MIRROR 10", "Mirror 105 - 6.00mm"},
      {5, 19, "GREY", "Grey Float 101 - 5.00mm"},  // sheets with a toughened price, " 1"
      {12, 5, "CLEAR", "Clear Laminated 103 - 4.00mm"},
      {4, 39, "LOW", "Low E 106 - 4.00mm"},  // " 4"
      {6, 39, "OPAL", "Opal 107"},
  };
  for (const Case& c : cases) {
    BCESTOCK* edit = Form<BCESTOCK>();
    edit->NTYPE(c.nType);
    QTest::mouseClick(edit->dropButton(), Qt::LeftButton);
    STOCKBROWSERWINDOW* list = edit->OWIN();
    ASSERT_NE(list, nullptr) << c.nType;
    EXPECT_EQ(list->oChoiceBrowser->rowCount(), c.rows) << "type " << c.nType;
    QTest::keyClicks(list->oChoiceBrowser->dataViewport(), c.typed);
    EXPECT_EQ(list->Value(), c.found) << "type " << c.nType;
    // Escape goes to the list window itself and closes it without a choice, so the edit's
    // reference must still be 0.
    QTest::keyClick(list, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(edit->OWIN(), nullptr);
    EXPECT_EQ(edit->PRODUCTREF(), 0) << "no choice";
    // The edit is removed before the next type is tried, so each case works on a form with a
    // single edit.
    delete edit;
  }
}

TEST_F(Demo, StockColumnSetsPerType) {
  const std::vector<QString> sheets = {"Thick",      "Stock Name",      "Sold As",       "Reference", "Status",
                                       "Department", "Cutting Station", "Type",          "Optimise",  "Ex Min T S",
                                       "Extract",    "Inactive",        "Ex Price List", "No Wash",   "OS",
                                       "No Count",   "Corvan Ref"};
  // The other stock kinds show the same columns without the leading "Thick". That is also why one
  // column is frozen for them and two for sheets: the frozen part ends at the stock name in both.
  std::vector<QString> units(sheets.begin() + 1, sheets.end());
  struct Case {
    int type;
    std::vector<QString> captions;
    int frozen;
  } cases[] = {{1, sheets, 2}, {12, sheets, 2}, {0, sheets, 2}, {2, units, 1}, {3, units, 1}, {9, {}, 1}};
  for (const Case& c : cases) {
    // Type 0 is only a choice of columns here; the table still needs a real type, so it is opened
    // for type 1.
    ISTOCKS stock(c.type == 0 ? 1 : c.type);
    // The owner is declared before the grid so that the grid is destroyed first. The other way
    // round the owner would delete a child that lives on the stack.
    QWidget owner;
    peldll::BBROWSERCOLOR g(&owner);
    STOCKBROWSER(g, stock, c.type, true, {}, {});
    if (c.type == 9) {
      ASSERT_EQ(g.openColumnCount(), 3);
      EXPECT_EQ(g.getOpenColumn(1)->name(), "PRODUCT");
      EXPECT_EQ(g.getOpenColumn(2)->caption(), "Reference");
      EXPECT_EQ(g.getOpenColumn(3)->caption(), "Use Template");
    } else {
      EXPECT_EQ(Captions(g), c.captions) << "type " << c.type;
    }
    EXPECT_EQ(g.frozenColumns(), c.frozen) << "type " << c.type;
  }
  // The cutting station by name; none for a reference no station has.
  STOCKLOOKUP stock;
  QWidget owner;
  peldll::BBROWSERCOLOR g(&owner);
  STOCKBROWSER(g, stock, 1, true, {}, {});
  grid::GridColumn* station = g.getColumn("STATION");
  ASSERT_NE(station, nullptr);
  // References are i + 1 in type 1: reference 2 has i = 1 and station 1, reference 3 has station
  // 2, and reference 1 has station 0, which no station row carries, so its name is empty.
  ASSERT_TRUE(stock.seek(Value(2.0)));
  EXPECT_EQ(station->value(stock).text(), "Cutting Table 1");
  ASSERT_TRUE(stock.seek(Value(3.0)));
  EXPECT_EQ(station->value(stock).text(), "Bottero");
  ASSERT_TRUE(stock.seek(Value(1.0)));
  EXPECT_EQ(station->value(stock).text(), "");
  // The table still stands on reference 1, whose PRODTYPE and TYPE are both 1.
  EXPECT_EQ(g.getColumn("SOLDAS")->value(stock).text(), "Sheets");
  EXPECT_EQ(g.getColumn("TYPE")->value(stock).text(), "Sheets");
}

// The list opens at the trimmed text: "supplier 12" lands on Supplier 1200, the first of 1200 to
// 1240. Names come back padded, hence the Trim calls before comparing.
TEST_F(Demo, TheSupplierChooserSeeksTypedCapitalsAndHandsTheSupplierBack) {
  BCECOMPANYSUPPLIER* edit = Form<BCECOMPANYSUPPLIER>();
  edit->setText(" supplier 12 ");
  QTest::mouseClick(edit->dropButton(), Qt::LeftButton);
  COMPANYEDITCHOICE* list = edit->openList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Creditors");
  EXPECT_EQ(edit->text(), "supplier 12");
  EXPECT_EQ(list->grid()->rowCount(), 241u);
  EXPECT_EQ(runtime::Trim(list->Value()), "Supplier 1200");
  const std::vector<QString> captions = {
      "Name",     "Key Contact",     "Terms",           "Phone",       "Fax",     "Address", "Suburb",  "Last Payment",
      "Received", "Overdue 90 Days", "Overdue 60 Days", "Due 30 Days", "Current", "Booked",  "Balance", "Ref. No."};
  std::vector<QString> got = Captions(*list->grid());
  ASSERT_EQ(got.size(), captions.size());
  // Positions 3 to 6, from Phone to Suburb, are covered by the column count alone.
  for (size_t i : {0, 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_EQ(got[i], captions[i]) << i;
  EXPECT_EQ(list->grid()->frozenColumns(), 1);
  // The grid has no search of its own here; letters and digits typed on it go to the edit, and the
  // edit's text drives the seek.
  EXPECT_TRUE(list->grid()->searchFields().empty());
  QCoreApplication::processEvents();
  app_parts_testing::KeepShot(list->grab().toImage(), "supplier-chooser");

  QWidget* rows = list->grid()->dataViewport();
  edit->setText("");
  QTest::keyClick(rows, Qt::Key_Backspace);  // passed to the grid: nothing to shorten
  EXPECT_EQ(edit->text(), "");
  QTest::keyClicks(rows, "ac");
  EXPECT_EQ(edit->text(), "AC");
  EXPECT_EQ(runtime::Trim(list->Value()), "Acme Glass");
  QTest::keyClick(rows, Qt::Key_Backspace);
  // The edit goes from "AC" to "A" to "AS". No name starts with AS, so the seek stops at the next
  // one in order, past Acme Glass.
  QTest::keyClicks(rows, "s");
  EXPECT_EQ(edit->text(), "AS");
  EXPECT_EQ(runtime::Trim(list->Value()), "Supplier 1001") << "the nearest following name";
  QTest::keyClick(rows, Qt::Key_Space);  // the grid's: only letters and digits are typed
  EXPECT_EQ(edit->text(), "AS");
  // The text is set directly because a space cannot be typed here. The 4 then makes it "SUPPLIER
  // 124", which only Supplier 1240 matches.
  edit->setText("SUPPLIER 12");
  QTest::keyClicks(rows, "4");
  EXPECT_EQ(runtime::Trim(list->Value()), "Supplier 1240");
  QTest::keyClick(rows, Qt::Key_Return);
  EXPECT_EQ(edit->text().toStdString(), runtime::PadR("Supplier 1240", 50)) << "the name as stored";
  EXPECT_EQ(edit->COMPREF(), 240);
  Settle();
  EXPECT_EQ(edit->openList(), nullptr);
  edit->clear();
  EXPECT_EQ(edit->COMPREF(), 0);
}

// The stock chooser at its real size, kept for the documentation.
TEST_F(Demo, TheStockChooserAsItLooks) {
  BCESTOCK* edit = Form<BCESTOCK>();
  form_.resize(640, 60);
  edit->NTYPE(1);
  edit->setText("CLEAR");
  QTest::mouseClick(edit->dropButton(), Qt::LeftButton);
  STOCKBROWSERWINDOW* list = edit->OWIN();
  ASSERT_NE(list, nullptr);
  QCoreApplication::processEvents();
  const QImage shot = list->grab().toImage();
  // grab() returns device pixels, so the two widths agree only at a device pixel ratio of 1.
  EXPECT_EQ(shot.width(), list->width());
  EXPECT_GE(list->width(), 600);
  app_parts_testing::KeepShot(shot, "stock-chooser");
  QTest::keyClick(list, Qt::Key_Escape);
  Settle();
}

}  // namespace stock_choosers_test
}  // namespace didodevo::stock
