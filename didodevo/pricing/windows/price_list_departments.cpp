/*
 * Shows departments as check boxes and carries them to and from a bit mask in the field PLDEPART.
 * Build makes the boxes once for both uses, a window of its own or a page of the client window;
 * GetData sets them from the record and SaveData writes them back. Ticks set by code are kept
 * apart from the user's through lSuspend, and changed_ and clientHasNone_ together decide whether
 * a client gets a mask of its own.
 */
#include "didodevo/pricing/windows/price_list_departments.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/price_list.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/tab_data_window.h"
#include "peldll/windows/styled_labels.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

// A null box counts as not ticked but keeps its place, so later boxes stay on their own bits.
// Boxes 1 and 3 ticked out of three give true, false, true, the mask 5.
std::vector<bool> Ticks(const std::vector<QCheckBox*>& boxes) {
  std::vector<bool> on;
  for (const QCheckBox* b : boxes) on.push_back(b != nullptr && b->isChecked());
  return on;
}

}  // namespace

void EXPANDDATA(const std::vector<QCheckBox*>& boxes, long long mask) {
  // The present ticks go in as well, since a mask of 0 gives them back unchanged.
  const std::vector<bool> on = BoxesFromMask(mask, Ticks(boxes));
  for (size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i]) boxes[i]->setChecked(on[i]);
}

void ASSESSMENTFORMBASE::CHECKBOXPOPULATE(const std::vector<QCheckBox*>& boxes, const runtime::Array& captions,
                                          bool disable) {
  // Captions beyond the last box are ignored, boxes beyond the last caption hidden. Unlike in
  // Ticks, no box may be null here.
  const size_t n = std::min(boxes.size(), captions.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (i >= n) {
      boxes[i]->hide();
      continue;
    }
    const runtime::Value& c = captions[i];
    // An empty array stands for itself and, being no text, gives a blank caption; the box is still
    // shown, so the positions hold.
    const runtime::Value& first = c.isArray() && !c.array().empty() ? c.array()[0] : c;
    boxes[i]->setText(QString::fromStdString(first.isText() ? runtime::AllTrim(first.text()) : std::string()));
    boxes[i]->setEnabled(!disable);
    boxes[i]->show();
  }
}

// Only puts the field; locking and committing are left to the caller. A double holds the mask
// exactly: 25 boxes give at most 33554431.
bool ASSESSMENTFORMBASE::ARRAYDATACONCAT(const std::vector<QCheckBox*>& boxes, std::string_view field,
                                         xbase::DataServer& server) {
  return server.fieldPut(field, runtime::Value(static_cast<double>(MaskFromBoxes(Ticks(boxes)))));
}

ASSMOBILITY::ASSMOBILITY(QObject* owner, peldll::WindowRecord gcp)
    : ASSESSMENTFORMBASE(owner, std::move(gcp)), standAlone_(true) {
  Build();
}

ASSMOBILITY::ASSMOBILITY(peldll::PageOf page) : ASSESSMENTFORMBASE(page), standAlone_(false) { Build(); }

void ASSMOBILITY::Build() {
  setObjectName("ASSMOBILITY");
  setWindowTitle("Visible Price List Departments");
  auto* layout = new QVBoxLayout(this);
  FIXEDTEXT4 = new peldll::PelFixedTextBC(this, "Stock Department");
  FIXEDTEXT4->setObjectName("FIXEDTEXT4");
  layout->addWidget(FIXEDTEXT4);
  for (int i = 1; i <= kBoxes; ++i) {
    auto* box = new QCheckBox(QString("Department %1").arg(i), this);
    box->setObjectName(QString("MDEPART%1").arg(i));
    connect(box, &QCheckBox::toggled, this, [this] {
      // The toggled signal also comes when code sets a box, and such a tick must not count as the
      // user's edit.
      if (lSuspend) return;
      changed_ = true;
      ButtonEnable();  // a tick is an edit, also without an owner that enables buttons
    });
    boxes_.push_back(box);
    layout->addWidget(box);
  }
  layout->addStretch(1);
  SAVEBUTTONCONTROL = new peldll::ButtonSaveExit(this, "Save");
  SAVEBUTTONCONTROL->setObjectName("SAVEBUTTON");
  CANCELBUTTONCONTROL = new peldll::ButtonCancel(this);
  CANCELBUTTONCONTROL->setObjectName("CANCELBUTTON");
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(SAVEBUTTONCONTROL);
  row->addWidget(CANCELBUTTONCONTROL);
  layout->addLayout(row);
  connect(SAVEBUTTONCONTROL, &QPushButton::clicked, this, [this] { SAVEBUTTON(); });
  connect(CANCELBUTTONCONTROL, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
  // The page's buttons are hidden but still made, so the public pointers are valid in both uses.
  if (!standAlone_) {
    FIXEDTEXT4->hide();
    SAVEBUTTONCONTROL->hide();
    CANCELBUTTONCONTROL->hide();
  }
  CHECKBOXPOPULATE(boxes_, didodevo::ASTOCKDEPARTMENT(), false);
  PostInit(standAlone_ ? std::vector<QWidget*>{SAVEBUTTONCONTROL} : std::vector<QWidget*>{});
}

ASSMOBILITY::~ASSMOBILITY() = default;

long long ASSMOBILITY::ShownMask() const { return MaskFromBoxes(Ticks(boxes_)); }

void ASSMOBILITY::GetData() {
  PelDataWindow::GetData();
  // The earlier state is put back at the end, not simply false, so a caller that had suspended
  // edits stays suspended.
  const bool suspended = lSuspend;
  lSuspend = true;
  long long mask = StoredDepartmentMask(server());
  clientHasNone_ = !standAlone_ && mask == 0;
  // A client without a set of its own is shown the company default it
  // gets; nothing is written for it until the user changes a box.
  if (clientHasNone_) mask = CompanyPriceListDepartments();
  // Needed because a mask of 0 changes no box: without it the ticks of the record shown before
  // would remain.
  for (QCheckBox* b : boxes_) b->setChecked(false);
  EXPANDDATA(boxes_, mask);
  changed_ = false;
  lSuspend = suspended;
}

bool ASSMOBILITY::SaveData(xbase::DataServer& server) {
  if (!PelDataWindow::SaveData(server)) return false;
  // With 0 stored and a company default of 5, boxes 1 and 3 show ticked. Left alone, the client
  // keeps 0; with box 2 ticked as well, 7 is stored. Ticking a box and unticking it again counts
  // as a change and stores 5.
  if (clientHasNone_ && !changed_) return true;  // keeps following the company default
  return ARRAYDATACONCAT(boxes_, "PLDEPART", server);
}

bool ASSMOBILITY::SAVEBUTTON() {
  if (!SaveAndClose()) return false;  // told; the ticks stay
  return true;
}

}  // namespace didodevo::pricing
