// The portal's front under load, as scripts/portal.sh serves it (its
// front.cfg, or a copy that gives lighttpd fewer places): guesses at
// passwords from many addresses, each spelling the front's header, and
// fifty clients ordering, beside a person who logs on and orders, an
// office behind one address, a typo and a colleague. Each is judged by the
// same round's own log-on and order, never by a fixed time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/didodevo/web/cgi/portal_https_fixture.h"

namespace didodevo::web {
namespace {

using namespace portal_testing;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

long long Ms(Clock::duration d) { return std::chrono::duration_cast<milliseconds>(d).count(); }

// Spellings of the front's header that lighttpd hands the program under
// the front's own name, sent by guessers in turn.
const char* const kSpellings[] = {"X_Portal_Front: no\r\n", "x.portal-front: no\r\n", "X~PORTAL!FRONT: no\r\n",
                                  "x*portal+front: no\r\n", "X-Portal-Front: no\r\nX_Portal_Front: no\r\n"};

// A contact's log-on and one order of an item, as a person makes them.
struct Try {
  std::string failed;  // empty: logged on and ordered
  Clock::duration took{};
  int refused503 = 0;
};

class PortalFrontLoad : public PortalHttps {
 protected:
  // Session s logs on as user (its password Secret-1) unless in already,
  // then orders an item under ref.
  static Try LogOnAndOrder(Session& s, const std::string& user, const std::string& ref, bool in = false) {
    Try t;
    const auto began = Clock::now();
    const auto step = [&](const std::vector<std::pair<std::string, std::string>>& form, const std::string& shows,
                          const char* what) {
      const std::string page = s.Post(form);
      if (s.status() == 503) ++t.refused503;
      if (page.find(shows) != std::string::npos) return true;
      const size_t told = page.find("Warning");
      t.failed = std::string(what) + " (status " + std::to_string(s.status()) +
                 "): " + page.substr(told == std::string::npos ? 0 : told, 300);
      return false;
    };
    (void)(((in || step({{"nuserid", user}, {"npassword", "Secret-1"}, {"G089", "Log On"}}, "Welcome", "log-on")) &&
            step({{"G098", "Place Order"}}, "Select Stock Type", "Place Order") &&
            step({{"producttype", "1"},
                  {"custordno", ref},
                  {"product", "1"},
                  {"quantity", "1"},
                  {"height", "1000"},
                  {"width", "500"},
                  {"markglass", "Pane " + ref},
                  {"G122", "Add Item"}},
                 "Pane " + ref, "Add Item") &&
            step({{"G121", "Submit Order"}}, "Submitted - Thank You", "Submit Order")));
    t.took = Clock::now() - began;
    return t;
  }

  // A person from an address of its own logs on and orders: the worst of
  // three tries (worst: the yardstick of what the machine gives a person
  // now) or the best (best: a moment the machine stalled costs one try, a
  // queue it waits in costs every try).
  Clock::duration Person(const std::string& user, const std::string& from, bool worst) {
    Clock::duration out = worst ? Clock::duration::zero() : std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) {
      Session s(site_, from + std::to_string(++people_));
      const Try t = LogOnAndOrder(s, user, user + "-" + std::to_string(people_));
      EXPECT_EQ(t.failed, "") << user;
      EXPECT_EQ(t.refused503, 0) << user;
      out = worst ? std::max(out, t.took) : std::min(out, t.took);
    }
    return out;
  }

