// The portal's order entry and peer requests through lighttpd on 127.0.0.1
// over HTTPS, with a certificate the test makes: the CGI program under its
// three names, a data folder of its own, the peers' keys in its peers.ini.
//  - partners: an authentic request answered; a replayed, a tampered, a
//    foreign-key and an unsealed one refused; a peer acting for a client
//    its key is not bound to refused; an order put with an item that
//    cannot be saved creates nothing;
//  - a buyer installation's purchase order (the purchasing subsystem's own
//    client) submitted to the portal and its status answered;
//  - fifty browsers at once each placing an order of two items: none
//    refused, none left with part of its items, every number once; and
//    fifty ordering without pause for a while, every item placed;
//  - in Chromium driven by Selenium: log on, place an order of two items,
//    submit it; the order holds the prices a desk entry gives; a script
//    typed into an address field comes back as text.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <numeric>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <thread>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/portal_password.h"
#include "didodevo/data/clients/webemail.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/item_repricer.h"
#include "didodevo/orders/item_writer.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/headoffice/windows/head_office_add.h"
#include "didodevo/headoffice/windows/link_dialog.h"
#include "didodevo/purchasing/purchase_order_submit.h"
#include "didodevo/purchasing/supplier_web.h"
#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/portal_orders.h"
#include "didodevo/web/web_order_writer.h"
#include "helpers/pel3dll/record_edit.h"
#include "helpers/pelweb/field_record.h"
#include "helpers/pelweb/peer_envelope.h"
#include "peldll/app/app_state.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/tables.h"
#include "platform/net/http_client.h"
#include "tests/didodevo/orders/items/items_fixture.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"
#include "tests/didodevo/web/cgi/portal_https_fixture.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/missing_table.h"
#include "tests/support/test_paths.h"

namespace didodevo::web {
namespace {

using namespace portal_testing;
using items_testing::Num;
using runtime::Value;

TEST_F(PortalHttps, PartnerRequestsAreAnsweredOnlyFreshAuthenticAndForTheKeysClient) {
  const std::string logon = "nuserid=pat&npassword=Secret-1&G006=7";
  std::string raw;
  const std::string status = Partner("glazier7", kGlazierKey, logon + "&RUVOrderStatus=Yes&G001=0", &raw);
  EXPECT_EQ(status.rfind("QORTAErrorCode=15", 0), 0u)
      << status << Slurp(site_.site_ + "cgi/portal.log") << Slurp(site_.site_ + "error.log");
  EXPECT_NE(status.find("&G081=1"), std::string::npos);
  // The same request again, altered, under another key, or not sealed.
  EXPECT_EQ(site_.Post("/Tremwick.exe", raw).body, "Request Refused") << "replayed";
  std::string tampered = pelweb::SealPeerRequest("glazier7", kGlazierKey, logon + "&RUVOrderStatus=Yes").body;
  tampered[tampered.size() / 2] ^= 0x20;
  EXPECT_EQ(site_.Post("/Tremwick.exe", tampered).body, "Request Refused") << "tampered";
  EXPECT_EQ(site_.Post("/Tremwick.exe", pelweb::SealPeerRequest("glazier7", kBuyerKey, logon).body).body,
            "Request Refused")
      << "sealed under another peer's key";
  EXPECT_EQ(site_.Post("/Tremwick.exe", logon + "&RUVOrderStatus=Yes").body, "Request Refused") << "unsealed";
  // A peer acting for a client its key is not bound to.
  EXPECT_EQ(Partner("glazier7", kGlazierKey, "nuserid=eight&npassword=Secret-1&G006=8&RUVOrderStatus=Yes"), "&G081=2");
  // A partial order is never placed.
  const std::string put = Partner("glazier7", kGlazierKey,
                                  logon + "&RUVOrderPut=Yes&G046=P9&G053=" +
                                      "a%3DG007%3D1%60G011%3D1200%60G012%3D800%60G048%3D2~b%3DG007%3D77%60G011%3D5%60"
                                      "G012%3D5%60G048%3D1");
  EXPECT_EQ(put.rfind("Error&QORTAErrorExplanation=Stock Item Not Found : 77", 0), 0u) << put;
  EXPECT_EQ(Orders(), 0);
  // A supplier stock request, sealed the same way, answers the buyer's prices.
  const std::string stock = Partner("glazier7", kGlazierKey, "stockrequest=%23S41%23Upat%23PSecret-1%23%23");
  EXPECT_EQ(stock.rfind("R41T", 0), 0u) << stock;
  EXPECT_NE(stock.find("C50.00E"), std::string::npos) << stock;
  net::HttpRequest plain = site_.Request("POST", "/Brandlow.exe", "stockrequest=%23S41%23Upat%23PSecret-1%23%23");
  plain.headers = "Content-Type: application/x-www-form-urlencoded\r\n";
  EXPECT_EQ(net::HttpSend(plain).body, "Request Refused") << "not sealed";
  // The log names why each was refused; no key or password is in it.
  const std::string log = Slurp(site_.site_ + "cgi/portal.log");
  EXPECT_NE(log.find("Replayed Request"), std::string::npos) << log;
  EXPECT_EQ(log.find(kGlazierKey), std::string::npos);
  EXPECT_EQ(log.find("Secret-1"), std::string::npos);
  // Five failed partner log-ons lock the user id out, the right password too.
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(Partner("glazier7", kGlazierKey, "nuserid=pat&npassword=wrong&G006=7&RUVOrderStatus=Yes"), "&G081=2");
  EXPECT_EQ(Partner("glazier7", kGlazierKey, logon + "&RUVOrderStatus=Yes&G001=0"), "&G081=2") << "locked out";
}

// The buyer: another installation, with its purchase order 61 to this
// supplier (the portal), whose key for us it holds.
class BuyerInstallation {
 public:
  explicit BuyerInstallation(int port, const std::string& caFile, double prefnum = 61) : prefnum_(prefnum) {
    peldll::Supplier s;
    purchasing_testing::AddRow(s, {{"SREFNUM", 4.0},
                                   {"SUPPNAME", std::string("Demo Glass Co")},
                                   {"IPADDRESS", std::string("127.0.0.1")},
                                   {"IPPORT", double(port)},
                                   {"WEBEXE", std::string("/")},
                                   {"WEBID", std::string("eight")},
                                   {"EXTREF", 8.0}});
    buyer_.AddStock({{"PRODUCTREF", 7.0}, {"CORVANREF", 1.0}});
    buyer_.AddOrder({{"PREFNUM", prefnum_}, {"SREFNUM", 4.0}, {"DELIVER1", std::string("1 Dock Rd")}});
    buyer_.AddItem({{"PREFNUM", prefnum_},
                    {"SREFNUM", 4.0},
                    {"PRODUCTREF", 7.0},
                    {"LENGTH", 1200.0},
                    {"WIDTH", 800.0},
                    {"QUANT", 2.0},
                    {"MARKGLASS", std::string("A1")},
                    {"PRODTYPE", 1.0},
                    {"DELREF", 901.0}});
    path_ = pel3dll::SetDataPath();
    pelweb::PeerSettings mine;
    mine.suppliers.push_back({4, "buyer1", kBuyerKey});
    pelweb::SetPeerSettings(mine);
    didodevo::purchasing::SetSupplierWebCaFile(caFile);
  }
  ~BuyerInstallation() {
    didodevo::purchasing::SetSupplierWebCaFile({});
    pelweb::SetPeerSettings({});
  }
  void Working() { pel3dll::SetDataPath(path_); }
  runtime::Value Field(const char* column) {
    Working();
    didodevo::PURCHASEORDER po;
    EXPECT_TRUE(po.setOrder("PPREFNUM") && po.seek(Value(prefnum_)));
    return po.fieldGet(column);
  }
  double Stored(const char* column) { return Field(column).number(); }
  // The record as the user who presses Submit Internet Order sends it.
  std::string Record(const std::string& user = "Ann") {
    Working();
    didodevo::SUPPLIERLOOKUP supplier(runtime::Value(4.0));
    return didodevo::purchasing::PurchaseOrderRecord(prefnum_, supplier, user);
  }
  didodevo::purchasing::OrderStatusResult Submit(const std::string& user = "Ann") {
    const std::string record = Record(user);
    EXPECT_FALSE(record.empty());
    didodevo::SUPPLIERLOOKUP supplier(runtime::Value(4.0));
    return didodevo::purchasing::SubmitPurchaseOrder(supplier, prefnum_, record);
  }

 private:
  double prefnum_;
  purchasing_testing::PurchasingFolder buyer_;
  std::string path_;
};

TEST_F(PortalHttps, ABuyerInstallationsPurchaseOrderIsPlacedAndItsStatusAnswered) {
  BuyerInstallation buyer(site_.port_, site_.site_ + "cert.pem");
  didodevo::SUPPLIERLOOKUP supplier(runtime::Value(4.0));
  EXPECT_EQ(didodevo::purchasing::SupplierConnectionTest(supplier), "Connection Successful!");
  const didodevo::purchasing::OrderStatusResult sent = buyer.Submit();
  EXPECT_TRUE(sent.stored) << sent.told;
  EXPECT_EQ(sent.status, "Order Entry");
  const double number = buyer.Stored("EXTORDER");
  EXPECT_GT(number, 0);
  EXPECT_EQ(buyer.Field("EXTSUBMIT").date(), runtime::Date::Today()) << "the day it went, stored with the number";
  const didodevo::purchasing::OrderStatusResult asked = didodevo::purchasing::RequestOrderStatus(supplier, 61);
  EXPECT_EQ(asked.status, "Order Entry") << asked.told;

  // At the supplier: the order of the buyer's account, priced for it.
  Serving();
  didodevo::INVOICE order;
  ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(number)));
  EXPECT_EQ(Num(order, "CLIENTREF"), 8);
}

// A purchase order that went is placed once at the supplier, however its
// answer fared: lost on the way (the buyer sends again), or come back while
// another workstation holds the order (stored on the next press, nothing
// sent again).
TEST_F(PortalHttps, APurchaseOrderThatWentIsPlacedOnceWhateverBecameOfItsAnswer) {
  BuyerInstallation buyer(site_.port_, site_.site_ + "cert.pem");
  // The answer lost: the supplier made the order, the buyer never heard.
  {
    buyer.Working();
    didodevo::SUPPLIERLOOKUP supplier(runtime::Value(4.0));
    const didodevo::purchasing::SupplierElementReply lost =
        didodevo::purchasing::SupplierElementRequest(supplier, buyer.Record());
    ASSERT_TRUE(lost.ok) << lost.error;
  }
  EXPECT_EQ(Orders(), 1);
  EXPECT_EQ(buyer.Stored("EXTORDER"), 0);
  const didodevo::purchasing::OrderStatusResult again = buyer.Submit();
  EXPECT_TRUE(again.stored) << again.told;
  const double number = buyer.Stored("EXTORDER");
  EXPECT_GT(number, 0);
  EXPECT_EQ(Orders(), 1) << "the order sent again is answered with the one it made";

  // The reply come back while another workstation holds the order.
  buyer.Working();
  {
    didodevo::PURCHASEORDER po;
    ASSERT_TRUE(po.setOrder("PPREFNUM") && po.seek(Value(61.0)));
    ASSERT_TRUE(pel3dll::TryLock(po, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(po.fieldPut("EXTORDER", Value(0.0)));
    ASSERT_TRUE(po.table().commit().ok());
    (void)pel3dll::ReleaseTable(po, 0);
  }
  {
    didodevo::PURCHASEORDER other;  // the other workstation, saving the order
    ASSERT_TRUE(other.setOrder("PPREFNUM") && other.seek(Value(61.0)));
    ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
    const didodevo::purchasing::OrderStatusResult held = buyer.Submit();
    EXPECT_FALSE(held.stored);
    EXPECT_NE(held.told.find("Supplier Order " + runtime::NTrim(number) + " Not Stored On Purchase Order 61"),
              std::string::npos)
        << held.told;
    (void)pel3dll::ReleaseTable(other, 0);
  }
  const int before = Orders();
  const didodevo::purchasing::OrderStatusResult stored = buyer.Submit();
  EXPECT_TRUE(stored.stored) << stored.told;
  EXPECT_EQ(buyer.Stored("EXTORDER"), number);
  EXPECT_EQ(Orders(), before);
  EXPECT_EQ(Orders(), 1);
}

// A purchase order is placed once at the supplier whoever presses Submit
// Internet Order and however the first answer fared: lost with another user
// pressing next, or lost, cut or spoilt into an error page on the way back,
// when the buyer asks again at once and stores the supplier's number.
TEST_F(PortalHttps, APurchaseOrderIsPlacedOnceWhoeverSendsItAndHoweverItsAnswerFares) {
  using didodevo::purchasing::SupplierWebResponse;
  const auto forward = [](const net::HttpRequest& r) {
    SupplierWebResponse got;
    static_cast<net::HttpResponse&>(got) = net::HttpSend(r);
    return got;
  };
  struct Case {
    const char* rule;
    // The first answer as the buyer gets it, the supplier having had the
    // request whole; empty: the first is sent by another user and lost.
    std::function<SupplierWebResponse(SupplierWebResponse)> spoil;
  };
  const Case cases[] = {
      {"lost, then sent by another user", nullptr},
      {"lost on the way back",
       [](SupplierWebResponse got) {
         got.ok = false;
         got.timedOut = true;
         got.failedAt = net::HttpStep::kSend;
         return got;
       }},
      {"cut on the way back",
       [](SupplierWebResponse got) {
         got.body.resize(got.body.size() / 2);
         return got;
       }},
      {"spoilt into an error page",
       [](SupplierWebResponse got) {
         got.status = 502;
         got.contentType = "text/html";
         got.body = "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>";
         return got;
       }},
  };
  double prefnum = 70;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    BuyerInstallation buyer(site_.port_, site_.site_ + "cert.pem", ++prefnum);
    const std::string reference = "P.O. " + runtime::NTrim(prefnum);
    didodevo::purchasing::OrderStatusResult sent;
    if (!c.spoil) {
      {
        buyer.Working();
        didodevo::SUPPLIERLOOKUP supplier(runtime::Value(4.0));
        ASSERT_TRUE(didodevo::purchasing::SupplierElementRequest(supplier, buyer.Record("Ann")).ok);
      }
      EXPECT_EQ(buyer.Stored("EXTORDER"), 0) << "the answer lost";
      sent = buyer.Submit("Bob");
    } else {
      int calls = 0;
      const auto old = didodevo::purchasing::SetSupplierWebRunner([&](const net::HttpRequest& r) {
        SupplierWebResponse got = forward(r);
        return calls++ == 0 ? c.spoil(got) : got;
      });
      sent = buyer.Submit();
      (void)didodevo::purchasing::SetSupplierWebRunner(old);
    }
    EXPECT_TRUE(sent.stored) << sent.told;
    const double number = buyer.Stored("EXTORDER");
    EXPECT_GT(number, 0);
    Serving();
    std::vector<double> placed;
    {
      didodevo::INVOICE order;
      (void)order.setOrder(0);
      for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1))
        if (!order.deleted() && runtime::AllTrim(order.fieldGet("CUSTORDNO").text()) == reference)
          placed.push_back(Num(order, "ORDER"));
    }
    EXPECT_EQ(placed, std::vector<double>{number}) << "one order at the supplier, its number on the purchase order";
  }
}

