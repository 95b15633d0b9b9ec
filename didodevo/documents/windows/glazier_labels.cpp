/*
 * Reads comma-separated files into a grid of text rows and prints those rows as labels. The
 * constructor runs SETUP, which fills the file list and the layout box and gives the grid its
 * columns; ImportButton then appends rows, and PrintReport sends them through the base class's
 * report run with a LABEL object as its server. Both boxes hand back positions counted from 1 in
 * files_ and layouts_, so neither vector may be reordered once its box is filled. The base run has
 * to succeed before a layout is printed.
 */
#include "didodevo/documents/windows/glazier_labels.h"

#include <algorithm>
#include <filesystem>

#include <QRect>

#include "didodevo/data/documents/document_turn.h"
#include "didodevo/data/documents/label.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/impcsv.h"
#include "peldll/tables/reports.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {

namespace {

constexpr int kLines = 20;
constexpr int kWidth = 50;

std::string LineName(int n) { return "Line" + std::to_string(n); }

// Pads to two digits: 3 gives "FLD03" and 12 gives "FLD12". The size test keeps the unsigned
// subtraction from wrapping round for a longer number.
std::string FieldName(int n) {
  std::string s = std::to_string(n);
  return "FLD" + std::string(s.size() < 2 ? 2 - s.size() : 0, '0') + s;
}

}  // namespace

const peldll::ReportStructure& GlazierLabelShape() {
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s;
    for (int n = 1; n <= kLines; ++n)
      s.push_back(peldll::ReportColumn(runtime::Upper(LineName(n)), 'C', kWidth, 0, "Line " + std::to_string(n)));
    return s;
  }();
  return shape;
}

GLAZIERLABELS::GLAZIERLABELS(QObject* owner, const runtime::Array& extra) : ReportCentre(owner, nullptr, extra) {
  setObjectName("GLAZIERLABELS");
  setWindowTitle("Glazier Labels");
  cExportName = "Glazier Labels";
  SETUP();
}

void GLAZIERLABELS::SETUP() {
  for (QWidget* w : std::initializer_list<QWidget*>{oProcessButton, oExportButton, oExportBrowserButton, oHelpButton})
    if (w) w->hide();
  // With the error code, a folder that cannot be opened gives an empty walk instead of an
  // exception, and the file list stays empty.
  std::error_code ec;
  const std::filesystem::path folder(pel3dll::SetAttPath());
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // A length above 4 keeps substr in range and leaves out a file named just ".csv". The ending
    // is compared in lower case, so "A.CSV" is listed too.
    if (entry.is_regular_file(ec) && name.size() > 4 && runtime::Lower(name.substr(name.size() - 4)) == ".csv")
      files_.push_back(name);
  }
  // A directory walk has no fixed order, so the names are sorted before they get their numbers.
  std::sort(files_.begin(), files_.end());
  runtime::Array fileItems;
  for (std::size_t i = 0; i < files_.size(); ++i)
    fileItems.push_back(runtime::Array{runtime::Value(files_[i]), runtime::Value(static_cast<double>(i + 1))});
  SetListBox1("Import File", fileItems, 1);

  peldll::Reports reports;
  layouts_ = reports.LabelTemplates();
  runtime::Array layoutItems;
  for (std::size_t i = 0; i < layouts_.size(); ++i)
    layoutItems.push_back(
        runtime::Array{runtime::Value(layouts_[i].first), runtime::Value(static_cast<double>(i + 1))});
  SetComboBox1("Label Template", layoutItems, layouts_.empty() ? 0 : 1);
  if (oCOMBOTEXT1) {
    // The caption is longer than the centre's label; it grows to the left.
    QRect g = oCOMBOTEXT1->geometry();
    const int needed = oCOMBOTEXT1->fontMetrics().horizontalAdvance(oCOMBOTEXT1->text()) + 8;
    if (needed > g.width()) {
      // QRect's right edge is left + width - 1, hence the + 1: with left 100, width 80 and 120
      // needed, right is 179, left becomes 60 and the width is exactly 120.
      g.setLeft(g.right() - needed + 1);
      oCOMBOTEXT1->setGeometry(g);
    }
  }

  if (oTotalNonSelectedBox) oTotalNonSelectedBox->hide();
  lNoGraph = true;
  StructurePut(GlazierLabelShape());
  BrowserInit(BrowserCreate());
  SetForResume();
}

// The base class goes first; the enabling, showing and hiding here then has the last word over
// what it set.
void GLAZIERLABELS::SetForResume() {
  ReportCentre::SetForResume();
  for (QWidget* w : std::initializer_list<QWidget*>{oListBox1, oAllButton1, oClearButton1, oComboBox1, oComboBox2})
    if (w) w->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{oCancelButton, oImportButton, oPrintButton, oPreviewButton})
    if (w) w->show();
  for (QWidget* w : std::initializer_list<QWidget*>{oAbortButton, oProcessButton, oExportButton, oExportBrowserButton,
                                                    oHelpButton, oGraphButtonSuper, oBranchBox, oTotalNonSelectedBox})
    if (w) w->hide();
}

void GLAZIERLABELS::ImportButton() {
  xbase::MemTable* grid = Table();
  if (grid == nullptr) return;
  peldll::impcsv lines;
  for (const runtime::Value& v : ListBoxSelection1()) {
    // " Not Specified" and anything not a listed file add nothing.
    if (!v.isNumber() || v.number() < 1 || v.number() > static_cast<double>(files_.size())) continue;
    const std::string& name = files_[static_cast<std::size_t>(v.number()) - 1];
    // One work table takes all the files, so this count marks where the next one starts: after a
    // first file of 3 lines, a second of 2 is copied from records 4 to 5. Records a failed read
    // may have left behind fall before the next mark and are not copied.
    const uint32_t before = lines.recCount();
    const xbase::Status read = lines.AppendDelimited(pel3dll::SetAttPath() + name);
    if (!read.ok()) {
      pel2dll::WarningMessage("Unable To Read " + name + " : " + read.message());
      continue;
    }
    for (uint32_t rec = before + 1; rec <= lines.recCount(); ++rec) {
      if (!lines.goTo(rec)) continue;
      if (!grid->append()) break;
      for (int n = 1; n <= kLines; ++n)
        (void)grid->fieldPut(runtime::Upper(LineName(n)),
                             runtime::Value(runtime::Trim(lines.fieldGet(FieldName(n)).text()).substr(0, kWidth)));
    }
  }
  lines.close();
  BrowserInit(grid);
}

bool GLAZIERLABELS::PrintReport(int mode) {
  const int chosen = ComboBox1();
  if (chosen < 1 || chosen > static_cast<int>(layouts_.size())) {
    pel2dll::WarningMessage("No Label Template Selected");
    return false;
  }
  const std::string layout = layouts_[static_cast<std::size_t>(chosen) - 1].second;
  // The label table is the report folder's: filled and printed in its turn.
  const LabelTurn turn;
  if (!turn.held()) return false;
  // The base run works on this server, so it is set beforehand. It is released on failure as well
  // as before the layout prints, while the turn is kept until the method returns.
  oReportServer = std::make_unique<LABEL>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  oReportServer.reset();
  if (print) {
    print(mode, layout);
    return true;
  }
  const std::string title = windowTitle().toStdString();
  peldll::AEmailgoprint({runtime::Value(title)}, 1, layout, mode, {runtime::Value(peldll::LicenceName())}, layout, 1,
                        false);
  return true;
}

}  // namespace didodevo::documents
