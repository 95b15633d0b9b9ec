/*
 * Collects the choices for a production batch report and prints it, creating the batch first when
 * the dialog was opened without one. The constructor loads the station record, whose type and
 * supplier decide which options are open, and sets the starting choices. PRINTREPORT drives the
 * rest: it creates the batch through CreateBatch and Members, writes the rows to the work table,
 * prints them with Headings, and then lets PrintLabels label the batch's items. nBatch_ ties these
 * steps together; it is 0 until a batch exists.
 */
#include "didodevo/production/windows/batch_print_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/production/machine.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/reports/repprsch.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/production/batch_print_rows.h"
#include "didodevo/production/production_batch.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/report_turn.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using runtime::Value;

constexpr const char* kTitle = "Production Batch Report";

QString Q(const std::string& s) { return QString::fromStdString(runtime::Trim(s)); }

double ComboValue(const QComboBox* box) { return box->currentData().toDouble(); }

// A value that is not in the list falls back to entry 0, the blank one, so a machine not listed
// for the station shows as none chosen.
void ComboSet(QComboBox* box, double value) {
  const int at = box->findData(value);
  box->setCurrentIndex(at < 0 ? 0 : at);
}

// A radio group of the values "1" .. in caption order.
QGroupBox* Radios(QWidget* parent, const char* name, QButtonGroup*& group,
                  std::initializer_list<std::pair<const char*, int>> buttons) {
  auto* box = new QGroupBox(parent);
  box->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  for (const auto& [caption, value] : buttons) {
    auto* b = new QRadioButton(caption, box);
    // The value becomes the button id, which Checked hands back as text: the third report button,
    // "Order Number Order", gives "4" and not "3".
    group->addButton(b, value);
    layout->addWidget(b);
  }
  return box;
}

std::string Checked(const QButtonGroup* g) {
  // checkedId() is -1 while nothing is chosen, which comes out as an empty string.
  const int id = g->checkedId();
  return id < 0 ? std::string() : std::to_string(id);
}

// A value without a button leaves the present choice as it is.
void Check(QButtonGroup* g, const std::string& v) {
  if (QAbstractButton* b = g->button(static_cast<int>(runtime::Val(v)))) b->setChecked(true);
}

}  // namespace

