// The browser set-ups of the framework tables, the cascade of list windows,
// the post code pick list, labels, standard buttons and the dialog protocol.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QEnterEvent>
#include <QPushButton>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "helpers/pel3dll/paths.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "platform/grid/grid_table_view.h"
#include <QToolButton>
#include "peldll/tables/post_code.h"
#include "peldll/tables/reports.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/browser_setups.h"
#include "peldll/windows/column_stats.h"
#include "peldll/windows/hover_button.h"
#include "peldll/windows/hover_dialogs.h"
#include "peldll/windows/icon_buttons.h"
#include "peldll/windows/pel_dialog.h"
#include "peldll/windows/pick_lists.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/xbase/mem_table.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace framework_controls_test {

using namespace windows_testing;

// The tests build real widgets over small tables, drive them with simulated keys, clicks and
// events, and check the captions, colours, placements and notices that result. For the tables that
// live in files, this fixture starts the application and points the data path at a temporary
// folder. A test then calls Create for a table type, fills the file through a first table object
// in an inner scope, and opens it again through a second one for the widget under test. Tests of
// plain calculations use TEST without the fixture, and call App() themselves where they need fonts
// or widgets.
class Framework : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    pel3dll::SetDataPath(folder_.path());
  }
  // The path is process-wide, so it must not keep naming this test's folder once folder_ is
  // destroyed with the fixture.
  void TearDown() override { pel3dll::SetDataPath(""); }
  template <class T>
  void Create() {
    // File name and structure both come from T's own description, so a T constructed later finds
    // the file it expects. A failed ASSERT here returns only from Create: the test is marked as
    // failed but its body carries on.
    ASSERT_TRUE(xbase::Table::Create(folder_.file(T::Description().Spec().file), T::Description().Spec()).ok());
  }
  TempFolder folder_;
  RecordingSink sink_;
};

// Rows and columns count from 0. A role for which the model has nothing to say gives an invalid
// QVariant, and that is how the tests recognise a cell without a colour of its own.
QVariant Cell(peldll::BBROWSERCOLOR& g, int row, int column, int role) {
  return g.tableView()->model()->index(row, column).data(role);
}

TEST_F(Framework, TheReportListShowsCustomisedLayoutsInBlue) {
  Create<peldll::Reports>();
  {
    peldll::Reports r;
    // Titles rise with the record numbers, so in title order grid row n shows record n + 1. Only
    // record 3 is left without the customised flag.
    for (int i = 1; i <= 4; ++i) {
      ASSERT_TRUE(r.table().append());
      EXPECT_TRUE(r.fieldPut("TITLE", runtime::Value("Report " + std::to_string(i))));
      EXPECT_TRUE(r.fieldPut("LCUSTOM", runtime::Value(i != 3)));
      r.table().unlock();
    }
  }
  peldll::Reports reports;
  QWidget owner;
  peldll::BBROWSERCOLOR g(&owner);
  g.resize(600, 300);
  g.show();
  peldll::ReportFileBrowser(g, reports);
  EXPECT_EQ(g.getColumn("LCUSTOM")->caption(), "Use Cust.");
  EXPECT_EQ(g.selectionMode(), grid::SelectionMode::kSingle);
  // Rows in title order: Report 1..4; record numbers 1..4.
  g.setSelectionMode(grid::SelectionMode::kMultiple);
  g.refresh();
  EXPECT_EQ(Cell(g, 0, 0, Qt::ForegroundRole).value<QColor>(), peldll::G4ToColor(37));
  // The model hands out text colours as QColor but backgrounds as QBrush, so the two roles are
  // unpacked differently here.
  EXPECT_FALSE(Cell(g, 0, 0, Qt::BackgroundRole).isValid()) << "odd record: no shade";
  // Row 1 is record 2, an even record, and takes the alternating shade.
  EXPECT_EQ(Cell(g, 1, 0, Qt::BackgroundRole).value<QBrush>().color(), g.GetAlternative().color());
  // Row 2 is record 3, the one stored with LCUSTOM false.
  EXPECT_FALSE(Cell(g, 2, 0, Qt::ForegroundRole).isValid()) << "not customised";
}

