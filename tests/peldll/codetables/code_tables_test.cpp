// The code-table editor and list through the real windows: loading, the
// maximum, saving, a refused lock, the record saved into, adding and
// deleting lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTest>
#include <memory>

#include "helpers/pel2dll/record_helpers.h"
#include "peldll/codetables/table_elements.h"
#include "peldll/codetables/table_list.h"
#include "platform/runtime/strfuncs.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace windows_testing;
using peldll::TableElements;
using peldll::Tables;

// One row of the Tables file as a test wants it; the element count is not given but taken from the
// vector's size in Add.
struct ListRow {
  std::string title;
  int maximum;
  std::vector<std::string> elements;
  bool sysgen = false;
};

// Three lists are appended in SetUp and become records 1, 2 and 3, the numbers the tests use.
// tables_ plays the list's table object, from which an editor is opened, while Stored reads
// through a separate one. folders_ is declared before tables_ so that it is destroyed after it.
class CodeTables : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    folders_.Create(Tables::Description());
    Add({"PAYMENT TERMS", 10, {"Cash", "30 Days", "60 Days"}});
    Add({"REBATCH", 0, {"Broken"}});
    Add({"GLASS TYPES", 99, {"Float"}, true});
    tables_ = std::make_shared<Tables>();
    tables_->goTo(1);
  }
  // The row is appended, filled and then released, so that later locks on it can succeed. An
  // ASSERT here leaves only Add, not the test that called it.
  void Add(const ListRow& r) {
    Tables t;
    ASSERT_TRUE(pel2dll::AddRecNS(t));
    EXPECT_TRUE(t.fieldPut("TITLE", runtime::Value(r.title)));
    EXPECT_TRUE(t.fieldPut("MAXELEM", runtime::Value(r.maximum)));
    EXPECT_TRUE(t.fieldPut("ELEMENTS", runtime::Value(static_cast<int>(r.elements.size()))));
    EXPECT_TRUE(t.fieldPut("SYSGEN", runtime::Value(r.sysgen)));
    for (size_t i = 0; i < r.elements.size(); ++i)
      EXPECT_TRUE(t.fieldPut("A" + std::to_string(i + 1), runtime::Value(r.elements[i])));
    ASSERT_TRUE(pel2dll::DbRelease(t));
  }
  // What another workstation reads.
  std::string Stored(uint32_t recno, const std::string& field) {
    // A table object of its own sees what was written to the file, not what an editor or tables_
    // holds. Numbers come back whole and texts without padding: 99.0 as 99.
    Tables other;
    other.goTo(recno);
    const runtime::Value v = other.fieldGet(field);
    return v.isNumber() ? std::to_string(static_cast<int>(v.number())) : runtime::Trim(v.text());
  }
  static void Type(QLineEdit* e, const char* text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  bool Reminded() const { return sink_.saw(std::string(peldll::kTableChangeReminder)); }

  peldll::testing::TableFolders folders_;
  std::shared_ptr<Tables> tables_;
  RecordingSink sink_;
  FastLocks locks_;
};

TEST_F(CodeTables, OpensOnTheRowWithTheFieldsBeyondTheMaximumDisabled) {
  TableElements w(nullptr, peldll::OwnRecordTable(tables_), false);
  w.show();
  EXPECT_EQ(w.mTITLE->text(), "PAYMENT TERMS");
  EXPECT_FALSE(w.mTITLE->isEnabled());
  EXPECT_EQ(w.mELEMENTS->text(), "3");
  EXPECT_EQ(w.mMaxELEM->text(), "10");
  EXPECT_EQ(w.elements[1]->text(), "30 Days");
  // The elements vector counts from 0: with a maximum of 10 the tenth field, index 9, is the last
  // one enabled and index 10 the first disabled.
  EXPECT_TRUE(w.elements[9]->isEnabled());
  EXPECT_FALSE(w.elements[10]->isEnabled());
  EXPECT_FALSE(w.elements[98]->isEnabled());
}

