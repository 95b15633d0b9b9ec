// The post-code list, form and import through the real windows.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "helpers/pel2dll/record_helpers.h"
#include "peldll/codetables/post_code_import.h"
#include "peldll/codetables/post_code_list.h"
#include "peldll/codetables/post_code_page.h"
#include "platform/runtime/strfuncs.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/crash_points.h"

namespace {

using namespace windows_testing;
using peldll::Post_Code;
using peldll::PostCodePage;

class PostCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // The table is created before Add() opens it. The two rows have different area references, so
    // a row that lost or swapped its own would show.
    folders_.Create(Post_Code::Description());
    Add("2000", "SYDNEY", "NSW", 12);
    Add("3000", "MELBOURNE", "VIC", 40);
  }
  void Add(const char* code, const char* suburb, const char* state, int area) {
    Post_Code t;
    ASSERT_TRUE(pel2dll::AddRecNS(t));
    EXPECT_TRUE(t.fieldPut("POSTCODE", runtime::Value(code)));
    EXPECT_TRUE(t.fieldPut("SUBURB", runtime::Value(suburb)));
    EXPECT_TRUE(t.fieldPut("STATE", runtime::Value(state)));
    EXPECT_TRUE(t.fieldPut("AREAREF", runtime::Value(area)));
    ASSERT_TRUE(pel2dll::DbRelease(t));
  }
  // The visible rows in suburb order, "code suburb state area" each.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // t closes when Rows() returns, and it must: the import is refused while the table is open
    // elsewhere, so a handle kept here would make later imports fail.
    Post_Code t;
    for (t.goTop(); !t.eof(); t.skip(1)) {
      if (t.deleted()) continue;
      // The parts are joined by single blanks, so an empty state shows as two blanks together, as
      // in "5000 ADELAIDE  0".
      rows.push_back(runtime::Trim(t.fieldGet("POSTCODE").text()) + " " + runtime::Trim(t.fieldGet("SUBURB").text()) +
                     " " + runtime::Trim(t.fieldGet("STATE").text()) + " " +
                     std::to_string(static_cast<int>(t.fieldGet("AREAREF").number())));
    }
    return rows;
  }
  bool Import(const std::string& path) {
    // Each call makes a new dialog, so no path or state of an earlier import carries over, and the
    // result is the button's own.
    peldll::PostCodeImport dialog(nullptr);
    dialog.mFile->setText(QString::fromStdString(path));
    return dialog.ImportButton();
  }

  peldll::testing::TableFolders folders_;
  RecordingSink sink_;
  FastLocks locks_;
};

TEST_F(PostCodes, TheFormEditsTheRowAndKeepsItsAreaReference) {
  auto table = std::make_shared<Post_Code>();  // MELBOURNE first in suburb order
  PostCodePage form(nullptr, peldll::OwnRecordTable(table), false);
  form.show();
  EXPECT_EQ(runtime::Trim(form.mSUBURB->text().toStdString()), "MELBOURNE");
  form.mSUBURB->setText("CARLTON");
  // The form and the list share one table object, which now stands on SYDNEY. Saving must go back
  // to the record the form was opened on, or CARLTON would overwrite SYDNEY.
  table->skip(1);  // the list moves on
  ASSERT_TRUE(form.SaveButton());
  // Code 3000 and area 40 stay with the renamed row, and SYDNEY is untouched.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"3000 CARLTON VIC 40", "2000 SYDNEY NSW 12"}));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(PostCodes, ANewPostCodeStartsBlankAndHasNoAreaReference) {
  PostCodePage form(nullptr, nullptr, true);
  form.show();
  // Empty, not blanks to the field's width: those would fill the edit to
  // its length and swallow what is typed.
  EXPECT_EQ(form.mPOSTCODE->text(), QString());
  EXPECT_EQ(form.mSUBURB->text(), QString());
  // The values are typed key by key, because setting the text would replace any leftover blanks
  // and hide them.
  QTest::keyClicks(form.mPOSTCODE, "4000");
  QTest::keyClicks(form.mSUBURB, "BRISBANE");
  QTest::keyClicks(form.mSTATE, "QLD");
  EXPECT_EQ(form.mPOSTCODE->text(), "4000");
  ASSERT_TRUE(form.SaveButton());
  const std::vector<std::string> rows = Rows();
  // front() on an empty vector is undefined, so the test stops here if nothing was read.
  ASSERT_FALSE(rows.empty());
  // BRISBANE sorts before MELBOURNE and SYDNEY, so the new row comes first. Its area reference was
  // never entered and is 0.
  EXPECT_EQ(rows.front(), "4000 BRISBANE QLD 0");
}

