#pragma once
// The standard buttons of the windows: Save, Save And Exit, Cancel, Print,
// Preview, Save And Add Another, Select All and Select None. Each is a
// hover button in its owner's colours (face: the scheme's element 4, the
// caption black or white for contrast, white while hovered with the
// scheme's caption colour), with a label that becomes its caption on
// request (SetCaption) and a hide flag that the tabbed window consults
// (OKToShow). A click is the platform's click; the owner's handler works.
#include <QString>
#include <string>

#include "peldll/windows/hover_button.h"

namespace peldll {

class ButtonBase : public HoverButton {
  Q_OBJECT

 public:
  explicit ButtonBase(QWidget* owner, const QString& caption = {});

  // Rebuilds face, hover face and caption colours from the owner's scheme.
  void SetColors();
  // The label becomes the caption, in proper case; an empty label keeps it.
  void SetCaption();
  void SetLabel(const std::string& label) { cLabel = label; }
  const std::string& label() const { return cLabel; }
  bool OKToShow() const { return !lHide; }
  void SetHide(bool hide) { lHide = hide; }
  int colourScheme() const { return nColour; }

 protected:
  std::string cLabel;
  bool lHide = false;
  int nColour = 0;
};

class ButtonSave : public ButtonBase {
  Q_OBJECT
 public:
  explicit ButtonSave(QWidget* owner, const QString& caption = QStringLiteral("Save"));
};
class ButtonSaveExit : public ButtonBase {
  Q_OBJECT
 public:
  explicit ButtonSaveExit(QWidget* owner, const QString& caption = QStringLiteral("Save and Exit"));
};
class ButtonCancel : public ButtonBase {
  Q_OBJECT
 public:
  explicit ButtonCancel(QWidget* owner, const QString& caption = QStringLiteral("Cancel"));
};
class ButtonPrint : public ButtonBase {
  Q_OBJECT
 public:
  explicit ButtonPrint(QWidget* owner, const QString& caption = QStringLiteral("Print"));
};
class ButtonPreview : public ButtonBase {
  Q_OBJECT
 public:
  explicit ButtonPreview(QWidget* owner, const QString& caption = QStringLiteral("Preview"));
};
class ButtonSaveAdd : public ButtonBase {
  Q_OBJECT
 public:
  explicit ButtonSaveAdd(QWidget* owner, const QString& caption = QStringLiteral("Save And Add Another"));
};
class ButtonSelectAll : public ButtonBase {
  Q_OBJECT
 public:
  explicit ButtonSelectAll(QWidget* owner, const QString& caption = QStringLiteral("Select All"));
};
class ButtonSelectNone : public ButtonBase {
  Q_OBJECT
 public:
  explicit ButtonSelectNone(QWidget* owner, const QString& caption = QStringLiteral("Clear"));
};

}  // namespace peldll
