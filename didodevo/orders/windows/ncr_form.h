#pragma once
// NCRFORM ("NCR"): one non-conformance report. A new report for an order
// with tagged items writes the report and its remake order on Save
// (didodevo::orders::SAVEACTION); with no tagged item Save writes nothing. An
// existing report changes only its reason, action, origin and notes.
// Save closes the window once written; a refused lock or a busy counter
// keeps it open with its entries.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/orders/ncr_remake.h"
#include "peldll/windows/pel_data_window.h"
#include "platform/richtext/notes_editor.h"

namespace didodevo::orders {

class NCRFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // ncr: the opener's report table, standing on the report unless
  // newReport (null: none); the form holds a table of its own on that row.
  // order: the order a new report is about (null: the order the opener's
  // current report names).
  NCRFORM(QObject* owner, std::shared_ptr<didodevo::NCR> ncr, bool newReport, didodevo::INVOICE* order = nullptr);
  ~NCRFORM() override;

  QLineEdit *MCLIENTREF = nullptr, *MORDER = nullptr;
  QComboBox *MREASON = nullptr, *MACTION = nullptr, *MORIGIN = nullptr;
  QCheckBox* INVCOST = nullptr;
  richtext::NotesEditor* MNOTES = nullptr;

  int tagged() const { return tagged_; }
  const RemakeOutcome& outcome() const { return outcome_; }

  Q_INVOKABLE bool SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON() { close(); }

 private:
  NcrEntry Entry() const;

  std::shared_ptr<didodevo::NCR> ncr_;
  bool new_;
  didodevo::INVOICE* order_ = nullptr;
  std::unique_ptr<didodevo::INVOICE> ownOrder_;
  int tagged_ = 0;
  RemakeOutcome outcome_;
  uint32_t report_ = 0;                 // the existing report's record
  std::vector<runtime::Value> loaded_;  // its action, reason, origin, notes as shown at opening
  std::vector<runtime::Value> stored_;  // the same as the record held them
};

}  // namespace didodevo::orders
