/*
 * Adds to the order header the figures that are worked out for its current row from the client and
 * the order's items. Client columns are read through GETCLIENT, which first brings one shared
 * client cursor into line with the row's CLIENTREF, so the header can be moved freely between
 * calls. With no matching client the cursor stands off any record and the text readers return
 * empty text. The quantity class adds a second cursor over delivery items and sums the rows of one
 * order.
 */
#include "didodevo/data/orders/invoice_lists.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
// Off the client's record every column reads nil, as for a client that is gone.
bool OnRecord(CLIENTLOOKUP& c) { return c.isOpen() && !c.eof() && !c.bof(); }
runtime::Value Get(CLIENTLOOKUP& c, const char* column) { return OnRecord(c) ? c.fieldGet(column) : runtime::Value(); }
// A value that is not text, nil included, becomes empty text, so the string builders below need no
// check of their own.
std::string Text(CLIENTLOOKUP& c, const char* column) {
  const runtime::Value v = Get(c, column);
  return v.isText() ? v.text() : std::string();
}
double Number(CLIENTLOOKUP& c, const char* column) { return Get(c, column).number(); }
bool Logic(CLIENTLOOKUP& c, const char* column) { return Get(c, column).logic(); }
std::string Trimmed(CLIENTLOOKUP& c, const char* column) { return runtime::AllTrim(Text(c, column)); }
std::string TrimEnd(CLIENTLOOKUP& c, const char* column) { return runtime::Trim(Text(c, column)); }
}  // namespace

INVOICELOOKUP::INVOICELOOKUP(const peldll::OpenArgs& args) : INVOICE(peldll::DeferOpen{}) {
  // The base was built with its opening deferred, so Init must come before setOrder, which needs
  // an open table.
  Init(args);
  (void)setOrder("iorder");
}

INVOICEBLIST::INVOICEBLIST(const peldll::OpenArgs& args) : INVOICE(peldll::DeferOpen{}) {
  Init(args);
  OpenClient();
}

// For derived classes: nothing is opened here. They must call Init and then OpenClient, because
// GETCLIENT dereferences client_ without a check.
INVOICEBLIST::INVOICEBLIST(peldll::DeferOpen d) : INVOICE(d) {}

void INVOICEBLIST::OpenClient() { client_ = std::make_unique<CLIENTLOOKUP>(); }

INVOICEBLIST::~INVOICEBLIST() = default;

// Returns the one shared cursor, so a later call after the header has moved may stand it on
// another client. A client table that failed to open is returned as it is, and OnRecord then keeps
// the readers off it.
CLIENTLOOKUP& INVOICEBLIST::GETCLIENT() {
  const double ref = eof() ? 0 : Num(*this, "CLIENTREF");
  CLIENTLOOKUP& c = *client_;
  // Seeks only when the cursor is off record or on another client, so one tooltip with its many
  // column reads costs a single seek.
  if (c.isOpen() && (!OnRecord(c) || c.fieldGet("CLIENTREF").number() != ref)) {
    if (ref == 0) {
      // Stepping past the last record puts the cursor at the end of file. Without it an order with
      // no client would show the client of the row read before.
      if (c.goBottom()) (void)c.skip(1);
    } else {
      (void)c.seek(runtime::Value(ref));
    }
  }
  return c;
}

std::string INVOICEBLIST::SHOWCLIENTNAME() { return Text(GETCLIENT(), "SEARCHNAME"); }

std::string INVOICEBLIST::SHOWCLIENTADDRESS() {
  CLIENTLOOKUP& c = GETCLIENT();
  // Separators before STREET2 and SUBURB are added only when some text is there already. "12 High
  // St", a blank STREET2, "Kew", "Australia" and 3101 give "12 High St, Kew Australia 3101".
  std::string out = Trimmed(c, "STREET1");
  const std::string street2 = Trimmed(c, "STREET2");
  if (!street2.empty()) out += (out.empty() ? "" : " ") + street2;
  const std::string suburb = Trimmed(c, "SUBURB");
  if (!suburb.empty()) out += (out.empty() ? "" : ", ") + suburb;
  out += " " + Trimmed(c, "COUNTRY");
  if (Number(c, "POSTCODE") != 0) out += " " + runtime::NTrim(Number(c, "POSTCODE"));
  return out;
}

