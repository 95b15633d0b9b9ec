/*
 * Answers one portal request: DESPATCH takes it through a fixed series of checks, lets one action
 * fill the page, and Frame assembles the result. Markup lines collect in ALINES, AddTable turns
 * them into an entry of ATABLES, and Frame lays those entries out with menus chosen by three
 * masks. The contact and client come from the stored session, while the signed page state carries
 * the other references from one post to the next. The session, the tables and the clock reading
 * are members shared by all the steps, so the data folder must be opened first and the session
 * read before any action runs.
 */
#include "didodevo/web/cgi/portal.h"

#include <sodium.h>

#include <filesystem>

#include "didodevo/web/cgi/portal_actions.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/paths_file.h"
#include "helpers/pelweb/html_escape.h"
#include "helpers/pelweb/html_page.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {
// The lowest twelve bits set (2^12 - 1). DESPATCH uses it as the top menu's mask with the log-on
// page, together with kLogOnButton as the last mask.
constexpr uint32_t kAllHidden = 4095;
constexpr uint32_t kLogOnButton = 1;
constexpr std::string_view kTimedOutText = "Session Timed Out - Please Log On Again";
constexpr std::string_view kLogonChangedText = "Session Ended - Your Log On Has Changed - Please Log On Again";

// A status without a case here is sent with the text of 500 beside its own number, so a new status
// needs its own case.
const char* StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 413:
      return "Content Too Large";
    default:
      return "Internal Server Error";
  }
}

// Date and seconds since midnight of a clock time, local time.
void LocalParts(std::time_t t, runtime::Date& date, int& seconds) {
  std::tm tm{};
  localtime_r(&t, &tm);
  date = runtime::Date::FromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  seconds = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

// Trims the padding of the fixed-width number, so references go into the page state and the log as
// bare digits.
std::string Digits(double n) { return runtime::AllTrim(runtime::Str(n, 12, 0)); }

// The page's own style blocks by their hashes: the pages load nothing from
// elsewhere and run no script, so nothing else is allowed.
std::string ContentPolicy(const std::string& body) {
  std::string styles;
  if (sodium_init() >= 0) {
    // Only the literal "<style>" is matched, so a block whose tag carries attributes gets no hash.
    // The 7 added below is the length of that tag, which is not part of the hashed text.
    for (size_t at = body.find("<style>"); at != std::string::npos; at = body.find("<style>", at)) {
      at += 7;
      const size_t end = body.find("</style>", at);
      // A block that is never closed ends the search; the hashes found before it still count.
      if (end == std::string::npos) break;
      unsigned char hash[crypto_hash_sha256_BYTES];
      crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(body.data() + at), end - at);
      char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
      sodium_bin2base64(text, sizeof text, hash, sizeof hash, sodium_base64_VARIANT_ORIGINAL);
      styles += std::string(" 'sha256-") + text + "'";
      at = end;
    }
  }
  return "Content-Security-Policy: default-src 'none'; style-src" + (styles.empty() ? std::string(" 'none'") : styles) +
         "; img-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'\r\n";
}
}  // namespace

// The constructor hands these to the PelHTTP base, so they hold for each portal request.
net::FormLimits PortalFormLimits() {
  net::FormLimits l;
  l.maxParameters = 400;
  l.maxName = 64;
  l.maxValue = 4000;
  return l;
}

std::string PortalReply::CgiText() const {
  std::string out = "Status: " + std::to_string(status) + " " + StatusText(status) + "\r\n";
  out += "Content-Type: " + contentType + "\r\n";
  // Pages are never cached, framed or sniffed as another type.
  out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nX-Frame-Options: DENY\r\n";
  out += "Referrer-Policy: no-referrer\r\n";
  out += ContentPolicy(body);
  // The portal is served over TLS only: a browser keeps to it for a year.
  out += "Strict-Transport-Security: max-age=31536000\r\n";
  // Extra headers go in as they are: each must end in its own CRLF, and an empty line among them
  // would end the header block early.
  out += headers;
  out += "\r\n";
  out += body;
  return out;
}

