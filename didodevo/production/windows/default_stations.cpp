/*
 * Edits the default station for four kinds of work and four switches that hide stations, all bound
 * to fields of one GCP settings record. The constructor builds the controls from two tables, binds
 * each to its field and then calls PostInit; SAVEBUTTON saves and closes.
 */
#include "didodevo/production/windows/default_stations.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "didodevo/production/station_picks.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

std::unique_ptr<GCP> OpenSettings() { return std::make_unique<GCP>(); }

}  // namespace

DEFAULTSTATIONS::DEFAULTSTATIONS(QObject* owner) : PelDataWindow(owner, OpenSettings()) {
  setObjectName("DEFAULTSTATIONS");
  setWindowTitle("Production Station Defaults");
  auto* layout = new QGridLayout(this);
  // Each entry ties a member pointer to its station kind and field: MWASH lists the stations of
  // kind "7" and edits DEFWASHS. A new choice needs only another entry, but the buttons sit in
  // grid row 4, just below the four present.
  const struct {
    QComboBox** box;
    const char* name;
    const char* caption;
    const char* kind;
    const char* field;
  } choices[] = {{&MPAINT, "MPAINT", "Painting Station:", "6", "DEFPAINTS"},
                 {&MWASH, "MWASH", "Washing Station:", "7", "DEFWASHS"},
                 {&MTOUGH, "MTOUGH", "Toughening Station:", "3", "DEFTOUGHS"},
                 {&MDESPATCH, "MDESPATCH", "Despatch Station:", "4", "DEFDESPS"}};
  int row = 0;
  for (const auto& c : choices) {
    auto* box = new QComboBox(this);
    box->setObjectName(c.name);
    for (const auto& [name, ref] : ASERVICESTATION(c.kind))
      box->addItem(QString::fromStdString(runtime::Trim(name)), static_cast<int>(ref));
    peldll::StoreItemData(box);
    // Qt selects the first item added to an empty combo box; clearing that keeps a station nobody
    // chose from appearing as the default.
    box->setCurrentIndex(-1);
    Bind(box, c.field);
    *c.box = box;
    layout->addWidget(new QLabel(c.caption, this), row, 0);
    layout->addWidget(box, row++, 1);
  }
  const struct {
    QCheckBox** box;
    const char* name;
    const char* caption;
    const char* field;
  } switches[] = {{&HIDESTATIONPAINT, "HIDESTATIONPAINT", "Hide Paint Stations", "NOSPAINT"},
                  {&HIDESTATIONWASH, "HIDESTATIONWASH", "Hide Wash Stations", "NOSWASH"},
                  {&HIDESTATIONASSEM, "HIDESTATIONASSEM", "Hide Assembly Stations", "NOSASSEM"},
                  {&HIDESTATIONTOUGH, "HIDESTATIONTOUGH", "Hide Toughening Stations", "NOSTOUGH"}};
  int r = 0;
  for (const auto& s : switches) {
    auto* box = new QCheckBox(s.caption, this);
    box->setObjectName(s.name);
    Bind(box, s.field);
    *s.box = box;
    layout->addWidget(box, r++, 2);
  }
  auto* save = new peldll::ButtonSaveExit(this, "Save");
  auto* cancel = new peldll::ButtonCancel(this);
  layout->addWidget(save, 4, 1);
  layout->addWidget(cancel, 4, 2);
  connect(save, &QPushButton::clicked, this, &DEFAULTSTATIONS::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &DEFAULTSTATIONS::CancelButton);
  // Comes after every Bind, so all the controls are already attached to their fields. Save is
  // enabled afterwards, making it available before anything is edited.
  PostInit();
  save->setEnabled(true);
}

bool DEFAULTSTATIONS::SAVEBUTTON() { return SaveAndClose(); }

}  // namespace didodevo::production
