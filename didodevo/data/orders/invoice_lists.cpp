#include "didodevo/data/orders/invoice_lists.h"

#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
double Num(xbase::DataServer& t, std::string_view name) { return t.fieldGet(name).number(); }
std::string Trimmed(orders::NamedTable& t, const char* column) { return runtime::AllTrim(t.Text(column)); }
std::string TrimEnd(orders::NamedTable& t, const char* column) { return runtime::Trim(t.Text(column)); }
}  // namespace

INVOICELOOKUP::INVOICELOOKUP(const peldll::OpenArgs& args) : INVOICE(peldll::DeferOpen{}) {
  Init(args);
  (void)setOrder("iorder");
}

INVOICEBLIST::INVOICEBLIST(const peldll::OpenArgs& args) : INVOICE(peldll::DeferOpen{}) {
  Init(args);
  OpenClient();
}

INVOICEBLIST::INVOICEBLIST(peldll::DeferOpen d) : INVOICE(d) {}

void INVOICEBLIST::OpenClient() { client_ = std::make_unique<orders::NamedTable>("CLIENT.dbf"); }

INVOICEBLIST::~INVOICEBLIST() = default;

orders::NamedTable& INVOICEBLIST::GETCLIENT() {
  const double ref = eof() ? 0 : Num(*this, "CLIENTREF");
  if (!client_->OnRecord() || client_->Number("CLIENTREF") != ref) {
    if (ref == 0) client_->Leave();
    else (void)client_->Find("clref", "CLIENTREF", ref);
  }
  return *client_;
}

std::string INVOICEBLIST::SHOWCLIENTNAME() { return GETCLIENT().Text("SEARCHNAME"); }

std::string INVOICEBLIST::SHOWCLIENTADDRESS() {
  orders::NamedTable& c = GETCLIENT();
  std::string out = Trimmed(c, "STREET1");
  const std::string street2 = Trimmed(c, "STREET2");
  if (!street2.empty()) out += (out.empty() ? "" : " ") + street2;
  const std::string suburb = Trimmed(c, "SUBURB");
  if (!suburb.empty()) out += (out.empty() ? "" : ", ") + suburb;
  out += " " + Trimmed(c, "COUNTRY");
  if (c.Number("POSTCODE") != 0) out += " " + runtime::NTrim(c.Number("POSTCODE"));
  return out;
}

std::string INVOICEBLIST::SHOWCLIENTCONTACTS() {
  orders::NamedTable& c = GETCLIENT();
  std::string out = TrimEnd(c, "CONTACT1");
  if (!runtime::AllTrim(c.Text("CONTACT2")).empty()) out += " - " + TrimEnd(c, "CONTACT2");
  return out;
}

std::string INVOICEBLIST::SHOWCLIENTPHONE() {
  orders::NamedTable& c = GETCLIENT();
  std::string out = TrimEnd(c, "TELEPHONE1");
  if (!runtime::AllTrim(c.Text("TELEPHONE2")).empty()) out += " - " + TrimEnd(c, "TELEPHONE2");
  return runtime::AllTrim(out);
}

std::string INVOICEBLIST::Terms() {
  const double code = GETCLIENT().Number("TERMS");
  if (termsText) return termsText(code);
  return pel3dll::TableGet(pel3dll::TableExpand("PAYMENT TERMS", 1), code);
}

std::string INVOICEBLIST::SHOWCLIENTACCSTATUS() {
  orders::NamedTable& c = GETCLIENT();
  if (!c.OnRecord()) return "Client Not Found";
  const double limit = c.Number("LIMIT");
  if (limit == 0) return "Refer:";
  if (limit == -1) return "Stop Credit:";
  if (limit == -2) return "Closed:";
  const double owing = c.Number("COVERDUE2") + c.Number("COVERDUE") + c.Number("CDUE") + c.Number("CCURRENT") +
                       c.Number("BOOKED");
  if (limit < owing) return "Limit Exceeded:";
  return Terms();
}

