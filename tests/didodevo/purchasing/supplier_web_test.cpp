// The supplier web link against a supplier's web program on 127.0.0.1 over
// HTTPS with a certificate the test makes: the request as sent (sealed,
// percent-encoded, the credentials in the Authorization header only), the
// aged amounts of a full and of a partial reply, and a web page, an
// altered reply and a reply under another key refused.
#include "didodevo/purchasing/supplier_web.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "didodevo/purchasing/windows/purchase_order_windows.h"
#include "didodevo/purchasing/windows/supplier_pages.h"
#include "didodevo/purchasing/windows/supplier_windows.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/data/services/service.h"
#include "didodevo/purchasing/purchase_order_submit.h"
#include "didodevo/purchasing/supplier_download.h"
#include "didodevo/purchasing/windows/purchase_order_email.h"
#include "didodevo/purchasing/windows/purchase_order_items.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pelweb/peer_envelope.h"
#include "peldll/app/app_accessors.h"
#include "quillet/date_edits.h"
#include "platform/gui/progress_dialog.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/tables/secret_box.h"
#include "platform/runtime/crypt.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"
#include "platform/os/file_spec.h"
#include "tests/support/damaged_index.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/test_paths.h"

namespace didodevo::purchasing {
namespace {

namespace fs = std::filesystem;
using namespace purchasing_testing;

// Reads a file whole and byte for byte, as sealed texts hold arbitrary bytes. A file that cannot
// be opened gives an empty string, so the tests that need to know whether a request was sent ask
// for the file's existence instead.
std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a real HTTPS server in a child process and talks to it through files in site_: the test
// writes reply.bin and type.txt, the server leaves its port, and the last request is read back
// from request.bin (the body) and request.txt (path and headers). The folder holds one supplier,
// number 4, whose row points at that server.
class SupplierWeb : public ::testing::Test {
 protected:
  void SetUp() override {
    site_ = data_.folder().path() + "site/";
    fs::create_directories(site_);
    // The key lies outside the data folder, as it must.
    key_ = fs::path(data_.folder().path()).parent_path().string() + ".key";
    peldll::SetInstallationKeyPath(key_);
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout '" +
        site_ + "key.pem' -out '" + site_ + "cert.pem' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // Written before the server starts, so that a reply is there whichever request comes first.
    Reply("G072=1");
    server_ = ::fork();
    ASSERT_GE(server_, 0);
    // The child becomes the Python server. If exec fails it must leave by _exit: an ordinary exit
    // would run the parent's exit handlers in the copy, and returning would run the tests twice.
    // The parent then finds no port file and fails below.
    if (server_ == 0) {
      const std::string script = std::string(GLASS_SOURCE_DIR) + "/tests/didodevo/purchasing/supplier_sink.py";
      ::execl("/usr/bin/python3", "python3", script.c_str(), site_.c_str(), (site_ + "cert.pem").c_str(),
              (site_ + "key.pem").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The server is ready once its port file exists. The wait is at most 100 times 50 ms, five
    // seconds, and ends as soon as the file appears.
    for (int i = 0; i < 100 && !fs::exists(site_ + "port"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(site_ + "port")) << "the supplier's server started";
    const double port = std::stod(Slurp(site_ + "port"));
    SetSupplierWebCaFile(site_ + "cert.pem");
    // WEBEXE is stored with backslashes and comes out as /corvan/ in the request path. The balance
    // of 77 is a marker: no reply in these tests carries it, so a balance still at 77 shows that a
    // refused reply stored nothing.
    peldll::Supplier s;
    AddRow(s, {{"SREFNUM", 4.0},
               {"SUPPNAME", std::string("Alpha Glass")},
               {"IPADDRESS", std::string("127.0.0.1")},
               {"IPPORT", port},
               {"WEBEXE", std::string("\\corvan\\")},
               {"WEBID", std::string("buyer")},
               {"EXTREF", 123.0},
               {"BALANCE", 77.0}});
    ASSERT_TRUE(peldll::LockRow(s.table()));
    // The password holds & and =, the separators of the request body, so it would break up the
    // pairs if it were ever placed there unencoded. The row must be locked while it is set and
    // released afterwards.
    ASSERT_TRUE(s.SetWebPassword("pw&=1").ok);
    ASSERT_TRUE(peldll::Release(s.table()));
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp failed, so server_ may still be -1, and kill with
    // -1 would signal every process the user may signal. waitpid collects the ended child so that
    // it does not stay behind as a zombie.
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
    // The certificate file is a setting of the whole process; left set, it would point later tests
    // at a file of a folder that is gone.
    SetSupplierWebCaFile({});
    std::error_code ec;
    fs::remove(key_, ec);
  }
  // The next reply: sealed under the web key unless raw.
  void Reply(const std::string& text, bool seal = true, const std::string& type = "application/octet-stream") {
    // With seal false the text goes out as given, which the tests use for plain pages and for
    // texts they have sealed themselves. Both streams are temporaries and close at the end of
    // their statements, so the files are complete before a request can be made.
    std::ofstream(site_ + "reply.bin", std::ios::binary)
        << (seal ? runtime::CryptSeal(text, peldll::WebCipherKey()) : text);
    std::ofstream(site_ + "type.txt") << type;
  }
  // Builds a new lookup on each call, so that a test reads the supplier after a request and not a
  // lookup made before it. The reference of an earlier call is dead after the next one; do not
  // keep it across calls.
  SUPPLIERLOOKUP& Supplier() {
    supplier_ = std::make_unique<SUPPLIERLOOKUP>(runtime::Value(4.0));
    return *supplier_;
  }

  // Declared first and so destroyed last: the members after it, the supplier lookup among them,
  // are gone before the data folder is.
  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
  std::string site_, key_;
  pid_t server_ = -1;
  std::unique_ptr<SUPPLIERLOOKUP> supplier_;
};

TEST(SupplierWebRequest, KeysAndValuesArePercentEncoded) {
  EXPECT_EQ(SupplierParameterRequest("RUVOrderStatus", {{"G001", "77"}, {"G006", "123"}}),
            "RUVOrderStatus=Yes&G001=77&G006=123");
  // & and = in a value become %26 and %3D and the angle brackets %3C and %3E, while the slash
  // stays. Typed text can thus neither start a new pair nor close an element.
  EXPECT_EQ(SupplierParameterRequest("X", {{"G046", "a&b=c</E>"}}), "X=Yes&G046=a%26b%3Dc%3C/E%3E")
      << "a typed separator adds no pair";
  // Splitting must come before decoding: decoded first, a%26b%3Dc would fall apart at its & and
  // give a fourth pair. A key that is not there reads as an empty string.
  const WebPairs pairs = PARAMETERSPLIT("G072=5&G073=10.50&G046=a%26b%3Dc");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(WebValue(pairs, "G046"), "a&b=c");
  EXPECT_EQ(WebValue(pairs, "G999"), "");
}

TEST_F(SupplierWeb, TheStatementRequestAsSentAndTheAmountsOfItsReply) {
  // Dates in this pair format are day first: 01/12/2026 is 1 December. The five aged amounts
  // differ from one another, so a value stored in a neighbour's column is noticed.
  Reply("G072=1&G073=150.25&G074=01/12/2026&G075=1&G076=2&G077=3&G078=4&G079=5&G080=15");
  const SupplierWebReply r = RequestSupplierStatement(Supplier(), runtime::Date::FromYmd(2026, 12, 28));
  ASSERT_TRUE(r.ok) << r.error;
  const runtime::CryptOpened sent = runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey());
  ASSERT_TRUE(sent.ok);
  EXPECT_EQ(sent.text, "RUVStatementRequest=Yes&G006=123&G045=28/12/2026");
  const std::string request = Slurp(site_ + "request.txt");
  // The first line of request.txt is the path asked for. Statements go to a different program from
  // the element records, which go to CorvanCGI.exe.
  EXPECT_EQ(request.substr(0, request.find('\n')), "/corvan/Tremwick.exe");
  // HTTP Basic authentication sends user and password joined by a colon in base64, so WEBID and
  // the stored password must both have reached the header.
  EXPECT_NE(request.find("Authorization: Basic YnV5ZXI6cHcmPTE="), std::string::npos) << request;
  EXPECT_EQ(Slurp(site_ + "request.bin").find("pw&=1"), std::string::npos) << "no password in the body";
  SUPPLIERLOOKUP& s = Supplier();
  EXPECT_EQ(Num(s, "LASTPAY"), 150.25);
  EXPECT_EQ(DateOf(s, "LPAYDATE"), runtime::Date::FromYmd(2026, 12, 1));
  EXPECT_EQ(Num(s, "DAYS90"), 1);
  EXPECT_EQ(Num(s, "CURRENT"), 4);
  EXPECT_EQ(Num(s, "BALANCE"), 15);
  // The balance is dated by the day of the reply, not by the statement date that was asked for.
  EXPECT_EQ(DateOf(s, "ATBDATE"), runtime::Date::Today());
  // A reply without a key leaves that amount as it is.
  Reply("G072=1&G073=9");
  ASSERT_TRUE(RequestSupplierStatement(Supplier(), runtime::Date::Today()).ok);
  EXPECT_EQ(Num(Supplier(), "LASTPAY"), 9);
  EXPECT_EQ(Num(Supplier(), "BALANCE"), 15);
}

TEST_F(SupplierWeb, APageAnAlteredReplyAndAForeignOneAreRefused) {
  // The two sealing failures share one message: plain text where a sealed reply is due, and a text
  // sealed under a different key. The latter is sealed here, so seal is false to keep Reply from
  // sealing it a second time. A text/html page is told in its own words instead.
  const struct {
    const char* what;
    std::string body;
    bool seal;
    std::string type;
    std::string error;
  } cases[] = {
      {"an error page", "<!DOCTYPE html><p>Server Error</p>", false, "text/html", "<!DOCTYPE html><p>Server Error</p>"},
      {"not sealed", "G072=1&G080=999", false, "application/octet-stream", kUnsealedReplyText},
      {"sealed under another key", runtime::CryptSeal("G072=1&G080=999", "another key"), false,
       "application/octet-stream", kUnsealedReplyText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reply(c.body, c.seal, c.type);
    const SupplierWebReply r = RequestSupplierStatement(Supplier(), runtime::Date::Today());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(Num(Supplier(), "BALANCE"), 77) << "nothing of it kept";
  }
  // An altered sealed reply.
  std::string sealed = runtime::CryptSeal("G072=1&G080=999", peldll::WebCipherKey());
  // One flipped bit near the end is enough to make the whole reply unreadable; CryptOpen must
  // notice it rather than return an altered text. It is sent with seal false, since sealing it
  // again would wrap the damage in a sound envelope.
  sealed[sealed.size() - 3] ^= 1;
  Reply(sealed, false);
  EXPECT_EQ(RequestSupplierStatement(Supplier(), runtime::Date::Today()).error, kUnsealedReplyText);
  EXPECT_EQ(Num(Supplier(), "BALANCE"), 77);
}

TEST_F(SupplierWeb, TheListTellsTheStatementOnlyWhenTheReplySaysSo) {
  // G072 decides what is told: 1 announces the e-mail, -2 names the supplier whose account is
  // closed, and a reply without it tells nothing even though it carries an amount.
  const struct {
    const char* reply;
    const char* told;
  } cases[] = {
      {"G072=1", "Your Statement Will Be Emailed - You Should Receive It Within a Few Seconds"},
      {"G072=-2", "Your account is closed, please call Alpha Glass on "},
      {"G080=3", ""},
  };
  SUPPLIERLIST list(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Reply(c.reply);
    sink_.boxes.clear();
    list.suppliers().goTop();
    list.StatementRequest(runtime::Date::Today());
    // No box at all counts as an empty text here, which also keeps the test from indexing an empty
    // list.
    EXPECT_EQ(sink_.boxes.empty() ? std::string() : sink_.boxes[0].text, c.told);
  }
}

TEST_F(SupplierWeb, TheConnectionTestFromTheWebAccessPage) {
  Reply("<GHeader><E>G046=Connection Successful!</E></GHeader>\r\n");
  SUPPLIERLIST list(nullptr);
  list.suppliers().goTop();
  SUPPLIERDETAILS* w = list.SHOWDETAILS(kSupplierWebPage, false);
  // qobject_cast gives null when the page is not the web access form, so the assertion below
  // catches a wrong page before it is used.
  auto* page = qobject_cast<SUPPLIERWEBFORM*>(w->pageOfId(kSupplierWebPage));
  ASSERT_NE(page, nullptr);
  page->TESTBUTTON();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Connection Successful!");
  const runtime::CryptOpened sent = runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey());
  ASSERT_TRUE(sent.ok);
  // The test text travels in G046 of the request, and the box shows the G046 of the reply, so the
  // message proves a sealed round trip in both directions.
  EXPECT_EQ(sent.text, "<GAct><E>G000=0</E></GAct>\r\n<GHeader><E>G046=Connection Successful!</E></GHeader>\r\n");
  const std::string request = Slurp(site_ + "request.txt");
  EXPECT_EQ(request.substr(0, request.find('\n')), "/corvan/CorvanCGI.exe");
  // A server's error page is told as it came.
  Reply("<!DOCTYPE html><title>404</title>", false, "text/html");
  page->TESTBUTTON();
  EXPECT_EQ(sink_.boxes.back().text, "<!DOCTYPE html><title>404</title>");
  w->close();
}

TEST_F(SupplierWeb, AnOrdersStatusKeepsWhatTheReplyLacks) {
  const runtime::Date despatched = runtime::Date::FromYmd(2026, 11, 20);
  data_.AddOrder({{"PREFNUM", 60.0}, {"SREFNUM", 4.0}, {"EXTORDER", 555.0}, {"EXTDESP", runtime::Value(despatched)}});
  // The element format writes dates as year, month, day without separators: 20261201 is 1 December
  // 2026. There is no despatch date in this reply, which is what the later check on EXTDESP relies
  // on.
  Reply("<GHeader><E>G001=555</E><E>G002=20261201</E><E>G072=In Production</E></GHeader>\r\n");
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoDetailsPage);
  ASSERT_NE(po, nullptr);
  po->INTERNETORDERSTATUSBUTTON();
  const runtime::CryptOpened sent = runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey());
  ASSERT_TRUE(sent.ok);
  // G000 tells the server what is wanted, here 2 for the status, and stands both in GAct and in
  // the header. G006 is the account from EXTREF and G001 the supplier's own number of the order
  // from EXTORDER, not our 60.
  EXPECT_EQ(sent.text,
            "<GAct><E>G000=2</E></GAct>\r\n<GHeader><E>G000=2</E><E>G006=123</E><E>G001=555</E></GHeader>\r\n");
  EXPECT_EQ(po->Edit("MSTATUS")->text(), "In Production");
  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(60.0)));
  EXPECT_EQ(DateOf(order, "EXTREC"), runtime::Date::FromYmd(2026, 12, 1));
  EXPECT_EQ(DateOf(order, "EXTDESP"), despatched) << "a key the reply lacks leaves the date";
  // The invoice asked for: the reply shown as it is.
  Reply("Your Invoice Will Be Emailed");
  po->REQUESTINVOICEBUTTON();
  EXPECT_EQ(sink_.boxes.back().text, "Your Invoice Will Be Emailed");
  const runtime::CryptOpened invoice = runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey());
  EXPECT_EQ(invoice.text,
            "<GAct><E>G000=6</E></GAct>\r\n<GHeader><E>G000=6</E><E>G006=123</E><E>G001=555</E></GHeader>\r\n");
  // A reply without the order number stores nothing and is told.
  Reply("Account On Hold", true, "application/octet-stream");
  sink_.boxes.clear();
  po->INTERNETORDERSTATUSBUTTON();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Account On Hold");
  ASSERT_TRUE(order.seek(runtime::Value(60.0)));
  EXPECT_EQ(DateOf(order, "EXTREC"), runtime::Date::FromYmd(2026, 12, 1));
  po->close();
}

