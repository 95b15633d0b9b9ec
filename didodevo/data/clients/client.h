#pragma once
// CLIENT: the client accounts, one record each in "CLIENT.dbf" with the
// index file "CLIENT.CDX" (15 tags, client.def). Opening without arguments
// selects the first tag, "CLNAME", and stands on the first record; callers
// select the tag they need by name.
//
// The family: CLIENT (remaining credit, the portal password) <- CLIENTLOOKUP
// (look-ups and grid texts, opens in "clref") <- COMPANYPARENT (the ageing
// buckets and their twins) <- CLIENTPARENT (price levels). Nothing here
// locks: a caller that writes holds the client's record lock.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "didodevo/data/clients/client_rules.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/users.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "platform/runtime/value.h"

namespace didodevo {

class GLASS;

#define TABLE_COLUMNS CLIENT, "didodevo/data/clients/client.def"
#include "peldll/tables/table_columns.h"

class CLIENT : public peldll::dbServerData {
 public:
  explicit CLIENT(const peldll::OpenArgs& args = {}) : CLIENT(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return CLIENTDescription(); }

  // Credit still available under the total limit, from the current record:
  // 0 when LIMIT is 0 or below, else LIMIT less the real-time exposure,
  // never below 0. Empty columns count as 0.
  double CREDITLIMIT();
  // The current record's real-time exposure (the plain columns).
  Exposure CurrentExposure();

  // Stores a hash of the portal password in INETPWORD of the current
  // record (the caller holds its lock); an empty password clears it. False
  // with the reason in *message, nothing written, when the hash cannot be
  // made or an older file's column is too narrow for it (the repair widens
  // it).
  bool SetPortalPassword(std::string_view password, std::string* message = nullptr);
  // The entered password against the stored hash, trimmed at both ends.
  Verdict VerifyPortalPassword(std::string_view password);
  // Whether no other account, closed ones too, has this portal user id,
  // compared trimmed and in upper case; the client whose CLIENTREF is ownRef
  // does not count, and an empty id is always free. Looks through a second
  // cursor, so this table stays where it is; false when the file cannot be
  // read.
  bool INETUSERIDFREE(std::string_view userId, double ownRef);

 protected:
  explicit CLIENT(peldll::DeferOpen) : dbServerData(Description()) {}
};

// Client look-ups and the texts the grids and tool tips show. Opens in the
// order "clref" (client number).
class CLIENTLOOKUP : public CLIENT {
 public:
  explicit CLIENTLOOKUP(const peldll::OpenArgs& args = {}) : CLIENTLOOKUP(peldll::DeferOpen{}) { Init(args); }
  ~CLIENTLOOKUP() override;

  // LIMIT less the exposure less amount (not clamped).
  double CREDITTOTAL(double amount);
  // MLIMIT less CCURRENT, BOOKED and amount (not clamped).
  double CREDITMONTH(double amount);
  // A cash client: the upper-case name holds "CASH", or the terms text
  // holds "COD" or "C.O.D.".
  bool SHOWCASH();
  // The order notification bits per event (sums of the bits that apply):
  // received 1 e-mail, 128 SMS, 4096 when the client has a sales person;
  // into production 2, 256; ready for delivery 4, 512; delivered 8, 1024;
  // delivery date changed 8192, 16384.
  int64_t SENDMESSREC();
  int64_t SENDMESSIP();
  int64_t SENDMESSRDEL();
  int64_t SENDMESSDEL();
  int64_t SENDMESSDCH();
  // The "CHECK LIST VALUES" text of LABEL1 .. LABEL20 (n 1 to 20); empty
  // for a code out of range or n outside 1 to 20.
  std::string SHOWCHK(int n);
  // The postal address as one line (ClientAddressText).
  std::string SHOWADDRESS();
  // TELEPHONE1, then " - " and TELEPHONE2 when it is not blank; the same
  // for CONTACT1 and CONTACT2.
  std::string SHOWTELEPHONES();
  std::string SHOWCONTACTS();
  runtime::Date SHOWOPENDATE();
  // The sales person's name: composed (given names first, proper case) or
  // "SURNAME, GIVEN NAMES"; empty when PAY_NO is 0 or no user has it.
  std::string SHOWUSER(bool composed);
  // With a reference other than 0 seeks it ("n/a" when not found); the
  // trimmed name of the client the table then stands on.
  std::string SEEKCLIENT(double clientRef);
  std::string CLIENTNAME();
  // The text of the client's "PAYMENT TERMS" element; empty out of range.
  std::string TermsText();
  // The tool tip's lines, each ended by CR LF; modes 32 and 256 add the
  // account status and both limits.
  std::string SHOWCLIENTTOOLTIP(int mode);

