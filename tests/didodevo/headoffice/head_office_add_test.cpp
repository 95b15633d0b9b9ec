// Adding stock items and services through the head office, against a head
// office answering here: what travels, the checks in their order, what the
// branch keeps under the head office's reference, and where the calling
// list's grid ends up. The stock and services lists' Add are tested with
// their lists.
#include "didodevo/headoffice/windows/head_office_add.h"

#include <gtest/gtest.h>

#include "helpers/pel3dll/record_lock.h"

#include <QComboBox>
#include <QLineEdit>
#include <optional>

#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/app/decision.h"
#include "platform/grid/glass_grid.h"
#include "tests/didodevo/headoffice/head_office_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::headoffice {
namespace {

using namespace headoffice_testing;

// One row of the table: what is typed and configured, up to reply, then what must be seen
// afterwards. The rows are filled by position, so a field inserted in the middle shifts the values
// after it. result, current and kept could then take each other's numbers without a compile error,
// as all three are plain numbers.
struct StockCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores, as GoogleTest requires of parameter names.
  const char* name;
  const char* thick;
  // Typed as it stands, blanks included. The first case types two blanks on each side and expects
  // the bare name to travel, and a name of three blanks counts as empty.
  const char* product;
  const char* tough;
  int type;                           // 0: none chosen
  // Two ways of having no link part here. Without a value the dialog stops with the credentials
  // message before asking anything. A blank address with port 0 passes that check, the question is
  // asked, and the attempt to connect is what fails.
  std::optional<ServerAddress> link;  // none: the settings lack the columns
  // Unset in the four cases whose checks fail first, since the dialog then stops before it asks.
  // False in QuestionRefused, where nothing may be sent although the entry is complete.
  std::optional<bool> question;       // the answer, when asked
  // A ready reply is also given where nothing should be sent. With QuestionRefused it would bring
  // in reference 9, so a request that slipped out would show in the result as well as in request_.
  std::optional<std::string> reply;   // none: the real network
  // Compared as a whole, so the text, number and order of the messages all count. An empty list
  // also says that a successful add shows no message.
  std::vector<std::string> boxes;     // in order
  Pairs header;                       // what reached the head office; empty: nothing
  // The reference the dialog hands back, or 0 when it ends without an item. A refusal after the
  // head office has answered gives 0 too, as in OtherAnswerWithoutTheItemHere, where 30 was named
  // but is not held here.
  int result;
  // 0 means the list stays on the record it stood on, which the test reads beforehand. In this
  // table the value equals result in every case; the services' table has one where they differ.
  double current;  // the list's item afterwards
  // Read for a result above 0. It is 1 both when a record was added and when the branch already
  // had it, so a 2 would mean that the item was added twice.
  int kept;        // local records under the result's reference
};

// The header expected in every case that sends. It is the trimmed entry in the head office's
// fields: thickness "4" has become "4.00", the type goes as its code in G020, and G000 repeats the
// 3 that the GAct block carries.
const Pairs kLowE = {{"G000", "3"}, {"G015", "Clear Low E"}, {"G016", "4.00"}, {"G017", "Tough Low E"}, {"G020", "1"}};

// The head office's answer naming the item it keeps under ref.
Pairs AnsweredAs(const char* name, const char* thick, const char* type, const char* ref, const char* code) {
  // Lets a case answer with an item other than the typed one. G015, G016, G017 and G020 are fields
  // of the request too; G007 adds the reference and G081 the outcome. For stock the cases use 4
  // for an item just added, 3 for one already there, and 2 for the other answer, after which
  // nothing is added here.
  return {{"G015", name}, {"G016", thick}, {"G017", ""}, {"G020", type}, {"G007", ref}, {"G081", code}};
}

// The branch numbered "Bronze" 2 itself; the head office's 2 is another item.
const std::string kBronzeTaken =
    "Stock Item Not Added - The Head Office Gave Reference 2 To \"Clear Low E\" 4.00mm Type 1, Which This Branch "
    "Uses For \"Bronze\" 5.00mm Type 1 - Call Support";

