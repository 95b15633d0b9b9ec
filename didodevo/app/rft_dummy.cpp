#include "didodevo/app/rft_dummy.h"

#include <QVBoxLayout>

#include "platform/richtext/plain_text.h"

namespace didodevo {

RFTDUMMY::RFTDUMMY(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("RftDummy"));
  setWindowTitle(QStringLiteral("DataWindow Caption"));
  setAttribute(Qt::WA_DontShowOnScreen);
  hide();
  MNOTES = new richtext::NotesEditor(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(MNOTES);
}

void RFTDUMMY::PUTNOTES(const std::string& text) {
  put_ = text;
  (void)MNOTES->setStoredText(text);  // a damaged note shows what reads of it
}

// From the text put rather than the control, so plain text comes back
// byte for byte (line ends included).
std::string RFTDUMMY::GETNOTES() const { return richtext::PlainText(put_); }

}  // namespace didodevo
