/*
 * Fills the printer and paper tray drop-downs from the system's printers or from an installed
 * replacement. Each fill asks NewPtrDevice for a device and drops it afterwards, so no list is
 * kept between calls. FillPaperBox must therefore select the printer by name again before it reads
 * the bins.
 */
#include "peldll/reports/printer_device.h"

#include "peldll/app/report_print.h"
#include "peldll/windows/styled_labels.h"
#include "platform/report/printers.h"
#include "platform/runtime/value.h"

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
    // A factory that returns null falls through to the system's printers, which keeps the result
    // non-null.
    if (std::unique_ptr<PtrDevice> device = Factory()()) return device;
  }
  return std::make_unique<SystemPrinters>();
}

void FillPrinterBox(PelcomboBox& box) {
  runtime::Array printers;
  int position = 0;
  // GetPrinters returns the names by value, so the loop does not need the temporary device to live
  // on.
  for (const std::string& name : NewPtrDevice()->GetPrinters()) {
    // The position is raised before use: two printers get 1 and 2, and the PDF entry then gets 3.
    // With no printers the PDF entry gets 1.
    printers.push_back(runtime::Array{runtime::Value(name), runtime::Value(++position)});
  }
  // Printing to a file works on a workstation without a printer.
  printers.push_back(runtime::Array{runtime::Value(std::string(kPdfFilePrinter)), runtime::Value(++position)});
  box.FillUsing(printers);
}

bool FillPaperBox(PelcomboBox& box, const std::string& printer) {
  std::unique_ptr<PtrDevice> device = NewPtrDevice();
  // Returning before the box is touched keeps its present entries when the name is unknown.
  if (!device->SetPrinterByName(printer)) return false;
  runtime::Array bins;
  for (const auto& [name, number] : device->GetPaperBins()) {
    bins.push_back(runtime::Array{runtime::Value(name), runtime::Value(number)});
  }
  box.FillUsing(bins);
  return true;
}

}  // namespace peldll
