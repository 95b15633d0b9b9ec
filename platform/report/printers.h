#pragma once
// Printers and their paper bins by name, through Qt PrintSupport (CUPS on
// Linux), and printing a rendered document on one.
//
// Paper bins: Qt lists no printer's bins on Linux (its paper-source list is
// Windows-only), so the bins of a CUPS queue are read from its PPD (the
// "*InputSlot" entries of /etc/cups/ppd/<printer>.ppd: the entry's text as
// the name, its keyword as what CUPS is asked for). A bin is selected for a
// job as the CUPS option "InputSlot=<keyword>". A queue without a local PPD
// (a printer shared by another machine) lists no bins and prints from its
// default one.
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/status.h"

class QPrinter;

namespace report {

struct PaperBin {
  std::string name;  // as the driver lists it, e.g. "Tray 2"
  int id = 0;        // 1-based position in the printer's list
  std::string key;   // PPD keyword ("Tray2")
};

// The installed printers by name, and the default one (empty when none).
std::vector<std::string> PrinterNames();
std::string DefaultPrinterName();

// The bins listed by a PPD text (its "*InputSlot" entries, in order).
std::vector<PaperBin> PpdPaperBins(const std::string& ppdText);

class PrinterSetup {
 public:
  // Starts on the default printer, one copy, collated, the printer's own bin.
  PrinterSetup();

  // Selects the installed printer of that name (exact, then ignoring letter
  // case). False, with the selection unchanged, when there is none.
  bool setPrinterByName(const std::string& name);
  const std::string& printerName() const { return printer_; }

  // The bins of the selected printer; empty when it lists none.
  std::vector<PaperBin> paperBins() const;
  // Selects the first bin whose name, trimmed, equals name, trimmed. False,
  // with the bin unchanged, when there is none.
  bool setPaperBin(const std::string& name);
  // Selects a bin by its id from paperBins(); 0 goes back to the printer's own.
  bool setPaperBinId(int id);

  void setCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }
  int copies() const { return copies_; }
  void setCollate(bool collate) { collate_ = collate; }
  bool collate() const { return collate_; }

  // Sets the selected bin on printer when it prints to the selected printer
  // (a job that goes elsewhere keeps that printer's own bin).
  void applyBin(QPrinter& printer) const;

  // A printer is selected and still installed.
  bool isValid() const;

  // Prints doc as one job named jobName on the selected printer, with the
  // copies, collation and bin set here. Fails with "Selected Printer Is Not
  // Valid" when isValid() is false.
  // Pages are painted as the source renders them; copies that the kit makes
  // itself render the source again for each collated copy.
  Status print(const DocumentSource& source, const std::string& jobName) const;
  Status print(const Document& doc, const std::string& jobName) const;

  // Prints on printer as it is set up (the preview's print dialog); copies
  // the printer cannot make itself are printed here, collated or not.
  static Status PrintOn(QPrinter& printer, const DocumentSource& source, int copies, bool collate);
  static Status PrintOn(QPrinter& printer, const Document& doc, int copies, bool collate);

  // For tests and "print to file": the job goes to a PDF file at path instead
  // of a printer (copies and collation are then made by the kit).
  void setOutputFile(const std::string& path) { outputFile_ = path; }

 private:
  std::string printer_;
  PaperBin bin_;
  int copies_ = 1;
  bool collate_ = true;
  std::string outputFile_;
};

}  // namespace report
