// The service link dialog on an order item through the real window: a
// lineal service priced from the book for the client's level and the
// item's band, its edges turned into units, allowances and cost, saved with
// the item and the order re-totalled, the arris line of a toughened item
// re-cut; and a refused lock that keeps what the form shows.
#include "didodevo/pricing/windows/service_link_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include <filesystem>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/settings/security_word.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_app_base.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// Fixture shared by every test here: one order item with its header and client, held in open
// tables that Context() lends to the form. A test acts through the form, then checks the result
// with Fresh, which reads the files through a table of its own.
class LinkForm : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateOrderTables(data_.folder());
    // The special price table starts with no rows, so the rate comes from the service's own
    // columns until a test adds a row for client 9.
    data_.folder().Create(didodevo::SPECIALSERVICE::Description());
    // A choice's place in this list, counted from 1, is the edge code the tests pass and the EDGES
    // column stores: 1 is one short edge, 6 is two long and one short, 8 is all four.
    data_.AddList("LINEAR SERVICES", {"1 Short Edge", "1 Long Edge", "2 Short Edges", "2 Long Edges",
                                      "1 Long + 1 Short", "2 Long + 1 Short", "1 Long + 2 Short", "All Edges"});
    // Service 20 "Flat Polish", lineal; trade price of band 2 annealed 4.00,
    // toughened 5.00; 3 mm per edge in band 2.
    data_.AddService({{"SERVICEREF", 20.0},
                      {"TYPE", std::string("Flat Polish")},
                      {"PRICING", 3.0},
                      {"AN22", 4.0},
                      {"TOUGH22", 5.0},
                      {"AN32", 9.0},
                      {"ALLOWS2", 3.0},
                      {"STATIONREF", 4.0}});
    // Service 11, the band-2 minimum toughened service; 2 mm per edge.
    data_.AddService({{"SERVICEREF", 11.0}, {"TYPE", std::string("Arris")}, {"PRICING", 3.0}, {"ALLOWS2", 2.0}});
    data_.Settings({{"RAREF1", 11.0}});
    for (auto* t : {&lines_, &item_, &header_, &client_}) t->reset(new xbase::Table);
    const std::string dir = data_.folder().path();
    ASSERT_TRUE(lines_->open(dir + "DELSERV.DBF").ok());
    ASSERT_TRUE(item_->open(dir + "DELIVERY.DBF").ok());
    ASSERT_TRUE(header_->open(dir + "INVOICE.DBF").ok());
    ASSERT_TRUE(client_->open(dir + "CLIENT.DBF").ok());
    // On 1000 x 600 mm, all edges measure 2 x (1.0 + 0.6) = 3.2 m. SERVICES is left blank, so
    // DEBIT starts equal to NETT and any later difference is service cost.
    AddRow(*item_, {{"DELREF", 501.0},
                    {"LENGTH", 1000.0},
                    {"WIDTH", 600.0},
                    {"PIECES", 2.0},
                    {"NETT", 200.0},
                    {"DEBIT", 200.0},
                    {"PRIORITY", 3.0}});
    AddRow(*header_, {{"ORDER", 77.0}, {"COST", 200.0}});
    // LIMIT has to be above zero for order saves to go through: 0 is taken as Refer and -1 as Stop
    // Credit, and both refuse the save.
    AddRow(*client_, {{"CLIENTREF", 9.0}, {"SERV1", 0.0}, {"SERVT1", 2.0}, {"LIMIT", 100000.0}});
    // The context carries tables and not record numbers for the item, header and client, so each
    // must stand on its row before a form is built on it.
    item_->goTo(1);
    header_->goTo(1);
    client_->goTo(1);
  }
  // Describes a new line on an order; docKind 1 is the order and 3 the quote. The hooks capture
  // the fixture, and a test that works on other tables must replace retotal, which reads item_ and
  // writes header_.
  LinkContext Context() {
    LinkContext c{.lines = lines_.get(),
                  .item = item_.get(),
                  .header = header_.get(),
                  .client = client_.get(),
                  .docKind = 1,
                  .thickness = 10};
    // The order side's re-total: the header takes the goods' debit.
    // The order side moves the account by the new value and says so.
    c.hooks.retotal = [this](pel3dll::ScopedChange& change) {
      // The new header cost is read from the item's DEBIT, so the item must be written before this
      // hook runs. The change is vouched for only when the field was written, and a failure of
      // either is returned to the caller.
      return header_->fieldPut("COST", Num(*item_, "DEBIT")) &&
             change.vouch(*header_, header_->recNo(), Num(*item_, "DEBIT"));
    };
    // Adds up what the form books instead of touching the client row, so a test can compare the
    // exact change, and a second booking would show.
    c.hooks.book = [this](double change) {
      booked += change;
      return true;
    };
    return c;
  }
  // Reads one number through a newly opened table, so the check does not rely on the record held
  // by the fixture's open tables. It uses EXPECT because the ASSERT macros return without a value
  // and cannot stand in a function that returns a double.
  double Fresh(const char* file, uint32_t rec, const char* column) {
    xbase::Table t;
    EXPECT_TRUE(t.open(data_.folder().path() + file).ok());
    t.goTo(rec);
    return Num(t, column);
  }

  // Declared before the tables, so it is destroyed after them and the folder object outlives every
  // table opened in it.
  PricingFolder data_;
  // Keeps the message boxes the form raises, so tests can look for a warning or print its text
  // when a save fails.
  windows_testing::RecordingSink sink_;
  std::unique_ptr<xbase::Table> lines_, item_, header_, client_;
  double booked = 0;
};

