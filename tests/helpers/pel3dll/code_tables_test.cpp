/*
 * Checks code table lists both as stored in TABLES.DBF and as arrays in memory. The TableExpand
 * tests each build a temporary data folder, call the function by title, then reopen the table to
 * see what was really written. Two of them hold the file lock through a second table object,
 * standing in for another workstation. The lookup tests need no folder: they pass hand-made lists
 * of text and number pairs, or of plain texts, and compare the result.
 */
#include "helpers/pel3dll/code_tables.h"

#include <gtest/gtest.h>

#include "../helpers_fixture.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/web_record.h"
#include "peldll/tables/tables.h"

namespace {

using helpers_testing::LogCapture;
using helpers_testing::NotifyCounter;
using helpers_testing::PauseWatch;
using helpers_testing::TempFolder;
using runtime::Array;
using runtime::Value;

// A data folder holding an empty code-table table, made the data folder.
class CodeTableFolder {
 public:
  // The path must be set before a table object is opened, since add and records name no folder. A
  // failed creation is reported with EXPECT because the fatal ASSERT forms return from the
  // function, which a constructor does not allow.
  CodeTableFolder() : log_(folder_) {
    pel3dll::SetDataPath(folder_.path() + "/");
    xbase::Status s = xbase::Table::Create(folder_.file("TABLES.DBF"), peldll::Tables::Description().Spec());
    EXPECT_TRUE(s.ok()) << s.message();
  }
  const TempFolder& folder() const { return folder_; }
  const LogCapture& log() const { return log_; }
  // Adds a list directly.
  void add(const std::string& title, const std::vector<std::string>& elements) {
    peldll::Tables t;
    ASSERT_TRUE(t.table().append());
    ASSERT_TRUE(t.fieldPut("TITLE", Value(title)));
    // ELEMENTS tells how many of the numbered fields count. The fields start at A1, so elements[0]
    // goes to A1 and three elements fill A1 to A3.
    ASSERT_TRUE(t.fieldPut("ELEMENTS", Value(static_cast<int>(elements.size()))));
    for (size_t i = 0; i < elements.size(); ++i)
      ASSERT_TRUE(t.fieldPut("A" + std::to_string(i + 1), Value(elements[i])));
    ASSERT_TRUE(t.table().unlock());
  }
  int records() {
    peldll::Tables t;
    return static_cast<int>(t.recCount());
  }

 private:
  // Must stay declared before log_, which is built from it. Members are destroyed in reverse, so
  // the log capture also ends while the folder still exists.
  TempFolder folder_;
  LogCapture log_;
};

// Elements read from the table keep their trailing blanks to a width of 50, so expected texts are
// padded alike; an exact comparison with the bare word would fail.
std::string Padded(const std::string& s) { return runtime::PadR(s, 50); }

TEST(TableExpand, MissingListIsCreatedOnceWithTwoPlaceholders) {
  CodeTableFolder data;
  Array list = pel3dll::TableExpand("Payment Terms");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].array()[0].text(), Padded("Add To Tables 1"));
  EXPECT_EQ(list[0].array()[1].number(), 1);
  EXPECT_EQ(list[1].array()[0].text(), Padded("Add To Tables 2"));
  EXPECT_EQ(list[1].array()[1].number(), 2);
  EXPECT_EQ(pel3dll::TableExpand("  payment terms ").size(), 2u) << "found again, any case and blanks";
  EXPECT_EQ(data.records(), 1) << "created once";
  peldll::Tables t;
  ASSERT_TRUE(t.SeekTitle("PAYMENT TERMS"));
  EXPECT_EQ(runtime::AllTrim(t.fieldGet("TITLE").text()), "PAYMENT TERMS") << "stored in upper case";
  EXPECT_TRUE(t.fieldGet("MAXELEM").isEmpty());
  EXPECT_TRUE(data.log().lines().empty());
}