std::string INVOICEBLIST::SHOWCLIENTCONTACTS() {
  CLIENTLOOKUP& c = GETCLIENT();
  std::string out = TrimEnd(c, "CONTACT1");
  // Tested with both ends trimmed, so a column holding only blanks adds no dangling " - ".
  if (!runtime::AllTrim(Text(c, "CONTACT2")).empty()) out += " - " + TrimEnd(c, "CONTACT2");
  return out;
}

std::string INVOICEBLIST::SHOWCLIENTPHONE() {
  CLIENTLOOKUP& c = GETCLIENT();
  std::string out = TrimEnd(c, "TELEPHONE1");
  if (!runtime::AllTrim(Text(c, "TELEPHONE2")).empty()) out += " - " + TrimEnd(c, "TELEPHONE2");
  return runtime::AllTrim(out);
}

std::string INVOICEBLIST::Terms() {
  const double code = Number(GETCLIENT(), "TERMS");
  if (termsText) return termsText(code);
  return pel3dll::TableGet(pel3dll::TableExpand("PAYMENT TERMS", 1), code);
}

std::string INVOICEBLIST::SHOWCLIENTACCSTATUS() {
  CLIENTLOOKUP& c = GETCLIENT();
  // Tested before the limit, so a missing client is not taken for one with a limit of 0.
  if (!OnRecord(c)) return "Client Not Found";
  const double limit = Number(c, "LIMIT");
  // LIMIT doubles as a status: 0, -1 and -2 are codes, not amounts. They must be tested before the
  // comparison below, where -1 against nothing owing would give "Limit Exceeded:".
  if (limit == 0) return "Refer:";
  if (limit == -1) return "Stop Credit:";
  if (limit == -2) return "Closed:";
  const double owing =
      Number(c, "COVERDUE2") + Number(c, "COVERDUE") + Number(c, "CDUE") + Number(c, "CCURRENT") + Number(c, "BOOKED");
  // Owing exactly the limit still passes: with a limit of 5000, owing 5000 gives the terms text
  // and 5100 gives "Limit Exceeded:".
  if (limit < owing) return "Limit Exceeded:";
  return Terms();
}

bool INVOICEBLIST::SHOWCLIENTCASH() {
  CLIENTLOOKUP& c = GETCLIENT();
  if (!OnRecord(c)) return false;
  // The name alone decides when it contains CASH, in any letter case; the terms text is looked up
  // only after that.
  if (runtime::Upper(Text(c, "SEARCHNAME")).find("CASH") != std::string::npos) return true;
  const std::string terms = runtime::Upper(Terms());
  return terms.find("COD") != std::string::npos || terms.find("C.O.D.") != std::string::npos;
}

int INVOICEBLIST::SHOWCLIENTEDESP() {
  CLIENTLOOKUP& c = GETCLIENT();
  // The values are separate bits, so both flags give 516. They also differ from the 8 and 1024 of
  // SHOWCLIENTEDEL, so the two results can be combined without a clash.
  return (Logic(c, "EMAILRDEL") ? 4 : 0) + (Logic(c, "SMSRDEL") ? 512 : 0);
}

int INVOICEBLIST::SHOWCLIENTEDEL() {
  CLIENTLOOKUP& c = GETCLIENT();
  return (Logic(c, "EMAILDEL") ? 8 : 0) + (Logic(c, "SMSDEL") ? 1024 : 0);
}

