#pragma once
// The portal installed in a folder and served by lighttpd over TLS on
// 127.0.0.1 (no test framework: the benchmarks use it too). Install puts the
// CGI program under its three names beside its settings, the paths file
// naming the data folder and "base.html"; Start makes a certificate for
// 127.0.0.1 and starts the server; the destructor stops it.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <thread>
#include <utility>
#include <vector>
#include <string>

#include "platform/net/http_client.h"
#include "tests/platform/net/lighttpd_server.h"
#include "tests/support/test_paths.h"

namespace portal_testing {

inline constexpr const char* kStateSecret = "the portal test site's state secret";
using Form = std::vector<std::pair<std::string, std::string>>;

inline std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string UrlEncode(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

inline std::string Encode(const Form& form) {
  std::string body;
  for (const auto& [k, v] : form) body += (body.empty() ? "" : "&") + UrlEncode(k) + "=" + UrlEncode(v);
  return body;
}

// The connection limit and time-outs scripts/portal.sh serves with, as its
// lines stand: the tests serve under the same.
inline std::string ServedLimits() {
  std::ifstream in(std::string(GLASS_SOURCE_DIR) + "/scripts/portal.sh");
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("server.max-connections", 0) == 0 || line.rfind("server.max-read-idle", 0) == 0 ||
        line.rfind("server.max-keep-alive-idle", 0) == 0 || line.rfind("server.max-write-idle", 0) == 0)
      out += line + "\n";
  return out;
}

// The portal's front's configuration, served by scripts/portal.sh as it
// stands.
inline std::string FrontConfigFile() { return std::string(GLASS_SOURCE_DIR) + "/didodevo/web/cgi/front.cfg"; }

// One setting's number in ServedLimits, 0 when not set.
inline int ServedLimit(const std::string& key) {
  const std::string limits = ServedLimits();
  const size_t at = limits.find(key + " = ");
  return at == std::string::npos ? 0 : std::atoi(limits.c_str() + at + key.size() + 3);
}

// The number after the first line of the front's configuration that starts
// with key ("timeout client", "presetenv PORTAL_ADDRESS_SHARE"; seconds of
// a time), 0 when none.
inline int FrontLimit(const std::string& key) {
  std::ifstream in(FrontConfigFile());
  for (std::string line; std::getline(in, line);) {
    const size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos && line.compare(start, key.size() + 1, key + " ") == 0)
      return std::atoi(line.c_str() + start + key.size() + 1);
  }
  return 0;
}

// The places at lighttpd the front hands requests to: the maxconn of its
// "server lighttpd" line; 0 when none.
inline int FrontServerPlaces() {
  std::ifstream in(FrontConfigFile());
  for (std::string line; std::getline(in, line);) {
    const size_t start = line.find_first_not_of(' ');
    const size_t at = line.find(" maxconn ");
    if (start != std::string::npos && line.compare(start, 16, "server lighttpd ") == 0 && at != std::string::npos)
      return std::atoi(line.c_str() + at + 9);
  }
  return 0;
}

// The front's word to the program, made anew for one site: written to the
// program's front.ini in folder (its own only) and handed to the front.
inline std::string WriteFrontSecret(const std::string& folder) {
  std::random_device random;
  std::string secret;
  for (int i = 0; i < 32; ++i) secret += "0123456789abcdef"[random() % 16];
  const std::string file = folder + "front.ini";
  std::ofstream(file) << "FrontSecret=" << secret << "\n";
  ::chmod(file.c_str(), 0600);
  return secret;
}

// A copy of the front's configuration in folder (front.lua beside it),
// the same but for lighttpd's places (the maxconn of its "server lighttpd"
// line): what a machine with fewer places to give does. Its file.
inline std::string FrontConfigCopy(const std::string& folder, int places) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  const std::string source = std::string(GLASS_SOURCE_DIR) + "/didodevo/web/cgi/";
  fs::copy_file(source + "front.lua", folder + "front.lua", fs::copy_options::overwrite_existing);
  std::ifstream in(FrontConfigFile());
  std::ofstream out(folder + "front.cfg");
  for (std::string line; std::getline(in, line);) {
    const size_t start = line.find_first_not_of(' ');
    const size_t at = line.find(" maxconn ");
    if (start != std::string::npos && line.compare(start, 16, "server lighttpd ") == 0 && at != std::string::npos &&
        line.find("PORTAL_SERVER_PORT") != std::string::npos && line.find("APART") == std::string::npos)
      line = line.substr(0, at) + " maxconn " + std::to_string(places);
    out << line << "\n";
  }
  return folder + "front.cfg";
}

