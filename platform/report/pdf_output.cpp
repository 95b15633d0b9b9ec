#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "platform/report/file_outputs.h"
#include "platform/report/page_painter.h"

namespace report {

Status WritePdf(const Document& doc, const std::string& path) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    return Status::Error("Cannot write " + path + ": " + file.errorString().toStdString());
  }
  {
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setTitle(QString::fromStdString(doc.title));
    writer.setCreator("Glass report kit");
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto pageSize = [](const Page& p) {
      return QPageSize(QSizeF(p.width, p.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    if (!doc.pages.empty()) writer.setPageSize(pageSize(doc.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) {
      file.cancelWriting();
      return Status::Error("Cannot write " + path + ": the PDF could not be started");
    }
    for (size_t i = 0; i < doc.pages.size(); ++i) {
      if (i > 0) {
        writer.setPageSize(pageSize(doc.pages[i]));
        writer.newPage();
      }
      PaintPage(painter, doc.pages[i]);
    }
    painter.end();
  }
  if (!file.commit()) return Status::Error("Cannot write " + path + ": " + file.errorString().toStdString());
  return Status::Ok();
}

}  // namespace report
