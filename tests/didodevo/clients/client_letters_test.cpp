// The client letters and lists: the filters, the list rows cut to their
// columns, letters merged with each client's own primary contact and sent
// to that contact's address, the window's modes and refusals, the layouts
// against the work tables; and the branch clients' move to another area.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <map>

#include "didodevo/clients/windows/area_client_transfer.h"
#include "didodevo/clients/windows/client_letters.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/reports/repclient.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/reports/letprint.h"
#include "peldll/reports/report_run.h"
#include "peldll/tables/letter.h"
#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::clients {
namespace client_letters_test {

using runtime::Value;

using clienttest::Add;

// Reads a column with the padding of its fixed width taken off both ends. It takes the common base
// type, so it serves whichever table the test has open.
std::string Text(xbase::DataServer& s, const char* column) { return runtime::AllTrim(s.fieldGet(column).text()); }

TEST(LetterFilters, CreditTermsAndTypeNarrowTheClients) {
  // Each case is a filter, a client's limit, terms and type, and whether the client passes. The
  // limit doubles as a status: 0 is refer, -1 stop credit and -2 closed. An empty list of terms or
  // types lets all of them through, and a default filter ignores the limits.
  const struct {
    const char* name;
    LetterFilters filters;
    double limit, terms, type;
    bool passes;
  } cases[] = {
      {"ignoring limits, refer passes", {}, 0, 1, 0, true},
      {"ignoring limits, closed passes", {}, -2, 1, 0, true},
      {"range -2..-1 keeps stop credit", {false, -2, -1, {}, {}, false}, -1, 1, 0, true},
      {"range -2..-1 keeps closed", {false, -2, -1, {}, {}, false}, -2, 1, 0, true},
      {"range -2..-1 drops refer", {false, -2, -1, {}, {}, false}, 0, 1, 0, false},
      {"bounds included", {false, 100, 500, {}, {}, false}, 500, 1, 0, true},
      {"one term keeps only that term", {true, 0, 0, {2}, {}, false}, 0, 2, 0, true},
      {"one term drops another", {true, 0, 0, {2}, {}, false}, 0, 1, 0, false},
      {"one type drops another", {true, 0, 0, {}, {1}, false}, 0, 1, 2, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PassesLetterFilters(c.filters, c.limit, c.terms, c.type), c.passes) << c.name;
}

// Every test starts with three clients that differ in what the letters depend on: Harbour has an
// e-mail address and a primary contact with another one, Stopped has an address but no contact,
// and Third has a contact but no address on either. Their limits give an ordinary client, a
// stopped one and a refer one.
class ClientLetters : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleAccounts);
    // Makes the pause between tries for a lock do nothing, so the test that meets a held record
    // does not sit and wait.
    pel3dll::SetLockPause([](int) {});
    // The suburb is longer than the list's 30 characters, for the test of the cut, and the address
    // differs from the contact's, so a letter shows which of the two was taken.
    harbour_ = Add<didodevo::CLIENT>({{"CLIENTREF", 1.0},
                                      {"SEARCHNAME", std::string("Harbour Glaziers")},
                                      {"EMAIL", std::string("accounts@harbour.test")},
                                      {"SUBURB", std::string("A Suburb Name Of Forty Characters Long!")},
                                      {"COUNTRY", std::string("NSW")},
                                      {"LIMIT", 5000.0}});
    stopped_ = Add<didodevo::CLIENT>({{"CLIENTREF", 2.0},
                                      {"SEARCHNAME", std::string("Stopped Glass")},
                                      {"EMAIL", std::string("stopped@glass.test")},
                                      {"LIMIT", -1.0}});
    other_ = Add<didodevo::CLIENT>({{"CLIENTREF", 3.0}, {"SEARCHNAME", std::string("Third Glass")}, {"LIMIT", 0.0}});
    // The contact belongs to its client through CLIENTREF. The contact's e-mail address is kept in
    // PHONE4.
    Add<didodevo::CONTACT>({{"CLIENTREF", 1.0},
                            {"SEARCHNAME", std::string("Smith")},
                            {"FIRSTNAME", std::string("Ann")},
                            {"PHONE4", std::string("ann@harbour.test")},
                            {"PRIMARY", true},
                            {"CONTACTREF", 8.0}});
    Add<didodevo::CONTACT>({{"CLIENTREF", 3.0},
                            {"SEARCHNAME", std::string("Jones")},
                            {"FIRSTNAME", std::string("Bob")},
                            {"PRIMARY", true},
                            {"CONTACTREF", 9.0}});
  }
  // Puts the real pause back and leaves the module, as both settings would otherwise carry over
  // into the next test.
  void TearDown() override {
    pel3dll::SetLockPause({});
    peldll::ModuleID(-1);
  }
  // Record numbers in the client table, as the selection and goTo use them, not the clients' own
  // CLIENTREF.
  uint32_t harbour_ = 0, stopped_ = 0, other_ = 0;
};

