#pragma once
// SETINVOICEDATE ("Set Invoice Date"): the date invoices are printed with.
// "Save To Server" stores the entered date for all users, or, with "Use the
// current (Today's) date for invoice printing" ticked, has every user's
// invoices take today's date from then on; "Save To Session" keeps the date
// for this workstation until the program ends (not while the box is ticked,
// which would replace it with today). The date goes through GETINVOICEDATE;
// an empty date saved to the server keeps the stored one (or today when none
// is stored). A date that is no date is refused in words and nothing
// saved; a save the settings record refuses (held, not written) is told;
// either way the dialog stays open. "Cancel" closes without saving.
#include <QCheckBox>
#include <QPushButton>

#include "peldll/windows/pel_dialog.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/date.h"
#include "quillet/date_edits.h"

namespace didodevo::accounts {

class SETINVOICEDATE : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  explicit SETINVOICEDATE(QObject* owner);

  runtime::Date MDATE() const;
  void MDATE(runtime::Date date);
  bool INVOICEBOX() const;
  void INVOICEBOX(bool ticked);
  // Whether the use-today box was ticked at opening or clicked since.
  bool touched() const { return touched_; }

  Q_INVOKABLE virtual void SAVEBUTTON();
  Q_INVOKABLE void SAVESESSION();
  Q_INVOKABLE void CANCELBUTTON();
  // The box's click: touched, and the date and "Save To Session" off while
  // the box is ticked.
  void ButtonClick(QWidget* control) override;

  peldll::PelFixedText* dateLabel = nullptr;
  quil::DateSle* mDate = nullptr;
  QCheckBox* invoiceBox = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* sessionButton = nullptr;
  QPushButton* cancelButton = nullptr;

 protected:
  // The typed date, or false when it is no date (told, the date keeps the
  // focus and the dialog stays open).
  bool DateTyped(runtime::Date* date);

 private:
  void ShowBox();
  bool touched_ = false;
};

// SETSTOCKMOVEMENTDATE ("Set Stock Movement Date"): the same dialog for the
// stock movement date (GETSTOCKMOVEMENTDATE); "Save To Server" stores the
// entered date for all users. No session button and no use-today box.
class SETSTOCKMOVEMENTDATE : public SETINVOICEDATE {
  Q_OBJECT

 public:
  explicit SETSTOCKMOVEMENTDATE(QObject* owner);
  Q_INVOKABLE void SAVEBUTTON() override;
};

}  // namespace didodevo::accounts