// An order of two items, the first with two services and the second with
// none and an unknown stock item.
class SupplierSubmit : public SupplierWeb {
 protected:
  void SetUp() override {
    SupplierWeb::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so without this line the
    // rest would run with no server and no supplier. The same guard stands in each fixture built
    // on SupplierWeb.
    if (HasFatalFailure()) return;
    data_.folder().Create(SERVICE::Description());
    // The record sends services by their CORVANREF, so 3 and 4 on the order lines become 90 and
    // 91. The stock row does the same for product 7, which goes out as 41.
    SERVICE services;
    AddRow(services, {{"SERVICEREF", 3.0}, {"CORVANREF", 90.0}});
    AddRow(services, {{"SERVICEREF", 4.0}, {"CORVANREF", 91.0}});
    data_.AddStock({{"PRODUCTREF", 7.0}, {"CORVANREF", 41.0}});
    data_.AddOrder({{"PREFNUM", 61.0},
                    {"SREFNUM", 4.0},
                    {"ETA", runtime::Value(runtime::Date::FromYmd(2027, 1, 15))},
                    {"DELIVER1", std::string("1 Dock Rd")},
                    {"INSTRUC", std::string("Call first </E>")}});
    data_.AddItem({{"PREFNUM", 61.0},
                   {"SREFNUM", 4.0},
                   {"PRODUCTREF", 7.0},
                   {"LENGTH", 1200.0},
                   {"WIDTH", 800.0},
                   {"QUANT", 2.0},
                   {"MARKGLASS", std::string("A1")},
                   {"PRODTYPE", 1.0},
                   {"ITEMFLAG", true},
                   {"DELREF", 901.0},
                   {"UCOST", 12.5},
                   {"ITOTAL", 25.0}});
    // Product 99 has no stock row, so its number goes out as 0 while the item itself is still
    // sent. Columns left out here show how blanks are written: 0 for numbers, nothing for texts,
    // FALSE for flags.
    data_.AddItem({{"PREFNUM", 61.0},
                   {"SREFNUM", 4.0},
                   {"PRODUCTREF", 99.0},
                   {"LENGTH", 500.0},
                   {"WIDTH", 400.0},
                   {"QUANT", 1.0},
                   {"DELREF", 902.0}});
    DELSERVPO lines;
    // Added with the second service first, on purpose: the record must follow STATSEQ and put
    // service 90 before 91, not follow the order in which the rows were written.
    AddRow(lines, {{"DELREF", 901.0},
                   {"STATSEQ", 2.0},
                   {"SERVICEREF", 4.0},
                   {"UNITS", 2.0},
                   {"COMMENTS", std::string("Second")},
                   {"COST", 8.0}});
    AddRow(lines, {{"DELREF", 901.0},
                   {"STATSEQ", 1.0},
                   {"SERVICEREF", 3.0},
                   {"UNITS", 1.5},
                   {"EDGES", 4.0},
                   {"OWIDTH", 800.0},
                   {"OLENGTH", 1200.0},
                   {"COMMENTS", std::string("Polish")}});
  }
  PURCHASEORDERDETAILS* Open() {
    // The list is kept in the fixture so that it outlives this function along with the window it
    // opened. A further call replaces it, so close the earlier window first and do not use its
    // pointer again.
    list_ = std::make_unique<PURCHASEORDERLIST>(nullptr);
    return list_->DISPLAYTAB(false, kPoDetailsPage);
  }
  std::unique_ptr<PURCHASEORDERLIST> list_;
};

// The whole record as it must be sent: the action, the header, then each item directly followed by
// its own services, which is how the receiver can tell whose they are. Units have four decimals,
// 1.5 giving 1.5000. The user in G047 is a placeholder that the tests replace with the current
// user before comparing.
const char* const kTwoItemOrder =
    "<GAct><E>G000=1</E></GAct>\r\n"
    "<GHeader><E>G000=1</E><E>G006=123</E><E>G045=15/01/2027</E><E>G046=P.O. 61</E><E>G047=Ann</E>"
    "<E>G050=1 Dock Rd</E><E>G051=</E><E>G052=</E><E>G055=Call first %3C/E%3E</E></GHeader>\r\n"
    "<GItem><E>G007=41</E><E>G011=1200</E><E>G012=800</E><E>G048=2</E><E>G049=A1</E><E>G020=1</E>"
    "<E>G087=TRUE</E><E>G088=FALSE</E></GItem>\r\n"
    "<GService><E>G082=90</E><E>G056=1.5000</E><E>G057=4</E><E>G059=800</E><E>G058=1200</E>"
    "<E>G060=Polish</E><E>G061=</E></GService>\r\n"
    "<GService><E>G082=91</E><E>G056=2.0000</E><E>G057=0</E><E>G059=0</E><E>G058=0</E>"
    "<E>G060=Second</E><E>G061=</E></GService>\r\n"
    "<GItem><E>G007=0</E><E>G011=500</E><E>G012=400</E><E>G048=1</E><E>G049=</E><E>G020=0</E>"
    "<E>G087=FALSE</E><E>G088=FALSE</E></GItem>\r\n";

