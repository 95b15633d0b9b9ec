// The e-mail and SMS dialog through its real window (offscreen) against a
// local SMTP server: delivery with an attachment with and without
// STARTTLS, the To box as typed, refused header texts, failures with the
// system's reasons and numbers, retries, the no-window entries, the SMS
// look, the HTML rule, and attaching and removing files.
#include <QByteArray>
#include <QTest>
#include <fstream>

#include "email_fixture.h"
#include "peldll/reports/email_send.h"
#include "platform/xbase/read_failure.h"

namespace {

using peldll::EmailSend;
using peldll::PELCeMail;
using runtime::Array;
using runtime::Value;

// The dialog with the pause counted instead of slept and the file dialog
// answered by the test.
class TestEmailSend : public EmailSend {
 public:
  using EmailSend::EmailSend;
  // Counts the pauses, so a test can tell how many attempts failed.
  int rests = 0;
  std::string chosen;
  // Stands in for the pause between attempts, so cases with several tries run without waiting.
  void HaveARest() override { ++rests; }

 protected:
  // An empty text stands for a file dialog that was cancelled.
  std::string ChooseAttachment() override { return chosen; }
};

// A sender of the main program's kind: mobile numbers become addresses at
// the SMS gateway before the base sends.
class GatewaySend : public TestEmailSend {
 public:
  using TestEmailSend::TestEmailSend;
  bool SendProc(bool showResult) override {
    for (std::string& d : aDestinations) {
      if (d.find('@') == std::string::npos) d += "@sms.example.com";
    }
    return EmailSend::SendProc(showResult);
  }
};

Array Texts(std::initializer_list<const char*> texts) {
  Array a;
  for (const char* t : texts) a.push_back(Value(t));
  return a;
}

// Builds the dialog's parameters, which are told apart by position alone: attachments, body,
// subject, destinations, sender name and address, then the history targets and one more array.
// Changing the order here would put values into the wrong boxes.
Array Params(Array attachments, const char* body, const char* subject, Array destinations,
             const char* fromName = "Glass Office", const char* fromAddress = "office@example.com") {
  return {Value(std::move(attachments)),  Value(body),     Value(subject),
          Value(std::move(destinations)), Value(fromName), Value(fromAddress),
          Value(Array{Value(7)}),         Value(Array{})};
}

// Encodes a text the way the message carries it, so it can be looked up in the raw mail. The
// search works for one unbroken line: the 57 bytes of body and footer in the delivery test make 76
// characters, the longest encoded line MIME allows, and a longer text would be folded and not
// found.
std::string Base64(const std::string& data) { return QByteArray::fromStdString(data).toBase64().toStdString(); }

class EmailSendTest : public mail_testing::MailTest {
 protected:
  // Writes a real file into the test's own folder and returns its full path, since sending reads
  // the attachment from disk.
  std::string Attachment(const std::string& name, const std::string& data) {
    folder.write(name, data);
    return folder.file(name);
  }
};

TEST_F(EmailSendTest, OpensWithTheGivenValues) {
  TestEmailSend d(nullptr, 0, nullptr,
                  Params(Texts({"/tmp/b.pdf", "/tmp/a.pdf"}), "Dear client", "your invoice",
                         Texts({"one@example.com", "two@example.com"})));
  EXPECT_EQ(d.windowTitle(), "E-Mail");
  EXPECT_EQ(d.mFrom(), "Glass Office");
  EXPECT_EQ(d.mFromAddress(), "office@example.com");
  EXPECT_EQ(d.mDestList(), "one@example.com") << "the first destination is shown";
  EXPECT_EQ(d.oDCmDestList->count(), 2);
  EXPECT_EQ(d.mSubject(), "your invoice");
  EXPECT_EQ(d.mBody(), "Dear client");
  ASSERT_EQ(d.oDCAttachbox->count(), 2);
  EXPECT_EQ(d.oDCAttachbox->item(0)->text(), "/tmp/a.pdf") << "the list box is sorted";
  // The sorting is a matter of the list box alone; AttachFill still gives the files in the order
  // they were passed in.
  EXPECT_EQ(d.AttachFill(), (std::vector<std::string>{"/tmp/b.pdf", "/tmp/a.pdf"}));
  EXPECT_EQ(d.aHistoryTargets.size(), 1u);
  EXPECT_TRUE(d.cSendMode.empty());
  // isVisibleTo is asked because the dialog has not been shown, and isVisible would be false for
  // every button. Until SetForSend picks a mode, both send buttons are there.
  EXPECT_TRUE(d.oCCSMSButton->isVisibleTo(&d) && d.oCCSendButton->isVisibleTo(&d));

  // Parameters may stop early: with just the first two given, the remaining boxes open empty.
  TestEmailSend empty(nullptr, 0, nullptr, Array{Value(Array{}), Value("text only")});
  EXPECT_EQ(empty.mBody(), "text only");
  EXPECT_TRUE(empty.aDestinations.empty());
  EXPECT_EQ(empty.mDestList(), "");
  EXPECT_EQ(empty.mFromAddress(), "");
}

// The Email button of the shown window, plain and with STARTTLS and log-on.
TEST_F(EmailSendTest, SendsTheMessageWithItsAttachment) {
  struct Case {
    const char* name;
    const char* mode;
    bool logOn;
  };
  for (const Case& c : {Case{"plain", "plain", false}, Case{"starttls and log-on", "tls", true}}) {
    SCOPED_TRACE(c.name);
    // Blanks around the password belong to it.
    mail_testing::SmtpSink& server = StartServer(c.mode, " se cret ");
    // Without this call the settings ask for no log-on, so the plain case goes through without a
    // user or password.
    if (c.logOn) LogOn("user", " se cret ");
    const std::string pdf = Attachment("invoice.pdf", "%PDF-1.4 fake invoice");
    TestEmailSend d(nullptr, 0, nullptr,
                    Params(Texts({pdf.c_str()}), "Please find the invoice attached.", "INVOICE for mr smith",
                           Texts({"client@example.com", "copy@example.com"})));
    // Three tries are allowed, but the first succeeds, so the pause count below stays at 0.
    d.nSendTries = 3;
    d.SetBodyFooter("Glass Co - 1 Main St");
    d.show();
    // Replaces the address given at construction; the From and Reply-To headers and the envelope
    // must all follow the changed one.
    d.mFromAddress("accounts@example.com");
    QTest::mouseClick(d.oCCSendButton, Qt::LeftButton);

    ASSERT_EQ(boxes.boxes.size(), 1u) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
    EXPECT_EQ(boxes.boxes[0].text, "EMailSent");
    EXPECT_EQ(boxes.boxes[0].caption, "F.Y.I.....");
    EXPECT_EQ(d.rests, 0);
    EXPECT_TRUE(d.isVisible()) << "sending does not close the dialog";
    ASSERT_EQ(server.messages(), 1);
    const std::string text = server.message(0);
    EXPECT_NE(text.find("From: \"Glass Office\" <accounts@example.com>\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Reply-To: accounts@example.com\r\n"), std::string::npos);
    EXPECT_NE(text.find("Subject: INVOICE for mr smith\r\n"), std::string::npos) << "as written";
    EXPECT_NE(text.find("Content-Type: text/plain"), std::string::npos);
    EXPECT_NE(text.find(Base64("Please find the invoice attached.\r\n\r\nGlass Co - 1 Main St")), std::string::npos)
        << "the text with its footer";
    EXPECT_NE(text.find("filename=\"invoice.pdf\""), std::string::npos);
    EXPECT_NE(text.find(Base64("%PDF-1.4 fake invoice")), std::string::npos) << "the attachment's content";
    // The envelope holds what the SMTP commands named, apart from the headers in the message text,
    // so sender and recipients are checked in both places.
    const std::string envelope = server.envelope(0);
    EXPECT_NE(envelope.find("\"from\": \"accounts@example.com\""), std::string::npos) << envelope;
    EXPECT_NE(envelope.find("\"rcpt\": [\"client@example.com\", \"copy@example.com\"]"), std::string::npos);
    EXPECT_EQ(envelope.find("\"helo\": null"), std::string::npos) << "the greeting names this host";
    EXPECT_NE(envelope.find(c.logOn ? "\"tls\": true" : "\"tls\": false"), std::string::npos);
    EXPECT_NE(envelope.find(c.logOn ? "\"auth\": true" : "\"auth\": false"), std::string::npos);
    if (c.logOn) {
      EXPECT_NE(server.authLog().find("tls=True"), std::string::npos);
      // The log-on has to wait until the connection is encrypted; an entry with tls=False would
      // mean the password had gone out in plain text.
      EXPECT_EQ(server.authLog().find("tls=False"), std::string::npos);
    }
    d.close();
    // The server is stopped before its folder is removed, and both are gone before the next case
    // starts a server on the same folder, so message(0) is that case's own mail. The reference
    // taken above is not valid after this.
    sink.reset();
    std::filesystem::remove_all(folder.file("mail"));
    boxes.boxes.clear();
  }
}

TEST_F(EmailSendTest, TheToBoxAsTypedIsWhereTheMessageGoes) {
  mail_testing::SmtpSink& server = StartServer("plain");
  TestEmailSend d(nullptr, 0, nullptr, Params({}, "Hello", "Hello", Texts({"old@example.com", "second@example.com"})));
  d.show();
  // The old address is selected first so that typing replaces it instead of adding to it.
  d.oDCmDestList->lineEdit()->selectAll();
  QTest::keyClicks(d.oDCmDestList->lineEdit(), " new@example.com ");
  // Typing rewrites the first entry of aDestinations at once, without the blanks around it, and
  // leaves the second destination in place.
  EXPECT_EQ(d.aDestinations, (std::vector<std::string>{"new@example.com", "second@example.com"}));
  ASSERT_TRUE(d.SendButton());
  ASSERT_EQ(server.messages(), 1);
  EXPECT_NE(server.envelope(0).find("[\"new@example.com\", \"second@example.com\"]"), std::string::npos)
      << server.envelope(0);
  EXPECT_EQ(server.envelope(0).find("old@example.com"), std::string::npos);
  EXPECT_NE(server.message(0).find("To: new@example.com, second@example.com\r\n"), std::string::npos);

  // Moving to another entry keeps the typed one in the list as typed.
  d.oDCmDestList->setCurrentIndex(1);
  EXPECT_EQ(d.mDestList(), "second@example.com");
  EXPECT_EQ(d.oDCmDestList->itemText(0), "new@example.com");
  EXPECT_EQ(d.aDestinations, (std::vector<std::string>{"new@example.com", "second@example.com"}));

  // An address typed into an empty box is the destination.
  TestEmailSend typed(nullptr, 0, nullptr, Params({}, "Hello", "Hello", {}));
  // Setting the text from code has the same effect as typing: the empty list gains its first
  // entry.
  typed.mDestList("only@example.com");
  EXPECT_EQ(typed.aDestinations, std::vector<std::string>{"only@example.com"});
  ASSERT_TRUE(typed.SendNoWindow());
  // The same server is still running, so this is its second message, at index 1.
  EXPECT_NE(server.envelope(1).find("[\"only@example.com\"]"), std::string::npos);

  // A cleared box sends nothing and says why.
  TestEmailSend cleared(nullptr, 0, nullptr, Params({}, "Hello", "Hello", Texts({"a@example.com"})));
  // The blanks are trimmed away, so the message below has nothing between the colon and the dash.
  cleared.mDestList("  ");
  EXPECT_FALSE(cleared.SendButton());
  // The first box is the success message of the first dialog; SendNoWindow added none, so the
  // warning is the second.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].text, "Invalid Destination Address:  - Nothing Sent");
  EXPECT_EQ(server.messages(), 2);
}

// Texts that would reach the headers or the SMTP commands with a line
// break, or that are no address: nothing is sent, the user is told why.
TEST_F(EmailSendTest, RefusesLineBreaksAndBadAddresses) {
  mail_testing::SmtpSink& server = StartServer("plain");
  const std::string breaks = "Line Breaks Are Not Allowed In The Sender, Subject Or Addresses - Nothing Sent";
  struct Case {
    const char* name;
    // Applied to a dialog that is otherwise ready to send, so the one changed value is the reason
    // for the refusal.
    std::function<void(EmailSend&)> change;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"subject", [](EmailSend& d) { d.mSubject("Invoice\r\nBcc: victim@example.com"); }, breaks},
      {"sender name", [](EmailSend& d) { d.mFrom("Office\nBcc: victim@example.com"); }, breaks},
      {"sender address", [](EmailSend& d) { d.mFromAddress("office@example.com\r\nRCPT TO:<victim@example.com>"); },
       breaks},
      {"destination", [](EmailSend& d) { d.mDestList("client@example.com\r\nDATA"); }, breaks},
      {"sender not an address", [](EmailSend& d) { d.mFromAddress("office at example"); },
       "Invalid Sender Address: office at example - Nothing Sent"},
      {"empty sender", [](EmailSend& d) { d.mFromAddress(""); }, "Invalid Sender Address:  - Nothing Sent"},
      {"destination not an address", [](EmailSend& d) { d.mDestList("client@@example.com"); },
       "Invalid Destination Address: client@@example.com - Nothing Sent"},
      {"brackets", [](EmailSend& d) { d.mDestList("<a@example.com>,<b@example.com>"); },
       "Invalid Destination Address: <a@example.com>,<b@example.com> - Nothing Sent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.boxes.clear();
    TestEmailSend d(nullptr, 0, nullptr, Params({}, "Hello", "Hello", Texts({"client@example.com"})));
    c.change(d);
    EXPECT_FALSE(d.SendButton());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Warning.....");
    EXPECT_EQ(boxes.boxes[0].text, c.message);
    EXPECT_EQ(d.rests, 0) << "no attempt was made";
    // Without a window: no box, a line in the log.
    boxes.boxes.clear();
    // The same dialog goes through the same checks without a window, and the reason that a box
    // would have shown goes to the program log.
    EXPECT_FALSE(d.SendNoWindow());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_NE(Log().find(c.message), std::string::npos);
  }
  EXPECT_EQ(server.messages(), 0);
  // Not even a sender or recipient reached the server: the checks come before any SMTP command.
  EXPECT_EQ(server.envelope(0), "");
}

// Failures end in one warning with the reason, the reply code and the
// system's error number, after every attempt and its pause.
TEST_F(EmailSendTest, FailuresGiveTheReasonAndTheErrorNumber) {
  struct Case {
    const char* name;
    std::function<void(EmailSendTest&)> server;
    // What nSendTries is set to, beside the attempts really made. They differ for 0, which still
    // gives one attempt.
    int tries;
    int attempts;
    std::string reason;  // empty: not checked
    // The number shown after "Error:" in the warning. For a refused connection and an unknown host
    // these are the Winsock numbers 10061 and 11001, whatever system the test runs on.
    int error;
  };
  const std::vector<Case> cases = {
      {"refused connection",
       [](EmailSendTest& t) {
         t.app.cREmoteHost = "127.0.0.1";
         // Each call asks the system for a free port and closes it again, so the connection is
         // refused at once instead of timing out.
         t.app.nREmotePort = ClosedPort();
       },
       3, 3, "", 10061},
      {"unknown host",
       [](EmailSendTest& t) {
         t.app.cREmoteHost = "nohost.invalid";
         t.app.nREmotePort = 25;
       },
       0, 1, "Outgoing Mail Server Not Found - Check System Set Up - Remote EMail Server", 11001},
      {"message too large", [](EmailSendTest& t) { t.StartServer("small"); }, 1, 1, "Attachment File(s) Too Large",
       17193},
      {"wrong password",
       [](EmailSendTest& t) {
         t.StartServer("tls");
         // The server is started without a password of its own and the log-on gives "wrong", so
         // the reason expected is the server's own 535 reply, passed on as it came.
         t.LogOn("user", "wrong");
       },
       2, 2, "535 5.7.8 Authentication credentials invalid", 213},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.boxes.clear();
    c.server(*this);
    // The 4096 bytes are there for the case with the size limit; the other cases carry the same
    // attachment but fail for their own reasons.
    const std::string big = Attachment("big.bin", std::string(4096, 'x'));
    TestEmailSend d(nullptr, 0, nullptr, Params(Texts({big.c_str()}), "Hello", "Hello", Texts({"client@example.com"})));
    d.nSendTries = c.tries;
    EXPECT_FALSE(d.SendButton());
    EXPECT_EQ(d.rests, c.attempts) << "a pause after every failed attempt, the last included";
    ASSERT_EQ(boxes.boxes.size(), 1u) << "one warning after all attempts";
    const std::string& text = boxes.boxes[0].text;
    // rfind from position 0 tests that the text starts this way; what comes after "Reply:" differs
    // from case to case.
    EXPECT_EQ(text.rfind("Error Sending EMail To: client@example.com\r\nReply:", 0), 0u) << text;
    if (!c.reason.empty()) {
      // The reason is matched together with the labels on both sides, so extra words before or
      // after it would fail the check.
      EXPECT_NE(text.find("\r\nReply:" + c.reason + "\r\nCode:"), std::string::npos) << text;
    }
    EXPECT_NE(text.find("\r\nError:" + std::to_string(c.error)), std::string::npos) << text;
    // The error number must also be the very end of the text, with nothing following it.
    EXPECT_EQ(text.substr(text.size() - std::to_string(c.error).size()), std::to_string(c.error));
    // The first two cases never start a server, so there is no sink to ask.
    if (sink) {
      EXPECT_EQ(sink->messages(), 0);
    }
    EXPECT_EQ(text.find("wrong"), std::string::npos) << "the password is never shown";

    // The same failure without a window: false and nothing shown.
    boxes.boxes.clear();
    d.nSendTries = 1;
    EXPECT_FALSE(d.SendNoWindow());
    EXPECT_TRUE(boxes.boxes.empty());
    sink.reset();
    std::filesystem::remove_all(folder.file("mail"));
    // The settings belong to the fixture's application object and outlast one round of the loop,
    // so the log-on is switched off for whatever case follows.
    app.lREmoteSecure = false;
  }
}

TEST_F(EmailSendTest, AFailureNamesTheFirstDestinationOrNone) {
  app.cREmoteHost = "127.0.0.1";
  app.nREmotePort = ClosedPort();
  TestEmailSend d(nullptr, 0, nullptr, Params({}, "Hello", "Hello", {}));
  // An empty destination list is not refused as an invalid address, as the cleared box is; the
  // failure comes in the form used for sending, with nothing after "To: ".
  EXPECT_FALSE(d.SMSButton());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text.rfind("Error Sending SMS To: \r\nReply:", 0), 0u) << boxes.boxes[0].text;