TEST_F(ClientLetters, LettersAreMergedWithEachClientsOwnPrimaryContact) {
  didodevo::CLIENTLOOKUP clients;
  const std::vector<uint32_t> recs = {harbour_, stopped_};
  // For e-mail the codes start with "~": 22 is the contact's first name and 2 the client's name.
  // The longest number has to be read first, or "~22" would give the client's name followed by a
  // 2. The nullptr is the place of the list table, which letters do not fill.
  LetterRun run = CollectLetterClients(clients, recs, {}, kModeLetters, kOutEmail, "Dear ~22, ~2 (~12)", nullptr);
  ASSERT_EQ(run.letters.size(), 2u);
  EXPECT_EQ(run.letters[0].text, "Dear Ann, Harbour Glaziers (0)") << "~22 is field 22, not ~2 and a 2";
  EXPECT_EQ(run.letters[0].email, "ann@harbour.test") << "the contact's e-mail address";
  EXPECT_EQ(run.letters[0].contactRef, 8);
  EXPECT_EQ(run.letters[1].text, "Dear , Stopped Glass (0)") << "no contact: its fields are empty";
  EXPECT_EQ(run.letters[1].email, "stopped@glass.test") << "no contact: the client's address";

  // Each way of sending has its own mark. Print merges "#" codes and leaves "~22" standing as
  // plain text.
  run = CollectLetterClients(clients, recs, {}, kModeLetters, kOutPrint, "Dear ~22", nullptr);
  EXPECT_EQ(run.letters.front().text, "Dear ~22") << "e-mail codes are not merged for print";

  // Stopped Glass has no primary contact, so of the two clients this leaves Harbour.
  LetterFilters primary;
  primary.primaryOnly = true;
  run = CollectLetterClients(clients, recs, primary, kModeLetters, kOutPrint, "Dear #22", nullptr);
  ASSERT_EQ(run.letters.size(), 1u);
  EXPECT_EQ(run.letters[0].clientRef, 1);

  // For Stopped Glass "#22" gives an empty text, so it gets no letter even without the primary
  // filter.
  run = CollectLetterClients(clients, recs, {}, kModeLetters, kOutPrint, "#22", nullptr);
  ASSERT_EQ(run.letters.size(), 1u) << "a letter merged to nothing leaves its client out";
  EXPECT_EQ(run.letters[0].text, "Ann");

  // The callback is asked before a client is taken and stops the run by answering false. It gives
  // true at the first client (1 < 2) and false at the second (2 < 2), so one letter is collected.
  int steps = 0;
  run = CollectLetterClients(clients, {harbour_, stopped_, other_}, {}, kModeLetters, kOutPrint, "#2", nullptr,
                             [&steps] { return ++steps < 2; });
  EXPECT_TRUE(run.cancelled);
  EXPECT_EQ(run.letters.size(), 1u) << "a cancel keeps what was collected";
}

