/*
 * Keeps a text edit and the bar of formats above it in step, in both directions. A button, a box
 * or a Ctrl key ends in one of the set methods, which write the format to the text (character
 * formats through merge()) and emit changed(). A moved cursor or a new current format comes back
 * through showFormat(), which sets the bar from the text. The bar's slots listen to clicked and
 * textActivated, which setChecked() and setEditText() do not send, so updating the bar starts no
 * new format change. While a stored text loads, loading_ holds changed() back.
 */
#include "platform/richtext/notes_editor.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/richtext/text_document.h"

namespace richtext {

namespace {

QToolButton* Button(QWidget* parent, const QString& text, const QString& tip, const char* name, bool checkable) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setToolTip(tip);
  b->setObjectName(QString::fromLatin1(name));
  b->setCheckable(checkable);
  b->setAutoRaise(true);
  // Without focus a button leaves the cursor and the selection in the text when it is clicked;
  // setTabLeaves() also knows the buttons by this policy and passes them over.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QIcon Swatch(const QColor& c) {
  QPixmap p(14, 14);
  // An invalid colour is shown as black.
  p.fill(c.isValid() ? c : QColor(Qt::black));
  return QIcon(p);
}

}  // namespace

NotesEditor::NotesEditor(QWidget* parent) : QWidget(parent) {
  edit_ = new QTextEdit(this);
  edit_->setAcceptRichText(true);
  // Matches the first value of tabLeaves_: Tab types a tab character until setTabLeaves(true).
  edit_->setTabChangesFocus(false);
  edit_->setObjectName(QStringLiteral("notesText"));

  fontBox = new QFontComboBox(this);
  fontBox->setObjectName(QStringLiteral("fontBox"));
  fontBox->setToolTip(QStringLiteral("Font"));
  sizeBox = new QComboBox(this);
  sizeBox->setObjectName(QStringLiteral("sizeBox"));
  sizeBox->setToolTip(QStringLiteral("Size"));
  sizeBox->setEditable(true);
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36}) sizeBox->addItem(QString::number(s));
  // Four characters are enough for sizes such as 10.5 and for the largest one accepted, 1638.
  sizeBox->lineEdit()->setMaxLength(4);
  boldButton = Button(this, QStringLiteral("B"), QStringLiteral("Bold"), "boldButton", true);
  QFont f = boldButton->font();
  f.setBold(true);
  boldButton->setFont(f);
  italicButton = Button(this, QStringLiteral("I"), QStringLiteral("Italic"), "italicButton", true);
  f = italicButton->font();
  f.setItalic(true);
  italicButton->setFont(f);
  underlineButton = Button(this, QStringLiteral("U"), QStringLiteral("Underline"), "underlineButton", true);
  f = underlineButton->font();
  f.setUnderline(true);
  underlineButton->setFont(f);
  colorButton = Button(this, QStringLiteral("Colour"), QStringLiteral("Text Colour"), "colorButton", false);
  colorButton->setIcon(Swatch(Qt::black));
  colorButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  leftButton = Button(this, QStringLiteral("Left"), QStringLiteral("Align Left"), "leftButton", true);
  centerButton = Button(this, QStringLiteral("Centre"), QStringLiteral("Centre"), "centerButton", true);
  rightButton = Button(this, QStringLiteral("Right"), QStringLiteral("Align Right"), "rightButton", true);
  justifyButton = Button(this, QStringLiteral("Justify"), QStringLiteral("Justify"), "justifyButton", true);
  // A button group is exclusive by default: checking one of the four unchecks the others, so
  // showFormat() only has to check the right one.
  auto* aligns = new QButtonGroup(this);
  for (QToolButton* b : {leftButton, centerButton, rightButton, justifyButton}) aligns->addButton(b);
  leftButton->setChecked(true);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(2);
  bar->addWidget(fontBox, 2);
  bar->addWidget(sizeBox);
  for (QToolButton* b : {boldButton, italicButton, underlineButton, colorButton}) bar->addWidget(b);
  bar->addSpacing(8);
  for (QToolButton* b : {leftButton, centerButton, rightButton, justifyButton}) bar->addWidget(b);
  bar->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addLayout(bar);
  layout->addWidget(edit_, 1);

  connect(boldButton, &QToolButton::clicked, this, [this](bool on) { setBold(on); });
  connect(italicButton, &QToolButton::clicked, this, [this](bool on) { setItalic(on); });
  connect(underlineButton, &QToolButton::clicked, this, [this](bool on) { setUnderline(on); });
  connect(fontBox, &QFontComboBox::textActivated, this, [this](const QString& family) { setFontFamily(family); });
  connect(sizeBox, &QComboBox::textActivated, this, [this](const QString& size) {
    bool ok = false;
    const double points = size.toDouble(&ok);
    if (ok && points > 0 && points <= 1638) setFontSize(points);
  });
  connect(colorButton, &QToolButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(edit_->textColor(), this, QStringLiteral("Text Colour"));
    // A cancelled dialog returns an invalid colour, and the text then keeps its own.
    if (c.isValid()) setColor(c);
  });
  connect(leftButton, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignLeft); });
  connect(centerButton, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignHCenter); });
  connect(rightButton, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignRight); });
  connect(justifyButton, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignJustify); });
  // The filter sees a key before the text edit does; that is how eventFilter() can take Ctrl+B or
  // Ctrl+Tab for itself.
  edit_->installEventFilter(this);
  connect(edit_, &QTextEdit::currentCharFormatChanged, this, [this] { showFormat(); });
  // Needed beside the format signal: two paragraphs may differ in alignment alone, and then the
  // character format stays the same when the cursor moves between them.
  connect(edit_, &QTextEdit::cursorPositionChanged, this, [this] { showFormat(); });
  connect(edit_, &QTextEdit::textChanged, this, [this] {
    if (!loading_) emit changed();
  });
  showFormat();
}

