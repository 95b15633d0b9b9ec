#pragma once
// PAYMENTITEMS ("Payment's Details"): one client payment, its stored values
// in a header above the pages "Allocation(s)" (PAYMENTITEMLIST) and
// "Details" (PAYMENTFORM). A new payment offers only "Details"; its first
// Save takes the next payment number, records the client's last payment and
// turns the window to the payment's allocations with the allocation form
// open. Saving an existing payment rewrites its details (never below the
// allocated total) and notes the change in the client's history. Every save
// runs through the payment rules (payment_rules.h); the window's own table
// is only moved to show the result.
#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/tab_data_window.h"

namespace quil {
class CalcSLE;
class DateSle;
}  // namespace quil

namespace didodevo::accounts {

class PAYMENTITEMLIST;

enum PaymentPage { kPaymentDetails = 1, kPaymentAllocations = 2 };

class PAYMENTFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  PAYMENTFORM(peldll::PageOf page, bool adding);

  quil::DateSle* MPAYDATE = nullptr;
  quil::CalcSLE* MAMOUNT = nullptr;
  peldll::PelcomboBox* MPTYPE = nullptr;
  QLineEdit* MDESCRIPT = nullptr;
  QLineEdit* PAYREF = nullptr;
  quil::DateSle* POSTED = nullptr;

  double amount() const;
  int type() const;
  void GetData() override;
  void setAdding(bool adding) { adding_ = adding; }

 private:
  bool adding_;
};

class PAYMENTITEMS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // payments: the calling list's payment table, standing on the payment
  // (the window keeps a table of its own on that record; null: its own
  // standing on openRef's payment or on nothing); adding: a new
  // payment; firstTab: kPaymentDetails or kPaymentAllocations; grid: the
  // calling list's grid, refreshed after each save; client: the payment's
  // client when the caller has it (else the grid's current CLIENTREF);
  // openRef: without payments, the payment the window's own table seeks.
  PAYMENTITEMS(QObject* owner, didodevo::PAYMENT* payments, bool adding, int firstTab, peldll::BBROWSERCOLORBASE* grid,
               xbase::DataServer* client, double openRef = 0);
  ~PAYMENTITEMS() override;

  peldll::PelFixedTextBL* mCLIENT = nullptr;  // the client's search name
  peldll::PelFTBlackOnWhiteC* mPAYDATE = nullptr;
  peldll::PelFTBlackOnWhiteR* mAMOUNT = nullptr;
  peldll::PelFTBlackOnWhiteL* mPTYPE = nullptr;
  peldll::PelFTBlackOnWhiteL* mDESCRIPT = nullptr;
  peldll::PelFTBlackOnWhiteC* mPOSTED = nullptr;
  peldll::PelFTBlackOnWhiteR* mALLOCATED = nullptr;
  peldll::PelFTBlackOnWhiteR* mPAYREF = nullptr;

  didodevo::PAYMENT& payments() const { return *payments_; }
  double clientRef() const { return clientRef_; }
  // The payment shown; 0 while a new one is entered.
  double payRef() const;
  PAYMENTFORM* form() const;
  PAYMENTITEMLIST* allocations() const;

  void GetData() override;
  void DISPLAYCLIENT();
  bool ApplyButton() override;
  // The date of the Details page takes the focus when that page shows.
  void FocusFirst();
  // After the allocations changed elsewhere: the header and the caller's grid.
  void Reload();

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<didodevo::PAYMENT> own_;
  didodevo::PAYMENT* payments_;
  didodevo::CLIENTLOOKUP client_;
  double clientRef_ = 0;
};

// Opens the payment window in the shell (see PAYMENTITEMS).
PAYMENTITEMS* OpenPayment(QObject* owner, didodevo::PAYMENT* payments, bool adding, int firstTab,
                          peldll::BBROWSERCOLORBASE* grid, xbase::DataServer* client);
// Opens payment payRef (an allocation row's payment) on a table of its own;
// nothing when no payment has that number.
PAYMENTITEMS* OpenPaymentByNumber(QObject* owner, double payRef, peldll::BBROWSERCOLORBASE* grid,
                                  xbase::DataServer* client);

}  // namespace didodevo::accounts
