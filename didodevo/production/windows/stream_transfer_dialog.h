#pragma once
// PRODUCTIONSTREAMTRANSFER: "Production Stream Transfer": the items chosen
// at a station move to the stations of another stream. It shows the
// from-station by kind and the chosen stream's stations, lists the
// services the items carry, and maps each to a service of the target
// stream; "Transfer" moves them (TransferItems) and closes. Without a
// stream chosen it tells so and writes nothing.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/production/stream_transfer.h"
#include "peldll/windows/bbrowser_color.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::production {

// The streams {STREAMNAME, STREAMREF} in reference order.
std::vector<std::pair<std::string, double>> PSFILL();

class PRODUCTIONSTREAMTRANSFER : public QDialog {
  Q_OBJECT

 public:
  // station: the from-station; delrefs: the items' references.
  PRODUCTIONSTREAMTRANSFER(QWidget* owner, double station, std::vector<double> delrefs);
  ~PRODUCTIONSTREAMTRANSFER() override;

  QComboBox* STREAMBOX = nullptr;
  QComboBox* SERVBOX = nullptr;
  QLineEdit* FCUT = nullptr;
  QLineEdit* TCUT = nullptr;
  QLineEdit* FTOUGH = nullptr;
  QLineEdit* TTOUGH = nullptr;
  QLineEdit* FASSEM = nullptr;
  QLineEdit* TASSEM = nullptr;
  QLineEdit* FDESP = nullptr;
  QLineEdit* TDESP = nullptr;
  QLineEdit* FSERVICE = nullptr;
  peldll::BBROWSERCOLOR* grid() const { return grid_; }
  xbase::MemTable& services() const { return *rows_; }

  void StreamChosen();
  // The chosen target service goes to the grid's current row.
  void ServiceChosen();
  bool TRANSFERBUTTON();

 private:
  std::string kind_;
  double seq_ = 0;
  std::vector<double> delrefs_;
  StreamStations to_;
  bool chosen_ = false;
  std::unique_ptr<xbase::MemTable> rows_;
  peldll::BBROWSERCOLOR* grid_ = nullptr;
};

}  // namespace didodevo::production