PortalReply PlainReply(int status, std::string body) {
  PortalReply r;
  r.status = status;
  r.contentType = "text/plain; charset=utf-8";
  r.body = std::move(body);
  return r;
}

// The clock is read once, so the session look-up, the page expiry check and the new page's time
// stamp all work from the same moment.
PELHTTPGLASS::PELHTTPGLASS(net::CgiRequest request, pelweb::WebSettings settings, PortalSettings portal)
    : pelweb::PelHTTP(std::move(request), std::move(settings), PortalFormLimits()),
      portal_(portal),
      now_(std::time(nullptr)) {}

PELHTTPGLASS::~PELHTTPGLASS() = default;

runtime::Date PELHTTPGLASS::today() const {
  runtime::Date date;
  int seconds = 0;
  LocalParts(now_, date, seconds);
  return date;
}

// Names match without regard to case and the first match wins. A missing parameter and one posted
// empty both return empty text, so callers cannot tell them apart.
std::string PELHTTPGLASS::Param(std::string_view name) const {
  const std::string wanted = runtime::Upper(name);
  for (const Parameter& p : aParams) {
    if (runtime::Upper(p.first) == wanted) return p.second;
  }
  return {};
}

// The visitor sees only message; logLine goes to the log, so details meant for the office belong
// there.
void PELHTTPGLASS::Fail(std::string_view message, std::string_view logLine) {
  pel3dll::LogMessage(std::string(logLine));
  SENDERRORPAGE(message, "Warning");
}

// sessions_ doubles as the mark that the data is open. Later calls return at once, and a failed
// call leaves it null so that the next one tries again.
bool PELHTTPGLASS::OpenData() {
  if (sessions_) return true;
  // The paths file beside the program names the data folder.
  if (!pel3dll::WebPaths("glass.ini")) return false;
  std::string data = pel3dll::SetDataPath();
  if (runtime::AllTrim(data).empty()) return false;
  sessions_ = std::make_unique<SessionStore>(data);
  return true;
}

// The object is kept even when the table did not open, so the failure is logged once and not
// retried by this object. Callers borrow the pointer and must expect null.
GLASS* PELHTTPGLASS::Glass() {
  if (!glass_) {
    glass_ = std::make_unique<GLASS>();
    if (!glass_->isOpen()) pel3dll::LogMessage("Portal: GLASS not opened - " + glass_->status().message());
  }
  return glass_->isOpen() ? glass_.get() : nullptr;
}

// Returns the shared CLIENTLOOKUP already standing on the session's client. Another seek through
// Clients() moves that same object, so read the fields needed before looking up someone else.
CLIENTLOOKUP* PELHTTPGLASS::SessionClient() {
  CLIENTLOOKUP* clients = Clients();
  if (clients == nullptr || NCLIENTREF == 0 || !clients->seek(runtime::Value(NCLIENTREF))) {
    pel3dll::LogMessage("Portal: client " + Digits(NCLIENTREF) + " not found");
    return nullptr;
  }
  return clients;
}

// The index order is set on each call, not just at opening, because the object is shared and an
// earlier user may have left it in another order.
CLIENTLOOKUP* PELHTTPGLASS::Clients() {
  if (!clients_) {
    clients_ = std::make_unique<CLIENTLOOKUP>();
    if (!clients_->isOpen()) pel3dll::LogMessage("Portal: CLIENT not opened - " + clients_->status().message());
  }
  if (!clients_->isOpen()) return nullptr;
  (void)clients_->setOrder("CLREF");
  return clients_.get();
}

// Works as Clients() does: one shared object, one log line if it fails to open, and the order set
// again for each caller.
CONTACT* PELHTTPGLASS::Contacts() {
  if (!contacts_) {
    contacts_ = std::make_unique<CONTACT>();
    if (!contacts_->isOpen()) pel3dll::LogMessage("Portal: CONTACT not opened - " + contacts_->status().message());
  }
  if (!contacts_->isOpen()) return nullptr;
  (void)contacts_->setOrder("CCONTREF");
  return contacts_.get();
}