TEST_F(LinkForm, LinealServiceAttachedWithAllowancesAndCost) {
  SERVICELINKFORMITEM form(nullptr, Context());
  ShowActive(form);
  EXPECT_EQ(form.band(), 2) << "10 mm lies in band 2 (7 to 13)";
  EXPECT_FALSE(form.mSERVCOST->isEnabled()) << "closed until a service is chosen";
  // Choosing the service sets the rate and the allowance and also prices the edges already shown,
  // so units and cost are filled before any edge is picked.
  form.ChooseService(20);
  EXPECT_EQ(form.SERVICETYPE->text(), "Unit Charge Is Lineal");
  EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), 4) << "AN22: annealed, level 2, band 2";
  EXPECT_EQ(form.edgeAllowance(), 3);
  EXPECT_TRUE(form.EDGEBOX->isEnabled());
  EXPECT_FALSE(form.mUNITS->isEnabled());
  // The edges the box shows (all four) are priced as the service is chosen,
  // their comments with them.
  EXPECT_EQ(form.EDGEBOX->currentData().toInt(), 8);
  EXPECT_GT(form.mUNITS->value().number(), 0) << "the edges shown are priced at once";
  EXPECT_GT(form.mCOST->value().number(), 0);
  EXPECT_FALSE(form.mCOMMENTS->text().isEmpty()) << "lineal comments come with the edges";
  // Code 6 measures 2 x 1.0 + 0.6 = 2.6 m.
  form.ChooseEdges(6);
  EXPECT_DOUBLE_EQ(form.mUNITS->value().number(), 2.6);
  // A short edge takes its allowance off the length and a long edge off the width: one short edge
  // gives 1 x 3 mm here, and two long edges give 2 x 3 mm on the width below.
  EXPECT_DOUBLE_EQ(form.mLEN->value().number(), 3);
  EXPECT_DOUBLE_EQ(form.mWID->value().number(), 6);
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 20.8) << "4.00 x 2.6 m x 2 pieces";
  EXPECT_EQ(form.mCOMMENTS->text(), "Flat Polish - 2 Long + 1 Short");
  form.ChooseEdges(8);
  EXPECT_EQ(form.mCOMMENTS->text(), "Flat Polish - All Edges") << "the edge text is replaced, not added";
  // 4.00 x 3.2 m x 2 pieces = 25.60.
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 25.6);
  ASSERT_TRUE(form.SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
  // The record number of the line just written; the checks below read that row back from the file.
  const uint32_t line = form.savedLine();
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", line, "SERVICEREF"), 20);
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", line, "STATIONREF"), 4);
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", line, "EDGES"), 8);
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", line, "UNITS"), 3.2);
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", line, "COST"), 25.6);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OLENGTH"), 6);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OWIDTH"), 6);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "SERVICES"), 25.6);
  // The goods' 200.00 plus the service's 25.60.
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "DEBIT"), 225.6);
  EXPECT_DOUBLE_EQ(Fresh("INVOICE.DBF", 1, "COST"), 225.6) << "the order re-totalled";
  // The account moves by the change alone and not by the order's new total of 225.60.
  EXPECT_DOUBLE_EQ(booked, 25.6);
}