// WithParamInterface adds the parameter to the HeadOffice fixture that the TEST_F cases use too,
// without a second testing::Test base. GoogleTest builds a new fixture object for every row.
class StockAdd : public HeadOffice, public ::testing::WithParamInterface<StockCase> {};

// Sets up the link and the reply, gives the dialog a list to move, types the entry and runs Save
// through the fixture, then looks at the messages, the result, the request, the list's position
// and the stock records. The request is checked apart from the result because several cases send a
// correct one and are refused afterwards.
TEST_P(StockAdd, Cases) {
  const StockCase& c = GetParam();
  app_.settings.AHEADOFFICE = c.link;
  // With no reply set up the dialog makes a real connection attempt. The one case without a reply
  // relies on this: its address is blank and the attempt must fail.
  if (c.reply) Answer(*c.reply);
  // The calling list's grid, over a stock table of its own.
  STOCK listed;
  // The list is bound to listed, a table object of the test's own, which the dialog can reach
  // through the grid pointer it is given. A change of record in listed therefore means that the
  // dialog moved the caller's list.
  grid::GlassGrid list;
  list.use(&listed, {"PRODUCTREF", "PRODUCT"});
  // Puts the list on a known record first. If that fails there is no starting reference to compare
  // with, so the test stops here.
  ASSERT_TRUE(listed.goTop());
  const double before = Num(listed, "PRODUCTREF");
  // Taken before the dialog runs, for the cases that must add nothing.
  const int rows = StockCount(-1, true);
  STOCKHEADOFFICE d(nullptr, &list);
  d.mTHICK->setText(c.thick);
  d.mPRODUCT->setText(c.product);
  d.mTOUGHNAME->setText(c.tough);
  // The type is looked up by the code stored with the entry, not by its place in the box. Index -1
  // leaves the box with no choice, which is how type 0 reaches the empty type check. findData also
  // gives -1 for an unknown code, so a wrong number in the table would show up as that same
  // message.
  d.mTYPE->setCurrentIndex(c.type == 0 ? -1 : d.mTYPE->findData(c.type));
  Save(d, c.question);
  EXPECT_EQ(Boxes(), c.boxes);
  EXPECT_EQ(d.RESULT, c.result);
  if (c.header.empty()) {
    EXPECT_TRUE(request_.empty()) << "nothing is sent";
  } else {
    // Two blocks travel: GAct names the request, 3 for a stock item, and GHeader carries the
    // entry. Both are compared whole, so an extra field fails as well as a missing one.
    EXPECT_EQ(Block(request_, "GAct"), (Pairs{{"G000", "3"}}));
    EXPECT_EQ(Block(request_, "GHeader"), c.header);
    EXPECT_EQ(sent_.path, "/Glass/CorvanCGI.exe") << "the path is absolute";
    EXPECT_TRUE(sent_.https) << "the head office is reached over HTTPS only";
    EXPECT_EQ(sent_.host, "127.0.0.1") << "the address travels trimmed";
    EXPECT_EQ(sent_.port, 8080);
  }
  // A current of 0 is read as not moved, so the reference from before Save is expected. With 9
  // answered and stored the list must stand on 9; after a refusal it must stand where goTop left
  // it.
  EXPECT_EQ(Num(listed, "PRODUCTREF"), c.current ? c.current : before);
  if (c.result > 0) {
    EXPECT_EQ(StockCount(c.result), c.kept);
  }
  // Checked after successful cases too: a record appended without its reference being filled in
  // would be counted under 0.
  EXPECT_EQ(StockCount(0), 0) << "no blank record is left";
  // The total catches what a count by reference can miss: after a refusal a record might have been
  // stored under the number the head office gave, such as a second 2 beside the branch's own
  // Bronze.
  if (c.result == 0) {
    EXPECT_EQ(StockCount(-1, true), rows) << "nothing added";
  }
}