// Reads back the elements SETPAGEVARIABLES wrote, so the element numbers in the two must agree.
// The contact and client are deliberately not taken from here: SessionFromRequest sets them from
// the stored session.
void PELHTTPGLASS::GETPAGEVARIABLES() {
  stateSigned_ = ReadState();
  NQUOTEPOS = runtime::Val(oState.GetArrayElement(10));
  NINVOICE = runtime::Val(oState.GetArrayElement(14));
  NORDER = runtime::Val(oState.GetArrayElement(15));
  NPAYMENTPOS = runtime::Val(oState.GetArrayElement(9));
  NITEMREF = runtime::Val(oState.GetArrayElement(8));
  // Converting a double outside the range of uint32_t is undefined, so the range is tested first.
  // 25 gives 25, while -3 and 5000000000 give 0.
  double lines = runtime::Val(oState.GetArrayElement(7));
  NPAGELINES = lines > 0 && lines < 4294967296.0 ? static_cast<uint32_t>(lines) : 0;
}

// Frame calls this just before signing the state; a value changed afterwards would not reach the
// next post. Each call gives the value first and the element number second.
void PELHTTPGLASS::SETPAGEVARIABLES() {
  runtime::Date today;
  int seconds = 0;
  LocalParts(now_, today, seconds);
  oState.PutArrayElement("1", 3);
  oState.PutArrayElement(pelweb::WebTimeStamp(today, seconds), 1);
  oState.PutArrayElement(Digits(NCLIENTREF), 4);
  oState.PutArrayElement(Digits(NQUOTEPOS), 10);
  oState.PutArrayElement(Digits(NITEMREF), 8);
  oState.PutArrayElement(Digits(NINVOICE), 14);
  oState.PutArrayElement(Digits(NPAYMENTPOS), 9);
  // DESPATCH compares this element with the session's contact when the page is posted back.
  oState.PutArrayElement(Digits(NCONTACTREF), 11);
  oState.PutArrayElement(Digits(NORDER), 15);
  oState.PutArrayElement(std::to_string(NPAGELINES), 7);
  // Ties the page to the session that made it. A page made with no session carries an empty mark.
  oState.PutArrayElement(session_ ? SessionMark(session_->id) : std::string(), kSessionElement);
}

// Needs OpenData first. When no session is found the references stay as they were and sessionGone_
// holds the reason, which DESPATCH uses to tell a time-out from no session at all.
bool PELHTTPGLASS::SessionFromRequest() {
  if (!sessions_) return false;
  session_ = sessions_->Find(SessionFromCookie(request().cookies), now_, portal_.sessionSeconds,
                             portal_.sessionLifeSeconds, &sessionGone_);
  if (!session_) return false;
  NCONTACTREF = session_->contactRef;
  NCLIENTREF = session_->clientRef;
  return true;
}

// With asked set the store logs the session off, otherwise it revokes it. If the store fails,
// session_ and the cookie are left alone and false is returned. With no session there is nothing
// to remove, and only the cookie is cleared.
bool PELHTTPGLASS::EndSession(bool asked) {
  if (session_ && sessions_ && !(asked ? sessions_->LogOff(session_->id) : sessions_->Revoke(session_->id)))
    return false;
  session_.reset();
  // The browser forgets the cookie too.
  setCookie_ = std::string("Set-Cookie: ") + std::string(kSessionCookie) +
               "=; Max-Age=0; Path=/; Secure; HttpOnly; SameSite=Strict\r\n";
  return true;
}

