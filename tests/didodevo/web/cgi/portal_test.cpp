// The portal's CGI program behind lighttpd over TLS: the log-on and the
// session, every refusal, and each page of the client's account.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_session.h"
#include "didodevo/web/cgi/portal_statement.h"
#include "helpers/pelweb/web_variable.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/web/cgi/portal_fixture.h"
#include "tests/support/file_modes.h"
#include "tests/support/held_elsewhere.h"

namespace {

using namespace portal_testing;
using runtime::Date;
using runtime::Value;

constexpr double kAll = 0x1 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x200000;

Date D(int y, int m, int d) { return Date::FromYmd(y, m, d); }

// A session's lifetime no store test below reaches, and the stamp of a log-on.
constexpr int kWeek = 7 * 86400;
std::string Stamp() { return didodevo::web::LogonStamp("ANNE", "$argon2id$a stored hash"); }

class Portal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.started()) << site_.log();
    AddRow<didodevo::CLIENT>({{"CLIENTREF", 7.0},
                              {"SEARCHNAME", std::string("Harbour Glaziers")},
                              {"LIMIT", 5000.0},
                              {"BALANCE", 1234.5},
                              {"DUE", 200.0},
                              {"OVERDUE", 30.0},
                              {"OVERDUE2", 12.25},
                              {"BOOKED", 640.0}});
    AddRow<didodevo::CLIENT>({{"CLIENTREF", 8.0}, {"SEARCHNAME", std::string("Other Glass")}});
    site_.AddContact(21, 7, "ANNE", "secret one", kAll, "Anne", "Smith");
    site_.AddContact(22, 8, "BOB", "secret two", kAll, "", "Jones");
    site_.AddContact(23, 7, "NORIGHTS", "secret three", 0, "Nora", "Little");
  }
  std::string Why() const { return site_.log(); }

  PortalSite site_;
};

bool Has(const net::HttpResponse& r, const std::string& text) { return r.body.find(text) != std::string::npos; }

// What the page shows of a number, its sealed state left out: the state's
// characters may spell any number by chance.
bool Shows(const net::HttpResponse& r, const std::string& number) {
  std::string body = r.body;
  const std::string state = "name=\"pelstuff\" value=\"";
  for (size_t at = body.find(state); at != std::string::npos; at = body.find(state, at)) {
    at += state.size();
    const size_t end = body.find('"', at);
    body.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return body.find(number) != std::string::npos;
}

// --- the floor: transport, program names, the connection test

TEST_F(Portal, GetGivesTheLogonPageOverTls) {
  PortalBrowser b(site_);
  net::HttpResponse r = b.Get();
  ASSERT_TRUE(r.ok) << r.error << Why();
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.contentType.find("text/html"), std::string::npos);
  EXPECT_TRUE(Has(r, "Demo Glass Co - Client Portal")) << "the company in proper case";
  KeepPage("portal-logon.html", r.body);
  EXPECT_TRUE(Has(r, "User Log On"));
  EXPECT_TRUE(Has(r, "name=\"nuserid\""));
  EXPECT_TRUE(Has(r, "Name = G089 value=\"Log On\""));
  EXPECT_FALSE(Has(r, "Name = G091")) << "no top menu entry before the log-on";
  EXPECT_TRUE(Has(r, "<form action=\"Brandlow.exe\""));
  EXPECT_TRUE(HeaderHas(r, "X-Frame-Options: DENY")) << r.headers;
  EXPECT_TRUE(HeaderHas(r, "Strict-Transport-Security: max-age=")) << r.headers;
  // A strict content policy: nothing from elsewhere, no script, and the
  // page's own style block allowed by its hash alone.
  EXPECT_TRUE(HeaderHas(r, "Content-Security-Policy: default-src 'none'; style-src 'sha256-")) << r.headers;
  EXPECT_TRUE(HeaderHas(r, "frame-ancestors 'none'")) << r.headers;
  EXPECT_FALSE(HeaderHas(r, "unsafe-inline")) << r.headers;
  const std::string page = site_.www() + "../logon-page.html";
  std::ofstream(page, std::ios::binary) << r.body;
  FILE* hasher = ::popen(("python3 -c 'import base64,hashlib,re,sys; b=open(sys.argv[1],\"rb\").read(); "
                          "print(base64.b64encode(hashlib.sha256(re.search(rb\"<style>(.*?)</style>\", b, re.S)"
                          ".group(1)).digest()).decode())' '" +
                          page + "'")
                             .c_str(),
                         "r");
  ASSERT_NE(hasher, nullptr);
  char hash[128] = {};
  const bool read = std::fgets(hash, sizeof hash, hasher) != nullptr;
  ::pclose(hasher);
  ASSERT_TRUE(read);
  std::string h(hash);
  while (!h.empty() && (h.back() == '\n' || h.back() == '\r')) h.pop_back();
  EXPECT_TRUE(HeaderHas(r, "style-src 'sha256-" + h + "'")) << h << "\n" << r.headers;
}

// The first line a client of the front prints (front_clients.py), below.
std::string FrontClient(const PortalSite& site, const std::string& args, FILE** keep = nullptr);

// A body over the portal's 1 MB is refused with 413, never read cut short
// and answered as a page: by the server in front, and by the program
// itself where a server lets it through.
TEST_F(Portal, ABodyOverTheLimitIsRefusedWith413) {
  const auto output = [](const std::string& command) {
    std::string out;
    FILE* program = ::popen(command.c_str(), "r");
    if (program == nullptr) return out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, program)) > 0;) out.append(buf, n);
    (void)::pclose(program);
    return out;
  };
  const std::string big = site_.www() + "../big.body";
  // A client that asks before it sends the body (curl's "Expect:
  // 100-continue"), and one that sends it all at once, as a browser does:
  // each reads the 413 page, never a connection reset half way.
  const struct {
    size_t size;  // the body's, its form's name included
    bool asks;
    const char* code;
  } cases[] = {
      {size_t{2} << 20, true, "413"},   {size_t{50} << 20, true, "413"}, {(size_t{1} << 20) + 1, false, "413"},
      {size_t{10} << 20, false, "413"}, {size_t{1} << 20, false, "200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + (c.asks ? " asked first" : " sent at once"));
    const std::string head = "nuserid=ANNE&npassword=";
    std::ofstream(big, std::ios::binary) << head << std::string(c.size - head.size(), 'x');
    const std::string code =
        output("curl -s --http1.1 --cacert '" + site_.caFile() + "' -o /dev/null -w '%{http_code}' " +
               (c.asks ? "" : "-H 'Expect:' ") + "-H 'Content-Type: application/x-www-form-urlencoded' " +
               "--data-binary @'" + big + "' '" + site_.url() + "Brandlow.exe'");
    EXPECT_EQ(code, c.code);
  }
  // A client that sends its whole body before it reads.
  for (const auto& [size, told] : {std::pair<size_t, const char*>{size_t{10} << 20, "status 413"},
                                   {(size_t{1} << 20) + 1, "status 413"},
                                   {size_t{1} << 20, "status 200"}}) {
    EXPECT_EQ(FrontClient(site_, "big 127.0.0.9 " + std::to_string(size)), told) << size;
  }
  std::ofstream(big, std::ios::binary) << std::string((size_t{1} << 20) + 1, 'x');
  const std::string answer = output("cd '" + site_.www() + "' && REQUEST_METHOD=POST CONTENT_LENGTH=1048577 " +
                                    "SCRIPT_FILENAME='" + site_.www() + "Brandlow.exe' ./Brandlow.exe < '" + big + "'");
  EXPECT_EQ(answer.rfind("Status: 413", 0), 0u) << answer.substr(0, 200);
}

// Slow and silent connections, 16 addresses each holding its whole share
// at the front: nothing sent, half a handshake or half a request, a
// ClientHello, a request's header or its body a byte every two seconds
// (each byte would restart an idle time-out; a body's first 20 KB at once
// would fill an ordinary buffer), and requests sent with no answer read.
// They are many more than the server's places. A real log-on is still
// answered within a few seconds, while they hold: the front holds them
// without a place at lighttpd, and drops each at its whole deadline.
TEST_F(Portal, SlowClientsDoNotShutOutARealLogOn) {
  const int share = FrontLimit("presetenv PORTAL_ADDRESS_SHARE");
  ASSERT_GT(share, 0) << "front.cfg sets the share of one address";
  const int deadline = FrontLimit("timeout http-request");
  ASSERT_GT(deadline, 3) << "front.cfg sets the header's deadline";
  ASSERT_GT(FrontLimit("timeout client"), 0) << "front.cfg sets the handshake's and a silent client's";
  site_.PortalSettings("PlainLocal=No\n");  // as scripts/portal.sh writes it
  const auto logOn = [&](const char* from) {
    PortalBrowser user(site_, from);
    const auto began = std::chrono::steady_clock::now();
    net::HttpResponse r = user.LogOn("ANNE", "secret one");
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(Has(r, "Welcome Anne Smith")) << r.body.substr(0, 300);
    return took;
  };
  const std::string port = std::to_string(site_.server()->port());
  ASSERT_GT(FrontServerPlaces(), 0) << "front.cfg names lighttpd's places";
  ASSERT_GT(16 * share, FrontServerPlaces()) << "more connections than the server's places";
  for (const char* kind : {"nothing", "half-handshake", "half-request", "hello-bytes", "header-bytes", "body-bytes",
                           "body-after-20k", "slow-reader"}) {
    SCOPED_TRACE(kind);
    // The same log-on with no slow connections, in this round: what the
    // machine gives it now, however busy it is.
    const std::chrono::milliseconds alone = logOn("127.0.0.101");
    const std::string command = "python3 '" + std::string(GLASS_SOURCE_DIR) +
                                "/tests/didodevo/web/cgi/idle_connections.py' " + kind + " " + port + " " +
                                std::to_string(16 * share) + " " + std::to_string(share);
    FILE* holder = ::popen(command.c_str(), "r");
    ASSERT_NE(holder, nullptr);
    char line[64] = {};
    const bool ready = std::fgets(line, sizeof line, holder) != nullptr;
    const pid_t pid = ready ? static_cast<pid_t>(std::atoi(line + 6)) : 0;
    EXPECT_EQ(std::string(line).rfind("ready ", 0), 0u) << line;
    // Into their trickle: a ClientHello or header well begun.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::chrono::milliseconds took = logOn("127.0.0.100");
    if (pid > 0) ::kill(pid, SIGKILL);
    ::pclose(holder);
    // And once they are gone: the work their requests left the server
    // (a slow reader's are whole log-ons) slows this one as much.
    const std::chrono::milliseconds after = logOn("127.0.0.102");
    const std::chrono::milliseconds machine = std::max(alone, after);
    // Behind them it would wait until the front dropped them at their
    // deadline, seconds after it began: half of that is the bound over
    // twice the log-on as the machine gives it in this round.
    EXPECT_LT(took, 2 * machine + std::chrono::milliseconds(500 * (deadline - 3)))
        << "waited behind the slow connections";
    std::printf("%s: a log-on answered in %lld ms (%lld ms before them, %lld ms after)\n", kind,
                static_cast<long long>(took.count()), static_cast<long long>(alone.count()),
                static_cast<long long>(after.count()));
  }
}