TEST_F(SupplierSubmit, TheTwoItemOrderAsSentAndTheSupplierNumberKept) {
  Reply("<GHeader><E>G001=777</E><E>G002=20270102</E><E>G072=Received</E></GHeader>\r\n");
  PURCHASEORDERDETAILS* po = Open();
  ASSERT_NE(po, nullptr);
  // The sink answers the confirmation with no at first. SetUp makes no request, so the mere
  // existence of request.bin would show that one was sent unconfirmed.
  sink_.answer = false;
  po->SUBMITINTERNETBUTTON();
  EXPECT_FALSE(fs::exists(site_ + "request.bin")) << "nothing sent unconfirmed";
  sink_.answer = true;
  po->SUBMITINTERNETBUTTON();
  ASSERT_FALSE(sink_.questions.empty());
  EXPECT_EQ(sink_.questions.back().text, "Confirm Submit Internet Order");
  const runtime::CryptOpened sent = runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey());
  ASSERT_TRUE(sent.ok);
  std::string expected = kTwoItemOrder;
  const std::string user = peldll::SysUser();
  // Eight is the length of the placeholder pair, key included. The record carries whoever runs the
  // tests, so the expected text has to be built here.
  expected.replace(expected.find("G047=Ann"), 8, "G047=" + user);
  EXPECT_EQ(sent.text, expected);
  const std::string request = Slurp(site_ + "request.txt");
  EXPECT_EQ(request.substr(0, request.find('\n')), "/corvan/CorvanCGI.exe");
  EXPECT_EQ(po->Edit("MSTATUS")->text(), "Received");
  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(61.0)));
  // The number in G001 becomes EXTORDER. It marks the order as submitted, and the next press of
  // the button depends on that.
  EXPECT_EQ(Num(order, "EXTORDER"), 777);
  EXPECT_EQ(DateOf(order, "EXTREC"), runtime::Date::FromYmd(2027, 1, 2));
  EXPECT_EQ(DateOf(order, "EXTSUBMIT"), runtime::Date::Today());
  // Submitted once: the button asks the status instead of sending it again.
  Reply("<GHeader><E>G001=777</E><E>G072=In Production</E></GHeader>\r\n");
  po->SUBMITINTERNETBUTTON();
  EXPECT_EQ(sink_.boxes.back().text, "Purchase Order Already Submitted - Check Status");
  // The action line is 28 characters long with its line end. Action 2 in it shows that the second
  // press sent a status request and not the order with action 1.
  EXPECT_EQ(runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey()).text.substr(0, 28),
            "<GAct><E>G000=2</E></GAct>\r\n");
  EXPECT_EQ(po->Edit("MSTATUS")->text(), "In Production");
  po->close();
}

TEST_F(SupplierSubmit, CostPricesGoOnlyToASupplierThatTakesThem) {
  peldll::Supplier s;
  ASSERT_TRUE(peldll::LockRow(s.table()));
  // The flag is set before Supplier() is called below, since the record is built from that lookup.
  ASSERT_TRUE(s.fieldPut("USEOPC", runtime::Value(true)));
  ASSERT_TRUE(peldll::Release(s.table()));
  const std::string record = PurchaseOrderRecord(61, Supplier(), "Ann");
  // With USEOPC set, the item goes on after G088 with its unit cost of 12.50 and its total of
  // 25.00, and the service after G061 with its cost of 8.00. Without the flag both end there, as
  // the expected two-item record shows.
  EXPECT_NE(record.find("<E>G088=FALSE</E><E>G086=12.50</E><E>G083=0.00</E><E>G084=25.00</E><E>G085=0.00</E></GItem>"),
            std::string::npos)
      << record;
  EXPECT_NE(record.find("<E>G061=</E><E>G055=0.00</E><E>G085=8.00</E></GService>"), std::string::npos) << record;
}

TEST_F(SupplierSubmit, WhatStopsASubmission) {
  const struct {
    const char* what;
    const char* column;
    runtime::Value value;
    const char* told;
  } cases[] = {
      {"no port", "IPPORT", runtime::Value(0.0), "Supplier Internet Credentials Imcomplete - Cannot Submit"},
      {"no account", "EXTREF", runtime::Value(0.0), "Supplier Internet Credentials Imcomplete - Cannot Submit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    peldll::Supplier s;
    ASSERT_TRUE(peldll::LockRow(s.table()));
    // The old value is put back at the end of the round. Otherwise the second case would meet the
    // missing port as well and pass without testing the account.
    const runtime::Value was = s.fieldGet(c.column);
    ASSERT_TRUE(s.fieldPut(c.column, c.value));
    ASSERT_TRUE(peldll::Release(s.table()));
    PURCHASEORDERDETAILS* po = Open();
    sink_.boxes.clear();
    po->SUBMITINTERNETBUTTON();
    ASSERT_FALSE(sink_.boxes.empty());
    EXPECT_EQ(sink_.boxes.back().text, c.told);
    EXPECT_FALSE(fs::exists(site_ + "request.bin"));
    po->close();
    ASSERT_TRUE(peldll::LockRow(s.table()));
    ASSERT_TRUE(s.fieldPut(c.column, was));
    ASSERT_TRUE(peldll::Release(s.table()));
  }
  // An order without items.
  data_.AddOrder({{"PREFNUM", 62.0}, {"SREFNUM", 4.0}});
  // An order without items gives an empty record rather than a header alone, so a caller can see
  // that there is nothing to send.
  EXPECT_EQ(PurchaseOrderRecord(62, Supplier(), "Ann"), "");
}

TEST_F(SupplierSubmit, TheExchangeFileIsSealedToldWhenUnwritableAndGoneAfterSending) {
  const std::string temp = data_.folder().path() + "temp/";
  fs::create_directories(temp);
  // The file is named after the order number, 61.csi, and without a key of its own it is sealed
  // under the installation's web key.
  const ExchangeFile file = WriteExchangeFile(61, "record", temp);
  ASSERT_TRUE(file.ok) << file.error;
  EXPECT_EQ(file.file, temp + "61.csi");
  EXPECT_EQ(runtime::CryptOpen(Slurp(file.file), peldll::WebCipherKey()).text, "record");
  // A folder that cannot take it: told, nothing left behind.
  const ExchangeFile refused = WriteExchangeFile(61, "record", temp + "missing/");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "Unable To Write File " + temp + "missing/61.csi");
  EXPECT_FALSE(fs::exists(temp + "missing/61.csi"));
  // Sent: a line on the order's notes, no client history, the file gone.
  ASSERT_TRUE(PurchaseOrderEmailed(61, true, "Purchase Order 61", file.file));
  EXPECT_FALSE(fs::exists(file.file));
  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(61.0)));
  EXPECT_EQ(order.fieldGet("NOTES").text(),
            runtime::DTOC(runtime::Date::Today()) + " Email Success - Purchase Order 61");
  // The second entry is added after the first on a new line, so NOTES keeps the history of sending
  // in order. An empty file name means that there is nothing to remove.
  ASSERT_TRUE(PurchaseOrderEmailed(61, false, "Purchase Order 61", {}));
  ASSERT_TRUE(order.seek(runtime::Value(61.0)));
  EXPECT_EQ(order.fieldGet("NOTES").text(),
            runtime::DTOC(runtime::Date::Today()) + " Email Success - Purchase Order 61\r\n" +
                runtime::DTOC(runtime::Date::Today()) + " Failed To Email - Purchase Order 61");
}

// A supplier whose own key we hold gets the exchange file sealed under that
// key, not the installation's.
TEST_F(SupplierSubmit, TheExchangeFileIsSealedUnderTheSuppliersOwnKey) {
  const std::string temp = data_.folder().path() + "temp/";
  fs::create_directories(temp);
  // ExchangeFileKey falls back to the installation's key for a supplier without an entry: for
  // number 4 before the settings are made, and for number 5 after them too.
  EXPECT_EQ(ExchangeFileKey(4), peldll::WebCipherKey()) << "no key of its own";
  pelweb::PeerSettings peers;
  peers.suppliers.push_back({4, "buyer-123", "a supplier key of its own"});
  pelweb::SetPeerSettings(peers);
  EXPECT_EQ(ExchangeFileKey(4), "a supplier key of its own");
  EXPECT_EQ(ExchangeFileKey(5), peldll::WebCipherKey());
  const ExchangeFile file = WriteExchangeFile(61, "record", temp, ExchangeFileKey(4));
  // The peer settings belong to the whole process. They are cleared before the assertion because a
  // failed one leaves the test at once and the key would stay for the tests after it.
  pelweb::SetPeerSettings({});
  ASSERT_TRUE(file.ok) << file.error;
  EXPECT_EQ(runtime::CryptOpen(Slurp(file.file), "a supplier key of its own").text, "record");
  // The counterpart of the check above: a file that the installation's key could open would not
  // have been sealed under the supplier's.
  EXPECT_FALSE(runtime::CryptOpen(Slurp(file.file), peldll::WebCipherKey()).ok);
}