// With 3 or 4 answered, a reference free here gets a new record, the same item already under it is
// reused, and a different item there refuses the add. Items are the same when name, thickness and
// type agree; "bronze" matches "Bronze", and "5" matches 5.00. With 2 nothing is added: the list
// moves to the item held here, or a message says why not. The last rows give the order before
// sending: name, type, link, then the question. NameCheckedFirst lacks all three entries and still
// shows the name's message alone.
INSTANTIATE_TEST_SUITE_P(HeadOffice, StockAdd,
                         ::testing::Values(StockCase{"AddedThereKeptHere",
                                                     "4",
                                                     "  Clear Low E  ",
                                                     " Tough Low E ",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(Answered("9", "4")),
                                                     {},
                                                     kLowE,
                                                     9,
                                                     9,
                                                     1},
                                           StockCase{"AlreadyAtTheHeadOfficeStillKeptHere",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(Answered("12", "3")),
                                                     {},
                                                     kLowE,
                                                     12,
                                                     12,
                                                     1},
                                           StockCase{"OtherAnswerMovesToTheItemHere",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(AnsweredAs("CLEAR FLOAT", "6.00", "1", "1", "2")),
                                                     {},
                                                     kLowE,
                                                     1,
                                                     1,
                                                     1},
                                           StockCase{"OtherAnswerOverAnotherItemHereRefused",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(Answered("2", "2")),
                                                     {kBronzeTaken},
                                                     kLowE,
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"OtherAnswerWithoutTheItemHere",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(Answered("30", "2")),
                                                     {"Stock Item Not Found"},
                                                     kLowE,
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"AlreadyThereAndHereNotAddedTwice",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(AnsweredAs("bronze", "5.00", "1", "2", "3")),
                                                     {},
                                                     kLowE,
                                                     2,
                                                     2,
                                                     1},
                                           StockCase{"AddedThereAndHereNotAddedTwice",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(AnsweredAs("Bronze", "5", "1", "2", "4")),
                                                     {},
                                                     kLowE,
                                                     2,
                                                     2,
                                                     1},
                                           StockCase{"AnotherItemHereUnderTheNumberAnswered3",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(Answered("2", "3")),
                                                     {kBronzeTaken},
                                                     kLowE,
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"AnotherItemHereUnderTheNumberAnswered4",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(Answered("2", "4")),
                                                     {kBronzeTaken},
                                                     kLowE,
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"AnotherThicknessIsAnotherItem",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(AnsweredAs("Bronze", "6.00", "1", "2", "3")),
                                                     {"Stock Item Not Added - The Head Office Gave Reference 2 To "
                                                      "\"Bronze\" 6.00mm Type 1, Which This Branch Uses For "
                                                      "\"Bronze\" 5.00mm Type 1 - Call Support"},
                                                     kLowE,
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"AnotherTypeIsAnotherItem",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(AnsweredAs("Bronze", "5.00", "3", "2", "4")),
                                                     {"Stock Item Not Added - The Head Office Gave Reference 2 To "
                                                      "\"Bronze\" 5.00mm Type 3, Which This Branch Uses For "
                                                      "\"Bronze\" 5.00mm Type 1 - Call Support"},
                                                     kLowE,
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"NoReference",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     Reply(Answered("0", "4")),
                                                     {"Unable To Add Stock - Please Try Again Or Call Support"},
                                                     kLowE,
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"AWebPageForAnAnswer",
                                                     "4",
                                                     "Clear Low E",
                                                     "Tough Low E",
                                                     1,
                                                     kHeadOffice,
                                                     true,
                                                     std::string("Not a record"),
                                                     {"Unable To Add Stock - Please Try Again Or Call Support"},
                                                     kLowE,
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"BlankLinkFailsToConnect",
                                                     "4",
                                                     "Clear Low E",
                                                     "",
                                                     1,
                                                     ServerAddress{"", 0},
                                                     true,
                                                     std::nullopt,
                                                     {"Unable To Add Stock - Please Try Again Or Call Support"},
                                                     {},
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"QuestionRefused",
                                                     "4",
                                                     "Clear Low E",
                                                     "",
                                                     1,
                                                     kHeadOffice,
                                                     false,
                                                     Reply(Answered("9", "4")),
                                                     {},
                                                     {},
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"NameEmpty",
                                                     "4",
                                                     "   ",
                                                     "",
                                                     1,
                                                     kHeadOffice,
                                                     std::nullopt,
                                                     Reply(Answered("9", "4")),
                                                     {"Stock Name Empty - Cannot Submit"},
                                                     {},
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"NameCheckedFirst",
                                                     "4",
                                                     "",
                                                     "",
                                                     0,
                                                     std::nullopt,
                                                     std::nullopt,
                                                     Reply(Answered("9", "4")),
                                                     {"Stock Name Empty - Cannot Submit"},
                                                     {},
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"TypeCheckedBeforeTheLink",
                                                     "4",
                                                     "Clear Low E",
                                                     "",
                                                     0,
                                                     std::nullopt,
                                                     std::nullopt,
                                                     Reply(Answered("9", "4")),
                                                     {"Stock Type Empty - Cannot Submit"},
                                                     {},
                                                     0,
                                                     0,
                                                     0},
                                           StockCase{"NoLink",
                                                     "4",
                                                     "Clear Low E",
                                                     "",
                                                     1,
                                                     std::nullopt,
                                                     std::nullopt,
                                                     Reply(Answered("9", "4")),
                                                     {"Head Office Internet Credentials Imcomplete - Cannot Submit"},
                                                     {},
                                                     0,
                                                     0,
                                                     0}),
                         [](const auto& info) { return info.param.name; });