// Requests written on one connection before their answers are read (a
// slow reader's) are served by the pool apart, one request at a time on
// the connection; a browser's, each sent once the answer before it came,
// by the server's own places, however many on one connection.
TEST_F(Portal, RequestsSentBeforeTheirAnswersAreReadGoApart) {
  const int port = site_.server()->port();
  constexpr int kCount = 12;
  struct Case {
    const char* mode;
    long fewestApart, mostApart;
  };
  // The first of a connection goes before any answer is due, so it cannot
  // be told apart; on a busy machine a request taken up late may be missed.
  const Case cases[] = {{"each", 0, 0}, {"pipelined", kCount / 2, kCount - 1}};
  int address = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const long main = FrontServed(port, "lighttpd"), apart = FrontServed(port, "apart");
    ASSERT_GE(main, 0) << "the front's statistics";
    ASSERT_GE(apart, 0);
    EXPECT_EQ(FrontClient(site_,
                          std::string(c.mode) + " 127.0.0." + std::to_string(++address) + " " + std::to_string(kCount)),
              "answered " + std::to_string(kCount));
    const long toMain = FrontServed(port, "lighttpd") - main, toApart = FrontServed(port, "apart") - apart;
    EXPECT_EQ(toMain + toApart, kCount);
    EXPECT_GE(toApart, c.fewestApart);
    EXPECT_LE(toApart, c.mostApart);
  }
}

// The front's clients, each from a source address of its own (127.0.0.0/8
// is the machine's own): the first line front_clients.py prints.
std::string FrontClient(const PortalSite& site, const std::string& args, FILE** keep) {
  const std::string port = std::to_string(site.server()->port());
  std::string mode = args.substr(0, args.find(' ')), rest = args.substr(args.find(' ') + 1);
  std::string source = rest.substr(0, rest.find(' '));
  rest = rest.find(' ') == std::string::npos ? "" : rest.substr(rest.find(' '));
  const std::string command = "python3 '" + std::string(GLASS_SOURCE_DIR) +
                              "/tests/didodevo/web/cgi/front_clients.py' " + mode + " " + source + " " + port + rest;
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) return {};
  char line[256] = {};
  std::string first = std::fgets(line, sizeof line, out) != nullptr ? line : "";
  if (!first.empty() && first.back() == '\n') first.pop_back();
  if (keep != nullptr) {
    *keep = out;
  } else {
    ::pclose(out);
  }
  return first;
}

