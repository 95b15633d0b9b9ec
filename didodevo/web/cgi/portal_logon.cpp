// Log-on, log-off and the contact of each later request.
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include <unistd.h>

#include "didodevo/data/clients/history.h"
#include "didodevo/web/cgi/portal.h"
#include "platform/net/cgi_context.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/web_record.h"
#include "helpers/pelweb/html_page.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {
// One text for an unknown id and a wrong password, so the answer does not
// tell which user ids exist.
constexpr std::string_view kLogonRefused = "Logon Unsuccessful - Invalid Userid or Password";
constexpr std::string_view kLogonLocked = "Logon Unsuccessful - Too Many Attempts - Try Again In 15 Minutes";
constexpr std::string_view kLogonBusy = "Logon Unsuccessful - Too Many Log Ons At Once - Please Try Again Later";

pelweb::ColumnOptions LogonCell(std::string_view align) {
  pelweb::ColumnOptions o;
  o.align = std::string(align);
  o.width = 450;
  o.cssClass = "pelcolumn2";
  return o;
}

pelweb::ColumnOptions LogonInput(std::string_view name, std::string_view type) {
  pelweb::ColumnOptions o = LogonCell("L");
  o.name = std::string(name);
  o.input = true;
  o.inputType = std::string(type);
  o.maxLength = 10;
  o.size = 10;
  return o;
}

std::string TimeOfDay(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// A stored hash of no one's password: an unknown id costs the same hashing
// time as a wrong password.
const std::string& DummyHash() {
  static const std::string hash = HashPassword("no contact has this password").value_or(std::string());
  return hash;
}
// Whether the live record of that reference is on file in table (by its
// current tag), the table standing on it: not deleted, and the one of that
// very reference.
bool OnFile(xbase::DataServer& table, const char* column, double ref) {
  return table.seek(runtime::Value(ref)) && !table.eof() && !table.deleted() && table.fieldGet(column).number() == ref;
}

}  // namespace

std::string CONTACTDISPLAYNAME(CONTACT& contact) {
  std::string first = runtime::AllTrim(contact.fieldGet("FIRSTNAME").text());
  std::string name = first.empty() ? std::string() : first + " ";
  return name + runtime::AllTrim(contact.fieldGet("SEARCHNAME").text());
}

void PELHTTPGLASS::OPENLOGONPAGE(std::string_view message) {
  oState = pelweb::WebVariable();
  unsigned char bytes[16] = {};
  char token[sizeof bytes * 2 + 1] = {};
  if (sodium_init() >= 0) {
    randombytes_buf(bytes, sizeof bytes);
    sodium_bin2hex(token, sizeof token, bytes, sizeof bytes);
  }
  oState.PutArrayElement(token, kLogonTokenElement);
  setCookie_ +=
      "Set-Cookie: " + std::string(kLogonCookie) + "=" + token + "; Path=/; Secure; HttpOnly; SameSite=Strict\r\n";
  ALINES.clear();
  ALINES.push_back(pelweb::HtmlHeading("User Log On", "C", true, 1, "pelheading2"));
  AddTable(1, 1, 1);
  ALINES.push_back(pelweb::HtmlLine(
      "C", {pelweb::HtmlColumn("User Id", LogonCell("R")), pelweb::HtmlColumn("", LogonInput("nuserid", "text"))},
      "pelline1"));
  ALINES.push_back(pelweb::HtmlLine(
      "C",
      {pelweb::HtmlColumn("Password", LogonCell("R")), pelweb::HtmlColumn("", LogonInput("npassword", "password"))},
      "pelline1"));
  AddTable(1, 1, 0);
  if (!runtime::AllTrim(message).empty()) SENDERRORPAGE(message, "Error!");
  NCLIENTREF = NCONTACTREF = NORDER = NQUOTEPOS = NITEMREF = NINVOICE = NPAYMENTPOS = 0;
  NPAGELINES = 0;
}