TEST_F(SupplierSubmit, TheEmailCarriesTheFileToTheSupplierAndClosingUnsentRemovesIt) {
  const std::string temp = data_.folder().path() + "temp/";
  fs::create_directories(temp);
  // The window takes no folder as an argument, so its exchange file is directed to the test's own
  // through the temporary path of the program.
  pel3dll::SetTempPath(temp);
  PURCHASEORDERDETAILS* po = Open();
  ASSERT_NE(po, nullptr);
  sink_.boxes.clear();
  // The address is checked before the file is written: without one there is no mail window, and no
  // exchange file is left lying about.
  EXPECT_EQ(po->SUBMITEMAILBUTTON(), nullptr);
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Cannot Send - No Email Address");
  EXPECT_FALSE(fs::exists(temp + "61.csi"));
  peldll::Supplier s;
  ASSERT_TRUE(peldll::LockRow(s.table()));
  ASSERT_TRUE(s.fieldPut("EMAIL", runtime::Value(std::string("orders@alpha.example"))));
  ASSERT_TRUE(peldll::Release(s.table()));
  po->close();
  po = Open();
  // Null if the button returned nothing or another kind of window. The file has to exist from here
  // until the window goes, as it is the mail's attachment.
  auto* mail = qobject_cast<EMAILSENDPURCHASEORDER*>(po->SUBMITEMAILBUTTON());
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->aAttachments, std::vector<std::string>{temp + "61.csi"});
  EXPECT_EQ(mail->aDestinations, std::vector<std::string>{"orders@alpha.example"});
  EXPECT_EQ(mail->mSubject(), "Purchase Order 61");
  EXPECT_TRUE(mail->aHistoryTargets.empty()) << "no client history under an order number";
  const runtime::CryptOpened file = runtime::CryptOpen(Slurp(temp + "61.csi"), peldll::WebCipherKey());
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.text.substr(0, 28), "<GAct><E>G000=1</E></GAct>\r\n");
  // Destroying the window without having sent the mail must remove the file it carried.
  delete mail;
  EXPECT_FALSE(fs::exists(temp + "61.csi"));
  po->close();
}

// A purchase order read beside a table it could not read goes short: the
// items without their services, the stock codes as 0. Neither way of
// submitting it writes or sends anything then: the user is told which
// table; once it reads again, the order goes once, whole.
TEST_F(SupplierSubmit, NothingGoesToTheSupplierBesideATableItCouldNotRead) {
  const std::string temp = data_.folder().path() + "temp/";
  fs::create_directories(temp);
  pel3dll::SetTempPath(temp);
  {
    peldll::Supplier s;
    ASSERT_TRUE(peldll::LockRow(s.table()));
    ASSERT_TRUE(s.fieldPut("EMAIL", runtime::Value(std::string("orders@alpha.example"))));
    ASSERT_TRUE(peldll::Release(s.table()));
  }
  // A complete, good reply is waiting in every round. If a request did slip through, the order
  // would take 777 as its EXTORDER, which the check after the loop would show.
  Reply("<GHeader><E>G001=777</E><E>G002=20270102</E><E>G072=Received</E></GHeader>\r\n");
  sink_.answer = true;
  const std::string services = data_.folder().path() + DELSERVPO::Description().Spec().file;
  const std::string stock = data_.folder().path() + STOCK::Description().Spec().file;
  const std::string cdx = os::FindFileNoCase(fs::path(services).replace_extension(".cdx").string());
  ASSERT_FALSE(cdx.empty());
  // One way to make a table unreadable: either held names a file to hold, or damage says how the
  // DELSERV tag is spoilt. table is the name that the refusal must contain.
  struct Case {
    std::string what, table;
    std::string held;                                // the file another workstation holds
    std::optional<glass_testing::TagDamage> damage;  // else DELSERVP's tag so
  };
  std::vector<Case> cases = {{"services held", "DELSERVP", services, {}}, {"stock held", "STOCK", stock, {}}};
  for (const auto d : {glass_testing::TagDamage::kRootPastTheEnd, glass_testing::TagDamage::kKeysOutOfOrder,
                       glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeyCountLowered})
    cases.push_back({std::string("services' tag: ") + glass_testing::TagDamageName(d), "DELSERVP", "", d});
  for (const Case& c : cases) {
    // Six ways of spoiling a table, two held and four damaged, times two ways of submitting make
    // twelve rounds. Each starts from a sound index, so the copy is taken anew and put back at the
    // end.
    for (const bool byMail : {true, false}) {
      SCOPED_TRACE(c.what + (byMail ? ", by e-mail" : ", over the internet"));
      const std::string sound = Slurp(cdx);
      if (c.damage) {
        // The 2 is the number of records in the table, the two service lines of SetUp.
        ASSERT_TRUE(glass_testing::DamageTag(cdx, "DELSERV", *c.damage, 2));
      }
      PURCHASEORDERDETAILS* po = nullptr;
      {
        // Empty unless the case holds a file. It stands before Open() so that the window already
        // loads beside the held table, and inside the braces so that the hold ends before the next
        // round.
        std::optional<glass_testing::HeldElsewhere> other;
        if (!c.held.empty()) {
          other.emplace(c.held);
          ASSERT_TRUE(other->held());
        }
        po = Open();
        ASSERT_NE(po, nullptr);
        sink_.boxes.clear();
        const xbase::CommandStart command;
        if (byMail) {
          EXPECT_EQ(po->SUBMITEMAILBUTTON(), nullptr);
        } else {
          po->SUBMITINTERNETBUTTON();
        }
      }
      po->close();
      // The window and its list go before the index bytes are written back, so neither is still
      // around when the file changes under it.
      list_.reset();
      if (c.damage) std::ofstream(cdx, std::ios::binary | std::ios::trunc) << sound;
      EXPECT_FALSE(fs::exists(temp + "61.csi")) << "no exchange file";
      EXPECT_FALSE(fs::exists(site_ + "request.bin")) << "nothing sent";
      ASSERT_FALSE(sink_.boxes.empty());
      EXPECT_NE(sink_.boxes.back().text.find("File : " + c.table), std::string::npos) << sink_.boxes.back().text;
    }
  }
  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(61.0)));
  EXPECT_EQ(Num(order, "EXTORDER"), 0) << "never submitted";
  // Read whole again: each way gives the whole order, the internet once.
  std::string whole = kTwoItemOrder;
  whole.replace(whole.find("G047=Ann"), 8, "G047=" + peldll::SysUser());
  PURCHASEORDERDETAILS* po = Open();
  auto* mail = qobject_cast<EMAILSENDPURCHASEORDER*>(po->SUBMITEMAILBUTTON());
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(runtime::CryptOpen(Slurp(temp + "61.csi"), peldll::WebCipherKey()).text, whole);
  delete mail;
  po->SUBMITINTERNETBUTTON();
  EXPECT_EQ(runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey()).text, whole);
  ASSERT_TRUE(order.seek(runtime::Value(61.0)));
  EXPECT_EQ(Num(order, "EXTORDER"), 777);
  sink_.boxes.clear();
  po->SUBMITINTERNETBUTTON();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Purchase Order Already Submitted - Check Status");
  po->close();
}

// A supplier's host that takes the connection and never answers.
class SilentSupplier : public SupplierWeb {
 protected:
  void SetUp() override {
    SupplierWeb::SetUp();
    if (HasFatalFailure()) return;
    // The socket listens but nobody calls accept. The kernel still completes the connection from
    // the backlog, so the client gets through and then waits in vain for the TLS handshake, unlike
    // a closed port, which would be refused at once.
    silent_ = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent_, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address lets the kernel choose a free one. getsockname then tells
    // which, in network byte order, so ntohs is needed before it goes into the supplier's row.
    ASSERT_EQ(::bind(silent_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(silent_, 4), 0);
    socklen_t len = sizeof at;
    ASSERT_EQ(::getsockname(silent_, reinterpret_cast<sockaddr*>(&at), &len), 0);
    peldll::Supplier s;
    ASSERT_TRUE(peldll::LockRow(s.table()));
    ASSERT_TRUE(s.fieldPut("IPPORT", runtime::Value(static_cast<double>(ntohs(at.sin_port)))));
    ASSERT_TRUE(peldll::Release(s.table()));
  }
  void TearDown() override {
    // Still -1 if the base SetUp failed before the socket was made. The base TearDown has to be
    // called from here, or the server process and the key file would stay behind.
    if (silent_ >= 0) ::close(silent_);
    SupplierWeb::TearDown();
  }
  int silent_ = -1;
};

TEST_F(SilentSupplier, ARequestEndsByItsTimeLimit) {
  // The limit is passed in explicitly so that the test stays short. Nothing will ever arrive from
  // the host, so the call can end only by that limit.
  const SupplierWebReply r = SUPPLIERWEBREQUEST(Supplier(), "RUVOrderStatus=Yes&G001=5", 300);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

TEST_F(SilentSupplier, TheWindowWaitsBehindAProgressBarThatCanBeStopped) {
  data_.AddOrder({{"PREFNUM", 60.0}, {"SREFNUM", 4.0}, {"EXTORDER", 555.0}});
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoDetailsPage);
  ASSERT_NE(po, nullptr);
  bool shown = false, stopped = false;
  // The user presses Abort while the window's events still run.
  std::function<void()> press = [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<gui::ProgressDialog*>(w);
      if (!progress || !progress->isVisible()) continue;
      shown = true;
      stopped = true;
      progress->abortButton()->click();
      return;
    }
    QTimer::singleShot(20, press);
  };
  // The press is set up beforehand because the button does not return until the request has ended.
  // The timer can fire in the meantime only if the waiting window still processes events, which is
  // the point of the test.
  QTimer::singleShot(100, press);
  sink_.boxes.clear();
  po->INTERNETORDERSTATUSBUTTON();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(stopped);
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Request Cancelled");
  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(60.0)));
  EXPECT_EQ(Num(order, "EXTORDER"), 555) << "nothing stored";
  po->close();
}

// A reply pair carrying one product, its value encoded as the engine sends it.
std::string Product(const std::string& key, const std::string& value) {
  // SupplierParameterRequest does the encoding, and its leading X=Yes is cut off at the first &,
  // which is sure to be the separator as those in the value are encoded. Product("P1", "G007=41")
  // gives &P1=G007%3D41, ready to be appended.
  const std::string r = SupplierParameterRequest("X", {{key, value}});
  return "&" + r.substr(r.find('&') + 1);
}