TEST(TableExpand, ExistingListsInBothForms) {
  CodeTableFolder data;
  data.add("JOB TYPES", {"Cut", "Temper", "Bevel"});
  data.add("EMPTY LIST", {});
  Array pairs = pel3dll::TableExpand("job types");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[2].array()[0].text(), Padded("Bevel"));
  EXPECT_EQ(pairs[2].array()[1].number(), 3);
  // With 1 as second argument the elements are the texts themselves, not pairs of text and
  // position.
  Array plain = pel3dll::TableExpand("JOB TYPES", 1);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[1].text(), Padded("Temper"));
  EXPECT_TRUE(pel3dll::TableExpand("EMPTY LIST").empty()) << "ELEMENTS 0 is an empty list";
  EXPECT_TRUE(pel3dll::TableExpand("   ").empty()) << "no list without a title";
  // Still the two lists added above: neither the empty list nor the blank title caused a record to
  // be created.
  EXPECT_EQ(data.records(), 2);
}

TEST(TableExpand, ListCreatedMeanwhileByAnotherWorkstationIsNotCreatedTwice) {
  CodeTableFolder data;
  peldll::Tables other;
  ASSERT_TRUE(other.table().lockFile());
  PauseWatch watch;
  // While this workstation waits for the file lock, the other one adds the list.
  watch.at(3, [&] {
    // An ASSERT that fails in here leaves just the lambda, not the test.
    ASSERT_TRUE(other.table().append());
    ASSERT_TRUE(other.fieldPut("TITLE", Value("RACKS")));
    ASSERT_TRUE(other.fieldPut("ELEMENTS", Value(1)));
    ASSERT_TRUE(other.fieldPut("A1", Value("North")));
    ASSERT_TRUE(other.table().unlock());
  });
  Array list = pel3dll::TableExpand("Racks");
  // One element, not two placeholders: the title has to be looked up again once the lock is
  // gained, as the lookup made before the wait is out of date.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].array()[0].text(), Padded("North"));
  EXPECT_EQ(data.records(), 1);
}

TEST(TableExpand, FileLockedElsewhereGivesAnEmptyListAndALogLine) {
  CodeTableFolder data;
  peldll::Tables other;
  ASSERT_TRUE(other.table().lockFile());
  PauseWatch watch;
  // No callback is set on the watch, so the lock stays held through every try and the call has to
  // give up.
  EXPECT_TRUE(pel3dll::TableExpand("Racks").empty());
  EXPECT_EQ(data.log().lines(), std::vector<std::string>{"Unable to Lock File - File : TABLES is Already in Use"});
  other.table().unlock();
  EXPECT_EQ(pel3dll::TableExpand("Racks").size(), 2u) << "nothing was left locked";
}

TEST(RecordHelpersOnTableObjects, SuspensionAndNotificationReachTheObjectsClients) {
  CodeTableFolder data;
  data.add("RACKS", {"North"});
  peldll::Tables t;
  // The seek comes first because the lock is taken on the record the object stands on.
  ASSERT_TRUE(t.SeekTitle("RACKS"));
  NotifyCounter counter;
  t.attach(&counter);
  ASSERT_TRUE(pel3dll::WebRecLockS(t));
  EXPECT_TRUE(t.notificationSuspended());
  ASSERT_TRUE(t.fieldPut("A1", Value("South")));
  EXPECT_TRUE(counter.codes.empty()) << "no field notices while suspended";
  EXPECT_TRUE(pel3dll::WebDbRelease(t, xbase::kNotifyFileChange));
  // The counter is declared after the table object and so is destroyed before it; detaching keeps
  // the object from holding a pointer to a dead client.
  t.detach(&counter);
  ASSERT_FALSE(counter.codes.empty());
  EXPECT_EQ(counter.codes.back(), xbase::kNotifyFileChange);
  EXPECT_FALSE(t.notificationSuspended());
}

