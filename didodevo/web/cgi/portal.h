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
#include "didodevo/web/cgi/portal_session.h"
#include "didodevo/web/cgi/portal_settings.h"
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
  CLIENT* Clients();    // order "CLREF"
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

  // --- session and log-on (portal_logon.cpp)
  void OPENLOGONPAGE(std::string_view message = {});
  bool CLIENTLOGON();
  bool SEEKCONTACT();
  // Ends the session of this request (log-off).
  void EndSession();

  // --- the page frame (portal_frame.cpp)
  std::string SENDTOPMENU(uint32_t hide) const;
  std::string SENDBOTTOMMENU(uint32_t show) const;
  void SENDERRORPAGE(std::string_view message, std::string_view title);
  void SENDMESSAGEPAGE(std::string_view message);
  void SENDWELCOMEPAGE();
  std::string SHOWREQUEST() const { return rawData(); }
  // ALINES as one table (padding, spacing, border, width 750) added to
  // ATABLES; ALINES is then empty.
  void AddTable(double padding, double spacing, double border);

  const PortalSettings& portalSettings() const { return portal_; }
  SessionStore& sessions() { return *sessions_; }
  // The clock of this request (tests of expiry set it).
  std::time_t now() const { return now_; }
  void setNow(std::time_t now) { now_ = now; }

 private:
  void GETPAGEVARIABLES();
  void SETPAGEVARIABLES();
  // Opens the data folder from "glass.ini"; false (logged) when it fails.
  bool OpenData();
  bool SessionFromRequest();
  PortalReply Frame();

  PortalSettings portal_;
  std::unique_ptr<SessionStore> sessions_;
  std::optional<PortalSession> session_;
  std::string setCookie_;
  std::time_t now_;
  std::unique_ptr<GLASS> glass_;
  std::unique_ptr<CLIENT> clients_;
  std::unique_ptr<CONTACT> contacts_;
  bool stateSigned_ = false;
};

// The display name of the contact the table stands on: the trimmed first
// name and one blank when there is one, then the trimmed search name.
std::string CONTACTDISPLAYNAME(CONTACT& contact);

}  // namespace didodevo::web
