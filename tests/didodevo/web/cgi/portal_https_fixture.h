/*
 * Builds a complete portal installation in a temporary data folder and drives it from the test
 * process. PortalSite::Start fills the tables, writes the certificate, programs and settings
 * files, then starts lighttpd and, before it, the front that takes the public port. PortalHttps
 * makes one such site per test, so no test sees another's orders. Requests then go in two ways:
 * Partner seals a message and opens the reply, while Session posts forms and carries cookies and
 * the hidden page state from answer to answer. Tests check the results by opening the same tables
 * directly, which needs Serving() first.
 */
#pragma once
// The portal's installation for the tests that reach it over HTTPS: its
// data folder, its site and lighttpd serving the CGI program under its
// three names, the peers' keys, and one browser session over plain
// requests.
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
#include <fstream>
#include <regex>
#include <set>
#include <thread>
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/portal_password.h"
#include "didodevo/data/clients/webemail.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/item_repricer.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/headoffice/windows/head_office_add.h"
#include "didodevo/headoffice/windows/link_dialog.h"
#include "didodevo/purchasing/purchase_order_submit.h"
#include "didodevo/purchasing/supplier_web.h"
#include "helpers/pelweb/field_record.h"
#include "helpers/pelweb/peer_envelope.h"
#include "peldll/tables/tables.h"
#include "platform/net/http_client.h"
#include "tests/didodevo/orders/items/items_fixture.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"
#include "tests/didodevo/web/cgi/portal_server.h"
#include "tests/platform/net/lighttpd_server.h"
#include "tests/support/test_paths.h"

