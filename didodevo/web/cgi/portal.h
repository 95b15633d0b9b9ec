#pragma once
// PELHTTPGLASS: the web portal's request handler, one object per request.
//
// The CGI program builds one from the request and calls the entry its
// program name asks for (portal_program.cpp): DESPATCH for the client
// portal ("Brandlow.exe"), DESPATCHGLAZIER for trading partners
// ("Tremwick.exe"), DESPATCHINTERNAL for other installations
// ("CorvanCGI.exe"). Each returns the whole reply; nothing is written while
// the request is handled, and no failure leaves the object as an exception:
// a failure is a page (or a plain reply) and one log line.
//
// The client portal's actions are rows of the action table
// (portal_actions.h): DESPATCH checks the session and the contact's rights
// for the row, sets the row's menu masks, runs its handler and frames what
// the handler added to ATABLES into the page "base.html".
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/settings/glass.h"
#include "platform/runtime/date.h"
#include "didodevo/web/cgi/portal_session.h"
#include "didodevo/web/cgi/portal_settings.h"
#include "didodevo/web/look_up.h"
#include "helpers/pelweb/pel_http.h"

namespace didodevo::web {

// The caps on a portal request: its body, the number of form fields and
// each field's name and value.
inline constexpr std::size_t kMaxPortalBody = 1u << 20;
net::FormLimits PortalFormLimits();

// One reply: the HTTP status, the content type and the body, and any
// further header lines (each ended by CR LF).
struct PortalReply {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  std::string headers;
  // "Status: ..." and the headers, a blank line, the body.
  std::string CgiText() const;
};
PortalReply PlainReply(int status, std::string body);
// A page or an answer whose reads failed is not given: the portal answers
// this status with this text: a page in the portal's frame with the table
// named, a partner's or another installation's answer as the text alone
// (the log names the table).
inline constexpr int kPageNotShownStatus = 503;
inline constexpr const char* kPageNotShown = "This Page Cannot Be Shown Now - Please Try Again Later";

class PELHTTPGLASS : public pelweb::PelHTTP {
 public:
  PELHTTPGLASS(net::CgiRequest request, pelweb::WebSettings settings, PortalSettings portal);
  ~PELHTTPGLASS() override;

  // The client portal (and the partner and supplier requests it passes on).
  PortalReply DESPATCH();
  // Trading-partner requests: the reply text; empty when there is none.
  std::string DESPATCHGLAZIER();
  // Requests of other installations.
  PortalReply DESPATCHINTERNAL();

  // --- what a handler reads
  // The first value of the form field of that name, letter case ignored.
  std::string Param(std::string_view name) const;
  // Whether the action's field (an image button's "name.x" too) is present.
  bool Present(std::string_view name) const { return CheckParameter({std::string(name)}) != 0; }
  // Whether the logged-on contact has every bit of right (0: no right needed).
  bool HasRight(int64_t right) const { return right == 0 || (NINTERNET & right) == right; }
  // Shows the error page with message (title "Warning") and logs line.
  void Fail(std::string_view message, std::string_view logLine);

  // The tables, opened on first use in the data folder; each handler sets
  // the order it needs. Null (and logged) when the file cannot be opened.
  GLASS* Glass();
  CLIENTLOOKUP* Clients();  // order "CLREF"
  // Clients() standing on the session's client; null (logged) when it is
  // not found.
  CLIENTLOOKUP* SessionClient();
  CONTACT* Contacts();  // order "CCONTREF"

  // --- the session (who is logged on comes from the server-side session)
  double NCLIENTREF = 0;
  double NCONTACTREF = 0;
  int64_t NINTERNET = 0;
  std::string CCONTACTNAME;
  std::string CCLIENTSUFFIX;
  // --- the page's own values, carried in the signed "pelstuff"
  double NINVOICE = 0;
  double NQUOTEPOS = 0;
  double NPAYMENTPOS = 0;
  double NITEMREF = 0;
  double NORDER = 0;
  uint32_t NPAGELINES = 0;

  // --- the page being built
  std::vector<std::string> ALINES;
  uint32_t topMask = 0;      // top menu entries hidden
  uint32_t bottomMask = 0;   // action buttons shown
  uint32_t lastMask = 0;     // last row's buttons shown
  std::string orderMessage;  // "{ordermessage}" of base.html