// loading_ is raised before the document is touched and lowered after the cursor has moved, so the
// text signals of the load stop at the lambda in the constructor. showFormat() is called directly
// because a cursor that already stands at the start sends no signal.
platform::Status NotesEditor::setStoredText(std::string_view stored) {
  loading_ = true;
  platform::Status s = SetStoredText(*edit_->document(), stored);
  edit_->document()->setModified(false);
  edit_->moveCursor(QTextCursor::Start);
  loading_ = false;
  showFormat();
  return s;
}

std::string NotesEditor::storedText() const {
  return IsEmpty(*edit_->document()) ? std::string() : ToRtf(*edit_->document());
}

std::string NotesEditor::plainText() const { return FromDocument(*edit_->document()).plainText(); }

void NotesEditor::setTabLeaves(bool on) {
  tabLeaves_ = on;
  edit_->setTabChangesFocus(on);
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w == edit_ || edit_->isAncestorOf(w)) continue;
    // Widgets with NoFocus, the buttons among them, keep it whichever way this is switched. The
    // others, such as the two boxes, take the focus only by a click when on, so Tab walks past
    // them.
    if (w->focusPolicy() != Qt::NoFocus) w->setFocusPolicy(on ? Qt::ClickFocus : Qt::StrongFocus);
  }
  // The text hands Tab on to the field after the whole editor.
  setFocusProxy(edit_);
}

