#pragma once
// The components of a made-up stock item: STOCKCOMPONENTS, the
// "Components" page of the stock details window (the item's CONSTRUC rows,
// each another stock item with its pieces, size, services and cutting
// station), and COMPONENTFORM ("Component Details"), which adds or edits
// one of them, held in a table of its own on the row the page stood on:
// the page moving or closing moves nothing the form shows or saves.
//
// A new component takes the item's PRODUCTREF and the next item reference
// (DELREF), which keys the services attached to it; without a reference
// nothing is written (services of reference 0 would belong to every such
// row). Every save writes the item's production streams into the row as
// they were when the form opened.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <string>

#include "didodevo/stock/windows/stock_choosers.h"
#include "didodevo/data/orders/construc.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/styled_labels.h"
#include "quillet/calc_edits.h"

namespace didodevo::stock {

// The component grid: "Pieces", "Cost", "Length", "Width", "Stock Item"
// (the component's display name, 300 wide), "Cut To Size".
void COMPONENTBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::CONSTRUCLIST& components);

// The components of the made-up item with that reference, in the order
// they were added.
std::shared_ptr<didodevo::CONSTRUCLIST> ComponentsOf(double productRef);

// The made-up item's streams, copied into a component at each save.
struct ComponentStreams {
  double assembly = 0, cutting = 0, toughening = 0;
};

class COMPONENTFORM;

class STOCKCOMPONENTS : public peldll::BrowseData {
  Q_OBJECT

 public:
  // stock stands on the made-up item (the details window's server).
  STOCKCOMPONENTS(QObject* owner, xbase::DataServer& stock, std::shared_ptr<didodevo::CONSTRUCLIST> components);
  ~STOCKCOMPONENTS() override;

  didodevo::CONSTRUCLIST& components() const { return *components_; }
  COMPONENTFORM* lastForm() const { return form_; }
  QWidget* lastServices() const { return services_; }

  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM();
  void ViewForm() override { VIEWFORM(); }
  // The current row only, after "Confirm Delete Highlighted Item(s)?"; its
  // attached services stay.
  Q_INVOKABLE void DELETERECORD();
  Q_INVOKABLE void DeleteRecord() override { DELETERECORD(); }
  // The services attached to the current component, in the pricing
  // windows' list (kComponentServices); nothing on an empty list.
  Q_INVOKABLE void COMPSERVICE();

 private:
  COMPONENTFORM* Open(bool adding);

  xbase::DataServer& stock_;
  std::shared_ptr<didodevo::CONSTRUCLIST> components_;
  QPointer<COMPONENTFORM> form_;
  QPointer<QWidget> services_;
};

class COMPONENTFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // component: the form's own table, on the row to edit (adding: on
  // none); grid: the page's, refreshed after a save.
  COMPONENTFORM(QObject* owner, std::unique_ptr<didodevo::CONSTRUCLIST> component, bool adding, double productRef,
                const std::string& display, peldll::BBROWSERCOLOR* grid, ComponentStreams streams);

  QLineEdit* PRODUCTDISPLAY = nullptr;
  quil::quillet* MPIECES = nullptr;
  quil::CalcSLE* MCOST = nullptr;
  peldll::PelcomboBox* PRODUCTGROUP = nullptr;
  QCheckBox* MCUTTOSIZE = nullptr;
  BCESTOCK* MPRODUCTREF = nullptr;
  quil::quillet* MLENGTH = nullptr;
  quil::quillet* MWIDTH = nullptr;
  QCheckBox* MNOTSQUARE = nullptr;
  quil::quillet* MDIMFILE = nullptr;
  quil::quillet* MDESCRIPT = nullptr;
  quil::CalcSLE* MMINPRICE = nullptr;
  peldll::PelcomboBox* MSERVICEREFGPO = nullptr;
  peldll::PelcomboBox* MSERVICEREFRCS = nullptr;
  peldll::PelcomboBox* MSERVICEREFHOLE = nullptr;
  peldll::PelcomboBox* MSERVICEREFCOUT = nullptr;
  peldll::PelcomboBox* MSERVICEREFSCO = nullptr;
  peldll::PelcomboBox* MSCUT = nullptr;

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;
  // Saves and closes; a new component without a quantity closes with
  // nothing written. A refused save keeps the form with what was typed.
  Q_INVOKABLE bool SAVEBUTTON();
  Q_INVOKABLE void VIEWTABLE() { close(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Saved() override;

 private:
  std::shared_ptr<didodevo::CONSTRUCLIST> component_;
  double productRef_ = 0;
  QPointer<peldll::BBROWSERCOLOR> grid_;
  ComponentStreams streams_;
  int loadedStock_ = 0;
};

}  // namespace didodevo::stock