  // --- the order form (portal_order_form.cpp): the order header values
  std::string CDELIVERYSTREET1, CDELIVERYSTREET2, CDELIVERYSUBURB, CDELIVERYSTATE, CDELIVERYPOSTCODE;
  std::string CCUSTORDNO, CREFER;
  runtime::Date DINVDATE, DTOBEDEL, DESTDEL, DDELDATE, DPRINTEDI, DPRINTEDC;
  double NDELIVCHG = 0, NCOST = 0, NSTAX = 0, NPAID = 0, NBAL = 0;
  // The order record the table stands on into the header values.
  void GETFROMFILEINVOICE(xbase::DataServer& order);
  // The heading, the "Email Invoice" button (not edit: only for an
  // invoiced order), and the address table (input cells when edit).
  void SENDORDERADDRESSPAGE(std::string_view heading, bool edit, int n = 1);
  void SENDORDERDATEPAGE();
  // GETFROMFILEINVOICE, SENDORDERADDRESSPAGE, SENDORDERDATEPAGE.
  void SENDORDERHEADERPAGE(xbase::DataServer& order, std::string_view heading, bool edit);
  // The item table's heading line, put in ALINES first.
  void ITEMADDLINEHEADING();
  // The item table of order NORDER, its heading and its rows (payment
  // lines left out; none when NORDER is 0); the rows' count.
  int SENDORDERITEMSPAGE(double width);
  // The same table; nothing calls it.
  int SENDQUOTEITEMSPAGE(double width) { return SENDORDERITEMSPAGE(width); }
  // The order NORDER read-only when it is the session client's, else
  // "Invoice Not Found".
  void SENDINVOICEFORM(std::string_view title, bool email);
  // Marks order NORDER for the invoice e-mail; false when it is not found,
  // not the session client's (NCLIENTREF not 0), not invoiced, or locked.
  bool INVOICEEMAILREQUEST();
  // A trading partner's invoice request: the order in "G001" marked when it
  // is the partner's client's (NCLIENTREF) and invoiced.
  bool GGGINVOICEREQUEST();

  // --- account pages (portal_account.cpp, portal_payments.cpp, ...)
  void SENDCLIENTACCOUNTPAGE();
  void SENDPAYMENTPAGE(int direction);
  void SENDPAYMENTFORM();
  void SENDSTATEMENTPAGE(runtime::Date statementDate);
  // The same page with the "statementgo" and "statementprint" buttons,
  // which no action answers.
  void SENDSTATEMENT(runtime::Date statementDate);
  // Marks the session client for a statement e-mail as at the date; false
  // when its record cannot be locked.
  bool STATEMENTEMAILREQUEST(runtime::Date statementDate);
  // A trading partner's statement request, dated by "G045".
  bool GGGSTATEMENTREQUEST();
  void SENDQUOTEPAGE(int direction);
  void FINDORDERPAGE(bool byOrderNumber);
  // The partner's order status reply for the order in "G001".
  std::string GGGORDERSTATUS();