namespace didodevo::web::portal_testing {

namespace fs = std::filesystem;
using items_testing::Num;
using runtime::Value;

// These keys are written between '|' marks, one peer a line, into peers.ini, so a key here must
// hold neither that mark nor a line break. Tests seal with the same constants, so both sides
// change together.
const std::string kGlazierKey = "partner key: twenty-odd characters";
const std::string kBuyerKey = "buyer installation key, secret";
const std::string kBranchKey = "a branch's own key at its head office";

// A file that cannot be opened gives an empty string, so logs can be added to a failure message
// whether or not they were ever written.
inline std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <class T>
void Add(const items_testing::Cells& cells) {
  items_testing::AddRow<T>(cells);
}

// The portal's installation: its data folder, its site and lighttpd.
class PortalSite {
 public:
  // The order matters: tables and settings files must stand before lighttpd runs the program, and
  // lighttpd's port must be known before the front is started. An ASSERT here returns from Start
  // alone; it is the fatal failure recorded during SetUp that keeps googletest from running the
  // test body.
  void Start() {
    const std::string data = folder_.path();
    for (const peldll::TableDesc* d : {&didodevo::INVOICE::Description(),
                                       &didodevo::DELIVERYBASE::Description(),
                                       &didodevo::DELSERV::Description(),
                                       &didodevo::CLIENT::Description(),
                                       &didodevo::DATES::Description(),
                                       &didodevo::HISTORY::Description(),
                                       &didodevo::GCP::Description(),
                                       &didodevo::GLASS::Description(),
                                       &didodevo::STOCK::Description(),
                                       &didodevo::SERVICE::Description(),
                                       &didodevo::SPECIALSERVICE::Description(),
                                       &didodevo::SPECIALPRICE::Description(),
                                       &didodevo::DELSERVSTOCK::Description(),
                                       &didodevo::PSTREAM::Description(),
                                       &didodevo::STATION::Description(),
                                       &didodevo::CONTACT::Description(),
                                       &didodevo::WEBEMAIL::Description(),
                                       &didodevo::STOCKSIZE::Description(),
                                       &didodevo::CONSTRUC::Description(),
                                       &peldll::Tables::Description()})
      folder_.Create(*d);
    folder_.CreateTheRest();
    Add<didodevo::GLASS>(
        {{"SWID1", 5.0}, {"SWID2", 8.0}, {"SWID3", 12.0}, {"SWID4", 19.0}, {"COMPANY", std::string("Demo Glass Co")}});
    // PRODUCTREF starts at 10, above the stock items 1 and 2 added below. The head-office test
    // sets it back to 0 to get a counter that stands behind its items.
    Add<didodevo::GCP>({{"DELREF", 5000.0}, {"DEFTOUGHS", 12.0}, {"DEFDESPS", 50.0}, {"PRODUCTREF", 10.0}});
    Add<didodevo::CLIENT>({{"CLIENTREF", 7.0},
                           {"SEARCHNAME", std::string("CLIENT 7")},
                           {"LIMIT", 100000.0},
                           {"DSTREET1", std::string("1 Main St")},
                           {"PLDEPART", 1.0}});
    Add<didodevo::CLIENT>({{"CLIENTREF", 8.0}, {"SEARCHNAME", std::string("CLIENT 8")}, {"LIMIT", 100000.0}});
    // The portal is expected to price this item for client 7 at 50, the CTSVAL20 figure, not the
    // 60 of CTSVAL10. Two panes of 1200 by 800 give 1.2 x 0.8 x 2 x 50 = 96, the nett the browser
    // test compares with, so changing these values changes that test.
    Add<didodevo::STOCK>({{"PRODUCTREF", 1.0},
                          {"TYPE", 1.0},
                          {"PRODTYPE", 1.0},
                          {"THICK", 6.0},
                          {"PRODUCT", std::string("CLEAR FLOAT")},
                          {"STATIONREF", 40.0},
                          {"CTSVAL10", 60.0},
                          {"CTSVAL20", 50.0},
                          {"CORVANREF", 41.0},
                          {"DEPART", 1.0}});
    // One pane of 1000 by 500 at 80 gives 1.0 x 0.5 x 80 = 40, the second nett in the browser
    // test.
    Add<didodevo::STOCK>({{"PRODUCTREF", 2.0},
                          {"TYPE", 1.0},
                          {"PRODTYPE", 1.0},
                          {"THICK", 10.0},
                          {"PRODUCT", std::string("GREY FLOAT")},
                          {"STATIONREF", 40.0},
                          {"CTSVAL20", 80.0},
                          {"DEPART", 2.0}});
    Add<didodevo::STATION>({{"STATIONREF", 40.0}, {"STATSEQ", 10.0}, {"DESCRIPT", std::string("CUTTING")}});
    AddContact(1, 7, "PAT",
               didodevo::kRightPlaceOrders | didodevo::kRightAddressUpdates | didodevo::kRightAccountDetails |
                   didodevo::kRightPricing);
    // The buyer installation in the tests logs on as this contact, and its peer line below is
    // bound to the same client 8.
    AddContact(2, 8, "EIGHT", didodevo::kRightPlaceOrders | didodevo::kRightAccountDetails);

    // The path is joined without a separator, so folder_.path() has to end in one.
    site_ = data + "site/";
    fs::create_directories(site_ + "cgi");
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout '" +
        site_ + "key.pem' -out '" + site_ + "cert.pem' >/dev/null 2>&1 && cat '" + site_ + "cert.pem' '" + site_ +
        "key.pem' > '" + site_ + "server.pem'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // One binary is copied under each name. Here sealed partner requests are posted to
    // Tremwick.exe, browser forms to Brandlow.exe, and the head office's fixed path is rewritten
    // to CorvanCGI.exe.
    for (const char* name : {"Brandlow.exe", "Tremwick.exe", "CorvanCGI.exe"})
      fs::copy_file(GLASS_PORTAL_PROGRAM, site_ + "cgi/" + name, fs::copy_options::overwrite_existing);
    fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/web/cgi/base.html", site_ + "cgi/base.html");
    std::ofstream(site_ + "cgi/glass.ini") << "DD=\r\nFP=" << data << "\r\nCP=\r\nRP=" << data << "\r\nRD=" << data
                                           << "\r\nTP=" << data << "\r\nAP=" << data << "\r\n";
    std::ofstream(site_ + "cgi/web.ini")
        << "WebCipherKey=Tested Web Cipher Key\nWebStateSecret=a state secret of the portal tests\n";
    // A test that needs other session times overwrites this whole file, so it has to repeat the
    // LogonDelayMs line.
    std::ofstream(site_ + "cgi/portal.ini") << "LogonDelayMs=0\n";
    frontSecret_ = ::portal_testing::WriteFrontSecret(site_ + "cgi/");
    {
      // Each line gives the peer's id, its key, the client it is bound to and the requests it may
      // make. The enclosing block closes the stream, so the file is complete before its mode is
      // narrowed and the server starts.
      std::ofstream peers(site_ + "cgi/peers.ini");
      peers << "Peer=glazier7|" << kGlazierKey << "|7|order,status,stock,service,stockrequest\n"
            << "Peer=buyer1|" << kBuyerKey << "|8|order,status,echo\n"
            << "Peer=branch1|" << kBranchKey << "|7|add,echo\n";
    }
    ::chmod((site_ + "cgi/peers.ini").c_str(), 0600);
    ::chmod((site_ + "cgi/web.ini").c_str(), 0600);
    // Served as scripts/portal.sh serves it: lighttpd behind the portal's front.
    port_ = publicPort_.port();
    const int serverPort = serverHeld_.port();
    // The document root is the folder that also holds the settings files, the portal's log and
    // base.html, hence the access-deny list for those endings. The empty cgi.assign value makes
    // lighttpd run the .exe itself without an interpreter. With socket activation it takes over a
    // listening socket it is handed instead of binding the port anew.
    std::ofstream(site_ + "lighttpd.conf") << "server.modules = (\"mod_cgi\", \"mod_openssl\", \"mod_access\", "
                                              "\"mod_rewrite\", \"mod_extforward\")\n"
                                           << net_testing::BehindFrontConfig()
                                           // The head office's fixed path, as scripts/portal.sh serves it.
                                           << "url.rewrite-once = (\"^/Glass/CorvanCGI[.]exe$\" => "
                                              "\"/CorvanCGI.exe\")\n"
                                           << "server.document-root = \"" << site_ << "cgi\"\n"
                                           << "server.bind = \"127.0.0.1\"\nserver.port = " << serverPort << "\n"
                                           << "server.errorlog = \"" << site_ << "error.log\"\n"
                                           << "ssl.engine = \"enable\"\nssl.pemfile = \"" << site_ << "server.pem\"\n"
                                           << "cgi.assign = (\".exe\" => \"\")\n"
                                           << "url.access-deny = (\".ini\", \".log\", \".html\")\n"
                                           << "server.systemd-socket-activation = \"enable\"\n";
    bool started = false;
    server_ = net_testing::LaunchLighttpd(site_ + "lighttpd.conf", serverHeld_, started);
    ASSERT_TRUE(started) << Slurp(site_ + "error.log");
    // StartFront reads this member, so it is set before the call.
    serverPort_ = serverPort;
    StartFront(0);
    // Tries up to 100 times with 50 ms between, about five seconds of pauses besides the requests
    // themselves. Here ok means that an answer came, whatever its status, which shows that the
    // front accepts connections.
    for (int i = 0; i < 100; ++i) {
      net::HttpRequest r = Request("GET", "/Brandlow.exe", "");
      if (net::HttpSend(r).ok) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    FAIL() << "lighttpd did not start: " << Slurp(site_ + "error.log");
  }
  // The front on the served configuration, or with a share of one address
  // of its own (share > 0: a load of many browsers, all from 127.0.0.1 here),
  // or on another configuration (config: a copy, FrontConfigCopy).
  void StartFront(int share, const std::string& config = {}) {
    // The old front goes first because the new one takes the same public port; Request and Url
    // therefore stay valid across a restart.
    net_testing::StopFront(front_);
    net_testing::FrontPorts ports;
    ports.held = &publicPort_;
    ports.serverPort = serverPort_;
    ports.pem = site_ + "server.pem";
    ports.ca = site_ + "cert.pem";
    ports.addressShare = share;
    // A share of 100, as the fifty-browser tests ask for, gives a rate of 10000; a share of 0
    // passes 0 for both rates.
    ports.addressRate = share > 0 ? 100 * share : 0;
    ports.busyRate = ports.addressRate;
    ports.frontSecret = frontSecret_;
    ports.watch = ::portal_testing::FrontWatchFile(site_, port_);
    bool up = false;
    front_ = net_testing::LaunchFront(config.empty() ? ::portal_testing::FrontConfigFile() : config, ports,
                                      site_ + "front.log", up);
    ASSERT_TRUE(up) << Slurp(site_ + "front.log");
  }
  // Stops the front as the system does; true when it ended by itself and
  // cleanly (HAProxy 2.6 has died as it stopped after a load).
  bool StopFront() {
    const bool clean = net_testing::StopFront(front_);
    // Forgetting the process id keeps a later Stop() from acting on a front that has already
    // ended.
    front_ = -1;
    return clean;
  }
  void Stop() {
    net_testing::StopFront(front_);
    front_ = -1;
    // The test matters because kill with -1 signals every process the user may signal. Resetting
    // the id lets Stop() run twice, from TearDown and again from the destructor; waitpid reaps the
    // child so that it has really ended before the folder goes.
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
      server_ = -1;
    }
  }
  ~PortalSite() { Stop(); }

