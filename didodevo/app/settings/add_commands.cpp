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
#include "didodevo/accounts/windows/payment_item_form.h"
#include "didodevo/app/settings/current_user.h"
#include "didodevo/app/settings/date_dialogs.h"
#include "didodevo/settings/windows/date_asker.h"
#include "didodevo/app/settings/scanned_form.h"
#include "didodevo/app/settings/supervisor_code.h"
#include "didodevo/business/windows/attached_file_form.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/order_rules.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/window_services.h"

namespace didodevo {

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

  auto& services = gui::Services::shell();
  // Orders are stamped with the logged-on user.
  (void)services.offer(orders::kUserId, [] { return SETUSERID(); });
  // An item sold below its minimum rate needs a supervisor's code, checked
  // with the tries the settings keep.
  (void)services.offer(orders::kMinimumRateAuthoriser, [](const orders::MinimumRateCheck& c) {
    return MinimumRateAuthorised(
        true, c.rate, c.minimum, c.stockText, [] { return AskSupervisorCode(nullptr); }, c.save,
        ClientRateHistory(c.client, c.header));
  });
  // The allocation form takes its date range from the date dialog.
  (void)services.offer(accounts::kDateRangeAsker, [](QWidget* form) {
    DATESTWO dates(form, form);
    dates.exec();
  });
  // One date, as the creditors' statement request asks it.
  (void)services.offer(settings::kOneDateAsker, AskOneDate);
  // The Files Attached pages open the attached-file form, over a documents
  // table of its own on the document (or a new one for the page's records).
  (void)services.offer(
      kAttachedFileForm, [](uint32_t recno, const AttachedFileLinks& l, std::function<void()> refresh) -> QWidget* {
        auto scanned = peldll::RecordTable<SCANNED>(recno);
        if (!scanned->isOpen() || (recno != 0 && scanned->eof())) return nullptr;
        auto* form = new SCANNEDFORM(static_cast<QObject*>(peldll::MainShell()), std::move(scanned), recno == 0,
                                     {.client = l.client,
                                      .order = l.order,
                                      .quote = l.quote,
                                      .purchase = l.purchase,
                                      .contract = l.contract,
                                      .item = l.item},
                                     std::move(refresh));
        form->setAttribute(Qt::WA_DeleteOnClose);
        peldll::ShowChildWindow(form);
        return form;
      });
}

}  // namespace didodevo
