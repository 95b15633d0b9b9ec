#pragma once
// The getters of the system settings: each reads one setting of the running
// application object (CORVANAPP) and has no side effect. Before start-up
// has loaded the settings, and without an application object, each returns
// the setting's initial value (0, false, blank, empty).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/business/app_settings.h"

namespace didodevo {

// The settings of the running application; the initial values without one.
// The ones a write of money depends on (the tax rate, the minimum invoice
// values, the delivery charges and charge bands, the minimum rate
// authorisation) follow the folder's settings mark: once another
// workstation has saved the settings, the first read after reads them
// again from the records (pel3dll::SettingsMark).
const AppSettings& CurrentSettings();
// The application is about to read every setting from the records: the
// folder's settings mark as it stands now is the one they were read at.
void NoteSettingsLoading(AppSettingsHolder& holder);

// Settings a process without an application object (the portal's program)
// read from the folder's settings records, held for the getters while this
// lives; where an application object holds its own, the getters read those.
// Made again inside one, the newer is read until it ends.
class HeldSettings {
 public:
  explicit HeldSettings(AppSettings settings);
  ~HeldSettings();
  HeldSettings(const HeldSettings&) = delete;
  HeldSettings& operator=(const HeldSettings&) = delete;

 private:
  AppSettings settings_;
  AppSettings* before_;
};

// The logged-on user's rights word (every right in a run without logon).
uint32_t GETSECURITY();
// The branch-data object the settings load built (OBDATA); one without
// branches before that or without an application.
BRANCHDATA& GETBRANCHDATA();
// Its branches: {name, branch reference} in entry order (GETBRANCHARRAY).
std::vector<std::pair<std::string, double>> GETBRANCHDATAARRAY();
// Document storage bits: 1 on; 2 invoices, 4 cutting tickets, 8 quotes, each only while on.
bool DOCSTOREON();
bool DOCSTOREINV();
bool DOCSTORECUT();
bool DOCSTOREQUO();
bool GETNOSWASH();
bool GETNOSPAINT();
bool GETNOSTOUGH();
bool GETNOSASSEM();
bool GETSTOCKDECREMENT();
runtime::Date GETPURGEDATE();
bool GETAPPPIECEPROCESSING();
bool GETAPPVARLTAGINVRUN();
const std::vector<ServiceBand>& GETSERVICETHICK();
bool CLIENTLISTSALESPERSONFLAG();
// 2 the NCR priority, 3 the rebatch priority, any other kind the normal one.
int PRIORITYORDER(int kind);
// The thickness bands kept for the run: a non-empty argument replaces
// them; an empty one only reads.
const std::vector<ThicknessBand>& THICKBANDCACHE(const std::vector<ThicknessBand>& bands = {});

// The company header of e-mails with element 10 set to text (kept so until
// the next call).
const runtime::Array& GETEMAILHEADER(const std::string& text);
bool CREDITLIMITTOTALOVERRIDE();  // rights bit 0x8000000
bool CREDITLIMITMONTHOVERRIDE();  // rights bit 0x4000000
int GETDELCHGTYPE();
// The default percentage delivery charge as stored (7.5 stays 7.5).
double GETDELCHGPC();
double GSTRATE();
double GSTRATEPC();  // GSTRATE / 100
double GETINVOICEMINIMUM(int kindBits);
const std::vector<BankAccount>& BANKLISTARRAY();
std::pair<std::string, std::string> BANKDETAILS(int reference = 0);
// The delivery charge's label of an order without its own type.
std::string DELIVERYCHARGELABEL();
const std::vector<ChargeChoice>& GETDELCHGCOMBOARRAY();
std::string GETEMAILACCOUNT();
std::string GETSMSNAME();

double GETDELCHG1();
double GETDELCHG2();
double GETDELCHG3();
double GETDELCHG4();
double GETDELCHG5();
double GETDELCHG6();
double GETDELCHG7();
double GETDELCHG8();
double GETDELCHG9();
std::array<double, 9> GETDELCHGARRAY();
int GETPLDEPART();
bool GETNCRVALUE();
bool AUTODELIVERYCHARGE();
bool GETOEFILTER();
bool PRODSTREAMSELECTFLAG();
bool PRODSTREAMSERVICEFLAG();
// The minimum lead days, one more once the day's production cut-off has passed.
int GETMINLEADDAYS();
// The daily cut-off as the quarter-hour count of the day (0 for 00:00); -1: none.
int GETTIMESTAMP();
int INVDAYS();
bool GETDISPLAYSTAMPPOS();
int GETDEFAULTSTAMPPOS();
bool GETMINIMUMRATEAUTHORISATION();
std::string GETITEMDELETE();
bool GETOEITEMDELETE();
std::array<int, 3> GETOEBUFFER();
bool NEXTMONITORSTATION();
bool GETAPPVARLTAGINVINOE();
bool GETDEFINVTAG();
bool GETPTLAB();
bool PIECEPROCESSING();
bool GETSTATIONBYPASS();
bool CREDITLIMITONRS();
bool ITEMSONRUNNINGSHEET();
bool CREATECLIENTFOLDER();
bool GETHEADOFFICE();
std::optional<ServerAddress> GETHEADOFFICEIP();
ServerAddress GETCORVANIP();
int GETCORVANREF();
std::string GETEMAILADDRESS();
int SPLASHRF();
int SCANFREQ();

// The application's item volume, and the chargeable quantity and factor of
// a line through it (none for no pieces: {0, 1}).
const pricing::ITEMVOLUME& GETITEMVOLUMEOBJECT();
pricing::Volume GETITEMVOLUME(int length, int width, int pieces, int stockType, bool laminated, int soldAs,
                              bool noBands, int minItemSize);
// Reads the charge bands of GCP again (after a save of the settings).
void RELOADITEMVOLUME();

}  // namespace didodevo
