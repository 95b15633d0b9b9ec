#pragma once
// DELIVERYAREACLIENTTRANSFER ("Delivery Area Client Transfer"): moves the
// clients selected in a client grid to the delivery area chosen in its
// list; their branch stays. Each client changes under its own lock: one
// held elsewhere is told and keeps its area, the others move. Without an
// area chosen nothing changes (no client is left with an area that does
// not exist) and the dialog stays for a choice.
#include <QComboBox>
#include <cstdint>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "peldll/windows/pel_dialog.h"
#include "platform/grid/glass_grid.h"

namespace didodevo::clients {

inline constexpr const char* kNoAreaText = "Select A Delivery Area";

// Sets POINTS of each client record in recs to area, each under the
// area's lock and its own; returns how many moved (a held record is told
// and left). An area deleted meanwhile moves no one, told (AreaGoneText).
int TransferClientsToArea(didodevo::CLIENTPARENT& clients, const std::vector<uint32_t>& recs, double area);
std::string AreaGoneText(double area);

class DELIVERYAREACLIENTTRANSFER : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  // grid: the client grid whose selected rows (else its current row) move;
  // its server is a client table.
  DELIVERYAREACLIENTTRANSFER(QObject* owner, grid::GlassGrid* grid);

  QComboBox* MPOINTS = nullptr;
  int moved() const { return moved_; }

  Q_INVOKABLE void TRANSFERBUTTON();
  Q_INVOKABLE void CANCELBUTTON() { reject(); }

 private:
  grid::GlassGrid* grid_ = nullptr;
  int moved_ = 0;
};

}  // namespace didodevo::clients