std::string PELHTTPGLASS::LOGONCHECK(std::string_view userId, std::string_view password, std::string_view historyText) {
  if (runtime::AllTrim(userId).empty()) return "Logon Unsuccessful - Enter User Id and Password";
  CONTACT* contacts = Contacts();
  CLIENTLOOKUP* clients = Clients();
  if (contacts == nullptr || clients == nullptr || !OpenData()) return "Logon Unavailable - Please Try Again Later";
  const std::string idKey = "id:" + runtime::Upper(runtime::AllTrim(userId));
  const std::string addressKey = "ip:" + request().remoteAddr;
  // Locked out per user id only: one office's users share an address, and
  // a stranger failing from it must not shut them out. An address that
  // fails often is slowed instead (below).
  if (sessions().LockedOut(idKey, now())) {
    pel3dll::LogMessage("Portal: log-on refused while locked out from " + request().remoteAddr);
    return std::string(kLogonLocked);
  }
  // A log-on is checked in the places of the address and of the user id
  // (taken in that order, each held only while it is checked), and a
  // refused one keeps them taken until its pause ends: one address's
  // guesses, and guesses at one id, take their turns one after another,
  // and take no other address's turn. A log-on is answered once its turn
  // has come (and a refused one its own pause passed); one whose turn is
  // further off than the bound is not checked.
  std::optional<LogonWait> fromPlace, idPlace;
  long long nowMs = 0, turnMs = 0;
  if (portal_.logonDelayMs > 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLogonWaitMs);
    fromPlace.emplace(sessions().TakeLogonWait(addressKey, until));
    if (*fromPlace) idPlace.emplace(sessions().TakeLogonWait(idKey, until));
    nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
    // A time far ahead (a clock put back) holds no one up.
    const auto ahead = [&](const LogonWait& place) {
      const long long ms = place.busyUntilMs() - nowMs;
      return ms > 0 && ms <= kLogonWaitMs + kLogonAttempts * static_cast<long long>(portal_.logonDelayMs) ? ms : 0;
    };
    if (*fromPlace && *idPlace) turnMs = std::max(ahead(*fromPlace), ahead(*idPlace));
    if (!*fromPlace || !*idPlace || turnMs > kLogonWaitMs) {
      pel3dll::LogMessage("Portal: log-on not checked, no turn in time, from " + request().remoteAddr);
      if (*fromPlace && (!idPlace || *idPlace)) pauseMs_ = kLogonWaitMs;
      return std::string(kLogonBusy);
    }
    pauseMs_ = static_cast<int>(turnMs);
    // Locked out by the guesses checked before this one's turn.
    if (sessions().LockedOut(idKey, now())) {
      pel3dll::LogMessage("Portal: log-on refused while locked out from " + request().remoteAddr);
      return std::string(kLogonLocked);
    }
  }
  // The stored id must equal the typed one (trimmed, letter case ignored);
  // SeekUserId never takes an id that merely begins with it.
  bool found = contacts->SeekUserId(userId);
  bool verified = found ? contacts->VerifyPortalPassword(password) != Verdict::kRefused
                        : (VerifyPassword(DummyHash(), password), false);
  if (!verified) {
    const int failures = sessions().CountFailure(idKey, now());
    if (failures == SessionStore::kNotCounted) {
      // Beside a read that failed nothing is counted, and nothing is told of
      // the password: the page is not shown (Frame).
      pel3dll::LogMessage("Portal: log-on not checked beside a failed read, from " + request().remoteAddr);
      return "Logon Unavailable - Please Try Again Later";
    }
    const int fromAddress = sessions().CountFailure(addressKey, now());
    pel3dll::LogMessage("Portal: failed log-on " + std::to_string(failures) + " from " + request().remoteAddr);
    if (fromPlace) {
      const int slowed = std::min(std::max(failures, fromAddress), kLogonAttempts);
      pauseMs_ = static_cast<int>(turnMs) + portal_.logonDelayMs * slowed;
      fromPlace->setBusyUntilMs(nowMs + pauseMs_);
      idPlace->setBusyUntilMs(nowMs + pauseMs_);
    }
    fromPlace.reset();
    idPlace.reset();
    sessions().SweepLogons(now());
    return std::string(failures >= kLogonAttempts ? kLogonLocked : kLogonRefused);
  }
  idPlace.reset();  // a log-on let in holds no place
  fromPlace.reset();
  // A contact whose client is no longer on file (deleted at the desk) has
  // no account to log on to.
  const double clientRef = contacts->fieldGet("CLIENTREF").number();
  if (clientRef == 0 || !OnFile(*clients, "CLIENTREF", clientRef)) {
    if (xbase::CommandReadFailure()) return "Logon Unavailable - Please Try Again Later";
    pel3dll::LogMessage("Portal: log-on refused, the contact's client " + runtime::AllTrim(runtime::Str(clientRef)) +
                        " is not on file, from " + request().remoteAddr);
    return std::string(kLogonRefused);
  }
  sessions().ClearFailures(idKey);
  // Taken after the check, which may have stored the hash anew.
  logonStamp_ = LogonStamp(contacts->fieldGet("USERID").text(), contacts->fieldGet("PASSWORD").text());
  NCLIENTREF = clientRef;
  NCONTACTREF = contacts->fieldGet("CONTACTREF").number();
  NINTERNET = static_cast<int64_t>(contacts->fieldGet("INTERNET").number());
  CCONTACTNAME = runtime::AllTrim(CONTACTDISPLAYNAME(*contacts));
  CCLIENTSUFFIX = " of " + runtime::AllTrim(clients->fieldGet("SEARCHNAME").text());
  HISTORY history;
  if (history.isOpen()) {
    pel3dll::WebRecordEdit edit(history, pel3dll::EditMode::kAppend, false);
    if (edit) {
      HistoryLine line;
      line.system = true;
      edit.wrote(
          history.SAVEDATA(clients, nullptr, std::string(historyText) + CCONTACTNAME + " " + TimeOfDay(now()), line));
      (void)edit.commit();
    }
  } else {
    pel3dll::LogMessage("Client History Not Written - " + history.status().message());
  }
  return {};
}