// A supplier whose download meets data we already hold: product 41 is our 7, with one size and one
// component, and service 91 is our 5. Good() changes these and adds product 42, so a merge has
// something to update and something to create.
class SupplierDownload : public SupplierWeb {
 protected:
  void SetUp() override {
    SupplierWeb::SetUp();
    if (HasFatalFailure()) return;
    data_.AddStock({{"PRODUCTREF", 7.0}, {"CORVANREF", 41.0}, {"PRODUCT", std::string("Clear 4mm")}});
    data_.AddSize({{"PRODUCTREF", 7.0},
                   {"ITEMCODE", 300.0},
                   {"HEIGHT", 2440.0},
                   {"WIDTH", 1830.0},
                   {"QUANTITY", 12.0},
                   {"MINQTY", 2.0}});
    CONSTRUC parts;
    AddRow(parts, {{"PRODUCTREF", 7.0}, {"DELREF", 1.0}, {"P2REF", 9.0}});
    // The service table has to be created in this folder before SERVICE can open it.
    data_.folder().Create(SERVICE::Description());
    SERVICE services;
    AddRow(services, {{"SERVICEREF", 5.0}, {"CORVANREF", 91.0}, {"TYPE", std::string("Polish")}});
  }
  // The answer to the services request that follows the stock.
  void Next(const std::string& text) {
    // The download makes two requests, stock and then services. The second answer has a file of
    // its own, so both can be laid out before the button is pressed.
    std::ofstream(site_ + "reply2.bin", std::ios::binary) << runtime::CryptSeal(text, peldll::WebCipherKey());
  }
  std::string Good() const {
    // The separators nest: ~ parts the fields of a product, ` the entries of its size list G019
    // and component list G063, and ^ the fields of one entry. Product 41 has one known size and a
    // new one, and itself as its component; 42 is new with one size.
    return "G072=1" +
           Product("P1",
                   "G007=41~G015=Other Name~G008=10.50~G019=G011=2440^G012=1830^G013=99^G014=5`"
                   "G011=3210^G012=2250^G013=7^G014=1~G063=G007=41^G013=2") +
           Product("P2", "G007=42~G015=Grey 6mm~G016=6~G020=1~G008=20~G019=G011=1000^G012=800^G013=3^G014=0");
  }
  double Theirs(double itemcode, const char* column) {
    // The SUPPITEM key is the supplier number and the item code, each padded to six characters, so
    // a search with other widths finds nothing. A missing row gives -1, which differs from a
    // stored quantity of 0.
    SUPPSTOCK t;
    if (!t.setOrder("SUPPITEM") || !t.seek(runtime::Value(runtime::Str(4, 6) + runtime::Str(itemcode, 6)))) return -1;
    return Num(t, column);
  }
  // The P2REF of each of product's components, in their order.
  std::vector<double> PartsOf(double product) {
    CONSTRUC parts;
    std::vector<double> out;
    if (!parts.setOrder("CONSTRUC") || !parts.seek(runtime::Value(product))) return out;
    // The seek lands on the product's first component and the tag keeps the others next to it, so
    // the walk ends at the first row of another product. eof() is tested first, as there is no row
    // to read beyond the end.
    for (; !parts.eof() && Num(parts, "PRODUCTREF") == product; (void)parts.skip(1)) out.push_back(Num(parts, "P2REF"));
    return out;
  }
  // Counts a product's components. p2ref receives the last one walked and is left untouched when
  // there are none, so its value means something only beside a count of one.
  int Components(double product, double* p2ref = nullptr) {
    CONSTRUC parts;
    int n = 0;
    if (!parts.setOrder("CONSTRUC") || !parts.seek(runtime::Value(product))) return 0;
    for (; !parts.eof() && Num(parts, "PRODUCTREF") == product; (void)parts.skip(1), ++n)
      if (p2ref) *p2ref = Num(parts, "P2REF");
    return n;
  }
};

TEST_F(SupplierDownload, ADownloadIsShownWithItsCountsAndMergedOnlyWhenConfirmed) {
  Reply(Good());
  SUPPLIERLIST list(nullptr);
  list.suppliers().goTop();
  sink_.answers = {false};
  Next("G072=1");
  list.WEBDOWNLOADSTOCK();
  ASSERT_EQ(sink_.questions.size(), 1u);
  // New sizes are 3210 x 2250 of product 41 and 1000 x 800 of product 42; the known 2440 x 1830 is
  // the one updated. Component 9 would go and the supplier's 41 come, hence one removed and one
  // added.
  EXPECT_EQ(sink_.questions[0].text,
            "New Products: 1\nProducts Updated: 1\nNew Sizes: 2\nSizes Updated: 1\nComponents Removed: 1\n"
            "Components Added: 1\n\nConfirm Merge Downloaded Stock?");
  STOCK stock;
  ASSERT_TRUE(stock.setOrder("CORVANREF"));
  EXPECT_FALSE(stock.seek(runtime::Value(42.0))) << "nothing merged unconfirmed";
  EXPECT_EQ(Theirs(300, "QUANTITY"), -1);
  // Confirmed, the components kept.
  sink_.questions.clear();
  // One answer per question, in the order they are asked: merge the stock, keep the old
  // components, merge the services.
  sink_.answers = {true, false, true};
  Reply(Good());
  Next("G072=1" + Product("S1", "G007=90~G015=Bevel~G010=2~G024=1.50~G032=t~G027=3") +
       Product("S2", "G007=91~G015=Other~G033=2.25"));
  list.WEBDOWNLOADSTOCK();
  ASSERT_EQ(sink_.questions.size(), 3u);
  EXPECT_EQ(sink_.questions[1].text, "Replace The Components Of The Downloaded Products (1 Removed)?");
  EXPECT_EQ(sink_.questions[2].text, "New Services: 1\nServices Updated: 1\n\nConfirm Merge Downloaded Services?");
  SERVICE services;
  ASSERT_TRUE(services.setOrder("CORVANREF") && services.seek(runtime::Value(90.0)));
  EXPECT_EQ(runtime::AllTrim(services.fieldGet("TYPE").text()), "Bevel");
  EXPECT_EQ(Num(services, "SUPANN1"), 1.5);
  EXPECT_EQ(Num(services, "ALLOWS1"), 3);
  EXPECT_TRUE(services.fieldGet("SERVALOW").logic());
  EXPECT_GT(Num(services, "SERVICEREF"), 0);
  ASSERT_TRUE(services.seek(runtime::Value(91.0)));
  EXPECT_EQ(runtime::AllTrim(services.fieldGet("TYPE").text()), "Polish") << "a known service keeps its name";
  EXPECT_EQ(Num(services, "SUPANN2"), 2.25);
  EXPECT_EQ(Num(services, "SERVICEREF"), 5);
  ASSERT_TRUE(stock.seek(runtime::Value(41.0)));
  EXPECT_EQ(Num(stock, "SUPCTS"), 10.5);
  EXPECT_EQ(runtime::AllTrim(stock.fieldGet("PRODUCT").text()), "Clear 4mm") << "a known product keeps its name";
  ASSERT_TRUE(stock.seek(runtime::Value(42.0)));
  EXPECT_EQ(runtime::AllTrim(stock.fieldGet("PRODUCT").text()), "Grey 6mm");
  // The new product gets a number of ours, which the test cannot know beforehand. It is read here
  // because the sizes are keyed by it and not by the supplier's 42.
  const double grey = Num(stock, "PRODUCTREF");
  EXPECT_GT(grey, 0);
  STOCKSIZE sizes;
  ASSERT_TRUE(sizes.setOrder("P2REF"));
  // The key of this tag is product, height and width, each padded to four characters: 7, 2440 and
  // 1830 give three spaces and 724401830.
  ASSERT_TRUE(sizes.seek(runtime::Value(runtime::Str(7, 4) + runtime::Str(2440, 4) + runtime::Str(1830, 4))));
  EXPECT_EQ(Num(sizes, "QUANTITY"), 12) << "our quantity is our ledger's";
  EXPECT_EQ(Num(sizes, "MINQTY"), 2);
  // The supplier's 99 in stock and minimum of 5 are kept in SUPPSTOCK under the same item code.
  // Our own row stays at 12 and 2, so a download never passes the supplier's stock off as ours.
  EXPECT_EQ(Theirs(300, "QUANTITY"), 99);
  EXPECT_EQ(Theirs(300, "MINQTY"), 5);
  ASSERT_TRUE(sizes.seek(runtime::Value(runtime::Str(7, 4) + runtime::Str(3210, 4) + runtime::Str(2250, 4))));
  EXPECT_EQ(Num(sizes, "QUANTITY"), 0);
  EXPECT_EQ(Theirs(Num(sizes, "ITEMCODE"), "QUANTITY"), 7);
  ASSERT_TRUE(sizes.seek(runtime::Value(runtime::Str(grey, 4) + runtime::Str(1000, 4) + runtime::Str(800, 4))));
  EXPECT_EQ(runtime::AllTrim(sizes.fieldGet("PRODUCT").text()), "Grey 6mm");
  double part = 0;
  EXPECT_EQ(Components(7, &part), 1);
  EXPECT_EQ(part, 9) << "no component deleted without the user's word";
  // Again, agreeing to replace them: the supplier's list, the quantities moved.
  sink_.answers = {true, true};
  Reply(Good());
  Next("G072=1");
  list.WEBDOWNLOADSTOCK();
  EXPECT_EQ(Components(7, &part), 1);
  // The component is named by the supplier's number 41 and stored under ours, 7.
  EXPECT_EQ(part, 7);
  // A repeated download replaces the supplier's quantity: still 99, not 198.
  EXPECT_EQ(Theirs(300, "QUANTITY"), 99);
}

TEST_F(SupplierDownload, TheMergeStepsABarOf200AndAbortLeavesTheRestForTheServices) {
  Reply(Good());
  Next("G072=1" + Product("S1", "G007=90~G015=Bevel"));
  SUPPLIERLIST list(nullptr);
  list.suppliers().goTop();
  sink_.answers = {true, false, true};
  sink_.boxes.clear();
  // The user presses Abort as soon as the stock's bar shows.
  QString caption;
  int first = 0, last = 0;
  // Runs every 5 ms until a visible dialog with the stock's title is found, so that the bar of
  // another step is not stopped by mistake. Title and range are noted before the click, as the
  // dialog may be gone afterwards.
  std::function<void()> press = [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<gui::ProgressDialog*>(w);
      if (!progress || !progress->isVisible() || !progress->windowTitle().startsWith("Downloading Stock")) continue;
      caption = progress->windowTitle();
      first = progress->bar()->minimum();
      last = progress->bar()->maximum();
      progress->abortButton()->click();
      return;
    }
    QTimer::singleShot(5, press);
  };
  QTimer::singleShot(0, press);
  list.WEBDOWNLOADSTOCK();
  EXPECT_EQ(caption, "Downloading Stock - Please wait..... - Processing.....");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 200);
  // The services report in boxes too, so the stock's result is looked for by its words and not by
  // its place.
  const auto told = std::find_if(sink_.boxes.begin(), sink_.boxes.end(),
                                 [](const auto& b) { return b.text.find("Products Merged") != std::string::npos; });
  ASSERT_NE(told, sink_.boxes.end());
  EXPECT_NE(told->text.find("Download Stopped - The Rest Not Merged"), std::string::npos) << told->text;
  STOCK stock;
  ASSERT_TRUE(stock.setOrder("CORVANREF"));
  // Product 42 is the second in the reply, so a merge stopped in time has not reached it, although
  // the user had confirmed the whole.
  EXPECT_FALSE(stock.seek(runtime::Value(42.0))) << "stopped before the new product";
  SERVICE services;
  ASSERT_TRUE(services.setOrder("CORVANREF"));
  EXPECT_TRUE(services.seek(runtime::Value(90.0))) << "the services follow a stopped stock download";
}

