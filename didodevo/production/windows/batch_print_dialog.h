#pragma once
// STATIONBATCHREPORT: "Station Batch Report", the dialog that makes a
// production batch of a station's items and prints its sheet and labels,
// or, opened over an existing batch ("Production Batch Report"), prints
// that batch again. The first Preview or Print of a new batch creates it
// (the header under the next batch number, the items that have no batch
// of the kind yet); every later run prints the same batch. The dialog
// stays open until Cancel.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/value.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace didodevo::production {

// What the opener hands the dialog.
struct StationBatchArgs {
  double station = 0;      // STATIONREF
  std::string batchField;  // the station kind's batch field of a member
  bool serviceLines = false;
  double batch = 0;                                  // an existing batch: reprint
  std::vector<uint32_t> records;                     // the members, listed
  std::function<std::vector<uint32_t>()> selection;  // else the opener's selected rows
};

class STATIONBATCHREPORT : public QDialog {
  Q_OBJECT
 public:
  STATIONBATCHREPORT(QWidget* parent, StationBatchArgs args);

  QComboBox* MPAYNO = nullptr;
  QComboBox* MMACHINE = nullptr;
  QLineEdit* MDESCRIPT = nullptr;
  QLineEdit* MPREFNUM = nullptr;
  QCheckBox* PRINTCUTTINGSHEET = nullptr;  // never shown: the station decides
  QCheckBox* PRINTLABEL = nullptr;
  QCheckBox* PRINTBATCH = nullptr;
  QGroupBox* LABELTYPE = nullptr;
  QGroupBox* REPTYPE = nullptr;
  QGroupBox* SIZE = nullptr;
  QCheckBox* MCREATEPO = nullptr;
  QCheckBox* MEMAILPO = nullptr;
  QPushButton* previewButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // The radio groups' values: "1" .. as the captions are numbered.
  std::string labelType() const;
  std::string repType() const;
  std::string sizeType() const;
  void setLabelType(const std::string& v);
  void setRepType(const std::string& v);
  void setSizeType(const std::string& v);

  Q_INVOKABLE void PREVIEWBUTTON() { PRINTREPORT(1); }
  Q_INVOKABLE void PRINTBUTTON() { PRINTREPORT(2); }
  Q_INVOKABLE void CANCELBUTTON() { reject(); }
  // Creates the batch unless it has one, then prints its sheet (when
  // "Print Production Batch") and its labels (when "Print Labels") in the
  // mode: 1 preview, 2 print, the report outputs' other modes export.
  void PRINTREPORT(int mode);

  double batch() const { return nBatch_; }
  double purchaseOrder() const { return nPurchaseRef_; }
  // The sheet's layout and heading values of the last run.
  const std::string& lastLayout() const { return lastLayout_; }
  runtime::Array Headings() const;

 private:
  void LoadHeader();
  int64_t CreateBatch();
  // The records the batch is made of: those listed, else the selection.
  std::vector<uint32_t> Members() const;
  void PrintLabels(int mode);

  StationBatchArgs args_;
  double nBatch_ = 0;
  double nPurchaseRef_ = 0;  // the purchase order raised with the batch
  std::string stattype_, stationName_;
  double supplier_ = 0;
  bool cutFromAssembly_ = false;
  std::string lastLayout_;
  QButtonGroup *labelGroup_ = nullptr, *repGroup_ = nullptr, *sizeGroup_ = nullptr;
};

}  // namespace didodevo::production
