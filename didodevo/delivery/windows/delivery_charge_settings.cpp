/*
 * Builds a grid of bound fields on the charge settings window: a percentage row, nine flat charge
 * rows, the default charge type and the automatic charge option. The constructor does only the
 * layout; the fields come from Field and Bind of the base class, keyed by setting name, and
 * AddButtons comes last.
 */
#include "didodevo/delivery/windows/delivery_charge_settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "peldll/windows/control_binding.h"

namespace didodevo::delivery {

DELIVERYCHARGES::DELIVERYCHARGES(QObject* owner) : ChargeSettingsWindow(owner) {
  setObjectName("DELIVERYCHARGES");
  setWindowTitle("Delivery Charges");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  grid->addWidget(new QLabel("Label", this), 0, 1, Qt::AlignHCenter);
  grid->addWidget(new QLabel("Rate", this), 0, 2, Qt::AlignHCenter);
  grid->addWidget(new QLabel("Percentage:", this), 1, 0, Qt::AlignRight);
  grid->addWidget(Field("DELCHGLAB"), 1, 1);
  grid->addWidget(Field("DELIVPC"), 1, 2);
  const char* captions[] = {"Metro:", "Country:", "Site:", "", "", "", "", "", ""};
  // Grid row is n + 1: charge 1 (DELCHGL1, DELCHG1) sits in row 2 and charge 9 in row 10, which
  // leaves row 11 for the charge type.
  for (int n = 1; n <= 9; ++n) {
    if (*captions[n - 1]) grid->addWidget(new QLabel(captions[n - 1], this), 1 + n, 0, Qt::AlignRight);
    grid->addWidget(Field("DELCHGL" + std::to_string(n)), 1 + n, 1);
    grid->addWidget(Field("DELCHG" + std::to_string(n)), 1 + n, 2);
  }
  grid->addWidget(new QLabel("Default Charge Type:", this), 11, 0, Qt::AlignRight);
  auto* type = new QComboBox(this);
  type->setObjectName("MDELCHGTYPE");
  type->addItem("Percentage On Invoice Total", 1.0);
  type->addItem("Flat Rate", 2.0);
  // Qt selects the first item added to an empty combo box, so this clears that choice before
  // binding.
  type->setCurrentIndex(-1);
  peldll::StoreItemData(type);
  Bind(type, "DELCHGTYPE");
  grid->addWidget(type, 11, 1, 1, 2);
  grid->addWidget(Field("AUTODELIV", "Add Delivery Charge To All Invoices On Creation:"), 12, 0, 1, 3);
  AddButtons();
}

}  // namespace didodevo::delivery