TEST_F(SupplierDownload, ABadValueRefusesTheWholeDownload) {
  // One kind of bad value per case: no number, too many digits, a sign, too long a text, too many
  // decimals. The message names the key, the value as it came and, for a size, the product it
  // belongs to.
  const struct {
    const char* what;
    std::string pair;
    std::string told;
  } cases[] = {
      {"a price that is no number", "G007=41~G008=abc",
       "Download Refused - Product: G008 \"abc\" Is Not A Valid Value"},
      {"a size too wide for its column", "G007=41~G019=G011=12345^G012=10^G013=1",
       "Download Refused - Product 41 Size: G011 \"12345\" Is Not A Valid Value"},
      {"a negative quantity", "G007=41~G019=G011=100^G012=10^G013=-4",
       "Download Refused - Product 41 Size: G013 \"-4\" Is Not A Valid Value"},
      {"a name longer than its column", "G007=43~G015=" + std::string(51, 'x'),
       "Download Refused - Product: G015 \"" + std::string(51, 'x') + "\" Is Not A Valid Value"},
      {"too many decimals", "G007=41~G008=1.234", "Download Refused - Product: G008 \"1.234\" Is Not A Valid Value"},
  };
  SUPPLIERLIST list(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The good product is placed before the bad one. Were the values checked only while merging,
    // product 42 would already be written when the bad one turned up.
    Reply("G072=1" + Product("P0", "G007=42~G015=Grey 6mm") + Product("P1", c.pair));
    list.suppliers().goTop();
    sink_.boxes.clear();
    sink_.questions.clear();
    list.WEBDOWNLOADSTOCK();
    ASSERT_FALSE(sink_.boxes.empty());
    EXPECT_EQ(sink_.boxes.back().text, c.told);
    EXPECT_TRUE(sink_.questions.empty());
    STOCK stock;
    ASSERT_TRUE(stock.setOrder("CORVANREF"));
    EXPECT_FALSE(stock.seek(runtime::Value(42.0))) << "not even the good product before it";
  }
  // Staging the services works on the parsed pairs alone, without a server, so it is called
  // directly. Here too a bad second entry refuses the good first one.
  const ServiceDownload services = StageServiceDownload(
      PARAMETERSPLIT("G072=1" + Product("S1", "G007=90~G015=Bevel") + Product("S2", "G007=92~G024=12345.67")));
  EXPECT_FALSE(services.ok);
  EXPECT_EQ(services.error, "Download Refused - Service: G024 \"12345.67\" Is Not A Valid Value");
}

// A unit's components replaced from a download: every one named before the
// old list goes, whether its glass comes before or after the unit in the
// reply, and the preview counts what the merge writes.
TEST_F(SupplierDownload, AUnitsComponentsAreReplacedWholeOrKept) {
  {
    GCP gcp;  // our numbers clear of the products the fixture numbered
    ASSERT_TRUE(peldll::LockRow(gcp.table()));
    ASSERT_TRUE(gcp.fieldPut("PRODUCTREF", runtime::Value(1000.0)));
    ASSERT_TRUE(peldll::Release(gcp.table()));
  }
  // Builds a product with a component list. unit(1010, {"G007=1011", "G007=1012"}) ends in
  // G063=G007=1011^G013=1`G007=1012^G013=1, which is two components of quantity one.
  const auto unit = [](int u, const std::vector<std::string>& parts) {
    std::string list;
    for (const std::string& part : parts) list += (list.empty() ? "" : "`") + part + "^G013=1";
    return Product("U", "G007=" + std::to_string(u) + "~G015=Unit~G063=" + list);
  };
  const auto glass = [](int g) { return Product("G", "G007=" + std::to_string(g) + "~G015=Glass~G016=4"); };
  const auto ref = [](int g) { return "G007=" + std::to_string(g); };
  // after and told exclude each other: a case either names the new components or gives the reason
  // for which the old ones are kept. An empty std::function, set with nullptr, stands for the one
  // that does not apply.
  const struct {
    const char* what;
    bool held;  // the unit here already, made of our 7 and 9
    std::function<std::string(int)> reply;
    std::string preview;                         // the component lines of the preview
    std::function<std::vector<int>(int)> after;  // the supplier's numbers of the unit's components; none: 7, 9 kept
    std::function<std::string(int)> told;        // the "Not Merged" line, empty: none
  } cases[] = {
      {"the unit before its new glass", true,
       [&](int u) {
         return unit(u, {ref(u + 1), ref(u + 2)}) + glass(u + 1) + glass(u + 2);
       },
       "Components Removed: 2\nComponents Added: 2",
       [](int u) {
         return std::vector<int>{u + 1, u + 2};
       },
       nullptr},
      {"the unit after its new glass", true,
       [&](int u) {
         return glass(u + 1) + glass(u + 2) + unit(u, {ref(u + 1), ref(u + 2)});
       },
       "Components Removed: 2\nComponents Added: 2",
       [](int u) {
         return std::vector<int>{u + 1, u + 2};
       },
       nullptr},
      {"a new unit before its new glass", false,
       [&](int u) {
         // The list is given with the later glass first. The components must keep the order of the
         // reply, not that of their numbers or of the merge.
         return unit(u, {ref(u + 2), ref(u + 1)}) + glass(u + 1) + glass(u + 2);
       },
       "Components Removed: 0\nComponents Added: 2",
       [](int u) {
         return std::vector<int>{u + 2, u + 1};
       },
       nullptr},
      {"a glass the supplier does not publish", true,
       [&](int u) {
         // One of the two glasses is fine, but the list is taken whole or not at all: with 999
         // neither held nor in the reply, the unit keeps both of its old components.
         return unit(u, {ref(u + 1), ref(999)}) + glass(u + 1);
       },
       "", nullptr,
       [](int u) {
         return "Not Merged: Product " + std::to_string(u) +
                " Components - Component 999 Is Not Published By The Supplier - Its Components Kept";
       }},
      {"a glass already held and a new one", true,
       [&](int u) {
         return unit(u, {ref(41), ref(u + 1)}) + glass(u + 1);
       },
       "Components Removed: 2\nComponents Added: 2",
       [](int u) {
         return std::vector<int>{41, u + 1};
       },
       nullptr},
      {"a component without its number", true,
       [&](int u) {
         return unit(u, {"G007=", ref(u + 1)}) + glass(u + 1);
       },
       "", nullptr,
       [](int u) {
         return "Not Merged: Product " + std::to_string(u) +
                " Components - Component: G007 \"\" Is Not A Valid Value - Its Components Kept";
       }},
  };
  SUPPLIERLIST list(nullptr);
  int u = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    u += 10;
    // Each case gets numbers of its own, as the folder is shared by all of them: u runs 1010, 1020
    // and so on, with the glasses at u + 1 and u + 2. Our numbers for the units are 210 to 260,
    // below the 1000 from which new ones are given.
    const double local = u - 800;
    if (c.held) {
      data_.AddStock({{"PRODUCTREF", local}, {"CORVANREF", static_cast<double>(u)}, {"PRODUCT", std::string("Unit")}});
      CONSTRUC parts;
      AddRow(parts, {{"PRODUCTREF", local}, {"DELREF", local * 10}, {"P2REF", 7.0}});
      AddRow(parts, {{"PRODUCTREF", local}, {"DELREF", local * 10 + 1}, {"P2REF", 9.0}});
    }
    Reply("G072=1" + c.reply(u));
    Next("G072=1");
    list.suppliers().goTop();
    sink_.questions.clear();
    sink_.boxes.clear();
    // Agrees to the merge and to replacing the components.
    sink_.answers = {true, true};
    list.WEBDOWNLOADSTOCK();
    ASSERT_FALSE(sink_.questions.empty());
    const std::string& preview = sink_.questions[0].text;
    if (c.preview.empty()) {
      EXPECT_EQ(preview.find("Components Removed"), std::string::npos) << preview;
    } else {
      EXPECT_NE(preview.find(c.preview), std::string::npos) << preview;
    }
    const auto told = std::find_if(sink_.boxes.begin(), sink_.boxes.end(),
                                   [](const auto& b) { return b.text.find("Products Merged") != std::string::npos; });
    ASSERT_NE(told, sink_.boxes.end());
    // The reason for leaving out the components must be shown twice: in the preview, while the
    // user can still say no, and in the result.
    if (c.told) {
      EXPECT_NE(preview.find(c.told(u)), std::string::npos) << preview;
      EXPECT_NE(told->text.find(c.told(u)), std::string::npos) << told->text;
    } else {
      EXPECT_EQ(told->text.find("Not Merged"), std::string::npos) << told->text;
    }
    STOCK stock;
    ASSERT_TRUE(stock.setOrder("CORVANREF"));
    ASSERT_TRUE(stock.seek(runtime::Value(static_cast<double>(u))));
    const double made = Num(stock, "PRODUCTREF");
    // Expected are our own numbers. The supplier's numbers are translated through the CORVANREF
    // tag, 41 giving 7 for instance, and the seek also proves that each glass was merged.
    std::vector<double> want = {7, 9};
    if (c.after) {
      want.clear();
      for (int part : c.after(u)) {
        ASSERT_TRUE(stock.seek(runtime::Value(static_cast<double>(part)))) << "the glass merged: " << part;
        want.push_back(Num(stock, "PRODUCTREF"));
      }
    }
    EXPECT_EQ(PartsOf(made), want);
    // Each case publishes glass u + 1, so it must be in stock even where the unit's components
    // were refused.
    EXPECT_TRUE(stock.seek(runtime::Value(static_cast<double>(u + 1)))) << "the rest of the download merged";
  }
}