// A local add refused (the stock file held by another workstation) ends
// with 0: the list opens no details of whatever stands current.
TEST_F(HeadOffice, AFailedLocalAddEndsWithNothing) {
  // The head office's side succeeds here and names 9, so the local add is what fails.
  Answer(Reply(Answered("9", "4")));
  // A second STOCK object plays the other workstation. It must hold the file lock before the
  // dialog tries to add, and the ASSERT ends the test if it can't, since the add could then go
  // through.
  STOCK holder;
  ASSERT_TRUE(pel3dll::TryLock(holder, pel3dll::LockKind::kFile, false));
  // Replaces the pause between lock attempts with one that returns at once, so the dialog gives up
  // without real waiting.
  pel3dll::SetLockPause([](int) {});
  // No list is passed, so RESULT alone tells the caller how the add ended.
  STOCKHEADOFFICE d(nullptr, nullptr);
  d.mTHICK->setText("4");
  d.mPRODUCT->setText("Clear Low E");
  d.mTOUGHNAME->setText("Tough Low E");
  d.mTYPE->setCurrentIndex(d.mTYPE->findData(1));
  Save(d, true);
  // The pause is set through a free function and outlives the dialog, so the replacement is taken
  // away by hand; otherwise later tests would run with it.
  pel3dll::SetLockPause({});
  holder.table().unlock();
  // 0 and not the 9 from the answer: the head office's success is not enough when the branch could
  // not store the item.
  EXPECT_EQ(d.RESULT, 0);
  EXPECT_EQ(StockCount(9), 0);
}

// The entry is in lower case with no toughened name, while the reply has "Clear Low-E" and "Tough
// Low-E". Finding the reply's texts under 9 shows that the local record is filled from the answer
// and not from the boxes, so the branch spells the item as the head office does.
TEST_F(HeadOffice, TheStockItemKeepsWhatTheHeadOfficeStored) {
  Answer(Reply({{"G015", "Clear Low-E"},
                {"G016", "4.00"},
                {"G017", "Tough Low-E"},
                {"G020", "5"},
                {"G007", "9"},
                {"G081", "4"}}));
  STOCKHEADOFFICE d(nullptr, nullptr);
  d.mTHICK->setText("4");
  d.mPRODUCT->setText("clear low e");
  d.mTYPE->setCurrentIndex(d.mTYPE->findData(5));
  Save(d, true);
  STOCKLOOKUP s;
  // 9 is the G007 of the reply. The ASSERT stops the test when no such record is found, because
  // the fields read next would then say nothing about the new item.
  ASSERT_TRUE(s.seek(runtime::Value(9.0)));
  // Text is compared with the surrounding blanks removed, but upper and lower case must match
  // exactly.
  EXPECT_EQ(runtime::AllTrim(s.fieldGet("PRODUCT").text()), "Clear Low-E");
  EXPECT_EQ(runtime::AllTrim(s.fieldGet("TOUGHNAME").text()), "Tough Low-E");
  // The answer's "4.00" is text and has to come back as the number 4.
  EXPECT_EQ(Num(s, "THICK"), 4.0);
  EXPECT_EQ(Num(s, "TYPE"), 5.0);
}

