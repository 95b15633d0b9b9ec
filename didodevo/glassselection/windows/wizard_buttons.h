#pragma once
// The coloured buttons of the AS 1288 selection wizard: rows of choice
// buttons in blues that darken row by row, light-blue command buttons and
// the keys of a numeric keypad. Each carries the choice it stands for and
// can be marked as the selected one of its group (SETCOLORS), which changes
// its caption colour (and a keypad key's face).
//
// Three layers: BUTTONBASE1288 holds the colour rules, ACTIONBUTTON the
// choice data the wizard writes and reads, and sixteen leaf classes differ
// only in their colours and picture (the table LeafLookOf). All colours are
// palette indexes.
//
// The colour rules are free functions of plain values so that a table of
// cases can check them without a button.
#include <QImage>
#include <QString>
#include <optional>

#include "peldll/app/palette.h"
#include "peldll/windows/hover_button.h"

namespace didodevo::glassselection {

// What the window that owns wizard buttons answers: the palette indexes of
// the captions of unselected buttons, of the selected one and under the
// pointer; 0 for none.
class WizardButtonColours {
 public:
  virtual ~WizardButtonColours() = default;
  virtual int GETBUTTONTEXTCOLOR() const = 0;
  virtual int GETBUTTONSELECTEDTEXTCOLOR() const = 0;
  virtual int GETBUTTONHOVERTEXTCOLOR() const = 0;
};

// The owner's three answers; all 0 for an owner that does not answer.
struct OwnerColourAnswers {
  int text = 0;
  int selectedText = 0;
  int hoverText = 0;
};

// The base blue (palette 330) with each component that is at least
// 5 x step lowered by that much; a smaller component stays as it is.
peldll::Rgb BaseBlueDarkened(int step);
// The caption colour index: without an owner the arguments decide; with
// one, its answers, and where it answers 0 the other argument (an unselected
// caption falls back to nSelected, a selected one to nNormal).
int ButtonTextColourIndex(bool selected, int nNormal, int nSelected, const std::optional<OwnerColourAnswers>& owner);
// The hover caption colour index: nHover without an owner; with one, its
// answer, or 134 (gold) when it answers 0.
int ButtonHoverColourIndex(int nHover, const std::optional<OwnerColourAnswers>& owner);

enum class WizardLeaf {
  kAction1,
  kAction2,
  kAction3,
  kAction4,
  kAction5,
  kAction6,
  kAction7,
  kAction8,
  kAction9,
  kAction10,
  kAction11,
  kAction12,
  kRed,
  kLogout,
  kOk,
  kKeypad
};

// One leaf class's colours. A numbered class darkens the base blue by
// step (face and hover face alike) and takes its captions through the
// owner rules with 14, 15 and 14; the other four name a face (by the
// selected flag for the keypad), fixed captions and leave the hover face
// to the hover button.
struct LeafLook {
  int step = 0;          // > 0: BACKGROUNDFROMBASE with it
  int face = 0;          // palette index of the face when step is 0
  int selectedFace = 0;  // palette index of the selected face; 0: face
  int text = 0;          // fixed caption index when step is 0
  int hoverText = 0;     // fixed hover caption index when step is 0
  bool picture = false;  // shows the "IDB_ButtonBlue" picture
};
LeafLook LeafLookOf(WizardLeaf leaf);

// The wizard buttons' picture "IDB_ButtonBlue": a blue button face of 200
// by 85 pixels, drawn by our code.
QImage IDB_ButtonBlue();

class BUTTONBASE1288 : public peldll::HoverButton {
  Q_OBJECT

 public:
  // The picture keeps its proportions when stretched.
  explicit BUTTONBASE1288(QWidget* owner, const QString& caption = {});

  QString CADDFILE;  // picture file the owning window shows for this button

  bool CHECKSELECTED() const { return lSelected; }
  // Face and hover face: the base blue darkened by step.
  void BACKGROUNDFROMBASE(int step);
  // Caption colour by the selected flag (see ButtonTextColourIndex).
  void SETBUTTONTEXTCOLOR(int nNormal, int nSelected);
  // Hover caption colour (see ButtonHoverColourIndex).
  void SETBUTTONTEXTCOLORHOVER(int nHover);
  // Face and hover face of palette 376, selected or not.
  void SETBUTTONBACKGROUND();

 protected:
  // The owner's answers once the button is attached; none while the
  // button's own construction runs (the arguments decide then), and all 0
  // for an owner window that does not answer.
  std::optional<OwnerColourAnswers> OwnerAnswers() const;
  // The face brush under the see-through picture, so the face colour shows.
  void DrawBitmap(QPainter& p, const QRect& item, const QBrush& face, const QRect& faceRect) override;
  bool lSelected = false;
  bool attached_ = false;
};

class ACTIONBUTTON : public BUTTONBASE1288 {
  Q_OBJECT

 public:
  // Applies the leaf's colours from the arguments alone, then attaches the
  // button to its owner and gives it its picture.
  ACTIONBUTTON(QWidget* owner, WizardLeaf leaf, const QString& caption = {});

  // The choice data: written and read by the wizard, never by the button.
  int NOWNER = 0;
  int NROWPOSITION = 0;  // position within its row; 0: no choice
  int NROWNUMBER = 0;    // the wizard row
  int NBUTTONREF = 0;
  QString CMETHOD;
  int NACTION = 0;  // the wizard step that choosing this button leads to
  bool ISMULTIPLE = false;
  QString CEXPLANATION;  // explanation shown by the wizard
  int NVALUE = 0;        // value code of the choice

  WizardLeaf leaf() const { return leaf_; }
  // Marks the button selected or not and recomputes all three colours from
  // the owner's current answers.
  void SETCOLORS(bool selected);
  void SETBACKGROUND();
  void SETTEXTCOLOR();
  void SETTEXTCOLORHOVER();

 private:
  WizardLeaf leaf_;
};

// The sixteen leaf classes.
template <WizardLeaf L>
class WizardLeafButton : public ACTIONBUTTON {
 public:
  explicit WizardLeafButton(QWidget* owner, const QString& caption = {}) : ACTIONBUTTON(owner, L, caption) {}
};
using ACTION1BUTTON = WizardLeafButton<WizardLeaf::kAction1>;
using ACTION2BUTTON = WizardLeafButton<WizardLeaf::kAction2>;
using ACTION3BUTTON = WizardLeafButton<WizardLeaf::kAction3>;
using ACTION4BUTTON = WizardLeafButton<WizardLeaf::kAction4>;
using ACTION5BUTTON = WizardLeafButton<WizardLeaf::kAction5>;
using ACTION6BUTTON = WizardLeafButton<WizardLeaf::kAction6>;
using ACTION7BUTTON = WizardLeafButton<WizardLeaf::kAction7>;
using ACTION8BUTTON = WizardLeafButton<WizardLeaf::kAction8>;
using ACTION9BUTTON = WizardLeafButton<WizardLeaf::kAction9>;
using ACTION10BUTTON = WizardLeafButton<WizardLeaf::kAction10>;
using ACTION11BUTTON = WizardLeafButton<WizardLeaf::kAction11>;
using ACTION12BUTTON = WizardLeafButton<WizardLeaf::kAction12>;
using ACTIONBUTTONRED = WizardLeafButton<WizardLeaf::kRed>;
using ACTIONBUTTONLOGOUT = WizardLeafButton<WizardLeaf::kLogout>;
using ACTIONBUTTONOK = WizardLeafButton<WizardLeaf::kOk>;
using ACTIONKEYPAD = WizardLeafButton<WizardLeaf::kKeypad>;

}  // namespace didodevo::glassselection
