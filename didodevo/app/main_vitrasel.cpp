// Vitrasel: the AS 1288 glass-selection edition.
#include "didodevo/app/corvan_app.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/gui/application.h"
#include "platform/xbase/read_failure.h"

int main(int argc, char** argv) {
  gui::Application qt(argc, argv);
  didodevo::CORVANAPP app;
  {
    // The start is a command of its own, as every user's action after it.
    const xbase::CommandStart start;
    if (!app.START(2048, "Vitrasel", didodevo::rights::kSelectionEdition, "idi_1288Icon")) return 0;
  }
  return app.Exec();
}
