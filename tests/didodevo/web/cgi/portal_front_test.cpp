// The portal's front as scripts/portal.sh serves it, before lighttpd and
// the CGI program: its word to the program, which no header a client sends
// stands for, and the servers started again when one of them dies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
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

// The portal as scripts/portal.sh runs it (scripts/portal-run.sh) on this
// site's folder, on ports of its own: each of its two servers killed
// under a load of log-ons (as a crash ends one) is started again, says so
// in its log, and the site serves again; nothing is refused once it is
// back, and the script stops both, and only when asked.
TEST_F(PortalFront, APartOfThePortalThatDiesIsStartedAgain) {
  const std::string root = fs::path(site_.www()).parent_path().parent_path().string() + "/";
  const std::string run = root + "run/";
  fs::create_directories(run);
  int port = 0, serverPort = 0;
  {
    // The script's servers bind their ports themselves.
    net_testing::HeldPort a, b;
    port = a.port();
    serverPort = b.port();
  }
  {
    std::ifstream in(root + "lighttpd.conf");
    std::ofstream out(run + "lighttpd.conf");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("server.systemd-socket-activation", 0) == 0) continue;
      if (line.rfind("server.port", 0) == 0) line = "server.port = " + std::to_string(serverPort);
      if (line.rfind("server.errorlog", 0) == 0) line = "server.errorlog = \"" + run + "lighttpd-error.log\"";
      out << line << "\n";
    }
  }
  std::ifstream secretFile(site_.www() + didodevo::web::kFrontSettingsFile);
  std::string line, secret;
  while (std::getline(secretFile, line))
    if (line.rfind("FrontSecret=", 0) == 0) secret = line.substr(12);
  const pid_t script = ::fork();
  if (script == 0) {
    ::setenv("PORTAL_SITE", run.c_str(), 1);
    ::setenv("PORTAL_PORT", std::to_string(port).c_str(), 1);
    ::setenv("PORTAL_SERVER_PORT", std::to_string(serverPort).c_str(), 1);
    ::setenv("PORTAL_PEM", (root + "front.pem").c_str(), 1);
    ::setenv("PORTAL_CA", (root + "cert.pem").c_str(), 1);
    ::setenv("PORTAL_FRONT_SECRET", secret.c_str(), 1);
    const int out = ::open((run + "script.out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::dup2(out, 1);
    ::dup2(out, 2);
    const std::string file = std::string(GLASS_SOURCE_DIR) + "/scripts/portal-run.sh";
    ::execl("/bin/bash", "bash", file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(script, 0);
  // Stopped as it is asked to, also when the test stops early.
  struct Stopped {
    pid_t pid;
    ~Stopped() {
      if (pid <= 0) return;
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  } stopped{script};
  const auto said = [&] { return Slurp(run + "serve.log"); };
  // The process the log last named as started for what ("lighttpd", "the
  // front"), and how often it says so.
  const auto started = [&](const std::string& what, int* times) {
    const std::string log = said();
    const std::regex re(what + " started \\(process ([0-9]+)\\)");
    pid_t pid = -1;
    *times = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it, ++*times)
      pid = std::atoi((*it)[1].str().c_str());
    return pid;
  };
  // The log-on page, answered by the program.
  const auto logOn = [&](const std::string& from) {
    net::HttpRequest r;
    r.localAddress = from;
    r.method = "GET";
    r.host = "127.0.0.1";
    r.port = port;
    r.https = true;
    r.caFile = root + "cert.pem";
    r.path = "/Brandlow.exe";
    r.timeoutMs = 20000;
    const net::HttpResponse page = net::HttpSend(r);
    return page.ok && page.status == 200 && page.body.find("User Log On") != std::string::npos;
  };
  // Served, within a minute (a bound on waiting only).
  const auto served = [&](const std::string& from) {
    for (const auto began = Clock::now(); Clock::now() - began < std::chrono::seconds(60);) {
      if (logOn(from)) return true;
      std::this_thread::sleep_for(milliseconds(100));
    }
    return false;
  };
  ASSERT_TRUE(served("127.0.0.60")) << said() << Slurp(run + "script.out") << Slurp(run + "front.log")
                                    << Slurp(run + "lighttpd-error.log");
  {
    // The secret is the front's alone: lighttpd (and the programs it runs)
    // never holds it.
    int times = 0;
    const std::string environment = Slurp("/proc/" + std::to_string(started("lighttpd", &times)) + "/environ");
    EXPECT_FALSE(environment.empty());
    EXPECT_EQ(environment.find(secret), std::string::npos) << "lighttpd was handed the front's secret";
  }
  std::atomic<bool> done{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> load;
  for (int i = 0; i < 8; ++i)
    load.emplace_back([&, i] {
      while (!done) answered += logOn("127.7.0." + std::to_string(1 + i)) ? 1 : 0;
    });
  for (const char* what : {"the front", "lighttpd"}) {
    SCOPED_TRACE(what);
    int before = 0, after = 0;
    const pid_t victim = started(what, &before);
    ASSERT_GT(victim, 0) << said();
    ASSERT_EQ(::kill(victim, SIGKILL), 0);
    for (const auto began = Clock::now();
         started(what, &after) == victim && Clock::now() - began < std::chrono::seconds(60);)
      std::this_thread::sleep_for(milliseconds(20));
    EXPECT_EQ(after, before + 1) << said();
    EXPECT_NE(said().find(std::string(what) + " ended (status 137"), std::string::npos) << said();
    EXPECT_TRUE(served("127.0.0.61")) << said();
    const int now = answered;
    for (const auto began = Clock::now(); answered < now + 8 && Clock::now() - began < std::chrono::seconds(60);)
      std::this_thread::sleep_for(milliseconds(20));
    EXPECT_GE(answered.load(), now + 8) << "the load is answered again";
  }
  done = true;
  for (std::thread& t : load) t.join();
  int fronts = 0, servers = 0;
  const pid_t front = started("the front", &fronts), server = started("lighttpd", &servers);
  ASSERT_EQ(::kill(script, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(script, &status, 0), script);
  stopped.pid = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << said();
  EXPECT_NE(::kill(front, 0), 0) << "the front stopped with the script";
  EXPECT_NE(::kill(server, 0), 0) << "lighttpd stopped with the script";
  EXPECT_EQ(fronts, 2);
  EXPECT_EQ(servers, 2);
}

}  // namespace
