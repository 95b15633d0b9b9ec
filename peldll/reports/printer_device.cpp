#include "peldll/reports/printer_device.h"

#include "platform/report/printers.h"

namespace peldll {

namespace {

class SystemPrinters final : public PtrDevice {
 public:
  std::vector<std::string> GetPrinters() override { return report::PrinterNames(); }
  bool SetPrinterByName(const std::string& name) override { return setup_.setPrinterByName(name); }
  std::vector<std::pair<std::string, int>> GetPaperBins() override {
    std::vector<std::pair<std::string, int>> bins;
    for (const report::PaperBin& b : setup_.paperBins()) bins.emplace_back(b.name, b.id);
    return bins;
  }

 private:
  report::PrinterSetup setup_;
};

PtrDeviceFactory& Factory() {
  static PtrDeviceFactory factory;
  return factory;
}

}  // namespace

void SetPtrDeviceFactory(PtrDeviceFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<PtrDevice> NewPtrDevice() {
  if (Factory()) {
    if (std::unique_ptr<PtrDevice> device = Factory()()) return device;
  }
  return std::make_unique<SystemPrinters>();
}

}  // namespace peldll