TEST(CodeTableLookups, PositionsAndScans) {
  Array pairs = {Array{Value(Padded("Cash")), Value(1)}, Array{Value(Padded("")), Value(2)},
                 Array{Value(Padded("cheque")), Value(3)}, Array{Value(Padded("Card")), Value(4)}};
  Array plain = {Value(Padded("Cash")), Value(Padded("Card"))};
  struct GetCase {
    // Null stands for the empty list, which the loop puts in its place.
    const Array* list;
    double position;
    const char* text;
  };
  const GetCase gets[] = {{&pairs, 1, "Cash"}, {&pairs, 3, "cheque"}, {&pairs, 0, ""}, {&pairs, -1, ""},
                          {&pairs, 5, ""},     {&plain, 2, "Card"},   {nullptr, 1, ""}};
  Array none;
  for (const GetCase& c : gets) {
    EXPECT_EQ(pel3dll::TableGet(c.list ? *c.list : none, c.position), c.text) << c.position;
  }
  // The blanks are trimmed before the s is added, otherwise it would land after column 50.
  EXPECT_EQ(pel3dll::TableGetP(pairs, 1), "Cashs");
  EXPECT_EQ(pel3dll::TableGetP(pairs, 2), "") << "an empty element gets no s";
  // Comparing addresses shows that the chosen list itself is returned, not a copy.
  EXPECT_EQ(&pel3dll::RetTable(2, plain, pairs), &pairs);
  EXPECT_EQ(&pel3dll::RetTable(1, plain, pairs), &plain);

  EXPECT_EQ(pel3dll::TableGetScan(pairs, 3, 1), Padded("cheque")) << "untrimmed";
  EXPECT_EQ(pel3dll::TableGetScan(pairs, 9, 1), "");
  Array withZero = {Array{Value("Zero"), Value(0)}};
  EXPECT_EQ(pel3dll::TableGetScan(withZero, 0, 1), "") << "0 finds nothing, even an entry holding 0";

  Array bits = {Array{Value("Read "), Value(1)}, Array{Value("Write"), Value(2)}, Array{Value("Admin"), Value(4)}};
  // 5 is 1 + 4, so the entries numbered 1 and 4 are named, each trimmed, with the separator
  // between them and none at the end.
  EXPECT_EQ(pel3dll::TableGetScanBinary(bits, 5, ", "), "Read, Admin");
  EXPECT_EQ(pel3dll::TableGetScanBinary(bits, 0, ", "), "");
  // Here bits select by position, not by the number in the pair: matching numbers would have
  // brought in Card, which holds 4.
  EXPECT_EQ(pel3dll::TableGetScanInt(pairs, 5, "/"), "Cash/cheque") << "bits 0 and 2: positions 1 and 3";
  // The shift is done in 64 bits because shifting a plain int by 40 is undefined.
  EXPECT_EQ(pel3dll::TableGetScanInt(pairs, int64_t{1} << 40, "/"), "") << "bits past the list name nothing";
  EXPECT_EQ(pel3dll::TableGetScanString(pairs, " 3 "), 3);
  // A number the list does not hold gives 0, which is no valid position.
  EXPECT_EQ(pel3dll::TableGetScanString(pairs, "7"), 0);
}

TEST(CodeTableLookups, APlaceholderPrintsAsNothingButShowsOnScreens) {
  // The fourth entry differs from the first in case, yet must still be recognised as a
  // placeholder.
  const Array made = {Array{Value(Padded("Add To Tables 1")), Value(1)},
                      Array{Value(Padded("Add To Tables 2")), Value(2)}, Array{Value(Padded("Cheque")), Value(3)},
                      Array{Value(Padded("add to tables 1 ")), Value(4)}};
  const struct {
    double position;
    const char* shown;
    const char* printed;
  } cases[] = {{1, "Add To Tables 1", ""},
               {2, "Add To Tables 2", ""},
               {3, "Cheque", "Cheque"},
               {4, "add to tables 1", ""},
               {9, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(pel3dll::TableGet(made, c.position), c.shown) << c.position;
    EXPECT_EQ(pel3dll::TablePrintText(made, c.position), c.printed) << c.position;
  }
  EXPECT_FALSE(pel3dll::IsTablePlaceholder("Add To Tables 3")) << "a user's own entry";
}

TEST(CodeTableLookups, IssueKinds) {
  Array kinds = pel3dll::AIssueStatus();
  ASSERT_EQ(kinds.size(), 9u);
  EXPECT_EQ(pel3dll::TableGet(kinds, 1), "Bug");
  EXPECT_EQ(pel3dll::TableGet(kinds, 8), "Sales & Marketing");
  EXPECT_EQ(pel3dll::TableGetScan(kinds, 9, 1), "Unknown");
  // Written through the returned array to prove that a caller's change cannot leak into the next
  // call's list.
  kinds[0].array()[0] = Value("changed");
  EXPECT_EQ(pel3dll::TableGet(pel3dll::AIssueStatus(), 1), "Bug") << "a new array each call";
}

}  // namespace