void PELHTTPGLASS::HoldAnswer(PortalReply& reply, const std::string& frontSettings) const {
  if (pauseMs_ <= 0) return;
  // The front holds the answer back (front.cfg) when the request came
  // through it: it carries the front's secret in X-Portal-Front. Any copy
  // of that header a client sent, under any spelling the server takes for
  // it, is only ever another entry of the same name, never the secret; so
  // every entry of that name is looked at, not only the first.
  std::string why;
  const std::string secret = ReadFrontSecret(frontSettings, &why);
  bool fromFront = false;
  constexpr std::string_view kEntry = "HTTP_X_PORTAL_FRONT=";
  for (char** entry = environ; !secret.empty() && entry != nullptr && *entry != nullptr && !fromFront; ++entry) {
    const std::string_view text(*entry);
    if (text.compare(0, kEntry.size(), kEntry) != 0) continue;
    const std::string_view value = text.substr(kEntry.size());
    fromFront = value.size() == secret.size() && sodium_memcmp(value.data(), secret.data(), secret.size()) == 0;
  }
  if (fromFront) {
    reply.headers += "X-Portal-Pause: " + std::to_string(pauseMs_) + "\r\n";
    return;
  }
  // Without the front's word no server process may skip the pause: it is
  // waited out here.
  if (secret.empty()) pel3dll::LogMessage("Portal: a log-on's pause waited out by the program: " + why);
  std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
}

bool PELHTTPGLASS::LOGONPAGEOWN() {
  const std::string token = oState.GetArrayElement(kLogonTokenElement);
  const std::string held = CookieValue(request().cookies, kLogonCookie);
  return stateSigned_ && token.size() == 32 && held.size() == token.size() &&
         sodium_memcmp(token.data(), held.data(), token.size()) == 0;
}

std::string PELHTTPGLASS::LogonUserId() const {
  constexpr std::string_view kField = "nuserid=";
  const std::string& body = request().body;
  for (size_t at = 0; at < body.size();) {
    const size_t end = std::min(body.find('&', at), body.size());
    if (body.compare(at, kField.size(), kField) == 0)
      return net::UrlDecode(std::string_view(body).substr(at + kField.size(), end - at - kField.size()));
    at = end + 1;
  }
  return {};
}

bool PELHTTPGLASS::CLIENTLOGON() {
  const std::string failure = LOGONCHECK(LogonUserId(), Param("npassword"), "Web Logon - ");
  if (!failure.empty()) {
    OPENLOGONPAGE(failure);
    return false;
  }
  // A log-on in a browser that holds a session ends that one first.
  if (session_) (void)sessions().Revoke(session_->id);
  sessions().Sweep(now(), portal_.sessionSeconds);
  std::optional<LogonSession> session = sessions().Open(NCONTACTREF, NCLIENTREF, logonStamp_, now());
  if (!session) {
    pel3dll::LogMessage("Portal: the session of contact " + runtime::AllTrim(runtime::Str(NCONTACTREF)) +
                        " cannot be stored in the data folder");
    OPENLOGONPAGE("Logon Unavailable - Please Try Again Later");
    return false;
  }
  session_ = session;
  setCookie_ = "Set-Cookie: " + std::string(kSessionCookie) + "=" + session->id +
               "; Path=/; Secure; HttpOnly; SameSite=Strict\r\n";
  SENDWELCOMEPAGE();
  return true;
}

bool PELHTTPGLASS::WEBCLIENTLOGON() {
  const std::string failure = LOGONCHECK(LogonUserId(), Param("npassword"), "Web Auto Logon - ");
  if (!failure.empty()) {
    WEBERRORRETURN(failure);
    return false;
  }
  WEBRETURN();
  return true;
}

LookUp PELHTTPGLASS::SEEKCONTACT() {
  CONTACT* contacts = Contacts();
  if (contacts == nullptr || !OnFile(*contacts, "CONTACTREF", NCONTACTREF)) return NothingFound();
  // A contact moved to another client since the log-on is not the session's.
  if (contacts->fieldGet("CLIENTREF").number() != NCLIENTREF) return NothingFound();
  // Nor is one whose client has been deleted since.
  CLIENT* clients = Clients();
  if (clients == nullptr || !OnFile(*clients, "CLIENTREF", NCLIENTREF)) return NothingFound();
  CCONTACTNAME = CONTACTDISPLAYNAME(*contacts);
  CCLIENTSUFFIX = " of " + runtime::AllTrim(clients->fieldGet("SEARCHNAME").text());
  NINTERNET = static_cast<int64_t>(contacts->fieldGet("INTERNET").number());
  return LookUp::kFound;
}

bool PELHTTPGLASS::LOGONSTANDS() {
  // The table as SEEKCONTACT left it, standing on the contact.
  CONTACT* contacts = contacts_.get();
  if (!session_ || contacts == nullptr || !contacts->isOpen() || contacts->eof()) return false;
  const std::string now = LogonStamp(contacts->fieldGet("USERID").text(), contacts->fieldGet("PASSWORD").text());
  return now.size() == session_->stamp.size() && sodium_memcmp(now.data(), session_->stamp.data(), now.size()) == 0;
}

}  // namespace didodevo::web