TEST_F(PostCodes, AStoredPostCodeShowsTrimmedAndTypingAddsToIt) {
  {
    // The inner block ends the adding form before the stored row is opened for editing.
    PostCodePage add(nullptr, nullptr, true);
    QTest::keyClicks(add.mPOSTCODE, "4000");
    QTest::keyClicks(add.mSUBURB, "BRISBANE");
    ASSERT_TRUE(add.SaveButton());
  }
  auto table = std::make_shared<Post_Code>();
  table->goTop();
  PostCodePage form(nullptr, peldll::OwnRecordTable(table), false);
  form.show();
  EXPECT_EQ(form.mSUBURB->text(), "BRISBANE") << "the field's padding is not shown";
  form.mSUBURB->setFocus();
  // The cursor goes to the end with nothing selected, so typing adds to the text. With padding in
  // the edit, " CITY" would land behind the blanks or not fit.
  form.mSUBURB->end(false);
  QTest::keyClicks(form.mSUBURB, " CITY");
  EXPECT_EQ(form.mSUBURB->text(), "BRISBANE CITY");
}

TEST_F(PostCodes, ARefusedLockKeepsTheFormOpenWithItsValues) {
  auto table = std::make_shared<Post_Code>();
  PostCodePage form(nullptr, peldll::OwnRecordTable(table), false);
  form.show();
  form.mSUBURB->setText("CARLTON");
  Post_Code other;
  // The lock must be on the very record the form edits; a lock on another row would not stop the
  // save.
  other.goTo(table->recNo());
  ASSERT_TRUE(other.table().lockRecord());
  EXPECT_FALSE(form.SaveButton());
  EXPECT_TRUE(sink_.saw("Unable to Lock Record - File : PCODE: Record In Use"));
  // The form stays open with what was typed, so the user can save again once the record is free.
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.mSUBURB->text(), "CARLTON");
  other.table().unlock();
  // Nothing was written: the stored row still has its old suburb.
  EXPECT_EQ(Rows()[0], "3000 MELBOURNE VIC 40");
}

TEST_F(PostCodes, TheImportReplacesTheRowsLessTheHeadingAndCountsThem) {
  const std::string csv = folders_.Write("codes.csv",
                                         "Postcode,Suburb,State,Area\r\n"
                                         "5000,ADELAIDE,SA,7\r\n"
                                         "6000,PERTH,WA,9\r\n");
  ASSERT_TRUE(Import(csv));
  // SYDNEY and MELBOURNE are gone, since the import replaces the table's rows and does not add to
  // them. Three lines less the heading give the count of 2.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"5000 ADELAIDE SA 7", "6000 PERTH WA 9"}));
  EXPECT_TRUE(sink_.saw("Post Codes Imported: 2"));
}