// One address opening more connections than the front lets one address
// hold is refused beyond them (closed at once), and another address is
// still served meanwhile. (Past its share of the server's places an
// address waits its turn instead: PortalHttps.AnOfficeBehindOneAddress...)
TEST_F(Portal, OneAddressHoldsNoMoreThanItsShare) {
  const int hold = FrontLimit("presetenv PORTAL_ADDRESS_HOLD");
  ASSERT_GT(hold, 0) << "front.cfg sets the connections one address holds";
  ASSERT_LT(hold, FrontLimit("maxconn") / 8) << "a small part of the front's";
  FILE* holder = nullptr;
  const std::string held = FrontClient(site_, "hold 127.0.0.1 " + std::to_string(hold + 5), &holder);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(held.rfind("held " + std::to_string(hold) + " refused 5 ", 0), 0u) << held;
  struct Case {
    const char* who;
    const char* source;
    bool served;
  };
  // The address holding its share first: the front drops its silent
  // connections at their deadline, which a busy machine may reach while
  // the others are served.
  const Case cases[] = {{"the address holding its share", "127.0.0.1", false},
                        {"another address", "127.0.0.2", true},
                        {"a third", "127.0.0.3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    // A post a busy machine let time out is tried again: an address the
    // front shut out fails every try.
    std::string answer = FrontClient(site_, std::string("post ") + c.source);
    for (int i = 0; i < 2 && c.served && answer != "status 200"; ++i)
      answer = FrontClient(site_, std::string("post ") + c.source);
    EXPECT_EQ(answer, c.served ? "status 200" : "failed") << Why();
  }
  const size_t at = held.find(" pid ");
  if (at != std::string::npos) ::kill(std::atoi(held.c_str() + at + 5), SIGKILL);
  ::pclose(holder);
  // The places come back as the connections go.
  bool servedAgain = false;
  for (int i = 0; i < 50 && !servedAgain; ++i) {
    servedAgain = FrontClient(site_, "post 127.0.0.1") == "status 200";
    if (!servedAgain) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(servedAgain) << Why();
}

// An address opening connections faster than its rate is refused beyond
// it (about it: the front's count over the last 10 seconds weighs the
// period before by what is left of it), while another is served.
TEST_F(Portal, OneAddressOpensNoMoreThanItsRate) {
  const int rate = FrontLimit("presetenv PORTAL_ADDRESS_RATE");
  ASSERT_GT(rate, 0) << "front.cfg sets the rate of one address";
  // The rate is counted over 10 seconds: a burst that took longer (a loaded
  // machine) spans more than one count and is tried again from another
  // address.
  constexpr int kPeriod = 10;
  std::string address, burst;
  int opened = 0, refused = 0, seconds = kPeriod;
  for (int attempt = 0; attempt < 3 && seconds >= kPeriod; ++attempt) {
    address = "127.0.0." + std::to_string(6 + 10 * attempt);
    burst = FrontClient(site_, "burst " + address + " " + std::to_string(2 * rate));
    ASSERT_EQ(std::sscanf(burst.c_str(), "opened %d refused %d seconds %d", &opened, &refused, &seconds), 3) << burst;
  }
  if (seconds >= kPeriod) GTEST_SKIP() << "no burst came within the rate's period here: " << burst;
  // Judged by what the front counted in the burst, never by a connection
  // after it: the count slides, so how soon a later one is let in again
  // depends on how busy the machine is.
  EXPECT_GE(opened, rate) << burst;
  EXPECT_LE(opened, rate + rate / 2) << burst;
  EXPECT_GE(refused, rate / 2) << "the connections beyond the rate refused: " << burst;
  EXPECT_EQ(opened + refused, 2 * rate) << burst;
  EXPECT_EQ(FrontClient(site_, "post 127.0.0.7"), "status 200") << "another address is served " << Why();
}

// A connection that sends nothing is dropped by the front within its
// bound, before it reaches lighttpd.
TEST_F(Portal, AConnectionSendingNothingIsDropped) {
  const int silent = FrontLimit("timeout client");
  ASSERT_GT(silent, 0) << "front.cfg sets the bound";
  EXPECT_EQ(FrontClient(site_, "silent 127.0.0.1 " + std::to_string(silent + 3)), "closed");
}

// The program sees the client's own address (REMOTE_ADDR, which it logs and
// counts refused log-ons by), never the front's, and never one a client
// names itself: a PROXY line from a client or a forwarding header.
TEST_F(Portal, TheClientsOwnAddressReachesTheProgram) {
  struct Case {
    const char* rule;
    std::string args;
    const char* answer;
    const char* logged;  // after "page, from "; nullptr: nothing logged
  };
  const std::string proxy = "'PROXY TCP4 10.9.8.7 127.0.0.1 4000 443'";
  const Case cases[] = {
      {"from 127.0.0.2", "post 127.0.0.2", "status 200", "127.0.0.2"},
      {"from 127.0.0.3", "post 127.0.0.3", "status 200", "127.0.0.3"},
      {"a PROXY line of the client's own", "post 127.0.0.4 " + proxy, "failed", nullptr},
      {"a forwarding header", "post 127.0.0.5 '' 'X-Forwarded-For: 10.9.8.7'", "status 200", "127.0.0.5"},
      {"a forwarding header of another kind", "post 127.0.0.8 '' 'Forwarded: for=10.9.8.7'", "status 200", "127.0.0.8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(FrontClient(site_, c.args), c.answer) << Why();
    if (c.logged != nullptr) {
      EXPECT_NE(Why().find(std::string("own log-on page, from ") + c.logged + "\n"), std::string::npos) << Why();
    }
  }
  EXPECT_EQ(Why().find("10.9.8.7"), std::string::npos) << Why();
  EXPECT_EQ(Why().find("from 127.0.0.1\n"), std::string::npos) << "the front's address taken for the client's";
}

// Resets and half-closes in every state leave the front serving and write
// next to nothing to either log (a storm of them once wrote thousands of
// lines a minute to lighttpd's), and it ends cleanly when stopped.
TEST_F(Portal, TheFrontOutlastsRudeClientsAndStopsCleanly) {
  for (const char* source : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"})
    EXPECT_EQ(FrontClient(site_, std::string("rude ") + source), "done");
  net::HttpResponse r = site_.Send("GET", "/Brandlow.exe", {});
  ASSERT_TRUE(r.ok) << r.error << Why();
  EXPECT_TRUE(Has(r, "User Log On"));
  EXPECT_LT(Slurp(site_.server()->errorLog()).size() + Slurp(site_.server()->frontLog()).size(), 2000u) << Why();
  FILE* holder = nullptr;
  const std::string held = FrontClient(site_, "hold 127.0.0.3 3", &holder);
  EXPECT_TRUE(site_.StopFront()) << "SIGTERM ends it with its connections open: " << Why();
  const size_t at = held.find(" pid ");
  if (at != std::string::npos) ::kill(std::atoi(held.c_str() + at + 5), SIGKILL);
  if (holder != nullptr) ::pclose(holder);
}

TEST_F(Portal, SettingsAndLogAreNeverServed) {
  for (const char* file : {"/web.ini", "/portal.ini", "/glass.ini", "/base.html", "/portal.log"}) {
    net::HttpResponse r = site_.Send("GET", file, {});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 403) << file;
  }
}

TEST_F(Portal, ConnectionTestAnswersAFixedOk) {
  net::HttpResponse r = site_.Send("POST", "/Brandlow.exe", Encode({{"ConnectionTest", "<script>x</script>"}}));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "OK") << "never the value echoed";
  EXPECT_NE(r.contentType.find("text/plain"), std::string::npos);
}

TEST_F(Portal, ProgramNamesChooseTheEntry) {
  // Names are taken without regard to case; the partner and installation
  // entries answer no page.
  net::HttpResponse partner = site_.Send("GET", "/Tremwick.exe", {});
  ASSERT_TRUE(partner.ok) << partner.error;
  EXPECT_EQ(partner.status, 405);
  net::HttpResponse internal = site_.Send("POST", "/CorvanCGI.exe", "x");
  ASSERT_TRUE(internal.ok);
  EXPECT_EQ(internal.status, 403) << "a request not sealed under a peer's key is refused";
  EXPECT_FALSE(Has(internal, "Client Portal"));
}

// The program run as the web server runs it, without a server: the
// transport is what the environment says.
std::string RunCgi(const PortalSite& site, const std::string& env) {
  const std::string command = "cd '" + site.www() +
                              "' && env -i REQUEST_METHOD=GET SCRIPT_NAME=/Brandlow.exe "
                              "SCRIPT_FILENAME='" +
                              site.www() + "Brandlow.exe' " + env + " ./Brandlow.exe </dev/null";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

TEST_F(Portal, PlainRequestsAreRefusedUnlessLocalAndAllowed) {
  struct Case {
    const char* rule;
    const char* settings;
    const char* env;
    bool answered;
  };
  const Case cases[] = {
      {"TLS", "PlainLocal=No\n", "HTTPS=on REMOTE_ADDR=10.1.2.3", true},
      {"no TLS", "PlainLocal=No\n", "REMOTE_ADDR=127.0.0.1", false},
      {"HTTPS off", "PlainLocal=Yes\n", "HTTPS=off REMOTE_ADDR=10.1.2.3", false},
      {"no TLS, local, allowed", "PlainLocal=Yes\n", "REMOTE_ADDR=127.0.0.1", true},
      {"no TLS, allowed only from 127.0.0.1", "PlainLocal=Yes\n", "REMOTE_ADDR=10.1.2.3", false},
  };
  for (const Case& c : cases) {
    site_.PortalSettings(c.settings);
    std::string out = RunCgi(site_, c.env);
    if (c.answered) {
      EXPECT_EQ(out.rfind("Status: 200", 0), 0u) << c.rule << "\n" << out;
      EXPECT_NE(out.find("User Log On"), std::string::npos) << c.rule;
    } else {
      EXPECT_EQ(out.rfind("Status: 403", 0), 0u) << c.rule << "\n" << out;
      EXPECT_NE(out.find("HTTPS Required"), std::string::npos) << c.rule;
      EXPECT_EQ(out.find("User Log On"), std::string::npos) << c.rule;
    }
  }
  site_.PortalSettings("PlainLocal=maybe\n");
  EXPECT_EQ(RunCgi(site_, "HTTPS=on").rfind("Status: 500", 0), 0u) << "a setting it cannot read stops it";
}

// What a web client is told never names where the server keeps its files.
TEST(PortalMessages, AServerPathIsToldByItsFileNameAlone) {
  struct Case {
    const char* message;
    const char* told;
  };
  const Case cases[] = {
      {"text of 35 characters cut to the 30 of field DESCRIPT in \"/srv/glass/data/DELIVERY.dbf\"",
       "text of 35 characters cut to the 30 of field DESCRIPT in \"DELIVERY.dbf\""},
      {"cannot open /home/office/demo/data/.journal/j1 for writing", "cannot open j1 for writing"},
      {"Item Did Not Save - Stock Item Not Found : 9", "Item Did Not Save - Stock Item Not Found : 9"},
      {"Due 29/12/2026 - Length/Width Not Specified", "Due 29/12/2026 - Length/Width Not Specified"},
  };
  for (const Case& c : cases) EXPECT_EQ(didodevo::web::WithoutServerPaths(c.message), c.told);
}

// The store is written through the output door: while a read of the
// request stands failed, whoever calls it, no session is opened, moved on
// or ended, no failure counted or forgotten and no pause set; the next
// request finds each as it was.
TEST(PortalSessions, NothingIsWrittenBesideAReadThatFailed) {
  using didodevo::web::SessionStore;
  didodevo::testing::DataFolder data;
  SessionStore store(data.path());
  const auto s = store.Open(21, 7, Stamp(), 1000);
  ASSERT_TRUE(s.has_value());
  for (int n = 0; n < didodevo::web::kLogonAttempts - 1; ++n) ASSERT_GT(store.CountFailure("id:ANNE", 1000), 0);
  ASSERT_GT(store.CountFailure("id:BOB", 1000), 0);
  {
    const xbase::CommandStart request;
    xbase::NoteReadFailure({"CONTACT", "/", xbase::Status(xbase::Code::kLocked, "held"), true});
    EXPECT_FALSE(store.Open(22, 7, Stamp(), 1500).has_value()) << "opened";
    EXPECT_FALSE(store.Revoke(s->id)) << "ended";
    EXPECT_TRUE(store.Find(s->id, 1500, 6000, kWeek).has_value());
    EXPECT_FALSE(store.Find(s->id, 1000 + 6001, 6000, kWeek).has_value()) << "idle too long is no session";
    EXPECT_EQ(store.CountFailure("id:ANNE", 1500), SessionStore::kNotCounted);
    store.ClearFailures("id:BOB");
    store.Sweep(1000 + 100000, 6000);
    didodevo::web::LogonWait place = store.TakeLogonWait("id:ANNE", std::chrono::steady_clock::now());
    ASSERT_TRUE(place);
    place.setBusyUntilMs(99999999999999);
    EXPECT_EQ(place.busyUntilMs(), 0) << "a pause set";
  }
  const xbase::CommandStart next;
  EXPECT_FALSE(store.LockedOut("id:ANNE", 1600)) << "a failure counted";
  EXPECT_EQ(store.CountFailure("id:BOB", 1600), 2) << "failures forgotten";
  EXPECT_TRUE(store.Find(s->id, 1000 + 5999, 6000, kWeek).has_value()) << "removed beside the failed read";
  EXPECT_TRUE(store.Revoke(s->id));
  EXPECT_FALSE(store.Find(s->id, 1000 + 6000, 6000, kWeek).has_value());
}

TEST(PortalSessions, IdleSessionsEndAndIdsAreChecked) {
  didodevo::testing::DataFolder data;
  didodevo::web::SessionStore store(data.path());
  auto s = store.Open(21, 7, Stamp(), 1000);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->id.size(), 64u);
  EXPECT_TRUE(store.Find(s->id, 1000 + 6000, 6000, kWeek).has_value()) << "used within its idle time";
  EXPECT_TRUE(store.Find(s->id, 1000 + 11000, 6000, kWeek).has_value()) << "each use moves its idle time on";
  EXPECT_FALSE(store.Find(s->id, 1000 + 17001, 6000, kWeek).has_value()) << "idle too long";
  EXPECT_FALSE(store.Find(s->id, 1000 + 17002, 6000, kWeek).has_value()) << "and removed";
  auto t = store.Open(22, 8, Stamp(), 2000);
  ASSERT_TRUE(t.has_value());
  EXPECT_NE(t->id, s->id);
  for (const std::string& bad : {std::string("../../etc/passwd"), t->id.substr(1), std::string(64, 'G')}) {
    EXPECT_FALSE(store.Find(bad, 2000, 6000, kWeek).has_value()) << bad;
  }
  store.Revoke(t->id);
  didodevo::web::SessionGone gone = didodevo::web::SessionGone::kTimedOut;
  EXPECT_FALSE(store.Find(t->id, 2001, 6000, kWeek, &gone).has_value()) << "revoked";
  EXPECT_EQ(gone, didodevo::web::SessionGone::kNone) << "a revoked session is none, not timed out";
  EXPECT_EQ(didodevo::web::SessionFromCookie("a=1; CorvanSession=abc; b=2"), "abc");
  EXPECT_EQ(didodevo::web::SessionFromCookie("XCorvanSession=abc"), "");
}

// A session in use all along ends once its lifetime has passed from its
// log-on, told as timed out; one idle too long is told so too. A session
// keeps the stamp of its log-on; a file without one (kept before sessions
// held it) is no session.
TEST(PortalSessions, ABusySessionEndsAtItsLifetime) {
  using didodevo::web::SessionGone;
  didodevo::testing::DataFolder data;
  didodevo::web::SessionStore store(data.path());
  const auto s = store.Open(21, 7, Stamp(), 1000);
  ASSERT_TRUE(s.has_value());
  SessionGone gone = SessionGone::kTimedOut;
  for (std::time_t at = 1000; at <= 1000 + 43200; at += 3600) {
    const auto found = store.Find(s->id, at, 6000, 43200, &gone);
    ASSERT_TRUE(found.has_value()) << at;
    EXPECT_EQ(found->stamp, Stamp());
    EXPECT_EQ(gone, SessionGone::kNone);
  }
  EXPECT_FALSE(store.Find(s->id, 1000 + 43201, 6000, 43200, &gone).has_value()) << "past its lifetime";
  EXPECT_EQ(gone, SessionGone::kTimedOut);
  EXPECT_FALSE(store.Find(s->id, 1000 + 43202, 6000, 43200, &gone).has_value()) << "and removed";
  EXPECT_EQ(gone, SessionGone::kNone);

  const auto idle = store.Open(22, 7, Stamp(), 1000);
  ASSERT_TRUE(idle.has_value());
  EXPECT_FALSE(store.Find(idle->id, 1000 + 6001, 6000, 43200, &gone).has_value());
  EXPECT_EQ(gone, SessionGone::kTimedOut);

  EXPECT_FALSE(store.Open(23, 7, "not a stamp", 1000).has_value());
  // A session file of the older shape: who and when, no stamp.
  const auto old = store.Open(24, 7, Stamp(), 1000);
  ASSERT_TRUE(old.has_value());
  for (const auto& entry : std::filesystem::directory_iterator(data.path() + "/portal/sessions")) {
    std::ifstream in(entry.path());
    std::string contact;
    std::getline(in, contact);
    in.close();
    if (contact == "24") std::ofstream(entry.path(), std::ios::trunc) << "24\n7\n1000\n1000\n";
  }
  EXPECT_FALSE(store.Find(old->id, 1001, 6000, 43200, &gone).has_value());
  EXPECT_EQ(gone, SessionGone::kNone);
}

// "portal/logon/" keeps a file for each user id and address tried: the
// sweep removes those no pause or lock-out needs any more (failures older
// than the lock-out, places whose last pause has passed), and keeps a
// lock-out running, a failure counted lately, a pause still running and a
// place in use. It sweeps at most once a minute.
TEST(PortalSessions, TheSweepRemovesWhatNoPauseOrLockOutNeeds) {
  didodevo::testing::DataFolder data;
  didodevo::web::SessionStore store(data.path());
  const std::time_t now = 2'000'000'000;
  const auto files = [&] {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data.path() + "portal/logon", ec)) n += e.is_regular_file() ? 1 : 0;
    return n;
  };
  (void)store.CountFailure("id:OLD", now - 16 * 60);
  (void)store.CountFailure("id:FRESH", now - 60);
  for (int i = 0; i < didodevo::web::kLogonAttempts; ++i) (void)store.CountFailure("id:LOCKED", now - 10 * 60);
  const auto pausedUntil = [&](const char* key, long long ms) {
    didodevo::web::LogonWait place = store.TakeLogonWait(key, std::chrono::steady_clock::now());
    ASSERT_TRUE(place);
    place.setBusyUntilMs(ms);
  };
  pausedUntil("ip:127.0.0.2", (now - 5) * 1000LL);
  pausedUntil("ip:127.0.0.3", (now + 3) * 1000LL);
  std::optional<didodevo::web::LogonWait> held;
  held.emplace(store.TakeLogonWait("ip:127.0.0.4", std::chrono::steady_clock::now()));
  ASSERT_EQ(files(), 6);
  store.Sweep(now, 6000);
  EXPECT_EQ(files(), 4) << "the old failure and the pause passed are gone";
  EXPECT_TRUE(store.LockedOut("id:LOCKED", now)) << "a lock-out running is kept";
  EXPECT_EQ(store.CountFailure("id:FRESH", now), 2) << "a failure counted lately is kept";
  (void)store.CountFailure("id:OLD", now);
  store.Sweep(now + 30, 6000);
  EXPECT_EQ(files(), 5) << "not swept again within the minute";
  store.Sweep(now + 16 * 60, 6000);
  EXPECT_EQ(files(), 1) << "only the place in use is left";
  held.reset();
}