  // Writes to the data folder current at the call, so a test that has switched folders calls
  // Serving() first. Every contact gets the same password, which the tests' log-ons rely on.
  static void AddContact(double ref, double client, const std::string& user, int64_t rights) {
    didodevo::CONTACT c;
    ASSERT_TRUE(c.table().append());
    ASSERT_TRUE(c.fieldPut("CONTACTREF", Value(ref)) && c.fieldPut("CLIENTREF", Value(client)) &&
                c.fieldPut("USERID", Value(user)) && c.fieldPut("INTERNET", Value(double(rights))) &&
                c.fieldPut("SEARCHNAME", Value(user + " SMITH")));
    std::string why;
    ASSERT_TRUE(didodevo::StorePortalPassword(c, "PASSWORD", "Secret-1", &why)) << why;
    ASSERT_TRUE(c.table().commit().ok());
  }

  net::HttpRequest Request(const std::string& method, const std::string& path, std::string body) const {
    net::HttpRequest r;
    r.method = method;
    r.https = true;
    r.host = "127.0.0.1";
    r.port = port_;
    r.path = path;
    r.caFile = site_ + "cert.pem";
    r.timeoutMs = 20000;
    // This default suits the sealed bodies; Session::Post replaces it with the form type.
    r.headers = "Content-Type: application/octet-stream\r\n";
    r.body = std::move(body);
    return r;
  }
  net::HttpResponse Post(const std::string& path, std::string body) const {
    return net::HttpSend(Request("POST", path, std::move(body)));
  }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

