// The selection lists of the report centre: " Not Specified", "All" and
// "Clear", the entry that stands alone, the membership tests, lists from
// tables and the criteria label.
#include <gtest/gtest.h>

#include "peldll/tables/tables.h"
#include "tests/peldll/reports/report_centre_fixture.h"

namespace {

using namespace report_testing;
using peldll::ReportCentre;

// Fills the lists and combos of a ReportCentre from arrays or a table, changes what is chosen
// through the Qt widgets, then reads the outcome back as selected values, membership answers and
// the criteria label. Small helpers turn selections and list items into plain texts and vectors,
// so one comparison covers both content and order. Table rows are written in an inner block and
// committed there before the window loads them. The label is a stored text, so the tests call
// SetListBoxReportLabel again before reading it. A derived window at the end shows that the
// centre's own calls go through the overridable list operations.
runtime::Array Values(std::initializer_list<runtime::Value> v) { return runtime::Array(v); }

// A selection as text: numbers trimmed, texts quoted.
std::string Text(const runtime::Array& a) {
  std::string out;
  for (const runtime::Value& v : a) {
    if (!out.empty()) out += ",";
    // The quotes keep a text apart from a number with the same digits: the text "3" becomes '3',
    // the number 3 stays 3. An empty text still adds two quotes, so the comma test above holds for
    // it too.
    out += v.isNumber() ? runtime::NTrim(v.number()) : "'" + v.text() + "'";
  }
  return out;
}

std::vector<std::string> Items(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

TEST_F(ReportCentreTest, AListIsCompletedWithNotSpecifiedAndShown) {
  ReportCentre w(nullptr);
  // Qt reports a child widget as visible only while its window is shown. Without this call the
  // visible checks would fail, and the hidden ones would pass without proving anything.
  w.show();
  runtime::Array branches = Pairs({{"North", 2}, {"Central", 1}});
  w.SetListBox2("Branch", branches, 0);
  EXPECT_TRUE(w.oListBox2->isVisible());
  EXPECT_TRUE(w.oAllButton2->isVisible());
  EXPECT_TRUE(w.oClearButton2->isVisible());
  EXPECT_EQ(w.oLISTTEXT2->text(), "Branch") << "no suffix";
  EXPECT_EQ(Items(w.oListBox2), (std::vector<std::string>{" Not Specified", "Central", "North"}));
  EXPECT_EQ(branches.size(), 3u) << "the caller's array gains the entry";
  // A pair with value 0 plays the part itself.
  runtime::Array own = Pairs({{"Any", 0}, {"Float", 1}});
  // The last argument is a position counted from 1 in the finished list. Item 2 is "Float", whose
  // value 1 is what ListBox3 returns below.
  w.SetListBox3("Type", own, 2);
  EXPECT_EQ(Items(w.oListBox3), (std::vector<std::string>{"Any", "Float"}));
  EXPECT_EQ(w.ListBox3().number(), 1) << "item 2 made current";
  EXPECT_TRUE(w.oListBox3->selectedItems().isEmpty()) << "current, not chosen";
  // An empty array changes nothing.
  runtime::Array none;
  w.SetListBox4("Stock Type", none, 0);
  EXPECT_FALSE(w.oListBox4->isVisible());
  EXPECT_FALSE(w.oAllButton4->isVisible());
  EXPECT_FALSE(w.oLISTTEXT4->isVisible());
}

TEST_F(ReportCentreTest, AllClearAndTheEntryThatStandsAlone) {
  ReportCentre w(nullptr);
  w.show();
  runtime::Array branches = Pairs({{"North", 2}, {"Central", 1}, {"South", 3}});
  w.SetListBox1("Branch", branches, 0);
  w.AllButton1();
  // The 0 of " Not Specified" is missing from the result: All chooses the three real entries,
  // which is why the value 0 is then refused.
  EXPECT_EQ(Text(w.ListBoxSelection1()), Text(Values({1, 2, 3})));
  EXPECT_FALSE(w.IsInList1(0));
  EXPECT_TRUE(w.IsInList1(3));
  w.ClearButton1();
  EXPECT_EQ(Text(w.ListBoxSelection1()), Text(Values({0})));
  // A selection of just 0 means no restriction, so even 7, which no entry carries, passes.
  for (int v : {0, 1, 7}) EXPECT_TRUE(w.IsInList1(v)) << v;
  w.SetListBoxReportLabel();
  EXPECT_EQ(w.cListBoxReportLabel, "All Branch");
  // Choosing an entry while " Not Specified" is chosen drops it.
  w.oListBox1->item(2)->setSelected(true);
  // The rows are " Not Specified", Central, North, South, so row 2 is North, and its value is also
  // 2.
  EXPECT_EQ(Text(w.ListBoxSelection1()), Text(Values({2})));
  // And choosing " Not Specified" among others drops it again.
  w.oListBox1->item(0)->setSelected(true);
  EXPECT_EQ(Text(w.ListBoxSelection1()), Text(Values({2})));
  // Nothing chosen, nothing current: no restriction.
  ReportCentre other(nullptr);
  EXPECT_TRUE(other.ListBoxSelection1().empty());
  EXPECT_TRUE(other.IsInList1(42));
}

TEST(ReportCentreMembership, IsInListCases) {
  // A 0 lifts the restriction only when it stands alone: 7 passes {0} but not {0, 5}, where 0 is
  // just one more member. An empty selection passes everything, and the text "3" does not match
  // the number 3.
  struct Case {
    runtime::Value value;
    runtime::Array selection;
    bool in;
  } cases[] = {
      {5, Values({0, 5}), true}, {0, Values({0, 5}), true}, {7, Values({0, 5}), false},   {7, Values({}), true},
      {7, Values({0}), true},    {3, Values({"3"}), false}, {3, Values({1, 2, 3}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(peldll::IsInList(c.value, c.selection), c.in) << c.value.number() << " in " << c.selection.size();
  }
}

TEST_F(ReportCentreTest, ATextListNeverMatchesANumber) {
  ReportCentre w(nullptr);
  runtime::Array texts{runtime::Value("Float"), runtime::Value("Tough")};
  // Plain texts instead of pairs: the entry's text is also its value, so the selection below holds
  // 'Float' and not a number.
  w.SetListBox2("Glass", texts, 0);
  EXPECT_EQ(Items(w.oListBox2), (std::vector<std::string>{" Not Specified", "Float", "Tough"}));
  w.oListBox2->item(1)->setSelected(true);
  EXPECT_EQ(Text(w.ListBoxSelection2()), Text(Values({"Float"})));
  EXPECT_FALSE(w.IsInList2(1));
}

TEST_F(ReportCentreTest, TheCriteriaLabelNamesEachFilledList) {
  ReportCentre w(nullptr);
  // The comma operator sets the label first and then yields it for the comparison. The inner
  // parentheses keep the macro from taking the comma as an argument separator.
  EXPECT_EQ((w.SetListBoxReportLabel(), w.cListBoxReportLabel), "") << "no list holds items";
  runtime::Array a = Pairs({{"North", 2}, {"Central", 1}});
  runtime::Array b = Pairs({{"Float", 1}, {"Tough", 2}});
  runtime::Array c = Pairs({{"Glazing", 1}, {"Sales", 2}, {"Cutting", 3}});
  // List 3 is filled before lists 1 and 2 so that the last check shows the label following list
  // numbers, not the order of filling.
  w.SetListBox3("Department", c, 0);
  w.SetListBoxReportLabel();
  EXPECT_EQ(w.cListBoxReportLabel, "All Department");
  w.SetListBox1("Branch", a, 0);
  w.SetListBox2("Stock Type", b, 0);
  w.oListBox2->item(2)->setSelected(true);
  w.AllButton3();
  w.SetListBoxReportLabel();
  // One list in each state: nothing chosen gives "All" and the caption, a single choice gives its
  // own text, and several choices give "Selected" and the caption, even when they are all the
  // entries.
  EXPECT_EQ(w.cListBoxReportLabel, "All Branch - Tough - Selected Department");
}

TEST_F(ReportCentreTest, AListFromATableAndACombo) {
  Create(peldll::Tables::Description());
  {
    peldll::Tables t;
    for (const char* title : {"ZONES", "AREAS", "COLOURS"}) {
      ASSERT_TRUE(t.table().append());
      ASSERT_TRUE(t.fieldPut("TITLE", runtime::Value(title)));
      // The value is the length of the title: 5 for ZONES and AREAS, 7 for COLOURS.
      ASSERT_TRUE(t.fieldPut("ELEMENTS", runtime::Value(static_cast<int>(std::string(title).size()))));
    }
    ASSERT_TRUE(t.table().commit().ok());
    t.table().unlock();
  }
  ReportCentre w(nullptr);
  w.show();
  w.SetListBoxDB<peldll::Tables>("Lists", "", "TITLE", "ELEMENTS", 0, 4);
  // The order is by text: by value, COLOURS with 7 would come last.
  EXPECT_EQ(Items(w.oListBox4), (std::vector<std::string>{" Not Specified", "AREAS", "COLOURS", "ZONES"}));
  // Targets 5 and 6 are the two combos, not list 5. The 7 is matched as a value here, since three
  // entries have no seventh position; it makes COLOURS current.
  w.SetListBoxDB<peldll::Tables>("Lists", "Title", "TITLE", "ELEMENTS", 7, 5);
  EXPECT_TRUE(w.oComboBox1->isVisible());
  EXPECT_EQ(w.oCOMBOTEXT1->text(), "Lists : ");
  EXPECT_EQ(w.ComboBox1(), 7);
  // A combo gets no " Not Specified" entry, so the count equals the three table rows.
  EXPECT_EQ(w.oComboBox1->count(), 3);
}

TEST_F(ReportCentreTest, ListFiveHoldsOneChoiceUnderTheFirstCaption) {
  ReportCentre w(nullptr);
  w.show();
  runtime::Array areas = Pairs({{"West", 3}, {"East", 1}});
  w.SetListBox5("Area", areas, 2);
  EXPECT_TRUE(w.oListBox5->isVisible());
  EXPECT_TRUE(w.oLISTTEXT1->isVisible());
  EXPECT_EQ(w.oLISTTEXT1->text(), "Area");
  EXPECT_FALSE(w.oAllButton1->isVisible()) << "list 5 has no buttons";
  EXPECT_FALSE(w.oClearButton1->isVisible());
  EXPECT_FALSE(w.oListBox1->isVisible());
  EXPECT_EQ(Items(w.oListBox5), (std::vector<std::string>{" Not Specified", "East", "West"}));
  EXPECT_EQ(Text(w.ListBoxSelection5()), Text(Values({1}))) << "item 2 in list order";
  EXPECT_TRUE(w.IsInList5(1));
  EXPECT_FALSE(w.IsInList5(3));
  w.oListBox5->setCurrentRow(2);  // as a click on "West"
  EXPECT_EQ(w.oListBox5->selectedItems().size(), 1) << "one choice at a time";
  EXPECT_EQ(Text(w.ListBoxSelection5()), Text(Values({3})));
  // Nothing chosen: the current item stands for the choice.
  w.oListBox5->clearSelection();
  // In Qt clearSelection leaves the current item alone, so West with value 3 is still there to be
  // read.
  EXPECT_EQ(Text(w.ListBoxSelection5()), Text(Values({3})));
  EXPECT_EQ(Text(w.aListBoxSelection1), "") << "list 5 is stored on its own";
  w.SetListBoxReportLabel();
  EXPECT_EQ(w.cListBoxReportLabel, "") << "list 5 is not part of the label";
}

TEST_F(ReportCentreTest, AListFromATableTakesTheRowsItVisits) {
  Create(peldll::Tables::Description());
  ReportCentre w(nullptr);
  w.show();
  // An empty table leaves the target as it was.
  w.SetListBoxDB<peldll::Tables>("Lists", "", "TITLE", "ELEMENTS", 0, 2);
  w.SetListBoxDB<peldll::Tables>("Lists", "Title", "TITLE", "ELEMENTS", 0, 6);
  EXPECT_FALSE(w.oListBox2->isVisible());
  // Not even " Not Specified" is added when the table has no rows.
  EXPECT_EQ(w.oListBox2->count(), 0);
  EXPECT_FALSE(w.oComboBox2->isVisible());
  {
    peldll::Tables t;
    for (const char* title : {"ZONES", "GONE", "AREAS"}) {
      ASSERT_TRUE(t.table().append());
      Write(t, {{"TITLE", title}, {"ELEMENTS", static_cast<int>(std::string(title).size())}});
    }
    // Record 2 is "GONE", the second one appended. It is locked before it is marked as deleted.
    t.table().goTo(2);
    ASSERT_TRUE(t.table().lockRecord());
    ASSERT_TRUE(t.table().deleteRecord());
    ASSERT_TRUE(t.table().commit().ok());
    t.table().unlock();
  }
  // Deleted, not packed: the record count holds it, the visit does not.
  struct HideDeleted {
    // This initializer runs before the constructor body, so it keeps the old setting before hiding
    // is switched on. The destructor puts it back however the test ends, so later tests do not
    // inherit the change.
    bool was = xbase::DeletedHidden();
    HideDeleted() { xbase::SetDeletedHidden(true); }
    ~HideDeleted() { xbase::SetDeletedHidden(was); }
  } hide;
  w.SetListBoxDB<peldll::Tables>("Lists", "", "TITLE", "ELEMENTS", 0, 2);
  EXPECT_EQ(Items(w.oListBox2), (std::vector<std::string>{" Not Specified", "AREAS", "ZONES"}));
  // The nearest numbers on either side of the valid range.
  for (int target : {0, 7}) {
    w.SetListBoxDB<peldll::Tables>("Other", "", "TITLE", "ELEMENTS", 0, target);
  }
  // List 2 is left out because it rightly holds items from the earlier call; its caption is
  // checked below instead.
  for (QListWidget* l : {w.oListBox1, w.oListBox3, w.oListBox4, w.oListBox5}) EXPECT_EQ(l->count(), 0);
  EXPECT_FALSE(w.oComboBox1->isVisible());
  EXPECT_EQ(w.oLISTTEXT2->text(), "Lists") << "a target outside 1 to 6 is passed nowhere";
}

// A report window may replace any list operation; the centre's own calls
// (the list from a table, the capture of a run) reach the replacement.
class OwnLists : public ReportCentre {
 public:
  OwnLists() : ReportCentre(nullptr) {}
  std::vector<std::string> filled;
  void SetListBox2(const std::string& caption, runtime::Array& items, int item) override {
    // The caption is noted before the base call, which still does the filling.
    filled.push_back(caption);
    ReportCentre::SetListBox2(caption, items, item);
  }
  // List 2 with nothing chosen means type 9 only.
  runtime::Array ListBoxSelection(QListWidget* list) const override {
    runtime::Array values = ReportCentre::ListBoxSelection(list);
    // The pointer comparison limits the default to list 2, and a real choice there is left as it
    // is.
    if (list == oListBox2 && values.empty()) values.emplace_back(9);
    return values;
  }
  // 99 passes every list.
  bool IsInList(const runtime::Value& value, const runtime::Array& selection) const override {
    return value.number() == 99 || ReportCentre::IsInList(value, selection);
  }
};

TEST_F(ReportCentreTest, AReplacedListOperationIsReachedFromTheCentre) {
  Create(peldll::Tables::Description());
  {
    peldll::Tables t;
    ASSERT_TRUE(t.table().append());
    Write(t, {{"TITLE", "AREAS"}, {"ELEMENTS", 5}});
  }
  OwnLists w;
  w.show();
  w.SetListBoxDB<peldll::Tables>("Lists", "", "TITLE", "ELEMENTS", 0, 2);
  EXPECT_EQ(w.filled, std::vector<std::string>{"Lists"});
  // Captures the selections as a run would, without starting one. List 2 has nothing chosen, so
  // the replacement's 9 must end up in aListBoxSelection2.
  w.SetForProcess(false);
  w.SetForResume();
  EXPECT_EQ(Text(w.aListBoxSelection2), Text(Values({9})));
  EXPECT_TRUE(w.IsInList2(9));
  // 5 is the value of the one row in the list, yet the captured {9} shuts it out. 99 is not in {9}
  // either and passes only through the replaced IsInList.
  EXPECT_FALSE(w.IsInList2(5));
  EXPECT_TRUE(w.IsInList2(99));
}

}  // namespace
