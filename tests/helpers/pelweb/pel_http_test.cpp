#include "helpers/pelweb/pel_http.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../helpers_fixture.h"
#include "helpers/pelweb/text_encoders.h"
#include "platform/runtime/crypt.h"

namespace pel_http_test {

using helpers_testing::LogCapture;
using helpers_testing::TempFolder;
using pelweb::PelHTTP;
using runtime::Value;

pelweb::WebSettings Settings() {
  pelweb::WebSettings s;
  s.stateSecret = "sixteen or more characters";
  return s;
}

PelHTTP Request(const std::string& query, const std::string& body = {}) {
  net::CgiRequest r;
  r.method = body.empty() ? "GET" : "POST";
  r.queryString = query;
  r.contentType = "application/x-www-form-urlencoded";
  r.body = body;
  return PelHTTP(r, Settings());
}

TEST(PelHTTPButtons, ImageButtonsAndPrefixes) {
  PelHTTP cgi = Request("G010=1&G089.x=3&G089.y=4&GGGORDERPUT=go");
  EXPECT_EQ(cgi.CheckParameter({"G089"}), 2) << "an image button at the position of its .x";
  EXPECT_EQ(cgi.CheckParameter({"nothing", " g010 "}), 1) << "any wanted name, case and blanks ignored";
  EXPECT_EQ(cgi.CheckParameter({"LogonLogon"}), 0);
  EXPECT_EQ(cgi.CheckParameter({""}), 0) << "a blank name matches nothing";
  EXPECT_TRUE(cgi.CheckParameterPrefix("GGG"));
  EXPECT_TRUE(cgi.CheckParameterPrefix("gggorder  "));
  EXPECT_FALSE(cgi.CheckParameterPrefix("RUV"));
  EXPECT_FALSE(cgi.CheckParameterPrefix(" "));
}

TEST(PelHTTPTemplate, RepeatingBlockAndFields) {
  PelHTTP cgi = Request("");
  cgi.PagePut("a{macro_record}<tr>{x}</tr>{/Macro}b");
  EXPECT_EQ(cgi.GetMacro(), "<tr>{x}</tr>") << "tags found in any case";
  EXPECT_EQ(cgi.cMacroBlock(), "{macro_record}<tr>{x}</tr>{/Macro}");
  std::string rows;
  for (const char* v : {"R1", "<R2>"}) rows += cgi.PutField(cgi.cMacro(), "{x}", Value(v), "M");
  cgi.PutPage(2, rows);
  EXPECT_EQ(cgi.PageGet(), "a<tr>R1</tr><tr>&lt;R2&gt;</tr>b");
  EXPECT_EQ(cgi.NumberOfLines(), 2);

  cgi.PagePut("no block here");
  EXPECT_EQ(cgi.GetMacro(), "");
  cgi.PutPage(0, "ignored");
  EXPECT_EQ(cgi.PageGet(), "no block here");
}

TEST(PelHTTPTemplate, PutFieldFormatsAndEscapes) {
  PelHTTP cgi = Request("");
  struct Case {
    const char* rule;
    Value value;
    const char* type;
    const char* picture;
    const char* page;
  };
  const Case cases[] = {
      {"text, quoted", Value(" ab12 "), "C", "", "value=\"ab12\""},
      {"empty text", Value(""), "C", "", "value=&nbsp;"},
      {"hostile text cannot leave its quotes", Value("x\" onmouseover=\"alert(1)"), "C", "",
       "value=\"x&quot; onmouseover=&quot;alert(1)\""},
      {"proper case", Value("JOHN o'brien"), "P", "", "value=\"John O&#39;Brien\""},
      {"memo unquoted, escaped", Value(" <b>bold</b> "), "M", "", "value=&lt;b&gt;bold&lt;/b&gt;"},
      {"number", Value(42), "N", "", "value=42"},
      {"number with a picture", Value(1234.5), "N", "$999,999.99", "value=$  1,234.50"},
      {"date", Value(runtime::Date::FromYmd(2025, 7, 1)), "D", "", "value=01/07/2025"},
      {"logical", Value(true), "L", "", "value=Y"},
      {"false is empty", Value(false), "L", "", "value=&nbsp;"},
      {"unknown type", Value("x"), "Z", "", "value="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cgi.PutField("value={findorder}", "{findorder}", c.value, c.type, c.picture), c.page) << c.rule;
  }
  EXPECT_EQ(cgi.PutField("{a} {a} {A}", "{a}", Value("x"), "M"), "x x {A}") << "every occurrence, exact case";
}

TEST(PelHTTPMessages, PartnerMessageLinesAndElements) {
  std::string message = "<GAct><E>G000=X</E></GAct>\r\n<GHeader><E>G001=42</E></GHeader>\r\n";
  PelHTTP cgi = Request("");
  cgi.RawDataPut(message);
  cgi.ReadNewMessage();
  EXPECT_EQ(cgi.NumberOfLines(), 2);
  EXPECT_EQ(cgi.ElementSearch("GAct", "G000"), "X");
  EXPECT_EQ(cgi.ElementSearch("GHeader", "G001"), "42");
  EXPECT_EQ(cgi.ElementSearch("GHeader", "G999"), "");
  EXPECT_EQ(cgi.ElementExtract(2, "GHeader").size(), 1u);
  EXPECT_EQ(cgi.ElementValue("G001"), "42");
  EXPECT_TRUE(cgi.ElementExtract(3, "GHeader").empty()) << "a line past the end";
  EXPECT_EQ(cgi.GetALine(0), "");

  PelHTTP enciphered = Request("");
  enciphered.RawDataPut(runtime::CryptSeal(message, enciphered.settings().cipherKey));
  enciphered.PageDecrypt();
  enciphered.ReadNewMessage();
  EXPECT_EQ(enciphered.ElementSearch("GHeader", "G001"), "42");
  const std::string page = enciphered.PageGet();
  enciphered.PageDecode();
  EXPECT_EQ(enciphered.PageGet(), page) << "PageDecode changes nothing";
  EXPECT_EQ(enciphered.NumberOfLines(), 2);
  enciphered.WriteEncrypted("<GHeader><E>G002=ok</E></GHeader>\r\n");
  EXPECT_EQ(runtime::CryptOpen(enciphered.response(), "Brosk Tally Hinge").text,
            "<GHeader><E>G002=ok</E></GHeader>\r\n")
      << "the reply is enciphered under the default key";

  PelHTTP empty = Request("");
  empty.PagePut("kept");
  empty.ReadNewMessage();
  EXPECT_EQ(empty.PageGet(), "kept") << "an empty body reads nothing";
}

TEST(PelHTTPMessages, TemplateFilesAndTheirLines) {
  TempFolder folder;
  LogCapture log(folder);
  folder.write("page.html", "line 1\r\nline 2\r\nno line end");
  PelHTTP cgi = Request("");
  cgi.ReadNewFile(folder.file("page.html"));
  EXPECT_EQ(cgi.NumberOfLines(), 2) << "the text after the last CR LF is no line";
  EXPECT_EQ(cgi.GetALine(2), "line 2");
  EXPECT_EQ(cgi.PageGet(), "line 1\r\nline 2\r\nno line end");
  cgi.ReadNewFile(folder.file("missing.html"));
  EXPECT_EQ(cgi.PageGet(), "line 1\r\nline 2\r\nno line end") << "the page stays";
  std::filesystem::create_directory(folder.file("dir"));
  EXPECT_EQ(pelweb::File2String(folder.file("dir")), "");
  EXPECT_EQ(pelweb::File2String("   "), "");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Unable To Read : " + folder.file("missing.html"),
                                                   folder.file("dir") + " - File Open Error"}));

  folder.write("secret.html", runtime::CryptSeal("a\r\nb\r\n", "Brosk Tally Hinge"));
  PelHTTP enciphered = Request("");
  enciphered.PageDecrypt();
  enciphered.ReadNewFile(folder.file("secret.html"));
  EXPECT_EQ(enciphered.PageGet(), "a\r\nb\r\n");

  // An altered template or request is refused, never read as noise.
  std::string altered = runtime::CryptSeal("x\r\ny\r\n", "Brosk Tally Hinge");
  altered.back() = static_cast<char>(altered.back() ^ 0x20);
  folder.write("altered.html", altered);
  enciphered.ReadNewFile(folder.file("altered.html"));
  EXPECT_EQ(enciphered.PageGet(), "a\r\nb\r\n") << "the page stays";
  EXPECT_EQ(enciphered.NumberOfLines(), 2);
  enciphered.RawDataPut(runtime::CryptSeal("<GAct><E>G000=X</E></GAct>\r\n", "Another Key Text!"));
  enciphered.ReadNewMessage();
  EXPECT_EQ(enciphered.PageGet(), "a\r\nb\r\n");
  const std::vector<std::string> lines = log.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].rfind("Cannot Decipher : " + folder.file("altered.html") + ": ", 0), 0u)
      << lines[lines.size() - 2];
  EXPECT_NE(lines.back().find("fails authentication"), std::string::npos) << lines.back();
}