// nBatch_ is taken from args_ because args has already been moved from; args_ must therefore be
// declared before nBatch_ in the class.
STATIONBATCHREPORT::STATIONBATCHREPORT(QWidget* parent, StationBatchArgs args)
    : QDialog(parent), args_(std::move(args)), nBatch_(args_.batch) {
  setObjectName("STATIONBATCHREPORT");
  setWindowTitle("Station Batch Report");
  {
    STATIONLOOKUP s;
    // If the station is not found, the members filled here keep their initial values and the
    // dialog still opens.
    if (s.isOpen() && s.setOrder("reference") && s.seek(Value(args_.station)) && !s.eof()) {
      stattype_ = runtime::AllTrim(s.fieldGet("STATTYPE").text());
      stationName_ = runtime::Trim(s.fieldGet("DESCRIPT").text());
      supplier_ = s.fieldGet("SREFNUM").number();
      cutFromAssembly_ = s.fieldGet("CUTFROMASS").logic();
    }
  }
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto label = [&](const char* text, QWidget* w) {
    auto* l = new QLabel(text, this);
    l->setBuddy(w);
    grid->addWidget(l, row, 0);
    grid->addWidget(w, row++, 1, 1, 2);
  };
  MPAYNO = new QComboBox(this);
  MPAYNO->setObjectName("MPAYNO");
  MPAYNO->addItem("", 0.0);
  {
    USERS users;
    for (bool more = users.goTop(); more && users.isOpen() && !users.eof(); more = users.skip(1))
      MPAYNO->addItem(Q(users.fieldGet("SURNAME").text()), users.fieldGet("PAY_NO").number());
  }
  label("Supervisor:", MPAYNO);
  MMACHINE = new QComboBox(this);
  MMACHINE->setObjectName("MMACHINE");
  // The blank entry with value 0 must stay first: ComboSet falls back to index 0, and Headings
  // takes index 0 as no machine.
  MMACHINE->addItem("", 0.0);
  {
    MACHINE machines;
    if (machines.setOrder("station") && machines.seek(Value(args_.station))) {
      // The station order keeps one station's machines together, so the walk can end at the first
      // record of another station.
      for (; !machines.eof() && machines.fieldGet("STATIONREF").number() == args_.station; machines.skip())
        MMACHINE->addItem(Q(machines.fieldGet("DESCRIPT").text()), machines.fieldGet("MACHINEREF").number());
    }
  }
  label("Machine:", MMACHINE);
  MDESCRIPT = new QLineEdit(this);
  MDESCRIPT->setObjectName("MDESCRIPT");
  MDESCRIPT->setMaxLength(50);
  label("Description:", MDESCRIPT);
  MPREFNUM = new QLineEdit(this);
  MPREFNUM->setObjectName("MPREFNUM");
  MPREFNUM->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), MPREFNUM));
  label("Purchase Order:", MPREFNUM);

  PRINTCUTTINGSHEET = new QCheckBox("Print Cutting Sheet With Rack And Slot Numbers:", this);
  PRINTCUTTINGSHEET->setObjectName("PRINTCUTTINGSHEET");
  PRINTLABEL = new QCheckBox("Print Labels", this);
  PRINTLABEL->setObjectName("PRINTLABEL");
  PRINTBATCH = new QCheckBox("Print Production Batch", this);
  PRINTBATCH->setObjectName("PRINTBATCH");
  LABELTYPE = Radios(this, "LABELTYPE", labelGroup_, {{"1 label per line item", 1}, {"1 label per unit", 2}});
  REPTYPE = Radios(this, "REPTYPE", repGroup_,
                   {{"Client Order", 1}, {"Due Date Order", 2}, {"Order Number Order", 4}, {"Station Order", 3}});
  SIZE = Radios(this, "SIZE", sizeGroup_, {{"Finished Size", 1}, {"Cut Size", 2}});
  auto* checks = new QVBoxLayout;
  checks->addWidget(PRINTCUTTINGSHEET);
  checks->addWidget(PRINTLABEL);
  checks->addWidget(PRINTBATCH);
  checks->addStretch();
  auto* radios = new QVBoxLayout;
  radios->addWidget(LABELTYPE);
  radios->addWidget(REPTYPE);
  radios->addWidget(SIZE);
  grid->addLayout(checks, row, 0);
  grid->addLayout(radios, row++, 1);
  MCREATEPO = new QCheckBox("Create Purchase With Production Batch:", this);
  MCREATEPO->setObjectName("MCREATEPO");
  MEMAILPO = new QCheckBox("Automatically Email Purchase Order As XML:", this);
  MEMAILPO->setObjectName("MEMAILPO");
  grid->addWidget(MCREATEPO, row++, 0, 1, 2);
  grid->addWidget(MEMAILPO, row++, 0, 1, 2);

  previewButton = new QPushButton("Preview Selected Items", this);
  previewButton->setObjectName("PREVIEWBUTTON");
  printButton = new QPushButton("Print Selected Items", this);
  printButton->setObjectName("PRINTBUTTON");
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  // Without an auto-default button, Enter in a field starts neither a preview nor a print.
  for (QPushButton* b : {previewButton, printButton, cancelButton}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  // Added last because row now holds the number of rows, 7, which the button column spans from the
  // top.
  grid->addLayout(buttons, 0, 3, row, 1);
  connect(previewButton, &QPushButton::clicked, this, &STATIONBATCHREPORT::PREVIEWBUTTON);
  connect(printButton, &QPushButton::clicked, this, &STATIONBATCHREPORT::PRINTBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &STATIONBATCHREPORT::CANCELBUTTON);
  connect(PRINTLABEL, &QCheckBox::toggled, LABELTYPE, &QWidget::setEnabled);

  // The initial state, in the dialog's own order.
  if (nBatch_ != 0) {
    previewButton->setText("Preview");
    printButton->setText("Print");
    setWindowTitle(kTitle);
  }
  // Labels are open to cutting ("1") and assembly ("5") stations; PRINTREPORT tests isEnabled() as
  // well as the tick.
  if (stattype_ != "1" && stattype_ != "5") {
    PRINTLABEL->setEnabled(false);
    MPREFNUM->setEnabled(false);
  }
  PRINTCUTTINGSHEET->setChecked(stattype_ == "5" && cutFromAssembly_);
  // Without a supplier no purchase order is raised: CreateBatch counts the tick only while the box
  // is enabled.
  if (supplier_ == 0) {
    MCREATEPO->setEnabled(false);
    MEMAILPO->setEnabled(false);
  } else {
    STATIONLOOKUP s;
    if (s.isOpen() && s.setOrder("reference") && s.seek(Value(args_.station)) && !s.eof()) {
      MCREATEPO->setChecked(s.fieldGet("LCREATEPO").logic());
      MEMAILPO->setChecked(s.fieldGet("LEMAILPO").logic());
    }
  }
  // Each group needs a starting choice; PRINTREPORT, for one, would take an empty sizeType() as
  // the cut size.
  setRepType("1");
  setSizeType("1");
  setLabelType("2");
  LABELTYPE->setEnabled(false);
  // Comes after the lists are filled, as ComboSet can select only entries already there.
  if (nBatch_ != 0) LoadHeader();
  PRINTBATCH->setChecked(true);
  // Hidden but still in force: PRINTREPORT reads the tick set from the station record to pick the
  // layout and the rows.
  PRINTCUTTINGSHEET->setVisible(false);
  MPAYNO->setFocus();
}