bool INVOICEBLIST::SHOWCLIENTINVGOODS() { return Logic(GETCLIENT(), "INVGOODS"); }
bool INVOICEBLIST::SHOWCLIENTWARNING() { return Logic(GETCLIENT(), "WARNING"); }
double INVOICEBLIST::SHOWCLIENTLIMIT() { return Number(GETCLIENT(), "LIMIT"); }
double INVOICEBLIST::SHOWCLIENTMLIMIT() { return Number(GETCLIENT(), "MLIMIT"); }
// The same PAY_NO that SHOWUSER turns into a name.
int INVOICEBLIST::SHOWCLIENTSREP() { return static_cast<int>(Number(GETCLIENT(), "PAY_NO")); }
int INVOICEBLIST::SHOWCLIENTSECTOR() { return static_cast<int>(Number(GETCLIENT(), "ISECTOR")); }
runtime::Date INVOICEBLIST::SHOWCLIENTOPEN() { return Get(GETCLIENT(), "OPENDATE").date(); }
// The delivery area is held in the client's POINTS column.
int INVOICEBLIST::SHOWCLIENTDELIVERYAREA() { return static_cast<int>(Number(GETCLIENT(), "POINTS")); }

std::string INVOICEBLIST::SHOWUSER(bool composed) {
  const double payNo = Number(GETCLIENT(), "PAY_NO");
  if (payNo == 0) return "";
  // A USERS server is opened for this call alone. A failed open, a missing tag and an unknown
  // number all end in empty text.
  USERS users;
  if (!users.isOpen() || !users.setOrder("PAY_NO") || !users.seek(runtime::Value(payNo)) || !users.found()) return "";
  return composed ? users.USERNAMECOMPOSED() : users.GETNAMES();
}

std::string INVOICEBLIST::SHOWCLIENTTOOLTIP(int mode) {
  const std::string crlf = "\r\n";
  // Labels are padded to 13 characters so that the values line up in a fixed-width font.
  std::string out = "     Client: " + SHOWCLIENTNAME() + crlf + "    Address: " + SHOWCLIENTADDRESS() + crlf +
                    "  Telephone: " + SHOWCLIENTPHONE() + crlf + "   Contacts: " + SHOWCLIENTCONTACTS() + crlf +
                    "Team Member: " + SHOWUSER(true);
  // The first block ends without a line break, so this one starts with it; in these two modes the
  // text also ends with one.
  if (mode == 32 || mode == 256) {
    out += crlf + "    Account: " + SHOWCLIENTACCSTATUS() + crlf +
           "Total Limit: " + runtime::Transform(runtime::Value(SHOWCLIENTLIMIT()), "$99,999,999") + crlf +
           "Month Limit: " + runtime::Transform(runtime::Value(SHOWCLIENTMLIMIT()), "$99,999,999") + crlf;
  }
  return out;
}

INVOICEQTY::INVOICEQTY(const peldll::OpenArgs& args) : INVOICEBLIST(peldll::DeferOpen{}) {
  // Init and OpenClient are repeated here because the protected base constructor does neither.
  Init(args);
  OpenClient();
  items_ = std::make_unique<DELIVERYLIST>();
  (void)items_->setOrder("DORDER");
}

INVOICEQTY::~INVOICEQTY() = default;

double INVOICEQTY::GETQUANTITY() {
  double total = 0;
  const double n = Num(*this, "ORDER");
  if (!items_->seek(runtime::Value(n))) return 0;
  // Relies on the item order set in the constructor: the rows of one order stand together, and the
  // first other number ends the sum.
  for (; !items_->eof() && Num(*items_, "ORDER") == n; (void)items_->skip(1)) {
    // An item row with ITEMFLAG set counts only when CUTFLAG is set too, and no row counts while
    // its DELREF is 0.
    if ((items_->fieldGet("CUTFLAG").logic() || !items_->fieldGet("ITEMFLAG").logic()) && Num(*items_, "DELREF") != 0)
      total += items_->PRODUCTIONPIECES(false);
  }
  return total;
}

double INVOICEQTY::GETWEIGHT() {
  double total = 0;
  const double n = Num(*this, "ORDER");
  if (!items_->seek(runtime::Value(n))) return 0;
  for (; !items_->eof() && Num(*items_, "ORDER") == n; (void)items_->skip(1)) {
    // Rows with CUTFLAG set are left out here, though GETQUANTITY counts them.
    if (!items_->fieldGet("CUTFLAG").logic() && Num(*items_, "DELREF") != 0) total += items_->WEIGHT();
  }
  return total;
}

}  // namespace didodevo
