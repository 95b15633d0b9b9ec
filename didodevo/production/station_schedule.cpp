/*
 * Shows one station's work in a grid and lets the user transfer the chosen rows or export the list
 * as CSV. Reload picks the table and its order from the kind and tab, scopes it to the station and
 * hands it to the grid; the constructor and both transfer methods go through it. Kinds "2" and "6"
 * list service lines from lines_, the others order items from items_, and rows() gives whichever
 * is in use. The window owns the table and the grid only reads it, so the grid must let go before
 * the table is freed.
 */
#include "didodevo/production/station_schedule.h"

#include <QDir>
#include <QVBoxLayout>
#include <fstream>

#include "didodevo/production/station_kinds.h"
#include "didodevo/production/station_transfer.h"
#include "didodevo/production/stream_transfer_dialog.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

struct KindColumns {
  std::vector<std::string> fields;
};

// The columns of a kind's rows: the item, its order, the station's counts
// and dates, its batch and where it stands now.
std::vector<std::string> ColumnsOf(const std::string& kind) {
  if (kind == "2" || kind == "6")
    return {"DELREF", "SCHEDULED", "SSREQ", "SSAVAIL", "SSPROC", "UNITS", "PRODBATCH", "ACTUAL", "PRIORITY"};
  if (kind == "3")
    return {"DELREF",     "ORDER",     "TOUGHSCHED", "TSREQ",    "TSAVAIL",  "TSPROC", "METRES",
            "PRODBATCHT", "TOUGHDATE", "PRIORITY",   "STATCURR", "STATNEXT", "LOCREF"};
  if (kind == "5")
    return {"DELREF",     "ORDER",     "ASSEMSCHED", "ASREQ",    "ASAVAIL",  "ASPROC", "METRES",
            "PRODBATCHA", "ASSEMDATE", "PRIORITY",   "STATCURR", "STATNEXT", "LOCREF"};
  if (kind == "4")
    return {"DELREF",     "ORDER",   "DESSCHED", "DSREQ",    "DSAVAIL",  "DSPROC", "METRES",
            "PRODBATCHD", "DELDATE", "PRIORITY", "STATCURR", "STATNEXT", "LOCREF"};
  if (kind == "7")
    return {"DELREF", "ORDER",    "WASHSCHED", "WASHREQ",  "WASHAVAIL", "WASHPROC",
            "METRES", "WASHDATE", "PRIORITY",  "STATCURR", "STATNEXT",  "LOCREF"};
  // Kind "1" and any kind not named above get the cutting columns.
  return {"DELREF",     "ORDER",   "CUTSCHED", "PIECES",   "CSAVAIL",  "CSPROC", "METRES",
          "PRODBATCHC", "CUTDATE", "PRIORITY", "STATCURR", "STATNEXT", "LOCREF"};
}

// Captions are found by field name, and matching fields of different stages share a heading, so
// this one table serves the columns of every kind.
const std::pair<const char*, const char*> kCaptions[] = {
    {"DELREF", "Item Ref"},     {"ORDER", "Order"},          {"PIECES", "Qty"},           {"METRES", "Units"},
    {"PRIORITY", "Priority"},   {"STATCURR", "Current"},     {"STATNEXT", "Next"},        {"LOCREF", "Location"},
    {"CUTSCHED", "Scheduled"},  {"TOUGHSCHED", "Scheduled"}, {"ASSEMSCHED", "Scheduled"}, {"DESSCHED", "Scheduled"},
    {"WASHSCHED", "Scheduled"}, {"SCHEDULED", "Scheduled"},  {"CSAVAIL", "Available"},    {"TSAVAIL", "Available"},
    {"ASAVAIL", "Available"},   {"DSAVAIL", "Available"},    {"WASHAVAIL", "Available"},  {"SSAVAIL", "Available"},
    {"CSPROC", "Processed"},    {"TSPROC", "Processed"},     {"ASPROC", "Processed"},     {"DSPROC", "Processed"},
    {"WASHPROC", "Processed"},  {"SSPROC", "Processed"},     {"TSREQ", "Required"},       {"ASREQ", "Required"},
    {"DSREQ", "Required"},      {"WASHREQ", "Required"},     {"SSREQ", "Required"},       {"CUTDATE", "Completed"},
    {"TOUGHDATE", "Completed"}, {"ASSEMDATE", "Completed"},  {"DELDATE", "Completed"},    {"WASHDATE", "Completed"},
    {"ACTUAL", "Completed"},    {"PRODBATCHC", "Batch"},     {"PRODBATCHT", "Batch"},     {"PRODBATCHA", "Batch"},
    {"PRODBATCHD", "Batch"},    {"PRODBATCH", "Batch"},      {"UNITS", "Units"}};