  // The file is never written, so reading it fails before any connection is tried; that is why
  // both the code and the error number in the warning are 0.
  const std::string missing = folder.file("gone.pdf");
  TestEmailSend e(nullptr, 0, nullptr, Params(Texts({missing.c_str()}), "Hello", "Hello", Texts({"a@example.com"})));
  boxes.boxes.clear();
  EXPECT_FALSE(e.SendButton());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Error Sending EMail To: a@example.com\r\nReply:Cannot read the attachment " +
                                     missing + "\r\nCode:0\r\nError:0");
  EXPECT_EQ(e.rests, 0) << "nothing to send, no attempt";
}

TEST_F(EmailSendTest, SendsWithoutAWindow) {
  mail_testing::SmtpSink& server = StartServer("plain");
  TestEmailSend d(nullptr, 0, nullptr,
                  Params({}, "Your glass is ready", "ready", Texts({"0400111222@sms.example.com"})));
  // Each entry sets its own mode before sending, so one dialog can send an SMS and then an e-mail
  // without being rebuilt or shown.
  EXPECT_TRUE(d.SendSMSNoWindow());
  EXPECT_EQ(d.cSendMode, "SMS");
  EXPECT_TRUE(d.SendNoWindow());
  EXPECT_EQ(d.cSendMode, "EMail");
  EXPECT_TRUE(boxes.boxes.empty()) << "nothing is shown";
  EXPECT_FALSE(d.isVisible());
  ASSERT_EQ(server.messages(), 2);
  EXPECT_NE(server.envelope(0).find("0400111222@sms.example.com"), std::string::npos);

  // A subclass's SendProc runs for the buttons and sees the number typed.
  GatewaySend sms(nullptr, 0, nullptr, Params({}, "Ready", "", Texts({"0400111222"})));
  sms.SetForSend(false);
  // Replaces the number given at construction, so the envelope shows that the gateway address was
  // made from the text in the box.
  sms.mDestList("0400999888");
  EXPECT_TRUE(sms.SMSButton());
  // Counts the two messages sent above as well, so this one is at index 2.
  ASSERT_EQ(server.messages(), 3);
  EXPECT_NE(server.envelope(2).find("[\"0400999888@sms.example.com\"]"), std::string::npos) << server.envelope(2);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "SMSSent");
}

