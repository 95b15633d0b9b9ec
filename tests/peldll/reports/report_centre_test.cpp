// The report centre's window: what construction leaves, the footer totals
// and averages, the column operations, the quick dates, the run with its
// abort and its refusal to close, and the deletion of result rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>

#include "helpers/pel3dll/dates.h"
#include "platform/gui/dialog_units.h"
#include "platform/grid/grid_table_view.h"
#include "quillet/date_edits.h"
#include "peldll/app/palette.h"
#include "peldll/app/random_source.h"
#include "peldll/tables/tables.h"

#include "tests/peldll/reports/report_centre_fixture.h"

namespace {

using namespace report_testing;
using peldll::ReportCentre;
using peldll::ReportColumn;
using runtime::Date;

TEST_F(ReportCentreTest, ConstructionShowsOnlyTheStandingControls) {
  ReportCentre w(nullptr);
  w.show();
  EXPECT_EQ(w.windowTitle(), "Report Centre");
  const std::vector<std::string> shown{"ProcessButton", "CancelButton", "HelpButton",
                                       "BBROWSER1",     "PBAR",         "TotalNonSelectedBox"};
  // Direct children alone are checked, so the inner widgets of the grid and the other controls do
  // not count. Those without an object name are skipped, as they could not be told apart in a
  // failure.
  for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (c->objectName().isEmpty()) continue;
    // Checked both ways: a listed control that is hidden fails, and so does an unlisted one that
    // shows.
    const bool expected = std::find(shown.begin(), shown.end(), c->objectName().toStdString()) != shown.end();
    EXPECT_EQ(c->isVisible(), expected) << c->objectName().toStdString();
  }
  EXPECT_EQ(w.oTotalNonSelectedBox->text(), "Total Non Selected Rows Into 'Other' : ");
  EXPECT_EQ(w.cFieldSeparator, ",");
  // The caption, a space and the date as yyyymmdd, fixed at construction.
  EXPECT_EQ(w.cExportName, "Report Centre " + runtime::DTOS(Date::Today()));
  EXPECT_TRUE(w.lCanClose);
  EXPECT_TRUE(w.lAlternateRows);
}

TEST_F(ReportCentreTest, CheckAndComboBoxesTakeTheirCaptions) {
  ReportCentre w(nullptr);
  w.show();
  w.SetCheckBox1("Include GST");
  EXPECT_TRUE(w.oBox1->isVisible());
  // The setter adds " : " to the caption it is given.
  EXPECT_EQ(w.oBox1->text(), "Include GST : ");
  EXPECT_FALSE(w.Box1());
  // The last argument is the value to choose, not a position: 9 is Amy, who comes first once the
  // entries are sorted.
  w.SetComboBox2("Salesman", Pairs({{"Zed", 4}, {"Amy", 9}}), 9);
  EXPECT_TRUE(w.oComboBox2->isVisible());
  EXPECT_EQ(w.oCOMBOTEXT2->text(), "Salesman : ");
  EXPECT_EQ(w.oComboBox2->itemText(0), "Amy") << "sorted by text";
  EXPECT_EQ(w.ComboBox2(), 9);
}

// --- footer totals

struct TotalsCase {
  const char* name;
  int mode;  // element 13 of the value column
  std::vector<double> values;
  std::vector<uint32_t> select;  // rows selected by the user
  int command;                   // 0 none, 1 select all, -1 select none
  // The footer text exactly as shown, with the two decimals of the column.
  const char* footer;
};

class Totals : public ReportCentreTest, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(Totals, FooterShowsTheSumOrAverageOfTheRowsCounted) {
  const TotalsCase& c = GetParam();
  ReportCentre w(nullptr);
  w.show();
  // The structure has to be in place before BrowserCreate, which makes the table from it. The rows
  // are appended next, and BrowserInit then puts the table in the grid and works out the footers.
  // No ProcessButton is involved, so a failure here lies in the totals and not in a run.
  w.aStructure = {peldll::ReportColumn("PRODUCT", 'C', 20),
                  peldll::ReportColumn("VALUE", 'N', 12, 2).Spec(peldll::Dollar12).Total(c.mode)};
  xbase::MemTable* t = w.BrowserCreate();
  for (double v : c.values) {
    EXPECT_TRUE(t->append());
    EXPECT_TRUE(t->fieldPut("VALUE", runtime::Value(v)));
  }
  w.BrowserInit(t);
  if (!c.select.empty()) Select(w, c.select);
  // Given after the user's selection, so that the command has something to override: in the
  // select-all case row 1 is already selected.
  if (c.command == 1) w.SELECTAll();
  if (c.command == -1) w.SELECTNone();
  EXPECT_EQ(w.oBBROWSER1->getColumn("VALUE")->footer().toStdString(), c.footer);
}