// The order of the checks matters: each later one relies on what the earlier ones established, and
// each refusal returns at once, so an action runs only after all of them have passed.
PortalReply PELHTTPGLASS::DESPATCH() {
  PagePut({});
  CCLIENTSUFFIX.clear();
  topMask = bottomMask = lastMask = 0;
  ALINES.clear();
  ATABLES.clear();
  if (!OpenData()) {
    pel3dll::LogMessage("Portal: the data folder of glass.ini cannot be opened");
    return PlainReply(500, "The portal is not available.");
  }
  std::string company;
  // Without the GLASS table the company stays empty and the heading is still made.
  if (GLASS* glass = Glass()) company = runtime::AllTrim(glass->fieldGet("COMPANY").text());
  ALINES.push_back(pelweb::HtmlHeading(runtime::Proper(company + " - Client Portal"), "C", true, 1, "pelheading1"));
  // This makes the heading the first entry of ATABLES. Frame relies on that: it places the front
  // entry above the menus and keeps only that one when a page is refused.
  AddTable(1, 1, 1);

  // A GET shows the log-on page whatever cookie comes with it, because the session is not looked
  // up until further down.
  if (method() == "GET") {
    OPENLOGONPAGE();
    topMask = kAllHidden;
    lastMask = kLogOnButton;
    return Frame();
  }
  if (method() != "POST") {
    SENDERRORPAGE("Request Not Available - Still Under Development", "Warning");
    return Frame();
  }
  // This and the connection test are answered in plain text before the page state or the session
  // is read. An empty stockrequest counts as not posted.
  if (!Param("stockrequest").empty()) {
    PortalRequestHooks& hooks = PortalHooks();
    return PlainReply(200, hooks.stockRequest ? hooks.stockRequest(*this) : "Request Not Available");
  }
  if (!Param("ConnectionTest").empty()) {
    // A fixed answer: the posted text is never echoed.
    return PlainReply(200, "OK");
  }
  GETPAGEVARIABLES();
  // The glazier's answer is plain text and never passes through Frame, so the heading is dropped.
  // The hook runs after the page state is read but before SessionFromRequest.
  if (CheckParameterPrefix("RUV")) {
    ATABLES.clear();
    std::string reply = DESPATCHGLAZIER();
    return PlainReply(200, reply);
  }
  // The result is not tested here because log-on must work without a session; session_ is checked
  // after the log-on and log-off branches. Log-off needs it loaded to know which session to
  // remove.
  SessionFromRequest();

  if (Present("G089")) {
    // A log-on posted by a page of another site (or with no page) would put
    // the browser in a session of the poster's choosing.
    if (!LOGONPAGEOWN()) {
      pel3dll::LogMessage("Portal: a log-on not from the portal's own log-on page, from " + request().remoteAddr);
      OPENLOGONPAGE("Log On Page Expired - Please Log On Again");
      CCONTACTNAME = " ";
      CCLIENTSUFFIX.clear();
      topMask = kAllHidden;
      lastMask = kLogOnButton;
      return Frame();
    }
    // Only a failed log-on sets the masks here; after a successful one they stand as CLIENTLOGON
    // left them.
    if (!CLIENTLOGON()) {
      CCONTACTNAME = " ";
      CCLIENTSUFFIX.clear();
      topMask = kAllHidden;
      lastMask = kLogOnButton;
    }
    return Frame();
  }
  if (Present("G090")) {
    if (!EndSession(true)) pel3dll::LogMessage("Portal: a session logged off cannot be removed");
    OPENLOGONPAGE();
    CCONTACTNAME = " ";
    CCLIENTSUFFIX.clear();
    topMask = kAllHidden;
    lastMask = kLogOnButton;
    return Frame();
  }
  // From here on a session and a contact are certain, which the later uses of session_->id depend
  // on.
  if (!session_ || NCONTACTREF == 0) {
    NCONTACTREF = NCLIENTREF = 0;
    // A session that ran out is told at the log-on page, where the contact
    // can log on again.
    if (sessionGone_ == SessionGone::kTimedOut) {
      (void)EndSession();
      OPENLOGONPAGE(kTimedOutText);
      topMask = kAllHidden;
      lastMask = kLogOnButton;
      return Frame();
    }
    SENDERRORPAGE("Error - No User Reference", "Warning");
    return Frame();
  }
  // Unread and not found are kept apart because only the second ends the session; a table that
  // cannot be read for a moment must not log the contact off.
  switch (SEEKCONTACT()) {
    case LookUp::kFound:
      break;
    case LookUp::kUnread:
      // The contact may well be on file: the session and the page stand,
      // and the page says so (Frame names the table).
      SENDERRORPAGE(kPageNotShown, "Warning");
      return Frame();
    case LookUp::kNotFound:
      pel3dll::LogMessage("Portal: the session of contact " + Digits(NCONTACTREF) + " of client " + Digits(NCLIENTREF) +
                          " ended, the contact or its client no longer on file");
      (void)EndSession();
      // Cleared only after the log line above has used them, and before Frame writes them into the
      // new page's state.
      NCONTACTREF = NCLIENTREF = 0;
      CCONTACTNAME = " ";
      CCLIENTSUFFIX.clear();
      SENDERRORPAGE("Error - User Reference Not Found", "Warning");
      return Frame();
  }
  // A session is the log-on it was made under: once the office has changed
  // or cleared the contact's password (or user id) it ends here, before the
  // page does anything.
  if (!LOGONSTANDS()) {
    pel3dll::LogMessage("Portal: the session of contact " + Digits(NCONTACTREF) +
                        " ended, its log-on changed since it was made");
    (void)EndSession();
    OPENLOGONPAGE(kLogonChangedText);
    CCONTACTNAME = " ";
    CCLIENTSUFFIX.clear();
    topMask = kAllHidden;
    lastMask = kLogOnButton;
    return Frame();
  }
  runtime::Date today;
  int seconds = 0;
  LocalParts(now_, today, seconds);
  if (PageExpiredAt(today, seconds)) {
    (void)EndSession();
    OPENLOGONPAGE(kTimedOutText);
    topMask = kAllHidden;
    lastMask = kLogOnButton;
    return Frame();
  }
  // A page carries the contact it was made for; one made for another
  // contact (another log-on in this browser meanwhile) changes nothing.
  if (runtime::Val(oState.GetArrayElement(11)) != NCONTACTREF) {
    pel3dll::LogMessage("Portal: a page of contact " + oState.GetArrayElement(11) +
                        " posted in the session of contact " + Digits(NCONTACTREF));
    SENDERRORPAGE("Error - Page Belongs To Another User - Please Log On Again", "Warning");
    return Frame();
  }
  // A page is the session's that made it: one kept from a session logged
  // off (or ended by a later log-on) changes nothing in this one.
  if (oState.GetArrayElement(kSessionElement) != SessionMark(session_->id)) {
    pel3dll::LogMessage("Portal: a page of another session posted by contact " + Digits(NCONTACTREF));
    SENDERRORPAGE("Page Expired - Please Select From The Menu Above", "Warning");
    return Frame();
  }
  // The first action in table order whose parameter was posted is the only one run, so order
  // decides when a post carries several.
  for (const PortalAction& action : PortalActions()) {
    if (!Present(action.parameter)) continue;
    // Tested before the masks change and before run, so a refused action has no effect and the
    // menus stay as they were.
    if (!HasRight(action.right)) {
      ACCESSDENIED(action.parameter);
      return Frame();
    }
    // kUnchanged means the action leaves that menu's mask as it stands. The masks are set before
    // run, so the action can still alter them.
    if (action.topMask != kUnchanged) topMask = static_cast<uint32_t>(action.topMask);
    if (action.bottomMask != kUnchanged) bottomMask = static_cast<uint32_t>(action.bottomMask);
    action.run(*this);
    return Frame();
  }
  SENDERRORPAGE("Request Not Available - Still Under Development", "Warning");
  return Frame();
}