// A mail written beside a read that failed (a table held elsewhere) carries
// what that read left short: nothing is handed to the server while the
// failure stands, and the user is told which table; the next command sends.
TEST_F(EmailSendTest, NothingIsHandedToTheServerBesideAReadThatFailed) {
  mail_testing::SmtpSink& server = StartServer("plain");
  TestEmailSend d(nullptr, 0, nullptr, Params({}, "Your statement", "Statement", Texts({"client@example.com"})));
  d.show();
  {
    // The failure is noted inside this command, and both sends are tried before the block ends,
    // while it still stands.
    const xbase::CommandStart command;
    xbase::NoteReadFailure({"PAYMENT", folder.file(""), xbase::Status(xbase::Code::kLocked, "held"), true});
    QTest::mouseClick(d.oCCSendButton, Qt::LeftButton);
    EXPECT_FALSE(d.SendNoWindow());
  }
  EXPECT_EQ(server.messages(), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u) << "told once, by the window; the entry without one logs";
  EXPECT_NE(boxes.boxes[0].text.find("File : PAYMENT"), std::string::npos) << boxes.boxes[0].text;
  // Starting a new command ends the standing failure, so the same dialog now sends. The object has
  // to live through the send, hence a named variable.
  const xbase::CommandStart next;
  EXPECT_TRUE(d.SendNoWindow());
  EXPECT_EQ(server.messages(), 1);
  d.close();
}

