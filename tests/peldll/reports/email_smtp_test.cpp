// The SMTP sender and the e-mail message: the system's error numbers for
// the transport's failures, the settings read at every send (port, log-on,
// the password as stored), no credentials without TLS unless allowed,
// address checks and the message's fields.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <cstdlib>
#include <string>

#include "email_fixture.h"
#include "peldll/reports/pel_ce_mail.h"
#include "peldll/reports/pel_csmtp1.h"

namespace {

using peldll::PELCeMail;
using peldll::PelCSMTP1;
using peldll::SmtpErrorNumber;

// Exercises the mail sender from the inside out: the plain functions for error numbers,
// environment switches and addresses, then a message built for the wire, then real sends to a
// local SMTP server. The sending tests share one pattern. The fixture starts the server in a named
// mode, the application's settings supply port and log-on, and SendMail's outcome is compared with
// what the server recorded. Since settings and transport are read at the send, a test may change
// them between two sends of the same mail object.
TEST(SmtpErrorNumber, MapsTheTransportsFailures) {
  struct Case {
    int client, reply, expected;
  };
  // The reply can outweigh the client's code: a send error with reply 552 becomes 17193, while the
  // same error with 550 stays CURLE_SEND_ERROR. A code without a mapping of its own, such as a
  // failed peer verification, is passed through unchanged.
  for (const Case& c :
       {Case{0, 250, 0}, Case{CURLE_COULDNT_RESOLVE_HOST, 0, 11001}, Case{CURLE_COULDNT_CONNECT, 0, 10061},
        Case{CURLE_OPERATION_TIMEDOUT, 0, 10060}, Case{CURLE_WEIRD_SERVER_REPLY, 554, 213},
        Case{CURLE_REMOTE_ACCESS_DENIED, 502, 213}, Case{CURLE_LOGIN_DENIED, 535, 213},
        Case{CURLE_SEND_ERROR, 552, 17193}, Case{CURLE_WEIRD_SERVER_REPLY, 552, 17193},
        Case{CURLE_FILESIZE_EXCEEDED, 0, 17193}, Case{CURLE_SEND_ERROR, 550, CURLE_SEND_ERROR},
        Case{CURLE_RECV_ERROR, 0, 10054}, Case{CURLE_PEER_FAILED_VERIFICATION, 0, CURLE_PEER_FAILED_VERIFICATION}}) {
    EXPECT_EQ(SmtpErrorNumber(c.client, c.reply), c.expected) << c.client << " " << c.reply;
  }
}

TEST(MailTransport, OnlyAnExplicitOneLoosensTheWorkstationsTransport) {
  struct Case {
    const char *implicitTls, *plainAuth, *ca;
    bool expectTls, expectPlain;
    std::string expectCa;
  };
  // Only the text "1" turns a switch on, so "yes" and "true" leave it off just as "0" does. A null
  // pointer stands for a variable that is not set, which makes the first row the bare environment.
  for (const Case& c :
       {Case{nullptr, nullptr, nullptr, false, false, ""}, Case{"1", "1", "/etc/ca.pem", true, true, "/etc/ca.pem"},
        Case{"yes", "true", nullptr, false, false, ""}, Case{"0", "0", nullptr, false, false, ""}}) {
    // The overwrite flag of 1 lets each row replace the value of the row before. Null has to unset
    // the variable, because setenv cannot express absence.
    auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    set("GLASS_SMTP_IMPLICIT_TLS", c.implicitTls);
    set("GLASS_SMTP_PLAIN_AUTH", c.plainAuth);
    set("GLASS_SMTP_CA_FILE", c.ca);
    const peldll::MailTransport t = peldll::MailTransportFromEnvironment();
    EXPECT_EQ(t.implicitTls, c.expectTls);
    EXPECT_EQ(t.allowPlainAuth, c.expectPlain);
    EXPECT_EQ(t.caFile, c.expectCa);
  }
  // The environment belongs to the whole process, so the variables are removed before other tests
  // run.
  for (const char* name : {"GLASS_SMTP_IMPLICIT_TLS", "GLASS_SMTP_PLAIN_AUTH", "GLASS_SMTP_CA_FILE"}) unsetenv(name);
}

TEST(PELCeMail, SetMailFillsTheFieldsAndIgnoresTheFifth) {
  PELCeMail m;
  m.SetMail({"/a.pdf"}, "body", "subject", {"to@example.com"}, runtime::Value("ignored"), "Name", "from@example.com");
  EXPECT_EQ(m.AttachmentFileList, std::vector<std::string>{"/a.pdf"});
  EXPECT_EQ(m.MailBody, "body");
  EXPECT_EQ(m.Subject, "subject");
  EXPECT_EQ(m.DestList, std::vector<std::string>{"to@example.com"});
  EXPECT_EQ(m.FromName, "Name");
  EXPECT_EQ(m.FromAddress, "from@example.com");
  // Neither field has an argument in the call above, so text in one of them would mean the fifth
  // argument had leaked in.
  EXPECT_TRUE(m.ReplyTo.empty() && m.BodyHtml.empty());
}

TEST(PELCeMail, AddressRules) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Blanks around the address and a display name are accepted, but a text must hold exactly one
  // address. A line break is refused because in SMTP it would end the command and begin another
  // one.
  for (const Case& c :
       {Case{"a@example.com", true}, Case{" a.b+c@mail.example.com ", true}, Case{"Client <client@example.com>", true},
        Case{"0400111222@sms.example.com", true}, Case{"", false}, Case{"a", false}, Case{"a@", false},
        Case{"@example.com", false}, Case{"a@@example.com", false}, Case{"a b@example.com", false},
        Case{"a..b@example.com", false}, Case{".a@example.com", false}, Case{"a@example..com", false},
        Case{"a@-example.com", false}, Case{"a@example.com\r\nRCPT TO:<b@example.com>", false},
        Case{"a@example.com>", false}, Case{"<a@example.com>,<b@example.com>", false}, Case{"\"x\"@example.com", false},
        Case{"a@exämple.com", false}}) {
    EXPECT_EQ(peldll::ValidMailAddress(c.text), c.valid) << c.text;
  }
}

