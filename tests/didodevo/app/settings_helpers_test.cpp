// The small shared pieces of the settings subsystem: parameter strings, the
// client's scan folder, the merge-code list and its export, and the date
// dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/app/settings/date_dialogs.h"
#include "didodevo/app/settings/hash_codes.h"
#include "didodevo/app/settings/parameter_strings.h"
#include "didodevo/app/settings/scan_folder.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/paths.h"
#include "platform/runtime/strfuncs.h"
#include "tests/peldll/app/app_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace {

namespace fs = std::filesystem;
using namespace didodevo;

// Each row that PARAMETERSPLIT returns is itself an array, with the key at index 0 and the value
// at index 1.
std::string Key(const runtime::Array& rows, size_t i) { return rows[i].array()[0].text(); }
std::string Value(const runtime::Array& rows, size_t i) { return rows[i].array()[1].text(); }

TEST(ParameterStrings, SplitAndLookUp) {
  struct Case {
    const char* text;
    char separator;
    std::vector<std::pair<std::string, std::string>> rows;
    const char* name;
  } cases[] = {
      {"A=1&B=2", '&', {{"A", "1"}, {"B", "2"}}, "two pieces"},
      {"", '&', {{" ", " "}}, "an empty text is one row of blanks"},
      {"A=1&junk&C=3", '&', {{"A", "1"}, {" ", " "}, {" ", " "}}, "a piece without = stops the split"},
      {"A=1&", '&', {{"A", "1"}, {" ", " "}}, "a trailing separator leaves a row of blanks"},
      {"K=a=b", '&', {{"K", "a=b"}}, "only the first = divides"},
      {"G073=12`G074= x ", '`', {{"G073", "12"}, {"G074", " x "}}, "nothing is trimmed"},
      {"=v&k=", '&', {{"", "v"}, {"k", ""}}, "empty keys and values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const runtime::Array rows = PARAMETERSPLIT(c.text, c.separator);
    // A size mismatch has to end the test here: the loop below runs over the returned rows and
    // indexes c.rows with the same i, so an extra row would read past the end of the expected
    // ones.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(Key(rows, i), c.rows[i].first) << i;
      EXPECT_EQ(Value(rows, i), c.rows[i].second) << i;
    }
  }
  const runtime::Array rows = PARAMETERSPLIT("A=1&B=2", '&');
  // The key is stored as "B" and asked for as "b", so the lookup must ignore case.
  EXPECT_EQ(CORVANPARAMETERVALUE(rows, "b"), "2");
  EXPECT_EQ(CORVANPARAMETERVALUE(rows, "Z"), "") << "absent: empty, never a blank";
  // C=3 stands after the malformed piece, where the split has already stopped. Its row holds
  // blanks, so C counts as absent although the text names it.
  EXPECT_EQ(CORVANPARAMETERVALUE(PARAMETERSPLIT("A=1&junk&C=3", '&'), "C"), "");
}

TEST(ParameterStrings, AMalformedPieceIsLogged) {
  apptest::TempFolder folder;
  const std::string log = folder.sub("logs") + "glass.log";
  // The log path outlives this test, so the old one is kept here and put back as soon as the split
  // has run.
  const std::string before = pel3dll::LogFilePath();
  pel3dll::SetLogFilePath(log);
  (void)PARAMETERSPLIT("A=1&secret-token&C=3", '&');
  pel3dll::SetLogFilePath(before);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  // Pieces are counted from 1: "junk"-style text in the middle of three is piece 2 of 3.
  EXPECT_NE(text.str().find("Piece 2 Of 3 Has No \"=\""), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("secret-token"), std::string::npos) << "the piece's text is not logged";
}

TEST(ScanFolder, TheNameIsBuiltFromSafeCharactersOnly) {
  struct Case {
    double ref;
    const char* search;
    const char* name;
    const char* why;
  } cases[] = {
      {1234, "J.B. SMITH", "1234JBSMI", "full stops, spaces and commas removed from the first 8"},
      {77, "ACME", "77ACME", "a short search name"},
      {5, "../../etc", "5et", "no way out of the attached-files folder"},
      {6, "A/B\\C:D", "6ABCD", "no separators or drive letters"},
      {8, "O'NEIL & SONS", "8ONEIL", "quotes and ampersands dropped; eight characters looked at"},
      {9, "AB-CD_EFG", "9AB-CD_EF", "dashes and underscores kept"},
  };
  // The search name is cut to eight characters first and stripped afterwards. "J.B. SMITH" becomes
  // "J.B. SMI" and then "JBSMI", which follows the client number as 1234JBSMI; stripping first
  // would let the T and H in.
  for (const Case& c : cases) EXPECT_EQ(ClientScanFolderName(c.ref, c.search), c.name) << c.why;
  // Only the client's part is stripped: an attached-files folder with a space stays where it is.
  EXPECT_EQ(ClientScanFolder("/srv/SCAN DOCS", 77, "ACME"), fs::path("/srv/SCAN DOCS/77ACME"));
  apptest::TempFolder folder;
  const fs::path att = folder.sub("att files");
  // This call must come before the one with true: both use client 12 and the same parent, so a
  // folder already made would hide a wrong result here.
  EXPECT_FALSE(fs::exists(MakeClientScanFolder(att, 12, "X", false))) << "the setting off makes no folder";
  const fs::path made = MakeClientScanFolder(att, 12, "X", true);
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_EQ(made, att / "12X");
  EXPECT_EQ(MakeClientScanFolder(att, 12, "X", true), made) << "an existing folder is no error";
}

