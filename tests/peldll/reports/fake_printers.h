#pragma once
// Printers and trays of a made-up workstation, for the windows that choose
// a printer and a paper tray. Installed for the life of a PrinterScope.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peldll/reports/printer_device.h"

namespace printer_testing {

class FakePrinters final : public peldll::PtrDevice {
 public:
  static const std::map<std::string, std::vector<std::pair<std::string, int>>>& Installed() {
    static const std::map<std::string, std::vector<std::pair<std::string, int>>> printers{
        {"Workshop Laser", {{"Tray 1", 1}, {"Manual Feed", 4}}},
        {"Office Inkjet", {{"Photo Tray", 7}}},
    };
    return printers;
  }
  // In the system's order, which is not the sorted one.
  std::vector<std::string> GetPrinters() override { return {"Workshop Laser", "Office Inkjet"}; }
  bool SetPrinterByName(const std::string& name) override {
    if (Installed().count(name) == 0) return false;
    selected_ = name;
    return true;
  }
  std::vector<std::pair<std::string, int>> GetPaperBins() override {
    return selected_.empty() ? std::vector<std::pair<std::string, int>>{} : Installed().at(selected_);
  }

 private:
  std::string selected_;
};

struct PrinterScope {
  PrinterScope() {
    peldll::SetPtrDeviceFactory([] { return std::make_unique<FakePrinters>(); });
  }
  ~PrinterScope() { peldll::SetPtrDeviceFactory({}); }
  PrinterScope(const PrinterScope&) = delete;
  PrinterScope& operator=(const PrinterScope&) = delete;
};

}  // namespace printer_testing
