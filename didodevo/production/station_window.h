#pragma once
// STATIONDETAILS: the window of one production station as a production
// user meets it: its name, and on its "Movement" page the station's
// movements (pieces booked in and out) with the tag-in and tag-out actions,
// which the Tagging menu's "Tag Into Station" and "Tag Out Of Station" lines
// reach as TAGINTOSTATION and TAGOUTOFSTATION.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "didodevo/data/production/proditem.h"
#include "didodevo/production/tagging_dialog.h"

class QLabel;
class QPushButton;
namespace grid {
class GlassGrid;
}

namespace didodevo::production {

class STATIONDETAILS : public QWidget {
  Q_OBJECT
 public:
  // station: the station's reference; page: the page asked for (only the
  // "Movement" page, 9, is built: every page opens it).
  STATIONDETAILS(QWidget* parent, double station, int page = 9);
  ~STATIONDETAILS() override;

  double station() const { return station_; }
  grid::GlassGrid* movements() const { return grid_; }
  // The open tagging dialog, nullptr when none.
  PRODUCTIONITEMTAG* tagging() const { return dialog_; }

  Q_INVOKABLE void TAGINTOSTATION();
  Q_INVOKABLE void TAGOUTOFSTATION();

 private:
  void Refresh();

  double station_;
  std::unique_ptr<PRODITEM> moves_;
  grid::GlassGrid* grid_ = nullptr;
  QLabel* headline_ = nullptr;
  QPointer<PRODUCTIONITEMTAG> dialog_;
};

}  // namespace didodevo::production
