#pragma once
// CONTACT: the people at the clients, "Contact.dbf" with "CONTACT.CDX"
// (nine tags); opens in "CONAME". A contact with a USERID logs on to the
// client web portal with it and the password whose hash PASSWORD holds;
// INTERNET is the sum of its portal rights bits.
//
// User ids are kept unique: two contacts with one id would leave the
// second unable ever to log on, so the contact window and the portal ask
// USERIDFREE before they store an id.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/settings/password_hash.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS CONTACT, "didodevo/data/clients/contact.def"
#include "peldll/tables/table_columns.h"

// Portal rights of INTERNET: pages and actions allowed ...
inline constexpr int64_t kRightStatements = 1, kRightPayments = 4, kRightPricing = 8, kRightPlaceOrders = 16,
                         kRightAddressUpdates = 32, kRightAccountDetails = 64, kRightGlazingOrders = 256,
                         kRightInvoices = 0x200000;
// ... and price-list columns hidden.
inline constexpr int64_t kHideCases = 512, kHideBlocks = 1024, kHideSheets = 2048, kHideCts = 4096,
                         kHideBlocksCts = 8192, kHideToughened = 16384, kHideIguAnnealed = 32768,
                         kHideIguToughened = 65536;

class CONTACT : public peldll::dbServerData {
 public:
  explicit CONTACT(const peldll::OpenArgs& args = {}) : CONTACT(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return CONTACTDescription(); }

  // Whether no other contact has this user id (compared trimmed, in upper
  // case, as the portal seeks it). The contact whose CONTACTREF is ownRef
  // does not count, so a contact keeps its own id; an empty id is always
  // free (no log-on). Looks through a second cursor on the same file, so
  // this table's position, order and pending record are untouched. False
  // also when the file cannot be read (the id cannot be shown to be free).
  bool USERIDFREE(std::string_view userId, double ownRef);
  // The contact with this user id, sought on "USERID"; the table then
  // stands on it. False, at the end of the file, when none has it.
  bool SeekUserId(std::string_view userId);

  // Stores a hash of the portal password in PASSWORD of the current
  // record (the caller holds its lock); an empty password clears it. False
  // with the reason, nothing written, when the hash cannot be made or an
  // older file's column is too narrow (the repair widens it).
  bool SetPassword(std::string_view password, std::string* message = nullptr);
  // The entered password (trimmed) against the stored hash.
  Verdict VerifyPortalPassword(std::string_view password);

  // SEARCHNAME trimmed, then ", " and FIRSTNAME when there is one.
  std::string FULLNAME();

 protected:
  explicit CONTACT(peldll::DeferOpen) : dbServerData(Description()) {}
};

// Every contact with its client: opens in "CCONTREF" (contact number) and
// finds each contact's client in a client table of its own.
class CONTACTCLI : public CONTACT {
 public:
  explicit CONTACTCLI(const peldll::OpenArgs& args = {});
  ~CONTACTCLI() override;
  // The name of the current contact's client; empty when it has none or
  // the client is not found.
  std::string SHOWCLIENT();

 protected:
  void PostInit() override;

 private:
  std::unique_ptr<CLIENTLOOKUP> clients_;
};

}  // namespace didodevo
