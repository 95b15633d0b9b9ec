/*
 * Works out a client account's credit, display texts, notification bits and aged balances from the
 * record the table stands on. The AGE methods choose a bucket by age in months and hand the amount
 * to BucketAdd, which writes the "A" twin and ends in BALANCEEDIT; that refreshes the plain
 * columns the credit methods read. Users, payment terms and check list texts are loaded on first
 * use and kept by the object. The functions at the end settle the balance date and the account
 * that carries a client's money.
 */
#include "didodevo/data/clients/client.h"

#include "didodevo/data/clients/portal_password.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
std::string Trimmed(CLIENT& c, std::string_view column) { return runtime::AllTrim(c.fieldGet(column).text()); }

std::string JoinedPair(CLIENT& c, std::string_view first, std::string_view second) {
  std::string out = runtime::Trim(c.fieldGet(first).text());
  std::string other = runtime::Trim(c.fieldGet(second).text());
  if (!runtime::AllTrim(other).empty()) out += " - " + other;
  return out;
}
}  // namespace

// --- CLIENT

Exposure CLIENT::CurrentExposure() {
  // The five numbers go by position, so a swapped pair would compile unnoticed.
  return Exposure{fieldGet("COVERDUE2").number(), fieldGet("COVERDUE").number(), fieldGet("CDUE").number(),
                  fieldGet("CCURRENT").number(), fieldGet("BOOKED").number()};
}

double CLIENT::CREDITLIMIT() { return CreditLeft(fieldGet("LIMIT").number(), CurrentExposure()); }

bool CLIENT::SetPortalPassword(std::string_view password, std::string* message) {
  return StorePortalPassword(*this, "INETPWORD", password, message);
}

Verdict CLIENT::VerifyPortalPassword(std::string_view password) {
  return CheckPortalPassword(*this, "INETPWORD", password);
}

bool CLIENT::INETUSERIDFREE(std::string_view userId, double ownRef) {
  const std::string key = runtime::Upper(runtime::AllTrim(userId));
  if (key.empty()) return true;
  // Opens the same file as this object, through a cursor of its own.
  CLIENT other(peldll::OpenArgs{.file = cDBFPath + cName});
  // A file that cannot be read counts as "taken", so no id is granted unchecked.
  if (!other.isOpen()) return false;
  // Ids are compared in upper case, as the portal seeks them, over every
  // account: a closed one may be opened again.
  if (!other.setOrder(0)) return false;
  for (bool at = other.goTop(); at && !other.eof(); at = other.skip(1)) {
    if (runtime::Upper(runtime::AllTrim(other.fieldGet("INETUSERID").text())) != key) continue;
    // With ownRef 0 no record is exempt, and the first match settles the answer.
    if (ownRef == 0 || other.fieldGet("CLIENTREF").number() != ownRef) return false;
  }
  return true;
}

// --- CLIENTLOOKUP

CLIENTLOOKUP::~CLIENTLOOKUP() = default;

void CLIENTLOOKUP::PostInit() {
  // SEEKCLIENT seeks by client number and relies on this order.
  if (isOpen() && setOrder("clref")) (void)goTop();
}

double CLIENTLOOKUP::CREDITTOTAL(double amount) {
  // With LIMIT 5000, an exposure of 4200 and amount 1000 this gives -200, where CREDITLIMIT would
  // stop at 0.
  return fieldGet("LIMIT").number() - CurrentExposure().Total() - amount;
}

double CLIENTLOOKUP::CREDITMONTH(double amount) {
  return fieldGet("MLIMIT").number() - fieldGet("CCURRENT").number() - fieldGet("BOOKED").number() - amount;
}

std::string CLIENTLOOKUP::TermsText() {
  // Expanded once per object; a later change to the terms table is not picked up here.
  if (!terms_) terms_ = pel3dll::TableExpand("PAYMENT TERMS", 2);
  return pel3dll::TableGet(*terms_, fieldGet("TERMS").number());
}