// The settings a test adds to the front's (LaunchFront's watch): a stats
// socket in the abstract namespace (no path, however long the test's
// folder), named by the public port, to read its tables with.
inline std::string FrontWatchFile(const std::string& folder, int port) {
  const std::string file = folder + "front-watch.cfg";
  std::ofstream(file) << "global\n    stats socket abns@portal-stats-" << port << " level admin\n";
  return file;
}

// The front's answer to a command on the stats socket of FrontWatchFile;
// empty when the front does not answer.
inline std::string FrontStats(int port, const std::string& command) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::string name = "portal-stats-" + std::to_string(port);
  std::memcpy(a.sun_path + 1, name.data(), name.size());
  // HAProxy names an abstract socket by its whole path, the rest zeros.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return {};
  }
  const std::string ask = command + "\n";
  (void)::send(fd, ask.data(), ask.size(), MSG_NOSIGNAL);
  std::string answer;
  char buf[4096];
  for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return answer;
}

// What the front's table of the public side holds for address (its line
// of "show table portal key"); empty when the front does not answer.
inline std::string FrontTableEntry(int port, const std::string& address) {
  const std::string answer = FrontStats(port, "show table portal key " + address);
  const size_t at = answer.find("key=" + address + " ");
  return at == std::string::npos ? std::string() : answer.substr(at, answer.find('\n', at) - at);
}

