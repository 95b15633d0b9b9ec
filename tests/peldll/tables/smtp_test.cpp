// The SMTP sender against a local server on 127.0.0.1 that the test starts
// and stops: refusal without a host, the fixed time-out, delivery with an
// attachment, TLS when offered, and no credentials over a plain connection.
#include <gtest/gtest.h>

#include "peldll/tables/pel_csmtp.h"
#include "smtp_sink.h"
#include "table_fixture.h"

namespace peldll {
namespace smtp_test {

using smtp_testing::MakeCertificate;
using smtp_testing::SmtpSink;

// The subject carries a CR LF and a forged Bcc line, and the real bcc address differs from the
// forged one, so a test can tell an injected recipient from the intended one.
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

// No server is started here. The false result comes with both codes still 0, which sets this
// refusal apart from a failed send such as the one in NoCredentialsOverAPlainConnection.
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
  // The empty host makes the send fail without a server, yet the 5 is still replaced: the time-out
  // is set even on a send that is refused.
  PelCSMTP empty(Sample(), "");
  empty.timeoutMs = 5;
  EXPECT_FALSE(empty.SendMail());
  EXPECT_EQ(empty.timeoutMs, PelCSMTP::kTimeoutMs) << "every send sets 20000 ms";
}

TEST(PelCSMTP, DeliversTheMessageWithItsAttachment) {
  // Declared before the sink and so destroyed after it: the server process has ended before the
  // folders object goes.
  testing::TableFolders f;
  SmtpSink sink(f.root + "mail", "plain");
  // The port stays 0 when the child ends without printing a line, for instance when the script
  // cannot be run.
  ASSERT_GT(sink.port(), 0);
  PelCSMTP mail(Sample(), "127.0.0.1", sink.port());
  ASSERT_TRUE(mail.SendMail()) << mail.errorCode() << " " << mail.replyText();
  EXPECT_EQ(mail.remoteHost, "127.0.0.1");
  ASSERT_EQ(sink.messages(), 1);
  std::string text = sink.message(0);
  // CR and LF each become one space, hence the two spaces before "Bcc:".
  EXPECT_NE(text.find("Subject: Invoice 1042  Bcc: victim@example.com\r\n"), std::string::npos)
      << "a line break in the subject cannot add a header";
  // The leading line break limits the search to a header at the start of a line; the same words
  // inside the subject do not match.
  EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(text.find("filename=\"invoice.pdf\""), std::string::npos);
  // The 13 bytes of the attachment encode to 20 characters, the last two being padding.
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
  // This pair is what the sink accepts when no password is passed to it, so a wrong log-on cannot
  // be the reason for the failure.
  mail.userName = "user";
  mail.password = "secret";
  EXPECT_FALSE(mail.SendMail()) << "the server offers no TLS";
  EXPECT_NE(mail.errorCode(), 0);
  // An absent log also reads as an empty string, so this holds whether or not the server created
  // the file.
  EXPECT_EQ(sink.authLog(), "") << "no AUTH was sent";
  EXPECT_EQ(sink.messages(), 0);
  EXPECT_EQ(mail.replyText().find("secret"), std::string::npos);

  // The same object sends again to the same server with only this flag changed, so the flag alone
  // accounts for the different result.
  mail.allowPlainAuth = true;  // a local relay, by setting
  EXPECT_TRUE(mail.SendMail()) << mail.replyText();
  EXPECT_NE(sink.authLog().find("tls=False"), std::string::npos);
}

TEST(PelCSMTP, UsesTlsWhenTheServerOffersIt) {
  testing::TableFolders f;
  std::string cert = f.root + "cert.pem", key = f.root + "key.pem";
  ASSERT_TRUE(MakeCertificate(cert, key));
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
  // Messages are numbered from 0 in the order received: 0 is the send without log-on, 1 the one
  // with it.
  EXPECT_NE(sink.envelope(0).find("\"tls\": true"), std::string::npos) << "TLS without being asked";
  EXPECT_NE(sink.envelope(1).find("\"auth\": true"), std::string::npos);
  EXPECT_NE(sink.authLog().find("tls=True"), std::string::npos);

  // Set up like logOn except that caFile is left out, so the failure comes from the certificate
  // and not from the credentials.
  PelCSMTP untrusted(Sample(), "127.0.0.1", sink.port());
  untrusted.secureSmtp = true;
  untrusted.userName = "user";
  untrusted.password = "secret";
  EXPECT_FALSE(untrusted.SendMail()) << "a certificate nobody vouches for is refused";
}

}  // namespace smtp_test
}  // namespace peldll