bool CLIENTLOOKUP::SHOWCASH() {
  // Contains takes the text sought first. The name is tested before the terms, so a cash name
  // needs no terms table.
  if (runtime::Contains("CASH", runtime::Upper(fieldGet("SEARCHNAME").text()))) return true;
  const std::string terms = runtime::Upper(TermsText());
  return runtime::Contains("COD", terms) || runtime::Contains("C.O.D.", terms);
}

int64_t CLIENTLOOKUP::SENDMESSREC() {
  // Both flags and a sales person give 1 + 128 + 4096 = 4225. No bit is used twice across the five
  // methods, so their results can be combined.
  return NotifyBits(fieldGet("EMAILREC").logic(), 1, fieldGet("SMSREC").logic(), 128) +
         (fieldGet("PAY_NO").number() != 0 ? 4096 : 0);
}
int64_t CLIENTLOOKUP::SENDMESSIP() {
  return NotifyBits(fieldGet("EMAILIP").logic(), 2, fieldGet("SMSIP").logic(), 256);
}
int64_t CLIENTLOOKUP::SENDMESSRDEL() {
  return NotifyBits(fieldGet("EMAILRDEL").logic(), 4, fieldGet("SMSRDEL").logic(), 512);
}
int64_t CLIENTLOOKUP::SENDMESSDEL() {
  return NotifyBits(fieldGet("EMAILDEL").logic(), 8, fieldGet("SMSDEL").logic(), 1024);
}
int64_t CLIENTLOOKUP::SENDMESSDCH() {
  return NotifyBits(fieldGet("EMAILDCH").logic(), 8192, fieldGet("SMSDCH").logic(), 16384);
}

std::string CLIENTLOOKUP::SHOWCHK(int n) {
  // Tested before the column name is built, so "LABEL0" or "LABEL21" is never asked for.
  if (n < 1 || n > 20) return {};
  if (!checkList_) checkList_ = pel3dll::TableExpand("CHECK LIST VALUES", 2);
  return pel3dll::TableGet(*checkList_, fieldGet("LABEL" + std::to_string(n)).number());
}

std::string CLIENTLOOKUP::SHOWADDRESS() {
  const std::string street1 = Trimmed(*this, "STREET1"), street2 = Trimmed(*this, "STREET2");
  const std::string suburb = Trimmed(*this, "SUBURB"), state = Trimmed(*this, "COUNTRY");
  // The state comes from the COUNTRY column; the empty text holds the place of a third address
  // line.
  return ClientAddressText({street1, street2, "", suburb, state, fieldGet("POSTCODE").number()});
}

std::string CLIENTLOOKUP::SHOWTELEPHONES() { return JoinedPair(*this, "TELEPHONE1", "TELEPHONE2"); }
std::string CLIENTLOOKUP::SHOWCONTACTS() { return JoinedPair(*this, "CONTACT1", "CONTACT2"); }
runtime::Date CLIENTLOOKUP::SHOWOPENDATE() { return fieldGet("OPENDATE").date(); }

std::string CLIENTLOOKUP::SHOWUSER(bool composed) {
  const double payNo = fieldGet("PAY_NO").number();
  if (payNo == 0) return {};
  // The table stays open for later calls. One that failed to open is kept as well and not tried
  // again, so the name then stays empty.
  if (!users_) {
    users_ = std::make_unique<USERS>();
    if (users_->isOpen()) (void)users_->setOrder("pay_no");
  }
  if (!users_->isOpen() || !users_->seek(runtime::Value(payNo))) return {};
  return composed ? users_->USERNAMECOMPOSED() : users_->GETNAMES();
}

std::string CLIENTLOOKUP::SEEKCLIENT(double clientRef) {
  // The seek moves this table itself; 0 reads the current record without moving.
  if (clientRef != 0 && !seek(runtime::Value(clientRef))) return "n/a";
  return CLIENTNAME();
}

std::string CLIENTLOOKUP::CLIENTNAME() { return Trimmed(*this, "SEARCHNAME"); }

