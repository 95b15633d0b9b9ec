#pragma once
// GREINDEX ("Universal Stock Conversion", System > Import/Export): the
// data folder's files that hold stock, service or size codes, chosen in
// the re-index window's list, converted to the universal codes by
// "Convert" (ConvertToUniversal).
#include <vector>

#include "didodevo/stock/universal_conversion.h"
#include "peldll/windows/reindex_window.h"

namespace didodevo::stock {

class GREINDEX : public peldll::ReIndexWindow {
  Q_OBJECT

 public:
  explicit GREINDEX(QObject* owner);
  const std::vector<ConversionFile>& files() const { return files_; }
  // The run over the chosen files, with the Utilities right and the
  // supervisor right (Allow Update Of Employee Details), and a yes to
  // the question naming the files and their count; its warnings told, its
  // status shown.
  ConversionOutcome CONVERTBUTTON();

 private:
  GREINDEX(QObject* owner, std::vector<ConversionFile> files);
  std::vector<ConversionFile> files_;
};

}  // namespace didodevo::stock
