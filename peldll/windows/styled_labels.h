#pragma once
// The framework's labels and simple controls: text in the font of the
// shell's settings and in the colours of the owning window's scheme.
// PelFixedText (the scheme's caption colour, the heading size) and its
// bold, italic, boxed, aligned and white-on-colour variants; PelFTBlack
// (black, the browser text size) and its black-on-white variants; a combo
// box that fills from a table or sorts a list; a radio group relabelled
// from pairs; a bold check box; two open-file dialogs with a start folder.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <string>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace peldll {

class PelFixedText : public QLabel {
  Q_OBJECT
 public:
  explicit PelFixedText(QWidget* owner, const QString& text = {});

 protected:
  // The owner's scheme element 3 as a palette colour number.
  static int CaptionColourOf(QWidget* owner);
  void SetTextColour(const QColor& c);
  void SetBackgroundColour(const QColor& c);
};

class PelFixedTextB : public PelFixedText {
  Q_OBJECT
 public:
  explicit PelFixedTextB(QWidget* owner, const QString& text = {});
};
class PelFixedTextI : public PelFixedText {
  Q_OBJECT
 public:
  explicit PelFixedTextI(QWidget* owner, const QString& text = {});
};
class PelFixedTextBox : public PelFixedTextB {
  Q_OBJECT
 public:
  explicit PelFixedTextBox(QWidget* owner, const QString& text = {});
};
class PelFixedTextL : public PelFixedText {
  Q_OBJECT
 public:
  explicit PelFixedTextL(QWidget* owner, const QString& text = {});
};
class PelFixedTextC : public PelFixedText {
  Q_OBJECT
 public:
  explicit PelFixedTextC(QWidget* owner, const QString& text = {});
};
class PelFixedTextR : public PelFixedText {
  Q_OBJECT
 public:
  explicit PelFixedTextR(QWidget* owner, const QString& text = {});
};
class PelFixedTextBL : public PelFixedTextB {
  Q_OBJECT
 public:
  explicit PelFixedTextBL(QWidget* owner, const QString& text = {});
};
class PelFixedTextBC : public PelFixedTextB {
  Q_OBJECT
 public:
  explicit PelFixedTextBC(QWidget* owner, const QString& text = {});
};
class PelFixedTextBR : public PelFixedTextB {
  Q_OBJECT
 public:
  explicit PelFixedTextBR(QWidget* owner, const QString& text = {});
};
// White text on the scheme's caption colour.
class PelFixedTextWhite : public PelFixedText {
  Q_OBJECT
 public:
  explicit PelFixedTextWhite(QWidget* owner, const QString& text = {});
};
class PelFixedTextWhiteB : public PelFixedTextWhite {
  Q_OBJECT
 public:
  explicit PelFixedTextWhiteB(QWidget* owner, const QString& text = {});
};
class PelFixedTextWhiteC : public PelFixedTextWhite {
  Q_OBJECT
 public:
  explicit PelFixedTextWhiteC(QWidget* owner, const QString& text = {});
};
class PelFixedTextWhiteL : public PelFixedTextWhite {
  Q_OBJECT
 public:
  explicit PelFixedTextWhiteL(QWidget* owner, const QString& text = {});
};
class PelFixedTextWhiteR : public PelFixedTextWhite {
  Q_OBJECT
 public:
  explicit PelFixedTextWhiteR(QWidget* owner, const QString& text = {});
};
class PelFixedTextWhiteBC : public PelFixedTextWhiteB {
  Q_OBJECT
 public:
  explicit PelFixedTextWhiteBC(QWidget* owner, const QString& text = {});
};
class PelFixedTextWhiteBL : public PelFixedTextWhiteB {
  Q_OBJECT
 public:
  explicit PelFixedTextWhiteBL(QWidget* owner, const QString& text = {});
};
class PelFixedTextWhiteBR : public PelFixedTextWhiteB {
  Q_OBJECT
 public:
  explicit PelFixedTextWhiteBR(QWidget* owner, const QString& text = {});
};
// Black text; the settings font only when both its number and size are set.
class PelFTBlack : public QLabel {
  Q_OBJECT
 public:
  explicit PelFTBlack(QWidget* owner, const QString& text = {});
};
class PelFTBlackOnWhite : public PelFTBlack {
  Q_OBJECT
 public:
  explicit PelFTBlackOnWhite(QWidget* owner, const QString& text = {});
};
class PelFTBlackOnWhiteL : public PelFTBlackOnWhite {
  Q_OBJECT
 public:
  explicit PelFTBlackOnWhiteL(QWidget* owner, const QString& text = {});
};
class PelFTBlackOnWhiteC : public PelFTBlackOnWhite {
  Q_OBJECT
 public:
  explicit PelFTBlackOnWhiteC(QWidget* owner, const QString& text = {});
};
class PelFTBlackOnWhiteR : public PelFTBlackOnWhite {
  Q_OBJECT
 public:
  explicit PelFTBlackOnWhiteR(QWidget* owner, const QString& text = {});
};

class PelcomboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit PelcomboBox(QWidget* owner = nullptr) : QComboBox(owner) {}
  // From a table: one item per row of its first field (value: its second
  // field as a whole number), at most 32767 rows. From a list: texts (value
  // their position) or pairs {text, value}, sorted by text first. An empty
  // list empties the box. False for fields given with a list, or a list
  // entry that is neither text nor pair (the box is left as it was).
  bool FillUsing(xbase::DataServer& table, const std::string& textField, const std::string& valueField);
  bool FillUsing(runtime::Array& list, const std::string& field = {});
  int valueAt(int index) const { return itemData(index).toInt(); }
};

class PelRadioButtonGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit PelRadioButtonGroup(QWidget* owner, const QString& title = {});
  QRadioButton* addButton(const QString& caption);
  // Relabels the buttons from pairs {caption, value}, as many as both have.
  void ButtonPopulate(const std::vector<std::pair<QString, runtime::Value>>& pairs);
  runtime::Value valueOf(int button) const;
  const std::vector<QRadioButton*>& buttons() const { return buttons_; }

 private:
  std::vector<QRadioButton*> buttons_;
  std::vector<runtime::Value> values_;
};

class PelCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit PelCheckBox(QWidget* owner, const QString& text = {});
};

// Open-file dialogs with a pattern and a start folder; no title or filter of their own.
class OpenAFile : public QFileDialog {
  Q_OBJECT
 public:
  OpenAFile(QWidget* owner, const QString& pattern, const QString& folder);
};
class OpenDbfFile : public OpenAFile {
  Q_OBJECT
 public:
  using OpenAFile::OpenAFile;
};

}  // namespace peldll
