#pragma once
// CLIENTFORMACC: the "Account" page of the client window: terms, type,
// the total and monthly credit limits (the total also carries refer, stop
// credit and closed), production priority, delivery-charge and minimum
// invoice options, invoicing options, payment discounts, the suppression
// of special price increases, the order notifications and the bank
// account, with the client's aged balances read-only.
//
// The credit fields (both limits, so stop credit and closed too, the
// payment discounts and the free-delivery value) change only for a user
// with the right to pass the total credit limit: without it they are shown
// disabled and a save leaves them as stored. Every change of terms, limits,
// priority, minimum invoice value and the other credit fields writes a
// history line with the user before the values are stored.
#include <QCheckBox>
#include <QLineEdit>
#include <map>
#include <string>

#include "peldll/windows/pel_data_window.h"

class QComboBox;

namespace didodevo::clients {

// The right the credit fields need.
bool AccountRight();

// Why a typed value of the Account page cannot be stored, by its control
// name (MTLIMIT, MPRIORITY ...): empty when it can. An empty entry is 0.
// Letters are no number; the monthly limit, the delivery percentage, the
// minimum invoice values and the payment discounts are never below 0; the
// total limit is -2, -1, 0 or above; the priority runs from 1 to 99 (0 or
// nothing: the settings' normal priority).
std::string AccountValueProblem(const std::string& control, const std::string& caption, const std::string& typed);

class CLIENTFORMACC : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  CLIENTFORMACC(peldll::PageOf page, bool newClient);

  // A control by its name (MTLIMIT, MDELCHGFLAG, BALANCEA ...); null if none.
  QWidget* Control(const std::string& name) const;
  QLineEdit* Edit(const std::string& name) const { return qobject_cast<QLineEdit*>(Control(name)); }
  QComboBox* MTERMS = nullptr;
  QComboBox* MCUSTTYPE = nullptr;
  QComboBox* MBANKACCOUNT = nullptr;
  bool creditRight() const { return right_; }

  void GetData() override;
  // Every typed number of the page read as one: refused with the field's
  // caption (the window keeps what was typed) when it is no number or lies
  // outside what the field means (AccountValueProblem).
  bool CheckData() override;
  bool SaveData(xbase::DataServer& server) override;

 private:
  bool adding() const;
  std::map<std::string, QWidget*> controls_;
  bool right_;
  bool newClient_;
};

}  // namespace didodevo::clients