bool INVOICEBLIST::SHOWCLIENTCASH() {
  orders::NamedTable& c = GETCLIENT();
  if (!c.OnRecord()) return false;
  if (runtime::Upper(c.Text("SEARCHNAME")).find("CASH") != std::string::npos) return true;
  const std::string terms = runtime::Upper(Terms());
  return terms.find("COD") != std::string::npos || terms.find("C.O.D.") != std::string::npos;
}

int INVOICEBLIST::SHOWCLIENTEDESP() {
  orders::NamedTable& c = GETCLIENT();
  return (c.Logic("EMAILRDEL") ? 4 : 0) + (c.Logic("SMSRDEL") ? 512 : 0);
}

int INVOICEBLIST::SHOWCLIENTEDEL() {
  orders::NamedTable& c = GETCLIENT();
  return (c.Logic("EMAILDEL") ? 8 : 0) + (c.Logic("SMSDEL") ? 1024 : 0);
}

bool INVOICEBLIST::SHOWCLIENTINVGOODS() { return GETCLIENT().Logic("INVGOODS"); }
bool INVOICEBLIST::SHOWCLIENTWARNING() { return GETCLIENT().Logic("WARNING"); }
double INVOICEBLIST::SHOWCLIENTLIMIT() { return GETCLIENT().Number("LIMIT"); }
double INVOICEBLIST::SHOWCLIENTMLIMIT() { return GETCLIENT().Number("MLIMIT"); }
int INVOICEBLIST::SHOWCLIENTSREP() { return static_cast<int>(GETCLIENT().Number("PAY_NO")); }
int INVOICEBLIST::SHOWCLIENTSECTOR() { return static_cast<int>(GETCLIENT().Number("ISECTOR")); }
runtime::Date INVOICEBLIST::SHOWCLIENTOPEN() { return GETCLIENT().Get("OPENDATE").date(); }
int INVOICEBLIST::SHOWCLIENTDELIVERYAREA() { return static_cast<int>(GETCLIENT().Number("POINTS")); }

std::string INVOICEBLIST::SHOWUSER(bool composed) {
  const double payNo = GETCLIENT().Number("PAY_NO");
  if (payNo == 0) return "";
  USERS users;
  if (!users.isOpen() || !users.setOrder("PAY_NO") || !users.seek(runtime::Value(payNo)) || !users.found()) return "";
  return composed ? users.USERNAMECOMPOSED() : users.GETNAMES();
}

std::string INVOICEBLIST::SHOWCLIENTTOOLTIP(int mode) {
  const std::string crlf = "\r\n";
  std::string out = "     Client: " + SHOWCLIENTNAME() + crlf + "    Address: " + SHOWCLIENTADDRESS() + crlf +
                    "  Telephone: " + SHOWCLIENTPHONE() + crlf + "   Contacts: " + SHOWCLIENTCONTACTS() + crlf +
                    "Team Member: " + SHOWUSER(true);
  if (mode == 32 || mode == 256) {
    out += crlf + "    Account: " + SHOWCLIENTACCSTATUS() + crlf + "Total Limit: " +
           runtime::Transform(runtime::Value(SHOWCLIENTLIMIT()), "$99,999,999") + crlf + "Month Limit: " +
           runtime::Transform(runtime::Value(SHOWCLIENTMLIMIT()), "$99,999,999") + crlf;
  }
  return out;
}

INVOICEQTY::INVOICEQTY(const peldll::OpenArgs& args) : INVOICEBLIST(peldll::DeferOpen{}) {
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
  for (; !items_->eof() && Num(*items_, "ORDER") == n; (void)items_->skip(1)) {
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
    if (!items_->fieldGet("CUTFLAG").logic() && Num(*items_, "DELREF") != 0) total += items_->WEIGHT();
  }
  return total;
}

}  // namespace didodevo
