/*
 * Turns numbered merge fields into text from a client and a contact record. One table pairs each
 * number with a label and a function that reads its value; HASHEVAL looks a number up there,
 * HASHPROC gives the merge engine a callback into HASHEVAL, and HASHLABEL lists the labels from
 * the same table. Nothing is kept between calls, and the client and contact records are read where
 * they stand, so the caller positions them first.
 */
#include "didodevo/business/windows/search_data.h"

#include <optional>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/richtext/merge_fields.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

// The highest number the merge syntax accepts and the start of the label loop. The table ends at
// 42, so 43 to 50 are accepted but unused; a field numbered above 50 would need this raised.
constexpr int kLastField = 50;
constexpr char kMoney[] = "$999,999,999.99";
constexpr char kLimit[] = "$999,999,999.00";

// The helpers below read through here, so a null or closed table, a position outside the records
// and an unknown column all end as an empty value instead of a failed read.
runtime::Value Field(xbase::DataServer* t, const char* column) {
  if (t == nullptr || !t->isOpen() || t->eof() || t->bof()) return {};
  const int pos = t->fieldPos(column);
  return pos > 0 ? t->fieldGet(pos) : runtime::Value();
}
std::string Text(xbase::DataServer* t, const char* column) { return Field(t, column).text(); }
double Num(xbase::DataServer* t, const char* column) { return Field(t, column).number(); }
std::string ShortDate(xbase::DataServer* t, const char* column) {
  const runtime::Date d = Field(t, column).date();
  // A blank date becomes an empty string, so no empty date pattern can reach a letter.
  return d.isBlank() ? std::string() : runtime::DTOC(d);
}
std::string Pic(xbase::DataServer* t, const char* column, const char* picture) {
  return runtime::Transform(runtime::Value(Num(t, column)), picture);
}
// Post codes are numeric columns, so they are turned into text without padding blanks before they
// join an address line.
std::string Postcode(xbase::DataServer* t, const char* column) { return runtime::NTrim(Num(t, column)); }

// A termsText function given by the caller wins over the code table. Fields 16 and 33 share this,
// so a change here shows in both.
std::string Terms(const MergeSources& s) {
  const double code = Num(s.client, "TERMS");
  if (s.termsText) return s.termsText(code);
  return pel3dll::TableGet(pel3dll::TableExpand("PAYMENT TERMS", 1), code);
}

struct FieldDef {
  int n;
  const char* label;
  // A plain function pointer, so the lambdas in the table cannot capture; whatever a field needs
  // has to come through MergeSources.
  std::string (*value)(const MergeSources&);
};