// The desk's price of an item for client 7: the item form's pricing.
std::pair<double, double> DeskPrice(int product, int pieces, int length, int width) {
  didodevo::CLIENTPARENT client;
  EXPECT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  didodevo::orders::items::ItemRepricer repricer;
  didodevo::orders::items::RepriceItem item;
  item.productRef = product;
  item.pieces = pieces;
  item.length = length;
  item.width = width;
  const didodevo::orders::items::RepricedItem r = repricer.Price(&client, item, didodevo::GETITEMVOLUMEOBJECT());
  return {runtime::Round(r.price.shownUnitCost, 2), r.price.nett};
}

// The desk: an application object holding the settings as its start-up
// reads them from the folder's settings records.
struct DeskApp : peldll::CorvanAppBase, didodevo::AppSettingsHolder {
  DeskApp() {
    didodevo::GCP gcp;
    didodevo::GLASS glass;
    EXPECT_TRUE(gcp.goTop() && glass.goTop());
    settings = didodevo::LoadAppSettings(didodevo::TableSource(gcp), didodevo::TableSource(glass));
  }
};

// An order's COST, STAX, BAL and ROUNDING as the desk's re-total leaves
// them with the desk's settings.
std::array<double, 4> DeskTotals(double number) {
  const DeskApp desk;
  didodevo::INVOICE header;
  didodevo::DELIVERYLIST lines;
  didodevo::DELSERV services;
  EXPECT_TRUE(header.setOrder("IORDER") && header.seek(Value(number)));
  EXPECT_TRUE(didodevo::orders::INVOICEBALANCE(lines, header, &services, true));
  EXPECT_TRUE(header.seek(Value(number)));
  return {Num(header, "COST"), Num(header, "STAX"), Num(header, "BAL"), Num(header, "ROUNDING")};
}

TEST_F(PortalHttps, ABrowserPlacesAnOrderOfTwoItemsAndAScriptStaysText) {
  const std::string script = std::string(GLASS_SOURCE_DIR) + "/tests/didodevo/web/cgi/portal_browser.py";
  const char* shots = std::getenv("GLASS_SCREENSHOT_DIR");
  const std::string command = "/usr/bin/python3 '" + script + "' '" + site_.Url() + "' '" +
                              (shots ? std::string(shots) : std::string()) + "' > '" + site_.site_ +
                              "browser.txt' 2>&1";
  const int rc = std::system(command.c_str());
  const std::string said = Slurp(site_.site_ + "browser.txt");
  if (said.find("NO BROWSER") != std::string::npos) GTEST_SKIP() << said;
  ASSERT_EQ(rc, 0) << said << Slurp(site_.site_ + "cgi/portal.log");

  Serving();
  // The orders the browser made: the two-item order, the cancelled one and
  // the site order.
  didodevo::INVOICE order;
  std::map<std::string, std::pair<std::string, std::string>> made;
  (void)order.setOrder(0);
  for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1))
    made[runtime::AllTrim(order.fieldGet("CUSTORDNO").text())] = {runtime::AllTrim(order.fieldGet("USERID").text()),
                                                                  runtime::AllTrim(order.fieldGet("INTERNET").text())};
  EXPECT_EQ(made.size(), 3u);
  EXPECT_EQ(made["Order Cancelled"], (std::pair<std::string, std::string>{"Internet", "INet-WIP"}));
  EXPECT_EQ(made["SITE 9"], (std::pair<std::string, std::string>{"Internet", "No Chk"}));
  ASSERT_TRUE(order.setOrder("ICUSTO") && order.seek(Value(runtime::Str(7, 6) + "BROWSER 1")) && !order.eof());
  EXPECT_EQ(runtime::AllTrim(order.fieldGet("USERID").text()), "Internet") << "submitted";
  EXPECT_EQ(Num(order, "CLIENTREF"), 7);
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(items.setOrder("DORDER"));
  std::vector<std::vector<double>> lines, desk;
  for (bool more = items.seek(Value(Num(order, "ORDER"))); more && !items.eof(); more = items.skip(1)) {
    if (Num(items, "ORDER") != Num(order, "ORDER")) break;
    lines.push_back({Num(items, "PRODUCTREF"), Num(items, "COST"), Num(items, "NETT")});
  }
  const auto [rate1, nett1] = DeskPrice(1, 2, 1200, 800);
  const auto [rate2, nett2] = DeskPrice(2, 1, 1000, 500);
  desk = {{1, rate1, nett1}, {2, rate2, nett2}};
  EXPECT_EQ(lines, desk) << "the prices a desk entry gives";
  EXPECT_EQ(lines, (std::vector<std::vector<double>>{{1, 50, 96}, {2, 80, 40}}));
  // The address typed with a script is stored as typed and shown as text.
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  EXPECT_EQ(runtime::AllTrim(client.fieldGet("DSTREET1").text()), "<script>alert(1)</script>");
}

// The mark field takes what the items' column holds; a longer mark posted
// all the same is cut to it, and the item is placed.
TEST_F(PortalHttps, AMarkLongerThanItsColumnIsCutAndTheItemPlaced) {
  Serving();
  PortalSite::AddContact(90, 7, "MARKER", didodevo::kRightPlaceOrders);
  Session s(site_);
  ASSERT_NE(s.Post({{"nuserid", "MARKER"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
            std::string::npos);
  (void)s.Post({{"G098", "Place Order"}});
  const std::string form = s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
  const int width = ItemMarkWidth();
  EXPECT_EQ(width, 30);
  EXPECT_TRUE(std::regex_search(form, std::regex("name=\"markglass\"[^>]*maxlength=\"30\"|maxlength=\"30\"[^>]*"
                                                 "name=\"markglass\"")))
      << "the form takes what the column holds";
  const std::string mark = "North Wall Living Room Pane Left 41";  // 35 characters
  const std::string page = s.Post({{"producttype", "1"},
                                   {"custordno", "MARK 1"},
                                   {"product", "1"},
                                   {"quantity", "1"},
                                   {"height", "1000"},
                                   {"width", "500"},
                                   {"markglass", mark},
                                   {"G122", "Add Item"}});
  EXPECT_EQ(page.find("<b>Warning</b>"), std::string::npos) << page.substr(page.find("<b>Warning</b>"), 400);
  EXPECT_EQ(page.find(site_.folder_.path()), std::string::npos) << "no path of the server";
  Serving();
  didodevo::DELIVERYLIST items;
  (void)items.setOrder(0);
  std::string held;
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1))
    if (!items.deleted()) held = runtime::AllTrim(items.fieldGet("DESCRIPT").text());
  EXPECT_EQ(held, mark.substr(0, 30));
}

// One page's Submit Item posted twice, again after its answer (a resend)
// or both at once (a double click): one item is saved, and the second post
// is answered as the first was, the item added.
TEST_F(PortalHttps, OnePagesSubmitItemPostedTwiceAddsTheItemOnce) {
  Serving();
  PortalSite::AddContact(93, 7, "TWICE", didodevo::kRightPlaceOrders);
  struct Case {
    const char* mark;
    bool atOnce;
  };
  for (const Case& c : {Case{"Resent Pane", false}, Case{"Double Click Pane", true}}) {
    SCOPED_TRACE(c.mark);
    Session s(site_);
    ASSERT_NE(s.Post({{"nuserid", "TWICE"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    (void)s.Post({{"G098", "Place Order"}});
    (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
    const std::vector<std::pair<std::string, std::string>> item = {
        {"producttype", "1"}, {"product", "1"},      {"quantity", "1"},   {"height", "1000"},
        {"width", "500"},     {"markglass", c.mark}, {"G122", "Add Item"}};
    std::string answers[2];
    if (c.atOnce) {
      Session first = s, second = s;
      std::thread one([&] { answers[0] = first.Post(item); });
      std::thread two([&] { answers[1] = second.Post(item); });
      one.join();
      two.join();
    } else {
      const std::string page = s.state();
      answers[0] = s.Post(item);
      s.setState(page);
      answers[1] = s.Post(item);
    }
    for (const std::string& a : answers) {
      EXPECT_EQ(a.find("<b>Warning</b>"), std::string::npos) << a.substr(0, 400);
      EXPECT_NE(a.find(c.mark), std::string::npos) << "the order's items shown with the one added";
    }
    Serving();
    didodevo::DELIVERYLIST items;
    (void)items.setOrder(0);
    int saved = 0;
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1))
      saved += !items.deleted() && runtime::AllTrim(items.fieldGet("DESCRIPT").text()) == c.mark;
    EXPECT_EQ(saved, 1);
  }
}

// The orders on file of the portal tests: by order number, the order's
// USERID and CUSTORDNO and the marks of its live items.
struct FiledOrder {
  std::string user, ref;
  std::multiset<std::string> marks;
};
std::map<double, FiledOrder> FiledOrders(const std::string& folder) {
  pel3dll::SetDataPath(folder);
  std::map<double, FiledOrder> orders;
  {
    didodevo::INVOICE order;
    (void)order.setOrder(0);
    for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1))
      if (!order.deleted())
        orders[Num(order, "ORDER")] = {runtime::AllTrim(order.fieldGet("USERID").text()),
                                       runtime::AllTrim(order.fieldGet("CUSTORDNO").text()),
                                       {}};
  }
  didodevo::DELIVERYLIST items;
  (void)items.setOrder(0);
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1))
    if (!items.deleted()) orders[Num(items, "ORDER")].marks.insert(runtime::AllTrim(items.fieldGet("DESCRIPT").text()));
  return orders;
}

// The order whose reference is ref (0 when none).
double OrderOfRef(const std::map<double, FiledOrder>& orders, const std::string& ref) {
  for (const auto& [number, o] : orders)
    if (o.ref == ref) return number;
  return 0;
}

std::vector<std::pair<std::string, std::string>> ItemForm(const std::string& ref, const std::string& mark) {
  return {{"producttype", "1"}, {"custordno", ref}, {"product", "1"},    {"quantity", "1"},
          {"height", "1000"},   {"width", "500"},   {"markglass", mark}, {"G122", "Add Item"}};
}

