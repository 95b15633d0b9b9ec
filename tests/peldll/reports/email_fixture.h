#pragma once
// The mail tests' fixture: the Qt application, a folder per test, an
// application object holding the outgoing-mail settings, the recorded
// message boxes, the program log, and the local SMTP server on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "helpers/pel3dll/log_file.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/reports/pel_csmtp1.h"
#include "tests/peldll/tables/smtp_sink.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/temp_folder.h"

namespace mail_testing {

using smtp_testing::ReadAll;
using smtp_testing::SmtpSink;

class MailTest : public ::testing::Test {
 public:
  MailTest() {
    windows_testing::App();
    pel3dll::SetLogFilePath(folder.file("program.log"));
  }
  ~MailTest() override {
    peldll::SetRemoteTransport({});
    pel3dll::SetLogFilePath({});
  }

  // A server of the mode on 127.0.0.1, and the settings pointing at it.
  SmtpSink& StartServer(const std::string& mode, const std::string& password = {}) {
    if (mode == "tls" || mode == "smtps") {
      const std::string cert = folder.file("cert.pem"), key = folder.file("key.pem");
      EXPECT_TRUE(smtp_testing::MakeCertificate(cert, key));
      sink = std::make_unique<SmtpSink>(folder.file("mail"), mode, cert, key, password);
      peldll::SetRemoteTransport({mode == "smtps", false, cert});
    } else {
      sink = std::make_unique<SmtpSink>(folder.file("mail"), mode, "", "", password);
    }
    EXPECT_GT(sink->port(), 0);
    app.cREmoteHost = "127.0.0.1";
    app.nREmotePort = sink->port();
    return *sink;
  }
  void LogOn(const std::string& user, const std::string& password) {
    app.lREmoteSecure = true;
    app.cREmoteUser = user;
    app.cREmotePass = password;
  }
  // A port on 127.0.0.1 that nothing listens on.
  static int ClosedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
  }
  std::string Log() const { return ReadAll(folder.file("program.log")); }

  glass_testing::TempFolder folder;
  peldll::CorvanAppBase app;
  windows_testing::RecordingSink boxes;
  std::unique_ptr<SmtpSink> sink;
};

}  // namespace mail_testing