std::string CLIENTLOOKUP::SHOWCLIENTTOOLTIP(int mode) {
  const std::string crlf = "\r\n";
  // The labels are padded to 11 characters so that the colons line up in a fixed-width font.
  std::string tip = "     Client: " + runtime::Trim(fieldGet("SEARCHNAME").text()) + crlf;
  tip += "    Address: " + SHOWADDRESS() + crlf;
  tip += "  Telephone: " + SHOWTELEPHONES() + crlf;
  tip += "   Contacts: " + SHOWCONTACTS() + crlf;
  tip += "Team Member: " + SHOWUSER(true) + crlf;
  if (mode == 32 || mode == 256) {
    tip += "    Account: " + CLIENTCREDITSTATUS(*this) + crlf;
    tip += "Total Limit: " + runtime::Transform(fieldGet("LIMIT"), "$99,999,999") + crlf;
    tip += "Month Limit: " + runtime::Transform(fieldGet("MLIMIT"), "$99,999,999") + crlf;
  }
  return tip;
}

// An exposure equal to an ordinary limit still shows the terms; only one above it gives a status
// text.
std::string CLIENTCREDITSTATUS(CLIENTLOOKUP& client) {
  const double limit = client.fieldGet("LIMIT").number();
  const Exposure e = client.CurrentExposure();
  // The terms are read only when the status is the terms text.
  if (limit == kLimitRefer || limit == kLimitStopCredit || limit == kLimitClosed || limit < e.Total()) {
    return CreditStatusText(limit, e, "");
  }
  return client.TermsText();
}

// --- COMPANYPARENT

std::string_view COMPANYPARENT::TwinOf(Bucket b) {
  switch (b) {
    case Bucket::kBooked:
      return "BOOKEDA";
    case Bucket::kCurrent:
      return "CURRENTA";
    case Bucket::kDue:
      return "DUEA";
    case Bucket::kOverdue:
      return "OVERDUEA";
    case Bucket::kOverdue2:
      return "OVERDUE2A";
    case Bucket::kCCurrent:
      return "CCURRENTA";
    case Bucket::kCDue:
      return "CDUEA";
    case Bucket::kCOverdue:
      return "COVERDUEA";
    case Bucket::kCOverdue2:
      return "COVERDUE2A";
  }
  // Reached only by a value outside the nine enumerators, since each case returns.
  return {};
}

double COMPANYPARENT::BucketValue(Bucket b) { return fieldGet(TwinOf(b)).number(); }

bool COMPANYPARENT::Put(std::string_view column, double value) {
  // Rounding to cents at each write keeps binary fractions from building up: 0.1 + 0.2 is stored
  // as 0.30.
  return fieldPut(column, runtime::Value(runtime::Round(value, 2)));
}

// The totals are refreshed only after the twin is written. There is no rollback: false can mean
// that some columns have already changed.
bool COMPANYPARENT::BucketSet(Bucket b, double amount) { return Put(TwinOf(b), amount) && BALANCEEDIT(); }

bool COMPANYPARENT::BucketAdd(Bucket b, double amount) {
  if (amount == 0) return true;
  return BucketSet(b, BucketValue(b) + amount);
}

bool COMPANYPARENT::BucketZero(Bucket b) { return BucketSet(b, 0); }

// LASTPAYA is not one of the bucket twins, so no BALANCEEDIT follows; 0 succeeds and keeps the old
// amount.
bool COMPANYPARENT::LASTPAYEDIT(double amount) { return amount == 0 || Put("LASTPAYA", amount); }

bool COMPANYPARENT::LASTPAYDATEEDIT(const runtime::Date& date) {
  return date.isBlank() || fieldPut("LPAYDATEA", runtime::Value(date));
}

// Unlike LASTPAYDATEEDIT this writes a blank date too.
bool COMPANYPARENT::ATBADD(const runtime::Date& date) { return fieldPut("ATBDATEA", runtime::Value(date)); }

