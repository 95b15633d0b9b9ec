#pragma once
// RACKLIST: the "Racks" page of an assembly station: its racks and the
// slots of the current rack. In Utilities racks are added (each with the
// same number of slots) and deleted with their slots (refused while a slot
// holds a piece); everywhere the selected racks can be emptied.
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/slots.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_data_window.h"

namespace didodevo::production {

class RACKLIST : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // station: the station's reference and name.
  RACKLIST(QObject* owner, double station, const std::string& descript);
  ~RACKLIST() override;

  peldll::BBROWSERCOLOR* rackGrid() const { return racksGrid_; }
  peldll::BBROWSERCOLOR* slotGrid() const { return slotsGrid_; }
  QLineEdit* MRACKS = nullptr;
  QLineEdit* MSLOTS = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* emptyButton = nullptr;

  Q_INVOKABLE void ADDRACKS();
  Q_INVOKABLE void DELETERACKS();
  Q_INVOKABLE void EMPTYRACKS();
  void Reload();

 private:
  // The selected racks, or the current one when none is selected.
  std::vector<double> Chosen();
  void FollowRack();

  double station_;
  std::string descript_;
  std::unique_ptr<RACKS> racks_;
  std::unique_ptr<SLOTS> slots_;
  peldll::BBROWSERCOLOR* racksGrid_ = nullptr;
  peldll::BBROWSERCOLOR* slotsGrid_ = nullptr;
};

}  // namespace didodevo::production
