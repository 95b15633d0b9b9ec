#include "peldll/codetables/string_locate.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

std::string Element(const runtime::Array& texts, size_t i) {
  return i < texts.size() ? texts[i].text() : std::string();
}

bool Blank(const std::string& s) { return runtime::AllTrim(s).empty(); }

}  // namespace

StringLocate::StringLocate(QObject* owner, const runtime::Array& texts, xbase::DataServer* server)
    : PelDataDialog(owner, server) {
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  GetLabel = new QLabel(this);
  GetField = new quil::quillet(this);
  findButton = new QPushButton("Find", this);
  findButton->setDefault(true);
  findButton->setAutoDefault(true);
  cancelButton = new ButtonCancel(this);
  layout->addWidget(GetLabel);
  layout->addWidget(GetField);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(findButton);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);
  setWindowTitle(QString::fromStdString(Element(texts, 0)));
  GetLabel->setText(QString::fromStdString(Element(texts, 1)));
  if (const std::string picture = Element(texts, 2); !Blank(picture)) GetField->SetPicture(picture, 'C');
  if (const std::string initial = Element(texts, 3); !Blank(initial))
    GetField->setText(QString::fromStdString(initial));
  connect(findButton, &QPushButton::clicked, this, &StringLocate::ContinueButton);
  GetField->installEventFilter(this);
  connect(cancelButton, &QPushButton::clicked, this, &StringLocate::CancelButton);
}

bool StringLocate::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the edit is "Find", whatever the edit does with the key.
  if (watched == GetField && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ContinueButton();
      return true;
    }
  }
  return PelDataDialog::eventFilter(watched, event);
}

void StringLocate::ContinueButton() {
  result_ = true;
  text_ = GetField->text().toStdString();
  accept();
}

void StringLocate::CancelButton() {
  result_ = false;
  reject();
}

}  // namespace peldll