  // --- session and log-on (portal_logon.cpp)
  // The log-on page, with a fresh token of its own (kLogonCookie).
  void OPENLOGONPAGE(std::string_view message = {});
  // Whether the log-on posted comes from this portal's own log-on page in
  // this browser: its signed page and the browser's cookie hold one token.
  bool LOGONPAGEOWN();
  bool CLIENTLOGON();
  // A log-on's user id, read only as the front reads a log-on to send a
  // refused address's apart (front.cfg): the urlencoded body's field named
  // "nuserid" byte for byte. Any other spelling, an encoded name or the
  // URL's gives none, so no log-on the front let by is checked.
  std::string LogonUserId() const;
  // The log-on check every log-on shares: the user id and password against
  // the contacts, with the lock-out after repeated failures, a history line
  // historyText + the contact's name + the time on success, and the
  // session values (NCLIENTREF, NCONTACTREF, NINTERNET, CCONTACTNAME,
  // CCLIENTSUFFIX) set. Empty on success, else the failure text to show.
  // Opens no session.
  std::string LOGONCHECK(std::string_view userId, std::string_view password, std::string_view historyText);
  // The same log-on for a caller that builds no page (no session opened):
  // WEBRETURN on success, WEBERRORRETURN with the text on failure.
  bool WEBCLIENTLOGON();
  // Holds the reply back through the pause the log-on check set (none
  // when it set none): the front holds it (X-Portal-Pause) when the request
  // carries the front's secret of frontSettings (ReadFrontSecret), else
  // this process waits it out.
  void HoldAnswer(PortalReply& reply, const std::string& frontSettings) const;
  virtual void WEBRETURN() {}
  virtual void WEBERRORRETURN(std::string_view) {}
  // The session's contact (NCONTACTREF, of the client NCLIENTREF) into
  // the session values; kNotFound also when the contact has moved to
  // another client or its client is no longer on file (deleted); kUnread
  // when it was not found beside a read that failed (nothing may be decided
  // from it: the session stands). Found, the contact table stands on it.
  LookUp SEEKCONTACT();
  // Whether the contact the table stands on still has the log-on the
  // session was made under: its user id and password as stored then
  // (LogonStamp). A password changed or cleared, or a user id changed or
  // cleared, at the desk since then ends the session at its next page.
  bool LOGONSTANDS();
  // Ends the session of this request (log-off), the browser's cookie with
  // it; false, the session kept, while a read of the request stands failed
  // (the store's door), unless asked: Log Off ends it all the same.
  bool EndSession(bool asked = false);

  // --- the page frame (portal_frame.cpp)
  std::string SENDTOPMENU(uint32_t hide) const;
  std::string SENDBOTTOMMENU(uint32_t show) const;
  void SENDERRORPAGE(std::string_view message, std::string_view title);
  // The refusal of an action the contact has no right to, logged.
  void ACCESSDENIED(std::string_view parameter);
  void SENDMESSAGEPAGE(std::string_view message);
  void SENDWELCOMEPAGE();
  std::string SHOWREQUEST() const { return rawData(); }
  // ALINES as one table added to ATABLES; ALINES is then empty.
  void AddTable(double padding, double spacing, double border, double width = 750);

  const PortalSettings& portalSettings() const { return portal_; }
  SessionStore& sessions() { return *sessions_; }
  // The clock of this request (tests of expiry set it): a page's stamp, its
  // expiry, the sessions and the orders' dates are read from it.
  std::time_t now() const { return now_; }
  void setNow(std::time_t now) { now_ = now; }
  // The local date of now().
  runtime::Date today() const;

 private:
  void GETPAGEVARIABLES();
  void SETPAGEVARIABLES();
  // Opens the data folder from "glass.ini"; false (logged) when it fails.
  bool OpenData();
  bool SessionFromRequest();
  PortalReply Frame();
  void StatementTables(runtime::Date statementDate, bool printForm);

  PortalSettings portal_;
  std::unique_ptr<SessionStore> sessions_;
  std::optional<LogonSession> session_;
  std::string setCookie_;
  std::time_t now_;
  std::unique_ptr<GLASS> glass_;
  std::unique_ptr<CLIENTLOOKUP> clients_;
  std::unique_ptr<CONTACT> contacts_;
  bool stateSigned_ = false;
  // How long the answer waits: a log-on's turn and a refused one's pause.
  int pauseMs_ = 0;
  // The stamp of the log-on LOGONCHECK let in, for the session it opens.
  std::string logonStamp_;
  // Why the request's cookie named no live session.
  SessionGone sessionGone_ = SessionGone::kNone;
};

// The list pages of the order table: kind 0 open orders, 1 invoices, 2
// ready for delivery; direction 0 from NINVOICE (the top when 0), -1 the
// page before, 1 the page after. Sets NINVOICE and NORDER.
void SENDORDERLISTPAGE(PELHTTPGLASS& portal, int direction, int kind, int rows);

// The message as a web client is told it: a path of the server in it,
// quoted or not, is told by its file's name alone.
std::string WithoutServerPaths(std::string_view message);

// The display name of the contact the table stands on: the trimmed first
// name and one blank when there is one, then the trimmed search name.
std::string CONTACTDISPLAYNAME(CONTACT& contact);

}  // namespace didodevo::web
