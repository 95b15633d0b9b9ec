#pragma once
// PtrDevice: the installed printers and the paper bins of one of them, as
// the windows that choose a printer and tray list them (the letter form and
// the layout registry's details dialog). The device in force is the
// system's (the report kit's printers, printers.h) unless another is
// installed; tests install one that lists made-up printers.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace peldll {

class PelcomboBox;

class PtrDevice {
 public:
  virtual ~PtrDevice() = default;
  // One name per installed printer, in the system's order.
  virtual std::vector<std::string> GetPrinters() = 0;
  // Selects the printer of that name; false (selection unchanged) when
  // there is none.
  virtual bool SetPrinterByName(const std::string& name) = 0;
  // {bin name, bin number} of the selected printer; empty when it lists none.
  virtual std::vector<std::pair<std::string, int>> GetPaperBins() = 0;
};

using PtrDeviceFactory = std::function<std::unique_ptr<PtrDevice>()>;

// Installs the factory of new devices (an empty function: the system's
// printers again).
void SetPtrDeviceFactory(PtrDeviceFactory factory);
// A new device of the factory in force; never null.
std::unique_ptr<PtrDevice> NewPtrDevice();

// Fills box with the printers a new device lists and "PDF file", sorted by
// name; each entry's value is the printer's position in the device's list
// (from 1), "PDF file" coming last.
void FillPrinterBox(PelcomboBox& box);
// Selects the printer of that name on a new device and fills box with its
// paper bins, sorted by name, each valued by its bin number. False, with
// box unchanged, when no printer has that name.
bool FillPaperBox(PelcomboBox& box, const std::string& printer);

}  // namespace peldll
