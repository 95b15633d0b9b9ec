#include "didodevo/delivery/windows/add_commands.h"

#include "didodevo/data/settings/security_word.h"
#include "didodevo/delivery/windows/delivery_areas.h"
#include "didodevo/delivery/windows/delivery_charge_settings.h"
#include "didodevo/delivery/windows/delivery_diary.h"
#include "didodevo/delivery/windows/despatch_schedule_window.h"
#include "didodevo/delivery/windows/lockout_calendar.h"
#include "didodevo/delivery/windows/running_sheet_auto.h"
#include "didodevo/delivery/windows/running_sheet_list.h"

namespace didodevo::delivery {

void AddCommands(gui::Commands& commands) {
  // Production > Running Sheets.
  commands.addWindow<RUNNINGSHEETLIST>("RUNNINGSHEETLIST", gui::Needs{didodevo::rights::kProduction});
  commands.addWindow<RUNNINGSHEETAUTO>("RUNNINGSHEETAUTO", gui::Needs{didodevo::rights::kProduction}, false);
  // Production > Delivery Areas.
  commands.addWindow<DELIVERYAREA>("DELIVERYAREA", gui::Needs{didodevo::rights::kProduction});
  // Order Entry and Utilities > Lock Out Dates > Calendar.
  commands.addWindow<LOCKOUTDATELIST>("LOCKOUTDATELIST",
                                      gui::Needs{didodevo::rights::kOrderEntry | didodevo::rights::kUtilities});
  // Utilities > System Defaults > Delivery Charges.
  commands.addWindow<DELIVERYCHARGES>("DELIVERYCHARGES", gui::Needs{didodevo::rights::kUtilities});
  // Production > Delivery Areas > Diary.
  commands.addWindow<DELIVERYDIARY>("SHOWCALENDAR", gui::Needs{didodevo::rights::kProduction});
  // Production and Accounts Receivable > Reports > Despatch Schedule (Orders).
  commands.addWindow<DESPATCHSCHEDULE>(
      "DESPATCHSCHEDULE", gui::Needs{didodevo::rights::kProduction | didodevo::rights::kAccountsReceivable});
}

}  // namespace didodevo::delivery
