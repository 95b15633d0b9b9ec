/*
 * Opens the contract table for look-ups by number and for grids that show client details beside
 * each contract. The grid texts all go through Client, which seeks the current contract's client
 * afresh on each call, so they follow the grid's row without keeping anything between rows. When
 * no client can be reached they share one fallback text.
 */
#include "didodevo/data/quotes/job.h"

#include "didodevo/data/clients/client.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
constexpr const char* kNoClient = "Client Not Found";
}  // namespace

JOBLOOKUP::JOBLOOKUP(const peldll::OpenArgs& args) : JOB(peldll::DeferOpen{}) {
  Init(args);
  if (isOpen()) (void)setOrder("jobref");
}

JOBBLIST::JOBBLIST(const peldll::OpenArgs& args) : JOB(peldll::DeferOpen{}) {
  Init(args);
  clients_ = std::make_unique<CLIENTLOOKUP>();
}

// Defined here because destroying the unique_ptr needs the full CLIENTLOOKUP type, which the
// header only declares.
JOBBLIST::~JOBBLIST() = default;

CLIENTLOOKUP* JOBBLIST::Client() {
  if (!clients_ || !clients_->isOpen() || !isOpen() || eof()) return nullptr;
  const runtime::Value ref = fieldGet("CLIENTREF");
  // The look-up is shared by the texts of this list, so the returned pointer shows this client
  // only until the next seek.
  if (!ref.isNumber() || !clients_->seek(runtime::Value(ref.number())) || clients_->eof()) return nullptr;
  return clients_.get();
}

std::string JOBBLIST::SHOWCLIENTNAME() {
  CLIENTLOOKUP* c = Client();
  return c ? c->fieldGet("SEARCHNAME").text() : kNoClient;
}

std::string ContractClientAddress(const std::string& street1, const std::string& street2, const std::string& suburb) {
  std::string text = runtime::AllTrim(street1);
  // "Unit 2", "5 Mill Rd" and "Hilltop" give "Unit 2 5 Mill Rd, Hilltop". With the first part
  // empty the result is "5 Mill Rd, Hilltop".
  text = text.empty() ? runtime::AllTrim(street2) : text + " " + runtime::AllTrim(street2);
  return text.empty() ? runtime::AllTrim(suburb) : text + ", " + runtime::AllTrim(suburb);
}

std::string JOBBLIST::SHOWCLIENTADDRESS() {
  CLIENTLOOKUP* c = Client();
  if (!c) return kNoClient;
  return ContractClientAddress(c->fieldGet("STREET1").text(), c->fieldGet("STREET2").text(),
                               c->fieldGet("SUBURB").text());
}

std::string JOBBLIST::SHOWCLIENTPHONE() {
  CLIENTLOOKUP* c = Client();
  return c ? runtime::AllTrim(c->fieldGet("TELEPHONE1").text()) : kNoClient;
}

std::string JOBBLIST::SHOWCLIENTACCSTATUS() {
  CLIENTLOOKUP* c = Client();
  return c ? CLIENTCREDITSTATUS(*c) : kNoClient;
}

void JOBBLIST::CLOSE() {
  // Once the look-up is gone Client returns null, so a text asked for after CLOSE gives the
  // fallback.
  clients_.reset();
  close();
}

bool JOBBLIST::clientsOpen() const { return clients_ && clients_->isOpen(); }

}  // namespace didodevo