void PELHTTPGLASS::ACCESSDENIED(std::string_view parameter) {
  pel3dll::LogMessage("Portal: contact " + Digits(NCONTACTREF) + " refused " + std::string(parameter) +
                      " without the right");
  SENDERRORPAGE("Access Denied - This Option Is Not Available To You", "Warning");
}

// Called last, once the action has filled ATABLES, since it signs the state and builds the menus
// from whatever the members hold by then.
PortalReply PELHTTPGLASS::Frame() {
  PortalReply reply;
  reply.headers = setCookie_;
  // With no tables the reply has no body, but it still carries any cookie header.
  if (ATABLES.empty()) return reply;
  // A page read beside a table that did not open or a tag that failed is
  // short (no activity, a payment left out): it is never shown; the page
  // that says so is, under the same heading and menus.
  if (const std::string refused = pel3dll::OutputRefused(); !refused.empty()) {
    pel3dll::LogMessage("Portal: page not shown - " + refused);
    // Keeps the heading and discards everything the action added, so that the message stands alone
    // beneath it.
    ATABLES.resize(1);
    SENDERRORPAGE(std::string(kPageNotShown) + " - " + refused, "Warning");
    reply.status = kPageNotShownStatus;
  }
  SETPAGEVARIABLES();
  PagePut({});
  ReadNewFile("base.html");
  std::string page = runtime::StrTran(PageGet(), "{ordermessage}", pelweb::HtmlEscape(orderMessage));

  pelweb::PageParts parts;
  parts.label = "User Logged On";
  // The single space DESPATCH stores as the name when nobody is logged on trims to empty here.
  parts.value = runtime::AllTrim(CCONTACTNAME + CCLIENTSUFFIX);
  parts.tables.push_back(ATABLES.front());
  std::string menu = "<div class=\"pelmenu\">" + SENDTOPMENU(topMask) + "</div>";
  std::string actions = SENDBOTTOMMENU(bottomMask);
  // The action block is left out when its menu comes back blank, so no empty box appears.
  if (!runtime::AllTrim(actions).empty()) menu += "\r\n<div class=\"pelactions\">" + actions + "</div>";
  parts.tables.push_back(menu);
  // Starts at 1 because the heading, entry 0, was placed above the menu already.
  for (size_t i = 1; i < ATABLES.size(); ++i) parts.tables.push_back(ATABLES[i]);
  std::string last = SENDBOTTOMMENU(lastMask);
  if (!runtime::AllTrim(last).empty()) parts.tables.push_back("<div class=\"pelactions\">" + last + "</div>");
  // Must come after SETPAGEVARIABLES, or the page would carry the posted values instead of the
  // current ones.
  parts.state = SignedState();
  parts.program = "Brandlow";
  page = runtime::StrTran(page, "{pagebody}", pelweb::HtmlPage(parts, settings()));
  PagePut(page);
  reply.body = page;
  return reply;
}

