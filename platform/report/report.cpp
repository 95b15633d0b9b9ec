#include "platform/report/report.h"

#include <QFileInfo>

#include <algorithm>

#include "platform/report/bound_report.h"
#include "platform/report/engine.h"
#include "platform/report/file_outputs.h"
#include "platform/report/layout_json.h"
#include "platform/report/preview_window.h"
#include "platform/runtime/strfuncs.h"

namespace report {

std::string SpreadsheetPath(const std::string& path) {
  if (path.size() >= 4 && runtime::Lower(path.substr(path.size() - 4)) == ".xls") return path + "x";
  return path;
}

Report::Report() = default;
Report::~Report() = default;

Status Report::open(const std::string& layoutPath, const std::string& dataFolder) {
  close();
  layoutPath_ = layoutPath;
  dataFolder_ = dataFolder;
  Status s = ReadLayoutFile(layoutPath, &layout_);
  valid_ = s.ok();
  if (!valid_) layout_ = Layout();
  return s;
}

void Report::openLayout(Layout layout, const std::string& layoutPath, const std::string& dataFolder) {
  close();
  layoutPath_ = layoutPath;
  dataFolder_ = dataFolder;
  layout_ = std::move(layout);
  valid_ = true;
}

Status Report::connect() {
  if (!valid_) return Status::Error("Layout \"" + LayoutName(layoutPath_) + "\" is not open");
  bound_.reset();
  const std::string layoutFolder = QFileInfo(QString::fromStdString(layoutPath_)).absolutePath().toStdString();
  std::unique_ptr<BoundReport> bound;
  Status s = BoundReport::Bind(layout_, LayoutName(layoutPath_), dataFolder_, {layoutFolder, dataFolder_}, &bound);
  if (!s.ok()) return s;
  for (const auto& [name, value] : variables_) bound->variables.set(name, value);
  bound_ = std::move(bound);
  return Status::Ok();
}

void Report::setVariable(const std::string& name, const runtime::Value& value) {
  const std::string key = runtime::Upper(runtime::AllTrim(name));
  auto it = std::find_if(variables_.begin(), variables_.end(), [&](const auto& v) { return v.first == key; });
  if (it == variables_.end()) {
    variables_.emplace_back(key, value);
  } else {
    it->second = value;
  }
  if (bound_) bound_->variables.set(name, value);
}

Status Report::checkConnected() const {
  if (bound_) return Status::Ok();
  return Status::Error("Layout \"" + LayoutName(layoutPath_) + "\" is not connected to its work tables");
}

Status Report::render(Document* out) {
  if (Status s = checkConnected(); !s.ok()) return s;
  *out = Render(*bound_);
  return Status::Ok();
}

DocumentSource Report::source(const std::string& title) {
  return [this, title](DocumentSink& sink) {
    if (title.empty()) return RenderTo(*bound_, sink);
    // The caller's title replaces the layout's in the file.
    struct Titled : DocumentSink {
      Titled(DocumentSink& to, const std::string& t) : inner(to), title(t) {}
      bool begin(const std::string&, const Sheet& columns) override { return inner.begin(title, columns); }
      bool page(Page&& p) override { return inner.page(std::move(p)); }
      bool sheetRow(SheetRow&& r) override { return inner.sheetRow(std::move(r)); }
      DocumentSink& inner;
      const std::string& title;
    } titled(sink, title);
    return RenderTo(*bound_, titled);
  };
}

Status Report::print() {
  if (Status s = checkConnected(); !s.ok()) return s;
  return printer_.print(source(), caption_.empty() ? layout_.title : caption_);
}

Status Report::preview(QWidget* owner) {
  Document doc;
  if (Status s = render(&doc); !s.ok()) return s;
  PreviewWindow window(std::move(doc), printer_, owner);
  if (!caption_.empty()) window.setWindowTitle(QString::fromStdString(caption_));
  window.exec();
  return Status::Ok();
}

Status Report::exportTo(ExportKind kind, const std::string& path, const std::string& title, std::string* written) {
  if (Status s = checkConnected(); !s.ok()) return s;
  const DocumentSource pages = source(title);
  const std::string target = kind == ExportKind::kSpreadsheet ? SpreadsheetPath(path) : path;
  Status s = kind == ExportKind::kPdf           ? WritePdf(pages, target)
             : kind == ExportKind::kSpreadsheet ? WriteSpreadsheet(pages, target)
                                                : WriteHtml(pages, target);
  if (s.ok() && written) *written = target;
  return s;
}

void Report::close() {
  bound_.reset();
  layout_ = Layout();
  valid_ = false;
  variables_.clear();
}

}  // namespace report
