#pragma once
// The logon dialog. LogonWindowBase carries the attempt count and the two
// button events; Logonwindow is the dialog with its two edits. The check of
// the user id and password is not here: the program derives its logon
// dialog from Logonwindow and supplies LogonButton, which must set `action`
// true exactly when the logon is accepted, end the dialog in both outcomes
// (1 accepted, 0 refused), and never show or keep the typed password.
#include "peldll/app/app_dialog.h"

class QLineEdit;
class QPushButton;

namespace peldll {

class LogonWindowBase : public AppDialog {
  Q_OBJECT

 public:
  explicit LogonWindowBase(QWidget* owner);

  int Attempt() const { return attempt_; }
  void SetAttempt(int attempt) { attempt_ = attempt; }

 public slots:
  // The program's check; nothing here.
  virtual void LogonButton() {}
  // Ends the dialog with 0.
  virtual void CancelButton() { done(0); }

 private:
  int attempt_ = 0;
};

class Logonwindow : public LogonWindowBase {
  Q_OBJECT

 public:
  // extra: what the program passes on (its logon module mask).
  Logonwindow(QWidget* owner, long long extra = 0);

  QLineEdit* userIdEdit() const { return userId_; }
  QLineEdit* passwordEdit() const { return password_; }
  QPushButton* logonButton() const { return logon_; }
  QPushButton* cancelButton() const { return cancel_; }
  long long extra() const { return extra_; }

 protected:
  // Once the user id is not blank and the focus leaves an edit, Logon is
  // enabled (and stays enabled).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PostInit();

  QLineEdit* userId_;
  QLineEdit* password_;
  QPushButton* logon_;
  QPushButton* cancel_;
  long long extra_;
};

}  // namespace peldll
