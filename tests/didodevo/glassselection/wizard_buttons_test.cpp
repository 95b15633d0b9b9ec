// The wizard's coloured buttons through the real widgets: faces, captions
// and pictures of each class, the owner's caption colours and the selected
// mark, and the look at the real size.
#include "didodevo/glassselection/windows/wizard_buttons.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QWidget>
#include <memory>

#include "tests/didodevo/app/app_parts_fixture.h"

namespace wizard_buttons_test {

using namespace didodevo;
using namespace didodevo::glassselection;
using app_parts_testing::App;

// A window that answers the three caption questions as told.
class Owner : public QWidget, public WizardButtonColours {
 public:
  // Zero counts as no colour set, so an Owner left as built sends SETCOLORS to its fallbacks. The
  // tests change these fields between calls to show when the owner is asked.
  int text = 0, selected = 0, hover = 0;
  int GETBUTTONTEXTCOLOR() const override { return text; }
  int GETBUTTONSELECTEDTEXTCOLOR() const override { return selected; }
  int GETBUTTONHOVERTEXTCOLOR() const override { return hover; }
};

QColor Pal(int n) { return peldll::G4ToColor(n); }
QColor Rgb(int r, int g, int b) { return QColor(r, g, b); }

// Each step takes 5 from every channel of (72, 118, 255), but a channel that would fall below zero
// keeps its base value instead of stopping at 0. Step 12 takes 60 and gives (12, 58, 195). Step 15
// takes 75, so red stays 72 while green and blue become 43 and 180. Step 24 takes 120, so red and
// green both stay and blue becomes 135.
TEST(WizardColourRules, TheBaseBlueDarkensByFivePerStep) {
  const struct {
    int step;
    peldll::Rgb rgb;
  } cases[] = {{0, {72, 118, 255}}, {1, {67, 113, 250}}, {2, {62, 108, 245}}, {5, {47, 93, 230}},
               {10, {22, 68, 205}}, {12, {12, 58, 195}}, {15, {72, 43, 180}}, {24, {72, 118, 135}}};
  for (const auto& c : cases) EXPECT_EQ(BaseBlueDarkened(c.step), c.rgb) << "step " << c.step;
  EXPECT_EQ(peldll::PaletteEntry(330), (peldll::Rgb{72, 118, 255})) << "the palette entry itself is unchanged";
}

// With an owner present the two arguments swap roles as fallbacks: an answer of 0 gives an
// unselected button the selected argument, 15, and a selected one the normal argument, 14. Without
// an owner they keep their own roles. The hover caption falls back to 134 when the owner answers
// 0, and to the normal argument when there is no owner, so nullopt and an owner of zeros are
// different cases.
TEST(WizardColourRules, CaptionColoursFromTheArgumentsOrTheOwner) {
  const OwnerColourAnswers none{0, 0, 0};
  const OwnerColourAnswers set{15, 14, 12};
  const struct {
    const char* name;
    std::optional<OwnerColourAnswers> owner;
    bool selected;
    int text, hover;
  } cases[] = {
      {"no owner, unselected: the normal argument", std::nullopt, false, 14, 14},
      {"no owner, selected: the selected argument", std::nullopt, true, 15, 14},
      {"owner answers 0, unselected: the selected argument", none, false, 15, 134},
      {"owner answers 0, selected: the normal argument", none, true, 14, 134},
      {"owner's colours, unselected", set, false, 15, 12},
      {"owner's colours, selected", set, true, 14, 12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ButtonTextColourIndex(c.selected, 14, 15, c.owner), c.text) << c.name;
    EXPECT_EQ(ButtonHoverColourIndex(14, c.owner), c.hover) << c.name;
  }
}

TEST(WizardButtons, EachClassHasItsFaceCaptionsAndPicture) {
  App();
  Owner owner;
  const struct {
    const char* name;
    // The buttons are made with the owner as parent, so Qt deletes them with it and the loop needs
    // no delete.
    std::function<ACTIONBUTTON*(QWidget*)> make;
    QColor face;
    std::optional<QColor> hoverFace;  // unset: the hover button's own
    QColor text, hover;
    bool picture;
  } cases[] = {
      {"row 1", [](QWidget* w) { return new ACTION1BUTTON(w, "1-1"); }, Rgb(47, 93, 230), Rgb(47, 93, 230), Pal(14),
       Pal(14), true},
      {"row 2", [](QWidget* w) { return new ACTION2BUTTON(w); }, Rgb(62, 108, 245), Rgb(62, 108, 245), Pal(14), Pal(14),
       true},
      {"row 3", [](QWidget* w) { return new ACTION3BUTTON(w); }, Rgb(57, 103, 240), Rgb(57, 103, 240), Pal(14), Pal(14),
       true},
      {"row 4", [](QWidget* w) { return new ACTION4BUTTON(w); }, Rgb(52, 98, 235), Rgb(52, 98, 235), Pal(14), Pal(14),
       false},
      {"row 5", [](QWidget* w) { return new ACTION5BUTTON(w); }, Rgb(47, 93, 230), Rgb(47, 93, 230), Pal(14), Pal(14),
       false},
      {"row 10", [](QWidget* w) { return new ACTION10BUTTON(w); }, Rgb(22, 68, 205), Rgb(22, 68, 205), Pal(14), Pal(14),
       false},
      {"row 12", [](QWidget* w) { return new ACTION12BUTTON(w); }, Rgb(12, 58, 195), Rgb(12, 58, 195), Pal(14), Pal(14),
       false},
      {"red", [](QWidget* w) { return new ACTIONBUTTONRED(w); }, Rgb(255, 48, 48), std::nullopt, Pal(16), Pal(15),
       false},
      {"logout", [](QWidget* w) { return new ACTIONBUTTONLOGOUT(w); }, Rgb(100, 149, 237), std::nullopt, Pal(16),
       Pal(15), false},
      {"ok", [](QWidget* w) { return new ACTIONBUTTONOK(w, "Save"); }, Rgb(99, 184, 255), std::nullopt, Pal(14),
       Pal(60), true},
      {"keypad", [](QWidget* w) { return new ACTIONKEYPAD(w, "7"); }, Rgb(99, 184, 255), std::nullopt, Pal(15), Pal(60),
       true},
  };
  for (const auto& c : cases) {
    ACTIONBUTTON* b = c.make(&owner);
    EXPECT_EQ(b->Background().color(), c.face) << c.name;
    // Presence is compared before the colour, so a missing hover brush is reported as a failure,
    // and the next condition keeps it from being dereferenced.
    EXPECT_EQ(b->BackgroundHover().has_value(), c.hoverFace.has_value()) << c.name;
    if (c.hoverFace && b->BackgroundHover()) {
      EXPECT_EQ(b->BackgroundHover()->color(), *c.hoverFace) << c.name;
    }
    // The owner here would answer 0, which after SETCOLORS(false) gives a row button 15. Finding
    // 14 shows that construction takes the normal argument directly.
    EXPECT_EQ(b->TextColor(), c.text) << c.name << ": from the arguments, the owner is not asked yet";
    EXPECT_EQ(b->TextColorHover, c.hover) << c.name;
    EXPECT_EQ(!b->Bitmap.isNull(), c.picture) << c.name;
    if (c.picture) {
      EXPECT_EQ(b->Bitmap.size(), QSize(200, 85)) << c.name;
    }
    EXPECT_TRUE(b->BitmapRatio) << c.name;
    EXPECT_FALSE(b->CHECKSELECTED()) << c.name;
    EXPECT_EQ(b->NROWPOSITION, 0);
    EXPECT_TRUE(b->CEXPLANATION.isEmpty());
  }
}

TEST(WizardButtons, TheSelectedMarkAsksTheOwnerEachTime) {
  App();
  Owner owner;
  auto* row = new ACTION2BUTTON(&owner);
  auto* key = new ACTIONKEYPAD(&owner, "3");
  auto* ok = new ACTIONBUTTONOK(&owner, "Save");

  row->SETCOLORS(true);
  EXPECT_EQ(row->TextColor(), Pal(14)) << "owner answers 0: selected falls back to the normal argument";
  EXPECT_EQ(row->TextColorHover, Pal(134)) << "gold";
  EXPECT_TRUE(row->CHECKSELECTED());
  row->SETCOLORS(false);
  EXPECT_EQ(row->TextColor(), Pal(15));
  EXPECT_EQ(row->TextColorHover, Pal(134));
  EXPECT_FALSE(row->CHECKSELECTED());

  // These answers give the same captions as the fallbacks above, 15 unselected and 14 selected, so
  // the hover colour going from 134 to 12 is what shows that the owner was asked again.
  owner.text = 15, owner.selected = 14, owner.hover = 12;
  row->SETCOLORS(false);
  EXPECT_EQ(row->TextColor(), Pal(15));
  EXPECT_EQ(row->TextColorHover, Rgb(255, 0, 0));
  row->SETCOLORS(true);
  EXPECT_EQ(row->TextColor(), Pal(14));
  EXPECT_EQ(row->Background().color(), Rgb(62, 108, 245)) << "the face does not follow the mark";

  // The keypad marks by its face: 121 when selected, 376 otherwise, with the caption at 15 in both
  // states. The row button does the reverse, keeping its face and changing the caption.
  key->SETCOLORS(true);
  EXPECT_EQ(key->Background().color(), Pal(121));
  EXPECT_EQ(key->TextColor(), Pal(15));
  key->SETCOLORS(false);
  EXPECT_EQ(key->Background().color(), Pal(376));
  EXPECT_EQ(key->TextColor(), Pal(15));

  // The owner still answers 15, 14 and 12 here, so 14 and 60 on both passes show that neither the
  // mark nor the owner's colours change this class.
  for (bool mark : {true, false}) {
    ok->SETCOLORS(mark);
    EXPECT_EQ(ok->Background().color(), Pal(376));
    EXPECT_EQ(ok->TextColor(), Pal(14));
    EXPECT_EQ(ok->TextColorHover, Pal(60));
  }
}

// A parent that does not implement WizardButtonColours is treated like an owner answering 0, hence
// 15 and 134 for an unselected button.
TEST(WizardButtons, AnOwnerThatDoesNotAnswerGetsTheFallbacks) {
  App();
  QWidget plain;
  auto* b = new ACTION4BUTTON(&plain);
  b->SETCOLORS(false);
  EXPECT_EQ(b->TextColor(), Pal(15));
  EXPECT_EQ(b->TextColorHover, Pal(134));
  // Built on the stack because no parent will delete it. With no owner a selected button takes the
  // selected argument, 15, and the hover caption the normal one, 14.
  ACTION4BUTTON orphan(nullptr);
  orphan.SETCOLORS(true);
  EXPECT_EQ(orphan.TextColor(), Pal(15)) << "without an owner the arguments decide";
  EXPECT_EQ(orphan.TextColorHover, Pal(14));
}

TEST(WizardButtons, TheButtonsAtTheirRealSize) {
  App();
  Owner owner;
  owner.text = 15, owner.selected = 14, owner.hover = 134;
  auto* grid = new QGridLayout(&owner);
  auto add = [&](ACTIONBUTTON* b, int r, int c) {
    // 120 by 51 is the 200 by 85 picture scaled by 0.6, so its proportions are kept.
    b->setFixedSize(120, 51);
    grid->addWidget(b, r, c);
    return b;
  };
  add(new ACTION1BUTTON(&owner, "1-1"), 0, 0);
  add(new ACTION2BUTTON(&owner, "Annealed"), 0, 1)->SETCOLORS(true);
  add(new ACTION3BUTTON(&owner, "Toughened"), 0, 2);
  add(new ACTION4BUTTON(&owner, "4 mm"), 1, 0);
  add(new ACTION7BUTTON(&owner, "6 mm"), 1, 1)->SETCOLORS(true);
  add(new ACTION10BUTTON(&owner, "10 mm"), 1, 2);
  add(new ACTIONBUTTONOK(&owner, "Save"), 2, 0);
  ACTIONBUTTON* key7 = add(new ACTIONKEYPAD(&owner, "7"), 2, 1);
  key7->SETCOLORS(true);
  ACTIONBUTTON* key8 = add(new ACTIONKEYPAD(&owner, "8"), 2, 2);
  add(new ACTIONBUTTONRED(&owner, "Red"), 3, 0);
  add(new ACTIONBUTTONLOGOUT(&owner, "Logout"), 3, 1);
  owner.setStyleSheet("background: rgb(235, 238, 245)");
  owner.show();
  // Lets Qt handle the pending show and layout events before the window is grabbed.
  QCoreApplication::processEvents();
  const QImage shot = owner.grab().toImage();
  app_parts_testing::KeepShot(shot, "wizard_buttons");
  // A face without a picture shows its brush in the corner of the face.
  auto* row7 = owner.findChildren<ACTIONBUTTON*>()[4];
  // Index 4 picks the fifth button created, the ACTION7BUTTON, so adding one before it shifts the
  // choice. Seven steps take 35 from each channel, which turns (72, 118, 255) into the (37, 83,
  // 220) expected near the left edge.
  const QImage face = row7->grab().toImage();
  EXPECT_EQ(face.pixelColor(8, face.height() / 2), Rgb(37, 83, 220));
  // The picture lets the face show through: a selected key is bluer than the others.
  const QColor selectedKey = key7->grab().toImage().pixelColor(60, 40);
  const QColor otherKey = key8->grab().toImage().pixelColor(60, 40);
  // The bare faces differ by 69 in red, 99 against 30. The picture over them changes what is seen,
  // so a margin of 20 is asked for rather than exact colours.
  EXPECT_LT(selectedKey.red() + 20, otherKey.red())
      << "face 121 (30, 144, 255) under the picture, not 376 (99, 184, 255)";
}

}  // namespace wizard_buttons_test