// A log-on is checked in its address's place and its user id's, one log-on
// at a time in each: another key's place is free meanwhile, a log-on waits
// its turn for a place let go, and one held past the bound is not had.
TEST(PortalSessions, ALogOnWaitsItsTurnForThePlaceOfItsKey) {
  using Clock = std::chrono::steady_clock;
  didodevo::testing::DataFolder data;
  didodevo::web::SessionStore store(data.path()), another(data.path());
  didodevo::web::LogonWait held = store.TakeLogonWait("ip:127.0.0.2", Clock::now());
  ASSERT_TRUE(held);
  EXPECT_TRUE(another.TakeLogonWait("ip:127.0.0.3", Clock::now())) << "another address";
  EXPECT_TRUE(another.TakeLogonWait("id:ANNE", Clock::now())) << "a user id";
  const auto began = Clock::now();
  EXPECT_FALSE(another.TakeLogonWait("ip:127.0.0.2", began + std::chrono::milliseconds(300)))
      << "held by another portal process all that time";
  EXPECT_GE(Clock::now() - began, std::chrono::milliseconds(300)) << "waited its bound";
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    didodevo::web::LogonWait gone = std::move(held);
  });
  EXPECT_TRUE(another.TakeLogonWait("ip:127.0.0.2", Clock::now() + std::chrono::seconds(5))) << "its turn came";
  release.join();
}

// --- log-on

TEST_F(Portal, LogonStartsASessionAndWritesHistory) {
  PortalBrowser b(site_);
  net::HttpResponse r = b.LogOn("anne ", " secret one ");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(Has(r, "Welcome Anne Smith")) << r.body << Why();
  EXPECT_TRUE(Has(r, "Log On Successful.  Please Select From The Menu Above."));
  EXPECT_TRUE(Has(r, "Anne Smith of Harbour Glaziers"));
  EXPECT_FALSE(b.cookie().empty()) << r.headers;
  EXPECT_TRUE(HeaderHas(r, "Secure; HttpOnly; SameSite=Strict")) << r.headers;
  EXPECT_TRUE(Has(r, "Name = G091 value = \"Account\""));
  didodevo::HISTORY h;
  ASSERT_TRUE(h.goTop());
  EXPECT_EQ(h.fieldGet("CLIENTREF").number(), 7);
  EXPECT_EQ(runtime::SubStr(h.fieldGet("DESCRIPT").text(), 1, 23), "Web Logon - Anne Smith ");
}

// The web server started under a login mask that lets others read what it
// makes: what the portal's program makes in the data folder on a log-on (the
// session, the history table's change file) is the folder group's only.
class PortalUnderLoginMask : public Portal {
 public:
  static void SetUpTestSuite() { mask_ = std::make_unique<glass_testing::LoginMask>(022); }
  static void TearDownTestSuite() { mask_.reset(); }

 private:
  static std::unique_ptr<glass_testing::LoginMask> mask_;
};
std::unique_ptr<glass_testing::LoginMask> PortalUnderLoginMask::mask_;

TEST_F(PortalUnderLoginMask, WhatALogonMakesInTheDataFolderIsTheGroupsOnly) {
  const std::set<std::string> before = glass_testing::PathsUnder(site_.data());
  PortalBrowser b(site_);
  net::HttpResponse r = b.LogOn("anne", "secret one");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_TRUE(Has(r, "Welcome Anne Smith")) << r.body << Why();
  EXPECT_GT(glass_testing::PathsUnder(site_.data()).size(), before.size()) << "the log-on made files";
  EXPECT_EQ(glass_testing::OpenToOthers(site_.data(), before), std::vector<std::string>{});
}

// Login CSRF: a log-on is taken only from the portal's own log-on page in
// the browser that opened it (the page's signed token and the browser's
// cookie agree); a page of another site posting one puts no browser in a
// session.
TEST_F(Portal, ALogOnNotFromItsOwnPageIsNotTaken) {
  const LogonPage first = OpenLogonPage(*site_.server());
  const LogonPage second = OpenLogonPage(*site_.server());
  ASSERT_FALSE(first.cookie.empty());
  ASSERT_FALSE(first.state.empty());
  struct Case {
    const char* rule;
    std::string state, cookie;
    bool taken;
  };
  const Case cases[] = {
      {"no page at all", "", "", false},
      {"the page's state without its cookie (posted from another site)", first.state, "", false},
      {"the cookie of another page", first.state, second.cookie, false},
      {"its own page in its own browser", second.state, second.cookie, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Form form = {{"nuserid", "ANNE"}, {"npassword", "secret one"}, {"G089", "Log On"}};
    if (!c.state.empty()) form.emplace_back("pelstuff", c.state);
    net::HttpResponse r =
        site_.Send("POST", "/Brandlow.exe", Encode(form), c.cookie.empty() ? "" : "Cookie: " + c.cookie + "\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Has(r, "Welcome Anne Smith"), c.taken) << r.body.substr(0, 300);
    EXPECT_EQ(HeaderHas(r, "Set-Cookie: CorvanSession="), c.taken) << r.headers;
    EXPECT_EQ(Has(r, "Log On Page Expired - Please Log On Again"), !c.taken);
  }
}

TEST_F(Portal, LogonRefusalsTellNothingOfTheUserId) {
  struct Case {
    const char* rule;
    const char* id;
    const char* password;
    const char* message;
  };
  const Case cases[] = {
      {"empty id", "", "x", "Logon Unsuccessful - Enter User Id and Password"},
      {"unknown id", "NOBODY", "secret one", "Logon Unsuccessful - Invalid Userid or Password"},
      {"wrong password", "ANNE", "secret two", "Logon Unsuccessful - Invalid Userid or Password"},
      {"a prefix of a stored id", "ANN", "secret one", "Logon Unsuccessful - Invalid Userid or Password"},
      {"a stored id is a prefix of it", "ANNEX", "secret one", "Logon Unsuccessful - Invalid Userid or Password"},
  };
  for (const Case& c : cases) {
    PortalBrowser b(site_);
    net::HttpResponse r = b.LogOn(c.id, c.password);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(Has(r, c.message)) << c.rule << "\n" << r.body;
    EXPECT_TRUE(b.cookie().empty()) << c.rule;
    EXPECT_FALSE(Has(r, "Welcome")) << c.rule;
  }
  didodevo::HISTORY h;
  EXPECT_EQ(h.table().recCount(), 0u) << "a failed log-on writes no history";
}

TEST_F(Portal, SixthFailedLogonIsLockedOutEvenWithTheRightPasswordForThatUserOnly) {
  PortalBrowser b(site_);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(Has(b.LogOn("ANNE", "guess"), "Invalid Userid or Password")) << i;
  }
  EXPECT_TRUE(Has(b.LogOn("ANNE", "guess"), "Too Many Attempts")) << "the fifth failure locks";
  net::HttpResponse sixth = b.LogOn("ANNE", "secret one");
  EXPECT_TRUE(Has(sixth, "Too Many Attempts")) << sixth.body;
  EXPECT_FALSE(Has(sixth, "Welcome"));
  // Only the user id is locked out: another user behind the same address
  // (an office's one address) still logs on.
  PortalBrowser colleague(site_);
  net::HttpResponse bob = colleague.LogOn("BOB", "secret two");
  EXPECT_FALSE(Has(bob, "Too Many Attempts")) << bob.body;
  EXPECT_TRUE(Has(bob, "Welcome")) << bob.body;
  EXPECT_TRUE(fs::exists(site_.data() + "portal/logon")) << "counted in the data folder";
}

// A log-on whose address's place stays held past the bound is answered
// without its password checked (a guess is never answered before its
// pause, a minute here), and counts no failure; one from another address
// is checked meanwhile.
TEST_F(Portal, ALogOnIsNotCheckedWithoutItsTurn) {
  site_.PortalSettings("LogonDelayMs=60000\n");
  didodevo::web::SessionStore store(site_.data());
  std::optional<didodevo::web::LogonWait> held;
  held.emplace(store.TakeLogonWait("ip:127.0.0.1", std::chrono::steady_clock::now()));
  ASSERT_TRUE(*held);
  PortalBrowser b(site_);
  for (const char* password : {"guess", "secret one"}) {
    const auto began = std::chrono::steady_clock::now();
    net::HttpResponse r = b.LogOn("ANNE", password);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(Has(r, "Logon Unsuccessful - Too Many Log Ons At Once - Please Try Again Later")) << r.body;
    EXPECT_FALSE(Has(r, "Welcome"));
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(didodevo::web::kLogonWaitMs))
        << "waited its turn first";
  }
  PortalBrowser elsewhere(site_, "127.0.0.2");
  EXPECT_TRUE(Has(elsewhere.LogOn("BOB", "secret two"), "Welcome Jones")) << "another address's turn";
  held.reset();
  EXPECT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome")) << "nothing counted while unchecked";
}

