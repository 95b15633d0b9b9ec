// The peers' requests: the envelope that authenticates each under its
// peer's own key (tampered, foreign, stale and replayed requests refused),
// the trading-partner protocol with its logon bound to the peer's clients,
// the order put all or nothing, and the installations' protocol a buyer's
// purchase order arrives by.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <filesystem>
#include <fstream>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/portal_password.h"
#include "didodevo/data/clients/webemail.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/web/order_import.h"
#include "didodevo/web/partner_protocol.h"
#include "didodevo/web/portal_orders.h"
#include "didodevo/web/web_order_writer.h"
#include "helpers/pelweb/field_record.h"
#include "helpers/pelweb/peer_envelope.h"
#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/crypt.h"
#include "tests/didodevo/orders/items/items_fixture.h"
#include "tests/support/crash_points.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/webimp.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"

namespace didodevo::web {
namespace partner_protocol_test {

using items_testing::AddRow;
using items_testing::Num;
using runtime::Value;

// Grant gives this key to the peer glazier7, so a request or file sealed with it comes from that
// peer. The settings test writes the same text into its file for both a peer and a supplier, and
// the "short" key there is the one refused for its length.
const std::string kKey = "glazier key of sixteen or more";

// Builds the one peer the tests speak as. The id and key are fixed, so two grants that differ in
// clients or actions are still the same sender; a test that needs a second sender changes the id
// and key itself. The default "*" lets the peer do each action the tests try, so a refusal under
// it has another cause.
pelweb::PeerGrant Grant(std::vector<double> clients, std::vector<std::string> actions = {"*"}) {
  pelweb::PeerGrant g;
  g.id = "glazier7";
  g.key = kKey;
  g.clients = std::move(clients);
  g.actions = std::move(actions);
  return g;
}

// Sealing and opening both take the time as an argument, so the age limits are met to the second
// against a fixed now and no result depends on the machine's clock.
TEST(PeerEnvelope, OpensOnlyAFreshAuthenticRequestOnce) {
  // The store of nonces already used. It carries the process id so that test runs side by side do
  // not share one: a nonce left by another run would make the first opening below a replay. It is
  // removed at the end for the same reason.
  const std::string nonces =
      (std::filesystem::temp_directory_path() / ("peer-nonces-" + std::to_string(getpid()))).string();
  pelweb::PeerSettings settings;
  settings.peers.push_back(Grant({7}));
  const int64_t now = 1900000000;
  // The nonce is given rather than drawn, and the sealed request is kept whole: its body is opened
  // twice below, and its nonce is what the reply at the end must be opened with.
  const pelweb::SealedRequest sealed =
      pelweb::SealPeerRequestAt("glazier7", kKey, "RUVOrderStatus=Yes", now, "0123456789abcdef0123456789abcdef");
  const pelweb::OpenedRequest opened = pelweb::OpenPeerRequest(sealed.body, settings, nonces, now + 10);
  ASSERT_TRUE(opened.ok) << opened.error;
  EXPECT_EQ(opened.message, "RUVOrderStatus=Yes");
  EXPECT_EQ(opened.peer->id, "glazier7");

  // At now + 20 the request is still well inside its time window and its seal is unchanged, so the
  // nonce recorded by the first opening is the one thing left to refuse it.
  EXPECT_EQ(pelweb::OpenPeerRequest(sealed.body, settings, nonces, now + 20).error, "Replayed Request");
  std::string tampered = sealed.body;
  // Flipping the lowest bit of one character keeps the body's length, so the tampered request
  // differs from the sealed one in content alone.
  tampered[tampered.size() - 3] ^= 1;
  EXPECT_FALSE(pelweb::OpenPeerRequest(tampered, settings, nonces, now).ok);
  int n = 0;
  // Seals and opens a request with a nonce of its own. The counter is padded to 32 digits (the
  // first is thirty-one zeros and a 1), which with its terminator fits the 40 characters. Without
  // a new nonce each time, a refusal as a replay could stand in for the refusal being tested. The
  // request is sealed at the time given but opened at now.
  const auto fresh = [&](int64_t at, std::string_view key, std::string_view id) {
    char nonce[40];
    std::snprintf(nonce, sizeof nonce, "%032d", ++n);
    return pelweb::OpenPeerRequest(pelweb::SealPeerRequestAt(id, key, "x", at, nonce).body, settings, nonces, now);
  };
  // One request is sealed 301 seconds before it is opened and the next 301 seconds after, so the
  // limit holds both ways; the request opened ten seconds after its sealing passed above.
  EXPECT_EQ(fresh(now - 301, kKey, "glazier7").error, "Request Too Old Or From The Future");
  EXPECT_EQ(fresh(now + 301, kKey, "glazier7").error, "Request Too Old Or From The Future");
  EXPECT_FALSE(fresh(now, "another key of sixteen chars", "glazier7").ok) << "sealed under another key";
  // The key is the right one and only the id is not in the settings, so the peer is looked up by
  // the id it states and not by trying keys.
  EXPECT_EQ(fresh(now, kKey, "stranger").error, "Unknown Peer");
  EXPECT_FALSE(pelweb::OpenPeerRequest("RUVOrderStatus=Yes", settings, nonces, now).ok) << "not sealed at all";

  // The reply answers this request only.
  const std::string reply = pelweb::SealPeerReply(*opened.peer, opened.nonce, "G001=5");
  // The reply is sealed with the nonce of the request it answers. The right key with another nonce
  // of the same length opens nothing, so an old reply can't be passed off as the answer to a new
  // request. The value_or turns a failed opening into a readable mismatch.
  EXPECT_EQ(pelweb::OpenPeerReply(reply, kKey, sealed.nonce).value_or("?"), "G001=5");
  EXPECT_FALSE(pelweb::OpenPeerReply(reply, kKey, "ffffffffffffffffffffffffffffffff").has_value());
  std::error_code ec;
  std::filesystem::remove_all(nonces, ec);
}

// One file is read three times: readable by others, then by its owner alone, then with a key that
// is too short. The contents are the same for the first two readings, so the file's mode alone
// makes the difference between them.
TEST(PeerEnvelope, TheSettingsFileIsTheOwnersAndStrict) {
  const std::string file = (std::filesystem::temp_directory_path() / ("peers-" + std::to_string(getpid()))).string();
  {
    std::ofstream out(file);
    // A Peer line holds id, key, clients and actions; a Supplier line holds the supplier's number,
    // then id and key. The space in "7, 9" is deliberate: ActsFor(9) below holds only if the blank
    // after the comma is passed over.
    out << "# peers\nPeer=glazier7|" << kKey << "|7, 9|order,status\nSupplier=12|buyer3|" << kKey << "\n";
  }
  ::chmod(file.c_str(), 0644);
  pelweb::PeerSettings s;
  EXPECT_FALSE(pelweb::ReadPeerSettings(file, s).ok()) << "readable by others";
  ::chmod(file.c_str(), 0600);
  ASSERT_TRUE(pelweb::ReadPeerSettings(file, s).ok());
  ASSERT_NE(s.Find("glazier7"), nullptr);
  EXPECT_TRUE(s.Find("glazier7")->ActsFor(9));
  EXPECT_FALSE(s.Find("glazier7")->ActsFor(8));
  // The file says "status" and the question is "Status", so actions are compared without regard to
  // case. "stock" is refused because this peer's list is order and status, not "*".
  EXPECT_TRUE(s.Find("glazier7")->May("Status"));
  EXPECT_FALSE(s.Find("glazier7")->May("stock"));
  ASSERT_NE(s.FindSupplier(12), nullptr);
  EXPECT_EQ(s.FindSupplier(12)->id, "buyer3");
  {
    // Opening the file again empties it but keeps its mode of 0600, so this reading gets past the
    // check of the mode and is refused for the key.
    std::ofstream out(file);
    out << "Peer=glazier7|short|7|*\n";
  }
  EXPECT_FALSE(pelweb::ReadPeerSettings(file, s).ok()) << "a key too short to be one";
  std::filesystem::remove(file);
}

// Adds to the items folder what a peer's request needs: two clients with a portal contact each,
// and a stock item known by its maker's reference. Client 7 is the one the tests order for; client
// 8 is there to be the wrong client.
class PartnerProtocol : public items_testing::ItemsFolder {
 protected:
  void SetUp() override {
    // The base set-up comes first because the rows added below go into tables it has made, such as
    // CLIENT and STOCK; the loop creates just the four further tables these tests use.
    ItemsFolder::SetUp();
    for (const peldll::TableDesc* d : {&didodevo::WEBEMAIL::Description(), &didodevo::CONTACT::Description(),
                                       &didodevo::STOCKSIZE::Description(), &didodevo::CONSTRUC::Description()})
      folder_.Create(*d);
    AddRow<didodevo::CLIENT>({{"CLIENTREF", 8.0}, {"SEARCHNAME", std::string("CLIENT 8")}, {"LIMIT", 100000.0}});
    AddContact(1, 7, "GLAZIER", didodevo::kRightPlaceOrders | didodevo::kRightPricing | didodevo::kRightAccountDetails);
    AddContact(2, 8, "OTHER", didodevo::kRightPlaceOrders);
    // Product 1 now has two numbers. An order put names it by its own reference (G007=1), while
    // the stock download and the stock request speak of it by the maker's reference 101.
    SetStockMaker(1, 101);
  }

