/*
 * Turns the stored GCP and GLASS records into one AppSettings and holds the rules that give the
 * raw values their meaning. LoadAppSettings reads the columns through SettingsSource and passes
 * those needing a rule to the small functions above it. Others, such as InvoiceMinimum and
 * BankDetails, are applied later by the getters to values already loaded. Nothing is kept between
 * calls; besides their arguments, the functions read only the environment, for the server and SMS
 * domain defaults.
 */
#include "didodevo/business/app_settings.h"

#include "didodevo/business/cut_off_time.h"

#include <algorithm>
#include <cstdlib>

#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

// The cast drops any fraction: 7.9 becomes 7.
int Whole(const SettingsSource& s, const char* column) { return static_cast<int>(s.get(column).number()); }
double Number(const SettingsSource& s, const char* column) { return s.get(column).number(); }
bool Logic(const SettingsSource& s, const char* column) { return s.get(column).logic(); }
std::string Trimmed(const SettingsSource& s, const char* column) { return runtime::AllTrim(s.get(column).text()); }
// Keeps the text as stored, padding included; a reader who needs it tidy trims it, as
// DELIVERYCHARGELABEL does.
std::string Raw(const SettingsSource& s, const std::string& column) { return s.get(column).text(); }

// A variable that is unset and one that holds only blanks both give the fallback.
std::string FromEnvironment(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  const std::string value = v ? runtime::AllTrim(v) : std::string();
  return value.empty() ? std::string(fallback) : value;
}

}  // namespace

// The stored label counts for charge type 1 alone; any other type is called "Delivery", whatever
// the record holds.
std::string DeliveryChargeLabel(int chargeType, std::string_view storedLabel) {
  return chargeType == 1 ? std::string(storedLabel) : std::string("Delivery");
}

// The number beside each label is the choice's value, not its place in the list. Charges 1 to 3
// keep their own numbers and are offered even with a blank label. Percentage takes 4, so charges 4
// to 9 move up by one: the fifth charge, labels[4], is offered as 6.
std::vector<ChargeChoice> DeliveryChargeChoices(const std::array<std::string, 9>& labels) {
  std::vector<ChargeChoice> choices = {
      {"No Charge", 0}, {labels[0], 1}, {labels[1], 2}, {labels[2], 3}, {"Percentage", 4}};
  for (int i = 4; i <= 9; ++i) {
    // A blank label drops its choice without renumbering the rest, so the values stay the same
    // when a charge in between has no label.
    if (!runtime::AllTrim(labels[i - 1]).empty()) choices.emplace_back(labels[i - 1], i + 1);
  }
  return choices;
}

std::string DefaultMakerServer() { return FromEnvironment("GLASS_MAKER_SERVER", kMakerServer); }
std::string SmsDomain() { return FromEnvironment("GLASS_SMS_DOMAIN", kSmsDomain); }

// Two zeros are taken as no limits set and become 999.999 each. A single zero is a real limit: 0
// and 5 stay 0 and 5.
std::pair<double, double> CostVariance(double below, double above) {
  if (below == 0 && above == 0) return {999.999, 999.999};
  return {below, above};
}

// Only the address can be stored; the port is fixed. A blank address falls back to the environment
// variable, then to the built-in server.
ServerAddress MakerServer(std::string_view storedAddress) {
  const std::string address = runtime::AllTrim(storedAddress);
  return {address.empty() ? DefaultMakerServer() : address, kMakerPort};
}

// Gives five bands in every case, zero limits included, named "1" to "5" by position. The text is
// six wide with three decimals, so 4 reads " 4.000".
std::vector<ThicknessBand> ThicknessBands(const std::array<double, 5>& limits) {
  std::vector<ThicknessBand> bands;
  for (int n = 1; n <= 5; ++n) bands.push_back({limits[n - 1], runtime::Str(limits[n - 1], 6, 3), std::to_string(n)});
  return bands;
}

