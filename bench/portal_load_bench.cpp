// The portal under load, run by hand at full size: fifty, a hundred and two
// hundred browsers from fifty addresses of their own (127.0.0.2 on), each
// logged on once, placing orders of two items on one client's account (the
// record every save books to) through the portal's front and lighttpd over
// TLS, as scripts/portal.sh serves them, for 60 s (two hundred: 120 s), one
// order after another. Printed: the orders placed, the items refused, the
// orders left partial (not two items on file), the numbers given twice,
// the time per order and the item's p99 and slowest (aim: none refused,
// partial or twice; the p99 under 2 s at 50). GLASS_BENCH_SMALL runs each
// for 3 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/bench_tables.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/portal_password.h"
#include "didodevo/data/clients/webemail.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/table_subsystems.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/tables.h"
#include "platform/os/file_spec.h"
#include "tests/didodevo/web/cgi/portal_server.h"

namespace {

namespace fs = std::filesystem;
using portal_testing::Encode;
using portal_testing::Form;

// Also the number of contacts made in TheSite. A run with more browsers than this would have some
// without a user to log on as.
constexpr int kMostBrowsers = 200;
constexpr int kAddresses = 50;
int Seconds(int browsers) { return static_cast<int>(benchfolder::Size(browsers >= 200 ? 120 : 60, 3)); }

// data is kept beside the server so that CountOnFile can open the same tables once a run is over.
struct Site {
  std::string data;
  std::unique_ptr<portal_testing::PortalServer> server;
  bool ok = false;
};

// Every user belongs to client 7, the only client row made below, which is what puts all the
// orders on one account. The right to place orders is given here too.
void AddContact(int ref, const std::string& user) {
  didodevo::CONTACT c;
  if (!c.isOpen() || !c.table().append()) std::abort();
  (void)c.fieldPut("CONTACTREF", static_cast<double>(ref));
  (void)c.fieldPut("CLIENTREF", 7.0);
  (void)c.fieldPut("USERID", user);
  (void)c.fieldPut("SEARCHNAME", user + " SMITH");
  (void)c.fieldPut("INTERNET", static_cast<double>(didodevo::kRightPlaceOrders));
  std::string why;
  // Stored before the commit so that the row is written with it. Browser::LogOn posts this same
  // password for every user.
  if (!didodevo::StorePortalPassword(c, "PASSWORD", "Secret-1", &why) || !c.table().commit().ok()) std::abort();
}

// Built on the first call and kept for all the runs. The orders of one run therefore stay on file
// for the next: the run of a hundred browsers adds to those of the fifty.
Site& TheSite() {
  static Site site = [] {
    Site s;
    const fs::path p = fs::temp_directory_path() / "glass-bench-portal-load";
    fs::remove_all(p);
    fs::create_directories(p / "data");
    benchfolder::RemoveAtExit(p.string());
    s.data = (p / "data").string() + "/";
    pel3dll::SetDataPath(s.data);
    // These start without rows; CONTACT is filled further down, one row for each browser.
    for (const peldll::TableDesc* d :
         {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(), &didodevo::DELSERV::Description(),
          &didodevo::DATES::Description(), &didodevo::HISTORY::Description(), &didodevo::SERVICE::Description(),
          &didodevo::SPECIALSERVICE::Description(), &didodevo::SPECIALPRICE::Description(),
          &didodevo::DELSERVSTOCK::Description(), &didodevo::PSTREAM::Description(), &didodevo::CONTACT::Description(),
          &didodevo::WEBEMAIL::Description(), &didodevo::STOCKSIZE::Description(), &didodevo::CONSTRUC::Description(),
          &peldll::Tables::Description()})
      benchfolder::Fill(s.data, *d, 0, [](xbase::Table&, long) {});
    benchfolder::Fill(s.data, didodevo::GLASS::Description(), 1, [](xbase::Table& t, long) {
      (void)t.fieldPut("COMPANY", std::string("Bench Glass Co"));
      // Only the first entry names the pair type; the braces after it take that type from it.
      for (const auto& [name, mm] : {std::pair{"SWID1", 5.0}, {"SWID2", 8.0}, {"SWID3", 12.0}, {"SWID4", 19.0}})
        (void)t.fieldPut(name, mm);
    });
    benchfolder::Fill(s.data, didodevo::GCP::Description(), 1, [](xbase::Table& t, long) {
      (void)t.fieldPut("DELREF", 5000.0);
      (void)t.fieldPut("DEFTOUGHS", 12.0);
      (void)t.fieldPut("DEFDESPS", 50.0);
      (void)t.fieldPut("PRODUCTREF", 10.0);
    });
    benchfolder::Fill(s.data, didodevo::CLIENT::Description(), 1, [](xbase::Table& t, long) {
      (void)t.fieldPut("CLIENTREF", 7.0);
      (void)t.fieldPut("SEARCHNAME", std::string("CLIENT 7"));
      (void)t.fieldPut("LIMIT", 9'000'000.0);
      (void)t.fieldPut("DSTREET1", std::string("1 Main St"));
      (void)t.fieldPut("PLDEPART", 1.0);
    });
    // The two products are numbered 1 and 2, the values PlaceOrders posts as "product". Both point
    // to station 40, the one row of the STATION table below.
    benchfolder::Fill(s.data, didodevo::STOCK::Description(), 2, [](xbase::Table& t, long i) {
      (void)t.fieldPut("PRODUCTREF", static_cast<double>(i + 1));
      (void)t.fieldPut("TYPE", 1.0);
      (void)t.fieldPut("PRODTYPE", 1.0);
      (void)t.fieldPut("THICK", i == 0 ? 6.0 : 10.0);
      (void)t.fieldPut("PRODUCT", std::string(i == 0 ? "CLEAR FLOAT" : "GREY FLOAT"));
      (void)t.fieldPut("STATIONREF", 40.0);
      (void)t.fieldPut("CTSVAL20", i == 0 ? 50.0 : 80.0);
      (void)t.fieldPut("DEPART", static_cast<double>(i + 1));
    });
    benchfolder::Fill(s.data, didodevo::STATION::Description(), 1, [](xbase::Table& t, long) {
      (void)t.fieldPut("STATIONREF", 40.0);
      (void)t.fieldPut("STATSEQ", 10.0);
      (void)t.fieldPut("DESCRIPT", std::string("CUTTING"));
    });
    // Every other table a data folder must have, empty, as the setup tool
    // leaves them: the portal refuses a page over a folder that lacks one.
    for (const peldll::RegisteredTable& entry : didodevo::ProgramTables().InFolder(peldll::Folder::Data)) {
      const peldll::TableDesc& d = entry.description();
      // This comes after the fills above, so the tables already made are found, whatever the case
      // of their file names, and are not filled again. Tables marked firstUse are passed over.
      if (!d.firstUse && os::FindFileNoCase(s.data + d.Spec().file).empty())
        benchfolder::Fill(s.data, d, 0, [](xbase::Table&, long) {});
    }
    // Gives LOAD0 to LOAD199 with contact numbers 100 to 299; PlaceOrders builds the same user
    // names from its browser number.
    for (int i = 0; i < kMostBrowsers; ++i) AddContact(100 + i, "LOAD" + std::to_string(i));
    s.server = std::make_unique<portal_testing::PortalServer>(p.string() + "/", s.data);
    // Started last, when all tables and users are in place. The result is only noted, and the
    // benchmark skips if it is false.
    s.ok = s.server->Start();
    return s;
  }();
  return site;
}

// One browser: its cookie and the page state it posts back.
class Browser {
 public:
  // The server is held by reference and must outlive the browser. In PlaceOrders it does, as the
  // site is static.
  Browser(const portal_testing::PortalServer& server, std::string from) : server_(server), from_(std::move(from)) {}
  // The log-on page opened first, as a person opens it.
  std::string LogOn(const std::string& user) {
    // State and cookie are set before Post, which adds both to the request. The body is handed
    // back unjudged; the caller looks for the welcome text.
    const portal_testing::LogonPage page = portal_testing::OpenLogonPage(server_, from_);
    state_ = page.state;
    cookie_ = page.cookie;
    return Post({{"nuserid", user}, {"npassword", "Secret-1"}, {"G089", "Log On"}});
  }
  // Sends one form as the page last received would, then takes up the answer's state for the next
  // post. The posts of one browser must therefore follow one another. The form is copied because
  // the state field is added to it.
  std::string Post(const Form& form) {
    Form f = form;
    if (!state_.empty()) f.emplace_back("pelstuff", state_);
    net::HttpResponse r =
        server_.Send("POST", "/Brandlow.exe", Encode(f), cookie_.empty() ? "" : "Cookie: " + cookie_ + "\r\n", from_);
    // With no answer the old cookie and state are kept and the body is empty, so every text a
    // caller looks for is missing and the post counts as refused or failed.
    if (!r.ok) return {};
    std::smatch m;
    // The cookie changes only when the answer sets one; otherwise the session goes on with the one
    // it has.
    if (std::regex_search(r.headers, m, std::regex("set-cookie: (CorvanSession=[0-9a-f]+)", std::regex::icase)))
      cookie_ = m[1].str();
    state_ = portal_testing::StateOf(r.body);
    return r.body;
  }