  // The user id is stored in capitals while the tests log on as "glazier", so ids match whatever
  // their case. The password goes through StorePortalPassword, not a plain fieldPut, and the
  // commit comes last so that the record is written with it. A failing ASSERT here ends this
  // helper, not the test that called it.
  static void AddContact(double ref, double client, const std::string& user, int64_t rights) {
    didodevo::CONTACT c;
    ASSERT_TRUE(c.table().append());
    ASSERT_TRUE(c.fieldPut("CONTACTREF", Value(ref)) && c.fieldPut("CLIENTREF", Value(client)) &&
                c.fieldPut("USERID", Value(user)) && c.fieldPut("INTERNET", Value(double(rights))) &&
                c.fieldPut("SEARCHNAME", Value(user + " CONTACT")));
    std::string why;
    ASSERT_TRUE(didodevo::StorePortalPassword(c, "PASSWORD", "Secret-1", &why)) << why;
    ASSERT_TRUE(c.table().commit().ok());
  }
  // Changes a record that already exists, so it is found, locked, written, committed and then
  // released, in that order. The commit has to come before the release, or another user of the
  // table could lock the record and still read the old value. The tests that alter a stock item,
  // service or client follow the same steps.
  static void SetStockMaker(double product, double maker) {
    didodevo::STOCK s;
    ASSERT_TRUE(s.setOrder("PPRODREF") && s.seek(Value(product)));
    ASSERT_TRUE(pel3dll::TryLock(s, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(s.fieldPut("CORVANREF", Value(maker)));
    ASSERT_TRUE(s.table().commit().ok());
    (void)pel3dll::ReleaseTable(s, 0);
  }
  // The logon fields that begin a partner's form. The password must stay the second pair, because
  // the logon test replaces it by its index. Tests append their action and its fields after these.
  static FormPairs Logon(std::string user = "glazier", std::string client = "7") {
    return {{"nuserid", user}, {"npassword", "Secret-1"}, {"G006", client}};
  }
  static int Orders() { return Count<didodevo::INVOICE>(); }
};

// The refusals give the same &G081=2 whether the client, the key or the password is wrong, so the
// answer does not tell a caller which part failed. A blank user id adds a text of its own in
// front. &G081=1 marks a logon that succeeded.
TEST_F(PartnerProtocol, TheLogonMustBeThisClientsAndTheKeysClient) {
  const pelweb::PeerGrant peer = Grant({7});
  EXPECT_EQ(DESPATCHGLAZIER(Logon("glazier", "8"), peer), "&G081=2") << "another client's reference";
  // User, password and client agree with one another here, so the logon would be good by itself;
  // it is refused because the grant lists client 7 alone.
  EXPECT_EQ(DESPATCHGLAZIER(Logon("other", "8"), peer), "&G081=2") << "a client the key does not act for";
  EXPECT_EQ(DESPATCHGLAZIER(Logon("glaz"), peer), "&G081=2") << "a prefix of a user id";
  FormPairs wrong = Logon();
  // Differs from the stored password in the case of one letter: unlike user ids, passwords are
  // compared exactly.
  wrong[1].second = "secret-1";
  EXPECT_EQ(DESPATCHGLAZIER(wrong, peer), "&G081=2");
  EXPECT_EQ(DESPATCHGLAZIER({{"nuserid", " "}}, peer), "Logon Unsuccessful&G081=2");
  const std::string ok = DESPATCHGLAZIER(Logon(), peer);
  // G072 gives the client's LIMIT. The test of a stopped account sets LIMIT to -1 and looks for
  // G072=-1 in the same place.
  EXPECT_NE(ok.find("G072=100000&"), std::string::npos) << ok;
  EXPECT_NE(ok.find("&G080=0&G081=1"), std::string::npos) << ok;
}

TEST_F(PartnerProtocol, OrderPutIsWholeOrNothingAndStatusIsAnsweredForItsOwnClient) {
  const pelweb::PeerGrant peer = Grant({7});
  FormPairs put = Logon();
  put.emplace_back("RUVOrderPut", "Yes");
  put.emplace_back("G046", "PARTNER-9");
  // Items in G053 are separated by ~ and an item's fields by a backtick; the name before an item's
  // first = (a, b) is its label. Item a is good and item b asks for product 99, which is not in
  // stock. With the good item first, an order written line by line would leave one line behind,
  // and the count of orders below shows that it does not.
  put.emplace_back("G053", "a=G007=1`G011=1200`G012=800`G048=2`G049=W1`G020=1~b=G007=99`G011=500`G012=500`G048=1");
  const std::string refused = DESPATCHGLAZIER(put, peer);
  // rfind with a start of 0 can match at the first character and nowhere else, so a result of 0
  // means "begins with". The tests in this file use it in that sense throughout.
  EXPECT_EQ(refused.rfind("Error&QORTAErrorExplanation=Stock Item Not Found : 99 - Line 2", 0), 0u) << refused;
  EXPECT_EQ(Orders(), 0) << "never a partial order";

  // Replaces the items of the form just refused, which works because G053 is its last pair; a
  // field added to the form must go in before it. Both items now ask for product 1.
  put.back().second = "a=G007=1`G011=1200`G012=800`G048=2`G049=W1`G020=1~b=G007=1`G011=500`G012=500`G048=1";
  const std::string placed = DESPATCHGLAZIER(put, peer);
  ASSERT_EQ(Orders(), 1) << placed;
  // The folder holds one order at this point, so the first record in the index is the order just
  // placed, and the answer can be compared with the number actually stored.
  didodevo::INVOICE h;
  ASSERT_TRUE(h.setOrder("IORDER") && h.goTop());
  const std::string number = runtime::NTrim(Num(h, "ORDER"));
  EXPECT_NE(placed.find("&G001=" + number + "&G072="), std::string::npos) << placed;
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("USERID").text()), "INet-WIP");
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("CUSTORDNO").text()), "PARTNER-9");
  didodevo::HISTORY history;
  bool told = false;
  for (bool more = history.goTop(); more && !history.eof(); more = history.skip(1))
    told =
        told || runtime::Trim(history.fieldGet("DESCRIPT").text()) == "Web Glazier - GLAZIER CONTACT\r\nPlace an Order";
  EXPECT_TRUE(told) << "the order's history line names the partner's contact";

  FormPairs status = Logon();
  status.emplace_back("RUVOrderStatus", "Yes");
  status.emplace_back("G001", number);
  EXPECT_EQ(DESPATCHGLAZIER(status, peer).rfind("G002=", 0), 0u);
  // The same order asked for by another client's logon is not found.
  AddContact(3, 8, "EIGHT", didodevo::kRightAccountDetails);
  FormPairs theirs = {
      {"nuserid", "eight"}, {"npassword", "Secret-1"}, {"G006", "8"}, {"RUVOrderStatus", "Yes"}, {"G001", number}};
  // The user, the client and the key all belong to client 8, so the logon passes. The refusal
  // comes from the order itself, which belongs to client 7, and it is worded as an order that was
  // not found.
  EXPECT_EQ(DESPATCHGLAZIER(theirs, Grant({8})).rfind("QORTAErrorCode=16", 0), 0u);
}