// Password spraying: k refused log-ons at once from one address, each on a
// user id of its own. They are checked one at a time, each answered only
// after its own pause and the pauses of those before it; those left
// without a turn in time are told "Too Many", their passwords unchecked.
TEST_F(Portal, RefusedLogOnsAtOnceAreNeverAnsweredBeforeThePause) {
  constexpr int kPauseMs = 1000;
  // Every caller here is 127.0.0.1, and the front would close those beyond
  // the share of one address before the portal saw them: the portal's own
  // rule is tried on a site whose front lets each of them through.
  PortalSite spray(64);
  ASSERT_TRUE(spray.started()) << spray.log();
  spray.PortalSettings("LogonDelayMs=" + std::to_string(kPauseMs) + "\n");
  for (const int k : {4, 8, 32}) {
    SCOPED_TRACE(k);
    struct Answer {
      std::string body;
      std::chrono::milliseconds took{0};
    };
    std::vector<Answer> answers(k);
    std::vector<std::thread> callers;
    for (int i = 0; i < k; ++i) {
      callers.emplace_back([&, i] {
        PortalBrowser b(spray);
        const auto began = std::chrono::steady_clock::now();
        net::HttpResponse r = b.LogOn("SPRAY" + std::to_string(k) + "X" + std::to_string(i), "Winter2026");
        answers[i].took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        answers[i].body = r.ok ? r.body : "(no answer) " + r.error;
      });
    }
    for (std::thread& t : callers) t.join();
    std::vector<long> checked;
    for (const Answer& a : answers) {
      if (a.body.find("Invalid Userid or Password") != std::string::npos) {
        checked.push_back(a.took.count());
      } else {
        EXPECT_NE(a.body.find("Too Many Log Ons At Once"), std::string::npos) << a.body.substr(0, 300);
      }
    }
    ASSERT_GE(checked.size(), 1u);
    std::sort(checked.begin(), checked.end());
    for (size_t i = 0; i < checked.size(); ++i)
      EXPECT_GE(checked[i], kPauseMs * static_cast<long>(i + 1)) << "a guess answered before the pauses before it";
  }
}

// Right log-ons at once, with the pause the site is served with: every one
// is let in, however many arrive together (from 25 addresses, two of them
// from each at most).
TEST_F(Portal, RightLogOnsAtOnceAreAllLetIn) {
  site_.PortalSettings("PlainLocal=No\n");  // as scripts/portal.sh writes it: the pause its default
  constexpr int kMost = 50;
  for (int i = 0; i < kMost; ++i)
    site_.AddContact(100 + i, 7, "USER" + std::to_string(i), "secret " + std::to_string(i), kAll, "User",
                     std::to_string(i));
  for (const int k : {9, 16, kMost}) {
    SCOPED_TRACE(k);
    std::vector<std::string> answers(k);
    std::vector<std::thread> callers;
    for (int i = 0; i < k; ++i) {
      callers.emplace_back([&, i] {
        PortalBrowser b(site_, "127.0.0." + std::to_string(20 + i % 25));
        net::HttpResponse r = b.LogOn("USER" + std::to_string(i), "secret " + std::to_string(i));
        answers[i] = r.ok ? r.body : "(no answer) " + r.error;
      });
    }
    for (std::thread& t : callers) t.join();
    for (int i = 0; i < k; ++i)
      EXPECT_TRUE(std::regex_search(answers[i], std::regex("Welcome User " + std::to_string(i) + "[^0-9]")))
          << i << "\n"
          << answers[i].substr(0, 400);
  }
}

// Wrong log-ons kept in flight, from one address or spread over many (each
// of 127.0.0.0/8 an address of its own): a right log-on from another
// address is let in meanwhile, about as soon as the same log-on with no
// guesses in the same round. A refused log-on's pause keeps no place at
// the server, so however many addresses guess at once, they hold none of
// its places through their pauses (were they held, the log-on would wait
// for the pauses before it: seconds more for every 32 guesses).
TEST_F(Portal, GuessesInFlightLeaveOtherAddressesTheirTurn) {
  site_.PortalSettings("PlainLocal=No\n");  // the default pause, as scripts/portal.sh serves
  const int places = FrontServerPlaces();
  ASSERT_GT(places, 0) << "front.cfg sets lighttpd's places";
  struct Case {
    const char* rule;
    int addresses, each;
  };
  const Case cases[] = {{"8 from one address", 1, 8},
                        {"16 over 8 addresses", 8, 2},
                        {"32 over 16 addresses", 16, 2},
                        {"128 over 64 addresses", 64, 2},
                        {"500 over 250 addresses", 250, 2}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // The same log-on with no guesses, in this round: what the machine
    // gives it now, however busy it is.
    const auto logOn = [&] {
      PortalBrowser user(site_, "127.0.0." + std::to_string(30 + round));
      const auto began = std::chrono::steady_clock::now();
      net::HttpResponse r = user.LogOn("BOB", "secret two");
      const auto took = std::chrono::steady_clock::now() - began;
      EXPECT_TRUE(Has(r, "Welcome Jones")) << r.body.substr(0, 400);
      return std::chrono::duration_cast<std::chrono::milliseconds>(took);
    };
    std::chrono::milliseconds alone{0};
    for (int i = 0; i < 3; ++i) alone = std::max(alone, logOn());
    std::atomic<bool> done{false};
    std::atomic<int> guesses{0};
    std::vector<std::thread> guessers;
    for (int a = 0; a < c.addresses; ++a) {
      for (int j = 0; j < c.each; ++j) {
        guessers.emplace_back([&, a, j] {
          PortalBrowser b(site_, "127.1." + std::to_string(round) + "." + std::to_string(1 + a));
          for (int n = 0; n < 30 && !done; ++n) {
            (void)b.LogOn("GUESS" + std::to_string(round) + "X" + std::to_string(a) + "X" + std::to_string(j),
                          "guess " + std::to_string(n));
            ++guesses;
          }
        });
      }
    }
    // Every guesser answered once, and its next guess in flight, pausing.
    for (int i = 0; i < 300 && guesses < c.addresses * c.each; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The best of three beside the guesses: a moment the machine stalled
    // costs one try, a place a pause held costs every try.
    std::chrono::milliseconds beside = std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) beside = std::min(beside, logOn());
    std::printf("%s: a log-on answered in %lld ms (%lld ms with no guesses)\n", c.rule,
                static_cast<long long>(beside.count()), static_cast<long long>(alone.count()));
    // Were the pauses kept in the server's places, the log-on would queue
    // behind them: a second at least for every places guesses beyond the
    // places. Judged where that stands clear of what the machine gives the
    // log-on in this round (the guessers' own work slows a busy machine
    // too), with half of it as the bound.
    const int inFlight = c.addresses * c.each;
    const std::chrono::milliseconds queued{1000LL * std::max(0, inFlight - places) / places};
    if (queued > 4 * alone + std::chrono::seconds(3)) {
      EXPECT_LT(beside, alone + queued / 2) << "the guesses kept the server's places";
    }
    done = true;
    for (std::thread& t : guessers) t.join();
    EXPECT_GE(guesses.load(), c.addresses * c.each) << "the guesses were answered";
    ++round;
  }
}

// --- the session and the refusals

TEST_F(Portal, ActionWithoutSessionIsRefused) {
  PortalBrowser b(site_);
  net::HttpResponse r = b.Post({{"G091", "Account"}});
  EXPECT_TRUE(Has(r, "Error - No User Reference")) << r.body;
  EXPECT_FALSE(Has(r, "Account Details"));
}

TEST_F(Portal, LogOffRevokesTheSession) {
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  const std::string cookie = b.cookie();
  const std::string page = b.state();
  net::HttpResponse off = b.Post({{"G090", "Log Off"}});
  EXPECT_TRUE(Has(off, "User Log On"));
  EXPECT_TRUE(b.cookie().empty()) << "the browser is told to forget it";
  // The old cookie and the old page are refused from now on.
  PortalBrowser replay(site_);
  replay.setCookie(cookie);
  replay.setState(page);
  net::HttpResponse r = replay.Post({{"G091", "Account"}});
  EXPECT_TRUE(Has(r, "Error - No User Reference")) << r.body;

  // A second log-on in one browser ends the first session.
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  PortalBrowser first(site_);
  first.setCookie(b.cookie());
  first.setState(b.state());
  ASSERT_TRUE(Has(b.LogOn("BOB", "secret two"), "Welcome Jones"));
  EXPECT_TRUE(Has(first.Post({{"G091", "Account"}}), "Error - No User Reference"));
  EXPECT_TRUE(Has(b.Post({{"G091", "Account"}}), "Account Details")) << "the new one stands";
}

