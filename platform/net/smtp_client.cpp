#include "platform/net/smtp_client.h"

#include <algorithm>
#include <cstring>

#include "platform/net/curl_session.h"
#include "platform/net/unread_refusal.h"

namespace net {

namespace {
struct Upload {
  const std::string* data;
  size_t offset = 0;
};

size_t ReadChunk(char* buffer, size_t size, size_t count, void* user) {
  auto* u = static_cast<Upload*>(user);
  size_t n = std::min(size * count, u->data->size() - u->offset);
  std::memcpy(buffer, u->data->data() + u->offset, n);
  u->offset += n;
  return n;
}
// Keeps the server's last reply line, or its first refusal (a 4xx or 5xx
// line): the goodbye to the QUIT that follows a refusal is not the reason.
// Only what the server sends is looked at: the commands this side sends
// (the log-on among them) are not.
int KeepReply(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  if (type != CURLINFO_HEADER_IN) return 0;
  std::string line(data, size);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  auto& kept = *static_cast<std::string*>(user);
  if (!kept.empty() && (kept[0] == '4' || kept[0] == '5')) return 0;
  if (!line.empty()) kept = line;
  return 0;
}
}  // namespace

bool SmtpClient::SendMail() {
  errorCode_ = 0;
  replyCode_ = 0;
  replyText_.clear();
  serverReply_.clear();
  if (std::string refused = UnreadRefusal(); !refused.empty()) {
    errorCode_ = CURLE_ABORTED_BY_CALLBACK;
    replyText_ = std::move(refused);
    return false;
  }
  std::vector<std::string> recipients = message_.recipients();
  if (remoteHost.empty() || recipients.empty()) {
    errorCode_ = CURLE_URL_MALFORMAT;
    replyText_ = remoteHost.empty() ? "No mail server" : "No recipient";
    return false;
  }
  // An address holding a line break or another control character is
  // refused whole: it is never sent cut or mended.
  bool safe = MailAddressSafe(message_.from) && MailAddressSafe(message_.replyTo);
  for (const auto* list : {&message_.to, &message_.cc, &message_.bcc})
    for (const std::string& a : *list) safe = safe && MailAddressSafe(a);
  if (!safe) {
    errorCode_ = CURLE_URL_MALFORMAT;
    replyText_ = kMailAddressNotValid;
    return false;
  }
  CurlHandle c(CurlReady() ? curl_easy_init() : nullptr);
  if (!c) {
    errorCode_ = CURLE_FAILED_INIT;
    replyText_ = "The mail client cannot start";
    return false;
  }
  CURL* h = c.get();
  int port = remotePort.value_or(implicitTls ? 465 : 25);
  std::string url = std::string(implicitTls ? "smtps://" : "smtp://") + remoteHost + ":" + std::to_string(port);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());

  bool logOn = secureSmtp && !userName.empty();
  // TLS whenever offered; required before credentials go out.
  long tls = logOn && !allowPlainAuth ? CURLUSESSL_ALL : CURLUSESSL_TRY;
  if (!implicitTls) curl_easy_setopt(h, CURLOPT_USE_SSL, tls);
  if (logOn) {
    curl_easy_setopt(h, CURLOPT_USERNAME, userName.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.c_str());
  }

  std::string mailFrom = "<" + MailAddress(message_.from) + ">";
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom.c_str());
  CurlList rcpt;
  for (const std::string& r : recipients) {
    if (!Append(rcpt, ("<" + r + ">").c_str())) {
      errorCode_ = CURLE_OUT_OF_MEMORY;
      replyText_ = "Out of memory";
      return false;
    }
  }
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());

  std::string wire = FormatMessage(message_);
  Upload upload{&wire};
  curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadChunk);
  curl_easy_setopt(h, CURLOPT_READDATA, &upload);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(wire.size()));

  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, KeepReply);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &serverReply_);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);  // feeds KeepReply; nothing is printed

  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  CURLcode rc = curl_easy_perform(h);
  long reply = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
  replyCode_ = static_cast<int>(reply);
  if (rc != CURLE_OK) {
    errorCode_ = static_cast<int>(rc);
    replyText_ = *error ? error : curl_easy_strerror(rc);
    return false;
  }
  replyText_ = "OK";
  return true;
}

}  // namespace net
