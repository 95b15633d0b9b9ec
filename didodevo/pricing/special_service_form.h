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
#include <functional>
#include <string>

#include "peldll/tables/table_object.h"
#include "peldll/windows/pel_data_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quil {
class quillet;
}

namespace pricing {

class SPECIALSERVICEFORM : public peldll::PelDataWindowBase {
  Q_OBJECT

 public:
  // view: the list's SPECIALSERVICE or CLISERVP view, on the row to change
  // (kept, never closed); adding: a new row for the client.
  SPECIALSERVICEFORM(QObject* owner, peldll::TableObject& view, bool adding, double clientRef,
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
  // Called with the client after each save that wrote the row (the
  // application adds the client's history line).
  std::function<void(double client)> saved;
  uint32_t savedRecord() const { return saved_; }

 public slots:
  // True when written; the form then closes.
  bool SAVEBUTTON();
  // A service chosen in the list: its pricing method and comments.
  void LISTBOXSELECT(int index);

 private:
  void Load();
  bool Put();
  template <class F>
  void EachPrice(F&& fn);
  peldll::TableObject& view_;
  bool adding_;
  double client_;
  uint32_t saved_ = 0;
};

}  // namespace pricing
