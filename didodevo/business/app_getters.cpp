/*
 * Answers the program's questions about its system settings from one AppSettings, which Settings()
 * picks at each call: the application's own, else the innermost HeldSettings, else fresh initial
 * values. With an application, each such read first compares the folder's settings mark with the
 * one last read at, and loads the followed settings again when it has moved. The other half is the
 * commit followers registered at start-up for GLASS, GCP and BANKACC, which move that mark when a
 * followed value is saved. Getters that return a reference point into the live settings, so a
 * later call can change what the caller sees.
 */
#include "didodevo/business/app_getters.h"

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "didodevo/business/cut_off_time.h"
#include "didodevo/data/clients/bank_account.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "helpers/pel3dll/settings_mark.h"

#include <QTime>
#include "peldll/app/corvan_app_base.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

constexpr uint32_t kTotalCreditOverride = 0x8000000;
constexpr uint32_t kMonthlyCreditOverride = 0x4000000;

// Null both without an application and when the running one is not an AppSettingsHolder; callers
// must test it.
AppSettingsHolder* Holder() { return dynamic_cast<AppSettingsHolder*>(peldll::CurrentApp()); }

// The innermost living HeldSettings' values, not owned here; null when there is none.
AppSettings* gHeld = nullptr;  // HeldSettings

// A mark of this value is not trusted to mean "unchanged": while it stands, each check reads the
// records again.
constexpr uint64_t kUnreadMark = ~uint64_t{0};

// The settings a write of money depends on, read again as the records stand
// once another workstation has saved them: the tax rate, the minimum
// invoice values, the delivery charges and the charge bands, the minimum
// rate authorisation; and what a document tells the client: the bank
// accounts, the company's address, numbers and phone. Copied into the held
// settings in place (the callers of the lists copy what they take); the
// rest stays as loaded at the start.
void FollowSettingsMark(AppSettingsHolder& holder) {
  // Reading the tables below may call a getter on this same thread. It then returns here and uses
  // the settings as they stand, instead of locking the mutex a second time and waiting on itself.
  // Being per thread, the flag does not let other threads past the lock.
  static thread_local bool reading = false;
  if (reading) return;
  // A run's workers may read a setting beside the command that runs it.
  static std::mutex turn;
  const std::lock_guard<std::mutex> hold(turn);
  AppSettings& held = holder.settings;
  // Taken before the records are read: a save that lands during the reading moves the mark past
  // this value, so the next check reads again.
  const uint64_t mark = pel3dll::SettingsMark();
  // Settings not read by a load of this folder are taken as they are.
  if (std::string folder = pel3dll::SetDataPath(); !holder.settingsMark || holder.markFolder != folder) {
    holder.settingsMark = mark;
    holder.markFolder = std::move(folder);
    return;
  }
  if (mark == *holder.settingsMark && mark != kUnreadMark) return;
  reading = true;
  GCP gcp;
  GLASS glass;
  // Both tables must offer a record. If either does not, the held settings and the old mark stay,
  // and the next read of a setting tries again.
  if (gcp.goTop() && !gcp.eof() && glass.goTop() && !glass.eof()) {
    // A whole AppSettings is loaded, but just the fields copied below reach the held one. A field
    // added here needs its columns in FollowedColumn too, or saving it will not move the mark.
    const AppSettings now = LoadAppSettings(TableSource(gcp), TableSource(glass));
    held.NGST = now.NGST;
    held.AINVMIN = now.AINVMIN;
    held.NDELCHARGE = now.NDELCHARGE;
    held.NDELCHARGETYPE = now.NDELCHARGETYPE;
    held.NDELCHARGEPC = now.NDELCHARGEPC;
    held.LAUTODELIVERYCHARGE = now.LAUTODELIVERYCHARGE;
    held.LLMINAUTH = now.LLMINAUTH;
    held.OIVOL = now.OIVOL;
    // The company's name is its licence, as the program started.
    runtime::Array header = now.AEMAILHEADER;
    if (!header.empty() && !held.AEMAILHEADER.empty()) header[0] = held.AEMAILHEADER[0];
    held.AEMAILHEADER = std::move(header);
    BANKACCOUNT accounts;
    // The current list is passed in because BankList gives it back when the table is closed or
    // empty.
    held.ABANKLIST = BankList(accounts, held.ABANKLIST);
    accounts.close();
    holder.settingsMark = mark;
  }
  gcp.close();
  glass.close();
  reading = false;
}