// Qt first offers a key as ShortcutOverride; accepting that makes it arrive as a normal KeyPress
// instead of setting off a shortcut. A key handled here therefore passes twice: the first event is
// only accepted, the second does the work. Returning true keeps the event from the text edit.
bool NotesEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && tabLeaves_ &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
      // Ctrl+Tab is the one way to type a tab here, before any shortcut.
      if (event->type() == QEvent::KeyPress) edit_->textCursor().insertText(QStringLiteral("\t"));
      event->accept();
      return true;
    }
  }
  // The keys of the word processors for the three character formats.
  if (watched == edit_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl must be the only modifier, so Ctrl+Shift+B is not taken here.
    const bool ours = key->modifiers() == Qt::ControlModifier &&
                      (key->key() == Qt::Key_B || key->key() == Qt::Key_I || key->key() == Qt::Key_U);
    if (ours && event->type() == QEvent::ShortcutOverride) {
      event->accept();  // the editor's, before any menu shortcut of the same keys
      return true;
    }
    if (ours) {
      switch (key->key()) {
        case Qt::Key_B:
          // Any weight from DemiBold up counts as bold, as in a semi-bold text, where the first
          // Ctrl+B sets the normal weight.
          setBold(edit_->fontWeight() < QFont::DemiBold);
          return true;
        case Qt::Key_I:
          setItalic(!edit_->fontItalic());
          return true;
        case Qt::Key_U:
          setUnderline(!edit_->fontUnderline());
          return true;
        default:
          break;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Changes only the properties set in format and leaves the others: making a selection in two fonts
// bold keeps both fonts. The callers therefore set a single property each.
void NotesEditor::merge(const QTextCharFormat& format) {
  QTextCursor cursor = edit_->textCursor();
  if (!cursor.hasSelection()) {
    edit_->mergeCurrentCharFormat(format);
  } else {
    cursor.mergeCharFormat(format);
    edit_->mergeCurrentCharFormat(format);
  }
  // A format chosen for the next typed character changes no text, so textChanged cannot be relied
  // on to report it. With a selection changed() may come more than once for one action, and a
  // listener has to bear that.
  emit changed();
}

void NotesEditor::setBold(bool on) {
  QTextCharFormat f;
  f.setFontWeight(on ? QFont::Bold : QFont::Normal);
  merge(f);
  // Shows the state when the call came from a key or from other code and not from the button
  // itself.
  boldButton->setChecked(on);
}

void NotesEditor::setItalic(bool on) {
  QTextCharFormat f;
  f.setFontItalic(on);
  merge(f);
  italicButton->setChecked(on);
}

void NotesEditor::setUnderline(bool on) {
  QTextCharFormat f;
  f.setFontUnderline(on);
  merge(f);
  underlineButton->setChecked(on);
}

void NotesEditor::setFontFamily(const QString& family) {
  QTextCharFormat f;
  f.setFontFamilies({family});
  merge(f);
}

void NotesEditor::setFontSize(double points) {
  QTextCharFormat f;
  f.setFontPointSize(points);
  merge(f);
}

void NotesEditor::setColor(const QColor& color) {
  QTextCharFormat f;
  f.setForeground(color);
  merge(f);
  colorButton->setIcon(Swatch(color));
}

void NotesEditor::setAlignment(Qt::Alignment alignment) {
  edit_->setAlignment(alignment);
  // Alignment belongs to the paragraph, so setting it need not send either of the signals that
  // refresh the bar.
  showFormat();
  emit changed();
}

void NotesEditor::showFormat() {
  const QTextCharFormat f = edit_->currentCharFormat();
  const QFont font = f.font();
  boldButton->setChecked(font.bold());
  italicButton->setChecked(font.italic());
  underlineButton->setChecked(font.underline());
  {
    // The boxes are public members; the blocker keeps a listener from taking this update for a
    // choice of the user.
    const QSignalBlocker block(fontBox);
    fontBox->setCurrentFont(font);
  }
  {
    const QSignalBlocker block(sizeBox);
    // pointSizeF() is -1 for a font sized in pixels; the box then shows 12, the default size in
    // CharFormat.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    sizeBox->setEditText(QString::number(size));
  }
  // Text without a colour of its own has no foreground brush and is shown as black.
  colorButton->setIcon(Swatch(f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color()));
  const Qt::Alignment a = edit_->alignment();
  if (a & Qt::AlignHCenter) {
    centerButton->setChecked(true);
  } else if (a & Qt::AlignJustify) {
    justifyButton->setChecked(true);
  } else if (a & Qt::AlignRight) {
    rightButton->setChecked(true);
  } else {
    // Whatever carries none of the three flags above counts as left.
    leftButton->setChecked(true);
  }
}

}  // namespace richtext
