#include "platform/net/mail_message.h"

#include <cstdint>
#include <ctime>
#include <random>

namespace net {

namespace {
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::string& data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    uint32_t n = (uint8_t(data[i]) << 16) | (uint8_t(data[i + 1]) << 8) | uint8_t(data[i + 2]);
    out += kBase64[n >> 18];
    out += kBase64[(n >> 12) & 63];
    out += kBase64[(n >> 6) & 63];
    out += kBase64[n & 63];
  }
  if (i < data.size()) {
    uint32_t n = uint8_t(data[i]) << 16;
    if (i + 1 < data.size()) n |= uint8_t(data[i + 1]) << 8;
    out += kBase64[n >> 18];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < data.size() ? kBase64[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Base64 in lines of 76 characters.
std::string Base64Lines(const std::string& data) {
  std::string encoded = Base64(data);
  std::string out;
  for (size_t i = 0; i < encoded.size(); i += 76) out += encoded.substr(i, 76) + "\r\n";
  return out;
}

// A header value on one line: line breaks become blanks.
std::string OneLine(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return out;
}

bool Ascii(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// A text header, encoded (RFC 2047) when it is not plain ASCII.
std::string HeaderText(const std::string& text) {
  std::string line = OneLine(text);
  return Ascii(line) ? line : "=?UTF-8?B?" + Base64(line) + "?=";
}

std::string AddressList(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& a : list) {
    if (!out.empty()) out += ", ";
    out += OneLine(a);
  }
  return out;
}

std::string Token(size_t length) {
  static const char chars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device rd;
  std::string t;
  for (size_t i = 0; i < length; ++i) t += chars[rd() % 36];
  return t;
}

std::string DateHeader() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  return buf;
}

std::string FileNameParameter(const std::string& name) {
  std::string n = OneLine(name);
  std::string safe;
  for (char c : n) safe += (c == '"' || c == '\\') ? '_' : c;
  return Ascii(safe) ? "\"" + safe + "\"" : "\"=?UTF-8?B?" + Base64(safe) + "?=\"";
}

std::string BodyPart(const MailMessage& m) {
  return std::string("Content-Type: ") + (m.html ? "text/html" : "text/plain") +
         "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(m.body);
}
}  // namespace

std::vector<std::string> MailMessage::recipients() const {
  std::vector<std::string> all;
  for (const auto* list : {&to, &cc, &bcc}) {
    for (const std::string& a : *list) {
      std::string address = MailAddress(a);
      if (!address.empty()) all.push_back(address);
    }
  }
  return all;
}

bool MailAddressSafe(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) return false;
  }
  return true;
}

std::string MailAddress(const std::string& text) {
  std::string t = text;
  size_t lt = t.rfind('<');
  size_t gt = t.rfind('>');
  if (lt != std::string::npos && gt != std::string::npos && gt > lt) t = t.substr(lt + 1, gt - lt - 1);
  std::string out;
  for (char c : t) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '<' && c != '>') out += c;
  }
  return out;
}

std::string FormatMessage(const MailMessage& m) {
  std::string h;
  h += "Date: " + DateHeader() + "\r\n";
  h += "From: " + OneLine(m.from) + "\r\n";
  if (!m.to.empty()) h += "To: " + AddressList(m.to) + "\r\n";
  if (!m.cc.empty()) h += "Cc: " + AddressList(m.cc) + "\r\n";
  if (!m.replyTo.empty()) h += "Reply-To: " + OneLine(m.replyTo) + "\r\n";
  h += "Subject: " + HeaderText(m.subject) + "\r\n";
  std::string domain = MailAddress(m.from);
  size_t at = domain.find('@');
  domain = at == std::string::npos ? "localhost" : domain.substr(at + 1);
  h += "Message-ID: <" + Token(24) + "@" + domain + ">\r\n";
  h += "MIME-Version: 1.0\r\n";
  if (m.attachments.empty()) return h + BodyPart(m);

  std::string boundary = "=_part_" + Token(24);
  h += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  h += "--" + boundary + "\r\n" + BodyPart(m);
  for (const MailAttachment& a : m.attachments) {
    std::string type = a.contentType.empty() ? "application/octet-stream" : OneLine(a.contentType);
    h += "--" + boundary + "\r\n";
    h += "Content-Type: " + type + "; name=" + FileNameParameter(a.fileName) + "\r\n";
    h += "Content-Transfer-Encoding: base64\r\n";
    h += "Content-Disposition: attachment; filename=" + FileNameParameter(a.fileName) + "\r\n\r\n";
    h += Base64Lines(a.data);
  }
  h += "--" + boundary + "--\r\n";
  return h;
}

}  // namespace net