TEST_F(Portal, ExpiredOrAlteredPageShowsTheLogonPage) {
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  pelweb::WebVariable state(b.state().substr(0, b.state().rfind('|')));
  // A page stamped 6001 seconds ago, signed as the server signs.
  std::time_t old = std::time(nullptr) - 6001;
  std::tm tm{};
  localtime_r(&old, &tm);
  state.PutArrayElement(pelweb::WebTimeStamp(D(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                                             tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec),
                        1);
  const std::string stale = pelweb::SignState(state.CreateVariable(), kStateSecret);
  net::HttpResponse r = b.Post({{"G091", "Account"}, {"pelstuff", stale}});
  EXPECT_TRUE(Has(r, "Session Timed Out - Please Log On Again")) << r.body;
  EXPECT_FALSE(Has(r, "Account Details"));

  PortalBrowser again(site_);
  ASSERT_TRUE(Has(again.LogOn("ANNE", "secret one"), "Welcome"));
  std::string altered = again.state();
  altered[0] = altered[0] == '2' ? '1' : '2';
  r = again.Post({{"G091", "Account"}, {"pelstuff", altered}});
  EXPECT_TRUE(Has(r, "Session Timed Out")) << "a state whose signature fails has no stamp";
}

TEST_F(Portal, PageOfAnotherUserIsRefused) {
  PortalBrowser anne(site_), bob(site_);
  ASSERT_TRUE(Has(anne.LogOn("ANNE", "secret one"), "Welcome"));
  ASSERT_TRUE(Has(bob.LogOn("BOB", "secret two"), "Welcome"));
  // Anne's session with a page that was made for Bob.
  net::HttpResponse r = anne.Post({{"G091", "Account"}, {"pelstuff", bob.state()}});
  EXPECT_TRUE(Has(r, "Page Belongs To Another User")) << r.body;
  EXPECT_FALSE(Has(r, "Account Details"));
}

TEST_F(Portal, MissingRightIsRefusedOnTheServer) {
  PortalBrowser b(site_);
  net::HttpResponse welcome = b.LogOn("NORIGHTS", "secret three");
  ASSERT_TRUE(Has(welcome, "Welcome Nora Little")) << welcome.body;
  EXPECT_FALSE(Has(welcome, "Name = G091")) << "the menu hides what the rights do not allow";
  EXPECT_TRUE(Has(welcome, "Name = G093 value = \"Orders\""));
  // The action posted all the same is refused.
  for (const char* action :
       {"G091", "G092", "G094", "G096", "G105", "G108", "G127", "G128", "G099", "submitsiteorder"}) {
    net::HttpResponse r = b.Post({{action, "x"}});
    EXPECT_TRUE(Has(r, "Access Denied - This Option Is Not Available To You")) << action << "\n" << r.body;
  }
  EXPECT_NE(site_.log().find("Portal: contact 23 refused G091 without the right"), std::string::npos)
      << "a refusal is a page and a log line";
  EXPECT_NE(site_.log().find("Portal: contact 23 refused submitsiteorder without the right"), std::string::npos);
}

TEST_F(Portal, UnknownActionAndOtherMethods) {
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  EXPECT_TRUE(Has(b.Post({{"G111", "View Selected Quote"}}), "Request Not Available - Still Under Development"));
  net::HttpResponse edit = b.Post({{"invedit", "1"}});
  EXPECT_TRUE(Has(edit, "Client Portal"));
  EXPECT_TRUE(Has(edit, "Name = G090 value = \"Log Off\"")) << "the full top menu";
}

// --- the account pages

TEST_F(Portal, AccountSummary) {
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                             {"ORDER", 1001.0},
                             {"CUSTORDNO", std::string("PO <b>77</b>")},
                             {"INVDATE", Value(D(2026, 3, 2))}});
  AddRow<didodevo::INVOICE>(
      {{"CLIENTREF", 7.0}, {"ORDER", 1002.0}, {"CUSTORDNO", std::string("PO 78")}, {"INVDATE", Value(D(2026, 4, 9))}});
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 8.0}, {"ORDER", 1003.0}, {"INVDATE", Value(D(2026, 5, 1))}});
  AddRow<didodevo::PAYMENT>(
      {{"CLIENTREF", 7.0}, {"PAYREF", 501.0}, {"AMOUNT", 250.0}, {"PAYDATE", Value(D(2026, 4, 1))}});
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  net::HttpResponse r = b.Post({{"G091", "Account"}});
  EXPECT_TRUE(Has(r, "Account Details")) << r.body << Why();
  KeepPage("portal-account.html", r.body);
  EXPECT_TRUE(Has(r, "$5,000.00")) << r.body;
  EXPECT_TRUE(Has(r, "$1,234.50"));
  EXPECT_TRUE(Has(r, "$42.25")) << "over due is both overdue columns";
  EXPECT_TRUE(Has(r, "$640.00"));
  EXPECT_TRUE(Has(r, "Our Ref:1002, Your ref:PO 78, Placed:09/04/2026")) << "the newest order of the client";
  EXPECT_TRUE(Has(r, "Our Ref:501, Amount:$250.00, Received:01/04/2026"));
  EXPECT_FALSE(Has(r, "Name = G091 value")) << "its own menu entry hidden";

  PortalBrowser bob(site_);
  ASSERT_TRUE(Has(bob.LogOn("BOB", "secret two"), "Welcome"));
  net::HttpResponse other = bob.Post({{"G091", "Account"}});
  EXPECT_TRUE(Has(other, "Our Ref:1003"));
  EXPECT_TRUE(Has(other, "Last Payment :")) << other.body;
  EXPECT_TRUE(Has(other, "No Activity"));
}

TEST_F(Portal, OpenOrdersPageNineteenRowsAtATime) {
  for (int n = 1; n <= 45; ++n) {
    AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                               {"ORDER", 2000.0 + n},
                               {"PRINTEDC", Value(D(2026, 5, 1))},
                               {"CUSTORDNO", std::string(n == 44 ? "<script>alert(1)</script>" : "REF")}});
  }
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 8.0}, {"ORDER", 2100.0}, {"PRINTEDC", Value(D(2026, 5, 1))}});
  AddRow<didodevo::INVOICE>(
      {{"CLIENTREF", 7.0}, {"ORDER", 2101.0}, {"PRINTEDI", Value(D(2026, 5, 1))}, {"PRINTEDC", Value(D(2026, 5, 1))}});
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  auto first = [](const std::vector<std::string>& p) { return p.empty() ? std::string() : p.front(); };
  auto last = [](const std::vector<std::string>& p) { return p.empty() ? std::string() : p.back(); };
  net::HttpResponse r = b.Post({{"G093", "Orders"}});
  std::vector<std::string> page = Picks(r.body);
  ASSERT_EQ(page.size(), 20u) << r.body << Why();
  EXPECT_EQ(first(page), "2045") << "highest number first";
  EXPECT_EQ(last(page), "2026");
  EXPECT_TRUE(Has(r, "In Production"));
  EXPECT_TRUE(Has(r, "&lt;script&gt;alert(1)&lt;/script&gt;")) << "text from the tables is escaped";
  EXPECT_FALSE(Has(r, "<script>alert"));
  page = Picks(b.Post({{"G101", "Next"}}).body);
  EXPECT_EQ(first(page), "2026");
  EXPECT_EQ(last(page), "2007");
  page = Picks(b.Post({{"G101", "Next"}}).body);
  EXPECT_EQ(first(page), "2007");
  EXPECT_EQ(last(page), "2001");
  EXPECT_EQ(page.size(), 7u);
  page = Picks(b.Post({{"G100", "Previous"}}).body);
  EXPECT_EQ(first(page), "2026");
  page = Picks(b.Post({{"G093", "Orders"}}).body);
  EXPECT_EQ(first(page), "2045") << "the menu entry starts at the top";
}

TEST_F(Portal, InvoicesAndReadyForDelivery) {
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                             {"ORDER", 3001.0},
                             {"PRINTEDC", Value(D(2026, 5, 1))},
                             {"PRINTEDI", Value(D(2026, 5, 3))},
                             {"COST", 100.0},
                             {"STAX", 10.0},
                             {"DELIVCHG", 5.0},
                             {"BAL", 15.0}});
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                             {"ORDER", 3002.0},
                             {"PRINTEDC", Value(D(2026, 5, 1))},
                             {"DINDESP", Value(D(2026, 5, 2))},
                             {"TOBEDEL", Value(D(2026, 5, 9))}});
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                             {"ORDER", 3003.0},
                             {"PRINTEDC", Value(D(2026, 5, 1))},
                             {"DINDESP", Value(D(2026, 5, 2))},
                             {"TOBEDEL", Value(D(2026, 5, 4))}});
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  net::HttpResponse inv = b.Post({{"G092", "Invoices"}});
  EXPECT_EQ(Picks(inv.body), std::vector<std::string>{"3001"}) << inv.body;
  EXPECT_TRUE(Has(inv, "$115.00")) << "the gross total";
  EXPECT_TRUE(Has(inv, "$15.00"));
  net::HttpResponse ready = b.Post({{"G112", "Orders Ready For Delivery"}});
  EXPECT_EQ(Picks(ready.body), (std::vector<std::string>{"3003", "3002"})) << "earliest delivery first";
  EXPECT_TRUE(Has(ready, "Ready For Delivery"));
}

TEST_F(Portal, InvoiceFormAndItsEmailRequest) {
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                             {"ORDER", 4001.0},
                             {"PRINTEDC", Value(D(2026, 5, 1))},
                             {"PRINTEDI", Value(D(2026, 5, 3))},
                             {"CUSTORDNO", std::string("SITE 4")},
                             {"EMAILFLAG", static_cast<double>(0x1000)},
                             {"STREET1", std::string("1 Quay St")}});
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0}, {"ORDER", 4002.0}, {"PRINTEDC", Value(D(2026, 5, 1))}});
  AddRow<didodevo::INVOICE>(
      {{"CLIENTREF", 8.0}, {"ORDER", 4003.0}, {"PRINTEDI", Value(D(2026, 5, 3))}, {"CUSTORDNO", std::string("BOBS")}});
  AddRow<didodevo::DELIVERYBASE>(
      {{"ORDER", 4001.0}, {"DELREF", 91.0}, {"PIECES", 2.0}, {"DEBIT", 80.0}, {"DESCRIPT", std::string("KITCHEN")}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 4001.0}, {"PAYREF", 5.0}, {"CREDIT", 20.0}});
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  net::HttpResponse form = b.Post({{"G105", "View Selected Invoice"}, {"dispdet", "4001"}});
  EXPECT_TRUE(Has(form, "SITE 4")) << form.body << Why();
  EXPECT_TRUE(Has(form, "1 Quay St"));
  EXPECT_TRUE(Has(form, "KITCHEN"));
  EXPECT_EQ(Picks(form.body), std::vector<std::string>{"91"}) << "payment lines are no items";
  EXPECT_TRUE(Has(form, "name=\"G127\" value=\"Email Invoice\""));
  net::HttpResponse mail = b.Post({{"G127", "Email Invoice"}});
  EXPECT_TRUE(Has(mail, "Selected Invoice Will Be Emailed To The Registered Email Address")) << mail.body;
  {
    didodevo::INVOICE o;
    ASSERT_TRUE(o.setOrder("IORDER"));
    ASSERT_TRUE(o.seek(Value(4001.0)));
    EXPECT_EQ(o.fieldGet("EMAILFLAG").number(), 0x1010);
  }
  // Not invoiced: no button, and the request is refused.
  net::HttpResponse open = b.Post({{"G102", "View Selected Order"}, {"dispdet", "4002"}});
  EXPECT_TRUE(Has(open, "Our Order Reference :")) << open.body;
  EXPECT_FALSE(Has(open, "Email Invoice"));
  EXPECT_TRUE(Has(b.Post({{"G127", "Email Invoice"}}), "Error Emailing Invoice"));
  // Another client's order, or none chosen.
  EXPECT_TRUE(Has(b.Post({{"G105", "x"}, {"dispdet", "4003"}}), "Invoice Not Found"));
  EXPECT_TRUE(Has(b.Post({{"G102", "x"}}), "Invoice Not Found"));
}

