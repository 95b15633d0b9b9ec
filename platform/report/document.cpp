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

}  // namespace report
