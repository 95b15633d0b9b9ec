// Vitrasel: the AS 1288 glass-selection edition.
#include "didodevo/app/corvan_app.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/gui/application.h"

int main(int argc, char** argv) {
  gui::Application qt(argc, argv);
  didodevo::CORVANAPP app;
  if (!app.START(2048, "Vitrasel", didodevo::rights::kSelectionEdition, "idi_1288Icon")) return 0;
  return app.Exec();
}