TEST_F(LinkForm, ToughenedItemPricesToughAndRecutsItsArrisLine) {
  ASSERT_TRUE(peldll::LockRow(*item_));
  // The fixture's item leaves TOUGHSTAT blank and is priced from AN22; with it filled, the same
  // service is priced from TOUGH22.
  ASSERT_TRUE(item_->fieldPut("TOUGHSTAT", 6.0));
  // The item already carries the arris line's allowances: 2 mm on each of two edges, so 4 mm each
  // way. The save has to take these out before adding the re-cut ones.
  ASSERT_TRUE(item_->fieldPut("OLENGTH", 4.0));
  ASSERT_TRUE(item_->fieldPut("OWIDTH", 4.0));
  ASSERT_TRUE(peldll::Release(*item_));
  // The arris line begins on all four edges, 3.2 m, in step with the allowances put on the item
  // above.
  const uint32_t arris = AddRow(*lines_, {{"DELREF", 501.0},
                                          {"SERVICEREF", 11.0},
                                          {"EDGES", 8.0},
                                          {"UNITS", 3.2},
                                          {"OLENGTH", 4.0},
                                          {"OWIDTH", 4.0},
                                          {"COMMENTS", std::string("Arris All Non Processed Edges")}});
  SERVICELINKFORMITEM form(nullptr, Context());
  form.ChooseService(20);
  EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), 5) << "TOUGH22";
  // One short edge is polished, which leaves two long and one short for the arris.
  form.ChooseEdges(1);
  ASSERT_TRUE(form.SaveButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
  // The arris line now covers the other three edges: 2 long and 1 short.
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", arris, "EDGES"), 6);
  // 2 x 1.0 + 0.6 = 2.6 m remain. At 2 mm an edge, the one short edge gives 2 on the length and
  // the two long edges give 4 on the width.
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", arris, "UNITS"), 2.6);
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", arris, "OLENGTH"), 2);
  EXPECT_DOUBLE_EQ(Fresh("DELSERV.DBF", arris, "OWIDTH"), 4);
  // Item: 4 - 4 + 2 (arris) + 3 (new short edge) along the length; 4 - 4 + 4 + 0 across.
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OLENGTH"), 5);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "OWIDTH"), 4);
}

TEST_F(LinkForm, RefusedLockKeepsTheForm) {
  SERVICELINKFORMITEM form(nullptr, Context());
  // With no service chosen the save stops with a message.
  EXPECT_FALSE(form.SaveButton());
  EXPECT_TRUE(sink_.saw("No Service Selected"));
  form.ChooseService(20);
  form.ChooseEdges(8);
  // A second open table on the client file plays another user holding the row.
  xbase::Table other;
  ASSERT_TRUE(other.open(data_.folder().path() + "CLIENT.DBF").ok());
  other.goTo(1);
  ASSERT_TRUE(other.lockRecord());
  EXPECT_FALSE(form.SaveButton());
  // The refusal must come before a line is left in the table: an order save needs the client row,
  // and here it cannot have it.
  EXPECT_EQ(lines_->recCount(), 0u) << "no blank line";
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 25.6);
  EXPECT_DOUBLE_EQ(Fresh("DELIVERY.DBF", 1, "SERVICES"), 0);
  other.unlock();
  // The same form is saved again with nothing retyped, which works only if the refused save left
  // its service and edges in place.
  EXPECT_TRUE(form.SaveAddButton());
  EXPECT_EQ(lines_->recCount(), 1u);
  EXPECT_EQ(form.mSERVICEREF->currentIndex(), -1) << "ready for the next service";
}

