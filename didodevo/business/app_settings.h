#pragma once
// The system settings the application object holds: read once at start-up
// from the one record of GCP (company) and GLASS (branch), and handed out
// by the getters (app_getters.h). A change made in a settings window is
// seen at the next start.
//
// The load is a function of the two records, read through SettingsSource,
// so it can be checked without a data folder. The rules of single settings
// (the delivery label, the charge choices, the cost-variance default ...)
// are plain functions beside it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "didodevo/data/clients/branch_data.h"
#include "didodevo/pricing/item_volume.h"
#include "peldll/tables/table_object.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace didodevo {

// The maker's support server when GCP gives none (DefaultMakerServer); its
// port is always 6060.
inline constexpr char kMakerServer[] = "203.0.113.10";
inline constexpr int kMakerPort = 6060;
// The mail domain of the SMS gateway account (SmsDomain): an SMS goes to
// "<number>@<domain>" and is sent as "<account>@<domain>".
inline constexpr char kSmsDomain[] = "sms.gateway.example";

// The installation's own values, from the environment, each trimmed, with
// the constants above when unset or blank: $GLASS_MAKER_SERVER and
// $GLASS_SMS_DOMAIN.
std::string DefaultMakerServer();
std::string SmsDomain();

// One settings record: a column by name (letter case ignored), and whether
// the file has that column at all.
class SettingsSource {
 public:
  virtual ~SettingsSource() = default;
  virtual bool has(std::string_view column) const = 0;
  // The column's value; nil when the file lacks it.
  virtual runtime::Value get(std::string_view column) const = 0;
};

// The current record of an open table as the settings load reads it.
class TableSource : public SettingsSource {
 public:
  explicit TableSource(peldll::TableObject& table) : table_(table) {}
  bool has(std::string_view column) const override { return table_.fieldPos(column) != 0; }
  runtime::Value get(std::string_view column) const override {
    return has(column) ? table_.fieldGet(column) : runtime::Value();
  }

 private:
  peldll::TableObject& table_;
};

struct ServerAddress {
  std::string address;
  int port = 0;
  bool operator==(const ServerAddress&) const = default;
};

// A thickness band's default service: {service reference, band limit, mm}.
struct ServiceBand {
  int serviceRef = 0;
  double limit = 0;
  bool operator==(const ServiceBand&) const = default;
};

// A thickness band as the pick lists show it: {limit, "  4.000", "1"}.
struct ThicknessBand {
  double limit = 0;
  std::string text;  // the limit 6 wide with 3 decimals
  std::string band;  // "1" to "5"
  bool operator==(const ThicknessBand&) const = default;
};

// A delivery-charge choice {label, charge type}.
using ChargeChoice = std::pair<std::string, int>;

struct BankAccount {
  int accRef = 0;
  std::string bsb;
  std::string accNumber;
  bool isDefault = false;
};

struct AppSettings {
  // --- from GCP
  bool LHEADOFFICE = false;
  std::optional<ServerAddress> AHEADOFFICE;  // none: the file lacks HEADOFFICE or HOIPADDR
  ServerAddress ACORVANIP;
  int NCORVANREF = 0;
  bool LTAGINVRUN = false;
  bool LCHANGEPROD = false;
  bool LCLIENTFOLD = false;
  int PRIORITYNORMAL = 0;
  int PRIORITYNCR = 0;
  int PRIORITYREBATCH = 0;
  bool LCLIENTLISTSALESPERSON = false;
  bool LPIECEPROCESSING = false;
  std::vector<ServiceBand> ARARRIS;  // 5 rows once loaded
  std::array<int, 3> AOEBUFFER{};
  std::string CDELLABEL;
  bool LAUTODELIVERYCHARGE = false;
  std::array<double, 4> AINVMIN{};  // annealed, IGU, laminated, toughened
  bool LITEMRUNSHT = false;
  bool LNEXTSTATION = false;
  bool LITEMPAYTAB = false;
  bool LSTOCKDEC = false;
  bool LSTATWASH = false;
  bool LSTATPAINT = false;
  bool LSTATTOUGH = false;
  bool LSTATASSEM = false;
  int NDOCSTORE = 0;  // 1 storage on, 2 invoices, 4 cutting tickets, 8 quotes
  bool LSTATBYPASS = false;
  bool LDEFINVTAG = false;
  bool LNCRVALUE = false;
  int NPLDEPART = 0;
  int NSTAMPPOS = 0;
  bool LSTAMPDISPLAY = false;
  bool LLMINAUTH = false;
  double NDELCHARGEPC = 0.0;
  std::array<double, 9> NDELCHARGE{};  // NDELCHARGE1 to NDELCHARGE9
  std::vector<ChargeChoice> ADELCHGLABEL;
  int SCANFREQUENCY = 0;   // GCP.SCANFREQ, seconds
  int NDELCHARGETYPE = 0;  // GCP.DELCHGTYPE
  int SPLASHREF = 0;       // not loaded
  int NTIMESTAMP = -1;     // GCP.CUTOFFTIME as the quarter-hour count of the day; -1: no cut-off
  // --- from GLASS
  bool LCREDITLIMITRS = false;
  int NMINLEADDAYS = 0;
  std::string cLicenceName;
  std::string cREmoteHost;
  int nREmotePort = 0;
  bool lREmoteSecure = false;
  std::string cREmoteUser;
  int NEMAILTRIES = 0;
  int NEMAILFILES = 0;
  double NCOSTVARMIN = 0.0;
  double NCOSTVARMAX = 0.0;
  int NINVDAYS = 0;
  bool LTAGINVINOE = false;
  runtime::Date DPURGEDATE;
  bool LPRODSTREAMSERVICES = false;
  bool LPRODSTREAMSELECT = false;
  double NGST = 0.0;
  int branch = 0;  // for the shell window's branch number
  bool LOEFILTER = false;
  runtime::Array AEMAILHEADER;
  std::string CWEBSITE;
  std::string cEmailAddress;
  std::string cEmailAccount;
  std::string cEmailReport;
  std::string CSMSNAME;  // trimmed GLASS.GRAPH; SmsName() adds the gateway domain
  bool LPTLAB = false;
  std::string CITEMDEL;     // GLASS.ITEMDEL, "1" to "4"
  bool LOEITEMDEL = false;  // GLASS.OEITEMDEL
  std::vector<ThicknessBand> thicknessBands;
  std::vector<BankAccount> ABANKLIST;
  pricing::ITEMVOLUME OIVOL;  // the charge bands of GCP (LMINMAX, SA/ST/SL bands)
};

