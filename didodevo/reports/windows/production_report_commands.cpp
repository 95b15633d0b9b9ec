/*
 * Registers each report window class under the text symbol that menus use to open it, together
 * with the rights it needs. Nothing is opened here; the command table only learns how to. The
 * symbols are plain strings, separate from the class names, so renaming a class does not rename
 * its command, and a changed string no longer matches a menu that uses the old one.
 */
#include "didodevo/reports/windows/production_report_commands.h"

#include "didodevo/data/settings/security_word.h"
#include "didodevo/reports/windows/ncr_reports.h"
#include "didodevo/reports/windows/ncr_ytd.h"
#include "didodevo/reports/windows/on_time_reports.h"
#include "didodevo/reports/windows/open_orders_reports.h"
#include "didodevo/reports/windows/rebatch_reports.h"
#include "didodevo/reports/windows/service_reports.h"
#include "didodevo/reports/windows/service_volumes.h"
#include "didodevo/reports/windows/special_service_prices.h"
#include "didodevo/reports/windows/station_reports.h"
#include "didodevo/reports/windows/station_volumes.h"
#include "didodevo/reports/windows/work_in_progress.h"
#include "didodevo/reports/windows/ytd_volumes.h"

namespace didodevo::reports {

void AddProductionReportCommands(gui::Commands& commands) {
  // The shared requirement for every window here but Orders Not Delivered, which builds its own.
  const gui::Needs accounts{didodevo::rights::kAccountsReceivable};
  commands.addWindow<REPNCRVOL>("REPNCRVOL", accounts);
  commands.addWindow<REPNCRSTATS>("REPNCRSTATS", accounts);
  commands.addWindow<REPPRODVOL>("REPPRODVOL", accounts);
  // A second symbol for the same class as the line above, so both names open the same report.
  commands.addWindow<REPPRODVOL>("REPPRODUCTIONVOL", accounts);
  commands.addWindow<REPPRODONTIME>("REPPRODONTIME", accounts);
  commands.addWindow<REPDELONTIME>("REPDELONTIME", accounts);
  // Orders Not Delivered is on the Production bar's reports too.
  commands.addWindow<REPNOTDELIVEREDORDERS>(
      "REPNOTDELIVEREDORDERS", gui::Needs{didodevo::rights::kAccountsReceivable | didodevo::rights::kProduction});
  // These two share their base class with Orders Not Delivered but ask for the Accounts Receivable
  // right alone.
  commands.addWindow<REPORDERSDNINVOICED>("REPORDERSDNINVOICED", accounts);
  commands.addWindow<REPORDERSNOTINVOICED>("REPORDERSNOTINVOICED", accounts);
  commands.addWindow<REPREBATCHVOL>("REPREBATCHVOL", accounts);
  commands.addWindow<REPREBATCHSTATS>("REPREBATCHSTATS", accounts);
  // This symbol and the next equal the object names that the REPRBYTD constructor sets for its
  // reason and station forms; keep the two places in step.
  commands.addWindow<REPRBYTDREASON>("REPRBYTDREASON", accounts);
  commands.addWindow<REPRBYTDSTATION>("REPRBYTDSTATION", accounts);
  commands.addWindow<REPSERVICEITEM>("REPSERVICEITEM", accounts);
  commands.addWindow<REPSERVICES>("REPSERVICES", accounts);
  commands.addWindow<REPSTATVOLUMES>("REPSTATVOLUMES", accounts);
  commands.addWindow<REPSTATIONYTD>("REPSTATIONYTD", accounts);
  commands.addWindow<REPSERVICERATESSPECIAL>("REPSERVICERATESSPECIAL", accounts);
  commands.addWindow<REPNCRYTDR>("REPNCRYTDR", accounts);
  commands.addWindow<REPNCRYTDO>("REPNCRYTDO", accounts);
  commands.addWindow<REPNCRYTDA>("REPNCRYTDA", accounts);
  commands.addWindow<REPWIP>("REPWIP", accounts);
  commands.addWindow<REPYTDVOLUMESCLIENT>("REPYTDVOLUMESCLIENT", accounts);
  commands.addWindow<REPYTDVOLUMESSALESREP>("REPYTDVOLUMESSALESREP", accounts);
  commands.addWindow<REPYTDVOLUMESINDUSTRY>("REPYTDVOLUMESINDUSTRY", accounts);
  commands.addWindow<REPYTDVOLUMESDELIVERY>("REPYTDVOLUMESDELIVERY", accounts);
  commands.addWindow<REPYTDVOLUMESORDERENTRY>("REPYTDVOLUMESORDERENTRY", accounts);
  commands.addWindow<REPYTDVOLUMESREPCLIENTS>("REPYTDVOLUMESREPCLIENTS", accounts);
}

}  // namespace didodevo::reports