// A partner's order put writes its client history line in the order's
// change: refused at any write (answered with the error, never with the
// order), or killed at any write and the folder opened again, the order is
// there with its lines, its file record and its history line, or none of it.
TEST_F(PartnerProtocol, AnOrderPutRefusedOrKilledAtAnyWriteKeepsItsHistoryLineWithIt) {
  const pelweb::PeerGrant peer = Grant({7});
  FormPairs put = Logon();
  put.emplace_back("RUVOrderPut", "Yes");
  put.emplace_back("G046", "PARTNER-9");
  put.emplace_back("G053", "a=G007=1`G011=1200`G012=800`G048=2`G049=W1`G020=1~b=G007=1`G011=500`G012=500`G048=1");
  const std::string data = pel3dll::SetDataPath();
  // The orders' marks table as the first order put leaves it.
  folder_.Create(didodevo::WEBIMP::Description());
  // Filled by placed below and handed to the refusal run through r.told, so the run can see what
  // each refused attempt was told.
  std::vector<std::string> errors;  // the answers that refused
  const auto placed = [&] {
    const std::string answer = DESPATCHGLAZIER(put, peer);
    // An attempt counts as made by its answer alone: it begins with G002= and carries an order
    // number. Anything else is kept as an error, so an answer that claims an order the folder does
    // not hold shows up as a disagreement between the two.
    const bool made = answer.rfind("G002=", 0) == 0 && answer.find("&G001=") != std::string::npos;
    if (!made) errors.push_back(answer);
    return made;
  };
  // What must hold in the folder whatever write failed. All of it is worked out from the number of
  // orders: with none there are no lines, mark or history line; with one there are two lines
  // (items a and b), one mark and one history line. Records marked deleted are not counted in the
  // history.
  const auto check = [] {
    const int orders = Orders();
    EXPECT_LE(orders, 1) << "placed once";
    EXPECT_EQ(Count<didodevo::DELIVERY>(), 2 * orders) << "every line or none";
    EXPECT_EQ(Count<didodevo::WEBIMP>(), orders) << "the order's mark with it";
    int lines = 0;
    didodevo::HISTORY history;
    (void)history.setOrder(0);
    for (bool more = history.goTop(); more && !history.eof(); more = history.skip(1))
      if (!history.table().deleted() &&
          runtime::Trim(history.fieldGet("DESCRIPT").text()) == "Web Glazier - GLAZIER CONTACT\r\nPlace an Order")
        ++lines;
    EXPECT_EQ(lines, orders) << "the history line with its order, or neither";
  };
  // The item number counter before the first attempt. A killed attempt may already have taken
  // numbers from it, so the recovery below puts it back when no line was saved, and each attempt
  // starts from the same item numbers.
  const double itemCounter = Counter();
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = placed;
  r.told = [&] { return errors; };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  r.check = check;
  // A line's time of day, and an item number taken apart from the order
  // (left unused when it is refused), are no change of it.
  r.state = [&] { return glass_testing::FolderStateTimeless(data, "GCP.dbf"); };
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // Proves that writes really were refused; without it the run would also pass if it had found
  // nothing to refuse. The count of kills below does the same for the second run.
  EXPECT_GT(refused.refused, 0);
  glass_testing::KillTable t;
  t.folder = data;
  t.op = placed;
  t.recover = [&](int) {
    EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty());
    if (Count<didodevo::DELIVERY>() == 0) items_testing::SetSettings<didodevo::GCP>({{"DELREF", itemCounter}});
  };
  t.check = check;
  t.state = r.state;
  // Judged by the folder and not by the answer, since an attempt killed midway has no answer to
  // give even when its order was already complete.
  t.made = [&](const std::string&) { return Orders() == 1; };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 5);
  EXPECT_TRUE(run.wholeEachTime()) << "before, or placed: nothing between";
  check();
  EXPECT_EQ(Orders(), 1);
}

// A partner's order put whose numbers are hostile is refused whole, naming
// the item's line; nothing is placed.
TEST_F(PartnerProtocol, AHostileNumberInAnOrderPutRefusesItNamingTheLine) {
  const pelweb::PeerGrant peer = Grant({7});
  // Four hundred nines are far beyond the largest double, about 1.8e308, so reading them as a
  // number gives infinity. The case checks that digits alone are not enough to make a quantity
  // valid.
  const std::string digits400(400, '9');
  // The second item's fields, one of them hostile.
  const std::pair<std::string, std::string> cases[] = {
      {"G007=1`G011=500`G012=500`G048=1e3", "Quantity Or Size - Line 2"},
      {"G007=1`G011=500`G012=500`G048=" + digits400, "Quantity Or Size - Line 2"},
      {"G007=1`G011=500`G012=500`G048=nan", "Quantity Or Size - Line 2"},
      {"G007=1`G011=500`G012=500`G048=1,000", "Quantity Or Size - Line 2"},
      {"G007=1`G011=500`G012=500`G048=-2", "Quantity Or Size - Line 2"},
      {"G007=1`G011=inf`G012=500`G048=1", "Quantity Or Size - Line 2"},
      {"G007=-1`G011=500`G012=500`G048=1", "Product - Line 2"},
      {"G007=1`G011=500`G012=500`G048=1`G020=1e1", "Price Type - Line 2"},
      {"G007=1`G011=500`G012=500`G048=1`G054=s=G007=1|G056=" + digits400, "Service - Line 2"},
  };
  for (const auto& [second, told] : cases) {
    SCOPED_TRACE(second.substr(0, 40));
    FormPairs put = Logon();
    put.emplace_back("RUVOrderPut", "Yes");
    put.emplace_back("G046", "PARTNER-9");
    // The reference is the same in every case. That does not matter here, because no case leaves
    // an order behind that a later one could be taken to repeat.
    put.emplace_back("G053", "a=G007=1`G011=1200`G012=800`G048=2~b=" + second);
    const std::string refused = DESPATCHGLAZIER(put, peer);
    EXPECT_NE(refused.find("Item Not Valid - " + told), std::string::npos) << refused;
    EXPECT_EQ(Orders(), 0) << "nothing placed";
  }
}

// A unit followed by its two panes, and a made-up item put in as its
// construction.
TEST_F(PartnerProtocol, PanesJoinTheirUnitAndAMadeUpItemComesAsItsConstruction) {
  // Product 5 is made up from its construction: two pieces of product 1, each 900 by 400. The
  // order below names product 5, but the line saved for it is of product 1.
  AddRow<didodevo::STOCK>(
      {{"PRODUCTREF", 5.0}, {"TYPE", 3.0}, {"PRODTYPE", 1.0}, {"PRODUCT", std::string("DOOR")}, {"STATIONREF", 40.0}});
  AddRow<didodevo::CONSTRUC>(
      {{"PRODUCTREF", 5.0}, {"P2REF", 1.0}, {"PIECES", 2.0}, {"LENGTH", 900.0}, {"WIDTH", 400.0}});
  FormPairs put = Logon();
  put.emplace_back("RUVOrderPut", "Yes");
  // Items u, p and q are a unit and its two panes, the panes marked G062=Y. Item m asks for three
  // doors of two panes each, so its line must hold 2 x 3 = 6 pieces.
  put.emplace_back("G053",
                   "u=G007=1`G011=1000`G012=800`G048=1`G020=7~p=G007=1`G011=1000`G012=800`G048=1`G062=Y~"
                   "q=G007=1`G011=1000`G012=800`G048=1`G062=Y~m=G007=5`G048=3`G020=3");
  const std::string placed = DESPATCHGLAZIER(put, Grant({7}));
  ASSERT_EQ(Orders(), 1) << placed;
  didodevo::DELIVERYLIST items;
  // Read in the order of the item numbers, which is the order the items were sent in, so that the
  // rows can be compared by position.
  ASSERT_TRUE(items.setOrder("DELREF") && items.goTop());
  std::vector<std::vector<double>> rows;
  for (; !items.eof(); (void)items.skip(1))
    rows.push_back({Num(items, "PRODUCTREF"), Num(items, "PIECES"), Num(items, "DELREFA"), Num(items, "DELREF")});
  ASSERT_EQ(rows.size(), 4u) << placed;
  // The unit's own item number, which its panes must carry in DELREFA. It is taken before the loop
  // below drops that last column; the numbers themselves depend on the counter, so the rows are
  // compared without them.
  const double unit = rows[0][3];
  for (auto& r : rows) r.pop_back();
  EXPECT_EQ(rows[0], (std::vector<double>{1, 1, 0})) << "a unit never joins itself";
  EXPECT_EQ(rows[1], (std::vector<double>{1, 1, unit}));
  EXPECT_EQ(rows[2], (std::vector<double>{1, 1, unit}));
  EXPECT_EQ(rows[3], (std::vector<double>{1, 6, 0})) << "the door's two panes, three doors";
}

