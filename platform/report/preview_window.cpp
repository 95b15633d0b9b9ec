#include "platform/report/preview_window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/file_outputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace report {

PreviewWindow::PreviewWindow(Document doc, PrinterSetup setup, QWidget* owner)
    : QDialog(owner), doc_(std::move(doc)), setup_(std::move(setup)), previewPrinter_(QPrinter::HighResolution) {
  setWindowTitle(QString::fromStdString(doc_.title.empty() ? "Preview" : doc_.title));
  // The preview draws on a PDF printer: what it shows does not depend on
  // which printers are installed.
  previewPrinter_.setOutputFormat(QPrinter::PdfFormat);
  view_ = new QPrintPreviewWidget(&previewPrinter_, this);
  connect(view_, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paint);
  connect(view_, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::updatePageLabel);

  auto* bar = new QToolBar(this);
  bar->addAction("Print...", this, &PreviewWindow::printDocument);
  bar->addSeparator();
  bar->addAction("First", view_, [this] {
    view_->setCurrentPage(1);
    updatePageLabel();
  });
  bar->addAction("Previous", view_, [this] {
    view_->setCurrentPage(view_->currentPage() - 1);
    updatePageLabel();
  });
  bar->addAction("Next", view_, [this] {
    view_->setCurrentPage(view_->currentPage() + 1);
    updatePageLabel();
  });
  bar->addAction("Last", view_, [this] {
    view_->setCurrentPage(view_->pageCount());
    updatePageLabel();
  });
  pageLabel_ = new QLabel(this);
  bar->addWidget(pageLabel_);
  bar->addSeparator();
  bar->addAction("Zoom In", view_, [this] { view_->zoomIn(); });
  bar->addAction("Zoom Out", view_, [this] { view_->zoomOut(); });
  bar->addAction("Fit Width", view_, &QPrintPreviewWidget::fitToWidth);
  bar->addAction("Whole Page", view_, &QPrintPreviewWidget::fitInView);
  bar->addSeparator();
  bar->addAction("Export PDF...", this, [this] { exportDocument(ExportKind::kPdf); });
  bar->addAction("Export Spreadsheet...", this, [this] { exportDocument(ExportKind::kSpreadsheet); });
  bar->addAction("Export HTML...", this, [this] { exportDocument(ExportKind::kHtml); });
  bar->addSeparator();
  bar->addAction("Close", this, &QDialog::accept);

  // Every button of the bar is reached by Tab, as on any other window.
  for (QToolButton* button : bar->findChildren<QToolButton*>()) button->setFocusPolicy(Qt::StrongFocus);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(view_, 1);
  // A page's height where the screen has it, never taller than the screen.
  QSize size(900, 1000);
  if (const QScreen* on =
          owner != nullptr && owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen()) {
    const QSize room = on->availableGeometry().size() - QSize(16, 48);
    size = size.boundedTo(room.expandedTo(QSize(320, 240)));
  }
  resize(size);
  view_->updatePreview();
  updatePageLabel();
}

PreviewWindow::~PreviewWindow() = default;

namespace {

QString Numbered(const QDir& dir, const QString& stem, const QString& extension, int n) {
  return dir.absoluteFilePath(stem + (n == 0 ? QString() : "_" + QString::number(n)) + extension);
}

constexpr int kNames = 100000;

}  // namespace

QString FreeFileName(const QString& folder, const QString& stem, const QString& extension) {
  const QDir dir(folder);
  for (int n = 0; n < kNames; ++n) {
    const QString path = Numbered(dir, stem, extension, n);
    if (!QFileInfo::exists(path)) return path;
  }
  return Numbered(dir, stem, extension, 0);
}

QString MakeOwnFile(const QString& folder, const QString& stem, const QString& extension) {
  const QDir dir(folder);
  for (int n = 0; n < kNames; ++n) {
    const QString path = Numbered(dir, stem, extension, n);
    // Made exclusively: a name another preview took in the meantime is passed by.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return QString();
  }
  return QString();
}

void PreviewWindow::paint(QPrinter* printer) { PrinterSetup::PrintOn(*printer, doc_, 1, true); }