 protected:
  explicit CLIENTLOOKUP(peldll::DeferOpen d) : CLIENT(d) {}
  void PostInit() override;

 private:
  std::unique_ptr<USERS> users_;
  std::optional<runtime::Array> terms_;
  std::optional<runtime::Array> checkList_;
};

// The credit status of the table's current client (CreditStatusText).
std::string CLIENTCREDITSTATUS(CLIENTLOOKUP& client);

// The ageing buckets. Each bucket is a twin column ("A") that the
// operations change; after every change BALANCEEDIT copies the twins into
// the plain columns and totals BALANCEA and BALANCE. Every operation writes
// the current record, which the caller holds locked; false when a write
// failed.
class COMPANYPARENT : public CLIENTLOOKUP {
 public:
  enum class Bucket {
    kBooked,
    kCurrent,
    kDue,
    kOverdue,
    kOverdue2,  // aged trial balance (and booked)
    kCCurrent,
    kCDue,
    kCOverdue,
    kCOverdue2,  // real time
  };
  explicit COMPANYPARENT(const peldll::OpenArgs& args = {}) : COMPANYPARENT(peldll::DeferOpen{}) { Init(args); }

  // The bucket's twin column, e.g. "CURRENTA".
  static std::string_view TwinOf(Bucket b);
  double BucketValue(Bucket b);
  // Sets the twin to amount; adds amount to it (nothing for 0); clears it.
  bool BucketSet(Bucket b, double amount);
  bool BucketAdd(Bucket b, double amount);
  bool BucketZero(Bucket b);

  bool BOOKADD(double amount) { return BucketSet(Bucket::kBooked, amount); }
  bool BOOKEDIT(double amount) { return BucketAdd(Bucket::kBooked, amount); }
  bool CURRENTEDIT(double amount) { return BucketAdd(Bucket::kCurrent, amount); }
  bool DUEEDIT(double amount) { return BucketAdd(Bucket::kDue, amount); }
  bool OVERDUEEDIT(double amount) { return BucketAdd(Bucket::kOverdue, amount); }
  bool OVERDUE2EDIT(double amount) { return BucketAdd(Bucket::kOverdue2, amount); }
  bool CCURRENTEDIT(double amount) { return BucketAdd(Bucket::kCCurrent, amount); }
  bool CDUEEDIT(double amount) { return BucketAdd(Bucket::kCDue, amount); }
  bool COVERDUEEDIT(double amount) { return BucketAdd(Bucket::kCOverdue, amount); }
  bool COVERDUE2EDIT(double amount) { return BucketAdd(Bucket::kCOverdue2, amount); }
  // Store a non-zero amount, a non-empty date; ATBADD the balance date.
  bool LASTPAYEDIT(double amount);
  bool LASTPAYDATEEDIT(const runtime::Date& date);
  bool ATBADD(const runtime::Date& date);
  // Twins into the plain columns; BALANCEA and BALANCE totalled.
  bool BALANCEEDIT();
  // CURRENTA, DUEA, OVERDUEA, OVERDUE2A and DEPOSIT to 0; BOOKEDA and the
  // four real-time twins to 0; both.
  bool ZEROATB();
  bool ZEROREALTIME();
  bool ZEROALL();
  // Ages an amount into the aged-trial-balance buckets by the months from
  // the document date to the balance date: a credit without a date, or
  // dated after the balance date, goes to DEPOSIT (raised by its size).
  bool AGEATBAMOUNT(double amount, const runtime::Date& document, const runtime::Date& balanceDate);
  // The same into the real-time buckets: nothing for 0; without a document
  // date to BOOKEDA; dated after the balance date, to the current month (the
  // real-time figures hold everything owed now, whatever was posted last).
  bool AGECURRENTAMOUNT(double amount, const runtime::Date& document, const runtime::Date& balanceDate);
  // The one measure of an invoice's value (or a change of it) that booking,
  // invoicing, allocation, the trial balance and Balance Account share:
  // unprinted, booked; printed, aged from its printed date in the real-time
  // buckets and, printed on or before the balance date, in the as-at ones
  // (an invoice printed after the date is not in the posted figures yet).
  // Linear in amount, so a negated call takes back what a call put on.
  bool AGEINVOICEAMOUNT(double amount, const runtime::Date& printed, const runtime::Date& balanceDate);
  // A credit allocated to an invoice (printed or not) on paid, the row's
  // date, by the same measure: off the invoice's real-time bucket (booked
  // while unprinted); in the as-at figures only when paid on or before the
  // balance date (blank counts as before), off the invoice's as-at bucket,
  // or into DEPOSIT when the invoice is unprinted or printed after the date.
  bool AGECREDITAMOUNT(double credit, const runtime::Date& printed, const runtime::Date& paid,
                       const runtime::Date& balanceDate);
  // Moves each family's amounts on by the months from `from` to `to`: the
  // current month's into the month before and so on, the oldest gathering
  // in the last bucket. Nothing when the months are not positive.
  bool AGEATBTOTALS(const runtime::Date& from, const runtime::Date& to);
  bool AGECURRENTTOTALS(const runtime::Date& from, const runtime::Date& to);

