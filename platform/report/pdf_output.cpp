#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <memory>

#include "platform/report/file_outputs.h"
#include "platform/report/save_file.h"
#include "platform/report/page_painter.h"

namespace report {

namespace {

QPageSize PageSizeOf(const Page& p) {
  return QPageSize(QSizeF(p.width, p.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// Draws each page as it comes, each `repeat` times; the PDF engine writes a
// page out when the next one starts, so only one page is held. A source
// rendered again (a collated copy) goes on in the same file.
class PdfSink : public DocumentSink {
 public:
  PdfSink(QSaveFile& file, int repeat) : file_(file), repeat_(repeat < 1 ? 1 : repeat) {}

  bool begin(const std::string& title, const Sheet&) override {
    if (writer_) return true;
    writer_ = std::make_unique<QPdfWriter>(&file_);
    writer_->setResolution(600);
    writer_->setTitle(QString::fromStdString(title));
    writer_->setCreator("Glass report kit");
    writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    return true;
  }
  bool page(Page&& page) override {
    for (int k = 0; k < repeat_; ++k) {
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
    }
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
  int repeat_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  int pages_ = 0;
  std::string error_;
};

}  // namespace

Status WritePdf(const DocumentSource& source, const std::string& path) { return WritePdf(source, path, 1, true); }

Status WritePdf(const DocumentSource& source, const std::string& path, int copies, bool collate) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    return Status::Error("Cannot write " + path + ": " + file.errorString().toStdString());
  }
  copies = copies < 1 ? 1 : copies;
  PdfSink sink(file, collate ? 1 : copies);
  bool complete = true;
  for (int c = 0; complete && c < (collate ? copies : 1); ++c) complete = source(sink);
  if (!sink.finish() || !complete) {
    file.cancelWriting();
    return Status::Error("Cannot write " + path + ": " + (sink.error().empty() ? "the report stopped" : sink.error()));
  }
  if (const QString why = CommitWhole(file); !why.isEmpty())
    return Status::Error("Cannot write " + path + ": " + why.toStdString());
  return Status::Ok();
}

Status WritePdf(const Document& doc, const std::string& path) { return WritePdf(SourceOf(doc), path); }

}  // namespace report
