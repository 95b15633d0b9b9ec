#include "didodevo/app/settings/add_commands.h"

#include "didodevo/app/menu_builders.h"
#include "didodevo/business/check_security.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/app/settings/company_details.h"
#include "didodevo/app/settings/hash_codes.h"
#include "didodevo/app/settings/order_entry_defaults.h"
#include "didodevo/app/settings/storage_settings.h"
#include "didodevo/app/settings/system_counters.h"
#include "didodevo/app/settings/system_defaults.h"
#include "didodevo/app/settings/system_security.h"
#include "didodevo/app/settings/user_details.h"

namespace didodevo::settings {

namespace {
// The administration windows switch security off, set the running numbers
// or show the mail credentials: the user-administration right besides the
// module's.
constexpr gui::Needs kUtilities{rights::kUtilities};
constexpr gui::Needs kAdministration{rights::kUtilities, rights::kUpdateEmployeeDetails};
}  // namespace

void AddCommands(gui::Commands& commands) {
  commands.addWindow<SYSTEMCOUNTERS>("SYSTEMCOUNTERS", kAdministration);
  commands.addWindow<SYSTEMSECURITY>("SYSTEMSECURITY", kAdministration);
  commands.addWindow<SYSTEMSETUP>("SYSTEMSETUP", kAdministration);
  // The selection edition's name for the same window.
  commands.addWindow<COMPANYDETAILS>("COMPANYDETAILS", {rights::kSelectionEdition, rights::kUpdateEmployeeDetails});
  commands.addWindow<SYSTEMDEFAULTS>("SYSTEMDEFAULTS", kUtilities);
  commands.addWindow<CUTTINGDOCKETS>("CUTTINGDOCKETS", kUtilities);
  commands.addWindow<DOCUMENTSTORAGE>("DOCUMENTSTORAGE", kUtilities);
  commands.addWindow<STOCKLEADTIME>("STOCKLEADTIME", {rights::kStock});
  commands.addWindow<HASHCODELIST>("HASHCODELIST", kUtilities);
  // Production's drivers are its users list.
  commands.addWindow<USERLIST>("USERLIST", {rights::kUtilities | rights::kProduction});
}

}  // namespace didodevo::settings
