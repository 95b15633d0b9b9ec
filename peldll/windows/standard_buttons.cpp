#include "peldll/windows/standard_buttons.h"

#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "peldll/windows/window_protocol.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
// The nearest window up the parents that has a colour scheme.
int SchemeOfOwner(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (auto* c = dynamic_cast<ColourOwner*>(w)) return c->OwnerColour();
  }
  return 0;
}
}  // namespace

ButtonBase::ButtonBase(QWidget* owner, const QString& caption) : HoverButton(owner, caption) {
  BitmapRatio = true;
  SetColors();
}

void ButtonBase::SetColors() {
  nColour = SchemeOfOwner(parentWidget());
  const ColourScheme scheme = SysOwnerColour(nColour);
  SetBackground(G4ToBrush(scheme.background));
  SetBackgroundHover(G4ToBrush(15));
  SetTextColor(G4ToButtonText(scheme.background));
  TextColorHover = G4ToColor(scheme.text);
  update();
}

void ButtonBase::SetCaption() {
  if (!cLabel.empty()) setText(QString::fromStdString(runtime::Proper(cLabel)));
}

namespace {
template <class B>
void Label(B* b, const char* label, const char* tip) {
  b->SetLabel(label);
  b->setToolTip(QString::fromUtf8(tip));
}
}  // namespace

ButtonSave::ButtonSave(QWidget* owner, const QString& caption) : ButtonBase(owner, caption) {
  Label(this, "Save", "Save data and do not close the window.");
}
ButtonSaveExit::ButtonSaveExit(QWidget* owner, const QString& caption) : ButtonBase(owner, caption) {
  Label(this, "Save And Exit", "Save data and close the window.");
}
ButtonCancel::ButtonCancel(QWidget* owner, const QString& caption) : ButtonBase(owner, caption) {
  // The Cancel icon has no image in the system's resources: caption only.
  Label(this, "Cancel", "Close the window.  Data not saved will be lost.");
}
ButtonPrint::ButtonPrint(QWidget* owner, const QString& caption) : ButtonBase(owner, caption) {
  Label(this, "Print", "Print the report.");
}
ButtonPreview::ButtonPreview(QWidget* owner, const QString& caption) : ButtonBase(owner, caption) {
  Label(this, "Preview", "Preview the report to the screen.  Use Preview to export the report to a file.");
}
ButtonSaveAdd::ButtonSaveAdd(QWidget* owner, const QString& caption) : ButtonBase(owner, caption) {
  Label(this, "Save And Add Another", "Save data and add another record.");
}
ButtonSelectAll::ButtonSelectAll(QWidget* owner, const QString& caption) : ButtonBase(owner, caption) {
  Label(this, "Sellect All", "Select all rows in the table.");
}
ButtonSelectNone::ButtonSelectNone(QWidget* owner, const QString& caption) : ButtonBase(owner, caption) {
  Label(this, "Clear", "De-select all rows in the table.");
}

}  // namespace peldll