TEST_F(EmailSendTest, TheSmsLookAndItsResult) {
  mail_testing::SmtpSink& server = StartServer("plain");
  const std::string pdf = Attachment("note.txt", "note");
  TestEmailSend d(nullptr, 0, nullptr, Params(Texts({pdf.c_str()}), "Ready", "ready", Texts({"0400@sms.example.com"})));
  d.show();
  // Switches a dialog that is already on screen, so the buttons must disappear at once and not
  // just at the next opening.
  d.SetForSend(false);
  EXPECT_EQ(d.cSendMode, "SMS");
  EXPECT_TRUE(d.oCCSMSButton->isVisible());
  // The casts give the list one common type; the buttons and the subject box are of different
  // widget classes.
  for (QWidget* hidden : {static_cast<QWidget*>(d.oCCSendButton), static_cast<QWidget*>(d.oCCAttachButton),
                          static_cast<QWidget*>(d.oCCAttachButton1), static_cast<QWidget*>(d.oCCRemoveButton),
                          static_cast<QWidget*>(d.oDCmSubject)}) {
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  }
  // The attachment list stays in view though the buttons that change it are hidden, since its
  // files are still sent.
  EXPECT_TRUE(d.oDCAttachbox->isVisible() && d.oDCmBody->isVisible() && d.oCCCancelButton->isVisible());
  QTest::mouseClick(d.oCCSMSButton, Qt::LeftButton);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "SMSSent");
  ASSERT_EQ(server.messages(), 1);
  EXPECT_NE(server.message(0).find("filename=\"note.txt\""), std::string::npos) << "attachments still go";

  d.SetForSend(true);
  EXPECT_EQ(d.cSendMode, "EMail");
  EXPECT_FALSE(d.oCCSMSButton->isVisible());
  EXPECT_TRUE(d.oCCSendButton->isVisible() && d.oDCmSubject->isVisible());
}

