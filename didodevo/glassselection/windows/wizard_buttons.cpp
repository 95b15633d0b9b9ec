/*
 * Colours the wizard's buttons and draws their shared picture. A button's leaf value selects a row
 * of the colour table; a row with a step goes through the darkening and owner rules, the others
 * use fixed palette indexes. SETCOLORS is the entry point after construction: it stores the
 * selected flag, and the three colour methods then read that flag and the owner's current answers.
 * A change in the owner's answers therefore shows only after the next SETCOLORS.
 */
#include "didodevo/glassselection/windows/wizard_buttons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace didodevo::glassselection {

namespace {

constexpr int kBaseBlue = 330;
constexpr int kGold = 134;

QColor ColourOf(peldll::Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

peldll::Rgb BaseBlueDarkened(int step) {
  const int d = 5 * step;
  peldll::Rgb c = peldll::PaletteEntry(kBaseBlue);
  for (uint8_t* part : {&c.r, &c.g, &c.b}) {
    // The test keeps the unsigned byte from wrapping below 0. At step 12 the drop is 60, so 200
    // becomes 140 while 50 stays 50.
    if (*part >= d) *part = static_cast<uint8_t>(*part - d);
  }
  return c;
}

// With arguments 14 and 15 and no owner, an unselected caption gets 14 and a selected one 15. With
// an owner that answers 0 to both, the two swap: unselected 15, selected 14.
int ButtonTextColourIndex(bool selected, int nNormal, int nSelected, const std::optional<OwnerColourAnswers>& owner) {
  int normal = nNormal;
  int chosen = nSelected;
  if (owner) {
    normal = owner->text != 0 ? owner->text : nSelected;
    chosen = owner->selectedText != 0 ? owner->selectedText : nNormal;
  }
  return selected ? chosen : normal;
}

int ButtonHoverColourIndex(int nHover, const std::optional<OwnerColourAnswers>& owner) {
  if (!owner) return nHover;
  return owner->hoverText != 0 ? owner->hoverText : kGold;
}

// Fields not named in a row keep their defaults, so step 0 marks a row with fixed colours, and
// selectedFace 0 means that selection does not change the face.
LeafLook LeafLookOf(WizardLeaf leaf) {
  switch (leaf) {
    case WizardLeaf::kAction1:
      return {.step = 5, .picture = true};  // the shade of row 5
    case WizardLeaf::kAction2:
      return {.step = 2, .picture = true};
    case WizardLeaf::kAction3:
      return {.step = 3, .picture = true};
    case WizardLeaf::kAction4:
      return {.step = 4};
    case WizardLeaf::kAction5:
      return {.step = 5};
    case WizardLeaf::kAction6:
      return {.step = 6};
    case WizardLeaf::kAction7:
      return {.step = 7};
    case WizardLeaf::kAction8:
      return {.step = 8};
    case WizardLeaf::kAction9:
      return {.step = 9};
    case WizardLeaf::kAction10:
      return {.step = 10};
    case WizardLeaf::kAction11:
      return {.step = 11};
    case WizardLeaf::kAction12:
      return {.step = 12};
    case WizardLeaf::kRed:
      return {.face = 126, .text = 16, .hoverText = 15};
    case WizardLeaf::kLogout:
      return {.face = 69, .text = 16, .hoverText = 15};
    case WizardLeaf::kOk:
      return {.face = 376, .text = 14, .hoverText = 60, .picture = true};
    case WizardLeaf::kKeypad:
      return {.face = 376, .selectedFace = 121, .text = 15, .hoverText = 60, .picture = true};
  }
  return {};
}

QImage IDB_ButtonBlue() {
  // Light and shade over a see-through face, so that the button's own face
  // colour (a keypad key's selected blue, a row's shade) shows through.
  QImage image(200, 85, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset of 1.5 keeps the two-pixel outline, which reaches one pixel beyond the rectangle,
  // inside the 200 by 85 image.
  const QRectF face(1.5, 1.5, 197, 82);
  QLinearGradient shade(0, 0, 0, 85);
  shade.setColorAt(0.0, QColor(255, 255, 255, 70));
  shade.setColorAt(0.45, QColor(255, 255, 255, 0));
  shade.setColorAt(1.0, QColor(0, 0, 40, 90));
  p.setPen(QPen(QColor(15, 40, 120), 2));
  p.setBrush(shade);
  p.drawRoundedRect(face, 14, 14);
  // The glassy highlight over the upper half.
  QPainterPath gloss;
  gloss.addRoundedRect(QRectF(8, 5, 184, 34), 11, 11);
  QLinearGradient shine(0, 5, 0, 39);
  shine.setColorAt(0.0, QColor(255, 255, 255, 150));
  shine.setColorAt(1.0, QColor(255, 255, 255, 20));
  p.setPen(Qt::NoPen);
  p.fillPath(gloss, shine);
  return image;
}

BUTTONBASE1288::BUTTONBASE1288(QWidget* owner, const QString& caption) : peldll::HoverButton(owner, caption) {
  BitmapRatio = true;
}

void BUTTONBASE1288::BACKGROUNDFROMBASE(int step) {
  const QColor c = ColourOf(BaseBlueDarkened(step));
  SetBackground(QBrush(c));
  SetBackgroundHover(QBrush(c));
}

void BUTTONBASE1288::SETBUTTONTEXTCOLOR(int nNormal, int nSelected) {
  SetTextColor(peldll::G4ToColor(ButtonTextColourIndex(lSelected, nNormal, nSelected, OwnerAnswers())));
}

void BUTTONBASE1288::SETBUTTONTEXTCOLORHOVER(int nHover) {
  TextColorHover = peldll::G4ToColor(ButtonHoverColourIndex(nHover, OwnerAnswers()));
}

void BUTTONBASE1288::SETBUTTONBACKGROUND() {
  SetBackground(peldll::G4ToBrush(376));
  SetBackgroundHover(peldll::G4ToBrush(376));
}

void BUTTONBASE1288::DrawBitmap(QPainter& p, const QRect& item, const QBrush& face, const QRect& faceRect) {
  // Without a picture there is nothing to lay a face under, and the base class draws alone.
  if (!Bitmap.isNull()) p.fillRect(faceRect, face);
  peldll::HoverButton::DrawBitmap(p, item, face, faceRect);
}

std::optional<OwnerColourAnswers> BUTTONBASE1288::OwnerAnswers() const {
  if (!attached_ || parentWidget() == nullptr) return std::nullopt;
  // The nearest ancestor that implements the interface answers, so the button may sit in nested
  // panels. An ancestor chain without one gives three zeros, which differs from no answer at all.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (const auto* source = dynamic_cast<const WizardButtonColours*>(w)) {
      return OwnerColourAnswers{source->GETBUTTONTEXTCOLOR(), source->GETBUTTONSELECTEDTEXTCOLOR(),
                                source->GETBUTTONHOVERTEXTCOLOR()};
    }
  }
  return OwnerColourAnswers{};
}

ACTIONBUTTON::ACTIONBUTTON(QWidget* owner, WizardLeaf leaf, const QString& caption)
    : BUTTONBASE1288(owner, caption), leaf_(leaf) {
  SETBACKGROUND();
  SETTEXTCOLOR();
  SETTEXTCOLORHOVER();
  // Set only after the three colour calls, so that they run without asking the owner. A numbered
  // button thus starts with caption 14, and its first SETCOLORS may change that.
  attached_ = true;
  if (LeafLookOf(leaf_).picture) Bitmap = QPixmap::fromImage(IDB_ButtonBlue());
}

void ACTIONBUTTON::SETCOLORS(bool selected) {
  // The flag comes first because the face and caption methods below read it.
  lSelected = selected;
  SETBACKGROUND();
  SETTEXTCOLOR();
  SETTEXTCOLORHOVER();
  update();
}

void ACTIONBUTTON::SETBACKGROUND() {
  const LeafLook look = LeafLookOf(leaf_);
  if (look.step > 0) {
    BACKGROUNDFROMBASE(look.step);
    return;
  }
  // Only the keypad row has a selected face: 121 when selected, 376 otherwise.
  SetBackground(peldll::G4ToBrush(lSelected && look.selectedFace != 0 ? look.selectedFace : look.face));
}

void ACTIONBUTTON::SETTEXTCOLOR() {
  const LeafLook look = LeafLookOf(leaf_);
  if (look.step > 0) {
    SETBUTTONTEXTCOLOR(14, 15);
    return;
  }
  SetTextColor(peldll::G4ToColor(look.text));
}

void ACTIONBUTTON::SETTEXTCOLORHOVER() {
  const LeafLook look = LeafLookOf(leaf_);
  if (look.step > 0) {
    SETBUTTONTEXTCOLORHOVER(14);
    return;
  }
  TextColorHover = peldll::G4ToColor(look.hoverText);
}

}  // namespace didodevo::glassselection