 protected:
  explicit COMPANYPARENT(peldll::DeferOpen d) : CLIENTLOOKUP(d) {}

 private:
  bool Put(std::string_view column, double value);
  bool ShiftMonths(const Bucket (&family)[4], int months);
};

// The date the balances are aged against: GLASS.ATBDATE, the last trial
// balance posted; today when none was (or the settings cannot be read).
runtime::Date AgedBalanceDate();
// The same read from settings a run holds open.
runtime::Date AgedBalanceDate(GLASS& settings);

// The account a client's money is held on, one rule for booking, invoicing,
// payments and Balance Account: the client's PARENT (its head office) when
// it has one, else the client itself.
double PayingAccountRef(double clientRef, double parent);
// The same for the record `clients` stands on; 0 at end of file.
double PayingAccountRef(CLIENT& clients);

// A client table on the paying account of the client `client` stands on:
// `client` itself for an account of its own, else a table of its own on
// the head office. Empty for no client, one at end of file, or a head
// office not on file (a booking then books nothing).
class PayingAccountTable {
 public:
  explicit PayingAccountTable(COMPANYPARENT* client);
  COMPANYPARENT* get() const { return at_; }
  explicit operator bool() const { return at_ != nullptr; }

 private:
  std::unique_ptr<COMPANYPARENT> own_;
  COMPANYPARENT* at_ = nullptr;
};

// The price levels of the client, 1 to 9; a column holding 0 acts as 2.
class CLIENTPARENT : public COMPANYPARENT {
 public:
  explicit CLIENTPARENT(const peldll::OpenArgs& args = {}) : CLIENTPARENT(peldll::DeferOpen{}) { Init(args); }

  int STOCKRATEBULK() { return Level("BULK1"); }
  int STOCKRATESHEET() { return Level("SHEET1"); }
  int STOCKRATETOUGH() { return Level("CTSD1"); }
  int STOCKRATECTS() { return Level("CTSA1"); }
  int STOCKRATELENGTH() { return Level("CTSA2"); }
  int STOCKRATEUNIT() { return Level("CTSA3"); }
  int STOCKRATEMAN() { return Level("CTSA4"); }
  int STOCKRATEIGU() { return Level("IGU1"); }
  int STOCKRATEIGUT() { return Level("IGUT1"); }
  int SERVICERATEANN() { return Level("SERV1"); }
  int SERVICERATETOUGH() { return Level("SERVT1"); }
  int SERVICERATELAM() { return Level("SERVL1"); }

 protected:
  explicit CLIENTPARENT(peldll::DeferOpen d) : COMPANYPARENT(d) {}

 private:
  int Level(std::string_view column) { return PriceLevel(fieldGet(column).number()); }
};

}  // namespace didodevo