// Letters refer to fields by number, so renumbering an entry changes what existing letters print.
// 10 and 30 are unused. The order of the rows does not matter to the search, but with a duplicate
// number the first row would win.
const FieldDef kFields[] = {
    {0, "Today's Date", [](const MergeSources&) { return settings::DATEDCMY(runtime::Date::Today()); }},
    {1, "Account Opened Date", [](const MergeSources& s) { return ShortDate(s.client, "OPENDATE"); }},
    {2, "Client Search Name", [](const MergeSources& s) { return Text(s.client, "SEARCHNAME"); }},
    {3, "Client Address - Suburb", [](const MergeSources& s) { return Text(s.client, "SUBURB"); }},
    {4, "Client Address - Street 1", [](const MergeSources& s) { return Text(s.client, "STREET1"); }},
    {5, "Client Address - Street 2", [](const MergeSources& s) { return Text(s.client, "STREET2"); }},
    {6, "Client Address - State", [](const MergeSources& s) { return Text(s.client, "COUNTRY"); }},
    {7, "Client Delivery Address - Street 1", [](const MergeSources& s) { return Text(s.client, "DSTREET1"); }},
    {8, "Client Delivery Address - Street 2", [](const MergeSources& s) { return Text(s.client, "DSTREET2"); }},
    {9, "Client Delivery Address - Suburb", [](const MergeSources& s) { return Text(s.client, "DSUBURB"); }},
    {11, "Client Delivery Address - Post Code", [](const MergeSources& s) { return Postcode(s.client, "DPOSTCODE"); }},
    {12, "Client Address - Post Code", [](const MergeSources& s) { return Postcode(s.client, "POSTCODE"); }},
    {13, "Client Email", [](const MergeSources& s) { return Text(s.client, "EMAIL"); }},
    {14, "Client Telephone - 1", [](const MergeSources& s) { return Text(s.client, "TELEPHONE1"); }},
    {15, "Client Telephone - 2", [](const MergeSources& s) { return Text(s.client, "TELEPHONE2"); }},
    {16, "Client Terms", [](const MergeSources& s) { return Terms(s); }},
    {17, "Client Type",
     [](const MergeSources& s) {
       // A missing value stops here, before the conversion to a number could make it look like a
       // real type code. A code that is not in the list gives an empty text too.
       if (Field(s.client, "CUSTTYPE").isNil()) return std::string();
       const int code = static_cast<int>(Num(s.client, "CUSTTYPE"));
       for (const settings::CodePair& p : settings::ACUSTTYPE())
         if (p.code == code) return p.text;
       return std::string();
     }},
    {18, "Client Credit Limit", [](const MergeSources& s) { return Pic(s.client, "LIMIT", kLimit); }},
    {19, "Client Monthly Credit Limit", [](const MergeSources& s) { return Pic(s.client, "MLIMIT", kLimit); }},
    {20, "Contact Label Name", [](const MergeSources& s) { return Text(s.contact, "LAB_NAME"); }},
    {21, "Contact Surname", [](const MergeSources& s) { return Text(s.contact, "SEARCHNAME"); }},
    {22, "Contact Given Names", [](const MergeSources& s) { return Text(s.contact, "FIRSTNAME"); }},
    {23, "Contact Name Composed",
     [](const MergeSources& s) {
       // With one name missing, the joining blank is left at an end, and HASHEVAL trims it away:
       // an empty first name and "Smith" end as "Smith".
       return runtime::AllTrim(Text(s.contact, "FIRSTNAME")) + " " + runtime::AllTrim(Text(s.contact, "SEARCHNAME"));
     }},
    {24, "Contact Salutation", [](const MergeSources& s) { return Text(s.contact, "SALUTATION"); }},
    {25, "Contact Position",
     [](const MergeSources& s) {
       const double position = Num(s.contact, "POSITION");
       return s.positionText ? s.positionText(position) : DISPLAYRELATIONSHIP(position);
     }},
    {26, "Client Address Composed",
     [](const MergeSources& s) {
       // The state part of the address is read from the COUNTRY column, as in field 6.
       return SEARCHDATA::COMPOSEADDRESS(Text(s.client, "STREET1"), Text(s.client, "STREET2"), Text(s.client, "SUBURB"),
                                         Text(s.client, "COUNTRY"), Postcode(s.client, "POSTCODE"));
     }},
    {27, "Client Delivery Address Composed",
     [](const MergeSources& s) {
       return SEARCHDATA::COMPOSEADDRESS(Text(s.client, "DSTREET1"), Text(s.client, "DSTREET2"),
                                         Text(s.client, "DSUBURB"), Text(s.client, "DCOUNTRY"),
                                         Postcode(s.client, "DPOSTCODE"));
     }},
    {28, "Client Contact 1 (Client Address Tab Page)",
     [](const MergeSources& s) { return Text(s.client, "CONTACT1"); }},
    {29, "Client Contact 2 (Client Address Tab Page)",
     [](const MergeSources& s) { return Text(s.client, "CONTACT2"); }},
    {31, "Client - Sales Person",
     [](const MergeSources& s) {
       const double payNo = Num(s.client, "PAY_NO");
       // A salesPerson function given by the caller is asked first, even for a pay number below 1;
       // the check after it guards only the look-up in USERS.
       if (s.salesPerson) return s.salesPerson(payNo);
       if (payNo < 1) return std::string();
       USERS users;
       // The order must be set before the seek, since the seek searches by pay number. A failure
       // at any of these steps gives an empty name.
       if (!users.isOpen() || !users.setOrder("PAY_NO") || !users.seek(runtime::Value(payNo)) || !users.found())
         return std::string();
       return users.USERNAMECOMPOSED();
     }},
    {32, "Client - Accounts Email", [](const MergeSources& s) { return Text(s.client, "EMAIL"); }},
    {33, "Client - Terms", [](const MergeSources& s) { return Terms(s); }},
    {34, "Client - ATB 90 Days", [](const MergeSources& s) { return Pic(s.client, "OVERDUE2A", kMoney); }},
    {35, "Client - ATB 60 Days", [](const MergeSources& s) { return Pic(s.client, "OVERDUEA", kMoney); }},
    {36, "Client - Last Payment", [](const MergeSources& s) { return Pic(s.client, "LASTPAYA", kMoney); }},
    {37, "Client - ATB Due", [](const MergeSources& s) { return Pic(s.client, "DUEA", kMoney); }},
    {38, "Client - ATB Balance", [](const MergeSources& s) { return Pic(s.client, "BALANCEA", kMoney); }},
    {39, "Client - Current 90 Days", [](const MergeSources& s) { return Pic(s.client, "COVERDUE2A", kMoney); }},
    {40, "Client - Current 60 Days", [](const MergeSources& s) { return Pic(s.client, "COVERDUEA", kMoney); }},
    {41, "Client - Current Due", [](const MergeSources& s) { return Pic(s.client, "CDUEA", kMoney); }},
    {42, "Client - Last Payment Date", [](const MergeSources& s) { return ShortDate(s.client, "LPAYDATEA"); }},
};