TEST(PELCeMail, BuildsTheWireMessage) {
  glass_testing::TempFolder folder;
  folder.write("a.txt", "attached");
  PELCeMail m;
  m.FromName = "Glaß Werk";
  m.FromAddress = "office@example.com";
  m.ReplyTo = "Office <office@example.com>";
  // The three recipients take three paths: a bare address stays as it is, a name with a comma is
  // quoted because commas separate addresses in a header, and a name beyond ASCII is encoded.
  m.DestList = {"client@example.com", "Smith, John <john@example.com>", "Jöhn <j@example.com>"};
  m.Subject = "lower case stays";
  m.BodyHtml = "<html>hi</html>";
  m.MailBody = "not sent";
  m.AddAttachment(folder.file("a.txt"));
  net::MailMessage out;
  std::string error;
  ASSERT_TRUE(m.Build(out, &error)) << error;
  EXPECT_EQ(out.from, "=?UTF-8?B?R2xhw58gV2Vyaw==?= <office@example.com>") << "a name beyond ASCII is encoded";
  EXPECT_EQ(out.to, (std::vector<std::string>{"client@example.com", "\"Smith, John\" <john@example.com>",
                                              "=?UTF-8?B?SsO2aG4=?= <j@example.com>"}));
  // The reply address loses its display name, unlike the sender and the recipients, which keep
  // theirs.
  EXPECT_EQ(out.replyTo, "office@example.com");
  EXPECT_EQ(out.subject, "lower case stays");
  // With both bodies set, the HTML one is sent and MailBody is left out.
  EXPECT_TRUE(out.html);
  EXPECT_EQ(out.body, "<html>hi</html>");
  ASSERT_EQ(out.attachments.size(), 1u);
  EXPECT_EQ(out.attachments[0].fileName, "a.txt");
  EXPECT_EQ(out.attachments[0].data, "attached");

  // The readable attachment is still on the list, so one unreadable file is enough to fail the
  // whole build. The error names that file.
  m.AddAttachment(folder.file("missing.txt"));
  EXPECT_FALSE(m.Build(out, &error));
  EXPECT_EQ(error, "Cannot read the attachment " + folder.file("missing.txt"));
}

class PelCSMTP1Test : public mail_testing::MailTest {
 protected:
  // A complete message with valid addresses, so that a failed send in these tests comes from the
  // host, the settings or the server and not from the message.
  static net::MailMessage Sample() {
    net::MailMessage m;
    m.from = "office@example.com";
    m.to = {"client@example.com"};
    m.subject = "Test";
    m.body = "Body";
    return m;
  }
};

TEST_F(PelCSMTP1Test, ReadsTheSettingsAtEverySend) {
  mail_testing::SmtpSink& server = StartServer("tls", "  padded  ");
  // The port given here is replaced by the setting, used modulo 65536.
  app.nREmotePort = server.port() + 65536;
  // Port 1 is a decoy. If the server listened on 2525, the setting would be 68061, and 68061
  // modulo 65536 gives 2525 again.
  PelCSMTP1 mail(Sample(), "127.0.0.1", 1);
  ASSERT_TRUE(mail.SendMail()) << mail.ReplyString();
  EXPECT_EQ(server.authLog(), "") << "log-on off: no AUTH";

  // The same mail object is used again, so the log-on can only come from settings read at this
  // send.
  LogOn("user", "  padded  ");
  ASSERT_TRUE(mail.SendMail()) << mail.ReplyString();
  EXPECT_TRUE(mail.password.empty()) << "the password is not kept after the send";
  EXPECT_NE(server.authLog().find("tls=True"), std::string::npos);
  // Envelopes count from 0: number 0 is the send without a log-on, number 1 this one.
  EXPECT_NE(server.envelope(1).find("\"auth\": true"), std::string::npos) << "the password with its blanks";

  app.cREmotePass = "padded";
  EXPECT_FALSE(mail.SendMail()) << "a trimmed password is another password";
  EXPECT_EQ(mail.Error(), 213);
  // Still the two accepted messages, so the send with the refused log-on delivered nothing.
  EXPECT_EQ(server.messages(), 2);
}