// Readers pick these elements by position, so the order must hold: index 0 is the company name,
// which a reload carries over, and index 9 is the blank that GETEMAILHEADER fills.
runtime::Array CompanyEmailHeader(const std::string& company, const SettingsSource& glass) {
  // The numbers sit inside a line: their stored padding would print as gaps.
  const std::string acn = Trimmed(glass, "ACN"), abn = Trimmed(glass, "ABN");
  // A number not stored leaves a single space, so the line never shows "A.C.N." with nothing after
  // it.
  std::string numbers = acn.empty() ? std::string(" ") : "A.C.N. " + acn + "    ";
  numbers += abn.empty() ? std::string(" ") : "A.B.N. " + abn;
  return runtime::Array{runtime::Value(company),
                        runtime::Value(numbers),
                        runtime::Value(Raw(glass, "ADDR1")),
                        runtime::Value(Raw(glass, "ADDR2")),
                        runtime::Value("PHONE " + Trimmed(glass, "PHONE") + "    FAX " + Trimmed(glass, "FAX")),
                        runtime::Value(Trimmed(glass, "LOGO1")),
                        runtime::Value(Trimmed(glass, "LOGO3")),
                        runtime::Value(false),
                        runtime::Value(Raw(glass, "ADDR3")),
                        runtime::Value(std::string())};
}

int PriorityOrder(int kind, int normal, int ncr, int rebatch) {
  if (kind == 2) return ncr;
  if (kind == 3) return rebatch;
  return normal;
}

// Gives the highest minimum among the kinds whose bits are set, and takes 0 as the first kind.
// With minimums 50, 80, 120 and 30, bits 5 pick the first and third and give 120. Bits above the
// fourth are ignored.
double InvoiceMinimum(int kindBits, const std::array<double, 4>& minimums) {
  if (kindBits == 0) kindBits = 1;
  double result = 0.0;
  for (int i = 0; i < 4; ++i) {
    if ((kindBits & (1 << i)) != 0) result = std::max(result, minimums[i]);
  }
  return result;
}

// Looks for the reference first. If it is 0 or not in the list, the first account marked as
// default is used, and with no default either, both strings come back empty.
std::pair<std::string, std::string> BankDetails(const std::vector<BankAccount>& accounts, int reference) {
  const BankAccount* found = nullptr;
  if (reference != 0) {
    auto it =
        std::find_if(accounts.begin(), accounts.end(), [&](const BankAccount& a) { return a.accRef == reference; });
    if (it != accounts.end()) found = &*it;
  }
  if (found == nullptr) {
    auto it = std::find_if(accounts.begin(), accounts.end(), [](const BankAccount& a) { return a.isDefault; });
    if (it != accounts.end()) found = &*it;
  }
  return found ? std::make_pair(found->bsb, found->accNumber) : std::make_pair(std::string(), std::string());
}

std::vector<BankAccount> BankList(xbase::DataServer& accounts, const std::vector<BankAccount>& previous) {
  const uint32_t count = accounts.isOpen() ? accounts.recCount() : 0;
  // A closed or empty table is no reason to lose the accounts already known, so the previous list
  // is returned.
  if (count == 0) return previous;
  std::vector<BankAccount> list(count);
  size_t row = 0;
  // The row test keeps the walk inside the list, whose size was fixed from the count, should
  // records be added meanwhile.
  for (bool more = accounts.goTop(); more && !accounts.eof() && row < list.size(); more = accounts.skip(1), ++row) {
    list[row] = {static_cast<int>(accounts.fieldGet("ACCREF").number()), runtime::Trim(accounts.fieldGet("BSB").text()),
                 runtime::Trim(accounts.fieldGet("ACCNUMBER").text()), accounts.fieldGet("ISDEFAULT").logic()};
  }
  return list;
}

// The account name is preferred; the address stands in when it is blank.
std::string EmailAccount(std::string_view account, std::string_view address) {
  const std::string a = runtime::AllTrim(account);
  return a.empty() ? runtime::AllTrim(address) : a;
}

std::string SmsName(std::string_view account) { return runtime::AllTrim(account) + "@" + SmsDomain(); }