// Record 2 stores a maximum of 0, which loading shows as 99, and saving writes the shown value
// back.
TEST_F(CodeTables, AMissingMaximumShowsAllNinetyNineAndIsSavedAsSuch) {
  tables_->goTo(2);
  TableElements w(nullptr, peldll::OwnRecordTable(tables_), false);
  w.show();
  EXPECT_EQ(w.mMaxELEM->text(), "99");
  EXPECT_TRUE(w.elements[98]->isEnabled());
  ASSERT_TRUE(w.SaveButton());
  EXPECT_EQ(Stored(2, "MAXELEM"), "99");
  EXPECT_EQ(Stored(2, "ELEMENTS"), "1");
}

TEST_F(CodeTables, EditedAndSavedWithTheCountCappedAtTheMaximum) {
  TableElements w(nullptr, peldll::OwnRecordTable(tables_), false);
  w.show();
  Type(w.elements[1], "45 Days");
  // Typed before the maximum goes down to 5, as this seventh field is disabled afterwards.
  Type(w.elements[6], "Seven");
  Type(w.mMaxELEM, "5");
  QFocusEvent leave(QEvent::FocusOut);  // leaving the maximum applies it
  QApplication::sendEvent(w.mMaxELEM, &leave);
  EXPECT_FALSE(w.elements[5]->isEnabled());
  EXPECT_TRUE(w.elements[4]->isEnabled());
  EXPECT_EQ(w.elements[6]->text(), "Seven") << "a disabled field keeps its text";
  QTest::mouseClick(w.saveButton, Qt::LeftButton);
  EXPECT_EQ(Stored(1, "A2"), "45 Days");
  EXPECT_EQ(Stored(1, "A7"), "Seven") << "disabled fields are saved too";
  EXPECT_EQ(Stored(1, "MAXELEM"), "5");
  // The last filled position is 7, and the maximum of 5 caps it.
  EXPECT_EQ(Stored(1, "ELEMENTS"), "5");
  EXPECT_EQ(Stored(1, "TITLE"), "PAYMENT TERMS");
  EXPECT_TRUE(Reminded());
  EXPECT_FALSE(w.isVisible()) << "a saved list closes the window";
}

TEST_F(CodeTables, TheCountIsTheLastNonBlankPosition) {
  struct Case {
    const char* maximum;
    std::vector<std::pair<int, const char*>> typed;  // element, text
    const char* count;
  };
  // Record 1 has positions 1 to 3 filled. With 5 added the last filled is 5, though 3 is now
  // blank; three blanks in 4 leave it at 3. A maximum of 0 caps 5 to 0, and 150 does not touch 40.
  // Unlike a stored 0 on loading, a typed 0 is not read as 99.
  const Case cases[] = {
      {"99", {{3, ""}, {5, "Fifth"}}, "5"},  // a blank before the last still counts
      {"99", {{4, "   "}}, "3"},             // blanks only count as blank
      {"0", {{5, "Fifth"}}, "0"},            // a maximum of 0 counts nothing
      {"150", {{40, "Forty"}}, "40"},        // above 99 the position stands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    tables_->goTo(1);
    TableElements w(nullptr, peldll::OwnRecordTable(tables_), false);
    w.show();
    for (const auto& [element, text] : c.typed) w.elements[static_cast<size_t>(element - 1)]->setText(text);
    // The field is not left, so no focus-out applies the maximum: SaveButton has to read it
    // itself.
    w.mMaxELEM->setText(c.maximum);
    ASSERT_TRUE(w.SaveButton());
    EXPECT_EQ(Stored(1, "ELEMENTS"), c.count);
    // Puts record 1 back to its three elements for the next case. MAXELEM and ELEMENTS are left as
    // saved, since each case sets its own maximum and the save counts afresh.
    Tables reset;
    reset.goTo(1);
    ASSERT_TRUE(pel2dll::RecLockNS(reset));
    for (int i = 4; i <= 99; ++i) EXPECT_TRUE(reset.fieldPut("A" + std::to_string(i), runtime::Value("")));
    EXPECT_TRUE(reset.fieldPut("A3", runtime::Value("60 Days")));
    ASSERT_TRUE(pel2dll::DbRelease(reset));
  }
}

