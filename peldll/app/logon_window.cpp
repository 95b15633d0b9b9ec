#include "peldll/app/logon_window.h"
#include "platform/gui/command_timer.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace peldll {

namespace {
// CHARACTER8: a text column 10 characters wide.
constexpr int kFieldWidth = 10;
// A password counts whole; room for a long pass phrase.
constexpr int kPasswordWidth = 64;
}  // namespace

LogonWindowBase::LogonWindowBase(QWidget* owner) : AppDialog(owner) {
  attempt_ = 0;
  action = false;
}

Logonwindow::Logonwindow(QWidget* owner, long long extra)
    : LogonWindowBase(owner),
      userId_(new QLineEdit(this)),
      password_(new QLineEdit(this)),
      logon_(new QPushButton(tr("Logon"), this)),
      cancel_(new QPushButton(tr("Cancel"), this)),
      extra_(extra) {
  setObjectName("Logonwindow");
  SizeInUnits(161, 80);
  userId_->setObjectName("mUserid");
  password_->setObjectName("mPassword");
  password_->setEchoMode(QLineEdit::Password);
  userId_->setMaxLength(kFieldWidth);
  password_->setMaxLength(kPasswordWidth);
  logon_->setObjectName("LogonButton");
  cancel_->setObjectName("CancelButton");
  logon_->setDefault(true);
  auto* userLabel = new QLabel(tr("User Id:"), this);
  auto* passwordLabel = new QLabel(tr("Password:"), this);
  Place(userId_, 76, 3, 47, 13);
  Place(password_, 76, 22, 46, 12);
  Place(logon_, 18, 57, 53, 13);
  Place(cancel_, 88, 57, 53, 13);
  Place(userLabel, 18, 4, 53, 13);
  Place(passwordLabel, 18, 23, 53, 12);
  setWindowTitle(tr("Logon To Q.O.R.T.A."));
  connect(logon_, &QPushButton::clicked, this, &Logonwindow::LogonButton);
  connect(cancel_, &QPushButton::clicked, this, &Logonwindow::CancelButton);
  userId_->installEventFilter(this);
  password_->installEventFilter(this);
  PostInit();
}

void Logonwindow::PostInit() {
  userId_->setText(QString(8, ' '));
  password_->setText(QString(8, ' '));
  logon_->setEnabled(false);
}

bool Logonwindow::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit != nullptr && event->type() == QEvent::FocusIn) {
    // The blanks the fields start with are replaced by what is typed.
    gui::Later(edit, [edit] { edit->selectAll(); });
  }
  if (edit != nullptr && event->type() == QEvent::FocusOut && !userId_->text().trimmed().isEmpty()) {
    logon_->setEnabled(true);
  }
  return LogonWindowBase::eventFilter(watched, event);
}

}  // namespace peldll