TEST_F(ClientLetters, TheListRowsCarryTheStatusAndAreCutToTheirColumns) {
  didodevo::CLIENTLOOKUP clients;
  didodevo::REPCLIENT rows;
  LetterFilters credit;
  // The range -2 to 10000 takes in all three limits, 0, -1 and 5000, so the credit filter is in
  // force but drops none of them.
  credit.ignoreCredit = false;
  credit.minimum = -2;
  credit.maximum = 10000;
  // The records are handed over in the reverse of the order they were added, so rows written in
  // table order would show up below.
  const LetterRun run =
      CollectLetterClients(clients, {other_, stopped_, harbour_}, credit, kModeList, kOutPreview, "", &rows);
  EXPECT_EQ(run.listed, 3);
  std::vector<std::string> names, statuses;
  for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1)) {
    names.push_back(Text(rows, "SEARCHNAME"));
    // In the work table CLIENTNAME carries the credit status, while the client's name is in
    // SEARCHNAME.
    statuses.push_back(Text(rows, "CLIENTNAME"));
    if (Text(rows, "SEARCHNAME") == "Harbour Glaziers") {
      EXPECT_EQ(Text(rows, "SUBURB"), "A Suburb Name Of Forty Charact") << "suburb, state cut to 30";
      EXPECT_EQ(rows.fieldGet("CLIENTREF").number(), 1);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Third Glass", "Stopped Glass", "Harbour Glaziers"}))
      << "in the selection's order";
  // Third Glass has limit 0 and reads as refer, Stopped Glass has -1 and reads as stop credit.
  EXPECT_EQ(statuses[0], "Refer:");
  EXPECT_EQ(statuses[1], "Stop Credit:");
}

TEST_F(ClientLetters, TheWindowFollowsItsModeAndRefusesWithoutALetterOrAClient) {
  ASSERT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
  QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
  auto* list = frame ? qobject_cast<CLIENTLISTBASE*>(frame->widget()) : nullptr;
  ASSERT_NE(list, nullptr);
  { Add<peldll::Letter>({{"LETTERNAME", std::string("Welcome")}, {"LETTER", std::string("Dear #22")}}); }
  // The letter was filed before the window opens, so DOCLIST has one entry. In letters mode the
  // list buttons are off and the letters can be chosen.
  auto* letters = qobject_cast<CLIENTLETTERS*>(list->CLIENTPRINTFORM(kModeLetters));
  ASSERT_NE(letters, nullptr);
  EXPECT_EQ(letters->windowTitle(), "Client Letter/List Print");
  EXPECT_TRUE(letters->CHECKCREDIT->isChecked());
  EXPECT_FALSE(letters->EXPORTLIST->isEnabled());
  EXPECT_FALSE(letters->PREVIEWLIST->isEnabled());
  EXPECT_TRUE(letters->DOCLIST->isEnabled());
  EXPECT_EQ(letters->DOCLIST->count(), 1);
  // A letter is on file but none is chosen, so preview, print and e-mail must each refuse with
  // exactly one box. The boxes are emptied every time round to keep the counts apart.
  for (auto button :
       {&CLIENTLETTERS::PREVIEWLETTERBUTTON, &CLIENTLETTERS::PRINTLETTERBUTTON, &CLIENTLETTERS::EMAILLETTERBUTTON}) {
    sink_.boxes.clear();
    (letters->*button)();
    EXPECT_EQ(sink_.texts(), std::vector<std::string>{"Letter Not Selected"});
  }
  letters->close();

  // In labels mode it is the other way round: the letter controls and the primary filter are off,
  // and the list can be exported.
  auto* labels = qobject_cast<CLIENTLETTERS*>(list->CLIENTPRINTFORM(kModeLabels));
  ASSERT_NE(labels, nullptr);
  EXPECT_FALSE(labels->PRINTLETTER->isEnabled());
  EXPECT_FALSE(labels->CHECKPRIMARY->isEnabled());
  EXPECT_FALSE(labels->DOCLIST->isEnabled());
  EXPECT_TRUE(labels->EXPORTLIST->isEnabled());
  sink_.boxes.clear();
  labels->PREVIEWLISTBUTTON();
  EXPECT_EQ(sink_.texts(), std::vector<std::string>{"No Clients Selected"}) << "nothing selected";
  EXPECT_TRUE(labels->isVisible()) << "the window stays for another run";

  // Two clients chosen: the list is exported through its layout.
  std::filesystem::create_directories(pel3dll::SetRptPath());
  // The layout is read from the report folder, which the test has to fill itself. Overwriting lets
  // the copy succeed when a file of that name is there already.
  std::filesystem::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repclist.rpt",
                             pel3dll::SetRptPath() + "repclist.rpt", std::filesystem::copy_options::overwrite_existing);
  // The selection is made in the client list by record number, and the window opened from the list
  // afterwards works on those clients.
  list->Browser()->selectRecord(harbour_, true);
  list->Browser()->selectRecord(stopped_, true);
  auto* names = qobject_cast<CLIENTLETTERS*>(list->CLIENTPRINTFORM(kModeList));
  ASSERT_NE(names, nullptr);
  sink_.boxes.clear();
  names->EXPORTBUTTON();
  // Two listed, as many as were selected. The third client is on file but was not chosen.
  EXPECT_EQ(names->lastRun().listed, 2);
  ASSERT_FALSE(sink_.texts().empty());
  EXPECT_NE(sink_.texts().back().find(" Exported."), std::string::npos) << sink_.texts().back();
}

