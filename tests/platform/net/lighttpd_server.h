#pragma once
// A lighttpd on 127.0.0.1 for one test: serves a folder on a free port,
// runs "*.cgi" files as CGI programs and "*.sh" files through /bin/sh, and
// stops when the object goes.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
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

// A port that was free a moment ago.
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
  return "server.document-root = \"" + docRoot + "\"\n" + "server.bind = \"127.0.0.1\"\n" +
         "server.port = " + std::to_string(port) + "\n" + "server.modules = (" + modules + ")\n" +
         "server.errorlog = \"" + errorLog + "\"\n";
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

// Runs lighttpd in the foreground on the configuration conf and waits up to
// ten seconds for port to accept. The server's process, or -1 when it
// ended; started tells whether it answered.
inline pid_t LaunchLighttpd(const std::string& conf, int port, bool& started) {
  started = false;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/usr/sbin/lighttpd", "lighttpd", "-D", "-f", conf.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return AwaitAccepting(pid, port, started);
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
// of 127.0.0.1 behind the portal's connection gate, which takes the public
// port and passes each client's address on in a PROXY line that lighttpd
// trusts from 127.0.0.1 alone. The lines lighttpd's configuration adds for
// it (its module list must name "mod_extforward").
inline std::string BehindGateConfig() {
  return "extforward.hap-PROXY = \"enable\"\n"
         "extforward.forwarder = (\"127.0.0.1\" => \"trust\")\n";
}

// The gate program, built beside the portal program.
inline std::string GateProgram(const std::string& portalProgram) {
  return (std::filesystem::path(portalProgram).parent_path() / "glass-portal-gate").string();
}

// Runs the gate on `settings` (a file of "gate.x = y" lines naming the
// ports), its log in `log`, and waits up to ten seconds for port to accept;
// fdLimit > 0: the gate may open no more descriptors than that. The gate's
// process, or -1 when it ended.
inline pid_t LaunchGate(const std::string& program, const std::string& settings, const std::string& log, int port,
                        bool& started, long fdLimit = 0) {
  started = false;
  pid_t pid = ::fork();
  if (pid == 0) {
    if (fdLimit > 0) {
      const rlimit fds{static_cast<rlim_t>(fdLimit), static_cast<rlim_t>(fdLimit)};
      ::setrlimit(RLIMIT_NOFILE, &fds);
    }
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) ::dup2(fd, 2);
    ::execl(program.c_str(), "glass-portal-gate", settings.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return AwaitAccepting(pid, port, started);
}

// Stops a gate LaunchGate started, as the system stops it; true when it
// ended by itself and cleanly.
inline bool StopGate(pid_t pid) {
  if (pid <= 0) return false;
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 500; ++i) {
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
    port_ = FreePort();
    std::string conf = work + "/lighttpd.conf";
    std::ofstream out(conf);
    out << BaseConfig(docRoot, port_, "\"mod_cgi\"", errorLog_)
        << "cgi.assign = (\".cgi\" => \"\", \".sh\" => \"/bin/sh\")\n"
        << "mimetype.assign = (\".html\" => \"text/html\")\n";
    out.close();
    pid_ = LaunchLighttpd(conf, port_, started_);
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
  std::string errorLog_;
  int port_ = 0;
  pid_t pid_ = -1;
  bool started_ = false;
};

}  // namespace net_testing