// Without a selection the whole table counts: (5 + 10 + 15 + 10 + 10) / 5 = 10.00. With rows 2 and
// 3 selected the divisor is their number, (20 + 30) / 2 = 25.00. Select-all goes back to the four
// rows, 100 / 4 = 25.00. Select-none is not the same as never having selected: it shows 0.00 where
// the untouched grid shows 60.00. An empty table averages to 0.00 and must not divide by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Totals,
    ::testing::Values(TotalsCase{"SumOfAllRows", 1, {10, 20, 30}, {}, 0, "60.00"},
                      TotalsCase{"AverageOfAllRows", 2, {5, 10, 15, 10, 10}, {}, 0, "10.00"},
                      TotalsCase{"NegativeTotalIsAveragedToo", 2, {-5, -10, -15, -10, -10}, {}, 0, "-10.00"},
                      TotalsCase{"SumOfTheSelectedRows", 1, {10, 20, 30}, {1, 3}, 0, "40.00"},
                      TotalsCase{"AverageOverTheSelectedRows", 2, {10, 20, 30}, {2, 3}, 0, "25.00"},
                      TotalsCase{"SelectAllAveragesOverEveryRow", 2, {10, 20, 30, 40}, {1}, 1, "25.00"},
                      TotalsCase{"SelectNoneShowsZero", 1, {10, 20, 30}, {}, -1, "0.00"},
                      TotalsCase{"AnAverageOfNoRowsIsZero", 2, {}, {}, 0, "0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportCentreTest, OnlyTheFirstNumericColumnWithoutATotalSettingCountsRows) {
  ReportCentre w(nullptr);
  w.show();
  // A and B have no total setting, C has an explicit 0 and D is closed. An explicit 0 is thus not
  // the same as no setting.
  w.aStructure = {peldll::ReportColumn("A", 'N', 4), peldll::ReportColumn("B", 'N', 4),
                  peldll::ReportColumn("C", 'N', 4).Total(0), peldll::ReportColumn("D", 'N', 4).Closed()};
  xbase::MemTable* t = w.BrowserCreate();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(t->append());
  w.BrowserInit(t);
  Select(w, {2, 4});
  // Selected rows over rows in the table. A takes the count because it comes first; B would
  // qualify too but stays empty, as does C, whose 0 means neither total nor count.
  EXPECT_EQ(w.oBBROWSER1->getColumn("A")->footer(), "2/5");
  EXPECT_EQ(w.oBBROWSER1->getColumn("B")->footer(), "");
  EXPECT_EQ(w.oBBROWSER1->getColumn("C")->footer(), "");
}

TEST_F(ReportCentreTest, TheGridFollowsTheStructure) {
  ReportCentre w(nullptr);
  w.show();
  // Group numbers count from 1 in this list, so Group(2) of QTY gives "Sales".
  w.aGroupNames = {"Stock", "Sales"};
  w.aStructure = {peldll::ReportColumn("PRODUCT", 'C', 20, 0, "!").Group(1),
                  peldll::ReportColumn("CODE", 'C', 6, 0, "").Group(1),
                  peldll::ReportColumn("QTY", 'N', 6, 0, "Qty").Width(77).Group(2).DrillDown("ShowQty"),
                  peldll::ReportColumn("HIDDEN", 'C', 2).Closed()};
  // Freezing takes in the columns up to and including the named one: CODE is the second column, so
  // two are frozen.
  w.cFreezeColumn = "CODE";
  xbase::MemTable* t = w.BrowserCreate();
  // BrowserCreate begins a run and BrowserInit ends it. Whoever calls the first must reach the
  // second, or the window goes on refusing to close.
  EXPECT_FALSE(w.lCanClose) << "a run is under way";
  w.BrowserInit(t);
  EXPECT_TRUE(w.lCanClose);
  grid::GlassGrid* g = w.oBBROWSER1;
  EXPECT_EQ(g->getColumn("PRODUCT")->caption(), "") << "\"!\" empties the caption";
  EXPECT_FALSE(g->getColumn("CODE")->caption().isEmpty()) << "an empty heading keeps the default";
  EXPECT_EQ(g->getColumn("QTY")->width(), 77);
  EXPECT_EQ(g->getColumn("QTY")->groupCaption(), "Sales");
  EXPECT_EQ(g->getColumn("QTY")->propertyGet("CDCMETHOD").text(), "ShowQty");
  EXPECT_EQ(g->getColumn("QTY")->propertyGet("GROUPNUMBER").number(), 2);
  // A closed column has no place among the open ones, yet its field exists and can be filled by
  // the run, as the field count below shows.
  EXPECT_EQ(g->getOpenColumn("HIDDEN"), nullptr);
  EXPECT_EQ(g->frozenColumns(), 2);
  EXPECT_EQ(t->fieldCount(), 4) << "closed columns are in the table";
}

TEST_F(ReportCentreTest, WithBranchesEveryRowCarriesTheBranch) {
  Create(peldll::Tables::Description());
  {
    // In a block of its own, so that the table is closed again before a window reads the branches
    // from it.
    peldll::Tables t;
    ASSERT_TRUE(t.table().append());
    Write(t, {{"TITLE", "COMPANY BRANCH"}, {"ELEMENTS", 2}, {"A1", "Head Office"}, {"A2", "Harbour"}});
  }
  // The branch number picks the element of the same number: 2 is A2, "Harbour", which the rows
  // must carry further down. It is set before the windows are made.
  Shell().nBranch = 2;
  Record();
  ReportCentre plain(nullptr);
  plain.show();
  EXPECT_EQ(plain.oListBox1->count(), 3) << "Head Office, Harbour and \" Not Specified\"";
  EXPECT_FALSE(plain.oListBox1->isVisible()) << "the branch list is filled but hidden";
  EXPECT_EQ(plain.oLISTTEXT1->text(), "Branch");
  StockReport w;  // its own list 1 takes the place of the branches
  w.show();
  w.source = Stock();
  w.ProcessButton();
  // The two branch columns go in front of the report's own four, PRODUCT, TYPE, QTY and VALUE.
  ASSERT_EQ(w.aStructure.size(), 6u);
  EXPECT_EQ(w.aStructure[0].name, "Branch");
  EXPECT_EQ(w.aStructure[1].name, "BranchRef");
  EXPECT_EQ(w.oBBROWSER1->getOpenColumn("BRANCH"), nullptr) << "both closed";
  xbase::MemTable* t = w.Table();
  for (t->goTop(); !t->eof(); t->skip(1)) {
    // Trimmed because a character field comes back padded to its width.
    EXPECT_EQ(runtime::Trim(t->fieldGet("BRANCH").text()), "Harbour");
    EXPECT_EQ(t->fieldGet("BRANCHREF").number(), 2);
  }
  EXPECT_TRUE(w.oBranchBox->isVisible());
  // One click opens the column in first place and shows the list with it; the next click takes
  // both away again.
  w.oBranchBox->click();
  EXPECT_EQ(w.oBBROWSER1->getOpenColumn(1)->name(), "BRANCH");
  EXPECT_TRUE(w.oListBox1->isVisible());
  w.oBranchBox->click();
  EXPECT_EQ(w.oBBROWSER1->getOpenColumn("BRANCH"), nullptr);
  EXPECT_FALSE(w.oListBox1->isVisible());
}

// --- column operations

peldll::ReportStructure Columns(std::initializer_list<const char*> names) {
  peldll::ReportStructure s;
  int i = 0;
  // Group numbers run 10, 20, 30 and so on, so that a test can place a key between two columns and
  // can tell an untouched group from one that was set. The name is the heading too, which makes a
  // changed heading stand out.
  for (const char* n : names) s.push_back(peldll::ReportColumn(n, 'C', 10, 0, n).Group(++i * 10));
  return s;
}

// Names of the columns not closed, in structure order with a space between, so that one comparison
// covers both what is open and in which order.
std::string Shown(const peldll::ReportStructure& s) {
  std::string out;
  for (const ReportColumn& c : s) {
    if (!c.closed) out += (out.empty() ? "" : " ") + c.name;
  }
  return out;
}

// Matching ignores case. "pro" takes PRO1 and PROTOT but not PRODUCT, which goes only when named
// in full, and so even the empty prefix, matching the rest, leaves PRODUCT standing. Removing
// closes a column and keeps its place, which is why added columns come back in their old order and
// not at the end.
TEST(ReportStructure, RemoveAndAddMatchByPrefixButProductOnlyByItsName) {
  struct Case {
    std::vector<std::string> remove;
    std::vector<std::string> add;
    const char* shown;
  } cases[] = {
      {{"pro"}, {}, "PRODUCT QTY"},           {{"PRODUCT"}, {}, "PRO1 PROTOT QTY"},    {{""}, {}, "PRODUCT"},
      {{""}, {"pro"}, "PRO1 PROTOT PRODUCT"}, {{""}, {""}, "PRO1 PROTOT PRODUCT QTY"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, because both operations change the structure they are given.
    peldll::ReportStructure s = Columns({"PRO1", "PROTOT", "PRODUCT", "QTY"});
    peldll::StructureRemoveColumns(s, c.remove);
    peldll::StructureAddColumns(s, c.add);
    EXPECT_EQ(Shown(s), c.shown) << (c.remove.empty() ? "" : c.remove[0]);
  }
}

TEST(ReportStructure, HeadingChangesFollowThePrefixRule) {
  peldll::ReportStructure s = Columns({"PRO1", "PROTOT", "PRODUCT", "PRODUCTREF"});
  // PRODUCTREF begins with "pro" and is renamed like the others; being longer than PRODUCT, it is
  // not covered by the exception for that name.
  peldll::StructureHeadingChange(s, {{"pro", "Nett"}});
  EXPECT_EQ(s[0].heading, "Nett");
  EXPECT_EQ(s[1].heading, "Nett");
  EXPECT_EQ(s[2].heading, "PRODUCT");
  EXPECT_EQ(s[3].heading, "Nett");
  // "product" fits PRODUCT by name and PRODUCTREF by prefix, so the last column becomes "Stock"
  // first and "Ref" after it. With the pairs the other way round it would end as "Stock".
  peldll::StructureHeadingChange(s, {{"product", "Stock"}, {"productref", "Ref"}});
  EXPECT_EQ(s[2].heading, "Stock");
  EXPECT_EQ(s[3].heading, "Ref") << "a later pair overrides an earlier one";
}

TEST(ReportStructure, SortReordersTheFirstSevenColumns) {
  peldll::ReportStructure s = Columns({"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"});
  // Number n in the list is the new place of column n, not the column to put there: C1 goes to 3,
  // C2 to 4, C3 to 6, C4 to 7, C5 to 1, C6 to 2 and C7 to 5, which reads C5 C6 C1 C2 C7 C3 C4.
  peldll::StructureSort(s, {3, 4, 6, 7, 1, 2, 5});
  EXPECT_EQ(Shown(s), "C5 C6 C1 C2 C7 C3 C4 C8");
  // The sorted columns end up in one group, as their old group numbers no longer fit the new
  // order. The eighth column is outside the sort and keeps its own.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s[static_cast<size_t>(i)].group, 1);
  EXPECT_EQ(s[7].group, 80);
  // Fewer positions: the others keep their group number as their key.
  peldll::ReportStructure t = Columns({"C1", "C2", "C3", "C4", "C5", "C6", "C7"});
  // C1 gets key 65 and C2 key 15, while C3 to C7 keep 30 to 70. C1 therefore lands between C6 with
  // 60 and C7 with 70.
  peldll::StructureSort(t, {65, 15});
  EXPECT_EQ(Shown(t), "C2 C3 C4 C5 C6 C1 C7");
}

// --- quick dates

struct DateCase {
  const char* name;
  peldll::QuickDate which;
  Date today;
  // 1 for a single "as at" date, 2 for a range.
  int mode;
  Date start;  // blank: single date
  Date end;
};

class QuickDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(QuickDates, FinancialYearsRunJulyToJune) {
  const DateCase& c = GetParam();
  const peldll::DateSetting s = peldll::QuickDateSetting(c.which, c.today);
  EXPECT_EQ(s.mode, c.mode);
  // Compared as text, so that a failure prints readable dates.
  EXPECT_EQ(runtime::DTOC(s.end), runtime::DTOC(c.end));
  if (!c.start.isBlank()) {
    // The setting holds no start date: it is worked out from the end and a number of months. A
    // financial year ending 30 June 2024 goes back 11 months and to the first day, 1 July 2023.
    EXPECT_EQ(runtime::DTOC(peldll::RangeStart(s.end, s.months)), runtime::DTOC(c.start));
  }
}

using Q = peldll::QuickDate;
// The year turns between 30 June and 1 July: on 30 June 2024 "this year" ends that same day, on 1
// July it ends 30 June 2025. The month cases guard the day number: from 31 January the next month
// is 1 to 29 February 2024 and must not spill into March. An "as at" date for this year may lie
// ahead, as on 1 August 2024.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickDates,
    ::testing::Values(
        DateCase{"ThisYearInMarch", Q::kRangeThisYear, Date::FromYmd(2024, 3, 15), 2, Date::FromYmd(2023, 7, 1),
                 Date::FromYmd(2024, 6, 30)},
        DateCase{"LastYearInMarch", Q::kRangeLastYear, Date::FromYmd(2024, 3, 15), 2, Date::FromYmd(2022, 7, 1),
                 Date::FromYmd(2023, 6, 30)},
        DateCase{"ThisYearOn30June", Q::kRangeThisYear, Date::FromYmd(2024, 6, 30), 2, Date::FromYmd(2023, 7, 1),
                 Date::FromYmd(2024, 6, 30)},
        DateCase{"ThisYearOn1July", Q::kRangeThisYear, Date::FromYmd(2024, 7, 1), 2, Date::FromYmd(2024, 7, 1),
                 Date::FromYmd(2025, 6, 30)},
        DateCase{"LastMonthInALeapYear", Q::kRangeLastMonth, Date::FromYmd(2024, 3, 15), 2, Date::FromYmd(2024, 2, 1),
                 Date::FromYmd(2024, 2, 29)},
        DateCase{"NextMonthFrom31January", Q::kRangeNextMonth, Date::FromYmd(2024, 1, 31), 2, Date::FromYmd(2024, 2, 1),
                 Date::FromYmd(2024, 2, 29)},
        DateCase{"ThisMonth", Q::kRangeThisMonth, Date::FromYmd(2024, 4, 2), 2, Date::FromYmd(2024, 4, 1),
                 Date::FromYmd(2024, 4, 30)},
        DateCase{"AsAtLastYear", Q::kLastYear, Date::FromYmd(2024, 8, 1), 1, Date(), Date::FromYmd(2024, 6, 30)},
        DateCase{"AsAtThisYear", Q::kThisYear, Date::FromYmd(2024, 8, 1), 1, Date(), Date::FromYmd(2025, 6, 30)}),
    [](const auto& info) { return std::string(info.param.name); });

// A report's date boxes keep the template's places; at a screen's usual
// scale the first digit of the date was cut off beside the calendar button.
TEST_F(ReportCentreTest, ADateBoxTakesASmallerFontUntilTheWholeDateShows) {
  // A real date is measured here, while the fitting below works from a pattern of zeros. The test
  // thus shows that room for the pattern is room for a date.
  const QString date = QStringLiteral("27/12/2026");
  const struct {
    const char* name;
    int width, startPoints, smallest;
    // Whether the date is expected to fit in the end. At width 50 it does not, even in the
    // smallest font, and the fitting must stop there instead of shrinking on.
    bool fits;
  } cases[] = {{"a report's box at 1280 wide", 99, 9, 6, true},
               {"a wide box keeps its font", 240, 9, 6, true},
               {"never below the smallest", 50, 9, 6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    quil::DateSle e;
    QFont f = e.font();
    f.setPointSize(c.startPoints);
    // The starting size is set explicitly, so that the outcome does not hang on the default font
    // size of the platform.
    e.setFont(f);
    e.resize(c.width, 20);
    gui::FitEditText(&e, QStringLiteral("00/00/0000"), c.smallest);
    const int frame = 2 * e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &e);
    // The width left for text: the box less its frame on both sides, its text margins and 4 more
    // pixels. The right margin holds the calendar button, so leaving it out would let a date pass
    // that runs under the button.
    const int room = c.width - frame - e.textMargins().left() - e.textMargins().right() - 4;
    EXPECT_GT(e.textMargins().right(), 0) << "room is left for the calendar button";
    EXPECT_EQ(QFontMetrics(e.font()).horizontalAdvance(date) <= room, c.fits);
    EXPECT_GE(e.font().pointSize(), c.smallest);
    // A box with room to spare must not be touched: shrinking without need would also pass the
    // check that the date fits.
    if (c.width == 240) {
      EXPECT_EQ(e.font().pointSize(), c.startPoints);
    }
    if (!c.fits) {
      EXPECT_EQ(e.font().pointSize(), c.smallest);
    }
  }
}

TEST_F(ReportCentreTest, ARangeAfterASingleDateKeepsTheAsAtLabel) {
  ReportCentre w(nullptr);
  w.show();
  // The single date comes first on purpose, since it is what sets the label to "As At :". The
  // range that follows brings the start date back but leaves that label as it is.
  w.SetDateLastMonth();
  EXPECT_FALSE(w.oSDate->isVisible());
  EXPECT_EQ(w.oDATETEXT2->text(), "As At :");
  EXPECT_EQ(w.DateRangeLabel(), "As At : " + runtime::DTOC(w.eDate()));
  w.SetDatesThisMOnth();
  EXPECT_TRUE(w.oSDate->isVisible());
  EXPECT_EQ(w.oDATETEXT2->text(), "As At :");
  EXPECT_EQ(w.sDate().day(), 1);
  EXPECT_EQ(w.eDate(), pel3dll::EndOfMonth(Date::Today()));
}

// --- the run

TEST_F(ReportCentreTest, ARunFillsTheGridAndShowsTheResultButtons) {
  auto& sink = Record();
  StockReport w;
  // Both are set before the window is shown. The third argument names the operation the button
  // runs, here the window's own HelpButton.
  w.SetSpareButton(1, "spare", "");
  w.SetSpareButton(2, "Email", "HelpButton");
  w.show();
  w.source = Stock();
  w.oProcessButton->click();
  EXPECT_EQ(GridRows(w).size(), 6u);
  // The sum of QTY over the six stock rows; the deletion test below counts down from the same 28.
  EXPECT_EQ(w.oBBROWSER1->getColumn("QTY")->footer(), "28");
  for (QWidget* b : std::initializer_list<QWidget*>{w.oPrintButton, w.oPreviewButton, w.oExportButton,
                                                    w.oExportBrowserButton, w.oImportButton, w.oGraphButtonSuper,
                                                    w.oSpareButton2, w.oProcessButton, w.oCancelButton}) {
    EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
  }
  EXPECT_FALSE(w.oSpareButton1->isVisible()) << "a spare button captioned spare stays hidden";
  EXPECT_FALSE(w.oAbortButton->isVisible());
  w.oSpareButton2->click();
  // One message in total: the help text. The run before it must not have put up any.
  EXPECT_EQ(sink.texts().size(), 1u) << "the spare button ran its operation";
  // A second run empties the table first.
  w.source.resize(2);
  w.oProcessButton->click();
  EXPECT_EQ(GridRows(w), (std::vector<std::string>{"Clear 4mm|10", "Clear 6mm|5"}));
}

// Counts the paints of a grid's data area that showed a row.
class RowPaints final : public QObject {
 public:
  explicit RowPaints(peldll::BBROWSERCOLOR* grid) : grid_(grid) {
    // A scroll area's contents are painted on its viewport, so the paint events arrive there and
    // not at the view itself.
    grid_->tableView()->viewport()->installEventFilter(this);
  }
  // Uses the grid, which therefore has to outlive this object. The tests declare it after the
  // window, so that it goes first.
  ~RowPaints() override { grid_->tableView()->viewport()->removeEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Record number 0 means that no row is shown yet; paints of the empty grid are thus not
    // counted. The event is passed on, so watching does not keep the grid from painting.
    if (event->type() == QEvent::Paint && grid_->firstVisibleRecno() != 0) ++paints;
    return QObject::eventFilter(watched, event);
  }

 private:
  // Not owned.
  peldll::BBROWSERCOLOR* grid_;
};

// What the grid shows at a point of a run.
struct Seen {
  uint32_t first = 0;   // record number of the first row shown
  size_t shown = 0;     // rows shown
  std::string product;  // the first row's product, as the grid holds it
  QString qtyFooter;    // the QTY column's footer
  int paints = 0;       // paints of the data area with rows so far
};

// Reads the state without changing it, so it can be called from inside a run. The row window may
// be missing or empty at that point: the row count is then 0 and the product stays blank, and the
// first row is not touched.
Seen SeenIn(StockReport& w, const RowPaints& paints) {
  Seen s;
  const grid::RowWindow* rows = w.oBBROWSER1->rowWindow();
  s.first = w.oBBROWSER1->firstVisibleRecno();
  s.shown = rows ? rows->rows().size() : 0;
  if (s.shown > 0 && !rows->rows().front().values.empty())
    s.product = runtime::AllTrim(rows->rows().front().values.front().text());
  s.qtyFooter = w.oBBROWSER1->getColumn("QTY")->footer();
  s.paints = paints.paints;
  return s;
}

// A run that hands its rows on as it finds them shows its first page while
// it goes on (painted, from the first row), the footers' totals only once
// it ends; the rows and totals at the end are those of the whole run.
TEST_F(ReportCentreTest, AStreamedRunShowsItsFirstPageBeforeItEnds) {
  StockReport w;
  // A fixed size, with the events processed after showing, so that the number of visible rows is
  // settled before it is used to choose the length of the run.
  w.resize(1000, 700);
  w.show();
  QApplication::processEvents();
  RowPaints paints(w.oBBROWSER1);
  const int page = w.oBBROWSER1->visibleRowCount();
  // Several pages and a part of one, so that the first page is full long before the run ends: with
  // 20 visible rows that makes 65.
  const int count = 3 * page + 5;
  std::vector<Seen> seen;  // after each row
  Seen painted;            // once painted, with rows still to come
  // The callback returns true when it was stopped, that is when the bar or the sink refuses to go
  // on, and false once it has handed over its rows. The values of a row follow the order of
  // StockShape.
  w.RunStreamed(StockShape(), [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    for (int i = 0; i < count; ++i) {
      if (!progress(static_cast<unsigned>(i) + 1, static_cast<unsigned>(count))) return true;
      if (!sink({runtime::Value("Row " + std::to_string(i + 1)), runtime::Value(1), runtime::Value(2.0),
                 runtime::Value(1.5)}))
        return true;
      // Taken right after the row is handed on, so entry i shows the grid with i + 1 rows
      // delivered.
      seen.push_back(SeenIn(w, paints));
      // The run reads on (the bar moving) until the window paints it.
      if (i == page) {
        QElapsedTimer waited;
        waited.start();
        // The calls to progress give the window its chance to paint. The ten seconds keep a grid
        // that never paints from hanging the test; the check on the paints then fails instead.
        while (painted.paints == 0 && waited.elapsed() < 10000) {
          if (!progress(static_cast<unsigned>(i) + 1, static_cast<unsigned>(count))) return true;
          painted = SeenIn(w, paints);
        }
      }
    }
    return false;
  });
  // Has to stop the test when it fails, because the next step reads an entry of this list by
  // position.
  ASSERT_EQ(seen.size(), static_cast<size_t>(count));
  // Once a page is full the grid shows it, from the first row.
  const Seen& paged = seen[static_cast<size_t>(page)];
  EXPECT_EQ(paged.first, 1u);
  EXPECT_EQ(paged.product, "Row 1");
  EXPECT_EQ(paged.shown, static_cast<size_t>(w.oBBROWSER1->rowWindow()->capacity()));
  EXPECT_GT(painted.paints, 0) << "painted while the run goes on";
  EXPECT_EQ(painted.product, "Row 1");
  for (const Seen& s : seen) EXPECT_TRUE(s.qtyFooter.isEmpty()) << "totals wait for the end";
  EXPECT_EQ(w.Table()->recCount(), static_cast<uint32_t>(count));
  // Each row has a QTY of 2, so the total at the end is twice the number of rows.
  EXPECT_EQ(w.oBBROWSER1->getColumn("QTY")->footer(), QString::number(2 * count));
  // Finishing the run must not move the list away from the row the user is looking at.
  EXPECT_EQ(w.oBBROWSER1->firstVisibleRecno(), 1u);
  EXPECT_TRUE(w.lCanClose);
}

// A run that finds few rows and then reads on for long shows those it has
// after a moment, without waiting for a page of them.
TEST_F(ReportCentreTest, AFewRowsShowWhileALongRunGoesOn) {
  StockReport w;
  w.show();
  QApplication::processEvents();
  RowPaints paints(w.oBBROWSER1);
  Seen during;
  bool shown = false;
  w.RunStreamed(StockShape(), [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    for (int i = 0; i < 2; ++i)
      if (!sink({runtime::Value("Few " + std::to_string(i + 1)), runtime::Value(1), runtime::Value(3.0),
                 runtime::Value(1.0)}))
        return true;
    // Reads on, with the bar moving, until the rows are painted (or long after).
    QElapsedTimer waited;
    waited.start();
    // No further row is delivered here, so what brings the two rows to the screen is the passing
    // of time during the bar calls. The loop ends with the first paint, or after ten seconds, so
    // that a failure is reported and not waited for.
    for (unsigned n = 1; !shown && waited.elapsed() < 10000; ++n) {
      if (!progress(n, 0)) return true;
      during = SeenIn(w, paints);
      shown = during.paints > 0;
    }
    return false;
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(during.shown, 2u);
  EXPECT_EQ(during.product, "Few 1");
  EXPECT_TRUE(during.qtyFooter.isEmpty());
  // Two rows with 3 each, totalled after the run although the rows were on screen before.
  EXPECT_EQ(w.oBBROWSER1->getColumn("QTY")->footer(), "6");
}

TEST_F(ReportCentreTest, NoPrintAndNoGraphKeepThoseButtonsHidden) {
  StockReport w;
  // Both are set before the run, which decides at its end which result buttons to show. The
  // exports and the import do not depend on them.
  w.lNoPrint = true;
  w.lNoGraph = true;
  w.show();
  w.source = Stock();
  w.ProcessButton();
  EXPECT_FALSE(w.oPrintButton->isVisible());
  EXPECT_FALSE(w.oPreviewButton->isVisible());
  EXPECT_FALSE(w.oGraphButtonSuper->isVisible());
  EXPECT_TRUE(w.oExportButton->isVisible());
  EXPECT_TRUE(w.oExportBrowserButton->isVisible());
  EXPECT_TRUE(w.oImportButton->isVisible());
}

TEST_F(ReportCentreTest, AbortStopsTheRunAndKeepsTheRowsSoFar) {
  auto& sink = Record();
  StockReport w;
  w.show();
  w.source = Stock();
  std::vector<bool> criteriaEnabled;
  // Called with a position from 0, before the record is added, so i == 2 is the third record. The
  // press is queued, not made at once: it takes effect when the run next handles events, as a real
  // click would.
  w.beforeRecord = [&](int i) {
    criteriaEnabled.push_back(w.oListBox1->isEnabled());
    EXPECT_TRUE(w.oAbortButton->isVisible());
    EXPECT_FALSE(w.oProcessButton->isVisible());
    // The user presses "Abort Process" while record 3 is read.
    if (i == 2) QMetaObject::invokeMethod(w.oAbortButton, "click", Qt::QueuedConnection);
  };
  w.oProcessButton->click();
  EXPECT_EQ(GridRows(w).size(), 2u) << "the third record's bar call saw the abort";
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Processing Aborted - Data May Not Be Complete."});
  // Looked at during the run and once after it: the criteria must not change under a run and must
  // come back even when it was aborted.
  EXPECT_TRUE(std::none_of(criteriaEnabled.begin(), criteriaEnabled.end(), [](bool b) { return b; }));
  EXPECT_TRUE(w.oListBox1->isEnabled());
  EXPECT_TRUE(w.oPrintButton->isVisible()) << "the rows gathered can be printed";
  EXPECT_EQ(w.oPBAR->value(), 1);
  // The abort stays in force after the run, so a late bar call is still told to stop.
  EXPECT_FALSE(w.AdvanceBar(0)) << "false until the next run starts";
  // The next run starts afresh.
  w.beforeRecord = nullptr;
  w.ProcessButton();
  EXPECT_EQ(GridRows(w).size(), 6u);
  // The range is the six records of the run, so a position of 7 is held at 6. True shows that the
  // new run has cleared the abort.
  EXPECT_TRUE(w.AdvanceBar(7));
  EXPECT_EQ(w.oPBAR->value(), 6) << "held within the range";
}

TEST_F(ReportCentreTest, TheWindowRefusesToCloseDuringARun) {
  auto& sink = Record();
  StockReport w;
  w.show();
  w.source = Stock();
  w.beforeRecord = [&](int i) {
    // Queued, so that the close arrives in the middle of the run, while lCanClose is false.
    // Closing then would destroy the result the run is writing to.
    if (i == 1) QMetaObject::invokeMethod(&w, "close", Qt::QueuedConnection);
  };
  w.oProcessButton->click();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(sink.texts(),
            std::vector<std::string>{"Cannot Exit Application Whilst Processing - Abort Processing, Then Exit"});
  EXPECT_EQ(GridRows(w).size(), 6u) << "the run went on";
  // The same request is granted once the run is over; the refusal leaves nothing behind.
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.isVisible());
}

TEST_F(ReportCentreTest, AListWithNothingChosenRestrictsNothing) {
  StockReport w;
  w.show();
  w.source = Stock();
  w.oListBox1->item(1)->setSelected(true);  // "Float"
  w.ProcessButton();
  EXPECT_EQ(GridRows(w).size(), 2u);
  // The choice has to be read afresh by each run: if the earlier one were kept, this would give
  // two rows again.
  w.oListBox1->clearSelection();
  w.ProcessButton();
  EXPECT_EQ(GridRows(w).size(), 6u) << "not the choice of the run before";
  w.ClearButton1();  // " Not Specified" alone
  w.ProcessButton();
  EXPECT_EQ(GridRows(w).size(), 6u);
}

TEST_F(ReportCentreTest, HelpAndGraphTellTheUser) {
  auto& sink = Record();
  StockReport w;
  w.show();
  // Called before a run, when there are no records, and again after it, when there are six but
  // none is selected. Both give the same message.
  w.GraphButtonSuper();
  w.source = Stock();
  w.ProcessButton();
  w.GraphButtonSuper();
  EXPECT_EQ(sink.texts(), (std::vector<std::string>{"No Records - Or No Records Selected To Graph",
                                                    "No Records - Or No Records Selected To Graph"}));
  w.HelpButton();
  const std::string first = "After selecting criteria, click Process to create report data.\r\n";
  EXPECT_EQ(sink.texts().back().substr(0, first.size()), first);
}

TEST_F(ReportCentreTest, DeletingRemovesExactlyTheSelectedResultRows) {
  auto& sink = Record();
  sink.answer = true;
  StockReport w;
  w.show();
  w.source = Stock();
  w.ProcessButton();
  // Selected out of order, so that the deletion cannot rely on ascending record numbers: removing
  // 2 first must not make 5 mean another row.
  Select(w, {5, 2});
  w.DeleteRecord();
  EXPECT_EQ(sink.boxes.back().text, "Confirm Delete Selected Record(s)");
  EXPECT_EQ(GridRows(w), (std::vector<std::string>{"Clear 4mm|10", "Tough 6mm|3", "Tough 10mm|1", "Lam 10.38|2"}));
  // 28 less the 5 and the 7 of the deleted rows: the footer is worked out again after a deletion.
  EXPECT_EQ(w.oBBROWSER1->getColumn("QTY")->footer(), "16");
  w.SELECTAll();
  w.DeleteRecord();
  EXPECT_TRUE(GridRows(w).empty());
  sink.answer = false;
  // The deletion touched the result and not the source, so another run brings the six rows back.
  w.ProcessButton();
  Select(w, {1});
  w.DeleteRecord();
  EXPECT_EQ(GridRows(w).size(), 6u) << "declined: nothing changes";
}

// After a deletion the list goes on one row past the place of the first
// deleted row; past the end it starts again at the top.
TEST_F(ReportCentreTest, AfterDeletingTheListGoesOnPastTheFirstDeletedRow) {
  // With 2 and 5 deleted, the place is 2, the lowest one, whatever the order of selection. Four
  // rows remain, place 2 is now "Tough 6mm", and one further on is "Tough 10mm". With 4 and 5
  // deleted, the row after place 4 would be the fifth of four, so the list starts again at "Clear
  // 4mm".
  struct Case {
    std::vector<uint32_t> selected;
    const char* current;
  } cases[] = {
      {{5, 2}, "Tough 10mm"},
      {{1}, "Tough 6mm"},
      {{4, 5}, "Clear 4mm"},  // the row after the place is past the end
      {{5, 6}, "Clear 4mm"},  // the place itself is past the end
  };
  auto& sink = Record();
  sink.answer = true;
  for (const Case& c : cases) {
    StockReport w;
    w.show();
    w.source = Stock();
    w.ProcessButton();
    Select(w, c.selected);
    w.DeleteRecord();
    EXPECT_EQ(w.Browser()->selectionRowCount(), 0);
    xbase::MemTable* t = w.Table();
    EXPECT_EQ(runtime::AllTrim(t->fieldGet("PRODUCT").text()), c.current) << c.selected.front();
    // The table's position and the grid's current row are separate and must agree, or the next
    // operation would act on another row than the one marked.
    EXPECT_EQ(w.Browser()->currentRecno(), t->recNo()) << "the grid shows that row";
  }
}

// --- field accessors, replaceable operations, bars

TEST_F(ReportCentreTest, AccessorWritesSetTheirControls) {
  StockReport w;
  w.show();
  w.SetComboBox1("Salesman", Pairs({{"Zed", 4}, {"Amy", 9}}), 0);
  EXPECT_EQ(w.ComboBox1(), 0);
  // With an argument the accessor sets the control and returns the new value; without one it just
  // reads. The argument is an entry's value and not its position.
  EXPECT_EQ(w.ComboBox1(4), 4);
  EXPECT_EQ(w.oComboBox1->currentText(), "Zed");
  w.ComboBox1(0);
  EXPECT_EQ(w.oComboBox1->currentIndex(), -1) << "0: no entry";
  EXPECT_TRUE(w.Box1(true));
  EXPECT_TRUE(w.oBox1->isChecked());
  EXPECT_TRUE(w.TotalNonSelectedBox(true));
  EXPECT_TRUE(w.TotalNonSelectedBox());
  // The box was set by the program and not clicked, so the field that follows clicks keeps its old
  // value. Code that sets the box must set that field as well if it is to count.
  EXPECT_FALSE(w.lTotalNonSelected) << "the mirror follows clicks";
  const Date leap = Date::FromYmd(2024, 2, 29);
  EXPECT_EQ(w.sDate(leap), leap);
  EXPECT_EQ(w.sDate(), leap);
  // Chosen by the item's value: 2 belongs to "Toughened", which stands at position 3 of the list.
  EXPECT_EQ(w.ListBox1(runtime::Value(2)).number(), 2);
  EXPECT_EQ(w.ListBox1().number(), 2);
  EXPECT_EQ(w.oListBox1->currentItem()->text(), "Toughened");
  w.source = Stock();
  w.ProcessButton();
  EXPECT_EQ(GridRows(w), (std::vector<std::string>{"Tough 6mm|3", "Tough 10mm|1"})) << "written as chosen";
  w.ListBox1(runtime::Value(99));
  EXPECT_TRUE(w.ListBox1().isNil()) << "no item of that value";
}

// A report window that replaces operations of the report centre.
class ReplacingReport : public StockReport {
 public:
  std::vector<std::string> calls;
  void SetDates(int mode, int months, Date end) override {
    calls.push_back("SetDates " + std::to_string(mode) + " " + std::to_string(months));
    StockReport::SetDates(mode, months, end);
  }
  void SetForProcess(bool clear) override {
    calls.push_back(clear ? "SetForProcess clear" : "SetForProcess");
    StockReport::SetForProcess(clear);
  }
  void SetForResume() override {
    calls.push_back("SetForResume");
    StockReport::SetForResume();
  }
  void HelpButton() override { calls.push_back("Help"); }
};

TEST_F(ReportCentreTest, ASubclassReplacementIsWhatTheReportCentreCalls) {
  ReplacingReport w;
  w.show();
  // The base constructor builds the name, and at that moment the caption is still its own.
  EXPECT_EQ(w.cExportName, "Report Centre " + runtime::DTOS(Date::Today()))
      << "named before the subclass set its caption";
  w.SetDateLastYear();
  w.SetDatesThisYear();
  w.source = Stock();
  w.oProcessButton->click();
  w.oHelpButton->click();
  // Last year as a single date is mode 1 with no months; this year as a range is mode 2, reaching
  // 11 months back from its end. The run calls SetForProcess before and SetForResume after,
  // through the replacements, which requires the report centre to call them as virtual functions.
  EXPECT_EQ(w.calls, (std::vector<std::string>{"SetDates 1 0", "SetDates 2 -11", "SetForProcess clear", "SetForResume",
                                               "Help"}));
}

// Makes the random draws known for one test.
struct FixedRandom {
  explicit FixedRandom(double r) {
    peldll::SetRandomSource([r] { return r; });
  }
  // An empty function puts the normal source back. Doing it in the destructor covers a test that
  // leaves early at a failed ASSERT, so the fixed draw cannot reach later tests.
  ~FixedRandom() { peldll::SetRandomSource({}); }
};

TEST_F(ReportCentreTest, EachRunDrawsBothBarColoursFromThePalette) {
  FixedRandom fixed(0.5);
  // If the two palette entries were the same colour, swapped bars would go unnoticed below.
  ASSERT_NE(peldll::G4ToColor(204), peldll::G4ToColor(156));
  StockReport w;
  w.show();
  w.source = Stock();
  w.ProcessButton();
  // (0.5 x 3030307) mod 410 = 203.5 and (0.5 x 3050711) mod 410 = 155.5.
  EXPECT_EQ(w.oPBAR->palette().color(QPalette::Highlight), peldll::G4ToColor(204));
  EXPECT_EQ(w.oPBARS->palette().color(QPalette::Highlight), peldll::G4ToColor(156));
  EXPECT_FALSE(w.oPBARS->isVisible()) << "the report window shows it when it has an inner loop";
}

TEST_F(ReportCentreTest, BarCallsMoveTheirOwnBarAndAbortPutsBothBack) {
  auto& sink = Record();
  StockReport w;
  w.SetSpareButton(2, "Email", "HelpButton");
  w.show();
  w.source = Stock();
  w.beforeRecord = [&](int i) {
    EXPECT_FALSE(w.oSpareButton2->isVisible()) << "hidden during a run";
    EXPECT_TRUE(w.oHelpButton->isVisible() && w.oHelpButton->isEnabled());
    // Record 1 has gone through by then, so that there is a row to keep when the abort comes at
    // the second.
    if (i != 1) return;
    w.SetBarRange(20);
    w.SetBarRangeS(10);
    // A position above 0 moves the bar straight there, while 0, as used on the second bar below,
    // moves it on by one step: 1, 2, 3.
    EXPECT_TRUE(w.AdvanceBar(7));
    EXPECT_EQ(w.oPBAR->value(), 7);
    EXPECT_TRUE(w.AdvanceBarS(0));
    EXPECT_TRUE(w.AdvanceBarS(0));
    EXPECT_EQ(w.oPBARS->value(), 3) << "from 1, one step a call";
    EXPECT_EQ(w.oPBAR->value(), 7) << "the other bar stays";
    // Clicked directly, not queued, so the effects of the abort can be checked on the next lines,
    // still inside the run.
    w.oAbortButton->click();
    EXPECT_FALSE(w.oAbortButton->isEnabled());
    EXPECT_EQ(w.oPBAR->value(), 1);
    EXPECT_EQ(w.oPBARS->value(), 1);
    // The abort holds for both bars, so an inner loop that watches just its own bar stops as well.
    EXPECT_FALSE(w.AdvanceBarS(0));
  };
  w.oProcessButton->click();
  EXPECT_EQ(GridRows(w).size(), 1u) << "the abort is seen by the next bar call";
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Processing Aborted - Data May Not Be Complete."});
  EXPECT_TRUE(w.oSpareButton2->isVisible());
  EXPECT_TRUE(w.oAbortButton->isEnabled()) << "enabled again, for the next run";
  EXPECT_FALSE(w.oAbortButton->isVisible());
}

}  // namespace