// Null means the number is unused; HASHEVAL decides what that looks like to the caller.
const FieldDef* Find(int n) {
  for (const FieldDef& f : kFields)
    if (f.n == n) return &f;
  return nullptr;
}

}  // namespace

// The sources are read only when value is true, which lets labels be asked for with empty sources.
// noDefault affects labels only: for number 10 the label is "To Be Allocated" or empty, while the
// value is empty either way.
std::string SEARCHDATA::HASHEVAL(int n, bool value, bool noDefault, const MergeSources& sources) {
  const FieldDef* f = Find(n);
  if (!value) return f ? std::string(f->label) : (noDefault ? std::string() : std::string("To Be Allocated"));
  return runtime::AllTrim(f ? f->value(sources) : std::string(" "));
}

std::string SEARCHDATA::HASHPROC(const std::string& text, int mode, bool proper, const MergeSources& sources,
                                 MergeTarget target) {
  const richtext::MergeSyntax syntax{mode == 3 ? '~' : '#', kLastField};
  // An unused number stands for an empty value, never for itself.
  const richtext::FieldValue value = [&](int n) -> std::optional<std::string> {
    std::string v = HASHEVAL(n, true, true, sources);
    // Proper case is applied to the finished value of whichever field is merged, so it also
    // reaches composed addresses, state names and e-mail addresses.
    return proper ? runtime::Proper(v) : v;
  };
  return target == MergeTarget::kRtf ? richtext::MergeStored(text, syntax, value)
                                     : richtext::MergeText(text, syntax, value);
}

std::vector<std::pair<int, std::string>> SEARCHDATA::HASHLABEL() {
  std::vector<std::pair<int, std::string>> out;
  // Counts down from 50, but 50 to 43, 30 and 10 have no label and drop out, so the first pair is
  // 42 and the last is 0.
  for (int n = kLastField; n >= 0; --n) {
    // noDefault must be true here: otherwise the unused numbers would be listed as "To Be
    // Allocated".
    const std::string label = runtime::Proper(HASHEVAL(n, false, true, {}));
    if (!label.empty()) out.emplace_back(n, label);
  }
  return out;
}

std::string SEARCHDATA::COMPOSEADDRESS(const std::string& street1, const std::string& street2,
                                       const std::string& suburb, const std::string& state,
                                       const std::string& postCode) {
  std::string result = runtime::AllTrim(street1);
  // The line break goes in only when both street lines have text, so a missing one leaves no blank
  // line.
  if (!result.empty() && !runtime::AllTrim(street2).empty()) result += "\n";
  result += runtime::AllTrim(street2);
  // The suburb decides the whole last line: without it the state and post code are left out too.
  // "1 High St", no second street, "Carlton", "VIC" and "3053" give two lines, "1 High St" and
  // "Carlton VIC 3053".
  if (!runtime::AllTrim(suburb).empty()) {
    if (!result.empty()) result += "\n";
    result += runtime::AllTrim(suburb) + " " + runtime::AllTrim(state) + " " + postCode;
  }
  return result;
}

}  // namespace didodevo
