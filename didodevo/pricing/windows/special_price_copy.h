#pragma once
// CLIENTSPECIALPRICECOPY ("Client Special Price Copy") and its service twin
// CLIENTSPECIALSERVICECOPY ("Client Special Service Copy"): one client's
// special prices copied to the clients chosen in the list. A copy replaces
// the receiver's row of the same product (service) and adds the others;
// the receiver's other rows stay. The source client is not offered.
#include <QWidget>
#include <memory>
#include <string>

#include "peldll/tables/table_object.h"
#include "peldll/windows/pel_data_window.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace didodevo::pricing {

// A table of its own of the special price file list shows (live or
// pending, stock or service), on list's row; null for another file. What a
// window opened from a special price list works on, so that the list may
// move or close meanwhile.
std::unique_ptr<peldll::TableObject> OwnSpecialView(peldll::TableObject& list);

class CLIENTSPECIALPRICECOPY : public peldll::PelDataWindowBase {
  Q_OBJECT

 public:
  // prices: the list's SPECIALPRICE (SPECIALSERVICE) view; the copy works
  // on a table of its own of that file (OwnSpecialView).
  CLIENTSPECIALPRICECOPY(QObject* owner, peldll::TableObject& prices, double sourceClient,
                         const std::string& sourceName);

  QLabel* SOURCECLIENT = nullptr;
  QListWidget* CLIENTBOX = nullptr;
  QPushButton* COPYBUTTON = nullptr;
  QPushButton* CANCELBUTTON = nullptr;

 public slots:
  // True when every chosen client was copied to (or the copy was stopped
  // by Abort); the dialog then closes. A failure is told and keeps it open.
  bool COPY();

 protected:
  virtual std::string DoneText() const { return "Special Prices Copied"; }

 private:
  std::shared_ptr<peldll::TableObject> prices_;
  double source_;
};

class CLIENTSPECIALSERVICECOPY : public CLIENTSPECIALPRICECOPY {
  Q_OBJECT

 public:
  CLIENTSPECIALSERVICECOPY(QObject* owner, peldll::TableObject& prices, double sourceClient,
                           const std::string& sourceName);

 protected:
  std::string DoneText() const override { return "Special Services Copied"; }
};

}  // namespace didodevo::pricing
