#pragma once
// The forms that add a client's own codes: CLIENTSCFORMSTOCK ("Client Stock
// Code Form", a stock product) and CLIENTSCFORMSERVICE ("Client Service
// Code Form", a service), on their common base CLIENTSTOCKCODEFORM: a
// chooser filled from the pick list, the client's reference, "Save And
// Exit", "Save And Add Another" and "Cancel".
//
// Each save opens its own view of the code table, adds one row through
// AddClientCode and closes the view, then refreshes the list's grid and
// moves it to its last row. The chooser and the reference keep their
// values after "Save And Add Another", so the next code may change only
// one of them. A save without a chosen item or a reference, a row the
// client has already and a refused lock are told, nothing is written, and
// the form stays open with what was typed ("Save And Exit" closes only
// after a row was added).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <string>

#include "didodevo/pricing/client_codes.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_dialog.h"

namespace didodevo::pricing {

class CLIENTSTOCKCODEFORM : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  // client: the client number; grid: the list to refresh after each add
  // (it may close before the form).
  CLIENTSTOCKCODEFORM(QObject* owner, double client, peldll::BBROWSERCOLOR* grid);

  QComboBox* mProduct = nullptr;    // MPRODUCT: typing allowed, items sorted
  QLineEdit* mReference = nullptr;  // MREFERENCE: 25 characters
  QLabel* productLabel = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* saveAddButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // The chosen item's number: the item whose text the chooser shows
  // (typed or picked, in any case); 0 when it shows none of them.
  double MPRODUCT() const;
  // Chooses the item of that number (none: the chooser is cleared).
  double MPRODUCT(double item);
  std::string MREFERENCE() const;
  std::string MREFERENCE(const std::string& reference);

  double client() const { return client_; }
  // Rows added by this form.
  int added() const { return added_; }

  // Adds one code; the form stays open. True when a row was added.
  Q_INVOKABLE bool SAVEADDBUTTON();
  // SAVEADDBUTTON, then closes the form when the row was added.
  Q_INVOKABLE bool SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

 protected:
  // Fills the chooser with {text, number} pairs.
  void Fill(const std::vector<std::pair<std::string, double>>& items);
  // A new view of the code table, over the whole table.
  virtual std::unique_ptr<peldll::TableObject> NewView() const = 0;
  virtual const CodeColumns& Columns() const = 0;
  // The text told when no item is chosen.
  virtual std::string NoItemText() const = 0;

 private:
  double client_;
  QPointer<peldll::BBROWSERCOLOR> grid_;
  int added_ = 0;
};

class CLIENTSCFORMSTOCK : public CLIENTSTOCKCODEFORM {
  Q_OBJECT

 public:
  // The chooser lists every stock product with a type (ASTOCKALL).
  CLIENTSCFORMSTOCK(QObject* owner, double client, peldll::BBROWSERCOLOR* grid);

 protected:
  std::unique_ptr<peldll::TableObject> NewView() const override;
  const CodeColumns& Columns() const override { return kStockCodeColumns; }
  std::string NoItemText() const override { return "Please Select A Product"; }
};

class CLIENTSCFORMSERVICE : public CLIENTSTOCKCODEFORM {
  Q_OBJECT

 public:
  // The chooser lists every service (ASERVICES); its label says "Service:".
  CLIENTSCFORMSERVICE(QObject* owner, double client, peldll::BBROWSERCOLOR* grid);

 protected:
  std::unique_ptr<peldll::TableObject> NewView() const override;
  const CodeColumns& Columns() const override { return kServiceCodeColumns; }
  std::string NoItemText() const override { return "Please Select A Service"; }
};

}  // namespace didodevo::pricing
