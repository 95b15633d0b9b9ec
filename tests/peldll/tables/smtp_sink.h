#pragma once
// The local SMTP server of the mail tests (smtp_sink.py): a child process
// on 127.0.0.1 that prints its port, keeps every message it receives as
// msg<n>.eml with its envelope in msg<n>.json, logs AUTH attempts to
// auth.log, and stops when its standard input closes.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_paths.h"

namespace smtp_testing {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes a self-signed certificate for 127.0.0.1 and localhost; true when
// openssl wrote both files.
inline bool MakeCertificate(const std::string& cert, const std::string& key) {
  std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
      "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

class SmtpSink {
 public:
  // mode: plain, plain-auth, tls or smtps (with cert and key), small,
  // refuse or refuse-rcpt (see the script); password: the one the server accepts for
  // "user" (empty: "secret").
  SmtpSink(const std::string& folder, const std::string& mode, const std::string& cert = {},
           const std::string& key = {}, const std::string& password = {})
      : folder_(folder) {
    std::filesystem::create_directories(folder_);
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(toChild[0], 0);
      ::dup2(fromChild[1], 1);
      ::close(toChild[1]);
      ::close(fromChild[0]);
      if (!password.empty()) ::setenv("SMTP_SINK_PASSWORD", password.c_str(), 1);
      std::string script = std::string(GLASS_SOURCE_DIR) + "/tests/peldll/tables/smtp_sink.py";
      if (cert.empty()) {
        ::execl("/usr/bin/python3", "python3", script.c_str(), folder_.c_str(), mode.c_str(), nullptr);
      } else {
        ::execl("/usr/bin/python3", "python3", script.c_str(), folder_.c_str(), mode.c_str(), cert.c_str(), key.c_str(),
                nullptr);
      }
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    stdin_ = toChild[1];
    std::string line;
    char c;
    while (::read(fromChild[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fromChild[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
  }
  ~SmtpSink() {
    if (stdin_ >= 0) ::close(stdin_);
    if (pid_ > 0) {
      for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        ::usleep(50000);
      }
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  SmtpSink(const SmtpSink&) = delete;
  SmtpSink& operator=(const SmtpSink&) = delete;

  int port() const { return port_; }
  int messages() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) n += e.path().extension() == ".eml";
    return n;
  }
  std::string message(int n) const { return ReadAll(folder_ + "/msg" + std::to_string(n) + ".eml"); }
  std::string envelope(int n) const { return ReadAll(folder_ + "/msg" + std::to_string(n) + ".json"); }
  std::string authLog() const { return ReadAll(folder_ + "/auth.log"); }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

}  // namespace smtp_testing