TEST_F(EmailSendTest, HtmlWhenTheFirstTwentyCharactersHoldTheTag) {
  struct Case {
    const char* text;
    // The tag is found in either letter case but must be exactly "<html>" and lie wholly within
    // the first 20 characters. After "<!doctype x>" it ends at character 18 and counts; after
    // "<!DOCTYPE html>" it would end at 21 and does not. A tag with attributes never matches.
    bool html;
  };
  // Characters count, not bytes: ten accented letters and the tag are 16.
  for (const Case& c :
       {Case{"<HTML><body>Hi</body></HTML>", true}, Case{"<!doctype x><html><body>", true},
        Case{"<!DOCTYPE html><html><body>", false}, Case{"<html lang=\"en\"><body>", false}, Case{"Plain text", false},
        Case{"éééééééééé<html>", true}, Case{"ééééééééééééééé<html>", false}}) {
    SCOPED_TRACE(c.text);
    TestEmailSend d(nullptr, 0, nullptr, Params({}, c.text, "s", Texts({"a@example.com"})));
    d.SetBodyFooter("footer");
    const PELCeMail m = d.BuildMail();
    const std::string expected = std::string(c.text) + "\r\n\r\nfooter";
    // Exactly one of the two bodies is filled, each time with the footer added; the other stays
    // empty.
    EXPECT_EQ(m.BodyHtml, c.html ? expected : "");
    EXPECT_EQ(m.MailBody, c.html ? "" : expected);
  }
}