 private:
  const portal_testing::PortalServer& server_;
  std::string from_;
  std::string cookie_, state_;
};

// Shared by all browser threads. The counts are atomic; the mutex guards the text and the vector,
// which are read without it only after the threads have been joined.
struct Tally {
  std::atomic<long> placed{0}, refused{0}, failed{0};
  std::mutex mutex;
  std::string firstRefusal;         // what the page said, printed at the end
  std::vector<double> itemSeconds;  // each item's answer
  void Item(double seconds) {
    std::lock_guard<std::mutex> lock(mutex);
    itemSeconds.push_back(seconds);
  }
  // Keeps the first refusal only, at most 400 characters from the warning on. A page without a
  // warning, such as the empty body of a failed post, is noted as "(no warning)". The search is
  // done before the lock so that other browsers do not wait for it.
  void Refused(const std::string& page) {
    ++refused;
    const size_t at = page.find("<b>Warning</b>");
    std::lock_guard<std::mutex> lock(mutex);
    if (firstRefusal.empty()) firstRefusal = at == std::string::npos ? "(no warning)" : page.substr(at, 400);
  }
};

// Every browser logs on first; the clock starts when all have.
struct Start {
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  // Not atomic, so it must be written before go is set: a browser reads it only after it has seen
  // go true, and then sees the finished value.
  std::chrono::steady_clock::time_point end;
};

// The whole life of one browser thread: log on, report ready, wait for the common start, then
// place orders until the time is up.
void PlaceOrders(const portal_testing::PortalServer& server, int i, Start& start, Tally& tally) {
  Browser b(server, "127.0.0." + std::to_string(2 + i % kAddresses));
  const std::string user = "LOAD" + std::to_string(i);
  const bool in = b.LogOn(user).find("Welcome") != std::string::npos;
  if (!in) ++tally.failed;
  // Counted even when the log-on failed, or the benchmark would wait for this browser for ever.
  ++start.ready;
  while (!start.go) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!in) return;
  // The time is looked at only between orders, so one begun just before the end is still finished.
  // n numbers the orders of this browser: LOAD3 sends LOAD3-0, LOAD3-1 and so on, and a number is
  // used up even when its order fails.
  for (int n = 0; std::chrono::steady_clock::now() < start.end; ++n) {
    (void)b.Post({{"G098", "Place Order"}});
    (void)b.Post({{"producttype", "1"}, {"G115", "Select Stock Type"}});
    // Keeps one trouble from being counted twice: if an item was refused and the submit then fails
    // too, refused goes up by one and failed stays as it was.
    bool whole = true;
    for (const char* product : {"1", "2"}) {
      const auto began = std::chrono::steady_clock::now();
      const std::string page = b.Post({{"producttype", "1"},
                                       {"custordno", user + "-" + std::to_string(n)},
                                       {"product", product},
                                       {"quantity", "1"},
                                       {"height", "1000"},
                                       {"width", "500"},
                                       {"markglass", std::string("Pane ") + product},
                                       {"G122", "Add Item"}});
      // Refused items are timed too, so the p99 and the slowest cover every item posted.
      tally.Item(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
      // A refused item comes back in its form, its mark still typed: the
      // warning tells it.
      if (page.find(std::string("Pane ") + product) == std::string::npos ||
          page.find("<b>Warning</b>") != std::string::npos) {
        tally.Refused(page);
        whole = false;
      }
    }
    // Submitted even after a refused item. If such an order goes on file with one item,
    // CountOnFile finds it as partial.
    const std::string page = b.Post({{"G121", "Submit Order"}});
    if (page.find("Submitted - Thank You") != std::string::npos)
      ++tally.placed;
    else if (whole)
      ++tally.failed;
  }
}

// The orders on file left without both items, and the order or item numbers
// given twice.
void CountOnFile(const std::string& data, long& partial, long& twice) {
  pel3dll::SetDataPath(data);
  didodevo::INVOICE order;
  didodevo::DELIVERYLIST items;
  // The item loop needs this order: it brings the items of one order together, so that a seek
  // finds the first and skip reaches the rest.
  if (!items.setOrder("DORDER")) std::abort();
  std::set<double> numbers, itemNumbers;
  (void)order.setOrder(0);
  for (bool more = order.goTop(); more && !order.eof(); more = order.skip(1)) {
    if (order.deleted()) continue;
    const double n = order.fieldGet("ORDER").number();
    // insert tells whether the number is new; second is false when it has been met before. Item
    // numbers are tested the same way below.
    if (!numbers.insert(n).second) ++twice;
    int lines = 0;
    // Stops at the end of the table or at the first item of another order. An order without items
    // fails the seek, leaves lines at 0 and so counts as partial.
    for (bool on = items.seek(runtime::Value(n)); on && !items.eof() && items.fieldGet("ORDER").number() == n;
         on = items.skip(1)) {
      // Deleted records are only marked and still turn up in the walk, so they are passed over
      // here as they are for the orders.
      if (items.deleted()) continue;
      ++lines;
      if (!itemNumbers.insert(items.fieldGet("DELREF").number()).second) ++twice;
    }
    if (lines != 2) ++partial;
  }
}

void BM_PortalBrowsersPlacingOrders(benchmark::State& state) {
  const int kBrowsers = static_cast<int>(state.range(0));
  Site& site = TheSite();
  if (!site.ok) return state.SkipWithError("the portal did not start");
  // Made afresh for each browser count, so placed, refused and failed belong to this run alone.
  Tally tally;
  double seconds = 0;
  for (auto _ : state) {
    Start start;
    std::vector<std::thread> browsers;
    // i is captured by value because it changes while the threads start. The rest is captured by
    // reference and lives until the joins below.
    for (int i = 0; i < kBrowsers; ++i)
      browsers.emplace_back([&site, &tally, &start, i] { PlaceOrders(*site.server, i, start, tally); });
    while (start.ready < kBrowsers) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Taken once all browsers are ready, so seconds leaves the log-ons out. The time the benchmark
    // library prints includes them, as they are inside its loop.
    const auto begun = std::chrono::steady_clock::now();
    start.end = begun + std::chrono::seconds(Seconds(kBrowsers));
    start.go = true;
    // Waits for the orders still under way, so seconds can come out longer than the time set.
    for (std::thread& t : browsers) t.join();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  }
  long partial = 0, twice = 0;
  // Read after the joins, when no browser is posting any more. The whole file is counted, with the
  // orders of earlier runs in it.
  CountOnFile(site.data, partial, twice);
  const double placed = static_cast<double>(tally.placed);
  state.counters["placed"] = placed;
  state.counters["refused"] = static_cast<double>(tally.refused);
  state.counters["partial"] = static_cast<double>(partial);
  state.counters["twice"] = static_cast<double>(twice);
  state.counters["failed"] = static_cast<double>(tally.failed);
  // Wall time per order placed, all fifty browsers together, and the time
  // one browser waits for its own order.
  state.counters["ms_per_order"] = placed > 0 ? seconds * 1000 / placed : 0;
  // With 600 orders placed by 50 browsers in 60 s, ms_per_order is 100 and this is 5,000.
  state.counters["ms_per_browser_order"] = placed > 0 ? seconds * 1000 * kBrowsers / placed : 0;
  std::vector<double>& times = tally.itemSeconds;
  // The p99 and the slowest are picked by position, so the times must be in rising order.
  std::sort(times.begin(), times.end());
  // Whole-number arithmetic: 1,000 times give index 990, and a single time gives index 0.
  state.counters["item_p99_s"] = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
  state.counters["item_slowest_s"] = times.empty() ? 0 : times.back();
  if (!tally.firstRefusal.empty()) std::fprintf(stderr, "First refusal: %s\n", tally.firstRefusal.c_str());
  if (tally.placed == 0) state.SkipWithError("no order was placed");
}

// One pass for each count, since PlaceOrders keeps its own time. The counts run on the same
// folder, one after another.
BENCHMARK(BM_PortalBrowsersPlacingOrders)
    ->Arg(50)
    ->Arg(100)
    ->Arg(kMostBrowsers)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
