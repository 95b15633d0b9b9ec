// Corvan Glass: the full edition of the glass business system. Every user
// with the right to at least one module may log on.
#include "didodevo/app/corvan_app.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/gui/application.h"

namespace {

constexpr uint32_t kFullEdition = 1;

constexpr didodevo::SecurityWord kAnyModule = didodevo::rights::kUtilities | didodevo::rights::kOrderEntry |
                                              didodevo::rights::kStock | didodevo::rights::kPurchaseOrders |
                                              didodevo::rights::kAccountsReceivable | didodevo::rights::kProduction |
                                              didodevo::rights::kOptimisingAssistant | didodevo::rights::kQuoting;

}  // namespace

int main(int argc, char** argv) {
  gui::Application qt(argc, argv);
  didodevo::CORVANAPP app;
  if (!app.START(kFullEdition, "Corvan Glass", kAnyModule, "CORVANICON")) return 0;
  return app.Exec();
}