// The catalogue downloads: exported stock with its sizes and the client's
// prices, exported services with their band prices at the client's levels.
TEST_F(PartnerProtocol, TheDownloadsCarryTheExportedCatalogueAtTheClientsPrices) {
  {
    didodevo::STOCK s;
    ASSERT_TRUE(s.setOrder("PPRODREF") && s.seek(Value(1.0)));
    ASSERT_TRUE(pel3dll::TryLock(s, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(s.fieldPut("EXTRACT", Value(true)));
    ASSERT_TRUE(s.table().commit().ok());
    (void)pel3dll::ReleaseTable(s, 0);
    didodevo::SERVICE v;
    ASSERT_TRUE(v.setOrder("SERVREF") && v.seek(Value(20.0)));
    ASSERT_TRUE(pel3dll::TryLock(v, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(v.fieldPut("SEXPORT", Value(true)));
    ASSERT_TRUE(v.table().commit().ok());
    (void)pel3dll::ReleaseTable(v, 0);
  }
  // Two sizes of one product, one exported and one not. The second uses 3000, a number found
  // nowhere else in the expected text, so searching the whole download for it is enough to show
  // that the size stayed out.
  AddRow<didodevo::STOCKSIZE>(
      {{"PRODUCTREF", 1.0}, {"HEIGHT", 2440.0}, {"WIDTH", 1830.0}, {"QUANTITY", 12.0}, {"EXTRACT", true}});
  AddRow<didodevo::STOCKSIZE>({{"PRODUCTREF", 1.0}, {"HEIGHT", 3000.0}, {"WIDTH", 2000.0}, {"EXTRACT", false}});
  const std::string stock = GGGDOWNLOADSTOCK(7);
  EXPECT_EQ(stock.rfind("G018=G007=101~G020=1~G015=CLEAR FLOAT~G017=~G010=1~G016=6.00~", 0), 0u) << stock;
  EXPECT_NE(stock.find("~G008=50.00"), std::string::npos) << "cut to size at the client's level: " << stock;
  // The sizes are a list inside the product's own fields, so they use ^ between their fields where
  // the product uses ~. This one reads 2440 by 1830 with 12 in stock.
  EXPECT_NE(stock.find("~G019=G018=G011=2440^G012=1830^G013=12^G014=0"), std::string::npos) << stock;
  EXPECT_EQ(stock.find("3000"), std::string::npos) << "a size not exported stays out";
  EXPECT_EQ(stock.find("CLEAR TOUGH"), std::string::npos) << "stock not exported stays out";
  const std::string services = GGGDOWNLOADSERVICES(7);
  EXPECT_EQ(services.rfind("G018=G007=20~G015=FLAT EDGE~G010=3~G024=0.00~G033=8.00~", 0), 0u) << services;
  // A client reference of 0 and one that matches no client are told apart: code 17 for the first,
  // code 18 with the reference repeated for the second.
  EXPECT_EQ(GGGDOWNLOADSTOCK(0).rfind("QORTAErrorCode=17", 0), 0u);
  EXPECT_EQ(GGGDOWNLOADSERVICES(99), "QORTAErrorCode=18&QORTAErrorExplanation=Client Reference Not Found&G006=99");
}

TEST_F(PartnerProtocol, TheActionMustBeOneThePeerMayDo) {
  FormPairs put = Logon();
  put.emplace_back("RUVOrderPut", "Yes");
  put.emplace_back("G053", "a=G007=1`G011=1200`G012=800`G048=2");
  // The logon and the items are good, so the one thing wrong is the grant, whose list holds status
  // and not the action for orders.
  const std::string r = DESPATCHGLAZIER(put, Grant({7}, {"status"}));
  EXPECT_EQ(r.rfind("QORTAErrorCode=20", 0), 0u) << r;
  EXPECT_EQ(Orders(), 0);
}

TEST_F(PartnerProtocol, AnAccountOnStopPlacesNothing) {
  didodevo::CLIENTPARENT c;
  ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
  ASSERT_TRUE(pel3dll::TryLock(c, pel3dll::LockKind::kRecord, false));
  // -1 is the LIMIT of a stopped account. The logon still succeeds and the answer shows G072=-1,
  // but the order is not placed.
  ASSERT_TRUE(c.fieldPut("LIMIT", Value(-1.0)));
  ASSERT_TRUE(c.table().commit().ok());
  (void)pel3dll::ReleaseTable(c, 0);
  FormPairs put = Logon();
  put.emplace_back("RUVOrderPut", "Yes");
  put.emplace_back("G053", "a=G007=1`G011=1200`G012=800`G048=2");
  EXPECT_NE(DESPATCHGLAZIER(put, Grant({7})).find("G072=-1&"), std::string::npos);
  EXPECT_EQ(Orders(), 0);
}

// A partner's order put carries no prices: each line is priced for the
// client whether or not its account takes imported purchase orders at
// their own prices (LUSEPOPC), never saved at 0.00.
TEST_F(PartnerProtocol, AnOrderPutIsPricedForTheClientWhateverItsPurchaseOrderPricing) {
  struct Case {
    const char* name;
    std::string items;
  };
  // Each case is placed twice, first with LUSEPOPC off and then on, and the two orders must be
  // priced alike. The cases cover the ways a line gets its price: by the piece of stock, by
  // another price type, as an insulated unit with its panes, and with a service on top.
  const Case cases[] = {
      {"a plain item", "a=G007=1`G011=1000`G012=1000`G048=2`G020=1"},
      {"an item sold another way", "a=G007=1`G011=1000`G012=1000`G048=2`G020=2"},
      {"an insulated unit and its panes",
       "u=G007=1`G011=1000`G012=800`G048=1`G020=7~p=G007=1`G011=1000`G012=800`G048=1`G062=Y~"
       "q=G007=1`G011=1000`G012=800`G048=1`G062=Y"},
      {"an item with a service", "a=G007=1`G011=1000`G012=1000`G048=2`G054=s=G007=21|G056=1"},
  };
  // Each line's cost and nett and its services' cost, in item order.
  auto lines = [](double order) {
    // Takes the lines of one order out of the whole table and leaves out order and item numbers,
    // which differ between the two orders compared. The services are read from the top again for
    // every line, so each line sums its own.
    std::vector<std::vector<double>> out;
    didodevo::DELIVERYLIST items;
    didodevo::DELSERV services;
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
      if (Num(items, "ORDER") != order) continue;
      double serviceCost = 0;
      for (bool s = services.goTop(); s && !services.eof(); s = services.skip(1))
        if (Num(services, "DELREF") == Num(items, "DELREF")) serviceCost += Num(services, "COST");
      out.push_back({Num(items, "COST"), Num(items, "NETT"), serviceCost});
    }
    return out;
  };
  auto setTick = [](bool on) {
    didodevo::CLIENTPARENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    ASSERT_TRUE(pel3dll::TryLock(c, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(c.fieldPut("LUSEPOPC", Value(on)));
    ASSERT_TRUE(c.table().commit().ok());
    (void)pel3dll::ReleaseTable(c, 0);
  };
  {
    // An insulated unit's price of the stock, at every level.
    didodevo::STOCK s;
    ASSERT_TRUE(s.setOrder("PPRODREF") && s.seek(Value(1.0)));
    ASSERT_TRUE(pel3dll::TryLock(s, pel3dll::LockKind::kRecord, false));
    // Fills IGUVAL10, IGUVAL20 and so on to IGUVAL90 with the same 60.00, so the insulated unit
    // has a price whichever level the client buys at.
    for (int level = 1; level <= 9; ++level)
      ASSERT_TRUE(s.fieldPut("IGUVAL" + std::to_string(level * 10), Value(60.0)));
    ASSERT_TRUE(s.table().commit().ok());
    (void)pel3dll::ReleaseTable(s, 0);
  }
  // Gives every put a reference of its own. With the same reference, the second put of a case
  // would be taken as a repeat of the first and answered with the first order, and the comparison
  // would be of one order with itself.
  int reference = 0;
  auto place = [&](const std::string& items) {
    FormPairs put = Logon();
    put.emplace_back("RUVOrderPut", "Yes");
    put.emplace_back("G046", "PARTNER-" + std::to_string(++reference));
    put.emplace_back("G053", items);
    const std::string placed = DESPATCHGLAZIER(put, Grant({7}));
    const size_t at = placed.find("&G001=");
    EXPECT_NE(at, std::string::npos) << placed;
    // &G001= is six characters long, and the number is read from just after it. Where there is no
    // number, 0 is returned; no order has that number, so its lines come out empty and the price
    // check below fails as well.
    return at == std::string::npos ? 0.0 : runtime::Val(placed.substr(at + 6));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setTick(false);
    const std::vector<std::vector<double>> priced = lines(place(c.items));
    setTick(true);
    const std::vector<std::vector<double>> ticked = lines(place(c.items));
    // Two orders saved at 0.00 would also be equal, so the first one is checked to have a price
    // before the two are compared.
    double nett = 0;
    for (const std::vector<double>& line : priced) nett += line[1];
    EXPECT_GT(nett, 0) << "the client's price";
    EXPECT_EQ(ticked, priced) << "the same prices with the tick on";
    if (c.items.find("G054") != std::string::npos) {
      EXPECT_GT(ticked[0][2], 0) << "the service priced too";
    }
  }
}

// Every path that places an order refuses a stopped (LIMIT -1) or closed
// (-2) account with the one text and places nothing; an open account
// places its order, and one on refer none either (the items meet the
// credit check, which refuses an account on refer, and a site order, of no
// value, asks the same rule of the account before it is placed).
TEST_F(PartnerProtocol, EveryOrderPathRefusesAStoppedOrClosedAccountAlike) {
  // refused says whether the answer must carry the text for a stopped account. It is false for an
  // account on refer, though that one places nothing either: it is turned away by the credit
  // check, with other words.
  struct State {
    const char* name;
    double limit;
    bool refused;
  };
  const State states[] = {{"open", 100000, false}, {"on refer", 0, false}, {"stopped", -1, true}, {"closed", -2, true}};
  struct Path {
    const char* name;
    // The portal paths and the exchange file give "placed" or the message; the two peer paths give
    // their whole reply. The test searches the text for the refusal, so both forms will do.
    std::function<std::string()> place;  // the answer's text
  };
  // One purchase order, used both as a request from another installation and as the text of an
  // exchange file, so those two paths are given exactly the same order. Each part is encoded
  // separately, and the parts are joined as action, header, item.
  const std::string exchange = *pelweb::EncodeAction({{"G000", "1"}}) +
                               *pelweb::EncodeHeader({{"G006", "7"}, {"G046", "P.O. 31"}, {"G047", "Buyer"}}) +
                               *pelweb::EncodeItem({{"G007", "1"}, {"G011", "1200"}, {"G012", "800"}, {"G048", "2"}});
  const auto item = [] {
    // The session is filled in by hand with the client and the right to place orders. No logon
    // takes place, so the refusal has to come from the order path itself.
    PortalSession s;
    s.clientRef = 7;
    s.rights = didodevo::kRightPlaceOrders;
    OrderHeaderForm h;
    h.street1 = "1 Main St";
    h.productType = 1;
    ItemForm f;
    f.productRef = 1;
    f.quantity = 1;
    f.height = 1000;
    f.width = 500;
    const PortalAnswer a = SubmitItem(s, h, f);
    return a.ok ? std::string("placed") : a.message;
  };
  const auto site = [] {
    PortalSession s;
    s.clientRef = 7;
    s.rights = didodevo::kRightPlaceOrders;
    SiteOrderForm f;
    f.street1 = "4 Hill Rd";
    f.custOrdNo = "SITE 4";
    const PortalAnswer a = AddSiteOrder(s, f);
    return a.ok ? std::string("placed") : a.message;
  };
  const auto partner = [] {
    FormPairs put = Logon();
    put.emplace_back("RUVOrderPut", "Yes");
    put.emplace_back("G053", "a=G007=1`G011=1200`G012=800`G048=2");
    return DESPATCHGLAZIER(put, Grant({7}));
  };
  const auto installation = [&] { return DESPATCHINTERNAL("POST", exchange, Grant({7})); };
  const auto file = [&] {
    const WebOrderResult r = WEBORDERPUT(ParseExchangeText(exchange));
    return r.ok ? std::string("placed") : r.message;
  };
  const Path paths[] = {{"an item", item},
                        {"a site order", site},
                        {"a partner's order", partner},
                        {"another installation's order", installation},
                        {"an exchange file", file}};
  for (const Path& p : paths) {
    for (const State& st : states) {
      // The limit is committed and the record released before the path runs, because the path
      // under test works on this same client and must see the new limit without meeting our lock.
      didodevo::CLIENTPARENT c;
      ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
      ASSERT_TRUE(pel3dll::TryLock(c, pel3dll::LockKind::kRecord, false));
      ASSERT_TRUE(c.fieldPut("LIMIT", Value(st.limit)));
      ASSERT_TRUE(c.table().commit().ok());
      (void)pel3dll::ReleaseTable(c, 0);
      const int before = Orders();
      const std::string answer = p.place();
      // Wider than st.refused: a limit of 0 places no order either. The count of orders is checked
      // against this value and the text against st.refused, so a limit of 0 must give no order and
      // also not the text of a stopped account.
      const bool refused = st.refused || st.limit == 0;
      EXPECT_EQ(Orders(), before + (refused ? 0 : 1)) << p.name << ", " << st.name << ": " << answer;
      EXPECT_EQ(answer.find(kAccountStoppedText) != std::string::npos, st.refused)
          << p.name << ", " << st.name << ": " << answer;
    }
  }
}

TEST_F(PartnerProtocol, APurchaseOrderOfAnotherInstallationBecomesAnOrderAndItsStatusIsAnswered) {
  // G000 names the action asked for: 1 places an order, 2 asks for an order's status, and 0 is the
  // echo that tests the connection. The tests below send all three, then a message with no action
  // in it.
  const std::string message = *pelweb::EncodeAction({{"G000", "1"}}) +
                              *pelweb::EncodeHeader({{"G006", "7"}, {"G046", "P.O. 31"}, {"G047", "Buyer"}}) +
                              *pelweb::EncodeItem({{"G007", "1"}, {"G011", "1200"}, {"G012", "800"}, {"G048", "2"}});
  EXPECT_EQ(DESPATCHINTERNAL("GET", message, Grant({7})), "No Request Method");
  EXPECT_EQ(DESPATCHINTERNAL("POST", message, Grant({8})).rfind("Error Adding Order : P.O. 31 - Client Not Served", 0),
            0u)
      << "the file's client must be the key's";
  EXPECT_EQ(Orders(), 0);
  const std::string added = DESPATCHINTERNAL("POST", message, Grant({7}));
  // The reply is an encoded message like the request, so the order number is decoded from its
  // header and not searched for in the text. When the order is refused the reply is plain text, no
  // number is found, and the ASSERT shows that text.
  const pelweb::PairList reply = pelweb::DeCodeElements(added, "GHeader");
  const std::string number = pelweb::DeCodeValue("G001", reply);
  ASSERT_FALSE(number.empty()) << added;
  EXPECT_EQ(pelweb::DeCodeValue("G072", reply), "Order Entry");

  const std::string ask = *pelweb::EncodeAction({{"G000", "2"}}) + *pelweb::EncodeHeader({{"G001", number}});
  EXPECT_EQ(pelweb::DeCodeValue("G001", pelweb::DeCodeElements(DESPATCHINTERNAL("POST", ask, Grant({7})), "GHeader")),
            number);
  EXPECT_EQ(DESPATCHINTERNAL("POST", ask, Grant({8})), "Order Not Found") << "another client's key";
  const std::string echo =
      *pelweb::EncodeAction({{"G000", "0"}}) + *pelweb::EncodeHeader({{"G046", "Connection Successful!"}});
  EXPECT_EQ(pelweb::DeCodeValue("G046", pelweb::DeCodeElements(DESPATCHINTERNAL("POST", echo, Grant({7})), "GHeader")),
            "Connection Successful!");
  // This grant may place orders but not send the echo, so even the test of the connection has to
  // be among the actions granted.
  EXPECT_EQ(DESPATCHINTERNAL("POST", echo, Grant({7}, {"order"})), "Not Allowed For This Key");
  EXPECT_EQ(DESPATCHINTERNAL("POST", "nothing", Grant({7})), "No Action");
}

// An order sent over a link is placed once however often it is sent: the
// same order again (its answer lost, sealed anew) is answered with the
// order it made; another reference is another order.
TEST_F(PartnerProtocol, AnOrderSentAgainOverALinkIsAnsweredWithTheOrderItMade) {
  struct Link {
    const char* name;
    // Returning the raw answer when there is no number lets one value serve twice: Val of it is 0,
    // which fails the check, and the text is shown as the reason.
    std::function<std::string(const std::string& reference)> send;  // the order's number, or the answer
  };
  const Link links[] = {
      {"another installation's purchase order",
       [](const std::string& reference) {
         const std::string message =
             *pelweb::EncodeAction({{"G000", "1"}}) +
             *pelweb::EncodeHeader({{"G006", "7"}, {"G046", reference}, {"G047", "Buyer"}}) +
             *pelweb::EncodeItem({{"G007", "1"}, {"G011", "1200"}, {"G012", "800"}, {"G048", "2"}});
         const std::string reply = DESPATCHINTERNAL("POST", message, Grant({7}));
         const std::string number = pelweb::DeCodeValue("G001", pelweb::DeCodeElements(reply, "GHeader"));
         return number.empty() ? reply : number;
       }},
      {"a partner's order put",
       [](const std::string& reference) {
         FormPairs put = Logon();
         put.emplace_back("RUVOrderPut", "Yes");
         put.emplace_back("G046", reference);
         put.emplace_back("G053", "a=G007=1`G011=1200`G012=800`G048=2");
         const std::string reply = DESPATCHGLAZIER(put, Grant({7}));
         const size_t at = reply.find("&G001=");
         if (at == std::string::npos) return reply;
         // Cuts the number out from after &G001= up to the next &. In "&G001=5&G072=" the number
         // starts at at + 6 and the next & follows one character later, so the length is 1.
         return reply.substr(at + 6, reply.find('&', at + 6) - at - 6);
       }},
  };
  for (const Link& link : links) {
    SCOPED_TRACE(link.name);
    const int before = Orders();
    const std::string first = link.send("REF-1");
    ASSERT_GT(runtime::Val(first), 0) << first;
    EXPECT_EQ(Orders(), before + 1);
    EXPECT_EQ(link.send("REF-1"), first) << "sent again: answered with the order it made";
    EXPECT_EQ(Orders(), before + 1);
    const std::string other = link.send("REF-2");
    EXPECT_GT(runtime::Val(other), runtime::Val(first)) << other;
    EXPECT_EQ(Orders(), before + 2) << "another reference is another order";
  }
  // The two links' orders with one reference are apart: each its own.
  EXPECT_EQ(Orders(), 4);
}

// Another installation's purchase order as its buyer sends it: the
// reference "P.O. n", the user who pressed the button (G047) and what it
// orders.
std::string PurchaseOrderMessage(const std::string& reference, const std::string& user, int pieces = 2,
                                 const std::string& street = "1 Dock Rd") {
  // The client is always 7. The tests vary the user to show that a sending by someone else is
  // still the same order, and vary the pieces or the street to make an order that differs under
  // the same reference.
  return *pelweb::EncodeAction({{"G000", "1"}}) +
         *pelweb::EncodeHeader({{"G006", "7"}, {"G046", reference}, {"G047", user}, {"G050", street}}) +
         *pelweb::EncodeItem({{"G007", "1"}, {"G011", "1200"}, {"G012", "800"}, {"G048", std::to_string(pieces)}});
}

// The orders whose reference is ref, but those cancelled.
std::vector<double> OrdersOfRef(const std::string& ref) {
  // Reads the records in the order they are stored, not by order number, so a caller that compares
  // with a list of several orders must sort the result first. A cancelled order keeps its
  // reference but carries the cancelled mark, which is why it is left out.
  std::vector<double> out;
  didodevo::INVOICE t;
  (void)t.setOrder(0);
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
    if (!t.deleted() && runtime::AllTrim(t.fieldGet("CUSTORDNO").text()) == ref &&
        runtime::AllTrim(t.fieldGet("TAGGED").text()) != didodevo::orders::kCancelledMark)
      out.push_back(Num(t, "ORDER"));
  return out;
}

// The desk's stamps of an order as it goes on: its docket printed (into
// production), delivered, invoiced.
enum class Stage { kPrinted, kDelivered, kInvoiced };
// The stages build on one another: an invoiced order is first printed and delivered. The edit has
// a block of its own so that it is finished before the delivery works on the same record, and the
// order is sought again before each later step, so that no step relies on where the last one left
// the table.
void Advance(double number, Stage stage, runtime::Date day) {
  didodevo::INVOICE t;
  ASSERT_TRUE(t.setOrder("IORDER") && t.seek(Value(number)) && !t.eof());
  {
    pel3dll::RecordEdit edit(t, pel3dll::EditMode::kLock, [](const std::string&, bool) {});
    ASSERT_TRUE(edit && edit.put("PRINTEDC", Value(day)) && edit.commit());
  }
  if (stage == Stage::kPrinted) return;
  ASSERT_TRUE(t.seek(Value(number)) && !t.eof());
  ASSERT_EQ(didodevo::orders::DeliverOrder(t, day), didodevo::orders::Delivery::kDelivered);
  if (stage == Stage::kDelivered) return;
  ASSERT_TRUE(t.seek(Value(number)) && !t.eof());
  ASSERT_TRUE(didodevo::orders::SetInvoiceDate(t, Value(day)));
}

// A purchase order of another installation is known by the installation
// that sends it (the peer key it comes under, over the link or sealing its
// e-mailed file), its client here and its reference, whoever pressed the
// button: each sending after the first is answered with the order it made,
// or told; a changed one is told, not placed; one the supplier cancelled
// or invoiced since is placed anew. Two installations buying on one
// account are two senders: each P.O. n is an order, however alike. A file
// sealed under this installation's own key (an installation without a
// key of its own) is known by its client and reference alone, and a sender
// with a key meeting an order of such a file is told: no one can say whose.
TEST_F(PartnerProtocol, APurchaseOrderIsKnownByItsSenderClientAndReferenceHoweverItComes) {
  const std::string importFolder = folder_.path() + "import/";
  std::filesystem::create_directories(importFolder);
  const std::string ownKey = "this installation's own web key";
  const std::string branchKey = "the second branch's key of its own";
  pelweb::PeerGrant second = Grant({7});
  second.id = "branch2";
  second.key = branchKey;
  pelweb::PeerSettings peers;
  // The import below is given this installation's own key and nothing else, so the keys of the two
  // peers must be found through these settings; without them a file sealed by a peer could not be
  // opened or given its sender. The settings are shared by the whole process, which is why the
  // test clears them at the end.
  peers.peers = {Grant({7}), second};
  pelweb::SetPeerSettings(peers);
  int file = 0;
  // One form for what a sending leads to, whichever way it went, so that the table of cases can
  // set a link against a file. Either orders holds numbers or told holds the text.
  struct Sent {
    std::vector<double> orders;  // the order numbers answered (or imported)
    std::string told;            // otherwise what was said
  };
  struct Order {
    std::string user = "ANN";
    int pieces = 2;
    std::string street = "1 Dock Rd";
  };
  const auto message = [](const std::string& ref, const Order& o) {
    return PurchaseOrderMessage(ref, o.user, o.pieces, o.street);
  };
  const auto https = [&](const pelweb::PeerGrant& peer) {
    // The peer is copied into the function returned, because the grant passed in is a temporary
    // that is gone before the function is first called. The same holds for the sealing key of the
    // e-mailed files below.
    return [&, peer](const std::string& ref, const Order& o) {
      const std::string reply = DESPATCHINTERNAL("POST", message(ref, o), peer);
      const std::string number = pelweb::DeCodeValue("G001", pelweb::DeCodeElements(reply, "GHeader"));
      return number.empty() ? Sent{{}, reply} : Sent{{runtime::Val(number)}, {}};
    };
  };
  const auto email = [&](const std::string& sealKey) {
    return [&, sealKey](const std::string& ref, const Order& o) {
      const std::string name = std::to_string(++file) + ".csi";
      // The stream is a temporary, so the file is written and closed by the end of this line,
      // before the import reads it. Each file gets a new number for its name, so a repeat is
      // recognised by the order in it and not by the file's name.
      std::ofstream(importFolder + name, std::ios::binary) << runtime::CryptSeal(message(ref, o), sealKey);
      const ImportReport r = ImportExchangeFiles(importFolder, {name}, ownKey);
      if (r.files.size() != 1) return Sent{{}, "(no report)"};
      const std::vector<double> made(r.files[0].orders.begin(), r.files[0].orders.end());
      return r.files[0].imported ? Sent{made, {}} : Sent{{}, r.files[0].message};
    };
  };
  using Send = std::function<Sent(const std::string&, const Order&)>;
  // link1 and mail1 are one sender, known by its grant over the link and by its key on a file;
  // link2 and mail2 are the second branch in the same way. mailWithoutKey seals with this
  // installation's own key, which names no sender.
  const Send link1 = https(Grant({7})), link2 = https(second);
  const Send mail1 = email(kKey), mail2 = email(branchKey), mailWithoutKey = email(ownKey);
  // The desk's Cancel The Order, as the supplier's office runs it.
  const auto cancelOrder = [](double number) {
    didodevo::INVOICE t;
    ASSERT_TRUE(t.setOrder("IORDER") && t.seek(Value(number)) && !t.eof());
    didodevo::CLIENTPARENT client;
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(Num(t, "CLIENTREF"))));
    didodevo::DELIVERYLIST lines;
    ASSERT_TRUE(didodevo::orders::CancelOrder(t, &client, lines).marked);
  };
  const auto invoiceOrder = [](double number) { Advance(number, Stage::kInvoiced, runtime::Date::Today()); };
  // The desk's transfer of the order to client 8, by a user with the right.
  const auto moveOrder = [](double number) {
    // The order keeps its reference but now belongs to client 8. The same purchase order sent
    // again must therefore be told of it, neither answered with another client's order nor placed
    // a second time.
    didodevo::CORVANAPP desk;
    desk.nSecurity = 0x7FFFFFFF;
    didodevo::INVOICE t;
    ASSERT_TRUE(t.setOrder("IORDER") && t.seek(Value(number)) && !t.eof());
    std::string why;
    ASSERT_TRUE(didodevo::orders::TransferOrder(t, 8, runtime::Date::Today(), &why)) << why;
  };
  enum class Then { kAnswered, kTold, kPlacedAnew };
  // A case sends one reference twice, with between run on the first order in the middle. told is
  // compared as the beginning of the text, since the rest names the order. firstGone is set for
  // the cancelled order, which is no longer among those found by the reference; the invoiced one
  // still is.
  struct Case {
    const char* rule;
    Send first;
    Order firstOrder;
    Send again;
    Order againOrder;
    Then then;
    const char* told;  // the start of what the second sending is told (kTold)
    std::function<void(double)> between = {};
    bool firstGone = false;  // the first order no longer stands under its reference
  };
  // bob differs from ann in the user alone and must count as the same order. three asks for 3
  // pieces instead of 2 and counts as changed. quay differs in user, pieces and street, so it is
  // plainly another order under the same reference.
  const Order ann, bob{"BOB"}, three{"ANN", 3}, quay{"CAL", 5, "9 Quay St"};
  const Case cases[] = {
      {"resent by the same user", link1, ann, link1, ann, Then::kAnswered, ""},
      {"resent by another user", link1, ann, link1, bob, Then::kAnswered, ""},
      {"e-mailed under its key after a lost answer", link1, ann, mail1, bob, Then::kTold, kAlreadyImportedText},
      {"sent over the link after its e-mailed copy", mail1, ann, link1, bob, Then::kAnswered, ""},
      {"e-mailed twice by two users", mail1, ann, mail1, bob, Then::kTold, kAlreadyImportedText},
      {"changed, then resent", link1, ann, link1, three, Then::kTold, "Error Adding Order : "},
      {"changed, then e-mailed", link1, ann, mail1, three, Then::kTold, kPlacedBeforeText},
      {"cancelled at the supplier, then resent", link1, ann, link1, ann, Then::kPlacedAnew, "", cancelOrder, true},
      {"its number run again once its order was invoiced", link1, ann, link1, quay, Then::kPlacedAnew, "",
       invoiceOrder},
      {"resent once its order was given to another client", link1, ann, link1, ann, Then::kTold,
       "Error Adding Order : ", moveOrder},
      {"another installation's own P.O. n on the account", link1, ann, link2, quay, Then::kPlacedAnew, ""},
      {"another installation's P.O. n alike in every field", link1, ann, link2, ann, Then::kPlacedAnew, ""},
      {"another installation's e-mailed P.O. n alike in every field", link1, ann, mail2, ann, Then::kPlacedAnew, ""},
      {"e-mailed without a key after a lost answer", link1, ann, mailWithoutKey, bob, Then::kTold,
       kAlreadyImportedText},
      {"e-mailed twice without a key", mailWithoutKey, ann, mailWithoutKey, bob, Then::kTold, kAlreadyImportedText},
      {"changed, e-mailed without a key", mailWithoutKey, ann, mailWithoutKey, three, Then::kTold, kPlacedBeforeText},
      {"sent with a key after a file without one", mailWithoutKey, ann, link1, ann, Then::kTold,
       "Error Adding Order : "},
  };
  int n = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Every case has a reference of its own, starting at P.O. 61, because all of them share one
    // folder and one client; an order left by an earlier case would otherwise be met by the next.
    const std::string ref = "P.O. " + std::to_string(++n);
    const Sent first = c.first(ref, c.firstOrder);
    ASSERT_EQ(first.orders.size(), 1u) << first.told;
    if (c.between) c.between(first.orders[0]);
    const Sent again = c.again(ref, c.againOrder);
    std::vector<double> standing = OrdersOfRef(ref);
    switch (c.then) {
      case Then::kAnswered:
        EXPECT_EQ(again.orders, first.orders) << again.told;
        EXPECT_EQ(standing, first.orders) << "one order";
        break;
      case Then::kTold:
        EXPECT_TRUE(again.orders.empty());
        EXPECT_EQ(again.told.rfind(c.told, 0), 0u) << again.told;
        EXPECT_NE(again.told.find(runtime::NTrim(first.orders[0])), std::string::npos) << "the order named";
        EXPECT_EQ(standing, first.orders) << "one order";
        break;
      case Then::kPlacedAnew: {
        EXPECT_EQ(again.orders.size(), 1u) << again.told;
        // The EXPECT above reports a wrong count but does not stop the test, so this leaves the
        // case before the first element is read from a list that may be empty.
        if (again.orders.size() != 1) break;
        EXPECT_NE(again.orders[0], first.orders[0]);
        std::vector<double> expected = {again.orders[0]};
        // The list is compared in ascending order, and the first order goes in front because the
        // later one has the higher number. For a cancelled first order the new one must stand
        // alone.
        if (!c.firstGone) expected.insert(expected.begin(), first.orders[0]);
        std::sort(standing.begin(), standing.end());
        EXPECT_EQ(standing, expected);
        // What the new order holds is what its sender ordered.
        didodevo::INVOICE t;
        ASSERT_TRUE(t.setOrder("IORDER") && t.seek(Value(again.orders[0])) && !t.eof());
        // Shows that the new order was made from the second message and is not a copy of the
        // first: for quay the street must be 9 Quay St.
        EXPECT_EQ(runtime::AllTrim(t.fieldGet("STREET1").text()), c.againOrder.street);
        break;
      }
    }
  }
  pelweb::SetPeerSettings({});
}

// A trading partner's order put again is its retry only within the
// window (the same day, or while the order it made still waits for the
// office's check); the same order a week later, once checked, is a new
// order, as is another reference.
TEST_F(PartnerProtocol, APartnersRepeatIsARetryOnlyWithinItsWindow) {
  // The day of the order is passed in, so a repeat a week later can be sent at once and no case
  // depends on the date the test runs.
  const auto put = [](const std::string& reference, runtime::Date day) {
    FormPairs form = Logon();
    form.emplace_back("RUVOrderPut", "Yes");
    form.emplace_back("G046", reference);
    form.emplace_back("G053", "a=G007=1`G011=1200`G012=800`G048=2");
    return DESPATCHGLAZIER(form, Grant({7}), day);
  };
  const auto check = [](const std::string& ref) {
    didodevo::INVOICE t;
    (void)t.setOrder(0);
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
      if (!t.deleted() && runtime::AllTrim(t.fieldGet("CUSTORDNO").text()) == ref) {
        // A name in INTERNET marks the order as checked by the office. Until then the field shows
        // it as still waiting, which is what keeps a repeat a retry on a later day.
        pel3dll::RecordEdit edit(t, pel3dll::EditMode::kLock, [](const std::string&, bool) {});
        ASSERT_TRUE(edit && edit.put("INTERNET", Value(std::string("ANN"))) && edit.commit());
      }
  };
  const runtime::Date day = runtime::Date::FromYmd(2027, 1, 4);
  struct Case {
    const char* rule;
    std::string ref, againRef;
    runtime::Date againOn;
    bool checkedBetween;
    size_t orders;  // of the first reference afterwards
  };
  const Case cases[] = {
      {"resent within minutes", "STOCK A", "STOCK A", day, false, 1},
      {"resent days later, not checked yet", "STOCK B", "STOCK B", day.addDays(3), false, 1},
      {"the same order a week later", "STOCK C", "STOCK C", day.addDays(7), true, 2},
      {"another reference", "STOCK D", "JOB D", day, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const int before = Orders();
    const std::string first = put(c.ref, day);
    ASSERT_NE(first.find("G001="), std::string::npos) << first;
    if (c.checkedBetween) check(c.ref);
    const std::string again = put(c.againRef, c.againOn);
    ASSERT_NE(again.find("G001="), std::string::npos) << again;
    EXPECT_EQ(OrdersOfRef(c.ref).size(), c.orders);
    // With one reference the orders added are those counted for it: 1 for a retry, 2 for the
    // repeat after a week. With another reference each put makes its own order, so 2 are added
    // although the first reference still has just one.
    EXPECT_EQ(Orders(), before + (c.ref == c.againRef ? static_cast<int>(c.orders) : 2));
  }
}

// A partner's repeat is its retry only while the order it made stands as
// made, and then only the same day or while that order waits for the
// office's check: once it is printed, delivered or invoiced (which leave
// its check as it was), or changed at the desk, the same pane ordered
// again is a new order, whichever day.
TEST_F(PartnerProtocol, APartnersRepeatIsARetryOnlyWhileItsOrderStandsAsMade) {
  const runtime::Date day = runtime::Date::FromYmd(2027, 1, 4);
  const auto put = [](runtime::Date on) {
    FormPairs form = Logon();
    form.emplace_back("RUVOrderPut", "Yes");
    form.emplace_back("G046", "STOCK");
    form.emplace_back("G053", "a=G007=1`G011=1200`G012=800`G048=2");
    const std::string reply = DESPATCHGLAZIER(form, Grant({7}), on);
    const size_t at = reply.find("G001=");
    // The search text here has no leading &, so the number starts five characters on. A reply
    // without a number gives 0, which the checks on first and again reject.
    return at == std::string::npos ? 0.0 : runtime::Val(reply.substr(at + 5));
  };
  const auto stamp = [](double number, const char* field, const Value& v) {
    didodevo::INVOICE t;
    ASSERT_TRUE(t.setOrder("IORDER") && t.seek(Value(number)) && !t.eof());
    pel3dll::RecordEdit edit(t, pel3dll::EditMode::kLock, [](const std::string&, bool) {});
    ASSERT_TRUE(edit && edit.put(field, v) && edit.commit());
  };
  // The two flags give the expected result as asMade and (same day or inEntry). A checked order
  // repeated the same day is a retry, and a week later it is a new order. A printed one is still
  // unchecked, so inEntry is true, but asMade is false and both repeats are new orders.
  struct First {
    const char* state;
    std::function<void(double)> made;
    bool asMade;  // a retry the same day; inEntry too: a retry days later
    bool inEntry;
  };
  const First firsts[] = {
      {"unchecked in entry", [](double) {}, true, true},
      {"checked", [&](double n) { stamp(n, "INTERNET", Value(std::string("ANN"))); }, true, false},
      {"changed at the desk", [&](double n) { stamp(n, "UPDATED", Value(day)); }, false, true},
      {"printed", [&](double n) { Advance(n, Stage::kPrinted, day); }, false, true},
      {"delivered", [&](double n) { Advance(n, Stage::kDelivered, day); }, false, true},
      {"invoiced", [&](double n) { Advance(n, Stage::kInvoiced, day); }, false, true},
  };
  int week = 0;
  for (const First& f : firsts) {
    for (const bool sameDay : {true, false}) {
      SCOPED_TRACE(std::string(f.state) + (sameDay ? ", the same day" : ", a week later"));
      // Each pair on days of its own, so no earlier pair's order is met.
      const runtime::Date on = day.addDays(28 * ++week);
      const int before = Orders();
      const double first = put(on);
      ASSERT_GT(first, 0);
      f.made(first);
      const double again = put(sameDay ? on : on.addDays(7));
      ASSERT_GT(again, 0);
      const bool retry = f.asMade && (sameDay || f.inEntry);
      EXPECT_EQ(Orders(), before + (retry ? 1 : 2));
      EXPECT_EQ(again == first, retry) << "answered with the order it made only as its retry";
      // Every later pair meets new orders only: this pair's are settled.
      for (const double n : {first, again}) {
        didodevo::INVOICE t;
        // An order still unchecked can be met by a repeat on any later day, so distance in time is
        // not enough and each pair's orders are stamped as printed. Those already printed are
        // passed over, and so is the second turn of a retry, where first and again are the same
        // order.
        if (t.setOrder("IORDER") && t.seek(Value(n)) && !t.eof() && t.fieldGet("PRINTEDC").isEmpty())
          stamp(n, "PRINTEDC", Value(on));
      }
    }
  }
}

TEST_F(PartnerProtocol, StockRequestAnswersTheBuyersPricesByMakerReference) {
  // The request is a row of fields that start with #: S for a maker's reference, U for the user id
  // and P for the password. What is missing is told before anything is looked up: first the user
  // id, then the password.
  const pelweb::PeerGrant peer = Grant({7}, {"stockrequest"});
  EXPECT_EQ(PERFORMSTOCKREQUEST("#S101", peer), "No Userid");
  EXPECT_EQ(PERFORMSTOCKREQUEST("#S101#Uglazier", peer), "No Password");
  // One text for an unknown user id and a wrong password.
  EXPECT_EQ(PERFORMSTOCKREQUEST("#S101#Unobody#PSecret-1##", peer), "No match Password");
  EXPECT_EQ(PERFORMSTOCKREQUEST("#S101#Uglazier#Pwrong##", peer), "No match Password");
  // A good logon that asks for nothing gets the closing E alone, so an empty request is answered
  // and not refused.
  EXPECT_EQ(PERFORMSTOCKREQUEST("#Uglazier#PSecret-1##", peer), "E");
  // No stock has the maker's reference 55, so it leaves no row and the answer starts with 101.
  // 0101 finds 101, so references are compared as numbers and leading zeros do not count.
  const std::string r = PERFORMSTOCKREQUEST("#S55#S0101#Uglazier#PSecret-1##", peer);
  EXPECT_EQ(r.rfind("R101T", 0), 0u) << r;
  // The 50.00 is the same price the stock download gives this client for the same product,
  // followed by the E that closes the answer.
  EXPECT_NE(r.find("C50.00E"), std::string::npos) << "cut to size at the client's level: " << r;
  // The action is granted but the key acts for client 8, while the user logging on belongs to
  // client 7. The logon is right, so the refusal is about the key and says so.
  EXPECT_EQ(PERFORMSTOCKREQUEST("#S101#Uglazier#PSecret-1##", Grant({8}, {"stockrequest"})),
            "Not Allowed For This Key");
}

}  // namespace partner_protocol_test
}  // namespace didodevo::web
