#include "helpers/pelweb/email_send_web.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "../helpers_fixture.h"
#include "tests/platform/net/lighttpd_server.h"
#include "tests/support/test_paths.h"

namespace {

using helpers_testing::ReadFile;
using helpers_testing::TempFolder;
using pelweb::EmailSendWeb;

// The SMTP sink on 127.0.0.1, stopped by closing its input.
class SmtpSink {
 public:
  // storeLate: the sink stores each message a moment after accepting it.
  explicit SmtpSink(const std::string& folder, bool storeLate = false) : folder_(folder) {
    port_ = net_testing::FreePort();
    const std::string sink = std::string(GLASS_SOURCE_DIR) + "/tests/helpers/pelweb/smtp_sink.py";
    int in[2], out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      if (storeLate) ::setenv("SMTP_SINK_STORE_LATE", "1", 1);
      std::string port = std::to_string(port_);
      ::execl("/usr/bin/python3", "python3", sink.c_str(), folder.c_str(), port.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
    std::string line;
    char c = 0;
    while (line.size() < 16 && ::read(output_, &c, 1) == 1 && c != '\n') line.push_back(c);
    ready_ = line == "READY";
  }
  ~SmtpSink() {
    ::close(input_);
    ::close(output_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  bool ready() const { return ready_; }
  int port() const { return port_; }
  // Message n, waited for: the sink may still be storing it when the
  // client has its answer. Empty when it has not come within 10 seconds.
  std::string message(int n) const {
    const std::string path = folder_ + "/" + std::to_string(n) + ".eml";
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i) ::usleep(50000);
    return ReadFile(path);
  }

 private:
  std::string folder_;
  int port_ = 0;
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool ready_ = false;
};

pelweb::WebMail Mail() {
  pelweb::WebMail m;
  m.body = "Your order is ready.";
  m.subject = "ORDER 123 READY";
  m.to = {"anne@client.example", "bob@client.example"};
  m.fromName = "Glass, Sales \"Desk\"";
  m.fromAddress = "sales@glass.example";
  m.other = {"ignored"};
  m.bcc = {"archive@glass.example"};
  return m;
}

TEST(EmailSendWeb, MessageRules) {
  struct Case {
    const char* rule;
    const char* body;
    bool html;
  };
  const Case cases[] = {{"HTML from its tag", "<HTML><head></head><body>x</body></html>", true},
                        {"HTML tag after the 20th character", "Dear client, please <html>", false},
                        {"plain text", "Hello", false}};
  for (const Case& c : cases) {
    pelweb::WebMail m = Mail();
    m.body = c.body;
    EmailSendWeb sender(m, {});
    net::MailMessage built;
    ASSERT_TRUE(sender.BuildMessage(built));
    EXPECT_EQ(built.html, c.html) << c.rule;
    EXPECT_EQ(built.subject, "ORDER 123 READY") << "the subject goes as written";
    EXPECT_EQ(built.replyTo, "sales@glass.example") << "replies go to the sender";
    EXPECT_EQ(built.from, "\"Glass, Sales \\\"Desk\\\"\" <sales@glass.example>");
  }
}

TEST(EmailSendWeb, NothingIsSentWithoutHostOrDestination) {
  pelweb::WebMail noOne = Mail();
  noOne.to.clear();
  pelweb::MailServerSettings server;
  server.host = "127.0.0.1";
  server.port = net_testing::FreePort();
  EmailSendWeb a(noOne, server);
  EXPECT_FALSE(a.SendProc());
  EXPECT_EQ(a.error(), "No destination address");
  EmailSendWeb b(Mail(), pelweb::MailServerSettings{});
  EXPECT_FALSE(b.SendProc());
  EXPECT_EQ(b.error(), "No mail server in the mail settings");
  pelweb::WebMail missing = Mail();
  missing.attachments = {"/nonexistent/file.pdf"};
  EmailSendWeb c(missing, server);
  EXPECT_FALSE(c.SendProc());
  EmailSendWeb d(Mail(), server);
  EXPECT_FALSE(d.SendProc()) << "nothing listens there";
}

// An address holding a line break, a tab or a NUL, as a recipient, a
// hidden one or the sender, is refused by the mail sender in words: no
// such message reaches the server, cut or mended.
TEST(EmailSendWeb, AnAddressWithALineBreakOrAControlCharacterIsNeverSent) {
  TempFolder folder;
  SmtpSink sink(folder.path());
  ASSERT_TRUE(sink.ready());
  pelweb::MailServerSettings server;
  server.host = "127.0.0.1";
  server.port = sink.port();
  const struct {
    const char* rule;
    void (*spoil)(pelweb::WebMail&);
  } cases[] = {
      {"CR LF in a recipient", [](pelweb::WebMail& m) { m.to[0] = "anne@client.example\r\nRCPT TO:<x@y.example>"; }},
      {"CR in a recipient", [](pelweb::WebMail& m) { m.to[1] = "bob@client.example\rx"; }},
      {"LF in a hidden recipient", [](pelweb::WebMail& m) { m.bcc[0] = "archive@glass.example\nx@y.example"; }},
      {"a tab in a recipient", [](pelweb::WebMail& m) { m.to[0] = "anne@client.example\tx"; }},
      {"a NUL in a recipient", [](pelweb::WebMail& m) { m.to[0] = std::string("anne@client.example\0x", 21); }},
      {"LF in the sender", [](pelweb::WebMail& m) { m.fromAddress = "sales@glass.example\nBcc: x@y.example"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    pelweb::WebMail m = Mail();
    c.spoil(m);
    EmailSendWeb sender(m, server);
    EXPECT_FALSE(sender.SendProc());
    EXPECT_NE(sender.error().find("Email Address Not Valid"), std::string::npos) << sender.error();
  }
  EmailSendWeb sound(Mail(), server);
  ASSERT_TRUE(sound.SendProc()) << sound.error();
  const std::string first = sink.message(1);
  EXPECT_NE(first.find("X-Envelope-To: anne@client.example,bob@client.example,archive@glass.example"),
            std::string::npos)
      << "the first message the server took is the sound one: " << first.substr(0, 300);
}

TEST(EmailSendWeb, SendsThroughTheMailSettingsServer) {
  TempFolder folder;
  // Stored late on purpose: the test must wait for the message, not race it.
  SmtpSink sink(folder.path(), true);
  ASSERT_TRUE(sink.ready());
  folder.write("invoice 7.pdf", std::string("%PDF-1.4\0binary", 15));
  pelweb::WebMail m = Mail();
  m.attachments = {folder.file("invoice 7.pdf")};
  pelweb::MailServerSettings server;
  server.host = "127.0.0.1";
  server.port = sink.port();
  EmailSendWeb sender(m, server);
  ASSERT_TRUE(sender.SendProc()) << sender.error();

  std::string mail = sink.message(1);
  ASSERT_FALSE(mail.empty());
  EXPECT_NE(mail.find("X-Envelope-From: sales@glass.example"), std::string::npos);
  EXPECT_NE(mail.find("X-Envelope-To: anne@client.example,bob@client.example,archive@glass.example"), std::string::npos)
      << "the Bcc address gets the message";
  EXPECT_NE(mail.find("Reply-To: sales@glass.example"), std::string::npos) << mail;
  EXPECT_NE(mail.find("Subject: ORDER 123 READY"), std::string::npos) << "the subject goes as written";
  size_t headersStart = mail.find("\r\n", mail.find("X-Envelope-To"));
  std::string headers = mail.substr(headersStart, mail.find("\r\n\r\n") - headersStart);
  EXPECT_EQ(headers.find("archive@"), std::string::npos) << "no header names the Bcc address: " << headers;
  EXPECT_NE(mail.find("filename=\"invoice 7.pdf\""), std::string::npos);
  EXPECT_NE(mail.find("text/plain"), std::string::npos);
}

}  // namespace
