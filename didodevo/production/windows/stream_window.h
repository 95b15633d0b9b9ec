#pragma once
// Production streams: PRODUCTIONSTREAMLIST ("Production Streams"), the
// tabbed PSTREAMDETAILS ("Production Stream Details") with its "Details"
// page PRODUCTIONSTREAMFORM (the name, the station of each kind and the
// order-entry flag) and its "Service Stations" page PSSERVICE (the
// services linked to the stream, added through PSSLINKFORM). A new stream
// takes the next stream number from the branch settings when first
// applied (a counter with no number left refuses); a refused save keeps
// the window in add mode with its entries, and Save and Exit closes only
// after a save. Deleting streams needs the Utilities right.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "didodevo/data/production/pssslink.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/record_details.h"

namespace didodevo::production {

// The description of the station a stream field names; "Nil" for 0 or a
// station that does not exist.
std::string SHOWSTATION(STATIONLOOKUP& stations, double station);

class PRODUCTIONSTREAMFORM : public peldll::NewRecordPage {
  Q_OBJECT

 public:
  PRODUCTIONSTREAMFORM(peldll::PageOf page, bool newStream);
  QLineEdit* MSTREAMNAME = nullptr;
  QCheckBox* OESELECTBOX = nullptr;
  // The station choice of a stream field (CUT, WASHING ...).
  QComboBox* Station(const std::string& field) const;
  bool SaveData(xbase::DataServer& server) override;
  QWidget* FirstField() const override { return MSTREAMNAME; }

 private:
  std::map<std::string, QComboBox*> stations_;
};

class PSSERVICE : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  PSSERVICE(QObject* owner, double stream);
  ~PSSERVICE() override;
  peldll::BBROWSERCOLOR* grid() const { return grid_; }
  QDialog* lastDialog() const { return dialog_.data(); }
  void Reload();
  Q_INVOKABLE void ADDRECORD();
  // Deletes the highlighted links (the current one when none is).
  Q_INVOKABLE void DeleteRecord();

 private:
  double stream_;
  std::unique_ptr<PSSSLINK> links_;
  peldll::BBROWSERCOLOR* grid_ = nullptr;
  QPointer<QDialog> dialog_;
};

// "Production Stream Service Link Add": the services done at a station, to
// link to the stream.
class PSSLINKFORM : public QDialog {
  Q_OBJECT

 public:
  PSSLINKFORM(QWidget* owner, double stream);
  QListWidget* SERVICEBOX = nullptr;
  // Appends one link per chosen service; false when a link was refused.
  bool SAVEBUTTON();
  void SELECTALLBUTTON();
  void CLEARBUTTON();

 private:
  double stream_;
};

class PSTREAMDETAILS : public peldll::RecordDetails {
  Q_OBJECT

 public:
  // stream: the list's stream table, on the stream (the window holds a
  // table of its own on that row); extra: {new, first tab}.
  PSTREAMDETAILS(QObject* owner, std::shared_ptr<PSTREAM> stream, const runtime::Array& extra,
                 peldll::BBROWSERCOLORBASE* caller = nullptr);
  ~PSTREAMDETAILS() override;
  PRODUCTIONSTREAMFORM* form() const;
  PSSERVICE* services() const;
  QLineEdit* MDESCRIPT = nullptr;
  void ShowPage(int tab);

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<PSTREAM> stream_;
};

class PRODUCTIONSTREAMLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit PRODUCTIONSTREAMLIST(QObject* owner);
  ~PRODUCTIONSTREAMLIST() override;
  PSTREAM& streams() const { return *streams_; }
  PSTREAMDETAILS* lastDetails() const;
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ADDRECORD();
  void DeleteRecord() override;

 private:
  PSTREAMDETAILS* Open(bool isNew);
  std::shared_ptr<PSTREAM> streams_;
  std::unique_ptr<STATIONLOOKUP> stations_;
  QPointer<PSTREAMDETAILS> last_;
};

}  // namespace didodevo::production
