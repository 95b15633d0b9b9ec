// The SMTP sender against a local server on 127.0.0.1 that the test starts
// and stops: refusal without a host, the fixed time-out, delivery with an
// attachment, TLS when offered, and no credentials over a plain connection.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "peldll/tables/pel_csmtp.h"
#include "table_fixture.h"

namespace peldll {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The local server: a child process that prints its port and stops when
// its standard input closes.
class SmtpSink {
 public:
  SmtpSink(const std::string& folder, const std::string& mode, const std::string& cert = {},
           const std::string& key = {})
      : folder_(folder) {
    fs::create_directories(folder_);
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(toChild[0], 0);
      ::dup2(fromChild[1], 1);
      ::close(toChild[1]);
      ::close(fromChild[0]);
      std::string script = std::string(GLASS_SOURCE_DIR) + "/tests/peldll/tables/smtp_sink.py";
      if (cert.empty()) {
        ::execl("/usr/bin/python3", "python3", script.c_str(), folder_.c_str(), mode.c_str(), nullptr);
      } else {
        ::execl("/usr/bin/python3", "python3", script.c_str(), folder_.c_str(), mode.c_str(), cert.c_str(),
                key.c_str(), nullptr);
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
  int port() const { return port_; }
  int messages() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder_)) n += e.path().extension() == ".eml";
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

net::MailMessage Sample() {
  net::MailMessage m;
  m.from = "Office <office@example.com>";
  m.to = {"Client <client@example.com>"};
  m.bcc = {"archive@example.com"};
  m.subject = "Invoice 1042\r\nBcc: victim@example.com";
  m.body = "Please find the invoice attached.";
  m.attachments = {{"invoice.pdf", "application/pdf", "%PDF-1.4 fake"}};
  return m;
}

TEST(PelCSMTP, EmptyHostIsRefusedWithoutAConnection) {
  PelCSMTP mail(Sample(), "", 25);
  EXPECT_FALSE(mail.SendMail());
  EXPECT_EQ(mail.errorCode(), 0) << "no error is set";
  EXPECT_EQ(mail.replyCode(), 0);
}

TEST(PelCSMTP, ConstructionAndTimeout) {
  PelCSMTP mail(Sample(), "mail.example.com");
  EXPECT_EQ(mail.remoteHost, "mail.example.com");
  EXPECT_FALSE(mail.remotePort.has_value()) << "absent port: the client's default";
  EXPECT_FALSE(mail.secureSmtp) << "log-on is off until a connection step turns it on";
  PelCSMTP empty(Sample(), "");
  empty.timeoutMs = 5;
  EXPECT_FALSE(empty.SendMail());
  EXPECT_EQ(empty.timeoutMs, PelCSMTP::kTimeoutMs) << "every send sets 20000 ms";
}

TEST(PelCSMTP, DeliversTheMessageWithItsAttachment) {
  testing::TableFolders f;
  SmtpSink sink(f.root + "mail", "plain");
  ASSERT_GT(sink.port(), 0);
  PelCSMTP mail(Sample(), "127.0.0.1", sink.port());
  ASSERT_TRUE(mail.SendMail()) << mail.errorCode() << " " << mail.replyText();
  EXPECT_EQ(mail.remoteHost, "127.0.0.1");
  ASSERT_EQ(sink.messages(), 1);
  std::string text = sink.message(0);
  EXPECT_NE(text.find("Subject: Invoice 1042  Bcc: victim@example.com\r\n"), std::string::npos)
      << "a line break in the subject cannot add a header";
  EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(text.find("filename=\"invoice.pdf\""), std::string::npos);
  EXPECT_NE(text.find("JVBERi0xLjQgZmFrZQ=="), std::string::npos) << "the attachment in base64";
  std::string envelope = sink.envelope(0);
  EXPECT_NE(envelope.find("archive@example.com"), std::string::npos) << "bcc only in the envelope";
  EXPECT_EQ(envelope.find("victim"), std::string::npos);
}

TEST(PelCSMTP, NoCredentialsOverAPlainConnection) {
  testing::TableFolders f;
  SmtpSink sink(f.root + "mail", "plain-auth");
  ASSERT_GT(sink.port(), 0);
  PelCSMTP mail(Sample(), "127.0.0.1", sink.port());
  mail.secureSmtp = true;  // as a connection step that logs on would set it
  mail.userName = "user";
  mail.password = "secret";
  EXPECT_FALSE(mail.SendMail()) << "the server offers no TLS";
  EXPECT_NE(mail.errorCode(), 0);
  EXPECT_EQ(sink.authLog(), "") << "no AUTH was sent";
  EXPECT_EQ(sink.messages(), 0);
  EXPECT_EQ(mail.replyText().find("secret"), std::string::npos);

  mail.allowPlainAuth = true;  // a local relay, by setting
  EXPECT_TRUE(mail.SendMail()) << mail.replyText();
  EXPECT_NE(sink.authLog().find("tls=False"), std::string::npos);
}

TEST(PelCSMTP, UsesTlsWhenTheServerOffersIt) {
  testing::TableFolders f;
  std::string cert = f.root + "cert.pem", key = f.root + "key.pem";
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
                    "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " + key + " -out " + cert +
                    " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  SmtpSink sink(f.root + "mail", "tls", cert, key);
  ASSERT_GT(sink.port(), 0);

  PelCSMTP plain(Sample(), "127.0.0.1", sink.port());
  plain.caFile = cert;
  ASSERT_TRUE(plain.SendMail()) << plain.replyText();
  PelCSMTP logOn(Sample(), "127.0.0.1", sink.port());
  logOn.caFile = cert;
  logOn.secureSmtp = true;
  logOn.userName = "user";
  logOn.password = "secret";
  ASSERT_TRUE(logOn.SendMail()) << logOn.replyText();
  ASSERT_EQ(sink.messages(), 2);
  EXPECT_NE(sink.envelope(0).find("\"tls\": true"), std::string::npos) << "TLS without being asked";
  EXPECT_NE(sink.envelope(1).find("\"auth\": true"), std::string::npos);
  EXPECT_NE(sink.authLog().find("tls=True"), std::string::npos);

  PelCSMTP untrusted(Sample(), "127.0.0.1", sink.port());
  untrusted.secureSmtp = true;
  untrusted.userName = "user";
  untrusted.password = "secret";
  EXPECT_FALSE(untrusted.SendMail()) << "a certificate nobody vouches for is refused";
}

}  // namespace
}  // namespace peldll
