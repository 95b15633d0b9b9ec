#pragma once
// A lighttpd on 127.0.0.1 for one test: serves a folder on a free port,
// runs "*.cgi" files as CGI programs and "*.sh" files through /bin/sh, and
// stops when the object goes.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace net_testing {

// A port that was free a moment ago. Another test may be given it too: a
// server of a test takes a HeldPort instead.
inline int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  ::close(fd);
  return port;
}

// A port of 127.0.0.1 the system picked, bound and listening for as long
// as this object lives: no other test can be given it. A server started
// on it takes the socket itself (LaunchLighttpd, LaunchFront), so there is
// no moment between finding the port and serving on it.
class HeldPort {
 public:
  HeldPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 1024) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~HeldPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  int port() const { return port_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// In a child about to run a server: the held socket becomes its file
// descriptor 3, open across the exec.
inline void HandOver(const HeldPort& held) {
  if (held.fd() == 3) {
    ::fcntl(3, F_SETFD, 0);
  } else {
    ::dup2(held.fd(), 3);  // dup2 leaves the copy open across exec
  }
}

inline bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// The lines every test server's configuration starts with.
inline std::string BaseConfig(const std::string& docRoot, int port, const std::string& modules,
                              const std::string& errorLog) {
  // The port is a HeldPort handed over as the socket of file descriptor 3
  // (LaunchLighttpd), which lighttpd takes as systemd hands it one.
  return "server.document-root = \"" + docRoot + "\"\n" + "server.bind = \"127.0.0.1\"\n" +
         "server.port = " + std::to_string(port) + "\n" + "server.modules = (" + modules + ")\n" +
         "server.errorlog = \"" + errorLog + "\"\n" + "server.systemd-socket-activation = \"enable\"\n";
}

// Waits up to ten seconds for the server pid started to accept on port:
// pid, or -1 when it ended first; started tells whether it answered.
inline pid_t AwaitAccepting(pid_t pid, int port, bool& started) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    if (Accepts(port)) {
      started = true;
      break;
    }
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return pid;
}

// Runs lighttpd in the foreground on the configuration conf (its port the
// held one's) with the held socket, and waits up to ten seconds for it to
// accept. The server's process, or -1 when it ended; started tells whether
// it answered.
inline pid_t LaunchLighttpd(const std::string& conf, const HeldPort& held, bool& started) {
  started = false;
  pid_t pid = ::fork();
  if (pid == 0) {
    HandOver(held);
    ::setenv("LISTEN_FDS", "1", 1);
    ::setenv("LISTEN_PID", std::to_string(::getpid()).c_str(), 1);
    ::execl("/usr/sbin/lighttpd", "lighttpd", "-D", "-f", conf.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return AwaitAccepting(pid, held.port(), started);
}

// Stops a server LaunchLighttpd started.
inline void StopLighttpd(pid_t pid) {
  if (pid <= 0) return;
  // SIGTERM makes lighttpd wait for its next one-second tick; every request
  // of the test has been answered by now.
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// The portal is served as scripts/portal.sh serves it: lighttpd on a port
// of 127.0.0.1 behind the portal's front (HAProxy), which takes the public
// port, ends TLS and passes each client's address on in a PROXY line that
// lighttpd trusts from 127.0.0.1 alone. The lines lighttpd's configuration
// adds for it (its module list must name "mod_extforward").
inline std::string BehindFrontConfig() {
  return "extforward.hap-PROXY = \"enable\"\n"
         "extforward.forwarder = (\"127.0.0.1\" => \"trust\")\n";
}

// What the front's configuration file names from the environment.
struct FrontPorts {
  const HeldPort* held = nullptr;  // the public port on 127.0.0.1, its socket handed over
  int port = 0;                    // without held: the public port on 127.0.0.1
  int serverPort = 0;              // lighttpd's
  std::string pem;                 // the certificate and its key in one file
  std::string ca;                  // the certificate lighttpd serves with
  int addressShare = 0;            // > 0: instead of the served share of one address
  int addressRate = 0;             // > 0: instead of the served rate of one address
  int busyRate = 0;                // > 0: instead of the served request rate past which one address goes apart
  std::string frontSecret;         // the front's word to the program (its front.ini)
  std::string watch;               // not empty: a file of settings read after config (a test's stats socket)
};

// Runs HAProxy in the foreground on the configuration file config, its
// messages in log, and waits up to ten seconds for the public port to
// accept. Its process, or -1 when it ended; started tells whether it
// answered.
inline pid_t LaunchFront(const std::string& config, const FrontPorts& ports, const std::string& log, bool& started) {
  started = false;
  const int port = ports.held != nullptr ? ports.held->port() : ports.port;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("PORTAL_BIND", "127.0.0.1", 1);
    ::setenv("PORTAL_PORT", std::to_string(port).c_str(), 1);
    if (ports.held != nullptr) {
      HandOver(*ports.held);
      ::setenv("PORTAL_LISTEN", "fd@3", 1);
    }
    ::setenv("PORTAL_SERVER_PORT", std::to_string(ports.serverPort).c_str(), 1);
    ::setenv("PORTAL_PEM", ports.pem.c_str(), 1);
    ::setenv("PORTAL_CA", ports.ca.c_str(), 1);
    ::setenv("PORTAL_FRONT_SECRET", ports.frontSecret.c_str(), 1);
    if (ports.addressShare > 0) ::setenv("PORTAL_ADDRESS_SHARE", std::to_string(ports.addressShare).c_str(), 1);
    if (ports.addressRate > 0) ::setenv("PORTAL_ADDRESS_RATE", std::to_string(ports.addressRate).c_str(), 1);
    if (ports.busyRate > 0) ::setenv("PORTAL_BUSY_RATE", std::to_string(ports.busyRate).c_str(), 1);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    if (ports.watch.empty())
      ::execl("/usr/sbin/haproxy", "haproxy", "-db", "-f", config.c_str(), static_cast<char*>(nullptr));
    else
      ::execl("/usr/sbin/haproxy", "haproxy", "-db", "-f", config.c_str(), "-f", ports.watch.c_str(),
              static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return AwaitAccepting(pid, port, started);
}

// Stops a front LaunchFront started, as scripts/portal.sh stops it (its
// requests under way finished first); true when it ended by itself and
// cleanly.
inline bool StopFront(pid_t pid) {
  if (pid <= 0) return false;
  ::kill(pid, SIGUSR1);
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return false;
}

class LighttpdServer {
 public:
  // docRoot: the folder served; work: where the configuration and the
  // server's error log go.
  LighttpdServer(const std::string& docRoot, const std::string& work) : errorLog_(work + "/lighttpd-error.log") {
    port_ = held_.port();
    std::string conf = work + "/lighttpd.conf";
    std::ofstream out(conf);
    out << BaseConfig(docRoot, port_, "\"mod_cgi\"", errorLog_)
        << "cgi.assign = (\".cgi\" => \"\", \".sh\" => \"/bin/sh\")\n"
        << "mimetype.assign = (\".html\" => \"text/html\")\n";
    out.close();
    pid_ = LaunchLighttpd(conf, held_, started_);
  }
  ~LighttpdServer() { StopLighttpd(pid_); }
  LighttpdServer(const LighttpdServer&) = delete;
  LighttpdServer& operator=(const LighttpdServer&) = delete;

  bool started() const { return started_; }
  int port() const { return port_; }
  std::string errors() const {
    std::ifstream in(errorLog_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  HeldPort held_;
  std::string errorLog_;
  int port_ = 0;
  pid_t pid_ = -1;
  bool started_ = false;
};

}  // namespace net_testing
