#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <memory>

#include "platform/report/file_outputs.h"
#include "platform/report/page_painter.h"

namespace report {

namespace {

QPageSize PageSizeOf(const Page& p) {
  return QPageSize(QSizeF(p.width, p.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// Draws each page as it comes; the PDF engine writes a page out when the
// next one starts, so only one page is held.
class PdfSink : public DocumentSink {
 public:
  explicit PdfSink(QSaveFile& file) : file_(file) {}

  bool begin(const std::string& title, const Sheet&) override {
    writer_ = std::make_unique<QPdfWriter>(&file_);
    writer_->setResolution(600);
    writer_->setTitle(QString::fromStdString(title));
    writer_->setCreator("Glass report kit");
    writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    return true;
  }
  bool page(Page&& page) override {
    if (pages_ == 0) {
      writer_->setPageSize(PageSizeOf(page));
      if (!painter_.begin(writer_.get())) {
        error_ = "the PDF could not be started";
        return false;
      }
    } else {
      writer_->setPageSize(PageSizeOf(page));
      writer_->newPage();
    }
    PaintPage(painter_, page);
    ++pages_;
    return true;
  }
  bool sheetRow(SheetRow&&) override { return true; }

  // Ends the file; error() says why when false.
  bool finish() {
    if (!error_.empty()) return false;
    if (!writer_) return true;
    if (pages_ == 0) {
      // An empty document is still a PDF with one blank page.
      if (!painter_.begin(writer_.get())) {
        error_ = "the PDF could not be started";
        return false;
      }
    }
    painter_.end();
    writer_.reset();
    return true;
  }
  const std::string& error() const { return error_; }

 private:
  QSaveFile& file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  int pages_ = 0;
  std::string error_;
};

}  // namespace

Status WritePdf(const DocumentSource& source, const std::string& path) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    return Status::Error("Cannot write " + path + ": " + file.errorString().toStdString());
  }
  PdfSink sink(file);
  const bool complete = source(sink);
  if (!sink.finish() || !complete) {
    file.cancelWriting();
    return Status::Error("Cannot write " + path + ": " + (sink.error().empty() ? "the report stopped" : sink.error()));
  }
  if (!file.commit()) return Status::Error("Cannot write " + path + ": " + file.errorString().toStdString());
  return Status::Ok();
}

Status WritePdf(const Document& doc, const std::string& path) { return WritePdf(SourceOf(doc), path); }

}  // namespace report