TEST_F(Framework, ThePostCodeListSortsOnlyWhenAsked) {
  Create<peldll::Post_Code>();
  peldll::Post_Code codes;
  QWidget owner;
  peldll::BBROWSERCOLOR sortable(&owner), plain(&owner);
  // Both grids show the same table object, so the last argument alone accounts for the search
  // fields and sort menu that one has and the other lacks.
  peldll::PostCodeBrowser(sortable, codes, true);
  ASSERT_EQ(sortable.searchFields().size(), 2u);
  EXPECT_EQ(sortable.searchPos(), 1);
  EXPECT_NE(sortable.sortMenu(), nullptr);
  peldll::PostCodeBrowser(plain, codes, false);
  EXPECT_TRUE(plain.searchFields().empty());
  EXPECT_EQ(plain.sortMenu(), nullptr);
}

TEST_F(Framework, TheDataFileBrowserCaptionsEveryFieldAndMarksDeletedRows) {
  xbase::MemTable m({{"LETTERNAME", 'C', 10, 0}, {"KEY", 'N', 4, 0}});
  EXPECT_TRUE(m.appendRow({runtime::Value("A"), runtime::Value(1.0)}));
  EXPECT_TRUE(m.appendRow({runtime::Value("B"), runtime::Value(2.0)}));
  // The deletion applies to the current record. After the second append that is B, which is row 1
  // in the check below.
  EXPECT_TRUE(m.deleteRecord());
  m.goTop();
  QWidget owner;
  peldll::BBROWSERCOLOR g(&owner);
  g.resize(600, 300);
  g.show();
  peldll::DataFileEditBrowser(g, m, {}, m.fields());
  // The caption is made from the field name: the first letter stays a capital and the rest become
  // lower case.
  EXPECT_EQ(g.getColumn("LETTERNAME")->caption(), "Lettername");
  g.setSelectionMode(grid::SelectionMode::kMultiple);
  g.refresh();
  EXPECT_EQ(Cell(g, 1, 0, Qt::ForegroundRole).value<QColor>(), peldll::G4ToColor(128));
  peldll::BBROWSERCOLOR none(&owner);
  // With an empty field list the grid opens no columns at all; it does not fall back to the fields
  // of the table.
  peldll::DataFileEditBrowser(none, m, {}, {});
  EXPECT_EQ(none.openColumnCount(), 0);
}

// The title row: white (or readable), large bold, on the selected-row background, and the
// captions' grid lines.
TEST_F(Framework, TheGridsTitleIsWhiteLargeBoldOnTheSelectedRowColour) {
  QWidget owner;
  peldll::BBROWSERCOLOR g(&owner);
  const grid::ViewStyle& title = g.titleView();
  // The optional is dereferenced on the next lines, so the test has to stop here if it is empty.
  ASSERT_TRUE(title.background.has_value());
  // White, unless the scheme's selected-row colour leaves it unreadable.
  EXPECT_EQ(title.foreground, peldll::ReadableText(peldll::G4ToColor(15), title.background->color()));
  EXPECT_EQ(title.background->color(), g.selectedBackground().color());
  ASSERT_TRUE(title.font.has_value());
  EXPECT_TRUE(title.font->bold());
  EXPECT_EQ(title.font->pointSize(), g.footerView().font->pointSize()) << "the large font of the footer";
  EXPECT_GT(title.font->pointSize(), g.HighLightViewNormal().font->pointSize());
  EXPECT_EQ(title.blend, 100);
  EXPECT_EQ(title.gridLines, g.captionView().gridLines);
  EXPECT_TRUE(g.autoTitleHeight());
  g.setTitle("Stock On Hand");
  owner.resize(400, 200);
  g.resize(400, 200);
  owner.show();
  // Pending layout and paint events have to run first, because the title row's height is measured
  // only after the grid has been shown with its title.
  QCoreApplication::processEvents();
  EXPECT_GT(g.titleRowHeight(), QFontMetrics(*title.font).height());
}

