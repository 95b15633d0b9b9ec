#pragma once
// The bulk forms of a production batch: up to 50 item references typed or
// scanned (a scanner's Enter moves on to the next field), then Save works
// through them in order and empties every field, so the next 50 can be
// scanned. "Add Items To Production Batch" puts the items on the batch;
// "Bulk Tag Production Batch" tags them completed at the batch's station.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "didodevo/production/batch_bulk.h"

class QLineEdit;
class QPushButton;

namespace didodevo::production {

class BatchBulkForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kFields = 50;
  // afterSave runs after each Save (the owner's grid refreshes).
  BatchBulkForm(QWidget* owner, double batch, double station, const QString& caption, std::function<void()> afterSave);
  ~BatchBulkForm() override;

  // MRUNREF1 .. MRUNREF50.
  QLineEdit* MRUNREF(int n) const { return fields_[n - 1]; }
  QPushButton* saveButton() const { return save_; }
  const BatchAt& at() const { return at_; }

 public slots:
  void SAVEBUTTON();
  void CANCELBUTTON();

 protected:
  // One reference; each form its own.
  virtual void PUTITEM(double delref) = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BatchAt at_;
  std::function<void()> afterSave_;
  std::vector<QLineEdit*> fields_;
  QPushButton* save_ = nullptr;
};

class PRODUCTIONITEMBULK : public BatchBulkForm {
  Q_OBJECT
 public:
  PRODUCTIONITEMBULK(QWidget* owner, double batch, double station, std::function<void()> afterSave = {});

 protected:
  void PUTITEM(double delref) override { (void)PutOnBatch(at(), delref); }
};

class PRODUCTIONITEMBULKTAG : public BatchBulkForm {
  Q_OBJECT
 public:
  PRODUCTIONITEMBULKTAG(QWidget* owner, double batch, double station, std::function<void()> afterSave = {});

 protected:
  void PUTITEM(double delref) override { (void)TagOnBatch(at(), *tagging_, delref); }

 private:
  std::unique_ptr<StationTagging> tagging_;
};

}  // namespace didodevo::production