std::string STATIONBATCHREPORT::labelType() const { return Checked(labelGroup_); }
std::string STATIONBATCHREPORT::repType() const { return Checked(repGroup_); }
std::string STATIONBATCHREPORT::sizeType() const { return Checked(sizeGroup_); }
void STATIONBATCHREPORT::setLabelType(const std::string& v) { Check(labelGroup_, v); }
void STATIONBATCHREPORT::setRepType(const std::string& v) { Check(repGroup_, v); }
void STATIONBATCHREPORT::setSizeType(const std::string& v) { Check(sizeGroup_, v); }

void STATIONBATCHREPORT::LoadHeader() {
  PRODBAT b;
  if (!b.isOpen() || !b.setOrder("prodbatch") || !b.seek(Value(nBatch_)) || b.eof()) return;
  ComboSet(MMACHINE, b.fieldGet("MACHINEREF").number());
  ComboSet(MPAYNO, b.fieldGet("PAYNO").number());
  MDESCRIPT->setText(Q(b.fieldGet("DESCRIPT").text()));
  const double prefnum = b.fieldGet("PREFNUM").number();
  // 0 stands for no purchase order and shows as blank. The 'f' format without decimals keeps the
  // whole number, where the default would turn 1234567 into 1.23457e+06.
  MPREFNUM->setText(prefnum == 0 ? QString() : QString::number(prefnum, 'f', 0));
}

// Looks the batch up again, as it may have been created by the very print that asks. In a preview
// without a batch, the number, description and OPFILE go out blank.
runtime::Array STATIONBATCHREPORT::Headings() const {
  std::string descript, opfile;
  PRODBAT b;
  if (nBatch_ != 0 && b.isOpen() && b.setOrder("prodbatch") && b.seek(Value(nBatch_)) && !b.eof()) {
    descript = runtime::Trim(b.fieldGet("DESCRIPT").text());
    opfile = runtime::Trim(b.fieldGet("OPFILE").text());
  }
  return {Value(peldll::LicenceName()),
          Value(stationName_),
          Value(MMACHINE->currentIndex() > 0 ? MMACHINE->currentText().toStdString() : std::string()),
          Value(nBatch_ == 0 ? std::string() : runtime::NTrim(nBatch_)),
          Value(std::string()),
          Value(descript),
          Value(opfile)};
}

// Records given by the caller win. Otherwise the selection is asked anew at each call, so rows
// selected while the dialog is open count.
std::vector<uint32_t> STATIONBATCHREPORT::Members() const {
  std::vector<uint32_t> records = args_.records;
  if (records.empty() && args_.selection) records = args_.selection();
  return records;
}

int64_t STATIONBATCHREPORT::CreateBatch() {
  const std::vector<uint32_t> records = Members();
  if (records.empty()) return 0;  // nothing taken from either counter
  BatchHeader header;
  header.station = args_.station;
  header.machine = ComboValue(MMACHINE);
  header.payNo = ComboValue(MPAYNO);
  header.descript = MDESCRIPT->text().toStdString();
  header.purchaseOrder = MPREFNUM->text().toDouble();
  header.supplier = supplier_;
  const bool raise = MCREATEPO->isEnabled() && MCREATEPO->isChecked();
  // A type "5" batch goes into PRODBATCHA whatever field the caller named, and PrintLabels later
  // walks the order of that name.
  const int64_t number = CreateBatchWithPurchase(header, raise, stattype_ == "5" ? "PRODBATCHA" : args_.batchField,
                                                 args_.serviceLines, records, &nPurchaseRef_);
  if (nPurchaseRef_ != 0) MPREFNUM->setText(QString::number(nPurchaseRef_, 'f', 0));
  return number;
}