void PreviewWindow::updatePageLabel() {
  pageLabel_->setText(QString(" Page %1 of %2 ").arg(view_->currentPage()).arg(view_->pageCount()));
}

bool PreviewWindow::exportDocument(ExportKind kind, const QString& path) {
  QString target = path;
  if (target.isEmpty()) {
    const char* filter = kind == ExportKind::kPdf           ? "PDF (*.pdf)"
                         : kind == ExportKind::kSpreadsheet ? "Spreadsheet (*.xlsx)"
                                                            : "HTML (*.html)";
    target = QFileDialog::getSaveFileName(this, "Export", QString(), filter);
    if (target.isEmpty()) return false;
    // A name typed without the ending the filter offers gets it.
    const QString ending = kind == ExportKind::kPdf ? ".pdf" : kind == ExportKind::kHtml ? ".html" : "";
    if (!ending.isEmpty() && !target.endsWith(ending, Qt::CaseInsensitive) &&
        !(kind == ExportKind::kHtml && target.endsWith(".htm", Qt::CaseInsensitive))) {
      target += ending;
    }
  }
  std::string file = target.toStdString();
  if (kind == ExportKind::kSpreadsheet) file = SpreadsheetPath(file);
  const Status s = kind == ExportKind::kPdf           ? WritePdf(doc_, file)
                   : kind == ExportKind::kSpreadsheet ? WriteSpreadsheet(doc_, file)
                                                      : WriteHtml(doc_, file);
  if (!s.ok()) {
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(s.message()));
    return false;
  }
  return true;
}

void PreviewWindow::printDocument() {
  QPrinter printer(QPrinter::HighResolution);
  // The dialog offers a PDF file beside the printers; without a printer it
  // starts on the file.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) printer.setOutputFormat(QPrinter::PdfFormat);
  if (!setup_.printerName().empty()) printer.setPrinterName(QString::fromStdString(setup_.printerName()));
  printer.setCopyCount(setup_.copies());
  printer.setCollateCopies(setup_.collate());
  printer.setDocName(windowTitle());
  // A file named after the report, in the working folder, unless the dialog
  // is told otherwise: the preview's own, never another preview's. Until
  // this preview has printed to it, it offers the first name no file has.
  QString name = windowTitle().trimmed();
  if (name.startsWith("Printing", Qt::CaseInsensitive)) name = name.mid(8).trimmed();
  name.replace(QChar('/'), QChar('-'));
  if (name.isEmpty()) name = "Report";
  const QString folder = QDir::currentPath();
  const QString offered = !printFile_.isEmpty() ? printFile_ : FreeFileName(folder, name, ".pdf");
  if (printer.outputFormat() == QPrinter::PdfFormat) printer.setOutputFileName(offered);
  setup_.applyBin(printer);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The stored bin holds while the stored printer stays chosen.
  setup_.applyBin(printer);
  // A print to a file is written where the dialog named it, and says where.
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
  if (toFile) printer.setOutputFileName(QFileInfo(printer.outputFileName()).absoluteFilePath());
  if (toFile && printFile_.isEmpty() && printer.outputFileName() == QFileInfo(offered).absoluteFilePath()) {
    // The offered name is made this preview's as it prints: one another
    // preview took meanwhile is passed by for the next free one.
    const QString own = MakeOwnFile(folder, name, ".pdf");
    if (own.isEmpty()) {
      QMessageBox::warning(this, windowTitle(), "Cannot Make " + QDir::toNativeSeparators(offered));
      return;
    }
    printFile_ = own;
    printer.setOutputFileName(own);
  }
  const Status s = PrinterSetup::PrintOn(printer, doc_, printer.copyCount(), printer.collateCopies());
  if (!s.ok()) {
    // The empty file made to hold the name is not left as if printed.
    if (toFile && printer.outputFileName() == printFile_ && QFileInfo(printFile_).size() == 0) {
      QFile::remove(printFile_);
      printFile_.clear();
    }
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(s.message()));
  } else if (toFile) {
    QMessageBox::information(this, windowTitle(), QDir::toNativeSeparators(printer.outputFileName()) + " Exported.");
  }
}

}  // namespace report