TEST(PelHTTPState, ExpiryComparesAbsoluteTimes) {
  runtime::Date today = runtime::Date::FromYmd(2025, 3, 4);
  runtime::Date yesterday = today.addDays(-1);
  struct Case {
    const char* rule;
    std::string stamp;
    double now;
    bool logon;
    bool expired;
  };
  const Case cases[] = {
      {"3000 seconds old", pelweb::WebTimeStamp(today, 36000), 39000, false, false},
      {"6060 seconds old", pelweb::WebTimeStamp(today, 36000), 42060, false, true},
      {"exactly 6000", pelweb::WebTimeStamp(today, 36000), 42000, false, false},
      {"from the future", pelweb::WebTimeStamp(today, 36000), 35000, false, true},
      {"yesterday 23:30 read at 00:40", pelweb::WebTimeStamp(yesterday, 84600), 2400, false, false},
      {"two days old at the same hour", pelweb::WebTimeStamp(today.addDays(-2), 36000), 36100, false, true},
      {"three days old, late in the evening, read early", pelweb::WebTimeStamp(today.addDays(-3), 84600), 2400, false,
       true},
      {"no seconds", "20250304", 100, false, true},
      {"no seconds on the logon request", "20250304", 100, true, false},
      {"a damaged date", "xxxxxxxx36000", 36100, false, true},
  };
  for (const Case& c : cases) {
    PelHTTP cgi = Request(c.logon ? "LogonLogon=1" : "");
    cgi.oState.PutArrayElement(c.stamp, 1);
    EXPECT_EQ(cgi.PageExpiredAt(today, c.now), c.expired) << c.rule;
  }
}

