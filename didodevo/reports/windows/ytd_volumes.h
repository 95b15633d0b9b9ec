#pragma once
// The year-to-date volume reports: the orders of a July to June year, month
// by month, one grid row per client, sales rep (optionally per delivery
// area), industry sector, delivery area of the order, the user who entered
// it, or client with its rep and area. An order counts by the date it went
// into production or its invoice date; remake (NCR) orders never count.
// Each row holds the value and number of orders a month, the year's totals
// and monthly averages, the year's value (HIGHJUL) and its share of every
// row's (HIGHAUG). Print copies the grid into REPSSALE and prints the
// window's layout, "reptop50" for "Top nn Style" or "repytdv3" for "Totals".
#include <string>

#include "didodevo/reports/ytd_volumes_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

class REPYTDVOLUMESBASE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  REPYTDVOLUMESBASE(QObject* owner, YtdGroup group);

  YtdCriteria Criteria();
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  void GraphButton() override;
  // The layout Print runs for the chosen Report Type.
  std::string PrintLayout() const;
  runtime::Array PrintHeadings() const;
  Q_INVOKABLE void CDCACCOUNT();

 protected:
  YtdGroup group_;
  std::string layout_;
  std::string rowCaption_, secondRowCaption_;
  int chartConfiguration_ = 3;
  std::string title_;
};

class REPYTDVOLUMESCLIENT : public REPYTDVOLUMESBASE {
  Q_OBJECT
 public:
  explicit REPYTDVOLUMESCLIENT(QObject* owner = nullptr);
};
class REPYTDVOLUMESSALESREP : public REPYTDVOLUMESBASE {
  Q_OBJECT
 public:
  explicit REPYTDVOLUMESSALESREP(QObject* owner = nullptr);
};
class REPYTDVOLUMESINDUSTRY : public REPYTDVOLUMESBASE {
  Q_OBJECT
 public:
  explicit REPYTDVOLUMESINDUSTRY(QObject* owner = nullptr);
};
class REPYTDVOLUMESDELIVERY : public REPYTDVOLUMESBASE {
  Q_OBJECT
 public:
  explicit REPYTDVOLUMESDELIVERY(QObject* owner = nullptr);
};
class REPYTDVOLUMESORDERENTRY : public REPYTDVOLUMESBASE {
  Q_OBJECT
 public:
  explicit REPYTDVOLUMESORDERENTRY(QObject* owner = nullptr);
};
class REPYTDVOLUMESREPCLIENTS : public REPYTDVOLUMESBASE {
  Q_OBJECT
 public:
  explicit REPYTDVOLUMESREPCLIENTS(QObject* owner = nullptr);
};

}  // namespace didodevo::reports