TEST_F(CodeTables, ARefusedLockKeepsTheWindowOpenWithItsValues) {
  TableElements w(nullptr, peldll::OwnRecordTable(tables_), false);
  w.show();
  Type(w.elements[0], "Cheque");
  Tables other;
  other.goTo(1);
  // A second table object stands for another workstation, and it holds the lock until the unlock
  // below.
  ASSERT_TRUE(other.table().lockRecord());
  EXPECT_FALSE(w.SaveButton());
  EXPECT_TRUE(sink_.saw("Unable to Lock Record - File : TABLES: Record In Use"));
  EXPECT_FALSE(Reminded()) << "the reminder follows only a save";
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.elements[0]->text(), "Cheque");
  EXPECT_EQ(Stored(1, "A1"), "Cash");
  other.table().unlock();
  EXPECT_TRUE(w.SaveButton()) << "the user can try again";
  EXPECT_EQ(Stored(1, "A1"), "Cheque");
}

// The editor keeps its own place through OwnRecordTable, so moving tables_ does not redirect the
// save, and the save does not move tables_ back.
TEST_F(CodeTables, SavesIntoTheLoadedRecordAfterTheListHasMoved) {
  TableElements w(nullptr, peldll::OwnRecordTable(tables_), false);
  w.show();
  Type(w.elements[0], "Cheque");
  tables_->goTo(2);  // the user moves on in the list
  ASSERT_TRUE(w.SaveButton());
  EXPECT_EQ(Stored(1, "A1"), "Cheque");
  EXPECT_EQ(Stored(2, "A1"), "Broken");
  EXPECT_EQ(tables_->recNo(), 2u) << "the list keeps its row";
}

TEST_F(CodeTables, AddModeAppendsANewListUnderItsTitle) {
  TableElements w(nullptr, peldll::OwnRecordTable(tables_), true);
  w.show();
  EXPECT_TRUE(w.mTITLE->isEnabled());
  EXPECT_TRUE(w.elements[98]->isEnabled()) << "no maximum typed: nothing disabled";
  Type(w.mTITLE, "COLOURS");
  Type(w.elements[0], "Clear");
  Type(w.elements[1], "Grey");
  ASSERT_TRUE(w.SaveButton());
  Tables t;
  ASSERT_TRUE(t.SeekTitle("colours"));
  // Two elements were typed, but the blank maximum caps the count at 0. Reopened, the list shows
  // 99, as a list with no maximum does.
  EXPECT_EQ(t.fieldGet("ELEMENTS").number(), 0) << "no maximum counts nothing";
  EXPECT_EQ(runtime::Trim(t.fieldGet("A2").text()), "Grey");
  auto shared = std::make_shared<Tables>();
  ASSERT_TRUE(shared->SeekTitle("COLOURS"));
  TableElements reopened(nullptr, peldll::OwnRecordTable(shared), false);
  EXPECT_EQ(reopened.mMaxELEM->text(), "99");
}

TEST_F(CodeTables, ARefusedAppendKeepsTheNewListOnScreen) {
  Tables other;
  // A file lock blocks appending. The add form still opens, and the refusal comes only at the
  // save, with a message different from that of a locked record.
  ASSERT_TRUE(other.table().lockFile());
  TableElements w(nullptr, peldll::OwnRecordTable(tables_), true);
  w.show();
  Type(w.mTITLE, "COLOURS");
  EXPECT_FALSE(w.SaveButton());
  EXPECT_TRUE(sink_.saw("Unable to Add Record - File : TABLES is Already in Use"));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.mTITLE->text(), "COLOURS");
  EXPECT_FALSE(Reminded());
}