// The settings of the two records (steps of the load in their order; the
// mail password is not read here: the mail sender alone reads it).
// REQUIRES: the records passed the structure check (CHECKGCPFIELDS); the
// optional head-office and maker columns may be missing.
AppSettings LoadAppSettings(const SettingsSource& gcp, const SettingsSource& glass);
// The item volume configured from the settings record.
pricing::ITEMVOLUME ItemVolumeOf(const SettingsSource& gcp);

// --- rules of single settings
// The delivery charge's label: the stored label for type 1, else "Delivery".
std::string DeliveryChargeLabel(int chargeType, std::string_view storedLabel);
// {"No Charge", 0}, labels 1 to 3 with 1 to 3, {"Percentage", 4}, then
// each of labels 4 to 9 that is not blank, with its number + 1.
std::vector<ChargeChoice> DeliveryChargeChoices(const std::array<std::string, 9>& labels);
// Both limits 0: both 999.999; otherwise as stored.
std::pair<double, double> CostVariance(double below, double above);
// The maker's server: the stored address when not blank, else the default.
ServerAddress MakerServer(std::string_view storedAddress);
std::vector<ThicknessBand> ThicknessBands(const std::array<double, 5>& limits);
// The company header of e-mails, 10 elements (see the e-mail senders).
runtime::Array CompanyEmailHeader(const std::string& company, const SettingsSource& glass);
// The priority of an order kind: 2 NCR, 3 rebatch, anything else normal.
int PriorityOrder(int kind, int normal, int ncr, int rebatch);
// The largest minimum of the glass kinds in bits (0 counts as 1).
double InvoiceMinimum(int kindBits, const std::array<double, 4>& minimums);
// {BSB, account} of the account with the reference, else of the default
// account, else two blanks.
std::pair<std::string, std::string> BankDetails(const std::vector<BankAccount>& accounts, int reference);
// The accounts of the open bank-account table, in its order from the top: as
// many rows as its record count, the visible records' {ACCREF, BSB,
// ACCNUMBER, ISDEFAULT} first, the rest blank; an empty (or unopened) table
// gives the previous list.
std::vector<BankAccount> BankList(xbase::DataServer& accounts, const std::vector<BankAccount>& previous);
// The company's account address when there is one, else the production address.
std::string EmailAccount(std::string_view account, std::string_view address);
// "<account>@<gateway domain>".
std::string SmsName(std::string_view account);

// What the running application object holds for the business functions:
// the settings its start-up loaded.
// The program's application object is one; the getters (app_getters.h) find
// it through the framework's current application, so a new start begins
// from its own object's state.
struct AppSettingsHolder {
  virtual ~AppSettingsHolder() = default;
  AppSettings settings;
  // The branches, read from BRANCH the first time the settings load and kept
  // for the run (GETBRANCHDATA).
  std::unique_ptr<BRANCHDATA> OBDATA;
  // The data folder's settings mark the settings were read at (none until
  // a load or the first getter notes it), and that folder.
  std::optional<uint64_t> settingsMark;
  std::string markFolder;
};

}  // namespace didodevo