std::string CsvCell(const runtime::Value& v) {
  std::string text;
  if (v.isDate())
    text = runtime::DTOC(v.date());
  else if (v.isNumber())
    text = runtime::NTrim(v.number());
  else if (v.isLogic())
    text = v.logic() ? "T" : "F";
  else
    text = runtime::Trim(v.text());
  std::string quoted = "\"";
  // Every cell is quoted, which keeps commas inside it, and a quote within the text is doubled: 6"
  // rail is written as "6"" rail".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

// The tab picks a position in the kind's row of tags and the result goes to setOrder as it stands.
// Kind "5" with tab 13 gives "ASSEMCSCHE"; kind "3" with tab 13 gives an empty string, as do an
// unknown kind or tab, and Reload then shows no rows.
std::string ScheduleTag(const std::string& kind, int tab) {
  const struct {
    const char* kind;
    const char* tabs[5];  // 4, 5, 6, 13, 14
  } kTags[] = {{"1", {"CUTBATCH", "CUTPEND", "CUTACTUAL", "", ""}},
               {"2", {"STATSCHED", "STATPEND", "STATACTUAL", "", ""}},
               {"6", {"STATSCHED", "STATPEND", "STATACTUAL", "", ""}},
               {"7", {"WASHSCHED", "WASHPEND", "WASHACTUAL", "", ""}},
               {"3", {"TOUGHSCHED", "TOUGHPEND", "TOUGHACTUA", "", ""}},
               {"5", {"ASSEMSCHED", "ASSEMPEND", "ASSEMACTUA", "ASSEMCSCHE", "ASSEMCPEND"}},
               {"4", {"DELSCHED", "DELPEND", "DELACTUAL", "", ""}}};
  int i = -1;
  switch (tab) {
    case 4:
      i = 0;
      break;
    case 5:
      i = 1;
      break;
    case 6:
      i = 2;
      break;
    case 13:
      i = 3;
      break;
    case 14:
      i = 4;
      break;
    default:
      return {};
  }
  for (const auto& k : kTags) {
    if (kind == k.kind) return k.tabs[i];
  }
  return {};
}

// Turns a window title into a file name without its extension. "Cut: A/B.." first becomes "Cut_
// A_B.." and then "Cut_ A_B_". A title with nothing left after the trimming becomes "Export".
std::string SafeExportName(const std::string& title) {
  std::string out;
  // Read as unsigned, so that bytes from 128 up are not taken for control characters below 32.
  for (unsigned char c : runtime::AllTrim(title)) {
    if (c < 32 || c == 127 || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      out += '_';
    else
      out += static_cast<char>(c);
  }
  // No "..", no name of dots only, no leading dot (a hidden file).
  for (size_t p; (p = out.find("..")) != std::string::npos;) out.replace(p, 2, "_");
  while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  if (out.size() > 100) out.resize(100);
  return out.empty() ? std::string("Export") : out;
}

STATIONSCHEDULE::STATIONSCHEDULE(QObject* owner, double station, const std::string& kind, int tab, std::string title)
    : PelDataWindow(owner, nullptr), station_(station), kind_(kind), tab_(tab), title_(std::move(title)) {
  setObjectName("STATIONSCHEDULE");
  auto* layout = new QVBoxLayout(this);
  grid_ = new peldll::BBROWSERCOLOR(this);
  grid_->setSelectionMode(grid::SelectionMode::kMultiple);
  if (tab == 4) grid_->GridSet(11);
  if (tab == 5) grid_->GridSet(9);
  if (tab == 6) grid_->GridSet(10);
  layout->addWidget(grid_);
  // Reload needs the grid as well as the station, kind and tab, so it runs only after all of them
  // are set.
  Reload();
  PostInit();
}

// The grid is a child widget and is destroyed by the base class, after the members that own the
// table. Detaching it here keeps it from holding a table that is already gone.
STATIONSCHEDULE::~STATIONSCHEDULE() { grid_->use(nullptr); }

// At most one of the two pointers is set. The result is null when Reload found no tag for the kind
// and tab, so callers test it first.
xbase::DataServer* STATIONSCHEDULE::rows() const {
  return lines_ ? static_cast<xbase::DataServer*>(lines_.get()) : items_.get();
}

void STATIONSCHEDULE::Reload() {
  // Detach first: the resets below free the table that the grid is showing.
  grid_->use(nullptr);
  items_.reset();
  lines_.reset();
  const std::string tag = ScheduleTag(kind_, tab_);
  if (tag.empty()) return;
  peldll::TableObject* t = nullptr;
  if (kind_ == "2" || kind_ == "6") {
    lines_ = std::make_unique<DELSERV>();
    t = lines_.get();
  } else {
    items_ = std::make_unique<DELIVERY>();
    t = items_.get();
  }
  if (!t->isOpen() || !t->setOrder(tag)) return;
  // The reference is padded to six places, so station 12 gives four spaces and "12". Using the
  // same key for top and bottom confines the list to this station.
  const std::string key = runtime::Str(station_, 6);
  (void)t->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)t->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  (void)t->goTop();
  grid_->use(t, ColumnsOf(kind_));
  for (const auto& [field, caption] : kCaptions) {
    // Most captions belong to other kinds, whose columns are not in this grid, hence the null
    // test.
    if (auto* c = grid_->getColumn(field)) c->setCaption(caption);
  }
}

void STATIONSCHEDULE::TRANSFERSTAT() {
  xbase::DataServer* t = rows();
  if (!t) return;
  std::vector<uint32_t> recnos = grid_->selectedRecnos();
  // With nothing selected, the row the table stands on is transferred; at the end of the table
  // there is none, and the dialog is not opened.
  if (recnos.empty() && !t->eof()) recnos.push_back(t->recNo());
  if (recnos.empty()) return;
  QWidget* owner = peldll::MainShell() ? static_cast<QWidget*>(peldll::MainShell()) : this;
  STATIONTRANSFER dialog(owner, station_, recnos);
  dialog.exec();
  // The dialog's result is not looked at, so the rows are read again after a cancel too.
  Reload();
}

// Gives the item references of the selected rows, or of the current row when none is selected. For
// kinds "2" and "6" the rows are service lines, so an item with two selected lines appears twice.
std::vector<double> STATIONSCHEDULE::ChosenItems() {
  std::vector<double> delrefs;
  xbase::DataServer* t = rows();
  if (!t) return delrefs;
  std::vector<uint32_t> recnos = grid_->selectedRecnos();
  if (recnos.empty() && !t->eof()) recnos.push_back(t->recNo());
  // Reading the rows moves the table that the grid shows, so its position is kept here and
  // restored after the loop.
  const uint32_t at = t->recNo();
  for (uint32_t r : recnos) {
    if (t->goTo(r) && !t->eof()) delrefs.push_back(t->fieldGet("DELREF").number());
  }
  (void)t->goTo(at);
  return delrefs;
}

void STATIONSCHEDULE::TRANSFERPS() {
  const std::vector<double> delrefs = ChosenItems();
  if (delrefs.empty()) return;
  QWidget* owner = peldll::MainShell() ? static_cast<QWidget*>(peldll::MainShell()) : this;
  // This dialog takes item references, whereas the one in TRANSFERSTAT takes record numbers of the
  // table on show.
  PRODUCTIONSTREAMTRANSFER dialog(owner, station_, delrefs);
  dialog.exec();
  Reload();
}

// Writes a heading line and the grid's rows to a file in the temporary directory, named after the
// window title, and returns its path. An earlier export with the same title is overwritten. An
// empty result means that there was no table or that writing failed.
std::string STATIONSCHEDULE::BROWSEREXPORT() {
  xbase::DataServer* t = rows();
  if (!t) return {};
  const std::string path = QDir::temp().filePath(QString::fromStdString(SafeExportName(title_) + ".csv")).toStdString();
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    pel2dll::WarningMessage("Unable To Write " + path);
    return {};
  }
  const std::vector<std::string> fields = ColumnsOf(kind_);
  for (size_t i = 0; i < fields.size(); ++i) {
    grid::GridColumn* c = grid_->getColumn(fields[i]);
    // The heading is the caption seen in the grid, or the field name when the grid has no such
    // column.
    out << (i ? "," : "") << CsvCell(runtime::Value(c ? c->caption().toStdString() : fields[i]));
  }
  out << "\n";
  grid_->forEachRow([&](xbase::DataServer& row) {
    for (size_t i = 0; i < fields.size(); ++i) out << (i ? "," : "") << CsvCell(row.fieldGet(fields[i]));
    out << "\n";
  });
  out.close();
  // Tested after close, which flushes what is still buffered, so a write that fails late does not
  // get reported as exported.
  if (!out) return {};
  pel2dll::InfoMessage(path + " Exported.");
  return path;
}

}  // namespace didodevo::production