// The columns the settings above are read from. A commit of this program
// that changes one of them (or deletes, recalls or adds a settings record),
// whoever writes it (a settings window, the Data Files browser), moves the
// mark once it holds, so every workstation, this one too, reads them again;
// a commit of the counters beside them moves nothing.
bool FollowedColumn(std::string_view table, std::string_view column) {
  // Any table name other than GLASS is judged by the GCP columns, so a third table needs its own
  // branch here before it is registered with SettingsChanged.
  if (table == "GLASS") {
    static const std::set<std::string, std::less<>> glass{"STAX1", "ADDR1", "ADDR2", "ADDR3", "PHONE",
                                                          "FAX",   "ACN",   "ABN",   "LOGO1", "LOGO3"};
    return glass.count(column) != 0;
  }
  // Built once, 63 names: nine written out, DELCHG1 to DELCHG9, and 45 band columns from SAMIN01
  // to SLPC05. The band names must match those ItemVolumeOf puts together.
  static const std::set<std::string, std::less<>> gcp = [] {
    std::set<std::string, std::less<>> c{"INVMIN",  "INVMINI",   "INVMINL",  "INVMINT", "DELCHGTYPE",
                                         "DELIVPC", "AUTODELIV", "LMINAUTH", "LMINMAX"};
    for (int i = 1; i <= 9; ++i) c.insert("DELCHG" + std::to_string(i));
    for (const char* band : {"SA", "ST", "SL"})
      for (const char* bound : {"MIN", "MAX", "PC"})
        for (int i = 1; i <= 5; ++i) c.insert(std::string(band) + bound + "0" + std::to_string(i));
    return c;
  }();
  return gcp.count(column) != 0;
}

// Compares the record's bytes before the commit with its bytes now, one field at a time, and
// answers true at the first followed column that differs.
bool SettingsChanged(std::string_view table, const pel3dll::JudgedRecord& r) {
  xbase::Table& t = r.table;
  // No earlier bytes means a new record. Byte 0 is the deletion flag, '*' when deleted, so a
  // delete or a recall counts as a change whatever the fields hold.
  if (r.before.empty() || (r.before[0] == '*') != t.deleted()) return true;
  const std::string now = t.recordBytes();
  // Fields start after the flag byte. With widths 10 and 5 they are compared at offsets 1 and 11;
  // the offset must advance past unfollowed fields too, or later ones would be cut at the wrong
  // place.
  size_t at = 1;
  for (const xbase::FieldSpec& f : t.fields()) {
    const auto width = static_cast<size_t>(f.length);
    if (FollowedColumn(table, f.name) && r.before.substr(at, width) != std::string_view(now).substr(at, width))
      return true;
    at += width;
  }
  // A settings save that changed none of them moves the mark itself
  // (SettingsSaved), whatever an earlier commit moved.
  (void)pel3dll::TakeSettingsMarkFollowed();
  return false;
}

// Notes that a follower has dealt with the mark before trying to move it, so the note stands even
// if the write fails. A failure is logged and shown to the user, since other workstations would
// otherwise keep old values unannounced.
void TellSettingsMoved() {
  pel3dll::NoteSettingsMarkFollowed();
  if (pel3dll::MoveSettingsMark()) return;
  const std::string text = "Settings Saved - Workstations Running Now Take Them When Next Started : Cannot Write " +
                           pel3dll::SettingsMarkFile();
  pel3dll::LogMessage(text);
  pel2dll::WarningMessage(text);
}

// The value is not used; its initialiser registers the followers during static initialisation, so
// no start-up code has to call it.
[[maybe_unused]] const bool kSettingsFollowed = [] {
  // The lambda keeps the pointer by value, which stays valid because it points to a string
  // literal.
  for (const char* table : {"GLASS", "GCP"})
    pel3dll::SetCommitFollower(
        table, {[table](const pel3dll::JudgedRecord& r) { return SettingsChanged(table, r); }, TellSettingsMoved});
  // Every change of the bank accounts: a document carries the one stored.
  pel3dll::SetCommitFollower("BANKACC", {[](const pel3dll::JudgedRecord&) { return true; }, TellSettingsMoved});
  return true;
}();

// The application's settings win over any HeldSettings, and only they follow the mark. The
// reference is writable: GETEMAILHEADER and RELOADITEMVOLUME change the settings through it.
AppSettings& Settings() {
  if (AppSettingsHolder* holder = Holder()) {
    FollowSettingsMark(*holder);
    return holder->settings;
  }
  if (gHeld != nullptr) return *gHeld;
  static AppSettings initial;
  initial = AppSettings();  // nobody keeps a change without an application
  return initial;
}

}  // namespace

// A caller needing several values that belong together should copy them, as a later getter may
// reload the settings behind this reference.
const AppSettings& CurrentSettings() { return Settings(); }

// Call it before the records are read, not after: a save made during the load then shows as a
// moved mark and is picked up.
void NoteSettingsLoading(AppSettingsHolder& holder) {
  holder.settingsMark = pel3dll::SettingsMark();
  holder.markFolder = pel3dll::SetDataPath();
}

