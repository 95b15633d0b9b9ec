// Vitrasel: the AS 1288 glass-selection edition.
#include <QApplication>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/settings/security_word.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  didodevo::CORVANAPP app;
  if (!app.START(2048, "Vitrasel", didodevo::rights::kSelectionEdition, "idi_1288Icon")) return 0;
  return app.Exec();
}
