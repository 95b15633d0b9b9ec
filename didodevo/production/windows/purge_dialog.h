#pragma once
// PURGE, "Purge Database (Delete Aged records)": the purge date and the
// balance range of aged orders; "Purge" counts what would go, asks with the
// date and the counts, then deletes with a progress that can be stopped
// (purge_run.h). Opening it first finishes what a killed purge left in its
// journal.
#include <QDialog>
#include <functional>

#include "didodevo/production/purge_run.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace didodevo::production {

class PURGE : public QDialog {
  Q_OBJECT
 public:
  explicit PURGE(QWidget* owner);

  QLineEdit* PURGEDATE() const { return last_; }
  QLineEdit* MPDATE() const { return date_; }
  QLineEdit* MVALMAX() const { return max_; }
  QLineEdit* MVALMIN() const { return min_; }
  QCheckBox* DOBAL() const { return balance_; }
  QPushButton* purgeButton() const { return purge_; }
  // The question before the purge (tests answer it); by default the
  // decision box.
  std::function<bool(const std::string&)> ask;
  const PurgeCounts& done() const { return done_; }
  using QDialog::done;  // the dialog's own done(int) stays reachable

 public slots:
  // False when the user declined or the purge was stopped; the dialog
  // closes after a purge that ran. An empty date is before every date: only
  // records with no date qualify, and the question says so.
  bool PURGEBUTTON();
  void CANCELBUTTON();

 private:
  QLineEdit *last_ = nullptr, *date_ = nullptr, *max_ = nullptr, *min_ = nullptr;
  QCheckBox* balance_ = nullptr;
  QPushButton* purge_ = nullptr;
  PurgeCounts done_;
};

}  // namespace didodevo::production
