// The portal's speed aim, run by hand at full size: one page of the CGI
// program under lighttpd over TLS (the log-on, the account summary and the
// open orders of a client with 5,000 orders) answered in under 150 ms, on
// a folder of 200,000 orders. Each figure is printed per page, the TLS
// connection included. GLASS_BENCH_SMALL runs it on 2,000 orders.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_tables.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/password_hash.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/web/cgi/portal_server.h"

namespace {

namespace fs = std::filesystem;
using portal_testing::Encode;

// Must be at least 2: orders outside client 1's share are spread by a remainder of kClients - 1,
// which would be a division by zero at 1.
const long kClients = benchfolder::Size(2000, 20);
long Orders() { return benchfolder::Count("GLASS_BENCH_ORDERS", benchfolder::Size(200'000, 2'000)); }
// Client 1's share: every fortieth order (5,000 of 200,000), all open.
bool OfClientOne(long i) { return i % 40 == 0; }

// One folder and its running server, shared by the log-on and page benchmarks. ok stays false
// until Start has succeeded, and each of them tests it before sending a request.
struct Site {
  std::string folder;
  std::unique_ptr<portal_testing::PortalServer> server;
  bool ok = false;
};

// The static local builds the site on the first call and hands the same one back afterwards, so
// the time to fill the tables falls before the timed loops.
Site& TheSite() {
  static Site site = [] {
    Site s;
    const fs::path p = fs::temp_directory_path() / "glass-bench-portal";
    // Whatever an earlier run left is cleared first, so the row counts are those of this run
    // alone.
    fs::remove_all(p);
    fs::create_directories(p / "data");
    benchfolder::RemoveAtExit(p.string());
    const std::string data = (p / "data").string() + "/";
    // Set before any table object is made: the CONTACT below is opened without a path of its own.
    pel3dll::SetDataPath(data);
    const runtime::Date today = runtime::Date::Today();
    benchfolder::Fill(data, didodevo::GLASS::Description(), 1,
                      [](xbase::Table& t, long) { (void)t.fieldPut("COMPANY", std::string("BENCH GLASS")); });
    benchfolder::Fill(data, didodevo::CLIENT::Description(), kClients, [](xbase::Table& t, long i) {
      (void)t.fieldPut("CLIENTREF", static_cast<double>(i + 1));
      (void)t.fieldPut("SEARCHNAME", "CLIENT " + std::to_string(i + 1));
      (void)t.fieldPut("LIMIT", 10000.0);
    });
    // Client 1 takes i = 0, 40, 80 and so on; the others go to clients 2 to kClients. With 2,000
    // clients, i = 41 gives 2 + 41 % 1999 = client 43, so no other order can fall to client 1.
    benchfolder::Fill(data, didodevo::INVOICE::Description(), Orders(), [&](xbase::Table& t, long i) {
      // Dates go back 0 to 699 days and then start again: order 701 (i = 700) is dated today, like
      // order 1.
      const runtime::Date made = today.addDays(-static_cast<int>(i % 700));
      (void)t.fieldPut("ORDER", static_cast<double>(i + 1));
      (void)t.fieldPut("CLIENTREF", static_cast<double>(OfClientOne(i) ? 1 : 2 + i % (kClients - 1)));
      (void)t.fieldPut("CUSTORDNO", "PO-" + std::to_string(i));
      (void)t.fieldPut("INVDATE", runtime::Value(made));
      (void)t.fieldPut("TOBEDEL", runtime::Value(made.addDays(5)));
      (void)t.fieldPut("COST", 100.0 + i % 900);
      if (OfClientOne(i) || i % 4 == 0) (void)t.fieldPut("PRINTEDC", runtime::Value(made.addDays(1)));
      // Client 1 is kept out, or its orders would not all stay open. The rows that get this date
      // (i = 20, 60, 100) divide by 4 as well, so they have PRINTEDC too.
      if (!OfClientOne(i) && i % 20 == 0) (void)t.fieldPut("PRINTEDI", runtime::Value(made.addDays(6)));
    });
    // One payment for ten orders: 200,000 orders give 20,000 payments, ten for each of 2,000
    // clients.
    benchfolder::Fill(data, didodevo::PAYMENT::Description(), Orders() / 10, [&](xbase::Table& t, long i) {
      (void)t.fieldPut("PAYREF", static_cast<double>(i + 1));
      (void)t.fieldPut("CLIENTREF", static_cast<double>(1 + i % kClients));
      (void)t.fieldPut("AMOUNT", 50.0);
      (void)t.fieldPut("PAYDATE", runtime::Value(today.addDays(-static_cast<int>(i % 300))));
    });
    benchfolder::Fill(data, didodevo::HISTORY::Description(), 0, [](xbase::Table&, long) {});
    // The table is made empty here because the one contact is appended through CONTACT itself,
    // whose SetPassword stores the password.
    benchfolder::Fill(data, didodevo::CONTACT::Description(), 0, [](xbase::Table&, long) {});
    {
      // The inner block ends this object before the server is started on the same folder.
      didodevo::CONTACT c;
      if (!c.isOpen() || !c.table().append()) std::abort();
      (void)c.fieldPut("CONTACTREF", 1.0);
      (void)c.fieldPut("CLIENTREF", 1.0);
      (void)c.fieldPut("USERID", std::string("BENCH"));
      (void)c.fieldPut("SEARCHNAME", std::string("Bench"));
      (void)c.fieldPut("INTERNET", static_cast<double>(didodevo::kRightAccountDetails));
      // The password goes in before the commit, so the row is written with it. It must be the text
      // that LogOn posts, and USERID must be BENCH for the same reason.
      if (!c.SetPassword("bench password") || !c.table().commit().ok()) std::abort();
    }
    s.folder = p.string() + "/";
    s.server = std::make_unique<portal_testing::PortalServer>(s.folder, data);
    // A failed start does not stop the program: the benchmarks that need the server skip with a
    // message, and the password check still runs.
    s.ok = s.server->Start();
    return s;
  }();
  return site;
}

// A logged-on browser: the cookie and the page state of the welcome page.
struct Session {
  std::string cookie, state;
};

// Opens the log-on page, posts the name and password with that page's cookie and state, then keeps
// the cookie and state of the answer for later posts. True needs all three: an answer, a session
// cookie in it and the welcome text.
bool LogOn(Site& site, Session& s) {
  const portal_testing::LogonPage page = portal_testing::OpenLogonPage(*site.server);
  net::HttpResponse r = site.server->Send(
      "POST", "/Brandlow.exe",
      Encode({{"nuserid", "BENCH"}, {"npassword", "bench password"}, {"G089", "Log On"}, {"pelstuff", page.state}}),
      "Cookie: " + page.cookie + "\r\n");
  // Header names may come in either case, hence icase. The group stops at the first character that
  // is not a hex digit: "Set-Cookie: CorvanSession=3fa0; Secure" gives "CorvanSession=3fa0", ready
  // to send back.
  std::smatch m;
  if (!r.ok || !std::regex_search(r.headers, m, std::regex("set-cookie: (CorvanSession=[0-9a-f]+)", std::regex::icase)))
    return false;
  s.cookie = m[1].str();
  s.state = portal_testing::StateOf(r.body);
  return r.body.find("Welcome") != std::string::npos;
}

// Every pass starts with an empty Session, so the figure covers opening the log-on page as well as
// posting it.
void BM_PortalLogon(benchmark::State& state) {
  Site& site = TheSite();
  if (!site.ok) return state.SkipWithError("the portal did not start");
  for (auto _ : state) {
    Session s;
    if (!LogOn(site, s)) return state.SkipWithError("the log-on failed");
  }
}

// The log-on's password check alone (the stored Argon2id hash, its
// parameters as the log-on uses them): the part of the log-on page that no
// reading of the folder can shorten.
void BM_PortalPasswordCheck(benchmark::State& state) {
  // Hashed once outside the loop, so only the check against the stored hash is timed.
  const std::optional<std::string> stored = didodevo::HashPassword("bench password");
  if (!stored) return state.SkipWithError("the password could not be hashed");
  for (auto _ : state) {
    if (didodevo::VerifyPassword(*stored, "bench password") == didodevo::Verdict::kRefused)
      return state.SkipWithError("the password was refused");
  }
}

// Logs on once, untimed, then posts the same action again and again. The state in each answer is
// not taken up, so every pass sends the same request from the welcome page.
void Page(benchmark::State& state, const char* action, const char* expect) {
  Site& site = TheSite();
  if (!site.ok) return state.SkipWithError("the portal did not start");
  Session s;
  if (!LogOn(site, s)) return state.SkipWithError("the log-on failed");
  for (auto _ : state) {
    net::HttpResponse r = site.server->Send("POST", "/Brandlow.exe", Encode({{action, "x"}, {"pelstuff", s.state}}),
                                            "Cookie: " + s.cookie + "\r\n");
    // The expected text is looked for as well as the answer itself, so an error page or a fresh
    // log-on page is not timed as the page asked for.
    if (!r.ok || r.body.find(expect) == std::string::npos) return state.SkipWithError("the page did not come");
  }
}

// The first string is the name of the field posted, the second a text that the right page must
// hold.
void BM_PortalAccountSummary(benchmark::State& state) { Page(state, "G091", "Account Details"); }
void BM_PortalOpenOrders(benchmark::State& state) { Page(state, "G093", "dispdet"); }

// Wall time is the measure because the page is made by the server while this program waits; its
// own CPU time would leave that out.
BENCHMARK(BM_PortalLogon)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PortalPasswordCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PortalAccountSummary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_PortalOpenOrders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

// Outside the unnamed namespace, since the macro defines main.
BENCHMARK_MAIN();