TEST_F(Portal, PaymentsListAndForm) {
  for (int n = 1; n <= 25; ++n) {
    AddRow<didodevo::PAYMENT>(
        {{"CLIENTREF", 7.0}, {"PAYREF", 600.0 + n}, {"AMOUNT", 10.0 * n}, {"PAYDATE", Value(D(2026, 1, n))}});
  }
  AddRow<didodevo::PAYMENT>(
      {{"CLIENTREF", 8.0}, {"PAYREF", 700.0}, {"AMOUNT", 1.0}, {"PAYDATE", Value(D(2026, 1, 1))}});
  AddRow<didodevo::INVOICE>(
      {{"CLIENTREF", 7.0}, {"ORDER", 5001.0}, {"COST", 300.0}, {"PRINTEDI", Value(D(2026, 1, 2))}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 5001.0}, {"PAYREF", 625.0}, {"CREDIT", 120.0}});
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  std::vector<std::string> page = Picks(b.Post({{"G094", "Payments"}}).body);
  ASSERT_EQ(page.size(), 20u) << Why();
  EXPECT_EQ(page.front(), "625") << "newest first";
  page = Picks(b.Post({{"G107", "Next"}}).body);
  EXPECT_EQ(page.front(), "606");
  EXPECT_EQ(page.back(), "601");
  page = Picks(b.Post({{"G107", "Next"}}).body);
  EXPECT_EQ(page.front(), "606") << "running off the end stays on the page";
  net::HttpResponse form = b.Post({{"G108", "View Selected Payment"}, {"dispdet", "625"}});
  EXPECT_TRUE(Has(form, "$250.00")) << form.body;
  EXPECT_TRUE(Has(form, "$120.00")) << "the allocation";
  EXPECT_TRUE(Has(form, "$300.00")) << "the invoice's gross";
  EXPECT_TRUE(Has(b.Post({{"G108", "x"}, {"dispdet", "700"}}), "Payment Not Found"));
}

TEST_F(Portal, EveryListActionAnswersItsPage) {
  struct Case {
    const char* action;
    const char* heading;
    const char* button;  // one of the page's own buttons
  };
  const Case cases[] = {
      {"G116", "Orders Ready For Delivery", "Name = G117 value=\"Next\""},
      {"G117", "Orders Ready For Delivery", "Name = G116 value=\"Previous\""},
      {"G103", "Invoices", "Name = G105 value=\"View Selected Invoice\""},
      {"G104", "Invoices", "Name = G103 value=\"Previous\""},
      {"G106", "Payments", "Name = G108 value=\"View Selected Payment\""},
      {"G109", "Quotes", "Name = G110 value=\"Next\""},
      {"G110", "Quotes", "Name = G109 value=\"Previous\""},
      {"G100", "Orders", "Name = G125 value=\"Find Our Reference\""},
      {"G096", "Statement", "name=\"G128\" value=\"Email Statement\""},
  };
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  for (const Case& c : cases) {
    net::HttpResponse r = b.Post({{c.action, "x"}});
    EXPECT_TRUE(Has(r, std::string("<b>") + c.heading + "</b>")) << c.action << "\n" << r.body;
    EXPECT_TRUE(Has(r, c.button)) << c.action;
  }
  // The statement of the menu is dated the last day of the month before.
  const Date today = Date::Today();
  net::HttpResponse r = b.Post({{"G096", "Statement"}});
  EXPECT_TRUE(Has(r, "value=\"" + runtime::DTOC(today.addDays(-today.day())) + "\"")) << r.body;
}

TEST(StatementAgeing, MonthsCountTwelvePerYear) {
  struct Case {
    Date invoiced, statement;
    int months, bucket;
  };
  const Case cases[] = {
      {D(2026, 3, 15), D(2026, 3, 31), 0, 0},  {D(2026, 2, 2), D(2026, 3, 31), 1, 1},
      {D(2026, 1, 20), D(2026, 3, 31), 2, 2},  {D(2025, 12, 20), D(2026, 3, 31), 3, 3},
      {D(2024, 12, 5), D(2026, 1, 31), 13, 3},  // two years and one month back: not "30 Days"
      {D(2025, 1, 31), D(2026, 1, 1), 12, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(didodevo::web::AgeingMonths(c.invoiced, c.statement), c.months) << runtime::DTOC(c.invoiced);
    EXPECT_EQ(didodevo::web::AgeingBucket(c.months), c.bucket) << runtime::DTOC(c.invoiced);
  }
  EXPECT_EQ(didodevo::web::StatementDate(Date(), D(2026, 3, 14)), D(2026, 2, 28));
}

TEST_F(Portal, StatementAgesWhatWasDueAtItsDate) {
  // 100.00 invoiced 15 March, 40.00 paid before 31 March and 60.00 after.
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                             {"ORDER", 6001.0},
                             {"COST", 100.0},
                             {"BAL", 0.0},
                             {"PRINTEDI", Value(D(2026, 3, 15))},
                             {"CUSTORDNO", std::string("MARCH")}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 6001.0}, {"DELREF", 1.0}, {"DEBIT", 100.0}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 6001.0}, {"PAYREF", 801.0}, {"CREDIT", 40.0}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 6001.0}, {"PAYREF", 802.0}, {"CREDIT", 60.0}});
  AddRow<didodevo::PAYMENT>({{"CLIENTREF", 7.0}, {"PAYREF", 801.0}, {"PAYDATE", Value(D(2026, 3, 20))}});
  AddRow<didodevo::PAYMENT>({{"CLIENTREF", 7.0}, {"PAYREF", 802.0}, {"PAYDATE", Value(D(2026, 4, 2))}});
  // 50.00 of December two years before: 15 months, "90 Days".
  AddRow<didodevo::INVOICE>(
      {{"CLIENTREF", 7.0}, {"ORDER", 6002.0}, {"COST", 50.0}, {"PRINTEDI", Value(D(2024, 12, 5))}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 6002.0}, {"DELREF", 2.0}, {"DEBIT", 50.0}});
  // Left out: after the date, a remake, another client.
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0}, {"ORDER", 6003.0}, {"COST", 9.0}, {"PRINTEDI", Value(D(2026, 4, 1))}});
  AddRow<didodevo::INVOICE>(
      {{"CLIENTREF", 7.0}, {"ORDER", 6004.0}, {"COST", 9.0}, {"NCRREF", 3.0}, {"PRINTEDI", Value(D(2026, 3, 1))}});
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 8.0}, {"ORDER", 6005.0}, {"COST", 9.0}, {"PRINTEDI", Value(D(2026, 3, 1))}});
  for (double order : {6003.0, 6004.0, 6005.0}) AddRow<didodevo::DELIVERYBASE>({{"ORDER", order}, {"DEBIT", 9.0}});
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  net::HttpResponse r = b.Post({{"G129", "Select Statement Date"}, {"statementdate", "31/03/2026"}});
  ASSERT_TRUE(Has(r, "Statement")) << r.body << Why();
  // The ageing row: date, terms, total 110.00, 90 days 50.00, 60, 30, current 60.00.
  std::regex row("31/03/2026[^$]*\\$110\\.00[^$]*\\$50\\.00[^$]*\\$0\\.00[^$]*\\$0\\.00[^$]*\\$60\\.00");
  EXPECT_TRUE(std::regex_search(r.body, row)) << r.body;
  EXPECT_TRUE(Has(r, ">801<") || Has(r, "801 </td>")) << "the payment before the date";
  EXPECT_FALSE(Shows(r, "802")) << "the payment after it";
  for (const char* left : {"6003", "6004", "6005"}) EXPECT_FALSE(Shows(r, left)) << left;

  net::HttpResponse mail = b.Post({{"G128", "Email Statement"}, {"statementdate", "31/03/2026"}});
  EXPECT_TRUE(Has(mail, "Selected Statement Will Be Emailed To The Registered Email Address")) << mail.body;
  didodevo::CLIENT c;
  ASSERT_TRUE(c.setOrder("CLREF"));
  ASSERT_TRUE(c.seek(Value(7.0)));
  EXPECT_EQ(c.fieldGet("EMAILFLAG").number(), 32);
  EXPECT_EQ(c.fieldGet("ATBDATEA").date(), D(2026, 3, 31));
}

// A page read beside a table another workstation holds (as a Re-index
// holds each in turn) would be short: the last order or payment shown as
// none, a payment left out of the statement, orders missing from the list.
// It is never shown: the page says it cannot be shown now and names the
// table; once the table is free the same request shows the whole page.
TEST_F(Portal, APageBesideAHeldTableSaysItCannotBeShownNow) {
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                             {"ORDER", 6001.0},
                             {"COST", 100.0},
                             {"PRINTEDI", Value(D(2026, 3, 15))},
                             {"PRINTEDC", Value(D(2026, 3, 1))},
                             {"INVDATE", Value(D(2026, 3, 2))}});
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0}, {"ORDER", 6002.0}, {"PRINTEDC", Value(D(2026, 5, 1))}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 6001.0}, {"DELREF", 1.0}, {"DEBIT", 100.0}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 6001.0}, {"PAYREF", 801.0}, {"CREDIT", 40.0}});
  AddRow<didodevo::PAYMENT>(
      {{"CLIENTREF", 7.0}, {"PAYREF", 801.0}, {"AMOUNT", 40.0}, {"PAYDATE", Value(D(2026, 3, 20))}});
  const struct {
    const char* page;
    Form form;
    const char* whole;            // what the whole page shows
    std::set<std::string> reads;  // the tables it reads of these
  } pages[] = {
      {"account", {{"G091", "Account"}}, "Our Ref:801, Amount:$40.00, Received:20/03/2026", {"PAYMENT", "INVOICE"}},
      {"statement",
       {{"G129", "Select Statement Date"}, {"statementdate", "31/03/2026"}},
       ">801 </td>",
       {"PAYMENT", "INVOICE", "DELIVERY"}},
      {"open orders", {{"G093", "Orders"}}, "6002 </td>", {"INVOICE"}},
  };
  const peldll::TableDesc* held[] = {&didodevo::PAYMENT::Description(), &didodevo::INVOICE::Description(),
                                     &didodevo::DELIVERYBASE::Description()};
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    const net::HttpResponse sound = b.Post(p.form);
    ASSERT_TRUE(Has(sound, p.whole)) << sound.body << Why();
    for (const peldll::TableDesc* d : held) {
      const std::string name = glass_testing::HeldName(*d);
      SCOPED_TRACE(name);
      net::HttpResponse r;
      {
        glass_testing::HeldElsewhere other(site_.data() + d->Spec().file);
        ASSERT_TRUE(other.held());
        r = b.Post(p.form);
      }
      if (p.reads.count(name) == 0) {
        EXPECT_TRUE(Has(r, p.whole)) << "a page that does not read the table is whole: " << r.body;
        EXPECT_EQ(r.status, 200);
        continue;
      }
      EXPECT_TRUE(Has(r, "This Page Cannot Be Shown Now - Please Try Again Later")) << r.body;
      EXPECT_EQ(r.status, 503);
      EXPECT_TRUE(Has(r, "File : " + name + " ")) << r.body;
      EXPECT_FALSE(Has(r, p.whole)) << "nothing of the page is shown";
      EXPECT_FALSE(Has(r, "No Activity"));
      EXPECT_FALSE(Has(r, site_.data())) << "the server's folders are not told";
      const net::HttpResponse again = b.Post(p.form);
      EXPECT_TRUE(Has(again, p.whole)) << "the table free, the page is whole: " << again.body;
    }
  }
}

