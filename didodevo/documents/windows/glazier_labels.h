#pragma once
// GLAZIERLABELS: labels whose lines come from comma-separated files in the
// attached-files folder rather than from orders. The chosen files are read
// into a grid of 20 text columns, one row per label (value n of a line is
// label line n); the rows, or the selected ones when two or more are, print
// through the label work table on a registered label layout.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "peldll/reports/report_centre.h"

namespace didodevo::documents {

// The grid's columns Line1 to Line20 ("Line 1" to "Line 20"), 50 wide.
const peldll::ReportStructure& GlazierLabelShape();

class GLAZIERLABELS : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit GLAZIERLABELS(QObject* owner = nullptr, const runtime::Array& extra = {});

  // The "*.csv" files of the attached-files folder, in name order.
  const std::vector<std::string>& files() const { return files_; }
  // {title, layout file} of the registered label layouts, in register order.
  const std::vector<std::pair<std::string, std::string>>& layouts() const { return layouts_; }

  // "Import": the lines of each selected file, in the list's order, added
  // after the rows already on show.
  Q_INVOKABLE void ImportButton() override;
  bool PrintReport(int mode) override;
  // Prints the filled label work table on the layout; empty: the report path.
  std::function<void(int mode, const std::string& layout)> print;
  void SetForResume() override;

 private:
  void SETUP();

  std::vector<std::string> files_;
  std::vector<std::pair<std::string, std::string>> layouts_;
};

}  // namespace didodevo::documents