TEST_F(LinkForm, ServicesFilteredByTheItemsProductionRoute) {
  didodevo::testing::CreateStations(data_.folder());
  {
    // The scope closes this table before a form is built.
    xbase::Table st;
    didodevo::testing::OpenData(st, data_.folder(), "Station.dbf");
    // Station sequences set the route. The item below is cut at station 1 (sequence 10) and
    // toughened at station 3 (sequence 30); service 20 at station 4 has sequence 20 and falls
    // between them.
    AddRow(st, {{"STATIONREF", 1.0}, {"STATSEQ", 10.0}});
    AddRow(st, {{"STATIONREF", 3.0}, {"STATSEQ", 30.0}});
    AddRow(st, {{"STATIONREF", 4.0}, {"STATSEQ", 20.0}});
    AddRow(st, {{"STATIONREF", 5.0}, {"STATSEQ", 50.0}});
  }
  data_.folder().Create(xbase::TableSpec{"PSSSLINK.DBF", {{"SERVICEREF", 'N', 4, 0}, {"STREAMREF", 'N', 4, 0}}, {}});
  {
    xbase::Table links;
    didodevo::testing::OpenData(links, data_.folder(), "PSSSLINK.DBF");
    // Both services are linked to the same stream, so only the station's sequence can tell them
    // apart. Service 11 has neither a link nor a station and is still offered with the filter on.
    AddRow(links, {{"SERVICEREF", 20.0}, {"STREAMREF", 2.0}});
    AddRow(links, {{"SERVICEREF", 30.0}, {"STREAMREF", 2.0}});
  }
  // Service 30 at sequence 50, past the item's route.
  data_.AddService({{"SERVICEREF", 30.0}, {"TYPE", std::string("Late")}, {"PRICING", 1.0}, {"STATIONREF", 5.0}});
  ASSERT_TRUE(peldll::LockRow(*item_));
  for (const auto& [column, value] :
       {std::pair<const char*, double>{"CUTSTAT", 1}, {"TOUGHSTAT", 3}, {"PSCUTREF", 1}, {"PSTOUGHREF", 2}}) {
    ASSERT_TRUE(item_->fieldPut(column, value));
  }
  ASSERT_TRUE(peldll::Release(*item_));
  // Builds a new form on each call, so the list is made under the settings in force at that
  // moment.
  auto offered = [&] {
    SERVICELINKFORMITEM form(nullptr, Context());
    std::vector<double> refs;
    for (const auto& [name, ref] : form.SERVICEGET()) refs.push_back(ref);
    return refs;
  };
  EXPECT_EQ(offered(), (std::vector<double>{11, 20, 30})) << "filtering off: every service, by name";
  {
    didodevo::GLASS glass;
    ASSERT_TRUE(peldll::LockRow(glass.table()));
    ASSERT_TRUE(glass.fieldPut("PSSFILTER", true));
    ASSERT_TRUE(peldll::Release(glass.table()));
  }
  EXPECT_EQ(offered(), (std::vector<double>{11, 20})) << "the late station's service is left out";
}

TEST_F(LinkForm, WebOrderLineIsPricedFromTheBook) {
  // A web order's line arrived with its own rate and cost.
  const uint32_t line = AddRow(
      *lines_,
      {{"DELREF", 501.0}, {"SERVICEREF", 20.0}, {"SERVCOST", 0.5}, {"UNITS", 3.2}, {"COST", 1.0}, {"EDGES", 8.0}});
  // The row must be locked before its fields are written and released afterwards, or the form
  // would meet the fixture's own lock.
  ASSERT_TRUE(peldll::LockRow(*header_));
  // Marks the header as a web order; this is what the re-pricing of the existing line depends on.
  ASSERT_TRUE(header_->fieldPut("INTERNET", std::string("Internet")));
  ASSERT_TRUE(peldll::Release(*header_));
  LinkContext c = Context();
  // With adding off, the form opens the existing line named by its record number.
  c.adding = false;
  c.line = line;
  {
    SERVICELINKFORMITEM form(nullptr, c);
    EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), 4) << "the book's AN22, not 0.50";
    EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 25.6) << "a non-zero cost from outside is not kept";
    // The line was stored without allowances; opening it works them out from the edges, 2 x 3 mm
    // on the length.
    EXPECT_DOUBLE_EQ(form.mLEN->value().number(), 6);
  }
  // Once the cutting docket is printed the line stays as it is.
  ASSERT_TRUE(peldll::LockRow(*header_));
  // The INTERNET mark stays set, so the date in PRINTEDC alone makes the second form keep the
  // stored 0.50 and 1.00.
  ASSERT_TRUE(header_->fieldPut("PRINTEDC", runtime::Date::FromYmd(2026, 12, 1)));
  ASSERT_TRUE(peldll::Release(*header_));
  SERVICELINKFORMITEM printed(nullptr, c);
  EXPECT_DOUBLE_EQ(printed.mSERVCOST->value().number(), 0.5);
  EXPECT_DOUBLE_EQ(printed.mCOST->value().number(), 1.0);
}

