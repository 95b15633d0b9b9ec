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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "didodevo/purchasing/windows/purchase_order_windows.h"
#include "didodevo/purchasing/windows/supplier_pages.h"
#include "didodevo/purchasing/windows/supplier_windows.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/tables/secret_box.h"
#include "platform/runtime/crypt.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"

namespace didodevo {
namespace {

namespace fs = std::filesystem;
using namespace purchasing_testing;

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
    Reply("G072=1");
    server_ = ::fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      const std::string script = std::string(GLASS_SOURCE_DIR) + "/tests/didodevo/purchasing/supplier_sink.py";
      ::execl("/usr/bin/python3", "python3", script.c_str(), site_.c_str(), (site_ + "cert.pem").c_str(),
              (site_ + "key.pem").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 100 && !fs::exists(site_ + "port"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(site_ + "port")) << "the supplier's server started";
    const double port = std::stod(Slurp(site_ + "port"));
    SetSupplierWebCaFile(site_ + "cert.pem");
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
    ASSERT_TRUE(s.SetWebPassword("pw&=1").ok);
    ASSERT_TRUE(peldll::Release(s.table()));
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
  // The next reply: sealed under the web key unless raw.
  void Reply(const std::string& text, bool seal = true, const std::string& type = "application/octet-stream") {
    std::ofstream(site_ + "reply.bin", std::ios::binary)
        << (seal ? runtime::CryptSeal(text, peldll::WebCipherKey()) : text);
    std::ofstream(site_ + "type.txt") << type;
  }
  SUPPLIERLOOKUP& Supplier() {
    supplier_ = std::make_unique<SUPPLIERLOOKUP>(runtime::Value(4.0));
    return *supplier_;
  }

  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
  std::string site_, key_;
  pid_t server_ = -1;
  std::unique_ptr<SUPPLIERLOOKUP> supplier_;
};

TEST(SupplierWebRequest, KeysAndValuesArePercentEncoded) {
  EXPECT_EQ(SupplierParameterRequest("RUVOrderStatus", {{"G001", "77"}, {"G006", "123"}}),
            "RUVOrderStatus=Yes&G001=77&G006=123");
  EXPECT_EQ(SupplierParameterRequest("X", {{"G046", "a&b=c</E>"}}), "X=Yes&G046=a%26b%3Dc%3C/E%3E")
      << "a typed separator adds no pair";
  const WebPairs pairs = PARAMETERSPLIT("G072=5&G073=10.50&G046=a%26b%3Dc");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(WebValue(pairs, "G046"), "a&b=c");
  EXPECT_EQ(WebValue(pairs, "G999"), "");
}

TEST_F(SupplierWeb, TheStatementRequestAsSentAndTheAmountsOfItsReply) {
  Reply("G072=1&G073=150.25&G074=01/12/2026&G075=1&G076=2&G077=3&G078=4&G079=5&G080=15");
  const SupplierWebReply r = RequestSupplierStatement(Supplier(), runtime::Date::FromYmd(2026, 12, 28));
  ASSERT_TRUE(r.ok) << r.error;
  const runtime::CryptOpened sent = runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey());
  ASSERT_TRUE(sent.ok);
  EXPECT_EQ(sent.text, "RUVStatementRequest=Yes&G006=123&G045=28/12/2026");
  const std::string request = Slurp(site_ + "request.txt");
  EXPECT_EQ(request.substr(0, request.find('\n')), "/corvan/Tremwick.exe");
  EXPECT_NE(request.find("Authorization: Basic YnV5ZXI6cHcmPTE="), std::string::npos) << request;
  EXPECT_EQ(Slurp(site_ + "request.bin").find("pw&=1"), std::string::npos) << "no password in the body";
  SUPPLIERLOOKUP& s = Supplier();
  EXPECT_EQ(Num(s, "LASTPAY"), 150.25);
  EXPECT_EQ(DateOf(s, "LPAYDATE"), runtime::Date::FromYmd(2026, 12, 1));
  EXPECT_EQ(Num(s, "DAYS90"), 1);
  EXPECT_EQ(Num(s, "CURRENT"), 4);
  EXPECT_EQ(Num(s, "BALANCE"), 15);
  EXPECT_EQ(DateOf(s, "ATBDATE"), runtime::Date::Today());
  // A reply without a key leaves that amount as it is.
  Reply("G072=1&G073=9");
  ASSERT_TRUE(RequestSupplierStatement(Supplier(), runtime::Date::Today()).ok);
  EXPECT_EQ(Num(Supplier(), "LASTPAY"), 9);
  EXPECT_EQ(Num(Supplier(), "BALANCE"), 15);
}

TEST_F(SupplierWeb, APageAnAlteredReplyAndAForeignOneAreRefused) {
  const struct {
    const char* what;
    std::string body;
    bool seal;
    std::string type;
    std::string error;
  } cases[] = {
      {"an error page", "<!DOCTYPE html><p>Server Error</p>", false, "text/html", "<!DOCTYPE html><p>Server Error</p>"},
      {"not sealed", "G072=1&G080=999", false, "application/octet-stream", "Failed"},
      {"sealed under another key", runtime::CryptSeal("G072=1&G080=999", "another key"), false,
       "application/octet-stream", "Failed"},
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
  sealed[sealed.size() - 3] ^= 1;
  Reply(sealed, false);
  EXPECT_EQ(RequestSupplierStatement(Supplier(), runtime::Date::Today()).error, "Failed");
  EXPECT_EQ(Num(Supplier(), "BALANCE"), 77);
}

TEST_F(SupplierWeb, TheListTellsTheStatementOnlyWhenTheReplySaysSo) {
  const struct {
    const char* reply;
    const char* told;
  } cases[] = {
      {"G072=1", "Your Statement Will Be Emailed - You Should Receive It Within a Few Seconds"},
      {"G072=-2", "Your account is closed, please call Alpha Glass on "},
      {"G080=3", ""},
  };
  purchasing::SUPPLIERLIST list(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Reply(c.reply);
    sink_.boxes.clear();
    list.suppliers().goTop();
    list.StatementRequest(runtime::Date::Today());
    EXPECT_EQ(sink_.boxes.empty() ? std::string() : sink_.boxes[0].text, c.told);
  }
}

TEST_F(SupplierWeb, TheConnectionTestFromTheWebAccessPage) {
  Reply("<GHeader><E>G046=Connection Successful!</E></GHeader>\r\n");
  purchasing::SUPPLIERLIST list(nullptr);
  list.suppliers().goTop();
  purchasing::SUPPLIERDETAILS* w = list.SHOWDETAILS(purchasing::kSupplierWebPage, false);
  auto* page = qobject_cast<purchasing::SUPPLIERWEBFORM*>(w->pageOfId(purchasing::kSupplierWebPage));
  ASSERT_NE(page, nullptr);
  page->TESTBUTTON();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Connection Successful!");
  const runtime::CryptOpened sent = runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey());
  ASSERT_TRUE(sent.ok);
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
  Reply("<GHeader><E>G001=555</E><E>G002=20261201</E><E>G072=In Production</E></GHeader>\r\n");
  purchasing::PURCHASEORDERLIST list(nullptr);
  purchasing::PURCHASEORDERDETAILS* po = list.DISPLAYTAB(false, purchasing::kPoDetailsPage);
  ASSERT_NE(po, nullptr);
  po->INTERNETORDERSTATUSBUTTON();
  const runtime::CryptOpened sent = runtime::CryptOpen(Slurp(site_ + "request.bin"), peldll::WebCipherKey());
  ASSERT_TRUE(sent.ok);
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

TEST_F(SupplierWeb, AnUntrustedCertificateIsNeverAccepted) {
  SetSupplierWebCaFile({});  // the system's certificates do not hold the test's own
  const SupplierWebReply r = RequestSupplierStatement(Supplier(), runtime::Date::Today());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Connection Failed");
}

}  // namespace
}  // namespace didodevo
