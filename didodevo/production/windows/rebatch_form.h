#pragma once
// The re-batch dialogs. REBATCHFORM ("ReBatch") shows the item, takes the
// pieces to re-batch (never more than are still in production) and the
// reason, and "Create ReBatch" makes the remake (rebatch_item.h).
// An assembly's save re-batches its components with it.
// PRODUCTIONITEMTAGREBATCH ("Tagging Re-Batch") is the station dialog that
// finds the scanned item and opens the form on it; by piece the station's
// counts take the pieces with the remake, whole-item a piece is booked as
// re-batched at the station, only when the form saved.
#include <QDialog>

#include "didodevo/production/rebatch_item.h"
#include "didodevo/production/windows/tagging_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace didodevo::production {

class REBATCHFORM : public QDialog {
  Q_OBJECT
 public:
  // bookAtStation: the station's counts take the pieces (tagging by piece).
  REBATCHFORM(QWidget* owner, double delref, double station, bool bookAtStation);

  QLineEdit* MPIECES() const { return pieces_; }
  QLineEdit* MPIECESRB() const { return piecesRb_; }
  QComboBox* MREASON() const { return reason_; }
  QPushButton* saveButton() const { return save_; }
  // What the last Save made (made false when nothing was).
  const RebatchOutcome& outcome() const { return outcome_; }

 public slots:
  void SAVEBUTTON();
  void CANCELBUTTON();

 private:
  double delref_, station_;
  bool bookAtStation_;
  bool assembly_ = false;
  RebatchOutcome outcome_;
  QLineEdit *order_ = nullptr, *line_ = nullptr, *stock_ = nullptr, *pieces_ = nullptr, *piecesRb_ = nullptr;
  QComboBox* reason_ = nullptr;
  QPushButton* save_ = nullptr;
};

class PRODUCTIONITEMTAGREBATCH : public PRODUCTIONITEMTAG {
  Q_OBJECT
 public:
  PRODUCTIONITEMTAGREBATCH(QWidget* owner, double station, std::function<void()> afterTag = {});
  // Piece mode whatever the setting (the batch items window drives it so).
  void forcePieceMode() { forcePiece_ = true; }
  // Runs on each form the dialog opens before it is shown (tests fill it).
  std::function<void(REBATCHFORM&)> onForm;

 protected:
  TagResult Tag(double delref, int quantity) override;

 private:
  bool forcePiece_ = false;
};

}  // namespace didodevo::production