TEST_F(EmailSendTest, TheSubjectAsWrittenAndTheTextInCrLfLines) {
  struct Case {
    const char* typed;
    const char* sent;
  };
  for (const Case& c : {Case{"INVOICE for mr smith", "INVOICE for mr smith"}, Case{"PO 12 ABC", "PO 12 ABC"},
                        Case{"Price List(s)", "Price List(s)"}, Case{"müller ÉLAN order", "müller ÉLAN order"},
                        Case{"Invoice(s) Attached", "Invoice(s) Attached"}}) {
    SCOPED_TRACE(c.typed);
    TestEmailSend d(nullptr, 0, nullptr, Params({}, "t", "s", Texts({"a@example.com"})));
    // The subject box must hand the text on unchanged: capitals, brackets and accented letters
    // stay as typed.
    d.mSubject(c.typed);
    EXPECT_EQ(d.BuildMail().Subject, c.sent);
  }

  // Lines given or typed reach the message with the footer's line ends.
  TestEmailSend d(nullptr, 0, nullptr, Params({}, "Line one\r\nLine two", "s", Texts({"a@example.com"})));
  d.SetBodyFooter("Glass Co");
  // Line ends that are already CR LF are not doubled, and the footer follows after one blank line.
  EXPECT_EQ(d.BuildMail().MailBody, "Line one\r\nLine two\r\n\r\nGlass Co");
  d.show();
  d.oDCmBody->clear();
  QTest::keyClicks(d.oDCmBody, "Hello");
  // Return has to reach the text box here and not press a button of the dialog, which would send
  // or close it.
  QTest::keyClick(d.oDCmBody, Qt::Key_Return);
  QTest::keyClicks(d.oDCmBody, "again");
  EXPECT_EQ(d.mBody(), "Hello\r\nagain") << "Return starts a new line";
  EXPECT_EQ(d.BuildMail().MailBody, "Hello\r\nagain\r\n\r\nGlass Co");
}

