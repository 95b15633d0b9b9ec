// The portal's front as scripts/portal.sh serves it, before lighttpd and
// the CGI program: its word to the program, which no header a client sends
// stands for, and the servers started again when one of them dies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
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
// lighttpd hands the program under the front's own name, copies of it,
// values a client may try, and the front's own answer header sent as a
// request's.
struct Spelling {
  const char* rule;
  const char* headers;
};
const Spelling kSpellings[] = {
    {"the header as the front spells it", "X-Portal-Front: no\r\n"},
    {"with underscores", "X_Portal_Front: no\r\n"},
    {"with a dot, in lower case", "x.portal-front: no\r\n"},
    {"in capitals, with a tilde and a bang", "X~PORTAL!FRONT: no\r\n"},
    {"with a star and a plus", "x*portal+front: no\r\n"},
    {"two copies under different spellings", "X_Portal_Front: no\r\nx.portal-front: pauses\r\n"},
    {"a value guessed", "X-Portal-Front: 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\r\n"},
    {"an empty value", "X-Portal-Front;\r\n"},
    {"the pause named by the client", "X-Portal-Pause: 0\r\n"},
};

// A refused log-on carrying any of them is answered only after its pause,
// and the pause is the front's: the program has ended (it checked, logged
// and answered at once) long before the answer reaches the client, so the
// pause keeps none of lighttpd's places; the pause's header, by which the
// front marks the address as refused lately, never reaches the client, and
// the front has marked the address. The spellings are tried at once, each
// from an address of its own.
TEST_F(PortalFront, NoHeaderAClientSendsStandsForTheFrontsWord) {
  constexpr int kPauseMs = 4000;
  site_.PortalSettings("LogonDelayMs=" + std::to_string(kPauseMs) + "\n");
  const int port = site_.server()->port();
  const int n = static_cast<int>(std::size(kSpellings));
  std::vector<net::HttpResponse> answers(n);
  std::vector<Clock::time_point> began(n), answered(n);
  std::vector<bool> opened(n, false);
  std::vector<std::thread> guesses;
  for (int i = 0; i < n; ++i) {
    guesses.emplace_back([&, i] {
      PortalBrowser guesser(site_, "127.2.0." + std::to_string(1 + i));
      guesser.setHeaders(kSpellings[i].headers);
      opened[i] = guesser.Get().ok;
      began[i] = Clock::now();
      answers[i] = guesser.Post({{"nuserid", "GUESS" + std::to_string(i)}, {"npassword", "guess"}, {"G089", "Log On"}});
      answered[i] = Clock::now();
    });
  }
  // Every guess checked and logged; then the moment no program of the site
  // runs.
  const auto logged = [&] {
    const std::string log = Slurp(site_.www() + "portal.log");
    for (int i = 0; i < n; ++i)
      if (log.find("failed log-on 1 from 127.2.0." + std::to_string(1 + i) + "\n") == std::string::npos) return false;
    return true;
  };
  bool none = false;
  Clock::time_point ended;
  for (const auto start = Clock::now(); Clock::now() - start < std::chrono::seconds(60) && !none;) {
    if (logged() && ProgramsRunning() == 0) {
      ended = Clock::now();
      none = true;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  for (std::thread& t : guesses) t.join();
  ASSERT_TRUE(none) << Why();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(kSpellings[i].rule);
    const std::string from = "127.2.0." + std::to_string(1 + i);
    ASSERT_TRUE(opened[i]);
    EXPECT_NE(answers[i].body.find("Invalid Userid or Password"), std::string::npos) << answers[i].body.substr(0, 300);
    EXPECT_GE(Ms(answered[i] - began[i]), kPauseMs) << "answered before its pause";
    EXPECT_FALSE(HeaderHas(answers[i], "X-Portal-Pause")) << answers[i].headers;
    EXPECT_GE(Ms(answered[i] - ended), kPauseMs / 2) << "the program waited the pause out in lighttpd's place";
    EXPECT_EQ(FrontRefusedLately(port, from), 1) << "the front marked the address: " << FrontTableEntry(port, from);
  }
}

// A log-on from an address refused a log-on lately, its user id's field
// spelled each way a client may: the front sends it to the pool apart, or
// the program takes it for no log-on and checks nothing, so no refusal is
// marked; judged by the front's statistics (the requests each pool was
// sent, the refusals counted for the address), each from an address of its
// own at a user id of its own.
TEST_F(PortalFront, ALogOnOfAnAddressRefusedLatelyGoesApartOrIsNone) {
  site_.PortalSettings("LogonDelayMs=100\n");
  const PortalServer& server = *site_.server();
  const int port = server.port();
  struct Case {
    const char* rule;
    const char* query;  // after the program's path
    const char* field;  // the user id's, as sent
    bool apart;
  };
  const Case cases[] = {{"the page's own spelling", "", "nuserid", true},
                        {"in capitals", "", "NUSERID", false},
                        {"in mixed case", "", "NUserId", false},
                        {"a letter percent-encoded", "", "n%75serid", false},
                        {"in the URL", "?nuserid=GUESS", "npassword2", false}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.rule);
    const std::string from = "127.2.2." + std::to_string(1 + i), id = "GUESS" + std::to_string(i);
    const auto post = [&](const LogonPage& page, const std::string& query, const std::string& field) {
      const std::string body = field + "=" + id + "&npassword=guess&G089=Log+On&pelstuff=" + UrlEncode(page.state);
      return server.Send("POST", "/Brandlow.exe" + query, body, "Cookie: " + page.cookie + "\r\n", from);
    };
    // Refused once, as the page posts it.
    const net::HttpResponse refused = post(OpenLogonPage(server, from), "", "nuserid");
    ASSERT_NE(refused.body.find("Invalid Userid or Password"), std::string::npos) << refused.body.substr(0, 300);
    ASSERT_EQ(FrontRefusedLately(port, from), 1) << FrontTableEntry(port, from);
    // The page is opened before the pools are counted: a refused address's
    // page goes apart too.
    const LogonPage page = OpenLogonPage(server, from);
    ASSERT_FALSE(page.state.empty());
    const long apart = FrontServed(port, "apart"), main = FrontServed(port, "lighttpd");
    const net::HttpResponse r = post(page, c.query, c.field);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(FrontServed(port, "apart"), apart + (c.apart ? 1 : 0));
    EXPECT_EQ(FrontServed(port, "lighttpd"), main + (c.apart ? 0 : 1));
    if (c.apart) {
      EXPECT_NE(r.body.find("Invalid Userid or Password"), std::string::npos) << r.body.substr(0, 300);
      EXPECT_EQ(FrontRefusedLately(port, from), 2) << FrontTableEntry(port, from);
    } else {
      EXPECT_NE(r.body.find("Enter User Id and Password"), std::string::npos) << r.body.substr(0, 300);
      EXPECT_EQ(FrontRefusedLately(port, from), 1) << "checked as a log-on: " << FrontTableEntry(port, from);
    }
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

// The portal as scripts/portal.sh runs it (scripts/portal-run.sh) on a
// site's folder (a folder of its own in the test site's, its servers on
// ports of their own unless named), started and stopped as the system
// does; stopped when the test ends.
class RunningPortal {
 public:
  // root: the test site's folder (its certificate and lighttpd.conf);
  // folder: this run's, made in it.
  RunningPortal(const std::string& root, const std::string& folder, const std::string& secret, int port = 0,
                int serverPort = 0)
      : root_(root), run_(root + folder + "/"), port_(port), serverPort_(serverPort) {
    fs::create_directories(run_);
    if (port_ == 0) {
      // The script's servers bind their ports themselves.
      net_testing::HeldPort a, b;
      port_ = a.port();
      serverPort_ = b.port();
    }
    std::ifstream in(root + "lighttpd.conf");
    std::ofstream out(run_ + "lighttpd.conf");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("server.systemd-socket-activation", 0) == 0) continue;
      if (line.rfind("server.port", 0) == 0) line = "server.port = " + std::to_string(serverPort_);
      if (line.rfind("server.errorlog", 0) == 0) line = "server.errorlog = \"" + run_ + "lighttpd-error.log\"";
      out << line << "\n";
    }
    out.close();
    script_ = ::fork();
    if (script_ == 0) {
      ::setenv("PORTAL_SITE", run_.c_str(), 1);
      ::setenv("PORTAL_PORT", std::to_string(port_).c_str(), 1);
      ::setenv("PORTAL_SERVER_PORT", std::to_string(serverPort_).c_str(), 1);
      ::setenv("PORTAL_PEM", (root + "front.pem").c_str(), 1);
      ::setenv("PORTAL_CA", (root + "cert.pem").c_str(), 1);
      ::setenv("PORTAL_FRONT_SECRET", secret.c_str(), 1);
      const int log = ::open((run_ + "script.out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(log, 1);
      ::dup2(log, 2);
      const std::string file = std::string(GLASS_SOURCE_DIR) + "/scripts/portal-run.sh";
      ::execl("/bin/bash", "bash", file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~RunningPortal() {
    if (script_ <= 0) return;
    ::kill(script_, SIGTERM);
    ::waitpid(script_, nullptr, 0);
  }
  RunningPortal(const RunningPortal&) = delete;
  RunningPortal& operator=(const RunningPortal&) = delete;

  pid_t script() const { return script_; }
  int port() const { return port_; }
  int serverPort() const { return serverPort_; }
  std::string said() const { return Slurp(run_ + "serve.log"); }
  std::string why() const {
    return said() + Slurp(run_ + "script.out") + Slurp(run_ + "front.log") + Slurp(run_ + "lighttpd-error.log");
  }

  // The process the log last named as started for what ("lighttpd", "the
  // front"), and how often it says so.
  pid_t started(const std::string& what, int* times = nullptr) const {
    const std::string log = said();
    const std::regex re(what + " started \\(process ([0-9]+)\\)");
    pid_t pid = -1;
    int n = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it, ++n)
      pid = std::atoi((*it)[1].str().c_str());
    if (times != nullptr) *times = n;
    return pid;
  }

  // The log-on page, answered by the program.
  bool logOn(const std::string& from) const {
    net::HttpRequest r;
    r.localAddress = from;
    r.method = "GET";
    r.host = "127.0.0.1";
    r.port = port_;
    r.https = true;
    r.caFile = root_ + "cert.pem";
    r.path = "/Brandlow.exe";
    r.timeoutMs = 20000;
    const net::HttpResponse page = net::HttpSend(r);
    return page.ok && page.status == 200 && page.body.find("User Log On") != std::string::npos;
  }

  // Served, within a minute (a bound on waiting only).
  bool served(const std::string& from) const {
    for (const auto began = Clock::now(); Clock::now() - began < std::chrono::seconds(60);) {
      if (logOn(from)) return true;
      std::this_thread::sleep_for(milliseconds(100));
    }
    return false;
  }

  // The script's status once it has ended by itself, within limit; -1
  // when it still runs.
  int ended(std::chrono::seconds limit) {
    for (const auto began = Clock::now(); Clock::now() - began < limit;) {
      int status = 0;
      if (::waitpid(script_, &status, WNOHANG) == script_) {
        script_ = -1;
        return status;
      }
      std::this_thread::sleep_for(milliseconds(50));
    }
    return -1;
  }

  // Stops the script as the system does; its status.
  int stop(int signal = SIGTERM) {
    if (script_ <= 0) return -1;
    ::kill(script_, signal);
    int status = 0;
    ::waitpid(script_, &status, 0);
    script_ = -1;
    return status;
  }

 private:
  std::string root_, run_;
  int port_ = 0, serverPort_ = 0;
  pid_t script_ = -1;
};

// Whether process pid runs (a zombie has ended).
bool Runs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const size_t close = stat.rfind(") ");
  return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

// Whether process pid has ended, within limit.
bool EndsWithin(pid_t pid, std::chrono::seconds limit) {
  for (const auto began = Clock::now(); Clock::now() - began < limit; std::this_thread::sleep_for(milliseconds(20)))
    if (!Runs(pid)) return true;
  return false;
}

std::string RootOf(const PortalSite& site) { return fs::path(site.www()).parent_path().parent_path().string() + "/"; }

std::string FrontSecretOf(const PortalSite& site) {
  std::ifstream file(site.www() + didodevo::web::kFrontSettingsFile);
  std::string line, secret;
  while (std::getline(file, line))
    if (line.rfind("FrontSecret=", 0) == 0) secret = line.substr(12);
  return secret;
}

// Each of the portal's two servers that dies under a load of log-ons (as a
// crash ends one), or both of them at once or close together, or one while
// the script waits to start the other again, is started again and said so
// in its log, and the site serves again; nothing is refused once it is
// back, and the script stops both, and only when asked.
TEST_F(PortalFront, APartOfThePortalThatDiesIsStartedAgain) {
  const std::string secret = FrontSecretOf(site_);
  RunningPortal portal(RootOf(site_), "run", secret);
  ASSERT_GT(portal.script(), 0);
  ASSERT_TRUE(portal.served("127.0.0.60")) << portal.why();
  {
    // The secret is the front's alone: lighttpd (and the programs it runs)
    // never holds it.
    const std::string environment = Slurp("/proc/" + std::to_string(portal.started("lighttpd")) + "/environ");
    EXPECT_FALSE(environment.empty());
    EXPECT_EQ(environment.find(secret), std::string::npos) << "lighttpd was handed the front's secret";
  }
  std::atomic<int> answered{0};
  // Ended and joined however the test ends.
  struct Load {
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    void stop() {
      done = true;
      for (std::thread& t : threads) t.join();
      threads.clear();
    }
    ~Load() { stop(); }
  } load;
  for (int i = 0; i < 8; ++i)
    load.threads.emplace_back([&, i] {
      while (!load.done) answered += portal.logOn("127.7.0." + std::to_string(1 + i)) ? 1 : 0;
    });
  // The servers killed, in order, the gap after each kill (ms); a server
  // named first again is killed once more within its first second, so
  // that the script waits before starting it, and the one after it is
  // killed in that wait.
  struct Case {
    const char* rule;
    std::vector<const char*> killed;
    int gapMs;
  };
  const Case cases[] = {
      {"the front", {"the front"}, 0},
      {"lighttpd", {"lighttpd"}, 0},
      {"both in one kill", {"the front", "lighttpd"}, 0},
      {"the front, then lighttpd 10 ms later", {"the front", "lighttpd"}, 10},
      {"lighttpd, then the front 10 ms later", {"lighttpd", "the front"}, 10},
      {"the front in the wait to start lighttpd again", {"lighttpd", "lighttpd", "the front"}, -1},
      {"lighttpd in the wait to start the front again", {"the front", "the front", "lighttpd"}, -1},
  };
  const char* kBoth[] = {"the front", "lighttpd"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const size_t from = portal.said().size();
    std::vector<pid_t> victims;
    for (const char* what : c.killed) {
      if (!victims.empty() && c.gapMs < 0 && std::string(what) == c.killed[0]) {
        // Once it is back, killed again at once: the script waits a
        // second before its next start, and says so as it begins to.
        for (const auto began = Clock::now();
             portal.started(what) == victims.back() && Clock::now() - began < std::chrono::seconds(30);)
          std::this_thread::sleep_for(milliseconds(5));
        const size_t told = portal.said().size();
        victims.push_back(portal.started(what));
        ASSERT_EQ(::kill(victims.back(), SIGKILL), 0);
        for (const auto began = Clock::now();
             portal.said().find(std::string(what) + " ended", told) == std::string::npos &&
             Clock::now() - began < std::chrono::seconds(30);)
          std::this_thread::sleep_for(milliseconds(5));
        std::this_thread::sleep_for(milliseconds(200));
        continue;
      }
      victims.push_back(portal.started(what));
      ASSERT_GT(victims.back(), 0) << portal.said();
      ASSERT_EQ(::kill(victims.back(), SIGKILL), 0);
      if (c.gapMs > 0) std::this_thread::sleep_for(milliseconds(c.gapMs));
    }
    // Both run again, the ones killed with new numbers, each end told.
    for (const char* what : kBoth) {
      SCOPED_TRACE(what);
      const bool killed = std::find_if(c.killed.begin(), c.killed.end(),
                                       [&](const char* k) { return std::string(k) == what; }) != c.killed.end();
      bool back = false;
      for (const auto began = Clock::now(); !back && Clock::now() - began < std::chrono::seconds(30);) {
        const pid_t now = portal.started(what);
        back = now > 0 && Runs(now) && std::find(victims.begin(), victims.end(), now) == victims.end();
        if (!back) std::this_thread::sleep_for(milliseconds(20));
      }
      EXPECT_TRUE(back) << portal.said();
      if (killed) {
        EXPECT_NE(portal.said().find(std::string(what) + " ended (status 137", from), std::string::npos)
            << portal.said();
      }
    }
    EXPECT_TRUE(portal.served("127.0.0.61")) << portal.why();
    const int now = answered;
    for (const auto began = Clock::now(); answered < now + 8 && Clock::now() - began < std::chrono::seconds(60);)
      std::this_thread::sleep_for(milliseconds(20));
    EXPECT_GE(answered.load(), now + 8) << "the load is answered again";
  }
  load.stop();
  int fronts = 0, servers = 0;
  const pid_t front = portal.started("the front", &fronts), server = portal.started("lighttpd", &servers);
  const int status = portal.stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << portal.said();
  EXPECT_FALSE(Runs(front)) << "the front stopped with the script";
  EXPECT_FALSE(Runs(server)) << "lighttpd stopped with the script";
  // One start and one each time it was killed.
  const auto kills = [&](const std::string& what) {
    int n = 0;
    for (const Case& c : cases) n += static_cast<int>(std::count(c.killed.begin(), c.killed.end(), what));
    return n;
  };
  EXPECT_EQ(fronts, 1 + kills("the front"));
  EXPECT_EQ(servers, 1 + kills("lighttpd"));
}

// The script killed alone, as no trap can take (SIGKILL), leaves neither
// server running with nothing to start it again.
TEST_F(PortalFront, TheServersEndWithTheScript) {
  RunningPortal portal(RootOf(site_), "run", FrontSecretOf(site_));
  ASSERT_GT(portal.script(), 0);
  ASSERT_TRUE(portal.served("127.0.0.62")) << portal.why();
  const pid_t front = portal.started("the front"), server = portal.started("lighttpd");
  (void)portal.stop(SIGKILL);
  // The front stops softly: its requests under way have 5 s.
  EXPECT_TRUE(EndsWithin(front, std::chrono::seconds(20))) << "the front runs on unwatched";
  EXPECT_TRUE(EndsWithin(server, std::chrono::seconds(20))) << "lighttpd runs on unwatched";
  if (Runs(front)) ::kill(front, SIGKILL);
  if (Runs(server)) ::kill(server, SIGKILL);
}

// A second start on the ports a running site holds says so and ends, the
// script after a few tries and scripts/portal.sh before it writes any of
// the site's files; the running site serves on, its servers and its
// program's secret untouched.
TEST_F(PortalFront, ASecondStartOnATakenPortSaysSoAndEnds) {
  const std::string root = RootOf(site_), secret = FrontSecretOf(site_);
  RunningPortal running(root, "run", secret);
  ASSERT_GT(running.script(), 0);
  ASSERT_TRUE(running.served("127.0.0.63")) << running.why();
  const pid_t front = running.started("the front"), server = running.started("lighttpd");
  {
    SCOPED_TRACE("scripts/portal-run.sh");
    RunningPortal second(root, "second", "a secret of its own, not the running site's one", running.port(),
                         running.serverPort());
    const int status = second.ended(std::chrono::seconds(30));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << second.why();
    const std::string said = second.said();
    EXPECT_TRUE(said.find("Port " + std::to_string(running.port()) + " Is In Use") != std::string::npos ||
                said.find("Port " + std::to_string(running.serverPort()) + " Is In Use") != std::string::npos)
        << said;
    // A few tries only: each server's start and its end, three times at
    // most, and the end.
    int fronts = 0, servers = 0;
    (void)second.started("the front", &fronts);
    (void)second.started("lighttpd", &servers);
    EXPECT_LE(fronts, 3) << said;
    EXPECT_LE(servers, 3) << said;
  }
  {
    SCOPED_TRACE("scripts/portal.sh");
    // The script in a tree of its own: all it would make is made there.
    const std::string tree = root + "tree/";
    fs::create_directories(tree + "scripts");
    fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/scripts/portal.sh", tree + "scripts/portal.sh");
    const std::string command = "PORTAL_PORT=" + std::to_string(running.port()) +
                                " PORTAL_SERVER_PORT=" + std::to_string(running.serverPort()) + " timeout 60 bash '" +
                                tree + "scripts/portal.sh' > '" + tree + "out' 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = Slurp(tree + "out");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << out;
    EXPECT_NE(out.find("Port " + std::to_string(running.port()) + " Is In Use"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(tree + "demo")) << "the site's files were written";
  }
  EXPECT_TRUE(Runs(front) && running.started("the front") == front) << running.said();
  EXPECT_TRUE(Runs(server) && running.started("lighttpd") == server) << running.said();
  EXPECT_TRUE(running.served("127.0.0.63")) << running.why();
  EXPECT_EQ(FrontSecretOf(site_), secret);
}

// A server that runs but answers nothing (stopped, as a hang stops it) is a
// server that is down: the script ends it and starts it again within its
// watch's few seconds, saying which one did not answer, and the site serves
// again while the old one is still stopped; the other server is left as it
// was.
TEST_F(PortalFront, AServerThatStopsAnsweringIsStartedAgain) {
  RunningPortal portal(RootOf(site_), "run", FrontSecretOf(site_));
  ASSERT_GT(portal.script(), 0);
  ASSERT_TRUE(portal.served("127.0.0.64")) << portal.why();
  struct Case {
    const char* what;
    const char* other;
  };
  for (const Case& c : {Case{"lighttpd", "the front"}, Case{"the front", "lighttpd"}}) {
    SCOPED_TRACE(c.what);
    const pid_t hung = portal.started(c.what), other = portal.started(c.other);
    ASSERT_GT(hung, 0) << portal.said();
    const size_t from = portal.said().size();
    ASSERT_EQ(::kill(hung, SIGSTOP), 0);
    // Continued after 30 s at the latest, as the hang ends; by then it
    // must have been started again.
    struct Continue {
      pid_t pid;
      ~Continue() { (void)::kill(pid, SIGCONT); }
    } resume{hung};
    const auto stopped = Clock::now();
    pid_t now = hung;
    while ((now == hung || !Runs(now)) && Clock::now() - stopped < std::chrono::seconds(30)) {
      std::this_thread::sleep_for(milliseconds(100));
      now = portal.started(c.what);
    }
    EXPECT_NE(now, hung) << "not started again in 30 s\n" << portal.said();
    EXPECT_LT(Clock::now() - stopped, std::chrono::seconds(20)) << "started again only after the watch's interval";
    EXPECT_NE(portal.said().find(std::string(c.what) + " does not answer", from), std::string::npos) << portal.said();
    EXPECT_TRUE(portal.served("127.0.0.65")) << portal.why();
    EXPECT_EQ(portal.started(c.other), other) << "the other server is left running";
    EXPECT_TRUE(Runs(other));
  }
}

// A second site's watch on ports of its own but the running site's front
// port: its front takes the public port beside the running one's (which
// shares it) and cannot bind its inner socket, named by that port; that is
// the port in use, told so, and the watch ends after its few tries as it
// does for a port lighttpd cannot take. The running site is left serving.
TEST_F(PortalFront, AFrontThatCannotBindItsInnerSocketIsTheFrontsPortInUse) {
  const std::string root = RootOf(site_), secret = FrontSecretOf(site_);
  RunningPortal running(root, "run", secret);
  ASSERT_GT(running.script(), 0);
  ASSERT_TRUE(running.served("127.0.0.66")) << running.why();
  const pid_t front = running.started("the front"), server = running.started("lighttpd");
  int serverPort = 0;
  {
    // Let go at once: the second site's lighttpd binds it itself.
    net_testing::HeldPort own;
    serverPort = own.port();
  }
  {
    RunningPortal second(root, "second", "a secret of its own, not the running site's one", running.port(), serverPort);
    const int status = second.ended(std::chrono::seconds(30));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << second.why();
    EXPECT_NE(second.said().find("Port " + std::to_string(running.port()) + " Is In Use"), std::string::npos)
        << second.why();
    int fronts = 0;
    (void)second.started("the front", &fronts);
    EXPECT_LE(fronts, 3) << second.said();
  }
  EXPECT_TRUE(Runs(front) && running.started("the front") == front) << running.said();
  EXPECT_TRUE(Runs(server) && running.started("lighttpd") == server) << running.said();
  EXPECT_TRUE(running.served("127.0.0.66")) << running.why();
}

// The public port is the front's alone, as started and once started again:
// another program asking to share it (SO_REUSEPORT, as a front of its own
// would) is refused the port, never handed part of the site's connections.
TEST_F(PortalFront, NoOtherProgramSharesThePublicPort) {
  RunningPortal portal(RootOf(site_), "run", FrontSecretOf(site_));
  ASSERT_GT(portal.script(), 0);
  ASSERT_TRUE(portal.served("127.0.0.67")) << portal.why();
  const auto shared = [&] {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(portal.port()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 4) == 0;
    ::close(fd);
    return bound;
  };
  EXPECT_FALSE(shared()) << "as started";
  const pid_t front = portal.started("the front");
  ASSERT_GT(front, 0);
  ASSERT_EQ(::kill(front, SIGKILL), 0);
  const auto killed = Clock::now();
  while ((portal.started("the front") == front || !portal.served("127.0.0.67")) &&
         Clock::now() - killed < std::chrono::seconds(30))
    std::this_thread::sleep_for(milliseconds(100));
  ASSERT_NE(portal.started("the front"), front) << portal.said();
  EXPECT_FALSE(shared()) << "started again";
  EXPECT_TRUE(portal.served("127.0.0.67")) << portal.why();
}

}  // namespace