TEST_F(LinkForm, ClientSpecialPriceWins) {
  {
    didodevo::SPECIALSERVICE specials;
    // The price is a stored zero, so the row's presence must decide and not its value. Treating 0
    // as no price would fall back to AN22's 4.00.
    AddRow(specials, {{"CLIENTREF", 9.0}, {"SERVICEREF", 20.0}, {"AN12", 0.0}});
  }
  SERVICELINKFORMITEM form(nullptr, Context());
  form.ChooseService(20);
  EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), 0) << "a special price of 0 is a price";
}

// Production never changes a line; a printed invoice may be changed only by
// a user with the right, and only within the allowed days of its printing.
TEST_F(LinkForm, SaveButtonsHiddenInProductionAndOnAPrintedInvoice) {
  constexpr uint32_t kRight = didodevo::rights::kAlterInvoicePostPrinting;
  // Must share no bit with kRight, or the case without the right would test the same thing as the
  // case with it.
  constexpr uint32_t kOther = 0x2;
  struct Case {
    const char* what;
    int module;
    int printedDaysAgo;  // -1: no invoice printed
    uint32_t rights;
    // Expected outcome: the save buttons are hidden, and a save called directly is refused too.
    bool readOnly;
  };
  const Case cases[] = {
      {"not printed, order entry", 2, -1, kOther, false},
      {"not printed, production", 16, -1, didodevo::rights::kAllRights, true},
      {"printed 10 days ago, allowed 7, with the right", 2, 10, kRight, true},
      {"printed 5 days ago, allowed 7, with the right", 2, 5, kRight, false},
      {"printed 7 days ago, allowed 7, with the right", 2, 7, kRight, false},
      {"printed 8 days ago, allowed 7, with the right", 2, 8, kRight, true},
      {"printed 5 days ago, allowed 7, without the right", 2, 5, kOther, true},
      {"printed 5 days ago, every right", 2, 5, didodevo::rights::kAllRights, false},
  };
  {
    didodevo::GLASS glass;
    ASSERT_TRUE(peldll::LockRow(glass.table()));
    // The limit is inclusive: with 7 days allowed, an invoice printed 7 days ago can still be
    // changed and one printed 8 days ago cannot.
    ASSERT_TRUE(glass.fieldPut("INVDAYS", 7.0));
    ASSERT_TRUE(peldll::Release(glass.table()));
  }
  peldll::CorvanAppBase app;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The module number outlives a form, so each case passes through -1 before setting its own,
    // and the test ends on -1 to leave nothing for the next test.
    peldll::ModuleID(-1);
    peldll::ModuleID(k.module);
    app.nSecurity = static_cast<int32_t>(k.rights);
    ASSERT_TRUE(peldll::LockRow(*header_));
    // The header row is reused by every case, so the unprinted cases write an empty date to clear
    // what an earlier case may have left.
    ASSERT_TRUE(header_->fieldPut(
        "PRINTEDI", k.printedDaysAgo < 0 ? runtime::Date() : runtime::Date::Today().addDays(-k.printedDaysAgo)));
    ASSERT_TRUE(peldll::Release(*header_));
    SERVICELINKFORMITEM form(nullptr, Context());
    // A Qt widget reports itself visible only once its window is shown, so without this the button
    // checks would fail for editable forms.
    ShowActive(form);
    EXPECT_EQ(form.readOnly(), k.readOnly);
    EXPECT_EQ(form.saveButton->isVisible(), !k.readOnly);
    EXPECT_EQ(form.saveAddButton->isVisible(), !k.readOnly);
    EXPECT_TRUE(form.cancelButton->isVisible());
    // A service and edges are chosen even on a read-only form, so that a refused save cannot be
    // put down to a missing service.
    form.ChooseService(20);
    form.ChooseEdges(8);
    // Lines saved by earlier cases stay in the table, so the count is compared with its value just
    // before the save.
    const uint32_t before = lines_->recCount();
    EXPECT_EQ(form.SaveButton(), !k.readOnly);
    EXPECT_EQ(lines_->recCount(), before + (k.readOnly ? 0 : 1));
  }
  peldll::ModuleID(-1);
}

