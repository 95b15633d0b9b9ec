#pragma once
// PBLISTFIND, "Find A Production Batch": moves a batch list onto a batch by
// its number or its date and closes; with "Tag Production Batch Complete"
// ticked it stays open and tags each batch number entered completed.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace didodevo {
class PRODBAT;
}

namespace didodevo::production {

class PBLISTFIND : public QDialog {
  Q_OBJECT
 public:
  // batches: the list's batch table, which the dialog moves; tagComplete:
  // tags the batch the table stands on completed; station: the list's
  // station, 0 for the list of all batches; found runs after each search.
  PBLISTFIND(QWidget* owner, PRODBAT& batches, std::function<void()> tagComplete, double station,
             std::function<void()> found = {});

  QLineEdit* MORDER() const { return number_; }
  QLineEdit* MPRINTEDI() const { return date_; }
  QCheckBox* TAGBOX() const { return tag_; }

 public slots:
  void FINDBUTTON();
  void CANCELBUTTON();

 private:
  PRODBAT& batches_;
  std::function<void()> tagComplete_, found_;
  double station_;
  QLineEdit *number_ = nullptr, *date_ = nullptr;
  QCheckBox* tag_ = nullptr;
};

}  // namespace didodevo::production
