#pragma once
// SPECIALSERVICEFORM ("Special Service Price Details"): one client's special
// prices for one service, in force (SPECIALSERVICE) or pending (CLISERVP):
// five thickness bands for each of annealed, laminated and toughened glass
// and two comment lines. -1 in a cell means the service's own price. The
// client keeps one row per service: a second row for a service is refused
// with the duplicate warning, and after any refusal the form stays open
// with what was typed.
#include <QWidget>
#include <array>
#include <string>

#include "didodevo/pricing/windows/special_price_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quil {
class quillet;
}

namespace didodevo::pricing {

class SPECIALSERVICEFORM : public SpecialPriceForm {
  Q_OBJECT

 public:
  // view: the form's own SPECIALSERVICE or CLISERVP table, on the row to
  // change; adding: a new row for the client.
  SPECIALSERVICEFORM(QObject* owner, std::unique_ptr<peldll::TableObject> view, bool adding, double clientRef,
                     const std::string& clientName);

  QLineEdit* MCLIENTREF = nullptr;
  QComboBox* MSERVICEREF = nullptr;
  QLabel* SERVICETYPE = nullptr;
  QLineEdit* MCOMMENTS = nullptr;
  QLineEdit* MCOMMENT2 = nullptr;
  std::array<QLabel*, 5> LABEL{};
  std::array<quil::quillet*, 5> MAN{}, MLAM{}, MTOUGH{};
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;
  std::string MTYPE;  // the chosen service's name

  void GetData() override;
  // A row needs its service.
  bool CheckData() override;
  // The service's name goes with a changed service.
  bool SaveData(xbase::DataServer& server) override;

 public slots:
  // A service chosen in the list: its pricing method and comments.
  void LISTBOXSELECT(int index);

 protected:
  double Item() const override;

 private:
  template <class F>
  void EachPrice(F&& fn);
};

}  // namespace didodevo::pricing
