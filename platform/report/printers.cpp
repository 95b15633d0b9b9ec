#include "platform/report/printers.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdlib>
#include <sstream>

#include "platform/report/file_outputs.h"
#include "platform/report/page_painter.h"
#include "platform/runtime/strfuncs.h"

namespace report {

namespace {

// The print engine property through which Qt's CUPS engine takes extra job
// options (a list of name, value, name, value...).
constexpr int kCupsOptionsProperty = 0xfe00;

// PPD texts may carry bytes as hex between angle brackets: "Tray<20>2".
std::string PpdText(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '<') {
      const size_t end = s.find('>', i);
      if (end == std::string::npos) break;
      const std::string hex = s.substr(i + 1, end - i - 1);
      for (size_t h = 0; h + 1 < hex.size(); h += 2) {
        out += static_cast<char>(std::strtol(hex.substr(h, 2).c_str(), nullptr, 16));
      }
      i = end;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string PpdFor(const std::string& printer) {
  QFile file(QString::fromStdString("/etc/cups/ppd/" + printer + ".ppd"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

QPageSize PaperOf(const Page& page) {
  // Printers are asked for the sheet upright and turned, not for a sideways size.
  const double w = page.landscape ? page.height : page.width;
  const double h = page.landscape ? page.width : page.height;
  return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

void SetPage(QPrinter& printer, const Page& page) {
  printer.setPageLayout(QPageLayout(PaperOf(page), page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

}  // namespace

std::vector<std::string> PrinterNames() {
  std::vector<std::string> out;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(n.toStdString());
  return out;
}

std::string DefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

std::vector<PaperBin> PpdPaperBins(const std::string& ppdText) {
  std::vector<PaperBin> out;
  std::istringstream in(ppdText);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("*InputSlot ", 0) != 0) continue;
    const std::string rest = line.substr(11);
    const size_t colon = rest.find(':');
    if (colon == std::string::npos) continue;
    const std::string option = rest.substr(0, colon);
    const size_t slash = option.find('/');
    PaperBin bin;
    bin.key = runtime::AllTrim(option.substr(0, slash));
    bin.name = slash == std::string::npos ? bin.key : PpdText(runtime::AllTrim(option.substr(slash + 1)));
    if (bin.key.empty()) continue;
    bin.id = static_cast<int>(out.size()) + 1;
    out.push_back(std::move(bin));
  }
  return out;
}

PrinterSetup::PrinterSetup() : printer_(DefaultPrinterName()) {}

bool PrinterSetup::setPrinterByName(const std::string& name) {
  const std::string wanted = runtime::AllTrim(name);
  if (wanted.empty()) return false;
  const std::vector<std::string> names = PrinterNames();
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& n : names) {
      if (pass == 0 ? n == wanted : runtime::Upper(n) == runtime::Upper(wanted)) {
        printer_ = n;
        bin_ = PaperBin();
        return true;
      }
    }
  }
  return false;
}

std::vector<PaperBin> PrinterSetup::paperBins() const {
  if (printer_.empty()) return {};
  return PpdPaperBins(PpdFor(printer_));
}

bool PrinterSetup::setPaperBin(const std::string& name) {
  const std::string wanted = runtime::AllTrim(name);
  for (const PaperBin& b : paperBins()) {
    if (runtime::AllTrim(b.name) == wanted) {
      bin_ = b;
      return true;
    }
  }
  return false;
}

bool PrinterSetup::setPaperBinId(int id) {
  if (id == 0) {
    bin_ = PaperBin();
    return true;
  }
  for (const PaperBin& b : paperBins()) {
    if (b.id == id) {
      bin_ = b;
      return true;
    }
  }
  return false;
}

void PrinterSetup::applyBin(QPrinter& printer) const {
  if (bin_.key.empty() || printer.outputFormat() != QPrinter::NativeFormat) return;
  if (printer.printerName().toStdString() != printer_) return;
  printer.printEngine()->setProperty(static_cast<QPrintEngine::PrintEnginePropertyKey>(kCupsOptionsProperty),
                                     QStringList{"InputSlot", QString::fromStdString(bin_.key)});
}

bool PrinterSetup::isValid() const {
  return !printer_.empty() && !QPrinterInfo::printerInfo(QString::fromStdString(printer_)).isNull();
}

Status PrinterSetup::print(const Document& doc, const std::string& jobName) const {
  return print(SourceOf(doc), jobName);
}

Status PrinterSetup::print(const DocumentSource& source, const std::string& jobName) const {
  if (outputFile_.empty() && !isValid()) return Status::Error("Selected Printer Is Not Valid");
  QPrinter printer(QPrinter::HighResolution);
  if (!outputFile_.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(outputFile_));
  } else {
    printer.setPrinterName(QString::fromStdString(printer_));
    applyBin(printer);
  }
  printer.setDocName(QString::fromStdString(jobName));
  return PrintOn(printer, source, copies_, collate_);
}

Status PrinterSetup::PrintOn(QPrinter& printer, const Document& doc, int copies, bool collate) {
  return PrintOn(printer, SourceOf(doc), copies, collate);
}

namespace {

// Paints pages on a printer as they come, each `repeat` times.
class PrinterSink : public DocumentSink {
 public:
  PrinterSink(QPrinter& printer, QPainter& painter, int repeat)
      : printer_(printer), painter_(painter), repeat_(repeat) {}

  bool begin(const std::string&, const Sheet&) override { return true; }
  bool sheetRow(SheetRow&&) override { return true; }
  bool page(Page&& page) override {
    for (int k = 0; k < repeat_; ++k) {
      if (!painter_.isActive()) {
        SetPage(printer_, page);
        if (!painter_.begin(&printer_)) return fail("Selected Printer Is Not Valid");
      } else {
        // Qt keeps a job on one sheet size (documents of one layout share it);
        // a page of another size is drawn on the sheet in use.
        if (previous_.width != page.width || previous_.height != page.height || previous_.landscape != page.landscape) {
          SetPage(printer_, page);
        }
        if (!printer_.newPage()) return fail("Printing stopped: the printer refused a new page");
      }
      PaintPage(painter_, page);
      previous_ = Page{page.width, page.height, page.landscape, {}, page.number, page.count};
    }
    return true;
  }
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& e) {
    error_ = e;
    return false;
  }
  QPrinter& printer_;
  QPainter& painter_;
  int repeat_;
  Page previous_;
  std::string error_;
};

}  // namespace

Status PrinterSetup::PrintOn(QPrinter& printer, const DocumentSource& source, int copies, bool collate) {
  // Qt's own PDF engine does not tell a write that failed (a full disk leaves
  // an empty file behind a print that "went"): a print to a file is written
  // whole by the kit's PDF writer, or not at all.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    return WritePdf(source, printer.outputFileName().toStdString(), copies, collate);
  printer.setFullPage(true);
  // A printer that makes copies itself gets the job once; otherwise the kit
  // repeats the pages: the whole document rendered again for each collated
  // copy, each page in turn when not collated.
  int repeat = copies;
  if (printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies()) {
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    repeat = 1;
  } else {
    printer.setCopyCount(1);
  }
  QPainter painter;
  PrinterSink sink(printer, painter, collate ? 1 : repeat);
  for (int c = 0; c < (collate ? repeat : 1); ++c) {
    if (!source(sink)) {
      if (painter.isActive()) painter.end();
      return Status::Error(sink.error().empty() ? "Printing stopped" : sink.error());
    }
  }
  // No page, no job.
  if (!painter.isActive()) return Status::Ok();
  if (!painter.end()) return Status::Error("Printing stopped: the job could not be finished");
  return Status::Ok();
}

}  // namespace report