TEST(Cascade, OffsetsByTheNumberOfChildWindows) {
  // The index is the number of child windows. The offsets do not simply grow: 3 windows give 50, 4
  // give 10 again, 5 give 90, and 10 and 11 both give 210. Each value is therefore pinned by
  // itself.
  const int expected[] = {10, 10, 30, 50, 10, 90, 70, 50, 30, 10, 210, 210};
  for (int n = 0; n < 12; ++n) EXPECT_EQ(peldll::CascadeOffset(n), expected[n]) << n;
}

TEST_F(Framework, ThePostCodePickListFillsTheComboAndClosesItsTable) {
  Create<peldll::Post_Code>();
  {
    peldll::Post_Code t;
    // The rows are deliberately out of suburb order. ABBOTSBURY is the last record, so finding it
    // from "ABB" shows that the list looks up the text instead of standing on the first record.
    // BRISBANE is the only suburb starting with B.
    const char* rows[][3] = {{"2000", "SYDNEY", "NSW"},
                             {"5000", "ADELAIDE", "SA"},
                             {"4000", "BRISBANE", "QLD"},
                             {"2600", "ABBOTSBURY", "NSW"}};
    for (auto& r : rows) {
      ASSERT_TRUE(t.table().append());
      EXPECT_TRUE(t.fieldPut("POSTCODE", runtime::Value(r[0])));
      EXPECT_TRUE(t.fieldPut("SUBURB", runtime::Value(r[1])));
      EXPECT_TRUE(t.fieldPut("STATE", runtime::Value(r[2])));
      t.table().unlock();
    }
  }
  QWidget window;
  auto* combo = new peldll::bCEPostCode(&window);
  new QVBoxLayout(&window);
  window.layout()->addWidget(combo);
  window.show();
  // The text is set before the list opens, since the list takes its starting row from what the
  // combo already holds.
  combo->setText("ABB");
  QTest::mouseClick(combo->dropButton(), Qt::LeftButton);
  peldll::PostCodeEditChoice* list = combo->openList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Value(), "ABBOTSBURY");
  // Keys go to the grid's data viewport, the widget that has to handle typing while the list is
  // open.
  QWidget* rows = list->oChoiceBrowser->dataViewport();
  // A letter typed in the list is added to the combo's text, in upper case: "ABB" becomes "ABBO".
  QTest::keyClick(rows, Qt::Key_O);
  EXPECT_EQ(combo->text(), "ABBO");
  // Ctrl+Backspace starts the search afresh. The combo then holds one space, not an empty text,
  // and the next letter replaces that space: the result is "B", not " B".
  QTest::keyClick(rows, Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(combo->text(), " ");
  QTest::keyClicks(rows, "b");
  EXPECT_EQ(combo->text(), "B");
  EXPECT_EQ(list->Value(), "BRISBANE");
  // Return takes the current row: its suburb goes into the text, its post code into PCode and its
  // state into cstate.
  QTest::keyClick(rows, Qt::Key_Return);
  EXPECT_EQ(combo->text(), "BRISBANE");
  EXPECT_EQ(combo->PCode, "4000");
  EXPECT_EQ(combo->cstate, "QLD");
  EXPECT_FALSE(combo->lastAccepted());
  QCoreApplication::processEvents();
  // Qt does not deliver deferred deletions through a plain processEvents() call outside an event
  // loop, so they are sent explicitly. The first list is then gone before the button is clicked
  // again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Cancelled with Escape: the table is closed too.
  QTest::mouseClick(combo->dropButton(), Qt::LeftButton);
  ASSERT_NE(combo->openList(), nullptr);
  QTest::keyClick(combo->openList(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(combo->openList(), nullptr);
  xbase::Table alone;
  xbase::OpenOptions exclusive;
  // An exclusive open fails while another handle holds the file, so one success at the end covers
  // both the accepted list and the cancelled one.
  exclusive.shared = false;
  EXPECT_TRUE(alone.open(folder_.file("Pcode.dbf"), exclusive).ok()) << "nobody holds the table any more";
}

TEST(ChoicePlacement, BelowAboveAndAgainstTheEdges) {
  const QRect work(0, 0, 1000, 800);
  const QSize list(300, 200);
  // The right edges line up: the field ends at 400 + 200 = 600, so a list 300 wide starts at 300.
  // Its top is the field's bottom, 100 + 20 = 120.
  EXPECT_EQ(peldll::ChoicePlacement(QRect(400, 100, 200, 20), list, work), QPoint(300, 120));
  // Below the field the list would reach 720 + 200 = 920, past the work area's 800, so it ends at
  // the field's top instead: 700 - 200 = 500.
  EXPECT_EQ(peldll::ChoicePlacement(QRect(400, 700, 200, 20), list, work), QPoint(300, 500)) << "above";
  // Lining up the right edges would give x = 100 - 300 = -200, off the work area, so the left
  // edges are lined up.
  EXPECT_EQ(peldll::ChoicePlacement(QRect(0, 100, 100, 20), list, work), QPoint(0, 120)) << "left edges";
  // Neither edge of the field lets 1200 fit into 1000, so the list ends at the work area's right
  // edge: 1000 - 1200 = -200.
  EXPECT_EQ(peldll::ChoicePlacement(QRect(0, 100, 100, 20), QSize(1200, 200), work), QPoint(-200, 120))
      << "too wide: the work area's right edge";
}

TEST_F(Framework, LabelsTakeTheOwnersColours) {
  class Blue : public QWidget, public peldll::ColourOwner {
   public:
    // The labels get their colours from the parent widget through this interface; the number
    // selects the scheme.
    int OwnerColour() const override { return 1; }
  } owner;
  // The scheme holds a palette number, not a colour, which is why the checks pass it through
  // G4ToColor. The white label uses that number for its background, the bold one for its text.
  const int text = peldll::SysOwnerColour(1).text;
  peldll::PelFixedTextWhite white(&owner, "Heading");
  EXPECT_EQ(white.palette().color(QPalette::WindowText), peldll::G4ToColor(15));
  EXPECT_EQ(white.palette().color(QPalette::Window), peldll::G4ToColor(text));
  peldll::PelFixedTextBR bold(&owner, "x");
  EXPECT_TRUE(bold.font().bold());
  EXPECT_TRUE(bold.alignment() & Qt::AlignRight);
  EXPECT_EQ(bold.palette().color(QPalette::WindowText), peldll::G4ToColor(text));
}

TEST_F(Framework, TheComboBoxSortsPlainListsAndPairs) {
  peldll::PelcomboBox box;
  runtime::Array fruit{runtime::Value("pear"), runtime::Value("apple")};
  // A plain list has no values of its own, so the box supplies a number for each text.
  ASSERT_TRUE(box.FillUsing(fruit));
  EXPECT_EQ(box.itemText(0), "apple");
  EXPECT_EQ(box.valueAt(0), 1);
  // Each pair is a text and its value. Sorting by text moves the value along with it, so "a" comes
  // first and still carries 9.
  runtime::Array pairs{runtime::Value(runtime::Array{runtime::Value("b"), runtime::Value(7.0)}),
                       runtime::Value(runtime::Array{runtime::Value("a"), runtime::Value(9.0)})};
  ASSERT_TRUE(box.FillUsing(pairs));
  EXPECT_EQ(box.itemText(0), "a");
  EXPECT_EQ(box.valueAt(0), 9);
  // A field name makes sense only with a table, so the combination is refused with false.
  EXPECT_FALSE(box.FillUsing(fruit, "NAME")) << "a field with a list";
  runtime::Array empty;
  // An empty list counts as success and clears the two pairs filled in before.
  ASSERT_TRUE(box.FillUsing(empty));
  EXPECT_EQ(box.count(), 0);
  peldll::PelRadioButtonGroup group(nullptr);
  for (int i = 0; i < 3; ++i) group.addButton("?");
  // Five entries meet three buttons: A, B and C take the buttons in order, and D and E find none.
  // Positions count from 0, so valueOf(2) belongs to C.
  group.ButtonPopulate({{"A", runtime::Value(1.0)},
                        {"B", runtime::Value(2.0)},
                        {"C", runtime::Value(3.0)},
                        {"D", runtime::Value(4.0)},
                        {"E", runtime::Value(5.0)}});
  EXPECT_EQ(group.buttons()[2]->text(), "C");
  EXPECT_EQ(group.valueOf(2).number(), 3);
}

TEST_F(Framework, StandardButtonsLabelsTipsAndHiding) {
  QWidget owner;
  peldll::ButtonSelectAll all(&owner, "x");
  // SetCaption replaces the text given to the constructor with the caption of the button's class.
  all.SetCaption();
  EXPECT_EQ(all.text(), "Sellect All");
  peldll::ButtonSelectNone none(&owner, "x");
  none.SetCaption();
  EXPECT_EQ(none.text(), "Clear");
  peldll::ButtonBase plain(&owner, "Resource Text");
  // Without a label of its own the base class keeps the constructor's text. Once SetLabel has
  // given it one, SetCaption shows that label with each word capitalised.
  plain.SetCaption();
  EXPECT_EQ(plain.text(), "Resource Text");
  plain.SetLabel("save and exit");
  plain.SetCaption();
  EXPECT_EQ(plain.text(), "Save And Exit");
  peldll::ButtonCancel cancel(&owner);
  EXPECT_EQ(cancel.toolTip(), "Close the window.  Data not saved will be lost.");
  EXPECT_TRUE(plain.OKToShow());
  // Hiding is a flag that OKToShow reports.
  plain.SetHide(true);
  EXPECT_FALSE(plain.OKToShow());
  peldll::hPBOk ok(&owner, "OK");
  EXPECT_EQ(*ok.TextColorHover, QColor(0, 150, 10));
  EXPECT_EQ(ok.BackgroundHover()->color(), QColor(223, 223, 223));
  EXPECT_EQ(ok.FramePushed, 5u);
}

TEST(HoverButtonPlacement, StretchedBitmapsKeepTheirRatio) {
  // A bitmap twice as wide as high fills the width of 40 and gets about half of that as height,
  // centred between top and bottom. The next case is the same with the axes swapped.
  EXPECT_EQ(peldll::BitmapRect(QSize(100, 50), QSize(40, 40), true, true), QRect(2, 9, 40, 21));
  EXPECT_EQ(peldll::BitmapRect(QSize(50, 100), QSize(40, 40), true, true), QRect(9, 2, 21, 40));
  // Without stretching the bitmap keeps its size and is centred: (40 - 10) / 2 = 15.
  EXPECT_EQ(peldll::BitmapRect(QSize(10, 10), QSize(40, 40), false, false), QRect(15, 15, 10, 10));
  const peldll::IconPlacement above = peldll::PlaceIcon(3, 0x400, QSize(16, 16), QRect(10, 3, 20, 12), QSize(40, 60));
  EXPECT_EQ(above.icon.y(), 2);
  // The text rectangle moves down by 18, the icon's height of 16 plus the 2 above it.
  EXPECT_EQ(above.text.top(), 3 + 18);
}

// A caption that wraps past its face was cut off ("Export To CSV" on a
// report's narrow button); it is drawn smaller until it fits, never below 6
// points, and a caption that fits keeps the button's font.
TEST(HoverButtonPlacement, ACaptionTallerThanItsFaceIsDrawnSmallerUntilItFits) {
  App();
  QFont nine;
  nine.setPointSize(9);
  const QString caption = QStringLiteral("Export To CSV");
  // The faces are built from the font's measured sizes, not fixed pixels, so the cases hold for
  // whatever font the platform supplies. Nine tenths of the caption's width, for instance, forces
  // a wrap while the height leaves room for one line.
  const int oneLine = QFontMetrics(nine).height();
  const int wide = QFontMetrics(nine).horizontalAdvance(caption);
  const struct {
    const char* name;
    QRect face;
    bool smaller;
  } cases[] = {{"fits on one line", QRect(0, 0, wide + 20, oneLine + 6), false},
               {"fits wrapped in a tall face", QRect(0, 0, wide * 2 / 3, 3 * oneLine + 6), false},
               {"wraps past a short face", QRect(0, 0, wide * 9 / 10, oneLine + 2), true},
               {"no size lets it fit", QRect(0, 0, 10, 6), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QFont f = peldll::CaptionFont(nine, c.face, caption);
    EXPECT_EQ(f.pointSize() < 9, c.smaller);
    EXPECT_GE(f.pointSize(), 6);
    // At 6 points the shrinking stops even if the caption still overflows, so the fit can be
    // demanded only above that size. It is measured against the face less 2 pixels of height.
    if (c.smaller && f.pointSize() > 6) {
      EXPECT_LE(QFontMetrics(f).boundingRect(c.face, Qt::TextWordWrap, caption).height(), c.face.height() - 2);
    }
  }
  EXPECT_EQ(peldll::CaptionFont(nine, QRect(0, 0, 10, 6), QString()).pointSize(), 9) << "no caption";
}

// The dialog protocol: suspended dialogs tell their owner only of list selections.
class Owner : public QWidget, public peldll::ButtonEnabler {
 public:
  void ButtonEnable() override { ++enabled; }
  int enabled = 0;
};

TEST_F(Framework, ADialogTellsItsOwnerOfChangesOnlyWhenAllowed) {
  Owner owner;
  peldll::PelDialog d(&owner);
  auto* list = new QListWidget(&d);
  list->addItems({"one", "two"});
  auto* button = new QPushButton("Go", &d);
  auto* save = new QPushButton("Save", &d);
  new QVBoxLayout(&d);
  for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(button), static_cast<QWidget*>(save)})
    d.layout()->addWidget(w);
  d.WatchControls();
  d.ButtonRegister({save});
  d.show();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(owner.enabled, 0) << "suspended: a click reports nothing";
  // The click goes to the viewport at the centre of the second item, so that it really changes the
  // selection and does not land on empty space.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(owner.enabled, 1) << "a selection always does";
  d.lSuspend = false;
  // One click now raises the count from 1 to 3, because each of the dialog's two bases sends its
  // own notice.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(owner.enabled, 3) << "both bases tell the owner";
  EXPECT_TRUE(save->isEnabled());
  d.SetMenu({});
  EXPECT_TRUE(d.aMenu().empty());
}

TEST(ColumnStatistics, TextsOfTheDialog) {
  peldll::ColumnFigures f;
  // The four values add up to 10. With the zero counted the average is 10 / 4 = 2.50; without it,
  // 10 / 3 = 3.33.
  for (double v : {4.0, 0.0, 3.0, 3.0}) f.add(v);
  const peldll::ColumnStatsTexts t = peldll::FormatFigures(f, "9,999.99");
  EXPECT_EQ(t.averageInc, "2.50");
  EXPECT_EQ(t.average, "3.33");
  peldll::ColumnFigures many;
  // Only the number of rows is set. The record count is written with thousands separators and
  // without the two decimals of the picture passed in for the figures.
  many.rows = 1234567;
  EXPECT_EQ(peldll::FormatFigures(many, "9,999.99").records, "1,234,567");
}

// A grid owner painting in one scheme.
class SchemeOwner : public QWidget, public peldll::GridOwner {
 public:
  int scheme = 1;
  int GridOwnerColour() const override { return scheme; }
};

TEST_F(Framework, GridCaptionsAndFootersAreReadableInEveryScheme) {
  SchemeOwner owner;
  peldll::BBROWSERCOLOR g(&owner);
  for (int scheme = 1; scheme <= peldll::kSchemeCount; ++scheme) {
    owner.scheme = scheme;
    // Changing the owner's number tells the grid nothing, so the grid has to be asked to read it
    // again before its views are compared.
    g.SetColors();
    const struct {
      const char* area;
      grid::ViewStyle view;
    } areas[] = {{"caption", g.captionView()}, {"footer", g.footerView()}};
    for (const auto& a : areas) {
      ASSERT_TRUE(a.view.foreground.has_value());
      // The view's background may be blended, so it is laid over white first; the contrast is then
      // taken against a solid colour.
      const QColor back = a.view.backgroundOver(QColor(255, 255, 255));
      EXPECT_GE(peldll::ContrastRatio(*a.view.foreground, back), 4.5)
          << a.area << " of scheme " << scheme << " \"" << peldll::SchemeRow(scheme).name << "\"";
    }
  }
}

TEST(Contrast, RatiosAndTheReadableChoice) {
  // 21 is the largest ratio there is, black against white, and 1 the smallest, a colour against
  // itself.
  EXPECT_NEAR(peldll::ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(peldll::ContrastRatio(QColor(24, 116, 205), QColor(24, 116, 205)), 1.0, 1e-9);
  // Dark blue on dodger blue, as "Aqua" paired them: too weak, so white,
  // which stands out more there than black.
  EXPECT_LT(peldll::ContrastRatio(QColor(16, 78, 139), QColor(24, 116, 205)), 4.5);
  EXPECT_EQ(peldll::ReadableText(QColor(16, 78, 139), QColor(24, 116, 205)), QColor(Qt::white));
  // Here and in the next two checks the wanted colour stands out enough and comes back unchanged;
  // a replacement is chosen only when it does not.
  EXPECT_EQ(peldll::ReadableText(QColor(16, 78, 139), QColor(200, 220, 255)), QColor(16, 78, 139));
  EXPECT_EQ(peldll::ReadableText(QColor(16, 78, 139), QColor(255, 255, 255)), QColor(16, 78, 139));
  EXPECT_EQ(peldll::ReadableText(QColor(200, 200, 200), QColor(20, 20, 60)), QColor(200, 200, 200));
  // Dark grey on darker grey is too weak, and on so dark a background white stands out more than
  // black.
  EXPECT_EQ(peldll::ReadableText(QColor(60, 60, 60), QColor(40, 40, 40)), QColor(Qt::white));
}

// An owner that records the hover button's notices.
class ListeningOwner : public QWidget, public peldll::HoverListener {
 public:
  std::vector<bool> notices;
  // True arrives while the mouse is over the button, false when it leaves; the order of the
  // entries is what the test compares.
  void ButtonStateChanged(QObject*, bool mouseOver) override { notices.push_back(mouseOver); }
};

// A button that replaces one drawing step and keeps the others.
class PlainCaptionButton : public peldll::HoverButton {
 public:
  using HoverButton::HoverButton;
  int frames = 0, texts = 0;

 protected:
  void DrawFrame(QPainter& p, const QRect& item) override {
    ++frames;
    // The base still draws the frame, so this override only counts. DrawText below leaves its base
    // out and paints a red corner, which can be found again in the image.
    HoverButton::DrawFrame(p, item);
  }
  void DrawText(QPainter& p, const QRect&) override {
    ++texts;
    p.fillRect(QRect(0, 0, 4, 4), Qt::red);
  }
};

TEST(HoverButtonNotices, EnterPressAndLeaveReachTheOwner) {
  App();
  ListeningOwner owner;
  auto* b = new peldll::HoverButton(&owner, "Save");
  b->resize(80, 24);
  owner.show();
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  // The events are sent straight to the button, so the result does not depend on where the real
  // mouse pointer is.
  QApplication::sendEvent(b, &enter);
  QTest::mousePress(b, Qt::LeftButton);
  QTest::mouseRelease(b, Qt::LeftButton);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(b, &leave);
  // The release between press and leave adds no notice.
  EXPECT_EQ(owner.notices, (std::vector<bool>{true, true, false})) << "enter, press, leave";
  QWidget alone;
  auto* lonely = new peldll::HoverButton(&alone, "Cancel");
  // The parent is a plain QWidget without the listener interface, so there is nobody to tell and
  // the call returns false.
  EXPECT_FALSE(lonely->NotifyButtonState()) << "no owner listens";
}

TEST(HoverButtonLooks, ADisabledButtonDoesNotLookEnabledAndStepsCanBeReplaced) {
  App();
  QWidget owner;
  owner.resize(300, 60);
  auto* on = new peldll::ButtonSave(&owner);
  auto* off = new peldll::ButtonSave(&owner);
  on->setGeometry(0, 0, 100, 26);
  off->setGeometry(150, 0, 100, 26);
  off->setEnabled(false);
  owner.show();
  const QImage a = on->grab().toImage(), b = off->grab().toImage();
  // Both samples come from the same point near the corner of the face, away from the centred
  // caption.
  const QColor faceOn = a.pixelColor(6, 4), faceOff = b.pixelColor(6, 4);
  // The distance is the sum of the three channel differences, so it can run from 0 to 765.
  const int difference = std::abs(faceOn.red() - faceOff.red()) + std::abs(faceOn.green() - faceOff.green()) +
                         std::abs(faceOn.blue() - faceOff.blue());
  EXPECT_GT(difference, 60) << "the disabled face looks like the enabled one";

  PlainCaptionButton custom(nullptr, "Own");
  custom.resize(60, 24);
  // Grabbing the button paints it once though it was never shown, which is why each drawing step
  // is counted exactly once.
  const QImage c = custom.grab().toImage();
  EXPECT_EQ(custom.frames, 1);
  EXPECT_EQ(custom.texts, 1);
  EXPECT_EQ(c.pixelColor(1, 1), QColor(Qt::red)) << "the replaced caption step drew";
}

// A dialog that counts its closes.
template <class Base>
class CountingDialog : public Base {
 public:
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The count rises before the base handles the event, so an attempt to close counts even if the
    // base refuses it.
    ++closes;
    Base::closeEvent(event);
  }
};

TEST(HoverDialogs, EscapeClosesAPlainDialogButNotADataDialog) {
  App();
  CountingDialog<peldll::HoverDialogWindow> plain;
  plain.show();
  QTest::keyClick(&plain, Qt::Key_Escape);
  EXPECT_EQ(plain.closes, 1) << "Escape closes through the dialog's own close";
  EXPECT_FALSE(plain.isVisible());

  // A closed dialog can be shown again, and closes carries on from 1.
  plain.show();
  QTest::keyClick(&plain, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_TRUE(plain.isVisible()) << "only the plain Escape key";
  auto* cancel = new QPushButton("Cancel", &plain);
  plain.SetCancelButton(cancel);
  cancel->click();
  // Two closes in all: the first Escape and the Cancel button. Shift+Escape added none.
  EXPECT_EQ(plain.closes, 2);
  EXPECT_FALSE(plain.isVisible());

  CountingDialog<peldll::HoverDataDialog> data;
  data.show();
  QTest::keyClick(&data, Qt::Key_Escape);
  EXPECT_TRUE(data.isVisible()) << "a data dialog does not close by itself";
  // Escape does not even reach closeEvent here, so the dialog stays open because no close was
  // tried, not because one was refused.
  EXPECT_EQ(data.closes, 0);
}

}  // namespace framework_controls_test