// Empty text means either that the data could not be opened or that no glazier hook is set.
std::string PELHTTPGLASS::DESPATCHGLAZIER() {
  PortalRequestHooks& hooks = PortalHooks();
  if (!OpenData()) return {};
  return hooks.glazier ? hooks.glazier(*this) : std::string();
}

// A separate way in from DESPATCH: no heading, session or Frame, just the hook's own reply. The
// checks run in order, so closed data gives 500 even for a GET, then a wrong method gives 405 and
// a missing hook 404.
PortalReply PELHTTPGLASS::DESPATCHINTERNAL() {
  PortalRequestHooks& hooks = PortalHooks();
  if (!OpenData()) {
    pel3dll::LogMessage("Portal: the data folder of glass.ini cannot be opened");
    return PlainReply(500, "Not available");
  }
  if (method() != "POST") return PlainReply(405, "Request Not Available");
  if (!hooks.internal) return PlainReply(404, "Request Not Available");
  return hooks.internal(*this);
}

// Takes all the lines gathered so far and empties ALINES, so lines left there without this call
// would end up in the next table.
void PELHTTPGLASS::AddTable(double padding, double spacing, double border, double width) {
  ATABLES.push_back(pelweb::HtmlTable(padding, spacing, border, width, ALINES));
  ALINES.clear();
}

}  // namespace didodevo::web