// A page made in the first second of a day carries seconds of 0, and is
// read in the seconds after as any page is, across a month's end and the
// year's; a stamp without seconds is none.
TEST(PelHTTPState, APageMadeAtMidnightIsStampedLikeAnyOther) {
  const runtime::Date newYear = runtime::Date::FromYmd(2028, 1, 1);
  const runtime::Date july = runtime::Date::FromYmd(2027, 7, 1);
  struct Case {
    const char* rule;
    std::string stamp;
    runtime::Date today;
    double now;
    bool expired;
  };
  const Case cases[] = {
      {"made at 00:00:00, read at once", pelweb::WebTimeStamp(july, 0), july, 0, false},
      {"made at 00:00:00, read a second later", pelweb::WebTimeStamp(july, 0), july, 1, false},
      {"made at 00:00:00 of the new year", pelweb::WebTimeStamp(newYear, 0), newYear, 2, false},
      {"made at 23:59:59 on 31/12, read at 00:00:00", pelweb::WebTimeStamp(newYear.addDays(-1), 86399), newYear, 0,
       false},
      {"made at 23:59:59 on 30/06, read at 00:00:01", pelweb::WebTimeStamp(july.addDays(-1), 86399), july, 1, false},
      {"made at 00:00:00, 6001 seconds on", pelweb::WebTimeStamp(newYear, 0), newYear, 6001, true},
      {"seconds with fractions at midnight", "20280101" + std::string("0.25"), newYear, 3, false},
      {"seconds that are no number", "20280101abc", newYear, 3, true},
      {"a blank element", " ", newYear, 3, true},
  };
  for (const Case& c : cases) {
    PelHTTP cgi = Request("");
    cgi.oState.PutArrayElement(c.stamp, 1);
    EXPECT_EQ(cgi.PageExpiredAt(c.today, c.now), c.expired) << c.rule;
  }
}