TEST_F(PostCodes, TheImportReadsTheLinesAsDelimitedText) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> rows;
  };
  // Expected rows are in suburb order, not file order: in quotes.csv the O"BRIEN line comes second
  // but is read first. In full.csv the suburb is É and 29 S, which is 30 characters but 31 bytes
  // in UTF-8, and it fits.
  const Case cases[] = {
      // A spreadsheet's "CSV (Macintosh)": lines end in CR alone.
      {"cr.csv",
       "Postcode,Suburb,State,Area\r5000,ADELAIDE,SA,7\r6000,PERTH,WA,9\r",
       {"5000 ADELAIDE SA 7", "6000 PERTH WA 9"}},
      {"lf.csv", "h\n5000,ADELAIDE,SA,7\n6000,PERTH,WA,9", {"5000 ADELAIDE SA 7", "6000 PERTH WA 9"}},
      // UTF-8 with its mark, stored in the table's code page and read back.
      {"utf8.csv",
       "\xEF\xBB\xBFh\r\n2000,\"SYD \"\"NEW\"\" CAF\xC3\x89\",NSW,1\r\n",
       {"2000 SYD \"NEW\" CAF\xC3\x89 NSW 1"}},
      // Missing values stay empty, values beyond the area are dropped.
      {"counts.csv", "h\r\n5000,ADELAIDE\r\n6000,PERTH,WA,9,extra\r\n", {"5000 ADELAIDE  0", "6000 PERTH WA 9"}},
      // Quotes enclose a value; a quote inside one is part of it.
      {"quotes.csv",
       "h\r\n\"3182\",\"ST KILDA, WEST\",VIC,3\r\n3000,O\"BRIEN,VIC,1\r\n",
       {"3000 O\"BRIEN VIC 1", "3182 ST KILDA, WEST VIC 3"}},
      // A text as long as its field fits, whatever its letters' bytes.
      {"full.csv",
       "h\r\n123456,\xC3\x89" + std::string(29, 'S') + ",NSW,2\r\n",
       {"123456 \xC3\x89" + std::string(29, 'S') + " NSW 2"}},
      // A blank first line is the heading: the first data line stays.
      {"blank.csv", "\r\n5000,ADELAIDE,SA,7\r\n6000,PERTH,WA,9\r\n", {"5000 ADELAIDE SA 7", "6000 PERTH WA 9"}},
      // An old DOS file's closing end-of-file byte ends it as it should.
      {"dos.csv", "h\r\n5000,ADELAIDE,SA,7\r\n6000,PERTH,WA,9\r\n\x1A", {"5000 ADELAIDE SA 7", "6000 PERTH WA 9"}},
  };
  // No reset is needed between the cases: each successful import replaces the rows of the one
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink_.boxes.clear();
    EXPECT_TRUE(Import(folders_.Write(c.name, c.file)));
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_TRUE(sink_.saw("Post Codes Imported: " + std::to_string(c.rows.size())));
  }
}

