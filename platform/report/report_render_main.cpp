// report_render LAYOUT DATAFOLDER OUTPUT [name=value ...]
// Renders one layout over the work tables of DATAFOLDER into OUTPUT, a PDF,
// spreadsheet (.xlsx) or HTML file chosen by its extension; name=value sets a
// report variable (as text; declared variables take it in their type).
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/report/report.h"
#include "platform/runtime/strfuncs.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: report_render LAYOUT DATAFOLDER OUTPUT [name=value ...]\n");
    return 2;
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  report::Report r;
  report::Status s = r.open(argv[1], argv[2]);
  if (s.ok()) s = r.connect();
  for (int i = 4; s.ok() && i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      s = report::Status::Error("not a variable setting: " + arg);
      break;
    }
    r.setVariable(arg.substr(0, eq), runtime::Value(arg.substr(eq + 1)));
  }
  if (s.ok()) {
    const std::string out = argv[3];
    const std::string ext = runtime::Lower(out.substr(out.find_last_of('.') + 1));
    const report::ExportKind kind = ext == "pdf"                    ? report::ExportKind::kPdf
                                    : ext == "xlsx" || ext == "xls" ? report::ExportKind::kSpreadsheet
                                                                    : report::ExportKind::kHtml;
    std::string written;
    s = r.exportTo(kind, out, {}, &written);
    if (s.ok()) std::printf("%s\n", written.c_str());
  }
  if (!s.ok()) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  return 0;
}