TEST_F(ClientLetters, TheLayoutsPrintOnlyWhatTheirWorkTablesHold) {
  // The columns that the client layouts may print, each with its type, width, decimals and
  // heading. They have to agree with the work table's description, or the layout would ask for
  // something the rows do not hold.
  const peldll::ReportStructure clientShape = {
      {"SEARCHNAME", 'C', 40, 0, "Client"},      {"TELEPHONE1", 'C', 20, 0, "Telephone"},
      {"TELEPHONE2", 'C', 20, 0, "Telephone 2"}, {"FAX", 'C', 60, 0, "Fax"},
      {"CONTACT1", 'C', 30, 0, "Contact"},       {"STREET1", 'C', 30, 0, "Street"},
      {"STREET2", 'C', 30, 0, "Street 2"},       {"SUBURB", 'C', 30, 0, "Suburb"},
      {"CLIENTREF", 'N', 6, 0, "Ref"},           {"POSTCODE", 'N', 4, 0, "P/Code"},
      {"CLIENTNAME", 'C', 40, 0, "Status"}};
  // The same for the letters, whose text is a memo column because it has no fixed length.
  const peldll::ReportStructure letterShape = {{"KEY", 'N', 8, 0, "Key"},
                                               {"LABEL", 'C', 50, 0, "Label"},
                                               {"LETTER", 'M', 10, 0, "Letter"},
                                               {"EMAIL", 'C', 50, 0, "Email"},
                                               {"PAGEHEAD", 'C', 100, 0, "Pagehead"}};
  // Pairs each layout file with the columns it may use and the table behind it. The names list and
  // the labels share one work table.
  const struct {
    const char* name;
    const peldll::ReportStructure* shape;
    const peldll::TableDesc* table;
  } layouts[] = {{"repclist", &clientShape, &didodevo::REPCLIENT::Description()},
                 {"repclab", &clientShape, &didodevo::REPCLIENT::Description()},
                 {"repletter", &letterShape, &peldll::LetterPrint::Description()}};
  for (const auto& l : layouts) {
    report::Layout layout;
    const auto read =
        report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + l.name + ".rpt", &layout);
    // An unreadable layout ends the test here, before the comparison could run on an empty one.
    ASSERT_TRUE(read.ok()) << l.name << ": " << read.message();
    // REPCLIENT holds all 170 columns of its description; the letters
    // window writes eleven and leaves the rest empty.
    std::vector<std::string> problems;
    // Columns that the table has and the grid leaves out are reported as well. Those are expected
    // here and passed over, while any other difference is kept.
    for (const std::string& p : peldll::ReportShapeProblems(l.name, *l.shape, *l.table, &layout))
      if (p.find("is not in the grid") == std::string::npos) problems.push_back(p);
    // Compared with an empty list rather than by size, so that a failure prints the problems
    // themselves.
    EXPECT_EQ(problems, std::vector<std::string>{});
  }
}