// nBatch_ keeps the number after the first print, so pressing Print again repeats the same batch
// instead of creating another. Mode 1 is the preview.
void STATIONBATCHREPORT::PRINTREPORT(int mode) {
  // A preview of a batch not yet made shows the items that would join it
  // and makes nothing: no batch number, no stamped item, no purchase order.
  // Only Print creates the batch.
  const bool trial = nBatch_ == 0 && mode == 1;
  // The sheet fills the report folder's REPPRSCH and prints under its turn,
  // taken before a batch is made so that a print held off makes none.
  const peldll::ReportPrint print;
  // Without the sheet the work table is not filled, so a run for labels alone takes no turn.
  if (PRINTBATCH->isChecked() && !peldll::TakeReportTurn(std::string(REPPRSCH::Description().file))) return;
  if (nBatch_ == 0 && !trial) nBatch_ = static_cast<double>(CreateBatch());
  // An empty selection makes CreateBatch return 0; nBatch_ then stays 0 and a later Print can try
  // again.
  if (nBatch_ < 1 && !trial) return;
  const SheetSize size = sizeType() == "1" ? SheetSize::kFinished : SheetSize::kCut;
  if (trial && Members().empty()) return;
  if (PRINTBATCH->isChecked()) {
    const bool cuttingSheet = PRINTCUTTINGSHEET->isChecked();
    lastLayout_ = BatchSheetLayout(stattype_, cuttingSheet, repType());
    const std::vector<BatchRow> rows =
        trial ? PreviewSheetRows(stattype_, args_.batchField, args_.serviceLines, Members(), cuttingSheet, size)
              : BatchSheetRows(stattype_, nBatch_, cuttingSheet, size);
    // Judged by what reached the table, not by rows; work goes out of scope before the layout is
    // printed.
    bool any = false;
    {
      REPPRSCH work;
      if (work.isOpen()) {
        (void)AppendBatchRows(work, rows);
        any = work.recCount() > 0;
      }
    }
    if (!any) {
      pel2dll::WarningMessage("No Items Found.");
    } else {
      // Exports are named after the layout; preview and print need no name.
      const std::string name = mode == 1 || mode == 2 ? std::string() : lastLayout_.substr(0, lastLayout_.find('.'));
      // An export name is the layout up to its first dot, "ABC.DEF" giving "ABC".
      peldll::AEmailgoprint({Value(std::string(kTitle))}, 1, lastLayout_, mode, Headings(), name, 1, false);
    }
  }
  // Labels are of a batch's members: none before the batch exists.
  if (!trial && PRINTLABEL->isChecked() && PRINTLABEL->isEnabled()) PrintLabels(mode);
}

void STATIONBATCHREPORT::PrintLabels(int mode) {
  // The label run of the orders labels each item: a cutting batch's items
  // one per line item or one per unit, an assembly batch's made-up items
  // on their assembly station's label, one per piece.
  const bool assembly = stattype_ == "5";
  // Assembly overrides the LABELTYPE choice.
  const bool perUnit = assembly || labelType() == "2";
  DELIVERY items;
  // The scopes that follow hold keys of this order, so it has to be set first; with nBatch_ at
  // both ends, goTop and skip stay within the one batch.
  if (!items.isOpen() || !items.setOrder(assembly ? "prodbatcha" : "prodbatchc")) return;
  (void)items.table().setScope(xbase::ScopeEnd::kTop, Value(nBatch_));
  (void)items.table().setScope(xbase::ScopeEnd::kBottom, Value(nBatch_));
  // Copies what a label needs, so that printing starts after the walk is over and cannot disturb
  // the table's position during it.
  struct Member {
    int order;
    uint32_t rec;
    int pieces;
  };
  std::vector<Member> members;
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
    // For assembly, items without CUTFLAG get no label.
    if (assembly && !items.fieldGet("CUTFLAG").logic()) continue;
    members.push_back({static_cast<int>(items.fieldGet("ORDER").number()), items.recNo(),
                       static_cast<int>(items.fieldGet("PIECES").number())});
  }
  for (const Member& m : members) {
    (void)gui::Services::shell().call(orders::kPrintItemLabels, m.order, m.rec, mode, perUnit, m.pieces);
  }
}

}  // namespace didodevo::production