TEST_F(Portal, QuotesNewestFirst) {
  for (int n = 1; n <= 21; ++n) {
    AddRow<didodevo::QINVOICE>({{"CLIENTREF", 7.0}, {"QORDER", 900.0 + n}, {"QDATE", Value(D(2026, 2, n))}});
  }
  AddRow<didodevo::QINVOICE>({{"CLIENTREF", 8.0}, {"QORDER", 999.0}, {"QDATE", Value(D(2026, 2, 1))}});
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  net::HttpResponse r = b.Post({{"G095", "Quotes"}});
  std::vector<std::string> page = Picks(r.body);
  ASSERT_EQ(page.size(), 20u) << r.body << Why();
  EXPECT_EQ(page.front(), "21") << "the radio carries the record number";
  EXPECT_TRUE(Has(r, "921"));
  EXPECT_TRUE(Has(r, "Name = G111 value=\"View Selected Quote\""));
  page = Picks(b.Post({{"G110", "Next"}}).body);
  EXPECT_EQ(page, (std::vector<std::string>{"2", "1"}));
}

TEST_F(Portal, FindOrderByEitherReference) {
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                             {"ORDER", 7001.0},
                             {"PRINTEDC", Value(D(2026, 5, 1))},
                             {"CUSTORDNO", std::string("BATHROOM")}});
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                             {"ORDER", 7002.0},
                             {"PRINTEDC", Value(D(2026, 5, 1))},
                             {"CUSTORDNO", std::string("KITCHEN")}});
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 8.0},
                             {"ORDER", 7003.0},
                             {"PRINTEDC", Value(D(2026, 5, 1))},
                             {"CUSTORDNO", std::string("GARAGE")}});
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome"));
  EXPECT_EQ(Picks(b.Post({{"G125", "Find"}, {"findorder", "7001"}}).body).front(), "7001");
  EXPECT_EQ(Picks(b.Post({{"G126", "Find"}, {"findref", "kitch"}}).body).front(), "7002");
  EXPECT_TRUE(Has(b.Post({{"G125", "Find"}, {"findorder", "7003"}}), "Order 7003 Not Found"));
  EXPECT_TRUE(Has(b.Post({{"G126", "Find"}, {"findref", "garage"}}), "Reference garage Not Found"));
  EXPECT_TRUE(Has(b.Post({{"G125", "Find"}, {"findorder", "<i>x"}}), "Order &lt;i&gt;x Not Found"));
}

// The partner-side answers about orders, called in the process as the
// partner protocol calls them after the partner's log-on.
std::unique_ptr<didodevo::web::PELHTTPGLASS> PartnerRequest(const std::string& form, double clientRef) {
  net::CgiRequest request;
  request.method = "POST";
  request.contentType = "application/x-www-form-urlencoded";
  request.body = form;
  auto p =
      std::make_unique<didodevo::web::PELHTTPGLASS>(request, pelweb::WebSettings(), didodevo::web::PortalSettings());
  p->NCLIENTREF = clientRef;
  return p;
}

TEST_F(Portal, PartnerOrderStatusAndInvoiceRequest) {
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 7.0},
                             {"ORDER", 8001.0},
                             {"INVDATE", Value(D(2026, 5, 1))},
                             {"PRINTEDC", Value(D(2026, 5, 2))},
                             {"PRINTEDI", Value(D(2026, 5, 9))}});
  AddRow<didodevo::INVOICE>({{"CLIENTREF", 8.0}, {"ORDER", 8002.0}, {"PRINTEDI", Value(D(2026, 5, 9))}});
  EXPECT_EQ(PartnerRequest("G001=8001", 7)->GGGORDERSTATUS(),
            "G002=01/05/2026&G003=02/05/2026&G004=/  /&G005=/  /&G045=/  /");
  EXPECT_EQ(PartnerRequest("G001=x", 7)->GGGORDERSTATUS(),
            "QORTAErrorCode=15&QORTAErrorExplanation=Order Reference Not Supplied");
  EXPECT_EQ(PartnerRequest("G001=8002", 7)->GGGORDERSTATUS(),
            "QORTAErrorCode=16&QORTAErrorExplanation=Order Reference Not Found&OrderReference=8002")
      << "another client's order is not found";
  EXPECT_FALSE(PartnerRequest("G001=8002", 7)->GGGINVOICEREQUEST());
  EXPECT_TRUE(PartnerRequest("G001=8001", 7)->GGGINVOICEREQUEST());
  didodevo::INVOICE o;
  ASSERT_TRUE(o.setOrder("IORDER"));
  ASSERT_TRUE(o.seek(Value(8002.0)));
  EXPECT_EQ(o.fieldGet("EMAILFLAG").number(), 0);
  ASSERT_TRUE(o.seek(Value(8001.0)));
  EXPECT_EQ(o.fieldGet("EMAILFLAG").number(), 16);
}

}  // namespace

namespace {

// --- number fields: every number a form sends is read as its column holds
// it; a hostile value is refused with the page's text and nothing is saved.

TEST_F(Portal, AHostileNumberInAFormIsRefusedWithThePagesTextAndNothingIsSaved) {
  PortalBrowser b(site_);
  ASSERT_TRUE(Has(b.LogOn("ANNE", "secret one"), "Welcome")) << Why();
  const std::string digits400(400, '9');
  // The item page: a valid item that reaches the stock look-up first, so
  // that each refusal below is the number's alone.
  const Form item = {{"tobedel", "01/02/2027"},  {"producttype", "1"}, {"postalstreet1", "1 Main St"},
                     {"postalpostcode", "4000"}, {"product", "1"},     {"quantity", "2"},
                     {"height", "1200"},         {"width", "800"},     {"custordno", "PO-1"}};
  struct Case {
    const char* name;
    const char* field;
    std::string value;
    const char* told;
  };
  const Case cases[] = {
      {"valid", "quantity", "2", "Cannot Find Stock Record"},
      {"an exponent", "quantity", "1e5", "Quantity Not Valid"},
      {"too long for its column", "quantity", "12345", "Quantity Not Valid"},
      {"400 digits", "quantity", digits400, "Quantity Not Valid"},
      {"not a number", "quantity", "nan", "Quantity Not Valid"},
      {"a thousands separator", "quantity", "1,000", "Quantity Not Valid"},
      {"a fraction of a piece", "quantity", "1.5", "Quantity Not Valid"},
      {"a plus", "quantity", "+2", "Quantity Not Valid"},
      {"a negative quantity", "quantity", "-2", "Quantity And Sizes Must Not Be Negative"},
      {"infinity", "height", "inf", "Height Not Valid"},
      {"hexadecimal", "width", "0x10", "Width Not Valid"},
      {"a negative product", "product", "-1", "Product Not Valid"},
      {"an exponent post code", "postalpostcode", "1e3", "Post Code Not Valid"},
      {"a product type past its codes", "producttype", "99999", "Product Type Not Valid"},
      {"a service of 400 digits", "service", digits400, "Service Not Valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(b.Post({{"G098", "Place Order"}}).ok);
    Form form = item;
    bool replaced = false;
    for (auto& [k, v] : form)
      if (k == c.field) v = c.value, replaced = true;
    if (!replaced) form.emplace_back(c.field, c.value);
    form.emplace_back("G122", "Add Item");
    const net::HttpResponse r = b.Post(form);
    EXPECT_TRUE(Has(r, c.told)) << r.body.substr(0, 3000) << Why();
    didodevo::INVOICE orders;
    EXPECT_EQ(orders.recCount(), 0u) << "no order saved";
    didodevo::DELIVERYBASE items;
    EXPECT_EQ(items.recCount(), 0u) << "no item saved";
  }

  // The site order's codes and post code.
  for (const auto& [field, value, told] :
       {std::tuple<std::string, std::string, std::string>{"jobtype", "1e1", "A Job Code Is Not Valid"},
        {"glassthickness", digits400, "A Job Code Is Not Valid"},
        {"DeliveryPostCode", "12,345", "Post Code Not Valid"}}) {
    SCOPED_TRACE(field + "=" + value.substr(0, 10));
    ASSERT_TRUE(b.Post({{"G099", "Site Order"}}).ok);
    const net::HttpResponse r = b.Post({{"DeliveryStreet1", "2 Quay St"},
                                        {"custordno", "SITE-1"},
                                        {"Required", "01/02/2027"},
                                        {field, value},
                                        {"submitsiteorder", "Submit"}});
    EXPECT_TRUE(Has(r, told)) << r.body.substr(0, 3000) << Why();
    didodevo::INVOICE orders;
    EXPECT_EQ(orders.recCount(), 0u) << "no site order saved";
  }

  // The address page's post codes: the client record keeps its own.
  for (const auto& [field, value] : {std::pair<std::string, std::string>{"PostalPostCode", "99999"},
                                     {"DeliveryPostCode", "-3000"},
                                     {"PostalPostCode", digits400}}) {
    SCOPED_TRACE(field);
    ASSERT_TRUE(b.Post({{"G097", "Address"}}).ok);
    const net::HttpResponse r =
        b.Post({{"PostalStreet1", "9 Hostile Rd"}, {field, value}, {"Email", ""}, {"G114", "Update"}});
    EXPECT_TRUE(Has(r, "Post Code Not Valid")) << r.body.substr(0, 3000) << Why();
    didodevo::CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    EXPECT_EQ(runtime::Trim(c.fieldGet("STREET1").text()), "") << "nothing of the form saved";
    EXPECT_EQ(c.fieldGet("POSTCODE").number(), 0);
  }
}

}  // namespace