// The stock held by another workstation (a Re-index): the preview would
// count every product we hold as new, so nothing is staged and it is told.
TEST_F(SupplierDownload, AStagingOverStockHeldElsewhereIsRefused) {
  Reply(Good());
  Next("G072=1");
  SUPPLIERLIST list(nullptr);
  list.suppliers().goTop();
  sink_.boxes.clear();
  {
    glass_testing::HeldElsewhere other(data_.folder().path() + STOCK::Description().Spec().file);
    ASSERT_TRUE(other.held());
    const xbase::CommandStart command;
    list.WEBDOWNLOADSTOCK();
  }
  // The message after << is evaluated only when the check fails, and then there is a question, so
  // the index is valid.
  EXPECT_TRUE(sink_.questions.empty()) << sink_.questions[0].text;
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "File : STOCK Is In Use On Another Workstation (Re-index Or Pack) - Try Again");
}

// A branch that takes its items from its head office numbers no new one
// itself: its own counter would name another item there.
TEST_F(SupplierDownload, ABranchOfAHeadOfficeMergesNoNewItem) {
  AppSettings settings;
  settings.LHEADOFFICE = true;
  // The branch setting holds for as long as this object lives, so it has to stay in scope until
  // the checks are done.
  const HeldSettings branch(settings);
  Reply(Good());
  Next("G072=1" + Product("S1", "G007=90~G015=Bevel~G024=1.50") + Product("S2", "G007=91~G015=Other~G033=2.25"));
  SUPPLIERLIST list(nullptr);
  list.suppliers().goTop();
  sink_.answers = {true, true, true};
  sink_.boxes.clear();
  list.WEBDOWNLOADSTOCK();
  const std::string product =
      "Not Merged: Product 42 - New Stock Items Are Added Through The Head Office At This Branch";
  const std::string service = "Not Merged: Service 90 - New Services Are Added Through The Head Office At This Branch";
  ASSERT_EQ(sink_.questions.size(), 3u);
  // The same download as for an independent shop, but product 42 is left out together with its
  // size: new sizes drop from two to one. The updates of product 41 are counted as before.
  EXPECT_EQ(sink_.questions[0].text,
            "New Products: 0\nProducts Updated: 1\nNew Sizes: 1\nSizes Updated: 1\n"
            "Components Removed: 1\nComponents Added: 1\n" +
                product + "\n\nConfirm Merge Downloaded Stock?");
  EXPECT_EQ(sink_.questions[2].text,
            "New Services: 0\nServices Updated: 1\n" + service + "\n\nConfirm Merge Downloaded Services?");
  EXPECT_TRUE(sink_.saw("Products Merged: 1\n" + product));
  EXPECT_TRUE(sink_.saw("Services Merged: 1\n" + service));
  STOCK stock;
  ASSERT_TRUE(stock.setOrder("CORVANREF"));
  EXPECT_FALSE(stock.seek(runtime::Value(42.0)));
  ASSERT_TRUE(stock.seek(runtime::Value(41.0)));
  EXPECT_EQ(Num(stock, "SUPCTS"), 10.5) << "a known product still takes the supplier's prices";
  SERVICE services;
  ASSERT_TRUE(services.setOrder("CORVANREF"));
  EXPECT_FALSE(services.seek(runtime::Value(90.0)));
  ASSERT_TRUE(services.seek(runtime::Value(91.0)));
  EXPECT_EQ(Num(services, "SUPANN2"), 2.25);
}

TEST_F(SupplierWeb, TheItemsListTellsTheInvoiceOnlyWhenTheReplySaysSo) {
  data_.AddOrder({{"PREFNUM", 60.0}, {"SREFNUM", 4.0}, {"EXTORDER", 555.0}});
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoItemsPage);
  ASSERT_NE(po, nullptr);
  PURCHASEORDERITEMS* items = po->items();
  ASSERT_NE(items, nullptr);
  // The first and the third case carry the same text; they differ in the seal alone. So the
  // announcement depends on a reply that opens, and not on its words.
  const struct {
    const char* reply;
    bool seal;
    const char* told;
  } cases[] = {
      {"G072=1", true, "Your Invoice Will Be Emailed - You Should Receive It Within a Few Seconds"},
      {"G072=-2", true, "Your account is closed, please call Alpha Glass on "},
      {"G072=1", false, kUnsealedReplyText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Reply(c.reply, c.seal);
    sink_.boxes.clear();
    items->WEBINVOICEREQUEST();
    ASSERT_FALSE(sink_.boxes.empty());
    EXPECT_EQ(sink_.boxes.back().text, c.told);
  }
  // This request uses the pair format and goes by EXTREF and EXTORDER, unlike the invoice button
  // of the details page, which sends an element record.
  EXPECT_EQ(runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey()).text,
            "RUVInvoiceRequest=Yes&G006=123&G001=555");
  po->close();
}

TEST_F(SupplierWeb, ASubmittedOrderAsksItsStateAsItLoads) {
  const runtime::Date despatched = runtime::Date::FromYmd(2026, 11, 20);
  // With a submission date and no receipt date the order counts as under way, so opening its
  // window is enough to send a status request.
  data_.AddOrder({{"PREFNUM", 60.0},
                  {"SREFNUM", 4.0},
                  {"EXTORDER", 555.0},
                  {"EXTSUBMIT", runtime::Value(runtime::Date::FromYmd(2026, 11, 1))},
                  {"EXTDESP", runtime::Value(despatched)}});
  Reply("G072=1&G002=01/12/2026&G045=20/01/2027");
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoDetailsPage);
  ASSERT_NE(po, nullptr);
  EXPECT_EQ(runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey()).text,
            "RUVOrderStatus=Yes&G001=555");
  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(60.0)));
  EXPECT_EQ(DateOf(order, "EXTREC"), runtime::Date::FromYmd(2026, 12, 1));
  EXPECT_EQ(DateOf(order, "ETA"), runtime::Date::FromYmd(2027, 1, 20));
  EXPECT_EQ(DateOf(order, "EXTDESP"), despatched) << "a key the reply lacks leaves the date";
  EXPECT_EQ(po->Edit("MEXTREC")->text(), QString::fromStdString(runtime::DTOC(runtime::Date::FromYmd(2026, 12, 1))));
  po->close();
  // A received order asks nothing.
  fs::remove(site_ + "request.bin");
  // The order is still on row 60 from the seek above, so it is this row that is locked and marked
  // as received.
  ASSERT_TRUE(peldll::LockRow(order.table()));
  ASSERT_TRUE(order.fieldPut("RECDATE", runtime::Value(runtime::Date::Today())));
  ASSERT_TRUE(peldll::Release(order.table()));
  po = list.DISPLAYTAB(false, kPoDetailsPage);
  ASSERT_NE(po, nullptr);
  EXPECT_FALSE(fs::exists(site_ + "request.bin"));
  po->close();
}

TEST_F(SupplierWeb, TheOrderWindowAsksAStatementAsAtItsDate) {
  data_.AddOrder({{"PREFNUM", 60.0}, {"SREFNUM", 4.0}});
  PURCHASEORDERLIST list(nullptr);
  PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoDetailsPage);
  ASSERT_NE(po, nullptr);
  po->REQUESTSTATEMENTBUTTON();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "No Statement Date Entered");
  EXPECT_FALSE(fs::exists(site_ + "request.bin"));
  // The date is sent as 20261205 in this element record, while the statement request of the
  // supplier list writes it day first.
  po->MSTATEMENTDATE->setValue(runtime::Value(runtime::Date::FromYmd(2026, 12, 5)));
  Reply("Your Statement Will Be Emailed");
  po->REQUESTSTATEMENTBUTTON();
  EXPECT_EQ(sink_.boxes.back().text, "Your Statement Will Be Emailed");
  EXPECT_EQ(runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey()).text,
            "<GAct><E>G000=5</E></GAct>\r\n<GHeader><E>G000=5</E><E>G006=123</E><E>G045=20261205</E></GHeader>\r\n");
  po->close();
}

// Status and invoice requests need the supplier's order number: without it
// they say so, put the focus on "Order" and send nothing; an incomplete web
// link is told first.
TEST_F(SupplierWeb, WithoutTheSuppliersOrderNumberNoRequestIsSent) {
  data_.AddOrder({{"PREFNUM", 60.0}, {"SREFNUM", 4.0}});
  using Button = void (PURCHASEORDERDETAILS::*)();
  const struct {
    const char* name;
    Button press;
  } buttons[] = {{"Internet Order Status", &PURCHASEORDERDETAILS::INTERNETORDERSTATUSBUTTON},
                 {"Request Invoice", &PURCHASEORDERDETAILS::REQUESTINVOICEBUTTON}};
  const auto setPort = [](double port) {
    peldll::Supplier s;
    ASSERT_TRUE(s.goTop());
    ASSERT_TRUE(peldll::LockRow(s.table()));
    ASSERT_TRUE(s.fieldPut("IPPORT", runtime::Value(port)));
    ASSERT_TRUE(peldll::Release(s.table()));
  };
  const double port = std::stod(Slurp(site_ + "port"));
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    // Unlinked comes first: the port is 0 and the order number is missing too, so the single box
    // shows which of the two is checked first. With the port restored, the order number is what
    // remains.
    for (const bool linked : {false, true}) {
      setPort(linked ? port : 0.0);
      PURCHASEORDERLIST list(nullptr);
      PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, kPoDetailsPage);
      ASSERT_NE(po, nullptr);
      fs::remove(site_ + "request.bin");
      sink_.boxes.clear();
      (po->*b.press)();
      // Exactly one box: the request must stop at the first obstacle and not go on to tell the
      // next.
      ASSERT_EQ(sink_.boxes.size(), 1u);
      EXPECT_EQ(sink_.boxes[0].text, linked ? "No Supplier Order Number - Cannot Request"
                                            : "Supplier Internet Credentials Imcomplete - Cannot Connect");
      if (linked) {
        EXPECT_EQ(po->window()->focusWidget(), po->Edit("MEXTORDER")) << "the focus on \"Order\"";
      }
      EXPECT_FALSE(fs::exists(site_ + "request.bin")) << "nothing sent";
      po->close();
    }
  }
}

