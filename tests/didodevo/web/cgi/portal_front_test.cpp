// The portal's front as scripts/portal.sh serves it, before lighttpd and
// the CGI program: its word to the program, which no header a client sends
// stands for, and the order in which it hands the addresses' requests on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "didodevo/web/cgi/portal_settings.h"
#include "tests/didodevo/web/cgi/portal_fixture.h"

namespace {

using namespace portal_testing;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double kAll = 0x1 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x200000;

long long Ms(Clock::duration d) { return std::chrono::duration_cast<milliseconds>(d).count(); }

class PortalFront : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.started()) << site_.log();
    AddRow<didodevo::CLIENT>({{"CLIENTREF", 7.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}});
    site_.AddContact(21, 7, "ANNE", "secret one", kAll, "Anne", "Smith");
  }
  std::string Why() const { return site_.log(); }

  // The CGI program's processes of this site running now.
  int ProgramsRunning() const {
    std::error_code ec;
    const fs::path program = fs::canonical(site_.www() + "Brandlow.exe", ec);
    int n = 0;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code none;
      if (fs::read_symlink(entry.path() / "exe", none) == program) ++n;
    }
    return n;
  }

  // A right log-on from a clean address, timed.
  Clock::duration RealLogOn(const std::string& from) {
    PortalBrowser user(site_, from);
    const auto began = Clock::now();
    const net::HttpResponse r = user.LogOn("ANNE", "secret one");
    const auto took = Clock::now() - began;
    EXPECT_NE(r.body.find("Welcome Anne Smith"), std::string::npos) << r.error << r.body.substr(0, 300);
    return took;
  }

  PortalSite site_;
};

// The spellings of the front's header a client may send, each of which
// lighttpd hands the program under the front's own name, and copies of it.
struct Spelling {
  const char* rule;
  const char* headers;
};
const Spelling kSpellings[] = {
    {"the header as the front spells it", "X-Portal-Front: no\r\n"},
    {"with underscores", "X_Portal_Front: no\r\n"},
    {"mixed, in lower case", "x_portal-front: no\r\n"},
    {"with dots", "X.Portal.Front: no\r\n"},
    {"the header twice", "X-Portal-Front: no\r\nX-Portal-Front: no\r\n"},
    {"two spellings at once", "X_Portal_Front: no\r\nX-Portal-Front: pauses\r\n"},
};

// A refused log-on carrying a copy of the front's header is answered only
// after its pause, and the pause is the front's: the program has ended (it
// checked, logged and answered at once) long before the answer reaches the
// client, so the pause keeps none of lighttpd's places, and the pause's
// header, by which the front marks the address, never reaches the client.
TEST_F(PortalFront, NoHeaderAClientSendsStandsForTheFrontsWord) {
  constexpr int kPauseMs = 6000;
  site_.PortalSettings("LogonDelayMs=" + std::to_string(kPauseMs) + "\n");
  int n = 0;
  for (const Spelling& s : kSpellings) {
    SCOPED_TRACE(s.rule);
    const std::string from = "127.2.0." + std::to_string(++n);
    PortalBrowser guesser(site_, from);
    guesser.setHeaders(s.headers);
    ASSERT_TRUE(guesser.Get().ok);
    net::HttpResponse answer;
    Clock::time_point answered;
    const auto began = Clock::now();
    std::thread guess([&] {
      answer = guesser.Post({{"nuserid", "GUESS" + std::to_string(n)}, {"npassword", "guess"}, {"G089", "Log On"}});
      answered = Clock::now();
    });
    // Checked and logged; then the moment no program of the site runs.
    const std::string logged = "failed log-on 1 from " + from + "\n";
    std::atomic<bool> none{false};
    Clock::time_point ended;
    while (Clock::now() - began < std::chrono::seconds(60) && !none) {
      if (Slurp(site_.www() + "portal.log").find(logged) != std::string::npos && ProgramsRunning() == 0) {
        ended = Clock::now();
        none = true;
      }
      std::this_thread::sleep_for(milliseconds(5));
    }
    guess.join();
    ASSERT_TRUE(none) << Why();
    EXPECT_NE(answer.body.find("Invalid Userid or Password"), std::string::npos) << answer.body.substr(0, 300);
    EXPECT_GE(Ms(answered - began), kPauseMs) << "answered before its pause";
    EXPECT_FALSE(HeaderHas(answer, "X-Portal-Pause")) << answer.headers;
    EXPECT_GE(Ms(answered - ended), kPauseMs / 2) << "the program waited the pause out in lighttpd's place";
  }
}