TEST(PelHTTPState, SignedStateTravelsAndForgeriesAreRefused) {
  PelHTTP first = Request("");
  EXPECT_FALSE(first.ReadState()) << "no state posted";
  first.oState.PutArrayElement(pelweb::WebTimeStamp(runtime::Date::Today(), 36000), 1);
  first.oState.PutArrayElement("client 42", 2);
  std::string state = first.SignedState();
  EXPECT_EQ(first.StateField(), "\"" + state + "\"");

  PelHTTP next = Request("", "pelstuff=" + state);
  EXPECT_TRUE(next.ReadState());
  EXPECT_EQ(next.oState.GetArrayElement(2), "client 42");

  std::string forged = state;
  forged.replace(forged.find("client 42"), 9, "client 43");
  PelHTTP attack = Request("", "pelstuff=" + forged);
  EXPECT_FALSE(attack.ReadState());
  EXPECT_EQ(attack.oState.GetArrayElement(2), " ") << "a refused state is no state";
  EXPECT_TRUE(attack.PageExpired());
}

TEST(WebSettings, ReadFromTheSettingsFile) {
  TempFolder folder;
  pelweb::WebSettings defaults;
  EXPECT_EQ(defaults.cipherKey, "Brosk Tally Hinge");
  folder.write(
      "web.ini",
      "# web settings\r\nWebStateSecret=0123456789abcdef0123\r\nWebSiteAddress= https://glass.example.com/ \r\n");
  ::chmod(folder.file("web.ini").c_str(), 0640);
  pelweb::WebSettings s;
  xbase::Status st = pelweb::ReadWebSettings(folder.file("web.ini"), s);
  ASSERT_TRUE(st.ok()) << st.message();
  EXPECT_EQ(s.stateSecret, "0123456789abcdef0123");
  EXPECT_EQ(s.siteAddress, "https://glass.example.com/");
  EXPECT_EQ(s.cipherKey, "Brosk Tally Hinge") << "a key the file lacks keeps its default";

  struct Bad {
    const char* rule;
    const char* text;
  };
  const Bad bad[] = {{"a short secret", "WebStateSecret=short\n"},
                     {"no secret", "WebCipherKey=Other Key Value\n"},
                     {"an unknown key", "WebStateSecret=0123456789abcdef\nColour=blue\n"},
                     {"an empty cipher key", "WebStateSecret=0123456789abcdef\nWebCipherKey=\n"}};
  for (const Bad& b : bad) {
    folder.write("bad.ini", b.text);
    ::chmod(folder.file("bad.ini").c_str(), 0640);
    pelweb::WebSettings kept;
    EXPECT_FALSE(pelweb::ReadWebSettings(folder.file("bad.ini"), kept).ok()) << b.rule;
    EXPECT_EQ(kept.cipherKey, "Brosk Tally Hinge") << b.rule << ": nothing half read";
  }
  EXPECT_FALSE(pelweb::ReadWebSettings(folder.file("none.ini"), s).ok());
}

// The file holds the cipher key and the state secret: a mode that lets
// others (neither the owner nor the group) at it is refused, as the peers'
// keys are; the owner's and the group's modes are read.
TEST(WebSettings, AFileOthersMayReadIsRefused) {
  TempFolder folder;
  folder.write("web.ini", "WebStateSecret=0123456789abcdef0123\nWebCipherKey=Own Key Of This Site\n");
  const std::string path = folder.file("web.ini");
  struct Case {
    mode_t mode;
    bool read;
  };
  for (const Case c : {Case{0600, true}, Case{0640, true}, Case{0660, true}, Case{0644, false}, Case{0604, false},
                       Case{0662, false}, Case{0601, false}}) {
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    pelweb::WebSettings s;
    const xbase::Status st = pelweb::ReadWebSettings(path, s);
    EXPECT_EQ(st.ok(), c.read) << std::oct << c.mode << ": " << st.message();
    EXPECT_EQ(s.cipherKey, c.read ? "Own Key Of This Site" : "Brosk Tally Hinge") << std::oct << c.mode;
    if (!c.read) {
      EXPECT_EQ(st.message(),
                "Web Settings " + path + " - Readable By Others - Make It Readable By Its Owner And Group Only");
    }
  }
}

}  // namespace pel_http_test