// An order item's save asks the client's credit for the change it makes,
// before anything is locked; a quote item's save asks nothing, holds no
// client and books nothing.
TEST_F(LinkForm, OrderSavesCheckCreditForTheChangeAndQuotesDoNot) {
  // The quote tables carry the order tables' layout.
  const std::string dir = data_.folder().path();
  for (const auto& [from, to] : {std::pair<const char*, const char*>{"DELSERV.DBF", "DELSERVQ.DBF"},
                                 {"DELIVERY.DBF", "QDELIV.DBF"},
                                 {"INVOICE.DBF", "Qinvoice.dbf"}}) {
    // The copies bring the fixture's rows with them, so each case adds its own rows and finds them
    // by record number.
    std::filesystem::copy_file(dir + from, dir + to, std::filesystem::copy_options::overwrite_existing);
  }
  struct Case {
    const char* what;
    int docKind;
    double oldCost;  // -1: a new line; else the line's cost before, changed to 55.00
    // A limit of -1 is Stop Credit and 0 is Refer; otherwise booked plus the change must fit. A
    // new line asks 80 + 25.60 = 105.60 against 100 and fails. The change from 40 to 55 asks 80 +
    // 15 = 95 and passes, where asking the full 55 would fail; with 90 booked it makes 105 and
    // fails.
    double limit, booked;
    // Another table holds the client's row during the save; a quote must still save, which shows
    // it never needs that lock.
    bool clientHeldElsewhere;
    bool saved;
    double bookedChange;
    const char* warning;
  };
  // The new line costs 25.60 (edges 8 at 4.00 on two 1000 x 600 pieces).
  const Case cases[] = {
      {"order, within the limit", 1, -1, 1000, 0, false, true, 25.6, nullptr},
      {"order, stop credit", 1, -1, -1, 0, false, false, 0, "Client is on Stop Credit - Cannot Proceed"},
      {"order, refer", 1, -1, 0, 0, false, false, 0, "Client is on Refer - Cannot Proceed"},
      {"order, over the total limit", 1, -1, 100, 80, false, false, 0,
       "Client Total Credit Limit Exceeded - Not Authorised To Proceed"},
      {"order change 40 to 55: 15 asked, within", 1, 40, 100, 80, false, true, 15, nullptr},
      {"order change 40 to 55: 15 asked, over", 1, 40, 100, 90, false, false, 0,
       "Client Total Credit Limit Exceeded - Not Authorised To Proceed"},
      {"quote, stop credit and the client held", 3, -1, -1, 0, true, true, 0, nullptr},
      {"quote change, stop credit", 3, 40, -1, 0, false, true, 0, nullptr},
  };
  // Each case gets its own DELREF, so lines left by earlier cases do not belong to its item.
  double delref = 700;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    sink_.boxes.clear();
    booked = 0;
    ASSERT_TRUE(peldll::LockRow(*client_));
    ASSERT_TRUE(client_->fieldPut("LIMIT", k.limit));
    ASSERT_TRUE(client_->fieldPut("BOOKED", k.booked));
    ASSERT_TRUE(peldll::Release(*client_));
    const bool quote = k.docKind == 3;
    xbase::Table lines, item, header;
    ASSERT_TRUE(lines.open(dir + (quote ? "DELSERVQ.DBF" : "DELSERV.DBF")).ok());
    ASSERT_TRUE(item.open(dir + (quote ? "QDELIV.DBF" : "DELIVERY.DBF")).ok());
    ASSERT_TRUE(header.open(dir + (quote ? "Qinvoice.dbf" : "INVOICE.DBF")).ok());
    delref += 1;
    const double services = k.oldCost < 0 ? 0 : k.oldCost;
    const uint32_t itemRec = AddRow(item, {{"DELREF", delref},
                                           {"LENGTH", 1000.0},
                                           {"WIDTH", 600.0},
                                           {"PIECES", 2.0},
                                           {"NETT", 200.0},
                                           {"SERVICES", services},
                                           {"DEBIT", 200.0 + services}});
    AddRow(header, {{"ORDER", delref}, {"COST", 200.0 + services}});
    uint32_t line = 0;
    // The stored cost of 40 differs from the 25.60 its rate and units give, and the item's
    // SERVICES and DEBIT include that same 40, so the change is measured from a consistent start.
    if (k.oldCost >= 0) {
      line = AddRow(lines, {{"DELREF", delref},
                            {"SERVICEREF", 20.0},
                            {"SERVCOST", 4.0},
                            {"UNITS", 3.2},
                            {"COST", k.oldCost},
                            {"EDGES", 8.0}});
    }
    item.goTo(itemRec);
    // The header row just added is the last one; the copied or earlier rows come before it.
    header.goTo(header.recCount());
    const uint32_t linesBefore = lines.recCount();
    int refreshed = 0;
    LinkContext c = Context();
    c.lines = &lines;
    c.item = &item;
    c.header = &header;
    c.docKind = k.docKind;
    c.adding = k.oldCost < 0;
    c.line = line;
    // Replaces the fixture's hook, which would re-total the fixture's own header. The book hook
    // from Context() stays, so booked still collects the change.
    c.hooks.retotal = [&](pel3dll::ScopedChange& change) {
      return header.fieldPut("COST", Num(item, "DEBIT")) && change.vouch(header, header.recNo(), Num(item, "DEBIT"));
    };
    c.refreshList = [&] { ++refreshed; };
    xbase::Table other;
    ASSERT_TRUE(other.open(dir + "CLIENT.DBF").ok());
    other.goTo(1);
    if (k.clientHeldElsewhere) {
      ASSERT_TRUE(other.lockRecord());
    }
    SERVICELINKFORMITEM form(nullptr, c);
    form.ChooseService(20);
    form.ChooseEdges(8);
    // Has to follow the two choices above, because each of them recosts the line and would
    // overwrite the 55.00.
    if (k.oldCost >= 0) form.mCOST->setValue(55.0);
    // Taken before the save, so the comparison below does not depend on what the form shows
    // afterwards.
    const double cost = form.mCOST->value().number();
    EXPECT_EQ(form.SaveButton(), k.saved) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
    if (k.clientHeldElsewhere) other.unlock();
    if (k.warning) {
      EXPECT_TRUE(sink_.saw(k.warning));
    } else {
      // The streamed text is evaluated only when the check fails, and then the list is not empty,
      // so front() has an element to return.
      EXPECT_TRUE(sink_.boxes.empty()) << sink_.boxes.front().text;
    }
    EXPECT_DOUBLE_EQ(booked, k.bookedChange);
    EXPECT_EQ(refreshed, quote ? 1 : 0) << "only the quote's list is refreshed by the form";
    EXPECT_EQ(lines.recCount(), linesBefore + (k.saved && k.oldCost < 0 ? 1 : 0));
    // A refused new line has no row; 0 skips the check on it. A refused change is still read back,
    // to show that its old cost stands.
    const uint32_t row = k.oldCost < 0 ? (k.saved ? form.savedLine() : 0) : line;
    if (row != 0) {
      EXPECT_DOUBLE_EQ(Fresh(quote ? "DELSERVQ.DBF" : "DELSERV.DBF", row, "COST"), k.saved ? cost : k.oldCost);
    }
    // After a refusal, the item and its header must both still carry the old services amount.
    const double itemServices = k.saved ? cost : services;
    EXPECT_DOUBLE_EQ(Fresh(quote ? "QDELIV.DBF" : "DELIVERY.DBF", itemRec, "SERVICES"), itemServices);
    EXPECT_DOUBLE_EQ(Fresh(quote ? "Qinvoice.dbf" : "INVOICE.DBF", header.recNo(), "COST"), 200 + itemServices);
  }
}