TEST_F(CodeTables, TheListOpensEditorsOnItsOwnTableObject) {
  peldll::TableList list(nullptr);
  list.show();
  EXPECT_EQ(list.windowTitle(), "System Tables");
  // The last row plus one step puts the table past its end, where ViewForm opens no editor.
  list.tables().goBottom();
  list.tables().skip(1);
  list.ViewForm();
  EXPECT_EQ(list.lastEditor(), nullptr) << "past the last row there is nothing to edit";
  list.tables().goTo(2);
  list.ViewForm();
  ASSERT_NE(list.lastEditor(), nullptr);
  EXPECT_EQ(list.lastEditor()->mTITLE->text(), "REBATCH");
  EXPECT_EQ(list.lastEditor()->loadedRecord(), 2u);
  list.lastEditor()->close();
  TableElements* added = list.AddRecord();
  EXPECT_TRUE(added->lAction);
  EXPECT_TRUE(added->mTITLE->text().isEmpty());
  added->close();
}

TEST_F(CodeTables, AnEditorOutlivesItsList) {
  auto list = std::make_unique<peldll::TableList>(nullptr);
  list->tables().goTo(2);
  list->ViewForm();
  // A QPointer turns null when its object is deleted, so it shows first that the list's end leaves
  // the editor alive and later that the save ends it.
  QPointer<TableElements> editor = list->lastEditor();
  list.reset();
  ASSERT_FALSE(editor.isNull());
  editor->elements[0]->setText("Cracked");
  // The list is gone, so the editor must itself keep alive the table it saves through.
  EXPECT_TRUE(editor->SaveButton());
  EXPECT_EQ(Stored(2, "A1"), "Cracked");
  // No event loop is running here to deliver the deferred deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editor.isNull()) << "a saved editor deletes itself";
}

TEST_F(CodeTables, DeletingSkipsLockedRowsAndSystemLists) {
  Add({"FOURTH", 5, {"x"}});
  peldll::TableList list(nullptr);
  list.show();
  for (uint32_t r : {1u, 3u, 4u}) list.oGrid->selectRecord(r, true);
  // Moves off the first row, so that the return to it after deleting can be seen.
  list.oGrid->goBottom();
  Tables other;
  other.goTo(4);
  // Record 4 is selected but locked by another table object; record 3 is selected but is a system
  // list. Only record 1 can go.
  ASSERT_TRUE(other.table().lockRecord());
  list.DeleteRecord();
  other.table().unlock();
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text, "Confirm Delete Selected Tables(s)");
  EXPECT_TRUE(sink_.saw("Unable to Lock Record - File : TABLES: Record In Use"));
  EXPECT_TRUE(sink_.saw(std::string(peldll::kSystemTablesKept) + "GLASS TYPES"));
  Tables t;
  const auto deleted = [&](uint32_t r) { return t.goTo(r) && t.deleted(); };
  EXPECT_TRUE(deleted(1));
  EXPECT_FALSE(deleted(2)) << "not selected";
  EXPECT_FALSE(deleted(3)) << "a system list stays";
  EXPECT_FALSE(deleted(4)) << "a locked row stays";
  // The expected row is asked of a second table object rather than written as 1, because record 1
  // is now deleted.
  t.goTop();
  EXPECT_EQ(list.tables().recNo(), t.recNo()) << "back on the first row";
  EXPECT_EQ(list.oGrid->currentRecno(), t.recNo()) << "and the grid shows it";
}

TEST_F(CodeTables, DeletingIsDeclinedOrFindsNothingSelected) {
  peldll::TableList list(nullptr);
  list.show();
  list.oGrid->selectRecord(1, true);
  sink_.answer = false;
  list.DeleteRecord();
  EXPECT_EQ(Stored(1, "TITLE"), "PAYMENT TERMS");
  sink_.answer = true;
  list.oGrid->selectNone();
  list.DeleteRecord();
  EXPECT_EQ(sink_.questions.size(), 2u) << "asked also with nothing selected";
  Tables t;
  EXPECT_TRUE(t.SeekTitle("PAYMENT TERMS"));
}

}  // namespace