// The requests the front has sent to a backend's server (pool: "lighttpd"
// or "apart") since it started (the server's stot in "show stat"); -1 when
// the front does not answer within 10 seconds (its public port takes
// connections before its statistics socket is there).
inline long FrontServed(int port, const std::string& pool) {
  const std::string line = pool + ",lighttpd,";
  for (int tries = 0; tries < 100; ++tries) {
    const std::string stats = FrontStats(port, "show stat");
    for (size_t at = stats.find(line); at != std::string::npos; at = stats.find(line, at + 1)) {
      if (at != 0 && stats[at - 1] != '\n') continue;
      // pxname,svname,qcur,qmax,scur,smax,slim,stot,...
      size_t field = at;
      for (int i = 0; i < 7 && field != std::string::npos; ++i) field = stats.find(',', field + 1);
      if (field != std::string::npos) return std::atol(stats.c_str() + field + 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return -1;
}

// The refused log-ons the front counted for address in the last minute
// (gpc0_rate of its table), -1 when it holds no entry for it.
inline int FrontRefusedLately(int port, const std::string& address) {
  const std::string entry = FrontTableEntry(port, address);
  const size_t at = entry.find("gpc0_rate(60000)=");
  return at == std::string::npos ? -1 : std::atoi(entry.c_str() + at + 17);
}

inline std::string Unescape(std::string s) {
  const std::pair<const char*, const char*> refs[] = {
      {"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [from, to] : refs) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, strlen(from), to);
  }
  return s;
}

// The hidden state of a page, as the browser posts it back.
inline std::string StateOf(const std::string& page) {
  std::smatch m;
  if (!std::regex_search(page, m, std::regex("name=\"pelstuff\" value=\"([^\"]*)\""))) return {};
  return Unescape(m[1].str());
}

class PortalServer {
 public:
  // root: a folder of its own ("www/" is made in it); data: the data folder.
  PortalServer(std::string root, std::string data) : root_(std::move(root)), www_(root_ + "www/") {
    namespace fs = std::filesystem;
    fs::create_directories(www_);
    for (const char* name : {"Brandlow.exe", "Tremwick.exe", "CorvanCGI.exe"}) {
      fs::copy_file(PORTAL_PROGRAM, www_ + name, fs::copy_options::overwrite_existing);
      ::chmod((www_ + name).c_str(), 0755);
    }
    fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/web/cgi/base.html", www_ + "base.html",
                  fs::copy_options::overwrite_existing);
    std::ofstream(www_ + "web.ini") << "WebStateSecret=" << kStateSecret << "\nWebCipherKey=test cipher key\n";
    ::chmod((www_ + "web.ini").c_str(), 0640);
    std::ofstream(www_ + "portal.ini") << "LogonDelayMs=0\n";
    frontSecret_ = WriteFrontSecret(www_);
    std::ofstream(www_ + "glass.ini") << "FP=" << data << "CP=RP=" << data << "RD=" << data << "TP=" << data << "\n";
  }
  ~PortalServer() {
    net_testing::StopFront(front_);
    net_testing::StopLighttpd(pid_);
  }
  PortalServer(const PortalServer&) = delete;
  PortalServer& operator=(const PortalServer&) = delete;

  // The share and rate of one address at the front, instead of the served
  // ones: for the load of many clients, which all come from 127.0.0.1 here.
  // Before Start.
  void SetAddressShare(int share) { share_ = share; }

  // False when the certificate cannot be made or the server or its front
  // does not start.
  bool Start() {
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        root_ + "key.pem' -out '" + root_ + "cert.pem' >/dev/null 2>&1 && cat '" + root_ + "cert.pem' '" + root_ +
        "key.pem' > '" + root_ + "front.pem'";
    if (std::system(make.c_str()) != 0) return false;
    port_ = publicPort_.port();
    serverPort_ = serverHeld_.port();
    const std::string conf = root_ + "lighttpd.conf";
    std::ofstream out(conf);
    out << net_testing::BaseConfig(www_, serverPort_,
                                   "\"mod_access\", \"mod_cgi\", \"mod_openssl\", \"mod_extforward\"",
                                   root_ + "lighttpd-error.log")
        << net_testing::BehindFrontConfig() << "ssl.engine = \"enable\"\n"
        << "ssl.pemfile = \"" << root_ << "cert.pem\"\n"
        << "ssl.privkey = \"" << root_ << "key.pem\"\n"
        << "url.access-deny = (\".ini\", \".log\", \".html\", \"~\")\n"
        << "cgi.assign = (\".exe\" => \"\")\n"
        // As scripts/portal.sh serves it: a body over 1 MB refused by the server.
        << "server.max-request-size = 1024\n"
        << ServedLimits();
    out.close();
    bool started = false;
    pid_ = net_testing::LaunchLighttpd(conf, serverHeld_, started);
    if (!started) return false;
    return StartFront();
  }

  // (Re)starts the front on the served configuration.
  bool StartFront() {
    StopFront();
    net_testing::FrontPorts ports;
    ports.held = &publicPort_;
    ports.serverPort = serverPort_;
    ports.pem = root_ + "front.pem";
    ports.ca = root_ + "cert.pem";
    ports.addressShare = share_;
    if (share_ > 0) ports.addressRate = ports.busyRate = 100 * share_;
    ports.frontSecret = frontSecret_;
    ports.watch = FrontWatchFile(root_, port_);
    bool started = false;
    front_ = net_testing::LaunchFront(FrontConfigFile(), ports, frontLog(), started);
    return started;
  }

  // Stops the front as the system does; true when it ended cleanly.
  bool StopFront() {
    const bool clean = net_testing::StopFront(front_);
    front_ = -1;
    return clean;
  }

  const std::string& www() const { return www_; }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::string caFile() const { return root_ + "cert.pem"; }
  std::string errorLog() const { return root_ + "lighttpd-error.log"; }
  std::string frontLog() const { return root_ + "front.log"; }
  int port() const { return port_; }

  // from: the address of 127.0.0.0/8 to connect from; empty: 127.0.0.1.
  net::HttpResponse Send(const std::string& method, const std::string& path, const std::string& body,
                         const std::string& headers = {}, const std::string& from = {}) const {
    net::HttpRequest r;
    r.localAddress = from;
    r.method = method;
    r.host = "127.0.0.1";
    r.port = port_;
    r.https = true;
    r.caFile = root_ + "cert.pem";
    r.path = path;
    r.headers = headers;
    if (method == "POST") r.headers += "Content-Type: application/x-www-form-urlencoded\r\n";
    r.body = body;
    r.timeoutMs = 30000;
    return net::HttpSend(r);
  }

 private:
  // Held for the site's life: a front started again takes the same port.
  net_testing::HeldPort publicPort_, serverHeld_;
  std::string root_, www_, frontSecret_;
  int port_ = 0, serverPort_ = 0, share_ = 0;
  pid_t pid_ = -1, front_ = -1;
};

// The log-on page as a browser opens it: its state and the cookie holding
// its token ("CorvanLogon=..."), to post a log-on with.
struct LogonPage {
  std::string state, cookie;
};
inline LogonPage OpenLogonPage(const PortalServer& server, const std::string& from = {}) {
  LogonPage p;
  const net::HttpResponse r = server.Send("GET", "/Brandlow.exe", {}, {}, from);
  std::smatch m;
  if (r.ok && std::regex_search(r.headers, m, std::regex("set-cookie: (CorvanLogon=[0-9a-f]+)", std::regex::icase)))
    p.cookie = m[1].str();
  p.state = StateOf(r.body);
  return p;
}

}  // namespace portal_testing