// The Stock module prices a service from its manufactured matrix by the
// item's TOUGHENED flag and glass; Purchase Orders leave the rate to the
// order; the other modules price for the client.
TEST_F(LinkForm, ServicePriceFollowsTheModule) {
  // Every filled price column holds a different rate, so the rate shown tells which column was
  // read. ANM20 is the manufactured price for band 2 and ANM30 for band 3.
  data_.AddService({{"SERVICEREF", 40.0},
                    {"TYPE", std::string("Holes")},
                    {"PRICING", 1.0},
                    {"AN22", 4.0},
                    {"LAM22", 6.0},
                    {"TOUGH22", 5.0},
                    {"ANM20", 7.0},
                    {"LAMM20", 8.0},
                    {"TOUGHM20", 9.0},
                    {"ANM30", 11.0},
                    {"ALLOWS2", 2.0}});
  xbase::Table stockItem;
  const std::string dir = data_.folder().path();
  // The stock item's table has a logical TOUGHENED and no TOUGHSTAT or money columns, so the form
  // must price the service without them.
  data_.folder().Create(xbase::TableSpec{"COMPONENT.DBF",
                                         {{"DELREF", 'N', 10, 0},
                                          {"LENGTH", 'N', 4, 0},
                                          {"WIDTH", 'N', 4, 0},
                                          {"PIECES", 'N', 4, 0},
                                          {"TOUGHENED", 'L', 1, 0}},
                                         {}});
  ASSERT_TRUE(stockItem.open(dir + "COMPONENT.DBF").ok());
  AddRow(stockItem, {{"DELREF", 1.0}, {"LENGTH", 1000.0}, {"WIDTH", 600.0}, {"PIECES", 1.0}, {"TOUGHENED", false}});
  // Toughened and laminated together price from TOUGHM20, 9.00, and not from LAMM20, 8.00.
  AddRow(stockItem, {{"DELREF", 2.0}, {"LENGTH", 1000.0}, {"WIDTH", 600.0}, {"PIECES", 1.0}, {"TOUGHENED", true}});
  struct Case {
    const char* what;
    int module;
    uint32_t stockRow;  // 0: the order item of the fixture
    bool laminated;
    double thickness;
    double rate;
  };
  const Case cases[] = {
      {"order entry, annealed", 2, 0, false, 10, 4},
      {"order entry, laminated", 2, 0, true, 10, 6},
      {"stock, annealed", 8, 1, false, 10, 7},
      {"stock, laminated", 8, 1, true, 10, 8},
      {"stock, toughened wins over laminated", 8, 2, true, 10, 9},
      {"stock, annealed band 3", 8, 1, false, 15, 11},
      {"purchase orders: no rate", 64, 0, false, 10, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    peldll::ModuleID(-1);
    peldll::ModuleID(k.module);
    LinkContext c = Context();
    c.laminated = k.laminated;
    c.thickness = k.thickness;
    // The stock cases swap in the component row as the item; the others keep the order item from
    // Context().
    if (k.stockRow != 0) {
      stockItem.goTo(k.stockRow);
      c.item = &stockItem;
    }
    SERVICELINKFORMITEM form(nullptr, c);
    form.ChooseService(40);
    EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), k.rate);
    if (k.module != 64) {
      // 10 mm is band 2, which allows 2 mm; 15 mm is band 3, whose allowance is not filled for
      // this service, so it gives 0.
      EXPECT_EQ(form.edgeAllowance(), k.thickness == 10 ? 2 : 0);
    }
  }
  peldll::ModuleID(-1);
}