bool COMPANYPARENT::BALANCEEDIT() {
  static constexpr std::string_view kTwins[] = {"BOOKED",    "OVERDUE2", "OVERDUE", "DUE",     "CURRENT",
                                                "COVERDUE2", "COVERDUE", "CDUE",    "CCURRENT"};
  for (std::string_view plain : kTwins) {
    // Each twin is named by its plain column plus "A", so a new bucket must keep to that pattern.
    if (!Put(plain, fieldGet(std::string(plain) + "A").number())) return false;
  }
  const double balanceA = fieldGet("OVERDUE2A").number() + fieldGet("OVERDUEA").number() + fieldGet("DUEA").number() +
                          fieldGet("CURRENTA").number();
  // Read after the loop, so it sums the fresh copies. Only the four as-at buckets count: 100, 50,
  // 0 and 25 give 175, whatever BOOKED, DEPOSIT and the real-time columns hold.
  const double balance = fieldGet("OVERDUE2").number() + fieldGet("OVERDUE").number() + fieldGet("DUE").number() +
                         fieldGet("CURRENT").number();
  return Put("BALANCEA", balanceA) && Put("BALANCE", balance);
}

bool COMPANYPARENT::ZEROATB() {
  // Written with Put and not BucketZero, so the totals are worked out once at the end. DEPOSIT has
  // no twin and is cleared directly.
  for (std::string_view c : {"CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A", "DEPOSIT"}) {
    if (!Put(c, 0)) return false;
  }
  return BALANCEEDIT();
}

bool COMPANYPARENT::ZEROREALTIME() {
  for (std::string_view c : {"BOOKEDA", "CCURRENTA", "CDUEA", "COVERDUEA", "COVERDUE2A"}) {
    if (!Put(c, 0)) return false;
  }
  return BALANCEEDIT();
}

bool COMPANYPARENT::ZEROALL() { return ZEROATB() && ZEROREALTIME(); }

namespace {
// Ages 0, 1 and 2 have a slot each, and 3 or more share the last. A negative age would index
// before the array, so callers must rule it out.
COMPANYPARENT::Bucket ByAge(int months, const COMPANYPARENT::Bucket (&family)[4]) {
  return family[months >= 3 ? 3 : months];
}
// The slot is the age in months, newest first; ByAge and ShiftMonths both depend on that order in
// the two families.
constexpr COMPANYPARENT::Bucket kAtb[4] = {COMPANYPARENT::Bucket::kCurrent, COMPANYPARENT::Bucket::kDue,
                                           COMPANYPARENT::Bucket::kOverdue, COMPANYPARENT::Bucket::kOverdue2};
constexpr COMPANYPARENT::Bucket kRealTime[4] = {COMPANYPARENT::Bucket::kCCurrent, COMPANYPARENT::Bucket::kCDue,
                                                COMPANYPARENT::Bucket::kCOverdue, COMPANYPARENT::Bucket::kCOverdue2};
}  // namespace

bool COMPANYPARENT::AGEATBAMOUNT(double amount, const runtime::Date& document, const runtime::Date& balanceDate) {
  const int age = MonthsBetween(document, balanceDate);
  if (amount < 0 && (document.isBlank() || age < 0)) {
    // Subtracting a negative amount raises DEPOSIT: 20 with a credit of -80 becomes 100.
    return Put("DEPOSIT", fieldGet("DEPOSIT").number() - amount) && BALANCEEDIT();
  }
  if (age < 0) return true;  // a dated charge after the balance date is not yet owed
  return BucketAdd(ByAge(age, kAtb), amount);
}

bool COMPANYPARENT::AGECURRENTAMOUNT(double amount, const runtime::Date& document, const runtime::Date& balanceDate) {
  if (amount == 0) return true;
  if (document.isBlank()) return BucketAdd(Bucket::kBooked, amount);
  const int age = MonthsBetween(document, balanceDate);
  // An age of -1 counts as 0 and goes to CCURRENTA; an age of 5 goes to COVERDUE2A.
  return BucketAdd(ByAge(age < 0 ? 0 : age, kRealTime), amount);
}

bool COMPANYPARENT::AGEINVOICEAMOUNT(double amount, const runtime::Date& printed, const runtime::Date& balanceDate) {
  if (amount == 0) return true;
  // The as-at share goes first, and if it fails the real-time one is not tried. An invoice of 200
  // aged two months raises both OVERDUEA and COVERDUEA by 200.
  if (!printed.isBlank() && printed <= balanceDate &&
      !BucketAdd(ByAge(MonthsBetween(printed, balanceDate), kAtb), amount))
    return false;
  return AGECURRENTAMOUNT(amount, printed, balanceDate);
}