// One page's Submit Item posted again is known by what it sends: sent
// again with the same fields (a resend) it is saved once and answered
// saved; posted with another item or another quantity (a second tab of the
// page, a post stopped and corrected) it saves nothing and says so in
// words, the fields typed kept on a page of its own, whose Submit Item adds
// them. The order's Submit Order posted twice (a reload, a double click)
// is answered submitted both times.
TEST_F(PortalHttps, APagePostedAgainIsKnownByWhatItSends) {
  Serving();
  PortalSite::AddContact(94, 7, "AGAIN", didodevo::kRightPlaceOrders);
  struct Case {
    const char* rule;
    std::string mark, quantity;  // of the second post
    bool atOnce;
  };
  const Case cases[] = {
      {"the same fields sent again", "A2", "1", false}, {"another item", "C2", "5", false},
      {"another quantity", "A2", "2", false},           {"the same fields at once", "A2", "1", true},
      {"another item at once", "C2", "5", true},
  };
  const auto warned = [](const std::string& page) { return page.find("<b>Warning</b>") != std::string::npos; };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::string ref = "AGAIN " + std::to_string(++n);
    const auto item = [&](const std::string& mark, const std::string& quantity) {
      auto form = ItemForm(ref, mark + " " + ref);
      for (auto& [name, value] : form)
        if (name == "quantity") value = quantity;
      return form;
    };
    const auto first = item("A2", "1"), second = item(c.mark, c.quantity);
    const bool same = first == second;
    Session s(site_);
    ASSERT_NE(s.Post({{"nuserid", "AGAIN"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    (void)s.Post({{"G098", "Place Order"}});
    (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
    ASSERT_NE(s.Post(item("A1", "1")).find("A1 " + ref), std::string::npos);
    // Two copies of the page showing A1: the tab and its copy.
    Session one = s, two = s;
    std::string answers[2];
    if (c.atOnce) {
      std::thread a([&] { answers[0] = one.Post(first); });
      std::thread b([&] { answers[1] = two.Post(second); });
      a.join();
      b.join();
    } else {
      answers[0] = one.Post(first);
      answers[1] = two.Post(second);
    }
    std::multiset<std::string> marks = {"A1 " + ref};
    if (same) {
      for (const std::string& a : answers) {
        EXPECT_FALSE(warned(a)) << a.substr(0, 600);
        EXPECT_NE(a.find("A2 " + ref), std::string::npos) << "answered with the order's items, the one added";
      }
      marks.insert("A2 " + ref);
    } else {
      // One of the two was saved; the other is refused in words.
      ASSERT_NE(warned(answers[0]), warned(answers[1])) << answers[0].substr(0, 600) << answers[1].substr(0, 600);
      const int refused = warned(answers[0]) ? 0 : 1;
      EXPECT_NE(answers[refused].find("This Page Was Already Saved"), std::string::npos)
          << answers[refused].substr(0, 800);
      const auto& saved = refused == 0 ? second : first;
      const auto& typed = refused == 0 ? first : second;
      marks.insert(saved[6].second);
      EXPECT_EQ(FiledOrders(site_.folder_.path()).at(OrderOfRef(FiledOrders(site_.folder_.path()), ref)).marks, marks)
          << "nothing saved by the refused post";
      // The refused page keeps what was typed; its own Submit Item adds it.
      Session& kept = refused == 0 ? one : two;
      EXPECT_NE(answers[refused].find(typed[6].second), std::string::npos) << "the item typed shown again";
      EXPECT_FALSE(warned(kept.Post(typed)));
      marks.insert(typed[6].second);
    }
    Serving();
    auto orders = FiledOrders(site_.folder_.path());
    const double order = OrderOfRef(orders, ref);
    ASSERT_GT(order, 0);
    EXPECT_EQ(orders.at(order).marks, marks);
    // Submit Order posted twice from one page.
    Session x = one, y = one;
    std::string submitted[2];
    if (c.atOnce) {
      std::thread a([&] { submitted[0] = x.Post({{"G121", "Submit Order"}}); });
      std::thread b([&] { submitted[1] = y.Post({{"G121", "Submit Order"}}); });
      a.join();
      b.join();
    } else {
      submitted[0] = x.Post({{"G121", "Submit Order"}});
      submitted[1] = y.Post({{"G121", "Submit Order"}});
    }
    for (const std::string& a : submitted)
      EXPECT_NE(a.find("Order " + runtime::NTrim(order) + " Submitted - Thank You"), std::string::npos)
          << a.substr(0, 800);
    orders = FiledOrders(site_.folder_.path());
    EXPECT_EQ(orders.at(order).user, kSubmittedUser);
    EXPECT_EQ(orders.at(order).marks, marks);
  }
}

// Two tabs of one browser, each entering an order: whatever the newer tab
// did with its own order (nothing yet, submitted it, cancelled it), each
// button of the older tab acts on the older tab's order, the one its page
// shows, and leaves the other as the newer tab left it.
TEST_F(PortalHttps, EachTabActsOnTheOrderItsPageShows) {
  Serving();
  PortalSite::AddContact(97, 7, "TABS", didodevo::kRightPlaceOrders);
  enum class Newer { kInEntry, kSubmitted, kCancelled };
  enum class Press { kSubmitItem, kSubmitOrder, kCancelOrder, kCancelItem };
  struct Case {
    std::string rule;
    Press press;
    Newer newer;
  };
  std::vector<Case> cases;
  for (const auto& [press, pressed] :
       {std::pair{Press::kSubmitItem, "Submit Item"}, std::pair{Press::kSubmitOrder, "Submit Order"},
        std::pair{Press::kCancelOrder, "Cancel Order"}, std::pair{Press::kCancelItem, "Cancel Item"}})
    for (const auto& [newer, left] : {std::pair{Newer::kInEntry, " beside an order in entry"},
                                      std::pair{Newer::kSubmitted, " beside an order submitted"},
                                      std::pair{Newer::kCancelled, " beside an order cancelled"}})
      cases.push_back({std::string(pressed) + left, press, newer});
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::string a = "TAB A" + std::to_string(++n), b = "TAB B" + std::to_string(n);
    Session older(site_);
    ASSERT_NE(older.Post({{"nuserid", "TABS"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    (void)older.Post({{"G098", "Place Order"}});
    (void)older.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
    ASSERT_NE(older.Post(ItemForm(a, "A1 " + a)).find("A1 " + a), std::string::npos);
    // The second tab: the same browser, its cookie, its own pages.
    Session newer = older;
    (void)newer.Post({{"G098", "Place Order"}});
    (void)newer.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
    ASSERT_NE(newer.Post(ItemForm(b, "B1 " + b)).find("B1 " + b), std::string::npos);
    const auto before = FiledOrders(site_.folder_.path());
    const double orderA = OrderOfRef(before, a), orderB = OrderOfRef(before, b);
    ASSERT_GT(orderA, 0);
    ASSERT_GT(orderB, 0);
    ASSERT_NE(orderA, orderB);
    if (c.newer == Newer::kSubmitted) {
      ASSERT_NE(newer.Post({{"G121", "Submit Order"}}).find("Submitted - Thank You"), std::string::npos);
    }
    if (c.newer == Newer::kCancelled) {
      ASSERT_NE(newer.Post({{"G123", "Cancel Order"}}).find("Cancelled"), std::string::npos);
    }
    const FiledOrder newerLeft = FiledOrders(site_.folder_.path())[orderB];

    std::string page;
    FiledOrder expectA = before.at(orderA);
    switch (c.press) {
      case Press::kSubmitItem:
        page = older.Post(ItemForm(a, "A2 " + a));
        expectA.marks.insert("A2 " + a);
        break;
      case Press::kSubmitOrder:
        page = older.Post({{"G121", "Submit Order"}});
        EXPECT_NE(page.find("Order " + runtime::NTrim(orderA) + " Submitted - Thank You"), std::string::npos)
            << page.substr(0, 800);
        expectA.user = kSubmittedUser;
        break;
      case Press::kCancelOrder:
        page = older.Post({{"G123", "Cancel Order"}});
        EXPECT_NE(page.find("Order " + runtime::NTrim(orderA) + " Cancelled"), std::string::npos)
            << page.substr(0, 800);
        expectA = {kSubmittedUser, kCancelledRef, {}};
        break;
      case Press::kCancelItem: {
        std::smatch pick;
        const std::string shown = older.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
        ASSERT_TRUE(std::regex_search(shown, pick, std::regex("name=\"dispdet\" value=\"([0-9]+)\""))) << shown;
        page = older.Post({{"producttype", "1"}, {"dispdet", pick[1].str()}, {"G124", "Cancel Item"}});
        expectA.marks.clear();
        break;
      }
    }
    EXPECT_EQ(page.find("<b>Warning</b>"), std::string::npos) << page.substr(page.find("<b>Warning</b>"), 400);
    const auto after = FiledOrders(site_.folder_.path());
    ASSERT_TRUE(after.count(orderA) && after.count(orderB));
    EXPECT_EQ(after.at(orderA).user, expectA.user) << "the older tab's order";
    EXPECT_EQ(after.at(orderA).ref, expectA.ref) << "the older tab's order";
    EXPECT_EQ(after.at(orderA).marks, expectA.marks) << "the older tab's order";
    EXPECT_EQ(after.at(orderB).user, newerLeft.user) << "the newer tab's order as it was left";
    EXPECT_EQ(after.at(orderB).ref, newerLeft.ref) << "the newer tab's order as it was left";
    EXPECT_EQ(after.at(orderB).marks, newerLeft.marks) << "the newer tab's order as it was left";
    EXPECT_EQ(after.size(), before.size()) << "no order made";
  }
}

// A page whose order has left entry since (submitted or cancelled from
// another copy of the page) adds nothing to it, hands nothing over and
// cancels nothing: refused in words, but for the Submit Order of the order
// it submitted, answered submitted again.
TEST_F(PortalHttps, APageOfAnOrderNoLongerInEntryIsRefusedInWords) {
  Serving();
  PortalSite::AddContact(98, 7, "LEFT", didodevo::kRightPlaceOrders);
  const struct {
    const char* rule;
    std::vector<std::pair<std::string, std::string>> ended;
    bool submitted;
  } cases[] = {{"submitted", {{"G121", "Submit Order"}}, true}, {"cancelled", {{"G123", "Cancel Order"}}, false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::string ref = "LEFT " + std::to_string(++n);
    Session s(site_);
    ASSERT_NE(s.Post({{"nuserid", "LEFT"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    (void)s.Post({{"G098", "Place Order"}});
    (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
    ASSERT_NE(s.Post(ItemForm(ref, "One " + ref)).find("One " + ref), std::string::npos);
    const std::string page = s.state();
    ASSERT_EQ(s.Post(c.ended).find("<b>Warning</b>"), std::string::npos);
    const auto before = FiledOrders(site_.folder_.path());
    for (const auto& form :
         {ItemForm(ref, "Two " + ref), std::vector<std::pair<std::string, std::string>>{{"G121", "Submit Order"}},
          std::vector<std::pair<std::string, std::string>>{{"G123", "Cancel Order"}}}) {
      s.setState(page);
      const std::string answer = s.Post(form);
      // Submit Order of an order it submitted is its reload: answered so.
      if (c.submitted && form.back().first == "G121")
        EXPECT_NE(answer.find("Submitted - Thank You"), std::string::npos) << answer.substr(0, 800);
      else
        EXPECT_NE(answer.find(kNotThisSessionText), std::string::npos) << form.back().first << answer.substr(0, 800);
    }
    const auto after = FiledOrders(site_.folder_.path());
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [number, o] : before) {
      EXPECT_EQ(after.at(number).user, o.user) << number;
      EXPECT_EQ(after.at(number).ref, o.ref) << number;
      EXPECT_EQ(after.at(number).marks, o.marks) << number;
    }
  }
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// The office's change of one record, as the desk makes it: under the
// record's lock (the Internet Security page's Save, the client list's
// Stop Credit and Delete, the account's limit typed).
template <class T>
bool OfficeChanges(const char* tag, double key, const std::function<bool(T&, pel3dll::RecordEdit&)>& change) {
  T t;
  if (!t.setOrder(tag) || !t.seek(Value(key)) || t.eof()) return false;
  pel3dll::RecordEdit edit(t, pel3dll::EditMode::kLock, nullptr, false);
  return edit && change(t, edit) && edit.commit(xbase::kNotifyRecordChange);
}

bool SetLimit(double client, double limit) {
  return OfficeChanges<didodevo::CLIENTPARENT>(
      "CLREF", client, [&](didodevo::CLIENTPARENT&, pel3dll::RecordEdit& e) { return e.put("LIMIT", Value(limit)); });
}

// A browser logged on before the office changed the contact: its password
// changed or cleared, its user id cleared (no portal log-on any more), its
// portal rights removed, its client deleted. Each page it posts next is
// judged by the contact as it stands: the session is ended and the browser
// sent to the log-on page, or the page refused, with nothing saved or
// shown; a log-on with the old password is refused, and one with the new
// password let in. A client with orders on file cannot be deleted at the
// desk, so its browser saved no item before.
TEST_F(PortalHttps, EveryPageJudgesTheSessionByTheContactAsItStands) {
  Serving();
  enum class Office { kPasswordChanged, kPasswordCleared, kUserIdCleared, kRightsRemoved, kClientDeleted };
  const struct {
    const char* rule;
    Office office;
    const char* told;
  } changes[] = {
      {"password changed", Office::kPasswordChanged, "Session Ended - Your Log On Has Changed - Please Log On Again"},
      {"password cleared", Office::kPasswordCleared, "Session Ended - Your Log On Has Changed - Please Log On Again"},
      {"user id cleared", Office::kUserIdCleared, "Session Ended - Your Log On Has Changed - Please Log On Again"},
      {"portal rights removed", Office::kRightsRemoved, "Access Denied - This Option Is Not Available To You"},
      {"client deleted", Office::kClientDeleted, "Error - User Reference Not Found"},
  };
  const struct {
    const char* name;
    Fields form;
  } pages[] = {
      {"Submit Item", ItemForm("OFFICE", "Two")}, {"Submit Order", {{"G121", "Submit Order"}}},
      {"Orders", {{"G093", "Orders"}}},           {"Statement", {{"G096", "Statement"}}},
      {"Invoices", {{"G092", "Invoices"}}},
  };
  const int64_t rights = didodevo::kRightPlaceOrders | didodevo::kRightStatements | didodevo::kRightInvoices |
                         didodevo::kRightAccountDetails;
  double ref = 300;
  for (const auto& change : changes) {
    for (const auto& page : pages) {
      SCOPED_TRACE(std::string(change.rule) + " - " + page.name);
      // Orders is every contact's page (it asks no right).
      if (change.office == Office::kRightsRemoved && std::string(page.name) == "Orders") continue;
      ++ref;
      const std::string user = "OFF" + runtime::NTrim(ref), name = "CLIENT " + runtime::NTrim(ref);
      Serving();
      Add<didodevo::CLIENT>({{"CLIENTREF", ref}, {"SEARCHNAME", name}, {"LIMIT", 100000.0}, {"PLDEPART", 1.0}});
      PortalSite::AddContact(ref, ref, user, rights);
      Session s(site_);
      ASSERT_NE(s.Post({{"nuserid", user}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
                std::string::npos);
      (void)s.Post({{"G098", "Place Order"}});
      (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
      if (change.office != Office::kClientDeleted) {
        ASSERT_NE(s.Post(ItemForm(user, "One")).find("One"), std::string::npos);
      }
      const auto before = FiledOrders(site_.folder_.path());

      Serving();
      bool done = false;
      switch (change.office) {
        case Office::kPasswordChanged:
        case Office::kPasswordCleared:
          done = OfficeChanges<didodevo::CONTACT>("CCONTREF", ref, [&](didodevo::CONTACT& c, pel3dll::RecordEdit& e) {
            return e.wrote(c.SetPassword(change.office == Office::kPasswordChanged ? "New-Pass-2" : ""));
          });
          break;
        case Office::kUserIdCleared:
          done = OfficeChanges<didodevo::CONTACT>("CCONTREF", ref, [](didodevo::CONTACT&, pel3dll::RecordEdit& e) {
            return e.put("USERID", Value(std::string()));
          });
          break;
        case Office::kRightsRemoved:
          done = OfficeChanges<didodevo::CONTACT>("CCONTREF", ref, [](didodevo::CONTACT&, pel3dll::RecordEdit& e) {
            return e.put("INTERNET", Value(0.0));
          });
          break;
        case Office::kClientDeleted:
          done = OfficeChanges<didodevo::CLIENTPARENT>(
              "CLREF", ref, [](didodevo::CLIENTPARENT&, pel3dll::RecordEdit& e) { return e.deleteRecord(); });
          break;
      }
      ASSERT_TRUE(done);

      const std::string answer = s.Post(page.form);
      EXPECT_NE(answer.find(change.told), std::string::npos) << answer.substr(0, 1500);
      EXPECT_EQ(answer.find("Submitted - Thank You"), std::string::npos);
      EXPECT_EQ(answer.find("name=\"dispdet\""), std::string::npos) << "a list shown";
      EXPECT_EQ(answer.find("Statement Date"), std::string::npos) << "a statement shown";
      const auto after = FiledOrders(site_.folder_.path());
      ASSERT_EQ(after.size(), before.size());
      for (const auto& [number, o] : before) {
        EXPECT_EQ(after.at(number).user, o.user) << number;
        EXPECT_EQ(after.at(number).marks, o.marks) << number;
      }
      if (change.office != Office::kRightsRemoved) {
        // The session is over: the browser's next page has none.
        EXPECT_NE(s.Post({{"G093", "Orders"}}).find("Error - No User Reference"), std::string::npos);
      }
      Session fresh(site_);
      const bool letIn = change.office == Office::kRightsRemoved;
      EXPECT_EQ(fresh.Post({{"nuserid", user}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome") !=
                    std::string::npos,
                letIn)
          << "a log-on with the old password";
      if (change.office == Office::kPasswordChanged) {
        Session renewed(site_);
        EXPECT_NE(renewed.Post({{"nuserid", user}, {"npassword", "New-Pass-2"}, {"G089", "Log On"}}).find("Welcome"),
                  std::string::npos);
      }
    }
  }
}

// The office stops an account, puts it on Refer or lowers its limit below
// what its orders hold after the contact saved an item: the next item, the
// order's Submit Order and a site order are each refused in words, the
// order still in entry with its one item and no site order placed. Once
// the account is open again, the order is handed over.
TEST_F(PortalHttps, AnAccountChangedAfterAnItemWasSavedPlacesAndHandsOverNothing) {
  Serving();
  const struct {
    const char* rule;
    double limit;
    const char* item;   // what Submit Item tells
    std::string order;  // what Submit Order and a site order tell
  } accounts[] = {
      {"stop credit", -1, kAccountStoppedText, kAccountStoppedText},
      {"refer", 0, didodevo::orders::items::kCreditRefusedText, std::string(kOrderCreditRefusedText) + "Demo Glass Co"},
      {"a limit the order now exceeds", 1, didodevo::orders::items::kCreditRefusedText,
       std::string(kOrderCreditRefusedText) + "Demo Glass Co"},
  };
  const char* pages[] = {"Submit Item", "Submit Order", "site order"};
  double ref = 400;
  for (const auto& account : accounts) {
    for (const std::string page : pages) {
      SCOPED_TRACE(std::string(account.rule) + " - " + page);
      ++ref;
      const std::string user = "ACC" + runtime::NTrim(ref), site = "SITE " + user;
      Serving();
      Add<didodevo::CLIENT>({{"CLIENTREF", ref},
                             {"SEARCHNAME", "CLIENT " + runtime::NTrim(ref)},
                             {"LIMIT", 100000.0},
                             {"PLDEPART", 1.0}});
      PortalSite::AddContact(ref, ref, user, didodevo::kRightPlaceOrders);
      Session s(site_);
      ASSERT_NE(s.Post({{"nuserid", user}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
                std::string::npos);
      (void)s.Post({{"G098", "Place Order"}});
      (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
      ASSERT_NE(s.Post(ItemForm(user, "One")).find("One"), std::string::npos);
      const double order = OrderOfRef(FiledOrders(site_.folder_.path()), user);
      ASSERT_NE(order, 0);
      const std::string itemPage = s.state();

      Serving();
      ASSERT_TRUE(SetLimit(ref, account.limit));
      std::string answer;
      if (page == "Submit Item") {
        answer = s.Post(ItemForm(user, "Two"));
        EXPECT_NE(answer.find(account.item), std::string::npos) << answer.substr(0, 1500);
      } else if (page == "Submit Order") {
        answer = s.Post({{"G121", "Submit Order"}});
        EXPECT_NE(answer.find(account.order), std::string::npos) << answer.substr(0, 1500);
      } else {
        (void)s.Post({{"G099", "Site Order"}});
        answer = s.Post({{"DeliveryStreet1", "2 Quay St"},
                         {"custordno", site},
                         {"Required", "01/02/2027"},
                         {"submitsiteorder", "Submit"}});
        EXPECT_NE(answer.find(account.order), std::string::npos) << answer.substr(0, 1500);
      }
      EXPECT_EQ(answer.find("Submitted - Thank You"), std::string::npos);
      const auto after = FiledOrders(site_.folder_.path());
      EXPECT_EQ(OrderOfRef(after, site), 0) << "a site order placed";
      ASSERT_EQ(after.count(order), 1u);
      EXPECT_EQ(after.at(order).user, kWipUser) << "the order handed over";
      EXPECT_EQ(after.at(order).marks, (std::multiset<std::string>{"One"}));
      if (page == "Submit Order") {
        Serving();
        ASSERT_TRUE(SetLimit(ref, 100000));
        s.setState(itemPage);
        EXPECT_NE(s.Post({{"G121", "Submit Order"}}).find("Submitted - Thank You"), std::string::npos);
        EXPECT_EQ(FiledOrders(site_.folder_.path()).at(order).user, kSubmittedUser);
      }
    }
  }
}

// A Submit Item page posted again after another contact's log-on swept
// the store, the page still within its life, saves once whatever the
// site's session time: its mark lives as long as its page.
TEST_F(PortalHttps, APagePostedAgainAfterTheSweepSavesOnce) {
  Serving();
  PortalSite::AddContact(99, 7, "SWEPT", didodevo::kRightPlaceOrders);
  for (const int seconds : {60, 6000, 86400}) {
    SCOPED_TRACE(seconds);
    std::ofstream(site_.site_ + "cgi/portal.ini") << "LogonDelayMs=0\nSessionSeconds=" << seconds << "\n";
    const std::string ref = "SWEPT " + std::to_string(seconds);
    Session s(site_);
    ASSERT_NE(s.Post({{"nuserid", "SWEPT"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    (void)s.Post({{"G098", "Place Order"}});
    (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
    const std::string page = s.state();
    ASSERT_NE(s.Post(ItemForm(ref, "Pane " + ref)).find("Pane " + ref), std::string::npos);
    // Its mark 75 seconds old (past the shortest session time, well within
    // a page's life), then another contact logs on.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(site_.folder_.path() + "portal/posted", ec))
      fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::seconds(75), ec);
    Session other(site_);
    ASSERT_NE(other.Post({{"nuserid", "PAT"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    s.setState(page);
    const std::string again = s.Post(ItemForm(ref, "Pane " + ref));
    EXPECT_EQ(again.find("<b>Warning</b>"), std::string::npos) << again.substr(0, 600);
    EXPECT_NE(again.find("Pane " + ref), std::string::npos) << "answered with the order's items";
    const auto orders = FiledOrders(site_.folder_.path());
    const double order = OrderOfRef(orders, ref);
    ASSERT_GT(order, 0);
    EXPECT_EQ(orders.at(order).marks, (std::multiset<std::string>{"Pane " + ref})) << "saved once";
    // A page resent after its life has ended is refused as expired anyway,
    // so its mark may go then: marks older than that are swept.
    for (const auto& e : fs::directory_iterator(site_.folder_.path() + "portal/posted", ec))
      fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::seconds(7000), ec);
    Session third(site_);
    ASSERT_NE(third.Post({{"nuserid", "PAT"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    int left = 0;
    for (const auto& e : fs::directory_iterator(site_.folder_.path() + "portal/posted", ec)) left += !e.path().empty();
    EXPECT_EQ(left, 0) << "marks of pages past their life are swept";
  }
}

// The portal's own record of a page's post cannot be made (its folder
// unwritable): the item is refused in words and nothing saved; the same
// page posted once the folder is back saves into the same order, once.
TEST_F(PortalHttps, AnItemWhosePageCannotBeMarkedIsRefusedInWords) {
  Serving();
  PortalSite::AddContact(89, 7, "MARKS", didodevo::kRightPlaceOrders);
  const std::string ref = "MARKS";
  Session s(site_);
  ASSERT_NE(s.Post({{"nuserid", "MARKS"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
            std::string::npos);
  (void)s.Post({{"G098", "Place Order"}});
  (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
  ASSERT_NE(s.Post(ItemForm(ref, "First")).find("First"), std::string::npos);
  const std::string page = s.state();
  const std::string posted = site_.folder_.path() + "portal/posted";
  std::error_code ec;
  fs::remove_all(posted, ec);
  std::ofstream(posted) << "not a folder\n";  // as root too, no file can be made in it
  const std::string refused = s.Post(ItemForm(ref, "Second"));
  EXPECT_NE(refused.find("Not Saved - The Portal Cannot Record This Page"), std::string::npos)
      << refused.substr(0, 800);
  auto orders = FiledOrders(site_.folder_.path());
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders.begin()->second.marks, (std::multiset<std::string>{"First"})) << "nothing saved";
  fs::remove(posted, ec);
  s.setState(page);
  ASSERT_EQ(s.Post(ItemForm(ref, "Second")).find("<b>Warning</b>"), std::string::npos);
  s.setState(page);
  ASSERT_EQ(s.Post(ItemForm(ref, "Second")).find("<b>Warning</b>"), std::string::npos);
  EXPECT_NE(s.Post({{"G121", "Submit Order"}}).find("Submitted - Thank You"), std::string::npos);
  orders = FiledOrders(site_.folder_.path());
  ASSERT_EQ(orders.size(), 1u) << "the order split";
  EXPECT_EQ(orders.begin()->second.marks, (std::multiset<std::string>{"First", "Second"}));
  EXPECT_EQ(orders.begin()->second.user, kSubmittedUser);
}

// Log Off beside a table the portal cannot read ends the session all the
// same: the page says the table is held, and the cookie it held lets no
// one in from then on.
TEST_F(PortalHttps, LogOffBesideAHeldTableEndsTheSession) {
  Serving();
  Session s(site_);
  ASSERT_NE(s.Post({{"nuserid", "PAT"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
            std::string::npos);
  const Session kept = s;  // the browser's cookie and page as they were
  {
    glass_testing::HeldElsewhere held(site_.folder_.path() + didodevo::GLASS::Description().Spec().file);
    ASSERT_TRUE(held.held());
    const std::string off = s.Post({{"G090", "Log Off"}});
    EXPECT_EQ(s.status(), 503) << off.substr(0, 600);
  }
  Session replay = kept;
  const std::string after = replay.Post({{"G093", "Orders"}});
  EXPECT_NE(after.find("Error - No User Reference"), std::string::npos) << after.substr(0, 600);
}

// A site order refused because the order table is held elsewhere spends no
// order number: the next order placed takes the number that was next.
TEST_F(PortalHttps, ASiteOrderRefusedBesideAHeldOrderTableSpendsNoNumber) {
  Serving();
  PortalSite::AddContact(88, 7, "HELDSITE", didodevo::kRightPlaceOrders);
  const auto counter = [this] {
    Serving();
    didodevo::GLASS g;
    (void)g.goTop();
    return Num(g, "INVOICE");
  };
  Session s(site_);
  ASSERT_NE(s.Post({{"nuserid", "HELDSITE"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
            std::string::npos);
  ASSERT_NE(s.Post({{"G099", "Site Order"}}).find("Site Order"), std::string::npos);
  const std::vector<std::pair<std::string, std::string>> form = {{"DeliveryStreet1", "2 Quay St"},
                                                                 {"custordno", "HELD SITE"},
                                                                 {"Required", "01/02/2027"},
                                                                 {"submitsiteorder", "Submit"}};
  const double before = counter();
  const std::string page = s.state();
  {
    glass_testing::HeldElsewhere held(site_.folder_.path() + didodevo::INVOICE::Description().Spec().file);
    ASSERT_TRUE(held.held());
    const std::string refused = s.Post(form);
    EXPECT_EQ(refused.find("Submitted - Thank You"), std::string::npos) << refused.substr(0, 600);
  }
  EXPECT_EQ(counter(), before) << "a number spent";
  s.setState(page);
  const std::string placed = s.Post(form);
  EXPECT_NE(placed.find("Site Order " + runtime::NTrim(before + 1) + " Submitted - Thank You"), std::string::npos)
      << placed.substr(0, 800);
}

// A portal order on a folder with a tax rate and an invoice minimum is
// stored as the desk's re-total stores it with the desk's settings: the
// tax on the goods, the goods raised to the minimum when below it, the
// balance with both; and its form shows them. Cancelling an item re-totals
// the order with them too. With the settings unreadable the item is
// refused in words and nothing of it stored; a settings table held
// elsewhere is named as every held table is.
TEST_F(PortalHttps, AnOrderIsStoredWithTheFoldersTaxAndMinimum) {
  Serving();
  PortalSite::AddContact(94, 7, "TAXED", didodevo::kRightPlaceOrders);
  const double nett = DeskPrice(1, 1, 1000, 500).second;
  ASSERT_GT(nett, 0);
  ASSERT_LT(nett, 400);
  struct Case {
    const char* rule;
    double tax, minimum, goods;
  };
  const Case cases[] = {{"ten per cent", 10, 0, nett},
                        {"fifteen per cent and a minimum above the item", 15, 500, 500},
                        {"a minimum below the item", 10, 1, nett},
                        {"no tax", 0, 0, nett}};
  const auto dollars = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", v);
    return std::string(text);
  };
  const auto addItem = [](Session& s, const std::string& ref, const char* product, const std::string& mark) {
    return s.Post({{"producttype", "1"},
                   {"custordno", ref},
                   {"product", product},
                   {"quantity", "1"},
                   {"height", "1000"},
                   {"width", "500"},
                   {"markglass", mark},
                   {"G122", "Add Item"}});
  };
  const auto logOn = [](Session& s) {
    ASSERT_NE(s.Post({{"nuserid", "TAXED"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    (void)s.Post({{"G098", "Place Order"}});
    (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Serving();
    items_testing::SetSettings<didodevo::GLASS>({{"STAX1", c.tax}});
    items_testing::SetSettings<didodevo::GCP>({{"INVMIN", c.minimum}});
    const std::string ref = "TAXED " + std::to_string(++n);
    Session s(site_);
    logOn(s);
    const std::string added = addItem(s, ref, "1", "Pane " + ref);
    ASSERT_NE(added.find("Pane " + ref), std::string::npos) << added.substr(0, 600);
    // A second item, cancelled again: the order re-totalled with the same.
    (void)addItem(s, ref, "2", "Second " + ref);
    Serving();
    std::string second;
    {
      didodevo::DELIVERYLIST items;
      (void)items.setOrder(0);
      for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1))
        if (!items.deleted() && runtime::AllTrim(items.fieldGet("DESCRIPT").text()) == "Second " + ref)
          second = runtime::NTrim(Num(items, "DELREF"));
    }
    ASSERT_FALSE(second.empty());
    (void)s.Post({{"producttype", "1"}, {"dispdet", second}, {"G124", "Cancel Item"}});
    Serving();
    double number = 0;
    std::array<double, 4> stored{};
    {
      didodevo::INVOICE order;
      (void)order.setOrder(0);
      bool found = false;
      for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1))
        if ((found = runtime::AllTrim(order.fieldGet("CUSTORDNO").text()) == ref)) break;
      ASSERT_TRUE(found);
      number = Num(order, "ORDER");
      stored = {Num(order, "COST"), Num(order, "STAX"), Num(order, "BAL"), Num(order, "ROUNDING")};
    }
    ASSERT_NE(s.Post({{"G121", "Submit Order"}}).find("Submitted - Thank You"), std::string::npos);
    const std::string form = s.Post({{"G102", "View Selected Order"}, {"dispdet", runtime::NTrim(number)}});
    // The same order as the desk totals it (its re-total run afterwards).
    const std::array<double, 4> desk = DeskTotals(number);
    EXPECT_NEAR(desk[0], c.goods, 0.005) << "the case's goods, the minimum's top-up with them";
    EXPECT_EQ(desk[1] > 0, c.tax > 0) << "the case's tax";
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(stored[i], desk[i], 0.005) << std::array{"COST", "STAX", "BAL", "ROUNDING"}[i] << " as the desk";
    const size_t gst = form.find("GST");
    ASSERT_NE(gst, std::string::npos) << form.substr(0, 2000);
    EXPECT_NE(form.find(dollars(desk[1]), gst), std::string::npos) << "the tax shown";
    EXPECT_NE(form.find(dollars(desk[2])), std::string::npos) << "the balance with its tax";
  }

  Serving();
  const auto count = [] {
    didodevo::DELIVERYLIST items;
    (void)items.setOrder(0);
    int rows = 0;
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) rows += !items.deleted();
    return rows;
  };
  const auto counter = [] {
    didodevo::GLASS g;
    (void)g.goTop();
    return Num(g, "INVOICE");
  };
  std::vector<fs::path> settingsFiles;
  for (const auto& entry : fs::directory_iterator(site_.folder_.path())) {
    const std::string name = runtime::Upper(entry.path().filename().string());
    if (name.rfind("GCP.", 0) == 0) settingsFiles.push_back(entry.path());
  }
  ASSERT_FALSE(settingsFiles.empty());
  const std::string gcpFile = site_.folder_.path() + didodevo::GCP::Description().Spec().file;
  struct Refusal {
    const char* rule;
    const char* said;
  };
  const Refusal refusals[] = {
      {"the settings held elsewhere: named as every held table", "File : GCP Is In Use On Another Workstation"},
      {"the settings gone: named as a table the folder must have", "File : GCP Is Missing From The Data Folder"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.rule);
    const int before = count();
    const double number = counter();
    Session s(site_);
    logOn(s);
    std::string refused;
    if (r.rule == refusals[0].rule) {
      glass_testing::HeldElsewhere other(gcpFile);
      refused = addItem(s, "UNREAD", "1", "Pane Unread");
    } else {
      for (const fs::path& p : settingsFiles) fs::rename(p, p.string() + ".away");
      refused = addItem(s, "UNREAD", "1", "Pane Unread");
      for (const fs::path& p : settingsFiles) fs::rename(p.string() + ".away", p);
    }
    EXPECT_NE(refused.find(r.said), std::string::npos) << refused.substr(0, 1200);
    Serving();
    EXPECT_EQ(count(), before) << "nothing stored";
    EXPECT_EQ(counter(), number) << "no number taken";
  }
}

// A browser whose requests the portal's program answers in this process,
// on the clock the test sets for each (the program's folder made current
// meanwhile, as the program makes it).
class ClockedSession {
 public:
  explicit ClockedSession(std::string folder) : folder_(std::move(folder)) {}
  std::string Open(std::time_t at) { return Answer(at, "GET", {}); }
  std::string Post(std::time_t at, ::portal_testing::Form form) {
    if (!state_.empty()) form.emplace_back("pelstuff", state_);
    return Answer(at, "POST", ::portal_testing::Encode(form));
  }

 private:
  std::string Answer(std::time_t at, const char* method, std::string body) {
    net::CgiRequest r;
    r.method = method;
    r.contentType = "application/x-www-form-urlencoded";
    r.scriptPath = folder_ + "Brandlow.exe";
    r.scriptName = "/Brandlow.exe";
    r.remoteAddr = "127.0.0.1";
    r.https = true;
    r.body = std::move(body);
    for (const auto& [name, value] : cookies_) r.cookies += (r.cookies.empty() ? "" : "; ") + name + "=" + value;
    PortalSettings portal;
    pelweb::WebSettings web;
    EXPECT_TRUE(ReadPortalSettings(folder_ + "portal.ini", portal).ok());
    EXPECT_TRUE(pelweb::ReadWebSettings(folder_ + "web.ini", web).ok());
    const fs::path was = fs::current_path();
    fs::current_path(folder_);
    PortalReply reply;
    {
      PELHTTPGLASS program(std::move(r), std::move(web), portal);
      program.setNow(at);
      reply = program.DESPATCH();
    }
    fs::current_path(was);
    const std::regex cookie("Set-Cookie: ([A-Za-z]+)=([0-9a-f]*)", std::regex::icase);
    for (auto it = std::sregex_iterator(reply.headers.begin(), reply.headers.end(), cookie);
         it != std::sregex_iterator(); ++it) {
      if ((*it)[2].str().empty())
        cookies_.erase((*it)[1].str());
      else
        cookies_[(*it)[1].str()] = (*it)[2].str();
    }
    state_ = ::portal_testing::StateOf(reply.body);
    return reply.body;
  }

  std::string folder_;
  std::map<std::string, std::string> cookies_;
  std::string state_;
};

// A log-on in the last seconds of a day and an order placed in the first
// seconds of the next, at the turn of a month and of the year: every page
// after the log-on is the session's, a page made in the very first second
// of the day among them, and the order is made on the new day.
TEST_F(PortalHttps, ALogOnJustBeforeMidnightOrdersJustAfterIt) {
  Serving();
  PortalSite::AddContact(96, 7, "LATE", didodevo::kRightPlaceOrders);
  const auto local = [](int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
    tm.tm_hour = hour, tm.tm_min = minute, tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  };
  struct Case {
    const char* rule;
    std::time_t midnight;  // the first second of the new day
    runtime::Date newDay;
  };
  const Case cases[] = {
      {"30/06 to 01/07", local(2027, 7, 1, 0, 0, 0), runtime::Date::FromYmd(2027, 7, 1)},
      {"31/12 to 01/01", local(2028, 1, 1, 0, 0, 0), runtime::Date::FromYmd(2028, 1, 1)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::string ref = "LATE " + std::to_string(++n);
    ClockedSession b(site_.site_ + "cgi/");
    (void)b.Open(c.midnight - 3);
    ASSERT_NE(
        b.Post(c.midnight - 1, {{"nuserid", "LATE"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
        std::string::npos);
    // The pages in turn, each posted from the one before: the first made at
    // 00:00:00 itself.
    const std::pair<std::time_t, ::portal_testing::Form> steps[] = {
        {c.midnight, {{"G098", "Place Order"}}},
        {c.midnight, {{"producttype", "1"}, {"G115", "Select Stock Type"}}},
        {c.midnight + 1,
         {{"producttype", "1"},
          {"custordno", ref},
          {"product", "1"},
          {"quantity", "1"},
          {"height", "1000"},
          {"width", "500"},
          {"markglass", "Pane " + ref},
          {"G122", "Add Item"}}},
    };
    for (const auto& [at, form] : steps) {
      const std::string page = b.Post(at, form);
      EXPECT_EQ(page.find("No User Reference"), std::string::npos) << form.back().second;
      EXPECT_EQ(page.find("Timed Out"), std::string::npos) << form.back().second;
      EXPECT_EQ(page.find("<b>Warning</b>"), std::string::npos) << form.back().second << page.substr(0, 1200);
    }
    EXPECT_NE(b.Post(c.midnight + 2, {{"G121", "Submit Order"}}).find("Submitted - Thank You"), std::string::npos);
    Serving();
    didodevo::INVOICE order;
    (void)order.setOrder(0);
    bool found = false;
    for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1))
      if ((found = runtime::AllTrim(order.fieldGet("CUSTORDNO").text()) == ref)) break;
    ASSERT_TRUE(found) << "the order made";
    EXPECT_EQ(runtime::DTOS(order.fieldGet("INVDATE").date()), runtime::DTOS(c.newDay)) << "dated the new day";
  }
}

// A session unused past its idle time, and one in use all along once its
// lifetime from the log-on has passed, end at the next page: it is the
// log-on page, told "Session Timed Out", with nothing of the account, and
// a log-on from it lets the contact in again.
TEST_F(PortalHttps, ASessionThatRanOutIsToldAtTheLogOnPage) {
  Serving();
  PortalSite::AddContact(89, 7, "RANOUT", didodevo::kRightPlaceOrders);
  std::ofstream(site_.site_ + "cgi/portal.ini") << "LogonDelayMs=0\nSessionSeconds=600\nSessionLifeSeconds=3600\n";
  const std::time_t start = 2'000'000'000;
  const struct {
    const char* rule;
    std::vector<std::time_t> uses;  // after the log-on, each page within the last's idle time
    std::time_t late;               // the page that finds the session gone
  } cases[] = {
      {"idle too long", {100}, 100 + 601},
      {"past its lifetime", {500, 1000, 1500, 2000, 2500, 3000, 3500}, 3601},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    ClockedSession b(site_.site_ + "cgi/");
    (void)b.Open(start);
    ASSERT_NE(b.Post(start, {{"nuserid", "RANOUT"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    for (const std::time_t at : c.uses)
      ASSERT_NE(b.Post(start + at, {{"G093", "Orders"}}).find("Orders"), std::string::npos) << at;
    const std::string gone = b.Post(start + c.late, {{"G093", "Orders"}});
    EXPECT_NE(gone.find("Session Timed Out - Please Log On Again"), std::string::npos) << gone.substr(0, 1500);
    EXPECT_NE(gone.find("User Log On"), std::string::npos);
    EXPECT_NE(gone.find("name=\"nuserid\""), std::string::npos) << "a log-on form";
    EXPECT_EQ(gone.find("No User Reference"), std::string::npos);
    EXPECT_EQ(gone.find("CLIENT 7"), std::string::npos) << "the account shown";
    EXPECT_NE(b.Post(start + c.late + 1, {{"nuserid", "RANOUT"}, {"npassword", "Secret-1"}, {"G089", "Log On"}})
                  .find("Welcome"),
              std::string::npos);
  }
}

// An item cancelled from a page that carries no order header: the form
// shows the references the order holds, not blanks.
TEST_F(PortalHttps, AfterCancelItemTheFormShowsTheOrdersReferences) {
  Serving();
  PortalSite::AddContact(91, 7, "CANCELS", didodevo::kRightPlaceOrders);
  Session s(site_);
  ASSERT_NE(s.Post({{"nuserid", "CANCELS"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
            std::string::npos);
  (void)s.Post({{"G098", "Place Order"}});
  (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
  std::string page;
  for (const char* product : {"1", "2"})
    page = s.Post({{"producttype", "1"},
                   {"custordno", "REF 7"},
                   {"enquiriesto", "Jo Bloggs"},
                   {"product", product},
                   {"quantity", "1"},
                   {"height", "1000"},
                   {"width", "500"},
                   {"markglass", std::string("Pane ") + product},
                   {"G122", "Add Item"}});
  std::smatch pick;
  ASSERT_TRUE(std::regex_search(page, pick, std::regex("name=\"dispdet\" value=\"([0-9]+)\""))) << page;
  page = s.Post({{"producttype", "1"}, {"dispdet", pick[1].str()}, {"G124", "Cancel Item"}});
  EXPECT_TRUE(std::regex_search(page, std::regex("name=\"custordno\"[^>]*value=\"REF 7\"|value=\"REF 7\"[^>]*"
                                                 "name=\"custordno\"")))
      << page.substr(0, 4000);
  EXPECT_TRUE(std::regex_search(page, std::regex("name=\"enquiriesto\"[^>]*value=\"Jo Bloggs\"|"
                                                 "value=\"Jo Bloggs\"[^>]*name=\"enquiriesto\"")));
}

// Fifty clients' browsers place an order of two items each at the same
// moment, all on one client's account (the record every save books to):
// each waits its turn for what another holds, so no order is refused, none
// is left with one of its items, and every order and item number is given
// once.
TEST_F(PortalHttps, FiftyBrowsersAtOncePlaceWholeOrdersWithNumbersOfTheirOwn) {
  constexpr int kBrowsers = 50;
  Serving();
  // Every browser here is 127.0.0.1: the front lets that one address hold
  // a place for each.
  site_.StartFront(2 * kBrowsers);
  for (int i = 0; i < kBrowsers; ++i)
    PortalSite::AddContact(100 + i, 7, "LOAD" + std::to_string(i), didodevo::kRightPlaceOrders);
  std::vector<std::string> failures(kBrowsers);
  std::vector<std::thread> browsers;
  std::atomic<int> ready{0};
  for (int i = 0; i < kBrowsers; ++i) {
    browsers.emplace_back([&, i] {
      Session s(site_);
      const std::string ref = "LOAD " + std::to_string(i);
      std::string page =
          s.Post({{"nuserid", "LOAD" + std::to_string(i)}, {"npassword", "Secret-1"}, {"G089", "Log On"}});
      if (page.find("Welcome") == std::string::npos) {
        failures[i] = "log-on: " + page;
        return;
      }
      (void)s.Post({{"G098", "Place Order"}});
      (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
      ++ready;
      while (ready < kBrowsers) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (const char* product : {"1", "2"}) {
        page = s.Post({{"producttype", "1"},
                       {"custordno", ref},
                       {"product", product},
                       {"quantity", "1"},
                       {"height", "1000"},
                       {"width", "500"},
                       {"markglass", std::string("Pane ") + product},
                       {"G122", "Add Item"}});
        if (page.find(std::string("Pane ") + product) == std::string::npos) {
          failures[i] = std::string("item ") + product + ": " + page;
          return;
        }
      }
      page = s.Post({{"G121", "Submit Order"}});
      if (page.find("Submitted - Thank You") == std::string::npos) failures[i] = "submit: " + page;
    });
  }
  for (std::thread& t : browsers) t.join();
  for (int i = 0; i < kBrowsers; ++i) {
    const std::string& f = failures[i];
    const size_t cut = f.find("Warning");
    EXPECT_TRUE(f.empty()) << "browser " << i << " " << f.substr(0, 80)
                           << (cut == std::string::npos ? "" : f.substr(cut, 300));
  }
  Serving();
  didodevo::INVOICE order;
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(items.setOrder("DORDER"));
  std::set<double> numbers, itemNumbers;
  int orders = 0;
  (void)order.setOrder(0);
  for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1)) {
    if (order.deleted()) continue;
    ++orders;
    const double n = Num(order, "ORDER");
    EXPECT_TRUE(numbers.insert(n).second) << "order number " << n << " given twice";
    EXPECT_EQ(runtime::AllTrim(order.fieldGet("USERID").text()), "Internet") << n;
    int lines = 0;
    for (bool on = items.seek(Value(n)); on && !items.eof() && Num(items, "ORDER") == n; on = items.skip(1)) {
      if (items.deleted()) continue;
      ++lines;
      EXPECT_TRUE(itemNumbers.insert(Num(items, "DELREF")).second) << "item number given twice";
    }
    EXPECT_EQ(lines, 2) << "order " << n << " holds every item submitted";
  }
  EXPECT_EQ(orders, kBrowsers);
  EXPECT_EQ(Slurp(site_.site_ + "cgi/portal.log").find("Unable to Lock"), std::string::npos)
      << Slurp(site_.site_ + "cgi/portal.log");
}

// Fifty browsers ordering without pause, two items an order, for a while:
// each waits its turn for what another holds (the client every save books
// to, the item counter held for a take only), so every item is placed,
// every order is whole and no number is given twice. The time comes from
// GLASS_PORTAL_LOAD_SECONDS (15 s unless set; bench/portal_load_bench runs
// the full minute at 50 and 100 browsers and reports the item times).
TEST_F(PortalHttps, FiftyBrowsersOrderingWithoutPausePlaceEveryItem) {
  constexpr int kBrowsers = 50;
  const char* set = std::getenv("GLASS_PORTAL_LOAD_SECONDS");
  const int seconds = set != nullptr && std::atoi(set) > 0 ? std::atoi(set) : 15;
  Serving();
  site_.StartFront(2 * kBrowsers);  // every browser here is 127.0.0.1
  for (int i = 0; i < kBrowsers; ++i)
    PortalSite::AddContact(100 + i, 7, "LOAD" + std::to_string(i), didodevo::kRightPlaceOrders);
  std::vector<std::string> failures(kBrowsers);
  std::vector<int> submitted(kBrowsers, 0);
  std::vector<std::thread> browsers;
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::chrono::steady_clock::time_point end;  // set before go
  for (int i = 0; i < kBrowsers; ++i) {
    browsers.emplace_back([&, i] {
      Session s(site_);
      std::string page =
          s.Post({{"nuserid", "LOAD" + std::to_string(i)}, {"npassword", "Secret-1"}, {"G089", "Log On"}});
      const bool in = page.find("Welcome") != std::string::npos;
      if (!in) failures[i] = "log-on: " + page;
      ++ready;
      while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (int n = 0; in && failures[i].empty() && std::chrono::steady_clock::now() < end; ++n) {
        (void)s.Post({{"G098", "Place Order"}});
        (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
        for (const char* product : {"1", "2"}) {
          page = s.Post({{"producttype", "1"},
                         {"custordno", "LOAD " + std::to_string(i) + "-" + std::to_string(n)},
                         {"product", product},
                         {"quantity", "1"},
                         {"height", "1000"},
                         {"width", "500"},
                         {"markglass", std::string("Pane ") + product},
                         {"G122", "Add Item"}});
          if (page.find(std::string("Pane ") + product) == std::string::npos ||
              page.find("<b>Warning</b>") != std::string::npos) {
            failures[i] = "order " + std::to_string(n) + " item " + product + ": " + page;
            break;
          }
        }
        if (!failures[i].empty()) break;
        page = s.Post({{"G121", "Submit Order"}});
        if (page.find("Submitted - Thank You") == std::string::npos)
          failures[i] = "submit " + std::to_string(n) + ": " + page;
        else
          ++submitted[i];
      }
    });
  }
  while (ready < kBrowsers) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  go = true;
  for (std::thread& t : browsers) t.join();
  int placed = 0;
  for (int i = 0; i < kBrowsers; ++i) {
    const std::string& f = failures[i];
    const size_t cut = f.find("Warning");
    const size_t told = f.find("pelcolumn1");
    EXPECT_TRUE(f.empty()) << "browser " << i << " " << f.substr(0, 80)
                           << (cut == std::string::npos ? "" : f.substr(cut, 300))
                           << (told == std::string::npos ? "" : f.substr(told, 300));
    placed += submitted[i];
  }
  Serving();
  didodevo::INVOICE order;
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(items.setOrder("DORDER"));
  std::set<double> numbers, itemNumbers;
  int orders = 0, whole = 0;
  (void)order.setOrder(0);
  for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1)) {
    if (order.deleted() || runtime::AllTrim(order.fieldGet("USERID").text()) != "Internet") continue;
    ++orders;
    const double n = Num(order, "ORDER");
    EXPECT_TRUE(numbers.insert(n).second) << "order number " << n << " given twice";
    int lines = 0;
    for (bool on = items.seek(Value(n)); on && !items.eof() && Num(items, "ORDER") == n; on = items.skip(1)) {
      if (items.deleted()) continue;
      ++lines;
      EXPECT_TRUE(itemNumbers.insert(Num(items, "DELREF")).second) << "item number given twice";
    }
    EXPECT_EQ(lines, 2) << "order " << n << " holds every item submitted";
    if (lines == 2) ++whole;
  }
  EXPECT_EQ(orders, placed) << "every order submitted is on file";
  EXPECT_EQ(whole, placed);
  EXPECT_GE(placed, kBrowsers) << "each browser placed an order at least";
  EXPECT_EQ(Slurp(site_.site_ + "cgi/portal.log").find("Unable to Lock"), std::string::npos)
      << Slurp(site_.site_ + "cgi/portal.log") << Slurp(site_.site_ + "error.log");
}

// A page belongs to the session that made it: a page kept from a session
// its contact logged off, posted with her next session's cookie, changes
// nothing, whichever form it posts; the new session's own pages go on.
TEST_F(PortalHttps, APageOfALoggedOffSessionChangesNothing) {
  Serving();
  const std::vector<std::pair<std::string, std::string>> logOn = {
      {"nuserid", "PAT"}, {"npassword", "Secret-1"}, {"G089", "Log On"}};
  const auto item = [](const std::string& ref) {
    return std::vector<std::pair<std::string, std::string>>{
        {"producttype", "1"}, {"custordno", ref},           {"product", "1"},    {"quantity", "1"}, {"height", "1000"},
        {"width", "500"},     {"markglass", "Pane " + ref}, {"G122", "Add Item"}};
  };
  Session s(site_);
  ASSERT_NE(s.Post(logOn).find("Welcome"), std::string::npos);
  (void)s.Post({{"G098", "Place Order"}});
  (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
  ASSERT_NE(s.Post(item("FIRST")).find("Pane FIRST"), std::string::npos);
  const std::string old = s.state();
  ASSERT_NE(s.Post({{"G090", "Log Off"}}).find("User Log On"), std::string::npos);
  ASSERT_NE(s.Post(logOn).find("Welcome"), std::string::npos);
  (void)s.Post({{"G098", "Place Order"}});
  (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
  ASSERT_NE(s.Post(item("SECOND")).find("Pane SECOND"), std::string::npos);
  const std::string current = s.state();
  const int orders = Orders();
  const auto street = [&] {
    Serving();
    didodevo::CLIENT c;
    return c.setOrder("CLREF") && c.seek(Value(7.0)) ? runtime::AllTrim(c.fieldGet("DSTREET1").text()) : "?";
  };
  const std::string streetBefore = street();
  const struct {
    const char* form;
    std::vector<std::pair<std::string, std::string>> fields;
  } cases[] = {
      {"Submit Item", item("OLD PAGE")},
      {"Submit Order", {{"G121", "Submit Order"}}},
      {"Cancel Order", {{"G123", "Cancel Order"}}},
      {"Cancel Item", {{"G124", "Cancel Item"}}},
      {"Update Address", {{"DeliveryStreet1", "9 Old Page Rd"}, {"Email", ""}, {"G114", "Update"}}},
      {"Site Order",
       {{"DeliveryStreet1", "2 Quay St"},
        {"custordno", "OLD SITE"},
        {"Required", "01/02/2027"},
        {"submitsiteorder", "Submit"}}},
      {"Email Statement", {{"G128", "Email Statement"}, {"statementdate", "31/03/2026"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    s.setState(old);
    const std::string page = s.Post(c.fields);
    EXPECT_NE(page.find("Page Expired - Please Select From The Menu Above"), std::string::npos) << page.substr(0, 300);
    EXPECT_EQ(Orders(), orders) << "no order placed or cancelled";
    EXPECT_EQ(street(), streetBefore) << "the address unchanged";
  }
  s.setState(current);
  EXPECT_NE(s.Post({{"G121", "Submit Order"}}).find("Submitted - Thank You"), std::string::npos)
      << "the session's own order was still in entry";
}

// A table the portal cannot read, held elsewhere (a Re-index, a Pack) or
// moved out of the folder. Made for a case, it stands until the case's
// guard goes.
struct Unreadable {
  const char* rule;
  const peldll::TableDesc& table;
  bool gone;  // moved out of the folder, not held
};
class Unread {
 public:
  Unread(const std::string& folder, const Unreadable& u) {
    const std::string file = u.table.Spec().file;
    if (u.gone)
      missing_.emplace(folder, file);
    else {
      held_.emplace(folder + file);
      EXPECT_TRUE(held_->held()) << file;
    }
  }

 private:
  std::optional<glass_testing::HeldElsewhere> held_;
  std::optional<glass_testing::MissingTable> missing_;
};

// A click while a table the portal reads cannot be read decides nothing the
// portal keeps of its own: the page is not shown (503, the table named),
// the session stands, and the order in entry stays in entry; once the table
// is back the same session goes on with the same order, and the order
// submitted holds every item, none left in entry. CLIENT held, which the
// click reads too, is the control.
TEST_F(PortalHttps, AClickBesideAnUnreadTableKeepsTheSessionAndItsOrder) {
  Serving();
  PortalSite::AddContact(95, 7, "KEPT", didodevo::kRightPlaceOrders);
  const auto item = [](const std::string& ref, const std::string& mark) {
    return std::vector<std::pair<std::string, std::string>>{{"producttype", "1"}, {"custordno", ref},  {"product", "1"},
                                                            {"quantity", "1"},    {"height", "1000"},  {"width", "500"},
                                                            {"markglass", mark},  {"G122", "Add Item"}};
  };
  const Unreadable cases[] = {
      {"CONTACT held", didodevo::CONTACT::Description(), false},
      {"CONTACT gone from the folder", didodevo::CONTACT::Description(), true},
      {"CLIENT held", didodevo::CLIENT::Description(), false},
  };
  int n = 0;
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::string ref = "KEPT " + std::to_string(++n);
    Session s(site_);
    ASSERT_NE(s.Post({{"nuserid", "KEPT"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    (void)s.Post({{"G098", "Place Order"}});
    (void)s.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
    ASSERT_NE(s.Post(item(ref, "First " + ref)).find("First " + ref), std::string::npos);
    {
      const Unread unread(site_.folder_.path(), c);
      const std::string refused = s.Post(item(ref, "Second " + ref));
      EXPECT_EQ(s.status(), 503) << refused.substr(0, 600);
      EXPECT_NE(refused.find("Please Try Again Later"), std::string::npos) << refused.substr(0, 600);
    }
    // The same button again, from the page the refusal gave.
    const std::string added = s.Post(item(ref, "Second " + ref));
    EXPECT_EQ(added.find("No User Reference"), std::string::npos) << "the session was ended";
    EXPECT_NE(added.find("Second " + ref), std::string::npos) << added.substr(0, 600);
    EXPECT_NE(added.find("First " + ref), std::string::npos) << "the same order";
    EXPECT_NE(s.Post({{"G121", "Submit Order"}}).find("Submitted - Thank You"), std::string::npos);
    Serving();
    std::map<double, std::string> orders;  // the case's orders: their number and USERID
    {
      didodevo::INVOICE order;
      (void)order.setOrder(0);
      for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1))
        if (!order.deleted() && runtime::AllTrim(order.fieldGet("CUSTORDNO").text()) == ref)
          orders[Num(order, "ORDER")] = runtime::AllTrim(order.fieldGet("USERID").text());
    }
    ASSERT_EQ(orders.size(), 1u) << "the order split";
    EXPECT_EQ(orders.begin()->second, kSubmittedUser);
    std::multiset<std::string> marks;
    {
      didodevo::DELIVERYLIST items;
      (void)items.setOrder(0);
      for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1))
        if (!items.deleted() && Num(items, "ORDER") == orders.begin()->first)
          marks.insert(runtime::AllTrim(items.fieldGet("DESCRIPT").text()));
    }
    EXPECT_EQ(marks, (std::multiset<std::string>{"First " + ref, "Second " + ref}));
    std::error_code ec;
    int inEntry = 0;
    for (const auto& e : fs::directory_iterator(site_.folder_.path() + "portal/entry", ec))
      inEntry += !e.path().empty();
    EXPECT_EQ(inEntry, 0) << "an order left in entry";
  }
}

// A contact's right credentials sent five times and more while CONTACT
// cannot be read are neither let in nor counted as wrong, by each way in
// (a partner's stock request, an order put, the partners' log-on, the
// portal's own log-on): each is not answered (503), and once the table is
// back the same credentials are let in and the contact's own log-on too.
// Five wrong passwords on a free table lock the user id out (the control).
TEST_F(PortalHttps, RightCredentialsBesideAnUnreadContactTableLockNoOneOut) {
  Serving();
  const std::string logon = "nuserid=pat&npassword=Secret-1&G006=7";
  const std::string goodItem = "a%3DG007%3D1%60G011%3D1200%60G012%3D800%60G048%3D2";
  const auto portalLogOn = [this](const std::string& password) {
    Session s(site_);
    const std::string page = s.Post({{"nuserid", "PAT"}, {"npassword", password}, {"G089", "Log On"}});
    return s.status() == 503 ? "(status 503)" : page;
  };
  struct Way {
    const char* rule;
    std::function<std::string()> send;
    std::function<bool(const std::string&)> letIn;
  };
  int put = 0;
  const Way ways[] = {
      {"a partner's stock request",
       [&] { return Partner("glazier7", kGlazierKey, "stockrequest=%23S41%23Upat%23PSecret-1%23%23"); },
       [](const std::string& a) { return a.rfind("R41T", 0) == 0; }},
      {"an order put",
       [&] {
         return Partner("glazier7", kGlazierKey,
                        logon + "&RUVOrderPut=Yes&G046=PUT" + std::to_string(++put) + "&G053=" + goodItem);
       },
       [](const std::string& a) { return a.find("G001=") != std::string::npos; }},
      {"the partners' log-on", [&] { return Partner("glazier7", kGlazierKey, logon + "&RUVOrderStatus=Yes&G001=0"); },
       [](const std::string& a) { return a.find("&G081=1") != std::string::npos; }},
      {"the portal's own log-on", [&] { return portalLogOn("Secret-1"); },
       [](const std::string& a) { return a.find("Welcome") != std::string::npos; }},
  };
  const std::string contactFile = site_.folder_.path() + didodevo::CONTACT::Description().Spec().file;
  for (const Way& w : ways) {
    SCOPED_TRACE(w.rule);
    const int orders = Orders();
    {
      glass_testing::HeldElsewhere held(contactFile);
      ASSERT_TRUE(held.held());
      for (int n = 0; n < kLogonAttempts + 1; ++n) {
        const std::string answer = w.send();
        EXPECT_NE(answer.find("503"), std::string::npos) << answer.substr(0, 300);
        EXPECT_FALSE(w.letIn(answer)) << answer.substr(0, 300);
      }
    }
    EXPECT_EQ(Orders(), orders) << "nothing placed beside the hold";
    const std::string after = w.send();
    EXPECT_TRUE(w.letIn(after)) << after.substr(0, 600) << Slurp(site_.site_ + "cgi/portal.log");
    const std::string own = portalLogOn("Secret-1");
    EXPECT_NE(own.find("Welcome"), std::string::npos) << own.substr(0, 600);
  }
  SCOPED_TRACE("five wrong passwords, the table free");
  for (int n = 0; n < kLogonAttempts; ++n)
    EXPECT_EQ(Partner("glazier7", kGlazierKey, "nuserid=pat&npassword=wrong&G006=7&RUVOrderStatus=Yes"), "&G081=2");
  EXPECT_EQ(Partner("glazier7", kGlazierKey, logon + "&RUVOrderStatus=Yes&G001=0"), "&G081=2") << "locked out";
  EXPECT_NE(portalLogOn("Secret-1").find("Too Many Attempts"), std::string::npos);
}

// A site order's page posted twice (a resend, a double click) places one
// order, as an item's page saves its item once; posted again with other
// fields it places nothing and says so; a new site order page places a new
// one.
TEST_F(PortalHttps, ASiteOrderPostedTwiceIsPlacedOnce) {
  Serving();
  PortalSite::AddContact(96, 7, "SITE", didodevo::kRightPlaceOrders);
  const auto siteOrders = [this](const std::string& ref) {
    Serving();
    didodevo::INVOICE order;
    (void)order.setOrder(0);
    int n = 0;
    for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1))
      n += !order.deleted() && runtime::AllTrim(order.fieldGet("CUSTORDNO").text()) == ref;
    return n;
  };
  struct Case {
    const char* rule;
    bool atOnce;
    bool changed = false;  // the second post with another reference: refused in words
  };
  for (const Case& c : {Case{"resent", false}, Case{"double click", true}, Case{"posted again changed", false, true}}) {
    SCOPED_TRACE(c.rule);
    const std::string ref = std::string("SITE ") + (c.changed ? "CHANGED" : c.atOnce ? "AT ONCE" : "RESENT");
    Session s(site_);
    ASSERT_NE(s.Post({{"nuserid", "SITE"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    ASSERT_NE(s.Post({{"G099", "Site Order"}}).find("Site Order"), std::string::npos);
    const std::vector<std::pair<std::string, std::string>> form = {{"DeliveryStreet1", "2 Quay St"},
                                                                   {"custordno", ref},
                                                                   {"Required", "01/02/2027"},
                                                                   {"submitsiteorder", "Submit"}};
    std::string answers[2];
    if (c.atOnce) {
      Session first = s, second = s;
      std::thread one([&] { answers[0] = first.Post(form); });
      std::thread two([&] { answers[1] = second.Post(form); });
      one.join();
      two.join();
    } else {
      const std::string page = s.state();
      answers[0] = s.Post(form);
      s.setState(page);
      auto again = form;
      if (c.changed) again[1].second = ref + " B";
      answers[1] = s.Post(again);
    }
    EXPECT_NE(answers[0].find("Submitted - Thank You"), std::string::npos) << answers[0].substr(0, 600);
    if (c.changed) {
      EXPECT_NE(answers[1].find("This Page Was Already Saved"), std::string::npos) << answers[1].substr(0, 600);
      EXPECT_EQ(siteOrders(ref + " B"), 0);
    } else {
      EXPECT_NE(answers[1].find("Submitted - Thank You"), std::string::npos) << answers[1].substr(0, 600);
    }
    EXPECT_EQ(siteOrders(ref), 1);
    // A new page of the form is a new order.
    (void)s.Post({{"G099", "Site Order"}});
    EXPECT_NE(s.Post(form).find("Submitted - Thank You"), std::string::npos);
    EXPECT_EQ(siteOrders(ref), 2);
  }
}

// An office behind one address: forty contacts log on and order at once,
// each try a browser's two connections (its request and one opened beside
// it), and a try that fails (closed, refused, no answer) tried again after
// half a second or after two. An address past its share waits its turn and
// is never closed for it, and its refused tries count nothing towards its
// rate: every contact logs on and places an order within a minute and a
// half, and goes on ordering. The time ordering goes on comes from
// GLASS_PORTAL_LOAD_SECONDS (20 s unless set).
TEST_F(PortalHttps, AnOfficeBehindOneAddressAllLogOnAndOrder) {
  constexpr int kContacts = 40;
  const char* set = std::getenv("GLASS_PORTAL_LOAD_SECONDS");
  const int seconds = set != nullptr && std::atoi(set) > 0 ? std::atoi(set) : 20;
  Serving();
  for (int i = 0; i < kContacts; ++i)
    PortalSite::AddContact(100 + i, 7, "OFFICE" + std::to_string(i), didodevo::kRightPlaceOrders);
  // The connection a browser opens beside its request, held for the try.
  const auto beside = [&] {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(site_.port_));
    (void)::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
  };
  for (const int retryMs : {500, 2000}) {
    SCOPED_TRACE(retryMs);
    const auto began = std::chrono::steady_clock::now();
    const auto end = began + std::chrono::seconds(seconds);
    std::vector<std::chrono::steady_clock::duration> firstOrder(kContacts, std::chrono::hours(1));
    std::vector<int> placed(kContacts, 0);
    std::vector<std::thread> contacts;
    for (int i = 0; i < kContacts; ++i) {
      contacts.emplace_back([&, i] {
        Session s(site_);
        // One step tried until its page shows what it should, or the time
        // for a first order is up.
        const auto step = [&](const std::vector<std::pair<std::string, std::string>>& form, const char* shows) {
          while (std::chrono::steady_clock::now() - began < std::chrono::seconds(90)) {
            const int other = beside();
            const std::string page = s.Post(form);
            ::close(other);
            if (page.find(shows) != std::string::npos) return true;
            if (page.find("No User Reference") != std::string::npos) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(retryMs));
          }
          return false;
        };
        const std::string user = "OFFICE" + std::to_string(i);
        bool in = false;
        for (int n = 0; std::chrono::steady_clock::now() < end ||
                        (placed[i] == 0 && std::chrono::steady_clock::now() - began < std::chrono::seconds(90));
             ++n) {
          if (!in) in = step({{"nuserid", user}, {"npassword", "Secret-1"}, {"G089", "Log On"}}, "Welcome");
          if (!in) continue;
          const std::string ref = user + "-" + std::to_string(n);
          if (!step({{"G098", "Place Order"}}, "Select Stock Type") ||
              !step({{"producttype", "1"},
                     {"custordno", ref},
                     {"product", "1"},
                     {"quantity", "1"},
                     {"height", "1000"},
                     {"width", "500"},
                     {"markglass", "Pane " + ref},
                     {"G122", "Add Item"}},
                    ("Pane " + ref).c_str()) ||
              !step({{"G121", "Submit Order"}}, "Submitted - Thank You")) {
            in = false;
            continue;
          }
          if (++placed[i] == 1) firstOrder[i] = std::chrono::steady_clock::now() - began;
        }
      });
    }
    for (std::thread& t : contacts) t.join();
    for (int i = 0; i < kContacts; ++i) {
      EXPECT_GE(placed[i], 1) << "contact " << i << " placed no order";
      EXPECT_LT(firstOrder[i], std::chrono::seconds(90)) << "contact " << i;
    }
    std::printf("retrying every %d ms: %d orders; the last first order after %lld ms\n", retryMs,
                std::accumulate(placed.begin(), placed.end(), 0),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           *std::max_element(firstOrder.begin(), firstOrder.end()))
                                           .count()));
  }
}

// A branch's head-office link against this portal as its head office:
// Test Connection and the add of a stock item and of a service, sealed for
// the branch under its own key, on the fixed path. The head office's stock
// counter stands behind its items, as a folder put back from a backup does:
// the item added takes a free number, never one another item holds.
TEST_F(PortalHttps, ABranchsHeadOfficeLinkTestsAndAddsAgainstThePortal) {
  Serving();
  {
    didodevo::GCP gcp;
    ASSERT_TRUE(gcp.goTop() && gcp.table().lockRecord());
    ASSERT_TRUE(gcp.fieldPut("PRODUCTREF", Value(0.0)) && gcp.table().commit().ok());
    gcp.table().unlock();
  }
  didodevo::headoffice::SetHeadOfficePeer(didodevo::headoffice::HeadOfficePeer{"branch1", kBranchKey});
  didodevo::headoffice::SetHeadOfficeCaFile(site_.site_ + "cert.pem");
  const std::string test =
      didodevo::headoffice::TestLink(didodevo::headoffice::kHeadOfficeProgram, site_.port_, "127.0.0.1");
  EXPECT_EQ(pelweb::DeCodeValue("G046", pelweb::DeCodeElements(test, "GHeader")), "Connection Successful!") << test;

  const pelweb::PairList stock = pelweb::DeCodeElements(
      didodevo::headoffice::HeadOfficeRequest(
          didodevo::headoffice::StockHeadOfficeRequest(6, "Blue Float", "Blue Tough", 1), site_.port_, "127.0.0.1"),
      "GHeader");
  EXPECT_EQ(pelweb::DeCodeValue("G081", stock), "4") << "added";
  EXPECT_EQ(didodevo::headoffice::ReplyNumber(stock, "G007"), 3) << "items 1 and 2 are on file: the next free number";
  EXPECT_EQ(pelweb::DeCodeValue("G015", stock), "Blue Float");
  const pelweb::PairList service = pelweb::DeCodeElements(
      didodevo::headoffice::HeadOfficeRequest(didodevo::headoffice::ServiceHeadOfficeRequest("Polish Edge", 2),
                                              site_.port_, "127.0.0.1"),
      "GHeader");
  EXPECT_EQ(pelweb::DeCodeValue("G081", service), "6") << "added";
  EXPECT_GT(didodevo::headoffice::ReplyNumber(service, "G082"), 0);

  // Another key is refused: the link never falls back to a shared key.
  didodevo::headoffice::SetHeadOfficePeer(
      didodevo::headoffice::HeadOfficePeer{"branch1", "not the key the head office holds"});
  EXPECT_EQ(didodevo::headoffice::TestLink(didodevo::headoffice::kHeadOfficeProgram, site_.port_, "127.0.0.1")
                .find("Connection Successful"),
            std::string::npos);
  didodevo::headoffice::SetHeadOfficePeer(std::nullopt);
  didodevo::headoffice::SetHeadOfficeCaFile({});
  Serving();
  didodevo::STOCK items;
  ASSERT_TRUE(items.setOrder("PPRODREF"));
  int withOne = 0;
  for (bool more = items.seek(Value(1.0)); more && !items.eof() && Num(items, "PRODUCTREF") == 1; more = items.skip(1))
    ++withOne;
  EXPECT_EQ(withOne, 1) << "no second item numbered 1";
}

// Branches adding one new stock item, or one new service, at the same
// moment make it once: each is answered with the one record, added or
// found.
TEST_F(PortalHttps, BranchesAddingOneNewItemAtOnceMakeItOnce) {
  Serving();
  didodevo::headoffice::SetHeadOfficePeer(didodevo::headoffice::HeadOfficePeer{"branch1", kBranchKey});
  didodevo::headoffice::SetHeadOfficeCaFile(site_.site_ + "cert.pem");
  struct Case {
    std::string name;
    std::string request;
    const char* number;  // the reply's field of the record's number
    bool service;
  };
  std::vector<Case> cases;
  // Several rounds: the moment two adds meet is not the same every time.
  for (int round = 1; round <= 4; ++round) {
    const std::string item = "Green Float " + std::to_string(round), edge = "Bevel Edge " + std::to_string(round);
    cases.push_back({item, didodevo::headoffice::StockHeadOfficeRequest(6, item, "Green Tough", 1), "G007", false});
    cases.push_back({edge, didodevo::headoffice::ServiceHeadOfficeRequest(edge, 2), "G082", true});
  }
  constexpr int kBranches = 6;
  for (const Case& c : cases) {
    std::vector<std::string> replies(kBranches);
    std::vector<std::thread> branches;
    for (int i = 0; i < kBranches; ++i)
      branches.emplace_back(
          [&, i] { replies[i] = didodevo::headoffice::HeadOfficeRequest(c.request, site_.port_, "127.0.0.1"); });
    for (std::thread& t : branches) t.join();
    std::set<double> numbers;
    for (const std::string& r : replies) {
      const pelweb::PairList got = pelweb::DeCodeElements(r, "GHeader");
      EXPECT_GT(didodevo::headoffice::ReplyNumber(got, c.number), 0) << c.name << ": " << r;
      numbers.insert(didodevo::headoffice::ReplyNumber(got, c.number));
    }
    EXPECT_EQ(numbers.size(), 1u) << c.name << ": every branch answered with the one record";
  }
  didodevo::headoffice::SetHeadOfficePeer(std::nullopt);
  didodevo::headoffice::SetHeadOfficeCaFile({});
  Serving();
  std::map<std::string, int> made;
  {
    didodevo::STOCK stock;
    (void)stock.setOrder(0);
    for (bool more = stock.goTop(); more && !stock.eof(); more = stock.skip(1))
      if (!stock.deleted()) ++made[runtime::AllTrim(stock.fieldGet("PRODUCT").text())];
    didodevo::SERVICE service;
    (void)service.setOrder(0);
    for (bool more = service.goTop(); more && !service.eof(); more = service.skip(1))
      if (!service.deleted()) ++made[runtime::AllTrim(service.fieldGet("TYPE").text())];
  }
  for (const Case& c : cases) EXPECT_EQ(made[c.name], 1) << c.name;
}

// A head office serving with a certificate of its own: trusted once the
// branch's web.ini names it, and refused (told as a certificate refused, not
// "Connection Failed" alone) while it does not.
TEST_F(PortalHttps, AHeadOfficesOwnCertificateIsTrustedWhenWebIniNamesIt) {
  Serving();
  const std::string before = peldll::ProgramFolder();
  const std::string program = site_.site_ + "branch/";
  std::filesystem::create_directories(program);
  peldll::SetProgramFolder(program);
  didodevo::headoffice::SetHeadOfficePeer(didodevo::headoffice::HeadOfficePeer{"branch1", kBranchKey});
  struct Case {
    const char* rule;
    std::string webIni;
    std::string told;  // what Test Connection's reply holds
  };
  const Case cases[] = {
      {"the system's store only", "",
       "Connection Failed - The Head Office's Certificate Was Refused - It Is Not Signed By A Trusted Authority"},
      {"its certificate named", "TrustCertificate=" + site_.site_ + "cert.pem\n", "Connection Successful!"},
      {"named beside web.ini", "TrustCertificate=../cert.pem\n", "Connection Successful!"},
      {"the file named missing", "TrustCertificate=" + site_.site_ + "gone.pem\n",
       "Connection Not Tried - The Certificate File Named In web.ini Is Missing : " + site_.site_ + "gone.pem"},
      {"the file named empty", "TrustCertificate=" + site_.site_ + "empty.pem\n",
       "Connection Not Tried - The Certificate File Named In web.ini Is Empty : " + site_.site_ + "empty.pem"},
  };
  std::ofstream(site_.site_ + "empty.pem").close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    std::ofstream(program + "web.ini") << c.webIni;
    ::chmod((program + "web.ini").c_str(), 0600);
    const std::string reply =
        didodevo::headoffice::TestLink(didodevo::headoffice::kHeadOfficeProgram, site_.port_, "127.0.0.1");
    const std::string shown = pelweb::DeCodeValue("G046", pelweb::DeCodeElements(reply, "GHeader"));
    EXPECT_NE((shown.empty() ? reply : shown).find(c.told), std::string::npos) << reply;
  }
  // The branch's key read from its web.ini: a file others may read is
  // refused saying so, though its key line is there.
  didodevo::headoffice::SetHeadOfficePeer(std::nullopt);
  struct KeyCase {
    const char* rule;
    mode_t mode;
    std::string told;
  };
  const KeyCase keys[] = {
      {"readable by others", 0644,
       "Web Settings " + program + "web.ini - Readable By Others - Make It Readable By Its Owner Only"},
      {"its owner's only", 0600, "Connection Successful!"},
  };
  for (const KeyCase& c : keys) {
    SCOPED_TRACE(c.rule);
    std::ofstream(program + "web.ini") << "HeadOffice=branch1|" << kBranchKey << "\nTrustCertificate=../cert.pem\n";
    ::chmod((program + "web.ini").c_str(), c.mode);
    const std::string reply =
        didodevo::headoffice::TestLink(didodevo::headoffice::kHeadOfficeProgram, site_.port_, "127.0.0.1");
    const std::string shown = pelweb::DeCodeValue("G046", pelweb::DeCodeElements(reply, "GHeader"));
    EXPECT_NE((shown.empty() ? reply : shown).find(c.told), std::string::npos) << reply;
    EXPECT_EQ(reply.find(didodevo::headoffice::kNoHeadOfficeKeyText), std::string::npos) << reply;
  }
  peldll::SetProgramFolder(before);
}

}  // namespace
}  // namespace didodevo::web