TEST_F(ClientLetters, TheSelectedClientsMoveToTheAreaChosenAndAHeldOneStays) {
  // The area has to be on file, since a transfer looks it up before it moves anyone.
  Add<didodevo::RUNAREA>({{"AREAREF", 7.0}, {"AREANAME", std::string("North")}});
  didodevo::CLIENTPARENT clients;
  didodevo::CLIENTPARENT other;  // another workstation holds the stopped client
  // A lock taken through a second open table counts as another user's, so the transfer below
  // cannot get this record.
  ASSERT_TRUE(other.table().lockRecord(stopped_));
  // Two of three: the held client is passed over and does not stop the one after it.
  EXPECT_EQ(TransferClientsToArea(clients, {harbour_, stopped_, other_}, 7), 2);
  // Let go before the areas are read and the next transfer is tried.
  ASSERT_TRUE(other.table().unlock());
  EXPECT_EQ(TransferClientsToArea(clients, {harbour_}, 0), 0) << "no area chosen: nothing moves";
  std::vector<double> areas;
  for (const uint32_t rec : {harbour_, stopped_, other_}) {
    ASSERT_TRUE(clients.goTo(rec));
    areas.push_back(clients.fieldGet("POINTS").number());
  }
  // The area is kept in POINTS. The held client in the middle still has 0, and the transfer to
  // area 0 has not taken Harbour out of 7.
  EXPECT_EQ(areas, (std::vector<double>{7, 0, 7}));
}

// The area list was read before another workstation deleted South (no
// clients: allowed): the transfer moves no one into it, told; an area
// whose lock another workstation holds moves no one while it is held.
TEST_F(ClientLetters, NoClientIsMovedIntoAnAreaDeletedMeanwhile) {
  const uint32_t south = Add<didodevo::RUNAREA>({{"AREAREF", 6.0}, {"AREANAME", std::string("South")}});
  {
    didodevo::RUNAREA other;  // the other workstation's delete
    ASSERT_TRUE(other.goTo(south));
    // The deletion goes through the edit that the program's windows use. Each step needs the one
    // before it: the lock, then the delete, then the commit.
    pel2dll::RecordEdit e(other, pel2dll::EditMode::kLock);
    ASSERT_TRUE(e && e.deleteRecord() && e.commit(0));
  }
  didodevo::CLIENTPARENT clients;
  // Both clients are free to be locked, so the count of 0 is due to the area alone.
  EXPECT_EQ(TransferClientsToArea(clients, {harbour_, other_}, 6), 0);
  ASSERT_FALSE(sink_.boxes.empty());
  // Checked against the function and then against the words themselves, so a change of wording
  // does not pass unnoticed.
  EXPECT_EQ(sink_.boxes.back().text, AreaGoneText(6));
  EXPECT_EQ(sink_.boxes.back().text, "Delivery Area Reference : 6, Not Found - No Client Moved Into It");
  EXPECT_EQ(TransferClientsToArea(clients, {harbour_}, 9), 0) << "an area never on file";
  // Read back from the table, since a count of 0 alone would not show that the records were left
  // as they were.
  for (const uint32_t rec : {harbour_, other_}) {
    ASSERT_TRUE(clients.goTo(rec));
    EXPECT_EQ(clients.fieldGet("POINTS").number(), 0);
  }
}

}  // namespace client_letters_test
}  // namespace didodevo::clients