// Remembers the settings held until now and puts its own in front. gHeld points into this object,
// which is why it cannot be copied.
HeldSettings::HeldSettings(AppSettings settings) : settings_(std::move(settings)), before_(gHeld) {
  gHeld = &settings_;
}

// Nested holders must end in reverse order of their making, as local variables do, or gHeld would
// point at one already gone.
HeldSettings::~HeldSettings() { gHeld = before_; }

// Without an application object the word is 0, so both credit limit overrides below answer false.
uint32_t GETSECURITY() {
  const peldll::CorvanAppBase* app = peldll::CurrentApp();
  return app ? static_cast<uint32_t>(app->nSecurity) : 0u;
}

BRANCHDATA& GETBRANCHDATA() {
  if (AppSettingsHolder* holder = Holder(); holder && holder->OBDATA) return *holder->OBDATA;
  // One static object shared by all callers that find no branch data; the reference is writable,
  // so a change to it would be seen by the others.
  static BRANCHDATA none{std::vector<BranchEntry>{}};
  return none;
}

std::vector<std::pair<std::string, double>> GETBRANCHDATAARRAY() { return GETBRANCHDATA().GETBRANCHARRAY(); }

bool DOCSTOREON() { return (Settings().NDOCSTORE & 1) != 0; }
// The "on" bit governs the rest: a stored 6 has the invoice and cutting ticket bits but answers
// false for both, while 3 turns invoices on.
bool DOCSTOREINV() { return (Settings().NDOCSTORE & 2) != 0 && DOCSTOREON(); }
bool DOCSTORECUT() { return (Settings().NDOCSTORE & 4) != 0 && DOCSTOREON(); }
bool DOCSTOREQUO() { return (Settings().NDOCSTORE & 8) != 0 && DOCSTOREON(); }
bool GETNOSWASH() { return Settings().LSTATWASH; }
bool GETNOSPAINT() { return Settings().LSTATPAINT; }
bool GETNOSTOUGH() { return Settings().LSTATTOUGH; }
bool GETNOSASSEM() { return Settings().LSTATASSEM; }
bool GETSTOCKDECREMENT() { return Settings().LSTOCKDEC; }
runtime::Date GETPURGEDATE() { return Settings().DPURGEDATE; }
bool GETAPPPIECEPROCESSING() { return Settings().LPIECEPROCESSING; }
bool GETAPPVARLTAGINVRUN() { return Settings().LTAGINVRUN; }
const std::vector<ServiceBand>& GETSERVICETHICK() { return Settings().ARARRIS; }
bool CLIENTLISTSALESPERSONFLAG() { return Settings().LCLIENTLISTSALESPERSON; }

int PRIORITYORDER(int kind) {
  const AppSettings& s = Settings();
  return PriorityOrder(kind, s.PRIORITYNORMAL, s.PRIORITYNCR, s.PRIORITYREBATCH);
}

// The returned reference is to the same vector each time, so a later call with bands changes what
// an earlier caller holds. An empty list cannot clear the bands.
const std::vector<ThicknessBand>& THICKBANDCACHE(const std::vector<ThicknessBand>& bands) {
  static std::vector<ThicknessBand> kept;
  if (!bands.empty()) kept = bands;
  return kept;
}

// Writes the text into the shared header itself, at index 9, the slot CompanyEmailHeader leaves
// blank. The resize keeps that index valid for a shorter header. Copy the result if it must
// outlive the next call.
const runtime::Array& GETEMAILHEADER(const std::string& text) {
  runtime::Array& header = Settings().AEMAILHEADER;
  if (header.size() < 10) header.resize(10);
  header[9] = runtime::Value(text);
  return header;
}

bool CREDITLIMITTOTALOVERRIDE() { return (GETSECURITY() & kTotalCreditOverride) != 0; }
bool CREDITLIMITMONTHOVERRIDE() { return (GETSECURITY() & kMonthlyCreditOverride) != 0; }
int GETDELCHGTYPE() { return Settings().NDELCHARGETYPE; }
double GETDELCHGPC() { return Settings().NDELCHARGEPC; }
double GSTRATE() { return Settings().NGST; }
double GSTRATEPC() { return GSTRATE() / 100; }
double GETINVOICEMINIMUM(int kindBits) { return InvoiceMinimum(kindBits, Settings().AINVMIN); }
const std::vector<BankAccount>& BANKLISTARRAY() { return Settings().ABANKLIST; }
std::pair<std::string, std::string> BANKDETAILS(int reference) { return BankDetails(BANKLISTARRAY(), reference); }
std::string DELIVERYCHARGELABEL() { return runtime::AllTrim(Settings().CDELLABEL); }
const std::vector<ChargeChoice>& GETDELCHGCOMBOARRAY() { return Settings().ADELCHGLABEL; }
std::string GETEMAILACCOUNT() { return EmailAccount(Settings().cEmailAccount, Settings().cEmailAddress); }
std::string GETSMSNAME() { return SmsName(Settings().CSMSNAME); }