TEST_F(HeadOffice, TheDialogs) {
  STOCKHEADOFFICE stock(nullptr, nullptr);
  EXPECT_EQ(stock.windowTitle(), "Stock - Head Office Stock Item Add");
  EXPECT_EQ(stock.mTYPE->count(), 11) << "every stock type";
  // Nothing is chosen at the start. The check for an empty type depends on this: a preselected
  // first entry would let an item through with a type the user did not pick.
  EXPECT_EQ(stock.mTYPE->currentIndex(), -1);
  SERVICEHEADOFFICE service(nullptr, nullptr);
  EXPECT_EQ(service.windowTitle(), "Service - Head Office Service Add");
  QStringList methods;
  for (int i = 0; i < service.mPRICING->count(); ++i) methods << service.mPRICING->itemText(i);
  // Compares wording and order together. The add tests below find an entry by its stored code
  // through findData, so they would not notice a change of order; this list does.
  EXPECT_EQ(methods, (QStringList{"Each", "Area", "Lineal", "Item Percentage Gross", "Order Percentage",
                                  "Item Percentage Nett", "Flat Per Item"}));
}

TEST_F(HeadOffice, CancelEndsWithNothing) {
  // A reply is set up although none should be fetched: if Cancel went on to save, the stock dialog
  // could end with 9 instead of 0.
  Answer(Reply(Answered("9", "4")));
  STOCKHEADOFFICE stock(nullptr, nullptr);
  // Name and type are both filled in, so an empty field is not what keeps the request from going
  // out.
  stock.mPRODUCT->setText("Clear Low E");
  stock.mTYPE->setCurrentIndex(0);
  ASSERT_TRUE(guitest::ClickButton(&stock, "CANCELBUTTON"));
  EXPECT_EQ(stock.RESULT, 0);
  // RESULT is the dialog's own field; result() is Qt's, where 0 is QDialog::Rejected. Both have to
  // say that nothing was saved.
  EXPECT_EQ(stock.result(), 0);
  SERVICEHEADOFFICE service(nullptr, nullptr);
  service.mTYPE->setText("Polish");
  service.mPRICING->setCurrentIndex(0);
  ASSERT_TRUE(guitest::ClickButton(&service, "CANCELBUTTON"));
  EXPECT_EQ(service.RESULT, 0);
  // Checked once at the end, so it covers both dialogs.
  EXPECT_TRUE(request_.empty());
  EXPECT_TRUE(sink_.boxes.empty());
}

// Follows the stock row, with a flag for the request in place of the header. That is enough
// because every case that sends has the same service, Polish with pricing 2, and the test writes
// the expected header out once. These rows too are filled by position.
struct ServiceCase {
  const char* name;
  // The first case types a blank on each side and must still send "Polish"; two blanks alone count
  // as no name.
  const char* service;
  // 0 leaves the box without a choice, and 2 is the code expected in G020.
  int pricing;
  std::optional<ServerAddress> link;
  std::optional<bool> question;
  // Unset in four cases. Three of them stop at a check and need none; BlankLinkFailsToConnect gets
  // as far as the connection and fails there.
  std::optional<std::string> reply;
  std::vector<std::string> boxes;
  // True also for refusals that come after an answer, such as NoReference: the request was right
  // and went out, and the add failed afterwards.
  bool sent;
  // Holds the head office's reference even where the branch has the service under a number of its
  // own: 40 in OtherAnswerMovesToTheServiceHereByName, while the list stands on 5.
  int result;
  double current;  // 0: not moved
  int kept;
};

// The branch has Arrised Edge under 6. Unlike the stock message this one gives names alone, with
// no thickness or type. An answer that puts Polish under 6 has to be refused whichever outcome
// comes with it, and the cases try 2, 5 and 6.
const std::string kEdgeTaken =
    "Service Not Added - The Head Office Gave Reference 6 To \"Polish\", Which This Branch Uses For \"Arrised "
    "Edge\" - Call Support";