class HashCodes : public ::testing::Test {
 protected:
  // The sink collects message boxes for the tests to read. Members are built before this body runs
  // and destroyed after the destructor's, so the registered pointer never outlives sink_.
  HashCodes() { pel2dll::SetMessageSink(&sink_); }
  ~HashCodes() override { pel2dll::SetMessageSink(nullptr); }
  guitest::AppGuard qt_;
  apptest::RecordingSink sink_;
  apptest::TempFolder folder_;
};

TEST_F(HashCodes, TheListShowsTheDescribedCodesSortedByDescriptionThenByCode) {
  const auto rows = HashCodeRows();
  // Codes 0 to 42 would be 43 numbers; leaving out 10 and 30 gives 41.
  ASSERT_EQ(rows.size(), 41u);
  for (const auto& [code, description] : rows) {
    EXPECT_TRUE(code != 10 && code != 30 && code < 43) << code;
  }
  HASHCODELIST list(nullptr);
  EXPECT_EQ(list.windowTitle(), "List Of Hash (Merge) Codes");
  list.codes().goTop();
  EXPECT_EQ(runtime::AllTrim(list.codes().fieldGet("DESCRIPT").text()), "Account Opened Date");
  list.SORTCODE();
  // No goTop comes before this read, so SORTCODE itself must move to the first row.
  EXPECT_EQ(runtime::AllTrim(list.codes().fieldGet("HCODE").text()), "0");
  list.codes().goBottom();
  // The order is by number: compared as plain text, 9 would come after 42.
  EXPECT_EQ(runtime::AllTrim(list.codes().fieldGet("HCODE").text()), "42");
  list.SORTDESCRIPTION();
  // The list stood on its last row, so this also shows that SORTDESCRIPTION goes back to the top.
  EXPECT_EQ(runtime::AllTrim(list.codes().fieldGet("DESCRIPT").text()), "Account Opened Date");
}

TEST_F(HashCodes, TheExportWritesIntoTheReportFolderAndTellsAFailure) {
  // Called without an argument, SetRepPath gives the current folder, kept here for the restore at
  // the end.
  const std::string before = pel3dll::SetRepPath();
  const std::string reports = folder_.sub("reports");
  pel3dll::SetRepPath(reports);
  HASHCODELIST list(nullptr);
  // The export follows the list's current order, so sorting by code puts code 0 on the first line
  // checked below.
  list.SORTCODE();
  list.EXPORTHASH();
  std::ifstream in(reports + "HashCodes.csv");
  std::string first;
  std::getline(in, first);
  // getline removes only the newline, so the carriage return left at the end shows that lines
  // close with CR LF.
  EXPECT_EQ(first, "0,\"Today's Date\"\r");
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, reports + "HashCodes.csv Created");
  // A report folder that is not there: the failure is said, never "Created".
  pel3dll::SetRepPath(reports + "gone/");
  list.EXPORTHASH();
  // The box from the first export contains "Created", so this also fails if the second export
  // shows no box at all.
  EXPECT_EQ(sink_.boxes.back().text.find("Created"), std::string::npos) << sink_.boxes.back().text;
  pel3dll::SetRepPath(before.empty() ? " " : before);
}

// Plays the caller of DATESTWO, which receives the object and exchanges both dates with it through
// the SDATE and EDATE properties. Q_OBJECT in a .cpp file needs the .moc include at the end.
class DateObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QDate SDATE MEMBER sdate)
  Q_PROPERTY(QDate EDATE MEMBER edate)

 public:
  QDate sdate{2026, 3, 1}, edate{2026, 3, 31};
};

TEST(DateDialogs, OneDateComesBackAndTwoGoIntoTheCaller) {
  guitest::AppGuard qt;
  {
    guitest::GuiScript script;
    // The handler is registered before exec(), which blocks until the dialog closes; without a
    // click from the script the test would hang.
    script.On<DATESONE>([](DATESONE* d) {
      EXPECT_EQ(d->windowTitle(), "Date Selection");
      d->MDATE->setSelectedDate(QDate(2026, 7, 14));
      d->selectButton->click();
    });
    DATESONE dialog;
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_TRUE(script.Done()) << script.failure();
    // The chosen date is read after exec() has returned, while the dialog object still exists.
    EXPECT_EQ(dialog.DATERETURN(), runtime::Date::FromYmd(2026, 7, 14));
  }
  {
    guitest::GuiScript script;
    script.On<DATESONE>([](DATESONE* d) { d->cancelButton->click(); });
    DATESONE dialog;
    EXPECT_EQ(dialog.exec(), 0) << "Cancel gives 0";
    EXPECT_TRUE(script.Done()) << script.failure();
  }
  DateObject caller;
  // This dialog is never run with exec(): the constructor loads the caller's dates, and the click
  // writes both back before it returns.
  DATESTWO two(nullptr, &caller);
  EXPECT_EQ(two.STARTDATE->selectedDate(), QDate(2026, 3, 1)) << "opens on the caller's dates";
  EXPECT_EQ(two.ENDDATE->selectedDate(), QDate(2026, 3, 31));
  two.ENDDATE->setSelectedDate(QDate(2026, 2, 1));  // before the start: not checked
  two.selectButton->click();
  EXPECT_EQ(caller.sdate, QDate(2026, 3, 1));
  EXPECT_EQ(caller.edate, QDate(2026, 2, 1));
}

}  // namespace

#include "settings_helpers_test.moc"
