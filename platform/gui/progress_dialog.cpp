#include "platform/gui/progress_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

ProgressDialog::ProgressDialog(QWidget* owner)
    : QDialog(owner), bar_(new QProgressBar(this)), abort_(new QPushButton(tr("Abort"), this)) {
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  layout->addWidget(abort_, 0, Qt::AlignHCenter);
  abort_->setDefault(true);
  connect(abort_, &QPushButton::clicked, this, &ProgressDialog::abortWork);
}

void ProgressDialog::start() {
  show();
  raise();
  QCoreApplication::processEvents();
}

bool ProgressDialog::advance(int position) {
  if (position == 0) {
    bar_->setValue(bar_->value() + 1);
  } else {
    bar_->setValue(position);
  }
  QCoreApplication::processEvents();
  return keepGoing_;
}

void ProgressDialog::abortWork() {
  keepGoing_ = false;
  done(0);
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
  keepGoing_ = false;
  QDialog::closeEvent(event);
}

void ProgressDialog::reject() {
  keepGoing_ = false;
  QDialog::reject();
}

}  // namespace gui