class ServiceAdd : public HeadOffice, public ::testing::WithParamInterface<ServiceCase> {};

// Goes through the same stages as the stock test, with the services' table, dialog and request.
// The difference to keep in mind is that the list may end on another reference than the one in
// RESULT.
TEST_P(ServiceAdd, Cases) {
  const ServiceCase& c = GetParam();
  app_.settings.AHEADOFFICE = c.link;
  if (c.reply) Answer(*c.reply);
  SERVICE listed;
  grid::GlassGrid list;
  list.use(&listed, {"SERVICEREF", "TYPE"});
  ASSERT_TRUE(listed.goTop());
  // Kept for the cases that must leave the list alone; goTop has made sure that there is a record
  // to read.
  const double before = Num(listed, "SERVICEREF");
  const int rows = ServiceCount(-1, true);
  SERVICEHEADOFFICE d(nullptr, &list);
  d.mTYPE->setText(c.service);
  // As with stock, the entry is found by its code, and -1 leaves the box empty, which leads to the
  // pricing message.
  d.mPRICING->setCurrentIndex(c.pricing == 0 ? -1 : d.mPRICING->findData(c.pricing));
  Save(d, c.question);
  EXPECT_EQ(Boxes(), c.boxes);
  EXPECT_EQ(d.RESULT, c.result);
  if (c.sent) {
    EXPECT_EQ(Block(request_, "GAct"), (Pairs{{"G000", "4"}}));
    // Service requests carry 4 where stock has 3, in both blocks. The header has neither thickness
    // nor toughened name: G015 is the trimmed name and G020 the pricing code.
    EXPECT_EQ(Block(request_, "GHeader"), (Pairs{{"G000", "4"}, {"G015", "Polish"}, {"G020", "2"}}));
  } else {
    EXPECT_TRUE(request_.empty()) << "nothing is sent";
  }
  // Compared with current and not with result, since the two may differ: after the answer 40 the
  // list must stand on 5, the branch's own number for that service.
  EXPECT_EQ(Num(listed, "SERVICEREF"), c.current ? c.current : before);
  // For the answer 40 no record is expected under that number, which shows that moving to a
  // service found by name does not store it again under the head office's reference.
  if (c.result > 0) {
    EXPECT_EQ(ServiceCount(c.result), c.kept);
  }
  EXPECT_EQ(ServiceCount(0), 0) << "no blank record is left";
  // Covers refusals such as Polish under 6, where a record added under whatever number would raise
  // the total.
  if (c.result == 0) {
    EXPECT_EQ(ServiceCount(-1, true), rows) << "nothing added";
  }
}