  int people_ = 0;
};

// Guesses kept in flight from 64 addresses, two at each, each carrying a
// spelling of the front's header, on a front whose lighttpd has 32, 8 or 2
// places. Once every guessing address has been refused once (the front has
// marked it: before that its guesses look like anyone's first log-on), a
// right log-on and an order from another address are made about as soon
// as the same with no guesses in the same round: the guesses wait in a
// pool of their own, none of them in the queue of the others' requests,
// and their pauses keep none of the places.
TEST_F(PortalFrontLoad, GuessesLeaveARightLogOnAndOrderItsTurnWhateverThePlaces) {
  Serving();
  PortalSite::AddContact(50, 7, "RIGHT", kRightPlaceOrders);
  std::ofstream(site_.site_ + "cgi/portal.ini") << "PlainLocal=No\n";  // the default pause, as served
  constexpr int kAddresses = 64, kEach = 2;
  int round = 0;
  for (const int places : {32, 8, 2}) {
    SCOPED_TRACE(std::to_string(places) + " places");
    site_.StartFront(0,
                     ::portal_testing::FrontConfigCopy(site_.site_ + "places-" + std::to_string(places) + "/", places));
    const Clock::duration alone = Person("RIGHT", "127.0." + std::to_string(10 + round) + ".", true);
    std::atomic<bool> done{false};
    std::vector<std::thread> guessers;
    for (int a = 0; a < kAddresses; ++a) {
      for (int j = 0; j < kEach; ++j) {
        guessers.emplace_back([&, a, j] {
          Session b(site_, "127.3." + std::to_string(round) + "." + std::to_string(1 + a));
          b.setHeaders(kSpellings[a % std::size(kSpellings)]);
          // A user id of its own each time (sprayed): none is locked out,
          // so every guess is checked and paused.
          for (int n = 0; !done; ++n)
            (void)b.Post({{"nuserid", "G" + std::to_string(a) + "X" + std::to_string(j) + "N" + std::to_string(n)},
                          {"npassword", "guess"},
                          {"G089", "Log On"}});
        });
      }
    }
    // Every guessing address refused once, as the front counted it.
    const auto marked = [&] {
      for (int a = 0; a < kAddresses; ++a)
        if (::portal_testing::FrontRefusedLately(site_.port_,
                                                 "127.3." + std::to_string(round) + "." + std::to_string(1 + a)) < 1)
          return false;
      return true;
    };
    bool all = false;
    for (const auto began = Clock::now(); !all && Clock::now() - began < std::chrono::minutes(3);) {
      all = marked();
      if (!all) std::this_thread::sleep_for(milliseconds(200));
    }
    EXPECT_TRUE(all) << "every guessing address refused once";
    const Clock::duration beside = Person("RIGHT", "127.0." + std::to_string(20 + round) + ".", false);
    done = true;
    for (std::thread& t : guessers) t.join();
    std::printf("%d places: a log-on and an order in %lld ms beside the guesses (%lld ms without)\n", places,
                Ms(beside), Ms(alone));
    EXPECT_LT(beside, 2 * alone + std::chrono::seconds(3)) << "waited behind the guesses";
    ++round;
  }
}

// Fifty clients ordering, each from an address of its own, keep the
// server's places busy. Beside them: an office of 3, 10 and 40 behind one
// address, its contacts logging on and ordering together; a contact's typo
// then a colleague's log-on from the same address; and a colleague, logged
// on, ordering while another contact at the address guesses. Each logs on
// and orders, never answered 503, within a few times a fresh person's
// log-on and order beside the same clients (an office's contacts take at
// most their address's share of the places at once, so an office of many
// goes in as many turns).
TEST_F(PortalFrontLoad, WhoeverSharesAnAddressLogsOnAndOrdersOnABusySite) {
  Serving();
  constexpr int kBusy = 50, kOffice = 40;
  for (int i = 0; i < kBusy; ++i) PortalSite::AddContact(100 + i, 7, "BUSY" + std::to_string(i), kRightPlaceOrders);
  for (int i = 0; i < kOffice; ++i) PortalSite::AddContact(200 + i, 7, "OFFICE" + std::to_string(i), kRightPlaceOrders);
  PortalSite::AddContact(300, 7, "FRESH", kRightPlaceOrders);
  const int share = ::portal_testing::FrontLimit("presetenv PORTAL_ADDRESS_SHARE");
  ASSERT_GT(share, 0);
  std::atomic<bool> done{false};
  std::atomic<int> busyOrders{0}, busyFailed{0}, busyIn{0};
  // What the first busy client refused was answered, and after how long: a
  // loaded run tells a refusal from a slow answer.
  std::mutex refusedMutex;
  std::string refused;
  std::vector<std::thread> busy;
  for (int i = 0; i < kBusy; ++i) {
    busy.emplace_back([&, i] {
      Session s(site_, "127.5.0." + std::to_string(1 + i));
      bool in = false;
      for (int n = 0; !done; ++n) {
        const std::string user = "BUSY" + std::to_string(i);
        const Try t = LogOnAndOrder(s, user, user + "-" + std::to_string(n), in);
        if (!in && t.failed.rfind("log-on", 0) != 0) ++busyIn;
        in = t.failed.rfind("log-on", 0) != 0;
        ++(t.failed.empty() ? busyOrders : busyFailed);
        if (!t.failed.empty()) {
          std::lock_guard<std::mutex> lock(refusedMutex);
          if (refused.empty())
            refused = user + " in round " + std::to_string(n + 1) + ", after " + std::to_string(Ms(t.took)) + " ms, " +
                      std::to_string(t.refused503) + " answers 503: " + t.failed;
        }
      }
    });
  }
  for (const auto began = Clock::now(); busyIn < kBusy && Clock::now() - began < std::chrono::minutes(2);)
    std::this_thread::sleep_for(milliseconds(100));
  const Clock::duration fresh = Person("FRESH", "127.0.30.", true);
  int address = 0;
  // contacts of the office at one address log on and order together.
  const auto together = [&](const std::string& from, int first, int contacts) {
    std::vector<Try> tries(contacts);
    std::vector<std::thread> office;
    for (int i = 0; i < contacts; ++i)
      office.emplace_back([&, i] {
        Session s(site_, from);
        const std::string user = "OFFICE" + std::to_string(first + i);
        tries[i] = LogOnAndOrder(s, user, user + "-" + from);
      });
    for (std::thread& t : office) t.join();
    return tries;
  };
  const auto judge = [&](const std::vector<Try>& tries, int contacts) {
    const auto turns = (contacts + share - 1) / share;
    const Clock::duration bound = (2 * turns + 1) * fresh + std::chrono::seconds(5);
    for (size_t i = 0; i < tries.size(); ++i) {
      EXPECT_EQ(tries[i].failed, "") << "contact " << i;
      EXPECT_EQ(tries[i].refused503, 0) << "contact " << i;
      EXPECT_LT(tries[i].took, bound) << "contact " << i << ": a fresh person took " << Ms(fresh) << " ms";
    }
    Clock::duration worst{};
    for (const Try& t : tries) worst = std::max(worst, t.took);
    return worst;
  };
  for (const int contacts : {3, 10, 40}) {
    SCOPED_TRACE("an office of " + std::to_string(contacts));
    const Clock::duration worst = judge(together("127.6.0." + std::to_string(++address), 0, contacts), contacts);
    std::printf("an office of %d: the last in %lld ms (a fresh person %lld ms)\n", contacts, Ms(worst), Ms(fresh));
  }
  {
    SCOPED_TRACE("a typo, then a colleague");
    const std::string from = "127.6.0." + std::to_string(++address);
    Session typo(site_, from);
    EXPECT_NE(typo.Post({{"nuserid", "OFFICE0"}, {"npassword", "Secret-2"}, {"G089", "Log On"}})
                  .find("Invalid Userid or Password"),
              std::string::npos);
    const Clock::duration worst = judge(together(from, 1, 1), 1);
    std::printf("a colleague after a typo: %lld ms (a fresh person %lld ms)\n", Ms(worst), Ms(fresh));
  }
  {
    SCOPED_TRACE("a logged-on colleague while another contact guesses");
    const std::string from = "127.6.0." + std::to_string(++address);
    Session colleague(site_, from);
    ASSERT_NE(colleague.Post({{"nuserid", "OFFICE2"}, {"npassword", "Secret-1"}, {"G089", "Log On"}}).find("Welcome"),
              std::string::npos);
    std::atomic<bool> stop{false};
    std::atomic<int> guesses{0};
    std::thread guesser([&] {
      Session g(site_, from);
      for (int n = 0; !stop; ++n) {
        (void)g.Post({{"nuserid", "OFFICE3"}, {"npassword", "guess " + std::to_string(n)}, {"G089", "Log On"}});
        ++guesses;
      }
    });
    while (guesses < 2) std::this_thread::sleep_for(milliseconds(20));
    const Try t = LogOnAndOrder(colleague, "OFFICE2", "OFFICE2-beside", true);
    stop = true;
    guesser.join();
    (void)judge({t}, 1);
    std::printf("a logged-on colleague beside a guesser: %lld ms (a fresh person %lld ms)\n", Ms(t.took), Ms(fresh));
  }
  done = true;
  for (std::thread& t : busy) t.join();
  EXPECT_GT(busyOrders.load(), kBusy) << "the busy clients kept ordering";
  EXPECT_EQ(busyFailed.load(), 0) << "a busy client refused: " << refused;
  EXPECT_TRUE(site_.StopFront()) << "stopped after the load, the front ends by itself and cleanly";
}

}  // namespace
}  // namespace didodevo::web
