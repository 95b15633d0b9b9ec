/*
 * Builds the security options window of the GLASS record by hand: the constructor creates the
 * controls, arranges them, binds each to its column and loads. Load() adds one rule to that of
 * SettingsWindow, for an item deletion setting that matches none of the radio choices.
 */
#include "didodevo/app/settings/system_security.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "peldll/windows/standard_buttons.h"
#include "quillet/quillet_edit.h"

namespace didodevo {

namespace {

QCheckBox* Box(QWidget* parent, const char* caption, const char* name) {
  auto* b = new QCheckBox(caption, parent);
  b->setObjectName(name);
  b->setLayoutDirection(Qt::RightToLeft);  // the text left of the box
  return b;
}

}  // namespace

SYSTEMSECURITY::SYSTEMSECURITY(QObject* owner) : SettingsWindow(owner, {Record::kGlass}) {
  setObjectName("SYSTEMSECURITY");
  setWindowTitle("Set System Security");
  auto* layout = new QVBoxLayout(this);
  MSECURITY = Box(this, "System Security Is On:", "MSECURITY");
  MSECCLIENT = Box(this, "Allow Client Update in Order Entry:", "MSECCLIENT");
  MSECTAG = Box(this, "Tag Invoices In Order Entry/Despatch:", "MSECTAG");
  auto* group = new QGroupBox("Prevent Deletion Of Order Entry Items", this);
  auto* groupLayout = new QVBoxLayout(group);
  MITEMDEL = new RadioGroup(group);
  MITEMDEL->setObjectName("MITEMDEL");
  // The second argument is the value that stands for the choice, and Load() falls back on "1", so
  // these strings must stay in step with it and with stored data.
  MITEMDEL->add("After The Cutting Ticket Is Printed", "1");
  MITEMDEL->add("After Delivery", "2");
  MITEMDEL->add("After Invoicing", "3");
  MITEMDEL->add("No Prevention", "4");
  groupLayout->addWidget(MITEMDEL);
  MOEITEMDEL = Box(this, "Allow Item Deletion In Order Entry:", "MOEITEMDEL");
  auto* days = new quil::quillet(this);
  days->setObjectName("MINVDAYS");
  days->setAlignment(Qt::AlignRight);
  MINVDAYS = days;
  MLRUNSCRLIM = Box(this, "Allow Exceeded Credit Limit Clients' Orders To Be Added To Running Sheets:", "MLRUNSCRLIM");
  // The casts give the list a single element type, which the braces need. The radio buttons come
  // in through their group box, not as MITEMDEL itself.
  for (QWidget* w : {static_cast<QWidget*>(MSECURITY), static_cast<QWidget*>(MSECCLIENT),
                     static_cast<QWidget*>(MSECTAG), static_cast<QWidget*>(group), static_cast<QWidget*>(MOEITEMDEL)}) {
    layout->addWidget(w);
  }
  auto* daysRow = new QFormLayout;
  daysRow->addRow("Allow Order Item Update For nn Days After Invoicing: ", MINVDAYS);
  layout->addLayout(daysRow);
  layout->addWidget(MLRUNSCRLIM);
  layout->addLayout(SaveCancelRow("Save"));
  Bind(MSECURITY, Record::kGlass, "SECURITY");
  Bind(MSECTAG, Record::kGlass, "SECTAG");
  Bind(MSECCLIENT, Record::kGlass, "SECCLIENT");
  Bind(MITEMDEL, Record::kGlass, "ITEMDEL");
  Bind(MOEITEMDEL, Record::kGlass, "OEITEMDEL");
  Bind(MINVDAYS, Record::kGlass, "INVDAYS");
  Bind(MLRUNSCRLIM, Record::kGlass, "LRUNSCRLIM");
  // Needs MITEMDEL created and ITEMDEL bound already, because the override reads the first and
  // searches items() for the second.
  Load();
}

void SYSTEMSECURITY::Load() {
  SettingsWindow::Load();
  // An empty value means that no button is chosen; with one chosen, the stored setting is shown as
  // it is.
  if (!MITEMDEL->value().isEmpty()) return;
  // Any other stored value counts as the first choice, and is stored so.
  MITEMDEL->setValue("1");
  for (Setting& s : items()) {
    // The loaded value is set to what the table really holds, not to the "1" now shown. The two
    // therefore differ, and the save sees a change to write even if the user touches nothing.
    if (s.column == "ITEMDEL") s.loaded = glass().fieldGet("ITEMDEL");
  }
}

}  // namespace didodevo
