#include "platform/report/document.h"

namespace report {

void Document::append(Document other) {
  if (pages.empty() && sheet.headings.empty()) {
    std::string keep = title.empty() ? other.title : title;
    *this = std::move(other);
    title = keep;
    return;
  }
  for (Page& p : other.pages) pages.push_back(std::move(p));
  if (other.sheet.headings == sheet.headings) {
    for (auto& row : other.sheet.rows) sheet.rows.push_back(std::move(row));
  }
}

DocumentSource SourceOf(const Document& doc) {
  return [&doc](DocumentSink& sink) {
    Sheet columns{doc.sheet.name, doc.sheet.headings, doc.sheet.numberFormats, {}};
    if (!sink.begin(doc.title, columns)) return false;
    for (const Page& p : doc.pages) {
      if (!sink.page(Page(p))) return false;
    }
    for (const SheetRow& r : doc.sheet.rows) {
      if (!sink.sheetRow(SheetRow(r))) return false;
    }
    return true;
  };
}

bool DocumentCollector::begin(const std::string& title, const Sheet& columns) {
  doc_.title = title;
  doc_.sheet = columns;
  return true;
}

bool DocumentCollector::page(Page&& page) {
  doc_.pages.push_back(std::move(page));
  return true;
}

bool DocumentCollector::sheetRow(SheetRow&& row) {
  doc_.sheet.rows.push_back(std::move(row));
  return true;
}

}  // namespace report