TEST_F(EmailSendTest, AttachAndRemoveFiles) {
  TestEmailSend d(nullptr, 0, nullptr, Params(Texts({"/x/c.pdf", "/x/a.pdf"}), "t", "s", Texts({"a@example.com"})));
  d.chosen = "";
  d.AttachButton();
  EXPECT_EQ(d.aAttachments.size(), 2u) << "no file chosen: nothing changes";
  d.chosen = "/x/b.pdf";
  // Choosing the same file twice is allowed: it is added each time, to the array as well as to the
  // list box.
  d.AttachButton();
  d.AttachButton();
  EXPECT_EQ(d.aAttachments, (std::vector<std::string>{"/x/c.pdf", "/x/a.pdf", "/x/b.pdf", "/x/b.pdf"}));
  EXPECT_EQ(d.oDCAttachbox->count(), 4);

  // The array is filled again from what remains in the sorted list box, so even a call that
  // removes nothing changes the order: "/x/c.pdf" moves from first to last.
  d.RemoveButton();
  EXPECT_EQ(d.aAttachments, (std::vector<std::string>{"/x/a.pdf", "/x/b.pdf", "/x/b.pdf", "/x/c.pdf"}))
      << "nothing selected: all stay, in the list's order";
  // In the sorted list a, b, b, c these are the second and fourth entries. One of the two equal
  // files goes and the other stays, because entries are removed by position and not by name.
  d.oDCAttachbox->item(1)->setSelected(true);
  d.oDCAttachbox->item(3)->setSelected(true);
  d.RemoveButton();
  EXPECT_EQ(d.aAttachments, (std::vector<std::string>{"/x/a.pdf", "/x/b.pdf"}));
  EXPECT_EQ(d.oDCAttachbox->count(), 2);
  d.Attachbox("/x/b.pdf");
  EXPECT_EQ(d.Attachbox(), "/x/b.pdf");
}

TEST_F(EmailSendTest, CancelClosesWithoutSending) {
  // A working server is running, so a message sent by mistake on closing would be counted instead
  // of failing unseen.
  mail_testing::SmtpSink& server = StartServer("plain");
  TestEmailSend d(nullptr, 0, nullptr, Params({}, "t", "s", Texts({"a@example.com"})));
  d.show();
  QTest::mouseClick(d.oCCCancelButton, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(server.messages(), 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
