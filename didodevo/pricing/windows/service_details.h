#pragma once
// SERVICEDETAILS: the tabbed window in which one service is added or
// edited ("Service Details"): the service's name and reference above the
// pages "Details", "Edging Allowances", "Station(s)", the four price
// matrices and "Minimum Pricing", each made when its tab is first chosen.
// While a service is being added only "Details" is offered; the first
// Apply creates the row with the next service number and offers the rest.
// Saving locks the service row and writes every page made so far; a
// refused lock or a value that does not fit keeps the window and its edits.
#include <memory>

#include "didodevo/data/services/service.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::pricing {

enum ServicePage {
  kDetailsPage = 1,
  kAllowancePage = 2,
  kStationPage = 3,
  kAnnealedPage = 4,
  kToughenedPage = 5,
  kLaminatedPage = 6,
  kManufacturedPage = 7,
  kSupplierPage = 8,
  kMinimumPage = 9,
};

class SERVICEDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // services: the list's SERVICE object on the service (the window keeps an
  // object of its own on that record; null: on none); adding: a new
  // service; page: the page to open on.
  SERVICEDETAILS(QObject* owner, std::shared_ptr<didodevo::SERVICE> services, bool adding, int page,
                 peldll::BBROWSERCOLORBASE* callerBrowser = nullptr);

  peldll::PelFixedTextBL* mTYPE = nullptr;
  peldll::PelFixedTextBL* mREFERENCE = nullptr;

  // Selects a page by number (making it when first shown).
  void ShowPage(int page);
  void GetData() override;
  bool ApplyButton() override;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<didodevo::SERVICE> services_;
};

}  // namespace didodevo::pricing