// Here 6 means added at the head office, 5 already there and 2 the other answer. With 5 or 6 a
// free reference such as 70 gets a record, the same name already under the reference is reused
// without regard to case, and another name there refuses the add. With 2 a clash of that kind is
// refused as well; otherwise the service is looked for by name, so "arris" with 40 leads to 5, and
// "Bevel" with 41 ends in the not found message. The last rows give the order of checks: name,
// pricing, then link.
INSTANTIATE_TEST_SUITE_P(HeadOffice, ServiceAdd,
                         ::testing::Values(ServiceCase{"AddedThereKeptHere",
                                                       " Polish ",
                                                       2,
                                                       kHeadOffice,
                                                       true,
                                                       Reply(ServiceAnswer("Polish", "70", "6")),
                                                       {},
                                                       true,
                                                       70,
                                                       70,
                                                       1},
                                           ServiceCase{"AlreadyAtTheHeadOfficeStillKeptHere",
                                                       "Polish",
                                                       2,
                                                       kHeadOffice,
                                                       true,
                                                       Reply(ServiceAnswer("Polish", "71", "5")),
                                                       {},
                                                       true,
                                                       71,
                                                       71,
                                                       1},
                                           ServiceCase{"OtherAnswerMovesToTheServiceHereByName",
                                                       "Polish",
                                                       2,
                                                       kHeadOffice,
                                                       true,
                                                       Reply(ServiceAnswer("arris", "40", "2")),
                                                       {},
                                                       true,
                                                       40,
                                                       5,
                                                       0},
                                           ServiceCase{"OtherAnswerWithoutTheServiceHere",
                                                       "Polish",
                                                       2,
                                                       kHeadOffice,
                                                       true,
                                                       Reply(ServiceAnswer("Bevel", "41", "2")),
                                                       {"Service Not Found"},
                                                       true,
                                                       0,
                                                       0,
                                                       0},
                                           ServiceCase{"AlreadyThereAndHereNotAddedTwice",
                                                       "Polish",
                                                       2,
                                                       kHeadOffice,
                                                       true,
                                                       Reply(ServiceAnswer("ARRISED EDGE", "6", "5")),
                                                       {},
                                                       true,
                                                       6,
                                                       6,
                                                       1},
                                           ServiceCase{"AddedThereAndHereNotAddedTwice",
                                                       "Polish",
                                                       2,
                                                       kHeadOffice,
                                                       true,
                                                       Reply(ServiceAnswer("Arrised Edge", "6", "6")),
                                                       {},
                                                       true,
                                                       6,
                                                       6,
                                                       1},
                                           ServiceCase{"AnotherServiceHereUnderTheNumberAnswered5",
                                                       "Polish",
                                                       2,
                                                       kHeadOffice,
                                                       true,
                                                       Reply(ServiceAnswer("Polish", "6", "5")),
                                                       {kEdgeTaken},
                                                       true,
                                                       0,
                                                       0,
                                                       0},
                                           ServiceCase{"AnotherServiceHereUnderTheNumberAnswered6",
                                                       "Polish",
                                                       2,
                                                       kHeadOffice,
                                                       true,
                                                       Reply(ServiceAnswer("Polish", "6", "6")),
                                                       {kEdgeTaken},
                                                       true,
                                                       0,
                                                       0,
                                                       0},
                                           ServiceCase{"OtherAnswerOverAnotherServiceHereRefused",
                                                       "Polish",
                                                       2,
                                                       kHeadOffice,
                                                       true,
                                                       Reply(ServiceAnswer("Polish", "6", "2")),
                                                       {kEdgeTaken},
                                                       true,
                                                       0,
                                                       0,
                                                       0},
                                           ServiceCase{"NoReference",
                                                       "Polish",
                                                       2,
                                                       kHeadOffice,
                                                       true,
                                                       Reply(ServiceAnswer("Polish", "0", "6")),
                                                       {"Unable To Add Service - Please Try Again Or Call Support"},
                                                       true,
                                                       0,
                                                       0,
                                                       0},
                                           ServiceCase{"BlankLinkFailsToConnect",
                                                       "Polish",
                                                       2,
                                                       ServerAddress{"", 0},
                                                       true,
                                                       std::nullopt,
                                                       {"Unable To Add Service - Please Try Again Or Call Support"},
                                                       false,
                                                       0,
                                                       0,
                                                       0},
                                           ServiceCase{"QuestionRefused",
                                                       "Polish",
                                                       2,
                                                       kHeadOffice,
                                                       false,
                                                       Reply(ServiceAnswer("Polish", "70", "6")),
                                                       {},
                                                       false,
                                                       0,
                                                       0,
                                                       0},
                                           ServiceCase{"NameCheckedFirst",
                                                       "  ",
                                                       0,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       {"Service Name Empty - Cannot Submit"},
                                                       false,
                                                       0,
                                                       0,
                                                       0},
                                           ServiceCase{"PricingCheckedBeforeTheLink",
                                                       "Polish",
                                                       0,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       {"Service Pricing Empty - Cannot Submit"},
                                                       false,
                                                       0,
                                                       0,
                                                       0},
                                           ServiceCase{"NoLink",
                                                       "Polish",
                                                       2,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       std::nullopt,
                                                       {"Head Office Internet Credentials Imcomplete - Cannot Submit"},
                                                       false,
                                                       0,
                                                       0,
                                                       0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace didodevo::headoffice
