#include "peldll/app/glass_report_kit.h"

#include "helpers/pel3dll/log_file.h"
#include "platform/report/report.h"

namespace peldll {

namespace {

report::ExportKind KitKind(ExportKind kind) {
  switch (kind) {
    case ExportKind::kPdf:
      return report::ExportKind::kPdf;
    case ExportKind::kSpreadsheet:
      return report::ExportKind::kSpreadsheet;
    case ExportKind::kHtml:
      return report::ExportKind::kHtml;
  }
  return report::ExportKind::kPdf;
}

class KitJob : public ReportJob {
 public:
  KitJob(QWidget* owner, const std::string& layoutFile, const std::string& folder) : owner_(owner) {
    valid_ = Logged(report_.open(layoutFile, folder));
  }
  bool IsValid() const override { return valid_; }
  void SetCaption(const std::string& caption) override { report_.setCaption(caption); }
  bool Connect2Source() override { return Logged(report_.connect()); }
  bool SetPrinterByName(const std::string& printer) override { return report_.printer().setPrinterByName(printer); }
  std::vector<std::pair<std::string, int>> GetPaperBins() override {
    std::vector<std::pair<std::string, int>> bins;
    for (const report::PaperBin& b : report_.printer().paperBins()) bins.emplace_back(b.name, b.id);
    return bins;
  }
  void SetDefaultPaperSource(int bin) override { report_.printer().setPaperBinId(bin); }
  void SetCopies(int copies) override { report_.printer().setCopies(copies); }
  void SetCollateCopies(bool collate) override { report_.printer().setCollate(collate); }
  bool PrinterIsValid() override { return report_.printer().isValid(); }
  void SetVariableValue(const std::string& name, const runtime::Value& value) override {
    report_.setVariable(name, value);
  }
  void Print(const std::string&) override { printed_ = Kept(report_.print()); }
  bool Printed() const override { return printed_; }
  void PrintPreview(const std::string&, const std::string&) override { Logged(report_.preview(owner_)); }
  bool PrintExport(const std::string& title, ExportKind kind, const std::string& file, std::string* written) override {
    return Kept(report_.exportTo(KitKind(kind), file, title, written));
  }
  std::string LastError() const override { return error_; }
  bool Close() override {
    report_.close();
    return true;
  }

 private:
  static bool Logged(const report::Status& status) {
    if (!status.ok()) pel3dll::LogMessage(status.message());
    return status.ok();
  }
  // An output's failure is logged and kept for the caller to tell.
  bool Kept(const report::Status& status) {
    error_ = status.ok() ? std::string() : status.message();
    return Logged(status);
  }

  QWidget* owner_;
  report::Report report_;
  bool valid_ = false;
  bool printed_ = false;
  std::string error_;
};

}  // namespace

std::unique_ptr<ReportJob> GlassReportKit::Open(QWidget* owner, const std::string& layoutFile,
                                                const std::string& reportDataFolder) {
  return std::make_unique<KitJob>(owner, layoutFile, reportDataFolder);
}

}  // namespace peldll
