/*
 * Builds the settings window from constant tables: a docket matrix on top and two columns of
 * settings below, with the controls bound to columns of the branch or the common record. The
 * constructor creates the controls first, then fills the three lists from the quarter-hours, a
 * code table and the service table, and calls Load last, because a stored value can only be
 * selected in a list that already offers it.
 */
#include "didodevo/app/settings/order_entry_defaults.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "didodevo/business/cut_off_time.h"
#include "didodevo/data/services/service.h"
#include "quillet/quillet_edit.h"
#include <QCheckBox>
#include "helpers/pel3dll/code_tables.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"
#include "platform/gui/scrolling_body.h"

namespace didodevo {

namespace {

// Short names that keep the tables below readable: B is the branch record GLASS, C the common
// record GCP. The letter in a row decides which record its column belongs to.
constexpr Record B = Record::kGlass;
constexpr Record C = Record::kGcp;

// One row of the docket matrix. After the caption come pairs of a control's object name and the
// GLASS column it is bound to; a null label or hide pair leaves that cell empty.
struct DocketRow {
  const char* caption;
  const char* qty;
  const char* qtyColumn;
  const char* label;
  const char* labelColumn;
  const char* filter;
  const char* filterColumn;
  const char* hide;
  const char* hideColumn;
};
// The constructor depends on this order: the first five rows supply the STATION captions, which
// the code table then renames by position, row 0 is followed by the "One Copy Per Service" box,
// and row 4 carries the report file. Invoice is sixth and keeps the caption given here.
constexpr DocketRow kDockets[] = {
    {"Cutting:", "MOECUT", "OECUT", "MOELABCUT", "OELABCUT", "MLFMAN1", "LFMAN1", "MLRB1", "LRB1"},
    {"Services:", "MOESERVICE", "OESERVICE", "MOELABSERV", "OELABSERV", "MLFMAN2", "LFMAN2", "MLRB2", "LRB2"},
    {"Bevel:", "MOEBEVEL", "OEBEVEL", "MOELABBEVEL", "OELABBEVEL", "MLFMAN3", "LFMAN3", "MLRB3", "LRB3"},
    {"Tough:", "MOETOUGH", "OETOUGH", "MOELABTOUGH", "OELABTOUGH", "MLFMAN4", "LFMAN4", "MLRB4", "LRB4"},
    {"Despatch:", "MOEDESPATCH", "OEDESPATCH", "MOELABDESP", "OELABDESP", "MLFMAN5", "LFMAN5", "MLRB5", "LRB5"},
    {"Invoice:", "MOEINVOICE", "OEINVOICE", nullptr, nullptr, "MLFMAN6", "LFMAN6", nullptr, nullptr},
};

// Caption, kind of control, object name, record and column of each setting, from top to bottom.
// The constructor finds the lists again by object name, so a renamed list must be renamed there
// too.
const SettingRow kLeft[] = {
    {"Minimum Lead Days:", Kind::kEdit, "MCUTDAYS", B, "CUTTYPE"},
    {"Production Daily Cut Off Time:", Kind::kList, "MCUTOFFTIME", C, "CUTOFFTIME"},
    {"Item Filter Set To On", Kind::kBox, "MLOEFILTER", B, "LOEFILTER"},
    {"Email Re-Tries:", Kind::kEdit, "MEMAILTRIES", B, "EMAILTRIES"},
    {"Email Files Max:", Kind::kEdit, "MEMAILFILES", B, "EMAILFILES"},
    {"Display Duplicate Customer Order Number Warning", Kind::kBox, "DUPCUSTORDBOX", C, "DUPCUSTORD"},
    {"Display Delete Services On Change Of Product", Kind::kBox, "CHANGEPRODBOX", C, "CHANGEPROD"},
    {"Display Site Instructions Tab In Order Details", Kind::kBox, "SITEBOX", C, "SITETAB"},
    {"Display Order Notes Tab In Order Details", Kind::kBox, "ORDERNOTESBOX", C, "ONOTES"},
    {"Disable Check Correct Delivery Date In Order Form", Kind::kBox, "DUEDATEBOX", C, "CHKDDATE"},
    {"Maximum Variance Below Default Price : (%)", Kind::kEdit, "MVARIMIN", B, "VARIMIN"},
    {"Maximum Variance Above Default Price : (%)", Kind::kEdit, "MVARIMAX", B, "VARIMAX"},
    {"If Item Quantity Greater Than:", Kind::kEdit, "MLABELMAX", B, "LABELMAX"},
    {"Print ... Label(s) Per Line Item Instead Of 1 Per Piece", Kind::kEdit, "MLABELMQTY", B, "LABELMQTY"},
    {"Display Order Due Date On Labels", Kind::kBox, "LABELDUEDATEBOX", B, "LABELDUED"},
    {"Use Production Stream Service Filtering", Kind::kBox, "PRODSTREAMBOX", B, "PSSFILTER"},
    {"Use Production Stream Selection", Kind::kBox, "PRODSTREAMSELECTBOX", B, "PSSELECT"},
};

const SettingRow kRight[] = {
    {"Disallow Shape File Field Edit", Kind::kBox, "MSHAPEFILE", B, "LSHAPEDIT"},
    {"Due <= 3 Days, Schedule ... Day(s) Early", Kind::kEdit, "MOEBUFF1", C, "OEBUFF1"},
    {"Due <= 7 Days, Schedule ... Day(s) Early", Kind::kEdit, "MOEBUFF2", C, "OEBUFF2"},
    {"Due > 7 Days, Schedule ... Day(s) Early", Kind::kEdit, "MOEBUFF3", C, "OEBUFF3"},
    {"Default Tag Invoice When Printing As Checked", Kind::kBox, "MDEFTAGINV", C, "DEFINVTAG"},
    {"Default Print Labels When Printing As Checked", Kind::kBox, "MLPTOUGHLAB", B, "LPTOUGHLAB"},
    {"Shape Service For EDI Orders", Kind::kList, "MSERVICEREF", B, "EDISHSERV"},
    {"Default Tough Stamp Position", Kind::kList, "MSTAMPPOS", C, "STAMPPOS"},
    {"Hide Stamp Position Control", Kind::kBox, "MSTAMPDISPLAY", C, "STAMPDISP"},
};

QCheckBox* MatrixBox(SettingsWindow& w, const char* name, const char* column) {
  auto* b = new QCheckBox(&w);
  b->setObjectName(name);
  w.Bind(b, B, column);
  return b;
}

QWidget* MatrixEdit(SettingsWindow& w, const char* name, const char* column) {
  auto* e = new quil::quillet(&w);
  e->setObjectName(name);
  w.Bind(e, B, column);
  // The type is asked for after Bind has tied the edit to its column; numeric edits are aligned
  // right.
  if (e->type() == 'N') e->setAlignment(Qt::AlignRight);
  return e;
}

// The pairs {text, number} of a code table, sorted by text, into a list.
void FillFromCodeTable(QComboBox* list, const char* title) {
  for (const runtime::Value& pair : pel3dll::TableExpand(title, 2)) {
    // Entries that are not pairs are skipped. The number is kept as the item's data, so it moves
    // with its text in the sort below.
    if (!pair.isArray() || pair.array().size() < 2) continue;
    list->addItem(QString::fromStdString(runtime::AllTrim(pair.array()[0].text())), pair.array()[1].number());
  }
  list->model()->sort(0);
}

}  // namespace

CUTTINGDOCKETS::CUTTINGDOCKETS(QObject* owner) : SettingsWindow(owner, {Record::kGlass, Record::kGcp}) {
  setObjectName("CUTTINGDOCKETS");
  setWindowTitle("Order Entry Defaults");
  // Taller than a small screen's room: the settings scroll, Save stays in view.
  auto* layout = new QVBoxLayout(gui::AddScrollingBody(this));
  layout->setContentsMargins(0, 0, 0, 0);
  auto* matrix = new QGridLayout;
  layout->addLayout(matrix);
  matrix->addWidget(MakeHeading(this, "Docket"), 0, 0);
  matrix->addWidget(MakeHeading(this, "Qty"), 0, 1);
  matrix->addWidget(MakeHeading(this, "Label"), 0, 2);
  matrix->addWidget(MakeHeading(this, "Filter Manufactured Items"), 0, 3);
  matrix->addWidget(MakeHeading(this, "Hide Re-Batch Items"), 0, 4);
  matrix->addWidget(MakeHeading(this, "Label Report Definition"), 0, 5);
  // The grid row is counted apart from i, because the box added after the first docket takes a row
  // of its own: Cutting is on row 1, the box on row 2, Services on row 3 and Invoice on row 7.
  int row = 1;
  for (size_t i = 0; i < std::size(kDockets); ++i) {
    const DocketRow& d = kDockets[i];
    auto* caption = new QLabel(d.caption, this);
    if (i < STATION.size()) {
      caption->setObjectName(QString("STATION%1").arg(i + 1));
      STATION[i] = caption;
    }
    matrix->addWidget(caption, row, 0);
    matrix->addWidget(MatrixEdit(*this, d.qty, d.qtyColumn), row, 1);
    if (d.label != nullptr) matrix->addWidget(MatrixEdit(*this, d.label, d.labelColumn), row, 2);
    matrix->addWidget(MatrixBox(*this, d.filter, d.filterColumn), row, 3, Qt::AlignCenter);
    if (d.hide != nullptr) matrix->addWidget(MatrixBox(*this, d.hide, d.hideColumn), row, 4, Qt::AlignCenter);
    // Only the Despatch row has a label report definition. A cancelled file dialog returns an
    // empty name, which leaves the edit as it was.
    if (i == 4) {
      auto* file = new QHBoxLayout;
      QWidget* edit = MatrixEdit(*this, "MFILERPT5", "FILERPT5");
      auto* browse = new QToolButton(this);
      browse->setText("...");
      connect(browse, &QToolButton::clicked, this, [this, edit] {
        const QString chosen = QFileDialog::getOpenFileName(this, "Label Report Definition");
        if (!chosen.isEmpty()) static_cast<QLineEdit*>(edit)->setText(chosen);
      });
      file->addWidget(edit, 1);
      file->addWidget(browse);
      matrix->addLayout(file, row, 5);
    }
    ++row;
    if (i == 0) {
      auto* perService = new QCheckBox("One Copy Per Service", this);
      perService->setObjectName("MOESERVCOPY");
      // Puts the caption to the left of the tick box. In a right-to-left widget Qt would mirror
      // AlignLeft to the right, so AlignAbsolute is needed below to hold the box at the left.
      perService->setLayoutDirection(Qt::RightToLeft);
      Bind(perService, B, "OESERVCOPY");
      matrix->addWidget(perService, row++, 0, 1, 3, Qt::AlignAbsolute | Qt::AlignLeft);
    }
  }
  auto* settingsGrid = new QGridLayout;
  layout->addLayout(settingsGrid);
  int left = 0, right = 0;
  for (const SettingRow& r : kLeft) MakeRow(*this, *settingsGrid, r, left++, 0);
  for (const SettingRow& r : kRight) {
    // The heading takes a row of its own above the first scheduling buffer: the shape file box is
    // on row 0, the heading on row 1 and MOEBUFF1 on row 2.
    if (std::string(r.variable) == "MOEBUFF1") {
      settingsGrid->addWidget(MakeHeading(this, "Delivery 'Just In Time' Scheduling"), right++, 2, 1, 2);
    }
    MakeRow(*this, *settingsGrid, r, right++, 1);
  }
  MCUTOFFTIME = findChild<QComboBox*>("MCUTOFFTIME");
  MSERVICEREF = findChild<QComboBox*>("MSERVICEREF");
  MSTAMPPOS = findChild<QComboBox*>("MSTAMPPOS");
  // The slot number is the item's data and the time only its text: slot 35 stands for 34
  // quarter-hours after midnight, 08:30.
  for (int slot = 1; slot <= 96; ++slot) MCUTOFFTIME->addItem(CutOffText(slot), slot);
  FillFromCodeTable(MSTAMPPOS, "STAMP POSITION");
  // The buttons go into the outer layout, above the scrolling body and not inside it.
  gui::OuterLayout(this)->insertLayout(0, SaveCancelRow("Save"));
  // The shape service is one of the service table's services, by name.
  {
    SERVICE services;
    // If the table is not open or the order cannot be set, the list stays empty here, and Load
    // still adds the stored service.
    if (services.isOpen() && services.setOrder("SERVICE")) {
      for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1)) {
        MSERVICEREF->addItem(QString::fromStdString(runtime::AllTrim(services.fieldGet("TYPE").text())),
                             services.fieldGet("SERVICEREF").number());
      }
    }
  }
  // The five docket kinds are named by the "SERVICE STATION" code table.
  const runtime::Array stations = pel3dll::TableExpand("SERVICE STATION", 2);
  // Station codes count from 1 and the array from 0, so STATION[0] takes the text of code 1.
  for (size_t i = 0; i < STATION.size(); ++i) {
    STATION[i]->setText(QString::fromStdString(pel3dll::TableGet(stations, static_cast<double>(i + 1))));
  }
  Load();
}

void CUTTINGDOCKETS::Load() {
  // A stored shape service the list does not offer is kept as an entry of
  // its own, so the save does not lose it.
  const double service = glass().fieldGet("EDISHSERV").number();
  // With 7 stored and no such service listed, "Service 7" is added with 7 as its data. A later
  // Load finds that entry and adds no second one. This must come before the base class's Load,
  // which would otherwise find no entry to select.
  if (service > 0 && MSERVICEREF->findData(service) < 0) {
    MSERVICEREF->addItem(QString("Service %1").arg(service), service);
  }
  SettingsWindow::Load();
}

}  // namespace didodevo