TEST_F(PelCSMTP1Test, NoPasswordWithoutTlsUnlessAllowed) {
  mail_testing::SmtpSink& server = StartServer("plain-auth");
  LogOn("user", "secret");
  PelCSMTP1 mail(Sample(), "127.0.0.1");
  EXPECT_FALSE(mail.SendMail()) << "the server offers no TLS";
  EXPECT_NE(mail.Error(), 0);
  EXPECT_EQ(server.authLog(), "") << "no AUTH was sent";
  // The reply text must not repeat the password, even after a failed send.
  EXPECT_EQ(mail.ReplyString().find("secret"), std::string::npos);

  peldll::SetRemoteTransport({false, true, ""});  // a local relay, by setting
  EXPECT_TRUE(mail.SendMail()) << mail.ReplyString();
  EXPECT_NE(server.authLog().find("tls=False"), std::string::npos);
  // One message in all, which shows that the first attempt stopped before delivery.
  EXPECT_EQ(server.messages(), 1);
}

TEST_F(PelCSMTP1Test, ImplicitTlsBySetting) {
  mail_testing::SmtpSink& server = StartServer("smtps");
  LogOn("user", "secret");
  PelCSMTP1 mail(Sample(), "127.0.0.1");
  ASSERT_TRUE(mail.SendMail()) << mail.Error() << " " << mail.ReplyString();
  // Both flags come from the server's own record, so they show how the message arrived and not
  // what the sender believes.
  EXPECT_NE(server.envelope(0).find("\"tls\": true"), std::string::npos) << server.envelope(0);
  EXPECT_NE(server.envelope(0).find("\"auth\": true"), std::string::npos);
}

TEST_F(PelCSMTP1Test, AnUntrustedCertificateIsRefused) {
  mail_testing::SmtpSink& server = StartServer("tls");
  // This has to follow the server's start, because it replaces the transport under which the
  // fixture's other TLS sends succeed.
  peldll::SetRemoteTransport({});  // the system's store knows nothing of the test's certificate
  // With the log-on switched on, an empty authentication log means that the credentials were held
  // back, not that there were none to send.
  LogOn("user", "secret");
  PelCSMTP1 mail(Sample(), "127.0.0.1");
  EXPECT_FALSE(mail.SendMail());
  EXPECT_EQ(server.authLog(), "");
  EXPECT_EQ(server.messages(), 0);
}

// A server that refuses EHLO and HELO: the conversation ends there, with
// the system's 213, and no credential is offered.
TEST_F(PelCSMTP1Test, ARefusedGreetingEndsBeforeTheLogOn) {
  // The outcome must be the same with and without a log-on, since the conversation ends before
  // credentials matter.
  for (bool logOn : {false, true}) {
    SCOPED_TRACE(logOn ? "log-on" : "no log-on");
    mail_testing::SmtpSink& server = StartServer("refuse");
    if (logOn) LogOn("user", "secret");
    PelCSMTP1 mail(Sample(), "127.0.0.1");
    EXPECT_FALSE(mail.SendMail());
    EXPECT_EQ(mail.Error(), 213);
    // The server's own reply code stays readable beside the mapped number: 554 here, 213 from
    // Error().
    EXPECT_EQ(mail.ReplyCode(), 554);
    EXPECT_FALSE(mail.CheckReply());
    EXPECT_EQ(server.authLog(), "");
    EXPECT_EQ(server.messages(), 0);
    // The server goes first and its folder after it, so the second round starts a new server
    // without the files of the first. The reference taken above is dead from here on.
    sink.reset();
    std::filesystem::remove_all(folder.file("mail"));
  }
}

TEST_F(PelCSMTP1Test, AnEmptyHostSendsNothing) {
  PelCSMTP1 mail(Sample(), "");
  EXPECT_FALSE(mail.SendMail());
  // No error number is set for an empty host, so a caller has to look at SendMail's result and
  // cannot rely on Error() alone.
  EXPECT_EQ(mail.Error(), 0);
  EXPECT_EQ(mail.ReplyCode(), 0);
}

}  // namespace