  didodevo::testing::DataFolder folder_;
  // Held for the site's life: no other test is given these ports, and a
  // front started again takes the same one.
  net_testing::HeldPort publicPort_, serverHeld_;
  std::string site_, frontSecret_;
  int port_ = 0;
  int serverPort_ = 0;
  pid_t server_ = -1;
  pid_t front_ = -1;
};

class PortalHttps : public ::testing::Test {
 protected:
  void SetUp() override {
    // The empty pause applies to this process only. The CGI programs run as processes of their own
    // and keep their normal waiting, which the load tests depend on.
    pel3dll::SetLockPause([](int) {});
    site_.Start();
  }
  void TearDown() override {
    site_.Stop();
    pel3dll::SetLockPause({});
  }
  // The data path is one setting for the whole process, and BuyerInstallation points it at its own
  // folder. Call this before opening the portal's tables again.
  void Serving() { pel3dll::SetDataPath(site_.folder_.path()); }
  int Orders() {
    Serving();
    didodevo::INVOICE t;
    (void)t.setOrder(0);
    int n = 0;
    // Reads in record order and leaves out deleted records, which a table walk still visits.
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) n += t.deleted() ? 0 : 1;
    return n;
  }
  // A partner request sealed under key for the peer id, and its reply opened.
  std::string Partner(const std::string& id, const std::string& key, const std::string& message,
                      std::string* raw = nullptr) {
    const pelweb::SealedRequest s = pelweb::SealPeerRequest(id, key, message);
    const net::HttpResponse r = site_.Post("/Tremwick.exe", s.body);
    // Hands out the exact bytes sent, even when the request then fails, so that a test can post
    // them again as a replay.
    if (raw) *raw = s.body;
    if (!r.ok) return "(no answer)";
    if (r.status != 200) return "(status " + std::to_string(r.status) + ": " + r.body + ")";
    // The reply opens only with this request's nonce. Failures come back as text in parentheses,
    // which cannot be mistaken for a portal reply in the tests' comparisons.
    return pelweb::OpenPeerReply(r.body, key, s.nonce).value_or("(refused: " + r.body + ")");
  }

  PortalSite site_;
};