double GETDELCHG1() { return Settings().NDELCHARGE[0]; }
double GETDELCHG2() { return Settings().NDELCHARGE[1]; }
double GETDELCHG3() { return Settings().NDELCHARGE[2]; }
double GETDELCHG4() { return Settings().NDELCHARGE[3]; }
double GETDELCHG5() { return Settings().NDELCHARGE[4]; }
double GETDELCHG6() { return Settings().NDELCHARGE[5]; }
double GETDELCHG7() { return Settings().NDELCHARGE[6]; }
double GETDELCHG8() { return Settings().NDELCHARGE[7]; }
double GETDELCHG9() { return Settings().NDELCHARGE[8]; }
std::array<double, 9> GETDELCHGARRAY() { return Settings().NDELCHARGE; }
int GETPLDEPART() { return Settings().NPLDEPART; }
bool GETNCRVALUE() { return Settings().LNCRVALUE; }
bool AUTODELIVERYCHARGE() { return Settings().LAUTODELIVERYCHARGE; }
bool GETOEFILTER() { return Settings().LOEFILTER; }
bool PRODSTREAMSELECTFLAG() { return Settings().LPRODSTREAMSELECT; }
bool PRODSTREAMSERVICEFLAG() { return Settings().LPRODSTREAMSERVICES; }
// Worked out from the clock at each call, so the answer can change during a session as the cut-off
// passes.
int GETMINLEADDAYS() {
  const QTime now = QTime::currentTime();
  return LeadDays(Settings().NMINLEADDAYS, Settings().NTIMESTAMP, QuarterOfDay(now.hour(), now.minute()));
}
int GETTIMESTAMP() { return Settings().NTIMESTAMP; }
int INVDAYS() { return Settings().NINVDAYS; }
bool GETDISPLAYSTAMPPOS() { return Settings().LSTAMPDISPLAY; }
int GETDEFAULTSTAMPPOS() { return Settings().NSTAMPPOS; }
bool GETMINIMUMRATEAUTHORISATION() { return Settings().LLMINAUTH; }
std::string GETITEMDELETE() { return Settings().CITEMDEL; }
bool GETOEITEMDELETE() { return Settings().LOEITEMDEL; }
std::array<int, 3> GETOEBUFFER() { return Settings().AOEBUFFER; }
bool NEXTMONITORSTATION() { return Settings().LNEXTSTATION; }
bool GETAPPVARLTAGINVINOE() { return Settings().LTAGINVINOE; }
bool GETDEFINVTAG() { return Settings().LDEFINVTAG; }
bool GETPTLAB() { return Settings().LPTLAB; }
bool PIECEPROCESSING() { return Settings().LPIECEPROCESSING; }
bool GETSTATIONBYPASS() { return Settings().LSTATBYPASS; }
bool CREDITLIMITONRS() { return Settings().LCREDITLIMITRS; }
bool ITEMSONRUNNINGSHEET() { return Settings().LITEMRUNSHT; }
bool CREATECLIENTFOLDER() { return Settings().LCLIENTFOLD; }
bool GETHEADOFFICE() { return Settings().LHEADOFFICE; }
std::optional<ServerAddress> GETHEADOFFICEIP() { return Settings().AHEADOFFICE; }
ServerAddress GETCORVANIP() { return Settings().ACORVANIP; }
int GETCORVANREF() { return Settings().NCORVANREF; }
std::string GETEMAILADDRESS() { return Settings().cEmailAddress; }
int SPLASHRF() { return Settings().SPLASHREF; }
int SCANFREQ() { return Settings().SCANFREQUENCY; }

const pricing::ITEMVOLUME& GETITEMVOLUMEOBJECT() { return Settings().OIVOL; }

pricing::Volume GETITEMVOLUME(int length, int width, int pieces, int stockType, bool laminated, int soldAs,
                              bool noBands, int minItemSize) {
  // No pieces gives quantity 0 and factor 1 without asking the bands, so a minimum size cannot
  // charge for an empty line.
  if (pieces == 0) return {0, 1};
  return GETITEMVOLUMEOBJECT().MINIMUMVOLUME(length, width, pieces, stockType, laminated, soldAs, noBands, minItemSize);
}

void RELOADITEMVOLUME() {
  // Without an application the new bands would land in a HeldSettings or in values that are reset
  // at the next call, so nothing is read.
  if (Holder() == nullptr) return;
  GCP gcp;
  const bool record = gcp.isOpen() && gcp.goTop() && !gcp.eof();
  // If GCP has no record, the bands go back to a default ITEMVOLUME rather than keeping the old
  // ones.
  Settings().OIVOL = record ? ItemVolumeOf(TableSource(gcp)) : pricing::ITEMVOLUME();
}

}  // namespace didodevo
