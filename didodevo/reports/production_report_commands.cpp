/*
 * Registers the report windows for re-makes, production volume and on-time work under their
 * command names, all behind the accounts receivable right.
 */
#include "didodevo/reports/production_report_commands.h"

#include "didodevo/data/settings/security_word.h"
#include "didodevo/reports/ncr_reports.h"
#include "didodevo/reports/on_time_reports.h"
#include "didodevo/reports/station_reports.h"

namespace didodevo::reports {

void AddProductionReportCommands(gui::Commands& commands) {
  const gui::Needs accounts{rights::kAccountsReceivable};
  commands.addWindow<REPNCRVOL>("REPNCRVOL", accounts);
  commands.addWindow<REPNCRSTATS>("REPNCRSTATS", accounts);
  commands.addWindow<REPPRODVOL>("REPPRODVOL", accounts);
  // A second name for the window above, so a caller using either command reaches the same report.
  commands.addWindow<REPPRODVOL>("REPPRODUCTIONVOL", accounts);
  commands.addWindow<REPPRODONTIME>("REPPRODONTIME", accounts);
  commands.addWindow<REPDELONTIME>("REPDELONTIME", accounts);
}

}  // namespace didodevo::reports
