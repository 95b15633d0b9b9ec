#pragma once
// The contract's items:
//   JOBPROD ("Items" of the contract window): the contract's lines by
//     description with their stock and size texts; Add and Details open the
//     contract item window, Delete takes each highlighted line with all its
//     services (a line one of whose services is held elsewhere stays whole).
//   CONTRACTITEMDETAILS ("Contract Item Details"): one line on the order
//     item form in contract mode ("Details": JOBPRODFORM) and its stored
//     services ("Services"). Apply writes the line, the services listed on
//     the form and the line's balance through the item writer in one change
//     that holds the contract (a new line numbered from GCP.DELREF); a
//     made-up item brings its components (linked by DELREFA) and a template
//     its lines into the same change. A refused save keeps the window and
//     what was typed. A new line shows only "Details" until it is saved.
#include <QLabel>
#include <memory>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem_list.h"
#include "didodevo/orders/windows/item_form.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::clients {

// Grid of the contract items: Description, Stock, Quantity, Metres, Size,
// Debit, Nett, Unit Cost, Services, Purchase, Ref.; four frozen.
void JOBITEMBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::JOBITEMLIST& items);

class JOBPROD : public peldll::BrowseData {
  Q_OBJECT

 public:
  // items: the contract's lines (borrowed, limited to the contract).
  JOBPROD(QObject* owner, didodevo::JOBITEMLIST& items, didodevo::JOB& contract, didodevo::CLIENTPARENT& client);
  ~JOBPROD() override;
  didodevo::JOBITEMLIST& items() const { return items_; }

  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override;
  bool DeleteOK() override { return false; }
  Q_INVOKABLE void DELETERECORD();
  void DeleteRecord() override { DELETERECORD(); }

 private:
  didodevo::JOBITEMLIST& items_;
  didodevo::JOB& contract_;
  didodevo::CLIENTPARENT& client_;
};

class JOBPRODFORM : public didodevo::orders::ORDERITEMFORM {
  Q_OBJECT

 public:
  JOBPRODFORM(peldll::PageOf page, bool newItem, didodevo::COMPANYPARENT* client);
};

class CONTRACTITEMDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  enum Page { kItemDetails = 1, kItemServices = 3 };
  // item: the line's record number in JOBITEM (0 for a new line);
  // contract: the contract's in JOB. Each is opened in a table of the
  // window's own, the contract's client with them.
  CONTRACTITEMDETAILS(QObject* owner, uint32_t item, bool newItem, uint32_t contract,
                      peldll::BBROWSERCOLORBASE* callerBrowser = nullptr);
  ~CONTRACTITEMDETAILS() override;

  JOBPRODFORM* form() const;
  didodevo::JOBITEMLIST& items() const { return *items_; }
  void GetData() override;
  bool ApplyButton() override;
  Q_INVOKABLE void SAVEEXITBUTTON();
  Q_INVOKABLE void SAVEADDBUTTON();
  // Saves the line; keepAdding leaves the window in new-item mode.
  bool APPLYDATA(bool keepAdding);
  // The item form collected a template's lines: they are saved at once and
  // the window closes when they were.
  void SAVETEMPLATE();

  QLabel *MORDER = nullptr, *MNAME = nullptr, *ITEMTEXT = nullptr;
  peldll::ButtonSave* saveAddButton = nullptr;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<didodevo::JOBITEMLIST> items_;
  double jobRef_ = 0;
  std::unique_ptr<didodevo::JOB> contract_;  // the window's own, on the contract
  std::unique_ptr<didodevo::CLIENTPARENT> client_;
  peldll::BBROWSERCOLORBASE* list_ = nullptr;
  uint32_t savedItem_ = 0;
};

}  // namespace didodevo::clients
