#pragma once
// The machines of the production stations: MACHINEDETAILS, the tabbed
// "Machine Details" window of one machine under its station, with its
// "Details" page MACHINEFORM (the machine's description); STATIONMACHINE,
// the station window's "Machines" page; MACHINELIST, "List of Machines".
// A new machine takes the next machine number from the counters record
// when it is first applied (a counter with no number left refuses) and
// belongs to the station it was added at. A refused save keeps the window
// with its entry, in add mode for a new machine; Save and Exit closes only
// after a save.
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "didodevo/data/production/machine.h"
#include "didodevo/data/production/station.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::production {

class MACHINEFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // station: the station a new machine belongs to.
  MACHINEFORM(peldll::PageOf page, bool newMachine, double station);
  QLineEdit* MDESCRIPT = nullptr;
  bool SaveData(xbase::DataServer& server) override;
  void GetData() override;
  void Added() { newMachine_ = false; }

 private:
  bool newMachine_;
  double station_;
};

// The machine window's "Actual" and "Production Batches" pages: lists
// over no table, so their grids stay empty; nothing records a machine's
// actual times or batches by machine.
class MACHINEACTUAL : public peldll::BrowseData {
  Q_OBJECT

 public:
  MACHINEACTUAL(QObject* owner, xbase::DataServer* machine);
  xbase::DataServer* machine() const { return machine_; }

 private:
  xbase::DataServer* machine_ = nullptr;
};

class MACHINEBATCH : public peldll::BrowseData {
  Q_OBJECT

 public:
  MACHINEBATCH(QObject* owner, xbase::DataServer* machine);
  xbase::DataServer* machine() const { return machine_; }

 private:
  xbase::DataServer* machine_ = nullptr;
};

class MACHINEDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // machine: the opener's machine table, on the machine (the window keeps a
  // table of its own on that record); extra: {new
  // machine, first tab}; station: the station of a new machine (0: the
  // one the machine names).
  MACHINEDETAILS(QObject* owner, std::shared_ptr<MACHINE> machine, const runtime::Array& extra, double station,
                 peldll::BBROWSERCOLORBASE* caller = nullptr);
  ~MACHINEDETAILS() override;

  MACHINEFORM* form() const;
  QLineEdit* MDESCRIPT = nullptr;
  QLineEdit* MSTATIONREF = nullptr;
  void GetData() override;
  bool ApplyButton() override;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::shared_ptr<MACHINE> machine_;
  double station_;
};

// The "Machines" page of a station: its machines; Details and Add open the
// machine window.
class STATIONMACHINE : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  STATIONMACHINE(QObject* owner, double station);
  ~STATIONMACHINE() override;

  peldll::BBROWSERCOLOR* grid() const { return grid_; }
  MACHINE& machines() const { return *machines_; }
  MACHINEDETAILS* lastDetails() const;
  Q_INVOKABLE void VIEWFORM();
  Q_INVOKABLE void ADDRECORD();

 private:
  MACHINEDETAILS* Open(bool isNew);

  double station_;
  std::shared_ptr<MACHINE> machines_;
  peldll::BBROWSERCOLOR* grid_ = nullptr;
  QPointer<MACHINEDETAILS> last_;
};

// "List of Machines": every machine by description with its station.
class MACHINELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit MACHINELIST(QObject* owner);
  ~MACHINELIST() override;

  MACHINE& machines() const { return *machines_; }
  MACHINEDETAILS* lastDetails() const;
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  // The machine window on its "Actual" (3) and "Production Batches" (4)
  // pages. "ReBatch" asks for a page the window does not have: it opens on
  // "Production Batches", the page nearest to a re-batch.
  Q_INVOKABLE void SHOWACTUAL() { Show(3); }
  Q_INVOKABLE void SHOWBATCH() { Show(4); }
  Q_INVOKABLE void SHOWNCR() { Show(4); }
  // A new details window on the current machine at that page; null when
  // the list stands on no machine.
  MACHINEDETAILS* Show(int page);

 private:
  std::shared_ptr<MACHINE> machines_;
  std::unique_ptr<STATIONLOOKUP> stations_;
  QPointer<MACHINEDETAILS> last_;
};

}  // namespace didodevo::production
