/*
 * Builds a modeless form for one station, turns the typed text into numbers and passes them to the
 * virtual Tag, which the derived dialogs send to TagIn or TagOut. The base class owns the
 * StationTagging they reach through tagging(). Control runs from the Tag button through TAGBUTTON
 * and Tag to the afterTag callback, then back to an empty reference field.
 */
#include "didodevo/production/tagging_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"

namespace didodevo::production {

PRODUCTIONITEMTAG::PRODUCTIONITEMTAG(QWidget* owner, double station, const QString& windowName,
                                     std::function<void()> afterTag)
    : QDialog(owner),
      tagging_(std::make_unique<StationTagging>(station, PIECEPROCESSING())),
      afterTag_(std::move(afterTag)) {
  tagging_->setBypass(GETSTATIONBYPASS());
  setWindowTitle(windowName);
  // close() then deletes the dialog, so it must be made with new and no pointer to it may be used
  // after Cancel.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  headline_ = new QLabel(QString::fromStdString(tagging_->stationName()), this);
  QFont big = headline_->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  headline_->setFont(big);
  name_ = new QLabel(windowName, this);
  layout->addWidget(headline_);
  layout->addWidget(name_);
  auto* form = new QFormLayout;
  delref_ = new QLineEdit(this);
  delref_->setObjectName("MDELREF");
  // At most ten digits, and an empty field is accepted too. 9999999999 is beyond a 32-bit int, so
  // TAGBUTTON reads the reference as a double.
  delref_->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,10}"), delref_));
  qty_ = new QLineEdit("1", this);
  qty_->setObjectName("MQTY");
  qty_->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), qty_));
  form->addRow("Item Reference:", delref_);
  form->addRow("Quantity:", qty_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  tag_ = new QPushButton("&Tag", this);
  tag_->setObjectName("TAGBUTTON");
  tag_->setDefault(true);
  tag_->setAutoDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("CANCELBUTTON");
  // Keeps Enter on Tag: an auto-default button would become the default one while it has the
  // focus.
  cancel_->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(tag_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(tag_, &QPushButton::clicked, this, &PRODUCTIONITEMTAG::TAGBUTTON);
  connect(cancel_, &QPushButton::clicked, this, &PRODUCTIONITEMTAG::CANCELBUTTON);
  // When the station is not ready the default button is disabled, so Enter tags nothing either.
  tag_->setEnabled(tagging_->ready());
  delref_->setFocus();
}

PRODUCTIONITEMTAG::~PRODUCTIONITEMTAG() = default;

// An empty field converts to 0 and is passed on as such; "12345" and "2" give Tag(12345, 2). The
// callback runs whatever Tag returns.
void PRODUCTIONITEMTAG::TAGBUTTON() {
  (void)Tag(delref_->text().toDouble(), qty_->text().toInt());
  if (afterTag_) afterTag_();
  delref_->clear();
  qty_->setText("1");
  delref_->setFocus();
}

void PRODUCTIONITEMTAG::CANCELBUTTON() { close(); }

PRODUCTIONITEMTAGIN::PRODUCTIONITEMTAGIN(QWidget* owner, double station, std::function<void()> afterTag)
    : PRODUCTIONITEMTAG(owner, station, "Tagging In", std::move(afterTag)) {}

PRODUCTIONITEMTAGOUT::PRODUCTIONITEMTAGOUT(QWidget* owner, double station, std::function<void()> afterTag)
    : PRODUCTIONITEMTAG(owner, station, "Tagging Out", std::move(afterTag)) {}

}  // namespace didodevo::production