TEST_F(PostCodes, AFailedImportLeavesTheOldRows) {
  const std::vector<std::string> before = Rows();
  struct Case {
    const char* name;
    std::string file;  // empty: nothing written
    const char* warning;
  };
  // Several files have a good line before the bad one, such as ADELAIDE before the area "nine", so
  // rows written as they are read would show up here. A seven-character code is too long, where
  // full.csv above fits six. A null warning means that one message is expected but its text is not
  // checked.
  const Case cases[] = {
      {"quote.csv", "Postcode,Suburb\r\n5000,ADELAIDE,SA,7\r\n\"6000,PERTH,WA,9\r\n", nullptr},
      {"area.csv", "h\r\n5000,ADELAIDE,SA,7\r\n6000,PERTH,WA,nine\r\n", nullptr},
      {"wide.csv", "h\r\n5000,ADELAIDE,SA,1234\r\n", nullptr},
      // A stray end-of-file byte would end the import at line 2 unsaid.
      {"stray.csv",
       "h\r\n5000,ADEL\x1A"
       "AIDE,SA,7\r\n6000,PERTH,WA,9\r\n",
       nullptr},
      {"missing.csv", "", " - File Not found"},
      // A file that yields no rows changes nothing.
      {"heading.csv", "Postcode,Suburb,State,Area\r\n", nullptr},
      {"empty.csv", "", nullptr},
      {"long.csv", "h\r\n1234567,SYDNEY,NSW,2\r\n", nullptr},
      {"nul.csv", std::string("h\r\n2000,SYD") + '\0' + "NEY,NSW,2\r\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink_.boxes.clear();
    // The name decides, not the empty text: empty.csv has no text either but is written, so that a
    // file without content and a file that does not exist are both tried.
    const bool missing = std::string(c.name) == "missing.csv";
    const std::string path = missing ? folders_.root + c.name : folders_.Write(c.name, c.file);
    EXPECT_FALSE(Import(path));
    // The cases share one table, so damage done by one of them would also fail those after it.
    EXPECT_EQ(Rows(), before);
    ASSERT_EQ(sink_.boxes.size(), 1u);
    if (c.warning) {
      EXPECT_EQ(sink_.boxes[0].text, path + c.warning);
    }
  }
}

TEST_F(PostCodes, AFileThatYieldsNoRowsOrHasABadLineIsToldSo) {
  const std::vector<std::string> before = Rows();
  struct Case {
    const char* name;
    std::string file;
    std::string told;  // after the file's path where it names it
  };
  const Case cases[] = {
      {"heading.csv", "Postcode,Suburb,State,Area\r\n", "No Rows Found In "},
      {"empty.csv", "", "No Rows Found In "},
      {"crheading.csv", "Postcode,Suburb,State,Area\r", "No Rows Found In "},
      {"long.csv", "h\r\n2000,SYDNEY,NEWSOUTHWALES,2\r\n",
       "Post Code Import Failed: Line 2: STATE \"NEWSOUTHWALES\" Is Too Long For The Field"},
      {"code.csv", "h\r2000,SYDNEY,NSW,1\r200000001,SYDNEY,NSW,1\r",
       "Post Code Import Failed: Line 3: POSTCODE \"200000001\" Is Too Long For The Field"},
      {"nul.csv", std::string("h\r\n2000,SYD") + '\0' + "NEY,NSW,2\r\n",
       "Post Code Import Failed: Line 2: holds a NUL byte"},
      // The table's code page has no such letter: it would be stored as '?'.
      {"han.csv", "h\r\n2000,\xE4\xB8\xAD,NSW,2\r\n",
       "Post Code Import Failed: Line 2: SUBURB \"\xE4\xB8\xAD\" holds a character the table cannot hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink_.boxes.clear();
    const std::string path = folders_.Write(c.name, c.file);
    EXPECT_FALSE(Import(path));
    ASSERT_EQ(sink_.boxes.size(), 1u);
    // rfind with position 0 tests whether the text starts with "No Rows". Those messages end with
    // the file's path, and the others are complete as they stand.
    const bool named = c.told.rfind("No Rows", 0) == 0;
    EXPECT_EQ(sink_.boxes[0].text, named ? c.told + path : c.told);
    EXPECT_EQ(Rows(), before) << "the old rows are kept";
  }
}

// Stopped at any write (the workstation lost), the import leaves the old
// rows; run again, the file's rows stand, each once.
TEST_F(PostCodes, AKillAtAnyWriteLeavesTheOldRowsAndTheNextRunGivesEachRowOnce) {
  std::string text = "Postcode,Suburb,State,Area\r";
  std::vector<std::string> rows;
  // The suburbs are numbered with one digit, so that suburb order is also the order of the file.
  // From 10 on, SUBURB10 would sort before SUBURB2 and the two lists would no longer match.
  for (int i = 1; i <= 5; ++i) {
    const std::string suburb = "SUBURB" + std::to_string(i);
    text += std::to_string(4000 + i) + "," + suburb + ",QLD," + std::to_string(i) + "\r";
    rows.push_back(std::to_string(4000 + i) + " " + suburb + " QLD " + std::to_string(i));
  }
  const std::string csv = folders_.Write("codes.csv", text);
  const std::vector<std::string> before = Rows();
  glass_testing::KillTable t;
  t.folder = folders_.data;
  // The import is called without its dialog, so a run that is stopped has no window open.
  t.op = [&] { return Post_Code::Import(csv).ok(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // A fair number of stops is required, or the check for whole states could pass with hardly a
  // write tried.
  EXPECT_GT(run.killed, 10);
  EXPECT_TRUE(run.wholeEachTime()) << "a kill left part of the old rows or of the new";
  EXPECT_EQ(*run.states.begin(), run.before);
  // The finished run leaves the five new rows alone: the two from SetUp are replaced, and the
  // killed runs added none.
  EXPECT_EQ(Rows(), rows);
  ASSERT_TRUE(Post_Code::Import(csv).ok());
  EXPECT_EQ(Rows(), rows) << "a second run of the same file gives each row once";
}

TEST_F(PostCodes, AStrayEndOfFileByteIsRefusedByItsLine) {
  const std::vector<std::string> before = Rows();
  // The byte is alone on its line, but PERTH follows it, so it does not close the file. Taken as
  // the end, it would drop PERTH and still report one row as a success.
  const std::string csv = folders_.Write("stray.csv", "h\r\n5000,ADELAIDE,SA,7\r\n\x1A\r\n6000,PERTH,WA,9\r\n");
  EXPECT_FALSE(Import(csv));
  EXPECT_TRUE(
      sink_.saw("Post Code Import Failed: Line 3: an end-of-file byte (0x1A) stands before the end of the file"));
  EXPECT_EQ(Rows(), before);
}

TEST_F(PostCodes, AnImportWhileTheTableIsOpenElsewhereChangesNothing) {
  const std::string csv = folders_.Write("codes.csv", "h\r\n5000,ADELAIDE,SA,7\r\n");
  // This handle stays open during the whole import, which has to have the table to itself.
  Post_Code other;
  EXPECT_FALSE(Import(csv));
  EXPECT_TRUE(sink_.saw("Post Code Initialisation Failed"));
  // Reading is still possible beside the open handle, and both old rows are there.
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(PostCodes, TheListGivesUpItsTableForTheImportAndDeletesTheSelectedRows) {
  peldll::wpostcode list(nullptr);
  list.show();
  EXPECT_EQ(list.windowTitle(), "Post Codes");
  const std::string csv = folders_.Write("codes.csv", "h\r\n5000,ADELAIDE,SA,7\r\n6000,PERTH,WA,9\r\n");
  // The list keeps the table open, and the import would fail with it open, as the test before this
  // one shows. So the list lets go first and opens the table again afterwards.
  list.ReleaseTable();
  ASSERT_TRUE(Import(csv));
  list.ReopenTable();
  // The list had no table in between; a null pointer here would end the test run at the next line.
  ASSERT_NE(list.postCodes(), nullptr);
  list.postCodes()->goTop();
  list.oGrid->selectAll();
  // The Delete key runs the list's own deletion, with its own question.
  QTest::keyClick(list.oGrid->dataViewport(), Qt::Key_Delete);
  // Exactly one question: the grid must not ask one of its own on top of the list's.
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text, "Confirm Delete 2 Selected Post Codes") << "the question says how many go";
  EXPECT_TRUE(Rows().empty()) << "every selected row is deleted";
}

TEST_F(PostCodes, TheDeleteQuestionNamesTheOneRowOrCountsTheSelectedOnes) {
  peldll::wpostcode list(nullptr);
  list.show();
  const std::string csv =
      folders_.Write("codes.csv", "h\r\n5000,ADELAIDE,SA,7\r\n6000,PERTH,WA,9\r\n7000,HOBART,TAS,3\r\n");
  list.ReleaseTable();
  ASSERT_TRUE(Import(csv));
  list.ReopenTable();
  // The numbers are records in file order: 1 is ADELAIDE, 2 PERTH and 3 HOBART. With nothing
  // selected the current row is named, one selected row is named too, and from two on the question
  // gives their number.
  const struct {
    std::vector<uint32_t> selected;
    const char* question;
  } cases[] = {
      {{}, "Confirm Delete ADELAIDE"},
      {{1}, "Confirm Delete ADELAIDE"},
      {{1, 3}, "Confirm Delete 2 Selected Post Codes"},
      {{1, 2, 3}, "Confirm Delete 3 Selected Post Codes"},
  };
  // Each question is answered with no, so the same three rows serve all four cases.
  sink_.answer = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    // The current row is set each time, because the case without a selection depends on it.
    ASSERT_TRUE(list.postCodes()->goTo(1));
    // The selection of the round before would otherwise be added to this one and change the count.
    list.oGrid->selectNone();
    for (uint32_t r : c.selected) list.oGrid->selectRecord(r, true);
    sink_.questions.clear();
    list.DeleteRecord();
    ASSERT_EQ(sink_.questions.size(), 1u);
    EXPECT_EQ(sink_.questions[0].text, c.question);
  }
  EXPECT_EQ(Rows().size(), 3u) << "declined: nothing goes";
}

}  // namespace