TEST_F(SupplierWeb, AnUntrustedCertificateIsNeverAccepted) {
  SetSupplierWebCaFile({});  // the system's certificates do not hold the test's own
  const SupplierWebReply r = RequestSupplierStatement(Supplier(), runtime::Date::Today());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "The Supplier's Certificate Was Refused - It Is Not Signed By A Trusted Authority");
}

// The supplier's server played well and badly (supplier_play.py): for each
// reply, what the order and the supplier keep and what the user is told.
class SupplierReplies : public ::testing::Test {
 protected:
  // Starts one script that serves on four ports, each with a certificate of a different kind. The
  // supplier's row has no port here, since Play() sets it for each case. The order is stored as
  // submitted, with an ETA that a good refresh changes.
  void SetUp() override {
    site_ = data_.folder().path() + "play/";
    fs::create_directories(site_);
    key_ = fs::path(data_.folder().path()).parent_path().string() + ".key";
    peldll::SetInstallationKeyPath(key_);
    server_ = ::fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      const std::string script = std::string(GLASS_SOURCE_DIR) + "/tests/didodevo/purchasing/supplier_play.py";
      ::execl("/usr/bin/python3", "python3", script.c_str(), site_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Up to ten seconds, 200 times 50 ms. The ports are then read in the order in which the script
    // wrote them.
    for (int i = 0; i < 200 && !fs::exists(site_ + "ports"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(site_ + "ports")) << "the supplier's servers started";
    std::istringstream ports(Slurp(site_ + "ports"));
    for (double& p : ports_) ports >> p;
    SetSupplierWebCaFile(site_ + "ca.pem");
    peldll::Supplier s;
    AddRow(s, {{"SREFNUM", 4.0},
               {"SUPPNAME", std::string("Alpha Glass")},
               {"IPADDRESS", std::string("127.0.0.1")},
               {"WEBEXE", std::string("corvan")},
               {"WEBID", std::string("buyer")},
               {"EXTREF", 123.0},
               {"BALANCE", 77.0}});
    data_.AddOrder({{"PREFNUM", 60.0},
                    {"SREFNUM", 4.0},
                    {"EXTORDER", 555.0},
                    {"EXTSUBMIT", runtime::Value(runtime::Date::Today())},
                    {"ETA", runtime::Value(kEta)}});
  }
  void TearDown() override {
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
    SetSupplierWebCaFile({});
    std::error_code ec;
    fs::remove(key_, ec);
  }
  // Prepares one reply: mode tells the script how to behave, and the port put into the supplier's
  // row chooses the certificate the client will meet. The text is sealed in every case, so a
  // refusal comes from the transport or from a value, never from a missing seal.
  void Play(const std::string& mode, const std::string& reply, int server) {
    std::ofstream(site_ + "mode") << mode;
    std::ofstream(site_ + "reply.bin", std::ios::binary) << runtime::CryptSeal(reply, peldll::WebCipherKey());
    peldll::Supplier s;
    ASSERT_TRUE(s.goTop() && peldll::LockRow(s.table()) && s.fieldPut("IPPORT", ports_[server]) &&
                peldll::Release(s.table()));
  }
  SUPPLIERLOOKUP& Supplier() {
    supplier_ = std::make_unique<SUPPLIERLOOKUP>(runtime::Value(4.0));
    return *supplier_;
  }

  static inline const runtime::Date kEta = runtime::Date::FromYmd(2026, 12, 24);
  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
  std::string site_, key_;
  pid_t server_ = -1;
  double ports_[4] = {};
  std::unique_ptr<SUPPLIERLOOKUP> supplier_;
};

// Indexes ports_, so the order must stay that of the ports file.
enum Server { kGood, kUntrusted, kWrongHost, kExpired };
// Which function makes the request. The four differ in what they store: the status sets EXTREC
// here, the refresh the ETA and the statement the balance, while the timed one is called below the
// level that stores.
enum Ask { kStatus, kStatusInASecond, kStatement, kRefresh };

TEST_F(SupplierReplies, EachReplyIsStoredWholeOrRefusedAndTold) {
  const std::string header = "<GHeader><E>G001=555</E><E>G002=20261201</E><E>G072=In Production</E></GHeader>\r\n";
  auto status = [](const std::string& pairs) { return "<GHeader>" + pairs + "</GHeader>\r\n"; };
  const std::string certificate = "The Supplier's Certificate Was Refused - ";
  // 300 x 1024 characters, far more than a status text holds. The refusal may quote just the first
  // 40 and an ellipsis, so that the message box stays readable.
  const std::string big(300 * 1024, 'x');
  const struct Case {
    const char* what;
    Server server;
    std::string mode, reply;
    Ask ask;
    std::string told;  // empty: stored
  } cases[] = {
      {"good", kGood, "reply", header, kStatus, ""},
      {"wrong certificate", kUntrusted, "reply", header, kStatus,
       certificate + "It Is Not Signed By A Trusted Authority"},
      {"wrong host", kWrongHost, "reply", header, kStatus, certificate + "It Is Made Out To Another Host"},
      {"expired", kExpired, "reply", header, kStatus, certificate + "It Has Expired Or Is Not Yet Valid"},
      {"slow", kGood, "slow", header, kStatusInASecond, "The Supplier Did Not Answer In Time"},
      {"truncated", kGood, "truncated", header, kStatus, "Failed"},
      {"huge", kGood, "huge", header, kStatus, "Reply Too Large"},
      {"a supplier number that is no number", kGood, "reply", status("<E>G001=abc</E>"), kStatus,
       "Reply Refused - G001 \"abc\" Is Not A Valid Value"},
      {"a supplier number too wide for its column", kGood, "reply", status("<E>G001=123456789</E>"), kStatus,
       "Reply Refused - G001 \"123456789\" Is Not A Valid Value"},
      {"a date that is none", kGood, "reply", status("<E>G001=555</E><E>G002=20261399</E>"), kStatus,
       "Reply Refused - G002 \"20261399\" Is Not A Valid Value"},
      {"a 300 kB status text", kGood, "reply", status("<E>G001=555</E><E>G072=" + big + "</E>"), kStatus,
       "Reply Refused - G072 \"" + big.substr(0, 40) + "...\" Is Not A Valid Value"},
      {"a statement amount that is no amount", kGood, "reply", "G072=1&G080=12x", kStatement,
       "Reply Refused - G080 \"12x\" Is Not A Valid Value"},
      {"a statement amount too wide", kGood, "reply", "G072=1&G080=12345678901.00", kStatement,
       "Reply Refused - G080 \"12345678901.00\" Is Not A Valid Value"},
      {"a good statement", kGood, "reply", "G072=1&G080=88.50", kStatement, ""},
      {"a refresh date that is none", kGood, "reply", "G002=01/12/2026&G045=45/13/2026", kRefresh,
       "Reply Refused - G045 \"45/13/2026\" Is Not A Valid Value"},
      {"a good refresh", kGood, "reply", "G045=05/01/2027", kRefresh, ""},
      {"redirect", kGood, "redirect", header, kStatus,
       "Request Failed - The Supplier's Server Answered 302 (A Redirect, Not Followed)"},
      {"empty", kGood, "empty", header, kStatus, "No Reply From The Supplier"},
      {"empty on loading", kGood, "empty", header, kRefresh, "No Reply From The Supplier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // Puts back what an earlier case may have stored, so that each starts from 555, no EXTREC,
      // the old ETA and a balance of 77, and the cases can be reordered. The braces close both
      // tables before the request.
      PURCHASEORDER order;
      ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(60.0)) && peldll::LockRow(order.table()));
      ASSERT_TRUE(order.fieldPut("EXTORDER", 555.0) && order.fieldPut("EXTREC", runtime::Value(runtime::Date())) &&
                  order.fieldPut("ETA", runtime::Value(kEta)) && peldll::Release(order.table()));
      peldll::Supplier s;
      ASSERT_TRUE(s.goTop() && peldll::LockRow(s.table()) && s.fieldPut("BALANCE", 77.0) && peldll::Release(s.table()));
    }
    Play(c.mode, c.reply, c.server);
    std::string told;
    bool stored = false;
    switch (c.ask) {
      case kStatus: {
        const OrderStatusResult r = RequestOrderStatus(Supplier(), 60);
        stored = r.stored;
        told = r.told;
        break;
      }
      case kStatusInASecond: {
        // Called directly because it takes a limit, here 1000 ms, against a server playing slow;
        // RequestOrderStatus is given none in this test.
        const SupplierElementReply r = SupplierElementRequest(Supplier(), header, 1000);
        stored = r.ok;
        told = r.error;
        break;
      }
      case kStatement: {
        const SupplierWebReply r = RequestSupplierStatement(Supplier(), runtime::Date::Today());
        stored = r.ok;
        told = r.error;
        break;
      }
      case kRefresh:
        stored = RefreshOrderStatus(Supplier(), 60, &told);
        break;
    }
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(stored, c.told.empty());
    PURCHASEORDER order;
    ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(60.0)));
    // A date is expected only where the case is both good and of the right kind. The bad refresh
    // carries a valid G002 beside its wrong G045, so an empty EXTREC proves that nothing of a
    // refused reply is stored, not even its good part.
    const bool statusStored = c.told.empty() && c.ask == kStatus;
    EXPECT_EQ(Num(order, "EXTORDER"), 555) << "the supplier number stays";
    EXPECT_EQ(DateOf(order, "EXTREC"), statusStored ? runtime::Date::FromYmd(2026, 12, 1) : runtime::Date());
    const bool refreshed = c.told.empty() && c.ask == kRefresh;
    // Day first again: 05/01/2027 is 5 January.
    EXPECT_EQ(DateOf(order, "ETA"), refreshed ? runtime::Date::FromYmd(2027, 1, 5) : kEta);
    peldll::Supplier s;
    ASSERT_TRUE(s.goTop());
    EXPECT_EQ(Num(s, "BALANCE"), c.told.empty() && c.ask == kStatement ? 88.5 : 77);
  }
}

}  // namespace
}  // namespace didodevo::purchasing
