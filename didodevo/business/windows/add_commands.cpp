#include "didodevo/business/windows/add_commands.h"

#include "didodevo/business/windows/glass_senders.h"
#include "didodevo/pricing/windows/price_list_run.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/shell_window.h"
#include "platform/gui/services.h"

namespace didodevo::business {

void AddCommands(gui::Commands&) {
  // A price list goes as a statement does, without a window; the run writes
  // its own history line with the outcome.
  (void)gui::Services::shell().offer(didodevo::pricing::kSendPriceListMail, [](const runtime::Array& message) {
    peldll::CorvanAppBase* app = peldll::CurrentApp();
    EMAILSENDGLASSSTATEMENT mail(app != nullptr ? static_cast<QObject*>(app->oGWin) : nullptr, 0, nullptr, message);
    return mail.SendNoWindow();
  });
}

}  // namespace didodevo::business