bool COMPANYPARENT::AGECREDITAMOUNT(double credit, const runtime::Date& printed, const runtime::Date& paid,
                                    const runtime::Date& balanceDate) {
  if (credit == 0) return true;
  // The credit comes in as a positive size, so it is negated to lower the bucket that holds the
  // invoice.
  if (!AGECURRENTAMOUNT(-credit, printed, balanceDate)) return false;
  if (!paid.isBlank() && paid > balanceDate) return true;  // not yet in the posted figures
  // AGEINVOICEAMOUNT puts such an invoice in no as-at bucket, so there is nothing to take the
  // credit off. A credit of 50 on an unprinted invoice lowers BOOKEDA by 50 and raises DEPOSIT by
  // 50.
  if (printed.isBlank() || printed > balanceDate)
    return Put("DEPOSIT", fieldGet("DEPOSIT").number() + credit) && BALANCEEDIT();
  return BucketAdd(ByAge(MonthsBetween(printed, balanceDate), kAtb), -credit);
}

bool COMPANYPARENT::ShiftMonths(const Bucket (&family)[4], int months) {
  double v[4];
  // All four are read before any is written, and moved from the oldest down so that no amount is
  // overwritten before it is passed on. 100, 50, 20, 10 become 0, 100, 50, 30 after one month and
  // 0, 0, 100, 80 after two; the sum stays 180.
  for (int i = 0; i < 4; ++i) v[i] = BucketValue(family[i]);
  for (int m = 0; m < months; ++m) {
    v[3] += v[2];
    v[2] = v[1];
    v[1] = v[0];
    v[0] = 0;
  }
  for (int i = 0; i < 4; ++i) {
    if (!Put(TwinOf(family[i]), v[i])) return false;
  }
  return BALANCEEDIT();
}

bool COMPANYPARENT::AGEATBTOTALS(const runtime::Date& from, const runtime::Date& to) {
  const int months = MonthsBetween(from, to);
  // Nothing to move counts as success, and the record is not written.
  return months <= 0 || ShiftMonths(kAtb, months);
}

bool COMPANYPARENT::AGECURRENTTOTALS(const runtime::Date& from, const runtime::Date& to) {
  const int months = MonthsBetween(from, to);
  return months <= 0 || ShiftMonths(kRealTime, months);
}

runtime::Date AgedBalanceDate() {
  // Made for this one call; a run over many records passes its own table to the overload below.
  GLASS glass;
  return AgedBalanceDate(glass);
}

runtime::Date AgedBalanceDate(GLASS& glass) {
  // Read again each time: a posting elsewhere may have moved it.
  if (glass.isOpen() && glass.goTop() && !glass.eof()) {
    const runtime::Value atb = glass.fieldGet("ATBDATE");
    // The type is checked before date() is called, and a blank date falls through to today.
    if (atb.isDate() && !atb.date().isBlank()) return atb.date();
  }
  return runtime::Date::Today();
}

// One step only: client 12 with parent 7 gives 7, and a parent that account 7 may have is not
// followed.
double PayingAccountRef(double clientRef, double parent) { return parent != 0 ? parent : clientRef; }

double PayingAccountRef(CLIENT& clients) {
  if (clients.eof()) return 0;
  return PayingAccountRef(clients.fieldGet("CLIENTREF").number(), clients.fieldGet("PARENT").number());
}

PayingAccountTable::PayingAccountTable(COMPANYPARENT* client) {
  if (client == nullptr || client->eof()) return;
  const double account = PayingAccountRef(*client);
  if (account == client->fieldGet("CLIENTREF").number()) {
    // Borrowed, not owned: the caller's table must outlive this object, and moving it moves what
    // get() stands on.
    at_ = client;
    return;
  }
  own_ = std::make_unique<COMPANYPARENT>();
  // A separate cursor leaves the caller's table on its client. If the head office is not found,
  // at_ stays null although own_ exists, so callers must test before use.
  if (own_->setOrder("CLREF") && own_->seek(runtime::Value(account)) && !own_->eof()) at_ = own_.get();
}

}  // namespace didodevo
