#include "didodevo/business/portal_email.h"

#include <functional>
#include <memory>

#include "didodevo/business/client_history.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/webemail.h"
#include "didodevo/data/column_number.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "helpers/pel3dll/web_record.h"
#include "peldll/tables/table_make.h"
#include "platform/net/mail_message.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo {

namespace {

using runtime::Value;

// The pending addresses' table, made from its description in a folder set
// up before it existed.
std::unique_ptr<WEBEMAIL> OpenPending() {
  auto t = std::make_unique<WEBEMAIL>();
  if (!t->isOpen()) {
    t.reset();
    const xbase::TableSpec spec = WEBEMAIL::Description().Spec();
    const std::string path = pel3dll::CreateFilePath(pel3dll::SetDataPath(), spec.file);
    if (!peldll::MakeTableWhole(path, spec, peldll::TableMaking::kData).ok()) return nullptr;
    t = std::make_unique<WEBEMAIL>();
  }
  if (!t->isOpen() || !t->setOrder("CLIENTREF")) return nullptr;
  return t;
}

bool Find(WEBEMAIL& t, double clientRef) {
  for (bool more = t.seek(Value(clientRef)); more && !t.eof() && Num(t, "CLIENTREF") == clientRef; more = t.skip(1))
    if (!t.deleted()) return true;
  return false;
}

bool FindClient(CLIENTPARENT& c, double clientRef) {
  return c.setOrder("CLREF") && c.seek(Value(clientRef)) && !c.eof() && Num(c, "CLIENTREF") == clientRef;
}

EmailChange Fail(std::string why) { return {false, std::move(why)}; }

}  // namespace

EmailChange RequestEmailChange(double clientRef, const std::string& address, const std::string& contact) {
  const std::string typed = runtime::AllTrim(address);
  if (typed.size() > 50) return Fail("Email Address Too Long - At Most 50 Characters");
  if (!net::MailAddressSafe(typed)) return Fail(net::kMailAddressNotValid);
  CLIENTPARENT client;
  if (!FindClient(client, clientRef)) return Fail("Client Not Found");
  auto pending = OpenPending();
  if (!pending) return Fail("Email Address Not Kept - Please Try Again");
  pel3dll::WebScopedChange change;
  uint32_t row = Find(*pending, clientRef) ? change.lock(*pending) : change.append(*pending);
  const bool ok = row != 0 && change.put(*pending, row, "CLIENTREF", Value(clientRef)) &&
                  change.put(*pending, row, "EMAIL", Value(typed)) &&
                  change.put(*pending, row, "REQDATE", Value(runtime::Date::Today())) &&
                  change.put(*pending, row, "CONTACT", Value(runtime::Left(contact, 40)));
  // The request and its history line: both kept or neither.
  HistoryEntry line;
  line.clientRef = clientRef;
  line.text = "Portal - Email Change Requested : " + typed + " - by " + runtime::AllTrim(contact);
  line.logical = true;
  if (!ok || !HISTORYSAVEARRAY(line, change) || !change.commit())
    return Fail("Email Address Not Kept - Please Try Again");
  return {true, {}};
}

std::optional<std::string> PendingEmail(double clientRef) {
  auto pending = OpenPending();
  if (!pending || !Find(*pending, clientRef)) return std::nullopt;
  return runtime::AllTrim(pending->fieldGet("EMAIL").text());
}

namespace {

// The pending row of clientRef (and, when given, for address) deleted in
// change with the history line that says what was decided; held runs first
// on the address as the row holds it under its lock.
EmailChange Close(double clientRef, bool accepted, const std::string* address, pel3dll::ScopedChange& change,
                  const std::function<EmailChange(const std::string&)>& held = {}) {
  const std::shared_ptr<WEBEMAIL> pending = OpenPending();
  if (!pending || !Find(*pending, clientRef)) return Fail("No Email Change Waiting");
  change.keep(pending);  // its owner commits the row
  const uint32_t row = change.lock(*pending);
  if (row == 0) return Fail("Record In Use - Please Try Again");
  // Decided on the row as held: answered or asked again meanwhile.
  const std::string asked = runtime::AllTrim(pending->fieldGet("EMAIL").text());
  if (pending->deleted() || Num(*pending, "CLIENTREF") != clientRef ||
      (address != nullptr && runtime::Upper(asked) != runtime::Upper(runtime::AllTrim(*address))))
    return Fail("No Email Change Waiting");
  if (held) {
    EmailChange done = held(asked);
    if (!done.ok) return done;
  }
  HistoryEntry line;
  line.clientRef = clientRef;
  line.text = (accepted ? "Portal Email Change Confirmed : " : "Portal Email Change Refused : ") + asked;
  line.logical = true;
  if (!change.deleteRecord(*pending, row) || !HISTORYSAVEARRAY(line, change))
    return Fail("Record In Use - Please Try Again");
  return {true, {}};
}

}  // namespace

EmailChange CloseEmailChange(double clientRef, bool accepted) {
  pel3dll::WebScopedChange change;
  const EmailChange done = Close(clientRef, accepted, nullptr, change);
  if (!done.ok) return done;
  if (!change.commit()) return Fail("Record In Use - Please Try Again");
  return done;
}

EmailChange ConfirmEmailChange(double clientRef, bool accepted) {
  CLIENTPARENT client;
  pel3dll::WebScopedChange change;
  // The address put on file is the one waiting as its row is held, never
  // one read before a request made meanwhile.
  const auto put = [&](const std::string& asked) -> EmailChange {
    if (!FindClient(client, clientRef)) return Fail("Client Not Found");
    if (!accepted) return {true, {}};
    // One kept before addresses were checked is never put on file.
    if (!net::MailAddressSafe(asked)) return Fail(net::kMailAddressNotValid);
    const uint32_t rec = change.lock(client, pel3dll::Rank::kBalance);
    if (rec == 0) return Fail("Record In Use - Please Try Again");
    if (!change.put(client, rec, "EMAIL", Value(asked))) return Fail("Email Address Not Written");
    return {true, {}};
  };
  const EmailChange done = Close(clientRef, accepted, nullptr, change, put);
  if (!done.ok) return done;
  if (!change.commit()) return Fail("Record In Use - Please Try Again");
  return done;
}

EmailChange CloseSavedEmailChange(double clientRef, const std::string& address, pel3dll::ScopedChange& within) {
  return Close(clientRef, true, &address, within);
}

}  // namespace didodevo