// The socket between the front's two halves takes a request only with the
// front's word: a local process that reaches it, naming a client address
// of its choosing in the PROXY line, is refused whatever it sends, so it
// cannot have that address's guesses answered with their pause skipped.
TEST_F(PortalFront, TheInnerSocketTakesOnlyTheFrontsOwnRequests) {
  std::ifstream file(site_.www() + didodevo::web::kFrontSettingsFile);
  std::string line, secret;
  while (std::getline(file, line))
    if (line.rfind("FrontSecret=", 0) == 0) secret = line.substr(12);
  ASSERT_GE(secret.size(), didodevo::web::kMinFrontSecret);
  // One request on the inner socket from a client the PROXY line names.
  const auto send = [&](const std::string& headers) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string name = "portal-requests-" + std::to_string(site_.server()->port());
    std::memcpy(a.sun_path + 1, name.data(), name.size());
    // The front names it as its whole path, the rest of it zeros. The
    // public port is taken before the front runs (it is handed over), so
    // the front may be binding this one still.
    bool reached = false;
    for (const auto began = Clock::now(); !reached && Clock::now() - began < std::chrono::seconds(60);) {
      reached = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      if (!reached) std::this_thread::sleep_for(milliseconds(20));
    }
    if (!reached) {
      ::close(fd);
      return std::string("(not reached) ") + std::strerror(errno);
    }
    // PROXY v2, TCP over IPv4: 127.9.0.1:40000 to 127.0.0.1:443.
    std::string proxy("\r\n\r\n\0\r\nQUIT\n", 12);
    const unsigned char rest[] = {0x21, 0x11, 0, 12, 127, 9, 0, 1, 127, 0, 0, 1, 0x9c, 0x40, 0x01, 0xbb};
    proxy.append(reinterpret_cast<const char*>(rest), sizeof rest);
    const std::string request =
        proxy + "GET /Brandlow.exe HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Connection: close\r\n\r\n";
    (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return answer.substr(0, answer.find("\r\n"));
  };
  struct Case {
    const char* rule;
    std::string headers;
    bool taken;
  };
  const Case cases[] = {{"no word", "", false},
                        {"the word of old", "X-Portal-Front: pauses\r\n", false},
                        {"a word guessed", "X-Portal-Front: " + std::string(secret.size(), '0') + "\r\n", false},
                        {"the secret cut short", "X-Portal-Front: " + secret.substr(1) + "\r\n", false},
                        {"the front's own", "X-Portal-Front: " + secret + "\r\n", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::string status = send(c.headers);
    EXPECT_EQ(status, c.taken ? "HTTP/1.1 200 OK" : "HTTP/1.1 403 Forbidden") << Why();
  }
}

// The front's word as the program reads it: its own file, beside it, of a
// length no guess reaches; anything less is no word, and a refused
// log-on's pause is then waited out by the program.
TEST(PortalFrontSecret, OnlyAFileOfItsOwnerWithALongSecretGivesTheWord) {
  const std::string folder = ::testing::TempDir() + "front-secret-" + std::to_string(::getpid()) + "/";
  fs::create_directories(folder);
  const std::string file = folder + didodevo::web::kFrontSettingsFile;
  const std::string secret = "0123456789abcdef0123456789abcdef";
  struct Case {
    const char* rule;
    std::string text;
    mode_t mode;
    std::string word;
  };
  const Case cases[] = {{"the owner's, a long secret", "FrontSecret=" + secret + "\n", 0600, secret},
                        {"written on Windows", "FrontSecret=" + secret + "\r\n", 0600, secret},
                        {"readable by others", "FrontSecret=" + secret + "\n", 0604, ""},
                        {"too short to hold off a guess", "FrontSecret=0123456789\n", 0600, ""},
                        {"no secret in it", "WebStateSecret=" + secret + "\n", 0600, ""},
                        {"empty", "", 0600, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    std::ofstream(file, std::ios::trunc) << c.text;
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    std::string why;
    EXPECT_EQ(didodevo::web::ReadFrontSecret(file, &why), c.word);
    EXPECT_EQ(why.empty(), !c.word.empty()) << why;
  }
  fs::remove(file);
  std::string why;
  EXPECT_EQ(didodevo::web::ReadFrontSecret(file, &why), "") << "no file";
  EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
  fs::remove_all(folder);
}

// Guesses in flight from 64 addresses, two at each, each carrying one of
// the spellings: each right log-on from a clean address is let in within a
// few times its own time on the same site without them, the guesses'
// pauses kept by the front.
TEST_F(PortalFront, GuessesSpellingTheFrontsWordLeaveARealLogOnItsTurn) {
  site_.PortalSettings("PlainLocal=No\n");  // the default pause, as scripts/portal.sh serves
  Clock::duration alone{};
  for (int i = 0; i < 3; ++i) alone = std::max(alone, RealLogOn("127.0.0.40"));
  constexpr int kAddresses = 64, kEach = 2;
  std::atomic<bool> done{false};
  std::atomic<int> guesses{0};
  std::vector<std::thread> guessers;
  for (int a = 0; a < kAddresses; ++a) {
    for (int j = 0; j < kEach; ++j) {
      guessers.emplace_back([&, a, j] {
        PortalBrowser b(site_, "127.3.0." + std::to_string(1 + a));
        b.setHeaders(kSpellings[a % std::size(kSpellings)].headers);
        for (int n = 0; n < 30 && !done; ++n) {
          // A user id of its own each time (sprayed): none is locked out,
          // so every guess is checked and paused.
          (void)b.LogOn("G" + std::to_string(a) + "X" + std::to_string(j) + "N" + std::to_string(n), "guess");
          ++guesses;
        }
      });
    }
  }
  // Every guesser answered three times, its pauses grown, and its next
  // guess in flight.
  for (int i = 0; i < 1200 && guesses < 3 * kAddresses * kEach; ++i) std::this_thread::sleep_for(milliseconds(100));
  // The best of three: a moment the machine stalled costs one try, a place
  // a pause held costs every try.
  Clock::duration among = std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) among = std::min(among, RealLogOn("127.0.0.41"));
  done = true;
  for (std::thread& t : guessers) t.join();
  EXPECT_GE(guesses.load(), kAddresses * kEach) << "the guesses were answered";
  std::printf("a log-on alone in %lld ms, among the guesses in %lld ms\n", Ms(alone), Ms(among));
  EXPECT_LT(among, 2 * alone + std::chrono::seconds(3)) << "waited behind guesses paused in the server's places";
}

// Fifty busy clients logging on again and again, each from an address of
// its own, keep lighttpd's queue full. Beside them an office behind one
// address, its contacts opening the log-on page and logging on together,
// and a contact logging on after one mistyped password: an address with
// more of its requests under way, or refused once, waits its turn among
// the others' and is never left behind all of them while they keep coming.
// Every one of them logs on at its first try, never refused for the wait,
// within a few times a fresh user's log-on beside the same clients.
TEST_F(PortalFront, AnOfficeBehindOneAddressAndATypoTakeTheirTurnOnABusySite) {
  site_.PortalSettings("PlainLocal=No\n");  // as scripts/portal.sh serves
  constexpr int kBusy = 50, kOffice = 10;
  for (int i = 0; i < kBusy; ++i)
    site_.AddContact(100 + i, 7, "BUSY" + std::to_string(i), "busy " + std::to_string(i), kAll, "Busy",
                     std::to_string(i));
  for (int i = 0; i < kOffice; ++i)
    site_.AddContact(200 + i, 7, "OFFICE" + std::to_string(i), "office " + std::to_string(i), kAll, "Office",
                     std::to_string(i));
  std::atomic<bool> done{false};
  std::atomic<int> busyLogOns{0}, busyRefused{0};
  std::vector<std::thread> busy;
  for (int i = 0; i < kBusy; ++i) {
    busy.emplace_back([&, i] {
      const auto began = Clock::now();
      while (!done && Clock::now() - began < std::chrono::minutes(3)) {
        PortalBrowser b(site_, "127.5.0." + std::to_string(1 + i));
        const net::HttpResponse r = b.LogOn("BUSY" + std::to_string(i), "busy " + std::to_string(i));
        ++(r.body.find("Welcome Busy") != std::string::npos ? busyLogOns : busyRefused);
      }
    });
  }
  for (int i = 0; i < 600 && busyLogOns < kBusy; ++i) std::this_thread::sleep_for(milliseconds(100));
  // A fresh user beside them, the yardstick.
  Clock::duration fresh{};
  for (int i = 0; i < 3; ++i) fresh = std::max(fresh, RealLogOn("127.0.0." + std::to_string(50 + i)));
  struct Answer {
    std::string body;
    long status = 0;
    Clock::duration took{};
  };
  // contacts log on together from one address; typo: the first of them
  // mistyped a password there a moment before.
  const auto logOnTogether = [&](const std::string& from, int contacts, bool typo) {
    if (typo) {
      PortalBrowser first(site_, from);
      EXPECT_NE(first.LogOn("OFFICE0", "office typo").body.find("Invalid Userid or Password"), std::string::npos);
    }
    std::vector<Answer> answers(contacts);
    std::vector<std::thread> office;
    for (int i = 0; i < contacts; ++i) {
      office.emplace_back([&, i] {
        PortalBrowser b(site_, from);
        const auto began = Clock::now();
        const net::HttpResponse page = b.Get();
        net::HttpResponse r = page;
        if (page.ok && page.status == 200)
          r = b.Post({{"nuserid", "OFFICE" + std::to_string(i)},
                      {"npassword", "office " + std::to_string(i)},
                      {"G089", "Log On"}});
        answers[i] = {r.ok ? r.body : "(no answer) " + r.error, r.status, Clock::now() - began};
      });
    }
    for (std::thread& t : office) t.join();
    return answers;
  };
  struct Case {
    const char* rule;
    int contacts;
    bool typo;
  };
  const Case cases[] = {{"an office of 3", 3, false},
                        {"an office of 10", kOffice, false},
                        {"one contact after its own typo", 1, true},
                        {"an office of 3 after one contact's typo", 3, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::vector<Answer> answers = logOnTogether("127.6.0." + std::to_string(++n), c.contacts, c.typo);
    for (int i = 0; i < c.contacts; ++i) {
      EXPECT_NE(answers[i].status, 503) << i;
      EXPECT_NE(answers[i].body.find("Welcome Office " + std::to_string(i)), std::string::npos)
          << i << "\n"
          << answers[i].body.substr(0, 300);
      EXPECT_LT(answers[i].took, 4 * fresh + std::chrono::seconds(5)) << i << ": a fresh user took " << Ms(fresh);
      std::printf("%s: contact %d in %lld ms (a fresh user %lld ms)\n", c.rule, i, Ms(answers[i].took), Ms(fresh));
    }
  }
  done = true;
  for (std::thread& t : busy) t.join();
  EXPECT_GT(busyLogOns.load(), 2 * kBusy) << "the busy clients kept coming";
  EXPECT_EQ(busyRefused.load(), 0) << "a busy client refused";
}

}  // namespace
