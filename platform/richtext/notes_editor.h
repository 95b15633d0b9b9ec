#pragma once
// NotesEditor: the rich-text editor of the notes pages and the letter
// form: a bar of formats (font, size, bold, italic, underline, colour,
// alignment) above a text edit. Its stored text is what a memo field
// holds: RTF through the rich-text layer, or empty when the editor holds
// no characters; stored plain text loads as it stands.
#include <QColor>
#include <QWidget>

#include <string>
#include <string_view>

#include "platform/status/status.h"

class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace richtext {

class NotesEditor : public QWidget {
  Q_OBJECT

 public:
  explicit NotesEditor(QWidget* parent = nullptr);

  QTextEdit* edit() const { return edit_; }

  // On a form of fields the notes are one field among them: Tab and
  // Shift+Tab leave the text for the next or previous field (the bar of
  // formats is passed by, it stays at the mouse and Ctrl+B, I, U), and
  // Ctrl+Tab types a tab character. Off (the notes pages, letters), Tab
  // types a tab character.
  void setTabLeaves(bool on);
  bool tabLeaves() const { return tabLeaves_; }

  // Loads a stored note (see SetStoredText); the status says whether RTF
  // read cleanly. Loading is not a change: changed() is not emitted.
  platform::Status setStoredText(std::string_view stored);
  // RTF of the editor's text; empty when it holds no characters.
  std::string storedText() const;
  // The editor's visible characters.
  std::string plainText() const;

  // The formats of the bar (Ctrl+B, Ctrl+I and Ctrl+U toggle the first
  // three), applied to the selection (or to what is typed next when
  // nothing is selected).
  void setBold(bool on);
  void setItalic(bool on);
  void setUnderline(bool on);
  void setFontFamily(const QString& family);
  void setFontSize(double points);
  void setColor(const QColor& color);
  void setAlignment(Qt::Alignment alignment);

  QFontComboBox* fontBox = nullptr;
  QComboBox* sizeBox = nullptr;
  QToolButton* boldButton = nullptr;
  QToolButton* italicButton = nullptr;
  QToolButton* underlineButton = nullptr;
  QToolButton* colorButton = nullptr;
  QToolButton* leftButton = nullptr;
  QToolButton* centerButton = nullptr;
  QToolButton* rightButton = nullptr;
  QToolButton* justifyButton = nullptr;

 signals:
  // The user changed the text or its formats.
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void merge(const QTextCharFormat& format);
  void showFormat();

  QTextEdit* edit_ = nullptr;
  bool loading_ = false;
  bool tabLeaves_ = false;
};

}  // namespace richtext