// Column names are put together from prefix, bound and row: the third row of "SA" is SAMIN03,
// SAMAX03 and SAPC03. FollowedColumn lists the same names and must change with them.
pricing::ITEMVOLUME ItemVolumeOf(const SettingsSource& gcp) {
  auto bands = [&](const std::string& p) {
    pricing::ChargeBands b{};
    for (int i = 0; i < 5; ++i) {
      const std::string n = "0" + std::to_string(i + 1);
      b[i] = {gcp.get(p + "MIN" + n).number(), gcp.get(p + "MAX" + n).number(), gcp.get(p + "PC" + n).number()};
    }
    return b;
  };
  pricing::ITEMVOLUME v;
  v.CONFIGURE(gcp.get("LMINMAX").logic(), bands("SA"), bands("ST"), bands("SL"));
  return v;
}

// Starts from a fresh AppSettings, so a field not assigned below keeps its initial value.
AppSettings LoadAppSettings(const SettingsSource& gcp, const SettingsSource& glass) {
  AppSettings s;
  // Head-office link, maker's server and reference: columns of later files.
  if (gcp.has("HEADOFFICE") && gcp.has("HOIPADDR")) {
    s.LHEADOFFICE = Logic(gcp, "HEADOFFICE");
    s.AHEADOFFICE = ServerAddress{Raw(gcp, "HOIPADDR"), Whole(gcp, "HOIPPORT")};
  }
  s.ACORVANIP = MakerServer(gcp.has("CORVANIP") ? Raw(gcp, "CORVANIP") : std::string());
  if (gcp.has("CORVANREF")) s.NCORVANREF = Whole(gcp, "CORVANREF");
  s.LTAGINVRUN = Logic(gcp, "TAGINVRUN");
  s.LCHANGEPROD = Logic(gcp, "CHANGEPROD");
  s.LCLIENTFOLD = Logic(gcp, "CLIENTFOLD");
  // The order-entry defaults store a slot (1 for 00:00); kept as the quarter-hour count.
  s.NTIMESTAMP = gcp.has("CUTOFFTIME") ? CutOffQuarter(gcp.get("CUTOFFTIME").number()) : kNoCutOff;
  s.PRIORITYNORMAL = Whole(gcp, "PNORMAL");
  s.PRIORITYNCR = Whole(gcp, "PNCR");
  s.PRIORITYREBATCH = Whole(gcp, "PREBATCH");
  s.LCLIENTLISTSALESPERSON = Logic(gcp, "LCLISTSALE");
  s.LPIECEPROCESSING = Logic(gcp, "LPIECEPRO");
  s.LCREDITLIMITRS = Logic(glass, "LRUNSCRLIM");
  static const char* const kServices[5] = {"RAREF", "RAREF1", "RAREF2", "RAREF3", "RAREF4"};
  static const char* const kWidths[5] = {"SWID1", "SWID2", "SWID3", "SWID4", "SWID5"};
  // Read once from GLASS and used twice: paired with the GCP services here, and made into the
  // thickness bands further down.
  std::array<double, 5> limits{};
  for (int i = 0; i < 5; ++i) {
    limits[i] = Number(glass, kWidths[i]);
    s.ARARRIS.push_back({Whole(gcp, kServices[i]), limits[i]});
  }
  s.AOEBUFFER = {Whole(gcp, "OEBUFF1"), Whole(gcp, "OEBUFF2"), Whole(gcp, "OEBUFF3")};
  // Column names do not always tell their use: CUTTYPE holds the minimum lead days, and below,
  // SECTAG feeds LTAGINVINOE and GRAPH the SMS name.
  s.NMINLEADDAYS = Whole(glass, "CUTTYPE");
  s.CDELLABEL = DeliveryChargeLabel(Whole(gcp, "DELCHGTYPE"), Raw(gcp, "DELCHGLAB"));
  s.LAUTODELIVERYCHARGE = Logic(gcp, "AUTODELIV");
  s.cLicenceName = Trimmed(glass, "COMPANY");
  s.cREmoteHost = Trimmed(glass, "REMHOST");
  s.nREmotePort = Whole(glass, "REMPORT");
  s.lREmoteSecure = Logic(glass, "REMSECURE");
  s.cREmoteUser = Trimmed(glass, "REMUSER");
  s.NEMAILTRIES = Whole(glass, "EMAILTRIES");
  s.NEMAILFILES = Whole(glass, "EMAILFILES");
  s.NINVDAYS = Whole(glass, "INVDAYS");
  s.LTAGINVINOE = Logic(glass, "SECTAG");
  s.DPURGEDATE = glass.get("PURGEDATE").date();
  s.LPRODSTREAMSERVICES = Logic(glass, "PSSFILTER");
  s.LPRODSTREAMSELECT = Logic(glass, "PSSELECT");
  s.NGST = Number(glass, "STAX1");
  s.branch = Whole(glass, "BRANCH");
  s.LOEFILTER = Logic(glass, "LOEFILTER");
  // Needs cLicenceName, so it must stay below the line that reads COMPANY.
  s.AEMAILHEADER = CompanyEmailHeader(s.cLicenceName, glass);
  std::tie(s.NCOSTVARMIN, s.NCOSTVARMAX) = CostVariance(Number(glass, "VARIMIN"), Number(glass, "VARIMAX"));
  // The order is that of InvoiceMinimum's bits: 1, 2, 4 and 8.
  s.AINVMIN = {Number(gcp, "INVMIN"), Number(gcp, "INVMINI"), Number(gcp, "INVMINL"), Number(gcp, "INVMINT")};
  s.LITEMRUNSHT = Logic(gcp, "LITEMRUN");
  s.LNEXTSTATION = Logic(gcp, "LNEXTSTAT");
  s.CWEBSITE = Trimmed(glass, "WEBSITE");
  s.cEmailAddress = Trimmed(glass, "EMAIL");
  s.cEmailAccount = Trimmed(glass, "EMAILACC");
  s.cEmailReport = Trimmed(glass, "EMAILREPS");
  s.LITEMPAYTAB = Logic(gcp, "ITEMPAYTAB");
  s.LSTOCKDEC = Logic(gcp, "STOCKDEC");
  s.LSTATWASH = Logic(gcp, "NOSWASH");
  s.LSTATPAINT = Logic(gcp, "NOSPAINT");
  s.LSTATTOUGH = Logic(gcp, "NOSTOUGH");
  s.LSTATASSEM = Logic(gcp, "NOSASSEM");
  s.NDOCSTORE = Whole(gcp, "DOCUMENTS");
  s.LSTATBYPASS = Logic(gcp, "MONSTATBP");
  s.LDEFINVTAG = Logic(gcp, "DEFINVTAG");
  s.LNCRVALUE = Logic(gcp, "NCRVALUE");
  s.NPLDEPART = Whole(gcp, "PLDEPART");
  s.NSTAMPPOS = Whole(gcp, "STAMPPOS");
  s.LSTAMPDISPLAY = Logic(gcp, "STAMPDISP");
  s.LLMINAUTH = Logic(gcp, "LMINAUTH");
  s.NDELCHARGEPC = Number(gcp, "DELIVPC");
  // Charge n sits at index n - 1 in both arrays, as GETDELCHG1 to GETDELCHG9 and
  // DeliveryChargeChoices expect. The labels must all be read before the choices are built.
  std::array<std::string, 9> labels;
  for (int i = 1; i <= 9; ++i) {
    s.NDELCHARGE[i - 1] = Number(gcp, ("DELCHG" + std::to_string(i)).c_str());
    labels[i - 1] = Raw(gcp, "DELCHGL" + std::to_string(i));
  }
  s.ADELCHGLABEL = DeliveryChargeChoices(labels);
  s.thicknessBands = ThicknessBands(limits);
  s.CSMSNAME = Trimmed(glass, "GRAPH");
  s.LPTLAB = Logic(glass, "LPTOUGHLAB");
  // Order entry reads these: without them every item deletion would be
  // refused and no percentage delivery charge would apply.
  s.SCANFREQUENCY = Whole(gcp, "SCANFREQ");
  s.NDELCHARGETYPE = Whole(gcp, "DELCHGTYPE");
  s.CITEMDEL = Trimmed(glass, "ITEMDEL");
  s.LOEITEMDEL = Logic(glass, "OEITEMDEL");
  s.OIVOL = ItemVolumeOf(gcp);
  return s;
}

}  // namespace didodevo