// One browser session over plain requests: its cookie and the hidden state
// of the last page, posted back as a browser posts its form.
class Session {
 public:
  // from: the address it connects from (of 127.0.0.0/8); empty: 127.0.0.1.
  explicit Session(const PortalSite& site, std::string from = {}) : site_(site), from_(std::move(from)) {}
  // A log-on (a form with "G089") is posted from the log-on page, opened
  // first as a person opens it.
  std::string Post(std::vector<std::pair<std::string, std::string>> form) {
    for (const auto& field : form)
      if (field.first == "G089") {
        // Sending this page first stores its hidden state and any cookies, which the log-on post
        // below then carries.
        net::HttpRequest page = site_.Request("GET", "/Brandlow.exe", "");
        page.headers = headers_;
        const std::string got = Send(page);
        if (got.rfind("(no answer", 0) == 0) return got;
        break;
      }
    if (!state_.empty()) form.emplace_back("pelstuff", state_);
    std::string body;
    for (const auto& [k, v] : form) {
      body += body.empty() ? "" : "&";
      for (const std::string* part : {&k, &v}) {
        // The byte is unsigned because isalnum is undefined for negative values. Everything but
        // letters and digits is escaped, so "SITE 9" becomes "SITE%209".
        for (unsigned char c : *part) {
          if (std::isalnum(c)) {
            body.push_back(static_cast<char>(c));
          } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            body += hex;
          }
        }
        if (part == &k) body.push_back('=');
      }
    }
    net::HttpRequest r = site_.Request("POST", "/Brandlow.exe", body);
    r.headers = "Content-Type: application/x-www-form-urlencoded\r\n" + headers_;
    return Send(r);
  }
  // Header lines ("Name: value\r\n") sent with every request besides.
  void setHeaders(std::string h) { headers_ = std::move(h); }
  // The status of the last answer (0: none came).
  long status() const { return status_; }

  // The hidden state of the last page, as the next post carries it.
  const std::string& state() const { return state_; }
  void setState(std::string state) { state_ = std::move(state); }

 private:
  std::string Send(net::HttpRequest r) {
    const std::string cookies = cookie_ + (cookie_.empty() || logon_.empty() ? "" : "; ") + logon_;
    if (!cookies.empty()) r.headers += "Cookie: " + cookies + "\r\n";
    r.timeoutMs = 60000;
    r.localAddress = from_;
    const net::HttpResponse a = net::HttpSend(r);
    status_ = a.ok ? a.status : 0;
    if (!a.ok) return "(no answer: " + a.error + ")";
    std::smatch m;
    // The pattern also accepts an empty value, so a cookie the portal clears replaces the old one
    // here.
    if (std::regex_search(a.headers, m, std::regex("set-cookie: (CorvanSession=[0-9a-f]*)", std::regex::icase)))
      cookie_ = m[1].str();
    const std::regex token("set-cookie: (CorvanLogon=[0-9a-f]*)", std::regex::icase);
    // One answer may set this cookie more than once; the last value wins.
    for (auto it = std::sregex_iterator(a.headers.begin(), a.headers.end(), token); it != std::sregex_iterator(); ++it)
      logon_ = (*it)[1].str();
    // A page without the hidden field leaves the earlier state in place.
    if (std::regex_search(a.body, m, std::regex("name=\"pelstuff\" value=\"([^\"]*)\""))) {
      std::string st = m[1].str();
      for (size_t at = st.find("&quot;"); at != std::string::npos; at = st.find("&quot;")) st.replace(at, 6, "\"");
      for (size_t at = st.find("&#39;"); at != std::string::npos; at = st.find("&#39;")) st.replace(at, 5, "'");
      for (size_t at = st.find("&lt;"); at != std::string::npos; at = st.find("&lt;")) st.replace(at, 4, "<");
      for (size_t at = st.find("&gt;"); at != std::string::npos; at = st.find("&gt;")) st.replace(at, 4, ">");
      // The ampersand is decoded last, so "&amp;lt;" ends as "&lt;" and not as "<". Searching on
      // from at + 1 steps past the character just written, so "&amp;amp;" loses one level only.
      for (size_t at = st.find("&amp;"); at != std::string::npos; at = st.find("&amp;", at + 1)) st.replace(at, 5, "&");
      state_ = st;
    }
    return a.body;
  }

  const PortalSite& site_;
  std::string from_, headers_;
  // Copying a Session copies these, which is how the tests make two tabs or a double click: both
  // copies start from the same page and log-on, then go their own ways.
  std::string cookie_, state_, logon_;
  long status_ = 0;
};

}  // namespace didodevo::web::portal_testing