// Focus leaving the unit cost box, as the user tabs on, recosts the edges.
TEST_F(LinkForm, LeavingTheUnitCostBoxRecosts) {
  SERVICELINKFORMITEM form(nullptr, Context());
  // Qt gives keyboard focus only within an active window, so the dialog has to be shown and active
  // for the focus moves below to reach the boxes.
  ShowActive(form);
  form.ChooseService(20);
  form.ChooseEdges(8);
  form.mSERVCOST->setFocus();
  form.mSERVCOST->setValue(5.0);
  // Moving the focus away is what sets off the recosting; the value was typed while the unit cost
  // box held the focus.
  form.mCOST->setFocus();
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 32) << "5.00 x 3.2 m x 2 pieces";
}

// GLASS_SCREENSHOT_DIR names (skipped without it): the dialog with a
// lineal service and its edges chosen, at its own size.
TEST_F(LinkForm, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  SERVICELINKFORMITEM form(nullptr, Context());
  ShowActive(form);
  form.ChooseService(20);
  form.ChooseEdges(6);
  // Lets pending layout and paint events run, so the picture shows the edges just chosen.
  QApplication::processEvents();
  // The file name is fixed, so a later run replaces the earlier picture; the folder must already
  // exist, as saving does not create it.
  EXPECT_TRUE(form.grab().save(QDir(dir).filePath("item-service-link.png")));
}

}  // namespace
}  // namespace didodevo::pricing
