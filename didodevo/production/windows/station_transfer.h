#pragma once
// Moving work that waits at one station to another station of its kind
// before any of it is processed there: the rows' station field takes the
// chosen station and their batch field is emptied, each row under its own
// lock. STATIONTRANSFER is the "Station Transfer" dialog the station
// schedule and the batch items open with their selected rows.
#include <QComboBox>
#include <QDialog>
#include <string>
#include <vector>

#include "didodevo/production/station_picks.h"

namespace didodevo::production {

struct TransferFields {
  bool serviceLines = false;  // the rows are service lines (DELSERV), else order items
  const char* station = "";
  const char* batch = "";  // empty: the kind has no batch field
  const char* date = "";
  const char* processed = "";
};
// The fields of a station kind; a washing station's items have no batch
// field, so none is written.
TransferFields TransferFieldsOf(const std::string& kind);

// The other stations of the kind, by name.
std::vector<StationPick> ASTATIONS(const std::string& kind, double current);

// Moves the rows (record numbers of DELIVERY, or DELSERV for a servicing or
// painting station) whose date and processed count are empty to station;
// returns how many moved. A station of 0 moves nothing; a refused lock is
// told and that row stays.
int TransferToStation(const std::string& kind, const std::vector<uint32_t>& rows, double station);

class STATIONTRANSFER : public QDialog {
  Q_OBJECT

 public:
  // current: the station the rows wait at; rows: their record numbers.
  STATIONTRANSFER(QWidget* owner, double current, const std::vector<uint32_t>& rows);
  QComboBox* MSTAT = nullptr;
  // Moves the rows to the chosen station and closes; with no station
  // chosen it tells so and stays.
  bool TRANSFERBUTTON();

 private:
  std::string kind_;
  double current_;
  std::vector<uint32_t> rows_;
};

}  // namespace didodevo::production
