/*
 * Creates and names the widgets the service link dialogs have in common. The constructor builds
 * none of them, so the pointers stay null until a dialog calls BuildBoxes and BuildButtons. The
 * service and edge boxes carry the reference or code as item data, which is what the dialogs read
 * back.
 */
#include "didodevo/pricing/service_link_base.h"

#include <algorithm>

#include "helpers/pel3dll/code_tables.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace pricing {

namespace {

quil::quillet* NumberBox(QWidget* parent, const char* name, int width, int decimals, const char* picture) {
  auto* e = new quil::quillet(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->SetFieldSpec({name, 'N', width, decimals}, picture);
  return e;
}

}  // namespace

SERVICELINKFORM::SERVICELINKFORM(QObject* owner) : PelDialog(owner) {}

// Qt tabs through widgets in the order they are created unless told otherwise, so moving a line
// here changes the tab order.
void SERVICELINKFORM::BuildBoxes(std::vector<std::pair<std::string, double>> services, int costWidth,
                                 const char* costPicture) {
  mSERVICEREF = new peldll::PelcomboBox(this);
  mSERVICEREF->setObjectName("MSERVICEREF");
  // Pairs sort by name first, so services of the same name come in order of reference.
  std::sort(services.begin(), services.end());
  for (const auto& [name, ref] : services) mSERVICEREF->addItem(QString::fromStdString(name), ref);
  mSERVCOST = NumberBox(this, "MSERVCOST", costWidth, 2, costPicture);
  EDGEBOX = new peldll::PelcomboBox(this);
  EDGEBOX->setObjectName("EDGEBOX");
  edgeTexts_ = pel3dll::TableExpand("LINEAR SERVICES", 2);
  for (const runtime::Value& pair : edgeTexts_) {
    // Skips an entry without both text and code, as both elements are read below.
    if (!pair.isArray() || pair.array().size() < 2) continue;
    EDGEBOX->addItem(QString::fromStdString(runtime::AllTrim(pair.array()[0].text())), pair.array()[1].number());
  }
  mUNITS = NumberBox(this, "MUNITS", 12, 4, "");
  mCOST = NumberBox(this, "MCOST", 12, 2, "9,999,999.99");
  mCOMMENTS = new QLineEdit(this);
  mCOMMENTS->setObjectName("MCOMMENTS");
  mCOMMENTS->setMaxLength(50);
  mCOMMENT2 = new QLineEdit(this);
  mCOMMENT2->setObjectName("MCOMMENT2");
  mCOMMENT2->setMaxLength(50);
  itemText = new peldll::PelFTBlackOnWhite(this);
  SERVICETYPE = new peldll::PelFTBlackOnWhite(this);
  SERVICETYPE->setObjectName("SERVICETYPE");
  mLEN = NumberBox(this, "MLEN", 4, 0, "");
  mWID = NumberBox(this, "MWID", 4, 0, "");
  nQTY = NumberBox(this, "NQTY", 4, 0, "");
  // The pieces are set by code and not typed.
  nQTY->setEnabled(false);
}

void SERVICELINKFORM::BuildButtons() {
  saveButton = new peldll::ButtonSaveExit(this);
  saveAddButton = new peldll::ButtonSaveAdd(this);
  cancelButton = new peldll::ButtonCancel(this);
  saveButton->setDefault(true);
}

}  // namespace pricing
